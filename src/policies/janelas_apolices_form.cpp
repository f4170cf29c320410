#include "common/rotinas.h"
#include "frmAlteraSeguro.h"
#include "frmAlteraSeguro2.h"
#include "frmIncluiSeguro.h"
#include "platform/db/datacontrol.h"
#include "shell/janelas.h"

namespace {

// The client of the windows below: the current row of the clients list.
qint64 cliente_atual(QWidget *janela)
{
    for (QWidget *w = janela; w; w = w->parentWidget()) {
        if (auto *clientes = w->findChild<db::DataControl *>(QStringLiteral("dtaClientes")))
            return clientes->value(QStringLiteral("Código")).toLongLong();
    }
    return 0;
}

bool tem_linha(const HospedeiroSeguro &h)
{
    return h.dtaSeguros && !h.dtaSeguros->bof() && !h.dtaSeguros->eof();
}

} // namespace

namespace janelas {

void registra_apolices_form(Tabela &t)
{
    // Opened from the client's policy window, which owns the lists.
    t.insert(QStringLiteral("frmIncluiSeguro"), [](QWidget *parent) {
        const HospedeiroSeguro h = hospedeiro_de(parent);
        if (!h.dtaSeguros)
            return;
        frmIncluiSeguro dialogo(parent, h, cliente_atual(parent));
        ui::execModal(&dialogo);
    });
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
