#pragma once
// The program beside SQLite on the same work: each side on a fresh
// connection, taking turns at going first, the median of several runs.
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "principal.h"

#include <QApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace lado_a_lado {

inline double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

inline double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

struct Medida {
    double programa = 0;
    double sqlite = 0;
};

// Each function does its work once and says how long it took (ms).
// orcamento (ms, 0: none): no run begins once the program's runs took
// that long in all, so a slow window is timed fewer times.
inline Medida mede(const std::function<double()> &programa, const std::function<double()> &sqlite, int vezes = 5,
                   double orcamento = 0)
{
    QList<double> p;
    QList<double> s;
    double gasto = 0;
    for (int i = 0; i < vezes && (orcamento <= 0 || gasto < orcamento); ++i) {
        if (i % 2 == 0) {
            p.append(programa());
            s.append(sqlite());
        } else {
            s.append(sqlite());
            p.append(programa());
        }
        gasto += p.last();
    }
    return {mediana(p), mediana(s)};
}

inline void linha(const char *trabalho, const Medida &m, long long linhas)
{
    std::printf("%-58s program %9.1f ms   sqlite %9.1f ms   %6.2fx   rows %lld\n", trabalho, m.programa, m.sqlite,
                m.sqlite > 0 ? m.programa / m.sqlite : 0.0, linhas);
    std::fflush(stdout);
}

// While it lives, a list of more than `limite` rows read from a temporary
// copy of its rows (the copy is a pass over every row before the first
// page) instead of by key fails the figure.
class PorChave {
public:
    explicit PorChave(int limite = 5000)
    {
        db::DataControl::setCopyObserver([this, limite](const QString &, int linhas) {
            if (linhas > limite)
                m_copiadas = std::max(m_copiadas, linhas);
        });
    }
    ~PorChave() { db::DataControl::setCopyObserver({}); }
    // Checks the lists read since the last call.
    void confere(const char *trabalho)
    {
        if (m_copiadas > 0) {
            std::fprintf(stderr, "program: %s: %d rows read from a temporary copy, not by key\n", trabalho, m_copiadas);
            medicaoFalhou() = true;
        }
        m_copiadas = 0;
    }

private:
    int m_copiadas = 0;
};

// Sees the paint events of one window's widgets.
class Pintura : public QObject {
public:
    explicit Pintura(const QWidget *janela)
        : m_janela(janela)
    {
        qApp->installEventFilter(this);
    }
    ~Pintura() override { qApp->removeEventFilter(this); }
    bool pintou = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget *>(o)->window() == m_janela)
            pintou = true;
        return false;
    }

private:
    const QWidget *m_janela;
};

// Runs the event loop until the window has been painted since `pintura`
// began watching it, and that paint has ended.
inline void esperaPintura(const Pintura &pintura)
{
    QElapsedTimer limite;
    limite.start();
    while (!pintura.pintou && limite.elapsed() < 30000)
        QApplication::processEvents();
    if (!pintura.pintou) {
        std::fprintf(stderr, "program: the window was never painted\n");
        medicaoFalhou() = true;
    }
}

// A user's action on a shown window, timed to the first paint after it.
inline double atePintar(QWidget *janela, const std::function<void()> &acao)
{
    QElapsedTimer t;
    t.start();
    Pintura pintura(janela);
    acao();
    esperaPintura(pintura);
    return ms(t);
}

// Shows the window and runs the event loop to the end of its first paint.
inline void mostra(QWidget *janela)
{
    Pintura pintura(janela);
    janela->show();
    esperaPintura(pintura);
}

// A window opened as the menu opens it, a new one each time, from its
// construction to its first paint, beside SQLite's work; the rows are
// those its list counted.
template <typename Janela>
void abreJanela(const char *trabalho, const std::function<int(const Janela &)> &linhas, const std::function<double()> &sqlite)
{
    int n = 0;
    const Medida m = mede(
        [&] {
            QElapsedTimer t;
            t.start();
            Janela janela;
            mostra(&janela);
            const double tempo = ms(t);
            n = linhas(janela);
            return tempo;
        },
        sqlite);
    linha(trabalho, m, n);
}

inline volatile long long g_lido = 0; // keeps the values read from being optimised away

// Every column of the statement's current row, each read by its type as
// the program's own reader reads it (the text's bytes, never a number
// turned into text).
inline void leLinha(sqlite3_stmt *st)
{
    long long soma = 0;
    const int colunas = sqlite3_column_count(st);
    for (int i = 0; i < colunas; ++i) {
        sqlite3_value *v = sqlite3_column_value(st, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: soma += sqlite3_value_int64(v); break;
        case SQLITE_FLOAT: soma += static_cast<long long>(sqlite3_value_double(v)); break;
        default:
            sqlite3_value_blob(v);
            soma += sqlite3_value_bytes(v);
            break;
        }
    }
    g_lido = g_lido + soma;
}

// One column of the current row as a value to bind again (a key to page from).
inline QVariant valor(sqlite3_stmt *st, int coluna)
{
    switch (sqlite3_column_type(st, coluna)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(st, coluna));
    case SQLITE_FLOAT: return sqlite3_column_double(st, coluna);
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, coluna)),
                                 sqlite3_column_bytes(st, coluna));
    }
}

// Prepares sql with its values bound as the program's statements bind
// them; null,
// after saying why, when SQLite refuses it.
inline sqlite3_stmt *prepara(sqlite3 *h, const QString &sql, const QVariantList &valores)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n%s\n", sqlite3_errmsg(h), utf8.constData());
        sqlite3_finalize(st);
        medicaoFalhou() = true;
        return nullptr;
    }
    for (int i = 0; i < valores.size(); ++i)
        db::bindValue(st, i + 1, valores[i]);
    return st;
}

// Steps a prepared statement to its end and finalizes it, every column
// of each row read; *ultima gets the last `chaves` columns of the last row
// (the order's values a page goes on from). The rows read.
inline int passaAte(sqlite3_stmt *st, int chaves = 0, QVariantList *ultima = nullptr)
{
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        leLinha(st);
        if (ultima) {
            const int colunas = sqlite3_column_count(st);
            ultima->clear();
            for (int c = colunas - chaves; c < colunas; ++c)
                ultima->append(valor(st, c));
        }
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

// Steps sql on h, reading every column of at most `rows` rows (-1: all);
// the rows read, -1 when SQLite refused it.
inline long long passa(sqlite3 *h, const QString &sql, const QVariantList &valores, int rows = -1)
{
    sqlite3_stmt *st = prepara(h, sql, valores);
    if (!st)
        return -1;
    long long n = 0;
    while ((rows < 0 || n < rows) && sqlite3_step(st) == SQLITE_ROW) {
        leLinha(st);
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

// SQLite stepping a select on a fresh connection of the file (with the
// program's collation and functions), opened before the time starts;
// rows: how many to read (-1: all).
inline double sqlite_le(const QString &arquivo, const QString &sql, const QVariantList &valores, long long *lidas = nullptr,
                        int rows = -1)
{
    db::Connection c(arquivo);
    QElapsedTimer t;
    t.start();
    const long long n = passa(c.handle(), sql, valores, rows);
    if (lidas)
        *lidas = n;
    return ms(t);
}

// The statement without its order, for counting its rows.
inline QString semOrdem(const QString &sql)
{
    const qsizetype ordem = sql.lastIndexOf(QLatin1String(" order by "));
    return ordem < 0 ? sql : sql.left(ordem);
}

// What a list does as it opens on a statement, by SQLite on a fresh
// connection opened before the time starts: the count of its rows (by
// `contagem` when the window counts with another statement), then its
// first page, every column.
inline double sqlite_abre(const QString &arquivo, const QString &sql, const QVariantList &valores,
                          const QString &contagem = {}, const QVariantList &valoresContagem = {})
{
    db::Connection c(arquivo);
    QElapsedTimer t;
    t.start();
    if (contagem.isEmpty())
        passa(c.handle(), QStringLiteral("select count(*) from (%1)").arg(semOrdem(sql)), valores);
    else
        passa(c.handle(), contagem, valoresContagem);
    passa(c.handle(), sql, valores, db::DataControl::pageRows());
    return ms(t);
}

// SQLite's best way to a list's first rows in its order: the count (by
// `contagem` when given), then the first page by the fastest of the
// statements given, each read with a limit of one page (the engine keeps
// only those rows as it sorts); they differ only in how the rows are
// reached (an index kept out, say).
inline double sqlite_melhor(const QString &arquivo, const QStringList &paginas, const QVariantList &valores,
                            const QString &contagem = {}, const QVariantList &valoresContagem = {})
{
    db::Connection c(arquivo);
    QElapsedTimer t;
    t.start();
    if (contagem.isEmpty())
        passa(c.handle(), QStringLiteral("select count(*) from (%1)").arg(semOrdem(paginas.first())), valores);
    else
        passa(c.handle(), contagem, valoresContagem);
    const double conta = ms(t);
    double melhor = -1;
    for (const QString &sql : paginas) {
        t.restart();
        passa(c.handle(), sql + QStringLiteral(" limit %1").arg(db::DataControl::pageRows()), valores);
        melhor = melhor < 0 ? ms(t) : std::min(melhor, ms(t));
    }
    return conta + melhor;
}

} // namespace lado_a_lado
