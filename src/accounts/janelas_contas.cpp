/*
 * Fills the table through which the accounts windows are opened by name. The plain windows use the
 * shared modal opener; the two settlement dialogs go through acerto, which finds the caller's
 * list, runs a check on its current row and only then opens the dialog.
 */
#include "shell/janelas.h"

#include "common/rotinas.h"
#include "comissoes/chamador_comissao.h"
#include "frmComissoesPagar.h"
#include "frmComissoesPagas.h"
#include "frmComissoesReceber.h"
#include "frmComissoesRecebidas.h"
#include "frmDesempenho.h"
#include "frmPagarProdutor.h"
#include "frmParcelasVencer.h"
#include "frmReceberComissao.h"
#include "platform/db/datacontrol.h"

namespace janelas {

namespace {

// The settlement dialogs opened by name (by the posting window) work on
// the list of the caller in wo_chamador_comissao, after the checks that
// window's buttons make; a save sets the caller's wl_atualiza.
Abridor acerto(bool (*abre)(QWidget *, db::DataControl *), bool (*pode)(db::DataControl *))
{
    // The caller is looked up each time the entry runs, not when it is registered. The order of
    // the tests matters: pode reads the list, so the pointers are checked first. Without a caller
    // or a list nothing opens and no message appears here.
    return [abre, pode](QWidget *parent) {
        ChamadorComissao *chamador = chamador_comissao();
        if (!chamador || !chamador->dtaComissoes || !pode(chamador->dtaComissoes))
            return;
        if (abre(parent, chamador->dtaComissoes))
            chamador->wl_atualiza = true;
    };
}

bool pode_receber(db::DataControl *d)
{
    if (!d->value(QStringLiteral("dtrec")).isNull()) {
        Rotinas::mensagem_aviso(QStringLiteral("Comissão já foi recebida. Não pode ser recebida novamente."));
        return false;
    }
    return true;
}

// The receipt is tested first, so a commission neither received nor owed to the producer is
// refused for the missing receipt. A null vlpro reads as 0 and is refused as well.
bool pode_pagar(db::DataControl *d)
{
    if (d->value(QStringLiteral("dtrec")).isNull()) {
        Rotinas::mensagem_aviso(QStringLiteral("Comissão deve ser recebida antes de pagar o produtor."));
        return false;
    }
    if (d->value(QStringLiteral("vlpro")).toDouble() == 0) {
        Rotinas::mensagem_aviso(QStringLiteral("Não há comissão para Produtor neste seguro !"));
        return false;
    }
    return true;
}

} // namespace

void registra_contas(Tabela &t)
{
    t.insert(QStringLiteral("frmComissoesReceber"), modal<frmComissoesReceber>());
    t.insert(QStringLiteral("frmComissoesRecebidas"), modal<frmComissoesRecebidas>());
    t.insert(QStringLiteral("frmComissoesPagar"), modal<frmComissoesPagar>());
    t.insert(QStringLiteral("frmComissoesPagas"), modal<frmComissoesPagas>());
    t.insert(QStringLiteral("frmParcelasVencer"), modal<frmParcelasVencer>());
    t.insert(QStringLiteral("frmDesempenho"), modal<frmDesempenho>());
    t.insert(QStringLiteral("frmReceberComissao"), acerto(&frmReceberComissao::recebe, &pode_receber));
    t.insert(QStringLiteral("frmPagarProdutor"), acerto(&frmPagarProdutor::paga, &pode_pagar));
}

} // namespace janelas
