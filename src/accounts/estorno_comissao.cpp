/*
 * Deletes a commission or undoes its receipt or payment, after a confirmation. executa() keeps a
 * copy of the list's current row as the user saw it, asks, then reads the same row again inside a
 * transaction and writes only if dates and amounts still agree. A row that is gone or differs is
 * refused with a warning and the transaction is rolled back.
 */
#include "estorno_comissao.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"

#include <QSqlQuery>
#include <cmath>

namespace estorno_comissao {

namespace {

const QString semPagamento =
    QStringLiteral("O pagamento ao Produtor desta comissão deve ser estornado antes do recebimento !");

// What the question was asked about: the dates and amounts of the row.
struct Linha {
    QVariant vencimento, recebe, paga, corretora, produtor;
};

// Null matches nothing but Null; two dates that are set are compared by their text.
bool mesmaData(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

// Compares in whole cents, so 10.1 and 10.0999999 both give 1010 and count as equal. Null and 0
// still differ, because the Null test comes first.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && std::llround(a.toDouble() * 100) == std::llround(b.toDouble() * 100);
}

bool igual(const Linha &a, const Linha &b)
{
    return mesmaData(a.vencimento, b.vencimento) && mesmaData(a.recebe, b.recebe) && mesmaData(a.paga, b.paga)
           && mesmoValor(a.corretora, b.corretora) && mesmoValor(a.produtor, b.produtor);
}

bool temLinha(const db::DataControl *lista)
{
    return lista->recordCount() > 0 && !lista->eof() && !lista->bof();
}

} // namespace

// True means the list no longer matches the file: the row was written, or it turned out to be
// changed or deleted elsewhere. False means there was no row, the request was refused or declined
// before the write, or the database failed.
bool executa(QWidget *janela, db::DataControl *lista, Acao acao, const QString &pergunta)
{
    if (!temLinha(lista))
        return false;
    // Filled by position, so this order must stay that of Linha and of the select below.
    const Linha vista{lista->value(QStringLiteral("dtvenc")), lista->value(QStringLiteral("dtrec")),
                      lista->value(QStringLiteral("dtpag")), lista->value(QStringLiteral("vlcorr")),
                      lista->value(QStringLiteral("vlpro"))};
    if (acao == Acao::EstornaRecebido && !vista.paga.isNull()) {
        Rotinas::mensagem_aviso(semPagamento);
        return false;
    }
    const QString titulo = acao == Acao::Exclui ? QStringLiteral("Excluir") : QStringLiteral("Estornar");
    const QString texto = pergunta + QStringLiteral(" - Motivo: ") + lista->text(QStringLiteral("motivo_motivos"));
    if (ui::perguntaArriscada(janela, texto, titulo) != ui::Answer::Yes)
        return false;

    // Another workstation may have changed the row since the list was read:
    // it is read again inside the write.
    const QVariant codigo = lista->value(QStringLiteral("codcomissao"));
    db::Connection &c = lista->connection();
    db::Transaction unidade(c);
    if (!unidade.ok()) {
        ui::erroBanco(janela, unidade.lastError());
        return false;
    }
    QSqlQuery q = c.query(QStringLiteral("select vencimento, dtrecebe, dtpaga, vlcorretora, vlprodutor "
                                         "from comissoes where codcomissao = ?"),
                          {codigo});
    if (c.failed()) {
        const QString erro = c.lastError();
        unidade.rollback();
        ui::erroBanco(janela, erro);
        return false;
    }
    QString recusa;
    if (!q.next()) {
        recusa = QStringLiteral("O registro foi excluído por outro usuário.");
    } else {
        const Linha gravada{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
        // Tested before igual(), which would also fail here, so that a payment made meanwhile gets
        // the message that names it.
        if (acao == Acao::EstornaRecebido && !gravada.paga.isNull())
            recusa = semPagamento;
        else if (!igual(vista, gravada))
            recusa = QStringLiteral("Este lançamento de comissão foi alterado por outro usuário. "
                                    "Confira-o na lista e tente de novo.");
    }
    // Ends the select before the rollback or the write runs on the same connection.
    q.finish();
    if (!recusa.isEmpty()) {
        unidade.rollback();
        Rotinas::mensagem_aviso(recusa);
        return true;
    }
    QString sql;
    switch (acao) {
    case Acao::Exclui: sql = QStringLiteral("delete from comissoes where codcomissao = ?"); break;
    // This action clears both dates in one statement. EstornaRecebido clears dtrecebe alone, which
    // is why it is refused while dtpaga is set: the row would otherwise be paid but not received.
    case Acao::EstornaRecebimento:
        sql = QStringLiteral("update comissoes set dtrecebe = null, dtpaga = null where codcomissao = ?");
        break;
    case Acao::EstornaRecebido: sql = QStringLiteral("update comissoes set dtrecebe = null where codcomissao = ?"); break;
    case Acao::EstornaPagamento: sql = QStringLiteral("update comissoes set dtpaga = null where codcomissao = ?"); break;
    }
    QString erro;
    if (!c.exec(sql, {codigo}))
        erro = c.lastError();
    else if (!unidade.commit())
        erro = unidade.lastError();
    // A failed statement and a failed commit end alike: rollback first, then the message.
    if (!erro.isEmpty()) {
        unidade.rollback();
        ui::erroBanco(janela, erro);
        return false;
    }
    return true;
}

} // namespace estorno_comissao
