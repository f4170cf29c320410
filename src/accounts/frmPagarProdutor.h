#pragma once
#include "dialogo_acerto.h"

// Records that the producer's part of the current commission row of the
// caller's list was paid: date, amount paid, and what becomes of the
// balance.
class frmPagarProdutor : public DialogoAcerto {
    Q_OBJECT
public:
    frmPagarProdutor(QWidget *parent, db::DataControl *dtaComissoes);

    // Opens the dialog on the list's current row; true when it saved.
    static bool paga(QWidget *parent, db::DataControl *dtaComissoes);

    void acerta_saldo();

private:
    void confirma();

    widgets::AmountBox *mskVltotal = nullptr;
    qint64 m_vlpro = 0; // expected, in cents
};
