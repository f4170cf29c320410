#pragma once
#include "registro.h"

// Adds a claim nature to the list's group ("I") or renames the current
// one ("A"), by wc_operacao.
class frmManutencaoNatureza : public registros::DialogoNome {
    Q_OBJECT
public:
    explicit frmManutencaoNatureza(registros::ListaRegistro *lista);

protected:
    bool alterando() const override;
    QVariantMap camposInclusao() const override;
};
