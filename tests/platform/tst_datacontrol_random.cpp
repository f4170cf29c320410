/*
 * Each data row names a list's query and a reference query that gives the same rows in full order.
 * A Checker drives one db::DataControl over that list with moves, edits and refreshes drawn from a
 * seeded generator, and makes the same change to m_model, the rows it expects. The current row is
 * compared after a step, and now and then every row, in shuffled order. Writes made through a
 * second connection set m_loose, which relaxes the comparison until the list is next read whole.
 * The file is built once and copied for each run, so no run sees another's edits.
 */
#include "support.h"

#include "platform/db/datacontrol.h"
#include "platform/db/database.h"

#include <numeric>
#include <QSqlRecord>
#include <QtTest>
#include <random>
#include <sqlite3.h>

using namespace testsupport;

// Long random runs of moves, edits, refreshes and other workstations'
// writes over lists of several kinds, each checked against the same query
// read whole: a list must never show a row out of place, twice, or not at all.

namespace {

// Names with ties, accents, case and Nulls: equal once folded, or not.
const QList<QVariant> &names()
{
    // Fifteen names spread over 800 clients repeat about fifty times each, so ties are the rule
    // and the order within them is put to the test as much as the sort itself.
    static const QList<QVariant> list{
        QVariant(),           QVariant(QStringLiteral("JOSÉ SILVA")), QVariant(QStringLiteral("Jose Silva")),
        QVariant(QStringLiteral("JOSE SILVA")), QVariant(QStringLiteral("ÁVILA")), QVariant(QStringLiteral("avila")),
        QVariant(QStringLiteral("ANA")), QVariant(QStringLiteral("")), QVariant(QStringLiteral("Zé")),
        QVariant(QStringLiteral("ZE")), QVariant(QStringLiteral("ÇÃO")), QVariant(QStringLiteral("CAO")),
        QVariant(QStringLiteral("D'ÁVILA")), QVariant(QStringLiteral("MARIA")), QVariant(QStringLiteral("maria")),
    };
    return list;
}
const QList<QVariant> &cities()
{
    // Null and the empty string are different cities here: they sort apart and form two groups in
    // the grouped list.
    static const QList<QVariant> list{QVariant(), QVariant(QStringLiteral("")), QVariant(QStringLiteral("SANTOS")),
                                      QVariant(QStringLiteral("SÃO PAULO")), QVariant(QStringLiteral("Sao Paulo")),
                                      QVariant(QStringLiteral("RIO"))};
    return list;
}

// One list under test, filled from a data row in the order the fields are declared, so a new field
// must be added at the same place in the initialiser too.
struct Source {
    QString sql;
    QString reference; // the same rows, read whole in the list's order
    QString key;       // the field that tells rows apart
    QStringList fields;
    // Fields an edit may write, with the columns that must follow (a
    // folded name beside its name).
    QStringList editable;
    QString table; // where addNew and deleteCurrent go; empty: neither
    // More pages than the cache keeps: pages are dropped and read again.
    // Other workstations do not write (a list read in any order would
    // then see pages of different moments).
    bool large = false;
};

// Puts a value into the text both sides are compared in. Null gets its own word, so it never
// equals an empty string. It is tested first because a Null of type double would otherwise come
// out as 0. Seventeen digits keep any two different doubles apart.
QString shown(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

using Row = QStringList;

// Holds the expected rows beside the list and plays the random steps. Its QVERIFY helpers return
// only from themselves when they fail, so run() must ask QTest::currentTestFailed() after calling
// them.
class Checker {
public:
    // Keeps only a reference to the folder, which must outlive the checker. m_exclusive stays open
    // for the whole run and is used for nothing but the lock test at the end of a step.
    Checker(const ProgramFolder &pf, const Source &s, quint32 seed)
        : m_pf(pf), m_s(s), m_rng(seed), m_exclusive(pf.dataFile())
    {
        // With no waiting time a lock still held makes "begin exclusive" fail at once, instead of
        // being hidden by a retry.
        m_exclusive.exec(QStringLiteral("pragma busy_timeout = 0"));
    }

    // Gives 0 to n - 1; n must be at least 1, so callers with a count that may be zero test it
    // first.
    int rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    QList<Row> readWhole()
    {
        // Reads through a connection of its own, so it sees what is committed to the file and
        // nothing the list keeps in memory. Columns are found by name, in the order of m_s.fields,
        // which makes the rows comparable with those of rowAt.
        QList<Row> out;
        db::Connection c(m_pf.dataFile());
        QSqlQuery q = c.query(m_s.reference);
        while (q.next()) {
            Row r;
            for (const QString &f : m_s.fields)
                r.append(shown(q.value(q.record().indexOf(f))));
            out.append(r);
        }
        return out;
    }

    Row rowAt(db::DataControl &d, int i)
    {
        Row r;
        for (const QString &f : m_s.fields)
            r.append(shown(d.valueAt(i, d.fieldIndex(f))));
        return r;
    }

    QString where(const QString &op) const { return QStringLiteral("[%1 step %2] ").arg(op).arg(m_step); }

    void run(int steps);

private:
    // Brings list and model to the same moment: the file is read whole right after the list is,
    // with no write between them, so strict comparison can start again.
    void refresh(db::DataControl &d)
    {
        QVERIFY2(d.refresh(), qPrintable(d.lastError()));
        m_model = readWhole();
        m_loose = false;
        m_added = 0;
    }
    void checkCurrent(db::DataControl &d, const QString &op);
    void checkAll(db::DataControl &d, const QString &op);
    void otherWrites();
    QString refusal(const QString &table, const QVariant &key, const QString &deleted) const;
    QVariant newValue(const QString &field)
    {
        // The kind of value follows from the field's name; whatever is neither a city nor an
        // amount gets a name, policy numbers included. Amounts are quarters, for example 7 / 4 =
        // 1.75, which a double holds exactly, so they come back from the file unchanged. One in
        // five is Null.
        if (field.contains(QLatin1String("cidade"), Qt::CaseInsensitive))
            return cities().at(rand(int(cities().size())));
        if (field.contains(QLatin1String("valor"), Qt::CaseInsensitive))
            return rand(5) == 0 ? QVariant() : QVariant(double(rand(40)) / 4);
        return names().at(rand(int(names().size())));
    }

    const ProgramFolder &m_pf;
    Source m_s;
    // The one source of chance for steps, values and shuffles. An extra draw anywhere changes
    // everything that follows it for the same seed.
    std::mt19937 m_rng;
    // The rows the list should show, by place. It follows the list's own edits, not the file's
    // order, until the next whole read.
    QList<Row> m_model;
    bool m_loose = false; // another workstation wrote since the last refresh
    int m_added = 0;      // rows added since, at the list's end
    db::Connection m_exclusive;
    int m_step = 0;
};

void Checker::checkCurrent(db::DataControl &d, const QString &op)
{
    // The count must agree even after another workstation's writes: those leave m_model alone, and
    // the list too must keep its number of places until it is read again. Without a current row,
    // as in an emptied list, there is nothing more to compare.
    QCOMPARE(d.recordCount(), int(m_model.size()));
    if (d.bof() || d.eof())
        return;
    const int pos = d.absolutePosition();
    const Row got = rowAt(d, pos);
    if (!m_loose)
        QVERIFY2(got == m_model.at(pos), qPrintable(where(op) + QStringLiteral("row %1: %2 expected %3")
                                                                    .arg(pos)
                                                                    .arg(got.join(u'|'), m_model.at(pos).join(u'|'))));
}

// Every place of the list, read in a random order so pages come from
// either side and from far jumps; the grid model shows the same.
void Checker::checkAll(db::DataControl &d, const QString &op)
{
    const int n = d.recordCount();
    QCOMPARE(n, int(m_model.size()));
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), m_rng);
    // With more pages than the cache keeps, single rows in random order would read a page again
    // for nearly each row. Shuffling whole pages still gives far jumps but reads each page through
    // once.
    if (m_s.large) {
        // Pages in a random order, each read through at once.
        const int size = db::DataControl::pageRows();
        // Rounds up so a last, partly filled page counts: 130 rows in pages of 64 would give (130
        // + 63) / 64 = 3 pages, the third cut by std::min to rows 128 and 129.
        QList<int> pages((n + size - 1) / size);
        std::iota(pages.begin(), pages.end(), 0);
        std::shuffle(pages.begin(), pages.end(), m_rng);
        order.clear();
        for (int p : std::as_const(pages))
            for (int i = p * size; i < std::min(n, (p + 1) * size); ++i)
                order.append(i);
    }
    // All rows are read before any is compared, so the comparison sees the list after every page
    // has been visited.
    QList<Row> got(n);
    for (int i : std::as_const(order))
        got[i] = rowAt(d, i);
    db::DataModel *model = d.model();
    QCOMPARE(model->rowCount(), n);
    // Finds the grid column whose heading is the key's name. With -1 the grid's cells are not
    // compared, only its row count.
    const int keyColumn = [&] {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == m_s.key)
                return c;
        return -1;
    }();
    const int k = int(m_s.fields.indexOf(m_s.key));
    // Strict comparison needs m_loose false. A list without a table of its own is not compared at
    // all while loose; the others go on to the weaker check by key below.
    if (!m_loose || m_s.table.isEmpty()) {
        if (m_loose)
            return;
        for (int i = 0; i < n; ++i) {
            QVERIFY2(got[i] == m_model[i], qPrintable(where(op) + QStringLiteral("row %1 of %2: %3 expected %4")
                                                                      .arg(i)
                                                                      .arg(n)
                                                                      .arg(got[i].join(u'|'), m_model[i].join(u'|'))));
            // A Null key is skipped because "<null>" is a word made up by shown(), not something
            // the grid would display.
            if (keyColumn >= 0 && m_model[i][k] != QLatin1String("<null>"))
                QCOMPARE(model->data(model->index(i, keyColumn), Qt::DisplayRole).toString(), m_model[i][k]);
        }
        return;
    }
    // After another workstation's writes: no row twice, no row that was
    // never there; places of rows gone may stay empty.
    QSet<QString> seen;
    // A page may have been read before or after the other workstation's writes, so a key is
    // accepted if it was expected earlier or is in the list's query now.
    const QList<Row> now = readWhole();
    QSet<QString> known;
    for (const Row &r : std::as_const(m_model))
        known.insert(r[k]);
    for (const Row &r : now)
        known.insert(r[k]);
    for (int i = 0; i < n; ++i) {
        const QString key = got[i][k];
        if (key == QLatin1String("<null>"))
            continue;
        QVERIFY2(!seen.contains(key), qPrintable(where(op) + QStringLiteral("row %1 shows key %2 twice").arg(i).arg(key)));
        QVERIFY2(known.contains(key), qPrintable(where(op) + QStringLiteral("row %1 shows unknown key %2").arg(i).arg(key)));
        seen.insert(key);
    }
}

// One row of the table, chosen by the seed's number bound to it: a seed
// runs the same every time.
static QString someRow(const char *table)
{
    // The drawn number is reduced to a place in the table: 900 over 800 rows gives offset 100.
    // max(1, ...) keeps the divisor from being zero; an empty table then yields no row and the
    // statement around it touches nothing. The order by rowid makes the same number mean the same
    // row.
    return QStringLiteral("select rowid from %1 order by rowid limit 1 offset (? % max(1, (select count(*) from %1)))")
        .arg(QLatin1String(table));
}

// What a write another workstation made impossible is refused with: the
// row written deleted, or taken out of the list (its policy's client deleted).
QString Checker::refusal(const QString &table, const QVariant &key, const QString &deleted) const
{
    // Looks in the file as it stands after the refusal. The key is searched as rowid, whatever
    // name the list shows it under. An empty table name goes straight to the caller's text, which
    // is passed in because update and deleteCurrent word it differently.
    db::Connection c(m_pf.dataFile());
    const bool there = !table.isEmpty()
        && c.scalar(QStringLiteral("select count(*) from %1 where rowid = ?").arg(table), {key.toLongLong()}).toInt() > 0;
    return there ? QStringLiteral("O registro foi alterado por outra estação.") : deleted;
}

// Plays another workstation: one to four random inserts, deletes or updates, committed together on
// a separate connection so the list meets all of them or none.
void Checker::otherWrites()
{
    db::Connection c(m_pf.dataFile());
    QVERIFY(c.exec(QStringLiteral("pragma synchronous = off")));
    db::Transaction tx(c);
    const int n = 1 + rand(4);
    for (int i = 0; i < n; ++i) {
        switch (rand(3)) {
        case 0: {
            const QVariant name = names().at(rand(int(names().size())));
            // The folded name is written beside the name, and a Null name gets a Null fold,
            // because lists sort by nomeordem and not by nome.
            QVERIFY(c.exec("insert into clientes (nome, nomeordem, cidade) values (?, ?, ?)",
                           {name, name.isNull() ? QVariant() : QVariant(db::fold(name.toString())),
                            cities().at(rand(int(cities().size())))}));
            // lastInsertId is read here, before the insert into notas, so that it is still the new
            // client's key.
            QVERIFY(c.exec("insert into seguros (cliente, apolice) values (?, ?)", {c.lastInsertId(), QString::number(rand(50))}));
            QVERIFY(c.exec("insert into notas (descricao, valor) values (?, ?)", {name, double(rand(40)) / 4}));
            break;
        }
        case 1:
            for (const char *table : {"clientes", "seguros", "notas"})
                QVERIFY(c.exec(QStringLiteral("delete from %1 where rowid = (%2)").arg(table, someRow(table)), {rand(1000000)}));
            break;
        default:
            // This city is not among those of cities(), so the row changes and its place in the
            // lists sorted by city changes with it.
            QVERIFY(c.exec(QStringLiteral("update clientes set cidade = 'OUTRA' where rowid = (%1)").arg(someRow("clientes")),
                           {rand(1000000)}));
            break;
        }
    }
    QVERIFY(tx.commit());
    // m_model is left as it was on purpose: the list has not been told of these writes, and its
    // places stay those of its last read.
    m_loose = true;
}

// Plays the given number of steps on one DataControl and stops at the first failure. A step
// changes the list and m_model alike, then the current row is checked and the file is locked for a
// moment to show that the list left no lock behind.
void Checker::run(int steps)
{
    db::DataControl d;
    QVERIFY(d.setDatabaseName(m_pf.dataFile()));
    // A test's file needs no flush to the disk at each write.
    QVERIFY(d.connection().exec(QStringLiteral("pragma synchronous = off")));
    d.setRecordSource(m_s.sql);
    d.model();
    refresh(d);
    // Also stops the run if the first refresh failed, as the model is then still empty.
    QVERIFY(!m_model.isEmpty());
    for (m_step = 0; m_step < steps; ++m_step) {
        const int count = d.recordCount();
        // The draw picks the step by percent, but a branch whose condition fails lets the draw
        // fall to a later one. For the grouped list, with no field to edit and no table, 62 to 91
        // all become a refresh; for the large list 92 to 95 become a check of the whole list.
        const int op = rand(100);
        QString name;
        if (op < 10) {
            name = "first";
            d.moveFirst();
        } else if (op < 18) {
            name = "last";
            d.moveLast();
        } else if (op < 35) {
            name = "next";
            // Takes 1 to 70 steps, as i = 0 still moves once. Running off the end is part of the
            // test; the list is then put back on its last row so the next step has a current one.
            for (int i = rand(70); i >= 0 && !d.eof(); --i)
                d.moveNext();
            if (d.eof())
                d.moveLast();
        } else if (op < 50) {
            name = "previous";
            for (int i = rand(70); i >= 0 && !d.bof(); --i)
                d.movePrevious();
            if (d.bof())
                d.moveFirst();
        } else if (op < 62) {
            name = "jump";
            if (count > 0)
                QVERIFY(d.setAbsolutePosition(rand(count)));
        } else if (op < 74 && !m_s.editable.isEmpty() && !d.bof() && !d.eof()) {
            name = "update";
            const QString field = m_s.editable.at(rand(int(m_s.editable.size())));
            const QVariant v = newValue(field);
            QVariantMap values{{field, v}};
            // nomeordem is sent along only where the list shows it, as the list sorted by it would
            // otherwise keep the old fold after a change of name.
            if (field.contains(QLatin1String("nome"), Qt::CaseInsensitive) && m_s.fields.contains(QStringLiteral("nomeordem")))
                values.insert(QStringLiteral("nomeordem"), v.isNull() ? QVariant() : QVariant(db::fold(v.toString())));
            const int pos = d.absolutePosition();
            const QString key = rowAt(d, pos)[m_s.fields.indexOf(m_s.key)];
            // A key shown as Null marks a place whose row is gone. In the joined lists "codigo" is
            // the client's key, so Null there means the left join found no client. Both must be
            // refused.
            if (key == QLatin1String("<null>") || (field == QLatin1String("Cliente") && d.value("codigo").isNull())) {
                QVERIFY(!d.update(values)); // no row, or no client to write to
            } else if (!d.update(values)) {
                // Only a row another workstation deleted or took out is refused.
                QVERIFY2(m_loose, qPrintable(where(name) + d.lastError()));
                // The joined client's name is written to the client, which
                // may be the row deleted.
                const bool cliente = field == QLatin1String("Cliente");
                QCOMPARE(d.lastError(), refusal(cliente ? QStringLiteral("clientes") : m_s.table,
                                                cliente ? d.value("codigo") : QVariant(key),
                                                QStringLiteral("O registro foi excluído por outro usuário.")));
            } else {
                // A joined client's name changes its other policies too:
                // they may move, as after another workstation's write.
                if (field == QLatin1String("Cliente"))
                    m_loose = true;
                // Only this one row is taken from the new read, matched by key, because the
                // reference already sorts it by its new value. A client at place 10 moved from RIO
                // to SANTOS stays at place 10 in the list until a refresh.
                if (!m_loose) {
                    // The row keeps its place; it shows what the file holds for it.
                    QList<Row> now = readWhole();
                    bool found = false;
                    for (const Row &r : std::as_const(now)) {
                        if (r[m_s.fields.indexOf(m_s.key)] == key) {
                            m_model[pos] = r;
                            found = true;
                        }
                    }
                    // The edited row may not be in the reference at all: a policy added with an
                    // odd codigo still shows in a list filtered on even ones. Its expected values
                    // are then the ones just written.
                    if (!found) {
                        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
                            const int f = int(m_s.fields.indexOf(it.key()));
                            if (f >= 0)
                                m_model[pos][f] = shown(it.value());
                        }
                    }
                }
            }
        } else if (op < 80 && !m_s.table.isEmpty()) {
            name = "addNew";
            const QString field = m_s.editable.value(0);
            QVariantMap values{{field, newValue(field)}};
            if (m_s.fields.contains(QStringLiteral("nomeordem")))
                values.insert(QStringLiteral("nomeordem"), QStringLiteral("novo"));
            QVERIFY2(d.addNew(values), qPrintable(where(name) + d.lastError()));
            // Added rows stay at the end; fields of other tables are empty.
            Row r;
            // The new row is taken over as the list shows it at its last place, wherever the query
            // would sort it. Its key is checked against lastKey here; the other values meet the
            // file's at the next refresh.
            for (const QString &f : m_s.fields) {
                const int c = d.fieldIndex(f);
                r.append(shown(d.valueAt(d.recordCount() - 1, c)));
            }
            QCOMPARE(r[m_s.fields.indexOf(m_s.key)], QString::number(d.lastKey()));
            m_model.append(r);
            ++m_added;
        } else if (op < 86 && !m_s.table.isEmpty() && !d.bof() && !d.eof()) {
            name = "delete";
            const int pos = d.absolutePosition();
            const QString key = rowAt(d, pos)[m_s.fields.indexOf(m_s.key)];
            // The place of a row already gone has nothing to delete; the step ends here, without
            // the checks below.
            if (key == QLatin1String("<null>"))
                continue;
            if (!d.deleteCurrent()) {
                // Only a row another workstation deleted or took out is
                // refused; the list still shows it.
                QVERIFY2(m_loose, qPrintable(where(name) + d.lastError()));
                QCOMPARE(d.lastError(), refusal(m_s.table, key, QStringLiteral("O registro foi excluído por outra estação.")));
                continue;
            }
            m_model.removeAt(pos);
            if (pos >= m_model.size() - m_added + 1)
                --m_added;
            // The row after the deleted one moves up into its place and becomes current. Deleting
            // the last of 800 rows, place 799, leaves the list on 798; deleting the only row
            // leaves -1.
            QCOMPARE(d.absolutePosition(), m_model.isEmpty() ? -1 : std::min(pos, int(m_model.size()) - 1));
        } else if (op < 89 && !m_s.table.isEmpty() && !d.bof() && !d.eof()) {
            name = "save rolled back";
            const int pos = d.absolutePosition();
            {
                // Opened on the list's own connection and never committed, so leaving the block
                // undoes the update, the new row and the delete together. Their results are not
                // tested, since any of them may be refused after another workstation's writes.
                db::Transaction save(d.connection());
                QVERIFY(save.ok());
                const QString field = m_s.editable.value(0);
                d.update({{field, newValue(field)}});
                d.addNew({{field, newValue(field)}});
                QVERIFY(d.setAbsolutePosition(std::min(pos, d.recordCount() - 1)));
                d.deleteCurrent();
            }
            // The list is read again as the file holds it, at the same place.
            m_model = readWhole();
            // The list read itself again after the rollback, so it also took in other
            // workstations' earlier writes and strict comparison holds from here.
            m_loose = false;
            m_added = 0;
            // The place is kept, or is the last row if the list read again is shorter than before.
            QCOMPARE(d.absolutePosition(), std::min(pos, int(m_model.size()) - 1));
        } else if (op < 92) {
            name = "refresh";
            refresh(d);
        } else if (op < 96 && !m_s.large) {
            name = "other workstation";
            otherWrites();
        } else {
            name = "whole list";
            checkAll(d, name);
        }
        // Tested before checkCurrent as well as after it, so a step that failed halfway is not
        // followed by a second, misleading message about the current row.
        if (QTest::currentTestFailed())
            return;
        checkCurrent(d, name);
        if (QTest::currentTestFailed())
            return;
        // No lock outlives a list's read: another workstation could take
        // the whole file at once.
        QVERIFY2(m_exclusive.exec("begin exclusive"), qPrintable(where(name) + m_exclusive.lastError()));
        // The lock must be given back before the next step, or the list's own reads and writes
        // would be refused.
        QVERIFY(m_exclusive.exec("rollback"));
    }
    checkAll(d, QStringLiteral("end"));
    // This refresh clears m_loose, so a run that ended after another workstation's write still
    // closes with the strict comparison.
    refresh(d);
    checkAll(d, QStringLiteral("end, refreshed"));
}

} // namespace

// Every list runs with every seed: eleven lists and the two default seeds make 22 runs.
class TstDataControlRandom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data();
    void initTestCase();
    void randomMovesAndEditsMatchTheWholeQuery_data();
    void randomMovesAndEditsMatchTheWholeQuery();

private:
    std::unique_ptr<ProgramFolder> m_pf;
    QByteArray m_file;
};

// Each list runs once per seed, a data row each: a slow machine makes no
// row long. More seeds on demand, when hunting a fault: DATACONTROL_SEMENTES=50.
void TstDataControlRandom::initTestCase_data()
{
    // A variable that is unset or not a number reads as 0, and max() then gives seeds 1 and 2. A
    // value of 50 runs seeds 1 to 50.
    QTest::addColumn<quint32>("seed");
    for (int s = 1; s <= std::max(2, qEnvironmentVariableIntValue("DATACONTROL_SEMENTES")); ++s)
        QTest::addRow("seed %d", s) << quint32(s);
}

void TstDataControlRandom::initTestCase()
{
    // ~800 rows a list: more than a dozen pages, all of which fit in the
    // cache, so a list read in any order shows one state of its pages.
    m_pf = std::make_unique<ProgramFolder>();
    // No column of this table is an integer key, so its rows can be told apart only by rowid.
    m_pf->exec("create table notas (descricao text, valor real)");
    // A fixed seed, apart from the runs' own: every run starts from the same rows and only its
    // steps differ.
    std::mt19937 rng(11);
    db::Connection c(m_pf->dataFile());
    db::Transaction tx(c);
    for (int i = 0; i < 800; ++i) {
        const QVariant name = names().at(rng() % names().size());
        const QVariant city = cities().at(rng() % cities().size());
        QVERIFY(c.exec("insert into clientes (nome, nomeordem, cidade) values (?, ?, ?)",
                       {name, name.isNull() ? QVariant() : QVariant(db::fold(name.toString())), city}));
        // Kept in a variable because each policy inserted below changes the connection's last key.
        // The loop runs one to three times a client, about 1600 policies in all; the lists
        // filtered on odd or even codigo show about half of them.
        const qint64 client = c.lastInsertId();
        // One to three policies, some without a number.
        for (int p = int(rng() % 3); p >= 0; --p)
            QVERIFY(c.exec("insert into seguros (cliente, apolice) values (?, ?)",
                           {client, rng() % 5 == 0 ? QVariant() : QVariant(QString::number(rng() % 50))}));
        // Every second client gives a note, 400 in all, with about one amount in six Null.
        if (i % 2 == 0)
            QVERIFY(c.exec("insert into notas (descricao, valor) values (?, ?)", {name, rng() % 6 == 0 ? QVariant() : QVariant(double(rng() % 40) / 4)}));
    }
    QVERIFY(tx.commit());
}

void TstDataControlRandom::randomMovesAndEditsMatchTheWholeQuery_data()
{
    // The reference usually repeats the list's query with the key added at the end of its order.
    // That is the rule the lists are held to: rows that tie come in the order of their key.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("editable");
    QTest::addColumn<QString>("table");
    QTest::newRow("clients by folded name")
        << "select codigo, nome as [Nome do Cliente], cidade, nomeordem from clientes order by nomeordem, codigo"
        << "select codigo, nome as [Nome do Cliente], cidade, nomeordem from clientes order by nomeordem, codigo"
        << "codigo" << QStringList{"codigo", "Nome do Cliente", "cidade", "nomeordem"}
        << QStringList{"Nome do Cliente", "cidade"} << "clientes";
    QTest::newRow("city descending, name in the collation")
        << "select codigo, nome, cidade from clientes order by cidade desc, nome collate ptbr"
        << "select codigo, nome, cidade from clientes order by cidade desc, nome collate ptbr, codigo"
        << "codigo" << QStringList{"codigo", "nome", "cidade"} << QStringList{"nome", "cidade"} << "clientes";
    QTest::newRow("city, then name, both ascending")
        << "select codigo, nome, cidade from clientes order by cidade, nome"
        << "select codigo, nome, cidade from clientes order by cidade, nome, codigo"
        << "codigo" << QStringList{"codigo", "nome", "cidade"} << QStringList{"nome", "cidade"} << "clientes";
    // The policy's key is shown as Seguro, which leaves the plain name codigo to the client; run()
    // relies on that to tell whether a policy has a client. Writing to Cliente changes the
    // client's row, not the policy's.
    QTest::newRow("policies joined to their client's name")
        << "select s.codigo as Seguro, s.apolice as [Apólice], c.nome as Cliente, c.cidade, c.codigo from seguros s "
           "left join clientes c on c.codigo = s.cliente where s.codigo % 2 = 0 order by c.nome, s.apolice desc"
        << "select s.codigo as Seguro, s.apolice as [Apólice], c.nome as Cliente, c.cidade, c.codigo from seguros s "
           "left join clientes c on c.codigo = s.cliente where s.codigo % 2 = 0 order by c.nome, s.apolice desc, s.codigo"
        << "Seguro" << QStringList{"Seguro", "Apólice", "Cliente", "cidade"} << QStringList{"Apólice", "Cliente"} << "seguros";
    QTest::newRow("policies joined by table names: read by key")
        << "select seguros.codigo as Seguro, seguros.apolice as [Apólice], clientes.nome as Cliente, clientes.cidade, "
           "clientes.codigo from seguros left join clientes on clientes.codigo = seguros.cliente "
           "where seguros.codigo % 2 = 1 order by clientes.nome collate ptbr, seguros.apolice desc"
        << "select seguros.codigo as Seguro, seguros.apolice as [Apólice], clientes.nome as Cliente, clientes.cidade, "
           "clientes.codigo from seguros left join clientes on clientes.codigo = seguros.cliente "
           "where seguros.codigo % 2 = 1 order by clientes.nome collate ptbr, seguros.apolice desc, seguros.codigo"
        << "Seguro" << QStringList{"Seguro", "Apólice", "Cliente", "cidade"} << QStringList{"Apólice", "Cliente"} << "seguros";
    // The test recognises this row by its exact name and sets Source::large from it; a change of
    // the name must be made in both places.
    QTest::newRow("policies, more pages than the cache")
        << "select codigo, apolice, cliente from seguros order by apolice desc, cliente"
        << "select codigo, apolice, cliente from seguros order by apolice desc, cliente, codigo"
        << "codigo" << QStringList{"codigo", "apolice", "cliente"} << QStringList{"apolice"} << "seguros";
    // The query names no key, yet the list must offer the rowid as a field called _rowid, which
    // the reference spells out.
    QTest::newRow("table without an integer key")
        << "select * from notas order by valor desc, descricao"
        << "select rowid as _rowid, * from notas order by valor desc, descricao, rowid"
        << "_rowid" << QStringList{"_rowid", "descricao", "valor"} << QStringList{"descricao", "valor"} << "notas";
    QTest::newRow("bare table name") << "notas" << "select rowid as _rowid, * from notas order by rowid"
        << "_rowid" << QStringList{"_rowid", "descricao", "valor"} << QStringList{"descricao", "valor"} << "notas";
    // No editable field and no table, so run() neither writes nor deletes here. The city is the
    // key because grouping makes it unique.
    QTest::newRow("grouped: read by offset")
        << "select cidade, count(*) as n from clientes group by cidade order by n desc, cidade"
        << "select cidade, count(*) as n from clientes group by cidade order by n desc, cidade"
        << "cidade" << QStringList{"cidade", "n"} << QStringList{} << "";
    // With no order given, the expected order is the one SQLite returns for this same text read
    // whole.
    QTest::newRow("join without an order: read by offset")
        << "select s.codigo, s.apolice, c.nome from seguros s join clientes c on c.codigo = s.cliente where s.codigo % 2 = 0"
        << "select s.codigo, s.apolice, c.nome from seguros s join clientes c on c.codigo = s.cliente where s.codigo % 2 = 0"
        << "codigo" << QStringList{"codigo", "apolice", "nome"} << QStringList{"apolice"} << "seguros";
    // A client with three policies appears three times with the same codigo, so only Seguro can
    // show whether a row is repeated or lost.
    QTest::newRow("a client per policy: the client's key repeats")
        << "select c.codigo, c.nome, s.codigo as Seguro from clientes c join seguros s on s.cliente = c.codigo "
           "order by c.nome"
        << "select c.codigo, c.nome, s.codigo as Seguro from clientes c join seguros s on s.cliente = c.codigo "
           "order by c.nome"
        << "Seguro" << QStringList{"codigo", "nome", "Seguro"} << QStringList{} << "";
}

void TstDataControlRandom::randomMovesAndEditsMatchTheWholeQuery()
{
    QFETCH(QString, sql);
    QFETCH(QString, reference);
    QFETCH(QString, key);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, editable);
    QFETCH(QString, table);
    QFETCH_GLOBAL(quint32, seed);
    // Each case on its own copy of the file.
    ProgramFolder pf;
    // QFile::copy does not overwrite, so the new folder's own data file has to go first.
    QFile::remove(pf.dataFile());
    QVERIFY(QFile::copy(m_pf->dataFile(), pf.dataFile()));
    Source s{sql, reference, key, fields, editable, table, QTest::currentDataTag() == QLatin1String("policies, more pages than the cache")};
    Checker c(pf, s, seed);
    // In 220 steps a draw of four in a hundred, such as another workstation's write, comes up
    // about nine times.
    c.run(220);
}

DALMOR_TEST_MAIN(TstDataControlRandom)
#include "tst_datacontrol_random.moc"
