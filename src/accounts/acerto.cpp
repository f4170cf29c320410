#include "acerto.h"

#include "platform/money/money.h"

namespace acerto {

double arredonda(double x, int casas)
{
    return money::rounded(x, casas);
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
