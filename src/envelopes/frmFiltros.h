#pragma once
#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class frmImprimeEnvelopeFiltros;

namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
class MaskedBox;
}

// Finds clients through their policies and adds them to the free list.
class frmFiltros : public QDialog {
    Q_OBJECT
public:
    explicit frmFiltros(frmImprimeEnvelopeFiltros *lista);

    // The clients whose policies meet a condition, each once, in name order.
    static QString fonte_clientes(const QString &condicao);

    // The condition and values of the last "Filtrar".
    QString wc_where;
    QVariantList wv_valores;
    db::DataControl *dtaSeguros = nullptr;

    void filtrar();
    void confirmar();

private:
    void Configura_grid();
    void carrega_combos();

    frmImprimeEnvelopeFiltros *m_lista;
    widgets::DataGrid *dbgRenovacao = nullptr;
    QRadioButton *optTodos = nullptr;
    QRadioButton *optInativos = nullptr;
    QRadioButton *optAtivos = nullptr;
    QCheckBox *chkPeriodo = nullptr;
    QCheckBox *chkSeguradora = nullptr;
    QCheckBox *chkProdutor = nullptr;
    QCheckBox *chkRamo = nullptr;
    QCheckBox *chkApolice = nullptr;
    widgets::MaskedBox *mskInicio = nullptr;
    widgets::MaskedBox *mskFinal = nullptr;
    QComboBox *cmbSeguradoras = nullptr;
    QComboBox *cmbSEG = nullptr;
    QComboBox *cmbProdutores = nullptr;
    QComboBox *cmbPRO = nullptr;
    QComboBox *cmbRamos = nullptr;
    QComboBox *cmbRAM = nullptr;
    QLineEdit *txtApolice = nullptr;
};
