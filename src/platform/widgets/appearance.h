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

// Room for a stored value in a line box or a pick list. The width of n
// characters of the box's own font (capitals and digits, as names, plates
// and numbers are kept), frame and margins included.
int widthForChars(const QWidget *box, int chars);
// Room for this text whole in a line box, in the box's own font: frame,
// margins and the cursor after its last character included (a box any
// narrower scrolls its first characters out of sight as it is typed).
int widthForText(const QWidget *box, const QString &text);
// Keeps the line box exactly as wide as widthForText, again after a change
// of its font or style; a masked box at least as wide as its whole mask.
void fitText(QWidget *box, const QString &text);
// Makes the box at least widthForChars wide, and shows its text whole on
// hover whenever the layout still leaves it narrower than the text.
void fitChars(QWidget *box, int chars);
// Only the hover: for a box whose column is longer than a screen allows.
void wholeOnHover(QWidget *box);
// The height a line box, pick list, option or caption needs for a line of
// its own font, frame and margins included.
int heightForFont(const QWidget *box);
// A height a window lays out in twips (in pixels), raised to heightForFont:
// the designed heights were for a smaller font.
int heightAtLeastFont(const QWidget *box, int pixels);
// The width the box has for its text; what a text wider than this shows
// is cut.
int textRoom(const QWidget *box);

} // namespace widgets
