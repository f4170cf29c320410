/*
 * Lays out a one-line-per-row report from a list of column descriptions. monta sets up the page,
 * title and rules, then turns each Coluna into a caption in the page header and a field in the
 * detail band. It reads no data: each campo names the column its field will show.
 */
#include "relatorio_linhas.h"

namespace relatorio_linhas {

void monta(report::Report &r, const QString &nome, const QString &titulo, const QList<Coluna> &colunas)
{
    using report::fromTwips;
    r.name = nome;
    r.caption = titulo;
    r.page.paper = QPageSize::A4;
    r.page.orientation = QPageLayout::Portrait;
    const double m = fromTwips(500);
    r.page.margins = QMarginsF(m, m, m, m);
    const double largura = fromTwips(10885);

    report::Band &h = r.pageHeader;
    h.height = fromTwips(810);
    h.label(titulo, fromTwips(57), 0, fromTwips(10710)).center().bold().size(12);
    h.label(QStringLiteral("Data:"), 0, 0.05, fromTwips(450));
    h.printDate(fromTwips(624), 0.05, fromTwips(1575));
    h.label(QStringLiteral("Pág:"), fromTwips(9638), 0.05, fromTwips(450));
    h.pageNumber(fromTwips(9751), 0.05, fromTwips(1020)).right();
    h.line(0, fromTwips(420), largura, fromTwips(420));
    h.line(0, fromTwips(780), largura, fromTwips(780));

    r.detail.height = fromTwips(330);
    r.detail.line(0, fromTwips(320), largura, fromTwips(320));
    // Caption and field share the left edge but have their own widths. A right-aligned column
    // therefore lines up only when both widths are equal: from 1000, widths 900 and 800 end at
    // 1900 and 1800.
    for (const Coluna &c : colunas) {
        report::Item &l = h.label(QString::fromUtf8(c.legenda), fromTwips(c.esquerda), fromTwips(480),
                                  fromTwips(c.larguraLegenda));
        l.bold().size(6.75).align = c.alinhamento;
        report::Item &f = r.detail.field(QString::fromUtf8(c.campo), fromTwips(c.esquerda), fromTwips(40),
                                         fromTwips(c.larguraCampo));
        f.size(6.75).withFormat(QString::fromUtf8(c.formato)).align = c.alinhamento;
    }
}

} // namespace relatorio_linhas
