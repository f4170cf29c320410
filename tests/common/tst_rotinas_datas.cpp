/*
 * Checks the Rotinas date, zero-padding, amount, month-name and leading-number helpers through Qt
 * Test tables. A function ending in _data fills rows, and Qt Test then runs the test of the same
 * name once per row, which reads its row with QFETCH. Two helpers also work through shared
 * variables: soma_meses leaves its result in wd_data_somada, and nome_mes takes its month from
 * wn_mes, so the tests set those variables before calling. The rows fix Brazilian conventions,
 * with a comma for decimals, points for thousands and dates as dd/mm/yyyy.
 */
#include "support.h"

#include "common/rotinas.h"
#include "common/rotinas_datas.h"

#include <QApplication>
#include <QtTest>

#include <cmath>
#include <stdexcept>

class TstRotinasDatas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formataData_data();
    void formataData();
    void tresDiasAntes_data();
    void tresDiasAntes();
    void somaAno_data();
    void somaAno();
    void somaMeses_data();
    void somaMeses();
    void completaZeros_data();
    void completaZeros();
    void completaZerosMantemTextoMaiorQueLargura();
    void converteValor_data();
    void converteValor();
    void converteValorDeTextoQueNaoEVariavel();
    void converteValorIgnoraTextoLongo();
    void converteValorNaoDependeDoLocale();
    void nomeMes_data();
    void nomeMes();
    void numeroInicial_data();
    void numeroInicial();
};

// Takes day, month, year, the order of the expected texts, while QDate wants the year first:
// dma(5, 3, 2024) is 5 March 2024.
static QDate dma(int d, int m, int a)
{
    return QDate(a, m, d);
}

void TstRotinasDatas::formataData_data()
{
    QTest::addColumn<QDateTime>("data");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("5 de março") << QDateTime(dma(5, 3, 2024), QTime(0, 0)) << "05/03/2024";
    QTest::newRow("hora ignorada") << QDateTime(dma(1, 1, 2025), QTime(14, 30)) << "01/01/2025";
    QTest::newRow("fim de ano") << QDateTime(dma(31, 12, 1999), QTime(23, 59)) << "31/12/1999";
    // The year is padded to four digits, so 999 reads as 0999.
    QTest::newRow("ano de três algarismos") << QDateTime(dma(9, 9, 999), QTime(0, 0)) << "09/09/0999";
    // A null QDateTime gives empty text, and its date() is an invalid QDate, so the row covers the
    // missing date for both argument types.
    QTest::newRow("sem data") << QDateTime() << "";
}

// formata_data and data_texto must agree, for a QDateTime and for a plain QDate alike, so one
// expected text serves four calls.
void TstRotinasDatas::formataData()
{
    QFETCH(QDateTime, data);
    QFETCH(QString, esperado);
    QCOMPARE(Rotinas::formata_data(data), esperado);
    QCOMPARE(Rotinas::data_texto(data), esperado);
    QCOMPARE(Rotinas::formata_data(data.date()), esperado);
    QCOMPARE(Rotinas::data_texto(data.date()), esperado);
}

void TstRotinasDatas::tresDiasAntes_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("esperado");
    // Going back from 2 March passes 1 March and 29 February before reaching the 28th; the common
    // year in the next row has no 29th and ends on the 27th.
    QTest::newRow("ano bissexto") << dma(2, 3, 2024) << "28/02/2024";
    QTest::newRow("ano comum") << dma(2, 3, 2023) << "27/02/2023";
    QTest::newRow("virada do ano") << dma(2, 1, 2025) << "30/12/2024";
    QTest::newRow("meio do mês") << dma(10, 5, 2024) << "07/05/2024";
}

void TstRotinasDatas::tresDiasAntes()
{
    QFETCH(QDate, data);
    QFETCH(QString, esperado);
    QCOMPARE(Rotinas::data_tres_dias_antes(data), esperado);
}

void TstRotinasDatas::somaAno_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QDate>("esperado");
    QTest::newRow("dia comum") << dma(15, 8, 2024) << dma(15, 8, 2025);
    QTest::newRow("29/02 vira 28/02") << dma(29, 2, 2024) << dma(28, 2, 2025);
    QTest::newRow("28/02 antes de ano bissexto") << dma(28, 2, 2023) << dma(28, 2, 2024);
    QTest::newRow("31/12") << dma(31, 12, 2024) << dma(31, 12, 2025);
    // This row tells adding a year from adding 365 days: 365 days after 01/03/2023 is 29/02/2024,
    // not 01/03/2024.
    QTest::newRow("01/03 depois de 29/02") << dma(1, 3, 2023) << dma(1, 3, 2024);
}

void TstRotinasDatas::somaAno()
{
    QFETCH(QDate, data);
    QFETCH(QDate, esperado);
    QCOMPARE(Rotinas::soma_ano(data), esperado);
}

void TstRotinasDatas::somaMeses_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<int>("meses");
    QTest::addColumn<QDate>("esperado");
    QTest::newRow("31/01 + 1 em ano bissexto") << dma(31, 1, 2024) << 1 << dma(29, 2, 2024);
    // The day is taken from the starting date, not from a shortened month on the way; stepping
    // through 29/02 would give 29/03.
    QTest::newRow("31/01 + 2 guarda o dia 31") << dma(31, 1, 2024) << 2 << dma(31, 3, 2024);
    QTest::newRow("31/01 + 1 em ano comum") << dma(31, 1, 2023) << 1 << dma(28, 2, 2023);
    QTest::newRow("dezembro + 1") << dma(15, 12, 2024) << 1 << dma(15, 1, 2025);
    QTest::newRow("31/05 + 1") << dma(31, 5, 2024) << 1 << dma(30, 6, 2024);
    // Month 5 + 13 = 18, which is June of the next year, and day 31 is cut to June's 30.
    QTest::newRow("31/05 + 13") << dma(31, 5, 2024) << 13 << dma(30, 6, 2025);
    QTest::newRow("30/11 + 3") << dma(30, 11, 2024) << 3 << dma(28, 2, 2025);
    QTest::newRow("zero meses") << dma(10, 10, 2024) << 0 << dma(10, 10, 2024);
    // 255 months are 21 years and 3 months, so January 2024 becomes April 2045, with day 31 cut to
    // 30.
    QTest::newRow("255 meses") << dma(31, 1, 2024) << 255 << dma(30, 4, 2045);
    QTest::newRow("29/02 + 12") << dma(29, 2, 2024) << 12 << dma(28, 2, 2025);
    // 2028 is a leap year, so day 29 survives, unlike in the row above.
    QTest::newRow("29/02 + 48") << dma(29, 2, 2024) << 48 << dma(29, 2, 2028);
    // The calendar has no year 0: no date, and no endless search for a day.
    QTest::newRow("ano 0") << dma(15, 12, -1) << 1 << QDate();
}

void TstRotinasDatas::somaMeses()
{
    QFETCH(QDate, data);
    QFETCH(int, meses);
    QFETCH(QDate, esperado);
    // Seeds the shared result with a date no row expects, so the last check passes only if this
    // call stored its own result, the invalid date of the year 0 row included.
    Rotinas::wd_data_somada = dma(1, 1, 1900);
    const QDate resultado = Rotinas::soma_meses(data, meses);
    QCOMPARE(resultado, esperado);
    QCOMPARE(Rotinas::wd_data_somada, esperado);
}

void TstRotinasDatas::completaZeros_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("um algarismo") << "7" << 2 << "07";
    QTest::newRow("já na largura") << "2024" << 4 << "2024";
    QTest::newRow("brancos nas pontas") << " 7 " << 3 << "007";
    QTest::newRow("cheque de seis") << "4567" << 6 << "004567";
    // Blanks at the ends are removed before the width is measured: nine characters come down to
    // six digits and need no zeros.
    QTest::newRow("brancos não contam na largura") << "  123456 " << 6 << "123456";
    QTest::newRow("vazio") << "" << 2 << "00";
    QTest::newRow("largura zero") << "" << 0 << "";
}

void TstRotinasDatas::completaZeros()
{
    QFETCH(QString, texto);
    QFETCH(int, largura);
    QFETCH(QString, esperado);
    const QString antes = texto;
    QCOMPARE(Rotinas::completa_zeros(texto, largura), esperado);
    // Trimming and padding show up only in the returned text; the caller's variable keeps its
    // blanks.
    QCOMPARE(texto, antes);
}

// The width is a minimum: longer text loses its outer blanks but no digits.
void TstRotinasDatas::completaZerosMantemTextoMaiorQueLargura()
{
    QCOMPARE(Rotinas::completa_zeros(QStringLiteral(" 1234567 "), 6), QStringLiteral("1234567"));
    QCOMPARE(Rotinas::completa_zeros(QStringLiteral("123"), 2), QStringLiteral("123"));
}

// The limpo column is what the call leaves in the caller's variable: outer blanks, points and
// minus signs are gone, while the comma stays. The sign therefore survives only in the returned
// number.
void TstRotinasDatas::converteValor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("limpo");
    QTest::newRow("vazio") << "" << 0.0 << "";
    QTest::newRow("meio") << "0,5" << 0.5 << "0,5";
    QTest::newRow("meio negativo") << "-0,5" << -0.5 << "0,5";
    QTest::newRow("milhar") << "1.000" << 1000.0 << "1000";
    // The result fits 4 + 5/1000: digits are read up to the second comma, while all three
    // characters of "5,6" count towards the scale.
    QTest::newRow("segunda vírgula") << "4,5,6" << 4.005 << "4,5,6";
    QTest::newRow("milhar e centavos") << "4.567,89" << 4567.89 << "4567,89";
    QTest::newRow("negativo com brancos") << " -4.567,80 " << -4567.8 << "4567,80";
    QTest::newRow("um decimal") << "12,5" << 12.5 << "12,5";
    QTest::newRow("zero à esquerda nos centavos") << "12,05" << 12.05 << "12,05";
    QTest::newRow("vírgula no fim") << "12," << 12.0 << "12,";
    QTest::newRow("vírgula no fim negativo") << "-12," << -12.0 << "12,";
    QTest::newRow("ponto só separa milhar") << "1.5" << 15.0 << "15";
    QTest::newRow("menos no fim não nega") << "12-" << 12.0 << "12";
    QTest::newRow("não é número") << "abc" << 0.0 << "abc";
    QTest::newRow("só brancos") << "   " << 0.0 << "";
    QTest::newRow("sem parte inteira") << ",75" << 0.75 << ",75";
    QTest::newRow("milhões") << "1.234.567,89" << 1234567.89 << "1234567,89";
    // A letter ends the digits of the whole part, yet the decimals after the comma still count;
    // the letter stays in the text.
    QTest::newRow("letras depois dos algarismos") << "12a,5" << 12.5 << "12a,5";
    QTest::newRow("brancos no meio") << "1 234,5" << 1234.5 << "1 234,5";
    QTest::newRow("três decimais") << "10,999" << 10.999 << "10,999";
}

void TstRotinasDatas::converteValor()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QFETCH(QString, limpo);
    const double lido = Rotinas::converte_valor(texto);
    // QCOMPARE accepts doubles that differ by a tiny relative amount, so the exact == below is the
    // stricter check; 17 digits are enough to tell two neighbouring doubles apart in its message.
    QCOMPARE(lido, valor);
    // Amounts typed with cents read as the very double of the literal, so
    // sums and comparisons in cents come out right.
    QVERIFY2(lido == valor, qPrintable(QString::number(lido, 'g', 17)));
    QCOMPARE(texto, limpo);
}

// A const string or a temporary can be converted too; the value is the same, but there is no
// variable to clean, so caixa keeps its blanks, minus and point.
void TstRotinasDatas::converteValorDeTextoQueNaoEVariavel()
{
    const QString caixa = QStringLiteral(" -1.234,5 ");
    QCOMPARE(Rotinas::converte_valor(caixa), -1234.5);
    QCOMPARE(caixa, QStringLiteral(" -1.234,5 "));
    QCOMPARE(Rotinas::converte_valor(QStringLiteral("2.500,70")), 2500.7);
    // A lone minus is no amount: plain 0, never a "-0" that would show as "-0,00".
    QString menos = QStringLiteral("-");
    const double zero = Rotinas::converte_valor(menos);
    QCOMPARE(zero, 0.0);
    // 0.0 and -0.0 compare equal, so only the sign bit reveals a negative zero.
    QVERIFY(!std::signbit(zero));
    QCOMPARE(menos, QString());
}

void TstRotinasDatas::converteValorIgnoraTextoLongo()
{
    // The limit of 255 characters applies after trimming: this text has 258 with its blanks and is
    // still read, while 256 digits give 0.
    QString limite = QStringLiteral("  ") + QString(255, QLatin1Char('1')) + QStringLiteral(" ");
    QVERIFY(Rotinas::converte_valor(limite) > 1e254);
    QCOMPARE(limite.size(), 255);
    QString longo = QString(256, QLatin1Char('1'));
    QCOMPARE(Rotinas::converte_valor(longo), 0.0);
}

void TstRotinasDatas::converteValorNaoDependeDoLocale()
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const double valor = Rotinas::converte_valor(QStringLiteral("1.234,56"));
    const QString data = Rotinas::formata_data(dma(5, 3, 2024));
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the US locale in force for the tests that follow.
    QLocale::setDefault(antes);
    QCOMPARE(valor, 1234.56);
    QCOMPARE(data, QStringLiteral("05/03/2024"));
}

void TstRotinasDatas::nomeMes_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("esperado");
    const char *nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                           "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("mês %d", m) << m << QString::fromUtf8(nomes[m - 1]);
    QTest::newRow("nenhum mês") << 0 << QString();
    QTest::newRow("13") << 13 << QString();
}

void TstRotinasDatas::nomeMes()
{
    QFETCH(int, mes);
    QFETCH(QString, esperado);
    // nome_mes has no parameter, so the month must be in wn_mes before the call.
    Rotinas::wn_mes = mes;
    const QString nome = Rotinas::nome_mes();
    QCOMPARE(nome, esperado);
    // A null and an empty QString compare equal, so nullness needs its own check: 0 and 13 must
    // give a null name, which still joins to other text as nothing.
    QCOMPARE(nome.isNull(), esperado.isNull());
    QCOMPARE(QStringLiteral("Mês: ") + nome, QStringLiteral("Mês: ") + esperado);
}

void TstRotinasDatas::numeroInicial_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("esperado");
    QTest::newRow("tópico") << "155" << 155.0;
    QTest::newRow("brancos antes") << "  42" << 42.0;
    // Reading stops at the first character that is not a digit, after any leading blanks; with no
    // digit at the start, as in the empty mask below, the result is 0.
    QTest::newRow("para no primeiro que não é algarismo") << "2024 (ano)" << 2024.0;
    QTest::newRow("sem algarismos") << "abc" << 0.0;
    QTest::newRow("vazio") << "" << 0.0;
    QTest::newRow("máscara vazia") << "___.___" << 0.0;
    QTest::newRow("zeros à esquerda") << "00000018" << 18.0;
}

void TstRotinasDatas::numeroInicial()
{
    QFETCH(QString, texto);
    QFETCH(double, esperado);
    QCOMPARE(Rotinas::numero_inicial(texto), esperado);
}

DALMOR_TEST_MAIN(TstRotinasDatas)
#include "tst_rotinas_datas.moc"
