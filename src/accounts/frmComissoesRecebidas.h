/*
 * Fixes the shared commission list to Conta::Recebidas, adding no behaviour of its own.
 */
#pragma once

#include "lista_comissoes.h"

// Commissions received from the insurers.
class frmComissoesRecebidas : public contas::ListaComissoes {
    Q_OBJECT
public:
    explicit frmComissoesRecebidas(QWidget *parent = nullptr) : ListaComissoes(parent, contas::Conta::Recebidas) {}
};
