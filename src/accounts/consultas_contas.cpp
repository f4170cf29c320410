/*
 * Builds the SQL of the four commission lists from a fixed table holding each list's state
 * condition, date column, texts and selected columns. A filter becomes a condition text with its
 * values, an order becomes a sort text, and consulta_lista joins both with the list's columns into
 * one select. The text carries placeholders, so whoever runs it has to bind Condicao's values in
 * their order.
 */
#include "consultas_contas.h"

#include "platform/db/database.h"
#include "comissoes/estados_comissao.h"
#include "platform/db/dates.h"

namespace contas {

namespace {

// Left joins keep a commission in the list even when its policy or reason row does not exist.
const QString juncao = QStringLiteral(
    "(comissoes left join seguros on comissoes.codseguro=seguros.codigo) "
    "left join motivos motivos on comissoes.motivo=motivos.codigo");

// The hidden part of the row view, after the seven shown columns.
QString ocultas(const QString &datas)
{
    // datas has to begin with a comma, as it is glued to the last shown column. The aliases tell
    // apart names that the joined tables share, such as motivo in comissoes and motivos, which the
    // closing * brings in again under the same name.
    return datas
           + QStringLiteral(",comissoes.motivo as motivo_comissoes,comissoes.ramo as ramo_comissoes,"
                            "vlcorretora as vlcorr,vlprodutor as vlpro,motivos.motivo as motivo_motivos,"
                            "comissoes.seguradora as seguradora_comissoes,*");
}

// Policy '123 ' with item '4' shows as 123/4; an empty or null item leaves just 123. aliasCliente
// changes only the result names of the last two columns, not their content or position.
QString visiveis(const QString &data, bool aliasCliente)
{
    return data
           + QStringLiteral(",parcela,moeda(vlcorretora) as mostravlcorr,moeda(vlprodutor) as mostravlpro,"
                            "trim(apolice)||iif(item<>'','/'||item,'') as mostra_apolice,")
           + (aliasCliente ? QStringLiteral("comissoes.cliente as comissoes_cliente,comissoes.seguro as comissoes_seguro")
                           : QStringLiteral("comissoes.cliente,comissoes.seguro"));
}

// Many neighbouring parameters share the type const char *, so two swapped arguments still
// compile; keep the order of the calls in modelo.
Modelo faz(const char *janela, const char *titulo, const char *ajuda, estados_comissao::Estado estado, const char *coluna,
           const char *campo, const char *cabecalho, const char *legenda, bool pago, const QString &selecao)
{
    Modelo m;
    m.janela = QString::fromUtf8(janela);
    m.titulo = QString::fromUtf8(titulo);
    m.ajuda = QString::fromUtf8(ajuda);
    m.estado = estados_comissao::condicao(estado);
    m.colunaData = QString::fromUtf8(coluna);
    m.campoData = QString::fromUtf8(campo);
    m.cabecalhoData = QString::fromUtf8(cabecalho);
    m.legendaOrdem = QString::fromUtf8(legenda);
    m.produtorPago = pago;
    m.selecao = selecao;
    return m;
}

} // namespace

const Modelo &modelo(Conta conta)
{
    // The rows must stand in the order of Conta's values, because the value itself is the index
    // below. The table is built on the first call and lives until the program ends, so the
    // returned reference stays good.
    static const Modelo modelos[] = {
        faz("frmComissoesReceber", "Comissões a Receber", "92", estados_comissao::Estado::AReceber, "vencimento", "dtvenc",
            "Data Prevista", "Por Vencimento", true,
            visiveis(QStringLiteral("vencimento as dtvenc"), true)
                + ocultas(QStringLiteral(",dtrecebe as dtrec,dtpaga as dtpag"))),
        faz("frmComissoesRecebidas", "Comissões Recebidas", "93", estados_comissao::Estado::Recebida, "dtrecebe", "dtrec",
            "Data Recebimento", "Por Recebimento", true,
            visiveis(QStringLiteral("dtrecebe as dtrec"), true)
                + ocultas(QStringLiteral(",vencimento as dtvenc,dtpaga as dtpag"))),
        faz("frmComissoesPagar", "Comissões Recebidas a Pagar para Produtores", "94", estados_comissao::Estado::APagar,
            "dtrecebe", "dtrec", "Data Recebimento", "Por Recebimento", false,
            visiveis(QStringLiteral("dtrecebe as dtrec"), true)
                + ocultas(QStringLiteral(",vencimento as dtvenc,dtpaga as dtpag"))),
        faz("frmComissoesPagas", "Comissões Pagas para Produtores", "95", estados_comissao::Estado::Paga, "dtpaga", "dtpag",
            "Data Pagto. Produtor", "Por Pagamento", false,
            visiveis(QStringLiteral("dtpaga as dtpag"), false)
                + ocultas(QStringLiteral(",vencimento as dtvenc,dtrecebe as dtrec"))),
    };
    return modelos[int(conta)];
}

Condicao condicao(Conta conta, const Filtro &f)
{
    const Modelo &m = modelo(conta);
    // The state condition comes first, which lets every later clause begin with " and ". junta
    // adds a clause together with its values, keeping placeholders and values in step: a period
    // plus a ramo on the received list gives dtrecebe >= ? and dtrecebe <= ? and comissoes.ramo =
    // ?, with start, end and ramo as values.
    Condicao c{m.estado, {}};
    auto junta = [&c](const QString &texto, const QVariantList &valores) {
        c.texto += QStringLiteral(" and ") + texto;
        c.valores += valores;
    };
    // Both end dates belong to the period.
    if (f.periodo)
        junta(QStringLiteral("%1 >= ? and %1 <= ?").arg(m.colunaData),
              {db::toStorage(f.inicio), db::toStorage(f.fim)});
    // An invalid QVariant means no filter; a valid one holding zero still filters.
    if (f.seguradora.isValid())
        junta(QStringLiteral("comissoes.seguradora = ?"), {f.seguradora});
    if (f.produtor.isValid()) {
        // The brokerage's own row stands for every row with a brokerage
        // part; any other producer for his rows with a producer part.
        if (f.produtorCorretora)
            junta(QStringLiteral("vlcorretora <> 0"), {});
        else
            junta(QStringLiteral("codprodutor = ? and vlprodutor <> 0"), {f.produtor});
    }
    if (f.ramo.isValid())
        junta(QStringLiteral("comissoes.ramo = ?"), {f.ramo});
    if (f.cliente)
        junta(db::containsFolded(QStringLiteral("comissoes.cliente")), {db::searchTerm(f.textoCliente)});
    if (f.apolice)
        junta(db::containsFolded(QStringLiteral("seguros.apolice")), {db::searchTerm(f.textoApolice)});
    return c;
}

// Every order ends in the list's date and the row key. By client, the list of amounts to receive
// sorts by comissoes.cliente collate ptbr,vencimento,comissoes.codcomissao.
QString ordem(Conta conta, Ordem o)
{
    // The row key settles ties, so a row keeps its place when the list is
    // read again after a change.
    const QString data = modelo(conta).colunaData + QStringLiteral(",comissoes.codcomissao");
    switch (o) {
    case Ordem::Data:
        return data;
    case Ordem::Cliente:
        return QStringLiteral("comissoes.cliente collate ptbr,") + data;
    case Ordem::Descricao:
        return QStringLiteral("comissoes.seguro collate ptbr,") + data;
    case Ordem::Apolice:
        return QStringLiteral("seguros.apolice,") + data;
    case Ordem::Seguradora:
        return QStringLiteral("comissoes.seguradora,") + data;
    case Ordem::Ramo:
        return QStringLiteral("comissoes.ramo,") + data;
    }
    return data;
}

// condicao and ordem go into the statement as they stand, so they should come from the functions
// above for the same conta: the date column differs between lists.
QString consulta_lista(Conta conta, const Condicao &condicao, const QString &ordem)
{
    return QStringLiteral("select ") + modelo(conta).selecao + QStringLiteral(" from ") + juncao
           + QStringLiteral(" where ") + condicao.texto + QStringLiteral(" order by ") + ordem;
}

// The brokerage's sum comes first, then the producer's. Over no rows SQL's sum gives null, not
// zero.
QStringList totais()
{
    return {QStringLiteral("sum(centavos(comissoes.vlcorretora))"), QStringLiteral("sum(centavos(comissoes.vlprodutor))")};
}

} // namespace contas
