#pragma once

class QWidget;

namespace widgets {

// A frame disabled only so nothing is typed in it keeps reading as plainly
// as enabled boxes (text, box backgrounds and captions in active colours).
void readableWhenDisabled(QWidget *frame);

// Brings forward every tab page that holds the field, then gives it the
// focus: a validation message never leaves the focus in a box on a hidden tab.
void focusField(QWidget *field);

} // namespace widgets
