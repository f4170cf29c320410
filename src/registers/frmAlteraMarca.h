/*
 * Declares the brand dialog whose alterando() is fixed at true, for renaming.
 */
#pragma once
#include "registro.h"

class frmAlteraMarca : public registros::DialogoNome {
    Q_OBJECT
public:
    explicit frmAlteraMarca(registros::ListaRegistro *lista);

protected:
    bool alterando() const override { return true; }
};
