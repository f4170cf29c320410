/*
 * Drives the parameters dialog frmParametros, and parametros::grava_identidade behind it, and
 * checks what ends up in the data file. A test sets up rows through ProgramFolder, builds the
 * dialog, types or clicks as a user would, then reads the columns back with SQL instead of
 * trusting the boxes. The rows must be ready before the dialog is built, because its boxes are
 * already filled when the constructor returns. MessageRecorder takes the place of the user at
 * message boxes, keeping their text, title and icon and supplying the answer. A save touches two
 * tables, parametros and the brokerage's own row in produtores, so several tests look at both.
 */
#include "support.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "shell/frmParametros.h"
#include "shell/parametros.h"

#include <QApplication>
#include <QLineEdit>
#include <QAbstractButton>

using testsupport::child;
using testsupport::clica;
using testsupport::texto;

namespace {

// The order matters: tests pair these names by index with expected texts, box lengths, typed
// values and parametros::colunas_identidade(), and Enter is expected to move the focus in this
// same order. Index 4, for example, is txtEstado and pairs with the length 2.
const QStringList caixas{QStringLiteral("txtNome"), QStringLiteral("txtEndereco"), QStringLiteral("txtBairro"),
                         QStringLiteral("txtCidade"), QStringLiteral("txtEstado"), QStringLiteral("txtCep"),
                         QStringLiteral("txtFone"), QStringLiteral("txtFax"), QStringLiteral("txtWebsite"),
                         QStringLiteral("txtEmail")};

// Replaces a box's content through key events rather than setText, so that length limits and key
// filters act as they do for a user. An empty valor just leaves the box cleared.
void escreve(QDialog *d, const QString &caixa, const QString &valor)
{
    QLineEdit *box = child<QLineEdit>(d, caixa);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    // Accented letters are typed as the keyboard sends them: a key with its text.
    for (const QChar c : valor) {
        // A plain key click takes a char, which serves for codes below 128. A letter such as "ã"
        // (code 227) goes the other way, as an unknown key carrying its text.
        if (c.unicode() < 128)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Returns the QVariant itself so that callers can tell a null column from empty text. The column
// name is pasted into the SQL because a name cannot be bound as a parameter; it must come from the
// test, not from data.
QVariant coluna(const testsupport::ProgramFolder &pasta, const QString &nome)
{
    return pasta.scalar(QStringLiteral("select %1 from parametros").arg(nome));
}

// The brokerage's own row is no longer the first in stored order: another
// producer comes before it and one after it.
void produtoresEmOutraOrdem(const testsupport::ProgramFolder &pasta)
{
    // Code 5 leaves room for 2 before it and 9 after it. A save that renamed the first or the last
    // producer, and not the one marked corretora = '1', would then change Fulano or Beltrano and
    // be noticed.
    pasta.exec(QStringLiteral("update produtores set codigo = 5 where corretora = '1'"));
    pasta.exec(QStringLiteral("insert into produtores (codigo, nome, corretora) values (2, 'Fulano', '0')"));
    pasta.exec(QStringLiteral("insert into produtores (codigo, nome, corretora) values (9, 'Beltrano', '0')"));
}

QString nomeProdutor(const testsupport::ProgramFolder &pasta, int codigo)
{
    return pasta.scalar(QStringLiteral("select nome from produtores where codigo = ?"), {codigo}).toString();
}

} // namespace

// Qt Test runs the private slots, and cancela_data feeds its rows to cancela. The slots share no
// state: each builds its own ProgramFolder, so they can run alone or in any order.
class TstParametros : public QObject {
    Q_OBJECT
private slots:
    void carrega();
    void carregaNulosVazios();
    void nomeVazioRecusado();
    void gravaCamposERenomeiaSoACorretora();
    void nomeLongoCortadoNoProdutor();
    void nomeDeEspacosPassa();
    void caixaVaziaGravaTextoVazio();
    void erroNoProdutorNaoGravaNada();
    void cancela_data();
    void cancela();
    void cepSoDigitosEHifen();
    void enterSegueAOrdemEConfirmaNoBotao();
    void gravaIdentidadeSemWindow();
    void valorMaiorQueACaixaSobrevive();
    void nomeDaCorretoraNosProdutores();
};

// Checks the loaded texts without ever showing the dialog, which proves that loading belongs to
// the constructor and not to a show event. The second half then measures how much each box accepts
// from the keyboard.
void TstParametros::carrega()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set nome = 'Corretora Alfa', endereco = 'Rua A, 1', "
                              "bairro = 'Centro', cidade = 'Curitiba', estado = 'PR', cep = '80000-000', "
                              "fone = '(41) 3333-3333', fax = '(41) 3333-3334', website = 'www.alfa.com.br', "
                              "email = 'alfa@alfa.com.br'"));
    testsupport::MessageRecorder msgs;
    frmParametros d;
    QCOMPARE(d.objectName(), QStringLiteral("frmParametros"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Parâmetros da Corretora"));
    QCOMPARE(child<QLineEdit>(&d, QStringLiteral("txtHelp"))->text(), QStringLiteral("141"));
    const QStringList esperado{QStringLiteral("Corretora Alfa"), QStringLiteral("Rua A, 1"), QStringLiteral("Centro"),
                               QStringLiteral("Curitiba"), QStringLiteral("PR"), QStringLiteral("80000-000"),
                               QStringLiteral("(41) 3333-3333"), QStringLiteral("(41) 3333-3334"),
                               QStringLiteral("www.alfa.com.br"), QStringLiteral("alfa@alfa.com.br")};
    for (int i = 0; i < caixas.size(); ++i)
        QCOMPARE(texto(&d, caixas[i]), esperado[i]);
    // Longest text each box takes, by the index of caixas. One character too many is typed and the
    // surplus must be dropped: for txtEstado three are typed and two stay. The digit 7 is used
    // because txtCep refuses letters.
    const QList<int> comprimentos{50, 50, 30, 30, 2, 9, 25, 25, 50, 50};
    QVERIFY(msgs.messages().isEmpty());
    for (int i = 0; i < caixas.size(); ++i) {
        auto *caixa = child<QLineEdit>(&d, caixas[i]);
        // The loaded text has to go first, or it would use up part of the length being measured.
        caixa->clear();
        QTest::keyClicks(caixa, QString(comprimentos[i] + 1, u'7'));
        QCOMPARE(caixa->text().size(), comprimentos[i]);
    }
}

void TstParametros::carregaNulosVazios()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set nome = null, endereco = null, bairro = null, cidade = null, "
                              "estado = null, cep = null, fone = null, fax = null, website = null, email = null"));
    testsupport::MessageRecorder msgs;
    frmParametros d;
    // The dialog must be shown here, because isVisible() is what later tells a refused save, which
    // keeps it open, from an accepted one.
    d.show();
    for (const QString &c : caixas)
        QCOMPARE(texto(&d, c), QString());
    // Cannot be saved until a name is typed.
    clica(&d, QStringLiteral("cmdConfirma"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Nome da Corretora deve ser preenchido !")});
    QVERIFY(d.isVisible());
    // A save that went through would have turned the nulls into empty text, so a name that is
    // still null shows that nothing was written.
    QVERIFY(coluna(pasta, QStringLiteral("nome")).isNull());
}

// Changes a second box along with the emptied name, so that a save which wrote the city before
// refusing the name would be caught by the column check.
void TstParametros::nomeVazioRecusado()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set nome = 'Antiga', cidade = 'Recife'"));
    testsupport::MessageRecorder msgs;
    frmParametros d;
    d.show();
    escreve(&d, QStringLiteral("txtNome"), QString());
    escreve(&d, QStringLiteral("txtCidade"), QStringLiteral("Natal"));
    clica(&d, QStringLiteral("cmdConfirma"));
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(msgs.last().text, QStringLiteral("Nome da Corretora deve ser preenchido !"));
    QCOMPARE(msgs.last().title, QStringLiteral("Aviso"));
    QCOMPARE(msgs.last().icon, ui::Icon::Exclamation);
    QVERIFY(d.isVisible());
    // The boxes keep what was typed; the file is untouched.
    QCOMPARE(texto(&d, QStringLiteral("txtCidade")), QStringLiteral("Natal"));
    QCOMPARE(coluna(pasta, QStringLiteral("nome")).toString(), QStringLiteral("Antiga"));
    QCOMPARE(coluna(pasta, QStringLiteral("cidade")).toString(), QStringLiteral("Recife"));
    // The test gave the brokerage's producer no name, so an empty result means the refused save
    // copied nothing into produtores.
    QCOMPARE(pasta.scalar(QStringLiteral("select nome from produtores where corretora = '1'")).toString(), QString());
}

// Types into all ten boxes and compares the columns by index. The values include accented letters
// and a lower-case "sp", so any change of encoding or case on the way to the file shows up.
void TstParametros::gravaCamposERenomeiaSoACorretora()
{
    testsupport::ProgramFolder pasta;
    produtoresEmOutraOrdem(pasta);
    testsupport::MessageRecorder msgs;
    frmParametros d;
    d.show();
    const QStringList valores{QStringLiteral("Seguros Ômega Ltda"), QStringLiteral("Av. Brasil, 100"),
                              QStringLiteral("Jardim"), QStringLiteral("São Paulo"), QStringLiteral("sp"),
                              QStringLiteral("01000-000"), QStringLiteral("(11) 5555-0000"),
                              QStringLiteral("(11) 5555-0001"), QStringLiteral("www.omega.com.br"),
                              QStringLiteral("contato@omega.com.br")};
    for (int i = 0; i < caixas.size(); ++i)
        escreve(&d, caixas[i], valores[i]);
    clica(&d, QStringLiteral("cmdConfirma"));
    QVERIFY(msgs.messages().isEmpty());
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The columns come from the code under test and are matched with valores by position, so
    // colunas_identidade() has to follow the order of caixas.
    const QStringList colunas = parametros::colunas_identidade();
    for (int i = 0; i < colunas.size(); ++i)
        QCOMPARE(coluna(pasta, colunas[i]).toString(), valores[i]);
    QCOMPARE(nomeProdutor(pasta, 5), QStringLiteral("Seguros Ômega Ltda"));
    QCOMPARE(nomeProdutor(pasta, 2), QStringLiteral("Fulano"));
    QCOMPARE(nomeProdutor(pasta, 9), QStringLiteral("Beltrano"));
    // Other columns of the row stay as they were.
    QCOMPARE(coluna(pasta, QStringLiteral("versao")).toString(), QStringLiteral("2.16"));
    // The save must update the existing row; a second row would make the single-row reads in
    // coluna ambiguous.
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from parametros")).toInt(), 1);
}

void TstParametros::nomeLongoCortadoNoProdutor()
{
    testsupport::ProgramFolder pasta;
    testsupport::MessageRecorder msgs;
    frmParametros d;
    d.show();
    // This name has 44 characters: it fits the 50 of its box and is stored whole in parametros,
    // while produtores keeps its first 25, ending in "Para".
    const QString nome = QStringLiteral("Corretora de Seguros Paraná e Santa Catarina");
    escreve(&d, QStringLiteral("txtNome"), nome);
    clica(&d, QStringLiteral("cmdConfirma"));
    QVERIFY(!d.isVisible());
    QCOMPARE(coluna(pasta, QStringLiteral("nome")).toString(), nome);
    QCOMPARE(pasta.scalar(QStringLiteral("select nome from produtores where corretora = '1'")).toString(),
             QStringLiteral("Corretora de Seguros Para"));
}

// The check for a missing name looks for empty text and does not trim, so three blanks count as a
// name and reach both tables unchanged.
void TstParametros::nomeDeEspacosPassa()
{
    testsupport::ProgramFolder pasta;
    testsupport::MessageRecorder msgs;
    frmParametros d;
    d.show();
    escreve(&d, QStringLiteral("txtNome"), QStringLiteral("   "));
    clica(&d, QStringLiteral("cmdConfirma"));
    QVERIFY(msgs.messages().isEmpty());
    QVERIFY(!d.isVisible());
    QCOMPARE(coluna(pasta, QStringLiteral("nome")).toString(), QStringLiteral("   "));
    QCOMPARE(pasta.scalar(QStringLiteral("select nome from produtores where corretora = '1'")).toString(),
             QStringLiteral("   "));
}

void TstParametros::caixaVaziaGravaTextoVazio()
{
    testsupport::ProgramFolder pasta;
    // The name is set because a save without one is refused. Fax starts with a value that the test
    // clears, website starts null and is left alone; both must end as empty text.
    pasta.exec(QStringLiteral("update parametros set nome = 'Alfa', fax = '1234', website = null"));
    testsupport::MessageRecorder msgs;
    frmParametros d;
    d.show();
    escreve(&d, QStringLiteral("txtFax"), QString());
    clica(&d, QStringLiteral("cmdConfirma"));
    QVERIFY(!d.isVisible());
    for (const QString &c : {QStringLiteral("fax"), QStringLiteral("website")}) {
        const QVariant v = coluna(pasta, c);
        // A null also converts to an empty string, so the null check has to be separate from the
        // text comparison below.
        QVERIFY2(!v.isNull(), qPrintable(c));
        QCOMPARE(v.toString(), QString());
    }
    // Names keep their blanks: nothing is trimmed.
    QCOMPARE(coluna(pasta, QStringLiteral("nome")).toString(), QStringLiteral("Alfa"));
}

void TstParametros::erroNoProdutorNaoGravaNada()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set nome = 'Antiga', cidade = 'Recife'"));
    pasta.exec(QStringLiteral("update produtores set nome = 'Antiga' where corretora = '1'"));
    // The trigger makes the update of produtores fail with a known text. SQLite's raise(abort)
    // undoes only the failing statement and leaves the transaction open, so the settings row
    // returns to its old values only if the save itself rolls back.
    pasta.exec(QStringLiteral("create trigger falha before update on produtores "
                              "begin select raise(abort, 'disco cheio'); end"));
    testsupport::MessageRecorder msgs;
    frmParametros d;
    d.show();
    escreve(&d, QStringLiteral("txtNome"), QStringLiteral("Nova"));
    escreve(&d, QStringLiteral("txtCidade"), QStringLiteral("Natal"));
    clica(&d, QStringLiteral("cmdConfirma"));
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("Erro"));
    QCOMPARE(msgs.last().icon, ui::Icon::Critical);
    QVERIFY(msgs.last().text.contains(QStringLiteral("disco cheio")));
    QVERIFY(d.isVisible());
    // The settings row was written first and rolled back with the rest.
    QCOMPARE(coluna(pasta, QStringLiteral("nome")).toString(), QStringLiteral("Antiga"));
    QCOMPARE(coluna(pasta, QStringLiteral("cidade")).toString(), QStringLiteral("Recife"));

    // Once the fault is gone the same window saves.
    pasta.exec(QStringLiteral("drop trigger falha"));
    // The boxes still hold "Nova" and "Natal" from the first try, so nothing is typed again before
    // this second save.
    clica(&d, QStringLiteral("cmdConfirma"));
    QVERIFY(!d.isVisible());
    QCOMPARE(coluna(pasta, QStringLiteral("cidade")).toString(), QStringLiteral("Natal"));
    QCOMPARE(pasta.scalar(QStringLiteral("select nome from produtores where corretora = '1'")).toString(),
             QStringLiteral("Nova"));
}

// Combines the answer, the way out and the typed name. The rows that type "Antiga" over "Antiga"
// show that the question does not depend on whether something changed.
void TstParametros::cancela_data()
{
    QTest::addColumn<bool>("sim");
    QTest::addColumn<int>("como"); // 0 "Cancela", 1 Esc, 2 the window frame's close
    QTest::addColumn<QString>("nome"); // typed; "Antiga" is the name read
    QTest::newRow("sim") << true << 0 << "Nova";
    QTest::newRow("nao") << false << 0 << "Nova";
    QTest::newRow("Esc, sim") << true << 1 << "Nova";
    QTest::newRow("Esc, nao") << false << 1 << "Nova";
    QTest::newRow("moldura, sim") << true << 2 << "Nova";
    QTest::newRow("moldura, nao") << false << 2 << "Nova";
    // Nothing changed: the same question.
    QTest::newRow("sem alteração, sim") << true << 0 << "Antiga";
    QTest::newRow("sem alteração, nao") << false << 0 << "Antiga";
    QTest::newRow("Esc, sem alteração, nao") << false << 1 << "Antiga";
    QTest::newRow("moldura, sem alteração, nao") << false << 2 << "Antiga";
}

// All three ways out must lead to the same single question. Yes closes the dialog, No keeps it
// open with the typed text, and neither writes to the file.
void TstParametros::cancela()
{
    QFETCH(bool, sim);
    QFETCH(int, como);
    QFETCH(QString, nome);
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set nome = 'Antiga'"));
    testsupport::MessageRecorder msgs;
    if (sim)
        msgs.answer(ui::Answer::Yes); // "Não" is Enter's answer
    frmParametros d;
    d.show();
    escreve(&d, QStringLiteral("txtNome"), nome);
    // Esc is sent to a text box and not to the dialog, as happens when the user is typing; a
    // QLineEdit has no use for the key and lets it pass to its parent.
    if (como == 1)
        QTest::keyClick(testsupport::child<QLineEdit>(&d, QStringLiteral("txtEmail")), Qt::Key_Escape);
    else if (como == 2)
        d.close();
    else
        clica(&d, QStringLiteral("cmdCancela"));
    // Exactly one message matters for the window frame: QDialog's close handling calls reject(),
    // so a question asked in both places would come up twice.
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(msgs.last().text, QStringLiteral("Pode sair sem gravar as alterações ?"));
    QCOMPARE(msgs.last().title, QStringLiteral("Cancela"));
    QCOMPARE(msgs.last().icon, ui::Icon::None);
    QCOMPARE(msgs.last().buttons, ui::Buttons::YesNo);
    QCOMPARE(msgs.last().answer == ui::Answer::Yes, sim);
    QCOMPARE(d.isVisible(), !sim);
    if (!sim)
        QCOMPARE(texto(&d, QStringLiteral("txtNome")), nome);
    QCOMPARE(coluna(pasta, QStringLiteral("nome")).toString(), QStringLiteral("Antiga"));
}

void TstParametros::cepSoDigitosEHifen()
{
    testsupport::ProgramFolder pasta;
    // A CEP stored with other characters can still be corrected.
    pasta.exec(QStringLiteral("update parametros set cep = '80010 12'"));
    {
        // This dialog lives in its own block and is never saved, so the second one starts from the
        // same stored value.
        frmParametros d;
        d.show();
        QLineEdit *cep = child<QLineEdit>(&d, QStringLiteral("txtCep"));
        cep->setFocus();
        // The cursor goes to the end with nothing selected, so that the keys add to the text.
        // "80010 12" has eight characters: "x" is refused, "3" becomes the ninth and last, and the
        // stored blank stays.
        cep->end(false);
        QTest::keyClicks(cep, QStringLiteral("x3"));
        QCOMPARE(cep->text(), QStringLiteral("80010 123"));
    }
    frmParametros d;
    d.show();
    // From these keys the letters, the dot and the blank are dropped, leaving 80010-12345; the
    // limit of nine characters then cuts it to 80010-123.
    escreve(&d, QStringLiteral("txtCep"), QStringLiteral("8a0.01 0-x12345"));
    QCOMPARE(texto(&d, QStringLiteral("txtCep")), QStringLiteral("80010-123"));
    // The other boxes take any key.
    escreve(&d, QStringLiteral("txtEstado"), QStringLiteral("r.j"));
    // The dot is accepted here, and the "j" is lost only to the two-character limit.
    QCOMPARE(texto(&d, QStringLiteral("txtEstado")), QStringLiteral("r."));
}

void TstParametros::enterSegueAOrdemEConfirmaNoBotao()
{
    testsupport::ProgramFolder pasta;
    testsupport::MessageRecorder msgs;
    frmParametros d;
    d.show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks have to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&d, QStringLiteral("txtNome")));
    for (int i = 0; i < caixas.size(); ++i) {
        QWidget *atual = QApplication::focusWidget();
        QCOMPARE(atual, child<QLineEdit>(&d, caixas[i]));
        // Each box gets its own mark, x0 for the name up to x9 for the e-mail, so a key that
        // landed in the wrong box would show in the columns read at the end.
        QTest::keyClicks(atual, QStringLiteral("x%1").arg(i));
        QTest::keyClick(atual, Qt::Key_Return);
    }
    // Enter in the e-mail box only reaches "Confirma".
    QCOMPARE(QApplication::focusWidget(), child<QAbstractButton>(&d, QStringLiteral("cmdConfirma")));
    QVERIFY(d.isVisible());
    QCOMPARE(coluna(pasta, QStringLiteral("nome")).toString(), QString());
    // The first Enter in the last box only moved the focus; this second one presses the focused
    // button, and only now is the row written.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QVERIFY(msgs.messages().isEmpty());
    QCOMPARE(coluna(pasta, QStringLiteral("nome")).toString(), QStringLiteral("x0"));
    QCOMPARE(coluna(pasta, QStringLiteral("email")).toString(), QStringLiteral("x9"));
}

// Calls grava_identidade directly with just the name. The city, absent from the values, goes from
// null to empty text, and the lack of a brokerage producer neither fails the save nor creates a
// row.
void TstParametros::gravaIdentidadeSemWindow()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("delete from produtores"));
    pasta.exec(QStringLiteral("update parametros set cidade = null"));
    // Without a brokerage producer row the settings row is still saved.
    db::Connection c(pasta.dataFile());
    QString erro;
    QVERIFY2(parametros::grava_identidade(c, {{QStringLiteral("nome"), QStringLiteral("Beta")}}, &erro),
             qPrintable(erro));
    QCOMPARE(coluna(pasta, QStringLiteral("nome")).toString(), QStringLiteral("Beta"));
    QCOMPARE(coluna(pasta, QStringLiteral("cidade")).toString(), QString());
    QVERIFY(!coluna(pasta, QStringLiteral("cidade")).isNull());
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from produtores")).toInt(), 0);
}

// Values longer than their boxes, written by another program, are shown
// and saved whole while the user leaves them alone.
void TstParametros::valorMaiorQueACaixaSobrevive()
{
    testsupport::ProgramFolder pasta;
    // Sixty characters against a box limit of 50, and "SAO" against 2. QLineEdit cuts text to its
    // maximum length, so a plain load and save would shorten both columns without the user
    // touching them.
    const QString nome = QString(60, u'N');
    pasta.exec(QStringLiteral("update parametros set nome = ?, estado = 'SAO'"), {nome});
    testsupport::MessageRecorder msgs;
    frmParametros d;
    d.show();
    QCOMPARE(testsupport::texto(&d, QStringLiteral("txtNome")), nome);
    clica(&d, QStringLiteral("cmdConfirma"));
    QVERIFY(!d.isVisible());
    QCOMPARE(coluna(pasta, QStringLiteral("nome")).toString(), nome);
    QCOMPARE(coluna(pasta, QStringLiteral("estado")).toString(), QStringLiteral("SAO"));
    QCOMPARE(pasta.scalar(QStringLiteral("select nome from produtores where corretora = '1'")).toString(), nome.left(25));
    QVERIFY(msgs.messages().isEmpty());
}

// The brokerage's own producer shows its whole name as its receipt name
// while it has none: the register's short name is cut at 25 characters.
void TstParametros::nomeDaCorretoraNosProdutores()
{
    testsupport::ProgramFolder pasta;
    db::Connection c(pasta.dataFile());
    QString erro;
    // The name has 32 characters: nome keeps the first 25, ending in "SEGUR", while the blank
    // nomecompleto receives all 32.
    QVERIFY2(parametros::grava_identidade(c, {{QStringLiteral("nome"), QStringLiteral("CORRETORA MODELO DE SEGUROS LTDA")}}, &erro),
             qPrintable(erro));
    // In SQL, joining with a null gives null, so the comparison also fails if nomecompleto was
    // left null.
    const QString sql = QStringLiteral("select nome || '|' || nomecompleto from produtores where corretora = '1'");
    QCOMPARE(pasta.scalar(sql).toString(), QStringLiteral("CORRETORA MODELO DE SEGUR|CORRETORA MODELO DE SEGUROS LTDA"));
    // A receipt name the user gave stays.
    pasta.exec(QStringLiteral("update produtores set nomecompleto = 'Corretora Modelo' where corretora = '1'"));
    QVERIFY(parametros::grava_identidade(c, {{QStringLiteral("nome"), QStringLiteral("OUTRO NOME")}}, &erro));
    QCOMPARE(pasta.scalar(sql).toString(), QStringLiteral("OUTRO NOME|Corretora Modelo"));
}

DALMOR_TEST_MAIN(TstParametros)
#include "tst_parametros.moc"
