/*
 * Lays out a form letter as a report: one detail band per row of the letter query, measured in
 * twips on a portrait A4 page. The constructor first picks the kind's measurements, then places
 * the date line and addressee, the kind's own reference lines, body and closing, and last the
 * brokerage lines. The items are bound by column name, so the query given to the report has to
 * supply the columns named here. The stored margin code both moves the page's top margin and
 * shortens the room left for the band, so the two must be worked out from the same code.
 */
#include "dtrCartas.h"

#include "cartas.h"

#include <QHash>
#include <algorithm>

using report::fromTwips;

namespace {

// An item placed in twips from the band's left and top.
report::Item &campo(report::Band &b, const QString &coluna, double x, double y, double w, double h, double pontos)
{
    // The item comes back by reference so that a caller can chain bold(), italic() or right() onto
    // the placement.
    return b.field(coluna, fromTwips(x), fromTwips(y), fromTwips(w), fromTwips(h)).size(pontos);
}

report::Item &rotulo(report::Band &b, const QString &texto, double x, double y, double w, double h, double pontos)
{
    return b.label(texto, fromTwips(x), fromTwips(y), fromTwips(w), fromTwips(h)).size(pontos);
}

// A body or closing box: the text wraps within it and is cut at its foot.
void texto(report::Band &b, const QString &coluna, double x, double y, double w, double h)
{
    campo(b, coluna, x, y, w, h, 9).wrapping().named(coluna);
}

// What a kind's design places where the others differ.
struct Desenho {
    double detalhe;    // the detail band's height
    // The page footer's height in twips. It is taken off the room for the detail band, so raising
    // it can shorten the letter.
    double rodapePagina;
    double nomeLargura;
    // The brokerage's name sits right under the closing box: in the birthday letter that box
    // starts at 6236 and is 1474 high, which gives 7710. Move the two together.
    double corretoraTopo, corretoraLargura, linhasEsquerda, enderecoTopo, foneTopo;
};

} // namespace

// With the brokerage lines "CNH" gives dtrCartaCNH, without them dtrCartaCNH2. An unknown kind
// gives the empty name in both cases, never a lone "2".
QString dtrCarta::nome(const QString &tipo, bool rodape)
{
    static const QHash<QString, QString> nomes{{QStringLiteral("Aniversario"), QStringLiteral("dtrCartaAniversario")},
                                               {QStringLiteral("Renovacao"), QStringLiteral("dtrCartaRenovacao")},
                                               {QStringLiteral("Licenciamento"), QStringLiteral("dtrCartaLicencia")},
                                               {QStringLiteral("CNH"), QStringLiteral("dtrCartaCNH")}};
    const QString n = nomes.value(tipo);
    return rodape || n.isEmpty() ? n : n + u'2';
}

QString dtrCarta::titulo(const QString &tipo)
{
    if (tipo == QLatin1String("Aniversario"))
        return QStringLiteral("Carta aos Aniversariantes");
    if (tipo == QLatin1String("Renovacao"))
        return QStringLiteral("Carta de Renovação");
    if (tipo == QLatin1String("Licenciamento"))
        return QStringLiteral("Carta de Licenciamento");
    if (tipo == QLatin1String("CNH"))
        return QStringLiteral("Carta Vencimento de CNH");
    return {};
}

dtrCarta::dtrCarta(const QString &tipo, bool rodape, const QString &margem)
{
    name = nome(tipo, rodape);
    caption = titulo(tipo);
    const bool aniversario = tipo == QLatin1String("Aniversario");
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    const double m = fromTwips(500);
    // QMarginsF takes left, top, right, bottom, so the code changes the second value alone and the
    // other three sides stay at 500 twips.
    page.margins = QMarginsF(m, fromTwips(cartas::margem_twips(margem)), m, m);

    // The values below are filled in by position, so they must follow the order of the fields in
    // Desenho. The birthday letter alone varies with rodape: with the brokerage lines it gives up
    // the page footer and takes a taller band, 15295 against 14580.
    Desenho d;
    if (aniversario)
        d = {rodape ? 15295.0 : 14580.0, rodape ? 0.0 : 700.0, rodape ? 9127.0 : 6510.0,
             7710, rodape ? 9127.0 : 6510.0, 454, 14230, 14457};
    else if (tipo == QLatin1String("CNH"))
        d = {14580, 700, 6510, 8334, 6510, 567, 8901, 9128};
    else
        d = {14580, 570, 6510, 9411, 6510, 567, 9978, 10205};

    report::Band &b = detail;
    // The city is right-aligned and its box ends at 2438 + 6510 = 8948, just before the comma at
    // 8957 and the date at 9184, so the three read as one line however short the city is.
    campo(b, QStringLiteral("parametros_cidade"), 2438, 340, 6510, 240, 9).right();
    rotulo(b, QStringLiteral(","), 8957, 340, 225, 225, 9);
    // The date reads on as the city's line: the same font.
    if (aniversario)
        campo(b, QStringLiteral("data_emissao"), 9184, 340, 1575, 240, 9);
    else
        b.printDate(fromTwips(9184), fromTwips(340), fromTwips(1575), fromTwips(240)).size(9).named(QStringLiteral("data"));
    rotulo(b, QStringLiteral("A"), 567, 1191, 570, 225, 9);
    campo(b, QStringLiteral("nome"), 567, 1474, d.nomeLargura, 240, 9).bold();

    // Each branch names the body and closing columns of its own kind.
    if (aniversario) {
        texto(b, QStringLiteral("aniversario"), 567, 2268, rodape ? 9120 : 9075, rodape ? 3975 : 3968);
        texto(b, QStringLiteral("final_aniversario"), 567, 6236, 9127, 1474);
    } else if (tipo == QLatin1String("Renovacao")) {
        rotulo(b, QStringLiteral("Ref.: Aviso de Renovação"), 567, 1757, 5565, 225, 9).italic().underline();
        campo(b, QStringLiteral("nome_ramo"), 567, 2608, 9071, 240, 12).bold();
        campo(b, QStringLiteral("descr_seguro"), 567, 2948, 9075, 240, 12).bold();
        campo(b, QStringLiteral("final_vigencia"), 567, 3288, 9075, 240, 12).bold();
        texto(b, QStringLiteral("renovacao"), 567, 3969, 9075, 3975);
        texto(b, QStringLiteral("final_renovacao"), 567, 7937, 9120, 1470);
    } else if (tipo == QLatin1String("Licenciamento")) {
        rotulo(b, QStringLiteral("Ref.: Aviso de Licenciamento"), 567, 1757, 5565, 225, 9).italic().underline();
        campo(b, QStringLiteral("mes_licenciamento"), 567, 2494, 9075, 240, 12).bold();
        campo(b, QStringLiteral("descr_seguro"), 567, 2948, 9075, 240, 12).bold();
        rotulo(b, QStringLiteral("Placa:"), 567, 3288, rodape ? 840 : 850, 225, 12).bold();
        campo(b, QStringLiteral("placa"), 1474, 3288, 8168, 240, 12).bold();
        texto(b, QStringLiteral("licencia"), 567, 3969, 9075, 3975);
        texto(b, QStringLiteral("final_licencia"), 567, 7937, 9120, 1470);
    } else {
        rotulo(b, QStringLiteral("Ref.: Aviso de Vencimento de Carteira Nacional de Habilitação - CNH"), 567, 1757, 9127,
               225, 9)
            .italic()
            .underline();
        campo(b, QStringLiteral("vencimento_cnh"), 567, 2268, 9184, 240, 9.75).bold();
        texto(b, QStringLiteral("texto_cnh"), 567, 2892, 9075, 3975);
        texto(b, QStringLiteral("final_cnh"), 567, 6860, 9120, 1470);
    }
    campo(b, QStringLiteral("nome_corretora"), 567, d.corretoraTopo, d.corretoraLargura, 240, 9).bold().italic();

    // The page's body below the chosen top margin. A letter never runs past
    // it: the band is cut to fit, and the brokerage lines move up as far as
    // they must to stay on the page.
    const double corpo = page.size().height() * 1440 / 2.54 - 500 - cartas::margem_twips(margem) - d.rodapePagina;
    if (rodape) {
        // How far the phone line's foot would pass the end of the body, or 0 if it fits. A
        // birthday letter with code "4" has about 16838 - 500 - 2850 = 13488 twips, and the line
        // ends at 14457 + 240 = 14697, so both lines move up about 1209. With the designed margin
        // of 500 there are about 15838 and nothing moves.
        const double sobe = std::max(0.0, d.foneTopo + 240 - corpo);
        campo(b, QStringLiteral("endereco_corretora"), d.linhasEsquerda, d.enderecoTopo - sobe, 10200, 240, 8.25).italic();
        campo(b, QStringLiteral("fone_corretora"), d.linhasEsquerda, d.foneTopo - sobe, 10200, 240, 8.25).italic();
    }
    b.height = fromTwips(std::min(d.detalhe, corpo));
    // Breaking after the band starts the next row's letter on a new page.
    b.pageBreak = report::Band::Break::After;
    pageFooter.height = fromTwips(d.rodapePagina);
}
