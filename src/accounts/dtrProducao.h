#pragma once
#include "platform/report/report.h"

// The production rows of the detailed view, one line each, with their sum.
class dtrProducao : public report::Report {
public:
    dtrProducao();
};
