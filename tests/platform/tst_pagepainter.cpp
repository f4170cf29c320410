/*
 * Tests a painter that places text and pictures on a QPrinter by position in centimetres. The
 * cases that draw print to a PDF in a temporary folder, then check the painter's own record of
 * what it placed, or the words and page sizes that readPdf finds in the written file. Where the
 * file is read back, endDoc() comes first and has to return true. The cases on text width and on
 * the current painter print nothing and need no finished document.
 */
#include "support.h"

#include "platform/print/fitting.h"
#include "platform/print/pagepainter.h"

#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// An A4 PDF printer with the given margins (cm) around its drawing area.
void setUpPdf(QPrinter &printer, const QString &file, double marginLeft = 0, double marginTop = 0)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // QMarginsF takes left, top, right and bottom, so the right and bottom margins stay 0. The
    // factor 10 turns centimetres into the millimetres named as the unit: 1.5 becomes 15. The
    // margins come last because the page layout checks them against the page size it already
    // holds.
    printer.setPageMargins(QMarginsF(marginLeft * 10, marginTop * 10, 0, 0), QPageLayout::Millimeter);
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is no test of its
// own: it fills the table whose rows its namesake is run for.
class TstPagePainter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordsWhatItLaysOut();
    void printMovesToTheNextLine();
    void pdfHoldsTextAtItsPlace_data();
    void pdfHoldsTextAtItsPlace();
    void pageBreakAtTheEndLeavesNoBlankSheet();
    void layoutChangeAppliesToTheNextPage();
    void printerFailureReachesTheCaller();
    void innermostPainterIsCurrent();
    void textWidthFollowsTheFont();
    void tooWideTextStaysReadable_data();
    void tooWideTextStaysReadable();
};

// Position, size and style change between the three prints, so each entry has to hold the state at
// the moment of its own print; an entry that followed the current state would show the last values
// everywhere.
void TstPagePainter::recordsWhatItLaysOut()
{
    // Declared before the printer and the painter, so it is destroyed after them and the folder
    // outlives whatever writes into it.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, dir.filePath(QStringLiteral("r.pdf")));
    print::PagePainter p(&printer);
    p.setFontName(QStringLiteral("Verdana"));
    p.setFontSize(9);
    p.setCurrentX(2.0);
    p.setCurrentY(1.5);
    p.setBold(true);
    p.print(QStringLiteral("Primeira"));
    p.setCurrentX(18.0);
    p.setCurrentY(2.0);
    p.setFontSize(8);
    p.setBold(false);
    p.setItalic(true);
    p.print(QStringLiteral("Segunda"));
    p.newPage();
    QCOMPARE(p.page(), 2);
    // The image measures 10 by 5 pixels but is given a place of 4 by 2 cm; the record checked
    // below holds the centimetres, not the pixels.
    p.drawPicture(QImage(10, 5, QImage::Format_RGB32), 1.0, 2.0, 4.0, 2.0);
    p.setCurrentX(3.0);
    p.setCurrentY(4.0);
    p.print(QStringLiteral("Terceira"));
    QVERIFY(p.endDoc());

    // Read after endDoc(), so the record has to outlive the document it describes.
    const auto &t = p.placedTexts();
    QCOMPARE(t.size(), 3);
    QCOMPARE(t[0].text, QStringLiteral("Primeira"));
    QCOMPARE(t[0].page, 1);
    QCOMPARE(t[0].x, 2.0);
    QCOMPARE(t[0].y, 1.5);
    QCOMPARE(t[0].family, QStringLiteral("Verdana"));
    QCOMPARE(t[0].size, 9.0);
    QCOMPARE(t[0].bold, true);
    QCOMPARE(t[0].italic, false);
    QCOMPARE(t[1].x, 18.0);
    QCOMPARE(t[1].size, 8.0);
    QCOMPARE(t[1].bold, false);
    QCOMPARE(t[1].italic, true);
    // The font stays as last set, across the page break.
    QCOMPARE(t[2].page, 2);
    QCOMPARE(t[2].size, 8.0);
    QCOMPARE(t[2].italic, true);
    QCOMPARE(p.placedPictures().size(), 1);
    QCOMPARE(p.placedPictures()[0].page, 2);
    QCOMPARE(p.placedPictures()[0].rect, QRectF(1.0, 2.0, 4.0, 2.0));
}

// print() ends its line: X goes back to the left edge of the drawing area, not to the 5.0 the line
// began at, and Y grows by one line of the current font.
void TstPagePainter::printMovesToTheNextLine()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, dir.filePath(QStringLiteral("l.pdf")));
    print::PagePainter p(&printer);
    p.setFontSize(9);
    p.setCurrentX(5.0);
    p.setCurrentY(3.0);
    p.print(QStringLiteral("Linha 1"));
    // QCOMPARE's tolerance for doubles is relative, which against 0.0 leaves no tolerance at all:
    // X has to be exactly zero.
    QCOMPARE(p.currentX(), 0.0);
    // One line of 9 pt is a little over 9/72 inch, 0.32 cm.
    QVERIFY2(p.currentY() > 3.3 && p.currentY() < 3.5, qPrintable(QString::number(p.currentY())));
    // Holds because the font is unchanged since the print; textHeight() answers for the font set
    // now.
    QCOMPARE(p.currentY() - 3.0, p.textHeight());
    p.print(QStringLiteral("Linha 2"));
    QCOMPARE(p.placedTexts()[1].x, 0.0);
    QCOMPARE(p.placedTexts()[1].y, 3.0 + p.textHeight());
    QVERIFY(p.endDoc());
}

void TstPagePainter::pdfHoldsTextAtItsPlace_data()
{
    QTest::addColumn<double>("marginLeft");
    QTest::addColumn<double>("marginTop");
    QTest::newRow("no margins") << 0.0 << 0.0;
    // Positions count from the drawing area, inside the printer's margins.
    QTest::newRow("1 cm by 1.5 cm margins") << 1.0 << 1.5;
}

// Goes by the written file, so it covers the whole way from centimetres to the PDF's coordinates.
// The place expected on the paper is the position plus the margin: RECIBO at 9.2 by 1.2, with
// margins of 1 and 1.5, stands at 10.2 by 2.7.
void TstPagePainter::pdfHoldsTextAtItsPlace()
{
    QFETCH(double, marginLeft);
    QFETCH(double, marginTop);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, file, marginLeft, marginTop);
    {
        // The block ends the painter's life before the file is read.
        print::PagePainter p(&printer);
        p.setFontName(QStringLiteral("Verdana"));
        p.setFontSize(14);
        p.setBold(true);
        p.setCurrentX(9.2);
        p.setCurrentY(1.2);
        p.print(QStringLiteral("RECIBO"));
        p.setFontSize(8);
        p.setBold(false);
        p.setCurrentX(2.3);
        p.setCurrentY(24.8);
        p.print(QStringLiteral("Rodapé"));
        p.newPage();
        p.setCurrentX(18.0);
        p.setCurrentY(2.0);
        p.print(QStringLiteral("Pag:"));
        QVERIFY(p.endDoc());
    }
    QList<PdfWord> words;
    QList<PdfPage> pages;
    QVERIFY(readPdf(file, &words, &pages));
    QCOMPARE(pages.size(), 2);
    // A4 in whole points is 595 by 842, which is 20.99 by 29.70 cm; the hundredth of tolerance
    // takes in that rounding.
    QVERIFY(qAbs(pages[0].width - 21.0) < 0.01 && qAbs(pages[0].height - 29.7) < 0.01);

    struct Expected { QString text; int page; double x, y; };
    const QList<Expected> expected = {
        {QStringLiteral("RECIBO"), 1, 9.2, 1.2},
        {QStringLiteral("Rodapé"), 1, 2.3, 24.8},
        {QStringLiteral("Pag:"), 2, 18.0, 2.0},
    };
    for (const Expected &e : expected) {
        const PdfWord *w = findWord(words, e.text, e.page);
        // A failed check returns from the test, so a word that was not found is not dereferenced
        // below.
        QVERIFY2(w, qPrintable(e.text));
        // x is the text's left edge, y its top (margins are whole points).
        QVERIFY2(qAbs(w->x - (e.x + marginLeft)) < 0.03, qPrintable(QStringLiteral("%1 x %2").arg(e.text).arg(w->x)));
        QVERIFY2(qAbs(w->y - (e.y + marginTop)) < 0.03, qPrintable(QStringLiteral("%1 y %2").arg(e.text).arg(w->y)));
    }
}

// Two names make two calls of newPage(), the second with nothing drawn after it, and the file must
// still have 2 pages, not 3.
void TstPagePainter::pageBreakAtTheEndLeavesNoBlankSheet()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("b.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, file);
    print::PagePainter p(&printer);
    for (const QString &nome : {QStringLiteral("Ana"), QStringLiteral("Bia")}) {
        p.setCurrentX(2);
        p.setCurrentY(2);
        p.print(nome);
        p.newPage(); // after every envelope, the last included
    }
    QVERIFY(p.endDoc());
    QList<PdfWord> words;
    QList<PdfPage> pages;
    QVERIFY(readPdf(file, &words, &pages));
    QCOMPARE(pages.size(), 2);
    QVERIFY(findWord(words, QStringLiteral("Ana"), 1));
    QVERIFY(findWord(words, QStringLiteral("Bia"), 2));
    // The painter is ready for another document from its first page.
    QCOMPARE(p.page(), 1);
}

// QPrinter applies a new orientation from the next page it begins. The change comes after the
// painter's newPage(), so page 2 must not have been begun on the printer by then.
void TstPagePainter::layoutChangeAppliesToTheNextPage()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("o.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, file);
    print::PagePainter p(&printer);
    p.setCurrentX(2);
    p.setCurrentY(2);
    p.print(QStringLiteral("Retrato"));
    p.newPage();
    printer.setPageOrientation(QPageLayout::Landscape);
    // The width follows the printer at once, before anything is drawn on the new page.
    QVERIFY(qAbs(p.pageWidth() - 29.7) < 0.01);
    // 25 cm lies beyond the 21 cm of an upright A4 sheet, so the word can stand there only if the
    // page really is landscape.
    p.setCurrentX(25);
    p.setCurrentY(18);
    p.print(QStringLiteral("Paisagem"));
    QVERIFY(p.endDoc());
    QList<PdfWord> words;
    QList<PdfPage> pages;
    QVERIFY(readPdf(file, &words, &pages));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].height > pages[0].width);
    QVERIFY(pages[1].width > pages[1].height);
    const PdfWord *w = findWord(words, QStringLiteral("Paisagem"), 2);
    QVERIFY(w);
    QVERIFY(qAbs(w->x - 25) < 0.05 && qAbs(w->y - 18) < 0.1);
}

void TstPagePainter::printerFailureReachesTheCaller()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // The folders sem/pasta are not created, so the PDF cannot be opened for writing.
    setUpPdf(printer, dir.filePath(QStringLiteral("sem/pasta/x.pdf")));
    print::PagePainter p(&printer);
    p.setCurrentX(2);
    p.setCurrentY(2);
    p.print(QStringLiteral("Nada"));
    // The failure shows before the document is ended, so a caller can stop between pages; endDoc()
    // then reports it again.
    QVERIFY(p.failed());
    QVERIFY(!p.endDoc());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("sem/pasta/x.pdf"))));
}

// current() works as a stack: a new painter takes the place of the one before it, and its
// destruction gives that one back. The nested blocks set the moments of destruction.
void TstPagePainter::innermostPainterIsCurrent()
{
    QCOMPARE(print::PagePainter::current(), nullptr);
    QPrinter printer;
    {
        print::PagePainter outer(&printer);
        QCOMPARE(print::PagePainter::current(), &outer);
        {
            print::PagePainter inner(&printer);
            QCOMPARE(print::PagePainter::current(), &inner);
        }
        QCOMPARE(print::PagePainter::current(), &outer);
    }
    QCOMPARE(print::PagePainter::current(), nullptr);
}

void TstPagePainter::textWidthFollowsTheFont()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    print::PagePainter p(&printer);
    p.setFontName(QStringLiteral("Verdana"));
    p.setFontSize(9);
    const double nine = p.textWidth(QStringLiteral("Corretora"));
    // Nine letters at 9 points would take 2.86 cm if each were as wide as the type is high, so the
    // bounds catch a wrong unit rather than a slightly different font.
    QVERIFY(nine > 0.5 && nine < 3.0);
    p.setFontSize(18);
    QVERIFY(qAbs(p.textWidth(QStringLiteral("Corretora")) - 2 * nine) < 0.1);
}

// A text too wide for its room is drawn smaller, but never below half its
// size nor 6 points (a text designed smaller keeps its size); past that it
// is cut, with "…".
void TstPagePainter::tooWideTextStaysReadable_data()
{
    QTest::addColumn<double>("tamanho");
    QTest::addColumn<double>("cabeEm"); // the size at which the text just fills its room
    QTest::addColumn<double>("desenhado");
    QTest::addColumn<bool>("cortado");
    QTest::addColumn<QString>("texto");
    const QString nome = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE SOUZA LIMA");
    // Half of 9 is 4.5 and the other limit is 6: 7.5 is above both, so the text shrinks and stays
    // whole.
    QTest::newRow("cabe menor") << 9.0 << 7.5 << 7.5 << false << nome;
    QTest::newRow("cortado em 6 pontos") << 9.0 << 4.5 << 6.0 << true << nome;
    // Here half the size, 7, is the higher limit, and the cut comes there although 6 points would
    // have fitted.
    QTest::newRow("cortado na metade") << 14.0 << 6.0 << 7.0 << true << nome;
    QTest::newRow("pequeno de projeto") << 5.0 << 4.0 << 5.0 << true << nome;
    // An amount cut reads as another value: smaller, whole, down to 4 points.
    QTest::newRow("valor inteiro abaixo de 6") << 9.0 << 4.5 << 4.5 << false << QStringLiteral("-9.999.999.999,99");
    // Half of 9 is 4.5, above the 4 points allowed for an amount, so the size stops at 4.5 and the
    // text is cut.
    QTest::newRow("valor cortado em 4") << 9.0 << 3.0 << 4.5 << true << QStringLiteral("-9.999.999.999,99");
}

void TstPagePainter::tooWideTextStaysReadable()
{
    QFETCH(double, tamanho);
    QFETCH(double, cabeEm);
    QFETCH(double, desenhado);
    QFETCH(bool, cortado);
    QFETCH(QString, texto);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, dir.filePath("caber.pdf"));
    print::PagePainter p(&printer);
    const QString &nome = texto;
    // Measuring the text at the size that should just fit makes the room, so the case does not
    // depend on the widths of the machine's fonts. The designed size has to be set again before
    // printing.
    p.setFontSize(cabeEm);
    const double sala = p.textWidth(nome);
    p.setFontSize(tamanho);
    p.print(nome, sala);
    const print::PlacedText &t = p.placedTexts().first();
    QCOMPARE(t.cut, cortado);
    QVERIFY2(qAbs(t.size - desenhado) <= print::ShrinkStep, qPrintable(QString::number(t.size)));
    // The lower of the two sizes counts, so a text designed at 5 points is not expected to grow to
    // the readable minimum.
    QVERIFY(t.size >= std::min(tamanho, print::readsAsNumber(texto) ? print::SmallestNumber : print::SmallestReadable));
    QCOMPARE(t.text.endsWith(QChar(0x2026)), cortado);
    QVERIFY(t.width <= sala + 1e-6);
    // The record is all the case needs, so the document is aborted instead of finished.
    p.abort();
}

DALMOR_TEST_MAIN(TstPagePainter)
#include "tst_pagepainter.moc"
