/*
 * Carries out the four reversal and deletion actions on the current row of a commission list
 * through one sequence. The row is captured as the list shows it, the user is asked, and a guarded
 * write compares the stored row with that capture before changing it. The return value tells the
 * caller whether to read its list again, not whether something was written.
 */
#include "estorno_comissao.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/db/guard.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"

namespace estorno_comissao {

namespace {

const QString semPagamento =
    QStringLiteral("O pagamento ao Produtor desta comissão deve ser estornado antes do recebimento !");

bool temLinha(const db::DataControl *lista)
{
    return lista->recordCount() > 0 && !lista->eof() && !lista->bof();
}

} // namespace

bool executa(QWidget *janela, db::DataControl *lista, Acao acao, const QString &pergunta)
{
    // Everything below reads the current row, so a list without one leaves here, before any
    // question.
    if (!temLinha(lista))
        return false;
    // The row as the list showed it when the question was asked.
    const db::RowSnapshot vista = lista->loaded(
        QStringLiteral("comissoes"), {QStringLiteral("vencimento"), QStringLiteral("dtrecebe"), QStringLiteral("dtpaga"),
                                      QStringLiteral("vlcorretora"), QStringLiteral("vlprodutor")});
    if (acao == Acao::EstornaRecebido && !lista->value(QStringLiteral("dtpag")).isNull()) {
        Rotinas::mensagem_aviso(semPagamento);
        return false;
    }
    const QString titulo = acao == Acao::Exclui ? QStringLiteral("Excluir") : QStringLiteral("Estornar");
    const QString texto = pergunta + QStringLiteral(" - Motivo: ") + lista->text(QStringLiteral("motivo_motivos"));
    // Any answer but Yes ends here with nothing written and no need to read the list again.
    if (ui::perguntaArriscada(janela, texto, titulo) != ui::Answer::Yes)
        return false;

    // Another workstation may have changed the row since the list was read:
    // it is read again inside the write.
    const QVariant codigo = lista->value(QStringLiteral("codcomissao"));
    // The write uses the list's own connection, so it reaches the same database the row was read
    // from.
    db::Connection &c = lista->connection();
    // A clause without capital or full stop, because it is built into the longer messages below as
    // well as handed to the guarded write.
    const QString naoFeito = acao == Acao::Exclui            ? QStringLiteral("a linha não foi excluída")
                             : acao == Acao::EstornaPagamento ? QStringLiteral("o pagamento não foi estornado")
                                                              : QStringLiteral("o recebimento não foi estornado");
    QString sql;
    // Each statement touches one row by its key. EstornaRecebimento clears both dates together, so
    // no payment date is left on a commission that is no longer received; EstornaPagamento keeps
    // the receipt, which makes a row with a non-zero producer part payable again.
    switch (acao) {
    case Acao::Exclui: sql = QStringLiteral("delete from comissoes where codcomissao = ?"); break;
    case Acao::EstornaRecebimento:
        sql = QStringLiteral("update comissoes set dtrecebe = null, dtpaga = null where codcomissao = ?");
        break;
    case Acao::EstornaRecebido: sql = QStringLiteral("update comissoes set dtrecebe = null where codcomissao = ?"); break;
    case Acao::EstornaPagamento: sql = QStringLiteral("update comissoes set dtpaga = null where codcomissao = ?"); break;
    }
    const db::Written r = db::guardedWrite(c, naoFeito, [&](db::Guard &guarda) {
        // Paid elsewhere meanwhile: said as the check before the question says it.
        if (acao == Acao::EstornaRecebido
            && !c.scalar(QStringLiteral("select dtpaga from comissoes where codcomissao = ?"), {codigo}).isNull()
            && !c.failed())
            guarda.refuse(semPagamento);
        // The order counts, and the first step to fail stops the rest: the row is compared before
        // the statement runs, so a changed row is never overwritten, and touched follows the
        // statement to catch a row that is gone.
        return guarda.unchanged(vista, QStringLiteral("A comissão foi alterada"), naoFeito) && c.exec(sql, {codigo})
            && guarda.touched(QStringLiteral("O registro foi excluído por outra estação; ") + naoFeito + u'.');
    });
    if (r) {
        // The list knows its own delete: it need not be counted to leave it.
        if (acao == Acao::Exclui)
            lista->forgetCurrent();
        return true;
    }
    // Nothing was written, yet the result is true: the list still shows the old values and must be
    // read again. A database error, below, returns false instead.
    if (r.changedElsewhere) {
        ui::recusaOutraEstacao(janela, r.refusal);
        return true;
    }
    ui::erroBanco(janela, r.refusal);
    return false;
}

} // namespace estorno_comissao
