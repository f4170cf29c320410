/*
 * Writes and rereads postings: commission rows, and a cabproducao header with its parcelas and
 * producao rows. Each public writing function runs its checks and statements as one
 * db::guardedWrite unit, in which a step that returns false makes the whole unit fail. The checks
 * come first, then a new header, whose key the instalment and production rows carry. For an
 * alteration le_lancamento supplies snapshots, and grava_parcelamento compares them with the
 * database before it replaces the rows.
 */
#include "gravacao_lancamento.h"

#include "platform/db/database.h"
#include "platform/db/dates.h"
#include "platform/db/guard.h"
#include "platform/money/money.h"

#include <QHash>
#include <QSqlQuery>

namespace lancamento {

namespace {

bool zero(double v)
{
    return money::round(v) == 0;
}

// A new header; its key from the insert itself, 0 when it failed.
qint64 insere_cabecalho(db::Connection &c, qint64 codseguro, const QDate &data, qint64 produtor, const QString &seguro,
                        qint64 seguradora, qint64 motivo)
{
    // The text stored in seguro is the caller's: grava passes model and plate, grava_parcelamento
    // the model alone.
    if (!c.exec(QStringLiteral("insert into cabproducao (codseguro, data, codprodutor, seguro, seguradora, motivo) "
                               "values (?, ?, ?, ?, ?, ?)"),
                {codseguro, db::toStorage(data), produtor, seguro, seguradora, motivo}))
        return 0;
    // Must be read before the next insert on this connection, which would replace the value.
    return c.lastInsertId();
}

// Stops at the first failed insert and may leave earlier rows written, so it has to run inside a
// guardedWrite unit that undoes them. Every instalment row repeats the same tparcelas.
bool insere_linhas(db::Connection &c, qint64 chave, int tparcelas, const QList<Parcela> &parcelas,
                   const QList<Producao> &producao)
{
    for (const Parcela &p : parcelas) {
        if (!c.exec(QStringLiteral("insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, "
                                   "cancelado) values (?, ?, ?, ?, ?, ?, ?)"),
                    {chave, p.nparcela, tparcelas, db::toStorage(p.vencimento), p.valor, p.formapagto, p.cancelado}))
            return false;
    }
    for (const Producao &p : producao) {
        if (!c.exec(QStringLiteral("insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {chave, db::toStorage(p.data), p.valor, p.tipo, p.cancelado, p.nparcela}))
            return false;
    }
    return true;
}

// What a posting copies of its policy, read inside the unit: another
// workstation may have changed the policy's insurer or line since the
// window read it, and its save re-points only the rows already there.
struct DoSeguro {
    QString cliente;
    QString modelo;
    QString seguro; // model, one blank, plate
    int ramo = 0;
    qint64 seguradora = 0;
};

// The left join keeps a policy whose client record is missing: the name is then Null and reads as
// empty. A failed query and a missing policy both return false.
bool le_do_seguro(db::Connection &c, qint64 codseguro, DoSeguro *d)
{
    QSqlQuery q = c.query(QStringLiteral("select clientes.nome, seguros.modelo, seguros.placa, seguros.ramo, "
                                         "seguros.seguradora from seguros left join clientes "
                                         "on clientes.codigo = seguros.cliente where seguros.codigo = ?"),
                          {codseguro});
    if (c.failed() || !q.next())
        return false;
    d->cliente = q.value(0).toString();
    d->modelo = q.value(1).toString();
    d->seguro = descricao_seguro(d->modelo, q.value(2).toString());
    d->ramo = q.value(3).toInt();
    d->seguradora = q.value(4).toLongLong();
    return true;
}

// The producer and the payment forms were picked in the window from lists
// another workstation may have changed since.
bool confere_novo(db::Guard &g, qint64 codseguro, qint64 produtor)
{
    return g.exists(QStringLiteral("seguros"), QStringLiteral("codigo"), codseguro, QStringLiteral("O seguro foi excluído"))
        && g.existsIfSet(QStringLiteral("produtores"), QStringLiteral("codigo"), produtor,
                         QStringLiteral("O produtor foi excluído"));
}

bool confere_formas(db::Guard &g, const QList<Parcela> &parcelas)
{
    for (const Parcela &p : parcelas) {
        if (!g.existsIfSet(QStringLiteral("formapagto"), QStringLiteral("codigo"), p.formapagto,
                           QStringLiteral("A forma de pagamento foi excluída")))
            return false;
    }
    return true;
}

const QStringList ColunasCabecalho{QStringLiteral("data"), QStringLiteral("motivo")};
// The cancelado column is not among those compared: a cancellation made while the dialog was open
// does not refuse the save, and grava_parcelamento reads the current marks itself.
const QStringList ColunasParcelas{QStringLiteral("nparcela"), QStringLiteral("tparcela"), QStringLiteral("vencimento"),
                                  QStringLiteral("valor"), QStringLiteral("formapagto")};
const QStringList ColunasProducao{QStringLiteral("data"), QStringLiteral("valorprod"), QStringLiteral("tipo"),
                                  QStringLiteral("nparcela")};

} // namespace

// Joins without trimming: "Sedan" and "ABC1234" give "Sedan ABC1234", and an empty plate leaves
// the blank at the end.
QString descricao_seguro(const QString &modelo, const QString &placa)
{
    return modelo + u' ' + placa;
}

QList<Producao> linhas_producao(bool parcelada, const QList<Parcela> &parcelas, const QList<double> &valores,
                                const QDate &data)
{
    QList<Producao> linhas;
    if (!parcelada) {
        // A lump takes the first value, or 0 from an empty list, and has number 1. That number
        // does not tie it to the first instalment, so later steps look at the type as well.
        linhas.append({data, valores.value(0), QStringLiteral("A"), 1});
        return linhas;
    }
    // Pairs by position and stops at the shorter list. Each row takes its instalment's due date
    // and number, through which cancellations are matched later.
    for (qsizetype i = 0; i < parcelas.size() && i < valores.size(); ++i)
        linhas.append({parcelas[i].vencimento, valores[i], QStringLiteral("P"), parcelas[i].nparcela});
    return linhas;
}

bool le_lancamento(db::Connection &c, qint64 chave, LancamentoLido *l, QString *erro)
{
    const QString nparcela = QStringLiteral("nparcela");
    l->cabecalho = db::readRow(c, QStringLiteral("cabproducao"), QStringLiteral("chave"), chave, ColunasCabecalho);
    // Instalments and production are read just for a header that exists. failed() is asked after
    // each read, so that an error is not taken for an empty posting.
    if (!c.failed() && l->cabecalho.found) {
        l->parcelas = db::readRows(c, QStringLiteral("parcelas"), QStringLiteral("chave"), chave, nparcela, ColunasParcelas);
        if (!c.failed())
            l->producao = db::readRows(c, QStringLiteral("producao"), QStringLiteral("chave"), chave, nparcela,
                                       ColunasProducao);
    }
    if (c.failed()) {
        if (erro)
            *erro = c.lastError();
        return false;
    }
    return true;
}

bool grava(db::Connection &c, const Lancamento &l, QString *erro, bool *recusada, qint64 *chave)
{
    qint64 novaChave = 0;
    const bool ok = db::guardedWrite(c, QStringLiteral("o lançamento não foi gravado"), [&](db::Guard &g) {
        DoSeguro s;
        // Payment forms matter just when instalments will be stored. The policy's data is read
        // after its existence has been confirmed.
        if (!confere_novo(g, l.codseguro, l.produtor) || (l.comProducao && !confere_formas(g, l.parcelas))
            || !le_do_seguro(c, l.codseguro, &s))
            return false;
        for (const Comissao &r : l.comissoes) {
            // One amount is enough to keep the row: corretora 0 with produtor 25 is stored.
            if (zero(r.corretora) && zero(r.produtor))
                continue;
            if (!c.exec(QStringLiteral("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, "
                                       "parcela, vlcorretora, vlprodutor, codprodutor, motivo) "
                                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {l.codseguro, s.cliente, s.seguro, s.ramo, s.seguradora, db::toStorage(r.vencimento),
                         r.parcela, r.corretora, r.produtor, l.produtor, l.motivo}))
                return false;
        }
        // Commissions alone are a complete posting: the unit succeeds and novaChave stays 0.
        if (!l.comProducao)
            return true;
        novaChave = insere_cabecalho(c, l.codseguro, l.dataProducao, l.produtor, s.seguro, s.seguradora, l.motivo);
        return novaChave != 0 && insere_linhas(c, novaChave, l.tparcelas, l.parcelas, l.producao);
    }).into(erro, recusada);
    // A key obtained in a unit that failed afterwards belongs to no stored header, so the caller
    // gets 0.
    if (chave)
        *chave = ok ? novaChave : 0;
    return ok;
}

bool grava_parcelamento(db::Connection &c, const Parcelamento &p, QString *erro, bool *recusada, qint64 *chave)
{
    qint64 k = p.chave;
    const QString naoGravado = QStringLiteral("o lançamento não foi gravado");
    const bool ok = db::guardedWrite(c, naoGravado, [&](db::Guard &g) {
        // p is const, and an alteration has to set cancelado on the rows, so the lists are copied.
        QList<Parcela> parcelas = p.parcelas;
        QList<Producao> producao = p.producao;
        if (k == 0) {
            DoSeguro s;
            if (!confere_novo(g, p.codseguro, p.produtor) || !confere_formas(g, p.parcelas)
                || !le_do_seguro(c, p.codseguro, &s))
                return false;
            k = insere_cabecalho(c, p.codseguro, p.data, p.produtor, s.modelo, s.seguradora, p.motivo);
            return k != 0 && insere_linhas(c, k, p.tparcelas, parcelas, producao);
        }
        // The alteration writes every row of the posting anew: only over
        // the rows the dialog showed.
        if (!g.exists(QStringLiteral("cabproducao"), QStringLiteral("chave"), k, QStringLiteral("O lançamento foi excluído"))
            || !g.unchanged(p.lido.cabecalho, QStringLiteral("O lançamento foi alterado"), naoGravado)
            || !g.unchanged(p.lido.parcelas, QStringLiteral("As parcelas do lançamento foram alteradas"), naoGravado)
            || !g.unchanged(p.lido.producao, QStringLiteral("A produção do lançamento foi alterada"), naoGravado)
            || !confere_formas(g, p.parcelas))
            return false;
        if (!c.exec(QStringLiteral("update cabproducao set data = ?, motivo = ? where chave = ?"),
                    {db::toStorage(p.data), p.motivo, k})
            || !g.touched(QStringLiteral("O lançamento foi excluído por outra estação; ") + naoGravado + u'.'))
            return false;
        // Cancellations made earlier survive for the numbers still there.
        QHash<int, QString> cancelados;
        // The marks must be collected before the deletes below remove them.
        QSqlQuery q = c.query(QStringLiteral("select nparcela, cancelado from parcelas where chave = ?"), {k});
        if (c.failed())
            return false;
        while (q.next())
            cancelados.insert(q.value(0).toInt(), q.value(1).toString());
        q.finish();
        // Matched by number: with 2 stored as "S", going from three instalments to four keeps 2
        // cancelled and gives 4 an "N"; going down to one drops the mark with its row.
        for (Parcela &x : parcelas)
            x.cancelado = cancelados.value(x.nparcela) == QStringLiteral("S") ? QStringLiteral("S") : QStringLiteral("N");
        // Only "P" rows take the mark of their instalment. A lump row also has nparcela 1 and
        // would otherwise be cancelled with the first instalment.
        for (Producao &x : producao) {
            for (const Parcela &y : std::as_const(parcelas)) {
                if (x.tipo == QStringLiteral("P") && y.nparcela == x.nparcela)
                    x.cancelado = y.cancelado;
            }
        }
        // Old rows go before the new ones are inserted, because both carry the same key and the
        // delete could not tell them apart.
        return c.exec(QStringLiteral("delete from parcelas where chave = ?"), {k})
            && c.exec(QStringLiteral("delete from producao where chave = ?"), {k})
            && insere_linhas(c, k, p.tparcelas, parcelas, producao);
    }).into(erro, recusada);
    if (chave)
        *chave = ok ? k : 0;
    return ok;
}

bool cancela_parcelas(db::Connection &c, qint64 chave, int nparcela, bool todas, bool cancelar, QString *erro,
                      bool *recusada)
{
    const QString valor = cancelar ? QStringLiteral("S") : QStringLiteral("N");
    // With todas, number 3 of five covers 3, 4 and 5; otherwise 3 alone. Both updates share this
    // condition, so instalments and their production stay in step.
    const QString numeros = todas ? QStringLiteral("nparcela >= ?") : QStringLiteral("nparcela = ?");
    const QString naoFeito = cancelar ? QStringLiteral("a parcela não foi cancelada")
                                      : QStringLiteral("a parcela não foi reativada");
    // touched has to follow the update of parcelas directly. The update of producao may match no
    // row, as with a lump posting, and that is no reason to refuse.
    return db::guardedWrite(c, naoFeito, [&](db::Guard &g) {
        // No instalment of that number left: a refusal, never a success.
        return g.exists(QStringLiteral("cabproducao"), QStringLiteral("chave"), chave,
                        QStringLiteral("O lançamento foi excluído"))
            && c.exec(QStringLiteral("update parcelas set cancelado = ? where chave = ? and ") + numeros,
                      {valor, chave, nparcela})
            && g.touched(QStringLiteral("A parcela foi excluída por outra estação; ") + naoFeito + u'.')
            && c.exec(QStringLiteral("update producao set cancelado = ? where chave = ? and tipo = 'P' and ") + numeros,
                      {valor, chave, nparcela});
    }).into(erro, recusada);
}

} // namespace lancamento
