/*
 * Runs the shared client dialog in Renovacao mode on dtaSeguros.
 */
#include "frmAlteraCliente2.h"

frmAlteraCliente2::frmAlteraCliente2(QWidget *parent, db::DataControl *dtaSeguros)
    : DialogoCliente(parent, dtaSeguros, Modo::Renovacao)
{
}
