#include "common/rotinas.h"
#include "frmAlteraSeguro.h"
#include "frmAlteraSeguro2.h"
#include "platform/db/datacontrol.h"
#include "shell/janelas.h"

namespace {

bool tem_linha(const HospedeiroSeguro &h)
{
    return h.dtaSeguros && !h.dtaSeguros->bof() && !h.dtaSeguros->eof();
}

} // namespace

namespace janelas {

void registra_apolices_form(Tabela &t)
{
    // The new-policy dialog is opened by the policy window's own button.
    // The window in wo_chamador_seguro hosts the edit: the policy window
    // (plain edit) or the client and policy picker (endorsement).
    t.insert(QStringLiteral("frmAlteraSeguro"), [](QWidget *parent) {
        QWidget *host = Rotinas::wo_chamador_seguro ? Rotinas::wo_chamador_seguro.data() : parent;
        const HospedeiroSeguro h = hospedeiro_de(host);
        if (!tem_linha(h))
            return;
        frmAlteraSeguro dialogo(parent, h);
        ui::execModal(&dialogo);
    });
    // The renewal list: told through its wl_atualiza property.
    t.insert(QStringLiteral("frmAlteraSeguro2"), [](QWidget *parent) {
        const HospedeiroSeguro h = hospedeiro_de(parent);
        if (!tem_linha(h))
            return;
        frmAlteraSeguro2 dialogo(parent, h);
        ui::execModal(&dialogo);
        if (dialogo.wl_atualiza)
            parent->setProperty("wl_atualiza", true);
    });
}

} // namespace janelas
