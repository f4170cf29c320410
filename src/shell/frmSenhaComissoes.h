#pragma once
#include "frmSenha.h"

// The password of the commission accounts and of the clean-up of old commissions.
class frmSenhaComissoes : public SenhaPrompt {
    Q_OBJECT
public:
    explicit frmSenhaComissoes(QWidget *parent = nullptr);
};
