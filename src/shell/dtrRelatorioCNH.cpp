/*
 * Fills the driving-licence expiry list through the layout helpers of relatorio_mensal and runs
 * its query for the month and year held in Rotinas.
 */
#include "dtrRelatorioCNH.h"

#include "common/rotinas.h"
#include "dtrAniversario.h"
#include "platform/db/dates.h"

dtrRelatorioCNH::dtrRelatorioCNH()
{
    name = QStringLiteral("dtrRelatorioCNH");
    caption = QStringLiteral("Relatório de Vencimento CNH");
    relatorio_mensal::monta_pagina(*this, QStringLiteral("Relatório de Vencimento de CNH"));
    relatorio_mensal::monta_detalhe_cliente(detail, QStringLiteral("Vencimento CNH:"), 3.1,
                                            QStringLiteral("exame"), 14.9);
}

QString dtrRelatorioCNH::sql()
{
    // Sorting by the day alone is enough, because the condition already limits the rows to one
    // month of one year.
    return QStringLiteral("select 'Fones: ' || trim(fones) as telefones,* from clientes where ")
        + db::monthCondition(QStringLiteral("exame")) + QStringLiteral(" order by day(exame)");
}

void dtrRelatorioCNH::mostra(QWidget *parent)
{
    if (Rotinas::wn_mes == 0)
        return;
    relatorio_mensal::mostra(parent, dtrRelatorioCNH(), sql(), db::monthValues(Rotinas::wn_mes, Rotinas::wn_ano));
}
