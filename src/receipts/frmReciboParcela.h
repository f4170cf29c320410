/*
 * Declares the window that prints a receipt for one chosen instalment, once the base class has
 * delivered the instalments of a posting.
 */
#pragma once
#include "recibo.h"

namespace widgets {
class AmountBox;
}
class QComboBox;
class QLineEdit;

// The receipt for the payment of one premium instalment.
class frmReciboParcela : public ReciboDeParcelas {
    Q_OBJECT
public:
    explicit frmReciboParcela(QWidget *parent = nullptr);

    bool pode_imprimir() override;
    void imprime_recibo() override;

protected:
    void mostra_parcelas(const QList<recibos::Parcela> &lista) override;

private:
    void escolhe_parcela();

    QComboBox *cmbParcela = nullptr;
    QComboBox *cmbNparcela = nullptr;
    QComboBox *cmbValor = nullptr;
    QComboBox *cmbCParcela = nullptr;
    QComboBox *cmbForma = nullptr;
    QComboBox *cmbCforma = nullptr;
    widgets::AmountBox *mskValParcela = nullptr;
    QLineEdit *txtBanco = nullptr;
    QLineEdit *txtAgencia = nullptr;
    QLineEdit *txtConta = nullptr;
    QLineEdit *txtCheque = nullptr;
    // Set by pode_imprimir from the typed amount; imprime_recibo prints this value, not the box.
    double m_valor = 0;
    // Becomes true when a posting is first shown; until then printing is refused.
    bool m_mostrou = false;
};
