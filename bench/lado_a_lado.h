#pragma once
// The program beside SQLite on the same work: each side on a fresh
// connection, taking turns at going first, the median of several runs.
#include "platform/db/database.h"
#include "principal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QVariantList>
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
inline Medida mede(const std::function<double()> &programa, const std::function<double()> &sqlite, int vezes = 5)
{
    QList<double> p;
    QList<double> s;
    for (int i = 0; i < vezes; ++i) {
        if (i % 2 == 0) {
            p.append(programa());
            s.append(sqlite());
        } else {
            s.append(sqlite());
            p.append(programa());
        }
    }
    return {mediana(p), mediana(s)};
}

inline void linha(const char *trabalho, const Medida &m, long long linhas);

// A window opened as the menu opens it, a new one each time, shown and
// painted, beside SQLite's work; the rows are those its list counted.
template <typename Janela>
void abreJanela(const char *trabalho, const std::function<int(const Janela &)> &linhas, const std::function<double()> &sqlite)
{
    int n = 0;
    const Medida m = mede(
        [&] {
            QElapsedTimer t;
            t.start();
            Janela janela;
            janela.show();
            QApplication::processEvents();
            n = linhas(janela);
            return ms(t);
        },
        sqlite);
    linha(trabalho, m, n);
}

inline void linha(const char *trabalho, const Medida &m, long long linhas)
{
    std::printf("%-58s program %9.1f ms   sqlite %9.1f ms   %6.2fx   rows %lld\n", trabalho, m.programa, m.sqlite,
                m.sqlite > 0 ? m.programa / m.sqlite : 0.0, linhas);
    std::fflush(stdout);
}

// SQLite stepping a select on a fresh connection of the file (with the
// program's collation and functions), every column of every row read;
// rows: how many to read (-1: all), after skipping `salto` rows by offset.
inline double sqlite_le(const QString &arquivo, const QString &sql, const QVariantList &valores, long long *lidas = nullptr,
                        int rows = -1, int salto = 0)
{
    db::Connection c(arquivo);
    sqlite3 *h = c.handle();
    QElapsedTimer t;
    t.start();
    QString texto = sql;
    if (rows >= 0)
        texto = QStringLiteral("select * from (%1) limit %2 offset %3").arg(sql).arg(rows).arg(salto);
    sqlite3_stmt *st = nullptr;
    const QByteArray utf8 = texto.toUtf8();
    if (sqlite3_prepare_v2(h, utf8.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(h));
        medicaoFalhou() = true;
        return 0;
    }
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant &v = valores[i];
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(st, i + 1, v.toDouble());
        else if (v.isNull())
            sqlite3_bind_null(st, i + 1);
        else
            sqlite3_bind_text16(st, i + 1, v.toString().utf16(), -1, SQLITE_TRANSIENT);
    }
    long long n = 0;
    const int colunas = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < colunas; ++i)
            sqlite3_column_text(st, i);
        ++n;
    }
    sqlite3_finalize(st);
    if (lidas)
        *lidas = n;
    return ms(t);
}

} // namespace lado_a_lado
