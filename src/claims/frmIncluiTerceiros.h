#pragma once
#include <QDialog>

class QLineEdit;
class frmManutencaoSinistro;
namespace widgets {
class MaskedBox;
}

// One third party of an automobile claim, written into the claim editor's
// list (a new row, or its current row when the editor's wc_operaterceiro
// is "A"). Nothing reaches the data file before the claim is saved.
class frmIncluiTerceiros : public QDialog {
    Q_OBJECT
public:
    explicit frmIncluiTerceiros(frmManutencaoSinistro *editor);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirma();

    frmManutencaoSinistro *m_editor;
    QLineEdit *txtnome = nullptr;
    QLineEdit *txtFones = nullptr;
    QLineEdit *txtEndereco = nullptr;
    QLineEdit *txtVeiculo = nullptr;
    widgets::MaskedBox *mskPlaca = nullptr;
    QLineEdit *txtCor = nullptr;
    QLineEdit *txtSeguradora = nullptr;
    QWidget *cmdConfirma = nullptr;
};
