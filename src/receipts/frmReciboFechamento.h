#pragma once
#include "recibo.h"

#include <array>

class QLabel;
class QLineEdit;

// The receipt a client gets when a proposal is closed: every instalment of
// one posting, how each is paid, and the total.
class frmReciboFechamento : public ReciboDeParcelas {
    Q_OBJECT
public:
    explicit frmReciboFechamento(QWidget *parent = nullptr);

    static constexpr int Linhas = 12;
    // The sum of the instalments shown.
    double wn_tot = 0;

    bool pode_imprimir() override;
    void imprime_recibo() override;
    void ocultar_campos();

protected:
    void mostra_parcelas(const QList<recibos::Parcela> &lista) override;
    bool eventFilter(QObject *dono, QEvent *event) override;

private:
    void sai_da_linha(QLineEdit *caixa);
    QList<QWidget *> linha(int n) const;

    std::array<QLabel *, Linhas> lblParc{};
    std::array<QLineEdit *, Linhas> mskVencParcela{};
    std::array<QLineEdit *, Linhas> mskValParcela{};
    std::array<QLineEdit *, Linhas> txtForma{};
    std::array<QLineEdit *, Linhas> txtBanco{};
    std::array<QLineEdit *, Linhas> txtAgencia{};
    std::array<QLineEdit *, Linhas> txtConta{};
    std::array<QLineEdit *, Linhas> txtCheque{};
    QLabel *lblTot = nullptr;
    QLabel *lblTotal = nullptr;
    int m_mostradas = 0;
    bool m_mostrou = false;
};
