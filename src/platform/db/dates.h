#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// The one place where dates cross between what the user sees ("dd/mm/yyyy")
// and what the data file holds (ISO text "yyyy-mm-dd").
namespace db {

// An empty text or the empty mask "__/__/____" is no date: a Null value.
// A text that is not a real calendar date (31/02/2024) sets *ok to false.
QVariant dateToStorage(const QString &shown, bool *ok = nullptr);
// "dd/mm/yyyy", or the empty text for Null or a value that is no date.
QString dateFromStorage(const QVariant &stored);

QVariant toStorage(const QDate &date);
QDate dateFromStorageValue(const QVariant &stored);

// "The date in <column> falls in month/year", worded so an index on the
// column serves it: stored dates sort as text in calendar order, so a
// month is a range of stored texts. month() and year() stay behind the
// range, so the rows are exactly theirs. Four placeholders, bound in the
// order of monthValues().
QString monthCondition(const QString &column);
QVariantList monthValues(int month, int year);
// A typed "dd/mm/yyyy" as a date; invalid for anything else.
QDate parseShownDate(const QString &shown);

// The calendar every date box takes and every report prints: 01/01/1900 to
// 31/12/2050. The one bound of the program; windows ask it, never their own.
QDate firstDate();
QDate lastDate();
bool inCalendar(const QDate &date);
// "A data deve estar entre 01/01/1900 e 31/12/2050.", told after a date's
// own refusal when it is real but outside the calendar.
QString calendarRangeText();
// The same for a narrower range a box takes.
QString rangeText(const QDate &first, const QDate &last);

} // namespace db
