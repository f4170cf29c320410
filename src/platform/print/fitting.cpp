#include "fitting.h"

#include <QFontMetricsF>

#include <algorithm>

namespace print {

double smallestSize(double size)
{
    return std::min(size, std::max(SmallestReadable, size * 0.5));
}

FittedLine fitLine(const QString &text, const QFont &font, QPaintDevice *device, double room, double slack)
{
    auto advance = [&](const QFont &f) { return QFontMetricsF(f, device).horizontalAdvance(text); };
    FittedLine fitted{font, text, false};
    const double natural = advance(font);
    if (natural <= room + slack)
        return fitted;
    const double size = font.pointSizeF();
    const double floor = smallestSize(size);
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
