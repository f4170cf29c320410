/*
 * Lays the receipt out as one detail band of fixed labels and named fields, and composes the texts
 * that go with it. compoe() words the receipt for a person or a company and fits the city line to
 * its width, while the report computes nothing and prints what arrives under the names ending in
 * _recibo. compoe() also changes the shared Rotinas::wn_mes.
 */
#include "dtrRecibo.h"

#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/valor_extenso.h"
#include "platform/money/money.h"
#include "platform/widgets/maskedbox.h"

dtrRecibo::dtrRecibo()
{
    using report::fromTwips;
    name = QStringLiteral("dtrRecibo");
    caption = QStringLiteral("Recibo de Pagamento de Comissão ao Produtor");
    page.paper = QPageSize::A4;
    page.orientation = QPageLayout::Portrait;
    const double m = fromTwips(500);
    page.margins = QMarginsF(m, m, m, m);
    pageFooter.height = fromTwips(700);
    report::Band &d = detail;
    d.height = fromTwips(14580);
    // Positions come in twips and are converted here. The size of 9.75 is a default: a later
    // size() in the chain replaces it, as the 14.25 of the heading does.
    auto caixa = [&d](bool campo, const QString &t, double esquerda, double topo, double largura,
                      double altura) -> report::Item & {
        report::Item &i = campo ? d.field(t, fromTwips(esquerda), fromTwips(topo), fromTwips(largura), fromTwips(altura))
                                : d.label(t, fromTwips(esquerda), fromTwips(topo), fromTwips(largura), fromTwips(altura));
        return i.size(9.75);
    };
    caixa(false, QStringLiteral("RECIBO"), 0, 340, 10885, 397).center().bold().size(14.25);
    caixa(true, QStringLiteral("valor_recibo"), 6917, 1644, 3285, 405).right().bold().size(12);
    caixa(true, QStringLiteral("texto_recibo"), 567, 2608, 9630, 1635).wrapping();
    caixa(false, QStringLiteral("Para maior clareza, firmo o presente,"), 567, 5045, 4875, 390);
    caixa(true, QStringLiteral("cidade_recibo"), 567, 5896, 9630, 405);
    // The signature line, from 567 to 6177 twips; the producer's name starts 57 twips below it.
    d.line(fromTwips(567), fromTwips(7313), fromTwips(567 + 5610), fromTwips(7313));
    caixa(true, QStringLiteral("produtor_recibo"), 567, 7370, 9630, 390).bold();
    caixa(true, QStringLiteral("cpf_recibo"), 567, 7654, 9630, 390);
}

namespace recibo {

namespace {

// A number that is missing, empty or only its empty mask is no number.
bool tem_numero(const QString &numero)
{
    return !numero.trimmed().isEmpty() && !widgets::isEmptyMask(numero);
}

} // namespace

Textos compoe(const QString &corretora, const QString &cidade, const Produtor &p, qint64 total,
              const QString &inicio, const QString &fim, const QDate &hoje)
{
    const bool pessoa = p.pessoa == QLatin1String("F");
    const QString valor = money::format(total);
    Textos t;
    t.texto = (pessoa ? QStringLiteral("Recebi de ") : QStringLiteral("Recebemos de ")) + corretora.trimmed()
              + QStringLiteral(" a importância de R$ ") + valor + QStringLiteral(" (")
              + Rotinas::valor_extenso(money::toReal(total)).trimmed()
              + QStringLiteral("), referente a comissões de venda do período de ") + inicio + QStringLiteral(" até ")
              + fim + u'.';
    t.valor = QStringLiteral("R$ ") + valor;
    t.produtor = p.nomecompleto;
    // With no usable number t.cpf stays empty, so no bare "CPF: " or "CNPJ: " is printed.
    if (pessoa && tem_numero(p.cpf))
        t.cpf = QStringLiteral("CPF: ") + p.cpf;
    else if (!pessoa && tem_numero(p.cnpj))
        t.cpf = QStringLiteral("CNPJ: ") + p.cnpj;
    // Must come before nome_mes(), which takes no argument and names the month held in wn_mes.
    Rotinas::wn_mes = hoje.month();
    const QString data = QStringLiteral(", %1 de %2 de %3.").arg(hoje.day()).arg(Rotinas::nome_mes()).arg(hoje.year());
    // The column holds 50 characters: a long city gives way to the date.
    constexpr int Largura = 50;
    // Example: ", 5 de março de 2024." has 21 characters, so the city keeps at most 29. The qMax
    // matters because left() with a negative count returns the whole string; the second trim drops
    // a space left at the cut.
    t.cidade = cidade.trimmed().left(qMax(0, Largura - int(data.size()))).trimmed() + data;
    return t;
}

} // namespace recibo
