/*
 * Runs the four commission lists (to receive, received, to pay, paid) through their windows on a
 * database made for the test, checking the file, the totals and the messages. A test typically
 * builds a Corretora, opens a list with consultada and clicks buttons; handlers queued on
 * ModalDriver before the click fill in dialogs, while MessageRecorder and ProgressAnswer answer
 * questions and progress. SQL run on the same file after a list was read plays the other station.
 * The long-list tests compare the pages shown with what SQLite returns for the window's own
 * statement. Process-wide settings are put back by init or by the test.
 */
#include "support.h"

#include "accounts/frmComissoesPagar.h"
#include "accounts/frmComissoesPagas.h"
#include "accounts/frmComissoesReceber.h"
#include "accounts/frmComissoesRecebidas.h"
#include "common/rotinas.h"
#include "comissoes/chamador_comissao.h"
#include "platform/db/datacontrol.h"
#include "platform/help/helpwindow.h"
#include "platform/money/money.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QtTest>
#include <thread>
#include <memory>

using namespace testsupport;
using contas::Conta;
using contas::ListaComissoes;
using widgets::MaskedBox;

namespace {

// Passed to FixedToday, it fixes the dates the dialogs propose: settlement on 15/04/2024 and a
// balance due one month later, on 15/05/2024. The expected strings in the tests depend on it.
const QDate hoje(2024, 4, 15);

// A brokerage with one insurer, one producer and one client's policy.
struct Corretora {
    // Declared first so that it is built before the constructor body inserts into it. Each
    // Corretora has its own ProgramFolder, so tests do not see one another's rows.
    ProgramFolder pf;
    qint64 seguradora = 0;
    qint64 produtor = 0;
    qint64 seguro = 0;
    Corretora()
    {
        seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
        // Inserted after PORTO SEGURO although it comes first by name: a combo filled in order of
        // insertion would fail the check that item 0 is ALLIANZ.
        pf.insert("insert into seguradoras (nome) values ('ALLIANZ')");
        produtor = pf.insert("insert into produtores (nome, corretora) values ('PEDRO', '0')");
        // The brokerage's own producer row is renamed, found by corretora = '1', and not inserted.
        // filtroDeProdutorECorretora later picks it in the combo by this name.
        pf.exec("update produtores set nome = 'CORRETORA' where corretora = '1'");
        const qint64 cliente = pf.insert("insert into clientes (nome) values ('JOSE DA SILVA')");
        seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, apolice, item) "
                           "values (?, '1', 1, ?, ?, 'GOL', 'ABC-1234', '5310', '2')",
                           {cliente, seguradora, produtor});
    }
    // Inserts one row for the policy and returns its codcomissao. The dates decide which lists
    // show it: with neither, it is still to receive; with dtrec, it is received and, if there is a
    // producer part, to pay; with both, it is received and paid. A default QVariant binds NULL,
    // which is how an unset date is stored.
    qint64 comissao(const QString &vencimento, double vlcorr, double vlpro, const QVariant &dtrec = {},
                    const QVariant &dtpaga = {}, const QString &cliente = "JOSE DA SILVA")
    {
        return pf.insert("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                         "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                         "values (?, ?, 'GOL ABC-1234', 1, ?, ?, 1, ?, ?, ?, 1, ?, ?)",
                         {seguro, cliente, seguradora, vencimento, vlcorr, vlpro, produtor, dtrec, dtpaga});
    }
    // A column name cannot be a bound value, so it is put into the statement as text; callers pass
    // fixed column names. The result is null both for a null column and for a row that is gone,
    // and the deletion checks use the latter by asking for codcomissao itself.
    QVariant coluna(qint64 id, const QString &coluna) const
    {
        return pf.scalar(QStringLiteral("select %1 from comissoes where codcomissao = ?").arg(coluna), {id});
    }
};

// Maps each Conta to its window class and returns it as the common base, so a test can run the
// same steps on any of the four lists. There is no default label, which lets a compiler report a
// Conta value added later and not handled.
std::unique_ptr<ListaComissoes> nova(Conta c)
{
    switch (c) {
    case Conta::Receber: return std::make_unique<frmComissoesReceber>();
    case Conta::Recebidas: return std::make_unique<frmComissoesRecebidas>();
    case Conta::Pagar: return std::make_unique<frmComissoesPagar>();
    case Conta::Pagas: return std::make_unique<frmComissoesPagas>();
    }
    return {};
}

// A window shown and active, as the main window leaves it.
std::unique_ptr<ListaComissoes> janela(Conta c)
{
    auto w = nova(c);
    w->show();
    w->activateWindow();
    // Qt gives a widget the keyboard focus only in the active window, so the hasFocus checks and
    // typed keys of the tests need this wait. A helper that returns a value cannot use QVERIFY,
    // hence a warning in place of a failure.
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    return w;
}

// A window shown and queried with no filter.
std::unique_ptr<ListaComissoes> consultada(Conta c)
{
    // The click on "cmdOK" is what reads the list; before it the window shows its filters alone.
    // The caller owns the window, and letting the pointer go closes it.
    auto w = janela(c);
    clica(w.get(), "cmdOK");
    return w;
}

QString label(QWidget *w, const char *nome)
{
    return child<QLabel>(w, nome)->text();
}

// Rows and the two totals of each window.
QString estado(Conta c)
{
    // Opens a new window for each call, so the figures come from the file as it is now and not
    // from a list read earlier. One open commission of 70,00 and 30,00 gives "1 [70,00] [30,00]";
    // an empty list gives "0 [] []", since its totals are blank and not "0,00".
    auto w = consultada(c);
    return QStringLiteral("%1 [%2] [%3]")
        .arg(w->dtaComissoes->recordCount())
        .arg(label(w.get(), "lblTotCorretora"), label(w.get(), "lblTotProdutores"));
}

// The order is to receive, received, to pay, paid, and the expected lists in
// caminhoCompletoDeUmaComissao follow it. A row can count twice: received and unpaid, it is in the
// second and third entries; received and paid, in the second and fourth.
QStringList estados()
{
    return {estado(Conta::Receber), estado(Conta::Recebidas), estado(Conta::Pagar), estado(Conta::Pagas)};
}

} // namespace

// QtTest finds the tests through these private slots, so a new test has to be declared here as
// well as defined. A slot whose name ends in _data supplies the rows for the slot of the same name
// without the ending, which then runs once per row.
class TstContas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void abrePeloMenuPrincipal_data();
    void abrePeloMenuPrincipal();
    void caminhoCompletoDeUmaComissao();
    void recebimentoMostraPartesESaldos();
    void saldoConferidoDeNovoAoConfirmar();
    void somaZeroRecusada();
    void cancelaNaoGravaNemAtualiza();
    void falhaNoSaldoNaoGravaNada();
    void pagarRecusasDaJanelaDeRecebidas();
    void acertoFeitoPorOutroNaoGravaDeNovo_data();
    void acertoFeitoPorOutroNaoGravaDeNovo();
    void acertoDeLinhaMudadaComODialogoAberto_data();
    void acertoDeLinhaMudadaComODialogoAberto();
    void estornoSemPagamentoRecusado();
    void exclusaoDeLinhaRecebidaPorOutroRecusada();
    void listaVaziaNaoPerguntaNada();
    void periodoInvalidoMantemUltimoFiltro();
    void filtroDeProdutorECorretora();
    void filtrosDeClienteEApolice();
    void detalhesDaLinhaAtual();
    void abertoPorNomeComOChamador();
    void ajudaDasJanelas();
    void listasLidasNaOrdemDosIndices_data();
    void listasLidasNaOrdemDosIndices();
    void consultaLeSoAPrimeiraPagina_data();
    void consultaLeSoAPrimeiraPagina();
    void consultaCanceladaMantemListaETotais_data();
    void consultaCanceladaMantemListaETotais();
    void cliqueDuranteAConsultaDescartado();
    void ordenarCanceladoMostraAOrdemDasLinhas();
    void listaDevolvidaNaoRepeteNemEscondeLinhas_data();
    void listaDevolvidaNaoRepeteNemEscondeLinhas();
    void cadaOrdemLeAsLinhasDoSQLite_data();
    void cadaOrdemLeAsLinhasDoSQLite();
    void moverPelaListaLongaLeUmaVez();
    void totaisSoComAListaInteira();
    void primeiraPaginaDecideComAsLinhasQueAbrange();
    void movimentoCanceladoFicaNaLinha();
    void arquivoEmUsoNaoDizExcluido();
    void exclusaoNaListaLongaFicaNaLinha();
};

// QtTest calls this before each test function and before each data row. Both pointers are
// process-wide, and abertoPorNomeComOChamador sets the second to an object on its own stack, which
// must not be reached by the next test.
void TstContas::init()
{
    janelas::gancho() = nullptr;
    Rotinas::wo_chamador_comissao = nullptr;
}

// Each row names a command of the main window, the objectName of the dialog it must open and that
// dialog's title. The first command is a button and the other three are menu entries, all run
// through frmPrincipal::executa.
void TstContas::abrePeloMenuPrincipal_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("botão") << "cmdComissoes" << "frmComissoesReceber" << "Comissões a Receber";
    QTest::newRow("recebidas") << "mnuComissoesRecebidas" << "frmComissoesRecebidas" << "Comissões Recebidas";
    QTest::newRow("pagar") << "mnuPagar" << "frmComissoesPagar" << "Comissões Recebidas a Pagar para Produtores";
    QTest::newRow("pagas") << "mnuPagas" << "frmComissoesPagas" << "Comissões Pagas para Produtores";
}

// The modal window runs inside executa, so the checks are made in the queued handler and the
// handler must end with "cmdVoltar" for executa to return. The period box ticked with empty dates
// makes the first query fail, which shows that a refused query leaves the result area hidden;
// unticked, the same button shows it.
void TstContas::abrePeloMenuPrincipal()
{
    QFETCH(QString, comando);
    QFETCH(QString, janela);
    QFETCH(QString, titulo);
    Corretora c;
    c.comissao("2024-03-10", 70, 30, "2024-03-20", "2024-03-25");
    frmPrincipal w;
    QVERIFY(w.carrega(c.pf.path()));
    ModalDriver modal;
    MessageRecorder rec;
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), janela);
        QCOMPARE(d->windowTitle(), titulo);
        // Until the first "Consulta" only the filters and "Voltar" show.
        QVERIFY(!child<QWidget>(d, "fraConsulta")->isVisible());
        QVERIFY(child<QWidget>(d, "cmdVoltar")->isVisible());
        QVERIFY(!child<QWidget>(d, "mskInicio")->isVisible());
        clica(d, "chkPeriodo");
        QVERIFY(child<QWidget>(d, "mskInicio")->isVisible());
        clica(d, "cmdOK");
        QCOMPARE(rec.texts(), QStringList{"Data de início da consulta inválida."});
        QVERIFY(!child<QWidget>(d, "fraConsulta")->isVisible());
        clica(d, "chkPeriodo");
        clica(d, "cmdOK");
        QVERIFY(child<QWidget>(d, "fraConsulta")->isVisible());
        QCOMPARE(child<QComboBox>(d, "cmbSeguradoras")->itemText(0), QStringLiteral("ALLIANZ"));
        clica(d, "cmdVoltar");
    });
    w.executa(comando);
    QCOMPARE(modal.shown(), QStringList{janela});
}

// Posted, received with a balance row, paid with a balance row, the balance
// paid, the receipt's balance received; then back by each reversal and
// deletion. Each step checks the four lists and their totals.
void TstContas::caminhoCompletoDeUmaComissao()
{
    Corretora c;
    FixedToday dia(hoje);
    const qint64 a = c.comissao("2024-03-10", 70, 30);
    // One row of 70,00 and 30,00, neither received nor paid, is in the first list alone.
    QCOMPARE(estados(), (QStringList{"1 [70,00] [30,00]", "0 [] []", "0 [] []", "0 [] []"}));

    MessageRecorder rec;
    ModalDriver modal;
    // Received 90,00 of 100,00; the balance goes to a new row.
    {
        auto w = consultada(Conta::Receber);
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmReceberComissao"));
            // 90,00 of 100,00 is split by the row's shares of 70 % and 30 %: 63,00 and 27,00 stay
            // on this row, and the remaining 7,00 and 3,00 go to the new one.
            digita(d, "mskTotal", "90");
            clica(d, "optGeraSaldo");
            QCOMPARE(texto(d, "mskDataSaldo"), QStringLiteral("15/05/2024"));
            clica(d, "cmdConfirma");
        });
        clica(w.get(), "cmdReceber");
        QCOMPARE(rec.texts(), QStringList{"Confirma Recebimento ?"});
        QCOMPARE(rec.last().title, QStringLiteral("Salvar"));
        // The list is read again at once.
        QCOMPARE(w->dtaComissoes->recordCount(), 1);
        QCOMPARE(label(w.get(), "lblTotCorretora"), QStringLiteral("7,00"));
    }
    QCOMPARE(c.coluna(a, "dtrecebe").toString(), QStringLiteral("2024-04-15"));
    QCOMPARE(c.coluna(a, "vlcorretora").toDouble(), 63.0);
    QCOMPARE(c.coluna(a, "vlprodutor").toDouble(), 27.0);
    // Codes grow with each insert, so the highest one is the balance row the receipt has just
    // written.
    const qint64 b = c.pf.scalar("select max(codcomissao) from comissoes").toLongLong();
    // Joining the columns compares the whole balance row at once. In SQLite one null operand makes
    // the whole || expression null, so the two dates pass through coalesce; both missing end the
    // text with "--". Policy, client, producer and reason are copied from the settled row, while
    // the due date and the amounts are its own.
    QCOMPARE(c.pf.scalar("select vencimento || '|' || vlcorretora || '|' || vlprodutor || '|' || parcela || '|' || "
                         "cliente || '|' || seguro || '|' || codseguro || '|' || codprodutor || '|' || motivo || '|' || "
                         "ramo || '|' || seguradora || '|' || coalesce(dtrecebe, '-') || coalesce(dtpaga, '-') "
                         "from comissoes where codcomissao = ?", {b}).toString(),
             QStringLiteral("2024-05-15|7.0|3.0|1|JOSE DA SILVA|GOL ABC-1234|%1|%2|1|1|%3|--")
                 .arg(c.seguro).arg(c.produtor).arg(c.seguradora));
    // The balance row is the one left to receive. The settled row counts in both the second and
    // the third list, since it is received and its producer is not yet paid.
    QCOMPARE(estados(), (QStringList{"1 [7,00] [3,00]", "1 [63,00] [27,00]", "1 [63,00] [27,00]", "0 [] []"}));

    // The producer is paid 20,00 of 27,00; the balance goes to a new row.
    rec.clear();
    {
        auto w = consultada(Conta::Pagar);
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmPagarProdutor"));
            QCOMPARE(texto(d, "mskVltotal"), QStringLiteral("27,00"));
            QCOMPARE(texto(d, "mskData"), QStringLiteral("15/04/2024"));
            digita(d, "mskTotal", "20");
            QCOMPARE(texto(d, "mskSaldoTotal"), QStringLiteral("7,00"));
            clica(d, "optGeraSaldo");
            clica(d, "cmdConfirma");
        });
        clica(w.get(), "cmdPagar");
        QCOMPARE(rec.texts(), QStringList{"Confirma Pagamento ao Produtor ?"});
        QCOMPARE(w->dtaComissoes->recordCount(), 1);
    }
    // Row cc carries what the producer is still owed: 27,00 less the 20,00 paid leaves 7,00.
    const qint64 cc = c.pf.scalar("select max(codcomissao) from comissoes").toLongLong();
    QCOMPARE(c.coluna(a, "dtpaga").toString(), QStringLiteral("2024-04-15"));
    QCOMPARE(c.coluna(a, "vlprodutor").toDouble(), 20.0);
    QCOMPARE(c.coluna(a, "vlcorretora").toDouble(), 63.0);
    // The brokerage's part of the new row is 0, because its 63,00 stays on the first row and would
    // otherwise be counted twice among the received. The row is born with the receipt date of the
    // first one, so it goes straight to the list to pay and never to the one to receive.
    QCOMPARE(c.pf.scalar("select vencimento || '|' || vlcorretora || '|' || vlprodutor || '|' || dtrecebe || '|' || "
                         "coalesce(dtpaga, '-') || '|' || parcela from comissoes where codcomissao = ?", {cc}).toString(),
             QStringLiteral("2024-05-15|0.0|7.0|2024-04-15|-|1"));
    QCOMPARE(estados(), (QStringList{"1 [7,00] [3,00]", "2 [63,00] [27,00]", "1 [0,00] [7,00]", "1 [63,00] [20,00]"}));

    // The producer's balance is paid from the received list, discarding nothing.
    rec.clear();
    {
        auto w = consultada(Conta::Recebidas);
        // Both rows were received on the same day, so the older code comes first and cc is at
        // position 1.
        w->dtaComissoes->setAbsolutePosition(1);
        QCOMPARE(w->dtaComissoes->value("codcomissao").toLongLong(), cc);
        QVERIFY(!child<QLabel>(w.get(), "lblProdutorPago")->isVisible());
        modal.onNext([&](QDialog *d) {
            digita(d, "mskTotal", "7");
            clica(d, "cmdConfirma");
        });
        clica(w.get(), "cmdPagar");
        // The payment makes the window read its list again. It has to come back to the row just
        // paid and not to the first, or the next click would act on another commission.
        QCOMPARE(w->dtaComissoes->value("codcomissao").toLongLong(), cc);
        QVERIFY(child<QLabel>(w.get(), "lblProdutorPago")->isVisible());
    }
    QCOMPARE(c.pf.scalar("select count(*) from comissoes").toInt(), 3);
    // The producer's 20,00 and 7,00 are now both paid, which brings the last list to 27,00; the
    // received totals do not move, as a payment in full changes no amount.
    QCOMPARE(estados(), (QStringList{"1 [7,00] [3,00]", "2 [63,00] [27,00]", "0 [] []", "2 [63,00] [27,00]"}));

    // The brokerage's balance row is received in full, without a new row.
    {
        auto w = consultada(Conta::Receber);
        modal.onNext([&](QDialog *d) {
            digita(d, "mskTotal", "10");
            clica(d, "cmdConfirma");
        });
        clica(w.get(), "cmdReceber");
        QCOMPARE(w->dtaComissoes->recordCount(), 0);
        QCOMPARE(label(w.get(), "lblTotCorretora"), QString());
    }
    QCOMPARE(c.pf.scalar("select count(*) from comissoes").toInt(), 3);
    // The received rows are now 63,00 and 20,00, 0,00 and 7,00, and 7,00 and 3,00, adding up to
    // the 70,00 and 30,00 first posted. The last of them is unpaid and is the one to pay.
    QCOMPARE(estados(), (QStringList{"0 [] []", "3 [70,00] [30,00]", "1 [7,00] [3,00]", "2 [63,00] [27,00]"}));

    // Back: the receipt of a paid row waits for its payment to be reversed.
    rec.clear();
    {
        auto w = consultada(Conta::Recebidas);
        // The next clicks act on the current row, so the test first makes sure that it is the
        // first commission, received and paid.
        QCOMPARE(w->dtaComissoes->value("codcomissao").toLongLong(), a);
        clica(w.get(), "cmdEstornaRecebimento");
        QCOMPARE(rec.texts(), QStringList{"O pagamento ao Produtor desta comissão deve ser estornado antes do recebimento !"});
        QVERIFY(!c.coluna(a, "dtrecebe").isNull());
        rec.clear();
        // Enter on the question keeps the payment.
        clica(w.get(), "cmdEstorna");
        QCOMPARE(rec.last().answer, ui::Answer::No);
        QVERIFY(!c.coluna(a, "dtpaga").isNull());
        rec.answer(ui::Answer::Yes);
        clica(w.get(), "cmdEstorna");
        const QString pergunta("Deseja estornar o pagamento ao Produtor ? Pagamento em: 15/04/2024 - Valor R$ 20,00 - "
                               "Motivo: Lançamento normal");
        QCOMPARE(rec.texts(), (QStringList{pergunta, pergunta}));
        QCOMPARE(rec.last().title, QStringLiteral("Estornar"));
        QVERIFY(c.coluna(a, "dtpaga").isNull());
        // Once its payment is reversed, the first row joins the balance row to pay: 63,00 + 7,00
        // and 20,00 + 3,00. The reversal gives back no part of the amount: the producer's share
        // stays at the 20,00 paid and does not return to 27,00.
        QCOMPARE(estado(Conta::Pagar), QStringLiteral("2 [70,00] [23,00]"));
        rec.clear();
        rec.answer(ui::Answer::Yes);
        // The reversal of the payment read the list again; the receipt reversed next must still be
        // that of the same row.
        QCOMPARE(w->dtaComissoes->value("codcomissao").toLongLong(), a);
        clica(w.get(), "cmdEstornaRecebimento");
        QCOMPARE(rec.texts(), QStringList{"Deseja estornar o recebimento desta comissão ? Recebida em: 15/04/2024 - "
                                          "Motivo: Lançamento normal"});
        QCOMPARE(w->dtaComissoes->recordCount(), 2);
    }
    QVERIFY(c.coluna(a, "dtrecebe").isNull());
    // The amounts received stay.
    QCOMPARE(c.coluna(a, "vlcorretora").toDouble(), 63.0);
    // The first row is back in the list to receive with 63,00 and 20,00. Left as received are 7,00
    // and 3,00, unpaid, and 0,00 and 7,00, paid, which give 7,00 and 10,00.
    QCOMPARE(estados(), (QStringList{"1 [63,00] [20,00]", "2 [7,00] [10,00]", "1 [7,00] [3,00]", "1 [0,00] [7,00]"}));

    rec.clear();
    {
        auto w = consultada(Conta::Pagas);
        rec.answer(ui::Answer::Yes);
        clica(w.get(), "cmdEstorna");
        QCOMPARE(rec.texts(), QStringList{"Deseja estornar o pagamento desta comissão ? Paga ao Produtor em: 15/04/2024 - "
                                          "Motivo: Lançamento normal"});
        QCOMPARE(w->dtaComissoes->recordCount(), 0);
    }
    QCOMPARE(estados(), (QStringList{"1 [63,00] [20,00]", "2 [7,00] [10,00]", "2 [7,00] [10,00]", "0 [] []"}));

    // Deletions.
    rec.clear();
    {
        // Both rows to pay have the same receipt date, so the one with the lower code, b, is
        // current when the list opens and is the one "cmdExclui" removes. The first answer is No,
        // to show that the question alone deletes nothing.
        auto w = consultada(Conta::Pagar);
        rec.answer(ui::Answer::No);
        clica(w.get(), "cmdExclui");
        QCOMPARE(w->dtaComissoes->recordCount(), 2);
        rec.answer(ui::Answer::Yes);
        clica(w.get(), "cmdExclui");
        const QString pergunta("Deseja excluir lançamento de comissão ? Recebimento em: 15/04/2024 - Motivo: Lançamento normal");
        QCOMPARE(rec.texts(), (QStringList{pergunta, pergunta}));
        QCOMPARE(rec.last().title, QStringLiteral("Excluir"));
        QCOMPARE(w->dtaComissoes->recordCount(), 1);
    }
    QVERIFY(c.coluna(b, "codcomissao").isNull());
    rec.clear();
    {
        auto w = consultada(Conta::Receber);
        rec.answer(ui::Answer::Yes);
        clica(w.get(), "cmdExclui");
        QCOMPARE(rec.texts(), QStringList{"Deseja excluir lançamento de comissão ? Vencimento: 10/03/2024 - Motivo: Lançamento normal"});
    }
    // With b and the first row deleted, what remains is the producer's balance row of 0,00 and
    // 7,00. It is received and its payment was reversed, so it shows in the second and third
    // lists.
    QCOMPARE(estados(), (QStringList{"0 [] []", "1 [0,00] [7,00]", "1 [0,00] [7,00]", "0 [] []"}));
}

void TstContas::recebimentoMostraPartesESaldos()
{
    Corretora c;
    FixedToday dia(QDate(2024, 1, 31));
    // 66,67 and 33,33 are chosen so that shares rounded to one decimal do not give back the posted
    // amounts, which makes the difference visible in the balances.
    c.comissao("2024-01-10", 66.67, 33.33);
    const qint64 so = c.comissao("2024-01-11", 50, 0);
    MessageRecorder rec;
    ModalDriver modal;
    auto w = consultada(Conta::Receber);
    modal.onNext([&](QDialog *d) {
        QCOMPARE(texto(d, "mskVlCorretora"), QStringLiteral("66,67"));
        QCOMPARE(texto(d, "mskVltotal"), QStringLiteral("100,00"));
        QCOMPARE(label(d, "lblPorCorretora"), QStringLiteral("Percentual da Corretora: 66,70 %"));
        QCOMPARE(label(d, "lblPorProdutor"), QStringLiteral("Percentual do Produtor: 33,30 %"));
        QCOMPARE(texto(d, "mskData"), QStringLiteral("31/01/2024"));
        QVERIFY(child<QWidget>(d, "mskTotal")->hasFocus());
        // Letters and a second comma are dropped.
        digita(d, "mskTotal", "1x00,0,0");
        QCOMPARE(texto(d, "mskTotal"), QStringLiteral("100,00"));
        // The split uses the shares as shown, 66,70 % and 33,30 %, and not the exact 66,67 %.
        // Receiving 100,00 therefore gives 66,70 and 33,30, leaving -0,03 and 0,03 against the
        // posted parts. They cancel out, so the total balance is 0,00 and there is nothing to
        // carry, although neither part is zero.
        QCOMPARE(texto(d, "mskTotCorretora"), QStringLiteral("66,70"));
        QCOMPARE(texto(d, "mskTotProdutor"), QStringLiteral("33,30"));
        QCOMPARE(texto(d, "mskSaldoTotal"), QStringLiteral("0,00"));
        QCOMPARE(texto(d, "mskSaldoCorretora"), QStringLiteral("-0,03"));
        QCOMPARE(texto(d, "mskSaldoProdutor"), QStringLiteral("0,03"));
        clica(d, "optGeraSaldo");
        QCOMPARE(rec.texts(), QStringList{"Não há Saldo para gerar novo lançamento !"});
        QVERIFY(child<QRadioButton>(d, "optDescarta")->isChecked());
        QVERIFY(!child<QWidget>(d, "mskDataSaldo")->isVisible());
        // A part typed makes the other one the rest of the total.
        auto *corretora = child<QLineEdit>(d, "mskTotCorretora");
        corretora->selectAll();
        // 100,00 less the 60,00 typed leaves 40,00 for the producer, whose balance becomes 33,33 -
        // 40,00 = -6,67. The total received stays as typed.
        digita(d, "mskTotCorretora", "60");
        QCOMPARE(texto(d, "mskTotProdutor"), QStringLiteral("40,00"));
        QCOMPARE(texto(d, "mskSaldoProdutor"), QStringLiteral("-6,67"));
        // Received more than expected: still no balance to carry.
        rec.clear();
        child<QLineEdit>(d, "mskTotal")->selectAll();
        digita(d, "mskTotal", "150");
        clica(d, "optGeraSaldo");
        QCOMPARE(rec.texts(), QStringList{"Não há Saldo para gerar novo lançamento !"});
        clica(d, "cmdCancela");
    });
    clica(w.get(), "cmdReceber");
    // A row of the brokerage alone: the parts follow the shares, not typed.
    w->dtaComissoes->setAbsolutePosition(1);
    QCOMPARE(w->dtaComissoes->value("codcomissao").toLongLong(), so);
    modal.onNext([&](QDialog *d) {
        QVERIFY(!child<QWidget>(d, "mskTotCorretora")->isEnabled());
        QVERIFY(!child<QWidget>(d, "mskTotProdutor")->isEnabled());
        // With 50,00 and 0,00 posted the shares are 100 % and 0 %, so the whole 45,00 goes to the
        // brokerage and 5,00 is left to carry.
        digita(d, "mskTotal", "45");
        QCOMPARE(texto(d, "mskTotCorretora"), QStringLiteral("45,00"));
        QCOMPARE(texto(d, "mskTotProdutor"), QStringLiteral("0,00"));
        clica(d, "optGeraSaldo");
        // 31/01 plus a month is the last day of February.
        QCOMPARE(texto(d, "mskDataSaldo"), QStringLiteral("29/02/2024"));
        clica(d, "cmdConfirma");
    });
    rec.clear();
    clica(w.get(), "cmdReceber");
    QCOMPARE(c.coluna(so, "vlcorretora").toDouble(), 45.0);
    QCOMPARE(c.coluna(so, "vlprodutor").toDouble(), 0.0);
    // Any code above this row's belongs to the balance row, the last one inserted.
    QCOMPARE(c.pf.scalar("select vencimento || '|' || vlcorretora || '|' || vlprodutor from comissoes "
                         "where codcomissao > ?", {so}).toString(),
             QStringLiteral("2024-02-29|5.0|0.0"));
    // Received with no producer part: settled at once, never to pay.
    QCOMPARE(estado(Conta::Pagar), QStringLiteral("0 [] []"));
}

// The balance option was taken with a balance; the amount then changed so
// none is left: "Confirma" refuses instead of writing a negative balance.
void TstContas::saldoConferidoDeNovoAoConfirmar()
{
    Corretora c;
    FixedToday dia(hoje);
    const qint64 a = c.comissao("2024-03-10", 70, 30);
    MessageRecorder rec;
    ModalDriver modal;
    auto w = consultada(Conta::Receber);
    modal.onNext([&](QDialog *d) {
        // 50,00 of 100,00 leaves a balance, so the option is accepted and its date box appears.
        // Changing the amount to 120,00 turns the balance into -20,00 without touching the option,
        // so "cmdConfirma" has to test it again.
        digita(d, "mskTotal", "50");
        clica(d, "optGeraSaldo");
        QVERIFY(child<QWidget>(d, "mskDataSaldo")->isVisible());
        child<QLineEdit>(d, "mskTotal")->selectAll();
        digita(d, "mskTotal", "120");
        clica(d, "cmdConfirma");
        QCOMPARE(rec.texts(), QStringList{"Não há Saldo para gerar novo lançamento !"});
        QVERIFY(child<QWidget>(d, "mskTotal")->hasFocus());
        QVERIFY(d->isVisible());
        // Dates checked first, each with its field.
        rec.clear();
        child<MaskedBox>(d, "mskDataSaldo")->setText("31/02/2024");
        clica(d, "cmdConfirma");
        QCOMPARE(rec.texts(), QStringList{"Data de recebimento do saldo inválida."});
        QVERIFY(child<QWidget>(d, "mskDataSaldo")->hasFocus());
        rec.clear();
        // The balance date still holds 31/02/2024, so naming the receipt date here shows that it
        // is tested before the balance date.
        child<MaskedBox>(d, "mskData")->setText("");
        clica(d, "cmdConfirma");
        QCOMPARE(rec.texts(), QStringList{"Data de recebimento inválida."});
        QVERIFY(child<QWidget>(d, "mskData")->hasFocus());
        rec.clear();
        child<MaskedBox>(d, "mskData")->setText("15/04/2024");
        // The receipt date is put right but the balance date is not, so the message shows that an
        // empty amount is reported before a bad balance date.
        child<QLineEdit>(d, "mskTotal")->clear();
        clica(d, "cmdConfirma");
        QCOMPARE(rec.texts(), QStringList{"Valor recebido deve ser informado."});
        clica(d, "cmdCancela");
    });
    clica(w.get(), "cmdReceber");
    // Five refused confirmations and a cancel must leave the single row unreceived and no balance
    // row beside it.
    QCOMPARE(c.pf.scalar("select count(*) from comissoes").toInt(), 1);
    QVERIFY(c.coluna(a, "dtrecebe").isNull());
}

void TstContas::somaZeroRecusada()
{
    Corretora c;
    // 10,00 and -10,00 add up to zero, and no share of a zero total can be worked out for
    // splitting the amount received. The refusal therefore has to come before the dialog opens,
    // which the empty list of dialogs shown confirms.
    const qint64 a = c.comissao("2024-03-10", 10, -10);
    MessageRecorder rec;
    ModalDriver modal;
    auto w = consultada(Conta::Receber);
    clica(w.get(), "cmdReceber");
    QCOMPARE(modal.shown(), QStringList{});
    QCOMPARE(rec.texts(), QStringList{"Comissão sem valor previsto não pode ser recebida. Altere o lançamento ou exclua a linha."});
    QVERIFY(c.coluna(a, "dtrecebe").isNull());
}

void TstContas::cancelaNaoGravaNemAtualiza()
{
    Corretora c;
    c.comissao("2024-03-10", 70, 30);
    MessageRecorder rec;
    ModalDriver modal;
    auto w = consultada(Conta::Receber);
    // A row another workstation added shows only when the list is read again.
    c.comissao("2024-03-11", 1, 1);
    modal.onNext([&](QDialog *d) {
        digita(d, "mskTotal", "100");
        // No to the question goes back to the dialog and not to the list, so the amounts typed can
        // still be corrected.
        rec.answer(ui::Answer::No);
        clica(d, "cmdConfirma");
        QVERIFY(d->isVisible());
        clica(d, "cmdCancela");
    });
    clica(w.get(), "cmdReceber");
    // The second row is in the file but not in the list: a count of 1 shows that a cancelled
    // dialog causes no new reading. wl_atualiza is the flag a dialog sets to ask its caller for
    // one, and it must still be false.
    QCOMPARE(w->dtaComissoes->recordCount(), 1);
    QVERIFY(!w->wl_atualiza);
    QCOMPARE(c.pf.scalar("select count(*) from comissoes where dtrecebe is not null").toInt(), 0);
}

// The balance row cannot be written: the receipt itself is not kept either.
void TstContas::falhaNoSaldoNaoGravaNada()
{
    Corretora c;
    FixedToday dia(hoje);
    const qint64 a = c.comissao("2024-03-10", 70, 30);
    // The trigger stops inserts but not updates, so the receipt itself could be written and only
    // the balance row fails. It is created after the test's own row, which it would have refused
    // too. Both writes must be undone together, or 10,00 would vanish from the accounts.
    c.pf.exec("create trigger recusa before insert on comissoes begin select raise(abort, 'disco cheio'); end");
    MessageRecorder rec;
    ModalDriver modal;
    auto w = consultada(Conta::Receber);
    modal.onNext([&](QDialog *d) {
        digita(d, "mskTotal", "90");
        clica(d, "optGeraSaldo");
        clica(d, "cmdConfirma");
        // The two messages are the question and the error that follows it. The dialog stays open
        // with what was typed, and the cancel afterwards leaves the list unread, with the row
        // still shown as not received.
        QCOMPARE(rec.messages().size(), 2);
        QCOMPARE(rec.last().icon, ui::Icon::Critical);
        QVERIFY(d->isVisible());
        clica(d, "cmdCancela");
    });
    clica(w.get(), "cmdReceber");
    QVERIFY(c.coluna(a, "dtrecebe").isNull());
    QCOMPARE(c.coluna(a, "vlcorretora").toDouble(), 70.0);
    QCOMPARE(c.pf.scalar("select count(*) from comissoes").toInt(), 1);
    QCOMPARE(w->dtaComissoes->text("dtrec"), QString());
}

void TstContas::pagarRecusasDaJanelaDeRecebidas()
{
    Corretora c;
    // The first row has no producer part and the second has one that is already paid, so paying is
    // refused for two different reasons. On the first row the reversal gives the same message as
    // the payment, since there can be nothing to reverse.
    c.comissao("2024-03-10", 70, 0, "2024-03-20");
    c.comissao("2024-03-11", 70, 30, "2024-03-21", "2024-03-25");
    MessageRecorder rec;
    ModalDriver modal;
    auto w = consultada(Conta::Recebidas);
    clica(w.get(), "cmdPagar");
    clica(w.get(), "cmdEstorna");
    QCOMPARE(child<QLabel>(w.get(), "lblProdutor")->text(), QStringLiteral("Comissão só da Corretora"));
    w->dtaComissoes->setAbsolutePosition(1);
    QVERIFY(child<QLabel>(w.get(), "lblProdutorPago")->isVisible());
    clica(w.get(), "cmdPagar");
    QCOMPARE(rec.texts(), (QStringList{"Não há comissão para Produtor neste seguro !",
                                       "Não há comissão para Produtor neste seguro !",
                                       "Produtor já foi pago em 25/03/2024 !"}));
    QCOMPARE(modal.shown(), QStringList{});
}

// Each settlement is tried at two moments because the two are caught in different places. Before
// the click, comparing the row with the file gives the general message of a changed record; with
// the dialog open, its own check names what happened, with the date written by the other station.
void TstContas::acertoFeitoPorOutroNaoGravaDeNovo_data()
{
    QTest::addColumn<int>("conta");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<bool>("antes"); // settled before the click, not while the dialog is open
    QTest::newRow("recebida com a janela aberta") << int(Conta::Receber) << "cmdReceber" << "dtrecebe"
                                                  << "Comissão já foi recebida. Não pode ser recebida novamente." << false;
    QTest::newRow("paga com a janela aberta") << int(Conta::Pagar) << "cmdPagar" << "dtpaga"
                                              << "Produtor já foi pago em 02/04/2024 !" << false;
    QTest::newRow("recebida antes do clique") << int(Conta::Receber) << "cmdReceber" << "dtrecebe"
                                              << "O registro foi alterado por outra estação." << true;
    QTest::newRow("paga antes do clique") << int(Conta::Pagar) << "cmdPagar" << "dtpaga"
                                          << "O registro foi alterado por outra estação." << true;
}

// Another workstation settled the row after the list was read: before the
// click, the row is said changed and no dialog opens; while the dialog is
// open, it refuses. Neither the amounts nor a balance row change.
void TstContas::acertoFeitoPorOutroNaoGravaDeNovo()
{
    QFETCH(int, conta);
    QFETCH(QString, botao);
    QFETCH(QString, coluna);
    QFETCH(QString, aviso);
    QFETCH(bool, antes);
    Corretora c;
    FixedToday dia(hoje);
    // The list to pay holds received rows alone, so for it the commission needs a receipt date
    // from the start.
    const qint64 a = c.comissao("2024-03-10", 70, 30, conta == int(Conta::Pagar) ? QVariant("2024-03-20") : QVariant());
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    ModalDriver modal;
    auto w = consultada(Conta(conta));
    // Settles the row as the other station would, with values the dialog would not write:
    // 2024-04-02 against today's 2024-04-15, and 75 and 25 against the 70 and 30 read. Had the
    // dialog written its 20,00, the receipt would leave 14 and 6, or the payment 20 for the
    // producer.
    const auto acerta = [&] {
        c.pf.exec(QStringLiteral("update comissoes set %1 = '2024-04-02', vlcorretora = 75, vlprodutor = 25 "
                                 "where codcomissao = ?").arg(coluna),
                  {a});
    };
    if (antes)
        acerta();
    // Set inside the handler, as the dialog is gone when the click returns. If the row was settled
    // before the click, the handler does not run and the value stays false, which is what the
    // comparison with !antes expects.
    bool aberto = false;
    modal.onNext([&](QDialog *d) {
        if (!antes)
            acerta();
        digita(d, "mskTotal", "20");
        // With the balance option on, a settlement that got through would also insert a row, and
        // the count of 1 at the end would catch it.
        clica(d, "optGeraSaldo");
        clica(d, "cmdConfirma");
        aberto = d->isVisible();
        clica(d, "cmdCancela");
    });
    clica(w.get(), botao);
    QCOMPARE(aberto, !antes);
    QCOMPARE(modal.shown().isEmpty(), antes);
    QCOMPARE(rec.texts().last(), aviso);
    QCOMPARE(c.coluna(a, coluna).toString(), QStringLiteral("2024-04-02"));
    QCOMPARE(c.coluna(a, "vlcorretora").toDouble(), 75.0);
    QCOMPARE(c.coluna(a, "vlprodutor").toDouble(), 25.0);
    QCOMPARE(c.pf.scalar("select count(*) from comissoes").toInt(), 1);
}

// Three kinds of change for each dialog. Deletion has a message of its own; new amounts or a
// changed date count as an alteration, even where the row is still unsettled and would stay in its
// list.
void TstContas::acertoDeLinhaMudadaComODialogoAberto_data()
{
    QTest::addColumn<int>("conta");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("mudanca");
    QTest::addColumn<QString>("aviso");
    const QString exclui("delete from comissoes where codcomissao = ?");
    const QString valores("update comissoes set vlcorretora = 75, vlprodutor = 25 where codcomissao = ?");
    const QString vencimento("update comissoes set vencimento = '2024-05-10' where codcomissao = ?");
    const QString excluida("excluído por outra estação");
    const QString alterada("A comissão foi alterada por outra estação");
    QTest::newRow("a receber, excluída") << int(Conta::Receber) << "cmdReceber" << exclui << excluida;
    QTest::newRow("a receber, outros valores") << int(Conta::Receber) << "cmdReceber" << valores << alterada;
    QTest::newRow("a receber, outro vencimento") << int(Conta::Receber) << "cmdReceber" << vencimento << alterada;
    QTest::newRow("a pagar, excluída") << int(Conta::Pagar) << "cmdPagar" << exclui << excluida;
    QTest::newRow("a pagar, outros valores") << int(Conta::Pagar) << "cmdPagar" << valores << alterada;
    QTest::newRow("a pagar, recebimento estornado")
        << int(Conta::Pagar) << "cmdPagar" << QStringLiteral("update comissoes set dtrecebe = null where codcomissao = ?")
        << alterada;
}

// Another station deletes or changes the row while the settlement dialog
// is open, the balance to be carried: "Confirma", "Sim" writes neither the
// settlement nor the balance row, says why, and leaves the dialog open.
void TstContas::acertoDeLinhaMudadaComODialogoAberto()
{
    QFETCH(int, conta);
    QFETCH(QString, botao);
    QFETCH(QString, mudanca);
    QFETCH(QString, aviso);
    Corretora c;
    FixedToday dia(hoje);
    const bool pagar = conta == int(Conta::Pagar);
    const qint64 a = c.comissao("2024-03-10", 70, 30, pagar ? QVariant("2024-03-20") : QVariant());
    // A second commission like the first gives a misdirected write somewhere to land: if the first
    // one is deleted, a settlement made by position in the list would hit this row and show in the
    // final comparison.
    c.comissao("2024-03-11", 70, 30, pagar ? QVariant("2024-03-20") : QVariant());
    auto w = consultada(Conta(conta));
    w->dtaComissoes->setAbsolutePosition(0);
    QCOMPARE(w->dtaComissoes->value("codcomissao").toLongLong(), a);
    const QStringList antes = linhasLidas(c.pf, "select * from comissoes order by codcomissao");
    MessageRecorder rec;
    ModalDriver modal;
    bool aberto = false;
    QStringList depois;
    modal.onNext([&](QDialog *d) {
        c.pf.exec(mudanca, {a});
        // Taken after the other station's change and before "cmdConfirma", this copy of the whole
        // table is what the file must still hold at the end. Comparing it with the first copy
        // makes sure that the change really took place and the test is not passing on an unchanged
        // row.
        depois = linhasLidas(c.pf, "select * from comissoes order by codcomissao");
        digita(d, "mskTotal", "20");
        clica(d, "optGeraSaldo");
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdConfirma");
        aberto = d->isVisible();
        clica(d, "cmdCancela");
    });
    clica(w.get(), botao);
    QVERIFY(aberto);
    QVERIFY2(rec.texts().last().contains(aviso), qPrintable(rec.texts().join(u'|')));
    QVERIFY(depois != antes);
    QCOMPARE(linhasLidas(c.pf, "select * from comissoes order by codcomissao"), depois);
}

void TstContas::estornoSemPagamentoRecusado()
{
    Corretora c;
    const qint64 a = c.comissao("2024-03-11", 70, 30, "2024-03-21");
    MessageRecorder rec;
    auto w = consultada(Conta::Recebidas);
    clica(w.get(), "cmdEstorna");
    QCOMPARE(rec.texts(), QStringList{"Pagamento ao Produtor ainda não foi feito para ser estornado !"});
    // Paid by another workstation after the list was read: the receipt
    // still is not reversed.
    c.pf.exec("update comissoes set dtpaga = '2024-03-30' where codcomissao = ?", {a});
    rec.clear();
    rec.answer(ui::Answer::Yes);
    clica(w.get(), "cmdEstornaRecebimento");
    // The list still shows the row as unpaid, so the question is asked; the refusal comes as the
    // second message, from what the file holds after the answer. Without that check the row would
    // end up paid to the producer but not received.
    QCOMPARE(rec.texts().size(), 2);
    QCOMPARE(rec.texts().last(), QStringLiteral("O pagamento ao Produtor desta comissão deve ser estornado antes do recebimento !"));
    QCOMPARE(c.coluna(a, "dtrecebe").toString(), QStringLiteral("2024-03-21"));
}

// Received by another workstation after the list was read: "Sim" to the
// deletion of the row "to receive" deletes nothing.
void TstContas::exclusaoDeLinhaRecebidaPorOutroRecusada()
{
    Corretora c;
    const qint64 a = c.comissao("2024-03-11", 70, 30);
    MessageRecorder rec;
    auto w = consultada(Conta::Receber);
    // The list on screen still has the row as unreceived. The single message expected shows that
    // the file is compared before the question, so the user is not asked about a deletion that
    // cannot be made.
    c.pf.exec("update comissoes set dtrecebe = '2024-03-30' where codcomissao = ?", {a});
    rec.answer(ui::Answer::Yes);
    clica(w.get(), "cmdExclui");
    QCOMPARE(rec.texts(), QStringList{"O registro foi alterado por outra estação."});
    QCOMPARE(c.coluna(a, "dtrecebe").toString(), QStringLiteral("2024-03-30"));
    // The refusal also reads the list again, and the row, now received, no longer belongs to it.
    QCOMPARE(w->dtaComissoes->recordCount(), 0);
}

void TstContas::listaVaziaNaoPerguntaNada()
{
    Corretora c;
    MessageRecorder rec;
    ModalDriver modal;
    for (Conta conta : {Conta::Receber, Conta::Recebidas, Conta::Pagar, Conta::Pagas}) {
        auto w = consultada(conta);
        // The names cover the action buttons of the four windows; one that a window lacks gives a
        // null pointer and is skipped. With no current row each click must do nothing, without a
        // message, and the detail labels must stay blank.
        for (const char *b : {"cmdReceber", "cmdPagar", "cmdEstorna", "cmdEstornaRecebimento", "cmdExclui"})
            if (auto *botao = w->findChild<QAbstractButton *>(b))
                QTest::mouseClick(botao, Qt::LeftButton);
        QCOMPARE(child<QLabel>(w.get(), "lblSeguradora")->text(), QString());
    }
    QVERIFY(rec.messages().isEmpty());
    QVERIFY(modal.shown().isEmpty());
}

void TstContas::periodoInvalidoMantemUltimoFiltro()
{
    Corretora c;
    // The amounts 1, 2 and 4 make each total point to one set of rows: 3,00 can only be the first
    // two. As the dates of those two are exactly the limits typed, both ends of the period are
    // included.
    c.comissao("2024-03-10", 1, 0);
    c.comissao("2024-03-31", 2, 0);
    c.comissao("2024-04-01", 4, 0);
    MessageRecorder rec;
    auto w = janela(Conta::Receber);
    w->show();
    clica(w.get(), "chkPeriodo");
    digita(w.get(), "mskInicio", "10032024");
    digita(w.get(), "mskFinal", "31032024");
    clica(w.get(), "cmdOK");
    QCOMPARE(valores(w->dtaComissoes, "dtvenc"), (QStringList{"2024-03-10", "2024-03-31"}));
    QCOMPARE(label(w.get(), "lblTotCorretora"), QStringLiteral("3,00"));
    // mostrada() describes the query the rows on screen came from. A refused query must not
    // replace it with the text in the boxes, or the filter kept would no longer match the rows
    // shown.
    const QString filtro = w->mostrada().condicao.texto;
    const QVariantList valoresFiltro = w->mostrada().condicao.valores;
    // The year is missing, so the date is incomplete and the query is refused: wl_ok is false, the
    // focus goes to the box at fault and the two rows stay.
    child<MaskedBox>(w.get(), "mskFinal")->setText("3103");
    clica(w.get(), "cmdOK");
    QCOMPARE(rec.texts(), QStringList{"Data de final da consulta inválida."});
    QVERIFY(child<QWidget>(w.get(), "mskFinal")->hasFocus());
    QVERIFY(!w->wl_ok);
    QCOMPARE(w->mostrada().condicao.texto, filtro);
    QCOMPARE(w->mostrada().condicao.valores, valoresFiltro);
    QCOMPARE(w->dtaComissoes->recordCount(), 2);
    // A start after the end: an empty list, not an error.
    child<MaskedBox>(w.get(), "mskInicio")->setText("01/05/2024");
    child<MaskedBox>(w.get(), "mskFinal")->setText("01/04/2024");
    clica(w.get(), "cmdOK");
    QVERIFY(w->wl_ok);
    QCOMPARE(w->dtaComissoes->recordCount(), 0);
    // Unticked, the clause goes although the boxes keep their dates.
    clica(w.get(), "chkPeriodo");
    clica(w.get(), "cmdOK");
    QCOMPARE(w->dtaComissoes->recordCount(), 3);
    QCOMPARE(texto(w.get(), "mskInicio"), QStringLiteral("01/05/2024"));
}

void TstContas::filtroDeProdutorECorretora()
{
    Corretora c;
    const qint64 outro = c.pf.insert("insert into produtores (nome, corretora) values ('ANA', '0')");
    c.comissao("2024-03-10", 70, 30);                  // PEDRO's share
    c.comissao("2024-03-11", 50, 0);                   // brokerage alone
    // No brokerage part, and given to the other producer below, so this row is left out by both
    // filters tried.
    const qint64 semParte = c.comissao("2024-03-12", 0, 20);
    c.pf.exec("update comissoes set codprodutor = ? where codcomissao = ?", {outro, semParte});
    MessageRecorder rec;
    auto w = janela(Conta::Receber);
    w->show();
    clica(w.get(), "chkProdutor");
    auto *produtores = child<QComboBox>(w.get(), "cmbProdutores");
    QCOMPARE(produtores->itemText(0), QStringLiteral("ANA"));
    // Choosing the brokerage does not look for its code in codprodutor: both rows found belong to
    // PEDRO and are there because they have a brokerage amount.
    produtores->setCurrentIndex(produtores->findText("CORRETORA"));
    clica(w.get(), "cmdOK");
    QCOMPARE(valores(w->dtaComissoes, "dtvenc"), (QStringList{"2024-03-10", "2024-03-11"}));
    // For an ordinary producer the part has to be there too. The row of 11/03 has PEDRO's code but
    // a producer amount of 0, so it is not listed.
    produtores->setCurrentIndex(produtores->findText("PEDRO"));
    clica(w.get(), "cmdOK");
    QCOMPARE(valores(w->dtaComissoes, "dtvenc"), QStringList{"2024-03-10"});
    QCOMPARE(label(w.get(), "lblTotProdutores"), QStringLiteral("30,00"));
    // A name typed that is no producer's.
    produtores->setFocus();
    produtores->lineEdit()->selectAll();
    // The typed name is checked when the combo loses the focus, which is why the test moves it to
    // the button without clicking. A name not in the list falls back to the first entry.
    QTest::keyClicks(produtores->lineEdit(), "ZECA");
    child<QWidget>(w.get(), "cmdOK")->setFocus();
    QCOMPARE(rec.texts(), QStringList{"Produtor selecionado inválido !"});
    QCOMPARE(produtores->currentIndex(), 0);
}

void TstContas::filtrosDeClienteEApolice()
{
    Corretora c;
    c.comissao("2024-03-10", 1, 0, {}, {}, "JOSE DA SILVA");
    c.comissao("2024-03-11", 2, 0, {}, {}, "MARIA D'ÁVILA");
    const qint64 semSeguro = c.comissao("2024-03-12", 4, 0, {}, {}, "SILVANA");
    // 999 matches no policy, so the join finds nothing for this row. It must still be listed, with
    // a blank policy, unless the policy filter is on.
    c.pf.exec("update comissoes set codseguro = 999 where codcomissao = ?", {semSeguro});
    auto w = janela(Conta::Receber);
    w->show();
    clica(w.get(), "chkCliente");
    QVERIFY(child<QWidget>(w.get(), "txtCliente")->hasFocus());
    // The spaces around the text are dropped, and the piece is matched anywhere and in either
    // case: it is found in the middle of JOSE DA SILVA and at the start of SILVANA.
    digita(w.get(), "txtCliente", " sil ");
    clica(w.get(), "cmdOK");
    QCOMPARE(valores(w->dtaComissoes, "comissoes_cliente"), (QStringList{"JOSE DA SILVA", "SILVANA"}));
    // The apostrophe must reach the search as a plain character and not end a text in the
    // statement. The plain "a" also has to match the accented "Á" of the name.
    child<QLineEdit>(w.get(), "txtCliente")->setText("d'a");
    clica(w.get(), "cmdOK");
    QCOMPARE(valores(w->dtaComissoes, "comissoes_cliente"), QStringList{"MARIA D'ÁVILA"});
    clica(w.get(), "chkCliente");
    clica(w.get(), "chkApolice");
    // 31 lies in the middle of 5310, so the filter looks inside the number. The list shows the
    // number and the item together, as "5310/2".
    digita(w.get(), "txtApolice", "31");
    clica(w.get(), "cmdOK");
    // The row whose policy is gone never passes the policy filter.
    QCOMPARE(valores(w->dtaComissoes, "comissoes_cliente"), (QStringList{"JOSE DA SILVA", "MARIA D'ÁVILA"}));
    QCOMPARE(valores(w->dtaComissoes, "mostra_apolice"), (QStringList{"5310/2", "5310/2"}));
    // Ordering by client takes effect with "Ordenar".
    clica(w.get(), "chkApolice");
    clica(w.get(), "optCliente");
    clica(w.get(), "cmdOK");
    QCOMPARE(valores(w->dtaComissoes, "comissoes_cliente"), (QStringList{"JOSE DA SILVA", "MARIA D'ÁVILA", "SILVANA"}));
    QCOMPARE(valores(w->dtaComissoes, "mostra_apolice"), (QStringList{"5310/2", "5310/2", ""}));
}

void TstContas::detalhesDaLinhaAtual()
{
    Corretora c;
    // Paid but not received: such a row is still to receive, and it is the way to have the paid
    // marker visible in this list.
    c.comissao("2024-03-10", 1234.5, 30, {}, "2024-03-01");
    const qint64 orfa = c.comissao("2024-03-11", 2, 3);
    // None of the three codes exists, so the labels have nothing to show. They must go blank
    // rather than keep the names of the row before.
    c.pf.exec("update comissoes set seguradora = 77, codprodutor = 88, ramo = 99 where codcomissao = ?", {orfa});
    c.pf.exec("update seguros set apolice = '0531.2027.0044559999', item = '99' where codigo = ?", {c.seguro});
    auto w = consultada(Conta::Receber);
    w->resize(1366, 768);
    QCOMPARE(w->dtaComissoes->text("mostravlcorr"), QStringLiteral("1.234,50"));
    // The longest policy number shows whole in its column.
    auto *grade = child<widgets::DataGrid>(w.get(), "dbgComissoes");
    // Column 4 of the grid is the policy. The text in it continues with the item, so the width is
    // measured on the whole cell and not on the number alone.
    const QString apolice = grade->model()->index(0, 4).data().toString();
    QVERIFY2(apolice.startsWith(QStringLiteral("0531.2027.0044559999")), qPrintable(apolice));
    QVERIFY(grade->columnWidth(4) > grade->fontMetrics().horizontalAdvance(apolice));
    QCOMPARE(label(w.get(), "lblSeguradora"), QStringLiteral("PORTO SEGURO"));
    QCOMPARE(label(w.get(), "lblProdutor"), QStringLiteral("PEDRO"));
    QCOMPARE(label(w.get(), "lblRamo"), QStringLiteral("Auto"));
    QVERIFY(child<QLabel>(w.get(), "lblProdutorPago")->isVisible());
    // The marker never pushes the producer's box out of line with the others.
    auto topo = [&w](const char *nome) { return child<QLabel>(w.get(), nome)->geometry(); };
    QApplication::processEvents();
    // Taken with the marker visible, then compared after moving to a row where it is hidden: the
    // producer's box must keep the same place and size. The events are processed each time because
    // a layout is recalculated in the event loop.
    const QRect produtor = topo("lblProdutor");
    QCOMPARE(produtor.top(), topo("lblSeguradora").top());
    QCOMPARE(produtor.height(), topo("lblSeguradora").height());
    w->dtaComissoes->setAbsolutePosition(1);
    QApplication::processEvents();
    QCOMPARE(topo("lblProdutor"), produtor);
    QCOMPARE(label(w.get(), "lblSeguradora"), QString());
    QCOMPARE(label(w.get(), "lblProdutor"), QString());
    QCOMPARE(label(w.get(), "lblRamo"), QString());
    QVERIFY(!child<QLabel>(w.get(), "lblProdutorPago")->isVisible());
    QCOMPARE(label(w.get(), "Label32"), QStringLiteral("Data Prevista"));
    // findChild is used because the absence of the label is what is tested; the window of paid
    // commissions is expected to have none. The temporary window lives until the comparison ends.
    QCOMPARE(consultada(Conta::Pagas)->findChild<QLabel *>("lblProdutorPago"), nullptr);
    QCOMPARE(label(consultada(Conta::Pagas).get(), "Label32"), QStringLiteral("Data Pagto. Produtor"));
    QCOMPARE(child<QRadioButton>(janela(Conta::Recebidas).get(), "optVencimento")->text(), QStringLiteral("Por Recebimento"));
}

// The posting window opens the dialogs by name, with itself as the caller.
void TstContas::abertoPorNomeComOChamador()
{
    Corretora c;
    FixedToday dia(hoje);
    const qint64 a = c.comissao("2024-03-10", 70, 30);
    // A stand-alone caller is enough for the dialogs: they need a DataControl placed on a row and
    // the wl_atualiza flag, both from ChamadorComissao, and a widget as parent.
    struct Chamador : QDialog, ChamadorComissao {};
    Chamador chamador;
    db::DataControl dados(&chamador);
    chamador.dtaComissoes = &dados;
    dados.setDatabaseName(c.pf.dataFile());
    // The dialogs read the row by these aliases (dtrec, vlcorr, comissoes_cliente and the like),
    // so a caller's statement has to supply them beside the plain columns of the two tables.
    dados.setRecordSource("select vencimento as dtvenc,dtrecebe as dtrec,dtpaga as dtpag,vlcorretora as vlcorr,"
                          "vlprodutor as vlpro,comissoes.cliente as comissoes_cliente,comissoes.seguro as comissoes_seguro,"
                          "comissoes.ramo as ramo_comissoes,comissoes.seguradora as seguradora_comissoes,"
                          "comissoes.motivo as motivo_comissoes,* from comissoes left join motivos on comissoes.motivo=motivos.codigo");
    QVERIFY(dados.refresh());
    Rotinas::wo_chamador_comissao = &chamador;
    MessageRecorder rec;
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        digita(d, "mskTotal", "100");
        clica(d, "cmdConfirma");
    });
    // The caller is not an argument of abre: the dialog finds it through
    // Rotinas::wo_chamador_comissao, which therefore has to be set first. A confirmed receipt
    // turns wl_atualiza on, and reading the data again is left to the caller.
    QVERIFY(janelas::abre("frmReceberComissao", &chamador));
    QVERIFY(chamador.wl_atualiza);
    QCOMPARE(c.coluna(a, "dtrecebe").toString(), QStringLiteral("2024-04-15"));
    // The posting window's checks: received once only; paid once received
    // and when there is a producer part.
    dados.refresh();
    // The flag is not cleared by the dialog, so it is put back here for the cancelled payment
    // further down to prove that it stays off. The data was read again just before, since these
    // checks go by the row the caller has loaded.
    chamador.wl_atualiza = false;
    rec.clear();
    // abre returns true even when the dialog refuses to open, so the refusal has to be read from
    // the message.
    QVERIFY(janelas::abre("frmReceberComissao", &chamador));
    QCOMPARE(rec.texts(), QStringList{"Comissão já foi recebida. Não pode ser recebida novamente."});
    modal.onNext([&](QDialog *d) { clica(d, "cmdCancela"); });
    QVERIFY(janelas::abre("frmPagarProdutor", &chamador));
    QVERIFY(!chamador.wl_atualiza);
    c.pf.exec("update comissoes set dtrecebe = null");
    dados.refresh();
    rec.clear();
    QVERIFY(janelas::abre("frmPagarProdutor", &chamador));
    c.pf.exec("update comissoes set dtrecebe = '2024-04-15', vlprodutor = 0");
    dados.refresh();
    QVERIFY(janelas::abre("frmPagarProdutor", &chamador));
    QCOMPARE(rec.texts(), (QStringList{"Comissão deve ser recebida antes de pagar o produtor.",
                                       "Não há comissão para Produtor neste seguro !"}));
    // Five calls, two dialogs: the first receipt and the cancelled payment. The other three ended
    // in a message without a dialog being shown.
    QCOMPARE(modal.shown().size(), 2);
}

// Checks that the help button of each window and of both settlement dialogs opens its own topic.
// The help window is a single shared one, so it is closed after each check before the next topic
// is asked for.
void TstContas::ajudaDasJanelas()
{
    help::setFolder(pastaAjuda());
    Corretora c;
    c.comissao("2024-03-10", 70, 30, "2024-03-20");
    // The numbers must agree with the topics of the help file found in pastaAjuda().
    const QList<std::pair<Conta, int>> topicos{{Conta::Receber, 92}, {Conta::Recebidas, 93}, {Conta::Pagar, 94}, {Conta::Pagas, 95}};
    for (const auto &[conta, topico] : topicos) {
        auto w = consultada(conta);
        clica(w.get(), "cmdAjuda");
        QCOMPARE(help::shownTopic(), topico);
        help::window()->close();
    }
    ModalDriver modal;
    for (const auto &[botao, topico] : {std::pair{"cmdPagar", 932}}) {
        auto w = consultada(Conta::Pagar);
        modal.onNext([&](QDialog *d) {
            clica(d, "cmdAjuda");
            QCOMPARE(help::shownTopic(), topico);
            help::window()->close();
            clica(d, "cmdCancela");
        });
        clica(w.get(), botao);
    }
    // The commission was received, as the payment dialog needed. Without its receipt date it moves
    // to the list to receive, where the receipt dialog can be opened.
    c.pf.exec("update comissoes set dtrecebe = null");
    auto w = consultada(Conta::Receber);
    modal.onNext([&](QDialog *d) {
        clica(d, "cmdAjuda");
        QCOMPARE(help::shownTopic(), 714412);
        help::window()->close();
        clica(d, "cmdCancela");
    });
    clica(w.get(), "cmdReceber");
    // No handler left waiting means that the last dialog did open and its checks were run.
    QCOMPARE(modal.pending(), 0);
}

// Numbers the four lists for the test below; two other tests reuse the same rows by calling this
// function from their own _data slots.
void TstContas::listasLidasNaOrdemDosIndices_data()
{
    QTest::addColumn<int>("numero");
    QTest::newRow("a receber") << int(Conta::Receber);
    QTest::newRow("recebidas") << int(Conta::Recebidas);
    QTest::newRow("a pagar") << int(Conta::Pagar);
    QTest::newRow("pagas") << int(Conta::Pagas);
}

// Each list, in its date order, is read in an index's order (no sort of
// its rows, so a page reads a page); the keys and totals of the rows to
// pay are read from an index alone, without the policies they join.
void TstContas::listasLidasNaOrdemDosIndices()
{
    QFETCH(int, numero);
    const Conta conta = Conta(numero);
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    const auto plano = [&](const QString &sql) {
        // "explain query plan" returns the steps SQLite would take without running the statement.
        // Column 3 holds the text of each step, and the steps are joined so that one search covers
        // the whole plan.
        QSqlQuery q = c.query(QStringLiteral("explain query plan ") + sql);
        QString passos;
        while (q.next())
            passos += q.value(3).toString() + u'\n';
        return passos;
    };
    const contas::Condicao condicao = contas::condicao(conta, {});
    const QString lista = plano(contas::consulta_lista(conta, condicao, contas::ordem(conta, contas::Ordem::Data)));
    // SQLite writes "TEMP B-TREE" in the plan when it has to collect and sort rows itself. Its
    // absence, together with an index in use, means the rows already come in order and reading can
    // stop at the end of a page.
    QVERIFY2(!lista.contains(QLatin1String("TEMP B-TREE")) && lista.contains(QLatin1String(" INDEX ")), qPrintable(lista));
    if (conta == Conta::Pagar) {
        db::DataControl d;
        QVERIFY(d.setDatabaseName(pf.dataFile()));
        d.setRecordSource(contas::consulta_lista(conta, condicao, contas::ordem(conta, contas::Ordem::Data)),
                          condicao.valores);
        d.setTotals(contas::totais());
        QVERIFY(d.refresh());
        // "COVERING INDEX" means that the index holds all the columns needed, so the table's rows
        // are not visited. The statement is taken from a DataControl set up with the list's own
        // statement and totals, so a change in how it is built is tested too.
        const QString totais = plano(d.countStatement());
        QVERIFY2(totais.contains(QLatin1String("COVERING INDEX")), qPrintable(totais));
        QVERIFY2(!totais.contains(QLatin1String("seguros")), qPrintable(totais));
    }
}

void TstContas::consultaLeSoAPrimeiraPagina_data()
{
    listasLidasNaOrdemDosIndices_data();
}

// The first "Consulta" of a window reads the page it shows, not the list
// (the grid fitted to its values while still out of sight read every row).
void TstContas::consultaLeSoAPrimeiraPagina()
{
    QFETCH(int, numero);
    Corretora c;
    // 1 500 open, 1 500 received and not paid, 1 500 received and paid.
    c.pf.exec(QStringLiteral(
                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < 4500) "
                  "insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                  "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                  "select ?, 'JOSE DA SILVA ' || i, 'GOL ABC-1234', 1, ?, date('2024-01-01', '+' || (i % 90) || ' days'), "
                  "1, 70, 30, ?, 1, case when i > 1500 then '2024-04-01' end, case when i > 3000 then '2024-04-05' end "
                  "from n"),
              {c.seguro, c.seguradora, c.produtor});
    // The window is opened before the counter below is created, so whatever opening it reads is
    // left out and the figures belong to the click alone. Each list has at least 1 500 rows: the
    // received ones are 3 000, paid and unpaid together.
    auto w = janela(Conta(numero));
    PageReads leituras;
    clica(w.get(), "cmdOK");
    QVERIFY(w->dtaComissoes->recordCount() >= 1500);
    QVERIFY(child<QWidget>(w.get(), "fraConsulta")->isVisible());
    // The keys read, whether behind the first page or before it, the page
    // is read once.
    const QStringList linhas = leituras.statements().filter(QRegularExpression(QStringLiteral("^select (?!\"codcomissao\" from)")));
    // The filter drops the statements that fetch nothing but codcomissao, which walk the keys, and
    // leaves those that fetch whole rows. Exactly one may remain: a second would mean that the
    // grid asked for rows beyond the page it shows.
    QVERIFY2(linhas.size() == 1 && leituras.count() == 1, qPrintable(leituras.statements().join(u'\n')));
    // Fitted to the values it shows once in sight.
    auto *grade = child<widgets::DataGrid>(w.get(), "dbgComissoes");
    QVERIFY(grade->columnWidth(5) >= grade->sizeHintForIndex(grade->model()->index(0, 5)).width());
}

// The same four lists, here each long enough for a search to run under a progress.
void TstContas::consultaCanceladaMantemListaETotais_data()
{
    listasLidasNaOrdemDosIndices_data();
}

// A search through every row (a piece of a policy number) runs under a
// progress: "Cancelar" leaves the rows, their totals and what prints them
// as they were, and says nothing; let run, it finds the rows.
void TstContas::consultaCanceladaMantemListaETotais()
{
    QFETCH(int, numero);
    Corretora c;
    c.pf.exec(QStringLiteral(
                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < 30000) "
                  "insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                  "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                  "select ?, 'JOSE DA SILVA', 'GOL ABC-1234', 1, ?, date('2024-01-01', '+' || (i % 90) || ' days'), "
                  "1, 70, 30, ?, 1, case when i % 3 > 0 then '2024-04-01' end, case when i % 3 = 2 then '2024-04-05' end "
                  "from n"),
              {c.seguro, c.seguradora, c.produtor});
    MessageRecorder rec;
    // i % 3 splits the 30 000 rows: 0 is open, 1 is received, 2 is received and paid. So the lists
    // to receive, to pay and paid have 10 000 each, and the received one 20 000.
    auto w = consultada(Conta(numero));
    const QString antes = QStringLiteral("%1 [%2] [%3]")
                              .arg(w->dtaComissoes->recordCount())
                              .arg(label(w.get(), "lblTotCorretora"), label(w.get(), "lblTotProdutores"));
    const QString onde = w->mostrada().condicao.texto;
    QVERIFY(w->dtaComissoes->recordCount() >= 10000);
    clica(w.get(), "chkApolice");
    // 999 is no part of 5310, the one policy number there is, so the search has to go through the
    // whole list and, if it is let run, ends with no rows.
    QTest::keyClicks(child<QLineEdit>(w.get(), "txtApolice"), "999");
    {
        // Returning false is the answer "Cancelar". The object lives in a block of its own so that
        // this answer no longer applies to the second query, and steps() shows that a progress
        // really came up; otherwise the test would pass without having cancelled anything.
        ProgressAnswer cancela([](const QString &) { return false; });
        clica(w.get(), "cmdOK");
        QVERIFY(!cancela.steps().isEmpty());
    }
    QCOMPARE(QStringLiteral("%1 [%2] [%3]")
                 .arg(w->dtaComissoes->recordCount())
                 .arg(label(w.get(), "lblTotCorretora"), label(w.get(), "lblTotProdutores")),
             antes);
    // The condition kept has to be the one the rows on screen came from, not the policy search
    // that was given up.
    QCOMPARE(w->mostrada().condicao.texto, onde);
    QCOMPARE(rec.texts(), QStringList());
    ProgressAnswer segue;
    clica(w.get(), "cmdOK");
    QCOMPARE(w->dtaComissoes->recordCount(), 0);
    QCOMPARE(label(w.get(), "lblTotCorretora"), QString());
    QCOMPARE(rec.texts(), QStringList());
}

// While "Consulta" reads, the wait cursor shows, and a click on "Voltar"
// given meanwhile is dropped, not acted on once the list is read.
void TstContas::cliqueDuranteAConsultaDescartado()
{
    Corretora c;
    c.comissao("2024-03-10", 70, 30);
    auto w = janela(Conta::Receber);
    auto *voltar = child<QPushButton>(w.get(), "cmdVoltar");
    // The events are posted, not sent, so they wait in the queue while the query reads, as a real
    // click would. Qt owns posted events and deletes them, hence the bare new.
    const auto clique = [voltar] {
        const QPointF meio = QRectF(voltar->rect()).center();
        const QPointF tela = voltar->mapToGlobal(meio);
        QCoreApplication::postEvent(voltar, new QMouseEvent(QEvent::MouseButtonPress, meio, tela, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(voltar, new QMouseEvent(QEvent::MouseButtonRelease, meio, tela, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    };
    int leituras = 0;
    bool espera = false;
    // The observer is called as the data is read, which gives the test a moment inside the query.
    // It acts on the first reading alone, so a single click is queued. It is static and refers to
    // local variables, so it has to be removed before they go out of scope.
    db::DataControl::setReadObserver([&](const QString &, const QVariantList &) {
        if (leituras++ > 0)
            return;
        espera = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        clique();
    });
    clica(w.get(), "cmdOK");
    db::DataControl::setReadObserver({});
    // Gives a click that was kept instead of dropped its chance to act before the window is
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(leituras > 0);
    QVERIFY(espera);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(w->isVisible());
    QVERIFY(child<QWidget>(w.get(), "fraConsulta")->isVisible());
    // The same click given with the window at rest closes it.
    clique();
    QCoreApplication::processEvents();
    QVERIFY(!w->isVisible());
}

// Received rows enough that a Consulta of all of them runs under its
// progress: 30 000 of PORTO SEGURO (a month each third), and `allianz` of
// ALLIANZ, a list read at once.
static void recebidas(Corretora &c, int allianz)
{
    // The ALLIANZ rows are few beside the 30 000 of the other insurer, so filtering by insurer
    // gives a short list and removing the filter a long one. Receipt dates repeat every 90 rows,
    // which leaves several rows per day and makes codcomissao decide their order.
    const qint64 outra = c.pf.scalar("select codigo from seguradoras where nome = 'ALLIANZ'").toLongLong();
    for (const auto &[seguradora, linhas] : {std::pair{c.seguradora, 30000}, std::pair{outra, allianz}})
        c.pf.exec(QStringLiteral(
                      "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                      "insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                      "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe) "
                      "select ?, 'CLIENTE ' || (i % 97), 'GOL', 1, ?, '2024-01-01', 1, 70, 30, ?, 1, "
                      "date('2024-01-01', '+' || (i % 90) || ' days') from n"),
                  {linhas, c.seguro, seguradora, c.produtor});
}

// "Ordenar" given up leaves the rows in their order, and the options say
// which: the printout, which takes the option selected, prints them so.
void TstContas::ordenarCanceladoMostraAOrdemDasLinhas()
{
    Corretora c;
    recebidas(c, 0);
    MessageRecorder rec;
    // Declared outside the block so that the window outlives the ProgressAnswer that lets its
    // first query run to the end.
    std::unique_ptr<ListaComissoes> w;
    {
        ProgressAnswer segue;
        w = consultada(Conta::Recebidas);
    }
    // Reads the keys of the first 64 places straight from the list, without moving the current
    // row.
    auto primeiras = [&w] {
        QStringList out;
        for (int i = 0; i < 64; ++i)
            out << w->dtaComissoes->valueAt(i, w->dtaComissoes->fieldIndex("codcomissao")).toString();
        return out;
    };
    const QStringList antes = primeiras();
    // Choosing the option alone reorders nothing; the rows change with "cmdOrdenar". When that is
    // cancelled, the option no longer matches the rows, which is why the window has to put it back
    // on the date.
    clica(w.get(), "optCliente");
    {
        const ChavesAntes chaves;
        ProgressAnswer cancela([](const QString &) { return false; });
        clica(w.get(), "cmdOrdenar");
        QVERIFY(!cancela.steps().isEmpty());
    }
    QCOMPARE(primeiras(), antes);
    QVERIFY(child<QRadioButton>(w.get(), "optVencimento")->isChecked());
    QVERIFY(!child<QRadioButton>(w.get(), "optCliente")->isChecked());
    QCOMPARE(w->mostrada().ordem, contas::Ordem::Data);
    QCOMPARE(rec.texts(), QStringList());
}

// A list put back after a Consulta given up, when another station deleted
// or added rows of it meanwhile, is not counted again: "Cancelar" returns
// at once, with the count and totals shown. It reads on as the same list
// never given up does: its first page as shown, then the file's rows of
// its Consulta in order, none twice and none left out; places no row is
// left for show as deleted.
void TstContas::listaDevolvidaNaoRepeteNemEscondeLinhas_data()
{
    // The sign chooses between deleting and adding, and both have the same outcome on screen: the
    // list keeps its 300 places.
    QTest::addColumn<int>("mudadas"); // rows added (+) or deleted (-) by another station
    QTest::newRow("20 excluídas") << -20;
    QTest::newRow("20 incluídas") << 20;
}

void TstContas::listaDevolvidaNaoRepeteNemEscondeLinhas()
{
    QFETCH(int, mudadas);
    Corretora c;
    recebidas(c, 300);
    MessageRecorder rec;
    // Filters by ALLIANZ and reads the list to its end. Used on both windows, so that they start
    // from the same query on the same file.
    const auto allianz = [](ListaComissoes *w) {
        clica(w, "chkSeguradora");
        auto *seguradoras = child<QComboBox>(w, "cmbSeguradoras");
        seguradoras->setCurrentIndex(seguradoras->findText("ALLIANZ"));
        ProgressAnswer segue;
        clica(w, "cmdOK");
    };
    // The twin shows how a list behaves when rows change under it and nothing was cancelled. Its
    // reading at the end is the measure for the window that gave up a query.
    auto gemea = janela(Conta::Recebidas); // shown the same, never given up
    allianz(gemea.get());
    auto w = janela(Conta::Recebidas);
    allianz(w.get());
    db::DataControl *d = w->dtaComissoes;
    QCOMPARE(d->recordCount(), 300);
    const qint64 codigo = c.pf.scalar("select codigo from seguradoras where nome = 'ALLIANZ'").toLongLong();
    // Rows another station adds show at the next Consulta.
    const qint64 ultima = c.pf.scalar("select max(codcomissao) from comissoes").toLongLong();
    // The deleted rows are places 100 to 119 in the list's own order, so the gap falls inside the
    // list. The added ones are copies of the first 20 by code and get codes above `ultima`, which
    // keeps them out of the comparison with the file.
    if (mudadas < 0)
        c.pf.exec("delete from comissoes where codcomissao in (select codcomissao from comissoes where seguradora = ? "
                  "order by dtrecebe, codcomissao limit 20 offset 100)",
                  {codigo});
    else
        c.pf.exec("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, vlcorretora, "
                  "vlprodutor, codprodutor, motivo, dtrecebe) "
                  "select codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, vlcorretora, vlprodutor, "
                  "codprodutor, motivo, dtrecebe from comissoes where seguradora = ? order by codcomissao limit 20",
                  {codigo});
    const auto lidas = [](db::DataControl *d, int ate) {
        QStringList out;
        for (int i = 0; i < ate; ++i)
            out << d->valueAt(i, d->fieldIndex("codcomissao")).toString();
        return out;
    };
    // Read before the cancelled query: the list put back must show this very page.
    const QStringList primeiras = lidas(d, db::DataControl::pageRows());
    // Without the insurer filter the query covers the 30 000 other rows as well, which is long
    // enough to have a progress to cancel.
    clica(w.get(), "chkSeguradora");
    {
        const ChavesAntes chaves;
        StatementsOn naJanela(d->connection());
        ProgressAnswer cancela([](const QString &) { return false; });
        clica(w.get(), "cmdOK");
        QVERIFY(!cancela.steps().isEmpty());
        // No count may run on the window's connection: going through the rows again just to
        // restore the figures would make "Cancelar" wait.
        QCOMPARE(naJanela.with(QStringLiteral("select count(*)")), QStringList());
    }
    QCOMPARE(d->recordCount(), 300);
    // The amount is given in cents: 70,00 is 7000, and 300 rows make 21.000,00. It is the total
    // shown before, even when 20 of the rows are gone from the file.
    QCOMPARE(label(w.get(), "lblTotCorretora"), money::format(qint64(7000) * 300));
    QStringList noArquivo;
    {
        db::Connection con(c.pf.dataFile());
        QSqlQuery q = con.query(
            QStringLiteral("select codcomissao from comissoes where seguradora = ? and codcomissao <= ? "
                           "order by dtrecebe, codcomissao"),
            {codigo, ultima});
        while (q.next())
            noArquivo.append(q.value(0).toString());
    }
    // Moving to the end makes both lists read on past the first page, where the other station's
    // change can be met.
    for (db::DataControl *l : {gemea->dtaComissoes, d})
        l->moveLast();
    const QStringList vistas = lidas(d, 300);
    QCOMPARE(vistas, lidas(gemea->dtaComissoes, 300));
    QCOMPARE(vistas.first(primeiras.size()), primeiras);
    // In the file's order, none twice, and every row of the file from the
    // first page's last to the last one shown is there.
    QStringList linhas = vistas;
    // A place whose row was deleted yields an empty text. Those are taken out first, as repeated
    // blanks would otherwise be counted as repeated rows.
    linhas.removeAll(QString());
    QCOMPARE(QSet<QString>(linhas.begin(), linhas.end()).size(), linhas.size());
    // The stretch of the file from the last row of the first page to the last row shown must equal
    // the same stretch of the list. Rows before it were read before the change and are covered by
    // the comparison with the first page.
    const qsizetype de = noArquivo.indexOf(primeiras.constLast());
    const qsizetype ate = noArquivo.indexOf(linhas.constLast());
    QVERIFY(de >= 0 && ate >= de);
    QCOMPARE(linhas.mid(primeiras.size() - 1), noArquivo.mid(de, ate - de + 1));
    QCOMPARE(rec.texts(), QStringList());
}

// 24 000 commissions whose names equal but for accents and case, empty
// and missing ones, and policies without a number or gone make ties on
// every term of every order.
static void comissoesComEmpates(Corretora &c)
{
    // A policy that exists but has no number. Together with the normal one and the code 999999,
    // which matches none, it gives the three cases the policy order has to place.
    const qint64 semNumero = c.pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, apolice) "
                                         "values (1, '1', 2, ?, ?, null)",
                                         {c.seguradora, c.produtor});
    c.pf.exec(QStringLiteral(
                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < 24000) "
                  "insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                  "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                  "select case i % 3 when 0 then ? when 1 then ? else 999999 end, "
                  "case i % 7 when 0 then 'Ávila' when 1 then 'avila' when 2 then 'AVILA' when 3 then 'Érica' "
                  "when 4 then 'erica' when 5 then '' else null end, "
                  "case i % 5 when 0 then 'Gol' when 1 then 'GOL' when 2 then 'Ônix' when 3 then 'onix' else null end, "
                  "1 + i % 3, ?, date('2024-01-01', '+' || (i % 11) || ' days'), 1, 70, case i % 13 when 0 then 0 else 30 end, "
                  "?, 1, case when i % 4 > 0 then date('2024-03-01', '+' || (i % 5) || ' days') end, "
                  "case when i % 4 > 1 then date('2024-04-01', '+' || (i % 3) || ' days') end from n"),
              {c.seguro, semNumero, c.seguradora, c.produtor});
}

// The rows SQLite gives for the window's statement in an order, by key.
static QStringList chavesDoSQLite(Corretora &c, Conta conta, contas::Ordem ordem)
{
    // The reference for the paging tests: the window's own statement with no filter, run in one go
    // on a separate connection. Any difference from the list then comes from how the pages are
    // read and not from a second version of the query.
    const contas::Condicao condicao = contas::condicao(conta, {});
    QStringList esperado;
    db::Connection con(c.pf.dataFile());
    QSqlQuery q = con.query(contas::consulta_lista(conta, condicao, contas::ordem(conta, ordem)));
    const int chave = q.record().indexOf(QStringLiteral("codcomissao"));
    while (q.next())
        esperado.append(q.value(chave).toString());
    return esperado;
}

// A position in this table is also used as the value of contas::Ordem, so the names must stay in
// the order of that enum. The data function below goes through the same six positions.
static const char *const opcoesDeOrdem[] = {"optVencimento", "optCliente", "optDescricao",
                                            "optApolice",    "optSeguradora", "optRamo"};

// A row per list and order: a row stays short on a slow machine.
void TstContas::cadaOrdemLeAsLinhasDoSQLite_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("ordem");
    const std::pair<const char *, Conta> listas[] = {
        {"a receber", Conta::Receber}, {"recebidas", Conta::Recebidas}, {"a pagar", Conta::Pagar}, {"pagas", Conta::Pagas}};
    for (const auto &[nome, conta] : listas) {
        for (int o = 0; o < 6; ++o)
            QTest::addRow("%s, %s", nome, opcoesDeOrdem[o]) << int(conta) << o;
    }
}

// Every order option, chosen and "Ordenar" clicked, shows the rows SQLite
// gives for the window's statement, in its order, page after page; names
// equal but for accents and case, empty and missing ones, and policies
// without a number or gone make ties on every term. The lists are long
// enough for a first page read in one pass through the commissions.
void TstContas::cadaOrdemLeAsLinhasDoSQLite()
{
    QFETCH(int, numero);
    QFETCH(int, ordem);
    const Conta conta = Conta(numero);
    Corretora c;
    // i % 4 spreads the 24 000 rows: 6 000 not received, 18 000 received, and 12 000 of those
    // paid. Other remainders repeat names, dates and policies, so large groups are equal on the
    // term being sorted and the order within them has to be settled by later terms.
    comissoesComEmpates(c);
    auto w = consultada(conta);
    // The order before it shown first, as a user goes from one to the next.
    if (ordem > 0) {
        child<QRadioButton>(w.get(), opcoesDeOrdem[ordem - 1])->setChecked(true);
        clica(w.get(), "cmdOrdenar");
    }
    const QStringList esperado = chavesDoSQLite(c, conta, contas::Ordem(ordem));
    // With more than three pages the comparison is sure to cross several page limits, where a tie
    // could make a row appear twice or be left out.
    QVERIFY(esperado.size() > 3 * db::DataControl::pageRows());
    child<QRadioButton>(w.get(), opcoesDeOrdem[ordem])->setChecked(true);
    clica(w.get(), "cmdOrdenar");
    db::DataControl *d = w->dtaComissoes;
    QCOMPARE(d->recordCount(), esperado.size());
    QStringList lidas;
    // Goes row by row, as moving the current row does, so each page is fetched when the move
    // reaches it.
    for (d->moveFirst(); !d->eof(); d->moveNext())
        lidas.append(d->value(QStringLiteral("codcomissao")).toString());
    QCOMPARE(lidas, esperado);
    // From the end too, as the scroll bar dragged to the bottom reads it.
    clica(w.get(), "cmdOrdenar");
    // Ordering again has just started the list afresh, so this jump to the last row is made
    // without the pages between. The jump back to the middle then lands between two parts already
    // read.
    QVERIFY(d->setAbsolutePosition(int(esperado.size()) - 1));
    QCOMPARE(d->value(QStringLiteral("codcomissao")).toString(), esperado.last());
    QVERIFY(d->setAbsolutePosition(int(esperado.size()) / 2));
    QCOMPARE(d->value(QStringLiteral("codcomissao")).toString(), esperado.at(esperado.size() / 2));
}

// The rows in view of the grid, by key.
static QStringList chavesNaTela(widgets::DataGrid *grade, db::DataControl *d)
{
    QStringList out;
    const int campo = d->fieldIndex(QStringLiteral("codcomissao"));
    // rowAt gives -1 where there is no row, so an empty grid, or a list too short to fill the
    // viewport, yields nothing. The callers use long lists and check that enough rows came back. A
    // row cut by the lower edge is included.
    for (int r = grade->rowAt(0); r >= 0 && r <= grade->rowAt(grade->viewport()->height() - 1); ++r)
        out.append(d->valueAt(r, campo).toString());
    return out;
}

// Counts the statements that select a single column, which are those that walk the keys; a page of
// rows selects many and does not match.
static int leiturasDeChaves(const PageReads &leituras)
{
    return int(leituras.statements().filter(QRegularExpression(QStringLiteral("^select \\S+ from"))).size());
}

// A list in an order the engine sorts, moved through as a user does: Page
// Down after Page Down, Ctrl+End, the scroll bar to the middle and to a
// quarter. Each shows SQLite's rows for those places; every key was read
// at the "Ordenar", so no move reads keys again.
void TstContas::moverPelaListaLongaLeUmaVez()
{
    Corretora c;
    comissoesComEmpates(c);
    // Taken before the window reads, from the same file, which nothing changes during the test.
    const QStringList esperado = chavesDoSQLite(c, Conta::Recebidas, contas::Ordem::Cliente);
    auto w = consultada(Conta::Recebidas);
    child<QRadioButton>(w.get(), "optCliente")->setChecked(true);
    clica(w.get(), "cmdOrdenar");
    db::DataControl *d = w->dtaComissoes;
    auto *grade = child<widgets::DataGrid>(w.get(), "dbgComissoes");
    QCOMPARE(d->recordCount(), esperado.size());
    // Checks that a given row is at the top and that the rows below it are SQLite's for those
    // places. The events are processed first so that the grid has finished scrolling.
    const auto naTela = [&](int primeira) {
        QApplication::processEvents();
        const int n = int(chavesNaTela(grade, d).size());
        QVERIFY(n > 5);
        QCOMPARE(grade->rowAt(0), primeira);
        QCOMPARE(chavesNaTela(grade, d), esperado.mid(primeira, n));
    };
    MessageRecorder rec;
    // Created after "cmdOrdenar", so the keys read by the ordering itself are not counted and the
    // expected number for the moves is 0.
    PageReads leituras;
    grade->setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(grade, Qt::Key_PageDown);
    QCOMPARE(leiturasDeChaves(leituras), 0);
    QCOMPARE(d->value(QStringLiteral("codcomissao")).toString(), esperado.at(d->absolutePosition()));
    naTela(grade->rowAt(0));
    QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(d->absolutePosition(), esperado.size() - 1);
    // At the end the last row is at the bottom, so the top one is the size of the list less the
    // number of rows in view.
    naTela(int(esperado.size()) - int(chavesNaTela(grade, d).size()));
    QScrollBar *barra = grade->verticalScrollBar();
    barra->setSliderPosition(barra->maximum() / 2);
    // The scroll bar counts rows, so its value is also the index of the row at the top.
    naTela(barra->maximum() / 2);
    const int lidas = leiturasDeChaves(leituras);
    barra->setSliderPosition(barra->maximum() / 4);
    naTela(barra->maximum() / 4);
    QCOMPARE(leiturasDeChaves(leituras), lidas);
    QCOMPARE(lidas, 0);
    QCOMPARE(rec.texts(), QStringList());
}

// A list whose keys are read behind its first page: its totals show only
// once they are in, and then SQLite's; Ctrl+End given before then waits for
// them and shows the list's last rows.
void TstContas::totaisSoComAListaInteira()
{
    Corretora c;
    comissoesComEmpates(c);
    const QStringList esperado = chavesDoSQLite(c, Conta::Recebidas, contas::Ordem::Data);
    const contas::Condicao condicao = contas::condicao(Conta::Recebidas, {});
    // The expected totals come from a plain sum over the commissions with the list's condition,
    // worked out apart from the window.
    const QString soma = "select " + contas::totais().join(u',') + " from comissoes where " + condicao.texto;
    db::Connection con(c.pf.dataFile());
    QSqlQuery q = con.query(soma, condicao.valores);
    QVERIFY(q.next());
    const QString corretora = money::format(q.value(0).toLongLong());
    const QString produtores = money::format(q.value(1).toLongLong());
    // Ends the statement, so that it does not keep the file open for reading while the window
    // works.
    q.finish();
    // The callback pauses for 2 ms, which slows the reading of the keys enough for the test to see
    // the list before it is whole. The setting is static, and the earlier one is kept to be put
    // back.
    const db::DataControl::Slicing antes = db::DataControl::setSlicing(
        {0, 256, 256, [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, true, 60000});
    auto w = janela(Conta::Recebidas);
    // The ordinary click helper would wait for the reading to end; here the window has to be seen
    // in the middle of it.
    clicaSemEsperar(w.get(), "cmdOK");
    db::DataControl *d = w->dtaComissoes;
    QVERIFY(!d->isWhole());
    // A partial sum would look like a final one, so the labels stay blank until the keys are all
    // in.
    QCOMPARE(label(w.get(), "lblTotCorretora"), QString());
    QCOMPARE(label(w.get(), "lblTotProdutores"), QString());
    // Runs the event loop while it waits, and the reading behind the first page goes on in that
    // time.
    QTRY_VERIFY(d->isWhole());
    QCOMPARE(label(w.get(), "lblTotCorretora"), corretora);
    QCOMPARE(label(w.get(), "lblTotProdutores"), produtores);
    QCOMPARE(d->recordCount(), esperado.size());

    // A second query puts the list back into the unfinished state, this time to press a key in it.
    clicaSemEsperar(w.get(), "cmdOK");
    QVERIFY(!d->isWhole());
    auto *grade = child<widgets::DataGrid>(w.get(), "dbgComissoes");
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
    // Put back right after the key and ahead of the checks, because a failed check returns from
    // the test at once and would leave the slow setting to the tests that follow.
    db::DataControl::setSlicing(antes);
    QVERIFY(d->isWhole());
    // Where the last row is can be known only when the keys are complete, so Ctrl+End must have
    // waited for them and not stopped at the last row read until then.
    QCOMPARE(d->absolutePosition(), esperado.size() - 1);
    QApplication::processEvents();
    const QStringList naTela = chavesNaTela(grade, d);
    QVERIFY(naTela.size() > 5);
    QCOMPARE(naTela, esperado.mid(esperado.size() - naTela.size()));
    QCOMPARE(label(w.get(), "lblTotCorretora"), corretora);
}

// A first line with a few commissions before one with a third of them:
// the first page spans both and holds SQLite's first rows.
void TstContas::primeiraPaginaDecideComAsLinhasQueAbrange()
{
    Corretora c;
    // Gives each commission a ramo of 1, 2 or 3, about a third each. Moving ten received rows to 0
    // then puts a very small group ahead of a very large one, and the first page has to go on from
    // one into the other.
    comissoesComEmpates(c);
    c.pf.exec("update comissoes set ramo = 0 where codcomissao in "
              "(select codcomissao from comissoes where dtrecebe is not null order by codcomissao limit 10)");
    const QStringList esperado = chavesDoSQLite(c, Conta::Recebidas, contas::Ordem::Ramo);
    auto w = consultada(Conta::Recebidas);
    child<QRadioButton>(w.get(), "optRamo")->setChecked(true);
    clica(w.get(), "cmdOrdenar");
    db::DataControl *d = w->dtaComissoes;
    QStringList primeiras;
    for (int r = 0; r < db::DataControl::pageRows(); ++r)
        primeiras.append(d->valueAt(r, d->fieldIndex(QStringLiteral("codcomissao"))).toString());
    QCOMPARE(primeiras, esperado.mid(0, db::DataControl::pageRows()));
}

// The received commissions with ties, in an order the engine sorts whole.
static std::unique_ptr<ListaComissoes> recebidasPorDescricao(Corretora &c)
{
    // Returns the window after "cmdOrdenar", standing on the first row, with the keys of the order
    // already read. Later moves need the rows of their page and nothing more.
    comissoesComEmpates(c);
    auto w = consultada(Conta::Recebidas);
    child<QRadioButton>(w.get(), "optDescricao")->setChecked(true);
    clica(w.get(), "cmdOrdenar");
    return w;
}

// A move that waits for another station's lock shows the wait cursor;
// cancelled in its progress, it leaves the grid on its row and its rows
// in view, says nothing, and cuts nothing from the list.
void TstContas::movimentoCanceladoFicaNaLinha()
{
    Corretora c;
    auto w = recebidasPorDescricao(c);
    db::DataControl *d = w->dtaComissoes;
    auto *grade = child<widgets::DataGrid>(w.get(), "dbgComissoes");
    // Kept to show that a move which could not be made leaves the length of the list alone: a page
    // that was not read must not be taken for missing rows.
    const int linhas = d->recordCount();
    QApplication::processEvents();
    const QStringList antes = chavesNaTela(grade, d);
    MessageRecorder rec;
    grade->setFocus();
    QScrollBar *barra = grade->verticalScrollBar();
    {
        // While this lock is held the page asked for cannot be read, and the wait brings up the
        // progress. It lives in a block with the cancelling answer, so that both are gone before
        // the moves are tried again.
        HeldElsewhere trava(c.pf.dataFile(), 2500);
        QVERIFY(trava.ok());
        bool espera = false;
        // The cursor is looked at from inside the progress, as that is the moment the move is
        // waiting; the answer false then cancels it.
        ProgressAnswer cancela([&](const QString &) {
            espera = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            return false;
        });
        QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(!cancela.steps().isEmpty());
        QVERIFY(espera);
        QCOMPARE(d->absolutePosition(), 0);
        barra->setSliderPosition(barra->maximum() / 2);
        // The bar returns to 0 as well. Left in the middle, it would point to rows that the grid
        // does not have.
        QCOMPARE(barra->value(), 0);
    }
    QApplication::processEvents();
    QCOMPARE(chavesNaTela(grade, d), antes);
    QCOMPARE(d->recordCount(), linhas);
    // A cancelled wait is not a failure of the file, so the list must not be marked as unreadable;
    // the moves that follow depend on being able to read it.
    QVERIFY(!d->hasReadFailure());
    QCOMPARE(rec.texts(), QStringList());
    // The lock let go, the same moves go where they were given.
    barra->setSliderPosition(barra->maximum() / 2);
    QApplication::processEvents();
    QCOMPARE(grade->rowAt(0), barra->maximum() / 2);
    QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(d->absolutePosition(), linhas - 1);
}

// The moc output is included after this line because the Q_OBJECT class is declared in a .cpp. The
// two test bodies further down run like the others, since their slots are declared in the class.
DALMOR_TEST_MAIN(TstContas)
#include "tst_contas.moc"

// Another station holds the file (a long save) while "Excluir Linha" asks
// whether the row is still there: the file in use is said, nothing is
// deleted, and the row is not called deleted.
void TstContas::arquivoEmUsoNaoDizExcluido()
{
    Corretora c;
    const qint64 a = c.comissao("2024-03-11", 70, 30);
    // A second row, so that a count of 2 at the end shows that the list was left whole.
    c.comissao("2024-03-12", 80, 20);
    MessageRecorder rec;
    auto w = consultada(Conta::Receber);
    // Shortens the wait for a lock, so that the busy file is reported quickly. The value returned
    // is the earlier setting, which is put back below.
    const int espera = db::setLockWait(200);
    db::Connection outra(c.pf.dataFile());
    // An exclusive transaction keeps other connections from reading as well as writing, so even
    // asking whether the row exists fails. That failure must not be taken for the answer that the
    // row is not there.
    QVERIFY(outra.exec("begin exclusive"));
    rec.answer(ui::Answer::Yes);
    clica(w.get(), "cmdExclui");
    // Released before the checks: they read the file themselves and would meet the same lock.
    QVERIFY(outra.exec("rollback"));
    db::setLockWait(espera);
    // The one message is about the file, so the deletion was not even asked about and the Yes
    // prepared above deletes nothing.
    QCOMPARE(rec.texts().size(), 1);
    QVERIFY2(rec.texts().first().contains(QStringLiteral("em uso por outra estação")), qPrintable(rec.texts().first()));
    QVERIFY(!rec.texts().first().contains(QStringLiteral("excluído")));
    QVERIFY(!c.coluna(a, "vencimento").isNull());
    QCOMPARE(w->dtaComissoes->recordCount(), 2);
}

// "Excluir Linha" far into a long list: the list is read again under one
// progress, the keys to the row included; cancelled, the user stays on the
// row after the one deleted, not on the first.
void TstContas::exclusaoNaListaLongaFicaNaLinha()
{
    Corretora c;
    auto w = recebidasPorDescricao(c);
    db::DataControl *d = w->dtaComissoes;
    const int linhas = d->recordCount();
    QVERIFY(linhas > 5000);
    // The middle of the 18 000 received rows is position 9000, far beyond the first page, so
    // finding the place again takes more than reading the top of the list.
    QVERIFY(d->setAbsolutePosition(linhas / 2));
    // The row at position 9001. Once the current one is deleted it moves up to 9000, the place
    // where the user must be left.
    const QVariant seguinte = d->valueAt(linhas / 2 + 1, d->fieldIndex(QStringLiteral("codcomissao")));
    // Two deletions at the same place, the first with the new reading cancelled and the second
    // with it let run. The count goes from 18 000 to 17 999 and then to 17 998: cancelling stops
    // the reading, not the deletion, which is already in the file.
    for (const bool cancela : {true, false}) {
        MessageRecorder rec;
        rec.answer(ui::Answer::Yes);
        // Made anew in each turn, so steps() shows that this deletion brought up a progress of its
        // own.
        ProgressAnswer progresso([&](const QString &) { return !cancela; });
        const int aqui = d->absolutePosition();
        clica(w.get(), "cmdExclui");
        QCOMPARE(d->absolutePosition(), aqui);
        QCOMPARE(d->recordCount(), linhas - (cancela ? 1 : 2));
        QVERIFY(!progresso.steps().isEmpty());
        if (cancela)
            QCOMPARE(d->value(QStringLiteral("codcomissao")), seguinte);
        QCOMPARE(rec.texts().size(), 1); // the question only
    }
}
