/*
 * Opens the shared producer dialog with false, where frmAlteraProdutor passes true.
 */
#pragma once
#include "produtor.h"

class frmIncluiProdutor : public registros::DialogoProdutor {
    Q_OBJECT
public:
    explicit frmIncluiProdutor(frmProdutores *lista) : DialogoProdutor(lista, false) {}
};
