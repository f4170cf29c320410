#pragma once
#include "registro.h"

// Renames a coverage; its line never changes.
class frmAlteraCobertura : public registros::DialogoNome {
    Q_OBJECT
public:
    explicit frmAlteraCobertura(registros::ListaRegistro *lista);

protected:
    bool alterando() const override { return true; }
};
