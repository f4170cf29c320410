#pragma once
#include <QDialog>

class QPlainTextEdit;

// Shows wc_texto_ampliado in a large box that can be read, scrolled,
// selected and copied, but not changed. Nothing comes back to the caller.
class frmAmpliaObs : public QDialog {
    Q_OBJECT
public:
    explicit frmAmpliaObs(QWidget *parent = nullptr);

private:
    QPlainTextEdit *txtObs = nullptr;
};
