/*
 * Lays out and fills a one-policy sheet in four designs, for a person or a company and for a car
 * or another line of business. Each constructor calls monta for the upper part, then
 * monta_automovel or monta_outros for the rest, placing boxes that are bound to data columns by
 * name. dados reads the policy and its client and returns a single row with those columns, some
 * read and some worked out. mostra drives it all: open the data file, read, choose the design, run
 * the report window. A column renamed in dados must be renamed in the designs too.
 */
#include "dtrFichaSeguro.h"

#include "common/enderecos.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/report/reportwindow.h"
#include "platform/widgets/maskedbox.h"
#include "platform/ui/ui.h"
#include "regras_seguros.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

using report::fromTwips;

constexpr double Esquerda = 57;   // twips, the left of the rules and boxes
constexpr double Largura = 10710; // twips, across the page

// Positions stay in twips throughout the design functions and are converted only as they are
// handed to the band.
double t(double twips)
{
    return fromTwips(twips);
}

// Text of blanks counts as missing just as Null does, so both take the empty branch of the
// functions that ask.
bool preenchido(const QVariant &v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

// Reads a code whether the column holds text or a number: " 1 " and "1.0" both give 1, and a
// fraction is cut off. Null, blank or other text gives -1, so a missing code is not mistaken for
// code 0.
int numero(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? int(d) : -1;
}

struct Campo {
    QString legenda;
    // The data column shown, which also becomes the name of the box.
    QString campo;
    // The money columns pass a pattern here; the others leave it empty.
    QString formato = {};
    double peso = 1; // its share of the row's width
};

// A row of values in bold with their captions just below, side by side
// across the width from the left given.
void linha(report::Band &d, double topoValor, double topoLegenda, const QList<Campo> &campos,
           double esquerda = Esquerda, double largura = Largura)
{
    // Weights are shares of their own sum, so a row's weights need not add up to any fixed total
    // and a field can be added without recalculating the others.
    double pesos = 0;
    for (const Campo &c : campos)
        pesos += c.peso;
    double x = esquerda;
    for (const Campo &c : campos) {
        // In the row of numeros the weights add up to 10.6, so a field of weight 2.2 gets 10710 *
        // 2.2 / 10.6, about 2223 twips, and one of 0.9 about 909. The second field then starts at
        // 57 + 2223 = 2280. Value and caption are made 60 twips narrower than the share, which
        // keeps neighbours apart.
        const double cada = largura * c.peso / pesos;
        d.field(c.campo, t(x), t(topoValor), t(cada - 60)).bold().withFormat(c.formato).named(c.campo);
        d.label(c.legenda, t(x), t(topoLegenda), t(cada - 60));
        x += cada;
    }
}

// The policy's numbers, a row of every design.
void numeros(report::Band &d, double topoValor, double topoLegenda)
{
    // The heights come from the caller because the row sits at 6066 in the car designs and at 4422
    // in the others.
    linha(d, topoValor, topoLegenda,
          {{QStringLiteral("Proposta"), QStringLiteral("proposta"), {}, 2.2},
           {QStringLiteral("Apólice"), QStringLiteral("apolice"), {}, 2.2},
           {QStringLiteral("Item"), QStringLiteral("item"), {}, 0.9},
           {QStringLiteral("Sucursal"), QStringLiteral("sucursal"), {}, 0.9},
           {QStringLiteral("Cód. Identificação"), QStringLiteral("ci"), {}, 2.2},
           {QStringLiteral("Cód. Renovação"), QStringLiteral("cr"), {}, 2.2}});
}

void regua(report::Band &d, double topo)
{
    d.line(t(Esquerda), t(topo), t(Esquerda + Largura), t(topo)).pen(0.01);
}

void titulo(report::Band &d, const QString &texto, double esquerda, double topo, double largura = 5000)
{
    d.label(texto, t(esquerda), t(topo), t(largura)).bold().italic().size(9);
}

// A text box of several lines in the regular font.
report::Item &caixa(report::Band &d, const QString &campo, double esquerda, double topo, double largura, double altura)
{
    // Gives back the item so that the caller can go on styling it, as the coverage columns do with
    // size and alignment.
    return d.field(campo, t(esquerda), t(topo), t(largura), t(altura)).wrapping().named(campo);
}

// What the four designs share: the page, the client block and the policy
// head. The lines that differ come from the design.
void monta(report::Report &r, const QString &nome, bool empresa, bool automovel)
{
    r.name = nome;
    r.caption = QStringLiteral("Ficha de Cliente/Seguro");
    r.page.paper = QPageSize::A4;
    r.page.orientation = QPageLayout::Portrait;
    const double m = fromTwips(500);
    r.page.margins = QMarginsF(m, m, m, m);
    r.pageHeader.height = t(225);
    r.pageFooter.height = t(15);
    report::Band &d = r.detail;
    // The lowest boxes end at 11226 + 3750 = 14976 twips in the car designs and at 14968 in the
    // others, so this height just holds them. An A4 sheet is about 16838 twips high; less two
    // margins of 500, the header of 225 and the footer of 15, some 15598 remain, which keeps the
    // sheet on one page. Check both limits before moving a box down.
    d.height = t(empresa && automovel ? 15030 : 15031);

    d.field(QStringLiteral("nome"), t(Esquerda), 0, t(Largura)).bold().size(11.25).named(QStringLiteral("nome"));
    // A person has two rows of documents here, a company a single number; the heights further down
    // depend on which was drawn.
    if (!empresa) {
        regua(d, 300);
        linha(d, 340, 566,
              {{QStringLiteral("CPF"), QStringLiteral("cpf"), {}, 1.2},
               {QStringLiteral("Nascimento"), QStringLiteral("nascimento")},
               {QStringLiteral("Documento"), QStringLiteral("descrdoc"), {}, 0.9},
               {QStringLiteral("Nº Documento"), QStringLiteral("numdoc"), {}, 1.1},
               {QStringLiteral("Org.Emissor"), QStringLiteral("orgaodoc"), {}, 0.8},
               {QStringLiteral("Data Emissão"), QStringLiteral("datadoc")},
               {QStringLiteral("Sexo"), QStringLiteral("descrsexo")}});
        regua(d, 800);
        linha(d, 849, 1076,
              {{QStringLiteral("Número CNH"), QStringLiteral("cnh")},
               {QStringLiteral("Validade CNH"), QStringLiteral("exame"), {}, 0.8},
               {QStringLiteral("1a. Habilitação"), QStringLiteral("primeira"), {}, 0.8},
               {QStringLiteral("Profissão"), QStringLiteral("profissao"), {}, 1.3},
               {QStringLiteral("Est.Civil"), QStringLiteral("descrecivil"), {}, 1.8}});
        regua(d, 1310);
    } else {
        regua(d, 450);
        // A row with one field gives it the whole width passed, so a third of the page is passed
        // to keep this box short.
        linha(d, 511, 737, {{QStringLiteral("CNPJ"), QStringLiteral("cnpj")}}, Esquerda, Largura / 3);
        regua(d, 970);
    }
    // The address and contact rows close up behind the shorter company block: the first address
    // line starts at 1020 instead of 1361, the telephones at 1701 instead of 1984. Each of the two
    // contact rows has its rule 57 twips above it.
    const double end1 = empresa ? 1020 : 1361;
    const double end2 = empresa ? 1304 : 1644;
    d.field(QStringLiteral("end1"), t(Esquerda), t(end1), t(Largura)).bold().named(QStringLiteral("end1"));
    d.field(QStringLiteral("end2"), t(Esquerda), t(end2), t(Largura)).bold().named(QStringLiteral("end2"));
    const double fones = empresa ? 1701 : 1984;
    const double email = empresa ? 2212 : 2494;
    regua(d, fones - 57);
    linha(d, fones, fones + (empresa ? 227 : 227), {{QStringLiteral("Fones"), QStringLiteral("fones")}});
    regua(d, email - 57);
    linha(d, email, email + (empresa ? 226 : 227), {{QStringLiteral("Email"), QStringLiteral("email")}});

    // From this bar down the policy head has the same heights in all four designs, whatever the
    // client block took up.
    d.box(t(Esquerda), t(3061), t(Largura), t(30)).filled(Qt::black);
    linha(d, 3231, 3458,
          {{QStringLiteral("Início Vigência"), QStringLiteral("inicio")},
           {QStringLiteral("Final Vigência"), QStringLiteral("final")},
           {QStringLiteral("Ramo"), QStringLiteral("nome_ramo")},
           {QStringLiteral("Seguradora"), QStringLiteral("nome_seguradora")},
           {QStringLiteral("Produtor"), QStringLiteral("nome_produtor")}});
    regua(d, 3741);
    // dados puts the make before the model in this column for a car and the model text alone for
    // the rest, hence the two captions below.
    d.field(QStringLiteral("nome_modelo"), t(Esquerda), t(3798), t(Largura)).bold().size(11.25).named(QStringLiteral("nome_modelo"));
    d.label(automovel ? QStringLiteral("Marca/Modelo") : QStringLiteral("Descrição"), t(Esquerda), t(4082), t(Largura));
}

void monta_automovel(report::Report &r, bool empresa)
{
    // Carries on below the caption that monta leaves at 4082 and relies on the page and band
    // height set there. Rows go down the page in order, each with a rule above it, so a row made
    // taller means moving everything beneath it.
    report::Band &d = r.detail;
    const QString dinheiro = QStringLiteral("#.##0,00");
    regua(d, 4308);
    linha(d, 4365, 4592,
          {{QStringLiteral("Placas"), QStringLiteral("placa"), {}, 0.8},
           {QStringLiteral("Chassi"), QStringLiteral("chassi"), {}, 1.6},
           {QStringLiteral("Fabricação"), QStringLiteral("anofab"), {}, 0.75},
           {QStringLiteral("Modelo"), QStringLiteral("anomod"), {}, 0.65},
           {QStringLiteral("Portas"), QStringLiteral("portas"), {}, 0.5},
           {QStringLiteral("Cobertura"), QStringLiteral("nome_cobertura"), {}, 1.25},
           {QStringLiteral("Tipo IS"), QStringLiteral("nome_is"), {}, 1.3}});
    regua(d, 4875);
    linha(d, 4932, 5159,
          {{QStringLiteral("Fator/IS"), QStringLiteral("is"), dinheiro},
           {QStringLiteral("RCF-DM"), QStringLiteral("dm"), dinheiro},
           {QStringLiteral("RCF-DC"), QStringLiteral("dc"), dinheiro},
           {QStringLiteral("Franquia"), QStringLiteral("franquia"), dinheiro},
           {QStringLiteral("Carroceria"), QStringLiteral("carroceria"), dinheiro}});
    regua(d, 5442);
    linha(d, 5499, 5726,
          {{QStringLiteral("APP - Morte"), QStringLiteral("appmorte"), dinheiro},
           {QStringLiteral("APP - Invalidez"), QStringLiteral("appinv"), dinheiro},
           {QStringLiteral("APP - DMH"), QStringLiteral("appdmh"), dinheiro},
           {QStringLiteral("Danos Morais"), QStringLiteral("dmorais"), dinheiro},
           {QStringLiteral("Renavam"), QStringLiteral("renavam")}});
    regua(d, 6009);
    numeros(d, 6066, 6293);
    regua(d, 6576);
    linha(d, 6633, 6860,
          {{QStringLiteral("Classe Bônus"), QStringLiteral("bonus"), {}, 0.6},
           {QStringLiteral("Cor"), QStringLiteral("cor"), {}, 0.9},
           {QStringLiteral("Vistoria"), QStringLiteral("vistoria"), {}, 1.3},
           {QStringLiteral("Cláusulas"), QStringLiteral("clausulas"), {}, 2.0}});
    regua(d, 7200);
    linha(d, 7257, 7484,
          {{QStringLiteral("Zero"), QStringLiteral("nome_zero"), {}, 0.5},
           {QStringLiteral("Nota Fiscal"), QStringLiteral("nf"), {}, 1.1},
           {QStringLiteral("Valor NF"), QStringLiteral("valornf"), dinheiro},
           {QStringLiteral("Data Saída"), QStringLiteral("dtsaida"), {}, 0.9},
           {QStringLiteral("Concessionária"), QStringLiteral("concessionaria"), {}, 2.1}});
    regua(d, 7767);
    linha(d, 7824, 8050,
          {{QStringLiteral("Cobertura de Vidros"), QStringLiteral("cobvidros"), {}, 1.5},
           {QStringLiteral("Cobertura Kit Gás"), QStringLiteral("cobkitgas"), {}, 1.1},
           {QStringLiteral("Valor Kit Gás"), QStringLiteral("valorkitgas"), dinheiro, 0.8}});
    regua(d, 8334);
    titulo(d, QStringLiteral("Observações Cliente"), Esquerda, 8391);
    // Ends at 10828 for a company and 10819 for a person, just above the rule at 10885.
    caixa(d, QStringLiteral("obs_clientes"), Esquerda, 8674, Largura, empresa ? 2154 : 2145);
    regua(d, 10885);
    // Two columns about a vertical line: half the width is 5355, so the line stands at 57 + 5355 =
    // 5412. The left box ends at 5355 and the right one starts at 5469, 57 twips free on either
    // side, and the right one ends at 10767, the same as the rules.
    const double metade = Largura / 2;
    titulo(d, QStringLiteral("Observações Seguro"), Esquerda, 10942);
    titulo(d, QStringLiteral("Histórico de Endossos"), Esquerda + metade + 57, 10942);
    caixa(d, QStringLiteral("obs_seguros"), Esquerda, 11226, metade - 57, 3750);
    caixa(d, QStringLiteral("endossos"), Esquerda + metade + 57, 11226, metade - 57, 3750);
    d.line(t(Esquerda + metade), t(10942), t(Esquerda + metade), t(11226 + 3750));
}

void monta_outros(report::Report &r, bool empresa)
{
    // Takes the place of monta_automovel below the same head: client notes on the left, the list
    // of coverages on the right, the policy notes across the bottom. Here too monta comes first.
    report::Band &d = r.detail;
    regua(d, 4365);
    numeros(d, 4422, 4649);
    regua(d, 4932);
    titulo(d, QStringLiteral("Observações Cliente"), Esquerda, 4989);
    titulo(d, QStringLiteral("Relação de Coberturas"), 5329, 4989);
    caixa(d, QStringLiteral("obs_clientes"), Esquerda, 5272, 5100, 5505);
    // The coverage columns: line n of the three texts is one coverage.
    const double direita = Esquerda + Largura;
    d.line(t(5329), t(5386 - 30), t(direita), t(5386 - 30)).pen(0.01);
    d.label(QStringLiteral("Descrição"), t(5329), t(5386), t(2775)).italic();
    d.label(QStringLiteral("Valor Segurado"), t(8164), t(5386), t(empresa ? 1470 : 1474)).italic().right();
    d.label(QStringLiteral("Franquia"), t(9694), t(5386), t(empresa ? 1080 : 1078)).italic().right();
    d.line(t(5329), t(5386 + 260), t(direita), t(5386 + 260)).pen(0.01);
    // The three boxes share their top and type size; otherwise line n of one would not stand
    // beside line n of the others.
    caixa(d, QStringLiteral("nomecobertura"), 5329, 5726, 2775, 5040).size(6.75);
    caixa(d, QStringLiteral("iscobertura"), 8164, 5726, empresa ? 1470 : 1474, empresa ? 5040 : 5046).size(6.75).right();
    caixa(d, QStringLiteral("franquiacobertura"), 9694, 5726, empresa ? 1080 : 1078, empresa ? 5040 : 5046).size(6.75).right();
    // The policy notes begin 57 twips higher for a company, and the dividing line and the rule
    // above them are measured from this value, so they follow it.
    const double notas = empresa ? 10885 : 10942;
    // Runs in the gap between the client notes, which end at 57 + 5100 = 5157, and the coverages,
    // which start at 5329.
    d.line(t(5216), t(5046), t(5216), t(notas - 57));
    regua(d, notas - 57);
    titulo(d, QStringLiteral("Observações Seguro"), Esquerda, notas);
    caixa(d, QStringLiteral("obs_seguros"), Esquerda, empresa ? 11169 : 11225, 10715, empresa ? 3799 : 3743);
}

} // namespace

dtrFichaSeguroPFAuto::dtrFichaSeguroPFAuto()
{
    // The flags are empresa, then automovel. The second call must get the same empresa, since both
    // parts choose positions or sizes by it.
    monta(*this, QStringLiteral("dtrFichaSeguroPFAuto"), false, true);
    monta_automovel(*this, false);
}

dtrFichaSeguroPFRE::dtrFichaSeguroPFRE()
{
    monta(*this, QStringLiteral("dtrFichaSeguroPFRE"), false, false);
    monta_outros(*this, false);
}

dtrFichaSeguroPJAuto::dtrFichaSeguroPJAuto()
{
    monta(*this, QStringLiteral("dtrFichaSeguroPJAuto"), true, true);
    monta_automovel(*this, true);
}

dtrFichaSeguroPJRE::dtrFichaSeguroPJRE()
{
    monta(*this, QStringLiteral("dtrFichaSeguroPJRE"), true, false);
    monta_outros(*this, true);
}

namespace ficha_seguro {

QString endereco(const QVariant &rua, const QVariant &bairro, const QVariant &cidade, const QVariant &estado,
                 const QVariant &cep)
{
    // The street decides: without it the whole line is empty, even when the city or postal code is
    // filled in, so an unused second address prints nothing.
    if (!preenchido(rua))
        return {};
    return Rotinas::linha_endereco(rua, bairro, cidade, estado, cep);
}

QString sexo(const QVariant &sexo)
{
    if (!preenchido(sexo))
        return {};
    // Only the exact text "M" gives the first word; any other text that is filled in gives the
    // second.
    return sexo.toString() == QLatin1String("M") ? QStringLiteral("Masculino") : QStringLiteral("Feminino");
}

QString estado_civil(const QVariant &ecivil)
{
    if (!preenchido(ecivil))
        return {};
    // Compared as text, not through numero. Codes 1 to 3 have their own words and any other
    // filled-in code takes the last one.
    const QString e = ecivil.toString();
    if (e == QLatin1String("1"))
        return QStringLiteral("Solterio(a)");
    if (e == QLatin1String("2"))
        return QStringLiteral("Casado(a)");
    if (e == QLatin1String("3"))
        return QStringLiteral("Separado(a) ou Divorciado(a)");
    return QStringLiteral("Viúvo(a)");
}

QString vidros(const QVariant &vidros, const QVariant &retrovisores, const QVariant &lanternas)
{
    // Only code 1 adds an item: with 1, 0 and 1 the result is "VIDROS - LANTERNAS", and with no 1
    // at all it is an empty text.
    QStringList itens;
    if (numero(vidros) == 1)
        itens << QStringLiteral("VIDROS");
    if (numero(retrovisores) == 1)
        itens << QStringLiteral("RETROVISORES");
    if (numero(lanternas) == 1)
        itens << QStringLiteral("LANTERNAS");
    return itens.join(QStringLiteral(" - "));
}

QString kit_gas(const QVariant &kitgas)
{
    // Missing and 0 read the same. A code outside 0 to 2, or text that is no number and so gives
    // -1, prints nothing.
    if (!preenchido(kitgas))
        return QStringLiteral("Sem kit gás");
    switch (numero(kitgas)) {
    case 0: return QStringLiteral("Sem kit gás");
    case 1: return QStringLiteral("Kit gás sem cobertura");
    case 2: return QStringLiteral("Kit gás com cobertura");
    default: return {};
    }
}

// Returns a single row ready for any of the four designs. On failure the result is an empty Data
// and, when erro is given, it holds the reason.
report::Data dados(db::Connection &c, qint64 seguro, QString *erro)
{
    // The client is an inner join, so a policy without its client counts as not found. Insurer,
    // producer, line of business and make are left joins: when one is missing its name is Null and
    // the sheet still prints. The two notes columns are both called obs in their tables and need
    // the aliases to be told apart.
    const report::Data lido = report::Data::fromQuery(
        c,
        QStringLiteral(
            "select clientes.nome as nome, clientes.pessoa as pessoa, clientes.cpf as cpf, clientes.cnpj as cnpj, "
            "clientes.nascimento as nascimento, clientes.descrdoc as descrdoc, clientes.numdoc as numdoc, "
            "clientes.orgaodoc as orgaodoc, clientes.datadoc as datadoc, clientes.cnh as cnh, clientes.exame as exame, "
            "clientes.primeira as primeira, clientes.profissao as profissao, clientes.sexo as sexo, "
            "clientes.ecivil as ecivil, clientes.endereco as endereco, clientes.bairro as bairro, "
            "clientes.cidade as cidade, clientes.estado as estado, clientes.cep as cep, clientes.oendereco as oendereco, "
            "clientes.obairro as obairro, clientes.ocidade as ocidade, clientes.oestado as oestado, "
            "clientes.ocep as ocep, clientes.fones as fones, clientes.email as email, "
            "clientes.obs as obs_clientes, seguros.obs as obs_seguros, seguradoras.nome as nome_seguradora, "
            "produtores.nome as nome_produtor, ramos.ramo as nome_ramo, marcas.nome as nome_marca, seguros.* "
            "from seguros inner join clientes on clientes.codigo = seguros.cliente "
            "left join seguradoras on seguros.seguradora = seguradoras.codigo "
            "left join produtores on seguros.produtor = produtores.codigo "
            "left join ramos on seguros.ramo = ramos.codigo "
            "left join marcas on seguros.marca = marcas.codigo where seguros.codigo = ?"),
        {seguro}, erro);
    // Checked before the row count, so a failed query keeps its own message instead of being
    // reported as a policy not found.
    if (erro && !erro->isEmpty())
        return {};
    if (lido.rowCount() == 0) {
        if (erro)
            *erro = QStringLiteral("O seguro não foi encontrado.");
        return {};
    }
    auto v = [&lido](const char *coluna) { return lido.value(0, QString::fromUtf8(coluna)); };

    // The coverage lines, one line of each text per coverage.
    QStringList nomes, valores, franquias;
    // The car designs have no boxes for coverages, so the second query is left out for them. A
    // missing ramo reads as -1 and is treated as not a car.
    if (numero(v("ramo")) != 1) {
        // Sorting by rowid within a code keeps repeated coverages in the same order at every
        // printing.
        QSqlQuery q = c.query(QStringLiteral("select coberturas.descricao, seguroscob.valor, seguroscob.franq from seguroscob "
                                             "inner join coberturas on seguroscob.cobertura = coberturas.codigo "
                                             "where seguroscob.seguro = ? order by coberturas.codigo, seguroscob.rowid"),
                              {seguro});
        if (c.failed()) {
            if (erro)
                *erro = c.lastError();
            return {};
        }
        while (q.next()) {
            // Every coverage adds one entry to each of the three lists, and a Null amount goes in
            // as 0 rather than being skipped; skipping it would shift the later amounts up beside
            // the wrong descriptions.
            nomes << q.value(0).toString();
            valores << db::moneyText(q.value(1).toDouble());
            franquias << db::moneyText(q.value(2).toDouble());
        }
    }

    const bool fisica = v("pessoa").toString() == QLatin1String("F");
    const bool automovel = numero(v("ramo")) == 1;
    // A number that holds nothing but its mask becomes an empty text, so no bare punctuation is
    // printed; any other value passes unchanged.
    auto sem_mascara = [](const QVariant &numero) {
        return widgets::isEmptyMask(numero.toString()) ? QVariant(QString()) : numero;
    };
    // The make is added only when there is one. If the model is empty the join leaves a space at
    // the end, which the trim in the row below removes.
    QStringList modelo;
    if (automovel && preenchido(v("nome_marca")))
        modelo << v("nome_marca").toString().trimmed();
    modelo << v("modelo").toString().trimmed();
    // For a car, a missing code falls to the last choice below: "Valor Determinado" for tipois and
    // "RCF" for cobertura, since -1 matches none of the codes tested.
    const int tipois = numero(v("tipois"));
    const int cobertura = numero(v("cobertura"));

    // The computed columns come first, so their names win over the
    // policy's scratch columns of the same names.
    QStringList colunas{"end1",        "end2",           "descrsexo",     "descrecivil", "cobvidros",
                        "cobkitgas",   "valorkitgas",    "nome_modelo",   "nome_is",     "nome_cobertura",
                        "nome_zero",   "nomecobertura",  "iscobertura",   "franquiacobertura",
                        "cpf",         "cnpj"};
    // Values stand in the same order as the sixteen names in colunas. Adding or moving one means
    // doing the same in the other, or the columns after it would show their neighbour's value.
    QVariantList linha{
        endereco(v("endereco"), v("bairro"), v("cidade"), v("estado"), v("cep")),
        endereco(v("oendereco"), v("obairro"), v("ocidade"), v("oestado"), v("ocep")),
        fisica ? sexo(v("sexo")) : QString(),
        fisica ? estado_civil(v("ecivil")) : QString(),
        vidros(v("vidros"), v("retrovisores"), v("lanternas")),
        kit_gas(v("kitgas")),
        v("valorkitgas").isNull() ? 0.0 : v("valorkitgas").toDouble(),
        modelo.join(u' ').trimmed(),
        automovel ? (tipois == 1 ? QStringLiteral("Valor de Mercado") : QStringLiteral("Valor Determinado")) : QString(),
        automovel ? (cobertura == 1 ? QStringLiteral("Compreensiva")
                                    : cobertura == 2 ? QStringLiteral("Incêndio e Roubo") : QStringLiteral("RCF"))
                  : QString(),
        automovel ? (v("zero").toString() == QLatin1String("1") ? QStringLiteral("Sim") : QStringLiteral("Não")) : QString(),
        nomes.join(u'\n'),
        valores.join(u'\n'),
        franquias.join(u'\n'),
        sem_mascara(v("cpf")),
        sem_mascara(v("cnpj"))};
    // The whole row as read follows, so a policy column such as placa or inicio reaches the design
    // without being listed here.
    for (int i = 0; i < lido.columns().size(); ++i) {
        colunas << lido.columns().at(i);
        linha << lido.value(0, i);
    }
    report::Data d(colunas);
    d.append(linha);
    return d;
}

std::unique_ptr<report::Report> desenho(const QString &pessoa, int ramo)
{
    // Anything but "F" gets a company design, and any ramo but 1 a design with coverages. dados
    // makes the same tests on the stored row, so pessoa and ramo must be those of the policy
    // printed: a car design over another kind of policy would leave boxes such as nome_is empty.
    const bool fisica = pessoa == QLatin1String("F");
    if (ramo == 1)
        return fisica ? std::unique_ptr<report::Report>(new dtrFichaSeguroPFAuto)
                      : std::unique_ptr<report::Report>(new dtrFichaSeguroPJAuto);
    return fisica ? std::unique_ptr<report::Report>(new dtrFichaSeguroPFRE)
                  : std::unique_ptr<report::Report>(new dtrFichaSeguroPJRE);
}

void mostra(QWidget *parent, qint64 seguro, const QString &pessoa, int ramo)
{
    db::Connection c;
    // Collects the failure of either step, opening or reading, so one test below decides whether
    // there is anything to show.
    QString erro;
    report::Data linha;
    if (!c.open(Rotinas::wc_caminho_dados))
        erro = c.lastError();
    else
        linha = dados(c, seguro, &erro);
    if (!erro.isEmpty()) {
        ui::erroLeitura(parent, erro);
        return;
    }
    const std::unique_ptr<report::Report> ficha = desenho(pessoa, ramo);
    // There is a row by now, since dados reports a policy not found through erro.
    ficha->subject = linha.value(0, QStringLiteral("nome")).toString();
    report::ReportWindow::run(*ficha, linha, parent);
}

} // namespace ficha_seguro
