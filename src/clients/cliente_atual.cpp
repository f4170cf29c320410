/*
 * Climbs from the given window through its parents to the nearest client register and returns its
 * cursor.
 */
#include "cliente_atual.h"

#include "frmClientes.h"

namespace clientes {

db::DataControl *cliente_atual(const QWidget *janela)
{
    for (const QWidget *w = janela; w; w = w->parentWidget()) {
        if (auto *registro = qobject_cast<const frmClientes *>(w))
            return registro->dtaClientes;
    }
    return nullptr;
}

} // namespace clientes
