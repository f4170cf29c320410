#pragma once

#include "lista_comissoes.h"

// Commissions received whose producer part is still to be paid.
class frmComissoesPagar : public contas::ListaComissoes {
    Q_OBJECT
public:
    explicit frmComissoesPagar(QWidget *parent = nullptr) : ListaComissoes(parent, contas::Conta::Pagar) {}
};
