/*
 * Settles commission amounts on whole numbers: each double goes through money::round first, so
 * sums, comparisons and divisions are made on integers and binary fractions cannot tip a result.
 * The shares from percentuais feed divide, while the two refusal functions judge typed amounts and
 * return the message to show.
 */
#include "acerto.h"

#include "common/limites.h"
#include "platform/money/money.h"

namespace acerto {

bool percentuais(double vlcorr, double vlpro, Percentuais *out)
{
    const qint64 corretora = money::round(vlcorr);
    const qint64 produtor = money::round(vlpro);
    const qint64 total = corretora + produtor;
    // Parts that cancel, such as 50,00 and -50,00, also end here, with out left untouched.
    if (total == 0)
        return false;
    // Tenths of a point.
    out->corretora = money::toReal(money::quotient(__int128(corretora) * 1000, total), 1);
    out->produtor = money::toReal(money::quotient(__int128(produtor) * 1000, total), 1);
    return true;
}

Partes divide(double recebido, const Percentuais &p)
{
    const __int128 centavos = money::round(recebido);
    auto parte = [&](double percentual) {
        // The share is taken in tenths of a point, hence 1000: 200,00 at 30,0 is 20000 * 300 /
        // 1000 = 6000 cents, or 60,00.
        return money::toReal(money::quotient(centavos * money::round(percentual, 1), 1000));
    };
    return {parte(p.corretora), parte(p.produtor)};
}

double saldo(double previsto, double pago)
{
    return money::rounded(previsto - pago, 2);
}

QString recusa_valor(double valor, double previsto, const QString &nome)
{
    const qint64 v = money::round(valor);
    const qint64 p = money::round(previsto);
    if (v == 0)
        return QStringLiteral("Valor recebido deve ser informado.");
    // An expected amount of zero passes both sign checks, so either sign is accepted.
    if (p > 0 && v < 0)
        return nome + QStringLiteral(" não pode ser negativo.");
    if (p < 0 && v > 0)
        return nome + QStringLiteral(" de uma restituição deve ser negativo, como o valor previsto.");
    if (v > limites::maior_valor_centavos || v < -limites::maior_valor_centavos)
        return nome + QStringLiteral(" não pode passar de ") + limites::maior_valor_texto() + u'.';
    return {};
}

QString recusa_partes(double total, double corretora, double produtor)
{
    const qint64 t = money::round(total);
    auto fora = [t](double parte) {
        const qint64 c = money::round(parte);
        // A total of -100,00 admits parts from -100,00 to 0,00; a total of zero admits only zero.
        return t >= 0 ? (c < 0 || c > t) : (c > 0 || c < t);
    };
    if (fora(corretora))
        return QStringLiteral("Valor Recebido para Corretora deve ficar entre 0,00 e o Valor Total Recebido.");
    if (fora(produtor))
        return QStringLiteral("Valor Recebido para Produtor deve ficar entre 0,00 e o Valor Total Recebido.");
    return {};
}

} // namespace acerto
