#pragma once
#include <QDialog>
#include <QList>

class QGroupBox;
class QLineEdit;
class QRadioButton;

// The month picker: wn_modo_mes 0 asks for a month, 1 for a month and a
// year (the previous, the current or the next). After it closes wn_mes is
// the month 1 to 12, or 0 when it was cancelled ("Cancela", Esc or the
// close box); wn_ano is the year, written on a confirm in mode 1 only.
class frmMes : public QDialog {
    Q_OBJECT
public:
    explicit frmMes(QWidget *parent = nullptr);

public Q_SLOTS:
    // "Cancela" in every form: the button, Esc and the close box.
    void reject() override;

private:
    void confirma();

    QList<QRadioButton *> m_meses;
    QGroupBox *fraAno = nullptr;
    QRadioButton *optPassado = nullptr;
    QRadioButton *optPresente = nullptr;
    QRadioButton *optFuturo = nullptr;
    QLineEdit *txtHelp1 = nullptr;
    QLineEdit *txtHelp2 = nullptr;
};
