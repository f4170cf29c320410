/*
 * Drives the client and policy picker, frmSelecionaCliente, and its search dialog,
 * frmBuscaCliente2, by clicking their named buttons. The tests that need data fill a
 * ProgramFolder, and picker tests set Rotinas::wn_modo_selecao before building the window, since
 * that global decides which policies are listed and what the select button does. Results come back
 * through other Rotinas globals, the database and the window names caught by the janelas::gancho
 * hook. Queued ModalDriver handlers answer dialogs that would otherwise block the click that opens
 * them.
 */
#include "support.h"

#include "clients/frmBuscaCliente2.h"
#include "clients/frmClientes.h"
#include "clients/frmSelecionaCliente.h"
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/help/helpwindow.h"
#include "shell/janelas.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace testsupport;

namespace {

// Row codes as returned by the inserts, so the tests compare with real keys instead of assumed
// numbers.
struct Dados {
    qint64 ana = 0, beto = 0, carla = 0;
    qint64 casa = 0, vida = 0, gol = 0, uno = 0;
};

// Inserts clients and policies out of alphabetical order on purpose: BETO goes in before Ana, and
// Ana's policies go in as VIDA, UNO, CASA. A list that reads Ana, BETO, CARLA therefore proves
// sorting, not insertion order. CARLA gets no policy, and UNO MILLE is the one inactive row.
Dados prepara(const ProgramFolder &pf)
{
    Dados d;
    auto cliente = [&pf](const QString &nome) {
        return pf.insert("insert into clientes (nome) values (?)", {nome});
    };
    // An empty plate is stored as NULL, not as an empty string.
    auto seguro = [&pf](qint64 cli, int ramo, const QString &modelo, const QString &placa, const QString &ativo) {
        return pf.insert("insert into seguros (cliente, ativo, ramo, modelo, placa) values (?, ?, ?, ?, ?)",
                         {cli, ativo, ramo, modelo, placa.isEmpty() ? QVariant() : QVariant(placa)});
    };
    d.beto = cliente("BETO");
    d.ana = cliente("Ana");
    d.carla = cliente("CARLA");
    d.vida = seguro(d.ana, 7, "VIDA INDIVIDUAL", "", "1");
    d.uno = seguro(d.ana, 1, "UNO MILLE", "ABC-1111", "0");
    d.casa = seguro(d.ana, 2, "CASA PRAIA", "", "1");
    d.gol = seguro(d.beto, 1, "GOL", "XYZ-9999", "1");
    return d;
}

// Walks the picker's policy control from first to last row and then puts it back on the first.
// Callers rely on that: a select click right after this call acts on the first policy listed.
QStringList descricoes(frmSelecionaCliente &w)
{
    QStringList n;
    for (w.dtaSeguros->moveFirst(); !w.dtaSeguros->eof(); w.dtaSeguros->moveNext())
        n << w.dtaSeguros->text(QStringLiteral("Descrição"));
    w.dtaSeguros->moveFirst();
    return n;
}

} // namespace

// Qt Test runs the private slots in the order declared, with init and cleanup around each test
// function and each data row.
class TstSelecionaCliente : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void reciboDevolveSeguro();
    void sinistroDevolveSeguroVoltarNao();
    void lancamentoSemSenhaAbreEFicaAberto();
    void lancamentoComSenhaErradaNaoAbre();
    void endossoSoAutoEPerguntaLancamento();
    void endossoNaoGravadoNaoPergunta();
    void endossoComSenhaRecusadaFicaGravado();
    void clienteSemSeguroNaoSeleciona();
    void buscaPorNomeNaListaDoSeletor();
    void buscaNuncaMudaOCadastro();
    void buscaSemAlvoSoFecha();
    void ajudaPorFinalidade_data();
    void ajudaPorFinalidade();
    void ajudaDaBuscaPorOrigem_data();
    void ajudaDaBuscaPorOrigem();

private:
    // Names of the windows asked for, in order, as the hook saw them.
    QStringList m_abertas;
    // Value of wn_motivo_inicial at the moment each window was asked for, at the same index as
    // m_abertas. The refused-password test installs a hook that fills only the names.
    QList<int> m_motivo;
};

// Starts each test with empty records and a hook that notes the reason at the moment of opening,
// because the picker changes it back afterwards.
void TstSelecionaCliente::init()
{
    m_abertas.clear();
    m_motivo.clear();
    janelas::gancho() = [this](const QString &nome) {
        m_abertas << nome;
        m_motivo << Rotinas::wn_motivo_inicial;
    };
}

// Removes the hook even when a test stopped at a failed check. Two tests install hooks that
// capture their own locals by reference, and those must not be called once the test function has
// returned.
void TstSelecionaCliente::cleanup()
{
    janelas::gancho() = nullptr;
    Rotinas::wn_modo_selecao = 0;
}

// Mode 4 hands the policy over in wn_codseguro_recibo, closes the picker as accepted and asks for
// no other window.
void TstSelecionaCliente::reciboDevolveSeguro()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    Rotinas::wn_modo_selecao = 4;
    Rotinas::wn_codseguro_recibo = 0;
    frmSelecionaCliente w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Seleciona Cliente/Seguro"));
    QCOMPARE(child<QLabel>(&w, "lblTopo")->text(), QStringLiteral("Escolha o Cliente e o Seguro e depois clique no botão Seleciona"));
    QCOMPARE(w.dtaClientes->text("Nome do Cliente"), QStringLiteral("Ana"));
    // The inactive UNO MILLE is listed too, so this mode filters by neither line nor active flag.
    QCOMPARE(descricoes(w), (QStringList{"CASA PRAIA", "UNO MILLE", "VIDA INDIVIDUAL"}));
    // Leaves the first row, so the code checked below has to be that of VIDA INDIVIDUAL and cannot
    // come from a default choice of CASA PRAIA.
    w.dtaSeguros->moveLast();
    child<QPushButton>(&w, "cmdSeleciona")->click();
    QCOMPARE(Rotinas::wn_codseguro_recibo, d.vida);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
    QCOMPARE(m_abertas, QStringList());
}

// Mode 3 hands the policy over in wn_codseguro, which is a double, hence the conversions in the
// comparisons. Leaving through cmdSair must keep the 0 set beforehand.
void TstSelecionaCliente::sinistroDevolveSeguroVoltarNao()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    Rotinas::wn_modo_selecao = 3;
    Rotinas::wn_codseguro = 0;
    {
        // The inner block destroys this first picker before the second one is built.
        frmSelecionaCliente w;
        w.show();
        child<QPushButton>(&w, "cmdSair")->click();
        QCOMPARE(Rotinas::wn_codseguro, 0.0);
    }
    frmSelecionaCliente w;
    w.show();
    w.dtaClientes->moveNext(); // BETO
    QCOMPARE(descricoes(w), QStringList{"GOL"});
    child<QPushButton>(&w, "cmdSeleciona")->click();
    QCOMPARE(Rotinas::wn_codseguro, double(d.gol));
    QVERIFY(!w.isVisible());
}

// In mode 1 the picker opens the posting window and stays open behind it. With no row chosen, the
// policy is the first in the sorted list of the first client: CASA PRAIA of Ana.
void TstSelecionaCliente::lancamentoSemSenhaAbreEFicaAberto()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // A password made only of blanks counts as no password, so no prompt may appear; no handler is
    // queued for one.
    pf.exec("update parametros set senhalanca = '  '");
    Rotinas::wn_modo_selecao = 1;
    frmSelecionaCliente w;
    w.show();
    child<QPushButton>(&w, "cmdSeleciona")->click();
    QCOMPARE(m_abertas, QStringList{"frmLancaComissoes"});
    QCOMPARE(Rotinas::wn_codseguro, double(d.casa));
    QVERIFY(w.isVisible());
}

// With a password set, the posting window depends on the prompt. The prompt is cancelled here,
// which must leave the picker open and no window asked for.
void TstSelecionaCliente::lancamentoComSenhaErradaNaoAbre()
{
    ProgramFolder pf;
    prepara(pf);
    pf.exec("update parametros set senhalanca = '4321'");
    Rotinas::wn_modo_selecao = 1;
    ModalDriver modal;
    MessageRecorder rec;
    frmSelecionaCliente w;
    w.show();
    // Has to be queued before the click, because the click does not return while the prompt is
    // open.
    modal.onNext([](QDialog *senha) {
        QCOMPARE(senha->windowTitle(), QStringLiteral("Senha de Lançamento de Comissões"));
        child<QAbstractButton>(senha, "cmdCancela")->click();
    });
    child<QPushButton>(&w, "cmdSeleciona")->click();
    // Zero pending handlers proves that the prompt really appeared; otherwise the checks inside
    // the handler would be skipped unnoticed.
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(m_abertas, QStringList());
    QVERIFY(w.isVisible());
}

// Follows mode 2 from end to end: the picker opens frmAlteraSeguro, finds wl_gravou set, asks
// about the commission and, on Yes, opens frmLancaComissoes with reason 2 before putting the
// reason back to 0.
void TstSelecionaCliente::endossoSoAutoEPerguntaLancamento()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    Rotinas::wn_modo_selecao = 2;
    Rotinas::wn_motivo_inicial = 0;
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmSelecionaCliente w;
    w.show();
    QVERIFY(child<QLabel>(&w, "lblTopo")->text().endsWith(QStringLiteral("Somente seguros do Ramo Automóvel")));
    QCOMPARE(descricoes(w), QStringList{"UNO MILLE"}); // Ana: Auto only, inactive too
    // The endorsement dialog (a later window) saves; the picker is its host.
    QPointer<QWidget> host;
    // Replaces the hook from init with one that also acts as the endorsement window and saves.
    janelas::gancho() = [&](const QString &nome) {
        m_abertas << nome;
        m_motivo << Rotinas::wn_motivo_inicial;
        if (nome == QLatin1String("frmAlteraSeguro")) {
            host = Rotinas::wo_chamador_seguro;
            // A failed QVERIFY returns only from this lambda; the test is marked failed but goes
            // on after the click.
            QVERIFY(Rotinas::wl_modo_endosso);
            // The host offers the coverage catalogue for other lines.
            auto *cob = host->findChild<db::DataControl *>("dtaCoberturas");
            QVERIFY(cob);
            cob->setRecordSource("select * from coberturas where ramo = '2' order by codigo");
            QVERIFY(cob->refresh());
            auto *seg = host->findChild<db::DataControl *>("dtaSeguros");
            // Saves through the picker's own control, under the display names of the columns, so
            // that the picker's list and the table can both be checked afterwards.
            QVERIFY(seg->update({{"Descrição", "UNO WAY"}, {"Placas", "DEF-2222"}}));
            // Tells the picker that something was saved; the next test leaves this out and gets no
            // question.
            Rotinas::wl_gravou = true;
        }
    };
    child<QPushButton>(&w, "cmdSeleciona")->click();
    QCOMPARE(host.data(), static_cast<QWidget *>(&w));
    QCOMPARE(m_abertas, (QStringList{"frmAlteraSeguro", "frmLancaComissoes"}));
    // Index 1 is the posting window. value() gives 0 when that entry is absent, so a window that
    // never opened fails the check instead of reading out of range.
    QCOMPARE(m_motivo.value(1), 2);
    QCOMPARE(Rotinas::wn_motivo_inicial, 0);
    QCOMPARE(Rotinas::wn_codseguro, double(d.uno));
    QCOMPARE(rec.texts(), QStringList{"Deseja lançar comissão para o endosso ?"});
    QCOMPARE(rec.last().title, QStringLiteral("Comissões"));
    // Read from the table by policy code, so it does not depend on what the control holds in
    // memory.
    QCOMPARE(pf.scalar("select placa from seguros where codigo = ?", {d.uno}).toString(), QStringLiteral("DEF-2222"));
    QCOMPARE(w.dtaSeguros->text("Descrição"), QStringLiteral("UNO WAY"));
    QVERIFY(w.isVisible());
}

// Uses the plain hook from init, which records the name and saves nothing. The picker must then
// ask no question and open no posting window.
void TstSelecionaCliente::endossoNaoGravadoNaoPergunta()
{
    ProgramFolder pf;
    prepara(pf);
    Rotinas::wn_modo_selecao = 2;
    MessageRecorder rec;
    frmSelecionaCliente w;
    w.show();
    child<QPushButton>(&w, "cmdSeleciona")->click(); // the gancho does not save
    QCOMPARE(m_abertas, QStringList{"frmAlteraSeguro"});
    QCOMPARE(rec.messages().size(), 0);
}

// The endorsement and the posting are separate steps: cancelling the password after the save must
// keep the new plate, skip the posting window and still put the reason back to 0.
void TstSelecionaCliente::endossoComSenhaRecusadaFicaGravado()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    pf.exec("update parametros set senhalanca = '4321'");
    Rotinas::wn_modo_selecao = 2;
    Rotinas::wn_motivo_inicial = 0;
    ModalDriver modal;
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmSelecionaCliente w;
    w.show();
    // Saves only the plate this time and records no reasons, since the reason is checked inside
    // the password handler.
    janelas::gancho() = [&](const QString &nome) {
        m_abertas << nome;
        if (nome == QLatin1String("frmAlteraSeguro")) {
            auto *seg = Rotinas::wo_chamador_seguro->findChild<db::DataControl *>("dtaSeguros");
            QVERIFY(seg->update({{"Placas", "DEF-2222"}}));
            Rotinas::wl_gravou = true;
        }
    };
    modal.onNext([](QDialog *senha) {
        QCOMPARE(senha->objectName(), QStringLiteral("frmSenhaLanca"));
        // The reason to preselect is set before the password is asked.
        QCOMPARE(Rotinas::wn_motivo_inicial, 2);
        child<QAbstractButton>(senha, "cmdCancela")->click();
    });
    child<QPushButton>(&w, "cmdSeleciona")->click();
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(m_abertas, QStringList{"frmAlteraSeguro"});
    QCOMPARE(Rotinas::wn_motivo_inicial, 0);
    QCOMPARE(pf.scalar("select placa from seguros where codigo = ?", {d.uno}).toString(), QStringLiteral("DEF-2222"));
    QVERIFY(w.isVisible());
}

// With no policy to return, the select click must neither close the picker nor change the receipt
// code.
void TstSelecionaCliente::clienteSemSeguroNaoSeleciona()
{
    ProgramFolder pf;
    prepara(pf);
    Rotinas::wn_modo_selecao = 4;
    Rotinas::wn_codseguro_recibo = 0;
    frmSelecionaCliente w;
    w.show();
    // CARLA sorts last, so moveLast lands on the client without policies.
    w.dtaClientes->moveLast(); // CARLA, no policy
    QVERIFY(child<QGroupBox>(&w, "fraSeguro")->isVisible());
    QCOMPARE(w.dtaSeguros->recordCount(), 0);
    child<QPushButton>(&w, "cmdSeleciona")->click();
    QCOMPARE(Rotinas::wn_codseguro_recibo, qint64(0));
    QVERIFY(w.isVisible());
}

// The search narrows the picker's client list, and the policy list follows the client that becomes
// current.
void TstSelecionaCliente::buscaPorNomeNaListaDoSeletor()
{
    ProgramFolder pf;
    prepara(pf);
    Rotinas::wn_modo_selecao = 3;
    ModalDriver modal;
    frmSelecionaCliente w;
    w.show();
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmBuscaCliente2"));
        // Lower case and only the start of the name: the match is partial and ignores case, so
        // "car" finds CARLA.
        QTest::keyClicks(child<QWidget>(d, "txtnome"), "car");
        child<QPushButton>(d, "cmdConfirma")->click();
    });
    child<QPushButton>(&w, "cmdBusca")->click();
    // The picker tells the search which list to filter through this number; mode 3 gives origin 3.
    QCOMPARE(Rotinas::wn_origem_busca, 3);
    QCOMPARE(w.dtaClientes->recordCount(), 1);
    QCOMPARE(w.dtaClientes->text("Nome do Cliente"), QStringLiteral("CARLA"));
    // The grid is laid out again: only the name shows.
    auto *grade = child<QTableView>(&w, "dbgClientes");
    QCOMPARE(grade->columnWidth(0), 307);
    for (int c = 1; c < grade->model()->columnCount(); ++c)
        QVERIFY(grade->isColumnHidden(c));
    QCOMPARE(w.dtaSeguros->recordCount(), 0);
    modal.onNext([](QDialog *d) { child<QPushButton>(d, "cmdTodos")->click(); });
    child<QPushButton>(&w, "cmdBusca")->click();
    QCOMPARE(w.dtaClientes->recordCount(), 3);
    // Three policies means the full list is back on Ana: BETO has one and CARLA none.
    QCOMPARE(descricoes(w).size(), 3);
}

// The register's list has the same control name; the picker's search
// must leave it alone.
void TstSelecionaCliente::buscaNuncaMudaOCadastro()
{
    ProgramFolder pf;
    prepara(pf);
    Rotinas::wn_modo_selecao = 2;
    ModalDriver modal;
    // Both windows are open at once, each with its own dtaClientes, so a search that looked the
    // control up by name across windows would be caught.
    frmClientes cadastro;
    cadastro.show();
    frmSelecionaCliente w;
    w.show();
    modal.onNext([](QDialog *d) {
        QTest::keyClicks(child<QWidget>(d, "txtnome"), "bet");
        // Return in the name box must confirm the search just as the button does.
        QTest::keyClick(child<QWidget>(d, "txtnome"), Qt::Key_Return);
    });
    child<QPushButton>(&w, "cmdBusca")->click();
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(valores(w.dtaClientes, "Nome do Cliente"), QStringList{"BETO"});
    QCOMPARE(descricoes(w), QStringList{"GOL"});
    // The register still lists all three clients while the picker shows only BETO.
    QCOMPARE(valores(cadastro.dtaClientes, "Nome do Cliente"), (QStringList{"Ana", "BETO", "CARLA"}));
}

// An origin without a list: the search closes and changes nothing.
void TstSelecionaCliente::buscaSemAlvoSoFecha()
{
    ProgramFolder pf;
    prepara(pf);
    Rotinas::wn_modo_selecao = 3;
    frmSelecionaCliente w;
    w.show();
    // Both ways of finishing the search are tried, since either could try to refresh a list.
    for (const char *botao : {"cmdConfirma", "cmdTodos"}) {
        // Set again on each pass and before the dialog is built. Unlike the other search tests,
        // the dialog is opened directly, so the picker does not overwrite the origin.
        Rotinas::wn_origem_busca = 9;
        ModalDriver modal;
        modal.onNext([botao](QDialog *d) {
            QTest::keyClicks(child<QWidget>(d, "txtnome"), "car");
            child<QPushButton>(d, botao)->click();
        });
        frmBuscaCliente2 busca(&w);
        // The dialog still reports acceptance, although no list was filtered.
        QCOMPARE(ui::execModal(&busca), int(QDialog::Accepted));
        QCOMPARE(modal.pending(), 0);
        QCOMPARE(w.dtaClientes->recordCount(), 3);
    }
}

// Maps each mode to the help topic its button must ask for. Mode 0 gets 72, the same as modes 2
// and 3.
void TstSelecionaCliente::ajudaPorFinalidade_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("topico");
    QTest::newRow("lancamento") << 1 << 91;
    QTest::newRow("endosso") << 2 << 72;
    QTest::newRow("sinistro") << 3 << 72;
    QTest::newRow("recibos") << 4 << 77;
    QTest::newRow("outro") << 0 << 72;
}

void TstSelecionaCliente::ajudaPorFinalidade()
{
    QFETCH(int, modo);
    QFETCH(int, topico);
    ProgramFolder pf;
    Rotinas::wn_modo_selecao = modo;
    frmSelecionaCliente w;
    w.show();
    // Overwrites the last topic asked for, so a value left by an earlier row cannot make this one
    // pass.
    help::showTopic(1);
    child<QPushButton>(&w, "cmdAjuda")->click();
    QCOMPARE(help::lastRequestedTopic(), topico);
}

// Origins are numbered apart from the picker's modes: receipts are mode 4 in the table above but
// origin 5 here.
void TstSelecionaCliente::ajudaDaBuscaPorOrigem_data()
{
    QTest::addColumn<int>("origem");
    QTest::addColumn<int>("topico");
    QTest::newRow("lancamento") << 1 << 911;
    QTest::newRow("envelope") << 2 << 1222;
    QTest::newRow("endosso e sinistro") << 3 << 721;
    QTest::newRow("envelope com filtros") << 4 << 1222;
    QTest::newRow("recibos") << 5 << 911;
    QTest::newRow("sem alvo") << 0 << 1; // nothing asked
}

void TstSelecionaCliente::ajudaDaBuscaPorOrigem()
{
    QFETCH(int, origem);
    QFETCH(int, topico);
    Rotinas::wn_origem_busca = origem;
    frmBuscaCliente2 d;
    d.show();
    // Also gives the last row its meaning: for origin 0 the button must ask for nothing, so topic
    // 1 has to remain.
    help::showTopic(1);
    child<QPushButton>(&d, "cmdAjuda")->click();
    QCOMPARE(help::lastRequestedTopic(), topico);
}

DALMOR_TEST_MAIN(TstSelecionaCliente)
#include "tst_seleciona_cliente.moc"
