#pragma once
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPair>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <limits>

class QPainter;
class QPrinter;

namespace db {
class Connection;
}
namespace print {
struct PlacedText;
}

// A small banded-report engine: a design of bands holding items placed in
// centimetres, a table of rows, and a layout that turns both into pages of
// placed items. Painting, printing, PDF and tests all read those pages.
namespace report {

// Lengths of designs made in twips (1440 to the inch), in centimetres.
constexpr double fromTwips(double twips) { return twips * 2.54 / 1440.0; }

struct Font {
    QString family = QStringLiteral("Verdana");
    double size = 8.25; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QFont toQFont() const;
    bool operator==(const Font &) const = default;
};

enum class Align { Left, Center, Right };

// What an item computes over the rows of its scope. The scope is the band
// the item stands in: report header/footer = every row; group header/footer
// = the rows of the group; page header/footer = the rows printed on that
// page; detail = the current row. A running item counts from the first row
// of the report instead, up to the end of its scope (a page header: up to
// the end of the previous page, i.e. the amount carried forward).
enum class Aggregate {
    None,
    Sum,   // sum of the field's numbers; Null adds nothing
    Count, // rows of the scope; with a field, the rows where it is not Null
};

struct Item {
    enum class Kind { Label, Field, Line, Box, Picture };
    Kind kind = Kind::Label;
    // In the band, from its left (the left margin) and its top. A width of 0
    // reaches the right margin; a text height of 0 is one line of the font.
    // A line runs from (left, top) to (left + width, top + height).
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    // Label: the caption, where %d (print date), %D (long date), %t (time),
    // %p (page number), %P (page count), %i (report caption) and %% are
    // replaced.
    QString text;
    QString field;  // Field, or the column of a Sum/Count
    QString format; // numbers "#,##0.00" or "#.##0,00", literals in quotes; dates "dd/mm/yyyy"
    Aggregate aggregate = Aggregate::None;
    bool running = false;
    Align align = Align::Left;
    Font font;
    bool wrap = false; // words wrap within the width; what passes the height is cut
    QColor color = Qt::black;
    double penWidth = 0.02; // cm, lines and box borders
    bool border = true;     // boxes
    QColor fill;            // boxes; invalid = not filled
    QImage image;           // pictures, stretched to the item's size
    QString name;           // the designer's name, for finding the item

    Item &bold(bool on = true) { font.bold = on; return *this; }
    Item &italic(bool on = true) { font.italic = on; return *this; }
    Item &underline(bool on = true) { font.underline = on; return *this; }
    Item &size(double points) { font.size = points; return *this; }
    Item &family(const QString &f) { font.family = f; return *this; }
    Item &right() { align = Align::Right; return *this; }
    Item &center() { align = Align::Center; return *this; }
    Item &withFormat(const QString &f) { format = f; return *this; }
    Item &wrapping(bool on = true) { wrap = on; return *this; }
    Item &runningTotal(bool on = true) { running = on; return *this; }
    Item &pen(double cm) { penWidth = cm; return *this; }
    Item &filled(const QColor &c) { fill = c; return *this; }
    Item &noBorder() { border = false; return *this; }
    Item &inColor(const QColor &c) { color = c; return *this; }
    Item &named(const QString &n) { name = n; return *this; }
};

struct Band {
    enum class Break { None, Before, After };
    double height = 0; // cm
    bool visible = true;
    Break pageBreak = Break::None;
    QList<Item> items;

    Item &label(const QString &text, double left, double top, double width = 0, double height = 0);
    Item &field(const QString &column, double left, double top, double width = 0, double height = 0);
    Item &sum(const QString &column, double left, double top, double width = 0, double height = 0);
    // Rows of the scope; with a column, those where it is not Null.
    Item &count(const QString &column, double left, double top, double width = 0, double height = 0);
    Item &line(double x1, double y1, double x2, double y2);
    Item &box(double left, double top, double width, double height);
    Item &picture(const QImage &image, double left, double top, double width, double height);
    Item &printDate(double left, double top, double width = 0, double height = 0) { return label(QStringLiteral("%d"), left, top, width, height); }
    Item &pageNumber(double left, double top, double width = 0, double height = 0) { return label(QStringLiteral("%p"), left, top, width, height); }
    bool isEmpty() const { return height <= 0 && items.isEmpty(); }
};

// Consecutive rows with equal values of the column form one group; the
// rows must come sorted by it. A group header is never left alone at the
// foot of a page: it moves to the next page with the group's first row.
struct Group {
    QString field;
    Band header;
    Band footer;
};

struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{fromTwips(500), fromTwips(500), fromTwips(500), fromTwips(500)}; // cm
    QSizeF size() const; // cm, in the orientation
};

// A report design. Systems derive their reports from it and fill the
// bands in the constructor.
class Report {
public:
    virtual ~Report() = default;
    QString name;    // the report window's objectName
    QString caption; // the report window's title, %i
    QString subject; // whom it is for (a client, a producer); with the caption, the print job's name
    PageSetup page;
    Band reportHeader;
    Band pageHeader;
    Band detail;
    Band pageFooter;
    Band reportFooter;
    QList<Group> groups; // outermost first
};

// The rows a report prints, with their columns by name.
class Data {
public:
    Data() = default;
    Data(const QStringList &columns, const QList<QVariantList> &rows = {});
    // Runs a select with bound values, read as a list reads it
    // (db::DataControl::readEveryRow: no read holds the file past a slice).
    // Columns that the data file declares as dates come as QDate. On
    // failure the data is empty and *error set. progress, when given, is
    // told the rows read now and then, and how many there are (none while
    // their keys are read); false from it stops the read, and the data is
    // empty with no error. With progress, c must be a connection of the
    // read's own: the progress may repaint windows, whose lists must not
    // read on it.
    static Data fromQuery(db::Connection &c, const QString &sql, const QVariantList &params = {},
                          QString *error = nullptr, const std::function<bool(qint64 done, qint64 count)> &progress = {});

    const QStringList &columns() const { return m_columns; }
    int column(const QString &name) const; // case-insensitive, first of that name; -1
    int rowCount() const { return int(m_packed.size() + m_rows.size()); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const { return value(row, column(name)); }
    // After the rows read from the file.
    void append(const QVariantList &row) { m_rows.append(row); }

private:
    QStringList m_columns;
    // Rows read from the file, each packed in one buffer as SQLite gave
    // its values (db::Statement::packRow): a long report holds its rows
    // in a fraction of the memory of one QVariant a value.
    QList<QByteArray> m_packed;
    QList<bool> m_dates; // columns the data file declares as dates
    QList<QVariantList> m_rows;
};

// Where a placed item came from.
enum class BandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct Placed {
    enum class Kind { Text, Line, Box, Picture };
    Kind kind = Kind::Text;
    QRectF rect; // cm from the paper's top-left corner; a line runs from topLeft to bottomRight
    QString text;
    Font font;
    Align align = Align::Left;
    bool wrap = false;
    QColor color = Qt::black;
    double penWidth = 0.02;
    bool border = true;
    QColor fill;
    QImage image;
    QString source; // the bound column, or the designed caption of a label
    QString name;
    BandKind band = BandKind::Detail;
    int row = -1; // the data row of a detail or group band
};

struct Page {
    int number = 0; // from 1
    QList<Placed> items;
    QList<int> rows; // data rows whose detail band stands on this page

    // Texts in the order they were placed.
    QStringList texts() const;
    // The first text item showing exactly this text; null when none.
    const Placed *find(const QString &text) const;
    // Text items bound to a column (or labels designed with that caption).
    QList<const Placed *> fromSource(const QString &source) const;
};

struct Document {
    QString name;
    QString caption;
    QSizeF paper; // cm
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<Page> pages;
};

struct LayoutOptions {
    QDateTime printed;   // the print date; invalid = now (ui::agora())
    QSizeF paper;        // cm; invalid = the design's paper
    // The pages (from 0) whose items are placed; the others keep only their
    // number and rows. The default places every page.
    int firstKept = 0;
    int lastKept = std::numeric_limits<int>::max();
};

// Told as rows are laid out (rows done, rows in all); false stops the layout.
using RowProgress = std::function<bool(int done, int count)>;
// Lays the report out once into pages; stopped by rows, the pages so far.
Document layout(const Report &report, const Data &data, const LayoutOptions &options = {},
                const RowProgress &rows = {});
// The number of pages, found without placing anything; -1 when stopped.
int pageCount(const Report &report, const Data &data, const LayoutOptions &options = {},
              const RowProgress &counting = {});
// Lays the report out page by page, handing each finished page (items
// placed) and the page count to the callback and then dropping its items,
// so memory grows with a page, not with the report. False from the
// callback, or from counting during the pass that counts the pages first,
// stops the layout.
// pages, when the caller counted them already (pageCount), spares that pass;
// rows is told the rows laid out while the pages are handed over (pages
// outside the kept range take no callback).
void layoutEach(const Report &report, const Data &data, const LayoutOptions &options,
                const std::function<bool(const Document &doc, int page, int pages)> &each,
                const RowProgress &counting = {}, int pages = -1, const RowProgress &rows = {});

// Layout decisions, apart so they can be tested on their own.
// Whether a band of the given height must go to a new page: it does not
// fit above the bottom and the page already holds something of the body.
// A band too tall for an empty page is placed there anyway and runs over.
bool needsNewPage(double y, double height, double bottom, bool pageHasBody);
// The outermost group level whose value differs from the previous row's
// (0 for the first row); groups.size() when the row opens no group.
int firstChangedGroup(const Data &data, const QList<int> &groupColumns, int row);

// A value as the report prints it: Null is empty, dates dd/mm/yyyy unless a
// date format is given, numbers in the Brazilian form, an empty mask
// ("_____-___") blank.
QString formatValue(const QVariant &value, const QString &format = {});
QString formatNumber(double value, const QString &pattern);

// A text too wide (or, wrapping, too tall) for its box is drawn smaller and
// only then cut, by the page painter's rule (print::fitLine): a single line
// with "…" as the mark, a wrapped one after its last whole line.
// Whether a placed text shows whole in its box, smaller if need be.
bool textFits(const Placed &p);
// Where a placed text's letters stand on paper (cm), as drawn; null for
// items that are no text.
QRectF textExtent(const Placed &p);
// The text items of a page whose letters meet, by index in page.items.
QList<QPair<int, int>> overlappingTexts(const Page &page);
// A placed text as it goes onto paper, in the page painter's record: the
// size it is drawn at, its text (cut or not) and its width against its room.
print::PlacedText drawnText(const Placed &p);

// Draws one page on the painter's device, whose origin is the paper's
// top-left corner; one cm is the device's dots per inch / 2.54.
void paintPage(QPainter *painter, const Document &doc, int page);
// The page as a picture at the given resolution (preview).
QImage renderPage(const Document &doc, int page, double dpi);
// Told after each page written or printed (pages done, pages in all);
// false stops the work: a PDF is then not written at all, a print job is
// dropped, and the call returns false with *error empty.
using Progress = std::function<bool(int done, int count)>;
// Writes every page to a PDF file, whole or not at all.
bool writePdf(const Document &doc, const QString &fileName, QString *error = nullptr, const Progress &progress = {});
// Prints the pages the printer's range asks for (all when none).
bool print(const Document &doc, QPrinter *printer, QString *error = nullptr, const Progress &progress = {});
// The same for a report laid out page by page as it is written.
bool writePdf(const Report &report, const Data &data, const LayoutOptions &options, const QString &fileName,
              QString *error = nullptr, const Progress &progress = {});
bool print(const Report &report, const Data &data, const LayoutOptions &options, QPrinter *printer,
           QString *error = nullptr, const Progress &progress = {});

} // namespace report
