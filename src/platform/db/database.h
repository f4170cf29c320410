#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

struct sqlite3;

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

    // Identifies the error of the last failed call.
    bool failed() const { return !m_error.isEmpty(); }

    // Called after a unit of work (or a savepoint) on this connection was
    // rolled back, so a cache of rows written inside it can be read again.
    void setRollbackHandler(std::function<void()> handler) { m_onRollback = std::move(handler); }
    void notifyRollback()
    {
        if (m_onRollback)
            m_onRollback();
    }

private:
    bool prepareAndExec(QSqlQuery &q, const QString &sql, const QVariantList &params);
    QSqlDatabase m_db;
    QString m_name;
    QString m_path;
    QString m_error;
    std::function<void()> m_onRollback;
};

// A read cursor kept open between calls holds a shared lock on the file,
// and no other connection can commit while it is held. Owners of such
// cursors register a release here; every write on any connection of this
// program releases them first. Registration returns an id for removal.
int addReadCursorRelease(std::function<void()> release);
void removeReadCursorRelease(int id);
void releaseReadCursors();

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
// insensitive), month(), year(), day(), mid() and moeda() (an amount as
// the lists show money, "1.234,50") on a connection.
bool registerFunctions(QSqlDatabase &db, QString *error = nullptr);

// An amount as money is shown: points between thousands, two decimals after
// a comma ("1.234,56", "-0,50"); the SQL function moeda() gives the same.
QString moneyText(double value);

// Portuguese dictionary comparison used by the "ptbr" collation.
int compareText(const QString &a, const QString &b);
// Text without accents and case, for searches and the folded sort columns.
QString fold(const QString &text);

} // namespace db
