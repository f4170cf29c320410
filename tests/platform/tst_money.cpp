/*
 * Tests how amounts turn into whole qint64 units and back, where the number of places (casas) sets
 * the scale: 1.234,56 at two places is 123456. Brazilian text, doubles, REAL column values,
 * integer divisions and plain dotted text are each checked against expected figures. Tables of
 * rows feed the tests that have a matching _data slot, which Qt Test runs once for each row. One
 * wider test stores awkward amounts in SQLite and asks that the grid, the amount box, the SQL
 * functions and the printed report agree on a single figure.
 */
#include "support.h"

#include "platform/db/datacontrol.h"
#include "platform/money/money.h"
#include "platform/report/report.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/numberboxes.h"

#include <QStyledItemDelegate>
#include <QtTest>

// Qt Test pairs a slot with its rows by name alone, so parse and parse_data must be renamed
// together. QFETCH likewise finds a column by the variable's name and type. The slots share no
// fields, so they can run alone or in any order.
class TstMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void rounding_data();
    void rounding();
    void storage();
    void storedAmountsShowAlike();
    void quotient_data();
    void quotient();
    void parsePlain_data();
    void parsePlain();
};

// The expected units are the amount times ten to the power of casas: "12,5" is 1250 at two places
// and 125 at one. Refused rows carry 0 only to fill the column, since parse() does not compare it.
void TstMoney::parse_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("casas");
    // This is the permission handed to money::parse, not the sign of the amount: "-50" gives -5000
    // when it is true and is refused when it is false.
    QTest::addColumn<bool>("negativo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<qint64>("unidades");

    // The rows are filled by position, so a new field must go into each of them. A dot is accepted
    // only between full groups of three digits: "1.000" is one thousand (100000 units), while
    // "1.5" and "1.00,00" are refused rather than read as decimals.
    struct Caso { const char *nome; QString texto; int casas; bool negativo; bool valido; qint64 unidades; };
    const Caso casos[] = {
        {"pontos de milhar", QStringLiteral("1.234,56"), 2, false, true, 123456},
        {"mil com pontos", QStringLiteral("1.000,00"), 2, false, true, 100000},
        {"sem pontos", QStringLiteral("1234,56"), 2, false, true, 123456},
        {"uma casa", QStringLiteral("1234,5"), 2, false, true, 123450},
        {"inteiro", QStringLiteral("1.000"), 2, false, true, 100000},
        {"com R$", QStringLiteral("R$ 1.234,56"), 2, false, true, 123456},
        {"R$ colado", QStringLiteral("R$1234,56"), 2, false, true, 123456},
        {"espacos", QStringLiteral("  50,00 \u00a0"), 2, false, true, 5000},
        {"virgula no fim", QStringLiteral("12,"), 2, false, true, 1200},
        {"so centavos", QStringLiteral(",5"), 2, false, true, 50},
        {"cem milhoes", QStringLiteral("100.000.000,99"), 2, false, true, 10000000099},
        {"grande", QStringLiteral("8.602.648,58"), 2, false, true, 860264858},
        {"negativo aceito", QStringLiteral("-50"), 2, true, true, -5000},
        {"R$ negativo", QStringLiteral("R$ -1.234,56"), 2, true, true, -123456},
        {"negativo antes do R$", QStringLiteral("-R$ 10"), 2, true, true, -1000},
        {"negativo recusado", QStringLiteral("-50"), 2, false, false, 0},
        {"zero negativo", QStringLiteral("-0,00"), 2, true, true, 0},
        {"percentual", QStringLiteral("12,5"), 2, false, true, 1250},
        {"percentual uma casa", QStringLiteral("12,5"), 1, false, true, 125},
        {"casas demais", QStringLiteral("12,345"), 2, false, false, 0},
        {"contagem", QStringLiteral("12"), 0, false, true, 12},
        {"contagem com virgula", QStringLiteral("12,5"), 0, false, false, 0},
        {"ingles", QStringLiteral("1,000.00"), 2, false, false, 0},
        {"expoente", QStringLiteral("1e308"), 2, false, false, 0},
        {"letras", QStringLiteral("abc"), 2, false, false, 0},
        {"menos no fim", QStringLiteral("50-"), 2, true, false, 0},
        {"data", QStringLiteral("31/02/2024"), 2, false, false, 0},
        {"vazio", QString(), 2, false, false, 0},
        {"so R$", QStringLiteral("R$"), 2, false, false, 0},
        {"ponto decimal", QStringLiteral("1.5"), 2, false, false, 0},
        {"grupo curto", QStringLiteral("1.00,00"), 2, false, false, 0},
        {"ponto inicial", QStringLiteral(".100"), 2, false, false, 0},
        {"duas virgulas", QStringLiteral("4,5,6"), 2, false, false, 0},
        {"dois menos", QStringLiteral("--5"), 2, true, false, 0},
        {"digitos demais", QStringLiteral("10.000.000.000.000,00"), 2, false, false, 0},
        {"maior aceito", QStringLiteral("9.999.999.999.999,99"), 2, false, true, 999999999999999},
        {"digito arabe", QStringLiteral("\u0661\u0662"), 2, false, false, 0},
        {"espaco no meio", QStringLiteral("1 234,56"), 2, false, false, 0},
        // A group before a thousands point never starts with a zero.
        {"zero antes do ponto", QStringLiteral("0.100"), 2, false, false, 0},
        {"dois zeros antes do ponto", QStringLiteral("00.100"), 2, false, false, 0},
        {"zero a esquerda do milhar", QStringLiteral("01.000,00"), 2, false, false, 0},
        {"zero com centavos", QStringLiteral("0.100,50"), 2, false, false, 0},
        {"R$ zero antes do ponto", QStringLiteral("R$ 0.100"), 2, false, false, 0},
        {"negativo zero antes do ponto", QStringLiteral("-0.100"), 2, true, false, 0},
        {"zero sem ponto", QStringLiteral("0,10"), 2, false, true, 10},
        {"zeros sem ponto", QStringLiteral("0100"), 2, false, true, 10000},
        {"dez mil", QStringLiteral("10.000"), 2, false, true, 1000000},
        {"cem mil", QStringLiteral("100.000,00"), 2, false, true, 10000000},
    };
    // The values must be streamed in the order and with the types of the addColumn calls above, or
    // Qt Test stops on an assertion.
    for (const Caso &c : casos)
        QTest::newRow(c.nome) << c.texto << c.casas << c.negativo << c.valido << c.unidades;
}

void TstMoney::parse()
{
    QFETCH(QString, texto);
    QFETCH(int, casas);
    QFETCH(bool, negativo);
    QFETCH(bool, valido);
    QFETCH(qint64, unidades);
    const auto v = money::parse(texto, casas, negativo);
    // QCOMPARE leaves the slot when it fails, so the dereference below is reached only with a
    // value present.
    QCOMPARE(v.has_value(), valido);
    if (valido)
        QCOMPARE(*v, unidades);
}

// The same digits read differently by scale: 125 at one place is "12,5", and 1234 at zero places
// is "1.234", with no comma at all.
void TstMoney::format_data()
{
    QTest::addColumn<qint64>("unidades");
    QTest::addColumn<int>("casas");
    QTest::addColumn<QString>("texto");
    // The casts matter: a bare 0 is an int and would not match the qint64 column. The text can
    // stay a plain literal, because Qt Test stores it as a QString.
    QTest::newRow("zero") << qint64(0) << 2 << "0,00";
    QTest::newRow("centavo") << qint64(1) << 2 << "0,01";
    QTest::newRow("milhar") << qint64(123456) << 2 << "1.234,56";
    QTest::newRow("cem milhoes") << qint64(10000000099) << 2 << "100.000.000,99";
    QTest::newRow("negativo") << qint64(-5000) << 2 << "-50,00";
    QTest::newRow("uma casa") << qint64(125) << 1 << "12,5";
    QTest::newRow("contagem") << qint64(1234) << 0 << "1.234";
    QTest::newRow("contagem grande") << qint64(200000) << 0 << "200.000";
    QTest::newRow("contagem pequena") << qint64(999) << 0 << "999";
    QTest::newRow("maior") << money::maxUnits << 2 << "9.999.999.999.999,99";
}

// Reading back passes true for negatives, as the row of -5000 needs it: "-50,00" would be refused
// otherwise.
void TstMoney::format()
{
    QFETCH(qint64, unidades);
    QFETCH(int, casas);
    QFETCH(QString, texto);
    QCOMPARE(money::format(unidades, casas), texto);
    // What is shown reads back as the same value.
    QCOMPARE(money::parse(texto, casas, true), std::optional<qint64>(unidades));
}

void TstMoney::rounding_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("casas");
    QTest::addColumn<qint64>("unidades");
    // Ties go to the even digit, judged on the decimal value.
    QTest::newRow("empate par") << 0.125 << 2 << qint64(12);
    // 0,135 has no exact double, yet it must count as the tie 13,5 and go to the even 14, just as
    // 0,125 goes from 12,5 to 12.
    QTest::newRow("empate impar") << 0.135 << 2 << qint64(14);
    QTest::newRow("empate acima") << 0.375 << 2 << qint64(38);
    QTest::newRow("comum") << 33.3333 << 2 << qint64(3333);
    QTest::newRow("exato") << 63.0 << 2 << qint64(6300);
    QTest::newRow("1,005") << 1.005 << 2 << qint64(100);
    // A product worked out in doubles may miss 1,005 in its last bits. It must still be taken as
    // the tie 100,5 and go to 100, not be pushed up to 101.
    QTest::newRow("ruido binario") << 0.335 * 3 << 2 << qint64(100);
    QTest::newRow("grande empate") << 8602648.585 << 2 << qint64(860264858);
    // The two large ties meet at one figure from both sides: 860264857,5 goes up to the even
    // 860264858, and 860264858,5 comes down to it.
    QTest::newRow("grande empate impar") << 8602648.575 << 2 << qint64(860264858);
    QTest::newRow("5 368 709,125") << 5368709.125 << 2 << qint64(536870912);
    QTest::newRow("cem milhoes") << 100000000.99 << 2 << qint64(10000000099);
    QTest::newRow("acima do meio") << 2.0051 << 2 << qint64(201);
    QTest::newRow("negativo") << -0.125 << 2 << qint64(-12);
    QTest::newRow("negativo acima") << -2.0051 << 2 << qint64(-201);
    // At one place the tie is judged on tenths: 33,35 is 333,5 and goes to 334, while 33,25 is
    // 332,5 and goes to 332.
    QTest::newRow("percentual") << 33.35 << 1 << qint64(334);
    QTest::newRow("percentual par") << 33.25 << 1 << qint64(332);
    QTest::newRow("percentual empate") << 66.65 << 1 << qint64(666);
    QTest::newRow("percentual empate acima") << 66.75 << 1 << qint64(668);
    QTest::newRow("percentual comum") << 66.67 << 1 << qint64(667);
    QTest::newRow("inteiro empate") << -2.5 << 0 << qint64(-2);
    QTest::newRow("terco") << 100.0 / 3 << 2 << qint64(3333);
    QTest::newRow("minusculo") << 1e-300 << 2 << qint64(0);
    // Infinity gives 0, but a finite value too large is held at maxUnits. Since 1e308 times 100
    // overflows a double to infinity, the two cases cannot be told apart by looking at the scaled
    // value alone.
    QTest::newRow("infinito") << HUGE_VAL << 2 << qint64(0);
    QTest::newRow("enorme") << 1e308 << 2 << money::maxUnits;
}

void TstMoney::rounding()
{
    QFETCH(double, valor);
    QFETCH(int, casas);
    QFETCH(qint64, unidades);
    QCOMPARE(money::round(valor, casas), unidades);
    // The amounts the schedules and settlements compute with.
    QCOMPARE(money::rounded(valor, casas), money::toReal(unidades, casas));
}

void TstMoney::storage()
{
    // Every cent written as REAL reads back as itself, up to the largest.
    for (qint64 c : {qint64(0), qint64(1), qint64(15075), qint64(10000000099), qint64(860264858),
                     qint64(20000001), qint64(-70000000060), money::maxUnits, -money::maxUnits})
        QCOMPARE(money::fromReal(money::toReal(c)), c);
    // Steps of 7 share no factor with 100, so the loop meets each cents ending from 00 to 99,
    // again and again, up to 1.999,97.
    for (qint64 c = 0; c < 200000; c += 7)
        QCOMPARE(money::fromReal(money::toReal(c)), c);
    QCOMPARE(money::fromReal(QVariant()), qint64(0));
    // 150,755 is 15075,5 units, a tie that goes to the even 15076. A null column, just above,
    // counts as zero.
    QCOMPARE(money::fromReal(QVariant(150.755)), qint64(15076));
    // A single-precision percentage: 12,345 kept as a single reads as typed
    // (its double would tie down to 12,34); 7,5 kept as a double stays 7,5.
    QCOMPARE(money::fromSingle(QVariant(double(12.345f))), qint64(1235));
    // The second argument is the number of places: 7,5 at four places is 75000 units.
    QCOMPARE(money::fromSingle(QVariant(7.5), 4), qint64(75000));
    QCOMPARE(money::fromSingle(QVariant()), qint64(0));
}

// A stored amount with a half cent (a file from Quorel, or written before
// amounts moved as cents) shows one figure in the list, its box, moeda(),
// the printed row, and adds that figure to the totals in SQL and on paper.
void TstMoney::storedAmountsShowAlike()
{
    // Each row pairs the stored double with the one text expected wherever it is shown. The
    // neighbours of 0,125 bound the tie: 0,12499999 stays at 0,12 and 0,12500001 already goes to
    // 0,13.
    struct Caso { const char *nome; double valor; const char *texto; };
    const Caso casos[] = {
        {"meio centavo", 0.125, "0,12"},
        {"logo abaixo do meio", 0.12499999, "0,12"},
        {"logo acima do meio", 0.12500001, "0,13"},
        {"meio centavo impar", 0.135, "0,14"},
        {"0,145 abaixo em binario", 0.145, "0,14"},
        {"2,675 abaixo em binario", 2.675, "2,68"},
        {"1,005 abaixo em binario", 1.005, "1,00"},
        {"negativo", -0.125, "-0,12"},
        {"grande", 8602648.585, "8.602.648,58"},
        {"soma binaria", 0.1 + 0.2, "0,30"},
    };
    const int n = int(std::size(casos));
    testsupport::ProgramFolder pf;
    pf.exec(QStringLiteral("create table valores (codigo integer primary key, valor real)"));
    // Adds the figures as shown, not the doubles stored, and the rows tell the two apart: the
    // rounded figures add to 860265309 units, while the raw amounts add to 860265309,5, which
    // would round to 860265310.
    qint64 soma = 0;
    for (const Caso &c : casos) {
        pf.exec(QStringLiteral("insert into valores (valor) values (?)"), {c.valor});
        soma += money::parse(QString::fromUtf8(c.texto), 2, true).value_or(0);
    }

    // The list as the windows read it, shown in a grid.
    db::DataControl dta;
    QVERIFY(dta.setDatabaseName(pf.dataFile()));
    // The order by codigo keeps record i in step with casos[i], as the keys grow with the inserts.
    // moeda(valor) must stay the first column, because the grid check below reads column 0.
    dta.setRecordSource(QStringLiteral("select moeda(valor) as Lista, centavos(valor) as centavos, valor "
                                       "from valores order by codigo"));
    QVERIFY2(dta.refresh(), qPrintable(dta.lastError()));
    QCOMPARE(dta.recordCount(), n);
    widgets::DataGrid grade;
    grade.setDataControl(&dta);
    widgets::AmountBox caixa(nullptr, QStringLiteral("Valor"), 2, true);

    // Printed: each row, and the sum of the column.
    report::Report r;
    r.detail.height = 0.5;
    // The names "linha" and "total" are how the texts are found again among the items placed on
    // the pages.
    r.detail.field(QStringLiteral("valor"), 0, 0, 4).withFormat(QStringLiteral("#,##0.00")).named("linha");
    r.reportFooter.height = 0.5;
    r.reportFooter.sum(QStringLiteral("valor"), 0, 0, 4).withFormat(QStringLiteral("#,##0.00")).named("total");
    QString erro;
    // A failed query is told through erro, so it is checked before the layout uses the data.
    const report::Data dados = report::Data::fromQuery(
        dta.connection(), QStringLiteral("select valor from valores order by codigo"), {}, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    report::LayoutOptions opcoes;
    opcoes.printed = QDateTime(QDate(2024, 4, 15), QTime(10, 0));
    const report::Document doc = report::layout(r, dados, opcoes);
    QStringList impressos;
    QString total;
    for (const report::Page &p : doc.pages)
        for (const report::Placed &i : p.items) {
            // Pages and items are walked in order, so impressos keeps the rows in the order of the
            // query.
            if (i.name == QLatin1String("linha"))
                impressos << i.text;
            if (i.name == QLatin1String("total"))
                total = i.text;
        }
    // The loop below indexes impressos by row, so a missing or repeated line has to stop the test
    // here.
    QCOMPARE(impressos.size(), n);

    // Differences are gathered instead of compared one at a time, so a single run names each
    // amount and place that disagrees.
    QStringList diferentes;
    for (int i = 0; i < n; ++i) {
        const Caso &c = casos[i];
        const QString esperado = QString::fromUtf8(c.texto);
        auto confere = [&](const char *onde, const QString &obtido) {
            if (obtido != esperado)
                diferentes << QStringLiteral("%1, %2: %3").arg(c.nome, onde, obtido);
        };
        const QModelIndex celula = grade.model()->index(i, 0);
        // The text is asked of the delegate, since what a cell displays can differ from the data
        // in its model. The cast gives null for another kind of delegate, hence the check before
        // use.
        auto *delegado = qobject_cast<QStyledItemDelegate *>(grade.itemDelegateForIndex(celula));
        QVERIFY(delegado);
        confere("lista", delegado->displayText(celula.data(), grade.locale()));
        // Moves the current record, which the dta.value() calls below read, so it must come before
        // them.
        QVERIFY(dta.setAbsolutePosition(i));
        caixa.setUnits(money::fromReal(dta.value(QStringLiteral("valor"))));
        // The qualified call takes the line edit's own text, the characters in the box, even if
        // AmountBox has a text() of its own.
        confere("caixa", caixa.QLineEdit::text());
        confere("centavos()", money::format(dta.value(QStringLiteral("centavos")).toLongLong()));
        // Here moeda() gets the double as a bound value, apart from the table, so the function is
        // also checked without the stored column.
        confere("moeda()", pf.scalar(QStringLiteral("select moeda(?)"), {c.valor}).toString());
        confere("impresso", impressos.at(i));
    }
    QVERIFY2(diferentes.isEmpty(), qPrintable(diferentes.join(QStringLiteral("; "))));
    // The totals add what the rows show, in SQL and on paper.
    QCOMPARE(pf.scalar(QStringLiteral("select sum(centavos(valor)) from valores")).toLongLong(), soma);
    // The report's own sum must equal the sum of rounded rows; rounding only at the end would
    // print one cent more.
    QCOMPARE(total, money::format(soma));
}

// Ties go to the even unit here too: 25/10 is 2,5 and gives 2, 35/10 is 3,5 and gives 4. The sign
// may come from either side, and a zero denominator gives 0 instead of a division fault.
void TstMoney::quotient_data()
{
    QTest::addColumn<qint64>("numerador");
    QTest::addColumn<qint64>("denominador");
    QTest::addColumn<qint64>("unidades");
    QTest::newRow("exato") << qint64(100) << qint64(4) << qint64(25);
    QTest::newRow("abaixo do meio") << qint64(10) << qint64(3) << qint64(3);
    QTest::newRow("acima do meio") << qint64(20) << qint64(3) << qint64(7);
    QTest::newRow("empate par") << qint64(25) << qint64(10) << qint64(2);
    QTest::newRow("empate impar") << qint64(35) << qint64(10) << qint64(4);
    QTest::newRow("negativo empate") << qint64(-25) << qint64(10) << qint64(-2);
    QTest::newRow("negativo acima") << qint64(-20) << qint64(3) << qint64(-7);
    QTest::newRow("denominador negativo") << qint64(20) << qint64(-3) << qint64(-7);
    QTest::newRow("sem denominador") << qint64(5) << qint64(0) << qint64(0);
    QTest::newRow("maior") << money::maxUnits << qint64(1) << money::maxUnits;
}

void TstMoney::quotient()
{
    QFETCH(qint64, numerador);
    QFETCH(qint64, denominador);
    QFETCH(qint64, unidades);
    QCOMPARE(money::quotient(numerador, denominador), unidades);
    // Products far beyond 64 bits stay exact: 9.999.999.999,99 × 100 % ×
    // 100 % × 100 % over 10^12 is itself.
    const __int128 grande = __int128(money::maxAmount) * 10000 * 10000 * 10000;
    // The product is near 10^24, while 64 bits end near 9,2 × 10^18. The cast on the first factor
    // of grande makes the whole chain multiply in 128 bits; without it the second product by 10000
    // would already overflow.
    QCOMPARE(money::quotient(grande, __int128(1'000'000'000'000LL)), money::maxAmount);
    // A quotient too large for an amount is held at maxUnits rather than cut to its low 64 bits.
    QCOMPARE(money::quotient(grande * 1000, 1), money::maxUnits);
}

// The dot is the decimal mark here, the reverse of money::parse: "12,5" is refused and "250.5" is
// read. A dot needs digits on both sides, and outer spaces and leading zeros are accepted.
void TstMoney::parsePlain_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<double>("valor");
    QTest::newRow("decimal") << "250.5" << true << 250.5;
    QTest::newRow("inteiro") << "3" << true << 3.0;
    QTest::newRow("zero a esquerda") << "05" << true << 5.0;
    QTest::newRow("negativo") << "-12.25" << true << -12.25;
    QTest::newRow("espacos") << " 7.5 " << true << 7.5;
    QTest::newRow("centavos grandes") << "9999999999.99" << true << 9999999999.99;
    QTest::newRow("expoente") << "1e3" << false << 0.0;
    QTest::newRow("expoente maiusculo") << "1E3" << false << 0.0;
    QTest::newRow("brasileiro") << "1.234,56" << false << 0.0;
    QTest::newRow("virgula") << "12,5" << false << 0.0;
    QTest::newRow("dois pontos") << "1.2.3" << false << 0.0;
    QTest::newRow("ponto no fim") << "12." << false << 0.0;
    QTest::newRow("ponto no inicio") << ".5" << false << 0.0;
    // The C library's strtod would take "inf", "nan" and "0x10" as numbers, so these rows require
    // a stricter reading of the characters.
    QTest::newRow("infinito") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
    QTest::newRow("mais") << "+5" << false << 0.0;
    QTest::newRow("so menos") << "-" << false << 0.0;
    QTest::newRow("vazio") << "" << false << 0.0;
}

void TstMoney::parsePlain()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(double, valor);
    const std::optional<double> v = money::parsePlain(texto);
    QCOMPARE(v.has_value(), valido);
    // The value is compared only for accepted rows; the 0.0 in the others is a filler.
    if (valido)
        QCOMPARE(*v, valor);
}

DALMOR_TEST_MAIN(TstMoney)
#include "tst_money.moc"
