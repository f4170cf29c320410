#pragma once
#include "frmAlteraSenha.h"

// Changes the password of the commission accounts.
class frmAlteraSenhaComissoes : public SenhaAlteracao {
    Q_OBJECT
public:
    explicit frmAlteraSenhaComissoes(QWidget *parent = nullptr);
};
