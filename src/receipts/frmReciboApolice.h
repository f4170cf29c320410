/*
 * Declares the receipt window in which check boxes choose which of the typed city, date, RG and
 * name are printed, and a calendar can fill the date.
 */
#pragma once
#include "recibo.h"

class QCheckBox;
class QLineEdit;
class QToolButton;
namespace widgets {
class MaskedBox;
}

// The receipt the client signs on receiving the policy document.
class frmReciboApolice : public JanelaRecibo {
    Q_OBJECT
public:
    explicit frmReciboApolice(QWidget *parent = nullptr);

    bool pode_imprimir() override;
    void imprime_recibo() override;

private:
    void escolhe_data();

    // These stay null when the constructor fails to load the policy.
    QLineEdit *txtCidade = nullptr;
    widgets::MaskedBox *mskData = nullptr;
    QToolButton *cmdData = nullptr;
    QLineEdit *txtRG = nullptr;
    QLineEdit *txtCliente = nullptr;
    QCheckBox *chkCidade = nullptr;
    QCheckBox *chkData = nullptr;
    QCheckBox *chkRG = nullptr;
    QCheckBox *chkNome = nullptr;
};
