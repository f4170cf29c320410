/*
 * Reads the amounts, dates, counts and times a user types, each box turning its text into an
 * optional value that is empty when the text will not do. A box's read hands that value to take,
 * which writes the result or shows the box's own refusal and sends the focus there. checkBoxes
 * applies the same tests to a whole container in tab order; blank boxes pass there, and only read
 * can require them. Key filters drop wrong characters early, but pasted ones get past them, so the
 * parse has the last word.
 */
#include "numberboxes.h"

#include "appearance.h"
#include "keyfilters.h"
#include "platform/money/money.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"

#include <QKeyEvent>
#include <QStackedWidget>
#include <QTime>

#include <functional>
#include <type_traits>

namespace widgets {

void refuse(QWidget *field, const QString &message)
{
    ui::message(field ? field->window() : nullptr, message, QStringLiteral("Aviso"), ui::Icon::Exclamation);
    focusField(field);
}

namespace {

// Shown in the container, counting a page of a tab or stack that is not the
// current one as shown: focusField brings it forward.
bool reachable(QWidget *w, QWidget *container)
{
    // isHidden speaks of the widget's own state, not of one inside a hidden parent, so each level
    // up to the container is asked.
    for (QWidget *a = w; a && a != container; a = a->parentWidget()) {
        if (a->isHidden() && !qobject_cast<QStackedWidget *>(a->parentWidget()))
            return false;
    }
    return w->isEnabled();
}

// The refusal of a box of the kind that the user can type in and that holds
// something but no value of its kind; none otherwise.
template <typename Box, typename HoldsNoValue>
auto kind(HoldsNoValue holdsNoValue)
{
    return [holdsNoValue](QWidget *w) -> std::optional<QString> {
        // The cast gives null for a widget of another kind, so a checker can be run on any widget
        // and its test only ever gets a real box.
        auto *box = qobject_cast<Box *>(w);
        if (!box || box->isReadOnly() || !holdsNoValue(box))
            return std::nullopt;
        return box->refusal();
    };
}

// What a box's read gives: the blank value for a blank box the window does
// not require; else the box's value, or its refusal shown and false.
template <typename Box, typename T>
bool take(Box *box, bool blank, const std::type_identity_t<T> &blankValue, const std::optional<T> &value, T *out)
{
    // *out is written only when true is returned; a refused box leaves the caller's variable as it
    // was. blankValue takes no part in deducing T, which is why a plain 0 can stand for a qint64.
    if (blank) {
        *out = blankValue;
        return true;
    }
    if (!value) {
        refuse(box, box->refusal());
        return false;
    }
    *out = *value;
    return true;
}

} // namespace

bool checkBoxes(QWidget *container)
{
    if (!container)
        return true;
    static const std::function<std::optional<QString>(QWidget *)> kinds[] = {
        kind<AmountBox>([](AmountBox *a) { return !a->isBlank() && !a->accepted(); }),
        kind<DateBox>([](DateBox *d) { return !d->isEmpty() && !d->inRange(d->date()); }),
        kind<CountBox>([](CountBox *c) { return !c->isBlank() && !c->value(); }),
        kind<TimeBox>([](TimeBox *t) { return !t->text().trimmed().isEmpty() && !t->time(); }),
    };
    // The focus chain is a ring through the whole window, so the walk ends back at the container
    // and skips widgets outside it. The first bad box stops it, so the user gets one message at a
    // time.
    for (QWidget *w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w) || !reachable(w, container))
            continue;
        for (const auto &refusal : kinds) {
            if (const std::optional<QString> message = refusal(w)) {
                refuse(w, *message);
                return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------- amounts

AmountBox::AmountBox(QWidget *parent, const QString &field, int decimals, bool negative, Kind kind)
    : MaskedBox(parent), NamedField(field), m_decimals(decimals), m_negative(negative), m_kind(kind)
{
    setAlignment(Qt::AlignRight);
    // Room for the largest value with its points, sign and "R$ " when pasted.
    setMaxLength(40);
}

AmountBox *AmountBox::percent(QWidget *parent, const QString &field, int decimals)
{
    return new AmountBox(parent, field, decimals, false, Kind::Percent);
}

bool AmountBox::isBlank() const { return QLineEdit::text().trimmed().isEmpty(); }

std::optional<qint64> AmountBox::units() const
{
    // Only a single point without a comma is turned: "12.5" is parsed as "12,5", while "1.234,5"
    // and "1.234.567" go to the parser as they stand.
    QString t = QLineEdit::text();
    // What typing would have made of a pasted "12.5".
    if (m_kind == Kind::Percent && !t.contains(u',') && t.count(u'.') == 1)
        t.replace(u'.', u',');
    return money::parse(t, m_decimals, m_negative);
}

std::optional<qint64> AmountBox::accepted() const
{
    const std::optional<qint64> v = units();
    // The limit holds on both sides of zero and for money only. An empty result means either
    // unreadable text or too large a value; refusal tells them apart by asking units() again.
    if (v && m_kind == Kind::Money && (*v > money::maxAmount || *v < -money::maxAmount))
        return std::nullopt;
    return v;
}

QString amountOverLimit(const QString &field)
{
    return QStringLiteral("O valor de \"%1\" não pode passar de R$ %2.").arg(field, money::format(money::maxAmount));
}

std::optional<qint64> AmountBox::unitsOrZero() const
{
    // Only a blank box counts as 0; unreadable text still gives an empty result, and the money
    // limit is not applied here.
    return isBlank() ? std::optional<qint64>(0) : units();
}

QString AmountBox::shown(qint64 units) const
{
    QString t = money::format(units, m_decimals);
    // Cuts trailing zeros down to m_shownDecimals and no further: with 4 decimals and 2 shown,
    // "12,5000" becomes "12,50" and "12,5250" becomes "12,525". A negative m_shownDecimals cuts
    // nothing.
    for (int extra = m_shownDecimals < 0 ? 0 : m_decimals - m_shownDecimals; extra > 0 && t.endsWith(u'0'); --extra)
        t.chop(1);
    return t;
}

void AmountBox::setUnits(qint64 units) { setText(shown(units)); }

void AmountBox::setSingle(const QVariant &stored)
{
    if (stored.isNull())
        clear();
    else
        setUnits(money::fromSingle(stored, m_decimals));
    // Keeps the value as it was stored, not its formatted form, and must come after the text is
    // set, since it records what is shown.
    shownAsStored(stored);
}

double AmountBox::number() const { return money::toReal(units().value_or(0), m_decimals); }

QString AmountBox::refusal() const
{
    if (isBlank())
        return QStringLiteral("Informe o valor de \"%1\".").arg(m_field);
    if (units() && !accepted())
        return amountOverLimit(m_field);
    if (m_kind == Kind::Percent)
        return QStringLiteral("O percentual de \"%1\" não é válido. Digite só o número, com até %2 casas "
                              "depois da vírgula (por exemplo 12,5).")
            .arg(m_field)
            .arg(m_decimals);
    return QStringLiteral("O valor de \"%1\" não é válido. Digite o valor em reais, com vírgula antes dos "
                          "centavos (por exemplo 1.234,56)%2.")
        .arg(m_field, m_negative ? QString() : QStringLiteral(", sem sinal"));
}

bool AmountBox::read(qint64 *out, bool required)
{
    return take(this, isBlank() && !required, 0, accepted(), out);
}

void AmountBox::keyPressEvent(QKeyEvent *event)
{
    const QChar c = typedChar(event);
    if (!c.isNull() && !isReadOnly()) {
        // What stays of the text once the typing replaces the selection.
        QString kept = QLineEdit::text();
        const qsizetype at = hasSelectedText() ? selectionStart() : cursorPosition();
        if (hasSelectedText())
            kept.remove(selectionStart(), selectedText().size());
        // Judged on what will be left of the text: with "1,50" wholly selected, a typed comma is
        // fine because the old one goes.
        const bool comma = m_decimals > 0 && !kept.contains(u',');
        if (c == u'.' && m_kind == Kind::Percent) {
            // The keypad's point, typed as the comma it means.
            if (!comma) {
                event->accept();
                return;
            }
            // The base class gets a comma key made here, and its outcome is copied to the real
            // event, which is the one Qt looks at afterwards.
            QKeyEvent virgula(event->type(), Qt::Key_Comma, event->modifiers(), QStringLiteral(","));
            MaskedBox::keyPressEvent(&virgula);
            event->setAccepted(virgula.isAccepted());
            return;
        }
        // Thousand points stand before the comma only.
        const bool takes = (c >= u'0' && c <= u'9') || (c == u'.' && !kept.left(at).contains(u','))
            || (c == u',' && comma)
            || (c == u'-' && m_negative && at == 0 && !kept.contains(u'-'));
        // In "12,5" a point is taken at position 1 and dropped at position 4. The number of
        // decimals is not checked here.
        if (!takes) {
            event->accept();
            return;
        }
    }
    MaskedBox::keyPressEvent(event);
}

void AmountBox::focusOutEvent(QFocusEvent *event)
{
    MaskedBox::focusOutEvent(event);
    if (isReadOnly() || isBlank())
        return;
    // Unreadable text stays as typed for the user to mend. units() is asked rather than
    // accepted(), so a value over the limit is formatted too.
    if (const auto v = units()) {
        const QString formatted = shown(*v);
        if (formatted != QLineEdit::text())
            setText(formatted);
    }
}

// ------------------------------------------------------------------ dates

DateBox::DateBox(QWidget *parent, const QString &field)
    : MaskedBox(QStringLiteral("##/##/####"), parent), NamedField(field), m_first(db::firstDate()),
      m_last(db::lastDate())
{
}

void DateBox::setRange(const QDate &first, const QDate &last)
{
    // The range can only narrow the span from db::firstDate to db::lastDate. Both ends are
    // included, and with first after last no date passes.
    m_first = std::max(first, db::firstDate());
    m_last = std::min(last, db::lastDate());
}

bool DateBox::inRange(const QDate &date) const
{
    return date.isValid() && date >= m_first && date <= m_last;
}

// The form parsed follows promptInclude: a half-typed date arrives as "12/__/____" with it and as
// "12" without.
QDate DateBox::date() const { return db::parseShownDate(text()); }

void DateBox::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QString DateBox::refusal() const
{
    if (isEmpty())
        return QStringLiteral("Informe a data de \"%1\".").arg(m_field);
    // A real date outside the range gets the allowed range added to its message; one that does not
    // exist gets the message alone.
    if (const QDate d = date(); d.isValid() && !inRange(d)) {
        return (m_refusal.isEmpty() ? QStringLiteral("A data de \"%1\" está fora do calendário.").arg(m_field)
                                    : m_refusal)
               + u' ' + db::rangeText(m_first, m_last);
    }
    if (!m_refusal.isEmpty())
        return m_refusal;
    return QStringLiteral("A data de \"%1\" não existe. Digite uma data válida no formato dd/mm/aaaa.").arg(m_field);
}

bool DateBox::read(QDate *out, bool required)
{
    const QDate d = date();
    return take(this, isEmpty() && !required, QDate(), inRange(d) ? std::optional(d) : std::nullopt, out);
}

// ----------------------------------------------------------------- counts

CountBox::CountBox(QWidget *parent, const QString &field, int minimum, int maximum)
    : QLineEdit(parent), NamedField(field), m_min(minimum), m_max(maximum)
{
    digitsOnly(this);
}

bool CountBox::isBlank() const { return text().trimmed().isEmpty(); }

std::optional<int> CountBox::value() const
{
    const std::optional<qint64> v = money::parse(text(), 0, m_min < 0);
    // A count has no thousand points: "1.000" typed in a count box is a slip.
    if (!v || text().contains(u'.') || text().contains(u',') || *v < m_min || *v > m_max)
        return std::nullopt;
    // The range was checked on the 64-bit value, so a huge number is already refused and the cast
    // cannot wrap.
    return int(*v);
}

void CountBox::setValue(int value) { setText(QString::number(value)); }

QString CountBox::refusal() const
{
    if (isBlank())
        return QStringLiteral("Informe \"%1\".").arg(m_field);
    return QStringLiteral("\"%1\" deve ser um número inteiro de %2 a %3.").arg(m_field).arg(m_min).arg(m_max);
}

bool CountBox::read(int *out, bool required)
{
    // A blank box that is not required gives 0, even when 0 is below the minimum.
    return take(this, isBlank() && !required, 0, value(), out);
}

// ------------------------------------------------------------------ times

TimeBox::TimeBox(QWidget *parent, const QString &field) : QLineEdit(parent), NamedField(field)
{
    onlyChars(this, QStringLiteral("0123456789:"));
    maxChars(this, 5);
}

std::optional<QString> TimeBox::time() const
{
    const QString t = text().trimmed();
    QTime h;
    // The first format that fits wins: "9:05" matches "H:mm" and gives "09:05"; "1430" fails it,
    // matches "HHmm" and gives "14:30".
    for (const char *f : {"H:mm", "HHmm", "Hmm"}) {
        h = QTime::fromString(t, QString::fromLatin1(f));
        if (h.isValid())
            break;
    }
    if (!h.isValid())
        return std::nullopt;
    return h.toString(QStringLiteral("HH:mm"));
}

QString TimeBox::refusal() const
{
    return QStringLiteral("A hora de \"%1\" não é válida. Digite a hora no formato hh:mm (por exemplo 14:30).")
        .arg(m_field);
}

bool TimeBox::read(QString *out, bool required)
{
    return take(this, text().trimmed().isEmpty() && !required, QString(), time(), out);
}

void TimeBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Rewrites a readable time in the form read() returns; text that is no time is left for the
    // user to correct.
    if (const auto t = time(); t && *t != text())
        setText(*t);
}

} // namespace widgets
