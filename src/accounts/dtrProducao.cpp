#include "dtrProducao.h"

dtrProducao::dtrProducao()
{
    using report::fromTwips;
    name = QStringLiteral("dtrProducao");
    caption = QStringLiteral("Relatório de Produção");
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    const double m = fromTwips(500);
    page.margins = QMarginsF(m, m, m, m);
    const double largura = fromTwips(10885);

    report::Band &h = pageHeader;
    h.height = fromTwips(810);
    h.label(QStringLiteral("Relatório de Produção"), fromTwips(57), 0, fromTwips(10710)).center().bold().size(12);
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
        {"Data", "producao_data", 0, 960, 960, report::Align::Left},
        {"Valor", "producao_valor", 850, 735, 735, report::Align::Right},
        {"Cliente", "producao_cliente", 1757, 2595, 2595, report::Align::Left},
        {"Descrição do Seguro", "producao_seguro", 4422, 2610, 2610, report::Align::Left},
        {"Produtor", "producao_produtor", 7087, 1581, 2041, report::Align::Left},
        {"Seguradora", "producao_seguradora", 9184, 1650, 1637, report::Align::Left},
    };
    for (const Coluna &c : colunas) {
        report::Item &l = h.label(QString::fromUtf8(c.legenda), fromTwips(c.esquerda), fromTwips(480),
                                  fromTwips(c.larguraLegenda));
        l.bold().size(6.75).align = c.alinhamento;
        report::Item &f = detail.field(QString::fromUtf8(c.campo), fromTwips(c.esquerda), fromTwips(40),
                                       fromTwips(c.larguraCampo));
        f.size(6.75).align = c.alinhamento;
        if (QLatin1String(c.campo) == QLatin1String("producao_valor"))
            f.format = QStringLiteral("#.##0,00");
    }
    reportFooter.height = fromTwips(248);
    reportFooter.sum(QStringLiteral("producao_valor"), fromTwips(283), fromTwips(20), fromTwips(1305))
        .right()
        .bold()
        .italic()
        .size(6.75)
        .withFormat(QStringLiteral("#.##0,00"));
}
