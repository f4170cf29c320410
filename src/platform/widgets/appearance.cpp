#include "appearance.h"

#include <QStackedWidget>
#include <QTabWidget>

#include <QPalette>
#include <QSizePolicy>
#include <QWidget>

namespace widgets {

void readableWhenDisabled(QWidget *frame)
{
    QPalette p = frame->palette();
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

} // namespace widgets
