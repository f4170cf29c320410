#include "cronograma.h"

#include "common/rotinas_datas.h"

#include <QLocale>
#include <cfenv>
#include <cmath>

namespace cronograma {

double arredonda(double valor, int casas)
{
    const double escala = std::pow(10.0, casas);
    // Scaling can land a hair beside an exact half (0,125 × 100); judge the
    // half on the scaled value rounded to a few more digits.
    const double escalado = std::round(valor * escala * 1e6) / 1e6;
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(escalado);
    std::fesetround(modo);
    return r / escala;
}

QString formata_valor(double valor)
{
    // Half a cent away from zero, as the display format does.
    const double centavos = std::round(std::round(valor * 100.0 * 1e6) / 1e6);
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(centavos / 100.0, 'f', 2);
}

QDate vencimento(const QDate &primeira, int parcela)
{
    return Rotinas::soma_meses(primeira, parcela - 1);
}

QList<Linha> por_premio(const Premio &e)
{
    // Intermediate results in single precision, as the amounts were always
    // worked out; each amount is rounded to cents on its own.
    const float bruta = float(e.premio * e.comissao / 100.0);
    const float liquida = float(double(bruta) * (1.0 - e.impostos / 100.0));
    const int n = qMax(1, e.parcelas);
    const float parcela = float(double(liquida) / n);
    float pc = float(e.porCorretora);
    float pp = float(e.porProdutor);
    if (!e.sobre100) {
        pc = e.comissao == 0 ? 0.0f : float(e.porCorretora * 100.0 / e.comissao);
        pp = e.comissao == 0 ? 0.0f : float(e.porProdutor * 100.0 / e.comissao);
    }
    const double corretora = arredonda(float(double(pc) * double(parcela) / 100.0), 2);
    const double produtor = arredonda(float(double(pp) * double(parcela) / 100.0), 2);
    QList<Linha> linhas;
    for (int i = 1; i <= n; ++i)
        linhas.append({i, vencimento(e.primeira, i), corretora, produtor});
    return linhas;
}

QList<Linha> avulso(double corretora, double produtor, int parcelas, const QDate &primeira)
{
    QList<Linha> linhas;
    for (int i = 1; i <= parcelas; ++i)
        linhas.append({i, vencimento(primeira, i), arredonda(corretora, 2), arredonda(produtor, 2)});
    return linhas;
}

QList<Linha> por_grade(const Grade &e)
{
    // Cents first, then the tax; the taxed amount is rounded only as shown.
    const double fator = 1.0 - e.impostos / 100.0;
    QList<Linha> linhas;
    for (int m = 1; m <= 12; ++m) {
        const double c = arredonda(e.premioMensal * e.porCorretora[m - 1] / 100.0, 2) * fator;
        const double p = arredonda(e.premioMensal * e.porProdutor[m - 1] / 100.0, 2) * fator;
        linhas.append({m, vencimento(e.primeira, m), c, p});
    }
    return linhas;
}

float valor_producao(const BaseProducao &b)
{
    const int n = qMax(1, b.parcelas);
    switch (b.tipo) {
    case Tipo::Premio:
        return b.parcelada ? float(b.premio / n) : float(b.premio);
    case Tipo::Avulso:
        return b.parcelada ? float(b.premioTotal / n) : float(b.premioTotal);
    case Tipo::Grade:
        return b.parcelada ? float(b.premioMensal) : float(n * b.premioMensal);
    }
    return 0;
}

double valor_producao_gravado(const BaseProducao &b, bool restituir)
{
    const double v = valor_producao(b);
    return arredonda(restituir ? -v : v, 2);
}

QDate vencimento_proposto(const QDate &d, int n, bool trintaDias)
{
    return trintaDias ? d.addDays(30LL * n) : Rotinas::soma_meses(d, n);
}

} // namespace cronograma
