#include "support.h"

#include "clients/frmClientes.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"

#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

using namespace testsupport;

// Two stations on the clients: one alters a client through "Clientes",
// the other then changes or deletes that client. Once the first moves off
// the row and back, the row and its details are the file's: the other
// station's values, or the row shown as deleted, without details.

class TstClientesDuasEstacoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alteradoAquiDepoisLa_data();
    void alteradoAquiDepoisLa();
};

void TstClientesDuasEstacoes::alteradoAquiDepoisLa_data()
{
    QTest::addColumn<QString>("outra");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("fones");
    QTest::addRow("a outra estação muda os fones") << "update clientes set fones = '3333-4444' where nome = 'ANA'"
                                                   << "ANA" << "3333-4444";
    QTest::addRow("a outra estação exclui o cliente") << "delete from clientes where nome = 'ANA'" << "#Excluído"
                                                      << "";
}

void TstClientesDuasEstacoes::alteradoAquiDepoisLa()
{
    QFETCH(QString, outra);
    QFETCH(QString, nome);
    QFETCH(QString, fones);
    ProgramFolder pf;
    for (const char *n : {"ANA", "BETO", "CARLA"})
        pf.exec("insert into clientes (nome, pessoa, fones) values (?, 'F', '1111-2222')", {QString::fromUtf8(n)});
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.dtaClientes->text("Nome do Cliente"), QStringLiteral("ANA"));
    modal.onNext([](QDialog *d) {
        child<QPlainTextEdit>(d, "txtobs")->setPlainText("ligar à tarde");
        clica(d, "cmdConfirma");
    });
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdAltera");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(pf.scalar("select obs from clientes where nome = 'ANA'").toString(), QStringLiteral("ligar à tarde"));

    db::Connection c(pf.dataFile());
    QVERIFY(c.exec(outra));
    auto *grade = child<QTableView>(&w, "dbgClientes");
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Down);
    QTest::keyClick(grade, Qt::Key_Up);
    QCOMPARE(w.dtaClientes->absolutePosition(), 0);
    QCOMPARE(grade->model()->index(0, 0).data().toString(), nome);
    // A client deleted there shows no details here.
    QCOMPARE(child<QWidget>(&w, "txtfones")->isVisible(), !fones.isEmpty());
    if (!fones.isEmpty())
        QCOMPARE(texto(&w, "txtfones"), fones);
}

DALMOR_TEST_MAIN(TstClientesDuasEstacoes)
#include "tst_clientes_duas_estacoes.moc"
