#include "datacontrol.h"

#include "arquivo.h"
#include "platform/money/money.h"

#include "dates.h"
#include "keysort.h"
#include "schema.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QCoreApplication>
#include <QTimer>
#include <QSqlRecord>
#include <atomic>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>

#include <malloc.h>
#include <sqlite3.h>

namespace db {

namespace {
constexpr int PageSize = 64;
// Enough for a grid's screenful and the pages around it; a scroll bar
// dragged end to end leaves no more than this behind.
constexpr int MaxPages = 16;
// A walk reads up to this many values at a time (rows times the columns
// read), and never fewer pages than nearly the whole cache, so a wide list
// (130 columns) stays within a few megabytes.
constexpr int WalkReadAhead = MaxPages - 2;
constexpr qsizetype WalkCells = qsizetype(1) << 19;
// Nor more rows than this at a time, so a narrow list walked in the grid
// never waits long for one read.
constexpr int WalkPages = 64;
// A list of at most this many rows has its totals read again by its keys
// once the file changed.
constexpr int ShortList = 5000;
// How long a row read again by its key waits for another station's lock
// before the rows held are shown as they are.
constexpr int BriefLockWait = 100;
// How long rows a lock kept stale stay as they are before a paint tries
// them again.
constexpr int StaleRetryMs = 500;
// The keys' pass holds the file's read lock for at most about this long
// at a time (another station's save waits for it, Slicing::wholeMs): past
// it, the pass is read again in slices of the main table's keys, each of
// about 20 ms (nextSliceWidth).
constexpr int TrimAfterRows = 100'000;
// A main table walked whole in one read past this many rows holds the file
// longer than the pass's limit (some 1.5 million rows a second here, with
// a few joined rows sought for each).
constexpr qint64 RowsWalkedWhole = 50'000;
DataControl::Slicing &slicing()
{
    static DataControl::Slicing s;
    return s;
}
// A Null key of a left-joined table, among the keys kept: no key the
// engine makes is this.
constexpr qint64 NullKey = std::numeric_limits<qint64>::min();

// A wait for work on other threads (the pass's readers, a pass behind)
// keeps the progress alive; past a moment, as a statement's wait for
// another station's lock would, it shows it and takes its "Cancelar".
class OtherThreadsWait {
public:
    OtherThreadsWait() { m_waited.start(); }
    // Whether the user waits on; each call waits a millisecond.
    bool goOn()
    {
        const bool on = m_waited.elapsed() <= 50 || WhileLockWaits::keepWaiting();
        workGoesOn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return on;
    }

private:
    QElapsedTimer m_waited;
};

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

// A row the user's own write took out of the list's condition, in a page:
// its values are the file's, read apart (Known::ownOut).
const QByteArray &ownRowMark()
{
    static const QByteArray own(2, '\0');
    return own;
}

bool isOwnRow(const QByteArray &r)
{
    return r.size() == 2;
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

std::function<void(const QString &)> &followObserver()
{
    static std::function<void(const QString &)> f;
    return f;
}

std::function<void(const QString &, int)> &copyObserver()
{
    static std::function<void(const QString &, int)> f;
    return f;
}

// Calls f(i, depth) for each character of sql from `from` on outside
// texts, quoted names and brackets ("[Data from]"), but its parentheses;
// f returns false to stop.
template <typename F>
void scanUnquoted(const QString &sql, qsizetype from, F f)
{
    int depth = 0;
    QChar closing;
    for (qsizetype i = from; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            closing = c;
        else if (c == u'[')
            closing = u']';
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (!f(i, depth))
            return;
    }
}

// Where the select's first top-level "from" starts; -1 when none.
qsizetype fromAt(const QString &sql)
{
    qsizetype at = -1;
    scanUnquoted(sql, 0, [&](qsizetype i, int depth) {
        const QChar c = sql.at(i);
        if (depth == 0 && (c == u'f' || c == u'F') && i > 0 && (sql.at(i - 1).isSpace() || sql.at(i - 1) == u')')
            && QStringView(sql).mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) == 0
            && (i + 4 >= sql.size() || sql.at(i + 4).isSpace() || sql.at(i + 4) == u'(')) {
            at = i;
            return false;
        }
        return true;
    });
    return at;
}

// The select with what its texts and quoted names hold blanked: a word
// there ('sem limit') starts no clause.
QString withoutTexts(QString sql)
{
    QChar closing;
    for (QChar &c : sql) {
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
            else
                c = u' ';
        } else if (c == u'\'' || c == u'"') {
            closing = c;
        } else if (c == u'[') {
            closing = u']';
        }
    }
    return sql;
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

// The select with its condition holding for every row, the values bound
// in it still in their places: a row of its tables as the file holds it
// now, whatever those values. Empty when that would read other rows than
// the select's own (tables listed with commas, their joins in the
// condition; groups; selects joined by union).
QString everyRowOf(const QString &select)
{
    const qsizetype from = fromAt(select);
    if (from < 0)
        return {};
    static const QRegularExpression word(QStringLiteral("^(where|group|order|limit|window|having|union|except|intersect)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    qsizetype where = -1;
    qsizetype end = select.size();
    bool refused = false;
    scanUnquoted(select, from + 4, [&](qsizetype i, int depth) {
        const QChar c = select.at(i);
        const QChar before = select.at(i - 1);
        if (depth != 0)
            return true;
        if (c == u',' && where < 0) {
            refused = true;
        } else if (c.isLetter() && !before.isLetterOrNumber() && before != u'_' && before != u'.') {
            const auto m = word.match(QStringView(select).mid(i));
            const QString w = m.captured(1).toLower();
            if (!m.hasMatch())
                return true;
            if (w == QLatin1String("where") && where < 0)
                where = i + 5;
            else if (w == QLatin1String("order") || w == QLatin1String("limit"))
                end = std::min(end, i);
            else if (w != QLatin1String("where"))
                refused = true;
        }
        return !refused;
    });
    if (refused)
        return {};
    if (where < 0 || where > end)
        return select;
    return select.left(where) + QStringLiteral(" 1 or (") + select.mid(where, end - where) + QStringLiteral(") ") + select.mid(end);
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

// What the keys' pass read: each place's keys and shares, in the list's order.
struct DataControl::PassRead {
    enum { Whole, GaveUp, Failed } end = Failed;
    int count = 0;
    std::vector<qint64> keys;
    Shares shares;
    QVariantList totals; // when they are not all sums
    QString error;
    // A pass following the file: each place's shares, and whether its row
    // was met.
    Shares followed;
    std::vector<std::uint8_t> found;
    // Each place's row, read whole beside its key (Pass::rowColumns).
    QList<QByteArray> rows;
    // Rows of a table whose keys the engine gives again were added or
    // taken out during a sliced pass (a posting saved again comes back
    // under other rowids): its rows may miss it.
    bool rewritten = false;
};

// Everything the keys' pass reads, by value, so it may run on a thread of
// its own while the list is shown.
struct DataControl::Pass {
    QString whole;  // the pass in one read
    // The same through the main table rather than an index of it, when the
    // engine would seek that table's rows (wholeThroughTable) and most of
    // them are in the list (counted from rowsFrom, as far as a tenth of it).
    QString scanned;
    QString rowsFrom;
    QString mainTable;
    QString sliced; // the same by ranges of the main table's keys; empty: none
    // The same, the engine left to choose: through an index of the
    // condition, if one keeps its rows in key order.
    QString slicedByIndex;
    QString slicedNulls; // read after the ranges: the rows no range holds
    QString range;  // the main table's first and last key
    QString totals; // the totals read after it, when they are not all sums
    int totalCount = 0;
    QVariantList params;
    QList<SortTerm> terms;
    bool engineSorts = false;
    int keysTerm = 0;
    int width = 1;
    int shares = 0; // where each row's shares begin
    int totalColumns = 0;
    // A read of every row (a printout): each row's columns, packed, stand
    // before its terms, and the rows come in the list's order beside the
    // keys (0: the keys alone).
    int rowColumns = 0;
    bool keysGivenAgain = false; // the main table's keys are its rowids
    // The slices read no more than one read would (every row of the main
    // table, or each its own keys' part of an index): a long list's try of
    // one read is time lost.
    bool slicesReadNoMore = false;
    // Its one read walks every row of a long main table (through a covering
    // index too): it cannot end within its limit, so trying is time lost.
    bool wholeWalksLongTable = false;
    // The places whose shares a pass reads again (a long list following
    // the file), by their one key each.
    std::shared_ptr<const std::vector<qint64>> places;
    Slicing slices; // as the pass was planned: a thread of its own reads no setting shared
    // The keys of a long list's first page, taken from the rows read before
    // they are sorted, for a list that waits for them.
    struct FirstPage {
        std::atomic<bool> decided{false}; // whether it is wanted is known
        std::atomic<bool> wanted{false};
        std::atomic<bool> ready{false};
        std::vector<qint64> keys; // once ready
    };
    // Read whole (stopping past limitMs, when not 0), or in slices.
    PassRead run(Connection &c, qint64 limitMs, bool inSlices, const std::atomic<bool> *stop = nullptr,
                 FirstPage *first = nullptr) const;
    // Whole when that takes but a moment (Slicing::wholeMs); past it, or
    // when it reads the whole main table, in slices.
    PassRead runAll(Connection &c, const std::atomic<bool> *stop = nullptr, FirstPage *first = nullptr);
    void chooseWay(Connection &c);
    void align(PassRead &r) const;
    // Told as the pass begins: counting the list, or following its shares.
    void tellRead(const QString &statement) const;

private:
    struct Part;
    struct Ranges;
    using Range = std::pair<qint64, __int128>; // from a main key to one past its end
    int readInto(Part &p, Connection &c, const QString &statement, const QVariantList &binds, qint64 limit,
                 std::vector<qint64> *inOrder) const;
    int readRanges(Part &p, Connection &c, Ranges &r, const std::atomic<bool> *stop,
                   const std::function<void()> &afterFirst) const;
    int readSlices(Part &p, Connection &c, qint64 low, qint64 top, const std::atomic<bool> *stop) const;
};

// A keys' pass running behind a list's first page, on a thread and a
// connection of its own: the user and the other station wait for none of it.
class DataControl::Behind {
public:
    // choosing: a pass behind a list whose first page the engine may not
    // give in time; the list tells it (decideFirstPage) as soon as it knows.
    // tell: told on its thread once the pass is done.
    Behind(const QString &path, std::unique_ptr<Pass> pass, DataControl *tell, bool choosing = false)
        : m_pass(std::move(pass)), m_tell(tell), m_choosing(choosing), m_thread([this, path] { run(path); })
    {
    }
    ~Behind()
    {
        m_stop = true;
        {
            const std::lock_guard lock(m_handleLock);
            if (m_handle)
                sqlite3_interrupt(m_handle);
        }
        m_thread.join();
    }
    Behind(const Behind &) = delete;
    Behind &operator=(const Behind &) = delete;
    bool done() const { return m_done.load(std::memory_order_acquire); }
    // Whether the list waits for its first rows: the pass then gives their
    // keys before it sorts the others.
    void decideFirstPage(bool wanted)
    {
        m_first.wanted = wanted;
        m_first.decided.store(true, std::memory_order_release);
    }
    const std::vector<qint64> *firstPage() const { return m_first.ready.load(std::memory_order_acquire) ? &m_first.keys : nullptr; }
    PassRead &read() { return m_read; } // once done
    // The file's version and the connection's changes as the pass began:
    // what changed since is followed as after any refresh.
    qint64 dataVersion = -1;
    qint64 changes = 0;

private:
    void run(const QString &path)
    {
        {
            Connection c;
            // Given up, a wait for another station's lock ends at once.
            const WhileLockWaits stops([this] { return !m_stop.load(); });
            if (c.open(path)) {
                setHandle(c.handle());
                m_read = m_pass->runAll(c, &m_stop, m_choosing ? &m_first : nullptr);
                if (m_pass->places && m_read.end == PassRead::Whole)
                    m_pass->align(m_read);
                setHandle(nullptr);
            } else {
                m_read.error = c.lastError();
            }
        }
        m_done.store(true, std::memory_order_release);
        // Taken at once, not at the next look of the list's timer.
        if (m_tell)
            QMetaObject::invokeMethod(m_tell, [t = m_tell] { t->behindTick(); }, Qt::QueuedConnection);
    }
    void setHandle(sqlite3 *h)
    {
        const std::lock_guard lock(m_handleLock);
        m_handle = h;
    }

    std::unique_ptr<Pass> m_pass;
    DataControl *m_tell = nullptr;
    Pass::FirstPage m_first;
    PassRead m_read;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::mutex m_handleLock;
    sqlite3 *m_handle = nullptr;
    bool m_choosing = false;
    std::thread m_thread; // last: it starts once the rest is made
};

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

void DataControl::setFollowObserver(std::function<void(const QString &sql)> observer)
{
    followObserver() = std::move(observer);
}

DataControl::Slicing DataControl::setSlicing(Slicing s)
{
    return std::exchange(slicing(), std::move(s));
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
}

void DataControl::keepSourceShown()
{
    if (m_shownSource.isEmpty())
        return; // nothing read yet
    m_source = m_shownSource;
    m_params = m_shownParams;
    m_totalExpressions = m_shownTotals;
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

struct DataControl::ShownPlan {
    Plan plan;
    QString readInner;
    int totalColumns = 0;
    QStringList shares;
    std::shared_ptr<const Pass> pass;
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
    applyPlan(*it);
    return true;
}

void DataControl::applyPlan(const Plan &plan)
{
    dropSnapshot();
    m_fields = plan.fields;
    m_fieldCache.clear();
    m_fieldList.clear();
    m_asked.clear();
    m_nextAsked = 0;
    m_mainTable = plan.mainTable;
    m_sql = plan.sql;
    m_outerNames = plan.outerNames;
    m_inner = plan.inner;
    m_order = plan.order;
    for (auto k = plan.keyColumns.constBegin(); k != plan.keyColumns.constEnd(); ++k)
        m_keyColumns.insert(k.key(), k.value());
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

namespace {
// An inner join on the joined table's key leaves rows out, but repeats
// none, no more than a left join does (the policies with their client).
QString innerAsLeft(const QString &sql)
{
    static const QRegularExpression inner(QStringLiteral("\\binner\\s+join\\b"), QRegularExpression::CaseInsensitiveOption);
    return QString(sql).replace(inner, QStringLiteral("left join"));
}
} // namespace

// The inner select's from clause and condition when its from clause is a
// chain of left joins on the joined tables' keys, keeping only the joins
// that `reads` or the condition name: a left join on a key adds no rows,
// and SQLite's own omission does not reach a chain of them (nor lets an
// index cover the rows while a join's column is read). Empty otherwise.
// counting: inner joins on keys too, for a count that only has to be about
// right (they leave out a row that has lost its joined one).
QString DataControl::prunedFrom(const QString &reads, bool counting) const
{
    QString first;
    QList<KeyJoin> joins;
    qsizetype end = 0;
    const QString inner = counting ? innerAsLeft(m_inner) : m_inner;
    if (!m_snapshot.isEmpty() || !const_cast<DataControl *>(this)->keyJoins(inner, &first, &joins, &end))
        return {};
    const QString rest = inner.mid(end);
    QStringList kept;
    QString named = reads + u' ' + rest;
    for (qsizetype i = joins.size() - 1; i >= 0; --i) {
        if (namePattern(QStringLiteral("\\b%1\"?\\.").arg(QRegularExpression::escape(joins[i].name))).match(named).hasMatch()) {
            kept.prepend(joins[i].text);
            named += u' ' + joins[i].text;
        }
    }
    return QStringLiteral("%1 %2 %3").arg(first, kept.join(u' '), rest);
}

// Totals that are not all sums: read by a statement of their own.
QString DataControl::totalsSql() const
{
    return QStringLiteral("select %1 from (%2)").arg(m_totalExpressions.join(QStringLiteral(", ")), withoutOrder(m_sql));
}

bool DataControl::refresh()
{
    return readAll({});
}

// The list as shown, taken out of the control (a long list's keys and
// shares are not copied): a read that fails puts it back.
DataControl::Shown DataControl::takeShown()
{
    const bool planned = m_planned && m_snapshot.isEmpty() && m_plannedSource == m_shownSource && m_known.dataVersion >= 0;
    Shown out{m_shownSource, m_shownParams, m_shownTotals, m_totals, absolutePosition(),
              m_planned ? m_plannedSchema : -1, std::exchange(m_known, Known()), nullptr};
    if (planned)
        out.plan = std::make_shared<const ShownPlan>(
            ShownPlan{Plan{m_fields, m_mainTable, m_sql, m_outerNames, m_inner, m_order, m_keyColumns}, m_readInner,
                      m_totalColumns, m_shares, m_lastPass});
    return out;
}

// The list as it was shown, after a count given up, at the same row: it
// reads on from the pages it kept, with the same count and totals and the
// file's version as of its own count, so a file changed meanwhile is read
// as pages always read it then (between the kept pages, no key twice).
// Nothing counts the list here: a cancel returns at once. Its plan comes
// back from memory, with nothing read but the schema's version: another
// station may hold the file as the user cancels (and the waits after a
// cancel give up at once). Only a list that cannot read on so (its plan's
// schema changed, a temporary copy) is read again.
bool DataControl::putBack(Shown &shown)
{
    const QString error = m_error;
    m_source = shown.source;
    m_params = shown.params;
    m_totalExpressions = shown.totalExpressions;
    qint64 schemaNow = -1;
    if (shown.plan) {
        const LockWait brief(BriefLockWait);
        schemaNow = pragmaNumber(m_conn, QStringLiteral("pragma schema_version"));
    }
    if (!shown.plan || (schemaNow >= 0 && schemaNow != shown.schema)) {
        readAll({}, &shown);
    } else {
        const ShownPlan &p = *shown.plan;
        applyPlan(p.plan);
        m_readInner = p.readInner;
        m_totalColumns = p.totalColumns;
        m_shares = p.shares;
        m_planned = true;
        m_plannedSource = m_source;
        m_plannedMainTable = m_mainTable;
        m_plannedSchema = shown.schema;
        m_lastPass = p.pass;
        m_followPass.reset();
        m_known = std::move(shown.known);
        m_totals = shown.totals;
        m_firstRows.clear();
        m_wroteInUnit = false;
        m_pos = recordCount() == 0 ? -1 : std::clamp(shown.row, 0, recordCount() - 1);
        if (m_model)
            m_model->reload();
        tellCurrentChanged(true);
    }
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

bool DataControl::refreshBehind(const CountOn &countOn)
{
    m_mayGoBehind = true;
    const bool read = refresh(countOn);
    m_mayGoBehind = false;
    return read;
}
bool DataControl::readAll(const CountOn &countOn, const Shown *asShown)
{
    const bool inUnit = m_conn.inUnit();
    // What the user sees until this read ends: the list of the last refresh.
    // Read again as it is (after the user's own insert or write), it stays
    // so when the read is given up or fails; another list (a detail of
    // another master row) or one a unit may have undone is not put back.
    const bool again = !countOn && !asShown && !inUnit && !m_readInUnit && !m_wroteInUnit && !m_shownSource.isEmpty()
        && m_source == m_shownSource && m_params == m_shownParams && m_totalExpressions == m_shownTotals;
    const bool mayPutBack = countOn || again;
    Shown shown = mayPutBack ? takeShown() : Shown();
    const int standOn = std::exchange(m_standOn, -1);
    const std::vector<qint64> standOnKeys = std::exchange(m_standOnKeys, {});
    m_error.clear();
    m_known = Known();
    // A pass behind the list shown goes on until the new list is read: a
    // cancel puts the list back with it.
    std::unique_ptr<Behind> shownBehind = std::move(m_behind);
    m_following.reset();
    m_followedPlaces.reset();
    m_lastPass.reset();
    m_followPass.reset();
    const QList<QByteArray> shownFirst = m_behindFirst;
    // The plan and the file's version as of one moment, under one lock.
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
        m_outerNames.clear();
        m_fieldList.clear();
    }
    m_wroteInUnit = false;
    m_readInUnit = inUnit;
    m_pos = -1;
    m_totals.clear();
    QString sql = m_sql;
    // Neither pragma fails but for another station's lock given up, or the
    // file unreadable: the read ends there, not at the next wait.
    bool ok = schema >= 0 || fail(m_conn.lastError());
    const QString key = samePlan ? QString() : planKey(schema);
    const bool keptPlan = ok && !samePlan && takePlan(key);
    if (keptPlan) {
        sql = m_sql;
    } else if (ok && !samePlan) {
        m_sql.clear();
        sql = selectSql();
        ok = readMetadata(sql);
        if (ok)
            sql = withRowid(sql);
        m_sql = sql;
        if (ok)
            readOuterNames();
    }
    // The version first: a write between it and the keys' pass then counts
    // as a change made after it, and the rows shown are read again.
    if (ok) {
        m_known.dataVersion = dataVersion(m_conn);
        ok = m_known.dataVersion >= 0 || fail(m_conn.lastError());
    }
    if (ok && !samePlan && !keptPlan)
        ok = planOrder();
    if (ok)
        planTotals();
    if (ok && m_snapshot.isEmpty() && !m_order.isEmpty()) {
        if (!samePlan && !keptPlan)
            keepPlan(key);
        m_planned = true;
        m_plannedSource = m_source;
        m_plannedMainTable = m_mainTable;
        m_plannedSchema = schema;
    }
    // A list put back reads on as it was shown; one copied or planned anew
    // is read anew.
    const bool readOn = ok && asShown && m_snapshot.isEmpty() && m_planned && asShown->schema == schema;
    if (readOn) {
        m_known = asShown->known;
        m_totals = asShown->totals;
    } else if (ok && !countOn && m_snapshot.isEmpty() && m_totalExpressions.isEmpty() && firstPageIsAll()) {
        m_known.changes = totalChanges(m_conn);
    } else if (ok) {
        // A copy is counted where it is, on this connection.
        together.reset();
        // A list the user reads through a window: its keys may be read
        // behind its first page (none to stand on found first, none of a
        // copy or of a unit's own writes, no key told twice, none the engine
        // must sort).
        std::unique_ptr<Pass> behind;
        if (std::exchange(m_mayGoBehind, false) && slicing().behind && countOn && !asShown && standOn < 0 && !inUnit
            && m_snapshot.isEmpty() && !mayRepeatKeys()) {
            behind = planPass();
            if (behind->engineSorts)
                behind.reset();
        }
        m_known.changes = totalChanges(m_conn);
        if (behind)
            ok = startBehind(std::move(behind), countOn);
        else if (countOn && m_snapshot.isEmpty())
            ok = countOn([this](Connection &c) { return readKeys(c); });
        else
            ok = readKeys(m_conn);
        keepFirstRows();
    }
    m_firstRows.clear();
    if (ok && !readOn && keysRepeat()) {
        const qint64 version = m_known.dataVersion;
        m_known = Known();
        m_known.dataVersion = version;
        m_planned = false;
        ok = takeSnapshot() && readKeys(m_conn);
        planTotals();
        m_known.changes = totalChanges(m_conn);
    }
    if (!ok && mayPutBack) {
        // Cancelled, or failed: the list goes back to what it showed.
        together.reset();
        m_behind.reset();
        putBack(shown);
        if (shownBehind) {
            m_behind = std::move(shownBehind);
            m_behindFirst = shownFirst;
            watchBehind();
        }
        // Totals that were following the file as this read began go on.
        if (m_known.count > ShortList)
            followTotals();
        return false;
    }
    together.reset();
    m_shownSource = m_source;
    m_shownParams = m_params;
    m_shownTotals = m_totalExpressions;
    // The first rows are read now, not in the paint that shows them.
    if (ok && m_known.count > 0 && !m_known.pages.contains(0))
        fetchPage(0);
    m_pos = recordCount() > 0 ? 0 : -1;
    if (asShown && asShown->row >= 0 && recordCount() > 0) {
        m_pos = std::min(asShown->row, recordCount() - 1);
    } else if (!asShown && standOn >= 0 && recordCount() > 0) {
        const int place = placeOfKeys(standOnKeys);
        m_pos = place >= 0 ? place : std::min(standOn, recordCount() - 1);
    }
    if (m_model)
        m_model->reload();
    tellCurrentChanged(true);
    return ok;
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
        return takeSnapshot(); // the fields cannot be named one by one
    if (notRows.match(withoutTexts(m_sql)).hasMatch())
        return takeSnapshot();
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (k < 0)
        return takeSnapshot();
    const QString key = quotedName(outerName(k));
    QList<OrderTerm> order;
    QStringList hiddenColumns;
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
        }
    }
    if (!hiddenColumns.isEmpty()) {
        const qsizetype from = fromAt(m_inner);
        if (from < 0)
            return takeSnapshot();
        m_inner = m_inner.left(from).trimmed() + QStringLiteral(", ") + hiddenColumns.join(QStringLiteral(", "))
            + QLatin1Char(' ') + m_inner.mid(from);
    }
    m_order = order;
    // Every row has one place: the order ends in the main table's key, and
    // a join may repeat the main table's row (a client per policy), so the
    // keys of the other tables it shows tell those rows apart.
    if (keysTerm() < 0) {
        m_order.append(OrderTerm{key, false, k});
        QStringList tables{m_mainTable.toLower()};
        for (const Field &f : std::as_const(m_fields)) {
            if (f.table.isEmpty() || tables.contains(f.table.toLower()))
                continue;
            tables.append(f.table.toLower());
            const int other = keyField(f.table);
            if (other >= 0)
                m_order.append(OrderTerm{quotedName(outerName(other)), false, other});
        }
    }
    // The outer select must prepare: every term found its column.
    QList<ResultColumn> probe;
    QStringList terms;
    for (const OrderTerm &t : std::as_const(m_order))
        terms.append(t.expr);
    const QString sql = QStringLiteral("select %1, %2 from (%3)").arg(fieldList(), terms.join(QStringLiteral(", ")), m_inner);
    if (keysTerm() < 0 || !m_conn.resultColumns(sql, &probe)) {
        m_error.clear();
        return takeSnapshot();
    }
    return true;
}

// The fields by their outer names: the inner select may read more columns.
QString DataControl::fieldList() const
{
    // A copy's columns are the fields, then its row number.
    if (!m_snapshot.isEmpty())
        return QStringLiteral("_l.*");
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
        m_snapshot.clear();
        return fail(m_conn.lastError());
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

// The totals a statement reads in its one row.
static bool readTotalsRow(Connection &c, const QString &sql, const QVariantList &binds, int count, QVariantList *totals)
{
    Statement st(c, sql, binds);
    if (st.next()) {
        for (int i = 0; i < count; ++i)
            totals->append(st.value(i));
    }
    return !st.failed() && st.ok();
}

// A copy's totals, read from the copy itself, in its columns' names, so
// they add the rows the list holds as they were read (less the rows
// deleted through it); from the source, as it is read, when they name
// what the copy does not hold (a grouped source's columns).
bool DataControl::copyTotals(Connection &c)
{
    m_totals.clear();
    if (m_totalExpressions.isEmpty())
        return true;
    QStringList totals;
    for (QString t : std::as_const(m_totalExpressions)) {
        for (int i = 0; i < m_fields.size(); ++i) {
            const Field &f = m_fields[i];
            if (f.column.isEmpty())
                continue;
            const QString column = QRegularExpression::escape(f.column);
            const QString table = QRegularExpression::escape(f.table);
            t.replace(namePattern(QStringLiteral("(?<![\\w.\"])(?:(?:%1|\"%1\")\\.)?(?:%2|\"%2\")(?![\\w\"])").arg(table, column)),
                      QStringLiteral("_l.") + quotedName(outerName(i)));
        }
        totals.append(t);
    }
    // A column the source computes (a group's sum) is named as the copy names it.
    static const QRegularExpression qualified(QStringLiteral("(?<![\\w.\"])\\w+\\.(?=\\w)"));
    const QString named = totals.join(QStringLiteral(", "));
    QString sql;
    QList<ResultColumn> probe;
    for (const QString &t : {named, QString(named).remove(qualified)}) {
        const QString fromCopy = QStringLiteral("select %1 from temp.%2 as _l").arg(t, quotedName(m_snapshot));
        if (sql.isEmpty() && c.resultColumns(fromCopy, &probe))
            sql = fromCopy;
    }
    m_copyTotals = sql;
    if (sql.isEmpty() && c.resultColumns(totalsSql(), &probe))
        sql = totalsSql();
    if (sql.isEmpty())
        return true; // totals the list cannot read: none shown
    return readTotalsRow(c, sql, sql == totalsSql() ? m_params : QVariantList(), int(m_totalExpressions.size()), &m_totals)
        || fail(c.lastError());
}

// Each total that is a sum is read as each row's share beside the keys and
// the rows ("_t0", ...): the keys' pass adds them up, and a row deleted
// through the list takes its share out. Any other total is read by the
// statement that counts the source.
void DataControl::planTotals()
{
    m_readInner = m_inner;
    m_totalColumns = 0;
    m_shares.clear();
    if (m_totalExpressions.isEmpty() || m_order.isEmpty())
        return;
    static const QRegularExpression sum(QStringLiteral("^\\s*sum\\s*\\((.*)\\)\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList shares;
    QStringList expressions;
    for (const QString &t : std::as_const(m_totalExpressions)) {
        const QRegularExpressionMatch m = sum.match(t);
        if (!m.hasMatch())
            return;
        expressions.append(m.captured(1));
        shares.append(m.captured(1) + QStringLiteral(" as \"_t%1\"").arg(shares.size()));
    }
    const qsizetype from = m_snapshot.isEmpty() ? fromAt(m_inner) : -1;
    if (from < 0)
        return;
    const QString inner = m_inner.left(from).trimmed() + QStringLiteral(", ") + shares.join(QStringLiteral(", "))
        + QLatin1Char(' ') + m_inner.mid(from);
    QList<ResultColumn> probe;
    if (!m_conn.resultColumns(QStringLiteral("select * from (%1)").arg(inner), &probe)) {
        m_error.clear();
        return;
    }
    m_readInner = inner;
    m_totalColumns = int(shares.size());
    m_shares = expressions;
}

// A list shorter than a page is read whole by its first page: its keys are
// its rows', and it is run once.
// The list's first page, read by its order.
bool DataControl::readFirstPage(QList<QByteArray> *rows, bool whole)
{
    QStringList order;
    for (const OrderTerm &t : std::as_const(m_order))
        order.append(t.expr + (t.desc ? QStringLiteral(" desc") : QStringLiteral(" asc")));
    const QString limit = whole ? QString() : QStringLiteral(" limit %1").arg(PageSize);
    const auto page = [&](const QString &inner) {
        return QStringLiteral("select %1 from (%2) order by %3%4").arg(readList(), inner, order.join(QStringLiteral(", ")), limit);
    };
    QString sql = page(m_readInner);
    if (!whole && m_snapshot.isEmpty()) {
        if (m_pageInnerFor != sql) {
            m_pageInnerFor = sql;
            const QString joinedFirst = joinedTableFirst();
            m_pageInner = !joinedFirst.isEmpty() && sparesSort(sql, page(joinedFirst)) ? joinedFirst : QString();
        }
        if (!m_pageInner.isEmpty())
            sql = page(m_pageInner);
    }
    const QVariantList binds = m_snapshot.isEmpty() ? m_params : QVariantList();
    observeRead(sql, binds);
    Statement st(m_conn, sql, binds, true);
    while (st.next())
        rows->append(st.packRow(readColumns()));
    return !st.failed() && st.ok();
}

// The source with the table of an inner join that gives the order's first
// term read first (the policies by their client's name): the engine may
// then walk that table's index in the order asked, where it would read and
// sort every row for a first page. The same columns under the same names,
// or none.
QString DataControl::joinedTableFirst()
{
    static const QRegularExpression join(
        QStringLiteral("\\bfrom\\s+([A-Za-z_]\\w*)\\s+inner\\s+join\\s+([A-Za-z_]\\w*)\\s+on\\s+([\\w.]+\\s*=\\s*[\\w.]+)(?=\\s+(?:where|left|order)\\b|\\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression star(QStringLiteral("(^\\s*select\\s+|,)\\s*\\*\\s*(?=,|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const qsizetype from = fromAt(m_readInner);
    const auto m = join.match(m_readInner);
    const Field *f = m_order.isEmpty() || m_order[0].field < 0 ? nullptr : &m_fields.at(m_order[0].field);
    if (from < 0 || !m.hasMatch() || m.capturedStart() != from || !f || !sameName(f->table, m.captured(2)))
        return {};
    // "*" names the first table's columns first: it keeps naming them so.
    QString columns = m_readInner.left(from);
    columns.replace(star, QStringLiteral("\\1 %1.*, %2.* ").arg(m.captured(1), m.captured(2)));
    const QString joined = columns + QStringLiteral("from %1 cross join %2 on %3").arg(m.captured(2), m.captured(1), m.captured(3))
        + m_readInner.mid(m.capturedEnd());
    QList<ResultColumn> before;
    QList<ResultColumn> after;
    if (!m_conn.resultColumns(QStringLiteral("select * from (%1)").arg(m_readInner), &before)
        || !m_conn.resultColumns(QStringLiteral("select * from (%1)").arg(joined), &after) || before.size() != after.size())
        return {};
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i].name != after[i].name || before[i].table != after[i].table || before[i].column != after[i].column)
            return {};
    }
    return joined;
}

// Whether the engine sorts every row for the first statement's page and
// not for the second's.
bool DataControl::sparesSort(const QString &sql, const QString &other)
{
    const auto sorts = [this](const QString &statement) {
        QSqlQuery plan = m_conn.query(QStringLiteral("explain query plan ") + statement, m_params);
        bool all = false;
        while (plan.next())
            all = all || plan.value(3).toString().contains(QLatin1String("USE TEMP B-TREE FOR ORDER BY"));
        return all;
    };
    return sorts(sql) && !sorts(other);
}

bool DataControl::firstPageIsAll()
{
    QList<QByteArray> rows;
    if (!readFirstPage(&rows)) {
        m_error.clear();
        return false;
    }
    if (rows.size() >= PageSize) {
        m_firstRows = std::move(rows); // the first page, if the keys read next agree
        return false;
    }
    placeFirstPage(std::move(rows));
    return true;
}

// Rows read by the list's order are its first places, with their keys.
void DataControl::placeFirstPage(QList<QByteArray> rows)
{
    const int kt = keysTerm();
    const int w = keyWidth();
    for (const QByteArray &r : std::as_const(rows)) {
        for (int j = 0; j < w; ++j)
            m_known.keys.push_back(keyOf(packedValue(r, termColumn(kt + j))));
    }
    m_known.count = int(rows.size());
    if (!rows.isEmpty())
        keepPageZero(std::move(rows));
}

void DataControl::keepPageZero(QList<QByteArray> rows)
{
    m_known.pages.insert(0, std::move(rows));
    m_known.pageUse.append(0);
    m_known.pageState.insert(0, 0);
}

// The first page read before the keys holds the rows of their first places
// unless the file changed between the two reads: it is kept as page 0.
void DataControl::keepFirstRows()
{
    if (m_firstRows.size() != PageSize || m_known.count < PageSize)
        return;
    const int kt = keysTerm();
    const int w = keyWidth();
    for (int i = 0; i < PageSize; ++i) {
        for (int j = 0; j < w; ++j) {
            if (keyOf(packedValue(m_firstRows[i], termColumn(kt + j))) != keysAt(i)[j])
                return;
        }
    }
    keepPageZero(std::move(m_firstRows));
    m_known.walkEnd = 0;
}

// A join that repeats the main table's rows without showing what tells
// them apart gives two places one key: such a list is read from a copy.
// Left joins on the joined tables' keys never repeat a row.
bool DataControl::mayRepeatKeys()
{
    static const QRegularExpression join(QStringLiteral("\\bjoin\\b"), QRegularExpression::CaseInsensitiveOption);
    QString first;
    QList<KeyJoin> joins;
    qsizetype end = 0;
    return m_snapshot.isEmpty() && join.match(m_inner).hasMatch() && !keyJoins(innerAsLeft(m_inner), &first, &joins, &end);
}

bool DataControl::keysRepeat()
{
    if (!mayRepeatKeys())
        return false;
    const size_t w = size_t(keyWidth());
    std::vector<quint64> ids;
    ids.reserve(m_known.keys.size() / w);
    for (size_t i = 0; i + w <= m_known.keys.size(); i += w)
        ids.push_back(qHashBits(&m_known.keys[i], w * sizeof(qint64), 0));
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) != ids.end();
}

// Whether the source's from clause names this table once (or as a name
// this look does not find: a view's).
bool DataControl::readsOnce(const QString &table) const
{
    const QRegularExpression named = namePattern(
        QStringLiteral("\\b(?:from|join)[\\s(]+(?:\"%1\"|\\[%1\\]|%1)(?![\\w.])").arg(QRegularExpression::escape(table)));
    qsizetype n = 0;
    for (auto it = named.globalMatch(m_inner); it.hasNext(); it.next())
        ++n;
    return n <= 1;
}

// The pass that reads the keys: each row's order terms, in no order, then
// its shares of the totals.
QString DataControl::keysSql(Slices slices, bool keysAlone) const
{
    if (!m_snapshot.isEmpty())
        return QStringLiteral("select count(*) from temp.%1").arg(quotedName(m_snapshot));
    const bool sliced = slices != Slices::None;
    // Sliced: the main table read by a range of its keys, the range bound
    // last; through the table, not through an index of the condition, which
    // each slice could walk whole, unless the engine is left to choose.
    // Either way, only with the main table first: the ranges of a later
    // table's keys would leave out the rows an outer join gives no key.
    const auto throughTable = [&](const QString &sql) {
        const QString hinted = mainNotIndexed(sql);
        return slices == Slices::ThroughTable || hinted.isEmpty() ? hinted : sql;
    };
    const QList<OrderTerm> order = keysAlone ? m_order.mid(keysTerm(), keyWidth()) : m_order;
    const auto slice = [kt = keysAlone ? 0 : keysTerm()](QStringList columns, const QString &from) {
        columns[kt] += QStringLiteral(" as \"_chave\"");
        return from.isEmpty() ? QString()
                              : QStringLiteral("select * from (select %1 from %2) where \"_chave\" >= ? and \"_chave\" < ?")
                                    .arg(columns.join(QStringLiteral(", ")), from);
    };
    // Read from the tables themselves, without the joins nothing reads,
    // when every term is a column of one of them (and no value is bound
    // among the select's columns, which that read leaves out).
    QStringList columns;
    const bool boundColumns = m_inner.left(std::max<qsizetype>(fromAt(m_inner), 0)).contains(u'?');
    for (const OrderTerm &t : order) {
        if (boundColumns)
            break;
        const Field *f = t.field >= 0 ? &m_fields.at(t.field) : nullptr;
        // A table the source reads twice (joined to itself) is named by
        // its aliases: its column could be either row's.
        if (!f || f->table.isEmpty() || f->column.isEmpty() || !readsOnce(f->table)) {
            columns.clear();
            break;
        }
        columns.append(QStringLiteral("%1.%2%3").arg(quotedName(f->table), quotedName(f->column),
                                                     t.expr.mid(t.expr.lastIndexOf(u'"') + 1)));
    }
    const QString from = columns.isEmpty() ? QString() : prunedFrom(columns.join(u' ') + u' ' + m_shares.join(u' '));
    if (!from.isEmpty()) {
        const QString sql = sliced ? slice(columns + m_shares, throughTable(QStringLiteral(" from ") + from).mid(6))
                                   : QStringLiteral("select %1 from %2").arg(QStringList(columns + m_shares).join(QStringLiteral(", ")), from);
        QList<ResultColumn> probe;
        if (!sql.isEmpty() && m_conn.resultColumns(sql, &probe))
            return sql;
    }
    QStringList terms;
    for (const OrderTerm &t : order)
        terms.append(t.expr);
    for (int i = 0; i < m_totalColumns; ++i)
        terms.append(QStringLiteral("\"_t%1\"").arg(i));
    if (sliced) {
        const QString inner = throughTable(m_readInner);
        const QString sql = slice(terms, inner.isEmpty() ? QString() : QStringLiteral("(%1)").arg(inner));
        QList<ResultColumn> probe;
        return !sql.isEmpty() && m_conn.resultColumns(sql, &probe) ? sql : QString();
    }
    return QStringLiteral("select %1 from (%2)").arg(terms.join(QStringLiteral(", ")), m_readInner);
}

// A pass that seeks each row of the main table through an index of its
// condition, one by one: where the list holds a tenth of the table or more,
// one pass through the table is several times faster (the commissions to
// pay: 0.25 s instead of 1.2 s). The rows are counted first, through the
// index alone.
// The statement with its main table (the first its from clause names)
// read through the table, by key, never through an index; empty when the
// main table is not the first named, or carries a hint already.
QString DataControl::mainNotIndexed(const QString &sql) const
{
    return mainHinted(sql, QStringLiteral("not indexed"));
}

// The statement with that hint after its main table (the first its from
// clause names), and the name the statement gives that table; empty when
// the main table is not the first named, or carries a hint already.
QString DataControl::mainHinted(const QString &sql, const QString &hint, QString *name) const
{
    static const QRegularExpression first(
        QStringLiteral("^(\\s*\\(*\\s*)([A-Za-z_]\\w*)(\\s+(?:as\\s+)?(?!(?:left|inner|join|cross|natural|where|order|group|"
                       "limit|on|using|not|indexed|outer)\\b)([A-Za-z_]\\w*))?(?!\\s+(?:not\\s+indexed|indexed\\s+by)\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const qsizetype from = fromAt(sql);
    const auto m = from < 0 ? QRegularExpressionMatch() : first.match(QStringView(sql).mid(from + 4));
    if (!m.hasMatch() || !sameName(m.captured(2), m_mainTable))
        return {};
    if (name)
        *name = m.captured(4).isEmpty() ? m.captured(2) : m.captured(4);
    const qsizetype at = from + 4 + m.capturedEnd();
    return sql.left(at) + u' ' + hint + sql.mid(at);
}

// How the keys' sort compares a term's values: the collation it names, or
// the one its column was declared with; none when only the engine knows
// (a collation of its own, or one given inside the source).
std::optional<Collation> DataControl::sortedAs(const OrderTerm &t) const
{
    static const QRegularExpression named(QStringLiteral("\\bcollate\\s+(\\w+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inner(QStringLiteral("\\bcollate\\b"), QRegularExpression::CaseInsensitiveOption);
    QString name;
    if (const auto m = named.match(t.expr); m.hasMatch()) {
        name = m.captured(1).toLower();
    } else {
        if (inner.match(m_inner).hasMatch())
            return std::nullopt;
        const Field *f = t.field >= 0 ? &m_fields.at(t.field) : nullptr;
        if (!f || f->table.isEmpty() || f->column.isEmpty())
            return Collation::Binary;
        const char *declared = nullptr;
        const QByteArray table = f->table.toUtf8();
        const QByteArray column = f->column.toUtf8();
        if (sqlite3_table_column_metadata(m_conn.handle(), nullptr, table.constData(), column.constData(), nullptr, &declared,
                                          nullptr, nullptr, nullptr)
                != SQLITE_OK
            || !declared)
            return Collation::Binary;
        name = QString::fromUtf8(declared).toLower();
    }
    if (name == QLatin1String("binary"))
        return Collation::Binary;
    if (name == QLatin1String("nocase"))
        return Collation::NoCase;
    if (name == QLatin1String("ptbr"))
        return Collation::PtBr;
    return std::nullopt;
}

// The keys' pass in the list's order, sorted by the engine.
QString DataControl::keysInOrderSql() const
{
    QStringList terms;
    QStringList order;
    for (const OrderTerm &t : m_order) {
        terms.append(t.expr);
        order.append(t.expr + (t.desc ? QStringLiteral(" desc") : QString()));
    }
    for (int i = 0; i < m_totalColumns; ++i)
        terms.append(QStringLiteral("\"_t%1\"").arg(i));
    return QStringLiteral("select %1 from (%2) order by %3").arg(terms.join(QStringLiteral(", ")), m_readInner, order.join(QStringLiteral(", ")));
}

namespace {
qint64 bitsOf(double d)
{
    qint64 b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}
double realOf(qint64 b)
{
    double d = 0;
    std::memcpy(&d, &b, sizeof d);
    return d;
}
} // namespace

// What one reader of a pass read: its rows' terms, shares and rows.
struct DataControl::Pass::Part {
    std::optional<KeySorter> sorter;
    Shares rowShares;
    QList<QByteArray> rows;
    std::vector<Range> ranges; // read, of a sliced pass
    Part(const Pass &p, bool textsInUtf8) : sorter(std::in_place, p.terms, p.width, textsInUtf8) { rowShares.reset(p.totalColumns); }
    // Another reader's, its texts' ids those of `main`.
    Part(const Part &main, bool textsInUtf8) : sorter(std::in_place, *main.sorter, textsInUtf8) { rowShares.reset(main.rowShares.columns); }
    // Other readers' rows after these, one reader after the other; theirs
    // are spent.
    void absorb(const std::vector<std::unique_ptr<Part>> &others)
    {
        std::vector<KeySorter *> sorters;
        std::vector<Shares *> shares;
        for (const std::unique_ptr<Part> &o : others) {
            sorters.push_back(&*o->sorter);
            shares.push_back(&o->rowShares);
            rows.append(std::move(o->rows));
        }
        sorter->absorb(sorters);
        rowShares.append(shares);
    }
};

// The main keys' ranges of a sliced pass, handed out to its readers one
// after the other; a helper that failed gives back what it read.
struct DataControl::Pass::Ranges {
    std::mutex lock;
    __int128 next = 0;
    qint64 top = -1;
    std::vector<Range> again;
    std::atomic<bool> quit{false}; // the pass failed or was stopped
    const Part *own = nullptr;     // the pass's own connection's
    // The width the pass's own connection reads about 20 ms in: a helper
    // starts at it, not at the first width.
    std::atomic<qint64> tuned{0};
    // The next range, about `width` keys wide; false when none is left.
    bool take(qint64 width, Range *range)
    {
        const std::lock_guard hold(lock);
        if (!again.empty()) {
            *range = again.back();
            again.pop_back();
            return true;
        }
        if (next > top)
            return false;
        *range = {qint64(next), next + width};
        next += width;
        return true;
    }
    void giveBack(const std::vector<Range> &ranges)
    {
        const std::lock_guard hold(lock);
        again.insert(again.end(), ranges.begin(), ranges.end());
    }
    bool left()
    {
        const std::lock_guard hold(lock);
        return !again.empty() || next <= top;
    }
};

// One statement's rows into a part: 1 read whole, 0 given up past limit
// ms, -1 failed.
int DataControl::Pass::readInto(Part &p, Connection &c, const QString &statement, const QVariantList &binds, qint64 limit,
                                std::vector<qint64> *inOrder) const
{
    Statement st(c, statement, binds);
    QElapsedTimer clock;
    clock.start();
    qint64 n = 0;
    while (st.next()) {
        if (engineSorts) {
            for (int j = 0; j < width; ++j)
                inOrder->push_back(st.type(keysTerm + j) == SQLITE_NULL ? NullKey : st.integer(keysTerm + j));
        } else {
            p.sorter->add(st, rowColumns);
        }
        if (rowColumns > 0)
            p.rows.append(st.packRow(rowColumns));
        if (totalColumns > 0)
            p.rowShares.append(st, shares);
        if (limit > 0 && (++n & 255) == 0 && clock.elapsed() > limit)
            return 0;
    }
    return st.failed() || !st.ok() ? -1 : 1;
}

// Ranges read into a part until none is left, each a read of its own:
// 1 all read, -1 failed (the error on c), 0 stopped. afterFirst runs once
// the first is read.
int DataControl::Pass::readRanges(Part &p, Connection &c, Ranges &r, const std::atomic<bool> *stop,
                                  const std::function<void()> &afterFirst) const
{
    const auto stopped = [&] { return r.quit.load() || (stop && stop->load(std::memory_order_relaxed)); };
    const EagerLockWait eager(c);
    qint64 width = r.tuned > 0 ? r.tuned.load() : slices.firstWidth;
    Range range;
    while (!stopped() && r.take(width, &range)) {
        // Tests' saves between two slices, made on the pass's own thread.
        if (slices.between && &p == r.own && !p.ranges.empty())
            slices.between();
        // Keys may be any 64-bit number: a range past the last one ends
        // at a real number past them all.
        const bool last = range.second > std::numeric_limits<qint64>::max();
        QVariantList binds = params;
        binds << range.first << (last ? QVariant(1e19) : QVariant(qint64(range.second)));
        QElapsedTimer clock;
        clock.start();
        const int done = readInto(p, c, sliced, binds, 0, nullptr);
        if (done < 0) {
            // Behind the first page no one waits for a slice another
            // station's long lock kept (refused before its first row): it
            // is read again.
            if (stop && (c.errorCode() & 0xff) == SQLITE_BUSY && !stopped()) {
                r.giveBack({range});
                continue;
            }
            p.ranges.push_back(range);
            return -1;
        }
        p.ranges.push_back(range);
        width = nextSliceWidth(width, clock.nsecsElapsed());
        if (slices.widest > 0)
            width = std::min(width, slices.widest);
        if (&p == r.own)
            r.tuned = width;
        if (afterFirst && p.ranges.size() == 1)
            afterFirst();
    }
    return stopped() ? 0 : 1;
}

// The ranges from low to top, read by this connection and, for a long
// list, by a few of their own beside it; their parts end in `p`.
int DataControl::Pass::readSlices(Part &p, Connection &c, qint64 low, qint64 top, const std::atomic<bool> *stop) const
{
    Ranges r;
    r.next = low;
    r.top = top;
    r.own = &p;
    // Saves a test makes between two slices find the file free: one reader.
    const qint64 wanted = slices.readers > 0 ? slices.readers : slices.between ? 1 : qint64(sharesOf(1, 0));
    std::vector<std::unique_ptr<Part>> parts;
    std::mutex partsLock;
    std::atomic<int> running{0};
    const auto help = [&, path = c.path(), utf8 = c.textsInUtf8()] {
        struct Ends {
            std::atomic<int> &n;
            ~Ends() { --n; }
        } ends{running};
        auto part = std::make_unique<Part>(p, utf8);
        Connection h;
        const auto goOn = [&] { return !r.quit.load() && !(stop && stop->load()); };
        const WhileLockWaits stops(goOn);
        int done = -1;
        if (h.open(path)) {
            // The pass ended (closed, cancelled, failed): the slice under
            // way ends too.
            const StopWhen withThePass(h.handle(), goOn);
            done = readRanges(*part, h, r, stop, {});
        }
        // What a helper could not read, this connection reads again.
        if (done <= 0) {
            r.giveBack(part->ranges);
            return;
        }
        const std::lock_guard hold(partsLock);
        parts.push_back(std::move(part));
    };
    std::vector<std::thread> helpers;
    // Past the first range, a long list: the others read beside this one.
    const auto more = [&] {
        if (!sqlite3_get_autocommit(c.handle()))
            return; // a unit's own writes are this connection's alone
        for (qint64 i = 1; i < wanted && r.left(); ++i) {
            ++running;
            helpers.emplace_back(help);
        }
    };
    int done = readRanges(p, c, r, stop, more);
    for (;;) {
        if (done <= 0)
            r.quit = true;
        // A helper ends its slice; one kept longer (waiting for another
        // station's lock) keeps the progress shown, and its "Cancelar"
        // taken, here, as a statement's wait would.
        OtherThreadsWait wait;
        while (running > 0) {
            if (!wait.goOn())
                r.quit = true;
        }
        for (std::thread &h : helpers)
            h.join();
        helpers.clear();
        // Given up while a helper read: never a list without its rows.
        if (done > 0 && r.quit)
            done = 0;
        if (done <= 0 || !r.left())
            break;
        done = readRanges(p, c, r, stop, {});
    }
    if (done <= 0)
        return done;
    p.absorb(parts);
    parts.clear();
    return 1;
}

// Every key of the list, in its order, and its totals: one pass through
// the rows in no order, so the file is locked only while they are read,
// then sorted here (KeySorter). A temporary copy's keys are its row numbers.
DataControl::PassRead DataControl::Pass::run(Connection &c, qint64 limitMs, bool inSlices,
                                             const std::atomic<bool> *stop, FirstPage *first) const
{
    PassRead out;
    Part part(*this, c.textsInUtf8());
    std::vector<qint64> inOrder;
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    int done = 0;
    if (!inSlices || sliced.isEmpty()) {
        tellRead(whole);
        done = readInto(part, c, whole, params, inSlices ? 0 : limitMs, &inOrder);
        if (done == 0) {
            out.end = PassRead::GaveUp;
            return out;
        }
    } else {
        // Each range its own read, so another station's save waits at most
        // for one of them; each row is met once, in the range of its key,
        // with its values as they are then.
        tellRead(sliced);
        QSqlQuery bounds = c.query(range);
        // Interrupted (given up, stopped) or refused, it has no row.
        const bool ranged = bounds.next();
        const qint64 low = ranged ? bounds.value(0).toLongLong() : 0;
        const qint64 top = ranged ? bounds.value(1).toLongLong() : -1;
        bounds.finish();
        done = ranged && !c.failed() ? 1 : -1;
        if (done > 0 && low <= top)
            done = readSlices(part, c, low, top, stop);
        if (done > 0 && !slicedNulls.isEmpty() && !stopped())
            done = readInto(part, c, slicedNulls, params, 0, nullptr);
        if (done > 0 && rowColumns > 0 && keysGivenAgain && !stopped()) {
            QSqlQuery after = c.query(range);
            out.rewritten = !after.next() || after.value(1).toLongLong() != top;
        }
    }
    if (done <= 0 || stopped()) {
        out.error = stopped() || done == 0 ? QString() : c.lastError();
        return out;
    }
    if (!totals.isEmpty() && !readTotalsRow(c, totals, params, totalCount, &out.totals)) {
        out.error = c.lastError();
        return out;
    }
    // The lock is let go: the rows are sorted after it.
    if (first && !first->ready && !engineSorts && !out.rewritten && part.sorter->rows() > PageSize) {
        // A short read ends before the engine's first page is tried out.
        while (!first->decided.load(std::memory_order_acquire) && !stopped())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (first->wanted && !stopped()) {
            first->keys = part.sorter->firstKeys(PageSize, NullKey);
            first->ready.store(true, std::memory_order_release);
        }
    }
    if (slices.sorting)
        slices.sorting();
    std::vector<std::uint32_t> rows;
    if (engineSorts || places) {
        // Shares read again are found by their keys: no order wanted.
        out.keys = engineSorts ? std::move(inOrder) : part.sorter->keysAsAdded(NullKey);
        out.count = int(out.keys.size() / size_t(width));
        rows.resize(size_t(out.count));
        std::iota(rows.begin(), rows.end(), 0u);
    } else {
        out.count = int(part.sorter->rows());
        part.sorter->stopWhen(stop);
        out.keys = part.sorter->sortedKeys(NullKey, totalColumns > 0 || rowColumns > 0 ? &rows : nullptr);
        if (stopped())
            return PassRead();
    }
    if (rowColumns > 0) {
        out.rows.reserve(qsizetype(rows.size()));
        for (const std::uint32_t i : rows)
            out.rows.append(std::move(part.rows[qsizetype(i)]));
    }
    if (totalColumns > 0) {
        // Each place keeps the share its row added, for a delete to take out.
        Shares &placed = out.shares;
        placed.reset(totalColumns);
        placed.real = part.rowShares.real;
        placed.any = part.rowShares.any;
        placed.values.setSize(part.rowShares.values.size());
        const size_t t = size_t(totalColumns);
        const size_t threads = sharesOf(rows.size(), 100000);
        std::vector<std::function<void()>> copies;
        for (size_t s = 0; s < threads; ++s) {
            copies.emplace_back([&, from = rows.size() * s / threads, to = rows.size() * (s + 1) / threads] {
                for (size_t i = from; i < to; ++i)
                    std::copy_n(part.rowShares.values.begin() + rows[i] * t, t, placed.values.begin() + i * t);
            });
        }
        sideBySide(copies);
    }
    out.end = PassRead::Whole;
    return out;
}

// A pass that would seek most of the main table's rows through an index
// reads the table through instead: one read of each page. One that reads
// its rows through an index that keeps them in key order (a condition of
// equalities: "dtrecebe is null") is sliced through it, each slice seeking
// its own keys there rather than walking the whole table.
void DataControl::Pass::chooseWay(Connection &c)
{
    if (engineSorts)
        return;
    const auto onMain = [&](const QString &step) { return step.section(u' ', 1, 1).compare(mainTable, Qt::CaseInsensitive) == 0; };
    QSqlQuery plan = c.query(QStringLiteral("explain query plan ") + whole, params);
    bool seeks = false;
    bool throughIndex = false;
    bool walks = false;
    while (plan.next()) {
        const QString step = plan.value(3).toString();
        if (!onMain(step))
            continue;
        walks = walks || step.startsWith(QLatin1String("SCAN "));
        seeks = seeks || (step.contains(QLatin1String(" USING INDEX ")) && !step.contains(QLatin1String("COVERING")));
        throughIndex = throughIndex || (step.startsWith(QLatin1String("SEARCH ")) && step.contains(QLatin1String(" INDEX ")));
        // Through the table itself: an index that covers the pass reads less.
        slicesReadNoMore = slicesReadNoMore || (step.startsWith(QLatin1String("SCAN ")) && !step.contains(QLatin1String(" INDEX ")));
    }
    plan.finish();
    // Asked once, for either choice below.
    std::optional<qint64> rowsOfTable;
    const auto tableRows = [&] {
        if (!rowsOfTable)
            rowsOfTable = c.scalar(QStringLiteral("select max(rowid) from %1").arg(quotedName(mainTable))).toLongLong();
        return *rowsOfTable;
    };
    if (walks && !slicesReadNoMore) {
        const qint64 table = tableRows();
        wholeWalksLongTable = !c.failed() && table > RowsWalkedWhole;
    }
    if (seeks && !scanned.isEmpty()) {
        const qint64 table = tableRows();
        // Counted without the joins the condition does not read, from an
        // index, and only as far as a tenth of the table: no longer a read.
        const qint64 rows = c.scalar(QStringLiteral("select count(*) from (select 1 from %1 limit %2)")
                                         .arg(rowsFrom, QString::number(table / 10 + 1)),
                                     params)
                                .toLongLong();
        if (!c.failed() && rows * 10 >= table) {
            whole = scanned;
            slicesReadNoMore = true;
            return;
        }
    }
    if (!throughIndex || slicedByIndex.isEmpty())
        return;
    // The main table the outer loop, and every search of it (each branch of
    // an "or") seeking its keys' range: any other table's rows, or another
    // branch's, would be read again whole by each slice.
    static const QRegularExpression keysInIndex(QStringLiteral("^SEARCH \\S+ (AS \\S+ )?USING (COVERING )?INDEX \\S+ \\(.*\\browid>\\?"));
    QSqlQuery slice = c.query(QStringLiteral("explain query plan ") + slicedByIndex, params + QVariantList{0, 0});
    bool seeksKeys = true;
    bool first = true;
    while (slice.next()) {
        const QString step = slice.value(3).toString();
        if (!step.startsWith(QLatin1String("SEARCH ")) && !step.startsWith(QLatin1String("SCAN ")))
            continue;
        seeksKeys = seeksKeys && (onMain(step) ? keysInIndex.match(step).hasMatch() : !first);
        first = false;
    }
    slice.finish();
    if (seeksKeys && !first) {
        sliced = slicedByIndex;
        slicesReadNoMore = true;
    }
}

void DataControl::Pass::tellRead(const QString &statement) const
{
    if (const auto &tell = places ? followObserver() : countObserver())
        tell(statement);
}

// Each place's shares as this pass read its row, met by its key.
void DataControl::Pass::align(PassRead &r) const
{
    const size_t t = size_t(totalColumns);
    Shares &f = r.followed;
    f.reset(totalColumns);
    f.real = r.shares.real;
    f.any = r.shares.any;
    f.values.assign(places->size() * t, 0);
    r.found.assign(places->size(), 0);
    const size_t n = size_t(r.count);
    if (n == 0)
        return;
    const auto take = [&](size_t p, size_t i) {
        r.found[p] = 1;
        std::copy_n(r.shares.values.begin() + ptrdiff_t(i * t), t, f.values.begin() + ptrdiff_t(p * t));
    };
    const auto [low, high] = std::minmax_element(r.keys.begin(), r.keys.begin() + ptrdiff_t(n));
    const std::uint64_t span = std::uint64_t(*high) - std::uint64_t(*low);
    if (span < 4 * n + 1024) {
        // Rowids, close together: each row's place in a table over their
        // span, where a hash of a million keys took a fifth of a second.
        std::vector<std::uint32_t> at(size_t(span) + 1, 0);
        for (size_t i = n; i-- > 0;)
            at[size_t(std::uint64_t(r.keys[i]) - std::uint64_t(*low))] = std::uint32_t(i + 1);
        for (size_t p = 0; p < places->size(); ++p) {
            const std::uint64_t k = std::uint64_t((*places)[p]) - std::uint64_t(*low);
            if (k <= span && at[size_t(k)] != 0)
                take(p, at[size_t(k)] - 1);
        }
        return;
    }
    std::vector<std::pair<qint64, std::uint32_t>> at(n);
    for (size_t i = 0; i < n; ++i)
        at[i] = {r.keys[i], std::uint32_t(i)};
    std::sort(at.begin(), at.end());
    for (size_t p = 0; p < places->size(); ++p) {
        const auto it = std::lower_bound(at.begin(), at.end(), std::pair<qint64, std::uint32_t>((*places)[p], 0));
        if (it != at.end() && it->first == (*places)[p])
            take(p, it->second);
    }
}

DataControl::PassRead DataControl::Pass::runAll(Connection &c, const std::atomic<bool> *stop, FirstPage *first)
{
    chooseWay(c);
    const Slicing &cut = slices;
    PassRead r;
    r.end = PassRead::GaveUp;
    if ((cut.wholeMs > 0 && !slicesReadNoMore && !wholeWalksLongTable) || engineSorts)
        r = run(c, engineSorts ? 0 : cut.wholeMs, false, stop, first);
    if (r.end == PassRead::GaveUp)
        r = run(c, 0, true, stop, first);
    // Rows read whole that another station wrote again under other keys
    // meanwhile: read again, at last in one read that holds the file.
    for (int again = 0; r.end == PassRead::Whole && r.rewritten; ++again)
        r = run(c, 0, again < 2, stop, first);
    // The sort's working memory, freed by now, goes back to the system: a
    // long list sorted by a text would keep a few times its keys' size.
    if (r.count >= TrimAfterRows && !places)
        malloc_trim(0);
    return r;
}

bool DataControl::readKeys(Connection &c)
{
    m_known.keys.clear();
    if (!m_snapshot.isEmpty()) {
        const QVariant count = c.scalar(keysSql());
        if (c.failed())
            return fail(c.lastError());
        m_known.count = count.toInt();
        m_known.keys.resize(size_t(m_known.count));
        std::iota(m_known.keys.begin(), m_known.keys.end(), qint64(1));
        if (copyObserver())
            copyObserver()(m_source, m_known.count);
        return copyTotals(c);
    }
    std::unique_ptr<Pass> p = planPass();
    if (m_everyRow && !p->engineSorts)
        readRowsToo(*p);
    PassRead r = p->runAll(c);
    if (r.end != PassRead::Whole)
        return fail(r.error.isEmpty() ? c.lastError() : r.error);
    return takeKeys(r);
}

// A read of every row reads each row whole beside its terms, in the keys'
// slices, and puts the rows in order here: one pass through the table
// rather than a seek a row after the keys. Without slices (the main table
// not first in the source) the keys come alone.
void DataControl::readRowsToo(Pass &p)
{
    QStringList terms;
    for (const OrderTerm &t : m_order)
        terms.append(t.expr);
    const QString all = QStringLiteral("select %1, %2 from (%3)");
    const QString whole = all.arg(readList(), terms.join(QStringLiteral(", ")), m_readInner);
    QString sliced;
    QString byIndexSliced;
    QString scanned;
    QString nulls;
    QString range;
    bool givenAgain = tableKeyColumn(m_mainTable) == QLatin1String("rowid");
    // Rows a save writes again under other rowids go by the key they keep,
    // through its index: each save's rows in one range, whichever rowids
    // they have.
    const QString kept = givenAgain ? keptKey(m_mainTable) : QString();
    const QString index = kept.isEmpty() ? QString() : indexLeadingWith(m_mainTable, kept);
    // Without its index, ranges of that key would each read the table
    // through: the rows are read by their keys after them.
    if (!kept.isEmpty() && index.isEmpty())
        return;
    QString name;
    const QString byIndex = index.isEmpty() ? QString() : mainHinted(m_readInner, QStringLiteral("indexed by ") + quotedName(index), &name);
    if (const qsizetype from = fromAt(byIndex); from >= 0) {
        const QString inner = byIndex.left(from).trimmed() + QStringLiteral(", %1.%2 as \"_faixa\" ").arg(name, quotedName(kept))
            + byIndex.mid(from);
        const QString read = QStringLiteral("select * from (select %1, %2, \"_faixa\" from (%3)) where ")
                                 .arg(readList(), terms.join(QStringLiteral(", ")), inner);
        // The ranges hold the numbers; Nulls, texts and blobs are read
        // after them.
        sliced = read + QStringLiteral("\"_faixa\" >= ? and \"_faixa\" < ?");
        nulls = read + QStringLiteral("\"_faixa\" is null or \"_faixa\" >= ''");
        range = QStringLiteral("select (select min(%2) from %1 where %2 < ''), (select max(%2) from %1 where %2 < '')")
                    .arg(quotedName(m_mainTable), quotedName(kept));
        givenAgain = false;
    } else {
        const QString inner = mainNotIndexed(m_readInner);
        if (inner.isEmpty())
            return;
        scanned = all.arg(readList(), terms.join(QStringLiteral(", ")), inner);
        terms[keysTerm()] += QStringLiteral(" as \"_chave\"");
        const QString read = QStringLiteral("select * from (%1) where \"_chave\" >= ? and \"_chave\" < ?");
        sliced = read.arg(all.arg(readList(), terms.join(QStringLiteral(", ")), inner));
        byIndexSliced = read.arg(all.arg(readList(), terms.join(QStringLiteral(", ")), m_readInner));
    }
    QList<ResultColumn> probe;
    if (!m_conn.resultColumns(sliced, &probe))
        return;
    p.whole = whole;
    p.sliced = sliced;
    p.slicedByIndex = byIndexSliced;
    p.slicedNulls = nulls;
    if (!range.isEmpty())
        p.range = range;
    p.scanned = scanned;
    p.rowColumns = readColumns();
    p.shares = readColumns() - m_totalColumns;
    p.keysGivenAgain = givenAgain;
}

// The first index of the table whose first column is that one.
QString DataControl::indexLeadingWith(const QString &table, const QString &column)
{
    return m_conn
        .scalar(QStringLiteral("select l.name from pragma_index_list(?) as l join pragma_index_info(l.name) as i "
                               "where i.seqno = 0 and i.name = ? collate nocase order by l.name limit 1"),
                {table, column})
        .toString();
}

// How the keys' pass reads the list (kept for its totals to follow the
// file): nothing is read yet.
std::unique_ptr<DataControl::Pass> DataControl::planPass(bool keysAlone)
{
    auto p = std::make_unique<Pass>();
    const QList<OrderTerm> order = keysAlone ? m_order.mid(keysTerm(), keyWidth()) : m_order;
    for (const OrderTerm &t : order) {
        const std::optional<Collation> collation = sortedAs(t);
        p->engineSorts = p->engineSorts || (!collation && !keysAlone);
        p->terms.append(SortTerm{t.desc, collation.value_or(Collation::Binary)});
    }
    // A collation this program does not sort by itself is the engine's to
    // sort: the keys are read in the list's order, in one read.
    p->whole = p->engineSorts ? keysInOrderSql() : keysSql(Slices::None, keysAlone);
    if (!p->engineSorts) {
        p->sliced = keysSql(Slices::ThroughTable, keysAlone);
        p->slicedByIndex = keysSql(Slices::AsTheEngineChooses, keysAlone);
        p->range = boundsSql(m_mainTable, QStringLiteral("rowid"));
        p->scanned = mainNotIndexed(p->whole);
        // The keys read from the source as a select of its own: its main
        // table hinted in there.
        const QString source = u'(' + m_readInner + u')';
        if (p->scanned.isEmpty() && p->whole.endsWith(source)) {
            if (const QString inner = mainNotIndexed(m_readInner); !inner.isEmpty())
                p->scanned = p->whole.chopped(source.size()) + u'(' + inner + u')';
        }
        const QString conditionOnly = prunedFrom(QString(), true);
        p->rowsFrom = conditionOnly.isEmpty() ? QStringLiteral("(") + p->whole + u')' : conditionOnly;
    }
    p->mainTable = m_mainTable;
    if (m_totalColumns == 0 && !m_totalExpressions.isEmpty()) {
        p->totals = totalsSql();
        p->totalCount = int(m_totalExpressions.size());
    }
    p->params = m_params;
    p->keysTerm = keysAlone ? 0 : keysTerm();
    p->width = keyWidth();
    p->shares = int(order.size());
    p->totalColumns = m_totalColumns;
    p->slices = slicing();
    if (!keysAlone) {
        m_lastPass = std::make_shared<const Pass>(*p);
        m_followPass.reset();
    }
    return p;
}

namespace {
DataControl::WholeWaitHook &wholeWaitHook()
{
    static DataControl::WholeWaitHook hook;
    return hook;
}
// A list's own read or wait under way: keys read behind are taken at its
// end, not from an event it lets run.
int g_readsUnderWay = 0;
struct ReadUnderWay {
    ReadUnderWay() { ++g_readsUnderWay; }
    ~ReadUnderWay() { --g_readsUnderWay; }
    ReadUnderWay(const ReadUnderWay &) = delete;
    ReadUnderWay &operator=(const ReadUnderWay &) = delete;
};
} // namespace

void DataControl::setWholeWaitHook(WholeWaitHook hook)
{
    wholeWaitHook() = std::move(hook);
}

// The keys' pass, past a moment, goes on behind the first page, which is
// read now and shown at once. A list that ends within its first page is
// counted here.
bool DataControl::startBehind(std::unique_ptr<Pass> pass, const CountOn &countOn)
{
    // The pass starts at once: a first page the engine must sort the whole
    // list for is not given in time, and the list then waits for the pass.
    auto behind = std::make_unique<Behind>(m_conn.path(), std::move(pass), this, true);
    behind->dataVersion = m_known.dataVersion;
    behind->changes = m_known.changes;
    QList<QByteArray> rows;
    bool read = false;
    {
        // Past the limit (another station's save waits for it), the list
        // waits for its keys.
        QElapsedTimer clock;
        clock.start();
        const qint64 limit = slicing().firstPageMs;
        const StopWhen inTime(m_conn.handle(), [&] { return clock.elapsed() <= limit; });
        read = readFirstPage(&rows);
    }
    // A list longer than a page shows its first rows once the pass has
    // read every row, before it sorts them.
    behind->decideFirstPage(!read);
    if (!read && (m_conn.errorCode() & 0xff) != SQLITE_INTERRUPT)
        return fail(m_conn.lastError());
    if (read && rows.size() == PageSize) {
        m_behindFirst = rows;
        placeFirstPage(std::move(rows));
    } else {
        m_error.clear();
        const std::vector<qint64> *first = nullptr;
        const bool waited = countOn([&](Connection &) {
            OtherThreadsWait wait;
            while (!behind->done() && !(first = behind->firstPage())) {
                if (!wait.goOn())
                    return false;
            }
            return true;
        });
        if (!waited)
            return false;
        if (behind->done()) {
            PassRead &r = behind->read();
            return r.end == PassRead::Whole ? takeKeys(r) : fail(r.error);
        }
        // Read before the pass is the list's: reading the last row shown
        // would wait for every key.
        m_known.keys = *first;
        m_known.count = int(first->size()) / keyWidth();
        QList<QByteArray> page;
        if (!readByKeys(0, m_known.count, &page))
            return fail(m_conn.lastError());
        keepPageZero(std::move(page));
    }
    m_totals.clear();
    m_behind = std::move(behind);
    watchBehind();
    return true;
}

// The keys are taken in once read, when no read of the list is under way
// (a user at rest sees the count and totals come).
void DataControl::watchBehind()
{
    if (!m_behindTimer) {
        m_behindTimer = new QTimer(this);
        m_behindTimer->setInterval(10);
        connect(m_behindTimer, &QTimer::timeout, this, &DataControl::behindTick);
    }
    m_behindTimer->start();
}

void DataControl::behindTick()
{
    if (g_readsUnderWay > 0)
        return;
    if (m_behind && m_behind->done())
        takeBehind();
    if (m_following && m_following->done())
        takeFollowed();
    if (!m_behind && !m_following && m_behindTimer)
        m_behindTimer->stop();
}

bool DataControl::waitShown(const std::function<bool()> &ready)
{
    if (ready())
        return true;
    if (wholeWaitHook())
        return wholeWaitHook()(ready);
    while (!ready())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

bool DataControl::awaitWhole()
{
    if (!m_behind)
        return true;
    const ReadUnderWay under;
    if (!waitShown([this] { return !m_behind || m_behind->done(); }))
        return false;
    if (m_behind)
        takeBehind();
    return true;
}

bool DataControl::totalsFollowed() const
{
    // Those the list does not follow are as read.
    return !followsFile() || !followsTotals() || m_known.totalsState == m_known.state;
}

bool DataControl::awaitTotals()
{
    // A list cut at a page it could not read has no whole totals; it said
    // why as it was cut.
    if (!awaitWhole() || m_known.cut)
        return false;
    const ReadUnderWay under;
    // A long list's totals are blank while a pass follows a save, and a
    // pass the file changed under, or another station's lock, leaves them
    // to follow again: looked at until they are the file's, or a follow
    // (a pass, a short list's read by keys) fails at a damaged page, as
    // the next would too.
    m_followError.clear();
    const bool waited = waitShown([&] {
        if (m_following && m_following->done())
            takeFollowed();
        if (m_followError.isEmpty() && !m_following)
            followFile();
        return !m_followError.isEmpty() || (!m_following && totalsFollowed());
    });
    const QString failed = std::exchange(m_followError, {});
    return waited && (failed.isEmpty() || fail(failed));
}

// The keys read behind the first page become the list's places. The first
// page as the keys have it is the one shown (no other station put a row
// into it meanwhile): the rows after it join the view, the user's row
// stays. Otherwise the list is shown anew, on the user's row found by its
// keys.
void DataControl::takeBehind()
{
    const std::unique_ptr<Behind> behind = std::move(m_behind);
    const QList<QByteArray> first = std::exchange(m_behindFirst, {});
    PassRead &r = behind->read();
    if (r.end != PassRead::Whole) {
        // The list stays its first page, cut after it, and says why once.
        m_error = r.error;
        m_known.cut = true;
        Q_EMIT readFailed(m_error);
        Q_EMIT wholeRead();
        return;
    }
    const int w = keyWidth();
    const int was = m_known.count;
    std::vector<qint64> current;
    if (m_pos >= 0 && m_pos < was)
        current.assign(keysAt(m_pos), keysAt(m_pos) + w);
    const bool same = r.count >= was
        && std::equal(m_known.keys.begin(), m_known.keys.begin() + ptrdiff_t(was) * w, r.keys.begin());
    const bool grows = same && m_model && r.count > was;
    if (grows)
        m_model->beginInsertRows({}, was, r.count - 1);
    m_known = Known();
    m_known.dataVersion = behind->dataVersion;
    m_known.changes = behind->changes;
    takeKeys(r);
    m_firstRows = first;
    keepFirstRows();
    m_firstRows.clear();
    if (grows)
        m_model->endInsertRows();
    if (!same) {
        const int place = current.empty() ? -1 : placeOfKeys(current);
        m_pos = recordCount() == 0 ? -1 : place >= 0 ? place : std::min(std::max(m_pos, 0), recordCount() - 1);
        if (m_model)
            m_model->reload();
        tellCurrentChanged(true);
    }
    // What another station saved since the pass began is followed as
    // after any refresh. A long list's totals read meanwhile may add one
    // row before a save and another after it: none is shown until a pass
    // the file did not change during reads them again.
    followFile();
    if (m_following)
        m_totals = QVariantList(m_totalColumns);
    Q_EMIT totalsChanged();
    Q_EMIT wholeRead();
}

// The keys of a pass become the list's places, and its shares their totals.
bool DataControl::takeKeys(PassRead &r)
{
    m_known.count = r.count;
    m_known.keys = std::move(r.keys);
    for (qsizetype first = 0; first < r.rows.size(); first += PageSize) {
        const int page = int(first / PageSize);
        m_known.pages.insert(page, r.rows.mid(first, PageSize));
        m_known.pageState.insert(page, 0);
        m_known.pageUse.append(page);
    }
    if (m_totalColumns > 0) {
        m_known.shares = std::move(r.shares);
        addUpTotals();
    } else {
        m_totals = std::move(r.totals);
    }
    return true;
}

void DataControl::Shares::reset(int columnCount)
{
    columns = columnCount;
    values.clear();
    real.assign(size_t(columnCount), 0);
    any.assign(size_t(columnCount), 0);
}

void DataControl::Shares::set(qsizetype row, int column, const QVariant &share)
{
    qint64 &v = values[size_t(row) * size_t(columns) + size_t(column)];
    if (share.isNull()) {
        v = 0;
        return;
    }
    any[size_t(column)] = 1;
    const bool whole = share.typeId() == QMetaType::LongLong || share.typeId() == QMetaType::Int;
    if (!whole)
        makeReal(column);
    v = real[size_t(column)] ? bitsOf(share.toDouble()) : share.toLongLong();
}

void DataControl::Shares::append(const Statement &st, int first)
{
    const qsizetype row = rows();
    values.resize(values.size() + size_t(columns), 0);
    for (int j = 0; j < columns; ++j) {
        sqlite3_value *v = st.column(first + j);
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_NULL)
            continue;
        if (type == SQLITE_INTEGER && !real[size_t(j)]) {
            any[size_t(j)] = 1;
            values[size_t(row) * size_t(columns) + size_t(j)] = sqlite3_value_int64(v);
        } else {
            set(row, j, sqlite3_value_double(v));
        }
    }
}

void DataControl::Shares::makeReal(int column)
{
    if (real[size_t(column)])
        return;
    for (size_t i = size_t(column); i < values.size(); i += size_t(columns))
        values[i] = bitsOf(double(values[i]));
    real[size_t(column)] = 1;
}

void DataControl::Shares::append(const std::vector<Shares *> &theirs)
{
    for (int j = 0; j < columns; ++j) {
        const auto jj = size_t(j);
        bool isReal = real[jj];
        for (const Shares *o : theirs) {
            isReal = isReal || o->real[jj];
            any[jj] = any[jj] || o->any[jj];
        }
        if (!isReal)
            continue;
        makeReal(j);
        for (Shares *o : theirs)
            o->makeReal(j);
    }
    std::vector<size_t> first{values.size()};
    for (const Shares *o : theirs)
        first.push_back(first.back() + o->values.size());
    values.setSize(first.back());
    std::vector<std::function<void()>> copies;
    for (size_t i = 0; i < theirs.size(); ++i) {
        copies.emplace_back([this, o = theirs[i], at = first[i]] {
            std::copy(o->values.begin(), o->values.end(), values.data() + at);
            o->values = {};
        });
    }
    sideBySide(copies);
}

QVariant DataControl::Shares::at(qsizetype row, int column) const
{
    const qint64 v = values[size_t(row) * size_t(columns) + size_t(column)];
    return real[size_t(column)] ? QVariant(realOf(v)) : QVariant(v);
}

// The totals the list's rows add up to: its places' shares and those of
// the rows added through it.
void DataControl::addUpTotals()
{
    m_totals.clear();
    const Shares &placed = m_known.shares;
    for (int j = 0; j < m_totalColumns; ++j) {
        bool any = placed.any[size_t(j)];
        bool real = placed.real[size_t(j)];
        for (const Added &a : std::as_const(m_known.added)) {
            any = any || (a.shares.columns > j && a.shares.any[size_t(j)]);
            real = real || (a.shares.columns > j && a.shares.real[size_t(j)]);
        }
        if (!any) {
            m_totals.append(QVariant());
            continue;
        }
        qint64 whole = 0;
        double sum = 0;
        const auto add = [&](const Shares &s) {
            for (size_t i = size_t(j); i < s.values.size(); i += size_t(s.columns)) {
                if (s.real[size_t(j)])
                    sum += realOf(s.values[i]);
                else if (real)
                    sum += double(s.values[i]);
                else
                    whole += s.values[i];
            }
        };
        add(placed);
        for (const Added &a : std::as_const(m_known.added)) {
            if (a.shares.columns > j)
                add(a.shares);
        }
        m_totals.append(real ? QVariant(sum) : QVariant(whole));
    }
}

// The order's terms that are a row's identity: from the main table's key
// to the last term, when the order ends in it and in the keys of the
// joined tables the list shows (which tell apart the rows a join repeats).
int DataControl::keysTerm() const
{
    if (m_order.isEmpty())
        return -1;
    if (!m_snapshot.isEmpty())
        return 0; // its row number
    if (m_mainTable.isEmpty())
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
    return std::max(1, int(m_order.size()) - std::max(0, keysTerm()));
}

// The main table's key of the row at a place; Null when none.
QVariant DataControl::mainKeyAt(int index) const
{
    if (index >= m_known.count) {
        const int k = m_mainTable.isEmpty() ? -1 : const_cast<DataControl *>(this)->keyField(m_mainTable);
        return k < 0 ? QVariant() : m_known.added.value(index - m_known.count).row.value(k);
    }
    if (!m_snapshot.isEmpty()) {
        const int k = m_mainTable.isEmpty() ? -1 : const_cast<DataControl *>(this)->keyField(m_mainTable);
        const QByteArray *r = packed(index);
        return k < 0 || !r ? QVariant() : packedValue(*r, k);
    }
    const qint64 k = keysAt(index)[0];
    return k == NullKey ? QVariant() : QVariant(k);
}

// The place of the row of these keys; -1 when none has them.
int DataControl::placeOfKeys(const std::vector<qint64> &keys) const
{
    const size_t w = size_t(keyWidth());
    if (keys.size() != w)
        return -1;
    for (size_t i = 0; i + w <= m_known.keys.size(); i += w) {
        if (std::equal(keys.begin(), keys.end(), m_known.keys.begin() + ptrdiff_t(i)))
            return int(i / w);
    }
    return -1;
}

void DataControl::standOnAfterRefresh(int row)
{
    m_standOn = row;
    m_standOnKeys.clear();
    if (row >= 0 && row < m_known.count && keysTerm() >= 0)
        m_standOnKeys.assign(keysAt(row), keysAt(row) + keyWidth());
}

// The fields, then the order's values no field holds, then each row's
// share of the totals.
QString DataControl::readList() const
{
    QString columnList = fieldList();
    if (!m_snapshot.isEmpty())
        return columnList; // the copy's columns, then its row number
    for (const OrderTerm &t : m_order) {
        if (t.field < 0)
            columnList += QStringLiteral(", ") + t.expr;
    }
    for (int i = 0; i < m_totalColumns; ++i)
        columnList += QStringLiteral(", \"_t%1\"").arg(i);
    return columnList;
}

int DataControl::readColumns() const
{
    int columns = int(m_fields.size()) + m_totalColumns;
    for (const OrderTerm &t : m_order)
        columns += t.field < 0 ? 1 : 0;
    return columns;
}

// Where a row read by readList() holds the order's term.
int DataControl::termColumn(int term) const
{
    if (m_order[term].field >= 0)
        return m_order[term].field;
    int column = int(m_fields.size());
    for (int t = 0; t < term; ++t)
        column += m_order[t].field < 0 ? 1 : 0;
    return column;
}

// The inner select for reading rows by their keys: its joins as the
// planner likes them, since the keys find the rows, not the order.
QString DataControl::innerByKeys() const
{
    static const QRegularExpression hints(QStringLiteral("\\s+(?:indexed\\s+by\\s+\\w+|not\\s+indexed)\\b|\\bcross(?=\\s+join\\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString inner = m_readInner;
    return inner.replace(hints, QString());
}

// The rows of places [first, end), each sought by its main key, in the
// list's order: a row the file no longer holds in the list is there as
// gone, and one the user's own write took out of it as such.
bool DataControl::readByKeys(int first, int end, QList<QByteArray> *out) const
{
    auto *self = const_cast<DataControl *>(this);
    const int kt = keysTerm();
    const int w = keyWidth();
    const auto identity = [w](const qint64 *keys) { return QByteArray(reinterpret_cast<const char *>(keys), w * sizeof(qint64)); };
    QStringList marks;
    QVariantList binds;
    QSet<qint64> asked;
    for (int i = first; i < end; ++i) {
        const qint64 k = keysAt(i)[0];
        if (asked.contains(k))
            continue;
        asked.insert(k);
        marks.append(QStringLiteral("(?)"));
        binds.append(k == NullKey ? QVariant() : QVariant(k));
    }
    QHash<QByteArray, QByteArray> rows;
    if (!marks.isEmpty()) {
        // The keys' marks stand before the list's own in the statement.
        if (m_snapshot.isEmpty())
            binds.append(m_params);
        // The keys first, each row then sought by its key: the list's own
        // condition (an index of "ativo") must not be walked instead.
        const QString sql = QStringLiteral("select %1 from (values %4) as _chaves cross join (%2) as _l where %3 = _chaves.column1")
                                .arg(readList(), innerByKeys(), m_order[kt].expr, marks.join(u','));
        observeRead(sql, binds);
        Statement st(self->m_conn, sql, binds);
        std::vector<qint64> keys(static_cast<size_t>(w), 0);
        while (st.next()) {
            QByteArray r = st.packRow(readColumns());
            for (int j = 0; j < w; ++j)
                keys[size_t(j)] = keyOf(packedValue(r, termColumn(kt + j)));
            rows.insert(identity(keys.data()), std::move(r));
        }
        if (st.failed() || !st.ok())
            return self->fail(m_conn.lastError());
    }
    // A table whose keys the engine may give again (no AUTOINCREMENT): a row
    // added through the list under the key of a row deleted elsewhere is
    // that new row, shown at the end, not at the deleted row's place.
    QSet<qint64> addedKeys;
    const int mainKey = m_known.added.isEmpty() || !m_snapshot.isEmpty() ? -1 : self->keyField(m_mainTable);
    for (const Added &a : std::as_const(m_known.added)) {
        if (mainKey >= 0)
            addedKeys.insert(a.row.value(mainKey).toLongLong());
    }
    for (int i = first; i < end; ++i) {
        QByteArray r = rows.take(identity(keysAt(i)));
        if (addedKeys.contains(keysAt(i)[0]))
            r.clear();
        // Put back in the list by another station: taken out again, it is
        // that station's doing, and gone as any row.
        if (!r.isEmpty() && !m_known.ownOut.isEmpty())
            m_known.ownOut.remove(keysAt(i)[0]);
        if (r.isEmpty() && !m_known.ownOut.isEmpty() && m_known.ownOut.contains(keysAt(i)[0])) {
            // Out of the list by the user's own write: it stays while the
            // file holds it, as the file holds it.
            InFile in = self->readOutOfCondition(&self->m_known.ownOut[keysAt(i)[0]]);
            if (in == InFile::Left)
                in = self->mainRowInFile(keysAt(i)[0]);
            if (in == InFile::Unread)
                return false;
            if (in == InFile::Here)
                r = ownRowMark();
            else
                m_known.ownOut.remove(keysAt(i)[0]);
        }
        out->append(r.isEmpty() ? goneRow() : std::move(r));
    }
    return true;
}

// The row the user's own write took out of the list, at a place holding it.
const DataControl::Row *DataControl::ownRow(int index) const
{
    const auto it = m_known.ownOut.constFind(mainKeyAt(index).toLongLong());
    return it == m_known.ownOut.constEnd() ? nullptr : &*it;
}

namespace {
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
// What a move sets off, a walk's reads, a write or an action's question to
// the file: a wait for another station's lock shows the progress (never
// inside a paint).
bool whileLockShown(const std::function<bool()> &work)
{
    return lockWaitHook() && quietReads == 0 ? lockWaitHook()(work) : work();
}
} // namespace

// Pages pinned while it lives, on top of those pinned before (a read
// inside another's keeps the outer's), whatever way it ends.
class DataControl::Pin {
public:
    Pin(Known &known, int first, int last) : m_known(known), m_was(known.pinned.size())
    {
        for (int p = first; p <= last; ++p)
            known.pinned.append(p);
    }
    Pin(Known &known, const QList<int> &pages) : m_known(known), m_was(known.pinned.size())
    {
        known.pinned.append(pages);
    }
    ~Pin() { m_known.pinned.resize(std::min(m_known.pinned.size(), m_was)); }
    Pin(const Pin &) = delete;
    Pin &operator=(const Pin &) = delete;

private:
    Known &m_known;
    qsizetype m_was;
};

bool DataControl::prepareRows(int first, int last)
{
    return followFile() && readRows(first, last);
}

// Through the ui's hook when anything is to be read: the wait cursor,
// and what the user types meanwhile acted on once read.
bool DataControl::readRows(int first, int last) const
{
    m_moveCancelled = false;
    // A move to the last row shown, or past it, waits for the keys read
    // behind the first page: the list may go on.
    if (m_behind && last >= m_known.count - 1 && !const_cast<DataControl *>(this)->awaitWhole()) {
        m_moveCancelled = true;
        return false;
    }
    const ReadUnderWay under;
    const int from = std::max(0, first) / PageSize;
    const int to = std::min(last, m_known.count - 1) / PageSize;
    bool unread = false;
    for (int p = from; p <= to && !unread; ++p)
        unread = !m_known.pages.contains(p) || isStale(p);
    if (!unread)
        return true;
    const auto read = [this, from, to] {
        const Pin pin(m_known, from, to);
        for (int p = from; p <= to; ++p) {
            const bool done = m_known.pages.contains(p) ? (!isStale(p) || refreshPage(p)) : fetchPage(p);
            if (!done && m_moveCancelled)
                return false;
        }
        return true;
    };
    return moveReadHook() ? moveReadHook()(read) : read();
}

bool DataControl::rowsHeld(int first, int last) const
{
    if (first < 0 || last >= m_known.count || first > last)
        return false;
    for (int p = first / PageSize; p <= last / PageSize; ++p) {
        if (!m_known.pages.contains(p))
            return false;
    }
    return true;
}

// Before a move: rows the file changed under are read again by their keys
// as they are shown (isStale).
// A list never read (a window's grid before its Consulta), one failed, or
// one read inside a unit of work has nothing to follow.
bool DataControl::followsFile() const
{
    return m_known.dataVersion >= 0 && !m_conn.inUnit() && !m_known.readFailed;
}

// A copy's totals, and those of a list of several keys, stay as read.
bool DataControl::followsTotals() const
{
    return m_totalColumns > 0 && m_snapshot.isEmpty() && keyWidth() == 1;
}

bool DataControl::followFile()
{
    if (!followsFile())
        return true;
    noticeFile();
    followAdded();
    followTotals();
    return true;
}

namespace {
// The rows added through a list under a key the table gave again later (a
// table without an integer key gives its deleted last row's key to the next
// row): each is gone for good, whatever the file holds under its key now.
template <typename Added>
std::vector<bool> givenAgain(const QList<Added> &added, int key)
{
    std::vector<bool> out(size_t(added.size()), false);
    QHash<qint64, qsizetype> last;
    for (qsizetype i = 0; key >= 0 && i < added.size(); ++i) {
        if (const QVariant v = added[i].row.value(key); !v.isNull())
            last.insert(v.toLongLong(), i);
    }
    for (qsizetype i = 0; key >= 0 && i < added.size(); ++i) {
        if (const QVariant v = added[i].row.value(key); !v.isNull())
            out[size_t(i)] = last.value(v.toLongLong()) > i;
    }
    return out;
}

// The keys of the rows added through a list: a place of the Consulta under
// one of them was deleted before the key was given again.
template <typename Added>
QSet<qint64> keysOf(const QList<Added> &added, int key)
{
    QSet<qint64> out;
    for (qsizetype i = 0; key >= 0 && i < added.size(); ++i) {
        if (const QVariant v = added[i].row.value(key); !v.isNull())
            out.insert(v.toLongLong());
    }
    return out;
}
} // namespace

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
    const std::vector<bool> again = givenAgain(m_known.added, m_mainTable.isEmpty() ? -1 : keyField(m_mainTable));
    for (qsizetype i = 0; i < m_known.added.size(); ++i) {
        Added &a = m_known.added[i];
        if (again[size_t(i)]) {
            a.gone = true;
            continue;
        }
        // A row gone is looked for again: put back in the list, it shows again.
        Row r = a.row;
        const InFile in = followWritten(&r);
        unread = unread || in == InFile::Unread;
        if (in == InFile::Unread)
            continue;
        a.gone = in == InFile::Gone;
        if (!a.gone)
            a.row = r;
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
        return m_known.added[row - m_known.count].gone;
    if (row < 0 || row >= m_known.count)
        return false;
    const auto it = m_known.pages.constFind(row / PageSize);
    return it != m_known.pages.constEnd() && row % PageSize < it->size() && isGoneRow(it->at(row % PageSize));
}

// Each total's share of the rows of these main keys that the file holds
// in the list's condition now (or out of it, for rows the user's own write
// took out); none when the file could not be read.
std::optional<QHash<qint64, DataControl::Shares>> DataControl::readShares(const QList<qint64> &keys, bool outOfCondition)
{
    QHash<qint64, Shares> found;
    if (keys.isEmpty())
        return found;
    QStringList marks;
    QVariantList binds;
    for (const qint64 k : keys) {
        marks.append(QStringLiteral("(?)"));
        binds.append(k);
    }
    binds.append(m_params);
    QStringList shares;
    for (int i = 0; i < m_totalColumns; ++i)
        shares.append(QStringLiteral("\"_t%1\"").arg(i));
    const QString key = m_order[keysTerm()].expr;
    const QString inner = outOfCondition ? everyRowOf(innerByKeys()) : innerByKeys();
    if (inner.isEmpty())
        return found;
    const QString sql = QStringLiteral("select %1, %2 from (values %3) as _chaves cross join (%4) where %1 = _chaves.column1")
                            .arg(key, shares.join(u','), marks.join(u','), inner);
    Statement st(m_conn, sql, binds);
    while (st.next()) {
        Shares s;
        s.reset(m_totalColumns);
        s.append(st, 1);
        found.insert(st.integer(0), std::move(s));
    }
    if (st.failed() || !st.ok()) {
        m_error.clear();
        return std::nullopt;
    }
    return found;
}

// The shares of the rows among these, not found in the list's condition,
// that the user's own write took out of it, as the file holds them. One
// deleted elsewhere is no longer the user's (it leaves the sums and shows
// gone); none when the file could not be read.
std::optional<QHash<qint64, DataControl::Shares>> DataControl::readOwnOutShares(const QList<qint64> &notFound)
{
    QList<qint64> out;
    for (const qint64 k : notFound) {
        if (m_known.ownOut.contains(k))
            out.append(k);
    }
    auto own = readShares(out, true);
    if (!own)
        return std::nullopt;
    QList<qint64> gone;
    for (const qint64 k : std::as_const(out)) {
        if (own->contains(k))
            continue;
        const InFile in = mainRowInFile(k);
        if (in == InFile::Unread)
            return std::nullopt;
        if (in == InFile::Gone)
            gone.append(k);
    }
    for (const qint64 k : std::as_const(gone))
        m_known.ownOut.remove(k);
    return own;
}

// Once the file changed (another station saved, or the user wrote or added
// through the list), the totals of a short list are read again by its
// keys, so they add what its rows show, the rows added through it and
// those the user's own write took out of the condition too. Those of a
// long list follow behind it.
void DataControl::followTotals()
{
    if (m_behind || m_known.state == m_known.totalsState || !followsTotals())
        return;
    if (m_known.count > ShortList) {
        followBehind();
        return;
    }
    const LockWait brief(BriefLockWait);
    const int mainKey = keyField(m_mainTable);
    QList<qint64> keys;
    for (int i = 0; i < m_known.count; ++i)
        keys.append(keysAt(i)[0]);
    for (const Added &a : std::as_const(m_known.added))
        keys.append(a.row.value(mainKey).toLongLong());
    const auto read = readShares(keys);
    QList<qint64> notFound;
    for (const qint64 k : std::as_const(keys)) {
        if (read && !read->contains(k))
            notFound.append(k);
    }
    const auto own = read ? readOwnOutShares(notFound) : std::nullopt;
    if (!own) {
        // Another station's lock: followed at the next move; a page it
        // could not read blanks the totals.
        if (!isBusy(m_conn.errorCode()))
            followFailed(m_conn.lastError());
        return;
    }
    // A key given again to a row added through the list is that row's
    // alone: the place under it is gone.
    const QSet<qint64> addedKeys = keysOf(m_known.added, mainKey);
    for (int i = 0; i < m_known.count; ++i)
        followShare(m_known.shares, i, keys[i], addedKeys.contains(keys[i]), *read, *own);
    followAddedShares(*read, *own);
    m_known.totalsState = m_known.state;
    const QVariantList was = m_totals;
    addUpTotals();
    if (m_totals != was)
        Q_EMIT totalsChanged();
}

// A row's shares as the file holds them (read: the rows in the list's
// condition); a row gone leaves the sums, one the user's own write took
// out of the condition is read apart (own), and kept as it was unread.
void DataControl::followShare(Shares &s, qsizetype row, qint64 key, bool gone, const QHash<qint64, Shares> &read,
                              const QHash<qint64, Shares> &own) const
{
    const auto it = gone ? read.constEnd() : read.constFind(key);
    const Shares *now = it == read.constEnd() ? nullptr : &*it;
    if (!now && !gone && m_known.ownOut.contains(key)) {
        const auto out = own.constFind(key);
        if (out == own.constEnd())
            return;
        now = &*out;
    }
    for (int j = 0; j < m_totalColumns; ++j)
        s.set(row, j, now ? now->at(0, j) : QVariant());
}

// The rows added through the list follow the file as its places do; a
// key given again to a later one is that row's alone.
void DataControl::followAddedShares(const QHash<qint64, Shares> &read, const QHash<qint64, Shares> &own)
{
    const int mainKey = keyField(m_mainTable);
    const std::vector<bool> again = givenAgain(m_known.added, mainKey);
    for (qsizetype i = 0; i < m_known.added.size(); ++i) {
        Shares &s = m_known.added[i].shares;
        if (s.columns != m_totalColumns) {
            s.reset(m_totalColumns);
            s.values.resize(size_t(m_totalColumns), 0);
        }
        followShare(s, 0, m_known.added[i].row.value(mainKey).toLongLong(), again[size_t(i)], read, own);
    }
}

// A long list's totals follow the file behind it: the shares read again,
// in slices, on a connection and a thread of their own, each place's by
// its key; one pass at a time, and another once the file changed again.
void DataControl::followBehind()
{
    if (m_following || !m_lastPass)
        return;
    // The keys and their shares alone: the order's texts, and the joins
    // they need, are not read again after every save.
    if (!m_followPass)
        m_followPass = planPass(true);
    auto p = std::make_unique<Pass>(*m_followPass);
    p->slices = m_lastPass->slices;
    p->slices.between = {}; // what ran between the keys' slices then may be gone
    // The values the places were read with: a Consulta given up before it
    // touched the list has set its own.
    p->params = m_lastPass->params;
    // The last pass's copy is written over: a new one's pages would each
    // fault at their first touch, on the key that started the pass.
    if (!m_followedPlaces || m_followedPlaces.use_count() > 1)
        m_followedPlaces = std::make_shared<std::vector<qint64>>();
    m_followedPlaces->assign(m_known.keys.begin(), m_known.keys.end());
    p->places = m_followedPlaces;
    m_followState = m_known.state;
    m_following = std::make_unique<Behind>(m_conn.path(), std::move(p), this);
    watchBehind();
}

// A page it could not read (a damaged file): the totals are not the
// file's, and the next move tries again.
void DataControl::followFailed(const QString &error)
{
    m_followError = error;
    m_known.totalsState = -1;
    const QVariantList blank(m_totalColumns);
    if (std::exchange(m_totals, blank) != blank)
        Q_EMIT totalsChanged();
}

// The shares read again become the places' (a row gone leaves the sums,
// one the user's own write took out of the condition is read apart),
// unless a place was deleted or cut meanwhile: then they are read again.
void DataControl::takeFollowed()
{
    // Let go before a pass follows again, which writes over the places.
    std::unique_ptr<Behind> following = std::move(m_following);
    PassRead &r = following->read();
    if (r.end == PassRead::Failed)
        followFailed(r.error);
    if (r.end != PassRead::Whole)
        return; // given up: followed at the next move
    if (m_known.keys != *m_followedPlaces) {
        following.reset();
        followBehind();
        return;
    }
    Shares &s = r.followed;
    const int mainKey = keyField(m_mainTable);
    const QSet<qint64> addedKeys = keysOf(m_known.added, mainKey);
    // The rows added through the list, and those the user's own write
    // took out of the condition, as the file holds them (unread, as they
    // were), read by their keys as any move reads: no long wait for
    // another station's lock here.
    QList<qint64> notFound;
    for (size_t p = 0; p < r.found.size(); ++p) {
        if (!r.found[p])
            notFound.append(m_known.keys[p]);
    }
    const LockWait brief(BriefLockWait);
    QList<qint64> added;
    for (const Added &a : std::as_const(m_known.added))
        added.append(a.row.value(mainKey).toLongLong());
    const auto addedRead = readShares(added);
    for (const qint64 k : std::as_const(added)) {
        if (addedRead && !addedRead->contains(k))
            notFound.append(k);
    }
    const auto own = addedRead ? readOwnOutShares(notFound) : std::nullopt;
    for (size_t p = 0; p < r.found.size(); ++p) {
        if (!r.found[p] && m_known.ownOut.contains(m_known.keys[p])) {
            const auto it = own ? own->constFind(m_known.keys[p]) : QHash<qint64, Shares>::const_iterator();
            const bool read = own && it != own->constEnd();
            for (int j = 0; j < m_totalColumns; ++j)
                s.set(qsizetype(p), j, read ? it->at(0, j) : m_known.shares.at(qsizetype(p), j));
        } else if (addedKeys.contains(m_known.keys[p])) {
            for (int j = 0; j < m_totalColumns; ++j)
                s.set(qsizetype(p), j, QVariant());
        }
    }
    m_known.shares = std::move(s);
    if (own)
        followAddedShares(*addedRead, *own);
    m_known.totalsState = m_followState;
    const QVariantList was = m_totals;
    addUpTotals();
    // Changed while read: read again, and shown once read whole between saves.
    if (noticeFile() || m_known.state != m_known.totalsState) {
        following.reset();
        followBehind();
        m_totals = QVariantList(m_totalColumns);
    } else if (!own) {
        // Those apart held by another station's lock: their old shares are
        // not the rows shown; the footer is blank until the next move reads
        // them again.
        m_known.totalsState = -1;
        m_totals = QVariantList(m_totalColumns);
    }
    if (m_totals != was)
        Q_EMIT totalsChanged();
}

// A page a view is painting that another station's lock keeps: no
// progress may show inside a paint, so it is read once the paint is over,
// under one.
bool DataControl::deferFromPaint(int page) const
{
    if (quietReads == 0)
        return false;
    // Read again right after each paint, it would keep the window busy
    // for as long as the other station holds the file.
    if (m_known.heldStale.contains(page) && isStale(page))
        return true;
    if (!m_deferred.contains(page)) {
        m_deferred.insert(page);
        auto *self = const_cast<DataControl *>(this);
        QTimer::singleShot(0, self, [self, page] {
            self->m_deferred.remove(page);
            const int first = page * PageSize;
            const int last = std::min(first + PageSize, self->m_known.count) - 1;
            if (last >= first && self->readRows(first, last))
                self->pageChanged(page);
        });
    }
    return true;
}

// Pages a lock kept stale are painted again after a pause, so the rows in
// view follow the file once the lock ends without a move, and the window
// spends a short wait every half second, not every paint, while it lasts.
void DataControl::retryHeldStale() const
{
    if (std::exchange(m_staleRetry, true))
        return;
    auto *self = const_cast<DataControl *>(this);
    QTimer::singleShot(StaleRetryMs, self, [self] {
        self->m_staleRetry = false;
        // Inside a paint, or the view showing rows held through a read:
        // later.
        if (self->m_model && !self->viewsRepaint()) {
            self->retryHeldStale();
            return;
        }
        for (const int page : std::exchange(self->m_known.heldStale, {})) {
            if (self->isStale(page))
                self->pageChanged(page);
        }
    });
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

// The list ends before row n.
void DataControl::cutKnownAt(int n) const
{
    Known &k = m_known;
    k.added.clear();
    k.count = n;
    k.keys.resize(size_t(n) * size_t(keyWidth()));
    k.shares.values.setSize(std::min(k.shares.values.size(), size_t(n) * size_t(k.shares.columns)));
    dropPagesFrom(n);
    k.readFailed = false;
    k.cut = true;
}

// Row `at` deleted through the list: the rows after it move up one place.
void DataControl::removeKnownRow(int at)
{
    Known &k = m_known;
    const size_t w = size_t(keyWidth());
    k.keys.erase(k.keys.begin() + ptrdiff_t(size_t(at) * w), k.keys.begin() + ptrdiff_t(size_t(at + 1) * w));
    if (k.shares.columns > 0 && at < k.shares.rows()) {
        const size_t t = size_t(k.shares.columns);
        k.shares.values.erase(k.shares.values.begin() + ptrdiff_t(size_t(at) * t),
                              k.shares.values.begin() + ptrdiff_t(size_t(at + 1) * t));
    }
    --k.count;
    dropPagesFrom(at);
}

// The row at a place leaves the list's sums: each total that is a sum
// takes out the row's share as the list counted it, whatever the row
// shows now.
void DataControl::leaveTotals(int at)
{
    if (m_totalColumns == 0)
        return;
    const Shares *s = at < m_known.count ? &m_known.shares : &m_known.added[at - m_known.count].shares;
    const qsizetype row = at < m_known.count ? at : 0;
    if (s->columns != m_totalColumns || row >= s->rows())
        return;
    for (int i = 0; i < m_totalColumns && i < m_totals.size(); ++i) {
        const QVariant share = s->at(row, i);
        const QVariant total = m_totals[i];
        if (share.typeId() == QMetaType::LongLong && (total.isNull() || total.typeId() == QMetaType::LongLong))
            m_totals[i] = total.toLongLong() - share.toLongLong();
        else
            m_totals[i] = total.toDouble() - share.toDouble();
    }
    Q_EMIT totalsChanged();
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

// A copy's rows stay as read: only a list read from the file goes stale.
bool DataControl::isStale(int page) const
{
    return m_known.state > 0 && m_snapshot.isEmpty() && m_known.pageState.value(page, 0) != m_known.state
        && m_known.pages.contains(page);
}

// A page read before the file last changed, read again by its keys. Under
// another station's lock the page is left as read, with no wait: the rows
// shown are the ones held, read again at the next move.
bool DataControl::refreshPage(int page) const
{
    const auto it = m_known.pages.constFind(page);
    if (it == m_known.pages.constEnd())
        return true;
    const int first = page * PageSize;
    QList<QByteArray> read;
    {
        const LockWait brief(BriefLockWait);
        if (!readByKeys(first, first + int(it->size()), &read)) {
            m_readInUnit = m_readInUnit || m_conn.inUnit();
            // Not a lock (a damaged page): tried again, it would fail for
            // ever while its old rows show as read.
            if (!isBusy(m_conn.errorCode())) {
                readFailure(first);
                return false;
            }
            const_cast<DataControl *>(this)->m_error.clear();
            m_known.heldStale.insert(page);
            retryHeldStale();
            return false;
        }
    }
    m_known.heldStale.remove(page);
    m_readInUnit = m_readInUnit || m_conn.inUnit();
    forgetHotPage();
    const bool changed = read != *it;
    m_known.pages[page] = std::move(read);
    m_known.pageState.insert(page, m_known.state);
    if (changed)
        tellRowsRead(page);
    return true;
}

// Rows read again outside a paint may differ from the picture the views
// keep of them: every row of the page in view is painted anew, not only
// the current one.
void DataControl::tellRowsRead(int page) const
{
    if (viewsRepaint())
        pageChanged(page);
}

// Not inside a paint, nor while the views show rows held through a read.
bool DataControl::viewsRepaint() const
{
    return m_model && quietReads == 0 && m_model->m_heldFirst < 0;
}

// The views paint every row of the page anew.
void DataControl::pageChanged(int page) const
{
    const int first = page * PageSize;
    const int last = std::min(first + PageSize, m_known.count) - 1;
    if (m_model && last >= first)
        Q_EMIT m_model->dataChanged(m_model->index(first, 0), m_model->index(last, m_model->columnCount() - 1));
}

void DataControl::keepPage(int page, QList<QByteArray> rows, int cacheLimit) const
{
    // The current row's page stays: the row a form shows is the row its
    // edits go to; so do the pages a move reads for the view. Past a walk,
    // the cache goes back to MaxPages.
    const int current = m_pos >= 0 && m_pos < m_known.count ? m_pos / PageSize : -1;
    const auto kept = [&](int p) { return p == current || m_known.pinned.contains(p); };
    while (m_known.pages.size() >= cacheLimit) {
        const auto it = std::find_if_not(m_known.pageUse.cbegin(), m_known.pageUse.cend(), kept);
        if (it == m_known.pageUse.cend())
            break;
        m_known.pages.remove(*it);
        m_known.pageUse.erase(it);
    }
    m_known.pages.insert(page, std::move(rows));
    m_known.pageState.insert(page, m_known.state);
    m_known.pageUse.removeAll(page);
    m_known.pageUse.append(page);
    // A page dropped and read again after the file changed.
    if (m_known.state > 0)
        tellRowsRead(page);
}

// Pages [page, page + pages) in one read by their keys.
bool DataControl::readPages(int page, int pages) const
{
    const int first = page * PageSize;
    const int end = std::min((page + pages) * PageSize, m_known.count);
    QList<QByteArray> read;
    if (!readByKeys(first, end, &read))
        return false;
    const int cacheLimit = std::max(MaxPages, pages + 2);
    for (int p = page + pages - 1; p >= page; --p) {
        const qsizetype from = qsizetype(p - page) * PageSize;
        if (from >= read.size())
            continue;
        keepPage(p, read.mid(from, std::min<qsizetype>(PageSize, read.size() - from)), cacheLimit);
    }
    return true;
}

bool DataControl::fetchPage(int page) const
{
    if (m_known.readFailed || page * PageSize >= m_known.count)
        return false;
    // Left by this paint to be read after it: asked again, not waited for again.
    if (quietReads > 0 && m_deferred.contains(page))
        return false;
    forgetHotPage(); // the page held may be dropped for the ones read
    // Rows read inside a unit may be undone with it; outside one, the
    // last unit has ended and what it left is in the file.
    m_readInUnit = m_conn.inUnit();
    const int walkWas = m_known.walk;
    m_known.walk = page == m_known.walkEnd + 1 ? m_known.walk + 1 : 0;
    // Walking down: the pages after this one come with it, once the list
    // is being walked (each page after the one read just before), twice as
    // many each time up to WalkCells values: a single Page Down reads one
    // page. The cache holds them until the walk moves on.
    int pages = 1;
    if (m_known.walk > 0) {
        const int walkPages = int(std::clamp<qsizetype>(WalkCells / (qsizetype(PageSize) * std::max(readColumns(), 1)),
                                                         WalkReadAhead, WalkPages));
        const int reach = m_known.walk <= 2 ? m_known.walk : walkPages + 1;
        while (pages < reach && (page + pages) * PageSize < m_known.count && !m_known.pages.contains(page + pages))
            ++pages;
    }
    bool ok = false;
    {
        // A paint waits for no lock: the page is read after it, under the progress.
        std::optional<LockWait> brief;
        if (quietReads > 0)
            brief.emplace(BriefLockWait);
        ok = readPages(page, pages);
    }
    if (!ok) {
        m_known.walk = walkWas;
        const bool busy = (m_conn.errorCode() & 0xff) == SQLITE_BUSY;
        // The user gave up waiting for the other station: the move is cancelled.
        if (busy && WhileLockWaits::givenUp()) {
            m_moveCancelled = true;
            return false;
        }
        if (busy && deferFromPaint(page))
            return false;
        // Another station writing a whole new content into the file (a
        // compaction, a restore) holds it past one wait: the page is read
        // again, for about a minute, before the list is cut. Once one list
        // has waited that minute in vain, the others of the same spell
        // give up at once: the user is told once.
        static thread_local int waits = 0;
        static QElapsedTimer gaveUp;
        const bool justGaveUp = gaveUp.isValid() && gaveUp.elapsed() < 60000;
        if (busy && waits < 12 && !justGaveUp && !writingWholeFile()) {
            ++waits;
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
        readFailure(page * PageSize);
        return false;
    }
    m_known.walkEnd = page + pages - 1;
    return true;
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
        if (isStale(page) && (quietReads == 0 || !deferFromPaint(page)) && refreshPage(page))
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
    return offset < rows.size() && rows.at(offset).size() > 2 ? &rows.at(offset) : nullptr;
}

void DataControl::forgetHotPage() const
{
    m_known.hotPage = -1;
    m_known.hotRows.clear();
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
    // Past the rows shown, while the keys are read behind them, the move
    // waits for them; given up, it does not move.
    if (pos >= m_known.count && !awaitWhole())
        return;
    m_pos = std::clamp(pos, -1, recordCount());
    tellCurrentChanged();
}

bool DataControl::setAbsolutePosition(int index)
{
    if (index >= recordCount() && !awaitWhole())
        return false;
    if (index < 0 || index >= recordCount())
        return false;
    // A window's jump reads the row first, under the progress when long;
    // given up, the row stays where it was, so no label shows a row unread.
    if (index < m_known.count && !readRows(index, index))
        return false;
    setPosition(index);
    return true;
}

void DataControl::moveFirst() { setPosition(recordCount() > 0 ? 0 : -1); }
void DataControl::moveLast()
{
    if (awaitWhole())
        setPosition(recordCount() - 1);
}
void DataControl::moveNext() { setPosition(eof() ? recordCount() : m_pos + 1); }
void DataControl::movePrevious() { setPosition(bof() ? -1 : m_pos - 1); }

bool DataControl::readEveryRow(const std::function<bool(const QByteArray &row)> &each,
                               const std::function<bool(qint64 done, qint64 count)> &progress)
{
    // While the engine reads (the keys, or the rows at once), its steps
    // keep the progress alive.
    const auto engineSteps = [&] { return progress(0, 0); };
    bool stopped = false;
    {
        const StopWhen steps(progress ? m_conn.handle() : nullptr, engineSteps);
        m_everyRow = true;
        const bool read = refresh([this](const std::function<bool(Connection &)> &count) { return count(m_conn); });
        m_everyRow = false;
        stopped = steps.stopped();
        if (!read || stopped) {
            if (stopped)
                m_error.clear();
            return false;
        }
    }
    constexpr int Widest = 2048; // the binds of one statement stay few
    constexpr int Told = 1024;   // rows between two reports of progress
    QList<QByteArray> read;
    bool gone = false;
    const auto hand = [&](const QList<QByteArray> &rows) {
        for (const QByteArray &r : rows) {
            gone = gone || isGoneRow(r);
            if (isGoneRow(r) || isOwnRow(r))
                continue;
            read.append(r);
            if (progress && read.size() % Told == 0 && !progress(read.size(), m_known.count)) {
                m_error.clear();
                return false;
            }
        }
        return true;
    };
    int first = 0;
    // A batch gets in between the saves of a station that saves often.
    const EagerLockWait eager(m_conn);
    for (int width = 2 * PageSize; first < m_known.count;) {
        // Pages read with the keys (the first, or all of them) are not
        // read again.
        const auto page = first % PageSize ? m_known.pages.constEnd() : m_known.pages.constFind(first / PageSize);
        if (page != m_known.pages.constEnd() && !isStale(first / PageSize)) {
            if (!hand(*page))
                return false;
            first += int(page->size());
            continue;
        }
        const int end = std::min(m_known.count, first + width);
        QList<QByteArray> rows;
        QElapsedTimer clock;
        clock.start();
        if (!readByKeys(first, end, &rows))
            return false;
        const qint64 took = clock.nsecsElapsed();
        if (!hand(rows))
            return false;
        first = end;
        width = int(std::min<qint64>(nextSliceWidth(width, took, PageSize), Widest));
    }
    // Rows known by their rowid that left the file meanwhile may have come
    // back under other rowids (a posting saved again deletes its production
    // rows and inserts them anew): read so, they would be missed or given
    // twice. Such a read is made again at once, the file held for it.
    if (gone && tableKeyColumn(m_mainTable) == QLatin1String("rowid")) {
        read.clear();
        const StopWhen steps(progress ? m_conn.handle() : nullptr, engineSteps);
        if (!readFirstPage(&read, true)) {
            if (steps.stopped())
                m_error.clear();
            else
                fail(m_conn.lastError());
            return false;
        }
    }
    for (const QByteArray &r : std::as_const(read)) {
        if (!each(r)) {
            m_error.clear();
            return false;
        }
    }
    return true;
}

bool readRows(Connection &c, const QString &sql, const QVariantList &params, PackedRows *out)
{
    *out = {};
    DataControl list(c, nullptr);
    list.setRecordSource(sql, params);
    const bool read = list.readEveryRow([out](const QByteArray &row) {
        out->rows.append(row);
        return true;
    });
    out->columns = list.fieldCount();
    return read;
}

DataControl::WalkEnd DataControl::walkQuietly(const std::function<bool()> &visit)
{
    if (!awaitWhole())
        return WalkEnd::Stopped;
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
        // The walk's pages never drop the row shown nor the pages in view
        // (those used last), which the view paints again after it.
        QList<int> inView = m_known.pageUse.mid(std::max<qsizetype>(0, m_known.pageUse.size() - MaxPages));
        if (shown >= 0 && shown < m_known.count)
            inView.append(shown / PageSize);
        const Pin pin(m_known, inView);
        const QSignalBlocker quiet(this);
        for (moveFirst(); !eof(); moveNext()) {
            // Each page follows what another station saved during the walk;
            // one to read waits for its lock under the progress, and
            // "Cancelar" stops the walk.
            const int page = m_pos / PageSize;
            if (m_pos % PageSize == 0)
                noticeFile();
            if (m_pos < m_known.count && (!m_known.pages.contains(page) || isStale(page))) {
                m_moveCancelled = false;
                whileLockShown([this] {
                    packed(m_pos);
                    return true;
                });
                if (m_moveCancelled) {
                    end = WalkEnd::Stopped;
                    break;
                }
            }
            // A row whose page could not be read is never visited as an
            // empty one; the cut may also come while visit() lets events run.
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
        return m_known.added[index - m_known.count].gone ? QVariant() : m_known.added[index - m_known.count].row.value(column);
    if (const QByteArray *r = packed(index))
        return packedValue(*r, column);
    const auto page = m_known.pages.constFind(index / PageSize);
    if (page != m_known.pages.constEnd() && index % PageSize < page->size() && isOwnRow(page->at(index % PageSize))) {
        if (const Row *own = ownRow(index))
            return own->value(column);
    }
    return {};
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
    if (!awaitWhole())
        return false;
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

// A row the user's own write took out of the list's condition, read
// again by its key as the list's select reads it, that condition aside:
// Here (its values the file's now), Left (the select reads no such row),
// or Unread.
DataControl::InFile DataControl::readOutOfCondition(Row *r)
{
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    const QString every = k < 0 ? QString() : everyRowOf(selectSql());
    if (every.isEmpty())
        return InFile::Left;
    QVariantList params = m_params;
    params.append(r->value(k));
    QSqlQuery q = m_conn.query(QStringLiteral("select * from (%1) where %2 = ?").arg(every, quotedName(outerName(k))), params);
    if (m_conn.failed()) {
        m_error = m_conn.lastError();
        return InFile::Unread;
    }
    if (!q.next() || q.value(k) != r->value(k))
        return InFile::Left;
    for (int c = 0; c < m_fields.size(); ++c)
        (*r)[c] = q.value(c);
    return InFile::Here;
}

// A row written or added through the list, read again: the file's values.
// Out of the list by the user's own write, it stays while the file holds
// it, as the file holds it; by another station's (deleted, or out of the
// list's condition), it is gone from the list as any row. Unread (another
// station's lock), it stays as held, read again at the next move.
DataControl::InFile DataControl::followWritten(Row *r)
{
    if (rereadRow(r))
        return InFile::Here;
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (k < 0)
        return InFile::Here;
    if (m_known.ownOut.contains(r->value(k).toLongLong())) {
        if (const InFile own = readOutOfCondition(r); own != InFile::Left)
            return own;
    }
    const InFile in = mainRowInFile(r->value(k));
    if (in == InFile::Unread)
        m_error.clear();
    if (in == InFile::Here && !m_known.ownOut.contains(r->value(k).toLongLong()))
        return InFile::Gone;
    return in;
}

// Whether the main table's row of this key is in the list's condition
// now: Here, Left (not in it, or not in the file), or Unread.
DataControl::InFile DataControl::inList(const QVariant &key)
{
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (k < 0 || key.isNull())
        return InFile::Left;
    QVariantList binds = m_params;
    binds.append(key);
    Statement st(m_conn, QStringLiteral("select 1 from (%1) where %2 = ? limit 1").arg(selectSql(), quotedName(outerName(k))), binds);
    const bool found = st.next();
    if (st.failed() || !st.ok()) {
        m_error = m_conn.lastError();
        return InFile::Unread;
    }
    st.reset();
    return found ? InFile::Here : InFile::Left;
}

int DataControl::keyField(const QString &table)
{
    return originField(table, tableKeyColumn(table));
}

// Another station holding the file past a second: the progress, whose
// "Cancelar" gives the write up with nothing written.
bool DataControl::update(const QVariantMap &values)
{
    if (!wholeForWrite())
        return false;
    bool written = false;
    whileLockShown([&] { return written = write(values, QString()); });
    return written;
}

bool DataControl::updateLoaded(const QVariantMap &values, const QString &changed)
{
    if (!wholeForWrite())
        return false;
    bool written = false;
    whileLockShown([&] { return written = write(values, changed); });
    return written;
}

namespace {
QString cancelledWrite()
{
    return QStringLiteral("A gravação foi cancelada enquanto outra estação usava o arquivo de dados; nada foi gravado.");
}
QString cancelledRead()
{
    return QStringLiteral("A leitura da lista foi cancelada; nada foi gravado.");
}
} // namespace

// A write through the list keeps each place's share and key: it waits for
// the keys read behind the first page. The row the user chose must be the
// one current then: one another station took out meanwhile is refused.
bool DataControl::wholeForWrite()
{
    if (!m_behind)
        return true;
    const int w = keyWidth();
    const bool onRow = m_pos >= 0 && m_pos < m_known.count;
    const std::vector<qint64> chosen = onRow ? std::vector<qint64>(keysAt(m_pos), keysAt(m_pos) + w) : std::vector<qint64>();
    if (!awaitWhole()) {
        m_error = cancelledRead();
        return false;
    }
    if (onRow && (m_pos < 0 || m_pos >= m_known.count || !std::equal(chosen.begin(), chosen.end(), keysAt(m_pos)))) {
        m_error = QStringLiteral("O registro foi alterado por outra estação.");
        return false;
    }
    return true;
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
    // The row as shown, read before the unit, which may be undone.
    Row row;
    if (m_pos >= m_known.count) {
        row = m_known.added[m_pos - m_known.count].row;
    } else {
        for (int c = 0; c < m_fields.size(); ++c)
            row.append(valueAt(m_pos, c));
    }
    Transaction tx(m_conn);
    if (!tx.ok())
        return fail(WhileLockWaits::givenUp() ? cancelledWrite() : tx.lastError());
    // Whether the row is in the list before the write: if the row is out of
    // it after, the write took it out (not another station).
    const int mainKey = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    const QVariant key = mainKey >= 0 ? row.value(mainKey) : QVariant();
    const bool wasInList = mainKey >= 0 && inList(key) == InFile::Here;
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
    // Another station took the row out of the list since it was read: it is
    // not the row the user sees any more.
    if (mainKey >= 0 && !wasInList && !m_known.ownOut.contains(key.toLongLong()) && mainRowInFile(key) == InFile::Here) {
        tx.rollback();
        return fail(QStringLiteral("O registro foi alterado por outra estação."));
    }
    QList<QPair<int, QVariant>> written;
    for (auto it = writes.constBegin(); it != writes.constEnd(); ++it) {
        const int k = keyField(it.key());
        if (k < 0)
            return fail(QStringLiteral("A tabela %1 não pode ser gravada por esta lista.").arg(it.key()));
        QVariantList params = it->values;
        params.append(row.value(k));
        const QString sql = QStringLiteral("update %1 set %2 where %3 = ?")
                                .arg(quotedName(it.key()), it->columns.join(QStringLiteral(", ")),
                                     quotedName(tableKeyColumn(it.key())));
        if (!m_conn.exec(sql, params))
            return fail(m_conn.lastError());
        // Writes go by key: a row another workstation deleted is not there.
        if (m_conn.changes() == 0)
            return fail(QStringLiteral("O registro foi excluído por outro usuário."));
        written.append(it->cached);
    }
    // A copy holds the list's rows as read: it takes the values written.
    if (!m_snapshot.isEmpty() && m_pos < m_known.count) {
        for (const auto &[field, v] : std::as_const(written)) {
            if (!m_conn.exec(QStringLiteral("update temp.%1 set %2 = ? where rowid = ?")
                                 .arg(quotedName(m_snapshot), quotedName(outerName(field))),
                             {v, keysAt(m_pos)[0]}))
                return fail(m_conn.lastError());
        }
    }
    if (!tx.commit())
        return fail(tx.lastError());
    endWrite();
    // A joined table's row is shared by other rows of the list: they may
    // now sort elsewhere, as after another workstation's write.
    for (auto it = writes.constBegin(); it != writes.constEnd(); ++it)
        m_known.rowsMoved = m_known.rowsMoved || !sameName(it.key(), m_mainTable);
    for (const auto &[field, v] : std::as_const(written))
        row[field] = v;
    const bool stillInList = rereadRow(&row);
    // Taken out of the list's condition by this write, the row stays as
    // written; by another station's, it shows as gone.
    if (mainKey >= 0 && stillInList)
        m_known.ownOut.remove(key.toLongLong());
    else if (mainKey >= 0 && wasInList)
        m_known.ownOut.insert(key.toLongLong(), row);
    if (m_pos >= m_known.count) {
        m_known.added[m_pos - m_known.count].row = row;
    } else {
        const LockWait brief(BriefLockWait);
        refreshPage(m_pos / PageSize);
    }
    // A short list's totals add what its rows show, the row written too.
    m_known.totalsState = -1;
    // A pass under way read the row before this write: what it read is
    // not this state, and the totals follow again once it ends (the page's
    // read took the write's change in, so the file shows no change then).
    if (m_following)
        m_followState = -1;
    followTotals();
    if (m_model)
        Q_EMIT m_model->dataChanged(m_model->index(m_pos, 0),
                                    m_model->index(m_pos, m_model->columnCount() - 1));
    tellCurrentChanged();
    return true;
}

bool DataControl::addNew(const QVariantMap &values)
{
    if (!awaitWhole()) {
        m_error = cancelledRead();
        return false;
    }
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
    bool inserted = false;
    whileLockShown([&] { return inserted = m_conn.exec(sql, params); });
    if (!inserted)
        return fail(WhileLockWaits::givenUp() ? cancelledWrite() : m_conn.lastError());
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
        // Added out of the list's condition: it stays as added.
        const int k = keyField(m_mainTable);
        if (k >= 0 && inList(r.value(k)) != InFile::Here)
            m_known.ownOut.insert(r.value(k).toLongLong(), r);
        // Under the key of a row deleted elsewhere (readByKeys): that place's
        // page is read again, to show the row gone.
        const int place = k >= 0 && m_snapshot.isEmpty() && keyWidth() == 1 ? placeOfKeys({r.value(k).toLongLong()}) : -1;
        if (place >= 0) {
            forgetHotPage();
            m_known.pages.remove(place / PageSize);
            m_known.pageUse.removeAll(place / PageSize);
        }
    }
    // The row added counts in the totals with its share, as the file has it.
    Added added{r, false, {}};
    const int k = m_totalColumns > 0 && sameName(table, m_mainTable) ? keyField(m_mainTable) : -1;
    if (k >= 0) {
        added.shares.reset(m_totalColumns);
        added.shares.values.resize(size_t(m_totalColumns), 0);
        const LockWait brief(BriefLockWait);
        const auto read = readShares({r.value(k).toLongLong()});
        if (read && !read->isEmpty())
            added.shares = read->constBegin().value();
    }
    const int at = recordCount();
    if (m_model)
        m_model->beginInsertRows({}, at, at);
    m_known.added.append(std::move(added));
    if (m_model)
        m_model->endInsertRows();
    // A row added here before under the same key is gone for good.
    const std::vector<bool> again = givenAgain(m_known.added, sameName(table, m_mainTable) ? keyField(m_mainTable) : -1);
    for (qsizetype i = 0; i < m_known.added.size(); ++i) {
        Added &a = m_known.added[i];
        if (!again[size_t(i)] || a.gone)
            continue;
        a.gone = true;
        a.shares.values.assign(a.shares.values.size(), 0);
        if (m_model)
            Q_EMIT m_model->dataChanged(m_model->index(m_known.count + int(i), 0),
                                        m_model->index(m_known.count + int(i), m_model->columnCount() - 1));
    }
    if (k >= 0) {
        addUpTotals();
        Q_EMIT totalsChanged();
    }
    setPosition(at);
    return true;
}

bool DataControl::deleteCurrent()
{
    if (!wholeForWrite())
        return false;
    m_error.clear();
    if (bof() || eof())
        return fail(QStringLiteral("Não há registro corrente."));
    const int k = keyField(m_mainTable);
    if (k < 0)
        return fail(QStringLiteral("A tabela %1 não pode ser excluída por esta lista.").arg(m_mainTable));
    const QVariant key = valueAt(m_pos, k);
    beginWrite();
    bool deleted = false;
    bool left = false;
    whileLockShown([&] {
        Transaction tx(m_conn);
        if (!tx.ok())
            return false;
        // Taken out of the list by another station since it was read.
        left = !m_known.ownOut.contains(key.toLongLong()) && inList(key) != InFile::Here && mainRowInFile(key) == InFile::Here;
        deleted = !left
            && m_conn.exec(QStringLiteral("delete from %1 where %2 = ?")
                               .arg(quotedName(m_mainTable), quotedName(tableKeyColumn(m_mainTable))),
                           {key});
        const int changed = deleted ? m_conn.changes() : 0;
        deleted = deleted && tx.commit();
        if (deleted && changed == 0)
            m_error = QStringLiteral("O registro foi excluído por outra estação.");
        return deleted;
    });
    if (left)
        return fail(QStringLiteral("O registro foi alterado por outra estação."));
    if (!m_error.isEmpty())
        return false;
    if (!deleted)
        return fail(WhileLockWaits::givenUp() ? cancelledWrite() : m_conn.lastError());
    endWrite();
    forgetCurrent();
    return true;
}

// The places of the main table's row at `at`: a join may show it at
// several, each told apart by a joined row's key.
QList<int> DataControl::placesOfMainRow(int at)
{
    QList<int> places;
    if (!m_snapshot.isEmpty()) {
        const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
        const QVariant key = mainKeyAt(at);
        if (k < 0 || key.isNull())
            return {at};
        QSet<qint64> rows;
        Statement st(m_conn, QStringLiteral("select rowid from temp.%1 where %2 = ?").arg(quotedName(m_snapshot), quotedName(outerName(k))),
                     {key});
        while (st.next())
            rows.insert(st.integer(0));
        for (int i = 0; i < m_known.count; ++i) {
            if (rows.contains(keysAt(i)[0]))
                places.append(i);
        }
    } else if (keyWidth() > 1) {
        const qint64 key = keysAt(at)[0];
        for (int i = 0; i < m_known.count; ++i) {
            if (keysAt(i)[0] == key)
                places.append(i);
        }
    }
    return places.contains(at) ? places : QList<int>{at};
}

void DataControl::forgetCurrent()
{
    if (bof() || eof())
        return;
    if (m_behind && m_pos < m_known.count) {
        // The row deleted is found among the keys read behind; given up, or
        // not among them, it shows gone once they are in.
        const std::vector<qint64> deleted(keysAt(m_pos), keysAt(m_pos) + keyWidth());
        if (!awaitWhole())
            return;
        const int place = placeOfKeys(deleted);
        if (place < 0) {
            noticeFile();
            return;
        }
        m_pos = place;
    }
    if (!awaitWhole())
        return;
    m_known.changes = totalChanges(m_conn);
    const int at = m_pos;
    if (at >= m_known.count) {
        if (m_model)
            m_model->beginRemoveRows({}, at, at);
        leaveTotals(at);
        m_known.added.removeAt(at - m_known.count);
        if (m_model)
            m_model->endRemoveRows();
        setPosition(recordCount() == 0 ? -1 : std::min(at, recordCount() - 1));
        return;
    }
    // The row leaves every place it stood at (a join that repeats it).
    const QList<int> places = placesOfMainRow(at);
    const QList<int> cached = m_known.pages.keys();
    QStringList copied;
    for (const int place : places)
        copied.append(QString::number(keysAt(place)[0]));
    for (qsizetype i = places.size(); i-- > 0;) {
        const int place = places[i];
        if (m_model)
            m_model->beginRemoveRows({}, place, place);
        leaveTotals(place);
        removeKnownRow(place);
        if (m_model)
            m_model->endRemoveRows();
    }
    // A copy's totals add the rows it still holds.
    if (!m_snapshot.isEmpty()
        && m_conn.exec(QStringLiteral("delete from temp.%1 where rowid in (%2)").arg(quotedName(m_snapshot), copied.join(u',')))
        && !m_copyTotals.isEmpty()) {
        Statement st(m_conn, m_copyTotals, {});
        if (st.next()) {
            for (int i = 0; i < m_totals.size(); ++i)
                m_totals[i] = st.value(i);
            Q_EMIT totalsChanged();
        }
    }
    const int before = int(std::count_if(places.begin(), places.end(), [at](int p) { return p < at; }));
    // The rows after it move up a place: the pages the view showed them
    // from are read again now, under the progress, not by its paint.
    const int stand = at - before;
    for (int p = stand / PageSize; p <= stand / PageSize + 1; ++p) {
        if (cached.contains(p) && p * PageSize < m_known.count)
            readRows(p * PageSize, std::min(p * PageSize + PageSize, m_known.count) - 1);
    }
    setPosition(recordCount() == 0 ? -1 : std::min(stand, recordCount() - 1));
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

// Asked of the file by the row's key, whatever its page shows: another
// station may have received or deleted it since the page was read.
DataControl::InFile DataControl::currentInFile()
{
    m_error.clear();
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (bof() || eof() || k < 0)
        return InFile::Gone;
    const QVariant key = mainKeyAt(m_pos);
    if (key.isNull())
        return m_error.isEmpty() ? InFile::Gone : InFile::Unread;
    // A copy's rows are out of the file's condition as read: only the row's
    // being in the file is asked. So is a row the user's own write took out.
    const bool inCondition = m_snapshot.isEmpty() && !m_known.ownOut.contains(key.toLongLong());
    InFile answer = InFile::Unread;
    // Another station holding the file: the progress past a second.
    whileLockShown([&] {
        answer = inCondition ? inList(key) : InFile::Left;
        if (answer == InFile::Left) {
            const InFile file = mainRowInFile(key);
            answer = file == InFile::Here ? (inCondition ? InFile::Left : InFile::Here) : file;
        }
        return true;
    });
    return answer;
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
