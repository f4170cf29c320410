#include "cronograma.h"

#include "common/rotinas_datas.h"

#include "platform/money/money.h"


namespace cronograma {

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
    const double corretora = money::rounded(float(double(pc) * double(parcela) / 100.0), 2);
    const double produtor = money::rounded(float(double(pp) * double(parcela) / 100.0), 2);
    QList<Linha> linhas;
    for (int i = 1; i <= n; ++i)
        linhas.append({i, vencimento(e.primeira, i), corretora, produtor});
    return linhas;
}

QList<Linha> avulso(double corretora, double produtor, int parcelas, const QDate &primeira)
{
    QList<Linha> linhas;
    for (int i = 1; i <= parcelas; ++i)
        linhas.append({i, vencimento(primeira, i), money::rounded(corretora, 2), money::rounded(produtor, 2)});
    return linhas;
}

QList<Linha> por_grade(const Grade &e)
{
    // Cents first, then the tax; the taxed amount is rounded only as shown.
    const double fator = 1.0 - e.impostos / 100.0;
    QList<Linha> linhas;
    for (int m = 1; m <= 12; ++m) {
        const double c = money::rounded(e.premioMensal * e.porCorretora[m - 1] / 100.0, 2) * fator;
        const double p = money::rounded(e.premioMensal * e.porProdutor[m - 1] / 100.0, 2) * fator;
        linhas.append({m, vencimento(e.primeira, m), c, p});
    }
    return linhas;
}

double valor_producao(const BaseProducao &b)
{
    const int n = qMax(1, b.parcelas);
    switch (b.tipo) {
    case Tipo::Premio:
        return b.parcelada ? b.premio / n : b.premio;
    case Tipo::Avulso:
        return b.parcelada ? b.premioTotal / n : b.premioTotal;
    case Tipo::Grade:
        return b.parcelada ? b.premioMensal : n * b.premioMensal;
    }
    return 0;
}

double valor_producao_gravado(const BaseProducao &b, bool restituir)
{
    const double v = valor_producao(b);
    return money::rounded(restituir ? -v : v, 2);
}

QList<double> producao_gravada(const BaseProducao &b, bool restituir)
{
    const int n = qMax(1, b.parcelas);
    const int sinal = restituir ? -1 : 1;
    QList<double> linhas;
    if (!b.parcelada || b.tipo == Tipo::Grade) {
        const double v = money::toReal(sinal * money::round(valor_producao(b)));
        for (int i = 0; i < (b.parcelada ? n : 1); ++i)
            linhas.append(v);
        return linhas;
    }
    const qint64 total = money::round(b.tipo == Tipo::Premio ? b.premio : b.premioTotal);
    // Each row the total over n, a half cent to the even cent; the last row
    // what is left.
    qint64 parte = total / n;
    const qint64 resto = total % n;
    if (2 * resto > n || (2 * resto == n && parte % 2 != 0))
        ++parte;
    for (int i = 1; i < n; ++i)
        linhas.append(money::toReal(sinal * parte));
    linhas.append(money::toReal(sinal * (total - parte * (n - 1))));
    return linhas;
}

QDate vencimento_proposto(const QDate &d, int n, bool trintaDias)
{
    return trintaDias ? d.addDays(30LL * n) : Rotinas::soma_meses(d, n);
}

} // namespace cronograma
