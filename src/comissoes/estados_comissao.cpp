/*
 * Builds the SQL conditions for the states of a commission from templates in which %1 stands
 * before each column name. texto picks the template, prefixo supplies the table name with its dot
 * or nothing, and the public functions add the parentheses.
 */
#include "estados_comissao.h"

namespace estados_comissao {

namespace {

QString texto(Estado estado)
{
    switch (estado) {
    case Estado::AReceber:
        return QStringLiteral("%1dtrecebe is null");
    case Estado::Recebida:
        return QStringLiteral("%1dtrecebe is not null");
    case Estado::APagar:
        return QStringLiteral("%1dtrecebe is not null and %1dtpaga is null and ifnull(%1vlprodutor, 0) <> 0");
    case Estado::Paga:
        return QStringLiteral("%1dtpaga is not null");
    case Estado::EmAberto:
        return QStringLiteral("%1dtrecebe is null or (%1dtpaga is null and ifnull(%1vlprodutor, 0) <> 0)");
    case Estado::Quitada:
        // Exactly the rows that are not open.
        return QStringLiteral("%1dtrecebe is not null and (%1dtpaga is not null or ifnull(%1vlprodutor, 0) = 0)");
    }
    return {};
}

QString prefixo(const QString &tabela)
{
    return tabela.isEmpty() ? QString() : tabela + u'.';
}

} // namespace

QString condicao(Estado estado, const QString &tabela)
{
    // arg replaces every %1 in one call. The parentheses matter for EmAberto, whose "or" would
    // otherwise bind wrongly beside a joined "and".
    return u'(' + texto(estado).arg(prefixo(tabela)) + u')';
}

QString quitada_antes(const QString &tabela)
{
    return u'(' + texto(Estado::Quitada).arg(prefixo(tabela))
        + QStringLiteral(" and %1dtrecebe < ?)").arg(prefixo(tabela));
}

double sinal(bool restituir)
{
    return restituir ? -1.0 : 1.0;
}

// Expects the unsigned amount: a refund shown as 150.00 is stored as -150.00, while one passed in
// already negative would turn positive.
double valor_gravado(double mostrado, bool restituir)
{
    return mostrado * sinal(restituir);
}

} // namespace estados_comissao
