#pragma once

#include "lista_comissoes.h"

// Commissions not yet received from the insurers.
class frmComissoesReceber : public contas::ListaComissoes {
    Q_OBJECT
public:
    explicit frmComissoesReceber(QWidget *parent = nullptr) : ListaComissoes(parent, contas::Conta::Receber) {}
};
