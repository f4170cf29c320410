// What every register window shares: "Ajuda" opens the window's own help
// page, "Cancela" closes a dialog without asking or writing anything (so
// Escape there does nothing and keeps what was typed), and Escape closes
// the list as "Voltar" does.
#include "common/rotinas.h"
#include "platform/help/helpwindow.h"
#include "registers/frmCoberturas.h"
#include "registers/frmFormaPagto.h"
#include "registers/frmGrades.h"
#include "registers/frmMarcas.h"
#include "registers/frmNatureza.h"
#include "registers/frmProdutores.h"
#include "registers/frmSeguradoras.h"
#include "support.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace testsupport;

namespace {
// Drives the register lists and their add and change dialogs through table rows, so one test body
// serves all the windows. A row names its window as text and abreLista turns that text into an
// object. Before that, preenche must have filled the new ProgramFolder and set the Rotinas
// globals, because the lists take their line and nature group from them. ajudaDaLista then works
// on the list itself, while dialogo goes one step further and handles the modal dialog that a list
// button opens.
std::unique_ptr<QDialog> abreLista(const QString &janela)
{
    if (janela == QLatin1String("frmSeguradoras"))
        return std::make_unique<frmSeguradoras>();
    if (janela == QLatin1String("frmMarcas"))
        return std::make_unique<frmMarcas>();
    if (janela == QLatin1String("frmCoberturas"))
        return std::make_unique<frmCoberturas>();
    if (janela == QLatin1String("frmNatureza"))
        return std::make_unique<frmNatureza>();
    if (janela == QLatin1String("frmFormaPagto"))
        return std::make_unique<frmFormaPagto>();
    if (janela == QLatin1String("frmProdutores"))
        return std::make_unique<frmProdutores>();
    if (janela == QLatin1String("frmGrades"))
        return std::make_unique<frmGrades>();
    // An unknown name gives null, which the callers catch with QVERIFY before they call show().
    return nullptr;
}

// A register with one row in every table, the lists opened for line "6"
// and nature group 1.
void preenche(const ProgramFolder &pasta)
{
    pasta.exec(QStringLiteral("insert into seguradoras (nome) values ('ALFA')"));
    pasta.exec(QStringLiteral("insert into marcas (nome) values ('FIAT')"));
    // The line '6' here has to match wc_tipo_ramo below. With another value the coverage list
    // would open empty and its change button would have no row to work on.
    pasta.exec(QStringLiteral("insert into coberturas (descricao, ramo) values ('CONSULTAS', '6')"));
    // An update, not an insert: it relies on the new folder already holding a producer with
    // corretora '1'. Natures and payment forms get no insert here either, so their change rows use
    // what the folder brings.
    pasta.exec(QStringLiteral("update produtores set nome = 'ZZ CORRETORA' where corretora = '1'"));
    pasta.exec(QStringLiteral("insert into produtores (nome, nomecompleto, pessoa, cpf, corretora, tipocomissao, "
                              "porcomissao) values ('ANA', 'Ana', 'F', '', '0', 1, 10)"));
    pasta.exec(QStringLiteral("insert into grades (descricao, ramo, porc01) values ('PLANO', '6', 5)"));
    Rotinas::wc_tipo_ramo = QStringLiteral("6");
    Rotinas::wn_grupo_natureza = 1;
}
} // namespace

// QtTest pairs a slot with the one of the same name plus _data and runs it once per row added
// there.
class TstAjudaCancela : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void ajudaDaLista_data();
    void ajudaDaLista();
    void dialogo_data();
    void dialogo();
};

void TstAjudaCancela::initTestCase()
{
    // The pages as shipped: a topic without its page would show the index.
    help::setFolder(pastaAjuda());
}

// A new list needs a row here and a branch in abreLista; with the row alone, the test fails at
// QVERIFY(w).
void TstAjudaCancela::ajudaDaLista_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<int>("topico");
    QTest::newRow("seguradoras") << "frmSeguradoras" << 112;
    QTest::newRow("marcas") << "frmMarcas" << 113;
    QTest::newRow("coberturas") << "frmCoberturas" << 114;
    QTest::newRow("naturezas") << "frmNatureza" << 118;
    QTest::newRow("formas") << "frmFormaPagto" << 117;
    QTest::newRow("produtores") << "frmProdutores" << 111;
    QTest::newRow("grades") << "frmGrades" << 115;
}

void TstAjudaCancela::ajudaDaLista()
{
    QFETCH(QString, janela);
    QFETCH(int, topico);
    ProgramFolder pasta;
    preenche(pasta);
    // Created before the list, so that a message raised while the window opens also counts against
    // the empty check further down.
    MessageRecorder mensagens;
    auto w = abreLista(janela);
    QVERIFY(w);
    w->show();
    clica(w.get(), QStringLiteral("cmdAjuda"));
    // The first check is on what the button asked for, the second on what the help window ended up
    // showing. A wrong topic fails both, a missing page only the second.
    QCOMPARE(help::lastRequestedTopic(), topico);
    QCOMPARE(help::shownTopic(), topico);
    QVERIFY(mensagens.messages().isEmpty());
    // The help window must be gone and the list active again before Escape is sent, or the key
    // could reach the wrong window.
    help::window()->close();
    w->activateWindow();
    // focusWidget() is null when no window of the application has the focus; the key then goes to
    // the list itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TstAjudaCancela::dialogo_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("dialogo");
    QTest::addColumn<int>("topico");
    QTest::addColumn<QString>("conteudo");
    // Each query folds a whole table into one string, so a single comparison notices an added,
    // removed or renamed row. A table holding just code 1, FIAT reads as "1FIAT".
    const QString seg = QStringLiteral("select group_concat(codigo || nome, '|') from seguradoras");
    const QString mar = QStringLiteral("select group_concat(codigo || nome, '|') from marcas");
    const QString cob = QStringLiteral("select group_concat(codigo || descricao || ramo, '|') from coberturas");
    const QString nat = QStringLiteral("select group_concat(codigo || nome || ramo, '|') from natureza");
    const QString fpg = QStringLiteral("select group_concat(codigo || descricao, '|') from formapagto");
    const QString pro = QStringLiteral("select group_concat(codigo || nome || nomecompleto, '|') from produtores");
    const QString gra = QStringLiteral("select group_concat(codigo || descricao || porc01, '|') from grades");
    QTest::newRow("inclui seguradora") << "frmSeguradoras" << "cmdIncluir" << "frmIncluiSeguradora" << 1121 << seg;
    QTest::newRow("altera seguradora") << "frmSeguradoras" << "cmdAlterar" << "frmAlteraSeguradora" << 1122 << seg;
    QTest::newRow("inclui marca") << "frmMarcas" << "cmdIncluir" << "frmIncluiMarca" << 1131 << mar;
    QTest::newRow("altera marca") << "frmMarcas" << "cmdAlterar" << "frmAlteraMarca" << 1132 << mar;
    QTest::newRow("inclui cobertura") << "frmCoberturas" << "cmdIncluir" << "frmIncluiCobertura" << 1141 << cob;
    QTest::newRow("altera cobertura") << "frmCoberturas" << "cmdAlterar" << "frmAlteraCobertura" << 1142 << cob;
    // Natures and payment forms use one dialog for both new and change, and it shows the list's
    // own topic. The other registers have two dialogs with a topic each, such as 1121 and 1122
    // under 112.
    QTest::newRow("nova natureza") << "frmNatureza" << "cmdIncluir" << "frmManutencaoNatureza" << 118 << nat;
    QTest::newRow("altera natureza") << "frmNatureza" << "cmdAlterar" << "frmManutencaoNatureza" << 118 << nat;
    QTest::newRow("nova forma") << "frmFormaPagto" << "cmdIncluir" << "frmManutencaoForma" << 117 << fpg;
    QTest::newRow("altera forma") << "frmFormaPagto" << "cmdAlterar" << "frmManutencaoForma" << 117 << fpg;
    QTest::newRow("inclui produtor") << "frmProdutores" << "cmdIncluir" << "frmIncluiProdutor" << 1111 << pro;
    QTest::newRow("altera produtor") << "frmProdutores" << "cmdAlterar" << "frmAlteraProdutor" << 1112 << pro;
    QTest::newRow("inclui grade") << "frmGrades" << "cmdIncluir" << "frmIncluiGrade" << 1151 << gra;
    QTest::newRow("altera grade") << "frmGrades" << "cmdAlterar" << "frmAlteraGrade" << 1152 << gra;
}

void TstAjudaCancela::dialogo()
{
    QFETCH(QString, janela);
    QFETCH(QString, botao);
    QFETCH(QString, dialogo);
    QFETCH(int, topico);
    QFETCH(QString, conteudo);
    ProgramFolder pasta;
    preenche(pasta);
    // Taken after preenche and before the list opens, so a later difference can only come from the
    // windows.
    const QString antes = pasta.scalar(conteudo).toString();
    MessageRecorder mensagens;
    ModalDriver modais;
    auto w = abreLista(janela);
    QVERIFY(w);
    w->show();
    // A QVERIFY or QCOMPARE that fails inside the lambda leaves only the lambda. The flag then
    // stays false and the check after the click stops the test as well.
    bool fechou = false;
    // Must be set before the button is clicked, since the dialog runs and closes within that
    // click.
    modais.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), dialogo);
        clica(d, QStringLiteral("cmdAjuda"));
        QCOMPARE(help::lastRequestedTopic(), topico);
        QCOMPARE(help::shownTopic(), topico);
        QVERIFY(d->isVisible());
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        nome->setFocus();
        QTest::keyClicks(nome, QStringLiteral("OUTRO"));
        // Read back instead of compared with "OUTRO", because in the change dialogs the box
        // already holds the row's name.
        const QString digitado = nome->text();
        QTest::keyClick(nome, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        QCOMPARE(nome->text(), digitado);
        clica(d, QStringLiteral("cmdCancela"));
        fechou = !d->isVisible() && d->result() == QDialog::Rejected;
    });
    clica(w.get(), botao);
    QVERIFY(fechou);
    // Exactly one dialog in the list: a question about discarding the typed text would show up as
    // a second one.
    QCOMPARE(modais.shown(), QStringList{dialogo});
    QVERIFY(mensagens.messages().isEmpty());
    QCOMPARE(pasta.scalar(conteudo).toString(), antes);
    // The dialog's help button opened this window and nothing closed it since; the next row should
    // start without it.
    help::window()->close();
}

DALMOR_TEST_MAIN(TstAjudaCancela)
#include "tst_ajuda_cancela.moc"
