#pragma once
#include "lista_seguros.h"

// "Seguros a Renovar": the active policies that renew, by end of cover,
// with the renewal, the client's edit and the delete of the current row.
//
// The renewal edit ("frmAlteraSeguro2", opened by name with this window as
// its parent) works on this window's controls, found by their names: the
// current row of dtaSeguros (the policy joined with its client), the
// coverage lines through dtaSegurosCob and the coverage catalogue in
// dtaCoberturas (left unopened: the dialog then reads the register
// itself). It tells of a new end of cover by setting the property
// wl_atualiza to true.
class frmRenovacao : public ListaSeguros {
    Q_OBJECT
    Q_PROPERTY(bool wl_atualiza MEMBER wl_atualiza)
public:
    explicit frmRenovacao(QWidget *parent = nullptr);

    // Cleared before the renewal edit opens; set by it when it saved an
    // end of cover other than the stored one.
    bool wl_atualiza = false;
    db::DataControl *dtaSegurosCob = nullptr;
    db::DataControl *dtaCoberturas = nullptr;

private:
    void renova();
    void altera_cliente();
    bool volta_ao_seguro(const QVariant &seguro, int linha);
};
