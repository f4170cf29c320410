/*
 * Attaches keyboard behaviour and text limits to existing widgets, without subclassing them. Each
 * helper is a QObject child of its widget, so it dies with it, and is found again by object name,
 * which keeps a repeated call from stacking a second one. Key rules work as event filters that
 * swallow a key press by returning true or let it pass with false. Length limits instead let the
 * edit happen, then remove the excess, counting a surrogate pair as one character.
 */
#include "keyfilters.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace widgets {

namespace {

enum class Kind { Digits, Chars, EnterNext, EnterPresses, EnterClicks };

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

class KeyFilter : public QObject {
public:
    KeyFilter(QWidget *target, Kind kind, const QString &allowed = {}, QAbstractButton *button = nullptr)
        : QObject(target), m_kind(kind), m_allowed(allowed), m_button(button)
    {
        setObjectName(name(kind));
        target->installEventFilter(this);
    }

    static QString name(Kind kind)
    {
        switch (kind) {
        case Kind::Digits: return QStringLiteral("widgets_digitsOnly");
        case Kind::Chars: return QStringLiteral("widgets_onlyChars");
        case Kind::EnterNext: return QStringLiteral("widgets_enterMovesNext");
        case Kind::EnterPresses: return QStringLiteral("widgets_enterPresses");
        case Kind::EnterClicks: return QStringLiteral("widgets_enterClicks");
        }
        return {};
    }

    // A null target is ignored. A second call of the same kind leaves the first filter in place,
    // with the characters or button it was given.
    static void install(QWidget *target, Kind kind, const QString &allowed = {}, QAbstractButton *button = nullptr)
    {
        if (!target || target->findChild<KeyFilter *>(name(kind), Qt::FindDirectChildrenOnly))
            return;
        new KeyFilter(target, kind, allowed, button);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *ev = static_cast<QKeyEvent *>(event);
        switch (m_kind) {
        // A null character means a key that types nothing printable, such as Backspace, an arrow
        // or Enter; it passes, so this kind can share a field with an Enter kind.
        case Kind::Digits: {
            const QChar c = typedChar(ev);
            return !c.isNull() && !isDigit(c);
        }
        case Kind::Chars: {
            const QChar c = typedChar(ev);
            return !c.isNull() && !m_allowed.contains(c);
        }
        case Kind::EnterNext:
            return enterNext(static_cast<QWidget *>(watched), ev);
        // The cast holds because this kind is installed through enterPresses(), which takes a
        // button, and the filter watches its own target alone.
        case Kind::EnterPresses:
            return enterPresses(static_cast<QAbstractButton *>(watched), ev);
        case Kind::EnterClicks:
            // The button may be destroyed before the field; the QPointer is then null and Enter
            // goes on to the field.
            return m_button && enterPresses(m_button, ev);
        }
        return false;
    }

private:
    static bool enterNext(QWidget *field, QKeyEvent *ev)
    {
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        // Enter on the numeric keypad carries KeypadModifier, so that one is let through; with
        // Shift, Ctrl or the like the key keeps its usual effect.
        if (ev->modifiers() & ~(Qt::KeypadModifier))
            return false;
        // The focus chain is a ring, so coming back to the field means that no other widget
        // qualified. Enter is swallowed even then.
        QWidget *next = field->nextInFocusChain();
        while (next && next != field) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()
                && next->window() == field->window() && !next->focusProxy()) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
            next = next->nextInFocusChain();
        }
        return true;
    }

    // A held-down Enter clicks once: its repeats are not handled here and go on to the widget. On
    // a disabled button the key is swallowed without a click.
    static bool enterPresses(QAbstractButton *button, QKeyEvent *ev)
    {
        if ((ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter) || ev->isAutoRepeat()
            || (ev->modifiers() & ~Qt::KeypadModifier))
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }

    Kind m_kind;
    QString m_allowed;
    QPointer<QAbstractButton> m_button;
};

} // namespace

int charCount(const QString &text)
{
    int n = 0;
    // A valid pair advances i twice but n once: a letter and one paired emoji have size 3 and
    // count 2. A lone surrogate counts as one.
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

namespace {

// Cuts what the user just typed or pasted (the characters before the
// cursor) so the text holds no more characters than allowed.
class CharLimit : public QObject {
public:
    CharLimit(QLineEdit *box, int limit) : QObject(box), m_limit(limit), m_shown(charCount(box->text()))
    {
        setObjectName(QStringLiteral("widgets_maxChars"));
        m_before = m_shown;
        connect(box, &QLineEdit::textChanged, this, [this](const QString &t) {
            m_before = m_shown;
            m_shown = charCount(t);
        });
        connect(box, &QLineEdit::textEdited, this, [this, box](const QString &t) { cut(box, t); });
    }
    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }

private:
    void cut(QLineEdit *box, QString t)
    {
        // Whichever of the two signals comes first, the count before the edit.
        const int now = charCount(t);
        // If textChanged came first, m_shown already holds the new count and the old one is in
        // m_before; otherwise m_shown is still the old one.
        const int before = m_shown == now ? m_before : m_shown;
        // Text already over the limit is tolerated but may not grow: with limit 10, going from 9
        // to 13 cuts 3, while going from 12 to 13 cuts 1.
        int excess = now - std::max(m_limit, before);
        if (excess <= 0)
            return;
        qsizetype pos = box->cursorPosition();
        while (excess-- > 0 && pos > 0) {
            // Both halves of a pair go together, so no lone surrogate is left behind.
            const qsizetype width = (pos >= 2 && t.at(pos - 1).isLowSurrogate() && t.at(pos - 2).isHighSurrogate()) ? 2 : 1;
            t.remove(pos - width, width);
            pos -= width;
        }
        // setText emits textChanged but not textEdited, so the counts are updated and cut() is not
        // entered again.
        box->setText(t);
        box->setCursorPosition(int(pos));
    }

    int m_limit;
    int m_shown;
    int m_before;
};

// The multi-line form: the document reports each edit with its place, so
// an edit that passes the limit loses its own excess characters.
class TextLimit : public QObject {
public:
    TextLimit(QPlainTextEdit *box, int limit)
        : QObject(box), m_box(box), m_limit(limit), m_shown(charCount(box->toPlainText()))
    {
        setObjectName(QStringLiteral("widgets_maxChars"));
        connect(box->document(), &QTextDocument::contentsChange, this, &TextLimit::changed);
    }
    void setLimit(int limit) { m_limit = limit; }

private:
    void changed(int position, int /*removed*/, int added)
    {
        const QString t = m_box->toPlainText();
        const int now = charCount(t);
        const int before = m_shown;
        // setPlainText turns undo off while it replaces the text: the
        // program setting it, never the user typing.
        const bool programa = !m_box->document()->isUndoRedoEnabled();
        // Recorded before any return, so deletions and text set by the program also become the
        // baseline for the next edit.
        m_shown = now;
        if (m_cutting || added <= 0 || programa)
            return;
        int excess = now - std::max(m_limit, before);
        if (excess <= 0)
            return;
        // Cut from the end of what was just put in.
        QTextCursor c(m_box->document());
        // characterCount() includes the final paragraph separator, so one less is the last
        // position a cursor can take.
        c.setPosition(std::min(position + added, m_box->document()->characterCount() - 1));
        int end = c.position();
        int start = end;
        const QString &plain = t;
        // Stops at the start of the insertion, so the text around it stays. With limit 5, pasting
        // "wxyz" after the "a" of "abc" gives 7 characters; positions 3 to 5 are removed, leaving
        // "awxbc".
        while (excess-- > 0 && start > position) {
            const int width = (start >= 2 && plain.at(start - 1).isLowSurrogate() && plain.at(start - 2).isHighSurrogate()) ? 2 : 1;
            start -= width;
        }
        // The removal makes the document emit contentsChange again; the flag makes that nested
        // call return before cutting.
        m_cutting = true;
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        m_cutting = false;
        m_shown = charCount(m_box->toPlainText());
    }

    QPlainTextEdit *m_box;
    int m_limit;
    int m_shown;
    bool m_cutting = false;
};

} // namespace

// A repeated call just changes the limit; text already in the box is not shortened.
void maxChars(QPlainTextEdit *box, int chars)
{
    if (auto *limit = box->findChild<TextLimit *>(QStringLiteral("widgets_maxChars"), Qt::FindDirectChildrenOnly)) {
        limit->setLimit(chars);
        return;
    }
    new TextLimit(box, chars);
}

void maxChars(QLineEdit *box, int chars)
{
    if (auto *limit = box->findChild<CharLimit *>(QStringLiteral("widgets_maxChars"), Qt::FindDirectChildrenOnly)) {
        limit->setLimit(chars);
        return;
    }
    // The box's own limit counts UTF-16 units, so it is raised to keep it from cutting paired
    // characters before CharLimit counts them.
    box->setMaxLength(32767);
    new CharLimit(box, chars);
}

// Once maxChars has run, maxLength() no longer tells the limit, so ask here. Without a CharLimit
// the result is in UTF-16 units.
int charLimit(const QLineEdit *box)
{
    if (auto *limit = box->findChild<CharLimit *>(QStringLiteral("widgets_maxChars"), Qt::FindDirectChildrenOnly))
        return limit->limit();
    return box->maxLength();
}

// Null for shortcuts, for control characters such as the one Enter sends, and for text that is not
// exactly one UTF-16 unit.
QChar typedChar(const QKeyEvent *ev)
{
    if (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString t = ev->text();
    if (t.size() != 1 || !t.at(0).isPrint())
        return {};
    return t.at(0);
}

void digitsOnly(QLineEdit *box) { KeyFilter::install(box, Kind::Digits); }
void onlyChars(QLineEdit *box, const QString &allowed) { KeyFilter::install(box, Kind::Chars, allowed); }
void enterMovesNext(QWidget *field) { KeyFilter::install(field, Kind::EnterNext); }
void enterPresses(QAbstractButton *button) { KeyFilter::install(button, Kind::EnterPresses); }

void enterClicks(QWidget *field, QAbstractButton *button) { KeyFilter::install(field, Kind::EnterClicks, {}, button); }

} // namespace widgets
