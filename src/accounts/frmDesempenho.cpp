/*
 * Runs the production query window, with filters on one tab and results on the other, shown as
 * detailed rows or as sums by Ramo, Produtor or Seguradora. consulta() and grafico() both read the
 * boxes through filtros() and hand the result to mostra(), which picks the view. The detailed path
 * reads into dtaProducao; the accumulated one fills m_acumulado, records in m_somada what those
 * sums stand for, and draws the grid and two hidden lists from them. grafico() takes its figures
 * from these lists, so mostra() has to run before the chart opens.
 */
#include "frmDesempenho.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "controles_contas.h"
#include "dtrProducao.h"
#include "frmGrafico.h"
#include "painel_filtros.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/money/money.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "shell/dtrAniversario.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The object name is set along with the text, as findChild and other lookups by name depend on it.
QRadioButton *opcao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *o = new QRadioButton(texto, pai);
    o->setObjectName(nome);
    return o;
}

} // namespace

// Builds both tabs, connects the buttons, then opens the registers. The combos are not filled here
// but at the first showEvent().
frmDesempenho::frmDesempenho(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDesempenho"));
    setWindowTitle(QStringLiteral("Controle de Produção"));
    resize(1000, 620);
    // The dialog is the parent, so the data controls are freed with it.
    auto controle = [this](const char *nome) {
        auto *d = new db::DataControl(this);
        d->setObjectName(QString::fromUtf8(nome));
        return d;
    };
    dtaRamos = controle("dtaRamos");
    dtaProdutores = controle("dtaProdutores");
    dtaSeguradoras = controle("dtaSeguradoras");
    dtaProducao = controle("dtaProducao");

    auto *corpo = new QVBoxLayout(this);
    sstProducao = new QTabWidget(this);
    sstProducao->setObjectName(QStringLiteral("sstProducao"));
    corpo->addWidget(sstProducao, 1);

    // Tab "Filtros".
    auto *tab0 = new QWidget;
    auto *l0 = new QVBoxLayout(tab0);
    auto *visoes = new QHBoxLayout;
    optDetalhado = opcao(tab0, QStringLiteral("optDetalhado"), QStringLiteral("Consulta Detalhada"));
    optAcumulado = opcao(tab0, QStringLiteral("optAcumulado"), QStringLiteral("Consulta Acumulada"));
    auto *Frame1 = new QGroupBox(QStringLiteral(" Totalizar por: "), tab0);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *lf = new QHBoxLayout(Frame1);
    optRamo = opcao(Frame1, QStringLiteral("optRamo"), QStringLiteral("Ramo"));
    optProdutor = opcao(Frame1, QStringLiteral("optProdutor"), QStringLiteral("Produtor"));
    optSeguradora = opcao(Frame1, QStringLiteral("optSeguradora"), QStringLiteral("Seguradora"));
    // Disabled from the start because the detailed view is the one checked below, and grouping has
    // no meaning there.
    for (QRadioButton *o : {optRamo, optProdutor, optSeguradora}) {
        lf->addWidget(o);
        o->setEnabled(false);
    }
    // One grouping is checked even while disabled, so the accumulated view has a valid choice as
    // soon as it is picked.
    optRamo->setChecked(true);
    // Radio buttons exclude one another within the same parent. The layout moves the two view
    // options into this widget, a group apart from the three of Frame1, so choosing a view leaves
    // the grouping alone.
    auto *grupoVisao = new QWidget(tab0);
    auto *lv = new QVBoxLayout(grupoVisao);
    lv->addWidget(optDetalhado);
    lv->addWidget(optAcumulado);
    optDetalhado->setChecked(true);
    visoes->addWidget(grupoVisao);
    visoes->addWidget(Frame1);
    visoes->addStretch();
    l0->addLayout(visoes);
    // The names given to the panel here are the keys used later: carrega_combos() finds the combos
    // by them, and filtros() and click_options() the check boxes. Renaming one means changing it
    // in those places too.
    m_filtros = new contas::PainelFiltros(tab0);
    m_filtros->periodo();
    fraRamo = m_filtros->combo(QStringLiteral(" Ramo "), QStringLiteral("chkRamo"), QStringLiteral("cmbRamo"),
                               QStringLiteral("cmbCramo"), QStringLiteral("Ramo selecionado inválido !"),
                               contas::sem_ramos());
    fraProdutor = m_filtros->combo(QStringLiteral(" Produtor "), QStringLiteral("chkProdutor"),
                                   QStringLiteral("cmbProdutor"), QStringLiteral("cmbCprodutor"),
                                   QStringLiteral("Produtor selecionado inválido !"), contas::sem_produtores());
    fraSeguradora = m_filtros->combo(QStringLiteral("Seguradora"), QStringLiteral("chkSeguradora"),
                                     QStringLiteral("cmbSeguradora"), QStringLiteral("cmbCseguradora"),
                                     QStringLiteral("Seguradora selecionada inválida !"), contas::sem_seguradoras());
    fraRamo->setObjectName(QStringLiteral("fraRamo"));
    fraProdutor->setObjectName(QStringLiteral("fraProdutor"));
    fraSeguradora->setObjectName(QStringLiteral("fraSeguradora"));
    m_filtros->texto(QStringLiteral("Cliente"), QStringLiteral("chkCliente"), QStringLiteral("txtCliente"), 50);
    auto *cmdOK = contas::botao(tab0, QStringLiteral("cmdOK"), QStringLiteral("Consulta"));
    m_filtros->fecha(cmdOK);
    l0->addWidget(m_filtros);
    l0->addStretch();
    auto *rodape = new QHBoxLayout;
    auto *cmdAjuda = contas::botao(tab0, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = contas::botao(tab0, QStringLiteral("cmdSair"), QStringLiteral("Sair"));
    rodape->addWidget(cmdAjuda);
    rodape->addStretch();
    rodape->addWidget(cmdSair);
    l0->addLayout(rodape);
    sstProducao->addTab(tab0, QStringLiteral("Filtros"));

    // Tab "Resultado".
    auto *tab1 = new QWidget;
    auto *l1 = new QVBoxLayout(tab1);
    fraDetalhado = new QGroupBox(tab1);
    fraDetalhado->setObjectName(QStringLiteral("fraDetalhado"));
    auto *ld = new QVBoxLayout(fraDetalhado);
    dbgProducao = new widgets::DataGrid(fraDetalhado);
    dbgProducao->setObjectName(QStringLiteral("dbgProducao"));
    ld->addWidget(dbgProducao, 1);
    auto *ldr = new QHBoxLayout;
    auto *fraTotal = new QGroupBox(QStringLiteral(" Total da Consulta "), fraDetalhado);
    auto *lt = new QHBoxLayout(fraTotal);
    lblTotal = new QLabel(fraTotal);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setMinimumWidth(140);
    lt->addWidget(lblTotal);
    auto *cmdImprime = contas::botao(fraDetalhado, QStringLiteral("cmdImprime"), QStringLiteral("Imprimir"));
    auto *cmdVoltar2 = contas::botao(fraDetalhado, QStringLiteral("cmdVoltar2"), QStringLiteral("Voltar"));
    ldr->addWidget(fraTotal);
    ldr->addStretch();
    ldr->addWidget(cmdImprime);
    ldr->addWidget(cmdVoltar2);
    ld->addLayout(ldr);
    l1->addWidget(fraDetalhado, 1);

    fraAcumulado = new QGroupBox(tab1);
    fraAcumulado->setObjectName(QStringLiteral("fraAcumulado"));
    auto *la = new QVBoxLayout(fraAcumulado);
    mshProducao = new QTableWidget(fraAcumulado);
    mshProducao->setObjectName(QStringLiteral("mshProducao"));
    widgets::showCutValuesWhole(mshProducao);
    mshProducao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshProducao->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshProducao->verticalHeader()->hide();
    la->addWidget(mshProducao, 1);
    auto *lar = new QHBoxLayout;
    auto *fraTipo = new QGroupBox(QStringLiteral("Tipo de Gráfico"), fraAcumulado);
    auto *ltp = new QHBoxLayout(fraTipo);
    auto *optItens = opcao(fraTipo, QStringLiteral("optItens"), QStringLiteral("Por Quantidade de Seguros"));
    optValor = opcao(fraTipo, QStringLiteral("optValor"), QStringLiteral("Por Valores (R$)"));
    optValor->setChecked(true);
    ltp->addWidget(optItens);
    ltp->addWidget(optValor);
    auto *cmdGrafico = contas::botao(fraAcumulado, QStringLiteral("cmdGrafico"), QStringLiteral("Gráfico"));
    auto *cmdVoltar = contas::botao(fraAcumulado, QStringLiteral("cmdVoltar"), QStringLiteral("Voltar"));
    lar->addWidget(fraTipo);
    lar->addStretch();
    lar->addWidget(cmdGrafico);
    lar->addWidget(cmdVoltar);
    la->addLayout(lar);
    l1->addWidget(fraAcumulado, 1);
    // The two result frames share this tab; mostra() shows one and hides the other. The detailed
    // frame stays visible to match the option checked at the start.
    fraAcumulado->hide();
    // Never shown: these two lists carry the chart's data from preenche_acumulado() to grafico().
    // Entry i of lstGrafico is the legend for entry i of lstCgrafico.
    lstGrafico = new QListWidget(tab1);
    lstGrafico->setObjectName(QStringLiteral("lstGrafico"));
    lstGrafico->hide();
    lstCgrafico = new QListWidget(tab1);
    lstCgrafico->setObjectName(QStringLiteral("lstCgrafico"));
    lstCgrafico->hide();
    sstProducao->addTab(tab1, QStringLiteral("Resultado"));

    // A hidden box whose text the help button passes to mostra_ajuda().
    txtHelp = new QLineEdit(QStringLiteral("132"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    // clicked answers the user and not setChecked(), so the checks made while building run none of
    // these handlers; that is why the starting state is set by hand above.
    connect(optDetalhado, &QRadioButton::clicked, this, [this] {
        for (QRadioButton *o : {optRamo, optProdutor, optSeguradora})
            o->setEnabled(false);
        // Brings back the filter that the accumulated view had disabled. Its check box stays
        // unticked until the user ticks it again.
        for (QGroupBox *f : {fraRamo, fraProdutor, fraSeguradora})
            f->setEnabled(true);
    });
    connect(optAcumulado, &QRadioButton::clicked, this, [this] {
        for (QRadioButton *o : {optRamo, optProdutor, optSeguradora})
            o->setEnabled(true);
        // Applies the grouping already checked; without it the matching filter would stay open
        // until a grouping was clicked.
        click_options();
    });
    for (QRadioButton *o : {optRamo, optProdutor, optSeguradora})
        connect(o, &QRadioButton::clicked, this, &frmDesempenho::click_options);
    connect(cmdOK, &QPushButton::clicked, this, &frmDesempenho::consulta);
    connect(cmdImprime, &QPushButton::clicked, this, &frmDesempenho::imprime);
    connect(cmdGrafico, &QPushButton::clicked, this, &frmDesempenho::grafico);
    for (QPushButton *b : {cmdVoltar, cmdVoltar2})
        connect(b, &QPushButton::clicked, this, [this] { sstProducao->setCurrentIndex(0); });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });

    // Load: the registers for the filters; the period ticked over empty dates.
    const QString erro = contas::abre_controles(
        {{dtaRamos, QStringLiteral("select * from ramos order by codigo")},
         {dtaProdutores, QStringLiteral("select * from produtores order by nome collate ptbr")},
         {dtaSeguradoras, QStringLiteral("select * from seguradoras order by nome collate ptbr")}},
        dtaProducao);
    // A failed reading is reported and the window still opens, with whatever registers could be
    // read.
    if (!erro.isEmpty())
        ui::erroLeitura(this, erro);
    dbgProducao->setDataControl(dtaProducao);
    m_filtros->check(QStringLiteral("chkPeriodo"))->setChecked(true);
    sstProducao->setCurrentIndex(0);
}

// The flag makes this a one-time load: showing the window again neither fills the combos twice nor
// disturbs the choices made in them.
void frmDesempenho::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (wl_primeira) {
        wl_primeira = false;
        carrega_combos();
    }
}

// Needs the three registers opened by the constructor. The last argument is the column whose text
// is listed: "ramo" for the first, "nome" for the others.
void frmDesempenho::carrega_combos()
{
    m_filtros->carrega(QStringLiteral("cmbRamo"), dtaRamos, QStringLiteral("ramo"));
    m_filtros->carrega(QStringLiteral("cmbProdutor"), dtaProdutores, QStringLiteral("nome"));
    m_filtros->carrega(QStringLiteral("cmbSeguradora"), dtaSeguradoras, QStringLiteral("nome"));
}

// The accumulated view never filters on what it groups by.
void frmDesempenho::click_options()
{
    const QList<std::tuple<QRadioButton *, QGroupBox *, const char *>> pares{
        {optRamo, fraRamo, "chkRamo"}, {optProdutor, fraProdutor, "chkProdutor"},
        {optSeguradora, fraSeguradora, "chkSeguradora"}};
    // Example: with Produtor checked, fraProdutor is disabled and chkProdutor unticked, while the
    // other two frames are enabled. Unticking is needed as well as disabling, since a tick left in
    // a disabled frame would remain set with no way for the user to clear it.
    for (const auto &[opcao, quadro, check] : pares) {
        quadro->setEnabled(!opcao->isChecked());
        if (opcao->isChecked())
            m_filtros->check(QString::fromUtf8(check))->setChecked(false);
    }
}

// Ramo is the answer whenever neither of the other two is checked, so there is always a grouping.
producao::Grupo frmDesempenho::grupo() const
{
    if (optProdutor->isChecked())
        return producao::Grupo::Produtor;
    if (optSeguradora->isChecked())
        return producao::Grupo::Seguradora;
    return producao::Grupo::Ramo;
}

// A refused date leaves the last query's results and chart lists.
bool frmDesempenho::filtros(producao::Filtro *f)
{
    *f = {};
    // Stops at the first box refused, which leaves *f partly filled: a caller must not use it
    // after false. Period and codes can be refused; the client text below is taken as typed.
    if (!m_filtros->lePeriodo(&f->periodo, &f->inicio, &f->fim)
        || !m_filtros->leCodigo(QStringLiteral("chkRamo"), &f->ramo)
        || !m_filtros->leCodigo(QStringLiteral("chkSeguradora"), &f->seguradora)
        || !m_filtros->leCodigo(QStringLiteral("chkProdutor"), &f->produtor))
        return false;
    f->cliente = m_filtros->check(QStringLiteral("chkCliente"))->isChecked();
    f->textoCliente = findChild<QLineEdit *>(QStringLiteral("txtCliente"))->text();
    return true;
}

// True says that the filters were accepted, not that the reading worked: mostra() returns nothing,
// and a failure or a cancel is dealt with further down. Passing false means this button reads the
// file anew even when the filters have not changed.
bool frmDesempenho::consulta()
{
    producao::Filtro f;
    if (!filtros(&f))
        return false;
    mostra(f, false);
    return true;
}

// jaSomada: the accumulated view from the sums last read, which hold the
// figures of this filter still.
void frmDesempenho::mostra(const producao::Filtro &f, bool jaSomada)
{
    ui::Ocupado ocupado;
    const bool acumulado = optAcumulado->isChecked();
    fraAcumulado->setVisible(acumulado);
    fraDetalhado->setVisible(!acumulado);
    // Even without a new reading the grid and lists are filled again, because optValor may have
    // changed and it decides which figures the chart lists hold.
    if (acumulado && jaSomada)
        preenche_acumulado();
    else if (acumulado)
        mostra_acumulado(f);
    else
        mostra_detalhado(producao::condicao(f));
    // Goes to "Resultado" after the reading, even if that failed or was cancelled.
    sstProducao->setCurrentIndex(1);
}

// The sums shown were read under this filter and grouping, and nothing
// was written to the file since.
bool frmDesempenho::somada(const producao::Filtro &f) const
{
    // Text and bound values are both compared, as two periods can give the same text with
    // different dates. A negative versao means no sums are held. optValor is left out on purpose:
    // the sums carry amounts and counts alike, so changing the chart type needs no new reading. If
    // versao was 7 and the file now gives 8, the sums are stale.
    const contas::Condicao c = producao::condicao(f);
    return m_somada.versao >= 0 && m_somada.grupo == grupo() && m_somada.condicao.texto == c.texto
        && m_somada.condicao.valores == c.valores && db::dataVersion(dtaProducao->connection()) == m_somada.versao;
}

void frmDesempenho::mostra_acumulado(const producao::Filtro &f)
{
    QString erro;
    // Taken before the sum: a write meanwhile makes the chart read again.
    const qint64 versao = db::dataVersion(dtaProducao->connection());
    // Cleared before the reading starts, so that a cancel or failure cannot leave the old mark
    // beside emptied sums.
    m_somada = {};
    // One statement sums the whole period, on a connection of its own so
    // the window can repaint meanwhile: "Cancelar" leaves nothing summed.
    ui::Progresso progresso(this, windowTitle(), QStringLiteral("Somando a produção..."));
    const bool somou = progresso.interrompivel(Rotinas::wc_caminho_dados, [&](db::Connection &conexao) {
        return producao::acumula(conexao, grupo(), f, &m_acumulado, &erro);
    });
    // Closed before any error message, so the two windows do not overlap.
    progresso.fecha();
    if (somou) {
        // The mark is set only after a complete sum, with the version taken before it.
        m_somada = {producao::condicao(f), grupo(), versao};
    } else {
        // Drops whatever was summed so far; the grid then shows an empty result, not a partial
        // one.
        m_acumulado = {};
        // A cancel was the user's own choice and gets no message. Otherwise the error from the sum
        // is preferred, and the one kept by progresso serves when the sum gave none.
        if (!progresso.cancelado())
            ui::erroLeitura(this, erro.isEmpty() ? progresso.erro() : erro);
    }
    preenche_acumulado();
}

// The grid and the chart's lists from the sums read last.
void frmDesempenho::preenche_acumulado()
{
    const QString palavra = optRamo->isChecked() ? QStringLiteral("Ramo")
                            : optProdutor->isChecked() ? QStringLiteral("Produtor")
                                                       : QStringLiteral("Seguradora");
    mshProducao->clear();
    mshProducao->setColumnCount(4);
    mshProducao->setHorizontalHeaderLabels({palavra, QStringLiteral("Valor Produzido"), QString(), QStringLiteral("Qtd. Seguros")});
    const QList<int> larguras{4000, 3000, 0, 2000};
    for (int i = 0; i < 4; ++i)
        mshProducao->setColumnWidth(i, widgets::twipsToPixels(larguras[i]));
    // Column 2 holds the amount as plain text with two decimals, 1234.5 becoming "1234.50", beside
    // the formatted amount in column 1. It stays hidden from the user.
    mshProducao->setColumnHidden(2, true);
    const bool vazio = m_acumulado.grupos.isEmpty();
    // One row more than the groups, for the total. With no groups this leaves a single blank row,
    // coloured like the total.
    mshProducao->setRowCount(int(m_acumulado.grupos.size()) + 1);
    // Creates an item even for an empty text. The colouring of the last row relies on that,
    // because item() returns null for a cell never set.
    auto poe = [this](int linha, const QString &nome, const QString &valor, const QString &chave, const QString &qtd) {
        const QStringList textos{nome, valor, chave, qtd};
        for (int col = 0; col < 4; ++col) {
            auto *item = new QTableWidgetItem(textos[col]);
            if (col == 1 || col == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            mshProducao->setItem(linha, col, item);
        }
    };
    for (int i = 0; i < m_acumulado.grupos.size(); ++i) {
        const producao::Linha &l = m_acumulado.grupos[i];
        poe(i, l.nome, db::moneyText(l.valor), QString::number(l.valor, 'f', 2), money::format(l.seguros, 0));
    }
    // The groups take rows 0 to size - 1, so the total's row index equals their count: with 5
    // groups it is row 5.
    const int ultima = int(m_acumulado.grupos.size());
    if (vazio)
        poe(ultima, QString(), QString(), QString(), QString());
    else
        poe(ultima, QStringLiteral("TOTAL"), db::moneyText(m_acumulado.total), QStringLiteral("-99999999"),
            money::format(m_acumulado.seguros, 0));
    // Column 2 is skipped because it is hidden.
    for (int col : {0, 1, 3}) {
        QTableWidgetItem *item = mshProducao->item(ultima, col);
        item->setBackground(QColor(193, 184, 222));
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    // optValor selects amounts or policy counts from the same sums.
    const producao::Grafico g = producao::grafico(m_acumulado, optValor->isChecked());
    lstGrafico->clear();
    lstCgrafico->clear();
    for (int i = 0; i < g.quantidades.size(); ++i) {
        auto *item = new QListWidgetItem(g.quantidades[i], lstCgrafico);
        // The raw number travels with the item, so grafico() need not parse the displayed text
        // back.
        item->setData(Qt::UserRole, g.unidades[i]);
    }
    lstGrafico->addItems(g.legendas);
}

// Returns whether the rows could be read; total, connection and grid are set up in either case.
bool frmDesempenho::mostra_detalhado(const contas::Condicao &c)
{
    // The total comes with the count, in one reading of the rows.
    const bool lido = m_detalhada.le(this, dtaProducao, c, producao::consulta_detalhada(c), c.valores, {producao::total()});
    mostra_total();
    // This runs at each detailed query. Qt::UniqueConnection keeps repeated queries from stacking
    // connections, which would call mostra_total() several times for one signal.
    connect(dtaProducao, &db::DataControl::totalsChanged, this, &frmDesempenho::mostra_total, Qt::UniqueConnection);
    Configura_grid();
    return lido;
}

void frmDesempenho::mostra_total()
{
    // Cleared first, so an empty or failed query shows a blank and not the previous total.
    lblTotal->clear();
    // Index 0 is the single total asked for in mostra_detalhado(). It is taken as a whole number
    // of cents, 123456 standing for 1234.56.
    const QVariant total = dtaProducao->total(0);
    if (dtaProducao->recordCount() > 0 && !total.isNull())
        lblTotal->setText(money::format(total.toLongLong()));
}

void frmDesempenho::Configura_grid()
{
    // Widths as laid out, widened where a value would be cut.
    dbgProducao->setColumnWidthsTwipsAtLeastContents({1000, 1000, 2500, 2700, 1800, 1750});
    // Follows the general widths, which also cover column 0 and would replace this one if they
    // came later.
    contas::largura_data(dbgProducao, 0);
    dbgProducao->setColumnCentred(0);
    dbgProducao->setColumnAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

// Does nothing when the list has no rows. The query and its bound values both come from
// mostrada(), so placeholders and values stay matched.
void frmDesempenho::imprime()
{
    if (dtaProducao->recordCount() == 0)
        return;
    relatorio_mensal::mostra(this, dtrProducao(), producao::consulta_relatorio(mostrada()), mostrada().valores);
}

void frmDesempenho::grafico()
{
    // A refused date charts nothing, not the sums of the last query.
    producao::Filtro f;
    if (!filtros(&f))
        return;
    // The grid's sums carry both the values and the policy counts: they are
    // not read again while they are the file's for these filters.
    mostra(f, optAcumulado->isChecked() && somada(f));
    // The detailed view has no sums to draw, so there the button ends after refreshing the rows. A
    // cancelled or failed sum leaves no groups and ends here too.
    if (!optAcumulado->isChecked() || m_acumulado.grupos.isEmpty())
        return;
    QList<qint64> quantidades;
    QStringList legendas;
    // One index serves both lists, which preenche_acumulado() filled from the same Grafico.
    for (int i = 0; i < lstCgrafico->count(); ++i) {
        quantidades << lstCgrafico->item(i)->data(Qt::UserRole).toLongLong();
        legendas << lstGrafico->item(i)->text();
    }
    // The lists are passed along with the type and grouping in force now. The window lives on the
    // stack, which is enough because execModal() returns after it closes.
    frmGrafico janela(this, quantidades, legendas, optValor->isChecked(), grupo());
    ui::execModal(&janela);
}
