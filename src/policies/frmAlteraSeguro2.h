#pragma once
#include "formulario_seguro.h"

// "Altera Seguro" of the renewal list: edits the list's current policy (a
// join of seguros with clientes) and replaces its coverage lines in one unit
// of work. wl_atualiza tells the list, after the commit, that the end of
// cover moved.
class frmAlteraSeguro2 : public FormularioSeguro {
    Q_OBJECT
public:
    frmAlteraSeguro2(QWidget *parent, const HospedeiroSeguro &hospedeiro);

    bool wl_atualiza = false;

protected:
    void confirma() override;
    void cancelaClick() override;

private:
    QDate m_finalGravado;
};
