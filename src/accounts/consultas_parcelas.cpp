/*
 * Builds the SQL for instalments falling due as text with '?' placeholders plus a separate list of
 * values; nothing is run here. condicao makes the where text and its values from the filter, and
 * both queries set that text between the same joins and the same ordering, so list and report hold
 * the same rows in the same order. The caller binds the Condicao's valores, in their order, to the
 * query it runs.
 */
#include "consultas_parcelas.h"
#include "platform/db/database.h"

#include "platform/db/dates.h"

namespace parcelas {

namespace {

// Left joins all: an instalment whose payment form, insurer, policy or
// client is gone still falls due and is listed, with an empty name.
const QString juncao = QStringLiteral(
    " from ((((parcelas left join cabproducao on parcelas.chave=cabproducao.chave) "
    "left join seguros on cabproducao.codseguro=seguros.codigo) "
    "left join clientes on seguros.cliente=clientes.codigo) "
    "left join formapagto on parcelas.formapagto=formapagto.codigo) "
    "left join seguradoras on cabproducao.seguradora=seguradoras.codigo where ");

// Instalments due on one day are ordered by client, then by policy description, both under the
// ptbr collation the connection must provide.
const QString ordem = QStringLiteral(
    " order by parcelas.vencimento,clientes.nome collate ptbr,cabproducao.seguro collate ptbr");

QString campos(const QStringList &nomes)
{
    // Position ties these to nomes: nomes[0] names the due date and nomes[2] the number, which
    // reads 2/12 for nparcela 2 and tparcela 12. Fewer than seven names would read past the end of
    // nomes.
    const QStringList colunas{QStringLiteral("parcelas.vencimento"), QStringLiteral("moeda(parcelas.valor)"),
                              QStringLiteral("parcelas.nparcela || '/' || parcelas.tparcela"),
                              QStringLiteral("clientes.nome"), QStringLiteral("cabproducao.seguro"),
                              QStringLiteral("formapagto.descricao"), QStringLiteral("seguradoras.nome")};
    QStringList out;
    for (int i = 0; i < colunas.size(); ++i)
        out << colunas[i] + QStringLiteral(" as ") + nomes[i];
    return out.join(u',');
}

} // namespace

contas::Condicao condicao(const Filtro &f)
{
    contas::Condicao c{QStringLiteral("parcelas.cancelado='N'"), {}};
    // Adds a condition with one '?' and its value together, so values match placeholders by
    // position: a period and an insurer give start, end, insurer.
    auto junta = [&c](const QString &texto, const QVariant &valor) {
        c.texto += QStringLiteral(" and ") + texto;
        c.valores.append(valor);
    };
    if (f.periodo) {
        junta(QStringLiteral("parcelas.vencimento >= ?"), db::toStorage(f.inicio));
        junta(QStringLiteral("parcelas.vencimento <= ?"), db::toStorage(f.fim));
    }
    if (f.seguradora.isValid())
        junta(QStringLiteral("cabproducao.seguradora = ?"), f.seguradora);
    if (f.produtor.isValid())
        junta(QStringLiteral("cabproducao.codprodutor = ?"), f.produtor);
    // With the policy gone the left join gives a null ramo, which equals nothing, so this filter
    // drops an instalment the unfiltered list keeps.
    if (f.ramo.isValid())
        junta(QStringLiteral("seguros.ramo = ?"), f.ramo);
    if (f.forma.isValid())
        junta(QStringLiteral("parcelas.formapagto = ?"), f.forma);
    if (f.cliente)
        junta(db::containsFolded(QStringLiteral("clientes.nome")), db::searchTerm(f.textoCliente));
    return c;
}

QString consulta_lista(const contas::Condicao &c)
{
    return QStringLiteral("select ")
           + campos({QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("\"Nº\""),
                     QStringLiteral("Cliente"), QStringLiteral("\"Descrição do Seguro\""),
                     QStringLiteral("\"Forma de Pagamento\""), QStringLiteral("Seguradora")})
           + juncao + c.texto + ordem;
}

QString consulta_relatorio(const contas::Condicao &c)
{
    return db::scanned(QStringLiteral("select ")
                           + campos({QStringLiteral("parcelas_vencimento"), QStringLiteral("parcelas_valor"),
                                     QStringLiteral("parcelas_numero"), QStringLiteral("parcelas_cliente"),
                                     QStringLiteral("parcelas_seguro"), QStringLiteral("parcelas_forma"),
                                     QStringLiteral("parcelas_seguradora")})
                           + juncao + c.texto + ordem,
                       {QStringLiteral("parcelas.vencimento")});
}

} // namespace parcelas
