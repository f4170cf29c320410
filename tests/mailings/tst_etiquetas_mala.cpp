/*
 * Drives the label, mailing and sender windows over a data file built for each test, then checks
 * what a user would get: words and their places in the PDF, captions, messages and stored values.
 * A test fills a ProgramFolder, opens a window from the main menu or directly, clicks its buttons
 * and reads the result back. Windows opened directly take their run from the Rotinas globals,
 * which outlive a test, so those are set before the window is built. Answers to modal dialogs and
 * to the printer dialog must be in place before the click that brings them up, because that click
 * returns only after the dialog closes.
 */
#include "support.h"

#include "common/rotinas.h"
#include "envelopes/selecao_envio.h"
#include "mailings/frmEtiquetaRemetente.h"
#include "mailings/frmImprimeEtiquetasAniversario.h"
#include "mailings/frmImprimeMalaDireta.h"
#include "mailings/frmImprimeCarta.h"
#include "mailings/frmPadraoCarta.h"
#include "mailings/frmTipoMala.h"
#include "platform/help/helpwindow.h"
#include "platform/db/datacontrol.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Inserts a client and returns the key that the policies refer to. The map comes by value so the
// two name columns can be added to it; they replace any "nome" or "nomeordem" the caller passed.
// The folded name is only lower-cased ("ANA" gives "ana"), which is enough for the unaccented
// names used here.
qint64 cliente(const ProgramFolder &pf, const QString &nome, QVariantMap colunas = {})
{
    colunas.insert("nome", nome);
    colunas.insert("nomeordem", nome.toLower());
    return pf.insertRow("clientes", colunas);
}

// The flag is bound as text, "1" for an active policy and "0" for an inactive one, the same form
// the direct inserts in the tests use.
void seguro(const ProgramFolder &pf, qint64 cliente, const char *ativo)
{
    pf.exec("insert into seguros (cliente, ativo, modelo) values (?, ?, 'X')", {cliente, ativo});
}

// Untidy on purpose: blanks around the city, the state in lower case and a postcode that is just
// an empty mask. Labels must still read "SANTOS - SP" and the postcode box must be blank. As an
// update it needs the parametros row to exist already.
void corretora(const ProgramFolder &pf)
{
    pf.exec("update parametros set nome = 'Corretora Boa', endereco = 'Rua do Seguro, 10', bairro = 'Centro', "
            "cidade = ' Santos ', estado = 'sp', cep = '_____-___'");
}

// The column (1 to 3) of a label whose text starts at x cm on the page.
int coluna(double x)
{
    // A limit belongs to the column on its right: 5.9 is column 1, 6 is column 2, 13 is column 3.
    return x < 6 ? 1 : x < 13 ? 2 : 3;
}

// BETO's label first, ANA's beside it: two labels one after the other.
bool betoEAnaLadoALado(const QList<PdfWord> &palavras)
{
    // A word that is not found gives null, so both pointers are tested before use. The page is
    // compared too, since columns 1 and 2 of different sheets would not be neighbours.
    const PdfWord *beto = findWord(palavras, "BETO");
    const PdfWord *ana = findWord(palavras, "ANA");
    return beto && ana && coluna(beto->x) == 1 && coluna(ana->x) == 2 && beto->page == ana->page;
}

struct Impressao {
    QList<PdfWord> palavras;
    QList<PdfPage> folhas;
    int dialogos = 0;
};

// The sender-label window over a data file with the brokerage, counting
// the printer dialogs it shows (each one cancelled).
struct Remetente {
    // Member order matters: the data file comes first and the window last, so the window is
    // destroyed while the file, the printer answer and the message recorder still exist.
    ProgramFolder pf;
    int dialogos = 0;
    // The lambda keeps this, so a Remetente has to stay where it was built; returning false stands
    // for "Cancelar" in the printer dialog.
    PrinterAnswer impressora{[this](QPrinter *) {
        ++dialogos;
        return false;
    }};
    MessageRecorder msgs;
    std::unique_ptr<frmEtiquetaRemetente> janela;
    Remetente()
    {
        // The brokerage has to be stored before the window is built, as the window fills its boxes
        // from parametros. That is why the window is made here and not in a member initializer.
        corretora(pf);
        janela = std::make_unique<frmEtiquetaRemetente>();
        janela->show();
    }
};

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data supplies
// the rows for the test of the same name, and init() runs again before each row.
class TstEtiquetasMala : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void etiquetasDaCorridaPeloMenu();
    void corridaVaziaNaoFazNada();
    void malaVaziaMostraOTotal();
    void etiquetasNaOrdemDaRenovacao();
    void tipoMalaCanceladoNaoAbreNada();
    void conjuntosDaMalaDireta_data();
    void conjuntosDaMalaDireta();
    void malaDiretaUsaOEnderecoDaMala();
    void malaDiretaPeloIndice_data();
    void malaDiretaPeloIndice();
    void remetentePeloMenu();
    void remetenteRecusaQuantidadeInvalida_data();
    void remetenteRecusaQuantidadeInvalida();
    void remetenteEnterAteImprimir();
    void ajudaDasJanelas_data();
    void ajudaDasJanelas();
    void corridaSemQuemOutraEstacaoTirou();
    void abrirSobTravaCanceladoNaoDizNada_data();
    void abrirSobTravaCanceladoNaoDizNada();
    void imprimirSobTrava();
};

// Pins the run to May 2024 for windows opened without the month dialog, so birthdays in May and
// policies ending in May 2024 fall in the run whatever the real date is.
void TstEtiquetasMala::init()
{
    Rotinas::wn_mes = 5;
    Rotinas::wn_ano = 2024;
}

// Walks the whole path: menu, month dialog, run window, start selection, PDF. The list goes by day
// of the month, not by name or year of birth: BETO on the 2nd, CARLA on the 10th, ANA on the 20th,
// while DIEGO, born in June, stays out.
void TstEtiquetasMala::etiquetasDaCorridaPeloMenu()
{
    ProgramFolder pf;
    // Today is in April and the month chosen below is May, so a run that followed the clock
    // instead of the choice would list none of these clients.
    FixedToday hoje(QDate(2024, 4, 1));
    cliente(pf, "ANA", {{"nascimento", "1980-05-20"}, {"endereco", "RUA DA ANA"}, {"cidade", "SANTOS"}, {"estado", "SP"}});
    cliente(pf, "BETO", {{"nascimento", "1970-05-02"}, {"endereco", "RUA 1"}, {"oendereco", "AV COMERCIAL"}, {"mala", 2}});
    cliente(pf, "CARLA", {{"nascimento", "1990-05-10"}}); // no address at all
    cliente(pf, "DIEGO", {{"nascimento", "1990-06-10"}});
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    Rotinas::wn_etiqueta_inicial = 7; // another window's start never carries over
    QTemporaryDir dir;
    const QString pdf = dir.filePath("etq.pdf");
    PrinterToPdf impressora(pdf);
    ModalDriver modal;
    MessageRecorder msgs;
    // Handlers are used up in the order the dialogs appear. They are queued now because the menu
    // trigger further down does not return until the run window has closed.
    modal.onNext([](QDialog *d) {
        child<QAbstractButton>(d, "optMaio")->click();
        clica(d, "cmdConfirma");
    });
    modal.onNext([&](QDialog *d) {
        auto *w = qobject_cast<frmImprimeEtiquetasAniversario *>(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Imprime Etiquetas Aniversário"));
        QCOMPARE(valores(w->lista->dtaClientes, "Nome do Cliente"), (QStringList{"BETO", "CARLA", "ANA"}));
        QCOMPARE(Rotinas::wn_etiqueta_inicial, 1);
        QCOMPARE(child<QLabel>(w, "lblInicio")->text(),
                 QStringLiteral("A impressão será iniciada a partir da primeira etiqueta da folha. Para selecionar "
                                "outra etiqueta, clique no botão Selecionar Início, abaixo."));
        // Queued from inside the run window's own handler, just before the click that opens the
        // selection. Buttons count from 0 with three labels to a row: 28 / 3 is 9 with 1 left
        // over, hence row 10, column 2, the 29th label.
        modal.onNext([](QDialog *p) { clica(p, "cmdEtiqueta28"); });
        clica(w, "cmdSelecionaEtq");
        QCOMPARE(child<QLabel>(w, "lblInicio")->text(), QStringLiteral("A impressão será iniciada na linha 10, coluna 2."));
        // Leaves the list on ANA, its last row. Printing has to start from the first row all the
        // same, or BETO and CARLA would get no label, and it must leave the list at position 0.
        w->lista->dtaClientes->moveLast();
        clica(w, "cmdImprimeTodos");
        QCOMPARE(w->lista->dtaClientes->absolutePosition(), 0);
        clica(w, "cmdSair");
    });
    child<QAction>(&principal, "mnuEtqAniversariantes")->trigger();
    QCOMPARE(modal.shown(), (QStringList{"frmMes", "frmImprimeEtiquetasAniversario", "frmSelecaoEtiqueta"}));
    QVERIFY(msgs.messages().isEmpty());
    QList<PdfWord> palavras;
    QList<PdfPage> folhas;
    QVERIFY(readPdf(pdf, &palavras, &folhas));
    QCOMPARE(folhas.size(), 2);
    // Positions 29 and 30 of the first sheet, then 1 of the next.
    const PdfWord *beto = findWord(palavras, "BETO");
    const PdfWord *carla = findWord(palavras, "CARLA");
    const PdfWord *ana = findWord(palavras, "ANA");
    QVERIFY(beto && carla && ana);
    QCOMPARE(beto->page, 1);
    QCOMPARE(coluna(beto->x), 2);
    // The tenth row lies between 23 and 26 down the page, while ANA's label, in the first row of
    // the next sheet, starts above 3. Together with the column this pins each label to one place.
    QVERIFY(beto->y > 23 && beto->y < 26);
    QCOMPARE(carla->page, 1);
    QCOMPARE(coluna(carla->x), 3);
    QCOMPARE(ana->page, 2);
    QCOMPARE(coluna(ana->x), 1);
    QVERIFY(ana->y < 3);
    // Both street lines and mala 2: address 2.
    QVERIFY(findWord(palavras, "COMERCIAL"));
    // findWord matches single words, so phrases such as "RUA 1", and their absence, are looked for
    // in the running text instead.
    const QString texto = pdfText(pdf);
    QVERIFY(!texto.contains("RUA 1"));
    QVERIFY(texto.contains("RUA DA ANA"));
    QVERIFY(texto.contains("SANTOS - SP"));
}

// With nobody in the run both buttons must be inert: no printer dialog, no start selection, no
// message. The printer answer and the modal driver are there only to record a dialog that should
// not come up.
void TstEtiquetasMala::corridaVaziaNaoFazNada()
{
    ProgramFolder pf;
    Rotinas::wc_tipo_envio = "CNH";
    int dialogos = 0;
    PrinterAnswer impressora([&](QPrinter *) {
        ++dialogos;
        return false;
    });
    ModalDriver modal;
    MessageRecorder msgs;
    frmImprimeEtiquetasAniversario w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Imprime Etiquetas Vencimento CNH"));
    clica(&w, "cmdImprimeTodos");
    clica(&w, "cmdSelecionaEtq");
    QCOMPARE(dialogos, 0);
    QVERIFY(modal.shown().isEmpty());
    QVERIFY(msgs.messages().isEmpty());
}

void TstEtiquetasMala::etiquetasNaOrdemDaRenovacao()
{
    ProgramFolder pf;
    const qint64 ana = cliente(pf, "ANA", {{"endereco", "RUA A"}});
    const qint64 beto = cliente(pf, "BETO", {{"endereco", "RUA B"}});
    // The dates go in as ANA on the 30th, BETO on the 10th and ANA on the 20th. Neither insertion
    // order nor name order gives the expected BETO, ANA, ANA, so only sorting by the end date
    // passes.
    pf.exec("insert into seguros (cliente, final, naorenova, ativo) values (?, '2024-05-30', 0, '1'), "
            "(?, '2024-05-10', 0, '1'), (?, '2024-05-20', 0, '1')",
            {ana, beto, ana});
    Rotinas::wc_tipo_envio = "Renovacao";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf");
    PrinterToPdf impressora(pdf);
    frmImprimeEtiquetasAniversario w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Imprime Etiquetas Renovação"));
    clica(&w, "cmdImprimeTodos");
    QList<PdfWord> palavras;
    QVERIFY(readPdf(pdf, &palavras));
    QStringList nomes;
    // Each name is noted with its column, as in "BETO@1", so one comparison covers the order, the
    // number of labels and the absence of gaps between them.
    for (const PdfWord &p : palavras)
        if (p.text == "ANA" || p.text == "BETO")
            nomes << QStringLiteral("%1@%2").arg(p.text).arg(coluna(p.x));
    // Two renewable policies of one client: two labels, by end of cover.
    QCOMPARE(nomes, (QStringList{"BETO@1", "ANA@2", "ANA@3"}));
}

// Leaving the choice dialog by its button or by the close box must not open the mailing window,
// and the 3 left in the global beforehand must end up as 0.
void TstEtiquetasMala::tipoMalaCanceladoNaoAbreNada()
{
    ProgramFolder pf;
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Tipo de Mala Direta"));
        QVERIFY(child<QAbstractButton>(d, "optAtivos")->isChecked());
        clica(d, "cmdCancela");
    });
    modal.onNext([](QDialog *d) { d->reject(); }); // the close box
    Rotinas::wn_tipo_mala = 3;
    child<QAction>(&principal, "mnuMalaDireta")->trigger();
    child<QAction>(&principal, "mnuMalaDireta")->trigger();
    QCOMPARE(modal.shown(), (QStringList{"frmTipoMala", "frmTipoMala"}));
    QCOMPARE(Rotinas::wn_tipo_mala, 0);
}

// The type is the number the choice leaves in wn_tipo_mala: 1 for clients with an active policy, 2
// for those without one, 3 for everybody. BETO, with an inactive policy only, and CARLA, with
// none, both belong to 2.
void TstEtiquetasMala::conjuntosDaMalaDireta_data()
{
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<bool>("porEnter"); // Enter on the choice instead of "Confirma"
    QTest::newRow("com seguros ativos") << "optAtivos" << 1 << QStringList{"ANA"} << false;
    QTest::newRow("sem seguros ativos") << "optInativos" << 2 << QStringList{"BETO", "CARLA"} << true;
    QTest::newRow("todos") << "optTodos" << 3 << QStringList{"ANA", "BETO", "CARLA"} << false;
    QTest::newRow("todos, por Enter") << "optTodos" << 3 << QStringList{"ANA", "BETO", "CARLA"} << true;
}

void TstEtiquetasMala::conjuntosDaMalaDireta()
{
    QFETCH(QString, opcao);
    QFETCH(int, tipo);
    QFETCH(QStringList, nomes);
    QFETCH(bool, porEnter);
    ProgramFolder pf;
    const qint64 ana = cliente(pf, "ANA");
    const qint64 beto = cliente(pf, "BETO");
    cliente(pf, "CARLA");
    // Three active policies for one client: ANA must still be listed and counted once, where a
    // plain join with seguros would give her three labels.
    for (int i = 0; i < 3; ++i)
        seguro(pf, ana, "1");
    seguro(pf, beto, "0");
    // In SQL a "not in" over a list that holds a null is never true, so a query written that way
    // would leave the set without active policies empty because of this one row.
    pf.exec("insert into seguros (cliente, ativo) values (null, '1')"); // an orphan policy hides no one
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        auto *escolha = child<QAbstractButton>(d, opcao);
        // On its caption, where a click chooses it.
        QTest::mouseClick(escolha, Qt::LeftButton, {}, QPoint(8, escolha->height() / 2));
        QVERIFY(escolha->isChecked());
        if (porEnter)
            QTest::keyClick(escolha, Qt::Key_Return);
        else
            clica(d, "cmdConfirma");
    });
    modal.onNext([&](QDialog *d) {
        auto *w = qobject_cast<frmImprimeMalaDireta *>(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Imprime Mala Direta"));
        QCOMPARE(valores(w->lista->dtaClientes, "Nome do Cliente"), nomes);
        // Mind the spelling of the two object names, lblinfo1 and lblInfo2; they differ in case as
        // well as in number.
        QCOMPARE(child<QLabel>(w, "lblinfo1")->text(), QStringLiteral("Total de Etiquetas: %1").arg(nomes.size()));
        QVERIFY(!child<QLabel>(w, "lblInfo2")->isVisible());
        clica(w, "cmdSair");
    });
    child<QAction>(&principal, "mnuMalaDireta")->trigger();
    QCOMPARE(Rotinas::wn_tipo_mala, tipo);
    QCOMPARE(modal.shown(), (QStringList{"frmTipoMala", "frmImprimeMalaDireta"}));
}

// Only the two sets that depend on policies are here; type 3 takes every client and has no policy
// search to check.
void TstEtiquetasMala::malaDiretaPeloIndice_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("com seguros ativos") << 1;
    QTest::newRow("sem seguros ativos") << 2;
}

// The first page walks the clients in name order and asks each one's
// policies on their index, rather than listing every active policy's
// client and sorting all the clients (half a second on a large file).
void TstEtiquetasMala::malaDiretaPeloIndice()
{
    QFETCH(int, tipo);
    ProgramFolder pf;
    // Has to exist before the refresh, since it records the statements the control issues while
    // reading its page.
    PageReads leituras;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(frmImprimeMalaDireta::consulta(tipo).sql);
    QVERIFY2(d.refresh(), qPrintable(d.lastError()));
    QVERIFY(leituras.count() > 0);
    // The plan is taken from the statement the control really ran, not from the window's query
    // text, because the paging is what must stay on the index.
    const QString plano = planoDe(pf, leituras.statements().first());
    // Walking clientes on its name index yields the rows already in order, so a first page can
    // stop early.
    QVERIFY2(plano.contains(QLatin1String("SCAN clientes USING INDEX ix_clientes_nomeordem")), qPrintable(plano));
    // The pattern accepts a plain or a covering index, as long as policies are looked up by
    // client.
    QVERIFY2(plano.contains(QRegularExpression(QStringLiteral("SEARCH seguros USING .*INDEX .*cliente=\\?"))), qPrintable(plano));
    // SQLite reports a temporary B-tree when it has to sort or group rows itself, which would mean
    // reading all the clients before showing the first.
    QVERIFY2(!plano.contains(QLatin1String("TEMP B-TREE")), qPrintable(plano));
}

// One client for each case of the address choice. The mala column decides only when both streets
// are filled: ANA with 1 gets the first, and BETO, given no value, gets the second. With a single
// street that one is used whatever mala says, as for CARLA and DIEGO. EVA has none and still gets
// a label.
void TstEtiquetasMala::malaDiretaUsaOEnderecoDaMala()
{
    ProgramFolder pf;
    cliente(pf, "ANA", {{"endereco", "CASA ANA"}, {"oendereco", "TRABALHO ANA"}, {"mala", 1}});
    cliente(pf, "BETO", {{"endereco", "CASA BETO"}, {"oendereco", "TRABALHO BETO"}});
    cliente(pf, "CARLA", {{"oendereco", "TRABALHO CARLA"}, {"mala", 1}});
    // Mala asks for address 2, but its street is missing and only its postcode is filled. The
    // label falls back to address 1 and must not borrow that postcode.
    cliente(pf, "DIEGO", {{"endereco", "CASA DIEGO"}, {"mala", 2}, {"ocep", "99999-999"}});
    cliente(pf, "EVA", {{"pessoa", "J"}});
    Rotinas::wn_tipo_mala = 3;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("m.pdf");
    PrinterToPdf impressora(pdf);
    frmImprimeMalaDireta w;
    w.show();
    QCOMPARE(child<QLabel>(&w, "lblinfo1")->text(), QStringLiteral("Total de Etiquetas: 5"));
    // The last row is EVA, so the caption is read for a client without any street; it also takes
    // the list off the first row before printing.
    w.lista->dtaClientes->moveLast();
    QCOMPARE(child<QLabel>(&w, "lblEnd1")->text(), QStringLiteral("Endereço 1"));
    clica(&w, "cmdImprimeTodos");
    QCOMPARE(w.lista->dtaClientes->absolutePosition(), 0);
    const QString texto = pdfText(pdf);
    for (const char *t : {"CASA ANA", "TRABALHO BETO", "TRABALHO CARLA", "CASA DIEGO", "EVA"})
        QVERIFY2(texto.contains(t), t);
    for (const char *t : {"TRABALHO ANA", "CASA BETO", "99999-999"})
        QVERIFY2(!texto.contains(t), t);
    // No address at all: the name and empty lines, no stray " - ".
    QList<PdfWord> palavras;
    QVERIFY(readPdf(pdf, &palavras));
    const PdfWord *eva = findWord(palavras, "EVA");
    QVERIFY(eva);
    // Looks for a dash 1.05 below EVA's name and at its left edge, where joining a blank city and
    // a blank state would leave one. The narrow tolerances keep the other labels out of it.
    bool traco = false;
    for (const PdfWord &p : palavras)
        traco = traco || (p.text == "-" && qAbs(p.y - (eva->y + 1.05)) < 0.1 && qAbs(p.x - eva->x) < 0.6);
    QVERIFY(!traco);
}

// Follows one sender window from its menu entry through refusals, typing, start selection and
// printing, then checks that nothing typed was written back to parametros.
void TstEtiquetasMala::remetentePeloMenu()
{
    ProgramFolder pf;
    corretora(pf);
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("rem.pdf");
    int dialogos = 0;
    // Sends the output to the PDF and counts the dialogs at once, because the refusals below must
    // be shown to stop before any printer dialog.
    PrinterAnswer impressora([&](QPrinter *p) {
        ++dialogos;
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return true;
    });
    ModalDriver modal;
    MessageRecorder msgs;
    modal.onNext([&](QDialog *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Imprime Etiquetas para Remetente"));
        QCOMPARE(texto(w, "txtNome"), QStringLiteral("Corretora Boa"));
        QCOMPARE(texto(w, "txtCep"), QString()); // an empty mask shows blank
        auto *fonte = child<QComboBox>(w, "cmbFonte");
        // "6.0" to "14.5" by half points; the labels print at the size an
        // entry reads.
        QStringList tamanhos;
        auto *janela = qobject_cast<frmEtiquetaRemetente *>(w);
        for (int i = 0; i < fonte->count(); ++i) {
            tamanhos << fonte->itemText(i);
            fonte->setCurrentIndex(i);
            // The entries are written with a decimal point, so they are read with the C locale; a
            // locale with a decimal comma could read "6.5" differently.
            QCOMPARE(janela->tamanho(), QLocale::c().toDouble(fonte->itemText(i)));
        }
        QCOMPARE(tamanhos, (QStringList{"6.0", "6.5", "7.0", "7.5", "8.0", "8.5", "9.0", "9.5", "10.0", "10.5", "11.0",
                                        "11.5", "12.0", "12.5", "13.0", "13.5", "14.0", "14.5"}));
        fonte->setCurrentIndex(1);
        QCOMPARE(fonte->currentText(), QStringLiteral("6.5"));
        QCOMPARE(janela->tamanho(), 6.5);
        // A name of blanks only, then no quantity: refused before the printer dialog.
        child<QLineEdit>(w, "txtNome")->setText("   ");
        // Name and quantity are both missing at this click, yet only the name is complained about:
        // the checks run in order and stop at the first failure. The next click has a name and so
        // reaches the quantity.
        clica(w, "cmdImpEtq");
        child<QLineEdit>(w, "txtNome")->setText("");
        digita(w, "txtNome", "Corretora Nova");
        clica(w, "cmdImpEtq");
        QCOMPARE(dialogos, 0);
        QCOMPARE(msgs.texts(), (QStringList{"Informe o destinatário para impressão.",
                                            "Informe a quantidade de etiquetas para impressão."}));
        // Typing drops what is not a digit, so "4x" leaves "4". Text set directly gets past this,
        // which remetenteRecusaQuantidadeInvalida relies on.
        digita(w, "txtQtd", "4x");
        QCOMPARE(texto(w, "txtQtd"), QStringLiteral("4"));
        digita(w, "txtCep", "11000-abc");
        // Entry 8 is "10.0" (6.0 plus eight half points). It has to differ from 6.5, otherwise the
        // reset checked below could not be seen.
        fonte->setCurrentIndex(8);
        // Choosing a start brings the size back to 6.5.
        modal.onNext([](QDialog *p) { clica(p, "cmdEtiqueta28"); });
        clica(w, "cmdSelEtq");
        QCOMPARE(fonte->currentText(), QStringLiteral("6.5"));
        QCOMPARE(child<QLabel>(w, "lblInicio")->text(),
                 QStringLiteral("No caso de impressão de etiquetas, a impressão será iniciada na linha 10, coluna 2."));
        clica(w, "cmdImpEtq");
        clica(w, "cmdSair");
    });
    child<QAction>(&principal, "mnuRemetente")->trigger();
    QCOMPARE(dialogos, 1);
    QList<PdfWord> palavras;
    QList<PdfPage> folhas;
    QVERIFY(readPdf(pdf, &palavras, &folhas));
    QCOMPARE(folhas.size(), 2); // 29 and 30, then 1 and 2 of a new sheet
    // Indexed by page, and pages count from 1, so slot 0 stays unused. The check on two sheets
    // just above ends the test when it fails, which keeps the index within the array. "NOVA"
    // occurs only in the sender's name, so each hit is one label.
    int nomes[3] = {};
    for (const PdfWord &p : palavras)
        if (p.text == "NOVA")
            ++nomes[p.page];
    QCOMPARE(nomes[1], 2);
    QCOMPARE(nomes[2], 2);
    // From here on this local hides the texto() helper that the dialog handler above uses to read
    // the boxes.
    const QString texto = pdfText(pdf);
    QVERIFY(texto.contains("RUA DO SEGURO, 10"));
    QVERIFY(texto.contains("SANTOS - SP"));
    QVERIFY(texto.contains("11000-abc")); // as typed
    // The typed name and postcode were for these labels only; parametros must keep its old name
    // and even its empty mask.
    QCOMPARE(pf.scalar("select nome from parametros").toString(), QStringLiteral("Corretora Boa"));
    QCOMPARE(pf.scalar("select cep from parametros").toString(), QStringLiteral("_____-___"));
}

// The second column is the number the text stands for, 0 when it must be refused; the test looks
// at whether it is above 0. Blanks around the number and leading zeros are accepted, but "1.000"
// and "2,5" are refused rather than read as a thousand or rounded.
void TstEtiquetasMala::remetenteRecusaQuantidadeInvalida_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<int>("aceita");
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("zeros") << "0000" << 0;
    QTest::newRow("letras") << "1a" << 0;
    QTest::newRow("negativo") << "-3" << 0;
    QTest::newRow("fração") << "2,5" << 0;
    QTest::newRow("três") << " 3 " << 3;
    QTest::newRow("com zero à esquerda") << "0012" << 12;
    QTest::newRow("milhar") << "1.000" << 0;
}

void TstEtiquetasMala::remetenteRecusaQuantidadeInvalida()
{
    QFETCH(QString, quantidade);
    QFETCH(int, aceita);
    Remetente r;
    frmEtiquetaRemetente &w = *r.janela;
    child<QLineEdit>(&w, "txtQtd")->setText(quantidade); // pasted
    clica(&w, "cmdImpEtq");
    // Refusal and acceptance exclude each other: a refused quantity gives the message and no
    // printer dialog, an accepted one gives one dialog, which Remetente cancels, and no message.
    QCOMPARE(r.dialogos, aceita > 0 ? 1 : 0);
    QCOMPARE(r.msgs.texts(), aceita > 0 ? QStringList()
                                      : QStringList{"\"Quantidade\" deve ser um número inteiro de 1 a 9999."});
}

// Enter walks the boxes and the size list to "Imprimir Etiquetas", and
// Enter there prints.
void TstEtiquetasMala::remetenteEnterAteImprimir()
{
    Remetente r;
    frmEtiquetaRemetente &w = *r.janela;
    // Focus is what this test follows, so the window has to be active before the first key is
    // sent.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QStringList caminho;
    // Eight Enters leave the seven boxes and the size list; the ninth name, noted after the loop,
    // is the button. The quantity is typed on the way because the last Enter needs a valid one to
    // reach the printer.
    for (int i = 0; i < 8; ++i) {
        caminho << w.focusWidget()->objectName();
        if (w.focusWidget()->objectName() == QLatin1String("txtQtd"))
            QTest::keyClicks(w.focusWidget(), "3");
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    }
    caminho << w.focusWidget()->objectName();
    QCOMPARE(caminho, (QStringList{"txtNome", "txtEndereco", "txtBairro", "txtCidade", "txtEstado", "txtCep", "txtQtd",
                                   "cmbFonte", "cmdImpEtq"}));
    // Still zero here: Enter on the size list must only move on to the button, not print.
    QCOMPARE(r.dialogos, 0);
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    QCOMPARE(r.dialogos, 1);
    QVERIFY(r.msgs.texts().isEmpty());
}

// The first column is a key matched by the chain of ifs in the test, not a class name. For labels,
// letters and models the run type selects the topic; the mailing choice and the mailing window
// share topic 101.
void TstEtiquetasMala::ajudaDasJanelas_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("topico");
    QTest::newRow("etiquetas renovação") << "etiquetas" << "Renovacao" << 82;
    QTest::newRow("etiquetas aniversário") << "etiquetas" << "Aniversario" << 1022;
    QTest::newRow("etiquetas licenciamento") << "etiquetas" << "Licenciamento" << 1032;
    QTest::newRow("etiquetas CNH") << "etiquetas" << "CNH" << 1042;
    QTest::newRow("cartas renovação") << "cartas" << "Renovacao" << 84;
    QTest::newRow("cartas aniversário") << "cartas" << "Aniversario" << 1024;
    QTest::newRow("cartas licenciamento") << "cartas" << "Licenciamento" << 1034;
    QTest::newRow("cartas CNH") << "cartas" << "CNH" << 1044;
    QTest::newRow("tipo de mala") << "tipo" << "" << 101;
    QTest::newRow("mala direta") << "mala" << "" << 101;
    QTest::newRow("remetente") << "remetente" << "" << 124;
    QTest::newRow("modelo aniversário") << "modelo" << "Aniversario" << 1025;
    QTest::newRow("modelo renovação") << "modelo" << "Renovacao" << 85;
    QTest::newRow("modelo licenciamento") << "modelo" << "Licenciamento" << 1035;
    QTest::newRow("modelo CNH") << "modelo" << "CNH" << 1045;
}

void TstEtiquetasMala::ajudaDasJanelas()
{
    QFETCH(QString, janela);
    QFETCH(QString, tipo);
    QFETCH(int, topico);
    ProgramFolder pf;
    // Both globals are set for every row, before any window is built, so nothing is inherited from
    // the row before.
    Rotinas::wc_tipo_envio = tipo;
    Rotinas::wn_tipo_mala = 3;
    std::unique_ptr<QDialog> w;
    if (janela == "etiquetas")
        w = std::make_unique<frmImprimeEtiquetasAniversario>();
    else if (janela == "cartas")
        w = std::make_unique<frmImprimeCarta>();
    else if (janela == "tipo")
        w = std::make_unique<frmTipoMala>();
    else if (janela == "mala")
        w = std::make_unique<frmImprimeMalaDireta>();
    else if (janela == "remetente")
        w = std::make_unique<frmEtiquetaRemetente>();
    else if (tipo == "Aniversario")
        w = std::make_unique<frmPadraoCartaAniversario>();
    else if (tipo == "Renovacao")
        w = std::make_unique<frmPadraoCartaRenovacao>();
    else if (tipo == "Licenciamento")
        w = std::make_unique<frmPadraoCartaLicencia>();
    else
        w = std::make_unique<frmPadraoCartaCNH>();
    w->show();
    // Asks for another topic first. Two rows in succession expect 101, and without this the second
    // would pass on the first one's request even if its button did nothing.
    help::showTopic(1);
    clica(w.get(), "cmdAjuda");
    QCOMPARE(help::lastRequestedTopic(), topico);
    // A right number is not enough: the page must be in the help folder too, for example 101.html
    // for the mailing.
    QVERIFY(QFileInfo::exists(pastaAjuda() + QStringLiteral("/%1.html").arg(topico)));
    help::window()->close();
}

// With no recipient the total still shows, and a client whose folded name
// another tool left empty takes its place in the name order.
void TstEtiquetasMala::malaVaziaMostraOTotal()
{
    ProgramFolder pf;
    Rotinas::wn_tipo_mala = 3;
    {
        // Kept in its own block so that this window is gone before clients are inserted; the
        // second window then opens on the filled file.
        frmImprimeMalaDireta w;
        w.show();
        QVERIFY(child<QLabel>(&w, "lblinfo1")->isVisible());
        QCOMPARE(child<QLabel>(&w, "lblinfo1")->text(), QStringLiteral("Total de Etiquetas: 0"));
    }
    cliente(pf, "BETO", {{"endereco", "CASA BETO"}});
    const qint64 ana = cliente(pf, "ANA", {{"endereco", "CASA ANA"}});
    // Plays the other tool by blanking the folded name that cliente() had stored.
    pf.exec("update clientes set nomeordem = '' where codigo = ?", {ana});
    frmImprimeMalaDireta w;
    w.show();
    // Opening the window has put the folded name back. The stored value is checked because order
    // alone proves little: an empty name would sort ahead of "beto" just as "ana" does.
    QCOMPARE(pf.scalar("select nomeordem from clientes where codigo = ?", {ana}).toString(), QStringLiteral("ana"));
    w.lista->dtaClientes->moveFirst();
    QCOMPARE(w.lista->dtaClientes->text(QStringLiteral("Nome do Cliente")), QStringLiteral("ANA"));
    QCOMPARE(child<QLabel>(&w, "lblinfo1")->text(), QStringLiteral("Total de Etiquetas: 2"));
    // The run reports each label; "Cancelar" leaves no file and says nothing.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("m.pdf");
    PrinterToPdf impressora(pdf);
    QList<qint64> passos;
    // Returning false is the user's "Cancelar", given here at the first of two labels. The single
    // step recorded shows that the run stopped there and never went on to label 2.
    ui::hooks().progress = [&passos](const QString &, const QString &, qint64 feito, qint64 total) {
        passos << feito;
        return !(feito == 1 && total == 2);
    };
    MessageRecorder msgs;
    clica(&w, "cmdImprimeTodos");
    // The hook is global and holds a reference to the local list, so it must be cleared before
    // this function ends. No check that could return early stands between setting it and clearing
    // it.
    ui::hooks().progress = nullptr;
    QCOMPARE(passos, QList<qint64>{1});
    QVERIFY(!QFileInfo::exists(pdf));
    QVERIFY(msgs.messages().isEmpty());
}

// Another station deletes one client of the run and moves another out of
// its month while the window is open: "Imprimir" prints the others' labels
// one after the other, no blank label where those two stood.
void TstEtiquetasMala::corridaSemQuemOutraEstacaoTirou()
{
    ProgramFolder pf;
    Rotinas::wc_tipo_envio = "Aniversario";
    cliente(pf, "ANA", {{"nascimento", "1980-05-20"}, {"endereco", "RUA DA ANA"}});
    cliente(pf, "BETO", {{"nascimento", "1970-05-02"}, {"endereco", "RUA DO BETO"}});
    cliente(pf, "CARLA", {{"nascimento", "1990-05-10"}, {"endereco", "RUA DA CARLA"}});
    cliente(pf, "DIEGO", {{"nascimento", "1990-05-25"}, {"endereco", "RUA DO DIEGO"}});
    auto w = mostrada<frmImprimeEtiquetasAniversario>();
    QCOMPARE(valores(w->lista->dtaClientes, "Nome do Cliente"), (QStringList{"BETO", "CARLA", "ANA", "DIEGO"}));
    // Both changes are made behind the open window, with no refresh by the test; the print click
    // itself has to notice them. DIEGO keeps his day and changes only the month, so he leaves the
    // run without being deleted.
    pf.exec("delete from clientes where nome = 'CARLA'");
    pf.exec("update clientes set nascimento = '1990-06-25' where nome = 'DIEGO'");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("etq.pdf");
    PrinterToPdf impressora(pdf);
    MessageRecorder msgs;
    clica(w.get(), "cmdImprimeTodos");
    QVERIFY2(msgs.messages().isEmpty(), qPrintable(msgs.texts().join(u'|')));
    QList<PdfWord> palavras;
    QVERIFY(readPdf(pdf, &palavras));
    // CARLA stood between the two. A blank label in her place would push ANA to column 3, so
    // finding her in column 2 shows that the gap was closed.
    QVERIFY(betoEAnaLadoALado(palavras));
    QCOMPARE(findWord(palavras, "ANA")->page, 1);
    // Each address holds the word "RUA" once, so the count equals the number of labels with an
    // address: 2 out of the original 4.
    int ruas = 0;
    for (const PdfWord &p : palavras)
        ruas += p.text == "RUA";
    QCOMPARE(ruas, 2);
    const QString texto = pdfText(pdf);
    QVERIFY(!texto.contains("CARLA"));
    QVERIFY(!texto.contains("DIEGO"));
    QVERIFY(!texto.contains(QStringLiteral("Excluído")));
    QCOMPARE(w->lista->dtaClientes->absolutePosition(), 0);
}

void TstEtiquetasMala::abrirSobTravaCanceladoNaoDizNada_data()
{
    QTest::addColumn<QString>("janela");
    QTest::newRow("etiquetas da corrida") << "frmImprimeEtiquetasAniversario";
    QTest::newRow("cartas") << "frmImprimeCarta";
    QTest::newRow("mala direta") << "frmImprimeMalaDireta";
    QTest::newRow("remetente") << "frmEtiquetaRemetente";
}

// A run window opened while another station holds the file: "Cancelar" of
// the wait's progress opens nothing and says nothing (the window only
// reads the file); once the file is free it opens with its run.
void TstEtiquetasMala::abrirSobTravaCanceladoNaoDizNada()
{
    QFETCH(QString, janela);
    ProgramFolder pf;
    // One setup serves all four windows: the brokerage for the sender, the run type for labels and
    // letters, the mailing type for the mailing, and ANA, who belongs to each of those runs.
    corretora(pf);
    Rotinas::wc_tipo_envio = "Aniversario";
    Rotinas::wn_tipo_mala = 3;
    cliente(pf, "ANA", {{"nascimento", "1980-05-20"}, {"endereco", "RUA DA ANA"}});
    abreSobTravaCancelada(pf.dataFile(), janela);
}

// Another station saves a client of the run, then holds the file as
// "Imprimir" is clicked: the labels print at once, as the list shows its
// rows (the list never waits long to learn whether the file changed), with
// nothing said and no blank label.
void TstEtiquetasMala::imprimirSobTrava()
{
    ProgramFolder pf;
    Rotinas::wc_tipo_envio = "Aniversario";
    cliente(pf, "ANA", {{"nascimento", "1980-05-20"}, {"endereco", "RUA DA ANA"}});
    cliente(pf, "BETO", {{"nascimento", "1970-05-02"}, {"endereco", "RUA DO BETO"}});
    auto w = mostrada<frmImprimeEtiquetasAniversario>();
    db::DataControl *d = w->lista->dtaClientes;
    // Starts away from the first row, so that position 0 at the end shows that the list was
    // rewound even with the file held.
    d->moveLast();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("etq.pdf");
    PrinterToPdf impressora(pdf);
    MessageRecorder msgs;
    // Saved before the lock is taken, so the rows the window holds are already out of date when
    // printing begins.
    pf.exec("update clientes set endereco = 'AVENIDA NOVA' where nome = 'BETO'");
    {
        // Held for 5 seconds, while the click must return in under 4; a print run that waited for
        // the file to be released would fail the time check. The block drops the holder before the
        // PDF is examined.
        HeldElsewhere trava(pf.dataFile(), 5000);
        QVERIFY(trava.ok());
        QElapsedTimer t;
        t.start();
        clica(w.get(), "cmdImprimeTodos");
        // Well before the other station lets go.
        QVERIFY2(t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
    }
    QVERIFY2(msgs.messages().isEmpty(), qPrintable(msgs.texts().join(u'|')));
    QList<PdfWord> palavras;
    QVERIFY(readPdf(pdf, &palavras));
    QVERIFY(betoEAnaLadoALado(palavras));
    QCOMPARE(d->absolutePosition(), 0);
}

// The test class is declared in a .cpp with Q_OBJECT, so its generated moc code has to be included
// at the end, after the class.
DALMOR_TEST_MAIN(TstEtiquetasMala)
#include "tst_etiquetas_mala.moc"
