#pragma once
#include "frmSenha.h"

// The password of commission and production posting.
class frmSenhaLanca : public SenhaPrompt {
    Q_OBJECT
public:
    explicit frmSenhaLanca(QWidget *parent = nullptr);
};

// What the windows that open commission posting run first: reads
// parametros.senhalanca afresh and, unless it is blank (or Null), asks for
// it. True when posting may open.
bool libera_lancamento(QWidget *parent);
