#include "lista_em_grade.h"

#include <QScrollBar>
#include <QtTest>

using namespace testsupport;

// Two stations on one file: a list keeps the rows of its Consulta while
// another station saves. A key reads again only the rows it shows, by
// their keys: nothing is counted again, the row below the current one is
// the next of the Consulta, a row gone shows as deleted, and the totals
// of a short list add what its rows show.

namespace {

struct Lista : ListaEmGrade {
    explicit Lista(const ProgramFolder &pf, const QString &sql, const QVariantList &valores = {})
        : ListaEmGrade(pf.dataFile(), sql, valores)
    {
    }
    QString chaveAtual() const { return d.value(QStringLiteral("codigo")).toString(); }
    void desce() { QTest::keyClick(&grade, Qt::Key_Down); }
};

// Statements that count a list, among those a block of work ran.
int contagens(const std::function<void()> &trabalho)
{
    int n = 0;
    db::DataControl::setReadObserver([&n](const QString &sql, const QVariantList &) {
        n += sql.contains(QLatin1String("count(")) ? 1 : 0;
    });
    trabalho();
    db::DataControl::setReadObserver({});
    return n;
}

} // namespace

class TstListaOutraEstacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void descerVaiAoProximoDaConsulta_data();
    void descerVaiAoProximoDaConsulta();
    void listaLongaNaoEContadaDeNovo();
    void totaisSomamAsLinhasMostradas();
    void travaDeOutraEstacaoMostraAsLinhasLidas();
    void paginaPresaPelaTravaNaoELidaACadaPintura();
    void registroEmUsoNaoEExcluido();
    void paginaDanificadaNaoFicaComoLida();

private:
    std::unique_ptr<ProgramFolder> m_pf;
};

// 300 rows, codes 1000, 1010, 1020, … in code order; and 6 000 more of a
// second group, a long list.
void TstListaOutraEstacao::init()
{
    m_pf = std::make_unique<ProgramFolder>();
    m_pf->exec("create table itens (codigo integer primary key autoincrement, nome text, grupo integer, valor real)");
    m_pf->exec("create index itens_grupo on itens (grupo, nome)");
    db::Connection c(m_pf->dataFile());
    db::Transaction tx(c);
    for (int i = 0; i < 300; ++i)
        QVERIFY(c.exec("insert into itens (codigo, nome, grupo, valor) values (?, ?, 1, ?)",
                       {1000 + 10 * i, QStringLiteral("ITEM %1").arg(i, 4, 10, QLatin1Char('0')), 100.0 * (i + 1)}));
    for (int i = 0; i < 6000; ++i)
        QVERIFY(c.exec("insert into itens (nome, grupo, valor) values (?, 2, 1)", {QStringLiteral("LONGO %1").arg(i % 97)}));
    QVERIFY(tx.commit());
}

void TstListaOutraEstacao::descerVaiAoProximoDaConsulta_data()
{
    QTest::addColumn<QString>("outra");
    QTest::addColumn<QString>("proxima");
    QTest::newRow("exclui uma linha acima") << "delete from itens where codigo = 1000" << "1020";
    QTest::newRow("inclui uma linha acima") << "insert into itens (codigo, nome, grupo) values (1001, 'ITEM 0000a', 1)" << "1020";
    QTest::newRow("renomeia a seguinte para longe") << "update itens set nome = 'ZZZ' where codigo = 1020" << "1020";
    QTest::newRow("exclui a seguinte") << "delete from itens where codigo = 1020" << "";
}

// The current record 1010, the next 1020: whatever another station saves
// above, Down goes to 1020, with its values of now; deleted, it shows so.
void TstListaOutraEstacao::descerVaiAoProximoDaConsulta()
{
    QFETCH(QString, outra);
    QFETCH(QString, proxima);
    Lista l(*m_pf, "select codigo, nome, valor from itens where grupo = ? order by nome, codigo", {1});
    QVERIFY(l.d.refresh());
    l.desce();
    QCOMPARE(l.chaveAtual(), QStringLiteral("1010"));
    QVERIFY(l.outra.exec(outra));
    QCOMPARE(contagens([&] { l.desce(); }), 0);
    QCOMPARE(l.d.absolutePosition(), 2);
    QCOMPARE(l.chaveAtual(), proxima);
    QCOMPARE(l.d.isGone(2), proxima.isEmpty());
    QCOMPARE(l.d.recordCount(), 300);
    const QAbstractItemModel *m = l.grade.model();
    QCOMPARE(m->data(m->index(2, 1)).toString(),
             proxima.isEmpty() ? QStringLiteral("#Excluído")
                               : l.outra.scalar("select nome from itens where codigo = ?", {proxima}).toString());
    // A deleted row is refused by every action: nothing to delete or write.
    if (proxima.isEmpty()) {
        QCOMPARE(l.d.currentInFile(), db::DataControl::InFile::Gone);
        QVERIFY(!l.d.deleteCurrent());
        QVERIFY(!l.d.update({{"valor", 1.0}}));
    }
    // A walk visits the rows of the Consulta still there, once each.
    QStringList visitadas;
    QCOMPARE(l.d.walkQuietly([&] {
        visitadas.append(l.chaveAtual());
        return true;
    }),
             db::DataControl::WalkEnd::Whole);
    QCOMPARE(visitadas.size(), 300 - (outra.startsWith(QLatin1String("delete")) ? 1 : 0));
    QCOMPARE(QSet<QString>(visitadas.begin(), visitadas.end()).size(), visitadas.size());
}

// A key in a long list after another station's save reads the rows it
// shows, by their keys: it counts nothing, in the middle or at the end.
void TstListaOutraEstacao::listaLongaNaoEContadaDeNovo()
{
    Lista l(*m_pf, "select codigo, nome, valor from itens where grupo = ? order by nome, codigo", {2});
    QVERIFY(l.consulta());
    QCOMPARE(l.d.recordCount(), 6000);
    QScrollBar *barra = l.grade.verticalScrollBar();
    barra->setSliderDown(true);
    barra->setSliderPosition(barra->maximum() / 2);
    barra->setSliderDown(false);
    QTest::mouseClick(l.grade.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    const int aqui = l.d.absolutePosition();
    const QString seguinte = l.d.valueAt(aqui + 1, 0).toString();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(l.outra.exec("update itens set valor = valor + 1 where codigo = ?", {seguinte}));
        QVERIFY(l.outra.exec("insert into itens (nome, grupo, valor) values ('LONGO 50', 2, 1)"));
        QCOMPARE(contagens([&] { l.desce(); }), 0);
    }
    QCOMPARE(l.d.valueAt(aqui + 1, 0).toString(), seguinte);
    QCOMPARE(l.d.valueAt(aqui + 1, 2).toDouble(), 4.0);
    QCOMPARE(l.d.recordCount(), 6000);
    QVERIFY(l.outra.exec("delete from itens where codigo = ?", {seguinte}));
    QCOMPARE(contagens([&] { QTest::keyClick(&l.grade, Qt::Key_End, Qt::ControlModifier); }), 0);
    QCOMPARE(l.d.absolutePosition(), 5999);
    QVERIFY(!l.d.isGone(5999));
}

// "A Receber" of three rows; another station receives the last one: the
// list shows it deleted, and its totals add the two left.
void TstListaOutraEstacao::totaisSomamAsLinhasMostradas()
{
    m_pf->exec("update itens set grupo = 3 where codigo in (1000, 1010, 1020)");
    Lista l(*m_pf, "select codigo, nome, valor from itens where grupo = ? order by codigo", {3});
    l.d.setTotals({QStringLiteral("sum(centavos(itens.valor))")});
    QSignalSpy totais(&l.d, &db::DataControl::totalsChanged);
    QVERIFY(l.d.refresh());
    QCOMPARE(l.d.total(0).toLongLong(), 60000);
    QVERIFY(l.outra.exec("update itens set grupo = 4 where codigo = 1020"));
    l.desce();
    QVERIFY(l.d.isGone(2));
    QCOMPARE(totais.count(), 1);
    QCOMPARE(l.d.total(0).toLongLong(), 30000);
}

// Another station saves, then holds the file (a long save): a key shows
// the rows already read, with no wait for the lock and no error.
void TstListaOutraEstacao::travaDeOutraEstacaoMostraAsLinhasLidas()
{
    MessageRecorder mensagens;
    Lista l(*m_pf, "select codigo, nome, valor from itens where grupo = ? order by nome, codigo", {1});
    QVERIFY(l.d.refresh());
    QVERIFY(l.outra.exec("update itens set nome = 'ITEM 0001 alterado' where codigo = 1010"));
    QVERIFY(l.outra.exec("begin exclusive"));
    l.desce();
    QCOMPARE(l.d.absolutePosition(), 1);
    QCOMPARE(l.d.value("nome").toString(), QStringLiteral("ITEM 0001"));
    QVERIFY(!l.d.hasReadFailure());
    QVERIFY(mensagens.messages().isEmpty());
    QVERIFY(l.outra.exec("rollback"));
    l.desce();
    l.grade.viewport()->repaint();
    QCOMPARE(l.d.valueAt(1, 1).toString(), QStringLiteral("ITEM 0001 alterado"));
}

// A page another station changed and then holds, brought into view by
// keys: it shows as read, and is tried again after a pause, not after
// every paint while the lock lasts (each read a wait that held the window).
void TstListaOutraEstacao::paginaPresaPelaTravaNaoELidaACadaPintura()
{
    MessageRecorder mensagens;
    Lista l(*m_pf, "select codigo, nome, valor from itens where grupo = ? order by nome, codigo", {1});
    auto *pintura = new Pintura(l.grade.itemDelegate(), &l.grade);
    l.grade.setItemDelegate(pintura);
    QVERIFY(l.d.refresh());
    const auto paginas = [&](int n) {
        for (int i = 0; i < n; ++i)
            QTest::keyClick(&l.grade, Qt::Key_PageDown);
        QApplication::processEvents();
    };
    paginas(7);
    const int aqui = l.d.absolutePosition();
    QVERIFY(aqui >= db::DataControl::pageRows());
    QTest::keyClick(&l.grade, Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(l.outra.exec("update itens set valor = 1 where codigo = ?", {l.d.valueAt(aqui, 0)}));
    l.desce();
    QVERIFY(l.outra.exec("begin exclusive"));
    paginas(7);
    QCOMPARE(l.d.absolutePosition(), aqui + 1);
    {
        PageReads leituras;
        for (int i = 0; i < 5; ++i) {
            l.grade.viewport()->repaint();
            QApplication::processEvents();
        }
        QVERIFY2(leituras.count() == 0, qPrintable(QString::number(leituras.count())));
        // Left alone, the view tries the page again every half second at
        // most (each try a wait of its own), where it tried after each paint.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1500)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QVERIFY2(leituras.count() <= 4, qPrintable(QString::number(leituras.count())));
    }
    QCOMPARE(pintura->naVista(l.grade).value(aqui).value(2), QString::number(100 * (aqui + 1)));
    QVERIFY(l.outra.exec("rollback"));
    // Once the lock ends, the rows in view follow the file without a move.
    QTRY_COMPARE_WITH_TIMEOUT(pintura->naVista(l.grade).value(aqui).value(2), QStringLiteral("1"), 5000);
    QCOMPARE(l.d.absolutePosition(), aqui + 1);
    QVERIFY(mensagens.messages().isEmpty());
}

// A row the file could not be asked about (another station holds it) is
// neither gone nor here: the list says so, and changes nothing.
void TstListaOutraEstacao::registroEmUsoNaoEExcluido()
{
    Lista l(*m_pf, "select codigo, nome, valor from itens where grupo = ? order by nome, codigo", {1});
    l.d.setMainTable(QStringLiteral("itens"));
    QVERIFY(l.d.refresh());
    const int was = db::setLockWait(200);
    QVERIFY(l.outra.exec("begin exclusive"));
    QCOMPARE(l.d.currentInFile(), db::DataControl::InFile::Unread);
    QVERIFY(l.d.lastError().contains(QStringLiteral("outra estação"), Qt::CaseInsensitive)
            || l.d.lastError().contains(QStringLiteral("em uso"), Qt::CaseInsensitive));
    QVERIFY(l.outra.exec("rollback"));
    db::setLockWait(was);
    QCOMPARE(l.d.currentInFile(), db::DataControl::InFile::Here);
}

// The rows in view changed by another station, then found damaged when
// read again by their keys: not shown as read (nor tried again for ever as
// if another station held them): the list ends before them, and says why.
void TstListaOutraEstacao::paginaDanificadaNaoFicaComoLida()
{
    if (!hasPageTable(m_pf->dataFile()))
        QSKIP("this SQLite has no dbstat table to find a page with");
    MessageRecorder mensagens;
    Lista l(*m_pf, "select codigo, nome, valor from itens where grupo = ? order by nome, codigo", {1});
    QSignalSpy falhou(&l.d, &db::DataControl::readFailed);
    QVERIFY(l.d.refresh());
    l.desce();
    QVERIFY(l.outra.exec("update itens set valor = 7 where codigo = 1000"));
    QVERIFY(damageTablePage(m_pf->dataFile(), "itens", 0.0) > 0);
    l.desce();
    l.grade.viewport()->repaint();
    QTRY_COMPARE(falhou.count(), 1);
    QVERIFY(l.d.recordCount() < 300);
    QCOMPARE(l.grade.model()->rowCount(), l.d.recordCount());
    QCOMPARE(mensagens.messages().size(), 1);
    QVERIFY2(mensagens.last().text.contains(QLatin1String("danificado")), qPrintable(mensagens.last().text));
}

QTEST_MAIN(TstListaOutraEstacao)
#include "tst_lista_outra_estacao.moc"
