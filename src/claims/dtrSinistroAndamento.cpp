/*
 * Prints the progress entries of one claim. mostra makes two reads, the entries and then the
 * claim's vehicle columns, and gives up if either fails, before a report exists. The constructor
 * receives the client and insured item as finished texts and puts them in the page header, while
 * the entries feed the detail band by column name.
 */
#include "dtrSinistroAndamento.h"

#include "regras_sinistros.h"
#include "relatorio_sinistro.h"

#include "platform/report/reportwindow.h"

using sinistros::LarguraRelatorio;

dtrSinistroAndamento::dtrSinistroAndamento(const QString &cliente, const QString &seguro)
{
    name = QStringLiteral("dtrSinistroAndamento");
    caption = QStringLiteral("Andamento de Sinistro");
    sinistros::monta_pagina(*this);
    const QString arial = QStringLiteral("Arial");
    report::Band &h = pageHeader;
    h.height = 2.75;
    h.label(QStringLiteral("RELATÓRIO DE ANDAMENTO DE SINISTRO"), 0, 0, LarguraRelatorio)
        .center().family(arial).size(11.25).bold();
    h.label(QStringLiteral("Data:"), 0.1, 0.0, 1.0).size(8.25);
    h.printDate(1.1, 0.0, 2.6).size(8.25);
    h.label(QStringLiteral("Pág:"), 17.0, 0.0, 0.8).size(8.25);
    h.pageNumber(17.8, 0.0, 1.2).right().size(8.25);
    h.line(0, 0.7, LarguraRelatorio, 0.7);
    h.label(cliente, 0.1, 0.8, LarguraRelatorio - 0.1).family(arial).size(9).bold().named(QStringLiteral("label_cliente"));
    h.label(seguro, 0.1, 1.4, LarguraRelatorio - 0.1).family(arial).size(9).bold().named(QStringLiteral("label_seguro"));
    h.line(0, 2.0, LarguraRelatorio, 2.0);
    // The headings use the same left edges and widths as the detail fields, 0.1, 2.3 and 4.1, so a
    // column is moved in both bands together.
    h.label(QStringLiteral("DATA"), 0.1, 2.2, 2.1).family(arial).size(8.25).bold();
    h.label(QStringLiteral("HORA"), 2.3, 2.2, 1.7).family(arial).size(8.25).bold();
    h.label(QStringLiteral("DESCRIÇÃO"), 4.1, 2.2, 15.0).family(arial).size(8.25).bold();
    h.line(0, 2.7, LarguraRelatorio, 2.7);

    // One entry takes 1.35: the description may wrap within 1.1, and the rule at 1.3 closes the
    // row.
    detail.height = 1.35;
    detail.field(QStringLiteral("data"), 0.1, 0.0, 2.1).family(arial).size(8.25);
    detail.field(QStringLiteral("hora"), 2.3, 0.0, 1.7).family(arial).size(8.25);
    detail.field(QStringLiteral("descricao"), 4.1, 0.0, 15.0, 1.1).family(arial).size(8.25).wrapping();
    detail.line(0, 1.3, LarguraRelatorio, 1.3);
    pageFooter.height = 0.37;
}

QString dtrSinistroAndamento::sql()
{
    // Entries of the same day follow their key, not their hora. The three column names are the
    // ones the detail fields ask for.
    return QStringLiteral("select data, hora, descricao from andamento where chavesinistro = ? order by data, chave");
}

void dtrSinistroAndamento::mostra(QWidget *parent, qint64 chave, const QString &cliente, bool automovel)
{
    report::Data entradas;
    if (!sinistros::le_dados(parent, sql(), {chave}, &entradas))
        return;
    report::Data sinistro;
    if (!sinistros::le_dados(parent, QStringLiteral("select modelo, anofab, anomod, placa from cabsinistro where chave = ?"),
                             {chave}, &sinistro))
        return;
    auto campo = [&](const char *nome) { return sinistro.value(0, QString::fromLatin1(nome)).toString(); };
    // The item's text is settled here because the constructor prints seguro as a fixed label, not
    // as a field.
    const QString seguro = sinistros::item_segurado(automovel, campo("modelo"), campo("anofab"), campo("anomod"), campo("placa"));
    dtrSinistroAndamento andamento(cliente, seguro);
    andamento.subject = cliente;
    report::ReportWindow::run(andamento, entradas, parent);
}
