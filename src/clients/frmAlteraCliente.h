#pragma once
#include "dialogo_cliente.h"

// Changes the register's current client.
class frmAlteraCliente : public DialogoCliente {
    Q_OBJECT
public:
    frmAlteraCliente(QWidget *parent, db::DataControl *dtaClientes);
};
