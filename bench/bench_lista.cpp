// Times the lists (a DataControl and its grid model) beside SQLite's own
// reading of the same file with the same order, in the same run: opening,
// a jump to the last row, a page up from there, the next page after a
// pause, a walk over every row and scroll-bar drags, for the client
// register's list by name and for the commissions to pay (the window's own
// query, by date received; opened as the window opens it, its count read
// with its totals).
// Each figure is the median of several runs. SQLite reads, once, the rows
// a grid shows (40) and, once, the same rows as the program's pages; each
// ratio is the program's time over that SQLite time.
// usage: bench_lista <data file> [runs=7]
#include "accounts/consultas_contas.h"
#include "clients/consultas_clientes.h"
#include "lado_a_lado.h"
#include "memoria.h"
#include "platform/db/datacontrol.h"
#include "principal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int Screen = 40; // rows a grid shows at once

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// One list as the program opens it and as SQLite reads it.
struct List {
    const char *label;
    QString source;       // the DataControl's record source
    QString table;        // for SQLite
    QStringList order;    // its order by terms, ascending, ending in the key
    // The window's condition when it counts the rows with its totals (the
    // account lists): both sides then count with that query.
    std::optional<contas::Condicao> totals = std::nullopt;
};

// SQLite directly: step a query and touch every column of every row.
// Its connection has the program's collation and functions, as a window's
// query needs them.
struct Raw {
    db::Connection c;
    sqlite3 *h = nullptr;
    explicit Raw(const QString &path)
        : c(path)
        , h(c.handle())
    {
    }
    // Returns the rows read; *last gets the order's values of the last row.
    int run(const QString &sql, const QList<QVariant> &binds = {}, QList<QVariant> *last = nullptr, int keys = 0)
    {
        sqlite3_stmt *st = lado_a_lado::prepara(h, sql, binds);
        return st ? lado_a_lado::passaAte(st, keys, last) : 0;
    }
};

double timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Times a measure on the program, on SQLite reading the rows a grid shows,
// and on SQLite reading the same rows as the program's pages, taking turns
// at going first so none always finds the others' pages in the caches.
void three(int run, QList<double> *into[3], const std::function<void()> *work[3], int pauseMs = 0)
{
    for (int k = 0; k < 3; ++k) {
        const int which = (run + k) % 3;
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
        into[which]->append(timed(*work[which]));
    }
}

struct Measure {
    QList<double> program, screen, page;
    void time(int run, const std::function<void()> &p, const std::function<void()> &s, const std::function<void()> &g,
              int pauseMs = 0)
    {
        QList<double> *into[3] = {&program, &screen, &page};
        const std::function<void()> *work[3] = {&p, &s, &g};
        three(run, into, work, pauseMs);
    }
    void print(const char *what) const
    {
        const double p = median(program);
        const double s = median(screen);
        const double g = median(page);
        std::printf("| %-50s | %9.2f ms | %9.2f ms | %6.2fx | %9.2f ms | %6.2fx |\n", what, p, s, s > 0 ? p / s : 0.0, g,
                    g > 0 ? p / g : 0.0);
        std::fflush(stdout);
    }
};

// Shows a screenful from a row, as the grid asks for it.
void show(db::DataModel *m, int from)
{
    for (int r = from; r < std::min(from + Screen, m->rowCount()); ++r)
        m->data(m->index(r, 0), Qt::DisplayRole);
}

void benchList(const QString &path, const List &l, int runs, int index)
{
    std::printf("\n%s\n\n| %-50s | %12s | %12s | %7s | %12s | %7s |\n|---|---|---|---|---|---|\n", l.label, "work",
                "program", "SQLite, shown", "ratio", "SQLite, pages", "ratio");
    const QString cols = l.order.join(QStringLiteral(", "));
    QStringList descTerms;
    for (const QString &t : l.order)
        descTerms.append(t + QStringLiteral(" desc"));
    const QString asc = QStringLiteral(" order by ") + cols;
    const QString desc = QStringLiteral(" order by ") + descTerms.join(QStringLiteral(", "));
    const QString marks = QString(QStringLiteral("?, ")).repeated(int(l.order.size())).chopped(2);
    const QString rawSelect = QStringLiteral("select *, %1 from %2").arg(cols, l.table);
    const QString after = rawSelect + QStringLiteral(" where (%1) > (%2)").arg(cols, marks) + asc + QStringLiteral(" limit %1");
    const QString before = rawSelect + QStringLiteral(" where (%1) < (%2)").arg(cols, marks) + desc + QStringLiteral(" limit %1");
    const int keys = int(l.order.size());
    const int P = db::DataControl::pageRows();
    const auto open = [&](db::DataControl &d) {
        d.setDatabaseName(path);
        d.setRecordSource(l.source);
    };
    // Each side gets a fresh connection for each run: none keeps pages in
    // its own cache that another had to read from the file.
    int count = 0;
    const QString counting = l.totals ? QStringLiteral("select count(*), %1 from comissoes where %2")
                                            .arg(contas::totais().join(u','), l.totals->texto)
                                      : QStringLiteral("select count(*) from ") + l.table;
    const QList<QVariant> countBinds = l.totals ? l.totals->valores : QList<QVariant>();
    {
        Measure m;
        for (int i = 0; i < runs; ++i) {
            Raw raw(path), same(path);
            db::DataControl d;
            open(d);
            m.time(i, [&] {
                if (l.totals)
                    d.setTotals(contas::totais());
                if (!d.refresh())
                    medicaoFalhou() = true;
                show(d.model(), 0);
            }, [&] {
                raw.run(counting, countBinds);
                raw.run(rawSelect + asc + QStringLiteral(" limit %1").arg(Screen));
            }, [&] {
                same.run(counting, countBinds);
                same.run(rawSelect + asc + QStringLiteral(" limit %1").arg(P));
            });
            count = d.recordCount();
        }
        m.print(qPrintable(QStringLiteral("list open: count + first rows (%1 rows)").arg(count)));
    }

    // The scroll bar dragged to the bottom, then Page Up from there.
    {
        Measure jump, up;
        const int lastFrom = ((count - Screen) / P) * P;           // the program reads from this row on
        const int upFrom = (std::max(0, count - 2 * Screen) / P) * P; // and then from this one
        for (int i = 0; i < runs; ++i) {
            Raw raw(path), same(path);
            db::DataControl d;
            open(d);
            d.refresh();
            show(d.model(), 0);
            for (Raw *r : {&raw, &same}) {
                r->run(counting, countBinds);
                r->run(rawSelect + asc + QStringLiteral(" limit %1").arg(Screen));
            }
            QList<QVariant> shownKey, pageKey, k1, k2;
            jump.time(i, [&] { show(d.model(), count - Screen); },
                      [&] { raw.run(rawSelect + desc + QStringLiteral(" limit %1").arg(Screen), {}, &shownKey, keys); },
                      [&] { same.run(rawSelect + desc + QStringLiteral(" limit %1").arg(count - lastFrom), {}, &pageKey, keys); });
            up.time(i, [&] { show(d.model(), std::max(0, count - 2 * Screen)); },
                    [&] { raw.run(before.arg(Screen), shownKey, &k1, keys); },
                    [&] { same.run(before.arg(lastFrom - upFrom), pageKey, &k2, keys); });
        }
        jump.print("jump to the last row (scroll bar dragged to the bottom)");
        up.print("one page up from the end");
    }

    // The next page down after a pause longer than any lock was ever held.
    {
        Measure m;
        const int nextTo = ((2 * Screen - 1) / P + 1) * P; // the program's pages after the first
        // Each run pauses: as many runs as the others, so one slow wake-up
        // does not make the median.
        for (int i = 0; i < runs; ++i) {
            Raw raw(path), same(path);
            db::DataControl d;
            open(d);
            d.refresh();
            show(d.model(), 0);
            QList<QVariant> shownKey, pageKey;
            raw.run(rawSelect + asc + QStringLiteral(" limit %1").arg(Screen), {}, &shownKey, keys);
            same.run(rawSelect + asc + QStringLiteral(" limit %1").arg(P), {}, &pageKey, keys);
            m.time(i, [&] { show(d.model(), Screen); }, [&] { raw.run(after.arg(Screen), shownKey); },
                   [&] { same.run(after.arg(nextTo - P), pageKey); }, 300);
        }
        m.print("next page down after a pause of more than 250 ms");
    }

    // Every row once, every column of the list on both sides (SQLite steps
    // the list's own statement).
    {
        Measure m;
        for (int i = 0; i < 3; ++i) {
            Raw raw(path), same(path);
            db::DataControl d;
            open(d);
            d.refresh();
            m.time(i, [&] {
                for (d.moveFirst(); !d.eof(); d.moveNext()) {
                    for (int c = 0; c < d.fieldCount(); ++c)
                        d.valueAt(d.absolutePosition(), c);
                }
            }, [&] { raw.run(l.source); }, [&] { same.run(l.source); });
        }
        m.print("walk every row");
    }

    // The scroll bar dragged through 100 positions.
    {
        Measure m;
        for (int i = 0; i < 3; ++i) {
            Raw raw(path), same(path);
            db::DataControl d;
            open(d);
            d.refresh();
            // SQLite finds each position's key from the order's columns
            // alone, counting from the nearer end as the program does, then
            // reads the rows from there.
            const auto drag = [&](Raw &r, bool pages) {
                for (int k = 0; k < 100; ++k) {
                    const int at = int(qint64(count - Screen) * k / 99);
                    const int from = pages ? (at / P) * P : at;
                    const int rows = pages ? std::min(count, ((at + Screen - 1) / P + 1) * P) - from : Screen;
                    if (from == 0) {
                        r.run(rawSelect + asc + QStringLiteral(" limit %1").arg(rows));
                        continue;
                    }
                    // The key of the row before the first one shown.
                    const bool fromEnd = from - 1 > count - from;
                    QList<QVariant> key;
                    r.run(QStringLiteral("select %1 from %2").arg(cols, l.table) + (fromEnd ? desc : asc)
                              + QStringLiteral(" limit 1 offset %1").arg(fromEnd ? count - from : from - 1),
                          {}, &key, keys);
                    r.run(after.arg(rows), key);
                }
            };
            m.time(i, [&] {
                for (int k = 0; k < 100; ++k)
                    show(d.model(), int(qint64(count - Screen) * k / 99));
            }, [&] { drag(raw, false); }, [&] { drag(same, true); });
        }
        m.print("scroll bar dragged through 100 positions");
    }

    // Memory, in a process of its own so no other measure's heap counts.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {path, QStringLiteral("--memoria=%1").arg(index)});
    child.waitForFinished(-1);
    std::printf("%s", child.readAllStandardOutput().constData());
}

// The list just opened, and after its scroll bar was dragged end to end 100 times.
void memory(const QString &path, const List &l)
{
    const auto open = [&](db::DataControl &d) {
        d.setDatabaseName(path);
        d.setRecordSource(l.source);
    };
    {
        db::DataControl d;
        open(d);
        d.refresh();
        show(d.model(), 0);
        const int count = d.recordCount();
        const double opened = processMb("VmRSS:");
        QElapsedTimer t;
        t.start();
        // Each drag passes through 50 positions, a little apart from the last drag's.
        for (int k = 0; k < 100; ++k) {
            for (int step = 0; step < 50; ++step) {
                const int f = (k % 2 == 0) ? step : 49 - step;
                show(d.model(), std::min(count - Screen, int(qint64(count - Screen) * f / 49) + k * 37));
            }
        }
        const double dragged = processMb("VmRSS:");
        std::printf("\nmemory of the process: %.1f MB with the list just opened, %.1f MB after its scroll bar was "
                    "dragged end to end 100 times (%.2fx; 5 000 positions in %.0f ms)\n",
                    opened, dragged, opened > 0 ? dragged / opened : 0.0, t.nsecsElapsed() / 1e6);
    }
}

// The to-pay window's own query.
QString aPagar()
{
    using contas::Conta;
    return contas::consulta_lista(Conta::Pagar, contas::condicao(Conta::Pagar, {}),
                                  contas::ordem(Conta::Pagar, contas::Ordem::Data));
}

// The same select for SQLite, its order's columns named, as a table.
QString semOrdem(QString lista)
{
    lista.truncate(lista.lastIndexOf(QLatin1String(" order by ")));
    lista.replace(0, 7, QStringLiteral("select ") + contas::modelo(contas::Conta::Pagar).colunaData
                            + QStringLiteral(" as o_data,comissoes.codcomissao as o_chave,"));
    return u'(' + lista + u')';
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_lista <data file> [runs]"))
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QList<List> lists{
        List{"Client register, by name", clientes::selecao_cursor() + clientes::ordem_nome(), QStringLiteral("clientes"),
             {QStringLiteral("nomeordem"), QStringLiteral("codigo")}},
        List{"Commissions to pay, by date received", aPagar(), semOrdem(aPagar()),
             {QStringLiteral("o_data"), QStringLiteral("o_chave")}, contas::condicao(contas::Conta::Pagar, {})}};
    const QString arg = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (arg.startsWith(QLatin1String("--memoria="))) {
        memory(path, lists.value(arg.mid(10).toInt()));
        return 0;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    {
        db::Connection c(path);
        clientes::completa_nomeordem(c);
    }
    for (int i = 0; i < lists.size(); ++i)
        benchList(path, lists.at(i), runs, i);
    return resultado();
}
