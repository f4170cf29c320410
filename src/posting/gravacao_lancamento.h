#pragma once
#include "platform/db/guard.h"

#include <QDate>
#include <QList>
#include <QString>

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
    QString cancelado = QStringLiteral("N");
};

struct Producao {
    QDate data;
    double valor = 0;
    QString tipo; // "A" lump, "P" per instalment
    int nparcela = 0;
    QString cancelado = QStringLiteral("N");
};

// The rows copy the policy's client name, description (model, one blank,
// plate), line and insurer as they stand inside the unit.
struct Lancamento {
    qint64 codseguro = 0;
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

// The production rows of a posting, with the values worked out for them:
// one per premium instalment ("P", its due date and number) when the
// production is by instalment, else one lump row ("A") on the date given.
QList<Producao> linhas_producao(bool parcelada, const QList<Parcela> &parcelas, const QList<double> &valores,
                                const QDate &data);

// True when every row was stored; otherwise nothing was, and *erro holds
// the reason. *recusada tells a refusal for another workstation's change
// (a register deleted, the posting altered) from an engine error. *chave
// gets the new header's key (0 without one). The policy, the producer and
// each instalment's payment form are checked inside the unit.
bool grava(db::Connection &conexao, const Lancamento &l, QString *erro, bool *recusada = nullptr,
           qint64 *chave = nullptr);

// A stored posting as the alteration dialog reads it, and compares again
// inside its save: the header's date and reason, every instalment and every
// production row, in nparcela order.
struct LancamentoLido {
    db::RowSnapshot cabecalho; // data, motivo
    db::RowSnapshot parcelas; // nparcela, tparcela, vencimento, valor, formapagto
    db::RowSnapshot producao; // data, valorprod, tipo, nparcela
};

// False when the file could not be read (*erro says why); a posting that is
// not there reads with cabecalho.found false.
bool le_lancamento(db::Connection &conexao, qint64 chave, LancamentoLido *l, QString *erro);

// A production posting without commissions: a new one (chave 0), whose
// header copies the policy's model and insurer inside the unit, or
// the alteration of a stored one, whose header keeps its policy, producer,
// description and insurer.
struct Parcelamento {
    qint64 chave = 0;
    qint64 codseguro = 0;
    qint64 produtor = 0;
    QDate data;
    qint64 motivo = 0;
    int tparcelas = 0;
    QList<Parcela> parcelas;
    QList<Producao> producao;
    // An alteration: the posting as the dialog read it. Another
    // workstation's change since then refuses the save.
    LancamentoLido lido;
};

// Writes the posting in one transaction. An altered posting's instalments
// and production are written anew; an instalment number that still exists
// keeps its cancellation, and so does its per-instalment production row.
bool grava_parcelamento(db::Connection &conexao, const Parcelamento &p, QString *erro, bool *recusada = nullptr,
                        qint64 *chave = nullptr);

// Cancels (or reactivates) one instalment of a posting, or it and every
// later one, with the per-instalment production rows of the same numbers;
// a lump production row is left alone. One transaction.
bool cancela_parcelas(db::Connection &conexao, qint64 chave, int nparcela, bool todas, bool cancelar,
                      QString *erro, bool *recusada = nullptr);

} // namespace lancamento
