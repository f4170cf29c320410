#pragma once

// The sums of settling a commission row: the split of an amount received
// by the row's expected parts, and the balances left.
namespace acerto {

// x rounded to that many decimals by the program's one rule (money::round).
double arredonda(double x, int casas);

// The brokerage's and the producer's share of the expected total, in per
// cent rounded to one decimal (the producer's kept at single precision).
struct Percentuais {
    double corretora = 0;
    float produtor = 0;
};
// False when the expected parts add up to zero: there is no share then.
bool percentuais(double vlcorr, double vlpro, Percentuais *out);

// An amount received split by the shares, each part rounded to cents on
// its own (the two need not add up to the amount).
struct Partes {
    double corretora = 0;
    double produtor = 0;
};
Partes divide(double recebido, const Percentuais &p);

// What is still owed: expected minus paid, in whole cents.
double saldo(double previsto, double pago);

} // namespace acerto
