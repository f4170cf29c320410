/*
 * Drives the window of inactive policies as a user would, clicking its buttons by object name, and
 * then checks both the window and the database. Each test first builds its own portfolio, with any
 * extra rows, and only then opens the window, so the list already reflects them. Answers are
 * queued in a message recorder before the click that raises the questions, and the recorder
 * afterwards shows what was asked and in which order. The untouched portfolio lists SAUDE and then
 * PALIO, which fixes the row numbers and keys used throughout.
 */
#include "carteira_seguimento.h"

#include "followup/frmInativos.h"
#include "followup/frmRenovacao.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

using namespace testsupport;

namespace {

// Runs the events that show leaves pending, so the window has dealt with them before a test clicks
// anything.
void mostra(QWidget *w)
{
    w->show();
    QApplication::processEvents();
}

// Reads the total as the user sees it. Tests check it besides the list itself, since the label is
// separate text that could fall behind the rows.
QString total(QWidget *w)
{
    return child<QLabel>(w, "lblTotal1")->text();
}

} // namespace

class TstInativos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ativa();
    void ativaUnicaLinha();
    void ativacaoDesistida();
    void exclusaoRecusada_data();
    void exclusaoRecusada();
    void exclusaoConfirmada();
    void exclusaoDesistida();
    void listaVaziaNaoFazNada();
};

void TstInativos::ativa()
{
    CarteiraSeguimento c;
    frmInativos w;
    mostra(&w);
    QCOMPARE(descricoes(w.dtaSeguros), (QStringList{"SAUDE", "PALIO"}));
    // Row 1 is PALIO, the second line; row 0 is SAUDE.
    escolheLinha(&w, 1);
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdAtivar");
    QCOMPARE(msgs.texts(), QStringList{"Pode ativar seguro de Ana Lima / PALIO ?"});
    QCOMPARE(msgs.last().title, QStringLiteral("Ativar Seguro"));
    // The stored values are read over a connection of the test's own, so they show what was
    // written to the database and not what the window holds.
    db::Connection conexao(c.pf.dataFile());
    QCOMPARE(conexao.scalar("select ativo from seguros where codigo = ?", {c.palio}).toString(), QStringLiteral("1"));
    // Nothing else of the policy changes.
    QCOMPARE(conexao.scalar("select final from seguros where codigo = ?", {c.palio}).toString(), QStringLiteral("2027-03-10"));
    QCOMPARE(conexao.scalar("select naorenova from seguros where codigo = ?", {c.palio}).toInt(), 0);
    QCOMPARE(descricoes(w.dtaSeguros), QStringList{"SAUDE"});
    QCOMPARE(total(&w), QStringLiteral("Total de Inativos : 1"));
    // Active again, it is a renewal.
    frmRenovacao r;
    // The second window is never shown, so its list must already be filled once it is constructed.
    QVERIFY(descricoes(r.dtaSeguros).contains(QStringLiteral("PALIO")));
}

void TstInativos::ativaUnicaLinha()
{
    CarteiraSeguimento c;
    frmInativos w;
    mostra(&w);
    auto *chk = child<QCheckBox>(&w, "chkCliente");
    // Clicks near the left edge, where the box itself is drawn; the centre of a wide check box may
    // lie beyond its text and not toggle it.
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
    // The typed part "souza" has to find Carlos Souza, whatever the case, which leaves SAUDE as
    // the single row.
    digita(&w, "txtCliente", "souza");
    clica(&w, "cmdOK");
    QCOMPARE(descricoes(w.dtaSeguros), QStringList{"SAUDE"});
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdAtivar");
    // PALIO is still inactive at this point, so a count of 0 also shows that the client filter
    // stays in force when the list is read again.
    QCOMPARE(w.dtaSeguros->recordCount(), 0);
    QCOMPARE(total(&w), QStringLiteral("Total de Inativos : 0"));
    QCOMPARE(c.pf.scalar("select ativo from seguros where codigo = ?", {c.saude}).toString(), QStringLiteral("1"));
}

void TstInativos::ativacaoDesistida()
{
    CarteiraSeguimento c;
    frmInativos w;
    mostra(&w);
    MessageRecorder msgs;
    msgs.answer(ui::Answer::No);
    // No row was chosen, so the button acts on the first one, SAUDE; that is why its key is
    // checked next.
    clica(&w, "cmdAtivar");
    QCOMPARE(c.pf.scalar("select ativo from seguros where codigo = ?", {c.saude}).toString(), QStringLiteral("0"));
    QCOMPARE(w.dtaSeguros->recordCount(), 2);
    QCOMPARE(total(&w), QStringLiteral("Total de Inativos : 2"));
}

void TstInativos::exclusaoRecusada_data()
{
    QTest::addColumn<QString>("dependente");
    QTest::addColumn<QString>("mensagem");
    const QString abertas = QStringLiteral("Seguro não pode ser excluído pois possui comissões em aberto.");
    // Each statement has one placeholder, filled with the policy's key. Here dtrecebe is left Null
    // and the producer's share is 0, so the missing receipt alone must block the deletion.
    QTest::newRow("não recebida") << "insert into comissoes (codseguro, vencimento, vlcorretora, vlprodutor) values (?, '2027-04-01', 100, 0)"
                                  << abertas;
    // Received, but dtpaga is Null and the producer is owed 0.01: even one cent unpaid must block.
    QTest::newRow("produtor por pagar") << "insert into comissoes (codseguro, vencimento, dtrecebe, vlcorretora, vlprodutor) "
                                           "values (?, '2027-04-01', '2027-04-02', 100, 0.01)"
                                        << abertas;
    // PALIO's own sinistro column is 0, so the refusal has to come from the cabsinistro row.
    QTest::newRow("sinistro") << "insert into cabsinistro (codseguro) values (?)"
                              << "Seguro não pode ser excluído pois possui sinistro cadastrado.";
}

void TstInativos::exclusaoRecusada()
{
    QFETCH(QString, dependente);
    QFETCH(QString, mensagem);
    CarteiraSeguimento c;
    // Inserted before the window opens, on PALIO, which is the row chosen below.
    c.pf.exec(dependente, {c.palio});
    frmInativos w;
    mostra(&w);
    escolheLinha(&w, 1);
    MessageRecorder msgs;
    clica(&w, "cmdExcluiSeguro");
    // The refusal is the only message, so it must come before any question is asked; no answer was
    // queued.
    QCOMPARE(msgs.texts(), QStringList{mensagem});
    QCOMPARE(c.pf.scalar("select count(*) from seguros where codigo = ?", {c.palio}).toInt(), 1);
    QCOMPARE(w.dtaSeguros->recordCount(), 2);
}

void TstInativos::exclusaoConfirmada()
{
    CarteiraSeguimento c;
    // Received and paid, this commission is settled and must not stop the deletion, unlike the
    // ones in the refused cases.
    c.pf.exec("insert into comissoes (codseguro, vencimento, dtrecebe, dtpaga, vlcorretora, vlprodutor) "
              "values (?, '2026-04-01', '2026-04-02', '2026-04-03', 100, 10)", {c.saude});
    // Gives the policy a dependent row, so the test can see that its coverages are deleted along
    // with it.
    c.pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, 1, 1000, 0)", {c.saude});
    frmInativos w;
    mostra(&w);
    MessageRecorder msgs;
    // One answer for each of the two questions, used up in the order asked.
    msgs.answer(ui::Answer::Yes);
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluiSeguro");
    QCOMPARE(msgs.texts(), (QStringList{"Pode excluir o seguro inativo de Carlos Souza / SAUDE ?", "Tem certeza ?"}));
    QCOMPARE(msgs.messages().at(0).title, QStringLiteral("Exclui seguro inativo"));
    QCOMPARE(msgs.messages().at(1).title, QStringLiteral("Exclui seguro"));
    db::Connection conexao(c.pf.dataFile());
    QCOMPARE(conexao.scalar("select count(*) from seguros where codigo = ?", {c.saude}).toInt(), 0);
    QCOMPARE(conexao.scalar("select count(*) from seguroscob where seguro = ?", {c.saude}).toInt(), 0);
    QCOMPARE(descricoes(w.dtaSeguros), QStringList{"PALIO"});
    QCOMPARE(total(&w), QStringLiteral("Total de Inativos : 1"));

    // Without choosing a row again, the same button must now act on PALIO, the one left. This
    // covers deleting the last row, when the list becomes empty and the total falls from 1 to 0.
    msgs.answer(ui::Answer::Yes);
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluiSeguro");
    QCOMPARE(w.dtaSeguros->recordCount(), 0);
    QCOMPARE(total(&w), QStringLiteral("Total de Inativos : 0"));
}

void TstInativos::exclusaoDesistida()
{
    CarteiraSeguimento c;
    frmInativos w;
    mostra(&w);
    MessageRecorder msgs;
    // Only the first question gets an answer.
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluiSeguro");
    // The second question, unanswered, keeps the policy: "Não" is its default.
    QCOMPARE(msgs.messages().size(), 2);
    QCOMPARE(msgs.last().answer, ui::Answer::No);
    QCOMPARE(c.pf.scalar("select count(*) from seguros where codigo = ?", {c.saude}).toInt(), 1);
    QCOMPARE(total(&w), QStringLiteral("Total de Inativos : 2"));
}

void TstInativos::listaVaziaNaoFazNada()
{
    CarteiraSeguimento c;
    // Makes every policy active, so the window opens with no row for its buttons to act on.
    c.pf.exec("update seguros set ativo = '1'");
    frmInativos w;
    mostra(&w);
    QCOMPARE(total(&w), QStringLiteral("Total de Inativos : 0"));
    MessageRecorder msgs;
    // Set up before the clicks so that a dialog opened by any of the three buttons, printing
    // included, would be recorded; both records must stay empty.
    ModalDriver modal;
    for (const char *b : {"cmdAtivar", "cmdExcluiSeguro", "cmdImprime"})
        clica(&w, b);
    QVERIFY(msgs.messages().isEmpty());
    QVERIFY(modal.shown().isEmpty());
}

DALMOR_TEST_MAIN(TstInativos)
#include "tst_inativos.moc"
