#include "support.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/db/keysort.h"

#include <QApplication>
#include <QtTest>
#include <chrono>
#include <sqlite3.h>
#include <thread>

using namespace testsupport;

// Work that keeps the user waiting over a second with no lock held: the
// real progress dialog shows by the end of the first second on a busy
// machine, whatever each step of the work costs. The clock decides when,
// not the amount of work done: a statement under the progress whose every
// step is slow, one run beside the progress on another connection, and a
// sort of the program's own in memory.

namespace {

// Each row costs its step two milliseconds, as a step waiting on a busy
// disk or machine does.
void lenta(sqlite3_context *ctx, int, sqlite3_value **v)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    sqlite3_result_value(ctx, v[0]);
}

bool registraLenta(db::Connection &c)
{
    return sqlite3_create_function(c.handle(), "lenta", 1, SQLITE_UTF8, nullptr, lenta, nullptr, nullptr) == SQLITE_OK;
}

// About four seconds of slow steps, some twenty engine steps a row.
const QString Lenta = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                                     "select sum(lenta(i)) from n");

enum class Trabalho { Interrompivel, OutraConexao, Ordenacao };

} // namespace

class TstProgressoRelogio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mostraNoPrimeiroSegundo_data();
    void mostraNoPrimeiroSegundo();
    void primeiraPaginaDaListaMostraOProgresso();
};

void TstProgressoRelogio::mostraNoPrimeiroSegundo_data()
{
    QTest::addColumn<int>("trabalho");
    QTest::addColumn<bool>("cancela");
    QTest::newRow("comando sob o progresso, passos lentos") << int(Trabalho::Interrompivel) << false;
    QTest::newRow("comando sob o progresso, passos lentos, cancelado") << int(Trabalho::Interrompivel) << true;
    QTest::newRow("comando em outra conexão, com o progresso em curso") << int(Trabalho::OutraConexao) << false;
    QTest::newRow("ordenação de nomes na memória") << int(Trabalho::Ordenacao) << false;
}

void TstProgressoRelogio::mostraNoPrimeiroSegundo()
{
    QFETCH(int, trabalho);
    QFETCH(bool, cancela);
    ProgramFolder pf;
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Janela"));
    janela.resize(400, 300);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    db::Connection outra(pf.dataFile());
    QVERIFY(registraLenta(outra));
    // Names to sort, all distinct, as a register's, read as a list reads them.
    db::KeySorter ordem({db::SortTerm{false, db::Collation::PtBr}, db::SortTerm{false, db::Collation::Binary}}, 1);
    if (Trabalho(trabalho) == Trabalho::Ordenacao) {
        QVERIFY(outra.exec("create temp table nomes as with recursive n(i) as (select 0 union all select i + 1 from n "
                           "where i < 599999) select printf('Maria Aparecida da Conceição %06d Albuquerque de Assunção', i * 7919 % 600000) as nome "
                           "from n"));
        db::Statement st(outra, QStringLiteral("select nome, rowid from temp.nomes"));
        while (st.next())
            ordem.add(st, 0);
    }
    BusyMachine ocupada;
    ShowsProgress mostra(cancela);
    QElapsedTimer relogio;
    relogio.start();
    bool feito = false;
    {
        ui::Progresso progresso(&janela, janela.windowTitle(), QStringLiteral("Lendo os dados..."));
        switch (Trabalho(trabalho)) {
        case Trabalho::Interrompivel:
            feito = progresso.interrompivel(pf.dataFile(), [](db::Connection &c) {
                return registraLenta(c) && c.scalar(Lenta).toInt() > 0;
            });
            break;
        case Trabalho::OutraConexao:
            feito = outra.scalar(Lenta).toInt() > 0;
            break;
        case Trabalho::Ordenacao:
            feito = ordem.sortedKeys(-1).size() == 600000;
            break;
        }
        progresso.fecha();
    }
    const qint64 durou = relogio.elapsed();
    QVERIFY2(mostra.firstAt >= 0 ? mostra.firstAt < 1700 : durou < 1300,
             qPrintable(QStringLiteral("o progresso mostrou-se aos %1 ms de um trabalho de %2 ms").arg(mostra.firstAt).arg(durou)));
    if (Trabalho(trabalho) != Trabalho::Ordenacao && !cancela)
        QVERIFY2(durou > 1500, qPrintable(QString::number(durou))); // long enough to tell
    QCOMPARE(mostra.clicked, cancela);
    if (cancela) {
        // "Cancelar" stops the statement at once.
        QVERIFY(!feito);
        QVERIFY2(durou < 2500, qPrintable(QString::number(durou)));
    } else {
        QVERIFY(feito);
    }
}

// A Consulta whose first page the engine is given a long moment for, its
// sort slow at every step: the progress shows by the first second all the
// same, not once that moment is over, and "Cancelar" leaves the list.
void TstProgressoRelogio::primeiraPaginaDaListaMostraOProgresso()
{
    ProgramFolder pf;
    {
        db::Connection c(pf.dataFile());
        QVERIFY(c.exec("begin"));
        for (int i = 0; i < 2000; ++i)
            QVERIFY(c.exec("insert into clientes (nome) values (?)", {QStringLiteral("Cliente %1").arg(i)}));
        QVERIFY(c.exec("commit"));
    }
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Janela"));
    janela.resize(400, 300);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    db::DataControl lista;
    QVERIFY(lista.setDatabaseName(pf.dataFile()));
    QVERIFY(registraLenta(lista.connection()));
    lista.setRecordSource(QStringLiteral("select codigo, nome from clientes order by lenta(nome)"));
    db::DataControl::Slicing s = db::DataControl::setSlicing({});
    const db::DataControl::Slicing antes = s;
    s.firstPageMs = 2500;
    db::DataControl::setSlicing(s);
    bool lida = true;
    MessageRecorder mensagens;
    ShowsProgress mostra(true);
    {
        BusyMachine ocupada;
        lida = ui::leLista(&janela, &lista);
    }
    db::DataControl::setSlicing(antes);
    QVERIFY2(mostra.firstAt >= 0 && mostra.firstAt < 1700,
             qPrintable(QStringLiteral("o progresso mostrou-se aos %1 ms").arg(mostra.firstAt)));
    QVERIFY(mostra.clicked);
    QVERIFY(!lida);
    QVERIFY2(mensagens.messages().isEmpty(), qPrintable(mensagens.texts().join(u'\n')));
}

DALMOR_TEST_MAIN(TstProgressoRelogio)
#include "tst_progresso_relogio.moc"
