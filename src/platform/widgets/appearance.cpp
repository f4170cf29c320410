/*
 * Sizes line boxes and combo boxes by their own font and style, and helps with disabled frames,
 * focus on tab pages and room for hidden widgets. Text pixels become a box width by asking the
 * style through freshly filled option structs, and textRoom goes the other way, from the box's
 * present size to the pixels left for text. Two event filters, each a child of its box, measure
 * again as the box changes. A dynamic property on the box records each filter, so a repeated call
 * does not stack a second one.
 */
#include "appearance.h"
#include "maskedbox.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include <QPalette>
#include <QSizePolicy>
#include <QWidget>

namespace widgets {

void readableWhenDisabled(QWidget *frame)
{
    QPalette p = frame->palette();
    // Only the Disabled group is written, with the Active colours of this moment: after a later
    // palette change the call has to be made again.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::Base, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    frame->setPalette(p);
}

void focusField(QWidget *field)
{
    if (!field)
        return;
    // Outermost tab first, so an inner tab widget is visible when it turns.
    QList<std::pair<QTabWidget *, QWidget *>> pages;
    // A QTabWidget keeps its pages in a QStackedWidget of its own, so a page is a widget whose
    // parent is such a stack and whose grandparent is the tabs. The climb meets inner pages first,
    // and prepend turns the order round.
    for (QWidget *w = field; w && !w->isWindow(); w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs)
            pages.prepend({tabs, w});
    }
    for (const auto &[tabs, page] : pages)
        tabs->setCurrentWidget(page);
    field->setFocus();
}

void keepRoomWhenHidden(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

namespace {

// QLineEdit's own margin each side of its text.
constexpr int LineMargin = 2;

QStyleOptionFrame lineOption(const QLineEdit *box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    // A box without a frame gets line width 0, so the style is told there is no frame to add.
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (box->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    return opt;
}

QStyleOptionComboBox comboOption(const QComboBox *box)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.frame = box->hasFrame();
    opt.subControls = QStyle::SC_All;
    return opt;
}

// displayText gives what is on screen, so a password box's tooltip repeats its mask characters,
// not the password. Other kinds of widget give an empty text.
QString shownText(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->displayText();
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->currentText();
    return {};
}

// Keeps the box's tooltip: its own one while the text fits, else the text.
class WholeOnHover : public QObject {
public:
    explicit WholeOnHover(QWidget *box)
        : QObject(box), m_box(box), m_own(box->toolTip())
    {
        box->installEventFilter(this);
        if (auto *line = qobject_cast<QLineEdit *>(box))
            connect(line, &QLineEdit::textChanged, this, [this] { update(); });
        if (auto *combo = qobject_cast<QComboBox *>(box))
            connect(combo, &QComboBox::currentTextChanged, this, [this] { update(); });
        update();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange
            || event->type() == QEvent::StyleChange)
            update();
        // The event is only observed: false lets the box handle it as usual.
        return false;
    }

private:
    void update()
    {
        const QString text = shownText(m_box);
        const bool cut = m_box->fontMetrics().horizontalAdvance(text) > textRoom(m_box);
        const QString tip = cut ? text : m_own;
        if (m_box->toolTip() != tip)
            m_box->setToolTip(tip);
    }

    QWidget *m_box;
    // The tooltip found when the watcher was attached. One set on the box later is replaced at the
    // next update, so set it first.
    QString m_own;
};

// Keeps a box as wide as its text after a change of its font or style.
class FitText : public QObject {
public:
    FitText(QWidget *box, const QString &text)
        : QObject(box), m_box(box), m_text(text)
    {
        box->installEventFilter(this);
        apply();
    }
    void setText(const QString &text)
    {
        m_text = text;
        apply();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        // A masked box's own hint holds its whole mask.
        int width = widthForText(m_box, m_text);
        if (qobject_cast<MaskedBox *>(m_box))
            width = std::max(width, m_box->minimumSizeHint().width());
        // setFixedWidth sets both limits, so both are compared, and a width already in force
        // causes no new layout.
        if (m_box->minimumWidth() != width || m_box->maximumWidth() != width)
            m_box->setFixedWidth(width);
    }

    QWidget *m_box;
    QString m_text;
};

// A line box's width for a text as wide as `text` pixels.
int lineWidth(const QLineEdit *line, int text)
{
    const QMargins m = line->textMargins() + line->contentsMargins();
    const QStyleOptionFrame opt = lineOption(line);
    // The last pixel is the cursor's. With no margins, a text of 100 asks for 100 + 4 + 1 = 105,
    // to which the style adds its frame.
    const QSize inner(text + 2 * LineMargin + m.left() + m.right() + 1, line->fontMetrics().height());
    return line->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, inner, line).width();
}

} // namespace

int widthForText(const QWidget *box, const QString &text)
{
    // Rounded up, since a fraction lost would cut the text: 80.2 becomes 81. A box that is not a
    // QLineEdit gets this bare advance, with no frame.
    const int advance = int(std::ceil(QFontMetricsF(box->font()).horizontalAdvance(text)));
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return lineWidth(line, advance);
    return advance;
}

void fitText(QWidget *box, const QString &text)
{
    static const char *const Fitted = "fitText";
    // The cast is unchecked: nothing but a FitText may be stored under this property. The box owns
    // the object as its child, so the pointer lasts as long as the box.
    if (auto *fit = static_cast<FitText *>(box->property(Fitted).value<QObject *>()))
        fit->setText(text);
    else
        box->setProperty(Fitted, QVariant::fromValue<QObject *>(new FitText(box, text)));
}

int widthForChars(const QWidget *box, int chars)
{
    static const QString Sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const QFontMetricsF fm(box->font());
    // An average over the 36 sample characters, rounded up once at the end: a sample 288 pixels
    // wide gives 8 each, so 10 characters take 80. A text of wide letters may need more.
    const int text = int(std::ceil(fm.horizontalAdvance(Sample) / Sample.size() * chars));
    const int height = box->fontMetrics().height();
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return lineWidth(line, text);
    if (const auto *combo = qobject_cast<const QComboBox *>(box)) {
        const QStyleOptionComboBox opt = comboOption(combo);
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(text + 4, height), combo).width();
    }
    return text;
}

int textRoom(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box)) {
        const QStyleOptionFrame opt = lineOption(line);
        QRect r = line->style()->subElementRect(QStyle::SE_LineEditContents, &opt, line);
        r = r.marginsRemoved(line->textMargins());
        return r.width() - 2 * LineMargin;
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(box)) {
        // An editable combo draws its text in its inner line edit, whose own margins count, so the
        // room is measured there.
        if (combo->lineEdit())
            return textRoom(combo->lineEdit());
        const QStyleOptionComboBox opt = comboOption(combo);
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
    }
    return box->contentsRect().width();
}

int heightForFont(const QWidget *box)
{
    return box->minimumSizeHint().height();
}

int heightAtLeastFont(const QWidget *box, int pixels)
{
    // A plain widget with no layout has an invalid hint, of height -1, and so keeps pixels.
    // Otherwise the larger wins: 19 against a hint of 24 gives 24.
    return std::max(pixels, heightForFont(box));
}

void fitChars(QWidget *box, int chars)
{
    // Set once, for the font of now: unlike fitText, a later font change does not widen the box,
    // though the hover is measured again.
    box->setMinimumWidth(widthForChars(box, chars));
    wholeOnHover(box);
}

void wholeOnHover(QWidget *box)
{
    static const char *const Watched = "wholeOnHover";
    // A second watcher made while the text is cut would take that text for the box's own tooltip
    // and keep showing it.
    if (box->property(Watched).toBool())
        return;
    box->setProperty(Watched, true);
    new WholeOnHover(box);
}

} // namespace widgets
