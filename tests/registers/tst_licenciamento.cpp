#include "support.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/help/helpwindow.h"
#include "registers/frmPlacasLicenciamento.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace testsupport;
using licenciamento::MesesFinal;

namespace {

// The ten rows as the file holds them, by final digit 0 to 9.
QList<MesesFinal> noArquivo(const ProgramFolder &pf)
{
    // Reads through a connection of its own, so the result is what reached the file and not what a
    // window or another connection still holds.
    db::Connection c(pf.dataFile());
    QList<MesesFinal> out;
    // The ordering makes a row's place in the list equal to its final digit, which lets the tests
    // write esperado[5] for final 5.
    QSqlQuery q = c.query("select final, veiculo, caminhao from licencia order by final");
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
    return out;
}

// The months a new ProgramFolder starts with, as final, car month and truck month. Tests that
// expect nothing to be saved compare against it unchanged.
const QList<MesesFinal> kComoVem{{0, 12, 12}, {1, 4, 9}, {2, 5, 9},  {3, 6, 10}, {4, 7, 10},
                                 {5, 8, 10},  {6, 8, 11}, {7, 9, 11}, {8, 10, 11}, {9, 11, 12}};

QComboBox *veiculo(QWidget *w, int linha) { return child<QComboBox>(w, QStringLiteral("cmbVeiculo%1").arg(linha)); }
QComboBox *caminhao(QWidget *w, int linha) { return child<QComboBox>(w, QStringLiteral("cmbCaminhao%1").arg(linha)); }

} // namespace

// The window tests each start from their own ProgramFolder, so a trigger, deletion or saved month
// in one does not reach the next.
class TstLicenciamento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void digitosDasLinhas();
    void mostraOsMesesDoArquivo();
    void confirmaGravaAsDezLinhas();
    void confirmaRespondidoNaoNaoGrava();
    void digitarNaCaixaEscolheJaneiro();
    void mesZeroFicaVazioEGravaZero();
    void cancelaPerguntaSempre();
    void fecharPelaBarraPerguntaComoCancela();
    void gravacaoEhTudoOuNada();
    void erroNaGravacaoMantemJanela();
    void leituraQueFalhouNaoGrava();
    void linhaAusenteEhCriada();
    void ajudaAbreOCalendario();
};

void TstLicenciamento::digitosDasLinhas()
{
    QList<int> d;
    for (int n = 0; n < 10; ++n)
        d << licenciamento::digito_da_linha(n);
    QCOMPARE(d, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
}

void TstLicenciamento::mostraOsMesesDoArquivo()
{
    ProgramFolder pf;
    frmPlacasLicenciamento w;
    QCOMPARE(w.objectName(), QStringLiteral("frmPlacasLicenciamento"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Final de Placa para Licenciamento"));
    QCOMPARE(child<QLineEdit>(&w, "txtHelp")->text(), QStringLiteral("116"));
    QCOMPARE(child<QLabel>(&w, "Label40")->text(), QStringLiteral("Final 1"));
    QCOMPARE(child<QLabel>(&w, "Label49")->text(), QStringLiteral("Final 0"));
    QCOMPARE(veiculo(&w, 0)->currentText(), QStringLiteral("Abril"));
    QCOMPARE(caminhao(&w, 0)->currentText(), QStringLiteral("Setembro"));
    QCOMPARE(veiculo(&w, 9)->currentText(), QStringLiteral("Dezembro"));
    QCOMPARE(caminhao(&w, 9)->currentText(), QStringLiteral("Dezembro"));
    QCOMPARE(veiculo(&w, 5)->currentText(), QStringLiteral("Agosto")); // final 6
    // Twelve entries and none for "no month", so a missing month can be shown only as no
    // selection.
    QCOMPARE(veiculo(&w, 3)->count(), 12);
    QCOMPARE(veiculo(&w, 3)->itemText(2), QStringLiteral("Março"));
}

void TstLicenciamento::confirmaGravaAsDezLinhas()
{
    ProgramFolder pf;
    MessageRecorder mensagens;
    frmPlacasLicenciamento w;
    w.show();
    caminhao(&w, 4)->setCurrentIndex(6); // "Julho" for trucks of final 5
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdConfirma");
    QCOMPARE(mensagens.messages().size(), 1);
    QCOMPARE(mensagens.last().text, QStringLiteral("Pode gravar alterações ?"));
    QCOMPARE(mensagens.last().title, QStringLiteral("Gravar"));
    QCOMPARE(mensagens.last().icon, ui::Icon::None);
    QCOMPARE(mensagens.last().buttons, ui::Buttons::YesNo);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QList<MesesFinal> esperado = kComoVem;
    esperado[5].caminhao = 7;
    QCOMPARE(noArquivo(pf), esperado);
}

void TstLicenciamento::confirmaRespondidoNaoNaoGrava()
{
    ProgramFolder pf;
    MessageRecorder mensagens;
    frmPlacasLicenciamento w;
    w.show();
    veiculo(&w, 0)->setCurrentIndex(0);
    mensagens.answer(ui::Answer::No);
    clica(&w, "cmdConfirma");
    QVERIFY(w.isVisible());
    // After a No the window keeps the month chosen, so the user can go on from there, and the file
    // is untouched.
    QCOMPARE(veiculo(&w, 0)->currentText(), QStringLiteral("Janeiro"));
    QCOMPARE(noArquivo(pf), kComoVem);
}

void TstLicenciamento::digitarNaCaixaEscolheJaneiro()
{
    ProgramFolder pf;
    frmPlacasLicenciamento w;
    w.show();
    QComboBox *c = caminhao(&w, 2);
    QCOMPARE(c->currentText(), QStringLiteral("Outubro"));
    c->setFocus();
    // The key does not enter the text of the box: it selects the first entry, whatever month was
    // there before.
    QTest::keyClicks(c->lineEdit(), "x");
    QCOMPARE(c->currentIndex(), 0);
    QCOMPARE(c->currentText(), QStringLiteral("Janeiro"));
}

void TstLicenciamento::mesZeroFicaVazioEGravaZero()
{
    ProgramFolder pf;
    pf.exec("update licencia set veiculo = 0 where final = 7");
    MessageRecorder mensagens;
    frmPlacasLicenciamento w;
    w.show();
    // Month 0 has no entry, so the box has no selection. Saving must turn index -1 back into 0 and
    // not into January.
    QCOMPARE(veiculo(&w, 6)->currentIndex(), -1);
    QCOMPARE(veiculo(&w, 6)->currentText(), QString());
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdConfirma");
    QList<MesesFinal> esperado = kComoVem;
    esperado[7].veiculo = 0;
    QCOMPARE(noArquivo(pf), esperado);
}

void TstLicenciamento::cancelaPerguntaSempre()
{
    ProgramFolder pf;
    MessageRecorder mensagens;
    frmPlacasLicenciamento w;
    w.show();
    // Nothing has been changed yet and the question still comes. The second round changes a month
    // first and answers Yes, which drops it.
    mensagens.answer(ui::Answer::No);
    clica(&w, "cmdCancela");
    QCOMPARE(mensagens.messages().size(), 1);
    QCOMPARE(mensagens.last().text, QStringLiteral("Pode sair sem gravar alterações ?"));
    QCOMPARE(mensagens.last().title, QStringLiteral("Cancelar"));
    QCOMPARE(mensagens.last().icon, ui::Icon::None);
    QVERIFY(w.isVisible());
    QCOMPARE(veiculo(&w, 0)->currentText(), QStringLiteral("Abril"));

    veiculo(&w, 0)->setCurrentIndex(1);
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdCancela");
    QVERIFY(!w.isVisible());
    QCOMPARE(noArquivo(pf), kComoVem);
}

// The title bar's close and Escape ask as "Cancela" does: months chosen are
// never dropped unasked.
void TstLicenciamento::fecharPelaBarraPerguntaComoCancela()
{
    ProgramFolder pf;
    MessageRecorder mensagens;
    frmPlacasLicenciamento w;
    w.show();
    veiculo(&w, 0)->setCurrentIndex(1);
    w.close();
    QTest::keyClick(&w, Qt::Key_Escape);
    // Two attempts, two questions. No answer was queued for either, and the window stays open with
    // the choice intact.
    QCOMPARE(mensagens.texts(), QStringList(2, QStringLiteral("Pode sair sem gravar alterações ?")));
    QVERIFY(w.isVisible());
    QCOMPARE(veiculo(&w, 0)->currentIndex(), 1);
    mensagens.answer(ui::Answer::Yes);
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(noArquivo(pf), kComoVem);
}

void TstLicenciamento::gravacaoEhTudoOuNada()
{
    ProgramFolder pf;
    // The last of the ten writes fails.
    pf.exec("create trigger falha before update on licencia when new.final = 0"
            " begin select raise(abort, 'falha simulada'); end");
    QList<MesesFinal> novos;
    // Final 0 comes last in this order, so nine rows have already been updated when the trigger
    // aborts the tenth.
    for (int n = 0; n < 10; ++n)
        novos.append({licenciamento::digito_da_linha(n), 1, 2});
    db::Connection c(pf.dataFile());
    QString erro;
    QVERIFY(!licenciamento::grava_meses(c, novos, &erro));
    QVERIFY(erro.contains("falha simulada"));
    // The nine earlier updates must be undone too, which holds only if all ten are written as one
    // transaction.
    QCOMPARE(noArquivo(pf), kComoVem);

    pf.exec("drop trigger falha");
    // Same connection and same list as the save that failed: the failure must leave the connection
    // fit for another try.
    QVERIFY2(licenciamento::grava_meses(c, novos, &erro), qPrintable(erro));
    for (const MesesFinal &m : noArquivo(pf))
        QCOMPARE(m, (MesesFinal{m.final, 1, 2}));
}

void TstLicenciamento::erroNaGravacaoMantemJanela()
{
    ProgramFolder pf;
    pf.exec("create trigger falha before update on licencia when new.final = 0"
            " begin select raise(abort, 'falha simulada'); end");
    MessageRecorder mensagens;
    frmPlacasLicenciamento w;
    w.show();
    // This change is written before the failing one, so finding Abril's 4 still in the file proves
    // it was rolled back.
    veiculo(&w, 0)->setCurrentIndex(0);
    veiculo(&w, 9)->setCurrentIndex(0); // final 0: its write fails
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdConfirma");
    // The question and then the error, which must carry the database's own text.
    QCOMPARE(mensagens.messages().size(), 2);
    QCOMPARE(mensagens.last().icon, ui::Icon::Critical);
    QVERIFY(mensagens.last().text.contains("falha simulada"));
    QVERIFY(w.isVisible());
    QCOMPARE(noArquivo(pf), kComoVem);
}

// The months could not be read when the window opened: the empty boxes are
// never written over the stored months.
void TstLicenciamento::leituraQueFalhouNaoGrava()
{
    ProgramFolder pf;
    MessageRecorder mensagens;
    // The table is out of reach just while the window is built, so the read fails. It is renamed
    // back at once so that the later save has real months it could overwrite.
    pf.exec("alter table licencia rename to fora_do_ar");
    frmPlacasLicenciamento w;
    pf.exec("alter table fora_do_ar rename to licencia");
    w.show();
    QCOMPARE(mensagens.messages().size(), 1);
    QVERIFY(mensagens.last().text.startsWith(QStringLiteral("Não foi possível ler o arquivo de dados.")));
    // With Yes queued, a save that did ask would go through and show in the file.
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdConfirma");
    QCOMPARE(mensagens.messages().size(), 2);
    QVERIFY(mensagens.last().text.startsWith(QStringLiteral("Não é possível gravar")));
    QVERIFY(w.isVisible());
    QCOMPARE(noArquivo(pf), kComoVem);
}

void TstLicenciamento::linhaAusenteEhCriada()
{
    ProgramFolder pf;
    pf.exec("delete from licencia where final = 7");
    MessageRecorder mensagens;
    frmPlacasLicenciamento w;
    w.show();
    QVERIFY(mensagens.messages().isEmpty());
    QCOMPARE(veiculo(&w, 6)->currentIndex(), -1);
    QCOMPARE(caminhao(&w, 6)->currentIndex(), -1);
    // Indexes 8 and 10 are months 9 and 11, the values final 7 had at first. Updating alone would
    // match no row, so the save has to insert it.
    veiculo(&w, 6)->setCurrentIndex(8);
    caminhao(&w, 6)->setCurrentIndex(10);
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdConfirma");
    QCOMPARE(noArquivo(pf), kComoVem);
}

void TstLicenciamento::ajudaAbreOCalendario()
{
    // The help folder is set before the click, so that the topic can be found when the window asks
    // for it.
    help::setFolder(pastaAjuda());
    ProgramFolder pf;
    MessageRecorder mensagens;
    frmPlacasLicenciamento w;
    w.show();
    clica(&w, "cmdAjuda");
    QCOMPARE(help::lastRequestedTopic(), 116);
    QCOMPARE(help::shownTopic(), 116); // its own page, not the index
    QVERIFY(w.isVisible());
    QVERIFY(mensagens.messages().isEmpty());
    // The help window is separate from w and does not close with it, so the test closes it.
    help::window()->close();
}

DALMOR_TEST_MAIN(TstLicenciamento)
#include "tst_licenciamento.moc"
