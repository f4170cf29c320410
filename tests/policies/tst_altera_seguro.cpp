/*
 * Opens the policy edit dialog on policies written straight into a test data file, works its
 * widgets as a user would, and compares the tables before and after. Most tests insert a policy,
 * stand the client's policy list on it through Edicao, build the dialog on that list and queue the
 * answers to its questions before clicking "Confirma" or "Cancela". The endorsement tests reach
 * the same dialog through the client picker or the main menu. The mode and result flags in Rotinas
 * are shared statics, so each test has to put them in a known state before relying on them.
 */
#include "apolices_teste.h"

#include "clients/frmSelecionaCliente.h"
#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/widgets/maskedbox.h"
#include "policies/frmAlteraSeguro.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QtTest>

using namespace testsupport;
using namespace apolicesteste;
using widgets::MaskedBox;

namespace {

// Stores an Auto policy (ramo 1) whose values are picked to show conversions on load: amounts with
// cents, a RENAVAM with trailing blanks, a plate with its hyphen, and Null in sinistro and
// lanternas. Tests that compare whole rows after a save first have to even out the values the form
// writes back differently.
qint64 apolice_auto(const ProgramFolder &pf, const Registros &r)
{
    // The column name "is" stays in double quotes because IS is an SQL keyword. Only the client,
    // insurer, producer and brand are bound; the other values are literals that the tests expect
    // word for word.
    return pf.insert(
        "insert into seguros (cliente, ativo, inicio, final, naorenova, ramo, cobertura, tipois, sinistro, seguradora, "
        "produtor, marca, modelo, placa, chassi, anofab, anomod, portas, \"is\", dm, dc, franquia, carroceria, "
        "appmorte, appinv, appdmh, dmorais, obs, proposta, apolice, item, sucursal, ci, cr, bonus, cor, vistoria, "
        "clausulas, renavam, zero, nf, valornf, dtsaida, concessionaria, kitgas, vidros, retrovisores, lanternas, "
        "valorkitgas, licenciamento, endossos) values (?, '1', '2023-03-01', '2024-03-01', 0, 1, 2, 2, null, ?, ?, ?, "
        "'UNO', 'KLM-5830', '', '2001', '', '4', 131072.01, 1500, 0, 2500.7, 0, 0, 0, 0, 0, 'nota', 'P1', 'A1', 'I1', "
        "'S1', 'C1', 'R1', '05', 'Prata', 'V1', 'CL', '123  ', '1', 'NF', 45000.5, '2001-05-06', 'CONC', 2, 1, 0, null, "
        "800, '2', '')",
        {r.cliente, r.porto, r.produtor, r.fiat});
}

// Stores a policy of another line, with a claim (sinistro 1), state '0' and no brand. The end date
// is a QVariant so that a caller can pass QVariant() and store Null. The bound values follow the
// column order, final before naorenova, which is not the order of the parameters.
qint64 apolice_ramo(const ProgramFolder &pf, const Registros &r, int ramo, int naorenova = 0,
                    const QVariant &final = QStringLiteral("2024-03-01"))
{
    return pf.insert("insert into seguros (cliente, ativo, inicio, final, naorenova, ramo, cobertura, tipois, sinistro, "
                     "seguradora, produtor, marca, modelo, obs) values (?, '0', '2023-03-01', ?, ?, ?, 1, 1, 1, ?, ?, 0, "
                     "'CASA', 'obs')",
                     {r.cliente, final, naorenova, ramo, r.porto, r.produtor});
}

// Postings and commissions of a policy, dated around a cover from
// 01/03/2023 to 01/03/2024 (re-pointed up to 27/02/2024).
void lancamentos(const ProgramFolder &pf, qint64 seguro, qint64 seguradora, qint64 produtor)
{
    // One date falls the day before the cover starts, one on its first day, one on the last
    // re-pointed day and one just after it, so both edges of the period are tested. 2024 is a leap
    // year: 27/02/2024 is three days before the end on 01/03/2024.
    for (const char *data : {"2023-02-28", "2023-03-01", "2024-02-27", "2024-02-28"}) {
        pf.exec("insert into cabproducao (codseguro, data, codprodutor, seguradora) values (?, ?, ?, ?)",
                {seguro, QString::fromLatin1(data), produtor, seguradora});
        pf.exec("insert into comissoes (codseguro, vencimento, codprodutor, seguradora, ramo) values (?, ?, ?, ?, 2)",
                {seguro, QString::fromLatin1(data), produtor, seguradora});
    }
}

// Stands the lists on one policy and sets the flags for a plain edit. It must be built before the
// dialog, which loads in its constructor, and must outlive it, because host() hands out pointers
// to the lists held here.
struct Edicao {
    Janela j;
    Edicao(const ProgramFolder &pf, const Registros &r, qint64 seguro)
        : j(pf, r.cliente)
    {
        // The list is sorted by model, so the wanted policy need not be its first row; the cursor
        // has to be moved by code.
        j.dtaSeguros.findFirst("codigo", seguro);
        Rotinas::wn_modo_selecao = 1;
        Rotinas::wl_modo_endosso = false;
        // Cleared here so that a true seen after "Confirma" can only come from this dialog's save.
        Rotinas::wl_gravou = false;
    }
};

} // namespace

// QtTest runs the private slots in the order they are declared and feeds a slot from the one with
// the same name plus _data. Each test builds its own ProgramFolder, so rows don't pass from one
// test to the next, but the Rotinas flags do.
class TstAlteraSeguro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void carregaAuto();
    void carregaOutroRamo();
    void carregaCasosLimite();
    void alteraSemMudancas();
    void placaForaDaMascaraVoltaComoGravada_data();
    void placaForaDaMascaraVoltaComoGravada();
    void alteraProdutorReapontaPeriodo();
    void alteraRamoSoComissoes();
    void semRenovacaoSemLimite();
    void outroRamoGravaVeiculoVazio();
    void falhaNoMeioNaoAltera_data();
    void falhaNoMeioNaoAltera();
    void leituraQueFalhouNaoGrava_data();
    void leituraQueFalhouNaoGrava();
    void coberturasDeOutraEstacaoNaoSaoSobrescritas();
    void cancela();
    void endossoPeloSeletor();
    void endossoCanceladoNaoGrava();
    void endossoPeloMenu();
};

// Checks how each stored value of apolice_auto reaches its widget, and that loading raises no
// message.
void TstAlteraSeguro::carregaAuto()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_auto(pf, r);
    Edicao e(pf, r, s);
    // The recorder is created before the dialog so that a message raised in the constructor is
    // caught too.
    MessageRecorder rec;
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    // The focus check below needs an active window; a widget has no keyboard focus before that.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(rec.texts(), QStringList{});
    QCOMPARE(d.windowTitle(), QStringLiteral("Altera Seguro"));
    QCOMPARE(texto(&d, "txtHelp"), QStringLiteral("7142"));
    // An Auto policy can't change its line in an edit: the whole group is disabled.
    QVERIFY(!child<QGroupBox>(&d, "fraRamo")->isEnabled());
    QVERIFY(child<QRadioButton>(&d, "optAuto")->isChecked());
    QCOMPARE(child<QTabWidget>(&d, "sstSeguros")->currentIndex(), 0);
    QVERIFY(child<MaskedBox>(&d, "mskInicio")->hasFocus());
    QCOMPARE(texto(&d, "mskInicio"), QStringLiteral("01/03/2023"));
    QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("01/03/2024"));
    // The stored cobertura 2 selects optIR, and tipois 2 selects optDeterminado on the next line.
    QVERIFY(child<QRadioButton>(&d, "optIR")->isChecked());
    QVERIFY(child<QRadioButton>(&d, "optDeterminado")->isChecked());
    QCOMPARE(child<QLabel>(&d, "lblValor")->text(), QStringLiteral("Valor Segurado"));
    // The claim flag was stored as Null and reads as "no".
    QVERIFY(child<QRadioButton>(&d, "optSinistro_nao")->isChecked());
    QCOMPARE(child<QComboBox>(&d, "cmbSeguradoras")->currentText(), QStringLiteral("PORTO SEGURO"));
    // cmbSEG holds the code of the insurer shown in cmbSeguradoras; the two must stand on the same
    // entry, as must cmbPRO and cmbProdutores.
    QCOMPARE(child<QComboBox>(&d, "cmbSEG")->currentText(), QString::number(r.porto));
    QCOMPARE(child<QComboBox>(&d, "cmbProdutores")->currentText(), QStringLiteral("JOÃO"));
    QCOMPARE(child<QComboBox>(&d, "cmbPRO")->currentText(), QString::number(r.produtor));
    QCOMPARE(child<QComboBox>(&d, "cmbMarcas")->currentText(), QStringLiteral("FIAT"));
    // Unlike the insurer and producer, loading the brand leaves its code list without a choice,
    // although the name is shown.
    QCOMPARE(child<QComboBox>(&d, "cmbMAR")->currentIndex(), -1);
    QCOMPARE(d.wn_codseguradora, r.porto);
    QCOMPARE(d.wn_codprodutor, r.produtor);
    QCOMPARE(d.wn_ramo, 1);
    QCOMPARE(texto(&d, "txtmodelo"), QStringLiteral("UNO"));
    // The box gives its text without the mask's hyphen: the stored KLM-5830 reads KLM5830.
    QCOMPARE(texto(&d, "mskPlaca"), QStringLiteral("KLM5830"));
    QCOMPARE(texto(&d, "mskIS"), QStringLiteral("131.072,01"));
    QCOMPARE(texto(&d, "mskDM"), QStringLiteral("1.500,00"));
    // Amounts are shown with two decimals, a comma and dots for thousands: 2500.7 becomes
    // 2.500,70.
    QCOMPARE(texto(&d, "mskFranquia"), QStringLiteral("2.500,70"));
    QCOMPARE(texto(&d, "txtobs"), QStringLiteral("nota"));
    QCOMPARE(texto(&d, "txtCr"), QStringLiteral("R1"));
    QCOMPARE(child<QComboBox>(&d, "cmbBonus")->currentText(), QStringLiteral("05"));
    QCOMPARE(child<QComboBox>(&d, "cmbCor")->currentText(), QStringLiteral("Prata"));
    QCOMPARE(child<QComboBox>(&d, "cmbKitGas")->currentIndex(), 2);
    QCOMPARE(texto(&d, "mskValorKitgas"), QStringLiteral("800,00"));
    QVERIFY(child<QCheckBox>(&d, "chkVidros")->isChecked());
    QVERIFY(!child<QCheckBox>(&d, "chkLanternas")->isChecked());
    QVERIFY(child<QCheckBox>(&d, "chkZero")->isChecked());
    // The stored '123  ' loses its trailing blanks on load.
    QCOMPARE(texto(&d, "txtRenavam"), QStringLiteral("123"));
    QCOMPARE(texto(&d, "mskDtsaida"), QStringLiteral("06/05/2001"));
    QVERIFY(child<QRadioButton>(&d, "optCaminhao")->isChecked());
    // The end date is not proposed in an edit.
    child<MaskedBox>(&d, "mskFinal")->clear();
    // Focus goes to another field first so that the end box really receives it anew; the emptied
    // box must keep its blank mask.
    child<QLineEdit>(&d, "txtmodelo")->setFocus();
    child<MaskedBox>(&d, "mskFinal")->setFocus();
    QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("__/__/____"));
}

void TstAlteraSeguro::carregaOutroRamo()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_ramo(pf, r, 2);
    // ROUBO is stored before INCÊNDIO yet is expected in the second grid row: the rows follow the
    // catalogue, not the order of the stored amounts.
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 0, 250)",
            {s, cobertura(pf, "ROUBO")});
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 131072.01, null)",
            {s, cobertura(pf, "INCÊNDIO")});
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 10, 10)",
            {s, cobertura(pf, "CONSULTAS")});
    Edicao e(pf, r, s);
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    QVERIFY(child<QGroupBox>(&d, "fraRamo")->isEnabled());
    // The group is enabled but Auto is not: a policy of another line can move among the other
    // lines, not become an Auto policy.
    QVERIFY(!child<QRadioButton>(&d, "optAuto")->isEnabled());
    QVERIFY(child<QRadioButton>(&d, "optResidencia")->isChecked());
    QCOMPARE(d.wc_ramo, QStringLiteral("2"));
    QCOMPARE(child<QTabWidget>(&d, "sstSeguros")->tabText(1), QStringLiteral("Coberturas"));
    QCOMPARE(celula(&d, 1, 0), QStringLiteral("INCÊNDIO"));
    QCOMPARE(celula(&d, 1, 1), QStringLiteral("131.072,01"));
    // A Null deductible shows as an empty cell, and so does the zero amount of ROUBO on the next
    // line.
    QCOMPARE(celula(&d, 1, 2), QString());
    QCOMPARE(celula(&d, 2, 1), QString());
    QCOMPARE(celula(&d, 2, 2), QStringLiteral("250,00"));
    QVERIFY(child<QRadioButton>(&d, "optSinistro_sim")->isChecked());
    QVERIFY(child<QRadioButton>(&d, "optVeiculo")->isChecked());
    QCOMPARE(texto(&d, "txtmodelo"), QStringLiteral("CASA"));
    // Back to the policy's own line after another: the stored amounts again.
    child<QRadioButton>(&d, "optEmpresa")->click();
    child<QRadioButton>(&d, "optResidencia")->click();
    QCOMPARE(celula(&d, 2, 2), QStringLiteral("250,00"));
}

// Loads values the form has no matching entry for and checks what it falls back to.
void TstAlteraSeguro::carregaCasosLimite()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_ramo(pf, r, 7, 1);
    // Zero and Null leave their radio groups without a choice. Bonus '5' is not the list's
    // two-digit form, as in '05', and 'Rosa' is not a listed colour, so both lists fall back to
    // their first entry, as the Null kitgas does.
    pf.exec("update seguros set cobertura = 0, tipois = null, bonus = '5', cor = 'Rosa', kitgas = null where codigo = ?", {s});
    // QVariant() stores a Null end date, which must show as the blank mask.
    const qint64 semFim = apolice_ramo(pf, r, 4, 0, QVariant());
    // No producer has code 999. The model 'ZZ' sorts after 'CASA', so this policy is not the first
    // row and is only loaded if the dialog reads the row the cursor stands on.
    pf.exec("update seguros set produtor = 999, modelo = 'ZZ' where codigo = ?", {semFim});
    {
        Edicao e(pf, r, s);
        // The dialog is not shown here: the constructor alone fills the widgets.
        frmAlteraSeguro d(nullptr, e.j.host());
        // Without renewal: checked, and the stored end shows in the disabled box.
        QVERIFY(child<QCheckBox>(&d, "chkVigencia")->isChecked());
        QVERIFY(!child<MaskedBox>(&d, "mskFinal")->isEnabled());
        QVERIFY(!child<QAbstractButton>(&d, "cmdFinal")->isEnabled());
        QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("01/03/2024"));
        QVERIFY(!child<QRadioButton>(&d, "optCompreensiva")->isChecked());
        QVERIFY(!child<QRadioButton>(&d, "optIR")->isChecked());
        QVERIFY(!child<QRadioButton>(&d, "optRCF")->isChecked());
        QVERIFY(!child<QRadioButton>(&d, "optMercado")->isChecked());
        QCOMPARE(child<QComboBox>(&d, "cmbBonus")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(&d, "cmbCor")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(&d, "cmbKitGas")->currentIndex(), 0);
    }
    {
        Edicao e(pf, r, semFim);
        frmAlteraSeguro d(nullptr, e.j.host());
        QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("__/__/____"));
        // A producer gone from the register: nothing chosen.
        QCOMPARE(child<QComboBox>(&d, "cmbProdutores")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(&d, "cmbPRO")->currentIndex(), -1);
    }
}

// A save without changes must give back the same policy row and leave postings and commissions
// alone.
void TstAlteraSeguro::alteraSemMudancas()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_auto(pf, r);
    // A coverage line under an Auto policy, there to be removed by the save.
    pf.exec("insert into seguroscob (seguro, cobertura, valor) values (?, 1, 5)", {s});
    lancamentos(pf, s, r.porto, r.produtor);
    // As the form writes them back: a Null claim flag reads "Não", a Null
    // lamp cover unticked, and the RENAVAM without blanks.
    pf.exec("update seguros set sinistro = 0, lanternas = 0, renavam = '123'");
    // Taken after the update above, so the comparison is against a row the form can reproduce
    // exactly.
    const QStringList antes = linhasLidas(pf, "select * from seguros");
    const QStringList postagens = linhasLidas(pf, "select * from cabproducao") + linhasLidas(pf, "select * from comissoes");
    Edicao e(pf, r, s);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{"Pode gravar alterações ?"});
    QCOMPARE(rec.last().title, QStringLiteral("Confirma Alteração"));
    QVERIFY(!d.isVisible());
    QVERIFY(Rotinas::wl_gravou);
    // What the form shows is what was stored; an Auto policy loses its lines.
    QCOMPARE(linhasLidas(pf, "select * from seguros"), antes);
    QCOMPARE(linhasLidas(pf, "select * from cabproducao") + linhasLidas(pf, "select * from comissoes"), postagens);
    QCOMPARE(pf.scalar("select count(*) from seguroscob").toInt(), 0);
    // The coverage list started with a select of a single row from the whole table; after the save
    // it stands on the lines of one policy.
    QCOMPARE(e.j.dtaSegurosCob.recordSource(), QStringLiteral("select * from seguroscob where seguro = ?"));
}

void TstAlteraSeguro::placaForaDaMascaraVoltaComoGravada_data()
{
    QTest::addColumn<QString>("gravada");
    // Each row breaks the LLL-9999 form in its own way: no hyphen, extra characters, lower case.
    // The test function runs once for each, with a new data file.
    QTest::newRow("forma antiga") << "KLM5830";
    QTest::newRow("longa demais") << "KLM-5830-SP";
    QTest::newRow("minúsculas") << "klm-5830";
}

// A stored plate the box can't show as it stands is written back as
// stored by an edit that didn't touch it.
void TstAlteraSeguro::placaForaDaMascaraVoltaComoGravada()
{
    QFETCH(QString, gravada);
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_auto(pf, r);
    pf.exec("update seguros set placa = ?", {gravada});
    Edicao e(pf, r, s);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    // Another field is changed so that the save has something to write while the plate stays
    // untouched; the typed text is added to 'UNO'.
    digita(&d, "txtmodelo", " NOVO");
    clica(&d, "cmdConfirma");
    QVERIFY(Rotinas::wl_gravou);
    QCOMPARE(pf.scalar("select placa from seguros").toString(), gravada);
    QCOMPARE(pf.scalar("select modelo from seguros").toString(), QStringLiteral("UNO NOVO"));
}

// Changing the producer re-points the production postings inside the period, but the commissions
// keep theirs and the user is told so.
void TstAlteraSeguro::alteraProdutorReapontaPeriodo()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_auto(pf, r);
    lancamentos(pf, s, r.porto, r.produtor);
    // A second policy with the same client, insurer, producer and dates: an update that forgot to
    // filter by policy would change its rows as well.
    const qint64 outro = apolice_auto(pf, r);
    lancamentos(pf, outro, r.porto, r.produtor);
    Edicao e(pf, r, s);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    // The lists are sorted by name, so entry 0 is CORRETORA and JOÃO follows.
    escolhe(&d, "cmbProdutores", 0);
    clica(&d, "cmdConfirma");
    const qint64 corretora = pf.scalar("select codigo from produtores where corretora = '1'").toLongLong();
    // The confirmation and then the warning. Only the first had an answer queued.
    QCOMPARE(rec.texts().size(), 2);
    QCOMPARE(rec.last().text,
             QStringLiteral("ATENÇÃO !\n\nVocê alterou o produtor para este seguro. Os lançamentos de produção serão "
                            "alterados automaticamente, porém caso tenha feito LANÇAMENTOS DE COMISSÃO para este "
                            "seguro/produtor, os mesmos NÃO SERÃO ALTERADOS. Consulte as comissões e se for o caso "
                            "corriga os lançamentos manualmente."));
    QCOMPARE(rec.last().title, QStringLiteral("Aviso"));
    QVERIFY(!d.isVisible());
    QCOMPARE(pf.scalar("select produtor from seguros where codigo = ?", {s}).toLongLong(), corretora);
    const QString p = QString::number(r.produtor);
    const QString c = QString::number(corretora);
    const QString g = QString::number(r.porto);
    // Of the four postings, those of 01/03/2023 and 27/02/2024 take the new producer; the one
    // before the start and the one after the limit keep the old.
    QCOMPARE(linhasLidas(pf, QStringLiteral("select data, codprodutor, seguradora from cabproducao where codseguro = %1 order by data").arg(s)),
             (QStringList{"2023-02-28|" + p + "|" + g, "2023-03-01|" + c + "|" + g, "2024-02-27|" + c + "|" + g,
                          "2024-02-28|" + p + "|" + g}));
    // Commissions keep their producer; their insurer and line are rewritten.
    QCOMPARE(linhasLidas(pf, QStringLiteral("select vencimento, codprodutor, seguradora, ramo from comissoes where codseguro = %1 order by vencimento").arg(s)),
             (QStringList{"2023-02-28|" + p + "|" + g + "|2", "2023-03-01|" + p + "|" + g + "|1",
                          "2024-02-27|" + p + "|" + g + "|1", "2024-02-28|" + p + "|" + g + "|2"}));
    // Another policy's postings are not touched.
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from cabproducao where codseguro = %1 and codprodutor = %2").arg(outro).arg(r.produtor)).toInt(), 4);
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes where codseguro = %1 and ramo = 2").arg(outro)).toInt(), 4);
}

void TstAlteraSeguro::alteraRamoSoComissoes()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_ramo(pf, r, 2);
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 100, 0)", {s, cobertura(pf, "ROUBO")});
    lancamentos(pf, s, r.porto, r.produtor);
    Edicao e(pf, r, s);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    child<QRadioButton>(&d, "optCondominio")->click();
    // The grid must be on the visible tab, or the click would have no cell to land on.
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    clica_celula(&d, 2, 2);
    QTest::keyClicks(child<QLineEdit>(&d, "mskValor"), "987654,32");
    // The amount is still in the box, with no Enter typed: the save has to take it from there.
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{"Pode gravar alterações ?"});
    QCOMPARE(pf.scalar("select ramo from seguros").toInt(), 5);
    // The old ROUBO line is gone. PRÉDIO was left empty and gets no line; ELEVADORES gets one,
    // with 0 for its empty amount.
    QCOMPARE(linhasLidas(pf, "select cobertura, valor, franq from seguroscob"),
             QStringList{QString::number(cobertura(pf, "ELEVADORES")) + "|0|987654.32"});
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from cabproducao where codprodutor = %1 and seguradora = %2").arg(r.produtor).arg(r.porto)).toInt(), 4);
    QCOMPARE(linhasLidas(pf, "select vencimento, ramo from comissoes order by vencimento"),
             (QStringList{"2023-02-28|2", "2023-03-01|5", "2024-02-27|5", "2024-02-28|2"}));
    // The plain edit keeps the client, the state and the key.
    QCOMPARE(pf.scalar("select ativo from seguros").toString(), QStringLiteral("0"));
    QCOMPARE(pf.scalar("select cliente from seguros").toLongLong(), r.cliente);
}

// Ticking chkVigencia removes the end date, and the re-pointing then has a start but no upper
// limit.
void TstAlteraSeguro::semRenovacaoSemLimite()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_ramo(pf, r, 6);
    lancamentos(pf, s, r.porto, r.produtor);
    // Dated years after the old end of the cover, so it is reached only if the limit is really
    // dropped.
    pf.exec("insert into comissoes (codseguro, vencimento, seguradora, ramo) values (?, '2030-01-01', ?, 6)", {s, r.porto});
    Edicao e(pf, r, s);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    child<QCheckBox>(&d, "chkVigencia")->click();
    // Entry 0 is ALLIANZ, which sorts before PORTO SEGURO.
    escolhe(&d, "cmbSeguradoras", 0);
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{"Pode gravar alterações ?"});
    QVERIFY(pf.scalar("select final from seguros").isNull());
    QCOMPARE(pf.scalar("select naorenova from seguros").toInt(), 1);
    // Only the posting of 28/02/2023, before the start, keeps the old insurer: 3 of 4 here, and 4
    // of 5 commissions on the next line because of the extra one.
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from cabproducao where seguradora = %1").arg(r.allianz)).toInt(), 3);
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes where seguradora = %1").arg(r.allianz)).toInt(), 4);
}

void TstAlteraSeguro::outroRamoGravaVeiculoVazio()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_ramo(pf, r, 2);
    // Puts vehicle data in a policy that is not Auto, to see it cleared by a save in which nothing
    // was typed.
    pf.exec("update seguros set placa = 'ABC-1234', zero = '1', vidros = 1, \"is\" = 50, licenciamento = '2', "
            "endossos = 'velho', dtsaida = '2001-01-01' where codigo = ?", {s});
    Edicao e(pf, r, s);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    clica(&d, "cmdConfirma");
    // Plate, exit date, bonus and colour become Null, zero becomes a blank, vidros and "is" become
    // 0, licenciamento 1 and endossos empty. Notes, claim and brand, which are not cleared, keep
    // their stored values.
    QCOMPARE(linhasLidas(pf, "select placa is null, zero, vidros, \"is\", licenciamento, endossos, dtsaida is null, "
                        "bonus is null, cor is null, obs, sinistro, marca from seguros"),
             QStringList{"1| |0|0|1||1|1|1|obs|1|0"});
}

// Each trigger makes one step of the save fail: inserting the coverage lines, updating the
// postings, or updating the commissions.
void TstAlteraSeguro::falhaNoMeioNaoAltera_data()
{
    QTest::addColumn<QString>("gatilho");
    QTest::newRow("coberturas") << "create trigger f before insert on seguroscob begin select raise(abort, 'x'); end";
    QTest::newRow("produção") << "create trigger f before update on cabproducao begin select raise(abort, 'x'); end";
    QTest::newRow("comissões") << "create trigger f before update on comissoes begin select raise(abort, 'x'); end";
}

// A failure at a later step must undo the earlier ones, so the save has to be a single transaction
// over the four tables.
void TstAlteraSeguro::falhaNoMeioNaoAltera()
{
    QFETCH(QString, gatilho);
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_ramo(pf, r, 2);
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 100, 0)", {s, cobertura(pf, "ROUBO")});
    lancamentos(pf, s, r.porto, r.produtor);
    const QStringList antes = linhasLidas(pf, "select * from seguros") + linhasLidas(pf, "select * from seguroscob")
                              + linhasLidas(pf, "select * from cabproducao") + linhasLidas(pf, "select * from comissoes");
    // Created after the fixture's own rows, since the first trigger would refuse the insert into
    // seguroscob above.
    pf.exec(gatilho);
    Edicao e(pf, r, s);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    digita(&d, "txtmodelo", " NOVA");
    // The producer and insurer are changed so that the save has postings and commissions to
    // update; without that, those two triggers would not fire.
    escolhe(&d, "cmbProdutores", 0);
    escolhe(&d, "cmbSeguradoras", 0);
    clica(&d, "cmdConfirma");
    // The question and the error. The producer warning must not appear for a change that was not
    // stored.
    QCOMPARE(rec.texts().size(), 2);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // The dialog stays open with what was typed, so the user can try again or cancel.
    QVERIFY(d.isVisible());
    QVERIFY(!Rotinas::wl_gravou);
    QCOMPARE(linhasLidas(pf, "select * from seguros") + linhasLidas(pf, "select * from seguroscob")
                 + linhasLidas(pf, "select * from cabproducao") + linhasLidas(pf, "select * from comissoes"),
             antes);
    // The list still stands on the policy, as stored.
    QCOMPARE(e.j.dtaSeguros.value("codigo").toLongLong(), s);
    QCOMPARE(e.j.dtaSeguros.text("Descrição"), QStringLiteral("CASA"));
}

void TstAlteraSeguro::leituraQueFalhouNaoGrava_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::newRow("catálogo de coberturas") << "coberturas";
    QTest::newRow("valores gravados") << "seguroscob";
}

// The catalogue or the stored amounts could not be read when the dialog
// opened (the file is readable again by the save): "Confirma" refuses,
// saying why, and the policy's coverage lines stay.
void TstAlteraSeguro::leituraQueFalhouNaoGrava()
{
    QFETCH(QString, tabela);
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_ramo(pf, r, 2);
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 100, 0)", {s, cobertura(pf, "ROUBO")});
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 900, 50)",
            {s, cobertura(pf, "INCÊNDIO")});
    const QStringList antes = linhasLidas(pf, "select * from seguros") + linhasLidas(pf, "select * from seguroscob");
    Edicao e(pf, r, s);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    // The table is missing only while the constructor runs. It is back before "Confirma", so the
    // save itself could succeed and the refusal has to come from the failed read the dialog
    // remembers.
    pf.exec("alter table " + tabela + " rename to fora_do_ar");
    frmAlteraSeguro d(nullptr, e.j.host());
    pf.exec("alter table fora_do_ar rename to " + tabela);
    d.show();
    QCOMPARE(rec.texts().size(), 1);
    QVERIFY(rec.last().text.startsWith(QStringLiteral("Não foi possível ler o arquivo de dados.")));
    // Not told that the line has no coverages.
    if (tabela == "coberturas")
        QVERIFY(child<QLabel>(&d, "Label14")->isHidden());
    digita(&d, "txtmodelo", " NOVA");
    clica(&d, "cmdConfirma");
    // The read error and then the refusal: the question "Pode gravar alterações ?" is not asked,
    // and the queued Yes is not used for it.
    QCOMPARE(rec.texts().size(), 2);
    QVERIFY2(rec.last().text.startsWith(QStringLiteral("Não é possível gravar: os dados desta janela não foram lidos "
                                                       "por inteiro")),
             qPrintable(rec.last().text));
    QVERIFY(d.isVisible());
    QVERIFY(!Rotinas::wl_gravou);
    QCOMPARE(linhasLidas(pf, "select * from seguros") + linhasLidas(pf, "select * from seguroscob"), antes);
}

// Another workstation saved the coverage amounts after this edit read
// them: "Confirma" refuses rather than write its own over them.
void TstAlteraSeguro::coberturasDeOutraEstacaoNaoSaoSobrescritas()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_ramo(pf, r, 2);
    pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 100, 0)", {s, cobertura(pf, "ROUBO")});
    Edicao e(pf, r, s);
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Written past the dialog, which has already read 100 for this coverage.
    pf.exec("update seguroscob set valor = 555");
    // Taken after the other station's change: the expected result is its 555, not the 100 this
    // dialog read.
    const QStringList antes = linhasLidas(pf, "select * from seguros") + linhasLidas(pf, "select * from seguroscob");
    digita(&d, "txtmodelo", " NOVA");
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes); // "Pode gravar alterações ?"
    clica(&d, "cmdConfirma");
    // The second message, after the question: the comparison with the stored lines is made at the
    // save, once the user has said yes. value(1) gives an empty text if there is no second
    // message, so the check fails without a crash.
    QCOMPARE(rec.texts().value(1), QStringLiteral("As coberturas do seguro foram alteradas por outra estação; a alteração "
                                                  "não foi gravada."));
    QVERIFY(!Rotinas::wl_gravou);
    QCOMPARE(linhasLidas(pf, "select * from seguros") + linhasLidas(pf, "select * from seguroscob"), antes);
}

void TstAlteraSeguro::cancela()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_auto(pf, r);
    Edicao e(pf, r, s);
    MessageRecorder rec;
    frmAlteraSeguro d(nullptr, e.j.host());
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    digita(&d, "txtmodelo", "X");
    // Focus is moved off the first field so that its return to mskInicio after the refused cancel
    // can be seen.
    child<QLineEdit>(&d, "txtChassi")->setFocus();
    // No answer is queued, so the recorder gives No and the dialog must stay open with the typed
    // text.
    clica(&d, "cmdCancela");
    QCOMPARE(rec.last().text, QStringLiteral("Pode sair sem gravar alterações ?"));
    QCOMPARE(rec.last().title, QStringLiteral("Cancela Alteração"));
    QCOMPARE(rec.last().answer, ui::Answer::No);
    QVERIFY(d.isVisible());
    QVERIFY(child<MaskedBox>(&d, "mskInicio")->hasFocus());
    QCOMPARE(texto(&d, "txtmodelo"), QStringLiteral("UNOX"));
    rec.answer(ui::Answer::Yes);
    clica(&d, "cmdCancela");
    QVERIFY(!d.isVisible());
    QCOMPARE(pf.scalar("select modelo from seguros").toString(), QStringLiteral("UNO"));
    QVERIFY(!Rotinas::wl_gravou);
}

// Goes through a whole endorsement from the client picker: the warning, the emptied vehicle
// fields, the history text, the new vehicle and the save.
void TstAlteraSeguro::endossoPeloSeletor()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    const qint64 s = apolice_auto(pf, r);
    // The model year and chassis are empty so that the history text can be seen to skip them,
    // while the manufacture year, plate and doors are listed. The earlier text ' antigo' must stay
    // in front.
    pf.exec("update seguros set anofab = '2001', anomod = '', chassi = '', portas = '4', endossos = ' antigo' where codigo = ?", {s});
    lancamentos(pf, s, r.porto, r.produtor);
    // Fixes the date that goes into the history text, 05/03/2004.
    FixedToday hoje(QDate(2004, 3, 5));
    // The picker reads this mode: 2 opens the policy for an endorsement, 1 for a plain edit.
    Rotinas::wn_modo_selecao = 2;
    ModalDriver modal;
    MessageRecorder rec;
    frmSelecionaCliente picker;
    picker.show();
    QCOMPARE(picker.dtaSeguros->recordCount(), 1);
    const QString aviso = QStringLiteral(
        "Na próxima tela, digite os dados do novo veículo. As informações referentes ao veículo anterior serão "
        "automaticamente cadastradas no Histórico de Endossos, na Guia OUTRAS INFORMAÇÕES.");
    // The click on "Seleciona" does not return until the modal dialog closes, so the work on that
    // dialog is queued beforehand and runs while it is open.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmAlteraSeguro"));
        // The warning comes before the dialog shows.
        QCOMPARE(rec.texts(), QStringList{aviso});
        QCOMPARE(child<QComboBox>(d, "cmbMarcas")->currentIndex(), -1);
        QCOMPARE(texto(d, "txtmodelo"), QString());
        QCOMPARE(texto(d, "mskPlaca"), QString());
        QCOMPARE(texto(d, "txtanofab"), QString());
        QCOMPARE(texto(d, "txtportas"), QString());
        QCOMPARE(texto(d, "txtEndossos"),
                 QStringLiteral(" antigo Endosso de substituição em 05/03/2004 - Veículo Anterior: FIAT - UNO - Ano "
                                "Fabricação: 2001 - Placa: KLM-5830 - Portas: 4"));
        // Only the vehicle is emptied; the amounts of the policy stay.
        QCOMPARE(texto(d, "mskIS"), QStringLiteral("131.072,01"));
        QVERIFY(!child<QGroupBox>(d, "fraRamo")->isEnabled());
        // The new vehicle, and a new insurer and producer.
        clica(d, "cmdConfirma");
        QCOMPARE(rec.last().text, QStringLiteral("Selecione uma marca para o veículo."));
        // Entry 1 is VW, after FIAT.
        escolhe(d, "cmbMarcas", 1);
        digita(d, "txtmodelo", "GOL");
        // Typed in lower case without the hyphen; it is stored as XYZ-9876.
        digita(d, "mskPlaca", "xyz9876");
        escolhe(d, "cmbSeguradoras", 0);
        escolhe(d, "cmbProdutores", 0);
        // The answers are used in the order they are queued: Yes to the save, No to the commission
        // question.
        rec.answer(ui::Answer::Yes);
        rec.answer(ui::Answer::No);
        clica(d, "cmdConfirma");
    });
    clica(&picker, "cmdSeleciona");
    // Shows that the queued work really ran; otherwise its checks would have been skipped without
    // notice.
    QCOMPARE(modal.pending(), 0);
    // No producer warning in the endorsement; then the commission question.
    QCOMPARE(rec.texts(), (QStringList{aviso, "Selecione uma marca para o veículo.", "Pode gravar alterações ?",
                                       "Deseja lançar comissão para o endosso ?"}));
    QVERIFY(Rotinas::wl_gravou);
    QCOMPARE(linhasLidas(pf, "select marca, modelo, placa, anofab, seguradora, endossos from seguros"),
             QStringList{QString::number(r.vw) + "|GOL|XYZ-9876||" + QString::number(r.allianz)
                         + "| antigo Endosso de substituição em 05/03/2004 - Veículo Anterior: FIAT - UNO - Ano "
                           "Fabricação: 2001 - Placa: KLM-5830 - Portas: 4"});
    // Postings and commissions keep the old insurer and producer.
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from cabproducao where seguradora = %1 and codprodutor = %2").arg(r.porto).arg(r.produtor)).toInt(), 4);
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes where seguradora = %1 and ramo = 2").arg(r.porto)).toInt(), 4);
    // The picker's list shows the edited row.
    QCOMPARE(picker.dtaSeguros->text("Descrição"), QStringLiteral("GOL"));
    // The flags outlive this test, so they go back to neutral for the next ones.
    Rotinas::wn_modo_selecao = 0;
    Rotinas::wl_modo_endosso = false;
}

// A cancelled endorsement leaves the row as it was, and a plain edit opened next shows no trace of
// it.
void TstAlteraSeguro::endossoCanceladoNaoGrava()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    apolice_auto(pf, r);
    const QStringList antes = linhasLidas(pf, "select * from seguros");
    Rotinas::wn_modo_selecao = 2;
    ModalDriver modal;
    MessageRecorder rec;
    frmSelecionaCliente picker;
    picker.show();
    modal.onNext([&](QDialog *d) {
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdCancela");
    });
    clica(&picker, "cmdSeleciona");
    QCOMPARE(modal.pending(), 0);
    // There is no Edicao here to clear the flag, so in a full run this also covers a true left by
    // the test before.
    QVERIFY(!Rotinas::wl_gravou);
    QCOMPARE(linhasLidas(pf, "select * from seguros"), antes);
    // The endorsement's warning, then "Cancela" asks though nothing was typed.
    QCOMPARE(rec.texts().size(), 2);
    QCOMPARE(rec.texts().last(), QStringLiteral("Pode sair sem gravar alterações ?"));
    // A plain edit afterwards: no warning, no preparation.
    Rotinas::wn_modo_selecao = 1;
    Rotinas::wl_modo_endosso = false;
    rec.clear();
    // This time the dialog is opened by name and not by the picker's button, so the mode and the
    // calling window are set by hand first.
    Rotinas::wo_chamador_seguro = &picker;
    modal.onNext([&](QDialog *d) {
        // The stored model is shown again: the fields emptied for the endorsement were not kept.
        QCOMPARE(texto(d, "txtmodelo"), QStringLiteral("UNO"));
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdCancela");
    });
    QVERIFY(janelas::abre("frmAlteraSeguro", &picker));
    QCOMPARE(rec.texts(), QStringList{"Pode sair sem gravar alterações ?"});
    Rotinas::wn_modo_selecao = 0;
}

// Starts from the main window's menu. The test sets no mode itself, so the emptied vehicle fields
// show that the menu action chose the endorsement.
void TstAlteraSeguro::endossoPeloMenu()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    apolice_auto(pf, r);
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    QVERIFY(child<QAction>(&w, "mnuEndosso")->isEnabled());
    ModalDriver modal;
    MessageRecorder rec;
    modal.onNext([&](QDialog *picker) {
        // Queued from inside the picker's own work, before the click that opens the second dialog.
        // The picker is closed only after that dialog has been cancelled.
        modal.onNext([&](QDialog *d) {
            QCOMPARE(texto(d, "txtmodelo"), QString());
            QVERIFY(texto(d, "txtEndossos").contains(QStringLiteral("Veículo Anterior: FIAT - UNO")));
            rec.answer(ui::Answer::Yes);
            clica(d, "cmdCancela");
        });
        clica(picker, "cmdSeleciona");
        clica(picker, "cmdSair");
    });
    w.executa("mnuEndosso");
    // The names come in the order the dialogs opened.
    QCOMPARE(modal.shown(), (QStringList{"frmSelecionaCliente", "frmAlteraSeguro"}));
    QCOMPARE(rec.texts().first().left(30), QStringLiteral("Na próxima tela, digite os dad"));
    QCOMPARE(pf.scalar("select modelo from seguros").toString(), QStringLiteral("UNO"));
}

// The generated moc code is included after this line because the Q_OBJECT class is declared in a
// .cpp file and not in a header.
DALMOR_TEST_MAIN(TstAlteraSeguro)
#include "tst_altera_seguro.moc"
