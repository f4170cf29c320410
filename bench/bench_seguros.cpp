// Times the client's policy window for a client with 300 policies: opening
// it (the list, its grid, the first policy's detail and postings) and a walk
// over every row as the user moves down the list, each row showing its
// detail, names, coverage lines and postings. Beside each figure, SQLite's
// own time for the same queries on the same file.
// usage: bench_seguros <data file>   (a file made by gerabench, or any
// data file; the client with 300 policies is added when missing)
#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "policies/frmSeguros.h"
#include "policies/regras_seguros.h"
#include "lado_a_lado.h"
#include "principal.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <cstdio>

namespace {

const char *const NomeCliente = "Cliente Bench 300 Seguros";

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// The client, with 300 policies of every line, each with a posting of 12
// instalments and 12 production rows; the home policies with 5 coverages.
qint64 prepara(db::Connection &c)
{
    const QVariant existente = c.scalar("select codigo from clientes where nome = ?", {QString::fromUtf8(NomeCliente)});
    if (existente.isValid() && !existente.isNull())
        return existente.toLongLong();
    db::Transaction t(c);
    c.exec("insert into clientes (nome, nomeordem, pessoa) values (?, ?, 'F')",
           {QString::fromUtf8(NomeCliente), db::fold(QString::fromUtf8(NomeCliente))});
    const qint64 cliente = c.lastInsertId();
    c.exec("insert into seguradoras (nome) values ('SEGURADORA BENCH')");
    const qint64 seguradora = c.lastInsertId();
    c.exec("insert into marcas (nome) values ('MARCA BENCH')");
    const qint64 marca = c.lastInsertId();
    c.exec("insert into formapagto (descricao) values ('Boleto')");
    const qint64 forma = c.lastInsertId();
    const qint64 produtor = db::brokerageProducer(c);
    const QVariant motivo = c.scalar("select min(codigo) from motivos");
    const QDate base(2026, 1, 1);
    for (int i = 0; i < 300; ++i) {
        const int ramo = i % 3 == 2 ? 2 + (i / 3) % 7 : 1;
        c.exec("insert into seguros (cliente, ativo, ramo, inicio, final, naorenova, cobertura, tipois, sinistro, "
               "seguradora, produtor, marca, modelo, placa, \"is\", dm, dc, obs) values "
               "(?, '1', ?, ?, ?, 0, 1, 2, 0, ?, ?, ?, ?, ?, 30000, 50000, 50000, 'observações')",
               {cliente, ramo, base.addDays(i).toString(Qt::ISODate), base.addDays(i + 365).toString(Qt::ISODate),
                seguradora, produtor, ramo == 1 ? marca : 0, QStringLiteral("MODELO %1").arg(i, 3, 10, QChar('0')),
                ramo == 1 ? QVariant(QStringLiteral("BEN-%1").arg(i, 4, 10, QChar('0'))) : QVariant()});
        const qint64 seguro = c.lastInsertId();
        if (ramo != 1) {
            const QVariant cobertura = c.scalar("select min(codigo) from coberturas where ramo = ?", {QString::number(ramo)});
            for (int k = 0; k < 5; ++k)
                c.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, ?, ?)",
                       {seguro, cobertura.isNull() ? QVariant(1) : cobertura, 10000.0 * (k + 1), 500.0});
        }
        c.exec("insert into cabproducao (codseguro, data, seguradora, motivo) values (?, ?, ?, ?)",
               {seguro, base.addDays(i).toString(Qt::ISODate), seguradora, motivo});
        const qint64 chave = c.lastInsertId();
        for (int n = 1; n <= 12; ++n) {
            const QString venc = base.addDays(i).addMonths(n).toString(Qt::ISODate);
            c.exec("insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
                   "values (?, ?, 12, ?, 123.45, ?, 'N')", {chave, n, venc, forma});
            c.exec("insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) values (?, ?, 12.34, 'P', 'N', ?)",
                   {chave, venc, n});
        }
    }
    if (!t.commit()) {
        std::fprintf(stderr, "%s\n", qPrintable(t.lastError()));
        return 0;
    }
    return cliente;
}

// Runs a query and reads every row, as SQLite alone does the work.
int le_tudo(db::Connection &c, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = c.query(sql, valores);
    int n = 0;
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            (void)q.value(i);
        ++n;
    }
    return n;
}

// What the window reads for one policy: names, coverage lines, postings
// and the first posting's instalments and production figures.
void le_detalhe(db::Connection &c, const QSqlRecord &seguro)
{
    for (const char *tabela : {"marcas", "seguradoras", "produtores"}) {
        const char *coluna = tabela[0] == 'm' ? "marca" : tabela[0] == 's' ? "seguradora" : "produtor";
        c.scalar(QStringLiteral("select nome from %1 where codigo = ?").arg(QLatin1String(tabela)),
                 {seguro.value(QLatin1String(coluna))});
    }
    const QVariant codigo = seguro.value(QStringLiteral("codigo"));
    if (seguro.value(QStringLiteral("ramo")).toInt() != 1)
        le_tudo(c, seguros::selecao_coberturas(), {codigo});
    le_tudo(c, seguros::selecao_lancamentos(), {codigo});
    const QVariant chave = c.scalar("select chave from cabproducao where codseguro = ? order by data desc, chave desc limit 1", {codigo});
    le_tudo(c, seguros::selecao_parcelas(), {chave});
    le_tudo(c, seguros::selecao_producao(), {chave});
}

// SQLite alone, on its own C API and a fresh connection: the policies
// of the client, and for every policy (or only the first: open) the rows
// the window shows beside it, each statement prepared once.
struct Lado {
    sqlite3 *h;
    QList<sqlite3_stmt *> st;
    explicit Lado(sqlite3 *handle) : h(handle) {}
    ~Lado()
    {
        for (sqlite3_stmt *s : std::as_const(st))
            sqlite3_finalize(s);
    }
    sqlite3_stmt *prepara(const QString &sql)
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr);
        st.append(s);
        return s;
    }
};

long long passa(sqlite3_stmt *s, sqlite3_int64 chave, sqlite3_int64 *primeira = nullptr, int coluna = 0)
{
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, chave);
    long long n = 0;
    const int colunas = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int i = 0; i < colunas; ++i)
            sqlite3_column_text(s, i);
        if (n == 0 && primeira)
            *primeira = sqlite3_column_int64(s, coluna);
        ++n;
    }
    sqlite3_reset(s);
    return n;
}

double sqlite_seguros(qint64 cliente, bool todos, long long *linhas)
{
    QElapsedTimer t;
    t.start();
    db::Connection c(Rotinas::wc_caminho_dados);
    Lado l(c.handle());
    sqlite3_stmt *lista = l.prepara(seguros::selecao_seguros());
    sqlite3_stmt *marca = l.prepara(QStringLiteral("select nome from marcas where codigo = ?"));
    sqlite3_stmt *seguradora = l.prepara(QStringLiteral("select nome from seguradoras where codigo = ?"));
    sqlite3_stmt *produtor = l.prepara(QStringLiteral("select nome from produtores where codigo = ?"));
    sqlite3_stmt *coberturas = l.prepara(seguros::selecao_coberturas());
    sqlite3_stmt *lancamentos = l.prepara(seguros::selecao_lancamentos());
    sqlite3_stmt *parcelas = l.prepara(seguros::selecao_parcelas());
    sqlite3_stmt *producao = l.prepara(seguros::selecao_producao());
    sqlite3_bind_int64(lista, 1, cliente);
    const int colunas = sqlite3_column_count(lista);
    int cCodigo = -1, cRamo = -1, cMarca = -1, cSeguradora = -1, cProdutor = -1;
    for (int i = 0; i < colunas; ++i) {
        const QString n = QString::fromUtf8(sqlite3_column_name(lista, i)).toLower();
        int *alvo = n == u"codigo" ? &cCodigo : n == u"ramo" ? &cRamo : n == u"marca" ? &cMarca
            : n == u"seguradora" ? &cSeguradora : n == u"produtor" ? &cProdutor : nullptr;
        if (alvo && *alvo < 0)
            *alvo = i;
    }
    *linhas = 0;
    while (sqlite3_step(lista) == SQLITE_ROW) {
        for (int i = 0; i < colunas; ++i)
            sqlite3_column_text(lista, i);
        ++*linhas;
        if (!todos && *linhas > 1)
            continue;
        const sqlite3_int64 codigo = sqlite3_column_int64(lista, cCodigo);
        if (sqlite3_column_int(lista, cRamo) == 1)
            passa(marca, sqlite3_column_int64(lista, cMarca));
        else
            passa(coberturas, codigo);
        passa(seguradora, sqlite3_column_int64(lista, cSeguradora));
        passa(produtor, sqlite3_column_int64(lista, cProdutor));
        sqlite3_int64 chave = 0;
        passa(lancamentos, codigo, &chave, 3); // the posting's key
        passa(parcelas, chave);
        passa(producao, chave);
    }
    return lado_a_lado::ms(t);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_seguros <data file>"))
        return 2;
    Rotinas::wc_caminho_dados = QString::fromLocal8Bit(argv[1]);
    db::Connection c(Rotinas::wc_caminho_dados);
    if (!c.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
        return 1;
    }
    const qint64 cliente = prepara(c);
    if (!cliente)
        return 1;

    db::DataControl clientes;
    clientes.setDatabaseName(Rotinas::wc_caminho_dados);
    clientes.setRecordSource(QStringLiteral("select nome as [Nome do Cliente],codigo as Código,* from clientes where codigo = ?"), {cliente});
    clientes.refresh();

    // Side by side: the window on fresh connections against SQLite on a
    // fresh one, taking turns, median of 5. The walk moves through every
    // policy, each filling the detail, coverage, postings and instalments.
    long long linhasSqlite = 0;
    int linhasJanela = 0;
    const lado_a_lado::Medida abrir = lado_a_lado::mede(
                           [&] {
                               QElapsedTimer t;
                               t.start();
                               frmSeguros w(nullptr, &clientes);
                               w.show();
                               QApplication::processEvents();
                               linhasJanela = w.dtaSeguros->recordCount();
                               return lado_a_lado::ms(t);
                           },
                           [&] { return sqlite_seguros(cliente, false, &linhasSqlite); });
    lado_a_lado::linha("policy window: open (300 policies, first detail)", abrir, linhasSqlite);
    const lado_a_lado::Medida percorrer = lado_a_lado::mede(
                           [&] {
                               frmSeguros w(nullptr, &clientes);
                               w.show();
                               QApplication::processEvents();
                               QElapsedTimer t;
                               t.start();
                               for (w.dtaSeguros->moveNext(); !w.dtaSeguros->eof(); w.dtaSeguros->moveNext()) {
                               }
                               return lado_a_lado::ms(t);
                           },
                           [&] { return sqlite_seguros(cliente, true, &linhasSqlite); });
    lado_a_lado::linha("policy window: walk every policy (detail of each)", percorrer, linhasSqlite);
    if (linhasJanela != linhasSqlite)
        std::fprintf(stderr, "rows differ: window %d, sqlite %lld\n", linhasJanela, linhasSqlite);

    for (const char *rotulo : {"open frmSeguros (first time)", "open frmSeguros (again)"}) {
        QElapsedTimer t;
        t.start();
        frmSeguros w(nullptr, &clientes);
        w.show();
        QApplication::processEvents();
        const double janela = ms(t);
        t.restart();
        QSqlQuery lista = c.query(seguros::selecao_seguros(), {cliente});
        int linhas = 0;
        while (lista.next()) {
            if (linhas == 0)
                le_detalhe(c, lista.record());
            ++linhas;
        }
        std::printf("%-34s %8.1f ms   sqlite %6.1f ms  rows %d\n", rotulo, janela, ms(t), w.dtaSeguros->recordCount());
    }

    frmSeguros w(nullptr, &clientes);
    w.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    double pior = 0;
    int passos = 0;
    while (true) {
        QElapsedTimer passo;
        passo.start();
        w.dtaSeguros->moveNext();
        if (w.dtaSeguros->eof())
            break;
        QApplication::processEvents();
        pior = std::max(pior, ms(passo));
        ++passos;
    }
    const double janela = ms(t);
    t.restart();
    QSqlQuery lista = c.query(seguros::selecao_seguros(), {cliente});
    lista.next();
    while (lista.next())
        le_detalhe(c, lista.record());
    const double sqlite = ms(t);
    std::printf("%-34s %8.1f ms   sqlite %6.1f ms  rows %d\n", "walk every row (total)", janela, sqlite, passos);
    std::printf("%-34s %8.2f ms   sqlite %6.2f ms\n", "  per row (mean)", janela / std::max(1, passos),
                sqlite / std::max(1, passos));
    std::printf("%-34s %8.2f ms\n", "  slowest row", pior);

    // The same walk without letting the window repaint: the window's own
    // reading and filling, apart from drawing.
    w.dtaSeguros->moveFirst();
    QApplication::processEvents();
    t.restart();
    passos = 0;
    for (w.dtaSeguros->moveNext(); !w.dtaSeguros->eof(); w.dtaSeguros->moveNext())
        ++passos;
    std::printf("%-34s %8.1f ms   sqlite %6.1f ms  rows %d\n", "walk, no repaint (total)", ms(t), sqlite, passos);
    return 0;
}
