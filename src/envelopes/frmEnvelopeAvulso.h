#pragma once
#include "dialogo_avulso.h"

class frmImprimeEnvelope;

// A recipient typed by hand for one envelope.
class frmEnvelopeAvulso : public DialogoAvulso {
    Q_OBJECT
public:
    explicit frmEnvelopeAvulso(frmImprimeEnvelope *envelope);

protected:
    bool confirma() override;

private:
    frmImprimeEnvelope *m_envelope;
};
