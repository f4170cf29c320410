/*
 * Tests the report engine from number formats up to the preview window. The layout cases run a
 * small design and a few rows through report::layout with a fixed print time and compare the
 * placed items in centimetres. The query cases let a second connection save between the slices of
 * a read, through a callback set with DataControl::setSlicing and taken away again before the
 * results are checked. The window cases queue what to do with a dialog before opening it, since
 * the call that opens it returns once it is closed. Other cases hold a layout made page by page to
 * the one made whole.
 */
#include "support.h"

#include "platform/print/printjob.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/report/report.h"
#include "platform/report/reportwindow.h"

#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <random>

using namespace testsupport;
using report::Band;
using report::Data;
using report::Document;
using report::Placed;

namespace {

// A fixed moment, so that a design printing the date gives the same text on whatever day the tests
// run: 17/05/2024.
const QDateTime kPrinted(QDate(2024, 5, 17), QTime(9, 30));

// A small page (10 x 10 cm, margins of 1 cm) keeps the page arithmetic plain.
report::Document lay(const report::Report &r, const Data &d, QSizeF paper = QSizeF(10, 10))
{
    report::LayoutOptions o;
    o.printed = kPrinted;
    // A layout given no paper comes out as A4, as landscapeA4 expects. Ten centimetres less two
    // margins leave 8 cm for header, rows and footer.
    o.paper = paper;
    return report::layout(r, d, o);
}

// Builds the design most layout cases start from. With the 10 cm paper, the rows have 8 cm less
// header and footer: heights of 1, 1 and 0 give 7 rows a page, and 1, 1 and 1 give 6.
report::Report smallReport(double headerHeight, double detailHeight, double footerHeight)
{
    report::Report r;
    r.name = QStringLiteral("rptTeste");
    r.caption = QStringLiteral("Teste");
    r.page.margins = QMarginsF(1, 1, 1, 1);
    r.pageHeader.height = headerHeight;
    // A band of height 0 gets no labels either, so it leaves no item on the page.
    if (headerHeight > 0) {
        r.pageHeader.label(QStringLiteral("Cabeçalho"), 0, 0, 4);
        // %p is the page's own number and %P the number of pages, so even the first page's text
        // depends on how the last row falls.
        r.pageHeader.label(QStringLiteral("Pág: %p de %P"), 4, 0, 4);
    }
    r.detail.height = detailHeight;
    // The offsets count from the left margin and from the top of the band: 0.5 stands 1.5 cm from
    // the paper's edge.
    r.detail.field(QStringLiteral("nome"), 0.5, 0.1, 5);
    r.pageFooter.height = footerHeight;
    if (footerHeight > 0)
        r.pageFooter.label(QStringLiteral("Rodapé %p"), 0, 0, 4);
    return r;
}

// The texts count from 1 while row indexes count from 0, so "Linha 13" is row 12.
Data names(int n)
{
    Data d({QStringLiteral("nome")});
    for (int i = 1; i <= n; ++i)
        d.append({QStringLiteral("Linha %1").arg(i)});
    return d;
}

// Counts the data rows each page lists. A page that holds nothing but a footer gives 0, and an
// empty report gives one entry, also 0.
QList<int> rowsPerPage(const Document &doc)
{
    QList<int> out;
    for (const report::Page &p : doc.pages)
        out.append(int(p.rows.size()));
    return out;
}

// An absolute tolerance in centimetres, for positions reached by adding tenths, which have no
// exact binary form.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

} // namespace

// There is no init or cleanup slot, so a test that changes shared settings, such as the slicing or
// the progress hook, has to put them back itself.
class TstReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numberFormats_data();
    void numberFormats();
    void valueFormats_data();
    void valueFormats();
    void newPageDecision_data();
    void newPageDecision();
    void groupChanges_data();
    void groupChanges();
    void pagination_data();
    void pagination();
    void pageHeaderRepeatsAndNumbersPages();
    void itemsStandWhereDesigned();
    void reportHeaderAndFooter();
    void reportFooterThatDoesNotFitGoesToNextPage();
    void groupHeaderNeverLeftAloneAtPageEnd();
    void groupSumsAndCounts();
    void pageSumsAndRunningTotals();
    void bandTallerThanPageStandsAlone();
    void pageBreakAfterEachRow();
    void landscapeA4();
    void emptyDataShowsFrame();
    void dataFromQuery();
    void badQueryReportsError();
    void dataFromQueryLetsAnotherStationSave();
    void rowsWrittenAgainUnderOtherKeysAreReadOnce_data();
    void rowsWrittenAgainUnderOtherKeysAreReadOnce();
    void postingKeysOfEveryKindAreRead();
    void textIsCutAtItsBox();
    void wrappedTextShowsWholeLinesOnly();
    void windowPagesThroughAndZooms();
    void windowSavesPdf();
    void windowCancelIsSilent_data();
    void windowCancelIsSilent();
    void windowProgressCancelLeavesNothing_data();
    void windowProgressCancelLeavesNothing();
    void windowPrintsThroughPrinterDialog();
    void windowPrintsOnThePrintersPaper();
    void windowPrinterDialogTakesEveryPage();
    void windowPrintFailureIsShown();
    void windowSavePdfFailureIsShown();
    void pagesLaidOutOneByOneMatchTheWholeLayout_data();
    void pagesLaidOutOneByOneMatchTheWholeLayout();
    void longReportWindowKeepsFewPagesAndPrintsThemAll();
    void longReportProgressFromTheStart_data();
    void longReportProgressFromTheStart();
    void randomDesignsLaidOutPageByPageMatchTheWholeLayout();
};

// The result is in Brazilian form, dot for thousands and comma for decimals, whichever of the two
// ways the pattern itself is written.
void TstReport::numberFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("design form") << 1234.5 << "#,##0.00" << "1.234,50";
    // The dot groups digits here, where a comma follows it, but is the decimal point in "#.##"
    // further down.
    QTest::newRow("Brazilian form") << 1234.5 << "#.##0,00" << "1.234,50";
    QTest::newRow("millions") << 1234567.891 << "###,###,##0.00" << "1.234.567,89";
    QTest::newRow("below one") << 0.5 << "#,##0.00" << "0,50";
    QTest::newRow("currency prefix") << 1500.0 << "\"R$ \"#.##0,00" << "R$ 1.500,00";
    // The minus goes before the literal prefix, not between it and the digits.
    QTest::newRow("negative with prefix") << -1234.5 << "\"R$ \"#.##0,00" << "-R$ 1.234,50";
    // The value rounds to zero at two decimals, and the sign has to go with it: "-0,00" would be
    // wrong.
    QTest::newRow("negative zero after rounding") << -0.001 << "#,##0.00" << "0,00";
    // 2.5 and 3.5 are exact in binary, so these two rows test the rule for ties itself and not an
    // error of representation.
    QTest::newRow("half goes to even") << 2.5 << "0" << "2";
    QTest::newRow("half goes to even above") << 3.5 << "0" << "4";
    // Above the largest 64-bit integer, about 9.22e18, so the digits cannot come from a value held
    // in one. 1e20 is exact as a double, which makes all its digits known.
    QTest::newRow("beyond money's range") << 1e20 << "0" << "100000000000000000000";
    QTest::newRow("grouping without decimals") << 1000.0 << "#,##0" << "1.000";
    QTest::newRow("plain decimals") << 3.14159 << "0.00" << "3,14";
    QTest::newRow("leading zeros") << 5.0 << "00" << "05";
    QTest::newRow("optional decimals") << 1.5 << "#.##" << "1,5";
    // The percent sign in the pattern multiplies by 100: 0.125 becomes 12.5.
    QTest::newRow("percent") << 0.125 << "0.0%" << "12,5%";
    // The section after the semicolon is for negative values and brings its own sign, the
    // parentheses, so no minus is added.
    QTest::newRow("negative section") << -8.0 << "0.00;(0.00)" << "(8,00)";
}

void TstReport::numberFormats()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(report::formatNumber(value, pattern), expected);
}

void TstReport::valueFormats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << QVariant() << "" << "";
    // A null stays empty even under a number format; "0,00" would claim a value that is not there.
    QTest::newRow("null with format") << QVariant() << "#,##0.00" << "";
    QTest::newRow("date") << QVariant(QDate(2024, 5, 3)) << "" << "03/05/2024";
    QTest::newRow("date short form") << QVariant(QDate(2024, 5, 3)) << "d/m/yy" << "3/5/24";
    QTest::newRow("month name") << QVariant(QDate(2024, 3, 3)) << "mmmm" << "março";
    // Text holding a date in year-month-day form is read as a date when the format is a date's.
    QTest::newRow("stored date text") << QVariant(QStringLiteral("2024-05-03")) << "dd/mm/yyyy" << "03/05/2024";
    QTest::newRow("text") << QVariant(QStringLiteral("Rua A")) << "" << "Rua A";
    // An input mask with nothing typed in it counts as empty, whether its blanks are underscores
    // or spaces.
    QTest::newRow("empty CEP mask") << QVariant(QStringLiteral("_____-___")) << "" << "";
    QTest::newRow("CEP") << QVariant(QStringLiteral("11010-000")) << "" << "11010-000";
    QTest::newRow("blank CPF") << QVariant(QStringLiteral("   .   .   -  ")) << "" << "";
    QTest::newRow("blank date") << QVariant(QStringLiteral("  /  /    ")) << "" << "";
    QTest::newRow("blank phone") << QVariant(QStringLiteral("(  )    -    ")) << "" << "";
    // Has no digit or letter either, yet must be kept: text made of punctuation is not enough to
    // count as a blank mask.
    QTest::newRow("a dash typed") << QVariant(QStringLiteral("-")) << "" << "-";
    QTest::newRow("integer") << QVariant(42) << "" << "42";
    QTest::newRow("real") << QVariant(2.5) << "" << "2,5";
    // Without a format a whole number shows neither decimals nor grouping.
    QTest::newRow("whole real") << QVariant(1500.0) << "" << "1500";
    QTest::newRow("real formatted") << QVariant(1234.5) << "#,##0.00" << "1.234,50";
    // The stored text uses the dot as decimal point, while the result uses the comma.
    QTest::newRow("number as text formatted") << QVariant(QStringLiteral("1234.5")) << "#,##0.00" << "1.234,50";
}

void TstReport::valueFormats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(report::formatValue(value, format), expected);
}

// y is the top of the band about to be placed and bottom the limit for its lower edge, in
// centimetres. hasBody tells whether the page already holds something of the body.
void TstReport::newPageDecision_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<bool>("hasBody");
    QTest::addColumn<bool>("expected");
    QTest::newRow("fits") << 5.0 << 1.0 << 9.0 << true << false;
    QTest::newRow("fits exactly") << 8.0 << 1.0 << 9.0 << true << false;
    // 0.1 + 0.2 is already a little over 0.3 in binary, so a comparison with no tolerance could
    // send a band that fits exactly to the next page.
    QTest::newRow("fits exactly after sums") << 0.1 + 0.2 + 8.4 << 0.3 << 9.0 << true << false;
    QTest::newRow("runs over") << 8.5 << 1.0 << 9.0 << true << true;
    // 2 + 20 is past 9, but the page is still empty: a new one would give no more room, and
    // breaking again and again would not end.
    QTest::newRow("runs over an empty page") << 2.0 << 20.0 << 9.0 << false << false;
}

void TstReport::newPageDecision()
{
    QFETCH(double, y);
    QFETCH(double, height);
    QFETCH(double, bottom);
    QFETCH(bool, hasBody);
    QFETCH(bool, expected);
    QCOMPARE(report::needsNewPage(y, height, bottom, hasBody), expected);
}

// The answer is the index of the outermost group whose value differs from the row before, 0 being
// the outer one. Groups inside it begin anew as well.
void TstReport::groupChanges_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("expected");
    // rows: (A,1) (A,1) (A,2) (B,2) (B,null) (B,null)
    QTest::newRow("first row opens every group") << 0 << 0;
    // 2 is the number of groups and stands for no change.
    QTest::newRow("same values") << 1 << 2;
    QTest::newRow("inner changes") << 2 << 1;
    // The inner value is 2 in both rows, yet the answer is the outer group, since the same inner
    // value under another outer one is another group.
    QTest::newRow("outer changes, inner equal") << 3 << 0;
    QTest::newRow("value to null") << 4 << 1;
    // Two nulls in a row count as equal, so rows without a value stay in one group.
    QTest::newRow("null to null") << 5 << 2;
}

void TstReport::groupChanges()
{
    QFETCH(int, row);
    QFETCH(int, expected);
    // The groups are named by column index, outer first.
    Data d({QStringLiteral("a"), QStringLiteral("b")},
           {{"A", 1}, {"A", 1}, {"A", 2}, {"B", 2}, {"B", QVariant()}, {"B", QVariant()}});
    QCOMPARE(report::firstChangedGroup(d, {0, 1}, row), expected);
}

void TstReport::pagination_data()
{
    // Paper 10 cm high, margins 1 cm: the body runs from 1 + header to 9 - footer.
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("header");
    QTest::addColumn<double>("detail");
    QTest::addColumn<double>("footer");
    QTest::addColumn<QList<int>>("expected");
    // An empty report still has one page, so that there is something to show and print.
    QTest::newRow("no rows: one page") << 0 << 1.0 << 1.0 << 0.0 << QList<int>{0};
    QTest::newRow("one page exactly") << 7 << 1.0 << 1.0 << 0.0 << QList<int>{7};
    QTest::newRow("one row over") << 8 << 1.0 << 1.0 << 0.0 << QList<int>{7, 1};
    // 8 cm less 1 of header and 1 of footer leave room for 6 rows.
    QTest::newRow("footer takes room") << 8 << 1.0 << 1.0 << 1.0 << QList<int>{6, 2};
    QTest::newRow("no header") << 9 << 0.0 << 1.0 << 0.0 << QList<int>{8, 1};
    // Ten rows of 0.7 fill the 7 cm exactly. The repeated sums drift in binary, and a strict
    // comparison could put the tenth row on the next page.
    QTest::newRow("tenths add up") << 24 << 1.0 << 0.7 << 0.0 << QList<int>{10, 10, 4};
    // Three rows take 6 of the 7 cm; the centimetre left over is too little for a fourth.
    QTest::newRow("three pages") << 15 << 1.0 << 2.0 << 0.0 << QList<int>{3, 3, 3, 3, 3};
}

void TstReport::pagination()
{
    QFETCH(int, rows);
    QFETCH(double, header);
    QFETCH(double, detail);
    QFETCH(double, footer);
    QFETCH(QList<int>, expected);
    const Document doc = lay(smallReport(header, detail, footer), names(rows));
    QCOMPARE(rowsPerPage(doc), expected);
    // Every row printed once, in order.
    QList<int> all;
    for (const report::Page &p : doc.pages)
        all += p.rows;
    QList<int> order;
    for (int i = 0; i < rows; ++i)
        order.append(i);
    QCOMPARE(all, order);
}

void TstReport::pageHeaderRepeatsAndNumbersPages()
{
    const Document doc = lay(smallReport(1, 1, 1), names(14)); // 6 rows a page
    QCOMPARE(doc.pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const report::Page &p = doc.pages.at(i);
        QCOMPARE(p.number, i + 1);
        const Placed *header = p.find(QStringLiteral("Cabeçalho"));
        QVERIFY(header);
        QVERIFY(near(header->rect.top(), 1.0));
        // The total is already right on the first page, although the later ones come after it.
        QVERIFY(p.find(QStringLiteral("Pág: %1 de 3").arg(i + 1)));
        // The footer stands at the bottom margin on the third page too, where two rows leave most
        // of the body empty.
        const Placed *footer = p.find(QStringLiteral("Rodapé %1").arg(i + 1));
        QVERIFY(footer);
        QVERIFY(near(footer->rect.top(), 8.0)); // 10 - margin - footer height
        QCOMPARE(footer->band, report::BandKind::PageFooter);
    }
    // 14 less two pages of 6 leaves rows 13 and 14 for the third page.
    QCOMPARE(doc.pages.at(2).fromSource(QStringLiteral("nome")).size(), 2);
    QCOMPARE(doc.pages.at(2).fromSource(QStringLiteral("nome")).first()->text, QStringLiteral("Linha 13"));
}

void TstReport::itemsStandWhereDesigned()
{
    report::Report r = smallReport(1.5, 0.8, 0);
    // Placed at 5 by 0.5 in the header, so with the margins of 1 cm it stands at 6 by 1.5 on the
    // paper.
    r.pageHeader.printDate(5, 0.5, 2).right().bold().size(12);
    r.detail.line(0, 0.7, 8, 0.7);
    r.detail.box(6, 0.1, 1, 0.5).filled(Qt::gray);
    const Document doc = lay(r, names(3));
    const report::Page &p = doc.pages.first();

    const Placed *date = p.find(QStringLiteral("17/05/2024"));
    QVERIFY(date);
    // The design gives no height here, so the item's own is put in the expected rectangle: the
    // check covers left, top and width.
    QCOMPARE(date->rect, QRectF(6, 1.5, 2, date->rect.height()));
    QCOMPARE(date->align, report::Align::Right);
    QVERIFY(date->font.bold);
    QCOMPARE(date->font.size, 12.0);
    // The design names no font, so this is the default one.
    QCOMPARE(date->font.family, QStringLiteral("Verdana"));

    const auto rows = p.fromSource(QStringLiteral("nome"));
    QCOMPARE(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rows.at(i)->text, QStringLiteral("Linha %1").arg(i + 1));
        QVERIFY(near(rows.at(i)->rect.left(), 1.5));
        // Margin, header, the rows above and the offset in the band: the third row stands at 1 +
        // 1.5 + 1.6 + 0.1 = 4.2.
        QVERIFY(near(rows.at(i)->rect.top(), 1 + 1.5 + 0.8 * i + 0.1));
        QVERIFY(near(rows.at(i)->rect.width(), 5));
        QCOMPARE(rows.at(i)->row, i);
    }
    // The number of lines found so far serves as the row's index in the expected height, which
    // relies on the items coming in row order.
    int lines = 0, boxes = 0;
    for (const Placed &it : p.items) {
        if (it.kind == Placed::Kind::Line) {
            QVERIFY(near(it.rect.left(), 1) && near(it.rect.right(), 9));
            QVERIFY(near(it.rect.top(), 1 + 1.5 + 0.8 * lines + 0.7));
            ++lines;
        }
        if (it.kind == Placed::Kind::Box) {
            QVERIFY(near(it.rect.left(), 7) && near(it.rect.width(), 1));
            QCOMPARE(it.fill, QColor(Qt::gray));
            ++boxes;
        }
    }
    QCOMPARE(lines, 3);
    QCOMPARE(boxes, 3);
}

// From the top: report header at 1, page header at 2, three rows from 3 to 6, then the report
// footer. The footer follows the last row directly and does not go down to the bottom margin.
void TstReport::reportHeaderAndFooter()
{
    report::Report r = smallReport(1, 1, 0);
    r.reportHeader.height = 1;
    r.reportHeader.label(QStringLiteral("Início"), 0, 0, 3);
    r.reportFooter.height = 1;
    r.reportFooter.label(QStringLiteral("Fim"), 0, 0, 3);
    // A count with no field counts the rows.
    r.reportFooter.count(QString(), 3, 0, 2);
    const Document doc = lay(r, names(3));
    QCOMPARE(doc.pages.size(), 1);
    const report::Page &p = doc.pages.first();
    // The report header opens the first page, above the page header.
    QVERIFY(near(p.find(QStringLiteral("Início"))->rect.top(), 1));
    QVERIFY(near(p.find(QStringLiteral("Cabeçalho"))->rect.top(), 2));
    QVERIFY(near(p.fromSource(QStringLiteral("nome")).first()->rect.top(), 3.1));
    QVERIFY(near(p.find(QStringLiteral("Fim"))->rect.top(), 6));
    QVERIFY(p.find(QStringLiteral("3")));
}

void TstReport::reportFooterThatDoesNotFitGoesToNextPage()
{
    report::Report r = smallReport(1, 1, 0);
    r.reportFooter.height = 1;
    r.reportFooter.label(QStringLiteral("Fim"), 0, 0, 3);
    const Document doc = lay(r, names(7)); // the page is full with 7 rows
    QCOMPARE(doc.pages.size(), 2);
    QVERIFY(!doc.pages.at(0).find(QStringLiteral("Fim")));
    const report::Page &last = doc.pages.at(1);
    QVERIFY(last.find(QStringLiteral("Cabeçalho")));
    // The page header is repeated on the page opened for the footer, from 1 to 2 cm, so the footer
    // begins at 2.
    QVERIFY(near(last.find(QStringLiteral("Fim"))->rect.top(), 2));
    // The page exists for the footer alone; no row is moved over to keep it company.
    QVERIFY(last.rows.isEmpty());
}

// A group header is placed only where its first row fits below it; otherwise both go to the next
// page.
void TstReport::groupHeaderNeverLeftAloneAtPageEnd()
{
    report::Report r = smallReport(1, 1, 0);
    report::Group g;
    g.field = QStringLiteral("cidade");
    g.header.height = 1;
    g.header.field(QStringLiteral("cidade"), 0, 0, 4).bold();
    r.groups.append(g);
    Data d({QStringLiteral("nome"), QStringLiteral("cidade")});
    // Body room: 7 cm. Group A: header + 5 rows = 6 cm; group B's header
    // would fit in the last cm, its first row would not.
    for (int i = 1; i <= 5; ++i)
        d.append({QStringLiteral("A%1").arg(i), "Santos"});
    for (int i = 1; i <= 2; ++i)
        d.append({QStringLiteral("B%1").arg(i), "Vitória"});
    const Document doc = lay(r, d);
    QCOMPARE(doc.pages.size(), 2);
    QVERIFY(!doc.pages.at(0).find(QStringLiteral("Vitória")));
    const Placed *header = doc.pages.at(1).find(QStringLiteral("Vitória"));
    QVERIFY(header);
    QCOMPARE(header->band, report::BandKind::GroupHeader);
    // The new page begins with its page header at 1 cm, and the group header follows at 2.
    QVERIFY(near(header->rect.top(), 2));
    // Row indexes count from 0, so 5 and 6 are B1 and B2, after the five rows of the first group.
    QCOMPARE(doc.pages.at(1).rows, (QList<int>{5, 6}));
}

// The items are looked up by the names given in the design, as their texts alone would not tell a
// group's sum from the report's.
void TstReport::groupSumsAndCounts()
{
    report::Report r = smallReport(0, 0.5, 0);
    r.page.margins = QMarginsF(1, 1, 1, 1);
    report::Group g;
    g.field = QStringLiteral("ramo");
    g.header.height = 0.5;
    g.header.field(QStringLiteral("ramo"), 0, 0, 3);
    // A sum in the group's header stands above the rows it adds up, so it has to be worked out
    // before they are placed.
    g.header.sum(QStringLiteral("valor"), 3, 0, 3).withFormat(QStringLiteral("#,##0.00")).named("somaCabecalho");
    g.footer.height = 0.5;
    g.footer.sum(QStringLiteral("valor"), 3, 0, 3).withFormat(QStringLiteral("#,##0.00")).named("soma");
    g.footer.count(QString(), 6, 0, 1).named("linhas");
    // A count with a field leaves nulls out: the second group has 3 rows but 2 values.
    g.footer.count(QStringLiteral("valor"), 7, 0, 1).named("valores");
    r.groups.append(g);
    r.reportFooter.height = 0.5;
    r.reportFooter.sum(QStringLiteral("valor"), 3, 0, 3).withFormat(QStringLiteral("#,##0.00")).named("total");
    Data d({QStringLiteral("nome"), QStringLiteral("ramo"), QStringLiteral("valor")},
           {{"a", "Auto", 1000.10}, {"b", "Auto", 234.45}, {"c", "Vida", QVariant()}, {"d", "Vida", 0.35}, {"e", "Vida", 2.0}});
    // A4 holds everything on one page, so page breaks play no part in the sums.
    const Document doc = lay(r, d, QSizeF(21, 29.7));
    QCOMPARE(doc.pages.size(), 1);
    QStringList sums, heads, rows, values;
    QString total;
    for (const Placed &p : doc.pages.first().items) {
        if (p.name == QLatin1String("soma")) sums << p.text;
        if (p.name == QLatin1String("somaCabecalho")) heads << p.text;
        if (p.name == QLatin1String("linhas")) rows << p.text;
        if (p.name == QLatin1String("valores")) values << p.text;
        if (p.name == QLatin1String("total")) total = p.text;
    }
    // 1000.10 + 234.45 is 1234.55. The null in the second group adds nothing: 0.35 + 2.0 is 2.35.
    QCOMPARE(sums, (QStringList{"1.234,55", "2,35"}));
    // The same field summed above and below the rows must give the same text.
    QCOMPARE(heads, sums);
    QCOMPARE(rows, (QStringList{"2", "3"}));
    QCOMPARE(values, (QStringList{"2", "2"}));
    QCOMPARE(total, QStringLiteral("1.236,90"));
    // Header, two rows, footer; then the next group.
    QCOMPARE(doc.pages.first().texts().mid(0, 4), (QStringList{"Auto", "1.234,55", "a", "b"}));
}

void TstReport::pageSumsAndRunningTotals()
{
    report::Report r = smallReport(1, 1, 1); // 6 rows a page
    // In the page header a running total holds what the earlier pages brought: nothing on page 1,
    // 21 on page 2.
    r.pageHeader.sum(QStringLiteral("valor"), 0, 0.5, 3).runningTotal().named("transporte");
    // Without runningTotal() a sum in the page footer starts again on each page.
    r.pageFooter.sum(QStringLiteral("valor"), 4, 0, 2).named("pagina");
    r.pageFooter.sum(QStringLiteral("valor"), 6, 0, 2).runningTotal().named("acumulado");
    r.detail.sum(QStringLiteral("valor"), 6, 0, 2).runningTotal().named("linha");
    Data d({QStringLiteral("nome"), QStringLiteral("valor")});
    for (int i = 1; i <= 8; ++i)
        d.append({QStringLiteral("n%1").arg(i), i});
    const Document doc = lay(r, d);
    QCOMPARE(doc.pages.size(), 2);
    struct Expect { QString carried, page, running; };
    // Page 1 adds 1 to 6, which is 21. Page 2 adds 7 and 8, which is 15, and the running total
    // reaches 36.
    const QList<Expect> expected{{"0", "21", "21"}, {"21", "15", "36"}};
    for (int i = 0; i < 2; ++i) {
        QString carried, page, running;
        for (const Placed &p : doc.pages.at(i).items) {
            if (p.name == QLatin1String("transporte")) carried = p.text;
            if (p.name == QLatin1String("pagina")) page = p.text;
            if (p.name == QLatin1String("acumulado")) running = p.text;
        }
        QCOMPARE(carried, expected.at(i).carried);
        QCOMPARE(page, expected.at(i).page);
        QCOMPARE(running, expected.at(i).running);
    }
    QStringList perRow;
    for (const report::Page &pg : doc.pages)
        for (const Placed &p : pg.items)
            if (p.name == QLatin1String("linha"))
                perRow << p.text;
    // In the detail band the running total takes in the row it stands on and goes on across the
    // page break after the sixth row.
    QCOMPARE(perRow, (QStringList{"1", "3", "6", "10", "15", "21", "28", "36"}));
}

// A row of 12 cm fits no page of this size, with 7 cm of room. Each gets a page of its own and
// runs over its end, and no empty page comes before the first.
void TstReport::bandTallerThanPageStandsAlone()
{
    const Document doc = lay(smallReport(1, 12, 0), names(3));
    QCOMPARE(rowsPerPage(doc), (QList<int>{1, 1, 1}));
}

void TstReport::pageBreakAfterEachRow()
{
    report::Report r = smallReport(1, 1, 0);
    r.detail.pageBreak = Band::Break::After;
    r.reportFooter.height = 1;
    r.reportFooter.label(QStringLiteral("Fim"), 0, 0, 2);
    const Document doc = lay(r, names(3));
    // The break after the third row counts as well, so the report footer falls on a fourth page
    // with no rows.
    QCOMPARE(rowsPerPage(doc), (QList<int>{1, 1, 1, 0}));
    QVERIFY(doc.pages.at(3).find(QStringLiteral("Fim")));
}

void TstReport::landscapeA4()
{
    report::Report r = smallReport(1, 1, 0);
    r.page.margins = QMarginsF(1, 1, 1, 1);
    r.page.orientation = QPageLayout::Landscape;
    r.detail.line(0, 0.9, 0, 0.9).named("regua"); // width 0 would be a dot
    // A width of 0 asks for the room up to the right margin: 29.7 less 1 is the 28.7 checked
    // below.
    r.detail.field(QStringLiteral("nome"), 20, 0, 0).named("direita"); // to the right margin
    report::LayoutOptions o;
    // No paper is given, so the layout takes A4 and turns it to the design's orientation.
    o.printed = kPrinted;
    const Document doc = report::layout(r, names(30), o);
    QVERIFY(near(doc.paper.width(), 29.7));
    QVERIFY(near(doc.paper.height(), 21.0));
    QCOMPARE(doc.orientation, QPageLayout::Landscape);
    QCOMPARE(doc.pages.first().rows.size(), 18); // (21 - 2 - 1) / 1
    for (const Placed &p : doc.pages.first().items) {
        if (p.name == QLatin1String("direita"))
            QVERIFY(near(p.rect.right(), 28.7));
    }
}

// With no rows the page header and footer still appear, in that order, numbered as page 1 of 1;
// the detail band leaves nothing.
void TstReport::emptyDataShowsFrame()
{
    const Document doc = lay(smallReport(1, 1, 1), Data({QStringLiteral("nome")}));
    QCOMPARE(doc.pages.size(), 1);
    QCOMPARE(doc.pages.first().texts(), (QStringList{"Cabeçalho", "Pág: 1 de 1", "Rodapé 1"}));
}

void TstReport::dataFromQuery()
{
    ProgramFolder pf;
    pf.exec("insert into clientes (nome, nascimento, fones) values (?, ?, ?)", {"Ana", "1950-05-03", "1111"});
    pf.exec("insert into clientes (nome, nascimento, fones) values (?, ?, ?)", {"Bia", "1990-07-17", QVariant()});
    db::Connection c(pf.dataFile());
    // Filled beforehand, so the check shows that a query that succeeds clears the text.
    QString error = "not cleared";
    const Data d = Data::fromQuery(c, "select 'Fones: ' || fones as telefones, * from clientes where nome <> ? order by nome",
                                   {"Zé"}, &error);
    QCOMPARE(error, QString());
    QCOMPARE(d.rowCount(), 2);
    // The lookup by name ignores case, and the computed column comes first because the select
    // lists it before the star.
    QCOMPARE(d.column("TELEFONES"), 0);
    // The birth date was saved as text and comes back as a QDate.
    QCOMPARE(d.value(0, "nascimento"), QVariant(QDate(1950, 5, 3)));
    QCOMPARE(d.value(0, "telefones").toString(), QStringLiteral("Fones: 1111"));
    // In SQL, joining text to a null gives null, so the label vanishes along with the missing
    // number.
    QVERIFY(d.value(1, "telefones").isNull());
    QCOMPARE(report::formatValue(d.value(1, "nascimento")), QStringLiteral("17/07/1990"));
    // A row a window adds comes after the rows read.
    Data mais = d;
    // The row has fewer values than the data has columns, and is still taken as a full row. Its
    // first value falls in column 0, telefones.
    mais.append({"Total", QVariant(), QVariant()});
    QCOMPARE(mais.rowCount(), 3);
    QCOMPARE(mais.value(2, 0).toString(), QStringLiteral("Total"));
    // The appended row leaves those already read as they were.
    QCOMPARE(mais.value(1, "nome").toString(), QStringLiteral("Bia"));
}

// A long report's read holds the file a slice at a time: another station
// saves between two slices, refused at once were the read still holding
// the file. The rows are the select's, in its order (ties, Nulls, a value
// bound), each once, with the values of when its slice was read: a row
// read before the save keeps its values and place, a row read after it
// shows the save, and one deleted before its slice is left out.
void TstReport::dataFromQueryLetsAnotherStationSave()
{
    ProgramFolder pf;
    // Every seventh client has no bairro and the others share 13 values, which makes ties and
    // nulls for the sort. Every fifth is in another city, so the select finds 4000 of the 5000.
    // None of the codes saved below is a multiple of 5, so all of them belong to the report.
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
            "insert into clientes (nome, bairro, cidade) select printf('C%05d', i), "
            "case when i % 7 = 0 then null else 'B' || (i % 13) end, case when i % 5 = 0 then 'Z' else 'A' end from n");
    // SQLite treats null as smaller than any value, so in descending order the clients without a
    // bairro come last.
    const QString sql = "select codigo, nome, bairro from clientes where cidade = ? order by bairro desc, nome collate ptbr";
    db::Connection outra(pf.dataFile());
    // The rows as the report should read them: the first keys (their
    // slice read before the saves) as they were.
    QVERIFY(outra.exec("create temp table lidas as select codigo, nome, bairro, cidade from clientes where codigo <= 64"));
    int salvas = 0;
    int recusadas = 0;
    const auto salva = [&](const QString &s, int codigo) {
        // With no waiting for locks, a save that met one held by the read would fail at once and
        // be counted, instead of getting through a little later.
        const db::LockWait semEspera(0);
        ++salvas;
        recusadas += outra.exec(s, {codigo}) ? 0 : 1;
    };
    // Slices of at most 300 keys: by the third, keys past 900 are unread.
    int fatias = 0;
    // Sets slices of 300 keys and a callback that runs between them, and keeps the former settings
    // to put back.
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 300, 300, [&] {
        // The saves come in two kinds. 11 and 12 lie in a slice already read, so the report must
        // show them as they were. 4001 to 4003 are still unread: one must be missing, one must
        // move to where B99 sorts, and one must move ahead within its bairro.
        if (++fatias == 3) {
            salva("delete from clientes where codigo = ?", 11);
            salva("update clientes set nome = 'Lido antes' where codigo = ?", 12);
            salva("delete from clientes where codigo = ?", 4001);
            salva("update clientes set bairro = 'B99' where codigo = ?", 4002);
            salva("update clientes set nome = 'A0000 lido depois' where codigo = ?", 4003);
        }
    }});
    db::Connection c(pf.dataFile());
    QString erro;
    qint64 contadas = 0;
    // The callback gets the rows read and the total. The last total told once rows had come in is
    // kept for the check below; returning true lets the read go on.
    const Data d = Data::fromQuery(c, sql, {"A"}, &erro, [&](qint64 lidas, qint64 total) {
        contadas = lidas > 0 ? total : contadas;
        return true;
    });
    // Put back before the first check, since a failed check returns from the test, and the
    // callback refers to local variables that would then be gone.
    db::DataControl::setSlicing(antes);
    QCOMPARE(erro, QString());
    // Shows that the read went past the slice at which the saves were made.
    QVERIFY(fatias > 3);
    QCOMPARE(salvas, 5);
    QCOMPARE(recusadas, 0);
    // Copied after the saves, so these rows hold the new values, while those up to 64 were copied
    // before and hold the old ones. Together they are what the report should have read.
    QVERIFY(outra.exec("insert into lidas select codigo, nome, bairro, cidade from clientes where codigo > 64"));
    QList<QVariantList> esperadas;
    // The code as a last term settles rows equal in the other two, so the expected order is a
    // definite one.
    QSqlQuery q = outra.query("select codigo, nome, bairro from temp.lidas where cidade = 'A' "
                              "order by bairro desc, nome collate ptbr, codigo");
    while (q.next())
        esperadas.append({q.value(0), q.value(1), q.value(2)});
    // One less than the 4000: client 4001 was deleted before its slice, while 11 was deleted after
    // being read and stays.
    QCOMPARE(esperadas.size(), 4000 - 1);
    // The total told at the end must match the rows really delivered, without the client deleted
    // meanwhile.
    QCOMPARE(contadas, esperadas.size());
    QCOMPARE(d.rowCount(), esperadas.size());
    for (int i = 0; i < d.rowCount(); ++i) {
        const QVariantList lida{d.value(i, "codigo"), d.value(i, "nome"), d.value(i, "bairro")};
        // Stops at the first row that differs; one row out of place would otherwise bring a
        // failure for each row after it.
        if (lida != esperadas.at(i))
            QFAIL(qPrintable(QStringLiteral("linha %1: %2 em vez de %3")
                                 .arg(i)
                                 .arg(lida.at(0).toString() + u' ' + lida.at(1).toString(),
                                      esperadas.at(i).at(0).toString() + u' ' + esperadas.at(i).at(1).toString())));
    }
}

namespace {
// The production's report read in ranges of at most `widest` keys (0: as
// wide as the time allows); another station saves `salva` in one
// transaction between the first two.
Data producaoLida(ProgramFolder &pf, qint64 widest, const QStringList &salva, int *fatias, QString *erro)
{
    db::Connection outra(pf.dataFile());
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 300, widest, [&] {
        // Counts each call but saves at the first alone. The caller reads the count to know that
        // the read really was split.
        if ((*fatias)++ == 0 && !salva.isEmpty()) {
            // One transaction for all the statements, so no slice can see a posting deleted and
            // not yet inserted again.
            db::Transaction t(outra);
            for (const QString &s : salva)
                outra.exec(s);
            t.commit();
        }
    }});
    db::Connection c(pf.dataFile());
    const Data d = Data::fromQuery(c, "select chave, valorprod from producao where cancelado = ? order by chave", {"N"}, erro,
                                   [](qint64, qint64) { return true; });
    // The callback refers to the local connection and to the caller's counter, so it has to be
    // gone before this function returns.
    db::DataControl::setSlicing(antes);
    return d;
}
} // namespace

// A posting saved again while its report is read deletes its production
// rows and inserts them anew, under other rowids (the last posting's, once
// it is deleted): the report reads a range of postings at a time, so each
// posting is printed once and whole, as read before the save or as saved.
void TstReport::rowsWrittenAgainUnderOtherKeysAreReadOnce_data()
{
    // The statements are joined by "; " and split there by the test, which runs them one by one.
    QTest::addColumn<QString>("salva");
    // The postings that must be missing from the report: those deleted and not inserted again.
    QTest::addColumn<QList<int>>("faltando");
    QTest::addColumn<int>("linhas");
    // Each posting starts with a single row of value 1 and a saved row has 7, so the sum tells
    // which version was read. In the first case 4999 ones and the 7 of posting 4990 make 5006;
    // posting 10, read before the save, still counts as 1.
    QTest::addColumn<double>("soma");
    // Posting 10 was read before the save, 4990 is read after it.
    QTest::newRow("rowids novos") << "delete from producao where chave in (10, 4990); "
                                     "insert into producao (chave, valorprod, cancelado) values (10, 7, 'N'), (4990, 7, 'N')"
                                  << QList<int>{} << 5000 << 5000 - 1 + 7.0;
    // The last posting deleted, its rowid taken by posting 10 saved again.
    QTest::newRow("rowids reaproveitados") << "delete from producao where chave in (5000, 10); "
                                              "insert into producao (chave, valorprod, cancelado) values (10, 7, 'N')"
                                           << QList<int>{5000} << 4999 << 4999.0;
    // A posting saved again with two rows, read together after the save.
    QTest::newRow("lançamento de duas linhas") << "delete from producao where chave = 4990; "
                                                  "insert into producao (chave, valorprod, cancelado) values (4990, 7, 'N'), (4990, 7, 'N')"
                                               << QList<int>{} << 5001 << 5000 - 1 + 14.0;
}

void TstReport::rowsWrittenAgainUnderOtherKeysAreReadOnce()
{
    QFETCH(QString, salva);
    QFETCH(QList<int>, faltando);
    QFETCH(int, linhas);
    QFETCH(double, soma);
    ProgramFolder pf;
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
            "insert into producao (chave, valorprod, cancelado) select i, 1, 'N' from n");
    int fatias = 0;
    QString erro;
    // With ranges of 300 postings, 10 lies in the first range and 4990 in one of the last, on
    // either side of the save.
    const Data d = producaoLida(pf, 300, salva.split(QStringLiteral("; ")), &fatias, &erro);
    QCOMPARE(erro, QString());
    // With a single slice the read would be over at the first callback, and the save would not
    // fall in the middle of it.
    QVERIFY(fatias > 1);
    QList<int> faltam;
    double lida = 0;
    // Walks the postings and the rows side by side, both in order of chave. A posting takes all of
    // its rows together; one with no row at this point goes to the missing list. A row out of
    // order would hold the walk back, and the postings after it would show up as missing.
    for (int i = 0, chave = 1; chave <= 5000; ++chave) {
        if (i < d.rowCount() && d.value(i, "chave").toInt() == chave) {
            for (; i < d.rowCount() && d.value(i, "chave").toInt() == chave; ++i)
                lida += d.value(i, "valorprod").toDouble();
        } else {
            faltam.append(chave);
        }
    }
    QCOMPARE(faltam, faltando);
    // A posting read twice in a row passes the walk above, so the number of rows is checked as
    // well.
    QCOMPARE(d.rowCount(), linhas);
    QCOMPARE(lida, soma);
}

// Production read by ranges of its postings' key: a key that is Null, a
// text, a real or at either end of the 64-bit numbers is printed once; and
// a file without that key's index prints posting 10, saved again into the
// rowid the last posting left, once.
void TstReport::postingKeysOfEveryKindAreRead()
{
    // Two different cases share the checks: first odd keys with the index in place and no save,
    // then plain keys without the index and with a save after the first slice.
    for (const bool semIndice : {false, true}) {
        ProgramFolder pf;
        pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
                "insert into producao (chave, valorprod, cancelado) select i, 1, 'N' from n");
        if (semIndice) {
            pf.exec("drop index ix_producao_chave_nparcela");
        } else {
            // Five more rows, each with value 1: no key, a text, a fraction, and the largest and
            // smallest 64-bit integers, where stepping one past the end would overflow.
            pf.exec("insert into producao (chave, valorprod, cancelado) values (null, 1, 'N'), ('x1', 1, 'N'), "
                    "(5.5, 1, 'N'), (9223372036854775807, 1, 'N'), (-9223372036854775808, 1, 'N')");
        }
        int fatias = 0;
        QString erro;
        // Ranges as wide as the time allows cross the 64-bit keys in a few.
        const Data d = producaoLida(pf, semIndice ? 300 : 0,
                                    semIndice ? QStringList{"delete from producao where chave in (1000, 10)",
                                                            "insert into producao (chave, valorprod, cancelado) values (10, 7, 'N')"}
                                              : QStringList{},
                                    &fatias, &erro);
        QCOMPARE(erro, QString());
        QVERIFY(fatias > 0);
        QStringList lidas;
        double soma = 0;
        for (int i = 0; i < d.rowCount(); ++i) {
            lidas.append(d.value(i, "chave").toString());
            soma += d.value(i, "valorprod").toDouble();
        }
        // Without the index, posting 1000 is deleted and 10 comes back, which leaves 999. With it,
        // the 1000 plain keys and the 5 odd ones make 1005.
        QCOMPARE(lidas.size(), semIndice ? 999 : 1005);
        QCOMPARE(lidas.count("10"), 1);
        // Both sums are 1005 but come about differently: 998 ones and the 7 of posting 10 saved
        // again, or 1005 ones.
        QCOMPARE(soma, semIndice ? 999 + 6.0 : 1005.0);
        // SQLite sorts null first, then numbers by value, then text. So the first two rows and the
        // last two hold the odd keys, except 5.5, which falls among the plain ones.
        if (!semIndice)
            QCOMPARE(lidas.mid(0, 2) + lidas.mid(1003), (QStringList{"", "-9223372036854775808", "9223372036854775807", "x1"}));
    }
}

// A query that cannot run gives data with no rows together with the message, so a caller can tell
// it from a query that found nothing.
void TstReport::badQueryReportsError()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    QString error;
    const Data d = Data::fromQuery(c, "select * from semtabela", {}, &error);
    QVERIFY(!error.isEmpty());
    QCOMPARE(d.rowCount(), 0);
}

void TstReport::textIsCutAtItsBox()
{
    report::Report r = smallReport(0, 1, 0);
    // Drops the wide field smallReport put there, so that the 2 cm box is the only item on the
    // page.
    r.detail.items.clear();
    r.detail.field(QStringLiteral("nome"), 0, 0, 2).size(20);
    Data d({QStringLiteral("nome")}, {{QStringLiteral("MMMMMMMMMMMMMMMMMMMMMM")}});
    const Document doc = lay(r, d);
    const QImage img = report::renderPage(doc, 0, 96).convertToFormat(QImage::Format_RGB32);
    // Pixels per centimetre at 96 dots per inch, about 37.8.
    const double px = 96 / 2.54;
    // Counts the dark pixels between two positions given in centimetres from the paper's left
    // edge, over the height of the one row, 1 to 2 cm. Pixels lighter than half grey, such as the
    // faint edge of a smoothed letter, do not count.
    auto inkIn = [&](double x1, double x2) {
        int ink = 0;
        for (int x = int(x1 * px); x < int(x2 * px); ++x)
            for (int y = int(1 * px); y < int(2 * px); ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    ++ink;
        return ink;
    };
    QVERIFY(inkIn(1.1, 2.9) > 50); // inside the box (1 to 3 cm)
    QCOMPARE(inkIn(3.1, 9), 0);    // nothing past it
}

void TstReport::wrappedTextShowsWholeLinesOnly()
{
    // A notes box two and a half lines high, at 1 cm from the paper's top
    // and left, holding more lines than fit it even drawn smaller.
    report::Report r = smallReport(0, 8, 0);
    r.detail.items.clear();
    // An estimate of the line height: 12 points with a quarter more as spacing is 15 points, or
    // 0.53 cm. The box is then about 1.32 cm high.
    const double line = 12 * 1.25 / 72 * 2.54;
    r.detail.field(QStringLiteral("nome"), 0, 0, 6, 2.5 * line).size(12).wrapping();
    // Line ends of both kinds, and a second line wider than the 6 cm box, so that breaks in the
    // text and wrapping are met together.
    const QString notes = QStringLiteral("primeira\r\nsegunda linha de texto que passa da largura da caixa\r\nterceira\nquarta"
                                         "\nquinta\nsexta\nsétima\noitava");
    Data d({QStringLiteral("nome")}, {{notes}});
    // The paper is 12 cm high here, so the detail of 8 cm fits between the margins.
    const Document doc = lay(r, d, QSizeF(10, 12));
    const QImage img = report::renderPage(doc, 0, 96).convertToFormat(QImage::Format_RGB32);
    const double px = 96 / 2.54;
    // As in the case before, but the height is given as well, so each line of text can be looked
    // at by itself.
    auto inkIn = [&](double x1, double x2, double y1, double y2) {
        int ink = 0;
        for (int x = int(x1 * px); x < int(x2 * px); ++x)
            for (int y = int(y1 * px); y < int(y2 * px); ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    ++ink;
        return ink;
    };
    QVERIFY(inkIn(1, 7, 1, 1 + line) > 50);            // the first line
    QVERIFY(inkIn(1, 7, 1 + line, 1 + 2 * line) > 50); // the second, wrapped
    QCOMPARE(inkIn(1, 9, 1 + 2.5 * line + 0.05, 5), 0); // no line, whole or half, below the box
    QCOMPARE(inkIn(7.05, 9, 1, 5), 0);                  // nothing past the width

    QTemporaryDir dir;
    const QString file = dir.filePath("notas.pdf");
    QVERIFY(report::writePdf(doc, file));
    const QString text = pdfText(file);
    QVERIFY2(text.contains("primeira") && text.contains("segunda"), qPrintable(text));
    // A line painted and then clipped would still be found in the PDF's text, so the lines that do
    // not fit must not be written at all.
    QVERIFY2(!text.contains("sétima") && !text.contains("oitava"), qPrintable(text));
    // The layout itself can tell that the box does not show its whole text.
    QVERIFY(!report::textFits(doc.pages.at(0).items.at(0)));
}

namespace {
// Leaves paper and margins at their defaults, on which 44 rows fit a page: the 100 rows used below
// make pages of 44, 44 and 12.
report::Report windowReport()
{
    report::Report r;
    r.name = QStringLiteral("rptJanela");
    r.caption = QStringLiteral("Relatório de Teste");
    r.pageHeader.height = 1;
    r.pageHeader.label(QStringLiteral("Relatório de Teste"), 0, 0, 19).center().bold().size(12);
    r.pageHeader.label(QStringLiteral("Pág:"), 16, 0.5, 1);
    r.pageHeader.pageNumber(17.2, 0.5, 1.8).right();
    r.detail.height = 0.6;
    r.detail.field(QStringLiteral("nome"), 0.1, 0, 10);
    return r;
}
} // namespace

void TstReport::windowPagesThroughAndZooms()
{
    FixedToday today(QDate(2024, 5, 17));
    ModalDriver modal;
    bool driven = false;
    // Queued before run(), which returns only when the window has been closed; whatever the test
    // does with the window has to happen in here.
    modal.onNext([&](QDialog *d) {
        auto *w = qobject_cast<report::ReportWindow *>(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Relatório de Teste"));
        const int pages = int(w->document().pages.size());
        QCOMPARE(pages, 3); // 44 lines a page
        auto *label = child<QLabel>(d, "pageLabel");
        QCOMPARE(label->text(), QStringLiteral("Página 1 de 3"));
        QVERIFY(!child<QPushButton>(d, "previousPage")->isEnabled());
        QTest::mouseClick(child<QPushButton>(d, "nextPage"), Qt::LeftButton);
        QCOMPARE(w->currentPage(), 1);
        QTest::mouseClick(child<QPushButton>(d, "lastPage"), Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Página 3 de 3"));
        QVERIFY(!child<QPushButton>(d, "nextPage")->isEnabled());
        QTest::mouseClick(child<QPushButton>(d, "firstPage"), Qt::LeftButton);
        QCOMPARE(w->currentPage(), 0);
        // The keyboard pages through as well, wherever the focus is.
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_PageDown);
        QCOMPARE(w->currentPage(), 1);
        // A combo box uses Page Down to change its own choice, so the window has to take the key
        // first.
        QTest::keyClick(child<QComboBox>(d, "zoom"), Qt::Key_PageDown);
        QCOMPARE(w->currentPage(), 2);
        // On the last page the key does nothing: it neither wraps around nor goes past the end.
        QTest::keyClick(d, Qt::Key_PageDown);
        QCOMPARE(w->currentPage(), 2);
        QTest::keyClick(d, Qt::Key_PageUp);
        QCOMPARE(label->text(), QStringLiteral("Página 2 de 3"));
        QTest::keyClick(d, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(w->currentPage(), 0);
        QTest::keyClick(d, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w->currentPage(), 2);
        QTest::mouseClick(child<QPushButton>(d, "firstPage"), Qt::LeftButton);
        const QWidget *view = child<QWidget>(d, "pageView");
        const int width100 = view->width();
        child<QComboBox>(d, "zoom")->setCurrentText(QStringLiteral("200%"));
        QCOMPARE(w->zoom(), 2.0);
        // Asks for 1.8 times the width, not twice, to leave room for edges that do not grow with
        // the zoom.
        QVERIFY(view->width() > int(width100 * 1.8));
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        driven = true;
    });
    report::ReportWindow::run(windowReport(), names(100), nullptr);
    // A failed QVERIFY in the callback returns from the callback alone. The flag, set on its last
    // line, shows that it ran to the end.
    QVERIFY(driven);
    QCOMPARE(modal.shown(), QStringList{"rptJanela"});
}

void TstReport::windowSavesPdf()
{
    FixedToday today(QDate(2024, 5, 17));
    QTemporaryDir dir;
    const QString target = dir.filePath("saida"); // the suffix is added
    // Answers the file dialog with this path, so none opens, and keeps the captions it was asked
    // with.
    SaveFileAnswer saveAs(target);
    MessageRecorder messages;
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        QTest::mouseClick(child<QPushButton>(d, "savePdf"), Qt::LeftButton);
        // Without this click the window would stay open and run() would not return.
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
    });
    report::ReportWindow::run(windowReport(), names(100), nullptr);
    QCOMPARE(saveAs.captions(), QStringList{"Salvar como PDF"});
    QVERIFY(messages.messages().isEmpty());
    const QString text = pdfText(target + ".pdf");
    QVERIFY2(text.contains("Relatório de Teste"), qPrintable(text));
    // The word boundaries matter: "Linha 1" is also the beginning of "Linha 10" and "Linha 100".
    QVERIFY(text.contains(QRegularExpression("\\bLinha 1\\b")));
    QVERIFY(text.contains("Linha 100"));
    QCOMPARE(text.count("Relatório de Teste"), 3); // the header on each page
    // The text taken from the PDF has a form feed at the end of each page, so counting them counts
    // the pages.
    QCOMPARE(text.count(QChar('\f')), 3);
}

// A long print or PDF reports each page to the progress dialog; its cancel
// stops the job with no message, no file written and nothing sent, and the
// job and the file proposed carry the report's and its subject's name.
void TstReport::windowProgressCancelLeavesNothing_data()
{
    QTest::addColumn<bool>("print");
    QTest::newRow("print") << true;
    QTest::newRow("save as PDF") << false;
}

void TstReport::windowProgressCancelLeavesNothing()
{
    QFETCH(bool, print);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("saida.pdf");
    QString docName;
    // Stands in for the printer dialog. The name is read here, so it must be set on the printer
    // before the dialog is asked; the job is then turned into a PDF file that can be checked.
    PrinterAnswer printer([&](QPrinter *p) {
        docName = p->docName();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return true;
    });
    SaveFileAnswer saveAs(pdf);
    QList<int> steps;
    ui::hooks().progress = [&](const QString &, const QString &text, qint64 done, qint64 total) {
        if (text == QStringLiteral("Preparando o relatório..."))
            return true; // the window's own layout, before it opens
        steps << int(done);
        // Returning false is the cancel. It comes at the second of three pages, when part of the
        // job is already done.
        return !(done == 2 && total == 3); // "Cancelar" during the second page
    };
    MessageRecorder messages;
    ModalDriver modal;
    // Starts as true, so that the false checked below has to come from the command itself.
    bool done = true;
    modal.onNext([&](QDialog *d) {
        auto *w = qobject_cast<report::ReportWindow *>(d);
        done = print ? w->printReport() : w->savePdf();
        d->reject();
    });
    report::Report r = windowReport();
    // The dots and the slash do not suit a file name. In the names checked below the dots are
    // dropped and the slash becomes a hyphen.
    r.subject = QStringLiteral("MARIA S.A./SP");
    report::ReportWindow::run(r, names(100), nullptr);
    // Taken away before the first check: the callback refers to local variables, and a failed
    // check would leave the test with it still in place.
    ui::hooks().progress = nullptr;
    // Nothing is told after the refused step, so the job stopped there and did not go on to the
    // third page.
    QCOMPARE(steps, (QList<int>{1, 2}));
    QVERIFY(!done);
    QVERIFY(messages.messages().isEmpty());
    // An empty file is accepted as well as none, since the output may have been opened before the
    // cancel.
    QVERIFY2(!QFileInfo::exists(pdf) || QFileInfo(pdf).size() == 0, "a cancelled job leaves no file");
    // Printed or saved, the job is named after the report and its subject.
    if (print)
        QCOMPARE(docName, r.caption + QStringLiteral(" - MARIA SA-SP"));
    else
        QCOMPARE(QFileInfo(saveAs.proposed().value(0)).fileName(), r.caption + QStringLiteral(" - MARIA SA-SP.pdf"));
    QCOMPARE(print::documentName(r.caption, r.subject), r.caption + QStringLiteral(" - MARIA SA-SP"));
}

// Cancelling the printer or the file dialog leaves no message, and only the
// dialog of the command used is asked.
void TstReport::windowCancelIsSilent_data()
{
    QTest::addColumn<bool>("print");
    QTest::newRow("print") << true;
    QTest::newRow("save as PDF") << false;
}

void TstReport::windowCancelIsSilent()
{
    QFETCH(bool, print);
    int printerAsked = 0;
    // Returning false is the user's Cancel in the printer dialog.
    PrinterAnswer printer([&](QPrinter *) { ++printerAsked; return false; });
    // An empty path is what a cancelled file dialog gives.
    SaveFileAnswer cancelled{QString()};
    MessageRecorder messages;
    ModalDriver modal;
    bool done = true;
    modal.onNext([&](QDialog *d) {
        auto *w = qobject_cast<report::ReportWindow *>(d);
        done = print ? w->printReport() : w->savePdf();
        // Cancelling the command must not close the report's window with it.
        QVERIFY(d->isVisible());
        d->reject();
    });
    report::ReportWindow::run(windowReport(), names(3), nullptr);
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(printerAsked, print ? 1 : 0);
    QCOMPARE(cancelled.captions().size(), print ? 0 : 1);
    QVERIFY(!done);
    QVERIFY(messages.messages().isEmpty());
}


void TstReport::windowPrintsThroughPrinterDialog()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("impresso.pdf");
    // Starts as the wrong value, so that Portrait below proves the printer was set up from the
    // report before the dialog was asked.
    QPageLayout::Orientation seen = QPageLayout::Landscape;
    PrinterAnswer answer([&](QPrinter *p) {
        seen = p->pageLayout().orientation();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(target);
        // The range chosen in the dialog has to be kept by the print that follows.
        p->setPrintRange(QPrinter::PageRange);
        p->setFromTo(2, 2);
        return true;
    });
    MessageRecorder messages;
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        QTest::mouseClick(child<QPushButton>(d, "print"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
    });
    report::ReportWindow::run(windowReport(), names(100), nullptr);
    QVERIFY(messages.messages().isEmpty());
    QCOMPARE(seen, QPageLayout::Portrait);
    const QString text = pdfText(target);
    QCOMPARE(text.count(QChar('\f')), 1); // only the page asked for
    // At 44 rows a page, page 2 holds rows 45 to 88. The rows just outside, 44 and 89, must be
    // missing.
    QVERIFY(text.contains(QRegularExpression("\\bLinha 45\\b")));
    QVERIFY(text.contains(QRegularExpression("\\bLinha 88\\b")));
    QVERIFY(!text.contains(QRegularExpression("\\bLinha 44\\b")));
    QVERIFY(!text.contains(QRegularExpression("\\bLinha 89\\b")));
}


void TstReport::windowPrintsOnThePrintersPaper()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("carta.pdf");
    PrinterAnswer answer([&](QPrinter *p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(target);
        // The paper changes after the window has laid out its pages, so the rows have to be laid
        // out again for the print.
        p->setPageSize(QPageSize(QPageSize::Letter));
        return true;
    });
    MessageRecorder messages;
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        QTest::mouseClick(child<QPushButton>(d, "print"), Qt::LeftButton);
        // The window keeps showing its A4 pages: 44 rows on the first.
        QCOMPARE(qobject_cast<report::ReportWindow *>(d)->document().pages.first().rows.size(), 44);
        d->accept();
    });
    report::ReportWindow::run(windowReport(), names(100), nullptr);
    QVERIFY(messages.messages().isEmpty());

    QProcess info;
    // Runs the pdfinfo tool, which has to be installed; the wait below fails if it cannot start.
    info.start(QStringLiteral("pdfinfo"), {target});
    QVERIFY(info.waitForFinished(20000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    // Letter is 8.5 by 11 inches, which is 612 by 792 points.
    QVERIFY2(infoText.contains(QRegularExpression("Page size:\\s+612 x 792 pts")), qPrintable(infoText));
    // Letter is 2.2 cm shorter than A4: 41 rows of 0.6 cm a page.
    const QStringList pages = pdfText(target).split(QChar('\f'), Qt::SkipEmptyParts);
    // Rows of 41, 41 and 18 make three pages, as many as on A4. The number alone would not show
    // the new paper; the place of row 42 does.
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages.at(0).contains(QRegularExpression("\\bLinha 41\\b")));
    QVERIFY(!pages.at(0).contains(QRegularExpression("\\bLinha 42\\b")));
    QVERIFY(pages.at(1).contains(QRegularExpression("\\bLinha 42\\b")));
    QVERIFY(pages.at(1).contains("Relatório de Teste"));
}

// The real printer dialog takes a page range up to the report's last page,
// past the 9 999 Qt's dialog stops at by default.
void TstReport::windowPrinterDialogTakesEveryPage()
{
    // One row a page makes this both the number of rows and the number of pages, well past 9 999.
    constexpr int Paginas = 20237;
    report::Report r;
    r.name = QStringLiteral("rptLongo");
    r.caption = QStringLiteral("Relatório Longo");
    r.detail.height = 25; // one row a page
    r.detail.field(QStringLiteral("nome"), 0.1, 0, 10);
    MessageRecorder messages;
    ModalDriver modal;
    int ultima = 0;
    QString digitado;
    // The first of two queued steps, for the report's window. The click on print opens the printer
    // dialog and comes back when it has closed, so the second step runs in the middle of this one.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(qobject_cast<report::ReportWindow *>(d)->document().pages.size(), Paginas);
        QTest::mouseClick(child<QPushButton>(d, "print"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
    });
    modal.onNext([&](QDialog *d) {
        QVERIFY(qobject_cast<QPrintDialog *>(d));
        // The two page fields take input once the page range is chosen.
        child<QRadioButton>(d, "printRange")->click();
        auto *ate = child<QSpinBox>(d, "to");
        ultima = ate->maximum();
        ate->setFocus();
        ate->selectAll();
        // A spin box refuses a digit that would take it past its maximum, so with a limit of 9 999
        // the five digits could not all be typed.
        QTest::keyClicks(ate, QString::number(Paginas - 1));
        digitado = ate->text();
        auto *botoes = d->findChild<QDialogButtonBox *>();
        QVERIFY(botoes);
        // Cancelled, so the twenty thousand pages are not printed.
        QTest::mouseClick(botoes->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    report::ReportWindow::run(r, names(Paginas), nullptr);
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(ultima, Paginas);
    QCOMPARE(digitado, QStringLiteral("20236"));
    QVERIFY(messages.messages().isEmpty());
}

void TstReport::windowPrintFailureIsShown()
{
    // A printer that cannot take the job: its output goes to a missing folder.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("sem-pasta/impresso.pdf"));
    PrinterAnswer answer([&](QPrinter *p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(target);
        return true;
    });
    MessageRecorder messages;
    ModalDriver modal;
    // Starts as true, so that the false below can only come from the failed command.
    bool printed = true;
    modal.onNext([&](QDialog *d) {
        printed = qobject_cast<report::ReportWindow *>(d)->printReport();
        // The window stays open after the failure, so the user can try another printer.
        QVERIFY(d->isVisible());
        d->reject();
    });
    report::ReportWindow::run(windowReport(), names(3), nullptr);
    QVERIFY(!printed);
    // One message for the whole job, not one for each page or layer that noticed the failure.
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    QCOMPARE(messages.last().text, QStringLiteral("Não foi possível imprimir o relatório.\n\n"
                                                  "A impressora não aceitou o trabalho de impressão."));
}

void TstReport::windowSavePdfFailureIsShown()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("sem-pasta/saida.pdf"));
    SaveFileAnswer saveAs(target);
    MessageRecorder messages;
    ModalDriver modal;
    bool saved = true;
    modal.onNext([&](QDialog *d) {
        saved = qobject_cast<report::ReportWindow *>(d)->savePdf();
        QVERIFY(d->isVisible());
        d->reject();
    });
    report::ReportWindow::run(windowReport(), names(3), nullptr);
    QVERIFY(!saved);
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    // The message names the path, so the user can see which place was refused.
    QVERIFY(messages.last().text.contains(target));
    QVERIFY(!QFile::exists(target));
}

// A grouped report with every kind of computed text: group sums, page
// sums carried forward, the page count, and a report footer.
static report::Report groupedReport()
{
    // On the 10 cm paper 6.4 cm are left for the body, at most 12 rows of 0.5, and fewer where a
    // group begins or ends.
    report::Report r = smallReport(1, 0.5, 0.6);
    r.pageFooter.sum(QStringLiteral("valor"), 4, 0, 3).runningTotal().withFormat("#,##0.00");
    report::Group g;
    g.field = QStringLiteral("cidade");
    g.header.height = 0.6;
    g.header.field(QStringLiteral("cidade"), 0, 0, 5);
    g.footer.height = 0.5;
    g.footer.sum(QStringLiteral("valor"), 4, 0, 3).withFormat("#,##0.00");
    r.groups.append(g);
    r.reportFooter.height = 0.5;
    // A count with no field, so it gives the number of rows of the whole report.
    r.reportFooter.count({}, 0, 0, 3);
    return r;
}

// The city changes every 37 rows: index 36 is still "Cidade 0" and 37 opens "Cidade 1". The values
// go from 0 to 15 in steps of 1.25, quarters that are exact in binary, so the order of adding
// cannot change a sum.
static Data groupedRows(int n)
{
    Data d({QStringLiteral("nome"), QStringLiteral("cidade"), QStringLiteral("valor")});
    for (int i = 0; i < n; ++i)
        d.append({QStringLiteral("Linha %1").arg(i + 1), QStringLiteral("Cidade %1").arg(i / 37), 1.25 * (i % 13)});
    return d;
}

void TstReport::pagesLaidOutOneByOneMatchTheWholeLayout_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one page") << 3;
    QTest::newRow("many pages and groups") << 700;
}

void TstReport::pagesLaidOutOneByOneMatchTheWholeLayout()
{
    QFETCH(int, rows);
    const report::Report r = groupedReport();
    const Data d = groupedRows(rows);
    const report::Document whole = lay(r, d);
    report::LayoutOptions o;
    o.printed = kPrinted;
    o.paper = QSizeF(10, 10);
    // Counting the pages without keeping a document must agree with the real layout.
    QCOMPARE(report::pageCount(r, d, o), int(whole.pages.size()));
    // Page by page, each handed over whole and then dropped.
    QList<QStringList> streamed;
    // The callback gets the document and the index of the page just completed. The texts are
    // copied there and then, as the page loses its items afterwards.
    report::layoutEach(r, d, o, [&](const report::Document &doc, int page, int) {
        streamed.append(doc.pages.at(page).texts());
        // Checks that memory stays bounded: the pages before this one have already given up their
        // items.
        for (int i = 0; i < page; ++i)
            if (!doc.pages.at(i).items.isEmpty())
                return false; // an earlier page still holds its items
        return true;
    });
    // A callback that returned false stops the layout, which shows here as too few pages.
    QCOMPARE(streamed.size(), int(whole.pages.size()));
    for (int i = 0; i < whole.pages.size(); ++i)
        QCOMPARE(streamed.at(i), whole.pages.at(i).texts());
    // The total is known even when the pages are handed over one at a time.
    QVERIFY(streamed.last().contains(QStringLiteral("Pág: %1 de %1").arg(whole.pages.size())));
    // A range of pages: the same items there, none elsewhere.
    o.firstKept = int(whole.pages.size()) / 2;
    // May lie past the end: with a single page the range is 0 to 1.
    o.lastKept = o.firstKept + 1;
    const report::Document some = report::layout(r, d, o);
    QCOMPARE(some.pages.size(), whole.pages.size());
    for (int i = 0; i < whole.pages.size(); ++i) {
        // Pages outside the range lose their items but keep the list of their rows.
        QCOMPARE(some.pages.at(i).rows, whole.pages.at(i).rows);
        if (i >= o.firstKept && i <= o.lastKept)
            QCOMPARE(some.pages.at(i).texts(), whole.pages.at(i).texts());
        else
            QVERIFY(some.pages.at(i).items.isEmpty());
    }
}

void TstReport::longReportWindowKeepsFewPagesAndPrintsThemAll()
{
    const report::Report r = groupedReport();
    // Enough rows for the window to treat the report as long and keep just a few pages filled.
    const Data d = groupedRows(60000);
    // The whole layout on the window's paper, as the measure for what it shows and saves. The
    // design prints no date, so the fixed print time used here makes no difference.
    const report::Document whole = lay(r, d, QSizeF(21, 29.7));
    QTemporaryDir dir;
    const QString target = dir.filePath("longo.pdf");
    SaveFileAnswer saveAs(target);
    MessageRecorder messages;
    ModalDriver modal;
    modal.onNext([&](QDialog *dialog) {
        auto *w = qobject_cast<report::ReportWindow *>(dialog);
        QVERIFY(w->isLong());
        const int pages = int(w->document().pages.size());
        QCOMPARE(pages, int(whole.pages.size()));
        int withItems = 0;
        for (const report::Page &p : w->document().pages)
            withItems += p.items.isEmpty() ? 0 : 1;
        // Out of all the pages at most five hold items at this moment; the others have their place
        // in the list but are empty.
        QVERIFY(withItems > 0 && withItems <= 5);
        // The last page, reached with the button, shows what a whole layout puts there.
        QTest::mouseClick(child<QPushButton>(dialog, "lastPage"), Qt::LeftButton);
        QCOMPARE(w->currentPage(), pages - 1);
        // The last page had no reason to be filled before the click, so it is laid out on the way
        // there, with the same sums and page numbers.
        QCOMPARE(w->document().pages.last().texts(), whole.pages.last().texts());
        // The file needs every page although the window holds few, and the checks after run() find
        // them all in it.
        QVERIFY(w->savePdf());
        dialog->accept();
    });
    report::ReportWindow::run(r, d, nullptr);
    QVERIFY(messages.messages().isEmpty());
    const QStringList pages = pdfText(target).split(QChar('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), int(whole.pages.size()));
    // Shows that the rows went through to the very last one.
    QVERIFY(pages.last().contains("Linha 60000"));
    QVERIFY(pages.last().contains(QStringLiteral("de %1").arg(whole.pages.size())));
}

// A long report's PDF or print shows its progress from the start (the pass
// that counts the pages included), never going back, and a cancel at any
// point leaves no file.
void TstReport::longReportProgressFromTheStart_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<int>("cancelAt"); // a step out of 1000; 0: never
    QTest::newRow("PDF, whole") << false << 0;
    // Counting the pages takes the first tenth of the progress, up to 100 in a thousand, so 50
    // falls in the count and 500 in the output.
    QTest::newRow("PDF, cancelled while counting") << false << 50;
    QTest::newRow("PDF, cancelled while writing") << false << 500;
    QTest::newRow("print, whole") << true << 0;
    QTest::newRow("print, cancelled while counting") << true << 50;
    QTest::newRow("print, cancelled while printing") << true << 500;
}

void TstReport::longReportProgressFromTheStart()
{
    QFETCH(bool, print);
    QFETCH(int, cancelAt);
    const report::Report r = groupedReport();
    const Data d = groupedRows(60000);
    QTemporaryDir dir;
    const QString target = dir.filePath("longo.pdf");
    SaveFileAnswer saveAs(target);
    PrinterAnswer printer([&](QPrinter *p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(target);
        return true;
    });
    QList<qint64> steps;
    ui::hooks().progress = [&](const QString &, const QString &text, qint64 done, qint64 total) {
        if (text == QStringLiteral("Preparando o relatório..."))
            return true; // the window's own layout, before it opens
        // Brings each step to thousandths, whatever total is told; qMax keeps a total of 0 from
        // being a division by zero.
        steps << done * 1000 / qMax<qint64>(total, 1);
        // The step that reaches the limit is recorded first and then refused, so it is the last
        // one in the list.
        return cancelAt == 0 || steps.last() < cancelAt;
    };
    MessageRecorder messages;
    ModalDriver modal;
    bool done = false;
    modal.onNext([&](QDialog *dialog) {
        auto *w = qobject_cast<report::ReportWindow *>(dialog);
        QVERIFY(w->isLong());
        done = print ? w->printReport() : w->savePdf();
        dialog->accept();
    });
    report::ReportWindow::run(r, d, nullptr);
    // Removed before the checks, since the callback refers to the list and the limit of this test.
    ui::hooks().progress = nullptr;
    QVERIFY(messages.messages().isEmpty());
    QVERIFY(!steps.isEmpty());
    QCOMPARE(steps.first(), 0); // told before the first page is laid out
    QVERIFY(std::is_sorted(steps.begin(), steps.end()));
    if (cancelAt == 0) {
        QVERIFY(done);
        QCOMPARE(steps.last(), 1000);
        QVERIFY(QFileInfo::exists(target));
        // What the user sees: past the count of the pages (the first
        // tenth), the bar at the middle page stands near the middle.
        QList<qint64> pages;
        for (qint64 s : std::as_const(steps)) {
            if (s > 100)
                pages << s;
        }
        QVERIFY(pages.size() > 20);
        // The steps past the count come page by page, so the middle one belongs to the middle
        // page: a tenth for the count and half of the remaining nine make about 550.
        const qint64 middle = pages.at(pages.size() / 2);
        QVERIFY2(middle >= 500 && middle <= 600, qPrintable(QString::number(middle)));
        // The output has to start close to where the count ended, without a jump.
        QVERIFY2(pages.first() < 150, qPrintable(QString::number(pages.first())));
    } else {
        QVERIFY(!done);
        // The job stops at the first refusal: one step at or past the limit, and the one before it
        // still below. There are at least two, because the first is 0.
        QVERIFY(steps.last() >= cancelAt && steps.at(steps.size() - 2) < cancelAt);
        QVERIFY2(!QFileInfo::exists(target) || QFileInfo(target).size() == 0, "a cancelled job leaves no file");
    }
}

// A placed item as the page shows it.
static QString shownItem(const Placed &p)
{
    // Four decimals of a centimetre leave out the noise of binary sums but show any shift that
    // could be seen. Band and row are included, so an item with the right text in the wrong band
    // is found too.
    return QStringLiteral("%1|%2,%3,%4,%5|%6|%7")
        .arg(p.text)
        .arg(p.rect.left(), 0, 'f', 4)
        .arg(p.rect.top(), 0, 'f', 4)
        .arg(p.rect.width(), 0, 'f', 4)
        .arg(p.rect.height(), 0, 'f', 4)
        .arg(int(p.band))
        .arg(p.row);
}

// Keeps the order of the items, so two pages are equal only if they were also placed in the same
// order.
static QStringList shownPage(const report::Page &page)
{
    QStringList out;
    for (const Placed &p : page.items)
        out.append(shownItem(p));
    return out;
}

void TstReport::randomDesignsLaidOutPageByPageMatchTheWholeLayout()
{
    // A fixed seed gives the same 150 designs on every run, and the sequence of mt19937 is set by
    // the C++ standard, so a round that fails can be repeated.
    std::mt19937 rng(7);
    // Gives 0 to n - 1. It takes the remainder itself, as the results of the library's own
    // distributions may differ from one to another.
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // Gives tenths from 0 up to the limit, both included: for 1.5 it picks 0 to 15. A height of 0
    // is thus among the cases.
    const auto height = [&](double most) { return double(pick(int(most * 10) + 1)) / 10; };
    for (int round = 0; round < 150; ++round) {
        report::Report r;
        r.page.margins = QMarginsF(1, 1, 1, 1);
        r.reportHeader.height = pick(3) == 0 ? height(3) : 0;
        if (r.reportHeader.height > 0)
            r.reportHeader.label(QStringLiteral("Início %p de %P"), 0, 0);
        // Set whatever the height, so a break after a report header of height 0 is tried as well.
        if (pick(4) == 0)
            r.reportHeader.pageBreak = Band::Break::After;
        r.pageHeader.height = height(1);
        if (r.pageHeader.height > 0) {
            r.pageHeader.label(QStringLiteral("Pág %p de %P"), 0, 0);
            r.pageHeader.sum(QStringLiteral("valor"), 3, 0).runningTotal().withFormat("#,##0.00");
        }
        // None, one or two groups, the outer on column a and the inner on b.
        const int levels = pick(3);
        for (int g = 0; g < levels; ++g) {
            report::Group group;
            group.field = g == 0 ? QStringLiteral("a") : QStringLiteral("b");
            group.header.height = height(1.5);
            group.header.field(group.field, 0, 0);
            group.footer.height = height(1);
            group.footer.sum(QStringLiteral("valor"), 0, 0).withFormat("#,##0.00");
            group.footer.count(QString(), 3, 0);
            group.footer.count(QStringLiteral("valor"), 5, 0);
            // One in five breaks after the group; of the others, one in five breaks before its
            // footer, which parts the footer from the rows it sums.
            group.footer.pageBreak = pick(5) == 0 ? Band::Break::After : pick(5) == 0 ? Band::Break::Before : Band::Break::None;
            group.header.pageBreak = pick(6) == 0 ? Band::Break::Before : Band::Break::None;
            r.groups.append(group);
        }
        // Now and then a detail taller than the page: it runs over.
        r.detail.height = pick(20) == 0 ? 12 : 0.2 + height(2);
        r.detail.field(QStringLiteral("nome"), 0, 0);
        r.detail.field(QStringLiteral("valor"), 4, 0).withFormat("#,##0.00");
        r.pageFooter.height = height(1);
        if (r.pageFooter.height > 0) {
            r.pageFooter.sum(QStringLiteral("valor"), 0, 0).withFormat("#,##0.00");
            r.pageFooter.sum(QStringLiteral("valor"), 4, 0).runningTotal().withFormat("#,##0.00");
            r.pageFooter.count(QString(), 7, 0).runningTotal();
        }
        // One in ten is 11 cm high, more than the body of the lower papers can hold.
        r.reportFooter.height = pick(10) == 0 ? 11 : height(2);
        r.reportFooter.sum(QStringLiteral("valor"), 0, 0).withFormat("#,##0.00");
        r.reportFooter.label(QStringLiteral("%p/%P"), 5, 0);

        Data d({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("nome"), QStringLiteral("valor")});
        // One round in five has at most two rows, so that reports with none or a single one are
        // met; the others have up to 249.
        const int n = pick(5) == 0 ? pick(3) : pick(250);
        int a = 0;
        int b = 0;
        for (int i = 0; i < n; ++i) {
            // A new outer value sets the inner one back to 0, so the outer group often changes
            // while the inner value stays the same.
            if (pick(8) == 0)
                ++a, b = 0;
            else if (pick(3) == 0)
                ++b;
            // One value in six is null. The others run from -3000.00 to 16999.99 in cents, so the
            // sums meet negative amounts.
            const QVariant valor = pick(6) == 0 ? QVariant() : QVariant(double(pick(2000000) - 300000) / 100);
            d.append({a, b, QStringLiteral("NOME %1").arg(i), valor});
        }
        report::LayoutOptions o;
        o.printed = kPrinted;
        // From 8 to 15 cm high, so the same kinds of band fall at different places against the end
        // of the page.
        o.paper = QSizeF(10, 8 + pick(8));
        const report::Document whole = report::layout(r, d, o);
        // Names the round in a failure, so the design can be found again.
        const QString where = QStringLiteral("round %1, %2 rows, %3 pages").arg(round).arg(n).arg(whole.pages.size());
        QVERIFY2(!whole.pages.isEmpty(), qPrintable(where));
        QCOMPARE(report::pageCount(r, d, o), int(whole.pages.size()));
        // Every row once, in order; running sums and counts carry on.
        QList<int> rows;
        double carried = 0;
        for (int p = 0; p < whole.pages.size(); ++p) {
            const report::Page &page = whole.pages[p];
            rows.append(page.rows);
            // Adds up the values of the rows printed so far, on this page and the earlier ones; a
            // null turns into 0.
            for (int row : page.rows)
                carried += d.value(row, 3).toDouble();
            if (r.pageFooter.height > 0) {
                // The footer's items come after the body's, and its running sum is the last of
                // them that reads valor: the count after it has no field.
                const auto sums = page.fromSource(QStringLiteral("valor"));
                QVERIFY2(!sums.isEmpty(), qPrintable(where));
                // Compared as formatted text, so a difference far below a cent does not matter.
                QCOMPARE(sums.last()->text, report::formatNumber(carried, QStringLiteral("#,##0.00")));
            }
        }
        QCOMPARE(rows.size(), n);
        for (int i = 0; i < n; ++i)
            QCOMPARE(rows[i], i);
        // Page by page: each page as in the whole layout.
        int streamed = 0;
        // Returning false at the first page that differs ends the layout, so streamed + 1 is the
        // number of that page in the message below.
        report::layoutEach(r, d, o, [&](const report::Document &doc, int page, int) {
            if (shownPage(doc.pages.at(page)) != shownPage(whole.pages.at(page)) || doc.pages.at(page).rows != whole.pages.at(page).rows)
                return false;
            ++streamed;
            return true;
        });
        QVERIFY2(streamed == whole.pages.size(), qPrintable(where + QStringLiteral(": page %1 differs").arg(streamed + 1)));
        // A range of pages, as the preview keeps around the one shown.
        o.firstKept = pick(int(whole.pages.size()));
        o.lastKept = o.firstKept + pick(4);
        const report::Document some = report::layout(r, d, o);
        QCOMPARE(some.pages.size(), whole.pages.size());
        for (int p = 0; p < whole.pages.size(); ++p) {
            // The rows of each page are known even where its items were not kept.
            QCOMPARE(some.pages[p].rows, whole.pages[p].rows);
            if (p >= o.firstKept && p <= o.lastKept)
                QVERIFY2(shownPage(some.pages[p]) == shownPage(whole.pages[p]), qPrintable(where + QStringLiteral(": kept page %1").arg(p + 1)));
            else
                QVERIFY(some.pages[p].items.isEmpty());
        }
    }
}

DALMOR_TEST_MAIN(TstReport)
#include "tst_report.moc"
