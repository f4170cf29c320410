#pragma once
#include <QFont>
#include <QString>

class QPaintDevice;

namespace print {

// The one rule by which a text too wide for its room is fitted, on pages
// drawn directly and in reports alike: drawn smaller, down to half its size
// and never below 6 points, and only then cut, with "…" as the mark.
constexpr double ShrinkStep = 0.25; // points
// Below this a text is hard to read on paper. A text designed smaller is
// left at its size.
constexpr double SmallestReadable = 6.0; // points

// The smallest size a text of the given size is drawn at.
double smallestSize(double size);

struct FittedLine {
    QFont font;   // at the size drawn
    QString text; // cut when it did not fit at the smallest size
    bool cut = false;
};
// One line into a room of the given width, in the device's units; a text
// wider than room + slack is fitted, one no wider is left as it is.
FittedLine fitLine(const QString &text, const QFont &font, QPaintDevice *device, double room, double slack);

} // namespace print
