#include "dates.h"

#include <QRegularExpression>

namespace db {

QDate parseShownDate(const QString &shown)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const auto m = re.match(shown.trimmed());
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QDate firstDate() { return QDate(1900, 1, 1); }

QDate lastDate() { return QDate(2050, 12, 31); }

bool inCalendar(const QDate &date) { return date.isValid() && date >= firstDate() && date <= lastDate(); }

QString calendarRangeText()
{
    return QStringLiteral("A data deve estar entre %1 e %2.")
        .arg(firstDate().toString(QStringLiteral("dd/MM/yyyy")), lastDate().toString(QStringLiteral("dd/MM/yyyy")));
}

QVariant dateToStorage(const QString &shown, bool *ok)
{
    const QString t = shown.trimmed();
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

QDate dateFromStorageValue(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    return QDate::fromString(stored.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QString dateFromStorage(const QVariant &stored)
{
    const QDate d = dateFromStorageValue(stored);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace db
