/*
 * Checks the dates of a policy, builds the texts stored or shown with it, and writes its coverage
 * lines, postings and commissions. The date and text functions depend only on their arguments.
 * grava_coberturas and reaponta stop at the first statement that fails, put the connection's
 * message in *erro and leave undoing the earlier statements to the caller.
 */
#include "regras_seguro.h"
#include "platform/money/money.h"

#include "platform/db/database.h"
#include "platform/db/dates.h"

#include <cmath>

namespace seguros {

QDate data_no_intervalo(const QString &texto, const QDate &minimo, const QDate &maximo)
{
    const QDate d = db::parseShownDate(texto);
    if (!d.isValid() || d < minimo || d > maximo)
        return {};
    return d;
}

qint64 folga_vigencia(const QDate &inicio, const QDate &final)
{
    // A cover from 01/01/2024 to 01/01/2025 has 366 days, so this gives -1.
    return final.daysTo(inicio.addDays(365));
}

bool vigencia_suspeita(const QDate &inicio, const QDate &final)
{
    const qint64 folga = folga_vigencia(inicio, final);
    // Exactly 20 days either way still passes; an invalid date makes daysTo give 0, which passes
    // too.
    return folga > 20 || folga < -20;
}

QString placa_gravada(const QString &digitada)
{
    // Expects no hyphen in the text: "KPQ-5870" would give "KPQ--587".
    return digitada.left(3) + QLatin1Char('-') + digitada.mid(3, 4);
}

QString texto_numero(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    bool ok = false;
    const double v = valor.toDouble(&ok);
    if (!ok)
        return valor.toString();
    // Two fixed decimals ensure a point, so trimming zeros stops there: 1500 goes through
    // "1500.00" and "1500." to "1500".
    QString t = QString::number(money::rounded(v), 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

QString descricao_endosso(const VeiculoAnterior &v)
{
    QString d = v.marca + QStringLiteral(" - ") + v.modelo;
    if (!v.anofab.isEmpty())
        d += QStringLiteral(" - Ano Fabricação: ") + v.anofab;
    if (!v.anomod.isEmpty())
        d += QStringLiteral(" - Ano Modelo: ") + v.anomod;
    if (!v.placa.isEmpty())
        d += QStringLiteral(" - Placa: ") + placa_gravada(v.placa);
    if (!v.chassi.isEmpty())
        d += QStringLiteral(" - Chassi: ") + v.chassi;
    if (!v.portas.isEmpty())
        d += QStringLiteral(" - Portas: ") + v.portas;
    return d;
}

QString historico_com_endosso(const QString &historico, const QDate &dia, const QString &descricao)
{
    return historico + QStringLiteral(" Endosso de substituição em ") + dia.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" - Veículo Anterior: ") + descricao;
}

bool grava_coberturas(db::Connection &c, qint64 seguro, const QList<LinhaCobertura> &linhas, bool apagaAntes,
                      QString *erro)
{
    // Without apagaAntes the lines add to those already stored.
    if (apagaAntes && !c.exec(QStringLiteral("delete from seguroscob where seguro = ?"), {seguro})) {
        *erro = c.lastError();
        return false;
    }
    for (const LinhaCobertura &l : linhas) {
        if (!c.exec(QStringLiteral("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, ?, ?)"),
                    {seguro, l.cobertura, money::rounded(l.valor), money::rounded(l.franq)})) {
            *erro = c.lastError();
            return false;
        }
    }
    return true;
}

bool reaponta(db::Connection &c, const Reapontamento &r, QString *erro)
{
    // The rows dated from the start of cover, and to three days before its
    // end when it has one.
    auto atualiza = [&](QString sql, const QString &data, QVariantList valores) {
        sql += QStringLiteral(" where codseguro = ? and %1 >= ?").arg(data);
        // The values are positional: those of the set clause come first, then the policy and the
        // dates in the order their conditions are added.
        valores << r.seguro << db::toStorage(r.inicio);
        if (r.final.isValid()) {
            sql += QStringLiteral(" and %1 <= ?").arg(data);
            // An end of 10/03/2025 takes in rows up to 07/03/2025.
            valores << db::toStorage(r.final.addDays(-3));
        }
        if (c.exec(sql, valores))
            return true;
        *erro = c.lastError();
        return false;
    };
    // Both columns are written whichever flag is set, so r must carry the current producer and
    // insurer even when only one changed.
    if ((r.seguradoraMudou || r.produtorMudou)
        && !atualiza(QStringLiteral("update cabproducao set codprodutor = ?, seguradora = ?"), QStringLiteral("data"),
                     {r.produtor, r.seguradora}))
        return false;
    if ((r.seguradoraMudou || r.produtorMudou || r.ramoMudou)
        && !atualiza(QStringLiteral("update comissoes set seguradora = ?, ramo = ?"), QStringLiteral("vencimento"),
                     {r.seguradora, r.ramo}))
        return false;
    return true;
}

} // namespace seguros
