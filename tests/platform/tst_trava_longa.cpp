#include "lista_em_grade.h"

#include <QScrollBar>
#include <QtTest>

using namespace testsupport;

// Another station holds the file longer than a statement waits for it (a
// compaction): a key that must read rows never read, in a long list,
// waits under the progress and then either shows them or says that the
// file is in use; the list is never cut short as if the file were damaged.

class TstTravaLonga : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void travaMaiorQueAEspera_data();
    void travaMaiorQueAEspera();

private:
    std::unique_ptr<ProgramFolder> m_pf;
};

void TstTravaLonga::init()
{
    m_pf = std::make_unique<ProgramFolder>();
    m_pf->exec("create table itens (codigo integer primary key autoincrement, nome text, grupo integer, valor real)");
    m_pf->exec("create index itens_grupo on itens (grupo, nome)");
    m_pf->exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 29999) "
               "insert into itens (nome, grupo, valor) select 'NOME ' || substr('00' || (i % 97), -3), 2, i from n");
}

void TstTravaLonga::travaMaiorQueAEspera_data()
{
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("salvaAntes");
    for (const bool salva : {false, true}) {
        for (const char *ordem : {"nome, codigo", "valor * 7 % 13, codigo"}) {
            QTest::addRow("%s: Ctrl+End%s", ordem, salva ? ", salva antes" : "") << QString::fromUtf8(ordem) << int(Qt::Key_End) << salva;
            QTest::addRow("%s: barra ao meio%s", ordem, salva ? ", salva antes" : "") << QString::fromUtf8(ordem) << 0 << salva;
        }
    }
}

// Statements wait 300 ms for the lock here (5 s in the program); the other
// station holds the file 1.5 s.
void TstTravaLonga::travaMaiorQueAEspera()
{
    QFETCH(QString, ordem);
    QFETCH(int, tecla);
    QFETCH(bool, salvaAntes);
    ListaEmGrade l(m_pf->dataFile(), QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by ") + ordem, {2});
    db::DataControl &d = l.d;
    widgets::DataGrid &grade = l.grade;
    QVERIFY(l.consulta());
    QCOMPARE(d.recordCount(), 30000);
    if (salvaAntes) {
        QVERIFY(l.outra.exec("update itens set valor = valor + 1 where codigo = ?", {d.value("codigo")}));
    }
    MessageRecorder mensagens;
    ProgressAnswer progresso;
    const int espera = db::setLockWait(300);
    {
        HeldElsewhere trava(m_pf->dataFile(), 1500);
        QVERIFY(trava.ok());
        if (tecla) {
            QTest::keyClick(&grade, Qt::Key(tecla), Qt::ControlModifier);
        } else {
            QScrollBar *barra = grade.verticalScrollBar();
            barra->setSliderDown(true);
            barra->setSliderPosition(barra->maximum() / 2);
            barra->setSliderDown(false);
        }
        grade.viewport()->repaint();
    }
    db::setLockWait(espera);
    const QString ditas = mensagens.texts().join(u'|') + d.lastError();
    QVERIFY2(!d.hasReadFailure(), qPrintable(QStringLiteral("a lista foi cortada em %1 linhas: %2").arg(d.recordCount()).arg(ditas)));
    QCOMPARE(d.recordCount(), 30000);
    QVERIFY2(!ditas.contains(QStringLiteral("danific")), qPrintable(ditas));
    // The other station done, the same key goes through.
    QTest::keyClick(&grade, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(d.absolutePosition(), 29999);
    QVERIFY(!d.hasReadFailure());
}

DALMOR_TEST_MAIN(TstTravaLonga)
#include "tst_trava_longa.moc"
