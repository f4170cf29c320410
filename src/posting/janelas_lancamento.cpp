#include "frmLancaComissoes.h"
#include "shell/janelas.h"

namespace janelas {

void registra_lancamento(Tabela &t)
{
    // Opened for the policy in wn_codseguro, behind the posting password.
    t.insert(QStringLiteral("frmLancaComissoes"), janelas::modal<frmLancaComissoes>());
}

} // namespace janelas
