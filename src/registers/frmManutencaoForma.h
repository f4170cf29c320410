#pragma once
#include "registro.h"

// Adds a payment form ("I") or renames the current one ("A"), by
// wc_operacao.
class frmManutencaoForma : public registros::DialogoNome {
    Q_OBJECT
public:
    explicit frmManutencaoForma(registros::ListaRegistro *lista);

protected:
    bool alterando() const override;
};
