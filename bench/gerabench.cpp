// Writes a synthetic data file for benchmarks, shaped like a real office's:
// people and companies with names drawn from wide lists (few repeat
// exactly), one to four policies per client, and commissions in every
// state (to receive, received with the producer's part to pay, paid, with
// no producer part, refunds); a production posting per policy with its
// premium instalments (some cancelled) and production rows, and a claim for
// about one policy in eight with its progress and some third parties.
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

// Fills a new SQLite file in two stages, inside one transaction opened by main. First main inserts
// clients, policies and commissions row by row, drawing from one seeded generator that it passes
// to the name functions. Then producao and sinistros derive postings and claims from those rows
// with insert-select statements, so the policies must be in before they run; their draws come from
// sorteio, as SQL text computed on row keys. main compares row counts with its own tallies before
// committing, and a failure returns ahead of the commit. The --indices branch works on an existing
// file and creates no rows.
const QStringList &firstNames()
{
    // The text is split at single spaces, so each piece but the last must keep its trailing space
    // or two names would join into one. A name listed twice, as Leandro is, comes up twice as
    // often.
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
    // D'Ávila carries an apostrophe, so these names must reach SQL as bound values and never be
    // pasted into a statement.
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
    // The three empty entries are weights: three draws in seven put nothing before the surname.
    // The others end in a space because the surname is appended directly.
    static const QStringList l{"", "", "", "da ", "de ", "dos ", "do "};
    return l;
}

QString personName(QRandomGenerator &rng)
{
    // bounded(n) gives 0 to n - 1, so the index stays in range as long as the list is not empty.
    const auto pick = [&](const QStringList &l) { return l.at(rng.bounded(int(l.size()))); };
    QString name = pick(firstNames());
    if (rng.bounded(3) == 0)
        name += u' ' + pick(firstNames());
    // One to three surnames, each with its own particle draw.
    const int parts = 1 + rng.bounded(3);
    for (int i = 0; i < parts; ++i)
        name += u' ' + pick(particles()) + pick(surnames());
    // Clerks typed names in capitals, in lower case, or as written.
    switch (rng.bounded(4)) {
    case 0:
        return name.toUpper();
    case 1:
        return name.toLower();
    // Draws 2 and 3 both land here, so half the names keep their written case, a quarter turn to
    // capitals and a quarter to lower case.
    default:
        return name;
    }
}

// Joins a trade, one surname and a legal ending. Unlike personName it leaves the case as listed.
QString companyName(QRandomGenerator &rng)
{
    static const QStringList kinds{"Comércio", "Transportes", "Construtora", "Padaria", "Auto Peças", "Farmácia",
                                   "Distribuidora", "Serralheria", "Mercado", "Oficina Mecânica", "Ótica", "Açougue"};
    static const QStringList ends{"Ltda", "ME", "EIRELI", "S/A", "Ltda. ME"};
    return kinds.at(rng.bounded(int(kinds.size()))) + u' ' + surnames().at(rng.bounded(int(surnames().size()))) + u' '
           + ends.at(rng.bounded(int(ends.size())));
}

// A number from 0 to n - 1 drawn from a row's key: the same file every run,
// each salt an independent draw.
QString sorteio(const char *chave, int salt, int n)
{
    // An affine step mod a prime, then squared mod another: salts next to
    // each other still draw unrelated numbers.
    return QStringLiteral("(((%1 * %2 + %3) % 2147483647) * ((%1 * %2 + %3) % 2147483647) % 2147483629 % %4)")
        .arg(QLatin1String(chave))
        .arg(1103515245 + 2 * 7919 * salt)
        .arg(12345 * salt)
        .arg(n);
}

// One production posting per policy, as the posting window writes it:
// its header on the policy's start (an endorsement later in its term),
// one to twelve premium instalments a month apart, and a lump production
// row or one per instalment. Some postings are refunds; some are cancelled
// whole, some from an instalment on, with their per-instalment production.
bool producao(db::Connection &c)
{
    // This is SQL text, used twice in the insert below; being computed from the same key and salt,
    // it gives the same answer for the date and for the motive. Salts 1 to 12 are each used for
    // one draw in this file, and a new draw needs a new one, since reusing a salt on the same key
    // repeats the same underlying number. In these templates a modulo needs a space after its
    // percent sign, because QString::arg takes a percent sign followed by a digit as a place to
    // fill.
    const QString endosso = sorteio("codigo", 1, 10) + QStringLiteral(" = 0");
    // The motive is the lowest code of the policy's ramo plus an offset, not a lookup, so it
    // relies on consecutive codes: with a lowest code of 10, an endorsement gets 12, three in ten
    // of the rest get 11 and the others 10. An endorsement is dated 0 to 299 days after the start.
    // The coalesce calls matter because joining a null with || makes the whole text null.
    if (!c.exec(QStringLiteral(
            "insert into cabproducao (codseguro, data, codprodutor, seguro, seguradora, motivo) "
            "select codigo, case when %1 then date(inicio, '+' || %2 || ' days') else inicio end, produtor, "
            "coalesce(modelo, '') || ' ' || coalesce(placa, ''), seguradora, "
            "(select min(m.codigo) from motivos m where m.ramo = seguros.ramo) + case when %1 then 2 when %3 < 3 then 1 "
            "else 0 end from seguros order by codigo")
                    .arg(endosso, sorteio("codigo", 2, 300), sorteio("codigo", 3, 10))))
        return false;
    // Each posting's draws, read by both inserts below.
    const QString lancamentos = QStringLiteral(
        "select chave, data, t, round((300 + %1 / 100.0) * case when %2 = 0 then -1 else 1 end, 2) as total, "
        "%2 in (1, 2) as anulado, case when %2 between 3 and 6 and t > 1 then t / 2 + 1 else 99 end as corte, "
        "case when %3 = 0 then 0 else 1 + %3 % 3 end as forma, %4 = 0 as porparcela from (select chave, data, "
        "case when %5 < 46 then 1 when %5 < 68 then 2 when %5 < 80 then 3 when %5 < 88 then 4 when %5 < 93 then 5 "
        "when %5 < 96 then 6 when %5 < 98 then 10 else 12 end as t from cabproducao)")
                                    .arg(sorteio("chave", 4, 470000), sorteio("chave", 5, 40), sorteio("chave", 6, 10),
                                         sorteio("chave", 7, 3), sorteio("chave", 8, 100));
    // The counter stops at 12, the largest instalment count lancamentos can draw. A larger count
    // there needs a larger limit here, or the last instalments would be missing.
    const QString meses = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 12) ");
    // Instalments go in first because the per-instalment production rows are read back from
    // parcelas. A posting cut short is cancelled from t / 2 + 1 on: with 12 instalments, 7 to 12
    // are cancelled; with 3, 2 and 3. The value 99 lies past any instalment and means no cut. A
    // lump row is cancelled only when the whole posting is, while a per-instalment row copies the
    // date, value and cancelled mark of its instalment.
    return c.exec(meses + QStringLiteral(
                      "insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
                      "select chave, i, t, date(data, '+' || (i - 1) || ' months'), round(total / t, 2), forma, "
                      "case when anulado or i >= corte then 'S' else 'N' end from (%1) join n on i <= t order by chave, i")
                                  .arg(lancamentos))
           && c.exec(QStringLiteral(
                         "insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) select * from ("
                         "select chave, data, total, 'A', case when anulado then 'S' else 'N' end, 1 from (%1) "
                         "where not porparcela union all select p.chave, p.vencimento, p.valor, 'P', p.cancelado, "
                         "p.nparcela from parcelas p join (%1) l on l.chave = p.chave where l.porparcela) "
                         "order by 1, 6")
                         .arg(lancamentos));
}

// A claim for about one policy in eight, written on the day it happened
// (within the policy's term, up to the file's today), the older ones
// closed; each with one to five progress entries, and the third parties
// of an accident.
bool sinistros(db::Connection &c)
{
    // The claims insert below writes these codes as literals, chosen by the first three letters of
    // the policy's model, so the numbers must stay in step with that case expression.
    c.exec("insert or ignore into marcas (codigo, nome) values (1, 'VOLKSWAGEN'), (2, 'FIAT'), (3, 'CHEVROLET'), "
           "(4, 'FORD'), (5, 'HYUNDAI'), (6, 'RENAULT'), (7, 'HONDA'), (8, 'TOYOTA')");
    // With two arguments SQLite's min is a scalar function, and ISO dates compare correctly as
    // text. The cap is the day before the fixed today in main, so both must move together. The key
    // is written s.codigo because clientes, joined later, has a codigo too.
    const QString data = QStringLiteral("min(date(s.inicio, '+' || %1 || ' days'), '2026-11-30')").arg(sorteio("s.codigo", 9, 360));
    // Picks one of a group's rows by adding a remainder to its lowest code, which relies on
    // consecutive codes: lowest 5, four rows and a draw of 10 give 5 + 10 % 4 = 7. The ramo here
    // is a group of natureza, not the policy's own: ramo 1 uses group 1, ramos 2 to 5 use group 2
    // and the rest group 3.
    const QString natureza = QStringLiteral(
        "(select min(codigo) from natureza where ramo = %1) + %2 % (select count(*) from natureza where ramo = %1)");
    // A single draw from 0 to 999 feeds most columns through different remainders, so those
    // columns are not independent of each other. For 37 the claim is at 13:37 in Rua 38, the
    // notice comes 2 days later, bo is BO11369, culpado is T, franquia is 1111 and valor is
    // 1140.47.
    const QString h = sorteio("s.codigo", 10, 1000);
    // The choice of one policy in eight uses its own salt, so it does not skew the values taken
    // from h. The inner select names the date d once for the many columns built on it. Arithmetic
    // joined to text stays in parentheses because || binds tighter than % and + in SQLite. Claims
    // after 2026-06-01 stay open, as does one in ten of the older ones.
    if (!c.exec(QStringLiteral(
            "insert into cabsinistro (status, data, hora, local, natureza, dataaviso, bo, localbo, naviso, nvistoria, "
            "apolice, item, guincho, culpado, descricao, danos, codseguro, marca, modelo, anofab, anomod, placa, "
            "seguradora, franquia, motorista, endereco, nascimento, cnh, validade, profissao, ecivil, sexo, fone, "
            "oficina, enderecooficina, foneoficina, contato, valor, obs) "
            "select case when d > '2026-06-01' or %1 % 10 = 0 then 'A' else 'E' end, d, "
            "substr('0' || (%1 % 24), -2) || ':' || substr('0' || (%1 % 60), -2), 'Rua ' || (1 + %1 % 400) || ', ' || "
            "c.cidade, case when s.ramo = 1 then %2 when s.ramo between 2 and 5 then %3 else %4 end, "
            "date(d, '+' || (%1 % 5) || ' days'), case when %1 % 3 = 0 then '' else 'BO' || (10000 + %1 * 37) end, "
            "c.cidade, 'AV' || (500000 + s.codigo), 'VT' || (700000 + s.codigo), s.apolice, '1', "
            "substr('NCP', 1 + %1 / 3 % 3, 1), substr('STI', 1 + %1 % 3, 1), "
            "'Sinistro ocorrido em ' || c.cidade || ': ' || case %1 % 4 when 0 then 'colisão traseira no cruzamento' "
            "when 1 then 'veículo atingido estacionado' when 2 then 'furto do veículo em via pública' "
            "else 'vidros quebrados' end, 'Para-choque, lanterna e porta-malas', s.codigo, "
            "case substr(s.modelo, 1, 3) when 'GOL' then 1 when 'UNO' then 2 when 'PAL' then 2 when 'STR' then 2 "
            "when 'CEL' then 3 when 'COR' then case when s.modelo like 'COROLLA%' then 8 else 3 end "
            "when 'ONI' then 3 when 'FIE' then 4 when 'HB2' then 5 when 'SAN' then 6 when 'CIV' then 7 else 1 end, "
            "s.modelo, '20' || substr('0' || (10 + %1 % 15), -2), '20' || substr('0' || (10 + %1 % 15), -2), s.placa, "
            "s.seguradora, 1000 + %1 * 3, c.nome, c.endereco, c.nascimento, '0' || (3000000000 + s.codigo), "
            "date(d, '+' || (%1 % 1800) || ' days'), '', '', '', c.fones, "
            "case when %1 % 4 = 2 then '' else 'Oficina ' || (1 + %1 % 50) end, '', '', '', "
            "round(500 + %1 * 17.31, 2), '' "
            "from (select %5 as d, s.* from seguros s) s join clientes c on c.codigo = s.cliente where %6 = 0 "
            "order by d, s.codigo")
                    .arg(h, natureza.arg(1).arg(h), natureza.arg(2).arg(h), natureza.arg(3).arg(h), data,
                         sorteio("s.codigo", 11, 8))))
        return false;
    // Drawn from the claim's own key, not the policy's, so these inserts must follow the one that
    // creates the claims.
    const QString k = sorteio("chave", 12, 1000);
    // First marks the policies that have a claim, then adds the entries. A draw of 37 gives 1 + 37
    // % 5 = 3 entries, at 7, 13 and 19 days after the claim, the first at 16:37. Third parties
    // depend on culpado: one or two for S, one for T, none otherwise. The colour is cut from a
    // text of six-character slots, so each colour must fill exactly six, spaces included.
    return c.exec("update seguros set sinistro = 1 where codigo in (select codseguro from cabsinistro)")
           && c.exec(QStringLiteral(
                         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5) "
                         "insert into andamento (chavesinistro, data, hora, descricao) "
                         "select chave, date(data, '+' || (i * 6 + %1 % 6) || ' days'), "
                         "substr('0' || (8 + (%1 + i) % 10), -2) || ':' || substr('0' || ((%1 * i) % 60), -2), "
                         "case i when 1 then 'Aviso do sinistro registrado na seguradora' "
                         "when 2 then 'Vistoria agendada; cliente avisado por telefone' "
                         "when 3 then 'Vistoria realizada, orçamento enviado à seguradora' "
                         "when 4 then 'Orçamento aprovado, reparo em andamento na oficina' "
                         "else 'Veículo entregue ao cliente, processo encerrado' end "
                         "from cabsinistro join n on i <= 1 + %1 % 5 order by chave, i")
                         .arg(k))
           && c.exec(QStringLiteral(
                         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2) "
                         "insert into terceiros (chavesinistro, nome, endereco, fones, veiculo, placa, cor, seguradora) "
                         "select chave, 'TERCEIRO ' || chave || '-' || i, 'Av. Brasil, ' || (%1 + i), "
                         "'(13) 9' || (80000000 + %1 * 13 + i), case (%1 + i) % 3 when 0 then 'GOL 1.6' "
                         "when 1 then 'PALIO WEEKEND' else 'CORSA HATCH' end, 'XYZ-' || (1000 + %1 * 7 % 9000), "
                         "substr('PRATA PRETO BRANCO', 1 + 6 * ((%1 + i) % 3), 6), 'PORTO SEGURO' "
                         "from cabsinistro join n on i <= case culpado when 'S' then 1 + %1 % 2 when 'T' then 1 else 0 end "
                         "order by chave, i")
                         .arg(k));
}

} // namespace

// Exits with 2 for wrong arguments, 1 when the database work fails and 0 when it is done.
int main(int argc, char **argv)
{
    // Qt's SQL classes expect an application object to exist before a connection is opened.
    QCoreApplication app(argc, argv);
    if (!argumentos(argc, 2, "gerabench <path> [clients] [policies per client] [commissions]"))
        return 2;
    // Wrapped in QByteArray so that the text is compared, not the pointers.
    if (QByteArray(argv[1]) == "--indices") {
        if (!argumentos(argc, 3, "gerabench --indices <path>"))
            return 2;
        db::Connection c(QString::fromLocal8Bit(argv[2]));
        QString error;
        // When the connection did not open, the index update is skipped and error stays empty, so
        // the message then comes from the connection itself.
        if (!c.isOpen() || !db::updateOwnIndexes(c, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(c.isOpen() ? error : c.lastError()));
            return 1;
        }
        QStringList estatisticas;
        // An underscore matches any character in LIKE, hence the escape. The names are gathered
        // before anything is dropped, since the schema table should not change while it is being
        // read.
        QSqlQuery q = c.query("select name from sqlite_master where type = 'table' and name like 'sqlite\\_stat%' escape '\\'");
        while (q.next())
            estatisticas.append(q.value(0).toString());
        // Ends the select: SQLite refuses to drop a table while a statement is still reading on
        // the same connection.
        q.finish();
        for (const QString &tabela : std::as_const(estatisticas)) {
            // A table name cannot be a bound value, so it is joined to the text; it comes from the
            // file's own schema table.
            if (!c.exec(QStringLiteral("drop table ") + tabela)) {
                std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
                return 1;
            }
        }
        return 0;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int clients = argc > 2 ? std::atoi(argv[2]) : 200000;
    // A fraction is allowed here; the loop below spreads it over the clients.
    const double perClient = argc > 3 ? std::atof(argv[3]) : 2.0;
    const qint64 commissions = argc > 4 ? std::atoll(argv[4]) : 1000000;
    // Any file already at the path is deleted without asking, so that the new one starts empty.
    QFile::remove(path);
    QString error;
    if (!db::Schema::shipped().createDataFile(path, db::Schema::currentVersion(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    static const QStringList cities{"São Paulo", "Santos", "São Vicente", "Guarujá", "Praia Grande", "Cubatão",
                                    "Campinas", "Jundiaí", "Sorocaba", "Ribeirão Preto", "Bauru", "Itanhaém"};
    // sinistros reads the make from the first three letters of these names. A model added here
    // needs its own case there, or it falls to code 1.
    static const QStringList models{"GOL 1.0", "UNO MILLE", "PALIO FIRE", "CELTA 1.0", "CORSA SEDAN", "FIESTA",
                                    "ONIX LT", "HB20 COMFORT", "SANDERO", "CIVIC LXS", "COROLLA XEI", "STRADA"};
    // A fixed seed repeats the same sequence. The draws are consumed in order, so adding or
    // removing one changes every value drawn after it.
    QRandomGenerator rng(2026);
    db::Connection c(path);
    // Must come before the transaction, as SQLite does not change this setting inside one. It
    // skips the waits for the disk, at the price that a power loss can corrupt the file, which can
    // simply be generated again.
    c.exec("pragma synchronous = off");
    // One transaction spares a commit per row, which would dominate the time of a large file.
    db::Transaction tx(c);
    // The registers the policies point to, named as an office's are, so
    // every filter of the account windows can pick them.
    c.exec("update produtores set nome = 'CORRETORA' where corretora = '1' and (nome is null or nome = '')");
    // Codes 1 to 10 are what the policies and commissions draw below; the loop starts at 2 and
    // leaves code 1 alone.
    for (int i = 2; i <= 10; ++i)
        c.exec("insert or ignore into produtores (codigo, nome, corretora) values (?, ?, '0')",
               {i, QStringLiteral("PRODUTOR %1").arg(i)});
    // Matches the insurer codes 1 to 20 drawn below.
    for (int i = 1; i <= 20; ++i)
        c.exec("insert or ignore into seguradoras (codigo, nome) values (?, ?)", {i, QStringLiteral("SEGURADORA %1").arg(i)});
    // Fixed rather than the clock's date, so that the file does not depend on the day it is made.
    // sinistros has dates written to match it.
    const QDate today(2026, 12, 1);
    const qint64 policies = qint64(clients * perClient);
    // With the defaults, 1000000 / 400000 = 2.5 per policy. The max keeps the division defined
    // when no policies are asked for.
    const double commissionsPerPolicy = double(commissions) / double(std::max<qint64>(1, policies));
    qint64 madePolicies = 0;
    qint64 madeCommissions = 0;
    for (int i = 0; i < clients; ++i) {
        const bool company = rng.bounded(8) == 0;
        const QString name = company ? companyName(rng) : personName(rng);
        const QDate birth = QDate(1940, 1, 1).addDays(rng.bounded(25000));
        const QString city = cities.at(rng.bounded(int(cities.size())));
        // The birth date is drawn for companies too but stored as null for them. nomeordem holds
        // the folded form of the name beside the name as typed.
        c.exec("insert into clientes (nome, nomeordem, pessoa, endereco, bairro, cidade, estado, cep, nascimento, "
               "fones, email) values (?, ?, ?, ?, 'Centro', ?, 'SP', ?, ?, ?, ?)",
               {name, db::fold(name), company ? "J" : "F", QStringLiteral("Rua %1, %2").arg(surnames().at(i % surnames().size())).arg(rng.bounded(3000)),
                city, QStringLiteral("%1-%2").arg(11000 + rng.bounded(9000)).arg(rng.bounded(1000), 3, 10, QChar('0')),
                company ? QVariant() : QVariant(birth.toString(Qt::ISODate)),
                QStringLiteral("(13) 3%1").arg(rng.bounded(10000000), 7, 10, QChar('0')),
                QStringLiteral("cliente%1@exemplo.com.br").arg(i)});
        // Read at once, before the policy inserts below change the last id.
        const qint64 client = c.lastInsertId();
        // Spread the policies so the total comes out as asked.
        const qint64 owed = qint64((i + 1) * perClient) - madePolicies;
        // owed is the running target less what was made, so fractions carry over: at 1.5 per
        // client the first three clients get 1, 2 and 1. Below 1, some clients get none.
        for (qint64 p = 0; p < owed; ++p) {
            const QDate start = today.addDays(-rng.bounded(3 * 365));
            const QString model = models.at(rng.bounded(int(models.size())));
            const QString plate = QStringLiteral("%1%2%3-%4")
                                      .arg(QChar(u'A' + rng.bounded(26)))
                                      .arg(QChar(u'A' + rng.bounded(26)))
                                      .arg(QChar(u'A' + rng.bounded(26)))
                                      .arg(rng.bounded(10000), 4, 10, QChar('0'));
            // A policy counts as active only if it ends after today; one ending on that very day
            // gets 0. About one in ten has no policy number yet. The column is must be quoted
            // because it is an SQL keyword.
            c.exec("insert into seguros (cliente, ativo, ramo, inicio, final, naorenova, seguradora, produtor, modelo, "
                   "placa, apolice, \"is\") values (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)",
                   {client, start.addYears(1) > today ? "1" : "0", 1 + rng.bounded(8), start.toString(Qt::ISODate),
                    start.addYears(1).toString(Qt::ISODate), 1 + rng.bounded(20), 1 + rng.bounded(10), model, plate,
                    rng.bounded(10) == 0 ? QVariant() : QVariant(QString::number(1000000 + rng.bounded(8999999))),
                    20000.0 + rng.bounded(80000)});
            const qint64 policy = c.lastInsertId();
            ++madePolicies;
            // The same running target as for policies: at 2.5 per policy the first gets 2 and the
            // second 3.
            const qint64 due = qint64(madePolicies * commissionsPerPolicy) - madeCommissions;
            for (qint64 k = 0; k < due; ++k) {
                // Due dates run monthly from the start; Qt moves a day the month lacks back to its
                // last day.
                const QDate when = start.addMonths(int(k));
                // From 50.00 to 949.99, rounded to whole cents.
                const double amount = std::round((50.0 + rng.bounded(90000) / 100.0) * 100.0) / 100.0;
                const int state = rng.bounded(10);
                // 0-2 to receive, 3-4 received with the producer's part to pay,
                // 5-7 received and paid, 8 no producer part, 9 a refund.
                const bool received = state >= 3 || when < today.addMonths(-6);
                // A row drawn as 0 to 2 but due over six months ago counts as received and still
                // stays unpaid, because this looks at the state alone.
                const bool paid = state >= 5 && state != 8;
                // Thirty per cent, rounded to cents: 200.10 gives 6003 / 100 = 60.03.
                const double producer = state == 8 ? 0.0 : std::round(amount * 30.0) / 100.0;
                // Receipt falls 0 to 39 days after the due date and payment 40 to 59, so a payment
                // never precedes its receipt. Refunds negate both amounts. The instalment number
                // returns to 1 after 12. Insurer and producer are drawn anew rather than taken
                // from the policy.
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
    // Both run on the same connection, so they see the rows not yet committed. The inserts above
    // do not check their results one by one; the counts below find any row that is missing.
    const bool postingsMade = producao(c);
    const bool claimsMade = sinistros(c);
    // An insert that failed would leave a file that measures the wrong thing.
    if (!postingsMade || !claimsMade || c.scalar("select count(*) from clientes").toLongLong() != clients
        || c.scalar("select count(*) from seguros").toLongLong() != madePolicies
        || c.scalar("select count(*) from comissoes").toLongLong() != madeCommissions
        || c.scalar("select count(*) from cabproducao").toLongLong() != madePolicies) {
        std::fprintf(stderr, "some rows could not be written: %s\n", qPrintable(c.lastError()));
        return 1;
    }
    if (!tx.commit()) {
        std::fprintf(stderr, "%s\n", qPrintable(tx.lastError()));
        return 1;
    }
    // The instalments, production rows, claims, progress entries and third parties depend on the
    // draws and have no expected number, so they are reported here rather than checked.
    std::printf("%s: %d clients, %lld policies, %lld commission rows, %lld postings with %lld instalments and "
                "%lld production rows, %lld claims with %lld progress entries and %lld third parties\n",
                qPrintable(path), clients, qlonglong(madePolicies), qlonglong(madeCommissions),
                c.scalar("select count(*) from cabproducao").toLongLong(), c.scalar("select count(*) from parcelas").toLongLong(),
                c.scalar("select count(*) from producao").toLongLong(), c.scalar("select count(*) from cabsinistro").toLongLong(),
                c.scalar("select count(*) from andamento").toLongLong(), c.scalar("select count(*) from terceiros").toLongLong());
    return 0;
}
