#include "support.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>
#include <atomic>
#include <limits>
#include <mutex>
#include <thread>

using namespace testsupport;

// A long list's keys read by a few connections side by side: each key
// once, totals as the rows held, a "Cancelar" or a failure never leaving
// a list with rows missing, another station's saves never kept waiting.
class TstListaLeitores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void canceladoComAjudanteLendoNaoDaListaIncompleta();
    void paginaDanificadaLidaPorUmAjudante();
    void paginaDanificadaAtrasDaPrimeira_data();
    void paginaDanificadaAtrasDaPrimeira();
    void outraThreadSalvaDuranteAPassagem_data();
    void outraThreadSalvaDuranteAPassagem();
    void totaisMistosIguaisComUmOuQuatroLeitores();
    void chavesNasPontasDos64Bits_data();
    void chavesNasPontasDos64Bits();
    void linhasInteirasComQuatroLeitores();
};

namespace {
// A table whose rows cost the engine a while each (the condition hashes a
// large blob): a slice of a few thousand keys takes a few hundred ms.
const char *const Pesada = "select codigo, v from pesados where length(hex(zeroblob(100000 + codigo % 2))) > 0 order by v";

void criaPesados(ProgramFolder &pf, int linhas)
{
    pf.exec("create table pesados (codigo integer primary key, v)");
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
            "insert into pesados select i, i % 97 from n",
            {linhas});
}
} // namespace

// The user's "Cancelar" is asked while the pass's own connection, done with
// its ranges, waits for a helper still reading its slice (the last range
// costs the engine a second, the one before it a moment). The pass must end
// as cancelled, or hold every row: never a list whose helper's rows are
// dropped while it says it is whole.
void TstListaLeitores::canceladoComAjudanteLendoNaoDaListaIncompleta()
{
    ProgramFolder pf;
    criaPesados(pf, 6000);
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 2500, 1750, {}, false, 100, 2});
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, v from pesados where length(hex(zeroblob(case when codigo > 4250 then 1000000 "
                      "when codigo > 2500 then 50000 else 0 end))) >= 0 order by v");
    bool lida = false;
    {
        // "Cancelar" already clicked when the progress is next asked.
        const db::WhileLockWaits cancelar([] { return false; });
        lida = d.refresh();
    }
    db::DataControl::setSlicing(antes);
    QVERIFY2(!lida || d.recordCount() == 6000,
             qPrintable(QStringLiteral("refresh() said read, with %1 rows of 6000").arg(d.recordCount())));
}

// A damaged page in the ranges a helper reads: the list is never shown
// with rows missing; the user is told the file is damaged.
void TstListaLeitores::paginaDanificadaLidaPorUmAjudante()
{
    ProgramFolder pf;
    clientesComNotas(pf, 3000);
    if (!hasPageTable(pf.dataFile()))
        QSKIP("this SQLite has no dbstat table to find a page with");
    // Late in the table: past the first slices, which this connection reads.
    QVERIFY(damageTablePage(pf.dataFile(), "clientes", 0.75) > 0);
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 64, 64, {}, false, 100, 4});
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome, obs from clientes order by nome desc");
    const bool lida = d.refresh();
    db::DataControl::setSlicing(antes);
    QVERIFY2(!lida, qPrintable(QStringLiteral("read %1 rows of a damaged file").arg(d.recordCount())));
    QVERIFY2(d.lastError().contains("danificado"), qPrintable(d.lastError()));
}

void TstListaLeitores::paginaDanificadaAtrasDaPrimeira_data()
{
    QTest::addColumn<bool>("aoSeguir");
    QTest::addColumn<int>("linhas");
    QTest::newRow("na passagem das chaves") << false << 8000;
    QTest::newRow("ao seguir outra estação") << true << 8000;
    // A short list follows by its keys on the list's own connection.
    QTest::newRow("lista curta ao seguir outra estação") << true << 3000;
}

// The same page met by the pass behind a first page the engine gave at
// once, or by the pass that follows another station's save: whatever
// settles on the list's totals (a receipt) is told they are not whole.
void TstListaLeitores::paginaDanificadaAtrasDaPrimeira()
{
    QFETCH(bool, aoSeguir);
    QFETCH(int, linhas);
    ProgramFolder pf;
    clientesComNotas(pf, linhas);
    if (!hasPageTable(pf.dataFile()))
        QSKIP("this SQLite has no dbstat table to find a page with");
    if (!aoSeguir)
        QVERIFY(damageTablePage(pf.dataFile(), "clientes", 0.75) > 0);
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 64, 64, {}});
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome, obs from clientes order by codigo");
    d.setTotals({QStringLiteral("sum(length(obs))")});
    QVERIFY(d.refreshBehind([&](const auto &count) {
        db::Connection c(d.databaseName());
        return count(c);
    }));
    if (aoSeguir) {
        QVERIFY(d.awaitWhole());
        QCOMPARE(d.total(0).toInt(), linhas * 200);
        QVERIFY(damageTablePage(pf.dataFile(), "clientes", 0.75) > 0);
        db::Connection outra(pf.dataFile());
        QVERIFY(outra.exec("update clientes set nome = 'OUTRO' where codigo = 1"));
    }
    // Waited for under the progress, given up only well past any read of
    // these rows: a damaged page is no other station's lock to wait out.
    QElapsedTimer espera;
    espera.start();
    ProgressAnswer progresso([&](const QString &) { return espera.elapsed() < 4000; });
    const bool inteira = d.awaitTotals();
    db::DataControl::setSlicing(antes);
    QVERIFY(!inteira);
    QCOMPARE(d.hasReadFailure(), !aoSeguir);
    QVERIFY2(d.lastError().contains("danificado"), qPrintable(d.lastError()));
    QVERIFY(d.total(0).isNull());
}

void TstListaLeitores::outraThreadSalvaDuranteAPassagem_data()
{
    QTest::addColumn<int>("semente");
    const int n = std::max(4, qEnvironmentVariableIntValue("LEITORES_SEMENTES"));
    for (int s = 1; s <= n; ++s)
        QTest::newRow(qPrintable(QStringLiteral("semente %1").arg(s))) << s;
}

// Another station saves from a thread of its own, as fast as it can, while
// four connections read the keys: no save is refused (how long one waits
// is the bench's to time), no key is held twice, and every row it never touched is in the list, in
// SQLite's order.
void TstListaLeitores::outraThreadSalvaDuranteAPassagem()
{
    QFETCH(int, semente);
    ProgramFolder pf;
    {
        db::Connection c(pf.dataFile());
        db::Transaction tx(c);
        QRandomGenerator r{quint32(semente)};
        for (int i = 0; i < 40000; ++i)
            QVERIFY(c.exec("insert into clientes (nome, bairro, cidade) values (?, ?, ?)",
                           {QStringLiteral("N%1").arg(r.bounded(5000)), QStringLiteral("B%1").arg(r.bounded(9)),
                            r.bounded(4) == 0 ? "B" : "A"}));
        QVERIFY(tx.commit());
    }
    const QString fonte = "select codigo, nome, bairro from clientes where cidade = ? order by nome, bairro desc";
    const qint64 maior = pf.scalar("select max(codigo) from clientes").toLongLong();
    std::atomic<bool> para{false};
    std::atomic<int> recusadas{0};
    std::atomic<int> salvas{0};
    QSet<qint64> tocadas;
    std::mutex tocadasLock;
    std::thread outra([&] {
        db::Connection c(pf.dataFile());
        QRandomGenerator r{quint32(semente * 7919)};
        while (!para.load()) {
            const qint64 k = 1 + r.bounded(int(maior));
            bool ok = true;
            switch (r.bounded(5)) {
            case 0:
                ok = c.exec("insert into clientes (nome, bairro, cidade) values ('Nova', 'Sé', 'A')");
                break;
            case 1:
                ok = c.exec("delete from clientes where codigo = ?", {k});
                break;
            case 2:
                ok = c.exec("update clientes set nome = 'AAA' where codigo between ? and ?", {k, k + 20});
                break;
            case 3:
                ok = c.exec("update clientes set cidade = 'A' where codigo = ?", {k});
                break;
            default:
                ok = c.exec("update clientes set cidade = 'B' where codigo = ?", {k});
                break;
            }
            if (!ok)
                ++recusadas;
            ++salvas;
            {
                const std::lock_guard hold(tocadasLock);
                for (qint64 j = k; j <= k + 20; ++j)
                    tocadas.insert(j);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 256, 0, {}, false, 100, 4});
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    const bool lida = d.refresh();
    para = true;
    outra.join();
    db::DataControl::setSlicing(antes);
    QVERIFY(lida);
    QVERIFY(salvas.load() > 0);
    QCOMPARE(recusadas.load(), 0);
    // Every key once; every untouched row of the condition there.
    QSet<qint64> vistas;
    QVERIFY(d.prepareRows(0, d.recordCount() - 1));
    for (int i = 0; i < d.recordCount(); ++i) {
        const qint64 k = d.valueAt(i, 0).toLongLong();
        if (d.isGone(i))
            continue;
        QVERIFY2(!vistas.contains(k), qPrintable(QStringLiteral("key %1 twice").arg(k)));
        vistas.insert(k);
    }
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select codigo from clientes where cidade = 'A'");
    while (q.next()) {
        const qint64 k = q.value(0).toLongLong();
        if (k <= maior && !tocadas.contains(k))
            QVERIFY2(vistas.contains(k), qPrintable(QStringLiteral("untouched key %1 missing").arg(k)));
    }
}

// Whole numbers, reals and Nulls spread so each reader meets its own mix:
// the totals of four readers are those of one, to the bit.
void TstListaLeitores::totaisMistosIguaisComUmOuQuatroLeitores()
{
    ProgramFolder pf;
    pf.exec("create table mistos (codigo integer primary key, valor, outro)");
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 30000) "
            "insert into mistos select i, case when i % 1000 = 7 then i + 0.1 when i % 13 = 0 then null "
            "else 9007199254740993 + i end, case when i > 20000 then 0.5 else null end from n");
    QVariantList totais[2];
    for (int k = 0; k < 2; ++k) {
        const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 64, 256, {}, false, 100, k == 0 ? 1 : 4});
        db::DataControl d;
        QVERIFY(d.setDatabaseName(pf.dataFile()));
        d.setRecordSource(QStringLiteral("select codigo, valor, outro from mistos order by valor desc"));
        d.setTotals({QStringLiteral("sum(mistos.valor)"), QStringLiteral("sum(mistos.outro)")});
        const bool lida = d.refresh();
        db::DataControl::setSlicing(antes);
        QVERIFY(lida);
        QCOMPARE(d.recordCount(), 30000);
        totais[k] = {d.total(0), d.total(1)};
    }
    QCOMPARE(totais[1], totais[0]);
}

// Keys at both ends of the 64-bit numbers, few between: the ranges grow
// wide; each key once with four readers.
void TstListaLeitores::chavesNasPontasDos64Bits_data()
{
    QTest::addColumn<int>("leitores");
    QTest::addColumn<int>("acima");
    QTest::newRow("um leitor") << 1 << 1;
    QTest::newRow("quatro leitores") << 4 << 1;
}

void TstListaLeitores::chavesNasPontasDos64Bits()
{
    QFETCH(int, leitores);
    QFETCH(int, acima);
    ProgramFolder pf;
    pf.exec("create table pontas (codigo integer primary key, nome)");
    QList<qint64> chaves;
    for (qint64 i = 0; i < 3000; ++i)
        chaves << std::numeric_limits<qint64>::min() + acima + i << std::numeric_limits<qint64>::max() - i << i * 1000003;
    {
        db::Connection c(pf.dataFile());
        db::Transaction tx(c);
        for (const qint64 k : chaves)
            QVERIFY(c.exec("insert into pontas values (?, ?)", {k, QString::number(k % 977)}));
        QVERIFY(tx.commit());
    }
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 64, 0, {}, false, 100, leitores});
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(QStringLiteral("select codigo, nome from pontas order by nome, codigo"));
    const bool lida = d.refresh();
    db::DataControl::setSlicing(antes);
    QVERIFY(lida);
    QCOMPARE(d.recordCount(), chaves.size());
    QVERIFY(d.prepareRows(0, d.recordCount() - 1));
    QList<qint64> esperado;
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select codigo from pontas order by nome, codigo");
    while (q.next())
        esperado << q.value(0).toLongLong();
    QList<qint64> lidas;
    for (int i = 0; i < d.recordCount(); ++i)
        lidas << d.valueAt(i, 0).toLongLong();
    QCOMPARE(lidas, esperado);
}

// A printout's rows read whole beside their keys by four connections: each
// row is its key's, in SQLite's order.
void TstListaLeitores::linhasInteirasComQuatroLeitores()
{
    ProgramFolder pf;
    pf.exec("create table linhas (codigo integer primary key, nome, valor)");
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 40000) "
            "insert into linhas select i, 'N' || (i * 7919 % 1000), case when i % 3 = 0 then i + 0.5 else i end from n");
    const QString fonte = "select codigo, nome, valor from linhas order by nome desc, valor";
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 64, 512, {}, false, 100, 4});
    db::Connection c(pf.dataFile());
    db::DataControl d(c, nullptr);
    d.setRecordSource(fonte);
    QList<QPair<qint64, QString>> lidas;
    const bool lida = d.readEveryRow(
        [&](const QByteArray &row) {
            lidas.append({db::packedValue(row, d.fieldIndex("codigo")).toLongLong(),
                          db::packedValue(row, d.fieldIndex("nome")).toString() + "|"
                              + db::packedValue(row, d.fieldIndex("valor")).toString()});
            return true;
        },
        {});
    db::DataControl::setSlicing(antes);
    QVERIFY(lida);
    QList<QPair<qint64, QString>> esperadas;
    QSqlQuery q = c.query(fonte + ", codigo");
    while (q.next())
        esperadas.append({q.value(0).toLongLong(), q.value(1).toString() + "|" + q.value(2).toString()});
    QCOMPARE(lidas.size(), esperadas.size());
    QCOMPARE(lidas, esperadas);
}

QTEST_MAIN(TstListaLeitores)
#include "tst_lista_leitores.moc"
