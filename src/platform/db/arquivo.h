#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Whole-file operations on a data file: backup, restore, compaction and
// the checks they rest on. Each writes a new file beside its target,
// proves it (PRAGMA integrity_check) and only then puts it in place by a
// rename, so the target is at every moment either the old file or the new
// one, whole. Errors come back as Portuguese text for the window to show.
namespace db {

// Steps of a long file operation. Tests stop the process at each one to
// show the target file survives.
enum class FileStage {
    Copying,  // called repeatedly while pages are being written
    Copied,   // the new file is complete, not yet checked
    Checked,  // the new file is proven, not yet in place
};
std::function<void(FileStage)> &fileStageHook();

// The file opens as an SQLite database and PRAGMA integrity_check says ok.
bool checkIntegrity(const QString &path, QString *error = nullptr);

// The same for a file this program has just written: the structure of
// every table and index, each page read (PRAGMA quick_check, a table per
// thread). A full integrity check costs ten copies of a large file.
bool checkCopy(const QString &path, QString *error = nullptr);

// A data file of this program: whole, and holding every table and column
// of the current structure with its row of parameters.
bool isDataFile(const QString &path, QString *error = nullptr);

// Copies the data file into dest through SQLite's online backup, so a file
// another station is using is still copied as one consistent state. The
// copy is written beside dest, checked and renamed over it.
bool backupFile(const QString &source, const QString &dest, QString *error = nullptr);

// Compacts the data file: VACUUM INTO tempPath, check, the same number of
// rows in every table, then the compacted file takes the data file's place.
// Other stations cannot save meanwhile (their save waits, then fails), so
// none of their work is lost by the swap. A leftover tempPath is removed first.
bool compactFile(const QString &path, const QString &tempPath, QString *error = nullptr);

// Puts a copy of source (which must be a data file) in the place of target.
// Every connection of this program to target is closed while the file is
// swapped and opened again afterwards, on the restored file.
bool restoreFile(const QString &source, const QString &target, QString *error = nullptr);

// Closes every connection of this program (Qt's SQLite connections) open
// on the file, and opens them again, on whatever file then has that name,
// when this object dies.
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

// What an SQLite result code means, in the user's words.
QString describeError(int sqliteCode);

// The same file, whatever way its path is written.
bool samePath(const QString &a, const QString &b);

} // namespace db
