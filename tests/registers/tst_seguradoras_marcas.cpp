// The register pattern on insurers and brands: list, insert, edit, and the
// delete with its guards in order.
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"
#include "registers/frmMarcas.h"
#include "registers/frmSeguradoras.h"
#include "support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace testsupport;

// Takes the insurers' and the brands' windows through the same steps, each test with a
// ProgramFolder of its own. Rows go in by SQL before the window opens, except in the last test,
// where one arrives while a question is open. A click on a button then runs the queued dialog
// handler, and the result is checked from two sides: DataControl for the list on screen and
// pasta.scalar for the table. The two can differ in order, as an edited row is not sorted again.
// The slot ending in _data supplies rows to the slot of the same name.
class TstSeguradorasMarcas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listaEmOrdemDeNome();
    void incluiRelendoALista();
    void inclusaoRecusaNomeVazio();
    void nomeLimitadoA25();
    void alteraMantendoALinha();
    void alteraSeguradora();
    void listaVaziaNaoAlteraNemExclui();
    void guardasDaSeguradoraNaOrdem();
    void guardasDaMarcaNaOrdem();
    void exclusaoDaUnicaLinha();
    void exclusaoComEnterOuDisputada_data();
    void exclusaoComEnterOuDisputada();
};

void TstSeguradorasMarcas::listaEmOrdemDeNome()
{
    ProgramFolder pasta;
    // The accented Á takes two bytes in UTF-8, so these names go through fromUtf8; read as Latin-1
    // it would become two characters.
    for (const char *n : {"Bradesco", "Áurea", "allianz"})
        pasta.exec(QStringLiteral("insert into seguradoras (nome) values (?)"), {QString::fromUtf8(n)});
    frmSeguradoras w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Seguradoras"));
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaSeguradoras"));
    QVERIFY(dta);
    // A dictionary's order: case and accents do not decide.
    QCOMPARE(valores(dta, QStringLiteral("Nome da Seguradora")),
             QStringList({QStringLiteral("allianz"), QStringLiteral("Áurea"), QStringLiteral("Bradesco")}));
    QCOMPARE(dta->absolutePosition(), 0);
    auto *grade = child<widgets::DataGrid>(&w, QStringLiteral("dbgSeguradoras"));
    // Column 0 stays in the model but out of sight, so the visible name has index 1.
    QVERIFY(grade->isColumnHidden(0));
    QVERIFY(!grade->isColumnHidden(1));
    QCOMPARE(grade->columnWidth(1), widgets::twipsToPixels(3500));
}

void TstSeguradorasMarcas::incluiRelendoALista()
{
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("insert into seguradoras (nome) values ('MAPFRE')"));
    pasta.exec(QStringLiteral("insert into seguradoras (nome) values ('PORTO')"));
    MessageRecorder mensagens;
    ModalDriver modais;
    frmSeguradoras w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaSeguradoras"));
    // Moved to PORTO, away from the first row, so that position 0 after the insert shows the list
    // was read again.
    dta->setAbsolutePosition(1);
    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmIncluiSeguradora"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Inclusão de Seguradora"));
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QVERIFY(nome->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), nome);
        QTest::keyClicks(nome, QStringLiteral("ALLIANZ"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    // A handler still pending would mean that the click opened no dialog and that the checks
    // inside it never ran.
    QCOMPARE(modais.pending(), 0);
    // Inserting an insurer asks for no confirmation, unlike inserting a producer.
    QVERIFY(mensagens.messages().isEmpty());
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from seguradoras where nome = 'ALLIANZ'")).toInt(), 1);
    // Read anew in name order, the first row current, not the new one.
    QCOMPARE(valores(dta, QStringLiteral("Nome da Seguradora")),
             QStringList({QStringLiteral("ALLIANZ"), QStringLiteral("MAPFRE"), QStringLiteral("PORTO")}));
    QCOMPARE(dta->absolutePosition(), 0);

    // A duplicate name and a name of blanks are both taken as typed.
    for (const QString &nome : {QStringLiteral("ALLIANZ"), QStringLiteral("   ")}) {
        // The name is captured by copy, so the handler has its own text and does not depend on the
        // loop variable.
        modais.onNext([nome](QDialog *d) {
            QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtnome")), nome);
            clica(d, QStringLiteral("cmdConfirma"));
        });
        clica(&w, QStringLiteral("cmdIncluir"));
    }
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from seguradoras where nome = 'ALLIANZ'")).toInt(), 2);
    // The three blanks are stored as they are, without trimming.
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from seguradoras where nome = '   '")).toInt(), 1);

    // A cancelled insert writes nothing but still reads the list anew.
    dta->setAbsolutePosition(2);
    modais.onNext([](QDialog *d) {
        QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtnome")), QStringLiteral("SULAMERICA"));
        clica(d, QStringLiteral("cmdCancela"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    // Five rows: MAPFRE, PORTO, ALLIANZ twice and the name of blanks. SULAMERICA is not among
    // them.
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from seguradoras")).toInt(), 5);
    QCOMPARE(dta->absolutePosition(), 0);
}

void TstSeguradorasMarcas::inclusaoRecusaNomeVazio()
{
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmMarcas w;
    w.show();
    // Kept in a flag and checked after the click, so that a failure cannot leave the handler
    // before cmdCancela closes the dialog.
    bool aberto = false;
    modais.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmIncluiMarca"));
        clica(d, QStringLiteral("cmdConfirma"));
        // Rejected is the result a QDialog holds until it is accepted. Together with being visible
        // it shows that cmdConfirma neither closed nor accepted the dialog.
        aberto = d->isVisible() && d->result() == QDialog::Rejected;
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, QStringLiteral("txtnome")));
        clica(d, QStringLiteral("cmdCancela"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    QVERIFY(aberto);
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Marca deve ser preenchida.")});
    QCOMPARE(mensagens.last().title, QStringLiteral("Aviso"));
    QCOMPARE(mensagens.last().icon, ui::Icon::Exclamation);
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from marcas")).toInt(), 0);
}

void TstSeguradorasMarcas::nomeLimitadoA25()
{
    ProgramFolder pasta;
    ModalDriver modais;
    frmMarcas w;
    w.show();
    modais.onNext([](QDialog *d) {
        // Thirty keys are sent and the box keeps the first 25, so the name is cut while typing.
        // The table holds this one brand, so the query below needs no condition.
        QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtnome")), QString(30, u'X'));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    QCOMPARE(pasta.scalar(QStringLiteral("select nome from marcas")).toString(), QString(25, u'X'));
}

void TstSeguradorasMarcas::alteraMantendoALinha()
{
    ProgramFolder pasta;
    for (const char *n : {"AUDI", "FIAT", "VOLVO"})
        pasta.exec(QStringLiteral("insert into marcas (nome) values (?)"), {QString::fromLatin1(n)});
    MessageRecorder mensagens;
    ModalDriver modais;
    frmMarcas w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaMarcas"));
    dta->setAbsolutePosition(1);
    // Taken before the edit: afterwards the old name no longer finds the row, but the code does.
    const qint64 codigo = dta->value(QStringLiteral("codigo")).toLongLong();
    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmAlteraMarca"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Altera Marca"));
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QCOMPARE(nome->text(), QStringLiteral("FIAT"));
        // Selected so that the typing replaces FIAT; without it the new name would be added to the
        // old one.
        nome->selectAll();
        QTest::keyClicks(nome, QStringLiteral("ZASTAVA"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    QVERIFY(mensagens.messages().isEmpty());
    QCOMPARE(pasta.scalar(QStringLiteral("select nome from marcas where codigo = ?"), {codigo}).toString(),
             QStringLiteral("ZASTAVA"));
    // Not sorted again: the row keeps its place and stays current.
    QCOMPARE(valores(dta, QStringLiteral("Marca")),
             QStringList({QStringLiteral("AUDI"), QStringLiteral("ZASTAVA"), QStringLiteral("VOLVO")}));
    QCOMPARE(dta->absolutePosition(), 1);

    // An emptied name is refused and nothing changes.
    modais.onNext([](QDialog *d) {
        child<QLineEdit>(d, QStringLiteral("txtnome"))->clear();
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(d->isVisible());
        clica(d, QStringLiteral("cmdCancela"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    // The first edit left no message, so this refusal is the first and only one recorded.
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Marca deve ser preenchida.")});
    QCOMPARE(pasta.scalar(QStringLiteral("select nome from marcas where codigo = ?"), {codigo}).toString(),
             QStringLiteral("ZASTAVA"));
}

void TstSeguradorasMarcas::alteraSeguradora()
{
    ProgramFolder pasta;
    // The codes are given by hand because the policy below refers to insurer 3 by number.
    pasta.exec(QStringLiteral("insert into seguradoras (codigo, nome) values (3, 'ALFA')"));
    pasta.exec(QStringLiteral("insert into seguradoras (codigo, nome) values (4, 'BETA')"));
    pasta.exec(QStringLiteral("insert into seguros (seguradora) values (3)"));
    MessageRecorder mensagens;
    ModalDriver modais;
    frmSeguradoras w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaSeguradoras"));
    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmAlteraSeguradora"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Altera Nome da Seguradora"));
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QCOMPARE(nome->text(), QStringLiteral("ALFA"));
        QCOMPARE(QApplication::focusWidget(), nome);
        nome->selectAll();
        // One key more than fits: 26 are sent and 25 stay. The setText that follows replaces them,
        // so ZETA is what gets saved.
        QTest::keyClicks(nome, QString(26, u'Z'));
        QCOMPARE(nome->text(), QString(25, u'Z'));
        nome->setText(QStringLiteral("ZETA"));
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(!d->isVisible());
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    QVERIFY(mensagens.messages().isEmpty());
    // The code stays, so the policy that names it shows the new name.
    QCOMPARE(pasta.scalar(QStringLiteral("select s.nome from seguros p join seguradoras s on s.codigo = p.seguradora"))
                 .toString(),
             QStringLiteral("ZETA"));
    // By name BETA would come first; ZETA keeps the place that ALFA had.
    QCOMPARE(valores(dta, QStringLiteral("Nome da Seguradora")),
             QStringList({QStringLiteral("ZETA"), QStringLiteral("BETA")}));
    QCOMPARE(dta->absolutePosition(), 0);
}

// Without a current row both buttons do nothing: no dialog opens and neither a question nor a
// warning appears. No handler is queued, since none should be needed.
void TstSeguradorasMarcas::listaVaziaNaoAlteraNemExclui()
{
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmSeguradoras w;
    w.show();
    clica(&w, QStringLiteral("cmdAlterar"));
    clica(&w, QStringLiteral("cmdExcluir"));
    QVERIFY(modais.shown().isEmpty());
    QVERIFY(mensagens.messages().isEmpty());
}

// An insurer in use is refused with the first reason found, in the order policies, commissions,
// production, claims.
void TstSeguradorasMarcas::guardasDaSeguradoraNaOrdem()
{
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("insert into seguradoras (codigo, nome) values (5, 'ALFA')"));
    pasta.exec(QStringLiteral("insert into seguradoras (codigo, nome) values (7, 'BETA')"));
    // Every table names insurer 5; the other insurer is used nowhere but
    // shares no code, so a guard that matched anything would show.
    pasta.exec(QStringLiteral("insert into seguros (codigo, seguradora) values (1, 5)"));
    pasta.exec(QStringLiteral("insert into comissoes (seguradora) values (5)"));
    pasta.exec(QStringLiteral("insert into cabproducao (seguradora) values (5)"));
    pasta.exec(QStringLiteral("insert into cabsinistro (seguradora) values (5)"));
    // The code 57 begins with the digit of insurer 5. This policy stays to the end, so a guard
    // comparing less than the whole number would go on refusing.
    pasta.exec(QStringLiteral("insert into seguros (codigo, seguradora) values (2, 57)"));
    MessageRecorder mensagens;
    frmSeguradoras w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaSeguradoras"));
    QCOMPARE(dta->value(QStringLiteral("codigo")).toInt(), 5);

    const QStringList recusas = {
        QStringLiteral("Seguradora não pode ser excluída pois possui seguros cadastrados."),
        QStringLiteral("Seguradora não pode ser excluída pois possui lançamentos de comissão cadastrados."),
        QStringLiteral("Seguradora não pode ser excluída pois possui lançamentos de produção cadastrados."),
        QStringLiteral("Seguradora não pode ser excluída pois possui sinistros cadastrados que utilizam esta seguradora."),
    };
    // Each entry completes the "delete from " in the loop and removes the cause of the refusal at
    // the same index. The first is limited to policy 1, so the policy of insurer 57 remains.
    const QStringList tabelas = {QStringLiteral("seguros where codigo = 1"), QStringLiteral("comissoes"),
                                 QStringLiteral("cabproducao"), QStringLiteral("cabsinistro")};
    // At i = 0 all four tables name insurer 5 and the policies answer. Each pass clears one table,
    // so the next click meets the next guard, until at i = 3 the claim alone is left.
    for (int i = 0; i < recusas.size(); ++i) {
        mensagens.clear();
        clica(&w, QStringLiteral("cmdExcluir"));
        QCOMPARE(mensagens.texts(), QStringList{recusas[i]});
        QCOMPARE(mensagens.last().title, QStringLiteral("Aviso"));
        QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from seguradoras where codigo = 5")).toInt(), 1);
        // The refusal leaves the same row current, so the next pass tries insurer 5 again without
        // a search.
        QCOMPARE(dta->value(QStringLiteral("codigo")).toInt(), 5);
        pasta.exec(QStringLiteral("delete from ") + tabelas[i]);
    }

    // No guard finds a row: the question, answered No, changes nothing.
    mensagens.clear();
    mensagens.answer(ui::Answer::No);
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode excluir seguradora ALFA ?")});
    QCOMPARE(mensagens.last().title, QStringLiteral("Excluir"));
    QCOMPARE(mensagens.last().icon, ui::Icon::None);
    QCOMPARE(mensagens.last().buttons, ui::Buttons::YesNo);
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from seguradoras")).toInt(), 2);
    QCOMPARE(dta->absolutePosition(), 0);

    // The No above left ALFA current, so the same click now deletes it.
    mensagens.answer(ui::Answer::Yes);
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from seguradoras where codigo = 5")).toInt(), 0);
    // BETA has moved up to the first row and is current.
    QCOMPARE(dta->recordCount(), 1);
    QCOMPARE(dta->absolutePosition(), 0);
    QCOMPARE(dta->text(QStringLiteral("Nome da Seguradora")), QStringLiteral("BETA"));
}

// A brand has two guards, policies first and then claims. Each is met by clearing the one before
// it.
void TstSeguradorasMarcas::guardasDaMarcaNaOrdem()
{
    ProgramFolder pasta;
    // The blank at the end of the name is stored. In the question it stands next to the blank
    // before the question mark, which gives the two blanks expected below.
    pasta.exec(QStringLiteral("insert into marcas (codigo, nome) values (3, 'FORD ')"));
    pasta.exec(QStringLiteral("insert into marcas (codigo, nome) values (4, 'GM')"));
    pasta.exec(QStringLiteral("insert into seguros (marca) values (3)"));
    pasta.exec(QStringLiteral("insert into cabsinistro (marca) values (3)"));
    // Commission rows and production postings never guard a brand.
    pasta.exec(QStringLiteral("insert into seguros (marca) values (33)"));
    MessageRecorder mensagens;
    frmMarcas w;
    w.show();
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(mensagens.texts(),
             QStringList{QStringLiteral("Marca não pode ser excluída pois possui seguros cadastrados que utilizam esta marca.")});
    // Removes the policy of brand 3 and leaves the one of brand 33, which must not refuse the
    // delete.
    pasta.exec(QStringLiteral("delete from seguros where marca = 3"));
    mensagens.clear();
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(mensagens.texts(),
             QStringList{QStringLiteral("Marca não pode ser excluída pois possui sinistros cadastrados que utilizam esta marca.")});
    pasta.exec(QStringLiteral("delete from cabsinistro"));
    mensagens.clear();
    mensagens.answer(ui::Answer::Yes);
    clica(&w, QStringLiteral("cmdExcluir"));
    // The stored name, untrimmed.
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode excluir marca FORD  ?")});
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from marcas where codigo = 3")).toInt(), 0);
}

void TstSeguradorasMarcas::exclusaoDaUnicaLinha()
{
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("insert into marcas (nome) values ('KIA')"));
    MessageRecorder mensagens;
    ModalDriver modais;
    frmMarcas w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaMarcas"));
    mensagens.answer(ui::Answer::Yes);
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode excluir marca KIA ?")});
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from marcas")).toInt(), 0);
    QCOMPARE(dta->recordCount(), 0);
    // With its last row gone the list has no current record, which eof reports.
    QVERIFY(dta->eof());
    // A list emptied by a delete behaves like one that was empty from the start: the edit button
    // opens nothing.
    clica(&w, QStringLiteral("cmdAlterar"));
    QVERIFY(modais.shown().isEmpty());
    // The count is still that of the delete question, so the click on cmdAlterar added no message.
    QCOMPARE(mensagens.messages().size(), 1);
}

// Enter on the question keeps the row; a row naming it that another
// workstation adds while the question is open refuses the delete with the
// guard's own message, and nothing is left pointing at nothing.
void TstSeguradorasMarcas::exclusaoComEnterOuDisputada_data()
{
    QTest::addColumn<QString>("insercao"); // empty: Enter on the question
    // The message expected after the question; empty when the question should be the last one.
    // QFETCH finds columns by name and type, so both must match the test below.
    QTest::addColumn<QString>("recusa");
    QTest::newRow("enter") << "" << "";
    QTest::newRow("seguro de outra estacao") << "insert into seguros (seguradora) values (5)"
                                             << "Seguradora não pode ser excluída pois possui seguros cadastrados.";
    QTest::newRow("sinistro de outra estacao")
        << "insert into cabsinistro (seguradora) values (5)"
        << "Seguradora não pode ser excluída pois possui sinistros cadastrados que utilizam esta seguradora.";
}

void TstSeguradorasMarcas::exclusaoComEnterOuDisputada()
{
    QFETCH(QString, insercao);
    QFETCH(QString, recusa);
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("insert into seguradoras (codigo, nome) values (5, 'ALFA')"));
    MessageRecorder mensagens;
    // Read after the recorder is made, so this is the recorder's own hook. The wrapper passes each
    // message on to it, and recording and queued replies go on working.
    const auto grava = ui::hooks().message;
    ui::hooks().message = [&](const ui::Message &m) {
        // The row goes in when the question has come up but is not yet answered, that is after the
        // guards first found nothing. Testing the title keeps the refusal, which has another one,
        // from inserting a second row.
        if (m.title == QLatin1String("Excluir") && !insercao.isEmpty())
            pasta.exec(insercao);
        return grava(m);
    };
    // In the Enter case nothing is queued, and the recorder's own reply stands for the key; the
    // first check below expects it to be No.
    if (!insercao.isEmpty())
        mensagens.answer(ui::Answer::Yes);
    frmSeguradoras w;
    w.show();
    clica(&w, QStringLiteral("cmdExcluir"));
    // value(0) gives a default message when none was recorded, so a missing question makes the
    // check fail instead of reading past the list.
    QCOMPARE(mensagens.messages().value(0).answer, insercao.isEmpty() ? ui::Answer::No : ui::Answer::Yes);
    // mid(1) skips the question. After Enter nothing may follow; after a Yes that lost to the
    // other workstation, exactly one refusal must.
    QCOMPARE(mensagens.texts().mid(1), recusa.isEmpty() ? QStringList() : QStringList{recusa});
    // Insurer 5 is still there in all three cases, whether the answer was No or the delete was
    // refused.
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from seguradoras where codigo = 5")).toInt(), 1);
}

DALMOR_TEST_MAIN(TstSeguradorasMarcas)
#include "tst_seguradoras_marcas.moc"
