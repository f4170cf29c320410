#pragma once
#include "recibo.h"

#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace recibos {
// How the instalment rows of a closing receipt go on paper: the first page
// holds PrimeiraFolha rows under the values block; each following page, with
// the heading, the insured's name and the proposal repeated, holds
// PorFolha rows. The first row of each page, from 0.
constexpr int PrimeiraFolha = 12;
constexpr int PorFolha = 20;
QList<int> folhas_fechamento(int linhas);
} // namespace recibos

// The receipt a client gets when a proposal is closed: every instalment of
// one posting, how each is paid, and the total.
class frmReciboFechamento : public ReciboDeParcelas {
    Q_OBJECT
public:
    explicit frmReciboFechamento(QWidget *parent = nullptr);

    // Rows shown at once; a posting with more scrolls.
    static constexpr int Linhas = 12;
    // The sum of every instalment shown.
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
    void cria_linha();
    void imprime_tabela(double topo, int primeira, int ultima);

    QScrollArea *scrParcelas = nullptr;
    QGridLayout *m_grade = nullptr;
    QList<QLabel *> lblParc;
    QList<QLineEdit *> mskVencParcela;
    QList<QLineEdit *> mskValParcela;
    QList<QLineEdit *> txtForma;
    QList<QLineEdit *> txtBanco;
    QList<QLineEdit *> txtAgencia;
    QList<QLineEdit *> txtConta;
    QList<QLineEdit *> txtCheque;
    QLabel *lblTot = nullptr;
    QLabel *lblTotal = nullptr;
    int m_mostradas = 0;
    bool m_mostrou = false;
};
