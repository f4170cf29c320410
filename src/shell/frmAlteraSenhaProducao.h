#pragma once
#include "frmAlteraSenha.h"

// Changes the password of the production analysis.
class frmAlteraSenhaProducao : public SenhaAlteracao {
    Q_OBJECT
public:
    explicit frmAlteraSenhaProducao(QWidget *parent = nullptr);
};
