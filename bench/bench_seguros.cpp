// Times the client's policy window for a client with 300 policies: opening
// it (the list, its grid, the first policy's detail and postings) and a walk
// over every row as the user moves down the list, each row showing its
// detail, names, coverage lines and postings. Beside each figure, SQLite's
// own time (its C API, each statement prepared once) for the same queries,
// rows and columns on the same file.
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
#include <cstdio>

namespace {

const char *const NomeCliente = "Cliente Bench 300 Seguros";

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
    while (sqlite3_step(s) == SQLITE_ROW) {
        lado_a_lado::leLinha(s);
        if (n == 0 && primeira)
            *primeira = sqlite3_column_int64(s, coluna);
        ++n;
    }
    sqlite3_reset(s);
    return n;
}

// Open: the connection, the list and the first policy's detail. Walk:
// the detail of every policy after the first, as the window moves down
// from the row it opened on (the first row's reads are left out of the
// time, as the window's are).
enum class Trabalho { Abrir, Percorrer };

double sqlite_seguros(qint64 cliente, Trabalho trabalho, long long *linhas)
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
    for (sqlite3_stmt *s : std::as_const(l.st)) {
        if (!s) {
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(c.handle()));
            medicaoFalhou() = true;
            return 0;
        }
    }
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
        lado_a_lado::leLinha(lista);
        ++*linhas;
        if (trabalho == Trabalho::Abrir && *linhas > 1)
            continue;
        const sqlite3_int64 codigo = sqlite3_column_int64(lista, cCodigo);
        if (sqlite3_column_int(lista, cRamo) == 1)
            passa(marca, sqlite3_column_int64(lista, cMarca));
        else
            passa(coberturas, codigo);
        passa(seguradora, sqlite3_column_int64(lista, cSeguradora));
        passa(produtor, sqlite3_column_int64(lista, cProdutor));
        sqlite3_int64 chave = 0;
        passa(lancamentos, codigo, &chave, 3); // the newest posting's key
        passa(parcelas, chave);
        passa(producao, chave);
        if (trabalho == Trabalho::Percorrer && *linhas == 1)
            t.restart();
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

    // Side by side: the window on a fresh connection against SQLite on a
    // fresh one, taking turns, median of 5. Open: the window shown with
    // its list and the first policy's detail. Walk: down every policy from
    // the first, each filling the detail, names, coverage lines, postings,
    // instalments and production; once without letting the window
    // repaint (its own reading and filling), once repainting every row as
    // a user holding the arrow key sees it.
    long long linhasSqlite = 0;
    int linhasJanela = 0;
    const lado_a_lado::Medida abrir = lado_a_lado::mede(
        [&] {
            QElapsedTimer t;
            t.start();
            frmSeguros w(nullptr, &clientes);
            lado_a_lado::mostra(&w);
            const double tempo = lado_a_lado::ms(t);
            linhasJanela = w.dtaSeguros->recordCount();
            return tempo;
        },
        [&] { return sqlite_seguros(cliente, Trabalho::Abrir, &linhasSqlite); });
    lado_a_lado::linha("policy window: open (300 policies, first detail)", abrir, linhasSqlite);
    if (linhasJanela != linhasSqlite) {
        std::fprintf(stderr, "rows differ: window %d, sqlite %lld\n", linhasJanela, linhasSqlite);
        medicaoFalhou() = true;
    }

    int passos = 0;
    double pior = 0;
    // The window opened, then walked down; each row repainted when asked.
    auto anda = [&](bool repinta) {
        frmSeguros w(nullptr, &clientes);
        lado_a_lado::mostra(&w);
        QElapsedTimer t;
        t.start();
        passos = 0;
        for (w.dtaSeguros->moveNext(); !w.dtaSeguros->eof(); w.dtaSeguros->moveNext()) {
            if (repinta) {
                QElapsedTimer passo;
                passo.start();
                QApplication::processEvents();
                pior = std::max(pior, lado_a_lado::ms(passo));
            }
            ++passos;
        }
        return lado_a_lado::ms(t);
    };
    const lado_a_lado::Medida percorrer = lado_a_lado::mede(
        [&] { return anda(false); }, [&] { return sqlite_seguros(cliente, Trabalho::Percorrer, &linhasSqlite); });
    lado_a_lado::linha("policy window: walk every policy (detail of each)", percorrer, passos);

    const lado_a_lado::Medida pintando = lado_a_lado::mede(
        [&] { return anda(true); }, [&] { return sqlite_seguros(cliente, Trabalho::Percorrer, &linhasSqlite); });
    lado_a_lado::linha("policy window: walk every policy, repainting each", pintando, passos);
    std::printf("  per row: program %.2f ms (no repaint %.2f ms), sqlite %.2f ms; slowest repaint %.2f ms\n",
                pintando.programa / std::max(1, passos), percorrer.programa / std::max(1, passos),
                pintando.sqlite / std::max(1, passos), pior);
    return resultado();
}
