#pragma once
#include "consultas_seguimento.h"
#include "platform/report/report.h"

class QWidget;

namespace seguimento {

constexpr double Largura = 19.19; // the reports' width, cm

// The page frame of the follow-up and client reports: A4 portrait, margins
// of 500 twips, and the page header ("Data:" with the print date, the title
// centred, "Pág:" with the page number, a rule); an empty page footer of
// the height given.
void monta_moldura(report::Report &r, const QString &titulo, double rodape);

// Runs the list's printout query and shows its report modally.
void imprime_lista(QWidget *parent, Lista lista, const QString &sql, const QVariantList &valores);

} // namespace seguimento

// The renewals due, one block per policy: end of cover, client, phones,
// vehicle, code, insurer, producer, policy number and claim mark.
class dtrTodos : public report::Report {
public:
    dtrTodos();

protected:
    // The block of the lists dated by that column, with or without the
    // client's code, policy number and claim mark.
    dtrTodos(const QString &titulo, const QString &campoData, bool comApolice);
};

// The policies without expiry, dated by their start of cover.
class dtrTodosSemVencimento : public dtrTodos {
public:
    dtrTodosSemVencimento();
};

// The inactive policies: the renewal block without code, policy number and
// claim mark.
class dtrInativos : public dtrTodos {
public:
    dtrInativos();
};

// The policies awaiting their number.
class dtrApolices : public report::Report {
public:
    dtrApolices();
};

// The client report: name (or code and name), phones and both addresses.
class dtrClientes : public report::Report {
public:
    dtrClientes();
};
