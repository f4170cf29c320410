#pragma once
#include <QLineEdit>
#include <QString>
#include <QVariant>

#include <optional>

namespace widgets {

// A masked box as the system's forms have it. Mask characters:
//   #  a digit          ?  a letter          A  a letter or a digit
//   &  any character    9  an optional digit
//   >  following letters to capitals         <  following to small letters
//   \  the next character taken literally
// Every other character is a literal that stays fixed in the box. Empty
// places show the prompt character "_". A typed character that does not fit
// the place at the cursor is dropped (Qt alone would carry it on to a later
// place where it fits).
//
// text() is what the system's code reads: with the prompt included (the
// default) the whole mask with "_" in every empty place, so an empty date box
// reads "__/__/____"; without it, only the typed characters, no literals and
// no prompts (a plate "ABC1234"). text() and setText() hide QLineEdit's own,
// which strip the prompts but keep the literals: call them through a
// MaskedBox pointer, and read text() on textChanged rather than the signal's
// argument.
class MaskedBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedBox(QWidget *parent = nullptr);
    explicit MaskedBox(const QString &mask, QWidget *parent = nullptr);

    // An empty mask makes a plain box; changing the mask clears the box.
    void setMask(const QString &mask);
    QString mask() const { return m_mask; }

    void setPromptInclude(bool include) { m_promptInclude = include; }
    bool promptInclude() const { return m_promptInclude; }

    QString text() const;
    // The mask with "_" in every empty place, whatever promptInclude says.
    QString maskedText() const;
    // Only the typed characters: no literals, no prompts.
    QString clipText() const;
    // Fills the box from the start of the mask; literals of the mask in the
    // text are skipped over, and a "_" leaves its place empty. An empty text
    // clears the box.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    // True when nothing is typed in any place of the mask.
    bool isEmpty() const;
    // The mask with every place holding the widest character it takes in
    // the box's font: the most room the box's text ever needs. Empty
    // without a mask.
    QString widestText() const;

    // A layout never makes a masked box narrower than widestText.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // Shows a value read from the file. A stored value the mask cannot hold
    // (an older form, extra characters) shows cut; untouchedValue() gives it
    // back as stored for as long as the box reads as it was shown, so a save
    // that did not touch the box never writes the cut form.
    void setStoredValue(const QVariant &value);
    // The stored value while the box still reads what setStoredValue
    // showed; nothing once it was edited, or when the value was Null.
    std::optional<QVariant> untouchedValue() const;
    // True while the box reads as a stored value was shown in it; the
    // value itself (Null included) is storedValue().
    bool untouched() const;
    QVariant storedValue() const { return m_stored; }

protected:
    // Records the text now shown as the form of the stored value.
    void shownAsStored(const QVariant &value);

    // Mask characters as Qt's input mask spells them; exposed for tests.
    static QString qtInputMask(const QString &mask);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_mask;
    // Per place of the display text: the mask character that rules it, or
    // a null char for a literal.
    QList<QChar> m_places;
    bool m_promptInclude = true;
    QVariant m_stored;
    QString m_storedShown;
    bool m_hasStored = false;
};

// A stored masked value with no character typed: only the masks'
// punctuation and empty places, at least one of each. Older files left the
// places blank as well as "_" ("__/__/____", "  /  /    ", "   .   .   -  ",
// "(  )    -    "). Punctuation alone ("-", "...") and a plain run of "_"
// are texts; blanks after the last punctuation are padding, not places.
bool isEmptyMask(const QString &text);
// The text as it is shown and printed: an empty mask reads as blank.
QString blankIfEmptyMask(const QString &text);

} // namespace widgets
