#pragma once
#include "consultas_contas.h"
#include "platform/report/report.h"

class QWidget;

// The printed lists of the four commission account windows: one layout,
// told apart by the account (title, first column, client field).
namespace relatorio_comissoes {

// Fills the design of the account's report.
void monta(report::Report &r, contas::Conta conta);

// The report's rows: the commission with the names of its insurer, producer,
// line, reason and policy number; with comCorretora false the brokerage's
// values print empty and total 0.
QString consulta(bool comCorretora, const QString &condicao, const QString &ordem);

} // namespace relatorio_comissoes

class dtrComissoesReceber : public report::Report {
public:
    dtrComissoesReceber() { relatorio_comissoes::monta(*this, contas::Conta::Receber); }
};

class dtrComissoesRecebidas : public report::Report {
public:
    dtrComissoesRecebidas() { relatorio_comissoes::monta(*this, contas::Conta::Recebidas); }
};

class dtrComissoesPagar : public report::Report {
public:
    dtrComissoesPagar() { relatorio_comissoes::monta(*this, contas::Conta::Pagar); }
};

class dtrComissoesPagas : public report::Report {
public:
    dtrComissoesPagas() { relatorio_comissoes::monta(*this, contas::Conta::Pagas); }
};
