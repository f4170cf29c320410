#include "frmRenovacao.h"

#include "clients/controles.h"
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"
#include "platform/ui/ui.h"
#include "shell/frmSenhaLanca.h"
#include "shell/janelas.h"

#include <QHBoxLayout>
#include <QPushButton>

using controles::botao;

namespace {

bool disponivel(const char *nome)
{
    return janelas::existe(QString::fromLatin1(nome));
}

} // namespace

frmRenovacao::frmRenovacao(QWidget *parent)
    : ListaSeguros(parent, seguimento::Lista::Renovacao)
{
    dtaSegurosCob = new db::DataControl(this);
    dtaSegurosCob->setObjectName(QStringLiteral("dtaSegurosCob"));
    dtaCoberturas = new db::DataControl(this);
    dtaCoberturas->setObjectName(QStringLiteral("dtaCoberturas"));
    if (dtaSegurosCob->setDatabaseName(Rotinas::wc_caminho_dados) && dtaCoberturas->setDatabaseName(Rotinas::wc_caminho_dados)) {
        dtaSegurosCob->setRecordSource(QStringLiteral("select * from seguroscob limit 1"));
        if (!dtaSegurosCob->refresh())
            ui::erroLeitura(this, dtaSegurosCob->lastError());
    }

    auto *cmdAlteraSeguro = botao(this, QStringLiteral("cmdAlteraSeguro"), QStringLiteral("Renovar"));
    auto *cmdAlteraCliente = botao(this, QStringLiteral("cmdAlteraCliente"), QStringLiteral("Alterar Cliente"));
    auto *cmdExcluiSeguro = botao(this, QStringLiteral("cmdExcluiSeguro"), QStringLiteral("Excluir Seguro"));
    for (QPushButton *b : {cmdAlteraSeguro, cmdAlteraCliente, cmdExcluiSeguro})
        botoesLinha->addWidget(b);
    // Without the renewal edit "Renovar" stays off.
    cmdAlteraSeguro->setEnabled(disponivel("frmAlteraSeguro2"));
    cmdAlteraCliente->setEnabled(disponivel("frmAlteraCliente2"));
    connect(cmdAlteraSeguro, &QPushButton::clicked, this, &frmRenovacao::renova);
    connect(cmdAlteraCliente, &QPushButton::clicked, this, &frmRenovacao::altera_cliente);
    connect(cmdExcluiSeguro, &QPushButton::clicked, this, [this] {
        if (!tem_linhas())
            return;
        exclui_seguro(QStringLiteral("Pode excluir o seguro de ") + dtaSeguros->text(QStringLiteral("Nome do Cliente"))
                          + QStringLiteral(" / ") + dtaSeguros->text(QStringLiteral("Descrição")) + QStringLiteral(" ?"),
                      QStringLiteral("Exclui seguro"));
    });
}

void frmRenovacao::renova()
{
    if (!linha_atual())
        return;
    const double codigo = dtaSeguros->value(QStringLiteral("seguros_codigo")).toDouble();
    wl_atualiza = false;
    janelas::abre(QStringLiteral("frmAlteraSeguro2"), this);
    if (!wl_atualiza)
        return;
    // The posting after a renewal, when the posting window is there.
    if (disponivel("frmLancaComissoes")
        && ui::pergunta(this, QStringLiteral("Deseja lançar comissão para a renovação ?"), QStringLiteral("Comissões"))) {
        Rotinas::wn_codseguro = codigo;
        // The posting preselects the second reason: a renewal.
        Rotinas::wn_motivo_inicial = 1;
        if (libera_lancamento(this))
            janelas::abre(QStringLiteral("frmLancaComissoes"), this);
        Rotinas::wn_motivo_inicial = 0;
    }
    consulta_de_novo();
}

// Makes the policy current again after a new reading: first where it was
// and among its neighbours (a new name moves it only among the rows of the
// same end of cover), then anywhere in the list.
bool frmRenovacao::volta_ao_seguro(const QVariant &seguro, int linha)
{
    const int coluna = dtaSeguros->fieldIndex(QStringLiteral("seguros_codigo"));
    // The row may stand past the first page of a list read again.
    if (!dtaSeguros->awaitWhole())
        return false;
    const int n = dtaSeguros->recordCount();
    for (int d = 0; d <= 64; ++d) {
        for (const int i : {linha - d, linha + d}) {
            if (i >= 0 && i < n && dtaSeguros->valueAt(i, coluna) == seguro)
                return dtaSeguros->setAbsolutePosition(i);
        }
    }
    return dtaSeguros->findFirst(QStringLiteral("seguros_codigo"), seguro);
}

void frmRenovacao::altera_cliente()
{
    if (!linha_atual())
        return;
    const QVariant seguro = dtaSeguros->value(QStringLiteral("seguros_codigo"));
    const int linha = dtaSeguros->absolutePosition();
    janelas::abre(QStringLiteral("frmAlteraCliente2"), this);
    // The client stands on a row of each of its policies: all are read
    // again, so none shows the old values or hands them to a later edit.
    // The edited policy stays current (a new name may move it).
    if (!dtaSeguros->refresh())
        ui::erroLeitura(this, dtaSeguros->lastError());
    else if (!volta_ao_seguro(seguro, linha))
        dtaSeguros->moveFirst();
    Configura_grid();
}
