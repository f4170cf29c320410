#pragma once
#include "platform/report/report.h"

#include <QString>

namespace clientes {

// One line of the policy summary: the start and end of cover and the
// description (an Auto policy adds its years and plate).
QString descricao_resumo(const QVariant &ramo, const QVariant &modelo, const QVariant &anofab,
                         const QVariant &anomod, const QVariant &placa);

// Draws the policy summary with Rotinas::imprime_texto on the current page
// painter: a page head on every page (42 lines to a page), one line per
// row of the summary query, then the number of items. The painter's font
// must be set; its caller ends the document. Needs at least one row.
void imprime_resumo(const report::Data &linhas);

} // namespace clientes
