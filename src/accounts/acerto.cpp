#include "acerto.h"

#include <cmath>

namespace acerto {

double arredonda(double x, int casas)
{
    const double escala = std::pow(10.0, casas);
    const double v = x * escala;
    const double inteiro = std::floor(v);
    const double resto = v - inteiro;
    // A half within the noise of binary fractions counts as a half.
    constexpr double folga = 1e-7;
    double r;
    if (std::fabs(resto - 0.5) < folga)
        r = std::fmod(inteiro, 2.0) == 0 ? inteiro : inteiro + 1;
    else
        r = std::round(v);
    return r / escala;
}

bool percentuais(double vlcorr, double vlpro, Percentuais *out)
{
    const double total = vlcorr + vlpro;
    if (arredonda(total, 2) == 0)
        return false;
    out->corretora = arredonda(vlcorr * 100 / total, 1);
    out->produtor = float(arredonda(vlpro * 100 / total, 1));
    return true;
}

Partes divide(double recebido, const Percentuais &p)
{
    return {arredonda(recebido * p.corretora / 100, 2), arredonda(recebido * double(p.produtor) / 100, 2)};
}

double saldo(double previsto, double pago)
{
    return arredonda(previsto - pago, 2);
}

} // namespace acerto
