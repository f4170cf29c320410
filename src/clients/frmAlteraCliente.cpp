/*
 * Runs the shared client dialog in Alteracao mode on dtaClientes.
 */
#include "frmAlteraCliente.h"

frmAlteraCliente::frmAlteraCliente(QWidget *parent, db::DataControl *dtaClientes)
    : DialogoCliente(parent, dtaClientes, Modo::Alteracao)
{
}
