#pragma once
#include "common/rotinas.h"

namespace db {
class DataControl;
}

// What a settlement dialog reaches of the commission list that opened it:
// the list whose current row it works on, and the flag through which it
// reports a save. A caller derives from it, sets wl_atualiza to false,
// puts itself in Rotinas::wo_chamador_comissao and opens the dialog by
// name; when wl_atualiza is true afterwards it reads its list again.
class ChamadorComissao {
public:
    virtual ~ChamadorComissao() = default;
    db::DataControl *dtaComissoes = nullptr;
    bool wl_atualiza = false;
};

// The caller in Rotinas::wo_chamador_comissao; null when there is none.
inline ChamadorComissao *chamador_comissao()
{
    return dynamic_cast<ChamadorComissao *>(Rotinas::wo_chamador_comissao.data());
}
