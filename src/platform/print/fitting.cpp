/*
 * Fits one line of text into a width by shrinking the font, and cuts the text only when the
 * smallest allowed size is still too wide. smallestSize sets that limit, lower for text that
 * readsAsNumber accepts.
 */
#include "fitting.h"

#include <QFontMetricsF>

#include <algorithm>

namespace print {

bool readsAsNumber(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u"R$"))
        text = text.mid(2);
    bool digit = false;
    for (const QChar ch : text) {
        if (ch.isDigit())
            digit = true;
        else if (!QStringView(u" .,-+/:%()").contains(ch))
            return false;
    }
    // Marks alone, such as "--", are no number.
    return digit;
}

double smallestSize(double size, QStringView text)
{
    // At 10 points a text stops at 6 and a number at 5; a text designed at 5 stays at 5.
    return std::min(size, std::max(readsAsNumber(text) ? SmallestNumber : SmallestReadable, size * 0.5));
}

FittedLine fitLine(const QString &text, const QFont &font, QPaintDevice *device, double room, double slack)
{
    auto advance = [&](const QFont &f) { return QFontMetricsF(f, device).horizontalAdvance(text); };
    FittedLine fitted{font, text, false};
    const double natural = advance(font);
    if (natural <= room + slack)
        return fitted;
    const double size = font.pointSizeF();
    const double floor = smallestSize(size, text);
    // First guess by proportion: 10 points and 120 wide into 90 gives 7.5.
    double s = std::max(floor, size * room / natural);
    fitted.font.setPointSizeF(s);
    // Sizes are not exactly proportional: step down until it fits.
    while (s > floor && advance(fitted.font) > room + slack) {
        s = std::max(floor, s - ShrinkStep);
        fitted.font.setPointSizeF(s);
    }
    if (advance(fitted.font) > room + slack) {
        fitted.text = QFontMetricsF(fitted.font, device).elidedText(text, Qt::ElideRight, room);
        fitted.cut = true;
    }
    return fitted;
}

} // namespace print
