#pragma once

class QWidget;

namespace widgets {

// A frame disabled only so nothing is typed in it keeps reading as plainly
// as enabled boxes (text, box backgrounds and captions in active colours).
void readableWhenDisabled(QWidget *frame);

} // namespace widgets
