#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The SQL of the follow-up lists and of their printouts, apart from the
// windows. A condition travels as its text with '?' places and the values
// that go in them, in order; no typed text is ever part of the SQL.
namespace db {
class Connection;
}

namespace seguimento {

enum class Lista { Renovacao, SemVencimento, Inativos, Pendentes };
// Which policies without expiry are listed.
enum class Tipo { Ativos, Inativos, Ambos };
enum class Ordem { Vencimento, Cliente, Descricao, Apolice, Codigo };

// A condition without the word "where", with its values.
struct Condicao {
    QString texto;
    QVariantList valores;
};

// The filters of one Consulta, each applied only when its flag is on.
struct Filtros {
    bool periodo = false;
    QDate inicio, final;
    bool seguradora = false;
    QVariant codSeguradora; // Null when the register is empty: nothing found
    bool produtor = false;
    QVariant codProdutor;
    bool ramo = false;
    QVariant codRamo;
    bool cliente = false;
    QString nome;
    bool apolice = false;
    QString numero;
    Tipo tipo = Tipo::Ativos;
};

// The population of a list: renewing active policies, policies without
// expiry of the chosen kind, inactive policies, or renewing active policies
// still without a policy number. A Null activity or renewal mark qualifies
// for none but "Ativos e Inativos" without expiry.
QString condicao_base(Lista lista, Tipo tipo = Tipo::Ativos);
// The base condition followed by the filters' clauses.
Condicao condicao(Lista lista, const Filtros &f);

// The ordering (without "order by") of an option; texts sort as the
// Portuguese dictionary does, client names on their folded column.
QString ordem(Lista lista, Ordem o);
// The ordering the list opens with: the inactive list by end of cover alone.
QString ordem_inicial(Lista lista);
// The ordering remembered at load for printing.
QString ordem_padrao(Lista lista);
// The whole list query: display columns, the policy's key as
// seguros_codigo, every column of seguros and clientes. Every order reads
// the policies with their client by the client's key, so the list's keys
// are read in slices of the policies' keys, behind its first rows.
QString selecao(Lista lista, const QString &where, const QString &order);

// The printout's query over the same condition and ordering; producer and
// insurer are left-joined so a policy whose register row is gone prints.
QString selecao_relatorio(Lista lista, const QString &where, const QString &order, bool exibeCodigo);

// The client report: populations 1 to 5 and the filters of the window.
enum class Populacao { Todos = 1, TodosInativos, FiltroTodos, FiltroAtivos, FiltroInativos };
enum class Endereco { Ambos, Residencial, Comercial };
struct FiltrosClientes {
    Populacao populacao = Populacao::Todos;
    bool seguradora = false;
    QVariant codSeguradora;
    bool produtor = false;
    QVariant codProdutor;
    bool ramo = false;
    QVariant codRamo;
    bool cidade = false;
    QString textoCidade;
    Endereco endereco = Endereco::Ambos;
    bool profissao = false;
    QString textoProfissao;
    bool exibeCodigo = false;
};
// The query of the client report with its values.
Condicao selecao_clientes(const FiltrosClientes &f);

} // namespace seguimento
