#include "gravacao_lancamento.h"

#include "platform/db/database.h"
#include "platform/db/dates.h"
#include "platform/db/guard.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace lancamento {

namespace {

bool zero(double v)
{
    return std::llround(v * 100.0) == 0;
}

// A new header; its key from the insert itself, 0 when it failed.
qint64 insere_cabecalho(db::Connection &c, qint64 codseguro, const QDate &data, qint64 produtor, const QString &seguro,
                        qint64 seguradora, qint64 motivo)
{
    if (!c.exec(QStringLiteral("insert into cabproducao (codseguro, data, codprodutor, seguro, seguradora, motivo) "
                               "values (?, ?, ?, ?, ?, ?)"),
                {codseguro, db::toStorage(data), produtor, seguro, seguradora, motivo}))
        return 0;
    return c.lastInsertId();
}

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

// Runs the writes as one unit: all of them, or none when one fails. The
// rows they point to are checked first, inside the unit: another
// workstation may have deleted or changed them since the window read them.
template <typename Conferencia, typename Escritas>
bool em_uma_transacao(db::Connection &c, QString *erro, bool *recusada, const QString &naoGravado,
                      Conferencia confere, Escritas escreve)
{
    QString falha;
    db::Transaction t(c);
    db::Guard guarda(c, naoGravado);
    if (t.ok() && (!confere(guarda) || !escreve(guarda))) {
        falha = !guarda.ok() ? guarda.refusal() : c.lastError();
        if (falha.isEmpty())
            falha = QStringLiteral("O arquivo de dados não aceitou a gravação.");
    }
    const bool gravou = t.finish(falha);
    if (erro)
        *erro = falha;
    if (recusada)
        *recusada = !gravou && guarda.changedElsewhere();
    return gravou;
}

// A posting belongs to its policy: the insurer and reason it copies are the
// policy's and stay with it. The producer and the payment forms were picked
// in the window from lists another workstation may have changed since.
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
const QStringList ColunasParcelas{QStringLiteral("nparcela"), QStringLiteral("tparcela"), QStringLiteral("vencimento"),
                                  QStringLiteral("valor"), QStringLiteral("formapagto")};
const QStringList ColunasProducao{QStringLiteral("data"), QStringLiteral("valorprod"), QStringLiteral("tipo"),
                                  QStringLiteral("nparcela")};

} // namespace

QString descricao_seguro(const QString &modelo, const QString &placa)
{
    return modelo + u' ' + placa;
}

QList<Producao> linhas_producao(bool parcelada, const QList<Parcela> &parcelas, const QList<double> &valores,
                                const QDate &data)
{
    QList<Producao> linhas;
    if (!parcelada) {
        linhas.append({data, valores.value(0), QStringLiteral("A"), 1});
        return linhas;
    }
    for (qsizetype i = 0; i < parcelas.size() && i < valores.size(); ++i)
        linhas.append({parcelas[i].vencimento, valores[i], QStringLiteral("P"), parcelas[i].nparcela});
    return linhas;
}

bool le_lancamento(db::Connection &c, qint64 chave, LancamentoLido *l, QString *erro)
{
    const QString nparcela = QStringLiteral("nparcela");
    l->cabecalho = db::readRow(c, QStringLiteral("cabproducao"), QStringLiteral("chave"), chave, ColunasCabecalho);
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
    const bool ok = em_uma_transacao(
        c, erro, recusada, QStringLiteral("o lançamento não foi gravado"),
        [&](db::Guard &g) {
            return confere_novo(g, l.codseguro, l.produtor) && (!l.comProducao || confere_formas(g, l.parcelas));
        },
        [&](db::Guard &) {
        for (const Comissao &r : l.comissoes) {
            if (zero(r.corretora) && zero(r.produtor))
                continue;
            if (!c.exec(QStringLiteral("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, "
                                       "parcela, vlcorretora, vlprodutor, codprodutor, motivo) "
                                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {l.codseguro, l.cliente, l.seguro, l.ramo, l.seguradora, db::toStorage(r.vencimento),
                         r.parcela, r.corretora, r.produtor, l.produtor, l.motivo}))
                return false;
        }
        if (!l.comProducao)
            return true;
        novaChave = insere_cabecalho(c, l.codseguro, l.dataProducao, l.produtor, l.seguro, l.seguradora, l.motivo);
        return novaChave != 0 && insere_linhas(c, novaChave, l.tparcelas, l.parcelas, l.producao);
    });
    if (chave)
        *chave = ok ? novaChave : 0;
    return ok;
}

bool grava_parcelamento(db::Connection &c, const Parcelamento &p, QString *erro, bool *recusada, qint64 *chave)
{
    qint64 k = p.chave;
    const QString naoGravado = QStringLiteral("o lançamento não foi gravado");
    const bool ok = em_uma_transacao(
        c, erro, recusada, naoGravado,
        [&](db::Guard &g) {
            if (k == 0)
                return confere_novo(g, p.codseguro, p.produtor) && confere_formas(g, p.parcelas);
            // The alteration writes every row of the posting anew: only over
            // the rows the dialog showed.
            return g.exists(QStringLiteral("cabproducao"), QStringLiteral("chave"), k,
                            QStringLiteral("O lançamento foi excluído"))
                && g.unchanged(p.lido.cabecalho, QStringLiteral("O lançamento foi alterado"), naoGravado)
                && g.unchanged(p.lido.parcelas, QStringLiteral("As parcelas do lançamento foram alteradas"), naoGravado)
                && g.unchanged(p.lido.producao, QStringLiteral("A produção do lançamento foi alterada"), naoGravado)
                && confere_formas(g, p.parcelas);
        },
        [&](db::Guard &g) {
        QList<Parcela> parcelas = p.parcelas;
        QList<Producao> producao = p.producao;
        if (k == 0) {
            k = insere_cabecalho(c, p.codseguro, p.data, p.produtor, p.seguro, p.seguradora, p.motivo);
            return k != 0 && insere_linhas(c, k, p.tparcelas, parcelas, producao);
        }
        if (!c.exec(QStringLiteral("update cabproducao set data = ?, motivo = ? where chave = ?"),
                    {db::toStorage(p.data), p.motivo, k})
            || !g.touched(QStringLiteral("O lançamento foi excluído por outra estação; ") + naoGravado + u'.'))
            return false;
        // Cancellations made earlier survive for the numbers still there.
        QHash<int, QString> cancelados;
        QSqlQuery q = c.query(QStringLiteral("select nparcela, cancelado from parcelas where chave = ?"), {k});
        if (c.failed())
            return false;
        while (q.next())
            cancelados.insert(q.value(0).toInt(), q.value(1).toString());
        q.finish();
        for (Parcela &x : parcelas)
            x.cancelado = cancelados.value(x.nparcela) == QStringLiteral("S") ? QStringLiteral("S") : QStringLiteral("N");
        for (Producao &x : producao) {
            for (const Parcela &y : std::as_const(parcelas)) {
                if (x.tipo == QStringLiteral("P") && y.nparcela == x.nparcela)
                    x.cancelado = y.cancelado;
            }
        }
        return c.exec(QStringLiteral("delete from parcelas where chave = ?"), {k})
            && c.exec(QStringLiteral("delete from producao where chave = ?"), {k})
            && insere_linhas(c, k, p.tparcelas, parcelas, producao);
    });
    if (chave)
        *chave = ok ? k : 0;
    return ok;
}

bool cancela_parcelas(db::Connection &c, qint64 chave, int nparcela, bool todas, bool cancelar, QString *erro,
                      bool *recusada)
{
    const QString valor = cancelar ? QStringLiteral("S") : QStringLiteral("N");
    const QString numeros = todas ? QStringLiteral("nparcela >= ?") : QStringLiteral("nparcela = ?");
    const QString naoFeito = cancelar ? QStringLiteral("a parcela não foi cancelada")
                                      : QStringLiteral("a parcela não foi reativada");
    return em_uma_transacao(
        c, erro, recusada, naoFeito,
        [&](db::Guard &g) {
            return g.exists(QStringLiteral("cabproducao"), QStringLiteral("chave"), chave,
                            QStringLiteral("O lançamento foi excluído"));
        },
        [&](db::Guard &g) {
        // No instalment of that number left: a refusal, never a success.
        return c.exec(QStringLiteral("update parcelas set cancelado = ? where chave = ? and ") + numeros,
                      {valor, chave, nparcela})
            && g.touched(QStringLiteral("A parcela foi excluída por outra estação; ") + naoFeito + u'.')
            && c.exec(QStringLiteral("update producao set cancelado = ? where chave = ? and tipo = 'P' and ") + numeros,
                      {valor, chave, nparcela});
    });
}

} // namespace lancamento
