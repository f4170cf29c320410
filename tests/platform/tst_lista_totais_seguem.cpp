#include "lista_em_grade.h"
#include "platform/ui/lista_mostrada.h"

#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

using namespace testsupport;

// A long list's totals follow the other station's saves behind it: read
// again by the keys and their shares alone, through the joins the
// condition needs, met with the places by their keys. Whatever the other
// station or the user does meanwhile, the footer ends as SQLite sums the
// rows the list shows.

namespace {

// 11 000 items of group 2 (a long list, half of it of the parents 'A'),
// 300 of group 1, each with one of 40 parents labelled 'A' or 'B'.
void povoa(ProgramFolder &pf)
{
    criaPaisEItens(pf);
    db::Connection c(pf.dataFile());
    QVERIFY(c.exec("pragma synchronous = off"));
    QVERIFY(c.exec("insert into pais (codigo, rotulo) with recursive n(i) as (select 1 union all select i + 1 from n where i < 40) "
                   "select i, case when i % 2 = 0 then 'A' else 'B' end from n"));
    QVERIFY(c.exec("insert into itens (nome, grupo, valor, pai) with recursive n(i) as (select 1 union all select i + 1 from n "
                   "where i < 11300) select 'N' || (i % 13), case when i <= 300 then 1 else 2 end, i % 5 + 1, i % 40 + 1 from n"));
}

struct Lista : ListaEmGrade {
    Lista(const ProgramFolder &pf, const QString &sql, const QVariantList &valores)
        : ListaEmGrade(pf.dataFile(), sql, valores, QStringLiteral("itens")), fonte(sql), valores(valores)
    {
        d.setTotals({QStringLiteral("sum(centavos(itens.valor))")});
    }
    qint64 total() const { return d.total(0).toLongLong(); }
    // SQLite's own sum of the source's rows, as the file holds them now.
    qint64 doArquivo()
    {
        QString semOrdem = fonte;
        semOrdem.truncate(semOrdem.lastIndexOf(QStringLiteral(" order by ")));
        return outra.scalar(QStringLiteral("select coalesce(sum(centavos(valor)), 0) from (%1)").arg(semOrdem), valores).toLongLong();
    }
    void anda() { QTest::keyClick(&grade, Qt::Key_Down); }
    QString fonte;
    QVariantList valores;
};

// The other station's saves while the follow pass is held before it meets
// the places: the pass waits (up to 2 s) for the test to let it go.
class PassePreso {
public:
    PassePreso()
        : m_solta(std::make_shared<std::atomic<bool>>(false)), m_preso(std::make_shared<std::atomic<int>>(0))
    {
        db::DataControl::Slicing s = db::DataControl::setSlicing({});
        m_antes = s;
        s.sorting = [solta = m_solta, preso = m_preso] {
            ++*preso;
            for (int ms = 0; ms < 2000 && !*solta; ++ms)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        db::DataControl::setSlicing(s);
    }
    ~PassePreso()
    {
        solta();
        db::DataControl::setSlicing(m_antes);
    }
    PassePreso(const PassePreso &) = delete;
    PassePreso &operator=(const PassePreso &) = delete;
    void solta() { *m_solta = true; }
    void prende() { *m_solta = false; }
    int presos() const { return *m_preso; }

private:
    std::shared_ptr<std::atomic<bool>> m_solta;
    std::shared_ptr<std::atomic<int>> m_preso;
    db::DataControl::Slicing m_antes;
};

const QString ItensDoGrupo = QStringLiteral("select itens.codigo, itens.nome, itens.valor from itens where itens.grupo = ? "
                                            "order by itens.nome, itens.codigo");

} // namespace

class TstListaTotaisSeguem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void juncoesSeguemOArquivo_data();
    void juncoesSeguemOArquivo();
    void valoresDeOutraConsultaNaoMudamOsTotais();
    void consultaDesistidaNaTravaMantemALista();
    void salvaEnquantoSegueLeDeNovo();
    void usuarioMudaEnquantoSegue_data();
    void usuarioMudaEnquantoSegue();
    void consultaEnquantoSegue();
    void fechadaEnquantoSegue();
    void duasListasDaMesmaTabela();

private:
    std::unique_ptr<ProgramFolder> m_pf;
};

void TstListaTotaisSeguem::init()
{
    m_pf = std::make_unique<ProgramFolder>();
    povoa(*m_pf);
}

void TstListaTotaisSeguem::juncoesSeguemOArquivo_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valores");
    QTest::newRow("esquerda que nada lê") << QStringLiteral(
        "select itens.codigo, itens.nome, pais.rotulo, itens.valor from itens left join pais on pais.codigo = itens.pai "
        "where itens.grupo = ? order by pais.rotulo, itens.codigo") << QVariantList{2};
    QTest::newRow("esquerda na condição") << QStringLiteral(
        "select itens.codigo, itens.nome, pais.rotulo, itens.valor from itens left join pais on pais.codigo = itens.pai "
        "where itens.grupo = ? and pais.rotulo = ? order by itens.nome, itens.codigo") << QVariantList{2, QStringLiteral("A")};
    QTest::newRow("interna") << QStringLiteral(
        "select itens.codigo, itens.nome, pais.rotulo, itens.valor from itens inner join pais on pais.codigo = itens.pai "
        "where itens.grupo = ? order by pais.rotulo, itens.codigo") << QVariantList{2};
    QTest::newRow("a si mesma") << QStringLiteral(
        "select itens.codigo, itens.nome, p.nome as nome_pai, itens.valor from itens left join itens p on p.codigo = itens.pai "
        "where itens.grupo = ? order by p.nome, itens.codigo") << QVariantList{2};
    QTest::newRow("valor entre as colunas") << QStringLiteral(
        "select itens.codigo, itens.valor * ? as dobro, itens.valor from itens where itens.grupo = ? order by dobro, itens.codigo")
                                            << QVariantList{2, 2};
}

// Values changed, a row deleted, rows taken out by their parent (its label
// changed, or deleted): the footer follows the file, a save after another.
void TstListaTotaisSeguem::juncoesSeguemOArquivo()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, valores);
    Lista l(*m_pf, sql, valores);
    QVERIFY(l.consulta());
    QVERIFY(l.d.recordCount() > 5000);
    QCOMPARE(l.total(), l.doArquivo());
    const QStringList saves{
        QStringLiteral("update itens set valor = valor + 100 where codigo in (301, 3000, 6300)"),
        QStringLiteral("delete from itens where codigo = 3002"),
        QStringLiteral("update pais set rotulo = 'C' where codigo = 4"),
        QStringLiteral("delete from pais where codigo = 6"),
        QStringLiteral("update itens set valor = 0.5 where pai = 8"),
    };
    for (const QString &s : saves) {
        QVERIFY(l.outra.exec(s));
        l.anda();
        QTRY_COMPARE(l.total(), l.doArquivo());
    }
}

// A Consulta of other values that gave up before it touched the list
// (another station held the file): the list shown, and its totals, are
// still those of the values it was read with.
void TstListaTotaisSeguem::valoresDeOutraConsultaNaoMudamOsTotais()
{
    Lista l(*m_pf, ItensDoGrupo, {2});
    QVERIFY(l.consulta());
    const qint64 antes = l.doArquivo();
    QCOMPARE(l.total(), antes);
    l.d.setRecordSource(ItensDoGrupo, {1});
    QVERIFY(l.outra.exec("update itens set valor = valor + 10 where codigo = 4000"));
    l.anda();
    QTRY_COMPARE(l.total(), antes + 1000);
    QCOMPARE(l.total(), l.doArquivo());
}

// The same through the window's Consulta: another station holds the file,
// the user gives the wait up; the rows shown, read on, and the totals are
// those of the list shown.
void TstListaTotaisSeguem::consultaDesistidaNaTravaMantemALista()
{
    Lista l(*m_pf, ItensDoGrupo, {2});
    QVERIFY(l.consulta());
    const qint64 antes = l.doArquivo();
    QList<qint64> chaves;
    for (QSqlQuery q = l.outra.query("select codigo from itens where grupo = 2 order by nome, codigo"); q.next();)
        chaves.append(q.value(0).toLongLong());
    ui::ListaMostrada<int> mostrada;
    mostrada.inicia(2);
    {
        HeldElsewhere trava(m_pf->dataFile(), 800);
        QVERIFY(trava.ok());
        ProgressAnswer desiste([](const QString &) { return false; });
        QWidget janela;
        janela.setWindowTitle(QStringLiteral("Itens"));
        QVERIFY(!mostrada.le(&janela, &l.d, 1, ItensDoGrupo, {1}, {QStringLiteral("sum(centavos(itens.valor))")}));
    }
    QCOMPARE(mostrada.mostrada(), 2);
    QCOMPARE(l.d.recordCount(), int(chaves.size()));
    QVERIFY(l.outra.exec("update itens set valor = valor + 10 where codigo = 4000"));
    l.anda();
    QTRY_COMPARE(l.total(), antes + 1000);
    const int n = l.d.recordCount();
    QVERIFY(l.d.prepareRows(n - 60, n - 1));
    for (int i = n - 60; i < n; ++i) {
        QVERIFY(!l.d.isGone(i));
        QCOMPARE(l.d.valueAt(i, 0).toLongLong(), chaves.at(i));
    }
}

// Saves while the follow pass, read, waits to meet the places: the pass
// read before them is not the file's, and the footer ends as the file.
void TstListaTotaisSeguem::salvaEnquantoSegueLeDeNovo()
{
    Lista l(*m_pf, ItensDoGrupo, {2});
    PassePreso preso;
    preso.solta();
    QVERIFY(l.consulta());
    preso.prende();
    const int antes = preso.presos();
    QVERIFY(l.outra.exec("update itens set valor = valor + 1 where codigo = 500"));
    l.anda();
    QTRY_VERIFY(preso.presos() > antes);
    QVERIFY(l.outra.exec("update itens set valor = valor + 7 where codigo = 501"));
    QVERIFY(l.outra.exec("delete from itens where codigo = 502"));
    QVERIFY(l.outra.exec("update itens set grupo = 1 where codigo = 503"));
    preso.solta();
    for (int i = 0; i < 5; ++i) {
        l.anda();
        QTest::qWait(20);
    }
    QTRY_COMPARE(l.total(), l.doArquivo());
}

void TstListaTotaisSeguem::usuarioMudaEnquantoSegue_data()
{
    QTest::addColumn<int>("acao");
    QTest::newRow("grava") << 0;
    QTest::newRow("exclui") << 1;
    QTest::newRow("inclui") << 2;
    QTest::newRow("tira da condição") << 3;
}

// The user writes, deletes or adds through the list while the pass that
// follows the other station's save is under way: the footer adds what
// the list shows once both are in the file.
void TstListaTotaisSeguem::usuarioMudaEnquantoSegue()
{
    QFETCH(int, acao);
    Lista l(*m_pf, ItensDoGrupo, {2});
    PassePreso preso;
    preso.solta();
    QVERIFY(l.consulta());
    preso.prende();
    const int antes = preso.presos();
    QVERIFY(l.outra.exec("update itens set valor = valor + 3 where codigo = 700"));
    l.anda();
    QTRY_VERIFY(preso.presos() > antes);
    qint64 incluida = 0;
    qint64 tirada = 0;
    switch (acao) {
    case 0:
        QVERIFY(l.d.update({{QStringLiteral("valor"), 55}}));
        break;
    case 1:
        QVERIFY(l.d.deleteCurrent());
        break;
    case 2:
        QVERIFY(l.d.addNew({{QStringLiteral("nome"), QStringLiteral("NOVA")}, {QStringLiteral("grupo"), 2},
                            {QStringLiteral("valor"), 9}}));
        incluida = l.d.lastKey();
        break;
    default:
        tirada = l.d.value("codigo").toLongLong();
        QVERIFY(l.d.update({{QStringLiteral("grupo"), 7}}));
        break;
    }
    // The row the user took out stays in the list, and in its totals.
    const auto esperado = [&] {
        return l.doArquivo() + l.outra.scalar("select coalesce(sum(centavos(valor)), 0) from itens where codigo = ?", {tirada}).toLongLong();
    };
    preso.solta();
    for (int i = 0; i < 5; ++i) {
        l.anda();
        QTest::qWait(20);
    }
    QTRY_COMPARE(l.total(), esperado());
    // And a save of the other station after it, on the added row too.
    QVERIFY(l.outra.exec("update itens set valor = valor + 20 where codigo in (701, ?)", {incluida}));
    l.anda();
    QTRY_COMPARE(l.total(), esperado());
}

// A Consulta again while the pass follows, and one cancelled: the list
// read, or put back, follows the next save.
void TstListaTotaisSeguem::consultaEnquantoSegue()
{
    Lista l(*m_pf, ItensDoGrupo, {2});
    PassePreso preso;
    preso.solta();
    QVERIFY(l.consulta());
    preso.prende();
    int antes = preso.presos();
    QVERIFY(l.outra.exec("update itens set valor = valor + 3 where codigo = 800"));
    l.anda();
    QTRY_VERIFY(preso.presos() > antes);
    preso.solta(); // the pass ends as the list is read again
    QVERIFY(l.consulta());
    QCOMPARE(l.total(), l.doArquivo());
    preso.prende();
    antes = preso.presos();
    QVERIFY(l.outra.exec("update itens set valor = valor + 3 where codigo = 801"));
    l.anda();
    QTRY_VERIFY(preso.presos() > antes);
    // Cancelled: the list put back, its pass given up with the count.
    l.d.setRecordSource(ItensDoGrupo, {1});
    QVERIFY(!l.d.refresh([](const auto &) { return false; }));
    preso.solta();
    QCOMPARE(l.d.recordCount(), 11000);
    QVERIFY(l.outra.exec("update itens set valor = valor + 5 where codigo = 802"));
    for (int i = 0; i < 5; ++i) {
        l.anda();
        QTest::qWait(20);
    }
    QTRY_COMPARE(l.total(), l.doArquivo());
}

// Closed while its pass follows: nothing waits for that pass.
void TstListaTotaisSeguem::fechadaEnquantoSegue()
{
    PassePreso preso;
    for (int vez = 0; vez < 3; ++vez) {
        auto l = std::make_unique<Lista>(*m_pf, ItensDoGrupo, QVariantList{2});
        preso.solta();
        QVERIFY(l->consulta());
        preso.prende();
        const int antes = preso.presos();
        QVERIFY(l->outra.exec("update itens set valor = valor + 1 where codigo = ?", {900 + vez}));
        l->anda();
        QTRY_VERIFY(preso.presos() > antes);
        if (vez == 1)
            preso.solta();
        l.reset();
    }
}

// Two lists on the table, each its own places: each follows to its rows.
void TstListaTotaisSeguem::duasListasDaMesmaTabela()
{
    Lista a(*m_pf, ItensDoGrupo, {2});
    Lista b(*m_pf, QStringLiteral("select itens.codigo, itens.valor, itens.nome from itens where itens.grupo = ? "
                                  "order by itens.valor desc, itens.codigo"),
            {2});
    QVERIFY(a.consulta());
    QVERIFY(b.consulta());
    for (int i = 0; i < 4; ++i) {
        QVERIFY(a.outra.exec("update itens set valor = valor + 2 where codigo = ?", {1000 + i * 997}));
        QVERIFY(a.outra.exec("delete from itens where codigo = ?", {1001 + i * 997}));
        a.grade.setFocus();
        a.anda();
        b.grade.setFocus();
        b.anda();
        QTRY_COMPARE(a.total(), a.doArquivo());
        QTRY_COMPARE(b.total(), b.doArquivo());
    }
}

QTEST_MAIN(TstListaTotaisSeguem)
#include "tst_lista_totais_seguem.moc"
