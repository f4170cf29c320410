#include "support.h"

#include "clients/frmClientes.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QtTest>

using namespace testsupport;

// The client register on a data file with one page of clientes
// overwritten, as a failing disk leaves it.
class TstClientesDanificado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listaNuncaMostraLinhasVazias();
};

void TstClientesDanificado::listaNuncaMostraLinhasVazias()
{
    ProgramFolder pf;
    {
        db::Connection c(pf.dataFile());
        db::Transaction tx(c);
        const QStringList nomes{"Maria", "José", "Ana", "João", "Márcia", "Luís", "Inês", "Álvaro"};
        for (int i = 0; i < 5000; ++i) {
            const QString nome = nomes.at(i % nomes.size()) + QStringLiteral(" %1").arg((i * 7919) % 5000, 4, 10, QChar('0'));
            QVERIFY(c.exec("insert into clientes (nome, nomeordem, obs) values (?, ?, ?)",
                           {nome, db::fold(nome), QString(200, QChar('x'))}));
        }
        QVERIFY(tx.commit());
    }
    if (!hasPageTable(pf.dataFile()))
        QSKIP("this SQLite has no dbstat table to find a page with");
    // A leaf page of the table in the middle of its rows.
    QVERIFY(damageTablePage(pf.dataFile(), "clientes") > 0);
    QVERIFY(pf.scalar("pragma integrity_check").toString() != QLatin1String("ok"));

    MessageRecorder mensagens;
    frmClientes w;
    w.show();
    auto *grade = w.findChild<QTableView *>();
    QVERIFY(grade);
    // Scrolled through, as a user looking for a client would.
    for (int r = 0; r < grade->model()->rowCount() && !w.dtaClientes->hasReadFailure(); r += 20)
        grade->model()->data(grade->model()->index(r, 0), Qt::DisplayRole);
    QVERIFY(w.dtaClientes->hasReadFailure());
    QTRY_COMPARE(mensagens.messages().size(), 1);
    const QString texto = mensagens.last().text;
    QVERIFY2(texto.contains("danificado") && texto.contains("cópia de segurança"), qPrintable(texto));
    QVERIFY2(!texto.contains("malformed") && !texto.contains("btree"), qPrintable(texto));
    // What the list shows is what it could read: no blank rows.
    QVERIFY(grade->model()->rowCount() < 5000);
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        QVERIFY2(!grade->model()->data(grade->model()->index(r, 0), Qt::DisplayRole).toString().isEmpty(),
                 qPrintable(QString::number(r)));
    QCOMPARE(mensagens.messages().size(), 1);
}

DALMOR_TEST_MAIN(TstClientesDanificado)
#include "tst_clientes_danificado.moc"
