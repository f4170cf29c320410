/*
 * Drives the commission posting window through its widgets, found by object name, and checks both
 * what it shows and what it writes to the data file. A test makes a ProgramFolder, lets prepara
 * insert a policy and put its key in the Rotinas globals, and then builds the window, which reads
 * those globals; that order matters. avanca makes the opening choices, the form is filled, a first
 * confirmation builds the schedule grid and a second one saves it. Where questions or notices
 * matter, a MessageRecorder made before the window records them and supplies the queued answers.
 */
#include "support.h"

#include "clients/frmSelecionaCliente.h"
#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/help/helpwindow.h"
#include "platform/widgets/maskedbox.h"
#include "posting/frmLancaComissoes.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>

using namespace testsupport;
using widgets::MaskedBox;

namespace {

// Keys of the rows inserted or looked up by prepara, for use in later statements and expected
// texts.
struct Dados {
    qint64 cliente = 0;
    qint64 seguro = 0;
    qint64 joao = 0; // 30 % of the commission
    qint64 maria = 0; // 5 points of the premium
    qint64 motivoNormal = 0;
    qint64 motivoEndosso = 0;
};

// Must run before the window is created, and before a test changes the Rotinas globals, since it
// overwrites them. ramo decides which reasons and grades apply; with daCorretora false the policy
// belongs to JOAO instead of the brokerage.
Dados prepara(const ProgramFolder &pf, int ramo = 1, bool daCorretora = true)
{
    Dados d;
    d.joao = pf.insert("insert into produtores (nome, corretora, porcomissao, tipocomissao) values ('JOAO', '0', 30, 1)");
    d.maria = pf.insert("insert into produtores (nome, corretora, porcomissao, tipocomissao) values ('MARIA', '0', 5, 2)");
    d.cliente = pf.insert("insert into clientes (nome) values ('ANA SILVA')");
    // Producer 1 is the brokerage's own entry, the same key that commission rows carry when no
    // producer takes part.
    d.seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, inicio) "
                         "values (?, '1', ?, 3, ?, 'GOL', 'ABC-1234', '2024-01-10')",
                         {d.cliente, ramo, daCorretora ? qint64(1) : d.joao});
    d.motivoNormal = pf.scalar("select min(codigo) from motivos where ramo = ?", {ramo}).toLongLong();
    // Relies on the reasons of a branch having consecutive keys with the endorsement third, which
    // matches the starting index 2 used for endorsements.
    d.motivoEndosso = d.motivoNormal + 2;
    Rotinas::wn_codseguro = double(d.seguro);
    Rotinas::wn_motivo_inicial = 0;
    return d;
}

// A box is looked up by its exact object name; the instalment boxes end in an index counted from
// 0, so mskVencParcela0 belongs to instalment 1.
MaskedBox *caixa(QWidget *w, const char *nome)
{
    return child<MaskedBox>(w, QString::fromLatin1(nome));
}

QComboBox *combo(QWidget *w, const QString &nome)
{
    return child<QComboBox>(w, nome);
}

// Picks the four choices of the top panel and presses "Avançar".
void avanca(QWidget *w, int tipo, int dc, int parcelas, int rateio)
{
    // The indexes mean: tipo 0 by premium, 1 loose amount, 2 grade; dc 0 to receive, 1 refund;
    // parcelas 0 single, 1 several; rateio 0 brokerage alone, 1 producer alone, 2 both. "Lançar"
    // comes first because it leads to the panel that holds these choices.
    clica(w, "cmdLancar");
    combo(w, "cmbTipo")->setCurrentIndex(tipo);
    combo(w, "cmbDC")->setCurrentIndex(dc);
    combo(w, "cmbParcelas")->setCurrentIndex(parcelas);
    combo(w, "cmbRateio")->setCurrentIndex(rateio);
    clica(w, "cmdAvanca");
}

// A net premium of 1.000,00 at 20 %, tax 10, three instalments from 15/01/2024.
void preenchePremio(QWidget *w, const QString &parcelas = QStringLiteral("3"))
{
    digita(w, "mskPl", "1000");
    digita(w, "mskComissao", "20");
    caixa(w, "mskImpostos")->setText("10");
    // With the single-payment choice the box is read-only and already shows 1, so the count passed
    // in is left unused.
    if (!child<QLineEdit>(w, "txtParcelas")->isReadOnly())
        digita(w, "txtParcelas", parcelas);
    caixa(w, "mskData")->setText("15/01/2024");
}

// Shown and active, so that leaving a box runs its handlers.
bool mostraAtiva(QWidget *w)
{
    // Returns false when the window does not become active in time, so callers wrap it in QVERIFY
    // before relying on focus.
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// The confirmation grid, not to be confused with mshGrade, which lists the percentages of a
// commission grade.
QTableWidget *grade(QWidget *w)
{
    return child<QTableWidget>(w, "mshConfirma");
}

QStringList linhasDaGrade(QWidget *w)
{
    QStringList r;
    QTableWidget *g = grade(w);
    // Reads the first four columns whether or not they are hidden, so a posting for the brokerage
    // alone still gives "0,00" for the producer. The four cells of a row must hold an item, since
    // item() returns null for an unset cell.
    for (int i = 0; i < g->rowCount(); ++i) {
        QStringList c;
        for (int j = 0; j < 4; ++j)
            c << g->item(i, j)->text();
        r << c.join(u' ');
    }
    return r;
}

int conta(const ProgramFolder &pf, const QString &tabela)
{
    // A table name cannot be bound as a parameter, hence the joined text; callers pass fixed
    // names.
    return pf.scalar("select count(*) from " + tabela).toInt();
}

// Fills the shown instalment rows by hand.
void parcelas(QWidget *w, const QStringList &datas, const QString &valor)
{
    // Index 0 of the combo means one instalment, so the list must not be empty: an index of -1
    // would clear the choice. The count is set first because it decides which rows are shown.
    combo(w, "cmbQtdParcelas")->setCurrentIndex(int(datas.size()) - 1);
    for (int i = 0; i < datas.size(); ++i) {
        caixa(w, QStringLiteral("mskVencParcela%1").arg(i).toLatin1())->setText(datas[i]);
        caixa(w, QStringLiteral("mskValParcela%1").arg(i).toLatin1())->setText(valor);
    }
}

} // namespace

// Qt Test gives init a special meaning by its name, so it has to stay a private slot called
// exactly that.
class TstLancamento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void abrePeloMenuESeletor();
    void endossoPeloSeletorLancaComMotivoDoEndosso();
    void listasETotais();
    void estornoEExclusaoDaLinha();
    void linhaMudadaPorOutroNaoEscreve_data();
    void linhaMudadaPorOutroNaoEscreve();
    void premioComRateioDoProdutor();
    void comissaoTrabalhadaDoProdutorTipo2();
    void restituicaoComProducaoAVista();
    void avulsoParceladoComProducaoParcelada();
    void naoNaPerguntaNadaGrava();
    void falhaNoMeioNaoDeixaNada();
    void cadastroExcluidoPorOutraEstacaoNaoGrava_data();
    void cadastroExcluidoPorOutraEstacaoNaoGrava();
    void leituraQueFalhouNaoGrava_data();
    void leituraQueFalhouNaoGrava();
    void avisosDeEntrada_data();
    void avisosDeEntrada();
    void faltaDeCadastrosAvisaEFica_data();
    void faltaDeCadastrosAvisaEFica();
    void abasPresasDuranteOLancamento();
    void motivoDoEndossoEDepoisOPrimeiro();
    void propostasDeVencimentoEValor();
    void gradeDozeParcelasSempreRecebimento();
    void gradeSoCorretoraESemGrades();
    void seguroInexistenteAvisaEFecha();
    void enterSegueAOrdemDoPainel();
    void soProdutorEProdutorDaLinha();
    void termosDoProdutorComoDigitados_data();
    void termosDoProdutorComoDigitados();
    void nadaCortadoNumaTelaPequena();
    void impostoLembradoComoDigitado();
    void focoLevadoAoCampoQueEstaForaDeVista();
    void titulosSobreSuasColunas_data();
    void titulosSobreSuasColunas();
    void ajudas();
};

// Runs before each test function and each data row. The hook and the starting reason outlive a
// test, and a failed QCOMPARE returns at once, so clean-up at the end of a test could be skipped.
void TstLancamento::init()
{
    janelas::gancho() = nullptr;
    Rotinas::wn_motivo_inicial = 0;
}

void TstLancamento::abrePeloMenuESeletor()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    MessageRecorder rec;
    ModalDriver modal;
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    QAction *menu = child<QAction>(&principal, "mnuLancarComissao");
    QVERIFY(menu->isEnabled());
    QString cliente, seguro;
    // Both handlers are queued before the menu is triggered, since trigger() comes back after the
    // dialogs have closed. They are used in order: the picker first, then the posting window.
    modal.onNext([&](QDialog *seletor) {
        QCOMPARE(seletor->objectName(), QStringLiteral("frmSelecionaCliente"));
        clica(seletor, "cmdSeleciona");
        clica(seletor, "cmdSair");
    });
    modal.onNext([&](QDialog *janela) {
        QCOMPARE(janela->objectName(), QStringLiteral("frmLancaComissoes"));
        // The texts are copied out here because the window is gone by the time they are compared.
        cliente = child<QLabel>(janela, "lblCliente")->text();
        seguro = child<QLabel>(janela, "lblSeguro")->text();
        QCOMPARE(child<QTabWidget>(janela, "sstComissoes")->currentIndex(), 0);
        clica(janela, "cmdSair");
    });
    menu->trigger();
    // Nothing left pending proves that both dialogs really opened; otherwise the checks inside a
    // handler would be silently skipped.
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(cliente, QStringLiteral("ANA SILVA"));
    // The label has two spaces between model and plate, whereas the text saved with a posting has
    // one, as in "GOL ABC-1234".
    QCOMPARE(seguro, QStringLiteral("GOL  ABC-1234"));
    QCOMPARE(Rotinas::wn_codseguro, double(d.seguro));
}

// The endorsement through the picker: the policy saved, "Sim" to the
// commission question opens the posting window on the endorsement reason.
void TstLancamento::endossoPeloSeletorLancaComMotivoDoEndosso()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    const qint64 seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
    pf.insert("insert into marcas (nome) values ('VW')");
    // The policy from prepara has no end date, cover or registered insurer; they are filled in so
    // that the endorsement window has a complete policy to show and save.
    pf.exec("update seguros set seguradora = ?, final = '2025-01-10', cobertura = 1, tipois = 1 where codigo = ?",
            {seguradora, d.seguro});
    MessageRecorder rec;
    ModalDriver modal;
    // The mode is read by the picker and makes "Seleciona" lead to the endorsement, so it is set
    // before the picker is built.
    Rotinas::wn_modo_selecao = 2;
    frmSelecionaCliente seletor;
    seletor.show();
    modal.onNext([&](QDialog *endosso) {
        QCOMPARE(endosso->objectName(), QStringLiteral("frmAlteraSeguro"));
        combo(endosso, "cmbMarcas")->setCurrentIndex(0);
        digita(endosso, "txtmodelo", "GOL G5");
        // Two answers, used in the order of the questions: saving the changes, then posting a
        // commission for the endorsement.
        rec.answer(ui::Answer::Yes);
        rec.answer(ui::Answer::Yes);
        clica(endosso, "cmdConfirma");
    });
    QString motivo;
    modal.onNext([&](QDialog *w) {
        QCOMPARE(w->objectName(), QStringLiteral("frmLancaComissoes"));
        avanca(w, 1, 0, 0, 0);
        // Read after avanca, when the loose-amount form is open with its reason chosen. The
        // posting is then cancelled, as the proposed reason is what counts here.
        motivo = combo(w, "cmbMotivo2")->currentText();
        clica(w, "cmdCancela2");
        clica(w, "cmdSair3");
    });
    clica(&seletor, "cmdSeleciona");
    // init does not reset these two globals, so they are put back by hand for the tests that
    // follow.
    Rotinas::wn_modo_selecao = 0;
    Rotinas::wl_modo_endosso = false;
    QCOMPARE(modal.pending(), 0);
    // mid(1) leaves out the first message and compares the two questions answered above.
    QCOMPARE(rec.texts().mid(1), (QStringList{"Pode gravar alterações ?", "Deseja lançar comissão para o endosso ?"}));
    QCOMPARE(motivo, QStringLiteral("Lançamento de endosso"));
    // Closing the window without posting has also used up the starting reason, so a later opening
    // begins on the normal one.
    QCOMPARE(Rotinas::wn_motivo_inicial, 0);
    QCOMPARE(pf.scalar("select modelo from seguros").toString(), QStringLiteral("GOL G5"));
    QVERIFY(seletor.isVisible());
}

void TstLancamento::listasETotais()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // A default QVariant binds NULL, which stands for "not received" or "not paid".
    auto poe = [&](const char *venc, double corr, double prod, const QVariant &receb, const QVariant &paga) {
        pf.exec("insert into comissoes (codseguro, vencimento, parcela, vlcorretora, vlprodutor, codprodutor, motivo, "
                "dtrecebe, dtpaga) values (?, ?, 1, ?, ?, ?, ?, ?, ?)",
                {d.seguro, venc, corr, prod, d.joao, d.motivoNormal, receb, paga});
    };
    poe("2024-03-10", 1000, 200, QVariant(), QVariant());
    poe("2024-01-10", -100, -20, QVariant(), QVariant()); // a refund lowers the totals
    poe("2024-02-10", 50, 10, "2024-02-11", QVariant()); // received, producer unpaid: open
    poe("2024-02-20", 70, 0, "2024-02-21", QVariant()); // received, no producer part: settled
    poe("2024-02-25", 30, 5, "2024-02-26", "2024-03-01"); // paid: settled
    // A row of another policy; its 9,00 must not turn up in the lists or totals.
    pf.exec("insert into comissoes (codseguro, vencimento, vlcorretora, vlprodutor) values (?, '2024-01-01', 9, 9)",
            {d.seguro + 1});
    frmLancaComissoes w;
    w.show();
    // The control holds dates as stored, while the table view shows them as dd/MM/yyyy. The rows
    // were inserted out of order to prove that the list sorts by due date.
    QCOMPARE(valores(w.dtaComissoes, "dtvenc"), (QStringList{"2024-01-10", "2024-02-10", "2024-03-10"}));
    auto *grade0 = child<QTableView>(&w, "dbgComissoes");
    QCOMPARE(grade0->model()->index(0, 0).data().toString(), QStringLiteral("10/01/2024"));
    QCOMPARE(grade0->model()->index(2, 2).data().toString(), QStringLiteral("1.000,00"));
    QVERIFY(grade0->isColumnHidden(7));
    QCOMPARE(valores(w.dtaComissoes, "mostravlcorr"), (QStringList{"-100,00", "50,00", "1.000,00"}));
    // 1.000,00 - 100,00 + 50,00 = 950,00 for the brokerage and 200,00 - 20,00 + 10,00 = 190,00 for
    // the producer.
    QCOMPARE(child<QLabel>(&w, "lbltotcorretora_receber")->text(), QStringLiteral("950,00"));
    QCOMPARE(child<QLabel>(&w, "lbltotprodutor_receber")->text(), QStringLiteral("190,00"));
    QCOMPARE(child<QLabel>(&w, "lblProdutor")->text(), QStringLiteral("Produtor: JOAO"));
    child<QTabWidget>(&w, "sstComissoes")->setCurrentIndex(1);
    QCOMPARE(valores(w.dtaComissoes, "dtvenc"), (QStringList{"2024-02-20", "2024-02-25"}));
    QCOMPARE(child<QLabel>(&w, "lbltotcorretora_recebido")->text(), QStringLiteral("100,00"));
    QCOMPARE(child<QLabel>(&w, "lbltotprodutor_recebido")->text(), QStringLiteral("5,00"));
    // The current row, due 20/02, names JOAO but gives the producer 0, so the caption goes by the
    // amount and not by the producer key.
    QCOMPARE(child<QLabel>(&w, "lblProdutor")->text(), QStringLiteral("Comissão só da Corretora"));
}

// A commission row of the policy; returns its key.
qint64 comissao(const ProgramFolder &pf, const Dados &d, const char *vencimento, double corr, double prod,
                const QVariant &recebe = {}, const QVariant &paga = {}, const QVariant &motivo = {})
{
    // A row made without the last three arguments gets NULL in them: not received, not paid, no
    // reason.
    return pf.insert("insert into comissoes (codseguro, vencimento, parcela, vlcorretora, vlprodutor, codprodutor, "
                     "motivo, dtrecebe, dtpaga) values (?, ?, 1, ?, ?, ?, ?, ?, ?)",
                     {d.seguro, vencimento, corr, prod, d.joao, motivo, recebe, paga});
}

// "Excluir Linha" on both tabs and "Estornar Recebimento" ask and write as
// the account windows' buttons do.
void TstLancamento::estornoEExclusaoDaLinha()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // Due first among the open rows, so it is the current row that "Excluir Linha" acts on without
    // a selection being made. The received tab works the same way, with the row of 25/02 first.
    const qint64 aberta = comissao(pf, d, "2024-03-10", 100, 20, {}, {}, d.motivoNormal);
    comissao(pf, d, "2024-04-10", 100, 20, {}, {}, d.motivoNormal);
    const qint64 paga = comissao(pf, d, "2024-02-25", 63, 27, "2024-02-26", "2024-03-01", d.motivoNormal);
    const qint64 semMotivo = comissao(pf, d, "2024-02-27", 70, 0, "2024-02-28");
    auto existe = [&](qint64 codigo) {
        return pf.scalar("select count(*) from comissoes where codcomissao = ?", {codigo}).toInt() == 1;
    };
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    auto *abas = child<QTabWidget>(&w, "sstComissoes");

    // Enter on the question keeps the row.
    clica(&w, "cmdExclui");
    const QString excluiAberta("Deseja excluir lançamento de comissão ? Vencimento: 10/03/2024 - Motivo: Lançamento normal");
    QCOMPARE(rec.texts(), QStringList{excluiAberta});
    QCOMPARE(rec.last().title, QStringLiteral("Excluir"));
    QCOMPARE(rec.last().icon, ui::Icon::None);
    // No answer was queued, so the recorded answer is the question's own default, No.
    QCOMPARE(rec.last().answer, ui::Answer::No);
    QVERIFY(existe(aberta));
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdExclui");
    QVERIFY(!existe(aberta));
    QCOMPARE(valores(w.dtaComissoes, "dtvenc"), QStringList{"2024-04-10"});
    QCOMPARE(child<QLabel>(&w, "lbltotcorretora_receber")->text(), QStringLiteral("100,00"));

    abas->setCurrentIndex(1);
    QCOMPARE(valores(w.dtaComissoes, "dtvenc"), (QStringList{"2024-02-25", "2024-02-27"}));
    // Cleared so that texts() holds just the messages of the next step.
    rec.clear();
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdEstorna");
    QCOMPARE(rec.texts(),
             QStringList{"Deseja estornar lançamento de comissão ? Vencimento: 25/02/2024 - Motivo: Lançamento normal"});
    QCOMPARE(rec.last().title, QStringLiteral("Estornar"));
    // Receipt and payment are undone together; the amounts received stay.
    QCOMPARE(linhasLidas(pf, QStringLiteral("select dtrecebe, dtpaga, vlcorretora, vlprodutor from comissoes "
                                       "where codcomissao = %1").arg(paga)),
             QStringList{"NULL|NULL|63|27"});
    QCOMPARE(valores(w.dtaComissoes, "dtvenc"), QStringList{"2024-02-27"});
    QCOMPARE(child<QLabel>(&w, "lbltotcorretora_recebido")->text(), QStringLiteral("70,00"));
    // A row without a reason ends its question after "Motivo: ".
    rec.clear();
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluiRecebido");
    QCOMPARE(rec.texts(), QStringList{"Deseja excluir lançamento de comissão ? Vencimento: 27/02/2024 - Motivo: "});
    QCOMPARE(rec.last().title, QStringLiteral("Excluir"));
    QVERIFY(!existe(semMotivo));
    QCOMPARE(w.dtaComissoes->recordCount(), 0);
    // With no rows left the total is blank, not "0,00".
    QCOMPARE(child<QLabel>(&w, "lbltotcorretora_recebido")->text(), QString());
    // An empty list asks nothing.
    rec.clear();
    clica(&w, "cmdEstorna");
    clica(&w, "cmdExcluiRecebido");
    QVERIFY(rec.messages().isEmpty());
    // The reversed row is open again.
    abas->setCurrentIndex(0);
    QCOMPARE(valores(w.dtaComissoes, "dtvenc"), (QStringList{"2024-02-25", "2024-04-10"}));
    // The 100,00 still open plus the reversed 63,00.
    QCOMPARE(child<QLabel>(&w, "lbltotcorretora_receber")->text(), QStringLiteral("163,00"));
}

void TstLancamento::linhaMudadaPorOutroNaoEscreve_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("mudanca");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("depois");
    QTest::addColumn<int>("listadas");
    const QString alterada("A comissão foi alterada por outra estação; a linha não foi excluída.");
    const QString naoEstornada("A comissão foi alterada por outra estação; o recebimento não foi estornado.");
    const QString excluida("O registro foi excluído por outra estação; a linha não foi excluída.");
    // depois is read as dtrecebe|dtpaga|vlcorretora. The received row is still listed, because its
    // producer part of 20 is unpaid and that keeps it among the open ones.
    QTest::newRow("excluir uma aberta que foi recebida")
        << 0 << "cmdExclui" << "update comissoes set dtrecebe = '2024-04-01'" << alterada << "2024-04-01|NULL|100" << 1;
    QTest::newRow("excluir uma aberta que foi corrigida")
        << 0 << "cmdExclui" << "update comissoes set vlcorretora = 120" << alterada << "NULL|NULL|120" << 1;
    // Without its payment the row counts as open again, so reading the received tab once more
    // leaves it empty.
    QTest::newRow("estornar uma paga cujo pagamento foi estornado")
        << 1 << "cmdEstorna" << "update comissoes set dtpaga = null" << naoEstornada << "2024-02-26|NULL|100" << 0;
    // No row remains, so the expected text is empty. The notice differs as well: the record was
    // deleted, not altered.
    QTest::newRow("excluir uma recebida excluída")
        << 1 << "cmdExcluiRecebido" << "delete from comissoes" << excluida << "" << 0;
}

// Another workstation changed the row after the list was read: the
// question's "Sim" writes nothing, and the list is read again.
void TstLancamento::linhaMudadaPorOutroNaoEscreve()
{
    QFETCH(int, aba);
    QFETCH(QString, botao);
    QFETCH(QString, mudanca);
    QFETCH(QString, aviso);
    QFETCH(QString, depois);
    QFETCH(int, listadas);
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // The received tab needs a row with both dates, since one whose producer is unpaid would be
    // listed as open.
    if (aba == 0)
        comissao(pf, d, "2024-03-10", 100, 20);
    else
        comissao(pf, d, "2024-03-10", 100, 20, "2024-02-26", "2024-03-01");
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    child<QTabWidget>(&w, "sstComissoes")->setCurrentIndex(aba);
    QCOMPARE(w.dtaComissoes->recordCount(), 1);
    // Runs between the reading of the list and the click, as another workstation would. The
    // statements have no where clause; the table holds this one row.
    pf.exec(mudanca);
    rec.answer(ui::Answer::Yes);
    clica(&w, botao);
    // The question comes first and the notice after "Sim", so the change is noticed when writing
    // and not before asking.
    QCOMPARE(rec.texts().size(), 2);
    QCOMPARE(rec.last().text, aviso);
    QCOMPARE(linhasLidas(pf, "select dtrecebe, dtpaga, vlcorretora from comissoes").join(u','), depois);
    QCOMPARE(w.dtaComissoes->recordCount(), listadas);
}

void TstLancamento::premioComRateioDoProdutor()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    // Branch 1 offers two kinds of posting; the third, by grade, shows up for branches such as 7.
    QCOMPARE(combo(&w, "cmbTipo")->count(), 2);
    avanca(&w, 0, 0, 1, 2);
    QVERIFY(!child<QWidget>(&w, "fraTopo")->isEnabled());
    QVERIFY(!child<QWidget>(&w, "fraLancaCompleto")->isHidden());
    // A policy sold by the brokerage lists every producer by name.
    QCOMPARE(combo(&w, "cmbProdutor")->currentText(), QStringLiteral("JOAO"));
    QCOMPARE(combo(&w, "cmbProdutor")->count(), 2);
    // JOAO's terms are 30 % of the commission, so the split is 70 to 30 and the shares are taken
    // out of 100, hence opt100.
    QCOMPARE(caixa(&w, "mskPorCorretora")->text(), QStringLiteral("70,00"));
    QCOMPARE(caixa(&w, "mskPorProdutor")->text(), QStringLiteral("30,00"));
    QVERIFY(child<QRadioButton>(&w, "opt100")->isChecked());
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    preenchePremio(&w);
    clica(&w, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList());
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 3);
    QCOMPARE(linhasDaGrade(&w), (QStringList{"1 15/01/2024 42,00 18,00", "2 15/02/2024 42,00 18,00",
                                             "3 15/03/2024 42,00 18,00"}));
    QVERIFY(child<QLabel>(&w, "lblNegativoConfirma")->isHidden());
    // Building the schedule already stores the tax and the production tick, before the save
    // question is asked. SQLite writes the real value as 10.0 and the N follows from the cleared
    // box.
    QCOMPARE(pf.scalar("select impostos || habilitaproducao from parametros").toString(), QStringLiteral("10.0N"));
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdConfirmaC");
    QCOMPARE(rec.last().text, QStringLiteral("Pode Gravar Lançamentos ?"));
    QCOMPARE(rec.last().title, QStringLiteral("Salvar"));
    QCOMPARE(rec.last().icon, ui::Icon::None);
    // Client and policy description are copied into the commission row, together with branch and
    // insurer.
    QCOMPARE(linhasLidas(pf, "select codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, vlcorretora, "
                        "vlprodutor, codprodutor, motivo, dtrecebe, dtpaga from comissoes order by parcela"),
             (QStringList{QStringLiteral("%1|ANA SILVA|GOL ABC-1234|1|3|2024-01-15|1|42|18|%2|%3|NULL|NULL")
                              .arg(d.seguro).arg(d.joao).arg(d.motivoNormal),
                          QStringLiteral("%1|ANA SILVA|GOL ABC-1234|1|3|2024-02-15|2|42|18|%2|%3|NULL|NULL")
                              .arg(d.seguro).arg(d.joao).arg(d.motivoNormal),
                          QStringLiteral("%1|ANA SILVA|GOL ABC-1234|1|3|2024-03-15|3|42|18|%2|%3|NULL|NULL")
                              .arg(d.seguro).arg(d.joao).arg(d.motivoNormal)}));
    // With the production box cleared no production header may be written.
    QCOMPARE(conta(pf, "cabproducao"), 0);
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 0);
    QCOMPARE(w.dtaComissoes->recordCount(), 3);
    // Back on the first tab the list has been read again: 3 x 42,00.
    QCOMPARE(child<QLabel>(&w, "lbltotcorretora_receber")->text(), QStringLiteral("126,00"));
    QVERIFY(child<QWidget>(&w, "fraTopo")->isEnabled());
    QVERIFY(child<QWidget>(&w, "fraConfirma")->isHidden());
}

void TstLancamento::comissaoTrabalhadaDoProdutorTipo2()
{
    ProgramFolder pf;
    const Dados d = prepara(pf, 1, false);
    // MARIA earns points of the premium, the other kind of terms, so the policy is passed from
    // JOAO to her.
    pf.exec("update seguros set produtor = ? where codigo = ?", {d.maria, d.seguro});
    MessageRecorder rec;
    frmLancaComissoes w;
    QVERIFY(mostraAtiva(&w));
    avanca(&w, 0, 0, 0, 2);
    // A policy sold by a producer lists that producer alone.
    QCOMPARE(combo(&w, "cmbProdutor")->count(), 1);
    QCOMPARE(combo(&w, "cmbProdutor")->currentText(), QStringLiteral("MARIA"));
    QCOMPARE(child<QLineEdit>(&w, "txtParcelas")->text(), QStringLiteral("1"));
    QVERIFY(child<QLineEdit>(&w, "txtParcelas")->isReadOnly());
    digita(&w, "mskPl", "1000");
    digita(&w, "mskComissao", "20");
    QTest::keyClick(caixa(&w, "mskComissao"), Qt::Key_Return); // leaving the box splits again
    // Her 5 points come off the 20 % commission and leave 15. The shares are then points of the
    // premium, so opt0 is the choice marked.
    QCOMPARE(caixa(&w, "mskPorCorretora")->text(), QStringLiteral("15,00"));
    QCOMPARE(caixa(&w, "mskPorProdutor")->text(), QStringLiteral("5,00"));
    QVERIFY(child<QRadioButton>(&w, "opt0")->isChecked());
    caixa(&w, "mskImpostos")->clear();
    caixa(&w, "mskData")->setText("10/02/2024");
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    // 10 + 8 makes 18, not the 20 % commission. The shares must add up to the commission rate
    // here, where opt100 would have them add up to 100.
    caixa(&w, "mskPorProdutor")->setText("8");
    caixa(&w, "mskPorCorretora")->setText("10");
    clica(&w, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{"Soma das porcentagens de comissão da Corretora e Produtor tem que de 20,00 %."});
    rec.clear();
    caixa(&w, "mskPorCorretora")->setText("15");
    caixa(&w, "mskPorProdutor")->setText("5");
    clica(&w, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList());
    // 15 and 5 points of 1.000,00, with no tax since that box is blank.
    QCOMPARE(linhasDaGrade(&w), QStringList{"1 10/02/2024 150,00 50,00"});
    // A blank tax box is remembered as 0.
    QCOMPARE(pf.scalar("select impostos from parametros").toDouble(), 0.0);
}

void TstLancamento::restituicaoComProducaoAVista()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    avanca(&w, 0, 1, 1, 2);
    for (const char *n : {"lblSinalNegativo", "lblSinalNegativo2", "lblSinalNegativo3"})
        QVERIFY(!child<QLabel>(&w, n)->isHidden());
    // Production in one amount allows a single premium instalment, even though the commission
    // itself comes in three.
    QVERIFY(!combo(&w, "cmbQtdParcelas")->isEnabled());
    QCOMPARE(child<QLabel>(&w, "lblCabParcelas2")->text(), QStringLiteral("Valor a Receber"));
    QVERIFY(child<QCheckBox>(&w, "chkProducao")->isChecked()); // as the data file ships
    // The production date proposed is the start of the policy, 2024-01-10.
    QCOMPARE(caixa(&w, "mskDataProducao")->text(), QStringLiteral("10/01/2024"));
    preenchePremio(&w);
    parcelas(&w, {"20/01/2024"}, "1000");
    clica(&w, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList());
    QVERIFY(!child<QLabel>(&w, "lblNegativoConfirma")->isHidden());
    // Amounts stay positive on the screen, with the minus shown by separate labels; the sign
    // enters the figures when they are written.
    QCOMPARE(linhasDaGrade(&w).first(), QStringLiteral("1 15/01/2024 42,00 18,00"));
    // No answer is queued, and the save goes ahead: this question defaults to Yes, unlike the
    // delete question.
    clica(&w, "cmdConfirmaC");
    QCOMPARE(linhasLidas(pf, "select parcela, vlcorretora, vlprodutor from comissoes order by parcela"),
             (QStringList{"1|-42|-18", "2|-42|-18", "3|-42|-18"}));
    // The key of the header ties together the rows of parcelas and producao.
    const qint64 chave = pf.scalar("select chave from cabproducao").toLongLong();
    QCOMPARE(linhasLidas(pf, "select codseguro, data, codprodutor, seguro, seguradora, motivo from cabproducao"),
             QStringList{QStringLiteral("%1|2024-01-10|%2|GOL ABC-1234|3|%3").arg(d.seguro).arg(d.joao).arg(d.motivoNormal)});
    // The payment form was not touched, so it is the first in order of description.
    QCOMPARE(linhasLidas(pf, "select chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado from parcelas"),
             QStringList{QStringLiteral("%1|1|1|2024-01-20|-1000|%2|N")
                             .arg(chave)
                             .arg(pf.scalar("select codigo from formapagto order by descricao limit 1").toLongLong())});
    // One production row of type A for the whole premium, negative like the commission rows.
    QCOMPARE(linhasLidas(pf, "select chave, data, valorprod, tipo, cancelado, nparcela from producao"),
             QStringList{QStringLiteral("%1|2024-01-10|-1000|A|N|1").arg(chave)});
    QCOMPARE(pf.scalar("select habilitaproducao from parametros").toString(), QStringLiteral("S"));
}

void TstLancamento::avulsoParceladoComProducaoParcelada()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    avanca(&w, 1, 0, 1, 0);
    QVERIFY(!child<QWidget>(&w, "fraLancaAvulso")->isHidden());
    // The brokerage takes everything, so the producer's amount is fixed at 0,00.
    QVERIFY(!caixa(&w, "mskVlProdutor")->isEnabled());
    QCOMPARE(caixa(&w, "mskVlProdutor")->text(), QStringLiteral("0,00"));
    QVERIFY(!caixa(&w, "mskPlAvulso")->isHidden());
    digita(&w, "mskVlCorretora", "50");
    digita(&w, "txtParcelas2", "2");
    // Numbering starts at 3. The confirmation grid still counts 1 and 2, but the rows are saved as
    // instalments 3 and 4.
    child<QLineEdit>(&w, "txtIniciarParcelas")->setText("3");
    caixa(&w, "mskData2")->setText("31/01/2024");
    child<QRadioButton>(&w, "optProducaoParcelada")->setChecked(true);
    // Production in instalments takes its dates from the instalments, so the single date is closed
    // to input.
    QVERIFY(!caixa(&w, "mskDataProducao")->isEnabled());
    parcelas(&w, {"05/02/2024", "05/03/2024", "05/04/2024", "05/05/2024"}, "300");
    combo(&w, "cmbFormaParcela1")->setCurrentIndex(2);
    clica(&w, "cmdConfirma2");
    // A loose commission has no premium of its own, but production is measured by one, so the net
    // premium becomes compulsory while the production box is ticked.
    QCOMPARE(rec.texts(), QStringList{"Valor da prêmio líquido deve ser informado para lançamento de produção."});
    rec.clear();
    caixa(&w, "mskPlAvulso")->setText("1.200");
    clica(&w, "cmdConfirma2");
    QCOMPARE(rec.texts(), QStringList());
    QCOMPARE(linhasDaGrade(&w), (QStringList{"1 31/01/2024 50,00 0,00", "2 29/02/2024 50,00 0,00"}));
    QVERIFY(grade(&w)->isColumnHidden(3));
    clica(&w, "cmdConfirmaC");
    // Key 1, the brokerage, is stored although a registered producer exists.
    QCOMPARE(linhasLidas(pf, "select parcela, vencimento, vlcorretora, vlprodutor, codprodutor from comissoes order by parcela"),
             (QStringList{"3|2024-01-31|50|0|1", "4|2024-02-29|50|0|1"}));
    const qint64 chave = pf.scalar("select chave from cabproducao").toLongLong();
    QCOMPARE(pf.scalar("select count(*) from parcelas where chave = ? and tparcela = 4 and valor = 300", {chave}).toInt(), 4);
    QCOMPARE(linhasLidas(pf, "select formapagto from parcelas order by nparcela").size(), 4);
    // 1.200,00 over four instalments gives 300,00 each, type P, dated on the instalments' own due
    // dates.
    QCOMPARE(linhasLidas(pf, "select data, valorprod, tipo, nparcela from producao order by nparcela"),
             (QStringList{"2024-02-05|300|P|1", "2024-03-05|300|P|2", "2024-04-05|300|P|3", "2024-05-05|300|P|4"}));
    Q_UNUSED(d);
}

void TstLancamento::naoNaPerguntaNadaGrava()
{
    ProgramFolder pf;
    prepara(pf);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    avanca(&w, 0, 0, 1, 0);
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    preenchePremio(&w);
    clica(&w, "cmdConfirma");
    // Queued because the question would otherwise default to Yes and save.
    rec.answer(ui::Answer::No);
    clica(&w, "cmdConfirmaC");
    QCOMPARE(conta(pf, "comissoes"), 0);
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 3);
    QVERIFY(!child<QWidget>(&w, "fraConfirma")->isHidden());
    // Refusing keeps the schedule on screen, so it can still be confirmed or cancelled.
    QCOMPARE(grade(&w)->rowCount(), 3);
    // Cancelling returns to the choices; a new schedule replaces every row.
    clica(&w, "cmdCancelaC");
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 2);
    QVERIFY(child<QWidget>(&w, "fraTopo")->isEnabled());
    avanca(&w, 0, 0, 0, 0);
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    preenchePremio(&w);
    clica(&w, "cmdConfirma");
    // 1.000,00 at 20 % less 10 % tax is 180,00, in one row: nothing remains of the three rows
    // built before.
    QCOMPARE(linhasDaGrade(&w), QStringList{"1 15/01/2024 180,00 0,00"});
    QVERIFY(grade(&w)->isColumnHidden(3));
}

void TstLancamento::falhaNoMeioNaoDeixaNada()
{
    ProgramFolder pf;
    prepara(pf);
    // The last row of the posting cannot be written.
    pf.exec("create trigger falha before insert on producao begin select raise(abort, 'disco cheio'); end");
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    avanca(&w, 0, 0, 1, 2);
    preenchePremio(&w);
    parcelas(&w, {"20/01/2024", "20/02/2024"}, "500");
    clica(&w, "cmdConfirma");
    rec.clear();
    clica(&w, "cmdConfirmaC");
    // The save question, then the error.
    QCOMPARE(rec.messages().size(), 2);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(rec.last().text.startsWith(QStringLiteral("Não foi possível gravar")));
    // SQLite's raise(abort) undoes just the failing insert. The rows written before it disappear
    // only if the whole posting runs in one transaction, which is what these counts check.
    for (const char *t : {"comissoes", "cabproducao", "parcelas", "producao"})
        QCOMPARE(conta(pf, t), 0);
    QVERIFY(w.isVisible());
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 3);
    // Once the cause is gone the same confirmation saves everything.
    pf.exec("drop trigger falha");
    clica(&w, "cmdConfirmaC");
    // Three commission rows, two premium instalments and one production row, as production is in a
    // single amount. No half-saved state of the window gets in the way of the second attempt.
    QCOMPARE(conta(pf, "comissoes"), 3);
    QCOMPARE(conta(pf, "parcelas"), 2);
    QCOMPARE(conta(pf, "producao"), 1);
}

void TstLancamento::cadastroExcluidoPorOutraEstacaoNaoGrava_data()
{
    QTest::addColumn<QString>("exclusao");
    QTest::addColumn<QString>("aviso");
    // The three rows cover the registers a posting refers to: the chosen producer, the payment
    // form of an instalment and the policy itself.
    QTest::newRow("produtor escolhido") << "delete from produtores where nome = 'JOAO'"
                                        << "O produtor foi excluído por outra estação; o lançamento não foi gravado.";
    QTest::newRow("forma de pagamento de uma parcela")
        << "delete from formapagto where descricao = 'DÉBITO EM CONTA'"
        << "A forma de pagamento foi excluída por outra estação; o lançamento não foi gravado.";
    QTest::newRow("seguro") << "delete from seguros"
                            << "O seguro foi excluído por outra estação; o lançamento não foi gravado.";
}

// A register picked in the window was deleted by another workstation
// before "Confirma": nothing of the posting is written, and the schedule
// stays to be confirmed.
void TstLancamento::cadastroExcluidoPorOutraEstacaoNaoGrava()
{
    QFETCH(QString, exclusao);
    QFETCH(QString, aviso);
    ProgramFolder pf;
    prepara(pf);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    avanca(&w, 0, 0, 1, 2);
    QCOMPARE(combo(&w, "cmbProdutor")->currentText(), QStringLiteral("JOAO"));
    preenchePremio(&w);
    parcelas(&w, {"20/01/2024", "20/02/2024"}, "500");
    QComboBox *forma = combo(&w, "cmbFormaParcela1");
    // Chosen by description for the second instalment, so the deleted form is in use without being
    // the default one.
    forma->setCurrentIndex(forma->findText("DÉBITO EM CONTA"));
    clica(&w, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList());
    // Deleted after the schedule was built, so the check has to be made again at the moment of
    // saving.
    pf.exec(exclusao);
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdConfirmaC");
    QCOMPARE(rec.texts(), (QStringList{"Pode Gravar Lançamentos ?", aviso}));
    QCOMPARE(rec.last().icon, ui::Icon::Exclamation);
    // Even the tables that do not refer to the deleted register must stay empty.
    for (const char *t : {"comissoes", "cabproducao", "parcelas", "producao"})
        QCOMPARE(conta(pf, t), 0);
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 3);
    QVERIFY(!child<QWidget>(&w, "fraConfirma")->isHidden());
}

void TstLancamento::leituraQueFalhouNaoGrava_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<int>("tipo");
    // The client's name goes into every commission row.
    QTest::newRow("cliente, ao abrir") << "clientes" << 0;
    // The grade's percentages make the schedule.
    QTest::newRow("grade, ao escolhê-la") << "grades" << 2;
}

// A read the posting relies on failed: said at once, and "Confirma" then
// refuses instead of writing an empty name or a grade of zeros.
void TstLancamento::leituraQueFalhouNaoGrava()
{
    QFETCH(QString, tabela);
    QFETCH(int, tipo);
    ProgramFolder pf;
    // Grades are offered for branch 7 but not for branch 1.
    prepara(pf, tipo == 2 ? 7 : 1);
    pf.insert("insert into grades (ramo, descricao, porc01, porp01) values ('7', 'VIDA 12', 10, 2)");
    MessageRecorder rec;
    // Renaming the table makes the read fail with a real error and can be undone. The table is
    // back before anything is confirmed, so the later refusal comes from what the window remembers
    // and not from a second failed read.
    auto foraDoAr = [&] { pf.exec("alter table " + tabela + " rename to fora_do_ar"); };
    auto deVolta = [&] { pf.exec("alter table fora_do_ar rename to " + tabela); };
    if (tipo == 0)
        foraDoAr();
    // The client is read while the window is being built, which is why the table is missing just
    // for this line.
    frmLancaComissoes w;
    if (tipo == 0)
        deVolta();
    w.show();
    if (tipo == 0) {
        avanca(&w, 0, 0, 1, 0);
        child<QCheckBox>(&w, "chkProducao")->setChecked(false);
        preenchePremio(&w);
        clica(&w, "cmdConfirma");
    } else {
        QCOMPARE(rec.texts(), QStringList());
        combo(&w, "cmbTipo")->setCurrentIndex(2);
        clica(&w, "cmdAvanca");
        // The first read of the grade worked; the next one is the one made to fail.
        QCOMPARE(child<QTableWidget>(&w, "mshGrade")->item(0, 1)->text(), QStringLiteral("10,00"));
        foraDoAr();
        // Qt emits activated() for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand to have the grade read again.
        emit combo(&w, "cmbGrade")->activated(0);
        deVolta();
        child<QCheckBox>(&w, "chkProducao")->setChecked(false);
        digita(&w, "mskPremioMensal", "100");
        caixa(&w, "mskData3")->setText("31/01/2024");
        clica(&w, "cmdConfirma3");
    }
    QCOMPARE(rec.texts().size(), 1);
    QVERIFY2(rec.last().text.startsWith(QStringLiteral("Não foi possível ler o arquivo de dados.")),
             qPrintable(rec.last().text));
    // The schedule can still be built and looked at; it is saving that is refused.
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 3);
    rec.clear();
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdConfirmaC");
    // One message, the refusal: the save question is not asked, so the queued "Yes" stays unused.
    QCOMPARE(rec.texts().size(), 1);
    QVERIFY2(rec.last().text.startsWith(QStringLiteral("Não é possível gravar: os dados desta janela não foram lidos "
                                                       "por inteiro")),
             qPrintable(rec.last().text));
    QCOMPARE(conta(pf, "comissoes"), 0);
    QVERIFY(w.isVisible());
}

void TstLancamento::avisosDeEntrada_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    // campo names the one box spoiled in an otherwise complete form; valor is what goes into it.
    QTest::newRow("parcela inicial em branco") << 1 << "txtIniciarParcelas" << ""
                                               << "Número da parcela para iniciar o lançamento deve ser informado !";
    QTest::newRow("parcela inicial zero") << 1 << "txtIniciarParcelas" << "0"
                                          << "Número da parcela para iniciar o lançamento não pode ser zero !";
    // Two instalments starting at number 12 would be 12 and 13, beyond the twelve months.
    QTest::newRow("doze meses") << 1 << "txtIniciarParcelas" << "12"
                                << "Quantidade de parcelas irá superar o prazo de doze meses de vigência.";
    QTest::newRow("comissão zero trabalhada") << 0 << "mskComissao" << "0"
                                              << "Porcentagem de Comissão Trabalhada não pode ser zero com a opção % "
                                                 "da Comissão Trabalhada !";
    QTest::newRow("treze parcelas") << 0 << "txtParcelas" << "13"
                                    << "Quantidade de Parcelas de Comissão não pode ser maior que 12 vezes !";
    QTest::newRow("data inválida") << 0 << "mskData" << "31/02/2024"
                                   << "Data Prevista para receber a primeira parcela de comissão inválida.";
    QTest::newRow("produção parcelada sem data") << 0 << "mskDataProducao" << ""
                                                 << "Data de produção inválida.";
    // Boxes count from 0 and messages from 1, so mskValParcela1 is reported as instalment 2.
    QTest::newRow("parcela sem valor") << 0 << "mskValParcela1" << "0" << "Valor da parcela 2 inválido.";
}

void TstLancamento::avisosDeEntrada()
{
    QFETCH(int, tipo);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    prepara(pf);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    avanca(&w, tipo, 0, 1, 2);
    if (tipo == 0) {
        preenchePremio(&w);
        // The shares are set to zero along with the rate, so that they still add up to it.
        // Otherwise the message about the sum could come instead of the one about the zero.
        if (campo == "mskComissao") {
            child<QRadioButton>(&w, "opt0")->setChecked(true);
            caixa(&w, "mskPorCorretora")->setText("0");
            caixa(&w, "mskPorProdutor")->setText("0");
        }
    } else {
        digita(&w, "mskVlCorretora", "50");
        digita(&w, "mskVlProdutor", "10");
        digita(&w, "txtParcelas2", "2");
        caixa(&w, "mskData2")->setText("10/01/2024");
        caixa(&w, "mskPlAvulso")->setText("900");
    }
    parcelas(&w, {"20/01/2024", "20/02/2024"}, "450");
    // The production date is checked even with production in instalments, where its box is closed
    // to input.
    if (campo == "mskDataProducao")
        child<QRadioButton>(&w, "optProducaoParcelada")->setChecked(true);
    // The spoiled box may be a masked box or a plain line edit, so both kinds are tried.
    if (auto *m = w.findChild<MaskedBox *>(campo))
        m->setText(valor);
    else
        child<QLineEdit>(&w, campo)->setText(valor);
    clica(&w, tipo == 0 ? "cmdConfirma" : "cmdConfirma2");
    // Exactly one message: checking stops at the first problem.
    QCOMPARE(rec.texts(), QStringList{mensagem});
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 2);
    QVERIFY(child<QWidget>(&w, "fraConfirma")->isHidden());
    QCOMPARE(conta(pf, "comissoes"), 0);
    // Nothing was remembered either.
    QCOMPARE(pf.scalar("select habilitaproducao from parametros").toString(), QStringLiteral("S"));
}

void TstLancamento::faltaDeCadastrosAvisaEFica_data()
{
    QTest::addColumn<QString>("estrago");
    QTest::addColumn<int>("rateio");
    QTest::addColumn<int>("motivoInicial");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem a corretora") << "delete from produtores where corretora = '1'" << 0 << 0
                                     << "A corretora não está no cadastro de produtores. Grave os parâmetros da "
                                        "corretora antes de lançar comissões.";
    QTest::newRow("sem produtores") << "delete from produtores where corretora <> '1'" << 2 << 0
                                    << "Não pode haver comissão para produtor, pois não há nenhum produtor cadastrado. "
                                       "Entre na opção produtores no menu principal e cadastre um produtor !";
    // The starting reason is index 2, the third of the branch. Deleting the endorsement reason
    // leaves the list too short for it.
    QTest::newRow("motivos a menos") << "delete from motivos where motivo = 'Lançamento de endosso'" << 0 << 2
                                     << "Não há motivos de lançamento suficientes cadastrados para este ramo de "
                                        "seguro. O lançamento não pode ser feito.";
}

void TstLancamento::faltaDeCadastrosAvisaEFica()
{
    QFETCH(QString, estrago);
    QFETCH(int, rateio);
    QFETCH(int, motivoInicial);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    prepara(pf);
    pf.exec(estrago);
    // Set after prepara, which puts it back to 0.
    Rotinas::wn_motivo_inicial = motivoInicial;
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    avanca(&w, 0, 0, 0, rateio);
    QCOMPARE(rec.texts(), QStringList{mensagem});
    // Still on the choices, with no form opened, so the user can leave and complete the registers.
    QVERIFY(child<QWidget>(&w, "fraTopo")->isEnabled());
    QVERIFY(child<QWidget>(&w, "fraLancaCompleto")->isHidden());
}

void TstLancamento::abasPresasDuranteOLancamento()
{
    ProgramFolder pf;
    prepara(pf);
    pf.exec("delete from formapagto");
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    auto *abas = child<QTabWidget>(&w, "sstComissoes");
    avanca(&w, 0, 0, 0, 0);
    // A tab change during a posting is undone at once: the index goes back to 2, or to 3 while
    // confirming.
    abas->setCurrentIndex(0);
    QCOMPARE(abas->currentIndex(), 2);
    preenchePremio(&w);
    // No payment form to give the instalments: told, nothing built.
    clica(&w, "cmdConfirma");
    QCOMPARE(rec.texts().size(), 1);
    QCOMPARE(rec.texts().first(), QStringLiteral("Você deve cadastrar pelo menos uma forma de pagamento.\n\nNo menu principal, "
                                                 "clique em CADASTROS AUXILIARES / FORMAS DE PAGAMENTO e cadastre uma "
                                                 "forma de pagamento."));
    QVERIFY(child<QWidget>(&w, "fraConfirma")->isHidden());
    // Payment forms are needed for the production instalments, so without production the same
    // posting goes through.
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    clica(&w, "cmdConfirma");
    QCOMPARE(abas->currentIndex(), 3);
    abas->setCurrentIndex(1);
    QCOMPARE(abas->currentIndex(), 3);
    clica(&w, "cmdCancelaC");
    abas->setCurrentIndex(1);
    QCOMPARE(abas->currentIndex(), 1);
}

void TstLancamento::motivoDoEndossoEDepoisOPrimeiro()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    // An index into the branch's reasons counted from 0, so 2 is the third one.
    Rotinas::wn_motivo_inicial = 2;
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    avanca(&w, 1, 0, 0, 0);
    QCOMPARE(combo(&w, "cmbMotivo2")->currentText(), QStringLiteral("Lançamento de endosso"));
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    digita(&w, "mskVlCorretora", "80");
    caixa(&w, "mskData2")->setText("01/06/2024");
    clica(&w, "cmdConfirma2");
    clica(&w, "cmdConfirmaC");
    QCOMPARE(pf.scalar("select motivo from comissoes").toLongLong(), d.motivoEndosso);
    // Saving uses the value up, so the next posting in the same window starts on the first reason
    // again.
    QCOMPARE(Rotinas::wn_motivo_inicial, 0);
    avanca(&w, 1, 0, 0, 0);
    QCOMPARE(combo(&w, "cmbMotivo2")->currentText(), QStringLiteral("Lançamento normal"));
}

void TstLancamento::propostasDeVencimentoEValor()
{
    ProgramFolder pf;
    prepara(pf);
    MessageRecorder rec;
    frmLancaComissoes w;
    QVERIFY(mostraAtiva(&w));
    avanca(&w, 0, 0, 0, 0);
    combo(&w, "cmbQtdParcelas")->setCurrentIndex(3);
    QVERIFY(!child<QWidget>(&w, "optMesmoDia")->isHidden());
    auto *venc = caixa(&w, "mskVencParcela0");
    // The proposals are made when a box loses focus, so the date box is given focus first and left
    // by typing in the next one.
    venc->setFocus();
    venc->setText("31/01/2024");
    digita(&w, "mskValParcela0", "150");
    QCOMPARE(texto(&w, "mskVencParcela1"), QStringLiteral("29/02/2024"));
    QCOMPARE(texto(&w, "mskVencParcela3"), QStringLiteral("30/04/2024"));
    // The change of rule recalculates dates already proposed: 31/01 plus 30 days is 01/03 in a
    // leap year.
    child<QRadioButton>(&w, "opt30dias")->setChecked(true);
    QCOMPARE(texto(&w, "mskVencParcela1"), QStringLiteral("01/03/2024"));
    caixa(&w, "mskVencParcela0")->setFocus();
    // The value is passed on to the twelfth box although four instalments are chosen, so raising
    // the count later shows rows already filled.
    QCOMPARE(texto(&w, "mskValParcela11"), QStringLiteral("150,00"));
    combo(&w, "cmbFormaParcela1")->setCurrentIndex(1);
    // setCurrentIndex does not emit activated(), which is what copies the payment form. The copy
    // goes to the later instalments; the first keeps its own.
    emit combo(&w, "cmbFormaParcela1")->activated(1);
    QCOMPARE(combo(&w, "cmbFormaParcela11")->currentIndex(), 1);
    QCOMPARE(combo(&w, "cmbFormaParcela0")->currentIndex(), 0);
}

void TstLancamento::gradeDozeParcelasSempreRecebimento()
{
    ProgramFolder pf;
    const Dados d = prepara(pf, 7);
    // Percentages for the first six months; the others count as zero. Of the next two grades ZETA
    // shares the branch and SAUDE does not, hence two entries in the combo.
    pf.insert("insert into grades (ramo, descricao, porc01, porc02, porc03, porc04, porc05, porc06, "
                                   "porp01, porp02, porp03, porp04, porp05, porp06) "
                                   "values ('7', 'VIDA 12', 10, 10, 10, 10, 10, 2.5, 2, 2, 2, 2, 2, 2)");
    pf.insert("insert into grades (ramo, descricao, porc01) values ('7', 'ZETA', 1)");
    pf.insert("insert into grades (ramo, descricao, porc01) values ('6', 'SAUDE', 1)");
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    QCOMPARE(combo(&w, "cmbTipo")->count(), 3);
    // "Comissão a Restituir" left in the hidden choice does not make a refund.
    combo(&w, "cmbDC")->setCurrentIndex(1);
    combo(&w, "cmbTipo")->setCurrentIndex(2);
    QVERIFY(child<QWidget>(&w, "fraCmbDC")->isHidden());
    clica(&w, "cmdAvanca");
    QCOMPARE(rec.texts(), QStringList());
    QVERIFY(!child<QWidget>(&w, "fraLancaGrade")->isHidden());
    QCOMPARE(combo(&w, "cmbGrade")->count(), 2);
    QCOMPARE(combo(&w, "cmbGrade")->currentText(), QStringLiteral("VIDA 12"));
    auto *g = child<QTableWidget>(&w, "mshGrade");
    QCOMPARE(g->item(5, 1)->text(), QStringLiteral("2,50"));
    QCOMPARE(g->item(11, 0)->text(), QStringLiteral("12"));
    QCOMPARE(g->item(11, 2)->text(), QStringLiteral("0,00"));
    // The grade has producer percentages, so the split changes to both by itself, although nothing
    // was chosen for it.
    QCOMPARE(combo(&w, "cmbRateio")->currentIndex(), 2);
    QCOMPARE(combo(&w, "cmbProdutor3")->currentText(), QStringLiteral("JOAO"));
    QCOMPARE(combo(&w, "cmbQtdParcelas")->currentText(), QStringLiteral("12"));
    QVERIFY(child<QRadioButton>(&w, "optProducaoParcelada")->isChecked());
    digita(&w, "mskPremioMensal", "100");
    caixa(&w, "mskImpostos3")->setText("5");
    caixa(&w, "mskData3")->setText("31/01/2024");
    QStringList datas;
    for (int m = 0; m < 12; ++m)
        datas << QDate(2024, 2, 10).addMonths(m).toString("dd/MM/yyyy");
    // Twelve dates for the premium, on day 10 from February on, apart from the commission dates
    // that start on 31/01.
    parcelas(&w, datas, "100");
    clica(&w, "cmdConfirma3");
    QCOMPARE(rec.texts(), QStringList());
    QVERIFY(child<QLabel>(&w, "lblNegativoConfirma")->isHidden());
    QCOMPARE(grade(&w)->rowCount(), 12);
    QCOMPARE(linhasDaGrade(&w)[1], QStringLiteral("2 29/02/2024 9,50 1,90"));
    // 2,5 % of 100,00 is 2,50, less 5 % tax 2,375: an exact half cent, which goes to the even
    // 2,38.
    QCOMPARE(linhasDaGrade(&w)[5], QStringLiteral("6 30/06/2024 2,38 1,90"));
    QCOMPARE(linhasDaGrade(&w)[6], QStringLiteral("7 31/07/2024 0,00 0,00"));
    clica(&w, "cmdConfirmaC");
    // Six rows and not twelve: months where both amounts are zero are shown in the grid but not
    // saved.
    QCOMPARE(linhasLidas(pf, "select parcela, vencimento, vlcorretora, vlprodutor, codprodutor from comissoes order by parcela"),
             (QStringList{QStringLiteral("1|2024-01-31|9.5|1.9|%1").arg(d.joao),
                          QStringLiteral("2|2024-02-29|9.5|1.9|%1").arg(d.joao),
                          QStringLiteral("3|2024-03-31|9.5|1.9|%1").arg(d.joao),
                          QStringLiteral("4|2024-04-30|9.5|1.9|%1").arg(d.joao),
                          QStringLiteral("5|2024-05-31|9.5|1.9|%1").arg(d.joao),
                          QStringLiteral("6|2024-06-30|2.38|1.9|%1").arg(d.joao)}));
    // The premium is still paid for twelve months, so instalments and production are written for
    // those without commission too.
    QCOMPARE(pf.scalar("select count(*) from parcelas where valor = 100 and tparcela = 12").toInt(), 12);
    QCOMPARE(pf.scalar("select count(*) from producao where valorprod = 100 and tipo = 'P'").toInt(), 12);
    QCOMPARE(pf.scalar("select impostos from parametros").toDouble(), 5.0);
}

void TstLancamento::gradeSoCorretoraESemGrades()
{
    ProgramFolder pf;
    const Dados d = prepara(pf, 4, false);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    combo(&w, "cmbTipo")->setCurrentIndex(2);
    clica(&w, "cmdAvanca");
    QCOMPARE(rec.texts(), QStringList{"Não há grades de comissão cadastradas para este ramo de seguro. Entre na opção "
                                      "CADASTROS AUXILIARES/GRADES DE COMISSÃO no menu principal, e cadastre pelo "
                                      "menos uma grade de comissão para o ramo."});
    QVERIFY(child<QWidget>(&w, "fraTopo")->isEnabled());
    rec.clear();
    pf.insert("insert into grades (ramo, descricao, porc01) values ('4', 'SO CORRETORA', 8)");
    // The grade added meanwhile is found without reopening the window, as grades are read when
    // "Avançar" is pressed.
    clica(&w, "cmdAvanca");
    QCOMPARE(rec.texts(), QStringList());
    // A grade without producer parts: the brokerage alone, whoever sold it.
    QCOMPARE(combo(&w, "cmbRateio")->currentIndex(), 0);
    // JOAO sold this policy, yet the producer list has one entry, the brokerage with key 1.
    QCOMPARE(combo(&w, "cmbProdutor3")->count(), 1);
    QCOMPARE(combo(&w, "cmbSubProdutor3")->currentText(), QStringLiteral("1"));
    clica(&w, "cmdConfirma3");
    QCOMPARE(rec.texts(), QStringList{"Valor do prêmio mensal deve ser informado !"});
    Q_UNUSED(d);
}

void TstLancamento::seguroInexistenteAvisaEFecha()
{
    ProgramFolder pf;
    prepara(pf);
    // Replaces the key left by prepara with one that no policy has.
    Rotinas::wn_codseguro = 9999;
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    QCOMPARE(rec.texts(), QStringList{"Seguro não encontrado."});
    // Closing may take a turn of the event loop, so the check is repeated for a while instead of
    // made once.
    QTRY_VERIFY(!w.isVisible());
}

void TstLancamento::enterSegueAOrdemDoPainel()
{
    ProgramFolder pf;
    prepara(pf);
    MessageRecorder rec;
    frmLancaComissoes w;
    QVERIFY(mostraAtiva(&w));
    avanca(&w, 0, 0, 1, 2);
    // Ticked so that the production boxes take part in the order; they make up the end of the list
    // below.
    child<QCheckBox>(&w, "chkProducao")->setChecked(true);
    QVERIFY(child<QWidget>(&w, "mskPl")->hasFocus());
    QStringList ordem;
    for (int i = 0; i < 10; ++i) {
        // The key goes to whichever widget has focus at that moment, so one wrong step shows in
        // every name after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ordem << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(ordem, (QStringList{"mskComissao", "mskImpostos", "txtParcelas", "mskData", "cmbProdutor",
                                 "mskPorCorretora", "mskPorProdutor", "cmbMotivo", "mskDataProducao",
                                 "cmbQtdParcelas"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("mskVencParcela0"));
    // With a single instalment shown, three more presses from its due date reach the confirm
    // button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdConfirma"));
    // Passing through empty boxes with Enter brings no complaint; they are checked on
    // confirmation.
    QCOMPARE(rec.texts(), QStringList());
}

void TstLancamento::soProdutorEProdutorDaLinha()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    avanca(&w, 1, 0, 0, 1);
    QVERIFY(!caixa(&w, "mskVlCorretora")->isEnabled());
    QCOMPARE(caixa(&w, "mskVlCorretora")->text(), QStringLiteral("0,00"));
    // Producers are listed by name, so index 1 is MARIA, after JOAO.
    combo(&w, "cmbProdutor2")->setCurrentIndex(1);
    QCOMPARE(combo(&w, "cmbProdutor2")->currentText(), QStringLiteral("MARIA"));
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    digita(&w, "mskVlProdutor", "25");
    caixa(&w, "mskData2")->setText("05/05/2024");
    clica(&w, "cmdConfirma2");
    // The brokerage's column is hidden here, the mirror image of a posting for the brokerage
    // alone, which hides column 3.
    QVERIFY(grade(&w)->isColumnHidden(2));
    clica(&w, "cmdConfirmaC");
    // Written past the window, which learns of it when the tabs are changed below and the list is
    // read again.
    pf.exec("insert into comissoes (codseguro, vencimento, vlcorretora, vlprodutor, codprodutor) "
            "values (?, '2024-06-05', 10, 0, 1)",
            {d.seguro});
    QCOMPARE(pf.scalar("select codprodutor || ' ' || vlcorretora || ' ' || vlprodutor from comissoes "
                       "where vencimento = '2024-05-05'")
                 .toString(),
             QStringLiteral("%1 0.0 25.0").arg(d.maria));
    QCOMPARE(child<QLabel>(&w, "lblProdutor")->text(), QStringLiteral("Produtor: MARIA"));
    // The caption follows the row the user moves to.
    child<QTabWidget>(&w, "sstComissoes")->setCurrentIndex(1);
    child<QTabWidget>(&w, "sstComissoes")->setCurrentIndex(0);
    auto *lista = child<QTableView>(&w, "dbgComissoes");
    // Row 1 is the one due 05/06, with nothing for the producer.
    lista->selectRow(1);
    QCOMPARE(child<QLabel>(&w, "lblProdutor")->text(), QStringLiteral("Comissão só da Corretora"));
}

void TstLancamento::termosDoProdutorComoDigitados_data()
{
    QTest::addColumn<double>("percentual");
    QTest::addColumn<int>("tipoComissao");
    QTest::addColumn<QString>("corretora");
    QTest::addColumn<QString>("produtor");
    QTest::addColumn<QString>("linha");
    // Net premium 10.000,00 at 10 %, one instalment: 1.000,00 to share.
    QTest::newRow("12,3 % da comissão") << 12.3 << 1 << "87,70" << "12,30" << "1 10/02/2024 877,00 123,00";
    QTest::newRow("12,5 % da comissão") << 12.5 << 1 << "87,50" << "12,50" << "1 10/02/2024 875,00 125,00";
    // Points of the premium: 10 - 2,70 leaves 7,30, and 7,3 % of 10.000,00 is 730,00.
    QTest::newRow("2,7 pontos do prêmio") << 2.7 << 2 << "7,30" << "2,70" << "1 10/02/2024 730,00 270,00";
}

void TstLancamento::termosDoProdutorComoDigitados()
{
    QFETCH(double, percentual);
    QFETCH(int, tipoComissao);
    QFETCH(QString, corretora);
    QFETCH(QString, produtor);
    QFETCH(QString, linha);
    ProgramFolder pf;
    const Dados d = prepara(pf, 1, false);
    // JOAO's terms are changed before the window opens, as it proposes the split from the
    // producer's record.
    pf.exec("update produtores set porcomissao = ?, tipocomissao = ? where codigo = ?",
            {percentual, tipoComissao, d.joao});
    MessageRecorder rec;
    frmLancaComissoes w;
    QVERIFY(mostraAtiva(&w));
    avanca(&w, 0, 0, 0, 2);
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    digita(&w, "mskPl", "10000");
    digita(&w, "mskComissao", "10");
    // The split is worked out when the commission box is left, which needs real focus and so an
    // active window.
    QTest::keyClick(caixa(&w, "mskComissao"), Qt::Key_Return);
    caixa(&w, "mskImpostos")->clear();
    caixa(&w, "mskData")->setText("10/02/2024");
    QCOMPARE(caixa(&w, "mskPorCorretora")->text(), corretora);
    QCOMPARE(caixa(&w, "mskPorProdutor")->text(), produtor);
    clica(&w, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList());
    QCOMPARE(linhasDaGrade(&w), QStringList{linha});
}

void TstLancamento::nadaCortadoNumaTelaPequena()
{
    ProgramFolder pf;
    prepara(pf, 7);
    pf.insert("insert into grades (ramo, descricao, porc01, porp01) values ('7', 'GRADE DE VIDA EM GRUPO', 10, 2.5)");
    frmLancaComissoes w;
    w.show();
    // With its title bar the window fits a 1366 x 768 screen.
    QVERIFY(w.width() <= 1366);
    // 30 pixels are allowed for the title bar, which height() does not count.
    QVERIFY2(w.height() + 30 <= 768, qPrintable(QString::number(w.height())));
    avanca(&w, 2, 0, 0, 0);
    QVERIFY(!child<QWidget>(&w, "fraLancaGrade")->isHidden());
    // Lets the layout settle first; sizes read right after showing the form could still be the old
    // ones.
    QCoreApplication::processEvents();
    // The grade's twelve months and both percentages are in sight.
    auto *g = child<QTableWidget>(&w, "mshGrade");
    // The header's length is the sum of its columns, so a viewport at least as wide needs no
    // sideways scrolling. The rows are checked in the same way.
    QVERIFY2(g->viewport()->width() >= g->horizontalHeader()->length(),
             qPrintable(QStringLiteral("%1 < %2").arg(g->viewport()->width()).arg(g->horizontalHeader()->length())));
    QVERIFY(g->viewport()->height() >= g->verticalHeader()->length());
    // No chosen name, reason or date is cut.
    for (const char *nome : {"cmbGrade", "cmbProdutor3", "cmbMotivo3"}) {
        QComboBox *c = combo(&w, nome);
        c->setCurrentIndex(c->count() - 1);
        // 20 pixels beyond the text leave room for the frame and the arrow of the combo.
        QVERIFY2(c->width() >= c->fontMetrics().horizontalAdvance(c->currentText()) + 20, nome);
    }
    MaskedBox *data = caixa(&w, "mskData3");
    QVERIFY(data->width() >= data->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")));
}

void TstLancamento::impostoLembradoComoDigitado()
{
    ProgramFolder pf;
    prepara(pf);
    // 11,33 as a single-precision column keeps it.
    pf.exec("update parametros set impostos = ?", {double(11.33f)});
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    avanca(&w, 0, 0, 0, 0);
    // In single precision 11,33 is stored as about 11,3299999; the box has to show the two
    // decimals that were typed.
    QCOMPARE(caixa(&w, "mskImpostos")->text(), QStringLiteral("11,33"));
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    digita(&w, "mskPl", "10000");
    digita(&w, "mskComissao", "10");
    caixa(&w, "mskData")->setText("10/02/2024");
    clica(&w, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList());
    // 10.000,00 at 10 % is 1.000,00, less 11,33 % tax 886,70.
    QCOMPARE(linhasDaGrade(&w), QStringList{"1 10/02/2024 886,70 0,00"});
}

void TstLancamento::focoLevadoAoCampoQueEstaForaDeVista()
{
    ProgramFolder pf;
    prepara(pf);
    MessageRecorder rec;
    frmLancaComissoes w;
    QVERIFY(mostraAtiva(&w));
    // Low enough that the last instalment rows do not fit in sight.
    w.resize(1010, 480); // a smaller screen, or a window made smaller
    avanca(&w, 0, 0, 1, 0);
    preenchePremio(&w);
    QStringList datas;
    // The month is padded to two digits, as the masked date box expects: 10/01/2024, not
    // 10/1/2024.
    for (int m = 1; m <= 12; ++m)
        datas << QStringLiteral("10/%1/2024").arg(m, 2, 10, QChar(u'0'));
    parcelas(&w, datas, "100");
    // The twelfth value is the one left empty because it lies furthest down the form.
    caixa(&w, "mskValParcela11")->clear();
    QCoreApplication::processEvents(); // the tab takes its new height
    clica(&w, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{"Valor da parcela 12 inválido."});
    // The box the message points to is scrolled into sight.
    MaskedBox *faltando = caixa(&w, "mskValParcela11");
    QVERIFY(faltando->hasFocus());
    // Together these show the box at its proper height, not squeezed, and wholly in sight:
    // visibleRegion() leaves out whatever its parents clip.
    QVERIFY(faltando->height() >= faltando->minimumSizeHint().height());
    QCOMPARE(faltando->visibleRegion().boundingRect().size(), faltando->size());
}

void TstLancamento::titulosSobreSuasColunas_data()
{
    QTest::addColumn<int>("linhas");
    // Run with a short and a longer list, as the number of rows can change the space left to the
    // columns.
    QTest::newRow("uma") << 1;
    QTest::newRow("doze") << 12;
}

void TstLancamento::titulosSobreSuasColunas()
{
    QFETCH(int, linhas);
    ProgramFolder pf;
    const Dados d = prepara(pf);
    for (int i = 1; i <= linhas; ++i)
        pf.exec("insert into comissoes (codseguro, vencimento, parcela, vlcorretora, vlprodutor) values (?, '2024-01-10', ?, 1, 0)",
                {d.seguro, i});
    frmLancaComissoes w;
    w.show();
    QCoreApplication::processEvents();
    auto *lista = child<QTableView>(&w, "dbgComissoes");
    const QStringList titulos{"Data Prevista Recebimento", "Parc", "Valor para a Corretora", "Valor para o Produtor",
                              "Data Recebimento", "Data Pagto Produtor", "Motivo"};
    for (int c = 0; c < titulos.size(); ++c) {
        QLabel *titulo = nullptr;
        // Labels of hidden tabs are found as well, so the text alone would not do; the title must
        // also be visible.
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->text() == titulos[c] && l->isVisible())
                titulo = l;
        QVERIFY(titulo);
        const int xTitulo = titulo->mapTo(&w, QPoint(0, 0)).x();
        // Both positions are turned into window coordinates. The column's starts from the
        // viewport, to which columnViewportPosition refers, so a row header or frame to its left
        // is counted too.
        const int xColuna = lista->viewport()->mapTo(&w, QPoint(lista->columnViewportPosition(c), 0)).x();
        // One pixel of difference is tolerated.
        QVERIFY2(qAbs(xTitulo - xColuna) <= 1, qPrintable(QStringLiteral("%1: %2 / %3").arg(titulos[c]).arg(xTitulo).arg(xColuna)));
    }
}

void TstLancamento::ajudas()
{
    // The help folder is set before a button is pressed, so that the topic can be loaded and
    // shown.
    help::setFolder(pastaAjuda());
    ProgramFolder pf;
    prepara(pf);
    frmLancaComissoes w;
    w.show();
    clica(&w, "cmdAjuda1");
    // The topic asked for and the topic on display are checked separately, as a request might not
    // lead to a page.
    QCOMPARE(help::lastRequestedTopic(), 71441);
    QCOMPARE(help::shownTopic(), 71441);
    child<QTabWidget>(&w, "sstComissoes")->setCurrentIndex(1);
    clica(&w, "cmdAjuda2");
    QCOMPARE(help::shownTopic(), 71442);
    // The last help button belongs to the loose-amount form, which has to be opened first.
    avanca(&w, 1, 0, 0, 0);
    clica(&w, "cmdAjuda6");
    QCOMPARE(help::shownTopic(), 156);
    // The help window is not a part of w and would otherwise stay open after the test.
    help::window()->close();
}

DALMOR_TEST_MAIN(TstLancamento)
#include "tst_lancamento.moc"
