/*
 * Declares the brand dialog whose alterando() is fixed at false, for adding.
 */
#pragma once
#include "registro.h"

class frmIncluiMarca : public registros::DialogoNome {
    Q_OBJECT
public:
    explicit frmIncluiMarca(registros::ListaRegistro *lista);

protected:
    bool alterando() const override { return false; }
};
