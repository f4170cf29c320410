#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
class MaskedBox;
}

// The claims list: every claim, filtered by status, period, insurer, line,
// description, client and plate. Its current row is the claim the editor,
// the progress log and the printouts work on.
class frmSinistro : public QDialog {
    Q_OBJECT
public:
    explicit frmSinistro(QWidget *parent = nullptr);

    db::DataControl *dtaSinistro = nullptr;
    db::DataControl *dtaSeguradoras = nullptr;
    db::DataControl *dtaRamos = nullptr;

    void carrega_combos();
    void Configura_grid();
    // "Consulta": the list with the filters; false when a filter was refused.
    bool consulta();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool temLinha() const;
    void ramo_escolhido();
    // The editor on wc_operacao and wn_codseguro; the list read again after a save.
    void abre_editor();
    void incluir();
    void alterar();
    void excluir();
    void muda_status();
    void andamento();
    void imprime_aviso();
    void imprime_andamento();

    widgets::DataGrid *dbgSinistro = nullptr;
    QRadioButton *optEncerrado = nullptr;
    QRadioButton *optAberto = nullptr;
    QRadioButton *optTodos = nullptr;
    QCheckBox *chkPeriodo = nullptr;
    widgets::MaskedBox *mskInicio = nullptr;
    widgets::MaskedBox *mskFinal = nullptr;
    QLabel *lblde = nullptr;
    QLabel *lblate = nullptr;
    QToolButton *cmdInicio = nullptr;
    QToolButton *cmdFinal = nullptr;
    QCheckBox *chkSeguradora = nullptr;
    QComboBox *cmbSeguradoras = nullptr;
    QComboBox *cmbSEG = nullptr;
    QCheckBox *chkRamo = nullptr;
    QComboBox *cmbRamos = nullptr;
    QComboBox *cmbRAM = nullptr;
    QGroupBox *fraVeiculo = nullptr;
    QCheckBox *chkVeiculo = nullptr;
    QLineEdit *txtVeiculo = nullptr;
    QCheckBox *chkCliente = nullptr;
    QLineEdit *txtCliente = nullptr;
    QCheckBox *chkPlaca = nullptr;
    widgets::MaskedBox *mskPlaca = nullptr;
    bool wl_primeira = true;
};
