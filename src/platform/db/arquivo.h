#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Whole-file operations on a data file: backup, restore, compaction and
// the checks they rest on. A backup writes a new file beside its target,
// proves it and renames it over the target. Restore and compaction never
// swap the data file under the workstations that have it open: the new
// content is made and proven in a file of its own, then written into the
// live file through the engine, as one journaled transaction under its
// write lock, so every workstation reads the new content next and a crash
// leaves the old. Every file made keeps the data file's permissions from
// its first byte. Errors come back as Portuguese text for the window.
namespace db {

// Steps of a long file operation. Tests stop the process at each one to
// show the target file survives.
enum class FileStage {
    Copying,  // called repeatedly while pages are being written
    Copied,   // the new file is complete, not yet checked
    Checked,  // the new file is proven, not yet in place
    Writing,  // called repeatedly while the proven content goes into the live file
};
std::function<void(FileStage)> &fileStageHook();

// The file opens as an SQLite database and PRAGMA integrity_check says ok.
bool checkIntegrity(const QString &path, QString *error = nullptr);

// The same for a file this program has just written: the structure of
// every table and index, each page read and counted once across the whole
// file (PRAGMA quick_check). A full integrity check costs ten copies of a
// large file.
bool checkCopy(const QString &path, QString *error = nullptr);

// A data file of this program: whole, and holding every table and column
// of the current structure with its row of parameters.
bool isDataFile(const QString &path, QString *error = nullptr);

// The version a data file says it is, when it is later than the ones this
// program knows; the null text otherwise.
QString newerVersion(const QString &storedVersion);
// The refusal of such a file, naming its version.
QString newerVersionText(const QString &path, const QString &version);
// The same for a version earlier than ours, which Quorel brings up to it.
QString olderVersion(const QString &storedVersion);
QString olderVersionText(const QString &path, const QString &version);

// Progress of a long operation (done of total, in any unit); false cancels
// it, and the operation then leaves nothing changed and nothing half-made.
using Progress = std::function<bool(qint64 done, qint64 total)>;
// The text an operation's error holds when it was cancelled.
QString cancelledText();

// Copies the data file into dest through SQLite's online backup, so a file
// another station is using is still copied as one consistent state. The
// copy is written beside dest, checked and renamed over it. A copy that
// fails its check because the data file itself is damaged says so of the
// data file, with the one way to mend what the check found, and
// *sourceDamaged is set. finish runs on the new file before its check
// (false: its error, and no copy).
using CopyFinish = std::function<bool(const QString &copy, QString *error)>;
bool backupFile(const QString &source, const QString &dest, QString *error = nullptr, const Progress &progress = {},
                bool *sourceDamaged = nullptr, const CopyFinish &finish = {});

// Compacts the data file: VACUUM INTO tempPath under the file's write lock,
// check, the same number of rows in every table, then the compacted pages
// are written into the data file itself. Other stations read on meanwhile;
// their saves wait (and past their wait are refused as the file in use).
// tempPath is removed whatever the outcome; a leftover one is removed first.
// A data file too damaged to be compacted is said to be damaged.
bool compactFile(const QString &path, const QString &tempPath, QString *error = nullptr, const Progress &progress = {});

// Writes the content of source (a data file of this program, with its
// structure, version and text encoding) into target. The content it
// replaces is kept first, byte for byte, in a new file beside target, whose
// path comes back in *kept; a damaged target is kept under a name saying so.
bool restoreFile(const QString &source, const QString &target, QString *error = nullptr, QString *kept = nullptr,
                 const Progress &progress = {});

// Removes what an operation of this program left beside the data file
// when it did not end (a crash, a kill): its new files and their journals,
// by their exact names, and compactionTemp. Only while it holds the
// file's claim and no station holds the file's write lock, so an operation
// in progress keeps its files.
void clearLeftovers(const QString &dataFile, const QString &compactionTemp);

// The claim a station holds on a data file for the whole of a restore, a
// compaction or a clearing of leftovers: an exclusive flock on a hidden
// lock file beside it (made with the data file's permissions, never
// removed). It does not rest on the engine's locks, which a damaged file
// may not give, and every file these operations make beside the data file
// is made and removed only under it. A second claim conflicts even from
// the same process (another open of the lock file).
class WholeFileClaim {
public:
    // Waits up to waitMs for another station's claim to end.
    explicit WholeFileClaim(const QString &dataFile, int waitMs = 0);
    ~WholeFileClaim();
    WholeFileClaim(const WholeFileClaim &) = delete;
    WholeFileClaim &operator=(const WholeFileClaim &) = delete;
    bool held() const { return m_code == 0; }
    // Why not held, as an engine result code: SQLITE_BUSY while another
    // station holds it, SQLITE_CANTOPEN when the lock file cannot be made.
    int code() const { return m_code; }
    static QString lockFile(const QString &dataFile);

private:
    int m_fd = -1;
    int m_code = 0;
};

// Called before each try at a WholeFileClaim: tests act there as another
// station would while this one waits for the claim.
std::function<void()> &claimTryHook();

// This program is writing a new content into a data file: its own reads
// of that file wait on its lock until the write ends.
bool writingWholeFile();

// The free bytes in a folder; tests put another figure in its place.
std::function<qint64(const QString &folder)> &freeSpaceHook();

// The calls that put a restored copy where no data file is, without ever
// replacing one. Tests answer for the system: a nonzero errno given here is
// that call's failure, 0 makes the real call.
enum class FileCall { RenameNoReplace, Link };
std::function<int(FileCall)> &fileCallHook();

// Closes every connection of this program (Qt's SQLite connections) open
// on the file, and opens them again, on whatever file then has that name,
// when this object dies: for the one swap left, a damaged file that no
// workstation can be using replaced by a restore.
class ProgramConnectionsClosed {
public:
    explicit ProgramConnectionsClosed(const QString &path);
    ~ProgramConnectionsClosed();
    ProgramConnectionsClosed(const ProgramConnectionsClosed &) = delete;
    ProgramConnectionsClosed &operator=(const ProgramConnectionsClosed &) = delete;
    QStringList closed() const { return m_names; }

private:
    QStringList m_names;
};

// The same file, whatever way its path is written.
bool samePath(const QString &a, const QString &b);

} // namespace db
