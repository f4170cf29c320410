#pragma once
#include "maskedbox.h"

#include <QDate>
#include <QLineEdit>
#include <QVariant>
#include <optional>

// The boxes every window takes amounts, percentages, dates and counts in.
// Each knows the caption of its field, reads its text whole (typed or
// pasted) and, on save, gives an exact value or tells the user, in
// Portuguese and naming the field, what is wrong and brings the field
// forward (focusField): the window then writes nothing.
namespace widgets {

// The caption a box names its field by in its messages.
class NamedField {
public:
    QString field() const { return m_field; }
    void setField(const QString &field) { m_field = field; }

protected:
    explicit NamedField(const QString &field) : m_field(field) {}
    QString m_field;
};

// Money or a percentage, held as whole units (money::parse): typing takes
// digits, one "," and, in a signed box, one "-" in front. In an amount "."
// is a thousands point; a percentage needs none, so there a "." is the
// decimal comma while the box holds no comma (keys 1 2 . 5 give 12,5). A
// paste is taken whole and judged like typing. An amount is at most
// money::maxAmount. Leaving the box shows a valid value formatted
// ("1.234,56"), so what is saved is what is shown. A MaskedBox without a
// mask, so forms that read their boxes as MaskedBox keep doing so.
class AmountBox : public MaskedBox, public NamedField {
    Q_OBJECT
public:
    enum class Kind { Money, Percent };
    AmountBox(QWidget *parent, const QString &field, int decimals = 2, bool negative = false,
              Kind kind = Kind::Money);
    static AmountBox *percent(QWidget *parent, const QString &field, int decimals = 2);

    // Shows at least this many decimals and more only when the value has
    // them (a grade's 2,50 and 12,3456); all of them by default.
    void setShownDecimals(int minimum) { m_shownDecimals = minimum; }

    // Nothing but blanks typed.
    bool isBlank() const;
    // The value shown; none when the box is blank or holds no valid value.
    std::optional<qint64> units() const;
    // The value, blank as 0; none when the text is no valid value.
    std::optional<qint64> unitsOrZero() const;
    // The value when the box takes it: an amount no larger than
    // money::maxAmount, any valid percentage.
    std::optional<qint64> accepted() const;
    // Shows a value formatted.
    void setUnits(qint64 units);
    // Shows a figure the file keeps in single precision (money::fromSingle,
    // to this box's decimals); Null leaves the box blank. While the box
    // reads so (untouched()), storedValue() is the figure whole.
    void setSingle(const QVariant &stored);
    // The value as a double (units / 10^decimals), 0 when blank or invalid:
    // for working out proposals as the user types, never for saving.
    double number() const;

    // The value to save. Blank reads as 0 unless required; a value that is
    // not valid, or blank when required, is refused with the message and
    // false.
    bool read(qint64 *out, bool required = false);

    // The message a box shows when it refuses its text.
    QString refusal() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_decimals;
    bool m_negative;
    Kind m_kind;
    int m_shownDecimals = -1;

    QString shown(qint64 units) const;
};

// A date "dd/mm/yyyy" on a MaskedBox. An impossible date (31/02/2024), a
// half-typed one or one outside the box's range is refused; an empty box is no date (Null when stored).
class DateBox : public MaskedBox, public NamedField {
    Q_OBJECT
public:
    DateBox(QWidget *parent, const QString &field);

    // The date shown; invalid when empty or not a date.
    QDate date() const;
    void setDate(const QDate &date);
    // The date to save: an empty box gives an invalid date (Null) unless
    // required; anything but a real date is refused with the message.
    bool read(QDate *out, bool required = false);
    QString refusal() const;
    // The window's own words for a date that does not exist, in place of
    // the box's ("Data de recebimento inválida.").
    void setRefusal(const QString &message) { m_refusal = message; }
    // The days the box takes, within the calendar (db::firstDate() to
    // db::lastDate() unless set); a date outside is refused with the range.
    void setRange(const QDate &first, const QDate &last);
    bool inRange(const QDate &date) const;

private:
    QString m_refusal;
    QDate m_first;
    QDate m_last;
};

// A whole number within bounds the window gives (an instalment count, a
// year): typing takes digits only; a paste is judged whole.
class CountBox : public QLineEdit, public NamedField {
    Q_OBJECT
public:
    CountBox(QWidget *parent, const QString &field, int minimum, int maximum);

    bool isBlank() const;
    // The number shown when it is a whole number within bounds.
    std::optional<int> value() const;
    void setValue(int value);
    // The number to save. Blank gives 0 when not required; a blank that is
    // required, or any text but a whole number within bounds, is refused
    // with the message.
    bool read(int *out, bool required = true);
    QString refusal() const;

private:
    int m_min;
    int m_max;
};

// A time of day "hh:mm" (typed also "h:mm" or "hhmm"; leaving the box
// shows it as "hh:mm"); an empty box is no time.
class TimeBox : public QLineEdit, public NamedField {
    Q_OBJECT
public:
    TimeBox(QWidget *parent, const QString &field);
    // The time shown, when it is one.
    std::optional<QString> time() const;
    // The time as shown, "hh:mm", or the empty text when the box is empty;
    // anything but a real time is refused with the message.
    bool read(QString *out, bool required = false);
    QString refusal() const;

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

// The refusal of an amount above money::maxAmount, naming its field.
QString amountOverLimit(const QString &field);

// Checks, in tab order, every amount, date, count and time box of the
// container that the user can reach (shown in it, enabled, not read-only)
// and is not blank; the first that holds no valid value is refused with its
// message. Windows run it first on save, so their own checks and the reads
// that follow meet valid values only.
bool checkBoxes(QWidget *container);

// Shows a box's refusal and brings its field forward.
void refuse(QWidget *field, const QString &message);

} // namespace widgets
