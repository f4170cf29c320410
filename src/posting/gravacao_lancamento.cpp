#include "gravacao_lancamento.h"

#include "platform/db/database.h"
#include "platform/db/dates.h"

#include <cmath>

namespace lancamento {

namespace {

bool zero(double v)
{
    return std::llround(v * 100.0) == 0;
}

} // namespace

QString descricao_seguro(const QString &modelo, const QString &placa)
{
    return modelo + u' ' + placa;
}

bool grava(db::Connection &c, const Lancamento &l, QString *erro, qint64 *chave)
{
    if (chave)
        *chave = 0;
    db::Transaction t(c);
    auto falha = [&] {
        if (erro)
            *erro = t.lastError();
        return false;
    };
    if (!t.ok())
        return falha();
    for (const Comissao &r : l.comissoes) {
        if (zero(r.corretora) && zero(r.produtor))
            continue;
        if (!c.exec(QStringLiteral("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, "
                                   "parcela, vlcorretora, vlprodutor, codprodutor, motivo) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {l.codseguro, l.cliente, l.seguro, l.ramo, l.seguradora, db::toStorage(r.vencimento), r.parcela,
                     r.corretora, r.produtor, l.produtor, l.motivo}))
            return falha();
    }
    qint64 novaChave = 0;
    if (l.comProducao) {
        if (!c.exec(QStringLiteral("insert into cabproducao (codseguro, data, codprodutor, seguro, seguradora, motivo) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {l.codseguro, db::toStorage(l.dataProducao), l.produtor, l.seguro, l.seguradora, l.motivo}))
            return falha();
        // The key from this insert, never the table's highest.
        novaChave = c.lastInsertId();
        for (const Parcela &p : l.parcelas) {
            if (!c.exec(QStringLiteral("insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, "
                                       "cancelado) values (?, ?, ?, ?, ?, ?, 'N')"),
                        {novaChave, p.nparcela, l.tparcelas, db::toStorage(p.vencimento), p.valor, p.formapagto}))
                return falha();
        }
        for (const Producao &p : l.producao) {
            if (!c.exec(QStringLiteral("insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) "
                                       "values (?, ?, ?, ?, 'N', ?)"),
                        {novaChave, db::toStorage(p.data), p.valor, p.tipo, p.nparcela}))
                return falha();
        }
    }
    if (!t.commit())
        return falha();
    if (chave)
        *chave = novaChave;
    return true;
}

} // namespace lancamento
