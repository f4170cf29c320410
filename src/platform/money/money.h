#pragma once
#include <QString>
#include <QVariant>
#include <optional>

// Money and other decimal figures (percentages) held as an exact whole
// number of their smallest unit: cents for amounts, hundredths or tenths of
// a point for percentages. Amounts never travel as text, float or %g; the
// data file keeps REAL columns, written as units / 10^decimals and read back
// with fromReal.
namespace money {

// The largest magnitude read or written: 15 digits, so every value is exact
// as a double too (9 999 999 999 999,99 for amounts).
constexpr qint64 maxUnits = 999'999'999'999'999;
// The largest amount of money the program takes, in cents: 9.999.999.999,99,
// what receiving and paying accept and a receipt can say in words.
constexpr qint64 maxAmount = 999'999'999'999;

// Reads what a Brazilian types or pastes: "1.234,56", "1234,56", "1234,5",
// "R$ 1.234,56", ",5", "12," and, when negative is allowed, "-50" or
// "R$ -50". Thousand points must group by three, the first group not
// starting with 0 ("0.100" is none); at most `decimals` digits follow the
// comma. Anything else is no value: "1,000.00", "1e308", "abc",
// "50-", "31/02/2024", an empty text, more than 15 digits.
std::optional<qint64> parse(const QString &text, int decimals = 2, bool negative = false);

// The plain text of a stored number, as a number column shows it: "250.5",
// "-3", "05"; digits with at most one "." before decimals, a "-" in front.
// No exponent, no grouping, no comma: "1e3", "1.234,56", "inf" are none.
std::optional<double> parsePlain(const QString &text);

// "1.234,56" (thousands grouped, `decimals` digits after the comma, "-" in
// front of a negative value); decimals 0 gives no comma, as every count the
// program shows in a text reads ("Confirma inclusão de 200.000 clientes ?").
QString format(qint64 units, int decimals = 2);

// The one rounding rule of the program: x to `decimals` places, an exact
// half going to the even digit, judged on x's decimal value to 15
// significant digits so binary noise (0,335 × 3) and large values
// (8 602 648,585) tie as written. Not finite gives 0; beyond maxUnits is cut
// to it.
qint64 round(double x, int decimals = 2);
// The same, as a double (units / 10^decimals).
double rounded(double x, int decimals = 2);
// numerator / denominator in whole units, worked out exactly and rounded
// once by the same rule (half to even); a zero denominator gives 0, beyond
// maxUnits is cut to it. Products of amounts and percentages go through
// here, so no intermediate result loses a cent.
qint64 quotient(__int128 numerator, __int128 denominator);

// The stored REAL of a value, and back. fromReal rounds by `round` (a value
// written by toReal comes back exactly; a stored 0,125 from an older file
// reads as 0,12, as every list, total and printed page shows it); Null
// reads as 0.
double toReal(qint64 units, int decimals = 2);
qint64 fromReal(double stored, int decimals = 2);
qint64 fromReal(const QVariant &stored, int decimals = 2);
// A figure the file keeps in single precision (the older percentages):
// rounded from its single value, so it shows the digits it was typed with
// and not the noise of its double. Null reads as 0.
qint64 fromSingle(const QVariant &stored, int decimals = 2);

} // namespace money
