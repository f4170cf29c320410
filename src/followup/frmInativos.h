#pragma once
#include "lista_seguros.h"

// "Seguros Inativos": the inactive policies, by end of cover, with the
// reactivation and the delete of the current row.
class frmInativos : public ListaSeguros {
    Q_OBJECT
public:
    explicit frmInativos(QWidget *parent = nullptr);

private:
    void ativa();
};
