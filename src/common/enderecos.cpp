/*
 * Joins the parts of an address or contact line for printing. parte reduces each value to trimmed
 * text, or to nothing when it is Null or an unfilled mask, and junta_partes drops the empty ones,
 * so no separator is left dangling.
 */
#include "enderecos.h"

#include "platform/widgets/maskedbox.h"

namespace Rotinas {

namespace {
QString parte(const QVariant &v)
{
    if (v.isNull())
        return {};
    // Judged before trimming: the blanks of a blank-filled mask are its places.
    const QString t = v.toString();
    return widgets::isEmptyMask(t) ? QString() : t.trimmed();
}
} // namespace

QString junta_partes(const QList<QVariant> &partes)
{
    QStringList presentes;
    for (const QVariant &p : partes) {
        const QString t = parte(p);
        if (!t.isEmpty())
            presentes.append(t);
    }
    return presentes.join(QStringLiteral(" - "));
}

QString cep_impresso(const QVariant &cep)
{
    const QString t = parte(cep);
    // One digit is enough to return the whole text, separators included; the digits are not
    // counted.
    for (const QChar c : t)
        if (c.isDigit())
            return t;
    return {};
}

QString linha_endereco(const QVariant &endereco, const QVariant &bairro, const QVariant &cidade,
                       const QVariant &estado, const QVariant &cep)
{
    const QString codigo = cep_impresso(cep);
    // The label is added only to a CEP that exists, since "CEP: " alone would count as a part.
    // With only cidade "Santos" and estado "SP" the line is "Santos - SP".
    return junta_partes({endereco, bairro, cidade, estado,
                         codigo.isEmpty() ? QVariant() : QVariant(QStringLiteral("CEP: ") + codigo)});
}

QString linha_contatos(const QVariant &fone, const QVariant &fax, const QVariant &email)
{
    // An absent value becomes a Null without its label, so junta_partes leaves it out.
    const auto rotulado = [](const QString &rotulo, const QVariant &valor) {
        const QString t = parte(valor);
        return t.isEmpty() ? QVariant() : QVariant(rotulo + t);
    };
    return junta_partes({rotulado(QStringLiteral("Fone: "), fone), rotulado(QStringLiteral("Fax: "), fax),
                         rotulado(QStringLiteral("E-mail: "), email)});
}

} // namespace Rotinas
