/*
 * Converts between text, doubles and exact whole units, where 1234 at two decimals means 12,34.
 * Typed text goes through parse, which builds the integer digit by digit without floating point.
 * Doubles become units through round, which fromReal, fromSingle and rounded share, and quotient
 * applies the same half-to-even rule to exact ratios. Units do not carry their scale, so the
 * caller must pass the same decimals when reading and writing a value.
 */
#include "money.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace money {

namespace {

// Zero or a negative n gives 1. 10^18 is the largest power a qint64 holds, so n must not go above
// 18.
qint64 power10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Plain 0 to 9 only: QChar::isDigit also takes digits of other scripts, which parse's subtraction
// of '0' would turn into wrong values.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString trimmed(const QString &text)
{
    // Pasted text may carry non-breaking or thin spaces around the figure.
    qsizetype a = 0, b = text.size();
    while (a < b && text.at(a).isSpace())
        ++a;
    while (b > a && text.at(b - 1).isSpace())
        --b;
    return text.mid(a, b - a);
}

} // namespace

std::optional<qint64> parse(const QString &text, int decimals, bool negative)
{
    QString t = trimmed(text);
    bool minus = false;
    auto takeMinus = [&] {
        if (t.startsWith(u'-')) {
            minus = true;
            t = trimmed(t.mid(1));
        }
    };
    takeMinus();
    if (t.startsWith(QStringLiteral("R$"), Qt::CaseInsensitive)) {
        t = trimmed(t.mid(2));
        // The sign may stand before or after "R$", but only once: in "-R$ -5" the second minus
        // stays in the text and fails the digit check.
        if (!minus)
            takeMinus();
    }
    if (minus && !negative)
        return std::nullopt;

    const qsizetype comma = t.indexOf(u',');
    const QString whole = comma < 0 ? t : t.left(comma);
    const QString fraction = comma < 0 ? QString() : t.mid(comma + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Digits beyond the scale are refused, not rounded: "1,234" is no value at two decimals.
    if (fraction.size() > decimals)
        return std::nullopt;
    for (QChar c : fraction)
        if (!isDigit(c))
            return std::nullopt;

    // The whole part: digits alone, or groups of three after thousand points.
    QString digits;
    if (whole.contains(u'.')) {
        const QStringList groups = whole.split(u'.');
        // "0.100" is no Brazilian amount: a leading group starts with a
        // digit other than 0.
        if (groups.first().isEmpty() || groups.first().size() > 3 || groups.first().startsWith(u'0'))
            return std::nullopt;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups.at(i).size() != 3)
                return std::nullopt;
        digits = groups.join(QString());
    } else {
        digits = whole;
    }
    for (QChar c : digits)
        if (!isDigit(c))
            return std::nullopt;

    qint64 units = 0;
    int significant = 0;
    // Padding the fraction brings it to full units: "1234,5" at two decimals becomes "123450".
    const QString all = digits + fraction.leftJustified(decimals, u'0');
    for (QChar c : all) {
        const int d = c.unicode() - u'0';
        if (significant > 0 || d != 0)
            ++significant;
        // Leading zeros are not counted. Stopping at the sixteenth digit, before the
        // multiplication, keeps units within maxUnits and far from overflow.
        if (significant > 15)
            return std::nullopt;
        units = units * 10 + d;
    }
    return minus ? -units : units;
}

std::optional<double> parsePlain(const QString &text)
{
    const QByteArray t = trimmed(text).toLatin1();
    const char *p = t.constData();
    const char *end = p + t.size();
    const char *digits = p + (p < end && *p == '-' ? 1 : 0);
    int points = 0;
    for (const char *c = digits; c < end; ++c) {
        // Only the first point passes, and only with something on both sides: "1.5" is taken,
        // while ".5", "5." and "1.2.3" fall to the digit check and fail.
        if (*c == '.' && c > digits && c + 1 < end && ++points == 1)
            continue;
        if (*c < '0' || *c > '9')
            return std::nullopt;
    }
    if (digits == end)
        return std::nullopt;
    double v = 0;
    // from_chars ignores the locale, so the point is the decimal mark under any regional setting.
    // A figure too large for a double comes back as an error.
    const auto r = std::from_chars(p, end, v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString format(qint64 units, int decimals)
{
    const bool minus = units < 0;
    // Negating as unsigned also works for the lowest qint64, whose magnitude does not fit a signed
    // one.
    const quint64 magnitude = minus ? quint64(0) - quint64(units) : quint64(units);
    const quint64 scale = quint64(power10(decimals));
    const QString whole = QString::number(magnitude / scale);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A point goes in wherever a multiple of three digits remains: "1234567" gets them before
        // the 2 and the 5.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u'.';
        grouped += whole.at(i);
    }
    // The padding keeps zeros after the comma: 1205 gives 12 and "05", so "12,05".
    if (decimals > 0)
        grouped += u',' + QString::number(magnitude % scale).rightJustified(decimals, u'0');
    return (minus && magnitude != 0 ? QStringLiteral("-") : QString()) + grouped;
}

qint64 round(double x, int decimals)
{
    if (!std::isfinite(x) || x == 0)
        return 0;
    // 15 significant digits in decimal: d.dddddddddddddde±XX.
    char buf[40];
    // Works on the magnitude, with the sign put back at the end, so negative values round as
    // mirror images of positive ones.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    *r.ptr = '\0';
    qint64 mantissa = 0;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantissa = mantissa * 10 + (*p - '0');
    const int exponent = std::atoi(p + 1);
    // x = mantissa × 10^(exponent − 14); units = x × 10^decimals.
    const int shift = exponent - 14 + decimals;
    qint64 units;
    if (shift >= 0) {
        // The mantissa has 15 digits, so a shift of 3 stays below 10^18 and fits; a larger one is
        // past maxUnits anyway.
        if (shift > 3)
            units = maxUnits;
        else
            units = std::min(maxUnits, mantissa * power10(shift));
    } else if (shift < -15) {
        // A mantissa below 10^15 divided by at least 10^16 is under a tenth of a unit.
        units = 0;
    } else {
        // 0.125 at two decimals has mantissa 125000000000000 and shift -13: units is 12 and the
        // rest exactly half, so the even 12 stays. 0.135 gives 13 and a half, and goes up to 14.
        const qint64 div = power10(-shift);
        units = mantissa / div;
        const qint64 rest = mantissa % div;
        const qint64 twice = rest * 2;
        if (twice > div || (twice == div && (units % 2) != 0))
            ++units;
        units = std::min(maxUnits, units);
    }
    return x < 0 ? -units : units;
}

qint64 quotient(__int128 numerator, __int128 denominator)
{
    if (denominator == 0)
        return 0;
    // Moves the sign to the numerator, so the remainder test below compares positive numbers only.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool minus = numerator < 0;
    const __int128 n = minus ? -numerator : numerator;
    __int128 q = n / denominator;
    const __int128 twice = (n % denominator) * 2;
    if (twice > denominator || (twice == denominator && q % 2 != 0))
        ++q;
    // Cut while still 128 bits wide; narrowing first could wrap a huge quotient into a wrong
    // amount.
    const qint64 units = q > maxUnits ? maxUnits : qint64(q);
    return minus ? -units : units;
}

double rounded(double x, int decimals) { return toReal(round(x, decimals), decimals); }

double toReal(qint64 units, int decimals)
{
    // Up to 15 digits of units are exact in a double, so this division rounds only once and
    // round() recovers the same units.
    return double(units) / double(power10(decimals));
}

qint64 fromReal(double stored, int decimals)
{
    // The rule every list, box, total and printed page applies to a stored
    // amount, so a half cent the file may hold shows the same everywhere.
    return round(stored, decimals);
}

qint64 fromReal(const QVariant &stored, int decimals)
{
    if (stored.isNull() || !stored.isValid())
        return 0;
    bool ok = false;
    const double v = stored.toDouble(&ok);
    return ok ? fromReal(v, decimals) : 0;
}

qint64 fromSingle(const QVariant &stored, int decimals)
{
    if (stored.isNull() || !stored.isValid())
        return 0;
    return round(double(float(stored.toDouble())), decimals);
}

} // namespace money
