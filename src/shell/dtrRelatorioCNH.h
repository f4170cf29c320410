#pragma once
#include "platform/report/report.h"

class QWidget;

// The clients whose driving-licence medical exam expires in a month of a
// year, ordered by the day.
class dtrRelatorioCNH : public report::Report {
public:
    dtrRelatorioCNH();
    // Two bound values: the month 1 to 12, the year.
    static QString sql();
    // Shows the list of Rotinas::wn_mes / wn_ano (nothing when the month
    // is 0, the month picker cancelled).
    static void mostra(QWidget *parent);
};
