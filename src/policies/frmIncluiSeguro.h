#pragma once
#include "formulario_seguro.h"

// "Novo Seguro": adds a policy of the client to the caller's policy list,
// with its coverage lines, in one unit of work. The new policy is the
// list's current row when the dialog closes with a save.
class frmIncluiSeguro : public FormularioSeguro {
    Q_OBJECT
public:
    frmIncluiSeguro(QWidget *parent, const HospedeiroSeguro &hospedeiro, qint64 cliente);

protected:
    void confirma() override;
    void cancelaClick() override;

private:
    qint64 m_cliente;
};
