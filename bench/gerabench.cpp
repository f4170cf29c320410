// Writes a synthetic data file for benchmarks, shaped like a real office's:
// people and companies with names drawn from wide lists (few repeat
// exactly), one to four policies per client, and commissions in every
// state (to receive, received with the producer's part to pay, paid, with
// no producer part, refunds).
// usage: gerabench <path> [clients=200000] [policies=2 per client] [commissions=1000000]
//        gerabench --indices <path>: brings a file made earlier up to this
//        program's own indexes, as Dalmor does when it starts, and drops
//        planner statistics an earlier bench gathered: an office's file has
//        none (the program never gathers them), and they change the plans
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "principal.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace {

const QStringList &firstNames()
{
    static const QStringList l = QStringLiteral(
        "José João Antônio Francisco Carlos Paulo Pedro Lucas Luiz Marcos Luís Gabriel Rafael Daniel Marcelo Bruno "
        "Eduardo Felipe Raimundo Rodrigo Manoel Mateus André Fernando Fábio Leonardo Gustavo Guilherme Leandro "
        "Tiago Anderson Ricardo Márcio Jorge Sebastião Alexandre Roberto Edson Diego Vítor Sérgio Cláudio Matheus "
        "Thiago Geraldo Adriano Luciano Júlio Renato Alex Vinícius Rogério Samuel Ronaldo Mário Flávio Ígor Douglas "
        "Davi Leandro Álvaro Alvaro Otávio Caio Heitor Benedito Valdir Osvaldo Nélson Hélio Rubens Wagner "
        "Maria Ana Francisca Antônia Adriana Juliana Márcia Fernanda Patrícia Aline Sandra Camila Amanda Bruna "
        "Jéssica Letícia Júlia Luciana Vanessa Mariana Gabriela Vera Vitória Larissa Cláudia Beatriz Luana Rita "
        "Sônia Renata Eliane Josefa Simone Natália Cristiane Carla Débora Rosângela Jaqueline Rosa Daniela Aparecida "
        "Marlene Terezinha Raimunda Andréia Fabiana Lúcia Raquel Ângela Rafaela Joana Luzia Elaine Daniele Regina "
        "Daiane Sueli Alessandra Isabel Conceição Inês Érica Glória Cecília Lívia Sílvia Mônica Tânia Célia")
        .split(u' ');
    return l;
}

const QStringList &surnames()
{
    static const QStringList l = QStringLiteral(
        "Silva Santos Oliveira Souza Rodrigues Ferreira Alves Pereira Lima Gomes Costa Ribeiro Martins Carvalho "
        "Almeida Lopes Soares Fernandes Vieira Barbosa Rocha Dias Nascimento Andrade Moreira Nunes Marques Machado "
        "Mendes Freitas Cardoso Ramos Gonçalves Santana Teixeira Araújo Castro Pinto Correia Moura Cavalcanti "
        "Monteiro Batista Campos Reis Moraes Magalhães Falcão Brandão Simões Assunção Lourenço Peixoto D'Ávila "
        "Conceição Guimarães Queiroz Siqueira Medeiros Farias Macedo Aragão Tavares Sampaio Fonseca Borges Antunes "
        "Coelho Cunha Pires Sá Leão Bastos Figueiredo Xavier Vasconcelos Quintela Brito Mota Prado Sales Rezende "
        "Paiva Aguiar Brum Esteves Galvão Loureiro Nogueira Valente Pacheco Toledo Amaral Bittencourt Leme Fróis "
        "Jesus Viana Miranda Cordeiro Paixão Seixas Damasceno Calado Belém Matos Bezerra Holanda Caldas")
        .split(u' ');
    return l;
}

const QStringList &particles()
{
    static const QStringList l{"", "", "", "da ", "de ", "dos ", "do "};
    return l;
}

QString personName(QRandomGenerator &rng)
{
    const auto pick = [&](const QStringList &l) { return l.at(rng.bounded(int(l.size()))); };
    QString name = pick(firstNames());
    if (rng.bounded(3) == 0)
        name += u' ' + pick(firstNames());
    const int parts = 1 + rng.bounded(3);
    for (int i = 0; i < parts; ++i)
        name += u' ' + pick(particles()) + pick(surnames());
    // Clerks typed names in capitals, in lower case, or as written.
    switch (rng.bounded(4)) {
    case 0:
        return name.toUpper();
    case 1:
        return name.toLower();
    default:
        return name;
    }
}

QString companyName(QRandomGenerator &rng)
{
    static const QStringList kinds{"Comércio", "Transportes", "Construtora", "Padaria", "Auto Peças", "Farmácia",
                                   "Distribuidora", "Serralheria", "Mercado", "Oficina Mecânica", "Ótica", "Açougue"};
    static const QStringList ends{"Ltda", "ME", "EIRELI", "S/A", "Ltda. ME"};
    return kinds.at(rng.bounded(int(kinds.size()))) + u' ' + surnames().at(rng.bounded(int(surnames().size()))) + u' '
           + ends.at(rng.bounded(int(ends.size())));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!argumentos(argc, 2, "gerabench <path> [clients] [policies per client] [commissions]"))
        return 2;
    if (QByteArray(argv[1]) == "--indices") {
        if (!argumentos(argc, 3, "gerabench --indices <path>"))
            return 2;
        db::Connection c(QString::fromLocal8Bit(argv[2]));
        QString error;
        if (!c.isOpen() || !db::updateOwnIndexes(c, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(c.isOpen() ? error : c.lastError()));
            return 1;
        }
        QStringList estatisticas;
        QSqlQuery q = c.query("select name from sqlite_master where type = 'table' and name like 'sqlite\\_stat%' escape '\\'");
        while (q.next())
            estatisticas.append(q.value(0).toString());
        q.finish();
        for (const QString &tabela : std::as_const(estatisticas)) {
            if (!c.exec(QStringLiteral("drop table ") + tabela)) {
                std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
                return 1;
            }
        }
        return 0;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int clients = argc > 2 ? std::atoi(argv[2]) : 200000;
    const double perClient = argc > 3 ? std::atof(argv[3]) : 2.0;
    const qint64 commissions = argc > 4 ? std::atoll(argv[4]) : 1000000;
    QFile::remove(path);
    QString error;
    if (!db::Schema::shipped().createDataFile(path, db::Schema::currentVersion(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    static const QStringList cities{"São Paulo", "Santos", "São Vicente", "Guarujá", "Praia Grande", "Cubatão",
                                    "Campinas", "Jundiaí", "Sorocaba", "Ribeirão Preto", "Bauru", "Itanhaém"};
    static const QStringList models{"GOL 1.0", "UNO MILLE", "PALIO FIRE", "CELTA 1.0", "CORSA SEDAN", "FIESTA",
                                    "ONIX LT", "HB20 COMFORT", "SANDERO", "CIVIC LXS", "COROLLA XEI", "STRADA"};
    QRandomGenerator rng(2026);
    db::Connection c(path);
    c.exec("pragma synchronous = off");
    db::Transaction tx(c);
    // The registers the policies point to, named as an office's are, so
    // every filter of the account windows can pick them.
    c.exec("update produtores set nome = 'CORRETORA' where corretora = '1' and (nome is null or nome = '')");
    for (int i = 2; i <= 10; ++i)
        c.exec("insert or ignore into produtores (codigo, nome, corretora) values (?, ?, '0')",
               {i, QStringLiteral("PRODUTOR %1").arg(i)});
    for (int i = 1; i <= 20; ++i)
        c.exec("insert or ignore into seguradoras (codigo, nome) values (?, ?)", {i, QStringLiteral("SEGURADORA %1").arg(i)});
    const QDate today(2026, 12, 1);
    const qint64 policies = qint64(clients * perClient);
    const double commissionsPerPolicy = double(commissions) / double(std::max<qint64>(1, policies));
    qint64 madePolicies = 0;
    qint64 madeCommissions = 0;
    for (int i = 0; i < clients; ++i) {
        const bool company = rng.bounded(8) == 0;
        const QString name = company ? companyName(rng) : personName(rng);
        const QDate birth = QDate(1940, 1, 1).addDays(rng.bounded(25000));
        const QString city = cities.at(rng.bounded(int(cities.size())));
        c.exec("insert into clientes (nome, nomeordem, pessoa, endereco, bairro, cidade, estado, cep, nascimento, "
               "fones, email) values (?, ?, ?, ?, 'Centro', ?, 'SP', ?, ?, ?, ?)",
               {name, db::fold(name), company ? "J" : "F", QStringLiteral("Rua %1, %2").arg(surnames().at(i % surnames().size())).arg(rng.bounded(3000)),
                city, QStringLiteral("%1-%2").arg(11000 + rng.bounded(9000)).arg(rng.bounded(1000), 3, 10, QChar('0')),
                company ? QVariant() : QVariant(birth.toString(Qt::ISODate)),
                QStringLiteral("(13) 3%1").arg(rng.bounded(10000000), 7, 10, QChar('0')),
                QStringLiteral("cliente%1@exemplo.com.br").arg(i)});
        const qint64 client = c.lastInsertId();
        // Spread the policies so the total comes out as asked.
        const qint64 owed = qint64((i + 1) * perClient) - madePolicies;
        for (qint64 p = 0; p < owed; ++p) {
            const QDate start = today.addDays(-rng.bounded(3 * 365));
            const QString model = models.at(rng.bounded(int(models.size())));
            const QString plate = QStringLiteral("%1%2%3-%4")
                                      .arg(QChar(u'A' + rng.bounded(26)))
                                      .arg(QChar(u'A' + rng.bounded(26)))
                                      .arg(QChar(u'A' + rng.bounded(26)))
                                      .arg(rng.bounded(10000), 4, 10, QChar('0'));
            c.exec("insert into seguros (cliente, ativo, ramo, inicio, final, naorenova, seguradora, produtor, modelo, "
                   "placa, apolice, \"is\") values (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)",
                   {client, start.addYears(1) > today ? "1" : "0", 1 + rng.bounded(8), start.toString(Qt::ISODate),
                    start.addYears(1).toString(Qt::ISODate), 1 + rng.bounded(20), 1 + rng.bounded(10), model, plate,
                    rng.bounded(10) == 0 ? QVariant() : QVariant(QString::number(1000000 + rng.bounded(8999999))),
                    20000.0 + rng.bounded(80000)});
            const qint64 policy = c.lastInsertId();
            ++madePolicies;
            const qint64 due = qint64(madePolicies * commissionsPerPolicy) - madeCommissions;
            for (qint64 k = 0; k < due; ++k) {
                const QDate when = start.addMonths(int(k));
                const double amount = std::round((50.0 + rng.bounded(90000) / 100.0) * 100.0) / 100.0;
                const int state = rng.bounded(10);
                // 0-2 to receive, 3-4 received with the producer's part to pay,
                // 5-7 received and paid, 8 no producer part, 9 a refund.
                const bool received = state >= 3 || when < today.addMonths(-6);
                const bool paid = state >= 5 && state != 8;
                const double producer = state == 8 ? 0.0 : std::round(amount * 30.0) / 100.0;
                c.exec("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                       "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                       "values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1, ?, ?)",
                       {policy, name.left(50), model + u' ' + plate, 1 + rng.bounded(20), when.toString(Qt::ISODate),
                        int(k % 12) + 1, state == 9 ? -amount : amount, state == 9 ? -producer : producer,
                        1 + rng.bounded(10), received ? QVariant(when.addDays(rng.bounded(40)).toString(Qt::ISODate)) : QVariant(),
                        received && paid ? QVariant(when.addDays(40 + rng.bounded(20)).toString(Qt::ISODate)) : QVariant()});
                ++madeCommissions;
            }
        }
    }
    // An insert that failed would leave a file that measures the wrong thing.
    if (c.scalar("select count(*) from clientes").toLongLong() != clients
        || c.scalar("select count(*) from seguros").toLongLong() != madePolicies
        || c.scalar("select count(*) from comissoes").toLongLong() != madeCommissions) {
        std::fprintf(stderr, "some rows could not be written: %s\n", qPrintable(c.lastError()));
        return 1;
    }
    if (!tx.commit()) {
        std::fprintf(stderr, "%s\n", qPrintable(tx.lastError()));
        return 1;
    }
    std::printf("%s: %d clients, %lld policies, %lld commission rows\n", qPrintable(path), clients,
                qlonglong(madePolicies), qlonglong(madeCommissions));
    return 0;
}
