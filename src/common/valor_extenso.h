#pragma once
#include <QString>

// An amount of money in Brazilian Portuguese words, every word capitalised:
// "Duzentos e Cinquenta Reais e Quarenta Centavos". Receipts print it beside
// the figure.
namespace Rotinas {

// The empty text for an amount of 0 or less (or one that rounds to 0,00),
// "Valor não Suportado pela Função" above 9999999999.99, otherwise the
// amount in words. The amount is rounded to cents first, so 10,999 reads
// "Onze Reais".
QString valor_extenso(double valor);

// The word of one digit ("1" to "9") in each table; the empty text for "0"
// or anything else.
QString extenso_unidades(const QString &digito);
QString extenso_onze_dezenove(const QString &digito);
QString extenso_dezenas(const QString &digito);
QString extenso_centenas(const QString &digito);

} // namespace Rotinas
