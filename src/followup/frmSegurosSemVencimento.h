#pragma once
#include "lista_seguros.h"

// "Seguros Sem Vencimento": the policies without expiry, by start of cover,
// active, inactive or both.
class frmSegurosSemVencimento : public ListaSeguros {
    Q_OBJECT
public:
    explicit frmSegurosSemVencimento(QWidget *parent = nullptr)
        : ListaSeguros(parent, seguimento::Lista::SemVencimento)
    {
    }
};
