#pragma once
#include "platform/report/report.h"

// The record sheet of a natural person: one page per client.
class dtrFichaCliente : public report::Report {
public:
    dtrFichaCliente();
};

// The record sheet of a company.
class dtrFichaClientePJ : public report::Report {
public:
    dtrFichaClientePJ();
};
