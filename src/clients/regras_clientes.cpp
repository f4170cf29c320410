/*
 * Turns the codes of a client row into their Portuguese labels and sorts the text of a date box
 * into empty, accepted or refused, without keeping state or touching a window.
 */
#include "regras_clientes.h"

#include "platform/db/dates.h"
#include "platform/widgets/maskedbox.h"

#include <QDate>

namespace clientes {

QString texto_sexo(const QString &sexo)
{
    if (sexo == QLatin1String("M"))
        return QStringLiteral("Masculino");
    if (sexo == QLatin1String("F"))
        return QStringLiteral("Feminino");
    return {};
}

QString texto_ecivil(const QString &ecivil)
{
    if (ecivil == QLatin1String("1"))
        return QStringLiteral("Solteiro(a)");
    if (ecivil == QLatin1String("2"))
        return QStringLiteral("Casado(a)");
    if (ecivil == QLatin1String("3"))
        return QStringLiteral("Separado(a) ou Divorciado(a)");
    if (ecivil == QLatin1String("4"))
        return QStringLiteral("Viúvo(a)");
    return {};
}

Data confere_data(const QString &caixa)
{
    // Settled before any parsing, so the caller can tell a box left alone from one holding a bad
    // date.
    if (caixa.isEmpty() || widgets::isEmptyMask(caixa))
        return Data::Vazia;
    const QDate d = db::parseShownDate(caixa);
    // A real date outside the calendar, such as 31/12/1899, is refused just like text that is no
    // date.
    if (!db::inCalendar(d))
        return Data::Invalida;
    return Data::Valida;
}

} // namespace clientes
