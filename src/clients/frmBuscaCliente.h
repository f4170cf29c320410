#pragma once
#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class frmClientes;
namespace widgets {
class MaskedBox;
}

// Narrows the client register's list: by the beginning of the name, or by
// any part of the name or notes, a policy's model or number, the client's
// code or a plate. The register's order option decides the order.
class frmBuscaCliente : public QDialog {
    Q_OBJECT
public:
    explicit frmBuscaCliente(frmClientes *clientes);

    // The order of the results: "nome" or "codigo".
    QString wc_order;

    void visual_expressao(int wn_maxlen, int wn_width);
    void visual_placa();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirma();
    void confirma2();
    void todos();
    void avancada();
    void basica();
    void altura(int twips);

    frmClientes *m_clientes;
    QGroupBox *fraBasica = nullptr;
    QGroupBox *fraAvancada = nullptr;
    QLineEdit *txtnome = nullptr;
    QLineEdit *txtExpressao = nullptr;
    widgets::MaskedBox *mskPlaca = nullptr;
    QRadioButton *optNome = nullptr;
    QRadioButton *optModelo = nullptr;
    QRadioButton *optObs = nullptr;
    QRadioButton *optApolice = nullptr;
    QRadioButton *optCodigo = nullptr;
    QRadioButton *optPlaca = nullptr;
    QLineEdit *txtHelp = nullptr;
};
