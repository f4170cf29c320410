#pragma once
#include <QFile>
#include <QtGlobal>
#include <cstdio>

// What every benchmark program's main does first.

// Windows are measured without a screen unless one is asked for.
inline void semTela()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// False, after saying how to call the program, when the arguments it
// needs are missing.
inline bool argumentos(int argc, int minimo, const char *uso)
{
    if (argc >= minimo)
        return true;
    std::fprintf(stderr, "usage: %s\n", uso);
    return false;
}

// A figure that could not be measured (ours or the reference's) makes the
// program end in failure, so a run that printed a meaningless ratio is
// never taken for a result.
inline bool &medicaoFalhou()
{
    static bool falhou = false;
    return falhou;
}

// The program's exit status: 1 when any figure failed.
inline int resultado()
{
    if (medicaoFalhou())
        std::fprintf(stderr, "some figures could not be measured (see above)\n");
    return medicaoFalhou() ? 1 : 0;
}

// Reads the data file through once, so that no figure holds its first read
// from the disk: this machine's kernel takes back the cached pages of a
// file left untouched for a while (a build beside it), and the first list
// read after that took 1.2 to 5 s where it takes a tenth of a second.
inline void aquece(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray bloco(4 << 20, Qt::Uninitialized);
    while (f.read(bloco.data(), bloco.size()) > 0) {
    }
}
