/*
 * Drives the three receipt windows with Qt Test, from rows seeded in a ProgramFolder through the
 * widgets to the texts placed on a printed page. A window test seeds the data with prepara, puts a
 * policy's key in the global Rotinas::wn_codseguro_recibo and then opens the window, so the key
 * has to be in place before the window is used. Page tests call pode_imprimir, then pagina, and
 * query the placed texts by content, position, overlap and fit. Printer choice, message boxes,
 * modal dialogs and today's date are replaced by helpers that live for the scope of a test, so no
 * test waits for a person.
 */
#include "support.h"

#include "clients/frmSelecionaCliente.h"
#include "common/rotinas.h"
#include "common/valor_extenso.h"
#include "platform/db/datacontrol.h"
#include "platform/print/fitting.h"
#include "platform/print/pagepainter.h"
#include "receipts/frmReciboApolice.h"
#include "receipts/frmReciboFechamento.h"
#include "receipts/frmReciboParcela.h"
#include "receipts/recibo.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <tuple>

using namespace testsupport;

namespace {

// Keys of the rows that prepara creates. The four policies belong to the one client and differ in
// what the windows must cope with: seguro has two postings, semLancamento none, daCorretora is
// sold by producer 1, and produtorSumido names a producer that is not registered. antigo and novo
// are the postings of seguro.
struct Dados {
    qint64 cliente = 0, seguro = 0, semLancamento = 0, daCorretora = 0, produtorSumido = 0;
    qint64 antigo = 0, novo = 0;
};

// Fills a fresh program folder with the rows most tests start from. Tests that need other values
// update these rows afterwards and before they build the window. Amounts, dates and names are
// asserted literally further down, so a change here has to be followed through the expected texts.
Dados prepara(const ProgramFolder &pf)
{
    Dados d;
    // The spaces around the city are deliberate test data: the closing and instalment receipts
    // print "SANTOS, " trimmed, while the delivery receipt's city box shows " SANTOS " as stored.
    pf.exec("update parametros set nome = 'CORRETORA MODELO', cidade = ' SANTOS '");
    // The brokerage's row already exists in a new folder, so it is updated. Its empty full name
    // makes the receipt fall back to the name in parametros, which fechamentoPagina checks.
    pf.exec("update produtores set nomecompleto = '', pessoa = 'J', cnpj = '11.222.333/0001-81' where corretora = '1'");
    const qint64 produtor = pf.insert("insert into produtores (nome, corretora, nomecompleto, pessoa, cpf) "
                                      "values ('JOAO', '0', 'JOÃO DA SILVA PRODUTOR', 'F', '111.444.777-35')");
    const qint64 seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
    // The name goes in as a bound value because its apostrophe would end a quoted SQL literal.
    d.cliente = pf.insert("insert into clientes (nome, pessoa, cpf, numdoc) values (?, 'F', '529.982.247-25', '12.345.678-9')",
                          {QStringLiteral("MARIA D'ÁVILA")});
    // Policies differ in producer and model alone; sharing proposal, policy number, item and plate
    // is harmless since each test picks its policy by key.
    auto seguro = [&](qint64 prod, const QString &modelo) {
        return pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, anofab, anomod, placa, "
                         "proposta, apolice, item, inicio, final) "
                         "values (?, 1, 1, ?, ?, ?, '2019', '2020', 'ABC-1234', '998877', '5501', '3', '2024-03-01', '2025-03-01')",
                         {d.cliente, seguradora, prod, modelo});
    };
    d.seguro = seguro(produtor, "GOL 1.0");
    d.semLancamento = seguro(produtor, "UNO");
    // Producer 1 has to be the brokerage's own row: the emissor cases expect the choice between
    // brokerage and producer to stay hidden for this policy.
    d.daCorretora = seguro(1, "PALIO");
    // 999 has to stay a key that no producer has, or the "produtor sumido" cases lose their
    // subject.
    d.produtorSumido = seguro(999, "FIESTA");
    auto lancamento = [&](qint64 seg, const char *data, int motivo) {
        return pf.insert("insert into cabproducao (codseguro, data, motivo) values (?, ?, ?)", {seg, data, motivo});
    };
    // The older posting is inserted first, so a list that shows the newer one on top proves it
    // sorts by date and does not just follow the order of insertion.
    d.antigo = lancamento(d.seguro, "2024-01-10", 1);
    d.novo = lancamento(d.seguro, "2024-03-01", 2);
    // These two policies get one instalment of 80,00 each, enough for the emissor cases to reach
    // the printer. The call to lancamento inside the argument list creates the posting and hands
    // its key to the instalment.
    for (qint64 s : {d.daCorretora, d.produtorSumido})
        pf.exec("insert into parcelas (chave, nparcela, vencimento, valor, formapagto, cancelado) values (?, 1, '2024-03-10', 80, 1, 'N')",
                {lancamento(s, "2024-03-01", 1)});
    // Payment form 0 is in no register; instalment 2 is cancelled.
    const QVariantList parcelas{1, "2024-03-10", 131072.01, 1, "N", 2, "2024-04-10", 100.0, 2, "S",
                                3, "2024-05-10", 100.0, 0, "N", 4, "2024-06-10", 50.5, 1, "N"};
    // The flat list holds five values per instalment: number, due date, amount, payment form and
    // cancelled flag, hence the step of 5; a row with a value missing would shift those after it.
    // The amount 131072.01 also exposes single precision: a float of that size moves in steps of
    // 1/64, so it would become 131072.015625 and show as 131.072,02.
    for (int i = 0; i < parcelas.size(); i += 5)
        pf.exec("insert into parcelas (chave, nparcela, vencimento, valor, formapagto, cancelado) values (?, ?, ?, ?, ?, ?)",
                {d.novo, parcelas[i], parcelas[i + 1], parcelas[i + 2], parcelas[i + 3], parcelas[i + 4]});
    // One instalment of 10,00 gives the older posting a count and a total that cannot be mistaken
    // for those of the newer one when the choice changes.
    pf.exec("insert into parcelas (chave, nparcela, vencimento, valor, formapagto, cancelado) values (?, 1, '2024-01-20', 10, 1, 'N')",
            {d.antigo});
    return d;
}

// Lays the receipt's page out on a PDF and gives what it placed.
QList<print::PlacedText> pagina(JanelaRecibo &w)
{
    // Declared before the printer and the painter so that it is destroyed after them; the folder
    // must outlast the file being written in it. The PDF itself is not read here, just the
    // painter's record.
    QTemporaryDir dir;
    QPrinter impressora;
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(dir.filePath("r.pdf"));
    impressora.setPageSize(QPageSize(QPageSize::A4));
    // imprime_recibo takes no painter as an argument, yet what it draws is found in p, so p has to
    // exist and have its font before the call, and has to be alive when placedTexts is read.
    print::PagePainter p(&impressora);
    p.setFontName("Verdana");
    w.imprime_recibo();
    return p.placedTexts();
}

// Finds the first placed text that equals texto exactly; a negative x or y means that coordinate
// may be anything. The result points into t, so t must be a named list that outlives it and is not
// assigned again meanwhile. Null means not found, which callers test before they read a field.
const print::PlacedText *acha(const QList<print::PlacedText> &t, const QString &texto, double x = -1, double y = -1)
{
    for (const print::PlacedText &p : t)
        if (p.text == texto && (x < 0 || qAbs(p.x - x) < 1e-6) && (y < 0 || qAbs(p.y - y) < 1e-6))
            return &p;
    return nullptr;
}

// The texts placed at a height, left to right.
QStringList linha(const QList<print::PlacedText> &t, double y)
{
    // Pages are not told apart: texts at the same height on two sheets come out as one line, so
    // this suits receipts of a single page. Empty texts are kept, which is why a row without bank
    // data still yields "" in those places.
    QList<print::PlacedText> l;
    for (const print::PlacedText &p : t)
        if (qAbs(p.y - y) < 1e-6)
            l << p;
    // Placing order need not be reading order, so the texts are sorted by their left edge before
    // they are compared with an expected list.
    std::sort(l.begin(), l.end(), [](const auto &a, const auto &b) { return a.x < b.x; });
    QStringList s;
    for (const auto &p : l)
        s << p.text;
    return s;
}

// Texts of one page whose letters meet; rules and blanks, drawn to be
// written on, are left out.
QStringList sobrepostos(const QList<print::PlacedText> &t)
{
    // True when a text holds nothing but underscores, slashes and commas, as the blanks for city
    // and date do. Ticked boxes print their values over those blanks on purpose, so such pairs
    // must not count as overlaps.
    auto branco = [](const QString &s) {
        for (QChar c : s)
            if (c != '_' && c != '/' && c != ',')
                return false;
        return true;
    };
    QStringList r;
    // Starting j after i visits each pair once, so an overlap is reported one time, and no text is
    // compared with itself.
    for (int i = 0; i < t.size(); ++i) {
        for (int j = i + 1; j < t.size(); ++j) {
            const print::PlacedText &a = t[i];
            const print::PlacedText &b = t[j];
            if (a.page != b.page || a.text.isEmpty() || b.text.isEmpty() || branco(a.text) || branco(b.text))
                continue;
            const QRectF ra(a.x, a.y, a.width, a.height);
            const QRectF rb(b.x, b.y, b.width, b.height);
            const QRectF ambos = ra.intersected(rb);
            // Both directions must overlap by more than 0.03, which lets neighbouring boxes touch
            // or share a sliver. A text ending at 5.02 beside one starting at 5.00 overlaps by
            // 0.02 and passes; rectangles that do not meet give an empty intersection and pass
            // too.
            if (ambos.width() > 0.03 && ambos.height() > 0.03)
                r << a.text + " | " + b.text;
        }
    }
    return r;
}

// Texts cut or past the rules' right end.
QStringList cortados(const QList<print::PlacedText> &t)
{
    // The strict check, for ordinary values that should need no cutting at all. foraDaRegra is the
    // one for extreme values, where a proper cut is allowed.
    QStringList r;
    for (const print::PlacedText &p : t)
        if (!p.fits() || p.x + p.width > recibos::Direita + 1e-6)
            r << p.text;
    return r;
}

// Texts past their room or the rules' right end, or cut other than as the
// fitting rule cuts: at a readable size, with "…".
QStringList foraDaRegra(const QList<print::PlacedText> &t)
{
    QStringList r;
    // A room of zero or less is taken as no limit set, so such a text is held to the right end
    // alone. Size and "…" are asked of cut texts only; one that was made smaller but kept whole
    // passes at any size.
    for (const print::PlacedText &p : t)
        if ((p.room > 0 && p.width > p.room + 1e-6) || p.x + p.width > recibos::Direita + 1e-6
            || (p.cut && (p.size < print::SmallestReadable || !p.text.endsWith(QChar(0x2026)))))
            r << p.text;
    return r;
}

// Puts a value in a box and leaves it, so that what the window does on leaving runs: zero-padding
// a cheque number, copying a bank downwards. The focus has to be taken first, because Qt sends a
// focus-out event only to a widget that has the focus; tests that depend on the result wait for
// the window to be active.
void sai(QLineEdit *caixa, const QString &texto)
{
    caixa->setFocus();
    caixa->setText(texto);
    caixa->clearFocus();
}

} // namespace

// Qt Test runs each private slot as a test, except init and the slots ending in _data. A _data
// slot fills the table for the test of the same name, which then runs once per row and reads its
// columns with QFETCH.
class TstRecibos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void descricao_data();
    void descricao();
    void fechamentoListaTodasAsParcelas();
    void fechamentoTotalEhASomaMostrada();
    void fechamentoNumeraChequesECopiaBanco();
    void fechamentoPagina();
    void fechamentoTrezeParcelas();
    void valoresMaisLargos();
    void trabalhoTemONomeDoRecibo();
    void parcelaValidaValorAntesDaImpressora();
    void parcelaPagina();
    void emissor_data();
    void emissor();
    void semLancamentoNaoAbre();
    void apolicePagina();
    void apoliceDataInvalida();
    void impressoraCanceladaNadaDiz();
    void peloMenuAteOPdf();
    void larguras_data();
    void larguras();
    void enter_data();
    void enter();
    void numeroInteiroNaCaixa_data();
    void numeroInteiroNaCaixa();
    void mascarasVaziasEmBranco_data();
    void mascarasVaziasEmBranco();
};

// Runs before each test and each data row. The policy key is global, so without the reset a test
// that forgot to set it would quietly use the policy of the one before.
void TstRecibos::init()
{
    Rotinas::wn_codseguro_recibo = 0;
}

// The first eight rows are the eight combinations of three optional parts: year made, model year
// and plate. Two years are joined by a slash, a single one stands alone, and the plate follows
// after " - Placa: ". The last row has all three but another ramo, and there only the model
// remains.
void TstRecibos::descricao_data()
{
    QTest::addColumn<int>("ramo");
    QTest::addColumn<QString>("anofab");
    QTest::addColumn<QString>("anomod");
    QTest::addColumn<QString>("placa");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("tudo") << 1 << "2019" << "2020" << "ABC-1234" << "GOL 2019/2020 - Placa: ABC-1234";
    QTest::newRow("anos") << 1 << "2019" << "2020" << "" << "GOL 2019/2020";
    QTest::newRow("fab e placa") << 1 << "2019" << "" << "ABC-1234" << "GOL 2019 - Placa: ABC-1234";
    QTest::newRow("mod e placa") << 1 << "" << "2020" << "ABC-1234" << "GOL 2020 - Placa: ABC-1234";
    QTest::newRow("fab") << 1 << "2019" << "" << "" << "GOL 2019";
    QTest::newRow("mod") << 1 << "" << "2020" << "" << "GOL 2020";
    QTest::newRow("placa") << 1 << "" << "" << "ABC-1234" << "GOL - Placa: ABC-1234";
    QTest::newRow("nada") << 1 << "" << "" << "" << "GOL";
    QTest::newRow("outro ramo") << 2 << "2019" << "2020" << "ABC-1234" << "GOL";
}

// Needs neither database nor window, since descricao_seguro works on a plain struct; fields left
// unset keep their defaults.
void TstRecibos::descricao()
{
    QFETCH(int, ramo);
    recibos::Seguro s;
    s.cramo = ramo;
    s.modelo = "GOL";
    QFETCH(QString, anofab);
    QFETCH(QString, anomod);
    QFETCH(QString, placa);
    s.anofab = anofab;
    s.anomod = anomod;
    s.placa = placa;
    QTEST(recibos::descricao_seguro(s), "esperado");
}

// Follows the closing window from opening to a change of posting: first the policy's data and the
// list of postings, then the rows and total that "OK" brings up.
void TstRecibos::fechamentoListaTodasAsParcelas()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    Rotinas::wn_codseguro_recibo = d.seguro;
    frmReciboFechamento w;
    // Read straight after construction and before show: a policy that has postings must not leave
    // this flag set.
    QVERIFY(!w.wl_fecha);
    w.show();
    QCOMPARE(child<QLabel>(&w, "lblCliente")->text(), QStringLiteral("MARIA D'ÁVILA"));
    QCOMPARE(texto(&w, "txtSeguro"), QStringLiteral("GOL 1.0 2019/2020 - Placa: ABC-1234"));
    QCOMPARE(texto(&w, "txtProposta"), QStringLiteral("998877"));
    auto *parcelamento = child<QComboBox>(&w, "cmbParcelamento");
    // Two postings, the newer on top although it was inserted last. The text after the date comes
    // from the reason code: 2 reads as a renewal and 1 as a normal posting.
    QCOMPARE(parcelamento->count(), 2);
    QCOMPARE(parcelamento->itemText(0), QStringLiteral("01/03/2024 - Lançamento de renovação"));
    QCOMPARE(parcelamento->itemText(1), QStringLiteral("10/01/2024 - Lançamento normal"));
    // isVisible is true only while the parents are shown too, so these checks have to come after
    // show. The instalments' group stays hidden until "OK".
    QVERIFY(child<QGroupBox>(&w, "fraTipo")->isVisible());
    QVERIFY(!child<QGroupBox>(&w, "fraParcelas")->isVisible());
    // Taken before "OK" because showing the instalments must not make the window grow;
    // fechamentoTrezeParcelas holds the same for more than twelve rows.
    const QSize antes = w.size();
    clica(&w, "cmdOK");
    QCOMPARE(w.size(), antes);
    // The cancelled instalment and the one whose payment form is gone count too.
    QCOMPARE(child<QLabel>(&w, "lblParc3")->text(), QStringLiteral(" 4/4"));
    // Rows are numbered from 0, so lblParc3 is the fourth instalment. Widgets of later rows exist
    // but are hidden, which is why child can still find lblParc4.
    QVERIFY(child<QLabel>(&w, "lblParc3")->isVisible());
    QVERIFY(!child<QLabel>(&w, "lblParc4")->isVisible());
    QCOMPARE(texto(&w, "mskVencParcela0"), QStringLiteral("10/03/2024"));
    QCOMPARE(texto(&w, "mskValParcela0"), QStringLiteral("131.072,01"));
    QCOMPARE(texto(&w, "txtForma1"), QStringLiteral("DÉBITO EM CONTA"));
    // The third instalment has payment form 0, so its description is blank while the row itself
    // stays.
    QCOMPARE(texto(&w, "txtForma2"), QString());
    // 131.072,01 + 100,00 + 100,00 + 50,50 gives 131.322,51, so the cancelled 100,00 and the one
    // without a known form are both in the sum.
    QCOMPARE(child<QLabel>(&w, "lblTotal")->text(), QStringLiteral("R$ 131.322,51"));
    QCOMPARE(w.wn_tot, 131322.51);
    // The window's own focusWidget is asked here, not the application's, so the check holds even
    // if the window has not been activated.
    QCOMPARE(w.focusWidget(), child<QWidget>(&w, "txtBanco0"));
    // Another posting replaces the rows.
    parcelamento->setCurrentIndex(1);
    // Choosing another posting is followed by "OK" again before the rows are read; the old fourth
    // row must not stay visible and the total must start afresh.
    clica(&w, "cmdOK");
    QCOMPARE(child<QLabel>(&w, "lblParc0")->text(), QStringLiteral(" 1/1"));
    QVERIFY(!child<QLabel>(&w, "lblParc1")->isVisible());
    QCOMPARE(child<QLabel>(&w, "lblTotal")->text(), QStringLiteral("R$ 10,00"));
}

// The total is the sum of the amounts as the rows show them, to the cent.
void TstRecibos::fechamentoTotalEhASomaMostrada()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // Three instalments of 33.335 tell the two ways of adding apart. Summed raw they give 100.005,
    // which is at most 100,01 when rounded; rounded first, each shows 33,34 and the sum is 100,02,
    // which is what someone adding up the printed rows would get.
    pf.exec("update parcelas set valor = 33.335 where chave = ?", {d.antigo});
    for (int n : {2, 3})
        pf.exec("insert into parcelas (chave, nparcela, vencimento, valor, formapagto, cancelado) "
                "values (?, ?, '2024-02-20', 33.335, 1, 'N')",
                {d.antigo, n});
    Rotinas::wn_codseguro_recibo = d.seguro;
    frmReciboFechamento w;
    w.show();
    // Index 1 is the older posting, the one the amounts above were written to.
    child<QComboBox>(&w, "cmbParcelamento")->setCurrentIndex(1);
    clica(&w, "cmdOK");
    for (const char *caixa : {"mskValParcela0", "mskValParcela1", "mskValParcela2"})
        QCOMPARE(texto(&w, caixa), QStringLiteral("33,34"));
    QCOMPARE(child<QLabel>(&w, "lblTotal")->text(), QStringLiteral("R$ 100,02"));
    // The number kept in wn_tot is the rounded sum as well, not just the label's text.
    QCOMPARE(w.wn_tot, 100.02);
}

// Covers what happens on leaving a bank or cheque box: the value is carried to the rows below,
// cheque numbers counting up by one and banks copied as they are, while rows above keep theirs.
void TstRecibos::fechamentoNumeraChequesECopiaBanco()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    Rotinas::wn_codseguro_recibo = d.seguro;
    frmReciboFechamento w;
    w.show();
    // Leaving a box is noticed through focus events, and Qt delivers those only in an active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clica(&w, "cmdOK");
    // Builds the box name from a prefix and a row number counted from 0, as in txtCheque and 3.
    auto caixa = [&w](const char *nome, int n) { return child<QLineEdit>(&w, QStringLiteral("%1%2").arg(nome).arg(n)); };
    // Row 0 becomes 000077 and numbers the rows below; the next entry, in row 1, renumbers from
    // there. Row 3 is then 4567 + 2 = 004569 and row 11 is 4567 + 10 = 004577, while row 0 keeps
    // 000077. Row 11 is filled although this posting has just four instalments.
    sai(caixa("txtCheque", 0), "77");
    sai(caixa("txtCheque", 1), "4567");
    QCOMPARE(texto(&w, "txtCheque0"), QStringLiteral("000077"));
    QCOMPARE(texto(&w, "txtCheque1"), QStringLiteral("004567"));
    QCOMPARE(texto(&w, "txtCheque3"), QStringLiteral("004569"));
    QCOMPARE(texto(&w, "txtCheque11"), QStringLiteral("004577"));
    // Numbers past six digits are left blank rather than printed wrong.
    sai(caixa("txtCheque", 2), "999999");
    // After 999999 the next number would be 1000000, seven digits, so row 3 is blank. Row 1 shows
    // again that nothing is carried upwards.
    QCOMPARE(texto(&w, "txtCheque2"), QStringLiteral("999999"));
    QCOMPARE(texto(&w, "txtCheque3"), QString());
    QCOMPARE(texto(&w, "txtCheque1"), QStringLiteral("004567"));
    sai(caixa("txtBanco", 0), "341");
    QCOMPARE(texto(&w, "txtBanco11"), QStringLiteral("341"));
    // A different bank in row 2 replaces the copies from there down and leaves row 1 with 341.
    sai(caixa("txtBanco", 2), "1");
    QCOMPARE(texto(&w, "txtBanco1"), QStringLiteral("341"));
    QCOMPARE(texto(&w, "txtBanco3"), QStringLiteral("1"));
    // An emptied box is carried down like a value, so clearing the first row clears the others.
    sai(caixa("txtBanco", 0), "");
    QCOMPARE(texto(&w, "txtBanco5"), QString());
    // Typed bank data survives choosing the posting again.
    sai(caixa("txtConta", 0), "12345-6");
    // Pressing "OK" again fills the rows from the posting, which has no bank data; what was typed,
    // and copied down to row 3, has to stay.
    clica(&w, "cmdOK");
    QCOMPARE(texto(&w, "txtConta3"), QStringLiteral("12345-6"));
    // Enter on the last row's cheque goes to "Imprimir".
    caixa("txtCheque", 3)->setFocus();
    // Row 3 is the last visible one for four instalments. The hidden rows after it must not
    // receive the focus.
    QTest::keyClick(caixa("txtCheque", 3), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&w, "cmdImprimir"));
}

// Checks the closing receipt's page by position, first issued by the brokerage and then by the
// producer. Heights are literal, so moving a line in the layout means changing the matching value
// here.
void TstRecibos::fechamentoPagina()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // Today's date is printed in the footer, so it is fixed for a stable expected text.
    FixedToday hoje(QDate(2024, 3, 15));
    Rotinas::wn_codseguro_recibo = d.seguro;
    frmReciboFechamento w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(!w.pode_imprimir()); // nothing before the instalments are shown
    clica(&w, "cmdOK");
    // The proposal is changed in its box after loading: the page must print what the box says,
    // PROP-1, not the stored 998877.
    child<QLineEdit>(&w, "txtProposta")->setText("PROP-1");
    sai(child<QLineEdit>(&w, "txtCheque0"), "10");
    QVERIFY(w.pode_imprimir());
    const QList<print::PlacedText> t = pagina(w);
    // Each && guards the next step: the title is looked up at its place first, and its bold flag
    // and size are read only once it is known to exist.
    QVERIFY(acha(t, "RECIBO", 9.2, 1.2) && acha(t, "RECIBO")->bold && acha(t, "RECIBO")->size == 14);
    QCOMPARE(linha(t, 3.3), (QStringList{"Nome:", "MARIA D'ÁVILA"}));
    QCOMPARE(linha(t, 3.7), (QStringList{"CPF:", "529.982.247-25"}));
    QCOMPARE(linha(t, 5.6), (QStringList{"Vigência:", "01/03/2024 a 01/03/2025"}));
    QCOMPARE(linha(t, 6.0), (QStringList{"Proposta:", "PROP-1"}));
    QCOMPARE(linha(t, 6.4), (QStringList{"Ramo:", "Auto"}));
    QCOMPARE(linha(t, 7.2), (QStringList{"Seguradora:", "PORTO SEGURO"}));
    QCOMPARE(linha(t, 9.1), (QStringList{"Valor Total:", "(R$ 131.322,51)"}));
    // The same total in words, checked in full because the amount has millions-free but long
    // thousands, tens and cents to spell out.
    QVERIFY(acha(t, "(Cento e Trinta e Um Mil Trezentos e Vinte e Dois Reais e Cinquenta e Um Centavos)", 3.8, 9.5));
    QCOMPARE(linha(t, 10.8), (QStringList{"Parcela", "Vencimento", "Valor", "Forma de Pagamento", "Banco", "Agência",
                                          "Conta", "Nº Cheque"}));
    // Headings read apart, each whole at its size.
    for (int c = 0; c + 1 < linha(t, 10.8).size(); ++c) {
        // The x is left free and the height given, as a heading such as "Valor" could also stand
        // elsewhere on the page. At least 0.2 must remain between the end of one heading and the
        // start of the next.
        const print::PlacedText *esta = acha(t, linha(t, 10.8).at(c), -1, 10.8);
        const print::PlacedText *proxima = acha(t, linha(t, 10.8).at(c + 1), -1, 10.8);
        QVERIFY2(esta->size == 8 && esta->x + esta->width + 0.2 <= proxima->x, qPrintable(esta->text));
    }
    // Every column stays within the rules' right end.
    for (const print::PlacedText &p : t)
        QVERIFY2(p.x + p.width <= recibos::Direita + 1e-6, qPrintable(p.text));
    // The first row stands at 10.97 + 0.5 = 11.47 and each next one 0.67 lower, so the fourth is
    // at 13.48. Bank, branch and account were left empty but are still placed, which keeps the
    // eight columns in step with the headings.
    QCOMPARE(linha(t, 10.97 + 0.5), (QStringList{" 1/4", "10/03/2024", "131.072,01", "CHEQUE PRÉ-DATADO", "", "", "", "000010"}));
    // value(0) gives an empty string when no text stands at that height, so a missing row fails
    // the comparison instead of reading past the list.
    QCOMPARE(linha(t, 10.97 + 3 * 0.67 + 0.5).value(0), QStringLiteral(" 4/4"));
    // Rules as long as 90 rule characters of Verdana, whatever face stands in.
    int reguas = 0;
    for (const print::PlacedText &p : t) {
        // The test for empty comes first because an empty text has zero underscores and length
        // zero, and would otherwise count as a rule.
        if (!p.text.isEmpty() && p.text.count('_') == p.text.size()) {
            ++reguas;
            QVERIFY(qAbs(p.x - 1.2) < 1e-6 && p.width > 18.0 && p.width <= 18.2 + 1e-6);
        }
    }
    QCOMPARE(reguas, 5 + 4);
    // Footer: city trimmed and today; the producer's full name, as the
    // policy's producer was chosen.
    QVERIFY(acha(t, "SANTOS, 15/03/2024", 1.2, 20.5));
    QVERIFY(acha(t, "CORRETORA MODELO", 1.2, 22.7)); // brokerage's row has no full name
    QVERIFY(acha(t, "CNPJ: 11.222.333/0001-81", 1.2, 23.2));
    child<QRadioButton>(&w, "optProdutor")->setChecked(true);
    // pode_imprimir is asked again after the issuer changes, because its verdict covers the issuer
    // too: a producer without a number would be refused here.
    QVERIFY(w.pode_imprimir());
    const QList<print::PlacedText> p = pagina(w);
    QVERIFY(acha(p, "JOÃO DA SILVA PRODUTOR", 1.2, 22.7));
    QVERIFY(acha(p, "CPF: 111.444.777-35", 1.2, 23.2));
}

// A posting one instalment longer than the first sheet and the visible rows can hold, to check
// that the thirteenth is neither lost on screen nor on paper.
void TstRecibos::fechamentoTrezeParcelas()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    FixedToday hoje(QDate(2024, 3, 15));
    // Dated after the two postings from prepara, so it heads the list and "OK" takes it without a
    // selection.
    const qint64 chave = pf.insert("insert into cabproducao (codseguro, data, motivo) values (?, '2024-06-01', 1)", {d.seguro});
    // Due dates run monthly from 10/06/2024; the thirteenth is twelve months on, 10/06/2025, a
    // date found in no other row and so usable to locate it on the page.
    for (int n = 1; n <= 13; ++n)
        pf.exec("insert into parcelas (chave, nparcela, vencimento, valor, formapagto, cancelado) values (?, ?, ?, 100, 1, 'N')",
                {chave, n, QDate(2024, 6, 10).addMonths(n - 1).toString(Qt::ISODate)});
    Rotinas::wn_codseguro_recibo = d.seguro;
    frmReciboFechamento w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QSize antes = w.size();
    clica(&w, "cmdOK");
    QCOMPARE(w.size(), antes); // the rows past the twelfth scroll
    QCOMPARE(child<QLabel>(&w, "lblParc12")->text(), QStringLiteral(" 13/13"));
    QCOMPARE(texto(&w, "mskVencParcela12"), QStringLiteral("10/06/2025"));
    QCOMPARE(child<QLabel>(&w, "lblTotal")->text(), QStringLiteral("R$ 1.300,00"));
    QCOMPARE(w.wn_tot, 1300.0);
    // Bank and cheque follow down to the thirteenth row.
    sai(child<QLineEdit>(&w, "txtBanco0"), "341");
    sai(child<QLineEdit>(&w, "txtCheque0"), "100");
    QCOMPARE(texto(&w, "txtBanco12"), QStringLiteral("341"));
    // Row 12 is twelve below the first, so 100 becomes 112, padded to 000112.
    QCOMPARE(texto(&w, "txtCheque12"), QStringLiteral("000112"));
    // The list holds the index of the first instalment on each sheet. Twelve fit on the first
    // sheet and twenty on each following one: 13 instalments start sheets at 0 and 12, and 33
    // start them at 0, 12 and 32.
    QCOMPARE(recibos::folhas_fechamento(12), QList<int>{0});
    QCOMPARE(recibos::folhas_fechamento(13), (QList<int>{0, 12}));
    QCOMPARE(recibos::folhas_fechamento(33), (QList<int>{0, 12, 32}));
    QVERIFY(w.pode_imprimir());
    const QList<print::PlacedText> t = pagina(w);
    // The total of all thirteen, in figures and in words, on the first page.
    const print::PlacedText *total = acha(t, "(R$ 1.300,00)", 3.8, 9.1);
    // Pages count from 1. total is tested for null before its page is read, as are the other
    // lookups below.
    QVERIFY(total && total->page == 1);
    const print::PlacedText *extenso = acha(t, "(" + Rotinas::valor_extenso(1300) + ")", 3.8, 9.5);
    QVERIFY(extenso && extenso->page == 1);
    QVERIFY(acha(t, " 12/13") && acha(t, " 12/13")->page == 1);
    const print::PlacedText *ultima = acha(t, " 13/13");
    QVERIFY(ultima && ultima->page == 2);
    QVERIFY(acha(t, "10/06/2025") && acha(t, "10/06/2025")->page == 2);
    QVERIFY(acha(t, "Continua na folha seguinte (1 de 2)") && acha(t, "Continua na folha seguinte (1 de 2)")->page == 1);
    // The second page says whose receipt it continues and is signed too.
    int assinaturas = 0;
    // A comparison adds 1 or 0, so this counts the issuer's number line over both sheets.
    for (const print::PlacedText &p : t)
        assinaturas += p.text == "CNPJ: 11.222.333/0001-81";
    QCOMPARE(assinaturas, 2);
    // Nothing here is unusually wide, so no text may be cut at all; valoresMaisLargos uses the
    // looser check.
    QCOMPARE(cortados(t), QStringList());
    QCOMPARE(sobrepostos(t), QStringList());
}

// Every receipt with the widest value each box and field can hold: nothing
// past the rules, nothing overlapping; what is too wide even at 6 points is
// cut with "…".
void TstRecibos::valoresMaisLargos()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // Text of n letters W, one of the widest letters in a proportional face, so n of them stand
    // for the widest content of n characters.
    const auto w_ = [](int n) { return QString(n, 'W'); };
    // These updates have no where clause: the brokerage, the producer and each posting get the
    // wide values, whichever of them a window picks up.
    pf.exec("update clientes set nome = ?, numdoc = ?", {w_(50), w_(15)});
    pf.exec("update seguros set modelo = ?, proposta = ?, apolice = ?, item = ?, placa = 'WWW-9999'",
            {w_(50), w_(15), w_(20), w_(5)});
    pf.exec("update seguradoras set nome = ?", {w_(25)});
    pf.exec("update ramos set ramo = ?", {w_(25)});
    pf.exec("update formapagto set descricao = ?", {w_(20)});
    pf.exec("update produtores set nomecompleto = ?", {w_(50)});
    pf.exec("update parametros set cidade = ?", {w_(30)});
    // Four instalments of 9.999.999,99 add up to 39.999.999,96, so the total in words gets long as
    // well.
    pf.exec("update parcelas set valor = 9999999.99");
    FixedToday hoje(QDate(2028, 12, 28));
    Rotinas::wn_codseguro_recibo = d.seguro;
    {
        // Each receipt has its own block, so one window is gone before the next is built on the
        // same policy.
        frmReciboFechamento w;
        w.show();
        clica(&w, "cmdOK");
        // Filling the first row is enough, since leaving a box carries its value to the rows
        // below.
        for (const char *c : {"txtBanco0", "txtCheque0"})
            sai(child<QLineEdit>(&w, c), "999");
        sai(child<QLineEdit>(&w, "txtAgencia0"), w_(6));
        sai(child<QLineEdit>(&w, "txtConta0"), w_(12));
        // Seventy is the character limit of this box, as larguras_data states it.
        child<QLineEdit>(&w, "txtSeguro")->setText(w_(70));
        QVERIFY(w.pode_imprimir());
        const QList<print::PlacedText> t = pagina(w);
        QCOMPARE(foraDaRegra(t), QStringList());
        QCOMPARE(sobrepostos(t), QStringList());
    }
    {
        frmReciboParcela w;
        w.show();
        clica(&w, "cmdOK");
        child<QComboBox>(&w, "cmbForma")->setCurrentIndex(0);
        child<QLineEdit>(&w, "mskValParcela")->setText("9.999.999,99");
        // Twelve characters is the limit for txtConta but double that of txtAgencia; text set by
        // code stands in for a stored value longer than the box lets a user type.
        for (const char *c : {"txtAgencia", "txtConta"})
            child<QLineEdit>(&w, c)->setText(w_(12));
        child<QLineEdit>(&w, "txtApolice")->setText(w_(30));
        QVERIFY(w.pode_imprimir());
        const QList<print::PlacedText> t = pagina(w);
        QCOMPARE(foraDaRegra(t), QStringList());
        QCOMPARE(sobrepostos(t), QStringList());
    }
    {
        frmReciboApolice w;
        w.show();
        // The delivery receipt prints blanks for whatever is not ticked, so all four have to be
        // ticked for the wide texts to reach the page.
        for (const char *marca : {"chkCidade", "chkData", "chkNome", "chkRG"})
            child<QCheckBox>(&w, marca)->setChecked(true);
        child<QLineEdit>(&w, "txtCidade")->setText(w_(40));
        child<QLineEdit>(&w, "txtCliente")->setText(w_(40));
        QVERIFY(w.pode_imprimir());
        const QList<print::PlacedText> t = pagina(w);
        QCOMPARE(foraDaRegra(t), QStringList());
        QCOMPARE(sobrepostos(t), QStringList());
    }
}

// The print job is named by the receipt and the client, which the printer
// dialog proposes as the PDF file's name, instead of print.pdf.
void TstRecibos::trabalhoTemONomeDoRecibo()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    Rotinas::wn_codseguro_recibo = d.seguro;
    frmReciboApolice w;
    w.show();
    QString nome;
    // The callback stands in for the printer dialog and is handed the printer the window prepared.
    // It copies the job name and returns false, as if the user had cancelled, so nothing is
    // printed.
    PrinterAnswer impressora([&nome](QPrinter *p) { nome = p->docName(); return false; });
    clica(&w, "cmdImprimir");
    QCOMPARE(nome, QStringLiteral("Recibo de Entrega de Apólice - MARIA D'ÁVILA"));
}

// An amount that cannot be read has to be reported before the printer dialog opens. The counter in
// the callback shows whether the dialog was reached.
void TstRecibos::parcelaValidaValorAntesDaImpressora()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    Rotinas::wn_codseguro_recibo = d.seguro;
    frmReciboParcela w;
    w.show();
    int dialogos = 0;
    PrinterAnswer impressora([&dialogos](QPrinter *) { ++dialogos; return false; });
    MessageRecorder msgs;
    clica(&w, "cmdImprimir"); // before "OK": nothing at all
    QCOMPARE(dialogos, 0);
    QVERIFY(msgs.messages().isEmpty());
    clica(&w, "cmdOK");
    QCOMPARE(texto(&w, "mskValParcela"), QStringLiteral("131.072,01"));
    // An empty box, two commas, a point that does not part off three digits, and letters: all four
    // must bring the same message.
    for (const char *ruim : {"", "12,3,4", "1.2,00", "abc"}) {
        child<QLineEdit>(&w, "mskValParcela")->setText(ruim);
        clica(&w, "cmdImprimir");
        QCOMPARE(msgs.last().text, QStringLiteral("O campo \"Valor Pago\" deve ter um valor como 1.234,56."));
    }
    // Still zero after four refused attempts, so the check really comes before the dialog.
    QCOMPARE(dialogos, 0);
    // 50,00 differs from the instalment's 131.072,01 and is accepted: what is checked is the form
    // of the amount, not that it matches the instalment.
    child<QLineEdit>(&w, "mskValParcela")->setText("50,00");
    clica(&w, "cmdImprimir");
    QCOMPARE(dialogos, 1);
}

// Takes the instalment window from the proposed values to the finished page, using instalment 3
// because its payment form is unknown and has to be chosen by hand.
void TstRecibos::parcelaPagina()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    FixedToday hoje(QDate(2024, 4, 2));
    // Gives the sort order something to show: by plain character codes É comes after I, which
    // would put DINHEIRO before DÉBITO EM CONTA.
    pf.exec("insert into formapagto (descricao) values ('DINHEIRO')");
    Rotinas::wn_codseguro_recibo = d.seguro;
    frmReciboParcela w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The policy box joins the policy number and the item with a space, 5501 and 3.
    QCOMPARE(texto(&w, "txtApolice"), QStringLiteral("5501 3"));
    auto *forma = child<QComboBox>(&w, "cmbForma");
    QCOMPARE(forma->count(), 4);
    // No payment form is proposed until "OK" has brought in an instalment to take it from.
    QCOMPARE(forma->currentIndex(), -1);
    clica(&w, "cmdOK");
    auto *parcela = child<QComboBox>(&w, "cmbParcela");
    QCOMPARE(parcela->count(), 4);
    // The cancelled second instalment is listed like the others and counts in the 4.
    QCOMPARE(parcela->itemText(1), QStringLiteral("2/4 - 10/04/2024 - 100,00"));
    QCOMPARE(forma->currentText(), QStringLiteral("CHEQUE PRÉ-DATADO"));
    // The forms in the program's name order, accents and all.
    QCOMPARE(forma->itemText(forma->count() - 2), QStringLiteral("DÉBITO EM CONTA"));
    QCOMPARE(forma->itemText(forma->count() - 1), QStringLiteral("DINHEIRO"));
    // Instalment 3, whose payment form is in no register, proposes none:
    // printing asks for one.
    parcela->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is sent by hand to stand for the click.
    emit parcela->activated(2);
    QCOMPARE(forma->currentIndex(), -1);
    {
        int dialogos = 0;
        PrinterAnswer impressora([&dialogos](QPrinter *) { ++dialogos; return false; });
        MessageRecorder msgs;
        clica(&w, "cmdImprimir");
        QCOMPARE(msgs.texts(), QStringList{"Escolha a forma de pagamento."});
        QCOMPARE(dialogos, 0);
        // The cast gives both sides of QCOMPARE the same type, which the template needs.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(forma));
    }
    forma->setCurrentIndex(forma->findText(QStringLiteral("DÉBITO EM CONTA")));
    // Still the amount of instalment 3, so picking a form by hand does not disturb it.
    QCOMPARE(texto(&w, "mskValParcela"), QStringLiteral("100,00"));
    child<QLineEdit>(&w, "txtBanco")->setText("341");
    child<QLineEdit>(&w, "txtConta")->setText("998");
    auto *cheque = child<QLineEdit>(&w, "txtCheque");
    cheque->setFocus();
    QTest::keyClicks(cheque, "12");
    // Moving to another box makes the cheque box lose the focus, and that is when 12 becomes
    // 000012.
    child<QLineEdit>(&w, "txtConta")->setFocus();
    QCOMPARE(cheque->text(), QStringLiteral("000012"));
    QVERIFY(w.pode_imprimir());
    const QList<print::PlacedText> t = pagina(w);
    QCOMPARE(linha(t, 6.0), (QStringList{"Apólice:", "5501 3"}));
    QCOMPARE(linha(t, 9.1), (QStringList{"Valor Total:", "(R$ 100,00)"}));
    QCOMPARE(linha(t, 9.5), (QStringList{"(Cem Reais)"}));
    QCOMPARE(linha(t, 9.9), (QStringList{"Parcela:", "3/4"}));
    QCOMPARE(linha(t, 10.3), (QStringList{"Forma Pagto:", "DÉBITO EM CONTA"}));
    // The empty agency takes no line.
    QCOMPARE(linha(t, 10.7), (QStringList{"Banco:", "341"}));
    QCOMPARE(linha(t, 11.1), (QStringList{"Conta:", "998"}));
    QCOMPARE(linha(t, 11.5), (QStringList{"Nº Cheque:", "000012"}));
    QVERIFY(acha(t, "Nº Cheque:")->italic);
    // The footer has the same spacing as on the closing receipt but stands 5 higher: 15.5, 17.7
    // and 18.2 against 20.5, 22.7 and 23.2.
    QVERIFY(acha(t, "SANTOS, 02/04/2024", 1.2, 15.5));
    QVERIFY(acha(t, "CORRETORA MODELO", 1.2, 17.7));
    QVERIFY(acha(t, "CNPJ: 11.222.333/0001-81", 1.2, 18.2));
}

// Columns: the window, a name for the policy and its state that emissor interprets, whether the
// producer's receipt is chosen, whether that choice must be visible, and the message expected. An
// empty message means that printing goes ahead.
void TstRecibos::emissor_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("seguro");
    QTest::addColumn<bool>("produtor");
    QTest::addColumn<bool>("escolha");
    QTest::addColumn<QString>("mensagem");
    const QString sumido = "O produtor deste seguro não está cadastrado. Escolha \"Recibo da Corretora\" ou corrija o seguro.";
    QTest::newRow("fechamento, produtor sumido") << "frmReciboFechamento" << "produtorSumido" << true << true << sumido;
    QTest::newRow("parcela, produtor sumido") << "frmReciboParcela" << "produtorSumido" << true << true << sumido;
    // The same policy with the missing producer prints normally when the brokerage issues the
    // receipt, because the producer is then not needed.
    QTest::newRow("sumido, corretora") << "frmReciboParcela" << "produtorSumido" << false << true << "";
    QTest::newRow("seguro da corretora") << "frmReciboFechamento" << "daCorretora" << false << false << "";
    // The brokerage's number missing: said, with where to fill it, before printing "CNPJ:" with nothing.
    QTest::newRow("corretora sem CNPJ") << "frmReciboFechamento" << "daCorretora sem número" << false << false
                                        << "O CNPJ da corretora não está preenchido. Preencha-o no cadastro da "
                                           "corretora em CADASTROS AUXILIARES / PRODUTORES antes de emitir o recibo.";
    // As a new file brings it: a natural person by default, no number yet.
    QTest::newRow("corretora como veio") << "frmReciboFechamento" << "daCorretora como veio" << false << false
                                         << "O CPF/CNPJ da corretora não está preenchido. Preencha-o no cadastro da "
                                            "corretora em CADASTROS AUXILIARES / PRODUTORES antes de emitir o recibo.";
    QTest::newRow("produtor sem CPF") << "frmReciboParcela" << "produtor sem número" << true << true
                                      << "O CPF do produtor JOÃO DA SILVA PRODUTOR não está preenchido. Preencha-o em "
                                         "CADASTROS AUXILIARES / PRODUTORES, ou escolha \"Recibo da Corretora\".";
}

// Checks who may issue a receipt: the issuer must be registered and have a CPF or CNPJ, and
// otherwise one message comes and no printer dialog opens.
void TstRecibos::emissor()
{
    QFETCH(QString, janela);
    QFETCH(QString, seguro);
    QFETCH(bool, produtor);
    QFETCH(bool, escolha);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // The name's beginning picks the policy, so the three "daCorretora" variants share one and
    // differ just in the updates below.
    Rotinas::wn_codseguro_recibo = seguro.startsWith("daCorretora") ? d.daCorretora
        : seguro == "produtor sem número"                       ? d.seguro
                                                                 : d.produtorSumido;
    // A CNPJ holding nothing but its mask's placeholders has to count as not filled in. The next
    // two cases cover null and empty strings.
    if (seguro == "daCorretora sem número")
        pf.exec("update produtores set cnpj = '__.___.___/____-__' where corretora = '1'");
    if (seguro == "produtor sem número")
        pf.exec("update produtores set cpf = null where corretora <> '1'");
    if (seguro == "daCorretora como veio")
        pf.exec("update produtores set pessoa = 'F', cpf = '', cnpj = '' where corretora = '1'");
    std::unique_ptr<JanelaRecibo> w;
    if (janela == "frmReciboFechamento")
        w = std::make_unique<frmReciboFechamento>();
    else
        w = std::make_unique<frmReciboParcela>();
    w->show();
    // Checked before "OK": a policy sold by the brokerage itself offers no choice of issuer.
    QCOMPARE(child<QGroupBox>(w.get(), "fraTipo")->isVisible(), escolha);
    clica(w.get(), "cmdOK");
    // When the column is false the buttons are left as the window set them, which has to mean the
    // brokerage.
    if (produtor)
        child<QRadioButton>(w.get(), "optProdutor")->setChecked(true);
    int dialogos = 0;
    PrinterAnswer impressora([&dialogos](QPrinter *) { ++dialogos; return false; });
    MessageRecorder msgs;
    clica(w.get(), "cmdImprimir");
    // What is missing is said before any printer is asked for.
    QCOMPARE(msgs.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    // Exactly one of the two must happen, a message or one printer dialog.
    QCOMPARE(dialogos, mensagem.isEmpty() ? 1 : 0);
}

// A window with nothing to show must give its reason and not open. The modal driver records the
// dialogs that appear, and its empty list at the end proves that none did.
void TstRecibos::semLancamentoNaoAbre()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    MessageRecorder msgs;
    ModalDriver modal;
    for (const char *janela : {"frmReciboFechamento", "frmReciboParcela"}) {
        Rotinas::wn_codseguro_recibo = d.semLancamento;
        // abre returns true here although no window appears, so its result does not tell whether
        // the receipt was opened.
        QVERIFY(janelas::abre(janela, nullptr));
        QCOMPARE(msgs.texts(), QStringList{"Não foi encontrado nenhum lançamento de parcelas a pagar para o seguro "
                                           "selecionado. Faça o lançamento das parcelas antes de emitir o recibo."});
        msgs.clear();
        // A policy deleted meanwhile is said so, not shown as blanks.
        Rotinas::wn_codseguro_recibo = 424242;
        QVERIFY(janelas::abre(janela, nullptr));
        // Only the number of messages is checked for these two windows; the wording is compared
        // below for the delivery receipt.
        QCOMPARE(msgs.texts().size(), 1);
        msgs.clear();
    }
    Rotinas::wn_codseguro_recibo = 424242;
    QVERIFY(janelas::abre("frmReciboApolice", nullptr));
    QCOMPARE(msgs.texts(), QStringList{"O seguro escolhido não foi encontrado. Ele pode ter sido excluído por outro usuário."});
    QCOMPARE(modal.shown(), QStringList());
}

// Prints the delivery receipt twice from one window: first with nothing ticked, where blanks are
// left for handwriting, then with all boxes ticked, where their texts are printed.
void TstRecibos::apolicePagina()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // This name has 43 characters, three more than the 40 the client box lets a user type.
    const QString nomeLongo = "MARIA APARECIDA DOS SANTOS D'ÁVILA FERREIRA";
    pf.exec("update clientes set nome = ? where codigo = ?", {nomeLongo, d.cliente});
    // Without an end date the validity line must read "01/03/2024 a " and stop there, which is
    // checked below.
    pf.exec("update seguros set final = null where codigo = ?", {d.seguro});
    FixedToday hoje(QDate(2024, 3, 5));
    Rotinas::wn_codseguro_recibo = d.seguro;
    frmReciboApolice w;
    w.show();
    QCOMPARE(texto(&w, "txtCidade"), QStringLiteral(" SANTOS "));
    QCOMPARE(texto(&w, "mskData"), QStringLiteral("05/03/2024"));
    QCOMPARE(texto(&w, "txtRG"), QStringLiteral("12.345.678-9"));
    QCOMPARE(texto(&w, "txtCliente"), nomeLongo); // kept whole, not cut to the box
    // Nothing ticked: blanks and captions only, the name still at "Nome:".
    QVERIFY(w.pode_imprimir());
    QList<print::PlacedText> t = pagina(w);
    QVERIFY(acha(t, "RECIBO DE ENTREGA DE APÓLICE", 6, 1.2));
    // acha compares whole texts, so this proves that the plain title of the other two receipts is
    // absent, although the word is part of this one's title.
    QVERIFY(!acha(t, "RECIBO"));
    QVERIFY(acha(t, "CONFIRMO O RECEBIMENTO DA APÓLICE ACIMA CITADA.", 1.2, 9.5));
    // The blanks are as long as Verdana draws them, in any face.
    const QStringList brancos = linha(t, 11.2);
    QCOMPARE(brancos.size(), 2);
    QVERIFY(brancos[0].endsWith(',') && brancos[1].count('/') == 2);
    const print::PlacedText *cidade = acha(t, brancos[0], 1.2, 11.2);
    // The range depends on the width of the underscores, so it would catch a substitute font whose
    // own metrics were used.
    QVERIFY(cidade && cidade->width > 9.5 && cidade->width < 10.0);
    QCOMPARE(linha(t, 15.8), QStringList{"ASSINATURA"});
    // Ticked values go at 11.0, slightly above the blanks at 11.2; with nothing ticked that height
    // must be empty.
    QCOMPARE(linha(t, 11.0), QStringList());
    QCOMPARE(linha(t, 3.3), (QStringList{"Nome:", nomeLongo}));
    QCOMPARE(linha(t, 5.6), (QStringList{"Vigência:", "01/03/2024 a "}));
    QVERIFY(!acha(t, "Valores"));
    // Every box ticked and edited.
    for (const char *marca : {"chkCidade", "chkData", "chkNome", "chkRG"})
        child<QCheckBox>(&w, marca)->setChecked(true);
    child<QLineEdit>(&w, "txtRG")->setText("99.999.999-9");
    QVERIFY(w.pode_imprimir());
    // Assigning t ends the validity of pointers found in the first page, such as cidade; brancos
    // holds copies and can still be used below.
    t = pagina(w);
    // The date is printed as three separate texts to fit between the slashes. The city keeps its
    // spaces here, unlike in the footers of the other receipts.
    QCOMPARE(linha(t, 11.0), (QStringList{" SANTOS ", "05", "03", "2024"}));
    QVERIFY(acha(t, "2024")->bold);
    // Each group of digits stands inside its part of the date blank, clear
    // of the printed slashes.
    {
        QTemporaryDir dir;
        QPrinter impressora;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(dir.filePath("m.pdf"));
        // A second painter serves only to measure text; it needs the font and size the blank is
        // drawn with, or the limits worked out from it would be wrong.
        print::PagePainter medida(&impressora);
        medida.setFontName("Verdana");
        medida.setFontSize(8);
        const QStringList partes = brancos[1].split('/');
        // The date blank starts at x = 11. Each turn adds the width of one run of underscores to
        // get the end of that part, then the width of a slash to get the start of the next, and
        // the digits must lie between the two.
        double inicio = 11;
        for (int i = 0; i < 3; ++i) {
            const double fim = inicio + medida.textWidth(partes[i]);
            const print::PlacedText *n = acha(t, QStringList{"05", "03", "2024"}[i]);
            QVERIFY(n && n->x >= inicio - 1e-6 && n->x + n->width <= fim + 1e-6);
            inicio = fim + medida.textWidth("/");
        }
    }
    QVERIFY(acha(t, nomeLongo, 1.2, 12.4));
    QVERIFY(acha(t, "99.999.999-9", 1.2, 13.8));
}

// The date matters only when its box is ticked; an impossible date or an empty one then stops
// printing and puts the focus in the box.
void TstRecibos::apoliceDataInvalida()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    Rotinas::wn_codseguro_recibo = d.seguro;
    frmReciboApolice w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The base type is what child looks for, and static_cast does not check the real one, so
    // mskData has to remain a MaskedBox.
    auto *data = static_cast<widgets::MaskedBox *>(child<QLineEdit>(&w, "mskData"));
    data->setText("31/02/2024");
    int dialogos = 0;
    PrinterAnswer impressora([&dialogos](QPrinter *) { ++dialogos; return false; });
    MessageRecorder msgs;
    // Even with 31 February in the box the dialog opens, since an unticked date is not printed.
    clica(&w, "cmdImprimir"); // unticked: not checked
    QCOMPARE(dialogos, 1);
    QVERIFY(msgs.messages().isEmpty());
    child<QCheckBox>(&w, "chkData")->setChecked(true);
    for (const char *ruim : {"31/02/2024", ""}) {
        data->setText(ruim);
        clica(&w, "cmdImprimir");
        QCOMPARE(msgs.texts(), QStringList{"Data inválida."});
        QCOMPARE(QApplication::focusWidget(), data);
        msgs.clear();
    }
    // The one dialog is from the unticked attempt; neither refused date added another.
    QCOMPARE(dialogos, 1);
    // The calendar fills the box and gives the focus back to the description.
    ModalDriver modal;
    // The answer is queued before the click because the calendar is modal and the click does not
    // return until it closes. The chosen day travels in a global that must be set before accept.
    modal.onNext([](QDialog *cal) {
        Rotinas::wc_data_escolhida = "20/03/2024";
        cal->accept();
    });
    clica(&w, "cmdData");
    QCOMPARE(data->text(), QStringLiteral("20/03/2024"));
    QCOMPARE(w.focusWidget(), child<QWidget>(&w, "txtSeguro"));
}

void TstRecibos::impressoraCanceladaNadaDiz()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    Rotinas::wn_codseguro_recibo = d.seguro;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf");
    // With false as its second argument this stands for a printer dialog that was cancelled: no
    // message and no file may follow.
    PrinterToPdf impressora(pdf, false);
    MessageRecorder msgs;
    frmReciboApolice w;
    w.show();
    clica(&w, "cmdImprimir");
    QVERIFY(msgs.messages().isEmpty());
    QVERIFY(!QFile::exists(pdf));
    // A printer that fails is said so, and the window stays.
    PrinterToPdf semPasta(dir.filePath("nao/existe/r.pdf"));
    clica(&w, "cmdImprimir");
    QCOMPARE(msgs.texts(), QStringList{"Erro na seleção da impressora !"});
    QVERIFY(w.isVisible());
}

// The whole route as a user takes it: menu, choice of client and policy, receipt window, and a
// real PDF whose text is read back.
void TstRecibos::peloMenuAteOPdf()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    FixedToday hoje(QDate(2024, 3, 15));
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("fechamento.pdf");
    PrinterToPdf impressora(pdf);
    ModalDriver modal;
    // The two handlers are queued in the order the dialogs will open, and before the menu is
    // triggered, as the modal dialogs block that call.
    modal.onNext([&d](QDialog *janela) {
        auto *picker = qobject_cast<frmSelecionaCliente *>(janela);
        // A failed QVERIFY leaves only this lambda and not the test function, but it does mark the
        // test as failed.
        QVERIFY(picker);
        QCOMPARE(picker->dtaClientes->text("Nome do Cliente"), QStringLiteral("MARIA D'ÁVILA"));
        // The client has four policies, so the cursor is moved to the wanted one and left there;
        // cmdSeleciona takes the current row.
        for (picker->dtaSeguros->moveFirst(); !picker->dtaSeguros->eof(); picker->dtaSeguros->moveNext())
            if (picker->dtaSeguros->value("codigo").toLongLong() == d.seguro)
                break;
        clica(picker, "cmdSeleciona");
    });
    modal.onNext([](QDialog *recibo) {
        QCOMPARE(recibo->objectName(), QStringLiteral("frmReciboFechamento"));
        clica(recibo, "cmdOK");
        clica(recibo, "cmdImprimir");
        // The receipt window stays open after printing, so it has to be closed for the menu call
        // to return.
        clica(recibo, "cmdCancela");
    });
    MessageRecorder msgs;
    QVERIFY(child<QAction>(&principal, "mnuReciboFechamento")->isEnabled());
    child<QAction>(&principal, "mnuReciboFechamento")->trigger();
    QCOMPARE(modal.shown(), (QStringList{"frmSelecionaCliente", "frmReciboFechamento"}));
    QVERIFY(msgs.messages().isEmpty());
    const QString texto = pdfText(pdf);
    for (const char *esperado : {"RECIBO", "MARIA D'ÁVILA", "131.322,51", "Cento e Trinta e Um Mil", "CORRETORA MODELO", "4/4",
                                 "SANTOS, 15/03/2024"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    QList<PdfWord> palavras;
    QList<PdfPage> paginas;
    QVERIFY(readPdf(pdf, &palavras, &paginas));
    QCOMPARE(paginas.size(), 1);
    const PdfWord *titulo = findWord(palavras, "RECIBO");
    const PdfWord *vigencia = findWord(palavras, "Vigência:");
    QVERIFY(titulo && vigencia);
    // Comparing the distance between two words, 5.6 - 1.2 = 4.4, cancels any offset common to the
    // whole page. The margin of 0.3 leaves room for the two texts being set in different sizes.
    QVERIFY(qAbs((vigencia->y - titulo->y) - (5.6 - 1.2)) < 0.3);
}

namespace {

// The three receipts, by number: 0 closing, 1 instalment, 2 delivery.
std::unique_ptr<JanelaRecibo> abre_recibo(int tipo)
{
    if (tipo == 0)
        return std::make_unique<frmReciboFechamento>();
    if (tipo == 1)
        return std::make_unique<frmReciboParcela>();
    // Any number other than 0 or 1 ends up here.
    return std::make_unique<frmReciboApolice>();
}

} // namespace

// Each row states how many characters a box accepts from the keyboard. For the closing receipt,
// boxes of several rows are sampled, among them txtConta11, which is hidden for a posting of four
// instalments.
void TstRecibos::larguras_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<int>("largura");
    QTest::newRow("fechamento txtSeguro") << 0 << "txtSeguro" << 70;
    QTest::newRow("fechamento txtProposta") << 0 << "txtProposta" << 15;
    QTest::newRow("fechamento txtBanco0") << 0 << "txtBanco0" << 3;
    QTest::newRow("fechamento txtAgencia5") << 0 << "txtAgencia5" << 6;
    QTest::newRow("fechamento txtConta11") << 0 << "txtConta11" << 12;
    QTest::newRow("fechamento txtCheque3") << 0 << "txtCheque3" << 6;
    QTest::newRow("parcela txtApolice") << 1 << "txtApolice" << 30;
    // Room for the largest amount with its points, or one pasted with "R$ ".
    QTest::newRow("parcela mskValParcela") << 1 << "mskValParcela" << 40;
    QTest::newRow("parcela txtBanco") << 1 << "txtBanco" << 3;
    QTest::newRow("parcela txtAgencia") << 1 << "txtAgencia" << 6;
    QTest::newRow("parcela txtConta") << 1 << "txtConta" << 12;
    QTest::newRow("parcela txtCheque") << 1 << "txtCheque" << 6;
    QTest::newRow("entrega txtSeguro") << 2 << "txtSeguro" << 70;
    QTest::newRow("entrega txtApolice") << 2 << "txtApolice" << 30;
    QTest::newRow("entrega txtCidade") << 2 << "txtCidade" << 40;
    QTest::newRow("entrega txtRG") << 2 << "txtRG" << 15;
    QTest::newRow("entrega txtCliente") << 2 << "txtCliente" << 40;
}

// Every box takes its width in characters; a longer stored text is shown
// whole, and the user may shorten it but not make it longer again.
void TstRecibos::larguras()
{
    QFETCH(int, tipo);
    QFETCH(QString, caixa);
    QFETCH(int, largura);
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // Eighty characters: Ç, 78 times X and an emoji. The emoji takes two UTF-16 units, so QString
    // counts 81, and a limit that counted units would give a different result.
    const QString longo = QStringLiteral("Ç") + QString(78, QLatin1Char('X')) + QStringLiteral("😀");
    pf.exec("update clientes set nome = ?, numdoc = ? where codigo = ?", {longo, longo, d.cliente});
    pf.exec("update parametros set cidade = ?", {longo});
    pf.exec("update seguros set modelo = ?, apolice = ?, proposta = ? where codigo = ?", {longo, longo, longo, d.seguro});
    Rotinas::wn_codseguro_recibo = d.seguro;
    std::unique_ptr<JanelaRecibo> w = abre_recibo(tipo);
    w->show();
    // The delivery receipt has no "OK" step; the other two fill their instalment boxes only after
    // it.
    if (tipo < 2)
        clica(w.get(), "cmdOK");
    auto *c = child<QLineEdit>(w.get(), caixa);
    QCOMPARE(widgets::charLimit(c), largura);
    const QString antes = c->text();
    c->setFocus();
    c->end(false);
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, "12");
    const int n = widgets::charCount(antes);
    // One character is deleted and two are typed. If the text was over the limit, the typing is
    // refused: 80 in a box of 15 ends at 79. Otherwise what fits is taken: an empty box of 3 ends
    // at 2, and 131.072,01 with its 10 characters ends at 11. qMax covers the empty box, where
    // there is nothing to delete.
    const int esperado = n > largura ? n - 1 : qMin(largura, qMax(n - 1, 0) + 2);
    QCOMPARE(widgets::charCount(c->text()), esperado);
    if (widgets::charCount(antes) > largura)
        QVERIFY(antes.startsWith(longo.left(20)));
}

// Each row names a box and the widget that Enter must lead to. On the closing receipt the path
// runs along a row and then to the next one, and from the last visible row to "Imprimir".
void TstRecibos::enter_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("para");
    QTest::newRow("fechamento txtSeguro") << 0 << "txtSeguro" << "txtProposta";
    QTest::newRow("fechamento txtProposta") << 0 << "txtProposta" << "cmbParcelamento";
    QTest::newRow("fechamento cmbParcelamento") << 0 << "cmbParcelamento" << "cmdOK";
    QTest::newRow("fechamento txtBanco0") << 0 << "txtBanco0" << "txtAgencia0";
    QTest::newRow("fechamento txtAgencia0") << 0 << "txtAgencia0" << "txtConta0";
    QTest::newRow("fechamento txtConta0") << 0 << "txtConta0" << "txtCheque0";
    QTest::newRow("fechamento txtCheque0") << 0 << "txtCheque0" << "txtBanco1";
    QTest::newRow("fechamento txtCheque3") << 0 << "txtCheque3" << "cmdImprimir";
    QTest::newRow("parcela txtSeguro") << 1 << "txtSeguro" << "txtApolice";
    QTest::newRow("parcela txtApolice") << 1 << "txtApolice" << "cmbParcelamento";
    QTest::newRow("parcela cmbParcelamento") << 1 << "cmbParcelamento" << "cmdOK";
    QTest::newRow("parcela cmbParcela") << 1 << "cmbParcela" << "mskValParcela";
    QTest::newRow("parcela mskValParcela") << 1 << "mskValParcela" << "cmbForma";
    QTest::newRow("parcela cmbForma") << 1 << "cmbForma" << "txtBanco";
    QTest::newRow("parcela txtBanco") << 1 << "txtBanco" << "txtAgencia";
    QTest::newRow("parcela txtAgencia") << 1 << "txtAgencia" << "txtConta";
    QTest::newRow("parcela txtConta") << 1 << "txtConta" << "txtCheque";
    QTest::newRow("parcela txtCheque") << 1 << "txtCheque" << "cmdImprimir";
    QTest::newRow("entrega txtSeguro") << 2 << "txtSeguro" << "txtApolice";
    QTest::newRow("entrega txtApolice") << 2 << "txtApolice" << "txtCidade";
    QTest::newRow("entrega txtCidade") << 2 << "txtCidade" << "mskData";
    QTest::newRow("entrega mskData") << 2 << "mskData" << "txtRG";
    QTest::newRow("entrega txtRG") << 2 << "txtRG" << "txtCliente";
    QTest::newRow("entrega txtCliente") << 2 << "txtCliente" << "cmdImprimir";
}

void TstRecibos::enter()
{
    QFETCH(int, tipo);
    QFETCH(QString, de);
    QFETCH(QString, para);
    ProgramFolder pf;
    const Dados d = prepara(pf);
    Rotinas::wn_codseguro_recibo = d.seguro;
    std::unique_ptr<JanelaRecibo> w = abre_recibo(tipo);
    w->show();
    w->activateWindow();
    // QApplication::focusWidget is null while no window of the program is active, so the checks
    // below need this wait.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Boxes of the instalments cannot take the focus while their group is hidden, so "OK" has to
    // come first.
    if (tipo < 2)
        clica(w.get(), "cmdOK");
    auto *origem = child<QWidget>(w.get(), de);
    origem->setFocus();
    // Confirms the starting point, so that a box unable to take the focus is not mistaken for a
    // wrong destination.
    QCOMPARE(QApplication::focusWidget(), origem);
    QTest::keyClick(origem, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), para);
}

// The proposal fills its box to the limit of 15 characters. The policy text has 28 of the 30
// allowed: 22 digits, a space and 5 digits of item.
void TstRecibos::numeroInteiroNaCaixa_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("numero");
    QTest::newRow("proposta") << 0 << "txtProposta" << "880012345678901";
    QTest::newRow("apolice da parcela") << 1 << "txtApolice" << "0531000123456789012345 99999";
    QTest::newRow("apolice da entrega") << 2 << "txtApolice" << "0531000123456789012345 99999";
}

// A number as wide as its box is seen whole, not scrolled.
void TstRecibos::numeroInteiroNaCaixa()
{
    QFETCH(int, tipo);
    QFETCH(QString, caixa);
    QFETCH(QString, numero);
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // The part before the space is stored as policy number and the rest as item; the window joins
    // them again with a space. For the proposal, which has no space, the item becomes empty.
    pf.exec("update seguros set proposta = ?, apolice = ?, item = ? where codigo = ?",
            {numero, numero.section(' ', 0, 0), numero.section(' ', 1), d.seguro});
    Rotinas::wn_codseguro_recibo = d.seguro;
    std::unique_ptr<JanelaRecibo> w = abre_recibo(tipo);
    w->show();
    auto *c = child<QLineEdit>(w.get(), caixa);
    QCOMPARE(c->text(), numero);
    // Asks for 10 pixels beyond the text itself, since a line edit loses some of its width to
    // frame and margins.
    const int precisa = c->fontMetrics().horizontalAdvance(numero) + 10;
    QVERIFY2(c->width() >= precisa, qPrintable(QString("%1 < %2").arg(c->width()).arg(precisa)));
}

void TstRecibos::mascarasVaziasEmBranco_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("placa");
    // Older files left the places blank instead of "_".
    for (const auto &[nome, cpf, placa] : {std::tuple{"com _", "___.___.___-__", "___-____"},
                                           std::tuple{"em branco", "   .   .   -  ", "   -    "}}) {
        // Two ways of storing an empty mask times three receipts make six rows.
        QTest::addRow("fechamento %s", nome) << 0 << QString(cpf) << QString(placa);
        QTest::addRow("parcela %s", nome) << 1 << QString(cpf) << QString(placa);
        QTest::addRow("entrega %s", nome) << 2 << QString(cpf) << QString(placa);
    }
}

// A CPF, CNPJ or plate never typed is stored as its mask's placeholders; the
// boxes and the page show it blank, and the description has no plate.
void TstRecibos::mascarasVaziasEmBranco()
{
    QFETCH(int, tipo);
    QFETCH(QString, cpf);
    QFETCH(QString, placa);
    ProgramFolder pf;
    const Dados d = prepara(pf);
    pf.exec("update clientes set cpf = ? where codigo = ?", {cpf, d.cliente});
    pf.exec("update seguros set placa = ? where codigo = ?", {placa, d.seguro});
    // The brokerage's number is left alone so that its receipt can still be printed at the end.
    pf.exec("update produtores set cpf = ? where nome = 'JOAO'", {cpf});
    Rotinas::wn_codseguro_recibo = d.seguro;
    std::unique_ptr<JanelaRecibo> w = abre_recibo(tipo);
    w->show();
    QCOMPARE(texto(w.get(), "txtSeguro"), QStringLiteral("GOL 1.0 2019/2020"));
    if (tipo < 2) {
        clica(w.get(), "cmdOK");
        child<QRadioButton>(w.get(), "optProdutor")->setChecked(true);
    }
    MessageRecorder msgs;
    if (tipo < 2) {
        // The producer's number is only its mask: said, and nothing printed.
        QVERIFY(!w->pode_imprimir());
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY(msgs.texts().first().startsWith("O CPF do produtor JOÃO DA SILVA PRODUTOR não está preenchido."));
        msgs.clear();
        // With the brokerage as issuer the same window may print, so the refusal came from the
        // producer's number and not from the client's empty CPF.
        child<QRadioButton>(w.get(), "optCorretora")->setChecked(true);
    }
    QVERIFY(w->pode_imprimir());
    const QList<print::PlacedText> t = pagina(*w);
    // The client's line keeps its caption and gets an empty value beside it.
    QCOMPARE(linha(t, 3.7), (QStringList{"CPF:", ""}));
    // The trailing space matters: the issuer's number is printed as one text with its caption, so
    // this would be that line without a number.
    QVERIFY(!acha(t, "CPF: "));
    for (const print::PlacedText &p : t)
        QVERIFY2(!p.text.contains(cpf) && !p.text.contains(placa), qPrintable(p.text));
    QVERIFY(msgs.messages().isEmpty());
}

// The moc file included after this line holds the meta-object code that Q_OBJECT requires. The
// class is defined in this source and not in a header, so that code can be compiled only here,
// after the definition.
DALMOR_TEST_MAIN(TstRecibos)
#include "tst_recibos.moc"
