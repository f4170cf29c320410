#pragma once
#include "platform/report/report.h"

class QWidget;

// The vehicles due for licensing in a month: one row per policy whose plate's
// final digit falls in that month by the licensing calendar (the cars'
// month, or the trucks' month for a truck). Inactive policies too; no order.
class dtrLicenciamento : public report::Report {
public:
    dtrLicenciamento();
    // Two bound values, both the month 1 to 12.
    static QString sql();
    // Shows the list of the month Rotinas::wn_mes (nothing when it is 0,
    // the month picker cancelled).
    static void mostra(QWidget *parent);
};
