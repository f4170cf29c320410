#include "report.h"
#include "platform/print/fitting.h"
#include "platform/print/pagepainter.h"
#include "platform/print/printjob.h"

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

// A device of printer resolution to measure on, the same for every page.
constexpr double MeasuringDpi = 600;
constexpr double DevicePerCm = MeasuringDpi / 2.54;
QPaintDevice *measuringDevice()
{
    static QImage device = [] {
        QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
        i.setDotsPerMeterX(qRound(MeasuringDpi / 0.0254));
        i.setDotsPerMeterY(qRound(MeasuringDpi / 0.0254));
        return i;
    }();
    return &device;
}

QString breakLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

QTextOption wrapOption(const Placed &p)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(p.align == Align::Right ? Qt::AlignRight : p.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
    return option;
}

// The lines a wrapping text takes in a box width, and the height of those
// that fit the box's height (the first always).
struct Wrapped {
    int lines = 0;
    int fitting = 0;
    double height = 0; // of the fitting lines
};
// Lays the lines out one under the other, each the box's width.
Wrapped layOut(QTextLayout &layout, double width, double height)
{
    layout.beginLayout();
    Wrapped w;
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        ++w.lines;
        if (w.fitting == 0 || y + line.height() <= height + 1e-6) {
            ++w.fitting;
            w.height = y + line.height();
        }
        y += line.height();
    }
    layout.endLayout();
    return w;
}

Wrapped measureWrapped(const QString &text, const QFont &font, QPaintDevice *device, const QTextOption &option,
                       double width, double height)
{
    QTextLayout layout(text, font, device);
    layout.setTextOption(option);
    return layOut(layout, width, height);
}

// Words wrap within the box; only whole lines that fit its height are
// drawn (the first always, as a single line is), so nothing half cut shows
// on paper or hides in a PDF. Line breaks may come in Windows form.
void drawWrapped(QPainter *painter, const QRectF &box, const Placed &p)
{
    QTextLayout layout(breakLines(p.text), painter->font(), painter->device());
    layout.setTextOption(wrapOption(p));
    const Wrapped w = layOut(layout, box.width(), box.height());
    for (int i = 0; i < w.fitting && i < layout.lineCount(); ++i)
        layout.lineAt(i).draw(painter, box.topLeft());
}

// How a text goes into its box on a device (sizes in device units), by the
// one fitting rule (print::fitLine); a wrapped text is cut after its last
// whole line.
struct Fitted {
    QFont font;
    QString text;
    bool cut = false;
    double width = 0;  // of the ink, one line
    double height = 0; // of the lines drawn
};
Fitted fitText(const Placed &p, QPaintDevice *device, double width, double height)
{
    Fitted f;
    f.font = p.font.toQFont();
    if (p.wrap) {
        const double size = f.font.pointSizeF() > 0 ? f.font.pointSizeF() : p.font.size;
        const QString text = breakLines(p.text);
        const double floor = print::smallestSize(size, text);
        const QTextOption option = wrapOption(p);
        Wrapped w = measureWrapped(text, f.font, device, option, width, height);
        double s = size;
        while (w.fitting < w.lines && s > floor) {
            s = std::max(floor, s - print::ShrinkStep);
            f.font.setPointSizeF(s);
            w = measureWrapped(text, f.font, device, option, width, height);
        }
        f.text = p.text;
        f.cut = w.fitting < w.lines;
        f.width = width;
        f.height = w.height;
        return f;
    }
    const print::FittedLine line = print::fitLine(p.text, f.font, device, width, 0.5);
    f.font = line.font;
    f.text = line.text;
    f.cut = line.cut;
    const QFontMetricsF metrics(f.font, device);
    f.width = metrics.horizontalAdvance(f.text);
    f.height = metrics.height();
    return f;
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
            // A text too big for its box is drawn smaller, and cut only
            // past what still reads (fitText).
            const Fitted fitted = fitText(p, device, r.width(), r.height());
            painter->setFont(fitted.font);
            painter->setPen(p.color);
            if (p.wrap) {
                drawWrapped(painter, r, p);
                break;
            }
            // A single line keeps the room its font needs below, so a box
            // drawn a little short does not cut the descenders.
            QRectF line = r;
            line.setHeight(std::max(r.height(), QFontMetricsF(fitted.font, device).height()));
            painter->drawText(line, textFlags(p), fitted.text);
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

namespace {
// A placed text as it goes into its box on paper, measured at printer
// resolution.
Fitted fitOnPaper(const Placed &p)
{
    return fitText(p, measuringDevice(), p.rect.width() * DevicePerCm, p.rect.height() * DevicePerCm);
}
} // namespace

bool textFits(const Placed &p)
{
    if (p.kind != Placed::Kind::Text || p.text.isEmpty())
        return true;
    return !fitOnPaper(p).cut;
}

QRectF textExtent(const Placed &p)
{
    if (p.kind != Placed::Kind::Text || p.text.isEmpty())
        return {};
    const Fitted f = fitOnPaper(p);
    const double w = std::min(f.width / DevicePerCm, p.rect.width());
    const double h = f.height / DevicePerCm;
    double x = p.rect.left();
    if (!p.wrap && p.align == Align::Right)
        x = p.rect.right() - w;
    else if (!p.wrap && p.align == Align::Center)
        x = p.rect.left() + (p.rect.width() - w) / 2;
    return QRectF(x, p.rect.top(), w, h);
}

print::PlacedText drawnText(const Placed &p)
{
    print::PlacedText t;
    if (p.kind != Placed::Kind::Text)
        return t;
    const Fitted f = fitOnPaper(p);
    t.x = p.rect.left();
    t.y = p.rect.top();
    t.text = f.text;
    t.family = f.font.family();
    t.size = f.font.pointSizeF();
    t.bold = f.font.bold();
    t.italic = f.font.italic();
    t.room = p.rect.width();
    t.width = f.width / DevicePerCm;
    t.height = f.height / DevicePerCm;
    t.cut = f.cut;
    return t;
}

QList<QPair<int, int>> overlappingTexts(const Page &page)
{
    QList<QPair<int, int>> pairs;
    QList<QRectF> extents;
    for (const Placed &p : page.items)
        extents.append(textExtent(p));
    // Lines of one font touch; ink that shares less than this does not meet.
    constexpr double Touch = 0.03;
    for (int i = 0; i < extents.size(); ++i) {
        if (extents[i].isEmpty())
            continue;
        for (int j = i + 1; j < extents.size(); ++j) {
            if (extents[j].isEmpty())
                continue;
            const QRectF both = extents[i].intersected(extents[j]);
            if (both.width() > Touch && both.height() > Touch)
                pairs.append({i, j});
        }
    }
    return pairs;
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

// A PDF written whole or not at all; draw() paints its pages and says
// whether it went through to the end.
bool pdfFile(const Document &frame, const QString &fileName, QString *error,
             const std::function<bool(QPdfWriter &, QPainter &)> &draw)
{
    if (error)
        error->clear();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool whole = true;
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
        whole = draw(writer, painter);
        painter.end();
    }
    if (!whole) {
        // Stopped by the user: the file is left as it was, or absent.
        file.cancelWriting();
        return false;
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
    if (error)
        error->clear();
    printer->setFullPage(true);
    if (painter.begin(printer))
        return true;
    if (error)
        *error = QStringLiteral("A impressora não aceitou o trabalho de impressão.");
    return false;
}

bool goOn(const Progress &progress, int done, int count)
{
    return !progress || progress(done, count);
}

// A report laid out as it is written counts its pages first, a pass over
// every row that takes about a tenth of the job: the first tenth of the
// steps, so the progress is shown, and can be cancelled, from the start.
constexpr int Steps = 1000;
constexpr int Counting = 100;

RowProgress counting(const Progress &progress)
{
    if (!progress)
        return {};
    return [&progress](int row, int rows) { return progress(rows > 0 ? int(qint64(row) * Counting / rows) : 0, Steps); };
}

bool pageStep(const Progress &progress, int done, int count)
{
    return goOn(progress, Counting + (count > 0 ? int(qint64(done) * (Steps - Counting) / count) : 0), Steps);
}
} // namespace

bool writePdf(const Document &doc, const QString &fileName, QString *error, const Progress &progress)
{
    return pdfFile(doc, fileName, error, [&](QPdfWriter &writer, QPainter &painter) {
        const int count = int(doc.pages.size());
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(&painter, doc, i);
            if (!goOn(progress, i + 1, count))
                return false;
        }
        return true;
    });
}

bool writePdf(const Report &report, const Data &data, const LayoutOptions &options, const QString &fileName,
              QString *error, const Progress &progress)
{
    return pdfFile(frameOf(report, options), fileName, error, [&](QPdfWriter &writer, QPainter &painter) {
        bool whole = true;
        const RowProgress count = counting(progress);
        layoutEach(
            report, data, options,
            [&](const Document &doc, int page, int pages) {
                if (page > 0)
                    writer.newPage();
                paintPage(&painter, doc, page);
                whole = pageStep(progress, page + 1, pages);
                return whole;
            },
            [&](int row, int rows) { return whole = !count || count(row, rows); });
        return whole;
    });
}

bool print(const Document &doc, QPrinter *printer, QString *error, const Progress &progress)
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
        if (!goOn(progress, n - from + 1, to - from + 1)) {
            print::dropJob(printer, painter);
            return false;
        }
    }
    painter.end();
    return true;
}

bool print(const Report &report, const Data &data, const LayoutOptions &options, QPrinter *printer, QString *error,
           const Progress &progress)
{
    int from = 1;
    int to = 1;
    const int pages = pageCount(report, data, options, counting(progress));
    if (pages < 0)
        return false; // stopped before anything was sent
    printRange(printer, pages, &from, &to);
    LayoutOptions range = options;
    range.firstKept = from - 1;
    range.lastKept = to - 1;
    QPainter painter;
    if (!beginPrinting(painter, printer, error))
        return false;
    bool whole = true;
    int printed = 0;
    layoutEach(
        report, data, range,
        [&](const Document &doc, int page, int) {
            if (page > from - 1)
                printer->newPage();
            paintPage(&painter, doc, page);
            whole = pageStep(progress, ++printed, to - from + 1);
            return whole && page < to - 1;
        },
        {}, pages,
        // Laying out the pages before the range prints nothing: the bar
        // holds its place, and the cancel is still taken.
        [&](int, int) { return whole = pageStep(progress, printed, to - from + 1); });
    if (!whole) {
        print::dropJob(printer, painter);
        return false;
    }
    painter.end();
    return true;
}

} // namespace report
