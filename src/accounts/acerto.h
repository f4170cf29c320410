#pragma once
#include <QString>

// The sums of settling a commission row: the split of an amount received
// by the row's expected parts, and the balances left.
namespace acerto {

// The brokerage's and the producer's share of the expected total, in per
// cent rounded to one decimal.
struct Percentuais {
    double corretora = 0;
    double produtor = 0;
};
// False when the expected parts add up to zero: there is no share then.
bool percentuais(double vlcorr, double vlpro, Percentuais *out);

// An amount received split by the shares, each part worked out exactly and
// rounded to cents on its own (the two need not add up to the amount).
struct Partes {
    double corretora = 0;
    double produtor = 0;
};
Partes divide(double recebido, const Percentuais &p);

// What is still owed: expected minus paid, in whole cents.
double saldo(double previsto, double pago);

// Why an amount cannot settle a row whose expected amount is previsto; the
// empty text when it can. It must come to at least one cent, have the
// expected amount's sign (a refund is settled in negative amounts, so the
// balance is never larger than what was expected) and stay within what a
// receipt can say in words. nome names the box ("Valor recebido").
QString recusa_valor(double valor, double previsto, const QString &nome);

// Why the parts of an amount received cannot stand; the empty text when
// they can. Each part lies between zero and the total, on the total's side.
QString recusa_partes(double total, double corretora, double produtor);

} // namespace acerto
