// Times the lists (a DataControl and its grid model) beside SQLite's own
// reading of the same file with the same order, in the same run: opening,
// a jump to the last row, a page up from there, the next page after a
// pause, a walk over every row and scroll-bar drags, for the client
// register's list by name and for the commission list by due date.
// Each figure is the median of several runs; the ratio is program / SQLite.
// usage: bench_lista <data file> [runs=7]
#include "clients/consultas_clientes.h"
#include "memoria.h"
#include "platform/db/datacontrol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int Screen = 40; // rows a grid shows at once
volatile qint64 g_sink = 0; // keeps the values read from being optimised away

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
};

// SQLite directly: step a query and touch every column of every row.
struct Raw {
    sqlite3 *h = nullptr;
    explicit Raw(const QString &path) { sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr); }
    ~Raw() { sqlite3_close(h); }
    // Returns the rows read; *last gets the order's values of the last row.
    int run(const QString &sql, const QList<QVariant> &binds = {}, QList<QVariant> *last = nullptr, int keys = 0)
    {
        sqlite3_stmt *st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(h, utf8.constData(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(h), utf8.constData());
            return 0;
        }
        for (int i = 0; i < binds.size(); ++i) {
            const QVariant &v = binds.at(i);
            if (v.typeId() == QMetaType::QString)
                sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
        int rows = 0;
        qint64 touched = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: touched += sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: touched += qint64(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: break;
                default: touched += sqlite3_column_bytes(st, c); sqlite3_column_text(st, c); break;
                }
            }
            if (last) {
                last->clear();
                for (int k = n - keys; k < n; ++k)
                    last->append(sqlite3_column_type(st, k) == SQLITE_INTEGER
                                     ? QVariant(qint64(sqlite3_column_int64(st, k)))
                                     : QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, k)))));
            }
            ++rows;
        }
        sqlite3_finalize(st);
        g_sink = touched;
        return rows;
    }
};

double timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Times both sides of a measure, taking turns at going first so neither
// always finds the other's pages in the processor's caches.
void both(int run, QList<double> &program, QList<double> &sqlite, const std::function<void()> &p,
          const std::function<void()> &s, int pauseMs = 0)
{
    const auto one = [&](QList<double> &into, const std::function<void()> &f) {
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
        into.append(timed(f));
    };
    if (run % 2 == 0) {
        one(program, p);
        one(sqlite, s);
    } else {
        one(sqlite, s);
        one(program, p);
    }
}

void line(const char *what, const QList<double> &program, const QList<double> &sqlite)
{
    const double p = median(program);
    const double s = median(sqlite);
    std::printf("| %-52s | %10.2f ms | %10.2f ms | %6.2fx |\n", what, p, s, s > 0 ? p / s : 0.0);
    std::fflush(stdout);
}

// Shows a screenful from a row, as the grid asks for it.
void show(db::DataModel *m, int from)
{
    for (int r = from; r < std::min(from + Screen, m->rowCount()); ++r)
        m->data(m->index(r, 0), Qt::DisplayRole);
}

void benchList(const QString &path, const List &l, int runs, int index)
{
    std::printf("\n%s\n\n| %-52s | %13s | %13s | %7s |\n|---|---|---|---|\n", l.label, "work", "program", "SQLite", "ratio");
    // A fresh connection on each side for each run: neither keeps pages
    // in its own cache that the other had to read from the file.
    const QString cols = l.order.join(QStringLiteral(", "));
    QStringList descTerms;
    for (const QString &t : l.order)
        descTerms.append(t + QStringLiteral(" desc"));
    const QString asc = QStringLiteral(" order by ") + cols;
    const QString desc = QStringLiteral(" order by ") + descTerms.join(QStringLiteral(", "));
    const QString marks = QString(QStringLiteral("?, ")).repeated(int(l.order.size())).chopped(2);
    const QString rawSelect = QStringLiteral("select *, %1 from %2").arg(cols, l.table);
    const int keys = int(l.order.size());
    const auto open = [&](db::DataControl &d) {
        d.setDatabaseName(path);
        d.setRecordSource(l.source);
    };

    QList<double> p, s;
    int count = 0;
    // Opening: the exact count and the first screenful.
    for (int i = 0; i < runs; ++i) {
        Raw raw(path);
        db::DataControl d;
        open(d);
        both(i, p, s, [&] {
            d.refresh();
            show(d.model(), 0);
        }, [&] {
            raw.run(QStringLiteral("select count(*) from ") + l.table);
            raw.run(rawSelect + asc + QStringLiteral(" limit %1").arg(Screen));
        });
        count = d.recordCount();
    }
    line(qPrintable(QStringLiteral("list open: count + first rows (%1 rows)").arg(count)), p, s);

    // The scroll bar dragged to the bottom, then one page up from there.
    QList<double> up, upRaw;
    p.clear();
    s.clear();
    for (int i = 0; i < runs; ++i) {
        Raw raw(path);
        db::DataControl d;
        open(d);
        d.refresh();
        show(d.model(), 0);
        raw.run(QStringLiteral("select count(*) from ") + l.table);
        raw.run(rawSelect + asc + QStringLiteral(" limit %1").arg(Screen));
        QList<QVariant> lastKey, firstKey;
        both(i, p, s, [&] { show(d.model(), count - Screen); },
             [&] { raw.run(rawSelect + desc + QStringLiteral(" limit %1").arg(Screen), {}, &firstKey, keys); });
        // Page Up from the last screenful.
        both(i, up, upRaw, [&] { show(d.model(), std::max(0, count - 2 * Screen)); }, [&] {
            raw.run(rawSelect + QStringLiteral(" where (%1) < (%2)").arg(cols, marks) + desc + QStringLiteral(" limit %1").arg(Screen),
                    firstKey, &lastKey, keys);
        });
    }
    line("jump to the last row (scroll bar dragged to the bottom)", p, s);
    line("one page up from the end", up, upRaw);

    // The next page down after a pause longer than any lock is held.
    p.clear();
    s.clear();
    for (int i = 0; i < std::max(3, runs / 2); ++i) {
        Raw raw(path);
        db::DataControl d;
        open(d);
        d.refresh();
        show(d.model(), 0);
        QList<QVariant> key;
        raw.run(rawSelect + asc + QStringLiteral(" limit %1").arg(Screen), {}, &key, keys);
        // Each side after its own pause.
        both(i, p, s, [&] { show(d.model(), Screen); }, [&] {
            raw.run(rawSelect + QStringLiteral(" where (%1) > (%2)").arg(cols, marks) + asc + QStringLiteral(" limit %1").arg(Screen), key);
        }, 300);
    }
    line("next page down after a pause of more than 250 ms", p, s);

    // Every row once.
    p.clear();
    s.clear();
    for (int i = 0; i < 3; ++i) {
        Raw raw(path);
        db::DataControl d;
        open(d);
        d.refresh();
        both(i, p, s, [&] {
            for (d.moveFirst(); !d.eof(); d.moveNext())
                d.valueAt(d.absolutePosition(), 0);
        }, [&] { raw.run(rawSelect + asc); });
    }
    line("walk every row", p, s);

    // The scroll bar dragged through 100 positions.
    p.clear();
    s.clear();
    for (int i = 0; i < 3; ++i) {
        Raw raw(path);
        db::DataControl d;
        open(d);
        d.refresh();
        both(i, p, s, [&] {
            for (int k = 0; k < 100; ++k)
                show(d.model(), int(qint64(count - Screen) * k / 99));
        }, [&] {
            for (int k = 0; k < 100; ++k) {
                const int at = int(qint64(count - Screen) * k / 99);
                QList<QVariant> key;
                if (at == 0) {
                    raw.run(rawSelect + asc + QStringLiteral(" limit %1").arg(Screen));
                    continue;
                }
                // Where the position's key is, from the order's columns alone.
                raw.run(QStringLiteral("select %1 from %2").arg(cols, l.table) + asc + QStringLiteral(" limit 1 offset %1").arg(at - 1),
                        {}, &key, keys);
                raw.run(rawSelect + QStringLiteral(" where (%1) > (%2)").arg(cols, marks) + asc + QStringLiteral(" limit %1").arg(Screen), key);
            }
        });
    }
    line("scroll bar dragged through 100 positions", p, s);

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_lista <data file> [runs]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QList<List> lists{
        List{"Client register, by name", clientes::selecao_cursor() + clientes::ordem_nome(), QStringLiteral("clientes"),
             {QStringLiteral("nomeordem"), QStringLiteral("codigo")}},
        List{"Commissions, by due date", QStringLiteral("select * from comissoes order by vencimento, codcomissao"),
             QStringLiteral("comissoes"), {QStringLiteral("vencimento"), QStringLiteral("codcomissao")}}};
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
    return 0;
}
