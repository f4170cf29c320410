#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db {
class Connection;
}

// The queries of the four commission account lists: what each list holds,
// its filters with their values bound, its orderings and its totals.
namespace contas {

enum class Conta { Receber, Recebidas, Pagar, Pagas };

enum class Ordem { Data, Cliente, Descricao, Apolice, Seguradora, Ramo };

// Where the four lists differ.
struct Modelo {
    QString janela;        // frmComissoesReceber
    QString titulo;        // window caption
    QString ajuda;         // help topic
    QString estado;        // the state condition of the rows listed
    QString colunaData;    // the state date: vencimento, dtrecebe or dtpaga
    QString campoData;     // its name in the list: dtvenc, dtrec or dtpag
    QString cabecalhoData; // caption over grid position 0
    QString legendaOrdem;  // caption of optVencimento
    QString selecao;       // select list, shown columns first
    bool produtorPago = false; // lblProdutorPago beside the producer
};
const Modelo &modelo(Conta conta);

// The filter controls as they stand at "Consulta".
struct Filtro {
    bool periodo = false;
    QDate inicio;
    QDate fim;
    QVariant seguradora; // a code, or invalid when not filtered
    QVariant produtor;
    bool produtorCorretora = false; // the producer chosen is the brokerage's own row
    QVariant ramo;
    bool cliente = false;
    QString textoCliente;
    bool apolice = false;
    QString textoApolice;
};

// A where condition and the values its '?' take, in order.
struct Condicao {
    QString texto;
    QVariantList valores;
};

// The state condition joined by " and " with each filter ticked, in a fixed
// order whatever order they were ticked in. Typed texts are trimmed and bound.
Condicao condicao(Conta conta, const Filtro &filtro);

// The column list after "order by": the chosen column, then the state date.
QString ordem(Conta conta, Ordem ordem);

// The list: the commission row view over the joined policy and reason.
QString consulta_lista(Conta conta, const Condicao &condicao, const QString &ordem);

// The list's two totals, the brokerage's and the producers' parts (the
// sums of the rows' whole cents, Null with no row), read with its count
// (DataControl::setTotals).
QStringList totais();

} // namespace contas
