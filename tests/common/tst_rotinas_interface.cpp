/*
 * Exercises the Rotinas helpers that touch the desktop: help window, paired combo boxes, file
 * check, printer choice and text printing, plus the switch of Qt to Portuguese. The help tests
 * share one window and a temporary folder of pages that initTestCase writes first. The printer
 * tests swap the print hooks for a fake list and put them back on leaving. Messages are captured
 * by a recorder, so a test can demand silence or one exact error, and printed text is checked
 * twice, in the painter and in the finished PDF.
 */
#include "support.h"

#include "common/rotinas_interface.h"
#include "platform/help/helpwindow.h"
#include "platform/print/pagepainter.h"
#include "platform/print/printers.h"
#include "platform/ui/ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace testsupport;

namespace {

// QVERIFY returns from the function it stands in, so this helper must return void, and a failed
// open marks the test as failed but does not stop the caller.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Fake print system for one test.
struct FakePrinters {
    // The lambdas copy the names, so the hooks do not depend on the caller's lists. Clearing the
    // program printer keeps a choice made in an earlier test from leaking into this one.
    FakePrinters(const QStringList &names, const QString &def)
    {
        print::printerHooks().printers = [names] { return names; };
        print::printerHooks().defaultPrinter = [def] { return def; };
        print::setProgramPrinter(QString());
    }
    // Runs also when a failed check returns from the test early, so the fake printers and the
    // chosen name do not outlive the test.
    ~FakePrinters()
    {
        print::setProgramPrinter(QString());
        print::printerHooks() = {};
    }
};

} // namespace

class TstRotinasInterface : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void mostraAjudaOpensTheTopic_data();
    void mostraAjudaOpensTheTopic();
    void oneHelpWindowServesEveryRequest();
    void helpWindowClosesByButtonAndEsc();
    void topicWithoutPageOpensTheIndex();
    void helpStaysUsableUnderAModalWindow();
    void indexPageLinksOnlyExistingPages();
    void posicionaCombo_data();
    void posicionaCombo();
    void posicionaComboRunsSelectionHandlers();
    void posicionaComboWithEmptyCodes();
    void posicionaComboNullMatchesNoRow();
    void arquivoExiste_data();
    void arquivoExiste();
    void impressoraPadraoIsTheSystemDefault();
    void alteraImpressoraChangesOnlyTheProgramsPrinter();
    void alteraImpressoraUnknownName();
    void impressoraPadraoWithoutPrinters();
    void imprimeTextoPlacesTextInThePdf();
    void imprimeTextoWithoutPainter();
    void programSpeaksPortuguese();

private:
    // Holds the test help pages for the whole run; QTemporaryDir deletes the folder when the test
    // object is destroyed.
    QTemporaryDir m_help;
};

// Qt Test runs this once before the other tests. Each page carries its own number in its body, so
// a test can tell from the visible text which page was opened.
void TstRotinasInterface::initTestCase()
{
    for (int topic : {1, 151, 71472})
        writeFile(m_help.filePath(QStringLiteral("%1.html").arg(topic)),
                  QStringLiteral("<html><head><title>T%1</title></head><body>Tópico %1</body></html>").arg(topic).toUtf8());
    help::setFolder(m_help.path());
}

// Pairs the topic text with the page it must open. Blanks are skipped and reading stops at the
// first other character that is not a digit; anything that yields no usable number falls back to
// topic 1, the index.
void TstRotinasInterface::mostraAjudaOpensTheTopic_data()
{
    QTest::addColumn<QString>("topico");
    QTest::addColumn<int>("contexto");
    QTest::newRow("151") << "151" << 151;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("abc") << "abc" << 1;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("71472") << "71472" << 71472;
    QTest::newRow("leading blanks") << "  151" << 151;
    QTest::newRow("digits then letters") << "151x" << 151;
    // Larger than the 32-bit maximum of 2147483647; it must fall back to the index, not wrap round
    // to some other topic number.
    QTest::newRow("beyond 32 bits") << "99999999999" << 1;
    QTest::newRow("blanks between digits") << " 1 51" << 151;
    QTest::newRow("a point ends the number") << "151.9" << 151;
    QTest::newRow("a sign is no digit") << "-151" << 1;
}

void TstRotinasInterface::mostraAjudaOpensTheTopic()
{
    QFETCH(QString, topico);
    QFETCH(int, contexto);
    MessageRecorder messages;
    Rotinas::mostra_ajuda(topico);
    // The topic asked for and the topic on display are tracked apart. They agree here because each
    // expected number has a page; topicWithoutPageOpensTheIndex shows them differing.
    QCOMPARE(help::lastRequestedTopic(), contexto);
    QCOMPARE(help::shownTopic(), contexto);
    QVERIFY(help::window()->isVisible());
    auto *browser = child<QTextBrowser>(help::window(), QStringLiteral("txtAjuda"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Tópico %1").arg(contexto)));
    QVERIFY(messages.messages().isEmpty());
}

void TstRotinasInterface::oneHelpWindowServesEveryRequest()
{
    Rotinas::mostra_ajuda(QStringLiteral("151"));
    QWidget *first = help::window();
    Rotinas::mostra_ajuda(QStringLiteral("1"));
    QCOMPARE(help::window(), first);
    QCOMPARE(help::shownTopic(), 1);
    int visibleHelpWindows = 0;
    // Comparing pointers would not reveal a second window left open, so the visible help windows
    // among all top-level widgets are counted as well.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<help::HelpWindow *>(w) && w->isVisible())
            ++visibleHelpWindows;
    QCOMPARE(visibleHelpWindows, 1);
}

// Closes the window once by its button and once by Esc. The second round also shows that a closed
// window can be opened again by the next request.
void TstRotinasInterface::helpWindowClosesByButtonAndEsc()
{
    for (bool pelaTecla : {false, true}) {
        Rotinas::mostra_ajuda(QStringLiteral("151"));
        QWidget *ajuda = help::window();
        QVERIFY(ajuda->isVisible());
        if (pelaTecla) {
            ajuda->activateWindow();
            // Activation is handled by the window system and may come later, so the test waits for
            // it before sending the key.
            QVERIFY(QTest::qWaitForWindowActive(ajuda));
            QTest::keyClick(ajuda, Qt::Key_Escape);
        } else {
            clica(ajuda, QStringLiteral("cmdFechar"));
        }
        QVERIFY2(!ajuda->isVisible(), pelaTecla ? "Esc" : "Fechar");
        // Once the window is closed, no topic counts as shown, and 0 stands for that.
        QCOMPARE(help::shownTopic(), 0);
    }
}

void TstRotinasInterface::topicWithoutPageOpensTheIndex()
{
    // initTestCase writes no page 999: the request is remembered as 999 while page 1 is displayed.
    Rotinas::mostra_ajuda(QStringLiteral("999"));
    QCOMPARE(help::lastRequestedTopic(), 999);
    QCOMPARE(help::shownTopic(), 1);
}

// An application-modal dialog blocks input to windows outside its own family, so help opened over
// one must become its child, and must leave it again when the dialog closes.
void TstRotinasInterface::helpStaysUsableUnderAModalWindow()
{
    QDialog dialogo;
    dialogo.setWindowModality(Qt::ApplicationModal);
    dialogo.show();
    QCOMPARE(QApplication::activeModalWidget(), &dialogo);
    Rotinas::mostra_ajuda(QStringLiteral("151"));
    // A window of the modal window's family is not blocked by it.
    QCOMPARE(help::window()->parentWidget(), &dialogo);
    // Having a parent must not embed the help in the dialog: it stays a window of its own.
    QVERIFY(help::window()->isWindow());
    QVERIFY(help::window()->isVisible());
    // The modal window closes; the help window stays open on its own.
    QWidget *ajuda = help::window();
    // Hiding a parent hides its child windows, and destroying it deletes them. Help must therefore
    // be detached here, before dialogo goes out of scope, with the same window and topic still on
    // show.
    dialogo.hide();
    QCOMPARE(help::window(), ajuda);
    QCOMPARE(ajuda->parentWidget(), nullptr);
    QVERIFY(ajuda->isVisible());
    QCOMPARE(help::shownTopic(), 151);
}

void TstRotinasInterface::indexPageLinksOnlyExistingPages()
{
    const QDir shipped(pastaAjuda());
    QFile index(shipped.filePath(QStringLiteral("1.html")));
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    QVERIFY(html.contains(QStringLiteral("Dalmor")));
    // Captures the file part of an href or src and drops any fragment: "151.html#x" gives
    // "151.html". A link that begins with # does not match, since it stays within the page.
    static const QRegularExpression link(QStringLiteral(R"re((?:href|src)="([^"#]+)[^"]*")re"));
    auto it = link.globalMatch(html);
    while (it.hasNext()) {
        const QString target = it.next().captured(1);
        // Web and mail addresses name no file in the help folder, so only relative targets are
        // looked up on disk.
        if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
            continue;
        QVERIFY2(QFileInfo::exists(shipped.filePath(target)), qPrintable(target));
    }
    // The shipped index opens as topic 1.
    help::setFolder(shipped.absolutePath());
    Rotinas::mostra_ajuda(QString());
    QCOMPARE(help::shownTopic(), 1);
    auto *browser = child<QTextBrowser>(help::window(), QStringLiteral("txtAjuda"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Dalmor")));
    // Puts back the folder set by initTestCase, since the help folder is shared by the whole
    // program.
    help::setFolder(m_help.path());
}

// The value is compared with the codes as text: 7 and 7.0 both read "7" and match row 1, while
// "07" and "7 " match nothing. Without a match the boxes end on the last row, so the result alone
// cannot tell that case from a real match there, as with "12".
void TstRotinasInterface::posicionaCombo_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("linha");
    QTest::newRow("number 7") << QVariant(7) << 1;
    QTest::newRow("text 07") << QVariant(QStringLiteral("07")) << 2;
    QTest::newRow("number 7.0") << QVariant(7.0) << 1;
    QTest::newRow("Null") << QVariant(QMetaType(QMetaType::QString)) << 2;
    QTest::newRow("text 3") << QVariant(QStringLiteral("3")) << 0;
    QTest::newRow("text 12") << QVariant(QStringLiteral("12")) << 2;
    QTest::newRow("text 7 with a blank") << QVariant(QStringLiteral("7 ")) << 2;
}

void TstRotinasInterface::posicionaCombo()
{
    QFETCH(QVariant, valor);
    QFETCH(int, linha);
    // The two boxes run in parallel: row n of nomes describes the code in row n of codigos, and
    // both must end on the same row.
    QComboBox nomes, codigos;
    nomes.addItems({QStringLiteral("Três"), QStringLiteral("Sete"), QStringLiteral("Doze")});
    codigos.addItems({QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12")});
    Rotinas::posiciona_combo(&nomes, &codigos, valor);
    QCOMPARE(codigos.currentIndex(), linha);
    QCOMPARE(nomes.currentIndex(), linha);
}

void TstRotinasInterface::posicionaComboRunsSelectionHandlers()
{
    QComboBox nomes, codigos, outro;
    nomes.addItems({QStringLiteral("Três"), QStringLiteral("Sete"), QStringLiteral("Doze")});
    codigos.addItems({QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12")});
    // Filling an empty box selects row 0. Both boxes go back to -1 before the spies are attached,
    // so that reaching row 0 counts as a change too.
    codigos.setCurrentIndex(-1);
    nomes.setCurrentIndex(-1);
    outro.addItem(QStringLiteral("12"));
    QSignalSpy codigosMudou(&codigos, &QComboBox::currentIndexChanged);
    QSignalSpy nomesMudou(&nomes, &QComboBox::currentIndexChanged);
    // The value may be another box: its text is compared.
    Rotinas::posiciona_combo(&nomes, &codigos, &outro);
    // The code box goes from -1 through 0 and 1 to 2, three changes, while the name box moves
    // once, straight to the final row. Code attached to these signals runs just as often.
    QCOMPARE(codigosMudou.count(), 3); // every row visited
    QCOMPARE(nomesMudou.count(), 1);
    QCOMPARE(nomes.currentText(), QStringLiteral("Doze"));
}

void TstRotinasInterface::posicionaComboWithEmptyCodes()
{
    QComboBox nomes, codigos;
    nomes.addItems({QStringLiteral("Três"), QStringLiteral("Sete")});
    Rotinas::posiciona_combo(&nomes, &codigos, QVariant(7));
    // nomes starts on row 0 after being filled; with no code rows to visit it follows codigos to
    // -1 and shows no selection.
    QCOMPARE(nomes.currentIndex(), -1);
}

void TstRotinasInterface::posicionaComboNullMatchesNoRow()
{
    QComboBox nomes, codigos;
    nomes.addItems({QStringLiteral("Nenhum"), QStringLiteral("Três"), QStringLiteral("Sete")});
    codigos.addItems({QString(), QStringLiteral("3"), QStringLiteral("7")});
    // A QVariant of type QString without a value is null, whereas QVariant(QString()) holds an
    // empty text and is not.
    const QVariant nulo(QMetaType(QMetaType::QString));
    QVERIFY(nulo.isNull());
    Rotinas::posiciona_combo(&nomes, &codigos, nulo);
    // Row 0 has an empty code, yet Null must not match it, so the boxes run through to the last
    // row.
    QCOMPARE(nomes.currentIndex(), 2);
    // The empty text, and a value holding nothing, read as "".
    Rotinas::posiciona_combo(&nomes, &codigos, QVariant(QString()));
    QCOMPARE(nomes.currentIndex(), 0);
    // A QVariant without a type also reports isNull(), so isNull() alone cannot separate the two
    // cases: this one must match the empty code, the typed Null must not.
    Rotinas::posiciona_combo(&nomes, &codigos, QVariant());
    QCOMPARE(nomes.currentIndex(), 0);
}

// Content "-" tells the test to create no file, while an empty QByteArray creates one of zero
// bytes. An empty file counts as missing, just like a folder or an empty path.
void TstRotinasInterface::arquivoExiste_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("existe");
    QTest::newRow("file with content") << "DADOS.MDB" << QByteArray("x") << true;
    QTest::newRow("empty file") << "vazio.mdb" << QByteArray() << false;
    QTest::newRow("missing file") << "falta.mdb" << QByteArray("-") << false;
    QTest::newRow("folder") << "pasta" << QByteArray("-") << false;
    QTest::newRow("empty path") << "" << QByteArray("-") << false;
}

void TstRotinasInterface::arquivoExiste()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, existe);
    MessageRecorder messages;
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("pasta"));
    if (conteudo != "-")
        writeFile(dir.filePath(nome), conteudo);
    // filePath with an empty name would yield the temporary folder itself, so the empty path is
    // passed on as an empty string.
    const QString caminho = nome.isEmpty() ? QString() : dir.filePath(nome);
    QCOMPARE(Rotinas::arquivo_existe(caminho), existe);
    QVERIFY(messages.messages().isEmpty());
}

void TstRotinasInterface::impressoraPadraoIsTheSystemDefault()
{
    // The default is the second name in the list, so returning simply the first printer would
    // fail.
    FakePrinters printers({QStringLiteral("Laser"), QStringLiteral("Jato")}, QStringLiteral("Jato"));
    MessageRecorder messages;
    QCOMPARE(Rotinas::impressora_padrao(), QStringLiteral("Jato"));
    QVERIFY(messages.messages().isEmpty());
}

void TstRotinasInterface::alteraImpressoraChangesOnlyTheProgramsPrinter()
{
    FakePrinters printers({QStringLiteral("Laser"), QStringLiteral("Jato")}, QStringLiteral("Laser"));
    MessageRecorder messages;
    const QString salva = Rotinas::impressora_padrao();
    // The name is matched without regard to case, and the next check expects the spelling of the
    // printer list, "Jato", not the one passed in.
    QCOMPARE(Rotinas::altera_impressora_padrao(QStringLiteral("jato")), true);
    QCOMPARE(Rotinas::impressora_padrao(), QStringLiteral("Jato"));
    // The choice holds for this program only; the system default stays as it was.
    QCOMPARE(print::systemDefaultPrinter(), QStringLiteral("Laser"));
    // Handing back the saved name puts the program on its printer again.
    QCOMPARE(Rotinas::altera_impressora_padrao(salva), true);
    QCOMPARE(Rotinas::impressora_padrao(), QStringLiteral("Laser"));
    QVERIFY(messages.messages().isEmpty());
}

void TstRotinasInterface::alteraImpressoraUnknownName()
{
    FakePrinters printers({QStringLiteral("Laser"), QStringLiteral("Jato")}, QStringLiteral("Laser"));
    // Moves off the default first. Otherwise a refused change that fell back to Laser would look
    // the same as one that kept the current printer.
    QVERIFY(Rotinas::altera_impressora_padrao(QStringLiteral("Jato")));
    MessageRecorder messages;
    QCOMPARE(Rotinas::altera_impressora_padrao(QStringLiteral("Matricial")), false);
    QCOMPARE(messages.messages().size(), 1);
    const ui::Message m = messages.last();
    QCOMPARE(m.title, QStringLiteral("Erro!"));
    QCOMPARE(m.icon, ui::Icon::Critical);
    QCOMPARE(m.buttons, ui::Buttons::Ok);
    QCOMPARE(m.text, QStringLiteral("Error No: -2147352567\nO nome da impressora é inválido."));
    QCOMPARE(Rotinas::impressora_padrao(), QStringLiteral("Jato"));
    // Counted again after reading the printer name, which must raise no further message while a
    // printer is set.
    QCOMPARE(messages.messages().size(), 1);
}

void TstRotinasInterface::impressoraPadraoWithoutPrinters()
{
    FakePrinters printers({}, QString());
    MessageRecorder messages;
    QCOMPARE(Rotinas::impressora_padrao(), QString());
    QCOMPARE(messages.messages().size(), 1);
    const ui::Message m = messages.last();
    QCOMPARE(m.title, QStringLiteral("Erro!"));
    QCOMPARE(m.icon, ui::Icon::Critical);
    QVERIFY(m.text.startsWith(QStringLiteral("Error No: 484\n")));
    // Only the error number is fixed; of the description it is enough that some text follows the
    // line break.
    QVERIFY(m.text.size() > QStringLiteral("Error No: 484\n").size());
}

void TstRotinasInterface::imprimeTextoPlacesTextInThePdf()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("resumo.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // With no margins, positions are measured from the paper's edge, which lets the PDF check
    // compare them directly with the arguments.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    {
        // imprime_texto receives no painter and draws on the one currently open, so pagina must
        // exist before the calls. Its block ends before the PDF is read back.
        print::PagePainter pagina(&printer);
        pagina.setFontName(QStringLiteral("Verdana"));
        pagina.setFontSize(9);
        QVERIFY(Rotinas::imprime_texto(2.0, 1.5, QStringLiteral("FULANO"), 9, true, true));
        QVERIFY(Rotinas::imprime_texto(18.0, 2.0, QStringLiteral("Pag:"), 8, false, false));
        QVERIFY(Rotinas::imprime_texto(7.4, 24.8, QStringLiteral("GOL"), 8, false, false));
        // The size and style stay as the last call left them.
        QCOMPARE(pagina.fontSize(), 8.0);
        QCOMPARE(pagina.bold(), false);
        // Size, bold and italic come with each call, while the font name is left alone, so the
        // Verdana set beforehand stays.
        QCOMPARE(pagina.fontName(), QStringLiteral("Verdana"));
        const auto &t = pagina.placedTexts();
        QCOMPARE(t.size(), 3);
        QCOMPARE(t[0].x, 2.0);
        QCOMPARE(t[0].y, 1.5);
        QCOMPARE(t[0].size, 9.0);
        QCOMPARE(t[0].bold, true);
        QCOMPARE(t[0].italic, true);
        QCOMPARE(t[1].text, QStringLiteral("Pag:"));
        QCOMPARE(t[1].size, 8.0);
        QCOMPARE(t[1].bold, false);
        // Ends the document, which has to succeed before the file can be read back below.
        QVERIFY(pagina.endDoc());
    }

    QList<PdfWord> words;
    QList<PdfPage> pages;
    QVERIFY(readPdf(file, &words, &pages));
    QCOMPARE(pages.size(), 1);
    struct Expected { QString text; double x, y; };
    const QList<Expected> expected = {
        {QStringLiteral("FULANO"), 2.0, 1.5}, {QStringLiteral("Pag:"), 18.0, 2.0}, {QStringLiteral("GOL"), 7.4, 24.8}};
    for (const Expected &e : expected) {
        const PdfWord *w = findWord(words, e.text);
        // Stops the test when the word is missing, before w is dereferenced in the position
        // checks. These allow a deviation of less than 0.03 in the unit of the arguments.
        QVERIFY2(w, qPrintable(e.text));
        QVERIFY2(qAbs(w->x - e.x) < 0.03, qPrintable(QStringLiteral("%1: x %2").arg(e.text).arg(w->x)));
        QVERIFY2(qAbs(w->y - e.y) < 0.03, qPrintable(QStringLiteral("%1: y %2").arg(e.text).arg(w->y)));
    }
}

void TstRotinasInterface::imprimeTextoWithoutPainter()
{
    // A precondition: were a painter still open from another test, the call would print instead of
    // refusing.
    QCOMPARE(print::PagePainter::current(), nullptr);
    // Must come before the call; Qt Test also fails the test if the announced warning never
    // arrives.
    QTest::ignoreMessage(QtWarningMsg, "imprime_texto: no page painter is open");
    QCOMPARE(Rotinas::imprime_texto(1, 1, QStringLiteral("x"), 9, false, false), false);
}

void TstRotinasInterface::programSpeaksPortuguese()
{
    // Starts from the neutral C locale, so the Portuguese formats below can only come from
    // usePortuguese.
    QLocale::setDefault(QLocale::c());
    QVERIFY(ui::usePortuguese(qApp));
    QVERIFY(ui::usePortuguese(qApp)); // a second call changes nothing
    QCOMPARE(QLocale().toString(1234.56, 'f', 2), QStringLiteral("1.234,56"));
    QCOMPARE(QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat), QStringLiteral("05/03/2024"));
    // Qt's own buttons, as the message boxes and dialogs show them.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Removes the & that marks a button's shortcut letter, so "&Sim" and "Sim" compare equal.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Sim"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Não"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
}

DALMOR_TEST_MAIN(TstRotinasInterface)
#include "tst_rotinas_interface.moc"
