#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace db {

// A result column of a select: its name and the table and column it comes
// from (both empty for a computed column).
struct ResultColumn {
    QString name;
    QString table;
    QString column;
};

// One connection to the data file. Each window opens its own, so no
// window's failed write can disturb another's; the Qt connection is removed when this object dies.
class Connection {
public:
    Connection() = default;
    explicit Connection(const QString &path) { open(path); }
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Refuses a missing or empty file: a new empty one must never be made
    // behind the user's back.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    QString path() const { return m_path; }
    // The file keeps its texts in UTF-8 (every file this program makes).
    bool textsInUtf8() const { return m_utf8; }
    QString lastError() const { return m_error; }
    QSqlDatabase &database() { return m_db; }

    // Runs a statement with bound values; false and lastError() on failure.
    bool exec(const QString &sql, const QVariantList &params = {});
    // A prepared, executed query positioned before its first row.
    // Check ok(query) / lastError() after the call.
    QSqlQuery query(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // The key the engine gave the last insert on this connection.
    qint64 lastInsertId();
    // Rows the last insert, update or delete on this connection touched.
    int changes() const;
    bool hasColumn(const QString &table, const QString &column);
    // The SQLite handle under Qt's connection, for column metadata.
    sqlite3 *handle() const;
    // The result columns of a select, read without running it; false and
    // lastError() when it does not prepare.
    bool resultColumns(const QString &sql, QList<ResultColumn> *out);
    // Inside a unit of work (a Transaction) on this connection.
    bool inUnit() const;

    // Identifies the error of the last failed call. lastError() says it in
    // Portuguese for the user; the engine's own words stay in engineError().
    bool failed() const { return !m_error.isEmpty(); }
    int errorCode() const { return m_errorCode; }
    QString engineError() const { return m_engineError; }
    // Records an engine failure (an SQLite result code and its text).
    void setEngineError(int code, const QString &engineText);
    // Puts back an error read before further statements (a rollback) cleared it.
    void restoreError(int code, const QString &engineText, const QString &said)
    {
        m_errorCode = code;
        m_engineError = engineText;
        m_error = said;
    }

    // Called after a unit of work (or a savepoint) on this connection was
    // rolled back, so a cache of rows written inside it can be read again.
    void setRollbackHandler(std::function<void()> handler) { m_onRollback = std::move(handler); }
    void notifyRollback()
    {
        if (m_onRollback)
            m_onRollback();
    }

private:
    friend class Statement;
    friend class ReadTogether;
    bool prepareAndExec(QSqlQuery &q, const QString &sql, const QVariantList &params);
    // Prepared statements kept for reuse (reset: they hold no lock), on
    // the SQLite handle they were prepared on.
    struct Cached {
        QString sql;
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
    };
    QList<Cached> m_statements;
    sqlite3 *m_statementsHandle = nullptr;
    // "begin" and "commit" of ReadTogether, kept beside the others.
    sqlite3_stmt *m_begin = nullptr;
    sqlite3_stmt *m_commit = nullptr;
    friend void releaseReadCursors();
    void dropKeptStatements();
    // Statements are kept on this handle from now on.
    void keepOn(sqlite3 *h);
    QSqlDatabase m_db;
    QString m_name;
    QString m_path;
    QString m_error;
    QString m_engineError;
    int m_errorCode = 0;
    // The file keeps its texts in UTF-8 (as every file this program makes):
    // rows are then packed from the engine's bytes as they stand.
    bool m_utf8 = false;
    std::function<void()> m_onRollback;
};

// While it lives, asks `keepGoing` as the statements run on `handle` step:
// every `steps` engine steps, or, by default, by the clock (about every
// 10 ms, however slow each step is on a busy machine); a false answer
// interrupts the statement running, which then fails with
// SQLITE_INTERRUPT. A long statement the user may stop (a clean-up, a
// compaction) runs under one.
class StopWhen {
public:
    StopWhen(sqlite3 *handle, std::function<bool()> keepGoing, int steps = 0);
    ~StopWhen();
    StopWhen(const StopWhen &) = delete;
    StopWhen &operator=(const StopWhen &) = delete;
    bool stopped() const { return m_stopped; }

private:
    static int step(void *self);
    sqlite3 *m_handle;
    std::function<bool()> m_keepGoing;
    bool m_byClock;
    qint64 m_asked = -1; // when keepGoing was last asked (ms of a monotonic clock)
    bool m_stopped = false;
};

// Binds one value at a 1-based index as every statement of the program
// does: whole numbers and reals as such, bytes as a blob, Null as Null,
// anything else as its text.
bool bindValue(sqlite3_stmt *stmt, int index, const QVariant &v);

// A statement stepped on the connection's SQLite handle, with values moved
// straight into the caller's rows (no second row cache beside the caller's).
// It holds the file's shared lock only while rows are being stepped: reset()
// or the end of the rows lets it go.
class Statement {
public:
    // A kept statement is prepared once per connection and reused, for the
    // texts a list runs page after page.
    Statement(Connection &c, const QString &sql, const QVariantList &params = {}, bool keep = false);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    bool ok() const { return m_stmt && !m_failed; }
    int columnCount() const;
    // The next row; false at the end or on failure (failed() tells which).
    bool next();
    bool failed() const { return m_failed; }
    // Values as Qt's SQLite driver gives them (Null as a null QString).
    QVariant value(int column) const;
    // The column as a whole number, as the engine converts it (keys read by
    // the hundred thousand).
    qint64 integer(int column) const;
    bool isNull(int column) const;
    // The engine's type of the column's value (SQLITE_INTEGER, ...), and
    // its value as a real.
    int type(int column) const;
    double real(int column) const;
    // The column's bytes as stored (UTF-8 for a text), empty for Null;
    // valid until the next step. For reads that keep bytes, not values.
    QByteArrayView bytes(int column) const;
    // The column's value, read with sqlite3_value_*: one call into the
    // statement for a row's column, where each of the calls above is one.
    sqlite3_value *column(int column) const;
    // Appends columns [0, count) of the current row to the list.
    void appendRow(QList<QVariant> *row, int count) const;
    // Columns [0, count) of the current row packed in one buffer: one
    // allocation a row, values decoded only when read (packedValue).
    QByteArray packRow(int count) const;
    void reset();

private:
    Connection &m_conn;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_failed = false;
    int m_cached = -1; // index in the connection's kept statements
};

// The file's version as the connection sees it: another connection's
// commit (of this program or another station) changes it, so what was read
// before is still what the file holds while it stays the same. -1 when it
// cannot be read.
qint64 dataVersion(Connection &c);

// A value of a row packed by Statement::packRow; Null past its end.
QVariant packedValue(const QByteArray &row, int column);
// A text's or a blob's bytes as packed (a number's: none), without a copy.
QByteArrayView packedBytes(const QByteArray &row, int column);

// A long read cut into reads of its own holds the file about 20 ms at a
// time: the next slice's width (keys, rows) from the time the last one
// took, at most four times wider or narrower, never below least.
qint64 nextSliceWidth(qint64 width, qint64 tookNs, qint64 least = 64);

// The least and the greatest value of a table's column, as one row: each
// its own subquery, which the engine answers from the first and the last
// entry of an index (both in one select, it reads every row).
QString boundsSql(const QString &table, const QString &column);

// A read over one table's rows in ranges of an integer column (its rowid,
// or a key its rows share and keep when written again), each range a read
// of its own of some 20 ms, so another station's save (which waits for
// every reader, the rollback journal) waits no longer: each row is met
// once, in the range of its key, with its values then; rows that share a
// key are met together, as one save left them. sql ends in two binds after
// params, the range's first key and the one past its last
// ("… and t.key >= ? and t.key < ?"); keys past the last one as the read
// began are not read. row is given each row stepped; keepGoing, asked
// between ranges, stops the read with false. False when stopped or failed
// (c.lastError()).
bool readInRanges(Connection &c, const QString &table, const QString &key, const QString &sql,
                  const QVariantList &params, const std::function<void(const Statement &)> &row,
                  const std::function<bool()> &keepGoing = {});

// readInRanges until no other station's commit fell between its first
// range and its last (the file's version): ranges read around a save see
// part of the file before it and part after, a sum or count no moment of
// the file had. `restart` forgets what a spoilt read gave; the third read
// holds the file from its first range to its last, as of one moment.
bool readInRangesAsOfOneMoment(Connection &c, const QString &table, const QString &key, const QString &sql,
                               const QVariantList &params, const std::function<void()> &restart,
                               const std::function<void(const Statement &)> &row,
                               const std::function<bool()> &keepGoing = {});

// The rows of a table that meet `condition` (params bound to its "?"),
// counted a range of rowids at a time through the table in its own order
// (readInRanges: each range a read of its own of some 20 ms). One count
// through an index of the condition seeks every row it meets and holds
// the file for all of it: another station's save waited past its 5 s.
// -1 when stopped or failed (c.lastError()).
qint64 countInRanges(Connection &c, const QString &table, const QString &condition, const QVariantList &params,
                     const std::function<bool()> &keepGoing = {});

// The column the rows of a table without a key of their own keep when a
// save writes them again together under other rowids (a posting's
// production and instalments: their posting's key); empty for any other.
// A long read of such a table goes by ranges of it, so each save's rows
// are read together, as that save left them.
QString keptKey(const QString &table);

// Rows held in memory, each packed as Statement::packRow packs it: read on
// one connection and written through another (a temporary table is its
// connection's own).
struct PackedRows {
    int columns = 0;
    QList<QByteArray> rows;
};
// Runs the statements of `first`, then insertSql (one ? per column) once a
// row, values bound from their packed bytes, all in one savepoint of c:
// nothing of it stays on a failure. Written only to c's temporary tables it
// takes no lock of the data file.
bool insertRows(Connection &c, const QStringList &first, const QString &insertSql, const PackedRows &rows);

// The engine's result code said for the user, in Portuguese: in use by
// another workstation, damaged, read-only, disk full, and so on. errorText
// is the whole message of a failure on the open data file; describeError
// the reason after "<file> não pode ser …:" of a whole-file operation or
// the upgrader, whichever file (copy, target, old file) it was handling.
QString errorText(int code);
QString describeError(int code);
// Whether the code means the file itself is damaged or not a data file.
bool isDamage(int code);
// Whether the code means another station's lock kept the statement out.
bool isBusy(int code);

// Statements kept prepared for reuse hold no lock, but they keep SQLite
// from closing their connection. This finalizes those of every connection
// of the program, before the file is closed under them (a restore).
void releaseReadCursors();

// Several reads seen as of one moment of the file, under one shared lock
// taken once instead of once a statement. Inside a unit it does nothing
// (the unit holds its lock). While it lasts no other workstation can
// commit: it is for a burst of reads. Whatever waits on the user (a
// message, a modal window, a file chooser) first ends every one of them
// (endReadsTogether), and the reads after that lock one by one again.
class ReadTogether {
public:
    explicit ReadTogether(Connection &c);
    ~ReadTogether();
    ReadTogether(const ReadTogether &) = delete;
    ReadTogether &operator=(const ReadTogether &) = delete;

private:
    friend void endReadsTogether();
    void end();
    sqlite3 *m_handle = nullptr; // set when this began a transaction
    Connection &m_conn;
};

// Lets go the locks of every ReadTogether still open, before the program
// waits on the user.
void endReadsTogether();

// Called as a statement begins to wait for another workstation's lock
// (up to 5 s a statement), so the user can be shown that the program
// waits; the waiting is over when control is back in the event loop.
// Gives the hook it replaces.
std::function<void()> setBusyWaitHook(std::function<void()> hook);
// How long a statement waits for another workstation's lock (5 s; tests
// shorten it); the previous wait.
int setLockWait(int ms);

// What the user is shown while a statement keeps the program from its
// event loop, installed once by the ui layer for its own thread (the
// statements of other threads show nothing):
// - lockWait is asked at each pause of a wait for another station's lock
//   that no WhileLockWaits answers; false gives the wait up, as a
//   WhileLockWaits's "Cancelar" does, and the statement fails as busy,
//   said as given up (waitGivenUpText);
// - waitOver is told once the statement that waited has its lock or failed;
// - working is told, by the clock (every few ms), while any statement of a
//   connection steps, so a progress under way shows and repaints on time
//   whatever the statement's steps cost; it never stops the statement.
// Nothing of it runs inside another of its calls (their events run), and
// a statement on a connection whose wait or steps are showing them is
// refused as busy: the engine forbids it inside its own callbacks.
struct ShownWork {
    std::function<bool()> lockWait;
    std::function<void()> waitOver;
    std::function<void()> working;
};
void setShownWork(ShownWork shown);
// Long work of the program's own between statements (a sort in memory)
// tells the ui the same way, by the clock, as often as it likes.
void workGoesOn();
// The error of a statement whose wait for another station's lock the user
// gave up: nothing was written.
QString waitGivenUpText();
// How many waits for another station's lock the user has given up on this
// thread since the program started.
int waitsGivenUp();
// Waits until another station's lock lets c read the file, as a statement
// waits (under whatever shows it), and again while the wait is shown and
// not given up, for up to a minute; false when it was given up or the file
// cannot be read. Work that must not start half (a Consulta, a move whose
// window reads the row's details) waits here first.
bool waitUntilReadable(Connection &c);
// A wait for another station's lock of at most ms while it lives (a read
// that has the rows it would show already, and shows them rather than wait).
class LockWait {
public:
    explicit LockWait(int ms) : m_was(setLockWait(ms)) {}
    ~LockWait() { setLockWait(m_was); }
    LockWait(const LockWait &) = delete;
    LockWait &operator=(const LockWait &) = delete;

private:
    int m_was;
};

// While it lives, a statement of the connection that waits for another
// station's lock looks again every millisecond instead of ever more
// seldom, so it gets in between the saves of a station that saves often.
class EagerLockWait {
public:
    explicit EagerLockWait(Connection &c);
    ~EagerLockWait();
    EagerLockWait(const EagerLockWait &) = delete;
    EagerLockWait &operator=(const EagerLockWait &) = delete;

private:
    sqlite3 *m_outer;
};

// While it lives, a statement of this thread that waits for another
// station's lock asks `keepWaiting` at each pause (a progress's "Cancelar"):
// false gives the wait up, the statement fails as busy, and givenUp() says
// that the user, not the other station, ended it.
class WhileLockWaits {
public:
    explicit WhileLockWaits(std::function<bool()> keepWaiting);
    ~WhileLockWaits();
    WhileLockWaits(const WhileLockWaits &) = delete;
    WhileLockWaits &operator=(const WhileLockWaits &) = delete;
    static bool givenUp();
    static bool keepWaiting();
    // The innermost one is given up, as by its "Cancelar".
    static void giveUp();

private:
    WhileLockWaits *m_outer;
    std::function<bool()> m_keepWaiting;
    bool m_givenUp = false;
};

// Runs a multi-statement save as one unit: BEGIN IMMEDIATE so a second
// workstation waits for the lock instead of failing at once; rolls back
// unless commit() succeeded. Inside another unit on the same connection it
// becomes a savepoint, so a list's own writes can join a window's save.
class Transaction {
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    bool ok() const { return m_active; }
    bool commit();
    void rollback();
    // Ends the unit the way its work went: commits when `error` is empty,
    // rolls back otherwise; a failed begin or commit fills `error`. True
    // when the unit was written.
    bool finish(QString &error);
    // The error that made the unit fail, kept past the rollback.
    QString lastError() const { return m_error.isEmpty() ? m_conn.lastError() : m_error; }

private:
    Connection &m_conn;
    QString m_error;
    QString m_savepoint;
    bool m_active = false;
};

// The brokerage's own row of produtores is the one whose corretora is "1"
// (code 1 in a shipped file), never "code 1" or "the first row".
inline constexpr const char *BrokerageProducerCondition = "corretora = '1'";
// Its codigo; 0 when the table has no such row or cannot be read.
qint64 brokerageProducer(Connection &c);

// Registers the collation "ptbr" and the functions fold(), instr() (case
// insensitive), exactinstr() (instr() on texts compared as they are, for
// texts already folded), month(), year(), day(), mid(), moeda() (an
// amount as the lists show money, "1.234,50") and centavos() (an amount in
// whole cents, money::fromReal: a total shown beside rows sums these) on a
// connection.
bool registerFunctions(QSqlDatabase &db, QString *error = nullptr);

// A stored amount as money is shown: whole cents by money::fromReal, points
// between thousands, two decimals after a comma ("1.234,56", "-0,50"); the
// SQL function moeda() gives the same.
QString moneyText(double value);

// Portuguese dictionary comparison used by the "ptbr" collation.
int compareText(QStringView a, QStringView b);
// A text's collation key, valid until this thread's next call: two keys
// compare byte by byte (unsigned, the shorter first where one begins the
// other) as compareText orders their texts, but for texts that differ in
// case or nothing, whose keys are equal: compareText tells those apart.
// No key holds a zero byte.
std::string_view textSortKey(QStringView text);
// Text without accents and case, for searches and the folded sort columns.
QString fold(const QString &text);
// Every search of a typed fragment: "the column holds the text", without
// regard to accents or case. Bind searchTerm(typed) to its one "?".
QString containsFolded(const QString &column);
// The same for a column that already holds its text folded (nomeordem).
QString foldedColumnContains(const QString &column);
// The typed fragment as containsFolded() compares it: trimmed and folded.
QString searchTerm(const QString &typed);

// A select read whole (a report) with the columns named kept from their
// indexes after its "from" ("+seguros.final"): SQLite then reads the table
// once in its own order and sorts, instead of fetching row after row of it
// and of every joined table in an index's order, which on a large file
// waits on the disk for most of them.
QString scanned(const QString &select, const QStringList &columns);

// A table or column name as SQL text: in double quotes, a quote inside it
// doubled.
QString quotedName(const QString &name);

// A case-insensitive pattern built from names (a table's, a column's),
// compiled once a thread (copies share it): a list's planning matches the
// same few names at every "Consulta", and compiling them took a twentieth
// of the time to its first rows.
QRegularExpression namePattern(const QString &pattern);

} // namespace db
