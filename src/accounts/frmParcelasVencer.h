#pragma once
#include "consultas_contas.h"
#include "platform/ui/lista_mostrada.h"

#include <QDialog>
#include <QString>
#include <QVariantList>

class QLineEdit;

namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
}
namespace contas {
class PainelFiltros;
}

// The premium instalments clients are to pay, by due date: opens on the
// next thirty days and filters by period, insurer, producer, line, payment
// form and client; prints the list.
class frmParcelasVencer : public QDialog {
    Q_OBJECT
public:
    explicit frmParcelasVencer(QWidget *parent = nullptr);

    db::DataControl *dtaParcelas = nullptr;
    // The condition of the rows shown, which the printout reads.
    const contas::Condicao &mostrada() const { return m_mostrada.mostrada(); }

    void carrega_combos();
    void Configura_grid();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void consulta();
    void imprime();
    bool le(const contas::Condicao &c);

    bool wl_primeira = true;
    db::DataControl *dtaSeguradoras = nullptr;
    db::DataControl *dtaProdutores = nullptr;
    db::DataControl *dtaRamos = nullptr;
    db::DataControl *dtaFormapagto = nullptr;
    contas::PainelFiltros *m_filtros = nullptr;
    widgets::DataGrid *dbgParcelas = nullptr;
    QLineEdit *txtHelp = nullptr;
    ui::ListaMostrada<contas::Condicao> m_mostrada;
};
