#include "database.h"

#include <optional>

#include <QElapsedTimer>
#include "platform/money/money.h"

#include <QCollator>
#include <QRegularExpression>
#include <cmath>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QVarLengthArray>
#include <sqlite3.h>
#include <unicode/ucol.h>
#include <memory>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

namespace {

std::atomic<int> s_connectionCounter = 0;

// The engine's count of its memory takes one lock for the whole process at
// each of its allocations (this engine has no lookaside): a list's readers
// side by side, and the user's own reads beside them, waited on it. Set
// before the first connection; nothing here reads that count.
[[maybe_unused]] const bool g_memoryNotCounted = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();

// The connections open on this thread (a list's keys are read on one of
// their own): only this thread's are reached from here.
QSet<Connection *> &openConnections()
{
    static thread_local QSet<Connection *> connections;
    return connections;
}

QString notOpen()
{
    return QStringLiteral("A conexão com o arquivo de dados não está aberta.");
}

// The "ptbr" collation's collator, in ICU's own terms (as QCollator sets
// it up: pt_BR, accents apart and case not, punctuation counted, digits one
// by one), so a list's names get their keys written into one buffer, not an
// allocation each. The locale is explicit: the order must not depend on
// LANG. One per thread: a list's keys are sorted on threads of their own.
UCollator *ptbrCollator()
{
    static UCollator *const shared = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *c = ucol_open("pt_BR", &status);
        ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(c, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        if (U_FAILURE(status))
            qFatal("O ordenador de textos em português não pôde ser aberto (%s).", u_errorName(status));
        return c;
    }();
    thread_local const std::unique_ptr<UCollator, void (*)(UCollator *)> own = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *c = ucol_clone(shared, &status);
        if (U_FAILURE(status))
            qFatal("O ordenador de textos em português não pôde ser aberto (%s).", u_errorName(status));
        return std::unique_ptr<UCollator, void (*)(UCollator *)>(c, ucol_close);
    }();
    return own.get();
}

const UChar *icuText(QStringView text)
{
    return text.isEmpty() ? u"" : reinterpret_cast<const UChar *>(text.utf16());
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
    // Sorting a list compares millions of names: no copies, and a name
    // beside itself (a client's rows) is equal without the collator.
    if (len1 == len2 && std::memcmp(s1, s2, size_t(len1)) == 0)
        return 0;
    return compareText(QStringView(static_cast<const char16_t *>(s1), len1 / 2),
                       QStringView(static_cast<const char16_t *>(s2), len2 / 2));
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

// SQLite's own instr(), which ours replaces: the UTF-8 texts compared byte
// for byte, with no conversion to UTF-16 per row; the position is counted
// as instr() counts it (a character beyond the BMP counts two).
void fnExactInstr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int textBytes = sqlite3_value_bytes(argv[0]);
    const auto *part = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int partBytes = sqlite3_value_bytes(argv[1]);
    if (!text || !part) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const std::string_view haystack(text, size_t(textBytes));
    const size_t at = haystack.find(std::string_view(part, size_t(partBytes)));
    if (at == std::string_view::npos) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    int position = 1;
    for (size_t i = 0; i < at; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            position += byte >= 0xF0 ? 2 : 1;
    }
    sqlite3_result_int(ctx, position);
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

// centavos(x): an amount in whole cents by money's rule, so a total summed
// in SQL, sum(centavos(x)), adds what the rows show; Null stays Null.
void fnCentavos(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, money::fromReal(sqlite3_value_double(argv[0])));
}

} // namespace

QString moneyText(double value)
{
    // Whole cents by the program's rounding, so -0.004 shows as 0,00.
    return money::format(money::fromReal(value));
}

std::string_view textSortKey(QStringView text)
{
    thread_local std::string key(256, '\0');
    for (;;) {
        const int size = ucol_getSortKey(ptbrCollator(), icuText(text), int(text.size()),
                                         reinterpret_cast<uint8_t *>(key.data()), int(key.size()));
        if (size_t(size) <= key.size())
            return {key.data(), size_t(std::max(size, 1) - 1)}; // without its closing zero
        key.resize(size_t(size));
    }
}

int compareText(QStringView a, QStringView b)
{
    int r = ucol_strcoll(ptbrCollator(), icuText(a), int(a.size()), icuText(b), int(b.size()));
    // Names equal but for case still get one fixed order, so a list read
    // in pages never shows one twice or skips another.
    if (r == 0) {
        static thread_local const QCollator exact = [] {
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

// Both sides are folded, so an exact comparison finds what instr() would,
// without taking every row's text to UTF-16.
QString containsFolded(const QString &column)
{
    return QStringLiteral("exactinstr(fold(%1), ?) > 0").arg(column);
}

QString scanned(const QString &select, const QStringList &columns)
{
    static const QRegularExpression from(QStringLiteral("\\sfrom\\s"), QRegularExpression::CaseInsensitiveOption);
    const qsizetype at = select.indexOf(from);
    if (at < 0)
        return select;
    QString rest = select.mid(at);
    for (const QString &column : columns) {
        rest.replace(namePattern(QStringLiteral("(?<![+\\w.])%1\\b").arg(QRegularExpression::escape(column))),
                     u'+' + column);
    }
    return select.left(at) + rest;
}

QString foldedColumnContains(const QString &column)
{
    return QStringLiteral("exactinstr(%1, ?) > 0").arg(column);
}

QString searchTerm(const QString &typed)
{
    return fold(typed.trimmed());
}

QString quotedName(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QRegularExpression namePattern(const QString &pattern)
{
    thread_local QHash<QString, QRegularExpression> compiled;
    if (compiled.size() > 512)
        compiled.clear();
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it = compiled.insert(pattern, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
    return *it;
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

namespace {
std::function<void()> &busyWaitHook()
{
    static std::function<void()> hook;
    return hook;
}
// The thread that set it: only its waits are told.
std::thread::id &busyWaitThread()
{
    static std::thread::id t;
    return t;
}

// Each thread's own: a read of the program's thread that would rather show
// what it holds waits less, a list's keys read behind it as long as ever.
int &lockWait()
{
    static thread_local int ms = 5000;
    return ms;
}

thread_local WhileLockWaits *g_lockWaits = nullptr;

ShownWork &shownWork()
{
    static ShownWork w;
    return w;
}
std::thread::id &shownThread()
{
    static std::thread::id t; // no thread's until installed
    return t;
}
bool onShownThread()
{
    return shownThread() == std::this_thread::get_id();
}

qint64 clockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A connection whose callback (a wait's pause, a step) runs the program's
// events now, and the WhileLockWaits in force as it began.
struct Showing {
    sqlite3 *handle;
    WhileLockWaits *lockWaits;
};
thread_local QVarLengthArray<Showing, 4> g_showing;
thread_local bool g_inShown = false;  // inside a call that runs events for a statement
thread_local int g_running = 0;       // statements being prepared or stepped, nested
thread_local int g_shownWaitAt = -1;  // the g_running of the statement whose wait the ui shows
thread_local bool g_userGaveUp = false; // the statement running had its wait given up by the user
thread_local int g_waitsGivenUp = 0;

void endShownWait()
{
    g_shownWaitAt = -1;
    if (shownWork().waitOver)
        shownWork().waitOver();
}

bool showing(sqlite3 *h)
{
    for (const Showing &s : std::as_const(g_showing)) {
        if (s.handle == h)
            return true;
    }
    return false;
}

// Runs a call that lets the program's events run while the statement on h
// is inside one of the engine's callbacks.
template <typename F>
auto showingFor(sqlite3 *h, F &&call)
{
    g_showing.append({h, g_lockWaits});
    const bool was = std::exchange(g_inShown, true);
    auto result = call();
    g_inShown = was;
    g_showing.removeLast();
    return result;
}

void gaveUp()
{
    if (!g_userGaveUp)
        ++g_waitsGivenUp;
    g_userGaveUp = true;
}

// One statement prepared or stepped: a wait the ui shows for it ends with
// it. Refused on a connection whose own callback runs the events now.
class Running {
public:
    explicit Running(sqlite3 *h)
    {
        if (g_running == 0 && g_shownWaitAt >= 0 && !g_inShown)
            endShownWait(); // one begun outside a statement run here
        ++g_running;
        g_userGaveUp = false;
        m_refused = h && showing(h);
    }
    ~Running()
    {
        if (g_shownWaitAt == g_running)
            endShownWait();
        --g_running;
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
    // The refusal, said on c: a move's read waiting inside the callback
    // (begun there) is given up, as its list then leaves the rows shown.
    bool refused(Connection *c) const
    {
        if (!m_refused)
            return false;
        if (c)
            c->setEngineError(SQLITE_BUSY, QStringLiteral("statement refused inside a callback of its own connection"));
        if (g_lockWaits && g_lockWaits != g_showing.last().lockWaits)
            WhileLockWaits::giveUp();
        return true;
    }

private:
    bool m_refused = false;
};

// A wait shorter than this (a read that shows what it has rather than
// wait) would end before any progress showed: nothing is shown of it.
constexpr int ShownFrom = 1000;

// The connection whose waits look every millisecond (EagerLockWait).
thread_local sqlite3 *g_eager = nullptr;
thread_local QElapsedTimer g_eagerWaited;

// SQLite's own waiting for a lock (as sqlite3_busy_timeout, 5 s), which
// also tells the program that it waits, and shows it.
int waitForLock(void *handle, int count)
{
    static constexpr int Delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int Totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int N = int(std::size(Delays));
    const int Timeout = lockWait();
    auto *h = static_cast<sqlite3 *>(handle);
    if (count == 0 && busyWaitHook() && busyWaitThread() == std::this_thread::get_id())
        busyWaitHook()();
    if (g_lockWaits) {
        if (!showingFor(h, [] { return WhileLockWaits::keepWaiting(); })) {
            gaveUp();
            return 0;
        }
    } else if (shownWork().lockWait && onShownThread() && !g_inShown && Timeout >= ShownFrom
               && (g_shownWaitAt < 0 || g_shownWaitAt >= g_running)) {
        // Nothing under way shows this wait: the ui does, until the
        // statement has its lock.
        g_shownWaitAt = g_running;
        if (!showingFor(h, [] { return shownWork().lockWait(); })) {
            gaveUp();
            return 0;
        }
    }
    if (h == g_eager) {
        if (count == 0)
            g_eagerWaited.start();
        if (g_eagerWaited.elapsed() >= Timeout)
            return 0;
        sqlite3_sleep(1);
        return 1;
    }
    int delay = count < N ? Delays[count] : Delays[N - 1];
    const int prior = count < N ? Totals[count] : Totals[N - 1] + Delays[N - 1] * (count - (N - 1));
    if (prior + delay > Timeout) {
        delay = Timeout - prior;
        if (delay <= 0)
            return 0;
    }
    sqlite3_sleep(delay);
    return 1;
}

// Every connection's steps tell the ui, by the clock, that work goes on.
constexpr int PulseSteps = 1000;
constexpr int PulseEvery = 10; // ms
bool pulseDue()
{
    if (g_inShown || !shownWork().working || !onShownThread())
        return false;
    thread_local qint64 last = 0;
    const qint64 now = clockMs();
    if (now - last < PulseEvery)
        return false;
    last = now;
    return true;
}

int pulse(void *handle)
{
    if (pulseDue()) {
        showingFor(static_cast<sqlite3 *>(handle), [] {
            shownWork().working();
            return 0;
        });
    }
    return 0;
}

void pulseOn(sqlite3 *h)
{
    sqlite3_progress_handler(h, PulseSteps, pulse, h);
}
} // namespace

bool Connection::resultColumns(const QString &sql, QList<ResultColumn> *out)
{
    out->clear();
    m_error.clear();
    sqlite3 *h = handle();
    if (!h) {
        m_error = notOpen();
        return false;
    }
    const Running running(h);
    if (running.refused(this))
        return false;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        setEngineError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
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

EagerLockWait::EagerLockWait(Connection &c)
    : m_outer(std::exchange(g_eager, c.handle()))
{
}

EagerLockWait::~EagerLockWait()
{
    g_eager = m_outer;
}

void WhileLockWaits::giveUp()
{
    if (g_lockWaits)
        g_lockWaits->m_givenUp = true;
}

WhileLockWaits::WhileLockWaits(std::function<bool()> keepWaiting)
    : m_outer(std::exchange(g_lockWaits, this)), m_keepWaiting(std::move(keepWaiting))
{
}

WhileLockWaits::~WhileLockWaits()
{
    g_lockWaits = m_outer;
}

bool WhileLockWaits::givenUp()
{
    return g_lockWaits && g_lockWaits->m_givenUp;
}

bool WhileLockWaits::keepWaiting()
{
    WhileLockWaits *w = g_lockWaits;
    if (w && !w->m_givenUp && !w->m_keepWaiting())
        w->m_givenUp = true;
    return !w || !w->m_givenUp;
}

std::function<void()> setBusyWaitHook(std::function<void()> hook)
{
    busyWaitThread() = std::this_thread::get_id();
    return std::exchange(busyWaitHook(), std::move(hook));
}

int setLockWait(int ms)
{
    return std::exchange(lockWait(), ms);
}

void setShownWork(ShownWork shown)
{
    shownWork() = std::move(shown);
    shownThread() = std::this_thread::get_id();
}

void workGoesOn()
{
    if (!pulseDue())
        return;
    g_inShown = true;
    shownWork().working();
    g_inShown = false;
}

QString waitGivenUpText()
{
    return QStringLiteral("A espera pela outra estação de trabalho, que usava o arquivo de dados, foi cancelada: "
                          "nada foi gravado.");
}

int waitsGivenUp()
{
    return g_waitsGivenUp;
}

bool waitUntilReadable(Connection &c)
{
    const qint64 start = clockMs();
    for (;;) {
        {
            // Any read takes the file's shared lock, and lets it go once reset.
            Statement st(c, QStringLiteral("pragma schema_version"));
            if (st.next()) {
                st.reset();
                return true;
            }
        }
        const bool busy = isBusy(c.errorCode());
        const bool shown = lockWait() >= ShownFrom && (g_lockWaits || (shownWork().lockWait && onShownThread()));
        if (!busy || !shown || c.lastError() == waitGivenUpText() || WhileLockWaits::givenUp()
            || clockMs() - start > 60000)
            return false;
    }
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
    rc |= sqlite3_create_function_v2(h, "exactinstr", 2, flags, nullptr, fnExactInstr, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "year", 1, flags, nullptr, fnYear, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "month", 1, flags, nullptr, fnMonth, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "day", 1, flags, nullptr, fnDay, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "mid", 2, flags, nullptr, fnMid, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "mid", 3, flags, nullptr, fnMid, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "moeda", 1, flags, nullptr, fnMoeda, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(h, "centavos", 1, flags, nullptr, fnCentavos, nullptr, nullptr, nullptr);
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
    m_engineError.clear();
    m_errorCode = 0;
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
        const QSqlError e = m_db.lastError();
        const int code = e.nativeErrorCode().toInt();
        setEngineError(code ? code : SQLITE_CANTOPEN, e.text());
        close();
        return false;
    }
    // A file that is not a data file only shows itself on the first read.
    QString registration;
    if (!registerFunctions(m_db, &registration)) {
        setEngineError(SQLITE_ERROR, registration);
        close();
        return false;
    }
    sqlite3_busy_handler(nativeHandle(m_db), waitForLock, nativeHandle(m_db));
    pulseOn(nativeHandle(m_db));
    if (!exec(QStringLiteral("pragma journal_mode=DELETE"))
        || !query(QStringLiteral("select count(*) from sqlite_master")).isActive()) {
        close();
        return false;
    }
    m_utf8 = scalar(QStringLiteral("pragma encoding")).toString() == QLatin1String("UTF-8");
    openConnections().insert(this);
    return true;
}

void Connection::keepOn(sqlite3 *h)
{
    if (m_statementsHandle == h)
        return;
    // Qt reopened the connection: what was kept belongs to the old one.
    dropKeptStatements();
    m_statements.clear();
    m_statementsHandle = h;
}

void Connection::dropKeptStatements()
{
    for (sqlite3_stmt **st : {&m_begin, &m_commit}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    for (const Cached &c : std::as_const(m_statements)) {
        if (!c.inUse)
            sqlite3_finalize(c.stmt);
    }
    m_statements.removeIf([](const Cached &c) { return !c.inUse; });
    if (m_statements.isEmpty())
        m_statementsHandle = nullptr;
}

void releaseReadCursors()
{
    for (Connection *c : std::as_const(openConnections()))
        c->dropKeptStatements();
}

void Connection::close()
{
    dropKeptStatements();
    openConnections().remove(this);
    if (m_name.isEmpty())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

void Connection::setEngineError(int code, const QString &engineText)
{
    m_errorCode = code;
    m_engineError = engineText;
    // A trigger's own refusal is the file's designer speaking, not the engine.
    m_error = code == SQLITE_CONSTRAINT_TRIGGER && !engineText.isEmpty()
        ? QStringLiteral("O registro não pode ser gravado: %1").arg(engineText)
        : errorText(code);
    // The user, not the other station, ended the wait.
    if (isBusy(code) && g_userGaveUp)
        m_error = waitGivenUpText();
}

bool Connection::prepareAndExec(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    m_error.clear();
    m_engineError.clear();
    m_errorCode = 0;
    if (!m_db.isOpen()) {
        m_error = notOpen();
        return false;
    }
    const Running running(handle());
    if (running.refused(this))
        return false;
    const auto engineFailure = [&] {
        const QSqlError e = q.lastError();
        int code = e.nativeErrorCode().toInt();
        if (sqlite3 *h = handle()) {
            const int extended = sqlite3_extended_errcode(h);
            if (code == 0 || code == SQLITE_ERROR || (extended & 0xff) == (code & 0xff))
                code = extended != SQLITE_OK ? extended : code;
        }
        setEngineError(code ? code : SQLITE_ERROR, e.databaseText().isEmpty() ? e.text() : e.databaseText());
        return false;
    };
    if (!q.prepare(sql))
        return engineFailure();
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        return engineFailure();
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

bool bindValue(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, index) == SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return sqlite3_bind_int64(stmt, index, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QString t = v.toString();
        return sqlite3_bind_text16(stmt, index, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

Statement::Statement(Connection &c, const QString &sql, const QVariantList &params, bool keep)
    : m_conn(c)
{
    sqlite3 *h = c.handle();
    if (!h) {
        m_failed = true;
        c.setEngineError(SQLITE_MISUSE, notOpen());
        return;
    }
    if (keep) {
        c.keepOn(h);
        for (int i = 0; i < c.m_statements.size(); ++i) {
            if (!c.m_statements[i].inUse && c.m_statements[i].sql == sql) {
                m_cached = i;
                m_stmt = c.m_statements[i].stmt;
                break;
            }
        }
    }
    const Running running(h);
    if (running.refused(&c)) {
        m_failed = true;
        m_stmt = nullptr;
        m_cached = -1;
        return;
    }
    if (!m_stmt) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(h, utf8.constData(), int(utf8.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0, &m_stmt, nullptr)
            != SQLITE_OK) {
            m_failed = true;
            c.setEngineError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            return;
        }
        if (keep) {
            constexpr int Kept = 12;
            if (c.m_statements.size() >= Kept && !c.m_statements.first().inUse) {
                sqlite3_finalize(c.m_statements.first().stmt);
                c.m_statements.removeFirst();
            }
            if (c.m_statements.size() < Kept) {
                c.m_statements.append(Connection::Cached{sql, m_stmt, false});
                m_cached = int(c.m_statements.size()) - 1;
            }
        }
    }
    if (m_cached >= 0)
        c.m_statements[m_cached].inUse = true;
    for (int i = 0; i < params.size(); ++i) {
        if (!bindValue(m_stmt, i + 1, params.at(i))) {
            m_failed = true;
            c.setEngineError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
            return;
        }
    }
}

namespace {
QList<ReadTogether *> &readsTogether()
{
    static thread_local QList<ReadTogether *> open;
    return open;
}
} // namespace

void endReadsTogether()
{
    for (ReadTogether *r : std::as_const(readsTogether()))
        r->end();
}

ReadTogether::ReadTogether(Connection &c)
    : m_conn(c)
{
    sqlite3 *h = c.handle();
    if (!h || !sqlite3_get_autocommit(h))
        return;
    c.keepOn(h);
    if (!c.m_begin && sqlite3_prepare_v3(h, "begin", -1, SQLITE_PREPARE_PERSISTENT, &c.m_begin, nullptr) != SQLITE_OK) {
        sqlite3_finalize(c.m_begin);
        c.m_begin = nullptr;
    }
    if (!c.m_commit && sqlite3_prepare_v3(h, "commit", -1, SQLITE_PREPARE_PERSISTENT, &c.m_commit, nullptr) != SQLITE_OK) {
        sqlite3_finalize(c.m_commit);
        c.m_commit = nullptr;
    }
    // Without a way to end it, none is begun: the reads lock one by one.
    if (!c.m_begin || !c.m_commit)
        return;
    const Running running(h);
    if (running.refused(nullptr))
        return;
    const int rc = sqlite3_step(c.m_begin);
    sqlite3_reset(c.m_begin);
    if (rc == SQLITE_DONE && !sqlite3_get_autocommit(h)) {
        m_handle = h;
        readsTogether().append(this);
    }
}

ReadTogether::~ReadTogether()
{
    end();
}

void ReadTogether::end()
{
    // Not from inside a statement's own wait or steps on that connection
    // (their events run): it ends once the statement is over.
    if (!m_handle || showing(m_handle))
        return;
    readsTogether().removeOne(this);
    sqlite3 *h = std::exchange(m_handle, nullptr);
    // Only what this began, on the handle it began on, still open.
    if (m_conn.handle() != h || sqlite3_get_autocommit(h))
        return;
    // A read ends without writing anything; should the commit still be
    // refused, the transaction is not left holding the lock.
    if (m_conn.m_commit) {
        sqlite3_step(m_conn.m_commit);
        sqlite3_reset(m_conn.m_commit);
    } else {
        sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    }
    if (!sqlite3_get_autocommit(h))
        sqlite3_exec(h, "rollback", nullptr, nullptr, nullptr);
}

Statement::~Statement()
{
    if (m_cached >= 0 && m_cached < m_conn.m_statements.size() && m_conn.m_statements[m_cached].stmt == m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_conn.m_statements[m_cached].inUse = false;
        return;
    }
    sqlite3_finalize(m_stmt);
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

bool Statement::next()
{
    if (!ok())
        return false;
    const Running running(sqlite3_db_handle(m_stmt));
    if (running.refused(&m_conn)) {
        m_failed = true;
        sqlite3_reset(m_stmt);
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        m_failed = true;
        sqlite3 *h = sqlite3_db_handle(m_stmt);
        m_conn.setEngineError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
    }
    sqlite3_reset(m_stmt); // lets the shared lock go
    return false;
}

qint64 Statement::integer(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

int Statement::type(int column) const
{
    return m_stmt ? sqlite3_column_type(m_stmt, column) : SQLITE_NULL;
}

double Statement::real(int column) const
{
    return m_stmt ? sqlite3_column_double(m_stmt, column) : 0;
}

bool Statement::isNull(int column) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(p, sqlite3_column_bytes(m_stmt, column)));
    }
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)));
    }
    }
}

sqlite3_value *Statement::column(int column) const
{
    return m_stmt ? sqlite3_column_value(m_stmt, column) : nullptr;
}

QByteArrayView Statement::bytes(int column) const
{
    // Asking for the blob first keeps a text's bytes as they are stored.
    const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

void Statement::appendRow(QList<QVariant> *row, int count) const
{
    const qsizetype from = row->size();
    row->resize(from + count);
    QVariant *out = row->data() + from;
    for (int c = 0; c < count; ++c)
        out[c] = value(c);
}

// Packed row: a table of the columns' offsets (uint32 each), then per
// column a type byte and its value (8 bytes for numbers, the UTF-8 text).
// Each column is asked of the engine once (sqlite3_column_value, which
// takes the connection's lock for that call); the value is then read
// without it, as the connection is only used from its own thread.
QByteArray Statement::packRow(int count) const
{
    struct Column {
        const void *bytes; // text or blob; a number's 8 bytes in number
        char number[8];
        int size;
        int type;
    };
    constexpr int Inline = 128;
    Column inlineColumns[Inline];
    std::vector<Column> more;
    Column *columns = inlineColumns;
    if (count > Inline) {
        more.resize(size_t(count));
        columns = more.data();
    }
    qsizetype size = qsizetype(count) * 4;
    const bool utf8 = m_conn.m_utf8;
    for (int c = 0; c < count; ++c) {
        sqlite3_value *v = sqlite3_column_value(m_stmt, c);
        Column &col = columns[c];
        col.type = sqlite3_value_type(v);
        col.bytes = nullptr;
        col.size = 0;
        switch (col.type) {
        case SQLITE_NULL: size += 1; break;
        case SQLITE_INTEGER: {
            const qint64 n = sqlite3_value_int64(v);
            std::memcpy(col.number, &n, 8);
            size += 9;
            break;
        }
        case SQLITE_FLOAT: {
            const double n = sqlite3_value_double(v);
            std::memcpy(col.number, &n, 8);
            size += 9;
            break;
        }
        case SQLITE_BLOB:
            col.bytes = sqlite3_value_blob(v);
            col.size = sqlite3_value_bytes(v);
            size += 1 + col.size;
            break;
        default:
            // In a UTF-8 file a text's bytes are its UTF-8: read as a blob,
            // the engine neither converts nor copies it to end it in a zero.
            col.bytes = utf8 ? sqlite3_value_blob(v) : sqlite3_value_text(v);
            col.size = sqlite3_value_bytes(v);
            size += 1 + col.size;
            break;
        }
    }
    QByteArray out(size, Qt::Uninitialized);
    char *base = out.data();
    char *p = base + qsizetype(count) * 4;
    for (int c = 0; c < count; ++c) {
        const Column &col = columns[c];
        const quint32 offset = quint32(p - base);
        std::memcpy(base + qsizetype(c) * 4, &offset, 4);
        *p++ = char(col.type);
        if (col.type == SQLITE_INTEGER || col.type == SQLITE_FLOAT) {
            std::memcpy(p, col.number, 8);
            p += 8;
        } else if (col.type != SQLITE_NULL) {
            if (col.size > 0)
                std::memcpy(p, col.bytes, size_t(col.size));
            p += col.size;
        }
    }
    return out;
}

namespace {

// One value of a packed row: its type and its bytes (a number's 8).
struct PackedField {
    int type;
    const char *bytes;
    int size;
};

// False past the row's columns.
inline bool packedField(const QByteArray &row, int column, PackedField *out)
{
    const qsizetype table = qsizetype(column + 1) * 4;
    if (column < 0 || row.size() < table)
        return false;
    const char *base = row.constData();
    quint32 offset = 0;
    std::memcpy(&offset, base + qsizetype(column) * 4, 4);
    if (offset >= quint32(row.size()) || offset < quint32(table))
        return false;
    // The value runs to the next column's offset, or to the end of the row.
    quint32 end = quint32(row.size());
    quint32 first = 0;
    std::memcpy(&first, base, 4);
    if (table < qsizetype(first))
        std::memcpy(&end, base + table, 4);
    out->type = base[offset];
    out->bytes = base + offset + 1;
    out->size = int(end - offset - 1);
    return true;
}

template<typename T>
T packedNumber(const PackedField &f)
{
    T v = 0;
    std::memcpy(&v, f.bytes, 8);
    return v;
}

} // namespace

QVariant packedValue(const QByteArray &row, int column)
{
    PackedField f;
    if (!packedField(row, column, &f))
        return {};
    switch (f.type) {
    case SQLITE_INTEGER:
        return QVariant(packedNumber<qint64>(f));
    case SQLITE_FLOAT:
        return QVariant(packedNumber<double>(f));
    case SQLITE_NULL: {
        // Copied: cheaper than building a null of the type each time (a
        // wide list has many empty columns).
        static const QVariant null(QMetaType::fromType<QString>());
        return null;
    }
    case SQLITE_BLOB:
        return QVariant(QByteArray(f.bytes, f.size));
    default:
        return QVariant(QString::fromUtf8(f.bytes, f.size));
    }
}

QByteArrayView packedBytes(const QByteArray &row, int column)
{
    PackedField f;
    if (!packedField(row, column, &f) || (f.type != SQLITE_TEXT && f.type != SQLITE_BLOB))
        return {};
    return {f.bytes, f.size};
}

qint64 nextSliceWidth(qint64 width, qint64 tookNs, qint64 least)
{
    constexpr qint64 GoalNs = 20'000'000;
    const qint64 took = std::max<qint64>(tookNs, 100000);
    // Ranges of keys spread over the 64-bit numbers grow wide: no product
    // may pass them.
    const __int128 w = width;
    const __int128 next = std::clamp<__int128>(w * GoalNs / took, std::max<__int128>(w / 4, least), std::max<__int128>(w * 4, least));
    return qint64(std::min<__int128>(next, std::numeric_limits<qint64>::max() / 4));
}

QString keptKey(const QString &table)
{
    const bool posting = table.compare(QLatin1String("producao"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("parcelas"), Qt::CaseInsensitive) == 0;
    return posting ? QStringLiteral("chave") : QString();
}

QString boundsSql(const QString &table, const QString &column)
{
    // "rowid" quoted would be a text where the table has no rowid.
    const QString c = column.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 ? column : quotedName(column);
    return QStringLiteral("select (select min(%2) from %1), (select max(%2) from %1)").arg(quotedName(table), c);
}

bool readInRanges(Connection &c, const QString &table, const QString &key, const QString &sql,
                  const QVariantList &params, const std::function<void(const Statement &)> &row,
                  const std::function<bool()> &keepGoing)
{
    qint64 low = 0;
    qint64 top = -1;
    {
        Statement bounds(c, boundsSql(table, key));
        if (!bounds.next())
            return false;
        low = bounds.integer(0);
        top = bounds.type(1) == SQLITE_NULL ? low - 1 : bounds.integer(1);
    }
    qint64 width = 1024;
    // A range gets in between the saves of a station that saves often.
    const EagerLockWait eager(c);
    for (bool first = true; low <= top; first = false) {
        if (!first && keepGoing && !keepGoing())
            return false;
        // Keys may be any 64-bit number: no sum passes the last one.
        const __int128 end = std::min(__int128(low) + width, __int128(top) + 1);
        const bool last = end > top;
        QVariantList binds = params;
        binds << low << (end > std::numeric_limits<qint64>::max() ? QVariant(1e19) : QVariant(qint64(end)));
        QElapsedTimer clock;
        clock.start();
        Statement st(c, sql, binds);
        while (st.next())
            row(st);
        if (st.failed() || !st.ok())
            return false;
        if (last)
            break;
        low = qint64(end);
        width = nextSliceWidth(width, clock.nsecsElapsed());
    }
    return true;
}

bool readInRangesAsOfOneMoment(Connection &c, const QString &table, const QString &key, const QString &sql,
                               const QVariantList &params, const std::function<void()> &restart,
                               const std::function<void(const Statement &)> &row,
                               const std::function<bool()> &keepGoing)
{
    for (int attempt = 0;; ++attempt) {
        restart();
        const bool held = attempt == 2;
        std::optional<ReadTogether> together;
        if (held)
            together.emplace(c);
        const qint64 before = dataVersion(c);
        if (!readInRanges(c, table, key, sql, params, row, keepGoing))
            return false;
        if (held || (before >= 0 && dataVersion(c) == before))
            return true;
    }
}

qint64 countInRanges(Connection &c, const QString &table, const QString &condition, const QVariantList &params,
                     const std::function<bool()> &keepGoing)
{
    qint64 n = 0;
    const QString sql = QStringLiteral("select count(*) from %1 not indexed where (%2) and rowid >= ? and rowid < ?")
                            .arg(quotedName(table), condition);
    if (!readInRangesAsOfOneMoment(
            c, table, QStringLiteral("rowid"), sql, params, [&n] { n = 0; }, [&n](const Statement &st) { n += st.integer(0); },
            keepGoing))
        return -1;
    return n;
}

namespace {

// Binds the values of a packed row as they are (texts as their UTF-8):
// the row outlives the step.
bool bindPacked(sqlite3_stmt *stmt, const QByteArray &row, int columns)
{
    for (int column = 0; column < columns; ++column) {
        PackedField f;
        if (!packedField(row, column, &f))
            return false;
        const int i = column + 1;
        int rc = SQLITE_OK;
        switch (f.type) {
        case SQLITE_INTEGER: rc = sqlite3_bind_int64(stmt, i, packedNumber<qint64>(f)); break;
        case SQLITE_FLOAT: rc = sqlite3_bind_double(stmt, i, packedNumber<double>(f)); break;
        case SQLITE_NULL: rc = sqlite3_bind_null(stmt, i); break;
        case SQLITE_BLOB: rc = sqlite3_bind_blob(stmt, i, f.bytes, f.size, SQLITE_STATIC); break;
        default: rc = sqlite3_bind_text(stmt, i, f.bytes, f.size, SQLITE_STATIC); break;
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace

bool insertRows(Connection &c, const QStringList &first, const QString &insertSql, const PackedRows &rows)
{
    static const QString unit = QStringLiteral("linhas_trazidas");
    if (!c.exec(QStringLiteral("savepoint ") + unit))
        return false;
    bool ok = true;
    for (const QString &sql : first)
        ok = ok && c.exec(sql);
    sqlite3 *h = c.handle();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = insertSql.toUtf8();
    const auto failed = [&] {
        c.setEngineError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
        return false;
    };
    const Running running(h);
    if (ok && running.refused(&c))
        ok = false;
    if (ok && sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        ok = failed();
    for (qsizetype i = 0; ok && i < rows.rows.size(); ++i) {
        if (!bindPacked(stmt, rows.rows.at(i), rows.columns) || sqlite3_step(stmt) != SQLITE_DONE)
            ok = failed();
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    if (ok)
        return c.exec(QStringLiteral("release ") + unit);
    // The rollback's statements would clear the error.
    const int code = c.errorCode();
    const QString engine = c.engineError();
    const QString said = c.lastError();
    c.exec(QStringLiteral("rollback to ") + unit);
    c.exec(QStringLiteral("release ") + unit);
    c.restoreError(code, engine, said);
    return false;
}

void Statement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

bool isBusy(int code)
{
    return (code & 0xff) == SQLITE_BUSY;
}

bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

namespace {

// A result code in the user's words, both ways: the whole message of a
// failure on the open data file, and the reason told after "<file> não pode
// ser …:" (none where the engine's number is told instead).
struct Words {
    QString message;
    QString reason;
};

Words wordsFor(int code)
{
    // Another program put a new file under the data file's name while this
    // one had it open: only a new start reaches the new file.
    if (code == SQLITE_READONLY_DBMOVED)
        return {QStringLiteral("O arquivo de dados foi substituído: feche e abra o Dalmor."),
                QStringLiteral("o arquivo de dados foi substituído: feche e abra o Dalmor")};
    const QString damaged = QStringLiteral("O arquivo de dados está danificado. Restaure a última cópia de segurança.");
    const QString noWrite = QStringLiteral("não há permissão para gravar o arquivo");
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {QStringLiteral("O arquivo de dados está em uso por outra estação de trabalho. "
                               "Aguarde alguns instantes e tente novamente."),
                QStringLiteral("o arquivo está em uso por outra estação ou programa")};
    case SQLITE_CORRUPT:
        return {damaged, QStringLiteral("o arquivo está danificado")};
    case SQLITE_NOTADB:
        return {damaged, QStringLiteral("o arquivo não é um arquivo de dados")};
    case SQLITE_READONLY:
        return {QStringLiteral("O arquivo de dados é somente leitura (o arquivo ou a sua pasta não permitem "
                               "gravação): nada pode ser gravado."),
                noWrite};
    case SQLITE_CANTOPEN:
        return {QStringLiteral("O arquivo de dados não pode ser aberto: verifique se ele existe e se há "
                               "permissão para usá-lo."),
                QStringLiteral("o arquivo não pode ser aberto ou criado (verifique a pasta e as permissões)")};
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return {QStringLiteral("Não há permissão para usar o arquivo de dados."), noWrite};
    case SQLITE_FULL:
        return {QStringLiteral("O disco do arquivo de dados está cheio: nada pode ser gravado."),
                QStringLiteral("não há espaço livre no disco")};
    case SQLITE_IOERR:
        return {QStringLiteral("Houve um erro de leitura ou gravação no disco do arquivo de dados."),
                QStringLiteral("houve um erro de leitura ou gravação no disco")};
    case SQLITE_NOMEM:
        return {QStringLiteral("Não há memória suficiente para esta operação."), {}};
    case SQLITE_CONSTRAINT:
        return {QStringLiteral("O registro não pode ser gravado: já existe outro com a mesma chave."), {}};
    case SQLITE_TOOBIG:
        return {QStringLiteral("Um valor é grande demais para ser gravado."), {}};
    case SQLITE_MISMATCH:
        return {QStringLiteral("Um valor não é do tipo que o campo aceita."), {}};
    case SQLITE_MISUSE:
        return {notOpen(), {}};
    default:
        return {QStringLiteral("O arquivo de dados não tem a estrutura que esta versão do programa espera."), {}};
    }
}

} // namespace

QString errorText(int code)
{
    return wordsFor(code).message;
}

QString describeError(int code)
{
    const QString reason = wordsFor(code).reason;
    return reason.isEmpty() ? QStringLiteral("o banco de dados informou o erro %1").arg(code) : reason;
}

qint64 dataVersion(Connection &c)
{
    Statement st(c, QStringLiteral("pragma data_version"), {}, true);
    if (!st.next())
        return -1;
    const qint64 v = st.value(0).toLongLong();
    st.reset();
    return v;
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
    // A write is a unit of its own, never a part of reads held together:
    // it waits for the lock (begin immediate) and its commit is its own.
    endReadsTogether();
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

namespace {
// Steps between two looks at the clock of a StopWhen by the clock.
constexpr int ClockSteps = 1000;
constexpr int AskEvery = 10; // ms
} // namespace

StopWhen::StopWhen(sqlite3 *handle, std::function<bool()> keepGoing, int steps)
    : m_handle(handle), m_keepGoing(std::move(keepGoing)), m_byClock(steps <= 0)
{
    if (m_handle && m_keepGoing)
        sqlite3_progress_handler(m_handle, m_byClock ? ClockSteps : steps, &StopWhen::step, this);
}

StopWhen::~StopWhen()
{
    if (!m_handle || !m_keepGoing)
        return;
    // A connection's steps go back to telling the ui that work goes on.
    bool ours = false;
    for (Connection *c : std::as_const(openConnections()))
        ours = ours || c->handle() == m_handle;
    if (ours)
        pulseOn(m_handle);
    else
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
}

int StopWhen::step(void *self)
{
    auto *s = static_cast<StopWhen *>(self);
    // Once stopped, every later step says so too: the engine may ask again
    // while it unwinds.
    if (s->m_stopped)
        return 1;
    if (s->m_byClock) {
        // It takes the place of the steps' pulse: the progress of the work
        // under way still shows by its clock (a list's first page given its
        // moment, before the keys are read under that progress).
        pulse(s->m_handle);
        const qint64 now = clockMs();
        if (s->m_asked >= 0 && now - s->m_asked < AskEvery)
            return 0;
        s->m_asked = now;
    }
    if (!showingFor(s->m_handle, [s] { return s->m_keepGoing(); }))
        s->m_stopped = true;
    return s->m_stopped ? 1 : 0;
}

bool Transaction::finish(QString &error)
{
    if (error.isEmpty() && !commit())
        error = lastError();
    if (!error.isEmpty())
        rollback();
    return error.isEmpty();
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // Keep the error that caused the rollback, in the user's words and the
    // engine's, for the caller's message: the rollback's own statements
    // would clear it from the connection.
    m_error = m_conn.lastError();
    const int code = m_conn.errorCode();
    const QString engine = m_conn.engineError();
    if (m_savepoint.isEmpty()) {
        m_conn.exec(QStringLiteral("rollback"));
    } else {
        m_conn.exec(QStringLiteral("rollback to ") + m_savepoint);
        m_conn.exec(QStringLiteral("release ") + m_savepoint);
    }
    m_active = false;
    m_conn.notifyRollback();
    if (!m_error.isEmpty())
        m_conn.restoreError(code, engine, m_error);
}

} // namespace db
