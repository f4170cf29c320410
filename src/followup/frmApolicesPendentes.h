#pragma once
#include "lista_seguros.h"

// "Apólices Pendentes de Emissão": the active renewing policies still
// without their policy number, by start of cover.
class frmApolicesPendentes : public ListaSeguros {
    Q_OBJECT
public:
    explicit frmApolicesPendentes(QWidget *parent = nullptr)
        : ListaSeguros(parent, seguimento::Lista::Pendentes)
    {
    }
};
