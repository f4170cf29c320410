/*
 * Drives the four windows that edit the model letters and compares what they leave in the cartas
 * table. corretora() fills the broker's data and linha() takes a snapshot of the texts, margins
 * and receipt columns, so a test can show that a save changed its own columns and left the rest.
 * Some tests go through the main window's menu, where the dialog is modal and is handled by a
 * callback set beforehand; the others build the window directly. Questions asked by the windows
 * are caught and answered by MessageRecorder, which has to exist before the button that asks is
 * clicked.
 */
#include "support.h"

#include "common/rotinas.h"
#include "mailings/frmPadraoCarta.h"
#include "shell/frmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Gives the broker's row known values. The blank CEP mask and the null fax are deliberate:
// mostraOsTextosDaCorretora() expects both to be missing from the address and phone lines.
void corretora(const ProgramFolder &pf)
{
    pf.exec("update parametros set nome = 'CORRETORA BOA', endereco = 'RUA DO SEGURO, 10', bairro = 'CENTRO', "
            "cidade = 'SANTOS', estado = 'SP', cep = '_____-___', fone = '3222-1111', fax = null, "
            "email = 'boa@corretora.com'");
}

// Reads the columns one by one in a fixed order that callers index by number: places 0 to 2 are
// the birthday letter, 3 to 5 the renewal, 6 to 8 the licence, 9 to 11 the CNH and 12 to 16 the
// receipt. Adding a column before place 5 would shift the indexes used in
// editorPeloMenuGravaTextoEMargem().
QVariantList linha(const ProgramFolder &pf)
{
    QVariantList out;
    for (const char *c : {"aniversario", "final_aniversario", "margem_aniversario", "renovacao", "final_renovacao",
                          "margem_renovacao", "licencia", "final_licencia", "margem_licencia", "texto_cnh", "final_cnh",
                          "margem_cnh", "texto_recibo", "valor_recibo", "produtor_recibo", "cidade_recibo", "cpf_recibo"})
        out << pf.scalar(QStringLiteral("select %1 from cartas").arg(QString::fromLatin1(c)));
    return out;
}

// Types at the end of a multi-line box, as a user would.
void escreve(QPlainTextEdit *c, const QString &texto)
{
    c->setFocus();
    // Focus alone leaves the cursor where it was; moving it to the end makes the typed text an
    // addition to what the box holds.
    c->moveCursor(QTextCursor::End);
    QTest::keyClicks(c, texto);
}

} // namespace

class TstModelosCarta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editorPeloMenuGravaTextoEMargem();
    void mostraOsTextosDaCorretora();
    void margemDesconhecidaFicaComoEstava();
    void naoNaPerguntaMantemAJanela();
    void limitesDasCaixas_data();
    void limitesDasCaixas();
    void semParametrosNaoAbre();
};

void TstModelosCarta::editorPeloMenuGravaTextoEMargem()
{
    ProgramFolder pf;
    corretora(pf);
    // Gives two receipt columns a value, so the comparison after the save would show them being
    // cleared.
    pf.exec("update cartas set texto_recibo = 'RECIBO', valor_recibo = '10,00'");
    QVariantList antes = linha(pf);
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    ModalDriver modal;
    MessageRecorder msgs;
    // Set before the menu action is triggered, because the checks run while the modal dialog is
    // open. The callback reads antes before it is changed into the expected state, so antes.at(3)
    // is still the stored renewal text.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmPadraoCartaRenovacao"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Padrão da Carta de Renovação"));
        QCOMPARE(texto(d, "txtTexto"), antes.at(3).toString());
        QVERIFY(child<QRadioButton>(d, "optCm1")->isChecked());
        auto *corpo = child<QPlainTextEdit>(d, "txtTexto");
        // With the whole text selected, the first key typed replaces it; without this the new text
        // would be mixed into the old one.
        corpo->selectAll();
        QTest::keyClicks(corpo, "Novo texto da renovacao.");
        auto *fecho = child<QPlainTextEdit>(d, "txtFinal");
        fecho->selectAll();
        QTest::keyClicks(fecho, "Grato,");
        child<QRadioButton>(d, "optCm3")->click();
        clica(d, "cmdConfirma");
    });
    child<QAction>(&principal, "mnuModeloRenovacao")->trigger();
    QCOMPARE(modal.shown(), QStringList{"frmPadraoCartaRenovacao"});
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(msgs.last().text, QStringLiteral("Pode Salvar Padrão da Carta ?"));
    QCOMPARE(msgs.last().title, QStringLiteral("Salvar Carta"));
    QCOMPARE(msgs.last().icon, ui::Icon::None);
    // The snapshot becomes the expected row: text, closing and margin of the renewal letter. The
    // margin is stored as the number in the button's name, so optCm3 gives "3".
    antes[3] = "Novo texto da renovacao.";
    antes[4] = "Grato,";
    antes[5] = "3";
    QCOMPARE(linha(pf), antes); // the other kinds and the receipt columns untouched

    // Reopened, "5 cm" is chosen.
    modal.onNext([](QDialog *d) {
        QVERIFY(child<QRadioButton>(d, "optCm3")->isChecked());
        QCOMPARE(texto(d, "txtFinal"), QStringLiteral("Grato,"));
        d->reject(); // the close box: nothing asked, nothing saved
    });
    child<QAction>(&principal, "mnuModeloRenovacao")->trigger();
    // Still the one message of the first save, which shows that closing the window asked nothing.
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(linha(pf), antes);
}

void TstModelosCarta::mostraOsTextosDaCorretora()
{
    ProgramFolder pf;
    corretora(pf);
    // Fixes the program's date, so the date label has a known value: 10 June 2024 shows as
    // 10/06/2024.
    FixedToday hoje(QDate(2024, 6, 10));
    frmPadraoCartaAniversario w;
    w.show();
    QCOMPARE(child<QLabel>(&w, "lblCidade")->text(), QStringLiteral("SANTOS"));
    QCOMPARE(child<QLabel>(&w, "lblData")->text(), QStringLiteral("10/06/2024"));
    QCOMPARE(child<QLabel>(&w, "lblCorretora")->text(), QStringLiteral("CORRETORA BOA"));
    // An empty CEP mask shows blank; a Null fax is left out with its caption.
    QCOMPARE(child<QLabel>(&w, "lblEndereco")->text(), QStringLiteral("RUA DO SEGURO, 10 - CENTRO - SANTOS - SP"));
    QCOMPARE(child<QLabel>(&w, "lblFone")->text(), QStringLiteral("Fone: 3222-1111 - E-mail: boa@corretora.com"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Padrão da Carta de Aniversário"));
}

void TstModelosCarta::margemDesconhecidaFicaComoEstava()
{
    ProgramFolder pf;
    corretora(pf);
    // The value 9 matches none of the four margin buttons, and the null text has to open as an
    // empty box.
    pf.exec("update cartas set margem_cnh = '9', texto_cnh = null");
    MessageRecorder msgs;
    frmPadraoCartaCNH w;
    w.show();
    for (const char *o : {"optCm1", "optCm2", "optCm3", "optCm4"})
        QVERIFY(!child<QRadioButton>(&w, o)->isChecked());
    QCOMPARE(texto(&w, "txtTexto"), QString());
    clica(&w, "cmdConfirma");
    // The save is accepted with no margin chosen, and the stored 9 is left as it was instead of
    // being replaced by a default.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(pf.scalar("select margem_cnh from cartas").toString(), QStringLiteral("9"));
    QCOMPARE(pf.scalar("select texto_cnh from cartas").toString(), QString()); // saved as empty text
}

void TstModelosCarta::naoNaPerguntaMantemAJanela()
{
    ProgramFolder pf;
    corretora(pf);
    // Taken before the window opens; both the refused save and the later exit without saving must
    // leave the row equal to it.
    const QVariantList antes = linha(pf);
    frmPadraoCartaLicencia w;
    MessageRecorder msgs;
    w.show();
    escreve(child<QPlainTextEdit>(&w, "txtTexto"), " Mais.");
    // The answer is set before the click, since the question is asked and answered inside it.
    msgs.answer(ui::Answer::No);
    clica(&w, "cmdConfirma");
    QVERIFY(w.isVisible());
    QCOMPARE(linha(pf), antes);
    // Leaving without saving: Enter keeps the edits ("Não" is the default).
    clica(&w, "cmdCancela");
    QCOMPARE(msgs.last().text, QStringLiteral("Pode Sair sem Salvar Padrão da Carta ?"));
    QCOMPARE(msgs.last().title, QStringLiteral("Sair"));
    QVERIFY(w.isVisible());
    QVERIFY(texto(&w, "txtTexto").endsWith(" Mais."));
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdCancela");
    QVERIFY(!w.isVisible());
    QCOMPARE(linha(pf), antes);
}

// Pairs each box with the column it is saved to and its length limit. The limits differ by letter:
// the closing of the licence letter takes 50 characters, the other closings listed here 200.
void TstModelosCarta::limitesDasCaixas_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<int>("limite");
    QTest::newRow("corpo do aniversário") << "Aniversario" << "txtTexto" << "aniversario" << 1200;
    QTest::newRow("final do aniversário") << "Aniversario" << "txtFinal" << "final_aniversario" << 200;
    QTest::newRow("final da renovação") << "Renovacao" << "txtFinal" << "final_renovacao" << 200;
    QTest::newRow("corpo do licenciamento") << "Licenciamento" << "txtTexto" << "licencia" << 1200;
    QTest::newRow("final do licenciamento") << "Licenciamento" << "txtFinal" << "final_licencia" << 50;
    QTest::newRow("final da CNH") << "CNH" << "txtFinal" << "final_cnh" << 200;
}

void TstModelosCarta::limitesDasCaixas()
{
    QFETCH(QString, tipo);
    QFETCH(QString, caixa);
    QFETCH(QString, coluna);
    QFETCH(int, limite);
    ProgramFolder pf;
    corretora(pf);
    // Builds the window for the row's kind of letter; a kind other than the first three gives the
    // CNH window.
    auto abre = [&tipo]() -> std::unique_ptr<frmPadraoCarta> {
        if (tipo == "Aniversario")
            return std::make_unique<frmPadraoCartaAniversario>();
        if (tipo == "Renovacao")
            return std::make_unique<frmPadraoCartaRenovacao>();
        if (tipo == "Licenciamento")
            return std::make_unique<frmPadraoCartaLicencia>();
        return std::make_unique<frmPadraoCartaCNH>();
    };
    // Leaves room for three characters. With a limit of 50 the box opens with 47 letters, and of
    // the six typed "bcd" fits and "efg" is dropped.
    pf.exec(QStringLiteral("update cartas set %1 = ?").arg(coluna), {QString(limite - 3, 'a')});
    {
        // The inner scope destroys this window before the column is changed again, so the second
        // one starts from the longer text.
        auto w = abre();
        w->show();
        escreve(child<QPlainTextEdit>(w.get(), caixa), "bcdefg");
        QCOMPARE(texto(w.get(), caixa), QString(limite - 3, 'a') + "bcd");
    }
    // A longer stored text is shown and saved whole.
    const QString longo = QString(limite + 20, 'x');
    // Twenty characters over the limit: 70 where the limit is 50. The box must not cut the text on
    // loading; it just refuses the "y" typed after it, and the save writes the 70 characters back.
    pf.exec(QStringLiteral("update cartas set %1 = ?").arg(coluna), {longo});
    auto w = abre();
    MessageRecorder msgs;
    w->show();
    QCOMPARE(texto(w.get(), caixa), longo);
    escreve(child<QPlainTextEdit>(w.get(), caixa), "y");
    QCOMPARE(texto(w.get(), caixa), longo);
    clica(w.get(), "cmdConfirma");
    QCOMPARE(pf.scalar(QStringLiteral("select %1 from cartas").arg(coluna)).toString(), longo);
}

void TstModelosCarta::semParametrosNaoAbre()
{
    ProgramFolder pf;
    // The name is filled and the city left empty, which is enough for the program to treat the
    // parameters as not entered.
    pf.exec("update parametros set nome = 'CORRETORA', cidade = ''");
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    MessageRecorder msgs;
    ModalDriver modal;
    // Four menu items, no dialog and four equal messages: each item makes the check for itself.
    for (const char *m : {"mnuModeloAniversariantes", "mnuModeloRenovacao", "mnuEditarCartaLicencia", "mnuModeloCartaCNH"})
        child<QAction>(&principal, m)->trigger();
    QVERIFY(modal.shown().isEmpty());
    QCOMPARE(msgs.texts(),
             QStringList(4, "Antes de utilizar esta rotina você deve digitar os parâmetros da corretora !"));
}

DALMOR_TEST_MAIN(TstModelosCarta)
#include "tst_modelos_carta.moc"
