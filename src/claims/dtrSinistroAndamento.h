#pragma once
#include "platform/report/report.h"

class QWidget;

// A claim's progress entries, oldest first, under the client's name and
// the insured item.
class dtrSinistroAndamento : public report::Report {
public:
    dtrSinistroAndamento(const QString &cliente, const QString &seguro);
    // One bound value: the claim key.
    static QString sql();
    static void mostra(QWidget *parent, qint64 chave, const QString &cliente, bool automovel);
};
