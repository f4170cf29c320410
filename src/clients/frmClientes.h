#pragma once
#include <QDialog>
#include <QString>
#include <QVariantList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
}

// The client register: the list of every client, the current client's
// data on two tabs, and the windows that work on the current client. Its
// dtaClientes is the current-client cursor of the windows opened from here.
class frmClientes : public QDialog {
    Q_OBJECT
public:
    explicit frmClientes(QWidget *parent = nullptr);

    // The current-client cursor: its select list begins with the aliases
    // [Nome do Cliente] and Código, then every column of clientes.
    db::DataControl *dtaClientes = nullptr;

    // Whether the list is ordered by name ("Por Nome" selected).
    bool por_nome() const;
    // Replaces the list's query (the searches) and goes to its first row.
    void reabre(const QString &sql, const QVariantList &valores = {});

    void monta_grid();
    void atualiza_campos();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ativacao();
    void detalhe();
    void mostra_detalhe(bool visivel);
    void mostra_total();
    bool tem_linhas() const;
    void inclui();
    void altera();
    void exclui();
    void busca();
    void ordena();
    void ficha();
    void seguros();
    void amplia();

    db::DataControl *dtaSeguros = nullptr;
    widgets::DataGrid *dbgClientes = nullptr;
    QRadioButton *optNome = nullptr;
    QRadioButton *optCodigo = nullptr;
    QLabel *lblTotalClientes = nullptr;
    QTabWidget *sstClientes = nullptr;
    QGroupBox *fraDadosCliente = nullptr;
    QGroupBox *fraOutrosCliente = nullptr;
    QLabel *lblCPF = nullptr;
    QLabel *lblNascimento = nullptr;
    QLabel *lblDocumento = nullptr;
    QLabel *lblNumero = nullptr;
    QLabel *lblOrgao = nullptr;
    QLabel *lblData = nullptr;
    QLabel *lblEnd1 = nullptr;
    QLabel *lblEnd2 = nullptr;
    QLabel *lblObs = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtCPF = nullptr;
    QLineEdit *txtNascimento = nullptr;
    QLineEdit *txtDocumento = nullptr;
    QLineEdit *txtNumero = nullptr;
    QLineEdit *txtorgao = nullptr;
    QLineEdit *txtData = nullptr;
    QPlainTextEdit *txtEndereco = nullptr;
    QPlainTextEdit *txtoEndereco = nullptr;
    QLineEdit *txtfones = nullptr;
    QLineEdit *txtemail = nullptr;
    QPlainTextEdit *txtobs = nullptr;
    QPushButton *cmdAmpliar = nullptr;
    QLineEdit *txtSexo = nullptr;
    QLineEdit *txtEcivil = nullptr;
    QLineEdit *txtCnh = nullptr;
    QLineEdit *txtExame = nullptr;
    QLineEdit *txtPrimeira = nullptr;
    QLineEdit *txtProfissao = nullptr;
    QLineEdit *txtHelp = nullptr;
    bool wl_primeira = true;
};
