/*
 * Makes a tool button act as a command button on a form: Enter on either part of the keyboard
 * clicks it, a focus frame is painted over its usual look, and the caption's font shrinks to the
 * width at hand. Resizing and font changes both lead to fitCaption, which sets the font itself and
 * so guards against the change event it causes.
 */
#include "picturebutton.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace widgets {

PictureButton::PictureButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    setFocusPolicy(Qt::StrongFocus);
}

PictureButton::PictureButton(const QIcon &picture, const QString &caption, QWidget *parent)
    : PictureButton(parent)
{
    setIcon(picture);
    setText(caption);
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    // A tool button ignores Enter; a command button on a form does not.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (isEnabled())
            click();
        // Accepted even when nothing was clicked, so the key does not travel on to the parent
        // widget.
        event->accept();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void PictureButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    fitCaption();
}

void PictureButton::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

void PictureButton::fitCaption()
{
    // The setFont below raises FontChange, which returns here through changeEvent; without this
    // flag the fit would call itself again.
    if (m_fitting)
        return;
    m_fitting = true;
    setAttribute(Qt::WA_SetFont, false);
    // Starts from the parent's font, not the shrunken one, so a button that grows gets its larger
    // caption back. A font sized in pixels reports a point size of -1 and skips the loop.
    QFont f = parentWidget() ? parentWidget()->font() : font();
    while (f.pointSizeF() > 6.5 && QFontMetrics(f).horizontalAdvance(text()) + 10 > width())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    setFont(f);
    m_fitting = false;
}

QSize PictureButton::minimumSizeHint() const
{
    return QToolButton::minimumSizeHint().expandedTo(QSize(fontMetrics().horizontalAdvance(text()) + 8, 0));
}

void PictureButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    // Whatever gave it the focus: Enter presses it all the same.
    o.state |= QStyle::State_KeyboardFocusChange;
    o.rect = rect().adjusted(3, 3, -3, -3);
    o.backgroundColor = palette().color(QPalette::Button);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, o);
}

} // namespace widgets
