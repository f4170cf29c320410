#pragma once
#include <QDialog>

class QRadioButton;

// Which clients a mailing goes to; sets wn_tipo_mala.
class frmTipoMala : public QDialog {
    Q_OBJECT
public:
    explicit frmTipoMala(QWidget *parent = nullptr);

private:
    QRadioButton *optAtivos = nullptr;
    QRadioButton *optInativos = nullptr;
    QRadioButton *optTodos = nullptr;
};
