#pragma once
#include <QStringList>

class QWidget;

namespace widgets {

// What a user can change in a window (boxes, lists, options, check boxes,
// sliders and table cells), taken once the window has shown what it read,
// so its "Cancela" asks before discarding only when something differs.
class InputSnapshot {
public:
    void take(const QWidget *window);
    // True when a value differs from the one taken, or nothing was taken.
    bool changed(const QWidget *window) const;

private:
    bool m_taken = false;
    QStringList m_values;
};

} // namespace widgets
