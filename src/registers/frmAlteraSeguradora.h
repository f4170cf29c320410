/*
 * Declares the insurer dialog whose alterando() is fixed at true, for renaming.
 */
#pragma once
#include "registro.h"

class frmAlteraSeguradora : public registros::DialogoNome {
    Q_OBJECT
public:
    explicit frmAlteraSeguradora(registros::ListaRegistro *lista);

protected:
    bool alterando() const override { return true; }
};
