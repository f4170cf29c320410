#pragma once
#include "produtor.h"

// Edits the list's current producer.
class frmAlteraProdutor : public registros::DialogoProdutor {
    Q_OBJECT
public:
    explicit frmAlteraProdutor(frmProdutores *lista) : DialogoProdutor(lista, true) {}
};
