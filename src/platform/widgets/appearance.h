#pragma once

class QWidget;

namespace widgets {

// A frame disabled only so nothing is typed in it keeps reading as plainly
// as enabled boxes (text, box backgrounds and captions in active colours).
void readableWhenDisabled(QWidget *frame);

// Brings forward every tab page that holds the field, then gives it the
// focus: a validation message never leaves the focus in a box on a hidden tab.
void focusField(QWidget *field);

// A widget shown and hidden as the user works (a filter's box, a total)
// keeps its room while hidden, so nothing else moves under the pointer.
void keepRoomWhenHidden(QWidget *w);

} // namespace widgets
