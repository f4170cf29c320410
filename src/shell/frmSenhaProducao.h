#pragma once
#include "frmSenha.h"

// The password of the production analysis.
class frmSenhaProducao : public SenhaPrompt {
    Q_OBJECT
public:
    explicit frmSenhaProducao(QWidget *parent = nullptr);
};
