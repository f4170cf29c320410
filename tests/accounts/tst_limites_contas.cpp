/*
 * Drives the commission windows through real clicks and typed text, and checks the amounts and
 * dates they accept, whom a receipt is written for, and what a filter over an empty register says.
 * The window tests set up a fresh ProgramFolder with its rows, then a MessageRecorder and a
 * ModalDriver, and only then open the window. A handler for a modal dialog has to be queued before
 * the click that opens it, because the click returns only once the dialog is closed. Results are
 * read back as recorded messages, database rows or the raw bytes of the data file.
 */
#include "support.h"

#include "accounts/frmComissoesPagar.h"
#include "accounts/frmComissoesPagas.h"
#include "accounts/frmComissoesReceber.h"
#include "accounts/frmDesempenho.h"
#include "accounts/frmParcelasVencer.h"
#include "accounts/acerto.h"
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"
#include "platform/report/reportwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace testsupport;
using widgets::MaskedBox;

namespace {

// The expected rows depend on this date: payments are stamped 2024-04-15, and a carried balance
// falls due one month later, on 2024-05-15.
const QDate hoje(2024, 4, 15);
// Starts with a space because it is appended to a sentence such as "Data de recebimento inválida."
const QString foraDoCalendario = QStringLiteral(" A data deve estar entre 01/01/1900 e 31/12/2050.");

// Reads the file itself rather than querying it, so comparing two snapshots also catches a write
// that no checked column would show.
QByteArray bytes(const ProgramFolder &pf)
{
    QFile f(pf.dataFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One policy of one producer, with the rows each case settles.
struct Corretora {
    // Declared first so that the folder exists before the constructor inserts into it; the ids
    // below are valid in this folder only.
    ProgramFolder pf;
    qint64 produtor = 0;
    qint64 seguro = 0;
    // The policy goes in last because it stores the ids returned by the inserts before it.
    Corretora()
    {
        const qint64 seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
        produtor = pf.insert("insert into produtores (nome, corretora) values ('PEDRO', '0')");
        const qint64 cliente = pf.insert("insert into clientes (nome) values ('JOSE DA SILVA')");
        seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo) "
                           "values (?, '1', 1, ?, ?, 'GOL')",
                           {cliente, seguradora, produtor});
    }
    // Without dtrec the commission is stored with a null receipt date, as recebimento() needs;
    // pagamento() passes one to get a commission already received. The due date is fixed at
    // 2024-03-10, which tells this row from a balance row created later.
    qint64 comissao(double vlcorr, double vlpro, const QVariant &dtrec = {})
    {
        return pf.insert("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                         "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe) "
                         "values (?, 'JOSE DA SILVA', 'GOL', 1, 1, '2024-03-10', 1, ?, ?, ?, 1, ?)",
                         {seguro, vlcorr, vlpro, produtor, dtrec});
    }
    // Gives each commission as received|paid|brokerage|producer|due, in order of creation, so a
    // carried balance comes after the row it was split from. The coalesce calls matter: in SQL,
    // joining a null date with || makes the whole text null, and group_concat would then drop the
    // row.
    QString linhas() const
    {
        return pf.scalar("select group_concat(x, '; ') from (select coalesce(dtrecebe, '-') || '|' || "
                         "coalesce(dtpaga, '-') || '|' || vlcorretora || '|' || vlprodutor || '|' || vencimento as x "
                         "from comissoes order by codcomissao)")
            .toString();
    }
};

// Shows the window, waits for it to be active so that focus and key presses reach it, then clicks
// cmdOK to run the query, so there are rows to act on. A window that does not become active gives
// only a warning. The caller owns the window.
template <typename Janela>
std::unique_ptr<Janela> consultada()
{
    auto w = std::make_unique<Janela>();
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    clica(w.get(), "cmdOK");
    return w;
}

// Types into an amount box over what it holds, as a user would.
void redigita(QDialog *d, const QString &caixa, const QString &texto)
{
    // Selecting everything makes the first key replace the proposed value instead of adding to it.
    // Key clicks also raise textEdited, which setText() does not, so the dialog reacts as it would
    // to a user.
    auto *c = child<QLineEdit>(d, caixa);
    c->setFocus();
    c->selectAll();
    QTest::keyClicks(c, texto);
}

// Queued on the ModalDriver before cmdRecibo is clicked; unless the report is closed, that click
// would not return.
void fechaRelatorio(QDialog *d)
{
    QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
}

} // namespace

// Qt Test calls the slot ending in _data first, then runs its partner once for each row. The class
// has no fields, so nothing carries over between cases.
class TstLimitesContas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void regrasDoAcerto();
    void recebimento_data();
    void recebimento();
    void pagamento_data();
    void pagamento();
    void doisProdutoresDeMesmoNome();
    void filtroSobreCadastroVazio_data();
    void filtroSobreCadastroVazio();
};

// Calls the rules directly, without a window. An empty string means accepted. recusa_valor takes
// the amount, the expected amount, whose sign tells a refund from a normal commission, and the
// label that opens the message.
void TstLimitesContas::regrasDoAcerto()
{
    const QString r = "Valor recebido";
    QCOMPARE(acerto::recusa_valor(100, 100, r), QString());
    QCOMPARE(acerto::recusa_valor(150, 100, r), QString()); // more than expected: an insurer may pay more than the grade says
    QCOMPARE(acerto::recusa_valor(-100, -100, r), QString());
    // Less than half a cent rounds to 0,00 and so counts as not informed, whichever its sign.
    QCOMPARE(acerto::recusa_valor(0.004, 100, r), QStringLiteral("Valor recebido deve ser informado."));
    QCOMPARE(acerto::recusa_valor(-0.004, -100, r), QStringLiteral("Valor recebido deve ser informado."));
    QCOMPARE(acerto::recusa_valor(-1000, 100, r), QStringLiteral("Valor recebido não pode ser negativo."));
    // The limit itself is accepted and one cent more is refused, even though far more than the
    // expected 100 was received.
    QCOMPARE(acerto::recusa_valor(9999999999.99, 100, r), QString());
    QCOMPARE(acerto::recusa_valor(10000000000.0, 100, r),
             QStringLiteral("Valor recebido não pode passar de 9.999.999.999,99."));
    // The limit applies to the magnitude: this amount has the right sign for a refund and is still
    // refused.
    QCOMPARE(acerto::recusa_valor(-1e300, -100, r), QStringLiteral("Valor recebido não pode passar de 9.999.999.999,99."));
    // The arguments are total, brokerage part and producer part. Each part must lie between zero
    // and the total, so for a total of -100 the range runs from -100 to 0.
    QCOMPARE(acerto::recusa_partes(90, 63, 27), QString());
    QCOMPARE(acerto::recusa_partes(90, 90, 0), QString());
    QCOMPARE(acerto::recusa_partes(-100, -70, -30), QString());
    // Both parts are out of range here, -50 below 0 and 140 above 90, and the brokerage is the one
    // named.
    QVERIFY(acerto::recusa_partes(90, -50, 140).contains("Corretora"));
    QVERIFY(acerto::recusa_partes(90, 90, -5).contains("Produtor"));
    QVERIFY(acerto::recusa_partes(-100, 10, -110).contains("Corretora"));
}

// A row fills either mensagem, for a refusal, or gravado, for a save; recebimento() picks its
// checks by whether mensagem is empty.
void TstLimitesContas::recebimento_data()
{
    QTest::addColumn<double>("vlcorr");
    QTest::addColumn<double>("vlpro");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("parte"); // a part box typed over what it proposes
    QTest::addColumn<QString>("valorParte");
    QTest::addColumn<bool>("saldo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("gravado"); // the rows after a save
    // Shared ending of the messages about a part; the label of the box goes in front.
    const QString entre = " deve ficar entre 0,00 e o Valor Total Recebido.";
    // The expected total is 70 + 30 = 100. Taking -1000 would leave a balance of 1100, so the sign
    // is refused even with a balance asked for.
    QTest::newRow("negativo com saldo") << 70.0 << 30.0 << "-1000" << "" << "" << true << "15/04/2024"
                                        << "Valor recebido não pode ser negativo." << "";
    // A third decimal is no amount: the box says so before any bound.
    QTest::newRow("0,004") << 70.0 << 30.0 << "0,004" << "" << "" << false << "15/04/2024"
                           << "O valor de \"Valor Total Recebido\" não é válido. Digite o valor em reais, com vírgula "
                              "antes dos centavos (por exemplo 1.234,56)."
                           << "";
    QTest::newRow("zero") << 70.0 << 30.0 << "0" << "" << "" << false << "15/04/2024" << "Valor recebido deve ser informado."
                          << "";
    // With 90 in total, -50 for the brokerage pushes the producer to 140; the message names the
    // brokerage.
    QTest::newRow("corretora negativa") << 70.0 << 30.0 << "90" << "mskTotCorretora" << "-50" << false << "15/04/2024"
                                        << "Valor Recebido para Corretora" + entre << "";
    // The other part follows the one typed: a producer part past the total
    // leaves the brokerage's negative.
    QTest::newRow("produtor além do total") << 70.0 << 30.0 << "90" << "mskTotProdutor" << "140" << false << "15/04/2024"
                                            << "Valor Recebido para Corretora" + entre << "";
    QTest::newRow("além do extenso") << 70.0 << 30.0 << "10000000000" << "" << "" << false << "15/04/2024"
                                     << "Valor recebido não pode passar de 9.999.999.999,99." << "";
    // Both expected parts are negative, -100 together, which makes this a refund, so a positive
    // amount is refused.
    QTest::newRow("restituição positiva") << -70.0 << -30.0 << "100" << "" << "" << false << "15/04/2024"
                                          << "Valor recebido de uma restituição deve ser negativo, como o valor previsto."
                                          << "";
    QTest::newRow("data em 9999") << 70.0 << 30.0 << "100" << "" << "" << false << "31/12/9999"
                                  << "Data de recebimento inválida." + foraDoCalendario << "";
    // The date column holds a valid receipt date; the word "saldo" in the message is what makes
    // recebimento() type 01/01/2051 as the balance date, one day past the last one allowed.
    QTest::newRow("saldo em 2051") << 70.0 << 30.0 << "90" << "" << "" << true << "15/04/2024"
                                   << "Data de recebimento do saldo inválida." + foraDoCalendario << "";
    // What stays allowed within the bounds: a refund is received negative,
    // more than expected may be received, and a balance is carried.
    QTest::newRow("restituição recebida") << -70.0 << -30.0 << "-100" << "" << "" << false << "15/04/2024" << ""
                                          << "2024-04-15|-|-70.0|-30.0|2024-03-10";
    // The amount received is split in the expected proportion of 70 to 30: 120 gives 84 and 36.
    QTest::newRow("recebido a mais") << 70.0 << 30.0 << "120" << "" << "" << false << "15/04/2024" << ""
                                     << "2024-04-15|-|84.0|36.0|2024-03-10";
    // 90 received splits into 63 and 27; the missing 10 becomes a second row of 7 and 3, neither
    // received nor paid, with its own due date.
    QTest::newRow("saldo de 10,00") << 70.0 << 30.0 << "90" << "" << "" << true << "15/04/2024" << ""
                                    << "2024-04-15|-|63.0|27.0|2024-03-10; -|-|7.0|3.0|2024-05-15";
}

// Each refusal is said before anything is written; the data file is read
// again from disk and is the same.
void TstLimitesContas::recebimento()
{
    QFETCH(double, vlcorr);
    QFETCH(double, vlpro);
    QFETCH(QString, total);
    QFETCH(QString, parte);
    QFETCH(QString, valorParte);
    QFETCH(bool, saldo);
    QFETCH(QString, data);
    QFETCH(QString, mensagem);
    QFETCH(QString, gravado);
    // The commission has to be stored before consultada() runs the query, or there would be no row
    // to receive.
    Corretora c;
    FixedToday dia(hoje);
    c.comissao(vlcorr, vlpro);
    MessageRecorder rec;
    ModalDriver modal;
    auto w = consultada<frmComissoesReceber>();
    QByteArray antes;
    // Runs inside the click on cmdReceber further down, while the dialog is open, so the captured
    // locals are still alive.
    modal.onNext([&](QDialog *d) {
        child<MaskedBox>(d, "mskData")->setText(data);
        digita(d, "mskTotal", total);
        // Typed after the total, since the total is what proposes the parts.
        if (!parte.isEmpty())
            redigita(d, parte, valorParte);
        if (saldo) {
            clica(d, "optGeraSaldo");
            if (mensagem.contains("saldo"))
                child<MaskedBox>(d, "mskDataSaldo")->setText("01/01/2051");
        }
        // Filling in the boxes must be silent, so that any message recorded later comes from
        // cmdConfirma.
        QCOMPARE(rec.texts(), QStringList());
        // Taken at the last moment before confirming, so that earlier writes do not count as
        // changes.
        antes = bytes(c.pf);
        clica(d, "cmdConfirma");
        // A refusal leaves the dialog open, and it must be cancelled for the click on cmdReceber
        // to return; after a save it is already closed.
        if (d->isVisible())
            clica(d, "cmdCancela");
    });
    clica(w.get(), "cmdReceber");
    // Shows that the dialog did open; otherwise the checks inside the handler would have been
    // skipped unnoticed.
    QCOMPARE(modal.pending(), 0);
    if (mensagem.isEmpty()) {
        QCOMPARE(rec.texts(), QStringList{"Confirma Recebimento ?"});
        QCOMPARE(c.linhas(), gravado);
        return;
    }
    // The whole list is compared, so a refusal must come alone, without the confirmation question.
    QCOMPARE(rec.texts(), QStringList{mensagem});
    QCOMPARE(bytes(c.pf), antes);
}

// The brokerage part is always 10, set by pagamento(), and must come out unchanged; only the
// producer's part varies.
void TstLimitesContas::pagamento_data()
{
    QTest::addColumn<double>("vlpro");
    QTest::addColumn<QString>("pago");
    QTest::addColumn<bool>("saldo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("gravado");
    QTest::newRow("negativo com saldo") << 30.0 << "-10" << true << "Valor pago ao produtor não pode ser negativo." << "";
    QTest::newRow("zero") << 30.0 << "0,00" << false << "Valor recebido deve ser informado." << "";
    QTest::newRow("além do extenso") << 30.0 << "99999999999" << false
                                     << "Valor pago ao produtor não pode passar de 9.999.999.999,99." << "";
    QTest::newRow("restituição paga positiva") << -30.0 << "30" << false
                                               << "Valor pago ao produtor de uma restituição deve ser negativo, como "
                                                  "o valor previsto."
                                               << "";
    // The receipt date 2024-03-11 stays as it was, and only the payment date and the producer's
    // amount are written.
    QTest::newRow("restituição paga") << -30.0 << "-30" << false << "" << "2024-03-11|2024-04-15|10.0|-30.0|2024-03-10";
    QTest::newRow("pago a mais") << 30.0 << "40" << false << "" << "2024-03-11|2024-04-15|10.0|40.0|2024-03-10";
}

void TstLimitesContas::pagamento()
{
    QFETCH(double, vlpro);
    QFETCH(QString, pago);
    QFETCH(bool, saldo);
    QFETCH(QString, mensagem);
    QFETCH(QString, gravado);
    Corretora c;
    FixedToday dia(hoje);
    c.comissao(10, vlpro, "2024-03-11");
    MessageRecorder rec;
    ModalDriver modal;
    auto w = consultada<frmComissoesPagar>();
    QByteArray antes;
    // No date is typed, so the 2024-04-15 in the saved rows comes from the fixed today.
    modal.onNext([&](QDialog *d) {
        digita(d, "mskTotal", pago);
        if (saldo)
            clica(d, "optGeraSaldo");
        QCOMPARE(rec.texts(), QStringList());
        antes = bytes(c.pf);
        clica(d, "cmdConfirma");
        if (d->isVisible())
            clica(d, "cmdCancela");
    });
    clica(w.get(), "cmdPagar");
    QCOMPARE(modal.pending(), 0);
    if (mensagem.isEmpty()) {
        QCOMPARE(rec.texts(), QStringList{"Confirma Pagamento ao Produtor ?"});
        QCOMPARE(c.linhas(), gravado);
        return;
    }
    QCOMPARE(rec.texts(), QStringList{mensagem});
    QCOMPARE(bytes(c.pf), antes);
}

// Two producers named alike: the one chosen in the list is the one listed
// and the one the receipt is written for, with its own total.
void TstLimitesContas::doisProdutoresDeMesmoNome()
{
    ProgramFolder pf;
    FixedToday dia(hoje);
    pf.exec("update parametros set nome = 'CORRETORA', cidade = 'SANTOS'");
    // The two share the short name and differ in full name and CPF, so the receipt shows which one
    // was used.
    const qint64 primeiro = pf.insert("insert into produtores (nome, corretora, pessoa, nomecompleto, cpf) "
                                      "values ('JOAO', '0', 'F', 'JOAO PRIMEIRO', '111.444.777-35')");
    const qint64 segundo = pf.insert("insert into produtores (nome, corretora, pessoa, nomecompleto, cpf) "
                                     "values ('JOAO', '0', 'F', 'JOAO SEGUNDO', '529.982.247-25')");
    // The amounts keep the producers apart: 250 + 5.50 = 255.50 belongs to the second alone, while
    // mixing both would give 355.50. The payment dates all fall within the March filter.
    for (const auto &[produtor, valor] : {std::pair{primeiro, 100.0}, std::pair{segundo, 250.0}, std::pair{segundo, 5.5}})
        pf.exec("insert into comissoes (cliente, vencimento, vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, "
                "dtpaga) values ('ANA', '2024-03-01', 50, ?, ?, 1, '2024-03-01', '2024-03-05')",
                {valor, produtor});
    MessageRecorder rec;
    ModalDriver modal;
    frmComissoesPagas w;
    w.show();
    clica(&w, "chkPeriodo");
    child<MaskedBox>(&w, "mskInicio")->setText("01/03/2024");
    child<MaskedBox>(&w, "mskFinal")->setText("31/03/2024");
    clica(&w, "chkProdutor");
    auto *produtores = child<QComboBox>(&w, "cmbProdutores");
    // Holds the producer ids in the same order as the names in cmbProdutores, so one index serves
    // both lists. With equal names, the id is the only way to find the right entry.
    auto *codigos = child<QComboBox>(&w, "cmbPRO");
    int i = -1;
    for (int k = 0; k < codigos->count(); ++k)
        if (codigos->itemText(k).toLongLong() == segundo)
            i = k;
    QVERIFY(i >= 0);
    QCOMPARE(produtores->itemText(i), QStringLiteral("JOAO"));
    QCOMPARE(produtores->itemText(codigos->findText(QString::number(primeiro))), QStringLiteral("JOAO"));
    produtores->setCurrentIndex(i);
    // Leaving the list keeps the entry chosen.
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    // Sent by hand, so it does not depend on which window has the focus. Looking the entry up
    // again by its text could land on the other JOAO.
    QApplication::sendEvent(produtores, &sai);
    QCOMPARE(produtores->currentIndex(), i);
    clica(&w, "cmdOK");
    QCOMPARE(rec.texts(), QStringList());
    // Both commissions of the second producer are listed, and none of the first.
    QCOMPARE(valores(w.dtaComissoes, "codprodutor"), (QStringList{QString::number(segundo), QString::number(segundo)}));
    modal.onNext(fechaRelatorio);
    clica(&w, "cmdRecibo");
    QCOMPARE(rec.texts(), QStringList());
    QCOMPARE(pf.scalar("select valor_recibo || '|' || produtor_recibo || '|' || cpf_recibo from cartas").toString(),
             QStringLiteral("R$ 255,50|JOAO SEGUNDO|CPF: 529.982.247-25"));
    // A name typed over another entry is found as the first entry that spells it.
    const int outro = produtores->findText("JOAO") == 0 ? produtores->count() - 1 : 0;
    // The starting entry must have another name, or the typed text would simply match the entry
    // already current. It is the last entry if a JOAO heads the list, and the first otherwise.
    QVERIFY(produtores->itemText(outro) != "JOAO");
    produtores->setCurrentIndex(outro);
    // setEditText() leaves the current index where it was, so text and index now disagree and the
    // window has to go by the text, ignoring case.
    produtores->setEditText("joao");
    clica(&w, "cmdOK");
    // Worked out from the list, so the test does not assume which of the two JOAO entries comes
    // first.
    const qint64 primeiroDaLista = codigos->itemText(produtores->findText("JOAO")).toLongLong();
    QCOMPARE(valores(w.dtaComissoes, "codprodutor").value(0), QString::number(primeiroDaLista));
    // A total the words cannot say, or none, prints no receipt.
    pf.exec("update comissoes set vlprodutor = -100 where codprodutor = ?", {primeiro});
    produtores->setCurrentIndex(codigos->findText(QString::number(primeiro)));
    rec.clear();
    clica(&w, "cmdRecibo");
    QCOMPARE(rec.texts(), QStringList{"O valor do recibo deve ser maior que zero."});
    // The one dialog counted is the earlier report; the refusal opened no other.
    QCOMPARE(modal.shown().size(), 1);
    // The refused receipt must not overwrite the data of the previous one.
    QCOMPARE(pf.scalar("select produtor_recibo from cartas").toString(), QStringLiteral("JOAO SEGUNDO"));
}

// janela picks the window, estrago is the SQL that empties the register, and filtro and botao are
// the controls clicked, in that order.
void TstLimitesContas::filtroSobreCadastroVazio_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("estrago");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("mensagem");
    const QString semSeguradoras =
        "Não há seguradoras cadastradas. Cadastre uma seguradora ou desmarque o filtro de seguradora.";
    const QString semProdutores = "Não há produtores cadastrados. Cadastre um produtor ou desmarque o filtro de produtor.";
    QTest::newRow("a receber, seguradora") << "receber" << "delete from seguradoras" << "chkSeguradora" << "cmdOK"
                                           << semSeguradoras;
    QTest::newRow("pagas, recibo") << "pagas" << "delete from produtores" << "chkProdutor" << "cmdRecibo" << semProdutores;
    QTest::newRow("parcelas, seguradora") << "parcelas" << "delete from seguradoras" << "chkSeguradora" << "cmdOK"
                                          << semSeguradoras;
    QTest::newRow("produção, produtor") << "producao" << "delete from produtores" << "chkProdutor" << "cmdOK"
                                        << semProdutores;
}

// A ticked filter whose register is empty says why nothing is listed.
void TstLimitesContas::filtroSobreCadastroVazio()
{
    QFETCH(QString, janela);
    QFETCH(QString, estrago);
    QFETCH(QString, filtro);
    QFETCH(QString, botao);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    // Run before the window is created, so that its lists are loaded from the empty register.
    pf.exec(estrago);
    MessageRecorder rec;
    ModalDriver modal;
    std::unique_ptr<QDialog> w;
    if (janela == "receber")
        w = std::make_unique<frmComissoesReceber>();
    else if (janela == "pagas")
        w = std::make_unique<frmComissoesPagas>();
    else if (janela == "parcelas")
        w = std::make_unique<frmParcelasVencer>();
    else
        w = std::make_unique<frmDesempenho>();
    w->show();
    auto *periodo = child<QCheckBox>(w.get(), "chkPeriodo");
    // Only the receipt case ticks the period and fills it in; the others clear it, leaving the
    // register filter as the one under test.
    periodo->setChecked(botao == "cmdRecibo");
    if (periodo->isChecked()) {
        child<MaskedBox>(w.get(), "mskInicio")->setText("01/03/2024");
        child<MaskedBox>(w.get(), "mskFinal")->setText("31/03/2024");
    }
    clica(w.get(), filtro);
    clica(w.get(), botao);
    QCOMPARE(rec.texts(), QStringList{mensagem});
    // No handler was queued, as the message must come instead of a report, not along with one.
    QVERIFY(modal.shown().isEmpty());
}

// The test class is declared in a .cpp file, so its moc file has to be included here, after the
// class, for its slots to be found.
DALMOR_TEST_MAIN(TstLimitesContas)
#include "tst_limites_contas.moc"
