#pragma once
#include "registro.h"

// The producers, who share in the commissions, and the brokerage's own
// row, which no one deletes or renames here.
class frmProdutores : public registros::ListaRegistro {
    Q_OBJECT
public:
    explicit frmProdutores(QWidget *parent = nullptr);

    // The data file has no commission columns: the list shows, and the
    // dialogs write, neither type nor percentage.
    bool wl_inibe = false;

protected:
    QString fonte() const override;
    std::unique_ptr<QDialog> inclusao() override;
    std::unique_ptr<QDialog> alteracao() override;
    void ajustaGrade() override;
    QString perguntaExclusao() const override;
    bool podeExcluir() override;
};
