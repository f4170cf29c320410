/*
 * Lets the user pick a client and then one of that client's policies, for the task given by
 * Rotinas::wn_modo_selecao. Moving the client cursor calls atualiza_seguros, which reads the
 * policies of the new client into the second grid. Seleciona stores the policy's code in
 * Rotinas::wn_codseguro and, depending on the mode, opens the next window or closes with
 * acceptance. The mode must be set before this window is built, since the constructor already
 * reads it.
 */
#include "frmSelecionaCliente.h"

#include "controles.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "consultas_clientes.h"
#include "frmBuscaCliente2.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/lista_mostrada.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "shell/frmSenhaLanca.h"
#include "shell/janelas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controles::botao;

namespace {

// Chooses the help topic by selection mode. Modes 2 and 3 share the default topic.
QString topico()
{
    switch (Rotinas::wn_modo_selecao) {
    case 1: return QStringLiteral("91");
    case 4: return QStringLiteral("77");
    default: return QStringLiteral("72");
    }
}

} // namespace

frmSelecionaCliente::frmSelecionaCliente(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelecionaCliente"));
    setWindowTitle(QStringLiteral("Seleciona Cliente/Seguro"));
    resize(860, 500);
    dtaClientes = new db::DataControl(this);
    dtaClientes->setObjectName(QStringLiteral("dtaClientes"));
    dtaSeguros = new db::DataControl(this);
    dtaSeguros->setObjectName(QStringLiteral("dtaSeguros"));
    dtaSegurosCob = new db::DataControl(this);
    dtaSegurosCob->setObjectName(QStringLiteral("dtaSegurosCob"));
    dtaCoberturas = new db::DataControl(this);
    dtaCoberturas->setObjectName(QStringLiteral("dtaCoberturas"));

    auto *principal = new QVBoxLayout(this);
    lblTopo = new QLabel(this);
    lblTopo->setObjectName(QStringLiteral("lblTopo"));
    lblTopo->setWordWrap(true);
    principal->addWidget(lblTopo);
    auto *linha = new QHBoxLayout;
    auto *fraCliente = new QGroupBox(this);
    fraCliente->setObjectName(QStringLiteral("fraCliente"));
    auto *lc = new QVBoxLayout(fraCliente);
    lc->addWidget(new QLabel(QStringLiteral("Clientes"), fraCliente));
    dbgClientes = new widgets::DataGrid(fraCliente);
    dbgClientes->setObjectName(QStringLiteral("dbgClientes"));
    dbgClientes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lc->addWidget(dbgClientes, 1);
    auto *bc = new QHBoxLayout;
    auto *cmdBusca = botao(fraCliente, QStringLiteral("cmdBusca"), QStringLiteral("Busca Cliente"));
    auto *cmdAjuda = botao(fraCliente, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    bc->addWidget(cmdBusca);
    bc->addWidget(cmdAjuda);
    lc->addLayout(bc);
    linha->addWidget(fraCliente, 1);

    fraSeguro = new QGroupBox(this);
    fraSeguro->setObjectName(QStringLiteral("fraSeguro"));
    auto *ls = new QVBoxLayout(fraSeguro);
    ls->addWidget(new QLabel(QStringLiteral("Seguros"), fraSeguro));
    dbgSeguros = new widgets::DataGrid(fraSeguro);
    dbgSeguros->setObjectName(QStringLiteral("dbgSeguros"));
    dbgSeguros->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ls->addWidget(dbgSeguros, 1);
    auto *bs = new QHBoxLayout;
    auto *cmdSeleciona = botao(fraSeguro, QStringLiteral("cmdSeleciona"), QStringLiteral("Seleciona"));
    auto *cmdSair = botao(fraSeguro, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    bs->addWidget(cmdSeleciona);
    bs->addWidget(cmdSair);
    ls->addLayout(bs);
    linha->addWidget(fraSeguro, 1);
    principal->addLayout(linha, 1);

    // Room for the laid-out columns beside the row numbers and the scroll bar.
    dbgClientes->setMinimumWidth(widgets::twipsToPixels(4600) + 70);
    // The two numbers are the column widths monta_seguros sets, so they must change together, as
    // must the 4600 above and the one in ativacao. At 96 dots per inch 5000 twips are about 333
    // pixels, to which the 70 are added.
    dbgSeguros->setMinimumWidth(widgets::twipsToPixels(3800 + 1200) + 70);

    const char *ajudas[] = {"91", "72", "77"};
    // Object names count from 1, so index 0 becomes txtHelp1 with topic 91.
    for (int i = 0; i < 3; ++i) {
        auto *h = new QLineEdit(QString::fromLatin1(ajudas[i]), fraCliente);
        h->setObjectName(QStringLiteral("txtHelp%1").arg(i + 1));
        h->hide();
    }

    connect(cmdBusca, &QPushButton::clicked, this, &frmSelecionaCliente::busca);
    connect(cmdSeleciona, &QPushButton::clicked, this, &frmSelecionaCliente::seleciona);
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::reject);
    // The topic is worked out at the click, from the mode in force at that moment.
    connect(cmdAjuda, &QPushButton::clicked, this, [] { Rotinas::mostra_ajuda(topico()); });

    // Load.
    for (db::DataControl *d : {dtaClientes, dtaSeguros, dtaSegurosCob, dtaCoberturas}) {
        // All four controls use the same path, so the loop stops at the first failure and the user
        // sees one message instead of four.
        if (!d->setDatabaseName(Rotinas::wc_caminho_dados)) {
            ui::erroLeitura(this, d->lastError());
            break;
        }
    }
    clientes::completa_nomeordem(dtaClientes->connection());
    dtaClientes->setRecordSource(clientes::selecao_lista() + clientes::ordem_nome());
    if (!dtaClientes->refresh())
        ui::erroLeitura(this, dtaClientes->lastError());
    // Mode 2 warns that only car policies are listed, which goes with the ramo = 1 filter in
    // atualiza_seguros.
    lblTopo->setText(Rotinas::wn_modo_selecao == 2
                         ? QStringLiteral("Escolha o Cliente e o Seguro e depois clique no botão Seleciona. Somente seguros do Ramo Automóvel")
                         : QStringLiteral("Escolha o Cliente e o Seguro e depois clique no botão Seleciona"));
    dtaSegurosCob->setRecordSource(QStringLiteral("select * from seguroscob limit 1"));
    dtaSegurosCob->refresh();
    // Ready for the endorsement dialog should it switch the line of business.
    dtaCoberturas->setRecordSource(QStringLiteral("select * from coberturas where ramo = '1' order by codigo"));
    dtaCoberturas->refresh();

    dbgClientes->setDataControl(dtaClientes);
    dbgSeguros->setDataControl(dtaSeguros);
    // Connected after the client list has been read, so the first filling of the policies comes
    // from the direct call below.
    connect(dtaClientes, &db::DataControl::currentChanged, this, &frmSelecionaCliente::atualiza_seguros);
    connect(dtaClientes, &db::DataControl::reloaded, this, &frmSelecionaCliente::atualiza_seguros);
    atualiza_seguros();
}

// Runs ativacao at the first showing only; later show events find the flag cleared.
void frmSelecionaCliente::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (wl_primeira) {
        wl_primeira = false;
        ativacao();
    }
}

void frmSelecionaCliente::ativacao()
{
    dbgClientes->setColumnWidthsTwips({4600});
    monta_seguros();
}

// Kept apart from ativacao because the widths are also set after each new read of the policies.
void frmSelecionaCliente::monta_seguros()
{
    dbgSeguros->setColumnWidthsTwips({3800, 1200});
}

// Brings the policies grid in line with the current client. It is called for every move and reload
// of the client cursor, so it first works out whether there is anything to read.
void frmSelecionaCliente::atualiza_seguros()
{
    // With no current client the policies are hidden. Clearing the flag makes the next client be
    // read even if it has the same code as the last.
    if (!ui::linhaPresente(*dtaClientes)) {
        fraSeguro->hide();
        m_temCliente = false;
        return;
    }
    const qint64 cliente = dtaClientes->value(QStringLiteral("codigo")).toLongLong();
    // Skips the query when a signal arrives for the client already shown. isVisible is false while
    // the window itself is not on screen, so until then the policies are read on every call.
    if (m_temCliente && cliente == m_cliente && fraSeguro->isVisible())
        return;
    m_temCliente = true;
    m_cliente = cliente;
    fraSeguro->show();
    // The two named columns come first because the grid lays out its first two; the asterisk adds
    // the rest, among them the codigo that seleciona needs. Mode 2 keeps only policies with ramo
    // 1. The ptbr collation must be known to the connection or the query fails.
    const QString sql = Rotinas::wn_modo_selecao == 2
        ? QStringLiteral("select modelo as Descrição,placa as Placas,* from seguros where ramo = 1 and cliente = ? order by modelo collate ptbr")
        : QStringLiteral("select modelo as Descrição,placa as Placas,* from seguros where cliente = ? order by modelo collate ptbr");
    dtaSeguros->setRecordSource(sql, {cliente});
    if (!dtaSeguros->refresh())
        ui::erroLeitura(this, dtaSeguros->lastError());
    monta_seguros();
}

// Tells the search dialog where it was called from, through a shared variable set before the
// dialog is built. Modes 2 and 3 count as the same origin, and a mode outside 1 to 4 leaves the
// earlier value.
void frmSelecionaCliente::busca()
{
    switch (Rotinas::wn_modo_selecao) {
    case 1: Rotinas::wn_origem_busca = 1; break;
    case 2:
    case 3: Rotinas::wn_origem_busca = 3; break;
    case 4: Rotinas::wn_origem_busca = 5; break;
    default: break;
    }
    frmBuscaCliente2 dialogo(this);
    ui::execModal(&dialogo, [this] { ativacao(); });
}

// A window the selection goes on to, then the picker's own activation.
void frmSelecionaCliente::abre(const QString &janela)
{
    // After a password the user must see something happen.
    if (!janelas::abre(janela, this))
        Rotinas::mensagem_aviso(QStringLiteral("Esta opção não está disponível nesta versão do programa."));
    // Runs whether or not the window could be opened.
    ativacao();
}

// Does nothing unless the policies cursor stands on a row. In modes 1 and 2 the picker stays open
// afterwards, while modes 3 and 4 close it with acceptance.
void frmSelecionaCliente::seleciona()
{
    if (dtaSeguros->recordCount() == 0 || dtaSeguros->eof() || dtaSeguros->bof())
        return;
    const QVariant codigo = dtaSeguros->value(QStringLiteral("codigo"));
    // Set before the mode is looked at, because abre passes on only a window name and the code has
    // to travel in this shared variable.
    Rotinas::wn_codseguro = codigo.toDouble();
    switch (Rotinas::wn_modo_selecao) {
    case 1:
        // The commission window opens only if libera_lancamento agrees; otherwise the picker
        // simply stays as it was.
        if (libera_lancamento(this))
            abre(QStringLiteral("frmLancaComissoes"));
        break;
    case 2:
        Rotinas::wo_chamador_seguro = this;
        // Cleared before the window opens, so a true value found afterwards was set since then and
        // not left from an earlier endorsement.
        Rotinas::wl_gravou = false;
        Rotinas::wl_modo_endosso = true;
        abre(QStringLiteral("frmAlteraSeguro"));
        if (!Rotinas::wl_gravou)
            break;
        if (ui::message(this, QStringLiteral("Deseja lançar comissão para o endosso ?"), QStringLiteral("Comissões"),
                        ui::Icon::None, ui::Buttons::YesNo, ui::Answer::Yes)
            != ui::Answer::Yes)
            break;
        // Holds for this one opening. It goes back to 0 below even when libera_lancamento refuses,
        // so a later commission entry does not start with this reason.
        Rotinas::wn_motivo_inicial = 2;
        if (libera_lancamento(this))
            abre(QStringLiteral("frmLancaComissoes"));
        Rotinas::wn_motivo_inicial = 0;
        break;
    case 3:
        accept();
        break;
    case 4:
        // Mode 4 has a variable of its own for the code, stored as a whole number and set before
        // the dialog closes.
        Rotinas::wn_codseguro_recibo = codigo.toLongLong();
        accept();
        break;
    default:
        break;
    }
}
