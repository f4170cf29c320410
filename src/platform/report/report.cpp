/*
 * Turns a report design and a table of rows into pages of placed items, measured in centimetres
 * from the paper's top-left corner. Paginator walks the rows in order, opens pages as bands run
 * out of room and resolves texts as it places them; page-header texts wait for the page to close,
 * and page totals for the page count. layout returns the pages together, while layoutEach learns
 * the count first, if need be by a pass that places no items, then hands over one page at a time.
 * Group breaks compare neighbouring rows, so the rows must arrive sorted by the group columns.
 */
#include "report.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/money/money.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"

#include <QHash>
#include <QLocale>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace report {

// ---------------------------------------------------------------- design

QFont Font::toQFont() const
{
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QSizeF PageSetup::size() const
{
    const QSizeF mm = QPageSize(paper).size(QPageSize::Millimeter);
    const QSizeF cm(mm.width() / 10.0, mm.height() / 10.0);
    // The size is turned after the conversion: A4 is 21.0 x 29.7 cm, and 29.7 x 21.0 in landscape.
    return orientation == QPageLayout::Landscape ? cm.transposed() : cm;
}

namespace {
// The reference returned points into the list, so a caller can go on setting the item. Adding
// another item to the same band may move the list's storage, so finish with one item before adding
// the next.
Item &addItem(QList<Item> &items, Item::Kind kind, double left, double top, double width, double height)
{
    Item it;
    it.kind = kind;
    it.left = left;
    it.top = top;
    it.width = width;
    it.height = height;
    items.append(it);
    return items.last();
}
} // namespace

Item &Band::label(const QString &text, double left, double top, double width, double height)
{
    Item &it = addItem(items, Item::Kind::Label, left, top, width, height);
    it.text = text;
    return it;
}

Item &Band::field(const QString &column, double left, double top, double width, double height)
{
    Item &it = addItem(items, Item::Kind::Field, left, top, width, height);
    it.field = column;
    return it;
}

// A sum is a field with an aggregate set. Which rows it adds is not stored here: the scope of the
// band it stands in decides that at layout.
Item &Band::sum(const QString &column, double left, double top, double width, double height)
{
    Item &it = field(column, left, top, width, height);
    it.aggregate = Aggregate::Sum;
    return it;
}

// With an empty column name it counts the rows of its scope; with a named column, those whose
// value is not null.
Item &Band::count(const QString &column, double left, double top, double width, double height)
{
    Item &it = field(column, left, top, width, height);
    it.aggregate = Aggregate::Count;
    return it;
}

// The end point is stored as an offset from the start, so width or height is negative for a line
// drawn leftwards or upwards. emitBand adds the offset back.
Item &Band::line(double x1, double y1, double x2, double y2)
{
    return addItem(items, Item::Kind::Line, x1, y1, x2 - x1, y2 - y1);
}

Item &Band::box(double left, double top, double width, double height)
{
    return addItem(items, Item::Kind::Box, left, top, width, height);
}

Item &Band::picture(const QImage &image, double left, double top, double width, double height)
{
    Item &it = addItem(items, Item::Kind::Picture, left, top, width, height);
    it.image = image;
    return it;
}

// ---------------------------------------------------------------- data

Data::Data(const QStringList &columns, const QList<QVariantList> &rows)
    : m_columns(columns)
    , m_rows(rows)
{
}

// The first match wins when two names differ only in case. The -1 for an unknown name may be
// passed on to value(), which answers it with an invalid QVariant.
int Data::column(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Data::value(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rowCount())
        return {};
    // Packed rows come first in the numbering and plain rows follow: with 3 packed rows, row 4 is
    // plain row 1.
    if (row >= m_packed.size())
        return m_rows.at(row - m_packed.size()).value(column);
    if (column >= m_columns.size())
        return {};
    QVariant v = db::packedValue(m_packed.at(row), column);
    // A date column whose stored value does not parse keeps that value, so it still prints as it
    // was stored.
    if (m_dates.value(column) && !v.isNull()) {
        const QDate date = db::dateFromStorageValue(v);
        if (date.isValid())
            v = date;
    }
    return v;
}

// The rows come by the select's keys, read in slices and then a batch of
// rows at a time, each its own read: a long report never keeps another
// station's save waiting past one of them, as a single pass over the rows
// would (the rollback journal's writer waits for every reader).
Data Data::fromQuery(db::Connection &c, const QString &sql, const QVariantList &params, QString *error,
                     const std::function<bool(qint64, qint64)> &progress)
{
    if (error)
        error->clear();
    db::DataControl list(c, nullptr);
    list.setRecordSource(sql, params);
    Data d;
    if (!list.readEveryRow([&](const QByteArray &row) {
            d.m_packed.append(row);
            return true;
        }, progress)) {
        if (error)
            *error = list.lastError();
        // A read that did not go through to its end gives an empty Data, not the rows gathered so
        // far.
        return {};
    }
    for (int i = 0; i < list.fieldCount(); ++i) {
        d.m_columns.append(list.fieldName(i));
        d.m_dates.append(list.isDateField(i));
    }
    return d;
}

// ---------------------------------------------------------------- formats

namespace {
// A fixed locale, so month names and decimal commas do not follow the settings of the machine.
const QLocale &ptBr()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// A format made of date parts (d, m, y) and separators, without digit places.
bool isDateFormat(const QString &f)
{
    // Digit places win over date letters, so a pattern such as "0 dias" is a number format
    // although it holds a d.
    if (f.isEmpty() || f.contains(u'#') || f.contains(u'0'))
        return false;
    for (const QChar c : f) {
        const QChar l = c.toLower();
        if (l == u'd' || l == u'm' || l == u'y')
            return true;
    }
    return false;
}

// Reads the pattern run by run: the length of a run of d, m or y picks the form, quoted text is
// copied without its quotes, and other characters pass through. For 5 March 2024, "dd/mm/yy" gives
// 05/03/24.
QString formatDate(const QDate &d, const QString &pattern)
{
    QString out;
    int i = 0;
    const int n = int(pattern.size());
    while (i < n) {
        const QChar c = pattern.at(i).toLower();
        if (c == u'"') {
            const int end = int(pattern.indexOf(u'"', i + 1));
            // A length of -1 takes the rest of the pattern, so an unclosed quote makes everything
            // after it literal.
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c != u'd' && c != u'm' && c != u'y') {
            out += pattern.at(i++);
            continue;
        }
        int run = 1;
        while (i + run < n && pattern.at(i + run).toLower() == c)
            ++run;
        i += run;
        if (c == u'd') {
            if (run == 1) out += QString::number(d.day());
            else if (run == 2) out += QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0'));
            else if (run == 3) out += ptBr().dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else out += ptBr().dayName(d.dayOfWeek(), QLocale::LongFormat);
        } else if (c == u'm') {
            if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0'));
            else if (run == 3) out += ptBr().monthName(d.month(), QLocale::ShortFormat);
            else out += ptBr().monthName(d.month(), QLocale::LongFormat);
        } else {
            if (run <= 2) out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QChar(u'0'));
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
        }
    }
    return out;
}

std::optional<double> toNumber(const QVariant &v)
{
    if (isNull(v))
        return std::nullopt;
    bool ok = false;
    double d = 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // The plain form with a decimal point is tried first, the Brazilian one only if that
        // fails: "1.234" is read as 1.234, while "1.234,5" fails the first try and becomes 1234.5.
        d = s.toDouble(&ok);
        if (!ok)
            d = ptBr().toDouble(s, &ok);
    } else {
        d = v.toDouble(&ok);
    }
    if (!ok)
        return std::nullopt;
    return d;
}

QString generalNumber(double v)
{
    // Whole values below this bound fit a qint64 and print without an exponent. The others keep 15
    // significant digits, which hides binary residue: 0.1 + 0.2 prints as 0,3.
    if (std::abs(v) < 1e15 && v == std::floor(v))
        return QString::number(qint64(v));
    QString s = QString::number(v, 'g', 15);
    s.replace(u'.', u',');
    return s;
}

bool isNumberFormat(const QString &f)
{
    return f.contains(u'#') || f.contains(u'0');
}
} // namespace

namespace {

// One section of a number pattern ("#,##0.00", "\"R$ \"#.##0,00", "0.0%").
struct NumberSection {
    // The core holds the digit places and separators, the other two the literal text around them.
    // minInt and minDec count the zeros that must show, maxDec the decimals the value is rounded
    // to. "R$ #,##0.0#" gives grouping, minInt 1, minDec 1 and maxDec 2.
    QString prefix, core, suffix;
    bool percent = false;
    bool grouping = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
};

// Sections: positive;negative. Literals in quotes or after a backslash.
QStringList numberSections(const QString &pattern)
{
    QStringList sections;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // The quotes stay in the section, because numberSection needs them to tell literals from
        // digit places.
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            sections.append(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    // Added even when empty, so callers can take the first section without a check.
    sections.append(cur);
    return sections;
}

NumberSection numberSection(const QString &section)
{
    NumberSection n;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        QString literal;
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            literal = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(section.size()) : int(end);
        } else if (c == u'\\' && i + 1 < section.size()) {
            literal = section.at(++i);
        } else if (c == u'#' || c == u'0' || ((c == u'.' || c == u',') && n.suffix.isEmpty())) {
            // Literal text after the core starts the suffix and ends the number; later digit
            // places are then printed as plain characters.
            if (n.suffix.isEmpty()) {
                n.core += c;
                continue;
            }
            literal = c;
        } else {
            // Only a percent sign outside quotes and backslashes scales the value by 100. It is
            // printed as well.
            if (c == u'%')
                n.percent = true;
            literal = c;
        }
        (n.core.isEmpty() ? n.prefix : n.suffix) += literal;
    }

    // Which separator is the decimal one: the pattern may be written in the
    // English form ("#,##0.00") or as the Brazilian form shows it
    // ("#.##0,00").
    const QString &core = n.core;
    const qsizetype lastDot = core.lastIndexOf(u'.');
    const qsizetype lastComma = core.lastIndexOf(u',');
    qsizetype decimalAt = -1;
    // With both separators present, the later one is the decimal mark, so "#,##0.00" and
    // "#.##0,00" both mean grouping and two decimals.
    if (lastDot >= 0 && lastComma >= 0) {
        decimalAt = std::max(lastDot, lastComma);
        n.grouping = true;
    } else if (lastDot >= 0 || lastComma >= 0) {
        const QChar sep = lastDot >= 0 ? u'.' : u',';
        const qsizetype at = std::max(lastDot, lastComma);
        const qsizetype after = core.size() - at - 1;
        // A lone separator groups when it is repeated, or when three places follow it and the core
        // starts with #. So "#,##0" groups, while "0,000" has three decimals and "#,##" up to two.
        if (core.count(sep) > 1 || (after == 3 && core.startsWith(u'#')))
            n.grouping = true;
        else
            decimalAt = at;
    }
    const QString intPart = decimalAt >= 0 ? core.left(decimalAt) : core;
    const QString decPart = decimalAt >= 0 ? core.mid(decimalAt + 1) : QString();
    n.minInt = int(intPart.count(u'0'));
    n.minDec = int(decPart.count(u'0'));
    n.maxDec = n.minDec + int(decPart.count(u'#'));
    return n;
}

// The figure a section shows of a value (x 100 for a percentage) in whole
// units of its last decimal, by money's rule; none beyond money's range.
std::optional<qint64> shownUnits(double value, const NumberSection &n)
{
    // Works on the magnitude; the callers put the sign back.
    const double v = std::abs(value) * (n.percent ? 100.0 : 1.0);
    // Checked on the scaled value before it becomes an integer. Infinity and NaN are turned away
    // here as well.
    if (!std::isfinite(v) || v * std::pow(10.0, n.maxDec) >= double(money::maxUnits))
        return std::nullopt;
    return money::round(v, n.maxDec);
}

} // namespace

// Picks the section by the sign, rounds the magnitude to maxDec, then trims optional decimals and
// pads and groups the integer part. With "#,##0.0#", 1234.5 becomes 123450 units, splits into 1234
// and 50, loses the spare zero and prints as 1.234,5.
QString formatNumber(double value, const QString &pattern)
{
    const QStringList sections = numberSections(pattern);
    const bool negative = value < 0;
    QString section = sections.first();
    bool explicitNegative = false;
    // A negative section carries its own sign or brackets, so no minus is added at the end. An
    // empty second section falls back to the first.
    if (negative && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        explicitNegative = true;
    }
    const NumberSection n = numberSection(section);

    // Whole units by money's rule, so a stored half cent prints as the
    // lists show it; a figure beyond its range is rounded as a double,
    // ties to even too.
    QString ip, dp;
    bool showsNonZero = false;
    if (const std::optional<qint64> units = shownUnits(value, n)) {
        const qint64 scale = qint64(std::llround(std::pow(10.0, n.maxDec)));
        ip = QString::number(*units / scale);
        // The remainder loses its leading zeros when it becomes text: 5 hundredths must read "05",
        // or 1.05 would print as 1,5.
        if (n.maxDec > 0)
            dp = QString::number(*units % scale).rightJustified(n.maxDec, u'0');
        showsNonZero = *units != 0;
    } else {
        double v = std::abs(value) * (n.percent ? 100.0 : 1.0);
        const double scale = std::pow(10.0, n.maxDec);
        v = std::nearbyint(v * scale) / scale;
        const QString digits = QString::number(v, 'f', n.maxDec);
        ip = digits;
        if (n.maxDec > 0) {
            const qsizetype dot = digits.indexOf(u'.');
            ip = digits.left(dot);
            dp = digits.mid(dot + 1);
        }
        showsNonZero = v != 0;
    }
    // Zeros go only from the places written as #; the first minDec decimals stay.
    while (dp.size() > n.minDec && dp.endsWith(u'0'))
        dp.chop(1);
    // Without a 0 before the decimal mark the integer zero is left out: "#.00" prints 0.5 as
    // ",50".
    if (ip == QLatin1String("0") && n.minInt == 0)
        ip.clear();
    while (ip.size() < n.minInt)
        ip.prepend(u'0');
    if (n.grouping) {
        // Going from right to left keeps the positions still to come valid: 1234567 gets its dots
        // at 4 and then at 1, giving 1.234.567.
        for (qsizetype pos = ip.size() - 3; pos > 0; pos -= 3)
            ip.insert(pos, u'.');
    }
    QString out = n.prefix + ip;
    if (!dp.isEmpty())
        out += u',' + dp;
    out += n.suffix;
    // The minus depends on the figure shown, not on the value: -0.001 with two decimals prints
    // 0,00. It stands before the prefix, as in "-R$ 5,00".
    if (negative && showsNonZero && !explicitNegative)
        out.prepend(u'-');
    return out;
}

QString formatValue(const QVariant &value, const QString &format)
{
    if (isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // A format without date letters, such as an empty or a number format, falls back to day,
        // month and year.
        return formatDate(value.toDate(), isDateFormat(format) ? format : QStringLiteral("dd/mm/yyyy"));
    case QMetaType::QString: {
        const QString s = value.toString();
        // Text is formatted only when it parses as what the format asks for; otherwise it goes on
        // to the last line of this case and prints as text.
        if (isDateFormat(format)) {
            const QDate d = db::dateFromStorageValue(s);
            if (d.isValid())
                return formatDate(d, format);
        } else if (isNumberFormat(format)) {
            if (const auto n = toNumber(s))
                return formatNumber(*n, format);
        }
        // A masked value stored with nothing typed prints as blank.
        return widgets::blankIfEmptyMask(s);
    }
    // Taken before the number fallback, which would print it as 1 or 0.
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    default:
        break;
    }
    if (const auto n = toNumber(value))
        return isNumberFormat(format) ? formatNumber(*n, format) : generalNumber(*n);
    return value.toString();
}

// ---------------------------------------------------------------- decisions

bool needsNewPage(double y, double height, double bottom, bool pageHasBody)
{
    // The tolerance keeps a band that ends exactly at the bottom from being pushed on by rounding
    // in the sums. A page without a body takes the band whatever its height, since a fresh page
    // would offer no more room.
    constexpr double eps = 1e-6;
    return pageHasBody && y + height > bottom + eps;
}

// Gives the outermost group whose value differs from the row before; that group and those inside
// it are closed and opened again. Row 0 gives 0, so all of them open. No change gives the number
// of groups, which leaves the callers' loops empty. Two nulls count as equal.
int firstChangedGroup(const Data &data, const QList<int> &groupColumns, int row)
{
    if (row <= 0)
        return 0;
    for (int g = 0; g < groupColumns.size(); ++g) {
        const QVariant a = data.value(row - 1, groupColumns.at(g));
        const QVariant b = data.value(row, groupColumns.at(g));
        const bool na = isNull(a), nb = isNull(b);
        if (na != nb || (!na && a != b))
            return g;
    }
    return int(groupColumns.size());
}

// ---------------------------------------------------------------- layout

QStringList Page::texts() const
{
    QStringList out;
    for (const Placed &p : items) {
        if (p.kind == Placed::Kind::Text)
            out.append(p.text);
    }
    return out;
}

// The pointer leads into the page's own items, so it holds only while they are not changed.
const Placed *Page::find(const QString &text) const
{
    for (const Placed &p : items) {
        if (p.kind == Placed::Kind::Text && p.text == text)
            return &p;
    }
    return nullptr;
}

// A field is found by its column name and a label by its text as designed, with its % codes still
// unexpanded.
QList<const Placed *> Page::fromSource(const QString &source) const
{
    QList<const Placed *> out;
    for (const Placed &p : items) {
        if (p.kind == Placed::Kind::Text && p.source.compare(source, Qt::CaseInsensitive) == 0)
            out.append(&p);
    }
    return out;
}

namespace {

// The height for a text that sets none, 1.25 times the font size turned from points into cm: 10 pt
// gives 10 * 1.25 / 72 * 2.54, about 0.44 cm.
double lineHeight(const Font &f)
{
    return f.size * 1.25 / 72.0 * 2.54;
}

// What a band's items read: the row of its fields and the rows of its scope.
struct Scope {
    // A row of -1 makes the fields print blank. For a group on rows 4 to 6, the footer reads row
    // 6, sums [4, 7) and runs over [0, 7).
    int row = -1;    // fields
    int first = 0;   // aggregates: [first, last)
    int last = 0;
    int runEnd = 0;  // running aggregates: [0, runEnd)
};

// Good for one run, since run() moves the document out. The report, the data and the callbacks are
// held by reference or pointer and must outlive it; streamTo and reportRows take effect only when
// called before run().
class Paginator {
public:
    Paginator(const Report &r, const Data &d, const LayoutOptions &o)
        : m_report(r)
        , m_data(d)
    {
        // Taken once, so the date and time codes read the same on every page.
        m_printed = o.printed.isValid() ? o.printed : ui::agora();
        m_firstKept = o.firstKept;
        m_lastKept = o.lastKept;
        m_paper = o.paper.isValid() ? o.paper : r.page.size();
        m_margins = r.page.margins;
        m_width = m_paper.width() - m_margins.left() - m_margins.right();
        for (const Group &g : r.groups)
            m_groupColumns.append(d.column(g.field));
        for (int i = 0; i < d.columns().size(); ++i) {
            const QString key = d.columns().at(i).toLower();
            // The first of two equal names is kept, as Data::column does.
            if (!m_columns.contains(key))
                m_columns.insert(key, i);
        }
    }

    // Hands each finished page to the callback, the page count already known.
    void streamTo(const std::function<bool(const Document &, int, int)> *each, int pageCount)
    {
        m_each = each;
        m_pages = pageCount;
    }

    // Tells the rows laid out, now and then; false from it stops the layout.
    void reportRows(const RowProgress *rows) { m_rows = rows; }
    bool stopped() const { return m_stopped; }

    // Around each row the order is fixed: footers of the groups that ended, innermost first, then
    // headers of those that begin, outermost first, then the detail. Page totals are filled in
    // last.
    Document run()
    {
        m_doc.name = m_report.name;
        m_doc.caption = m_report.caption;
        m_doc.paper = m_paper;
        m_doc.orientation = m_paper.width() > m_paper.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
        const int n = m_data.rowCount();
        const int levels = int(m_groupColumns.size());
        openPage(true);

        std::vector<int> groupStart(levels, 0);
        for (int i = 0; i < n && !m_stopped; ++i) {
            if (m_rows && i % 256 == 0 && !(*m_rows)(i, n)) {
                m_stopped = true;
                break;
            }
            const int changed = firstChangedGroup(m_data, m_groupColumns, i);
            if (i > 0) {
                // A closing group's footer reads its last row, i - 1, and sums from its start up
                // to but not including i.
                for (int g = levels - 1; g >= changed; --g)
                    placeBand(m_report.groups.at(g).footer, BandKind::GroupFooter, groupScope(groupStart[g], i, i - 1));
            }
            // A group's headers stand on the page of its first row.
            double keep = visibleHeight(m_report.detail);
            // keep is the height that must still fit on the page together. Headers of 1.0 and 0.8
            // cm over a 0.5 cm detail ask for 2.3 cm at the first header, 1.3 at the second and
            // 0.5 at the detail.
            for (int g = changed; g < levels; ++g)
                keep += visibleHeight(m_report.groups.at(g).header);
            for (int g = changed; g < levels; ++g) {
                groupStart[g] = i;
                // groupEnd looks ahead, so a header can show totals of rows that are not placed
                // yet.
                placeBand(m_report.groups.at(g).header, BandKind::GroupHeader, groupScope(i, groupEnd(g, i), i), keep);
                keep -= visibleHeight(m_report.groups.at(g).header);
            }
            placeBand(m_report.detail, BandKind::Detail, Scope{i, i, i + 1, i + 1}, keep, i);
        }
        // A stopped run skips the closing footers and the page totals, so its document is
        // incomplete.
        if (m_stopped)
            return std::move(m_doc);
        if (n > 0) {
            // No later row reveals the end of the last groups, so they are closed here.
            for (int g = levels - 1; g >= 0; --g)
                placeBand(m_report.groups.at(g).footer, BandKind::GroupFooter, groupScope(groupStart[g], n, n - 1));
        }
        // Without rows this scope is row -1 over [0, 0): fields are blank and sums are zero.
        placeBand(m_report.reportFooter, BandKind::ReportFooter, Scope{n - 1, 0, n, n});
        closePage();

        const QString count = QString::number(m_doc.pages.size());
        // The text is expanded anew from the design rather than patched, so the other codes are
        // not read twice. When pages are streamed, closePage has already emptied this list.
        for (const Pending &p : std::as_const(m_pageCount)) {
            Placed &placed = m_doc.pages[p.page].items[p.index];
            placed.text = expand(p.item->text, p.page + 1, count);
        }
        return std::move(m_doc);
    }

private:
    // Holds positions instead of a pointer to the placed item, because the lists of pages and
    // items may still grow and move.
    struct Pending {
        int page;
        int index;
        const Item *item;
    };

    static double visibleHeight(const Band &b) { return (b.visible && !b.isEmpty()) ? b.height : 0; }

    static Scope groupScope(int first, int last, int row) { return Scope{row, first, last, last}; }

    // Steps forward while only deeper groups change; a change at this level or at an outer one
    // ends the group.
    int groupEnd(int level, int from) const
    {
        int j = from + 1;
        while (j < m_data.rowCount() && firstChangedGroup(m_data, m_groupColumns, j) > level)
            ++j;
        return j;
    }

    double bottomOfBody() const
    {
        // The page footer's room is held back from the start, so closePage can place it at this
        // height.
        return m_paper.height() - m_margins.bottom() - visibleHeight(m_report.pageFooter);
    }

    void openPage(bool first)
    {
        if (!m_doc.pages.isEmpty())
            closePage();
        Page p;
        p.number = int(m_doc.pages.size()) + 1;
        m_doc.pages.append(p);
        m_y = m_margins.top();
        m_hasBody = false;
        // Rows numbered from here up to m_rowsPlaced are the page's own; pageScope reads them when
        // the page closes.
        m_pageFirstRow = m_rowsPlaced;
        m_pageHeaderItems.clear();
        if (first && m_report.reportHeader.visible && !m_report.reportHeader.isEmpty()) {
            const int n = m_data.rowCount();
            emitBand(m_report.reportHeader, BandKind::ReportHeader, Scope{n > 0 ? 0 : -1, 0, n, n}, m_y);
            m_y += m_report.reportHeader.height;
            m_hasBody = true;
            if (m_report.reportHeader.pageBreak == Band::Break::After)
                m_pendingBreak = true;
        }
        const Band &ph = m_report.pageHeader;
        if (ph.visible && !ph.isEmpty()) {
            // Its texts wait for the page's rows to be known.
            const int from = int(m_doc.pages.last().items.size());
            emitBand(ph, BandKind::PageHeader, Scope{}, m_y, /*resolve*/ false);
            for (int i = from; i < m_doc.pages.last().items.size(); ++i)
                m_pageHeaderItems.append(i);
            // A page header does not set m_hasBody, so a page that holds nothing else is not left
            // behind by a break.
            m_y += ph.height;
        }
    }

    // The header's running totals stop before the page and the footer's include it, which gives
    // amounts brought and carried forward. On a page with rows 20 to 39 the header runs over [0,
    // 20) and the footer over [0, 40).
    Scope pageScope(bool header) const
    {
        const int first = m_pageFirstRow;
        const int last = m_rowsPlaced;
        // A page without detail rows has blank fields but keeps its running totals.
        if (first >= last)
            return Scope{-1, first, last, header ? first : last};
        return header ? Scope{first, first, last, first} : Scope{last - 1, first, last, last};
    }

    void closePage()
    {
        Page &page = m_doc.pages.last();
        const Scope hs = pageScope(true);
        for (int index : std::as_const(m_pageHeaderItems)) {
            Placed &p = page.items[index];
            // Lines, boxes and pictures have no entry here and stay as placed.
            const Item *item = m_sourceItems.value(index);
            if (item)
                p.text = itemText(*item, hs, int(m_doc.pages.size()) - 1, index);
        }
        m_pageHeaderItems.clear();
        m_sourceItems.clear();
        const Band &pf = m_report.pageFooter;
        if (pf.visible && !pf.isEmpty())
            emitBand(pf, BandKind::PageFooter, pageScope(false), bottomOfBody());
        // This comes after the footer is placed, so the callback sees a finished page with its
        // totals filled in. m_pages must therefore be known beforehand.
        if (m_each && kept()) {
            const int index = int(m_doc.pages.size()) - 1;
            for (const Pending &p : std::as_const(m_pageCount))
                page.items[p.index].text = expand(p.item->text, index + 1, QString::number(m_pages));
            m_pageCount.clear();
            if (!(*m_each)(m_doc, index, m_pages))
                m_stopped = true;
            // Only the items are released; the page stays in the list, because the list's length
            // numbers the pages.
            page.items = {};
        }
    }

    // Whether the page being laid out gets its items placed.
    bool kept() const
    {
        // Pages outside the range still advance m_y and break as usual, so those inside it come
        // out as in a full run.
        const int index = int(m_doc.pages.size()) - 1;
        return index >= m_firstKept && index <= m_lastKept;
    }

    void placeBand(const Band &band, BandKind kind, const Scope &scope, double keep = -1, int detailRow = -1)
    {
        if (!band.visible || band.isEmpty())
            return;
        // A requested break is dropped when the page has no body yet, which avoids a blank page.
        if ((m_pendingBreak || band.pageBreak == Band::Break::Before) && m_hasBody)
            openPage(false);
        m_pendingBreak = false;
        // If the break above has just opened a page, m_hasBody is false and this cannot open
        // another.
        if (needsNewPage(m_y, std::max(keep, band.height), bottomOfBody(), m_hasBody))
            openPage(false);
        // The row is counted after the breaks are settled, so it belongs to the page it prints on
        // and the footer of the page just closed leaves it out.
        if (detailRow >= 0) {
            m_doc.pages.last().rows.append(detailRow);
            ++m_rowsPlaced;
        }
        emitBand(band, kind, scope, m_y);
        m_y += band.height;
        m_hasBody = true;
        if (band.pageBreak == Band::Break::After)
            m_pendingBreak = true;
    }

    void emitBand(const Band &band, BandKind kind, const Scope &scope, double top, bool resolve = true)
    {
        // The caller advances m_y itself, so skipping the items here does not alter the layout.
        if (!kept())
            return;
        Page &page = m_doc.pages.last();
        const int pageIndex = int(m_doc.pages.size()) - 1;
        for (const Item &item : band.items) {
            Placed p;
            p.band = kind;
            p.row = (kind == BandKind::Detail || kind == BandKind::GroupHeader || kind == BandKind::GroupFooter) ? scope.row : -1;
            p.name = item.name;
            p.color = item.color;
            p.penWidth = item.penWidth;
            const double x = m_margins.left() + item.left;
            const double y = top + item.top;
            switch (item.kind) {
            case Item::Kind::Line:
                p.kind = Placed::Kind::Line;
                p.rect = QRectF(QPointF(x, y), QPointF(x + item.width, y + item.height));
                break;
            case Item::Kind::Box:
            case Item::Kind::Picture:
                p.kind = item.kind == Item::Kind::Box ? Placed::Kind::Box : Placed::Kind::Picture;
                p.rect = QRectF(x, y, item.width, item.height);
                p.border = item.border;
                p.fill = item.fill;
                p.image = item.image;
                break;
            case Item::Kind::Label:
            case Item::Kind::Field: {
                p.kind = Placed::Kind::Text;
                // A text without a width reaches to the right margin: on 21 cm paper with margins
                // of 1 cm, one at left 4 gets 15 cm.
                const double w = item.width > 0 ? item.width : m_width - item.left;
                const double h = item.height > 0 ? item.height : lineHeight(item.font);
                p.rect = QRectF(x, y, w, h);
                p.font = item.font;
                p.align = item.align;
                p.wrap = item.wrap;
                p.source = item.kind == Item::Kind::Field ? item.field : item.text;
                // The item is appended after the switch, so the present size is the index it will
                // have. Texts to be filled in later are found by it.
                const int index = int(page.items.size());
                if (resolve)
                    p.text = itemText(item, scope, pageIndex, index);
                else
                    m_sourceItems.insert(index, &item);
                break;
            }
            }
            page.items.append(p);
        }
    }

    QString itemText(const Item &item, const Scope &s, int pageIndex, int index)
    {
        if (item.kind == Item::Kind::Label) {
            // The total may not be known yet, so the place is noted and expand leaves the %P
            // standing until then.
            if (item.text.contains(QLatin1String("%P")))
                m_pageCount.append(Pending{pageIndex, index, &item});
            return expand(item.text, pageIndex + 1, QString());
        }
        const int col = columnOf(item.field);
        switch (item.aggregate) {
        case Aggregate::None:
            // An unknown column or a row of -1 reads as an invalid value, which prints blank.
            return formatValue(m_data.value(s.row, col), item.format);
        case Aggregate::Sum: {
            const int a = item.running ? 0 : s.first;
            const int b = item.running ? s.runEnd : s.last;
            // A formatted sum adds the figures its rows print, so the total
            // on paper is the sum of the amounts above it.
            if (isNumberFormat(item.format)) {
                // Three rows of 0.333 shown with two decimals print 0,33 each, so the total is
                // 0,99 and not the 1,00 their raw sum would round to.
                const NumberSection n = numberSection(numberSections(item.format).first());
                // A percentage is divided by 100 here because formatNumber multiplies it again.
                if (const std::optional<qint64> units = shownSum(col, n, a, b))
                    return formatValue(money::toReal(*units, n.maxDec) / (n.percent ? 100.0 : 1.0), item.format);
            }
            // Without a number format, or with a figure beyond money's range, the raw values are
            // added instead.
            return formatValue(sumRange(col, a, b), item.format);
        }
        case Aggregate::Count: {
            const int a = item.running ? 0 : s.first;
            const int b = item.running ? s.runEnd : s.last;
            return money::format(item.field.isEmpty() ? b - a : countRange(col, a, b), 0);
        }
        }
        return {};
    }

    // Goes through the text once, so a % inside the caption it inserts is not expanded in turn. An
    // unknown code keeps its percent sign, and a lone % at the end is copied.
    QString expand(const QString &text, int page, const QString &pageCount) const
    {
        if (!text.contains(u'%'))
            return text;
        QString out;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c != u'%' || i + 1 >= text.size()) {
                out += c;
                continue;
            }
            const QChar code = text.at(++i);
            switch (code.unicode()) {
            case 'd': out += formatDate(m_printed.date(), QStringLiteral("dd/mm/yyyy")); break;
            case 'D': out += formatDate(m_printed.date(), QStringLiteral("d \"de\" mmmm \"de\" yyyy")); break;
            case 't': out += m_printed.time().toString(QStringLiteral("hh:mm")); break;
            case 'T': out += m_printed.time().toString(QStringLiteral("hh:mm:ss")); break;
            case 'p': out += QString::number(page); break;
            case 'P': out += pageCount.isEmpty() ? QStringLiteral("%P") : pageCount; break;
            case 'i': out += m_report.caption; break;
            case '%': out += u'%'; break;
            default: out += c; out += code; break;
            }
        }
        return out;
    }

    int columnOf(const QString &name) const
    {
        return name.isEmpty() ? -1 : m_columns.value(name.toLower(), -1);
    }

    // Entry r holds the total of the rows before r, so a range costs one subtraction. Values 5, 7
    // and 2 give 0, 5, 12, 14, and rows [1, 3) sum to 14 - 5 = 9. Built when a column is first
    // asked for; a std::map keeps the returned reference valid as other columns are added.
    const std::vector<double> &prefix(int col, bool counts)
    {
        auto &cache = counts ? m_countPrefix : m_sumPrefix;
        auto it = cache.find(col);
        if (it != cache.end())
            return it->second;
        std::vector<double> v(size_t(m_data.rowCount()) + 1, 0.0);
        for (int r = 0; r < m_data.rowCount(); ++r) {
            const QVariant value = m_data.value(r, col);
            double add = 0;
            if (counts)
                add = isNull(value) ? 0 : 1;
            else if (const auto n = toNumber(value))
                add = *n;
            v[size_t(r) + 1] = v[size_t(r)] + add;
        }
        return cache.emplace(col, std::move(v)).first->second;
    }

    // Sums of the rows' figures as a number section shows them, in its
    // units; none when a value lies beyond money's range.
    std::optional<qint64> shownSum(int col, const NumberSection &n, int a, int b)
    {
        if (col < 0 || b <= a)
            return 0;
        // Decimals and percentage are what change a rounded figure, so formats alike in both share
        // their sums.
        const auto key = std::make_tuple(col, n.maxDec, n.percent);
        auto it = m_shownPrefix.find(key);
        if (it == m_shownPrefix.end()) {
            std::vector<qint64> v(size_t(m_data.rowCount()) + 1, 0);
            bool exact = true;
            for (int r = 0; r < m_data.rowCount() && exact; ++r) {
                qint64 add = 0;
                if (const auto x = toNumber(m_data.value(r, col))) {
                    const std::optional<qint64> u = shownUnits(*x, n);
                    exact = u.has_value();
                    // shownUnits drops the sign, so it is put back before adding.
                    add = *x < 0 ? -u.value_or(0) : u.value_or(0);
                }
                v[size_t(r) + 1] = v[size_t(r)] + add;
            }
            // An empty vector marks the column as beyond range and is cached like the rest, so the
            // scan is not repeated. A usable one has at least its leading zero.
            if (!exact)
                v.clear();
            it = m_shownPrefix.emplace(key, std::move(v)).first;
        }
        if (it->second.empty())
            return std::nullopt;
        return it->second[size_t(b)] - it->second[size_t(a)];
    }

    double sumRange(int col, int a, int b)
    {
        if (col < 0 || b <= a)
            return 0;
        const auto &p = prefix(col, false);
        return p[size_t(b)] - p[size_t(a)];
    }

    int countRange(int col, int a, int b)
    {
        if (col < 0 || b <= a)
            return 0;
        const auto &p = prefix(col, true);
        return int(std::lround(p[size_t(b)] - p[size_t(a)]));
    }

    const Report &m_report;
    const Data &m_data;
    QDateTime m_printed;
    QSizeF m_paper;
    QMarginsF m_margins;
    double m_width = 0;
    QList<int> m_groupColumns;
    QHash<QString, int> m_columns;
    Document m_doc;
    double m_y = 0;
    bool m_hasBody = false;
    bool m_pendingBreak = false;
    // Counts detail rows over the whole report, not just the open page.
    int m_rowsPlaced = 0;
    int m_pageFirstRow = 0;
    // Indexes into the open page's items, as are the keys of m_sourceItems; both are cleared when
    // the page closes.
    QList<int> m_pageHeaderItems;
    QHash<int, const Item *> m_sourceItems;
    QList<Pending> m_pageCount;
    std::map<int, std::vector<double>> m_sumPrefix;
    std::map<std::tuple<int, int, bool>, std::vector<qint64>> m_shownPrefix;
    std::map<int, std::vector<double>> m_countPrefix;
    // Counted from 0 with both ends included; a last below the first keeps no page.
    int m_firstKept = 0;
    int m_lastKept = std::numeric_limits<int>::max();
    const std::function<bool(const Document &, int, int)> *m_each = nullptr;
    int m_pages = 0;
    const RowProgress *m_rows = nullptr;
    bool m_stopped = false;
};

} // namespace

Document layout(const Report &report, const Data &data, const LayoutOptions &options, const RowProgress &rows)
{
    Paginator p(report, data, options);
    if (rows)
        p.reportRows(&rows);
    return p.run();
}

int pageCount(const Report &report, const Data &data, const LayoutOptions &options, const RowProgress &counting)
{
    LayoutOptions none = options;
    // The range 1 to 0 holds no page, so bands only take up height and no text is formatted, yet
    // the breaks fall where they do in a real run.
    none.firstKept = 1;
    none.lastKept = 0;
    Paginator p(report, data, none);
    if (counting)
        p.reportRows(&counting);
    const int pages = int(p.run().pages.size());
    // Being stopped is told apart from a count by -1, since the pages reached so far would
    // mislead.
    return p.stopped() ? -1 : pages;
}

void layoutEach(const Report &report, const Data &data, const LayoutOptions &options,
                const std::function<bool(const Document &doc, int page, int pages)> &each,
                const RowProgress &counting, int pages, const RowProgress &rows)
{
    // A caller that has already counted passes pages and saves a pass over the rows. counting
    // follows that first pass, rows the second.
    const int count = pages >= 0 ? pages : pageCount(report, data, options, counting);
    if (count < 0)
        return;
    Paginator p(report, data, options);
    p.streamTo(&each, count);
    if (rows)
        p.reportRows(&rows);
    // The returned document is dropped: its pages went to the callback as they closed.
    p.run();
}

} // namespace report
