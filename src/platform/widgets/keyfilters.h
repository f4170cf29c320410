#pragma once

#include <QChar>
#include <QString>

class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Key filters for boxes, installed once per box; installing the same filter
// twice has no further effect. They filter typed characters only: editing
// and moving keys (Backspace, Delete, arrows, Home/End, Tab, Enter, shortcuts)
// always pass, so they combine with enterMovesNext on the same box.
namespace widgets {

// The character a key press types, or a null char when it types nothing
// printable (editing keys, control characters, shortcuts).
QChar typedChar(const QKeyEvent *ev);

// Drops every typed character but 0-9.
void digitsOnly(QLineEdit *box);

// Drops every typed character not in allowed (the CEP box takes "0123456789-").
// Unlike a validator it judges the key alone, so a stored text with other
// characters can still be edited.
void onlyChars(QLineEdit *box, const QString &allowed);

// Enter/Return moves the focus to the next field in the tab order instead
// of reaching the dialog's default button.
void enterMovesNext(QWidget *field);

// Enter/Return on a button that has the focus presses it (a held key
// presses it once), as the space bar does, instead of reaching the
// dialog's default button.
void enterPresses(QAbstractButton *button);

// Enter/Return in the field presses button (a chooser's "Confirma" from
// its options), as the dialog's default button would.
void enterClicks(QWidget *field, QAbstractButton *button);

// Limits what the user types or pastes to a number of characters (code
// points: an emoji is one and is never cut in half), in place of Qt's
// maxLength, which counts UTF-16 units and cuts a text set by the program.
// A longer text set by the program stays whole; the user can shorten it but
// not lengthen it. Calling it again changes the limit and keeps the text.
void maxChars(QLineEdit *box, int chars);
// The same for a multi-line box: what is typed or pasted past the limit is
// cut at the cursor; a longer text set by the program stays whole.
void maxChars(QPlainTextEdit *box, int chars);
// The characters a box takes: its maxChars limit, else Qt's maxLength.
int charLimit(const QLineEdit *box);
// The characters (code points) of a text.
int charCount(const QString &text);

} // namespace widgets
