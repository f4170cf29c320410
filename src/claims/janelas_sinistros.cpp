/*
 * Registers the claims list in the window table as modal.
 */
#include "frmSinistro.h"
#include "shell/janelas.h"

namespace janelas {

void registra_sinistros(Tabela &t)
{
    t.insert(QStringLiteral("frmSinistro"), janelas::modal<frmSinistro>());
}

} // namespace janelas
