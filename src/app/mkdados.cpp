// Lays a fresh data file at the given path, only when none is there.
#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdados <path of DADOS.MDB>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path))
        return 0;
    QString error;
    if (!db::Schema::shipped().createDataFile(path, db::Schema::currentVersion(), &error)) {
        std::fprintf(stderr, "mkdados: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("mkdados: %s\n", qPrintable(path));
    return 0;
}
