#pragma once
#include <QString>

// The states of a comissoes row as SQL conditions. Every list, total and
// check of commissions uses these texts, so a row is open, to pay or
// settled in the same sense everywhere. A Null producer part counts as 0,
// so every row is either open or settled.
//
// Each condition names the columns of comissoes plainly; pass a table name
// (or alias) to qualify them when a join makes them ambiguous.
namespace estados_comissao {

enum class Estado {
    AReceber, // not received from the insurer
    Recebida, // received
    APagar, // received, producer part not paid and not zero
    Paga, // producer part paid
    EmAberto, // not received, or received with an unpaid producer part
    Quitada, // the opposite of open
};

// The condition, in parentheses, ready to join with " and ".
QString condicao(Estado estado, const QString &tabela = {});

// Settled rows received before a date; the date binds to the one "?".
QString quitada_antes(const QString &tabela = {});

// Refunds are typed and shown without sign and stored negative.
double sinal(bool restituir);
double valor_gravado(double mostrado, bool restituir);

} // namespace estados_comissao
