/*
 * Drives the instalment window frmParcelasVencer against a small known database and checks what it
 * lists, filters, prints and leaves unchanged when a read is refused or cancelled. The tests build
 * a Carteira and fix today at 10/04/2024 before the window exists, because it runs its first query
 * on opening, over 10/04 to 10/05. They then click its controls by object name and read the
 * outcome from dtaParcelas, from mostrada(), which tells the last query that ran, or from the
 * printed page. Expected counts follow from the six instalments of the Carteira, so a change to
 * them changes the numbers in several tests.
 */
#include "support.h"

#include "accounts/frmParcelasVencer.h"
#include "platform/db/datacontrol.h"
#include "platform/help/helpwindow.h"
#include "platform/print/pagepainter.h"
#include "platform/report/reportwindow.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>
#include <algorithm>

using namespace testsupport;

namespace {

// Two policies with their postings and instalments around 10/04/2024.
struct Carteira {
    ProgramFolder pf;
    qint64 porto = 0, allianz = 0, boleto = 0, cartao = 0, pedro = 0;
    Carteira()
    {
        porto = pf.insert("insert into seguradoras (nome) values ('PORTO')");
        allianz = pf.insert("insert into seguradoras (nome) values ('ALLIANZ')");
        boleto = pf.insert("insert into formapagto (descricao) values ('BOLETO')");
        cartao = pf.insert("insert into formapagto (descricao) values ('CARTÃO')");
        pedro = pf.insert("insert into produtores (nome, corretora) values ('PEDRO', '0')");
        const qint64 ana = posta("ANA D'ÁVILA", "GOL", 1, porto, pedro);
        const qint64 bia = posta("BIA", "CASA", 2, allianz, 1);
        // The dates sit on and just outside the opening period of 10/04 to 10/05: 09/04 is a day
        // early, 11/05 a day late, and two instalments fall on the first day and one on the last.
        // The one of 20/04 is inside but cancelled. So the period lists 3, and no period lists 5
        // of the 6.
        parcela(ana, 1, "2024-04-09", 100, boleto);
        parcela(ana, 2, "2024-04-10", 100, boleto);
        parcela(bia, 3, "2024-04-10", 250.5, cartao);
        parcela(bia, 4, "2024-05-10", 250.5, 99); // payment form no longer registered
        parcela(ana, 5, "2024-05-11", 100, boleto);
        parcela(ana, 6, "2024-04-20", 100, boleto, "S");
    }
    // Inserts a client, its policy and the posting of that policy, each needing the key of the one
    // before. The key returned is the posting's, the one parcelas.chave refers to, not the
    // policy's.
    qint64 posta(const QString &cliente, const QString &seguro, int ramo, qint64 seguradora, qint64 produtor)
    {
        const qint64 c = pf.insert("insert into clientes (nome) values (?)", {cliente});
        const qint64 s = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo) "
                                   "values (?, '1', ?, ?, ?, ?)", {c, ramo, seguradora, produtor, seguro});
        return pf.insert("insert into cabproducao (codseguro, data, codprodutor, seguro, seguradora, motivo) "
                         "values (?, '2024-01-01', ?, ?, ?, 1)", {s, produtor, seguro, seguradora});
    }
    // The total is fixed at 12, so instalment 2 shows as "2/12". The date is given as yyyy-mm-dd,
    // though the window shows it as dd/mm/yyyy.
    void parcela(qint64 chave, int n, const QString &venc, double valor, qint64 forma, const QString &cancelado = "N")
    {
        pf.exec("insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
                "values (?, ?, 12, ?, ?, ?, ?)", {chave, n, venc, valor, forma, cancelado});
    }
};

// Gives one text per row, its fields joined by "|", so that a whole list is compared at once; an
// empty field leaves two bars together, as in "CASA||ALLIANZ". The walk moves the control itself
// and leaves it past the last row, so a caller that needs a current row must set it again.
QStringList linhas(db::DataControl *d)
{
    QStringList out;
    for (d->moveFirst(); !d->eof(); d->moveNext())
        out << QStringList{d->text("Vencimento"), d->text("Valor"), d->text("Nº"), d->text("Cliente"),
                           d->text("Descrição do Seguro"), d->text("Forma de Pagamento"), d->text("Seguradora")}
                   .join(u'|');
    return out;
}

} // namespace

class TstParcelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void abrePeloBotaoComOsProximosTrintaDias();
    void semPeriodoListaTodasAtivas();
    void valoresECabecalhosInteiros();
    // QtTest takes the rows for a test from the slot of the same name ending in _data, so the two
    // must be renamed together.
    void valoresMaisLargosAdianteInteiros_data();
    void valoresMaisLargosAdianteInteiros();
    void filtrosComValoresLigados();
    void dataRecusadaMantemALista();
    void imprimeAUltimaConsulta();
    void nomeLongoLegivelNoRelatorio();
    void consultaCanceladaMantemALista();
    void abrirSobTravaCanceladoNaoDizNada();
};

void TstParcelas::abrePeloBotaoComOsProximosTrintaDias()
{
    help::setFolder(pastaAjuda());
    Carteira c;
    // Thirty days from 10/04 is 10/05, April having 30 days; a step of one month would give the
    // same date.
    FixedToday dia(QDate(2024, 4, 10));
    frmPrincipal w;
    QVERIFY(w.carrega(c.pf.path()));
    ModalDriver modal;
    // The steps are given before executa() because they run while the dialog it opens is still up;
    // the click on cmdSair at their end closes it.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Controle de Parcelamento"));
        QCOMPARE(texto(d, "mskInicio"), QStringLiteral("10/04/2024"));
        QCOMPARE(texto(d, "mskFinal"), QStringLiteral("10/05/2024"));
        QVERIFY(child<QWidget>(d, "mskInicio")->isVisible());
        auto *f = qobject_cast<frmParcelasVencer *>(d);
        // Both ends of the period count: 10/04 and 10/05 are listed, 09/04 and 11/05 are not.
        // Instalment 4 has a payment form with no record, and must still be listed, with that
        // field empty.
        QCOMPARE(linhas(f->dtaParcelas),
                 (QStringList{"10/04/2024|100,00|2/12|ANA D'ÁVILA|GOL|BOLETO|PORTO",
                              "10/04/2024|250,50|3/12|BIA|CASA|CARTÃO|ALLIANZ",
                              "10/05/2024|250,50|4/12|BIA|CASA||ALLIANZ"}));
        QCOMPARE(child<QComboBox>(d, "cmbFormapagto")->itemText(0), QStringLiteral("BOLETO"));
        clica(d, "cmdAjuda");
        QCOMPARE(help::shownTopic(), 131);
        help::window()->close();
        clica(d, "cmdSair");
    });
    w.executa("cmdParcelas");
    QCOMPARE(modal.shown(), QStringList{"frmParcelasVencer"});
}

void TstParcelas::semPeriodoListaTodasAtivas()
{
    Carteira c;
    FixedToday dia(QDate(2024, 4, 10));
    frmParcelasVencer w;
    w.show();
    // The box starts checked, so this click takes the period away; nothing is read again until
    // cmdOK.
    clica(&w, "chkPeriodo");
    clica(&w, "cmdOK");
    QCOMPARE(w.mostrada().texto, QStringLiteral("parcelas.cancelado='N'"));
    QCOMPARE(w.dtaParcelas->recordCount(), 5);
    QCOMPARE(w.dtaParcelas->text("Vencimento"), QStringLiteral("09/04/2024"));
}

// A large instalment and the longest caption show whole, never cut.
void TstParcelas::valoresECabecalhosInteiros()
{
    Carteira c;
    FixedToday dia(QDate(2024, 4, 10));
    // Instalment 2 falls on 10/04 and is the first row of the opening list, so its amount is read
    // below without moving. The update must come before the window is made, which queries on
    // opening.
    c.pf.exec("update parcelas set valor = 123456.78 where nparcela = 2");
    frmParcelasVencer w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *grade = child<QTableView>(&w, "dbgParcelas");
    QCOMPARE(w.dtaParcelas->text("Valor"), QStringLiteral("123.456,78"));
    const QFontMetrics fm(grade->font());
    QVERIFY2(grade->columnWidth(1) > fm.horizontalAdvance(QStringLiteral("123.456,78")),
             qPrintable(QString::number(grade->columnWidth(1))));
    // The header may use another font than the cells, so the caption is measured with the header's
    // own.
    const QFontMetrics fh(grade->horizontalHeader()->font());
    QVERIFY(grade->columnWidth(5) > fh.horizontalAdvance(QStringLiteral("Forma de Pagamento")));
}

void TstParcelas::valoresMaisLargosAdianteInteiros_data()
{
    QTest::addColumn<bool>("pelaBarra");
    QTest::newRow("teclas") << false;
    QTest::newRow("barra de rolagem") << true;
}

// Amounts and numbers wider than the first page's, far down the list, show
// whole once scrolled into view.
void TstParcelas::valoresMaisLargosAdianteInteiros()
{
    QFETCH(bool, pelaBarra);
    Carteira c;
    // Adds 290 narrow rows on 15/04 and ten wide ones on 09/05. In date order the wide ones come
    // after the two rows of 10/04 and the 290, at positions 292 to 301 counted from 0, with only
    // the row of 10/05 after them, so they are in view at the end of the list but not at its
    // start.
    c.pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
              "insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
              "select 1, case when i > 290 then 12 else 1 end, 12, "
              "case when i > 290 then '2024-05-09' else '2024-04-15' end, "
              "case when i > 290 then -1648123.45 else 10 end, 1, 'N' from n");
    FixedToday dia(QDate(2024, 4, 10));
    frmParcelasVencer w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *grade = child<QTableView>(&w, "dbgParcelas");
    // Qt's styles leave the focus frame margin plus one pixel on each side of a cell's text, and
    // the grid line takes one pixel more of the column. Text that fits without these would still
    // be cut.
    const int margem = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1)
                       + (grade->showGrid() ? 1 : 0);
    const QFontMetrics fm(grade->font());
    // The column width is read at each call, so the same text may fail to fit before the scroll
    // and fit after it.
    auto cabe = [&](int coluna, const QString &texto) {
        return fm.horizontalAdvance(texto) + margem <= grade->columnWidth(coluna);
    };
    // The wide texts must not fit yet; if they did, the checks after the scroll would prove
    // nothing.
    QVERIFY(!cabe(1, QStringLiteral("-1.648.123,45")));
    QVERIFY(!cabe(2, QStringLiteral("12/12")));
    if (pelaBarra) {
        // The bar scrolls without changing the current row, while Ctrl+End moves it, so the
        // columns must widen by either way. triggerAction also sends the signal a user's action on
        // the bar sends, which setValue would not.
        grade->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
    }
    // Lets work posted by the scroll run before the widths are measured.
    QApplication::processEvents();
    const int primeira = grade->rowAt(0);
    // rowAt gives -1 where there is no row. The loop then reads nothing and the checks on vistos
    // fail, rather than pass on an empty view.
    const int ultima = grade->rowAt(grade->viewport()->height() - 1);
    QStringList vistos;
    for (int linha = primeira; linha >= 0 && linha <= ultima; ++linha) {
        for (int coluna : {0, 1, 2}) {
            const QString texto = grade->model()->index(linha, coluna).data().toString();
            vistos << texto;
            QVERIFY2(cabe(coluna, texto), qPrintable(QStringLiteral("%1 numa coluna de %2 pixels")
                                                         .arg(texto).arg(grade->columnWidth(coluna))));
        }
    }
    QVERIFY(vistos.contains(QStringLiteral("-1.648.123,45")));
    QVERIFY(vistos.contains(QStringLiteral("12/12")));
}

// One filter is tried at a time: the boxes toggle, so each is clicked off before the next is
// clicked on, or the conditions would add up. The period stays off throughout, and the counts are
// out of the five active instalments.
void TstParcelas::filtrosComValoresLigados()
{
    Carteira c;
    FixedToday dia(QDate(2024, 4, 10));
    frmParcelasVencer w;
    w.show();
    clica(&w, "chkPeriodo");
    clica(&w, "chkCliente");
    // A quote is a value; accents and case are not compared.
    child<QLineEdit>(&w, "txtCliente")->setText("d'a");
    clica(&w, "cmdOK");
    // The text is found inside the name, not only at its start: "d'a" is in the middle of ANA
    // D'ÁVILA, whose active instalments are 1, 2 and 5.
    QCOMPARE(w.dtaParcelas->recordCount(), 3);
    clica(&w, "chkCliente");
    clica(&w, "chkSeguradora");
    auto *seg = child<QComboBox>(&w, "cmbSeguradoras");
    seg->setCurrentIndex(seg->findText("ALLIANZ"));
    clica(&w, "cmdOK");
    QCOMPARE(w.dtaParcelas->recordCount(), 2);
    clica(&w, "chkSeguradora");
    clica(&w, "chkFormapagto");
    auto *forma = child<QComboBox>(&w, "cmbFormapagto");
    forma->setCurrentIndex(forma->findText("CARTÃO"));
    clica(&w, "cmdOK");
    // Only instalment 3 has this form; number 4, of the same client, has the unregistered one.
    QCOMPARE(linhas(w.dtaParcelas), QStringList{"10/04/2024|250,50|3/12|BIA|CASA|CARTÃO|ALLIANZ"});
    clica(&w, "chkFormapagto");
    clica(&w, "chkProdutor");
    auto *pro = child<QComboBox>(&w, "cmbProdutores");
    pro->setCurrentIndex(pro->findText("PEDRO"));
    clica(&w, "cmdOK");
    QCOMPARE(w.dtaParcelas->recordCount(), 3);
    clica(&w, "chkProdutor");
    clica(&w, "chkRamo");
    auto *ramo = child<QComboBox>(&w, "cmbRamos");
    // The Carteira does not insert this name: it must be the ramo of key 2 already in the folder,
    // the one given to BIA's policy. findText gives -1 for a name not there, which would leave the
    // combo with nothing chosen.
    ramo->setCurrentIndex(ramo->findText("Residência"));
    clica(&w, "cmdOK");
    QCOMPARE(w.dtaParcelas->recordCount(), 2);
}

void TstParcelas::dataRecusadaMantemALista()
{
    Carteira c;
    FixedToday dia(QDate(2024, 4, 10));
    MessageRecorder rec;
    frmParcelasVencer w;
    w.show();
    // Kept to show that the refusal comes before any query: an empty date leaves both the
    // condition in use and its three rows.
    const QString antes = w.mostrada().texto;
    child<widgets::MaskedBox>(&w, "mskInicio")->setText("");
    clica(&w, "cmdOK");
    QCOMPARE(rec.texts(), QStringList{"Data de início da consulta inválida."});
    QCOMPARE(w.mostrada().texto, antes);
    QCOMPARE(w.dtaParcelas->recordCount(), 3);
}

void TstParcelas::imprimeAUltimaConsulta()
{
    Carteira c;
    FixedToday dia(QDate(2024, 4, 10));
    frmParcelasVencer w;
    w.show();
    // Filters changed since the last query are not printed.
    clica(&w, "chkPeriodo");
    // The period is now off on the form but cmdOK was not clicked, so the printout must still have
    // three rows; reading the form would give five.
    report::Document doc;
    QString titulo;
    relatorioAberto(&w, "cmdImprime", &doc, &titulo);
    QCOMPARE(titulo, QStringLiteral("Relatório de Parcelas"));
    QCOMPARE(doc.pages.size(), 1);
    const report::Page &p = doc.pages.first();
    QStringList clientes;
    for (const report::Placed *i : p.fromSource("parcelas_cliente"))
        clientes << i->text;
    QCOMPARE(clientes, (QStringList{"ANA D'ÁVILA", "BIA", "BIA"}));
    QCOMPARE(p.fromSource("parcelas_vencimento").value(0)->text, QStringLiteral("10/04/2024"));
    QCOMPARE(p.fromSource("parcelas_numero").value(1)->text, QStringLiteral("3/12"));
    // The third row is instalment 4, whose payment form has no record: it prints blank and the row
    // is kept.
    QCOMPARE(p.fromSource("parcelas_forma").value(2)->text, QString());
    const report::Placed *valor = p.fromSource("parcelas_valor").value(1);
    QCOMPARE(valor->text, QStringLiteral("250,50"));
    QCOMPARE(valor->align, report::Align::Right);
    // The rectangle's left edge is checked, not the text's: the amount is aligned to the right
    // inside it. A twip is 1/1440 inch, so 1310 of them are about 0.91 inch.
    QCOMPARE(valor->rect.left(), report::fromTwips(500 + 810));
    QVERIFY(p.find("Relatório de Parcelas"));
    QVERIFY(p.find("Forma de Pagamento"));
}

// The longest client name is never printed too small to read: down to 6
// points at most, and cut with "…" within its column.
void TstParcelas::nomeLongoLegivelNoRelatorio()
{
    Carteira c;
    const QString nome = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE SOUZA LIMA");
    c.pf.exec("update clientes set nome = ? where nome = 'BIA'", {nome});
    FixedToday dia(QDate(2024, 4, 10));
    frmParcelasVencer w;
    w.show();
    report::Document doc;
    relatorioAberto(&w, "cmdImprime", &doc);
    QCOMPARE(doc.pages.size(), 1);
    const report::Placed *cliente = doc.pages.first().fromSource("parcelas_cliente").value(1);
    QVERIFY(cliente);
    // The placed item keeps the whole name; the shrinking and the cut show only in what drawnText
    // gives.
    QCOMPARE(cliente->text, nome);
    const print::PlacedText t = report::drawnText(*cliente);
    QVERIFY2(t.size >= 6, qPrintable(QString::number(t.size)));
    // With the "…" taken off, what is left must be the beginning of the name, so the cut loses
    // only its end.
    QVERIFY2(t.cut && t.text.endsWith(QChar(0x2026)) && nome.startsWith(t.text.chopped(1)), qPrintable(t.text));
    QVERIFY2(t.width <= t.room, qPrintable(QStringLiteral("%1 > %2").arg(t.width).arg(t.room)));
}

// The count of every instalment runs under a progress: "Cancelar" leaves
// the list shown, and what prints it, and says nothing.
void TstParcelas::consultaCanceladaMantemALista()
{
    Carteira c;
    // The 20000 rows are dated outside the opening period, so the window still opens with 3.
    // Without the period it has 20005, these and the five active ones of the Carteira.
    c.pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
              "insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
              "select 1, i, 12, '2025-01-01', 10, 1, 'N' from n");
    FixedToday dia(QDate(2024, 4, 10));
    MessageRecorder rec;
    frmParcelasVencer w;
    w.show();
    // The second row, counted from 0, is made current so that a cancelled query that went back to
    // the first row would be noticed.
    QVERIFY(w.dtaParcelas->setAbsolutePosition(1));
    const QStringList antes = linhas(w.dtaParcelas);
    // linhas() left the control past the end, so the row is set again before the query.
    QVERIFY(w.dtaParcelas->setAbsolutePosition(1));
    const QString onde = w.mostrada().texto;
    clica(&w, "chkPeriodo");
    // Behind the progress the grid keeps showing the rows it showed.
    auto *grade = child<widgets::DataGrid>(&w, "dbgParcelas");
    const QImage vista = grade->viewport()->grab().toImage();
    QImage durante;
    {
        const ChavesAntes chaves;
        // Answering false cancels at the first step. The grid is pictured just before, while the
        // progress is up, to be compared with the picture taken before the click.
        ProgressAnswer cancela([&](const QString &) {
            durante = grade->viewport()->grab().toImage();
            return false;
        });
        clica(&w, "cmdOK");
        QVERIFY(!cancela.steps().isEmpty());
        QCOMPARE(cancela.steps().first().text, QStringLiteral("Lendo os dados..."));
    }
    QVERIFY(durante == vista);
    QCOMPARE(rec.texts(), QStringList());
    QCOMPARE(w.mostrada().texto, onde);
    QCOMPARE(w.dtaParcelas->recordCount(), 3);
    QCOMPARE(w.dtaParcelas->absolutePosition(), 1);
    QCOMPARE(linhas(w.dtaParcelas), antes);
    {
        // The cancelled query left the period box off, so the same click now runs to its end and
        // lists everything.
        ProgressAnswer segue;
        clica(&w, "cmdOK");
    }
    QCOMPARE(w.dtaParcelas->recordCount(), 20005);
    QCOMPARE(rec.texts(), QStringList());
    {
        // The printout's read is alive (a busy bar) while the engine sorts
        // its rows, then shows how far it is against the rows counted;
        // cancelled, it opens nothing.
        ModalDriver modal;
        // Lets every other step go on, and the report's read too until 2048 rows are done, so that
        // both its busy start and its counted part are seen before the cancel. The step being
        // answered is already the last in steps().
        ProgressAnswer cancela([&](const QString &texto) {
            return texto != QStringLiteral("Lendo os dados do relatório...") || cancela.steps().last().done < 2048;
        });
        clica(&w, "cmdImprime");
        const auto &passos = cancela.steps();
        const QString lendo = QStringLiteral("Lendo os dados do relatório...");
        QVERIFY(std::any_of(passos.begin(), passos.end(), [&](const auto &p) { return p.text == lendo && p.done == 0; }));
        for (const auto &p : passos) {
            if (p.text == lendo)
                QCOMPARE(p.total, qint64(p.done == 0 ? 0 : 20005));
        }
        QVERIFY(std::any_of(passos.begin(), passos.end(), [](const auto &p) { return p.total == 20005 && p.done > 0; }));
        QCOMPARE(modal.shown(), QStringList());
    }

    // A name found in few rows: their first page, searched through every
    // instalment, is read under the progress as well.
    clica(&w, "chkCliente");
    QTest::keyClicks(child<QLineEdit>(&w, "txtCliente"), "bia");
    {
        ProgressAnswer cancela([](const QString &) { return false; });
        clica(&w, "cmdOK");
        QVERIFY(!cancela.steps().isEmpty());
    }
    // The cancelled search leaves the former list, not an empty one or the rows found so far.
    QCOMPARE(w.dtaParcelas->recordCount(), 20005);
    ProgressAnswer achaNome;
    clica(&w, "cmdOK");
    QVERIFY(!achaNome.steps().isEmpty());
    QCOMPARE(linhas(w.dtaParcelas), (QStringList{"10/04/2024|250,50|3/12|BIA|CASA|CARTÃO|ALLIANZ",
                                                 "10/05/2024|250,50|4/12|BIA|CASA||ALLIANZ"}));
    QCOMPARE(rec.texts(), QStringList());
}

// Opened from the main window while another station holds the file: the
// wait shows its progress, and its "Cancelar" opens nothing and says
// nothing (the window only reads); once the file is free it opens.
void TstParcelas::abrirSobTravaCanceladoNaoDizNada()
{
    Carteira c;
    FixedToday dia(QDate(2024, 4, 10));
    abreSobTravaCancelada(c.pf.dataFile(), QStringLiteral("frmParcelasVencer"), [](QDialog *d) {
        QCOMPARE(qobject_cast<frmParcelasVencer *>(d)->dtaParcelas->recordCount(), 3);
    });
}

// The moc file is included here because the class with Q_OBJECT is declared in a .cpp, and it must
// come after that class.
DALMOR_TEST_MAIN(TstParcelas)
#include "tst_parcelas.moc"
