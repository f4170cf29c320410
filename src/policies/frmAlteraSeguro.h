#pragma once
#include "formulario_seguro.h"

// "Altera Seguro": the plain edit of the current policy of the caller's
// list, and the vehicle-substitution endorsement (wn_modo_selecao 2 at the
// load, wl_modo_endosso at the save). The row, its coverage lines and, in
// the plain edit, the postings of the cover period are written in one unit
// of work; wl_gravou is set once it is committed.
class frmAlteraSeguro : public FormularioSeguro {
    Q_OBJECT
public:
    frmAlteraSeguro(QWidget *parent, const HospedeiroSeguro &hospedeiro);

    // The replaced vehicle of an endorsement; empty otherwise.
    QString wc_endosso;
    // Insurer, producer and line as loaded, for the changes the save carries on.
    qint64 wn_codseguradora = 0;
    qint64 wn_codprodutor = 0;
    int wn_ramo = 0;

protected:
    void confirma() override;
    void cancelaClick() override;

private:
    void prepara_endosso();
};
