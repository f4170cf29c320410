#pragma once

#include "lista_comissoes.h"

// Commissions whose producer part has been paid.
class frmComissoesPagas : public contas::ListaComissoes {
    Q_OBJECT
public:
    explicit frmComissoesPagas(QWidget *parent = nullptr) : ListaComissoes(parent, contas::Conta::Pagas) {}
};
