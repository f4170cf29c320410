#pragma once
#include "platform/report/report.h"

// The instalments falling due, one line each, in the order of the list.
class dtrParcelas : public report::Report {
public:
    dtrParcelas();
};
