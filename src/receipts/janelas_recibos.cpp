#include "frmReciboApolice.h"
#include "frmReciboFechamento.h"
#include "frmReciboParcela.h"
#include "shell/janelas.h"

namespace janelas {

namespace {

// A receipt that found nothing to print has told the user so and closes
// before it is shown.
template <typename Recibo>
Abridor recibo()
{
    return [](QWidget *parent) {
        Recibo janela(parent);
        if (!janela.wl_fecha)
            ui::execModal(&janela);
    };
}

} // namespace

void registra_recibos(Tabela &t)
{
    t.insert(QStringLiteral("frmReciboFechamento"), recibo<frmReciboFechamento>());
    t.insert(QStringLiteral("frmReciboParcela"), recibo<frmReciboParcela>());
    t.insert(QStringLiteral("frmReciboApolice"), recibo<frmReciboApolice>());
}

} // namespace janelas
