#include "lista_em_grade.h"

#include <QtTest>
#include <random>
#include <thread>

using namespace testsupport;

// Two stations on one file, a row the user's own write took out of the
// list's condition: what the other station then does to it (deletes it,
// changes it) shows in the row and in the list's totals as the file
// holds it.

namespace {

QString valorTexto(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

// The list's rows to the end, and the totals followed: a few moves. A
// long list's totals follow behind it: they are compared as they come.
void andaAteOsTotais(ListaEmGrade &l)
{
    for (int i = 0; i < 200 && (i < 3 || l.d.total(0).isNull()); ++i) {
        QTest::keyClick(&l.grade, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&l.grade, Qt::Key_Home, Qt::ControlModifier);
        QTest::qWait(20);
    }
    l.grade.viewport()->repaint();
}

// The items of group 1 with their parents' labels, and without.
const QString ComPais = QStringLiteral("select itens.codigo, itens.nome, itens.valor, pais.rotulo from itens left join pais on "
                                       "pais.codigo = itens.pai where itens.grupo = ? order by itens.nome, itens.codigo");
const QString SoItens =
    QStringLiteral("select itens.codigo, itens.nome, itens.valor from itens where itens.grupo = ? order by itens.nome, itens.codigo");

// n more rows of group 1: a list past 5 000 rows has its totals followed
// behind it.
bool alonga(const QString &arquivo, int n)
{
    db::Connection c(arquivo);
    return c.exec("insert into itens (nome, grupo, valor, pai) with recursive n(i) as (select 1 union all select i + 1 from n "
                  "where i < ?) select 'Z' || i, 1, 1, 1 from n",
                  {n});
}

// The list read whole, its total the values' sum.
bool leComTotal(ListaEmGrade &l)
{
    l.d.setTotals({QStringLiteral("sum(centavos(itens.valor))")});
    return l.consulta() && l.d.awaitWhole();
}

// The second row, taken out of the list by the user's own write: its
// place, and its key (0 when the write failed).
std::pair<int, qint64> tiraASegunda(ListaEmGrade &l, const QVariantMap &valores = {{QStringLiteral("grupo"), 7}})
{
    QTest::keyClick(&l.grade, Qt::Key_Down);
    const int linha = l.d.absolutePosition();
    const qint64 codigo = l.grade.model()->index(linha, 0).data().toLongLong();
    return {linha, l.d.update(valores) ? codigo : 0};
}

// The sum of the values shown, in cents, the rows gone aside.
qint64 somaMostrada(ListaEmGrade &l, int coluna)
{
    qint64 soma = 0;
    for (int i = 0; i < l.d.recordCount(); ++i) {
        if (!l.d.isGone(i))
            soma += qRound64(l.grade.model()->index(i, coluna).data().toDouble() * 100);
    }
    return soma;
}

} // namespace

class TstListaLinhaPropriaSegue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void linhaPropriaSomaNosTotaisOQueMostra_data();
    void linhaPropriaSomaNosTotaisOQueMostra();
    void linhaPropriaApagadaPelaOutraSaiDoTotal_data();
    void linhaPropriaApagadaPelaOutraSaiDoTotal();
    void linhaPropriaComPalavrasEmTextoSegueOArquivo_data();
    void linhaPropriaComPalavrasEmTextoSegueOArquivo();
    void linhaPropriaSobTravaDaOutraNoFimDoPasso();
    void consultasSeguidasEnquantoOPassoAcaba();
    void linhaPropriaDeVoltaETiradaPelaOutra();
    void linhaPropriaComCondicaoNaTabelaJuntada();
    void linhaPropriaLidaSobTravaDaOutra();

private:
    std::unique_ptr<ProgramFolder> m_pf;
};

void TstListaLinhaPropriaSegue::init()
{
    m_pf = std::make_unique<ProgramFolder>();
    criaPaisEItens(*m_pf);
    m_pf->exec("create index itens_pai on itens (pai)");
    db::Connection c(m_pf->dataFile());
    QVERIFY(c.exec("pragma synchronous = off"));
    db::Transaction tx(c);
    std::mt19937 rng(7);
    for (int i = 1; i <= 10; ++i)
        QVERIFY(c.exec("insert into pais (rotulo) values (?)", {QStringLiteral("PAI %1").arg(i)}));
    static const char *const nomes[] = {"ANA", "BRUNO", "CARLA", "DAVI", "ÉRICA", "FÁBIO", "GIL", "HELENA"};
    for (int i = 0; i < 200; ++i)
        QVERIFY(c.exec("insert into itens (nome, grupo, valor, pai, obs) values (?, 1, ?, ?, 'x')",
                       {QString::fromUtf8(nomes[rng() % 8]), double(rng() % 40) / 4 + 1, 1 + int(rng() % 10)}));
    QVERIFY(tx.commit());
}

void TstListaLinhaPropriaSegue::linhaPropriaSomaNosTotaisOQueMostra_data()
{
    QTest::addColumn<bool>("volta"); // put back into the condition by the user
    QTest::addColumn<bool>("longa"); // its totals followed behind it
    QTest::newRow("fora da condição") << false << false;
    QTest::newRow("de volta à condição") << true << false;
    QTest::newRow("fora da condição, lista longa") << false << true;
}

// The user takes a row out of the condition (and may put it back), then
// the other station changes that row's value and the name of its parent.
// Out or back, the row shows them as the file holds them, and the total
// adds the rows the list shows, that one among them.
void TstListaLinhaPropriaSegue::linhaPropriaSomaNosTotaisOQueMostra()
{
    QFETCH(bool, volta);
    QFETCH(bool, longa);
    if (longa)
        QVERIFY(alonga(m_pf->dataFile(), 5000));
    ListaEmGrade l(m_pf->dataFile(), ComPais, {1}, QStringLiteral("itens"));
    QVERIFY(leComTotal(l));
    const auto [linha, codigo] = tiraASegunda(l);
    QVERIFY(codigo != 0);
    if (volta) {
        QCOMPARE(l.d.absolutePosition(), linha);
        QVERIFY(l.d.update({{QStringLiteral("grupo"), 1}}));
    }
    QVERIFY(l.outra.exec("update itens set valor = 500.75, pai = 3 where codigo = ?", {codigo}));
    QVERIFY(l.outra.exec("update pais set rotulo = 'NOVO' where codigo = 3"));
    andaAteOsTotais(l);
    QCOMPARE(l.grade.model()->index(linha, 0).data().toLongLong(), codigo);
    QCOMPARE(valorTexto(l.grade.model()->index(linha, 2).data()), QStringLiteral("500.75"));
    QCOMPARE(l.grade.model()->index(linha, 3).data().toString(), QStringLiteral("NOVO"));
    QTRY_COMPARE(l.d.total(0).toLongLong(), somaMostrada(l, 2));
}

void TstListaLinhaPropriaSegue::linhaPropriaApagadaPelaOutraSaiDoTotal_data()
{
    QTest::addColumn<bool>("longa"); // its totals followed behind it
    QTest::addColumn<bool>("incluida"); // added through the list out of it
    QTest::newRow("lista curta") << false << false;
    QTest::newRow("lista longa") << true << false;
    QTest::newRow("incluída fora da condição") << false << true;
}

// The user takes a row out of the condition (or adds one out of it); the
// other station changes it, then deletes it. The total adds the value the
// row shows, then the row shows gone, and the total leaves it.
void TstListaLinhaPropriaSegue::linhaPropriaApagadaPelaOutraSaiDoTotal()
{
    QFETCH(bool, longa);
    QFETCH(bool, incluida);
    if (longa)
        QVERIFY(alonga(m_pf->dataFile(), 5000));
    ListaEmGrade l(m_pf->dataFile(), ComPais, {1}, QStringLiteral("itens"));
    QVERIFY(leComTotal(l));
    auto [linha, codigo] = incluida ? std::pair<int, qint64>(l.d.recordCount(), 0) : tiraASegunda(l);
    if (incluida) {
        QVERIFY(l.d.addNew({{QStringLiteral("nome"), QStringLiteral("NOVO")}, {QStringLiteral("grupo"), 7}, {QStringLiteral("valor"), 1.5}}));
        codigo = l.d.valueAt(linha, 0).toLongLong();
    }
    QVERIFY(codigo != 0);
    QVERIFY(l.outra.exec("update itens set valor = 900 where codigo = ?", {codigo}));
    andaAteOsTotais(l);
    QCOMPARE(valorTexto(l.grade.model()->index(linha, 2).data()), QStringLiteral("900.00"));
    QTRY_COMPARE(l.d.total(0).toLongLong(), somaMostrada(l, 2));
    QVERIFY(l.outra.exec("delete from itens where codigo = ?", {codigo}));
    andaAteOsTotais(l);
    QVERIFY(l.d.isGone(linha));
    const qint64 doArquivo = l.outra.scalar("select sum(centavos(valor)) from itens where grupo = 1").toLongLong();
    QCOMPARE(somaMostrada(l, 2), doArquivo);
    QTRY_COMPARE(l.d.total(0).toLongLong(), doArquivo);
}

void TstListaLinhaPropriaSegue::linhaPropriaComPalavrasEmTextoSegueOArquivo_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valores");
    const QString colunas = QStringLiteral("select itens.codigo, itens.nome, itens.valor, pais.rotulo from itens left join pais on pais.codigo = itens.pai ");
    QTest::newRow("simples") << colunas + QStringLiteral("where itens.grupo = ? order by itens.nome, itens.codigo") << QVariantList{1};
    QTest::newRow("texto com palavras")
        << colunas + QStringLiteral("where itens.obs <> 'a where b order by c from' and itens.grupo = ? order by itens.nome, itens.codigo")
        << QVariantList{1};
    // "limit" in a text: the list was read from a copy, which follows nothing.
    QTest::newRow("texto com limit")
        << colunas + QStringLiteral("where itens.obs <> 'sem limit' and itens.grupo = ? order by itens.nome, itens.codigo")
        << QVariantList{1};
    QTest::newRow("nome entre colchetes")
        << QStringLiteral("select itens.codigo, itens.nome, itens.valor as [valor from], pais.rotulo from itens left join pais on "
                          "pais.codigo = itens.pai where itens.grupo = ? order by itens.nome, itens.codigo")
        << QVariantList{1};
    QTest::newRow("subconsulta")
        << colunas + QStringLiteral("where itens.grupo = ? and itens.pai in (select codigo from pais where rotulo <> ?) order by itens.nome, itens.codigo")
        << QVariantList{1, QStringLiteral("nenhum")};
    QTest::newRow("ordem com collate")
        << colunas + QStringLiteral("where itens.grupo = ? order by itens.nome collate nocase, itens.codigo") << QVariantList{1};
    QTest::newRow("juntos")
        << QStringLiteral("select itens.codigo, itens.nome, itens.valor as [valor from], pais.rotulo from itens left join pais on "
                          "pais.codigo = itens.pai where itens.obs <> 'a where b order by c from' and itens.grupo = ? "
                          "and itens.pai in (select codigo from pais where rotulo <> ?) order by itens.nome collate nocase, itens.codigo")
        << QVariantList{1, QStringLiteral("nenhum")};
}

// Conditions with values bound, a subquery, texts holding the words the
// select's clauses start with ("where", "order by", "limit", "from"), a
// name in brackets, an order with a collation: the row the user took out
// follows the other station's save.
void TstListaLinhaPropriaSegue::linhaPropriaComPalavrasEmTextoSegueOArquivo()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, valores);
    ListaEmGrade l(m_pf->dataFile(), sql, valores, QStringLiteral("itens"));
    QVERIFY(leComTotal(l));
    const auto [linha, codigo] = tiraASegunda(l);
    QVERIFY(codigo != 0);
    QVERIFY(l.outra.exec("update itens set valor = 500.75, pai = 3 where codigo = ?", {codigo}));
    QVERIFY(l.outra.exec("update pais set rotulo = 'NOVO' where codigo = 3"));
    andaAteOsTotais(l);
    QVERIFY(!l.d.isGone(linha));
    QCOMPARE(valorTexto(l.grade.model()->index(linha, 2).data()), QStringLiteral("500.75"));
    QCOMPARE(l.grade.model()->index(linha, 3).data().toString(), QStringLiteral("NOVO"));
    QTRY_COMPARE(l.d.total(0).toLongLong(), somaMostrada(l, 2));
}

// A long list: the other station changes the row the user took out of
// the condition, and holds the file as the pass that follows the totals
// ends. Once it lets go without saving, the total adds the value the row
// shows.
void TstListaLinhaPropriaSegue::linhaPropriaSobTravaDaOutraNoFimDoPasso()
{
    QVERIFY(alonga(m_pf->dataFile(), 5000));
    ListaEmGrade l(m_pf->dataFile(), SoItens, {1}, QStringLiteral("itens"));
    QVERIFY(leComTotal(l));
    const auto [linha, codigo] = tiraASegunda(l);
    QVERIFY(codigo != 0);
    andaAteOsTotais(l);
    QVERIFY(l.outra.exec("update itens set valor = 900 where codigo = ?", {codigo}));
    // A move sees the save: the pass that follows the totals starts, and
    // ends while no event is taken in.
    QTest::keyClick(&l.grade, Qt::Key_Down);
    QTest::keyClick(&l.grade, Qt::Key_Up);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    QVERIFY(l.outra.exec("begin exclusive"));
    {
        const db::LockWait curta(50);
        QTest::qWait(200);
    }
    QVERIFY(l.outra.exec("rollback"));
    andaAteOsTotais(l);
    QCOMPARE(valorTexto(l.grade.model()->index(linha, 2).data()), QStringLiteral("900.00"));
    const qint64 doArquivo = l.outra.scalar("select sum(centavos(valor)) from itens where grupo = 1 or codigo = ?", {codigo}).toLongLong();
    QCOMPARE(somaMostrada(l, 2), doArquivo);
    QTRY_COMPARE(l.d.total(0).toLongLong(), doArquivo);
}

// Consultas one after another on a long list while the other station
// saves and the user writes through it, some lists closed as their pass
// ends: the last one shows SQLite's rows, and its total is their sum.
void TstListaLinhaPropriaSegue::consultasSeguidasEnquantoOPassoAcaba()
{
    {
        db::Connection c(m_pf->dataFile());
        QVERIFY(c.exec("insert into itens (nome, grupo, valor, pai) with recursive n(i) as (select 1 union all select i + 1 from n where i < 6000) "
                       "select 'Z' || (i % 97), 1, i % 13, 1 + i % 10 from n"));
    }
    const QString sql = QStringLiteral("select itens.codigo, itens.nome, itens.valor, pais.rotulo from itens left join pais on "
                                       "pais.codigo = itens.pai where itens.grupo = ? order by itens.nome, itens.codigo");
    const db::DataControl::CountOn conta = [this](const std::function<bool(db::Connection &)> &f) {
        db::Connection c(m_pf->dataFile());
        return f(c);
    };
    std::mt19937 rng(5);
    std::unique_ptr<ListaEmGrade> l;
    const qint64 maior = db::Connection(m_pf->dataFile()).scalar("select max(codigo) from itens").toLongLong();
    for (int volta = 0; volta < 30; ++volta) {
        if (!l || volta % 6 == 5) {
            l.reset();
            l = std::make_unique<ListaEmGrade>(m_pf->dataFile(), sql, QVariantList{1}, QStringLiteral("itens"));
            l->d.setTotals({QStringLiteral("sum(centavos(itens.valor))")});
        }
        QVERIFY(l->d.refreshBehind(conta));
        const qint64 alguma = 1 + qint64(rng() % quint64(maior));
        if (rng() % 2)
            QVERIFY(l->outra.exec("update itens set valor = valor + 1 where codigo = ?", {alguma}));
        if (rng() % 4 == 0)
            QVERIFY(l->outra.exec("update itens set grupo = 1 - grupo + 1 where codigo = ?", {alguma + 7}));
        if (rng() % 3 == 0) {
            QVERIFY(l->d.awaitWhole());
            QVERIFY(l->d.setAbsolutePosition(int(rng() % quint32(l->d.recordCount()))));
            if (!l->d.isGone(l->d.absolutePosition()))
                l->d.update({{QStringLiteral("grupo"), rng() % 2 ? 7 : 1}, {QStringLiteral("valor"), double(rng() % 50)}});
        }
        if (rng() % 3 == 0)
            QVERIFY(l->outra.exec("delete from itens where codigo = ?", {alguma + 3}));
        QTest::qWait(int(rng() % 4));
    }
    QTRY_VERIFY(l->d.isWhole());
    andaAteOsTotais(*l);
    QVERIFY(l->d.prepareRows(0, l->d.recordCount() - 1));
    // A long list's totals follow the last save behind it.
    QTRY_COMPARE(l->d.total(0).toLongLong(), somaMostrada(*l, 2));
    QVERIFY(l->d.refreshBehind(conta));
    QTRY_VERIFY(l->d.isWhole());
    andaAteOsTotais(*l);
    const qint64 doArquivo = l->outra.scalar("select sum(centavos(valor)) from itens where grupo = 1").toLongLong();
    QTRY_COMPARE(l->d.total(0).toLongLong(), doArquivo);
    QCOMPARE(l->d.recordCount(), l->outra.scalar("select count(*) from itens where grupo = 1").toInt());
}

// The user takes a row out of the condition; the other station puts it
// back, and later takes it out again itself (received it, say). That last
// change is the other station's: the row shows gone, no action takes it,
// and the total leaves it.
void TstListaLinhaPropriaSegue::linhaPropriaDeVoltaETiradaPelaOutra()
{
    ListaEmGrade l(m_pf->dataFile(), ComPais, {1}, QStringLiteral("itens"));
    QVERIFY(leComTotal(l));
    const auto [linha, codigo] = tiraASegunda(l);
    QVERIFY(codigo != 0);
    QVERIFY(l.outra.exec("update itens set grupo = 1 where codigo = ?", {codigo}));
    andaAteOsTotais(l);
    QVERIFY(!l.d.isGone(linha));
    QVERIFY(l.outra.exec("update itens set grupo = 9, valor = 321 where codigo = ?", {codigo}));
    andaAteOsTotais(l);
    QVERIFY(l.d.setAbsolutePosition(linha));
    QCOMPARE(l.d.currentInFile(), db::DataControl::InFile::Left);
    QVERIFY(l.d.isGone(linha));
    const qint64 doArquivo = l.outra.scalar("select sum(centavos(valor)) from itens where grupo = 1").toLongLong();
    QTRY_COMPARE(l.d.total(0).toLongLong(), doArquivo);
}

// A left join whose condition is the joined table's (the items of the
// parents labelled so, and a value bound in the join too): the user moves a
// row to another parent, out of the list; it shows that parent's label
// as the other station renames it.
void TstListaLinhaPropriaSegue::linhaPropriaComCondicaoNaTabelaJuntada()
{
    ListaEmGrade l(m_pf->dataFile(),
                   QStringLiteral("select itens.codigo, itens.nome, itens.valor, pais.rotulo from itens left join pais on "
                                  "pais.codigo = itens.pai and pais.rotulo <> ? where pais.rotulo = ? order by itens.nome, itens.codigo"),
                   {QStringLiteral("nenhum"), QStringLiteral("PAI 2")}, QStringLiteral("itens"));
    QVERIFY(leComTotal(l));
    QVERIFY(l.d.recordCount() > 2);
    const auto [linha, codigo] = tiraASegunda(l, {{QStringLiteral("pai"), 5}});
    QVERIFY(codigo != 0);
    QVERIFY(l.outra.exec("update pais set rotulo = 'NOVO' where codigo = 5"));
    QVERIFY(l.outra.exec("update itens set valor = 77.5 where codigo = ?", {codigo}));
    andaAteOsTotais(l);
    QVERIFY(!l.d.isGone(linha));
    QCOMPARE(l.grade.model()->index(linha, 3).data().toString(), QStringLiteral("NOVO"));
    QCOMPARE(valorTexto(l.grade.model()->index(linha, 2).data()), QStringLiteral("77.50"));
    QTRY_COMPARE(l.d.total(0).toLongLong(), somaMostrada(l, 2));
}

// The other station holds the file while it saves the row the user took
// out of the list: the moves among the rows read meanwhile show them as
// they were, and
// once it lets go the row and the total are the file's.
void TstListaLinhaPropriaSegue::linhaPropriaLidaSobTravaDaOutra()
{
    ListaEmGrade l(m_pf->dataFile(), SoItens, {1}, QStringLiteral("itens"));
    QVERIFY(leComTotal(l));
    const auto [linha, codigo] = tiraASegunda(l);
    QVERIFY(codigo != 0);
    QVERIFY(l.outra.exec("begin exclusive"));
    QVERIFY(l.outra.exec("update itens set valor = 250 where codigo = ?", {codigo}));
    {
        // The file in use: said, not waited for.
        MessageRecorder mensagens;
        const db::LockWait curta(50);
        QTest::keyClick(&l.grade, Qt::Key_Down);
        QTest::keyClick(&l.grade, Qt::Key_Up);
        l.grade.viewport()->repaint();
        QTest::qWait(50);
    }
    QVERIFY(l.outra.exec("commit"));
    andaAteOsTotais(l);
    QCOMPARE(valorTexto(l.grade.model()->index(linha, 2).data()), QStringLiteral("250.00"));
    QTRY_COMPARE(l.d.total(0).toLongLong(), somaMostrada(l, 2));
    const qint64 doArquivo = l.outra.scalar("select sum(centavos(valor)) from itens where grupo = 1 or codigo = ?", {codigo}).toLongLong();
    QTRY_COMPARE(l.d.total(0).toLongLong(), doArquivo);
}

QTEST_MAIN(TstListaLinhaPropriaSegue)
#include "tst_lista_linha_propria_segue.moc"
