/*
 * Tests the actions on the renewal list: renewing a policy and posting its commission, editing the
 * client and deleting the policy. A test creates the portfolio and the form, picks a row, scripts
 * the answers and dialogs that will come up, and then clicks a button, because the click runs the
 * whole exchange before it returns. Renewal is tested through the hook in Dialogos, which replaces
 * the two dialogs, and once through the real ones. Results are read from the list, from the
 * database and from two globals in Rotinas that tell the posting window which policy and reason to
 * use; init resets these before each test.
 */
#include "carteira_seguimento.h"

#include "clients/frmAlteraCliente2.h"
#include "common/rotinas.h"
#include "followup/frmRenovacao.h"
#include "platform/widgets/maskedbox.h"
#include "shell/janelas.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;

namespace {

void mostra(QWidget *w)
{
    w->show();
    QApplication::processEvents();
}

// Only March: a renewal a year on leaves the list.
void soMarco(QWidget *w)
{
    // The dates are typed as digits and the mask supplies the slashes. In the standard portfolio
    // CIVIC ends on 28/02 and UNO on 02/04, so GOL 1.0 and CASA PRAIA are the rows left.
    auto *c = child<QCheckBox>(w, "chkPeriodo");
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
    digita(w, "mskInicio", "01032027");
    digita(w, "mskFinal", "31032027");
    clica(w, "cmdOK");
}

// Stands in for the renewal edit and the posting window: the edit writes
// the current row as that dialog does and reports a new end of cover.
struct Dialogos {
    // Window names in the order the form asked for them.
    QStringList abertos;
    QString novoFinal; // empty: the edit is cancelled
    // The value -1 means the posting window was not opened; 0 would be a value the globals can
    // really have.
    double codigoNoLancamento = -1;
    int motivoNoLancamento = -1;

    // Set by the test once the form exists. Dialogos is declared before the form, so the form is
    // destroyed first and the hook outlasts it.
    frmRenovacao *w = nullptr;

    // The hook is global and captures this object, so the object has to stay where it was built
    // until the destructor removes the hook.
    Dialogos()
    {
        janelas::gancho() = [this](const QString &nome) {
            abertos << nome;
            // With novoFinal empty the edit writes nothing and leaves wl_atualiza as it was, which
            // the form takes as a cancelled renewal.
            if (nome == QLatin1String("frmAlteraSeguro2") && !novoFinal.isEmpty()) {
                QVERIFY(w->dtaSeguros->update({{QStringLiteral("final"), novoFinal}, {QStringLiteral("sinistro"), 0}}));
                // This property is how the edit tells the list that something was saved. The form
                // then asks about the commission and reads the list again.
                w->setProperty("wl_atualiza", true);
            }
            if (nome == QLatin1String("frmLancaComissoes")) {
                // The globals are read at the moment the window opens. The form sets the reason
                // back to 0 afterwards, so reading it after the click would be too late.
                codigoNoLancamento = Rotinas::wn_codseguro;
                motivoNoLancamento = Rotinas::wn_motivo_inicial;
            }
        };
    }
    // Without this, the next window opened by a later test would call into a destroyed object.
    ~Dialogos() { janelas::gancho() = nullptr; }
};

// Replaces a box's text in the client edit and confirms it.
void trocaEConfirma(QDialog *d, const char *caixa, const char *novo)
{
    // The old text is selected first, so that the typed keys replace it. Confirming brings up a
    // question, so the test has to script a Yes beforehand.
    auto *c = child<QLineEdit>(d, caixa);
    c->selectAll();
    QTest::keyClicks(c, novo);
    clica(d, "cmdConfirma");
}

} // namespace

class TstRenovacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each test and each data row. The reset matters: renovaELancaComissao
    // leaves the code of GOL in wn_codseguro, and renovaSemLancar expects to find 0 there.
    void init()
    {
        janelas::gancho() = nullptr;
        Rotinas::wn_codseguro = 0;
        Rotinas::wn_motivo_inicial = 0;
    }
    void renovarSemDialogoFicaDesligado();
    void renovaELancaComissao();
    void renovaPeloDialogoDeRenovacao();
    void renovaSemLancar();
    void renovacaoCanceladaNaoMexe();
    void senhaDeLancamento_data();
    void senhaDeLancamento();
    void listaVaziaNaoFazNada();
    void alteraCliente();
    void alteraObservacaoDoClientePorCliente_data();
    void alteraObservacaoDoClientePorCliente();
    void clienteAlteradoValeNasOutrasLinhas();
    void clienteRenomeadoContinuaCorrente();
    void exclusaoRecusada_data();
    void exclusaoRecusada();
    void exclusaoConfirmada();
    void exclusaoDesistida_data();
    void exclusaoDesistida();
    void excluiUltimaLinha();
};

// The renew button is enabled exactly when a window named frmAlteraSeguro2 is known to janelas.
// The test also fixes the object names of the data controls, since the edit looks them up by name.
void TstRenovacao::renovarSemDialogoFicaDesligado()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    QCOMPARE(child<QPushButton>(&w, "cmdAlteraSeguro")->isEnabled(), janelas::existe("frmAlteraSeguro2"));
    QCOMPARE(child<QPushButton>(&w, "cmdAlteraSeguro")->text(), QStringLiteral("Renovar"));
    // The edit finds the list's controls by name.
    QCOMPARE(w.findChild<db::DataControl *>("dtaSeguros"), w.dtaSeguros);
    QCOMPARE(w.findChild<db::DataControl *>("dtaSegurosCob"), w.dtaSegurosCob);
    QCOMPARE(w.findChild<db::DataControl *>("dtaCoberturas"), w.dtaCoberturas);
    QCOMPARE(w.dtaSegurosCob->recordSource(), QStringLiteral("select * from seguroscob limit 1"));
}

// The full path with the dialogs replaced: renew GOL 1.0, accept the commission question, post,
// and see the list read again. The month filter makes the result visible, because a policy renewed
// to 2028 no longer belongs to March 2027.
void TstRenovacao::renovaELancaComissao()
{
    CarteiraSeguimento c;
    Dialogos d;
    frmRenovacao w;
    d.w = &w;
    mostra(&w);
    soMarco(&w);
    QCOMPARE(descricoes(w.dtaSeguros), (QStringList{"GOL 1.0", "CASA PRAIA"}));
    QVERIFY(child<QPushButton>(&w, "cmdAlteraSeguro")->isEnabled());
    d.novoFinal = QStringLiteral("05/03/2028");
    MessageRecorder msgs;
    // The answer has to be ready before the click, which runs edit, question and posting in one
    // go.
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdAlteraSeguro");
    QCOMPARE(d.abertos, (QStringList{"frmAlteraSeguro2", "frmLancaComissoes"}));
    QCOMPARE(msgs.texts(), QStringList{"Deseja lançar comissão para a renovação ?"});
    QCOMPARE(msgs.last().title, QStringLiteral("Comissões"));
    // The posting gets the renewed policy and its second reason.
    QCOMPARE(d.codigoNoLancamento, double(c.gol));
    QCOMPARE(d.motivoNoLancamento, 1);
    // The reason is cleared after the posting, while the policy code stays set.
    QCOMPARE(Rotinas::wn_motivo_inicial, 0);
    QCOMPARE(Rotinas::wn_codseguro, double(c.gol));
    // Re-queried: the renewed policy left the month, and the total follows.
    QCOMPARE(descricoes(w.dtaSeguros), QStringList{"CASA PRAIA"});
    QCOMPARE(child<QLabel>(&w, "lblTotal1")->text(), QStringLiteral("Total de Renovações : 1"));
    // A separate connection reads the data file, so the check sees what was really saved and not
    // the form's own copy. The date entered as 05/03/2028 is stored as 2028-03-05.
    db::Connection conexao(c.pf.dataFile());
    QCOMPARE(conexao.scalar("select final from seguros where codigo = ?", {c.gol}).toString(), QStringLiteral("2028-03-05"));
    QCOMPARE(conexao.scalar("select sinistro from seguros where codigo = ?", {c.gol}).toInt(), 0);
}

// The same path with the real dialogs, so no hook is installed. The callbacks run in the order
// they are queued: first the policy edit, then the posting window.
void TstRenovacao::renovaPeloDialogoDeRenovacao()
{
    CarteiraSeguimento c;
    const qint64 marca = c.pf.insert("insert into marcas (nome) values ('CHEVROLET')");
    // CORSA ends on 15/03/2027, between GOL 1.0 on the 5th and CASA PRAIA on the 20th, which makes
    // it row 1 in the March list. Its claim mark starts at 1, so the 0 checked at the end proves
    // that the renewal changed it.
    const qint64 corsa = c.pf.insert(
        "insert into seguros (cliente, ativo, inicio, final, naorenova, ramo, cobertura, tipois, sinistro, seguradora, "
        "produtor, marca, modelo, placa, apolice, item) values (?, '1', '2026-03-15', '2027-03-15', 0, 1, 1, 1, 1, ?, ?, ?, "
        "'CORSA', 'DEF-4321', 'AP-9', '1')",
        {c.marcia, c.porto, c.produtor, marca});
    frmRenovacao w;
    mostra(&w);
    soMarco(&w);
    QCOMPARE(descricoes(w.dtaSeguros), (QStringList{"GOL 1.0", "CORSA", "CASA PRAIA"}));
    QVERIFY(child<QPushButton>(&w, "cmdAlteraSeguro")->isEnabled());
    escolheLinha(&w, 1);
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmAlteraSeguro2"));
        // The dialog has to open on the row chosen in the list; the first row would show
        // 05/03/2027.
        QCOMPARE(texto(d, "mskFinal"), QStringLiteral("15/03/2027"));
        child<widgets::MaskedBox>(d, "mskInicio")->setText("15/03/2027");
        child<widgets::MaskedBox>(d, "mskFinal")->setText("15/03/2028");
        clica(d, "cmdConfirma");
    });
    double codigoVisto = 0;
    int motivoVisto = -1;
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmLancaComissoes"));
        // Copied while the posting window is open, because the reason is back at 0 when the click
        // returns.
        codigoVisto = Rotinas::wn_codseguro;
        motivoVisto = Rotinas::wn_motivo_inicial;
        d->reject();
    });
    MessageRecorder msgs;
    // Two answers in the order of the questions: the first confirms saving in the edit, the second
    // accepts the commission.
    msgs.answer(ui::Answer::Yes);
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdAlteraSeguro");
    QCOMPARE(modal.shown(), (QStringList{"frmAlteraSeguro2", "frmLancaComissoes"}));
    // Only the first two messages are compared, so the test does not depend on messages that come
    // after them.
    QCOMPARE(msgs.texts().mid(0, 2), (QStringList{"Pode gravar alterações ?", "Deseja lançar comissão para a renovação ?"}));
    QCOMPARE(codigoVisto, double(corsa));
    QCOMPARE(motivoVisto, 1);
    QCOMPARE(Rotinas::wn_motivo_inicial, 0);
    db::Connection conexao(c.pf.dataFile());
    QCOMPARE(conexao.scalar("select final from seguros where codigo = ?", {corsa}).toString(), QStringLiteral("2028-03-15"));
    QCOMPARE(conexao.scalar("select sinistro from seguros where codigo = ?", {corsa}).toInt(), 0);
    // The end of cover left March: the list no longer shows it.
    QCOMPARE(descricoes(w.dtaSeguros), (QStringList{"GOL 1.0", "CASA PRAIA"}));
    QCOMPARE(child<QLabel>(&w, "lblTotal1")->text(), QStringLiteral("Total de Renovações : 2"));
}

// Renews CASA PRAIA and declines the commission. The renewal is kept and the posting window does
// not open.
void TstRenovacao::renovaSemLancar()
{
    CarteiraSeguimento c;
    Dialogos d;
    frmRenovacao w;
    d.w = &w;
    mostra(&w);
    soMarco(&w);
    escolheLinha(&w, 1);
    d.novoFinal = QStringLiteral("20/03/2028");
    MessageRecorder msgs;
    msgs.answer(ui::Answer::No);
    clica(&w, "cmdAlteraSeguro");
    QCOMPARE(d.abertos, QStringList{"frmAlteraSeguro2"});
    QCOMPARE(msgs.texts(), QStringList{"Deseja lançar comissão para a renovação ?"});
    // A No still runs the list again.
    QCOMPARE(descricoes(w.dtaSeguros), QStringList{"GOL 1.0"});
    QCOMPARE(child<QLabel>(&w, "lblTotal1")->text(), QStringLiteral("Total de Renovações : 1"));
    // The code is set only on the way to the posting window, so after a No it still has the 0 from
    // init.
    QCOMPARE(Rotinas::wn_codseguro, 0.0);
}

// novoFinal is left empty, so the edit counts as cancelled. There must be no commission question
// and no new query: CASA PRAIA stays the current row and the total stays at 4.
void TstRenovacao::renovacaoCanceladaNaoMexe()
{
    CarteiraSeguimento c;
    Dialogos d;
    frmRenovacao w;
    d.w = &w;
    mostra(&w);
    escolheLinha(&w, 2);
    MessageRecorder msgs;
    clica(&w, "cmdAlteraSeguro");
    QCOMPARE(d.abertos, QStringList{"frmAlteraSeguro2"});
    QVERIFY(msgs.messages().isEmpty());
    QCOMPARE(w.dtaSeguros->text("Descrição"), QStringLiteral("CASA PRAIA"));
    QCOMPARE(child<QLabel>(&w, "lblTotal1")->text(), QStringLiteral("Total de Renovações : 4"));
    QVERIFY(!w.wl_atualiza);
}

// lanca says whether the posting window should open. In the last row the stored password is all
// blanks, which counts as having none, so digitaCerta is not used there.
void TstRenovacao::senhaDeLancamento_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("digitaCerta");
    QTest::addColumn<bool>("lanca");
    QTest::newRow("certa") << "1234" << true << true;
    QTest::newRow("cancelada") << "1234" << false << false;
    QTest::newRow("só brancos: sem pergunta") << "   " << true << true;
}

void TstRenovacao::senhaDeLancamento()
{
    QFETCH(QString, senha);
    QFETCH(bool, digitaCerta);
    QFETCH(bool, lanca);
    CarteiraSeguimento c;
    // Stored before the form is created, so the password is in place whenever the form reads it.
    c.pf.exec("update parametros set senhalanca = ?", {senha});
    Dialogos d;
    frmRenovacao w;
    d.w = &w;
    mostra(&w);
    // The list opens on its first row, CIVIC, which ends on 28/02/2027. No month filter is set
    // here, so the renewed policy stays in the list and moves behind UNO, which ends on
    // 02/04/2027.
    d.novoFinal = QStringLiteral("28/02/2028");
    ModalDriver modal;
    // The password window is expected only when the stored password has something besides blanks.
    // With blanks no callback is queued.
    if (!senha.trimmed().isEmpty()) {
        modal.onNext([digitaCerta](QDialog *s) {
            QCOMPARE(s->objectName(), QStringLiteral("frmSenhaLanca"));
            if (digitaCerta) {
                digita(s, "txtSenha", "1234");
                clica(s, "cmdOK");
            } else {
                clica(s, "cmdCancela");
            }
        });
    }
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdAlteraSeguro");
    // Nothing left in the queue means the password window did open when it was expected.
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(d.abertos.contains(QStringLiteral("frmLancaComissoes")), lanca);
    // The reason has to be cleared on each path, including the one where the password was
    // cancelled; otherwise a later posting would start with the wrong reason.
    QCOMPARE(Rotinas::wn_motivo_inicial, 0);
    // Either way the list is read again: the renewed CIVIC moved to the end.
    QCOMPARE(descricoes(w.dtaSeguros), (QStringList{"GOL 1.0", "CASA PRAIA", "UNO", "CIVIC"}));
}

// Filters by a client name that matches nobody and then presses the three buttons that need a
// current row. Each has to return without a dialog, a message or a report.
void TstRenovacao::listaVaziaNaoFazNada()
{
    CarteiraSeguimento c;
    Dialogos d;
    frmRenovacao w;
    d.w = &w;
    mostra(&w);
    auto *chk = child<QCheckBox>(&w, "chkCliente");
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
    digita(&w, "txtCliente", "ninguem");
    clica(&w, "cmdOK");
    QCOMPARE(w.dtaSeguros->recordCount(), 0);
    MessageRecorder msgs;
    ModalDriver modal;
    for (const char *b : {"cmdAlteraSeguro", "cmdExcluiSeguro", "cmdImprime"})
        clica(&w, b);
    QVERIFY(d.abertos.isEmpty());
    QVERIFY(msgs.messages().isEmpty());
    QVERIFY(modal.shown().isEmpty());
}

// Edits the client of the third row through the real dialog. The dialog must open with João's
// data, ask once before saving, and write the new name to the clients table.
void TstRenovacao::alteraCliente()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    escolheLinha(&w, 2);
    QVERIFY(child<QPushButton>(&w, "cmdAlteraCliente")->isEnabled());
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmAlteraCliente2"));
        QCOMPARE(texto(d, "txtNome"), QStringLiteral("João D'Ávila"));
        trocaEConfirma(d, "txtNome", "Joao Davila Neto");
    });
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdAlteraCliente");
    QCOMPARE(modal.shown(), QStringList{"frmAlteraCliente2"});
    QCOMPARE(msgs.texts(), QStringList{"Pode gravar as alterações ?"});
    db::Connection conexao(c.pf.dataFile());
    QCOMPARE(conexao.scalar("select nome from clientes where codigo = ?", {c.joao}).toString(), QStringLiteral("Joao Davila Neto"));
    // The row shows the change without a new query and stays current.
    QCOMPARE(w.dtaSeguros->text("Nome do Cliente"), QStringLiteral("Joao Davila Neto"));
    QCOMPARE(w.dtaSeguros->text("Descrição"), QStringLiteral("CASA PRAIA"));
}

void TstRenovacao::alteraObservacaoDoClientePorCliente_data()
{
    QTest::addColumn<QString>("ordem");
    QTest::newRow("por vencimento") << QStringLiteral("optVencimento");
    QTest::newRow("por cliente") << QStringLiteral("optCliente");
}

// The client's notes, edited from the list in any order, go to the client
// and leave the policy's own notes alone: both tables have a column "obs".
void TstRenovacao::alteraObservacaoDoClientePorCliente()
{
    QFETCH(QString, ordem);
    CarteiraSeguimento c;
    db::Connection conexao(c.pf.dataFile());
    // Gives the policy a note of its own beforehand. If the edit wrote to the wrong "obs" column,
    // this text would be lost.
    conexao.exec("update seguros set obs = 'do seguro' where codigo = ?", {c.casa});
    frmRenovacao w;
    mostra(&w);
    // click sends the signals of a real click, unlike setChecked, which skips clicked. The order
    // is applied when cmdOK runs the list.
    child<QRadioButton>(&w, ordem)->click();
    clica(&w, "cmdOK");
    // The policy is found by its code because its position depends on the order being tested.
    QVERIFY(w.dtaSeguros->findFirst(QStringLiteral("seguros_codigo"), c.casa));
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        auto *obs = child<QPlainTextEdit>(d, "txtobs");
        obs->selectAll();
        QTest::keyClicks(obs, "nota nova");
        clica(d, "cmdConfirma");
    });
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdAlteraCliente");
    QCOMPARE(modal.shown(), QStringList{"frmAlteraCliente2"});
    QCOMPARE(conexao.scalar("select obs from clientes where codigo = ?", {c.joao}).toString(), QStringLiteral("nota nova"));
    QCOMPARE(conexao.scalar("select obs from seguros where codigo = ?", {c.casa}).toString(), QStringLiteral("do seguro"));
}

// One client, two policies in the list: what one edit saved shows on the
// other row, and a later edit from that row does not write it back.
void TstRenovacao::clienteAlteradoValeNasOutrasLinhas()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    QCOMPARE(descricoes(w.dtaSeguros), (QStringList{"CIVIC", "GOL 1.0", "CASA PRAIA", "UNO"}));
    ModalDriver modal;
    // Two edits of the same client are queued: the first changes the phones, the second changes
    // the name and notes which phones it was shown.
    modal.onNext([](QDialog *d) { trocaEConfirma(d, "txtfones", "(11) 9999-0000"); });
    QString fonesNoSegundo;
    modal.onNext([&fonesNoSegundo](QDialog *d) {
        fonesNoSegundo = texto(d, "txtfones");
        trocaEConfirma(d, "txtNome", "Ana Lima Souza");
    });
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    msgs.answer(ui::Answer::Yes);
    // Rows 0 and 1, CIVIC and GOL 1.0, both belong to Ana. The first edit is made from one and the
    // second from the other.
    escolheLinha(&w, 0);
    clica(&w, "cmdAlteraCliente");
    // The same row stays current, the total as it was.
    QCOMPARE(w.dtaSeguros->text("Descrição"), QStringLiteral("CIVIC"));
    QCOMPARE(child<QLabel>(&w, "lblTotal1")->text(), QStringLiteral("Total de Renovações : 4"));
    escolheLinha(&w, 1);
    QCOMPARE(w.dtaSeguros->text("Descrição"), QStringLiteral("GOL 1.0"));
    QCOMPARE(w.dtaSeguros->text("fones"), QStringLiteral("(11) 9999-0000"));
    clica(&w, "cmdAlteraCliente");
    // The second edit has to open with the new number, because confirming it with the old one
    // would undo the first change.
    QCOMPARE(fonesNoSegundo, QStringLiteral("(11) 9999-0000"));
    db::Connection conexao(c.pf.dataFile());
    QCOMPARE(conexao.scalar("select fones from clientes where codigo = ?", {c.ana}).toString(), QStringLiteral("(11) 9999-0000"));
    QCOMPARE(conexao.scalar("select nome from clientes where codigo = ?", {c.ana}).toString(), QStringLiteral("Ana Lima Souza"));
    QCOMPARE(w.dtaSeguros->text("Nome do Cliente"), QStringLiteral("Ana Lima Souza"));
    QCOMPARE(w.dtaSeguros->text("Descrição"), QStringLiteral("GOL 1.0"));
}

// Listed by client, a new name moves the policy: it stays the current row.
void TstRenovacao::clienteRenomeadoContinuaCorrente()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    child<QRadioButton>(&w, "optCliente")->setChecked(true);
    clica(&w, "cmdOrdenar");
    // Ana, Carlos, João: UNO is Carlos's policy and stands in row 2.
    QCOMPARE(descricoes(w.dtaSeguros), (QStringList{"CIVIC", "GOL 1.0", "UNO", "CASA PRAIA"}));
    escolheLinha(&w, 2);
    ModalDriver modal;
    // "Zeca Souza" sorts after João, so UNO would move from third place to last. The checks go by
    // description and name, not by row number.
    modal.onNext([](QDialog *d) { trocaEConfirma(d, "txtNome", "Zeca Souza"); });
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdAlteraCliente");
    QCOMPARE(w.dtaSeguros->text("Descrição"), QStringLiteral("UNO"));
    QCOMPARE(w.dtaSeguros->text("Nome do Cliente"), QStringLiteral("Zeca Souza"));
}

// Each row adds one dependent record that must block the deletion; its placeholder receives the
// code of GOL 1.0. A commission is open in two ways: not yet received, or received while the
// producer's share of 10 has no payment date. Both give the same message.
void TstRenovacao::exclusaoRecusada_data()
{
    QTest::addColumn<QString>("dependente");
    QTest::addColumn<QString>("mensagem");
    const QString abertas = QStringLiteral("Seguro não pode ser excluído pois possui comissões em aberto.");
    QTest::newRow("não recebida") << "insert into comissoes (codseguro, vencimento, vlcorretora, vlprodutor) values (?, '2027-04-01', 100, 10)"
                                  << abertas;
    QTest::newRow("produtor por pagar") << "insert into comissoes (codseguro, vencimento, dtrecebe, vlcorretora, vlprodutor) "
                                           "values (?, '2027-04-01', '2027-04-02', 100, 10)"
                                        << abertas;
    QTest::newRow("sinistro") << "insert into cabsinistro (codseguro) values (?)"
                              << "Seguro não pode ser excluído pois possui sinistro cadastrado.";
}

// No answer is scripted and a single message is expected: the refusal comes before the
// confirmation questions. The policy must still be in the table and in the list.
void TstRenovacao::exclusaoRecusada()
{
    QFETCH(QString, dependente);
    QFETCH(QString, mensagem);
    CarteiraSeguimento c;
    c.pf.exec(dependente, {c.gol});
    frmRenovacao w;
    mostra(&w);
    escolheLinha(&w, 1);
    MessageRecorder msgs;
    clica(&w, "cmdExcluiSeguro");
    QCOMPARE(msgs.texts(), QStringList{mensagem});
    QCOMPARE(c.pf.scalar("select count(*) from seguros where codigo = ?", {c.gol}).toInt(), 1);
    QCOMPARE(w.dtaSeguros->recordCount(), 4);
}

// Deletes a policy that has records in several tables and checks that its own records go with it
// while the client stays. None of the records added here blocks the deletion.
void TstRenovacao::exclusaoConfirmada()
{
    CarteiraSeguimento c;
    // Settled commissions (a zero producer part unpaid counts as settled),
    // coverage lines and a production posting.
    c.pf.exec("insert into comissoes (codseguro, vencimento, dtrecebe, dtpaga, vlcorretora, vlprodutor) "
              "values (?, '2026-04-01', '2026-04-02', '2026-04-03', 100, 10)", {c.gol});
    c.pf.exec("insert into comissoes (codseguro, vencimento, dtrecebe, vlcorretora, vlprodutor) "
              "values (?, '2026-05-01', '2026-05-02', 100, 0)", {c.gol});
    c.pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, 1, 1000, 0)", {c.gol});
    // Instalments and production rows do not hold the policy code. They hang on this header key,
    // so the deletion has to find them through cabproducao before the header is gone.
    const qint64 chave = c.pf.insert("insert into cabproducao (codseguro, data, motivo) values (?, '2026-03-05', 1)", {c.gol});
    c.pf.exec("insert into parcelas (chave, nparcela, vencimento, valor, cancelado) values (?, 1, '2026-04-05', 100, 'N')", {chave});
    c.pf.exec("insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) values (?, '2026-04-05', 10, 'P', 'N', 1)", {chave});
    frmRenovacao w;
    mostra(&w);
    // Widgets are found by exact object name, so the capital K in "chKTotal" has to stay.
    auto *chk = child<QCheckBox>(&w, "chKTotal");
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
    escolheLinha(&w, 1);
    MessageRecorder msgs;
    // Deletion asks twice, and both questions need a Yes.
    msgs.answer(ui::Answer::Yes);
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluiSeguro");
    QCOMPARE(msgs.texts(), (QStringList{"Pode excluir o seguro de Ana Lima / GOL 1.0 ?", "Tem certeza ?"}));
    for (const ui::Message &m : msgs.messages())
        QCOMPARE(m.title, QStringLiteral("Exclui seguro"));
    db::Connection conexao(c.pf.dataFile());
    auto conta = [&conexao](const char *sql, qint64 v) { return conexao.scalar(QString::fromLatin1(sql), {v}).toInt(); };
    QCOMPARE(conta("select count(*) from seguros where codigo = ?", c.gol), 0);
    QCOMPARE(conta("select count(*) from seguroscob where seguro = ?", c.gol), 0);
    QCOMPARE(conta("select count(*) from cabproducao where codseguro = ?", c.gol), 0);
    QCOMPARE(conta("select count(*) from parcelas where chave = ?", chave), 0);
    QCOMPARE(conta("select count(*) from producao where chave = ?", chave), 0);
    // Ana still has other policies, and her client record must not be touched.
    QCOMPARE(conta("select count(*) from clientes where codigo = ?", c.ana), 1);
    QCOMPARE(descricoes(w.dtaSeguros), (QStringList{"CIVIC", "CASA PRAIA", "UNO"}));
    // After the deletion the list stands on its first row, CIVIC, not on the neighbour of the
    // deleted one.
    QCOMPARE(w.dtaSeguros->absolutePosition(), 0);
    QCOMPARE(child<QLabel>(&w, "lblTotal1")->text(), QStringLiteral("Total de Renovações : 3"));
}

void TstRenovacao::exclusaoDesistida_data()
{
    // The number of the question that gets the No. Zero means no answer is scripted and the
    // default button decides.
    QTest::addColumn<int>("naoNa");
    QTest::newRow("primeira pergunta") << 1;
    QTest::newRow("segunda pergunta") << 2;
    QTest::newRow("Enter na primeira") << 0;
}

void TstRenovacao::exclusaoDesistida()
{
    QFETCH(int, naoNa);
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    MessageRecorder msgs;
    // Unscripted, a question takes its default button, as Enter does.
    if (naoNa == 2)
        msgs.answer(ui::Answer::Yes);
    if (naoNa > 0)
        msgs.answer(ui::Answer::No);
    clica(&w, "cmdExcluiSeguro");
    // A No ends the exchange, so the count of questions equals naoNa. With 0 the first question is
    // still shown, and its default button has to mean No, which gives 1.
    QCOMPARE(msgs.messages().size(), qMax(naoNa, 1));
    QCOMPARE(c.pf.scalar("select count(*) from seguros where codigo = ?", {c.civic}).toInt(), 1);
    QCOMPARE(w.dtaSeguros->recordCount(), 4);
}

// Filters the list down to CIVIC by its policy number and deletes it. The list then has no current
// row, and the form has to cope with that and bring the total to 0.
void TstRenovacao::excluiUltimaLinha()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    auto *chk = child<QCheckBox>(&w, "chkApolice");
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
    digita(&w, "txtApolice", "AP-8");
    clica(&w, "cmdOK");
    QCOMPARE(descricoes(w.dtaSeguros), QStringList{"CIVIC"});
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluiSeguro");
    QCOMPARE(w.dtaSeguros->recordCount(), 0);
    QCOMPARE(child<QLabel>(&w, "lblTotal1")->text(), QStringLiteral("Total de Renovações : 0"));
}

DALMOR_TEST_MAIN(TstRenovacao)
#include "tst_renovacao.moc"
