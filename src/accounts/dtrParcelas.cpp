/*
 * Sets up the instalment report as seven columns handed to relatorio_linhas::monta, which gets the
 * heading and the data field of each one; the constructor holds nothing but layout. The field
 * names must match the columns of the data printed.
 */
#include "dtrParcelas.h"

#include "relatorio_linhas.h"

dtrParcelas::dtrParcelas()
{
    using report::Align;
    relatorio_linhas::monta(*this, QStringLiteral("dtrParcelas"), QStringLiteral("Relatório de Parcelas"),
                            {{"Vencimento", "parcelas_vencimento", 0, 800, 800},
                             {"Valor", "parcelas_valor", 810, 760, 760, Align::Right},
                             {"Nº", "parcelas_numero", 1590, 560, 560, Align::Center},
                             {"Cliente", "parcelas_cliente", 2154, 2595, 2608},
                             {"Descrição do Seguro", "parcelas_seguro", 4819, 2610, 2608},
                             {"Forma de Pagamento", "parcelas_forma", 7483, 1695, 1635},
                             {"Seguradora", "parcelas_seguradora", 9184, 1650, 1637}});
    pageFooter.height = report::fromTwips(210);
}
