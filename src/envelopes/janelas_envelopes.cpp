#include "frmConfigEnvelope.h"
#include "frmImprimeEnvelope.h"
#include "frmImprimeEnvelopeFiltros.h"
#include "shell/janelas.h"

namespace janelas {

void registra_envelopes(Tabela &t)
{
    // Opened with wc_tipo_envio (and the month and year of a run) set.
    t.insert(QStringLiteral("frmImprimeEnvelope"), janelas::modal<frmImprimeEnvelope>());
    t.insert(QStringLiteral("frmConfigEnvelope"), janelas::modal<frmConfigEnvelope>());
    t.insert(QStringLiteral("frmImprimeEnvelopeFiltros"), janelas::modal<frmImprimeEnvelopeFiltros>());
}

} // namespace janelas
