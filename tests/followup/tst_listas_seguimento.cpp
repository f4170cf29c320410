/*
 * Drives the follow-up policy lists (renewals, no expiry, inactive, pending issue) through their
 * widgets and compares rows, totals, messages and printouts with known results. Every test
 * function builds its own CarteiraSeguimento before any window, so changes one test makes with
 * inserts are not meant to be seen by another. The helpers find controls by object name, which
 * makes those names part of what is tested. Functions ending in _data supply the rows for the test
 * of the same name. Where a click opens a modal dialog, the ModalDriver handler is queued first,
 * since the click does not return while the dialog runs.
 */
#include "carteira_seguimento.h"

#include "common/rotinas.h"
#include "followup/frmApolicesPendentes.h"
#include "followup/frmInativos.h"
#include "followup/frmRenovacao.h"
#include "followup/frmSegurosSemVencimento.h"
#include "platform/report/reportwindow.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace testsupport;

namespace {

// Builds the form for a name and hands it over shown and owned by the caller. The last branch
// takes every other name, so a misspelt name in a data row opens the pending policies rather than
// failing here. Callers declare the result after the portfolio, so the window is destroyed before
// the portfolio it reads.
std::unique_ptr<ListaSeguros> abre(const QString &nome)
{
    std::unique_ptr<ListaSeguros> w;
    if (nome == QLatin1String("frmRenovacao"))
        w = std::make_unique<frmRenovacao>();
    else if (nome == QLatin1String("frmSegurosSemVencimento"))
        w = std::make_unique<frmSegurosSemVencimento>();
    else if (nome == QLatin1String("frmInativos"))
        w = std::make_unique<frmInativos>();
    else
        w = std::make_unique<frmApolicesPendentes>();
    w->show();
    // Delivers the events show() leaves pending, so tests can check rows and visibility as soon as
    // they have the window.
    QApplication::processEvents();
    return w;
}

// Clicks a check box on its box, as a user does.
void clicaCaixa(QWidget *w, const QString &caixa)
{
    auto *c = child<QCheckBox>(w, caixa);
    // Qt counts a click on a check box only over its indicator and label. Six pixels from the left
    // edge hits the indicator; the default click in the middle could miss when the widget is much
    // wider than its text.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
}

// Can be repeated without harm: a box that is already ticked is left alone, because another click
// would untick it and switch the filter off.
void marca(QWidget *w, const QString &caixa)
{
    if (!child<QCheckBox>(w, caixa)->isChecked())
        clicaCaixa(w, caixa);
}

// Types into a box; letters QTest cannot type go in as typed text.
void escreve(QWidget *w, const QString &caixa, const QString &texto)
{
    auto *c = child<QLineEdit>(w, caixa);
    c->setFocus();
    for (const QChar ch : texto) {
        // Both paths write at the cursor, so the letters keep their order: in "d'ávila" the d and
        // the apostrophe go in as key presses, the á through insert(), and the rest as key presses
        // again.
        if (ch.unicode() < 128)
            QTest::keyClick(c, ch.toLatin1());
        else
            c->insert(QString(ch));
    }
}

// Selects an entry by its exact text, capitals and accents included. When the text is not in the
// list, QVERIFY2 records the failure and leaves only this helper; the calling test goes on with
// the selection unchanged.
void escolhe(QWidget *w, const QString &combo, const QString &texto)
{
    auto *c = child<QComboBox>(w, combo);
    const int i = c->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    c->setCurrentIndex(i);
}

// Passes the dates on as given, without checking them, so the refusal tests can send an impossible
// day such as "31/02/2027" or a half-typed date through the same path as good ones.
void periodo(QWidget *w, const QString &de, const QString &ate)
{
    marca(w, "chkPeriodo");
    digita(w, "mskInicio", de);
    digita(w, "mskFinal", ate);
}

// Ticks a register filter and types part of a name into its combo.
QComboBox *digitaNoCombo(QWidget *w, const char *filtro, const char *combo, const char *texto)
{
    marca(w, filtro);
    auto *c = child<QComboBox>(w, combo);
    c->setFocus();
    // Selecting first makes insert() replace the current entry instead of adding to it, so "ALL"
    // leaves exactly "ALL" in the box. This needs an editable combo, because lineEdit() is null
    // otherwise; the combos of frmSegurosSemVencimento do not qualify.
    c->lineEdit()->selectAll();
    c->lineEdit()->insert(QString::fromUtf8(texto));
    return c;
}

// Reads the label's text even while the label is hidden, so a test can check the count without
// ticking chKTotal first.
QString total(QWidget *w, const char *rotulo = "lblTotal1")
{
    return child<QLabel>(w, rotulo)->text();
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared here. A
// slot with the suffix _data is not a test of its own: it runs before its namesake and fills the
// table that QFETCH reads, so the two must be renamed together.
class TstListasSeguimento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and again before each data row, so whatever one case leaves in the
    // shared janelas::gancho() does not carry over to the next.
    void init() { janelas::gancho() = nullptr; }
    void abrePeloPrincipal_data();
    void abrePeloPrincipal();
    void populacaoAoAbrir_data();
    void populacaoAoAbrir();
    void filtrosEOrdens_data();
    void filtrosEOrdens();
    void consultaRecusadaMantemAListaImpressa_data();
    void consultaRecusadaMantemAListaImpressa();
    void totalSegueCadaConsulta();
    void ordemSoValeComBotao();
    void ordenarCanceladoVoltaAOpcaoDasLinhas();
    void filtroDesmarcadoDeixaDeValer();
    void combosDigitadosSaoValidados();
    void comboSoEValidadoAoSairDele_data();
    void comboSoEValidadoAoSairDele();
    void comboAbertoNaoAvisa();
    void semVencimentoNaoDeixaDigitar();
    void gradeDaRenovacao();
    void calendarioPreencheAData();
    void paginasDeAjuda_data();
    void paginasDeAjuda();
};

// The command is the object name of either a tool button or a menu action; the test tries both.
// Renewals can be reached both ways and must lead to the same window. The last window is not one
// abre() can build, so here it is only checked for opening and for its title.
void TstListasSeguimento::abrePeloPrincipal_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("toolbar Renovações") << "cmdInicial2" << "frmRenovacao" << "Seguros a Renovar";
    QTest::newRow("menu Renovações") << "mnuRenova" << "frmRenovacao" << "Seguros a Renovar";
    QTest::newRow("sem vencimento") << "mnuSemVencimento" << "frmSegurosSemVencimento" << "Seguros Sem Vencimento";
    QTest::newRow("inativos") << "mnuInativos" << "frmInativos" << "Seguros Inativos";
    QTest::newRow("apólices a emitir") << "mnuApolices" << "frmApolicesPendentes" << "Apólices Pendentes de Emissão";
    QTest::newRow("relatório de clientes") << "mnuRelClientes" << "frmRelatoriosClientes" << "Relatórios de Clientes";
}

void TstListasSeguimento::abrePeloPrincipal()
{
    QFETCH(QString, comando);
    QFETCH(QString, janela);
    QFETCH(QString, titulo);
    CarteiraSeguimento c;
    frmPrincipal principal;
    QVERIFY(principal.carrega(c.pf.path()));
    ModalDriver modal;
    QString visto;
    // Notes the title while the dialog is open and then closes it with its own button, cmdSair
    // where there is one and cmdCancela otherwise. Without that the click below would stay inside
    // the dialog's event loop.
    modal.onNext([&visto](QDialog *d) {
        visto = d->windowTitle();
        if (auto *sair = d->findChild<QAbstractButton *>(QStringLiteral("cmdSair")))
            QTest::mouseClick(sair, Qt::LeftButton);
        else
            clica(d, "cmdCancela");
    });
    // A tool button of that name is preferred; only without one is the name looked up as an
    // action. Both are checked for being enabled first, because a disabled button or action
    // ignores the trigger and the failure would otherwise show up only as a missing window.
    if (auto *b = principal.findChild<QToolButton *>(comando)) {
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    } else {
        auto *a = child<QAction>(&principal, comando);
        QVERIFY(a->isEnabled());
        a->trigger();
    }
    // Comparing the whole list also proves that one window opened and no second one followed it.
    QCOMPARE(modal.shown(), QStringList{janela});
    QCOMPARE(visto, titulo);
}

// The rows are listed by policy description in the order shown, and the total is the full label
// text, so its number has to agree with the length of the list.
void TstListasSeguimento::populacaoAoAbrir_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("totalEsperado");
    // Renewing and active, by end of cover: a policy with no renewal mark
    // (FIAT) is in no list, nor are inactive ones or those without expiry.
    QTest::newRow("renovações") << "frmRenovacao" << QStringList{"CIVIC", "GOL 1.0", "CASA PRAIA", "UNO"}
                                << "Total de Renovações : 4";
    QTest::newRow("sem vencimento, ativos") << "frmSegurosSemVencimento" << QStringList{"VIDA"} << "Total de Seguros : 1";
    // By end of cover alone: the one without an end comes first.
    QTest::newRow("inativos") << "frmInativos" << QStringList{"SAUDE", "PALIO"} << "Total de Inativos : 2";
    // Both of these are in the renewals as well: the lists are separate views of the same policies
    // and may overlap.
    QTest::newRow("apólices pendentes") << "frmApolicesPendentes" << QStringList{"CASA PRAIA", "UNO"}
                                        << "Total de Apólices : 2";
}

void TstListasSeguimento::populacaoAoAbrir()
{
    QFETCH(QString, janela);
    QFETCH(QStringList, linhas);
    QFETCH(QString, totalEsperado);
    CarteiraSeguimento c;
    // Made before the window, so a message raised while the list opens counts against the test as
    // well.
    MessageRecorder msgs;
    auto w = abre(janela);
    QCOMPARE(descricoes(w->dtaSeguros), linhas);
    QCOMPARE(total(w.get()), totalEsperado);
    // Positions count from zero: after filling, the current record is the first row and not the
    // last one read.
    QCOMPARE(w->dtaSeguros->absolutePosition(), 0);
    if (janela == QLatin1String("frmApolicesPendentes")) {
        // Always shown, twice: blue over grey.
        QCOMPARE(total(w.get(), "lblTotal2"), totalEsperado);
        QVERIFY(child<QLabel>(w.get(), "lblTotal1")->isVisible());
        // The capital K belongs to the object name. findChild() matches case, so with a tidied
        // spelling this check would pass whether or not the form had the box.
        QVERIFY(!w->findChild<QCheckBox *>(QStringLiteral("chKTotal")));
        // The grey text stands one pixel (15 twips) straight below the blue.
        auto ondeEscreve = [&w](const char *rotulo) {
            // Measures where the text area begins, in window coordinates, so that a frame or
            // margin of either label does not enter the comparison.
            auto *l = child<QLabel>(w.get(), rotulo);
            return l->mapTo(w.get(), l->contentsRect().topLeft());
        };
        // A difference of (0, 1) means that lblTotal1 begins in the same column as lblTotal2 and
        // one pixel lower.
        QCOMPARE(ondeEscreve("lblTotal1") - ondeEscreve("lblTotal2"), QPoint(0, 1));
    } else {
        // The text compared above is already filled in, yet it stays hidden until the user asks
        // for the total.
        QVERIFY(!child<QLabel>(w.get(), "lblTotal1")->isVisible());
    }
    // Consulta with no filter lists the same population.
    clica(w.get(), "cmdOK");
    QCOMPARE(descricoes(w->dtaSeguros), linhas);
    QVERIFY(msgs.messages().isEmpty());
}

// Each row describes one query: the filters to set, at most one radio button to click, and the
// descriptions expected in order. The radio button may choose an order or, in the list without
// expiry, which policies are shown.
void TstListasSeguimento::filtrosEOrdens_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("seguradora");
    QTest::addColumn<QString>("produtor");
    QTest::addColumn<QString>("ramo");
    QTest::addColumn<QString>("cliente"); // Null: filter off
    QTest::addColumn<QString>("apolice");
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("linhas");

    // A default-constructed QString is null, and the test asks isNull(), not isEmpty(). A text
    // that is empty but not null therefore still ticks its filter, which is how a ticked but blank
    // filter can be tested.
    const QString off;
    QTest::newRow("março") << "frmRenovacao" << "01/03/2027" << "31/03/2027" << off << off << off << off << off << off
                           << QStringList{"GOL 1.0", "CASA PRAIA"};
    // Both ends of the period count: GOL 1.0 ends its cover on 05/03/2027 and is found with that
    // day as start and end.
    QTest::newRow("um só dia") << "frmRenovacao" << "05/03/2027" << "05/03/2027" << off << off << off << off << off << off
                               << QStringList{"GOL 1.0"};
    // A reversed period is not refused. It gives an empty list, and the test expects no message.
    QTest::newRow("início depois do fim") << "frmRenovacao" << "31/03/2027" << "01/03/2027" << off << off << off << off << off
                                          << off << QStringList{};
    QTest::newRow("seguradora") << "frmRenovacao" << off << off << "PORTO SEGURO" << off << off << off << off << off
                                << QStringList{"GOL 1.0", "UNO"};
    QTest::newRow("produtor") << "frmRenovacao" << off << off << off << "JOÃO VENDAS" << off << off << off << off
                              << QStringList{"CASA PRAIA", "UNO"};
    QTest::newRow("corretora") << "frmRenovacao" << off << off << off << "CORRETORA" << off << off << off << off
                               << QStringList{"GOL 1.0"};
    QTest::newRow("ramo") << "frmRenovacao" << off << off << off << off << "Residência" << off << off << off
                          << QStringList{"CASA PRAIA"};
    // The apostrophe is part of the name searched for and must not disturb the query.
    QTest::newRow("nome com apóstrofo") << "frmRenovacao" << off << off << off << off << off << "d'ávila" << off << off
                                        << QStringList{"CASA PRAIA"};
    // Finds the same two rows as "lima" does in the refused-query test, so neither capitals nor
    // spaces around the name matter.
    QTest::newRow("sobrenome") << "frmRenovacao" << off << off << off << off << off << " LIMA " << off << off
                               << QStringList{"CIVIC", "GOL 1.0"};
    // A ticked name filter with nothing in it restricts nothing: all four renewals stay.
    QTest::newRow("nome vazio") << "frmRenovacao" << off << off << off << off << off << "" << off << off
                                << QStringList{"CIVIC", "GOL 1.0", "CASA PRAIA", "UNO"};
    // Part of the number is enough and case is ignored: "ap-" finds AP-8 (CIVIC) and AP-1 / 12
    // (GOL 1.0).
    QTest::newRow("apólice") << "frmRenovacao" << off << off << off << off << off << off << "ap-" << off
                             << QStringList{"CIVIC", "GOL 1.0"};
    QTest::newRow("apóstrofo na apólice") << "frmRenovacao" << off << off << off << off << off << off << "'" << off
                                          << QStringList{};
    // Filters narrow one another. The insurer alone gives GOL 1.0 and UNO; with the period, the
    // line of business and the name added, only GOL 1.0 is left.
    QTest::newRow("filtros juntos") << "frmRenovacao" << "01/02/2027" << "31/03/2027" << "PORTO SEGURO" << off << "Auto"
                                    << "ana" << off << off << QStringList{"GOL 1.0"};
    QTest::newRow("por cliente") << "frmRenovacao" << off << off << off << off << off << off << off << "optCliente"
                                 << QStringList{"CIVIC", "GOL 1.0", "UNO", "CASA PRAIA"};
    QTest::newRow("por descrição") << "frmRenovacao" << off << off << off << off << off << off << off << "optDescricao"
                                   << QStringList{"CASA PRAIA", "CIVIC", "GOL 1.0", "UNO"};
    // Policies are sorted by their number as shown in the grid: UNO, whose cell is blank, comes
    // before AP-1 / 12 (GOL 1.0) and AP-8 (CIVIC).
    QTest::newRow("por apólice") << "frmRenovacao" << off << off << off << off << off << off << off << "optApolice"
                                 << QStringList{"UNO", "CASA PRAIA", "GOL 1.0", "CIVIC"};
    QTest::newRow("por código") << "frmRenovacao" << off << off << off << off << off << off << off << "optCodigo"
                                << QStringList{"CIVIC", "GOL 1.0", "CASA PRAIA", "UNO"};
    QTest::newRow("inativos de março") << "frmInativos" << "01/03/2027" << "31/03/2027" << off << off << off << off << off
                                       << off << QStringList{"PALIO"};
    QTest::newRow("inativos por cliente") << "frmInativos" << off << off << off << off << off << off << off << "optCliente"
                                          << QStringList{"PALIO", "SAUDE"};
    QTest::newRow("inativos de um produtor") << "frmInativos" << off << off << off << "JOÃO VENDAS" << off << off << off
                                             << off << QStringList{"SAUDE"};
    // These policies have no end of cover, so here the period applies to the start. The same holds
    // for the order: optVencimento reads "Por Início" in this form.
    QTest::newRow("sem vencimento, início") << "frmSegurosSemVencimento" << "01/01/2026" << "31/12/2026" << off << off
                                            << off << off << "v-" << off << QStringList{"VIDA"};
    QTest::newRow("sem vencimento, inativos") << "frmSegurosSemVencimento" << off << off << off << off << off << off << off
                                              << "optInativos" << QStringList{"SAUDE"};
    QTest::newRow("sem vencimento, ambos") << "frmSegurosSemVencimento" << off << off << off << off << off << off << off
                                           << "optAmbos" << QStringList{"SAUDE", "VIDA"};
    QTest::newRow("pendentes de um cliente") << "frmApolicesPendentes" << off << off << off << off << off << "carlos" << off
                                             << off << QStringList{"UNO"};
    // The period means the start of cover in this list too. UNO comes after GOL 1.0 (05/03/2027)
    // in the renewals, which are sorted by end of cover, so a range in April 2026 can only match
    // its start.
    QTest::newRow("pendentes por início") << "frmApolicesPendentes" << "01/04/2026" << "30/04/2026" << off << off << off
                                          << off << off << off << QStringList{"UNO"};
    QTest::newRow("pendentes de uma seguradora") << "frmApolicesPendentes" << off << off << "ALLIANZ" << off << off << off
                                                 << off << off << QStringList{"CASA PRAIA"};
}

// Sets just the filters whose column is not null, runs the query and expects the rows without any
// message. Nothing is queried again until cmdOK is clicked, so the order in which the filters are
// set does not affect the result.
void TstListasSeguimento::filtrosEOrdens()
{
    QFETCH(QString, janela);
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, seguradora);
    QFETCH(QString, produtor);
    QFETCH(QString, ramo);
    QFETCH(QString, cliente);
    QFETCH(QString, apolice);
    QFETCH(QString, opcao);
    QFETCH(QStringList, linhas);
    CarteiraSeguimento c;
    MessageRecorder msgs;
    auto w = abre(janela);
    if (!de.isNull())
        periodo(w.get(), de, ate);
    if (!seguradora.isNull()) {
        marca(w.get(), "chkSeguradora");
        escolhe(w.get(), "cmbSeguradoras", seguradora);
    }
    if (!produtor.isNull()) {
        marca(w.get(), "chkProdutor");
        escolhe(w.get(), "cmbProdutores", produtor);
    }
    if (!ramo.isNull()) {
        marca(w.get(), "chkRamo");
        escolhe(w.get(), "cmbRamos", ramo);
    }
    if (!cliente.isNull()) {
        marca(w.get(), "chkCliente");
        // The name goes in through escreve() because it may hold accented letters, which key
        // clicks cannot produce.
        escreve(w.get(), "txtCliente", cliente);
    }
    if (!apolice.isNull()) {
        marca(w.get(), "chkApolice");
        digita(w.get(), "txtApolice", apolice);
    }
    if (!opcao.isNull())
        QTest::mouseClick(child<QRadioButton>(w.get(), opcao), Qt::LeftButton);
    clica(w.get(), "cmdOK");
    QCOMPARE(msgs.texts(), QStringList{});
    QCOMPARE(descricoes(w->dtaSeguros), linhas);
    // The wording before the colon differs from form to form, so only the end is compared. With
    // the " : " included, an expected 1 is not satisfied by a label ending in 11.
    QVERIFY(total(w.get()).endsWith(QStringLiteral(" : ") + QString::number(linhas.size())));
    // "Ordenar" runs the same query.
    if (w->findChild<QWidget *>(QStringLiteral("cmdOrdenar"))) {
        clica(w.get(), "cmdOrdenar");
        QCOMPARE(descricoes(w->dtaSeguros), linhas);
    }
}

// In each row one date is valid and the other is not, so the message and the focused box show
// which of the two was refused. "31/02/2027" is complete but not a day of the calendar; "3/03/202"
// is not a complete date.
void TstListasSeguimento::consultaRecusadaMantemAListaImpressa_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("início vazio") << "" << "31/03/2027" << "Data de início da consulta inválida." << "mskInicio";
    QTest::newRow("início que não existe") << "31/02/2027" << "31/03/2027" << "Data de início da consulta inválida." << "mskInicio";
    QTest::newRow("fim vazio") << "01/03/2027" << "" << "Data de final da consulta inválida." << "mskFinal";
    QTest::newRow("fim incompleto") << "01/03/2027" << "3/03/202" << "Data de final da consulta inválida." << "mskFinal";
}

// Lists two rows, changes the controls, and then has a query refused for its dates. Rows, total
// and printout must all still belong to the last query that ran and not to what the controls now
// say.
void TstListasSeguimento::consultaRecusadaMantemAListaImpressa()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    CarteiraSeguimento c;
    auto w = abre("frmRenovacao");
    marca(w.get(), "chkCliente");
    digita(w.get(), "txtCliente", "lima");
    clica(w.get(), "cmdOK");
    QCOMPARE(descricoes(w->dtaSeguros), (QStringList{"CIVIC", "GOL 1.0"}));

    // From here the controls no longer describe the rows: without the name filter and ordered by
    // description, a query would give CASA PRAIA, CIVIC, GOL 1.0 and UNO.
    clicaCaixa(w.get(), "chkCliente");
    QTest::mouseClick(child<QRadioButton>(w.get(), "optDescricao"), Qt::LeftButton);
    periodo(w.get(), de, ate);
    MessageRecorder msgs;
    clica(w.get(), "cmdOK");
    QCOMPARE(msgs.texts(), QStringList{mensagem});
    // The box with the bad date gets the focus, ready for correction.
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    QCOMPARE(descricoes(w->dtaSeguros), (QStringList{"CIVIC", "GOL 1.0"}));
    QCOMPARE(total(w.get()), QStringLiteral("Total de Renovações : 2"));
    // "Ordenar" checks the dates as well.
    msgs.clear();
    clica(w.get(), "cmdOrdenar");
    QCOMPARE(msgs.texts(), QStringList{mensagem});

    // The printout shows the list on screen, not a wider one.
    ModalDriver modal;
    QStringList impressos;
    // Collects, page by page, the texts the report placed from the field "modelo", then rejects
    // the dialog so that the click on cmdImprime can return.
    modal.onNext([&impressos](QDialog *d) {
        auto *r = qobject_cast<report::ReportWindow *>(d);
        QVERIFY(r);
        for (const report::Page &p : r->document().pages)
            for (const report::Placed *m : p.fromSource(QStringLiteral("modelo")))
                impressos << m->text;
        d->reject();
    });
    clica(w.get(), "cmdImprime");
    QCOMPARE(impressos, (QStringList{"CIVIC", "GOL 1.0"}));
}

// Follows the label through two queries and a change in the data. Ticking chKTotal only shows or
// hides the label; its text comes from the latest query.
void TstListasSeguimento::totalSegueCadaConsulta()
{
    CarteiraSeguimento c;
    auto w = abre("frmRenovacao");
    auto *lbl = child<QLabel>(w.get(), "lblTotal1");
    QVERIFY(!lbl->isVisible());
    clicaCaixa(w.get(), "chKTotal");
    QVERIFY(lbl->isVisible());
    QCOMPARE(lbl->text(), QStringLiteral("Total de Renovações : 4"));
    periodo(w.get(), "01/03/2027", "31/03/2027");
    clica(w.get(), "cmdOK");
    QCOMPARE(lbl->text(), QStringLiteral("Total de Renovações : 2"));
    // A policy added elsewhere shows in the next query and its count.
    c.pf.exec("insert into seguros (cliente, ativo, naorenova, final, modelo) values (?, '1', 0, '2027-03-31', 'NOVO')", {c.joao});
    // The added policy is active, has naorenova 0 and ends on 31/03/2027, the last day of the
    // period still set in the boxes, so the count goes from 2 to 3.
    clica(w.get(), "cmdOrdenar");
    QCOMPARE(lbl->text(), QStringLiteral("Total de Renovações : 3"));
    clicaCaixa(w.get(), "chKTotal");
    QVERIFY(!lbl->isVisible());
}

void TstListasSeguimento::ordemSoValeComBotao()
{
    CarteiraSeguimento c;
    auto w = abre("frmRenovacao");
    QTest::mouseClick(child<QRadioButton>(w.get(), "optDescricao"), Qt::LeftButton);
    // Choosing an option leaves the rows as they were; they move only when a button runs the
    // query.
    QCOMPARE(descricoes(w->dtaSeguros), (QStringList{"CIVIC", "GOL 1.0", "CASA PRAIA", "UNO"}));
    clica(w.get(), "cmdOrdenar");
    QCOMPARE(descricoes(w->dtaSeguros), (QStringList{"CASA PRAIA", "CIVIC", "GOL 1.0", "UNO"}));

    // The inactive list opens by end of cover alone; after a query
    // "Por Vencimento" adds the client's name and the description.
    c.pf.exec("insert into seguros (cliente, ativo, naorenova, final, modelo) values (?, '0', 0, '2027-03-10', 'ARGO')", {c.ana});
    auto i = abre("frmInativos");
    QCOMPARE(w->mostrada().ordem.isEmpty(), false);
    const QStringList aoAbrir = descricoes(i->dtaSeguros);
    // Sorting by end of cover alone leaves policies with equal dates in no fixed order, so only
    // the count is checked here and the order is compared after the query.
    QCOMPARE(aoAbrir.size(), 3);
    clica(i.get(), "cmdOK");
    QCOMPARE(descricoes(i->dtaSeguros), (QStringList{"SAUDE", "ARGO", "PALIO"}));
}

// "Ordenar" given up keeps the rows in their order, and the option that
// read them selected: the printout follows the rows shown.
void TstListasSeguimento::ordenarCanceladoVoltaAOpcaoDasLinhas()
{
    CarteiraSeguimento c;
    // Twenty thousand extra renewals keep the sort busy long enough to report progress, which the
    // cancellation below depends on. The end dates repeat every 300 rows: row 300 falls on
    // 2027-01-01 and row 20000, with remainder 200, on 2027-07-20.
    c.pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
              "insert into seguros (cliente, ativo, naorenova, final, modelo) "
              "select ?, '1', 0, date('2027-01-01', '+' || (i % 300) || ' days'), 'MODELO ' || i from n",
              {c.joao});
    MessageRecorder msgs;
    std::unique_ptr<ListaSeguros> w;
    {
        // Lives only while the window opens, so it is gone before the answer that cancels is put
        // in place.
        ProgressAnswer segue;
        w = abre("frmRenovacao");
    }
    // The order and the first description are noted before the attempt, as the state that
    // cancelling has to bring back.
    const QString ordem = w->mostrada().ordem;
    const QString primeira = w->dtaSeguros->text("Descrição");
    QTest::mouseClick(child<QRadioButton>(w.get(), "optDescricao"), Qt::LeftButton);
    {
        const ChavesAntes sobOProgresso;
        // Answers false at the first progress step, which gives up the query.
        ProgressAnswer cancela([](const QString &) { return false; });
        clica(w.get(), "cmdOrdenar");
        // Shows that the query did start and ask about its progress. Without this, unchanged rows
        // could just as well come from a click that did nothing.
        QVERIFY(!cancela.steps().isEmpty());
    }
    QCOMPARE(w->dtaSeguros->text("Descrição"), primeira);
    QVERIFY(child<QRadioButton>(w.get(), "optVencimento")->isChecked());
    QVERIFY(!child<QRadioButton>(w.get(), "optDescricao")->isChecked());
    QCOMPARE(w->mostrada().ordem, ordem);
    // Giving up is the user's own choice and raises no message.
    QCOMPARE(msgs.texts(), QStringList());
}

void TstListasSeguimento::filtroDesmarcadoDeixaDeValer()
{
    CarteiraSeguimento c;
    auto w = abre("frmRenovacao");
    marca(w.get(), "chkCliente");
    digita(w.get(), "txtCliente", "carlos");
    marca(w.get(), "chkSeguradora");
    escolhe(w.get(), "cmbSeguradoras", "ALLIANZ");
    clica(w.get(), "cmdOK");
    // The two filters exclude each other: the only renewal found for "carlos" is UNO, which is
    // insured with PORTO SEGURO.
    QCOMPARE(descricoes(w->dtaSeguros), QStringList{});
    clicaCaixa(w.get(), "chkSeguradora");
    // isHidden() tells that the combo itself was hidden, whatever the state of the window around
    // it.
    QVERIFY(child<QComboBox>(w.get(), "cmbSeguradoras")->isHidden());
    clica(w.get(), "cmdOK");
    QCOMPARE(descricoes(w->dtaSeguros), QStringList{"UNO"});
    // A new tick empties the name; the insurer keeps its choice.
    clicaCaixa(w.get(), "chkCliente");
    QVERIFY(child<QLineEdit>(w.get(), "txtCliente")->isHidden());
    clicaCaixa(w.get(), "chkCliente");
    QCOMPARE(texto(w.get(), "txtCliente"), QString());
    // Ticking the filter also puts the cursor in its box, so the user can type at once.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtCliente"));
    clicaCaixa(w.get(), "chkSeguradora");
    QCOMPARE(child<QComboBox>(w.get(), "cmbSeguradoras")->currentText(), QStringLiteral("ALLIANZ"));
    // Twenty characters at most in the renewals' name box.
    digita(w.get(), "txtCliente", "abcdefghijklmnopqrstuvwxyz");
    QCOMPARE(texto(w.get(), "txtCliente"), QStringLiteral("abcdefghijklmnopqrst"));
}

void TstListasSeguimento::combosDigitadosSaoValidados()
{
    CarteiraSeguimento c;
    auto w = abre("frmInativos");
    marca(w.get(), "chkProdutor");
    auto *cmb = child<QComboBox>(w.get(), "cmbProdutores");
    QVERIFY(cmb->isEditable());
    QCOMPARE(cmb->itemText(0), QStringLiteral("CORRETORA"));
    cmb->setFocus();
    // Goes in beside whatever the box already holds; either way the result is no entry of the
    // list.
    cmb->lineEdit()->insert(QStringLiteral("NINGUÉM"));
    MessageRecorder msgs;
    // Leaving the combo is what sets off the check. The focus moves on again when the client
    // filter is ticked, yet only one warning may appear.
    child<QLineEdit>(w.get(), "txtHelp")->parentWidget()->setFocus();
    marca(w.get(), "chkCliente");
    QApplication::processEvents();
    QCOMPARE(msgs.texts(), QStringList{"Produtor selecionado inválido !"});
    // After the warning the combo falls back to its first entry, so no invalid name remains to be
    // used as a filter.
    QCOMPARE(cmb->currentIndex(), 0);
    QCOMPARE(cmb->currentText(), QStringLiteral("CORRETORA"));

    // A typed name of the list is taken, whatever its case.
    msgs.clear();
    cmb->setFocus();
    cmb->lineEdit()->selectAll();
    cmb->lineEdit()->insert(QStringLiteral("joão vendas"));
    child<QLineEdit>(w.get(), "txtCliente")->setFocus();
    QApplication::processEvents();
    QCOMPARE(msgs.texts(), QStringList{});
    // The entry's own spelling replaces what was typed, with the accented letter matched
    // regardless of case as well.
    QCOMPARE(cmb->currentText(), QStringLiteral("JOÃO VENDAS"));
    clica(w.get(), "cmdOK");
    // The client filter is still ticked but blank, so it takes nothing away and the producer alone
    // decides the result.
    QCOMPARE(descricoes(w->dtaSeguros), QStringList{"SAUDE"});
}

void TstListasSeguimento::comboSoEValidadoAoSairDele_data()
{
    QTest::addColumn<int>("motivo");
    QTest::addColumn<bool>("avisa");
    // Opening the drop-down or another window taking the front is not
    // leaving the combo: the typed text is still being chosen.
    QTest::newRow("lista aberta") << int(Qt::PopupFocusReason) << false;
    QTest::newRow("outra janela à frente") << int(Qt::ActiveWindowFocusReason) << false;
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("clique em outro controle") << int(Qt::MouseFocusReason) << true;
}

// Sends the combo a focus-out event with a chosen reason instead of moving the real focus, so each
// reason can be tested by itself, including another window coming to the front.
void TstListasSeguimento::comboSoEValidadoAoSairDele()
{
    QFETCH(int, motivo);
    QFETCH(bool, avisa);
    CarteiraSeguimento c;
    auto w = abre("frmRenovacao");
    QComboBox *cmb = digitaNoCombo(w.get(), "chkSeguradora", "cmbSeguradoras", "ALL");
    MessageRecorder msgs;
    QFocusEvent saida(QEvent::FocusOut, Qt::FocusReason(motivo));
    QApplication::sendEvent(cmb, &saida);
    QCOMPARE(msgs.texts(), avisa ? QStringList{"Seguradora selecionada inválida !"} : QStringList{});
    // "ALL" is only the beginning of an entry and counts as invalid. After the warning the combo
    // shows ALLIANZ; without one the unfinished text stays as typed.
    QCOMPARE(cmb->currentText(), avisa ? QStringLiteral("ALLIANZ") : QStringLiteral("ALL"));
}

// Complements the test with made-up events: here a real drop-down opens, with whatever focus
// changes that brings.
void TstListasSeguimento::comboAbertoNaoAvisa()
{
    CarteiraSeguimento c;
    auto w = abre("frmInativos");
    QComboBox *cmb = digitaNoCombo(w.get(), "chkRamo", "cmbRamos", "Res");
    MessageRecorder msgs;
    // The user opens the list to pick the line after typing part of it.
    cmb->showPopup();
    // Lets the drop-down's pending events arrive before the messages are checked; a late warning
    // would otherwise be missed.
    QApplication::processEvents();
    QCOMPARE(msgs.texts(), QStringList{});
    cmb->hidePopup();
}

void TstListasSeguimento::semVencimentoNaoDeixaDigitar()
{
    CarteiraSeguimento c;
    auto w = abre("frmSegurosSemVencimento");
    // Without free text there is no name to validate on leaving, unlike in the renewals and the
    // inactive list.
    for (const char *nome : {"cmbSeguradoras", "cmbProdutores", "cmbRamos"})
        QVERIFY(!child<QComboBox>(w.get(), nome)->isEditable());
    QCOMPARE(child<QRadioButton>(w.get(), "optVencimento")->text(), QStringLiteral("Por Início"));
    // Agrees with the population on opening, where VIDA is listed and the inactive SAUDE is not.
    QVERIFY(child<QRadioButton>(w.get(), "optAtivos")->isChecked());
    QCOMPARE(child<QComboBox>(w.get(), "cmbRamos")->count(), 8);
}

void TstListasSeguimento::gradeDaRenovacao()
{
    CarteiraSeguimento c;
    auto w = abre("frmRenovacao");
    auto *g = child<QTableView>(w.get(), "dbgRenovacao");
    QStringList visiveis;
    // The model has more columns than the user sees, so only the headers of columns that are not
    // hidden are collected.
    for (int i = 0; i < g->model()->columnCount(); ++i)
        if (!g->isColumnHidden(i))
            visiveis << g->model()->headerData(i, Qt::Horizontal).toString();
    QCOMPARE(visiveis, (QStringList{"Vencimento", "Nome do Cliente", "Descrição", "Apólice", "Código"}));
    QCOMPARE(g->columnWidth(1), 240);
    // Rows count from zero in end-of-cover order: row 0 is CIVIC, row 1 GOL 1.0 and row 3 UNO.
    QCOMPARE(g->model()->index(1, 0).data().toString(), QStringLiteral("05/03/2027"));
    QCOMPARE(g->model()->index(1, 3).data().toString(), QStringLiteral("AP-1 / 12"));
    QCOMPARE(g->model()->index(0, 3).data().toString(), QStringLiteral("AP-8"));
    QCOMPARE(g->model()->index(3, 3).data().toString(), QString());
    // The code shown is the client's and not the policy's.
    QCOMPARE(g->model()->index(3, 4).data().toString(), QString::number(c.carlos));
    // The mask drops the vertical part of the alignment, which is not under test.
    QCOMPARE(alinhamentoDaCelula(g, g->model()->index(0, 0)) & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(alinhamentoDaCelula(g, g->model()->index(0, 4)) & Qt::AlignHCenter, Qt::AlignHCenter);
    // A click in the grid moves the current row; a query brings the first back.
    escolheLinha(w.get(), 2);
    // The record behind the grid has to follow the click, since the form works on the current row
    // of dtaSeguros.
    QCOMPARE(w->dtaSeguros->text("Descrição"), QStringLiteral("CASA PRAIA"));
    clica(w.get(), "cmdOK");
    QCOMPARE(w->dtaSeguros->text("Descrição"), QStringLiteral("CIVIC"));
    // Columns stay laid out after a query.
    QCOMPARE(g->columnWidth(1), 240);
    // Column 5 is one of those kept from the user, and filling the grid again must not bring it
    // back.
    QVERIFY(g->isColumnHidden(5));
}

void TstListasSeguimento::calendarioPreencheAData()
{
    CarteiraSeguimento c;
    auto w = abre("frmRenovacao");
    marca(w.get(), "chkPeriodo");
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmCalendario"));
        auto *cal = d->findChild<QCalendarWidget *>();
        QVERIFY(cal);
        // Emitting the signal stands for a click on 1 March 2027, so the test needs no pixel
        // position within the calendar. The date box is left to the form, which must write it as
        // 01/03/2027.
        emit cal->clicked(QDate(2027, 3, 1));
    });
    QTest::mouseClick(child<QToolButton>(w.get(), "cmdInicio"), Qt::LeftButton);
    QCOMPARE(texto(w.get(), "mskInicio"), QStringLiteral("01/03/2027"));
    // Closed without a pick: the box keeps its date.
    modal.onNext([](QDialog *d) { d->reject(); });
    // Only the digits are typed; the box shows them with slashes as 31/03/2027, and rejecting the
    // calendar must leave that date alone.
    digita(w.get(), "mskFinal", "31032027");
    QTest::mouseClick(child<QToolButton>(w.get(), "cmdFinal"), Qt::LeftButton);
    QCOMPARE(texto(w.get(), "mskFinal"), QStringLiteral("31/03/2027"));
    clica(w.get(), "cmdOK");
    // A picked date and a typed one work together as a period, giving the same rows as the March
    // query in filtrosEOrdens.
    QCOMPARE(descricoes(w->dtaSeguros), (QStringList{"GOL 1.0", "CASA PRAIA"}));
}

// The topic is the number the form keeps in txtHelp and also the name of its help page, so
// renumbering a page means changing both.
void TstListasSeguimento::paginasDeAjuda_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("topico");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("renovações") << "frmRenovacao" << "81" << "Seguros a Renovar";
    QTest::newRow("sem vencimento") << "frmSegurosSemVencimento" << "76" << "Seguros Sem Vencimento";
    QTest::newRow("inativos") << "frmInativos" << "73" << "Seguros Inativos";
    QTest::newRow("pendentes") << "frmApolicesPendentes" << "75" << "Apólices Pendentes de Emissão";
}

void TstListasSeguimento::paginasDeAjuda()
{
    QFETCH(QString, janela);
    QFETCH(QString, topico);
    QFETCH(QString, titulo);
    CarteiraSeguimento c;
    auto w = abre(janela);
    QCOMPARE(child<QLineEdit>(w.get(), "txtHelp")->text(), topico);
    QFile pagina(pastaAjuda() + u'/' + topico + QStringLiteral(".html"));
    QVERIFY(pagina.open(QIODevice::ReadOnly));
    // Some titles have accented letters, so the page is decoded as UTF-8 before the search.
    QVERIFY(QString::fromUtf8(pagina.readAll()).contains(titulo));
}

// The class is declared in a source file and not in a header, so the .moc file with its
// meta-object code has to be included here, after the declaration.
DALMOR_TEST_MAIN(TstListasSeguimento)
#include "tst_listas_seguimento.moc"
