/*
 * Opens the shared client dialog in its inclusion mode.
 */
#include "frmIncluiCliente.h"

frmIncluiCliente::frmIncluiCliente(QWidget *parent, db::DataControl *dtaClientes)
    : DialogoCliente(parent, dtaClientes, Modo::Inclusao)
{
}
