/*
 * Lists instalments under a set of filters and prints the list shown. The constructor builds the
 * panel, opens the registers and queries the next thirty days; the first show then fills the
 * combos and sets up the grid. Later queries go from the panel into a parcelas::Filtro, from there
 * into a condition, and through le into the list. The condition kept by m_mostrada is what
 * printing uses, so paper and screen agree.
 */
#include "frmParcelasVencer.h"

#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "consultas_parcelas.h"
#include "controles_contas.h"
#include "dtrParcelas.h"
#include "painel_filtros.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"
#include "shell/dtrAniversario.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmParcelasVencer::frmParcelasVencer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParcelasVencer"));
    setWindowTitle(QStringLiteral("Controle de Parcelamento"));
    resize(1000, 640);

    // The dialog is the parent of each control and deletes it on closing.
    auto controle = [this](const char *nome) {
        auto *d = new db::DataControl(this);
        d->setObjectName(QString::fromUtf8(nome));
        return d;
    };
    dtaSeguradoras = controle("dtaSeguradoras");
    dtaProdutores = controle("dtaProdutores");
    dtaRamos = controle("dtaRamos");
    dtaFormapagto = controle("dtaFormapagto");
    dtaParcelas = controle("dtaParcelas");

    auto *corpo = new QVBoxLayout(this);
    m_filtros = new contas::PainelFiltros(this);
    m_filtros->periodo();
    m_filtros->cadastros();
    // The check and combo names given here are the keys used later: carrega_combos fills
    // "cmbFormapagto" and consulta reads the code through "chkFormapagto".
    m_filtros->combo(QStringLiteral("Forma Pagamento"), QStringLiteral("chkFormapagto"),
                     QStringLiteral("cmbFormapagto"), QStringLiteral("cmbcFormapagto"),
                     QStringLiteral("Forma de pagamento selecionada inválida !"),
                     QStringLiteral("Não há formas de pagamento cadastradas. Cadastre uma forma de pagamento ou "
                                    "desmarque o filtro de forma de pagamento."));
    m_filtros->texto(QStringLiteral("Cliente"), QStringLiteral("chkCliente"), QStringLiteral("txtCliente"), 50);
    auto *cmdOK = contas::botao(this, QStringLiteral("cmdOK"), QStringLiteral("Consulta"));
    m_filtros->fecha(cmdOK);
    corpo->addWidget(m_filtros);

    dbgParcelas = new widgets::DataGrid(this);
    dbgParcelas->setObjectName(QStringLiteral("dbgParcelas"));
    dbgParcelas->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    corpo->addWidget(dbgParcelas, 1);

    auto *botoes = new QHBoxLayout;
    auto *cmdImprime = contas::botao(this, QStringLiteral("cmdImprime"), QStringLiteral("Imprimir"));
    auto *cmdAjuda = contas::botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = contas::botao(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    botoes->addWidget(cmdImprime);
    botoes->addWidget(cmdAjuda);
    botoes->addStretch();
    botoes->addWidget(cmdSair);
    corpo->addLayout(botoes);
    // Never shown: it only holds the topic that the help button passes on.
    txtHelp = new QLineEdit(QStringLiteral("131"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    connect(cmdOK, &QPushButton::clicked, this, &frmParcelasVencer::consulta);
    connect(cmdImprime, &QPushButton::clicked, this, &frmParcelasVencer::imprime);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::accept);

    // Load: the registers, the next thirty days, and the list.
    const QString erro = contas::abre_controles(
        {{dtaSeguradoras, QStringLiteral("select * from seguradoras order by nome collate ptbr")},
         {dtaProdutores, QStringLiteral("select * from produtores order by nome collate ptbr")},
         {dtaRamos, QStringLiteral("select * from ramos order by ramo collate ptbr")},
         {dtaFormapagto, QStringLiteral("select * from formapagto order by descricao collate ptbr")}},
        dtaParcelas);
    // The dialog still opens after a failed read, but the opening query below is skipped.
    if (!erro.isEmpty())
        ui::erroLeitura(this, erro);
    dbgParcelas->setDataControl(dtaParcelas);
    // Read once, so the dates in the boxes and those in the opening query cannot differ, even
    // around midnight.
    const QDate hoje = ui::hoje();
    m_filtros->mskInicio->setText(Rotinas::data_texto(hoje));
    // Thirty days on from 10 March, for instance, is 9 April.
    m_filtros->mskFinal->setText(Rotinas::data_texto(hoje.addDays(30)));
    m_filtros->check(QStringLiteral("chkPeriodo"))->setChecked(true);
    // Filled by hand with the same period the panel shows, since the combos are not loaded until
    // the first show. No other filter is set.
    parcelas::Filtro f;
    f.periodo = true;
    f.inicio = hoje;
    f.fim = hoje.addDays(30);
    if (erro.isEmpty())
        le(parcelas::condicao(f));
}

void frmParcelasVencer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the dialog again must not refill the combos or reset the column widths.
    if (wl_primeira) {
        wl_primeira = false;
        carrega_combos();
        Configura_grid();
    }
}

// Relies on the registers opened in the constructor; the last argument is the column whose text
// the combo lists.
void frmParcelasVencer::carrega_combos()
{
    m_filtros->carrega(QStringLiteral("cmbSeguradoras"), dtaSeguradoras, QStringLiteral("nome"));
    m_filtros->carrega(QStringLiteral("cmbProdutores"), dtaProdutores, QStringLiteral("nome"));
    m_filtros->carrega(QStringLiteral("cmbRamos"), dtaRamos, QStringLiteral("ramo"));
    m_filtros->carrega(QStringLiteral("cmbFormapagto"), dtaFormapagto, QStringLiteral("descricao"));
}

// Runs on the first show and again after each query from consulta, because widths that depend on
// the contents have to follow the new rows.
void frmParcelasVencer::Configura_grid()
{
    // Widths as laid out, widened where an amount or caption would be cut.
    dbgParcelas->setColumnWidthsTwipsAtLeastContents({1000, 800, 500, 2700, 2700, 1600, 1750});
    // Comes after the general widths, which also set column 0 and would otherwise override this
    // one.
    contas::largura_data(dbgParcelas, 0);
    dbgParcelas->setColumnCentred(0);
    dbgParcelas->setColumnAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    dbgParcelas->setColumnCentred(2);
}

// The one way into the list, for the opening query and for consulta alike. The SQL and its bound
// values both come from c, and m_mostrada gets the same c, so the condition it keeps matches the
// query.
bool frmParcelasVencer::le(const contas::Condicao &c)
{
    return m_mostrada.le(this, dtaParcelas, c, parcelas::consulta_lista(c), c.valores);
}

void frmParcelasVencer::consulta()
{
    // A refused filter leaves the last query, on screen and for printing.
    parcelas::Filtro f;
    // The tests stop at the first filter refused, so the ones after it are not read and le is not
    // reached.
    if (!m_filtros->lePeriodo(&f.periodo, &f.inicio, &f.fim)
        || !m_filtros->leCodigo(QStringLiteral("chkSeguradora"), &f.seguradora)
        || !m_filtros->leCodigo(QStringLiteral("chkProdutor"), &f.produtor)
        || !m_filtros->leCodigo(QStringLiteral("chkRamo"), &f.ramo)
        || !m_filtros->leCodigo(QStringLiteral("chkFormapagto"), &f.forma))
        return;
    // The tick and the text travel separately: the text is taken even when the box is unticked,
    // and f.cliente tells whether the filter was asked for.
    f.cliente = m_filtros->check(QStringLiteral("chkCliente"))->isChecked();
    f.textoCliente = findChild<QLineEdit *>(QStringLiteral("txtCliente"))->text();
    le(parcelas::condicao(f));
    Configura_grid();
}

void frmParcelasVencer::imprime()
{
    // With no rows listed, the button does nothing.
    if (dtaParcelas->recordCount() == 0)
        return;
    // Uses the condition of the list, not the panel as it stands now. If a producer is queried and
    // its box then unticked without a new query, the report still covers that producer alone.
    relatorio_mensal::mostra(this, dtrParcelas(), parcelas::consulta_relatorio(mostrada()), mostrada().valores);
}
