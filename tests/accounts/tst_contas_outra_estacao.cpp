/*
 * Drives the receivable and the received commission windows while a second connection to the same
 * data file plays the other station. Five commissions of one policy are listed, the cursor is
 * moved down, and the second connection changes dtrecebe of one row so that it no longer belongs
 * to the list. Down and Up then walk away and back before the button is clicked. No message shown
 * may say the row was deleted, and the table must still hold its five rows.
 */
#include "support.h"

#include "accounts/frmComissoesReceber.h"
#include "accounts/frmComissoesRecebidas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"

#include <QtTest>

using namespace testsupport;

// A commission account list on one station; the other station receives,
// or takes back, the commission the user stands on (the row leaves the
// list, still in the file). The user's next action on it is refused,
// never saying the row was deleted.

class TstContasOutraEstacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void acaoNaLinhaQueSaiu_data();
    void acaoNaLinhaQueSaiu();
};

void TstContasOutraEstacao::acaoNaLinhaQueSaiu_data()
{
    QTest::addColumn<bool>("recebidas");
    QTest::addColumn<QString>("outra");
    QTest::addColumn<QString>("botao");
    // Filling dtrecebe takes a commission out of the receivable list, and clearing it takes one
    // out of the received list. Both statements name codcomissao 2, the second row by code, due
    // date and instalment, which is where one Down is meant to land.
    const QString recebe = QStringLiteral("update comissoes set dtrecebe = '2024-05-02' where codcomissao = 2");
    const QString estorna = QStringLiteral("update comissoes set dtrecebe = null where codcomissao = 2");
    QTest::addRow("A Receber, a outra recebe, Down e Up, Receber") << false << recebe << "cmdReceber";
    QTest::addRow("A Receber, a outra recebe, Down e Up, Excluir") << false << recebe << "cmdExclui";
    QTest::addRow("Recebidas, a outra estorna, Down e Up, Estornar Recebido") << true << estorna << "cmdEstornaRecebimento";
    QTest::addRow("Recebidas, a outra estorna, Down e Up, Pagar") << true << estorna << "cmdPagar";
}

void TstContasOutraEstacao::acaoNaLinhaQueSaiu()
{
    QFETCH(bool, recebidas);
    QFETCH(QString, outra);
    QFETCH(QString, botao);
    ProgramFolder pf;
    const qint64 seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
    const qint64 produtor = pf.insert("insert into produtores (nome, corretora) values ('PEDRO', '0')");
    const qint64 cliente = pf.insert("insert into clientes (nome) values ('JOSE DA SILVA')");
    const qint64 seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, apolice, item) "
                                    "values (?, '1', 1, ?, ?, 'GOL', 'ABC-1234', '5310', '2')",
                                    {cliente, seguradora, produtor});
    for (int i = 1; i <= 5; ++i)
        pf.exec("insert into comissoes (codcomissao, codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe) values (?, ?, 'CLIENTE', 'GOL', 1, ?, ?, ?, 70, 30, ?, 1, ?)",
                {i, seguro, seguradora, QStringLiteral("2024-01-0%1").arg(i), i, produtor,
                 recebidas ? QVariant(QStringLiteral("2024-03-0%1").arg(i)) : QVariant()});
    std::unique_ptr<QDialog> w;
    if (recebidas)
        w = std::make_unique<frmComissoesRecebidas>();
    else
        w = std::make_unique<frmComissoesReceber>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    clica(w.get(), "cmdOK");
    auto *grade = child<widgets::DataGrid>(w.get(), "dbgComissoes");
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Down);
    db::Connection c(pf.dataFile());
    QVERIFY(c.exec(outra));
    QTest::keyClick(grade, Qt::Key_Down);
    QTest::keyClick(grade, Qt::Key_Up);
    MessageRecorder mensagens;
    // The helpers must be in place before the click: a question or modal window raised by the
    // button would otherwise hold the test until someone closed it.
    mensagens.answer(ui::Answer::No);
    ModalDriver janelas;
    janelas.onNext([](QDialog *d) { d->reject(); });
    clica(w.get(), botao);
    for (const QString &m : mensagens.texts())
        QVERIFY2(!m.contains(QStringLiteral("excluído")), qPrintable(QStringLiteral("dito: %1").arg(mensagens.texts().join(u'|'))));
    // Counted through the other connection, so this is what the file holds: cmdExclui in
    // particular must not have removed the row.
    QCOMPARE(c.scalar("select count(*) from comissoes").toInt(), 5);
}

DALMOR_TEST_MAIN(TstContasOutraEstacao)
#include "tst_contas_outra_estacao.moc"
