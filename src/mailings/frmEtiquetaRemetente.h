#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
namespace widgets {
class CountBox;
}

// Labels carrying the brokerage's own name and address, as many as asked,
// in a chosen font size.
class frmEtiquetaRemetente : public QDialog {
    Q_OBJECT
public:
    explicit frmEtiquetaRemetente(QWidget *parent = nullptr);

    void imprime_etiquetas();
    // The base size of the labels: 6 points and a half point per entry.
    double tamanho() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ativacao();

    QLineEdit *txtNome = nullptr;
    QLineEdit *txtEndereco = nullptr;
    QLineEdit *txtBairro = nullptr;
    QLineEdit *txtCidade = nullptr;
    QLineEdit *txtEstado = nullptr;
    QLineEdit *txtCep = nullptr;
    widgets::CountBox *txtQtd = nullptr;
    QComboBox *cmbFonte = nullptr;
    QLabel *lblInicio = nullptr;
    bool m_primeira = true;
};
