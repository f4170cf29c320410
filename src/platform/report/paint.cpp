#include "report.h"

#include <QPageLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextLayout>

namespace report {

namespace {
int textFlags(const Placed &p)
{
    int flags = Qt::AlignTop;
    switch (p.align) {
    case Align::Left: flags |= Qt::AlignLeft; break;
    case Align::Center: flags |= Qt::AlignHCenter; break;
    case Align::Right: flags |= Qt::AlignRight; break;
    }
    flags |= Qt::TextSingleLine;
    return flags;
}

// Words wrap within the box; only whole lines that fit its height are
// drawn (the first always, as a single line is), so nothing half cut shows
// on paper or hides in a PDF. Line breaks may come in Windows form.
void drawWrapped(QPainter *painter, const QRectF &box, const Placed &p)
{
    QString text = p.text;
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(p.align == Align::Right ? Qt::AlignRight : p.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
    QTextLayout layout(text, painter->font(), painter->device());
    layout.setTextOption(option);
    layout.beginLayout();
    int fitting = 0;
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        if (fitting == 0 || y + line.height() <= box.height() + 1e-6)
            ++fitting;
        y += line.height();
    }
    layout.endLayout();
    for (int i = 0; i < fitting && i < layout.lineCount(); ++i)
        layout.lineAt(i).draw(painter, box.topLeft());
}

QPageLayout pageLayoutOf(const Document &doc)
{
    // The size in portrait form, turned by the orientation.
    const double w = std::min(doc.paper.width(), doc.paper.height()) * 10.0;
    const double h = std::max(doc.paper.width(), doc.paper.height()) * 10.0;
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter), doc.orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}
} // namespace

void paintPage(QPainter *painter, const Document &doc, int index)
{
    if (index < 0 || index >= doc.pages.size())
        return;
    const Page &page = doc.pages.at(index);
    QPaintDevice *device = painter->device();
    const double sx = device->logicalDpiX() / 2.54;
    const double sy = device->logicalDpiY() / 2.54;
    auto toDevice = [&](const QRectF &r) {
        return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Placed &p : page.items) {
        switch (p.kind) {
        case Placed::Kind::Text: {
            if (p.text.isEmpty())
                break;
            const QRectF r = toDevice(p.rect);
            painter->setFont(p.font.toQFont());
            painter->setPen(p.color);
            if (p.wrap) {
                drawWrapped(painter, r, p);
                break;
            }
            // A box keeps its size: the text is cut at its edges. A single
            // line keeps the room its font needs below, so a box drawn a
            // little short does not cut the descenders.
            const QFontMetricsF metrics(painter->font(), device);
            QRectF clip = r;
            clip.setHeight(std::max(r.height(), metrics.height()));
            // Clipping costs time and file size: only a text that passes
            // its box gets it.
            if (metrics.horizontalAdvance(p.text) <= clip.width()) {
                painter->drawText(clip, textFlags(p), p.text);
            } else {
                painter->save();
                painter->setClipRect(clip, Qt::IntersectClip);
                painter->drawText(clip, textFlags(p), p.text);
                painter->restore();
            }
            break;
        }
        case Placed::Kind::Line: {
            QPen pen(p.color);
            pen.setWidthF(std::max(1.0, p.penWidth * sx));
            painter->setPen(pen);
            painter->drawLine(QPointF(p.rect.left() * sx, p.rect.top() * sy),
                              QPointF(p.rect.right() * sx, p.rect.bottom() * sy));
            break;
        }
        case Placed::Kind::Box: {
            if (p.border) {
                QPen pen(p.color);
                pen.setWidthF(std::max(1.0, p.penWidth * sx));
                painter->setPen(pen);
            } else {
                painter->setPen(Qt::NoPen);
            }
            painter->setBrush(p.fill.isValid() ? QBrush(p.fill) : QBrush(Qt::NoBrush));
            painter->drawRect(toDevice(p.rect));
            painter->setBrush(Qt::NoBrush);
            break;
        }
        case Placed::Kind::Picture:
            if (!p.image.isNull())
                painter->drawImage(toDevice(p.rect), p.image);
            break;
        }
    }
    painter->restore();
}

QImage renderPage(const Document &doc, int page, double dpi)
{
    const QSize size(qRound(doc.paper.width() / 2.54 * dpi), qRound(doc.paper.height() / 2.54 * dpi));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(&painter, doc, page);
    painter.end();
    return image;
}

namespace {
// The page geometry of a report before any page is laid out.
Document frameOf(const Report &report, const LayoutOptions &options)
{
    Document frame;
    frame.caption = report.caption;
    frame.paper = options.paper.isValid() ? options.paper : report.page.size();
    frame.orientation = frame.paper.width() > frame.paper.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return frame;
}

// A PDF written whole or not at all; draw() paints its pages.
bool pdfFile(const Document &frame, const QString &fileName, QString *error,
             const std::function<void(QPdfWriter &, QPainter &)> &draw)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(frame.caption);
        writer.setCreator(QStringLiteral("Dalmor"));
        writer.setResolution(600);
        writer.setPageLayout(pageLayoutOf(frame));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("Não foi possível desenhar no arquivo PDF.");
            return false;
        }
        draw(writer, painter);
        painter.end();
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The pages the printer's range asks for, from 1; to is at most count.
void printRange(const QPrinter *printer, int count, int *from, int *to)
{
    *from = 1;
    *to = count;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        *from = std::max(1, printer->fromPage());
        *to = std::min(count, printer->toPage() > 0 ? printer->toPage() : count);
    }
}

bool beginPrinting(QPainter &painter, QPrinter *printer, QString *error)
{
    printer->setFullPage(true);
    if (painter.begin(printer))
        return true;
    if (error)
        *error = QStringLiteral("A impressora não aceitou o trabalho de impressão.");
    return false;
}
} // namespace

bool writePdf(const Document &doc, const QString &fileName, QString *error)
{
    return pdfFile(doc, fileName, error, [&](QPdfWriter &writer, QPainter &painter) {
        for (int i = 0; i < doc.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(&painter, doc, i);
        }
    });
}

bool writePdf(const Report &report, const Data &data, const LayoutOptions &options, const QString &fileName,
              QString *error)
{
    return pdfFile(frameOf(report, options), fileName, error, [&](QPdfWriter &writer, QPainter &painter) {
        layoutEach(report, data, options, [&](const Document &doc, int page) {
            if (page > 0)
                writer.newPage();
            paintPage(&painter, doc, page);
            return true;
        });
    });
}

bool print(const Document &doc, QPrinter *printer, QString *error)
{
    int from = 1;
    int to = 1;
    printRange(printer, int(doc.pages.size()), &from, &to);
    QPainter painter;
    if (!beginPrinting(painter, printer, error))
        return false;
    for (int n = from; n <= to; ++n) {
        if (n > from)
            printer->newPage();
        paintPage(&painter, doc, n - 1);
    }
    painter.end();
    return true;
}

bool print(const Report &report, const Data &data, const LayoutOptions &options, QPrinter *printer, QString *error)
{
    int from = 1;
    int to = 1;
    printRange(printer, pageCount(report, data, options), &from, &to);
    LayoutOptions range = options;
    range.firstKept = from - 1;
    range.lastKept = to - 1;
    QPainter painter;
    if (!beginPrinting(painter, printer, error))
        return false;
    layoutEach(report, data, range, [&](const Document &doc, int page) {
        if (page > from - 1)
            printer->newPage();
        paintPage(&painter, doc, page);
        return page < to - 1;
    });
    painter.end();
    return true;
}

} // namespace report
