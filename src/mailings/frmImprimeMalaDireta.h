#pragma once
#include "janela_etiquetas.h"

#include "envelopes/selecao_envio.h"

// One address label per client of the mailing set chosen in frmTipoMala.
class frmImprimeMalaDireta : public JanelaEtiquetas {
    Q_OBJECT
public:
    explicit frmImprimeMalaDireta(QWidget *parent = nullptr);

    // The clients of set 1 (with an active policy), 2 (without one) or 3
    // (all), by name.
    static envelopes::Consulta consulta(int tipoMala);

protected:
    QString topico_ajuda() const override { return QStringLiteral("101"); }
};
