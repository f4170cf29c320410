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

    // Never narrower than its caption needs, so a fixed geometry of the
    // forms does not cut it.
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A dotted frame while it has the focus: Enter presses it.
    void paintEvent(QPaintEvent *event) override;
    // A caption wider than a designed button takes a smaller font rather
    // than touching the edges or the focus frame.
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitCaption();
    bool m_fitting = false;
};

} // namespace widgets
