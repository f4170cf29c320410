#pragma once
#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// Stores a confirmed posting: its commission rows and, with production, one
// cabproducao header with its premium instalments and production rows, all
// in one transaction. Amounts arrive signed as they are to be stored.
namespace lancamento {

struct Comissao {
    QDate vencimento;
    int parcela = 0;
    double corretora = 0;
    double produtor = 0;
};

struct Parcela {
    int nparcela = 0;
    QDate vencimento;
    double valor = 0;
    qint64 formapagto = 0;
};

struct Producao {
    QDate data;
    double valor = 0;
    QString tipo; // "A" lump, "P" per instalment
    int nparcela = 0;
};

struct Lancamento {
    qint64 codseguro = 0;
    QString cliente;
    QString seguro; // model, one blank, plate
    int ramo = 0;
    qint64 seguradora = 0;
    qint64 produtor = 0;
    qint64 motivo = 0;
    // Rows whose two amounts are both 0,00 are not stored.
    QList<Comissao> comissoes;

    bool comProducao = false;
    QDate dataProducao;
    int tparcelas = 0;
    QList<Parcela> parcelas;
    QList<Producao> producao;
};

// The description stored with a posting: model, one blank, plate; a Null
// part reads as empty.
QString descricao_seguro(const QString &modelo, const QString &placa);

// True when every row was stored; otherwise nothing was, and *erro holds
// the engine's reason. *chave gets the new header's key (0 without one).
bool grava(db::Connection &conexao, const Lancamento &l, QString *erro, qint64 *chave = nullptr);

} // namespace lancamento
