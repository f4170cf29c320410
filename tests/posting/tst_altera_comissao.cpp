/*
 * Drives the commission form through its widgets and checks the dialog that changes one
 * instalment, for rows still in the confirmation grid and for rows already stored in comissoes.
 * Each test sets up its own ProgramFolder and calls prepara before it constructs the form, because
 * the policy id reaches the program through the globals in Rotinas. The code that works inside the
 * dialog is queued on ModalDriver before the click that opens it. What the dialog changed is then
 * read back from the grid, the labels or the database.
 */
#include "support.h"

#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/maskedbox.h"
#include "posting/frmLancaComissoes.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace testsupport;
using widgets::MaskedBox;

namespace {

// Stores one client and one policy and makes that policy the current one through the static fields
// of Rotinas. Those outlive a test, so each test has to call this again for its own database.
qint64 prepara(const ProgramFolder &pf)
{
    const qint64 cliente = pf.insert("insert into clientes (nome) values ('ANA')");
    const qint64 seguro = pf.insert("insert into seguros (cliente, ramo, seguradora, produtor, modelo, placa, inicio) "
                                    "values (?, 2, 1, 1, 'CASA', null, '2024-01-01')",
                                    {cliente});
    Rotinas::wn_codseguro = double(seguro);
    Rotinas::wn_motivo_inicial = 0;
    return seguro;
}

MaskedBox *caixa(QWidget *w, const char *nome)
{
    return child<MaskedBox>(w, QString::fromLatin1(nome));
}

// Free amounts of 1.234,56 for the brokerage alone, in two instalments.
void agenda(QWidget *w)
{
    clica(w, "cmdLancar");
    child<QComboBox>(w, "cmbTipo")->setCurrentIndex(1);
    child<QComboBox>(w, "cmbParcelas")->setCurrentIndex(1);
    clica(w, "cmdAvanca");
    // Without this tick the producer gets no share: the grid shows 0,00 for it and the dialog
    // hides its box.
    child<QCheckBox>(w, "chkProducao")->setChecked(false);
    // The amount is per instalment, not a total to split: both rows come out as 1.234,56.
    digita(w, "mskVlCorretora", "1234,56");
    digita(w, "txtParcelas2", "2");
    // Due date of the first instalment; the second falls a month later, on 10/02/2024.
    caixa(w, "mskData2")->setText("10/01/2024");
    clica(w, "cmdConfirma2");
}

} // namespace

// Qt Test runs each private slot as a test. As Q_OBJECT stands in a .cpp file, the .moc has to be
// included at the end.
class TstAlteraComissao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alteraLinhaDaConfirmacao();
    void alteraLinhaGravada();
    void listaVaziaNaoAbre();
    void enterNoConfirmaConfirma();
};

void TstAlteraComissao::alteraLinhaDaConfirmacao()
{
    ProgramFolder pf;
    prepara(pf);
    MessageRecorder rec;
    ModalDriver modal;
    frmLancaComissoes w;
    w.show();
    agenda(&w);
    QCOMPARE(child<QLabel>(&w, "lblSeguro")->text(), QStringLiteral("CASA  "));
    // Rows count from 0, so this picks instalment 2.
    w.mshConfirma->setCurrentCell(1, 0);
    // Must be queued before the click on cmdAltera. A failed check in here leaves only the lambda,
    // not the test.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Alterar Comissão"));
        QCOMPARE(child<QLabel>(d, "lblParcela")->text(), QStringLiteral("Parcela: 2"));
        QCOMPARE(caixa(d, "mskData")->text(), QStringLiteral("10/02/2024"));
        QCOMPARE(caixa(d, "mskCorretora")->text(), QStringLiteral("1.234,56"));
        QVERIFY(caixa(d, "mskProdutor")->isHidden());
        QVERIFY(child<QLabel>(d, "lblProdutor")->isHidden());
        // No sign in a schedule amount.
        caixa(d, "mskCorretora")->setFocus();
        QTest::keyClicks(caixa(d, "mskCorretora"), "-");
        QCOMPARE(caixa(d, "mskCorretora")->text(), QStringLiteral("1.234,56"));
        // February has no 31st, so confirming gives the message and keeps the dialog open; the
        // same dialog then takes the corrected date.
        caixa(d, "mskData")->setText("31/02/2024");
        clica(d, "cmdConfirma");
        QCOMPARE(rec.texts(), QStringList{"Data Prevista para receber a comissão inválida."});
        QVERIFY(d->isVisible());
        caixa(d, "mskData")->setText("20/02/2024");
        caixa(d, "mskCorretora")->setText("2000,5");
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdAltera");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(w.mshConfirma->item(1, 1)->text(), QStringLiteral("20/02/2024"));
    QCOMPARE(w.mshConfirma->item(1, 2)->text(), QStringLiteral("2.000,50"));
    QCOMPARE(w.mshConfirma->item(1, 3)->text(), QStringLiteral("0,00"));
    QCOMPARE(w.mshConfirma->item(0, 2)->text(), QStringLiteral("1.234,56"));
    clica(&w, "cmdConfirmaC");
    // The subquery puts the rows in instalment order before group_concat joins them. 2000,5 from
    // the box arrives as the number 2000.5.
    QCOMPARE(pf.scalar("select group_concat(vencimento || ' ' || vlcorretora, '; ') from "
                       "(select * from comissoes order by parcela)")
                 .toString(),
             QStringLiteral("2024-01-10 1234.56; 2024-02-20 2000.5"));
}

void TstAlteraComissao::alteraLinhaGravada()
{
    ProgramFolder pf;
    const qint64 seguro = prepara(pf);
    pf.exec("insert into comissoes (codseguro, vencimento, parcela, vlcorretora, vlprodutor, codprodutor, motivo, "
            "dtrecebe) values (?, '2024-03-05', 4, -150, -30, 1, 1, null)",
            {seguro});
    pf.exec("insert into comissoes (codseguro, vencimento, parcela, vlcorretora, vlprodutor, codprodutor, motivo) "
            "values (?, '2024-04-05', 5, 100, 0, 1, 1)",
            {seguro});
    MessageRecorder rec;
    ModalDriver modal;
    frmLancaComissoes w;
    w.show();
    // Both stored rows count: -150 + 100 = -50.
    QCOMPARE(child<QLabel>(&w, "lbltotcorretora_receber")->text(), QStringLiteral("-50,00"));
    modal.onNext([&](QDialog *d) {
        QCOMPARE(child<QLabel>(d, "lblParcela")->text(), QStringLiteral("Parcela: 4"));
        QCOMPARE(caixa(d, "mskData")->text(), QStringLiteral("05/03/2024"));
        QCOMPARE(caixa(d, "mskCorretora")->text(), QStringLiteral("-150,00"));
        QCOMPARE(caixa(d, "mskProdutor")->text(), QStringLiteral("-30,00"));
        QVERIFY(!caixa(d, "mskProdutor")->isHidden());
        auto *c = caixa(d, "mskCorretora");
        c->setFocus();
        // A minus is taken only at the start of the text: typed at the end it changes nothing,
        // typed before 150 it gives -150.
        c->end(false);
        QTest::keyClicks(c, "-");
        QCOMPARE(c->text(), QStringLiteral("-150,00"));
        c->setText("150");
        c->home(false);
        QTest::keyClicks(c, "-");
        QCOMPARE(c->text(), QStringLiteral("-150"));
        c->setText("150");
        // An emptied amount is stored as 0.0, not as null.
        caixa(d, "mskProdutor")->clear();
        caixa(d, "mskData")->setText("06/03/2024");
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdAlterar");
    QCOMPARE(modal.pending(), 0);
    // Joining with a null would make the whole string null, hence the coalesce; the final "-"
    // shows that dtrecebe is still null.
    QCOMPARE(pf.scalar("select vencimento || ' ' || vlcorretora || ' ' || vlprodutor || ' ' || parcela || ' ' || "
                       "coalesce(dtrecebe, '-') from comissoes where parcela = 4")
                 .toString(),
             QStringLiteral("2024-03-06 150.0 0.0 4 -"));
    // The open form has recomputed its total: 150 + 100 = 250.
    QCOMPARE(child<QLabel>(&w, "lbltotcorretora_receber")->text(), QStringLiteral("250,00"));
    QCOMPARE(pf.scalar("select vlcorretora from comissoes where parcela = 5").toDouble(), 100.0);
}

// With no rows in comissoes the total stays empty instead of showing 0,00, and the click opens no
// dialog.
void TstAlteraComissao::listaVaziaNaoAbre()
{
    ProgramFolder pf;
    prepara(pf);
    ModalDriver modal;
    frmLancaComissoes w;
    w.show();
    QCOMPARE(child<QLabel>(&w, "lblProdutor")->text(), QString());
    QCOMPARE(child<QLabel>(&w, "lbltotcorretora_receber")->text(), QString());
    clica(&w, "cmdAlterar");
    QCOMPARE(modal.shown(), QStringList());
}

// Enter leads from box to box to "Confirma", and Enter there confirms.
void TstAlteraComissao::enterNoConfirmaConfirma()
{
    ProgramFolder pf;
    prepara(pf);
    MessageRecorder rec;
    ModalDriver modal;
    frmLancaComissoes w;
    w.show();
    agenda(&w);
    w.mshConfirma->setCurrentCell(0, 0);
    modal.onNext([&](QDialog *d) {
        d->activateWindow();
        // Keyboard focus needs an active window; without this wait the hasFocus check could fail.
        QVERIFY(QTest::qWaitForWindowActive(d));
        caixa(d, "mskData")->setFocus();
        caixa(d, "mskData")->setText("20/01/2024");
        QTest::keyClick(caixa(d, "mskData"), Qt::Key_Return);
        QVERIFY(caixa(d, "mskCorretora")->hasFocus());
        // The key goes to whatever holds the focus, so the test follows the real chain. The hidden
        // producer box is passed over.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdConfirma"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!d->isVisible());
    });
    clica(&w, "cmdAltera");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(w.mshConfirma->item(0, 1)->text(), QStringLiteral("20/01/2024"));
    // The same key on the panel's own "Confirma" builds the schedule.
    clica(&w, "cmdCancelaC");
    clica(&w, "cmdAvanca");
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    digita(&w, "mskVlCorretora", "10");
    digita(&w, "txtParcelas2", "1");
    caixa(&w, "mskData2")->setText("10/03/2024");
    // Activated again for the focus, this time on the form itself.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    child<QWidget>(&w, "cmdConfirma2")->setFocus();
    QTest::keyClick(child<QWidget>(&w, "cmdConfirma2"), Qt::Key_Return);
    QCOMPARE(rec.texts(), QStringList());
    // The new schedule of one instalment has replaced the earlier two rows.
    QCOMPARE(w.mshConfirma->rowCount(), 1);
    QCOMPARE(w.mshConfirma->item(0, 1)->text(), QStringLiteral("10/03/2024"));
}

DALMOR_TEST_MAIN(TstAlteraComissao)
#include "tst_altera_comissao.moc"
