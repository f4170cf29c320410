#include "database.h"

#include <QCollator>
#include <cmath>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace db {

namespace {

int s_connectionCounter = 0;

QString notOpen()
{
    return QStringLiteral("A conexão com o arquivo de dados não está aberta.");
}

QHash<int, std::function<void()>> &cursorReleases()
{
    static QHash<int, std::function<void()>> releases;
    return releases;
}

// Statements that only read may run beside a kept cursor; any other one
// may need the file to itself before it can commit.
bool mayWrite(const QString &sql)
{
    static const QRegularExpression reading(QStringLiteral("^\\s*(select|pragma|explain|values)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !reading.match(sql).hasMatch();
}

const QCollator &collator()
{
    // Explicit locale: the order must not depend on LANG.
    static const QCollator c = [] {
        QCollator col{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        col.setCaseSensitivity(Qt::CaseInsensitive);
        col.setNumericMode(false);
        return col;
    }();
    return c;
}

QString argText(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char16_t *>(sqlite3_value_text16(v));
    if (!p)
        return {};
    return QString::fromUtf16(p, sqlite3_value_bytes16(v) / 2);
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

int collatePtBr(void *, int len1, const void *s1, int len2, const void *s2)
{
    const QString a = QString::fromUtf16(static_cast<const char16_t *>(s1), len1 / 2);
    const QString b = QString::fromUtf16(static_cast<const char16_t *>(s2), len2 / 2);
    return compareText(a, b);
}

void fnFold(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, fold(argText(argv[0])));
}

// instr(text, part) or instr(start, text, part): 1-based position, 0 when
// absent, compared without regard to case, as all text searches are.
void fnInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    int start = 1;
    int first = 0;
    if (argc == 3) {
        start = sqlite3_value_int(argv[0]);
        first = 1;
    }
    if (start < 1)
        start = 1;
    const QString text = argText(argv[first]);
    const QString part = argText(argv[first + 1]);
    const qsizetype pos = text.indexOf(part, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int(ctx, pos < 0 ? 0 : int(pos + 1));
}

// Date parts of an ISO date text (yyyy-mm-dd...).
void datePart(sqlite3_context *ctx, sqlite3_value *v, int from, int len)
{
    const QString s = argText(v);
    bool ok = false;
    const int n = s.mid(from, len).toInt(&ok);
    if (sqlite3_value_type(v) == SQLITE_NULL || s.size() < 10 || !ok)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, n);
}
void fnYear(sqlite3_context *ctx, int, sqlite3_value **argv) { datePart(ctx, argv[0], 0, 4); }
void fnMonth(sqlite3_context *ctx, int, sqlite3_value **argv) { datePart(ctx, argv[0], 5, 2); }
void fnDay(sqlite3_context *ctx, int, sqlite3_value **argv) { datePart(ctx, argv[0], 8, 2); }

// mid(text, start[, length]) with 1-based start, counted in characters.
void fnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = argText(argv[0]);
    const int start = std::max(1, sqlite3_value_int(argv[1]));
    const qsizetype len = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : -1;
    resultText(ctx, s.mid(start - 1, len));
}

// moeda(x): an amount as the lists show money, "1.234,50" (pt_BR, two
// decimals, thousands grouped); Null stays Null.
void fnMoeda(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, moneyText(sqlite3_value_double(argv[0])));
}

} // namespace

QString moneyText(double value)
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Whole cents first, so -0.004 shows as 0,00 and never as -0,00.
    const double cents = std::round(value * 100.0);
    return br.toString(cents == 0 ? 0.0 : cents / 100.0, 'f', 2);
}

int compareText(const QString &a, const QString &b)
{
    int r = collator().compare(a, b);
    // Names equal but for case still get one fixed order, so a list read
    // in pages never shows one twice or skips another.
    if (r == 0) {
        static const QCollator exact = [] {
            QCollator col{QLocale(QLocale::Portuguese, QLocale::Brazil)};
            col.setCaseSensitivity(Qt::CaseSensitive);
            return col;
        }();
        r = exact.compare(a, b);
        if (r == 0)
            r = a.compare(b);
    }
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int addReadCursorRelease(std::function<void()> release)
{
    static int s_next = 0;
    cursorReleases().insert(++s_next, std::move(release));
    return s_next;
}

void removeReadCursorRelease(int id)
{
    cursorReleases().remove(id);
}

void releaseReadCursors()
{
    for (const auto &release : std::as_const(cursorReleases()))
        release();
}

QString fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

static sqlite3 *nativeHandle(const QSqlDatabase &database)
{
    if (!database.isOpen())
        return nullptr;
    const QVariant v = database.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

sqlite3 *Connection::handle() const
{
    return nativeHandle(m_db);
}

bool Connection::inUnit() const
{
    sqlite3 *h = handle();
    return h && !sqlite3_get_autocommit(h);
}

bool Connection::resultColumns(const QString &sql, QList<ResultColumn> *out)
{
    out->clear();
    m_error.clear();
    sqlite3 *h = handle();
    if (!h) {
        m_error = notOpen();
        return false;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(stmt);
        return false;
    }
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        ResultColumn c;
        c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        if (const char *t = sqlite3_column_table_name(stmt, i))
            c.table = QString::fromUtf8(t);
        if (const char *o = sqlite3_column_origin_name(stmt, i))
            c.column = QString::fromUtf8(o);
        out->append(c);
    }
    sqlite3_finalize(stmt);
    return true;
}

bool registerFunctions(QSqlDatabase &database, QString *error)
{
    sqlite3 *h = nativeHandle(database);
    if (!h) {
        if (error)
            *error = QStringLiteral("not an SQLite connection");
        return false;
    }
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_collation_v2(h, "ptbr", SQLITE_UTF16_ALIGNED, nullptr, collatePtBr, nullptr);
    rc |= sqlite3_create_function_v2(h, "fold", 1, flags, nullptr, fnFold, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "instr", 2, flags, nullptr, fnInstr, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "instr", 3, flags, nullptr, fnInstr, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "year", 1, flags, nullptr, fnYear, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "month", 1, flags, nullptr, fnMonth, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "day", 1, flags, nullptr, fnDay, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "mid", 2, flags, nullptr, fnMid, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "mid", 3, flags, nullptr, fnMid, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "moeda", 1, flags, nullptr, fnMoeda, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(h));
        return false;
    }
    return true;
}

Connection::~Connection()
{
    close();
}

bool Connection::open(const QString &path)
{
    close();
    m_error.clear();
    m_path = path;
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) {
        m_error = QStringLiteral("O arquivo de dados %1 não foi encontrado.").arg(path);
        return false;
    }
    if (fi.size() == 0) {
        m_error = QStringLiteral("O arquivo de dados %1 está vazio.").arg(path);
        return false;
    }
    m_name = QStringLiteral("dalmor_%1").arg(++s_connectionCounter);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        close();
        return false;
    }
    // A file that is not a data file only shows itself on the first read.
    if (!registerFunctions(m_db, &m_error) || !exec(QStringLiteral("pragma journal_mode=DELETE"))
        || !query(QStringLiteral("select count(*) from sqlite_master")).isActive()) {
        close();
        return false;
    }
    return true;
}

void Connection::close()
{
    if (m_name.isEmpty())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

bool Connection::prepareAndExec(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    m_error.clear();
    if (!m_db.isOpen()) {
        m_error = notOpen();
        return false;
    }
    if (mayWrite(sql))
        releaseReadCursors();
    if (!q.prepare(sql)) {
        m_error = q.lastError().text();
        return false;
    }
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    return true;
}

bool Connection::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    return prepareAndExec(q, sql, params);
}

QSqlQuery Connection::query(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    prepareAndExec(q, sql, params);
    return q;
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = query(sql, params);
    if (failed() || !q.next())
        return {};
    return q.value(0);
}

qint64 Connection::lastInsertId()
{
    return scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
}

int Connection::changes() const
{
    sqlite3 *h = handle();
    return h ? sqlite3_changes(h) : 0;
}

bool Connection::hasColumn(const QString &table, const QString &column)
{
    QSqlQuery q = query(QStringLiteral("select name from pragma_table_info(?)"), {table});
    while (q.next()) {
        if (q.value(0).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

qint64 brokerageProducer(Connection &c)
{
    return c.scalar(QStringLiteral("select min(codigo) from produtores where %1")
                        .arg(QLatin1String(BrokerageProducerCondition)))
        .toLongLong();
}

Transaction::Transaction(Connection &c)
    : m_conn(c)
{
    static int s_savepoints = 0;
    if (m_conn.inUnit()) {
        m_savepoint = QStringLiteral("unidade_%1").arg(++s_savepoints);
        m_active = m_conn.exec(QStringLiteral("savepoint ") + m_savepoint);
    } else {
        m_active = m_conn.exec(QStringLiteral("begin immediate"));
    }
    if (!m_active)
        m_error = m_conn.lastError();
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    const QString sql = m_savepoint.isEmpty() ? QStringLiteral("commit") : QStringLiteral("release ") + m_savepoint;
    if (!m_conn.exec(sql)) {
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // Keep the error that caused the rollback for the caller's message.
    m_error = m_conn.lastError();
    if (m_savepoint.isEmpty()) {
        m_conn.exec(QStringLiteral("rollback"));
    } else {
        m_conn.exec(QStringLiteral("rollback to ") + m_savepoint);
        m_conn.exec(QStringLiteral("release ") + m_savepoint);
    }
    m_active = false;
    m_conn.notifyRollback();
}

} // namespace db
