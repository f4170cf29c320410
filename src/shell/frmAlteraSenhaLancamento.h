#pragma once
#include "frmAlteraSenha.h"

// Changes the password of commission and production posting.
class frmAlteraSenhaLancamento : public SenhaAlteracao {
    Q_OBJECT
public:
    explicit frmAlteraSenhaLancamento(QWidget *parent = nullptr);
};
