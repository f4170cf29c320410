#include "arquivo.h"

#include "database.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace db {

namespace {

// What went wrong, in the user's words; the engine's English stays out.
QString reason(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("o arquivo está em uso por outra estação ou programa");
    case SQLITE_FULL:
        return QStringLiteral("não há espaço livre no disco");
    case SQLITE_CANTOPEN:
        return QStringLiteral("o arquivo não pode ser aberto ou criado (verifique a pasta e as permissões)");
    case SQLITE_NOTADB:
        return QStringLiteral("o arquivo não é um arquivo de dados");
    case SQLITE_CORRUPT:
        return QStringLiteral("o arquivo está danificado");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("não há permissão para gravar o arquivo");
    case SQLITE_IOERR:
        return QStringLiteral("houve um erro de leitura ou gravação no disco");
    default:
        return QStringLiteral("o banco de dados informou o erro %1").arg(rc);
    }
}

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

void stage(FileStage s)
{
    if (fileStageHook())
        fileStageHook()(s);
}

int progress(void *)
{
    stage(FileStage::Copying);
    return 0;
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

// After the new file is complete: written to the disk, then proven.
bool proveCopy(const QString &temp, QString *error)
{
    stage(FileStage::Copied);
    // The disk write and the check read the same cached pages: one need
    // not wait for the other.
    bool synced = false;
    std::thread sync([&] { synced = syncPath(temp, false); });
    QString why;
    const bool whole = checkCopy(temp, &why);
    sync.join();
    if (!synced)
        return fail(error, QStringLiteral("A cópia %1 não pôde ser gravada no disco.").arg(shown(temp)));
    if (!whole)
        return fail(error, QStringLiteral("A cópia feita não está perfeita: %1").arg(why));
    stage(FileStage::Checked);
    return true;
}

// The atomic step: the proven file takes the target's name. A journal left
// beside the target belongs to the old file and must not touch the new one.
bool putInPlace(const QString &temp, const QString &target, QString *error)
{
    // The new file keeps the old one's owner and permissions: on a shared
    // folder the other users must still be able to save in it. Best effort:
    // a file system without them (a FAT pen drive) refuses, and needs none.
    struct stat old;
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        const QByteArray t = QFile::encodeName(temp);
        [[maybe_unused]] const int owner = ::chown(t.constData(), ::geteuid() == 0 ? old.st_uid : uid_t(-1), old.st_gid);
        [[maybe_unused]] const int mode = ::chmod(t.constData(), old.st_mode & 07777);
    }
    if (QFileInfo::exists(target + QStringLiteral("-journal")) && !QFile::remove(target + QStringLiteral("-journal")))
        return fail(error, QStringLiteral("O arquivo %1-journal não pode ser apagado.").arg(shown(target)));
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser substituído (verifique as permissões da pasta).")
                               .arg(shown(target)));
    syncPath(QFileInfo(target).absolutePath(), true);
    return true;
}

// Copies an open database, page by page through SQLite's backup, into a
// new file at temp. The source keeps one read transaction throughout, so
// the copy is one consistent state of it.
bool copyPages(Handle &src, const QString &temp, QString *error)
{
    Handle dst;
    int rc = dst.open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("A cópia %1 não pode ser criada: %2.").arg(shown(temp), reason(rc)));
    // The copy is synced and checked as a whole before it is used.
    dst.exec("pragma journal_mode=off");
    dst.exec("pragma synchronous=off");
    dst.exec("pragma locking_mode=exclusive");
    sqlite3_backup *b = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
    if (!b)
        return fail(error, QStringLiteral("A cópia %1 não pode ser feita: %2.")
                               .arg(shown(temp), reason(sqlite3_errcode(dst.get()))));
    // A small first step, then large ones: few commits on the copy.
    int pages = 64;
    do {
        rc = sqlite3_backup_step(b, pages);
        stage(FileStage::Copying);
        pages = 8192;
    } while (rc == SQLITE_OK);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        return fail(error, QStringLiteral("A cópia %1 não pode ser feita: %2.").arg(shown(temp), reason(rc)));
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
        return fail(error, QStringLiteral("O arquivo %1 não pode ser lido: %2.").arg(shown(path), reason(rc)));
    return true;
}

// The first column of a statement's rows, read from a file opened for reading only.
bool readOnly(Handle &h, const QString &path, const QString &sql, QStringList *out, QString *error)
{
    int rc = h.open(path, SQLITE_OPEN_READONLY);
    if (rc == SQLITE_OK)
        *out = h.texts(sql, QString(), &rc);
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser lido: %2.").arg(shown(path), reason(rc)));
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

} // namespace

std::function<void(FileStage)> &fileStageHook()
{
    static std::function<void(FileStage)> hook;
    return hook;
}

QString describeError(int sqliteCode)
{
    return reason(sqliteCode);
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
    if (!existsNotEmpty(path, error))
        return false;
    Handle h;
    QStringList tables;
    if (!readOnly(h, path, QStringLiteral("select name from sqlite_master where type = 'table'"), &tables, error))
        return false;
    int rc = SQLITE_OK;
    // The largest tables first, so the threads end together.
    QList<QPair<qint64, QString>> bySize;
    for (const QString &t : std::as_const(tables)) {
        const QStringList n = h.texts(QStringLiteral("select count(*) from \"%1\"").arg(QString(t).replace(u'"', QLatin1String("\"\""))),
                                      QString(), &rc);
        bySize.append({n.value(0).toLongLong(), t});
    }
    std::sort(bySize.begin(), bySize.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    bySize.append({0, QStringLiteral("sqlite_master")});
    h.close();

    std::atomic<int> next{0};
    std::atomic<int> failedRc{SQLITE_OK};
    std::atomic<bool> damaged{false};
    auto worker = [&] {
        Handle w;
        const int orc = w.open(path, SQLITE_OPEN_READONLY);
        if (orc != SQLITE_OK) {
            failedRc = orc;
            return;
        }
        for (int i = next++; i < bySize.size() && !damaged; i = next++) {
            int wrc = SQLITE_OK;
            const QStringList r = w.texts(QStringLiteral("pragma quick_check(\"%1\")").arg(bySize.at(i).second), QString(), &wrc);
            if (wrc != SQLITE_OK)
                failedRc = wrc;
            else if (r != QStringList{QStringLiteral("ok")})
                damaged = true;
        }
    };
    const int count = int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 4));
    std::vector<std::thread> threads;
    for (int i = 1; i < count; ++i)
        threads.emplace_back(worker);
    worker();
    for (std::thread &t : threads)
        t.join();
    if (damaged)
        return fail(error, QStringLiteral("O arquivo %1 está danificado.").arg(shown(path)));
    if (failedRc != SQLITE_OK)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser lido: %2.").arg(shown(path), reason(failedRc)));
    return true;
}

namespace {

// What to do with a data file of an earlier version, when it says it is one.
QString olderVersion(Handle &h)
{
    int rc = SQLITE_OK;
    const QString v = h.texts(QStringLiteral("select versao from parametros"), QString(), &rc).value(0).trimmed();
    if (rc != SQLITE_OK || v.isEmpty() || v >= Schema::currentVersion())
        return {};
    return QStringLiteral(" É um arquivo da versão %1: atualize-o com o Quorel antes de usá-lo.").arg(v);
}

} // namespace

bool isDataFile(const QString &path, QString *error)
{
    if (!checkIntegrity(path, error))
        return false;
    Handle h;
    int rc = h.open(path, SQLITE_OPEN_READONLY);
    const QString notData = QStringLiteral("O arquivo %1 não é um arquivo de dados").arg(shown(path));
    for (const SchemaTable &t : Schema::shipped().tables()) {
        const QStringList present = h.texts(QStringLiteral("select name from pragma_table_info(?)"), t.name, &rc);
        if (rc != SQLITE_OK)
            return fail(error, QStringLiteral("O arquivo %1 não pode ser lido: %2.").arg(shown(path), reason(rc)));
        if (present.isEmpty())
            return fail(error, notData + QStringLiteral(": não tem a tabela %1.").arg(t.name) + olderVersion(h));
        for (const SchemaColumn &c : t.columns) {
            if (!present.contains(c.name, Qt::CaseInsensitive))
                return fail(error, notData + QStringLiteral(" desta versão: a tabela %1 não tem a coluna %2.")
                                                 .arg(t.name, c.name)
                                       + olderVersion(h));
        }
    }
    const QStringList rows = h.texts(QStringLiteral("select count(*) from parametros"), QString(), &rc);
    if (rc != SQLITE_OK || rows.value(0).toInt() < 1)
        return fail(error, notData + QStringLiteral(": não tem a linha dos parâmetros."));
    return true;
}

bool backupFile(const QString &source, const QString &dest, QString *error)
{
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
    const bool ok = copyPages(src, temp, error);
    src.close();
    if (!ok || !proveCopy(temp, error) || !putInPlace(temp, dest, error)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool compactFile(const QString &path, const QString &tempPath, QString *error)
{
    if (!existsNotEmpty(path, error) || !removeLeftover(tempPath, error))
        return false;
    ProgramConnectionsClosed closed(path);
    Handle lock;
    int rc = lockWrites(lock, path);
    if (rc != SQLITE_OK)
        return fail(error, QStringLiteral("O arquivo %1 não pode ser compactado: %2.").arg(shown(path), reason(rc)));
    {
        Handle src;
        rc = openExisting(src, path);
        // The compacted file takes the source's sync setting; it is synced
        // once, while it is checked, before it is used.
        if (rc == SQLITE_OK)
            rc = src.exec("pragma synchronous=off");
        sqlite3_stmt *st = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(src.get(), "vacuum into ?", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray target = QFile::encodeName(tempPath);
            sqlite3_bind_text(st, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
            if (fileStageHook())
                sqlite3_progress_handler(src.get(), 1000, progress, nullptr);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) {
            QFile::remove(tempPath);
            return fail(error, QStringLiteral("O arquivo %1 não pode ser compactado: %2.").arg(shown(path), reason(rc)));
        }
    }
    if (!proveCopy(tempPath, error)) {
        QFile::remove(tempPath);
        return false;
    }
    // Every row is kept: each table counts the same in both files.
    Handle copy;
    copy.open(tempPath, SQLITE_OPEN_READONLY);
    const QStringList tables = lock.texts(QStringLiteral("select name from sqlite_master where type = 'table'"),
                                          QString(), &rc);
    for (const QString &t : tables) {
        const QString count = QStringLiteral("select count(*) from \"%1\"").arg(QString(t).replace(u'"', QLatin1String("\"\"")));
        int rcCopy = SQLITE_OK;
        const QStringList before = lock.texts(count, QString(), &rc);
        const QStringList after = copy.texts(count, QString(), &rcCopy);
        if (rc != SQLITE_OK || rcCopy != SQLITE_OK || before != after) {
            copy.close();
            QFile::remove(tempPath);
            return fail(error, QStringLiteral("A cópia compactada não tem as mesmas linhas da tabela %1; "
                                              "o arquivo de dados não foi alterado.").arg(t));
        }
    }
    copy.close();
    if (!putInPlace(tempPath, path, error)) {
        QFile::remove(tempPath);
        return false;
    }
    return true;
}

bool restoreFile(const QString &source, const QString &target, QString *error)
{
    if (samePath(source, target))
        return fail(error, QStringLiteral("O arquivo escolhido é o próprio arquivo de dados em uso."));
    if (!isDataFile(source, error))
        return false;
    const QString temp = target + QStringLiteral(".novo");
    if (!removeLeftover(temp, error))
        return false;
    {
        Handle src;
        if (!openForReading(src, source, error))
            return false;
        if (!copyPages(src, temp, error)) {
            QFile::remove(temp);
            return false;
        }
    }
    if (!proveCopy(temp, error)) {
        QFile::remove(temp);
        return false;
    }
    ProgramConnectionsClosed closed(target);
    // Another station saving now would lose its work to the swap: wait for
    // it, or give up. A damaged current file is replaced all the same.
    Handle lock;
    if (QFileInfo::exists(target)) {
        const int rc = lockWrites(lock, target);
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            QFile::remove(temp);
            return fail(error, QStringLiteral("O arquivo %1 não pode ser substituído: %2.").arg(shown(target), reason(rc)));
        }
    }
    if (!putInPlace(temp, target, error)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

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
