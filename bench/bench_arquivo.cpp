// Times the housekeeping's backup, compaction and restore of a data file
// beside SQLite's own shell doing the same work on the same file:
// ".backup" into a new file; "VACUUM INTO" a file then ".restore" of it
// into the data file (the engine's backup, as the program writes the
// compacted pages back into the live file); and "PRAGMA integrity_check"
// of a backup then ".restore" of it. Ours includes what makes it safe (the
// check of the new file, the row counts, the change counter, the copy of
// the replaced content kept beside the data file).
// The median of alternating runs, each from a fresh copy of the file.
// usage: bench_arquivo <data file> [runs=3] (QT_QPA_PLATFORM=offscreen without a display)
#include "platform/db/arquivo.h"
#include "platform/ui/ui.h"
#include "lado_a_lado.h"
#include "principal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// The work timed once, after `prepare` (untimed); -1 when it failed.
double once(const std::function<void()> &prepare, const std::function<bool()> &work)
{
    prepare();
    QElapsedTimer t;
    t.start();
    if (!work()) {
        std::fprintf(stderr, "sqlite: a run failed\n");
        medicaoFalhou() = true;
        return -1;
    }
    return lado_a_lado::ms(t);
}

bool shell(const QString &file, const QStringList &commands)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), QStringList{file} + commands);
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

void line(const char *what, const lado_a_lado::Medida &m)
{
    std::printf("%-12s ours %9.1f ms   sqlite3 %9.1f ms   ratio %.2f\n", what, m.programa, m.sqlite,
                m.sqlite > 0 ? m.programa / m.sqlite : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    // Widgets: the restore runs under the progress dialog, as in the window.
    QApplication app(argc, argv);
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
    std::printf("%s: %.1f MB, median of %d runs each, taking turns\n", qPrintable(original),
                QFileInfo(original).size() / 1048576.0, runs);
    auto clear = [&] {
        QFile::remove(copy);
        QFile::remove(temp);
    };
    QString error;
    auto failed = [&](bool ok) {
        if (!ok) {
            std::fprintf(stderr, "program: %s\n", qPrintable(error));
            medicaoFalhou() = true;
        }
        return ok;
    };
    line("backup", lado_a_lado::mede([&] { return once(clear, [&] { return failed(db::backupFile(data, copy, &error)); }); },
                                     [&] { return once(clear, [&] { return shell(data, {QStringLiteral(".backup '%1'").arg(copy)}); }); },
                                     runs));

    // Compaction rewrites the file: each run starts from a fresh copy.
    auto fresh = [&] {
        clear();
        QFile::remove(data);
        QFile::copy(original, data);
    };
    line("compaction",
         lado_a_lado::mede(
             [&] { return once(fresh, [&] { return failed(db::compactFile(data, temp, &error)); }); },
             [&] {
                 return once(fresh, [&] {
                     const bool ok = shell(data, {QStringLiteral("vacuum into '%1'").arg(temp)})
                         && shell(data, {QStringLiteral(".restore '%1'").arg(temp)});
                     // Ours removes its compacted file too.
                     QFile::remove(temp);
                     return ok;
                 });
             },
             runs));

    // A backup of the file, restored over a fresh copy of it each run.
    const QString backup = work.filePath(QStringLiteral("backup.mdb"));
    if (!db::backupFile(original, backup, &error)) {
        std::fprintf(stderr, "program: %s\n", qPrintable(error));
        return 1;
    }
    // The longest the window went without its progress being told (it
    // answers the user only then).
    double maiorEspera = 0;
    auto freshAndNoKept = [&] {
        fresh();
        for (const QString &kept : QDir(work.path()).entryList({QStringLiteral("DADOS-antes-da-restauracao-*")}))
            QFile::remove(work.filePath(kept));
    };
    line("restore",
         lado_a_lado::mede(
             [&] {
                 return once(freshAndNoKept, [&] {
                     ui::Progresso progresso(nullptr, QStringLiteral("Restauração"), QStringLiteral("Restaurando..."));
                     QElapsedTimer desde;
                     desde.start();
                     const bool ok = db::restoreFile(backup, data, &error, nullptr, [&](qint64 feito, qint64 total) {
                         maiorEspera = std::max(maiorEspera, lado_a_lado::ms(desde));
                         desde.start();
                         return progresso.avanca(feito, total);
                     });
                     maiorEspera = std::max(maiorEspera, lado_a_lado::ms(desde));
                     progresso.fecha();
                     return failed(ok);
                 });
             },
             [&] {
                 return once(freshAndNoKept, [&] {
                     return shell(backup, {QStringLiteral("pragma integrity_check")})
                         && shell(data, {QStringLiteral(".restore '%1'").arg(backup)});
                 });
             },
             runs));
    std::printf("restore: longest wait between two steps of its progress %.0f ms\n", maiorEspera);
    return resultado();
}
