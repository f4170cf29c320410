/*
 * Declares a list window that supplies its own query, dialogs, grid layout and delete question,
 * and leaves the rest to ListaRegistro.
 */
#pragma once
#include "registro.h"

// The vehicle brands of policies and claims.
class frmMarcas : public registros::ListaRegistro {
    Q_OBJECT
public:
    explicit frmMarcas(QWidget *parent = nullptr);

protected:
    QString fonte() const override;
    std::unique_ptr<QDialog> inclusao() override;
    std::unique_ptr<QDialog> alteracao() override;
    void ajustaGrade() override;
    QString perguntaExclusao() const override;
};
