#pragma once
#include <QIcon>
#include <QString>
#include <QToolButton>

namespace widgets {

// The forms' picture buttons: a square button with its picture above the
// caption. It takes the focus by Tab and by click like a command button,
// and Enter presses it while it has the focus, as Space does.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);
    PictureButton(const QIcon &picture, const QString &caption, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace widgets
