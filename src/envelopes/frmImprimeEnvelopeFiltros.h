#pragma once
#include "controles_envelope.h"
#include "envelope.h"
#include "lista_livre.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
}

// A free list of recipients, built by hand, from the client list and by
// filters over policies, printed as envelopes or labels.
class frmImprimeEnvelopeFiltros : public QDialog {
    Q_OBJECT
public:
    explicit frmImprimeEnvelopeFiltros(QWidget *parent = nullptr);

    envelopes::ListaLivre lista;
    db::DataControl *dtaClientes = nullptr;
    QTableView *mshClientes = nullptr;

    // The whole client list as "Incluir Todos" reads it in one pass.
    static QString fonte_todos();

    void monta_grid();
    // Shows the list again and its total, focus back on the client list.
    void mostra_lista();

    void incluir_selecionado();
    void incluir_todos();
    void excluir_selecionado();
    void excluir_todos();
    void trocar_endereco();
    void imprimir_envelopes();
    void imprimir_etiquetas();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ativacao();
    int linha_atual() const;
    void colunas_da_lista();

    envelopes::ModeloListaLivre *m_modelo = nullptr;
    envelopes::MotorEnvelope m_motor;
    envelopes::TipoEnvelope m_tipoEnvelope;
    widgets::DataGrid *dbgClientes = nullptr;
    QLabel *lbltotal = nullptr;
    QLabel *lblInicio = nullptr;
    bool m_primeira = true;
};
