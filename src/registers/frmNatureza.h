#pragma once
#include "registro.h"

// The claim natures of one group (wn_grupo_natureza), with one
// maintenance dialog in the mode wc_operacao.
class frmNatureza : public registros::ListaRegistro {
    Q_OBJECT
public:
    explicit frmNatureza(QWidget *parent = nullptr);

protected:
    QString fonte() const override;
    QVariantList parametros() const override;
    std::unique_ptr<QDialog> inclusao() override;
    std::unique_ptr<QDialog> alteracao() override;
    void incluir() override;
    void alterar() override;
    void ajustaGrade() override;
    QString perguntaExclusao() const override;
};
