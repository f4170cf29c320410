#pragma once
#include "platform/report/report.h"

class QWidget;

// The notice of an automobile claim: the event, the insured vehicle, the
// driver, the workshop, up to five third parties and the remarks.
class dtrSinistroAuto : public report::Report {
public:
    dtrSinistroAuto();
    // One bound value: the claim key.
    static QString sql();
    // The claim's row with the fixed texts of the codes given and the first
    // five third parties, values passed to the report, never through SQL.
    static bool dados(QWidget *parent, qint64 chave, const QString &culpado, const QString &guincho,
                      const QString &sexo, const QString &ecivil, report::Data *out);
    static void mostra(QWidget *parent, qint64 chave, const QString &culpado, const QString &guincho,
                       const QString &sexo, const QString &ecivil);
};

// The parts of the claim query both notices share.
namespace sinistros {
// "apólice / item", the policy number alone, or "".
QString sql_napolice();
// The police report number and station joined by a blank.
QString sql_descricao_bo();
} // namespace sinistros
