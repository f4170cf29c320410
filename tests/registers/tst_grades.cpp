// Commission grades: the read-only view, the 24 percentage boxes, the
// rule that some percentage is given, and values that survive an edit.
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"
#include "registers/frmGrades.h"
#include "registers/grade.h"
#include "registers/registro.h"
#include "support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace testsupport;

namespace {
// Finds a percentage box by side and position. Side 1 holds the porc columns and side 2 the porp
// ones. k counts from 0 while the columns count from 01, so caixa(w, 2, 11) looks up
// "mskValor2C11", the box of porp12. The same names serve the list window and its dialogs, so the
// parent passed in decides which box is found.
QLineEdit *caixa(QWidget *janela, int lado, int k)
{
    return child<QLineEdit>(janela, QStringLiteral("mskValor%1C%2").arg(lado).arg(k));
}
} // namespace

// The slots share one piece of state, Rotinas::wc_tipo_ramo, which keeps its value from one test
// to the next. A test therefore sets it before it builds a window. Qt Test does not run the slot
// ending in _data as a test of its own: it calls it to supply the rows for the slot of the same
// name.
class TstGrades : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listaDoRamoEVisao();
    void gradeSemPercentualRecusada();
    void umSoPercentualBasta();
    void teclasECaminhoDoEnter();
    void pontoDoTecladoNumerico();
    void percentuaisVoltamIguais();
    void visaoMostraComoAAlteracao_data();
    void visaoMostraComoAAlteracao();
    void exclusaoDaUnicaGrade();
    void exclusaoMostraAPrimeira();
};

void TstGrades::listaDoRamoEVisao()
{
    ProgramFolder pasta;
    // SAUDE B goes in before SAUDE A, so finding SAUDE A current further down proves the list is
    // sorted by name and not by order of insertion.
    pasta.exec(QStringLiteral("insert into grades (descricao, ramo, porc01, porp12) values ('SAUDE B', '6', 1234.5, 7)"));
    pasta.exec(QStringLiteral("insert into grades (descricao, ramo, porc01) values ('SAUDE A', '6', 3)"));
    pasta.exec(QStringLiteral("insert into grades (descricao, ramo, porc01) values ('VIDA', '7', 3)"));
    Rotinas::wc_tipo_ramo = QStringLiteral("6");
    frmGrades w;
    // The window has to be shown before visibility is checked, since isVisible() is false for a
    // child of a hidden window.
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Grades de Comissão"));
    QCOMPARE(child<QLabel>(&w, QStringLiteral("lblRamo"))->text(), QStringLiteral("Ramo: Saúde"));
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaGrades"));
    QCOMPARE(dta->recordCount(), 2);
    QCOMPARE(dta->text(QStringLiteral("Nome da Grade")), QStringLiteral("SAUDE A"));
    auto *grade = child<widgets::DataGrid>(&w, QStringLiteral("dbgGrades"));
    // The name is the one column on view. The loop runs to the model's own column count, so a
    // column added to the query fails here until the grid hides it.
    QVERIFY(!grade->isColumnHidden(0));
    for (int c = 1; c < grade->model()->columnCount(); ++c)
        QVERIFY(grade->isColumnHidden(c));
    auto *vista = child<QFrame>(&w, QStringLiteral("fraGrades"));
    QVERIFY(vista->isVisible());
    // Disabling the frame disables the boxes inside it, which is what makes the view read-only
    // while still on screen.
    QVERIFY(!vista->isEnabled());
    QCOMPARE(caixa(&w, 1, 0)->text(), QStringLiteral("3,00"));
    // Moving the current row is enough to refill the boxes: 1234.5 in porc01 becomes "1.234,50",
    // and the 7 in porp12 appears in the last box of side 2.
    dta->moveNext();
    QCOMPARE(caixa(&w, 1, 0)->text(), QStringLiteral("1.234,50"));
    QCOMPARE(caixa(&w, 2, 11)->text(), QStringLiteral("7,00"));

    // With no grade under this code there is no current row to show, so the frame is hidden rather
    // than left with blank boxes.
    Rotinas::wc_tipo_ramo = QStringLiteral("8");
    frmGrades vazia;
    vazia.show();
    QCOMPARE(child<QLabel>(&vazia, QStringLiteral("lblRamo"))->text(), QStringLiteral("Ramo: Previdência"));
    QVERIFY(!child<QFrame>(&vazia, QStringLiteral("fraGrades"))->isVisible());
}

// Walks one dialog through its two refusals in order, first the missing name and then the missing
// percentage, and leaves by Cancela.
void TstGrades::gradeSemPercentualRecusada()
{
    ProgramFolder pasta;
    Rotinas::wc_tipo_ramo = QStringLiteral("4");
    MessageRecorder mensagens;
    ModalDriver modais;
    frmGrades w;
    w.show();
    // The handler is queued before the click that opens the dialog. The dialog is worked from
    // inside the handler, and the checks after the click rely on its being finished by then.
    modais.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmIncluiGrade"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Inclusão de Grade de Comissão"));
        QCOMPARE(child<QLabel>(d, QStringLiteral("lblRamo"))->text(), QStringLiteral("Ramo: Outros"));
        // Nothing is filled in yet, so both rules are broken. The name is checked first, and focus
        // goes to the field at fault.
        clica(d, QStringLiteral("cmdConfirma"));
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QCOMPARE(QApplication::focusWidget(), nome);
        // The name stops at 20 characters: of the 25 typed, the last five are dropped.
        QTest::keyClicks(nome, QString(25, u'G'));
        QCOMPARE(nome->text(), QString(20, u'G'));
        // Zeros written in two ways count as no percentage at all, so the rule looks at the value
        // and not at whether a box has text.
        caixa(d, 1, 3)->setText(QStringLiteral("0"));
        caixa(d, 2, 7)->setText(QStringLiteral("0,00"));
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(d->isVisible());
        // The second refusal keeps the dialog open and sends focus to the first box, although the
        // zeros were entered in other ones.
        QCOMPARE(QApplication::focusWidget(), caixa(d, 1, 0));
        clica(d, QStringLiteral("cmdCancela"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    // Exactly two texts: the refusals came before any request for confirmation, and Cancela closed
    // the dialog without a question.
    QCOMPARE(mensagens.texts(),
             QStringList({QStringLiteral("Nome da grade deve ser preenchido."),
                          QStringLiteral("Deve ser informada pelo menos uma porcentagem para cadastramento da grade.")}));
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from grades")).toInt(), 0);
}

void TstGrades::umSoPercentualBasta()
{
    ProgramFolder pasta;
    Rotinas::wc_tipo_ramo = QStringLiteral("6");
    MessageRecorder mensagens;
    ModalDriver modais;
    frmGrades w;
    w.show();
    QVERIFY(!child<QFrame>(&w, QStringLiteral("fraGrades"))->isVisible());
    // The same name twice on purpose: a second PLANO under the same code is accepted, and the
    // count of 2 below depends on it.
    for (const QString &nome : {QStringLiteral("PLANO"), QStringLiteral("PLANO")}) {
        modais.onNext([nome](QDialog *d) {
            QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtnome")), nome);
            // Above 100, and brokerage plus producer above 100: accepted.
            QTest::keyClicks(caixa(d, 2, 4), QStringLiteral("1"));
            QTest::keyClicks(caixa(d, 1, 0), QStringLiteral("150"));
            QTest::keyClicks(caixa(d, 2, 0), QStringLiteral("90"));
            clica(d, QStringLiteral("cmdConfirma"));
        });
        clica(&w, QStringLiteral("cmdIncluir"));
    }
    // No answer is queued for these questions, yet the rows are stored. A test that needs a
    // refusal has to queue its No, as exclusaoDaUnicaGrade does.
    QCOMPARE(mensagens.texts(), QStringList({QStringLiteral("Confirma inclusão da grade ?"),
                                             QStringLiteral("Confirma inclusão da grade ?")}));
    QCOMPARE(mensagens.last().title, QStringLiteral("Inclui Grade"));
    // The condition porc02 = 0 also proves that a box left alone is stored as zero. A Null would
    // not match it in SQL, and the count would drop to 0.
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from grades where descricao = 'PLANO' and ramo = '6' "
                                         "and porp05 = 1 and porc01 = 150 and porp01 = 90 and porc02 = 0")).toInt(),
             2);
    // Hidden before the first inclusion, the frame appears without the window being reopened.
    QVERIFY(child<QFrame>(&w, QStringLiteral("fraGrades"))->isVisible());

    // Another line does not list it.
    Rotinas::wc_tipo_ramo = QStringLiteral("7");
    // The window is built after the code changes to 7, so the two grades stored under 6 must be
    // left out.
    frmGrades vida;
    QCOMPARE(vida.findChild<db::DataControl *>(QStringLiteral("dtaGrades"))->recordCount(), 0);
}

// Follows Enter through the dialog. It goes from the name to the first box of side 1, across to
// side 2, then down to the next pair, so the sides alternate until the last box leads to Confirma.
void TstGrades::teclasECaminhoDoEnter()
{
    ProgramFolder pasta;
    Rotinas::wc_tipo_ramo = QStringLiteral("4");
    MessageRecorder mensagens;
    ModalDriver modais;
    frmGrades w;
    w.show();
    modais.onNext([](QDialog *d) {
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QTest::keyClicks(nome, QStringLiteral("AUTO"));
        QTest::keyClick(nome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), caixa(d, 1, 0));
        // The letter is refused, and so is the second comma because the box already holds one.
        // What stays is "2,5".
        QTest::keyClicks(caixa(d, 1, 0), QStringLiteral("2,5x,"));
        QCOMPARE(caixa(d, 1, 0)->text(), QStringLiteral("2,5"));
        QTest::keyClick(caixa(d, 1, 0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), caixa(d, 2, 0));
        // Left, the box shows two decimals.
        QCOMPARE(caixa(d, 1, 0)->text(), QStringLiteral("2,50"));
        QTest::keyClick(caixa(d, 2, 0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), caixa(d, 1, 1));
        // The seventh digit is dropped. Key events are sent straight to the given box, so typing
        // works here without focus.
        QTest::keyClicks(caixa(d, 2, 11), QStringLiteral("1234567"));
        QCOMPARE(caixa(d, 2, 11)->text(), QStringLiteral("123456"));
        // The Enter that follows tests where focus goes next, so focus must first be put on this
        // last box by hand.
        caixa(d, 2, 11)->setFocus();
        QTest::keyClick(caixa(d, 2, 11), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, QStringLiteral("cmdConfirma")));
        // Enter on the focused Confirma confirms.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    // The row exists only if Enter on Confirma really confirmed, as nothing in the handler clicks
    // the button. The value is still 2.5 after its text was rewritten as "2,50".
    QCOMPARE(pasta.scalar(QStringLiteral("select porc01 from grades where descricao = 'AUTO'")).toDouble(), 2.5);
    QCOMPARE(pasta.scalar(QStringLiteral("select porp12 from grades where descricao = 'AUTO'")).toDouble(), 123456.0);
}

// The keypad's "." is the decimal comma while the box holds none.
void TstGrades::pontoDoTecladoNumerico()
{
    ProgramFolder pasta;
    Rotinas::wc_tipo_ramo = QStringLiteral("4");
    MessageRecorder mensagens;
    ModalDriver modais;
    frmGrades w;
    w.show();
    modais.onNext([](QDialog *d) {
        QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtnome")), QStringLiteral("TECLADO"));
        QTest::keyClicks(caixa(d, 1, 0), QStringLiteral("12.5"));
        QCOMPARE(caixa(d, 1, 0)->text(), QStringLiteral("12,5"));
        // The point becomes the comma even where three digits follow it. "1.500" is one and a
        // half, stored as 1.5, and not fifteen hundred.
        QTest::keyClicks(caixa(d, 2, 0), QStringLiteral("1.500"));
        QCOMPARE(caixa(d, 2, 0)->text(), QStringLiteral("1,500"));
        // With a comma already in the box the point is ignored, so the text stays "7,5".
        QTest::keyClicks(caixa(d, 1, 1), QStringLiteral("7,5."));
        QCOMPARE(caixa(d, 1, 1)->text(), QStringLiteral("7,5"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Confirma inclusão da grade ?")});
    // One query checks all three numbers, so a box read back with the wrong decimal mark makes the
    // count 0.
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from grades where descricao = 'TECLADO' and porc01 = 12.5 "
                                         "and porp01 = 1.5 and porc02 = 7.5")).toInt(),
             1);
}

// Edits grade 40 three times: confirmed untouched, confirmed untouched with four decimals stored,
// and then with new values. The first two passes guard against rounding or loss on the way from
// column to text and back.
void TstGrades::percentuaisVoltamIguais()
{
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("insert into grades (codigo, descricao, ramo, porc01, porc02, porc03, porp12, porp06) "
                              "values (40, 'ESPECIAL', '8', 2.5, 33.33, 100, 0.01, 12.75)"));
    // ANTES sorts ahead of ESPECIAL, so the grade under test is not the first row and findFirst
    // has to make it current before Alterar is clicked.
    pasta.exec(QStringLiteral("insert into grades (descricao, ramo, porc01) values ('ANTES', '8', 1)"));
    Rotinas::wc_tipo_ramo = QStringLiteral("8");
    MessageRecorder mensagens;
    ModalDriver modais;
    frmGrades w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaGrades"));
    QVERIFY(dta->findFirst(QStringLiteral("codigo"), 40));
    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmAlteraGrade"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Alterar Grade de Comissão"));
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("txtnome"))->text(), QStringLiteral("ESPECIAL"));
        QCOMPARE(caixa(d, 1, 0)->text(), QStringLiteral("2,50"));
        QCOMPARE(caixa(d, 1, 1)->text(), QStringLiteral("33,33"));
        QCOMPARE(caixa(d, 2, 11)->text(), QStringLiteral("0,01"));
        // porc06 is absent from the insert, yet its box shows zero and not the blank that a Null
        // gives. Its neighbour porp06 holds 12.75, so mixing up the two sides would show here.
        QCOMPARE(caixa(d, 1, 5)->text(), QStringLiteral("0,00"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Confirma alteração da grade ?")});
    QCOMPARE(mensagens.last().title, QStringLiteral("Altera Grade"));
    // Looks the row up by codigo and not by name, so the same text still finds it after the third
    // edit renames the grade.
    const QString sql = QStringLiteral("select %1 from grades where codigo = 40");
    QCOMPARE(pasta.scalar(sql.arg(QStringLiteral("porc01"))).toDouble(), 2.5);
    QCOMPARE(pasta.scalar(sql.arg(QStringLiteral("porc02"))).toDouble(), 33.33);
    QCOMPARE(pasta.scalar(sql.arg(QStringLiteral("porc03"))).toDouble(), 100.0);
    QCOMPARE(pasta.scalar(sql.arg(QStringLiteral("porp06"))).toDouble(), 12.75);
    QCOMPARE(pasta.scalar(sql.arg(QStringLiteral("porp12"))).toDouble(), 0.01);
    // The edit must also leave the grade under its own code, or it would vanish from this list.
    QCOMPARE(pasta.scalar(sql.arg(QStringLiteral("ramo"))).toString(), QStringLiteral("8"));

    // Four decimals written by another program survive an unchanged edit.
    pasta.exec(QStringLiteral("update grades set porc02 = 12.3456 where codigo = 40"));
    // The update went round the data control, so its rows are read again. Row 40 is then made
    // current once more, since the edit works on the current row.
    QVERIFY(dta->refresh());
    QVERIFY(dta->findFirst(QStringLiteral("codigo"), 40));
    modais.onNext([](QDialog *d) {
        QCOMPARE(caixa(d, 1, 1)->text(), QStringLiteral("12,3456"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    // Had the box been cut to two decimals, saving it would have stored 12.35.
    QCOMPARE(pasta.scalar(sql.arg(QStringLiteral("porc02"))).toDouble(), 12.3456);

    // A changed value shows at once; the list keeps its order.
    modais.onNext([](QDialog *d) {
        caixa(d, 1, 0)->setText(QStringLiteral("7,25"));
        child<QLineEdit>(d, QStringLiteral("txtnome"))->setText(QStringLiteral("AAA"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    // No refresh is called here: the window itself has to bring the new value into its view after
    // the edit.
    QCOMPARE(caixa(&w, 1, 0)->text(), QStringLiteral("7,25"));
    QCOMPARE(pasta.scalar(sql.arg(QStringLiteral("porc01"))).toDouble(), 7.25);
    // AAA would sort before ANTES, but row 0 is still ANTES: an edit does not move the row in the
    // open list.
    QCOMPARE(dta->valueAt(0, dta->fieldIndex(QStringLiteral("Nome da Grade"))).toString(), QStringLiteral("ANTES"));
}

// The list's view shows each percentage as the edit dialog takes it: the
// decimals stored, and a Null as blank.
void TstGrades::visaoMostraComoAAlteracao_data()
{
    // Pasted into the insert as bare text, so the row "null" writes a real Null and not a word in
    // quotes.
    QTest::addColumn<QString>("gravado"); // as SQL
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("duas casas") << "2.5" << "2,50";
    // Two decimals are a minimum and not a limit: 2.5 is padded to "2,50", while 12.3456 keeps all
    // four.
    QTest::newRow("quatro casas") << "12.3456" << "12,3456";
    QTest::newRow("milhar") << "1234.5" << "1.234,50";
    QTest::newRow("zero") << "0" << "0,00";
    // Null and zero must stay apart on screen, blank against "0,00".
    QTest::newRow("nulo") << "null" << "";
}

void TstGrades::visaoMostraComoAAlteracao()
{
    QFETCH(QString, gravado);
    QFETCH(QString, mostrado);
    ProgramFolder pasta;
    // One arg() call replaces both %1 marks, so porc01 and porp03 get the same value and each side
    // of the view is tested.
    pasta.exec(QStringLiteral("insert into grades (descricao, ramo, porc01, porp03) values ('G', '7', %1, %1)").arg(gravado));
    Rotinas::wc_tipo_ramo = QStringLiteral("7");
    ModalDriver modais;
    frmGrades w;
    w.show();
    QCOMPARE(caixa(&w, 1, 0)->text(), mostrado);
    QCOMPARE(caixa(&w, 2, 2)->text(), mostrado);
    modais.onNext([&](QDialog *d) {
        QCOMPARE(caixa(d, 1, 0)->text(), mostrado);
        QCOMPARE(caixa(d, 2, 2)->text(), mostrado);
        // Closes the dialog without confirming, so no message is expected and no recorder is
        // needed.
        d->reject();
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    // Proves that the dialog opened and the handler ran. Without this, its comparisons could be
    // skipped and the test would still pass.
    QCOMPARE(modais.pending(), 0);
}

// Takes the list from one grade to none and back to one, to see the frame hide and return in the
// same window.
void TstGrades::exclusaoDaUnicaGrade()
{
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("insert into grades (descricao, ramo, porc01) values ('UNICA', '7', 5)"));
    Rotinas::wc_tipo_ramo = QStringLiteral("7");
    MessageRecorder mensagens;
    ModalDriver modais;
    frmGrades w;
    w.show();
    auto *vista = child<QFrame>(&w, QStringLiteral("fraGrades"));
    QVERIFY(vista->isVisible());
    // The answer is queued before the click that raises the question. No must leave the row in
    // place; the second round, with Yes, deletes it.
    mensagens.answer(ui::Answer::No);
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode excluir grade UNICA ?")});
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from grades")).toInt(), 1);
    mensagens.answer(ui::Answer::Yes);
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from grades")).toInt(), 0);
    QVERIFY(!vista->isVisible());

    modais.onNext([](QDialog *d) {
        QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtnome")), QStringLiteral("NOVA"));
        QTest::keyClicks(caixa(d, 1, 0), QStringLiteral("9"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    // The window must recover from the empty state: the grade added becomes current, and its 9 is
    // shown as "9,00".
    QVERIFY(vista->isVisible());
    QCOMPARE(caixa(&w, 1, 0)->text(), QStringLiteral("9,00"));
}

void TstGrades::exclusaoMostraAPrimeira()
{
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("insert into grades (descricao, ramo, porc01) values ('A', '4', 1)"));
    pasta.exec(QStringLiteral("insert into grades (descricao, ramo, porc01) values ('B', '4', 2)"));
    pasta.exec(QStringLiteral("insert into grades (descricao, ramo, porc01) values ('C', '4', 3)"));
    Rotinas::wc_tipo_ramo = QStringLiteral("4");
    MessageRecorder mensagens;
    frmGrades w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaGrades"));
    // From the middle, and then the first row itself: the view follows the
    // row that becomes current, not the one deleted.
    dta->setAbsolutePosition(1);
    // Positions count from 0, so position 1 is B, with 2 in porc01.
    QCOMPARE(caixa(&w, 1, 0)->text(), QStringLiteral("2,00"));
    // Each name is the row expected to be current after a deletion. Deleting B goes back to A at
    // position 0, and deleting A brings C to position 0.
    for (const QString &resto : {QStringLiteral("A"), QStringLiteral("C")}) {
        mensagens.answer(ui::Answer::Yes);
        clica(&w, QStringLiteral("cmdExcluir"));
        QCOMPARE(dta->absolutePosition(), 0);
        QCOMPARE(dta->text(QStringLiteral("Nome da Grade")), resto);
        // The boxes are checked apart from the current row, since they could still show the
        // deleted grade's value: 2,00 after B, or 1,00 after A.
        QCOMPARE(caixa(&w, 1, 0)->text(), resto == QLatin1String("A") ? QStringLiteral("1,00") : QStringLiteral("3,00"));
        QVERIFY(child<QFrame>(&w, QStringLiteral("fraGrades"))->isVisible());
    }
    // The question names the grade about to go, not the one that becomes current afterwards.
    QCOMPARE(mensagens.texts(),
             QStringList({QStringLiteral("Pode excluir grade B ?"), QStringLiteral("Pode excluir grade A ?")}));
    QCOMPARE(pasta.scalar(QStringLiteral("select group_concat(descricao) from grades")).toString(), QStringLiteral("C"));
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
DALMOR_TEST_MAIN(TstGrades)
#include "tst_grades.moc"
