// Coverages per line of business, claim natures per group and payment
// forms: how they differ from the plain register.
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"
#include "registers/frmCoberturas.h"
#include "registers/frmFormaPagto.h"
#include "registers/frmNatureza.h"
#include "shell/janelas.h"
#include "support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace testsupport;

// Checks what sets three registers apart: coverages filtered by line of business, claim natures
// filtered by group, and payment forms with no filter. Each test starts from a new ProgramFolder,
// puts the rows it needs in the tables, sets the Rotinas global that the list reads, and only then
// builds the window. Buttons are clicked as a user would; what a modal dialog should do is handed
// to ModalDriver before the click that opens it. Results are read from both sides, the table
// through pasta.scalar and the list through its DataControl, since the two may differ until the
// list is read again.
class TstCoberturasNaturezas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void coberturasDoRamo();
    void coberturaIncluidaNoRamoPorCodigo();
    void coberturaAlteradaMantemRamo();
    void guardaDaCobertura();
    void naturezasDoGrupo();
    void manutencaoDaNatureza();
    void guardaDaNatureza();
    void formasDePagamento();
    void alteraForma();
    void abertasPeloMenu();
};

// Opens the list twice, for a line without coverages and for one that has them, to show that both
// the label and the rows follow wc_tipo_ramo.
void TstCoberturasNaturezas::coberturasDoRamo()
{
    ProgramFolder pasta;
    Rotinas::wc_tipo_ramo = QStringLiteral("4");
    {
        // The inner scope destroys the first window before the global changes, so the second one
        // is built afresh for line "2".
        frmCoberturas w;
        w.show();
        QCOMPARE(child<QLabel>(&w, QStringLiteral("lblRamo"))->text(), QStringLiteral("Ramo: Outros"));
        QCOMPARE(w.findChild<db::DataControl *>(QStringLiteral("dtaCoberturas"))->recordCount(), 0);
    }
    Rotinas::wc_tipo_ramo = QStringLiteral("2");
    frmCoberturas w;
    w.show();
    QCOMPARE(child<QLabel>(&w, QStringLiteral("lblRamo"))->text(), QStringLiteral("Ramo: Residência"));
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaCoberturas"));
    // The expected number comes from the table, not from a constant, so coverages added to the
    // folder's initial data don't break the test. The check after it rules out a match of zero
    // with zero.
    QCOMPARE(dta->recordCount(),
             pasta.scalar(QStringLiteral("select count(*) from coberturas where ramo = '2'")).toInt());
    QVERIFY(dta->recordCount() > 0);
    // Code order, the order they were added in.
    QCOMPARE(valores(dta, QStringLiteral("Nome da Cobertura")).first(), QStringLiteral("INCÊNDIO"));
    auto *grade = child<widgets::DataGrid>(&w, QStringLiteral("dbgCoberturas"));
    // Columns 0 and 2 are in the grid but hidden, which leaves the name in column 1 as the visible
    // one.
    QVERIFY(grade->isColumnHidden(0));
    QVERIFY(grade->isColumnHidden(2));
    // Twips are twentieths of a point, so 5000 of them are 250 points; the pixel width depends on
    // the conversion.
    QCOMPARE(grade->columnWidth(1), widgets::twipsToPixels(5000));
}

void TstCoberturasNaturezas::coberturaIncluidaNoRamoPorCodigo()
{
    ProgramFolder pasta;
    // ZZ is there to tell the two orders apart: the new name of A's would come before it by name
    // but comes after it by code.
    pasta.exec(QStringLiteral("insert into coberturas (descricao, ramo) values ('ZZ', '6')"));
    Rotinas::wc_tipo_ramo = QStringLiteral("6");
    MessageRecorder mensagens;
    ModalDriver modais;
    frmCoberturas w;
    w.show();
    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmIncluiCobertura"));
        QCOMPARE(child<QLabel>(d, QStringLiteral("lblRamo"))->text(), QStringLiteral("Ramo: Saúde"));
        // First try with the box empty: the dialog must refuse and stay open, so that the same
        // dialog can be filled in and confirmed next.
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(d->isVisible());
        // One character more than the box takes. The 31st is dropped, and the query below finds
        // the row only under a name of exactly 30.
        QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtnome")), QString(31, u'A'));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    // A single message for two clicks on confirm: the empty name is refused and the filled one is
    // saved without a word.
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Nome da cobertura deve ser preenchido.")});
    QCOMPARE(pasta.scalar(QStringLiteral("select ramo from coberturas where descricao = ?"), {QString(30, u'A')})
                 .toString(),
             QStringLiteral("6"));
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaCoberturas"));
    // Listed last, after ZZ: code order, not name order.
    QCOMPARE(valores(dta, QStringLiteral("Nome da Cobertura")), QStringList({QStringLiteral("ZZ"), QString(30, u'A')}));
    // After an insert the list stands on its first row, here ZZ, and not on the row just added.
    QCOMPARE(dta->absolutePosition(), 0);
}

void TstCoberturasNaturezas::coberturaAlteradaMantemRamo()
{
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("insert into coberturas (codigo, descricao, ramo) values (900, 'MORTE', '7')"));
    Rotinas::wc_tipo_ramo = QStringLiteral("7");
    ModalDriver modais;
    frmCoberturas w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaCoberturas"));
    // The change button works on the current row, so the list has to be moved there first.
    QVERIFY(dta->findFirst(QStringLiteral("codigo"), 900));
    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmAlteraCobertura"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Altera Nome da Cobertura"));
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QCOMPARE(nome->text(), QStringLiteral("MORTE"));
        // Puts the cursor at the end and drops any selection; otherwise the typed text could
        // replace MORTE instead of following it.
        nome->end(false);
        QTest::keyClicks(nome, QStringLiteral(" NATURAL"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    // Name and line are joined into one value, so the check fails if the change is lost and also
    // if it moves the coverage to another line.
    QCOMPARE(pasta.scalar(QStringLiteral("select descricao || '/' || ramo from coberturas where codigo = 900")).toString(),
             QStringLiteral("MORTE NATURAL/7"));
}

// Deletes are tried twice, first with a policy using the coverage and then with that policy gone.
void TstCoberturasNaturezas::guardaDaCobertura()
{
    ProgramFolder pasta;
    // Line '4' has no coverages in a new folder, so this row is the only one and is current
    // without a search. The two blanks after the name matter for the question at the end.
    pasta.exec(QStringLiteral("insert into coberturas (codigo, descricao, ramo) values (901, 'ROUBO  ', '4')"));
    pasta.exec(QStringLiteral("insert into seguros (codigo) values (10)"));
    pasta.exec(QStringLiteral("insert into seguroscob (seguro, cobertura) values (10, 901)"));
    // A line of a policy that no longer exists holds nothing.
    pasta.exec(QStringLiteral("insert into seguroscob (seguro, cobertura) values (11, 901)"));
    Rotinas::wc_tipo_ramo = QStringLiteral("4");
    MessageRecorder mensagens;
    frmCoberturas w;
    w.show();
    clica(&w, QStringLiteral("cmdExcluir"));
    // Only the refusal is expected: the guard comes before the question, so no answer has to be
    // prepared for this click.
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral(
                                    "Cobertura não pode ser excluída pois está sendo utilizada em seguros cadastrados.")});
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from coberturas where codigo = 901")).toInt(), 1);
    // Only the policies go; the two seguroscob rows stay. Both now point to policies that don't
    // exist, 10 as well as 11, and the coverage can be deleted, so the guard has to look at
    // seguros too.
    pasta.exec(QStringLiteral("delete from seguros"));
    mensagens.clear();
    // The answer has to be waiting before the click, because the question is asked while the click
    // is being handled. The clear() before it keeps the earlier refusal out of the next
    // comparison.
    mensagens.answer(ui::Answer::Yes);
    clica(&w, QStringLiteral("cmdExcluir"));
    // The name without its surrounding blanks.
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode excluir cobertura ROUBO ?")});
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from coberturas where codigo = 901")).toInt(), 0);
}

void TstCoberturasNaturezas::naturezasDoGrupo()
{
    ProgramFolder pasta;
    // The new folder may bring natures of its own; without them the list can be compared row by
    // row.
    pasta.exec(QStringLiteral("delete from natureza"));
    // MORTE goes in before INVALIDEZ so that name order and code order differ. COLISÃO belongs to
    // group 1 and must not appear.
    pasta.exec(QStringLiteral("insert into natureza (nome, ramo) values ('MORTE', 3)"));
    pasta.exec(QStringLiteral("insert into natureza (nome, ramo) values ('INVALIDEZ', 3)"));
    pasta.exec(QStringLiteral("insert into natureza (nome, ramo) values ('COLISÃO', 1)"));
    Rotinas::wn_grupo_natureza = 3;
    frmNatureza w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Natureza do Sinistro"));
    QCOMPARE(child<QLabel>(&w, QStringLiteral("lblRamo"))->text(), QStringLiteral("SEGUROS PESSOAIS"));
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaNatureza"));
    // INVALIDEZ comes first although it was added second: unlike coverages, natures are listed by
    // name.
    QCOMPARE(valores(dta, QStringLiteral("Descrição")),
             QStringList({QStringLiteral("INVALIDEZ"), QStringLiteral("MORTE")}));
    auto *grade = child<widgets::DataGrid>(&w, QStringLiteral("dbgNatureza"));
    QVERIFY(grade->isColumnHidden(0));
    QVERIFY(grade->isColumnHidden(2));
}

// Follows one list through a new nature and then a change. Both use the same dialog, and
// wc_operacao tells which of the two was asked for.
void TstCoberturasNaturezas::manutencaoDaNatureza()
{
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("delete from natureza"));
    pasta.exec(QStringLiteral("insert into natureza (nome, ramo) values ('INCÊNDIO', 2)"));
    Rotinas::wn_grupo_natureza = 2;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmNatureza w;
    w.show();
    // "Nova Natureza" starts empty though a row is current; the box takes
    // the 20 characters the column holds.
    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmManutencaoNatureza"));
        QCOMPARE(child<QLabel>(d, QStringLiteral("lblRamo"))->text(), QStringLiteral("RAMOS ELEMENTARES"));
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QVERIFY(nome->text().isEmpty());
        // Confirming the empty box brings the one message checked below; the dialog stays open for
        // the typing that follows.
        clica(d, QStringLiteral("cmdConfirma"));
        QTest::keyClicks(nome, QString(25, u'V'));
        QCOMPARE(nome->text(), QString(20, u'V'));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    // "I" is set by the new button and "A" by the change button. The value is still there after
    // the dialog closes, so it can be checked here.
    QCOMPARE(Rotinas::wc_operacao, QStringLiteral("I"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Natureza do sinistro deve ser preenchida.")});
    // The dialog has no field for the group that the test fills in; the 2 comes from
    // wn_grupo_natureza.
    QCOMPARE(pasta.scalar(QStringLiteral("select ramo from natureza where nome = ?"), {QString(20, u'V')}).toInt(), 2);

    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaNatureza"));
    // Back on the first row after the insert. INCÊNDIO sorts before the V's, so it is the row the
    // change button will open.
    QCOMPARE(dta->absolutePosition(), 0);
    QCOMPARE(dta->text(QStringLiteral("Descrição")), QStringLiteral("INCÊNDIO"));
    modais.onNext([](QDialog *d) {
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QCOMPARE(nome->text(), QStringLiteral("INCÊNDIO"));
        nome->setText(QStringLiteral("ZONA"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    QCOMPARE(Rotinas::wc_operacao, QStringLiteral("A"));
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from natureza where nome = 'ZONA' and ramo = 2")).toInt(), 1);
    // Still two rows, the renamed one and the V's: the change updated its row and did not add a
    // third.
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from natureza")).toInt(), 2);
    // Kept in its place until read again.
    QCOMPARE(valores(dta, QStringLiteral("Descrição")), QStringList({QStringLiteral("ZONA"), QString(20, u'V')}));
}

void TstCoberturasNaturezas::guardaDaNatureza()
{
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("delete from natureza"));
    // Blanks on both sides, where the coverage test has them only at the end; the question must
    // show the bare name.
    pasta.exec(QStringLiteral("insert into natureza (codigo, nome, ramo) values (8, ' ROUBO ', 1)"));
    pasta.exec(QStringLiteral("insert into cabsinistro (natureza) values (8)"));
    // A claim for nature 88, which has no row in natureza. It stays in the table when the claim
    // for 8 is removed, so the delete that follows also shows that 88 does not hold nature 8.
    pasta.exec(QStringLiteral("insert into cabsinistro (natureza) values (88)"));
    Rotinas::wn_grupo_natureza = 1;
    MessageRecorder mensagens;
    frmNatureza w;
    w.show();
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral(
                                    "Natureza não pode ser excluída pois possui sinistros cadastrados que utilizam esta natureza.")});
    pasta.exec(QStringLiteral("delete from cabsinistro where natureza = 8"));
    mensagens.clear();
    mensagens.answer(ui::Answer::Yes);
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode excluir natureza ROUBO ?")});
    // Zero is exact because the table was emptied at the start and 8 was its only row.
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from natureza")).toInt(), 0);
}

// Goes through list, insert, guard and delete in one window, so the later steps depend on the
// earlier ones having left the list usable.
void TstCoberturasNaturezas::formasDePagamento()
{
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmFormaPagto w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Formas de Pagamento"));
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaFormas"));
    // This compares the forms a new folder starts with, so a change to that initial data has to be
    // made here too.
    QCOMPARE(valores(dta, QStringLiteral("Descrição")),
             QStringList({QStringLiteral("CARNÊ"), QStringLiteral("CHEQUE PRÉ-DATADO"), QStringLiteral("DÉBITO EM CONTA")}));

    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmManutencaoForma"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Forma de Pagamento"));
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        clica(d, QStringLiteral("cmdConfirma"));
        // The box cuts this at 20 characters: "BOLETO BANCÁRIO COM" has 19 and the blank after it
        // is the 20th. That is why the query below looks for a name ending in a blank.
        QTest::keyClicks(nome, QStringLiteral("BOLETO BANCÁRIO COM CÓDIGO"));
        QCOMPARE(nome->text().size(), 20);
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Forma de Pagamento deve ser preenchida.")});
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from formapagto where descricao = 'BOLETO BANCÁRIO COM '"))
                 .toInt(),
             1);

    // Any instalment holds its form, cancelled or not.
    const qint64 carne = pasta.scalar(QStringLiteral("select codigo from formapagto where descricao = 'CARNÊ'")).toLongLong();
    pasta.exec(QStringLiteral("insert into parcelas (formapagto, cancelado) values (?, 'S')"), {carne});
    // The insert read the list again, so the row to delete is chosen by its code and not taken
    // from the current position.
    QVERIFY(dta->findFirst(QStringLiteral("codigo"), carne));
    mensagens.clear();
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral(
                                    "Forma de pagamento não pode ser excluída pois possui seguros cadastrados que utilizam esta forma de pagamento.")});
    pasta.exec(QStringLiteral("delete from parcelas"));
    mensagens.clear();
    mensagens.answer(ui::Answer::Yes);
    clica(&w, QStringLiteral("cmdExcluir"));
    // With the instalments gone the guard lets the delete through to the question.
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode excluir forma de pagamento CARNÊ ?")});
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from formapagto where codigo = ?"), {carne}).toInt(), 0);
    // The deleted row was the current one; the list must land on a valid row again, here the
    // first.
    QCOMPARE(dta->absolutePosition(), 0);
}

void TstCoberturasNaturezas::alteraForma()
{
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmFormaPagto w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaFormas"));
    // Remembered before the change, because the name is about to be replaced and could no longer
    // find the row.
    const qint64 codigo = dta->value(QStringLiteral("codigo")).toLongLong();
    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmManutencaoForma"));
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QCOMPARE(nome->text(), QStringLiteral("CARNÊ"));
        // The box must have the focus as soon as the dialog opens, so the user can type without
        // clicking first.
        QCOMPARE(QApplication::focusWidget(), nome);
        nome->setText(QStringLiteral("TRANSFERÊNCIA"));
        clica(d, QStringLiteral("cmdConfirma"));
        // A successful save closes the dialog by itself, within the click on confirm.
        QVERIFY(!d->isVisible());
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    QCOMPARE(Rotinas::wc_operacao, QStringLiteral("A"));
    QVERIFY(mensagens.messages().isEmpty());
    QCOMPARE(pasta.scalar(QStringLiteral("select descricao from formapagto where codigo = ?"), {codigo}).toString(),
             QStringLiteral("TRANSFERÊNCIA"));
    // The three initial forms and no more: the change did not add a row.
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from formapagto")).toInt(), 3);
    // Kept in its place until read again.
    QCOMPARE(valores(dta, QStringLiteral("Descrição")).first(), QStringLiteral("TRANSFERÊNCIA"));
    // The current row stays on the changed form, so a further click on change would open the same
    // one.
    QCOMPARE(dta->absolutePosition(), 0);
}

void TstCoberturasNaturezas::abertasPeloMenu()
{
    ProgramFolder pasta;
    // A window missing from the registry fails with its own name as the message, which a plain
    // QVERIFY in a loop would not show.
    for (const char *nome : {"frmSeguradoras", "frmMarcas", "frmCoberturas", "frmNatureza", "frmFormaPagto",
                             "frmProdutores", "frmGrades"})
        QVERIFY2(janelas::existe(QString::fromLatin1(nome)), nome);
    ModalDriver modais;
    // The window reads the hand-over value the menu item set.
    Rotinas::wc_tipo_ramo = QStringLiteral("7");
    // Both handlers are set before either window opens and are used in order, the first for
    // coverages and the second for natures. Each has to click cmdSair, or janelas::abre would not
    // return.
    modais.onNext([](QDialog *d) {
        QCOMPARE(child<QLabel>(d, QStringLiteral("lblRamo"))->text(), QStringLiteral("Ramo: Vida"));
        clica(d, QStringLiteral("cmdSair"));
    });
    // The two globals are independent, so both can be set ahead; each window reads only its own.
    Rotinas::wn_grupo_natureza = 1;
    modais.onNext([](QDialog *d) {
        QCOMPARE(child<QLabel>(d, QStringLiteral("lblRamo"))->text(), QStringLiteral("RAMO AUTOMÓVEL"));
        clica(d, QStringLiteral("cmdSair"));
    });
    QVERIFY(janelas::abre(QStringLiteral("frmCoberturas"), nullptr));
    QVERIFY(janelas::abre(QStringLiteral("frmNatureza"), nullptr));
    // Confirms the order the handlers relied on, and that each call opened one window and nothing
    // else.
    QCOMPARE(modais.shown(), QStringList({QStringLiteral("frmCoberturas"), QStringLiteral("frmNatureza")}));
}

DALMOR_TEST_MAIN(TstCoberturasNaturezas)
#include "tst_coberturas_naturezas.moc"
