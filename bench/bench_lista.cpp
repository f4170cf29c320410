// Times a client list opened through a DataControl and its grid model:
// first rows shown, and the last row reached.
// usage: bench_lista <data file>
#include "platform/db/datacontrol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

static void timeList(const QString &path, const char *label, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    db::DataControl d;
    d.setDatabaseName(path);
    d.setRecordSource(sql);
    if (!d.refresh()) {
        std::printf("%s: %s\n", label, qPrintable(d.lastError()));
        return;
    }
    db::DataModel *m = d.model();
    for (int r = 0; r < 40; ++r)
        m->data(m->index(r, 1), Qt::DisplayRole);
    const double first = t.nsecsElapsed() / 1e6;
    m->data(m->index(m->rowCount() - 1, 1), Qt::DisplayRole);
    const double last = t.nsecsElapsed() / 1e6;
    d.moveFirst();
    int n = 0;
    while (!d.eof()) {
        d.value("nome");
        d.moveNext();
        ++n;
    }
    const double walk = t.nsecsElapsed() / 1e6;
    std::printf("%-28s rows %7d  first rows %8.1f ms  last row %8.1f ms  walk all %8.1f ms\n", label,
                m->rowCount(), first, last, walk);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_lista <data file>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    timeList(path, "clients by code", "select codigo as Código, nome as [Nome do Cliente], cidade from clientes order by codigo");
    timeList(path, "clients by name (ptbr)", "select codigo as Código, nome as [Nome do Cliente], cidade from clientes order by nome collate ptbr");
    timeList(path, "clients by name (index)", "select codigo as Código, nome as [Nome do Cliente], cidade from clientes order by nome");
    return 0;
}
