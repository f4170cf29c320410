#include "support.h"

#include "platform/db/datacontrol.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;

// Clients and policies enough to cross several pages of the cache.
static void addClients(const ProgramFolder &pf, int n)
{
    db::Connection c(pf.dataFile());
    db::Transaction tx(c);
    for (int i = 1; i <= n; ++i)
        c.exec("insert into clientes (nome, cidade) values (?, ?)", {QStringLiteral("CLIENTE %1").arg(i, 4, 10, QChar('0')), "SANTOS"});
    QVERIFY(tx.commit());
}

class TstDataControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void movesBofEofAndCount();
    void emptySourceIsBofAndEof();
    void fieldsByNameCaseInsensitiveNullAsEmpty();
    void readsRowsAcrossPages();
    void writesThroughAlias();
    void writesThroughJoin();
    void dateFieldsShowAndTakeShownDates();
    void invalidDateIsRefusedAndNothingWritten();
    void addedRowStaysAtEndUntilRefresh();
    void deleteMovesToNextRow();
    void tableWithoutKeyIsWrittenByRowid();
    void selectOfTableWithoutKeyIsWritable();
    void joinedColumnsSharingANameReadAndWriteByTable();
    void writesJoinTheWindowsSave();
    void modelShowsRowsLazily();
    void badSourceReportsError();
};

void TstDataControl::movesBofEofAndCount()
{
    ProgramFolder pf;
    addClients(pf, 3);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome from clientes order by codigo");
    QVERIFY(d.refresh());
    QCOMPARE(d.recordCount(), 3);
    QVERIFY(!d.bof() && !d.eof());
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0001"));
    d.moveLast();
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0003"));
    d.moveNext();
    QVERIFY(d.eof());
    QVERIFY(d.value("nome").isNull());
    d.moveNext(); // stays at EOF
    QVERIFY(d.eof());
    d.movePrevious();
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0003"));
    d.moveFirst();
    d.movePrevious();
    QVERIFY(d.bof());
    QVERIFY(d.findFirst("nome", "cliente 0002"));
    QCOMPARE(d.absolutePosition(), 1);
    QVERIFY(!d.findFirst("nome", "NINGUÉM"));
    QCOMPARE(d.absolutePosition(), 1);
}

void TstDataControl::emptySourceIsBofAndEof()
{
    ProgramFolder pf;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("clientes");
    QVERIFY(d.refresh());
    QCOMPARE(d.recordCount(), 0);
    QVERIFY(d.bof() && d.eof());
    QVERIFY(!d.update({{"nome", "X"}}));
    QVERIFY(!d.deleteCurrent());
}

void TstDataControl::fieldsByNameCaseInsensitiveNullAsEmpty()
{
    ProgramFolder pf;
    pf.exec("insert into clientes (nome, email) values ('ANA', null)");
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select nome as [Nome do Cliente], codigo as Código, email from clientes");
    QVERIFY(d.refresh());
    QCOMPARE(d.text("nome do cliente"), QStringLiteral("ANA"));
    QCOMPARE(d.text("CÓDIGO"), QStringLiteral("1"));
    QVERIFY(d.value("email").isNull());
    QCOMPARE(d.text("email"), QString());
    QCOMPARE(d.fieldIndex("nao existe"), -1);
}

void TstDataControl::readsRowsAcrossPages()
{
    ProgramFolder pf;
    addClients(pf, 1000);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome from clientes where cidade = ? order by nome desc", {"SANTOS"});
    QVERIFY(d.refresh());
    QCOMPARE(d.recordCount(), 1000);
    // Out of order jumps and a full forward walk see every row once.
    QVERIFY(d.setAbsolutePosition(700));
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0300"));
    d.moveFirst();
    int seen = 0;
    int last = 1001;
    while (!d.eof()) {
        const int n = d.text("nome").mid(8).toInt();
        QCOMPARE(n, last - 1);
        last = n;
        ++seen;
        d.moveNext();
    }
    QCOMPARE(seen, 1000);
}

void TstDataControl::writesThroughAlias()
{
    ProgramFolder pf;
    addClients(pf, 2);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo as Código, nome as [Nome do Cliente], cidade from clientes order by codigo");
    QVERIFY(d.refresh());
    d.moveNext();
    QVERIFY2(d.update({{"Nome do Cliente", "D'ÁVILA"}, {"cidade", "SÃO PAULO"}}), qPrintable(d.lastError()));
    QCOMPARE(d.text("Nome do Cliente"), QStringLiteral("D'ÁVILA"));
    QCOMPARE(pf.scalar("select nome || '/' || cidade from clientes where codigo = 2").toString(), QStringLiteral("D'ÁVILA/SÃO PAULO"));
    QCOMPARE(pf.scalar("select nome from clientes where codigo = 1").toString(), QStringLiteral("CLIENTE 0001"));
}

void TstDataControl::writesThroughJoin()
{
    ProgramFolder pf;
    addClients(pf, 2);
    pf.exec("insert into seguros (cliente, modelo, placa) values (2, 'GOL', 'ABC-1234'), (1, 'UNO', 'XYZ-9876')");
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select seguros.codigo, seguros.modelo as Descrição, clientes.codigo as codcli, clientes.obs "
                      "from seguros inner join clientes on clientes.codigo = seguros.cliente order by seguros.codigo");
    QVERIFY(d.refresh());
    QCOMPARE(d.mainTable(), QStringLiteral("seguros"));
    // One save reaching two tables.
    QVERIFY2(d.update({{"Descrição", "GOL 1.0"}, {"clientes.obs", "cliente antigo"}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select modelo from seguros where codigo = 1").toString(), QStringLiteral("GOL 1.0"));
    QCOMPARE(pf.scalar("select obs from clientes where codigo = 2").toString(), QStringLiteral("cliente antigo"));
    QVERIFY(pf.scalar("select obs from clientes where codigo = 1").isNull());
    QCOMPARE(d.text("obs"), QStringLiteral("cliente antigo"));
    // Computed columns follow the write.
    db::DataControl e;
    QVERIFY(e.setDatabaseName(pf.dataFile()));
    e.setRecordSource("select codigo, nome, case when cidade = 'RIO' then 'carioca' else 'outro' end as origem from clientes order by codigo");
    QVERIFY(e.refresh());
    QCOMPARE(e.text("origem"), QStringLiteral("outro"));
    QVERIFY(e.update({{"cidade", "RIO"}}));
    QCOMPARE(e.text("origem"), QStringLiteral("carioca"));
    // A column of the main table that the select does not show.
    QVERIFY(d.update({{"placa", "AAA-0001"}}));
    QCOMPARE(pf.scalar("select placa from seguros where codigo = 1").toString(), QStringLiteral("AAA-0001"));
}

void TstDataControl::dateFieldsShowAndTakeShownDates()
{
    ProgramFolder pf;
    pf.exec("insert into clientes (nome, nascimento) values ('ANA', '1980-03-12')");
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("clientes");
    QVERIFY(d.refresh());
    QCOMPARE(d.text("nascimento"), QStringLiteral("12/03/1980"));
    QVERIFY(d.update({{"nascimento", "01/12/1979"}}));
    QCOMPARE(pf.scalar("select nascimento from clientes").toString(), QStringLiteral("1979-12-01"));
    QVERIFY(d.update({{"nascimento", "__/__/____"}}));
    QVERIFY(pf.scalar("select nascimento from clientes").isNull());
    QCOMPARE(d.model()->data(d.model()->index(0, d.fieldIndex("nascimento")), Qt::DisplayRole).toString(), QString());
}

void TstDataControl::invalidDateIsRefusedAndNothingWritten()
{
    ProgramFolder pf;
    pf.exec("insert into clientes (nome, nascimento) values ('ANA', '1980-03-12')");
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("clientes");
    QVERIFY(d.refresh());
    QVERIFY(!d.update({{"nome", "BEATRIZ"}, {"nascimento", "31/02/2024"}}));
    QVERIFY(d.lastError().contains("31/02/2024"));
    QCOMPARE(pf.scalar("select nome || nascimento from clientes").toString(), QStringLiteral("ANA1980-03-12"));
}

void TstDataControl::addedRowStaysAtEndUntilRefresh()
{
    ProgramFolder pf;
    addClients(pf, 3);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo as Código, nome from clientes order by nome");
    QVERIFY(d.refresh());
    QVERIFY2(d.addNew({{"nome", "AAA PRIMEIRO"}, {"cidade", "RIO"}}), qPrintable(d.lastError()));
    QCOMPARE(d.recordCount(), 4);
    QCOMPARE(d.absolutePosition(), 3);
    QCOMPARE(d.text("nome"), QStringLiteral("AAA PRIMEIRO"));
    QCOMPARE(d.value("Código").toLongLong(), d.lastKey());
    QCOMPARE(pf.scalar("select cidade from clientes where codigo = ?", {d.lastKey()}).toString(), QStringLiteral("RIO"));
    // The new row can be edited before the list is refreshed.
    QVERIFY(d.update({{"nome", "AAA PRIMEIRO FILHO"}}));
    QVERIFY(d.refresh());
    QCOMPARE(d.text("nome"), QStringLiteral("AAA PRIMEIRO FILHO"));
}

void TstDataControl::deleteMovesToNextRow()
{
    ProgramFolder pf;
    addClients(pf, 600);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome from clientes order by codigo");
    QVERIFY(d.refresh());
    QVERIFY(d.setAbsolutePosition(299));
    QVERIFY(d.deleteCurrent());
    QCOMPARE(d.recordCount(), 599);
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0301"));
    d.moveLast();
    QVERIFY(d.deleteCurrent());
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0599"));
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 598);
    QVERIFY(d.setAbsolutePosition(300));
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0302"));
}

void TstDataControl::tableWithoutKeyIsWrittenByRowid()
{
    ProgramFolder pf;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("parametros");
    QVERIFY(d.refresh());
    QVERIFY(d.isHiddenField(d.fieldIndex("_rowid")));
    QVERIFY2(d.update({{"nome", "CORRETORA D'OESTE"}, {"senha", "1234"}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select nome || senha from parametros").toString(), QStringLiteral("CORRETORA D'OESTE1234"));
}

void TstDataControl::selectOfTableWithoutKeyIsWritable()
{
    ProgramFolder pf;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select * from parametros");
    QVERIFY(d.refresh());
    const int columns = pf.scalar("select count(*) from pragma_table_info('parametros')").toInt();
    QCOMPARE(d.model()->columnCount(), columns);
    QCOMPARE(d.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("nome"));
    QVERIFY2(d.update({{"Nome", "CORRETORA D'OESTE"}, {"cidade", "SANTOS"}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select nome || '/' || cidade from parametros").toString(), QStringLiteral("CORRETORA D'OESTE/SANTOS"));
    QCOMPARE(d.text("nome"), QStringLiteral("CORRETORA D'OESTE"));
    // A grouped select stays a plain read.
    db::DataControl g;
    QVERIFY(g.setDatabaseName(pf.dataFile()));
    g.setRecordSource("select veiculo, count(*) as n from licencia group by veiculo");
    QVERIFY(g.refresh());
    QCOMPARE(g.fieldIndex("_rowid"), -1);
    QCOMPARE(g.recordCount(), 9);
}

void TstDataControl::joinedColumnsSharingANameReadAndWriteByTable()
{
    ProgramFolder pf;
    pf.exec("insert into clientes (nome, obs) values ('ANA', 'nota do cliente')");
    pf.exec("insert into seguros (cliente, modelo, obs) values (1, 'GOL', 'nota do seguro')");
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select seguros.modelo as Descrição, * from seguros inner join clientes on seguros.cliente = clientes.codigo");
    QVERIFY(d.refresh());
    QCOMPARE(d.text("clientes.obs"), QStringLiteral("nota do cliente"));
    QCOMPARE(d.text("SEGUROS.OBS"), QStringLiteral("nota do seguro"));
    QVERIFY2(d.update({{"clientes.obs", "cliente novo"}, {"seguros.obs", "seguro novo"}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select obs from clientes").toString(), QStringLiteral("cliente novo"));
    QCOMPARE(pf.scalar("select obs from seguros").toString(), QStringLiteral("seguro novo"));
    QCOMPARE(d.text("clientes.obs"), QStringLiteral("cliente novo"));
    QCOMPARE(d.text("seguros.obs"), QStringLiteral("seguro novo"));
}

void TstDataControl::writesJoinTheWindowsSave()
{
    ProgramFolder pf;
    addClients(pf, 2);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome, cidade from clientes order by codigo");
    QVERIFY(d.refresh());
    {
        // A save that fails half-way keeps neither the edit nor the new row.
        db::Transaction tx(d.connection());
        QVERIFY(tx.ok());
        QVERIFY2(d.update({{"cidade", "RIO"}}), qPrintable(d.lastError()));
        QVERIFY2(d.addNew({{"nome", "SALDO"}}), qPrintable(d.lastError()));
        QVERIFY(!d.update({{"nascimento", "31/02/2024"}}));
    }
    QCOMPARE(pf.scalar("select group_concat(cidade) from clientes").toString(), QStringLiteral("SANTOS,SANTOS"));
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 2);
    db::Transaction tx(d.connection());
    QVERIFY(d.refresh());
    QVERIFY(d.update({{"cidade", "RIO"}}));
    QVERIFY(d.addNew({{"nome", "SALDO"}}));
    QVERIFY(tx.commit());
    QCOMPARE(pf.scalar("select group_concat(cidade) from (select coalesce(cidade, '-') cidade from clientes order by codigo)").toString(),
             QStringLiteral("RIO,SANTOS,-"));
}

void TstDataControl::modelShowsRowsLazily()
{
    ProgramFolder pf;
    addClients(pf, 1000);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome from clientes order by codigo");
    QVERIFY(d.refresh());
    db::DataModel *m = d.model();
    QCOMPARE(m->rowCount(), 1000);
    QCOMPARE(m->columnCount(), 2);
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("nome"));
    QCOMPARE(m->data(m->index(999, 1), Qt::DisplayRole).toString(), QStringLiteral("CLIENTE 1000"));
    QSignalSpy inserted(m, &QAbstractItemModel::rowsInserted);
    QVERIFY(d.addNew({{"nome", "NOVO"}}));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(m->data(m->index(1000, 1), Qt::DisplayRole).toString(), QStringLiteral("NOVO"));
}

void TstDataControl::badSourceReportsError()
{
    ProgramFolder pf;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select nada from tabela_inexistente");
    QVERIFY(!d.refresh());
    QVERIFY(!d.lastError().isEmpty());
    QCOMPARE(d.recordCount(), 0);
}

DALMOR_TEST_MAIN(TstDataControl)
#include "tst_datacontrol.moc"
