/*
 * Lays out the printed follow-up and client reports and picks the one that belongs to a list. Each
 * layout is built in its report's constructor: monta_moldura sets the page frame, then the detail
 * band gets fields named after the columns the printout query is meant to supply. Three reports
 * share one block through the protected dtrTodos constructor, and differ in title, date column and
 * the client-code and policy fields. Positions are in centimetres from the band's corner, with a
 * rule closing each block just above the band's bottom.
 */
#include "relatorios_seguimento.h"

#include "shell/dtrAniversario.h"

namespace seguimento {

void monta_moldura(report::Report &r, const QString &titulo, double rodape)
{
    r.page.paper = QPageSize::A4;
    r.page.orientation = QPageLayout::Portrait;
    // A twip is 1/1440 inch, so 500 make about 0.88 cm; two such margins leave about 19.24 of A4's
    // 21 cm, just enough for the 19.19 of Largura.
    const double m = report::fromTwips(500);
    r.page.margins = QMarginsF(m, m, m, m);

    report::Band &h = r.pageHeader;
    h.height = 0.90;
    h.label(QStringLiteral("Data:"), 0.10, 0.10, 0.79, 0.40).named(QStringLiteral("lblData"));
    h.printDate(1.10, 0.10, 2.78, 0.42).named(QStringLiteral("fldData"));
    h.label(titulo, 0.10, 0.00, 18.89, 0.50).center().bold().size(12).named(QStringLiteral("lblTitulo"));
    h.label(QStringLiteral("Pág:"), 17.00, 0.10, 0.79, 0.40).named(QStringLiteral("lblPagina"));
    // This box starts at 17.20, inside the label's 17.00 to 17.79; right alignment is what keeps
    // the number clear of "Pág:".
    h.pageNumber(17.20, 0.10, 1.80, 0.42).right().named(QStringLiteral("fldPagina"));
    h.line(0.10, 0.70, 18.99, 0.70);
    r.pageFooter.height = rodape;
}

void imprime_lista(QWidget *parent, Lista lista, const QString &sql, const QVariantList &valores)
{
    // The query must match the report chosen: only dtrApolices reads descricao_seguro, and only
    // the other three read modelo and placa. There is no default, so a value not listed here
    // prints nothing. Each report is a temporary that lives until its call returns.
    switch (lista) {
    case Lista::Renovacao:
        relatorio_mensal::mostra(parent, dtrTodos(), sql, valores);
        break;
    case Lista::SemVencimento:
        relatorio_mensal::mostra(parent, dtrTodosSemVencimento(), sql, valores);
        break;
    case Lista::Inativos:
        relatorio_mensal::mostra(parent, dtrInativos(), sql, valores);
        break;
    case Lista::Pendentes:
        relatorio_mensal::mostra(parent, dtrApolices(), sql, valores);
        break;
    }
}

} // namespace seguimento

namespace {

// Height of one text row. Rows stand as little as 0.40 apart, so neighbouring boxes may overlap by
// 0.02.
constexpr double Linha = 0.42;

} // namespace

dtrTodos::dtrTodos()
    : dtrTodos(QStringLiteral("Relatório de Seguros a Vencer"), QStringLiteral("final"), true)
{
    name = QStringLiteral("dtrTodos");
    caption = QStringLiteral("Relatório de Renovações");
}

dtrTodos::dtrTodos(const QString &titulo, const QString &campoData, bool comApolice)
{
    seguimento::monta_moldura(*this, titulo, 0.37);
    report::Band &d = detail;
    d.height = 1.90;
    // The date column is "final" for renewals and inactive policies, and "inicio" for those that
    // have no end of cover to show.
    d.field(campoData, 0.10, 0.00, 2.00, Linha).bold().size(6.75);
    d.field(QStringLiteral("nome"), 2.20, 0.00, 8.10, Linha);
    d.field(QStringLiteral("fones"), 10.50, 0.00, 8.50, Linha);
    d.field(QStringLiteral("modelo"), 2.20, 0.40, 8.10, Linha);
    d.field(QStringLiteral("placa"), 10.50, 0.40, 2.10, Linha);
    d.field(QStringLiteral("anofab"), 12.60, 0.40, 1.11, Linha);
    d.field(QStringLiteral("anomod"), 13.70, 0.40, 1.19, Linha);
    if (comApolice)
        d.field(QStringLiteral("clientes_codigo"), 0.10, 0.80, 1.98, Linha).bold().size(9);
    d.label(QStringLiteral("Seguradora:"), 2.20, 0.80, 2.00, Linha);
    d.field(QStringLiteral("nome_seguradora"), 4.30, 0.80, 6.08, Linha);
    d.label(QStringLiteral("Produtor:"), 10.50, 0.80, 1.51, Linha);
    d.field(QStringLiteral("nome_produtor"), 12.20, 0.80, 6.80, Linha);
    // Without these fields the row at 1.30 stays blank: the height of 1.90 and the rule at 1.80
    // are the same either way.
    if (comApolice) {
        d.field(QStringLiteral("apolice_item"), 2.20, 1.30, 8.10, Linha);
        d.field(QStringLiteral("descr"), 10.50, 1.30, 8.50, Linha).family(QStringLiteral("Arial")).bold().size(9);
    }
    d.line(0.10, 1.80, 18.99, 1.80);
}

dtrTodosSemVencimento::dtrTodosSemVencimento()
    : dtrTodos(QStringLiteral("Relatório de Seguros Sem Vencimento"), QStringLiteral("inicio"), true)
{
    name = QStringLiteral("dtrTodosSemVencimento");
    caption = QStringLiteral("Relatório de Seguros Sem Vencimento");
}

dtrInativos::dtrInativos()
    : dtrTodos(QStringLiteral("Relatório de Seguros Inativos"), QStringLiteral("final"), false)
{
    name = QStringLiteral("dtrInativos");
    caption = QStringLiteral("Relatório de Seguros Inativos");
}

dtrApolices::dtrApolices()
{
    name = QStringLiteral("dtrApolices");
    caption = QStringLiteral("Relatório de Apólices a Emitir");
    seguimento::monta_moldura(*this, QStringLiteral("Relatório de Apólices a Emitir"), 1.27);
    report::Band &d = detail;
    d.height = 1.11;
    d.field(QStringLiteral("inicio"), 0.10, 0.00, 1.90, Linha).bold().size(6.75);
    d.field(QStringLiteral("nome"), 2.30, 0.00, 7.50, Linha);
    d.field(QStringLiteral("descricao_seguro"), 10.00, 0.00, 9.00, Linha);
    d.label(QStringLiteral("Seguradora:"), 2.30, 0.50, 2.01, Linha);
    d.field(QStringLiteral("nome_seguradora"), 4.40, 0.50, 5.40, Linha);
    d.label(QStringLiteral("Produtor:"), 10.00, 0.50, 1.51, Linha);
    d.field(QStringLiteral("nome_produtor"), 11.70, 0.50, 7.30, Linha);
    d.line(0.10, 1.00, 18.99, 1.00);
}

dtrClientes::dtrClientes()
{
    name = QStringLiteral("dtrClientes");
    caption = QStringLiteral("Relatório de Clientes");
    seguimento::monta_moldura(*this, QStringLiteral("Relatório de Clientes"), 0.98);
    report::Band &d = detail;
    d.height = 1.98;
    // Returns the item itself, so a call can add to the common Arial 8.25, as cnome does with bold
    // and italic.
    auto campo = [&d](const char *coluna, double esquerda, double topo, double largura) -> report::Item & {
        return d.field(QString::fromLatin1(coluna), esquerda, topo, largura, Linha).family(QStringLiteral("Arial")).size(8.25);
    };
    campo("cnome", 0.10, 0.00, 9.39).bold().italic();
    campo("fones", 9.60, 0.00, 9.40);
    campo("endereco", 0.10, 0.60, 9.39);
    // The right half repeats the left half's address columns with an "o" in front, row by row:
    // cidade at 0.10 has ocidade at 9.60.
    campo("oendereco", 9.60, 0.60, 9.39);
    campo("bairro", 0.10, 1.00, 9.39);
    campo("obairro", 9.60, 1.00, 9.39);
    campo("cidade", 0.10, 1.40, 5.90);
    campo("estado", 6.00, 1.40, 1.11);
    campo("cep", 7.20, 1.40, 2.30);
    campo("ocidade", 9.60, 1.40, 6.00);
    campo("oestado", 15.60, 1.40, 1.11);
    campo("ocep", 16.80, 1.40, 2.20);
    d.line(0.10, 1.90, 18.99, 1.90);
}
