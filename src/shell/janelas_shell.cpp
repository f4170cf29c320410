#include "janelas.h"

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
}

} // namespace janelas
