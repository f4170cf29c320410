#pragma once
#include "registro.h"

// The coverages of one line of business (wc_tipo_ramo), from which the
// policies of that line take their coverage lines.
class frmCoberturas : public registros::ListaRegistro {
    Q_OBJECT
public:
    explicit frmCoberturas(QWidget *parent = nullptr);

protected:
    QString fonte() const override;
    QVariantList parametros() const override;
    std::unique_ptr<QDialog> inclusao() override;
    std::unique_ptr<QDialog> alteracao() override;
    void ajustaGrade() override;
    QString perguntaExclusao() const override;
};
