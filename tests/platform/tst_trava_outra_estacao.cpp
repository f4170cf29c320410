#include "lista_em_grade.h"

#include <QScrollBar>
#include <QtTest>

using namespace testsupport;

// Another station holds the whole file for a while (a long save: its
// commit, a compaction). A key given meanwhile in a long list shows the
// rows it has at once, or waits under the progress: it never leaves the
// user before a still window for the whole of the other station's save.

class TstTravaOutraEstacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void teclaSobTravaLonga_data();
    void teclaSobTravaLonga();
    void semSalvarAntesDaTrava();
    void cancelarAEsperaDeixaALinha();
    void releituraCanceladaDeixaALista();
    void saltoSobTravaLonga_data();
    void saltoSobTravaLonga();

private:
    std::unique_ptr<ProgramFolder> m_pf;
};

void TstTravaOutraEstacao::init()
{
    m_pf = std::make_unique<ProgramFolder>();
    m_pf->exec("create table itens (codigo integer primary key autoincrement, nome text, grupo integer, valor real)");
    m_pf->exec("create index itens_grupo on itens (grupo, nome)");
    db::Connection c(m_pf->dataFile());
    QVERIFY(c.exec("pragma synchronous = off"));
    db::Transaction tx(c);
    for (int i = 0; i < 8000; ++i)
        QVERIFY(c.exec("insert into itens (nome, grupo, valor) values (?, 2, ?)",
                       {QStringLiteral("NOME %1").arg(i % 97, 3, 10, QLatin1Char('0')), i}));
    QVERIFY(tx.commit());
}

void TstTravaOutraEstacao::teclaSobTravaLonga_data()
{
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("vezes");
    // Down within the rows read; PgDn and Ctrl+End to rows never read.
    for (const char *ordem : {"nome, codigo", "valor * 7 % 13, codigo"}) {
        QTest::addRow("%s: Down", ordem) << QString::fromUtf8(ordem) << int(Qt::Key_Down) << 1;
        QTest::addRow("%s: PgDn x6", ordem) << QString::fromUtf8(ordem) << int(Qt::Key_PageDown) << 6;
        QTest::addRow("%s: Ctrl+End", ordem) << QString::fromUtf8(ordem) << int(Qt::Key_End) << 1;
    }
}

// The other station saves a row in view, then holds the file 2.5 s. A key
// within the rows read shows them at once; one that must read rows never
// read waits under the progress.
void TstTravaOutraEstacao::teclaSobTravaLonga()
{
    QFETCH(QString, ordem);
    QFETCH(int, tecla);
    QFETCH(int, vezes);
    ListaEmGrade l(m_pf->dataFile(), QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by ") + ordem, {2});
    QVERIFY(l.consulta());
    QCOMPARE(l.d.recordCount(), 8000);
    QTest::keyClick(&l.grade, Qt::Key_Down);
    const QString antes = l.d.value("nome").toString();
    QStringList passos;
    ProgressAnswer progresso([&](const QString &passo) {
        passos.append(passo);
        return true;
    });
    MessageRecorder mensagens;
    {
        db::Connection outra(m_pf->dataFile());
        QVERIFY(outra.exec("update itens set valor = valor + 1 where codigo = ?", {l.d.value("codigo")}));
    }
    HeldElsewhere trava(m_pf->dataFile(), 2500);
    QVERIFY(trava.ok());
    qint64 pior = 0;
    QString qual;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(&l.grade, Qt::Key(tecla), tecla == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
        l.grade.viewport()->repaint();
        if (t.elapsed() > pior) {
            pior = t.elapsed();
            qual = QStringLiteral("tecla %1 de %2, linha %3").arg(i + 1).arg(vezes).arg(l.d.absolutePosition());
        }
    }
    QVERIFY(!antes.isEmpty());
    QVERIFY(!l.d.hasReadFailure());
    QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));
    if (tecla == Qt::Key_Down)
        // Well under the other station's 2.5 s: the rows held are shown without waiting for it.
        QVERIFY2(pior < 1500 && passos.isEmpty(), qPrintable(QStringLiteral("%1 ms sob a trava (%2)").arg(pior).arg(qual)));
    else
        QVERIFY2(pior < 1000 || !passos.isEmpty(),
                 qPrintable(QStringLiteral("%1 ms parado sob a trava da outra estação, sem progresso (%2)").arg(pior).arg(qual)));
}

// No save first: only pages never read wait for the other station.
void TstTravaOutraEstacao::semSalvarAntesDaTrava()
{
    ListaEmGrade l(m_pf->dataFile(), QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo"), {2});
    QVERIFY(l.consulta());
    QStringList passos;
    ProgressAnswer progresso([&](const QString &passo) {
        passos.append(passo);
        return true;
    });
    HeldElsewhere trava(m_pf->dataFile(), 2500);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&l.grade, Qt::Key_PageDown);
    l.grade.viewport()->repaint();
    const qint64 ms = t.elapsed();
    QVERIFY2(ms < 1000 || !passos.isEmpty(),
             qPrintable(QStringLiteral("%1 ms parado sob a trava, sem progresso").arg(ms)));
}

// The real progress shows about a second into the wait; its "Cancelar"
// leaves the list on the row it was on, with nothing said and nothing cut.
void TstTravaOutraEstacao::cancelarAEsperaDeixaALinha()
{
    ListaEmGrade l(m_pf->dataFile(), QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo"), {2});
    QVERIFY(l.consulta());
    QTest::keyClick(&l.grade, Qt::Key_Down);
    const QVariant linha = l.d.value("codigo");
    MessageRecorder mensagens;
    ShowsProgress cancela(true);
    {
        HeldElsewhere trava(m_pf->dataFile(), 6000);
        QElapsedTimer t;
        t.start();
        QTest::keyClick(&l.grade, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(cancela.clicked);
        // Given up well before the other station lets go.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(l.d.absolutePosition(), 1);
        QCOMPARE(l.d.value("codigo"), linha);
    }
    QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));
    QVERIFY(!l.d.hasReadFailure());
    QCOMPARE(l.d.recordCount(), 8000);
    // The other station done, the same key goes through.
    QTest::keyClick(&l.grade, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(l.d.absolutePosition(), 7999);
}

// A list read again as it stands (after the user's own insert) whose wait
// is given up stays as shown, on its row; a detail list read for another
// master row shows nothing rather than the rows of the one before.
void TstTravaOutraEstacao::releituraCanceladaDeixaALista()
{
    ListaEmGrade l(m_pf->dataFile(), QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo"), {2});
    l.d.setTotals({QStringLiteral("sum(valor)")});
    QVERIFY(l.consulta());
    QVERIFY(l.d.awaitWhole());
    QTest::keyClick(&l.grade, Qt::Key_Down);
    const QVariant linha = l.d.value("codigo");
    const QVariant total = l.d.total(0);
    QVERIFY(total.isValid());
    MessageRecorder mensagens;
    {
        HeldElsewhere trava(m_pf->dataFile(), 6000);
        QVERIFY(trava.ok());
        QElapsedTimer t;
        t.start();
        {
            ShowsProgress cancela(true);
            QVERIFY(!l.d.refresh());
            QVERIFY(cancela.clicked);
        }
        QCOMPARE(l.d.recordCount(), 8000);
        QCOMPARE(l.d.absolutePosition(), 1);
        QCOMPARE(l.d.value("codigo"), linha);
        QCOMPARE(l.d.total(0), total);
        QCOMPARE(l.grade.model()->rowCount(), 8000);

        // Read on in the same action: given up with the first, at once.
        l.d.setRecordSource(QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo"), {3});
        QVERIFY(!l.d.refresh());
        QCOMPARE(l.d.recordCount(), 0);
        QCOMPARE(l.grade.model()->rowCount(), 0);
        // Each given up well before the other station lets go.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    }
    QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));
}

void TstTravaOutraEstacao::saltoSobTravaLonga_data()
{
    QTest::addColumn<bool>("cancela");
    QTest::newRow("Cancelar") << true;
    QTest::newRow("esperada") << false;
}

// The window jumps to a row read earlier, whose neighbours above were
// never read, while another station holds the file past a second: the
// view's rows are read under the progress; given up, the view shows the
// row among rows read, never rows painted empty as if they were data.
void TstTravaOutraEstacao::saltoSobTravaLonga()
{
    QFETCH(bool, cancela);
    ListaEmGrade l(m_pf->dataFile(), QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo"), {2});
    auto *pintura = new Pintura(l.grade.itemDelegate(), &l.grade);
    l.grade.setItemDelegate(pintura);
    QVERIFY(l.consulta());
    QVERIFY(l.d.awaitWhole());
    const int alvo = 40 * db::DataControl::pageRows() + 2;
    QVERIFY(!l.d.valueAt(alvo, 1).toString().isEmpty());
    MessageRecorder mensagens;
    ShowsProgress dialogo(cancela);
    QMap<int, QMap<int, QString>> vistas;
    {
        HeldElsewhere trava(m_pf->dataFile(), 3500);
        QVERIFY(trava.ok());
        QVERIFY(l.d.setAbsolutePosition(alvo));
        vistas = pintura->naVista(l.grade);
    }
    QVERIFY(dialogo.shown);
    QCOMPARE(dialogo.clicked, cancela);
    QCOMPARE(l.d.absolutePosition(), alvo);
    QVERIFY(vistas.contains(alvo));
    // Each row painted is SQLite's row at that place.
    for (auto it = vistas.cbegin(); it != vistas.cend(); ++it) {
        const QVariant codigo = l.outra.scalar(
            QStringLiteral("select codigo from itens where grupo = 2 order by nome, codigo limit 1 offset ?"), {it.key()});
        QVERIFY2(it.value().value(0) == codigo.toString(),
                 qPrintable(QStringLiteral("linha %1: pinta '%2', o arquivo tem %3").arg(it.key()).arg(it.value().value(0), codigo.toString())));
    }
    QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));
}

QTEST_MAIN(TstTravaOutraEstacao)
#include "tst_trava_outra_estacao.moc"
