#pragma once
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
