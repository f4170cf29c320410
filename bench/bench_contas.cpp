// Times the four commission account lists over a large data file: the
// window's first page of rows and its two totals, beside the same SQL run
// straight on SQLite's C interface over the same file, in the same run
// (each side on a fresh connection, taking turns, the median of 5); then
// the lists to pay and received walked row by row, every field read,
// beside SQLite stepping the same query to its end.
// usage: bench_contas <data file> [commission rows=1000000]
// A file that does not hold that many commission rows is made anew.
#include "accounts/consultas_contas.h"
#include "platform/db/datacontrol.h"
#include "platform/db/schema.h"
#include "accounts/relatorio_comissoes.h"
#include "lado_a_lado.h"
#include "memoria.h"
#include "principal.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <sqlite3.h>

using contas::Conta;

namespace {

constexpr int pagina = 256; // what a list reads at a time

// Policies of many clients and their commissions in every state: a third
// to receive, the rest received; of those, most paid, some to pay, some
// with no producer part.
bool gera(const QString &path, int linhas)
{
    QFile::remove(path);
    QString erro;
    if (!db::Schema::shipped().createDataFile(path, db::Schema::currentVersion(), &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return false;
    }
    db::Connection c(path);
    c.exec("pragma synchronous = off");
    db::Transaction tx(c);
    QRandomGenerator rng(2026);
    for (int i = 1; i <= 30; ++i)
        c.exec("insert into seguradoras (nome) values (?)", {QStringLiteral("SEGURADORA %1").arg(i)});
    for (int i = 1; i <= 40; ++i)
        c.exec("insert into produtores (nome, corretora) values (?, '0')", {QStringLiteral("PRODUTOR %1").arg(i)});
    const QStringList nomes{"José", "Maria", "Antônio", "Ângela", "Érica", "Luís", "Conceição", "Fábio"};
    const QStringList sobrenomes{"da Silva", "Gonçalves", "Magalhães", "D'Ávila", "Araújo", "Simões", "Brandão"};
    const int seguros = linhas / 4;
    const QDate base(2020, 1, 1);
    int feitas = 0;
    for (int s = 0; s < seguros && feitas < linhas; ++s) {
        const QString nome = nomes[rng.bounded(int(nomes.size()))] + ' ' + sobrenomes[rng.bounded(int(sobrenomes.size()))]
                             + ' ' + sobrenomes[rng.bounded(int(sobrenomes.size()))];
        c.exec("insert into clientes (nome, pessoa) values (?, 'F')", {nome});
        const qint64 cliente = c.lastInsertId();
        const int ramo = 1 + rng.bounded(8);
        const int seguradora = 1 + rng.bounded(30);
        const int produtor = 1 + rng.bounded(41);
        c.exec("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, apolice, item) "
               "values (?, '1', ?, ?, ?, 'GOL 1.0', 'ABC-1234', ?, '1')",
               {cliente, ramo, seguradora, produtor, QString::number(100000 + s)});
        const qint64 seguro = c.lastInsertId();
        const QDate inicio = base.addDays(rng.bounded(6 * 365));
        for (int k = 0; k < 4 && feitas < linhas; ++k, ++feitas) {
            const QDate venc = inicio.addMonths(k);
            const int sorte = rng.bounded(100);
            QVariant rec, pag;
            double pro = produtor == 1 ? 0 : 12.34;
            if (sorte >= 33) {
                rec = venc.addDays(rng.bounded(20)).toString(Qt::ISODate);
                if (sorte >= 45 && pro != 0)
                    pag = venc.addDays(20 + rng.bounded(20)).toString(Qt::ISODate);
            }
            c.exec("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                   "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                   "values (?, ?, 'GOL 1.0 ABC-1234', ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)",
                   {seguro, nome, ramo, seguradora, venc.toString(Qt::ISODate), k + 1, 123.45 + k, pro, produtor, rec, pag});
        }
    }
    if (!tx.commit()) {
        std::fprintf(stderr, "%s\n", qPrintable(tx.lastError()));
        return false;
    }
    return true;
}

struct Caso {
    const char *nome;
    Conta conta;
    contas::Filtro filtro;
    contas::Ordem ordem = contas::Ordem::Data;
};

// The window's way: the count and totals read as the window reads them,
// then its list control read to the first page shown.
double janela(const QString &path, const Caso &k, int *linhas)
{
    // Each side opens its connection before its time starts.
    db::DataControl lista;
    lista.setDatabaseName(path);
    QElapsedTimer t;
    t.start();
    const contas::Condicao c = contas::condicao(k.conta, k.filtro);
    contas::Totais totais;
    QString erro;
    if (!contas::le_totais(lista.connection(), c, &totais, &erro))
        std::fprintf(stderr, "%s\n", qPrintable(erro));
    lista.setRecordSource(contas::consulta_lista(k.conta, c, contas::ordem(k.conta, k.ordem)), c.valores);
    lista.setKnownCount(totais.linhas);
    if (!lista.refresh()) {
        std::fprintf(stderr, "%s\n", qPrintable(lista.lastError()));
        medicaoFalhou() = true;
        return -1;
    }
    db::DataModel *m = lista.model();
    for (int r = 0; r < qMin(pagina, m->rowCount()); ++r)
        m->data(m->index(r, 0), Qt::DisplayRole);
    *linhas = lista.recordCount();
    return t.nsecsElapsed() / 1e6;
}

bool liga(sqlite3_stmt *st, const QVariantList &valores)
{
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant &v = valores[i];
        int rc;
        if (v.typeId() == QMetaType::QString) {
            const QByteArray u = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// The same two statements stepped straight on SQLite: a page of the list
// and the totals (with the count). The connection is the program's own, only for the
// functions and the collation the SQL names.
double sqlite(const QString &path, const Caso &k)
{
    db::Connection con(path);
    sqlite3 *h = con.handle();
    QElapsedTimer t;
    t.start();
    const contas::Condicao c = contas::condicao(k.conta, k.filtro);
    for (const QString &sql : {contas::consulta_lista(k.conta, c, contas::ordem(k.conta, k.ordem)),
                               contas::consulta_totais(c)}) {
        sqlite3_stmt *st = nullptr;
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK || !liga(st, c.valores)) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
            sqlite3_finalize(st);
            medicaoFalhou() = true;
            return -1;
        }
        const int colunas = sqlite3_column_count(st);
        for (int r = 0; r < pagina && sqlite3_step(st) == SQLITE_ROW; ++r)
            for (int col = 0; col < colunas; ++col)
                sqlite3_column_value(st, col);
        sqlite3_finalize(st);
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_contas <data file> [commission rows]"))
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int linhas = argc > 2 ? std::atoi(argv[2]) : 1000000;
    {
        db::Connection c;
        const bool existe = QFile::exists(path) && c.open(path);
        if (!existe || c.scalar("select count(*) from comissoes").toInt() < linhas) {
            c.close();
            QElapsedTimer t;
            t.start();
            if (!gera(path, linhas))
                return 1;
            std::printf("made %s with %d commission rows in %.1f s\n", qPrintable(path), linhas, t.nsecsElapsed() / 1e9);
        }
    }
    db::Connection con(path);
    const qint64 corretora = db::brokerageProducer(con);

    QList<Caso> casos;
    const std::pair<const char *, Conta> janelas[] = {{"frmComissoesReceber", Conta::Receber},
                                                      {"frmComissoesRecebidas", Conta::Recebidas},
                                                      {"frmComissoesPagar", Conta::Pagar},
                                                      {"frmComissoesPagas", Conta::Pagas}};
    for (const auto &[nome, conta] : janelas)
        casos.append({nome, conta, {}});
    contas::Filtro periodo;
    periodo.periodo = true;
    periodo.inicio = QDate(2025, 3, 1);
    periodo.fim = QDate(2025, 3, 31);
    // Commissions still to receive are those of the last months.
    contas::Filtro mesRecente;
    mesRecente.periodo = true;
    mesRecente.inicio = QDate(2026, 9, 1);
    mesRecente.fim = QDate(2026, 9, 30);
    casos.append({"Receber, one month", Conta::Receber, mesRecente});
    casos.append({"Pagas, one month", Conta::Pagas, periodo});
    contas::Filtro seguradora;
    seguradora.seguradora = 7;
    casos.append({"Recebidas, insurer", Conta::Recebidas, seguradora});
    contas::Filtro produtor;
    produtor.produtor = 9;
    casos.append({"Pagar, producer", Conta::Pagar, produtor});
    contas::Filtro daCorretora;
    daCorretora.produtor = corretora;
    daCorretora.produtorCorretora = true;
    casos.append({"Receber, brokerage", Conta::Receber, daCorretora});
    contas::Filtro ramo;
    ramo.ramo = 1;
    casos.append({"Pagas, line", Conta::Pagas, ramo});
    contas::Filtro cliente;
    cliente.cliente = true;
    cliente.textoCliente = "ávila";
    casos.append({"Receber, client text", Conta::Receber, cliente});
    contas::Filtro apolice;
    apolice.apolice = true;
    apolice.textoApolice = "12345";
    casos.append({"Recebidas, policy text", Conta::Recebidas, apolice});
    casos.append({"Receber by client", Conta::Receber, {}, contas::Ordem::Cliente});
    casos.append({"Recebidas by insurer", Conta::Recebidas, {}, contas::Ordem::Seguradora});
    casos.append({"Pagas by line", Conta::Pagas, {}, contas::Ordem::Ramo});

    for (const Caso &k : casos) {
        int n = 0;
        const lado_a_lado::Medida m = lado_a_lado::mede([&] { return janela(path, k, &n); }, [&] { return sqlite(path, k); });
        lado_a_lado::linha(qPrintable(QStringLiteral("%1: open + \"Consulta\" (first page + totals)").arg(k.nome)), m, n);
    }
    for (const Caso &k : {Caso{"commissions to pay", Conta::Pagar, {}}, Caso{"commissions received", Conta::Recebidas, {}}}) {
        const contas::Condicao c = contas::condicao(k.conta, k.filtro);
        const QString sql = contas::consulta_lista(k.conta, c, contas::ordem(k.conta, k.ordem));
        int n = 0;
        const lado_a_lado::Medida m = lado_a_lado::mede(
            [&] {
                db::DataControl lista;
                lista.setDatabaseName(path);
                lista.setRecordSource(sql, c.valores);
                lista.refresh();
                QElapsedTimer t;
                t.start();
                for (lista.moveFirst(); !lista.eof(); lista.moveNext()) {
                    for (int col = 0; col < lista.fieldCount(); ++col)
                        lista.valueAt(lista.absolutePosition(), col);
                }
                n = lista.recordCount();
                return t.nsecsElapsed() / 1e6;
            },
            [&] { return lado_a_lado::sqlite_le(path, sql, c.valores); }, 3);
        lado_a_lado::linha(qPrintable(QStringLiteral("%1: walk every row").arg(k.nome)), m, n);
    }
    {
        // The paid commissions report of nine months: its rows read and
        // its first page laid out, as the report window first shows it.
        contas::Filtro meses;
        meses.periodo = true;
        meses.inicio = QDate(2025, 1, 1);
        meses.fim = QDate(2025, 9, 30);
        const contas::Condicao c = contas::condicao(Conta::Pagas, meses);
        const QString sql = relatorio_comissoes::consulta(true, c.texto, contas::ordem(Conta::Pagas, contas::Ordem::Data));
        report::Report desenho;
        relatorio_comissoes::monta(desenho, Conta::Pagas);
        int n = 0;
        double memoria = 0;
        const lado_a_lado::Medida m = lado_a_lado::mede(
            [&] {
                const double antes = processMb("VmRSS:");
                QElapsedTimer t;
                t.start();
                db::Connection con(path);
                const report::Data dados = report::Data::fromQuery(con, sql, c.valores);
                report::LayoutOptions primeira;
                primeira.lastKept = 0;
                report::pageCount(desenho, dados, primeira);
                report::layout(desenho, dados, primeira);
                n = dados.rowCount();
                memoria = std::max(memoria, processMb("VmRSS:") - antes);
                return t.nsecsElapsed() / 1e6;
            },
            [&] { return lado_a_lado::sqlite_le(path, sql, c.valores); }, 3);
        lado_a_lado::linha("commissions paid report: rows read + first page laid out", m, n);
        std::printf("%-58s %.1f MB held with its rows; peak of the process %.1f MB\n", "  memory", memoria,
                    processMb("VmHWM:"));
    }
    return resultado();
}
