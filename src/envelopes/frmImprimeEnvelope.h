#pragma once
#include "controles_envelope.h"
#include "envelope.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace envelopes {
class ListaEnvio;
}

// Envelopes, one at a time or for a whole monthly run, a single label, and
// an envelope for a recipient typed by hand.
class frmImprimeEnvelope : public QDialog {
    Q_OBJECT
public:
    explicit frmImprimeEnvelope(QWidget *parent = nullptr);
    ~frmImprimeEnvelope() override;

    // Set by the address and typed-recipient dialogs.
    bool wl_confirmaendereco = false;
    int wn_pegaendereco = 1;
    envelopes::Destinatario destinatario;

    envelopes::ListaEnvio *lista = nullptr;

    void imprime_selecionado();
    void imprime_etiqueta();
    void imprime_todos();
    void envelope_avulso();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ativacao();
    bool escolhe_endereco();
    void grava_modo();
    int tipo() const;
    // Runs a job; tells the user when the printer failed.
    void conclui(bool ok);

    QString m_tipo;
    envelopes::MotorEnvelope m_motor;
    QVariant m_modoLido; // parametros.selectimp as last read or written here
    envelopes::TipoEnvelope m_tipoEnvelope;
    QRadioButton *optTipo1 = nullptr;
    QRadioButton *optTipo2 = nullptr;
    QLabel *lblInicio = nullptr;
    QPushButton *cmdImprime = nullptr;
    bool m_primeira = true;
};
