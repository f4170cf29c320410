#include "datacontrol.h"

#include "arquivo.h"
#include "platform/money/money.h"

#include "dates.h"
#include "schema.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QCoreApplication>
#include <QTimer>
#include <QSqlRecord>
#include <cmath>
#include <limits>
#include <optional>

#include <sqlite3.h>
#include <sys/mman.h>

namespace db {

namespace {
constexpr int PageSize = 64;
// A list of at most this many rows read under a progress has its first
// page read by one pass through the file and a sort (see refresh).
constexpr int ScanBelow = 5000;
// Enough for a grid's screenful and the pages around it; a scroll bar
// dragged end to end leaves no more than this behind.
constexpr int MaxPages = 16;
// A walk reads up to this many values at a time (rows times the columns
// read), and never fewer pages than nearly the whole cache: every statement
// sorts again the tie group of the order it starts in, so chunks are large,
// and a wide list (130 columns) stays within a few megabytes.
constexpr int WalkReadAhead = MaxPages - 2;
constexpr qsizetype WalkCells = qsizetype(1) << 19;
// Nor more rows than this at a time, so a narrow list walked in the grid
// never waits long for one read.
constexpr int WalkPages = 64;
// Keys read at least at a time where each read passes through the table:
// a pass then pays for 16 pages, and keeping many more rows costs the
// first Page Down a larger sort.
constexpr int KeyChunk = 1024;
// How long a row read again by its key waits for another station's lock
// before the rows held are shown as they are.
constexpr int BriefLockWait = 100;
// Keys read through an index that may take long past this many.
constexpr int LongReadRows = 20000;
// A Null key of a left-joined table, among the keys kept: no key the
// engine makes is this.
constexpr qint64 NullKey = std::numeric_limits<qint64>::min();

// The place of a row of the list as counted that the file no longer holds,
// among the keys kept: no key the engine makes is this either.
constexpr qint64 GoneKey = NullKey + 1;
// Rows ahead whose place is fetched from memory while a row is placed.
constexpr int PlacesAhead = 16;

qint64 keyOf(const QVariant &v)
{
    return v.isNull() ? NullKey : v.toLongLong();
}

// A row of the list gone from the file, in a page: no packed row is one byte.
const QByteArray &goneRow()
{
    static const QByteArray gone(1, '\0');
    return gone;
}

bool isGoneRow(const QByteArray &r)
{
    return r.size() == 1;
}

std::function<void(const QString &, const QVariantList &)> &readObserver()
{
    static std::function<void(const QString &, const QVariantList &)> f;
    return f;
}

void observeRead(const QString &sql, const QVariantList &binds)
{
    if (readObserver())
        readObserver()(sql, binds);
}

std::function<void(const QString &)> &countObserver()
{
    static std::function<void(const QString &)> f;
    return f;
}

std::function<void(const QString &, int)> &copyObserver()
{
    static std::function<void(const QString &, int)> f;
    return f;
}

// Where the select's first top-level "from" starts; -1 when none. Names
// in brackets or double quotes ("[Data from]") are skipped.
qsizetype fromAt(const QString &sql)
{
    int depth = 0;
    QChar closing;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
            continue;
        }
        if (c == u'\'')
            closing = u'\'';
        else if (c == u'"')
            closing = u'"';
        else if (c == u'[')
            closing = u']';
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && (c == u'f' || c == u'F') && i > 0 && (sql.at(i - 1).isSpace() || sql.at(i - 1) == u')')
                 && QStringView(sql).mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) == 0
                 && (i + 4 >= sql.size() || sql.at(i + 4).isSpace() || sql.at(i + 4) == u'('))
            return i;
    }
    return -1;
}

bool isTableName(const QString &source)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*$"));
    return re.match(source).hasMatch();
}

// Calls f(i) for each character of the text outside quotes and brackets.
template <typename F>
void forEachTopLevel(const QString &text, F f)
{
    int depth = 0;
    bool quote = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\'')
            quote = !quote;
        else if (quote)
            continue;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0)
            f(i);
    }
}

// Where the select's final top-level "order by" starts; -1 when none.
qsizetype orderByAt(const QString &sql)
{
    qsizetype orderAt = -1;
    static const QRegularExpression orderBy(QStringLiteral("^order\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    forEachTopLevel(sql, [&](qsizetype i) {
        const QChar c = sql.at(i);
        if ((c == u'o' || c == u'O') && (i == 0 || sql.at(i - 1).isSpace())
            && orderBy.match(QStringView(sql).mid(i)).hasMatch())
            orderAt = i;
    });
    return orderAt;
}

// The select without its final top-level "order by", when nothing
// (a limit) depends on the order: counting need not sort.
QString withoutOrder(const QString &sql)
{
    const qsizetype orderAt = orderByAt(sql);
    if (orderAt < 0 || sql.mid(orderAt).contains(QLatin1String("limit"), Qt::CaseInsensitive))
        return sql;
    return sql.left(orderAt);
}

// Splits a list at its top-level commas.
QStringList splitTopLevel(const QString &text)
{
    QStringList out;
    qsizetype from = 0;
    forEachTopLevel(text, [&](qsizetype i) {
        if (text.at(i) == u',') {
            out.append(text.mid(from, i - from).trimmed());
            from = i + 1;
        }
    });
    out.append(text.mid(from).trimmed());
    return out;
}

QString unquotedName(QString n)
{
    if (n.size() >= 2 && ((n.startsWith(u'[') && n.endsWith(u']')) || (n.startsWith(u'"') && n.endsWith(u'"'))))
        n = n.mid(1, n.size() - 2);
    return n;
}

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Rows this connection has inserted, changed or deleted since it opened.
qint64 totalChanges(const Connection &c)
{
    sqlite3 *h = c.handle();
    return h ? sqlite3_total_changes64(h) : 0;
}

// A pragma's number through a statement kept prepared: read at every
// refresh. -1 when it cannot be read.
qint64 pragmaNumber(Connection &c, const QString &sql)
{
    Statement st(c, sql, {}, true);
    if (!st.ok() || !st.next())
        return -1;
    const qint64 n = st.value(0).toLongLong();
    st.reset();
    return n;
}

bool schemaSaysDate(const QString &table, const QString &column)
{
    const SchemaColumn *c = Schema::shipped().column(table, column);
    return c && c->isDate();
}

bool schemaSaysNumber(const QString &table, const QString &column)
{
    const SchemaColumn *c = Schema::shipped().column(table, column);
    return c && c->isNumber();
}
} // namespace

DataControl::DataControl(QObject *parent)
    : QObject(parent)
{
    m_conn.setRollbackHandler([this] { reloadAfterRollback(); });
}

// The controls reading on each shared connection: a rollback on it may
// undo what any of them read or wrote.
static QHash<Connection *, QList<DataControl *>> &sharers()
{
    static QHash<Connection *, QList<DataControl *>> s;
    return s;
}

DataControl::DataControl(Connection &shared, QObject *parent)
    : QObject(parent), m_conn(shared)
{
    sharers()[&shared].append(this);
    shared.setRollbackHandler([c = &shared] {
        for (DataControl *d : sharers().value(c))
            d->reloadAfterRollback();
    });
}

DataControl::~DataControl()
{
    if (&m_conn == &m_own)
        return;
    QList<DataControl *> &others = sharers()[&m_conn];
    others.removeAll(this);
    if (others.isEmpty()) {
        sharers().remove(&m_conn);
        m_conn.setRollbackHandler({});
    }
}

void DataControl::setReadObserver(std::function<void(const QString &sql, const QVariantList &binds)> observer)
{
    readObserver() = std::move(observer);
}

void DataControl::setCountObserver(std::function<void(const QString &sql)> observer)
{
    countObserver() = std::move(observer);
}

void DataControl::setCopyObserver(std::function<void(const QString &source, int rows)> observer)
{
    copyObserver() = std::move(observer);
}

// What this control wrote or read inside a unit that was then rolled back
// (or rolled back to a savepoint) may not be in the file: read the list
// again and stay at the same position.
void DataControl::reloadAfterRollback()
{
    if (!m_wroteInUnit && !m_readInUnit)
        return;
    const int pos = m_pos;
    const QString error = m_error; // why the write failed, for its message
    refresh(); // inside an outer unit, what it reads may be undone too
    if (m_error.isEmpty())
        m_error = error;
    if (recordCount() > 0)
        setPosition(std::clamp(pos, 0, recordCount() - 1));
}

// A unit that ended since this control last wrote in one no longer counts.
void DataControl::beginWrite()
{
    if (!m_conn.inUnit())
        m_wroteInUnit = false;
    // A window wrote through this connection since: rows may have moved.
    if (totalChanges(m_conn) != m_known.changes)
        m_known.rowsMoved = true;
}

void DataControl::endWrite()
{
    if (m_conn.inUnit())
        m_wroteInUnit = true;
    m_known.changes = totalChanges(m_conn);
}

bool DataControl::setDatabaseName(const QString &path)
{
    m_schemaRead = -1;
    if (&m_conn != &m_own) // the owner of a shared connection opens it
        return m_conn.isOpen() || fail(m_conn.lastError());
    if (!m_conn.open(path))
        return fail(m_conn.lastError());
    return true;
}

void DataControl::setRecordSource(const QString &source, const QVariantList &params)
{
    m_source = source.trimmed();
    m_params = params;
    m_knownCount = -1;
}

QString DataControl::selectSql() const
{
    if (!m_sql.isEmpty())
        return m_sql;
    if (!isTableName(m_source))
        return m_source;
    // A table without an integer key is reached through its rowid.
    const QString key = const_cast<DataControl *>(this)->tableKeyColumn(m_source);
    if (key == QLatin1String("rowid"))
        return QStringLiteral("select rowid as \"_rowid\", * from %1").arg(quotedName(m_source));
    return QStringLiteral("select * from %1").arg(quotedName(m_source));
}

bool DataControl::fail(const QString &message)
{
    m_error = message;
    return false;
}

QString DataControl::tableKeyColumn(const QString &table)
{
    const QString lower = table.toLower();
    auto it = m_keyColumns.constFind(lower);
    if (it != m_keyColumns.constEnd())
        return *it;
    QString key = QStringLiteral("rowid");
    int pkColumns = 0;
    QString pkName;
    QString pkType;
    QSqlQuery q = m_conn.query(QStringLiteral("select name, type, pk from pragma_table_info(?)"), {table});
    while (q.next()) {
        if (q.value(2).toInt() > 0) {
            ++pkColumns;
            pkName = q.value(0).toString();
            pkType = q.value(1).toString();
        }
    }
    if (pkColumns == 1 && pkType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        key = pkName;
    m_keyColumns.insert(lower, key);
    return key;
}

bool DataControl::readMetadata(const QString &sql)
{
    m_fields.clear();
    m_fieldCache.clear();
    m_fieldList.clear();
    QList<ResultColumn> columns;
    if (!m_conn.resultColumns(sql, &columns))
        return fail(m_conn.lastError());
    for (const ResultColumn &c : std::as_const(columns)) {
        Field f{c.name, c.table, c.column};
        if (f.name == QLatin1String("_rowid") && isTableName(m_source)) {
            f.table = m_source;
            f.column = QStringLiteral("rowid");
        } else if (f.name == QLatin1String("_rowid") && !m_rowidTable.isEmpty()) {
            f.table = m_rowidTable;
            f.column = tableKeyColumn(m_rowidTable);
        }
        f.isDate = !f.table.isEmpty() && schemaSaysDate(f.table, f.column);
        m_fields.append(f);
    }
    if (m_mainTable.isEmpty()) {
        if (isTableName(m_source)) {
            m_mainTable = m_source;
        } else {
            for (const Field &f : std::as_const(m_fields)) {
                if (!f.table.isEmpty() && sameName(f.column, tableKeyColumn(f.table))) {
                    m_mainTable = f.table;
                    break;
                }
            }
        }
    }
    return true;
}

// Around a select, SQLite renames a second "codigo" of a join "codigo:1":
// those are the names an outer where must use.
void DataControl::readOuterNames()
{
    m_outerNames.clear();
    m_fieldList.clear();
    QList<ResultColumn> columns;
    if (m_conn.resultColumns(QStringLiteral("select * from (%1)").arg(m_sql), &columns)) {
        for (const ResultColumn &c : std::as_const(columns))
            m_outerNames.append(c.name);
    }
}

QString DataControl::outerName(int column) const
{
    return m_outerNames.size() == m_fields.size() ? m_outerNames.value(column) : m_fields.value(column).name;
}

// A row this control wrote or added must not turn up again, or shift the
// rows after it, when later pages are read from the changed file.
void DataControl::keepOutOfPages(const Row &r)
{
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (k < 0 || r.value(k).isNull())
        return;
    m_known.excluded.append(r.value(k));
}

// The select's from clause when every join in it is a left join on the
// joined table's integer key: its first table and its joins, in order,
// and where the clause ends. False for any other from clause.
bool DataControl::keyJoins(const QString &sql, QString *first, QList<KeyJoin> *joins, qsizetype *end)
{
    const qsizetype from = fromAt(sql);
    if (from < 0)
        return false;
    static const QRegularExpression after(QStringLiteral("\\b(where|group|order|limit)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto e = after.match(sql, from);
    *end = e.hasMatch() ? e.capturedStart() : sql.size();
    QString clause = sql.mid(from + 4, *end - from - 4);
    if (clause.contains(u',') || clause.contains(u'[') || clause.contains(u'"') || clause.contains(u'\''))
        return false;
    // Left joins nest alike with or without their brackets.
    clause.remove(u'(').remove(u')');
    static const QRegularExpression onKey(
        QStringLiteral("\\bleft\\s+(?:outer\\s+)?join\\s+([A-Za-z_]\\w*)(?:\\s+(?:as\\s+)?(?!on\\b)([A-Za-z_]\\w*))?\\s+on\\s+"
                       "([\\w.]+)\\s*=\\s*([\\w.]+)"),
        QRegularExpression::CaseInsensitiveOption);
    joins->clear();
    qsizetype at = -1;
    QString rebuilt;
    for (auto it = onKey.globalMatch(clause); it.hasNext();) {
        const auto m = it.next();
        if (at < 0) {
            *first = clause.left(m.capturedStart()).simplified();
            rebuilt = *first;
        }
        at = m.capturedEnd();
        const QString table = m.captured(1);
        const QString name = m.captured(2).isEmpty() ? table : m.captured(2);
        const QString key = name + u'.' + tableKeyColumn(table);
        if (tableKeyColumn(table) == QLatin1String("rowid")
            || !(sameName(m.captured(3), key) || sameName(m.captured(4), key)))
            return false;
        joins->append(KeyJoin{m.captured(0).simplified(), name});
        rebuilt += u' ' + joins->last().text;
    }
    if (at < 0) {
        *first = clause.simplified();
        return !first->contains(u' ') || !first->contains(QLatin1String("join"), Qt::CaseInsensitive);
    }
    // Nothing but those joins: no other condition beside a key.
    return rebuilt == clause.simplified();
}

// A select that shows no table's key gets the rowid of the table its rows
// come from in front, as a hidden field: a list of one table without a key
// of its own ("select * from parametros") can then be written, and a join
// from one (the instalments with their policy and client) is read by key
// instead of copied whole before its first page.
QString DataControl::withRowid(const QString &sql)
{
    if (isTableName(m_source))
        return sql;
    static const QRegularExpression head(QStringLiteral("^\\s*select\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notRows(QStringLiteral("\\b(distinct|group\\s+by|union|intersect|except)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    if (!m.hasMatch() || notRows.match(sql).hasMatch())
        return sql;
    QString table;
    QString name;
    bool oneTable = true;
    for (const Field &f : std::as_const(m_fields)) {
        if (f.table.isEmpty())
            continue;
        if (!table.isEmpty() && !sameName(table, f.table))
            oneTable = false;
        table = f.table;
        if (sameName(f.column, QLatin1String("rowid")))
            return sql;
    }
    if (table.isEmpty())
        return sql;
    if (!m_mainTable.isEmpty() && keyField(m_mainTable) >= 0)
        return sql;
    if (oneTable) {
        name = table;
    } else {
        // Its rows come from the first table of joins that keep them all:
        // "parcelas" or "seguros s" before the first join.
        QString first;
        QList<KeyJoin> joins;
        qsizetype end = 0;
        static const QRegularExpression named(QStringLiteral("^(\\w+)(?:\\s+(?:as\\s+)?(\\w+))?$"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto n = named.match(keyJoins(sql, &first, &joins, &end) ? first : QString());
        if (!n.hasMatch())
            return sql;
        table = n.captured(1);
        name = n.captured(2).isEmpty() ? table : n.captured(2);
    }
    const QString rewritten = QStringLiteral("select %1.rowid as \"_rowid\", ").arg(quotedName(name))
        + sql.mid(m.capturedEnd());
    const QList<Field> before = m_fields;
    const QString mainTable = m_mainTable;
    m_rowidTable = table;
    if (!oneTable)
        m_mainTable.clear();
    if (readMetadata(rewritten) && (oneTable || keyField(table) == 0)) {
        m_rowidTable.clear();
        return rewritten;
    }
    // The table goes by another name in the select: leave it read-only.
    m_rowidTable.clear();
    m_fields = before;
    m_fieldCache.clear();
    m_fieldList.clear();
    m_mainTable = mainTable;
    m_error.clear();
    return sql;
}

struct DataControl::Plan {
    QList<Field> fields;
    QString mainTable;
    QString sql;
    QStringList outerNames;
    QString inner;
    QList<OrderTerm> order;
    QHash<QString, QString> keyColumns;
};

namespace {
// Plans by file structure, main table and source.
template <typename Plan>
QHash<QString, Plan> &plans()
{
    static QHash<QString, Plan> kept;
    return kept;
}
} // namespace

// What a plan depends on: the file's structure (a digest of its schema,
// read again whenever its version moves), the main table and the source.
// Empty when the structure cannot be read: the list is then planned.
QString DataControl::planKey(qint64 schema)
{
    sqlite3 *h = m_conn.handle();
    if (schema < 0 || !h)
        return {};
    if (m_schemaRead != schema || m_schemaHandle != h) {
        // Tables and views make the plan; indexes only make it faster.
        m_schemaText.clear();
        QByteArray text;
        Statement st(m_conn, QStringLiteral("select name, sql from sqlite_master where type in ('table', 'view')"));
        while (st.next()) {
            for (int c = 0; c < 2; ++c) {
                text.append(st.bytes(c));
                text.append('\0');
            }
        }
        if (st.failed() || !st.ok())
            return {};
        m_schemaText = QByteArray::number(quint64(qHashBits(text.constData(), size_t(text.size()), 1)), 36) + '.'
            + QByteArray::number(quint64(qHashBits(text.constData(), size_t(text.size()), 2)), 36) + '.'
            + QByteArray::number(text.size());
        m_schemaRead = schema;
        m_schemaHandle = h;
    }
    return QString::fromLatin1(m_schemaText) + u'\n' + m_mainTable + u'\n' + m_source;
}

bool DataControl::takePlan(const QString &key)
{
    const auto &kept = plans<Plan>();
    const auto it = kept.constFind(key);
    if (key.isEmpty() || it == kept.constEnd())
        return false;
    dropSnapshot();
    m_fields = it->fields;
    m_fieldCache.clear();
    m_fieldList.clear();
    m_mainTable = it->mainTable;
    m_sql = it->sql;
    m_outerNames = it->outerNames;
    m_inner = it->inner;
    m_order = it->order;
    for (auto k = it->keyColumns.constBegin(); k != it->keyColumns.constEnd(); ++k)
        m_keyColumns.insert(k.key(), k.value());
    return true;
}

void DataControl::keepPlan(const QString &key) const
{
    auto &kept = plans<Plan>();
    if (key.isEmpty())
        return;
    if (kept.size() >= 256)
        kept.clear();
    kept.insert(key, Plan{m_fields, m_mainTable, m_sql, m_outerNames, m_inner, m_order, m_keyColumns});
}

// A list read by key is counted without its columns, so SQLite reads only
// what its condition needs. Any other source is counted as it stands.
QString DataControl::countSql(const QString &sql) const
{
    static const QRegularExpression aggregate(
        QStringLiteral("\\b(count|sum|total|avg|min|max|group_concat|string_agg)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression leftJoin(QStringLiteral("\\bleft\\s+(outer\\s+)?join\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    const qsizetype from = m_order.isEmpty() || !m_snapshot.isEmpty() ? -1 : fromAt(m_inner);
    const QString columns = m_inner.left(std::max<qsizetype>(from, 0));
    QString totals;
    for (const QString &t : m_totalExpressions)
        totals += QStringLiteral(", ") + t;
    if (from < 0 || columns.contains(u'?') || aggregate.match(columns).hasMatch())
        return QStringLiteral("select count(*)%1 from (%2)").arg(totals, withoutOrder(sql));
    const bool join = leftJoin.match(QStringView(m_inner).mid(from)).hasMatch();
    if (join) {
        // A left join on a key adds no rows: the count leaves out each one
        // the condition does not read (SQLite's own omission does not reach
        // a chain of them).
        QString first;
        QList<KeyJoin> joins;
        qsizetype end = 0;
        auto *self = const_cast<DataControl *>(this);
        if (self->keyJoins(m_inner, &first, &joins, &end)) {
            const QString rest = m_inner.mid(end);
            QStringList kept;
            QString reads = rest + totals;
            for (qsizetype i = joins.size() - 1; i >= 0; --i) {
                const QRegularExpression named(QStringLiteral("\\b%1\\.").arg(QRegularExpression::escape(joins[i].name)),
                                               QRegularExpression::CaseInsensitiveOption);
                if (named.match(reads).hasMatch()) {
                    kept.prepend(joins[i].text);
                    reads += u' ' + joins[i].text;
                }
            }
            const QString count =
                QStringLiteral("select count(*)%1 from %2 %3 %4").arg(totals, first, kept.join(u' '), rest);
            // An unqualified column of a table left out: count as it stands.
            QList<ResultColumn> probe;
            if (kept.size() < joins.size() && m_conn.resultColumns(count, &probe))
                return count;
        }
    }
    if (!totals.isEmpty())
        return QStringLiteral("select count(*)%1 %2").arg(totals, m_inner.mid(from));
    return QStringLiteral("select count(*) from (select 1 %1%2)")
        .arg(m_inner.mid(from), join ? QStringLiteral(" limit -1") : QString());
}

bool DataControl::refresh()
{
    return readAll({});
}

DataControl::Shown DataControl::shown() const
{
    return {m_shownSource, m_shownParams, m_shownTotals, m_totals, absolutePosition(), m_planned ? m_plannedSchema : -1, m_known};
}

// The list as it was shown, after a count given up, at the same row: it
// reads on from the pages it kept, with the same count and totals and the
// file's version as of its own count, so a file changed meanwhile is read
// as pages always read it then (between the kept pages, no key twice).
// Nothing counts the list here: a cancel returns at once. Only a list that
// cannot read on so (its plan's schema changed, a temporary copy) is read
// again.
bool DataControl::putBack(const Shown &shown)
{
    const QString error = m_error;
    m_source = shown.source;
    m_params = shown.params;
    m_totalExpressions = shown.totalExpressions;
    m_knownCount = shown.known.count;
    readAll({}, &shown);
    m_error = error;
    return false;
}

bool DataControl::refresh(const CountOn &countOn)
{
    if (!countOn)
        return readAll({});
    Q_EMIT longReadStarted();
    const bool read = readAll(countOn);
    Q_EMIT longReadEnded();
    return read;
}

bool DataControl::readAll(const CountOn &countOn, const Shown *asShown)
{
    // What the user sees until this read ends: the list of the last refresh.
    const Shown shown = countOn ? this->shown() : Shown();
    const int standOn = std::exchange(m_standOn, -1);
    m_error.clear();
    m_known = Known();
    const bool inUnit = m_conn.inUnit();
    // The versions, the first page and the count as of one moment, under
    // one lock; let go before the signals, whose slots may wait on the user.
    std::optional<ReadTogether> together(std::in_place, m_conn);
    // The same source as the last refresh (a detail list following its
    // master row): its columns and order are known, only the values bound
    // change, so the select is not prepared again to learn them.
    const qint64 schema = pragmaNumber(m_conn, QStringLiteral("pragma schema_version"));
    const bool samePlan = m_planned && schema >= 0 && m_plannedSource == m_source && m_plannedMainTable == m_mainTable
        && m_plannedSchema == schema && m_snapshot.isEmpty() && !m_order.isEmpty();
    m_planned = false;
    if (!samePlan) {
        m_order.clear();
        m_inner.clear();
    }
    m_sorting = Sorting::Unknown;
    m_reach[0].reset();
    m_reach[1].reset();
    if (!samePlan) {
        m_outerNames.clear();
        m_fieldList.clear();
    }
    m_wroteInUnit = false;
    m_readInUnit = inUnit;
    m_pos = -1;
    m_totals.clear();
    QString sql = m_sql;
    bool ok = true;
    const QString key = samePlan ? QString() : planKey(schema);
    const bool keptPlan = !samePlan && takePlan(key);
    if (keptPlan) {
        sql = m_sql;
    } else if (!samePlan) {
        m_sql.clear();
        sql = selectSql();
        ok = readMetadata(sql);
        if (ok)
            sql = withRowid(sql);
        m_sql = sql;
        if (ok)
            readOuterNames();
    }
    if (ok) {
        // The version first: a write between the two reads then counts
        // as a change made after the count.
        m_known.dataVersion = dataVersion(m_conn);
    }
    if (ok && !samePlan && !keptPlan)
        planOrder();
    if (ok)
        readLastKeys();
    if (ok && m_snapshot.isEmpty() && !m_order.isEmpty()) {
        if (!samePlan && !keptPlan)
            keepPlan(key);
        m_planned = true;
        m_plannedSource = m_source;
        m_plannedMainTable = m_mainTable;
        m_plannedSchema = schema;
    }
    // A list put back reads on from the pages it kept, planned as they
    // were read; one copied or planned anew is counted anew.
    const bool readOn = ok && asShown && m_knownCount >= 0 && m_snapshot.isEmpty() && m_planned && asShown->schema == schema;
    if (ok && !m_snapshot.isEmpty()) {
        const QVariant count = m_conn.scalar(QStringLiteral("select count(*) from temp.%1").arg(quotedName(m_snapshot)));
        if (m_conn.failed())
            ok = fail(m_conn.lastError());
        else
            m_known.count = count.toInt();
        if (ok && !m_totalExpressions.isEmpty()) {
            Statement totals(m_conn, countSql(sql), m_params);
            if (totals.next()) {
                for (int i = 0; i < m_totalExpressions.size(); ++i)
                    m_totals.append(totals.value(i + 1));
            }
        }
        m_known.changes = totalChanges(m_conn);
        if (copyObserver())
            copyObserver()(m_source, m_known.count);
    } else if (ok && m_knownCount >= 0 && (!asShown || readOn)) {
        m_known.count = m_knownCount;
        m_known.changes = totalChanges(m_conn);
    } else if (ok && !countOn && !m_order.isEmpty() && m_totalExpressions.isEmpty() && firstPageIsAll()) {
        m_known.changes = totalChanges(m_conn);
    } else if (ok) {
        auto conta = [&](Connection &c) {
            const QString counting = countSql(sql);
            if (countObserver())
                countObserver()(counting);
            Statement count(c, counting, m_params, &c == &m_conn);
            if (count.next()) {
                m_known.count = count.value(0).toInt();
                for (int i = 0; i < m_totalExpressions.size(); ++i)
                    m_totals.append(count.value(i + 1));
            }
            if (count.failed() || !count.ok())
                return false;
            if (&c == &m_conn || m_order.isEmpty() || m_known.count == 0)
                return true;
            // The first page under the progress too. Few rows (a name
            // typed) are found by reading the file once and sorting them,
            // not by walking the order's index through rows that fail; that
            // pass keeps all their keys, so their end, or any row, is then
            // sought by key instead of searched for again.
            if (m_known.count <= ScanBelow && m_known.count > PageSize && keysTerm() >= 0) {
                std::vector<qint64> keys;
                if (!readKeyed(nullptr, true, m_known.count, nullptr, {}, &c, Reach::Sorted, &keys))
                    return false;
                // A save between the count and this read: the pages find the rows.
                if (keys.size() == size_t(m_known.count) * keyWidth()) {
                    m_known.head = std::move(keys);
                    return true;
                }
            }
            QList<QByteArray> rows;
            if (!readFirstPage(c, &rows))
                return false;
            keepFirstPage(std::move(rows));
            // The keys up to the row the list is read again at, in the same wait.
            const int row = std::min(standOn, m_known.count - 1);
            if (row >= PageSize && m_known.count > ScanBelow && keysTerm() >= 0) {
                const int first = row / PageSize * PageSize;
                return extendKeys(c, first, std::min(first + PageSize, m_known.count));
            }
            return true;
        };
        if (countOn)
            ok = countOn(conta);
        else if (!conta(m_conn))
            ok = fail(m_conn.lastError());
        m_known.changes = totalChanges(m_conn);
    }
    if (!ok && countOn) {
        // Cancelled, or failed: the list goes back to what it showed.
        together.reset();
        return putBack(shown);
    }
    together.reset();
    m_knownCount = -1;
    m_shownSource = m_source;
    m_shownParams = m_params;
    m_shownTotals = m_totalExpressions;
    if (readOn) {
        m_totals = asShown->totals;
        m_known = asShown->known;
    }
    // A short list whose keys its count kept: its first rows are read by
    // them now, not in the paint that shows them.
    if (ok && !m_known.pages.contains(0) && m_known.count > 0 && keysCover(0, std::min(PageSize, m_known.count)))
        fetchPage(0);
    m_pos = recordCount() > 0 ? 0 : -1;
    if (asShown && asShown->row >= 0 && recordCount() > 0)
        m_pos = std::min(asShown->row, recordCount() - 1);
    else if (!asShown && standOn > 0 && recordCount() > 0)
        m_pos = std::min(standOn, recordCount() - 1);
    if (m_model)
        m_model->reload();
    tellCurrentChanged(true);
    return ok;
}

// The first page is read before the count and kept: a list shorter than
// a page is then counted by it, and run once instead of twice.
bool DataControl::firstPageIsAll()
{
    QList<QByteArray> rows;
    if (!readKeyed(nullptr, true, PageSize, &rows)) {
        m_error.clear();
        return false;
    }
    const bool all = rows.size() < PageSize;
    if (all)
        m_known.count = int(rows.size());
    keepFirstPage(std::move(rows));
    return all;
}

void DataControl::keepFirstPage(QList<QByteArray> &&rows)
{
    if (rows.isEmpty())
        return;
    m_known.pageEnds.insert(0, {rows.constFirst(), rows.constLast()});
    m_known.pages.insert(0, std::move(rows));
    m_known.pageUse.append(0);
    m_known.walkEnd = 0;
    joinKeys(0);
}

// A term of the source's order by, in the names of "select * from
// (source)": a column written through its table or under a name the outer
// select does not know becomes that result column's name.
QString DataControl::resolveTerm(const QString &term, int *fieldOut, QString *hidden) const
{
    int &field = *fieldOut;
    field = -1;
    hidden->clear();
    static const QRegularExpression column(
        QStringLiteral("^((?:\\[[^\\]]+\\]|\"[^\"]+\"|\\w+)(?:\\.(?:\\[[^\\]]+\\]|\"[^\"]+\"|\\w+))?)(\\s+collate\\s+\\w+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = column.match(term);
    if (!m.hasMatch()) {
        // An expression (the day of a birth date) is read beside the
        // fields, so its value orders the pages like any column's.
        static const QRegularExpression collate(QStringLiteral("\\s+collate\\s+\\w+$"), QRegularExpression::CaseInsensitiveOption);
        const auto c = collate.match(term);
        *hidden = c.hasMatch() ? term.left(c.capturedStart()) : term;
        return c.hasMatch() ? c.captured(0) : QString();
    }
    const QString name = m.captured(1);
    const QString collation = m.captured(2);
    static const QRegularExpression dot(QStringLiteral("^(\\[[^\\]]+\\]|\"[^\"]+\"|\\w+)\\.(.+)$"));
    if (const auto q = dot.match(name); q.hasMatch()) {
        field = originField(unquotedName(q.captured(1)), unquotedName(q.captured(2)));
        if (field < 0) {
            *hidden = name;
            return collation;
        }
    } else {
        const QString plain = unquotedName(name);
        for (int i = 0; i < m_fields.size() && field < 0; ++i) {
            if (sameName(m_fields[i].name, plain))
                field = i;
        }
        for (int i = 0; i < m_fields.size() && field < 0; ++i) {
            if (sameName(m_fields[i].column, plain))
                field = i;
        }
        if (field < 0) {
            *hidden = name;
            return collation;
        }
    }
    return quotedName(outerName(field)) + collation;
}

// Decides how pages are read: by key when the source's order can be
// written in the outer select's names and made unique with the main
// table's key. A column the order names but the select does not show is
// read beside the fields. Any other source (grouped, distinct, a join
// without an order) is read once into a temporary table, paged by its
// row number: never by offset from the first row.
bool DataControl::planOrder()
{
    m_order.clear();
    m_inner.clear();
    dropSnapshot();
    static const QRegularExpression notRows(QStringLiteral("\\b(distinct|group\\s+by|union|intersect|except|limit)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (m_outerNames.size() != m_fields.size())
        return false; // the fields cannot be named one by one: read by offset
    if (notRows.match(m_sql).hasMatch())
        return takeSnapshot();
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (k < 0)
        return takeSnapshot();
    const QString key = quotedName(outerName(k));
    QList<OrderTerm> order;
    QStringList hiddenColumns;
    bool unique = false;
    const qsizetype at = orderByAt(m_sql);
    if (at < 0) {
        // Without an order, a list of one table comes in key order.
        for (const Field &f : std::as_const(m_fields)) {
            if (!f.table.isEmpty() && !sameName(f.table, m_mainTable))
                return takeSnapshot();
        }
        m_inner = m_sql;
    } else {
        m_inner = m_sql.left(at);
        static const QRegularExpression head(QStringLiteral("^order\\s+by\\s+"), QRegularExpression::CaseInsensitiveOption);
        QString terms = m_sql.mid(at);
        terms.remove(head);
        static const QRegularExpression direction(QStringLiteral("\\s+(asc|desc)$"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression unsupported(QStringLiteral("(^\\d+$)|\\bnulls\\s+(first|last)\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
        for (QString term : splitTopLevel(terms)) {
            OrderTerm t;
            if (const auto d = direction.match(term); d.hasMatch()) {
                t.desc = d.captured(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
                term.chop(d.capturedLength());
            }
            if (term.isEmpty() || unsupported.match(term).hasMatch())
                return takeSnapshot();
            int field = -1;
            QString hidden;
            t.expr = resolveTerm(term.trimmed(), &field, &hidden);
            t.field = field;
            if (!hidden.isEmpty()) {
                const QString alias = QStringLiteral("_ordem%1").arg(hiddenColumns.size() + 1);
                hiddenColumns.append(hidden + QStringLiteral(" as ") + quotedName(alias));
                t.expr = quotedName(alias) + t.expr;
            }
            order.append(t);
            // The key under another name ("codigo" of "*" beside "codigo as Código") is the key.
            unique = unique || field == k
                || (field >= 0 && sameName(m_fields[field].table, m_fields[k].table)
                    && sameName(m_fields[field].column, m_fields[k].column));
        }
    }
    if (!hiddenColumns.isEmpty()) {
        const qsizetype from = fromAt(m_inner);
        if (from < 0)
            return takeSnapshot();
        m_inner = m_inner.left(from).trimmed() + QStringLiteral(", ") + hiddenColumns.join(QStringLiteral(", "))
            + QLatin1Char(' ') + m_inner.mid(from);
    }
    if (!unique) {
        order.append(OrderTerm{key, false, k});
        // A join may repeat the main table's row (a client per policy):
        // the keys of the other tables it shows tell those rows apart.
        QStringList tables{m_mainTable.toLower()};
        for (const Field &f : std::as_const(m_fields)) {
            if (f.table.isEmpty() || tables.contains(f.table.toLower()))
                continue;
            tables.append(f.table.toLower());
            const int other = keyField(f.table);
            if (other >= 0)
                order.append(OrderTerm{quotedName(outerName(other)), false, other});
        }
    }
    m_order = order;
    // The outer select must prepare: every term found its column.
    QList<ResultColumn> probe;
    Row none(m_fields.size() + m_order.size());
    const QList<Segment> segs = segments(none, true);
    const QString sql = QStringLiteral("select %1 from (%2) where %3").arg(fieldList(), m_inner, segs.first().where);
    if (!m_conn.resultColumns(sql, &probe)) {
        m_error.clear();
        return takeSnapshot();
    }
    return true;
}

// The fields by their outer names: the inner select may read more columns.
QString DataControl::fieldList() const
{
    // Kept with the plan: every page of a list is read with it.
    if (!m_fieldList.isEmpty())
        return m_fieldList;
    QStringList names;
    for (int i = 0; i < m_fields.size(); ++i)
        names.append(quotedName(outerName(i)));
    m_fieldList = names.join(QStringLiteral(", "));
    return m_fieldList;
}

// The source's rows, in its order, into a temporary table of this
// control's connection: its rowid is the row's place in the list. The
// rows stay as they were read until the next refresh.
bool DataControl::takeSnapshot()
{
    m_order.clear();
    m_inner.clear();
    if (m_snapshot.isEmpty()) {
        static int serial = 0;
        m_snapshot = QStringLiteral("_lista%1").arg(++serial);
    }
    const QString table = QStringLiteral("temp.") + quotedName(m_snapshot);
    if (!m_conn.exec(QStringLiteral("drop table if exists %1").arg(table))
        || !m_conn.exec(QStringLiteral("create table %1 as %2").arg(table, m_sql), m_params)) {
        // Not fatal: the list is then read by offset.
        m_snapshot.clear();
        m_error.clear();
        return false;
    }
    m_inner = QStringLiteral("select *, rowid as \"_n\" from %1").arg(table);
    m_order = {OrderTerm{QStringLiteral("\"_n\""), false}};
    return true;
}

void DataControl::dropSnapshot()
{
    if (m_snapshot.isEmpty())
        return;
    m_conn.exec(QStringLiteral("drop table if exists temp.%1").arg(quotedName(m_snapshot)));
    m_snapshot.clear();
}

// The largest key at the count of the main table and of each table
// joined whose key tells the list's rows apart (keysTerm): a row past any
// of them was added since.
void DataControl::readLastKeys()
{
    m_known.lastKeys.clear();
    const auto last = [this](const QString &table) {
        const QVariant max = m_conn.scalar(QStringLiteral("select max(%1) from %2").arg(quotedName(tableKeyColumn(table)), quotedName(table)));
        m_known.lastKeys.append(max.isNull() ? 0 : max.toLongLong());
    };
    if (m_mainTable.isEmpty() || tableKeyColumn(m_mainTable).isEmpty())
        return;
    last(m_mainTable);
    const int kt = keysTerm();
    for (int t = kt + 1; kt >= 0 && t < m_order.size(); ++t)
        last(m_fields[m_order[t].field].table);
}

// "and key not in (...)": rows this control wrote keep their own place.
QString DataControl::exclusion(QVariantList *binds) const
{
    const int k = m_mainTable.isEmpty() ? -1 : const_cast<DataControl *>(this)->keyField(m_mainTable);
    if (k < 0)
        return {};
    QString out;
    // Rows another station added since the count show at the next one:
    // a joined table's row added to a row of the main table too.
    if (m_known.state > 0 && m_snapshot.isEmpty()) {
        const int kt = keysTerm();
        for (int j = 0; j < m_known.lastKeys.size(); ++j) {
            // Unary plus: no index of the key is chosen for this condition
            // over the one that gives the list its order.
            const QString term = j == 0 ? quotedName(outerName(k)) : m_order[kt + j].expr;
            out += j == 0 ? QStringLiteral(" and +%1 <= ?").arg(term) : QStringLiteral(" and (%1 is null or +%1 <= ?)").arg(term);
            binds->append(m_known.lastKeys[j]);
        }
    }
    if (m_known.excluded.isEmpty())
        return out;
    QStringList marks;
    for (const QVariant &key : m_known.excluded) {
        marks.append(QStringLiteral("?"));
        binds->append(key);
    }
    return out + QStringLiteral(" and %1 not in (%2)").arg(quotedName(outerName(k)), marks.join(u','));
}

// The conditions for the rows past the anchor in the direction read, as
// one or two ranges read one after the other: Null sorts first, so Nulls
// of the first term form a block at one end, and a range the index can
// seek must leave them out.
QList<DataControl::Segment> DataControl::segments(const Row &anchor, bool forward) const
{
    const int nf = int(m_fields.size());
    const auto value = [&](int i) { return anchor.value(nf + i); };
    // Past the anchor on terms [from, end), the terms before them equal.
    const auto past = [&](int from, QVariantList *binds) {
        QStringList branches;
        QStringList equal;
        QVariantList equalBinds;
        for (int i = from; i < m_order.size(); ++i) {
            const OrderTerm &t = m_order[i];
            const bool greater = forward != t.desc;
            const QVariant v = value(i);
            QString beyond;
            QVariantList beyondBinds;
            if (greater && isNullValue(v)) {
                beyond = QStringLiteral("%1 is not null").arg(t.expr);
            } else if (greater) {
                beyond = QStringLiteral("%1 > ?").arg(t.expr);
                beyondBinds.append(v);
            } else if (!isNullValue(v)) {
                beyond = QStringLiteral("(%1 < ? or %1 is null)").arg(t.expr);
                beyondBinds.append(v);
            }
            if (!beyond.isEmpty()) {
                branches.append(QStringLiteral("(") + QStringList(equal + QStringList{beyond}).join(QStringLiteral(" and "))
                                + QStringLiteral(")"));
                binds->append(equalBinds);
                binds->append(beyondBinds);
            }
            if (isNullValue(v)) {
                equal.append(QStringLiteral("%1 is null").arg(t.expr));
            } else {
                equal.append(QStringLiteral("%1 = ?").arg(t.expr));
                equalBinds.append(v);
            }
        }
        return branches.isEmpty() ? QStringLiteral("0") : QStringLiteral("(") + branches.join(QStringLiteral(" or ")) + QStringLiteral(")");
    };
    const OrderTerm &t = m_order.first();
    const QVariant v = value(0);
    const bool greater = forward != t.desc;
    QList<Segment> out;
    Segment s;
    if (isNullValue(v)) {
        s.where = QStringLiteral("%1 is null and ").arg(t.expr) + past(1, &s.binds);
        out.append(s);
        if (greater)
            out.append(Segment{QStringLiteral("%1 is not null").arg(t.expr), {}});
        return out;
    }
    if (greater && m_order.size() > 2) {
        // The rest of the anchor's tie on the first term, sought from its
        // second term where Nulls cannot follow it; then the rows after.
        const OrderTerm &u = m_order.at(1);
        s.where = QStringLiteral("%1 = ? and ").arg(t.expr);
        s.binds = {v};
        if (forward != u.desc && !isNullValue(value(1))) {
            s.where += QStringLiteral("%1 >= ? and ").arg(u.expr);
            s.binds.append(value(1));
        }
        s.where += past(1, &s.binds);
        out.append(s);
        out.append(Segment{QStringLiteral("%1 > ?").arg(t.expr), {v}});
        return out;
    }
    s.where = QStringLiteral("%1 %2 ? and (%1 %3 ? or (%1 = ? and ").arg(t.expr, greater ? QStringLiteral(">=") : QStringLiteral("<="),
                                                                          greater ? QStringLiteral(">") : QStringLiteral("<"));
    s.binds = {v, v, v};
    s.where += past(1, &s.binds) + QStringLiteral("))");
    out.append(s);
    if (!greater)
        out.append(Segment{QStringLiteral("%1 is null").arg(t.expr), {}});
    return out;
}

// The first page of a counted list, reached as reachFrom decides.
bool DataControl::readFirstPage(Connection &c, QList<QByteArray> *out) const
{
    return readKeyed(nullptr, true, PageSize, out, {}, &c, reachFrom(c, false));
}

// How a read of many rows from one end of the list reaches them. A few
// rows (a name typed) are found by reading the file once and sorting
// them, not by walking the order's index through rows that fail. Many
// rows in an order no index gives whole are read by one pass through the
// main table keeping the first ones: the engine would otherwise seek them
// through the index of a condition most rows meet (received commissions:
// dtrecebe), a row at a time, ten times slower.
DataControl::Reach DataControl::reachFrom(Connection &c, bool fromEnd) const
{
    if (m_known.count <= ScanBelow)
        return Reach::Sorted;
    std::optional<Reach> &known = m_reach[fromEnd ? 1 : 0];
    if (known)
        return *known;
    known = Reach::Planned;
    if (!m_snapshot.isEmpty() || m_mainTable.isEmpty() || innerNotIndexed().isEmpty())
        return *known;
    const Sorting sorts = sorting(c);
    if (sorts == Sorting::None || sorts == Sorting::Unknown)
        return *known;
    const qint64 rows = mainTableRows(c);
    // A tenth of the table or more: reading it whole beats seeking
    // those rows one by one.
    if (rows <= 0 || qint64(m_known.count) * 10 < rows)
        return *known;
    known = sorts == Sorting::All ? Reach::Scanned : tieReach(c, fromEnd, rows);
    return *known;
}

// The main table's rows, near enough (its largest key) and at once.
qint64 DataControl::mainTableRows(Connection &c) const
{
    return c.scalar(QStringLiteral("select max(rowid) from %1").arg(quotedName(m_mainTable))).toLongLong();
}

// Whether the engine sorts the list's rows for a page from its start: all
// of them, or only the ties of a first term an index gives.
DataControl::Sorting DataControl::sorting(Connection &c) const
{
    if (m_sorting != Sorting::Unknown)
        return m_sorting;
    QStringList order;
    for (const OrderTerm &t : m_order)
        order.append(t.expr + (t.desc ? QStringLiteral(" desc") : QStringLiteral(" asc")));
    QSqlQuery plan = c.query(QStringLiteral("explain query plan select %1 from (%2) order by %3 limit %4")
                                 .arg(fieldList(), m_inner, order.join(QStringLiteral(", ")), QString::number(PageSize)),
                             m_params);
    // "USE TEMP B-TREE FOR ORDER BY" sorts everything; a part of the order
    // ("RIGHT PART OF", "LAST TERM OF", as versions write it) only ties.
    static const QRegularExpression sorts(QStringLiteral("TEMP B-TREE FOR (.*)ORDER BY"));
    Sorting found = Sorting::None;
    bool read = false;
    while (plan.next()) {
        read = true;
        const auto m = sorts.match(plan.value(3).toString());
        if (m.hasMatch())
            found = m.captured(1).trimmed().isEmpty() ? Sorting::All : std::max(found, Sorting::Ties);
    }
    if (read)
        m_sorting = found;
    return found;
}

// An index gives the order's first term and the engine sorts each of its
// ties: worth it while the list's rows in the ties the page spans are few
// (a day's instalments), not when they are a twentieth of the table (the
// received commissions of one line), nor when the ties hold a quarter of
// it. The ties are walked from the end read, in the table's index, until
// they hold a page of the list's rows; ties with none of them (inactive
// policies before the renewals) cost only their index entries.
DataControl::Reach DataControl::tieReach(Connection &c, bool fromEnd, qint64 rows) const
{
    const OrderTerm &t = m_order.first();
    const Field *f = t.field >= 0 ? &m_fields.at(t.field) : nullptr;
    if (!f || !sameName(f->table, m_mainTable) || f->column.isEmpty() || t.expr.contains(QLatin1String("collate"), Qt::CaseInsensitive))
        return Reach::Planned;
    const QString main = quotedName(m_mainTable);
    const QString column = quotedName(f->column);
    const bool ascending = t.desc == fromEnd;
    const QString dir = ascending ? QStringLiteral("asc") : QStringLiteral("desc");
    const qint64 big = std::max<qint64>(rows / 20, PageSize);
    const qint64 quarter = std::max<qint64>(rows / 4, PageSize);
    QVariant v = c.scalar(QStringLiteral("select %1 from %2 order by %1 %3 limit 1").arg(column, main, dir));
    if (c.failed())
        return Reach::Planned;
    qint64 spanned = 0;
    qint64 listed = 0;
    for (int tie = 0; tie < PageSize && listed < PageSize; ++tie) {
        spanned += c.scalar(QStringLiteral("select count(*) from (select 1 from %1 where %2 is ? limit ?)").arg(main, column),
                            {v, quarter}).toLongLong();
        QVariantList binds = m_params;
        binds.append(v);
        binds.append(big);
        listed += c.scalar(QStringLiteral("select count(*) from (select 1 from (%1) where %2 is ? limit ?)").arg(m_inner, t.expr),
                           binds)
                      .toLongLong();
        if (spanned >= quarter || listed >= big)
            return Reach::Scanned;
        // The next value in the order read: Nulls come first going up,
        // last going down.
        QVariant next;
        if (ascending && isNullValue(v))
            next = c.scalar(QStringLiteral("select %1 from %2 where %1 is not null order by %1 limit 1").arg(column, main));
        else if (ascending)
            next = c.scalar(QStringLiteral("select %1 from %2 where %1 > ? order by %1 limit 1").arg(column, main), {v});
        else if (!isNullValue(v)) {
            next = c.scalar(QStringLiteral("select %1 from %2 where %1 < ? order by %1 desc limit 1").arg(column, main), {v});
            if (isNullValue(next) && c.scalar(QStringLiteral("select count(*) from (select 1 from %1 where %2 is null limit 1)")
                                                  .arg(main, column)).toLongLong() > 0)
                next = QVariant(QMetaType::fromType<QString>());
            else if (isNullValue(next))
                break;
        }
        if (c.failed() || (ascending && isNullValue(next)) || (!ascending && isNullValue(v)))
            break;
        v = next;
    }
    return Reach::Planned;
}

// The inner select with its main table read without indexes; empty when
// the from clause does not begin with that table.
QString DataControl::innerNotIndexed() const
{
    const qsizetype from = fromAt(m_inner);
    if (from < 0)
        return {};
    static const QRegularExpression first(
        QStringLiteral("^(\\s*\\(*\\s*)([A-Za-z_]\\w*)(\\s+(?:as\\s+)?(?!(?:left|inner|join|cross|natural|where|order|group|"
                       "limit|on|using|not|indexed|outer)\\b)[A-Za-z_]\\w*)?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = first.match(QStringView(m_inner).mid(from + 4));
    if (!m.hasMatch() || !sameName(m.captured(2), m_mainTable))
        return {};
    const qsizetype at = from + 4 + m.capturedEnd();
    return m_inner.left(at) + QStringLiteral(" not indexed") + m_inner.mid(at);
}

// Up to limit rows past the anchor (none: from the first row, or from the
// last reading backwards), in the direction read, values stepped straight
// into the rows.
bool DataControl::readKeyed(const Row *anchor, bool forward, int limit, QList<QByteArray> *out,
                            const Segment &within, Connection *on, Reach reach, std::vector<qint64> *keys,
                            bool wholeSort) const
{
    const bool sorted = reach == Reach::Sorted;
    const QString inner = reach == Reach::Scanned ? innerNotIndexed() : m_inner;
    auto *self = const_cast<DataControl *>(this);
    QString columnList = readList();
    QStringList order;
    const int columns = readColumns();
    for (const OrderTerm &t : m_order) {
        // "+" keeps the index of the order's first term out.
        order.append((sorted && order.isEmpty() ? QStringLiteral("+") : QString()) + t.expr
                     + ((forward != t.desc) ? QStringLiteral(" asc") : QStringLiteral(" desc")));
    }
    const int keyTerm = keys ? keysTerm() : -1;
    if (keys) { // the keys alone, for pages read later by them
        QStringList terms;
        for (int t = keyTerm; t < m_order.size(); ++t)
            terms.append(m_order[t].expr);
        columnList = terms.join(QStringLiteral(", "));
    }
    const int width = keys ? int(m_order.size()) - keyTerm : 1;
    QList<Segment> segs = anchor ? segments(*anchor, forward) : QList<Segment>{Segment{QStringLiteral("1"), {}}};
    for (const Segment &seg : std::as_const(segs)) {
        const int wanted = limit - int(keys ? keys->size() / width : out->size());
        if (wanted <= 0)
            break;
        QVariantList binds = m_snapshot.isEmpty() ? m_params : QVariantList();
        binds.append(seg.binds);
        binds.append(within.binds);
        const QString where = seg.where + within.where + exclusion(&binds);
        // The limit written as a number: bound, the planner cannot count
        // on it, and for an order no index serves it walks a condition's
        // index through most of the table (942 402 received commissions
        // by client: 16 s) where one pass keeping the first rows takes 1 s.
        // Every key past the anchor, sorted whole: the engine's merge sort
        // beats keeping its first rows once they are many.
        const QString limited = wholeSort ? QString() : QStringLiteral(" limit ") + QString::number(wanted);
        const QString sql = QStringLiteral("select %1 from (%2) where %3 order by %4%5")
                                .arg(columnList, inner, where, order.join(QStringLiteral(", ")), limited);
        observeRead(sql, binds);
        Connection &c = on ? *on : self->m_conn;
        Statement st(c, sql, binds, &c == &self->m_conn);
        while (st.next()) {
            if (keys) {
                for (int j = 0; j < width; ++j)
                    keys->push_back(st.isNull(j) ? NullKey : st.integer(j));
            } else {
                out->append(st.packRow(columns));
            }
            if (wholeSort && int(keys ? keys->size() / width : out->size()) >= limit) {
                st.reset();
                break;
            }
        }
        if (st.failed() || !st.ok())
            return self->fail(c.lastError());
    }
    return true;
}

// Pages are found by the list's keys once the list was read far from its
// pages: when the order ends in the main table's key, or in it and the
// keys of the tables joined to it that the list shows (which tell apart
// the rows a join repeats). The order term of the main table's key; -1
// when none. A row's keys are those terms' values, from it to the last.
int DataControl::keysTerm() const
{
    if (m_order.isEmpty() || !m_snapshot.isEmpty() || m_mainTable.isEmpty())
        return -1;
    auto *self = const_cast<DataControl *>(this);
    const auto isKeyOf = [&](int field, const QString &table) {
        const int key = self->keyField(table);
        return field >= 0 && key >= 0
            && (field == key || (sameName(m_fields[field].table, m_fields[key].table) && sameName(m_fields[field].column, m_fields[key].column)));
    };
    for (int t = int(m_order.size()) - 1; t >= 0; --t) {
        const int f = m_order[t].field;
        if (f >= 0 && isKeyOf(f, m_mainTable))
            return t;
        if (f < 0 || m_fields[f].table.isEmpty() || !isKeyOf(f, m_fields[f].table))
            return -1;
    }
    return -1;
}

int DataControl::keyWidth() const
{
    return int(m_order.size()) - keysTerm();
}

int DataControl::headRows() const
{
    return m_known.head.empty() ? 0 : int(m_known.head.size()) / keyWidth();
}

int DataControl::tailRows() const
{
    return m_known.tail.empty() ? 0 : int(m_known.tail.size()) / keyWidth();
}

// The keys of the row at a place the keys cover.
const qint64 *DataControl::keysAt(int index) const
{
    const int w = keyWidth();
    const int head = headRows();
    return index < head ? &m_known.head[size_t(index) * w] : &m_known.tail[size_t(index - (m_known.count - tailRows())) * w];
}

bool DataControl::keysCover(int first, int end) const
{
    const int head = headRows();
    const int tail = m_known.count - tailRows();
    return first < end && end <= m_known.count && (head >= tail || end <= head || first >= tail);
}

// The fields, then the order's values no field holds (anchorOf).
QString DataControl::readList() const
{
    QString columnList = fieldList();
    for (const OrderTerm &t : m_order) {
        if (t.field < 0)
            columnList += QStringLiteral(", ") + t.expr;
    }
    return columnList;
}

// Rows [first, end) by their keys (pinned rows left out).
bool DataControl::readByKeys(int first, int end, QList<QByteArray> *out) const
{
    std::vector<qint64> ids;
    ids.reserve(size_t(end - first) * keyWidth());
    for (int i = first; i < end; ++i) {
        if (!m_known.pinned.contains(i))
            ids.insert(ids.end(), keysAt(i), keysAt(i) + keyWidth());
    }
    return readByIdentity(ids, out);
}

// The rows of these keys (keyWidth() a row), found by seeks of the main
// table's key, in the order given: a row the file no longer holds in the
// list is there as gone.
bool DataControl::readByIdentity(const std::vector<qint64> &ids, QList<QByteArray> *out) const
{
    auto *self = const_cast<DataControl *>(this);
    const int kt = keysTerm();
    const int w = keyWidth();
    const auto identity = [w](const qint64 *keys) { return QByteArray(reinterpret_cast<const char *>(keys), w * sizeof(qint64)); };
    QStringList marks;
    QVariantList binds;
    QSet<qint64> asked;
    for (size_t i = 0; i < ids.size(); i += size_t(w)) {
        const qint64 k = ids[i];
        if (k == GoneKey || asked.contains(k))
            continue;
        asked.insert(k);
        marks.append(QStringLiteral("(?)"));
        binds.append(k);
    }
    QHash<QByteArray, QByteArray> rows;
    if (!marks.isEmpty()) {
        // The keys' marks stand before the list's own in the statement.
        binds.append(m_params);
        // The keys first, each row then sought by its key: the list's own
        // condition (an index of "ativo") must not be walked instead.
        const QString sql = QStringLiteral("select %1 from (values %4) as _chaves cross join (%2) where %3 = _chaves.column1")
                                .arg(readList(), innerByKeys(), m_order[kt].expr, marks.join(u','));
        observeRead(sql, binds);
        Statement st(self->m_conn, sql, binds);
        std::vector<qint64> keys(static_cast<size_t>(w), 0);
        while (st.next()) {
            QByteArray r = st.packRow(readColumns());
            // Key terms are fields (keysTerm): read where the row holds them.
            for (int j = 0; j < w; ++j)
                keys[size_t(j)] = keyOf(packedValue(r, m_order[kt + j].field));
            rows.insert(identity(keys.data()), std::move(r));
        }
        if (st.failed() || !st.ok())
            return self->fail(m_conn.lastError());
    }
    for (size_t i = 0; i < ids.size(); i += size_t(w)) {
        QByteArray r = ids[i] == GoneKey ? QByteArray() : rows.take(identity(&ids[i]));
        out->append(r.isEmpty() ? goneRow() : std::move(r));
    }
    return true;
}

// The keys of the row at a place, from the keys kept or from its row as
// read; false when neither knows it (or it is gone).
bool DataControl::identityAt(int index, std::vector<qint64> *ids) const
{
    const int w = keyWidth();
    if (keysCover(index, index + 1)) {
        const qint64 *k = keysAt(index);
        if (*k == GoneKey)
            return false;
        ids->insert(ids->end(), k, k + w);
        return true;
    }
    const auto it = m_known.pages.constFind(index / PageSize);
    if (it == m_known.pages.constEnd() || index % PageSize >= it->size())
        return false;
    return rowKeys(it->at(index % PageSize), ids);
}

// The keys of a row as read; false for a gone one.
bool DataControl::rowKeys(const QByteArray &row, std::vector<qint64> *ids) const
{
    if (row.isEmpty() || isGoneRow(row))
        return false;
    const int kt = keysTerm();
    for (int j = 0; j < keyWidth(); ++j)
        ids->push_back(keyOf(packedValue(row, m_order[kt + j].field)));
    return true;
}

// The keys of a row written through the list, from its values.
void DataControl::pinnedKeys(const Row &row, std::vector<qint64> *ids) const
{
    const int kt = keysTerm();
    for (int j = 0; j < keyWidth(); ++j)
        ids->push_back(keyOf(row.value(m_order[kt + j].field)));
}

// The keys of the row a place of the gap holds: a pinned row's, or a
// page's row's as read; false for a row gone.
bool DataControl::heldKeys(int place, std::vector<qint64> *ids) const
{
    if (const auto pin = m_known.pinned.constFind(place); pin != m_known.pinned.constEnd()) {
        pinnedKeys(*pin, ids);
        return true;
    }
    const auto it = m_known.pages.constFind(place / PageSize);
    return it != m_known.pages.constEnd() && place % PageSize < it->size() && rowKeys(it->at(place % PageSize), ids);
}

// w: keyWidth(), given by the caller, since it looks the key terms up by name.
quint64 DataControl::identityHash(const qint64 *keys, int w) const
{
    quint64 h = 0;
    for (int j = 0; j < w; ++j) {
        // splitmix64: two rows' keys never meet by chance in practice.
        quint64 z = quint64(keys[j]) + 0x9e3779b97f4a7c15ULL + h;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        h = z ^ (z >> 31);
    }
    return h;
}

namespace {
constexpr size_t HugePage = size_t(2) << 20;
}

void *allocateLarge(size_t bytes)
{
    if (bytes < HugePage)
        return ::operator new(bytes);
    void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    madvise(p, bytes, MADV_HUGEPAGE);
    return p;
}

void freeLarge(void *p, size_t bytes)
{
    if (bytes < HugePage)
        ::operator delete(p);
    else
        munmap(p, bytes);
}

size_t Places::slot(quint64 identity) const
{
    // The identity is a hash already: its low bits spread.
    const size_t mask = m_slots.size() - 1;
    size_t i = size_t(identity) & mask;
    while (m_slots[i].identity != 0 && m_slots[i].identity != identity)
        i = (i + 1) & mask;
    return i;
}

const int *Places::find(quint64 identity) const
{
    if (m_slots.empty())
        return nullptr;
    identity = identity ? identity : 1;
    const Slot &s = m_slots[slot(identity)];
    return s.identity ? &s.place : nullptr;
}

void Places::set(quint64 identity, int place)
{
    identity = identity ? identity : 1;
    if ((m_used + 1) * 2 > m_slots.size())
        reserve(m_used + 1);
    Slot &s = m_slots[slot(identity)];
    m_used += s.identity ? 0 : 1;
    s = {identity, place};
}

void Places::reserve(size_t rows)
{
    size_t size = 1024;
    while (size < rows * 2)
        size *= 2;
    if (size <= m_slots.size())
        return;
    std::vector<Slot, LargeAllocator<Slot>> old(size);
    std::swap(old, m_slots);
    m_used = 0;
    for (const Slot &s : old) {
        if (s.identity)
            set(s.identity, s.place);
    }
}

void Places::prefetch(quint64 identity) const
{
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[size_t(identity ? identity : 1) & (m_slots.size() - 1)]);
}

void Places::clear()
{
    m_slots.clear();
    m_used = 0;
}

// Once the file changed, a row a read finds may have a place already (the
// keys kept, a page, a row written through the list): it is shown there
// only. Each row's identity with its place.
void DataControl::buildPlaced() const
{
    if (m_known.placedBuilt || keysTerm() < 0)
        return;
    const int w = keyWidth();
    auto &placed = m_known.placed;
    // Room for the rows known now; a read makes room for its own (a table
    // for every row of a long list costs a key tens of milliseconds).
    placed.reserve((m_known.head.size() + m_known.tail.size()) / size_t(w) + size_t(m_known.pages.size()) * PageSize
                   + size_t(m_known.pinned.size()));
    const int tailStart = m_known.count - tailRows();
    for (size_t i = 0; i + size_t(w) <= m_known.head.size(); i += size_t(w))
        placed.set(identityHash(&m_known.head[i], w), int(i / w));
    for (size_t i = 0; i + size_t(w) <= m_known.tail.size(); i += size_t(w))
        placed.set(identityHash(&m_known.tail[i], w), tailStart + int(i / w));
    for (auto it = m_known.pages.constBegin(); it != m_known.pages.constEnd(); ++it) {
        for (int i = 0; i < it->size(); ++i)
            place(it->at(i), it.key() * PageSize + i);
    }
    std::vector<qint64> ids;
    for (auto it = m_known.pinned.constBegin(); it != m_known.pinned.constEnd(); ++it) {
        ids.clear();
        pinnedKeys(*it, &ids);
        placed.set(identityHash(ids.data(), w), it.key());
    }
    m_known.placedBuilt = true;
}

// Whether the row has a place outside [first, end).
bool DataControl::placedElsewhere(const QByteArray &row, int first, int end) const
{
    std::vector<qint64> ids;
    if (!rowKeys(row, &ids))
        return false;
    const int *at = m_known.placed.find(identityHash(ids.data(), int(ids.size())));
    return at && (*at < first || *at >= end);
}

void DataControl::place(const QByteArray &row, int at) const
{
    std::vector<qint64> ids;
    if (keysTerm() >= 0 && rowKeys(row, &ids))
        m_known.placed.set(identityHash(ids.data(), int(ids.size())), at);
}

// The order values of the row at a place the keys cover.
bool DataControl::keyedRowAt(Connection &c, int index, Row *out) const
{
    if (auto it = m_known.pages.constFind(index / PageSize); it != m_known.pages.constEnd()) {
        const QByteArray &r = it->at(index % PageSize);
        if (!r.isEmpty() && !isGoneRow(r)) {
            *out = anchorOf(r);
            return true;
        }
    }
    return keysAt(index)[0] != GoneKey && rowOfKeys(c, keysAt(index), out);
}

// The order values of the row of these keys, as the file holds it now.
bool DataControl::rowOfKeys(Connection &c, const qint64 *keys, Row *out) const
{
    const int kt = keysTerm();
    QStringList equal;
    QVariantList binds = m_params;
    for (int j = 0; j < keyWidth(); ++j) {
        // A left-joined table's key may be Null: no "= ?" finds that.
        equal.append(m_order[kt + j].expr + QStringLiteral(" is ?"));
        binds.append(keys[j] == NullKey ? QVariant() : QVariant(keys[j]));
    }
    Statement st(c, QStringLiteral("select %1 from (%2) where %3").arg(readList(), innerByKeys(), equal.join(QStringLiteral(" and "))), binds);
    if (!st.next())
        return false;
    *out = anchorOf(st.packRow(readColumns()));
    st.reset();
    return true;
}

// Reads the keys of the list on from the keys known (from its start, or
// back from its end, whichever is nearer) until they cover [first, end):
// one statement, as the engine reads the rows up to there, and no more
// for a second jump within them. Where a statement costs a pass through
// the table however few rows it keeps, it keeps many, twice as many each
// time: a broker paging on pays a pass once per 16 pages, then per more.
bool DataControl::extendKeys(Connection &c, int first, int end) const
{
    // Once the file changed, the keys read are the file's now: a row with a
    // place already is left out, and where the rows left end before the
    // keys of the other end, the places between are of rows gone. A row
    // written through the list is left out of the file's rows read: the
    // others fill the places around the one it holds.
    const bool changed = m_known.state > 0 || !m_known.pinned.isEmpty();
    if (changed)
        buildPlaced();
    // Anchors passed over: rows another station moved since they were placed.
    int movedAnchors = 0;
    while (!keysCover(first, end)) {
        const int head = headRows();
        const int tail = m_known.count - tailRows();
        const bool sorted = m_known.count > ScanBelow && passEachRead(c);
        const int gap = tail - head;
        const bool fromStart = end - head <= tail - first;
        const int needed = fromStart ? end - head : tail - first;
        const int chunk = sorted ? std::max({KeyChunk, head, tailRows()}) : 4 * PageSize;
        // Keys of a tenth of the table or more in an order the engine sorts
        // (if only by ties) are read by one pass through it, not sought row by
        // row through an index.
        Reach reach = reachFrom(c, !fromStart);
        if (sorted && reach == Reach::Planned && !innerNotIndexed().isEmpty()
            && qint64(std::min(gap, std::max(needed, chunk))) * 10 >= mainTableRows(c))
            reach = Reach::Scanned;
        // Far into a sorted list (a jump, a long walk), the rest of it is
        // sorted whole: the engine's merge sort of every row costs less than
        // keeping the first half of them (942 402 received commissions by
        // client: 5 s against 7), and every jump after it costs nothing.
        const bool wholeSort = sorted && qint64(std::max({needed, head, tailRows()})) * 8 >= m_known.count;
        const int limit = wholeSort ? gap : std::min(gap, std::max(needed, chunk));
        Row anchor;
        bool anchored = fromStart ? head > 0 : tail < m_known.count;
        if (anchored) {
            // From where the keys kept were read to: the row there may have
            // been moved since by another station, and read on from where
            // it sorts now the rows between would be passed over. Else from
            // the nearest row of the keys kept that the file still holds.
            const Row &edge = fromStart ? m_known.headEnd : m_known.tailEnd;
            bool found = !edge.isEmpty() && movedAnchors == 0;
            if (found)
                anchor = edge;
            for (int i = 0, passed = 0; i < PageSize && !found; ++i) {
                const int at = fromStart ? head - 1 - i : tail + i;
                if (at < 0 || at >= m_known.count)
                    break;
                found = keyedRowAt(c, at, &anchor);
                if (!found && c.failed())
                    return const_cast<DataControl *>(this)->fail(c.lastError());
                if (found && passed++ < movedAnchors)
                    found = false;
            }
            if (!found && !changed)
                return false;
            anchored = found;
        }
        const int w = keyWidth();
        std::vector<qint64> keys;
        keys.reserve(size_t(limit) * w);
        if (!readKeyed(anchored ? &anchor : nullptr, fromStart, limit + (changed ? 1 : 0), nullptr, {}, &c, reach,
                       &keys, wholeSort))
            return false;
        bool ended = keys.size() / w < size_t(limit) + (changed ? 1 : 0);
        // Room for the rows read; for the whole list once a read brings an
        // eighth of it (a far jump): the next far jump would otherwise place
        // every row again to make room.
        if (changed) {
            const size_t rows = keys.size() / w;
            m_known.placed.reserve(std::max(m_known.placed.size() + rows, rows * 8 >= size_t(m_known.count) ? size_t(m_known.count) : 0));
        }
        int behind = 0; // rows read that are placed on the anchor's side of the gap
        // The first row of the keys kept at the other end.
        const int other = fromStart ? tail : head - 1;
        const bool bounded = other >= 0 && other < m_known.count && keysAt(other)[0] != GoneKey;
        const quint64 boundary = bounded ? identityHash(keysAt(other), w) : 0;
        // Places in the gap that a row shown there holds already (a page
        // kept, a row written through the list) keep it: the keys read fill
        // the places around them, so no row shifts from where it is shown.
        std::vector<int> held; // sorted
        if (changed) {
            const auto hold = [&](int place) {
                if (place >= head && place < tail)
                    held.push_back(place);
            };
            for (auto it = m_known.pinned.constBegin(); it != m_known.pinned.constEnd(); ++it)
                hold(it.key());
            // A page's row gone holds its place too.
            for (auto it = m_known.pages.constBegin(); it != m_known.pages.constEnd(); ++it) {
                for (int i = 0; i < it->size(); ++i)
                    hold(it.key() * PageSize + i);
            }
            std::sort(held.begin(), held.end());
        }
        const auto isHeld = [&held](int place) { return !held.empty() && std::binary_search(held.begin(), held.end(), place); };
        const int step = fromStart ? 1 : -1;
        int at = fromStart ? head : tail - 1;
        const auto inGap = [&](int place) { return place >= head && place < tail; };
        // The first held place from `place` on, read's way; past the gap when none
        // (sought, not stepped to: the gap may be the whole list).
        const auto nextHeld = [&](int place) {
            if (fromStart) {
                const auto it = std::lower_bound(held.begin(), held.end(), place);
                return it == held.end() ? tail : *it;
            }
            const auto it = std::upper_bound(held.begin(), held.end(), place);
            return it == held.begin() ? head - 1 : *std::prev(it);
        };
        std::vector<qint64> kept;
        kept.reserve(keys.size());
        std::vector<int> heldPlaces;
        const auto coverPlace = [&](const qint64 *k) {
            if (k)
                kept.insert(kept.end(), k, k + w);
            else
                kept.insert(kept.end(), size_t(w), GoneKey);
            at += step;
        };
        const auto passHeld = [&] {
            while (inGap(at) && isHeld(at)) {
                heldPlaces.push_back(at);
                coverPlace(nullptr);
            }
        };
        // Whether the first row of the other end still sorts where its keys
        // were read to: a block of rows another station moved into the gap
        // (a client renamed moves all its rows) holds it with the rows after
        // it, in their order.
        const auto otherEndStays = [&] {
            const Row &edge = fromStart ? m_known.tailEnd : m_known.headEnd;
            Row now;
            if (edge.isEmpty() || !rowOfKeys(c, keysAt(other), &now) || edge.size() != now.size())
                return true;
            const qsizetype keysFrom = m_fields.size() + keysTerm();
            // The edge is of a row after it (its first rows gone): nothing to compare.
            if (edge.mid(keysFrom) != now.mid(keysFrom))
                return true;
            return edge == now;
        };
        // The place of the row of the keys at r; null when it has none.
        const auto placeOf = [&](size_t r) {
            return r + size_t(w) <= keys.size() ? m_known.placed.find(identityHash(&keys[r], w)) : nullptr;
        };
        // The place in the gap of the row of the keys at r, if it is held.
        const auto heldAt = [&](size_t r) {
            const int *p = placeOf(r);
            return p && inGap(*p) && isHeld(*p) ? *p : -1;
        };
        // Whether `place` is in the run of held places that starts at `run`.
        const auto inRun = [&](int place, int run) {
            for (int q = run; inGap(q) && isHeld(q); q += step) {
                if (q == place)
                    return true;
            }
            return false;
        };
        // The rows held further on are anchors: the keys read before one of
        // them fill the places before it. Fewer (rows deleted), the places
        // left are of rows gone; more (rows another station moved in), the
        // extra ones are left out. Either only when the read meets the held
        // rows in their order (a row and the one after it), not a row of
        // them that moved on its own.
        const auto meetsInOrder = [&](size_t r, int place) { return heldAt(r + size_t(w)) == place + step; };
        const auto runFurtherOn = [&](size_t r, int run) -> size_t {
            for (size_t s = r; s < keys.size() && s < r + size_t(PageSize) * w; s += size_t(w)) {
                if (const int p = heldAt(s); p >= 0 && inRun(p, run) && meetsInOrder(s, p))
                    return s;
            }
            return keys.size();
        };
        passHeld();
        const qint64 *lastRead = nullptr; // of the file's rows placed, in the order read
        for (size_t r = 0; r + size_t(w) <= keys.size() && kept.size() < size_t(limit) * w; r += size_t(w)) {
            if (changed) {
                // The slot of a row a few further on is fetched from memory meanwhile.
                if (const size_t ahead = r + size_t(PlacesAhead) * w; ahead + size_t(w) <= keys.size())
                    m_known.placed.prefetch(identityHash(&keys[ahead], w));
                const quint64 h = identityHash(&keys[r], w);
                // The keys kept at the other end met, the gap is read: their
                // first row and the one after it there, in their order. Their
                // first row alone may be one another station moved into the gap.
                if (bounded && h == boundary) {
                    const int *next = placeOf(r + size_t(w));
                    if ((next ? *next == other + step : keys.size() / w < size_t(limit) + 1) && otherEndStays()) {
                        ended = true;
                        break;
                    }
                }
                const int *p = m_known.placed.find(h);
                // A row placed outside the gap, or held in it, stays there; one
                // of a page read in the gap and dropped since takes a place anew.
                if (p && (!inGap(*p) || isHeld(*p))) {
                    behind += (fromStart ? *p < head : *p >= tail) ? 1 : 0;
                    if (inGap(*p) && *p != at && meetsInOrder(r, *p)) {
                        // The first run of held places ahead.
                        const int run = nextHeld(at);
                        if (inRun(*p, run)) {
                            while (at != run)
                                coverPlace(nullptr);
                            passHeld();
                        }
                    }
                    continue;
                }
                if (!inGap(at))
                    break;
                m_known.placed.set(h, at);
            }
            coverPlace(&keys[r]);
            lastRead = &keys[r];
            if (changed && inGap(at) && isHeld(at)) {
                if (const size_t s = runFurtherOn(r + size_t(w), at); s < keys.size()) {
                    for (size_t x = r + size_t(w); x < s; x += size_t(w))
                        m_known.placed.set(identityHash(&keys[x], w), -1);
                    r = s - size_t(w);
                }
            }
            passHeld();
        }
        // Read on from a row another station moved (renamed), the keys found
        // are of rows placed already before it: the read starts again from
        // the row kept before that one.
        if (changed && anchored && kept.empty() && behind > 0 && !ended && movedAnchors < PageSize) {
            ++movedAnchors;
            continue;
        }
        // The file's rows ran out before the gap did (or all it found have a
        // place already): the places left are of rows gone.
        if (changed && (ended || kept.empty())) {
            while (inGap(at)) {
                if (isHeld(at))
                    heldPlaces.push_back(at);
                coverPlace(nullptr);
            }
        }
        for (const int place : heldPlaces) {
            std::vector<qint64> ids;
            if (!heldKeys(place, &ids))
                continue;
            const size_t i = size_t(fromStart ? place - head : tail - 1 - place) * w;
            std::copy(ids.begin(), ids.end(), kept.begin() + ptrdiff_t(i));
        }
        // The new edge: the file's row placed last, as it sorts just after
        // the read (a row held may sort elsewhere: written through the list,
        // or moved by another station).
        if (Row edge; lastRead && rowOfKeys(c, lastRead, &edge))
            (fromStart ? m_known.headEnd : m_known.tailEnd) = edge;
        const int coveredFirst = fromStart ? head : tail - int(kept.size() / w);
        const int coveredEnd = fromStart ? head + int(kept.size() / w) : tail;
        if (fromStart) {
            m_known.head.insert(m_known.head.end(), kept.begin(), kept.end());
        } else {
            // Read backwards: the rows turned around, each row's keys kept in order.
            std::vector<qint64> inOrder;
            inOrder.reserve(kept.size());
            for (size_t r = kept.size() / w; r-- > 0;)
                inOrder.insert(inOrder.end(), kept.begin() + r * w, kept.begin() + (r + 1) * w);
            m_known.tail.insert(m_known.tail.begin(), inOrder.begin(), inOrder.end());
        }
        if (!changed)
            break;
        dropPagesUnlike(coveredFirst, coveredEnd);
    }
    return true;
}

// Whether every read of the list from a row passes through its table (an
// order the engine sorts whole, or reads in one pass), however few rows
// it keeps.
bool DataControl::passEachRead(Connection &c) const
{
    return sorting(c) == Sorting::All || reachFrom(c, false) == Reach::Scanned;
}

// The inner select for reading rows by their keys: its joins as the
// planner likes them, since the keys find the rows, not the order.
QString DataControl::innerByKeys() const
{
    static const QRegularExpression hints(QStringLiteral("\\s+(?:indexed\\s+by\\s+\\w+|not\\s+indexed)\\b|\\bcross(?=\\s+join\\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString inner = m_inner;
    return inner.replace(hints, QString());
}

// A page read from a page next to it without sorting the list: an index
// gives the order, or the list is short.
bool DataControl::pageIsCheap(int page) const
{
    if (m_order.isEmpty() || !m_snapshot.isEmpty() || keysCover(page * PageSize, std::min(m_known.count, (page + 1) * PageSize)))
        return true;
    const bool nextToRead = m_known.pages.contains(page - 1) || m_known.pages.contains(page + 1);
    if (m_known.count <= ScanBelow)
        return nextToRead || page == 0;
    // An index gives the order, or its first term with small ties.
    Connection &c = const_cast<DataControl *>(this)->m_conn;
    const Sorting sorts = sorting(c);
    return nextToRead && (sorts == Sorting::None || (sorts == Sorting::Ties && reachFrom(c, page * PageSize * 2 > m_known.count) == Reach::Planned));
}

bool DataControl::jumpsMayTakeLong() const
{
    return m_known.count > ScanBelow && keysTerm() >= 0 && !keysCover(0, m_known.count);
}

namespace {
DataControl::LongReadRunner &longReadRunner()
{
    static DataControl::LongReadRunner runner;
    return runner;
}
DataControl::MoveReadHook &moveReadHook()
{
    static DataControl::MoveReadHook hook;
    return hook;
}
DataControl::MoveReadHook &lockWaitHook()
{
    static DataControl::MoveReadHook hook;
    return hook;
}
thread_local int quietReads = 0;
// What a move sets off, or an action's question to the file: a wait for
// another station's lock shows the progress (never inside a paint).
bool whileLockShown(const std::function<bool()> &work)
{
    return lockWaitHook() && quietReads == 0 ? lockWaitHook()(work) : work();
}
} // namespace

bool DataControl::prepareRows(int first, int last)
{
    return followFile() && readRows(first, last);
}

// Through the ui's hook when anything is to be read: the wait cursor,
// and what the user types meanwhile acted on once read.
bool DataControl::readRows(int first, int last) const
{
    m_moveCancelled = false;
    const int from = std::max(0, first) / PageSize;
    const int to = std::min(last, m_known.count - 1) / PageSize;
    bool unread = false;
    for (int p = from; p <= to && !unread; ++p)
        unread = !m_known.pages.contains(p) || isStale(p);
    if (!unread)
        return true;
    const auto read = [this, from, to] {
        for (int p = from; p <= to; ++p) {
            if (m_known.pages.contains(p)) {
                if (isStale(p))
                    refreshPage(p);
            } else if (!fetchPage(p) && m_moveCancelled) {
                return false;
            }
        }
        return true;
    };
    const bool done = moveReadHook() ? moveReadHook()(read) : read();
    const_cast<DataControl *>(this)->followTotals();
    return done;
}

// Before a move. A list read by its keys is followed row by row, as its
// pages are shown (isStale); one that cannot be (a grouped list, read by
// offset: a short one) is read again whole, at the same row.
bool DataControl::followFile()
{
    // A list never read (a window's grid before its Consulta) has nothing to follow.
    if (m_known.dataVersion < 0 || m_conn.inUnit() || m_known.readFailed)
        return true;
    const bool changed = noticeFile();
    followAdded();
    if (!changed)
        return true;
    if (!m_snapshot.isEmpty() || keysTerm() >= 0)
        return true;
    const int row = m_pos;
    const auto reread = [this] { return refresh(); };
    if (!(moveReadHook() ? moveReadHook()(reread) : reread()))
        return true;
    if (row >= 0 && recordCount() > 0)
        setPosition(std::min(row, recordCount() - 1));
    return true;
}

// Rows added through the list stand at its end: once the file changed they
// show its values, and as gone once another station deleted them or took
// them out of the list's condition. Under another station's lock they stay
// as held, read again at the next move.
void DataControl::followAdded()
{
    if (m_known.added.isEmpty() || m_known.addedState == m_known.state)
        return;
    const LockWait brief(BriefLockWait);
    bool unread = false;
    for (Row &r : m_known.added) {
        const InFile in = r.isEmpty() ? InFile::Gone : followWritten(&r);
        unread = unread || in == InFile::Unread;
        if (in == InFile::Gone)
            r = Row();
    }
    if (!unread)
        m_known.addedState = m_known.state;
    if (m_model)
        Q_EMIT m_model->dataChanged(m_model->index(m_known.count, 0),
                                    m_model->index(recordCount() - 1, m_model->columnCount() - 1));
}

bool DataControl::isGone(int row) const
{
    if (row >= m_known.count && row < recordCount())
        return m_known.added[row - m_known.count].isEmpty(); // added, then gone
    if (row < 0 || row >= m_known.count || m_known.pinned.contains(row))
        return false;
    const auto it = m_known.pages.constFind(row / PageSize);
    return it != m_known.pages.constEnd() && row % PageSize < it->size() && isGoneRow(it->at(row % PageSize));
}

// Once the file changed, the totals of a list whose rows are all known
// are read again by their keys, so they add what the rows show. Those of a
// long list stay as of its count.
void DataControl::followTotals()
{
    if (m_known.state == m_known.totalsState || m_totalExpressions.isEmpty() || keysTerm() < 0 || keyWidth() != 1
        || m_known.count > ScanBelow || !m_known.pinned.isEmpty() || !m_known.added.isEmpty())
        return;
    static const QRegularExpression sum(QStringLiteral("^\\s*sum\\s*\\((.*)\\)\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList perRow;
    QStringList sums;
    for (const QString &t : std::as_const(m_totalExpressions)) {
        const QRegularExpressionMatch m = sum.match(t);
        if (!m.hasMatch())
            return;
        sums.append(QStringLiteral("sum(_t%1)").arg(perRow.size()));
        perRow.append(m.captured(1) + QStringLiteral(" as _t%1").arg(perRow.size()));
    }
    const LockWait brief(BriefLockWait);
    // The places no page shows yet take the keys of the file's rows now,
    // as a page read there would: the totals are of the rows the list shows.
    if (!keysCover(0, m_known.count) && !extendKeys(m_conn, 0, m_known.count)) {
        m_error.clear();
        return;
    }
    std::vector<qint64> ids;
    for (int i = 0; i < m_known.count; ++i) {
        if (!identityAt(i, &ids) && !isGone(i) && !(keysCover(i, i + 1) && keysAt(i)[0] == GoneKey))
            return; // a row not known: the totals stay as counted
    }
    const QString inner = innerByKeys();
    const qsizetype from = fromAt(inner);
    if (from < 0)
        return;
    QStringList marks;
    QVariantList binds;
    for (const qint64 k : ids) {
        marks.append(QStringLiteral("(?)"));
        binds.append(k);
    }
    binds.append(m_params);
    QString sql = QStringLiteral("select %1 from (values %2) as _chaves cross join (%3, %4 %5) where %6 = _chaves.column1")
                      .arg(sums.join(u','), marks.isEmpty() ? QStringLiteral("(null)") : marks.join(u','), inner.left(from),
                           perRow.join(u','), inner.mid(from), m_order[keysTerm()].expr);
    Statement st(m_conn, sql, binds);
    if (!st.next() || st.failed()) {
        m_error.clear();
        return;
    }
    QVariantList totals;
    for (int i = 0; i < sums.size(); ++i)
        totals.append(st.value(i).isNull() ? QVariant(0) : st.value(i));
    st.reset();
    m_known.totalsState = m_known.state;
    if (totals != m_totals) {
        m_totals = totals;
        Q_EMIT totalsChanged();
    }
}

// A page a view is painting, whose read may take long: no progress may
// show inside a paint, so it is read once the paint is over, under one.
bool DataControl::deferFromPaint(int page) const
{
    if (quietReads == 0 || !longReadRunner())
        return false;
    if (!m_deferred.contains(page)) {
        m_deferred.insert(page);
        auto *self = const_cast<DataControl *>(this);
        QTimer::singleShot(0, self, [self, page] {
            self->m_deferred.remove(page);
            const int first = page * PageSize;
            const int last = std::min(first + PageSize, self->m_known.count) - 1;
            if (last >= first && self->readRows(first, last) && self->m_model)
                Q_EMIT self->m_model->dataChanged(self->m_model->index(first, 0),
                                                  self->m_model->index(last, self->m_model->columnCount() - 1));
        });
    }
    return true;
}

void DataControl::setLongReadRunner(LongReadRunner runner)
{
    longReadRunner() = std::move(runner);
}

void DataControl::setMoveReadHook(MoveReadHook hook)
{
    moveReadHook() = std::move(hook);
}

void DataControl::setLockWaitHook(MoveReadHook hook)
{
    lockWaitHook() = std::move(hook);
}

void DataControl::tellCurrentChanged(bool reloaded)
{
    whileLockShown([this, reloaded] {
        if (reloaded)
            Q_EMIT this->reloaded();
        Q_EMIT currentChanged();
        return true;
    });
}

DataControl::QuietReads::QuietReads() { ++quietReads; }
DataControl::QuietReads::~QuietReads() { --quietReads; }

// The user's next key, click or wheel turn is a new action: what a
// "Cancelar" gave up may be read again. Events run in between (a progress
// closing, a message) are not.
class DataControl::UntilUserActs : public QObject {
public:
    explicit UntilUserActs(DataControl *list) : QObject(list), m_list(list) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            m_list->m_cancelledHere = false;
            deleteLater();
            QCoreApplication::instance()->removeEventFilter(this);
            break;
        default:
            break;
        }
        return false;
    }

private:
    DataControl *m_list;
};

// Work that may take long, under the runner's progress when there is one
// and no view is painting; else (or when it is short) on the list's own
// connection.
DataControl::LongRead DataControl::runLong(const std::function<bool(Connection &)> &work, bool mayTakeLong) const
{
    auto *self = const_cast<DataControl *>(this);
    if (!mayTakeLong || !longReadRunner() || quietReads > 0 || m_conn.inUnit())
        return work(self->m_conn) ? LongRead::Done : LongRead::Failed;
    // One "Cancelar" ends what the user started: the reads the same action
    // goes on to ask (a window's labels, the row made current) are given
    // up too, until the user's next key, click or wheel turn.
    if (m_cancelledHere)
        return LongRead::Cancelled;
    m_readingLong = true;
    const LongRead done = longReadRunner()(m_conn.path(), work);
    m_readingLong = false;
    if (done == LongRead::Cancelled && !m_cancelledHere) {
        m_cancelledHere = true;
        QCoreApplication::instance()->installEventFilter(new UntilUserActs(self));
    }
    return done;
}

// The key of the row at a place of the list (pinned rows left out),
// counted from the first row or from the last, read from the order's
// columns alone so an index can answer without touching the rows.
bool DataControl::locate(int offset, bool fromEnd, Row *anchor, bool *found) const
{
    auto *self = const_cast<DataControl *>(this);
    *found = false;
    if (!m_snapshot.isEmpty() && m_known.excluded.isEmpty()) {
        // A snapshot's rows are numbered in order: no rows to count.
        const int rows = m_known.count - int(m_known.pinned.size());
        const int n = fromEnd ? rows - offset : offset + 1;
        if (n >= 1 && n <= rows) {
            *anchor = Row(m_fields.size());
            anchor->append(n);
            *found = true;
        }
        return true;
    }
    QStringList terms;
    QStringList order;
    for (const OrderTerm &t : m_order) {
        terms.append(t.expr);
        order.append(t.expr + ((fromEnd != t.desc) ? QStringLiteral(" desc") : QStringLiteral(" asc")));
    }
    QVariantList binds = m_snapshot.isEmpty() ? m_params : QVariantList();
    const QString where = QStringLiteral("1") + exclusion(&binds);
    binds.append(offset);
    const QString sql = QStringLiteral("select %1 from (%2) where %3 order by %4 limit 1 offset ?")
                            .arg(terms.join(QStringLiteral(", ")), m_inner, where, order.join(QStringLiteral(", ")));
    observeRead(sql, binds);
    Statement st(self->m_conn, sql, binds);
    if (st.next()) {
        *anchor = Row(m_fields.size());
        st.appendRow(anchor, int(m_order.size()));
        *found = true;
        st.reset();
    }
    if (st.failed() || !st.ok())
        return self->fail(m_conn.lastError());
    return true;
}

// Lists whose order cannot be read by key (a grouped select, a join
// without an order) are small ones: read by offset.
bool DataControl::readByOffset(int offset, int limit, QList<QByteArray> *out) const
{
    auto *self = const_cast<DataControl *>(this);
    QVariantList binds = m_params;
    const QString where = QStringLiteral("1") + exclusion(&binds);
    binds.append(limit);
    binds.append(offset);
    const QString sql = QStringLiteral("select * from (%1) where %2 limit ? offset ?").arg(selectSql(), where);
    observeRead(sql, binds);
    Statement st(self->m_conn, sql, binds);
    const int columns = int(m_fields.size());
    while (st.next())
        out->append(st.packRow(columns));
    if (st.failed() || !st.ok())
        return self->fail(m_conn.lastError());
    return true;
}

// The rows of a page must never show as empty when they could not be
// read: the list is cut before that page, once the view is done asking.
void DataControl::readFailure(int first) const
{
    auto *self = const_cast<DataControl *>(this);
    if (m_known.readFailed)
        return;
    m_known.readFailed = true;
    m_known.failedAt = first;
    QMetaObject::invokeMethod(self, [self] { self->applyReadFailure(); }, Qt::QueuedConnection);
}

void DataControl::applyReadFailure()
{
    if (!m_known.readFailed || m_known.failedAt < 0)
        return;
    if (m_known.failedAt >= m_known.count) {
        m_known.readFailed = false;
        return;
    }
    const QString message = m_error;
    if (m_model)
        m_model->beginResetModel();
    const bool first = !m_known.cut;
    cutKnownAt(m_known.failedAt);
    m_pos = std::min(m_pos, recordCount() - 1);
    if (recordCount() == 0)
        m_pos = -1;
    if (m_model)
        m_model->endResetModel();
    m_error = message;
    if (first)
        Q_EMIT readFailed(message);
    tellCurrentChanged();
}

// The list ends before row n: rows before it can be read again when
// their pages come back; the keys counted back from the old end no
// longer have a place.
void DataControl::cutKnownAt(int n) const
{

    Known &k = m_known;
    forgetHotPage();
    k.placed.clear();
    k.placedBuilt = false;
    k.added.clear();
    k.count = n;
    for (auto it = k.pinned.begin(); it != k.pinned.end();)
        it = it.key() >= n ? k.pinned.erase(it) : std::next(it);
    k.goneKeys.removeIf([n](const auto &g) { return g.key() >= n; });
    dropPagesFrom(n);
    k.tail = {};
    k.tailEnd.clear();
    if (headRows() > n) {
        k.head.resize(size_t(n) * keyWidth());
        k.headEnd.clear();
    }
    k.readFailed = false;
    k.cut = true;
}

// Row `at` deleted through the list: the rows after it move up one place,
// in the pages, the keys and the rows written through the list alike.
void DataControl::removeKnownRow(int at)
{
    Known &k = m_known;
    k.placed.clear();
    k.placedBuilt = false;
    const int w = keyWidth();
    const int tailStart = k.count - tailRows();
    if (at < headRows())
        k.head.erase(k.head.begin() + ptrdiff_t(at) * w, k.head.begin() + ptrdiff_t(at + 1) * w);
    if (at >= tailStart && tailRows() > 0)
        k.tail.erase(k.tail.begin() + ptrdiff_t(at - tailStart) * w, k.tail.begin() + ptrdiff_t(at - tailStart + 1) * w);
    --k.count;
    k.goneKeys.removeIf([at](const auto &g) { return g.key() >= at; });
    dropPagesFrom(at);
    QMap<int, Row> pinned;
    for (auto it = k.pinned.constBegin(); it != k.pinned.constEnd(); ++it) {
        if (it.key() != at)
            pinned.insert(it.key() > at ? it.key() - 1 : it.key(), it.value());
    }
    k.pinned = pinned;
}

// Whether the file holds the list as counted: nothing written since, not
// through it (but for its own rows, kept in place), nor on its connection,
// nor by another connection. Its places can then be counted from its end
// as well as from its start.
bool DataControl::asCounted() const
{
    noticeFile();
    return m_known.state == 0;
}

// The file changed since the list last looked (another station saved, a
// window wrote through this connection, a joined row was written through
// the list): the pages read before are read again by their keys when shown.
bool DataControl::noticeFile() const
{
    if (m_known.dataVersion < 0)
        return false;
    const qint64 changes = totalChanges(m_conn);
    qint64 now = -1;
    {
        // Another station's lock is not waited for: the rows held are
        // shown, and the next move asks again.
        const LockWait brief(BriefLockWait);
        now = db::dataVersion(const_cast<DataControl *>(this)->m_conn);
    }
    if (!m_known.rowsMoved && changes == m_known.changes && (now < 0 || now == m_known.dataVersion))
        return false;
    m_known.rowsMoved = false;
    m_known.changes = changes;
    if (now >= 0)
        m_known.dataVersion = now;
    ++m_known.state;
    return true;
}

bool DataControl::isStale(int page) const
{
    return m_known.state > 0 && m_known.pageState.value(page, 0) != m_known.state && m_known.pages.contains(page)
        && m_snapshot.isEmpty() && keysTerm() >= 0;
}

// A page read before the file last changed, read again by the keys of its
// rows: the file's values, a row gone shown as gone, in the same places.
// Under another station's lock the page is left as read, with no wait: the
// rows shown are the ones held, read again at the next move.
bool DataControl::refreshPage(int page) const
{
    const auto it = m_known.pages.constFind(page);
    if (it == m_known.pages.constEnd())
        return true;
    const int first = page * PageSize;
    QList<int> places;
    std::vector<qint64> ids;
    for (int i = first; i < first + it->size(); ++i) {
        if (!m_known.pinned.contains(i) && identityAt(i, &ids))
            places.append(i);
    }
    QList<QByteArray> read;
    {
        const LockWait brief(BriefLockWait);
        if (!readByIdentity(ids, &read)) {
            m_readInUnit = m_readInUnit || m_conn.inUnit();
            const_cast<DataControl *>(this)->m_error.clear();
            return false;
        }
        refreshPinned(first, first + int(it->size()));
    }
    m_readInUnit = m_readInUnit || m_conn.inUnit();
    forgetHotPage();
    QList<QByteArray> &rows = m_known.pages[page];
    const int w = keyWidth();
    for (qsizetype i = 0; i < places.size(); ++i) {
        if (isGoneRow(read[i]))
            m_known.goneKeys.insert(places[i], ids[size_t(i) * w]);
        rows[places[i] - first] = std::move(read[i]);
    }
    m_known.pageState.insert(page, m_known.state);
    return true;
}

// The first (or last) row of a page that was read, as it was read where
// it was placed: where a page next to it is read from. Read again by its
// key once the file changed, it may sort elsewhere now.
const QByteArray *DataControl::pageEnd(int page, bool last) const
{
    const auto ends = m_known.pageEnds.constFind(page);
    if (ends == m_known.pageEnds.constEnd())
        return nullptr;
    const QByteArray &r = last ? ends->second : ends->first;
    return r.isEmpty() ? nullptr : &r;
}

// Rows after the last row of the nearest kept page before this one and
// before the first row of the nearest kept page after it.
DataControl::Segment DataControl::between(int page) const
{
    const QByteArray *low = nullptr;
    const QByteArray *high = nullptr;
    int lowPage = -1;
    int highPage = -1;
    for (auto it = m_known.pages.constBegin(); it != m_known.pages.constEnd(); ++it) {
        if (it.key() < page && it.key() > lowPage) {
            if (const QByteArray *r = pageEnd(it.key(), true)) {
                low = r;
                lowPage = it.key();
            }
        } else if (it.key() > page && (highPage < 0 || it.key() < highPage)) {
            if (const QByteArray *r = pageEnd(it.key(), false)) {
                high = r;
                highPage = it.key();
            }
        }
    }
    Segment out;
    for (const auto &[bound, forward] : {std::pair{low, true}, std::pair{high, false}}) {
        if (!bound)
            continue;
        QStringList either;
        for (const Segment &s : segments(anchorOf(*bound), forward)) {
            either.append(QStringLiteral("(") + s.where + QStringLiteral(")"));
            out.binds.append(s.binds);
        }
        out.where += QStringLiteral(" and (") + either.join(QStringLiteral(" or ")) + QStringLiteral(")");
    }
    return out;
}

// The columns a keyed read selects: the fields, then the order's values no
// field holds.
int DataControl::readColumns() const
{
    int columns = int(m_fields.size());
    for (const OrderTerm &t : m_order)
        columns += t.field < 0 ? 1 : 0;
    return columns;
}

// A read row's order values, where segments() looks for them.
DataControl::Row DataControl::anchorOf(const QByteArray &packed) const
{
    int extra = int(m_fields.size());
    Row r(m_fields.size());
    for (const OrderTerm &t : m_order)
        r.append(packedValue(packed, t.field >= 0 ? t.field : extra++));
    return r;
}

DataControl::Row DataControl::unpacked(const QByteArray &packed) const
{
    Row r;
    r.reserve(m_fields.size());
    for (int c = 0; c < m_fields.size(); ++c)
        r.append(packedValue(packed, c));
    return r;
}

bool DataControl::fetchPage(int page) const
{
    if (m_known.readFailed)
        return false;
    forgetHotPage(); // the page held may be dropped for the ones read
    // Rows read inside a unit may be undone with it; outside one, the
    // last unit has ended and what it left is in the file.
    m_readInUnit = m_conn.inUnit();
    const int walkWas = m_known.walk;
    m_known.walk = page == m_known.walkEnd + 1 ? m_known.walk + 1 : 0;
    const int first = page * PageSize;
    const int end = std::min(first + PageSize, m_known.count);
    // The places of the page the select fills: pinned rows keep theirs.
    QList<int> places;
    for (int i = first; i < end; ++i) {
        if (!m_known.pinned.contains(i))
            places.append(i);
    }
    const int n = int(places.size());
    QList<QByteArray> read;
    bool forward = true;
    bool ok = true;
    int ahead = 0; // rows read for the pages after this one
    int cacheLimit = MaxPages;
    QList<QByteArray> tail; // read backwards from the last row, for the page after this one
    // A snapshot holds the rows as they were counted, whatever was written since.
    const bool unchanged = n == 0 || !m_snapshot.isEmpty() || asCounted();
    // A list cut before its end no longer ends where the file's rows do:
    // nothing is counted back from its last row.
    const bool endKnown = unchanged && !m_known.cut;
    // Walking down: the pages after this one come with it, so a sort over
    // rows that tie on the first term is paid once for several pages. Only
    // once the list is being walked (each page after the one read just
    // before), twice as many each time up to WalkCells values: a single
    // Page Down reads one page. The cache holds them until the walk moves
    // on. Read by keys, only as far as the keys go.
    const auto walkAhead = [&](bool keysOnly = false) {
        const int walkPages = int(std::clamp<qsizetype>(WalkCells / (qsizetype(PageSize) * std::max(readColumns(), 1)),
                                                         WalkReadAhead, WalkPages));
        const int reach = m_known.walk <= 2 ? m_known.walk : walkPages + 1;
        cacheLimit = std::max(MaxPages, reach + 2);
        for (int p = page + 1; p < page + reach && p * PageSize < m_known.count && !m_known.pages.contains(p)
             && (!keysOnly || keysCover(p * PageSize, std::min(m_known.count, (p + 1) * PageSize)));
             ++p)
            ahead = std::min(m_known.count, (p + 1) * PageSize) - end;
    };
    // Far from the pages read, in a long list, the page is found by the
    // list's keys, read once for many pages and jumps.
    // A short list's keys may all be known since its count.
    const bool keyed = n > 0 && keysTerm() >= 0;
    const bool byKeys = keyed && keysCover(first, end);
    // A long list whose keys read from the file fill its places around the
    // rows held where they are shown (written through the list among them).
    const bool keysReadable = keyed && m_known.count > ScanBelow && !m_known.cut;
    const bool keysToRead = keysReadable && !byKeys && (!pageIsCheap(page) || m_known.anchorMovedAt == page);
    if (keysToRead || byKeys) {
        if (keysToRead) {
            if (m_readingLong)
                return false; // asked again while the long read runs: it will come
            // Under a progress when it may take long: where each read passes
            // through the table, or far from the keys read.
            auto *self = const_cast<DataControl *>(this);
            const int rowsAway = std::min(end - headRows(), m_known.count - tailRows() - first);
            const bool mayTakeLong = passEachRead(self->m_conn) || rowsAway > LongReadRows;
            if (mayTakeLong && deferFromPaint(page))
                return false;
            const LongRead done = runLong([this, first, end](Connection &c) { return extendKeys(c, first, end); }, mayTakeLong);
            if (done == LongRead::Cancelled) {
                m_known.walk = walkWas;
                m_moveCancelled = true;
                return false;
            }
            ok = done == LongRead::Done;
        }
        if (ok && m_known.pinned.isEmpty())
            walkAhead(true);
        ok = ok && readByKeys(first, end + ahead, &read);
    } else if (n > 0 && m_order.isEmpty()) {
        ok = readByOffset(first - int(std::distance(m_known.pinned.begin(), m_known.pinned.lowerBound(first))), n, &read);
    } else if (n > 0) {
        Row beforeKey;
        Row afterKey;
        const Row *before = nullptr;
        const Row *after = nullptr;
        // Next to the keys kept, read on from where they were read to: the
        // row that ends them may have moved since, and its page, read again
        // by its keys, holds it as it sorts now.
        if (first == headRows() && !m_known.headEnd.isEmpty()) {
            beforeKey = m_known.headEnd;
            before = &beforeKey;
        } else if (tailRows() > 0 && end == m_known.count - tailRows() && !m_known.tailEnd.isEmpty()) {
            afterKey = m_known.tailEnd;
            after = &afterKey;
        }
        // Read on from the last row shown above; pages left empty by rows
        // deleted elsewhere are passed over, not counted from the start.
        for (int p = page - 1; p >= 0 && !before; --p) {
            const auto it = m_known.pages.constFind(p);
            if (it == m_known.pages.constEnd())
                break;
            if (const QByteArray *r = pageEnd(it.key(), true)) {
                beforeKey = anchorOf(*r);
                before = &beforeKey;
            }
        }
        if (auto it = m_known.pages.constFind(page + 1); it != m_known.pages.constEnd() && !before) {
            if (const QByteArray *r = pageEnd(it.key(), false)) {
                afterKey = anchorOf(*r);
                after = &afterKey;
            }
        }
        // Once the file changed, the keys kept next to the page are where
        // it is read from: its places are counted from no end.
        auto *self = const_cast<DataControl *>(this);
        if (!unchanged && !before && !after && keyed && first > 0 && keysCover(first - 1, first)
            && keyedRowAt(self->m_conn, first - 1, &beforeKey))
            before = &beforeKey;
        if (!unchanged && !before && !after && keyed && keysCover(end, end + 1) && keyedRowAt(self->m_conn, end, &afterKey))
            after = &afterKey;
        const int selectRows = m_known.count - int(m_known.pinned.size());
        const int offset = first - int(std::distance(m_known.pinned.begin(), m_known.pinned.lowerBound(first)));
        // Once another workstation has written, places no longer match
        // the file: a page takes only rows between the pages kept around
        // it, so no row shows twice.
        const Segment within = unchanged ? Segment{} : between(page);
        if (before && unchanged && m_known.pinned.isEmpty() && m_known.excluded.isEmpty())
            walkAhead();
        // Rows that have a place already are left out after: a few more
        // are read to fill theirs.
        const int slack = unchanged ? 0 : PageSize / 4;
        if (first == 0 || before || offset == 0) {
            ok = readKeyed(before, true, n + ahead + slack, &read, within);
        } else if (after) {
            forward = false;
            ok = readKeyed(after, false, n + slack, &read, within);
        } else if (offset + n >= selectRows && endKnown) {
            // The end of the list: read backwards from its last row.
            forward = false;
            ok = readKeyed(nullptr, false, n, &read);
        } else if (endKnown && m_known.pinned.isEmpty() && m_known.excluded.isEmpty() && selectRows - offset <= 2 * PageSize) {
            // Near the end: this page and the rest of the list in one read
            // backwards from the last row, with no place to find first.
            forward = false;
            ok = readKeyed(nullptr, false, selectRows - offset, &read);
            tail = read.mid(0, std::max<qsizetype>(0, read.size() - n));
            read.remove(0, tail.size());
        } else if (offset <= selectRows - (offset + n) || !endKnown) {
            // Counted from the start: rows deleted elsewhere leave their
            // places empty at the end, as in the pages read in order.
            Row anchor;
            bool found = false;
            ok = locate(offset - 1, false, &anchor, &found) && (!found || readKeyed(&anchor, true, n + slack, &read, within));
        } else {
            forward = false;
            Row anchor;
            bool found = false;
            ok = locate(selectRows - (offset + n) - 1, true, &anchor, &found) && (!found || readKeyed(&anchor, false, n, &read));
        }
    }
    if (!ok) {
        // Another station writing a whole new content into the file (a
        // compaction, a restore) holds it past one wait: the page is read
        // again, for about a minute, before the list is cut.
        // Once one list has waited that minute in vain, the others of the
        // same spell give up at once: the user is told once, not once a
        // list after a minute each.
        static thread_local int waits = 0;
        static QElapsedTimer gaveUp;
        const bool busy = (m_conn.errorCode() & 0xff) == SQLITE_BUSY;
        // The user gave up waiting for the other station: the move is cancelled.
        if (busy && WhileLockWaits::givenUp()) {
            m_known.walk = walkWas;
            m_moveCancelled = true;
            return false;
        }
        const bool justGaveUp = gaveUp.isValid() && gaveUp.elapsed() < 60000;
        if (busy && waits < 12 && !justGaveUp && !writingWholeFile()) {
            ++waits;
            m_known.walk = walkWas;
            const bool again = fetchPage(page);
            --waits;
            return again;
        }
        if (busy && waits == 12)
            gaveUp.start();
        if (busy && !writingWholeFile()) {
            const_cast<DataControl *>(this)->m_error =
                QStringLiteral("Outra estação de trabalho está usando o arquivo de dados inteiro (uma compactação ou "
                               "restauração) há mais de um minuto. Feche esta janela e abra-a de novo quando a "
                               "outra estação terminar.");
        }
        readFailure(first);
        return false;
    }
    // A row another workstation changed may have moved here from a place
    // it has already: it stays there only.
    if (!unchanged && keyed && !byKeys && !keysToRead) {
        buildPlaced();
        const qsizetype found = read.size();
        read.removeIf([this, first, end](const QByteArray &r) { return placedElsewhere(r, first, end); });
        // Read on from a row another station moved since (renamed), every
        // row found has a place already: the page is read by the keys.
        if (found > 0 && read.isEmpty() && m_known.anchorMovedAt < 0 && keysReadable) {
            m_known.anchorMovedAt = page;
            m_known.walk = walkWas;
            const bool again = fetchPage(page);
            m_known.anchorMovedAt = -1;
            return again;
        }
        if (read.size() > n)
            read.resize(n);
    } else if (!unchanged && !keyed) {
        const int k = m_mainTable.isEmpty() ? -1 : const_cast<DataControl *>(this)->keyField(m_mainTable);
        QSet<qint64> shown;
        for (auto it = m_known.pages.constBegin(); it != m_known.pages.constEnd() && k >= 0; ++it) {
            for (const QByteArray &r : *it) {
                if (!r.isEmpty())
                    shown.insert(packedValue(r, k).toLongLong());
            }
        }
        if (!shown.isEmpty()) {
            for (QByteArray &r : read) {
                if (shown.contains(packedValue(r, k).toLongLong()))
                    r.clear();
            }
        }
    }
    // The count stays as of the last refresh: places the file's rows no
    // longer fill are of rows gone.
    QList<QByteArray> rows(end - first);
    for (int i = 0; i < n; ++i) {
        const int place = forward ? places[i] : places[n - 1 - i];
        if (i < read.size() && !read[i].isEmpty())
            rows[place - first] = std::move(read[i]);
        else if (!unchanged)
            rows[place - first] = goneRow();
    }
    // Read by the keys once the file changed, a row may sort far from its
    // place now: such a page tells no one where to read on from.
    const bool readByTheKeys = (keysToRead || byKeys) && !unchanged;
    const auto keepPage = [this, cacheLimit, readByTheKeys](int page, QList<QByteArray> rows) {
        // The current row's page stays: the row a form shows is the row
        // its edits go to, even if the file changed meanwhile. Past a
        // walk, the cache goes back to MaxPages.
        const int current = m_pos >= 0 && m_pos < m_known.count ? m_pos / PageSize : -1;
        while (m_known.pages.size() >= cacheLimit && !m_known.pageUse.isEmpty()) {
            const qsizetype i = m_known.pageUse.constFirst() != current ? 0 : 1;
            if (i >= m_known.pageUse.size())
                break;
            m_known.pages.remove(m_known.pageUse.takeAt(i));
        }
        if (m_known.placedBuilt) {
            for (int i = 0; i < rows.size(); ++i)
                place(rows[i], page * PageSize + i);
        }
        QPair<QByteArray, QByteArray> ends;
        for (const QByteArray &r : rows) {
            if (!r.isEmpty() && !isGoneRow(r)) {
                if (ends.first.isEmpty())
                    ends.first = r;
                ends.second = r;
            }
        }
        if (readByTheKeys)
            m_known.pageEnds.remove(page);
        else
            m_known.pageEnds.insert(page, ends);
        m_known.pages.insert(page, std::move(rows));
        m_known.pageState.insert(page, m_known.state);
        m_known.pageUse.removeAll(page);
        m_known.pageUse.append(page);
    };
    for (qsizetype i = n; i < read.size() && ahead > 0; i += PageSize) {
        const int next = page + 1 + int((i - n) / PageSize);
        QList<QByteArray> more(std::min(PageSize, m_known.count - next * PageSize));
        for (qsizetype j = 0; j < more.size() && i + j < read.size(); ++j)
            more[j] = std::move(read[i + j]);
        keepPage(next, std::move(more));
    }
    if (!tail.isEmpty() && end < m_known.count) {
        QList<QByteArray> last(std::min(PageSize, m_known.count - end));
        for (qsizetype j = 0; j < last.size() && j < tail.size(); ++j)
            last[last.size() - 1 - j] = std::move(tail[j]);
        keepPage(page + 1, std::move(last));
    }
    keepPage(page, std::move(rows));
    // Rows written through the list show the file's values, as in a page read again.
    if (!unchanged)
        refreshPinned(first, end);
    const int lastKept = page + std::max((ahead + PageSize - 1) / PageSize, tail.isEmpty() ? 0 : 1);
    for (int p = page; p <= lastKept; ++p)
        joinKeys(p);
    m_known.walkEnd = forward ? page + (ahead + PageSize - 1) / PageSize : -2;
    return true;
}

// A page read next to the keys kept joins them: dropped from the cache and
// shown again, it shows the rows it showed, in their places, not the file's
// rows found anew (shifted by rows deleted above, around a row written
// through the list that keeps its place).
void DataControl::joinKeys(int page) const
{
    const auto it = m_known.pages.constFind(page);
    if (it == m_known.pages.constEnd() || keysTerm() < 0 || !m_snapshot.isEmpty())
        return;
    const int head = headRows();
    const int tailStart = m_known.count - tailRows();
    const int first = page * PageSize;
    const int end = std::min(first + int(it->size()), tailStart);
    if (std::max(first, head) >= end)
        return;
    const bool toHead = first <= head;
    const bool toTail = end == tailStart;
    if (!toHead && !toTail)
        return;
    const int w = keyWidth();
    std::vector<qint64> keys;
    std::vector<qint64> ids;
    for (int i = std::max(first, head); i < end; ++i) {
        ids.clear();
        if (heldKeys(i, &ids))
            keys.insert(keys.end(), ids.begin(), ids.end());
        else
            keys.insert(keys.end(), size_t(w), GoneKey);
    }
    if (toHead)
        m_known.head.insert(m_known.head.end(), keys.begin(), keys.end());
    else
        m_known.tail.insert(m_known.tail.begin(), keys.begin(), keys.end());
    if (const QByteArray *r = pageEnd(page, toHead))
        (toHead ? m_known.headEnd : m_known.tailEnd) = anchorOf(*r);
}


const QByteArray *DataControl::packed(int index) const
{
    if (index < 0 || index >= m_known.count)
        return nullptr;
    const int page = index / PageSize;
    if (page == m_known.hotPage && isStale(page))
        forgetHotPage();
    // A walk reads every field of a row, row after row: the page read
    // last is held at hand (shared with the cache, so never stale memory).
    if (page != m_known.hotPage) {
        auto it = m_known.pages.constFind(page);
        if (it == m_known.pages.constEnd()) {
            if (!fetchPage(page))
                return nullptr;
            it = m_known.pages.constFind(page);
            if (it == m_known.pages.constEnd())
                return nullptr;
        }
        // A paint shows the rows as held and reads them again right after it.
        if (isStale(page) && !m_readingLong && !deferFromPaint(page) && refreshPage(page))
            it = m_known.pages.constFind(page);
        if (m_known.pageUse.isEmpty() || m_known.pageUse.constLast() != page) {
            m_known.pageUse.removeOne(page);
            m_known.pageUse.append(page);
        }
        m_known.hotRows = *it;
        m_known.hotPage = page;
    }
    const int offset = index % PageSize;
    const QList<QByteArray> &rows = std::as_const(m_known.hotRows);
    return offset < rows.size() && !rows.at(offset).isEmpty() && !isGoneRow(rows.at(offset)) ? &rows.at(offset) : nullptr;
}

void DataControl::forgetHotPage() const
{
    m_known.hotPage = -1;
    m_known.hotRows.clear();
}

// A page read before the keys came to cover its places may hold other
// rows there than the keys (the file changed between): it is read again
// by the keys, but for the current row's, whose row a form may show.
void DataControl::dropPagesUnlike(int first, int end) const
{
    const int current = m_pos >= 0 && m_pos < m_known.count ? m_pos / PageSize : -1;
    std::vector<qint64> ids;
    for (int page = first / PageSize; page * PageSize < end; ++page) {
        const auto it = m_known.pages.constFind(page);
        if (page == current || it == m_known.pages.constEnd())
            continue;
        bool same = true;
        for (int i = std::max(first, page * PageSize); same && i < std::min(end, page * PageSize + int(it->size())); ++i) {
            ids.clear();
            if (rowKeys(it->at(i - page * PageSize), &ids) && !m_known.pinned.contains(i))
                same = std::equal(ids.begin(), ids.end(), keysAt(i));
        }
        if (!same) {
            forgetHotPage();
            m_known.pages.remove(page);
            m_known.pageUse.removeAll(page);
        }
    }
}

// Pages holding row `index` or rows after it.
void DataControl::dropPagesFrom(int index) const
{
    forgetHotPage();
    const int page = index / PageSize;
    for (auto it = m_known.pages.begin(); it != m_known.pages.end();) {
        if (it.key() >= page) {
            m_known.pageUse.removeAll(it.key());
            it = m_known.pages.erase(it);
        } else {
            ++it;
        }
    }
}

void DataControl::setPosition(int pos)
{
    m_pos = std::clamp(pos, -1, recordCount());
    tellCurrentChanged();
}

bool DataControl::setAbsolutePosition(int index)
{
    if (index < 0 || index >= recordCount())
        return false;
    // A window's jump reads the row first, under the progress when long;
    // given up, the row stays where it was, so no label shows a row unread.
    if (index < m_known.count && !m_known.pinned.contains(index) && !readRows(index, index))
        return false;
    setPosition(index);
    return true;
}

void DataControl::moveFirst() { setPosition(recordCount() > 0 ? 0 : -1); }
void DataControl::moveLast() { setPosition(recordCount() - 1); }
void DataControl::moveNext() { setPosition(eof() ? recordCount() : m_pos + 1); }
void DataControl::movePrevious() { setPosition(bof() ? -1 : m_pos - 1); }

DataControl::WalkEnd DataControl::walkQuietly(const std::function<bool()> &visit)
{
    // A list cut before the walk lacks its rows past the cut, even once
    // the file reads again: all of it is not there to visit.
    if (m_known.cut) {
        m_error = QStringLiteral("A lista está incompleta: uma parte dela não pôde ser lida do arquivo de dados. "
                                 "Leia a lista de novo para tê-la inteira.");
        return WalkEnd::Unread;
    }
    if (!followFile())
        return WalkEnd::Stopped;
    const int shown = m_pos;
    WalkEnd end = WalkEnd::Whole;
    {
        const QSignalBlocker quiet(this);
        for (moveFirst(); !eof(); moveNext()) {
            // A row whose page could not be read is never visited as an
            // empty one; the cut may also come while visit() lets events run.
            m_moveCancelled = false;
            if (m_pos < m_known.count && !m_known.pinned.contains(m_pos) && !packed(m_pos) && m_moveCancelled) {
                end = WalkEnd::Stopped; // the user cancelled a long read of its keys
                break;
            }
            if (m_known.readFailed || m_known.cut) {
                end = WalkEnd::Unread;
                break;
            }
            if (isGone(m_pos))
                continue; // another station deleted it: nothing to visit
            if (!visit()) {
                end = WalkEnd::Stopped;
                break;
            }
        }
        if (m_known.cut)
            end = WalkEnd::Unread;
        // Cut now, unheard: the walk's caller says it, once.
        if (end == WalkEnd::Unread)
            applyReadFailure();
    }
    m_pos = std::clamp(shown, -1, recordCount());
    if (end == WalkEnd::Unread)
        tellCurrentChanged();
    return end;
}

// Windows ask for the same few names row after row (a whole register
// copied into a list): each name is looked for once.
int DataControl::fieldIndex(const QString &name) const
{
    // A reader asks for the same names in the same order row after row (a
    // walk, a register copied into a list): the name that came next last
    // time, or the first one again, is tried before the table of names. An
    // entry holds the field's own name, so fields read anew never match it.
    const int at = m_nextAsked < m_asked.size() ? m_nextAsked : 0;
    if (at < m_asked.size()) {
        const AskedName &a = m_asked.at(at);
        if (a.field < m_fields.size() && a.name == name && m_fields.at(a.field).name.constData() == a.fieldName.constData()) {
            m_nextAsked = at + 1;
            return a.field;
        }
    }
    const int found = lookUpField(name);
    if (m_nextAsked != m_asked.size() || found < 0 || m_asked.size() >= 64 || m_fields.at(found).name.isEmpty())
        m_asked.clear(); // the order broke off: learn it anew
    if (found >= 0 && !m_fields.at(found).name.isEmpty())
        m_asked.append(AskedName{name, found, m_fields.at(found).name});
    m_nextAsked = int(m_asked.size());
    return found;
}

int DataControl::lookUpField(const QString &name) const
{
    if (auto it = m_fieldCache.constFind(name); it != m_fieldCache.constEnd())
        return *it;
    int found = -1;
    for (int i = 0; i < m_fields.size() && found < 0; ++i) {
        if (sameName(m_fields[i].name, name))
            found = i;
    }
    const qsizetype dot = name.indexOf(u'.');
    if (found < 0 && dot > 0)
        found = originField(name.left(dot), name.mid(dot + 1));
    m_fieldCache.insert(name, found);
    return found;
}

int DataControl::originField(const QString &table, const QString &column) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (sameName(m_fields[i].table, table) && sameName(m_fields[i].column, column))
            return i;
    }
    return -1;
}

QVariant DataControl::valueAt(int index, int column) const
{
    if (index < 0 || index >= recordCount() || column < 0 || column >= m_fields.size())
        return {};
    if (index >= m_known.count)
        return m_known.added[index - m_known.count].value(column);
    if (auto it = m_known.pinned.constFind(index); it != m_known.pinned.constEnd())
        return it->value(column);
    const QByteArray *r = packed(index);
    return r ? packedValue(*r, column) : QVariant();
}

QVariant DataControl::value(const QString &field) const
{
    const int c = fieldIndex(field);
    if (c < 0 || bof() || eof())
        return {};
    return valueAt(m_pos, c);
}

QString DataControl::text(const QString &field) const
{
    // The name is looked up once: a second lookup would break the order of
    // names a reader asks row after row (fieldIndex).
    const int c = fieldIndex(field);
    if (c < 0 || bof() || eof())
        return {};
    const QVariant v = valueAt(m_pos, c);
    if (v.isNull())
        return {};
    if (m_fields[c].isDate)
        return dateFromStorage(v);
    return v.toString();
}

bool DataControl::findFirst(const QString &field, const QVariant &wanted)
{
    const int c = fieldIndex(field);
    if (c < 0)
        return fail(QStringLiteral("Campo %1 não encontrado.").arg(field));
    bool numeric = false;
    const double wantedNumber = wanted.toDouble(&numeric);
    for (int i = 0; i < recordCount(); ++i) {
        const QVariant v = valueAt(i, c);
        bool ok = false;
        const double n = v.toDouble(&ok);
        const bool match = (numeric && ok) ? n == wantedNumber
                                           : sameName(v.toString(), wanted.toString()) && !v.isNull();
        if (match) {
            setPosition(i);
            return true;
        }
    }
    return false;
}

bool DataControl::resolve(const QString &name, Target *t)
{
    const int idx = fieldIndex(name);
    if (idx >= 0 && !m_fields[idx].table.isEmpty()) {
        *t = {m_fields[idx].table, m_fields[idx].column};
        return true;
    }
    QString table = m_mainTable;
    QString column = name;
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0) {
        table = name.left(dot);
        column = name.mid(dot + 1);
    }
    if (table.isEmpty() || !m_conn.hasColumn(table, column))
        return fail(QStringLiteral("O campo %1 não pode ser gravado.").arg(name));
    *t = {table, column};
    return true;
}

bool DataControl::convert(const Target &t, const QVariant &in, QVariant *out)
{
    *out = in;
    if (schemaSaysNumber(t.table, t.column) && in.typeId() == QMetaType::QString) {
        // A number column takes numbers or their plain text: an empty box
        // is Null, and any other text ("1.234,56", "1e3") is refused.
        const QString s = in.toString().trimmed();
        bool whole = false;
        const qint64 i = s.toLongLong(&whole);
        const std::optional<double> n = money::parsePlain(s);
        if (s.isEmpty())
            *out = QVariant();
        else if (whole && n)
            *out = i;
        else if (n)
            *out = *n;
        else
            return fail(QStringLiteral("Valor inválido: %1").arg(in.toString()));
        return true;
    }
    if (!schemaSaysDate(t.table, t.column))
        return true;
    if (in.typeId() == QMetaType::QDate) {
        *out = toStorage(in.toDate());
        return true;
    }
    bool ok = true;
    *out = dateToStorage(in.toString(), &ok);
    if (!ok)
        return fail(QStringLiteral("Data inválida: %1").arg(in.toString()));
    return true;
}

bool DataControl::rereadRow(Row *r)
{
    // Columns the select computes (a case, a join's text) follow the write.
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (k < 0)
        return false;
    QVariantList params = m_params;
    params.append(r->value(k));
    QSqlQuery q = m_conn.query(QStringLiteral("select * from (%1) where %2 = ?").arg(selectSql(), quotedName(outerName(k))),
                               params);
    // A row the select no longer finds keeps the values just written.
    if (!q.next() || q.value(k) != r->value(k))
        return false;
    for (int c = 0; c < m_fields.size(); ++c)
        (*r)[c] = q.value(c);
    return true;
}

// Rows of a page written through the list keep their places; once the file
// changed they show its values, and one another station deleted shows so.
void DataControl::refreshPinned(int first, int end) const
{
    auto *self = const_cast<DataControl *>(this);
    for (auto it = m_known.pinned.lowerBound(first); it != m_known.pinned.end() && it.key() < end;) {
        if (self->followWritten(&*it) != InFile::Gone) {
            ++it;
            continue;
        }
        QList<QByteArray> &rows = m_known.pages[it.key() / PageSize];
        if (it.key() % PageSize < rows.size())
            rows[it.key() % PageSize] = goneRow();
        it = m_known.pinned.erase(it);
    }
}

// A row written or added through the list, read again: the file's values.
// Out of the list by the user's own write, it stays as written while the
// file holds it; by another station's (deleted, or out of the list's
// condition), it is gone from the list as any row. Unread (another
// station's lock), it stays as held, read again at the next move.
DataControl::InFile DataControl::followWritten(Row *r)
{
    if (rereadRow(r))
        return InFile::Here;
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (k < 0)
        return InFile::Here;
    const InFile in = mainRowInFile(r->value(k));
    if (in == InFile::Unread)
        m_error.clear();
    if (in == InFile::Here && !m_known.outByOwnWrite.contains(r->value(k).toLongLong()))
        return InFile::Gone;
    return in;
}

// Whether the main table's row of this key is in the list's condition now.
bool DataControl::inList(const QVariant &key)
{
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (k < 0)
        return false;
    Row probe(m_fields.size());
    probe[k] = key;
    return rereadRow(&probe);
}

int DataControl::keyField(const QString &table)
{
    return originField(table, tableKeyColumn(table));
}

bool DataControl::update(const QVariantMap &values)
{
    return write(values, QString());
}

bool DataControl::updateLoaded(const QVariantMap &values, const QString &changed)
{
    return write(values, changed);
}

// An empty changed writes without comparing with what the list read.
bool DataControl::write(const QVariantMap &values, const QString &changed)
{
    m_error.clear();
    m_refusedAsChanged = false;
    if (bof() || eof())
        return fail(QStringLiteral("Não há registro corrente."));
    struct Write {
        QStringList columns;
        QVariantList values;
        QList<QPair<int, QVariant>> cached;
    };
    QMap<QString, Write> writes;
    beginWrite();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        Target t;
        QVariant v;
        if (!resolve(it.key(), &t) || !convert(t, it.value(), &v))
            return false;
        Write &w = writes[t.table];
        w.columns.append(quotedName(t.column) + QStringLiteral(" = ?"));
        w.values.append(v);
        for (int i = 0; i < m_fields.size(); ++i) {
            if (sameName(m_fields[i].table, t.table) && sameName(m_fields[i].column, t.column))
                w.cached.append({i, v});
        }
    }
    valueAt(m_pos, 0); // its page read before the unit, which may be undone
    Transaction tx(m_conn);
    if (!tx.ok())
        return fail(tx.lastError());
    // Whether the row is in the list before the write: if the row is out of
    // it after, the write took it out (not another station).
    const int mainKey = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    const bool wasInList = mainKey >= 0 && inList(valueAt(m_pos, mainKey));
    if (!changed.isEmpty()) {
        Guard guard(m_conn);
        for (auto it = writes.constBegin(); it != writes.constEnd() && guard.ok(); ++it) {
            QStringList columns;
            for (const auto &[field, v] : it->cached) {
                if (!columns.contains(m_fields[field].column, Qt::CaseInsensitive))
                    columns.append(m_fields[field].column);
            }
            guard.unchanged(loaded(it.key(), columns), changed);
        }
        if (!guard.ok()) {
            m_refusedAsChanged = guard.changedElsewhere();
            tx.rollback();
            return fail(guard.refusal());
        }
    }
    for (auto it = writes.constBegin(); it != writes.constEnd(); ++it) {
        const int k = keyField(it.key());
        if (k < 0)
            return fail(QStringLiteral("A tabela %1 não pode ser gravada por esta lista.").arg(it.key()));
        QVariantList params = it->values;
        params.append(valueAt(m_pos, k));
        const QString sql = QStringLiteral("update %1 set %2 where %3 = ?")
                                .arg(quotedName(it.key()), it->columns.join(QStringLiteral(", ")),
                                     quotedName(tableKeyColumn(it.key())));
        if (!m_conn.exec(sql, params))
            return fail(m_conn.lastError());
        // Writes go by key: a row another workstation deleted is not there.
        if (m_conn.changes() == 0)
            return fail(QStringLiteral("O registro foi excluído por outro usuário."));
    }
    if (!tx.commit())
        return fail(tx.lastError());
    endWrite();
    // A joined table's row is shared by other rows of the list: they may
    // now sort elsewhere, as after another workstation's write.
    for (auto it = writes.constBegin(); it != writes.constEnd(); ++it)
        m_known.rowsMoved = m_known.rowsMoved || !sameName(it.key(), m_mainTable);
    Row *r = nullptr;
    if (m_pos >= m_known.count) {
        r = &m_known.added[m_pos - m_known.count];
    } else if (auto it = m_known.pinned.find(m_pos); it != m_known.pinned.end()) {
        r = &*it;
    } else if (const QByteArray *read = packed(m_pos)) {
        const Row copy = unpacked(*read);
        keepOutOfPages(copy);
        r = &*m_known.pinned.insert(m_pos, copy);
    }
    if (r) {
        for (const Write &w : std::as_const(writes)) {
            for (const auto &[column, v] : w.cached)
                (*r)[column] = v;
        }
        const qint64 key = mainKey < 0 ? 0 : r->value(mainKey).toLongLong();
        if (rereadRow(r))
            m_known.outByOwnWrite.remove(key);
        else if (wasInList)
            m_known.outByOwnWrite.insert(key);
    }
    if (m_model)
        Q_EMIT m_model->dataChanged(m_model->index(m_pos, 0),
                                    m_model->index(m_pos, m_model->columnCount() - 1));
    tellCurrentChanged();
    return true;
}

bool DataControl::addNew(const QVariantMap &values)
{
    m_error.clear();
    QString table;
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        Target t;
        QVariant v;
        if (!resolve(it.key(), &t) || !convert(t, it.value(), &v))
            return false;
        if (!table.isEmpty() && !sameName(table, t.table))
            return fail(QStringLiteral("Uma inclusão grava uma só tabela."));
        table = t.table;
        columns.append(quotedName(t.column));
        marks.append(QStringLiteral("?"));
        params.append(v);
    }
    if (table.isEmpty())
        table = m_mainTable;
    if (table.isEmpty())
        return fail(QStringLiteral("Não há tabela para a inclusão."));
    const QString sql = columns.isEmpty()
        ? QStringLiteral("insert into %1 default values").arg(quotedName(table))
        : QStringLiteral("insert into %1 (%2) values (%3)")
              .arg(quotedName(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    beginWrite();
    if (!m_conn.exec(sql, params))
        return fail(m_conn.lastError());
    m_lastKey = m_conn.lastInsertId();
    endWrite();

    // Read the stored row back, so defaults and the new key show.
    QSqlQuery q = m_conn.query(QStringLiteral("select rowid as \"_rowid\", * from %1 where rowid = ?")
                                   .arg(quotedName(table)), {m_lastKey});
    QSqlRecord rec;
    if (q.next())
        rec = q.record();
    Row r;
    for (const Field &f : std::as_const(m_fields)) {
        if (!sameName(f.table, table)) {
            r.append(QVariant());
            continue;
        }
        const int i = sameName(f.column, QLatin1String("rowid")) ? 0 : rec.indexOf(f.column);
        r.append(i >= 0 ? rec.value(i) : QVariant());
    }
    if (sameName(table, m_mainTable)) {
        keepOutOfPages(r);
        // Added out of the list's condition: it stays as added.
        const int k = keyField(m_mainTable);
        if (k >= 0 && !inList(r.value(k)))
            m_known.outByOwnWrite.insert(r.value(k).toLongLong());
    }
    const int at = recordCount();
    if (m_model)
        m_model->beginInsertRows({}, at, at);
    m_known.added.append(r);
    if (m_model)
        m_model->endInsertRows();
    setPosition(at);
    return true;
}

bool DataControl::deleteCurrent()
{
    m_error.clear();
    if (bof() || eof())
        return fail(QStringLiteral("Não há registro corrente."));
    const int k = keyField(m_mainTable);
    if (k < 0)
        return fail(QStringLiteral("A tabela %1 não pode ser excluída por esta lista.").arg(m_mainTable));
    beginWrite();
    if (!m_conn.exec(QStringLiteral("delete from %1 where %2 = ?")
                         .arg(quotedName(m_mainTable), quotedName(tableKeyColumn(m_mainTable))),
                     {valueAt(m_pos, k)}))
        return fail(m_conn.lastError());
    // A row another workstation deleted meanwhile: nothing was deleted here.
    if (m_conn.changes() == 0)
        return fail(QStringLiteral("O registro foi excluído por outra estação."));
    endWrite();
    forgetCurrent();
    return true;
}

void DataControl::forgetCurrent()
{
    if (bof() || eof())
        return;
    m_known.changes = totalChanges(m_conn);
    const int at = m_pos;
    // A snapshot still holds the row: it must not come back with a page.
    if (!m_snapshot.isEmpty() && at < m_known.count && !m_known.pinned.contains(at)) {
        if (const QByteArray *read = packed(at))
            keepOutOfPages(unpacked(*read));
    }
    if (m_model)
        m_model->beginRemoveRows({}, at, at);
    if (at >= m_known.count) {
        m_known.added.removeAt(at - m_known.count);
    } else {
        removeKnownRow(at);
    }
    if (m_model)
        m_model->endRemoveRows();
    setPosition(recordCount() == 0 ? -1 : std::min(at, recordCount() - 1));
}

// The main table's row of this key, by key: Here, Gone, or Unread
// (lastError() saying why) when the file could not be read.
DataControl::InFile DataControl::mainRowInFile(const QVariant &key)
{
    const QVariant found = m_conn.scalar(QStringLiteral("select count(*) from %1 where %2 = ?")
                                             .arg(quotedName(m_mainTable), quotedName(tableKeyColumn(m_mainTable))),
                                         {key});
    if (m_conn.failed()) {
        m_error = m_conn.lastError();
        return InFile::Unread;
    }
    return found.toInt() > 0 ? InFile::Here : InFile::Gone;
}

DataControl::InFile DataControl::currentInFile()
{
    m_error.clear();
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (bof() || eof() || k < 0)
        return InFile::Gone;
    // A row shown as gone may only have left the list's condition (another
    // station received it): asked by its key, where the keys kept know it.
    const bool shownGone = isGone(m_pos);
    QVariant key;
    if (shownGone) {
        if (keysTerm() >= 0 && keysCover(m_pos, m_pos + 1) && keysAt(m_pos)[0] != GoneKey)
            key = keysAt(m_pos)[0];
        else if (m_known.goneKeys.contains(m_pos))
            key = m_known.goneKeys.value(m_pos);
        else
            return InFile::Gone;
    } else {
        key = valueAt(m_pos, k);
        if (key.isNull())
            return m_error.isEmpty() ? InFile::Gone : InFile::Unread;
    }
    InFile answer = InFile::Unread;
    // Another station holding the file: the progress past a second.
    whileLockShown([&] {
        answer = mainRowInFile(key);
        return true;
    });
    if (answer != InFile::Here)
        return answer;
    return shownGone ? InFile::Left : InFile::Here;
}

RowSnapshot DataControl::loaded(const QString &table, const QStringList &columns)
{
    RowSnapshot s;
    s.table = table;
    s.keyColumn = tableKeyColumn(table);
    const int k = keyField(table);
    if (k < 0 || bof() || eof())
        return s;
    s.key = valueAt(m_pos, k);
    for (const QString &column : columns) {
        const int f = originField(table, column);
        if (f < 0)
            continue;
        s.columns.append(column);
        s.values.append(valueAt(m_pos, f));
    }
    s.found = !s.key.isNull();
    return s;
}

int DataControl::pageRows()
{
    return PageSize;
}

DataModel *DataControl::model()
{
    if (!m_model)
        m_model = std::make_unique<DataModel>(this);
    return m_model.get();
}

DataModel::DataModel(DataControl *control)
    : m_control(control)
{
    reload();
}

void DataModel::reload()
{
    // The rows read anew replace those held while they were read.
    release();
    beginResetModel();
    m_columns.clear();
    for (int i = 0; i < m_control->fieldCount(); ++i) {
        if (!m_control->isHiddenField(i))
            m_columns.append(i);
    }
    endResetModel();
}

int DataModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_heldFirst >= 0 ? m_heldCount : m_control->recordCount();
}

int DataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

void DataModel::hold(int first, int last)
{
    release();
    QList<QVariantList> rows;
    for (int r = std::max(first, 0); r <= last && r < rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < columnCount(); ++c)
            row.append(data(index(r, c), Qt::DisplayRole));
        rows.append(row);
    }
    m_held = rows;
    m_heldCount = rowCount();
    m_heldFirst = std::max(first, 0);
}

void DataModel::release()
{
    m_held.clear();
    m_heldFirst = -1;
}

QVariant DataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    if (m_heldFirst >= 0)
        return m_held.value(index.row() - m_heldFirst).value(index.column(), QString());
    const int field = m_columns.value(index.column(), -1);
    // Read first: whether the row is gone is known once its page is.
    const QVariant v = m_control->valueAt(index.row(), field);
    if (m_control->isGone(index.row()))
        return QStringLiteral("#Excluído");
    if (v.isNull())
        return QString();
    if (m_control->isDateField(field))
        return dateFromStorage(v);
    return v;
}

QVariant DataModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Vertical)
        return section + 1;
    return m_control->fieldName(m_columns.value(section, -1));
}

} // namespace db
