#pragma once
#include "consultas_producao.h"
#include "platform/ui/lista_mostrada.h"

#include <QDialog>
#include <QString>
#include <QVariantList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
}
namespace contas {
class PainelFiltros;
}

// Production performance: the production of the postings in a filter,
// listed row by row with its sum, or summed per line of business, producer
// or insurer with the number of policies behind each sum, and charted.
class frmDesempenho : public QDialog {
    Q_OBJECT
public:
    explicit frmDesempenho(QWidget *parent = nullptr);

    db::DataControl *dtaProducao = nullptr;
    // The condition of the detailed rows shown, which the printout reads.
    const contas::Condicao &mostrada() const { return m_detalhada.mostrada(); }
    // The chart's lists, filled by every accumulated query.
    QListWidget *lstGrafico = nullptr;
    QListWidget *lstCgrafico = nullptr;

    bool filtros(producao::Filtro *f);
    void mostra_acumulado(const producao::Filtro &f);
    bool mostra_detalhado(const contas::Condicao &c);
    void mostra_total();
    void Configura_grid();
    void carrega_combos();
    void click_options();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // False when a filter date was refused.
    bool consulta();
    void mostra(const producao::Filtro &f, bool jaSomada);
    bool somada(const producao::Filtro &f) const;
    void preenche_acumulado();
    void imprime();
    void grafico();
    producao::Grupo grupo() const;

    bool wl_primeira = true;
    producao::Acumulado m_acumulado;
    // What m_acumulado was summed under; versao -1 when nothing is summed.
    struct Somada {
        contas::Condicao condicao;
        producao::Grupo grupo = producao::Grupo::Ramo;
        qint64 versao = -1;
    } m_somada;
    db::DataControl *dtaRamos = nullptr;
    db::DataControl *dtaProdutores = nullptr;
    db::DataControl *dtaSeguradoras = nullptr;
    contas::PainelFiltros *m_filtros = nullptr;
    QTabWidget *sstProducao = nullptr;
    QRadioButton *optDetalhado = nullptr;
    QRadioButton *optAcumulado = nullptr;
    QRadioButton *optRamo = nullptr;
    QRadioButton *optProdutor = nullptr;
    QRadioButton *optSeguradora = nullptr;
    QRadioButton *optValor = nullptr;
    QGroupBox *fraRamo = nullptr;
    QGroupBox *fraProdutor = nullptr;
    QGroupBox *fraSeguradora = nullptr;
    QGroupBox *fraDetalhado = nullptr;
    QGroupBox *fraAcumulado = nullptr;
    widgets::DataGrid *dbgProducao = nullptr;
    QTableWidget *mshProducao = nullptr;
    QLabel *lblTotal = nullptr;
    QLineEdit *txtHelp = nullptr;
    ui::ListaMostrada<contas::Condicao> m_detalhada;
};
