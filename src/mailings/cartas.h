#pragma once
#include "envelopes/selecao_envio.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The letter models of the single cartas row and the letter queries that
// merge them with the client's, the policy's and the brokerage's data.
namespace cartas {

// The three columns of a kind's model: body, closing, top-margin code.
struct Colunas {
    QString corpo, final, margem;
};
// "Aniversario", "Renovacao", "Licenciamento" or "CNH"; empty names for
// any other kind.
Colunas colunas(const QString &tipo);

// The top margin of a letter in twips for a stored code: "1" 1050, "2" 1650,
// "3" 2250, "4" 2850; anything else the designed 500.
int margem_twips(const QString &codigo);
// The option a code chooses in the editors, 1 to 4; 0 for none.
int opcao_margem(const QString &codigo);

// How a letter is dated: today, or the client's birthday in today's year.
enum class Emissao { Hoje, Aniversario };

// The letters of a run of the month (chave Null), or the one letter of a
// client ("Aniversario", "CNH") or a policy ("Renovacao",
// "Licenciamento") of that run. The rows and their order are those of the
// run's list. A missing part of a joined line reads as the empty text.
// The licensing letters print mesLicenciamento as their month line.
envelopes::Consulta consulta_carta(const QString &tipo, int mes, int ano, const QVariant &chave,
                                   Emissao emissao, const QDate &hoje, const QString &mesLicenciamento = {});

// "Mês para Licenciamento: " and the name of the month in wn_mes.
QString mes_licenciamento();

} // namespace cartas
