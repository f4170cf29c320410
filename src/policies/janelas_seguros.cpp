#include "clients/cliente_atual.h"
#include "frmSeguros.h"
#include "shell/janelas.h"

namespace janelas {

void registra_seguros(Tabela &t)
{
    // Opened from the client register, on its current client.
    t.insert(QStringLiteral("frmSeguros"), [](QWidget *parent) {
        db::DataControl *cliente = clientes::cliente_atual(parent);
        if (!cliente)
            return;
        frmSeguros janela(parent, cliente);
        ui::execModal(&janela);
    });
}

} // namespace janelas
