/*
 * Checks the commission and production schedules of cronograma against hand-worked rows and an
 * independent calculation. Money goes in as cents and percentages as hundredths of a point;
 * schedule rows come back with a due date and two amounts, which mostra turns into text that reads
 * like the confirmation grid. For schedules by net premium, exato repeats the sum in whole-number
 * fractions and rounds at the end, so the expected value carries no floating-point error. The
 * other tests fix due dates at month ends, the split and sign of production amounts, and the dates
 * proposed for instalments.
 */
#include "support.h"

#include "platform/money/money.h"
#include "posting/cronograma.h"

#include <QApplication>
#include <QtTest>

using namespace testsupport;

namespace {

// A text that does not fit dd/MM/yyyy gives an invalid QDate rather than an error, so a typo in a
// test shows up as a failed comparison.
QDate d(const char *texto)
{
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

// "dd/mm/yyyy corretora produtor" per row, as the confirmation grid shows them.
QStringList mostra(const QList<cronograma::Linha> &linhas)
{
    QStringList r;
    for (const auto &l : linhas)
        r << QStringLiteral("%1 %2 %3 %4")
                 .arg(l.parcela)
                 .arg(l.vencimento.toString(QStringLiteral("dd/MM/yyyy")), money::format(l.corretora),
                      money::format(l.produtor));
    return r;
}

// An exact fraction, to work a commission out step by step as the schedule
// describes it, with no rounding until the cent.
struct Fracao {
    // centavos relies on d being positive when it compares a remainder with it. 128 bits leave
    // ample room: the largest premium here, 999999999999 cents, times three factors of up to 10000
    // is about 10^24, against a limit near 10^38.
    __int128 n = 0;
    __int128 d = 1;
};

__int128 mdc(__int128 a, __int128 b)
{
    a = a < 0 ? -a : a;
    while (b != 0) {
        const __int128 r = a % b;
        a = b;
        b = r;
    }
    // Two zeros would end here as 0; returning 1 keeps the divisions in reduz valid. A zero amount
    // by itself needs no special case: mdc(0, 100) is 100, so 0/100 becomes 0/1.
    return a == 0 ? 1 : a;
}

Fracao reduz(__int128 n, __int128 d)
{
    const __int128 g = mdc(n, d);
    return {n / g, d / g};
}
Fracao operator*(Fracao a, Fracao b) { return reduz(a.n * b.n, a.d * b.d); }
// Multiplies by the inverse, so b must not be zero, or the result would have a zero denominator.
Fracao operator/(Fracao a, Fracao b) { return reduz(a.n * b.d, a.d * b.n); }
Fracao operator-(Fracao a, Fracao b) { return reduz(a.n * b.d - b.n * a.d, a.d * b.d); }
// Hundredths (cents, hundredths of a point) as a fraction.
Fracao centesimos(qint64 v) { return reduz(v, 100); }

// Reais to cents, an exact half to the even cent.
qint64 centavos(Fracao reais)
{
    const Fracao c = reais * Fracao{100, 1};
    // The cast drops the fraction, which rounds down as long as the amount is not negative. Twice
    // the remainder is then compared with the denominator, so no half has to be represented:
    // 12,425 is 2485/2 cents, q is 1242, twice the remainder 1 equals 2, and an even q stays at
    // 12,42.
    qint64 q = qint64(c.n / c.d);
    const __int128 dobro = (c.n % c.d) * 2;
    if (dobro > c.d || (dobro == c.d && q % 2 != 0))
        ++q;
    return q;
}

// The two amounts of a row by net premium, worked out exactly: gross,
// net of tax, one instalment, each share of it.
std::pair<qint64, qint64> exato(const cronograma::Premio &e)
{
    const Fracao cem{100, 1};
    const Fracao comissao = centesimos(e.comissao);
    // For 1.000,00 at 20 % with 10 % tax in 3 instalments this runs 200,00, 180,00, 60,00, still
    // unrounded.
    const Fracao parcela = centesimos(e.premio) * comissao / cem * (Fracao{1, 1} - centesimos(e.impostos) / cem)
        / Fracao{e.parcelas, 1};
    auto parte = [&](qint64 percentual) -> qint64 {
        // With sobre100 a share is a percentage of the commission: 70 % of 60,00 is 42,00.
        // Otherwise it is counted in points of the commission rate: 15 points at a rate of 20 are
        // 75 % of the instalment.
        if (e.sobre100)
            return centavos(centesimos(percentual) * parcela / cem);
        // The formula below divides by the commission rate.
        if (e.comissao == 0)
            return 0;
        return centavos(centesimos(percentual) * cem / comissao * parcela / cem);
    };
    return {parte(e.porCorretora), parte(e.porProdutor)};
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name once for each
// row, so the two names must change together.
class TstCronograma : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void porPremio_data();
    void porPremio();
    void porPremioExato_data();
    void porPremioExato();
    void avulsoMesmoValorEmCadaParcela();
    void gradeDescontaImpostoDepoisDosCentavos();
    void vencimentos_data();
    void vencimentos();
    void producao_data();
    void producao();
    void producaoSomaOTotal_data();
    void producaoSomaOTotal();
    void propostas_data();
    void propostas();
};

void TstCronograma::porPremio_data()
{
    // Cents and hundredths of a point.
    QTest::addColumn<qint64>("premio");
    QTest::addColumn<qint64>("comissao");
    QTest::addColumn<qint64>("impostos");
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<bool>("sobre100");
    QTest::addColumn<qint64>("corretora");
    QTest::addColumn<qint64>("produtor");
    QTest::addColumn<QStringList>("linhas");
    // The LL suffixes matter: Qt Test checks the type of a value against its column, and a plain
    // int does not pass for qint64.
    QTest::newRow("70/30 com impostos") << 100000LL << 2000LL << 1000LL << 3 << true << 7000LL << 3000LL
                                        << QStringList{"1 15/01/2024 42,00 18,00", "2 15/02/2024 42,00 18,00",
                                                       "3 15/03/2024 42,00 18,00"};
    QTest::newRow("comissão trabalhada 15/5") << 100000LL << 2000LL << 0LL << 1 << false << 1500LL << 500LL
                                              << QStringList{"1 15/01/2024 150,00 50,00"};
    // 500,00 at 20 % is 100,00, or 33,33 a month. The three rows add up to 99,99, and the last one
    // does not take the missing cent.
    QTest::newRow("sem resto na última") << 50000LL << 2000LL << 0LL << 3 << true << 10000LL << 0LL
                                         << QStringList{"1 15/01/2024 33,33 0,00", "2 15/02/2024 33,33 0,00",
                                                        "3 15/03/2024 33,33 0,00"};
    QTest::newRow("milhares") << 10000000LL << 1500LL << 0LL << 1 << true << 10000LL << 0LL
                              << QStringList{"1 15/01/2024 15.000,00 0,00"};
    // Shares counted in points of a zero rate would mean dividing 0 by 0; the schedule must give a
    // row of zeros.
    QTest::newRow("comissão zero trabalhada") << 100000LL << 0LL << 0LL << 1 << false << 0LL << 0LL
                                              << QStringList{"1 15/01/2024 0,00 0,00"};
    // Single precision gave 5.185.185,00 and 2.222.222,25: the cents of a
    // large amount are beyond a float's 24 bits.
    QTest::newRow("cento e vinte milhões") << 12345678901LL << 2000LL << 1000LL << 3 << true << 7000LL << 3000LL
                                           << QStringList{"1 15/01/2024 5.185.185,14 2.222.222,20",
                                                          "2 15/02/2024 5.185.185,14 2.222.222,20",
                                                          "3 15/03/2024 5.185.185,14 2.222.222,20"};
    // 83.333,33 at 10 %, 3,65 % tax, 7,5 and 2,5 of the commission: float
    // gave 6.021,88.
    QTest::newRow("oitenta e três mil") << 8333333LL << 1000LL << 365LL << 1 << false << 750LL << 250LL
                                        << QStringList{"1 15/01/2024 6.021,87 2.007,29"};
    // 12,425 exactly, a tie kept even at 12,42; float's 12,4250002 gave 12,43.
    QTest::newRow("meio centavo exato") << 100000LL << 1775LL << 1250LL << 10 << true << 8000LL << 2000LL
                                        << (QStringList{"1 15/01/2024 12,42 3,11"} << [] {
                                               QStringList r;
                                               // Day 15 exists in every month, so the month number
                                               // alone gives the due dates of rows 2 to 10.
                                               for (int i = 2; i <= 10; ++i)
                                                   r << QStringLiteral("%1 %2 12,42 3,11")
                                                            .arg(i)
                                                            .arg(QDate(2024, i, 15).toString("dd/MM/yyyy"));
                                               return r;
                                           }());
}

void TstCronograma::porPremio()
{
    QFETCH(qint64, premio);
    QFETCH(qint64, comissao);
    QFETCH(qint64, impostos);
    QFETCH(int, parcelas);
    QFETCH(bool, sobre100);
    QFETCH(qint64, corretora);
    QFETCH(qint64, produtor);
    QFETCH(QStringList, linhas);
    cronograma::Premio e;
    e.premio = premio;
    e.comissao = comissao;
    e.impostos = impostos;
    e.parcelas = parcelas;
    e.primeira = d("15/01/2024");
    e.sobre100 = sobre100;
    e.porCorretora = corretora;
    e.porProdutor = produtor;
    QCOMPARE(mostra(cronograma::por_premio(e)), linhas);
    // Compares the schedule with the exact arithmetic as well, which also catches a row of the
    // table that was worked out wrongly by hand.
    const auto [c, p] = exato(e);
    QCOMPARE(cronograma::por_premio(e).first().corretora, c);
    QCOMPARE(cronograma::por_premio(e).first().produtor, p);
}

// Premiums from a cent to the largest amount, at rates, taxes and shares
// with odd decimals, in 1 to 12 instalments: every row is the exact amount
// rounded once.
void TstCronograma::porPremioExato_data()
{
    QTest::addColumn<qint64>("premio");
    for (qint64 p : {1LL, 101LL, 1005LL, 9999LL, 33333LL, 100000LL, 123456LL, 1234567LL, 8300000LL, 8333333LL, 9999999LL,
                     25000050LL, 100000000LL, 860264859LL, 12345678901LL, 99999999999LL, 999999999999LL})
        QTest::addRow("%s", qPrintable(money::format(p))) << p;
}

void TstCronograma::porPremioExato()
{
    QFETCH(qint64, premio);
    struct Taxa {
        qint64 comissao, impostos;
        bool sobre100;
        qint64 corretora, produtor;
    };
    // The two shares add up to 10000 where sobre100 is true, and to the commission rate where it
    // is false, as in 750 + 250 = 1000. A new line should keep to this.
    const Taxa taxas[] = {{2000, 1000, true, 7000, 3000}, {1500, 0, true, 10000, 0}, {1250, 750, true, 5000, 5000},
                          {1000, 365, false, 750, 250},   {3333, 1100, true, 3333, 6667}, {500, 0, false, 500, 0},
                          {1775, 1250, true, 8000, 2000}, {10000, 9999, false, 1, 9999}};
    for (const Taxa &t : taxas) {
        // Eight rate lines by twelve instalment counts make 96 schedules for one premium.
        for (int n = 1; n <= 12; ++n) {
            cronograma::Premio e;
            e.premio = premio;
            e.comissao = t.comissao;
            e.impostos = t.impostos;
            e.parcelas = n;
            e.sobre100 = t.sobre100;
            e.porCorretora = t.corretora;
            e.porProdutor = t.produtor;
            e.primeira = d("15/01/2024");
            const QList<cronograma::Linha> linhas = cronograma::por_premio(e);
            // Checked before the loop, which would pass over an empty list without comparing
            // anything.
            QCOMPARE(linhas.size(), n);
            const auto [c, p] = exato(e);
            for (const cronograma::Linha &l : linhas) {
                QCOMPARE(l.corretora, c);
                QCOMPARE(l.produtor, p);
            }
        }
    }
}

void TstCronograma::avulsoMesmoValorEmCadaParcela()
{
    // The amounts given are those of one instalment, not totals to be divided by 2.
    QCOMPARE(mostra(cronograma::avulso(5000, 1000, 2, d("10/05/2024"))),
             (QStringList{"1 10/05/2024 50,00 10,00", "2 10/06/2024 50,00 10,00"}));
}

void TstCronograma::gradeDescontaImpostoDepoisDosCentavos()
{
    cronograma::Grade g;
    g.premioMensal = 10000;
    g.impostos = 500;
    g.primeira = d("01/01/2024");
    // Index 0 is the first month. 10 % of 100,00 is 10,00, less 5 % tax 9,50; the producer's 2 %
    // is 2,00, then 1,90.
    g.porCorretora[0] = 1000;
    g.porProdutor[0] = 200;
    g.porCorretora[1] = 333;
    // 12,5 % of 1.234.567.890,13 is 154.320.986,27 (,26625); less 3,65 %
    // tax, 148.688.270,27 (,271145).
    g.porCorretora[2] = 1250;
    // Twelve rows come back although three months have a percentage. This list is kept while g
    // changes further down, and its last row is checked at the end.
    const QStringList linhas = mostra(cronograma::por_grade(g));
    QCOMPARE(linhas.size(), 12);
    QCOMPARE(linhas[0], QStringLiteral("1 01/01/2024 9,50 1,90"));
    // 3,33 % of 100,00 is 3,33 before the tax: 3,1635 shows 3,16.
    QCOMPARE(linhas[1], QStringLiteral("2 01/02/2024 3,16 0,00"));
    g.premioMensal = 123456789013;
    g.impostos = 365;
    QCOMPARE(mostra(cronograma::por_grade(g))[2], QStringLiteral("3 01/03/2024 148.688.270,27 0,00"));
    QCOMPARE(linhas[11], QStringLiteral("12 01/12/2024 0,00 0,00"));
}

void TstCronograma::vencimentos_data()
{
    QTest::addColumn<QDate>("primeira");
    QTest::addColumn<QStringList>("datas");
    // Due dates are counted from the first one, not from the previous one: after 29/02 the
    // schedule returns to 31/03, where month by month steps would stay on day 29.
    QTest::newRow("31 de janeiro, bissexto") << d("31/01/2024")
                                             << QStringList{"31/01/2024", "29/02/2024", "31/03/2024", "30/04/2024"};
    QTest::newRow("31 de janeiro") << d("31/01/2023") << QStringList{"31/01/2023", "28/02/2023", "31/03/2023", "30/04/2023"};
    QTest::newRow("virada do ano") << d("30/11/2024") << QStringList{"30/11/2024", "30/12/2024", "30/01/2025", "28/02/2025"};
}

void TstCronograma::vencimentos()
{
    QFETCH(QDate, primeira);
    QFETCH(QStringList, datas);
    // The amounts are mere fillers, as the due dates alone are compared.
    const auto linhas = cronograma::avulso(100, 0, 4, primeira);
    QStringList r;
    for (const auto &l : linhas)
        r << l.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(r, datas);
}

void TstCronograma::producao_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("parcelada");
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<bool>("restituir");
    QTest::addColumn<double>("esperado");
    // Unless parcelada is set the whole premium is one amount, whatever parcelas says: 1.000,00
    // stays whole although 3 is given.
    QTest::newRow("prêmio a vista") << 0 << false << 3 << false << 1000.0;
    QTest::newRow("prêmio parcelada") << 0 << true << 4 << false << 250.0;
    QTest::newRow("prêmio parcelada em 3") << 0 << true << 3 << false << 333.33;
    QTest::newRow("restituição") << 0 << false << 1 << true << -1000.0;
    // The base changes with tipo: premio for 0, premioTotal for 1, twelve times premioMensal for
    // 2. Here 1.200,00 in 2 gives 600,00; the grade rows start from 12 x 100,00.
    QTest::newRow("avulso usa o prêmio total") << 1 << true << 2 << false << 600.0;
    QTest::newRow("grade a vista") << 2 << false << 12 << false << 1200.0;
    QTest::newRow("grade parcelada") << 2 << true << 12 << false << 100.0;
}

void TstCronograma::producao()
{
    QFETCH(int, tipo);
    QFETCH(bool, parcelada);
    QFETCH(int, parcelas);
    QFETCH(bool, restituir);
    QFETCH(double, esperado);
    cronograma::BaseProducao b;
    // The table holds plain numbers, so it depends on the numeric values of the Tipo enumerators.
    b.tipo = cronograma::Tipo(tipo);
    b.parcelada = parcelada;
    b.parcelas = parcelas;
    b.premio = 100000;
    b.premioTotal = 120000;
    b.premioMensal = 10000;
    QCOMPARE(cronograma::producao_gravada(b, restituir).first(), esperado);
}

void TstCronograma::producaoSomaOTotal_data()
{
    QTest::addColumn<bool>("parcelada");
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("restituir");
    QTest::addColumn<QList<double>>("linhas");
    // The last instalment takes what the rounding left over, so that the rows add up to the total.
    // In the next row 150,75 / 2 is 75,375, rounded to 75,38, which leaves 75,37.
    QTest::newRow("1000 em 3") << true << 3 << 1000.0 << false << QList<double>{333.33, 333.33, 333.34};
    QTest::newRow("150,75 em 2") << true << 2 << 150.75 << false << QList<double>{75.38, 75.37};
    QTest::newRow("a vista exata") << false << 5 << 200000.01 << false << QList<double>{200000.01};
    QTest::newRow("cem milhoes") << false << 1 << 100000000.99 << false << QList<double>{100000000.99};
    QTest::newRow("restituicao em 3") << true << 3 << 100.0 << true << QList<double>{-33.33, -33.33, -33.34};
}

void TstCronograma::producaoSomaOTotal()
{
    QFETCH(bool, parcelada);
    QFETCH(int, parcelas);
    QFETCH(double, total);
    QFETCH(bool, restituir);
    QFETCH(QList<double>, linhas);
    cronograma::BaseProducao b;
    b.tipo = cronograma::Tipo::Avulso;
    b.parcelada = parcelada;
    b.parcelas = parcelas;
    // The table gives reais, while premioTotal is in cents.
    b.premioTotal = money::round(total);
    QCOMPARE(cronograma::producao_gravada(b, restituir), linhas);
}

void TstCronograma::propostas_data()
{
    QTest::addColumn<bool>("trinta");
    QTest::addColumn<QStringList>("datas");
    // From 31/01/2024, n = 1 is already the second due date. By months the day is cut to the
    // month's end; by 30-day steps 31/01 plus 30 is 01/03, plus 60 is 31/03, plus 90 is 30/04.
    QTest::newRow("mesmo dia") << false << QStringList{"29/02/2024", "31/03/2024", "30/04/2024"};
    QTest::newRow("a 30 dias") << true << QStringList{"01/03/2024", "31/03/2024", "30/04/2024"};
}

void TstCronograma::propostas()
{
    QFETCH(bool, trinta);
    QFETCH(QStringList, datas);
    QStringList r;
    for (int n = 1; n <= 3; ++n)
        r << cronograma::vencimento_proposto(d("31/01/2024"), n, trinta).toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(r, datas);
}

// The .moc file has to come after the class, because Q_OBJECT is used here in a .cpp and not in a
// header.
DALMOR_TEST_MAIN(TstCronograma)
#include "tst_cronograma.moc"
