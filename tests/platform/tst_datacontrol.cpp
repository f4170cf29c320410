/*
 * Exercises db::DataControl, a record list over SQLite that reads its rows in pages, keeps a
 * current row and writes edits back by key. A test usually fills a fresh folder with addClients(),
 * opens the list with abre() and then moves, edits or walks it, while a second connection or
 * pf.exec() plays another workstation changing the same file. The checks compare three views that
 * must agree: the list's own cache, its model or grid, and the file read apart through
 * pf.scalar(). Some tests also count the statements sent to the engine. The read observer, lock
 * wait, busy hook and slicing are shared by the whole process, so a test that changes one puts the
 * earlier state back.
 */
#include "support.h"

#include "platform/db/datacontrol.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>
#include <numeric>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

// Opens a list on the fixture's data file, as a window does.
static bool abre(db::DataControl &d, const ProgramFolder &pf, const QString &source,
                 const QVariantList &params = {})
{
    // The file comes first, then the source with its bound values, and refresh() does the reading.
    // A false result from the first or last step is handed to the caller, who checks it.
    if (!d.setDatabaseName(pf.dataFile()))
        return false;
    d.setRecordSource(source, params);
    return d.refresh();
}

// Clients "CLIENTE 0001" onwards in SANTOS, enough to cross several pages of the cache.
static void addClients(const ProgramFolder &pf, int n)
{
    // A single transaction holds the inserts, so they reach the file together at commit(). The
    // number is padded to four digits, so sorting by name gives the same order as sorting by code:
    // client 7 is "CLIENTE 0007", ahead of "CLIENTE 0010". In a new folder the codes start at 1,
    // and later tests use the number in the name as the code.
    db::Connection c(pf.dataFile());
    db::Transaction tx(c);
    for (int i = 1; i <= n; ++i)
        QVERIFY2(c.exec("insert into clientes (nome, cidade) values (?, ?)",
                        {QStringLiteral("CLIENTE %1").arg(i, 4, 10, QChar('0')), "SANTOS"}),
                 qPrintable(c.lastError()));
    QVERIFY(tx.commit());
}

// Every row of the list once, in order: the names as read.
static QStringList walk(db::DataControl &d, const QString &field = QStringLiteral("nome"))
{
    // Moves the current row of the control and leaves it at EOF. A test that needs a current row
    // afterwards has to set the position again.
    QStringList names;
    for (d.moveFirst(); !d.eof(); d.moveNext())
        names.append(d.text(field));
    return names;
}

// QtTest runs the private slots as tests and feeds a slot from the one with the same name plus
// _data. Each test creates its own folder and controls, so no rows pass from one to the next.
class TstDataControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void movesBofEofAndCount();
    void walkedQuietlyStaysOnTheRowShown_data();
    void walkedQuietlyStaysOnTheRowShown();
    void sameSourceRefreshedWithOtherValues();
    void sameSourceSeesAnotherWorkstationsRowsAndColumns();
    void refreshHoldsNoLockAndKeepsTheUnit();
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
    void movesOverSeveralPages();
    void deleteKeepsARowCurrent_data();
    void deleteKeepsARowCurrent();
    void ownWritesKeepTheListInPlace();
    void otherWorkstationChangesRowsBetweenPages();
    void openListLetsOtherWorkstationsWrite();
    void failedWriteKeepsCacheAndFile_data();
    void failedWriteKeepsCacheAndFile();
    void rolledBackSaveShowsWhatTheFileHolds();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void numbersRoundTrip_data();
    void numbersRoundTrip();
    void numberColumnRefusesOtherText_data();
    void numberColumnRefusesOtherText();
    void pageReadByKeyAfterAnotherWorkstationInserts();
    void pageUpAcrossARowEditedInPlace();
    void farJumpsAndNullKeysReadTheSameRowsBothWays_data();
    void farJumpsAndNullKeysReadTheSameRowsBothWays();
    void clientNamesEqualButForAccentsKeepTheirCodeOrder();
    void damagedTablePageIsNeverShownAsEmptyRows();
    void rowAddedUnderAKeyGivenAgain();
    void listsWaitingForAnotherStationGiveUpWithOneMessage();
    void editAfterScrollingAwayWritesTheRowShown();
    void otherWorkstationsWritesNeverShowARowTwice_data();
    void otherWorkstationsWritesNeverShowARowTwice();
    void editThroughAJoinMovesNoOtherRowTwice_data();
    void editThroughAJoinMovesNoOtherRowTwice();
    void joinRepeatingTheMainKeyShowsEveryRow();
    void rolledBackUnitNeverLeavesItsRowsInTheList();
    void engineErrorsAreSaidInPortuguese_data();
    void engineErrorsAreSaidInPortuguese();
    void planKeptOnlyForTheSameStructure();
    void joinedListsCountTheirRows_data();
    void joinedListsCountTheirRows();
    void pagesReadAheadOnlyOnAWalk();
    void moveReadsThePagesInViewForThePaint_data();
    void moveReadsThePagesInViewForThePaint();
    void endOfTheListReadInOneStatement();
    void viewReadBeforeThePaintAfter_data();
    void viewReadBeforeThePaintAfter();
};

void TstDataControl::movesBofEofAndCount()
{
    ProgramFolder pf;
    addClients(pf, 3);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by codigo"));
    QCOMPARE(d.recordCount(), 3);
    QVERIFY(!d.bof() && !d.eof());
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0001"));
    d.moveLast();
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0003"));
    // Going past the last row is a state of its own: EOF has no row, so its value is null. Another
    // moveNext() stays there instead of counting further, which is why a single movePrevious() is
    // enough to reach the last row again.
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
    // The search ignores case. Positions start at 0, so client 2 stands at 1, and a search that
    // finds nothing leaves the current row where it was.
    QVERIFY(d.findFirst("nome", "cliente 0002"));
    QCOMPARE(d.absolutePosition(), 1);
    QVERIFY(!d.findFirst("nome", "NINGUÉM"));
    QCOMPARE(d.absolutePosition(), 1);
}

// A detail list refreshed with its master's key: counts about a page's
// size come right (a short list is counted by reading it).
void TstDataControl::sameSourceRefreshedWithOtherValues()
{
    ProgramFolder pf;
    addClients(pf, 600);
    // The codes are consecutive, so "codigo > topo - n" selects the last n clients. With topo 600
    // and n 63 the rows are 538 to 600, and the first code is topo + 1 - n.
    const int topo = db::Connection(pf.dataFile()).scalar("select max(codigo) from clientes").toInt();
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    // Pages hold 64 rows, so 63, 64, 65 and 128 sit around page limits. The 0 after 599 and the 2
    // after that 0 would show a count or rows left over from the previous values.
    for (const int n : {0, 1, 63, 64, 65, 128, 599, 0, 2}) {
        d.setRecordSource("select codigo, nome from clientes where codigo > ? order by codigo", {topo - n});
        QVERIFY(d.refresh());
        QCOMPARE(d.recordCount(), n);
        if (n == 0) {
            // An empty list is at both ends at once; the moves below need a row, so this size ends
            // here.
            QVERIFY(d.bof() && d.eof());
            continue;
        }
        QCOMPARE(d.value("codigo").toInt(), topo + 1 - n);
        d.moveLast();
        QCOMPARE(d.value("codigo").toInt(), topo);
        int linhas = 0;
        for (d.moveFirst(); !d.eof(); d.moveNext())
            ++linhas;
        QCOMPARE(linhas, n);
    }
}

// The same control refreshed after another workstation added rows and a
// column: the rows count, and every field reads its own column (the field
// list kept with the plan is made anew for the new structure).
void TstDataControl::sameSourceSeesAnotherWorkstationsRowsAndColumns()
{
    ProgramFolder pf;
    addClients(pf, 70);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    const QString fonte = QStringLiteral("select * from clientes where codigo > ? order by codigo");
    // Codes 61 to 70 make the 10 rows. The client inserted by the other connection gets code 71,
    // which makes 11 after the next refresh.
    d.setRecordSource(fonte, {60});
    QVERIFY(d.refresh());
    QCOMPARE(d.recordCount(), 10);
    db::Connection outra(pf.dataFile());
    QVERIFY(outra.exec("insert into clientes (nome, cidade) values ('NOVO', 'RIO')"));
    d.setRecordSource(fonte, {60});
    QVERIFY(d.refresh());
    QCOMPARE(d.recordCount(), 11);
    d.moveLast();
    QCOMPARE(d.text("nome"), QStringLiteral("NOVO"));
    QVERIFY(outra.exec("alter table clientes add column apelido text default 'NENHUM'"));
    // Gives each row values made from its own code, so a column read from the wrong place is
    // caught: row 61 must show A61 and C61.
    QVERIFY(outra.exec("update clientes set apelido = 'A' || codigo, cidade = 'C' || codigo"));
    for (const int depois : {60, 5}) {
        d.setRecordSource(fonte, {depois});
        QVERIFY(d.refresh());
        // The clients now run from 1 to 71, so the list has 11 rows after code 60 and 66 after
        // code 5. The second size also crosses a page of 64.
        QCOMPARE(d.recordCount(), 71 - depois);
        for (d.moveFirst(); !d.eof(); d.moveNext()) {
            const QString codigo = d.text("codigo");
            QCOMPARE(d.text("apelido"), QStringLiteral("A") + codigo);
            QCOMPARE(d.text("cidade"), QStringLiteral("C") + codigo);
        }
    }
}

// A refresh reads under one lock and lets it go before it returns: another
// workstation writes at once. Inside a unit it leaves the unit open.
void TstDataControl::refreshHoldsNoLockAndKeepsTheUnit()
{
    ProgramFolder pf;
    addClients(pf, 200);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    db::Connection outra(pf.dataFile());
    // Without a timeout the other connection fails at once if the list still holds a lock, instead
    // of waiting for it to go and hiding the problem.
    sqlite3_busy_timeout(outra.handle(), 0);
    // One list fits in a page and the other needs several; both must leave the file free after
    // refresh().
    for (const int n : {10, 150}) {
        d.setRecordSource("select codigo, nome from clientes where codigo <= ? order by nome", {n});
        QVERIFY(d.refresh());
        QCOMPARE(d.recordCount(), n);
        QVERIFY(!d.connection().inUnit());
        QVERIFY2(outra.exec("update clientes set cidade = ? where codigo = 1", {QString::number(n)}), qPrintable(outra.lastError()));
    }
    // The refresh runs inside a unit already open on the list's own connection. It must not end
    // that unit, because the edit after it has to be saved by the commit() below.
    db::Transaction unidade(d.connection());
    QVERIFY(unidade.ok());
    QVERIFY(d.refresh());
    QVERIFY(d.connection().inUnit());
    QVERIFY(d.update({{"nome", "PRIMEIRO"}}));
    QVERIFY(unidade.commit());
    QCOMPARE(pf.scalar("select count(*) from clientes where nome = 'PRIMEIRO'").toInt(), 1);
}

void TstDataControl::emptySourceIsBofAndEof()
{
    ProgramFolder pf;
    db::DataControl d;
    // A bare table name is accepted as a source, besides a full select. The fixture starts without
    // clients, so there is no current row and both writes are refused.
    QVERIFY(abre(d, pf, "clientes"));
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
    QVERIFY(abre(d, pf, "select nome as [Nome do Cliente], codigo as Código, email from clientes"));
    // Fields are found by the name the select gives them, whatever the case, accented letters
    // included: "CÓDIGO" finds the alias "Código". A null stays null in value() and becomes an
    // empty string in text(); an unknown name gives index -1.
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
    // The order is descending, so place 700 of 1000 holds client 1000 - 700 = 300.
    QVERIFY(abre(d, pf, "select codigo, nome from clientes where cidade = ? order by nome desc", {"SANTOS"}));
    QCOMPARE(d.recordCount(), 1000);
    // Out of order jumps and a full forward walk see every row once.
    QVERIFY(d.setAbsolutePosition(700));
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0300"));
    d.moveFirst();
    int seen = 0;
    // Starts one above the first number expected. Each row must be exactly one less than the row
    // before, so a row skipped or shown twice at a page limit fails right there.
    int last = 1001;
    while (!d.eof()) {
        // "CLIENTE " takes eight characters; what follows is the number.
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
    QVERIFY(abre(d, pf, "select codigo as Código, nome as [Nome do Cliente], cidade from clientes order by codigo"));
    // Steps to client 2, so that the check on client 1 below shows the write was limited to the
    // current row. The field is named by its alias and still has to reach the column nome.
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
    // The codes are crossed on purpose: policy 1 belongs to client 2 and policy 2 to client 1. A
    // write to clientes that used the policy's code would change client 1, which is checked to be
    // untouched.
    pf.exec("insert into seguros (cliente, modelo, placa) values (2, 'GOL', 'ABC-1234'), (1, 'UNO', 'XYZ-9876')");
    db::DataControl d;
    QVERIFY(abre(d, pf, "select seguros.codigo, seguros.modelo as Descrição, clientes.codigo as codcli, clientes.obs "
                        "from seguros inner join clientes on clientes.codigo = seguros.cliente order by seguros.codigo"));
    QCOMPARE(d.mainTable(), QStringLiteral("seguros"));
    // One save reaching two tables.
    QVERIFY2(d.update({{"Descrição", "GOL 1.0"}, {"clientes.obs", "cliente antigo"}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select modelo from seguros where codigo = 1").toString(), QStringLiteral("GOL 1.0"));
    QCOMPARE(pf.scalar("select obs from clientes where codigo = 2").toString(), QStringLiteral("cliente antigo"));
    QVERIFY(pf.scalar("select obs from clientes where codigo = 1").isNull());
    // The same column answers to its plain name as well as to the qualified one used in the write.
    QCOMPARE(d.text("obs"), QStringLiteral("cliente antigo"));
    // Computed columns follow the write.
    db::DataControl e;
    QVERIFY(abre(e, pf, "select codigo, nome, case when cidade = 'RIO' then 'carioca' else 'outro' end as origem from clientes order by codigo"));
    QCOMPARE(e.text("origem"), QStringLiteral("outro"));
    // The select does not return cidade, yet the write reaches it. The row is then read again,
    // since origem is worked out by SQLite and would otherwise still say "outro".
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
    QVERIFY(abre(d, pf, "clientes"));
    // The file keeps dates as year-month-day and the list shows them as day/month/year; writes
    // take the shown form and turn it back.
    QCOMPARE(d.text("nascimento"), QStringLiteral("12/03/1980"));
    QVERIFY(d.update({{"nascimento", "01/12/1979"}}));
    QCOMPARE(pf.scalar("select nascimento from clientes").toString(), QStringLiteral("1979-12-01"));
    // A date mask with nothing typed in it counts as no date and is stored as null, not as the
    // text of the mask.
    QVERIFY(d.update({{"nascimento", "__/__/____"}}));
    QVERIFY(pf.scalar("select nascimento from clientes").isNull());
    QCOMPARE(d.model()->data(d.model()->index(0, d.fieldIndex("nascimento")), Qt::DisplayRole).toString(), QString());
}

void TstDataControl::invalidDateIsRefusedAndNothingWritten()
{
    ProgramFolder pf;
    pf.exec("insert into clientes (nome, nascimento) values ('ANA', '1980-03-12')");
    db::DataControl d;
    QVERIFY(abre(d, pf, "clientes"));
    // February has no 31st. The name in the same update is valid, but both fields are refused
    // together, so the file keeps ANA and her date.
    QVERIFY(!d.update({{"nome", "BEATRIZ"}, {"nascimento", "31/02/2024"}}));
    QVERIFY(d.lastError().contains("31/02/2024"));
    QCOMPARE(pf.scalar("select nome || nascimento from clientes").toString(), QStringLiteral("ANA1980-03-12"));
}

void TstDataControl::addedRowStaysAtEndUntilRefresh()
{
    ProgramFolder pf;
    addClients(pf, 3);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo as Código, nome from clientes order by nome"));
    // The name would sort first, but the row is put at the end, place 3, and becomes the current
    // one. cidade is not in the select and is written all the same.
    QVERIFY2(d.addNew({{"nome", "AAA PRIMEIRO"}, {"cidade", "RIO"}}), qPrintable(d.lastError()));
    QCOMPARE(d.recordCount(), 4);
    QCOMPARE(d.absolutePosition(), 3);
    QCOMPARE(d.text("nome"), QStringLiteral("AAA PRIMEIRO"));
    QCOMPARE(d.value("Código").toLongLong(), d.lastKey());
    QCOMPARE(pf.scalar("select cidade from clientes where codigo = ?", {d.lastKey()}).toString(), QStringLiteral("RIO"));
    // The new row can be edited before the list is refreshed.
    QVERIFY(d.update({{"nome", "AAA PRIMEIRO FILHO"}}));
    // From here on the order comes from the file, and the name now stands ahead of "CLIENTE 0001".
    QVERIFY(d.refresh());
    QCOMPARE(d.text("nome"), QStringLiteral("AAA PRIMEIRO FILHO"));
}

void TstDataControl::deleteMovesToNextRow()
{
    ProgramFolder pf;
    addClients(pf, 600);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by codigo"));
    // Place 299 is client 300. Once it is deleted, client 301 takes its place and becomes current.
    QVERIFY(d.setAbsolutePosition(299));
    QVERIFY(d.deleteCurrent());
    QCOMPARE(d.recordCount(), 599);
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0301"));
    d.moveLast();
    // The last row has none after it, so the current row falls back to the one before, client 599.
    QVERIFY(d.deleteCurrent());
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0599"));
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 598);
    // With client 300 gone the later rows stand one place earlier: place 299 holds client 301 and
    // place 300 holds client 302.
    QVERIFY(d.setAbsolutePosition(300));
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0302"));
}

void TstDataControl::tableWithoutKeyIsWrittenByRowid()
{
    ProgramFolder pf;
    db::DataControl d;
    QVERIFY(abre(d, pf, "parametros"));
    // parametros has no key column, so the control adds the rowid under this name to know which
    // row to write, and marks it hidden.
    QVERIFY(d.isHiddenField(d.fieldIndex("_rowid")));
    QVERIFY2(d.update({{"nome", "CORRETORA D'OESTE"}, {"senha", "1234"}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select nome || senha from parametros").toString(), QStringLiteral("CORRETORA D'OESTE1234"));
}

void TstDataControl::selectOfTableWithoutKeyIsWritable()
{
    ProgramFolder pf;
    db::DataControl d;
    QVERIFY(abre(d, pf, "select * from parametros"));
    // The column count comes from the table's own definition. The rowid added for writing must not
    // appear as an extra column in the model.
    const int columns = pf.scalar("select count(*) from pragma_table_info('parametros')").toInt();
    QCOMPARE(d.model()->columnCount(), columns);
    QCOMPARE(d.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("nome"));
    QVERIFY2(d.update({{"Nome", "CORRETORA D'OESTE"}, {"cidade", "SANTOS"}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select nome || '/' || cidade from parametros").toString(), QStringLiteral("CORRETORA D'OESTE/SANTOS"));
    QCOMPARE(d.text("nome"), QStringLiteral("CORRETORA D'OESTE"));
    // A grouped select stays a plain read.
    db::DataControl g;
    // A group stands for several rows of the table, so there is no single rowid to write to and
    // none is added. The 9 groups come from the licencia rows the fixture already holds.
    QVERIFY(abre(g, pf, "select veiculo, count(*) as n from licencia group by veiculo"));
    QCOMPARE(g.fieldIndex("_rowid"), -1);
    QCOMPARE(g.recordCount(), 9);
}

void TstDataControl::joinedColumnsSharingANameReadAndWriteByTable()
{
    ProgramFolder pf;
    pf.exec("insert into clientes (nome, obs) values ('ANA', 'nota do cliente')");
    pf.exec("insert into seguros (cliente, modelo, obs) values (1, 'GOL', 'nota do seguro')");
    db::DataControl d;
    // Both tables have a column obs and the star brings in both. The table name in front tells
    // them apart, in reads and in writes, and its case does not matter.
    QVERIFY(abre(d, pf, "select seguros.modelo as Descrição, * from seguros inner join clientes on seguros.cliente = clientes.codigo"));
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
    QVERIFY(abre(d, pf, "select codigo, nome, cidade from clientes order by codigo"));
    {
        // A save that fails half-way keeps neither the edit nor the new row.
        db::Transaction tx(d.connection());
        QVERIFY(tx.ok());
        // These two writes work, but inside the window's unit; leaving the block without commit()
        // undoes them both.
        QVERIFY2(d.update({{"cidade", "RIO"}}), qPrintable(d.lastError()));
        QVERIFY2(d.addNew({{"nome", "SALDO"}}), qPrintable(d.lastError()));
        // The failed step that makes a window give up its save. nascimento is not in the select,
        // yet its date is still checked before being written.
        QVERIFY(!d.update({{"nascimento", "31/02/2024"}}));
    }
    // group_concat() skips nulls, so a row left behind without a city would not show here. The
    // count in the next check covers that case.
    QCOMPARE(pf.scalar("select group_concat(cidade) from clientes").toString(), QStringLiteral("SANTOS,SANTOS"));
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 2);
    // The same save again, this time committed. The refresh happens inside the unit and must not
    // end it.
    db::Transaction tx(d.connection());
    QVERIFY(d.refresh());
    QVERIFY(d.update({{"cidade", "RIO"}}));
    QVERIFY(d.addNew({{"nome", "SALDO"}}));
    QVERIFY(tx.commit());
    // The inner select puts the rows in code order before they are joined, and the dash stands for
    // the null city of the new row, which would otherwise be skipped.
    QCOMPARE(pf.scalar("select group_concat(cidade) from (select coalesce(cidade, '-') cidade from clientes order by codigo)").toString(),
             QStringLiteral("RIO,SANTOS,-"));
}

void TstDataControl::modelShowsRowsLazily()
{
    ProgramFolder pf;
    addClients(pf, 1000);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by codigo"));
    db::DataModel *m = d.model();
    // The model knows its full size from the count, before the rows themselves are read.
    QCOMPARE(m->rowCount(), 1000);
    QCOMPARE(m->columnCount(), 2);
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("nome"));
    // Asks for the last row directly. The model reads what it needs for that place without moving
    // the current row.
    QCOMPARE(m->data(m->index(999, 1), Qt::DisplayRole).toString(), QStringLiteral("CLIENTE 1000"));
    // Views rely on this signal to show the new row; an addition must announce itself exactly
    // once.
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
    // Setting the source does not run it, so the error appears in refresh(), and the list is left
    // with no rows.
    d.setRecordSource("select nada from tabela_inexistente");
    QVERIFY(!d.refresh());
    QVERIFY(!d.lastError().isEmpty());
    QCOMPARE(d.recordCount(), 0);
}

void TstDataControl::movesOverSeveralPages()
{
    ProgramFolder pf;
    addClients(pf, 600);
    db::DataControl d;
    // In descending order place r holds client 600 - r, the formula used by the jumps below. Place
    // 512, for example, is client 88.
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by codigo desc"));
    d.moveLast();
    QCOMPARE(d.absolutePosition(), 599);
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0001"));
    d.movePrevious();
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0002"));
    // Both sides of each page boundary, reached out of order.
    for (const int row : {512, 255, 511, 256, 0, 599}) {
        QVERIFY(d.setAbsolutePosition(row));
        QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE %1").arg(600 - row, 4, 10, QChar('0')));
    }
    // The places run from 0 to 599. A jump outside them is refused and leaves the current row
    // where it was.
    QVERIFY(!d.setAbsolutePosition(600));
    QVERIFY(!d.setAbsolutePosition(-1));
    QCOMPARE(d.absolutePosition(), 599);
    d.moveNext();
    QVERIFY(d.eof() && !d.bof());
    // At EOF there is no row, so the position is -1, and movePrevious() goes back to place 599.
    QCOMPARE(d.absolutePosition(), -1);
    d.movePrevious();
    QCOMPARE(d.absolutePosition(), 599);
    d.moveFirst();
    d.movePrevious();
    QVERIFY(d.bof() && !d.eof());
    // BOF mirrors EOF: it stands before the first row, so one step forward gives place 0.
    d.moveNext();
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0600"));
    // Walking back from the end crosses the pages the other way.
    QStringList back;
    for (d.moveLast(); !d.bof(); d.movePrevious())
        back.prepend(d.text("nome"));
    // The pages read backwards must join up in the same order as those read forwards, with no row
    // lost or repeated between two of them.
    QCOMPARE(back, walk(d));
    QCOMPARE(back.size(), 600);
}

void TstDataControl::deleteKeepsARowCurrent_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("current"); // empty: none left
    // Place p holds client p + 1. Deleting place 255 removes client 256 and leaves 257 current;
    // deleting place 599 has nothing after it and goes back to client 599; a list of one row ends
    // empty.
    QTest::newRow("only row") << 1 << 0 << QString();
    QTest::newRow("first") << 600 << 0 << "CLIENTE 0002";
    QTest::newRow("last of a page") << 600 << 255 << "CLIENTE 0257";
    QTest::newRow("first of a page") << 600 << 256 << "CLIENTE 0258";
    QTest::newRow("last") << 600 << 599 << "CLIENTE 0599";
}

void TstDataControl::deleteKeepsARowCurrent()
{
    QFETCH(int, rows);
    QFETCH(int, position);
    QFETCH(QString, current);
    ProgramFolder pf;
    addClients(pf, rows);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by nome"));
    // Reads the whole list first, so the delete has to correct rows already in the cache. The walk
    // ends at EOF, hence the position set next.
    QCOMPARE(walk(d).size(), rows);
    QVERIFY(d.setAbsolutePosition(position));
    QVERIFY2(d.deleteCurrent(), qPrintable(d.lastError()));
    QCOMPARE(d.recordCount(), rows - 1);
    // Both ends at once means that no row is left, which is expected just where the data row gives
    // no name.
    QCOMPARE(d.bof() && d.eof(), current.isEmpty());
    QCOMPARE(d.text("nome"), current);
    const QStringList names = walk(d);
    QCOMPARE(names.size(), rows - 1);
    // A set drops repeats, so its size equals the list's size when no name is shown twice.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), rows - 1);
    QVERIFY(!names.contains(QStringLiteral("CLIENTE %1").arg(position + 1, 4, 10, QChar('0'))));
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), rows - 1);
}

void TstDataControl::ownWritesKeepTheListInPlace()
{
    ProgramFolder pf;
    addClients(pf, 600);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome, cidade from clientes where cidade = ? order by nome", {"SANTOS"}));
    // An edit that moves the row out of the select and to the end of the order.
    QVERIFY(d.setAbsolutePosition(10));
    // Place 10 was client 11. The row no longer fits the city of the select and would sort last,
    // but it keeps its place until the list is refreshed.
    QVERIFY2(d.update({{"nome", "ZZZ"}, {"cidade", "RIO"}}), qPrintable(d.lastError()));
    QCOMPARE(d.text("nome"), QStringLiteral("ZZZ"));
    // A new row that would sort first.
    QVERIFY2(d.addNew({{"nome", "AAA"}, {"cidade", "SANTOS"}}), qPrintable(d.lastError()));
    QStringList names = walk(d);
    // The 600 rows plus the new one. ZZZ stays at 10 with client 12 after it, client 600 is still
    // at 599 and the added row closes the list.
    QCOMPARE(names.size(), 601);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 601);
    QCOMPARE(names.at(10), QStringLiteral("ZZZ"));
    QCOMPARE(names.at(11), QStringLiteral("CLIENTE 0012"));
    QCOMPARE(names.at(599), QStringLiteral("CLIENTE 0600"));
    QCOMPARE(names.last(), QStringLiteral("AAA"));
    // The added row is edited, then deleted; a row before it goes too.
    d.moveLast();
    QVERIFY(d.update({{"nome", "AAB"}}));
    QCOMPARE(pf.scalar("select count(*) from clientes where nome = 'AAB'").toInt(), 1);
    // The added row is the last one, so after its delete the current row is the one before it,
    // client 600.
    QVERIFY(d.deleteCurrent());
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0600"));
    QVERIFY(d.setAbsolutePosition(5));
    // Removes client 6. Rows after place 5 move up by one, which brings ZZZ from 10 to 9, and 601
    // less the two deleted leaves 599.
    QVERIFY(d.deleteCurrent());
    names = walk(d);
    QCOMPARE(d.recordCount(), 599);
    QCOMPARE(names.size(), 599);
    QCOMPARE(names.at(9), QStringLiteral("ZZZ"));
    QCOMPARE(names.at(10), QStringLiteral("CLIENTE 0012"));
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 599);
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 599);
    // A refresh reads the list as the file now has it.
    QVERIFY(d.refresh());
    // The file has 599 clients, but ZZZ is now in RIO and falls out of the select, so 598 remain.
    QCOMPARE(d.recordCount(), 598);
    QVERIFY(!walk(d).contains(QStringLiteral("ZZZ")));
}

void TstDataControl::otherWorkstationChangesRowsBetweenPages()
{
    ProgramFolder pf;
    addClients(pf, 600);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by codigo"));
    QVERIFY(d.setAbsolutePosition(5));
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0006"));
    // Clients 6, 300, 301 and 302 go through another connection, so the list is not told. Place 5
    // had been read before that; places 299 to 301 had not been asked for yet.
    pf.exec("delete from clientes where codigo in (6, 300, 301, 302)");
    pf.exec("update clientes set nome = 'OUTRA ESTAÇÃO' where codigo = 400");
    // The row deleted elsewhere is refused, and nothing else is written.
    QVERIFY(!d.update({{"nome", "PERDIDO"}}));
    QCOMPARE(d.lastError(), QStringLiteral("O registro foi excluído por outro usuário."));
    // The refused write leaves the row on screen as it was read, so the user still sees what the
    // message is about.
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0006"));
    QCOMPARE(pf.scalar("select count(*) from clientes where nome = 'PERDIDO'").toInt(), 0);
    // Later pages show what the file now holds; writes go by key.
    QVERIFY(d.setAbsolutePosition(500));
    // The key of the row shown at this place is kept, to prove that the write reached the row with
    // that key and not whatever row a count from the top would now find.
    const qint64 key = d.value("codigo").toLongLong();
    const QString before = d.text("nome");
    QVERIFY2(d.update({{"nome", "ESCRITO"}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select nome from clientes where codigo = ?", {key}).toString(), QStringLiteral("ESCRITO"));
    QCOMPARE(pf.scalar("select count(*) from clientes where nome = 'ESCRITO'").toInt(), 1);
    QCOMPARE(before, QStringLiteral("CLIENTE %1").arg(key, 4, 10, QChar('0')));
    // Each row keeps its place; one deleted elsewhere reads as empty there.
    d.moveLast();
    QCOMPARE(d.recordCount(), 600);
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0600"));
    QVERIFY(d.setAbsolutePosition(300));
    // Place 300 belongs to client 301, deleted elsewhere. The place is kept as a gone row, so the
    // later rows do not shift under the user, and a write to it is refused.
    QVERIFY(d.isGone(300));
    QCOMPARE(d.text("nome"), QString());
    QVERIFY(!d.update({{"nome", "X"}}));
    QCOMPARE(pf.scalar("select count(*) from clientes where nome = 'X'").toInt(), 0);
    QVERIFY(d.refresh());
    // The refresh gives up the kept places: 600 less the four deleted.
    QCOMPARE(d.recordCount(), 596);
}

void TstDataControl::openListLetsOtherWorkstationsWrite()
{
    ProgramFolder pf;
    addClients(pf, 1000);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by codigo"));
    // Reads a page so the list is really in use before the other connection writes.
    QCOMPARE(d.model()->data(d.model()->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("CLIENTE 0001"));
    // Another window of this program writes at once.
    QElapsedTimer t;
    t.start();
    db::Connection window(pf.dataFile());
    QVERIFY2(window.exec("update clientes set cidade = 'RIO' where codigo = 900"), qPrintable(window.lastError()));
    // A lock still held by the open list would make the write wait; the limit shows that it did
    // not have to.
    QVERIFY(t.elapsed() < 2000);
    // Another workstation waits only while the list is being read.
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0001"));
    d.setAbsolutePosition(300);
    // Stays at -1 until the other thread finishes, since SQLite result codes for success and
    // errors are not negative.
    int rc = -1;
    std::thread other([&] {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(pf.dataFile().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        // The other station may wait up to three seconds for a lock. The check on rc keeps the
        // event loop of this thread running meanwhile.
        sqlite3_busy_timeout(h, 3000);
        rc = sqlite3_exec(h, "update clientes set cidade = 'RECIFE' where codigo = 901", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    });
    QTRY_VERIFY_WITH_TIMEOUT(rc != -1, 5000);
    other.join();
    QCOMPARE(rc, SQLITE_OK);
    // The write made elsewhere moved nothing here: place 300 is still client 301, and the rest of
    // the list can be read to the end.
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0301"));
    QCOMPARE(walk(d).size(), 1000);
}

void TstDataControl::failedWriteKeepsCacheAndFile_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("busy");
    // Client 1 is the current row and code 2 is already taken, so the engine refuses the new key.
    QTest::newRow("duplicate key") << "codigo" << QVariant(2) << false;
    QTest::newRow("text in a number column") << "tipodoc" << QVariant("1.234,56") << false;
    QTest::newRow("file locked by another workstation") << "nome" << QVariant("NOVO") << true;
}

void TstDataControl::failedWriteKeepsCacheAndFile()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, busy);
    ProgramFolder pf;
    addClients(pf, 2);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome, cidade, tipodoc from clientes order by codigo"));
    db::Connection other(pf.dataFile());
    std::unique_ptr<db::Transaction> holding;
    if (busy) {
        holding = std::make_unique<db::Transaction>(other);
        // The update makes sure the other connection holds the write lock and not just an open
        // unit.
        QVERIFY(other.exec("update clientes set cidade = 'OUTRA' where codigo = 2"));
    }
    // The city is valid in every case; the second field or the lock makes the save fail, and the
    // city must then not be kept, in the list or in the file.
    QVERIFY(!d.update({{"cidade", "RIO"}, {field, value}}));
    QVERIFY(!d.lastError().isEmpty());
    // Rolls the other station back before the file is compared, so its 'OUTRA' is gone and its
    // lock no longer blocks the last write.
    holding.reset();
    // tipodoc is null in these rows and adds nothing to the text, so the row reads as code, name
    // and city.
    QCOMPARE(d.text("codigo") + d.text("nome") + d.text("cidade") + d.text("tipodoc"), QStringLiteral("1CLIENTE 0001SANTOS"));
    QCOMPARE(pf.scalar("select group_concat(codigo || nome || cidade || coalesce(tipodoc, '-'), ',') from clientes").toString(),
             QStringLiteral("1CLIENTE 0001SANTOS-,2CLIENTE 0002SANTOS-"));
    // The list goes on working.
    QVERIFY2(d.update({{"cidade", "RIO"}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select cidade from clientes where codigo = 1").toString(), QStringLiteral("RIO"));
}

void TstDataControl::rolledBackSaveShowsWhatTheFileHolds()
{
    ProgramFolder pf;
    addClients(pf, 600);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by codigo"));
    QVERIFY(d.setAbsolutePosition(300));
    {
        // An edit, an addition and a delete in one unit, so the rollback has to undo all three
        // kinds of change in the list.
        db::Transaction save(d.connection());
        QVERIFY(d.update({{"nome", "NAO FICA"}}));
        QVERIFY(d.addNew({{"nome", "NEM ESTE"}}));
        QVERIFY(d.setAbsolutePosition(10));
        QVERIFY(d.deleteCurrent());
        // One row added and one deleted: 601 - 1 = 600, the same number as before with different
        // rows behind it. The count alone would not show a rollback that was missed.
        QCOMPARE(d.recordCount(), 600);
        // With client 11 out of the list this place holds client 302 for the moment. After the
        // rollback the same place must read client 301 again.
        QVERIFY(d.setAbsolutePosition(300));
        // The window's save fails and is rolled back.
    }
    QCOMPARE(d.recordCount(), 600);
    QCOMPARE(d.absolutePosition(), 300);
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0301"));
    const QStringList names = walk(d);
    QCOMPARE(names.at(10), QStringLiteral("CLIENTE 0011"));
    QVERIFY(!names.contains(QStringLiteral("NEM ESTE")));
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 600);
    // A save that is kept changes nothing in the list's rows.
    QVERIFY(d.setAbsolutePosition(300));
    // The counterpart: with commit() the list keeps the edit without a refresh.
    db::Transaction save(d.connection());
    QVERIFY(d.update({{"nome", "FICA"}}));
    QVERIFY(save.commit());
    QCOMPARE(d.text("nome"), QStringLiteral("FICA"));
    QCOMPARE(pf.scalar("select nome from clientes where codigo = 301").toString(), QStringLiteral("FICA"));
}

void TstDataControl::textsRoundTrip_data()
{
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QString>("storedType");
    QTest::newRow("apostrophe") << QVariant("D'ÁVILA & FILHOS \"LTDA\"") << "text";
    QTest::newRow("accents") << QVariant("Conceição Açaí Müller ñ") << "text";
    // Four characters 20000 times, 80000 in all, each group with two accented letters that take
    // more than one byte in the file.
    QTest::newRow("long") << QVariant(QString("ção ").repeated(20000)) << "text";
    // Empty text and null are stored as different things. This value is a string of length zero
    // and must stay text, while the two rows after it must be stored as null, even when the null
    // carries the string type.
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "text";
    QTest::newRow("null") << QVariant() << "null";
    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << "null";
}

void TstDataControl::textsRoundTrip()
{
    QFETCH(QVariant, written);
    QFETCH(QString, storedType);
    ProgramFolder pf;
    pf.exec("insert into clientes (nome, obs) values ('ANA', 'antes')");
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome as [Nome do Cliente], obs from clientes"));
    QVERIFY2(d.update({{"obs", written}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select typeof(obs) from clientes").toString(), storedType);
    // coalesce() turns a null into empty text, so the same comparison serves the texts and the
    // nulls.
    QCOMPARE(pf.scalar("select coalesce(obs, '') from clientes").toString(), written.toString());
    QCOMPARE(d.text("obs"), written.toString());
    QVERIFY(d.refresh());
    // Read before and after the refresh: first from the row kept after the write, then from the
    // file.
    QCOMPARE(d.text("OBS"), written.toString());
    // Found again through a bound value, without regard to case.
    if (!written.toString().isEmpty())
        QCOMPARE(pf.scalar("select count(*) from clientes where instr(obs, ?) = 1", {written.toString().toLower().left(50)}).toInt(), 1);
}

void TstDataControl::numbersRoundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QString>("shown");
    // Single precision would lose these cents: from 131072 upwards it moves in steps of 1/64, so
    // .01 would come back as about .016. The value needs double precision all the way to the file
    // and back.
    QTest::newRow("cents above 131 072") << "valor" << QVariant(131072.01) << "131072.01";
    QTest::newRow("millions") << "valor" << QVariant(1234567.89) << "1234567.89";
    QTest::newRow("whole amount") << "valor" << QVariant(100.0) << "100";
    QTest::newRow("amount as plain text") << "valor" << QVariant("250.5") << "250.5";
    // Empty text in a number column is stored as null, which the test's last check expects for an
    // empty shown value.
    QTest::newRow("empty amount") << "valor" << QVariant("") << "";
    QTest::newRow("integer") << "nparcela" << QVariant(3) << "3";
    QTest::newRow("integer from a double") << "nparcela" << QVariant(4.0) << "4";
    // Text is accepted when it is a plain number, and the column stores the number itself: "05"
    // comes back as 5.
    QTest::newRow("integer from text") << "nparcela" << QVariant("05") << "5";
}

void TstDataControl::numbersRoundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, written);
    QFETCH(QString, shown);
    ProgramFolder pf;
    pf.exec("insert into parcelas (chave, nparcela, valor) values (1, 1, 1)");
    db::DataControl d;
    QVERIFY(abre(d, pf, "select * from parcelas"));
    QVERIFY2(d.update({{column, written}}), qPrintable(d.lastError()));
    QCOMPARE(d.text(column), shown);
    QVERIFY(d.refresh());
    QCOMPARE(d.text(column), shown);
    // The type stored follows the column and not the value given: valor holds a real even for 100,
    // nparcela an integer even when 4.0 was written.
    QCOMPARE(pf.scalar(QStringLiteral("select typeof(%1) from parcelas").arg(column)).toString(),
             shown.isEmpty() ? QStringLiteral("null") : column == "valor" ? QStringLiteral("real") : QStringLiteral("integer"));
}

void TstDataControl::numberColumnRefusesOtherText_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("written");
    // SQLite itself would turn "1e3" into 1000 for a number column and keep "12,5" as text. Both
    // have to be stopped before they reach the file.
    QTest::newRow("exponent") << "valor" << "1e3";
    QTest::newRow("brazilian amount") << "valor" << "1.234,56";
    QTest::newRow("decimal comma") << "valor" << "12,5";
    QTest::newRow("infinity") << "valor" << "inf";
    QTest::newRow("hexadecimal") << "valor" << "0x10";
    QTest::newRow("integer exponent") << "nparcela" << "1e1";
    QTest::newRow("integer plus") << "nparcela" << "+5";
}

// Only a number's plain text reaches a number column; anything else is
// refused and the row keeps what it had.
void TstDataControl::numberColumnRefusesOtherText()
{
    QFETCH(QString, column);
    QFETCH(QString, written);
    ProgramFolder pf;
    pf.exec("insert into parcelas (chave, nparcela, valor) values (1, 1, 1)");
    db::DataControl d;
    QVERIFY(abre(d, pf, "select * from parcelas"));
    QVERIFY(!d.update({{column, written}}));
    // The message ends with the text as it was typed, so the user can see which value was refused.
    QCOMPARE(d.lastError(), QStringLiteral("Valor inválido: ") + written);
    QCOMPARE(pf.scalar(QStringLiteral("select %1 from parcelas").arg(column)).toString(), QStringLiteral("1"));
}

void TstDataControl::pageReadByKeyAfterAnotherWorkstationInserts()
{
    ProgramFolder pf;
    addClients(pf, 600);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by nome"));
    // Reads the rows around place 200, so the list already has rows from which to go on.
    QVERIFY(d.setAbsolutePosition(200));
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0201"));
    // Another workstation adds rows that sort among those already read.
    {
        db::Connection other(pf.dataFile());
        db::Transaction tx(other);
        // "CLIENTE 0100 00" to "CLIENTE 0100 49" sort between clients 100 and 101, so they push
        // the rows after them 50 places down in the file.
        for (int i = 0; i < 50; ++i)
            QVERIFY(other.exec("insert into clientes (nome) values (?)", {QStringLiteral("CLIENTE 0100 %1").arg(i, 2, 10, QChar('0'))}));
        QVERIFY(tx.commit());
    }
    // The next page goes on from the last row read: nothing shown twice.
    QVERIFY(d.setAbsolutePosition(256));
    // Counting 256 rows from the top of the changed file would give client 207, already passed.
    // Going on from the last row known gives client 257.
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0257"));
    const QStringList names = walk(d);
    QCOMPARE(names.size(), 600);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 600);
    QCOMPARE(names.last(), QStringLiteral("CLIENTE 0600"));
    QVERIFY(d.refresh());
    // The 50 new rows appear after the refresh. Places 0 to 99 hold clients 1 to 100, so the first
    // of them stands at 100.
    QCOMPARE(d.recordCount(), 650);
    QCOMPARE(walk(d).at(100), QStringLiteral("CLIENTE 0100 00"));
}

void TstDataControl::pageUpAcrossARowEditedInPlace()
{
    ProgramFolder pf;
    addClients(pf, 6000);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by nome"));
    // The edited row still sorts where it stood, and keeps its place.
    QVERIFY(d.setAbsolutePosition(2000));
    // "CLIENTE 2001 EDITADO" sorts after 2001 and before 2002, so the place is right in the list
    // and in the file. The key from which the neighbouring pages are read has changed, though.
    QVERIFY2(d.update({{"nome", "CLIENTE 2001 EDITADO"}}), qPrintable(d.lastError()));
    QStringList expected;
    for (int i = 1; i <= 6000; ++i)
        expected.append(QStringLiteral("CLIENTE %1").arg(i, 4, 10, QChar('0')));
    expected[2000] = QStringLiteral("CLIENTE 2001 EDITADO");
    // From the last row up to the first, page by page: the pages around
    // the edited row are read again upwards, by key.
    QStringList back;
    for (d.moveLast(); !d.bof(); d.movePrevious())
        back.prepend(d.text("nome"));
    QCOMPARE(back.size(), 6000);
    // Compared one by one first, so that a failure shows the two names that differ.
    for (int i = 0; i < 6000; ++i)
        QCOMPARE(back.at(i), expected.at(i));
    QCOMPARE(walk(d), expected);
}

void TstDataControl::farJumpsAndNullKeysReadTheSameRowsBothWays_data()
{
    QTest::addColumn<QString>("order");
    // SQLite sorts nulls before other values when ascending and after them when descending, so
    // reading on from a null key takes different conditions in the two directions.
    QTest::newRow("name, nulls first") << "nome";
    QTest::newRow("name descending, nulls last") << "nome desc";
    QTest::newRow("city then name") << "cidade, nome collate ptbr";
    QTest::newRow("city descending then code") << "cidade desc, codigo";
    QTest::newRow("through the table's name") << "clientes.cidade, clientes.nome desc";
    // When the city is null the whole expression is null, so these rows tie and are told apart by
    // their code alone.
    QTest::newRow("an expression") << "coalesce(nome, '') || cidade";
}

void TstDataControl::farJumpsAndNullKeysReadTheSameRowsBothWays()
{
    QFETCH(QString, order);
    ProgramFolder pf;
    {
        db::Connection c(pf.dataFile());
        db::Transaction tx(c);
        // The empty string is one of the cities on purpose: it is not null and must sort apart
        // from the rows whose city is null.
        const QStringList cities{"SANTOS", "RIO", "", "RECIFE"};
        for (int i = 0; i < 2000; ++i) {
            // Names repeat and some are Null; cities too.
            const QVariant name = i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("NOME %1").arg(i % 300, 3, 10, QChar('0')));
            const QVariant city = i % 11 == 0 ? QVariant() : QVariant(cities.at(i % 4));
            QVERIFY(c.exec("insert into clientes (nome, cidade) values (?, ?)", {name, city}));
        }
        QVERIFY(tx.commit());
    }
    const QString sql = "select codigo, nome, cidade from clientes order by " + order;
    // What SQLite gives for the same order, made unique by the key.
    QStringList expected;
    {
        db::Connection c(pf.dataFile());
        // Equal keys have no fixed order of their own. Adding codigo at the end settles it, and
        // the control must settle ties the same way in both directions.
        QSqlQuery q = c.query(sql + ", codigo");
        while (q.next())
            expected.append(q.value(0).toString());
    }
    QCOMPARE(expected.size(), 2000);
    db::DataControl forward;
    QVERIFY(abre(forward, pf, sql));
    QCOMPARE(walk(forward, "codigo"), expected);
    db::DataControl backward;
    QVERIFY(abre(backward, pf, sql));
    QStringList back;
    for (backward.moveLast(); !backward.bof(); backward.movePrevious())
        back.prepend(backward.text("codigo"));
    QCOMPARE(back, expected);
    // Far jumps from either end, each on a fresh list.
    for (const int row : {1000, 1500, 300, 1999, 257}) {
        db::DataControl far;
        QVERIFY(abre(far, pf, sql));
        QVERIFY(far.setAbsolutePosition(row));
        QCOMPARE(far.text("codigo"), expected.at(row));
        QVERIFY(far.setAbsolutePosition(row - 1));
        QCOMPARE(far.text("codigo"), expected.at(row - 1));
    }
}

void TstDataControl::clientNamesEqualButForAccentsKeepTheirCodeOrder()
{
    ProgramFolder pf;
    // The four spellings of the name fold to the same nomeordem, so their codes decide: 1, 2, 4
    // and 5. ANA has code 3 but sorts before them.
    for (const char *name : {"JOSÉ SILVA", "Jose Silva", "ANA", "JOSE SILVA", "josé silva", "Zé"})
        pf.exec("insert into clientes (nome, nomeordem) values (?, ?)", {QString::fromUtf8(name), db::fold(QString::fromUtf8(name))});
    db::DataControl d;
    QVERIFY(abre(d, pf, "select nome as [Nome do Cliente], codigo as Código, * from clientes order by nomeordem, codigo"));
    QCOMPARE(walk(d, "Nome do Cliente"),
             QStringList({"ANA", "JOSÉ SILVA", "Jose Silva", "JOSE SILVA", "josé silva", "Zé"}));
    // The order an index gives whole: no sort of the rows.
    db::Connection c(pf.dataFile());
    QSqlQuery plan = c.query("explain query plan select * from clientes order by nomeordem, codigo");
    QString steps;
    // Column 3 of the plan is its readable text. "TEMP B-TREE" there means that SQLite sorts the
    // rows itself instead of taking them in order from an index.
    while (plan.next())
        steps += plan.value(3).toString() + '\n';
    QVERIFY2(!steps.contains("TEMP B-TREE"), qPrintable(steps));
}

// A table without an integer key gives the key of its last row, deleted by
// another station, to the next row added: the row added before under it
// is gone for good, and only the new one shows, before and after the list
// follows the file.
void TstDataControl::rowAddedUnderAKeyGivenAgain()
{
    ProgramFolder pf;
    // No integer primary key, so SQLite hands out the highest rowid plus one, and a number comes
    // back into use once its last row is deleted.
    pf.exec("create table notas (descricao text, valor real)");
    pf.exec("insert into notas values ('A', 1), ('B', 2)");
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select * from notas order by descricao");
    d.setTotals({"sum(valor)"});
    QVERIFY(d.refresh());
    QVERIFY2(d.addNew({{"descricao", "PRIMEIRA"}, {"valor", 5}}), qPrintable(d.lastError()));
    // 1 and 2 from the table plus the 5 just added.
    QCOMPARE(d.total(0).toDouble(), 8.0);
    const qint64 key = d.lastKey();
    db::Connection outra(pf.dataFile());
    // Rowid 3 is free again, and the next row added through the list gets it, as the check on
    // lastKey() confirms.
    QVERIFY(outra.exec("delete from notas where rowid = ?", {key}));
    QVERIFY2(d.addNew({{"descricao", "SEGUNDA"}, {"valor", 7}}), qPrintable(d.lastError()));
    QCOMPARE(d.lastKey(), key);
    // Gives the list as the user sees it, with # at a place whose row is gone. It reads by place
    // and does not move the current row.
    const auto shown = [&] {
        QStringList out;
        for (int i = 0; i < d.recordCount(); ++i)
            out.append(d.isGone(i) ? QStringLiteral("#") : d.valueAt(i, d.fieldIndex("descricao")).toString());
        return out;
    };
    QCOMPARE(shown(), QStringList({"A", "B", "#", "SEGUNDA"}));
    // The 5 of the row that is gone leaves the total and the 7 of the new one enters: 1 + 2 + 7.
    QCOMPARE(d.total(0).toDouble(), 10.0);
    // Another station's save: the rows added are followed again.
    QVERIFY(outra.exec("update notas set valor = 3 where descricao = 'A'"));
    // Asking for the rows in view makes the list notice that the file changed. A now holds 3, so
    // the total goes to 3 + 2 + 7 = 12.
    QVERIFY(d.prepareRows(0, d.recordCount() - 1));
    QCOMPARE(d.valueAt(0, d.fieldIndex("valor")).toDouble(), 3.0);
    QCOMPARE(shown(), QStringList({"A", "B", "#", "SEGUNDA"}));
    QCOMPARE(d.total(0).toDouble(), 12.0);
    // A place of the Consulta under the key given again: gone, its share
    // out of the totals.
    db::DataControl e;
    QVERIFY(e.setDatabaseName(pf.dataFile()));
    e.setRecordSource("select * from notas order by descricao");
    e.setTotals({"sum(valor)"});
    QVERIFY(e.refresh());
    QCOMPARE(e.total(0).toDouble(), 12.0);
    // This control got the row under the key from its select and not from an addition of its own.
    // The row is deleted and the key is given again to TERCEIRA.
    QVERIFY(outra.exec("delete from notas where rowid = ?", {key}));
    QVERIFY2(e.addNew({{"descricao", "TERCEIRA"}, {"valor", 4}}), qPrintable(e.lastError()));
    QCOMPARE(e.lastKey(), key);
    QVERIFY(outra.exec("update notas set valor = 1 where descricao = 'A'"));
    QVERIFY(e.prepareRows(0, e.recordCount() - 1));
    QStringList rows;
    for (int i = 0; i < e.recordCount(); ++i)
        rows.append(e.isGone(i) ? QStringLiteral("#") : e.valueAt(i, e.fieldIndex("descricao")).toString());
    QCOMPARE(rows, QStringList({"A", "B", "#", "TERCEIRA"}));
    // A is back at 1, B holds 2 and the new row 4. The 7 of the deleted row no longer counts.
    QCOMPARE(e.total(0).toDouble(), 7.0);
    // The same in a long list, whose totals follow the file behind it.
    pf.exec("insert into notas (descricao, valor) with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
            "select 'N' || i, 1 from n");
    // The 7 from before plus 5000 rows worth 1 gives 5007. The row deleted below takes 1 away,
    // QUARTA adds 100 and the change to A adds 5, so the file ends at 5111.
    const double sum = pf.scalar("select sum(valor) from notas").toDouble();
    const qint64 last = pf.scalar("select max(rowid) from notas").toLongLong();
    db::DataControl longa;
    QVERIFY(longa.setDatabaseName(pf.dataFile()));
    longa.setRecordSource("select * from notas order by descricao");
    longa.setTotals({"sum(valor)"});
    QVERIFY(longa.refresh());
    QCOMPARE(longa.total(0).toDouble(), sum);
    QVERIFY(outra.exec("delete from notas where rowid = ?", {last}));
    QVERIFY2(longa.addNew({{"descricao", "QUARTA"}, {"valor", 100}}), qPrintable(longa.lastError()));
    QCOMPARE(longa.lastKey(), last);
    QVERIFY(outra.exec("update notas set valor = valor + 5 where descricao = 'A'"));
    QVERIFY(longa.prepareRows(0, 10));
    // Waits, since in a list of this size the new total is not ready as soon as prepareRows()
    // returns.
    QTRY_COMPARE(longa.total(0).toDouble(), pf.scalar("select sum(valor) from notas").toDouble());
}

void TstDataControl::damagedTablePageIsNeverShownAsEmptyRows()
{
    ProgramFolder pf;
    clientesComNotas(pf, 3000);
    if (!hasPageTable(pf.dataFile()))
        QSKIP("this SQLite has no dbstat table to find a page with");
    // Done before the list is opened, so none of its rows can come from a page read while the file
    // was whole.
    QVERIFY(damageTablePage(pf.dataFile(), "clientes") > 0);
    QVERIFY(pf.scalar("pragma integrity_check").toString() != QLatin1String("ok"));

    MessageRecorder messages;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome from clientes order by codigo");
    // Attached before the refresh, so a failure announced early is counted too.
    QSignalSpy failed(&d, &db::DataControl::readFailed);
    widgets::DataGrid grid;
    grid.setDataControl(&d);
    QVERIFY(d.refresh());
    const int before = d.recordCount();
    // The count alone does not meet the damage here: the list opens with its full size and finds
    // the bad page later, while reading rows.
    QCOMPARE(before, 3000);
    // Reading on reaches the damaged page.
    for (int i = 0; i < before && !d.hasReadFailure(); ++i)
        d.setAbsolutePosition(i), d.text("nome");
    QVERIFY(d.hasReadFailure());
    // The announcement is waited for through the event loop, and must come once even though many
    // places could not be read.
    QTRY_COMPARE(failed.count(), 1);
    // The list ends before what it could not read; no row shows empty.
    QVERIFY(d.recordCount() > 0 && d.recordCount() < before);
    // The grid's model has to shrink with the list, or the grid would offer rows that have no
    // data.
    QCOMPARE(grid.model()->rowCount(), d.recordCount());
    const QStringList names = walk(d);
    QCOMPARE(names.size(), d.recordCount());
    QVERIFY(!names.contains(QString()));
    QCOMPARE(names.first(), QStringLiteral("CLIENTE 0001"));
    // The user is told, in Portuguese, what happened and what to do.
    QCOMPARE(messages.messages().size(), 1);
    const QString text = messages.last().text;
    QVERIFY2(text.contains("danificado") && text.contains("cópia de segurança"), qPrintable(text));
    QVERIFY2(!text.contains("malformed") && !text.contains("error code"), qPrintable(text));
    QCOMPARE(messages.last().icon, ui::Icon::Critical);
    // A list ordered by name meets the damage on its first page: it shows nothing.
    db::DataControl byName;
    QVERIFY(abre(byName, pf, "select nome as [Nome do Cliente], codigo as Código, * from clientes order by nomeordem, codigo"));
    walk(byName, "Nome do Cliente");
    QVERIFY(byName.hasReadFailure() || !byName.lastError().isEmpty());
    QTRY_VERIFY(byName.recordCount() < 3000);
    // An empty name would mean that a row which could not be read is shown as if it were a blank
    // record.
    QVERIFY(!walk(byName, "Nome do Cliente").contains(QString()));
    QVERIFY(byName.lastError().contains("danificado"));
    // Its keys read behind a first page that shows at once meet the damage
    // in their pass, read by one connection or by three side by side (a
    // helper that meets it gives its slices back): the list stays that page.
    // The window says why once.
    const qsizetype told = messages.messages().size();
    QWidget window;
    for (const int readers : {1, 3}) {
        // The earlier slicing comes back as the result and is put back further down. Small slices
        // with a pause between them leave the keys unread when leLista() returns, which is the
        // situation under test.
        const db::DataControl::Slicing slicing = db::DataControl::setSlicing(
            {0, 64, 128, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, true, 60000, readers});
        db::DataControl behind;
        QSignalSpy behindFailed(&behind, &db::DataControl::readFailed);
        widgets::DataGrid behindGrid(&window);
        behindGrid.setDataControl(&behind);
        QVERIFY(behind.setDatabaseName(pf.dataFile()));
        behind.setRecordSource("select nome as [Nome do Cliente], codigo as Código, * from clientes order by nomeordem, codigo");
        const bool read = ui::leLista(&window, &behind);
        // Taken at once, before the event loop runs and reads on; after the wait below it would no
        // longer tell how the list was opened.
        const bool wholeAtOnce = behind.isWhole();
        QTRY_VERIFY(behind.hasReadFailure());
        db::DataControl::setSlicing(slicing);
        // These two results are checked after the slicing is restored, so a failure here does not
        // leave the changed slicing to the tests that follow.
        QVERIFY(read);
        QVERIFY(!wholeAtOnce);
        QCOMPARE(behindFailed.count(), 1);
        QVERIFY(behind.recordCount() > 0 && behind.recordCount() < 3000);
        QCOMPARE(behindGrid.model()->rowCount(), behind.recordCount());
        const QStringList shown = walk(behind, "Nome do Cliente");
        QCOMPARE(shown.size(), behind.recordCount());
        QVERIFY(!shown.contains(QString()));
        QCOMPARE(shown.first(), QStringLiteral("CLIENTE 0001"));
    }
    QCOMPARE(messages.messages().size(), told + 1);
    QVERIFY(messages.last().text.contains("danificado"));
}

// Lists whose pages meet another station holding the whole file wait for
// it (a minute, shortened here), then say so once, plainly, for all the
// lists of the window; the second list does not wait its minute again.
void TstDataControl::listsWaitingForAnotherStationGiveUpWithOneMessage()
{
    ProgramFolder pf;
    addClients(pf, 3000);
    // The wait is common to the whole process; the earlier value is kept and set again once the
    // lists have given up.
    const int wait = db::setLockWait(10);
    MessageRecorder messages;
    QWidget window;
    db::DataControl first, second;
    widgets::DataGrid firstGrid(&window), secondGrid(&window);
    for (db::DataControl *d : {&first, &second})
        QVERIFY(abre(*d, pf, "select codigo, nome from clientes order by codigo"));
    firstGrid.setDataControl(&first);
    secondGrid.setDataControl(&second);
    sqlite3 *station = nullptr;
    QCOMPARE(sqlite3_open(pf.dataFile().toUtf8().constData(), &station), SQLITE_OK);
    // Taken after both lists were opened, so their first rows and counts are known and it is the
    // later page that meets the lock. An exclusive lock in SQLite keeps readers out in the default
    // journal mode, not just writers.
    QCOMPARE(sqlite3_exec(station, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    int waits = 0;
    const auto shown = db::setBusyWaitHook([&waits] { ++waits; });
    first.setAbsolutePosition(2000);
    QCOMPARE(first.text("nome"), QString());
    // Reads the number of waits and sets it to zero in one step, so that what follows counts the
    // second list alone.
    const int firstWaits = std::exchange(waits, 0);
    second.setAbsolutePosition(2000);
    QCOMPARE(second.text("nome"), QString());
    db::setBusyWaitHook(shown);
    // Both lists give up the rows they could not read and end earlier, even though the lock is
    // released right after this.
    QTRY_VERIFY(first.recordCount() < 3000 && second.recordCount() < 3000);
    sqlite3_exec(station, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(station);
    db::setLockWait(wait);
    QVERIFY2(firstWaits >= 13, qPrintable(QString::number(firstWaits))); // waited again and again
    // The second list knows that the first has already waited its time out, so it must stop almost
    // at once.
    QVERIFY2(waits <= 2, qPrintable(QString::number(waits)));            // gave up at its first wait
    QCOMPARE(messages.messages().size(), 1);
    const QString text = messages.last().text;
    QVERIFY2(text.contains("Outra estação de trabalho está usando o arquivo de dados inteiro") && !text.contains("danificado"),
             qPrintable(text));
}

void TstDataControl::editAfterScrollingAwayWritesTheRowShown()
{
    ProgramFolder pf;
    addClients(pf, 3000);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by codigo"));
    QVERIFY(d.setAbsolutePosition(5));
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0006"));
    // The grid is scrolled far down and back while the row stays current.
    db::DataModel *model = d.model();
    // Steps of 16 rows touch each page of 64 several times, as a grid does when it is scrolled,
    // and bring far more rows through the cache than the screen shows.
    for (int row = 64; row < 3000; row += 16)
        model->data(model->index(row, 1), Qt::DisplayRole);
    // Two clients ahead of the current row disappear. Counting from the top, place 5 would now be
    // client 8, so a write that went by place would change the wrong one.
    pf.exec("delete from clientes where codigo in (2, 3)");
    model->data(model->index(0, 1), Qt::DisplayRole);
    // The form still shows the row the user chose, and the edit goes to it.
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0006"));
    QVERIFY2(d.update({{"nome", "EDITADO"}}), qPrintable(d.lastError()));
    QCOMPARE(pf.scalar("select nome from clientes where codigo = 6").toString(), QStringLiteral("EDITADO"));
    QCOMPARE(pf.scalar("select count(*) from clientes where nome = 'EDITADO'").toInt(), 1);
    QVERIFY(d.deleteCurrent());
    QCOMPARE(pf.scalar("select count(*) from clientes where codigo = 6").toInt(), 0);
    // Two deleted by the other connection and one through the list: 3000 - 3.
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 2997);
}

void TstDataControl::otherWorkstationsWritesNeverShowARowTwice_data()
{
    QTest::addColumn<bool>("sameConnection");
    QTest::newRow("another workstation") << false;
    QTest::newRow("the window, through the list's connection") << true;
}

void TstDataControl::otherWorkstationsWritesNeverShowARowTwice()
{
    QFETCH(bool, sameConnection);
    ProgramFolder pf;
    addClients(pf, 1000);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by nome"));
    // Pages read at both ends and in the middle; a gap between them.
    d.setAbsolutePosition(10), d.text("nome");
    d.setAbsolutePosition(700), d.text("nome");
    // Rows go before the middle and come after it.
    db::Connection other(pf.dataFile());
    // The same writes run through either connection. Through the list's own they bypass its
    // methods, so the list has to notice them just as it notices another station's.
    db::Connection &c = sameConnection ? d.connection() : other;
    // Removes 41 clients near the top and then adds 30 that sort just after client 800. Places
    // before and after the pages already read shift by different amounts, which is where a row
    // could be shown twice.
    QVERIFY(c.exec("delete from clientes where codigo between 100 and 140"));
    for (int i = 0; i < 30; ++i)
        QVERIFY(c.exec("insert into clientes (nome) values (?)", {QStringLiteral("CLIENTE 0800 %1").arg(i)}));
    // The gaps are filled from either side, and a far page is read anew.
    QSet<QString> seen;
    QStringList shown;
    for (const int row : {400, 300, 200, 639, 640, 500, 900, 950, 850, 999, 100, 64, 63, 128})
        d.setAbsolutePosition(row), d.text("nome");
    for (int row = 0; row < d.recordCount(); ++row) {
        // Read by place, without moving the current row. An empty name is a place whose row is
        // gone and is not counted as a repeat.
        const QString name = d.valueAt(row, 1).toString();
        if (name.isEmpty())
            continue;
        QVERIFY2(!seen.contains(name), qPrintable(QStringLiteral("%1 at row %2 shown twice").arg(name).arg(row)));
        seen.insert(name);
        shown.append(name);
    }
    // Those shown stand in the list's order.
    QStringList sorted = shown;
    sorted.sort();
    // Skipped places are fine, but what is shown must still follow the order by nome.
    QCOMPARE(shown, sorted);
    QVERIFY(d.refresh());
    // 1000 - 41 + 30 clients.
    QCOMPARE(walk(d).size(), 989);
}

void TstDataControl::editThroughAJoinMovesNoOtherRowTwice_data()
{
    QTest::addColumn<QString>("sql");
    // Both selects give the same rows in the same order. One uses the full table names and the
    // other short aliases, and they exercise the two ways in which the list can read a page.
    QTest::newRow("read by key") << "select seguros.codigo as Seguro, seguros.apolice, clientes.nome as Cliente, clientes.codigo "
                                    "from seguros join clientes on clientes.codigo = seguros.cliente "
                                    "order by clientes.nome, seguros.apolice";
    QTest::newRow("read by offset") << "select s.codigo as Seguro, s.apolice, c.nome as Cliente, c.codigo from seguros s "
                                       "join clientes c on c.codigo = s.cliente order by c.nome, s.apolice";
}

void TstDataControl::editThroughAJoinMovesNoOtherRowTwice()
{
    QFETCH(QString, sql);
    ProgramFolder pf;
    addClients(pf, 300);
    // The small inner select repeats each client three times, giving policies A1, A2 and A3: 300
    // clients, 900 rows.
    pf.exec("insert into seguros (cliente, apolice) select codigo, 'A' || n from clientes, "
            "(select 1 as n union select 2 union select 3)");
    db::DataControl d;
    QVERIFY(abre(d, pf, sql));
    QCOMPARE(d.recordCount(), 900);
    // Renaming the client moves its other policies to the end of the order.
    QVERIFY(d.setAbsolutePosition(4));
    // Places 3 to 5 are the three policies of client 2, so place 4 is the middle one. The new name
    // belongs to the client, and its other two policies move in the file too.
    QCOMPARE(d.text("Cliente"), QStringLiteral("CLIENTE 0002"));
    QVERIFY2(d.update({{"Cliente", "ZZZ"}}), qPrintable(d.lastError()));
    QStringList keys;
    for (d.moveLast(); !d.bof(); d.movePrevious())
        keys.prepend(d.text("Seguro"));
    // Empty keys come from places whose row is gone. The remaining ones must be different from one
    // another.
    keys.removeAll(QString());
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    // The list still has its 900 places, whatever was read into them.
    QCOMPARE(walk(d, "Seguro").size(), 900);
    QCOMPARE(pf.scalar("select count(*) from clientes where nome = 'ZZZ'").toInt(), 1);
}

void TstDataControl::joinRepeatingTheMainKeyShowsEveryRow()
{
    ProgramFolder pf;
    addClients(pf, 300);
    pf.exec("insert into seguros (cliente, apolice) select codigo, 'A' || n from clientes, "
            "(select 1 as n union select 2 union select 3)");
    // A row per policy, the client's key first: the key repeats.
    const QString sql = "select c.codigo, c.nome, s.codigo as Seguro from clientes c "
                        "join seguros s on s.cliente = c.codigo order by c.nome";
    db::DataControl d;
    QVERIFY(abre(d, pf, sql));
    QCOMPARE(d.recordCount(), 900);
    QStringList keys = walk(d, "Seguro");
    // The client's code appears three times, so rows are told apart by the policy's code. If the
    // list took the client's code for the key of a row, it would drop or repeat policies at page
    // limits.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 900);
    QStringList back;
    for (d.moveLast(); !d.bof(); d.movePrevious())
        back.prepend(d.text("Seguro"));
    QCOMPARE(QSet<QString>(back.begin(), back.end()).size(), 900);
    db::DataControl far;
    QVERIFY(abre(far, pf, sql));
    QVERIFY(far.setAbsolutePosition(500));
    // Three rows per client: place 500 is in group 166 counting from 0, which is client 167.
    QCOMPARE(far.text("nome"), QStringLiteral("CLIENTE 0167"));
}

void TstDataControl::rolledBackUnitNeverLeavesItsRowsInTheList()
{
    ProgramFolder pf;
    addClients(pf, 600);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by codigo"));
    QVERIFY(d.setAbsolutePosition(300));
    {
        // The list writes, a later step of the same save fails and is
        // undone, then the whole save is rolled back.
        db::Transaction save(d.connection());
        // The list's write belongs to the outer unit, so it must survive the rollback of the inner
        // step and disappear with the outer one.
        QVERIFY(d.update({{"nome", "NAO FICA"}}));
        {
            // A unit inside a unit. It ends without commit() and undoes its own update alone.
            db::Transaction step(d.connection());
            QVERIFY(d.connection().exec("update clientes set nome = 'PASSO' where codigo = 1"));
        }
        QCOMPARE(d.text("nome"), QStringLiteral("NAO FICA"));
    }
    QCOMPARE(pf.scalar("select nome from clientes where codigo = 301").toString(), QStringLiteral("CLIENTE 0301"));
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0301"));
    // A window writes through the list's connection; the list reads the
    // row meanwhile; the save is rolled back.
    {
        db::Transaction save(d.connection());
        // Written on the list's connection but not through the list, so the value is visible to
        // the list before it is saved and has to be dropped again on rollback.
        QVERIFY(d.connection().exec("update clientes set nome = 'TEMPORARIO' where codigo = 500"));
        QVERIFY(d.setAbsolutePosition(499));
        QCOMPARE(d.text("nome"), QStringLiteral("TEMPORARIO"));
    }
    QCOMPARE(d.absolutePosition(), 499);
    // The position stays, and the row at it is read again from the file.
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0500"));
    QVERIFY(!walk(d).contains(QStringLiteral("TEMPORARIO")));
    // A write that fails after one that worked, in the same save: the
    // list is read again and still says why.
    QVERIFY(d.setAbsolutePosition(499));
    {
        db::Transaction save(d.connection());
        QVERIFY(d.update({{"nome", "TAMBEM NAO"}}));
        // Code 2 already exists, so this write fails after the first one worked. The cause must
        // still be readable although the list also has to correct its rows.
        QVERIFY(!d.update({{"codigo", 2}}));
        QVERIFY2(!d.lastError().isEmpty(), "the failed write's message was lost");
    }
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE 0500"));
    QCOMPARE(pf.scalar("select count(*) from clientes where nome = 'TAMBEM NAO'").toInt(), 0);
}

void TstDataControl::engineErrorsAreSaidInPortuguese_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("said");
    QTest::newRow("locked by another workstation") << "locked" << "em uso por outra estação";
    QTest::newRow("read-only file") << "readonly" << "somente leitura";
}

void TstDataControl::engineErrorsAreSaidInPortuguese()
{
    QFETCH(QString, situation);
    QFETCH(QString, said);
    ProgramFolder pf;
    addClients(pf, 3);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by codigo"));
    // Shortens the wait for a lock to 200 milliseconds, so the locked case fails quickly.
    QVERIFY(d.connection().exec("pragma busy_timeout = 200"));
    sqlite3 *holder = nullptr;
    if (situation == "locked") {
        sqlite3_open_v2(pf.dataFile().toUtf8().constData(), &holder, SQLITE_OPEN_READWRITE, nullptr);
        // "begin immediate" takes the write lock at once: others can go on reading, but the list's
        // update is refused.
        QCOMPARE(sqlite3_exec(holder, "begin immediate; update clientes set cidade = 'RIO'", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
        QVERIFY(QFile::setPermissions(pf.dataFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The connection opened earlier could still write, so the file is opened again under its
        // new permissions.
        QVERIFY(d.setDatabaseName(pf.dataFile()));
        QVERIFY(d.refresh());
        // The superuser may write any file: the engine is told to refuse.
        if (::geteuid() == 0)
            QVERIFY(d.connection().exec("pragma query_only = 1"));
    }
    QVERIFY(!d.update({{"nome", "NOVO"}}));
    QVERIFY2(d.lastError().contains(said), qPrintable(d.lastError()));
    // Words from the engine's own messages; none may reach the user. The original text stays
    // available in engineError().
    for (const char *english : {"database", "locked", "readonly", "attempt", "Unable"})
        QVERIFY2(!d.lastError().contains(english), qPrintable(d.lastError()));
    QVERIFY(!d.connection().engineError().isEmpty());
    // A unit of work started elsewhere says the same.
    db::Transaction tx(d.connection());
    // A unit may still start when the file is merely read-only, since nothing has been written
    // yet. Its message is compared just when it failed to start.
    if (!tx.ok())
        QVERIFY2(tx.lastError().contains(said), qPrintable(tx.lastError()));
    if (holder) {
        // Releases the lock and undoes the holder's own update before the file is read for the
        // last check.
        sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
    QCOMPARE(pf.scalar("select count(*) from clientes where nome = 'NOVO'").toInt(), 0);
}

// A list opened in another window reuses the plan of its source only on a
// file of the same structure: the same select over a table with another
// column, in another order, reads and writes its columns by their names.
void TstDataControl::planKeptOnlyForTheSameStructure()
{
    ProgramFolder um;
    ProgramFolder outro;
    // The two tables share a name but not the order of their columns, and one has a third. A plan
    // carried from one file to the other would swap a and b.
    um.exec("create table sonda (a text, b text)");
    outro.exec("create table sonda (b text, a text, c text default 'C')");
    for (const ProgramFolder *pf : {&um, &outro})
        pf->exec("insert into sonda (a, b) values ('A', 'B')");
    // The second round meets whatever was kept from the first, with the two files taking turns.
    for (int vez = 0; vez < 2; ++vez) {
        for (const ProgramFolder *pf : {&um, &outro}) {
            db::DataControl d;
            QVERIFY(abre(d, *pf, "select * from sonda order by b"));
            QCOMPARE(d.text("a"), QStringLiteral("A"));
            QCOMPARE(d.text("b"), QStringLiteral("B"));
            // In the file without the column the field is unknown and reads as empty text, with no
            // index.
            QCOMPARE(d.text("c"), pf == &outro ? QStringLiteral("C") : QString());
            QCOMPARE(d.fieldIndex("c") >= 0, pf == &outro);
            QVERIFY(d.update({{"a", "A2"}}));
            QCOMPARE(pf->scalar("select a || b from sonda").toString(), QStringLiteral("A2B"));
            // Puts the value back, because the next round expects A again.
            pf->exec("update sonda set a = 'A'");
        }
    }
    // A column added since: the next window sees it.
    um.exec("alter table sonda add column c text default 'C'");
    // SQLite raises this number when the structure changes. The earlier select is the same text on
    // the same file, so it is the structure that must tell the control its old plan no longer
    // fits.
    QVERIFY(um.scalar("pragma schema_version").toInt() > outro.scalar("pragma schema_version").toInt());
    db::DataControl d;
    QVERIFY(abre(d, um, "select * from sonda order by b"));
    QVERIFY(d.fieldIndex("c") >= 0);
    QCOMPARE(d.text("c"), QStringLiteral("C"));
}

void TstDataControl::joinedListsCountTheirRows_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QVariantList>("valores");
    // Each policy has at most one client, so the join adds no rows, and the policy without a
    // client stays in the list.
    QTest::newRow("junção à esquerda pela chave")
        << "select seguros.codigo, clientes.nome, * from seguros left join clientes on seguros.cliente = clientes.codigo "
           "order by seguros.codigo" << QVariantList();
    // Here the joined table does add rows: a client with three policies counts three times, and
    // one with none counts once.
    QTest::newRow("junção à esquerda que repete a linha")
        << "select clientes.codigo, clientes.nome, seguros.apolice from clientes left join seguros "
           "on seguros.cliente = clientes.codigo order by clientes.nome" << QVariantList();
    // The condition reads the joined table, so the join has to remain when the rows are counted.
    QTest::newRow("condição na tabela juntada")
        << "select seguros.codigo, clientes.nome from (seguros left join clientes on seguros.cliente = clientes.codigo) "
           "where clientes.nome > ? order by seguros.codigo" << QVariantList{"CLIENTE 0100"};
    // The first value belongs to the column list. A count made without the columns must leave "x"
    // out too, or the condition on codigo would receive it in place of 7.
    QTest::newRow("valor na seleção")
        << "select ? as marca, codigo, nome from clientes where codigo > ? order by nome" << QVariantList{"x", 7};
    QTest::newRow("junção interna")
        << "select clientes.codigo, seguros.apolice from clientes join seguros on seguros.cliente = clientes.codigo "
           "where seguros.apolice <> ? order by clientes.codigo" << QVariantList{"A2"};
}

// Counted without their columns, lists count the rows SQLite gives for
// them: a left join that repeats a row counts each, a join by key adds none.
void TstDataControl::joinedListsCountTheirRows()
{
    QFETCH(QString, fonte);
    QFETCH(QVariantList, valores);
    ProgramFolder pf;
    addClients(pf, 300);
    // Clients whose code is a multiple of 4 get no policy: 225 clients with three each make 675.
    // With the orphan policy inserted next, the first list has 676 rows, and the list that starts
    // from clientes has 675 + 75 = 750.
    pf.exec("insert into seguros (cliente, apolice) select codigo, 'A' || n from clientes, "
            "(select 1 as n union select 2 union select 3) where codigo % 4 <> 0");
    pf.exec("insert into seguros (cliente, apolice) values (9999, 'SEM CLIENTE')");
    db::DataControl d;
    QVERIFY(abre(d, pf, fonte, valores));
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select count(*) from (" + fonte + ")", valores);
    QVERIFY(q.next());
    // More than a page, so the list cannot know its size just from having read its first rows.
    QVERIFY(q.value(0).toInt() > 64);
    QCOMPARE(d.recordCount(), q.value(0).toInt());
    // Walks the list as well, so the number counted agrees with the rows that can be reached.
    QCOMPARE(walk(d, d.fieldName(1)).size(), d.recordCount());
}

// Paging down once reads one page; walking the list reads pages ahead,
// more as the walk goes on, in fewer statements than pages.
void TstDataControl::pagesReadAheadOnlyOnAWalk()
{
    ProgramFolder pf;
    addClients(pf, 2000);
    QList<int> limites;
    // Set before the list opens, so its first page is recorded too. It writes to a local variable
    // and is removed below, before that variable goes away.
    db::DataControl::setReadObserver([&](const QString &sql, const QVariantList &binds) { limites.append(pageLimit(sql, binds)); });
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by nome"));
    db::DataModel *m = d.model();
    for (int r = 0; r < 80; ++r)
        m->data(m->index(r, 1), Qt::DisplayRole);
    // Rows 0 to 79 lie on two pages of 64. Painting them reads those two and nothing ahead.
    QCOMPARE(limites, QList<int>({64, 64}));
    QStringList nomes = walk(d);
    db::DataControl::setReadObserver({});
    QCOMPARE(nomes.size(), 2000);
    QCOMPARE(nomes.last(), QStringLiteral("CLIENTE 2000"));
    // 2000 rows fill 32 pages of 64, so fewer than 15 statements means that several pages came in
    // one read.
    QVERIFY2(limites.size() < 15, qPrintable(QString::number(limites.size())));
    // The limits add up to the exact number of rows: the two pages already read are not asked for
    // again, and the last read asks for no more than is left.
    QCOMPARE(std::accumulate(limites.begin(), limites.end(), 0), 2000);
}

void TstDataControl::moveReadsThePagesInViewForThePaint_data()
{
    QTest::addColumn<bool>("leituraDentro");
    QTest::newRow("a move") << false;
    // A page a paint left, read under the move's progress.
    QTest::newRow("a read inside the move's") << true;
}

// A move whose rows begin on the last page a walk read ahead and end on
// the next one, which reads ahead again: the move's read keeps the first
// page, so the paint after it reads nothing.
void TstDataControl::moveReadsThePagesInViewForThePaint()
{
    QFETCH(bool, leituraDentro);
    ProgramFolder pf;
    addClients(pf, 6000);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by nome"));
    // Starts with the first page, which abre() read before the observer was set. From here it
    // follows how many rows have been read from the top.
    int lidas = 64;
    db::DataControl::setReadObserver([&](const QString &sql, const QVariantList &binds) { lidas += pageLimit(sql, binds); });
    for (int page = 1; page <= 4; ++page)
        QVERIFY(d.prepareRows(page * 64, page * 64 + 20));
    // Pages 0 to 4 are 320 rows; more than 384 shows that rows were read ahead. Fewer than 6000
    // leaves something for the move to read.
    QVERIFY(lidas > 6 * 64 && lidas < 6000);
    // Ten rows before the end of what was read. The 21 rows of the move start on a page already
    // held and end on one that is not.
    const int first = lidas - 10;
    bool dentro = false;
    db::DataControl::setReadObserver([&](const QString &, const QVariantList &) {
        // A read made while another is in progress. std::exchange() marks it as done before the
        // call, since the inner read comes back to this observer and would otherwise start
        // another.
        if (leituraDentro && !std::exchange(dentro, true))
            d.prepareRows(5000, 5000);
    });
    QVERIFY(d.prepareRows(first, first + 20));
    db::DataControl::setReadObserver({});
    QCOMPARE(dentro, leituraDentro);
    // Counts page reads from here on, after the move. The rows painted below must come from the
    // cache with their right names and no statement sent.
    PageReads naPintura;
    db::DataModel *m = d.model();
    for (int r = first; r <= first + 20; ++r)
        QCOMPARE(m->data(m->index(r, 1), Qt::DisplayRole).toString(), QStringLiteral("CLIENTE %1").arg(r + 1, 4, 10, QChar('0')));
    QVERIFY2(naPintura.count() == 0, qPrintable(naPintura.statements().join(u'\n')));
}

// A jump to the end of a list reads its last rows in one statement, from
// the last row backwards, with no place counted from either end.
void TstDataControl::endOfTheListReadInOneStatement()
{
    ProgramFolder pf;
    addClients(pf, 1000);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by nome"));
    db::DataModel *m = d.model();
    // Created after the list is open, so the reading of its first page is not counted.
    PageReads reads;
    QStringList fim;
    for (int r = 960; r < 1000; ++r)
        fim.append(m->data(m->index(r, 1), Qt::DisplayRole).toString());
    QCOMPARE(reads.count(), 1);
    // Reaching the end by skipping rows would make SQLite pass over the rows before it; the read
    // has to start from the end instead.
    QVERIFY(reads.byOffset().isEmpty());
    QCOMPARE(fim.first(), QStringLiteral("CLIENTE 0961"));
    QCOMPARE(fim.last(), QStringLiteral("CLIENTE 1000"));
    // A row just ahead of those painted, to check that the rows read backwards stand at their
    // proper places.
    QCOMPARE(m->data(m->index(955, 1), Qt::DisplayRole).toString(), QStringLiteral("CLIENTE 0956"));
}

void TstDataControl::walkedQuietlyStaysOnTheRowShown_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("stopAt"); // -1: to the end
    QTest::newRow("walked whole") << 70 << -1;
    QTest::newRow("stopped on another page") << 70 << 130;
    QTest::newRow("stopped on the first row") << 3 << 0;
}

// A walk under a grid: the grid and the control agree on the row when it
// ends, however it ended, and neither was told of the rows passed.
void TstDataControl::walkedQuietlyStaysOnTheRowShown()
{
    QFETCH(int, shown);
    QFETCH(int, stopAt);
    ProgramFolder pf;
    addClients(pf, 200);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select * from clientes order by nome"));
    widgets::DataGrid grade;
    grade.setDataControl(&d);
    grade.show();
    QVERIFY(d.setAbsolutePosition(shown));
    QSignalSpy moved(&d, &db::DataControl::currentChanged);
    QStringList seen;
    // The callback runs once per row, and returning false ends the walk. With stopAt 130 it stops
    // after 131 rows, on place 130; with -1 the comparison is always true and the walk ends as
    // Whole.
    const bool whole = d.walkQuietly([&] {
        seen << d.text("nome");
        return int(seen.size()) - 1 != stopAt;
    }) == db::DataControl::WalkEnd::Whole;
    QCOMPARE(whole, stopAt < 0);
    QCOMPARE(seen.size(), stopAt < 0 ? 200 : stopAt + 1);
    QCOMPARE(seen.first(), QStringLiteral("CLIENTE 0001"));
    // No row passed may be announced, or a grid and the forms tied to the list would follow along
    // through 200 rows.
    QCOMPARE(moved.count(), 0);
    QCOMPARE(d.absolutePosition(), shown);
    QCOMPARE(grade.currentIndex().row(), shown);
    // Reads the field again after the walk: the control must hold the data of the shown row and
    // not of the last one passed.
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE %1").arg(shown + 1, 4, 10, QChar('0')));
}

void TstDataControl::viewReadBeforeThePaintAfter_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("descidas"); // Page Downs before it
    QTest::newRow("a walk from the top") << "walk" << 0;
    QTest::newRow("a walk from far down") << "walk" << 30;
    QTest::newRow("a delete") << "delete" << 0;
    // A window's own move to a row whose view reaches the page before it.
    QTest::newRow("a window's jump") << "jump" << 0;
    QTest::newRow("a list read again standing on a row") << "stand on" << 0;
}

// A walk (a receipt's), a delete through the list or a window's own move
// leaves the rows in view and the current row read: the paint after it
// reads nothing.
void TstDataControl::viewReadBeforeThePaintAfter()
{
    QFETCH(QString, acao);
    QFETCH(int, descidas);
    ProgramFolder pf;
    addClients(pf, 6000);
    db::DataControl d;
    QVERIFY(abre(d, pf, "select codigo, nome from clientes order by nome"));
    widgets::DataGrid grade;
    grade.setDataControl(&d);
    grade.resize(420, 300);
    grade.show();
    // The grid needs to be on screen for the key presses and the paints to work as they do for a
    // user.
    QVERIFY(QTest::qWaitForWindowExposed(&grade));
    grade.setFocus();
    // The current row near the foot of its page, the view reaching the next.
    for (int i = 0; i < 55; ++i)
        QTest::keyClick(&grade, Qt::Key_Down);
    for (int i = 0; i < descidas; ++i)
        QTest::keyClick(&grade, Qt::Key_PageDown);
    QApplication::processEvents();
    // Paints once before the action, so the rows already in view are read now and are not charged
    // to the paint measured at the end.
    grade.viewport()->repaint();
    int atual = d.absolutePosition();
    // Place p holds client p + 1, as the names follow the codes.
    int nome = atual + 1;
    if (acao == QLatin1String("walk")) {
        QCOMPARE(d.walkQuietly([] { return true; }), db::DataControl::WalkEnd::Whole);
    } else if (acao == QLatin1String("delete")) {
        QVERIFY2(d.deleteCurrent(), qPrintable(d.lastError()));
        // The place stays the same after a delete while its row is the next one. If place 55 was
        // current, client 56 goes and client 57 is shown there.
        ++nome;
    } else {
        atual = nome = 200; // the eighth row of its page
        if (acao == QLatin1String("jump")) {
            QVERIFY(d.setAbsolutePosition(atual));
        } else {
            // Has to come before refresh(), which then puts the list on this place instead of on
            // its first row.
            d.standOnAfterRefresh(atual);
            QVERIFY(d.refresh());
        }
        // Place 200 holds client 201.
        ++nome;
    }
    // Starts counting after the action, so what the action itself read is allowed and just the
    // paint is measured.
    PageReads naPintura;
    QApplication::processEvents();
    grade.viewport()->repaint();
    QCOMPARE(d.absolutePosition(), atual);
    QCOMPARE(d.text("nome"), QStringLiteral("CLIENTE %1").arg(nome, 4, 10, QChar('0')));
    QVERIFY2(naPintura.count() == 0, qPrintable(naPintura.statements().join(u'\n')));
}

DALMOR_TEST_MAIN(TstDataControl)
#include "tst_datacontrol.moc"
