/*
 * Drives the policy window through the dialogs its buttons open and checks, after each one, the
 * rows in the data file and the window's own record sets. One scenario runs in four steps that
 * build on each other: a commission posting, a new posting in three instalments, the cancellation
 * of one instalment and a change of the reason. Each dialog's handler is queued with onNext before
 * the click that opens the dialog, and pending() back at 0 shows that the handler ran.
 */
#include "support.h"

#include "clients/consultas_clientes.h"
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/maskedbox.h"
#include "policies/frmSeguros.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;
using widgets::MaskedBox;

// The posting windows as the policy window opens them, by its buttons.
class TstLancamentoSeguros : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void peloSeguro();
};

void TstLancamentoSeguros::peloSeguro()
{
    ProgramFolder pf;
    const qint64 seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
    const qint64 joao = pf.insert("insert into produtores (nome, corretora) values ('JOAO', '0')");
    const qint64 cliente = pf.insert("insert into clientes (nome) values ('ANA SILVA')");
    // Model, start date and the null plate come back below: the labels show LOJA CENTRO, and
    // 2024-05-10 is expected as the production date 10/05/2024.
    const qint64 seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, "
                                    "inicio) values (?, '1', 3, ?, ?, 'LOJA CENTRO', null, '2024-05-10')",
                                    {cliente, seguradora, joao});
    db::DataControl cursor;
    cursor.setDatabaseName(pf.dataFile());
    // Narrowed to one client, so the record the window gets through the cursor can only be ANA
    // SILVA.
    cursor.setRecordSource(clientes::selecao_cursor() + QStringLiteral(" where codigo = ?"), {cliente});
    cursor.refresh();
    MessageRecorder rec;
    ModalDriver modal;
    frmSeguros w(nullptr, &cursor);
    w.show();

    // "  Comissões": a free-amount posting with one premium instalment.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmLancaComissoes"));
        // The comparison is exact, so the two blanks after the model count.
        QCOMPARE(child<QLabel>(d, "lblSeguro")->text(), QStringLiteral("LOJA CENTRO  "));
        clica(d, "cmdLancar");
        // Index 1 is the free-amount type; its panel has the boxes used next and is confirmed by
        // cmdConfirma2.
        child<QComboBox>(d, "cmbTipo")->setCurrentIndex(1);
        clica(d, "cmdAvanca");
        digita(d, "mskVlCorretora", "40");
        child<MaskedBox>(d, "mskData2")->setText("10/06/2024");
        child<QCheckBox>(d, "chkProducao")->setChecked(true);
        child<MaskedBox>(d, "mskVencParcela0")->setText("15/05/2024");
        child<MaskedBox>(d, "mskValParcela0")->setText("500");
        child<MaskedBox>(d, "mskPlAvulso")->setText("500");
        // The first click takes the entry to the schedule, the second saves it, and cmdSair closes
        // the dialog so that the click below can return.
        clica(d, "cmdConfirma2");
        clica(d, "cmdConfirmaC");
        clica(d, "cmdSair");
    });
    clica(&w, "cmdComissoes");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(pf.scalar("select count(*) from comissoes where codseguro = ?", {seguro}).toInt(), 1);
    // The test refreshes nothing here, so the count shows that the window reloaded its list by
    // itself.
    QCOMPARE(w.dtaCabproducao->recordCount(), 1);

    // "Novo Parcelamento": three instalments, production by instalment.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmLancaParcelaProducao"));
        QCOMPARE(child<QLabel>(d, "lblCliente")->text(), QStringLiteral("Cliente: ANA SILVA"));
        QCOMPARE(child<QLabel>(d, "lblSeguro")->text(), QStringLiteral("Seguro: LOJA CENTRO"));
        QCOMPARE(child<QLabel>(d, "lblProdutor")->text(), QStringLiteral("Produtor: JOAO"));
        QCOMPARE(child<MaskedBox>(d, "mskDataProducao")->text(), QStringLiteral("10/05/2024"));
        // The list starts at one instalment, so index 2 shows three rows.
        child<QComboBox>(d, "cmbQtdParcelas")->setCurrentIndex(2);
        for (int i = 0; i < 3; ++i) {
            // Gives 10/07/2024, 11/07/2024 and 12/07/2024.
            child<MaskedBox>(d, QStringLiteral("mskVencParcela%1").arg(i))->setText(QStringLiteral("1%1/07/2024").arg(i));
            child<MaskedBox>(d, QStringLiteral("mskValParcela%1").arg(i))->setText("100");
        }
        // Equal to the three rows of 100.
        child<MaskedBox>(d, "mskPlAvulso")->setText("300");
        child<QRadioButton>(d, "optProducaoParcelada")->setChecked(true);
        clica(d, "cmdConfirmaC");
    });
    clica(&w, "cmdNovoParcelamento");
    QCOMPARE(modal.pending(), 0);
    const qint64 chave = pf.scalar("select chave from cabproducao where seguro = 'LOJA CENTRO'").toLongLong();
    // Joins both ids into one text, so a single comparison covers producer and insurer.
    QCOMPARE(pf.scalar("select codprodutor || seguradora from cabproducao where chave = ?", {chave}).toString(),
             QStringLiteral("%1%2").arg(joao).arg(seguradora));
    QCOMPARE(w.dtaCabproducao->recordCount(), 2);

    // "Cancelar ou Reativar" on instalment 2 of that posting.
    QVERIFY(w.dtaCabproducao->findFirst("chave", chave));
    // The instalments follow the posting selected above, perhaps not at once, so this polls until
    // three rows are there; searching for instalment 2 earlier could hit the previous posting's
    // rows.
    QTRY_COMPARE(w.dtaParcelas->recordCount(), 3);
    QVERIFY(w.dtaParcelas->findFirst("nparcela", 2));
    modal.onNext([&](QDialog *d) {
        QCOMPARE(child<QLabel>(d, "lblnparcela")->text(), QStringLiteral("2/3"));
        QCOMPARE(child<QLabel>(d, "lblStatus")->text(), QStringLiteral("Ok"));
        clica(d, "cmdConfirmaC");
    });
    clica(&w, "cmdCancelarParcela");
    QCOMPARE(modal.pending(), 0);
    // The inner select sorts before the flags are joined, so the letters stand in instalment
    // order: 1 stays N, while 2 and 3 become S. Cancelling instalment 2 therefore cancels the one
    // after it too.
    QCOMPARE(pf.scalar("select group_concat(cancelado, '') from (select cancelado from producao where chave = ? "
                       "order by nparcela)",
                       {chave})
                 .toString(),
             QStringLiteral("NSS"));

    // "Alterar Lançamento": a new reason; the cancellations stay.
    QVERIFY(w.dtaCabproducao->findFirst("chave", chave));
    modal.onNext([&](QDialog *d) {
        QCOMPARE(child<QComboBox>(d, "cmbQtdParcelas")->currentText(), QStringLiteral("3"));
        child<QComboBox>(d, "cmbMotivo")->setCurrentIndex(2);
        clica(d, "cmdConfirmaC");
    });
    clica(&w, "cmdAlteraParcelamento");
    QCOMPARE(modal.pending(), 0);
    // Reads parcelas this time, not producao: the flags must agree in both tables, and saving the
    // change must not set them back to N.
    QCOMPARE(pf.scalar("select group_concat(cancelado, '') from (select cancelado from parcelas where chave = ? "
                       "order by nparcela)",
                       {chave})
                 .toString(),
             QStringLiteral("NSS"));
    // The third entry of the list was picked, index 2, so the stored code is the lowest one of
    // ramo 3 plus 2; this counts on the codes of that ramo being consecutive.
    QCOMPARE(pf.scalar("select motivo from cabproducao where chave = ?", {chave}).toLongLong(),
             pf.scalar("select min(codigo) + 2 from motivos where ramo = 3").toLongLong());
}

DALMOR_TEST_MAIN(TstLancamentoSeguros)
#include "tst_lancamento_seguros.moc"
