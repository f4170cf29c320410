#include "frmIncluiSeguro.h"

#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"

#include <QRadioButton>

frmIncluiSeguro::frmIncluiSeguro(QWidget *parent, const HospedeiroSeguro &hospedeiro, qint64 cliente)
    : FormularioSeguro(parent, Tipo::Inclusao, hospedeiro)
    , m_cliente(cliente)
{
    carrega_combos(nullptr);
    optAuto->setChecked(true);
    optCompreensiva->setChecked(true);
    optMercado->setChecked(true);
    optSinistro_nao->setChecked(true);
    wl_primeira = true;
    wc_ramo = QStringLiteral("1");
}

void frmIncluiSeguro::confirma()
{
    if (!valida())
        return;
    if (ui::message(this, QStringLiteral("Pode incluir seguro ?"), QStringLiteral("Confirma Inclusão"), ui::Icon::None,
                    ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes) {
        foca(mskInicio);
        return;
    }
    db::DataControl *lista = m_host.dtaSeguros;
    QVariantMap v = colunas(QStringLiteral("obs"), QStringLiteral("placas"));
    v.insert(QStringLiteral("ativo"), QStringLiteral("1"));
    v.insert(QStringLiteral("cliente"), m_cliente);
    // A new row leaves unset what an edit would blank.
    if (!chkZero->isChecked())
        v.remove(QStringLiteral("zero"));
    for (auto it = v.begin(); it != v.end();) {
        if (it->isNull())
            it = v.erase(it);
        else
            ++it;
    }
    const int antes = lista->absolutePosition();
    QString erro;
    {
        db::Transaction unidade(lista->connection());
        bool ok = unidade.ok();
        if (!ok)
            erro = unidade.lastError();
        if (ok && !lista->addNew(v)) {
            ok = false;
            erro = lista->lastError();
        }
        const qint64 codigo = lista->lastKey();
        if (ok)
            ok = seguros::grava_coberturas(lista->connection(), codigo, linhas_cobertura(), false, &erro);
        if (ok && !unidade.commit()) {
            ok = false;
            erro = unidade.lastError();
        }
        if (ok) {
            if (m_host.dtaSegurosCob) {
                m_host.dtaSegurosCob->setRecordSource(QStringLiteral("select * from seguroscob where seguro = ?"), {codigo});
                m_host.dtaSegurosCob->refresh();
            }
            accept();
            return;
        }
    }
    // Rolled back: the list is read again; it stays where it was.
    if (antes >= 0)
        lista->setAbsolutePosition(antes);
    ui::erroBanco(this, erro);
}

void frmIncluiSeguro::cancelaClick()
{
    cancela(QStringLiteral("Pode sair sem gravar ?"), QStringLiteral("Cancela Inclusão"));
}
