/*
 * Lays out and prints the notice for claims other than automobile. It shares the opening claim
 * block and two SQL fragments with the automobile notice, but needs just one read: the three
 * affected coverages are numbered columns of the claim's own row. mostra reads that row through
 * sql() and hands it unchanged to the report, whose fields find their values by alias. A failed
 * read ends mostra before a report is built.
 */
#include "dtrSinistroRE.h"

#include "dtrSinistroAuto.h"
#include "relatorio_sinistro.h"

#include "platform/report/reportwindow.h"

using sinistros::LarguraRelatorio;

dtrSinistroRE::dtrSinistroRE()
{
    name = QStringLiteral("dtrSinistroRE");
    caption = QStringLiteral("Aviso de Sinistro");
    sinistros::monta_pagina(*this);
    pageHeader.height = 0.79;
    pageHeader.label(QStringLiteral("AVISO DE SINISTRO"), 0, 0, LarguraRelatorio)
        .center().family(QStringLiteral("Arial")).size(14.25).bold();
    pageFooter.height = 0.03;

    report::Band &d = detail;
    // A single band of fixed heights holds the whole form. The remarks end at 14.3 + 10.6 = 24.9,
    // inside its 26.51.
    d.height = 26.51;
    const QString arial = QStringLiteral("Arial");
    // Captions of two words wrap within their 1.7 cm, as on the form.
    auto legenda = [&](const QString &texto, double topo) {
        // The left edge and the width are fixed, since the captions made here all stand in the
        // first column.
        d.label(texto, 0.1, topo, 1.7, 0.9).family(arial).size(8.25).wrapping();
    };
    // Returns the item so that the caller can chain wrapping onto it.
    auto valor = [&](const QString &campo, double esquerda, double topo, double largura, double altura = 0) -> report::Item & {
        return d.field(campo, esquerda, topo, largura, altura).family(arial).size(8.25).bold();
    };
    sinistros::monta_dados_sinistro(d);
    legenda(QStringLiteral("Local do Sinistro"), 2.1);
    // The place takes the full 17.1, as no other text shares its row in this notice.
    valor(QStringLiteral("local"), 1.9, 2.1, 17.1, 1.2).wrapping();
    d.line(0, 3.4, LarguraRelatorio, 3.4);
    legenda(QStringLiteral("Descrição"), 3.5);
    valor(QStringLiteral("descricao_sinistro"), 1.9, 3.5, 17.1, 2.9).wrapping();
    d.line(0, 6.5, LarguraRelatorio, 6.5);
    legenda(QStringLiteral("Relação de Danos"), 6.6);
    valor(QStringLiteral("danos"), 1.9, 6.6, 17.1, 2.1).wrapping();

    sinistros::titulo_bloco(d, QStringLiteral("COBERTURAS AFETADAS"), 9.2);
    // The left edges are repeated by the fields in the loop below, and the vertical rules stand
    // 0.1 or so before them, so the three go together when a column moves.
    const std::pair<const char *, double> cabecalhos[] = {
        {"Cobertura", 0.1}, {"Prejuízo", 6.7}, {"Franquia", 9.2}, {"Observações", 11.5}};
    for (const auto &[texto, esquerda] : cabecalhos)
        d.label(QString::fromUtf8(texto), esquerda, 9.8, 2.3).family(arial).size(8.25).bold().italic();
    for (double x : {6.6, 9.1, 11.4})
        d.line(x, 9.7, x, 12.9);
    // Four rules 0.9 apart make the three rows of coverages.
    for (double y : {10.2, 11.1, 12.0, 12.9})
        d.line(0, y, LarguraRelatorio, y);
    for (int i = 1; i <= 3; ++i) {
        // The third row starts at 10.3 + 0.9 * 2 = 12.1 and, being 0.8 high, ends on the last rule
        // at 12.9.
        const double topo = 10.3 + 0.9 * (i - 1);
        // The number completes the column name, so row 2 prints cobertura2, prejuizo2, franquiare2
        // and obsre2. A fourth row would need its columns in sql() as well as more rules.
        const QString n = QString::number(i);
        d.field(QStringLiteral("cobertura") + n, 0.1, topo, 6.4, 0.8).family(arial).size(8.25).wrapping();
        d.field(QStringLiteral("prejuizo") + n, 6.7, topo, 2.3, 0.8).family(arial).size(8.25)
            .withFormat(QStringLiteral("#.##0,00")).right();
        d.field(QStringLiteral("franquiare") + n, 9.2, topo, 2.1, 0.8).family(arial).size(8.25)
            .withFormat(QStringLiteral("#.##0,00")).right();
        d.field(QStringLiteral("obsre") + n, 11.5, topo, 7.5, 0.8).family(arial).size(8.25).wrapping();
    }

    sinistros::titulo_bloco(d, QStringLiteral("OBSERVAÇÕES"), 13.7, 0.7);
    valor(QStringLiteral("descricao_obs"), 0.1, 14.3, LarguraRelatorio - 0.1, 10.6).wrapping();
}

QString dtrSinistroRE::sql()
{
    // Inner joins again: the claim's insurance, client, nature and insurer must all exist for the
    // row to come back. marcas is left out, so a claim without a make is still found. The two
    // shared fragments refer to cabsinistro by name, which is why the table carries no alias here.
    return QStringLiteral(
               "select cabsinistro.obs as descricao_obs, cabsinistro.modelo as cmodelo,"
               " cabsinistro.descricao as descricao_sinistro, natureza.nome as descricao_natureza,"
               " seguradoras.nome as descricao_seguradora, clientes.nome as nome_cliente, ")
        + sinistros::sql_napolice() + QStringLiteral(" as napolice, ") + sinistros::sql_descricao_bo()
        + QStringLiteral(
               " as descricao_bo, cabsinistro.data as data, cabsinistro.hora as hora, cabsinistro.local as local,"
               " cabsinistro.dataaviso as dataaviso, cabsinistro.naviso as naviso, cabsinistro.nvistoria as nvistoria,"
               " cabsinistro.danos as danos,"
               " cabsinistro.cobertura1 as cobertura1, cabsinistro.cobertura2 as cobertura2, cabsinistro.cobertura3 as cobertura3,"
               " cabsinistro.prejuizo1 as prejuizo1, cabsinistro.prejuizo2 as prejuizo2, cabsinistro.prejuizo3 as prejuizo3,"
               " cabsinistro.franquiare1 as franquiare1, cabsinistro.franquiare2 as franquiare2,"
               " cabsinistro.franquiare3 as franquiare3,"
               " cabsinistro.obsre1 as obsre1, cabsinistro.obsre2 as obsre2, cabsinistro.obsre3 as obsre3"
               " from cabsinistro"
               " inner join seguros on cabsinistro.codseguro = seguros.codigo"
               " inner join clientes on seguros.cliente = clientes.codigo"
               " inner join natureza on cabsinistro.natureza = natureza.codigo"
               " inner join seguradoras on cabsinistro.seguradora = seguradoras.codigo"
               " where cabsinistro.chave = ?");
}

void dtrSinistroRE::mostra(QWidget *parent, qint64 chave)
{
    report::Data d;
    if (!sinistros::le_dados(parent, sql(), {chave}, &d))
        return;
    dtrSinistroRE aviso;
    // Row 0 is the claim itself, and its client's name becomes the report's subject.
    aviso.subject = d.value(0, QStringLiteral("nome_cliente")).toString();
    report::ReportWindow::run(aviso, d, parent);
}
