/*
 * Assembles the SQL of the policy lists, their printouts and the client report as strings; nothing
 * is executed here. condicao starts from the fixed population of condicao_base and appends a
 * clause for each active filter, pushing the values as the question marks are written so that both
 * stay in step. Its text then goes, with an ordering, into selecao for the screen or
 * selecao_relatorio for paper, while its values are left for the caller to bind. selecao_clientes
 * does the whole job in one call and shares the clause helpers.
 */
#include "consultas_seguimento.h"

#include "platform/db/database.h"
#include "platform/db/dates.h"

namespace seguimento {

namespace {

// The date column the period and the orderings go by.
QString coluna_data(Lista lista)
{
    // Policies without expiry and pending ones go by start of cover, the other lists by its end.
    // The period filter and the orderings both ask here, so they cannot drift apart.
    return (lista == Lista::SemVencimento || lista == Lista::Pendentes) ? QStringLiteral("seguros.inicio")
                                                                       : QStringLiteral("seguros.final");
}

// Two sort keys in one string: the folded name first, then the name itself to settle ties between
// names that fold alike.
const QString Nome = QStringLiteral("clientes.nomeordem,clientes.nome collate ptbr");
const QString Modelo = QStringLiteral("seguros.modelo collate ptbr");

// The policy number, " / " and the item when both are filled, the number
// alone, or nothing; a Null part counts as empty.
QString numero_e_item(const QString &rotulo)
{
    // Number "123" with item "2" and the label "Apólice: " gives "Apólice: 123 / 2"; a blank item
    // gives "Apólice: 123", and an item without a number gives an empty text. rotulo is pasted
    // inside SQL quotes, so it must be a fixed text without an apostrophe.
    const QString temApolice = QStringLiteral("trim(coalesce(seguros.apolice,''))<>''");
    const QString temItem = QStringLiteral("trim(coalesce(seguros.item,''))<>''");
    return QStringLiteral("case when %1 and %2 then '%3' || trim(seguros.apolice) || ' / ' || trim(seguros.item) "
                          "when %1 then '%3' || trim(seguros.apolice) else '' end")
        .arg(temApolice, temItem, rotulo);
}

// A text found anywhere in a column, without regard to case or accents; an
// empty text finds every row whose column holds a value.
void contem(Condicao &c, const QString &coluna, const QString &texto)
{
    // The clause opens with " and ", so c.texto must already hold a condition. Text and value are
    // added together to keep the placeholders aligned.
    c.texto += QStringLiteral(" and ") + db::containsFolded(coluna);
    c.valores << db::searchTerm(texto);
}

// The name already folded in nomeordem (kept by the lists that open
// this one): no name folded row by row.
void contem_nome(Condicao &c, const QString &texto)
{
    c.texto += QStringLiteral(" and ") + db::foldedColumnContains(QStringLiteral("clientes.nomeordem"));
    c.valores << db::searchTerm(texto);
}

void igual(Condicao &c, const QString &coluna, const QVariant &codigo)
{
    // In SQL a comparison with Null is never true, which is how an empty code finds nothing. A
    // code of 0 is still searched for, since its text is "0" and not empty.
    c.texto += QStringLiteral(" and %1 = ?").arg(coluna);
    // An empty register leaves no code: the filter then finds nothing.
    c.valores << (codigo.toString().isEmpty() ? QVariant() : codigo);
}

// The register filters, in the same order in every list: insurer,
// producer, line of business.
template <typename F>
void cadastros(Condicao &c, const F &f)
{
    // A template because Filtros and FiltrosClientes are unrelated types that name these six
    // fields alike; renaming one in either struct breaks the build here.
    if (f.seguradora)
        igual(c, QStringLiteral("seguros.seguradora"), f.codSeguradora);
    if (f.produtor)
        igual(c, QStringLiteral("seguros.produtor"), f.codProdutor);
    if (f.ramo)
        igual(c, QStringLiteral("seguros.ramo"), f.codRamo);
}

} // namespace

QString condicao_base(Lista lista, Tipo tipo)
{
    // A Null in either column makes its comparison Null rather than true, so "<>" also drops the
    // rows whose flag was never filled.
    const QString renova = QStringLiteral("seguros.naorenova <> 1 and seguros.ativo <> '0'");
    switch (lista) {
    case Lista::Renovacao:
        return renova;
    case Lista::SemVencimento:
        // tipo matters to this list alone; the others ignore it.
        switch (tipo) {
        case Tipo::Ativos:
            return QStringLiteral("seguros.naorenova = 1 and seguros.ativo <> '0'");
        case Tipo::Inativos:
            return QStringLiteral("seguros.naorenova = 1 and seguros.ativo = '0'");
        case Tipo::Ambos:
            return QStringLiteral("seguros.naorenova = 1");
        }
        break;
    case Lista::Inativos:
        return QStringLiteral("seguros.ativo = '0'");
    case Lista::Pendentes:
        // The parentheses are needed because "and" binds tighter than "or": without them a policy
        // with an empty number would be listed even when inactive or not renewing.
        return QStringLiteral("(seguros.apolice = '' or seguros.apolice is null) and ") + renova;
    }
    return {};
}

Condicao condicao(Lista lista, const Filtros &f)
{
    Condicao c{condicao_base(lista, f.tipo), {}};
    if (f.periodo) {
        const QString data = coluna_data(lista);
        // Both ends are included, so equal dates select a single day. The column is named twice
        // and takes two values, start first.
        c.texto += QStringLiteral(" and %1 >= ? and %1 <= ?").arg(data);
        c.valores << db::toStorage(f.inicio) << db::toStorage(f.final);
    }
    cadastros(c, f);
    if (f.cliente)
        contem_nome(c, f.nome);
    // Pending policies have no number by definition, so a number filter is skipped there instead
    // of contradicting the base condition.
    if (f.apolice && lista != Lista::Pendentes)
        contem(c, QStringLiteral("seguros.apolice"), f.numero);
    return c;
}

QString ordem(Lista lista, Ordem o)
{
    const QString data = coluna_data(lista);
    switch (o) {
    case Ordem::Vencimento:
        return data + u',' + Nome + u',' + Modelo;
    case Ordem::Cliente:
        return Nome + u',' + data + u',' + Modelo;
    case Ordem::Descricao:
        return Modelo + u',' + data + u',' + Nome;
    case Ordem::Apolice:
        return QStringLiteral("seguros.apolice collate ptbr,seguros.item collate ptbr");
    case Ordem::Codigo:
        return QStringLiteral("clientes.codigo,") + data + u',' + Modelo;
    }
    return {};
}

QString ordem_inicial(Lista lista)
{
    return lista == Lista::Inativos ? QStringLiteral("seguros.final") : ordem(lista, Ordem::Vencimento);
}

QString ordem_padrao(Lista lista)
{
    return ordem(lista, Ordem::Vencimento);
}

QString selecao(Lista lista, const QString &where, const QString &order)
{
    // where arrives without its keyword and must not be empty, as "where" is always written;
    // condicao supplies at least the population.
    QString s;
    switch (lista) {
    case Lista::Renovacao:
        s = QStringLiteral("select seguros.final as Vencimento,");
        break;
    case Lista::SemVencimento:
        s = QStringLiteral("select seguros.inicio as Início,");
        break;
    case Lista::Inativos:
        s = QStringLiteral("select seguros.final as Vencimento,");
        break;
    case Lista::Pendentes:
        s = QStringLiteral("select seguros.inicio as [Início de Vigência],");
        break;
    }
    s += QStringLiteral("clientes.nome as [Nome do Cliente],seguros.modelo as Descrição,");
    if (lista == Lista::Renovacao || lista == Lista::SemVencimento)
        s += numero_e_item(QString()) + QStringLiteral(" as Apólice,clientes.codigo as Código,");
    // Both tables have a codigo and the star returns both, so the policy's key is also given under
    // a name of its own.
    s += QStringLiteral("seguros.codigo as seguros_codigo,* from seguros inner join clientes on "
                        "seguros.cliente = clientes.codigo where ");
    return s + where + QStringLiteral(" order by ") + order;
}

QString selecao_relatorio(Lista lista, const QString &where, const QString &order, bool exibeCodigo)
{
    QString s = QStringLiteral("select produtores.nome as nome_produtor,seguradoras.nome as nome_seguradora,"
                               "clientes.nome as nome,clientes.fones as fones,seguros.final as final,"
                               "seguros.inicio as inicio,seguros.modelo as modelo,seguros.placa as placa,"
                               "seguros.anofab as anofab,seguros.anomod as anomod,");
    // These two lists print the policy number and the sinistro description; the same flag later
    // adds the join that sinistro.descr needs, so column and join must change together.
    const bool comApolice = lista == Lista::Renovacao || lista == Lista::SemVencimento;
    if (comApolice) {
        s += numero_e_item(QStringLiteral("Apólice: ")) + QStringLiteral(" as apolice_item,");
        // With the code switched off the column stays, as an empty text, so the result has the
        // same columns either way.
        s += exibeCodigo ? QStringLiteral("cast(clientes.codigo as text) as clientes_codigo,")
                         : QStringLiteral("'' as clientes_codigo,");
        s += QStringLiteral("sinistro.descr as descr,");
    }
    // Joining text with Null yields Null in SQL; coalesce keeps the model visible when the plate
    // is missing, and the reverse.
    if (lista == Lista::Pendentes)
        s += QStringLiteral("coalesce(seguros.modelo,'') || ' ' || coalesce(seguros.placa,'') as descricao_seguro,");
    s += QStringLiteral("seguros.codigo as seguros_codigo from seguros inner join clientes on seguros.cliente = clientes.codigo "
                        "left join produtores on seguros.produtor = produtores.codigo "
                        "left join seguradoras on seguros.seguradora = seguradoras.codigo ");
    if (comApolice)
        s += QStringLiteral("left join sinistro on seguros.sinistro = sinistro.codigo ");
    s += QStringLiteral("where ") + where + QStringLiteral(" order by ");
    // The pending policies print by start of cover alone.
    s += lista == Lista::Pendentes ? QStringLiteral("seguros.inicio") : order;
    // Most policies of a file may be inactive: read them in one pass.
    return lista == Lista::Inativos ? db::scanned(s, {QStringLiteral("seguros.ativo"), QStringLiteral("seguros.final")}) : s;
}

Condicao selecao_clientes(const FiltrosClientes &f)
{
    Condicao w;
    switch (f.populacao) {
    // A condition meant to hold for real clients, present so that the later clauses have something
    // to attach their " and " to.
    case Populacao::Todos:
    case Populacao::TodosInativos:
        w.texto = QStringLiteral("(clientes.codigo<>0)");
        break;
    case Populacao::FiltroTodos:
        w.texto = QStringLiteral("(seguros.ativo='1' or seguros.ativo='0')");
        break;
    case Populacao::FiltroAtivos:
        w.texto = QStringLiteral("(seguros.ativo='1')");
        break;
    case Populacao::FiltroInativos:
        w.texto = QStringLiteral("(seguros.ativo='0')");
        break;
    }
    const bool porSeguro = f.populacao != Populacao::Todos && f.populacao != Populacao::TodosInativos;
    // The register filters go through the policies; populations 1 and 2
    // have them switched off.
    if (porSeguro)
        cadastros(w, f);
    if (f.cidade) {
        switch (f.endereco) {
        case Endereco::Ambos: {
            // One typed text is looked for in two columns, so it is bound twice. The parentheses
            // keep the "or" from escaping the other conditions.
            const QString t = db::searchTerm(f.textoCidade);
            w.texto += QStringLiteral(" and (") + db::containsFolded(QStringLiteral("clientes.cidade"))
                       + QStringLiteral(" or ") + db::containsFolded(QStringLiteral("clientes.ocidade"))
                       + QStringLiteral(")");
            w.valores << t << t;
            break;
        }
        case Endereco::Residencial:
            contem(w, QStringLiteral("clientes.cidade"), f.textoCidade);
            break;
        case Endereco::Comercial:
            contem(w, QStringLiteral("clientes.ocidade"), f.textoCidade);
            break;
        }
    }
    if (f.profissao)
        contem(w, QStringLiteral("clientes.profissao"), f.textoProfissao);

    QString s = QStringLiteral("select ");
    s += f.exibeCodigo ? QStringLiteral("clientes.codigo || ' - ' || coalesce(clientes.nome,'') as cnome,")
                       : QStringLiteral("clientes.nome as cnome,");
    // Only what the report prints: a long report holds every row it reads.
    s += QStringLiteral("clientes.fones,clientes.endereco,clientes.bairro,clientes.cidade,clientes.estado,"
                        "clientes.cep,clientes.oendereco,clientes.obairro,clientes.ocidade,clientes.oestado,"
                        "clientes.ocep from clientes where ");
    switch (f.populacao) {
    case Populacao::Todos:
        s += w.texto;
        break;
    // Clients without any policy are listed too, since they have no active one either.
    case Populacao::TodosInativos:
        // "not exists" rather than "not in": a policy without a client
        // would otherwise empty the whole list.
        s += w.texto + QStringLiteral(" and not exists (select 1 from seguros where seguros.cliente = clientes.codigo "
                                      "and seguros.ativo='1')");
        break;
    default:
        s += QStringLiteral("exists (select 1 from seguros where seguros.cliente = clientes.codigo and ") + w.texto
             + u')';
        break;
    }
    s += QStringLiteral(" order by clientes.nomeordem,clientes.nome collate ptbr");
    // No placeholder stands outside the condition, so its values serve the whole statement
    // unchanged.
    return {s, w.valores};
}

} // namespace seguimento
