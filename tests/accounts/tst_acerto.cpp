/*
 * Checks how a received commission is divided, how the SQL function moeda writes amounts, and
 * which rows the commission lists give and in what order. The list tests each fill a fresh
 * ProgramFolder and read it back through lidas, which builds the query from a filter and an order
 * and returns the rows' names. One comparison of that list therefore checks both the choice of
 * rows and their order.
 */
#include "support.h"

#include "accounts/acerto.h"
#include "accounts/consultas_contas.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QSqlQuery>
#include <QtTest>

using namespace testsupport;

// QtTest carries data columns as meta types, so Filtro has to be declared one, at global scope and
// before the first addColumn that uses it.
Q_DECLARE_METATYPE(contas::Filtro)

class TstAcerto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void divideRecebido_data();
    void divideRecebido();
    void semValorPrevistoNaoHaPercentual();
    void moedaNoSql_data();
    void moedaNoSql();
    void filtrosEscolhemAsLinhas_data();
    void filtrosEscolhemAsLinhas();
    void textoDigitadoNuncaEntraNoSql();
    void ordensTerminamNaDataDoEstado_data();
    void ordensTerminamNaDataDoEstado();
};

void TstAcerto::divideRecebido_data()
{
    // vlcorr and vlpro are the two expected parts and recebido the amount to divide; the last four
    // columns are the results wanted.
    QTest::addColumn<double>("vlcorr");
    QTest::addColumn<double>("vlpro");
    QTest::addColumn<double>("recebido");
    QTest::addColumn<double>("pcorr");
    QTest::addColumn<double>("ppro");
    QTest::addColumn<double>("corretora");
    QTest::addColumn<double>("produtor");
    QTest::newRow("70/30 de 90") << 70.0 << 30.0 << 90.0 << 70.0 << 30.0 << 63.0 << 27.0;
    // Percentages are kept to one decimal and the split follows them: 66,67 of 100 counts as 66,7,
    // so the brokerage gets 66,70 and not 66,67.
    QTest::newRow("66,67/33,33 de 100") << 66.67 << 33.33 << 100.0 << 66.7 << 33.3 << 66.7 << 33.3;
    QTest::newRow("só corretora") << 50.0 << 0.0 << 45.0 << 100.0 << 0.0 << 45.0 << 0.0;
    // Both parts are negative, so the percentages come out positive (-70 of -100 is 70) and the
    // sign returns through the amount divided.
    QTest::newRow("restituição") << -70.0 << -30.0 << -100.0 << 70.0 << 30.0 << -70.0 << -30.0;
    // 33,3 % of the largest amount is 3.330.000.000,00 (,00 from
    // ,99667); a single-precision 33,3 (33,29999924) lost 76 reais of it.
    QTest::newRow("maior valor 66,7/33,3") << 666.7 << 333.3 << 9999999999.99 << 66.7 << 33.3 << 6669999999.99
                                            << 3330000000.0;
    QTest::newRow("restituição grande") << -666.7 << -333.3 << -9999999999.99 << 66.7 << 33.3 << -6669999999.99
                                         << -3330000000.0;
    // 12,5 % of 0,20 is 0,025: a tie, kept even at 0,02.
    QTest::newRow("empate de meio centavo") << 87.5 << 12.5 << 0.2 << 87.5 << 12.5 << 0.18 << 0.02;
}

void TstAcerto::divideRecebido()
{
    QFETCH(double, vlcorr);
    QFETCH(double, vlpro);
    QFETCH(double, recebido);
    QFETCH(double, pcorr);
    QFETCH(double, ppro);
    QFETCH(double, corretora);
    QFETCH(double, produtor);
    acerto::Percentuais p;
    QVERIFY(acerto::percentuais(vlcorr, vlpro, &p));
    QCOMPARE(p.corretora, pcorr);
    QCOMPARE(p.produtor, ppro);
    // In the tie row 87,5 % of 0,20 is 0,175, a tie that goes up to the even 0,18, while 0,025
    // goes down to 0,02. The two still add up to 0,20, as the expected parts do in every row.
    const acerto::Partes partes = acerto::divide(recebido, p);
    QCOMPARE(partes.corretora, corretora);
    QCOMPARE(partes.produtor, produtor);
}

void TstAcerto::semValorPrevistoNaoHaPercentual()
{
    acerto::Percentuais p;
    // A total of zero leaves nothing to take a percentage of, whether both parts are zero or they
    // cancel out as 10 and -10 do.
    QVERIFY(!acerto::percentuais(0, 0, &p));
    QVERIFY(!acerto::percentuais(10, -10, &p));
    QCOMPARE(acerto::saldo(100, 99.99), 0.01);
}

void TstAcerto::moedaNoSql_data()
{
    // Both columns are variants so that a row can hold a Null.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("texto");
    QTest::newRow("milhar") << QVariant(1234567.891) << QVariant("1.234.567,89");
    QTest::newRow("negativo") << QVariant(-0.5) << QVariant("-0,50");
    // Rounds to zero and must lose its sign: "-0,00" would be wrong.
    QTest::newRow("quase zero") << QVariant(-0.004) << QVariant("0,00");
    QTest::newRow("nulo") << QVariant() << QVariant();
}

void TstAcerto::moedaNoSql()
{
    QFETCH(QVariant, valor);
    QFETCH(QVariant, texto);
    ProgramFolder pf;
    const QVariant v = pf.scalar("select moeda(?)", {valor});
    // Null is compared on its own because toString() gives the empty text for it, which would let
    // a Null pass for an empty string.
    QCOMPARE(v.isNull(), texto.isNull());
    if (!texto.isNull())
        QCOMPARE(v.toString(), texto.toString());
}

namespace {

// The rows a commission list reads, named by their seguro text, in order.
QStringList lidas(const ProgramFolder &pf, contas::Conta conta, const contas::Filtro &f, contas::Ordem o)
{
    // The SQL and the values bound to it must come from the same Condicao, since its placeholders
    // are filled from c.valores.
    const contas::Condicao c = contas::condicao(conta, f);
    db::Connection con(pf.dataFile());
    QSqlQuery q = con.query(contas::consulta_lista(conta, c, contas::ordem(conta, o)), c.valores);
    QStringList r;
    while (q.next())
        r << q.value("seguro").toString();
    // A failed query adds its error to the list, so the comparison fails and shows the reason
    // instead of a bare missing row.
    if (con.failed())
        r << con.lastError();
    return r;
}

} // namespace

void TstAcerto::filtrosEscolhemAsLinhas_data()
{
    QTest::addColumn<int>("conta");
    QTest::addColumn<contas::Filtro>("filtro");
    QTest::addColumn<QStringList>("linhas");
    // Each data row names only the fields it sets; the others keep the defaults of Filtro, which
    // filter nothing.
    auto filtro = [](auto muda) {
        contas::Filtro f;
        muda(f);
        return f;
    };
    const int receber = int(contas::Conta::Receber);
    // Due dates give the order: 29 February, 1 March, 31 March, 1 April. Row e is absent because
    // it has a receipt date and so is no longer to be received.
    QTest::newRow("nenhum") << receber << contas::Filtro{} << QStringList{"d", "a", "b", "c"};
    // Rows a and b fall exactly on the two ends of the period; d and c lie one day outside it on
    // either side.
    QTest::newRow("período, os dois dias incluídos") << receber << filtro([](contas::Filtro &f) {
        f.periodo = true;
        f.inicio = QDate(2024, 3, 1);
        f.fim = QDate(2024, 3, 31);
    }) << QStringList{"a", "b"};
    QTest::newRow("seguradora") << receber << filtro([](contas::Filtro &f) { f.seguradora = 3; })
                                << QStringList{"d", "a", "c"};
    // A producer's rows with a producer part only.
    QTest::newRow("produtor") << receber << filtro([](contas::Filtro &f) { f.produtor = 5; })
                              << QStringList{"a", "b"};
    // The brokerage's own row stands for every row with a brokerage part.
    QTest::newRow("corretora") << receber << filtro([](contas::Filtro &f) {
        // No row has producer 1, so the flag and not the code picks the rows. Row c is left out
        // because its brokerage part is zero.
        f.produtor = 1;
        f.produtorCorretora = true;
    }) << QStringList{"d", "a", "b"};
    QTest::newRow("ramo") << receber << filtro([](contas::Filtro &f) { f.ramo = 2; }) << QStringList{"c"};
    // The typed text has outer spaces, small letters and no accent, yet must find both JOÃO SILVA
    // and JOAO SILVA by a part of the name.
    QTest::newRow("cliente sem acentos") << receber << filtro([](contas::Filtro &f) {
        f.cliente = true;
        f.textoCliente = " joao ";
    }) << QStringList{"d", "a", "c"};
    // Part of a policy number is enough: 531 finds the rows of policy 5310, and c, on policy 7788,
    // is left out.
    QTest::newRow("apólice") << receber << filtro([](contas::Filtro &f) {
        f.apolice = true;
        f.textoApolice = "531";
    }) << QStringList{"d", "a", "b"};
    // The filters add up: the period drops c and d, insurer 3 drops b, and a meets all the rest.
    QTest::newRow("todos juntos") << receber << filtro([](contas::Filtro &f) {
        f.periodo = true;
        f.inicio = QDate(2024, 3, 1);
        f.fim = QDate(2024, 3, 31);
        f.seguradora = 3;
        f.produtor = 5;
        f.ramo = 1;
        f.cliente = true;
        f.textoCliente = "JOÃO";
        f.apolice = true;
        f.textoApolice = "5310";
    }) << QStringList{"a"};
    // To pay: the period is of the receipt date.
    QTest::newRow("a pagar pela data de recebimento") << int(contas::Conta::Pagar) << filtro([](contas::Filtro &f) {
        // Row e fell due on 1 February and was received on 15 March, so a one-day period on the
        // receipt date finds it only if the due date is not used.
        f.periodo = true;
        f.inicio = f.fim = QDate(2024, 3, 15);
    }) << QStringList{"e"};
}

void TstAcerto::filtrosEscolhemAsLinhas()
{
    QFETCH(int, conta);
    QFETCH(contas::Filtro, filtro);
    QFETCH(QStringList, linhas);
    ProgramFolder pf;
    // The policy number lives in seguros, so the policy filter has to reach it through codseguro.
    // Rows a, b, d and e belong to s1 and c to s2.
    const qint64 s1 = pf.insert("insert into seguros (cliente, ativo, ramo, apolice) values (1, '1', 1, '5310')");
    const qint64 s2 = pf.insert("insert into seguros (cliente, ativo, ramo, apolice) values (1, '1', 2, '7788')");
    // Without recebe the receipt date is Null, which keeps the row in the list to receive.
    auto poe = [&](const char *nome, const char *vencimento, int seguradora, int produtor, double vlcorr, double vlpro,
                   int ramo, const char *cliente, qint64 seguro, const QVariant &recebe = {}) {
        pf.exec("insert into comissoes (seguro, vencimento, seguradora, codprodutor, vlcorretora, vlprodutor, ramo, "
                "cliente, codseguro, dtrecebe) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {nome, vencimento, seguradora, produtor, vlcorr, vlpro, ramo, QString::fromUtf8(cliente), seguro,
                 recebe});
    };
    poe("a", "2024-03-01", 3, 5, 50, 10, 1, "JOÃO SILVA", s1);
    poe("b", "2024-03-31", 4, 5, 50, 10, 1, "ANA", s1);
    poe("c", "2024-04-01", 3, 6, 0, 10, 2, "JOÃO SILVA", s2);
    // Posted fourth but due first, so a list left in posting order would not pass.
    poe("d", "2024-02-29", 3, 5, 50, 0, 1, "JOAO SILVA", s1);
    poe("e", "2024-02-01", 3, 5, 50, 10, 1, "ANA", s1, "2024-03-15");
    QCOMPARE(lidas(pf, contas::Conta(conta), filtro, contas::Ordem::Data), linhas);
}

// A quote in a typed client name finds the name and breaks nothing.
void TstAcerto::textoDigitadoNuncaEntraNoSql()
{
    ProgramFolder pf;
    pf.exec("insert into comissoes (cliente, vencimento, vlcorretora, vlprodutor) values (?, '2024-01-10', 1, 0)",
            {"JOANA D'ÁVILA"});
    // A second client, so that a filter matching everything would be noticed by the last check.
    pf.exec("insert into comissoes (cliente, vencimento, vlcorretora, vlprodutor) values ('ANA', '2024-01-11', 2, 0)");
    contas::Filtro f;
    f.cliente = true;
    // Small letters, an accent and a quote at once: the text must match the capitals of D'ÁVILA.
    f.textoCliente = "d'á";
    const contas::Condicao c = contas::condicao(contas::Conta::Receber, f);
    const QString sql = contas::consulta_lista(contas::Conta::Receber, c, contas::ordem(contas::Conta::Receber, contas::Ordem::Data));
    // The typed text must be absent from the statement itself; it travels in c.valores and is
    // bound.
    QVERIFY(!sql.contains("d'á"));
    db::Connection con(pf.dataFile());
    QSqlQuery q = con.query(sql, c.valores);
    QVERIFY2(!con.failed(), qPrintable(con.lastError()));
    QVERIFY(q.next());
    QCOMPARE(q.value("comissoes_cliente").toString(), QStringLiteral("JOANA D'ÁVILA"));
    QVERIFY(!q.next());
}

void TstAcerto::ordensTerminamNaDataDoEstado_data()
{
    QTest::addColumn<int>("conta");
    QTest::addColumn<int>("ordem");
    QTest::addColumn<QStringList>("linhas");
    using contas::Conta;
    using contas::Ordem;
    // Rows tied on the column chosen follow the state date, then the order
    // they were posted in; names sort as a dictionary does.
    QTest::newRow("a receber por vencimento") << int(Conta::Receber) << int(Ordem::Data)
                                              << QStringList{"k2", "k3", "k4", "k1"};
    // Álvaro comes before BRUNO although Á sorts after B by character code. Within BRUNO, k3 of 1
    // May precedes k1 of 2 May.
    QTest::newRow("recebidas por cliente") << int(Conta::Recebidas) << int(Ordem::Cliente)
                                           << QStringList{"k2", "k4", "k3", "k1"};
    // Insurer 3 has k3 and k4 on the same day, so posting order decides; in insurer 4 the date
    // puts k2 before k1.
    QTest::newRow("pagas por seguradora") << int(Conta::Pagas) << int(Ordem::Seguradora)
                                          << QStringList{"k3", "k4", "k2", "k1"};
    QTest::newRow("a pagar por ramo") << int(Conta::Pagar) << int(Ordem::Ramo) << QStringList{"k3", "k2", "k4", "k1"};
}

void TstAcerto::ordensTerminamNaDataDoEstado()
{
    QFETCH(int, conta);
    QFETCH(int, ordem);
    QFETCH(QStringList, linhas);
    ProgramFolder pf;
    // Each row in the list's state, its state date the one given.
    auto poe = [&](const char *nome, const char *cliente, int seguradora, int ramo, const char *data) {
        QVariant vencimento = "2024-01-01", recebe, paga;
        // The dates filled in set the state: none but the due date is to receive, a receipt date
        // is received and still to pay, and a payment date as well is paid. data goes to the date
        // that list is ordered by, while the others stay equal for all rows.
        switch (contas::Conta(conta)) {
        case contas::Conta::Receber: vencimento = data; break;
        case contas::Conta::Recebidas:
        case contas::Conta::Pagar: recebe = data; break;
        case contas::Conta::Pagas:
            recebe = "2024-01-01";
            paga = data;
            break;
        }
        pf.exec("insert into comissoes (seguro, cliente, seguradora, ramo, vencimento, dtrecebe, dtpaga, vlcorretora, "
                "vlprodutor) values (?, ?, ?, ?, ?, ?, ?, 5, 10)",
                {nome, QString::fromUtf8(cliente), seguradora, ramo, vencimento, recebe, paga});
    };
    // Posted first but with the latest date, so k1 ends every expected list; an order that broke
    // ties by posting alone would put it too early.
    poe("k1", "BRUNO", 4, 2, "2024-05-02");
    poe("k2", "Álvaro", 4, 2, "2024-05-01");
    poe("k3", "BRUNO", 3, 1, "2024-05-01");
    poe("k4", "Álvaro", 3, 2, "2024-05-01");
    QCOMPARE(lidas(pf, contas::Conta(conta), {}, contas::Ordem(ordem)), linhas);
}

DALMOR_TEST_MAIN(TstAcerto)
#include "tst_acerto.moc"
