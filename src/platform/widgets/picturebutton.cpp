#include "picturebutton.h"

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

} // namespace widgets
