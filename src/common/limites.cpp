/*
 * Holds the limits for dates, percentages and amounts. The checks that return text give the
 * message to show, or an empty text when the value is accepted.
 */
#include "limites.h"

#include "platform/db/dates.h"
#include "platform/money/money.h"
#include "platform/widgets/numberboxes.h"


namespace limites {

QString confere_data(const QString &texto, const QString &mensagem)
{
    const QDate d = db::parseShownDate(texto);
    // Text that is no date gets the plain message; a real date out of range also gets the accepted
    // range.
    if (!d.isValid())
        return mensagem;
    if (!db::inCalendar(d))
        return mensagem + u' ' + db::calendarRangeText();
    return {};
}

bool percentual(double valor)
{
    // Both ends are accepted.
    return valor >= 0 && valor <= 100;
}

QString maior_valor_texto()
{
    return money::format(maior_valor_centavos);
}

QString recusa_valor_calculado(qint64 centavos, const QString &campo)
{
    // The limit applies to either sign, and an amount exactly on it passes.
    return centavos > maior_valor_centavos || centavos < -maior_valor_centavos ? widgets::amountOverLimit(campo)
                                                                                : QString();
}

QString recusa_valor_recibo(double valor)
{
    // Rounded before the tests, so 0.004 becomes 0 centavos and is refused as zero.
    const qint64 c = money::round(valor);
    if (c <= 0)
        return QStringLiteral("O valor do recibo deve ser maior que zero.");
    if (c > maior_valor_centavos)
        return QStringLiteral("O valor do recibo não pode passar de R$ ") + maior_valor_texto()
               + QStringLiteral(", o maior valor que se escreve por extenso.");
    return {};
}

} // namespace limites
