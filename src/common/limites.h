#pragma once
#include <QDate>
#include <QString>

#include "platform/money/money.h"

// Bounds a brokerage recognises, shared by every window that takes money,
// percentages and dates: a value the boxes read but outside these bounds is
// refused with a message before anything is written or printed.
namespace limites {

// The empty text when a "dd/mm/yyyy" is a real date in the program's
// calendar (db::inCalendar); otherwise the field's own message, told the
// calendar's range when the date is real but outside it. The date boxes
// refuse a bad date as it is typed in (widgets::checkBoxes) with the same
// words; this check also meets an empty box and a date the window set
// itself in a box the user cannot reach.
QString confere_data(const QString &texto, const QString &mensagem);

// A percentage from 0 to 100.
bool percentual(double valor);

// The largest amount the program takes (money::maxAmount), what the words
// of a receipt can say: 9.999.999.999,99.
constexpr qint64 maior_valor_centavos = money::maxAmount;
// "9.999.999.999,99"
QString maior_valor_texto();

// Why an amount the program worked out (a commission row, a production
// figure) cannot be stored: above the largest amount, named as the field
// it comes from; the empty text when it can.
QString recusa_valor_calculado(qint64 centavos, const QString &campo);

// Why an amount cannot be printed on a receipt, in figures and in words;
// the empty text when it can.
QString recusa_valor_recibo(double valor);

} // namespace limites
