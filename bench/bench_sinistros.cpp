// Times the claims list window on a large data file beside SQLite's own run
// of the same query on the same file: opening it (the open claims; SQLite:
// the count and the first page), walking and paging it (SQLite: the same
// rows, every column), and its filters as a user runs them. Adds claims to
// the file when it has none. Last, the list moved through once its first
// rows show (PgDn five times, Ctrl+End, the scroll bar's thumb to the
// middle, Down, the thumb to a quarter), beside SQLite's best way to the
// rows shown; BENCH_MOVES=1 times that alone (0: not at all),
// BENCH_CASOS=<text> the lists whose name holds it, BENCH_RUNS the runs (3).
// usage: bench_sinistros <data file from gerabench> [claims=50000]
#include "claims/frmSinistro.h"
#include "claims/regras_sinistros.h"
#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/maskedbox.h"
#include "lado_a_lado.h"
#include "principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <cstdio>

namespace {

using lado_a_lado::ms;

// Claims of the first policies, one a policy, dates over two years.
bool semeia(const QString &path, int quantos)
{
    db::Connection c(path);
    if (c.scalar("select count(*) from cabsinistro").toInt() > 0)
        return true;
    c.exec("pragma synchronous = off");
    db::Transaction tx(c);
    if (c.scalar("select count(*) from seguradoras where codigo = 1").toInt() == 0)
        c.exec("insert into seguradoras (codigo, nome) values (1, 'PORTO SEGURO')");
    if (c.scalar("select count(*) from marcas where codigo = 1").toInt() == 0)
        c.exec("insert into marcas (codigo, nome) values (1, 'VOLKSWAGEN')");
    const qint64 natureza = c.scalar("select min(codigo) from natureza where ramo = 1").toLongLong();
    QSqlQuery q = c.query("select codigo, modelo, placa from seguros order by codigo limit ?", {quantos});
    QList<QVariantList> seguros;
    while (q.next())
        seguros.append({q.value(0), q.value(1), q.value(2)});
    q.finish();
    const QDate base(2024, 1, 1);
    for (int i = 0; i < seguros.size(); ++i) {
        if (!c.exec("insert into cabsinistro (status, data, natureza, codseguro, marca, modelo, placa, seguradora)"
                    " values (?, ?, ?, ?, 1, ?, ?, 1)",
                    {i % 4 == 0 ? "E" : "A", base.addDays(i % 730).toString(Qt::ISODate), natureza, seguros[i][0],
                     seguros[i][1], seguros[i][2]})) {
            std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
            return false;
        }
    }
    if (!tx.commit())
        return false;
    std::printf("%d claims added\n", int(seguros.size()));
    return true;
}

// SQLite alone: the count and the first page of the same query, every column.
double sqlite_proprio(const QString &path, const sinistros::Filtro &f)
{
    QVariantList valores;
    const QString sql = sinistros::consulta_lista(f, &valores);
    return lado_a_lado::sqlite_abre(path, sql, valores);
}

// One "Consulta" with the filters the function sets, beside SQLite's
// count and first page of the same query.
void consulta(frmSinistro &w, const QString &path, const char *rotulo, const std::function<void()> &filtros,
              const sinistros::Filtro &f)
{
    filtros();
    auto *ok = w.findChild<QPushButton *>("cmdOK");
    const lado_a_lado::Medida m = lado_a_lado::mede(
        [&] { return lado_a_lado::atePintar(&w, [&] { ok->click(); }); }, [&] { return sqlite_proprio(path, f); });
    lado_a_lado::linha(rotulo, m, w.dtaSinistro->recordCount());
}

// The window's list of open claims, opened on a fresh connection.
std::unique_ptr<db::DataControl> lista_aberta(const QString &path)
{
    QVariantList valores;
    auto d = std::make_unique<db::DataControl>();
    d->setDatabaseName(path);
    d->setRecordSource(sinistros::consulta_lista({}, &valores), valores);
    d->refresh();
    return d;
}

// Every field of rows [de, ate) as the grid reads them.
void le(db::DataControl &d, int de, int ate)
{
    for (int r = de; r < ate; ++r) {
        for (int c = 0; c < d.fieldCount(); ++c)
            d.valueAt(r, c);
    }
}

// SQLite paging the list by key as the program does: its order ends in
// the claim's key, and a page is the rows after (or before) the row it
// starts from, each term of the order a query of its own, in turn, until
// the page is full.
struct PorChave {
    struct Termo {
        QString expr;
        bool desc;
        QString collate;
    };
    QString inner; // the list's select without its order, the terms' columns named
    QList<Termo> termos;
    sqlite3 *h;

    QString ordem(bool frente) const
    {
        QStringList t;
        for (const Termo &k : termos)
            t.append(k.expr + k.collate + ((k.desc == frente) ? QStringLiteral(" desc") : QString()));
        return QStringLiteral(" order by ") + t.join(QStringLiteral(", "));
    }
    // Reads up to `linhas` rows from the anchor on (none: from the end
    // the direction starts at); *ancora becomes the last row's terms.
    int le(QVariantList *ancora, bool frente, int linhas) const
    {
        const int k = int(termos.size());
        QList<std::pair<QString, QVariantList>> partes;
        if (ancora->isEmpty()) {
            partes.append({QString(), {}});
        } else {
            for (int i = k - 1; i >= 0; --i) {
                QStringList onde;
                QVariantList valores;
                for (int j = 0; j < i; ++j) {
                    onde.append(termos[j].expr + QStringLiteral(" = ?") + termos[j].collate);
                    valores.append(ancora->at(j));
                }
                const bool maior = termos[i].desc != frente;
                onde.append(termos[i].expr + (maior ? QStringLiteral(" > ?") : QStringLiteral(" < ?")) + termos[i].collate);
                valores.append(ancora->at(i));
                partes.append({QStringLiteral(" where ") + onde.join(QStringLiteral(" and ")), valores});
            }
        }
        int lidas = 0;
        for (const auto &[onde, valores] : partes) {
            if (lidas >= linhas)
                break;
            const QString sql = QStringLiteral("select * from (%1)%2%3 limit %4").arg(inner, onde, ordem(frente)).arg(linhas - lidas);
            sqlite3_stmt *st = lado_a_lado::prepara(h, sql, valores);
            if (!st)
                return lidas;
            lidas += lado_a_lado::passaAte(st, k, ancora);
        }
        return lidas;
    }
    // The terms of the row at `posicao`, found from the nearer end.
    QVariantList em(int posicao, int total) const
    {
        const bool doFim = posicao > total - 1 - posicao;
        QStringList nomes;
        for (const Termo &t : termos)
            nomes.append(t.expr);
        const QString sql = QStringLiteral("select %1 from (%2)%3 limit 1 offset %4")
                                .arg(nomes.join(QStringLiteral(", ")), inner, ordem(!doFim))
                                .arg(doFim ? total - 1 - posicao : posicao);
        QVariantList ancora;
        if (sqlite3_stmt *st = lado_a_lado::prepara(h, sql, {})) {
            if (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < termos.size(); ++c)
                    ancora.append(lado_a_lado::valor(st, c));
            }
            sqlite3_finalize(st);
        }
        return ancora;
    }
};

// The claims list's select for paging by key: its order's columns named
// at the end of each row.
PorChave porChave(sqlite3 *h, const QString &sql)
{
    const qsizetype ordem = sql.lastIndexOf(QLatin1String(" order by "));
    QString inner = sql.left(ordem);
    const qsizetype de = inner.indexOf(QLatin1String(" from cabsinistro"));
    inner.insert(de, QStringLiteral(", cabsinistro.data as o_data, clientes.nomeordem as o_nomeordem, clientes.nome as o_nome,"
                                    " cabsinistro.modelo as o_modelo, cabsinistro.chave as o_chave"));
    const QString ptbr = QStringLiteral(" collate ptbr");
    return PorChave{inner,
                    {{QStringLiteral("o_data"), true, {}},
                     {QStringLiteral("o_nomeordem"), false, {}},
                     {QStringLiteral("o_nome"), false, ptbr},
                     {QStringLiteral("o_modelo"), false, ptbr},
                     {QStringLiteral("o_chave"), false, {}}},
                    h};
}

// The list walked and paged as a user does, beside SQLite reading the
// same rows of the same query.
void percursos(const QString &path)
{
    using namespace lado_a_lado;
    QVariantList valores;
    const QString sql = sinistros::consulta_lista({}, &valores);
    const int n = lista_aberta(path)->recordCount();
    const int pagina = db::DataControl::pageRows();
    long long lidas = 0;
    linha("claims list (open claims): walk every row",
          mede([&] {
              auto d = lista_aberta(path);
              QElapsedTimer t;
              t.start();
              // Every field of each row, by column as the grid reads it.
              for (d->moveFirst(); !d->eof(); d->moveNext()) {
                  for (int c = 0; c < d->fieldCount(); ++c)
                      d->valueAt(d->absolutePosition(), c);
              }
              return ms(t);
          }, [&] { return sqlite_le(path, sql, valores, &lidas); }), n);
    linha("claims list: jump to last row (its page)",
          mede([&] {
              auto d = lista_aberta(path);
              QElapsedTimer t;
              t.start();
              d->moveLast();
              le(*d, n - pagina, n);
              return ms(t);
          }, [&] {
              db::Connection c(path);
              QElapsedTimer t;
              t.start();
              QVariantList ancora;
              porChave(c.handle(), sql).le(&ancora, false, pagina);
              return ms(t);
          }), pagina);
    linha("claims list: page up from the end",
          mede([&] {
              auto d = lista_aberta(path);
              d->moveLast();
              le(*d, n - pagina, n);
              QElapsedTimer t;
              t.start();
              le(*d, n - 2 * pagina, n - pagina);
              return ms(t);
          }, [&] {
              db::Connection c(path);
              const PorChave lista = porChave(c.handle(), sql);
              QVariantList ancora;
              lista.le(&ancora, false, pagina);
              QElapsedTimer t;
              t.start();
              lista.le(&ancora, false, pagina);
              return ms(t);
          }), pagina);
    linha("claims list: page in the middle",
          mede([&] {
              auto d = lista_aberta(path);
              QElapsedTimer t;
              t.start();
              d->setAbsolutePosition(n / 2);
              le(*d, n / 2, n / 2 + pagina);
              return ms(t);
          }, [&] {
              db::Connection c(path);
              QElapsedTimer t;
              t.start();
              const PorChave lista = porChave(c.handle(), sql);
              QVariantList ancora = lista.em(n / 2 - 1, n);
              lista.le(&ancora, true, pagina);
              return ms(t);
          }), pagina);
}

// The claims list moved through as a user does once its first rows show:
// the window opened (its open claims), after "Consulta" of every claim and
// of every claim of a year, beside SQLite reading the rows shown
// (lado_a_lado::TabelaMovimentos), a row in view that is not SQLite's row
// there failing the bench; a new window each run. Only the lists whose
// name holds BENCH_CASOS.
void movimentos(const QString &path, int vezes)
{
    const QString so = qEnvironmentVariable("BENCH_CASOS");
    lado_a_lado::TabelaMovimentos tabela(path);
    QStringList nomes;
    sinistros::Filtro todos;
    todos.status = sinistros::Filtro::Todos;
    // A period binds its dates to the list's statement.
    sinistros::Filtro ano = todos;
    ano.periodo = true;
    ano.inicio = QDate(2024, 1, 1);
    ano.fim = QDate(2024, 12, 31);
    const std::pair<QString, sinistros::Filtro> listas[] = {{QStringLiteral("claims list, open claims"), {}},
                                                            {QStringLiteral("claims list, all claims"), todos},
                                                            {QStringLiteral("claims list, all claims of 2024"), ano}};
    for (int vez = 0; vez < vezes && (vez == 0 || tabela.outraVez(nomes, vez)); ++vez) {
        frmSinistro w;
        lado_a_lado::mostra(&w);
        QTableView *grade = lado_a_lado::grade(&w, w.dtaSinistro);
        for (const auto &[nome, f] : listas) {
            if ((!so.isEmpty() && !nome.contains(so)) || !tabela.outraVez(nome, vez))
                continue;
            if (f.status == sinistros::Filtro::Todos) {
                w.findChild<QRadioButton *>("optTodos")->setChecked(true);
                w.findChild<QCheckBox *>("chkPeriodo")->setChecked(f.periodo);
                if (f.periodo) {
                    w.findChild<widgets::MaskedBox *>("mskInicio")->setText(f.inicio.toString(u"dd/MM/yyyy"));
                    w.findChild<widgets::MaskedBox *>("mskFinal")->setText(f.fim.toString(u"dd/MM/yyyy"));
                }
                auto *ok = w.findChild<QPushButton *>("cmdOK");
                lado_a_lado::atePintar(&w, [&] { ok->click(); });
            }
            QVariantList valores;
            const QString sql = sinistros::consulta_lista(f, &valores);
            if (sql != w.dtaSinistro->recordSource()) {
                std::fprintf(stderr, "program: %s is not the list the window shows\n", qPrintable(nome));
                medicaoFalhou() = true;
            }
            if (vez == 0)
                nomes.append(nome);
            tabela.mede(nome, grade, {sql, valores, QStringLiteral("cabsinistro.chave")}, vez);
        }
    }
    for (const QString &nome : std::as_const(nomes))
        tabela.imprime(nome);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_sinistros <data file> [claims]"))
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!semeia(path, argc > 2 ? std::atoi(argv[2]) : 50000))
        return 1;
    Rotinas::wc_caminho_dados = path;
    if (lado_a_lado::soMovimentos()) {
        movimentos(path, lado_a_lado::vezesMovimentos());
        return resultado();
    }

    lado_a_lado::abreJanela<frmSinistro>(
        "open frmSinistro (open claims)", [](const frmSinistro &j) { return j.dtaSinistro->recordCount(); },
        [&] { return sqlite_proprio(path, {}); });

    percursos(path);

    frmSinistro w;
    w.show();
    QApplication::processEvents();
    sinistros::Filtro todos;
    todos.status = sinistros::Filtro::Todos;
    consulta(w, path, "all claims", [&] { w.findChild<QRadioButton *>("optTodos")->setChecked(true); }, todos);

    sinistros::Filtro cliente = todos;
    cliente.cliente = true;
    cliente.textoCliente = QStringLiteral("silva");
    consulta(w, path, "client contains 'silva'", [&] {
        w.findChild<QCheckBox *>("chkCliente")->setChecked(true);
        w.findChild<QLineEdit *>("txtCliente")->setText("silva");
    }, cliente);
    w.findChild<QCheckBox *>("chkCliente")->setChecked(false);

    // A plate some claim has, typed as the mask takes it.
    sinistros::Filtro placa = todos;
    placa.placa = db::Connection(path).scalar("select min(placa) from cabsinistro where placa like '___-____'").toString();
    QString digitada = placa.placa;
    digitada.remove(QLatin1Char('-'));
    consulta(w, path, "plate of a claim", [&] {
        w.findChild<QCheckBox *>("chkPlaca")->setChecked(true);
        w.findChild<widgets::MaskedBox *>("mskPlaca")->setText(digitada);
    }, placa);
    w.findChild<QCheckBox *>("chkPlaca")->setChecked(false);

    sinistros::Filtro periodo = todos;
    periodo.periodo = true;
    periodo.inicio = QDate(2024, 3, 1);
    periodo.fim = QDate(2024, 3, 31);
    consulta(w, path, "period March 2024", [&] {
        w.findChild<QCheckBox *>("chkPeriodo")->setChecked(true);
        w.findChild<widgets::MaskedBox *>("mskInicio")->setText("01/03/2024");
        w.findChild<widgets::MaskedBox *>("mskFinal")->setText("31/03/2024");
    }, periodo);
    if (!lado_a_lado::semMovimentos())
        movimentos(path, lado_a_lado::vezesMovimentos());
    return resultado();
}
