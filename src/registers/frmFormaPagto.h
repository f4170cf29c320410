#pragma once
#include "registro.h"

// The payment forms of premium instalments, with one maintenance dialog
// in the mode wc_operacao.
class frmFormaPagto : public registros::ListaRegistro {
    Q_OBJECT
public:
    explicit frmFormaPagto(QWidget *parent = nullptr);

protected:
    QString fonte() const override;
    std::unique_ptr<QDialog> inclusao() override;
    std::unique_ptr<QDialog> alteracao() override;
    void incluir() override;
    void alterar() override;
    void ajustaGrade() override;
    QString perguntaExclusao() const override;
};
