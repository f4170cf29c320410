/*
 * Checks the digits of CPF and CNPJ numbers. Each check first drops the mask's separators by
 * position, then weighs the digits, derives the expected check digits and compares them with those
 * typed. The overloads taking a const text work on a copy, while the others leave the stripped
 * number in the caller's variable even when the check fails.
 */
#include "documentos.h"

#include "rotinas_datas.h"

#include <initializer_list>

namespace Rotinas {

namespace {

// A digit counts as its value; a mask's "_", a blank or a separator as 0.
int valor_de(const QString &texto, int posicao)
{
    // posicao counts from 1 and must lie inside the text; the callers test the length first.
    const QChar c = texto.at(posicao - 1);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

// The check digit of the weighted sum of characters 1 .. weights.size().
int soma_ponderada(const QString &texto, std::initializer_list<int> pesos)
{
    int soma = 0;
    int posicao = 1;
    for (int peso : pesos)
        soma += valor_de(texto, posicao++) * peso;
    return soma;
}

// Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
int digito_cpf(int soma)
{
    const int digito = 11 - soma % 11;
    return digito >= 10 ? 0 : digito;
}

int digito_cnpj(int soma)
{
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

bool valida_cpf(QString &cpf)
{
    // mid returns less when the text is short, so an incomplete number fails the length test
    // below.
    const QString tomado = cpf.mid(0, 3) + cpf.mid(4, 3) + cpf.mid(8, 3) + cpf.mid(12, 2);
    cpf = tomado;
    if (tomado.size() != 11)
        return false;
    // For 111.444.777-35 the sum is 162, remainder 8, digit 3; the second sum, which includes that
    // 3, is 204, remainder 6, digit 5.
    if (digito_cpf(soma_ponderada(tomado, {10, 9, 8, 7, 6, 5, 4, 3, 2})) != valor_de(tomado, 10))
        return false;
    return digito_cpf(soma_ponderada(tomado, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == valor_de(tomado, 11);
}

bool valida_cpf(const QString &cpf)
{
    // A non-const variable selects the other overload; passing cpf itself would call this function
    // again without end.
    QString copia = cpf;
    return valida_cpf(copia);
}

bool valida_cnpj(QString &cnpj)
{
    const QString tomado = cnpj.mid(0, 2) + cnpj.mid(3, 3) + cnpj.mid(7, 3) + cnpj.mid(11, 4)
        + cnpj.mid(16, 2);
    cnpj = tomado;
    // Needed because a number of zeros has sums of 0 and check digits of 0, and would otherwise
    // pass.
    const bool tem_numero = numero_inicial(tomado) > 0;

    if (tem_numero && tomado.size() == 8) {
        // The base's own digit: odd positions doubled, a two-digit double
        // adding the sum of its digits.
        int total = 0;
        // For the base 1234567 the terms are 2, 2, 6, 4, 1, 6 and 5, total 26, so the eighth digit
        // must be 4.
        for (int posicao = 1; posicao <= 7; ++posicao) {
            int v = valor_de(tomado, posicao);
            if (posicao % 2 == 1)
                v *= 2;
            total += v > 9 ? v / 10 + v % 10 : v;
        }
        const int resto = total % 10;
        const int digito = resto == 0 ? 0 : 10 - resto;
        return digito == valor_de(tomado, 8);
    }
    if (!tem_numero || tomado.size() != 14)
        return false;
    const int primeiro = digito_cnpj(soma_ponderada(tomado, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    const int segundo = digito_cnpj(soma_ponderada(tomado, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return primeiro == valor_de(tomado, 13) && segundo == valor_de(tomado, 14);
}

bool valida_cnpj(const QString &cnpj)
{
    QString copia = cnpj;
    return valida_cnpj(copia);
}

} // namespace Rotinas
