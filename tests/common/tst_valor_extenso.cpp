/*
 * Fixes how Rotinas::valor_extenso writes an amount in Portuguese words, and which word each digit
 * has in the lookup functions. The amount is rounded to cents, read in groups of three digits
 * (billions, millions, thousands, units) and followed by the currency word and the cents. The rows
 * pin wording that a grammar book might put differently, such as "Um Mil" and no "e" between
 * groups, so a change in spelling or joining shows up here.
 */
#include "support.h"

#include "common/valor_extenso.h"

#include <QApplication>
#include <QtTest>

class TstValorExtenso : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extenso_data();
    void extenso();
    void tabelas_data();
    void tabelas();
};

void TstValorExtenso::extenso_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("esperado");
    // An amount above the limit comes back as this sentence, in place of the words.
    const QString naoSuportado = QStringLiteral("Valor não Suportado pela Função");

    // Units, tens and hundreds.
    QTest::newRow("1") << 1.0 << "Um Real";
    QTest::newRow("2") << 2.0 << "Dois Reais";
    QTest::newRow("10") << 10.0 << "Dez Reais";
    QTest::newRow("13") << 13.0 << "Treze Reais";
    QTest::newRow("21") << 21.0 << "Vinte e Um Reais";
    // Exactly 100 is "Cem"; with anything after it in the group the word turns into "Cento", as in
    // the next row.
    QTest::newRow("100") << 100.0 << "Cem Reais";
    QTest::newRow("101") << 101.0 << "Cento e Um Reais";
    QTest::newRow("110") << 110.0 << "Cento e Dez Reais";
    QTest::newRow("115") << 115.0 << "Cento e Quinze Reais";
    QTest::newRow("199") << 199.0 << "Cento e Noventa e Nove Reais";
    QTest::newRow("201") << 201.0 << "Duzentos e Um Reais";
    QTest::newRow("211") << 211.0 << "Duzentos e Onze Reais";
    QTest::newRow("250") << 250.0 << "Duzentos e Cinquenta Reais";
    QTest::newRow("300") << 300.0 << "Trezentos Reais";
    QTest::newRow("999") << 999.0 << "Novecentos e Noventa e Nove Reais";

    // Thousands: no "e" after Mil nor before a hundreds word.
    QTest::newRow("1 000") << 1000.0 << "Um Mil Reais";
    QTest::newRow("1 001") << 1001.0 << "Um Mil Um Reais";
    // Each group is worded on its own: the last one is exactly 100, so it reads "Cem" even after a
    // thousand.
    QTest::newRow("1 100") << 1100.0 << "Um Mil Cem Reais";
    QTest::newRow("1 200") << 1200.0 << "Um Mil Duzentos Reais";
    QTest::newRow("2 500") << 2500.0 << "Dois Mil Quinhentos Reais";
    QTest::newRow("21 000") << 21000.0 << "Vinte e Um Mil Reais";
    QTest::newRow("101 000") << 101000.0 << "Cento e Um Mil Reais";
    // Splits into 4, 567 and 56 cents: "e" joins the words inside a group and introduces the
    // cents, but does not stand between Mil and Quinhentos.
    QTest::newRow("4 567,56") << 4567.56
                              << "Quatro Mil Quinhentos e Sessenta e Sete Reais e Cinquenta e Seis Centavos";

    // Millions and billions, with "de" only for round amounts of one of them.
    QTest::newRow("1 000 000") << 1000000.0 << "Um Milhão de Reais";
    QTest::newRow("1 000 001") << 1000001.0 << "Um Milhão Um Reais";
    // A second group that is not zero removes the "de": 1 000 000 reads "Um Milhão de Reais", this
    // one ends in plain "Reais".
    QTest::newRow("1 500 000") << 1500000.0 << "Um Milhão Quinhentos Mil Reais";
    QTest::newRow("2 000 000") << 2000000.0 << "Dois Milhões de Reais";
    QTest::newRow("11 000 000") << 11000000.0 << "Onze Milhões de Reais";
    QTest::newRow("21 000 000") << 21000000.0 << "Vinte e Um Milhões de Reais";
    QTest::newRow("101 000 000") << 101000000.0 << "Cento e Um Milhões de Reais";
    QTest::newRow("1 000 000 000") << 1000000000.0 << "Um Bilhão de Reais";
    // Millions after billions also remove the "de", although the amount has no thousands or units.
    QTest::newRow("1 500 000 000") << 1500000000.0 << "Um Bilhão Quinhentos Milhões Reais";
    QTest::newRow("2 000 000 000") << 2000000000.0 << "Dois Bilhões de Reais";
    QTest::newRow("1 000 001 000") << 1000001000.0 << "Um Bilhão Um Mil Reais";
    // Cents do not affect the "de"; only the whole part decides whether the amount is round.
    QTest::newRow("2 000 000 000,50") << 2000000000.5 << "Dois Bilhões de Reais e Cinquenta Centavos";
    QTest::newRow("maior aceito") << 9999999999.99
                                  << "Nove Bilhões Novecentos e Noventa e Nove Milhões Novecentos e Noventa e "
                                     "Nove Mil Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos";
    QTest::newRow("10 bilhões") << 10000000000.0 << naoSuportado;
    // Half a cent above the largest accepted amount is already refused; rounded to cents it would
    // need an eleventh digit before the comma.
    QTest::newRow("acima do limite por meio centavo") << 9999999999.995 << naoSuportado;

    // Cents.
    QTest::newRow("0,01") << 0.01 << "Um Centavo";
    QTest::newRow("0,05") << 0.05 << "Cinco Centavos";
    QTest::newRow("0,10") << 0.10 << "Dez Centavos";
    QTest::newRow("0,11") << 0.11 << "Onze Centavos";
    QTest::newRow("0,15") << 0.15 << "Quinze Centavos";
    QTest::newRow("0,19") << 0.19 << "Dezenove Centavos";
    QTest::newRow("0,20") << 0.20 << "Vinte Centavos";
    QTest::newRow("0,21") << 0.21 << "Vinte e Um Centavos";
    QTest::newRow("0,45") << 0.45 << "Quarenta e Cinco Centavos";
    QTest::newRow("0,99") << 0.99 << "Noventa e Nove Centavos";
    QTest::newRow("1,01") << 1.01 << "Um Real e Um Centavo";
    QTest::newRow("12,50") << 12.50 << "Doze Reais e Cinquenta Centavos";

    // Nothing to write, and amounts with more than two decimals.
    QTest::newRow("0") << 0.0 << "";
    // Negative amounts give empty text, like zero, and not the sentence for unsupported values.
    QTest::newRow("-3") << -3.0 << "";
    QTest::newRow("0,004 arredonda para nada") << 0.004 << "";
    // Half a cent goes to the even neighbour: 100.5 cents become 100, so no cents are left to
    // write.
    QTest::newRow("1,005") << 1.005 << "Um Real";
    QTest::newRow("meio centavo vai ao par") << 0.125 << "Doze Centavos";
    // 267.5 cents go to the even 268. The double nearest to 2.675 lies slightly below it, so
    // rounding its exact binary value would give 267; the decimal as written has to be rounded.
    QTest::newRow("meio centavo como escrito") << 2.675 << "Dois Reais e Sessenta e Oito Centavos";
    QTest::newRow("10,999 arredonda para onze") << 10.999 << "Onze Reais";
    QTest::newRow("0,995 arredonda para um real") << 0.995 << "Um Real";
    QTest::newRow("1,999 arredonda para dois") << 1.999 << "Dois Reais";
    // Rounding must come before the split into groups: 999.999 becomes 1000.00 and needs the
    // thousands word. In the same way 0.995 becomes 1.00 and takes the singular "Real".
    QTest::newRow("999,999 passa ao milhar") << 999.999 << "Um Mil Reais";
    QTest::newRow("0,999999 passa ao real") << 0.999999 << "Um Real";
}

void TstValorExtenso::extenso()
{
    QFETCH(double, valor);
    QFETCH(QString, esperado);
    const double antes = valor;
    QCOMPARE(Rotinas::valor_extenso(valor), esperado);
    // The caller's amount must come through unrounded, even where the words describe a rounded
    // one.
    QCOMPARE(valor, antes);
}

// One digit gives four words according to its place: 3 is Três, Treze (13), Trinta (30) and
// Trezentos (300).
void TstValorExtenso::tabelas_data()
{
    QTest::addColumn<QString>("digito");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<QString>("onzeDezenove");
    QTest::addColumn<QString>("dezena");
    QTest::addColumn<QString>("centena");
    // The hundreds word for 1 is "Cem"; the "Cento" of 101 is not what this lookup returns.
    QTest::newRow("1") << "1" << "Um" << "Onze" << "Dez" << "Cem";
    QTest::newRow("3") << "3" << "Três" << "Treze" << "Trinta" << "Trezentos";
    QTest::newRow("4") << "4" << "Quatro" << "Quatorze" << "Quarenta" << "Quatrocentos";
    QTest::newRow("6") << "6" << "Seis" << "Dezesseis" << "Sessenta" << "Seiscentos";
    QTest::newRow("9") << "9" << "Nove" << "Dezenove" << "Noventa" << "Novecentos";
    // Zero has no word in any place, and a character that is not a digit is treated the same way,
    // with empty text and no error.
    QTest::newRow("0 não tem palavra") << "0" << "" << "" << "" << "";
    QTest::newRow("não é algarismo") << "x" << "" << "" << "" << "";
}

void TstValorExtenso::tabelas()
{
    QFETCH(QString, digito);
    QFETCH(QString, unidade);
    QFETCH(QString, onzeDezenove);
    QFETCH(QString, dezena);
    QFETCH(QString, centena);
    QCOMPARE(Rotinas::extenso_unidades(digito), unidade);
    QCOMPARE(Rotinas::extenso_onze_dezenove(digito), onzeDezenove);
    QCOMPARE(Rotinas::extenso_dezenas(digito), dezena);
    QCOMPARE(Rotinas::extenso_centenas(digito), centena);
}

DALMOR_TEST_MAIN(TstValorExtenso)
#include "tst_valor_extenso.moc"
