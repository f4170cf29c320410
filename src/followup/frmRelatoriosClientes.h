/*
 * Declares the client report dialog with its register controls and filter controls. Other code can
 * fill the combos, switch the policy filters and read the choices through the public methods;
 * printing is started only from the window itself. The controls start null and are set by the
 * constructor.
 */
#pragma once
#include "consultas_seguimento.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace db {
class DataControl;
}

// "Relatórios de Clientes": prints the clients of one of five populations,
// narrowed by the policies' insurer, producer and line and by the client's
// city and profession.
class frmRelatoriosClientes : public QDialog {
    Q_OBJECT
public:
    explicit frmRelatoriosClientes(QWidget *parent = nullptr);

    // Children of the dialog, which deletes them; they supply the names and codes for the combos.
    db::DataControl *dtaProdutores = nullptr;
    db::DataControl *dtaSeguradoras = nullptr;
    db::DataControl *dtaRamos = nullptr;

    void carrega_combos();
    void desabilita_filtros();
    void habilita_filtros();
    // The window's choices as filters.
    seguimento::FiltrosClientes filtros() const;

private:
    void imprime();

    QRadioButton *optTodos = nullptr;
    QRadioButton *optTodosInativos = nullptr;
    QRadioButton *optFiltroTodos = nullptr;
    QRadioButton *optFiltroAtivos = nullptr;
    QRadioButton *optFiltroInativos = nullptr;
    QCheckBox *chkProdutor = nullptr;
    QComboBox *cmbProdutores = nullptr;
    // Hidden; holds the codes for the names in cmbProdutores, as cmbCSeguradoras and cmbCRamos do
    // for theirs.
    QComboBox *cmbCProdutores = nullptr;
    QCheckBox *chkSeguradora = nullptr;
    QComboBox *cmbSeguradoras = nullptr;
    QComboBox *cmbCSeguradoras = nullptr;
    QCheckBox *chkRamo = nullptr;
    QComboBox *cmbRamos = nullptr;
    QComboBox *cmbCRamos = nullptr;
    QCheckBox *chkCidade = nullptr;
    QLineEdit *txtCidade = nullptr;
    QRadioButton *optCidadeTodas = nullptr;
    QRadioButton *optCidadeResidencial = nullptr;
    QRadioButton *optCidadeComercial = nullptr;
    QCheckBox *chkProfissao = nullptr;
    QLineEdit *txtProfissao = nullptr;
    QCheckBox *chkExibeCodigo = nullptr;
    QLineEdit *txtHelp = nullptr;
};
