// Writes a synthetic data file for benchmarks: clients with accented
// names, one policy each and a few commission rows per policy.
// usage: gerabench <path> [clients=200000] [commissions per policy=3]
#include "platform/db/database.h"
#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gerabench <path> [clients] [commissions per policy]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int clients = argc > 2 ? std::atoi(argv[2]) : 200000;
    const int perPolicy = argc > 3 ? std::atoi(argv[3]) : 3;
    QFile::remove(path);
    QString error;
    if (!db::Schema::shipped().createDataFile(path, db::Schema::currentVersion(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QStringList first{"José", "João", "Antônio", "Álvaro", "Alvaro", "Maria", "Márcia", "Ângela",
                            "Érica", "Luís", "Conceição", "Inês", "Sebastião", "Fábio", "Ígor", "Óscar"};
    const QStringList last{"da Silva", "Gonçalves", "Magalhães", "D'Ávila", "Conceição", "Araújo",
                           "Simões", "Brandão", "Falcão", "Assunção", "Lourenço", "Peixoto"};
    QRandomGenerator rng(2026);
    db::Connection c(path);
    c.exec("pragma synchronous = off");
    db::Transaction tx(c);
    const QDate base(2026, 1, 1);
    for (int i = 0; i < clients; ++i) {
        const QString name = first[rng.bounded(int(first.size()))] + ' ' + last[rng.bounded(int(last.size()))]
                             + ' ' + last[rng.bounded(int(last.size()))];
        const QDate birth = QDate(1950, 1, 1).addDays(rng.bounded(18000));
        c.exec("insert into clientes (nome, pessoa, cidade, estado, nascimento) values (?, 'F', 'São Paulo', 'SP', ?)",
               {i % 3 == 0 ? name.toUpper() : name, birth.toString(Qt::ISODate)});
        const qint64 client = c.lastInsertId();
        c.exec("insert into seguros (cliente, ativo, ramo, inicio, final, seguradora, produtor, modelo, placa) "
               "values (?, '1', 1, ?, ?, 1, 1, 'GOL 1.0', ?)",
               {client, base.addDays(-(i % 365)).toString(Qt::ISODate), base.addDays(365 - i % 365).toString(Qt::ISODate),
                QStringLiteral("ABC-%1").arg(i % 10000, 4, 10, QChar('0'))});
        const qint64 policy = c.lastInsertId();
        for (int k = 0; k < perPolicy; ++k)
            c.exec("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                   "vlcorretora, vlprodutor, codprodutor, motivo) values (?, ?, 'GOL 1.0', 1, 1, ?, ?, ?, ?, 1, 1)",
                   {policy, name, base.addMonths(k).toString(Qt::ISODate), k + 1, 123.45 + k, 12.34});
    }
    if (!tx.commit()) {
        std::fprintf(stderr, "%s\n", qPrintable(tx.lastError()));
        return 1;
    }
    std::printf("%s: %d clients, %d policies, %d commission rows\n", qPrintable(path), clients, clients,
                clients * perPolicy);
    return 0;
}
