#pragma once
#include <QFont>
#include <QString>

class QPaintDevice;

namespace print {

// The one rule by which a text too wide for its room is fitted, on pages
// drawn directly and in reports alike: drawn smaller, down to half its size
// and never below 6 points, and only then cut, with "…" as the mark. A
// number (an amount, a date, a code of digits) cut reads as another value:
// it goes on down to 4 points before it is cut.
constexpr double ShrinkStep = 0.25; // points
// Below this a text is hard to read on paper. A text designed smaller is
// left at its size.
constexpr double SmallestReadable = 6.0; // points
constexpr double SmallestNumber = 4.0;   // points

// Digits with the marks of amounts, dates and codes ("R$ -1.648,12",
// "12/12", "ABC-1234" is not one).
bool readsAsNumber(QStringView text);
// The smallest size a text of the given size is drawn at.
double smallestSize(double size, QStringView text);

struct FittedLine {
    QFont font;   // at the size drawn
    QString text; // cut when it did not fit at the smallest size
    bool cut = false;
};
// One line into a room of the given width, in the device's units; a text
// wider than room + slack is fitted, one no wider is left as it is.
FittedLine fitLine(const QString &text, const QFont &font, QPaintDevice *device, double room, double slack);

} // namespace print
