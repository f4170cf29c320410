/*
 * Checks the data layer against real SQLite files: the shipped schema and seed rows, the
 * Portuguese ordering and search functions, date conversion, transactions, locks, and long reads
 * split into ranges. Most tests build a fresh ProgramFolder and open a db::Connection on its data
 * file, so a change made in one test does not reach another. Where two workstations matter, two
 * connections on the same file play them, and what one holds decides what the other may save.
 * Results are often read back through the folder's own scalar(), apart from the connection under
 * test. Table-driven tests take their rows from the slot of the same name ending in _data.
 */
#include "support.h"

#include "platform/db/database.h"
#include "platform/db/dates.h"
#include "platform/db/schema.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <sqlite3.h>

using namespace testsupport;

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test: it fills the table, and the slot without the suffix runs once per row, so the two names
// must stay paired.
class TstDb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shippedFileHasEveryTableAndColumn();
    void shippedRows_data();
    void shippedRows();
    void shippedSeedsInUpgraderOrder();
    void upgradeTablesKeepTheStepsColumnOrder_data();
    void upgradeTablesKeepTheStepsColumnOrder();
    void amountsKeepTheirCents_data();
    void amountsKeepTheirCents();
    void brokerageProducerIsTheCorretoraRow();
    void busyFileMakesAWriterWaitThenReport();
    void refusesFilesThatAreNotDataFiles_data();
    void refusesFilesThatAreNotDataFiles();
    void makerNeverOverwrites();
    void olderVersionsLackLaterColumns();
    void apostropheGoesThroughBoundValues();
    void namesSortInPortugueseOrder();
    void searchIgnoresCase();
    void equalNamesKeepOneOrder();
    void textKeysCompareAsTheirTexts();
    void textFunctions_data();
    void textFunctions();
    void foldedSearchFindsAsInstr_data();
    void foldedSearchFindsAsInstr();
    void sqlHelpersReadIsoDates();
    void monthRangeKeepsTheMonthsRows_data();
    void monthRangeKeepsTheMonthsRows();
    void failedMultiRowWriteLeavesNothing();
    void datesRoundTrip_data();
    void datesRoundTrip();
    void storedDatesShown_data();
    void storedDatesShown();
    void readsTogetherHoldOneLockTillTheyEnd();
    void rangesLetAnotherStationSave();
    void countInRangesIsOneMomentsCount();
    void boundsAreReadFromTheEnds();
    void lastInsertIdIsThisConnectionsKey();
    void openingSaysWhyInPortuguese_data();
    void openingSaysWhyInPortuguese();
};

// The table count is taken from both the declared schema and the file, then the columns are
// compared table by table. With equal counts and every declared table matched, the file can hold
// no extra table either.
void TstDb::shippedFileHasEveryTableAndColumn()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    QVERIFY2(c.isOpen(), qPrintable(c.lastError()));
    const auto &tables = db::Schema::shipped().tables();
    QCOMPARE(tables.size(), 23);
    // SQLite's own bookkeeping tables, whose names start with sqlite, are left out of the count.
    // Adding a table to the schema means changing both 23s.
    QCOMPARE(c.scalar("select count(*) from sqlite_master where type = 'table' and name not like 'sqlite%'").toInt(), 23);
    for (const db::SchemaTable &t : tables) {
        QStringList stored;
        QSqlQuery q = c.query("select name from pragma_table_info(?)", {t.name});
        while (q.next())
            stored.append(q.value(0).toString());
        QStringList declared;
        for (const db::SchemaColumn &col : t.columns)
            declared.append(col.name);
        QCOMPARE(stored, declared);
    }
    // A fresh file and an upgraded one keep one column order: the upgrader
    // can only append, so no column may come before an older one.
    for (const db::SchemaTable &t : tables) {
        // Comparing neighbours is enough: if no column is older than the one just before it, none
        // is older than any earlier one.
        for (qsizetype i = 1; i < t.columns.size(); ++i)
            QVERIFY2(t.columns[i - 1].since <= t.columns[i].since,
                     qPrintable(t.name + "." + t.columns[i].name));
    }
    // Amounts are REAL, so cents survive above 131 072,00.
    QVERIFY(c.exec("insert into parcelas (chave, nparcela, valor) values (1, 1, ?)", {1234567.89}));
    QCOMPARE(c.scalar("select valor from parcelas").toDouble(), 1234567.89);
    // The join and filter columns are indexed.
    for (const char *ix : {"seguros", "comissoes", "clientes"})
        QVERIFY(c.scalar("select count(*) from sqlite_master where type = 'index' and tbl_name = ?", {ix}).toInt() > 0);
}

// Expected values are compared as text, so a number and its digits count as equal and a null reads
// like an empty text. The blank rows therefore accept either.
void TstDb::shippedRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("one parametros row") << "select count(*) from parametros" << QVariant(1);
    QTest::newRow("versao") << "select versao from parametros" << QVariant("2.16");
    QTest::newRow("blank name") << "select nome from parametros" << QVariant("");
    QTest::newRow("blank entry password") << "select senha from parametros" << QVariant("");
    // The comparison yields 1 only if all three pairs are equal and not null; in SQL a null pair
    // gives null, which would read as empty text and fail.
    QTest::newRow("type-1 logo like type-2") << "select logo = ologo and escala = oescala and rodape = orodape from parametros" << QVariant(1);
    QTest::newRow("production enabled") << "select habilitaproducao from parametros" << QVariant("S");
    QTest::newRow("one cartas row") << "select count(*) from cartas" << QVariant(1);
    // Exactly one pair means the code kept in parametros points at a cartas row that exists.
    QTest::newRow("letters join") << "select count(*) from cartas, parametros where cartas.codigo = parametros.cartas" << QVariant(1);
    QTest::newRow("brokerage producer") << "select codigo from produtores where corretora = 1" << QVariant(1);
    // The inner select fixes the order before group_concat joins the rows; without it the order of
    // the joined text would not be assured.
    QTest::newRow("ramos") << "select group_concat(ramo, ',') from (select ramo from ramos order by codigo)"
                           << QVariant("Auto,Residência,Empresa,Outros,Condomínio,Saúde,Vida,Previdência");
    QTest::newRow("sinistro") << "select group_concat(codigo) from (select codigo from sinistro order by codigo)" << QVariant("0,1");
    QTest::newRow("coverages") << "select count(*) from coberturas" << QVariant(54);
    QTest::newRow("claim natures") << "select count(*) from natureza" << QVariant(38);
    QTest::newRow("licensing months") << "select count(*) from licencia" << QVariant(10);
    QTest::newRow("licensing letter") << "select margem_licencia || licencia from cartas"
                                      << QVariant("1Informamos que seu veículo acima descrito está em período de licenciamento.");
    // Joining the columns checks several defaults in one value, and a null in any of them would
    // make the whole result null. The cast drops the decimal part that a REAL would show as text,
    // such as 0.0.
    QTest::newRow("brokerage producer columns") << "select pessoa || tipocomissao || cast(porcomissao as integer) || nomecompleto from produtores"
                                                << QVariant("F10");
    QTest::newRow("envelope adjustments") << "select dlvertical || mlvertical || odrhorizontal || omrhorizontal || impdetecta1 || impdetecta2 from parametros"
                                          << QVariant("1010NN");
    QTest::newRow("no coverages for 4 and 6") << "select count(*) from coberturas where ramo in ('4', '6')" << QVariant(0);
    QTest::newRow("condominium coverages") << "select count(*) from coberturas where ramo = '5'" << QVariant(18);
    // One count per group, in the order of ramo: 16 + 16 + 6 gives the 38 natures counted above,
    // so adding a nature means changing both rows.
    QTest::newRow("natures per group") << "select group_concat(n) from (select count(*) n from natureza group by ramo order by ramo)"
                                       << QVariant("16,16,6");
    // A line without any reason forms no group, so it would show as a count below 8 and not as a
    // small n. Eight is also the number of ramos listed above.
    QTest::newRow("reasons per line") << "select min(n) >= 3 and count(*) = 8 from (select count(*) n from motivos group by ramo)" << QVariant(1);
}

void TstDb::shippedRows()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    ProgramFolder pf;
    QCOMPARE(pf.scalar(sql).toString(), expected.toString());
}

// Codes follow the order of insertion, so reading by code shows whether the seeds went in as
// expected.
void TstDb::shippedSeedsInUpgraderOrder()
{
    ProgramFolder pf;
    QCOMPARE(pf.scalar("select group_concat(descricao, '|') from (select descricao from formapagto order by codigo)").toString(),
             QStringLiteral("CHEQUE PRÉ-DATADO|DÉBITO EM CONTA|CARNÊ"));
    // shippedRows counts 54 rows as well, so the highest code equals the number of rows: numbering
    // from 1 with a gap in it would end above 54.
    QCOMPARE(pf.scalar("select max(codigo) from coberturas").toInt(), 54);
    // Each digit from 0 to 9 has one row; a missing or repeated one would change the joined text.
    QCOMPARE(pf.scalar("select group_concat(final) from (select final from licencia order by final)").toString(),
             QStringLiteral("0,1,2,3,4,5,6,7,8,9"));
}

// An empty "after" starts the comparison at the table's first column. A named one starts it just
// past that column, for columns added to a table that already existed.
void TstDb::upgradeTablesKeepTheStepsColumnOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("columns");
    QTest::newRow("coberturas") << "coberturas" << "" << "ramo,codigo,descricao";
    QTest::newRow("grades") << "grades" << "" << "ramo,codigo,descricao,porc01";
    QTest::newRow("natureza") << "natureza" << "" << "nome,codigo,ramo";
    QTest::newRow("formapagto") << "formapagto" << "" << "descricao,codigo";
    QTest::newRow("cabproducao") << "cabproducao" << "" << "codseguro,chave,data,codprodutor,seguro,seguradora,motivo";
    QTest::newRow("cabsinistro") << "cabsinistro" << "" << "status,chave,data,hora";
    QTest::newRow("terceiros") << "terceiros" << "" << "chavesinistro,chave,nome";
    QTest::newRow("andamento") << "andamento" << "" << "chavesinistro,chave,data,hora,descricao";
    QTest::newRow("seguros 2.11 and 2.13") << "seguros" << "endossos"
        << "appmorte,appinv,appdmh,dmorais,nomecobertura,iscobertura,franquiacobertura,"
           "licenciamento,renavam,kitgas,vidros,retrovisores,lanternas,valorkitgas";
}

void TstDb::upgradeTablesKeepTheStepsColumnOrder()
{
    QFETCH(QString, table);
    QFETCH(QString, after);
    QFETCH(QString, columns);
    ProgramFolder pf;
    // Column ids start at 0, so an empty "after" finds no id and coalesce gives -1, which lets the
    // first column in. The limit is the number of commas plus one: "ramo,codigo,descricao" has two
    // commas and reads three columns. Columns after those are not compared, so a later step may
    // append more.
    const QString stored = pf.scalar("select group_concat(name) from (select name from pragma_table_info(?) "
                                     "where cid > coalesce((select cid from pragma_table_info(?) where name = ?), -1) "
                                     "order by cid limit ?)",
                                     {table, table, after, columns.count(',') + 1}).toString();
    QCOMPARE(stored, columns);
}

void TstDb::amountsKeepTheirCents_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Each entry is split at the dot into table and column, and the whole entry names the row in
    // the test's output.
    for (const char *c : {"parcelas.valor", "producao.valorprod", "comissoes.vlcorretora", "comissoes.vlprodutor",
                          "seguros.is", "seguros.valornf", "seguros.valorkitgas", "seguroscob.valor", "seguroscob.franq",
                          "cabsinistro.valor", "cabsinistro.prejuizo1", "cabsinistro.franquia", "grades.porp12",
                          "produtores.porcomissao", "parametros.impostos"}) {
        const QStringList tc = QString::fromLatin1(c).split('.');
        QTest::newRow(c) << tc[0] << tc[1];
    }
}

void TstDb::amountsKeepTheirCents()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    ProgramFolder pf;
    // The declared type is checked apart from the value, since SQLite would keep a fraction even
    // in a column declared as an integer.
    QCOMPARE(pf.scalar("select type from pragma_table_info(?) where name = ?", {table, column}).toString(), QStringLiteral("REAL"));
    db::Connection c(pf.dataFile());
    // Emptying the table first leaves the inserted row as the only one the last select can read;
    // parametros, for one, ships with a row. Table and column names cannot be bound, so they are
    // put into the text in quotes, which a column called "is" needs because it is an SQL keyword.
    QVERIFY(c.exec(QStringLiteral("delete from \"%1\"").arg(table)));
    // Only one column is given, so the others must accept being left out. A new required column
    // without a default in one of these tables would make this insert fail.
    QVERIFY(c.exec(QStringLiteral("insert into \"%1\" (\"%2\") values (?)").arg(table, column), {131072.01}));
    // 131072 is where a four-byte float loses cents: its steps there are 0.015625 wide, so
    // 131072.01 would become 131072.015625 and round to 13107202 cents. Rounding to whole cents
    // hides the harmless binary error of a double and still shows such a loss.
    QCOMPARE(qRound64(c.scalar(QStringLiteral("select \"%2\" from \"%1\"").arg(table, column)).toDouble() * 100), 13107201LL);
}

// The flag is moved from row to row while the codes stay misleading, to show what the lookup goes
// by.
void TstDb::brokerageProducerIsTheCorretoraRow()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    QCOMPARE(db::brokerageProducer(c), 1LL);
    // Neither code 1 nor the first row decides: only the flag does.
    QVERIFY(c.exec("update produtores set codigo = 7 where codigo = 1"));
    // Code 1 now belongs to a row whose flag is '0', while 7 and 3 are both flagged; the next
    // update leaves 3 as the only answer.
    QVERIFY(c.exec("insert into produtores (codigo, nome, corretora) values (1, 'JOÃO', '0'), (3, 'CORRETORA', '1')"));
    QVERIFY(c.exec("update produtores set corretora = '0' where codigo = 7"));
    QCOMPARE(db::brokerageProducer(c), 3LL);
    QVERIFY(c.exec("delete from produtores where codigo = 3"));
    // Codes 1 and 7 are still in the table but neither is flagged, and the answer for no flagged
    // row is 0.
    QCOMPARE(db::brokerageProducer(c), 0LL);
}

// Two connections on one file act as two stations. The second cannot begin its unit while the
// first holds one, which shows that a Transaction claims the right to write when it begins and not
// at its first write.
void TstDb::busyFileMakesAWriterWaitThenReport()
{
    ProgramFolder pf;
    db::Connection first(pf.dataFile());
    db::Connection second(pf.dataFile());
    db::Transaction holding(first);
    QVERIFY(holding.ok());
    QElapsedTimer t;
    // The timer starts just before the constructor because the waiting happens there. The wait
    // lasts two seconds or more before it gives up, so this test cannot run faster than that.
    t.start();
    db::Transaction waiting(second);
    QVERIFY(!waiting.ok());
    QVERIFY(t.elapsed() >= 2000);
    QVERIFY(!waiting.lastError().isEmpty());
    // Ending a unit that never began says why, as a failed write.
    QString porque;
    QVERIFY(!waiting.finish(porque));
    QCOMPARE(porque, waiting.lastError());
    // The guard would live until the end of the test, so the unit has to be ended here to let the
    // second station in.
    QVERIFY(holding.commit());
    // Once the other station lets go, the write goes through.
    db::Transaction later(second);
    QVERIFY(later.ok());
    QVERIFY(second.exec("insert into clientes (nome) values ('X')"));
    QVERIFY(later.commit());
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 1);
}

// "missing" and "empty" have the same content and differ only in whether the file is created.
void TstDb::refusesFilesThatAreNotDataFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    QTest::newRow("missing") << QByteArray() << false;
    // SQLite itself accepts a file of zero bytes as a new, empty database, so refusing it takes a
    // check beyond the engine's own.
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("not a data file") << QByteArray(4096, 'x') << true;
}

void TstDb::refusesFilesThatAreNotDataFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    QTemporaryDir dir;
    const QString path = dir.filePath("DADOS.MDB");
    if (create) {
        // The file object lives only in this block, so it is closed and its bytes written out
        // before the connection opens the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    db::Connection c;
    QVERIFY(!c.open(path));
    QVERIFY(!c.lastError().isEmpty());
    QVERIFY(!c.isOpen());
    // Never made behind the user's back.
    QCOMPARE(QFile::exists(path), create);
    // An unchanged size shows that the refused open wrote nothing. For the missing file QFileInfo
    // gives 0, which matches its empty content.
    QCOMPARE(QFileInfo(path).size(), qint64(content.size()));
}

void TstDb::makerNeverOverwrites()
{
    ProgramFolder pf;
    // The shipped name is blank, so a name set here tells the old file from a newly made one.
    pf.exec("update parametros set nome = 'CORRETORA'");
    QString error;
    QVERIFY(!db::Schema::shipped().createDataFile(pf.dataFile(), "2.16", &error));
    QCOMPARE(pf.scalar("select nome from parametros").toString(), QStringLiteral("CORRETORA"));
}

// A folder made for version 2.12 must have the columns known by then and none of the later ones.
// The ologo check also shows that hasColumn can answer yes, which gives the two negative answers
// their meaning.
void TstDb::olderVersionsLackLaterColumns()
{
    ProgramFolder pf("2.12");
    db::Connection c(pf.dataFile());
    QVERIFY(c.hasColumn("parametros", "ologo"));
    QVERIFY(!c.hasColumn("parametros", "senhalanca"));
    QVERIFY(!c.hasColumn("produtores", "porcomissao"));
    QCOMPARE(c.scalar("select count(*) from sqlite_master where name = 'formapagto'").toInt(), 0);
    QCOMPARE(c.scalar("select versao from parametros").toString(), QStringLiteral("2.12"));
}

void TstDb::apostropheGoesThroughBoundValues()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    QVERIFY(c.exec("insert into clientes (nome) values (?)", {"D'ÁVILA"}));
    QCOMPARE(c.scalar("select count(*) from clientes where nome = ?", {"D'ÁVILA"}).toInt(), 1);
    // The search is typed in lower case and the name is stored in capitals. SQLite's built-in
    // instr compares exactly and would find nothing, so the match comes from the program's own
    // function.
    QCOMPARE(c.scalar("select nome from clientes where instr(nome, ?) > 0", {"d'á"}).toString(), QStringLiteral("D'ÁVILA"));
}

// Case and accents only break ties between names with the same letters. By plain byte order the
// list would read Alvaro, Bruno, Eduardo, Zélia, alberto, Álvaro, Érica.
void TstDb::namesSortInPortugueseOrder()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    for (const char *n : {"Bruno", "Álvaro", "alberto", "Alvaro", "Zélia", "Érica", "Eduardo"})
        QVERIFY(c.exec("insert into clientes (nome) values (?)", {QString::fromUtf8(n)}));
    // SQLite keeps collations per connection, so the ordering needs a connection on which ptbr has
    // been registered.
    QCOMPARE(c.scalar("select group_concat(nome, ',') from (select nome from clientes order by nome collate ptbr)").toString(),
             QStringLiteral("alberto,Alvaro,Álvaro,Bruno,Eduardo,Érica,Zélia"));
}

void TstDb::searchIgnoresCase()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    QVERIFY(c.exec("insert into clientes (nome) values ('MARIA DA SILVA'), ('JOSÉ')"));
    QCOMPARE(c.scalar("select nome from clientes where instr(nome, ?) > 0", {"maria"}).toString(), QStringLiteral("MARIA DA SILVA"));
    // The optional start comes first, as a position counted from 1. From position 3 the next "a"
    // is the fourth character, and the result is still counted from the beginning of the text, not
    // from the start position.
    QCOMPARE(c.scalar("select instr(3, 'abcabc', 'A')").toInt(), 4);
    // instr ignores case but keeps accents, so finding JOSÉ from "jose" needs fold on both sides.
    QCOMPARE(c.scalar("select nome from clientes where fold(nome) = fold(?)", {"jose"}).toString(), QStringLiteral("JOSÉ"));
}

void TstDb::equalNamesKeepOneOrder()
{
    // Whatever order they were typed in, they list the same way.
    const QStringList typed{"Zé", "Çaio", "álvaro", "Bruno", "Álvaro", "Alvaro"};
    // The second pass inserts the same names backwards: for i = 0 it takes index 5, "Alvaro". If
    // two names compared as equal, their order could follow the order of insertion and the two
    // passes could differ.
    for (const bool reversed : {false, true}) {
        ProgramFolder pf;
        db::Connection c(pf.dataFile());
        for (qsizetype i = 0; i < typed.size(); ++i)
            QVERIFY(c.exec("insert into clientes (nome) values (?)", {typed.at(reversed ? typed.size() - 1 - i : i)}));
        QCOMPARE(c.scalar("select group_concat(nome, ',') from (select nome from clientes order by nome collate ptbr)").toString(),
                 QStringLiteral("Alvaro,álvaro,Álvaro,Bruno,Çaio,Zé"));
    }
    // Names that differ only in case must still not compare as equal; this last tie-break is what
    // keeps álvaro and Álvaro in one order above.
    QVERIFY(db::compareText(u"alvaro", u"ALVARO") != 0);
    QCOMPARE(db::compareText(u"Çaio", u"Caio") > 0, true);
    // Here the third letter decides: "i" comes after "b".
    QCOMPARE(db::compareText(u"Çaio", u"Cabral") > 0, true);
}

void TstDb::textKeysCompareAsTheirTexts()
{
    // Written into one buffer, the keys order pairs as Qt's own collator
    // of the same locale and as compareText, and are equal only for texts
    // that differ in case or nothing.
    const QStringList texts{"", "a", "A", "á", "Á", "ab", "a b", "a-b", "a'b", "ç", "c", "Ç", "d", "1", "10", "2",
                            "ã", QStringLiteral("a\u0303"), QStringLiteral("\uFFFD"), "ß", "ss", "Æ", "æ",
                            QStringLiteral("\uFB01"), " a", QStringLiteral("\u200B"), "z", "Zé", "zê", "ô",
                            QStringLiteral("x\U0001F600"), "ÿ", "JOSÉ DA SILVA", "José da Silva", "Jose da Silva",
                            QString(300, QChar(u'é'))};
    // Qt's collator is the outside reference. It needs the same locale and must ignore case, or
    // its keys would order pairs differently for reasons that say nothing about ours.
    QCollator qt{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    qt.setCaseSensitivity(Qt::CaseInsensitive);
    // Comparisons promise only the sign of their result, not its size, so signs are compared.
    const auto sign = [](int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; };
    std::vector<std::string> keys;
    for (const QString &t : texts) {
        // The std::string owns its bytes, so a key stays intact when the next one is written into
        // the shared buffer.
        keys.emplace_back(db::textSortKey(t));
        // A zero byte inside a key would end it early wherever it is handled as a C string, and
        // texts with different endings would then look equal.
        QVERIFY2(keys.back().find('\0') == std::string::npos, qPrintable(t));
    }
    // Every text meets every other in both directions, and itself, so an order that depended on
    // which text came first would show.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = 0; j < texts.size(); ++j) {
            const QString &a = texts[i];
            const QString &b = texts[j];
            const int k = sign(keys[size_t(i)].compare(keys[size_t(j)]));
            const QByteArray pair = (a + " / " + b).toUtf8();
            QVERIFY2(k == sign(qt.sortKey(a).compare(qt.sortKey(b))), pair.constData());
            // compareText must agree wherever the keys differ. Where they are equal it may still
            // choose an order, as it does for "alvaro" and "ALVARO", so there the check is that
            // Qt's collator also finds the texts equal. Pairs with an empty text are excused from
            // that.
            if (k != 0)
                QVERIFY2(sign(db::compareText(a, b)) == k, pair.constData());
            else
                QVERIFY2(qt.compare(a, b) == 0 || a.isEmpty() || b.isEmpty(), pair.constData());
        }
    }
}

void TstDb::textFunctions_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("instr ignores case") << "select instr('AÇÃO', 'ção')" << QVariant(2);
    QTest::newRow("instr keeps accents") << "select instr('JOSE', 'josé')" << QVariant(0);
    // Position 2 is the "n", so the "a" at position 1 is passed over and the one at 3 is found.
    QTest::newRow("instr from a start") << "select instr(2, 'ana ANA', 'a')" << QVariant(3);
    QTest::newRow("instr of the empty text") << "select instr('abc', '')" << QVariant(1);
    QTest::newRow("instr in the empty text") << "select instr('', 'a')" << QVariant(0);
    // Null in gives null out, which differs from 0 for "not found"; the coalesce to -1 makes the
    // difference visible.
    QTest::newRow("instr of null") << "select coalesce(instr(null, 'a'), -1)" << QVariant(-1);
    QTest::newRow("fold drops accents and case") << "select fold('ÁÀÂÃÄ Ç ÉÊ Í ÓÔÕ ÚÜ Ñ')" << QVariant("aaaaa c ee i ooo uu n");
    // The doubled apostrophe is SQL's way of writing one inside a literal.
    QTest::newRow("fold keeps apostrophes") << "select fold('D''ÁVILA')" << QVariant("d'avila");
    QTest::newRow("folded search") << "select fold('CONCEIÇÃO') = fold('conceicao')" << QVariant(1);
    QTest::newRow("fold of null") << "select fold(null) is null" << QVariant(1);
    // Ç takes two bytes in UTF-8, so a count in bytes would return Ç alone.
    QTest::newRow("mid counts characters") << "select mid('AÇÃO', 2, 2)" << QVariant("ÇÃ");
    // A start beyond the last character gives an empty text and not an error.
    QTest::newRow("mid past the end") << "select mid('ABC', 5)" << QVariant("");
}

void TstDb::textFunctions()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    const QVariant v = c.scalar(sql);
    // A row that expects an empty text could not by itself tell a right answer from a statement
    // that failed, so failure is ruled out before the values are compared.
    QVERIFY2(!c.failed(), qPrintable(c.lastError()));
    QCOMPARE(v.toString(), expected.toString());
}

// No column says whether the text should be found: the test checks that the different ways of
// searching agree with each other, whatever they answer.
void TstDb::foldedSearchFindsAsInstr_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("accents and case") << "JOSÉ DA CONCEIÇÃO" << "conceicao";
    QTest::newRow("typed with accents") << "jose da conceicao" << "CONCEIÇÃO";
    QTest::newRow("apostrophe") << "D'ÁVILA JOSÉ" << "d'avila";
    // Folding may change the length of a text, as when one sharp s becomes two letters, so both
    // sides have to be folded before they are compared.
    QTest::newRow("sharp s") << "Straße Müller" << "STRASSE MU";
    QTest::newRow("final sigma") << "ΣΊΣΥΦΟΣ" << "σισυφος";
    QTest::newRow("dotted capital i") << "İLHAN" << "ilhan";
    QTest::newRow("ligature") << "ﬁgueira" << "FIG";
    // The emoji is one character but two UTF-16 units. LIMA starts at the sixth character and the
    // seventh unit, so functions that counted differently would return different positions.
    QTest::newRow("past a character outside the BMP") << "ZÉ 😀 LIMA" << "lima";
    QTest::newRow("not there") << "MARIA" << "mario";
    QTest::newRow("empty stored") << "" << "a";
}

// The exact comparison for texts already folded finds what the program's
// instr() finds, at the same place.
void TstDb::foldedSearchFindsAsInstr()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    // nomeordem is filled with the folded form of the same text, so the search can read it instead
    // of folding nome row by row.
    QVERIFY(c.exec("insert into clientes (nome, nomeordem) values (?, fold(?))", {stored, stored}));
    const QString term = db::searchTerm(typed);
    const QVariant position = c.scalar("select instr(fold(nome), ?) from clientes", {term});
    // The positions are compared, not just found or not found, so the two functions must also
    // count characters alike.
    QCOMPARE(c.scalar("select exactinstr(nomeordem, ?) from clientes", {term}), position);
    const bool found = position.toInt() > 0;
    // containsFolded is given the plain column, and the condition below it the column that is
    // already folded. Both take the prepared term as their one bound value and must choose the
    // same rows.
    QCOMPARE(c.scalar("select count(*) from clientes where " + db::containsFolded("nome"), {term}).toInt(), int(found));
    QCOMPARE(c.scalar("select count(*) from clientes where " + db::foldedColumnContains("nomeordem"), {term}).toInt(),
             int(found));
    QCOMPARE(found, db::fold(stored).contains(db::fold(typed.trimmed()), Qt::CaseInsensitive));
    QCOMPARE(c.scalar("select exactinstr(null, ?) is null", {term}).toInt(), 1);
}

void TstDb::sqlHelpersReadIsoDates()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    // The three parts are packed into one number: 3 * 10000 + 15 * 100 + 2024 - 2000 = 31524.
    // Parts swapped or read wrongly would change it.
    QCOMPARE(c.scalar("select month('2024-03-15') * 10000 + day('2024-03-15') * 100 + year('2024-03-15') - 2000").toInt(), 31524);
    QCOMPARE(c.scalar("select mid('ABC-1234', 8, 1)").toString(), QStringLiteral("4"));
    QVERIFY(c.scalar("select month(null)").isNull());
}

void TstDb::monthRangeKeepsTheMonthsRows_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("ano");
    QTest::addColumn<QStringList>("datas");
    // As text, "2024-05-31 23:59:59" sorts after "2024-05-31", so a range that ended at the last
    // day's bare date would lose it.
    QTest::newRow("maio") << 5 << 2024
                          << QStringList{"2024-05-01", "2024-05-15 10:30:00", "2024-05-31", "2024-05-31 23:59:59"};
    QTest::newRow("dezembro") << 12 << 2024 << QStringList{"2024-12-31", "2024-12-31 23:59"};
    QTest::newRow("janeiro") << 1 << 2025 << QStringList{"2025-01-01"};
    QTest::newRow("fevereiro bissexto") << 2 << 2024 << QStringList{"2024-02-29"};
    // The first of June at midnight belongs to June, so May's range must stop before it and June's
    // must include it.
    QTest::newRow("junho") << 6 << 2024 << QStringList{"2024-06-01", "2024-06-01 00:00:00"};
    QTest::newRow("mês vazio") << 7 << 2024 << QStringList{};
    // Month 13 must choose nothing and not carry over into January 2025, which has a row in the
    // stored list that would give it away.
    QTest::newRow("mês que não existe") << 13 << 2024 << QStringList{};
    QTest::newRow("mês zero") << 0 << 2024 << QStringList{};
}

// The month as a range of stored texts (so an index serves it) keeps
// exactly the rows month() and year() choose: edges of the month, a time
// part, the turn of the year, Null and empty dates.
void TstDb::monthRangeKeepsTheMonthsRows()
{
    QFETCH(int, mes);
    QFETCH(int, ano);
    QFETCH(QStringList, datas);
    ProgramFolder pf;
    // The dates sit on both sides of the month edges and in the same month of the years before and
    // after. The last three are an empty text, a null and a date without its leading zero, none of
    // which belongs to a tested month.
    const QVariantList guardadas{"2024-04-30", "2024-04-30 23:59:59", "2024-05-01", "2024-05-15 10:30:00", "2024-05-31",
                                 "2024-05-31 23:59:59", "2024-06-01", "2024-06-01 00:00:00", "2023-05-15", "2025-05-15",
                                 "2024-12-31", "2024-12-31 23:59", "2025-01-01", "2024-02-29", "2024-03-01",
                                 "", QVariant(QMetaType::fromType<QString>()), "2024-5-15"};
    for (const QVariant &d : guardadas)
        pf.exec("insert into clientes (nome, exame) values ('X', ?)", {d});
    db::Connection c(pf.dataFile());
    // Rows come back by codigo, which follows the order of insertion, so the expected lists above
    // must keep the order of the stored dates.
    const auto lidas = [&c](const QString &onde, const QVariantList &valores) {
        QSqlQuery q = c.query("select exame from clientes where " + onde + " order by codigo", valores);
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    };
    const QStringList pelasFuncoes = lidas("month(exame) = ? and year(exame) = ?", {mes, ano});
    // The functions are first held to the list written by hand, and only then serve as the measure
    // for the range. A failure here points at month() and year(), one on the next line at the
    // range.
    QCOMPARE(pelasFuncoes, datas);
    QCOMPARE(lidas(db::monthCondition("exame"), db::monthValues(mes, ano)), pelasFuncoes);
}

void TstDb::failedMultiRowWriteLeavesNothing()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    {
        db::Transaction tx(c);
        QVERIFY(tx.ok());
        QVERIFY(c.exec("insert into clientes (nome) values ('PRIMEIRO')"));
        QVERIFY(c.exec("update parametros set nome = 'MEIO'"));
        // The two writes before this one succeeded inside the unit, so the counts after the block
        // show whether they were undone with it.
        QVERIFY(!c.exec("insert into tabela_que_nao_existe values (1)"));
        // The guard rolls back when it goes out of scope uncommitted.
    }
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 0);
    // The shipped name is blank, so a blank here means the update to 'MEIO' was undone.
    QCOMPARE(pf.scalar("select nome from parametros").toString(), QString());
    // A failed commit reports its error and keeps nothing either.
    db::Transaction tx(c);
    QVERIFY(c.exec("insert into clientes (nome) values ('SEGUNDO')"));
    // tx stays in scope until the test ends, so the later units on this connection can begin only
    // because the commit has already ended this one.
    QVERIFY(tx.commit());
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 1);
    // A unit ended with the error its work met is rolled back, the error
    // kept; ended with none, it is written.
    {
        db::Transaction falhou(c);
        QVERIFY(c.exec("insert into clientes (nome) values ('TERCEIRO')"));
        QString erro = QStringLiteral("O produtor foi excluído");
        // The insert itself worked; the error stands for a reason found by the program. A text
        // that is not empty is enough for finish to undo the work and return false.
        QVERIFY(!falhou.finish(erro));
        QCOMPARE(erro, QStringLiteral("O produtor foi excluído"));
    }
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 1);
    db::Transaction gravou(c);
    QVERIFY(c.exec("insert into clientes (nome) values ('QUARTO')"));
    QString nenhum;
    QVERIFY(gravou.finish(nenhum) && nenhum.isEmpty());
    // Of the four clients inserted, only SEGUNDO and QUARTO were committed.
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 2);
}

// "valid" and "stored" are separate because an empty field is a right answer that stores null,
// while a wrong date also gives null but is reported as not valid.
void TstDb::datesRoundTrip_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("ordinary") << "15/03/2024" << true << QVariant("2024-03-15");
    QTest::newRow("leap day") << "29/02/2024" << true << QVariant("2024-02-29");
    QTest::newRow("no such day") << "31/02/2024" << false << QVariant();
    QTest::newRow("not a leap year") << "29/02/2023" << false << QVariant();
    QTest::newRow("month 13") << "01/13/2024" << false << QVariant();
    QTest::newRow("half typed") << "15/03/____" << false << QVariant();
    // Years divisible by 100 are leap years only when 400 divides them too: 1900 is not one, 2000
    // is.
    QTest::newRow("century not a leap year") << "29/02/1900" << false << QVariant();
    QTest::newRow("fourth century leap year") << "29/02/2000" << true << QVariant("2000-02-29");
    QTest::newRow("april 31") << "31/04/2024" << false << QVariant();
    QTest::newRow("day 0") << "00/01/2024" << false << QVariant();
    QTest::newRow("two-digit year") << "15/03/24" << false << QVariant();
    QTest::newRow("no leading zeros") << "1/3/2024" << false << QVariant();
    QTest::newRow("dashes") << "15-03-2024" << false << QVariant();
    // The input mask with nothing typed counts as no date, unlike the half-typed one above.
    QTest::newRow("empty mask") << "__/__/____" << true << QVariant();
    QTest::newRow("empty") << "" << true << QVariant();
}

void TstDb::datesRoundTrip()
{
    QFETCH(QString, shown);
    QFETCH(bool, valid);
    QFETCH(QVariant, stored);
    // It starts as false, so a valid row passes only if the conversion sets it.
    bool ok = false;
    const QVariant v = db::dateToStorage(shown, &ok);
    QCOMPARE(ok, valid);
    QCOMPARE(v.isNull(), !stored.isValid());
    // Only real dates go on to the file and back; the text shown at the end must be the one typed.
    if (stored.isValid()) {
        QCOMPARE(v.toString(), stored.toString());
        ProgramFolder pf;
        db::Connection c(pf.dataFile());
        QVERIFY(c.exec("insert into clientes (nome, nascimento) values ('X', ?)", {v}));
        QCOMPARE(db::dateFromStorage(c.scalar("select nascimento from clientes")), shown);
    }
}

void TstDb::storedDatesShown_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << QVariant("2024-03-15") << "15/03/2024";
    QTest::newRow("date and time") << QVariant("2024-03-15 10:20:30") << "15/03/2024";
    QTest::newRow("leap day") << QVariant("2024-02-29") << "29/02/2024";
    QTest::newRow("no such day") << QVariant("2023-02-29") << "";
    QTest::newRow("month 13") << QVariant("2024-13-01") << "";
    // The year keeps its four digits, leading zero included, both ways.
    QTest::newRow("year 999") << QVariant("0999-12-31") << "31/12/0999";
    QTest::newRow("letters") << QVariant("2024-0a-15") << "";
    QTest::newRow("slashes") << QVariant("2024/03/15") << "";
    // Nine characters: the day must have two digits.
    QTest::newRow("short") << QVariant("2024-03-1") << "";
    QTest::newRow("empty") << QVariant("") << "";
    QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << "";
}

void TstDb::storedDatesShown()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QCOMPARE(db::dateFromStorage(stored), shown);
    // Both readers must accept the same values: whatever shows as an empty text must also give an
    // invalid date.
    QCOMPARE(db::dateFromStorageValue(stored).isValid(), !shown.isEmpty());
}

// Reads together keep the file's shared lock till they end: another
// workstation's commit waits. A message to the user ends them first; inside
// a unit, or inside another, they do nothing.
void TstDb::readsTogetherHoldOneLockTillTheyEnd()
{
    ProgramFolder pf;
    db::Connection leitor(pf.dataFile());
    db::Connection outra(pf.dataFile());
    // Without waiting, a save that meets the lock fails at once, so the refused save below does
    // not slow the test.
    sqlite3_busy_timeout(outra.handle(), 0);
    const auto grava = [&] { return outra.exec("insert into clientes (nome) values ('X')"); };
    {
        db::ReadTogether juntas(leitor);
        // The read is part of the setup: in SQLite a deferred transaction takes its shared lock at
        // the first read, not when it begins.
        QCOMPARE(leitor.scalar("select count(*) from clientes").toInt(), 0);
        {
            // Its end must leave the outer scope's hold in place, which inUnit and the refused
            // save confirm.
            db::ReadTogether dentro(leitor);
        }
        QVERIFY(leitor.inUnit());
        QVERIFY(!grava());
        QCOMPARE(leitor.scalar("select count(*) from clientes").toInt(), 0);
    }
    QVERIFY(!leitor.inUnit());
    QVERIFY2(grava(), qPrintable(outra.lastError()));
    {
        MessageRecorder mensagens;
        db::ReadTogether juntas(leitor);
        // One row: the refused save left nothing and the one after the scope went in.
        QCOMPARE(leitor.scalar("select count(*) from clientes").toInt(), 1);
        ui::message(nullptr, QStringLiteral("Aviso"), QStringLiteral("Teste"), ui::Icon::Information);
        // The message has ended the hold although juntas is still in scope, so the other station
        // can save while the user reads. Later reads on this connection see that save.
        QVERIFY(!leitor.inUnit());
        QVERIFY2(grava(), qPrintable(outra.lastError()));
        QCOMPARE(leitor.scalar("select count(*) from clientes").toInt(), 2);
    }
    db::Transaction unidade(leitor);
    QVERIFY(unidade.ok());
    {
        // Ending this scope must neither commit nor undo the surrounding unit, which still has its
        // write to come.
        db::ReadTogether juntas(leitor);
    }
    QVERIFY(leitor.inUnit());
    QVERIFY(leitor.exec("insert into clientes (nome) values ('Y')"));
    QVERIFY(unidade.commit());
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 3);
    // A unit begun while reads are held together is a unit of its own:
    // committed, it is in the file while the reads' scope goes on.
    {
        db::ReadTogether juntas(leitor);
        QCOMPARE(leitor.scalar("select count(*) from clientes").toInt(), 3);
        // The unit begins while juntas holds reads on the same connection, and its commit must not
        // leave the earlier hold behind: inUnit is false below and the other station saves at
        // once.
        db::Transaction escrita(leitor);
        QVERIFY(escrita.ok());
        QVERIFY(leitor.exec("insert into clientes (nome) values ('Z')"));
        QVERIFY(escrita.commit());
        QVERIFY(!leitor.inUnit());
        QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 4);
        QVERIFY2(grava(), qPrintable(outra.lastError()));
    }
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 5);
}

// Another station saves between the ranges of a long read, each save
// refused at once were a range still holding the file; every row is met
// once, as the file holds it when its range is read.
void TstDb::rangesLetAnotherStationSave()
{
    ProgramFolder pf;
    // On a fresh table the codes run from 1 to 20000 and match the number in the name. Every
    // fourth row is 'B', which leaves 15000 rows in 'A'.
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
            "insert into clientes (nome, cidade) select printf('C%05d', i), case when i % 4 = 0 then 'B' else 'A' end from n");
    db::Connection c(pf.dataFile());
    db::Connection outra(pf.dataFile());
    QMap<qint64, QString> lidos;
    int repetidos = 0;
    int entre = 0;
    int recusadas = 0;
    // The bound "A" fills the first placeholder and the range's two bounds the last two. The range
    // includes its lower key and excludes its upper one, so a row on the edge between two ranges
    // belongs to one of them.
    const bool lida = db::readInRanges(
        c, "clientes", "rowid", "select codigo, nome from clientes where cidade = ? and rowid >= ? and rowid < ?", {"A"},
        [&](const db::Statement &st) {
            // Repeats are counted before the insert, because the map would silently replace a row
            // met twice.
            repetidos += lidos.contains(st.integer(0)) ? 1 : 0;
            lidos.insert(st.integer(0), st.value(1).toString());
        },
        [&] {
            // The saves happen at the first gap only: they touch row 1, already read, rows 19998
            // and 19999, still ahead, and a new row past the end. All of them are in 'A', since
            // none of the three codes is divisible by 4.
            if (++entre == 1) {
                const db::LockWait semEspera(0);
                recusadas += outra.exec("update clientes set nome = 'Depois' where codigo = 19999") ? 0 : 1;
                recusadas += outra.exec("delete from clientes where codigo = 19998") ? 0 : 1;
                recusadas += outra.exec("update clientes set nome = 'Antes' where codigo = 1") ? 0 : 1;
                recusadas += outra.exec("insert into clientes (nome, cidade) values ('Nova', 'A')") ? 0 : 1;
            }
            return true;
        });
    QVERIFY(lida);
    // Without a gap the saves would not have been tried, and having none refused would prove
    // nothing.
    QVERIFY(entre > 0);
    QCOMPARE(recusadas, 0);
    QCOMPARE(repetidos, 0);
    // Row 19998 was deleted before its range was reached, and the new row is not met, so 15000
    // becomes 14999.
    QCOMPARE(lidos.size(), 15000 - 1);
    QCOMPARE(lidos.value(19999), QStringLiteral("Depois"));
    QCOMPARE(lidos.value(1), QStringLiteral("C00001"));
    QVERIFY(!lidos.contains(19998));
    QVERIFY(!lidos.contains(20001)); // added past the last key as the read began
    // Stopped between two ranges: false, and nothing holds the file.
    int vezes = 0;
    // The callback returns true the first time and false the second, so the table must be long
    // enough for it to be called twice.
    QVERIFY(!db::readInRanges(c, "clientes", "rowid", "select codigo from clientes where rowid >= ? and rowid < ?", {},
                              [](const db::Statement &) {}, [&] { return ++vezes < 2; }));
    QVERIFY(outra.exec("update clientes set nome = 'Livre' where codigo = 2"));
}

// Another station moves a row into the condition and another out of it in
// one save, between the ranges of a count: every moment of the file had
// the same number of rows in it, and so has the count.
void TstDb::countInRangesIsOneMomentsCount()
{
    ProgramFolder pf;
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
            "insert into clientes (nome, cidade) select printf('C%05d', i), case when i % 4 = 0 then 'B' else 'A' end from n");
    const qint64 n = pf.scalar("select count(*) from clientes where cidade = 'A'").toLongLong();
    db::Connection c(pf.dataFile());
    db::Connection outra(pf.dataFile());
    int entre = 0;
    // The first row leaves the condition as the last one enters it.
    const qint64 contada = db::countInRanges(c, "clientes", "cidade = ?", {"A"}, [&] {
        // Row 1 has been counted by now and row 20000 has not. Adding up the ranges as they are
        // read would count both and give 15001 in place of 15000.
        if (++entre == 1) {
            // One unit makes both changes a single save; as two saves there would be a moment with
            // one row fewer in the condition.
            db::Transaction t(outra);
            outra.exec("update clientes set cidade = 'B' where codigo = 1");
            outra.exec("update clientes set cidade = 'A' where codigo = 20000");
            // QVERIFY returns without a value when it fails, which a lambda returning bool cannot
            // do, so it gets a lambda of its own.
            [&] { QVERIFY(t.commit()); }();
        }
        return true;
    });
    // The count went on past the gap in which the save was made.
    QVERIFY(entre > 1);
    QCOMPARE(pf.scalar("select count(*) from clientes where cidade = 'A'").toLongLong(), n);
    QCOMPARE(contada, n);
}

// A long read's first and last key: two seeks, not a read of every row
// (a million-row table took a tenth of a second before each list's pass).
void TstDb::boundsAreReadFromTheEnds()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    // An integer primary key is another name for the rowid in SQLite, so k and rowid must give the
    // same bounds.
    QVERIFY(c.exec("create table faixa (k integer primary key, v integer)"));
    QVERIFY(c.exec("create index ix_faixa_v on faixa (v)"));
    const auto limites = [&](const QString &coluna) {
        db::Statement st(c, db::boundsSql("faixa", coluna));
        // Null is kept apart from 0, so an empty table cannot pass for one whose keys are zero.
        const auto valor = [&](int i) { return st.type(i) == SQLITE_NULL ? QVariant() : QVariant(st.integer(i)); };
        // A statement that gives no row returns a list of one item, which matches none of the
        // expected pairs and so fails the comparison.
        return st.next() ? QVariantList{valor(0), valor(1)} : QVariantList{"falhou"};
    };
    // An empty table still gives one row, with both bounds null.
    QCOMPARE(limites("rowid"), (QVariantList{QVariant(), QVariant()}));
    // The highest key is the largest that 64 bits can hold, so a bound reached by adding one would
    // overflow. The values of v run against the order of the keys, and its nulls must not count as
    // the lowest.
    QVERIFY(c.exec("insert into faixa values (-5, null), (7, 3), (9223372036854775807, -2), (12, null)"));
    QCOMPARE(limites("rowid"), (QVariantList{qint64(-5), std::numeric_limits<qint64>::max()}));
    QCOMPARE(limites("k"), (QVariantList{qint64(-5), std::numeric_limits<qint64>::max()}));
    QCOMPARE(limites("v"), (QVariantList{qint64(-2), qint64(3)}));
    // SQLite seeks for a lone min or max, but a plain select of both at once reads the whole table
    // or index. The plan's text is in its fourth column, and a scan through an index starts with
    // the same words as one of the table, so both are caught.
    for (const QString &coluna : {QStringLiteral("rowid"), QStringLiteral("v")}) {
        QSqlQuery plano = c.query("explain query plan " + db::boundsSql("faixa", coluna));
        while (plano.next())
            QVERIFY2(!plano.value(3).toString().startsWith("SCAN faixa"), qPrintable(plano.value(3).toString()));
    }
}

void TstDb::lastInsertIdIsThisConnectionsKey()
{
    ProgramFolder pf;
    db::Connection mine(pf.dataFile());
    db::Connection other(pf.dataFile());
    QVERIFY(mine.exec("insert into clientes (nome) values ('MEU')"));
    // The other station inserts before the key is asked for. The table's highest code is now its
    // row, so reading max(codigo) would return the wrong client.
    QVERIFY(other.exec("insert into clientes (nome) values ('DE OUTRA ESTAÇÃO')"));
    const qint64 key = mine.lastInsertId();
    QCOMPARE(mine.scalar("select nome from clientes where codigo = ?", {key}).toString(), QStringLiteral("MEU"));
}

// The situation picks how the file is spoiled or held, and "said" is a piece of the message that
// must appear.
void TstDb::openingSaysWhyInPortuguese_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("said");
    QTest::newRow("not a data file") << "garbage" << "danificado";
    QTest::newRow("damaged header") << "header" << "danificado";
    QTest::newRow("being written by another workstation") << "locked" << "em uso por outra estação";
}

void TstDb::openingSaysWhyInPortuguese()
{
    QFETCH(QString, situation);
    QFETCH(QString, said);
    ProgramFolder pf;
    sqlite3 *holder = nullptr;
    if (situation == "garbage") {
        QFile f(pf.dataFile());
        // The data file is replaced whole, so not even the engine's signature at its start is
        // left.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    } else if (situation == "header") {
        // The first page's b-tree header overwritten, as a failing disk would.
        QFile f(pf.dataFile());
        // Opened for reading and writing, the file keeps its other bytes; opened for writing alone
        // it would be emptied.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The first 100 bytes are SQLite's file header. Leaving them whole means the file still
        // looks like a database, and the damage shows only when its first page is read.
        QVERIFY(f.seek(100));
        f.write(QByteArray(200, char(0x5a)));
    } else {
        // A raw handle holds the file here, apart from the program's own connection classes.
        sqlite3_open_v2(pf.dataFile().toUtf8().constData(), &holder, SQLITE_OPEN_READWRITE, nullptr);
        // An exclusive lock keeps readers out as well as writers, so opening fails as soon as it
        // has to read the file.
        QCOMPARE(sqlite3_exec(holder, "begin exclusive; update parametros set nome = 'X'", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    db::Connection c;
    QVERIFY(!c.open(pf.dataFile()));
    QVERIFY2(c.lastError().contains(said), qPrintable(c.lastError()));
    // These are pieces of the English messages of SQLite and Qt, which must not reach the user;
    // the engine's own text stays available through engineError.
    for (const char *english : {"database", "locked", "malformed", "file is not", "Unable"})
        QVERIFY2(!c.lastError().contains(english), qPrintable(c.lastError()));
    QVERIFY(!c.engineError().isEmpty());
    if (holder) {
        // The rollback drops the pending change and lets go of the file before the folder is
        // removed at the end of the test.
        sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
}

// A class with Q_OBJECT defined in a .cpp needs its generated moc code included in that same file,
// after the class.
DALMOR_TEST_MAIN(TstDb)
#include "tst_db.moc"
