// Times the follow-up lists over a large file: the renewals due in one
// month and the inactive policies, as the windows open and query them (the
// list's count and first page, the grid laid out and drawn) and as their
// printouts read every row. Beside each figure, SQLite's own time for the
// same statements on the same file, through its C interface.
// usage: bench_seguimento <data file>   (made by gerabench; policies are
// added when it has none, and get their renewal mark, every tenth made
// inactive, when they lack it). Every order option of the renewals, the
// policies without expiry and the inactive list, each "Ordenar" beside
// SQLite's best statement for the same rows, follows; BENCH_ORDENS=1 times
// those alone. Last, each of those lists moved through once its first rows
// show, after "Consulta" and after each "Ordenar" (PgDn five times,
// Ctrl+End, the scroll bar's thumb to the middle, Down, the thumb to a
// quarter), beside SQLite's best way to the rows shown, then the renewals
// of 2027 and the inactive policies of one line; a row in view that is not
// SQLite's row there fails the bench. BENCH_MOVES=1 times those alone (0:
// none), BENCH_CASOS=<text> the lists whose name holds it, BENCH_RUNS the
// runs (3). BENCH_TRAVA=1: only the renewals' and inactive policies'
// "Consulta" and every "Ordenar", with another station saving all through
// them (lado_a_lado::TabelaTrava).
#include "clients/consultas_clientes.h"
#include "common/rotinas.h"
#include "followup/consultas_seguimento.h"
#include "followup/frmApolicesPendentes.h"
#include "followup/frmInativos.h"
#include "followup/frmRenovacao.h"
#include "followup/frmSegurosSemVencimento.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/report/report.h"
#include "platform/widgets/maskedbox.h"
#include "lado_a_lado.h"
#include "principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <sqlite3.h>
#include <cstdio>
#include <functional>

namespace {

using lado_a_lado::ms;

void prepara(db::Connection &c)
{
    // A file without policies gets 400 000, spread over its clients and
    // over a year of ends of cover, one in ten inactive.
    if (!c.scalar("select 1 from seguros limit 1").isValid()) {
        db::Transaction t(c);
        c.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 399999) "
               "insert into seguros (cliente, ativo, naorenova, ramo, inicio, final, seguradora, produtor, modelo, placa, apolice) "
               "select (select min(codigo) from clientes) + i % (select count(*) from clientes), "
               "case when i % 10 = 0 then '0' else '1' end, 0, 1 + i % 8, "
               "date('2025-01-01', '+' || (i * 7919 % 365) || ' days'), date('2026-01-01', '+' || (i * 7919 % 365) || ' days'), "
               "1 + i % 20, 1 + i % 10, case i % 4 when 0 then 'GOL 1.0' when 1 then 'UNO MILLE' when 2 then 'CIVIC LXS' "
               "else 'ONIX LT' end, 'ABC-' || substr('0000' || (i % 10000), -4), case when i % 10 = 1 then null else i end from n");
        if (!t.commit())
            std::fprintf(stderr, "%s\n", qPrintable(t.lastError()));
    }
    if (c.scalar("select 1 from seguros where naorenova is null limit 1").isValid()) {
        db::Transaction t(c);
        c.exec("update seguros set naorenova = 0, ativo = case when codigo % 10 = 0 then '0' else '1' end "
               "where naorenova is null");
        if (!t.commit())
            std::fprintf(stderr, "%s\n", qPrintable(t.lastError()));
    }
    // One policy in twenty has no expiry, for the list of those.
    if (!c.scalar("select 1 from seguros where naorenova = 1 limit 1").isValid()) {
        db::Transaction t(c);
        c.exec("update seguros set naorenova = 1 where codigo % 20 = 3");
        if (!t.commit())
            std::fprintf(stderr, "%s\n", qPrintable(t.lastError()));
    }
    clientes::completa_nomeordem(c);
}

// Runs the program's work and SQLite's alone five times each, taking
// turns at going first, and prints the median of each.
void mede(const char *rotulo, const std::function<int()> &programa, const std::function<void()> &base)
{
    int linhas = 0;
    const lado_a_lado::Medida m = lado_a_lado::mede(
        [&] {
            QElapsedTimer t;
            t.start();
            linhas = programa();
            return ms(t);
        },
        [&] {
            QElapsedTimer t;
            t.start();
            base();
            return ms(t);
        });
    lado_a_lado::linha(rotulo, m, linhas);
}

void relatorio(sqlite3 *db, db::Connection &c, const char *rotulo, seguimento::Lista lista, const QString &where,
               const QVariantList &valores, const QString &ordem)
{
    const QString sql = seguimento::selecao_relatorio(lista, where, ordem, true);
    mede(rotulo, [&] { return report::Data::fromQuery(c, sql, valores).rowCount(); },
         [&] { lado_a_lado::passa(db, sql, valores); });
}

// A list's window opened, beside SQLite's count and first page of the
// query it opens on.
template <typename Janela>
void abre(const char *rotulo, seguimento::Lista lista)
{
    lado_a_lado::abreJanela<Janela>(rotulo, [](const Janela &w) { return w.dtaSeguros->recordCount(); }, [&] {
        return lado_a_lado::sqlite_abre(
            Rotinas::wc_caminho_dados,
            seguimento::selecao(lista, seguimento::condicao_base(lista), seguimento::ordem_inicial(lista)), {});
    });
}

// A window's "Consulta" clicked, timed to the first paint after it,
// beside SQLite's count and first page of the statement it ran.
template <typename Janela>
void consulta_janela(const char *rotulo, Janela &w, QPushButton *consulta)
{
    const lado_a_lado::Medida m = lado_a_lado::mede(
        [&] { return lado_a_lado::atePintar(&w, [&] { consulta->click(); }); },
        [&] { return lado_a_lado::sqlite_abre(Rotinas::wc_caminho_dados, w.mostrada().select, w.mostrada().condicao.valores); });
    lado_a_lado::linha(rotulo, m, w.dtaSeguros->recordCount());
}

// Each order option of a list's window, chosen after a "Consulta" and
// "Ordenar" clicked, timed to the first paint after it, beside SQLite's
// count and best first page of the statement the window ran (as written,
// or with the policies read in one pass without an index).
template <typename Janela>
void ordens(const char *janela, const QStringList &opcoes)
{
    Janela w;
    lado_a_lado::mostra(&w);
    w.template findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QApplication::processEvents();
    auto *ordenar = w.template findChild<QPushButton *>(QStringLiteral("cmdOrdenar"));
    for (const QString &opcao : opcoes) {
        auto *o = w.template findChild<QRadioButton *>(opcao);
        if (!o)
            continue;
        const lado_a_lado::Medida m = lado_a_lado::mede(
            [&] {
                o->setChecked(true);
                return lado_a_lado::atePintar(&w, [&] { ordenar->click(); });
            },
            [&] {
                QString semIndice = w.mostrada().select;
                semIndice.replace(QStringLiteral(" from seguros inner join"), QStringLiteral(" from seguros not indexed inner join"));
                return lado_a_lado::sqlite_melhor(Rotinas::wc_caminho_dados, {w.mostrada().select, semIndice}, w.mostrada().condicao.valores);
            },
            3);
        lado_a_lado::linha(qPrintable(QStringLiteral("%1 by %2: \"Ordenar\"").arg(QLatin1String(janela), o->text())), m,
                           w.dtaSeguros->recordCount());
    }
}

// A list's window moved through as a user does once its first rows show:
// after "Consulta", and after "Ordenar" with each other order option, each
// beside SQLite reading the rows shown (lado_a_lado::TabelaMovimentos), a
// row in view that is not SQLite's row there failing the bench; a new
// window each run. `preenche` types the list's filters into the panel
// before "Consulta". Only the lists whose name holds `so`.
template <typename Janela>
void movimentos(lado_a_lado::TabelaMovimentos &tabela, const char *janela, const QStringList &opcoes, int vezes,
                const QString &so, const std::function<void(Janela &)> &preenche = {})
{
    QStringList nomes;
    for (int vez = 0; vez < vezes && (vez == 0 || tabela.outraVez(nomes, vez)); ++vez) {
        Janela w;
        lado_a_lado::mostra(&w);
        QTableView *grade = lado_a_lado::grade(&w, w.dtaSeguros);
        if (preenche)
            preenche(w);
        auto *consulta = w.template findChild<QPushButton *>(QStringLiteral("cmdOK"));
        lado_a_lado::atePintar(&w, [&] { consulta->click(); });
        const auto mede = [&](const QString &nome) {
            if (!so.isEmpty() && !nome.contains(so))
                return;
            if (!tabela.outraVez(nome, vez))
                return;
            if (vez == 0)
                nomes.append(nome);
            tabela.mede(nome, grade, {w.dtaSeguros->recordSource(), w.mostrada().condicao.valores, QStringLiteral("seguros.codigo")},
                        vez);
        };
        mede(QStringLiteral("%1, Consulta").arg(QLatin1String(janela)));
        auto *ordenar = w.template findChild<QPushButton *>(QStringLiteral("cmdOrdenar"));
        QList<QRadioButton *> outras;
        for (const QString &opcao : opcoes) {
            auto *o = w.template findChild<QRadioButton *>(opcao);
            if (o && !o->isChecked())
                outras.append(o);
        }
        for (QRadioButton *o : std::as_const(outras)) {
            const QString nome = QStringLiteral("%1 by %2").arg(QLatin1String(janela), o->text());
            if ((!so.isEmpty() && !nome.contains(so)) || !tabela.outraVez(nome, vez))
                continue;
            o->setChecked(true);
            lado_a_lado::atePintar(&w, [&] { ordenar->click(); });
            mede(nome);
        }
    }
    for (const QString &nome : std::as_const(nomes))
        tabela.imprime(nome);
}

// A list's "Consulta", or "Ordenar" with option `opcao` once the
// Consulta's keys are in, in a new window (built and shown untimed), with
// the statement it ran.
template <typename Janela>
lado_a_lado::Leitura leSeguros(const QString &opcao)
{
    Janela w;
    lado_a_lado::mostra(&w);
    lado_a_lado::ateInteira(w.dtaSeguros);
    QTableView *grade = lado_a_lado::grade(&w, w.dtaSeguros);
    auto *consulta = w.template findChild<QPushButton *>(QStringLiteral("cmdOK"));
    lado_a_lado::Leitura l = lado_a_lado::leLista(grade, w.dtaSeguros, [&] { consulta->click(); });
    if (!opcao.isEmpty()) {
        w.template findChild<QRadioButton *>(opcao)->setChecked(true);
        auto *ordenar = w.template findChild<QPushButton *>(QStringLiteral("cmdOrdenar"));
        l = lado_a_lado::leLista(grade, w.dtaSeguros, [&] { ordenar->click(); });
    }
    l.sql = w.mostrada().select;
    l.valores = w.mostrada().condicao.valores;
    // SQLite may also read client by client, the name index giving the
    // rows in the order asked.
    const QString pelaApolice = QStringLiteral(" from seguros inner join clientes on seguros.cliente = clientes.codigo ");
    if (l.sql.contains(pelaApolice))
        l.outras.append(QString(l.sql).replace(
            pelaApolice,
            QStringLiteral(" from clientes cross join seguros indexed by ix_seguros_cliente on seguros.cliente = clientes.codigo ")));
    return l;
}

// BENCH_TRAVA=1: each list's "Consulta" and every "Ordenar" with another
// station saving all through it (lado_a_lado::TabelaTrava).
template <typename Janela>
void trava(lado_a_lado::TabelaTrava &tabela, const char *janela, const QStringList &opcoes, const QString &so)
{
    QStringList casos{QString()};
    {
        // The options the window offers besides the one its Consulta reads by.
        Janela w;
        for (const QString &opcao : opcoes) {
            auto *o = w.template findChild<QRadioButton *>(opcao);
            if (o && !o->isChecked())
                casos.append(opcao);
        }
    }
    for (const QString &opcao : std::as_const(casos)) {
        QString nome = QStringLiteral("%1, Consulta").arg(QLatin1String(janela));
        if (!opcao.isEmpty()) {
            Janela w;
            nome = QStringLiteral("%1 by %2").arg(QLatin1String(janela), w.template findChild<QRadioButton *>(opcao)->text());
        }
        if (!so.isEmpty() && !nome.contains(so))
            continue;
        tabela.mede(nome, [&] { return leSeguros<Janela>(opcao); }, QStringLiteral("seguros"), QStringLiteral("seguros.codigo"));
    }
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_seguimento <data file>"))
        return 2;
    Rotinas::wc_caminho_dados = QString::fromLocal8Bit(argv[1]);
    db::Connection c(Rotinas::wc_caminho_dados);
    if (!c.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
        return 1;
    }
    prepara(c);
    sqlite3 *db = c.handle();
    // BENCH_ORDENS: only every order option of every list.
    const auto todasAsOrdens = [] {
        const QStringList opcoes{"optVencimento", "optCliente", "optDescricao", "optApolice", "optCodigo"};
        ordens<frmRenovacao>("renewals (all)", opcoes);
        ordens<frmSegurosSemVencimento>("policies without expiry", opcoes);
        ordens<frmInativos>("inactive list", opcoes);
    };
    // The moves: BENCH_MOVES=1 alone, 0 none; BENCH_CASOS: the lists whose name holds it.
    const auto todosOsMovimentos = [] {
        const QString so = qEnvironmentVariable("BENCH_CASOS");
        const int vezes = lado_a_lado::vezesMovimentos();
        const QStringList opcoes{"optVencimento", "optCliente", "optDescricao", "optApolice", "optCodigo"};
        lado_a_lado::TabelaMovimentos tabela(Rotinas::wc_caminho_dados);
        movimentos<frmRenovacao>(tabela, "renewals (all)", opcoes, vezes, so);
        movimentos<frmSegurosSemVencimento>(tabela, "policies without expiry", opcoes, vezes, so);
        movimentos<frmInativos>(tabela, "inactive list", opcoes, vezes, so);
        // Filters that bind values to the list's statement.
        movimentos<frmRenovacao>(tabela, "renewals, 2027", {}, vezes, so, [](frmRenovacao &w) {
            w.findChild<QCheckBox *>(QStringLiteral("chkPeriodo"))->setChecked(true);
            w.findChild<widgets::MaskedBox *>(QStringLiteral("mskInicio"))->setText(QStringLiteral("01/01/2027"));
            w.findChild<widgets::MaskedBox *>(QStringLiteral("mskFinal"))->setText(QStringLiteral("31/12/2027"));
        });
        movimentos<frmInativos>(tabela, "inactive list, line 1", {}, vezes, so, [](frmInativos &w) {
            lado_a_lado::escolhe(w, "chkRamo", "cmbRamos", "cmbRAM", 1);
        });
    };
    if (lado_a_lado::comTrava()) {
        const QStringList opcoes{"optVencimento", "optCliente", "optDescricao", "optApolice", "optCodigo"};
        const QString so = qEnvironmentVariable("BENCH_CASOS");
        lado_a_lado::TabelaTrava tabela(Rotinas::wc_caminho_dados);
        trava<frmRenovacao>(tabela, "renewals (all)", opcoes, so);
        trava<frmInativos>(tabela, "inactive list", opcoes, so);
        return resultado();
    }
    if (lado_a_lado::soMovimentos()) {
        todosOsMovimentos();
        return resultado();
    }
    if (qEnvironmentVariableIsSet("BENCH_ORDENS")) {
        todasAsOrdens();
        return resultado();
    }
    std::printf("policies %s\n", qPrintable(c.scalar("select count(*) from seguros").toString()));

    using seguimento::Lista;
    // Renewals of one month: the window's Consulta on a period.
    {
        frmRenovacao w;
        w.show();
        QApplication::processEvents();
        w.findChild<QCheckBox *>(QStringLiteral("chkPeriodo"))->setChecked(true);
        w.findChild<widgets::MaskedBox *>(QStringLiteral("mskInicio"))->setText(QStringLiteral("01/02/2027"));
        w.findChild<widgets::MaskedBox *>(QStringLiteral("mskFinal"))->setText(QStringLiteral("28/02/2027"));
        auto *consulta = w.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        consulta->click();
        consulta_janela("renewals due in February 2027: Consulta", w, consulta);
        // Walked row by row on the window's own select, every field read,
        // beside SQLite stepping it to its end on a fresh connection. The
        // list's opening counts its rows for the grid: SQLite counts them
        // too, as in the Consulta above.
        const QString arquivo = Rotinas::wc_caminho_dados;
        mede("renewals due in a month: walk every row", [&] {
            db::DataControl d;
            d.setDatabaseName(arquivo);
            d.setRecordSource(w.mostrada().select, w.mostrada().condicao.valores);
            d.setMainTable(QStringLiteral("seguros"));
            d.refresh();
            for (d.moveFirst(); !d.eof(); d.moveNext()) {
                for (int col = 0; col < d.fieldCount(); ++col)
                    d.valueAt(d.absolutePosition(), col);
            }
            return d.recordCount();
        }, [&] {
            db::Connection fresca(arquivo);
            lado_a_lado::passa(fresca.handle(),
                               QStringLiteral("select count(*) from (%1)").arg(lado_a_lado::semOrdem(w.mostrada().select)),
                               w.mostrada().condicao.valores);
            lado_a_lado::passa(fresca.handle(), w.mostrada().select, w.mostrada().condicao.valores);
        });
        // The same walk timed from the list's first row, once it is open
        // (its opening is the Consulta above), as the other lists' walks are.
        int linhas = 0;
        const lado_a_lado::Medida m = lado_a_lado::mede(
            [&] {
                db::DataControl d;
                d.setDatabaseName(arquivo);
                d.setRecordSource(w.mostrada().select, w.mostrada().condicao.valores);
                d.setMainTable(QStringLiteral("seguros"));
                d.refresh();
                QElapsedTimer t;
                t.start();
                for (d.moveFirst(); !d.eof(); d.moveNext()) {
                    for (int col = 0; col < d.fieldCount(); ++col)
                        d.valueAt(d.absolutePosition(), col);
                }
                linhas = d.recordCount();
                return ms(t);
            },
            [&] { return lado_a_lado::sqlite_le(arquivo, w.mostrada().select, w.mostrada().condicao.valores); });
        lado_a_lado::linha("  the same walk, once the list is open", m, linhas);
        relatorio(db, c, "  its printout, every row", Lista::Renovacao, w.mostrada().condicao.texto, w.mostrada().condicao.valores, w.mostrada().ordem);
    }
    // Each list as its window opens (the renewals: their whole population).
    abre<frmRenovacao>("open renewals (all)", Lista::Renovacao);
    abre<frmSegurosSemVencimento>("open policies without expiry", Lista::SemVencimento);
    abre<frmApolicesPendentes>("open policies pending issue", Lista::Pendentes);
    abre<frmInativos>("open inactive list", Lista::Inativos);
    // The inactive policies' Consulta.
    {
        frmInativos w;
        w.show();
        QApplication::processEvents();
        auto *consulta = w.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        consulta_janela("inactive list, Consulta", w, consulta);
        relatorio(db, c, "  its printout, every row", Lista::Inativos, w.mostrada().condicao.texto, w.mostrada().condicao.valores, w.mostrada().ordem);
    }
    todasAsOrdens();
    if (!lado_a_lado::semMovimentos())
        todosOsMovimentos();
    return resultado();
}
