#include "frmEnvelopeAvulso.h"

#include "frmImprimeEnvelope.h"

frmEnvelopeAvulso::frmEnvelopeAvulso(frmImprimeEnvelope *envelope)
    : DialogoAvulso(envelope, QStringLiteral("frmEnvelopeAvulso"))
    , m_envelope(envelope)
{
}

// Every box may be empty: the envelope prints what was typed.
bool frmEnvelopeAvulso::confirma()
{
    m_envelope->wl_confirmaendereco = true;
    m_envelope->destinatario = digitado();
    return true;
}
