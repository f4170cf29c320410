#pragma once
#include "platform/report/report.h"

#include <QString>
#include <QVariant>
#include <memory>

class QWidget;

namespace db {
class Connection;
}

// The policy sheet, "Ficha de Cliente/Seguro": the client and one policy
// on one page, in four designs by the client's kind and the line.
namespace ficha_seguro {

// The client's address on one line; empty when there is no street. A part
// left blank reads as empty, the empty postal-code mask as no code.
QString endereco(const QVariant &rua, const QVariant &bairro, const QVariant &cidade, const QVariant &estado,
                 const QVariant &cep);
QString sexo(const QVariant &sexo);
QString estado_civil(const QVariant &ecivil);
// "VIDROS - RETROVISORES - LANTERNAS", the covered ones.
QString vidros(const QVariant &vidros, const QVariant &retrovisores, const QVariant &lanternas);
QString kit_gas(const QVariant &kitgas);

// The one row the sheet prints: the client, the policy, the names of its
// insurer, producer, line and brand, the texts computed from its codes
// and, for the lines other than Auto, its coverage lines as three texts of
// one line per coverage (names, insured sums, deductibles), in the
// register's order. On failure, empty and *erro set.
report::Data dados(db::Connection &c, qint64 seguro, QString *erro);

// The design for a client of that kind ("F" a natural person, anything
// else a company) and line (1 Auto).
std::unique_ptr<report::Report> desenho(const QString &pessoa, int ramo);

// Reads the policy and shows its sheet modally; a failure to read is
// shown instead.
void mostra(QWidget *parent, qint64 seguro, const QString &pessoa, int ramo);

} // namespace ficha_seguro

class dtrFichaSeguroPFAuto : public report::Report {
public:
    dtrFichaSeguroPFAuto();
};

class dtrFichaSeguroPFRE : public report::Report {
public:
    dtrFichaSeguroPFRE();
};

class dtrFichaSeguroPJAuto : public report::Report {
public:
    dtrFichaSeguroPJAuto();
};

class dtrFichaSeguroPJRE : public report::Report {
public:
    dtrFichaSeguroPJRE();
};
