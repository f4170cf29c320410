#include "support.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace testsupport;

// A long list holds the rows of its Consulta, each at its place, while
// another station inserts, deletes, renames and moves rows into and out of
// its condition and the user writes and deletes through it: every place
// shows the Consulta's row with the file's values or as gone, and a walk
// visits each row still there once, in the Consulta's order.
class TstListaConsulta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cadaLugarGuardaSuaChave_data();
    void cadaLugarGuardaSuaChave();
    void totaisSemALinhaExcluidaAposCancelar();
    void exclusaoFicaNaLinhaSeguinte();
};

namespace {
const char *const Nomes[] = {"Ana", "ANA", "Ána", "Bruno", "bruno", "Érica", "Zé", "Álvaro", "", nullptr};
const char *const Bairros[] = {"Centro", "centro", "Sé", "Vila", nullptr};

QVariant sorteado(QRandomGenerator &r, const char *const *lista, int n)
{
    const char *v = lista[r.bounded(n)];
    return v ? QVariant(QString::fromUtf8(v)) : QVariant();
}

void povoa(ProgramFolder &pf, QRandomGenerator &r, int linhas)
{
    db::Connection c(pf.dataFile());
    QVERIFY(c.exec("begin"));
    for (int i = 0; i < linhas; ++i) {
        QVERIFY(c.exec("insert into clientes (nome, bairro, cidade) values (?, ?, ?)",
                       {sorteado(r, Nomes, 10), sorteado(r, Bairros, 5), r.bounded(4) == 0 ? "B" : "A"}));
    }
    QVERIFY(c.exec("commit"));
}

QList<qint64> chavesDoSQLite(ProgramFolder &pf, const QString &fonte)
{
    QList<qint64> out;
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query(fonte, {"A"});
    while (q.next())
        out.append(q.value(0).toLongLong());
    return out;
}

int sementes()
{
    const int n = qEnvironmentVariableIntValue("CONSULTA_SEMENTES");
    return n > 0 ? n : 12;
}
} // namespace

void TstListaConsulta::cadaLugarGuardaSuaChave_data()
{
    QTest::addColumn<int>("semente");
    QTest::addColumn<QString>("ordem");
    const QString ordens[] = {"bairro, nome collate ptbr", "nome collate ptbr desc", "bairro desc"};
    for (int s = 1; s <= sementes(); ++s)
        QTest::addRow("semente %d", s) << s << ordens[s % 3];
}

void TstListaConsulta::cadaLugarGuardaSuaChave()
{
    QFETCH(int, semente);
    QFETCH(QString, ordem);
    QRandomGenerator r{quint32(semente)};
    ProgramFolder pf;
    povoa(pf, r, 5000 + r.bounded(3000));
    if (QTest::currentTestFailed())
        return;
    const QString fonte = "select codigo, nome, bairro, obs from clientes where cidade = ? order by " + ordem;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    QVERIFY(d.refresh());
    QList<qint64> consulta = chavesDoSQLite(pf, fonte + ", codigo");
    QCOMPARE(d.recordCount(), consulta.size());
    QSet<qint64> escritasFora; // rows the user's own write took out of the condition
    db::Connection outra(pf.dataFile());
    const auto algumaChave = [&] { return consulta.at(r.bounded(int(consulta.size()))); };
    // Each place shows its Consulta row as the file holds it, or as gone
    // when the file no longer has it in the condition.
    const auto confere = [&](int primeira, int ultima) {
        QVERIFY(d.prepareRows(primeira, ultima));
        for (int lugar = std::max(0, primeira); lugar <= ultima && lugar < consulta.size(); ++lugar) {
            const qint64 chave = consulta.at(lugar);
            QSqlQuery q = outra.query("select nome, cidade from clientes where codigo = ?", {chave});
            const bool naLista = q.next() && (q.value(1).toString() == "A" || escritasFora.contains(chave));
            QVERIFY2(d.isGone(lugar) == !naLista, qPrintable(QStringLiteral("lugar %1, chave %2").arg(lugar).arg(chave)));
            if (naLista) {
                QCOMPARE(d.valueAt(lugar, 0).toLongLong(), chave);
                QCOMPARE(d.valueAt(lugar, 1).toString(), q.value(0).toString());
            }
        }
    };
    for (int passo = 0; passo < 120 && !QTest::currentTestFailed(); ++passo) {
        switch (r.bounded(9)) {
        case 0: // another station inserts rows in the condition
            outra.exec("insert into clientes (nome, bairro, cidade) values (?, ?, 'A')", {sorteado(r, Nomes, 10), sorteado(r, Bairros, 5)});
            break;
        case 1: // deletes one
            outra.exec("delete from clientes where codigo = ?", {algumaChave()});
            break;
        case 2: { // moves a block to the top of the order (a client renamed)
            const qint64 k = algumaChave();
            outra.exec("update clientes set nome = 'AAA', bairro = null where codigo between ? and ?", {k, k + r.bounded(30)});
            break;
        }
        case 3: // moves rows into the condition
            outra.exec("update clientes set cidade = 'A' where codigo in (select codigo from clientes where cidade = 'B' limit ?)", {r.bounded(5) + 1});
            break;
        case 4: // takes one out
            outra.exec("update clientes set cidade = 'B' where codigo = ?", {algumaChave()});
            break;
        case 5: { // the user deletes the row they stand on
            const int lugar = r.bounded(int(consulta.size()));
            QVERIFY(d.setAbsolutePosition(lugar));
            if (!d.isGone(lugar) && d.deleteCurrent())
                consulta.removeAt(lugar);
            break;
        }
        case 6: { // the user writes through the list, at times out of the condition
            const int lugar = r.bounded(int(consulta.size()));
            QVERIFY(d.setAbsolutePosition(lugar));
            if (d.isGone(lugar))
                break;
            const bool fora = r.bounded(4) == 0;
            QVariantMap valores{{"obs", QStringLiteral("passo %1").arg(passo)}};
            if (fora)
                valores.insert("clientes.cidade", "C");
            if (d.update(valores) && fora)
                escritasFora.insert(consulta.at(lugar));
            break;
        }
        default: { // a move: a place somewhere and the rows in view
            const int lugar = r.bounded(int(consulta.size()));
            confere(lugar - 20, lugar + 20);
            break;
        }
        }
        QCOMPARE(d.recordCount(), consulta.size());
    }
    confere(0, 80);
    confere(int(consulta.size()) - 80, int(consulta.size()) - 1);
    // The walk visits each row still in the list once, in the Consulta's order.
    QList<qint64> esperado;
    for (const qint64 chave : std::as_const(consulta)) {
        const QVariant cidade = outra.scalar("select cidade from clientes where codigo = ?", {chave});
        if (cidade.toString() == "A" || (!cidade.isNull() && escritasFora.contains(chave)))
            esperado.append(chave);
    }
    QList<qint64> visitadas;
    QCOMPARE(d.walkQuietly([&] {
        visitadas.append(d.value("codigo").toLongLong());
        return true;
    }),
             db::DataControl::WalkEnd::Whole);
    QCOMPARE(visitadas, esperado);
}

// The user's own delete leaves the totals at once, and a Consulta given
// up after it keeps them so.
void TstListaConsulta::totaisSemALinhaExcluidaAposCancelar()
{
    QRandomGenerator r(7);
    ProgramFolder pf;
    povoa(pf, r, 6000);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome from clientes where cidade = ? order by nome collate ptbr", {"A"});
    d.setTotals({"sum(clientes.codigo)"});
    QVERIFY(d.refresh());
    QCOMPARE(d.total(0).toLongLong(), pf.scalar("select sum(codigo) from clientes where cidade = 'A'").toLongLong());
    QVERIFY(d.setAbsolutePosition(d.recordCount() / 2));
    const qint64 chave = d.value("codigo").toLongLong();
    const qint64 antes = d.total(0).toLongLong();
    QVERIFY(d.deleteCurrent());
    QCOMPARE(d.total(0).toLongLong(), antes - chave);
    QVERIFY(!d.refresh([](const std::function<bool(db::Connection &)> &) { return false; }));
    QCOMPARE(d.total(0).toLongLong(), antes - chave);
}

// After the user's delete, the list read again stands on the row after the
// deleted one, by its key, whatever another station deleted above it.
void TstListaConsulta::exclusaoFicaNaLinhaSeguinte()
{
    QRandomGenerator r(11);
    ProgramFolder pf;
    povoa(pf, r, 6000);
    const QString fonte = "select codigo, nome from clientes where cidade = ? order by nome collate ptbr desc";
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    QVERIFY(d.refresh());
    const int meio = d.recordCount() / 2;
    QVERIFY(d.setAbsolutePosition(meio));
    const qint64 seguinte = d.valueAt(meio + 1, 0).toLongLong();
    const QList<qint64> consulta = chavesDoSQLite(pf, fonte + ", codigo");
    for (int i = 0; i < 3; ++i)
        pf.exec("delete from clientes where codigo = ?", {consulta.at(i * 7)});
    QVERIFY(d.deleteCurrent());
    d.standOnAfterRefresh(d.absolutePosition());
    QVERIFY(d.refresh());
    QCOMPARE(d.value("codigo").toLongLong(), seguinte);
}

DALMOR_TEST_MAIN(TstListaConsulta)
#include "tst_lista_consulta.moc"
