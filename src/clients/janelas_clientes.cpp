#include "frmAlteraCliente2.h"
#include "frmClientes.h"
#include "frmSelecionaCliente.h"
#include "platform/db/datacontrol.h"
#include "shell/janelas.h"

namespace janelas {

void registra_clientes(Tabela &t)
{
    t.insert(QStringLiteral("frmClientes"), janelas::modal<frmClientes>());
    // Opened with wn_modo_selecao set by the caller.
    t.insert(QStringLiteral("frmSelecionaCliente"), janelas::modal<frmSelecionaCliente>());
    // The renewal list's client: the current row of its dtaSeguros.
    t.insert(QStringLiteral("frmAlteraCliente2"), [](QWidget *parent) {
        auto *lista = parent ? parent->findChild<db::DataControl *>(QStringLiteral("dtaSeguros")) : nullptr;
        if (!lista || lista->bof() || lista->eof())
            return;
        frmAlteraCliente2 dialogo(parent, lista);
        ui::execModal(&dialogo);
    });
}

} // namespace janelas
