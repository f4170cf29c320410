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
    // Cents × % × (100 % − tax) × share / (N × 100 %³), rounded once. As parts
    // of the commission the shares are each box over the commission
    // percentage, which then cancels out.
    const int n = qMax(1, e.parcelas);
    const __int128 liquido = __int128(e.premio) * (10000 - e.impostos);
    auto valor = [&](qint64 parte) -> qint64 {
        if (e.sobre100)
            return money::quotient(liquido * e.comissao * parte, __int128(n) * 1'000'000'000'000LL);
        return e.comissao == 0 ? 0 : money::quotient(liquido * parte, __int128(n) * 100'000'000);
    };
    const qint64 corretora = valor(e.porCorretora);
    const qint64 produtor = valor(e.porProdutor);
    QList<Linha> linhas;
    for (int i = 1; i <= n; ++i)
        linhas.append({i, vencimento(e.primeira, i), corretora, produtor});
    return linhas;
}

QList<Linha> avulso(qint64 corretora, qint64 produtor, int parcelas, const QDate &primeira)
{
    QList<Linha> linhas;
    for (int i = 1; i <= parcelas; ++i)
        linhas.append({i, vencimento(primeira, i), corretora, produtor});
    return linhas;
}

QList<Linha> por_grade(const Grade &e)
{
    // Cents first, then the tax.
    auto valor = [&](qint64 percentual) {
        const qint64 bruto = money::quotient(__int128(e.premioMensal) * percentual, 10000);
        return money::quotient(__int128(bruto) * (10000 - e.impostos), 10000);
    };
    QList<Linha> linhas;
    for (int m = 1; m <= 12; ++m)
        linhas.append({m, vencimento(e.primeira, m), valor(e.porCorretora[m - 1]), valor(e.porProdutor[m - 1])});
    return linhas;
}

QList<double> producao_gravada(const BaseProducao &b, bool restituir)
{
    const int n = qMax(1, b.parcelas);
    const qint64 sinal = restituir ? -1 : 1;
    QList<qint64> linhas;
    if (b.tipo == Tipo::Grade) {
        linhas.fill(sinal * (b.parcelada ? b.premioMensal : n * b.premioMensal), b.parcelada ? n : 1);
    } else {
        const qint64 total = sinal * (b.tipo == Tipo::Premio ? b.premio : b.premioTotal);
        // Each row the total over n, a half cent to the even cent; the last
        // row what is left.
        const qint64 parte = b.parcelada ? money::quotient(total, n) : total;
        linhas.fill(parte, b.parcelada ? n - 1 : 0);
        linhas.append(total - parte * (b.parcelada ? n - 1 : 0));
    }
    QList<double> gravadas;
    for (qint64 c : linhas)
        gravadas.append(money::toReal(c));
    return gravadas;
}

QDate vencimento_proposto(const QDate &d, int n, bool trintaDias)
{
    return trintaDias ? d.addDays(30LL * n) : Rotinas::soma_meses(d, n);
}

} // namespace cronograma
