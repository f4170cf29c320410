#include "frmImprimeEnvelope.h"
#include "shell/janelas.h"

namespace janelas {

void registra_envelopes(Tabela &t)
{
    // Opened with wc_tipo_envio (and the month and year of a run) set.
    t.insert(QStringLiteral("frmImprimeEnvelope"), janelas::modal<frmImprimeEnvelope>());
}

} // namespace janelas
