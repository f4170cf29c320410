/*
 * Drives the progress log of a claim and its contact dialog through their buttons, then checks
 * both what the windows show and what the database holds. A test seeds a ProgramFolder, queues one
 * handler for each modal window it expects, and only then clicks, because the click does not
 * return until the window it opened is closed. Handlers are used in the order the windows open,
 * nested ones included, and a pending count of zero proves that they all ran. The fixed date and
 * the global Rotinas::wl_gravou are set again before each test.
 */
#include "dados_sinistros.h"
#include "support.h"

#include "claims/frmAndamento.h"
#include "claims/frmManutencaoSinistro.h"
#include "claims/frmSinistro.h"
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/help/helpwindow.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace testsupport;
using dados_sinistros::Base;

namespace {

// Reads the log by moving the record position through the control, so the window that shares this
// control moves with it. The closing moveFirst puts the newest entry back as the current one,
// which the check of txtDetalhe after it needs. An entry without a time gives two blanks in a row,
// as in "08/05/2024  Vistoria marcada".
QStringList entradas(db::DataControl *d)
{
    QStringList out;
    for (int r = 0; r < d->recordCount(); ++r) {
        d->setAbsolutePosition(r);
        out << d->text("Data") + " " + d->text("Hora") + " " + d->text("Descrição");
    }
    d->moveFirst();
    return out;
}

// Selects the whole text and inserts over it, so a text loaded from an existing entry is replaced
// and not appended to.
void historico(QDialog *d, const QString &texto)
{
    auto *t = child<QPlainTextEdit>(d, "txtobs");
    t->selectAll();
    t->insertPlainText(texto);
}

} // namespace

// Qt Test calls init and cleanup around each test function and also around each data row, so no
// row sees the date or the saved flag left by another.
class TstAndamentoSinistro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void registraContatosPelaLista();
    void conferenciasDoContato_data();
    void conferenciasDoContato();
    void alteraECancela();
    void excluiComNaoPadrao();
    void ajudaDeCadaJanela();
    void gradeMostraADataInteira();

private:
    // Lives from init to cleanup. The contact dialog offers this day, 10/05/2024, as its default
    // date.
    std::unique_ptr<FixedToday> m_hoje;
};

void TstAndamentoSinistro::init()
{
    m_hoje = std::make_unique<FixedToday>(QDate(2024, 5, 10));
    // This flag is global and would otherwise carry over from an earlier test in the same process.
    Rotinas::wl_gravou = false;
}

void TstAndamentoSinistro::cleanup()
{
    m_hoje.reset();
}

// Adds three contacts from the claims list and checks their order, their defaults and how they are
// stored.
void TstAndamentoSinistro::registraContatosPelaLista()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    MessageRecorder msgs;
    ModalDriver modal;
    QStringList vistas;
    // This handler serves the log window itself. Its three clicks on cmdIncluir open nested
    // dialogs, which the next three handlers answer one by one.
    modal.onNext([&](QDialog *log) {
        QCOMPARE(log->windowTitle(), QStringLiteral("Andamento do Sinistro"));
        QCOMPARE(child<QLabel>(log, "lblCliente")->text(), QStringLiteral("Ana Souza"));
        QCOMPARE(child<QLabel>(log, "lblSeguro")->text(), QStringLiteral("GOL 1.6"));
        auto *dados = qobject_cast<frmAndamento *>(log)->dtaAndamento;
        QCOMPARE(dados->recordCount(), 0);
        QCOMPARE(texto(log, "txtDetalhe"), QString());
        // On an empty log, changing and deleting must do nothing. A contact dialog opened here
        // would use up a handler meant for an inclusion, and a question would show up in the
        // recorded messages.
        clica(log, "cmdAltera");
        clica(log, "cmdExclui");
        clica(log, "cmdIncluir");
        clica(log, "cmdIncluir");
        clica(log, "cmdIncluir");
        vistas = entradas(dados);
        // The newest entry is current and shown in full.
        QCOMPARE(texto(log, "txtDetalhe"), QStringLiteral("Terceiro ligou"));
        clica(log, "cmdSair");
    });
    // The first contact keeps the offered date and time, and the cursor must already be in the
    // text box. Its line break has to survive into the stored text.
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Histórico de Contato"));
        QCOMPARE(texto(d, "mskData"), QStringLiteral("10/05/2024"));
        QCOMPARE(texto(d, "txtHora"), QStringLiteral("10:00"));
        QCOMPARE(d->focusWidget(), child<QWidget>(d, "txtobs"));
        historico(d, "Aviso feito à seguradora\nprotocolo 123");
        clica(d, "cmdConfirma");
    });
    // An earlier date with the time erased: the time is optional, and the entry must sort below
    // those of 10/05/2024 although it is added second.
    modal.onNext([](QDialog *d) {
        child<widgets::MaskedBox>(d, "mskData")->setText("08/05/2024");
        child<QLineEdit>(d, "txtHora")->setText("");
        historico(d, "Vistoria marcada");
        clica(d, "cmdConfirma");
    });
    // Same date as the first contact but an earlier time. It still has to come first in the log,
    // since the order of adding decides within one date.
    modal.onNext([](QDialog *d) {
        child<QLineEdit>(d, "txtHora")->setText("08:00");
        historico(d, "Terceiro ligou");
        clica(d, "cmdConfirma");
    });
    frmSinistro w;
    w.show();
    clica(&w, "cmdAndamento");
    // Without this check a dialog that never opened would go unnoticed, as the comparisons inside
    // its handler would simply not run.
    QCOMPARE(modal.pending(), 0);
    QVERIFY(msgs.messages().isEmpty());
    // Newest date first; of one date the later added first, whatever the time.
    QCOMPARE(vistas, (QStringList{"10/05/2024 08:00 Terceiro ligou",
                                  "10/05/2024 10:00 Aviso feito à seguradora\nprotocolo 123",
                                  "08/05/2024  Vistoria marcada"}));
    db::Connection c(pf.dataFile());
    QCOMPARE(c.scalar("select count(*) from andamento where chavesinistro = ?", {chave}).toInt(), 3);
    // The date typed as 08/05/2024 is stored in year-month-day form, 2024-05-08.
    QCOMPARE(c.scalar("select data from andamento where descricao = 'Vistoria marcada'").toString(), QStringLiteral("2024-05-08"));
    // Holds for a null as well as for an empty time, because toString gives an equal QString for
    // both.
    QCOMPARE(c.scalar("select hora from andamento where descricao = 'Vistoria marcada'").toString(), QString());
}

// Each row gives what is typed, the message expected and the box that must receive the focus. An
// empty message marks an entry that has to be accepted.
void TstAndamentoSinistro::conferenciasDoContato_data()
{
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("no text") << "" << "10/05/2024" << "Deve ser informado o histórico." << "txtobs";
    QTest::newRow("empty date") << "x" << "" << "Data do contato deve ser informada." << "mskData";
    QTest::newRow("partial date") << "x" << "10/05" << "Data do contato inválida." << "mskData";
    QTest::newRow("impossible date") << "x" << "31/02/2024" << "Data do contato inválida." << "mskData";
    // Only a text with no characters is refused. Three blanks count as a text, so this row saves
    // an entry.
    QTest::newRow("blanks are a text") << "   " << "10/05/2024" << "" << "";
}

void TstAndamentoSinistro::conferenciasDoContato()
{
    QFETCH(QString, historico);
    QFETCH(QString, data);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    dados_sinistros::sinistro_auto(pf, b);
    // Takes the place of the control of the claims list. The log finds its claim through the
    // column names, hence the aliases in the query. It is declared before the log window so that
    // it is destroyed after it.
    db::DataControl lista;
    lista.setDatabaseName(pf.dataFile());
    lista.setRecordSource("select chave as chave_sinistro, 'Ana' as Cliente, modelo as [Descrição do Seguro] from cabsinistro");
    lista.refresh();
    MessageRecorder msgs;
    ModalDriver modal;
    // The fetched string historico hides the helper of the same name, so the call below needs the
    // leading colons.
    modal.onNext([&](QDialog *d) {
        ::historico(d, historico);
        child<widgets::MaskedBox>(d, "mskData")->setText(data);
        clica(d, "cmdConfirma");
        // An accepted contact closes the dialog by itself, so there is nothing left to cancel. A
        // refused one must stay open with the focus on the faulty box, and the handler then has to
        // cancel it or the click that opened it would never return.
        if (mensagem.isEmpty())
            return;
        QCOMPARE(msgs.texts(), QStringList{mensagem});
        QCOMPARE(d->focusWidget(), child<QWidget>(d, foco));
        QVERIFY(d->isVisible());
        clica(d, "cmdCancela");
    });
    frmAndamento log(nullptr, &lista);
    log.show();
    clica(&log, "cmdIncluir");
    QCOMPARE(modal.pending(), 0);
    // A refused contact leaves no row behind, and an accepted one leaves exactly one.
    QCOMPARE(pf.scalar("select count(*) from andamento").toInt(), mensagem.isEmpty() ? 1 : 0);
}

// Opens the same entry twice: the first handler types a change and cancels, the second confirms.
// The stored text is read after each round to tell the two apart.
void TstAndamentoSinistro::alteraECancela()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    const qint64 entrada = pf.insert("insert into andamento (chavesinistro, data, hora, descricao)"
                                     " values (?, '2024-04-05', '09:00', 'Ligou')", {chave});
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        QCOMPARE(texto(d, "mskData"), QStringLiteral("05/04/2024"));
        QCOMPARE(texto(d, "txtHora"), QStringLiteral("09:00"));
        QCOMPARE(texto(d, "txtobs"), QStringLiteral("Ligou"));
        historico(d, "Mudado e desistido");
        // "Cancela" asks nothing here: a stray Escape never drops what was typed.
        for (const char *caixa : {"txtobs", "mskData", "txtHora"}) {
            // A QDialog closes on Escape by default, and a box may treat the key in its own way,
            // so it is sent to each box in turn and the typed text is checked again every time.
            QTest::keyClick(child<QWidget>(d, caixa), Qt::Key_Escape);
            QVERIFY2(d->isVisible(), caixa);
            QCOMPARE(texto(d, "txtobs"), QStringLiteral("Mudado e desistido"));
        }
        QVERIFY(msgs.messages().isEmpty());
        clica(d, "cmdCancela");
        QVERIFY(!d->isVisible());
    });
    modal.onNext([](QDialog *d) {
        child<widgets::MaskedBox>(d, "mskData")->setText("06/04/2024");
        historico(d, "Ligou duas vezes");
        clica(d, "cmdConfirma");
    });
    frmSinistro w;
    w.show();
    // The log works on the claim that is current in the control of the list, so the list is
    // created and shown first.
    frmAndamento log(&w, w.dtaSinistro);
    log.show();
    clica(&log, "cmdAltera");
    // Cancelling must leave the row as it was, although the text had been replaced in the dialog.
    QCOMPARE(pf.scalar("select descricao from andamento where chave = ?", {entrada}).toString(), QStringLiteral("Ligou"));
    clica(&log, "cmdAltera");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(pf.scalar("select descricao from andamento where chave = ?", {entrada}).toString(),
             QStringLiteral("Ligou duas vezes"));
    QCOMPARE(pf.scalar("select data from andamento where chave = ?", {entrada}).toString(), QStringLiteral("2024-04-06"));
    QCOMPARE(texto(&log, "txtDetalhe"), QStringLiteral("Ligou duas vezes"));
    // The change updates the existing row: a second row would mean that it had been added as a new
    // contact.
    QCOMPARE(pf.scalar("select count(*) from andamento").toInt(), 1);
}

// Deletes down to an empty log. 'Dois' is dated 07/04 and 'Um' 05/04, so 'Dois' is the current
// entry and the first to go.
void TstAndamentoSinistro::excluiComNaoPadrao()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    pf.exec("insert into andamento (chavesinistro, data, hora, descricao) values (?, '2024-04-05', '09:00', 'Um')", {chave});
    pf.exec("insert into andamento (chavesinistro, data, hora, descricao) values (?, '2024-04-07', '09:00', 'Dois')", {chave});
    MessageRecorder msgs;
    frmSinistro w;
    w.show();
    frmAndamento log(&w, w.dtaSinistro);
    log.show();
    clica(&log, "cmdExclui");
    QCOMPARE(msgs.last().text, QStringLiteral("Pode excluir esta ocorrência ?"));
    QCOMPARE(msgs.last().title, QStringLiteral("Exclui Ocorrência"));
    // No answer has been set yet, so this is the default one, and both rows must still be there.
    QCOMPARE(msgs.last().answer, ui::Answer::No);
    QCOMPARE(pf.scalar("select count(*) from andamento").toInt(), 2);
    // The answer is set before each click that is meant to delete.
    msgs.answer(ui::Answer::Yes);
    clica(&log, "cmdExclui");
    // group_concat joins what is left, so one comparison shows both that a single row remains and
    // which one it is.
    QCOMPARE(pf.scalar("select group_concat(descricao) from andamento").toString(), QStringLiteral("Um"));
    QCOMPARE(texto(&log, "txtDetalhe"), QStringLiteral("Um"));
    msgs.answer(ui::Answer::Yes);
    clica(&log, "cmdExclui");
    QCOMPARE(pf.scalar("select count(*) from andamento").toInt(), 0);
    // With the last entry gone, the detail box must be cleared and not keep the text of the
    // deleted one.
    QCOMPARE(texto(&log, "txtDetalhe"), QString());
}

// Each window's "Ajuda" shows its own page, as shipped.
void TstAndamentoSinistro::ajudaDeCadaJanela()
{
    // Set before the first click on cmdAjuda, so that the pages are looked up in this folder.
    help::setFolder(pastaAjuda());
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    dados_sinistros::sinistro_auto(pf, b);
    MessageRecorder msgs;
    ModalDriver modal;
    QList<std::pair<QString, int>> vistos;
    // Notes the window's object name with the topic shown right after the click. The list
    // therefore also records the order in which the windows were opened.
    auto ajuda = [&vistos](QWidget *janela) {
        clica(janela, "cmdAjuda");
        vistos.append({janela->objectName(), help::shownTopic()});
    };
    frmSinistro w;
    w.show();
    ajuda(&w);
    // The edit window opens two more windows from its tabs. cmdAltera on tab 2 uses up the next
    // handler (third parties), and cmdOficinas on tab 1 the one after it (workshops). Yes is set
    // just before cmdCancela so that a question on leaving lets the window close.
    modal.onNext([&](QDialog *e) {
        ajuda(e);
        child<QTabWidget>(e, "sstSinistro")->setCurrentIndex(2);
        clica(e, "cmdAltera");
        child<QTabWidget>(e, "sstSinistro")->setCurrentIndex(1);
        clica(e, "cmdOficinas");
        msgs.answer(ui::Answer::Yes);
        clica(e, "cmdCancela");
    });
    modal.onNext([&](QDialog *d) {
        ajuda(d);
        clica(d, "cmdCancela");
    });
    modal.onNext([&](QDialog *d) {
        ajuda(d);
        clica(d, "cmdSair");
    });
    clica(&w, "cmdAlterar");
    // Queued only after the edit window has closed. The log takes this handler, and its cmdIncluir
    // takes the one that follows.
    modal.onNext([&](QDialog *log) {
        ajuda(log);
        clica(log, "cmdIncluir");
        clica(log, "cmdSair");
    });
    modal.onNext([&](QDialog *d) {
        ajuda(d);
        clica(d, "cmdCancela");
    });
    clica(&w, "cmdAndamento");
    QCOMPARE(modal.pending(), 0);
    // Windows opened from the edit window share its topic 1331, and the contact dialog shares 1335
    // with the log.
    const QList<std::pair<QString, int>> esperados{{"frmSinistro", 133},        {"frmManutencaoSinistro", 1331},
                                                  {"frmIncluiTerceiros", 1331}, {"frmOficinas", 1331},
                                                  {"frmAndamento", 1335},       {"frmIncluiContato", 1335}};
    QCOMPARE(vistos, esperados);
    // The help window is not one of the modal windows closed above, so it would stay open after
    // the test.
    help::window()->close();
}

// The date column is wide enough for the whole date in the grid's font;
// the time and text keep their widths and the other fields stay hidden.
void TstAndamentoSinistro::gradeMostraADataInteira()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    pf.exec("insert into andamento (chavesinistro, data, hora, descricao) values (?, '2024-04-05', '09:00', 'Ligou')", {chave});
    MessageRecorder msgs;
    frmSinistro w;
    w.show();
    frmAndamento log(&w, w.dtaSinistro);
    log.show();
    auto *grade = child<widgets::DataGrid>(&log, "dbgContatos");
    const QModelIndex data = grade->model()->index(0, 0);
    QCOMPARE(data.data().toString(), QStringLiteral("05/04/2024"));
    // Measured in the grid's own font with 8 pixels to spare, so the check follows the font of the
    // machine instead of a fixed width.
    const int precisa = grade->fontMetrics().horizontalAdvance(data.data().toString()) + 8;
    QVERIFY2(grade->columnWidth(0) >= precisa, qPrintable(QString("%1 < %2").arg(grade->columnWidth(0)).arg(precisa)));
    // Widths are given in twips, 1440 to the inch: 1000 is about 0.69 inch and 8000 about 5.56.
    QCOMPARE(grade->columnWidth(1), widgets::twipsToPixels(1000));
    QCOMPARE(grade->columnWidth(2), widgets::twipsToPixels(8000));
    for (int c = 3; c < grade->model()->columnCount(); ++c)
        QVERIFY(grade->isColumnHidden(c));
    QVERIFY(msgs.messages().isEmpty());
}

DALMOR_TEST_MAIN(TstAndamentoSinistro)
#include "tst_andamento_sinistro.moc"
