#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// Dates as the program shows them ("dd/mm/yyyy"), dates moved by years and
// months, numbers padded with zeros, amounts typed the Brazilian way and the
// name of the month picked in the month picker. None of them shows a message
// and none depends on the locale of the environment.
namespace Rotinas {

// "dd/mm/yyyy" of the date; the time of day is ignored. An invalid date (no
// date at all) gives the empty text.
QString formata_data(const QDate &data);
QString formata_data(const QDateTime &data);
// The same text as formata_data; kept apart because callers name both.
QString data_texto(const QDate &data);
QString data_texto(const QDateTime &data);

// "dd/mm/yyyy" of the date three days earlier.
QString data_tres_dias_antes(const QDate &data);

// The same day and month one year later; 29/02 becomes 28/02 of the next
// year, so the result is always a real date.
QDate soma_ano(const QDate &data);

// The same day n months later, lowered to the month's last day where that
// day does not exist (31/01 + 1 gives 28/02 or 29/02). The day always comes
// from the argument, never from an intermediate month. A count of 0 or less
// gives the date itself. The result is also kept in wd_data_somada.
QDate soma_meses(const QDate &data, int meses);

// The trimmed text with "0" in front up to the width; a trimmed text longer
// than the width comes back as it is.
QString completa_zeros(const QString &texto, int largura);

// Reads an amount typed the Brazilian way ("4.567,89", "-12,5"). The caller's
// variable is left with the cleaned text: trimmed, without "." and "-"
// (an empty text stays as it is). Only a leading "-" makes the value
// negative; a point is only ever a thousands separator; text that is no
// number gives 0, and so does a trimmed text longer than 255 characters.
double converte_valor(QString &texto);
// The same value for a text that is not a variable of the caller (the text
// of a box): nothing is written back.
double converte_valor(const QString &texto);

// "Janeiro" to "Dezembro" for wn_mes = 1 to 12; a null text (nothing) for
// any other value, which reads as the empty text when joined.
QString nome_mes();

// The number a text begins with: blanks skipped, decimal digits taken up to
// the first other character, 0 when there are none. Help topic numbers,
// year captions and the digits of CPF and CNPJ are read this way.
double numero_inicial(const QString &texto);

} // namespace Rotinas
