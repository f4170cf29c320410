#pragma once
#include "platform/db/guard.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace db {
class Connection;
}

// What the claim windows compute and write apart from their controls.
namespace sinistros {

// The nature group of a policy's line: 1 automobile, 2 elementary lines,
// 3 personal insurance.
int grupo_natureza(int ramo);

// The fixed texts of the automobile notice; an unknown code gives "".
QString texto_culpado(const QString &codigo);
QString texto_guincho(const QString &codigo);
QString texto_sexo(const QString &codigo);
QString texto_ecivil(const QString &codigo);

// A third party's vehicle, plate, colour and insurer, each trimmed, joined
// by a blank. An unfilled plate mask counts as empty.
QString veiculo_terceiro(const QString &veiculo, const QString &placa, const QString &cor,
                         const QString &seguradora);
// What the progress report prints under the client: for a vehicle the
// model, year of manufacture/model year and plate; else the description.
QString item_segurado(bool automovel, const QString &modelo, const QString &anofab, const QString &anomod,
                      const QString &placa);

// The filters of the claims list.
struct Filtro {
    enum Status { Aberto, Encerrado, Todos };
    Status status = Aberto;
    bool periodo = false;
    QDate inicio, fim;
    QVariant seguradora; // a code, or invalid for no filter
    QVariant ramo;
    bool veiculo = false;
    QString textoVeiculo;
    bool cliente = false;
    QString textoCliente;
    QString placa; // "" for no filter
};
// The list query with its values in *valores: newest first, then by client
// name (through clientes.nomeordem, which the list fills where missing).
QString consulta_lista(const Filtro &f, QVariantList *valores);

struct Terceiro {
    QString nome, veiculo, fones, endereco, placa, cor, seguradora;
};

// One claim as the editor saves it: the cabsinistro columns but chave and
// status, and for an automobile claim its third parties in list order.
struct Gravacao {
    bool inclusao = true;
    qint64 chave = 0; // the claim changed (inclusao false)
    qint64 codseguro = 0;
    bool automovel = false;
    QVariantMap colunas;
    QList<Terceiro> terceiros;
    // An alteration: the claim and its third parties as the window loaded
    // them; the save is refused when another workstation changed either.
    db::RowSnapshot lido;
    db::RowSnapshot terceirosLidos;
};

// The claim and its third parties as they stand now, for Gravacao.
db::RowSnapshot le_sinistro(db::Connection &c, qint64 chave);
db::RowSnapshot le_terceiros(db::Connection &c, qint64 chave);

// The first text longer than its column allows, as "table.column";
// "" when every text fits.
QString coluna_excedida(const Gravacao &g);
int largura_coluna(const QString &tabela, const QString &coluna);

// Writes the claim in one unit: a new claim sets the policy's claim mark
// and gets its key from the insert; the third parties are replaced as a
// whole. Nothing is written when any step fails (*erro says why).
// The rows it points to are checked inside the unit; when another
// workstation deleted or changed them nothing is written and *recusada is
// set (*erro then says what changed).
bool grava(db::Connection &c, const Gravacao &g, qint64 *chave, QString *erro, bool *recusada = nullptr);

// A claim about to be deleted: as the list showed it (the cabsinistro
// columns it shows, and its marks of entries and third parties), and whole
// with its third parties and entries as they stood when the question was
// asked. The delete is refused when any of them changed meanwhile.
struct Exclusao {
    qint64 chave = 0;
    db::RowSnapshot listado;
    QVariant andamentoListado; // the list's _andamento
    QVariant terceirosListados; // the list's _terceiros
    db::RowSnapshot sinistro;
    db::RowSnapshot terceiros;
    db::RowSnapshot andamento;
};
Exclusao le_exclusao(db::Connection &c, qint64 chave);
// The mark of a claim's rows in andamento or terceiros (their count and
// last key), as an SQL expression on the claim's key expression.
QString marca_dependentes(const QString &tabela, const QString &chave);

// Deletes a claim with its third parties and progress log in one unit;
// *recusada tells another workstation's change from an engine error.
bool exclui(db::Connection &c, const Exclusao &e, QString *erro, bool *recusada = nullptr);

} // namespace sinistros
