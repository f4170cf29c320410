/*
 * Drives the instalment posting dialog and the cancellation dialog against a real database and
 * checks both what they show and what they leave stored. A test builds a program folder, adds a
 * client, producer and policy, and opens a dialog over a small fake policy window. The dialog's
 * work is scripted beforehand: a handler queued on ModalDriver fills and clicks once the dialog is
 * up, while MessageRecorder collects the messages and supplies queued answers. Results are then
 * read back with SQL. The mode travels in the global Rotinas::wc_operacao, "I" for a new posting
 * and "A" for altering the current one, so it must be set before the dialog opens.
 */
#include "support.h"

#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/maskedbox.h"
#include "shell/janelas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;
using widgets::MaskedBox;

namespace {

// The policy window as the instalment dialogs see it: its current policy,
// posting and instalment, and the texts it shows, by name.
struct JanelaSeguro {
    // Owns the three data controls and the text widgets below as its Qt children, so the raw
    // pointers live exactly as long as this member and are not deleted by hand.
    QWidget w;
    db::DataControl *dtaSeguros;
    db::DataControl *dtaCabproducao;
    db::DataControl *dtaParcelas;
    explicit JanelaSeguro(qint64 seguro)
    {
        w.setObjectName("frmSeguros");
        auto novo = [this](const char *nome) {
            auto *d = new db::DataControl(&w);
            d->setObjectName(nome);
            // The path is read when the window is built, so the tests here create their
            // ProgramFolder before this struct.
            d->setDatabaseName(Rotinas::wc_caminho_dados);
            return d;
        };
        dtaSeguros = novo("dtaSeguros");
        dtaCabproducao = novo("dtaCabproducao");
        dtaParcelas = novo("dtaParcelas");
        // The policy is loaded at once, while dtaParcelas stays without a source until escolhe()
        // picks a posting.
        dtaSeguros->setRecordSource("select modelo as Descrição, placa as Placas, * from seguros where codigo = ?", {seguro});
        dtaSeguros->refresh();
        auto *l = new QLabel("ANA SILVA", &w);
        l->setObjectName("lblCliente");
        auto *p = new QLineEdit("JOAO", &w);
        p->setObjectName("txtProdutor");
        auto *i = new QLineEdit("10/05/2024", &w);
        i->setObjectName("txtinicio");
        // Newest posting first; the key breaks the tie between postings of the same date, which is
        // the usual case here because the tests post on the policy's start date.
        dtaCabproducao->setRecordSource("select data as Emissão, chave from cabproducao where codseguro = ? "
                                        "order by data desc, chave desc",
                                        {seguro});
        dtaCabproducao->refresh();
    }
    // Makes a posting and one of its instalments current.
    void escolhe(qint64 chave, int nparcela)
    {
        // Postings are made after the constructor ran its query, so it runs again before the key
        // is looked up.
        dtaCabproducao->refresh();
        // A failed QVERIFY returns from this helper and marks the test as failed, but the calling
        // test goes on to its next statement.
        QVERIFY(dtaCabproducao->findFirst("chave", chave));
        // Gives both display columns and raw ones: instalment 2 of 4, cancelled, reads "2/4" and
        // "Cancelada", next to cancelado = 'S' and nparcela = 2, which findFirst below searches.
        // The inner join drops an instalment whose payment form is no longer registered.
        dtaParcelas->setRecordSource(
            "select coalesce(nparcela, '') || '/' || coalesce(tparcela, '') as Nº, vencimento as Vencimento, "
            "moeda(valor) as Parcela, formapagto.descricao as [Forma de Pagamento], "
            "case when cancelado = 'N' then 'Ok' else 'Cancelada' end as Status, cancelado, nparcela "
            "from parcelas inner join formapagto on parcelas.formapagto = formapagto.codigo "
            "where chave = ? order by nparcela",
            {chave});
        dtaParcelas->refresh();
        QVERIFY(dtaParcelas->findFirst("nparcela", nparcela));
    }
};

// Keys of the rows prepara() inserts, for the tests that compare them with what a posting stored.
struct Dados {
    qint64 seguro = 0, joao = 0;
};

Dados prepara(const ProgramFolder &pf)
{
    Dados d;
    d.joao = pf.insert("insert into produtores (nome, corretora) values ('JOAO', '0')");
    const qint64 cliente = pf.insert("insert into clientes (nome) values ('ANA SILVA')");
    d.seguro = pf.insert("insert into seguros (cliente, ramo, seguradora, produtor, modelo, placa, inicio) "
                         "values (?, 3, 7, ?, 'LOJA CENTRO', 'XYZ-0001', '2024-05-10')",
                         {cliente, d.joao});
    return d;
}

MaskedBox *caixa(QWidget *w, const QString &nome)
{
    return child<MaskedBox>(w, nome);
}

// Fills n instalments of the same amount, due monthly from 15/06/2024: n = 3 gives 15/06, 15/07
// and 15/08. The total is typed apart from the amounts and need not be their sum, which
// novoParceladoERestituicao relies on.
void preenche(QDialog *d, int n, const QString &valor, const QString &total, bool parcelada)
{
    // The list starts at one instalment, so index n - 1 selects n. It is set before the boxes are
    // filled because rows beyond the chosen quantity are hidden.
    child<QComboBox>(d, "cmbQtdParcelas")->setCurrentIndex(n - 1);
    for (int i = 0; i < n; ++i) {
        // Boxes count from 0 and stored instalments from 1: mskVencParcela0 belongs to nparcela 1.
        caixa(d, QStringLiteral("mskVencParcela%1").arg(i))->setText(QDate(2024, 6, 15).addMonths(i).toString("dd/MM/yyyy"));
        caixa(d, QStringLiteral("mskValParcela%1").arg(i))->setText(valor);
    }
    caixa(d, "mskPlAvulso")->setText(total);
    child<QRadioButton>(d, parcelada ? "optProducaoParcelada" : "optProdVista")->setChecked(true);
}

// Runs a query whose single column must be named x and returns one string per row. The rows are
// joined with "; " and split again, so a value containing that separator would come apart, and
// null or empty values vanish. No rows give an empty list.
QStringList linhas(const ProgramFolder &pf, const QString &sql)
{
    return pf.scalar("select group_concat(x, '; ') from (" + sql + ")").toString().split("; ", Qt::SkipEmptyParts);
}

// Posts through the dialog in mode "I" and gives the new key.
qint64 posta(const ProgramFolder &pf, JanelaSeguro &janela, int n, const QString &valor, const QString &total,
             bool parcelada, int dc = 0)
{
    ModalDriver modal;
    MessageRecorder rec;
    Rotinas::wc_operacao = "I";
    // Queued before the window is opened, because abre() returns only after the dialog has been
    // dealt with.
    modal.onNext([&](QDialog *d) {
        child<QComboBox>(d, "cmbDC")->setCurrentIndex(dc);
        // With entry 1 of cmbDC, the refund, a single instalment is filled whatever n says.
        preenche(d, dc == 1 ? 1 : n, valor, total, parcelada);
        clica(d, "cmdConfirmaC");
    });
    // No answer is queued for "Pode Gravar Lançamentos ?"; the recorder's default lets the posting
    // through.
    janelas::abre("frmLancaParcelaProducao", &janela.w);
    // The newest key is taken as the highest one. Had nothing been stored, this would give the
    // previous posting's key, or 0 on an empty table, so callers check the rows as well.
    return pf.scalar("select max(chave) from cabproducao").toLongLong();
}

// A posting of four instalments of 250,00, current in the policy window
// and about to be altered.
struct PostagemEmAlteracao {
    // The members are initialised in the order they are declared, and each needs the ones above
    // it: the folder, then the rows in it, then the window on the policy, then the posting made
    // through that window.
    ProgramFolder pf;
    Dados d = prepara(pf);
    JanelaSeguro janela{d.seguro};
    qint64 k = posta(pf, janela, 4, "250", "1.000", true);
    PostagemEmAlteracao()
    {
        // Runs after posta(), which leaves the mode at "I"; setting "A" any earlier would be
        // overwritten.
        janela.escolhe(k, 1);
        Rotinas::wc_operacao = "A";
    }
};

// Every row of the postings, as the file holds them.
QStringList gravado(const ProgramFolder &pf)
{
    // Ordered by key and instalment, so two snapshots are equal exactly when no row was added,
    // removed or changed. With the three tables empty the result is an empty list.
    return linhasLidas(pf, "select * from cabproducao order by chave")
        + linhasLidas(pf, "select * from parcelas order by chave, nparcela")
        + linhasLidas(pf, "select * from producao order by chave, nparcela");
}

// Picks a payment form by its text in the list the dialog has already loaded. A missing text makes
// findText give -1, which clears the selection and fails the check.
void escolheForma(QDialog *d, int parcela, const QString &forma)
{
    auto *c = child<QComboBox>(d, QStringLiteral("cmbFormaParcela%1").arg(parcela));
    c->setCurrentIndex(c->findText(forma));
    QVERIFY(c->currentIndex() >= 0);
}

// Ends the refusals of an alteration, where there is a stored posting to go back to. A refused new
// posting shows its message without it.
const QString lerDeNovo = QStringLiteral("\n\nDeseja ler de novo os dados gravados?");

} // namespace

// Each test works in its own program folder, so no rows pass from one to another. What they share
// are globals: the mode in Rotinas::wc_operacao and the window hook. A slot ending in _data
// supplies the rows for the test of the same name.
class TstParcelamento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test function and each data row, so a hook set elsewhere does
    // not reach the next one.
    void init() { janelas::gancho() = nullptr; }
    void novoAVista();
    void novoParceladoERestituicao();
    void naoNaPerguntaNadaGrava();
    void alteraMantemCancelamentosEmUmPasso();
    void alteracaoQueFalhaNaoMudaNada();
    void cancelaEReativa();
    void cancelaUmaComProducaoAVista();
    void valoresNaoCortados();
    void alteracaoSobreMudancaDeOutraEstacao_data();
    void alteracaoSobreMudancaDeOutraEstacao();
    void lerDeNovoMostraOGravado();
    void maisDeDozeParcelasNaoSaoApagadas();
    void novoSobreCadastroExcluido_data();
    void novoSobreCadastroExcluido();
};

// First checks what a new posting shows before anything is typed, then a confirmation without a
// total, then a posting with the whole production in one row.
void TstParcelamento::novoAVista()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    JanelaSeguro janela(d.seguro);
    ModalDriver modal;
    MessageRecorder rec;
    Rotinas::wc_operacao = "I";
    modal.onNext([&](QDialog *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Lançamento de Parcelamento e Produção"));
        QCOMPARE(child<QLabel>(dlg, "lblCliente")->text(), QStringLiteral("Cliente: ANA SILVA"));
        QCOMPARE(child<QLabel>(dlg, "lblSeguro")->text(), QStringLiteral("Seguro: LOJA CENTRO"));
        QCOMPARE(child<QLabel>(dlg, "lblProdutor")->text(), QStringLiteral("Produtor: JOAO"));
        QCOMPARE(caixa(dlg, "mskDataProducao")->text(), QStringLiteral("10/05/2024"));
        QVERIFY(child<QRadioButton>(dlg, "optProdVista")->isChecked());
        QCOMPARE(child<QComboBox>(dlg, "cmbDC")->currentText(), QStringLiteral("Parcela a Pagar"));
        QVERIFY(child<QWidget>(dlg, "cmbDC")->hasFocus());
        // A new posting starts with one instalment, so the second row is hidden. isHidden() asks
        // for the widget's own flag, not whether its window is on screen.
        QVERIFY(caixa(dlg, "mskVencParcela1")->isHidden());
        // The total is still empty: the refusal must be the only message, without the question
        // about saving, and the dialog must stay open for the second attempt.
        clica(dlg, "cmdConfirmaC");
        QCOMPARE(rec.texts(), QStringList{"Valor da prêmio líquido deve ser informado para lançamento de produção."});
        preenche(dlg, 4, "250", "1.000", false);
        clica(dlg, "cmdConfirmaC");
    });
    QVERIFY(janelas::abre("frmLancaParcelaProducao", &janela.w));
    // Zero pending means the handler ran. Without this, a dialog that never opened would skip the
    // checks inside the handler unnoticed.
    QCOMPARE(modal.pending(), 0);
    const qint64 chave = pf.scalar("select chave from cabproducao").toLongLong();
    QCOMPARE(linhas(pf, "select codseguro || '|' || data || '|' || codprodutor || '|' || seguro || '|' || seguradora || "
                        "'|' || motivo as x from cabproducao"),
             QStringList{QStringLiteral("%1|2024-05-10|%2|LOJA CENTRO|7|%3")
                             .arg(d.seguro)
                             .arg(d.joao)
                             .arg(pf.scalar("select min(codigo) from motivos where ramo = 3").toLongLong())});
    QCOMPARE(pf.scalar("select count(*) from parcelas where chave = ? and tparcela = 4 and valor = 250 and cancelado = 'N'",
                       {chave})
                 .toInt(),
             4);
    // Four instalments but one production row: type A, the full 1000 and the posting's date
    // instead of a due date.
    QCOMPARE(linhas(pf, "select data || '|' || valorprod || '|' || tipo || '|' || nparcela || '|' || cancelado as x "
                        "from producao"),
             QStringList{"2024-05-10|1000.0|A|1|N"});
}

// Covers production split over the instalments and a refund, posted one after the other on the
// same policy.
void TstParcelamento::novoParceladoERestituicao()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    JanelaSeguro janela(d.seguro);
    const qint64 k1 = posta(pf, janela, 3, "400", "1000", true);
    // The shares come from the total of 1000, not from the instalments of 400. 1000 / 3 gives
    // 333.33, and the last share takes the remaining cent: 1000 - 2 * 333.33 = 333.34. Each share
    // is dated by its instalment's due date.
    QCOMPARE(linhas(pf, QStringLiteral("select data || '|' || valorprod || '|' || tipo || '|' || nparcela as x from "
                                       "producao where chave = %1 order by nparcela")
                            .arg(k1)),
             (QStringList{"2024-06-15|333.33|P|1", "2024-07-15|333.33|P|2", "2024-08-15|333.34|P|3"}));
    // The amounts are typed as positive 90; the refund entry turns both the instalment and the
    // production negative.
    const qint64 k2 = posta(pf, janela, 3, "90", "90", false, 1);
    QVERIFY(k2 != k1);
    QCOMPARE(linhas(pf, QStringLiteral("select valor || '|' || tparcela as x from parcelas where chave = %1").arg(k2)),
             QStringList{"-90.0|1"});
    QCOMPARE(pf.scalar("select valorprod from producao where chave = ?", {k2}).toDouble(), -90.0);
}

void TstParcelamento::naoNaPerguntaNadaGrava()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    JanelaSeguro janela(d.seguro);
    ModalDriver modal;
    MessageRecorder rec;
    Rotinas::wc_operacao = "I";
    modal.onNext([&](QDialog *dlg) {
        preenche(dlg, 2, "10", "20", false);
        // Answers are queued before the click, since the question appears while the click is being
        // handled.
        rec.answer(ui::Answer::No);
        clica(dlg, "cmdConfirmaC");
        // Answering "No" returns to the filled dialog, so the handler has to leave it through
        // cmdSair.
        QVERIFY(dlg->isVisible());
        clica(dlg, "cmdSair");
    });
    janelas::abre("frmLancaParcelaProducao", &janela.w);
    QCOMPARE(rec.last().text, QStringLiteral("Pode Gravar Lançamentos ?"));
    QCOMPARE(pf.scalar("select count(*) from cabproducao").toInt(), 0);
}

// Alters a posting with a cancelled instalment to a new reason, fewer instalments and a new total,
// and expects the cancellation to survive although the rows are written anew.
void TstParcelamento::alteraMantemCancelamentosEmUmPasso()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    JanelaSeguro janela(d.seguro);
    const qint64 k = posta(pf, janela, 4, "250", "1.000", true);
    // Instalment 2 is cancelled in both tables before the dialog reads the posting, as the
    // cancellation dialog would leave it for split production.
    pf.exec("update parcelas set cancelado = 'S' where chave = ? and nparcela = 2", {k});
    pf.exec("update producao set cancelado = 'S' where chave = ? and nparcela = 2", {k});
    janela.escolhe(k, 1);
    ModalDriver modal;
    MessageRecorder rec;
    Rotinas::wc_operacao = "A";
    modal.onNext([&](QDialog *dlg) {
        QVERIFY(!child<QWidget>(dlg, "cmbDC")->isEnabled());
        QVERIFY(child<QWidget>(dlg, "cmbMotivo")->hasFocus());
        QCOMPARE(child<QComboBox>(dlg, "cmbQtdParcelas")->currentText(), QStringLiteral("4"));
        QVERIFY(child<QRadioButton>(dlg, "optProducaoParcelada")->isChecked());
        // With split production the date box is disabled, in line with the shares being dated by
        // their due dates.
        QVERIFY(!caixa(dlg, "mskDataProducao")->isEnabled());
        QCOMPARE(caixa(dlg, "mskPlAvulso")->text(), QStringLiteral("1.000,00"));
        QCOMPARE(caixa(dlg, "mskValParcela3")->text(), QStringLiteral("250,00"));
        // Box 2 is the third instalment: 15/06 plus two months.
        QCOMPARE(caixa(dlg, "mskVencParcela2")->text(), QStringLiteral("15/08/2024"));
        // A new reason and one instalment fewer.
        child<QComboBox>(dlg, "cmbMotivo")->setCurrentIndex(1);
        // Index 2 selects three instalments, so the fourth must disappear, and the new total of
        // 900 makes shares of 300.
        child<QComboBox>(dlg, "cmbQtdParcelas")->setCurrentIndex(2);
        caixa(dlg, "mskPlAvulso")->setText("900");
        clica(dlg, "cmdConfirmaC");
    });
    janelas::abre("frmLancaParcelaProducao", &janela.w);
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(rec.texts(), QStringList{"Pode Gravar Lançamentos ?"});
    // Still one header: the alteration replaces the posting and does not add a second one.
    QCOMPARE(pf.scalar("select count(*) from cabproducao").toInt(), 1);
    QCOMPARE(pf.scalar("select motivo from cabproducao").toLongLong(),
             pf.scalar("select min(codigo) + 1 from motivos where ramo = 3").toLongLong());
    // Number, count and state run together: "23S" is instalment 2 of 3, cancelled. The count went
    // from 4 to 3 in the kept rows too.
    QCOMPARE(linhas(pf, "select nparcela || tparcela || cancelado as x from parcelas order by nparcela"),
             (QStringList{"13N", "23S", "33N"}));
    QCOMPARE(linhas(pf, "select nparcela || '|' || valorprod || '|' || cancelado as x from producao order by nparcela"),
             (QStringList{"1|300.0|N", "2|300.0|S", "3|300.0|N"}));
}

// Makes the write fail part of the way and expects the old rows back, which holds only if the
// alteration's deletes and inserts are undone together.
void TstParcelamento::alteracaoQueFalhaNaoMudaNada()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    JanelaSeguro janela(d.seguro);
    const qint64 k = posta(pf, janela, 2, "50", "100", false);
    const QStringList antes = linhas(pf, "select nparcela || valor || cancelado as x from parcelas order by nparcela");
    // Created after posta(), whose own production insert it would otherwise abort.
    pf.exec("create trigger falha before insert on producao begin select raise(abort, 'cheio'); end");
    janela.escolhe(k, 1);
    ModalDriver modal;
    MessageRecorder rec;
    Rotinas::wc_operacao = "A";
    modal.onNext([&](QDialog *dlg) {
        caixa(dlg, "mskValParcela0")->setText("70");
        clica(dlg, "cmdConfirmaC");
        // After a failed write the dialog stays open with what was typed.
        QVERIFY(dlg->isVisible());
        clica(dlg, "cmdSair");
    });
    janelas::abre("frmLancaParcelaProducao", &janela.w);
    // A database failure is shown as Critical, unlike the refusals elsewhere in these tests, which
    // use Exclamation.
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QCOMPARE(linhas(pf, "select nparcela || valor || cancelado as x from parcelas order by nparcela"), antes);
    // The single production row from the first posting is still there, so its removal did not
    // outlive the failed insert.
    QCOMPARE(pf.scalar("select count(*) from producao").toInt(), 1);
}

// Takes one posting of six instalments through a chain of cancellations and reactivations, where
// each step starts from the state the previous one left.
void TstParcelamento::cancelaEReativa()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    JanelaSeguro janela(d.seguro);
    const qint64 k = posta(pf, janela, 6, "100", "600", true);
    // A second posting on the same policy, there to show that the changes stay within the chosen
    // one.
    const qint64 outro = posta(pf, janela, 2, "100", "200", true);
    // Opens the dialog on instalment n and confirms for it alone or for it and the later ones. The
    // legend tells the direction: the dialog offers to cancel when instalment n is active and to
    // reactivate when it is cancelled.
    auto cancela = [&](int n, bool todas, const QString &legenda) {
        // Reloads the instalments, so the dialog starts from the state the previous step stored.
        janela.escolhe(k, n);
        ModalDriver modal;
        modal.onNext([&](QDialog *dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Cancelar ou Reativar Parcela"));
            QCOMPARE(child<QLabel>(dlg, "lblnparcela")->text(), QStringLiteral("%1/6").arg(n));
            QCOMPARE(child<QRadioButton>(dlg, "optTodas")->text(), legenda);
            QVERIFY(child<QRadioButton>(dlg, "optTodas")->isChecked());
            child<QRadioButton>(dlg, todas ? "optTodas" : "optUma")->setChecked(true);
            clica(dlg, "cmdConfirmaC");
        });
        janelas::abre("frmCancelaParcela", &janela.w);
        QCOMPARE(modal.pending(), 0);
    };
    // One letter per instalment in order: "NSNNNN" means only the second is cancelled. The inner
    // select does the sorting before the letters are joined.
    auto estado = [&](const char *tabela) {
        return pf.scalar(QStringLiteral("select group_concat(cancelado, '') from (select cancelado from %1 where "
                                        "chave = ? order by nparcela)")
                             .arg(tabela),
                         {k})
            .toString();
    };
    const QString cancelar = "Cancelar esta parcela e as demais a vencer para este lançamento.";
    const QString reativar = "Reativar esta parcela e as demais a vencer para este lançamento.";
    cancela(2, false, cancelar);
    QCOMPARE(estado("parcelas"), QStringLiteral("NSNNNN"));
    // From instalment 3 onwards. Number 2 was already cancelled and number 1 comes before the
    // choice, so the result is N followed by five S.
    cancela(3, true, cancelar);
    QCOMPARE(estado("parcelas"), QStringLiteral("NSSSSS"));
    QCOMPARE(estado("producao"), QStringLiteral("NSSSSS"));
    cancela(1, true, cancelar);
    QCOMPARE(estado("parcelas"), QStringLiteral("SSSSSS"));
    // Instalment 4 is cancelled by now, so the same dialog reactivates it and leaves its
    // neighbours alone.
    cancela(4, false, reativar);
    QCOMPARE(estado("parcelas"), QStringLiteral("SSSNSS"));
    // Instalment 1 sets the direction for the rest: number 4, already active, stays N and is not
    // flipped.
    cancela(1, true, reativar);
    QCOMPARE(estado("parcelas"), QStringLiteral("NNNNNN"));
    QCOMPARE(estado("producao"), QStringLiteral("NNNNNN"));
    QCOMPARE(pf.scalar("select count(*) from parcelas where chave = ? and cancelado = 'N'", {outro}).toInt(), 2);
    // "Cancela" changes nothing.
    janela.escolhe(k, 2);
    ModalDriver modal;
    modal.onNext([](QDialog *dlg) { clica(dlg, "cmdSair"); });
    janelas::abre("frmCancelaParcela", &janela.w);
    QCOMPARE(estado("parcelas"), QStringLiteral("NNNNNN"));
}

// With production in one row, cancelling the instalments must not cancel it. The dialog is
// confirmed with its preset choice, so the three instalments go together.
void TstParcelamento::cancelaUmaComProducaoAVista()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    JanelaSeguro janela(d.seguro);
    const qint64 k = posta(pf, janela, 3, "100", "300", false);
    janela.escolhe(k, 1);
    ModalDriver modal;
    modal.onNext([](QDialog *dlg) { clica(dlg, "cmdConfirmaC"); });
    janelas::abre("frmCancelaParcela", &janela.w);
    QCOMPARE(pf.scalar("select group_concat(cancelado, '') from (select cancelado from parcelas order by nparcela)")
                 .toString(),
             QStringLiteral("SSS"));
    // The type A row belongs to the posting as a whole, so it keeps cancelado = 'N'.
    QCOMPARE(pf.scalar("select cancelado || tipo from producao").toString(), QStringLiteral("NA"));
}

void TstParcelamento::valoresNaoCortados()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    JanelaSeguro janela(d.seguro);
    ModalDriver modal;
    Rotinas::wc_operacao = "I";
    modal.onNext([&](QDialog *dlg) {
        // Index 11 selects twelve instalments, the most the dialog has rows for, and so its widest
        // case.
        child<QComboBox>(dlg, "cmbQtdParcelas")->setCurrentIndex(11);
        // Lets the pending layout work finish; the widths read below would otherwise be those from
        // before the rows appeared.
        QCoreApplication::processEvents();
        // Every instalment amount has room for a million.
        for (int i = 0; i < 12; ++i) {
            MaskedBox *valor = caixa(dlg, QStringLiteral("mskValParcela%1").arg(i));
            // Measured in the box's own font, so the check follows whatever font the test runs
            // with. On failure the actual width is printed.
            QVERIFY2(valor->width() >= valor->fontMetrics().horizontalAdvance(QStringLiteral("0.000.000,00")),
                     qPrintable(QString::number(valor->width())));
        }
        // The room for the amounts may not be won by making the dialog wider than a 1366 pixel
        // screen.
        QVERIFY(dlg->width() <= 1366);
        clica(dlg, "cmdSair");
    });
    janelas::abre("frmLancaParcelaProducao", &janela.w);
    QCOMPARE(modal.pending(), 0);
}

// Each row holds the SQL the other workstation runs and the refusal expected; an empty refusal
// means the alteration must be saved.
void TstParcelamento::alteracaoSobreMudancaDeOutraEstacao_data()
{
    QTest::addColumn<QString>("mudanca");
    QTest::addColumn<QString>("aviso");
    const QString cabecalho("O lançamento foi alterado por outra estação; o lançamento não foi gravado.");
    const QString parcelas("As parcelas do lançamento foram alteradas por outra estação; o lançamento não foi gravado.");
    QTest::newRow("motivo") << "update cabproducao set motivo = motivo + 1" << cabecalho;
    QTest::newRow("data") << "update cabproducao set data = '2024-06-01'" << cabecalho;
    QTest::newRow("valor de uma parcela") << "update parcelas set valor = 260 where nparcela = 2" << parcelas;
    QTest::newRow("forma de uma parcela")
        << "update parcelas set formapagto = (select codigo from formapagto where descricao = 'CHEQUE PRÉ-DATADO') "
           "where nparcela = 3"
        << parcelas;
    // Copies key and payment form from instalment 1. The other four rows keep their values, so the
    // extra row itself has to be noticed.
    QTest::newRow("parcela acrescentada")
        << "insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
           "select chave, 5, 5, '2024-10-15', 250, formapagto, 'N' from parcelas where nparcela = 1"
        << parcelas;
    QTest::newRow("parcela excluída") << "delete from parcelas where nparcela = 4" << parcelas;
    // The posting of 1.000 is split into four shares of 250; this makes them 200 while the
    // instalments stay as they were.
    QTest::newRow("total da produção") << "update producao set valorprod = 200"
                                       << "A produção do lançamento foi alterada por outra estação; o lançamento não "
                                          "foi gravado.";
    // Deletes the header and leaves its instalments and production behind; the message must speak
    // of the deletion.
    QTest::newRow("lançamento excluído") << "delete from cabproducao"
                                         << "O lançamento foi excluído por outra estação; o lançamento não foi gravado.";
    // The posting's stored rows are untouched here. What is gone is the form the test picks for
    // the first instalment.
    QTest::newRow("forma escolhida excluída")
        << "delete from formapagto where descricao = 'DÉBITO EM CONTA'"
        << "A forma de pagamento foi excluída por outra estação; o lançamento não foi gravado.";
    // A cancellation is kept by the alteration, so it refuses nothing.
    QTest::newRow("parcela cancelada") << "update parcelas set cancelado = 'S' where nparcela = 3" << QString();
}

// Another workstation changed the posting while the dialog showed it: the
// alteration, which writes every row anew, writes nothing over that change.
void TstParcelamento::alteracaoSobreMudancaDeOutraEstacao()
{
    QFETCH(QString, mudanca);
    QFETCH(QString, aviso);
    PostagemEmAlteracao a;
    ProgramFolder &pf = a.pf;
    JanelaSeguro &janela = a.janela;
    ModalDriver modal;
    MessageRecorder rec;
    QStringList depoisDaOutra;
    bool gravou = false;
    modal.onNext([&](QDialog *dlg) {
        // Runs while the dialog is open, after it has read the posting; that order is what makes
        // the conflict.
        pf.exec(mudanca);
        // Taken after the other workstation's change, because that state, not the original
        // posting, must survive a refusal.
        depoisDaOutra = gravado(pf);
        caixa(dlg, "mskValParcela0")->setText("300");
        escolheForma(dlg, 0, "DÉBITO EM CONTA");
        // Answers are used in order: "Yes" to saving, then "No" to reading again. When the
        // alteration is saved, the second one is never asked for.
        rec.answer(ui::Answer::Yes);
        rec.answer(ui::Answer::No); // not read again
        clica(dlg, "cmdConfirmaC");
        // A successful confirmation closes the dialog, so its visibility tells whether it was
        // saved.
        gravou = !dlg->isVisible();
        if (!gravou)
            clica(dlg, "cmdSair");
    });
    janelas::abre("frmLancaParcelaProducao", &janela.w);
    QCOMPARE(modal.pending(), 0);
    if (aviso.isEmpty()) {
        QVERIFY(gravou);
        QCOMPARE(rec.texts(), QStringList{"Pode Gravar Lançamentos ?"});
        // Both changes are present: the 300 typed here in instalment 1 and the cancellation made
        // meanwhile in instalment 3.
        QCOMPARE(linhas(pf, "select nparcela || '|' || valor || '|' || cancelado as x from parcelas order by nparcela"),
                 (QStringList{"1|300.0|N", "2|250.0|N", "3|250.0|S", "4|250.0|N"}));
        return;
    }
    QVERIFY(!gravou);
    QCOMPARE(rec.texts(), (QStringList{"Pode Gravar Lançamentos ?", aviso + lerDeNovo}));
    QCOMPARE(rec.last().icon, ui::Icon::Exclamation);
    QCOMPARE(gravado(pf), depoisDaOutra);
}

// "Sim" to reading again shows the stored posting, which the next
// "Confirma" alters; a posting deleted meanwhile closes the dialog.
void TstParcelamento::lerDeNovoMostraOGravado()
{
    PostagemEmAlteracao a;
    ProgramFolder &pf = a.pf;
    JanelaSeguro &janela = a.janela;
    ModalDriver modal;
    MessageRecorder rec;
    modal.onNext([&](QDialog *dlg) {
        pf.exec("update parcelas set valor = 260 where nparcela = 2");
        caixa(dlg, "mskValParcela0")->setText("300");
        // The first "Yes" is for saving, the second for reading the stored posting again.
        rec.answer(ui::Answer::Yes);
        rec.answer(ui::Answer::Yes);
        clica(dlg, "cmdConfirmaC");
        QVERIFY(dlg->isVisible());
        // Reading again drops the 300 typed before and brings in the other workstation's 260.
        QCOMPARE(caixa(dlg, "mskValParcela0")->text(), QStringLiteral("250,00"));
        QCOMPARE(caixa(dlg, "mskValParcela1")->text(), QStringLiteral("260,00"));
        QCOMPARE(child<QComboBox>(dlg, "cmbQtdParcelas")->currentText(), QStringLiteral("4"));
        caixa(dlg, "mskValParcela3")->setText("240");
        // The second confirmation is compared with the posting as just read, so the 260 is no
        // longer a conflict and one answer is enough.
        rec.answer(ui::Answer::Yes);
        clica(dlg, "cmdConfirmaC");
    });
    janelas::abre("frmLancaParcelaProducao", &janela.w);
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(rec.texts().last(), QStringLiteral("Pode Gravar Lançamentos ?"));
    QCOMPARE(linhas(pf, "select nparcela || '|' || valor as x from parcelas order by nparcela"),
             (QStringList{"1|250.0", "2|260.0", "3|250.0", "4|240.0"}));

    // Opens the dialog a second time; the mode is still "A" and the policy window still has the
    // posting current.
    modal.onNext([&](QDialog *dlg) {
        pf.exec("delete from producao");
        pf.exec("delete from parcelas");
        pf.exec("delete from cabproducao");
        rec.answer(ui::Answer::Yes);
        rec.answer(ui::Answer::Yes);
        clica(dlg, "cmdConfirmaC");
        // Retries while events are processed, so the dialog may close a little after the click
        // returns.
        QTRY_VERIFY(!dlg->isVisible());
    });
    // Drops the messages of the first opening, so the comparison below covers the second one
    // alone.
    rec.clear();
    janelas::abre("frmLancaParcelaProducao", &janela.w);
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(rec.texts(), (QStringList{"Pode Gravar Lançamentos ?",
                                       "O lançamento foi excluído por outra estação; o lançamento não foi gravado."
                                           + lerDeNovo}));
    QCOMPARE(gravado(pf), QStringList());
}

// A posting written by another program with more instalments than the
// dialog has rows: shown in part, never saved over.
void TstParcelamento::maisDeDozeParcelasNaoSaoApagadas()
{
    ProgramFolder pf;
    const Dados d = prepara(pf);
    JanelaSeguro janela(d.seguro);
    // Inserted directly, since the dialog cannot make a posting of more than twelve instalments.
    const qint64 k = pf.insert("insert into cabproducao (codseguro, data, codprodutor, seguro, seguradora, motivo) "
                               "values (?, '2024-05-10', ?, 'LOJA CENTRO', 7, 0)",
                               {d.seguro, d.joao});
    const qint64 forma = pf.scalar("select min(codigo) from formapagto").toLongLong();
    // Fourteen instalments of 100, monthly from 15/06/2024, so the twelfth falls on 15/05/2025 and
    // the production total is 1400.
    for (int n = 1; n <= 14; ++n)
        pf.exec("insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
                "values (?, ?, 14, ?, 100, ?, 'N')",
                {k, n, QDate(2024, 6, 15).addMonths(n - 1).toString(Qt::ISODate), forma});
    pf.exec("insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) "
            "values (?, '2024-05-10', 1400, 'A', 'N', 1)",
            {k});
    const QStringList antes = gravado(pf);
    janela.escolhe(k, 1);
    ModalDriver modal;
    MessageRecorder rec;
    Rotinas::wc_operacao = "A";
    const QString motivo("Este lançamento tem 14 parcelas, e esta janela mostra só as 12 primeiras: ele pode ser "
                         "consultado aqui, mas não alterado.");
    modal.onNext([&](QDialog *dlg) {
        // The warning is already there when the handler starts: it comes with the opening, before
        // any click.
        QCOMPARE(rec.texts(), QStringList{motivo});
        QCOMPARE(rec.last().icon, ui::Icon::Exclamation);
        QCOMPARE(child<QComboBox>(dlg, "cmbQtdParcelas")->currentText(), QStringLiteral("12"));
        QCOMPARE(caixa(dlg, "mskVencParcela11")->text(), QStringLiteral("15/05/2025"));
        // The total is that of the whole posting, 1.400, not the 1.200 of the twelve instalments
        // on show.
        QCOMPARE(caixa(dlg, "mskPlAvulso")->text(), QStringLiteral("1.400,00"));
        rec.clear();
        rec.answer(ui::Answer::Yes);
        clica(dlg, "cmdConfirmaC");
        QVERIFY(dlg->isVisible());
        clica(dlg, "cmdSair");
    });
    janelas::abre("frmLancaParcelaProducao", &janela.w);
    QCOMPARE(modal.pending(), 0);
    // No question about saving appears in the list: the refusal comes before it and repeats the
    // opening warning as its reason.
    QCOMPARE(rec.texts(), QStringList{"Não é possível gravar: esta janela não mostra tudo o que está gravado, e gravar "
                                      "apagaria o que ela não mostra.\n\n"
                                      + motivo});
    QCOMPARE(gravado(pf), antes);
}

// Each row deletes one kind of record the posting refers to and gives the refusal naming it.
void TstParcelamento::novoSobreCadastroExcluido_data()
{
    QTest::addColumn<QString>("exclusao");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("produtor do seguro") << "delete from produtores where nome = 'JOAO'"
                                        << "O produtor foi excluído por outra estação; o lançamento não foi gravado.";
    QTest::newRow("forma de pagamento escolhida")
        << "delete from formapagto where descricao = 'DÉBITO EM CONTA'"
        << "A forma de pagamento foi excluída por outra estação; o lançamento não foi gravado.";
    QTest::newRow("seguro") << "delete from seguros"
                            << "O seguro foi excluído por outra estação; o lançamento não foi gravado.";
}

// A register the new posting points to was deleted by another workstation
// after the dialog listed it: nothing is written.
void TstParcelamento::novoSobreCadastroExcluido()
{
    QFETCH(QString, exclusao);
    QFETCH(QString, aviso);
    ProgramFolder pf;
    const Dados d = prepara(pf);
    JanelaSeguro janela(d.seguro);
    ModalDriver modal;
    MessageRecorder rec;
    Rotinas::wc_operacao = "I";
    modal.onNext([&](QDialog *dlg) {
        preenche(dlg, 2, "50", "100", true);
        // Picked for the second instalment, so checking the first one's payment form would not be
        // enough.
        escolheForma(dlg, 1, "DÉBITO EM CONTA");
        // Deleted after the choices are made, so the dialog still holds the record that no longer
        // exists.
        pf.exec(exclusao);
        rec.answer(ui::Answer::Yes);
        clica(dlg, "cmdConfirmaC");
        QVERIFY(dlg->isVisible());
        clica(dlg, "cmdSair");
    });
    janelas::abre("frmLancaParcelaProducao", &janela.w);
    QCOMPARE(modal.pending(), 0);
    // The refusal has no offer to read again, as a new posting has nothing stored yet.
    QCOMPARE(rec.texts(), (QStringList{"Pode Gravar Lançamentos ?", aviso}));
    QCOMPARE(rec.last().icon, ui::Icon::Exclamation);
    QCOMPARE(gravado(pf), QStringList());
}

DALMOR_TEST_MAIN(TstParcelamento)
#include "tst_parcelamento.moc"
