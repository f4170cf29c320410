#pragma once
#include "support.h"

#include "clients/consultas_clientes.h"
#include "platform/db/datacontrol.h"

// The client register's cursor standing on one client, as the policy
// windows get it.
struct CursorCliente {
    db::DataControl d;
    CursorCliente(const testsupport::ProgramFolder &pf, qint64 codigo)
    {
        d.setDatabaseName(pf.dataFile());
        d.setRecordSource(clientes::selecao_cursor() + QStringLiteral(" where codigo = ?"), {codigo});
        d.refresh();
    }
};
