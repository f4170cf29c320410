#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// Rules of the policy form and of its saves that need no window.
namespace seguros {

// The date a box holds ("dd/mm/yyyy") when it is a real day from minimo to
// maximo, both included; an invalid date otherwise (the empty mask, a
// half-typed or impossible date, a day out of bounds).
QDate data_no_intervalo(const QString &texto, const QDate &minimo, const QDate &maximo);

// Days from the end of cover to the day 365 days after the start: 0 for
// exactly a year of 365 days, positive when the end comes earlier.
qint64 folga_vigencia(const QDate &inicio, const QDate &final);
// A cover more than 20 days away from twelve months, either way.
bool vigencia_suspeita(const QDate &inicio, const QDate &final);

// The plate as stored: characters 1 to 3, "-", characters 4 to 7 of what
// was typed ("KPQ5870" gives "KPQ-5870").
QString placa_gravada(const QString &digitada);

// A stored number as a box receives it: no thousands points, a decimal
// comma, no forced decimals (2500.7 gives "2500,7", 1500 gives "1500");
// Null gives the empty text.
QString texto_numero(const QVariant &valor);

// The replaced vehicle of an endorsement, as the history records it.
struct VeiculoAnterior {
    QString marca;
    QString modelo;
    QString anofab;
    QString anomod;
    QString placa; // as typed, without the hyphen
    QString chassi;
    QString portas;
};
QString descricao_endosso(const VeiculoAnterior &v);
// The history with the endorsement of that day appended.
QString historico_com_endosso(const QString &historico, const QDate &dia, const QString &descricao);

// One coverage line of a policy.
struct LinhaCobertura {
    qint64 cobertura = 0;
    double valor = 0;
    double franq = 0;
};

// Replaces a policy's coverage lines by those given (none: the policy is
// left without lines). Runs on the caller's unit of work.
bool grava_coberturas(db::Connection &c, qint64 seguro, const QList<LinhaCobertura> &linhas, bool apagaAntes,
                      QString *erro);

// What a plain edit carries into the postings of the cover period.
struct Reapontamento {
    qint64 seguro = 0;
    QDate inicio;
    QDate final; // invalid: a policy without renewal, no upper bound
    bool seguradoraMudou = false;
    bool produtorMudou = false;
    bool ramoMudou = false;
    qint64 seguradora = 0;
    qint64 produtor = 0;
    int ramo = 0;
};
// The postings dated, and the commissions due, from the start of cover to
// three days before its end take the new insurer (and producer, postings
// only; line, commissions only). Runs on the caller's unit of work.
bool reaponta(db::Connection &c, const Reapontamento &r, QString *erro);

} // namespace seguros
