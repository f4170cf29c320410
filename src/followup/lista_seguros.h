#pragma once
#include "consultas_seguimento.h"
#include "platform/ui/lista_mostrada.h"

#include <QDialog>
#include <QString>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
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

// The follow-up lists of policies: one filter panel (period, insurer,
// producer, line, client name, policy number), a list of seguros joined
// with clientes in a read-only grid, a total line and printing. The four
// windows differ in their population and in what the member sets up.
class ListaSeguros : public QDialog {
    Q_OBJECT
public:
    ~ListaSeguros() override;

    // The list; its current row is the policy the row buttons act on.
    db::DataControl *dtaSeguros = nullptr;
    db::DataControl *dtaSeguradoras = nullptr;
    db::DataControl *dtaProdutores = nullptr;
    db::DataControl *dtaRamos = nullptr;

    // What the rows shown were read with: the condition (without "where")
    // and its values, the printout's ordering (without "order by"), the
    // list's whole query and the ordering option it was read in.
    struct Selecao {
        seguimento::Condicao condicao;
        QString ordem;
        QString select;
        QRadioButton *opcao = nullptr;
    };
    const Selecao &mostrada() const { return m_mostrada.mostrada(); }
    bool wl_primeira = true;

    seguimento::Lista lista() const { return m_lista; }
    void Configura_grid();
    void carrega_combos();
    // Reads the rows shown again: the first row becomes current, the total line
    // and the grid's layout follow. False when the data file refused it.
    bool consulta_de_novo();
    bool tem_linhas() const;
    // The current row is still the file's and the list's: one another
    // station deleted or took out of the list is said so, the list read again.
    bool linha_atual();

protected:
    ListaSeguros(QWidget *parent, seguimento::Lista lista);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Deletes the current row's policy after the two questions (the first
    // one given), refusing as the client's policy window does.
    void exclui_seguro(const QString &pergunta, const QString &titulo);
    // Where the members put their row buttons.
    QHBoxLayout *botoesLinha = nullptr;
    QCheckBox *chkExibeCodigo = nullptr;
    widgets::DataGrid *dbgRenovacao = nullptr;

private:
    void monta_filtros(QWidget *Frame1);
    void escreve_total();
    void consulta();
    void imprime();
    void escolhe_data(widgets::MaskedBox *caixa);
    bool abre(const Selecao &s);
    void valida_combo(QComboBox *combo);

    seguimento::Lista m_lista;
    QCheckBox *chkPeriodo = nullptr;
    widgets::MaskedBox *mskInicio = nullptr;
    widgets::MaskedBox *mskFinal = nullptr;
    QCheckBox *chkSeguradora = nullptr;
    QComboBox *cmbSeguradoras = nullptr;
    QComboBox *cmbSEG = nullptr;
    QCheckBox *chkProdutor = nullptr;
    QComboBox *cmbProdutores = nullptr;
    QComboBox *cmbPRO = nullptr;
    QCheckBox *chkRamo = nullptr;
    QComboBox *cmbRamos = nullptr;
    QComboBox *cmbRAM = nullptr;
    QCheckBox *chkCliente = nullptr;
    QLineEdit *txtCliente = nullptr;
    QCheckBox *chkApolice = nullptr;
    QLineEdit *txtApolice = nullptr;
    QRadioButton *optVencimento = nullptr;
    QRadioButton *optCliente = nullptr;
    QRadioButton *optDescricao = nullptr;
    QRadioButton *optApolice = nullptr;
    QRadioButton *optCodigo = nullptr;
    QRadioButton *optAtivos = nullptr;
    QRadioButton *optInativos = nullptr;
    QRadioButton *optAmbos = nullptr;
    QCheckBox *chKTotal = nullptr;
    QLabel *lblTotal1 = nullptr;
    QLabel *lblTotal2 = nullptr;
    QLineEdit *txtHelp = nullptr;
    ui::ListaMostrada<Selecao> m_mostrada;
};
