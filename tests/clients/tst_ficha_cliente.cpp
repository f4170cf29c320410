/*
 * Exercises the client record window on real data files: its two print buttons, its help button
 * and its exit button, plus the two functions that build the policy description and the address
 * line. In the window tests a client row goes into a fresh ProgramFolder, a Cursor opens that row,
 * and the window gets a pointer to the cursor's DataControl before the buttons are clicked. The
 * helpers that answer dialogs, record messages or redirect the printer have to exist before the
 * click, because what they deal with happens during it. Printed output is checked by text and by
 * position in centimetres, and finished PDF files by their number of pages.
 */
#include "support.h"

#include "common/enderecos.h"

#include "clients/consultas_clientes.h"
#include "clients/frmFichaCliente.h"
#include "clients/regras_clientes.h"
#include "clients/resumo_seguros.h"
#include "platform/db/datacontrol.h"
#include "platform/help/helpwindow.h"
#include "platform/print/pagepainter.h"
#include "platform/report/reportwindow.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Counts page objects in the raw bytes of a PDF. Returns -1 when the file can't be opened, so a
// missing file never passes for one with zero pages.
int pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray all = f.readAll();
    // The character after "/Page" is part of each pattern so that the page tree node, "/Type
    // /Pages", is not counted as a page.
    return int(all.count("/Type /Page\n") + all.count("/Type /Page ") + all.count("/Type /Page/") + all.count("/Type /Page>"));
}

// Holds a DataControl opened on one client, selected by codigo. The windows keep using the address
// of d, so a Cursor is declared before its window and is destroyed after it.
struct Cursor {
    db::DataControl d;
    explicit Cursor(const ProgramFolder &pf, qint64 codigo)
    {
        d.setDatabaseName(pf.dataFile());
        d.setRecordSource(clientes::selecao_cursor() + QStringLiteral(" where codigo = ?"), {codigo});
        d.refresh();
    }
};

// Inserts a client and returns the key that the tests then use as codigo. The placeholders are
// counted from the values, so cols has to name exactly as many columns, in the same order: three
// values give "?,?,?".
qint64 insere(const ProgramFolder &pf, const QString &cols, const QVariantList &v)
{
    QStringList marks;
    for (int i = 0; i < v.size(); ++i)
        marks << "?";
    return pf.insert(QStringLiteral("insert into clientes (%1) values (%2)").arg(cols, marks.join(',')), v);
}

QString textoDe(const report::Page &p, const QString &fonte)
{
    const auto l = p.fromSource(fonte);
    return l.isEmpty() ? QStringLiteral("<none>") : l.first()->text;
}

// Where an item stands in the detail band: cm from the band's top and the
// left margin (500 twips), below the page header of 0.40 cm.
QRectF naFaixa(const report::Placed *item)
{
    // 500 twips are 500/1440 inch, about 0.882 cm. An item placed 2.082 cm down the page is
    // therefore at 2.082 - 0.882 - 0.40 = 0.80 in the band. A null item gives an all-zero
    // rectangle.
    const double margem = 500.0 / 1440.0 * 2.54;
    return item ? item->rect.translated(-margem, -margem - 0.40) : QRectF();
}

// The tolerance is half of the second decimal, so a measure matches when it agrees with the
// expected value to the two decimals written in the tests.
bool perto(double a, double b)
{
    return qAbs(a - b) < 0.005;
}

} // namespace

class TstFichaCliente : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void descricao_data();
    void descricao();
    void fichaPessoaFisica();
    void fichaEmpresaOuPessoaNula();
    void enderecoDaFicha_data();
    void enderecoDaFicha();
    void fichaSemCepNemCodigosConhecidos();
    void resumoDuasPaginas();
    void resumoUmaPaginaCom42();
    void resumoSemSeguros();
    void resumoImpressoraCancelada();
    void resumoImpressoraComErro();
    void ajudaEVoltar();
};

// Branch 1 is described with years and plate, and its separators stay even when the values are
// null: "Uno" alone becomes "UNO - / - Placa: ". Branch 7 gives only the model, although a year is
// supplied. The model is trimmed and put in upper case.
void TstFichaCliente::descricao_data()
{
    QTest::addColumn<QVariantList>("v");
    QTest::addColumn<QString>("esperado");
    const QVariant n;
    QTest::newRow("auto") << QVariantList{1, " gol 1.0 ", "2010", "2011", "ABC-1234"} << "GOL 1.0 - 2010/2011 - Placa: ABC-1234";
    QTest::newRow("auto vazio") << QVariantList{1, "Uno", n, n, n} << "UNO - / - Placa: ";
    QTest::newRow("auto sem modelo") << QVariantList{1, n, n, n, n} << " - / - Placa: ";
    QTest::newRow("vida") << QVariantList{7, "vida em grupo", "2010", n, n} << "VIDA EM GRUPO";
}

void TstFichaCliente::descricao()
{
    // Each row of the table has to carry five values, since v is indexed from 0 to 4 without a
    // check.
    QFETCH(QVariantList, v);
    QFETCH(QString, esperado);
    QCOMPARE(clientes::descricao_resumo(v[0], v[1], v[2], v[3], v[4]), esperado);
}

// Prints a person's record and checks texts, fonts and layout from inside the open report window.
void TstFichaCliente::fichaPessoaFisica()
{
    ProgramFolder pf;
    const qint64 id = insere(pf, "nome,pessoa,cpf,nascimento,ecivil,sexo,endereco,bairro,cidade,estado,cep,oendereco,ocidade,fones,obs",
                             {"JOÃO DA SILVA", "F", "529.982.247-25", "1970-05-04", "1", "", "Rua A, 1", "Centro",
                              "Santos", "SP", "11010-000", "Av. B", "Santos", "3222-1111", "cliente antigo"});
    Cursor cur(pf, id);
    ModalDriver modal;
    frmFichaCliente w(nullptr, &cur.d);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Ficha de Cliente"));
    QCOMPARE(child<QLabel>(&w, "lblNomeCli")->text(), QStringLiteral("JOÃO DA SILVA"));
    // The handler is registered before the click because the report is modal: it runs while
    // click() is still waiting, and its reject() is what lets click() return.
    modal.onNext([](QDialog *d) {
        auto *r = qobject_cast<report::ReportWindow *>(d);
        QVERIFY(r);
        QCOMPARE(r->windowTitle(), QStringLiteral("Ficha de Cliente"));
        const report::Document &doc = r->document();
        QCOMPARE(doc.name, QStringLiteral("dtrFichaCliente"));
        QCOMPARE(doc.pages.size(), 1);
        const report::Page &p = doc.pages[0];
        QCOMPARE(textoDe(p, "nome"), QStringLiteral("JOÃO DA SILVA"));
        QCOMPARE(textoDe(p, "cpf"), QStringLiteral("529.982.247-25"));
        QCOMPARE(textoDe(p, "nascimento"), QStringLiteral("04/05/1970"));
        QCOMPARE(textoDe(p, "descrecivil"), QStringLiteral("Solterio(a)"));
        // sexo was stored as an empty string; the item must still be placed, with no text.
        QCOMPARE(textoDe(p, "descrsexo"), QString());
        QCOMPARE(textoDe(p, "end1"), QStringLiteral("Rua A, 1 - Centro - Santos - SP - CEP: 11010-000"));
        QCOMPARE(textoDe(p, "end2"), QStringLiteral("Av. B - Santos")); // Null parts are left out
        QCOMPARE(textoDe(p, "obs"), QStringLiteral("cliente antigo"));
        for (const char *legenda : {"CPF", "Nascimento", "Nº Documento", "Org.Emissor", "Data Emissão", "Sexo",
                                    "Número CNH", "Validade CNH", "1a. Habilitação", "Profissão", "Est.Civil",
                                    "Fones", "Email", "OBSERVAÇÕES"})
            QVERIFY2(p.find(QString::fromUtf8(legenda)), legenda);
        // first() needs a non-empty list. The comparison of "nome" above has already left the
        // handler if the item were missing.
        const report::Placed *nome = p.fromSource("nome").first();
        QCOMPARE(nome->font.size, 11.25);
        QVERIFY(nome->font.bold);
        const report::Placed *obs = p.find("OBSERVAÇÕES");
        QVERIFY(obs->font.bold && obs->font.italic);
        // Texts in place: (top, left, width) in the detail band.
        const struct {
            const char *fonte;
            double top, left, largura;
        } lugares[] = {{"nome", 0.00, 0.10, 18.90},  {"cpf", 0.80, 0.10, 3.20},   {"datadoc", 0.80, 13.80, 2.51},
                       {"descrsexo", 0.80, 16.50, 2.41}, {"cnh", 1.80, 0.10, 3.80}, {"descrecivil", 1.80, 15.80, 3.17},
                       {"end1", 2.80, 0.10, 18.89}, {"end2", 3.30, 0.10, 18.89}, {"fones", 4.10, 0.10, 18.89},
                       {"email", 5.00, 0.10, 18.89}, {"obs", 6.90, 0.10, 18.89}};
        for (const auto &l : lugares) {
            // value(0) gives a null pointer for a source that is not on the page. The zero
            // rectangle that results can't match the widths listed, so the check fails with the
            // name of the source instead of crashing.
            const QRectF r = naFaixa(p.fromSource(QString::fromLatin1(l.fonte)).value(0));
            QVERIFY2(perto(r.top(), l.top) && perto(r.left(), l.left) && perto(r.width(), l.largura), l.fonte);
        }
        QVERIFY(perto(naFaixa(p.fromSource("obs").first()).height(), 18.10));
        QVERIFY(perto(naFaixa(p.find("Est.Civil")).top(), 2.20));
        QVERIFY(perto(naFaixa(p.find("Est.Civil")).left(), 15.80));
        QVERIFY(perto(naFaixa(obs).top(), 6.20));
        d->reject();
    });
    child<QPushButton>(&w, "cmdImprime")->click();
    // Zero pending handlers proves that the report did open; without this the checks inside the
    // handler could be skipped unnoticed.
    QCOMPARE(modal.pending(), 0);
    QVERIFY(!w.isVisible());
}

// pessoa is left out of the insert and so is null, and the record must then come out in the
// company layout, with CNPJ in place of CPF.
void TstFichaCliente::fichaEmpresaOuPessoaNula()
{
    ProgramFolder pf;
    const qint64 id = insere(pf, "nome,cnpj,endereco,bairro,cidade,estado,cep,ecivil",
                             {"ACME", "11.222.333/0001-81", "Rua C", "Vila", "Rio", "RJ", "20000-000", "2"});
    Cursor cur(pf, id);
    ModalDriver modal;
    frmFichaCliente w(nullptr, &cur.d);
    w.show();
    modal.onNext([](QDialog *d) {
        auto *r = qobject_cast<report::ReportWindow *>(d);
        QVERIFY(r);
        const report::Document &doc = r->document();
        QCOMPARE(doc.name, QStringLiteral("dtrFichaClientePJ"));
        QCOMPARE(doc.pages.size(), 1);
        const report::Page &p = doc.pages[0];
        QCOMPARE(textoDe(p, "cnpj"), QStringLiteral("11.222.333/0001-81"));
        QVERIFY(p.find("CNPJ"));
        QVERIFY(!p.find("CPF"));
        QCOMPARE(textoDe(p, "end1"), QStringLiteral("Rua C - Vila - Rio - RJ - CEP: 20000-000"));
        QVERIFY(p.find("OBSERVAÇÕES"));
        QVERIFY(perto(naFaixa(p.fromSource("cnpj").first()).width(), 3.60));
        QVERIFY(perto(naFaixa(p.find("CNPJ")).top(), 1.20));
        QVERIFY(perto(naFaixa(p.fromSource("end1").first()).top(), 1.70));
        QVERIFY(perto(naFaixa(p.fromSource("email").first()).top(), 3.80));
        QVERIFY(perto(naFaixa(p.find("OBSERVAÇÕES")).top(), 4.90));
        const QRectF obs = naFaixa(p.fromSource("obs").first());
        // The notes start higher than on a person's record but end at the same depth: 5.40 + 19.60
        // and 6.90 + 18.10 both give 25.00 cm.
        QVERIFY(perto(obs.top(), 5.40) && perto(obs.height(), 19.60));
        d->reject();
    });
    child<QPushButton>(&w, "cmdImprime")->click();
    QCOMPARE(modal.pending(), 0);
}

// Null, empty and blank parts disappear together with their separator, and a CEP without digits
// takes its label with it. "Rua Y", "  ", "Santos", "", "     -   " gives "Rua Y - Santos".
void TstFichaCliente::enderecoDaFicha_data()
{
    QTest::addColumn<QVariantList>("v");
    QTest::addColumn<QString>("esperado");
    const QVariant n;
    QTest::newRow("inteiro") << QVariantList{" Rua A ", "Centro", "Santos ", "SP", "11010-000"}
                             << "Rua A - Centro - Santos - SP - CEP: 11010-000";
    QTest::newRow("bairro nulo") << QVariantList{"Rua A", n, "Santos", "SP", "11010-000"}
                                 << "Rua A - Santos - SP - CEP: 11010-000";
    QTest::newRow("cep mascara vazia") << QVariantList{"Rua A", "Centro", "Santos", "SP", "_____-___"}
                                       << "Rua A - Centro - Santos - SP";
    QTest::newRow("cep nulo, cidade vazia") << QVariantList{"Rua A", "Centro", "", n, n} << "Rua A - Centro";
    QTest::newRow("partes em branco, cep sem dígitos") << QVariantList{"Rua Y", "  ", "Santos", "", "     -   "}
                                                       << "Rua Y - Santos";
    QTest::newRow("só o cep") << QVariantList{n, n, n, n, "11010-000"} << "CEP: 11010-000";
}

void TstFichaCliente::enderecoDaFicha()
{
    QFETCH(QVariantList, v);
    QFETCH(QString, esperado);
    QCOMPARE(Rotinas::linha_endereco(v[0], v[1], v[2], v[3], v[4]), esperado);
}

// An older file's row: no district, an empty CEP mask, and codes the
// dialogs never write.
void TstFichaCliente::fichaSemCepNemCodigosConhecidos()
{
    ProgramFolder pf;
    const qint64 id = insere(pf, "nome,pessoa,cpf,endereco,cidade,estado,cep,sexo,ecivil",
                             {"ANTIGO", "F", "___.___.___-__", "Rua D", "Santos", "SP", "_____-___", "X", "7"});
    Cursor cur(pf, id);
    ModalDriver modal;
    frmFichaCliente w(nullptr, &cur.d);
    w.show();
    modal.onNext([](QDialog *d) {
        const report::Page &p = qobject_cast<report::ReportWindow *>(d)->document().pages[0];
        QCOMPARE(textoDe(p, "end1"), QStringLiteral("Rua D - Santos - SP"));
        QCOMPARE(textoDe(p, "cpf"), QString());
        QCOMPARE(textoDe(p, "descrsexo"), QString());
        QCOMPARE(textoDe(p, "descrecivil"), QString());
        // Searches every text on the page, so an empty mask can't slip through in an item not
        // checked by name.
        QVERIFY(!p.texts().join(u' ').contains(u'_'));
        d->reject();
    });
    child<QPushButton>(&w, "cmdImprime")->click();
    QCOMPARE(modal.pending(), 0);
}

// The summary holds 42 policies on a page, so 43 is the smallest number that needs a second one.
// The drawing is checked first through the painter's list of texts, then the whole path from the
// button to a PDF.
void TstFichaCliente::resumoDuasPaginas()
{
    ProgramFolder pf;
    const qint64 id = insere(pf, "nome,pessoa,cpf", {"Carlos Frota", "F", "111.444.777-35"});
    {
        // The block commits the rows and closes this connection before others read the file; one
        // transaction also spares a commit for each insert.
        db::Connection c(pf.dataFile());
        db::Transaction tx(c);
        // 43 policies, given in reverse start order; one without a model.
        for (int i = 43; i >= 1; --i)
            QVERIFY2(c.exec("insert into seguros (cliente, ativo, ramo, modelo, inicio, final, anofab, anomod, placa) "
                            "values (?, '1', ?, ?, ?, ?, ?, ?, ?)",
                            {id, i == 1 ? 1 : 2, i == 43 ? QVariant() : QVariant(QStringLiteral("item %1").arg(i, 2, 10, QChar('0'))),
                             QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate), QDate(2021, 1, 1).addDays(i).toString(Qt::ISODate),
                             "2019", "2020", "AAA-0001"}),
                     qPrintable(c.lastError()));
        QVERIFY(tx.commit());
    }
    // The drawing itself, page by page.
    {
        db::Connection c(pf.dataFile());
        // Ordering by start date undoes the reversed insertion: item 01 starts on 2020-01-02 and
        // comes first, the policy without a model comes last.
        const report::Data linhas = report::Data::fromQuery(
            c, "select *, cpf as cpfcnpj from clientes left join seguros on clientes.codigo = seguros.cliente "
               "where clientes.codigo = ? order by seguros.inicio", {id});
        QCOMPARE(linhas.rowCount(), 43);
        QTemporaryDir dir;
        QPrinter impressora;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(dir.filePath("r.pdf"));
        impressora.setPageSize(QPageSize(QPageSize::A4));
        // imprime_resumo receives only the data, yet its texts turn up in this painter, so the
        // painter has to be alive before the call.
        print::PagePainter pagina(&impressora);
        pagina.setFontName("Verdana");
        clientes::imprime_resumo(linhas);
        QVERIFY(pagina.endDoc());
        const QList<print::PlacedText> &t = pagina.placedTexts();
        // Finds the first text that matches exactly, or null. The pointers refer to elements of t
        // and last only as long as that list.
        auto acha = [&t](const QString &texto) -> const print::PlacedText * {
            for (const print::PlacedText &p : t)
                if (p.text == texto)
                    return &p;
            return nullptr;
        };
        const print::PlacedText *p1 = acha("Pag: 1");
        const print::PlacedText *p2 = acha("Pag: 2");
        QVERIFY(p1 && p2);
        QCOMPARE(p2->page, 2);
        QCOMPARE(p2->x, 18.0);
        QCOMPARE(p2->y, 2.0);
        const print::PlacedText *nome = acha("CARLOS FROTA");
        QVERIFY(nome && nome->bold && nome->italic && nome->size == 9);
        QVERIFY(acha("111.444.777-35"));
        // Item 01 is the only policy of branch 1, hence the years and plate; the others are of
        // branch 2 and show just the model.
        const print::PlacedText *primeiro = acha("ITEM 01 - 2019/2020 - Placa: AAA-0001");
        QVERIFY(primeiro);
        QCOMPARE(primeiro->page, 1);
        QVERIFY(qAbs(primeiro->y - 4.3) < 1e-4);
        QCOMPARE(primeiro->x, 7.4);
        QCOMPARE(primeiro->size, 8.0);
        const print::PlacedText *ultimoDa1 = acha("ITEM 42");
        QVERIFY(ultimoDa1);
        QCOMPARE(ultimoDa1->page, 1);
        // From 4.3 to 24.8 cm there are 41 steps between 42 lines, that is 0.5 cm a line.
        QVERIFY(qAbs(ultimoDa1->y - 24.8) < 1e-4);
        // The last policy has no description to search for, so page 2 is checked by counting the
        // plain texts at x 2.3; bold texts are left out.
        int linhasNa2 = 0;
        for (const print::PlacedText &p : t)
            if (p.page == 2 && qAbs(p.x - 2.3) < 1e-6 && !p.bold)
                ++linhasNa2;
        QCOMPARE(linhasNa2, 1); // the 43rd policy, without a model
        // 43 rows are drawn but the total is 42: the row without a model is not counted.
        const print::PlacedText *total = acha("Total de Itens: 42");
        QVERIFY(total);
        QCOMPARE(total->page, 2);
        QVERIFY(qAbs(total->y - 5.3) < 1e-4);
        QVERIFY(total->bold && total->italic);
        QVERIFY(acha(QDate(2020, 1, 2).toString("dd/MM/yyyy")));
    }
    // From the window, to a PDF file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("resumo.pdf");
    // Sends the window's print job to this file, and so has to be in place before the click.
    PrinterToPdf impressora(pdf);
    Cursor cur(pf, id);
    frmFichaCliente w(nullptr, &cur.d);
    w.show();
    child<QPushButton>(&w, "cmdImprime2")->click();
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(pdfPages(pdf), 2);
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

// The other side of the page limit: exactly 42 policies must fit on one page, without an empty
// second page being started.
void TstFichaCliente::resumoUmaPaginaCom42()
{
    ProgramFolder pf;
    const qint64 id = insere(pf, "nome,pessoa,cnpj", {"FIRMA", "J", "11.222.333/0001-81"});
    for (int i = 1; i <= 42; ++i)
        pf.exec("insert into seguros (cliente, ativo, ramo, modelo, inicio) values (?, '1', 3, 'LOJA', ?)",
                {id, QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate)});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("resumo.pdf");
    PrinterToPdf impressora(pdf);
    Cursor cur(pf, id);
    frmFichaCliente w(nullptr, &cur.d);
    w.show();
    child<QPushButton>(&w, "cmdImprime2")->click();
    QCOMPARE(pdfPages(pdf), 1);
}

// With no policies the button gives a message and the window stays open for another choice.
void TstFichaCliente::resumoSemSeguros()
{
    ProgramFolder pf;
    const qint64 id = insere(pf, "nome", {"SEM SEGURO"});
    MessageRecorder rec;
    Cursor cur(pf, id);
    frmFichaCliente w(nullptr, &cur.d);
    w.show();
    child<QPushButton>(&w, "cmdImprime2")->click();
    QCOMPARE(rec.texts(), QStringList{"Cliente não tem seguros cadastrados !"});
    QVERIFY(w.isVisible());
}

// Giving up at the printer choice is silent: no message, no file, and the window stays open. The
// client needs a policy here, or the message about having none would come first.
void TstFichaCliente::resumoImpressoraCancelada()
{
    ProgramFolder pf;
    const qint64 id = insere(pf, "nome", {"COM SEGURO"});
    pf.exec("insert into seguros (cliente, ativo, ramo, modelo) values (?, '1', 1, 'GOL')", {id});
    MessageRecorder rec;
    QTemporaryDir dir;
    PrinterToPdf impressora(dir.filePath("x.pdf"), false);
    Cursor cur(pf, id);
    frmFichaCliente w(nullptr, &cur.d);
    w.show();
    child<QPushButton>(&w, "cmdImprime2")->click();
    QCOMPARE(rec.messages().size(), 0);
    QVERIFY(w.isVisible());
    QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
}

void TstFichaCliente::resumoImpressoraComErro()
{
    ProgramFolder pf;
    const qint64 id = insere(pf, "nome", {"COM SEGURO"});
    pf.exec("insert into seguros (cliente, ativo, ramo, modelo) values (?, '1', 1, 'GOL')", {id});
    MessageRecorder rec;
    QTemporaryDir dir;
    // A printer that cannot take the job.
    PrinterToPdf impressora(dir.filePath("sem/pasta/x.pdf"));
    // The folders in the printer's path were never created, so the output file can't be opened and
    // the job fails at its start.
    Cursor cur(pf, id);
    frmFichaCliente w(nullptr, &cur.d);
    w.show();
    child<QPushButton>(&w, "cmdImprime2")->click();
    QCOMPARE(rec.texts(), QStringList{"Erro na seleção da impressora !"});
    QCOMPARE(rec.last().title, QStringLiteral("Aviso"));
    QVERIFY(w.isVisible());
}

// Help opens on this window's topic and closing it leaves the window in place; leaving by the exit
// button counts as rejected, unlike a finished summary, which counts as accepted.
void TstFichaCliente::ajudaEVoltar()
{
    // The help folder is found relative to this source file, so the test needs the source tree
    // where it was compiled.
    help::setFolder(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../data/help"));
    ProgramFolder pf;
    const qint64 id = insere(pf, "nome", {"QUALQUER"});
    MessageRecorder rec;
    Cursor cur(pf, id);
    frmFichaCliente w(nullptr, &cur.d);
    w.show();
    child<QPushButton>(&w, "cmdAjuda")->click();
    QCOMPARE(help::lastRequestedTopic(), 716);
    QCOMPARE(help::shownTopic(), 716);
    help::window()->close();
    QVERIFY(w.isVisible());
    child<QPushButton>(&w, "cmdSair")->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(rec.messages().isEmpty());
}

DALMOR_TEST_MAIN(TstFichaCliente)
#include "tst_ficha_cliente.moc"
