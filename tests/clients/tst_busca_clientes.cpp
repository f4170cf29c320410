/*
 * Drives the client register's search dialog with simulated keys and clicks, then checks which
 * clients the register lists. A test builds a fresh ProgramFolder, fills it, and only then opens
 * frmClientes, so that the window loads rows that already exist. The dialog is modal: its handler
 * is queued on the ModalDriver before the click that opens it, runs while the dialog is up, and
 * has to leave it closed. Results are read through the register's own cursor, and the expected
 * lists are in order, so they check the sorting as well as the matching.
 */
#include "support.h"

#include "clients/frmClientes.h"
#include "platform/db/datacontrol.h"
#include "platform/help/helpwindow.h"
#include "platform/widgets/maskedbox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;

namespace {

// 1 MARIA DA SILVA, 2 Mariana, 3 ANA MARIA, 4 D'ÁVILA JOSÉ, 5 ZECA, 6 BETO
void clientesDeBusca(const ProgramFolder &pf)
{
    // The order of these rows fixes the codes. The policies below point at clients 5 and 6, and
    // codigoDigitado expects code 4 to be D'ÁVILA JOSÉ, so a new row belongs at the end.
    const QList<QPair<QString, QString>> linhas{{"MARIA DA SILVA", "prefere contato por EMAIL"},
                                                {"Mariana", ""},
                                                {"ANA MARIA", "email antigo"},
                                                {"D'ÁVILA JOSÉ", ""},
                                                {"ZECA", ""},
                                                {"BETO", ""}};
    // An empty note is bound as Null, not as empty text, so the observation search also runs over
    // rows that have no note at all.
    for (const auto &[nome, obs] : linhas)
        pf.exec("insert into clientes (nome, obs) values (?, ?)", {nome, obs.isEmpty() ? QVariant() : QVariant(obs)});
    // Both policies carry the same plate, one with ativo '0' and one with '1'. The plate test
    // expects both owners, which shows that the search does not filter on ativo.
    pf.exec("insert into seguros (cliente, ativo, ramo, modelo, apolice, placa) values (5, '0', 1, 'CORSA WIND', '9912345', 'ABC-1234')");
    pf.exec("insert into seguros (cliente, ativo, ramo, modelo, apolice, placa) values (6, '1', 1, 'GOL', '777', 'ABC-1234')");
}

// Moves the register's own cursor through the list and ends back on the first row. Callers may
// therefore read the detail fields afterwards, as inicioDoNome does with txtNome; on an empty list
// the loop does not run.
QStringList nomes(frmClientes &w)
{
    QStringList n;
    for (w.dtaClientes->moveFirst(); !w.dtaClientes->eof(); w.dtaClientes->moveNext())
        n << w.dtaClientes->text("Nome do Cliente");
    w.dtaClientes->moveFirst();
    return n;
}

// Runs the search dialog of the register with a handler.
void busca(frmClientes &w, ModalDriver &modal, std::function<void(QDialog *)> handler)
{
    // The handler must be queued first, because the click does not return until the dialog has
    // closed. A pending count of 0 afterwards proves that the dialog really opened and used the
    // handler.
    modal.onNext(std::move(handler));
    clica(&w, "cmdBusca");
    QCOMPARE(modal.pending(), 0);
}

// Types the start of a name in the basic search and leaves by a button.
void buscaNome(frmClientes &w, ModalDriver &modal, const QString &texto,
               const QString &botao = QStringLiteral("cmdConfirma"))
{
    // Capturing by reference is enough here: busca returns only after the handler has run, so
    // texto and botao are still alive.
    busca(w, modal, [&](QDialog *d) {
        QTest::keyClicks(child<QWidget>(d, "txtnome"), texto);
        clica(d, botao);
    });
}

// Leaves the dialog open with the text typed, so the caller chooses how to submit it. The keys go
// to whatever widget has the focus, which means the click on the option must have put the focus in
// the entry box.
void avancada(QDialog *d, const QString &opcao, const QString &texto)
{
    clica(d, "cmdAvancada");
    child<QRadioButton>(d, opcao)->click();
    QTest::keyClicks(QApplication::focusWidget(), texto);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// supplies the rows for its namesake, which then runs once for each row.
class TstBuscaClientes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inicioDoNome();
    void inicioComApostrofo();
    void vazioListaTodosNaOrdemDaOpcao();
    void todosECancela();
    void qualquerParteDoNome();
    void buscaAvancada_data();
    void buscaAvancada();
    void acentosIgnoradosEmToda_data();
    void acentosIgnoradosEmToda();
    void codigoDigitado_data();
    void codigoDigitado();
    void ajudaDasDuasBuscas();
    void placa();
    void expressaoVazia();
    void trocaDeOpcaoMantemTexto();
};

// Blanks around the text are dropped and case is ignored: "  maria " finds MARIA DA SILVA and
// Mariana, but not ANA MARIA, where the word is not at the start. Return in the box submits the
// search.
void TstBuscaClientes::inicioDoNome()
{
    ProgramFolder pf;
    clientesDeBusca(pf);
    ModalDriver modal;
    frmClientes w;
    w.show();
    busca(w, modal, [](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Busca Cliente"));
        QTest::keyClicks(child<QWidget>(d, "txtnome"), "  maria ");
        QTest::keyClick(child<QWidget>(d, "txtnome"), Qt::Key_Return);
    });
    QCOMPARE(nomes(w), (QStringList{"MARIA DA SILVA", "Mariana"}));
    QCOMPARE(child<QLineEdit>(&w, "txtNome")->text(), QStringLiteral("MARIA DA SILVA"));
}

// A quote in the typed text has to be matched as part of the name. The second text would list all
// the clients if it were pasted into the SQL; matched as a name it finds nobody, and the detail
// frame is then hidden.
void TstBuscaClientes::inicioComApostrofo()
{
    ProgramFolder pf;
    clientesDeBusca(pf);
    ModalDriver modal;
    frmClientes w;
    w.show();
    buscaNome(w, modal, "D'ÁVILA");
    QCOMPARE(nomes(w), QStringList{"D'ÁVILA JOSÉ"});
    buscaNome(w, modal, "x' or '1'='1");
    QCOMPARE(nomes(w), QStringList());
    QVERIFY(!child<QWidget>(&w, "fraDadosCliente")->isVisible());
}

// Empty text matches all six clients. They come out in code order, 1 to 6, because optCodigo is
// selected; by name the list would begin with ANA MARIA.
void TstBuscaClientes::vazioListaTodosNaOrdemDaOpcao()
{
    ProgramFolder pf;
    clientesDeBusca(pf);
    ModalDriver modal;
    frmClientes w;
    w.show();
    // The option counts even when "Ordenar" was not pressed.
    child<QRadioButton>(&w, "optCodigo")->click();
    busca(w, modal, [](QDialog *d) { clica(d, "cmdConfirma"); });
    QCOMPARE(nomes(w), (QStringList{"MARIA DA SILVA", "Mariana", "ANA MARIA", "D'ÁVILA JOSÉ", "ZECA", "BETO"}));
}

// Leaving by cmdCancela keeps the previous result, so ZECA still stands alone although MARIA was
// typed. cmdTodos then drops the condition and lists all six by name, with case and accents
// folded.
void TstBuscaClientes::todosECancela()
{
    ProgramFolder pf;
    clientesDeBusca(pf);
    ModalDriver modal;
    frmClientes w;
    w.show();
    buscaNome(w, modal, "ZE");
    QCOMPARE(nomes(w), QStringList{"ZECA"});
    buscaNome(w, modal, "MARIA", "cmdCancela");
    QCOMPARE(nomes(w), QStringList{"ZECA"});
    busca(w, modal, [](QDialog *d) { clica(d, "cmdTodos"); });
    QCOMPARE(nomes(w), (QStringList{"ANA MARIA", "BETO", "D'ÁVILA JOSÉ", "MARIA DA SILVA", "Mariana", "ZECA"}));
}

void TstBuscaClientes::qualquerParteDoNome()
{
    ProgramFolder pf;
    clientesDeBusca(pf);
    ModalDriver modal;
    frmClientes w;
    w.show();
    busca(w, modal, [](QDialog *d) {
        avancada(d, "optNome", "maria");
        clica(d, "cmdConfirma2");
    });
    QCOMPARE(nomes(w), (QStringList{"ANA MARIA", "MARIA DA SILVA", "Mariana"}));
    busca(w, modal, [](QDialog *d) {
        avancada(d, "optNome", "d'");
        // insert adds the text at the cursor, behind the d' already typed, so the expression
        // searched is "d'ávila".
        child<QLineEdit>(d, "txtExpressao")->insert(QStringLiteral("ávila"));
        clica(d, "cmdConfirma2");
    });
    QCOMPARE(nomes(w), QStringList{"D'ÁVILA JOSÉ"});
    // A search leaves the total as the register last counted it.
    QCOMPARE(child<QLabel>(&w, "lblTotalClientes")->text(), QStringLiteral("Total de Clientes: 6"));
}

void TstBuscaClientes::buscaAvancada_data()
{
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("porCodigo");
    QTest::addColumn<bool>("comEnter");
    QTest::addColumn<QStringList>("achados");
    // The text may stand anywhere in the model and in any case: "wind" finds CORSA WIND, on a
    // policy whose ativo is '0'.
    QTest::newRow("modelo") << "optModelo" << "wind" << false << false << QStringList{"ZECA"};
    QTest::newRow("apolice") << "optApolice" << "77" << false << false << QStringList{"BETO"};
    // Observations are always listed by name, whatever the register's order.
    QTest::newRow("observacoes por nome") << "optObs" << "Email" << true << true
                                          << QStringList{"ANA MARIA", "MARIA DA SILVA"};
}

void TstBuscaClientes::buscaAvancada()
{
    QFETCH(QString, opcao);
    QFETCH(QString, digitado);
    QFETCH(bool, porCodigo);
    QFETCH(bool, comEnter);
    QFETCH(QStringList, achados);
    ProgramFolder pf;
    clientesDeBusca(pf);
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    if (porCodigo)
        child<QRadioButton>(&w, "optCodigo")->click();
    busca(w, modal, [&](QDialog *d) {
        avancada(d, opcao, digitado);
        // The focus is still in the box where avancada typed, so Return there has to do the same
        // as a click on cmdConfirma2.
        if (comEnter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            clica(d, "cmdConfirma2");
    });
    QCOMPARE(nomes(w), achados);
    QVERIFY(rec.messages().isEmpty());
}

void TstBuscaClientes::acentosIgnoradosEmToda_data()
{
    QTest::addColumn<QString>("opcao"); // empty: the name-beginning search
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QStringList>("achados");
    // A name stored with a leading blank still counts as beginning with "avila", and sorts first.
    // D'ÁVILA JOSÉ is left out here because the word is not at its start; the next row, which
    // looks at any part of the name, includes it.
    QTest::newRow("inicio do nome") << "" << "avila" << QStringList{" ÁVILA COM BRANCO", "ÁVILA SOUZA"};
    QTest::newRow("qualquer parte do nome") << "optNome" << "avila"
                                            << QStringList{" ÁVILA COM BRANCO", "ÁVILA SOUZA", "D'ÁVILA JOSÉ"};
    QTest::newRow("modelo") << "optModelo" << "seda" << QStringList{"ÁVILA SOUZA"};
    QTest::newRow("observacoes") << "optObs" << "ligacao" << QStringList{" ÁVILA COM BRANCO"};
    // Folding covers the cedilla too, so "ac-" finds the policy number AÇ-55.
    QTest::newRow("apolice") << "optApolice" << "ac-" << QStringList{"ÁVILA SOUZA"};
}

void TstBuscaClientes::acentosIgnoradosEmToda()
{
    QFETCH(QString, opcao);
    QFETCH(QString, digitado);
    QFETCH(QStringList, achados);
    ProgramFolder pf;
    clientesDeBusca(pf);
    const qint64 souza = pf.insert("insert into clientes (nome) values ('ÁVILA SOUZA')");
    // Written by another program: a leading blank, and no folded name yet.
    pf.exec("insert into clientes (nome, obs) values (' ÁVILA COM BRANCO', 'prefere LIGAÇÃO')");
    pf.exec("insert into seguros (cliente, ativo, ramo, modelo, apolice) values (?, '1', 1, 'SEDÃ LUXO', 'AÇ-55')", {souza});
    ModalDriver modal;
    frmClientes w;
    w.show();
    if (opcao.isEmpty()) {
        buscaNome(w, modal, digitado);
    } else {
        busca(w, modal, [&](QDialog *d) {
            avancada(d, opcao, digitado);
            clica(d, "cmdConfirma2");
        });
    }
    QCOMPARE(nomes(w), achados);
}

void TstBuscaClientes::codigoDigitado_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("recusado");
    QTest::addColumn<QStringList>("achados");
    QTest::newRow("espacos em volta") << " 4 " << false << QStringList{"D'ÁVILA JOSÉ"};
    QTest::newRow("sem cliente") << "70" << false << QStringList();
    QTest::newRow("zeros a esquerda") << "004" << false << QStringList{"D'ÁVILA JOSÉ"};
    QTest::newRow("com sinal") << "+4" << false << QStringList{"D'ÁVILA JOSÉ"};
    // A signed number is still a whole number: the query runs and simply finds nobody, without a
    // message.
    QTest::newRow("negativo") << "-4" << false << QStringList();
    QTest::newRow("decimal") << "4,0" << true << QStringList();
    QTest::newRow("letras") << "4a" << true << QStringList();
    QTest::newRow("condicao sql") << "1 or 1=1" << true << QStringList();
    // Digits alone are not enough, the value must also fit an integer. Twenty nines are more than
    // even an unsigned 64-bit number can hold, about 1.8 times 10 to the 19th.
    QTest::newRow("grande demais") << "99999999999999999999" << true << QStringList();
}

// A code is any whole number; anything else is refused before a query.
void TstBuscaClientes::codigoDigitado()
{
    QFETCH(QString, digitado);
    QFETCH(bool, recusado);
    QFETCH(QStringList, achados);
    ProgramFolder pf;
    clientesDeBusca(pf);
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    busca(w, modal, [&](QDialog *d) {
        avancada(d, "optCodigo", digitado);
        clica(d, "cmdConfirma2");
        // Right after the click the dialog is still open only if the code was refused. In that
        // case the handler has to close it through cmdCancela2, or the search click would never
        // return.
        QCOMPARE(d->isVisible(), recusado);
        if (recusado) {
            QCOMPARE(rec.texts(), QStringList{"O código do cliente deve ser um número inteiro !"});
            QVERIFY(child<QWidget>(d, "txtExpressao")->hasFocus());
            clica(d, "cmdCancela2");
        }
    });
    if (recusado) {
        // A refused code followed by a cancel leaves the register with its full list of six.
        QCOMPARE(w.dtaClientes->recordCount(), 6);
    } else {
        QCOMPARE(rec.messages().size(), 0);
        QCOMPARE(nomes(w), achados);
    }
}

void TstBuscaClientes::ajudaDasDuasBuscas()
{
    ProgramFolder pf;
    ModalDriver modal;
    frmClientes w;
    w.show();
    busca(w, modal, [](QDialog *d) {
        // Asking for topic 1 first overwrites the last requested topic, so that the 715 read below
        // can only come from the button.
        help::showTopic(1);
        clica(d, "cmdAjuda");
        QCOMPARE(help::lastRequestedTopic(), 715);
        clica(d, "cmdAvancada");
        help::showTopic(1);
        clica(d, "cmdAjuda2");
        QCOMPARE(help::lastRequestedTopic(), 715);
        clica(d, "cmdCancela2");
    });
}

void TstBuscaClientes::placa()
{
    ProgramFolder pf;
    clientesDeBusca(pf);
    // Another tool may have written the plate in small letters.
    pf.exec("update seguros set placa = 'abc-1234' where cliente = 6");
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    QStringList lidas;
    // The rows read with the plate (by their keys once the search read them).
    db::DataControl::setReadObserver([&](const QString &sql, const QVariantList &binds) {
        // Keeps only the reads whose last bound value is the plate in its masked, upper-case form;
        // other reads made by the window are passed over.
        if (!binds.isEmpty() && binds.last() == QStringLiteral("ABC-1234"))
            lidas.append(sql);
    });
    busca(w, modal, [&rec](QDialog *d) {
        clica(d, "cmdAvancada");
        child<QRadioButton>(d, "optPlaca")->click();
        QVERIFY(child<QWidget>(d, "mskPlaca")->isVisible());
        QVERIFY(!child<QWidget>(d, "txtExpressao")->isVisible());
        clica(d, "cmdConfirma2");
        QCOMPARE(rec.texts(), QStringList{"Digite uma placa para fazer a busca !"});
        // Enter in the box searches as "Confirma" does, filled or not.
        QTest::keyClick(child<QWidget>(d, "mskPlaca"), Qt::Key_Return);
        QCOMPARE(rec.texts(), (QStringList{"Digite uma placa para fazer a busca !", "Digite uma placa para fazer a busca !"}));
        QVERIFY(d->isVisible());
        // The mask raises the letters and supplies the hyphen: "abc1234" becomes ABC-1234.
        QTest::keyClicks(child<QWidget>(d, "mskPlaca"), "abc1234");
        QCOMPARE(child<widgets::MaskedBox>(d, "mskPlaca")->text(), QStringLiteral("ABC-1234"));
        clica(d, "cmdConfirma2");
    });
    // The observer is shared by all data controls and refers to the local list lidas, so it must
    // be removed before this function ends.
    db::DataControl::setReadObserver({});
    QCOMPARE(nomes(w), (QStringList{"BETO", "ZECA"}));
    // The plate is sought on its index whatever its case, not by reading
    // every policy.
    QVERIFY(!lidas.isEmpty());
    // In SQLite's plan text SEARCH means a lookup through the named index, while SCAN would mean
    // going through the table row by row.
    const QString plano = planoDe(pf, lidas.first());
    QVERIFY2(plano.contains(QLatin1String("SEARCH seguros USING INDEX ix_seguros_placa_nocase (placa=?)")), qPrintable(plano));
    // A partly typed plate is searched as typed, and finds nobody here.
    busca(w, modal, [](QDialog *d) {
        clica(d, "cmdAvancada");
        child<QRadioButton>(d, "optPlaca")->click();
        QTest::keyClicks(child<QWidget>(d, "mskPlaca"), "abc12");
        QTest::keyClick(child<QWidget>(d, "mskPlaca"), Qt::Key_Return);
    });
    QCOMPARE(nomes(w), QStringList{});
}

void TstBuscaClientes::expressaoVazia()
{
    ProgramFolder pf;
    clientesDeBusca(pf);
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    busca(w, modal, [&rec](QDialog *d) {
        QCOMPARE(d->height(), 243); // only the basic search shows
        // Three blanks count as an empty expression: the message appears and the dialog stays open
        // at its taller size. The heights come from 15 twips to a pixel: 5550 / 15 = 370 and 3645
        // / 15 = 243.
        avancada(d, "optNome", "   ");
        clica(d, "cmdConfirma2");
        QCOMPARE(rec.texts(), QStringList{"Digite uma expressão para fazer a busca !"});
        QCOMPARE(d->height(), 370); // 5550 twips
        clica(d, "cmdBasica");
        QVERIFY(child<QWidget>(d, "fraBasica")->isVisible());
        QVERIFY(!child<QWidget>(d, "fraAvancada")->isVisible());
        QCOMPARE(d->height(), 243); // 3645 twips
        clica(d, "cmdCancela");
    });
    QCOMPARE(w.dtaClientes->recordCount(), 6);
}

void TstBuscaClientes::trocaDeOpcaoMantemTexto()
{
    ProgramFolder pf;
    ModalDriver modal;
    frmClientes w;
    w.show();
    busca(w, modal, [](QDialog *d) {
        clica(d, "cmdAvancada");
        auto *e = child<QLineEdit>(d, "txtExpressao");
        // The letters A to Y are 25 characters, exactly the limit for a name, so the Z typed after
        // them is the 26th and is not taken.
        const QString vinte5 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
        QTest::keyClicks(e, vinte5 + "Z");
        QCOMPARE(e->text(), vinte5); // the name takes 25
        // The lower limit applies to further typing only. QLineEdit's setMaxLength by itself cuts
        // text that is already too long, so a change in how the dialog sets its limits can easily
        // break this.
        child<QRadioButton>(d, "optApolice")->click();
        QCOMPARE(e->text(), vinte5); // a shorter limit cuts nothing typed
        child<QRadioButton>(d, "optNome")->click();
        QCOMPARE(e->text(), vinte5);
        child<QRadioButton>(d, "optApolice")->click();
        // Once the box is emptied, the limit of 20 applies from the first key, and only A to T
        // remain of the 25 letters.
        e->clear();
        QTest::keyClicks(e, vinte5);
        QCOMPARE(e->text(), vinte5.left(20)); // a policy number takes 20
        clica(d, "cmdCancela2");
    });
}

DALMOR_TEST_MAIN(TstBuscaClientes)
#include "tst_busca_clientes.moc"
