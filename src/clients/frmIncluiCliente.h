#pragma once
#include "dialogo_cliente.h"

// Adds a client to the register's list.
class frmIncluiCliente : public DialogoCliente {
    Q_OBJECT
public:
    frmIncluiCliente(QWidget *parent, db::DataControl *dtaClientes);
};
