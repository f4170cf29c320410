/*
 * Takes one commission of 70,00 plus 30,00 through receipt and payment in frmLancaComissoes,
 * checking the database and the open list after each settlement. The policy and its row are
 * inserted with SQL, and each handler queued on ModalDriver fills in the dialog opened by the
 * click that follows it. The receipt has to come first: it leaves the row open because the
 * producer is still unpaid, and the payment then takes it off the list.
 */
#include "support.h"

#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "posting/frmLancaComissoes.h"

#include <QApplication>
#include <QtTest>

using namespace testsupport;

// The policy's commission window opens the receipt and payment dialogs
// through its own buttons, on the row current in its open list.
class TstAcertoLancamento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recebeEPagaPelaJanelaDoSeguro();
};

void TstAcertoLancamento::recebeEPagaPelaJanelaDoSeguro()
{
    ProgramFolder pf;
    FixedToday dia(QDate(2024, 4, 15));
    const qint64 cliente = pf.insert("insert into clientes (nome) values ('ANA')");
    const qint64 seguro = pf.insert("insert into seguros (cliente, ramo, seguradora, produtor, modelo, inicio) "
                                    "values (?, 2, 1, 1, 'CASA', '2024-01-01')", {cliente});
    const qint64 linha = pf.insert("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, "
                                   "parcela, vlcorretora, vlprodutor, codprodutor, motivo) "
                                   "values (?, 'ANA', 'CASA ', 2, 1, '2024-03-10', 1, 70, 30, 1, 4)", {seguro});
    // The window is built without arguments, so the policy to list reaches it through this static
    // field, which is set before the window is built and shown.
    Rotinas::wn_codseguro = double(seguro);
    Rotinas::wn_motivo_inicial = 0;
    MessageRecorder rec;
    ModalDriver modal;
    frmLancaComissoes w;
    w.show();
    QCOMPARE(w.dtaComissoes->recordCount(), 1);
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmReceberComissao"));
        // 100 is the whole 70 + 30 expected, so no balance is left to carry and this single row
        // serves the payment too.
        digita(d, "mskTotal", "100");
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdReceber");
    QCOMPARE(pf.scalar("select dtrecebe from comissoes where codcomissao = ?", {linha}).toString(),
             QStringLiteral("2024-04-15"));
    // Still open (the producer is unpaid), and read again: received once only.
    QCOMPARE(w.dtaComissoes->recordCount(), 1);
    QCOMPARE(w.dtaComissoes->text("dtrec"), QStringLiteral("15/04/2024"));
    rec.clear();
    clica(&w, "cmdReceber");
    QCOMPARE(rec.texts(), QStringList{"Comissão já foi recebida. Não pode ser recebida novamente."});
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmPagarProdutor"));
        digita(d, "mskTotal", "30");
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdPagar");
    QCOMPARE(pf.scalar("select dtpaga from comissoes where codcomissao = ?", {linha}).toString(),
             QStringLiteral("2024-04-15"));
    // Settled: it leaves the open list.
    QCOMPARE(w.dtaComissoes->recordCount(), 0);
    QCOMPARE(modal.shown(), (QStringList{"frmReceberComissao", "frmPagarProdutor"}));
}

DALMOR_TEST_MAIN(TstAcertoLancamento)
#include "tst_acerto_lancamento.moc"
