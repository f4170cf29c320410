// Times the housekeeping's backup and compaction of a data file beside
// SQLite's own shell doing the same on the same file: ".backup" and
// "VACUUM INTO". Ours includes what makes it safe (the integrity check of
// the new file, the row counts, the swap by rename).
// usage: bench_arquivo <data file> [runs=3]
#include "platform/db/arquivo.h"
#include "principal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The best of the runs, in ms; the file is put back before each run.
double best(int runs, const std::function<void()> &prepare, const std::function<bool()> &work)
{
    double out = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        if (!work()) {
            std::fprintf(stderr, "run failed\n");
            medicaoFalhou() = true;
            return -1;
        }
        out = std::min(out, t.nsecsElapsed() / 1e6);
    }
    return out;
}

bool shell(const QString &file, const QString &command)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, command});
    if (!p.waitForStarted(-1)) {
        std::fprintf(stderr, "the sqlite3 program cannot be run (Debian package sqlite3): %s\n",
                     qPrintable(p.errorString()));
        return false;
    }
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3: %s\n", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

void line(const char *what, double ours, double theirs)
{
    if (ours < 0 || theirs < 0) {
        std::printf("%-12s failed (ours %s, sqlite3 %s)\n", what, ours < 0 ? "failed" : "ran",
                    theirs < 0 ? "failed" : "ran");
        return;
    }
    std::printf("%-12s ours %9.1f ms   sqlite3 %9.1f ms   ratio %.2f\n", what, ours, theirs, ours / theirs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_arquivo <data file> [runs]"))
        return 2;
    const QString original = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // Beside the file, so every copy stays on the same disk.
    QTemporaryDir work(QFileInfo(original).absolutePath() + QStringLiteral("/bench_arquivo-XXXXXX"));
    const QString data = work.filePath(QStringLiteral("DADOS.MDB"));
    const QString temp = work.filePath(QStringLiteral("dadostemp.mdb"));
    const QString copy = work.filePath(QStringLiteral("copia.mdb"));
    if (!QFile::copy(original, data)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %.1f MB, best of %d runs\n", qPrintable(original), QFileInfo(original).size() / 1048576.0, runs);
    auto clear = [&] {
        QFile::remove(copy);
        QFile::remove(temp);
    };
    QString error;
    const double backupOurs = best(runs, clear, [&] { return db::backupFile(data, copy, &error); });
    const double backupTheirs = best(runs, clear, [&] { return shell(data, QStringLiteral(".backup '%1'").arg(copy)); });
    line("backup", backupOurs, backupTheirs);

    // Compaction replaces the file: each run starts from a fresh copy.
    auto fresh = [&] {
        clear();
        QFile::remove(data);
        QFile::copy(original, data);
    };
    const double compactOurs = best(runs, fresh, [&] { return db::compactFile(data, temp, &error); });
    const double compactTheirs = best(runs, fresh, [&] { return shell(data, QStringLiteral("vacuum into '%1'").arg(temp)); });
    line("compaction", compactOurs, compactTheirs);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return resultado();
}
