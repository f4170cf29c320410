/*
 * Declares the insurer dialog whose alterando() is fixed at false, for adding.
 */
#pragma once
#include "registro.h"

class frmIncluiSeguradora : public registros::DialogoNome {
    Q_OBJECT
public:
    explicit frmIncluiSeguradora(registros::ListaRegistro *lista);

protected:
    bool alterando() const override { return false; }
};
