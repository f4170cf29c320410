#include "dtrParcelas.h"

dtrParcelas::dtrParcelas()
{
    using report::fromTwips;
    name = QStringLiteral("dtrParcelas");
    caption = QStringLiteral("Relatório de Parcelas");
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    const double m = fromTwips(500);
    page.margins = QMarginsF(m, m, m, m);
    const double largura = fromTwips(10885);

    report::Band &h = pageHeader;
    h.height = fromTwips(810);
    h.label(QStringLiteral("Relatório de Parcelas"), fromTwips(57), 0, fromTwips(10710)).center().bold().size(12);
    h.label(QStringLiteral("Data:"), 0, 0.05, fromTwips(450));
    h.printDate(fromTwips(624), 0.05, fromTwips(1575));
    h.label(QStringLiteral("Pág:"), fromTwips(9638), 0.05, fromTwips(450));
    h.pageNumber(fromTwips(9751), 0.05, fromTwips(1020)).right();
    h.line(0, fromTwips(420), largura, fromTwips(420));
    h.line(0, fromTwips(780), largura, fromTwips(780));

    detail.height = fromTwips(330);
    detail.line(0, fromTwips(320), largura, fromTwips(320));
    struct Coluna {
        const char *legenda;
        const char *campo;
        double esquerda, larguraLegenda, larguraCampo;
        report::Align alinhamento;
    };
    const Coluna colunas[] = {
        {"Vencimento", "parcelas_vencimento", 0, 960, 960, report::Align::Left},
        {"Valor", "parcelas_valor", 964, 615, 615, report::Align::Right},
        {"Nº", "parcelas_numero", 1587, 570, 567, report::Align::Center},
        {"Cliente", "parcelas_cliente", 2154, 2595, 2608, report::Align::Left},
        {"Descrição do Seguro", "parcelas_seguro", 4819, 2610, 2608, report::Align::Left},
        {"Forma de Pagamento", "parcelas_forma", 7483, 1695, 1635, report::Align::Left},
        {"Seguradora", "parcelas_seguradora", 9184, 1650, 1637, report::Align::Left},
    };
    for (const Coluna &c : colunas) {
        report::Item &l = h.label(QString::fromUtf8(c.legenda), fromTwips(c.esquerda), fromTwips(480),
                                  fromTwips(c.larguraLegenda));
        l.bold().size(6.75).align = c.alinhamento;
        report::Item &f = detail.field(QString::fromUtf8(c.campo), fromTwips(c.esquerda), fromTwips(40),
                                       fromTwips(c.larguraCampo));
        f.size(6.75).align = c.alinhamento;
    }
    pageFooter.height = fromTwips(210);
}
