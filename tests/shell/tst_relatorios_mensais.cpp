/*
 * Checks the monthly reports on birthdays, CNH expiry and vehicle licensing, from the database
 * rows down to the text, position and paging of the printed document. A test fills a ProgramFolder
 * with clients and policies, sets the month, and for CNH the year, in the Rotinas globals, then
 * calls a report's mostra. The report opens as a modal window, so the handler that reads and
 * closes it must be queued in a ModalDriver before the call. abre does that and returns the
 * document, which textos and linhas turn into lists to compare.
 */
#include "support.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/report/reportwindow.h"
#include "shell/dtrAniversario.h"
#include "shell/dtrLicenciamento.h"
#include "shell/dtrRelatorioCNH.h"
#include "shell/frmPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// 500/1440 of an inch turned into centimetres, about 0.882. Expected positions in the layout tests
// are offsets from this left and top margin.
const double kMargem = 500 * 2.54 / 1440; // cm
// Distance in cm from the top margin to where the first client's block starts. The rule under the
// header sits at 0.7, just above it.
const double kCabecalho = 0.79;

// Positions are sums of doubles such as margin + 0.79 + 2.04, so an exact comparison could fail on
// rounding alone. A millionth of a centimetre is far below any offset tested here.
bool perto(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

// Inserts one client. The dates and phones are QVariant so that a test can pass {} to store Null.
// Street names are built from the client's name ("Rua Ana", "Av. Ana"), which lets a test tell one
// client's block from another's, while district, city and CEP are the same for everyone.
void cliente(const ProgramFolder &pf, int codigo, const QString &nome, const QVariant &nascimento,
             const QVariant &exame, const QVariant &fones)
{
    // The fifteen placeholders are filled by position, so a column added here needs its value at
    // the same place in the list below.
    pf.exec("insert into clientes (codigo, nome, nascimento, exame, fones, endereco, bairro, cidade, estado, cep,"
            " oendereco, obairro, ocidade, oestado, ocep) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {codigo, nome, nascimento, exame, fones, "Rua " + nome, "Centro", "Santos", "SP", "11000-000",
             "Av. " + nome, "Gonzaga", "São Vicente", "SP", "11300-000"});
}

// Inserts one policy for the client code given. licenciamento "1" makes it a car, "2" a truck, and
// Null counts as a car. The model is stored with a trailing blank, yet the expected vehicle line
// has a single space before "Placa:".
void seguro(const ProgramFolder &pf, int cliente, const QVariant &placa, const QVariant &licenciamento,
            const QString &ativo = "1", const QVariant &anomod = "2011")
{
    pf.exec("insert into seguros (cliente, ativo, ramo, modelo, placa, anofab, anomod, licenciamento)"
            " values (?, ?, 1, 'GOL 1.0 ', ?, '2010', ?, ?)",
            {cliente, ativo, placa, anomod, licenciamento});
}

// What remains of a report window after it is closed. The document is held by value, so tests can
// go on examining it once the dialog is gone.
struct Aberto {
    QString janela;
    QString titulo;
    report::Document doc;
};

// Runs a report command and reads the report window it shows.
Aberto abre(const std::function<void()> &comando)
{
    Aberto a;
    ModalDriver modal;
    // Queued before comando runs, because the command does not return until its modal window is
    // closed. The handler writes into a by reference, which works since a outlives the call.
    modal.onNext([&](QDialog *d) {
        auto *w = qobject_cast<report::ReportWindow *>(d);
        // A failed QVERIFY here leaves just this lambda, not the test function that called abre.
        QVERIFY(w);
        a.janela = d->objectName();
        a.titulo = d->windowTitle();
        a.doc = w->document();
        // Closing the window ends its modal loop and lets comando return.
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
    });
    comando();
    return a;
}

// Gathers the printed texts of one source column, page after page. A field that prints nothing
// still adds an empty string, so lists taken from two columns of the same report can be matched by
// index.
QStringList textos(const report::Document &doc, const QString &coluna)
{
    QStringList out;
    for (const report::Page &p : doc.pages)
        for (const report::Placed *i : p.fromSource(coluna))
            out << i->text;
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init, which it calls before each of them.
class TstRelatoriosMensais : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void aniversariantesDoMesPeloDia();
    void telefoneNuloDeixaLinhaVazia();
    void cepSemDigitosSaiEmBranco();
    void textosNaPaginaDoAniversario();
    void cnhSoDoMesEAnoPedidos();
    void cnhTextosDaPrimeiraLinha();
    void licenciamentoPorFinalDePlaca();
    void licenciamentoDoCaminhaoNoMesDoCaminhao();
    void licenciamentoTextosNaPagina();
    void licenciamentoEmFatiasComoAntes();
    void relatorioLongoRepeteCabecalhoENumeraPaginas();
    void mesCanceladoNaoMostraNada();
    void arquivoAusenteMostraErro();
    void pdfSalvoDaJanela();
    void menusPassamPeloSeletorDeMes();
};

// The reports take month and year from these globals, so a value left by one test would change the
// rows the next one lists. Zero also stands for a cancelled month.
void TstRelatoriosMensais::init()
{
    Rotinas::wn_mes = 0;
    Rotinas::wn_ano = 0;
}

// Left out are Caio (June), Fábio (30 April, next to the boundary) and Davi, whose birth date is
// Null. Bia is expected before Ana, an order that neither the insertion nor the names would give.
void TstRelatoriosMensais::aniversariantesDoMesPeloDia()
{
    ProgramFolder pf;
    cliente(pf, 1, "Ana", "1990-05-17", {}, "1111");
    cliente(pf, 2, "Bia", "1950-05-03", {}, "2222");
    cliente(pf, 3, "Caio", "1980-06-03", {}, "3333");
    cliente(pf, 4, "Davi", {}, {}, "4444");
    cliente(pf, 5, "Edu", "2001-05-25", {}, "5555");
    cliente(pf, 6, "Fábio", "1977-04-30", {}, "6666");
    Rotinas::wn_mes = 5;
    const Aberto a = abre([] { dtrAniversario::mostra(nullptr); });
    QCOMPARE(a.janela, QStringLiteral("dtrAniversario"));
    QCOMPARE(a.titulo, QStringLiteral("Relatório de Aniversariantes"));
    // Any year, by the day of the month alone.
    QCOMPARE(textos(a.doc, "nome"), (QStringList{"Bia", "Ana", "Edu"}));
    // Dates are stored as year-month-day text and printed as day/month/year.
    QCOMPARE(textos(a.doc, "nascimento"), (QStringList{"03/05/1950", "17/05/1990", "25/05/2001"}));
}

// The label "Fones: " is joined to the trimmed number, and a Null number drops the label as well.
// Bia's empty line comes first in the list because day 3 precedes day 17.
void TstRelatoriosMensais::telefoneNuloDeixaLinhaVazia()
{
    ProgramFolder pf;
    cliente(pf, 1, "Ana", "1990-05-17", {}, "  (13) 3333-4444 ");
    cliente(pf, 2, "Bia", "1950-05-03", {}, QVariant());
    Rotinas::wn_mes = 5;
    const Aberto a = abre([] { dtrAniversario::mostra(nullptr); });
    QCOMPARE(textos(a.doc, "telefones"), (QStringList{"", "Fones: (13) 3333-4444"}));
}

// A second address saved with nothing typed in its CEP box prints no mask.
void TstRelatoriosMensais::cepSemDigitosSaiEmBranco()
{
    ProgramFolder pf;
    cliente(pf, 1, "Ana", "1990-05-17", "2026-05-10", "1111");
    // No where clause is needed with a single client. That client has a birthday in May and an
    // exam in May 2026, so the same row serves both reports below.
    pf.exec("update clientes set ocep = '_____-___'");
    Rotinas::wn_mes = 5;
    // The expected list holds one empty string, not nothing: the client must still be printed,
    // with its CEP field blank.
    QCOMPARE(textos(abre([] { dtrAniversario::mostra(nullptr); }).doc, "ocep"), QStringList{""});
    // The CNH report filters by year too, so the year has to be set before it runs.
    Rotinas::wn_ano = 2026;
    QCOMPARE(textos(abre([] { dtrRelatorioCNH::mostra(nullptr); }).doc, "ocep"), QStringList{""});
}

void TstRelatoriosMensais::textosNaPaginaDoAniversario()
{
    // The header prints the current date, so today is fixed to make "17/05/2024" predictable.
    FixedToday hoje(QDate(2024, 5, 17));
    ProgramFolder pf;
    cliente(pf, 1, "Ana", "1990-05-17", {}, "1111");
    cliente(pf, 2, "Bia", "1950-05-03", {}, "2222");
    Rotinas::wn_mes = 5;
    const Aberto a = abre([] { dtrAniversario::mostra(nullptr); });
    QCOMPARE(a.doc.pages.size(), 1);
    QVERIFY(perto(a.doc.paper.width(), 21.0) && perto(a.doc.paper.height(), 29.7));
    const report::Page &p = a.doc.pages.first();

    // A text with its expected place: x and y are centimetres from the margins, and largura is the
    // width of its field, not of the letters.
    struct Esperado {
        QString texto;
        double x, y, largura;
    };
    // Bia (day 3) fills the first block and Ana (day 17) the second, 2.04 cm lower: Ana's name is
    // due at 0.79 + 2.04 + 0.04 = 2.87 below the top margin. "Centro" and "São Vicente" occur in
    // both blocks, and the heights given are those of the first. Looking up "1" depends on find
    // matching a whole text, as the date also contains that digit.
    const QList<Esperado> esperados{
        {"Data:", 0.1, 0.1, 1.0},
        {"17/05/2024", 1.1, 0.1, 2.8},
        {"Relatório de Aniversariantes", 0, 0, 19.0},
        {"Pág:", 17.0, 0.1, 1.0},
        {"1", 17.2, 0.1, 1.8},
        {"Bia", 0.1, kCabecalho + 0.04, 11.5},
        {"Nascimento:", 11.7, kCabecalho + 0.04, 2.2},
        {"03/05/1950", 13.9, kCabecalho + 0.04, 3.8},
        {"Rua Bia", 0.1, kCabecalho + 0.5, 6.9},
        {"Centro", 7.1, kCabecalho + 0.5, 4.5},
        {"Av. Bia", 0.1, kCabecalho + 0.9, 6.9},
        {"São Vicente", 11.7, kCabecalho + 0.9, 4.6},
        {"11300-000", 17.3, kCabecalho + 0.9, 1.7},
        {"Fones: 2222", 0.1, kCabecalho + 1.3, 18.9},
        {"Ana", 0.1, kCabecalho + 2.04 + 0.04, 11.5},
        {"Fones: 1111", 0.1, kCabecalho + 2.04 + 1.3, 18.9},
    };
    for (const Esperado &e : esperados) {
        const report::Placed *i = p.find(e.texto);
        // Stops on a missing text before the pointer is used, and names the text in the failure
        // message.
        QVERIFY2(i, qPrintable(e.texto));
        QVERIFY2(perto(i->rect.left(), kMargem + e.x), qPrintable(e.texto));
        QVERIFY2(perto(i->rect.top(), kMargem + e.y), qPrintable(e.texto));
        QVERIFY2(perto(i->rect.width(), e.largura), qPrintable(e.texto));
    }
    // The loop above has already shown that the title and the page number exist, so these lookups
    // are used without a null check.
    const report::Placed *titulo = p.find("Relatório de Aniversariantes");
    QCOMPARE(titulo->align, report::Align::Center);
    QVERIFY(titulo->font.bold);
    QCOMPARE(titulo->font.size, 12.0);
    QCOMPARE(titulo->font.family, QStringLiteral("Verdana"));
    QCOMPARE(p.find("1")->align, report::Align::Right);
    // The rule under the header and the one closing each client's block.
    QList<double> reguas;
    for (const report::Placed &i : p.items)
        if (i.kind == report::Placed::Kind::Line) {
            QVERIFY(perto(i.rect.left(), kMargem) && perto(i.rect.right(), kMargem + 19.0));
            reguas << i.rect.top() - kMargem;
        }
    // The count comes first because the indexes below depend on it. One header rule and two
    // clients make three, at 0.7, at 0.79 + 1.8 = 2.59 and at 2.59 + 2.04 = 4.63 below the margin.
    QCOMPARE(reguas.size(), 3);
    QVERIFY(perto(reguas[0], 0.7));
    QVERIFY(perto(reguas[1], kCabecalho + 1.8));
    QVERIFY(perto(reguas[2], kCabecalho + 2.04 + 1.8));
}

// Month and year must both match: Fábio has the right month in 2024, Ivo in 2026, and Hugo has the
// right year in June. Gil (day 2) is printed before Eva (day 10) although Eva was inserted first.
void TstRelatoriosMensais::cnhSoDoMesEAnoPedidos()
{
    ProgramFolder pf;
    cliente(pf, 1, "Eva", {}, "2025-05-10", "1");
    cliente(pf, 2, "Fábio", {}, "2024-05-20", "2");
    cliente(pf, 3, "Gil", {}, "2025-05-02", "3");
    cliente(pf, 4, "Hugo", {}, "2025-06-10", "4");
    cliente(pf, 5, "Ivo", {}, "2026-05-01", "5");
    Rotinas::wn_mes = 5;
    Rotinas::wn_ano = 2025;
    const Aberto a = abre([] { dtrRelatorioCNH::mostra(nullptr); });
    QCOMPARE(a.janela, QStringLiteral("dtrRelatorioCNH"));
    QCOMPARE(a.titulo, QStringLiteral("Relatório de Vencimento CNH"));
    QCOMPARE(textos(a.doc, "nome"), (QStringList{"Gil", "Eva"}));
    QCOMPARE(textos(a.doc, "exame"), (QStringList{"02/05/2025", "10/05/2025"}));
    // The title on the page has a "de" before "CNH" that the window title checked above lacks. The
    // two strings are separate, so changing one does not change the other.
    QVERIFY(a.doc.pages.first().find("Relatório de Vencimento de CNH"));
}

// The CNH block has a wider label than the birthday block, 3.1 cm against 2.2, which puts its date
// at 14.9 instead of 13.9. The birthday label must not appear at all.
void TstRelatoriosMensais::cnhTextosDaPrimeiraLinha()
{
    ProgramFolder pf;
    cliente(pf, 1, "Eva", {}, "2025-05-10", "1");
    Rotinas::wn_mes = 5;
    Rotinas::wn_ano = 2025;
    const Aberto a = abre([] { dtrRelatorioCNH::mostra(nullptr); });
    const report::Page &p = a.doc.pages.first();
    const report::Placed *legenda = p.find("Vencimento CNH:");
    QVERIFY(legenda);
    QVERIFY(perto(legenda->rect.left(), kMargem + 11.7));
    QVERIFY(perto(legenda->rect.width(), 3.1));
    const report::Placed *data = p.find("10/05/2025");
    QVERIFY(data);
    QVERIFY(perto(data->rect.left(), kMargem + 14.9));
    QVERIFY(perto(data->rect.top(), kMargem + kCabecalho + 0.04));
    QVERIFY(!p.find("Nascimento:"));
}

namespace {
// Final 3: cars in April, trucks in October.
void frota(const ProgramFolder &pf)
{
    // The licencia table gives, for each final digit of a plate, the month for cars (veiculo) and
    // for trucks (caminhao). Final 2 is left as the folder has it, which is why GHI-1112 falls in
    // May.
    pf.exec("update licencia set veiculo = 4, caminhao = 10 where final = 3");
    cliente(pf, 1, "Carlos", {}, {}, "1");
    cliente(pf, 2, "Beto", {}, {}, "2");
    cliente(pf, 3, "Dora", {}, {}, "3");
    cliente(pf, 4, "Elias", {}, {}, "4");
    seguro(pf, 1, "ABC-1233", "1");            // a car, final 3
    seguro(pf, 1, "ABC-1233", "1", "0");       // the same car's expired policy
    seguro(pf, 2, "XYZ-9873", "2");            // a truck, final 3
    seguro(pf, 3, "DEF-4563", QVariant(), "1", QVariant()); // no kind: a car; no model year
    seguro(pf, 4, QVariant(), "1");            // no plate
    seguro(pf, 4, "GHI-1112", "1");            // final 2: May
    cliente(pf, 5, "Fabio", {}, {}, "1");
    // The report goes by the plate's eighth character, so the letter in the sixth place of
    // "FGH-1J23" does not disturb the final 3.
    seguro(pf, 5, "FGH-1J23", "1");            // a Mercosul plate, final 3
}

// Joins name and plate of the same row by index, then sorts. Use it where the set of rows matters
// and not their order.
QStringList linhas(const report::Document &doc)
{
    QStringList out;
    const QStringList nomes = textos(doc, "nome");
    const QStringList placas = textos(doc, "placa");
    for (int i = 0; i < nomes.size(); ++i)
        out << nomes.at(i) + " " + placas.value(i);
    out.sort(); // the query sets no order
    return out;
}
} // namespace

// April lists the cars with final 3. Carlos appears twice because an inactive policy is listed
// like an active one. Dora's Null kind counts as a car, Beto's truck waits for October, and the
// policy without a plate matches no month.
void TstRelatoriosMensais::licenciamentoPorFinalDePlaca()
{
    ProgramFolder pf;
    frota(pf);
    Rotinas::wn_mes = 4;
    const Aberto a = abre([] { dtrLicenciamento::mostra(nullptr); });
    QCOMPARE(a.janela, QStringLiteral("dtrLicenciamento"));
    QCOMPARE(a.titulo, QStringLiteral("Relatório de Licenciamento"));
    QCOMPARE(linhas(a.doc), (QStringList{"Carlos ABC-1233", "Carlos ABC-1233", "Dora DEF-4563", "Fabio FGH-1J23"}));
    // Sorted for the same reason as in linhas, which puts the empty line first. It belongs to
    // Dora, whose plate is still printed in its own field.
    QStringList veiculos = textos(a.doc, "veiculo");
    veiculos.sort();
    // Without a model year the vehicle line is empty.
    QCOMPARE(veiculos, (QStringList{"", "GOL 1.0 Placa: ABC-1233 Ano: 2010/2011", "GOL 1.0 Placa: ABC-1233 Ano: 2010/2011",
                                    "GOL 1.0 Placa: FGH-1J23 Ano: 2010/2011"}));
}

// Runs the report three times on one folder. October lists the truck alone, although cars share
// its final digit, and the empty June shows that the month comes from the licencia table as it
// stands now.
void TstRelatoriosMensais::licenciamentoDoCaminhaoNoMesDoCaminhao()
{
    ProgramFolder pf;
    frota(pf);
    Rotinas::wn_mes = 10;
    QCOMPARE(linhas(abre([] { dtrLicenciamento::mostra(nullptr); }).doc), QStringList{"Beto XYZ-9873"});
    Rotinas::wn_mes = 5;
    QCOMPARE(linhas(abre([] { dtrLicenciamento::mostra(nullptr); }).doc), QStringList{"Elias GHI-1112"});
    Rotinas::wn_mes = 6; // the shipped calendar had final 3 in June; the file now says April
    QCOMPARE(linhas(abre([] { dtrLicenciamento::mostra(nullptr); }).doc), QStringList{});
}

// The report is read a slice of policies at a time, never copied whole in
// one read, and prints the rows the select printed before it had an order,
// in the same order: the engine's pass through the policies.
void TstRelatoriosMensais::licenciamentoEmFatiasComoAntes()
{
    ProgramFolder pf;
    pf.exec("update licencia set veiculo = 4, caminhao = 10 where final = 3");
    // Clients keyed against the policies' order; plates of several finals.
    for (int i = 0; i < 120; ++i) {
        // Client codes fall from 1000 to 881 while the policies are inserted going up, so reading
        // in client order would print the rows reversed and be noticed.
        cliente(pf, 1000 - i, QStringLiteral("Cliente %1").arg(i, 3, 10, QChar('0')), {}, {}, "1");
        // For i = 5 the plate is "ABC-1053". One in four plates ends in 2 instead of 3, and each i
        // divisible by 7 is a truck, so matching and non-matching rows are interleaved.
        seguro(pf, 1000 - i, QStringLiteral("ABC-1%1%2").arg(i % 100, 2, 10, QChar('0')).arg(i % 4 ? 3 : 2),
               i % 7 ? QVariant("1") : QVariant("2"));
    }
    Rotinas::wn_mes = 4;
    QStringList antes;
    {
        // The inner block closes this connection before the report opens the same file. The query,
        // declared after it, is destroyed first.
        db::Connection c(pf.dataFile());
        // The reference result: a plain select with no order by, taking the plate's eighth
        // character as its final digit. The month is bound twice, once for cars and once for
        // trucks.
        QSqlQuery q = c.query(QStringLiteral(
                                  "select nome, placa from (seguros inner join clientes on seguros.cliente=clientes.codigo) where "
                                  "((licenciamento='1' or licenciamento is null) and (mid(placa,8,1) in "
                                  "(select licencia.final from licencia where veiculo=?)))"
                                  " or "
                                  "((licenciamento='2') and mid(placa,8,1) in (select licencia.final from licencia where caminhao=?))"),
                              {4, 4});
        while (q.next())
            antes << q.value(0).toString() + u' ' + q.value(1).toString();
    }
    // Makes sure the comparison means something: more than 40 rows cannot fit in two slices of 16.
    // The final 3 cars alone give 77, that is 90 plates with final 3 less 13 trucks.
    QVERIFY(antes.size() > 40);
    int copias = 0;
    // The observer holds a reference to the local counter, so it has to be removed before this
    // function ends.
    db::DataControl::setCopyObserver([&copias](const QString &, int) { ++copias; });
    db::DataControl::Slicing fatias;
    fatias.wholeMs = 0;
    fatias.firstWidth = 16;
    fatias.widest = 16;
    // The slicing is set for the whole class, so the former settings are kept to be put back.
    const db::DataControl::Slicing eram = db::DataControl::setSlicing(fatias);
    const Aberto a = abre([] { dtrLicenciamento::mostra(nullptr); });
    // Both settings are restored before the comparisons below, because a failing QCOMPARE returns
    // at once and would leave them in force for the tests that follow.
    db::DataControl::setSlicing(eram);
    db::DataControl::setCopyObserver({});
    QStringList impressas;
    // linhas is not used here: it sorts, and the order is what this test is about.
    const QStringList nomes = textos(a.doc, "nome");
    const QStringList placas = textos(a.doc, "placa");
    for (int i = 0; i < nomes.size(); ++i)
        impressas << nomes.at(i) + u' ' + placas.value(i);
    QCOMPARE(impressas, antes);
    QCOMPARE(copias, 0);
}

// Lines in a licensing block are 0.4 cm apart, and the name starts right at the header distance,
// without the extra 0.04 of the other two reports. The phone is stored with blanks around it and
// expected trimmed.
void TstRelatoriosMensais::licenciamentoTextosNaPagina()
{
    ProgramFolder pf;
    cliente(pf, 1, "Carlos", {}, {}, "  9999 ");
    seguro(pf, 1, "ABC-1233", "1");
    pf.exec("update licencia set veiculo = 4 where final = 3");
    Rotinas::wn_mes = 4;
    const Aberto a = abre([] { dtrLicenciamento::mostra(nullptr); });
    const report::Page &p = a.doc.pages.first();
    struct Esperado {
        QString texto;
        double x, y, largura;
    };
    const QList<Esperado> esperados{
        {"Relatório de Licenciamento", 0, 0, 19.0},
        {"Carlos", 0.1, kCabecalho, 15.4},
        {"Placa:", 15.7, kCabecalho, 1.2},
        {"ABC-1233", 16.9, kCabecalho, 2.0},
        {"GOL 1.0 Placa: ABC-1233 Ano: 2010/2011", 0.1, kCabecalho + 0.4, 18.9},
        {"Rua Carlos", 0.1, kCabecalho + 0.8, 6.9},
        {"Centro", 7.0, kCabecalho + 0.8, 4.5},
        {"Santos", 11.6, kCabecalho + 0.8, 4.6},
        {"Av. Carlos", 0.1, kCabecalho + 1.2, 6.9},
        {"Fones: 9999", 0.1, kCabecalho + 1.6, 18.9},
    };
    for (const Esperado &e : esperados) {
        const report::Placed *i = p.find(e.texto);
        QVERIFY2(i, qPrintable(e.texto));
        QVERIFY2(perto(i->rect.left(), kMargem + e.x), qPrintable(e.texto));
        QVERIFY2(perto(i->rect.top(), kMargem + e.y), qPrintable(e.texto));
        QVERIFY2(perto(i->rect.width(), e.largura), qPrintable(e.texto));
    }
    QCOMPARE(p.find("ABC-1233")->align, report::Align::Right);
    QVERIFY(p.find("Carlos")->font.bold);
}

void TstRelatoriosMensais::relatorioLongoRepeteCabecalhoENumeraPaginas()
{
    FixedToday hoje(QDate(2024, 5, 17));
    ProgramFolder pf;
    // Client n is born on day n of May, so the order by day is also the order of the numbers, and
    // the name that opens a page tells how many came before it.
    for (int i = 1; i <= 30; ++i)
        cliente(pf, i, QStringLiteral("Cliente %1").arg(i, 2, 10, QChar('0')),
                QStringLiteral("1980-05-%1").arg(i, 2, 10, QChar('0')), {}, "1");
    Rotinas::wn_mes = 5;
    const Aberto a = abre([] { dtrAniversario::mostra(nullptr); });
    // 2.04 cm a client in 29.7 - 2 x 0.88 - 0.79 cm: 13 a page.
    QCOMPARE(a.doc.pages.size(), 3);
    QList<int> porPagina;
    for (int n = 0; n < 3; ++n) {
        const report::Page &p = a.doc.pages.at(n);
        porPagina << int(p.rows.size());
        const report::Placed *titulo = p.find("Relatório de Aniversariantes");
        QVERIFY(titulo);
        QVERIFY(perto(titulo->rect.top(), kMargem));
        QVERIFY(p.find("Data:") && p.find("17/05/2024") && p.find("Pág:"));
        QStringList numero;
        // Picked by field name and not by text, so the list also shows that the page has exactly
        // one number field.
        for (const report::Placed &i : p.items)
            if (i.name == QLatin1String("fldPagina"))
                numero << i.text;
        QCOMPARE(numero, QStringList{QString::number(n + 1)});
        // The page's first client stands right under the header.
        const report::Placed *primeiro = p.fromSource("nome").first();
        QVERIFY(perto(primeiro->rect.top(), kMargem + kCabecalho + 0.04));
    }
    // 13 + 13 + 4 = 30, and client 14 opens the second page. With the total below, this shows that
    // no row is lost or repeated at a page break.
    QCOMPARE(porPagina, (QList<int>{13, 13, 4}));
    QCOMPARE(a.doc.pages.at(1).fromSource("nome").first()->text, QStringLiteral("Cliente 14"));
    QCOMPARE(textos(a.doc, "nome").size(), 30);
}

// Month 0 is what a cancelled choice leaves behind. The three reports must then return quietly,
// with neither a window nor a message, even though a client is on file.
void TstRelatoriosMensais::mesCanceladoNaoMostraNada()
{
    ProgramFolder pf;
    cliente(pf, 1, "Ana", "1990-05-17", "2025-05-10", "1");
    MessageRecorder mensagens;
    ModalDriver modal;
    Rotinas::wn_mes = 0;
    dtrAniversario::mostra(nullptr);
    dtrRelatorioCNH::mostra(nullptr);
    dtrLicenciamento::mostra(nullptr);
    QVERIFY(modal.shown().isEmpty());
    QVERIFY(mensagens.messages().isEmpty());
}

void TstRelatoriosMensais::arquivoAusenteMostraErro()
{
    ProgramFolder pf;
    Rotinas::wc_caminho_dados = pf.path() + "/NAOEXISTE.MDB";
    MessageRecorder mensagens;
    ModalDriver modal;
    // A month is needed to get as far as the file: with month 0 the report would return without a
    // message.
    Rotinas::wn_mes = 5;
    dtrAniversario::mostra(nullptr);
    QVERIFY(modal.shown().isEmpty());
    QCOMPARE(mensagens.messages().size(), 1);
    QCOMPARE(mensagens.last().icon, ui::Icon::Critical);
    QVERIFY(mensagens.last().text.startsWith("Não foi possível ler o arquivo de dados."));
}

void TstRelatoriosMensais::pdfSalvoDaJanela()
{
    FixedToday hoje(QDate(2024, 5, 17));
    ProgramFolder pf;
    cliente(pf, 1, "Ana Souza", "1990-05-17", {}, "(13) 3333-4444");
    cliente(pf, 2, "Bia Lima", "1950-05-03", {}, QVariant());
    const QString arquivo = pf.path() + "/aniversariantes.pdf";
    // Supplies the path that the save button would otherwise ask the user for.
    SaveFileAnswer salvarComo(arquivo);
    MessageRecorder mensagens;
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        // Saving comes before closing, as the button belongs to the window that the second click
        // dismisses.
        QTest::mouseClick(child<QPushButton>(d, "savePdf"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
    });
    Rotinas::wn_mes = 5;
    dtrAniversario::mostra(nullptr);
    QVERIFY(mensagens.messages().isEmpty());

    const QString texto = pdfText(arquivo);
    QVERIFY(!texto.isEmpty());
    for (const char *t : {"Relatório de Aniversariantes", "Data:", "17/05/2024", "Pág:", "Bia Lima", "Ana Souza",
                             "Nascimento:", "03/05/1950", "17/05/1990", "Rua Ana Souza", "São Vicente",
                             "Fones: (13) 3333-4444"})
        QVERIFY2(texto.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + " in:\n" + texto));
    // Bia has no phone, so no line may end in a bare "Fones:". The multiline option lets $ match
    // at each line end and not just at the end of the text.
    QVERIFY(!texto.contains("Fones: \n") && !texto.contains(QRegularExpression("Fones:\\s*$", QRegularExpression::MultilineOption)));
    // Bia (day 3) before Ana (day 17).
    QVERIFY(texto.indexOf("Bia Lima") < texto.indexOf("Ana Souza"));
}

// From the menu, through the month (and year) picker, to the rows listed.
void TstRelatoriosMensais::menusPassamPeloSeletorDeMes()
{
    // The picker's year choices depend on today: with 2024 fixed, "optFuturo" means 2025.
    FixedToday hoje(QDate(2024, 9, 17));
    ProgramFolder pf;
    // Codes 11 to 13 stay clear of the 1 to 5 that frota inserts. Eva has both an exam in May 2025
    // and a birthday in May, so she is expected in two of the reports.
    cliente(pf, 11, "Eva", "1990-05-10", "2025-05-10", "1");
    cliente(pf, 12, "Fábio", {}, "2024-05-20", "2");
    cliente(pf, 13, "Gil", {}, "2025-06-02", "3");
    frota(pf);
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));

    QStringList nomes, placas;
    // Copies the lists out before rejecting the dialog, since the document is read there by
    // reference.
    auto leRelatorio = [&](QDialog *d) {
        const report::Document &doc = qobject_cast<report::ReportWindow *>(d)->document();
        nomes = textos(doc, "nome");
        placas = textos(doc, "placa");
        d->reject();
    };
    // Builds a handler for the month picker. A null ano means that the report has no year to ask
    // for, and then the year frame must be hidden.
    auto escolhe = [](const char *mes, const char *ano) {
        return [mes, ano](QDialog *d) {
            QCOMPARE(child<QWidget>(d, "fraAno")->isVisibleTo(d), ano != nullptr);
            child<QAbstractButton>(d, mes)->click();
            if (ano)
                child<QAbstractButton>(d, ano)->click();
            QTest::mouseClick(child<QAbstractButton>(d, "cmdConfirma"), Qt::LeftButton);
        };
    };
    ModalDriver modal;
    // Handlers are used up in the order they are queued, so each command needs two: one for the
    // picker and one for the report that follows it.
    modal.onNext(escolhe("optMaio", "optFuturo")); // May 2025
    modal.onNext(leRelatorio);
    w.executa("mnuRelVencCNH");
    QCOMPARE(nomes, QStringList{"Eva"});

    modal.onNext(escolhe("optAbril", nullptr));
    modal.onNext(leRelatorio);
    w.executa("mnuMalaLicenciaRelatorio");
    placas.sort();
    QCOMPARE(placas, (QStringList{"ABC-1233", "ABC-1233", "DEF-4563", "FGH-1J23"}));

    modal.onNext(escolhe("optMaio", nullptr));
    modal.onNext(leRelatorio);
    w.executa("mnuRelAniversariantes");
    QCOMPARE(nomes, QStringList{"Eva"});
    // The six windows in order show that each command opened the picker once and then its own
    // report.
    QCOMPARE(modal.shown(), (QStringList{"frmMes", "dtrRelatorioCNH", "frmMes", "dtrLicenciamento", "frmMes",
                                         "dtrAniversario"}));
}

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the generated .moc has
// to be included after it.
DALMOR_TEST_MAIN(TstRelatoriosMensais)
#include "tst_relatorios_mensais.moc"
