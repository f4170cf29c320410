#include "picturebutton.h"

#include <QKeyEvent>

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
        event->accept();
        return;
    }
    QToolButton::keyPressEvent(event);
}

} // namespace widgets
