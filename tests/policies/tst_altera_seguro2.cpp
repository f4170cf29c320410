/*
 * Drives the policy renewal form, frmAlteraSeguro2, against a database file and checks what it
 * shows, what it stores and what it reports back to its list. A test fills a ProgramFolder with
 * sample records and one policy, builds Renovacao on that file, and opens the form on the data
 * controls it hosts. The policy has to exist before Renovacao is built, because its constructor
 * runs the queries. Answers to message boxes are queued before the click that raises them, and the
 * stored result is read back from the file.
 */
#include "apolices_teste.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/help/helpwindow.h"
#include "platform/widgets/maskedbox.h"
#include "policies/frmAlteraSeguro2.h"
#include "shell/janelas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

using namespace testsupport;
using namespace apolicesteste;
using widgets::MaskedBox;

namespace {

// The renewal list's lists: policies joined with their clients.
struct Renovacao {
    QDialog janela;
    db::DataControl *dtaSeguros;
    db::DataControl *dtaSegurosCob;
    db::DataControl *dtaCoberturas;
    explicit Renovacao(const ProgramFolder &pf)
    {
        dtaSeguros = new db::DataControl(&janela);
        dtaSegurosCob = new db::DataControl(&janela);
        dtaCoberturas = new db::DataControl(&janela);
        // The opening by name hands over the dialog alone, so the names are what tells its three
        // controls apart there.
        dtaSeguros->setObjectName("dtaSeguros");
        dtaSegurosCob->setObjectName("dtaSegurosCob");
        dtaCoberturas->setObjectName("dtaCoberturas");
        for (db::DataControl *d : {dtaSeguros, dtaSegurosCob, dtaCoberturas})
            d->setDatabaseName(pf.dataFile());
        // Both tables have a codigo column, so the policy's key gets a name of its own,
        // seguros_codigo, beside the client's.
        dtaSeguros->setRecordSource(
            "select seguros.final as Vencimento, clientes.nome as [Nome do Cliente], seguros.modelo as Descrição, "
            "clientes.codigo as Código, seguros.codigo as seguros_codigo, * from seguros inner join clientes on "
            "seguros.cliente = clientes.codigo order by seguros.final");
        // The list writes policies: rows are found again by the policy's key.
        dtaSeguros->setMainTable("seguros");
        dtaSeguros->refresh();
        // One row of any policy is enough to open this control; the form has to select the edited
        // policy's lines itself.
        dtaSegurosCob->setRecordSource("select * from seguroscob limit 1");
        dtaSegurosCob->refresh();
    }
    HospedeiroSeguro host() { return {dtaSeguros, dtaSegurosCob, dtaCoberturas}; }
};

// Inserts an active policy running from 2023-03-10 to 2024-03-10 and returns its key. The brand is
// filled for ramo 1 and is 0 for other lines, while plate and zero are filled for all of them, so
// a test can see whether saving keeps or clears them.
qint64 apolice(const ProgramFolder &pf, const Registros &r, int ramo, const QVariant &sinistro)
{
    // Client and policy get different notes because the join returns two obs columns; equal texts
    // would hide a mix-up.
    pf.exec("update clientes set obs = 'do cliente' where codigo = ?", {r.cliente});
    return pf.insert("insert into seguros (cliente, ativo, inicio, final, naorenova, ramo, cobertura, tipois, sinistro, "
                     "seguradora, produtor, marca, modelo, placa, obs, zero) values (?, '1', '2023-03-10', '2024-03-10', "
                     "0, ?, 1, 1, ?, ?, ?, ?, 'GOL', 'ABC-1234', 'do seguro', '1')",
                     {r.cliente, ramo, sinistro, r.porto, r.produtor, ramo == 1 ? r.fiat : 0});
}

} // namespace

class TstAlteraSeguro2 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void carrega();
    void fimDaVigencia_data();
    void fimDaVigencia();
    void autoPerdeCoberturas();
    void trocaDeRamoGravaSoANova();
    void falhaNaoAltera();
    void leituraQueFalhouNaoGrava();
    void abrePorNomeAvisaALista();
};

void TstAlteraSeguro2::carrega()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    apolice(pf, r, 1, 1);
    Renovacao l(pf);
    frmAlteraSeguro2 d(nullptr, l.host());
    d.show();
    // A widget has focus only in an active window, so the hasFocus check below depends on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(d.objectName(), QStringLiteral("frmAlteraSeguro2"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Altera Seguro"));
    QCOMPARE(texto(&d, "txtHelp"), QStringLiteral("7142"));
    // The policy's notes, never the client's of the same join.
    QCOMPARE(texto(&d, "txtobs"), QStringLiteral("do seguro"));
    QCOMPARE(texto(&d, "txtmodelo"), QStringLiteral("GOL"));
    // The plate is stored as ABC-1234; the masked box gives it back without the hyphen.
    QCOMPARE(texto(&d, "mskPlaca"), QStringLiteral("ABC1234"));
    QCOMPARE(child<QLabel>(&d, "lblSinistro")->text(), QStringLiteral("SIM"));
    QVERIFY(child<QLabel>(&d, "lblSinistro")->isVisible());
    QVERIFY(!child<QRadioButton>(&d, "optSinistro_sim")->isVisible());
    QVERIFY(!child<QRadioButton>(&d, "optSinistro_nao")->isVisible());
    QVERIFY(!child<QGroupBox>(&d, "fraRamo")->isEnabled());
    QCOMPARE(child<QComboBox>(&d, "cmbSeguradoras")->currentText(), QStringLiteral("PORTO SEGURO"));
    QCOMPARE(child<QComboBox>(&d, "cmbSEG")->currentIndex(), -1);
    QVERIFY(child<MaskedBox>(&d, "mskInicio")->hasFocus());
    QVERIFY(QFileInfo::exists(pastaAjuda() + QStringLiteral("/7142.html")));
    // Another topic is requested first, so that 7142 below can come only from the click on the
    // help button.
    help::showTopic(1);
    clica(&d, "cmdAjuda");
    QCOMPARE(help::lastRequestedTopic(), 7142);
    // A claim that was never recorded reads as NÃO. The first list has already loaded its rows, so
    // a second one is built to see the null.
    pf.exec("update seguros set sinistro = null");
    Renovacao l2(pf);
    frmAlteraSeguro2 d2(nullptr, l2.host());
    QCOMPARE(child<QLabel>(&d2, "lblSinistro")->text(), QStringLiteral("NÃO"));
}

void TstAlteraSeguro2::fimDaVigencia_data()
{
    // The stored policy ends on 2024-03-10 with a claim. A different end date, later or earlier,
    // clears the claim and sets wl_atualiza; the same date keeps both as they were. Giving up the
    // renewal clears the claim too but leaves wl_atualiza false.
    QTest::addColumn<QString>("final");
    QTest::addColumn<bool>("semRenovacao");
    QTest::addColumn<QString>("gravado");
    QTest::addColumn<int>("sinistro");
    QTest::addColumn<bool>("atualiza");
    QTest::newRow("renovada") << "10/03/2025" << false << "2025-03-10" << 0 << true;
    QTest::newRow("mesmo fim") << "10/03/2024" << false << "2024-03-10" << 1 << false;
    QTest::newRow("um dia antes") << "09/03/2024" << false << "2024-03-09" << 0 << true;
    QTest::newRow("sem renovação") << "" << true << "" << 0 << false;
}

void TstAlteraSeguro2::fimDaVigencia()
{
    QFETCH(QString, final);
    QFETCH(bool, semRenovacao);
    QFETCH(QString, gravado);
    QFETCH(int, sinistro);
    QFETCH(bool, atualiza);
    ProgramFolder pf;
    const Registros r = registros(pf);
    apolice(pf, r, 4, 1);
    Renovacao l(pf);
    MessageRecorder rec;
    // Two answers are queued and only the last text is checked, which leaves room for one question
    // before the final one.
    rec.answer(ui::Answer::Yes);
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro2 d(nullptr, l.host());
    d.show();
    if (semRenovacao) {
        child<QCheckBox>(&d, "chkVigencia")->click();
    } else {
        // The start is the same day one year earlier: "10/03/2025" keeps "10/03/" and turns 2025
        // into 2024, giving "10/03/2024".
        child<MaskedBox>(&d, "mskInicio")->setText(final.left(6) + QString::number(final.right(4).toInt() - 1));
        child<MaskedBox>(&d, "mskFinal")->setText(final);
    }
    // The claim options the form keeps are never read.
    child<QRadioButton>(&d, "optSinistro_nao")->setChecked(true);
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts().last(), QStringLiteral("Pode gravar alterações ?"));
    QVERIFY(!d.isVisible());
    QCOMPARE(d.wl_atualiza, atualiza);
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select final, naorenova, sinistro, cliente, ativo, obs, zero, placa from seguros");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), gravado);
    // A null also converts to an empty string, so the comparison above cannot tell the two apart;
    // a policy without renewal must hold a real null.
    QCOMPARE(q.value(0).isNull(), semRenovacao);
    QCOMPARE(q.value(1).toInt(), semRenovacao ? 1 : 0);
    QCOMPARE(q.value(2).toInt(), sinistro);
    // Client, active flag and notes must survive the save, although the form writes through a join
    // of two tables.
    QCOMPARE(q.value(3).toLongLong(), r.cliente);
    QCOMPARE(q.value(4).toString(), QStringLiteral("1"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("do seguro"));
    // Vehicle columns of another line are written as the form holds them.
    QCOMPARE(q.value(6).toString(), QStringLiteral(" "));
    QVERIFY(q.value(7).isNull());
    QCOMPARE(pf.scalar("select obs from clientes").toString(), QStringLiteral("do cliente"));
    // The list stands on the edited row, with the new values.
    QCOMPARE(l.dtaSeguros->text("final"), semRenovacao ? QString() : final);
}

void TstAlteraSeguro2::autoPerdeCoberturas()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice(pf, r, 1, 0);
    pf.exec("insert into seguroscob (seguro, cobertura, valor) values (?, 1, 10)", {s});
    pf.exec("insert into seguroscob (seguro, cobertura, valor) values (?, 2, 20)", {s});
    Renovacao l(pf);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro2 d(nullptr, l.host());
    d.show();
    clica(&d, "cmdConfirma");
    // The whole list is compared, so an extra warning about the deleted coverages would fail here.
    QCOMPARE(rec.texts(), QStringList{"Pode gravar alterações ?"});
    QCOMPARE(pf.scalar("select count(*) from seguroscob").toInt(), 0);
    QCOMPARE(pf.scalar("select placa from seguros").toString(), QStringLiteral("ABC-1234"));
    QCOMPARE(pf.scalar("select zero from seguros").toString(), QStringLiteral("1"));
    QCOMPARE(l.dtaSegurosCob->recordCount(), 0);
}

void TstAlteraSeguro2::trocaDeRamoGravaSoANova()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice(pf, r, 2, 0);
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 10, 0)", {s, cobertura(pf, "ROUBO")});
    Renovacao l(pf);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro2 d(nullptr, l.host());
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // The stored coverage is in the grid before the switch, so its absence at the end is the work
    // of the save.
    QCOMPARE(celula(&d, 2, 1), QStringLiteral("10,00"));
    child<QRadioButton>(&d, "optSaude")->click();
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    clica_celula(&d, 2, 1);
    // At this size single precision moves in steps of 1/64, so 131072.01 would come back as
    // 131072.015625; the comparison below demands the exact cents.
    QTest::keyClicks(child<QLineEdit>(&d, "mskValor"), "131072,01");
    enter(child<QLineEdit>(&d, "mskValor"));
    // Enter on the last value leaves the grid for the proposal field; the check needs the window
    // made active above.
    QVERIFY(child<QLineEdit>(&d, "txtProposta")->hasFocus());
    clica(&d, "cmdConfirma");
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select cobertura, valor, franq from seguroscob");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), cobertura(pf, "INTERNAÇÃO"));
    QCOMPARE(q.value(1).toDouble(), 131072.01);
    QCOMPARE(q.value(2).toDouble(), 0.0);
    // A second row would be the ROUBO line of the old ramo left behind.
    QVERIFY(!q.next());
    QCOMPARE(pf.scalar("select ramo from seguros").toInt(), 6);
}

// A save that fails halfway must leave the file as it was: the new dates, the cleared claim and
// the replaced coverage lines are stored together or not at all.
void TstAlteraSeguro2::falhaNaoAltera()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice(pf, r, 2, 1);
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 10, 0)", {s, cobertura(pf, "ROUBO")});
    // The trigger is created after the sample coverage is in, or it would abort that insert as
    // well. From here on any new coverage line fails, which breaks the save at that step.
    pf.exec("create trigger f before insert on seguroscob begin select raise(abort, 'x'); end");
    Renovacao l(pf);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro2 d(nullptr, l.host());
    d.show();
    child<MaskedBox>(&d, "mskInicio")->setText("10/03/2024");
    child<MaskedBox>(&d, "mskFinal")->setText("10/03/2025");
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // The form stays open with wl_atualiza false, so the typed data is still there and the list is
    // not told of a change.
    QVERIFY(d.isVisible());
    QVERIFY(!d.wl_atualiza);
    QCOMPARE(pf.scalar("select final from seguros").toString(), QStringLiteral("2024-03-10"));
    QCOMPARE(pf.scalar("select sinistro from seguros").toInt(), 1);
    // The old line is still there, so its removal was undone along with the rest.
    QCOMPARE(pf.scalar("select valor from seguroscob").toDouble(), 10.0);
}

// The coverage catalogue could not be read when the renewal opened: its
// "Confirma" refuses and the policy's lines stay.
void TstAlteraSeguro2::leituraQueFalhouNaoGrava()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice(pf, r, 2, 1);
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 10, 0)", {s, cobertura(pf, "ROUBO")});
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 20, 5)",
            {s, cobertura(pf, "INCÊNDIO")});
    Renovacao l(pf);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    // The table is missing only while the form is constructed. It is back before the click, so the
    // refusal must come from what the form remembers of its opening, not from a new failed read.
    pf.exec("alter table coberturas rename to fora_do_ar");
    frmAlteraSeguro2 d(nullptr, l.host());
    pf.exec("alter table fora_do_ar rename to coberturas");
    d.show();
    // The failed read is reported at opening, before anything is confirmed.
    QCOMPARE(rec.texts().size(), 1);
    child<MaskedBox>(&d, "mskInicio")->setText("10/03/2024");
    child<MaskedBox>(&d, "mskFinal")->setText("10/03/2025");
    clica(&d, "cmdConfirma");
    // One message more and no question: the refusal comes before "Pode gravar alterações ?" is
    // asked.
    QCOMPARE(rec.texts().size(), 2);
    QVERIFY(rec.last().text.startsWith(QStringLiteral("Não é possível gravar")));
    QVERIFY(d.isVisible());
    QVERIFY(!d.wl_atualiza);
    QCOMPARE(pf.scalar("select final from seguros").toString(), QStringLiteral("2024-03-10"));
    // Joining the sorted values checks both lines at once; a lost, changed or added one alters the
    // string.
    QCOMPARE(pf.scalar("select group_concat(valor, '+') from (select valor from seguroscob order by valor)").toString(),
             QStringLiteral("10.0+20.0"));
}

void TstAlteraSeguro2::abrePorNomeAvisaALista()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    apolice(pf, r, 1, 0);
    Renovacao l(pf);
    ModalDriver modal;
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    // The driver is armed beforehand because abre does not return until the modal form closes; the
    // steps run while it is open.
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmAlteraSeguro2"));
        child<MaskedBox>(d, "mskInicio")->setText("10/03/2024");
        child<MaskedBox>(d, "mskFinal")->setText("10/03/2025");
        clica(d, "cmdConfirma");
    });
    QVERIFY(janelas::abre("frmAlteraSeguro2", &l.janela));
    // Nothing pending means the steps above did run; without this, a form that never opened would
    // skip their checks.
    QCOMPARE(modal.pending(), 0);
    // The caller has no pointer to the form here, so the result reaches it as a property set on
    // its own dialog.
    QCOMPARE(l.janela.property("wl_atualiza").toBool(), true);
    QCOMPARE(pf.scalar("select inicio from seguros").toString(), QStringLiteral("2024-03-10"));
}

DALMOR_TEST_MAIN(TstAlteraSeguro2)
#include "tst_altera_seguro2.moc"
