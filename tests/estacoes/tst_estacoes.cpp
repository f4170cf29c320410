// Two workstations on one file: every window that inserts, edits, deletes,
// reverses or settles is opened, a second connection changes the file under
// it, and its "Confirma" must refuse with the true reason and write nothing.
#include "arquivos.h"
#include "support.h"

#include "accounts/frmComissoesPagas.h"
#include "accounts/frmComissoesReceber.h"
#include "accounts/frmComissoesRecebidas.h"
#include "claims/frmAndamento.h"
#include "accounts/frmComissoesPagar.h"
#include "claims/frmManutencaoSinistro.h"
#include "claims/frmSinistro.h"
#include "claims/regras_sinistros.h"
#include "common/rotinas.h"
#include "envelopes/frmConfigEnvelope.h"
#include "followup/frmInativos.h"
#include "housekeeping/frmBackup.h"
#include "mailings/cartas.h"
#include "mailings/frmPadraoCarta.h"
#include "platform/db/datacontrol.h"
#include "platform/db/guard.h"
#include "platform/widgets/maskedbox.h"
#include "posting/frmCancelaParcela.h"
#include "registers/frmPlacasLicenciamento.h"
#include "posting/frmLancaComissoes.h"
#include "posting/gravacao_lancamento.h"
#include "posting/seguro_atual.h"
#include "policies/frmIncluiSeguro.h"
#include "policies/frmSeguros.h"
#include "shell/frmAlteraSenha.h"
#include "shell/frmParametros.h"
#include "../policies/apolices_teste.h"
#include "../policies/cursor_cliente.h"
#include "../claims/dados_sinistros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QtTest>

using namespace testsupport;
using widgets::MaskedBox;

namespace {

// Looks a masked field up by its object name. The names are plain ASCII literals, so the Latin-1
// conversion keeps them exact.
MaskedBox *caixa(QWidget *w, const char *nome)
{
    return child<MaskedBox>(w, QString::fromLatin1(nome));
}

// One brokerage: an insurer, a producer, a client's policy and its commissions.
struct Corretora {
    // Declared ahead of the keys, so the program folder and its data file exist before the
    // constructor body inserts into them, and it is the last member destroyed.
    ProgramFolder pf;
    qint64 seguradora = 0, produtor = 0, cliente = 0, seguro = 0;
    Corretora()
    {
        // The three parents go in first because the policy row below stores their keys. The keys
        // are kept so that cases can bind them, while many of the changes run without a where
        // clause and rely on the file holding a single policy.
        seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
        produtor = pf.insert("insert into produtores (nome, corretora) values ('PEDRO', '0')");
        cliente = pf.insert("insert into clientes (nome) values ('JOSE DA SILVA')");
        // The policy starts active, with a null plate and modelo 'CASA'. Commission and posting
        // rows repeat that text in their own column seguro, which is how later tests tell a stale
        // copy from a fresh one.
        seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, inicio) "
                           "values (?, '1', 2, ?, ?, 'CASA', null, '2024-01-01')",
                           {cliente, seguradora, produtor});
        // Windows such as frmLancaComissoes are built here without arguments, so the current
        // policy reaches them through this global. It outlives a test, hence each new Corretora
        // sets it again.
        Rotinas::wn_codseguro = double(seguro);
        Rotinas::wn_motivo_inicial = 0;
    }
    // Adds one instalment due 10/03/2024 and returns its codcomissao. A date left out is bound as
    // null: comissao(70, 30) is still to be received, while passing both dates gives a row already
    // received and already paid.
    qint64 comissao(double vlcorr, double vlpro, const QVariant &dtrec = {}, const QVariant &dtpaga = {})
    {
        return pf.insert("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                         "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                         "values (?, 'JOSE DA SILVA', 'CASA', 2, ?, '2024-03-10', 1, ?, ?, ?, 1, ?, ?)",
                         {seguro, seguradora, vlcorr, vlpro, produtor, dtrec, dtpaga});
    }
};

// What a case does: opens its window, calls corre() when the window has
// read what it shows, and confirms as the user would.
using Corrida = std::function<void()>;
// One row of the table-driven test. executa must call corre exactly at the point where the window
// already holds its data and the user has yet to confirm; called earlier, the window would simply
// read the new data and have nothing to refuse.
struct Caso {
    const char *nome;
    // It receives corre rather than calling outra itself, because the test wraps outra to take a
    // snapshot of the tables straight after the change.
    std::function<void(Corretora &, MessageRecorder &, ModalDriver &, const Corrida &)> executa;
    // The other workstation's change, on its own connection.
    std::function<void(Corretora &)> outra;
    // Compared with a whole recorded message, not a part of one, so where the refusal also offers
    // to read again the text has to include the blank line and the question.
    QString mensagem;
};

// A claim's log as its window lists it, for the log-entry cases.
struct Andamento {
    db::DataControl lista;
    qint64 entrada = 0;
    // Builds one car claim with one log entry and leaves the list loaded, so a log window given
    // this list has a current claim and an entry to edit or delete.
    explicit Andamento(Corretora &c)
    {
        const dados_sinistros::Base b = dados_sinistros::prepara(c.pf);
        const qint64 chave = dados_sinistros::sinistro_auto(c.pf, b);
        entrada = c.pf.insert("insert into andamento (chavesinistro, data, hora, descricao)"
                              " values (?, '2024-04-05', '09:00', 'Ligou')", {chave});
        lista.setDatabaseName(c.pf.dataFile());
        // The key is read under the alias chave_sinistro, the same shape alteraSinistro hands to
        // the claim editor.
        lista.setRecordSource("select chave as chave_sinistro from cabsinistro");
        lista.refresh();
    }
};

// The log-entry dialog opened by the log's button, the other workstation
// running once it shows, then confirmed.
void contato(Corretora &c, ModalDriver &modal, const Corrida &corre, const char *botao)
{
    // Declared before the log window, which keeps a pointer to its list: locals are destroyed in
    // reverse order, so the window goes first.
    Andamento a(c);
    frmAndamento log(nullptr, &a.lista);
    log.show();
    // The handler has to be queued before the button is clicked, since the click does not return
    // until the modal dialog closes. Queued afterwards, nothing would be there to drive the
    // dialog.
    modal.onNext([&](QDialog *d) {
        // The dialog is already showing, so it has read the entry or the claim; the change that
        // follows is one it cannot have seen.
        corre();
        auto *texto = child<QPlainTextEdit>(d, "txtobs");
        texto->setPlainText("Ligou de novo");
        child<MaskedBox>(d, "mskData")->setText("06/04/2024");
        clica(d, "cmdConfirma");
        // A refusal keeps the dialog open with the typed text. The cancel after it is needed to
        // close the dialog and let the click that opened it return.
        QVERIFY(d->isVisible());
        clica(d, "cmdCancela");
    });
    clica(&log, botao);
}

// The posting window's two instalments of 100,00 without production, up to
// the last "Confirma".
void lancaDuasParcelas(QWidget &w)
{
    // Walks the window through its steps in the order the user would, each button revealing the
    // fields of the next. It stops short of "cmdConfirmaC", so callers can change the file between
    // the typing and the write.
    clica(&w, "cmdLancar");
    child<QComboBox>(&w, "cmbTipo")->setCurrentIndex(1);
    child<QComboBox>(&w, "cmbParcelas")->setCurrentIndex(1);
    clica(&w, "cmdAvanca");
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    digita(&w, "mskVlCorretora", "100");
    // Two instalments are asked for, which is why a posting that goes through leaves two rows in
    // comissoes, as lancamentoCopiaOSeguroGravado counts.
    digita(&w, "txtParcelas2", "2");
    caixa(&w, "mskData2")->setText("10/01/2024");
    clica(&w, "cmdConfirma2");
}

// A list of commissions queried with no filter, its first row current.
template <typename Janela>
std::unique_ptr<Janela> lista()
{
    // Held by pointer because a widget can be neither copied nor moved; the caller owns the window
    // and it closes when the pointer goes out of scope.
    auto w = std::make_unique<Janela>();
    w->show();
    clica(w.get(), "cmdOK");
    return w;
}

// "Excluir Linha" of the first row of "Comissões a Receber", the other
// workstation running once the list shows.
void excluiLinhaAReceber(Corretora &c, MessageRecorder &rec, ModalDriver &, const Corrida &corre)
{
    // Left without a receipt date, so that the row is listed as still to be received. Two cases
    // share this function: an update of the row must be reported as changed, a delete as removed.
    c.comissao(70, 30);
    auto w = lista<frmComissoesReceber>();
    corre();
    // Answers are queued before the click because the question is asked, and answered, while the
    // click is still running.
    rec.answer(ui::Answer::Yes);
    clica(w.get(), "cmdExclui");
}

// The cancellation of the second of two instalments, confirmed after the
// other workstation ran.
void cancelaSegundaParcela(Corretora &c, MessageRecorder &, ModalDriver &, const Corrida &corre)
{
    // The header comes first because both instalments store its key. Both start as 'N' in
    // cancelado, so the second is still open to cancellation.
    const qint64 chave = c.pf.insert("insert into cabproducao (codseguro, data, codprodutor, seguro, seguradora, "
                                     "motivo) values (?, '2024-01-10', ?, 'CASA', ?, 1)",
                                     {c.seguro, c.produtor, c.seguradora});
    c.pf.exec("insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
              "values (?, 1, 2, '2024-02-10', 50, 1, 'N'), (?, 2, 2, '2024-03-10', 50, 1, 'N')",
              {chave, chave});
    // The state the dialog works from is filled by hand here, in place of the policy window. It
    // describes instalment 2 of 2 and is not refreshed after the other workstation's change, so
    // the dialog can learn of the change only from the file.
    SeguroAtual s;
    s.codseguro = c.seguro;
    s.chave = chave;
    s.nparcela = 2;
    s.numero = "2/2";
    s.status = "Ativa";
    frmCancelaParcela d(s);
    d.show();
    corre();
    clica(&d, "cmdConfirmaC");
    // Two cases reach this point. With the header gone the refusal names the posting; with only
    // instalment 2 deleted the header is still there and the refusal names the instalment.
    QVERIFY(d.isVisible());
}

// A new Auto policy typed whole, confirmed after the other workstation ran.
void incluiSeguro(Corretora &c, MessageRecorder &rec, ModalDriver &, const Corrida &corre)
{
    using namespace apolicesteste;
    // Adds its own set of records, including another client, so the file now holds more than the
    // rows Corretora inserted.
    const Registros r = apolicesteste::registros(c.pf);
    Janela j(c.pf, r.cliente);
    frmIncluiSeguro d(nullptr, j.host(), r.cliente);
    d.show();
    digita(&d, "mskInicio", "10032023");
    caixa(&d, "mskFinal")->setText("10032024");
    escolhe(&d, "cmbSeguradoras", 1);
    escolhe(&d, "cmbProdutores", 1);
    escolhe(&d, "cmbMarcas", 0);
    digita(&d, "txtmodelo", "UNO MILLE");
    // Must precede corre(). The change that deletes a client binds c.cliente, and without this it
    // would remove Corretora's client, leave the one this policy is for, and the save would have
    // no reason to refuse.
    c.cliente = r.cliente;
    corre();
    // One yes is enough: the refusals of this window are plain statements with no offer to read
    // again.
    rec.answer(ui::Answer::Yes);
    clica(&d, "cmdConfirma");
    QVERIFY(d.isVisible());
}

// The claim editor confirmed after the other workstation ran; the row is
// not read again.
void alteraSinistro(Corretora &c, MessageRecorder &rec, ModalDriver &, const Corrida &corre)
{
    const dados_sinistros::Base b = dados_sinistros::prepara(c.pf);
    dados_sinistros::sinistro_auto(c.pf, b);
    db::DataControl lista;
    lista.setDatabaseName(c.pf.dataFile());
    lista.setRecordSource("select chave as chave_sinistro from cabsinistro");
    lista.refresh();
    // The editor takes its operation from this global, so it must be set before the window is
    // built. init() clears it before each test, which keeps the value from leaking into the next
    // case.
    Rotinas::wc_operacao = "A";
    // Replaces the policy Corretora made current with the one the claim belongs to.
    Rotinas::wn_codseguro = double(b.gol);
    frmManutencaoSinistro e(nullptr, &lista);
    e.show();
    corre();
    // Answers are used in the order they were queued: the yes goes to the confirmation, the no to
    // the offer that comes with the refusal. Swapped, the editor would never reach its check.
    rec.answer(ui::Answer::Yes); // "Confirma alteração do sinistro ?"
    rec.answer(ui::Answer::No);  // not read again
    clica(&e, "cmdConfirma");
    QVERIFY(e.isVisible());
}

// "Excluir Lançamento" of the policy window, the other workstation running
// once the posting and its rows show.
void excluiLancamento(Corretora &c, MessageRecorder &rec, ModalDriver &, const Corrida &corre)
{
    // Builds a complete posting: a header, two instalments and one production row. The four cases
    // that share this function each disturb a different part of it, and the refusal must name that
    // part.
    const qint64 chave = c.pf.insert("insert into cabproducao (codseguro, data, codprodutor, seguro, seguradora, "
                                     "motivo) values (?, '2024-01-10', ?, 'CASA', ?, 1)",
                                     {c.seguro, c.produtor, c.seguradora});
    c.pf.exec("insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
              "values (?, 1, 2, '2024-02-10', 50, 1, 'N'), (?, 2, 2, '2024-03-10', 50, 1, 'N')",
              {chave, chave});
    c.pf.exec("insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) "
              "values (?, '2024-01-10', 100, 'A', 'N', 1)", {chave});
    // Places the client list on the policy's owner; the policy window follows this cursor, so it
    // has to stay alive as long as the window.
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    // Proves that the window read both instalments before the other workstation runs. If it had
    // read none, a refusal later would say nothing about stale rows.
    QCOMPARE(w.dtaParcelas->recordCount(), 2);
    corre();
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluirLancamento");
}

// "Excluir Sinistro" of the claims list, the other workstation running
// once the list shows.
void excluiSinistro(Corretora &c, MessageRecorder &rec, ModalDriver &, const Corrida &corre)
{
    const dados_sinistros::Base b = dados_sinistros::prepara(c.pf);
    dados_sinistros::sinistro_auto(c.pf, b);
    // Gives the claim one log entry before the list is read, so the case that adds a contact goes
    // from one entry to two rather than from none to one.
    c.pf.exec("insert into andamento (chavesinistro, data, hora, descricao) select chave, '2024-04-05', '09:00', "
              "'Ligou' from cabsinistro");
    frmSinistro w;
    w.show();
    // The claim must be listed before the change; otherwise the delete button would have no
    // current row and the case would test nothing.
    QCOMPARE(w.dtaSinistro->recordCount(), 1);
    corre();
    rec.answer(ui::Answer::Yes);
    clica(&w, "cdExcluir");
}

// Built once, on the first call, and returned by reference. The data function and the test both
// index this list, so a number handed from one to the other names the same case.
const QList<Caso> &casos()
{
    static const QList<Caso> lista_casos{
        {"alterar comissão recebida por outra estação",
         [](Corretora &c, MessageRecorder &rec, ModalDriver &modal, const Corrida &corre) {
             c.comissao(70, 30);
             // Queued before the window opens, though it is used only inside the dialog, when the
             // refusal offers to read again. The no leaves the typed 80 in place and the dialog
             // open.
             rec.answer(ui::Answer::No); // not read again
             frmLancaComissoes w;
             w.show();
             // The dialog is opened by the click at the end of this case, so its steps are queued
             // first. The other workstation runs inside it, after the dialog has loaded the
             // commission at 70 and 30.
             modal.onNext([&](QDialog *d) {
                 corre();
                 caixa(d, "mskCorretora")->setText("80");
                 clica(d, "cmdConfirma");
                 QVERIFY(d->isVisible());
                 clica(d, "cmdCancela");
             });
             clica(&w, "cmdAlterar");
         },
         [](Corretora &c) { c.pf.exec("update comissoes set dtrecebe = '2024-04-02', vlcorretora = 63, vlprodutor = 27"); },
         "A comissão foi alterada por outra estação; nada foi gravado.\n\nDeseja ler de novo os dados gravados?"},
        {"excluir linha recebida por outra estação",
         excluiLinhaAReceber,
         [](Corretora &c) { c.pf.exec("update comissoes set dtrecebe = '2024-04-02'"); },
         "O registro foi alterado por outra estação."},
        {"excluir linha excluída por outra estação",
         excluiLinhaAReceber,
         [](Corretora &c) { c.pf.exec("delete from comissoes"); },
         "O registro foi excluído por outra estação."},
        {"estornar pagamento refeito por outra estação",
         [](Corretora &c, MessageRecorder &rec, ModalDriver &, const Corrida &corre) {
             // Both dates are set, since the list of paid commissions is what gets queried. The
             // other workstation then moves the payment from 25/03 to 01/04 and the producer's
             // share from 30 to 31, so reversing it would undo a payment this user never saw.
             c.comissao(70, 30, "2024-03-20", "2024-03-25");
             auto w = lista<frmComissoesPagas>();
             corre();
             rec.answer(ui::Answer::Yes);
             clica(w.get(), "cmdEstorna");
         },
         [](Corretora &c) { c.pf.exec("update comissoes set dtpaga = '2024-04-01', vlprodutor = 31"); },
         "A comissão foi alterada por outra estação; o pagamento não foi estornado."},
        {"estornar recebimento alterado por outra estação",
         [](Corretora &c, MessageRecorder &rec, ModalDriver &, const Corrida &corre) {
             // Received but not paid: only the first date is passed and dtpaga stays null. The
             // change moves the receipt date alone, which must be enough to refuse the reversal.
             c.comissao(70, 0, "2024-03-20");
             auto w = lista<frmComissoesRecebidas>();
             corre();
             rec.answer(ui::Answer::Yes);
             clica(w.get(), "cmdEstornaRecebimento");
         },
         [](Corretora &c) { c.pf.exec("update comissoes set dtrecebe = '2024-04-01'"); },
         "A comissão foi alterada por outra estação; o recebimento não foi estornado."},
        {"lançar comissões de seguro excluído por outra estação",
         [](Corretora &, MessageRecorder &rec, ModalDriver &, const Corrida &corre) {
             frmLancaComissoes w;
             w.show();
             lancaDuasParcelas(w);
             // Runs after the last typed step, so the whole posting is already in the window and
             // only the final write is left to notice that the policy is gone.
             corre();
             rec.answer(ui::Answer::Yes);
             clica(&w, "cmdConfirmaC");
         },
         [](Corretora &c) { c.pf.exec("delete from seguros"); },
         "O seguro foi excluído por outra estação; o lançamento não foi gravado."},
        {"cancelar parcela de lançamento excluído por outra estação",
         cancelaSegundaParcela,
         [](Corretora &c) { c.pf.exec("delete from parcelas"); c.pf.exec("delete from cabproducao"); },
         "O lançamento foi excluído por outra estação; a parcela não foi cancelada."},
        {"cancelar parcela excluída por outra estação",
         cancelaSegundaParcela,
         [](Corretora &c) { c.pf.exec("delete from parcelas where nparcela = 2"); },
         "A parcela foi excluída por outra estação; a parcela não foi cancelada."},
        {"incluir seguro de cliente excluído por outra estação",
         incluiSeguro,
         [](Corretora &c) { c.pf.exec("delete from clientes where codigo = ?", {c.cliente}); },
         "O cliente foi excluído por outra estação; o seguro não foi gravado."},
        {"incluir seguro de seguradora excluída por outra estação",
         incluiSeguro,
         [](Corretora &c) { c.pf.exec("delete from seguradoras"); },
         "A seguradora foi excluída por outra estação; o seguro não foi gravado."},
        {"alterar sinistro com terceiro incluído por outra estação",
         alteraSinistro,
         [](Corretora &c) {
             c.pf.exec("insert into terceiros (chavesinistro, nome) select chave, 'Outro' from cabsinistro");
         },
         "Os terceiros do sinistro foram alterados por outra estação; nada foi gravado.\n\n"
         "Deseja ler de novo os dados gravados?"},
        {"alterar sinistro alterado por outra estação",
         alteraSinistro,
         [](Corretora &c) { c.pf.exec("update cabsinistro set obs = 'Cliente calmo'"); },
         "O sinistro foi alterado por outra estação; nada foi gravado.\n\nDeseja ler de novo os dados gravados?"},
        {"alterar envelope no mesmo tipo alterado por outra estação",
         [](Corretora &, MessageRecorder &, ModalDriver &, const Corrida &corre) {
             frmConfigEnvelope w;
             w.show();
             corre();
             // The first tab edits largura and altura, the very columns the other workstation
             // writes. envelopeDeOutroTipoFica makes the same edit against the columns of another
             // envelope type, where the save must pass.
             frmConfigEnvelope::Aba &a = w.aba[0];
             a.optTipo2->setChecked(true);
             a.optPapel1->setChecked(true);
             a.txtLargura->setText("110");
             a.txtAltura->setText("220");
             clica(&w, "cmdConfirma");
             QVERIFY(w.isVisible());
         },
         [](Corretora &c) { c.pf.exec("update parametros set largura = 120, altura = 230"); },
         "A configuração do envelope foi alterada por outra estação; nada foi gravado."},
        {"alterar senha alterada por outra estação",
         [](Corretora &c, MessageRecorder &rec, ModalDriver &, const Corrida &corre) {
             // Set before the dialog is built, so the current password typed below matches what
             // the dialog read. The other workstation then stores '33', and the refusal must speak
             // of that change rather than of a mistyped password.
             c.pf.exec("update parametros set senha = '11'");
             frmAlteraSenha d;
             d.show();
             corre();
             digita(&d, "txtSenhaAtual", "11");
             digita(&d, "txtNovaSenha", "22");
             digita(&d, "txtConfirmaSenha", "22");
             rec.answer(ui::Answer::No);
             clica(&d, "cmdOK");
             QVERIFY(d.isVisible());
         },
         [](Corretora &c) { c.pf.exec("update parametros set senha = '33'"); },
         "A senha foi alterada por outra estação; nada foi gravado.\n\nDeseja ler de novo os dados gravados?"},
        {"alterar dados da corretora alterados por outra estação",
         [](Corretora &, MessageRecorder &rec, ModalDriver &, const Corrida &corre) {
             frmParametros d;
             d.show();
             corre();
             child<QLineEdit>(&d, "txtNome")->setText("CORRETORA NOVA");
             // The telephone is the column the other workstation changes too. That overlap is what
             // causes the refusal: parametroDeOutraColunaFica shows a save passing when only other
             // columns of the row have changed.
             child<QLineEdit>(&d, "txtFone")->setText("(11) 2222-3333");
             rec.answer(ui::Answer::No);
             clica(&d, "cmdConfirma");
             QVERIFY(d.isVisible());
         },
         [](Corretora &c) { c.pf.exec("update parametros set fone = '(11) 4444-5555'"); },
         "Os dados da corretora foram alterados por outra estação; nada foi gravado.\n\n"
         "Deseja ler de novo os dados gravados?"},
        {"alterar padrão de carta alterado por outra estação",
         [](Corretora &, MessageRecorder &rec, ModalDriver &, const Corrida &corre) {
             frmPadraoCartaRenovacao d;
             d.show();
             corre();
             child<QPlainTextEdit>(&d, "txtTexto")->setPlainText("Renove conosco.");
             // The yes lets the save start and the no declines the offer to read again; they are
             // used in this order.
             rec.answer(ui::Answer::Yes); // "Pode Salvar Padrão da Carta ?"
             rec.answer(ui::Answer::No);  // not read again
             clica(&d, "cmdConfirma");
             QVERIFY(d.isVisible());
         },
         [](Corretora &c) {
             // A column name cannot be bound as a query value, so it is put into the text. It
             // comes from cartas::colunas, which maps a letter's name to its columns, so the case
             // does not depend on how they are spelt.
             c.pf.exec(QStringLiteral("update cartas set %1 = 'Texto da outra estação.'")
                           .arg(cartas::colunas(QStringLiteral("Renovacao")).corpo));
         },
         "O padrão da carta foi alterado por outra estação; nada foi gravado.\n\nDeseja ler de novo os dados gravados?"},
        {"fazer backup com pasta gravada por outra estação",
         [](Corretora &, MessageRecorder &rec, ModalDriver &, const Corrida &corre) {
             QTemporaryDir pasta;
             // Stands in for the folder chooser and returns the temporary folder. The lambda
             // refers to a local, so it must be taken out again before this case returns.
             ui::hooks().folder = [&](const QString &) { return pasta.path(); };
             frmBackup d;
             d.show();
             corre();
             clica(&d, "cmdSelecionaPasta");
             rec.answer(ui::Answer::No);
             clica(&d, "cmdBackup");
             // Cleared before the checks below, because a failing QVERIFY returns at once and
             // would leave the hook pointing at a destroyed folder.
             ui::hooks().folder = nullptr;
             QVERIFY(d.isVisible());
             // The refusal must come before any copying: a backup file left in the chosen folder
             // would count as a write even though the database is unchanged.
             QVERIFY(QDir(pasta.path()).isEmpty());
         },
         [](Corretora &c) { c.pf.exec("update parametros set backup = '/mnt/outra'"); },
         "A pasta do Backup foi alterada por outra estação; nada foi gravado.\n\nDeseja ler de novo os dados gravados?"},
        {"alterar contato alterado por outra estação",
         [](Corretora &c, MessageRecorder &, ModalDriver &modal, const Corrida &corre) {
             contato(c, modal, corre, "cmdAltera");
         },
         [](Corretora &c) { c.pf.exec("update andamento set descricao = 'Ligou e mandou fotos'"); },
         "O contato foi alterado por outra estação; nada foi gravado."},
        {"incluir contato em sinistro excluído por outra estação",
         [](Corretora &c, MessageRecorder &, ModalDriver &modal, const Corrida &corre) {
             contato(c, modal, corre, "cmdIncluir");
         },
         [](Corretora &c) {
             c.pf.exec("delete from andamento");
             c.pf.exec("delete from cabsinistro");
         },
         "O sinistro foi excluído por outra estação; o contato não foi gravado."},
        {"excluir contato alterado por outra estação",
         [](Corretora &c, MessageRecorder &rec, ModalDriver &, const Corrida &corre) {
             // Declared before the window that points to its list, so it outlives it.
             Andamento a(c);
             frmAndamento log(nullptr, &a.lista);
             log.show();
             corre();
             rec.answer(ui::Answer::Yes); // "Pode excluir esta ocorrência ?"
             clica(&log, "cmdExclui");
         },
         [](Corretora &c) { c.pf.exec("update andamento set descricao = 'Ligou e mandou fotos'"); },
         "O contato foi alterado por outra estação; a ocorrência não foi excluída."},
        {"ativar seguro ativado por outra estação",
         [](Corretora &c, MessageRecorder &rec, ModalDriver &, const Corrida &corre) {
             // Made inactive before the list opens, so that the list of inactive policies has this
             // one row to show.
             c.pf.exec("update seguros set ativo = '0', final = '2027-03-10'");
             frmInativos w;
             w.show();
             QCOMPARE(w.dtaSeguros->recordCount(), 1);
             // Fixes what the window believes: the policy is inactive. The other workstation then
             // sets the same '1' this user is about to set, and the save must still refuse instead
             // of passing because the result would be equal.
             QCOMPARE(w.dtaSeguros->value("ativo").toInt(), 0); // as the list read it
             rec.answer(ui::Answer::Yes); // "Pode ativar seguro de ... ?"
             rec.answer(ui::Answer::No);  // not read again
             // The other station saves while the question is open.
             const auto grava = ui::hooks().message;
             // Wraps the recorder's handler: the change is made when the question appears and the
             // message is then passed on, so the queued answers still apply. The change thus falls
             // between the question and the write, where a check made before asking could not see
             // it.
             ui::hooks().message = [&](const ui::Message &m) {
                 if (m.text.startsWith(QStringLiteral("Pode ativar")))
                     corre();
                 return grava(m);
             };
             clica(&w, "cmdAtivar");
             // The wrapper refers to locals of this case, so the recorder's own handler is put
             // back before they go out of scope.
             ui::hooks().message = grava;
         },
         [](Corretora &c) { c.pf.exec("update seguros set ativo = '1'"); },
         "O seguro foi alterado por outra estação; nada foi gravado.\n\nDeseja ler de novo os dados gravados?"},
        {"excluir lançamento com parcela alterada por outra estação",
         excluiLancamento,
         [](Corretora &c) { c.pf.exec("update parcelas set valor = 60 where nparcela = 2"); },
         "As parcelas do lançamento foram alteradas por outra estação; o lançamento não foi excluído."},
        {"excluir lançamento com parcela incluída por outra estação",
         excluiLancamento,
         [](Corretora &c) {
             // Adds a third instalment and leaves the two shown rows untouched. Comparing only the
             // rows the window knows would miss it, so the set of rows has to be checked as well.
             c.pf.exec("insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
                       "select chave, 3, 3, '2024-04-10', 50, 1, 'N' from cabproducao");
         },
         "As parcelas do lançamento foram alteradas por outra estação; o lançamento não foi excluído."},
        {"excluir lançamento alterado por outra estação",
         excluiLancamento,
         [](Corretora &c) { c.pf.exec("update cabproducao set data = '2024-01-11'"); },
         "O lançamento foi alterado por outra estação; o lançamento não foi excluído."},
        {"excluir lançamento com produção alterada por outra estação",
         excluiLancamento,
         [](Corretora &c) { c.pf.exec("update producao set valorprod = 120"); },
         "A produção do lançamento foi alterada por outra estação; o lançamento não foi excluído."},
        {"excluir sinistro alterado por outra estação",
         excluiSinistro,
         [](Corretora &c) { c.pf.exec("update cabsinistro set modelo = 'GOL 1.0'"); },
         "O sinistro foi alterado por outra estação; o sinistro não foi excluído."},
        {"excluir sinistro com contato incluído por outra estação",
         excluiSinistro,
         [](Corretora &c) {
             // The claim and its first log entry stay as they were; only the number of entries
             // changes. Deleting the claim would take along a contact this user never saw.
             c.pf.exec("insert into andamento (chavesinistro, data, hora, descricao) select chave, '2024-04-16', "
                       "'10:00', 'Mandou fotos' from cabsinistro");
         },
         "O andamento do sinistro foi alterado por outra estação; o sinistro não foi excluído."},
        {"excluir sinistro com terceiro incluído por outra estação",
         excluiSinistro,
         [](Corretora &c) {
             // The claim had no third party when the list was read, so an empty set must be
             // compared too and not skipped.
             c.pf.exec("insert into terceiros (chavesinistro, nome) select chave, 'Outro' from cabsinistro");
         },
         "Os terceiros do sinistro foram alterados por outra estação; o sinistro não foi excluído."},
        {"gravar calendário de licenciamento alterado por outra estação",
         [](Corretora &, MessageRecorder &rec, ModalDriver &, const Corrida &corre) {
             frmPlacasLicenciamento w;
             w.show();
             corre();
             // An edit of the user's own, so that the confirmation has something to save.
             child<QComboBox>(&w, "cmbVeiculo0")->setCurrentIndex(4);
             rec.answer(ui::Answer::Yes); // "Pode gravar alterações ?"
             rec.answer(ui::Answer::No);  // not read again
             clica(&w, "cmdConfirma");
             QVERIFY(w.isVisible());
         },
         [](Corretora &c) { c.pf.exec("update licencia set veiculo = 7 where final = 1"); },
         "O calendário de licenciamento foi alterado por outra estação; nada foi gravado.\n\n"
         "Deseja ler de novo os dados gravados?"},
    };
    return lista_casos;
}

} // namespace

// outraEstacaoMudouOArquivo runs the table of refusals, one row per case. The other tests cover
// what the table cannot: saves that must go through despite a change elsewhere, values that must
// be copied fresh from the file, and the guard used without a window.
class TstEstacoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test function and before each data row, so the operation set
    // by alteraSinistro does not reach the next case.
    void init() { Rotinas::wc_operacao.clear(); }
    void outraEstacaoMudouOArquivo_data();
    void outraEstacaoMudouOArquivo();
    void envelopeDeOutroTipoFica();
    void parametroDeOutraColunaFica();
    void alteracaoNaoDesfazRecebimento();
    void guardaConfereNaUnidade();
    void lancamentoCopiaOSeguroGravado();
    void saldoCopiaALinhaGravada();
    void gravacaoGuardadaDesfazTudo();
};

void TstEstacoes::outraEstacaoMudouOArquivo_data()
{
    // The column carries an index into casos() because an int needs no metatype registration,
    // unlike a struct of std::function members.
    QTest::addColumn<int>("caso");
    for (int i = 0; i < casos().size(); ++i)
        QTest::newRow(casos()[i].nome) << i;
}

void TstEstacoes::outraEstacaoMudouOArquivo()
{
    // Each row starts from a new Corretora, so a change such as "delete from seguros" cannot
    // affect the next case.
    QFETCH(int, caso);
    const Caso &k = casos()[caso];
    Corretora c;
    // Fixes today at 15/04/2024, after the dates used by most fixtures, so that results do not
    // depend on the day the test is run.
    FixedToday dia(QDate(2024, 4, 15));
    MessageRecorder rec;
    ModalDriver modal;
    QMap<QString, QStringList> depois;
    bool correu = false;
    // The order inside the lambda matters. The snapshot is taken after the other workstation's
    // change, so it holds that change and the case's own fixtures; whatever differs from it later
    // was written by the refused window.
    k.executa(c, rec, modal, [&] {
        k.outra(c);
        depois = arquivos::tabelas(c.pf.dataFile());
        correu = true;
    });
    // A QVERIFY that fails inside a case returns only from that case, not from here. This check
    // also catches a case that never called corre(), which would leave the snapshot empty.
    QVERIFY(correu);
    // Fails if a dialog was expected and never opened, in which case its queued steps, and the
    // checks in them, did not run.
    QCOMPARE(modal.pending(), 0);
    // Looks for the refusal among all the recorded texts, since the confirmation question is
    // recorded as well. On failure the texts are printed joined by " / ".
    QVERIFY2(rec.texts().contains(k.mensagem), qPrintable(rec.texts().join(" / ")));
    // Compares the tables as a whole, not just the edited one, so a partial write left behind by
    // the refused save would show up here.
    QCOMPARE(arquivos::tabelas(c.pf.dataFile()), depois);
}

// Two workstations setting up different envelope types keep each other's settings.
void TstEstacoes::envelopeDeOutroTipoFica()
{
    Corretora c;
    MessageRecorder rec;
    frmConfigEnvelope w;
    w.show();
    // Stored after the window has read the row. These are the columns of another envelope type in
    // the same row of parametros, so writing the full row back from memory would lose them.
    c.pf.exec("update parametros set olargura = 250, oaltura = 170, otipoenvelope = '2'");
    frmConfigEnvelope::Aba &a = w.aba[0];
    a.optTipo2->setChecked(true);
    a.optPapel1->setChecked(true);
    a.txtLargura->setText("110");
    a.txtAltura->setText("220");
    clica(&w, "cmdConfirma");
    // No message at all is expected: neither a refusal nor a question.
    QCOMPARE(rec.texts(), QStringList());
    QVERIFY(!w.isVisible());
    // Both workstations' sizes in one string: 110x220 from this window, 250x170 from the other. In
    // SQL a null in any part makes the whole string null, so a lost value cannot go unnoticed.
    QCOMPARE(c.pf.scalar("select largura || 'x' || altura || ' ' || olargura || 'x' || oaltura from parametros").toString(),
             QStringLiteral("110x220 250x170"));
}

// Settings edited on one workstation keep what another stored in other
// columns of the same row; "Ler de novo" shows the stored row and a save then goes through.
void TstEstacoes::parametroDeOutraColunaFica()
{
    Corretora c;
    c.pf.exec("update parametros set nome = 'CORRETORA'");
    MessageRecorder rec;
    {
        frmParametros d;
        d.show();
        // Changes two columns of the row the dialog has read, cidade and senha, while the user
        // edits a third, fone. There is no conflict, so the save must pass and keep all three.
        c.pf.exec("update parametros set cidade = 'CAMPINAS', senha = '11'");
        child<QLineEdit>(&d, "txtFone")->setText("(11) 2222-3333");
        clica(&d, "cmdConfirma");
        QVERIFY2(rec.texts().isEmpty(), qPrintable(rec.texts().join(" / ")));
        QVERIFY(!d.isVisible());
    }
    // All three values together: the other workstation's town and password around this user's
    // telephone.
    QCOMPARE(c.pf.scalar("select cidade || ' ' || fone || ' ' || senha from parametros").toString(),
             QStringLiteral("CAMPINAS (11) 2222-3333 11"));
    {
        frmPadraoCartaRenovacao d;
        d.show();
        c.pf.exec(QStringLiteral("update cartas set %1 = 'Parabéns!'").arg(cartas::colunas(QStringLiteral("Aniversario")).corpo));
        // A column of the very letter being edited, though not the one being typed. The comparison
        // must therefore work by column; treating the letter as one unit would refuse this save.
        c.pf.exec(QStringLiteral("update cartas set %1 = 'Outro fecho'").arg(cartas::colunas(QStringLiteral("Renovacao")).final));
        child<QPlainTextEdit>(&d, "txtTexto")->setPlainText("Renove conosco.");
        rec.answer(ui::Answer::Yes);
        clica(&d, "cmdConfirma");
        QVERIFY(!d.isVisible());
    }
    QCOMPARE(c.pf.scalar(QStringLiteral("select %1 || ' ' || %2 || ' ' || %3 from cartas")
                             .arg(cartas::colunas(QStringLiteral("Aniversario")).corpo,
                                  cartas::colunas(QStringLiteral("Renovacao")).corpo,
                                  cartas::colunas(QStringLiteral("Renovacao")).final))
                 .toString(),
             QStringLiteral("Parabéns! Renove conosco. Outro fecho"));
    {
        frmParametros d;
        d.show();
        // Now the same column is changed on both sides, so the first confirmation has to refuse.
        c.pf.exec("update parametros set fone = '(11) 4444-5555'");
        child<QLineEdit>(&d, "txtFone")->setText("(11) 6666-7777");
        // The yes replaces the typed 6666-7777 with the stored 4444-5555, which is what the next
        // check looks for in the box.
        rec.answer(ui::Answer::Yes); // read again
        clica(&d, "cmdConfirma");
        QCOMPARE(child<QLineEdit>(&d, "txtFone")->text(), QStringLiteral("(11) 4444-5555"));
        // Typed again because reading the row discarded the first edit. This time the dialog
        // compares against the row it has just read, so the same save goes through.
        child<QLineEdit>(&d, "txtFone")->setText("(11) 6666-7777");
        clica(&d, "cmdConfirma");
        QVERIFY(!d.isVisible());
    }
    QCOMPARE(c.pf.scalar("select fone from parametros").toString(), QStringLiteral("(11) 6666-7777"));
}

// "Ler de novo" shows what the other workstation stored, and a save then goes through.
void TstEstacoes::alteracaoNaoDesfazRecebimento()
{
    Corretora c;
    c.comissao(70, 30);
    MessageRecorder rec;
    // The one answer needed: it accepts the offer made by the first, refused confirmation. The
    // second confirmation is not refused.
    rec.answer(ui::Answer::Yes);
    ModalDriver modal;
    frmLancaComissoes w;
    w.show();
    modal.onNext([&](QDialog *d) {
        // The other workstation receives the commission at 90 per cent: 70 becomes 63 and 30
        // becomes 27.
        c.pf.exec("update comissoes set dtrecebe = '2024-04-02', vlcorretora = 63, vlprodutor = 27");
        caixa(d, "mskCorretora")->setText("80");
        clica(d, "cmdConfirma");
        // The typed 80 is gone and both boxes show the stored amounts.
        QCOMPARE(caixa(d, "mskCorretora")->text(), QStringLiteral("63,00"));
        QCOMPARE(caixa(d, "mskProdutor")->text(), QStringLiteral("27,00"));
        // Only the due date is edited after the reading, so the amounts and the receipt date in
        // the final row must be those of the other workstation.
        caixa(d, "mskData")->setText("11/03/2024");
        clica(d, "cmdConfirma");
        QVERIFY(!d->isVisible());
    });
    clica(&w, "cmdAlterar");
    QCOMPARE(modal.pending(), 0);
    // 11/03 comes from this user; 63, 27 and the receipt of 02/04 come from the other. A save made
    // from the first reading would have put 80 there instead.
    QCOMPARE(c.pf.scalar("select vencimento || ' ' || vlcorretora || ' ' || vlprodutor || ' ' || dtrecebe from comissoes")
                 .toString(),
             QStringLiteral("2024-03-11 63.0 27.0 2024-04-02"));
}

// The guard itself, and the list's own writes: a row gone is a refusal, never "0 rows" success.
void TstEstacoes::guardaConfereNaUnidade()
{
    Corretora c;
    db::Connection con(c.pf.dataFile());
    // The snapshot covers only the named columns, so a change is noticed if it touches modelo or
    // placa. The change below takes placa from null to a value, which must count as different.
    const db::RowSnapshot lido = db::readRow(con, "seguros", "codigo", c.seguro, {"modelo", "placa"});
    QVERIFY(lido.found);
    c.pf.exec("update seguros set placa = 'AAA-1111'");
    {
        db::Transaction t(con);
        db::Guard g(con, "o sinistro não foi gravado");
        QVERIFY(g.exists("seguros", "codigo", c.seguro, "O seguro foi excluído"));
        // A key of 0 means that no make was chosen. There is no such row, yet the check passes,
        // which is what sets existsIfSet apart from exists.
        QVERIFY(g.existsIfSet("marcas", "codigo", 0, "A marca foi excluída"));
        QVERIFY(!g.unchanged(lido, "O seguro foi alterado"));
        // The sentence ends in "nada foi gravado" and not in the ending given to the guard:
        // unchanged() called without an ending of its own uses this one, while exists() below uses
        // the guard's.
        QCOMPARE(g.refusal(), QStringLiteral("O seguro foi alterado por outra estação; nada foi gravado."));
        QVERIFY(g.changedElsewhere());
    }
    c.pf.exec("delete from seguros");
    {
        db::Transaction t(con);
        db::Guard g(con, "o sinistro não foi gravado");
        QVERIFY(!g.exists("seguros", "codigo", c.seguro, "O seguro foi excluído"));
        QCOMPARE(g.refusal(), QStringLiteral("O seguro foi excluído por outra estação; o sinistro não foi gravado."));
    }
    // A claim of a policy deleted meanwhile is not stored.
    sinistros::Gravacao g;
    // Only the policy key is filled in. It belongs to the row just deleted, and that alone must
    // stop the claim from being stored.
    g.codseguro = c.seguro;
    qint64 chave = 0;
    QString erro;
    bool recusada = false;
    QVERIFY(!sinistros::grava(con, g, &chave, &erro, &recusada));
    // The separate flag lets the caller tell a refusal, caused by another workstation, from a
    // database error; both return false and fill in the text.
    QVERIFY(recusada);
    QCOMPARE(erro, QStringLiteral("O seguro foi excluído por outra estação; o sinistro não foi gravado."));
    QCOMPARE(c.pf.scalar("select count(*) from cabsinistro").toInt(), 0);

    const qint64 a = c.comissao(1, 0);
    db::DataControl d;
    d.setDatabaseName(c.pf.dataFile());
    d.setRecordSource("select * from comissoes");
    QVERIFY(d.refresh());
    QCOMPARE(d.value("vlcorretora").toDouble(), 1.0); // as the window shows it
    c.pf.exec("update comissoes set vlcorretora = 2");
    // Three values are in play: 1 as loaded, 2 as stored and 3 as wanted. The write is judged
    // against the loaded 1, so it is refused and the 2 stays in the file.
    QVERIFY(!d.updateLoaded({{"vlcorretora", 3}}, "A comissão foi alterada"));
    QVERIFY(d.refusedAsChanged());
    QCOMPARE(d.lastError(), QStringLiteral("A comissão foi alterada por outra estação; nada foi gravado."));
    QCOMPARE(c.pf.scalar("select vlcorretora from comissoes where codcomissao = ?", {a}).toDouble(), 2.0);
    c.pf.exec("delete from comissoes");
    // In SQL a delete that matches no row is not an error, so the list has to check for the
    // missing row itself in order to report it.
    QVERIFY(!d.deleteCurrent());
    QCOMPARE(d.lastError(), QStringLiteral("O registro foi excluído por outra estação."));
}

// The other workstation's policy save moves the policy to another insurer
// and re-points its commission rows, as the policy form does.
qint64 mudaSeguradora(Corretora &c)
{
    // The updates have no where clause, which is right only while the file holds one policy and
    // one client. Returns the new insurer's key for the callers to compare with.
    const qint64 nova = c.pf.insert("insert into seguradoras (nome) values ('ALLIANZ')");
    c.pf.exec("update seguros set seguradora = ?", {nova});
    c.pf.exec("update comissoes set seguradora = ?", {nova});
    c.pf.exec("update clientes set nome = 'JOSE DA SILVA SANTOS'");
    return nova;
}

// A posting copies the policy's insurer and client as the file holds them
// when it is written, not as the window read them.
void TstEstacoes::lancamentoCopiaOSeguroGravado()
{
    Corretora c;
    FixedToday dia(QDate(2024, 4, 15));
    MessageRecorder rec;
    qint64 nova = 0;
    {
        frmLancaComissoes w;
        w.show();
        lancaDuasParcelas(w);
        // Runs when the posting is fully typed but not yet written. No commission exists at this
        // point, so the new insurer can only get into the rows by way of the policy as stored now.
        nova = mudaSeguradora(c);
        rec.answer(ui::Answer::Yes);
        clica(&w, "cmdConfirmaC");
    }
    // group_concat(distinct ...) gives a single value only if both rows agree, so the string
    // checks the count of 2, the insurer and the client's new name at once.
    QCOMPARE(c.pf.scalar("select count(*) || ' ' || group_concat(distinct seguradora) || ' ' || "
                         "group_concat(distinct cliente) from comissoes").toString(),
             QStringLiteral("2 %1 JOSE DA SILVA SANTOS").arg(nova));

    // A production posting's header, written by its own dialog's writer.
    const qint64 outra = c.pf.insert("insert into seguradoras (nome) values ('HDI')");
    // The policy changes a second time. The header's column seguro is filled from modelo, so a
    // value kept from before would show up as 'CASA'.
    c.pf.exec("update seguros set seguradora = ?, modelo = 'SOBRADO'", {outra});
    // The request names the policy and the producer but has no insurer or description set, so the
    // writer has to take those from the file.
    lancamento::Parcelamento p;
    p.codseguro = c.seguro;
    p.produtor = c.produtor;
    p.data = QDate(2024, 4, 15);
    p.motivo = 1;
    p.tparcelas = 1;
    p.parcelas = {{1, QDate(2024, 5, 10), 100, 1}};
    // The production rows are derived from the instalment list, so the list has to be filled in
    // first.
    p.producao = lancamento::linhas_producao(false, p.parcelas, {100}, p.data);
    db::Connection con(c.pf.dataFile());
    QString erro;
    qint64 chave = 0;
    QVERIFY2(lancamento::grava_parcelamento(con, p, &erro, nullptr, &chave), qPrintable(erro));
    QCOMPARE(c.pf.scalar("select seguro || ' ' || seguradora from cabproducao where chave = ?", {chave}).toString(),
             QStringLiteral("SOBRADO %1").arg(outra));
}

// A settlement's balance row copies the settled row as the file holds it:
// an insurer changed elsewhere after the list was read goes with it.
void TstEstacoes::saldoCopiaALinhaGravada()
{
    Corretora c;
    FixedToday dia(QDate(2024, 4, 15));
    const qint64 a = c.comissao(70, 30);
    MessageRecorder rec;
    ModalDriver modal;
    qint64 nova = 0;
    auto w = lista<frmComissoesReceber>();
    // Queued before "cmdReceber" is clicked, as the dialog is modal. The insurer changes once the
    // dialog is open, hence after the list was read.
    modal.onNext([&](QDialog *d) {
        nova = mudaSeguradora(c);
        // The row is worth 70 + 30 = 100, and 90 of it is received. The brokerage's part is split
        // in the same proportion: 70 x 90 / 100 = 63 is settled and 7 is left for the balance row.
        digita(d, "mskTotal", "90");
        clica(d, "optGeraSaldo");
        clica(d, "cmdConfirma");
    });
    clica(w.get(), "cmdReceber");
    QCOMPARE(modal.pending(), 0);
    // The confirmation is the only message: a change of insurer elsewhere is not a reason to
    // refuse, it is simply carried along.
    QCOMPARE(rec.texts(), QStringList{"Confirma Recebimento ?"});
    // The settled row keeps its key, takes 63 and is dated with the fixed today.
    QCOMPARE(c.pf.scalar("select vlcorretora || ' ' || seguradora || ' ' || dtrecebe from comissoes "
                         "where codcomissao = ?", {a}).toString(),
             QStringLiteral("63.0 %1 2024-04-15").arg(nova));
    // The balance is the one other row in the table. It takes the remaining 7 and the new insurer
    // and is not yet received; coalesce turns the null date into '-', without which the whole
    // string would be null.
    QCOMPARE(c.pf.scalar("select vlcorretora || ' ' || seguradora || ' ' || coalesce(dtrecebe, '-') from comissoes "
                         "where codcomissao <> ?", {a}).toString(),
             QStringLiteral("7.0 %1 -").arg(nova));
}

// The one shape of every guarded write: a refusal or a failed statement
// after earlier writes leaves nothing of them; success commits.
void TstEstacoes::gravacaoGuardadaDesfazTudo()
{
    Corretora c;
    db::Connection con(c.pf.dataFile());
    const QMap<QString, QStringList> antes = arquivos::tabelas(c.pf.dataFile());
    // The write comes before the check on purpose: the update has already succeeded inside the
    // transaction when the guard refuses, so the unchanged tables prove it was rolled back.
    db::Written r = db::guardedWrite(con, "o seguro não foi gravado", [&](db::Guard &g) {
        // One past the only client's key, so no such client exists and the check fails without
        // deleting anything.
        return con.exec("update seguros set modelo = 'OUTRO'")
            && g.exists("clientes", "codigo", c.cliente + 1, "O cliente foi excluído");
    });
    QVERIFY(!r);
    QVERIFY(r.changedElsewhere);
    QCOMPARE(r.refusal, QStringLiteral("O cliente foi excluído por outra estação; o seguro não foi gravado."));
    QCOMPARE(arquivos::tabelas(c.pf.dataFile()), antes);
    // The second statement names a table that does not exist, so the failure comes from the
    // database and not from the guard, again after a successful update.
    r = db::guardedWrite(con, [&](db::Guard &) {
        return con.exec("update seguros set modelo = 'OUTRO'") && con.exec("insert into tabela_que_nao_existe values (1)");
    });
    QVERIFY(!r);
    // A failed statement is not another workstation's doing, so this flag stays false, while
    // refusal still carries a text to show.
    QVERIFY(!r.changedElsewhere);
    QVERIFY(!r.refusal.isEmpty());
    QCOMPARE(arquivos::tabelas(c.pf.dataFile()), antes);
    // The usual order, check first and then write. Returning true is what commits; the body makes
    // no commit of its own.
    r = db::guardedWrite(con, [&](db::Guard &g) {
        return g.exists("clientes", "codigo", c.cliente, "O cliente foi excluído")
            && con.exec("update seguros set modelo = 'OUTRO'");
    });
    QVERIFY(r);
    QCOMPARE(c.pf.scalar("select modelo from seguros").toString(), QStringLiteral("OUTRO"));
}

// The macro provides the program's entry point. The class uses Q_OBJECT inside a .cpp file, so the
// code moc generates for it has to be included after it, or the program would not link.
DALMOR_TEST_MAIN(TstEstacoes)
#include "tst_estacoes.moc"
