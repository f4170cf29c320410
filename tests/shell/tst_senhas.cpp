/*
 * Exercises the password windows: four prompts that grant access and four windows that change a
 * password, a pair for each password column of the parametros table. A test stores passwords in a
 * ProgramFolder, drives a window by typing and clicking, then looks at wl_acesso, the recorded
 * messages and the stored column. verifica_entrada and libera_lancamento sit one level higher and
 * decide whether a prompt opens at all. Their prompts are modal, so the handler that answers must
 * be queued in a ModalDriver before the call.
 */
#include "support.h"

#include "common/rotinas.h"
#include "shell/frmAlteraSenha.h"
#include "shell/frmAlteraSenhaComissoes.h"
#include "shell/frmAlteraSenhaLancamento.h"
#include "shell/frmAlteraSenhaProducao.h"
#include "shell/frmSenha.h"
#include "shell/frmSenhaComissoes.h"
#include "shell/frmSenhaLanca.h"
#include "shell/frmSenhaProducao.h"
#include "shell/parametros.h"

#include <QApplication>
#include <QLineEdit>
#include <QAbstractButton>
#include <memory>

using testsupport::child;
using testsupport::clica;
using testsupport::digita;

namespace {

// Builds the prompt with the given class name, so one data table can cover the four. An unknown
// name falls through to frmSenhaProducao, so a test should compare objectName, as
// prompt_colunaCerta does, to notice a misspelt row.
std::unique_ptr<SenhaPrompt> novoPrompt(const QString &nome)
{
    if (nome == QLatin1String("frmSenha"))
        return std::make_unique<frmSenha>();
    if (nome == QLatin1String("frmSenhaComissoes"))
        return std::make_unique<frmSenhaComissoes>();
    if (nome == QLatin1String("frmSenhaLanca"))
        return std::make_unique<frmSenhaLanca>();
    return std::make_unique<frmSenhaProducao>();
}

// The counterpart of novoPrompt for the windows that change a password, with
// frmAlteraSenhaProducao as the fallback for an unknown name.
std::unique_ptr<SenhaAlteracao> novaAlteracao(const QString &nome)
{
    if (nome == QLatin1String("frmAlteraSenha"))
        return std::make_unique<frmAlteraSenha>();
    if (nome == QLatin1String("frmAlteraSenhaComissoes"))
        return std::make_unique<frmAlteraSenhaComissoes>();
    if (nome == QLatin1String("frmAlteraSenhaLancamento"))
        return std::make_unique<frmAlteraSenhaLancamento>();
    return std::make_unique<frmAlteraSenhaProducao>();
}

// Every password column holds a different value, so a window reading the
// wrong one is caught.
void senhasDistintas(const testsupport::ProgramFolder &pasta)
{
    // The data tables repeat these values: 11 for entry, 22 for commissions, 33 for posting and 44
    // for production. A change here has to be made there too.
    pasta.exec(QStringLiteral("update parametros set senha = '11', senhacomissoes = '22', "
                              "senhalanca = '33', senhaproducao = '44'"));
}

// Returns the raw QVariant so that a caller can tell Null from empty text. The column name is put
// into the SQL text because a bound parameter cannot stand for a name.
QVariant guardada(const testsupport::ProgramFolder &pasta, const QString &coluna)
{
    return pasta.scalar(QStringLiteral("select %1 from parametros").arg(coluna));
}

// Types the current, the new and the repeated password; an empty one is left untouched.
void preencheSenhas(QWidget *d, const QString &atual, const QString &nova, const QString &confirma)
{
    // Skipping empty texts matters to two callers: one has already put pasted text in a box, the
    // other relies on the current password still being there after a refusal.
    if (!atual.isEmpty())
        digita(d, QStringLiteral("txtSenhaAtual"), atual);
    if (!nova.isEmpty())
        digita(d, QStringLiteral("txtNovaSenha"), nova);
    if (!confirma.isEmpty())
        digita(d, QStringLiteral("txtConfirmaSenha"), confirma);
}

} // namespace

// A slot whose name ends in _data fills the table for the test of the same name, which Qt Test
// then runs once per row.
class TstSenhas : public QObject {
    Q_OBJECT
private slots:
    void regras_data();
    void regras();

    void prompt_colunaCerta_data();
    void prompt_colunaCerta();
    void prompt_senhaErradaPedeDeNovo();
    void prompt_enterConfirma();
    void prompt_teclasSoDigitosAteOito();
    void prompt_cancelaNegaAcesso();
    void prompt_enterNoBotaoFocado();
    void prompt_senhaEmBrancoFechaSozinho_data();
    void prompt_senhaEmBrancoFechaSozinho();
    void prompt_leSenhaDeNovoACadaVez();

    void entrada_semSenhaNaoPergunta();
    void entrada_senhaCertaComNomeVazioAvisa();
    void entrada_senhaCertaComNome();
    void entrada_recusada();
    void entrada_senhaDeEspacosAvisaNome();

    void lancamento_semSenhaNaoPergunta();
    void lancamento_comSenhaPergunta();

    void altera_colunaCerta_data();
    void altera_colunaCerta();
    void altera_senhaAtualErrada();
    void altera_confirmacaoDiferente();
    void altera_grava_data();
    void altera_grava();
    void altera_cancelaNaoGrava();
    void altera_enterPassaAoCampoSeguinte();
    void altera_erroDoBancoMantemJanela();
};

// A stored password counts as blank when it is Null, empty or made of spaces. Blanks around it are
// ignored when comparing, so "  1234 " accepts "1234", but blanks inside count, so "12 34" does
// not. A blank password matches an empty entry and refuses the digit "1".
void TstSenhas::regras_data()
{
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<bool>("branco");
    QTest::addColumn<bool>("confere");
    QTest::newRow("igual") << "1234" << "1234" << false << true;
    QTest::newRow("diferente") << "1234" << "123" << false << false;
    QTest::newRow("espacos em volta") << "  1234 " << "1234" << false << true;
    QTest::newRow("espacos no meio contam") << "12 34" << "1234" << false << false;
    QTest::newRow("vazia") << "" << "" << true << true;
    QTest::newRow("so espacos") << "    " << "" << true << true;
    QTest::newRow("nula") << QString() << "" << true << true;
    QTest::newRow("em branco nao aceita digitos") << "" << "1" << true << false;
}

// Tests the two rules directly, without a window, since the windows' treatment of blanks is
// expected to follow them.
void TstSenhas::regras()
{
    QFETCH(QString, guardada);
    QFETCH(QString, digitada);
    QFETCH(bool, branco);
    QFETCH(bool, confere);
    QCOMPARE(parametros::senha_em_branco(guardada), branco);
    QCOMPARE(parametros::senha_confere(guardada, digitada), confere);
}

// One row per prompt: class name, window title, the password that senhasDistintas puts in its
// column, and the text expected in its txtHelp box.
void TstSenhas::prompt_colunaCerta_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("ajuda");
    QTest::newRow("entrada") << "frmSenha" << "Senha de Acesso" << "11" << "52";
    QTest::newRow("comissoes") << "frmSenhaComissoes" << "Senha Comissões" << "22" << "53";
    QTest::newRow("lancamento") << "frmSenhaLanca" << "Senha de Lançamento de Comissões" << "33" << "54";
    QTest::newRow("producao") << "frmSenhaProducao" << "Senha de Produção" << "44" << "55";
}

void TstSenhas::prompt_colunaCerta()
{
    QFETCH(QString, janela);
    QFETCH(QString, titulo);
    QFETCH(QString, senha);
    QFETCH(QString, ajuda);
    testsupport::ProgramFolder pasta;
    senhasDistintas(pasta);
    testsupport::MessageRecorder msgs;

    auto prompt = novoPrompt(janela);
    QCOMPARE(prompt->objectName(), janela);
    QCOMPARE(prompt->windowTitle(), titulo);
    QCOMPARE(child<QLineEdit>(prompt.get(), QStringLiteral("txtHelp"))->text(), ajuda);
    // What is typed must be masked on the screen.
    QCOMPARE(child<QLineEdit>(prompt.get(), QStringLiteral("txtSenha"))->echoMode(), QLineEdit::Password);
    prompt->show();
    // Another column's password is refused.
    digita(prompt.get(), QStringLiteral("txtSenha"), senha == QLatin1String("11") ? QStringLiteral("22")
                                                                                   : QStringLiteral("11"));
    // The refused value is a real password, just from another column: the entry prompt is given 22
    // and the other three 11. A window that read the wrong column could let it through.
    clica(prompt.get(), QStringLiteral("cmdOK"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Senha Incorreta")});
    QVERIFY(!prompt->wl_acesso);
    QVERIFY(prompt->isVisible());

    digita(prompt.get(), QStringLiteral("txtSenha"), senha);
    clica(prompt.get(), QStringLiteral("cmdOK"));
    QVERIFY(prompt->wl_acesso);
    QVERIFY(!prompt->isVisible());
    // Access is reported in two ways, the wl_acesso flag and the dialog result, and both are
    // checked.
    QCOMPARE(prompt->result(), int(QDialog::Accepted));
    // Still the one message from the refusal: a correct password is accepted silently.
    QCOMPARE(msgs.messages().size(), 1);
}

void TstSenhas::prompt_senhaErradaPedeDeNovo()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senhacomissoes = '2468'"));
    testsupport::MessageRecorder msgs;
    frmSenhaComissoes prompt;
    prompt.show();
    // Three refusals in a row show that the window neither closes nor locks by the third. Each
    // adds one message and empties the box for the next attempt.
    for (int tentativa = 1; tentativa <= 3; ++tentativa) {
        digita(&prompt, QStringLiteral("txtSenha"), QStringLiteral("1357"));
        clica(&prompt, QStringLiteral("cmdOK"));
        QCOMPARE(msgs.messages().size(), tentativa);
        QCOMPARE(msgs.last().text, QStringLiteral("Senha Incorreta"));
        QCOMPARE(msgs.last().title, QStringLiteral("Aviso"));
        QCOMPARE(msgs.last().icon, ui::Icon::Exclamation);
        QCOMPARE(msgs.last().buttons, ui::Buttons::Ok);
        QCOMPARE(child<QLineEdit>(&prompt, QStringLiteral("txtSenha"))->text(), QString());
        QVERIFY(prompt.isVisible());
        QVERIFY(!prompt.wl_acesso);
    }
    digita(&prompt, QStringLiteral("txtSenha"), QStringLiteral("2468"));
    clica(&prompt, QStringLiteral("cmdOK"));
    QVERIFY(prompt.wl_acesso);
    QVERIFY(!prompt.isVisible());
}

void TstSenhas::prompt_enterConfirma()
{
    testsupport::ProgramFolder pasta;
    // Stored with blanks on both sides, while the digits typed below have none.
    pasta.exec(QStringLiteral("update parametros set senhaproducao = '  77 '"));
    testsupport::MessageRecorder msgs;
    frmSenhaProducao prompt;
    prompt.show();
    QLineEdit *txtSenha = child<QLineEdit>(&prompt, QStringLiteral("txtSenha"));
    // One digit of the right password, so a check for a mere prefix would be caught. The next keys
    // go into the same box without clearing it: they make "77" and not "777" because the refusal
    // emptied it.
    QTest::keyClicks(txtSenha, QStringLiteral("7"));
    QTest::keyClick(txtSenha, Qt::Key_Return);
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Senha Incorreta")});
    QVERIFY(prompt.isVisible());
    // The stored blanks around the digits do not count.
    QTest::keyClicks(txtSenha, QStringLiteral("77"));
    QTest::keyClick(txtSenha, Qt::Key_Return);
    QVERIFY(prompt.wl_acesso);
    QVERIFY(!prompt.isVisible());
    QCOMPARE(msgs.messages().size(), 1);
}

void TstSenhas::prompt_teclasSoDigitosAteOito()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '12345678'"));
    testsupport::MessageRecorder msgs;
    frmSenha prompt;
    prompt.show();
    QLineEdit *txtSenha = child<QLineEdit>(&prompt, QStringLiteral("txtSenha"));
    // Letters, signs and the space are dropped, leaving the digits 1 to 9. The ninth then falls to
    // the limit of eight, which gives "12345678".
    QTest::keyClicks(txtSenha, QStringLiteral("12a.3 45-67x89"));
    QCOMPARE(txtSenha->text(), QStringLiteral("12345678"));
    // The key filter must still let editing keys through, and a full box must take a digit again
    // once one is removed.
    QTest::keyClick(txtSenha, Qt::Key_Backspace);
    QCOMPARE(txtSenha->text(), QStringLiteral("1234567"));
    QTest::keyClicks(txtSenha, QStringLiteral("8"));
    clica(&prompt, QStringLiteral("cmdOK"));
    QVERIFY(prompt.wl_acesso);
    QVERIFY(msgs.messages().isEmpty());
}

void TstSenhas::prompt_cancelaNegaAcesso()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senhalanca = '99'"));
    testsupport::MessageRecorder msgs;
    frmSenhaLanca prompt;
    prompt.show();
    // The right password is in the box, so the denied access can come only from the cancel button.
    // No message appears, as cancelling checks nothing aloud.
    digita(&prompt, QStringLiteral("txtSenha"), QStringLiteral("99"));
    clica(&prompt, QStringLiteral("cmdCancela"));
    QVERIFY(!prompt.isVisible());
    QVERIFY(!prompt.wl_acesso);
    QVERIFY(msgs.messages().isEmpty());

    // The close box leaves the same way.
    frmSenhaLanca outro;
    outro.show();
    outro.close();
    QVERIFY(!outro.wl_acesso);
}

void TstSenhas::prompt_enterNoBotaoFocado()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '42'"));
    testsupport::MessageRecorder msgs;
    frmSenha prompt;
    prompt.show();
    // The keyboard focus is known only once the window is active, so the checks on focusWidget
    // must wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&prompt));
    QLineEdit *txtSenha = child<QLineEdit>(&prompt, QStringLiteral("txtSenha"));
    // The prompt opens with the cursor in the password box, ready for typing.
    QCOMPARE(QApplication::focusWidget(), txtSenha);
    QTest::keyClicks(txtSenha, QStringLiteral("42"));
    // Tab to "Confirma", then Enter on it.
    QTest::keyClick(txtSenha, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QAbstractButton>(&prompt, QStringLiteral("cmdOK")));
    // Enter goes to whichever widget has the focus. Here that is the confirm button, not the box
    // as in prompt_enterConfirma.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(prompt.wl_acesso);
    QVERIFY(!prompt.isVisible());

    // Enter on a focused "Cancela" leaves without access.
    frmSenha outro;
    outro.show();
    QVERIFY(QTest::qWaitForWindowActive(&outro));
    // The correct password is typed again, so Enter on the cancel button must win over a match.
    QTest::keyClicks(child<QLineEdit>(&outro, QStringLiteral("txtSenha")), QStringLiteral("42"));
    auto *cancela = child<QAbstractButton>(&outro, QStringLiteral("cmdCancela"));
    // Focus is set directly, which keeps this part independent of the tab order.
    cancela->setFocus();
    QTest::keyClick(cancela, Qt::Key_Return);
    QVERIFY(!outro.isVisible());
    QVERIFY(!outro.wl_acesso);
    QVERIFY(msgs.messages().isEmpty());
}

// The three kinds of blank password. The column is a QVariant because a Null has to reach the
// database as Null.
void TstSenhas::prompt_senhaEmBrancoFechaSozinho_data()
{
    QTest::addColumn<QVariant>("senha");
    QTest::newRow("vazia") << QVariant(QStringLiteral(""));
    QTest::newRow("so espacos") << QVariant(QStringLiteral("    "));
    // A Null password reads as blank, as the main window's copies read it.
    QTest::newRow("nula") << QVariant();
}

void TstSenhas::prompt_senhaEmBrancoFechaSozinho()
{
    QFETCH(QVariant, senha);
    testsupport::ProgramFolder pasta;
    // Bound as a parameter, so an empty QVariant is stored as Null and not as text.
    pasta.exec(QStringLiteral("update parametros set senhacomissoes = ?"), {senha});
    testsupport::MessageRecorder msgs;
    testsupport::ModalDriver modal;
    // Starts as true so that the check below fails if the handler is not called.
    bool visivelNoHandler = true;
    // The handler does not touch the window. If it is hidden by then and execModal returns, the
    // prompt has closed itself.
    modal.onNext([&](QDialog *d) { visivelNoHandler = d->isVisible(); });
    frmSenhaComissoes prompt;
    ui::execModal(&prompt);
    QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmSenhaComissoes")});
    QVERIFY(!visivelNoHandler);
    // A blank password grants access, though nobody typed or clicked.
    QVERIFY(prompt.wl_acesso);
    QVERIFY(msgs.messages().isEmpty());
}

// Changes the password between two prompts. The second must refuse the old "11", so the value may
// not be kept from the first window.
void TstSenhas::prompt_leSenhaDeNovoACadaVez()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '11'"));
    {
        frmSenha prompt;
        prompt.show();
        digita(&prompt, QStringLiteral("txtSenha"), QStringLiteral("11"));
        clica(&prompt, QStringLiteral("cmdOK"));
        QVERIFY(prompt.wl_acesso);
    }
    pasta.exec(QStringLiteral("update parametros set senha = '55'"));
    testsupport::MessageRecorder msgs;
    frmSenha prompt;
    // A new window starts without access, whatever the one before it granted.
    QVERIFY(!prompt.wl_acesso);
    prompt.show();
    digita(&prompt, QStringLiteral("txtSenha"), QStringLiteral("11"));
    clica(&prompt, QStringLiteral("cmdOK"));
    QVERIFY(!prompt.wl_acesso);
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Senha Incorreta")});
}

// With an empty password there is no prompt and entry is allowed. The company name is empty too,
// yet no notice about it appears: that comes only after a prompt has been passed.
void TstSenhas::entrada_semSenhaNaoPergunta()
{
    testsupport::ProgramFolder pasta;
    testsupport::MessageRecorder msgs;
    testsupport::ModalDriver modal;
    // The arguments are the parent window, the password and the company name. The caller supplies
    // the last two.
    QVERIFY(verifica_entrada(nullptr, QString(), QString()));
    QVERIFY(modal.shown().isEmpty());
    QVERIFY(msgs.messages().isEmpty());
}

// The right password with no company name lets the user in and then shows a notice on where to
// enter the broker's details. It is a reminder, not a refusal, so the result is still true.
void TstSenhas::entrada_senhaCertaComNomeVazioAvisa()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '1234'"));
    testsupport::MessageRecorder msgs;
    testsupport::ModalDriver modal;
    modal.onNext([](QDialog *d) {
        digita(d, QStringLiteral("txtSenha"), QStringLiteral("1234"));
        clica(d, QStringLiteral("cmdOK"));
    });
    QVERIFY(verifica_entrada(nullptr, QStringLiteral("1234"), QString()));
    QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmSenha")});
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(msgs.last().text,
             QStringLiteral("Os Parâmetros do Corretor ainda não foram informados. Entre na opção "
                            "Configurações/Parâmetros da Corretora e digite os dados da sua corretora."));
    QCOMPARE(msgs.last().title, QStringLiteral("Aviso"));
    QCOMPARE(msgs.last().icon, ui::Icon::Exclamation);
}

void TstSenhas::entrada_senhaCertaComNome()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '1234'"));
    testsupport::MessageRecorder msgs;
    testsupport::ModalDriver modal;
    // One handler makes both attempts, because the wrong password leaves the same window open.
    modal.onNext([](QDialog *d) {
        digita(d, QStringLiteral("txtSenha"), QStringLiteral("4321"));
        clica(d, QStringLiteral("cmdOK"));
        QVERIFY(d->isVisible());
        digita(d, QStringLiteral("txtSenha"), QStringLiteral("1234"));
        clica(d, QStringLiteral("cmdOK"));
    });
    QVERIFY(verifica_entrada(nullptr, QStringLiteral("1234"), QStringLiteral("Corretora")));
    // With a name given there is no notice, so the refusal of "4321" is the only message recorded.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Senha Incorreta")});
}

void TstSenhas::entrada_recusada()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '1234'"));
    testsupport::MessageRecorder msgs;
    testsupport::ModalDriver modal;
    // Types the right password and still cancels, so the refusal rests on the button pressed.
    modal.onNext([](QDialog *d) {
        digita(d, QStringLiteral("txtSenha"), QStringLiteral("1234"));
        clica(d, QStringLiteral("cmdCancela"));
    });
    // Refused entry: no notice about the name either.
    QVERIFY(!verifica_entrada(nullptr, QStringLiteral("1234"), QString()));
    QVERIFY(msgs.messages().isEmpty());
}

// A password of spaces is not empty, so unlike in entrada_semSenhaNaoPergunta the prompt is
// opened. It finds the password blank, closes itself and grants access, and the notice about the
// missing name follows.
void TstSenhas::entrada_senhaDeEspacosAvisaNome()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '   '"));
    testsupport::MessageRecorder msgs;
    testsupport::ModalDriver modal;
    // Nothing to answer: the window shuts without help.
    modal.onNext([](QDialog *) {});
    QVERIFY(verifica_entrada(nullptr, QStringLiteral("   "), QString()));
    QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmSenha")});
    QCOMPARE(msgs.messages().size(), 1);
    QVERIFY(msgs.last().text.startsWith(QStringLiteral("Os Parâmetros do Corretor")));
}

// libera_lancamento is given no password and looks up the stored one itself, so the change between
// the two calls takes effect. Spaces and Null both count as blank, and no window opens, while the
// entry check does open one for spaces.
void TstSenhas::lancamento_semSenhaNaoPergunta()
{
    testsupport::ProgramFolder pasta;
    testsupport::ModalDriver modal;
    pasta.exec(QStringLiteral("update parametros set senhalanca = '  '"));
    QVERIFY(libera_lancamento(nullptr));
    pasta.exec(QStringLiteral("update parametros set senhalanca = null"));
    QVERIFY(libera_lancamento(nullptr));
    QVERIFY(modal.shown().isEmpty());
}

void TstSenhas::lancamento_comSenhaPergunta()
{
    testsupport::ProgramFolder pasta;
    senhasDistintas(pasta);
    testsupport::MessageRecorder msgs;
    testsupport::ModalDriver modal;
    modal.onNext([](QDialog *d) {
        digita(d, QStringLiteral("txtSenha"), QStringLiteral("33"));
        clica(d, QStringLiteral("cmdOK"));
    });
    QVERIFY(libera_lancamento(nullptr));
    // Queued for the second call. The prompt appears again although the first call was granted, so
    // access is not remembered between calls.
    modal.onNext([](QDialog *d) { clica(d, QStringLiteral("cmdCancela")); });
    QVERIFY(!libera_lancamento(nullptr));
    QCOMPARE(modal.shown(), (QStringList{QStringLiteral("frmSenhaLanca"), QStringLiteral("frmSenhaLanca")}));
    QVERIFY(msgs.messages().isEmpty());
}

// Adds the column name to what the prompt table holds, because these tests also read back what was
// stored.
void TstSenhas::altera_colunaCerta_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("atual");
    QTest::addColumn<QString>("ajuda");
    QTest::newRow("entrada") << "frmAlteraSenha" << "Alteração de Senha" << "senha" << "11" << "142";
    QTest::newRow("comissoes") << "frmAlteraSenhaComissoes" << "Senha de Comissões" << "senhacomissoes" << "22" << "143";
    QTest::newRow("lancamento") << "frmAlteraSenhaLancamento" << "Senha de Lançamento de Comissões" << "senhalanca" << "33" << "144";
    QTest::newRow("producao") << "frmAlteraSenhaProducao" << "Senha de Produção" << "senhaproducao" << "44" << "145";
}

// Takes one window through a full change with the four passwords distinct, then looks at the four
// columns to see that the new value landed in its own and nowhere else.
void TstSenhas::altera_colunaCerta()
{
    QFETCH(QString, janela);
    QFETCH(QString, titulo);
    QFETCH(QString, coluna);
    QFETCH(QString, atual);
    QFETCH(QString, ajuda);
    testsupport::ProgramFolder pasta;
    senhasDistintas(pasta);
    testsupport::MessageRecorder msgs;
    auto d = novaAlteracao(janela);
    QCOMPARE(d->objectName(), janela);
    QCOMPARE(d->windowTitle(), titulo);
    QCOMPARE(child<QLineEdit>(d.get(), QStringLiteral("txtHelp"))->text(), ajuda);
    d->show();
    // The new password has eight digits, the longest the prompt's box accepts when typed into.
    preencheSenhas(d.get(), atual, QStringLiteral("87654321"), QStringLiteral("87654321"));
    clica(d.get(), QStringLiteral("cmdOK"));
    QVERIFY(msgs.messages().isEmpty());
    QVERIFY(!d->isVisible());
    QCOMPARE(guardada(pasta, coluna).toString(), QStringLiteral("87654321"));
    // Only its own column changed.
    const QStringList colunas{QStringLiteral("senha"), QStringLiteral("senhacomissoes"),
                              QStringLiteral("senhalanca"), QStringLiteral("senhaproducao")};
    // In the same order as colunas, since the loop pairs them by index.
    const QStringList antes{QStringLiteral("11"), QStringLiteral("22"), QStringLiteral("33"), QStringLiteral("44")};
    for (int i = 0; i < colunas.size(); ++i) {
        if (colunas[i] != coluna)
            QCOMPARE(guardada(pasta, colunas[i]).toString(), antes[i]);
    }
}

// The new password and its repetition agree, so the current one is the sole reason for refusal.
// The three boxes are emptied and the stored value stays.
void TstSenhas::altera_senhaAtualErrada()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '1111'"));
    testsupport::MessageRecorder msgs;
    frmAlteraSenha d;
    d.show();
    preencheSenhas(&d, QStringLiteral("2222"), QStringLiteral("3333"), QStringLiteral("3333"));
    clica(&d, QStringLiteral("cmdOK"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Senha Atual Incorreta")});
    QCOMPARE(msgs.last().title, QStringLiteral("Aviso"));
    QCOMPARE(msgs.last().icon, ui::Icon::Exclamation);
    QVERIFY(d.isVisible());
    for (const char *caixa : {"txtSenhaAtual", "txtNovaSenha", "txtConfirmaSenha"})
        QCOMPARE(child<QLineEdit>(&d, QString::fromLatin1(caixa))->text(), QString());
    QCOMPARE(guardada(pasta, QStringLiteral("senha")).toString(), QStringLiteral("1111"));
}

// Here the current password is right and the repetition differs. Unlike in
// altera_senhaAtualErrada, the current password stays in its box and only the two new ones are
// emptied.
void TstSenhas::altera_confirmacaoDiferente()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senhacomissoes = '1111'"));
    testsupport::MessageRecorder msgs;
    frmAlteraSenhaComissoes d;
    d.show();
    preencheSenhas(&d, QStringLiteral("1111"), QStringLiteral("3333"), QStringLiteral("4444"));
    clica(&d, QStringLiteral("cmdOK"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Nova Senha não foi confirmada corretamente")});
    QCOMPARE(msgs.last().title, QStringLiteral("Aviso"));
    QVERIFY(d.isVisible());
    QCOMPARE(child<QLineEdit>(&d, QStringLiteral("txtSenhaAtual"))->text(), QStringLiteral("1111"));
    QCOMPARE(child<QLineEdit>(&d, QStringLiteral("txtNovaSenha"))->text(), QString());
    QCOMPARE(child<QLineEdit>(&d, QStringLiteral("txtConfirmaSenha"))->text(), QString());
    QCOMPARE(guardada(pasta, QStringLiteral("senhacomissoes")).toString(), QStringLiteral("1111"));

    // The current password stayed, so a corrected repetition goes through.
    preencheSenhas(&d, QString(), QStringLiteral("5555"), QStringLiteral("5555"));
    clica(&d, QStringLiteral("cmdOK"));
    QVERIFY(!d.isVisible());
    // Still the message from the first attempt: the successful save adds none.
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(guardada(pasta, QStringLiteral("senhacomissoes")).toString(), QStringLiteral("5555"));
}

// antes is what the column holds beforehand and depois what it must hold afterwards. colada says
// that the new password is put into the box whole instead of typed. In the first row " 12 "
// accepts "12", and the pasted " 789 " agrees with "789" and is stored as "789".
void TstSenhas::altera_grava_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("antes");
    QTest::addColumn<QString>("atual");
    QTest::addColumn<QString>("nova");
    QTest::addColumn<bool>("colada");
    QTest::addColumn<QString>("confirma");
    QTest::addColumn<QString>("depois");
    // Pasted text passes the key filter, blanks included; they are not stored.
    QTest::newRow("guarda sem espacos") << "frmAlteraSenhaProducao" << "senhaproducao" << QVariant(QStringLiteral(" 12 "))
                                        << "12" << " 789 " << true << "789" << "789";
    // A column that is Null has no current password to type, so that box is left empty.
    QTest::newRow("senha nula pode ser trocada") << "frmAlteraSenhaLancamento" << "senhalanca" << QVariant()
                                                 << "" << "2020" << false << "2020" << "2020";
    // Nothing typed over a blank password stores empty text, not Null.
    QTest::newRow("tudo vazio com senha em branco") << "frmAlteraSenha" << "senha" << QVariant(QStringLiteral("   "))
                                                    << "" << "" << false << "" << "";
}

void TstSenhas::altera_grava()
{
    QFETCH(QString, janela);
    QFETCH(QString, coluna);
    QFETCH(QVariant, antes);
    QFETCH(QString, atual);
    QFETCH(QString, nova);
    QFETCH(bool, colada);
    QFETCH(QString, confirma);
    QFETCH(QString, depois);
    testsupport::ProgramFolder pasta;
    // The column name goes into the text of the statement and the value is bound, which lets the
    // Null row store a real Null.
    pasta.exec(QStringLiteral("update parametros set %1 = ?").arg(coluna), {antes});
    testsupport::MessageRecorder msgs;
    auto d = novaAlteracao(janela);
    d->show();
    // setText bypasses the key filter, as pasting does, so the blanks get into the box.
    // preencheSenhas is then given an empty text for this box and leaves it alone.
    if (colada)
        child<QLineEdit>(d.get(), QStringLiteral("txtNovaSenha"))->setText(nova);
    preencheSenhas(d.get(), atual, colada ? QString() : nova, confirma);
    clica(d.get(), QStringLiteral("cmdOK"));
    QVERIFY(msgs.messages().isEmpty());
    QVERIFY(!d->isVisible());
    const QVariant v = guardada(pasta, coluna);
    // Checked apart from the text, because a Null also converts to an empty string and would pass
    // the comparison in the row that expects "".
    QVERIFY(!v.isNull());
    QCOMPARE(v.toString(), depois);
}

// The three entries are valid and would be saved by the confirm button, so the unchanged column
// shows that cancelling skips the save.
void TstSenhas::altera_cancelaNaoGrava()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '1111'"));
    testsupport::MessageRecorder msgs;
    frmAlteraSenha d;
    d.show();
    preencheSenhas(&d, QStringLiteral("1111"), QStringLiteral("2222"), QStringLiteral("2222"));
    clica(&d, QStringLiteral("cmdCancela"));
    QVERIFY(!d.isVisible());
    QVERIFY(msgs.messages().isEmpty());
    QCOMPARE(guardada(pasta, QStringLiteral("senha")).toString(), QStringLiteral("1111"));
}

void TstSenhas::altera_enterPassaAoCampoSeguinte()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '1'"));
    testsupport::MessageRecorder msgs;
    frmAlteraSenha d;
    d.show();
    // As in the prompt test, the focus can be followed only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QLineEdit *atual = child<QLineEdit>(&d, QStringLiteral("txtSenhaAtual"));
    QLineEdit *nova = child<QLineEdit>(&d, QStringLiteral("txtNovaSenha"));
    QLineEdit *confirma = child<QLineEdit>(&d, QStringLiteral("txtConfirmaSenha"));
    QCOMPARE(QApplication::focusWidget(), atual);
    QTest::keyClicks(atual, QStringLiteral("1"));
    // Enter in a box moves on to the next one and does not submit, unlike in the prompts, where
    // Enter in the box confirms.
    QTest::keyClick(atual, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), nova);
    QTest::keyClicks(nova, QStringLiteral("9"));
    QTest::keyClick(nova, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), confirma);
    QTest::keyClicks(confirma, QStringLiteral("9"));
    QTest::keyClick(confirma, Qt::Key_Return);
    // Enter on the last box only reaches "Confirma"; nothing is saved yet.
    QCOMPARE(QApplication::focusWidget(), child<QAbstractButton>(&d, QStringLiteral("cmdOK")));
    QVERIFY(d.isVisible());
    QCOMPARE(guardada(pasta, QStringLiteral("senha")).toString(), QStringLiteral("1"));
    // The second Enter, now on the button, is the one that saves.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(guardada(pasta, QStringLiteral("senha")).toString(), QStringLiteral("9"));
    QVERIFY(msgs.messages().isEmpty());
}

// A failed write must be reported with the database's own text and leave the window open, so the
// user can try again or cancel.
void TstSenhas::altera_erroDoBancoMantemJanela()
{
    testsupport::ProgramFolder pasta;
    pasta.exec(QStringLiteral("update parametros set senha = '1'"));
    // Created after the password is set, because from here on every update of parametros is
    // aborted, the test's own included. Reading still works, which the last check needs.
    pasta.exec(QStringLiteral("create trigger falha before update on parametros "
                              "begin select raise(abort, 'disco cheio'); end"));
    testsupport::MessageRecorder msgs;
    frmAlteraSenha d;
    d.show();
    preencheSenhas(&d, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"));
    clica(&d, QStringLiteral("cmdOK"));
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("Erro"));
    QCOMPARE(msgs.last().icon, ui::Icon::Critical);
    QVERIFY(msgs.last().text.contains(QStringLiteral("disco cheio")));
    QVERIFY(d.isVisible());
    QCOMPARE(guardada(pasta, QStringLiteral("senha")).toString(), QStringLiteral("1"));
}

// The .moc include has to follow the class, as Q_OBJECT is used in this .cpp and not in a header.
DALMOR_TEST_MAIN(TstSenhas)
#include "tst_senhas.moc"
