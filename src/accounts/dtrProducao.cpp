/*
 * Sets up the production report: six columns go through relatorio_linhas::monta, then the report
 * footer gets a sum in bold italics.
 */
#include "dtrProducao.h"

#include "relatorio_linhas.h"

dtrProducao::dtrProducao()
{
    using report::Align;
    using report::fromTwips;
    relatorio_linhas::monta(*this, QStringLiteral("dtrProducao"), QStringLiteral("Relatório de Produção"),
                            {{"Data", "producao_data", 0, 960, 960},
                             {"Valor", "producao_valor", 850, 735, 735, Align::Right, "#.##0,00"},
                             {"Cliente", "producao_cliente", 1757, 2595, 2595},
                             {"Descrição do Seguro", "producao_seguro", 4422, 2610, 2610},
                             {"Produtor", "producao_produtor", 7087, 1581, 2041},
                             {"Seguradora", "producao_seguradora", 9184, 1650, 1637}});
    reportFooter.height = fromTwips(248);
    // Sums the same field the Valor column prints, in that column's format, so total and amounts
    // read alike; renaming the field means changing both places.
    reportFooter.sum(QStringLiteral("producao_valor"), fromTwips(283), fromTwips(20), fromTwips(1305))
        .right()
        .bold()
        .italic()
        .size(6.75)
        .withFormat(QStringLiteral("#.##0,00"));
}
