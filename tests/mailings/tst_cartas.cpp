/*
 * Checks the letters printed for birthdays, policy renewals, vehicle licensing and driver's
 * licence exams. A typical test fills a ProgramFolder through cliente, seguro and corretora, sets
 * the letter type in the shared Rotinas variables, and only then creates frmImprimeCarta, whose
 * list is built from both. imprime clicks a button of that window and brings back a copy of the
 * report, which textos and item read by source column. The page layout test skips window and
 * database and lays out dtrCarta from rows made by hand, while the PDF test reads the saved file
 * back.
 */
#include "support.h"

#include "common/rotinas.h"
#include "envelopes/selecao_envio.h"
#include "mailings/cartas.h"
#include "mailings/dtrCartas.h"
#include "mailings/frmImprimeCarta.h"
#include "platform/db/datacontrol.h"
#include "platform/report/reportwindow.h"
#include "shell/frmPrincipal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Page height; linhasDaCorretoraFicamNaPagina takes the bottom margin from it to get the lowest
// point an item may reach.
constexpr double kPaginaA4 = 29.7; // cm

// Returns the new row's key, which seguro needs to tie a policy to its client. The map is taken by
// value, so adding the names leaves the caller's columns alone; a "nome" or "nomeordem" already in
// it is replaced. nomeordem holds the name in lower case.
qint64 cliente(const ProgramFolder &pf, const QString &nome, QVariantMap colunas = {})
{
    colunas.insert("nome", nome);
    colunas.insert("nomeordem", nome.toLower());
    return pf.insertRow("clientes", colunas);
}

// The key in the parameter replaces a "cliente" entry of the map, so a policy belongs to the
// client passed here. Dates go in as ISO text, and columns left out of the map keep what the table
// gives them.
qint64 seguro(const ProgramFolder &pf, qint64 cliente, QVariantMap colunas)
{
    colunas.insert("cliente", cliente);
    return pf.insertRow("seguros", colunas);
}

// Both statements are updates without a where clause: they change rows the ProgramFolder's file
// already has and add none. Call it after the folder exists and before printing.
void corretora(const ProgramFolder &pf)
{
    pf.exec("update parametros set nome = 'CORRETORA BOA', endereco = 'RUA DO SEGURO, 10', bairro = 'CENTRO', "
            "cidade = 'SANTOS', estado = 'SP', cep = '11000-000', fone = '3222-1111', fax = '3222-2222', "
            "email = 'boa@corretora.com'");
    // Each letter type gets its own body and closing, so a letter that took its text from another
    // type's column fails the comparison.
    pf.exec("update cartas set aniversario = 'Parabéns pelo seu dia.', final_aniversario = 'Abraços,', "
            "renovacao = 'Seu seguro vai vencer.', final_renovacao = 'Até breve,', licencia = 'Licencie seu carro.', "
            "final_licencia = 'Obrigado,', texto_cnh = 'Renove seu exame.', final_cnh = 'Cordialmente,'");
}

// What is left of a report window after it closes: its object name, which tells the report, its
// title, and its own copy of the document.
struct Carta {
    QString janela;
    QString titulo;
    report::Document doc;
};

// Clicks a print button of the letters window and reads the report it shows.
Carta imprime(frmImprimeCarta *w, const char *botao, const std::function<void(report::ReportWindow *)> &mais = {})
{
    // Filled by the handler below while the report is open. If no report opens, it goes back
    // empty, and the caller's checks on pages or texts fail.
    Carta c;
    ModalDriver modal;
    // The handler has to be queued before the click, because the report is modal and the click
    // returns only when it has been closed.
    modal.onNext([&](QDialog *d) {
        auto *r = qobject_cast<report::ReportWindow *>(d);
        QVERIFY(r);
        c.janela = d->objectName();
        c.titulo = d->windowTitle();
        // Copied before the dialog is rejected, so the caller can read pages and items after the
        // window has gone.
        c.doc = r->document();
        // Runs while the report is still open, for steps that need the live window, such as saving
        // the PDF in pdfDaCarta.
        if (mais)
            mais(r);
        d->reject();
    });
    clica(w, botao);
    return c;
}

// Collects the texts of one source column page after page. With one letter to a page, the result
// is the order of the letters, and its size shows how many of them carry the column.
QStringList textos(const report::Document &doc, const QString &coluna)
{
    QStringList out;
    for (const report::Page &p : doc.pages)
        for (const report::Placed *i : p.fromSource(coluna))
            out << i->text;
    return out;
}

// The first item of that column, or null when the page has none. The pointer leads into the page
// passed in, so the caller must keep that page alive: hold doc.pages.value(0) in a variable before
// asking for an item.
const report::Placed *item(const report::Page &p, const QString &coluna)
{
    const QList<const report::Placed *> l = p.fromSource(coluna);
    return l.isEmpty() ? nullptr : l.first();
}

} // namespace

class TstCartas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test and each data row. The Rotinas variables are static and
    // outlive a test, so without the reset a type or month set by one test would reach the next.
    void init();
    void margemPeloCodigo_data();
    void margemPeloCodigo();
    void cartaDeUmCliente_data();
    void cartaDeUmCliente();
    void renovacaoDoMesUmaCartaPorSeguro();
    void corridaNaOrdemDaLista_data();
    void corridaNaOrdemDaLista();
    void aniversarioDatadoNoAniversario();
    void parteAusenteNaoApagaALinha();
    void chaveSemCartaImprimeEmBranco();
    void linhasDaCorretoraFicamNaPagina_data();
    void linhasDaCorretoraFicamNaPagina();
    void semRodapeSemLinhasDaCorretora();
    void pdfDaCarta();
    void listaVaziaNaoImprime();
    void menuPedeParametrosEMes();
    void selecionadaQueOutraEstacaoTirou_data();
    void selecionadaQueOutraEstacaoTirou();
};

void TstCartas::init()
{
    // May 2024 is the run most tests place their birthdays, exams and policy ends in.
    Rotinas::wn_mes = 5;
    Rotinas::wn_ano = 2024;
    Rotinas::wc_tipo_envio = "Aniversario";
}

// Codes "1" to "4" go up in steps of 600 twips from 1050. Anything else gives 500, including "11",
// which shows that the whole code is compared and not just its first character.
void TstCartas::margemPeloCodigo_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("twips");
    QTest::newRow("1") << "1" << 1050;
    QTest::newRow("2") << "2" << 1650;
    QTest::newRow("3") << "3" << 2250;
    QTest::newRow("4") << "4" << 2850;
    QTest::newRow("vazio") << "" << 500;
    QTest::newRow("5") << "5" << 500;
    QTest::newRow("dois caracteres") << "11" << 500;
}

void TstCartas::margemPeloCodigo()
{
    QFETCH(QString, codigo);
    QFETCH(int, twips);
    // The function is checked alone first, then again through a printed letter, so a margin that
    // is computed well but not applied to the page also fails.
    QCOMPARE(cartas::margem_twips(codigo), twips);
    // The city line stands 340 twips below the top margin.
    ProgramFolder pf;
    corretora(pf);
    cliente(pf, "ANA", {{"nascimento", "1980-05-07"}});
    pf.exec("update cartas set margem_aniversario = ?", {codigo});
    frmImprimeCarta w;
    const Carta c = imprime(&w, "cmdImprime");
    const report::Page pagina = c.doc.pages.value(0); // the item points into it
    const report::Placed *cidade = item(pagina, "parametros_cidade");
    QVERIFY(cidade);
    // Positions are in centimetres and a twip is 1/1440 inch. For code "1": (1050 + 340) * 2.54 /
    // 1440 = about 2.452 cm. The small tolerance only absorbs floating point rounding.
    QVERIFY(qAbs(cidade->rect.top() - (twips + 340) * 2.54 / 1440) < 1e-6);
}

// The report column is the object name of the window that must open. The expected lines mix the
// fixed texts set by corretora with values of ANA's client and policy rows, so both sources are
// covered.
void TstCartas::cartaDeUmCliente_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("relatorio");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QStringList>("linhas"); // texts the letter must carry
    QTest::newRow("Aniversario") << "Aniversario" << "dtrCartaAniversario" << "Carta aos Aniversariantes"
                                 << QStringList{"Parabéns pelo seu dia.", "Abraços,", "10/06/2024"};
    QTest::newRow("Renovacao") << "Renovacao" << "dtrCartaRenovacao" << "Carta de Renovação"
                               << QStringList{"Ref.: Aviso de Renovação", "Ramo: Auto", "GOL 1.0  ABC-1234",
                                              "Final de Vigência: 20/05/2024", "Seu seguro vai vencer.", "Até breve,"};
    // The licensing preview is captioned for licensing.
    QTest::newRow("Licenciamento") << "Licenciamento" << "dtrCartaLicencia" << "Carta de Licenciamento"
                                   << QStringList{"Ref.: Aviso de Licenciamento", "Mês para Licenciamento: Maio",
                                                  "GOL 1.0", "Placa:", "ABC-1234", "Licencie seu carro.", "Obrigado,"};
    QTest::newRow("CNH") << "CNH" << "dtrCartaCNH" << "Carta Vencimento de CNH"
                         << QStringList{"Ref.: Aviso de Vencimento de Carteira Nacional de Habilitação - CNH",
                                        "Data de Vencimento do Exame Médico CNH: 15/05/2024", "Renove seu exame.",
                                        "Cordialmente,"};
}

// Runs the same path for the four letter types: the selected letter, the next one after moving the
// cursor, then the whole run.
void TstCartas::cartaDeUmCliente()
{
    QFETCH(QString, tipo);
    QFETCH(QString, relatorio);
    QFETCH(QString, titulo);
    QFETCH(QStringList, linhas);
    ProgramFolder pf;
    // Fixes the date of issue; the letters must show 10/06/2024 whatever day the test runs.
    FixedToday hoje(QDate(2024, 6, 10));
    corretora(pf);
    // Licensing goes by the last digit of the plate. ABC-1234 and XYZ-5554 both end in 4, so
    // giving that digit month 5 puts both cars in the May run that init selects.
    pf.exec("update licencia set veiculo = 5 where final = 4");
    // ANA comes one day before BIA in birthday, exam and policy end, and first by name too, so the
    // same order is expected for the four types.
    const qint64 ana = cliente(pf, "ANA", {{"nascimento", "1980-05-07"}, {"exame", "2024-05-15"}});
    const qint64 bia = cliente(pf, "BIA", {{"nascimento", "1981-05-08"}, {"exame", "2024-05-16"}});
    seguro(pf, ana, {{"ramo", 1}, {"modelo", "GOL 1.0"}, {"placa", "ABC-1234"}, {"final", "2024-05-20"},
                     {"naorenova", 0}, {"ativo", "1"}});
    seguro(pf, bia, {{"ramo", 1}, {"modelo", "UNO"}, {"placa", "XYZ-5554"}, {"final", "2024-05-21"},
                     {"naorenova", 0}, {"ativo", "1"}});
    // Set before the window is created, which takes its list and its report from this type.
    Rotinas::wc_tipo_envio = tipo;
    frmImprimeCarta w;
    // isVisible is false for a child of a window not yet shown, so without this the check on
    // fraEmissao would fail for the birthday letter.
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Imprime Cartas"));
    // The choice between today's date and the birthday makes sense only for the birthday letter,
    // so the group is hidden for the others.
    QCOMPARE(child<QGroupBox>(&w, "fraEmissao")->isVisible(), tipo == "Aniversario");
    QCOMPARE(w.lista->dtaClientes->recordCount(), 2);
    // "cmdImprime" prints the row under the cursor, so the cursor is placed on ANA explicitly.
    w.lista->dtaClientes->moveFirst();
    const Carta c = imprime(&w, "cmdImprime");
    QCOMPARE(c.janela, relatorio);
    QCOMPARE(c.titulo, titulo);
    QCOMPARE(c.doc.pages.size(), 1);
    // A reference into c, which lives to the end of the test; the item pointers taken from p below
    // rely on that.
    const report::Page &p = c.doc.pages.first();
    const QStringList t = p.texts();
    // The list is searched for whole entries, so each expected line must stand on the page as one
    // text, not as a part of a longer one. On failure the message shows the line sought and the
    // texts found.
    for (const QString &l : linhas)
        QVERIFY2(t.contains(l), qPrintable(l + " | " + t.join(" | ")));
    // Exactly one name: a selected letter that printed the whole run would give two.
    QCOMPARE(textos(c.doc, "nome"), QStringList{"ANA"});
    QVERIFY(t.contains("SANTOS"));
    QVERIFY(t.contains("10/06/2024")); // the letter's date
    // "SANTOS, 10/06/2024" reads as one line: the date in the city's font.
    QVERIFY(p.find("10/06/2024") && item(p, "parametros_cidade"));
    QCOMPARE(p.find("10/06/2024")->font, item(p, "parametros_cidade")->font);
    QVERIFY(t.contains("CORRETORA BOA"));
    QVERIFY(t.contains("RUA DO SEGURO, 10 - CENTRO - SANTOS - SP - CEP: 11000-000"));
    QVERIFY(t.contains("Fone: 3222-1111 - Fax: 3222-2222 - E-mail: boa@corretora.com"));
    QVERIFY(!t.contains("BIA"));
    // The body wraps in its box; the closing stands below it.
    const report::Placed *corpo = item(p, cartas::colunas(tipo).corpo);
    const report::Placed *fecho = item(p, cartas::colunas(tipo).final);
    // The closing may start up to 20 twips, one point, above the end of the body's box; beyond
    // that the two would print over each other.
    QVERIFY(corpo && fecho && corpo->wrap && fecho->rect.top() > corpo->rect.bottom() - report::fromTwips(20));

    // The second row of the list prints its own letter.
    w.lista->dtaClientes->moveNext();
    const Carta d = imprime(&w, "cmdImprime");
    QCOMPARE(textos(d.doc, "nome"), QStringList{"BIA"});
    // The whole run: one letter per page, in the list's order.
    const Carta todos = imprime(&w, "cmdImprimeTodos");
    QCOMPARE(todos.doc.pages.size(), 2);
    QCOMPARE(textos(todos.doc, "nome"), (QStringList{"ANA", "BIA"}));
    // One body text per letter, so the second page is a full letter and not just a name.
    QCOMPARE(textos(todos.doc, cartas::colunas(tipo).corpo).size(), 2);
}

// Six policies of two clients, three of which belong to the run. The letters follow the end date,
// not the client: APTO on the 3rd, LOJA on the 10th, CASA on the 25th, so ANA gets two letters of
// her own.
void TstCartas::renovacaoDoMesUmaCartaPorSeguro()
{
    ProgramFolder pf;
    corretora(pf);
    const qint64 ana = cliente(pf, "ANA");
    const qint64 bia = cliente(pf, "BIA");
    // ramo is the same for the six policies and no plate is given, so only the end date, the
    // renewal flag and the active flag decide which of them print.
    auto s = [&](qint64 c, const char *modelo, const char *final, int naorenova, const char *ativo) {
        seguro(pf, c, {{"ramo", 2}, {"modelo", modelo}, {"final", final}, {"naorenova", naorenova}, {"ativo", ativo}});
    };
    s(ana, "CASA", "2024-05-25", 0, "1");
    s(bia, "APTO", "2024-05-03", 0, "1");
    s(ana, "LOJA", "2024-05-10", 0, "1");
    s(ana, "SITIO", "2025-05-10", 0, "1"); // another year
    s(bia, "GALPAO", "2024-05-11", 0, "0"); // inactive
    s(bia, "BARCO", "2024-05-12", 1, "1");  // no renewal
    Rotinas::wc_tipo_envio = "Renovacao";
    frmImprimeCarta w;
    w.lista->dtaClientes->moveLast(); // the run does not depend on the cursor
    const Carta c = imprime(&w, "cmdImprimeTodos");
    // The line is the model, two blanks and the plate. These policies have no plate, so the two
    // blanks remain at the end.
    QCOMPARE(textos(c.doc, "descr_seguro"), (QStringList{"APTO  ", "LOJA  ", "CASA  "}));
    QCOMPARE(textos(c.doc, "nome"), (QStringList{"BIA", "ANA", "ANA"}));
    QCOMPARE(textos(c.doc, "nome_ramo"), (QStringList(3, "Ramo: Residência")));
    QCOMPARE(c.doc.pages.size(), 3);
    // The selected letter is the policy under the cursor.
    const Carta um = imprime(&w, "cmdImprime");
    // The cursor is still on the last row, the policy ending on the 25th, though the whole run was
    // printed in between.
    QCOMPARE(textos(um.doc, "descr_seguro"), QStringList{"CASA  "});
}

// Ties are the point here: with equal dates and three clients named ANA, nothing but a shared
// ordering rule keeps the printed run in step with the list on screen.
void TstCartas::corridaNaOrdemDaLista_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("Aniversario") << "Aniversario";
    QTest::newRow("Renovacao") << "Renovacao";
    QTest::newRow("Licenciamento") << "Licenciamento";
    QTest::newRow("CNH") << "CNH";
}

void TstCartas::corridaNaOrdemDaLista()
{
    QFETCH(QString, tipo);
    ProgramFolder pf;
    corretora(pf);
    // The two policies of a client have plates ending in 2 and 1 and differ in licenciamento.
    // Setting both columns to 5 for both digits brings all of them into the May run.
    pf.exec("update licencia set veiculo = 5, caminhao = 5 where final in (1, 2)");
    // Equal days, dates and names, policies added out of order.
    const char *nomes[] = {"ZECA", "ANA", "ANA", "MARIA", "BETO", "ANA"};
    for (int i = 0; i < 6; ++i) {
        // Two policies for each of six clients: types that join the policies list 12 rows, the
        // others list the 6 clients.
        const qint64 c = cliente(pf, nomes[i], {{"nascimento", "1980-05-07"}, {"exame", "2024-05-15"}});
        for (int j = 0; j < 2; ++j)
            seguro(pf, c, {{"modelo", QStringLiteral("M%1%2").arg(i).arg(j)}, {"final", "2024-05-20"},
                           {"naorenova", 0}, {"ativo", "1"}, {"placa", j ? "ABC-1231" : "ABC-1232"},
                           {"licenciamento", j ? "2" : ""}});
    }
    Rotinas::wc_tipo_envio = tipo;
    frmImprimeCarta w;
    const QStringList lista = valores(w.lista->dtaClientes, "Nome do Cliente");
    QCOMPARE(lista.size(), envelopes::junta_seguros(tipo) ? 12 : 6);
    const report::Document doc = imprime(&w, "cmdImprimeTodos").doc;
    QCOMPARE(textos(doc, "nome"), lista);
    // Names alone cannot tell the three ANAs or a client's two policies apart. The models M00 to
    // M51 are unique, so they show a swap between rows that look equal.
    if (envelopes::junta_seguros(tipo)) {
        QStringList modelos;
        for (int i = 0; i < 12; ++i)
            modelos << w.lista->dtaClientes->valueAt(i, w.lista->dtaClientes->fieldIndex("modelo")).toString();
        QStringList impressos = textos(doc, "descr_seguro");
        // Keeps what comes before the first pair of blanks, so "M00  ABC-1232" becomes "M00"; a
        // text without them stays whole.
        for (QString &m : impressos)
            m = m.section(QStringLiteral("  "), 0, 0); // the renewal line adds the plate
        QCOMPARE(impressos, modelos);
    }
}

// The letters can carry the client's birthday as their date. Day and month come from the birth
// date, but the year is that of today, fixed at 2026, and not the 2024 that init leaves in wn_ano:
// 1990-03-02 prints 02/03/2026.
void TstCartas::aniversarioDatadoNoAniversario()
{
    ProgramFolder pf;
    FixedToday hoje(QDate(2026, 2, 1));
    corretora(pf);
    cliente(pf, "ANA", {{"nascimento", "1980-03-07"}});
    cliente(pf, "BIA", {{"nascimento", "1990-03-02"}});
    // Born in April, so outside the March run.
    cliente(pf, "CAIO", {{"nascimento", "1990-04-02"}});
    Rotinas::wn_mes = 3;
    frmImprimeCarta w;
    w.show();
    child<QRadioButton>(&w, "optDataAniver")->click();
    const Carta c = imprime(&w, "cmdImprimeTodos");
    // Ordered by day of the month, 2 before 7, though ANA comes first by name and by year of
    // birth.
    QCOMPARE(textos(c.doc, "nome"), (QStringList{"BIA", "ANA"}));
    QCOMPARE(textos(c.doc, "data_emissao"), (QStringList{"02/03/2026", "07/03/2026"}));
    // Back to today's date: both letters now carry the same one, printed from the same open
    // window.
    child<QRadioButton>(&w, "optDataDia")->click();
    QCOMPARE(textos(imprime(&w, "cmdImprimeTodos").doc, "data_emissao"), (QStringList{"01/02/2026", "01/02/2026"}));
}

// In SQL, joining text with a null gives null, so one empty column could blank a whole line. A
// missing part must take its own label and separator with it and leave the rest in place.
void TstCartas::parteAusenteNaoApagaALinha()
{
    ProgramFolder pf;
    corretora(pf);
    // Two ways of being absent: a null fax, and a postal code holding just the blank input mask,
    // which counts as not filled in.
    pf.exec("update parametros set fax = null, cep = '_____-___'");
    const qint64 ana = cliente(pf, "ANA");
    // Line of business 99 has no name to look up; the label must still print, and the policy must
    // not drop out of the run.
    seguro(pf, ana, {{"ramo", 99}, {"modelo", "CASA"}, {"final", "2024-05-25"}, {"naorenova", 0}, {"ativo", "1"}});
    Rotinas::wc_tipo_envio = "Renovacao";
    frmImprimeCarta w;
    const QStringList t = imprime(&w, "cmdImprime").doc.pages.value(0).texts();
    QVERIFY(t.contains("Fone: 3222-1111 - E-mail: boa@corretora.com"));
    QVERIFY(!t.join(u'\n').contains("Fax:"));
    QVERIFY(t.contains("RUA DO SEGURO, 10 - CENTRO - SANTOS - SP"));
    QVERIFY(t.contains("CASA  "));       // no plate
    QVERIFY(t.contains("Ramo: "));       // a line of business without a name
    QVERIFY(t.contains("Seu seguro vai vencer."));
}

// The client points to letter key 7, which finds no letter. The client still gets a page with the
// name on it, but the letter's texts and the broker's data come out blank.
void TstCartas::chaveSemCartaImprimeEmBranco()
{
    ProgramFolder pf;
    corretora(pf);
    cliente(pf, "ANA", {{"nascimento", "1980-05-07"}, {"cartas", 7}});
    frmImprimeCarta w;
    const report::Page p = imprime(&w, "cmdImprime").doc.pages.value(0);
    QCOMPARE(item(p, "nome")->text, QStringLiteral("ANA"));
    // The items must exist with an empty text: item would return null for a missing one, so the
    // check relies on their being placed.
    for (const char *coluna : {"aniversario", "final_aniversario", "nome_corretora", "parametros_cidade",
                               "endereco_corretora", "fone_corretora"})
        QCOMPARE(item(p, coluna)->text, QString());
}

// Crosses the four types with the four margin codes and the empty one, 20 rows in all, because the
// top margin pushes the rest of the letter down.
void TstCartas::linhasDaCorretoraFicamNaPagina_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("codigo");
    for (const char *tipo : {"Aniversario", "Renovacao", "Licenciamento", "CNH"})
        for (const char *codigo : {"", "1", "2", "3", "4"})
            QTest::addRow("%s %s", tipo, codigo) << QString::fromLatin1(tipo) << QString::fromLatin1(codigo);
}

// With code "4" the phone line would be designed at 2850 + 14457 = 17307 twips, about 30.5 cm,
// past the end of a 29.7 cm page. The lines at the foot must then move up without running over one
// another or onto a new page.
void TstCartas::linhasDaCorretoraFicamNaPagina()
{
    QFETCH(QString, tipo);
    QFETCH(QString, codigo);
    const dtrCarta r(tipo, true, codigo);
    // Only the columns whose positions matter here are supplied, in the same order as the values
    // in linha.
    QStringList colunas{"parametros_cidade", "nome", "endereco_corretora", "fone_corretora", "nome_corretora"};
    QStringList linha{"SANTOS", "ANA", "RUA", "Fone: 1", "CORRETORA"};
    // Two identical rows, so that the second page is held to the same limits as the first.
    report::Data dados(colunas, {QVariantList(linha.begin(), linha.end()), QVariantList(linha.begin(), linha.end())});
    const report::Document doc = report::layout(r, dados);
    QCOMPARE(doc.pages.size(), 2); // each letter on its own page
    // The bottom margin is 500 twips, about 0.88 cm, which leaves 28.82 cm as the lowest point for
    // an item.
    const double fundo = kPaginaA4 - report::fromTwips(500);
    for (const report::Page &p : doc.pages) {
        const report::Placed *fone = item(p, "fone_corretora");
        const report::Placed *endereco = item(p, "endereco_corretora");
        const report::Placed *nome = item(p, "nome_corretora");
        QVERIFY(fone && endereco && nome);
        QVERIFY2(fone->rect.bottom() <= fundo + 1e-6, qPrintable(QString::number(fone->rect.bottom())));
        // The design lets the two lines' boxes overlap by 13 twips.
        QVERIFY(endereco->rect.bottom() <= fone->rect.top() + report::fromTwips(20));
        // From top to bottom the order must stay name, address, phone, even after the lines have
        // been moved up.
        QVERIFY(nome->rect.bottom() < endereco->rect.top());
        for (const report::Placed &i : p.items)
            QVERIFY(i.rect.bottom() <= fundo + 1e-6);
    }
    // Where they fit, they stand where designed.
    if (tipo == "Aniversario" && (codigo == "" || codigo == "1"))
        QVERIFY(qAbs(item(doc.pages.first(), "fone_corretora")->rect.top()
                     - report::fromTwips(cartas::margem_twips(codigo) + 14457))
                < 1e-6);
}

// With "optNao" chosen another report opens, told by the 2 at the end of its name. The broker's
// name stays as the signature; the address and phone lines go.
void TstCartas::semRodapeSemLinhasDaCorretora()
{
    ProgramFolder pf;
    corretora(pf);
    cliente(pf, "ANA", {{"exame", "2024-05-15"}});
    Rotinas::wc_tipo_envio = "CNH";
    frmImprimeCarta w;
    w.show();
    child<QRadioButton>(&w, "optNao")->click();
    const Carta c = imprime(&w, "cmdImprime");
    QCOMPARE(c.janela, QStringLiteral("dtrCartaCNH2"));
    const QStringList t = c.doc.pages.value(0).texts();
    QVERIFY(t.contains("CORRETORA BOA"));
    // The texts are joined so that a part of any line is found, since the label could stand inside
    // a longer text.
    QVERIFY(!t.join('|').contains("Fone:"));
    QVERIFY(!t.join('|').contains("RUA DO SEGURO"));
}

// Follows a letter into the saved file and reads it back, to check that texts and margin survive
// the export and not only the preview.
void TstCartas::pdfDaCarta()
{
    ProgramFolder pf;
    corretora(pf);
    pf.exec("update cartas set margem_licencia = '4'");
    pf.exec("update licencia set veiculo = 5 where final = 4");
    const qint64 ana = cliente(pf, "ANA MARIA");
    seguro(pf, ana, {{"modelo", "GOL"}, {"placa", "ABC-1234"}, {"ativo", "0"}}); // inactive: still licensed
    Rotinas::wc_tipo_envio = "Licenciamento";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("carta.pdf");
    // Answers the request for a file name that savePdf makes, so it must exist before the report
    // is opened.
    SaveFileAnswer salva(pdf);
    frmImprimeCarta w;
    // savePdf is passed as the extra step of imprime because it needs the report window while it
    // is still open.
    const Carta c = imprime(&w, "cmdImprimeTodos", [](report::ReportWindow *r) { QVERIFY(r->savePdf()); });
    QCOMPARE(c.titulo, QStringLiteral("Carta de Licenciamento"));
    QList<PdfWord> palavras;
    QList<PdfPage> folhas;
    QVERIFY(readPdf(pdf, &palavras, &folhas));
    QCOMPARE(folhas.size(), 1);
    const QString texto = pdfText(pdf);
    for (const char *t : {"ANA MARIA", "Licenciamento: Maio", "Licencie seu carro.", "Obrigado,", "CORRETORA BOA",
                          "ABC-1234", "boa@corretora.com"})
        QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
    // The city line stands 340 twips below the top margin of code "4".
    double topo = 99;
    // SANTOS also appears in the address at the foot, so the smallest y is taken, which is the
    // city line. topo starts beyond the page height, so finding no such word fails the check.
    // Expected: 3190 twips, about 5.63 cm, with 0.3 cm of slack.
    for (const PdfWord &p : palavras)
        if (p.text.startsWith("SANTOS"))
            topo = std::min(topo, p.y);
    QVERIFY2(qAbs(topo - report::fromTwips(2850 + 340)) < 0.3, qPrintable(QString::number(topo)));
}

// No client has an exam date, so the list is empty. Both buttons must then do nothing: no blank
// report and no message.
void TstCartas::listaVaziaNaoImprime()
{
    ProgramFolder pf;
    corretora(pf);
    Rotinas::wc_tipo_envio = "CNH";
    frmImprimeCarta w;
    ModalDriver modal;
    MessageRecorder msgs;
    clica(&w, "cmdImprime");
    clica(&w, "cmdImprimeTodos");
    QVERIFY(modal.shown().isEmpty());
    QVERIFY(msgs.messages().isEmpty());
}

// Goes through the main window's menu: first without the broker's data, which stops at a warning,
// then with it, through the month window to the letters and the report.
void TstCartas::menuPedeParametrosEMes()
{
    ProgramFolder pf;
    FixedToday hoje(QDate(2024, 3, 1));
    cliente(pf, "ANA", {{"exame", "2024-05-15"}});
    {
        frmPrincipal principal;
        QVERIFY(principal.carrega(pf.path()));
        MessageRecorder msgs;
        ModalDriver modal;
        child<QAction>(&principal, "mnuCartaCNH")->trigger();
        QCOMPARE(msgs.texts(), QStringList{"Antes de utilizar esta rotina você deve digitar os parâmetros da corretora !"});
        QVERIFY(modal.shown().isEmpty());
    }
    // The broker's data is now in place, and a new main window is loaded on the same folder.
    corretora(pf);
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    ModalDriver modal;
    // Handlers are used up in the order the dialogs open, so the month window's comes first and
    // the letters window's second.
    modal.onNext([](QDialog *d) {
        child<QAbstractButton>(d, "optMaio")->click();
        // "Presente" is the current year, 2024 by the fixed date, which together with May matches
        // ANA's exam.
        child<QAbstractButton>(d, "optPresente")->click();
        clica(d, "cmdConfirma");
    });
    QStringList nomes;
    modal.onNext([&](QDialog *d) {
        auto *w = qobject_cast<frmImprimeCarta *>(d);
        QVERIFY(w);
        nomes = valores(w->lista->dtaClientes, "Nome do Cliente");
        // Queued inside the running handler, just before the click that opens the report on top of
        // the letters window.
        modal.onNext([](QDialog *r) { r->reject(); });
        clica(w, "cmdImprimeTodos");
        clica(w, "cmdSair");
    });
    QAction *a = child<QAction>(&principal, "mnuCartaCNH");
    QVERIFY(a->isEnabled());
    a->trigger();
    // init left "Aniversario" here, so "CNH" can only have come from the menu item.
    QCOMPARE(Rotinas::wc_tipo_envio, QStringLiteral("CNH"));
    QCOMPARE(nomes, QStringList{"ANA"});
    QCOMPARE(modal.shown(), (QStringList{"frmMes", "frmImprimeCarta", "dtrCartaCNH"}));
}

// Two changes, each with and without moving the cursor. A deleted client and one whose birthday
// moved to June both leave the May run, but the warning must tell them apart.
void TstCartas::selecionadaQueOutraEstacaoTirou_data()
{
    QTest::addColumn<QString>("mudanca");
    QTest::addColumn<bool>("move"); // Down and Up in the list before the click
    QTest::addColumn<QString>("aviso");
    const QString excluido = QStringLiteral("O registro foi excluído por outra estação.");
    const QString alterado = QStringLiteral("O registro foi alterado por outra estação.");
    const QString exclui = QStringLiteral("delete from clientes where nome = 'ANA'");
    const QString junho = QStringLiteral("update clientes set nascimento = '1980-06-07' where nome = 'ANA'");
    QTest::newRow("excluída, desce e sobe") << exclui << true << excluido;
    QTest::newRow("excluída, sem mover") << exclui << false << excluido;
    QTest::newRow("outro mês, desce e sobe") << junho << true << alterado;
    QTest::newRow("outro mês, sem mover") << junho << false << alterado;
}

// The client under the cursor deleted, or taken out of the run, by another
// station while the window is open: "Imprimir Selecionado" prints no
// letter (never the whole run) and says why; the rest of the run prints.
void TstCartas::selecionadaQueOutraEstacaoTirou()
{
    QFETCH(QString, mudanca);
    QFETCH(bool, move);
    QFETCH(QString, aviso);
    ProgramFolder pf;
    FixedToday hoje(QDate(2024, 4, 10));
    corretora(pf);
    cliente(pf, "ANA", {{"nascimento", "1980-05-07"}});
    cliente(pf, "BIA", {{"nascimento", "1981-05-08"}});
    cliente(pf, "CAIO", {{"nascimento", "1982-05-09"}});
    auto w = mostrada<frmImprimeCarta>();
    db::DataControl *d = w->lista->dtaClientes;
    QCOMPARE(valores(d, "Nome do Cliente"), (QStringList{"ANA", "BIA", "CAIO"}));
    // The cursor rests on ANA before the change below is written to the file behind the window's
    // back.
    d->moveFirst();
    pf.exec(mudanca);
    if (move) {
        auto *grade = child<QAbstractItemView>(w.get(), "dbgClientes");
        grade->setFocus();
        // Down and Up leave the row and return to it, which must not make the window forget that
        // the row it shows is gone from the file.
        QTest::keyClick(grade, Qt::Key_Down);
        QTest::keyClick(grade, Qt::Key_Up);
        QCOMPARE(d->absolutePosition(), 0);
    }
    {
        ModalDriver modal;
        MessageRecorder msgs;
        // No report is expected; this closes one that opens by mistake, so the test fails on the
        // check below instead of waiting on a modal window. The block ends this driver before
        // imprime creates its own.
        modal.onNext([](QDialog *r) { r->reject(); });
        clica(w.get(), "cmdImprime");
        QVERIFY2(modal.shown().isEmpty(), qPrintable(modal.shown().join(u',')));
        QCOMPARE(msgs.texts(), QStringList{aviso});
    }
    // The other clients of the run still print, each its own letter.
    d->moveNext();
    const Carta bia = imprime(w.get(), "cmdImprime");
    QCOMPARE(textos(bia.doc, "nome"), QStringList{"BIA"});
    const Carta todos = imprime(w.get(), "cmdImprimeTodos");
    // The whole run goes by what the file holds now, so ANA is left out though she was listed when
    // the window opened.
    QCOMPARE(textos(todos.doc, "nome"), (QStringList{"BIA", "CAIO"}));
}

DALMOR_TEST_MAIN(TstCartas)
#include "tst_cartas.moc"
