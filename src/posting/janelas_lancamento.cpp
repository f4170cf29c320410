#include "frmCancelaParcela.h"
#include "frmLancaComissoes.h"
#include "frmLancaParcelaProducao.h"
#include "shell/janelas.h"

namespace janelas {

void registra_lancamento(Tabela &t)
{
    // Opened for the policy in wn_codseguro, behind the posting password.
    t.insert(QStringLiteral("frmLancaComissoes"), janelas::modal<frmLancaComissoes>());
    // Opened by the policy window, whose current policy, posting and
    // instalment they read; wc_operacao "I" or "A".
    t.insert(QStringLiteral("frmLancaParcelaProducao"), janelas::modal<frmLancaParcelaProducao>());
    t.insert(QStringLiteral("frmCancelaParcela"), janelas::modal<frmCancelaParcela>());
}

} // namespace janelas
