/*
 * Builds and shows the report of customers whose birthday falls in the month held in
 * Rotinas::wn_mes. The constructor lays out the page and the customer block with the
 * relatorio_mensal helpers; mostra() then runs the query and hands layout and rows to the report
 * window. The two sides meet only by name: each field placed in the band must match a column that
 * the query returns.
 */
#include "dtrAniversario.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/report/reportwindow.h"
#include "platform/ui/ui.h"

namespace relatorio_mensal {

void monta_pagina(report::Report &r, const QString &titulo)
{
    r.page.paper = QPageSize::A4;
    r.page.orientation = QPageLayout::Portrait;
    // 500 twips are 25 points, about 0.35 inch, used on all four sides.
    const double m = report::fromTwips(500);
    r.page.margins = QMarginsF(m, m, m, m);

    report::Band &h = r.pageHeader;
    h.height = 0.79;
    h.label(QStringLiteral("Data:"), 0.1, 0.1, 1.0).named(QStringLiteral("lblData"));
    h.printDate(1.1, 0.1, 2.8).named(QStringLiteral("fldData"));
    h.label(titulo, 0, 0, Largura).center().bold().size(12).named(QStringLiteral("lblTitulo"));
    h.label(QStringLiteral("Pág:"), 17.0, 0.1, 1.0).named(QStringLiteral("lblPagina"));
    h.pageNumber(17.2, 0.1, 1.8).right().named(QStringLiteral("fldPagina"));
    h.line(0, 0.7, Largura, 0.7);
}

// The caller keeps caption and date apart: here the caption starts at 11.7 and is 2.2 wide, so the
// date goes at 13.9.
void monta_detalhe_cliente(report::Band &d, const QString &legenda, double larguraLegenda,
                           const QString &campoData, double esquerdaData)
{
    d.height = 2.04;
    d.field(QStringLiteral("nome"), 0.1, 0.04, 11.5).bold().italic().size(9);
    d.label(legenda, 11.7, 0.04, larguraLegenda).bold().italic().size(9);
    d.field(campoData, esquerdaData, 0.04, 3.8).size(9);
    monta_endereco(d, 0.5, {0.1, 7.1, 11.7, 16.4, 17.3});
    d.line(0, 1.8, Largura, 1.8);
}

// Prints two addresses, one under the other: the second row reads the same names prefixed with
// "o", such as "oendereco". With topo 0.5 the rows fall at 0.5 and 0.9 and the phones at 1.3,
// above the line at 1.8.
void monta_endereco(report::Band &d, double topo, const std::array<double, 5> &esquerda)
{
    const QStringList um{QStringLiteral("endereco"), QStringLiteral("bairro"), QStringLiteral("cidade"),
                         QStringLiteral("estado"), QStringLiteral("cep")};
    // Widths go with the caller's left edges: 7.1 plus 4.5 ends at 11.6, just before the next
    // column at 11.7.
    const double largura[] = {6.9, 4.5, 4.6, 0.8, 1.7};
    for (int i = 0; i < 5; ++i) {
        d.field(um.at(i), esquerda[i], topo, largura[i]);
        d.field(u'o' + um.at(i), esquerda[i], topo + 0.4, largura[i]);
    }
    d.field(QStringLiteral("telefones"), 0.1, topo + 0.8, Largura - 0.1);
}

void mostra(QWidget *parent, const report::Report &r, const QString &sql, const QVariantList &valores)
{
    ui::Progresso leitura(parent, r.caption, QStringLiteral("Lendo os dados do relatório..."));
    db::Connection c;
    QString erro;
    report::Data dados;
    if (!c.open(Rotinas::wc_caminho_dados))
        erro = c.lastError();
    else
        // A busy bar while the keys are read, then one that follows the rows.
        dados = report::Data::fromQuery(c, sql, valores, &erro,
                                        [&](qint64 lidas, qint64 linhas) { return leitura.avanca(lidas, linhas); });
    // Tested before erro, so a read the user cancelled ends without an error box.
    if (leitura.cancelado())
        return;
    if (!erro.isEmpty()) {
        leitura.fecha();
        ui::erroLeitura(parent, erro);
        return;
    }
    report::ReportWindow::run(r, dados, parent, &leitura);
}

} // namespace relatorio_mensal

dtrAniversario::dtrAniversario()
{
    name = QStringLiteral("dtrAniversario");
    caption = QStringLiteral("Relatório de Aniversariantes");
    relatorio_mensal::monta_pagina(*this, QStringLiteral("Relatório de Aniversariantes"));
    relatorio_mensal::monta_detalhe_cliente(detail, QStringLiteral("Nascimento:"), 2.2,
                                            QStringLiteral("nascimento"), 13.9);
}

// The year plays no part: rows are picked by month and sorted by day, and those sharing a day come
// in no set order.
QString dtrAniversario::sql()
{
    // || yields Null when fones is Null: no bare "Fones: ".
    return QStringLiteral("select 'Fones: ' || trim(fones) as telefones,* from clientes "
                          "where month(nascimento) = ? order by day(nascimento)");
}

void dtrAniversario::mostra(QWidget *parent)
{
    // Zero is no month, so no report opens.
    if (Rotinas::wn_mes == 0)
        return;
    relatorio_mensal::mostra(parent, dtrAniversario(), sql(), {Rotinas::wn_mes});
}
