#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

// Every address the program prints (policy sheet, client sheet, claim
// notice, receipts, envelopes, labels, letters) is joined here.
namespace Rotinas {

// The parts present, trimmed, joined by " - ": a Null, blank or
// never-filled mask part is left out, with its separator.
QString junta_partes(const QList<QVariant> &partes);
// A stored CEP as printed: the empty text unless it holds a digit.
QString cep_impresso(const QVariant &cep);
// The one-line address: street, district, city, state, then "CEP: " and
// the CEP when it holds a digit.
QString linha_endereco(const QVariant &endereco, const QVariant &bairro, const QVariant &cidade,
                       const QVariant &estado, const QVariant &cep);
// The contact line of a letterhead: "Fone: ", "Fax: " and "E-mail: " with
// their values, each left out when empty.
QString linha_contatos(const QVariant &fone, const QVariant &fax, const QVariant &email);

} // namespace Rotinas
