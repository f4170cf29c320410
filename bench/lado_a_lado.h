#pragma once
// The program beside SQLite on the same work: each side on a fresh
// connection, taking turns at going first, the median of several runs.
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/widgets/datagrid.h"
#include "principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QRegularExpression>
#include <QScrollBar>
#include <QString>
#include <QThread>
#include <QVariantList>
#include <QWidget>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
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

inline bool cursorDeEspera()
{
    const QCursor *c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// Sees the paint events of one window's widgets (only those of `so` when
// given: a grid's rows), and whether the wait cursor showed meanwhile.
class Pintura : public QObject {
public:
    explicit Pintura(const QWidget *janela, const QWidget *so = nullptr)
        : m_janela(janela)
        , m_so(so)
    {
        qApp->installEventFilter(this);
    }
    ~Pintura() override { qApp->removeEventFilter(this); }
    bool pintou = false;
    bool espera = false; // the wait cursor was seen

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        espera = espera || cursorDeEspera();
        if (e->type() == QEvent::Paint && o->isWidgetType()
            && (m_so ? o == m_so : static_cast<QWidget *>(o)->window() == m_janela))
            pintou = true;
        return false;
    }

private:
    const QWidget *m_janela;
    const QWidget *m_so;
};

// A key pressed and let go on a widget, as the keyboard sends it.
inline void aperta(QWidget *w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent desce(QEvent::KeyPress, key, mod);
    QApplication::sendEvent(w, &desce);
    QKeyEvent sobe(QEvent::KeyRelease, key, mod);
    QApplication::sendEvent(w, &sobe);
}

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
// SQLite's best way to a list's first page, of the statements given.
inline double sqlite_pagina(db::Connection &c, const QStringList &paginas, const QVariantList &valores)
{
    QElapsedTimer t;
    double melhor = -1;
    for (const QString &sql : paginas) {
        t.restart();
        passa(c.handle(), sql + QStringLiteral(" limit %1").arg(db::DataControl::pageRows()), valores);
        melhor = melhor < 0 ? ms(t) : std::min(melhor, ms(t));
    }
    return melhor;
}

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
    return ms(t) + sqlite_pagina(c, paginas, valores);
}

// Chooses the row of the given code in a filter's pair of combos (names
// shown, codes beside them), as a user picks its name, and ticks the filter.
inline void escolhe(QWidget &w, const char *marca, const char *nomes, const char *codigos, const QVariant &codigo)
{
    auto *c = w.findChild<QComboBox *>(QString::fromLatin1(codigos));
    const int i = c ? c->findText(codigo.toString()) : -1;
    if (i < 0) {
        std::fprintf(stderr, "program: no code %s in %s\n", qPrintable(codigo.toString()), codigos);
        medicaoFalhou() = true;
    }
    w.findChild<QCheckBox *>(QString::fromLatin1(marca))->setChecked(true);
    w.findChild<QComboBox *>(QString::fromLatin1(nomes))->setCurrentIndex(i);
}

// --- A list's moves once its first rows show, beside SQLite ---

// BENCH_MOVES=1: only the moves; 0: none; unset: the moves after the rest.
inline bool soMovimentos()
{
    return qEnvironmentVariable("BENCH_MOVES") == QLatin1String("1");
}
inline bool semMovimentos()
{
    return qEnvironmentVariable("BENCH_MOVES") == QLatin1String("0");
}
// BENCH_RUNS: how many times each list's moves are made (3).
inline int vezesMovimentos()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("BENCH_RUNS", &ok);
    return ok && n > 0 ? n : 3;
}

// After the first paint that follows a move, a grid is watched this long
// for another: a read put off past the first paint (rows held or blank
// meanwhile) shows its rows only then, and that later paint is the one
// timed.
constexpr int Calma = 250;

// Runs the event loop to the first paint `pintura` sees, then until none
// came for Calma ms; t's time at the end of the last paint.
inline double ateAsLinhas(Pintura &pintura, const QElapsedTimer &t)
{
    esperaPintura(pintura);
    double fim = ms(t);
    QElapsedTimer quieto;
    quieto.start();
    while (quieto.elapsed() < Calma) {
        pintura.pintou = false;
        QApplication::processEvents();
        pintura.espera = pintura.espera || cursorDeEspera();
        if (pintura.pintou) {
            fim = ms(t);
            quieto.restart();
        } else {
            QThread::usleep(200);
        }
    }
    return fim;
}

// The grid of a window that shows that list.
inline QTableView *grade(QWidget *janela, const db::DataControl *lista)
{
    const auto grades = janela->findChildren<widgets::DataGrid *>();
    for (widgets::DataGrid *g : grades) {
        if (g->dataControl() == lista)
            return g;
    }
    std::fprintf(stderr, "program: no grid shows %s\n", qPrintable(lista->objectName()));
    medicaoFalhou() = true;
    return nullptr;
}

enum Movimento { CincoPgDn, CtrlEnd, Meio, Baixo, Quarto, Movimentos };
inline const char *const NomeMovimento[Movimentos] = {"5 PgDn", "Ctrl+End", "middle", "Down", "second jump (25 %)"};

// The rows a grid shows: the first in view and how many.
struct Vista {
    int primeira = 0;
    int linhas = 0;
};

inline Vista vista(const QTableView *g)
{
    const int primeira = std::max(0, g->rowAt(0));
    int ultima = g->rowAt(g->viewport()->height() - 1);
    if (ultima < 0)
        ultima = g->model()->rowCount() - 1;
    return {primeira, std::max(0, ultima - primeira + 1)};
}

// One move: its time to the rows shown (ms), whether the wait cursor
// showed, the rows shown after it: each one's fields as the list holds
// them and its cells as the grid shows them.
struct Passo {
    double ms = 0;
    bool espera = false;
    int contagens = 0; // statements that counted the list
    int seguimentos = 0; // passes its totals followed the file with, behind it
    Vista vista;
    QList<QVariantList> campos;
    QList<QStringList> celulas;
};

// What the grid shows in view, taken once a move has painted, to be
// compared with SQLite's rows at those places. No read here may show a
// progress: those rows were painted, so they are at hand, or the list
// lost them and that is the fault to catch.
inline void tomaVista(const QTableView *grade, Passo *p)
{
    const auto *g = qobject_cast<const widgets::DataGrid *>(grade);
    const db::DataControl *lista = g ? g->dataControl() : nullptr;
    const QAbstractItemModel *m = grade->model();
    db::DataControl::QuietReads quieta;
    for (int r = p->vista.primeira; r < p->vista.primeira + p->vista.linhas; ++r) {
        QVariantList campos;
        for (int f = 0; lista && f < lista->fieldCount(); ++f)
            campos.append(lista->valueAt(r, f));
        QStringList celulas;
        for (int c = 0; c < m->columnCount(); ++c)
            celulas.append(m->data(m->index(r, c), Qt::DisplayRole).toString());
        p->campos.append(campos);
        p->celulas.append(celulas);
    }
}
using Percurso = std::array<Passo, Movimentos>;

// A move of a grid as a user makes it: `acao` acts (waiting, between two
// key presses, for the paint of the first), timed from its start to the
// end of the grid's last paint after it.
inline Passo movimento(QTableView *grade, const std::function<void(Pintura &)> &acao)
{
    Passo p;
    Pintura pintura(grade->window(), grade->viewport());
    // A read of rows is where a move waits: the cursor is looked at there too.
    db::DataControl::setReadObserver([&pintura](const QString &, const QVariantList &) {
        pintura.espera = pintura.espera || cursorDeEspera();
    });
    std::atomic<int> contagens = 0;
    std::atomic<int> seguimentos = 0;
    db::DataControl::setCountObserver([&contagens](const QString &) { ++contagens; });
    db::DataControl::setFollowObserver([&seguimentos](const QString &) { ++seguimentos; });
    QElapsedTimer t;
    t.start();
    acao(pintura);
    p.ms = ateAsLinhas(pintura, t);
    db::DataControl::setReadObserver({});
    db::DataControl::setCountObserver({});
    db::DataControl::setFollowObserver({});
    p.espera = pintura.espera;
    p.contagens = contagens;
    p.seguimentos = seguimentos;
    p.vista = vista(grade);
    tomaVista(grade, &p);
    return p;
}

// The moves on a list whose first rows show: PgDn five times, Ctrl+End,
// the scroll bar's thumb dragged to the middle, a row there clicked
// (untimed) and Down, the thumb to a quarter; then Ctrl+Home (untimed),
// back to the top. Keys go to the grid, as the keyboard sends them to it;
// the thumb is pressed, moved and released. `antes` (another station's
// save) runs before each key and each drag, its time left out of the move's.
// The moves begin once every key of the list is in (read behind its first
// rows): the time to them is the Consulta's, timed apart.
inline Percurso movePrograma(QTableView *grade, const std::function<void()> &antes = {})
{
    Percurso r;
    QScrollBar *barra = grade->verticalScrollBar();
    if (const auto *g = qobject_cast<const widgets::DataGrid *>(grade); g && g->dataControl()) {
        while (!g->dataControl()->isWhole()) {
            QApplication::processEvents();
            QThread::msleep(1);
        }
    }
    grade->setFocus();
    double fora = 0;
    const auto outraEstacao = [&] {
        if (!antes)
            return;
        QElapsedTimer t;
        t.start();
        antes();
        fora += ms(t);
    };
    const auto move = [&](const std::function<void(Pintura &)> &acao) {
        fora = 0;
        Passo p = movimento(grade, acao);
        p.ms -= fora;
        return p;
    };
    const auto tecla = [&](int key, Qt::KeyboardModifiers mod) {
        outraEstacao();
        aperta(grade, key, mod);
    };
    const auto arrasta = [&](int valor) {
        outraEstacao();
        barra->setSliderDown(true);
        barra->setSliderPosition(valor);
        barra->setSliderDown(false);
    };
    r[CincoPgDn] = move([&](Pintura &p) {
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                esperaPintura(p);
            p.pintou = false;
            tecla(Qt::Key_PageDown, Qt::NoModifier);
        }
    });
    r[CtrlEnd] = move([&](Pintura &) { tecla(Qt::Key_End, Qt::ControlModifier); });
    const int linhas = grade->model()->rowCount();
    if (r[CtrlEnd].vista.primeira + r[CtrlEnd].vista.linhas != linhas || grade->currentIndex().row() != linhas - 1) {
        std::fprintf(stderr, "program: Ctrl+End shows rows %d to %d of %d\n", r[CtrlEnd].vista.primeira,
                     r[CtrlEnd].vista.primeira + r[CtrlEnd].vista.linhas, linhas);
        medicaoFalhou() = true;
    }
    r[Meio] = move([&](Pintura &) { arrasta(barra->maximum() / 2); });
    const Vista meio = vista(grade);
    const int coluna = std::max(0, grade->currentIndex().column());
    grade->setCurrentIndex(grade->model()->index(meio.primeira + meio.linhas / 2, coluna));
    QApplication::processEvents();
    r[Baixo] = move([&](Pintura &) { tecla(Qt::Key_Down, Qt::NoModifier); });
    r[Quarto] = move([&](Pintura &) { arrasta(barra->maximum() / 4); });
    movimento(grade, [&](Pintura &) { tecla(Qt::Key_Home, Qt::ControlModifier); });
    return r;
}

// Where `palavra` (" from ", " where ", " order by ") stands in sql outside
// parentheses, quotes and brackets: its first place, or its last when
// `ultima`; -1 when none.
inline qsizetype noTopo(const QString &sql, QStringView palavra, bool ultima = false)
{
    qsizetype achada = -1;
    int nivel = 0;
    QChar fecha; // the quote being read through
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!fecha.isNull()) {
            if (c == fecha)
                fecha = QChar();
        } else if (c == u'\'' || c == u'"') {
            fecha = c;
        } else if (c == u'[') {
            fecha = u']';
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (nivel == 0 && QStringView(sql).mid(i).startsWith(palavra, Qt::CaseInsensitive)) {
            achada = i;
            if (!ultima)
                break;
        }
    }
    return achada;
}

// The terms of a select's order, split at its top-level commas.
inline QStringList termos(const QString &ordem)
{
    QStringList out;
    int nivel = 0;
    qsizetype de = 0;
    for (qsizetype i = 0; i <= ordem.size(); ++i) {
        const QChar c = i < ordem.size() ? ordem.at(i) : QChar(u',');
        if (c == u'(')
            ++nivel;
        else if (c == u')')
            --nivel;
        else if (c == u',' && nivel == 0) {
            out.append(ordem.mid(de, i - de).trimmed());
            de = i + 1;
        }
    }
    return out;
}

// A term without its direction; *desc gets it.
inline QString semDirecao(QString termo, bool *desc)
{
    static const QRegularExpression direcao(QStringLiteral("\\s+(asc|desc)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = direcao.match(termo);
    *desc = m.hasMatch() && m.captured(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    if (m.hasMatch())
        termo.truncate(m.capturedStart());
    return termo;
}

// A list as SQLite reads it for the moves: the window's statement and
// values, and its main table's key ("comissoes.codcomissao"), which ends
// its order so both sides read the same rows where the order ties.
struct ListaGrade {
    QString sql;
    QVariantList valores;
    QString chave;

    qsizetype ordem() const { return noTopo(sql, u" order by ", true); }
    // The statement ordered to its key, or in the reverse order.
    QString ordenada(bool inversa = false) const
    {
        QStringList t = termos(sql.mid(ordem() + 10));
        bool desc = false;
        if (semDirecao(t.last(), &desc).compare(chave, Qt::CaseInsensitive) != 0)
            t.append(chave);
        if (inversa) {
            for (QString &termo : t) {
                const QString s = semDirecao(termo, &desc);
                termo = s + (desc ? QString() : QStringLiteral(" desc"));
            }
        }
        return sql.left(ordem()) + QStringLiteral(" order by ") + t.join(QStringLiteral(", "));
    }
    QString tabela() const { return chave.section(u'.', 0, 0); }
    // The same with the main table read without its indexes; empty when
    // the statement already names an index for it.
    static QString semIndice(const QString &sql, const QString &tabela)
    {
        const qsizetype de = noTopo(sql, u" from ");
        const qsizetype ate = noTopo(sql, u" where ");
        if (de < 0 || ate < de)
            return {};
        const QRegularExpression nome(
            QStringLiteral("(?<![\\w.])%1(?![\\w.])(\\s+(?:as\\s+)?(?!(?:left|inner|join|cross|natural|on|using|not|indexed|"
                           "outer)\\b)\\w+)?(\\s+(?:not\\s+)?indexed\\b)?")
                .arg(QRegularExpression::escape(tabela)),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = nome.match(QStringView(sql).mid(de, ate - de));
        if (!m.hasMatch() || m.hasCaptured(2))
            return {};
        const qsizetype em = de + m.capturedEnd(0);
        return sql.left(em) + QStringLiteral(" not indexed") + sql.mid(em);
    }
    // The keys alone, in the statement's order.
    static QString soChaves(const QString &sql, const QString &chave)
    {
        return QStringLiteral("select ") + chave + sql.mid(noTopo(sql, u" from "));
    }
    // The rows of those keys, in the list's order.
    QString porChaves(const QList<qint64> &chaves) const
    {
        const QString o = ordenada();
        const qsizetype onde = noTopo(o, u" where ");
        const qsizetype ordem = noTopo(o, u" order by ", true);
        QStringList k;
        for (qint64 c : chaves)
            k.append(QString::number(c));
        const QString em = chave + QStringLiteral(" in (") + k.join(u',') + u')';
        if (onde < 0) // a list with no condition of its own (the client register)
            return o.left(ordem) + QStringLiteral(" where ") + em + o.mid(ordem);
        return o.left(onde) + QStringLiteral(" where ") + em + QStringLiteral(" and (") + o.mid(onde + 7, ordem - onde - 7)
               + QStringLiteral(")") + o.mid(ordem);
    }
};

// A statement stepped to its end, every column of each row read (or only
// the first column's integers into *chaves); the rows, -1 when interrupted
// (a way slower than the best) or refused (said, and the figure fails).
inline long long passaAoFim(sqlite3 *h, const QString &sql, const QVariantList &valores, QList<qint64> *chaves = nullptr)
{
    sqlite3_stmt *st = prepara(h, sql, valores);
    if (!st)
        return -1;
    if (sqlite3_bind_parameter_count(st) != valores.size()) {
        std::fprintf(stderr, "sqlite: %d places for %d values\n%s\n", sqlite3_bind_parameter_count(st), int(valores.size()),
                     qPrintable(sql));
        medicaoFalhou() = true;
    }
    long long n = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (chaves)
            chaves->append(sqlite3_column_int64(st, 0));
        else
            leLinha(st);
        ++n;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_INTERRUPT) {
        std::fprintf(stderr, "sqlite: %s\n%s\n", sqlite3_errmsg(h), qPrintable(sql));
        medicaoFalhou() = true;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? n : -1;
}

// Stops a statement once it has run longer than the best way found so far.
struct Prazo {
    QElapsedTimer t;
    double limite = -1; // ms; -1: none
    static int passou(void *p)
    {
        const auto *z = static_cast<const Prazo *>(p);
        return z->limite >= 0 && ms(z->t) > z->limite ? 1 : 0;
    }
};

// `linhas` rows of a list from row `desde` on, in its order or counted from
// its end (the order reversed), by SQLite's best of three ways: (a) the
// list's statement as planned with that limit and offset, (b) the same with
// its main table not indexed, (c) the main table's keys alone in that order
// first, then those rows by key. A way slower than the best found is
// stopped, as it cannot be the best. *maneira: the way to take (0 to 2),
// or -1 to try the three and get the best. The ms of the way taken.
inline double sqlite_linhas(sqlite3 *h, const ListaGrade &l, int desde, int linhas, bool doFim, int *maneira)
{
    const QString sql = l.ordenada(doFim);
    const QString limite = QStringLiteral(" limit %1 offset %2").arg(linhas).arg(desde);
    const QString semIndice = ListaGrade::semIndice(sql, l.tabela());
    const std::function<long long()> maneiras[3] = {
        [&] { return passaAoFim(h, sql + limite, l.valores); },
        [&] { return semIndice.isEmpty() ? -1 : passaAoFim(h, semIndice + limite, l.valores); },
        [&] {
            QList<qint64> chaves;
            if (passaAoFim(h, ListaGrade::soChaves(sql, l.chave) + limite, l.valores, &chaves) < 0)
                return -1LL;
            return chaves.isEmpty() ? 0LL : passaAoFim(h, l.porChaves(chaves), l.valores);
        }};
    Prazo prazo;
    sqlite3_progress_handler(h, 1000, &Prazo::passou, &prazo);
    double melhor = -1;
    long long lidas = -1;
    int vencedora = *maneira;
    // The keys first, which is most often the best: the others are then
    // stopped soon.
    for (const int i : {2, 1, 0}) {
        if (*maneira >= 0 && i != *maneira)
            continue;
        prazo.limite = melhor;
        prazo.t.start();
        const long long n = maneiras[i]();
        const double tempo = ms(prazo.t);
        if (n < 0)
            continue;
        if (lidas >= 0 && n != lidas) {
            std::fprintf(stderr, "sqlite: one way read %lld rows, another %lld\n%s\n", lidas, n, qPrintable(sql + limite));
            medicaoFalhou() = true;
        }
        lidas = n;
        if (melhor < 0 || tempo < melhor) {
            melhor = tempo;
            vencedora = i;
        }
    }
    sqlite3_progress_handler(h, 0, nullptr, nullptr);
    if (lidas != linhas) {
        std::fprintf(stderr, "sqlite: %lld rows read where the grid showed %d\n%s\n", lidas, linhas, qPrintable(sql + limite));
        medicaoFalhou() = true;
    }
    *maneira = vencedora;
    return melhor;
}

// SQLite's rows at places desde.. of a list in its order (untimed): their
// keys, alone as the keys' statement reads them, and every column.
struct Referencia {
    QList<qint64> chaves;
    QList<QVariantList> linhas;
};

inline Referencia referencia(sqlite3 *h, const ListaGrade &l, int desde, int linhas)
{
    Referencia r;
    const QString sql = l.ordenada();
    const QString limite = QStringLiteral(" limit %1 offset %2").arg(linhas).arg(desde);
    passaAoFim(h, ListaGrade::soChaves(sql, l.chave) + limite, l.valores, &r.chaves);
    if (sqlite3_stmt *st = prepara(h, sql + limite, l.valores)) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVariantList v;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                v.append(valor(st, c));
            r.linhas.append(v);
        }
        sqlite3_finalize(st);
    }
    return r;
}

// The list's field that holds its main table's key ("parcelas.rowid" is
// the hidden _rowid the list reads by); -1 when none does.
inline int campoChave(const db::DataControl *lista, const QString &chave)
{
    if (chave.endsWith(QLatin1String(".rowid"), Qt::CaseInsensitive)) {
        const int f = lista->fieldIndex(QStringLiteral("_rowid"));
        if (f >= 0)
            return f;
    }
    const int f = lista->fieldIndex(chave);
    return f >= 0 ? f : lista->fieldIndex(chave.section(u'.', 1));
}

// Whether the rows a move left in view are SQLite's rows at those places:
// each row's key, and each cell as the grid shows it (a date as
// dd/mm/yyyy) when the grid shows the statement's columns. Says which are
// not (an empty row, another row) and fails the bench; false then.
inline bool confereVista(const QString &lista, Movimento m, const db::DataControl *controle, const ListaGrade &l,
                         const Passo &p, const Referencia &ref)
{
    const int campo = controle ? campoChave(controle, l.chave) : -1;
    if (campo < 0) {
        std::fprintf(stderr, "program: %s: the list holds no field of its key %s\n", qPrintable(lista), qPrintable(l.chave));
        medicaoFalhou() = true;
        return false;
    }
    int erradas = 0;
    const int linhas = int(std::max(p.campos.size(), ref.chaves.size()));
    for (int i = 0; i < linhas; ++i) {
        const int linha = p.vista.primeira + i + 1; // as the grid numbers its rows
        QString erro;
        if (i >= p.campos.size()) {
            erro = QStringLiteral("is not shown: SQLite has key %1 there").arg(ref.chaves[i]);
        } else if (i >= ref.chaves.size()) {
            erro = QStringLiteral("shows key %1 where SQLite has no row").arg(p.campos[i].value(campo).toString());
        } else if (std::all_of(p.celulas[i].begin(), p.celulas[i].end(), [](const QString &c) { return c.isEmpty(); })) {
            erro = QStringLiteral("is empty where SQLite's row has key %1").arg(ref.chaves[i]);
        } else if (const QVariant k = p.campos[i].value(campo); k.isNull() || k.toLongLong() != ref.chaves[i]) {
            erro = QStringLiteral("shows key %1 where SQLite's row has key %2")
                       .arg(k.isNull() ? QStringLiteral("(none)") : k.toString())
                       .arg(ref.chaves[i]);
        } else if (i < ref.linhas.size() && p.celulas[i].size() == ref.linhas[i].size()) {
            for (int c = 0; c < p.celulas[i].size() && erro.isEmpty(); ++c) {
                const QVariant &v = ref.linhas[i][c];
                const QString &visto = p.celulas[i][c];
                const QString texto = v.isNull() ? QString() : v.toString();
                if (visto != texto && !(v.typeId() == QMetaType::QString && visto == db::dateFromStorage(v)))
                    erro = QStringLiteral("(key %1) shows '%2' in column %3 where SQLite's row has '%4'")
                               .arg(ref.chaves[i])
                               .arg(visto)
                               .arg(c + 1)
                               .arg(texto);
            }
        }
        if (!erro.isEmpty() && ++erradas <= 3)
            std::fprintf(stderr, "program: %s, after %s: row %d %s\n", qPrintable(lista), NomeMovimento[m], linha,
                         qPrintable(erro));
    }
    if (erradas > 0) {
        std::fprintf(stderr, "program: %s, after %s: %d of the %d rows in view (rows %d to %d) are not SQLite's rows there\n",
                     qPrintable(lista), NomeMovimento[m], erradas, linhas, p.vista.primeira + 1, p.vista.primeira + linhas);
        medicaoFalhou() = true;
    }
    return erradas == 0;
}

// The moves of several lists, each beside SQLite reading the rows the
// program's grid showed after each one, run after run; a table row per
// list: the medians of the program and of SQLite (its best way, found in
// the first run and taken in the next), and whether the wait cursor showed
// in every move that took more than 300 ms.
class TabelaMovimentos {
public:
    explicit TabelaMovimentos(QString arquivo)
        : m_arquivo(std::move(arquivo))
    {
    }

    // Whether the list gets run `vez` (from 0): not once its runs took
    // Orcamento ms in all (both sides), so a slow list is moved fewer times.
    bool outraVez(const QString &lista, int vez) const
    {
        const auto it = m_linhas.find(lista);
        if (vez == 0 || it == m_linhas.end())
            return vez == 0;
        return it->second.programa.size() == vez && it->second.gasto < Orcamento;
    }
    bool outraVez(const QStringList &listas, int vez) const
    {
        return std::any_of(listas.begin(), listas.end(), [&](const QString &l) { return outraVez(l, vez); });
    }

    // One run of a list shown in `grade` (its first rows painted): the
    // program's moves and SQLite's, taking turns at going first (SQLite
    // reads the rows the program showed in its first run); `antes` runs
    // before each key (see movePrograma).
    void mede(const QString &lista, QTableView *grade, const ListaGrade &l, int vez, const std::function<void()> &antes = {})
    {
        if (!grade)
            return;
        Linha &linha = m_linhas[lista];
        const auto soma = [&linha](const Percurso &r) {
            for (const Passo &p : r)
                linha.gasto += p.ms;
        };
        const auto programa = [&] {
            linha.programa.append(movePrograma(grade, antes));
            linha.linhas = grade->model()->rowCount(); // every key in by now
            soma(linha.programa.last());
            confere(lista, grade, l, linha);
        };
        const auto sqlite = [&] {
            const Percurso &visto = linha.programa.first();
            db::Connection c(m_arquivo);
            sqlite3 *h = c.handle();
            Percurso r;
            const auto le = [&](Movimento m, int desde, int linhas, bool doFim) {
                r[m].ms = sqlite_linhas(h, l, desde, linhas, doFim, &linha.maneira[m]);
            };
            le(CincoPgDn, 0, visto[CincoPgDn].vista.primeira + visto[CincoPgDn].vista.linhas, false);
            le(CtrlEnd, 0, visto[CtrlEnd].vista.linhas, true);
            le(Meio, visto[Meio].vista.primeira, visto[Meio].vista.linhas, false);
            // Down moves the current row within the rows in view: SQLite has none to read for it.
            le(Quarto, visto[Quarto].vista.primeira, visto[Quarto].vista.linhas, false);
            linha.sqlite.append(r);
            soma(r);
        };
        if (vez % 2 == 0 || linha.programa.isEmpty()) {
            programa();
            sqlite();
        } else {
            sqlite();
            programa();
        }
    }

    void imprime(const QString &lista)
    {
        const auto it = m_linhas.find(lista);
        if (it == m_linhas.end())
            return;
        if (!m_cabecalho) {
            QString nomes;
            for (const char *nome : NomeMovimento)
                nomes += QStringLiteral(" %1 |").arg(QLatin1String(nome));
            std::printf("\n| moves once the first rows show: program / SQLite's best (its way), ratio (rows) |%s wait "
                        "cursor in a move over 300 ms | rows in view are SQLite's |\n|---|%s---|---|\n",
                        qPrintable(nomes), qPrintable(QStringLiteral("---|").repeated(Movimentos)));
            m_cabecalho = true;
        }
        const Linha &l = it->second;
        QString celulas;
        QStringList semCursor;
        bool longo = false;
        for (int m = 0; m < Movimentos; ++m) {
            QList<double> p, s;
            for (const Percurso &r : l.programa) {
                p.append(r[m].ms);
                if (r[m].ms > 300) {
                    longo = true;
                    if (!r[m].espera && !semCursor.contains(QLatin1String(NomeMovimento[m])))
                        semCursor.append(QLatin1String(NomeMovimento[m]));
                }
            }
            for (const Percurso &r : l.sqlite)
                s.append(r[m].ms);
            const double pm = mediana(p);
            const double sm = mediana(s);
            if (m == Baixo)
                celulas += QStringLiteral(" %1 ms / — |").arg(numero(pm));
            else
                celulas += QStringLiteral(" %1 / %2 ms (%3) %4x |")
                               .arg(numero(pm), numero(sm), QChar(u'a' + std::max(0, l.maneira[m])))
                               .arg(sm > 0 ? pm / sm : 0.0, 0, 'f', 2);
        }
        const QString cursor = !longo ? QStringLiteral("—")
                               : semCursor.isEmpty() ? QStringLiteral("yes")
                                                     : QStringLiteral("no (") + semCursor.join(QStringLiteral(", ")) + u')';
        const QString certas = l.erradas.isEmpty() ? QStringLiteral("yes")
                                                   : QStringLiteral("**NO** (") + l.erradas.join(QStringLiteral(", ")) + u')';
        std::printf("| %s (%d) |%s %s | %s |\n", qPrintable(lista), l.linhas, qPrintable(celulas), qPrintable(cursor),
                    qPrintable(certas));
        std::fflush(stdout);
    }

    // Each key of list `sem` beside the same key of list `com` (the same
    // list moved through with another station's save before each key):
    // their medians, the ratio, whether the key after a save costs within
    // 2x of it without one or at most 100 ms more, and the statements that
    // counted the list during the keys of all runs, any of which fails the
    // bench: only a "Consulta", an "Ordenar" or the window's own write counts.
    // Beside them, the passes a long list's totals followed the save with,
    // behind the list (the key's time holds what they cost it).
    void imprimeAoLado(const QString &sem, const QString &com)
    {
        const auto a = m_linhas.find(sem);
        const auto b = m_linhas.find(com);
        if (a == m_linhas.end() || b == m_linhas.end())
            return;
        if (!m_cabecalhoAoLado) {
            std::printf("\n| list (rows) | key | without a save | after a save | ratio | within 2x or +100 ms | statements that "
                        "counted the list (without / after) | totals followed behind (without / after) |\n|---|---|---|---|---|---|---|---|\n");
            m_cabecalhoAoLado = true;
        }
        for (int m = 0; m < Movimentos; ++m) {
            const auto medianaDe = [m](const Linha &l, int *contagens, int *seguimentos) {
                QList<double> v;
                for (const Percurso &r : l.programa) {
                    v.append(r[m].ms);
                    *contagens += r[m].contagens;
                    *seguimentos += r[m].seguimentos;
                }
                return mediana(v);
            };
            int contouSem = 0;
            int contouCom = 0;
            int seguiuSem = 0;
            int seguiuCom = 0;
            const double semSalvar = medianaDe(a->second, &contouSem, &seguiuSem);
            const double aposSalvar = medianaDe(b->second, &contouCom, &seguiuCom);
            const bool dentro = aposSalvar <= 2 * semSalvar || aposSalvar - semSalvar <= 100;
            std::printf("| %s (%d) | %s | %s ms | %s ms | %.2fx | %s | %d / %d | %d / %d |\n", qPrintable(sem),
                        a->second.linhas, NomeMovimento[m], qPrintable(numero(semSalvar)), qPrintable(numero(aposSalvar)),
                        semSalvar > 0 ? aposSalvar / semSalvar : 0.0, dentro ? "yes" : "**no**", contouSem, contouCom, seguiuSem,
                        seguiuCom);
            if (contouSem + contouCom > 0) {
                std::fprintf(stderr, "program: %s, %s: the list was counted %d times during the key\n", qPrintable(sem),
                             NomeMovimento[m], contouSem + contouCom);
                medicaoFalhou() = true;
            }
        }
        std::fflush(stdout);
    }

private:
    static QString numero(double ms) { return QString::number(ms, 'f', ms < 10 ? 1 : 0); }
    struct Linha {
        QList<Percurso> programa;
        QList<Percurso> sqlite;
        int linhas = 0;
        double gasto = 0;
        std::array<int, Movimentos> maneira{-1, -1, -1, -1, -1}; // SQLite's best way of each move, once found
        std::map<std::pair<int, int>, Referencia> referencias; // SQLite's rows, by the first in view and how many
        QStringList erradas; // the moves after which rows in view were not SQLite's
    };

    // Fails the bench, saying where, when any run showed rows in view
    // that are not SQLite's rows there.
    void confere(const QString &lista, const QTableView *grade, const ListaGrade &l, Linha &linha)
    {
        const auto *g = qobject_cast<const widgets::DataGrid *>(grade);
        const Percurso &r = linha.programa.last();
        db::Connection c(m_arquivo);
        for (int m = 0; m < Movimentos; ++m) {
            const Vista &v = r[m].vista;
            auto it = linha.referencias.find({v.primeira, v.linhas});
            if (it == linha.referencias.end())
                it = linha.referencias.emplace(std::pair{v.primeira, v.linhas}, referencia(c.handle(), l, v.primeira, v.linhas))
                         .first;
            if (!confereVista(lista, Movimento(m), g ? g->dataControl() : nullptr, l, r[m], it->second)
                && !linha.erradas.contains(QLatin1String(NomeMovimento[m])))
                linha.erradas.append(QLatin1String(NomeMovimento[m]));
        }
    }

    static constexpr double Orcamento = 30000;
    QString m_arquivo;
    std::map<QString, Linha> m_linhas;
    bool m_cabecalho = false;
    bool m_cabecalhoAoLado = false;
};

} // namespace lado_a_lado

namespace lado_a_lado {

// Another station saving one row at a time (BEGIN IMMEDIATE, as the
// program writes) on a connection of its own, on a thread of its own, with
// the program's wait for a lock (5 s), while a piece of work runs here: how
// long its longest save waited, and how many gave up.
class OutraEstacaoSalvando {
public:
    explicit OutraEstacaoSalvando(const QString &arquivo)
    {
        sqlite3_open_v2(arquivo.toUtf8().constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_h, 5000);
        m_max = sqlite3_prepare_v2(m_h, "select max(codigo) from clientes", -1, &m_st, nullptr) == SQLITE_OK
                && sqlite3_step(m_st) == SQLITE_ROW
            ? sqlite3_column_int64(m_st, 0)
            : 1;
        sqlite3_finalize(m_st);
        sqlite3_prepare_v2(m_h, "update clientes set obs = iif(obs is 'salvo', 'salvo de novo', 'salvo') where codigo = ?", -1,
                           &m_st, nullptr);
    }
    ~OutraEstacaoSalvando()
    {
        sqlite3_finalize(m_st);
        sqlite3_close(m_h);
    }
    struct Esperas {
        double maior = 0; // ms
        int salvas = 0;
        int recusadas = 0;
    };
    // `seguindo`: the saves made while `seguindo(true)` holds.
    Esperas durante(const std::function<void()> &trabalho, Esperas *seguindo = nullptr)
    {
        std::atomic<bool> fim{false};
        Esperas antes;
        m_seguindo = false;
        QThread *t = QThread::create([&] {
            long long codigo = 1;
            while (!fim) {
                QElapsedTimer relogio;
                relogio.start();
                bool ok = sqlite3_exec(m_h, "begin immediate", nullptr, nullptr, nullptr) == SQLITE_OK;
                if (ok) {
                    sqlite3_bind_int64(m_st, 1, 1 + (codigo++ * 7919) % m_max);
                    ok = sqlite3_step(m_st) == SQLITE_DONE;
                    sqlite3_reset(m_st);
                    ok = ok && sqlite3_exec(m_h, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
                    if (!ok)
                        sqlite3_exec(m_h, "rollback", nullptr, nullptr, nullptr);
                }
                Esperas &e = m_seguindo && seguindo ? *seguindo : antes;
                e.maior = std::max(e.maior, ms(relogio));
                ++(ok ? e.salvas : e.recusadas);
                QThread::msleep(5);
            }
        });
        t->start();
        QThread::msleep(20);
        trabalho();
        fim = true;
        t->wait();
        delete t;
        return antes;
    }
    void seguindo(bool sim) { m_seguindo = sim; }

private:
    std::atomic<bool> m_seguindo = false;
    sqlite3 *m_h = nullptr;
    sqlite3_stmt *m_st = nullptr;
    long long m_max = 1;
};

} // namespace lado_a_lado

namespace lado_a_lado {

// --- A list read while another station saves (BENCH_TRAVA=1) ---

inline bool comTrava()
{
    return qEnvironmentVariable("BENCH_TRAVA") == QLatin1String("1");
}

// Set while TabelaTrava times a read with the other station saving: once
// the keys are in, the user stays at the list for `ms`, a row down or up
// every 50 ms, so a long list follows each save behind it (its totals read
// again by key) while the saves go on.
struct Seguimento {
    int ms = 0;
    std::function<void(bool)> seguindo; // the saves from here on wait for the following, or no more
    int passes = 0; // the passes the totals followed the saves with
};
inline Seguimento &seguimento()
{
    static Seguimento s;
    return s;
}

inline void segue(QTableView *grade)
{
    Seguimento &s = seguimento();
    if (s.ms <= 0)
        return;
    std::atomic<int> passes = 0;
    db::DataControl::setFollowObserver([&passes](const QString &) { ++passes; });
    s.seguindo(true);
    QElapsedTimer t;
    t.start();
    for (int n = 0; t.elapsed() < s.ms; ++n) {
        aperta(grade, n / 4 % 2 ? Qt::Key_Up : Qt::Key_Down);
        QElapsedTimer pausa;
        pausa.start();
        while (pausa.elapsed() < 50) {
            QApplication::processEvents();
            QThread::msleep(1);
        }
    }
    db::DataControl::setFollowObserver({});
    s.seguindo(false);
    s.passes += passes;
}

// Runs the event loop until every key of the list is in (read behind its
// first rows); the ms waited. Five minutes without them fails the figure:
// a wait that makes no progress.
inline double ateInteira(const db::DataControl *lista)
{
    QElapsedTimer t;
    t.start();
    while (!lista->isWhole() && t.elapsed() < 300000) {
        QApplication::processEvents();
        QThread::msleep(1);
    }
    if (!lista->isWhole()) {
        std::fprintf(stderr, "program: %s: the keys were not in after %.0f s\n", qPrintable(lista->objectName()),
                     ms(t) / 1000);
        medicaoFalhou() = true;
    }
    return ms(t);
}

// A "Consulta" or "Ordenar" as a user sees it: from the click to the first
// paint of the grid once the click's rows replaced the ones before (paints
// during its read show those held), then to every key in.
struct Leitura {
    double primeiras = 0;
    double todas = 0;
    int linhas = 0;
    // The statement the window ran, when the caller says it, and others
    // of the same rows in the same order that SQLite may read faster.
    QString sql;
    QVariantList valores;
    QStringList outras;
};

inline Leitura leLista(QTableView *grade, const db::DataControl *lista, const std::function<void()> &clique)
{
    Leitura l;
    if (!grade || !lista)
        return l;
    Pintura pintura(grade->window(), grade->viewport());
    bool novas = false;
    const QMetaObject::Connection c = QObject::connect(grade->model(), &QAbstractItemModel::modelReset, [&] {
        novas = true;
        pintura.pintou = false;
    });
    QElapsedTimer t;
    t.start();
    clique();
    while (!(novas && pintura.pintou) && t.elapsed() < 300000)
        QApplication::processEvents();
    QObject::disconnect(c);
    if (!novas || !pintura.pintou) {
        std::fprintf(stderr, "program: %s: no rows painted after the click\n", qPrintable(lista->objectName()));
        medicaoFalhou() = true;
    }
    l.primeiras = ms(t);
    l.todas = l.primeiras + ateInteira(lista);
    l.linhas = lista->recordCount();
    segue(grade);
    return l;
}

// SQLite's single pass over a list's rows: what the program's keys' pass
// reads of each row (the order's values, the main table's key, each row's
// share of every total: "sum(x)" read as x), in no order.
inline QString passe(const QString &sql, const QString &chave, const QStringList &totais = {})
{
    const qsizetype de = noTopo(sql, u" from ");
    const qsizetype ordem = noTopo(sql, u" order by ", true);
    QStringList colunas;
    for (const QString &t : termos(sql.mid(ordem + 10))) {
        bool desc = false;
        colunas.append(semDirecao(t, &desc));
    }
    colunas.append(chave);
    static const QRegularExpression soma(QStringLiteral("^sum\\((.*)\\)$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &t : totais) {
        const auto m = soma.match(t.trimmed());
        colunas.append(m.hasMatch() ? m.captured(1) : t);
    }
    return QStringLiteral("select ") + colunas.join(u',') + sql.mid(de, ordem - de);
}

// SQLite's pass over a list's rows as written and with its main table
// read without an index.
inline QStringList passes(const QString &sql, const QString &tabela, const QString &chave, const QStringList &totais = {})
{
    QStringList p{passe(sql, chave, totais)};
    if (const QString s = ListaGrade::semIndice(sql, tabela); !s.isEmpty())
        p.append(passe(s, chave, totais));
    return p;
}

// The statements SQLite may read a list's first page by: as written, and
// with its main table read without an index; `outras` besides.
inline QStringList paginas(const QString &sql, const QString &tabela, const QStringList &outras = {})
{
    QStringList p{sql};
    if (const QString s = ListaGrade::semIndice(sql, tabela); !s.isEmpty())
        p.append(s);
    return p + outras;
}

// One row per list read: its first rows beside SQLite's best first page,
// every key in beside SQLite's pass (each side the best of BENCH_VEZES
// runs, 3 unless set), and the same read again with another
// station saving one row at a time all through it: its longest save and
// the saves refused, any of which fails the bench. The rows the program
// counted must be those of SQLite's pass.
class TabelaTrava {
public:
    explicit TabelaTrava(const QString &arquivo)
        : m_arquivo(arquivo)
        , m_outra(arquivo)
    {
        aquece(arquivo);
        const auto sozinha = m_outra.durante([] { QThread::msleep(2000); });
        std::printf("the other station alone, 2 s: %d saves, the longest %.0f ms\n", sozinha.salvas, sozinha.maior);
        std::printf("| list | first rows | SQLite's first page | ratio | all keys | SQLite's pass | ratio | all keys, the "
                    "other station saving | saves | longest save | refused | then following the saves: passes / saves / longest save / refused |\n|---|---|---|---|---|---|---|---|---|---|---|---|"
                    "\n");
        std::fflush(stdout);
    }

    OutraEstacaoSalvando &outra() { return m_outra; }

    // `le` builds the window, clicks, and gives the read it timed.
    // SQLite's pass is the fastest of `passes`.
    void mede(const QString &nome, const std::function<Leitura()> &le, const QStringList &paginas, const QStringList &passes,
              const QVariantList &valores)
    {
        mede(nome, le, [&](const Leitura &) { return Sqlite{paginas, passes, valores}; });
    }
    // The same, SQLite's statements those of the window's (Leitura::sql),
    // its main table `tabela` keyed by `chave`.
    void mede(const QString &nome, const std::function<Leitura()> &le, const QString &tabela, const QString &chave,
              const QStringList &totais = {})
    {
        mede(nome, le, [&](const Leitura &l) {
            Sqlite s{{}, {}, l.valores};
            for (const QString &sql : QStringList{l.sql} + l.outras) {
                s.paginas += lado_a_lado::paginas(sql, tabela);
                s.passes += lado_a_lado::passes(sql, tabela, chave, totais);
            }
            return s;
        });
    }

private:
    // BENCH_VEZES: the runs of each side (3).
    static int vezes()
    {
        const int n = qEnvironmentVariableIntValue("BENCH_VEZES");
        return n > 0 ? n : 3;
    }
    struct Sqlite {
        QStringList paginas;
        QStringList passes; // SQLite's pass is the fastest of these
        QVariantList valores;
    };
    void mede(const QString &nome, const std::function<Leitura()> &le, const std::function<Sqlite(const Leitura &)> &sqlite)
    {
        Leitura comSalvas;
        OutraEstacaoSalvando::Esperas seguindo;
        seguimento() = {SeguirPor, [this](bool sim) { m_outra.seguindo(sim); }};
        const auto e = m_outra.durante([&] { comSalvas = le(); }, &seguindo);
        const int passes = seguimento().passes;
        seguimento() = {};
        // The best of a few runs on each side: one run's figures on a
        // shared machine vary by a third, SQLite's as much as the program's.
        Leitura l = le();
        for (int i = 1; i < vezes(); ++i) {
            const Leitura outra = le();
            if (outra.linhas != l.linhas) {
                std::fprintf(stderr, "program: %s: one read listed %d rows, another %d\n", qPrintable(nome), l.linhas, outra.linhas);
                medicaoFalhou() = true;
            }
            l.primeiras = std::min(l.primeiras, outra.primeiras);
            l.todas = std::min(l.todas, outra.todas);
        }
        const Sqlite s = sqlite(l);
        long long lidas = -1;
        double referencia = -1;
        double pagina = -1;
        for (int i = 0; i < vezes(); ++i) {
            for (const QString &passe : s.passes) {
                long long n = 0;
                const double t = sqlite_le(m_arquivo, passe, s.valores, &n);
                if (lidas >= 0 && n != lidas) {
                    std::fprintf(stderr, "sqlite: %s: one pass read %lld rows, another %lld\n", qPrintable(nome), lidas, n);
                    medicaoFalhou() = true;
                }
                lidas = n;
                referencia = referencia < 0 ? t : std::min(referencia, t);
            }
            db::Connection c(m_arquivo);
            const double p = sqlite_pagina(c, s.paginas, s.valores);
            pagina = pagina < 0 ? p : std::min(pagina, p);
        }
        std::printf("| %s | %.0f ms | %.0f ms | %.2fx | %.0f ms | %.0f ms | %.2fx | %.0f ms | %d | %.0f ms | %d | %d / %d / %.0f ms / %d |\n",
                    qPrintable(nome), l.primeiras, pagina, l.primeiras / std::max(pagina, 0.001), l.todas, referencia,
                    l.todas / std::max(referencia, 0.001), comSalvas.todas, e.salvas, e.maior, e.recusadas, passes,
                    seguindo.salvas, seguindo.maior, seguindo.recusadas);
        std::fflush(stdout);
        if (l.linhas != lidas || comSalvas.linhas != lidas) {
            std::fprintf(stderr, "program: %s: the program listed %d rows (%d with the other station saving), SQLite's pass %lld\n",
                         qPrintable(nome), l.linhas, comSalvas.linhas, lidas);
            medicaoFalhou() = true;
        }
        if (e.recusadas + seguindo.recusadas > 0) {
            std::fprintf(stderr, "program: %s: %d of the other station's saves refused\n", qPrintable(nome),
                         e.recusadas + seguindo.recusadas);
            medicaoFalhou() = true;
        }
    }

    // How long the user stays at the list once its keys are in.
    static constexpr int SeguirPor = 1500;
    QString m_arquivo;
    OutraEstacaoSalvando m_outra;
};

} // namespace lado_a_lado
