#include "rotinas_datas.h"

#include "rotinas.h"


namespace Rotinas {

namespace {

bool eh_branco(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

bool eh_digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The digits of the number a text begins with, blanks skipped (as the
// stored texts expect numbers to be read: " 1 2" is 12).
QString digitos_iniciais(QStringView texto)
{
    QString digitos;
    for (QChar c : texto) {
        if (eh_branco(c))
            continue;
        if (!eh_digito(c))
            break;
        digitos.append(c);
    }
    return digitos;
}

// A plain decimal text ("4567.89") as a double, read in the C locale so the
// result never depends on the environment.
double decimal_c(const QString &texto)
{
    bool ok = false;
    const double v = texto.toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

QString formata_data(const QDate &data)
{
    if (!data.isValid())
        return QString();
    return completa_zeros(QString::number(data.day()), 2) + QLatin1Char('/')
        + completa_zeros(QString::number(data.month()), 2) + QLatin1Char('/')
        + completa_zeros(QString::number(data.year()), 4);
}

QString formata_data(const QDateTime &data)
{
    return formata_data(data.date());
}

QString data_texto(const QDate &data)
{
    return formata_data(data);
}

QString data_texto(const QDateTime &data)
{
    return formata_data(data.date());
}

QString data_tres_dias_antes(const QDate &data)
{
    return data_texto(data.addDays(-3));
}

QDate soma_ano(const QDate &data)
{
    if (!data.isValid())
        return QDate();
    const int dia = (data.day() == 29 && data.month() == 2) ? 28 : data.day();
    return QDate(data.year() + 1, data.month(), dia);
}

QDate soma_meses(const QDate &data, int meses)
{
    QDate resultado;
    if (data.isValid()) {
        int ano = data.year();
        int mes = data.month();
        for (int i = 0; i < meses; ++i) {
            if (mes == 12) {
                mes = 1;
                ++ano;
            } else {
                ++mes;
            }
        }
        int dia = data.day();
        // No day makes a date in a year the calendar lacks (year 0).
        while (dia > 0 && !QDate::isValid(ano, mes, dia))
            --dia;
        if (dia > 0)
            resultado = QDate(ano, mes, dia);
    }
    wd_data_somada = resultado;
    return resultado;
}

QString completa_zeros(const QString &texto, int largura)
{
    const QString aparado = texto.trimmed();
    // Too long to pad: kept as typed rather than ending the program.
    if (aparado.size() > largura)
        return aparado;
    return QString(largura - aparado.size(), QLatin1Char('0')) + aparado;
}

double converte_valor(QString &texto)
{
    if (texto.isEmpty())
        return 0.0;
    const QString aparado = texto.trimmed();
    // No box takes that much; such a text is no amount.
    if (aparado.size() > 255)
        return 0.0;
    const bool negativo = aparado.startsWith(QLatin1Char('-'));
    QString limpo;
    limpo.reserve(aparado.size());
    for (QChar c : aparado) {
        if (c != QLatin1Char('.') && c != QLatin1Char('-'))
            limpo.append(c);
    }
    texto = limpo;

    double valor;
    const qsizetype virgula = limpo.indexOf(QLatin1Char(','));
    if (virgula < 0) {
        valor = numero_inicial(limpo);
    } else {
        QString inteiro = digitos_iniciais(QStringView(limpo).left(virgula));
        if (inteiro.isEmpty())
            inteiro = QStringLiteral("0");
        const QStringView depois = QStringView(limpo).mid(virgula + 1);
        // The n characters after the comma count as n decimal places even
        // when fewer of them are digits ("4,5,6" is 4 + 5/1000): the digits
        // read are right-aligned in n places. Reading the whole decimal text
        // at once keeps "4.567,89" the same double as the literal 4567.89.
        const QString fracao = digitos_iniciais(depois).rightJustified(depois.size(), QLatin1Char('0'));
        valor = fracao.isEmpty() ? decimal_c(inteiro) : decimal_c(inteiro + QLatin1Char('.') + fracao);
    }
    if (negativo)
        valor = -valor;
    return valor + 0.0; // no "-0" for "-" or "-0"
}

double converte_valor(const QString &texto)
{
    QString copia = texto;
    return converte_valor(copia);
}

QString nome_mes()
{
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril",
                                        "Maio", "Junho", "Julho", "Agosto",
                                        "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (wn_mes < 1 || wn_mes > 12)
        return QString();
    return QString::fromUtf8(nomes[wn_mes - 1]);
}

double numero_inicial(const QString &texto)
{
    const QString digitos = digitos_iniciais(texto);
    return digitos.isEmpty() ? 0.0 : decimal_c(digitos);
}

} // namespace Rotinas
