#include "appearance.h"

#include <QPalette>
#include <QWidget>

namespace widgets {

void readableWhenDisabled(QWidget *frame)
{
    QPalette p = frame->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::Base, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    frame->setPalette(p);
}

} // namespace widgets
