/*
 * Converts dates between typed text, QDate and stored text, and builds the SQL month filter. Typed
 * text goes through parseShownDate() and toStorage(); a stored value returns through
 * dateFromStorageValue() and is laid out by dateFromStorage(). In between, "no date" is an invalid
 * QDate; going to storage it becomes a null string value. The conversions ignore the calendar
 * limits: 01/01/1800 converts, and inCalendar() is what turns it down.
 */
#include "dates.h"

#include <QRegularExpression>

namespace db {

QDate parseShownDate(const QString &shown)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const auto m = re.match(shown.trimmed());
    if (!m.hasMatch())
        return {};
    // The pattern checks only digits and slashes; 31/02/2024 passes it and becomes invalid here,
    // as QDate(2024, 2, 31).
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QDate firstDate() { return QDate(1900, 1, 1); }

QDate lastDate() { return QDate(2050, 12, 31); }

bool inCalendar(const QDate &date) { return date.isValid() && date >= firstDate() && date <= lastDate(); }

QString calendarRangeText() { return rangeText(firstDate(), lastDate()); }

QString rangeText(const QDate &first, const QDate &last)
{
    return QStringLiteral("A data deve estar entre %1 e %2.")
        .arg(first.toString(QStringLiteral("dd/MM/yyyy")), last.toString(QStringLiteral("dd/MM/yyyy")));
}

QVariant dateToStorage(const QString &shown, bool *ok)
{
    const QString t = shown.trimmed();
    // Nothing typed and unreadable text both return Null, so only *ok tells them apart.
    if (t.isEmpty() || t == QLatin1String("__/__/____")) {
        if (ok)
            *ok = true;
        return QVariant(QMetaType::fromType<QString>());
    }
    const QDate d = parseShownDate(t);
    if (ok)
        *ok = d.isValid();
    return d.isValid() ? toStorage(d) : QVariant(QMetaType::fromType<QString>());
}

QVariant toStorage(const QDate &date)
{
    if (!date.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString monthCondition(const QString &column)
{
    return QStringLiteral("%1 >= ? and %1 < ? and month(%1) = ? and year(%1) = ?").arg(column);
}

QVariantList monthValues(int month, int year)
{
    const QDate first(year, month, 1);
    // No such month: month()/year() match no stored date, nor does an
    // empty range.
    if (!first.isValid())
        return {QStringLiteral(""), QStringLiteral(""), month, year};
    // The upper bound is the first day of the next month, left out by "<": 12/2024 gives
    // 2024-12-01 and 2025-01-01.
    return {toStorage(first), toStorage(first.addMonths(1)), month, year};
}

namespace {
// "yyyy-mm-dd" read digit by digit: grids and forms show dates row after
// row, and the general parser costs more than the rest of the row. Any
// other text is left to it.
bool plainStoredDate(QStringView t, int *y, int *m, int *d)
{
    // Longer text passes, so a time after the date is ignored; the length test must precede the
    // indexing.
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-')
        return false;
    const auto digits = [&t](int from, int count, int *out) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            n = n * 10 + (c - u'0');
        }
        *out = n;
        return true;
    };
    // Stops at the first bad part, so the outputs hold a whole date only when this returns true.
    return digits(0, 4, y) && digits(5, 2, m) && digits(8, 2, d);
}
} // namespace

QDate dateFromStorageValue(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString t = stored.toString();
    int y = 0, m = 0, d = 0;
    if (plainStoredDate(t, &y, &m, &d)) {
        const QDate date(y, m, d);
        if (date.isValid())
            return date;
    }
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString dateFromStorage(const QVariant &stored)
{
    const QDate d = dateFromStorageValue(stored);
    if (!d.isValid())
        return QString();
    // The layout below has room for exactly four year digits.
    if (d.year() < 1000 || d.year() > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    const char16_t shown[10] = {char16_t(u'0' + d.day() / 10), char16_t(u'0' + d.day() % 10), u'/',
                                char16_t(u'0' + d.month() / 10), char16_t(u'0' + d.month() % 10), u'/',
                                char16_t(u'0' + d.year() / 1000), char16_t(u'0' + d.year() / 100 % 10),
                                char16_t(u'0' + d.year() / 10 % 10), char16_t(u'0' + d.year() % 10)};
    // QChar and char16_t share one 16-bit layout, and QString copies the ten units before the
    // local array goes away.
    return QString(reinterpret_cast<const QChar *>(shown), 10);
}

} // namespace db
