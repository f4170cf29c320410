#include "limites.h"

#include "platform/db/dates.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace limites {

QDate primeiro_dia()
{
    return QDate(1900, 1, 1);
}

QDate ultimo_dia()
{
    return QDate(2050, 12, 31);
}

bool no_calendario(const QDate &data)
{
    return data.isValid() && data >= primeiro_dia() && data <= ultimo_dia();
}

QString confere_data(const QString &texto, const QString &mensagem)
{
    const QDate d = db::parseShownDate(texto);
    if (!d.isValid())
        return mensagem;
    if (!no_calendario(d))
        return mensagem + QStringLiteral(" A data deve estar entre ") + primeiro_dia().toString(QStringLiteral("dd/MM/yyyy"))
               + QStringLiteral(" e ") + ultimo_dia().toString(QStringLiteral("dd/MM/yyyy")) + u'.';
    return {};
}

std::optional<int> numero_digitado(const QString &texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = texto.trimmed();
    if (!digitos.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

bool percentual(double valor)
{
    return valor >= 0 && valor <= 100;
}

qint64 centavos(double valor)
{
    // Far past any amount the program takes: kept as a number too large,
    // never as the undefined result of an overflowing conversion.
    constexpr double limite = 1e15;
    if (std::isnan(valor))
        return 0;
    if (valor > limite)
        return std::numeric_limits<qint64>::max();
    if (valor < -limite)
        return std::numeric_limits<qint64>::min();
    return std::llround(valor * 100.0);
}

QString maior_valor_texto()
{
    return QStringLiteral("9.999.999.999,99");
}

QString recusa_valor_recibo(double valor)
{
    const qint64 c = centavos(valor);
    if (c <= 0)
        return QStringLiteral("O valor do recibo deve ser maior que zero.");
    if (c > maior_valor_centavos)
        return QStringLiteral("O valor do recibo não pode passar de R$ ") + maior_valor_texto()
               + QStringLiteral(", o maior valor que se escreve por extenso.");
    return {};
}

} // namespace limites
