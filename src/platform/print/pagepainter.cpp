/*
 * Draws text and pictures on a printer at positions in centimetres and records what was placed.
 * Output starts late: ready() begins the document at the first drawing and makes the page breaks
 * that newPage only counted. After a failure nothing more is drawn until endDoc or abort, but
 * positions and the record go on. Those two reset the page and position for another document; the
 * record stays until clearRecord.
 */
#include "pagepainter.h"
#include "fitting.h"
#include "printjob.h"

#include <QFontMetricsF>
#include <QPrinter>

#include <algorithm>

namespace print {

namespace {
// Painters in order of creation; current() gives the newest one still alive.
QList<PagePainter *> &alive()
{
    static QList<PagePainter *> painters;
    return painters;
}
} // namespace

PagePainter::PagePainter(QPrinter *printer)
    : m_printer(printer)
{
    alive().append(this);
}

PagePainter::~PagePainter()
{
    // A document that endDoc did not finish is aborted here, so the printer must outlive the
    // painter.
    if (m_painter.isActive())
        abort();
    alive().removeOne(this);
}

PagePainter *PagePainter::current()
{
    return alive().isEmpty() ? nullptr : alive().last();
}

QFont PagePainter::currentFont() const
{
    QFont font(m_family);
    // Qt refuses point sizes of zero or less, so an unset size becomes 1.
    font.setPointSizeF(m_size > 0 ? m_size : 1);
    font.setBold(m_bold);
    font.setItalic(m_italic);
    return font;
}

double PagePainter::dotsPerCm() const
{
    return m_printer->resolution() / 2.54;
}

void PagePainter::fail(const QString &error)
{
    // The first error is kept, since later ones may only follow from it.
    if (!m_failed)
        m_error = error;
    m_failed = true;
}

// Starts the document on the first output and makes the page breaks owed.
bool PagePainter::ready()
{
    if (m_failed)
        return false;
    if (!m_painter.isActive()) {
        if (!m_printer || !m_painter.begin(m_printer)) {
            fail(QStringLiteral("the printer could not start the document"));
            return false;
        }
    }
    // Must come after begin(), as the printer can only break pages in a running document. Breaks
    // with no drawing after them are never made, so a trailing newPage leaves no blank sheet.
    while (m_breaksOwed > 0) {
        --m_breaksOwed;
        if (!m_printer->newPage()) {
            fail(QStringLiteral("the printer could not start a new page"));
            return false;
        }
    }
    if (m_printer->printerState() == QPrinter::Error) {
        fail(QStringLiteral("printer error"));
        return false;
    }
    return true;
}

void PagePainter::print(const QString &text)
{
    print(text, 0);
}

void PagePainter::print(const QString &text, double room)
{
    const double k = dotsPerCm();
    QFont font = currentFont();
    // The line advances by the font asked for, whatever size it is drawn at.
    const double advance = QFontMetricsF(font, m_printer).lineSpacing() / k;
    QString shown = text;
    bool cut = false;
    if (room > 0) {
        // The tiny slack, a millionth of a centimetre, keeps a text whose room came from textWidth
        // from being shrunk over a rounding difference.
        const FittedLine fitted = fitLine(text, font, m_printer, room * k, 1e-6 * k);
        font = fitted.font;
        shown = fitted.text;
        cut = fitted.cut;
    }
    const double size = font.pointSizeF();
    const QFontMetricsF metrics(font, m_printer);
    if (ready()) {
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        // drawText places the baseline while m_y is the top of the line, so the ascent of the font
        // actually drawn is added.
        m_painter.drawText(QPointF(m_x * k, m_y * k + metrics.ascent()), shown);
    }
    // Recorded even when ready() failed, so layout and record do not depend on the printer.
    PlacedText placed{m_page, m_x, m_y, shown, m_family, size, m_bold, m_italic};
    placed.room = room;
    placed.width = metrics.horizontalAdvance(shown) / k;
    placed.height = metrics.height() / k;
    placed.cut = cut;
    m_texts.append(placed);
    m_x = 0;
    m_y += advance;
}

double PagePainter::textWidth(const QString &text) const
{
    return QFontMetricsF(currentFont(), m_printer).horizontalAdvance(text) / dotsPerCm();
}

double PagePainter::textHeight() const
{
    return QFontMetricsF(currentFont(), m_printer).lineSpacing() / dotsPerCm();
}

void PagePainter::drawPicture(const QImage &picture, double x, double y, double width, double height)
{
    const QRectF rect(x, y, width, height);
    if (ready()) {
        const double k = dotsPerCm();
        m_painter.drawImage(QRectF(x * k, y * k, width * k, height * k), picture);
    }
    // The rectangle is kept in centimetres, and the text position does not move.
    m_pictures.append(PlacedPicture{m_page, rect});
}

void PagePainter::newPage()
{
    ++m_breaksOwed;
    // The page number moves on at once, so what is recorded next carries the new page although the
    // break is still owed.
    ++m_page;
    m_x = 0;
    m_y = 0;
}

bool PagePainter::endDoc()
{
    if (m_painter.isActive()) {
        if (!m_painter.end() || m_printer->printerState() == QPrinter::Error)
            fail(QStringLiteral("the printer could not finish the document"));
    }
    // Taken before the reset below clears the failure. m_error is left alone, so the message
    // outlives the document.
    const bool ok = !m_failed;
    m_breaksOwed = 0;
    m_page = 1;
    m_x = 0;
    m_y = 0;
    m_failed = false;
    return ok;
}

void PagePainter::abort()
{
    if (m_painter.isActive())
        dropJob(m_printer, m_painter);
    m_breaksOwed = 0;
    m_page = 1;
    m_x = 0;
    m_y = 0;
    m_failed = false;
}

double PagePainter::pageWidth() const
{
    // The printable area without the margins, turned from millimetres into centimetres.
    return m_printer->pageRect(QPrinter::Millimeter).width() / 10.0;
}

double PagePainter::pageHeight() const
{
    return m_printer->pageRect(QPrinter::Millimeter).height() / 10.0;
}

void PagePainter::clearRecord()
{
    m_texts.clear();
    m_pictures.clear();
}

} // namespace print
