/*
 * Adds this folder's windows to the table from which janelas::abre opens them by name. The frm
 * entries use modal, which builds a new window at each opening, while the dtr entries supply their
 * own mostra function. A key must match the name callers pass, and inserting one twice would
 * replace the earlier entry.
 */
#include "janelas.h"

#include "dtrAniversario.h"
#include "dtrLicenciamento.h"
#include "dtrRelatorioCNH.h"
#include "frmAlteraSenha.h"
#include "frmAlteraSenhaComissoes.h"
#include "frmAlteraSenhaLancamento.h"
#include "frmAlteraSenhaProducao.h"
#include "frmParametros.h"

namespace janelas {

void registra_shell(Tabela &t)
{
    t.insert(QStringLiteral("frmParametros"), modal<frmParametros>());
    t.insert(QStringLiteral("frmAlteraSenha"), modal<frmAlteraSenha>());
    t.insert(QStringLiteral("frmAlteraSenhaComissoes"), modal<frmAlteraSenhaComissoes>());
    t.insert(QStringLiteral("frmAlteraSenhaLancamento"), modal<frmAlteraSenhaLancamento>());
    t.insert(QStringLiteral("frmAlteraSenhaProducao"), modal<frmAlteraSenhaProducao>());
    t.insert(QStringLiteral("dtrAniversario"), &dtrAniversario::mostra);
    t.insert(QStringLiteral("dtrLicenciamento"), &dtrLicenciamento::mostra);
    t.insert(QStringLiteral("dtrRelatorioCNH"), &dtrRelatorioCNH::mostra);
}

} // namespace janelas
