#include "lista_em_grade.h"

#include <QtTest>
#include <thread>

using namespace testsupport;

// The totals of a list always add the rows it holds: the Consulta's shares
// less the rows deleted through it, followed once the file changed where
// the list follows it (a short list), after the user's own adds and writes
// too; lists copied at their Consulta read theirs and drop a deleted row
// from every place. Rows added through the list follow the file as any
// row; the order kept in memory is the one the engine gives.

namespace {

struct Lista : ListaEmGrade {
    Lista(const ProgramFolder &pf, const QString &sql, const QVariantList &valores = {})
        : ListaEmGrade(pf.dataFile(), sql, valores, QStringLiteral("itens"))
    {
        d.setTotals({QStringLiteral("sum(centavos(itens.valor))")});
    }
    qint64 total() const { return d.total(0).toLongLong(); }
    qint64 noArquivo(const QString &condicao)
    {
        return outra.scalar(QStringLiteral("select coalesce(sum(centavos(valor)), 0) from itens where %1").arg(condicao)).toLongLong();
    }
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&grade, k, m); }
};

} // namespace

class TstListaTotais : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void excluirLinhaMudadaTiraAParteContada_data();
    void excluirLinhaMudadaTiraAParteContada();
    void listaCurtaSegueOArquivoDepoisDoUsuario();
    void listaLongaSegueOArquivo();
    void listaLongaSegueOArquivoSejamQuaisForemAsChaves_data();
    void listaLongaSegueOArquivoSejamQuaisForemAsChaves();
    void copiaLeSeusTotais_data();
    void copiaLeSeusTotais();
    void copiaRepetidaExcluiEmTodoLugar();
    void copiaRecusaLinhaTiradaPelaOutra();
    void incluidaTiradaPelaOutraEhRecusada_data();
    void incluidaTiradaPelaOutraEhRecusada();
    void incluidaTiradaEPostaDeVoltaReaparece();
    void ordemEmMemoriaEhADoSQLite_data();
    void ordemEmMemoriaEhADoSQLite();
    void leitoresLadoALadoSomamInteirosEReais();

private:
    std::unique_ptr<ProgramFolder> m_pf;
};

void TstListaTotais::init()
{
    m_pf = std::make_unique<ProgramFolder>();
    m_pf->exec("create table itens (codigo integer primary key autoincrement, nome text, grupo integer, valor real, pai integer)");
    m_pf->exec("create index itens_grupo on itens (grupo)");
    m_pf->exec("create table repeticoes (n integer)");
    m_pf->exec("insert into repeticoes values (1), (2), (3)");
    db::Connection c(m_pf->dataFile());
    QVERIFY(c.exec("pragma synchronous = off"));
    db::Transaction tx(c);
    // Group 1: 200 rows of 1; group 2: 5 001 rows of 1 (a long list).
    for (const auto &[grupo, linhas] : {std::pair{1, 200}, std::pair{2, 5001}})
        for (int i = 0; i < linhas; ++i)
            QVERIFY(c.exec("insert into itens (nome, grupo, valor, pai) values (?, ?, 1, ?)",
                           {QStringLiteral("N%1").arg(i % 7), grupo, i % 3 + 1}));
    QVERIFY(tx.commit());
}

void TstListaTotais::excluirLinhaMudadaTiraAParteContada_data()
{
    QTest::addColumn<int>("grupo");
    QTest::newRow("curta") << 1;
    QTest::newRow("longa") << 2;
}

// Another station changes the first row's amount; the user deletes it
// through the list: the total is the file's, not less the new amount; a
// Consulta given up then keeps it.
void TstListaTotais::excluirLinhaMudadaTiraAParteContada()
{
    QFETCH(int, grupo);
    Lista l(*m_pf, QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by codigo"), {grupo});
    QVERIFY(l.consulta());
    const qint64 contado = l.total();
    QCOMPARE(contado, l.noArquivo(QStringLiteral("grupo = %1").arg(grupo)));
    const qint64 primeira = l.d.value("codigo").toLongLong();
    QVERIFY(l.outra.exec("update itens set valor = 1000 where codigo = ?", {primeira}));
    l.tecla(Qt::Key_Down);
    l.tecla(Qt::Key_Up);
    QCOMPARE(l.d.value("valor").toDouble(), 1000.0);
    QVERIFY(l.d.deleteCurrent());
    QCOMPARE(l.total(), l.noArquivo(QStringLiteral("grupo = %1").arg(grupo)));
    QCOMPARE(l.total(), contado - 100);
    QVERIFY(!l.d.refresh([](const auto &) { return false; }));
    QCOMPARE(l.total(), contado - 100);
    QCOMPARE(l.d.recordCount(), grupo == 1 ? 199 : 5000);
}

// A short list adds the row added through it, the user's own write of an
// amount, and then another station's save.
void TstListaTotais::listaCurtaSegueOArquivoDepoisDoUsuario()
{
    Lista l(*m_pf, QStringLiteral("select codigo, nome, valor, grupo from itens where grupo = ? order by codigo"), {1});
    QVERIFY(l.consulta());
    QCOMPARE(l.total(), 20000);
    QVERIFY(l.d.addNew({{QStringLiteral("nome"), QStringLiteral("NOVA")}, {QStringLiteral("grupo"), 1}, {QStringLiteral("valor"), 50}}));
    QCOMPARE(l.d.recordCount(), 201);
    QCOMPARE(l.total(), 25000);
    QVERIFY(l.outra.exec("update itens set valor = 100 where codigo = 1"));
    l.tecla(Qt::Key_Home, Qt::ControlModifier);
    l.tecla(Qt::Key_PageDown);
    QCOMPARE(l.total(), l.noArquivo(QStringLiteral("grupo = 1")));
    QVERIFY(l.d.setAbsolutePosition(1));
    QVERIFY(l.d.update({{QStringLiteral("valor"), 77}}));
    l.tecla(Qt::Key_PageDown);
    l.tecla(Qt::Key_PageDown);
    QCOMPARE(l.total(), l.noArquivo(QStringLiteral("grupo = 1")));
    // The added row, taken out elsewhere, leaves the totals; put back, it is in them again.
    const qint64 nova = l.d.lastKey();
    QVERIFY(l.outra.exec("update itens set grupo = 9 where codigo = ?", {nova}));
    l.tecla(Qt::Key_Up);
    QCOMPARE(l.total(), l.noArquivo(QStringLiteral("grupo = 1")));
    QVERIFY(l.outra.exec("update itens set grupo = 1 where codigo = ?", {nova}));
    l.tecla(Qt::Key_Up);
    QCOMPARE(l.total(), l.noArquivo(QStringLiteral("grupo = 1")));
}

// A long list's totals follow the file behind it once a move sees it
// changed: after saves between the slices of its keys (read by three
// connections side by side) (a transfer between
// two rows, each its own unit, kept whole) and after a change and a delete
// once it is whole.
void TstListaTotais::listaLongaSegueOArquivo()
{
    Lista l(*m_pf, QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo"), {2});
    const qint64 primeira = l.outra.scalar("select min(codigo) from itens where grupo = 2").toLongLong();
    const qint64 ultima = l.outra.scalar("select max(codigo) from itens where grupo = 2").toLongLong();
    const db::DataControl::Slicing antes = db::DataControl::setSlicing(
        {0, 64, 64, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, true, 60000, 3});
    QVERIFY(l.d.refreshBehind([this](const auto &count) {
        db::Connection c(m_pf->dataFile());
        return count(c);
    }));
    QVERIFY(!l.d.isWhole());
    while (!l.d.isWhole()) {
        db::Transaction tx(l.outra);
        QVERIFY(l.outra.exec("update itens set valor = valor + 1 where codigo = ?", {primeira}));
        QVERIFY(l.outra.exec("update itens set valor = valor - 1 where codigo = ?", {ultima}));
        QVERIFY(tx.commit());
        QTest::qWait(2);
    }
    db::DataControl::setSlicing(antes);
    l.grade.setFocus();
    l.tecla(Qt::Key_Down);
    QTRY_COMPARE(l.total(), l.noArquivo(QStringLiteral("grupo = 2")));
    QVERIFY(l.outra.exec("update itens set valor = 1000 where codigo = ?", {primeira + 7}));
    QVERIFY(l.outra.exec("delete from itens where codigo = ?", {primeira + 9}));
    l.tecla(Qt::Key_Down);
    QTRY_COMPARE(l.total(), l.noArquivo(QStringLiteral("grupo = 2")));
}

// The shares read again are met with the list's places by their keys:
// keys close together, spread far apart, and at both ends of their range.
void TstListaTotais::listaLongaSegueOArquivoSejamQuaisForemAsChaves_data()
{
    QTest::addColumn<qint64>("primeira");
    QTest::addColumn<qint64>("passo");
    QTest::newRow("juntas") << qint64(1'000'000) << qint64(1);
    QTest::newRow("espalhadas") << qint64(-3) << qint64(1'000'003);
    QTest::newRow("nas pontas") << std::numeric_limits<qint64>::min() + 1 << std::numeric_limits<qint64>::max() / 2600;
}

void TstListaTotais::listaLongaSegueOArquivoSejamQuaisForemAsChaves()
{
    QFETCH(qint64, primeira);
    QFETCH(qint64, passo);
    {
        db::Connection c(m_pf->dataFile());
        db::Transaction tx(c);
        for (qint64 i = 0; i < 5200; ++i)
            QVERIFY(c.exec("insert into itens (codigo, nome, grupo, valor) values (?, ?, 3, ?)",
                           {primeira + i * passo, QStringLiteral("N%1").arg(i % 11), double(i % 5)}));
        QVERIFY(tx.commit());
    }
    Lista l(*m_pf, QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo"), {3});
    QVERIFY(l.d.refresh());
    QTRY_VERIFY(l.d.isWhole());
    QCOMPARE(l.total(), l.noArquivo(QStringLiteral("grupo = 3")));
    l.grade.setFocus();
    for (const qint64 i : {qint64(0), qint64(2600), qint64(5199)}) {
        QVERIFY(l.outra.exec("update itens set valor = valor + 1000 where codigo = ?", {primeira + i * passo}));
        QVERIFY(l.outra.exec("delete from itens where codigo = ?", {primeira + (i == 5199 ? i - 1 : i + 1) * passo}));
        l.tecla(Qt::Key_Down);
        QTRY_COMPARE(l.total(), l.noArquivo(QStringLiteral("grupo = 3")));
    }
}

void TstListaTotais::copiaLeSeusTotais_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint64>("total");
    QTest::newRow("distinct") << QStringLiteral("select distinct codigo, nome, valor from itens where grupo = 1 order by nome") << qint64(20000);
    QTest::newRow("limit") << QStringLiteral("select codigo, nome, valor from itens where grupo = 1 order by nome limit 6") << qint64(600);
    QTest::newRow("group by") << QStringLiteral("select pai as codigo, sum(valor) as valor from itens where grupo = 1 group by pai")
                              << qint64(20000);
}

// A list copied at its Consulta reads its totals; a row deleted through
// it leaves them where the copy holds what they add.
void TstListaTotais::copiaLeSeusTotais()
{
    QFETCH(QString, sql);
    QFETCH(qint64, total);
    Lista l(*m_pf, sql);
    QVERIFY(l.consulta());
    QCOMPARE(l.total(), total);
    if (sql.contains(QLatin1String("group by")))
        return;
    QVERIFY(l.d.deleteCurrent());
    QCOMPARE(l.total(), total - 100);
}

// A join that repeats a row, read from a copy: deleting it takes it from
// every place, and its shares from the totals.
void TstListaTotais::copiaRepetidaExcluiEmTodoLugar()
{
    m_pf->exec("update itens set grupo = 5 where codigo in (1, 2, 3)");
    m_pf->exec("update itens set pai = 1 where codigo in (1, 3)");
    m_pf->exec("update itens set pai = 3 where codigo = 2");
    // Row 2 stands at three places, rows 1 and 3 at one each.
    Lista l(*m_pf, QStringLiteral("select itens.codigo, itens.nome, itens.valor from itens join repeticoes on repeticoes.n <= itens.pai "
                                  "where itens.grupo = 5 order by itens.codigo"));
    QVERIFY(l.consulta());
    QCOMPARE(l.d.recordCount(), 5);
    QCOMPARE(l.total(), 500);
    QVERIFY(l.d.setAbsolutePosition(1));
    QCOMPARE(l.d.value("codigo").toLongLong(), 2);
    QVERIFY(l.d.deleteCurrent());
    QCOMPARE(l.d.recordCount(), 2);
    QCOMPARE(l.total(), 200);
    QList<qint64> visitadas;
    QCOMPARE(l.d.walkQuietly([&] {
        visitadas.append(l.d.value("codigo").toLongLong());
        return true;
    }),
             db::DataControl::WalkEnd::Whole);
    QCOMPARE(visitadas, (QList<qint64>{1, 3}));
}

// A copy's row another station took out of its condition is not written.
void TstListaTotais::copiaRecusaLinhaTiradaPelaOutra()
{
    Lista l(*m_pf, QStringLiteral("select distinct codigo, nome, valor from itens where grupo = 1 order by nome"));
    QVERIFY(l.consulta());
    const QVariant codigo = l.d.value("codigo");
    QVERIFY(l.outra.exec("update itens set grupo = 9 where codigo = ?", {codigo}));
    QVERIFY(!l.d.update({{QStringLiteral("nome"), QStringLiteral("GRAVADO")}}));
    QCOMPARE(l.d.lastError(), QStringLiteral("O registro foi alterado por outra estação."));
    QVERIFY(!l.d.deleteCurrent());
    QCOMPARE(l.outra.scalar("select nome from itens where codigo = ?", {codigo}).toString().startsWith(u'N'), true);
}

void TstListaTotais::incluidaTiradaPelaOutraEhRecusada_data()
{
    QTest::addColumn<bool>("exclui");
    QTest::newRow("gravar") << false;
    QTest::newRow("excluir") << true;
}

// A row added through the list that another station then took out of the
// condition is refused like a row of the Consulta.
void TstListaTotais::incluidaTiradaPelaOutraEhRecusada()
{
    QFETCH(bool, exclui);
    Lista l(*m_pf, QStringLiteral("select codigo, nome, valor, grupo from itens where grupo = ? order by codigo"), {1});
    QVERIFY(l.consulta());
    QVERIFY(l.d.addNew({{QStringLiteral("nome"), QStringLiteral("NOVA")}, {QStringLiteral("grupo"), 1}, {QStringLiteral("valor"), 2}}));
    const qint64 nova = l.d.lastKey();
    QVERIFY(l.outra.exec("update itens set grupo = 9 where codigo = ?", {nova}));
    QVERIFY(exclui ? !l.d.deleteCurrent() : !l.d.update({{QStringLiteral("nome"), QStringLiteral("GRAVADO")}}));
    QCOMPARE(l.d.lastError(), QStringLiteral("O registro foi alterado por outra estação."));
    QCOMPARE(l.outra.scalar("select nome from itens where codigo = ?", {nova}).toString(), QStringLiteral("NOVA"));
}

// Taken out of the list by another station and put back, a row added
// through the list shows again, and a walk visits it.
void TstListaTotais::incluidaTiradaEPostaDeVoltaReaparece()
{
    Lista l(*m_pf, QStringLiteral("select codigo, nome, valor, grupo from itens where grupo = ? order by codigo"), {1});
    QVERIFY(l.consulta());
    QVERIFY(l.d.addNew({{QStringLiteral("nome"), QStringLiteral("NOVA")}, {QStringLiteral("grupo"), 1}, {QStringLiteral("valor"), 2}}));
    const qint64 nova = l.d.lastKey();
    const int ultima = l.d.recordCount() - 1;
    QVERIFY(l.outra.exec("update itens set grupo = 9 where codigo = ?", {nova}));
    l.tecla(Qt::Key_Up);
    QVERIFY(l.d.isGone(ultima));
    QVERIFY(l.outra.exec("update itens set grupo = 1, nome = 'DE VOLTA' where codigo = ?", {nova}));
    l.tecla(Qt::Key_Down);
    QVERIFY(!l.d.isGone(ultima));
    QCOMPARE(l.d.valueAt(ultima, 1).toString(), QStringLiteral("DE VOLTA"));
    int visitas = 0;
    l.d.walkQuietly([&] {
        visitas += l.d.value("codigo").toLongLong() == nova ? 1 : 0;
        return true;
    });
    QCOMPARE(visitas, 1);
}

void TstListaTotais::ordemEmMemoriaEhADoSQLite_data()
{
    QTest::addColumn<QString>("criacao");
    QTest::addColumn<QString>("sql");
    QTest::newRow("coluna declarada nocase") << QStringLiteral("create table t (codigo integer primary key, nome text collate nocase, pai integer)")
                                             << QStringLiteral("select codigo, nome from t order by nome");
    QTest::newRow("coluna declarada rtrim") << QStringLiteral("create table t (codigo integer primary key, nome text collate rtrim, pai integer)")
                                            << QStringLiteral("select codigo, nome from t order by nome desc");
    QTest::newRow("junção consigo pelo apelido")
        << QStringLiteral("create table t (codigo integer primary key, nome text, pai integer)")
        << QStringLiteral("select t.codigo as codigo, t.nome as nome, p.nome as painome from t left join t p on p.codigo = t.pai "
                          "order by painome");
    QTest::newRow("collate na subconsulta")
        << QStringLiteral("create table t (codigo integer primary key, nome text, pai integer)")
        << QStringLiteral("select codigo, n from (select codigo, nome collate nocase as n from t) order by n");
}

// The keys sorted in memory come in the order the engine's own order by gives.
void TstListaTotais::ordemEmMemoriaEhADoSQLite()
{
    QFETCH(QString, criacao);
    QFETCH(QString, sql);
    m_pf->exec(criacao);
    const QStringList nomes{"b", "B", "a", "C", "b ", "A", "c", "a"};
    for (int i = 0; i < 40; ++i)
        m_pf->exec(QStringLiteral("insert into t (codigo, nome, pai) values (%1, '%2', %3)")
                       .arg(i + 1)
                       .arg(nomes[i % nomes.size()])
                       .arg((i * 7) % 40 + 1));
    ListaEmGrade l(m_pf->dataFile(), sql, {}, QStringLiteral("t"));
    QVERIFY(l.consulta());
    QList<qint64> esperada;
    QSqlQuery q = l.outra.query(QStringLiteral("select codigo from (%1)").arg(sql + QStringLiteral(", codigo")));
    while (q.next())
        esperada.append(q.value(0).toLongLong());
    QList<qint64> lista;
    for (int i = 0; i < l.d.recordCount(); ++i)
        lista.append(l.d.valueAt(i, 0).toLongLong());
    QCOMPARE(lista, esperada);
}

// The slices read side by side by three connections, each summing its own
// rows: whole numbers in most, reals in a stretch one of them reads. The
// total is the file's, the whole numbers taken as reals.
void TstListaTotais::leitoresLadoALadoSomamInteirosEReais()
{
    m_pf->exec("create table mistos (codigo integer primary key, valor)");
    m_pf->exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 6000) "
               "insert into mistos select i, case when i between 2000 and 2100 then 0.25 else 1 end from n");
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 64, 64, {}, false, 100, 3});
    db::DataControl d;
    QVERIFY(d.setDatabaseName(m_pf->dataFile()));
    d.setRecordSource(QStringLiteral("select codigo, valor from mistos order by valor desc"));
    d.setTotals({QStringLiteral("sum(mistos.valor)")});
    const bool lida = d.refresh();
    db::DataControl::setSlicing(antes);
    QVERIFY(lida);
    QCOMPARE(d.recordCount(), 6000);
    QCOMPARE(d.total(0).toDouble(), 5899 + 101 * 0.25);
    QCOMPARE(d.total(0), m_pf->scalar("select sum(valor) from mistos"));
    QVERIFY(d.prepareRows(0, 1));
    QCOMPARE(d.valueAt(0, 0).toLongLong(), 1);
}

QTEST_MAIN(TstListaTotais)
#include "tst_lista_totais.moc"
