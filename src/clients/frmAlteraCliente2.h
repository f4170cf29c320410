#pragma once
#include "dialogo_cliente.h"

// Changes the client of the renewal list's current row (a policy joined
// with its client); only client columns are written.
class frmAlteraCliente2 : public DialogoCliente {
    Q_OBJECT
public:
    frmAlteraCliente2(QWidget *parent, db::DataControl *dtaSeguros);
};
