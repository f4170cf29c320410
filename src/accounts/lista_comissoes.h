#pragma once
#include "consultas_contas.h"
#include "comissoes/chamador_comissao.h"
#include "platform/ui/lista_mostrada.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantList>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
class MaskedBox;
}

namespace contas {

class PainelFiltros;

// The commission account list: the rows of one settlement state, filtered
// and ordered in SQL, with their totals, the names behind the current row
// and the settlement actions of that state. The four account windows are
// this window set up by their Conta.
// Its dtaComissoes (the commission row view) is the list the settlement
// dialogs work on: its current row is the row to settle.
class ListaComissoes : public QDialog, public ChamadorComissao {
    Q_OBJECT
public:

    // What the rows shown were read with: the filter (the receipt's
    // producer and period), its condition (the printout's) and the order.
    struct Selecao {
        Filtro filtro;
        Condicao condicao;
        Ordem ordem = Ordem::Data;
    };
    const Selecao &mostrada() const { return m_mostrada.mostrada(); }
    // False when the last "Consulta" did not read its list whole: a bad
    // date refused, a cancel, a failure.
    bool wl_ok = true;

    Conta conta() const { return m_conta; }

    // "Consulta": rebuilds the filter from the controls as they stand and
    // reads the list and its totals again.
    void consulta();
    // The ordering option selected now.
    Ordem configura_order() const;
    void carrega_combos();
    void mostra_arquivos_auxiliares();
    void monta_grid_receber();
    void mostra_totais();

protected:
    ListaComissoes(QWidget *parent, Conta conta);
    void showEvent(QShowEvent *event) override;

private:
    bool temLinha() const;
    bool linhaAtual();
    // Reads the list again after a change, on the same row number.
    void reconsulta();

    void receber();
    void pagar();
    void estornaPagamento();
    void estornaRecebimento();
    void exclui();
    void imprime();
    void recibo();

    const Conta m_conta;
    const Modelo &m_modelo;
    bool wl_primeira = true;
    ui::ListaMostrada<Selecao> m_mostrada;
    db::DataControl *dtaSeguradoras = nullptr;
    db::DataControl *dtaProdutores = nullptr;
    db::DataControl *dtaRamos = nullptr;

    PainelFiltros *m_filtros = nullptr;
    QGroupBox *fraConsulta = nullptr;
    widgets::DataGrid *dbgComissoes = nullptr;
    QList<QLabel *> m_cabecalhos;
    QLabel *lblTotCorretora = nullptr;
    QLabel *lblTotProdutores = nullptr;
    QLabel *lblSeguradora = nullptr;
    QLabel *lblProdutor = nullptr;
    QLabel *lblRamo = nullptr;
    QLabel *lblProdutorPago = nullptr;
    QList<QRadioButton *> m_ordens; // in the order of Ordem
    QRadioButton *optValoresSim = nullptr;
    QLineEdit *txtHelp = nullptr;
};

} // namespace contas
