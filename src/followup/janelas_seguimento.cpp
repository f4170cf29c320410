/*
 * Enters the follow-up windows in the table it is given, each under its class name, so that other
 * windows can open them by that name without including their headers.
 */
#include "frmApolicesPendentes.h"
#include "frmInativos.h"
#include "frmRelatoriosClientes.h"
#include "frmRenovacao.h"
#include "frmSegurosSemVencimento.h"
#include "shell/janelas.h"

namespace janelas {

void registra_seguimento(Tabela &t)
{
    t.insert(QStringLiteral("frmRenovacao"), modal<frmRenovacao>());
    t.insert(QStringLiteral("frmSegurosSemVencimento"), modal<frmSegurosSemVencimento>());
    t.insert(QStringLiteral("frmInativos"), modal<frmInativos>());
    t.insert(QStringLiteral("frmApolicesPendentes"), modal<frmApolicesPendentes>());
    t.insert(QStringLiteral("frmRelatoriosClientes"), modal<frmRelatoriosClientes>());
}

} // namespace janelas
