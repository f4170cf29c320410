/*
 * Checks the printed reports of the four commission windows: to receive, received, to pay and
 * paid. A test seeds commissions through Corretora, opens a window with abre, reads the list with
 * cmdOK and prints with cmdImprime. The helper imprime copies the report's document before closing
 * it, and textos pulls out the printed values of one field, so paper and screen can be compared.
 * The tests cover the rows and totals, hidden amounts, order, filter, positions and rounding, as
 * well as progress and cancelling.
 */
#include "support.h"

#include "accounts/frmComissoesPagar.h"
#include "accounts/frmComissoesPagas.h"
#include "accounts/frmComissoesReceber.h"
#include "accounts/frmComissoesRecebidas.h"
#include "platform/db/datacontrol.h"
#include "platform/report/reportwindow.h"
#include "platform/widgets/maskedbox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace testsupport;
using contas::Conta;
using contas::ListaComissoes;

namespace {

// Seeds one insurer, one producer, one client and one policy, to which the commissions added later
// belong.
struct Corretora {
    ProgramFolder pf;
    qint64 seguro = 0;
    Corretora()
    {
        pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
        // Later inserts refer to PEDRO as producer 2 and to PORTO SEGURO as insurer 1 by number,
        // so these codes depend on what a new file already holds and on no other row being added
        // before them.
        pf.insert("insert into produtores (nome, corretora) values ('PEDRO', '0')");
        const qint64 cliente = pf.insert("insert into clientes (nome) values ('JOSE DA SILVA')");
        seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, apolice, item) "
                           "values (?, '1', 1, 1, 2, 'GOL', '5310', '2')", {cliente});
    }
    // Adds a commission on the seeded policy, always instalment 3 and reason 1. Leaving rec out
    // binds a null dtrecebe, a commission not yet received; dtpaga is not set here, so a test that
    // needs it updates the rows afterwards.
    void comissao(const QString &cliente, const QString &venc, double corr, double pro, const QVariant &rec = {},
                  qint64 seguradora = 1, qint64 produtor = 2)
    {
        pf.exec("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, vlcorretora, "
                "vlprodutor, codprodutor, motivo, dtrecebe) values (?, ?, 'GOL ABC-1234', 1, ?, ?, 3, ?, ?, ?, 1, ?)",
                {seguro, cliente, seguradora, venc, corr, pro, produtor, rec});
    }
};

// Returns the window already shown, through the base class the four share, so that one test body
// serves every account. The caller owns it.
std::unique_ptr<ListaComissoes> abre(Conta c)
{
    std::unique_ptr<ListaComissoes> w;
    switch (c) {
    case Conta::Receber: w = std::make_unique<frmComissoesReceber>(); break;
    case Conta::Recebidas: w = std::make_unique<frmComissoesRecebidas>(); break;
    case Conta::Pagar: w = std::make_unique<frmComissoesPagar>(); break;
    case Conta::Pagas: w = std::make_unique<frmComissoesPagas>(); break;
    }
    w->show();
    return w;
}

// What is kept of a report after its window has closed.
struct Impresso {
    QString janela;
    QString titulo;
    report::Document doc;
};

// Presses cmdImprime and returns once the report has been shown and closed. The handler is set
// before the click because the modal dialog holds the click until it closes, so the result is
// filled by the time clica returns.
Impresso imprime(QWidget *w)
{
    Impresso a;
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        auto *r = qobject_cast<report::ReportWindow *>(d);
        // Inside the lambda a failed QVERIFY leaves just the lambda, with the result still empty,
        // and marks the test as failed.
        QVERIFY(r);
        a.janela = d->objectName();
        a.titulo = d->windowTitle();
        a.doc = r->document();
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
    });
    clica(w, "cmdImprime");
    return a;
}

// Gathers the texts of one source field over the pages in order, so a list column comes back as
// its printed rows and a total as a single entry.
QStringList textos(const report::Document &doc, const QString &fonte)
{
    QStringList out;
    for (const report::Page &p : doc.pages)
        for (const report::Placed *i : p.fromSource(fonte))
            out << i->text;
    return out;
}

} // namespace

class TstRelatorioComissoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void relatorioDeCadaJanela_data();
    void relatorioDeCadaJanela();
    void semValoresDaCorretora();
    void ordemEscolhidaSemOrdenar();
    void listaVaziaNaoImprime();
    void dataRecusadaImprimeUltimoFiltro();
    void posicoesDaLinha();
    void meioCentavoSomaOQueAsLinhasMostram();
    void imprimirMostraOQueLeECancela_data();
    void imprimirMostraOQueLeECancela();
};

// Here janela is the title of the window and titulo the heading on the page, which differ for
// "pagar". The last two columns are the heading of the date column and the field that fills it.
void TstRelatorioComissoes::relatorioDeCadaJanela_data()
{
    QTest::addColumn<int>("conta");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("campo");
    // The enum travels as an int, a type Qt Test can store in a column without registering it.
    QTest::newRow("receber") << int(Conta::Receber) << "dtrComissoesReceber" << "Relatório de Comissões a Receber"
                             << "Relatório de Comissões a Receber" << "Previsão Recebimento" << "dtvenc";
    QTest::newRow("recebidas") << int(Conta::Recebidas) << "dtrComissoesRecebidas" << "Relatório de Comissões Recebidas"
                               << "Relatório de Comissões Recebidas" << "Data Recebimento" << "dtrec";
    QTest::newRow("pagar") << int(Conta::Pagar) << "dtrComissoesPagar" << "Relatório de Comissões a Pagar"
                           << "Relatório de Comissões Recebidas a Pagar para Produtores" << "Data Recebimento" << "dtrec";
    QTest::newRow("pagas") << int(Conta::Pagas) << "dtrComissoesPagas" << "Relatório de Comissões Pagas para Produtores"
                           << "Relatório de Comissões Pagas para Produtores" << "Data Pagamento" << "dtpag";
}

void TstRelatorioComissoes::relatorioDeCadaJanela()
{
    QFETCH(int, conta);
    QFETCH(QString, nome);
    QFETCH(QString, janela);
    QFETCH(QString, titulo);
    QFETCH(QString, data);
    QFETCH(QString, campo);
    Corretora c;
    c.comissao("JOSE DA SILVA", "2024-03-10", 1234.5, 30);
    // A row whose insurer, producer and policy are gone still prints.
    c.comissao("ANA", "2024-03-11", 10, 5, {}, 77, 88);
    // ANA now points to insurer 77, producer 88 and policy 999, and none of them exists. A query
    // that demanded a match would drop her row, and the count of 2 below would fail.
    c.pf.exec("update comissoes set codseguro = 999 where cliente = 'ANA'");
    // Both dates are set first and then cleared where the window needs it: "receber" lists what
    // has not been received, "pagar" what has been received but not paid.
    c.pf.exec("update comissoes set dtrecebe = '2024-04-01', dtpaga = '2024-04-02'");
    if (Conta(conta) == Conta::Receber)
        c.pf.exec("update comissoes set dtrecebe = null");
    if (Conta(conta) == Conta::Pagar)
        c.pf.exec("update comissoes set dtpaga = null");
    auto w = abre(Conta(conta));
    clica(w.get(), "cmdOK");
    QCOMPARE(w->dtaComissoes->recordCount(), 2);
    const Impresso a = imprime(w.get());
    QCOMPARE(a.janela, nome);
    QCOMPARE(a.titulo, janela);
    QCOMPARE(a.doc.pages.size(), 1);
    const report::Page &p = a.doc.pages.first();
    QVERIFY(p.find(titulo));
    QVERIFY(p.find(data));
    QCOMPARE(textos(a.doc, "comissoes_cliente"), (QStringList{"JOSE DA SILVA", "ANA"}));
    QCOMPARE(textos(a.doc, "mostravlcorr"), (QStringList{"1.234,50", "10,00"}));
    QCOMPARE(textos(a.doc, "nome_seguradora"), (QStringList{"PORTO SEGURO", ""}));
    QCOMPARE(textos(a.doc, "nome_produtor"), (QStringList{"PEDRO", ""}));
    // The policy number and its item are joined as "5310/2"; with the policy gone the cell is
    // blank, with no stray slash.
    QCOMPARE(textos(a.doc, "mostra_apolice"), (QStringList{"5310/2", ""}));
    // Branch and reason come from codes held in the commission itself, so they still print for
    // ANA.
    QCOMPARE(textos(a.doc, "nome_ramo"), (QStringList{"Auto", "Auto"}));
    QCOMPARE(textos(a.doc, "motivo_motivos"), (QStringList{"Lançamento normal", "Lançamento normal"}));
    QCOMPARE(textos(a.doc, "parcela"), (QStringList{"3", "3"}));
    QCOMPARE(textos(a.doc, "comissoes_seguro"), (QStringList{"GOL ABC-1234", "GOL ABC-1234"}));
    QCOMPARE(textos(a.doc, campo).size(), 2);
    // The totals include the row with the missing records: 1234,50 + 10,00 = 1.244,50 for the
    // broker and 30,00 + 5,00 = 35,00 for the producers.
    QVERIFY(p.find("R$ 1.244,50"));
    QVERIFY(p.find("R$ 35,00"));
}

void TstRelatorioComissoes::semValoresDaCorretora()
{
    Corretora c;
    c.comissao("JOSE DA SILVA", "2024-03-10", 70, 30);
    auto w = abre(Conta::Receber);
    clica(w.get(), "cmdOK");
    // Chosen after the list was read, Option2 blanks the broker's amounts on paper and brings
    // their total to R$ 0,00, while the producer's 30,00 still prints.
    clica(w.get(), "Option2");
    const Impresso a = imprime(w.get());
    QCOMPARE(textos(a.doc, "mostravlcorr"), QStringList{""});
    QCOMPARE(textos(a.doc, "mostravlpro"), QStringList{"30,00"});
    const report::Page &p = a.doc.pages.first();
    QVERIFY(p.find("R$ 0,00"));
    QVERIFY(p.find("R$ 30,00"));
}

void TstRelatorioComissoes::ordemEscolhidaSemOrdenar()
{
    Corretora c;
    c.comissao("MARIA", "2024-03-10", 1, 0);
    c.comissao("ANA", "2024-03-11", 2, 0);
    auto w = abre(Conta::Receber);
    clica(w.get(), "cmdOK");
    // The order is changed without pressing cmdOK again. The report follows the new choice and
    // puts ANA first, while the list on screen keeps the order in which it was read.
    clica(w.get(), "optCliente");
    const Impresso a = imprime(w.get());
    QCOMPARE(textos(a.doc, "comissoes_cliente"), (QStringList{"ANA", "MARIA"}));
    QCOMPARE(valores(w->dtaComissoes, "comissoes_cliente"), (QStringList{"MARIA", "ANA"}));
}

// With no commissions seeded, printing an empty list must do nothing at all: no report and no
// message.
void TstRelatorioComissoes::listaVaziaNaoImprime()
{
    Corretora c;
    MessageRecorder rec;
    ModalDriver modal;
    auto w = abre(Conta::Pagas);
    clica(w.get(), "cmdOK");
    clica(w.get(), "cmdImprime");
    QVERIFY(modal.shown().isEmpty());
    QVERIFY(rec.messages().isEmpty());
}

// A period refused for a bad date leaves the filter that ran: the report
// prints what the list shows.
void TstRelatorioComissoes::dataRecusadaImprimeUltimoFiltro()
{
    Corretora c;
    c.comissao("MARIA", "2024-03-10", 1, 0);
    c.comissao("ANA", "2024-05-11", 2, 0);
    MessageRecorder rec;
    auto w = abre(Conta::Receber);
    clica(w.get(), "chkPeriodo");
    child<widgets::MaskedBox>(w.get(), "mskInicio")->setText("01/03/2024");
    child<widgets::MaskedBox>(w.get(), "mskFinal")->setText("31/03/2024");
    clica(w.get(), "cmdOK");
    // Month 13 makes the second cmdOK fail, so the boxes now hold a period that was never applied.
    child<widgets::MaskedBox>(w.get(), "mskFinal")->setText("31/13/2024");
    clica(w.get(), "cmdOK");
    QCOMPARE(rec.texts(), QStringList{"Data de final da consulta inválida."});
    const Impresso a = imprime(w.get());
    // Just MARIA, due in March: ANA, due in May, would also appear if the report dropped the
    // period after the refusal.
    QCOMPARE(textos(a.doc, "comissoes_cliente"), QStringList{"MARIA"});
}

void TstRelatorioComissoes::posicoesDaLinha()
{
    Corretora c;
    c.comissao("JOSE DA SILVA", "2024-03-10", 70, 30);
    auto w = abre(Conta::Receber);
    clica(w.get(), "cmdOK");
    const Impresso a = imprime(w.get());
    const report::Page &p = a.doc.pages.first();
    // Positions are expected in twips, 500 of margin plus the offset inside the page; moving a
    // field in the report's layout means changing these numbers too.
    const double margem = report::fromTwips(500);
    auto esquerda = [&](const QString &fonte) { return p.fromSource(fonte).value(0)->rect.left(); };
    QCOMPARE(esquerda("comissoes_cliente"), margem + report::fromTwips(3655));
    QCOMPARE(esquerda("nome_produtor"), margem + report::fromTwips(6515));
    QCOMPARE(esquerda("mostra_apolice"), margem + report::fromTwips(9375));
    // The policy number's box ends at the right rule, the reason's before the insurer's.
    const report::Placed *apolice = p.fromSource("mostra_apolice").value(0);
    // The small tolerance absorbs the rounding of converting twips to floating point; the right
    // rule lies 10767 twips from the margin.
    QVERIFY(apolice->rect.right() <= margem + report::fromTwips(57 + 10710) + 1e-9);
    QVERIFY(p.fromSource("motivo_motivos").value(0)->rect.right() < p.fromSource("nome_seguradora").value(0)->rect.left());
    QCOMPARE(p.fromSource("mostravlcorr").value(0)->align, report::Align::Right);
    // The second line of a commission lies below the first.
    QVERIFY(p.fromSource("motivo_motivos").value(0)->rect.top() > p.fromSource("comissoes_cliente").value(0)->rect.top());
    QCOMPARE(p.fromSource("dtvenc").value(0)->text, QStringLiteral("10/03/2024"));
    QVERIFY(p.find("Total Corretora"));
}

// Amounts a file from Quorel may hold with a half cent show, total and print
// alike: each total, on screen and on paper, adds the rows shown above it.
void TstRelatorioComissoes::meioCentavoSomaOQueAsLinhasMostram()
{
    Corretora c;
    // Halves go to the even cent, judged on the decimal digits: 0,125 gives 0,12 and 1,005 gives
    // 1,00, but 2,675 gives 2,68 and 0,135 gives 0,14. In binary 2.675 lies slightly below the
    // half, so rounding the raw double would give 2,67.
    c.comissao("ANA", "2024-03-10", 0.125, 2.675);
    c.comissao("BETO", "2024-03-11", 1.005, 2.675);
    c.comissao("CAIO", "2024-03-12", 8602648.585, 0.135);
    auto w = abre(Conta::Receber);
    clica(w.get(), "cmdOK");
    const QStringList corretora{"0,12", "1,00", "8.602.648,58"};
    const QStringList produtor{"2,68", "2,68", "0,14"};
    QCOMPARE(valores(w->dtaComissoes, "mostravlcorr"), corretora);
    QCOMPARE(valores(w->dtaComissoes, "mostravlpro"), produtor);
    // The sum of the rounded rows: 0,12 + 1,00 + 8.602.648,58 = 8.602.649,70. Adding first and
    // rounding afterwards would start from 8.602.649,715 and no longer match the rows.
    QCOMPARE(child<QLabel>(w.get(), "lblTotCorretora")->text(), QStringLiteral("8.602.649,70"));
    // Likewise 2,68 + 2,68 + 0,14 = 5,50, where the unrounded amounts add up to 5,485.
    QCOMPARE(child<QLabel>(w.get(), "lblTotProdutores")->text(), QStringLiteral("5,50"));
    const Impresso a = imprime(w.get());
    QCOMPARE(textos(a.doc, "mostravlcorr"), corretora);
    QCOMPARE(textos(a.doc, "mostravlpro"), produtor);
    QCOMPARE(textos(a.doc, "vlcorr"), QStringList{"R$ 8.602.649,70"});
    QCOMPARE(textos(a.doc, "vlpro"), QStringList{"R$ 5,50"});
}

void TstRelatorioComissoes::imprimirMostraOQueLeECancela_data()
{
    QTest::addColumn<QString>("cancelaEm"); // the step whose "Cancelar" is pressed; empty: none
    // An empty text matches no step, so nothing is cancelled and the report opens.
    QTest::newRow("até o fim") << QString();
    QTest::newRow("cancelado na leitura") << QStringLiteral("Lendo os dados do relatório...");
    QTest::newRow("cancelado ao preparar") << QStringLiteral("Preparando o relatório...");
}

// "Imprimir" reads every row before the report opens: the wait cursor, a
// progress that follows the rows the list counted, and a cancel that opens
// nothing and says nothing.
void TstRelatorioComissoes::imprimirMostraOQueLeECancela()
{
    QFETCH(QString, cancelaEm);
    Corretora c;
    // 3000 rows give the progress something to count; they are inserted by one recursive query
    // instead of 3000 calls.
    c.pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
              "insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, vlcorretora, "
              "vlprodutor, codprodutor, motivo) select ?, 'JOSE DA SILVA', 'GOL', 1, 1, '2024-03-10', 1, 70, 30, 2, 1 "
              "from n",
              {c.seguro});
    auto w = abre(Conta::Receber);
    clica(w.get(), "cmdOK");
    QCOMPARE(w->dtaComissoes->recordCount(), 3000);
    // Once true it stays true, so a single step without the wait cursor is enough to fail the
    // test.
    bool semCursor = false;
    const ProgressAnswer passos([&](const QString &texto) {
        semCursor = semCursor || !QApplication::overrideCursor();
        // False presses "Cancelar" at the step whose text was chosen; the other steps go on.
        return texto != cancelaEm;
    });
    MessageRecorder mensagens;
    ModalDriver modal;
    // Used just in the full run, where the report does open and must be closed for the click to
    // return.
    modal.onNext([](QDialog *d) { d->reject(); });
    clica(w.get(), "cmdImprime");
    QVERIFY(!semCursor);
    // The cursor must be given back on every way out, cancelled or not.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!passos.steps().isEmpty());
    QCOMPARE(passos.steps().first().text, QStringLiteral("Lendo os dados do relatório..."));
    // A busy bar while the keys are read, then one that follows the rows.
    const auto contadas = std::find_if(passos.steps().cbegin(), passos.steps().cend(),
                                       [](const ProgressAnswer::Step &s) { return s.total > 0; });
    // A cancel during the reading may come before the counted bar appears, so that case makes no
    // demand on it. In the others the bar's total must be the 3000 rows the list counted.
    if (cancelaEm != QStringLiteral("Lendo os dados do relatório...")) {
        QVERIFY(contadas != passos.steps().cend());
        QCOMPARE(contadas->total, 3000);
        QCOMPARE(contadas->text, QStringLiteral("Lendo os dados do relatório..."));
    }
    QVERIFY(mensagens.messages().isEmpty());
    // One dialog, the report, in the full run; none after a cancel at either step.
    QCOMPARE(modal.shown().size(), cancelaEm.isEmpty() ? 1 : 0);
}

// As the class is declared in this .cpp, the code generated by moc is included after it.
DALMOR_TEST_MAIN(TstRelatorioComissoes)
#include "tst_relatorio_comissoes.moc"
