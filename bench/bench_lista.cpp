// Times a client list opened through a DataControl and its grid model:
// first rows shown, and the last row reached.
// usage: bench_lista <data file>
#include "clients/consultas_clientes.h"
#include "platform/db/datacontrol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

static void timeList(const QString &path, const char *label, const QString &sql, const QVariantList &params = {})
{
    QElapsedTimer t;
    t.start();
    db::DataControl d;
    d.setDatabaseName(path);
    d.setRecordSource(sql, params);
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
        d.value("Nome do Cliente");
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
    // The client register's own lists: the folded names are given to the
    // rows that lack them once, then the list opens on the index.
    {
        QElapsedTimer t;
        t.start();
        db::Connection c(path);
        clientes::completa_nomeordem(c);
        std::printf("%-28s %8.1f ms\n", "folded names (first open)", t.nsecsElapsed() / 1e6);
        t.restart();
        clientes::completa_nomeordem(c);
        std::printf("%-28s %8.1f ms\n", "folded names (next opens)", t.nsecsElapsed() / 1e6);
    }
    timeList(path, "frmClientes by name", clientes::selecao_cursor() + clientes::ordem_nome());
    timeList(path, "frmClientes by code", clientes::selecao_cursor() + clientes::ordem_codigo());
    timeList(path, "frmClientes search 'maria'",
             clientes::selecao_cursor() + clientes::condicao_inicio_nome() + clientes::ordem_nome(),
             clientes::valores_inicio_nome(QStringLiteral("maria")));
    timeList(path, "frmClientes search 'márcia d'",
             clientes::selecao_cursor() + clientes::condicao_inicio_nome() + clientes::ordem_nome(),
             clientes::valores_inicio_nome(QStringLiteral("márcia d")));
    timeList(path, "picker list by name", clientes::selecao_lista() + clientes::ordem_nome());
    return 0;
}
