/*
 * Writes an amount in reais as Portuguese words. The value is rounded to whole cents, the reais
 * are split into groups of three digits, and the words are collected in one list that is joined
 * with spaces at the end. Whether an "e" is needed is decided by looking at the last word in that
 * list, so the groups must be written from the highest down. The single-digit functions read the
 * same word tables.
 */
#include "valor_extenso.h"

#include "platform/money/money.h"

#include <QStringList>

namespace Rotinas {

namespace {

// Anything but one character from "1" to "9" gives 0, which palavra turns into the null text; "0"
// therefore has no word.
int digito_de(const QString &digito)
{
    if (digito.size() != 1 || digito[0] < QLatin1Char('1') || digito[0] > QLatin1Char('9'))
        return 0;
    return digito[0].unicode() - '0';
}

QString palavra(const char *const tabela[9], int d)
{
    return (d >= 1 && d <= 9) ? QString::fromUtf8(tabela[d - 1]) : QString();
}

const char *const unidades[9] = {"Um", "Dois", "Três", "Quatro", "Cinco",
                                 "Seis", "Sete", "Oito", "Nove"};
// Indexed by the units digit: 1 is Onze, 9 is Dezenove. Ten itself is in dezenas.
const char *const onze_dezenove[9] = {"Onze", "Doze", "Treze", "Quatorze", "Quinze",
                                      "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
const char *const dezenas[9] = {"Dez", "Vinte", "Trinta", "Quarenta", "Cinquenta",
                                "Sessenta", "Setenta", "Oitenta", "Noventa"};
// Cem is used for exactly 100; escreve_grupo writes 101 to 199 with Cento.
const char *const centenas[9] = {"Cem", "Duzentos", "Trezentos", "Quatrocentos", "Quinhentos",
                                 "Seiscentos", "Setecentos", "Oitocentos", "Novecentos"};

// "e" goes between a hundreds word from Duzentos on and what follows it, and
// between a tens word from Vinte on and a units word; never after Cento e,
// Mil, Milhão or Bilhão.
bool centena_plena(const QString &w)
{
    // Starts at Duzentos: nothing follows Cem within a group, and Cento brings its own "e".
    for (int d = 2; d <= 9; ++d)
        if (w == QString::fromUtf8(centenas[d - 1]))
            return true;
    return false;
}

bool dezena_plena(const QString &w)
{
    for (int d = 2; d <= 9; ++d)
        if (w == QString::fromUtf8(dezenas[d - 1]))
            return true;
    return false;
}

QString ultima(const QStringList &palavras)
{
    // The null text for an empty list matches no table word, so an amount never begins with "e".
    return palavras.isEmpty() ? QString() : palavras.last();
}

// One group of three digits; a group of zero writes nothing.
void escreve_grupo(int grupo, QStringList &palavras)
{
    // 342 splits into 3, 4 and 2 and gives "Trezentos e Quarenta e Dois".
    const int h = grupo / 100;
    const int t = grupo / 10 % 10;
    const int u = grupo % 10;
    if (h != 0) {
        // The last word is now "e", which neither test below matches, so 105 gives "Cento e Cinco"
        // with a single "e".
        if (grupo > 100 && grupo < 200) {
            palavras << QStringLiteral("Cento") << QStringLiteral("e");
        } else {
            palavras << palavra(centenas, h);
        }
    }
    bool onze_a_dezenove = false;
    if (t != 0) {
        // With no hundreds in this group, the last word is Mil, Milhão or the like, or there is
        // none. No "e" then links two groups: 1.020 gives "Um Mil Vinte".
        if (centena_plena(ultima(palavras)))
            palavras << QStringLiteral("e");
        // 11 to 19 are one word made from both digits. The flag keeps the units from being written
        // again: 15 is "Quinze", not "Quinze Cinco".
        if (t == 1 && u != 0) {
            palavras << palavra(onze_dezenove, u);
            onze_a_dezenove = true;
        } else {
            palavras << palavra(dezenas, t);
        }
    }
    if (u != 0 && !onze_a_dezenove) {
        // Looks for hundreds as well as tens, because the tens may be zero: 25 gives "Vinte e
        // Cinco" and 205 "Duzentos e Cinco".
        const QString antes = ultima(palavras);
        if (dezena_plena(antes) || centena_plena(antes))
            palavras << QStringLiteral("e");
        palavras << palavra(unidades, u);
    }
}

} // namespace

QString extenso_unidades(const QString &digito)
{
    return palavra(unidades, digito_de(digito));
}

QString extenso_onze_dezenove(const QString &digito)
{
    return palavra(onze_dezenove, digito_de(digito));
}

QString extenso_dezenas(const QString &digito)
{
    return palavra(dezenas, digito_de(digito));
}

QString extenso_centenas(const QString &digito)
{
    return palavra(centenas, digito_de(digito));
}

QString valor_extenso(double valor)
{
    // Written as a negation so that NaN, which fails every comparison, also gives the null text,
    // like zero and negative values.
    if (!(valor > 0))
        return QString();
    // This limit keeps the billions to one digit, which is why they can be read straight from
    // unidades further down.
    if (valor > 9999999999.99)
        return QStringLiteral("Valor não Suportado pela Função");

    // Whole cents by money's rule, as the figure beside the words shows them
    // (2,675 is 2,68 in both); 10,999 carries into the reais.
    const qint64 total = money::round(valor);
    const qint64 reais = total / 100;
    const qint64 centavos = total % 100;
    // A positive value can still round to nothing: 0,004 is 0 cents.
    if (reais == 0 && centavos == 0)
        return QString();

    QStringList palavras;
    if (reais > 0) {
        const int bilhoes = static_cast<int>(reais / 1000000000);
        const int milhoes = static_cast<int>(reais / 1000000 % 1000);
        const int milhares = static_cast<int>(reais / 1000 % 1000);
        const int unidades_grupo = static_cast<int>(reais % 1000);
        if (bilhoes > 0) {
            palavras << palavra(unidades, bilhoes)
                     << (bilhoes == 1 ? QStringLiteral("Bilhão") : QStringLiteral("Bilhões"));
        }
        if (milhoes > 0) {
            escreve_grupo(milhoes, palavras);
            palavras << (milhoes == 1 ? QStringLiteral("Milhão") : QStringLiteral("Milhões"));
        }
        if (milhares > 0) {
            escreve_grupo(milhares, palavras);
            palavras << QStringLiteral("Mil");
        }
        escreve_grupo(unidades_grupo, palavras);
        // Round millions or billions take "de": 2.000.000 gives "Dois Milhões de Reais", while
        // 2.000.500 gives "Dois Milhões Quinhentos Reais".
        if (milhares == 0 && unidades_grupo == 0 && ((milhoes > 0) != (bilhoes > 0)))
            palavras << QStringLiteral("de");
        // Singular only when the whole amount is one real; the last group alone would be wrong for
        // 1.001.
        palavras << (reais == 1 ? QStringLiteral("Real") : QStringLiteral("Reais"));
    }

    if (centavos > 0) {
        // Joins the cents to the reais only when there are reais: 0,05 is just "Cinco Centavos".
        if (reais > 0)
            palavras << QStringLiteral("e");
        const int decimos = static_cast<int>(centavos / 10);
        const int centesimos = static_cast<int>(centavos % 10);
        if (decimos == 0) {
            palavras << palavra(unidades, centesimos)
                     << (centavos == 1 ? QStringLiteral("Centavo") : QStringLiteral("Centavos"));
        } else if (decimos == 1 && centesimos != 0) {
            palavras << palavra(onze_dezenove, centesimos) << QStringLiteral("Centavos");
        } else {
            // Reached by 10 and by 20 to 99: 10 gives "Dez Centavos" and 45 "Quarenta e Cinco
            // Centavos".
            palavras << palavra(dezenas, decimos);
            if (centesimos != 0)
                palavras << QStringLiteral("e") << palavra(unidades, centesimos);
            palavras << QStringLiteral("Centavos");
        }
    }
    // 1234,56 ends as "Um Mil Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos".
    return palavras.join(QLatin1Char(' '));
}

} // namespace Rotinas
