#include "consultas_producao.h"
#include "platform/money/money.h"

#include "platform/db/database.h"
#include "platform/db/dates.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace producao {

namespace {

// Left joins all: production whose policy, client, producer or insurer row
// is gone is still counted, in every view alike, with the name empty.
const QString juncao = QStringLiteral(
    " from ((((producao left join cabproducao on producao.chave=cabproducao.chave) "
    "left join seguros on cabproducao.codseguro=seguros.codigo) "
    "left join clientes on seguros.cliente=clientes.codigo) "
    "left join produtores on cabproducao.codprodutor=produtores.codigo) "
    "left join seguradoras on cabproducao.seguradora=seguradoras.codigo "
    "left join ramos on seguros.ramo=ramos.codigo where ");

const QString ordem = QStringLiteral(
    " order by producao.data,clientes.nome collate ptbr,cabproducao.seguro collate ptbr");

QString lista(const QStringList &nomes, const contas::Condicao &c, bool valorEmTexto)
{
    const QStringList colunas{QStringLiteral("producao.data"),
                              valorEmTexto ? QStringLiteral("moeda(producao.valorprod)") : QStringLiteral("producao.valorprod"),
                              QStringLiteral("clientes.nome"), QStringLiteral("cabproducao.seguro"),
                              QStringLiteral("produtores.nome"), QStringLiteral("seguradoras.nome")};
    QStringList campos;
    for (int i = 0; i < colunas.size(); ++i)
        campos << colunas[i] + QStringLiteral(" as ") + nomes[i];
    return QStringLiteral("select ") + campos.join(u',') + juncao + c.texto + ordem;
}

} // namespace

contas::Condicao condicao(const Filtro &f)
{
    contas::Condicao c{QStringLiteral("producao.cancelado = 'N'"), {}};
    auto junta = [&c](const QString &texto, const QVariant &valor) {
        c.texto += QStringLiteral(" and ") + texto;
        c.valores.append(valor);
    };
    if (f.periodo) {
        junta(QStringLiteral("producao.data >= ?"), db::toStorage(f.inicio));
        junta(QStringLiteral("producao.data <= ?"), db::toStorage(f.fim));
    }
    if (f.ramo.isValid())
        junta(QStringLiteral("seguros.ramo = ?"), f.ramo);
    if (f.seguradora.isValid())
        junta(QStringLiteral("cabproducao.seguradora = ?"), f.seguradora);
    if (f.produtor.isValid())
        junta(QStringLiteral("cabproducao.codprodutor = ?"), f.produtor);
    if (f.cliente)
        junta(db::containsFolded(QStringLiteral("clientes.nome")), db::searchTerm(f.textoCliente));
    return c;
}

namespace {

// Whether the period holds few enough production rows to reach them by the
// date index. Each row reached so looks its posting up at random; past
// about a sixteenth of the rows, reading them posting by posting through
// the key's index costs less.
bool periodoCurto(db::Connection &c, const Filtro &f)
{
    if (!f.periodo)
        return false;
    const qint64 limite = std::max<qint64>(c.scalar(QStringLiteral("select max(rowid) from producao")).toLongLong() / 16, 1);
    const qint64 linhas = c.scalar(QStringLiteral("select count(*) from (select 1 from producao "
                                                  "where data >= ? and data <= ? limit ?)"),
                                   {db::toStorage(f.inicio), db::toStorage(f.fim), limite})
                              .toLongLong();
    return linhas < limite;
}

} // namespace

bool acumula(db::Connection &c, Grupo grupo, const Filtro &filtro, Acumulado *out, QString *erro)
{
    *out = {};
    const contas::Condicao condicao = producao::condicao(filtro);
    QString codigo, tabela, nome;
    switch (grupo) {
    case Grupo::Ramo:
        codigo = QStringLiteral("seguros.ramo");
        tabela = QStringLiteral("ramos");
        nome = QStringLiteral("ramo");
        break;
    case Grupo::Produtor:
        codigo = QStringLiteral("cabproducao.codprodutor");
        tabela = QStringLiteral("produtores");
        nome = QStringLiteral("nome");
        break;
    case Grupo::Seguradora:
        codigo = QStringLiteral("cabproducao.seguradora");
        tabela = QStringLiteral("seguradoras");
        nome = QStringLiteral("nome");
        break;
    }
    // Only the tables the grouping and the filter read are joined, and the
    // names only to the summed groups: each production row costs one
    // lookup of its posting (and policy), not one of every register.
    const bool clientes = condicao.texto.contains(QLatin1String("clientes."));
    const bool seguros = clientes || grupo == Grupo::Ramo || condicao.texto.contains(QLatin1String("seguros."));
    // Summed a range of postings at a time (below), when the file has the
    // indexes it goes through (a start that found the file busy may not
    // have made them): a short period through the date index, a longer one
    // through the postings' key's, which gives the ranges' ends in both.
    const auto temIndice = [&c](const char *nome) {
        return c.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"),
                        {QString::fromLatin1(nome)})
                   .toInt()
            == 1;
    };
    const bool curto = periodoCurto(c, filtro);
    const bool porChave =
        temIndice("ix_producao_chave_nparcela") && (!curto || temIndice("ix_producao_data_cancelado_valorprod_chave"));
    QString juncoes = curto || !porChave ? QStringLiteral("producao")
                                         : QStringLiteral("producao indexed by ix_producao_chave_nparcela");
    if (c.failed()) {
        *erro = c.lastError();
        return false;
    }
    juncoes += QStringLiteral(" left join cabproducao on producao.chave=cabproducao.chave");
    if (seguros)
        juncoes += QStringLiteral(" left join seguros on cabproducao.codseguro=seguros.codigo");
    if (clientes)
        juncoes += QStringLiteral(" left join clientes on seguros.cliente=clientes.codigo");
    // Each group adds its rows' cents as the detailed list shows them; the
    // total adds the groups.
    qint64 centavos = 0;
    const auto acrescenta = [&](const QString &nomeGrupo, qint64 somaGrupo, qint64 segurosGrupo) {
        centavos += somaGrupo;
        out->seguros += segurosGrupo;
        out->grupos.append(Linha{nomeGrupo, money::toReal(somaGrupo), segurosGrupo});
    };
    if (!porChave) {
        const QString sql = QStringLiteral(
            "select g.codigo, n.%1, g.centavos, g.seguros from (select %2 as codigo, "
            "sum(centavos(producao.valorprod)) as centavos, count(distinct cabproducao.codseguro) as seguros "
            "from %3 where %4 group by %2) g left join %5 n on n.codigo = g.codigo order by g.codigo")
            .arg(nome, codigo, juncoes, condicao.texto, tabela);
        QSqlQuery q = c.query(sql, condicao.valores);
        if (c.failed()) {
            *erro = c.lastError();
            return false;
        }
        while (q.next())
            acrescenta(q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toLongLong());
    } else {
        // The production is summed a range of postings at a time, each range
        // a read of its own, so another station's save never waits for the
        // whole period (two months in one read: a third of a second). A
        // posting saved again deletes its rows and inserts them anew under
        // other rowids, but under its own key: a range meets all its rows as
        // one save left them, once. Each policy counts once in its group,
        // whichever ranges its rows fall in. A short period's range is
        // tested on the date index's entries, which hold the key ("+": not
        // sought through the key's index), so each range reads only the
        // period's rows. Read again when another station saved meanwhile
        // (two postings saved one after the other: the first as before, the
        // second as after, a sum no moment had).
        struct Soma {
            qint64 centavos = 0;
            QSet<qint64> seguros;
        };
        // By code, Null first, as "order by" gives them; a code is compared
        // as a number, as "group by" compares it.
        std::map<std::optional<double>, Soma> somas;
        const QString sql = QStringLiteral("select %1, cabproducao.codseguro, sum(centavos(producao.valorprod)) "
                                           "from %2 where (%3) and %4producao.chave >= ? and %4producao.chave < ? group by 1, 2")
                                .arg(codigo, juncoes, condicao.texto, curto ? QStringLiteral("+") : QString());
        const bool lida = db::readInRangesAsOfOneMoment(c, QStringLiteral("producao"), QStringLiteral("chave"), sql,
                                           condicao.valores, [&somas] { somas.clear(); },
                                           [&](const db::Statement &st) {
                                               Soma &s = somas[st.type(0) == SQLITE_NULL ? std::nullopt
                                                                                         : std::optional<double>(st.real(0))];
                                               s.centavos += st.integer(2);
                                               if (st.type(1) != SQLITE_NULL)
                                                   s.seguros.insert(st.integer(1));
                                           });
        QHash<qint64, QString> nomes;
        QSqlQuery q = c.query(QStringLiteral("select codigo, %1 from %2").arg(nome, tabela));
        while (lida && q.next())
            nomes.insert(q.value(0).toLongLong(), q.value(1).toString());
        if (!lida || c.failed()) {
            *erro = c.lastError();
            return false;
        }
        for (const auto &[grupo, soma] : somas) {
            const bool inteiro = grupo && *grupo == std::floor(*grupo);
            acrescenta(inteiro ? nomes.value(qint64(*grupo)) : QString(), soma.centavos, soma.seguros.size());
        }
    }
    out->total = money::toReal(centavos);
    std::stable_sort(out->grupos.begin(), out->grupos.end(),
                     [](const Linha &a, const Linha &b) { return a.valor > b.valor; });
    return true;
}

Grafico grafico(const Acumulado &a, bool porValor)
{
    Grafico g;
    for (const Linha &l : a.grupos) {
        if (money::round(l.valor) <= 0)
            continue;
        const QString quantidade = porValor ? db::moneyText(l.valor) : money::format(l.seguros, 0);
        g.quantidades << quantidade;
        g.unidades << (porValor ? money::round(l.valor) : l.seguros * 100);
        g.legendas << l.nome + QStringLiteral(" (") + quantidade + u')';
    }
    return g;
}

QString consulta_detalhada(const contas::Condicao &c)
{
    return lista({QStringLiteral("Data"), QStringLiteral("Valor"), QStringLiteral("Cliente"),
                  QStringLiteral("\"Descrição do Seguro\""), QStringLiteral("Produtor"), QStringLiteral("Seguradora")},
                 c, true);
}

QString consulta_relatorio(const contas::Condicao &c)
{
    return db::scanned(lista({QStringLiteral("producao_data"), QStringLiteral("producao_valor"),
                              QStringLiteral("producao_cliente"), QStringLiteral("producao_seguro"),
                              QStringLiteral("producao_produtor"), QStringLiteral("producao_seguradora")},
                             c, false),
                       {QStringLiteral("producao.data")});
}

QString total()
{
    return QStringLiteral("sum(centavos(producao.valorprod))");
}

} // namespace producao
