#pragma once
#include "registro.h"

class frmIncluiCobertura : public registros::DialogoNome {
    Q_OBJECT
public:
    explicit frmIncluiCobertura(registros::ListaRegistro *lista);

protected:
    bool alterando() const override { return false; }
    // The coverage belongs to the line the list shows.
    QVariantMap camposInclusao() const override;
};
