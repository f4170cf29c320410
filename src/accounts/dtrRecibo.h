#pragma once
#include "platform/report/report.h"

#include <QDate>
#include <QString>

// The producer's receipt for the commissions paid to him in a period; it
// prints the receipt texts kept in the cartas row.
class dtrRecibo : public report::Report {
public:
    dtrRecibo();
};

// The receipt's texts, composed from the brokerage, the producer and the
// total paid.
namespace recibo {

struct Produtor {
    QString pessoa; // "F" a person, anything else a company
    QString nomecompleto;
    QString cpf;
    QString cnpj;
};

struct Textos {
    QString texto;
    QString valor;
    QString produtor;
    QString cidade;
    QString cpf;
};

// total is the producers' total in cents, as the list shows it; inicio
// and fim the period as typed. The city line is fitted to its 50
// characters by shortening the city, never the date. Sets wn_mes to the
// month of hoje, whose name the city line takes.
Textos compoe(const QString &corretora, const QString &cidade, const Produtor &p, qint64 total,
              const QString &inicio, const QString &fim, const QDate &hoje);

} // namespace recibo
