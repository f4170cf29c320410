/*
 * Lays out the printed commission list and writes the SQL that feeds it. monta takes the wording
 * and date column of the account from diferencas, then places captions in the page header, fields
 * in the detail band and totals in the report footer. The fields are bound by name to the column
 * aliases that consulta selects, so renaming an alias means changing both functions. consulta
 * selects all three dates whatever the account, which lets one query serve the four layouts.
 */
#include "relatorio_comissoes.h"

namespace relatorio_comissoes {

namespace {

using report::fromTwips;

constexpr double Largura = 10710; // twips, the rules' width
constexpr double Divisa = 3610;   // the rule between the amounts and the names

// The texts are UTF-8 literals, so monta converts them with fromUtf8 to keep the accents.
// campoData has to be one of the date aliases in consulta: dtvenc, dtrec or dtpag.
struct Diferencas {
    const char *nome;
    const char *titulo;
    const char *janela;
    const char *legendaData;
    const char *campoData;
};

Diferencas diferencas(contas::Conta conta)
{
    switch (conta) {
    case contas::Conta::Receber:
        return {"dtrComissoesReceber", "Relatório de Comissões a Receber", "Relatório de Comissões a Receber",
                "Previsão Recebimento", "dtvenc"};
    case contas::Conta::Recebidas:
        return {"dtrComissoesRecebidas", "Relatório de Comissões Recebidas", "Relatório de Comissões Recebidas",
                "Data Recebimento", "dtrec"};
    // The one account whose printed title differs from its window caption. It shows the receipt
    // date, as Recebidas does.
    case contas::Conta::Pagar:
        return {"dtrComissoesPagar", "Relatório de Comissões Recebidas a Pagar para Produtores",
                "Relatório de Comissões a Pagar", "Data Recebimento", "dtrec"};
    case contas::Conta::Pagas:
        // Pagas leaves the switch for the return below, which would also serve a value the switch
        // does not list.
        break;
    }
    return {"dtrComissoesPagas", "Relatório de Comissões Pagas para Produtores",
            "Relatório de Comissões Pagas para Produtores", "Data Pagamento", "dtpag"};
}

// A text item in twips: left, top, width.
report::Item &texto(report::Band &b, bool campo, const QString &t, double esquerda, double topo, double largura)
{
    // Caption and field go through the same conversion, so giving both the same left and width
    // keeps a column aligned between the header and detail bands.
    return campo ? b.field(t, fromTwips(esquerda), fromTwips(topo), fromTwips(largura))
                 : b.label(t, fromTwips(esquerda), fromTwips(topo), fromTwips(largura));
}

} // namespace

void monta(report::Report &r, contas::Conta conta)
{
    const Diferencas d = diferencas(conta);
    r.name = QString::fromUtf8(d.nome);
    r.caption = QString::fromUtf8(d.janela);
    r.page.paper = QPageSize::A4;
    r.page.orientation = QPageLayout::Portrait;
    const double m = fromTwips(500);
    r.page.margins = QMarginsF(m, m, m, m);

    report::Band &h = r.pageHeader;
    h.height = fromTwips(960);
    h.label(QStringLiteral("Data:"), fromTwips(57), 0.05, fromTwips(560));
    h.printDate(fromTwips(624), 0.05, fromTwips(1300));
    h.label(QString::fromUtf8(d.titulo), fromTwips(57), 0, fromTwips(Largura)).center().bold().size(10);
    h.label(QStringLiteral("Pág:"), fromTwips(9638), 0.05, fromTwips(500));
    h.pageNumber(fromTwips(9751), 0.05, fromTwips(1020)).right();
    h.line(fromTwips(57), fromTwips(454), fromTwips(57 + Largura), fromTwips(454));
    h.line(fromTwips(57), fromTwips(907), fromTwips(57 + Largura), fromTwips(907));
    h.line(fromTwips(Divisa), fromTwips(454), fromTwips(Divisa), fromTwips(904));

    report::Band &det = r.detail;
    det.height = fromTwips(480);
    det.line(fromTwips(57), fromTwips(454), fromTwips(57 + Largura), fromTwips(454));
    // This rule runs the full 480 of the band, so it joins up from one commission to the next and
    // continues the divider in the header. The horizontal rule at 454 closes each commission below
    // its two text lines.
    det.line(fromTwips(Divisa), 0, fromTwips(Divisa), fromTwips(480));

    // Captions in two rows over the two lines of each commission. Every box
    // ends short of the next and of the right rule (57 + Largura), wide
    // enough for its column's longest value drawn no smaller than half size.
    constexpr double linha1 = 480, linha2 = 690, campo1 = 10, campo2 = 227;
    // The date and amount captions may wrap over both caption rows: 480 + 420 = 900, which still
    // ends above the header rule at 907.
    texto(h, false, QString::fromUtf8(d.legendaData), 57, linha1, 1000).wrapping().height = fromTwips(420);
    texto(det, true, QString::fromUtf8(d.campoData), 57, campo1, 1000);
    texto(h, false, QStringLiteral("Valor Corretora"), 1080, linha1, 1000).right().wrapping().height = fromTwips(420);
    texto(det, true, QStringLiteral("mostravlcorr"), 1080, campo1, 1000).right();
    texto(h, false, QStringLiteral("Valor Produtor"), 2110, linha1, 1000).right().wrapping().height = fromTwips(420);
    texto(det, true, QStringLiteral("mostravlpro"), 2110, campo1, 1000).right();
    texto(h, false, QStringLiteral("Parc."), 3140, linha1, 440).center();
    texto(det, true, QStringLiteral("parcela"), 3140, campo1, 440).center();
    texto(h, false, QStringLiteral("Segurado"), 3655, linha1, 2800);
    texto(det, true, QStringLiteral("comissoes_cliente"), 3655, campo1, 2800);
    // Motivo and Seguradora share the width that Segurado has on the first line: 3655 + 1250 =
    // 4905 ends before 4965, and 4965 + 1490 = 6455 is where Segurado ends too. Widening one of
    // them means narrowing the other.
    texto(h, false, QStringLiteral("Motivo"), 3655, linha2, 1250);
    texto(det, true, QStringLiteral("motivo_motivos"), 3655, campo2, 1250);
    texto(h, false, QStringLiteral("Seguradora"), 4965, linha2, 1490);
    texto(det, true, QStringLiteral("nome_seguradora"), 4965, campo2, 1490);
    texto(h, false, QStringLiteral("Descrição Seguro"), 6515, linha1, 2800);
    texto(det, true, QStringLiteral("comissoes_seguro"), 6515, campo1, 2800);
    texto(h, false, QStringLiteral("Produtor"), 6515, linha2, 2800);
    texto(det, true, QStringLiteral("nome_produtor"), 6515, campo2, 2800);
    // The last column ends at 9375 + 1380 = 10755, just inside the right rule at 57 + 10710 =
    // 10767.
    texto(h, false, QStringLiteral("Apólice/Item"), 9375, linha1, 1380);
    texto(det, true, QStringLiteral("mostra_apolice"), 9375, campo1, 1380);
    texto(h, false, QStringLiteral("Ramo"), 9375, linha2, 1380);
    texto(det, true, QStringLiteral("nome_ramo"), 9375, campo2, 1380);

    r.pageFooter.height = fromTwips(885);
    report::Band &f = r.reportFooter;
    f.height = fromTwips(600);
    // The totals add the plain numbers vlcorr and vlpro and are formatted here. The detail fields
    // print mostravlcorr and mostravlpro, which the query has already passed through moeda.
    const QString moeda = QStringLiteral("\"R$ \"#.##0,00");
    f.label(QStringLiteral("Total Corretora"), fromTwips(57), fromTwips(20), fromTwips(1474));
    f.sum(QStringLiteral("vlcorr"), fromTwips(1531), fromTwips(20), fromTwips(1620)).right().bold().withFormat(moeda);
    f.label(QStringLiteral("Total Produtores"), fromTwips(57), fromTwips(283), fromTwips(1474));
    f.sum(QStringLiteral("vlpro"), fromTwips(1531), fromTwips(283), fromTwips(1620)).right().bold().withFormat(moeda);
}

// Only the columns the design prints or sums: a long report holds every
// row it reads.
QString consulta(bool comCorretora, const QString &condicao, const QString &ordem)
{
    // A policy "123" with item "4" prints as "123/4", and with an empty item as "123". The left
    // joins keep a commission whose reason, producer, insurer or line has no match; its name
    // column is then null. With comCorretora false the aliases mostravlcorr and vlcorr remain, as
    // '' and 0, so the layout needs no change. condicao and ordem are joined in as SQL text
    // straight after "where" and "order by", so neither may be empty.
    return QStringLiteral("select trim(apolice)||iif(item<>'','/'||item,'') as mostra_apolice,"
                          "seguradoras.nome as nome_seguradora,produtores.nome as nome_produtor,"
                          "ramos.ramo as nome_ramo,vencimento as dtvenc,")
           + (comCorretora ? QStringLiteral("moeda(vlcorretora) as mostravlcorr,") : QStringLiteral("'' as mostravlcorr,"))
           + QStringLiteral("moeda(vlprodutor) as mostravlpro,dtrecebe as dtrec,dtpaga as dtpag,"
                            "motivos.motivo as motivo_motivos,")
           + (comCorretora ? QStringLiteral("vlcorretora as vlcorr,") : QStringLiteral("0 as vlcorr,"))
           + QStringLiteral("vlprodutor as vlpro,comissoes.cliente as comissoes_cliente,"
                            "comissoes.seguro as comissoes_seguro,comissoes.parcela as parcela "
                            "from ((((comissoes left join motivos on comissoes.motivo=motivos.codigo) "
                            "left join produtores on comissoes.codprodutor=produtores.codigo) "
                            "left join seguradoras on seguradoras.codigo = comissoes.seguradora) "
                            "left join ramos on ramos.codigo=comissoes.ramo) "
                            "left join seguros on comissoes.codseguro=seguros.codigo where ")
           + condicao + QStringLiteral(" order by ") + ordem;
}

} // namespace relatorio_comissoes
