#include "frmClientes.h"
#include "frmSelecionaCliente.h"
#include "shell/janelas.h"

namespace janelas {

void registra_clientes(Tabela &t)
{
    t.insert(QStringLiteral("frmClientes"), janelas::modal<frmClientes>());
    // Opened with wn_modo_selecao set by the caller.
    t.insert(QStringLiteral("frmSelecionaCliente"), janelas::modal<frmSelecionaCliente>());
}

} // namespace janelas
