#pragma once
#include "acerto.h"
#include "dialogo_acerto.h"

// Records that the current commission row of the caller's list was received
// from the insurer: date, total received and its split between the
// brokerage and the producer, and what becomes of the balance.
class frmReceberComissao : public DialogoAcerto {
    Q_OBJECT
public:
    frmReceberComissao(QWidget *parent, db::DataControl *dtaComissoes);

    // Opens the dialog on the list's current row; true when it saved. A row
    // whose expected parts add up to zero has no shares to split by and is
    // refused with a message.
    static bool recebe(QWidget *parent, db::DataControl *dtaComissoes);

    void acerta_partes();
    void acerta_saldo();

    double wn_porcorretora = 0;
    double wn_porprodutor = 0;

private:
    void confirma();
    void parteDigitada(bool corretora);

    widgets::AmountBox *mskVlCorretora = nullptr;
    widgets::AmountBox *mskVlProdutor = nullptr;
    widgets::AmountBox *mskVltotal = nullptr;
    widgets::AmountBox *mskSaldoCorretora = nullptr;
    widgets::AmountBox *mskSaldoProdutor = nullptr;
    widgets::AmountBox *mskTotCorretora = nullptr;
    widgets::AmountBox *mskTotProdutor = nullptr;

    // The expected parts and the balances in cents, as worked out: the
    // read-only boxes only show them.
    qint64 m_vlcorr = 0;
    qint64 m_vlpro = 0;
    qint64 m_saldoCorretora = 0;
    qint64 m_saldoProdutor = 0;
};
