#pragma once
#include "platform/report/report.h"

class QWidget;

// The notice of a claim of any line but automobile: the event, the
// insured object and up to three affected coverages.
class dtrSinistroRE : public report::Report {
public:
    dtrSinistroRE();
    // One bound value: the claim key.
    static QString sql();
    static void mostra(QWidget *parent, qint64 chave);
};
