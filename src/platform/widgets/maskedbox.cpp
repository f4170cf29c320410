/*
 * Turns a form mask into two matched things: the input mask that QLineEdit enforces, and a list
 * with one entry per position of the shown text that tells places to type from literals. setMask
 * builds both from the same string, and clipText and the key handler rely on them staying aligned.
 * Qt holds the text; reading goes through maskedText, taken whole or filtered by the list. A
 * stored value is kept beside a copy of the text shown for it, and comparing texts later tells
 * whether the box still reads the same.
 */
#include "maskedbox.h"
#include "appearance.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <algorithm>

namespace widgets {

namespace {
constexpr QChar kPrompt = u'_';

// Characters Qt's input mask reads as placeholders or modifiers; as
// literals they must be escaped.
bool qtSpecial(QChar c)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!;\\[]{}");
    return special.contains(c);
}

bool isPlace(QChar c)
{
    return c == u'#' || c == u'?' || c == u'A' || c == u'&' || c == u'9';
}

bool fits(QChar place, QChar c)
{
    // Callers test for a null place first: a null char would land in the default and take
    // anything, as '&' does.
    switch (place.unicode()) {
    case '#':
    case '9': return c.isDigit();
    case '?': return c.isLetter();
    case 'A': return c.isLetterOrNumber();
    default: return true;
    }
}

// For each position of the display text: the mask character of a place to
// type, or a null char for a literal.
QList<QChar> placeholders(const QString &mask)
{
    QList<QChar> out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // Case marks take up no position in the shown text, so they add no entry: ">AAA-####"
        // gives eight entries, three 'A', one null and four '#'.
        if (c == u'>' || c == u'<')
            continue;
        if (c == u'\\') {
            // A backslash that ends the mask adds no position, just as qtInputMask drops it.
            if (i + 1 < mask.size()) {
                out.append(QChar());
                ++i;
            }
            continue;
        }
        out.append(isPlace(c) ? c : QChar());
    }
    return out;
}
} // namespace

MaskedBox::MaskedBox(QWidget *parent) : QLineEdit(parent) {}

MaskedBox::MaskedBox(const QString &mask, QWidget *parent) : QLineEdit(parent)
{
    setMask(mask);
}

QString MaskedBox::qtInputMask(const QString &mask)
{
    if (mask.isEmpty())
        return {};
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // Some of the same characters mean other things to Qt: its 'A' takes letters only, so a
        // letter-or-digit place becomes 'N', and its '#' would also take a sign. "##/##/####"
        // comes out as "99/99/9999;_".
        switch (c.unicode()) {
        case '#': out += u'9'; break;
        case '?': out += u'A'; break;
        case 'A': out += u'N'; break;
        case '&': out += u'X'; break;
        case '9': out += u'0'; break;
        case '>': out += u'>'; break;
        case '<': out += u'<'; break;
        case '\\':
            if (i + 1 < mask.size()) {
                out += u'\\';
                out += mask.at(++i);
            }
            break;
        default:
            if (qtSpecial(c))
                out += u'\\';
            out += c;
        }
    }
    // What follows the semicolon is Qt's blank character. It must be kPrompt, since clipText knows
    // an empty place by that character.
    out += u';';
    out += kPrompt;
    return out;
}

void MaskedBox::setMask(const QString &mask)
{
    m_mask = mask;
    m_places = placeholders(mask);
    // The recorded text belonged to the old mask, so the stored value goes with it; untouched() is
    // false until a value is stored again.
    m_stored = QVariant();
    m_hasStored = false;
    setInputMask(qtInputMask(mask));
    setText(QString());
}

QString MaskedBox::maskedText() const
{
    // With an input mask Qt's display text is the mask with the blank
    // character in every empty place.
    return m_mask.isEmpty() ? QLineEdit::text() : QLineEdit::displayText();
}

QString MaskedBox::clipText() const
{
    if (m_mask.isEmpty())
        return QLineEdit::text();
    const QString shown = maskedText();
    QString out;
    // With "##/##/####" showing "12/__/____", positions 0 and 1 are filled places and the rest are
    // literals or prompts, so the result is "12".
    for (qsizetype i = 0; i < shown.size() && i < m_places.size(); ++i)
        if (!m_places.at(i).isNull() && shown.at(i) != kPrompt)
            out += shown.at(i);
    return out;
}

QString MaskedBox::text() const
{
    return m_promptInclude ? maskedText() : clipText();
}

void MaskedBox::setText(const QString &text)
{
    QLineEdit::setText(text);
    if (clipText().isEmpty())
        setCursorPosition(0);
}

bool MaskedBox::isEmpty() const
{
    return clipText().isEmpty();
}

QString MaskedBox::widestText() const
{
    if (m_mask.isEmpty())
        return {};
    const QFontMetricsF fm(font());
    auto widest = [&fm](const QString &chars) {
        QChar out = chars.at(0);
        for (QChar c : chars)
            if (fm.horizontalAdvance(c) > fm.horizontalAdvance(out))
                out = c;
        return out;
    };
    static const QString Digits = QStringLiteral("0123456789");
    static const QString Upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QString Lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString out;
    QChar letters = u' '; // '>' or '<' once the mask turns the letters' case
    for (qsizetype i = 0; i < m_mask.size(); ++i) {
        const QChar c = m_mask.at(i);
        // The case mark in force narrows the candidates: after '>' only capitals are measured,
        // while without a mark both cases are.
        const QString any = letters == u'>' ? Upper : letters == u'<' ? Lower : Upper + Lower;
        switch (c.unicode()) {
        case '>':
        case '<': letters = c; break;
        case '\\':
            if (i + 1 < m_mask.size())
                out += m_mask.at(++i);
            break;
        case '#':
        case '9': out += widest(Digits); break;
        case '?': out += widest(any); break;
        case 'A':
        case '&': out += widest(any + Digits); break;
        default: out += c;
        }
    }
    return out;
}

QSize MaskedBox::minimumSizeHint() const
{
    QSize s = QLineEdit::minimumSizeHint();
    if (!m_mask.isEmpty())
        s.setWidth(std::max(s.width(), widthForText(this, widestText())));
    return s;
}

QSize MaskedBox::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    s.setWidth(std::max(s.width(), minimumSizeHint().width()));
    return s;
}

void MaskedBox::setStoredValue(const QVariant &value)
{
    // The text goes in first because shownAsStored copies what the box then shows. A Null shows as
    // an empty box but still counts as stored.
    setText(value.isNull() ? QString() : value.toString());
    shownAsStored(value);
}

void MaskedBox::shownAsStored(const QVariant &value)
{
    m_stored = value;
    m_storedShown = maskedText();
    m_hasStored = true;
}

bool MaskedBox::untouched() const
{
    // Compares texts, not edits: a character typed and then taken back makes the box untouched
    // again.
    return m_hasStored && maskedText() == m_storedShown;
}

std::optional<QVariant> MaskedBox::untouchedValue() const
{
    if (m_stored.isNull() || !untouched())
        return std::nullopt;
    return m_stored;
}

void MaskedBox::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool character = typed.size() == 1 && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!m_mask.isEmpty() && character && !isReadOnly()) {
        const QChar c = typed.at(0);
        const QString shown = maskedText();
        qsizetype pos = hasSelectedText() ? selectionStart() : cursorPosition();
        // Literals before the next place are stepped over, unless the
        // character typed is that literal.
        while (pos < m_places.size() && m_places.at(pos).isNull()) {
            if (pos < shown.size() && shown.at(pos) == c)
                break;
            ++pos;
        }
        // In "##/##/####" with the cursor on the first slash, '5' steps to position 3 and goes on
        // to Qt, 'x' is dropped there, and '/' stops at the slash and goes on. Accepting a dropped
        // key keeps it from travelling to the parent widget.
        if (pos >= m_places.size() || (!m_places.at(pos).isNull() && !fits(m_places.at(pos), c))) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// An empty box takes typing from its first place, wherever it was clicked:
// Qt would leave the cursor past the end, where nothing can be typed.
void MaskedBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Runs after Qt's handler, which may select the text on a Tab; moving the cursor would undo
    // that selection.
    if (!m_mask.isEmpty() && isEmpty() && !hasSelectedText())
        setCursorPosition(0);
}

void MaskedBox::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (!m_mask.isEmpty() && isEmpty())
        setCursorPosition(0);
}

bool isEmptyMask(const QString &text)
{
    // Fixed-width columns pad a stored text with blanks: those say nothing
    // of a mask, so "-" padded stays a text while "   -    " is a plate.
    qsizetype end = text.size();
    // "  /  /    " is cut to "  /  /": the places after the last slash are gone, but the blanks
    // before the slashes are enough to count as places.
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    bool place = false;
    bool literal = false;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == u'_' || c == u' ')
            place = true;
        else if (c == u'.' || c == u'-' || c == u'/' || c == u'(' || c == u')' || c == u':')
            literal = true;
        else
            return false;
    }
    return place && literal;
}

QString blankIfEmptyMask(const QString &text)
{
    return isEmptyMask(text) ? QString() : text;
}

} // namespace widgets
