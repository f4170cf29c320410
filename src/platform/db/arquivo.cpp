#include "arquivo.h"

#include "database.h"
#include "schema.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

namespace db {

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// One raw SQLite connection, closed when it goes out of scope.
class Handle {
public:
    Handle() = default;
    ~Handle() { close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    int open(const QString &path, int flags)
    {
        close();
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_h, flags, nullptr);
        if (m_h) {
            sqlite3_busy_timeout(m_h, 5000);
            sqlite3_extended_result_codes(m_h, 1);
        }
        return rc;
    }
    void close()
    {
        if (m_h)
            sqlite3_close_v2(m_h);
        m_h = nullptr;
    }
    sqlite3 *get() const { return m_h; }
    int exec(const char *sql) { return sqlite3_exec(m_h, sql, nullptr, nullptr, nullptr); }

    // The first column of each row as text; rc of the statement in *rc.
    QStringList texts(const QString &sql, const QString &bound, int *rc)
    {
        QStringList out;
        sqlite3_stmt *st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        *rc = sqlite3_prepare_v2(m_h, utf8.constData(), int(utf8.size()), &st, nullptr);
        if (*rc == SQLITE_OK && !bound.isNull()) {
            const QByteArray b = bound.toUtf8();
            sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        while (*rc == SQLITE_OK || *rc == SQLITE_ROW) {
            *rc = sqlite3_step(st);
            if (*rc == SQLITE_ROW) {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
                out.append(t ? QString::fromUtf8(t) : QString());
            }
        }
        if (*rc == SQLITE_DONE)
            *rc = SQLITE_OK;
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3 *m_h = nullptr;
};

// The engine's own handle on the file open on h: reads through it drop no
// lock the engine holds, as closing a second descriptor of ours would.
sqlite3_file *engineFile(sqlite3 *h)
{
    sqlite3_file *f = nullptr;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return nullptr;
    return f;
}

quint32 bigEndian(const unsigned char *b)
{
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// Set while pages go into a live file (see writingWholeFile).
bool writing = false;

void stage(FileStage s)
{
    if (fileStageHook())
        fileStageHook()(s);
}

// Reports progress; false when the user cancelled.
bool report(const Progress &progress, qint64 done, qint64 total)
{
    return !progress || progress(done, total);
}

// One part of a longer operation: its progress is a share of the whole.
Progress part(const Progress &whole, int index, int parts)
{
    if (!whole)
        return {};
    return [whole, index, parts](qint64 done, qint64 total) {
        const qint64 each = 1000;
        const qint64 within = total > 0 ? std::clamp<qint64>(done * each / total, 0, each) : 0;
        return whole(index * each + within, parts * each);
    };
}

// Thousandths from to to of a longer operation: its parts take shares of
// the bar as they take shares of its time.
Progress share(const Progress &whole, int from, int to)
{
    if (!whole)
        return {};
    return [whole, from, to](qint64 done, qint64 total) {
        const qint64 within = total > 0 ? std::clamp<qint64>(done * (to - from) / total, 0, to - from) : 0;
        return whole(from + within, 1000);
    };
}

// About how many steps of the engine a check (a pragma) of the file open
// on h takes: each table's rows, counted by its last key, times the steps
// the check's program runs for a row that is well (each test of a row
// jumps past what tells of its fault), and the walk over every page,
// which the engine runs in a single step at about the time of 100 steps
// of the full check a page. 0 when it cannot be told.
qint64 checkSteps(Handle &h, const char *pragma)
{
    int rc = SQLITE_OK;
    const qint64 pages = h.texts(QStringLiteral("pragma page_count"), QString(), &rc).value(0).toLongLong();
    sqlite3_stmt *st = nullptr;
    const QByteArray explain = QByteArray("explain ") + pragma;
    if (rc != SQLITE_OK || sqlite3_prepare_v2(h.get(), explain.constData(), -1, &st, nullptr) != SQLITE_OK)
        return 0;
    struct Op {
        QByteArray code;
        int p1;
        int p2;
    };
    std::vector<Op> ops;
    while (sqlite3_step(st) == SQLITE_ROW)
        ops.push_back({reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), sqlite3_column_int(st, 2),
                       sqlite3_column_int(st, 3)});
    sqlite3_finalize(st);
    // The tests of a row, which jump forward when it is well.
    static const QList<QByteArray> tests{"IsType", "Found", "NotNull"};
    qint64 total = pages * 100;
    std::map<int, int> rootOf;
    for (int at = 0; at < int(ops.size()); ++at) {
        const Op &op = ops[size_t(at)];
        if (op.code == "OpenRead") {
            rootOf[op.p1] = op.p2;
        } else if (op.code == "Next" && op.p2 < at && rootOf.count(op.p1)) {
            qint64 perRow = 0;
            for (int i = op.p2; i <= at; ++perRow) {
                const Op &step = ops[size_t(i)];
                i = tests.contains(step.code) && step.p2 > i ? step.p2 : i + 1;
            }
            const QString table = h.texts(QStringLiteral("select name from sqlite_master where type = 'table' and rootpage = %1")
                                              .arg(rootOf[op.p1]),
                                          QString(), &rc)
                                      .value(0);
            if (rc == SQLITE_OK && !table.isEmpty())
                total += perRow
                    * h.texts(QStringLiteral("select max(rowid) from %1").arg(quotedName(table)), QString(), &rc)
                          .value(0)
                          .toLongLong();
        }
    }
    return rc == SQLITE_OK ? total : 0;
}

// The length the header of the file open on h gives it (page size times
// pages, as the engine last wrote it); 0 when the header does not tell.
qint64 lengthByHeader(sqlite3 *h)
{
    sqlite3_file *f = engineFile(h);
    unsigned char b[100] = {};
    if (!f || f->pMethods->xRead(f, b, sizeof b, 0) != SQLITE_OK)
        return 0;
    // The page count is valid only beside the counter it was written with.
    if (bigEndian(b + 24) != bigEndian(b + 92))
        return 0;
    const qint64 pageSize = (b[16] << 8 | b[17]) == 1 ? 65536 : (b[16] << 8 | b[17]);
    return pageSize * bigEndian(b + 28);
}

// Runs a check (a pragma) on h in a thread of its own while this thread
// tells progress how far it got, every 50 ms: on a large file the engine
// spends seconds inside one step walking the pages, where no progress
// handler is called, and the window must go on answering and take the
// cancel. A cancel interrupts the check (*cancelled). Its rows; the
// check's result code in *rc.
QStringList watchedCheck(Handle &h, const char *pragma, const Progress &progress, int *rc, bool *cancelled)
{
    *cancelled = false;
    *rc = SQLITE_OK;
    const QString sql = QString::fromLatin1(pragma);
    // With nothing to report to, the progress of the work under way (a
    // backup, Quorel's copy) still shows and repaints by the clock.
    const Progress report = progress ? progress : Progress([](qint64, qint64) {
        workGoesOn();
        return true;
    });
    const qint64 total = progress ? checkSteps(h, pragma) : 0;
    if (!report(0, total)) {
        *cancelled = true;
        return {};
    }
    std::atomic<qint64> steps{0};
    constexpr int each = 1000;
    sqlite3_progress_handler(
        h.get(), each,
        [](void *counted) {
            static_cast<std::atomic<qint64> *>(counted)->fetch_add(each, std::memory_order_relaxed);
            return 0;
        },
        &steps);
    QStringList rows;
    std::mutex m;
    std::condition_variable ended;
    bool over = false;
    std::thread check([&] {
        rows = h.texts(sql, QString(), rc);
        const std::lock_guard<std::mutex> g(m);
        over = true;
        ended.notify_one();
    });
    std::unique_lock<std::mutex> lock(m);
    while (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return over; })) {
        lock.unlock();
        // Short of the end until it ends: the estimate may fall short.
        const qint64 done = total > 0 ? std::min(steps.load(std::memory_order_relaxed), total * 99 / 100) : 0;
        if (!*cancelled && !report(done, total)) {
            *cancelled = true;
            sqlite3_interrupt(h.get());
        }
        lock.lock();
    }
    lock.unlock();
    check.join();
    sqlite3_progress_handler(h.get(), 0, nullptr, nullptr);
    if (*cancelled)
        *rc = SQLITE_INTERRUPT;
    return rows;
}

// What the full check keeps in the engine's cache: the indexes of a large
// table, read over and over as each of its rows is sought in them. A
// smaller cache reads them again from the system; a larger one measured
// slower still. The quick check reads each page once: the engine's own small
// cache serves it best.
constexpr qint64 FullCheckCacheKiB = 128 * 1024;

// The check of a whole file open on h, as watchedCheck, read as a file
// that may shrink under it: *rc is SQLITE_IOERR_SHORT_READ when it did.
QStringList checkWhole(Handle &h, const char *pragma, const Progress &progress, int *rc, bool *cancelled)
{
    // Never through a memory map: a failing disk or a share dropping may cut
    // the file under the check, and a mapped page past its new end kills
    // the process (SIGBUS), where a read comes back short.
    h.exec("pragma mmap_size = 0");
    if (QByteArray(pragma).startsWith("pragma integrity_check"))
        h.exec(QByteArray("pragma cache_size = -") + QByteArray::number(FullCheckCacheKiB));
    const qint64 whole = lengthByHeader(h.get());
    QStringList rows = watchedCheck(h, pragma, progress, rc, cancelled);
    // Pages past the cut read as zeros, which the check takes for damage:
    // the fault is the disk's, not the content's.
    sqlite3_file *f = engineFile(h.get());
    sqlite3_int64 now = 0;
    if (!*cancelled && whole > 0 && f && f->pMethods->xFileSize(f, &now) == SQLITE_OK && now < whole) {
        *rc = SQLITE_IOERR_SHORT_READ;
        rows.clear();
    }
    return rows;
}

// How long a restore or compaction waits for another station's claim on
// the file, as a save waits for the engine's lock.
constexpr int claimWaitMs = 5000;

// A file this operation made, known by its inode, so that a file put under
// its name by anyone else is never taken for it. Held open until it is put
// in place or dropped: its inode cannot be freed and given to another file.
class MadeFile {
public:
    MadeFile() = default;
    ~MadeFile() { release(); }
    MadeFile(const MadeFile &) = delete;
    MadeFile &operator=(const MadeFile &) = delete;
    void hold(int fd)
    {
        release();
        struct stat st;
        if (::fstat(fd, &st) == 0) {
            m_fd = fd;
            m_dev = st.st_dev;
            m_ino = st.st_ino;
        } else {
            ::close(fd);
        }
    }
    // Closed before the engine opens the file where it now lies: closing a
    // descriptor drops the process's fcntl locks on the file.
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    bool isAt(const QString &path) const
    {
        struct stat now;
        return m_fd >= 0 && ::stat(QFile::encodeName(path).constData(), &now) == 0 && now.st_dev == m_dev
            && now.st_ino == m_ino;
    }

private:
    int m_fd = -1;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
};

// Why the system refused a file operation, in the user's words.
QString systemReason(int e)
{
    switch (e) {
    case EACCES:
    case EPERM:
        return QStringLiteral("não há permissão para gravar na pasta do arquivo");
    case EROFS:
        return QStringLiteral("a pasta do arquivo está num disco que só permite leitura");
    case ENOSPC:
    case EDQUOT:
        return describeError(SQLITE_FULL);
    case EIO:
        return describeError(SQLITE_IOERR);
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso por outro programa");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta do arquivo não existe mais");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case EISDIR:
        return QStringLiteral("há uma pasta com o nome do arquivo");
    case EXDEV:
    case ENOSYS:
    case EINVAL:
    case EOPNOTSUPP:
        return QStringLiteral("o disco da pasta não permite esta operação");
    default:
        return QStringLiteral("o sistema informou o erro %1").arg(e);
    }
}

// A file just created takes the mode and group of the file it is made like.
// The mode given to open() lost what the umask takes; a file system
// without permissions (a FAT pen drive) refuses and needs none.
void shapeLike(int fd, mode_t mode, const struct stat *model)
{
    [[maybe_unused]] int r = ::fchmod(fd, mode);
    if (model)
        r = ::fchown(fd, ::geteuid() == 0 ? model->st_uid : uid_t(-1), model->st_gid);
}

// A file this program creates beside the data file (a copy, a temporary
// file) gets the data file's permissions, owner and group before its
// first byte is written. It must not exist yet; *made says which file it is.
bool createLike(const QString &path, const QString &like, QString *error, MadeFile *made = nullptr)
{
    struct stat model;
    const bool known = ::stat(QFile::encodeName(like).constData(), &model) == 0;
    const mode_t mode = known ? (model.st_mode & 0777) : 0600;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        const int e = errno;
        return fail(error, QStringLiteral("O arquivo %1 não pode ser criado: %2.")
                               .arg(QDir::toNativeSeparators(path),
                                    e == EEXIST ? QStringLiteral("ele já existe") : systemReason(e)));
    }
    shapeLike(fd, mode, known ? &model : nullptr);
    if (made)
        made->hold(fd);
    else
        ::close(fd);
    return true;
}

// The change counter in the header of an open database (bytes 24 to 27),
// read from the disk.
bool changeCounter(sqlite3 *h, quint32 *counter)
{
    sqlite3_file *f = engineFile(h);
    unsigned char b[4] = {};
    if (!f || f->pMethods->xRead(f, b, 4, 24) != SQLITE_OK)
        return false;
    *counter = bigEndian(b);
    return true;
}

// Gives a file of ours, closed, the change counter the live file will
// reach from it: other workstations keep pages of the live file cached
// while its counter is what they saw last, so the new content must never
// come with a counter the live file already had.
bool setChangeCounter(const QString &path, quint32 counter)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const unsigned char b[4] = {uchar(counter >> 24), uchar(counter >> 16), uchar(counter >> 8), uchar(counter)};
    // The counter and the "version valid for" number that goes with it.
    const bool ok = ::pwrite(fd, b, 4, 24) == 4 && ::pwrite(fd, b, 4, 92) == 4;
    ::close(fd);
    return ok;
}

bool syncPath(const QString &path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool existsNotEmpty(const QString &path, QString *error)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        return fail(error, QStringLiteral("O arquivo %1 não foi encontrado.").arg(shown(path)));
    if (fi.size() == 0)
        return fail(error, QStringLiteral("O arquivo %1 está vazio.").arg(shown(path)));
    return true;
}

// Removes a file of our own left by an operation that did not end.
bool removeLeftover(const QString &path, QString *error)
{
    for (const QString &p : {path, path + QStringLiteral("-journal")}) {
        if (QFileInfo::exists(p) && !QFile::remove(p))
            return fail(error, QStringLiteral("O arquivo temporário %1 não pode ser apagado.").arg(shown(p)));
    }
    return true;
}

// One check of the whole file, so that a page two tables both claim is
// seen; *damaged when the file answered but is not whole. *code: why it
// could not be read.
bool proveWhole(const QString &path, bool *damaged, QString *error, const Progress &progress = {},
                int *code = nullptr, QStringList *faults = nullptr)
{
    *damaged = false;
    if (code)
        *code = SQLITE_IOERR;
    if (!existsNotEmpty(path, error))
        return false;
    Handle h;
    int rc = h.open(path, SQLITE_OPEN_READONLY);
    QStringList result;
    bool cancelled = false;
    if (rc == SQLITE_OK)
        result = checkWhole(h, faults ? "pragma quick_check(10000)" : "pragma quick_check(1)", progress, &rc, &cancelled);
    if (code)
        *code = rc;
    if (cancelled)
        return fail(error, cancelledText());
    if (isDamage(rc) || (rc == SQLITE_OK && result != QStringList{QStringLiteral("ok")})) {
        *damaged = true;
        if (faults) {
            faults->clear();
            for (const QString &r : std::as_const(result))
                *faults += r.split(u'\n', Qt::SkipEmptyParts);
            // An engine error (not a row) cut the check: what it did not
            // reach is unknown.
            if (rc != SQLITE_OK)
                faults->append(QString::fromUtf8(sqlite3_errstr(rc)));
        }
        return fail(error, QStringLiteral("O arquivo %1 está danificado.").arg(shown(path)));
    }
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser lido: %2.").arg(shown(path), describeError(rc)));
    return true;
}

// Whether a file fails the check its copies take: a file that cannot be
// read now is not called damaged. *faults: what the check found.
bool damagedFile(const QString &path, QStringList *faults = nullptr)
{
    bool damaged = false;
    QString ignored;
    proveWhole(path, &damaged, &ignored, {}, nullptr, faults);
    return damaged;
}

// Faults a compaction mends: pages no table or index holds (lost from the
// list of free pages, or that list itself broken). The compacted file is
// written from the tables and indexes alone; a fault inside one of them
// is copied with it (the engine copies an index's pages as they are), or
// stops the copy. The check names the free list first, then each tree,
// then the pages never used: a list it cut short may hide a tree's fault.
bool compactionMends(const QStringList &faults)
{
    static const QRegularExpression outside(
        QStringLiteral("^(?:\\*\\*\\* in database main \\*\\*\\*|Page \\d+(?: is|:) never used|(?:Main )?[Ff]reelist: .*)$"));
    if (faults.isEmpty() || faults.size() >= 10000)
        return false;
    return std::all_of(faults.begin(), faults.end(), [](const QString &f) { return outside.match(f).hasMatch(); });
}

// The data file in use fails its check: named, with the one way that
// mends what was found.
QString damagedInUseText(const QString &path, const QStringList &faults)
{
    return (compactionMends(faults)
                ? QStringLiteral("O arquivo de dados em uso (%1) está danificado: faça a Compactação de Arquivos.")
                : QStringLiteral("O arquivo de dados em uso (%1) está danificado: restaure o último Backup."))
        .arg(shown(path));
}

// The same, when the compaction itself could not rebuild it.
QString damagedNotCompactedText(const QString &path, const QStringList & = {})
{
    return QStringLiteral("O arquivo de dados em uso (%1) está danificado, e a compactação não pôde refazê-lo: restaure o "
                          "último Backup.")
        .arg(shown(path));
}

// The file a copy's pages were read from. A damaged file gives a damaged
// copy: when the copy fails its check, this file is checked too, and if it
// fails, the fault told is its own (damagedText, given the path and the
// faults found), not the copy's.
struct CopiedFrom {
    QString path;
    QString (*damagedText)(const QString &path, const QStringList &faults) = nullptr;
    bool *damaged = nullptr;
};

// After the new file is complete and its last byte changed: written to
// the disk, then proven (unless it already was, as it now is: prove false).
// A failure removes the copy, so its words never name it.
bool proveCopy(const QString &temp, QString *error, const CopiedFrom &from = {}, bool *damaged = nullptr,
               const Progress &progress = {}, bool prove = true)
{
    if (from.damaged)
        *from.damaged = false;
    if (prove)
        stage(FileStage::Copied);
    // The disk write and the check read the same cached pages: one need
    // not wait for the other.
    bool synced = false;
    std::thread sync([&] { synced = syncPath(temp, false); });
    QString why;
    bool bad = false;
    int code = SQLITE_OK;
    const bool whole = !prove || proveWhole(temp, &bad, &why, progress, &code);
    sync.join();
    if (damaged)
        *damaged = bad;
    if (why == cancelledText())
        return fail(error, why);
    QStringList faults;
    if (bad && !from.path.isEmpty() && damagedFile(from.path, &faults)) {
        if (from.damaged)
            *from.damaged = true;
        return fail(error, from.damagedText(from.path, faults));
    }
    if (!synced)
        return fail(error, QStringLiteral("A cópia feita não pôde ser gravada no disco."));
    if (bad)
        return fail(error, QStringLiteral("A cópia feita não está perfeita: ela ficou danificada ao ser gravada no disco."));
    if (!whole)
        return fail(error, QStringLiteral("A cópia feita não está perfeita: ela não pode ser lida: %1.")
                               .arg(describeError(code == SQLITE_OK ? SQLITE_IOERR : code)));
    stage(FileStage::Checked);
    return true;
}

// The errno of a call, or the failure a test gives in its place.
int callResult(FileCall call, const std::function<int()> &real)
{
    const int given = fileCallHook() ? fileCallHook()(call) : 0;
    if (given != 0)
        return given;
    return real() == 0 ? 0 : errno;
}

// The system, or this file system, has no such call: not a refusal of it.
bool notOffered(int e, FileCall call)
{
    if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP || e == ENOTSUP)
        return true;
    // link() says EPERM where the file system has no hard links.
    return call == FileCall::Link && (e == EPERM || e == EXDEV || e == EMLINK);
}

// Gives from the name to, only while no file has that name (EEXIST then).
// A file system without such a rename still refuses a link over a name;
// on one without links either, the name is looked at just before the
// rename: the claim the caller holds keeps every other station of this
// program from putting a file there meanwhile.
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    int e = callResult(FileCall::RenameNoReplace, [&] {
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    });
    if (e == 0 || !notOffered(e, FileCall::RenameNoReplace))
        return e;
    e = callResult(FileCall::Link, [&] { return ::link(from.constData(), to.constData()); });
    if (e == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (!notOffered(e, FileCall::Link))
        return e;
    struct stat st;
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The atomic step: the proven file takes the target's name. A journal left
// beside the target belongs to the old file and must not touch the new one.
// temp must still be the file this operation made. Without replace, a file
// that now has the target's name is left alone (*appeared).
bool putInPlace(const QString &temp, MadeFile &made, const QString &target, QString *error, bool replace = true,
                bool *appeared = nullptr)
{
    if (!made.isAt(temp))
        return fail(error, QStringLiteral("O arquivo %1 não pode ser substituído: %2.").arg(shown(target), describeError(SQLITE_BUSY)));
    if (QFileInfo::exists(target + QStringLiteral("-journal")) && !QFile::remove(target + QStringLiteral("-journal")))
        return fail(error, QStringLiteral("O arquivo %1-journal não pode ser apagado.").arg(shown(target)));
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target);
    const int e = replace ? (std::rename(from.constData(), to.constData()) == 0 ? 0 : errno) : renameNoReplace(from, to);
    if (e == EEXIST && appeared)
        *appeared = true;
    if (e == EEXIST)
        return fail(error, QStringLiteral("Outro arquivo foi posto em %1 enquanto esta operação se preparava: nada foi "
                                          "alterado. Tente novamente.")
                               .arg(shown(target)));
    if (e != 0)
        return fail(error, (replace ? QStringLiteral("O arquivo %1 não pode ser substituído: %2.")
                                    : QStringLiteral("O arquivo %1 não pode ser criado: %2."))
                               .arg(shown(target), systemReason(e)));
    made.release();
    syncPath(QFileInfo(target).absolutePath(), true);
    return true;
}

// Copies an open database, page by page through SQLite's backup, into a
// new file at temp. The source keeps one read transaction throughout, so
// the copy is one consistent state of it.
bool copyPages(Handle &src, const QString &temp, const QString &like, const Progress &progress, QString *error, MadeFile *made)
{
    if (!createLike(temp, like, error, made))
        return false;
    Handle dst;
    int rc = dst.open(temp, SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("A cópia %1 não pode ser criada: %2.").arg(shown(temp), describeError(rc)));
    // The copy is synced and checked as a whole before it is used.
    dst.exec("pragma journal_mode=off");
    dst.exec("pragma synchronous=off");
    dst.exec("pragma locking_mode=exclusive");
    sqlite3_backup *b = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
    if (!b)
        return fail(error, QStringLiteral("A cópia %1 não pode ser feita: %2.")
                               .arg(shown(temp), describeError(sqlite3_errcode(dst.get()))));
    // A small first step, then large ones: few commits on the copy.
    int pages = 64;
    bool cancelled = false;
    do {
        rc = sqlite3_backup_step(b, pages);
        stage(FileStage::Copying);
        pages = 2048;
        cancelled = rc == SQLITE_OK
            && !report(progress, sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b), sqlite3_backup_pagecount(b));
    } while (rc == SQLITE_OK && !cancelled);
    sqlite3_backup_finish(b);
    if (cancelled)
        return fail(error, cancelledText());
    if (rc != SQLITE_DONE)
        return fail(error, QStringLiteral("A cópia %1 não pode ser feita: %2.").arg(shown(temp), describeError(rc)));
    dst.close();
    return true;
}

// Opens a file that must already exist, for reading and writing.
int openExisting(Handle &h, const QString &path)
{
    return h.open(path, SQLITE_OPEN_READWRITE);
}

// Opens the file and holds one read transaction on it: what is read
// through h is one state of the file. Recovers a journal a crashed writer left.
bool openForReading(Handle &h, const QString &path, QString *error)
{
    int rc = openExisting(h, path);
    if (rc == SQLITE_OK)
        rc = h.exec("begin");
    if (rc == SQLITE_OK)
        h.texts(QStringLiteral("select count(*) from sqlite_master"), QString(), &rc);
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser lido: %2.").arg(shown(path), describeError(rc)));
    return true;
}

// The first column of a statement's rows, read from a file opened for reading only.
bool readOnly(Handle &h, const QString &path, const QString &sql, QStringList *out, QString *error)
{
    int rc = h.open(path, SQLITE_OPEN_READONLY);
    if (rc == SQLITE_OK)
        *out = h.texts(sql, QString(), &rc);
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser lido: %2.").arg(shown(path), describeError(rc)));
    return true;
}

// Holds the data file's write lock: other stations read on but cannot save.
int lockWrites(Handle &h, const QString &path)
{
    int rc = openExisting(h, path);
    if (rc == SQLITE_OK)
        rc = h.exec("begin immediate");
    if (rc == SQLITE_OK)
        h.texts(QStringLiteral("select count(*) from sqlite_master"), QString(), &rc);
    return rc;
}

// Copies the bytes of the file open through h into a new file dest.
bool copyBytes(Handle &h, const QString &like, const QString &dest, const Progress &progress, QString *error, MadeFile *made)
{
    const QString cannot = QStringLiteral("O arquivo %1 não pode ser guardado antes da restauração: %2.");
    sqlite3_file *f = engineFile(h.get());
    sqlite3_int64 size = 0;
    if (!f || f->pMethods->xFileSize(f, &size) != SQLITE_OK)
        return fail(error, cannot.arg(shown(like), describeError(SQLITE_IOERR)));
    if (!createLike(dest, like, error, made))
        return false;
    const int fd = ::open(QFile::encodeName(dest).constData(), O_WRONLY | O_CLOEXEC);
    bool ok = fd >= 0;
    int rc = SQLITE_OK;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (sqlite3_int64 at = 0; ok && at < size; at += chunk.size()) {
        const int n = int(std::min<sqlite3_int64>(chunk.size(), size - at));
        rc = f->pMethods->xRead(f, chunk.data(), n, at);
        ok = rc == SQLITE_OK && ::pwrite(fd, chunk.constData(), size_t(n), at) == n;
        if (ok)
            stage(FileStage::Copying);
        if (ok && !report(progress, at + n, size)) {
            ::close(fd);
            QFile::remove(dest);
            return fail(error, cancelledText());
        }
    }
    if (!ok && rc == SQLITE_OK)
        rc = errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR;
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!ok) {
        QFile::remove(dest);
        return fail(error, cannot.arg(shown(like), describeError(rc == SQLITE_OK ? SQLITE_IOERR : rc)));
    }
    return true;
}

// The files an operation of ours makes beside the data file, by their
// exact names: the restored content, the kept content on its way, the
// probe of a writable folder, and their journals. Never a user's file.
bool isLeftover(const QString &name, const QFileInfo &data)
{
    const QString suffix = data.suffix().isEmpty() ? QString() : QStringLiteral("\\.") + QRegularExpression::escape(data.suffix());
    const QRegularExpression ours(
        QStringLiteral("^(?:%1|%2-(?:danificado-)?antes-da-restauracao-\\d{4}-\\d\\d-\\d\\d-\\d{6}(?:-\\d+)?%3)"
                       "\\.novo(?:-journal)?$|^\\.dalmor-[A-Za-z0-9]{6}$")
            .arg(QRegularExpression::escape(data.fileName()), QRegularExpression::escape(data.completeBaseName()), suffix));
    return ours.match(name).hasMatch();
}

// Run only while holding the file's claim (WholeFileClaim): every file
// these names match is made under it.
void removeOurLeftovers(const QString &dataFile, const QString &compactionTemp)
{
    const QFileInfo data(dataFile);
    const QDir folder = data.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isLeftover(name, data))
            QFile::remove(folder.filePath(name));
    }
    if (!compactionTemp.isEmpty())
        removeLeftover(compactionTemp, nullptr);
}

qint64 freeBytes(const QString &folder)
{
    if (freeSpaceHook())
        return freeSpaceHook()(folder);
    struct statvfs s;
    if (::statvfs(QFile::encodeName(folder).constData(), &s) != 0)
        return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

QString sizeInWords(qint64 bytes)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const double mb = double(bytes) / (1024 * 1024);
    if (mb >= 1024)
        return br.toString(mb / 1024, 'f', 1) + QStringLiteral(" GB");
    return br.toString(std::max(1.0, std::ceil(mb)), 'f', 0) + QStringLiteral(" MB");
}

// Refuses before anything is made when the data file's folder has less
// free room than the operation's files need.
bool enoughRoom(const QString &dataFile, qint64 needed, const QString &operation, QString *error)
{
    const QString folder = QFileInfo(dataFile).absolutePath();
    const qint64 free = freeBytes(folder);
    if (free < 0 || free >= needed)
        return true;
    return fail(error, QStringLiteral("Não há espaço livre suficiente no disco da pasta %1 para a %2: ela precisa de cerca "
                                      "de %3 livres, e há %4. Libere espaço nesse disco e tente novamente.")
                           .arg(shown(folder), operation, sizeInWords(needed), sizeInWords(free)));
}

QString encodingOf(Handle &h)
{
    int rc = SQLITE_OK;
    return h.texts(QStringLiteral("pragma encoding"), QString(), &rc).value(0);
}

} // namespace

std::function<void(FileStage)> &fileStageHook()
{
    static std::function<void(FileStage)> hook;
    return hook;
}

bool writingWholeFile()
{
    return writing;
}

std::function<qint64(const QString &)> &freeSpaceHook()
{
    static std::function<qint64(const QString &)> hook;
    return hook;
}

std::function<int(FileCall)> &fileCallHook()
{
    static std::function<int(FileCall)> hook;
    return hook;
}

std::function<void()> &claimTryHook()
{
    static std::function<void()> hook;
    return hook;
}

QString WholeFileClaim::lockFile(const QString &dataFile)
{
    const QFileInfo fi(dataFile);
    return fi.absoluteDir().filePath(QLatin1Char('.') + fi.fileName() + QStringLiteral(".trava"));
}

WholeFileClaim::WholeFileClaim(const QString &dataFile, int waitMs)
{
    // Never removed: a lock file removed while another station waits on it
    // would let a third one lock a new file of the same name.
    const QByteArray path = QFile::encodeName(lockFile(dataFile));
    struct stat model;
    const bool known = ::stat(QFile::encodeName(dataFile).constData(), &model) == 0;
    const mode_t mode = known ? (model.st_mode & 0777) : 0666;
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (m_fd >= 0 && known) {
        shapeLike(m_fd, mode, &model);
    } else if (m_fd < 0 && errno == EEXIST) {
        m_fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        // A file the station may only read is still locked through it.
        if (m_fd < 0)
            m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (m_fd < 0) {
        m_code = SQLITE_CANTOPEN;
        return;
    }
    // flock, not fcntl: closing any descriptor of a file drops the
    // process's fcntl locks on it, and a flock taken through another open
    // of the file conflicts even within this process.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (claimTryHook())
            claimTryHook()();
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        const int e = errno;
        if (e == EINTR)
            continue;
        if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
            m_code = e == EWOULDBLOCK ? SQLITE_BUSY : SQLITE_IOERR_LOCK;
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

WholeFileClaim::~WholeFileClaim()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool samePath(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

bool checkIntegrity(const QString &path, QString *error)
{
    if (!existsNotEmpty(path, error))
        return false;
    Handle h;
    QStringList result;
    if (!readOnly(h, path, QStringLiteral("pragma integrity_check"), &result, error))
        return false;
    if (result != QStringList{QStringLiteral("ok")})
        return fail(error, QStringLiteral("O arquivo %1 está danificado.").arg(shown(path)));
    return true;
}

bool checkCopy(const QString &path, QString *error)
{
    bool damaged = false;
    return proveWhole(path, &damaged, error);
}

namespace {

// What to do with a data file of an earlier version, when it says it is one.
QString olderVersionNote(Handle &h)
{
    int rc = SQLITE_OK;
    const QString v = olderVersion(h.texts(QStringLiteral("select versao from parametros"), QString(), &rc).value(0));
    if (rc != SQLITE_OK || v.isEmpty())
        return {};
    return QStringLiteral(" É um arquivo da versão %1: atualize-o com o Quorel antes de usá-lo.").arg(v);
}

} // namespace

namespace {

// The tables and columns of the current structure and the row of
// parameters are there; the pages are not looked at.
bool hasDataTables(const QString &path, QString *error)
{
    if (!existsNotEmpty(path, error))
        return false;
    Handle h;
    int rc = h.open(path, SQLITE_OPEN_READONLY);
    const QString notData = QStringLiteral("O arquivo %1 não é um arquivo de dados").arg(shown(path));
    for (const SchemaTable &t : Schema::shipped().tables()) {
        const QStringList present = h.texts(QStringLiteral("select name from pragma_table_info(?)"), t.name, &rc);
        if (rc != SQLITE_OK)
            return fail(error, QStringLiteral("O arquivo %1 não pode ser lido: %2.").arg(shown(path), describeError(rc)));
        if (present.isEmpty())
            return fail(error, notData + QStringLiteral(": não tem a tabela %1.").arg(t.name) + olderVersionNote(h));
        for (const SchemaColumn &c : t.columns) {
            if (!present.contains(c.name, Qt::CaseInsensitive))
                return fail(error, notData + QStringLiteral(" desta versão: a tabela %1 não tem a coluna %2.")
                                                 .arg(t.name, c.name)
                                       + olderVersionNote(h));
        }
    }
    const QStringList rows = h.texts(QStringLiteral("select count(*) from parametros"), QString(), &rc);
    if (rc != SQLITE_OK || rows.value(0).toInt() < 1)
        return fail(error, notData + QStringLiteral(": não tem a linha dos parâmetros."));
    return true;
}

} // namespace

bool isDataFile(const QString &path, QString *error)
{
    return checkIntegrity(path, error) && hasDataTables(path, error);
}

bool backupFile(const QString &source, const QString &dest, QString *error, const Progress &progress, bool *sourceDamaged,
                const CopyFinish &finish)
{
    if (sourceDamaged)
        *sourceDamaged = false;
    if (!existsNotEmpty(source, error))
        return false;
    if (samePath(source, dest))
        return fail(error, QStringLiteral("A cópia não pode ser feita sobre o próprio arquivo de dados."));
    const QString temp = dest + QStringLiteral(".novo");
    if (!removeLeftover(temp, error))
        return false;
    Handle src;
    if (!openForReading(src, source, error))
        return false;
    MadeFile made;
    const bool ok = copyPages(src, temp, source, progress, error, &made);
    src.close();
    // The check runs after finish, on what is put in place; a damaged data
    // file is said as such even when finish could not write the copy.
    QString finishError;
    const bool finished = !ok || !finish || finish(temp, &finishError);
    bool done = ok && proveCopy(temp, error, {source, damagedInUseText, sourceDamaged});
    if (done && !finished)
        done = fail(error, finishError);
    if (!done || !putInPlace(temp, made, dest, error)) {
        if (made.isAt(temp))
            removeLeftover(temp, nullptr);
        return false;
    }
    return true;
}

QString cancelledText()
{
    return QStringLiteral("A operação foi cancelada.");
}

namespace {

// A stored version against ours: below 0 earlier, above 0 later, 0 the
// same or not a version at all.
int compareWithOurs(const QString &storedVersion)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = form.match(storedVersion.trimmed());
    const QRegularExpressionMatch ours = form.match(Schema::currentVersion());
    if (!m.hasMatch())
        return 0;
    const int major = m.captured(1).toInt() - ours.captured(1).toInt();
    return major != 0 ? major : m.captured(2).toInt() - ours.captured(2).toInt();
}

} // namespace

QString newerVersion(const QString &storedVersion)
{
    return compareWithOurs(storedVersion) > 0 ? storedVersion.trimmed() : QString();
}

QString olderVersion(const QString &storedVersion)
{
    return compareWithOurs(storedVersion) < 0 ? storedVersion.trimmed() : QString();
}

QString newerVersionText(const QString &path, const QString &version)
{
    return QStringLiteral("O arquivo de dados %1 é da versão %2, mais nova que a deste Dalmor (%3): é preciso um Dalmor "
                          "mais novo para usá-lo.")
        .arg(shown(path), version, Schema::currentVersion());
}

QString olderVersionText(const QString &path, const QString &version)
{
    return QStringLiteral("O arquivo de dados %1 é da versão %2, anterior à deste Dalmor (%3), e precisa ser atualizado "
                          "antes de ser usado: feche o Dalmor em todas as estações e execute o Quorel, que fica na pasta "
                          "do Dalmor, no computador que guarda o arquivo.")
        .arg(shown(path), version, Schema::currentVersion());
}

namespace {

// The stored version of an open file, when it is later than ours.
QString newerVersionOf(Handle &h)
{
    int rc = SQLITE_OK;
    const QStringList v = h.texts(QStringLiteral("select versao from parametros"), QString(), &rc);
    return rc == SQLITE_OK ? newerVersion(v.value(0)) : QString();
}

// Tables with their columns, indexes by their columns, triggers and views:
// what makes a file's structure, whatever its indexes are called.
QStringList structureOf(Handle &h, int *rc)
{
    QStringList out;
    const QStringList tables = h.texts(QStringLiteral("select lower(name) from sqlite_master where type = 'table' "
                                                      "and name not like 'sqlite\\_%' escape '\\'"),
                                       QString(), rc);
    for (const QString &t : tables) {
        if (*rc != SQLITE_OK)
            break;
        out.append(QStringLiteral("tabela ") + t);
        const QStringList cols = h.texts(QStringLiteral("select lower(name) || ' ' || upper(type) || ' ' || pk "
                                                        "from pragma_table_info(?)"),
                                         t, rc);
        for (const QString &c : cols)
            out.append(QStringLiteral("coluna %1.%2").arg(t, c));
        const QStringList indexes =
            h.texts(QStringLiteral("select \"unique\" || name from pragma_index_list(?) where origin = 'c'"), t, rc);
        for (const QString &uniqueAndName : indexes) {
            const QString ix = uniqueAndName.mid(1);
            // The program's own speed indexes are brought up to date when
            // the file is opened (db::updateOwnIndexes): an earlier
            // program's set is not a foreign structure.
            if (uniqueAndName.startsWith(u'0') && Schema::isOwnIndexName(ix))
                continue;
            const QStringList on = h.texts(QStringLiteral("select lower(name) from pragma_index_info(?) order by seqno"), ix, rc);
            out.append(QStringLiteral("índice %1 (%2)").arg(t, on.join(u',')));
        }
    }
    const QStringList others = h.texts(QStringLiteral("select type || ' ' || name from sqlite_master "
                                                      "where type in ('trigger', 'view')"),
                                       QString(), rc);
    for (const QString &o : others)
        out.append(o);
    out.sort();
    return out;
}

// What a trigger or view is called in the message.
QString described(const QString &item)
{
    if (item.startsWith(QLatin1String("trigger ")))
        return QStringLiteral("o gatilho %1").arg(item.mid(8));
    if (item.startsWith(QLatin1String("view ")))
        return QStringLiteral("a consulta %1").arg(item.mid(5));
    if (item.startsWith(QLatin1String("tabela ")))
        return QStringLiteral("a tabela %1").arg(item.mid(7));
    if (item.startsWith(QLatin1String("coluna ")))
        return QStringLiteral("a coluna %1").arg(item.mid(7).section(u' ', 0, 0));
    return QStringLiteral("o índice %1").arg(item.mid(7));
}

// A file holds exactly this program's structure: its tables and columns,
// no index but its own, and no trigger or view of anyone else's.
bool hasOwnStructure(const QString &path, QString *error)
{
    Handle own;
    int rc = own.open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    for (const QString &sql : Schema::shipped().createStatements(Schema::currentVersion())) {
        const QByteArray utf8 = sql.toUtf8();
        if (rc == SQLITE_OK)
            rc = own.exec(utf8.constData());
    }
    const QStringList expected = structureOf(own, &rc);
    Handle h;
    int frc = h.open(path, SQLITE_OPEN_READONLY);
    const QStringList found = frc == SQLITE_OK ? structureOf(h, &frc) : QStringList();
    if (rc != SQLITE_OK || frc != SQLITE_OK)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser lido: %2.").arg(shown(path), describeError(frc != SQLITE_OK ? frc : rc)));
    // What the file has that is not the program's, then what it lacks; a
    // whole table is named before its columns.
    const QString head = QStringLiteral("O arquivo %1 não tem a estrutura de um arquivo de dados deste Dalmor: ").arg(shown(path));
    const QRegularExpression table(QStringLiteral("^tabela "));
    for (const auto &[items, other, says] : {std::tuple{&found, &expected, QStringLiteral("ele tem %1, que não é do Dalmor.")},
                                             std::tuple{&expected, &found, QStringLiteral("falta %1.")}}) {
        for (const QStringList &pass : {items->filter(table), *items}) {
            for (const QString &item : pass) {
                if (!other->contains(item))
                    return fail(error, head + says.arg(described(item)));
            }
        }
    }
    return true;
}

// The refusal of a whole-file change to a data file that cannot be written
// (the file or its folder); the null text when it can.
QString readOnlyText(const QString &path, const QString &operation)
{
    const QFileInfo fi(path);
    Handle h;
    const bool opened = h.open(path, SQLITE_OPEN_READWRITE) == SQLITE_OK;
    const bool readOnly = !fi.isWritable() || !opened || sqlite3_db_readonly(h.get(), "main") == 1;
    h.close();
    if (readOnly)
        return QStringLiteral("O arquivo de dados %1 está protegido contra gravação (somente leitura): a %2 não pode ser "
                              "feita. Peça ao responsável pelo computador ou pela rede para liberar a gravação no arquivo.")
            .arg(shown(path), operation);
    // Each change writes a journal beside the data file.
    QTemporaryFile probe(fi.absolutePath() + QStringLiteral("/.dalmor-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("A pasta %1, onde está o arquivo de dados, não permite gravação: a %2 não pode ser feita. "
                              "Peça ao responsável pelo computador ou pela rede para liberar a gravação na pasta.")
            .arg(shown(fi.absolutePath()), operation);
    return {};
}

// The one way a whole-file operation begins: it takes the file's claim and
// only then looks at the live file. Whether a file is there and whether it
// may be written are learned under the claim, so no other station can put
// a file in place, save into it or replace it between what the operation
// saw and what it does.
class ClaimedFile {
public:
    ClaimedFile(const QString &path, int waitMs)
        : m_path(path), m_claim(path, waitMs)
    {
        m_exists = m_claim.held() && QFileInfo::exists(path);
    }
    bool held() const { return m_claim.held(); }
    bool exists() const { return m_exists; }
    // Why the operation cannot go on (cannot says so, with the file and the
    // reason): the claim not had, a file that must be there and is not, or
    // one that cannot be written; the null text when it can go on.
    QString refusal(const QString &operation, const QString &cannot, bool mustExist) const
    {
        if (!m_claim.held()) {
            // A folder where the lock file cannot be made is one that cannot
            // be written: that is the reason to give.
            if (m_claim.code() == SQLITE_CANTOPEN && QFileInfo::exists(m_path)) {
                const QString readOnly = readOnlyText(m_path, operation);
                if (!readOnly.isEmpty())
                    return readOnly;
            }
            return cannot.arg(shown(m_path), describeError(m_claim.code()));
        }
        QString error;
        if (mustExist && !existsNotEmpty(m_path, &error))
            return error;
        return m_exists ? readOnlyText(m_path, operation) : QString();
    }

private:
    QString m_path;
    WholeFileClaim m_claim;
    bool m_exists = false;
};

// Writes the pages of the proven file source into the live data file
// through h (open on it, holding its write lock in a transaction this
// ends): one write transaction of the engine, journaled, under the live
// file's exclusive lock. expected is the live file's change counter when
// the new content was made (source already carries the next one); when
// another workstation saved since, nothing is written.
bool writeInto(Handle &h, const QString &live, const QString &source, quint32 expected, const Progress &progress,
               QString *error, bool *changed)
{
    *changed = false;
    const QString cannot = QStringLiteral("O arquivo %1 não pode ser gravado: %2.");
    // Opened while the write lock is still held: no clearing of leftovers
    // by another station can take it away.
    Handle src;
    int rc = src.open(source, SQLITE_OPEN_READONLY);
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser lido: %2.").arg(shown(source), describeError(rc)));
    // The write lock passes from the reading to the writing of the live
    // file. A rollback, not a commit: ending a transaction that wrote
    // nothing must not wait for other stations' readers.
    rc = h.exec("rollback");
    if (rc != SQLITE_OK || !sqlite3_get_autocommit(h.get()))
        return fail(error, cannot.arg(shown(live), describeError(rc != SQLITE_OK ? rc : SQLITE_BUSY)));
    sqlite3_backup *b = sqlite3_backup_init(h.get(), "main", src.get(), "main");
    if (!b)
        return fail(error, cannot.arg(shown(live), describeError(sqlite3_extended_errcode(h.get()))));
    // No page yet: the step takes the live file's lock and begins the transaction.
    rc = sqlite3_backup_step(b, 0);
    quint32 now = 0;
    if (rc == SQLITE_OK && (!changeCounter(h.get(), &now) || now != expected)) {
        sqlite3_backup_finish(b);
        *changed = true;
        return fail(error, QStringLiteral("Outra estação gravou no arquivo de dados enquanto esta operação se preparava: "
                                          "nada foi alterado. Tente novamente."));
    }
    bool cancelled = false;
    writing = true;
    while (rc == SQLITE_OK && !cancelled) {
        rc = sqlite3_backup_step(b, 256);
        stage(FileStage::Writing);
        if (rc == SQLITE_OK)
            cancelled = !report(progress, sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b),
                                sqlite3_backup_pagecount(b));
    }
    // Finishing before the end rolls the live file back, untouched.
    const int finished = sqlite3_backup_finish(b);
    writing = false;
    if (cancelled)
        return fail(error, cancelledText());
    if (rc != SQLITE_DONE)
        return fail(error, cannot.arg(shown(live), describeError(rc)));
    if (finished != SQLITE_OK)
        return fail(error, cannot.arg(shown(live), describeError(finished)));
    return true;
}

// Gives the new content, closed, the counter after the live file's one.
bool stampCounter(const QString &temp, quint32 live, QString *error)
{
    if (!setChangeCounter(temp, live + 1))
        return fail(error, QStringLiteral("O arquivo temporário %1 não pode ser gravado.").arg(shown(temp)));
    return true;
}

// After a failure: the files this operation made are removed.
void removeMade(const QStringList &paths)
{
    for (const QString &p : paths)
        removeLeftover(p, nullptr);
}

// The name under which a restore keeps the content it replaces: beside
// the data file, dated, saying when it was damaged, never over an earlier one.
QString keptName(const QString &target, bool damaged)
{
    const QFileInfo fi(target);
    const QString base = fi.completeBaseName()
        + (damaged ? QStringLiteral("-danificado-antes-da-restauracao-") : QStringLiteral("-antes-da-restauracao-"))
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    QString name = fi.dir().filePath(base + suffix);
    for (int n = 1; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral(".novo")); ++n)
        name = fi.dir().filePath(QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix));
    return name;
}

bool compactOnce(const QString &path, const QString &tempPath, QString *error, const Progress &progress, bool *changed)
{
    *changed = false;
    const ClaimedFile live(path, claimWaitMs);
    const QString refused =
        live.refusal(QStringLiteral("compactação"), QStringLiteral("O arquivo %1 não pode ser compactado: %2."), true);
    if (!refused.isEmpty())
        return fail(error, refused);
    // Cursors this program keeps open would hold off the write lock.
    releaseReadCursors();
    Handle lock;
    int rc = lockWrites(lock, path);
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser compactado: %2.").arg(shown(path), describeError(rc)));
    const QString newer = newerVersionOf(lock);
    if (!newer.isEmpty())
        return fail(error, newerVersionText(path, newer));
    quint32 counter = 0;
    if (!changeCounter(lock.get(), &counter))
        return fail(error, QStringLiteral("O arquivo %1 não pode ser lido.").arg(shown(path)));
    removeOurLeftovers(path, QString());
    if (!removeLeftover(tempPath, error))
        return false;
    // The compacted copy, then the journal of the write into the live file.
    if (!enoughRoom(path, 2 * QFileInfo(path).size() + (1 << 20), QStringLiteral("compactação"), error))
        return false;
    if (!createLike(tempPath, path, error))
        return false;
    {
        Handle src;
        rc = openExisting(src, path);
        // The compacted file takes the source's sync setting; it is synced
        // once, while it is checked, before it is used.
        if (rc == SQLITE_OK)
            rc = src.exec("pragma synchronous=off");
        int pages = 0;
        if (rc == SQLITE_OK)
            pages = src.texts(QStringLiteral("pragma page_count"), QString(), &rc).value(0).toInt();
        int pageSize = 0;
        if (rc == SQLITE_OK)
            pageSize = src.texts(QStringLiteral("pragma page_size"), QString(), &rc).value(0).toInt();
        sqlite3_stmt *st = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(src.get(), "vacuum into ?", -1, &st, nullptr);
        const Progress first = part(progress, 0, 2);
        if (rc == SQLITE_OK) {
            const QByteArray target = QFile::encodeName(tempPath);
            sqlite3_bind_text(st, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
            const qint64 total = qint64(pages) * pageSize;
            const StopWhen stop(
                src.get(),
                [&] {
                    stage(FileStage::Copying);
                    return !first || first(QFileInfo(tempPath).size(), total);
                },
                2000);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) {
            src.close();
            removeMade({tempPath});
            if ((rc & 0xff) == SQLITE_INTERRUPT)
                return fail(error, cancelledText());
            // A damaged page fails the copy as whatever it seems to hold: a
            // malformed record, a value larger than the disk.
            if (damagedFile(path))
                return fail(error, damagedNotCompactedText(path));
            return fail(error, QStringLiteral("O arquivo %1 não pode ser compactado: %2.").arg(shown(path), describeError(rc)));
        }
    }
    if (!stampCounter(tempPath, counter, error) || !proveCopy(tempPath, error, {path, damagedNotCompactedText})) {
        removeMade({tempPath});
        return false;
    }
    // Every row is kept: each table counts the same in both files.
    {
        Handle copy;
        copy.open(tempPath, SQLITE_OPEN_READONLY);
        const QStringList tables = lock.texts(QStringLiteral("select name from sqlite_master where type = 'table'"),
                                              QString(), &rc);
        for (const QString &t : tables) {
            const QString count = QStringLiteral("select count(*) from %1").arg(quotedName(t));
            int rcCopy = SQLITE_OK;
            const QStringList before = lock.texts(count, QString(), &rc);
            const QStringList after = copy.texts(count, QString(), &rcCopy);
            if (rc != SQLITE_OK || rcCopy != SQLITE_OK || before != after) {
                copy.close();
                removeMade({tempPath});
                if (damagedFile(path))
                    return fail(error, damagedNotCompactedText(path));
                return fail(error, QStringLiteral("A cópia compactada não tem as mesmas linhas da tabela %1; "
                                                  "o arquivo de dados não foi alterado.").arg(t));
            }
        }
    }
    const bool ok = writeInto(lock, path, tempPath, counter, part(progress, 1, 2), error, changed);
    lock.close();
    removeMade({tempPath});
    return ok;
}

bool restoreOnce(const QString &source, const QString &target, QString *error, QString *kept, const Progress &progress,
                 bool *changed);

// Another station may save in the instant the lock passes from the reading
// to the writing: the work is then done again on what it saved.
bool retried(const std::function<bool(bool *changed)> &once)
{
    bool changed = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (once(&changed))
            return true;
        if (!changed)
            return false;
    }
    return false;
}

} // namespace

void clearLeftovers(const QString &dataFile, const QString &compactionTemp)
{
    // A station in the middle of one of these operations holds the claim,
    // one in the middle of a save the lock: its files stay, and the next
    // time clears them. The file is opened under the claim: one opened
    // before could be a file another station has since replaced.
    const ClaimedFile live(dataFile, 0);
    if (!live.held() || !live.exists())
        return;
    Handle h;
    if (openExisting(h, dataFile) != SQLITE_OK)
        return;
    sqlite3_busy_timeout(h.get(), 0);
    if (h.exec("begin immediate") != SQLITE_OK)
        return;
    removeOurLeftovers(dataFile, compactionTemp);
    // Taking the lock rolled back a journal that still held old pages; one
    // left now never got its header (killed as it began) and no writer can
    // be using it while we hold the lock.
    QFile::remove(dataFile + QStringLiteral("-journal"));
    h.exec("rollback");
}

bool compactFile(const QString &path, const QString &tempPath, QString *error, const Progress &progress)
{
    return retried([&](bool *changed) { return compactOnce(path, tempPath, error, progress, changed); });
}

bool restoreFile(const QString &source, const QString &target, QString *error, QString *kept, const Progress &progress)
{
    return retried([&](bool *changed) { return restoreOnce(source, target, error, kept, progress, changed); });
}

namespace {

// Where each part of a restore ends, in thousandths of the whole: about
// its share of the time on a large file.
constexpr int CopiedShare = 80;
constexpr int CheckedShare = 650;
constexpr int KeptShare = 700;
constexpr int KeptCheckedShare = 800;

// The copy of a backup checked whole, under the progress; a fault found is
// the backup's, named as the user chose it.
bool checkBackup(const QString &temp, const QString &source, const Progress &progress, QString *error)
{
    Handle h;
    int rc = h.open(temp, SQLITE_OPEN_READONLY);
    QStringList result;
    bool cancelled = false;
    if (rc == SQLITE_OK)
        result = checkWhole(h, "pragma integrity_check(1)", progress, &rc, &cancelled);
    if (cancelled)
        return fail(error, cancelledText());
    if (isDamage(rc) || (rc == SQLITE_OK && result != QStringList{QStringLiteral("ok")}))
        return fail(error, QStringLiteral("O arquivo %1 está danificado.").arg(shown(source)));
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("A cópia feita do arquivo %1 não pode ser lida: %2.").arg(shown(source), describeError(rc)));
    return true;
}

bool restoreOnce(const QString &source, const QString &target, QString *error, QString *kept, const Progress &progress,
                 bool *changed)
{
    *changed = false;
    if (kept)
        kept->clear();
    if (samePath(source, target))
        return fail(error, QStringLiteral("O arquivo escolhido é o próprio arquivo de dados em uso."));
    // A later program's file differs in structure because it is later: the
    // version is the reason to give.
    {
        Handle h;
        h.open(source, SQLITE_OPEN_READONLY);
        const QString newer = newerVersionOf(h);
        if (!newer.isEmpty())
            return fail(error, newerVersionText(source, newer));
    }
    // Its pages are proven whole once, in the copy made of them below.
    if (!hasDataTables(source, error) || !hasOwnStructure(source, error))
        return false;
    // Held from here to the end, whatever lock the engine can give on the
    // file: every file made below is this operation's alone, and no other
    // station's clearing of leftovers or restore removes or replaces it.
    // Whether a live file is there is asked only now: one another station
    // put in place while this one waited is kept like any other.
    const ClaimedFile live(target, claimWaitMs);
    const QString refused =
        live.refusal(QStringLiteral("restauração"), QStringLiteral("O arquivo %1 não pode ser substituído: %2."), false);
    if (!refused.isEmpty())
        return fail(error, refused);
    const bool exists = live.exists();
    releaseReadCursors();
    // Also held to the end: other stations read on but cannot save.
    Handle lock;
    const int rc = exists ? lockWrites(lock, target) : SQLITE_CANTOPEN;
    // Only a file the engine says is not a database, or is damaged, can be
    // one no station is using; any other failure may pass, and a file
    // replaced then would lose what other stations save meanwhile.
    const bool swap = !exists || isDamage(rc);
    if (rc != SQLITE_OK && !swap)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser substituído: %2.").arg(shown(target), describeError(rc)));
    removeOurLeftovers(target, QString());
    const qint64 liveSize = exists ? QFileInfo(target).size() : 0;
    // The new content, the kept copy and the journal of the write.
    if (!enoughRoom(target, QFileInfo(source).size() + 2 * liveSize + (1 << 20), QStringLiteral("restauração"), error))
        return false;
    {
        // Pages in another text encoding read as garbage to every
        // connection open on the live file.
        Handle h;
        h.open(source, SQLITE_OPEN_READONLY);
        const QString theirs = encodingOf(h);
        const QString ours = rc == SQLITE_OK ? encodingOf(lock) : QStringLiteral("UTF-8");
        if (theirs != ours)
            return fail(error, QStringLiteral("O arquivo %1 grava os textos em %2, e o arquivo de dados em uso em %3: ele não "
                                              "pode ser restaurado sobre este arquivo de dados.")
                                   .arg(shown(source), theirs, ours));
    }
    quint32 counter = 0;
    if (rc == SQLITE_OK && !changeCounter(lock.get(), &counter))
        return fail(error, QStringLiteral("O arquivo %1 não pode ser lido.").arg(shown(target)));
    const QString temp = target + QStringLiteral(".novo");
    MadeFile madeTemp;
    {
        Handle src;
        if (!openForReading(src, source, error))
            return false;
        if (!copyPages(src, temp, exists ? target : source, share(progress, 0, CopiedShare), error, &madeTemp)) {
            src.close();
            removeMade({temp});
            return false;
        }
    }
    stage(FileStage::Copied);
    // Its pages go to the disk while they are checked: the sync after the
    // last change then has little left to write.
    std::thread sync([&] { syncPath(temp, false); });
    // The one full check: every page, and every row against its indexes.
    const bool proven = checkBackup(temp, source, share(progress, CopiedShare, CheckedShare), error);
    sync.join();
    if (!proven) {
        removeMade({temp});
        return false;
    }
    bool indexesChanged = false;
    {
        // A backup of an earlier program takes this one's indexes before it
        // is put in place.
        Connection c(temp);
        const QVariant before = c.scalar(QStringLiteral("pragma schema_version"));
        if (!updateOwnIndexes(c)) {
            const int code = c.errorCode();
            c.close();
            removeMade({temp});
            return fail(error, QStringLiteral("O arquivo temporário %1 não pode ser gravado: %2.").arg(shown(temp), describeError(code)));
        }
        indexesChanged = c.scalar(QStringLiteral("pragma schema_version")) != before;
    }
    // Proven again only when changed since; its pages are the backup's,
    // checked whole above, so a fault found now is the copy's own.
    if ((rc == SQLITE_OK && !stampCounter(temp, counter, error))
        || !proveCopy(temp, error, {}, nullptr, share(progress, CheckedShare, CheckedShare), indexesChanged)) {
        removeMade({temp});
        return false;
    }
    // The content about to be replaced, kept byte for byte while no one can
    // change it; a damaged one as it is, under a name that says so.
    QString keep;
    if (liveSize > 0) {
        const QString keepTemp = keptName(target, false) + QStringLiteral(".novo");
        bool damaged = rc != SQLITE_OK;
        QString why;
        MadeFile madeKeep;
        const bool copied = copyBytes(lock, target, keepTemp, share(progress, CheckedShare, KeptShare), error, &madeKeep)
            && (damaged || proveCopy(keepTemp, &why, {}, &damaged, share(progress, KeptShare, KeptCheckedShare)) || damaged);
        if (!copied) {
            removeMade({temp, keepTemp});
            return why.isEmpty() ? false : fail(error, why);
        }
        keep = damaged ? keptName(target, true) : keepTemp.chopped(5);
        if (!putInPlace(keepTemp, madeKeep, keep, error)) {
            removeMade({temp});
            if (madeKeep.isAt(keepTemp))
                removeMade({keepTemp});
            return false;
        }
    }
    bool ok = false;
    if (rc == SQLITE_OK) {
        ok = writeInto(lock, target, temp, counter, share(progress, KeptCheckedShare, 1000), error, changed);
        lock.close();
        removeMade({temp});
    } else {
        lock.close();
        ProgramConnectionsClosed closed(target);
        // Where no file was, one put there since is another station's
        // content: it is kept, by the next attempt, never replaced.
        ok = putInPlace(temp, madeTemp, target, error, exists, changed);
        if (!ok && madeTemp.isAt(temp))
            removeMade({temp});
    }
    if (!ok && !keep.isEmpty())
        removeMade({keep});
    if (ok && kept)
        *kept = keep;
    return ok;
}

} // namespace

ProgramConnectionsClosed::ProgramConnectionsClosed(const QString &path)
{
    releaseReadCursors();
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase d = QSqlDatabase::database(name, false);
        if (d.isOpen() && d.driverName() == QLatin1String("QSQLITE") && samePath(d.databaseName(), path)) {
            d.close();
            m_names.append(name);
        }
    }
}

ProgramConnectionsClosed::~ProgramConnectionsClosed()
{
    for (const QString &name : std::as_const(m_names)) {
        QSqlDatabase d = QSqlDatabase::database(name, false);
        if (d.isValid() && d.open()) {
            registerFunctions(d);
            QSqlQuery(d).exec(QStringLiteral("pragma journal_mode=DELETE"));
        }
    }
}

} // namespace db
