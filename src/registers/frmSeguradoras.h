#pragma once
#include "registro.h"

// The insurers: names whose codes policies, commissions, production
// postings and claims store.
class frmSeguradoras : public registros::ListaRegistro {
    Q_OBJECT
public:
    explicit frmSeguradoras(QWidget *parent = nullptr);

protected:
    QString fonte() const override;
    std::unique_ptr<QDialog> inclusao() override;
    std::unique_ptr<QDialog> alteracao() override;
    void ajustaGrade() override;
    QString perguntaExclusao() const override;
};
