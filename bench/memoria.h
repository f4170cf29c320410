#pragma once
#include <QByteArray>
#include <QFile>

// A memory figure of this process from /proc/self/status, in MB:
// "VmRSS:" now, "VmHWM:" its peak.
inline double processMb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}
