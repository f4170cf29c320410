#include "shell/janelas.h"

#include "common/rotinas.h"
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

// The settlement dialogs opened by name work on the list of the window in
// wo_chamador_comissao (its dtaComissoes); a save sets that window's
// wl_atualiza property.
template <bool (*abre)(QWidget *, db::DataControl *)>
Abridor acerto()
{
    return [](QWidget *parent) {
        QWidget *chamador = Rotinas::wo_chamador_comissao ? Rotinas::wo_chamador_comissao.data() : parent;
        auto *dados = chamador ? chamador->findChild<db::DataControl *>(QStringLiteral("dtaComissoes")) : nullptr;
        if (dados && abre(parent, dados))
            chamador->setProperty("wl_atualiza", true);
    };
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
    t.insert(QStringLiteral("frmReceberComissao"), acerto<&frmReceberComissao::recebe>());
    t.insert(QStringLiteral("frmPagarProdutor"), acerto<&frmPagarProdutor::paga>());
}

} // namespace janelas
