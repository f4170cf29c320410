/*
 * Drives the dialog that adds an insurance policy the way a user would, with keys, clicks and
 * focus changes, then checks widget texts, recorded messages and database rows. Each test works on
 * its own ProgramFolder, and many get the folder, registers, list window, message recorder and
 * shown dialog together from Novo. Answers are queued in the recorder, and handlers in
 * ModalDriver, before the click that needs them, because that click runs the whole exchange before
 * it returns. After a save, the rows in seguros and seguroscob must agree with what was typed;
 * after a refusal, nothing may have been stored.
 */
#include "apolices_teste.h"

#include "common/listas_vazias.h"
#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/help/helpwindow.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"
#include "clients/frmClientes.h"
#include "policies/frmIncluiSeguro.h"
#include "shell/janelas.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

using namespace testsupport;
using namespace apolicesteste;
using widgets::MaskedBox;

namespace {

// The fields every valid Auto policy needs.
void preenche_auto(QWidget *d, const QString &inicio = QStringLiteral("10032023"),
                   const QString &final = QStringLiteral("10032024"))
{
    // The default dates lie exactly twelve months apart, 10/03/2023 to 10/03/2024, so a plain call
    // brings no question about the length of the cover. A test that passes other dates may have to
    // expect that question, or a date message, before the final confirmation.
    digita(d, "mskInicio", inicio);
    // Over whatever entering the box proposed.
    child<MaskedBox>(d, "mskFinal")->setText(final);
    // The indexes count in lists sorted by name: with the test registers, insurer 1 is read back
    // as r.porto and brand 0 as r.fiat in incluiAutoComTudo. A new register entry that sorts
    // earlier would shift these choices and break the tests that read the codes back.
    escolhe(d, "cmbSeguradoras", 1);
    escolhe(d, "cmbProdutores", 1);
    escolhe(d, "cmbMarcas", 0);
    digita(d, "txtmodelo", "UNO MILLE");
}

// Gives null while no window of the application is active, and the Enter-chain tests dereference
// the result. They therefore depend on Novo having waited for the dialog to become active.
QWidget *foco()
{
    return QApplication::focusWidget();
}

// A new-policy dialog over the test registers, shown and active.
struct Novo {
    // The declaration order is the construction order: the registers need the folder, the list
    // window needs both, and the dialog needs the window's host and the client. The recorder
    // stands before the dialog so that messages raised while the dialog is being built are caught
    // too. Destruction runs the other way, so the dialog goes before everything it uses.
    ProgramFolder pf;
    Registros r;
    Janela j;
    MessageRecorder rec;
    frmIncluiSeguro d;
    Novo()
        : r(registros(pf))
        , j(pf, r.cliente)
        , d(nullptr, j.host(), r.cliente)
    {
        // Focus checks and key events aimed at the focus widget work only in an active window. A
        // QVERIFY here would merely leave the constructor, with the test running on, so a failed
        // activation is printed as a warning and then shows up in the test's own focus checks.
        d.show();
        if (!QTest::qWaitForWindowActive(&d))
            qWarning("the dialog did not become active");
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test: it fills the rows for the slot of the same name, which then runs once per row, so a
// pair must be renamed together.
class TstIncluiSeguro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void abreComoAuto();
    void umaEntradaEscolhida();
    void leituraQueFalhaEDita();
    void validacoesEmOrdem();
    void registroVazioDizOndeCadastrar();
    void registrosVaziosDitosAoAbrir_data();
    void registrosVaziosDitosAoAbrir();
    void incluiAutoComTudo();
    void incluiCadaRamo_data();
    void incluiCadaRamo();
    void autoDepoisDeOutroRamoSemCoberturas();
    void semRenovacao();
    void vigenciaDozeMeses_data();
    void vigenciaDozeMeses();
    void limitesDasDatas_data();
    void limitesDasDatas();
    void saidaInvalidaEmOutroRamo();
    void cadeiaEnterAuto();
    void cadeiaEnterOutroRamo();
    void filtrosDeTeclas();
    void listasAoSair();
    void calendarios();
    void caixaDaGrade();
    void trocaDeRamo();
    void falhaNaGravacaoDesfazTudo();
    void cancela();
    void emojiNoLimiteFicaInteiro();
    void pelaJanelaDeSeguros();
    void cabeNaTela_data();
    void cabeNaTela();
    void celulaAcimaDoMaiorValor();
    void caixaAcompanhaAGrade();
};

void TstIncluiSeguro::abreComoAuto()
{
    Novo n;
    // The five names bind to Novo's members by position, not by name, so reordering or adding a
    // member there means changing this line in every test that has it. The reference matters as
    // well: without it the binding would try to copy the dialog.
    auto &[pf, r, j, rec, d] = n;
    QCOMPARE(d.windowTitle(), QStringLiteral("Novo Seguro"));
    QCOMPARE(d.wc_ramo, QStringLiteral("1"));
    QCOMPARE(child<QTabWidget>(&d, "sstSeguros")->currentIndex(), 0);
    QCOMPARE(child<QTabWidget>(&d, "sstSeguros")->tabText(1), QStringLiteral("Outras Informações"));
    QVERIFY(child<MaskedBox>(&d, "mskInicio")->hasFocus());
    QVERIFY(child<QRadioButton>(&d, "optAuto")->isChecked());
    QVERIFY(child<QGroupBox>(&d, "Frame4")->isEnabled());
    QVERIFY(child<QRadioButton>(&d, "optCompreensiva")->isChecked());
    QVERIFY(child<QRadioButton>(&d, "optMercado")->isChecked());
    QVERIFY(child<QRadioButton>(&d, "optSinistro_nao")->isChecked());
    QVERIFY(child<QRadioButton>(&d, "optVeiculo")->isChecked());
    QCOMPARE(child<QLabel>(&d, "lblValor")->text(), QStringLiteral("Fator de Ajuste"));
    // isVisible is true only when the parents are shown too, so this check and the similar ones
    // below have meaning only after Novo has shown the dialog. On a dialog that was never shown,
    // the negated check would pass for the wrong reason.
    QVERIFY(!child<QCheckBox>(&d, "chkVigencia")->isVisible());
    QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("__/__/____"));
    QCOMPARE(texto(&d, "txtHelp"), QStringLiteral("7141"));
    // Names in their order; two of each: nothing chosen.
    auto *seg = child<QComboBox>(&d, "cmbSeguradoras");
    QCOMPARE(seg->itemText(0), QStringLiteral("ALLIANZ"));
    // cmbSEG runs parallel to cmbSeguradoras: the same row holds the insurer's code in one and its
    // name in the other. The two must be filled in the same order, or a chosen name would go with
    // another insurer's code.
    QCOMPARE(child<QComboBox>(&d, "cmbSEG")->itemText(0), QString::number(r.allianz));
    QCOMPARE(seg->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(&d, "cmbProdutores")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(&d, "cmbMarcas")->currentIndex(), -1);
    // One entry for "Não informado" plus the classes 00 to 20 makes 22, so a class sits one place
    // after its number: class 20 at index 21, and class 05 at index 6, which is how
    // incluiAutoComTudo picks it.
    QCOMPARE(child<QComboBox>(&d, "cmbBonus")->count(), 22);
    QCOMPARE(child<QComboBox>(&d, "cmbBonus")->currentText(), QStringLiteral("Não informado"));
    QCOMPARE(child<QComboBox>(&d, "cmbBonus")->itemText(21), QStringLiteral("20"));
    QCOMPARE(child<QComboBox>(&d, "cmbCor")->count(), 16);
    QCOMPARE(child<QComboBox>(&d, "cmbCor")->currentText(), QStringLiteral("Não informado"));
    QCOMPARE(child<QComboBox>(&d, "cmbKitGas")->currentText(), QStringLiteral("Sem kit gás"));
    // The gas kit is a list only.
    QVERIFY(!child<QComboBox>(&d, "cmbKitGas")->isEditable());
    // Help opens the dialog's topic.
    QVERIFY(QFileInfo::exists(pastaAjuda() + QStringLiteral("/7141.html")));
    // Another topic is requested first, so that the 7141 found afterwards can only come from the
    // click on cmdAjuda and not from a topic left over from before.
    help::showTopic(1);
    clica(&d, "cmdAjuda");
    QCOMPARE(help::lastRequestedTopic(), 7141);
}

void TstIncluiSeguro::umaEntradaEscolhida()
{
    ProgramFolder pf;
    const qint64 cliente = pf.insert("insert into clientes (nome) values ('X')");
    pf.exec("insert into seguradoras (nome) values ('ÚNICA')");
    pf.exec("insert into marcas (nome) values ('FIAT')");
    pf.exec("insert into marcas (nome) values ('GM')");
    Janela j(pf, cliente);
    // The dialog is never shown here, so what the checks find was chosen in its constructor. A
    // list with a single entry comes up with that entry selected; with two or more entries the
    // index stays at -1 and the user has to choose.
    frmIncluiSeguro d(nullptr, j.host(), cliente);
    // One insurer and the brokerage alone: chosen; two brands: none.
    QCOMPARE(child<QComboBox>(&d, "cmbSeguradoras")->currentText(), QStringLiteral("ÚNICA"));
    QCOMPARE(child<QComboBox>(&d, "cmbProdutores")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(&d, "cmbMarcas")->currentIndex(), -1);
}

void TstIncluiSeguro::leituraQueFalhaEDita()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    // The table is renamed only after registros has filled it, so the read of the brands fails
    // while the other registers stay readable. The recorder has to exist before the dialog, since
    // the message is raised during construction.
    pf.exec("alter table marcas rename to marcas_velhas");
    Janela j(pf, r.cliente);
    MessageRecorder rec;
    frmIncluiSeguro d(nullptr, j.host(), r.cliente);
    QCOMPARE(rec.texts().size(), 1);
    QVERIFY(rec.last().text.startsWith(QStringLiteral("Não foi possível ler o arquivo de dados.")));
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    // One failed read leaves its own list empty and does not stop the rest: the two insurers are
    // still loaded, and a single message is shown for the whole opening.
    QCOMPARE(child<QComboBox>(&d, "cmbMarcas")->count(), 0);
    QCOMPARE(child<QComboBox>(&d, "cmbSeguradoras")->count(), 2);
}

// The first Auto policy of a new office, with no brand registered: said
// as the form opens, then again by the brand box as soon as it is reached;
// typing there is never dropped unsaid, and Confirma brings the box's tab
// forward with the same words.
void TstIncluiSeguro::registroVazioDizOndeCadastrar()
{
    ProgramFolder pf;
    Registros r = registros(pf);
    pf.exec("delete from marcas");
    Janela j(pf, r.cliente);
    MessageRecorder rec;
    frmIncluiSeguro d(nullptr, j.host(), r.cliente);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    const QString aviso = listas::aviso_vazia(listas::Cadastro::Marcas);
    QVERIFY(aviso.contains("CADASTROS AUXILIARES / MARCAS DE VEÍCULOS"));
    // The notice may arrive a little after the window becomes active, so the comparison is retried
    // while events are processed. The list is then cleared, so that the checks below count only
    // what reaching the brand box brings.
    QTRY_COMPARE(rec.texts(), QStringList{aviso});
    rec.clear();
    auto *marcas = child<QComboBox>(&d, "cmbMarcas");
    QCOMPARE(marcas->count(), 0);
    // The brand box is reached with a real Tab key from the field before it, not with setFocus, so
    // the notice is tested along the path a user takes. Processing events afterwards lets a notice
    // that was posted rather than shown at once come through.
    child<QComboBox>(&d, "cmbProdutores")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(rec.texts(), QStringList{aviso});
    // Said once while the user stays; the typing is not taken.
    QTest::keyClicks(QApplication::focusWidget(), "FIAT");
    QCOMPARE(rec.texts(), QStringList{aviso});
    QCOMPARE(marcas->currentText(), QString());
    // Left and reached again with a click: said again.
    child<QLineEdit>(&d, "txtmodelo")->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(marcas, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(rec.texts(), (QStringList{aviso, aviso}));
    // Confirma on the second tab: the brand's tab comes forward.
    rec.clear();
    // Everything that is checked before the brand gets a valid value, so the brand is the first
    // thing Confirma can object to. The model is still empty at this point, which is fine because
    // it is checked after the brand.
    digita(&d, "mskInicio", "10032023");
    child<MaskedBox>(&d, "mskFinal")->setText("10032024");
    escolhe(&d, "cmbSeguradoras", 1);
    escolhe(&d, "cmbProdutores", 1);
    auto *tabs = child<QTabWidget>(&d, "sstSeguros");
    tabs->setCurrentIndex(1);
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{aviso});
    QCOMPARE(tabs->currentIndex(), 0);
    // In an editable combo box the keyboard focus may be reported on the inner line edit instead
    // of on the box, so either one counts.
    QVERIFY(marcas->hasFocus() || marcas->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(d.isVisible());
}

// The registers a line needs are said empty as the form opens on Auto,
// before the dates, insurer and plate are typed for nothing; in one
// message, and not again when the user passes through other lines.
void TstIncluiSeguro::registrosVaziosDitosAoAbrir_data()
{
    QTest::addColumn<QStringList>("vazias");
    QTest::addColumn<QList<int>>("ditos");
    // The enum values travel through the data table as plain ints, a type QTest::addColumn takes
    // without any registration, and are cast back to listas::Cadastro when the expected text is
    // built.
    const int seguradoras = int(listas::Cadastro::Seguradoras);
    const int marcas = int(listas::Cadastro::Marcas);
    QTest::newRow("tudo cadastrado") << QStringList{} << QList<int>{};
    QTest::newRow("sem marcas") << QStringList{"marcas"} << QList<int>{marcas};
    QTest::newRow("sem seguradoras") << QStringList{"seguradoras"} << QList<int>{seguradoras};
    // The tables are listed here in the opposite order to the expected notices. It shows that the
    // message follows a fixed order, insurers first and then brands, whatever order the registers
    // were emptied in.
    QTest::newRow("sem seguradoras nem marcas") << QStringList{"marcas", "seguradoras"}
                                                << QList<int>{seguradoras, marcas};
}

void TstIncluiSeguro::registrosVaziosDitosAoAbrir()
{
    QFETCH(QStringList, vazias);
    QFETCH(QList<int>, ditos);
    ProgramFolder pf;
    Registros r = registros(pf);
    for (const QString &tabela : vazias)
        pf.exec("delete from " + tabela);
    Janela j(pf, r.cliente);
    MessageRecorder rec;
    frmIncluiSeguro d(nullptr, j.host(), r.cliente);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QStringList avisos;
    for (int c : ditos)
        avisos << listas::aviso_vazia(listas::Cadastro(c));
    // Several empty registers give one message, their texts joined by a blank line. With nothing
    // empty the expected list has no entries at all, which is different from a list holding one
    // empty text.
    const QStringList esperado = avisos.isEmpty() ? QStringList() : QStringList{avisos.join("\n\n")};
    // When no notice is expected, this succeeds at once, before a late message could arrive. That
    // case is really covered by the second comparison at the end, which runs after the events have
    // been processed.
    QTRY_COMPARE(rec.texts(), esperado);
    // Nothing typed yet: the start date still waits.
    QVERIFY(child<MaskedBox>(&d, "mskInicio")->isEmpty());
    // The round ends on Auto again, the line whose empty registers were announced on opening, so a
    // notice tied to the change of line would be repeated here and make the list longer.
    for (const char *ramo : {"optResidencia", "optVida", "optAuto"})
        child<QRadioButton>(&d, ramo)->click();
    QCoreApplication::processEvents();
    QCOMPARE(rec.texts(), esperado);
}

void TstIncluiSeguro::validacoesEmOrdem()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    auto *tabs = child<QTabWidget>(&d, "sstSeguros");
    // Each entry is the message brought by one step below, in the order Confirma makes its checks:
    // start, end, exit date, insurer, producer, brand, model, length of cover, plate, final
    // confirmation. A step that repairs one field lets the next click get as far as the next
    // message. The length question appears three times because it comes before the plate check and
    // is asked anew on each attempt.
    const QStringList esperadas{
        "Data de início de vigência inválida.",
        "Data de início de vigência inválida. A data deve estar entre 01/01/1980 e 31/12/2050.",
        "Data de final de vigência inválida.",
        "Data de saída do veículo inválida. A data deve estar entre 01/01/1900 e 31/12/2050.",
        "Selecione uma Seguradora.",
        "Selecione um produtor.",
        "Selecione uma marca para o veículo.",
        "Deve ser informado o modelo do veículo para inclusão.",
        "A vigência parece estar incorreta, pois não apresenta um período de 12 meses. Você deseja incluir o seguro mesmo assim ?",
        "A vigência parece estar incorreta, pois não apresenta um período de 12 meses. Você deseja incluir o seguro mesmo assim ?",
        "A placa do veículo está incompleta. Caso não tenha a placa, deixe o campo vazio.",
        "A vigência parece estar incorreta, pois não apresenta um período de 12 meses. Você deseja incluir o seguro mesmo assim ?",
        "Pode incluir seguro ?",
    };
    clica(&d, "cmdConfirma");
    QVERIFY(child<MaskedBox>(&d, "mskInicio")->hasFocus());
    digita(&d, "mskInicio", "31121979");
    clica(&d, "cmdConfirma");
    child<MaskedBox>(&d, "mskInicio")->clear();
    digita(&d, "mskInicio", "01032023");
    // The end proposed on entering it, then overwritten with no real day.
    child<MaskedBox>(&d, "mskFinal")->setFocus();
    QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("01/03/2024"));
    child<MaskedBox>(&d, "mskFinal")->setText("31/02/2024");
    clica(&d, "cmdConfirma");
    QVERIFY(child<MaskedBox>(&d, "mskFinal")->hasFocus());
    child<MaskedBox>(&d, "mskFinal")->clear();
    // From 01/03/2023 to 01/06/2024 is fifteen months, a real date inside the range, so the end
    // date now passes the date checks. The question about twelve months is left for later, after
    // the required fields have been filled in.
    digita(&d, "mskFinal", "01062024");
    // The exit date lies on the second tab: it comes forward.
    tabs->setCurrentIndex(1);
    digita(&d, "mskDtsaida", "31121899");
    tabs->setCurrentIndex(0);
    clica(&d, "cmdConfirma");
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(child<MaskedBox>(&d, "mskDtsaida")->hasFocus());
    child<MaskedBox>(&d, "mskDtsaida")->clear();
    // 01/01/1900 is the first exit date allowed, one day after the 31/12/1899 that was just
    // refused. With it the dates are settled and the next click gets to the insurer.
    digita(&d, "mskDtsaida", "01011900");
    digita(&d, "txtmodelo", "");
    clica(&d, "cmdConfirma");
    escolhe(&d, "cmbSeguradoras", 0);
    clica(&d, "cmdConfirma");
    escolhe(&d, "cmbProdutores", 1);
    clica(&d, "cmdConfirma");
    escolhe(&d, "cmbMarcas", 1);
    clica(&d, "cmdConfirma");
    QVERIFY(child<QLineEdit>(&d, "txtmodelo")->hasFocus());
    digita(&d, "txtmodelo", "GOL");
    // Fifteen months: asked; No writes nothing and asks again next time.
    rec.answer(ui::Answer::No);
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.last().title, QStringLiteral("Vigência"));
    QCOMPARE(rec.last().icon, ui::Icon::None);
    QCOMPARE(rec.last().buttons, ui::Buttons::YesNo);
    rec.answer(ui::Answer::Yes);
    // Yes is queued for the length question, which comes first; only then is the plate looked at.
    // With three letters and two digits it is neither empty nor full, so it is refused after the
    // question has been answered.
    digita(&d, "mskPlaca", "ABC12");
    clica(&d, "cmdConfirma");
    child<MaskedBox>(&d, "mskPlaca")->clear();
    digita(&d, "mskPlaca", "abc1234");
    // Two answers for two questions in a row: Yes accepts the fifteen months, No refuses the final
    // confirmation. The order of these two lines is the order in which the questions will take
    // them.
    rec.answer(ui::Answer::Yes);
    rec.answer(ui::Answer::No);
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts(), esperadas);
    QCOMPARE(rec.last().title, QStringLiteral("Confirma Inclusão"));
    QCOMPARE(rec.last().icon, ui::Icon::None);
    // The first eight messages are plain refusals and share one title and icon. From the ninth on
    // the list mixes in questions, which have titles of their own and no icon.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(rec.messages()[i].title, QStringLiteral("Aviso"));
        QCOMPARE(rec.messages()[i].icon, ui::Icon::Exclamation);
    }
    // A No to the final confirmation keeps the dialog open and goes back to the beginning, first
    // tab and start date, with nothing written and no row in the policy list.
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(child<MaskedBox>(&d, "mskInicio")->hasFocus());
    QVERIFY(d.isVisible());
    QCOMPARE(pf.scalar("select count(*) from seguros").toInt(), 0);
    QCOMPARE(j.dtaSeguros.recordCount(), 0);
}

void TstIncluiSeguro::incluiAutoComTudo()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    // An older policy gives the list a row before the dialog opens. The checks at the end can then
    // tell the new policy being made current from its merely being the only row there is.
    pf.exec("insert into seguros (cliente, ramo, modelo) values (?, 1, 'ANTERIOR')", {r.cliente});
    Janela j(pf, r.cliente);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmIncluiSeguro d(nullptr, j.host(), r.cliente);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    preenche_auto(&d);
    child<QRadioButton>(&d, "optRCF")->setChecked(true);
    child<QRadioButton>(&d, "optDeterminado")->setChecked(true);
    QCOMPARE(child<QLabel>(&d, "lblValor")->text(), QStringLiteral("Valor Segurado"));
    child<QRadioButton>(&d, "optSinistro_sim")->setChecked(true);
    digita(&d, "mskPlaca", "kpq5870");
    QCOMPARE(child<MaskedBox>(&d, "mskPlaca")->displayText(), QStringLiteral("KPQ-5870"));
    digita(&d, "txtChassi", "9BW123");
    digita(&d, "txtanofab", "2019");
    digita(&d, "txtanomod", "2020");
    digita(&d, "txtportas", "4");
    // These amounts need more than single precision. From 131072 upward a 32-bit float moves in
    // steps of 1/64, so 131072,01 would come back as 131072.015625 and fail the comparison below.
    digita(&d, "mskIS", "131072,01");
    digita(&d, "mskDM", "1234567,89");
    digita(&d, "mskDC", "0,5");
    digita(&d, "mskFranquia", "2500");
    digita(&d, "mskCarroceria", "131073");
    digita(&d, "mskAppMorte", "150000,55");
    digita(&d, "mskAppInv", "140000,45");
    digita(&d, "mskAppDmh", "9999,99");
    digita(&d, "mskDmorais", "200001,01");
    child<QPlainTextEdit>(&d, "txtobs")->setPlainText("linha 1\nlinha 2");
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    // Leaving a box shows its amount formatted.
    QCOMPARE(texto(&d, "mskIS"), QStringLiteral("131.072,01"));
    digita(&d, "txtProposta", "P-77");
    digita(&d, "txtApolice", "AP 1");
    digita(&d, "txtItem", "12");
    digita(&d, "txtSucursal", "S1");
    digita(&d, "txtCi", "CI9");
    digita(&d, "txtCr", "CR8");
    // Index 6 is class 05, stored as the text "05" with its leading zero. The colour is stored as
    // its name, the gas kit as its index in the list.
    escolhe(&d, "cmbBonus", 6);
    escolhe(&d, "cmbCor", 14);
    child<QComboBox>(&d, "cmbKitGas")->setCurrentIndex(2);
    digita(&d, "mskValorKitgas", "131072,99");
    // cmbKitGas, chkVidros and chkLanternas are set while one box of the group, retrovisores, is
    // left alone, so the stored 1, 0, 1 would expose flags written to each other's columns.
    child<QCheckBox>(&d, "chkVidros")->setChecked(true);
    child<QCheckBox>(&d, "chkLanternas")->setChecked(true);
    digita(&d, "txtClausulas", "CL");
    child<QCheckBox>(&d, "chkZero")->setChecked(true);
    digita(&d, "txtNf", "NF1");
    digita(&d, "mskValornf", "654321,09");
    digita(&d, "mskDtsaida", "05032023");
    digita(&d, "txtConcessionaria", "CONC");
    digita(&d, "txtVistoria", "V1");
    digita(&d, "txtRenavam", "0123456789");
    child<QRadioButton>(&d, "optCaminhao")->setChecked(true);
    child<QPlainTextEdit>(&d, "txtEndossos")->setPlainText("hist");
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{"Pode incluir seguro ?"});
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));

    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query(
        "select ativo, cliente, inicio, final, naorenova, ramo, cobertura, tipois, sinistro, seguradora, produtor, "
        "marca, modelo, placa, chassi, anofab, anomod, portas, \"is\", dm, dc, franquia, carroceria, appmorte, appinv, "
        "appdmh, dmorais, obs, proposta, apolice, item, sucursal, ci, cr, bonus, cor, vistoria, clausulas, renavam, "
        "zero, nf, valornf, dtsaida, concessionaria, kitgas, vidros, retrovisores, lanternas, valorkitgas, "
        "licenciamento, endossos, codigo from seguros where modelo = 'UNO MILLE'");
    QVERIFY(q.next());
    // The values stand in the same order as the columns of the select, and the loop pairs them by
    // index. A column added in the middle of one needs its value at the same place in the other;
    // codigo stays last, outside the list, because it is only known after the insert.
    const QVariantList esperado{
        "1", r.cliente, "2023-03-10", "2024-03-10", 0, 1, 3, 2, 1, r.porto, r.produtor, r.fiat, "UNO MILLE",
        "KPQ-5870", "9BW123", "2019", "2020", "4", 131072.01, 1234567.89, 0.5, 2500.0, 131073.0, 150000.55,
        140000.45, 9999.99, 200001.01, "linha 1\nlinha 2", "P-77", "AP 1", "12", "S1", "CI9", "CR8", "05",
        "Vermelho", "V1", "CL", "0123456789", "1", "NF1", 654321.09, "2023-03-05", "CONC", 2, 1, 0, 1, 131072.99,
        "2", "hist"};
    for (int i = 0; i < esperado.size(); ++i) {
        // Doubles are compared as numbers, since their text form may differ between the expected
        // value and the one read back. Everything else is compared as text, which also pins the
        // format: dates as 2023-03-10, and the plate with its hyphen.
        if (esperado[i].typeId() == QMetaType::Double)
            QCOMPARE(q.value(i).toDouble(), esperado[i].toDouble());
        else
            QCOMPARE(q.value(i).toString(), esperado[i].toString());
    }
    // The size of the expected list is the index of the first column it doesn't cover, which is
    // codigo.
    const qint64 codigo = q.value(esperado.size()).toLongLong();
    QCOMPARE(pf.scalar("select count(*) from seguroscob").toInt(), 0);
    // The new policy is the list's current row.
    QCOMPARE(j.dtaSeguros.recordCount(), 2);
    QCOMPARE(j.dtaSeguros.value("codigo").toLongLong(), codigo);
    QCOMPARE(j.dtaSeguros.text("Descrição"), QStringLiteral("UNO MILLE"));
}

void TstIncluiSeguro::incluiCadaRamo_data()
{
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<int>("ramo");
    QTest::addColumn<bool>("franquia");
    QTest::addColumn<QStringList>("coberturas");
    // The names stand in the order of their codes. The test relies on this when it pairs them by
    // position with grid rows and with coverage lines sorted by code. An empty list, as for
    // Empresa, means that the line has no grid.
    QTest::newRow("Residência") << "optResidencia" << 2 << true << QStringList{"INCÊNDIO", "ROUBO"};
    QTest::newRow("Empresa") << "optEmpresa" << 3 << true << QStringList{};
    QTest::newRow("Outros") << "optOutros" << 4 << true << QStringList{"EQUIPAMENTOS"};
    QTest::newRow("Condomínio") << "optCondominio" << 5 << true << QStringList{"PRÉDIO", "ELEVADORES"};
    QTest::newRow("Saúde") << "optSaude" << 6 << false << QStringList{"CONSULTAS", "INTERNAÇÃO"};
    QTest::newRow("Vida") << "optVida" << 7 << false << QStringList{"MORTE"};
    QTest::newRow("Previdência") << "optPrevidencia" << 8 << false << QStringList{"PLANO"};
}

void TstIncluiSeguro::incluiCadaRamo()
{
    QFETCH(QString, opcao);
    QFETCH(int, ramo);
    QFETCH(bool, franquia);
    QFETCH(QStringList, coberturas);
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    digita(&d, "mskInicio", "01022024");
    // Entering the empty end proposes a year after the start.
    child<MaskedBox>(&d, "mskFinal")->setFocus();
    QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("01/02/2025"));
    child<QRadioButton>(&d, opcao)->click();
    QCOMPARE(d.wc_ramo, QString::number(ramo));
    QCOMPARE(child<QLabel>(&d, "lblmodelo")->text(), QStringLiteral("Descrição"));
    auto *tabs = child<QTabWidget>(&d, "sstSeguros");
    QCOMPARE(tabs->tabText(1), QStringLiteral("Coberturas"));
    QVERIFY(!child<QGroupBox>(&d, "fraAuto")->isVisible());
    QVERIFY(!child<QComboBox>(&d, "cmbMarcas")->isVisible());
    QCOMPARE(child<QCheckBox>(&d, "chkVigencia")->isVisible(), ramo == 4 || ramo >= 6);
    escolhe(&d, "cmbSeguradoras", 0);
    escolhe(&d, "cmbProdutores", 0);
    // Description required; no brand, no plate check.
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.last().text, QStringLiteral("Deve ser informada a descrição do seguro para inclusão."));
    digita(&d, "txtmodelo", "IMÓVEL");
    tabs->setCurrentIndex(1);
    QCOMPARE(grade(&d)->isHidden(), coberturas.isEmpty());
    QCOMPARE(child<QLabel>(&d, "Label14")->isVisible(), coberturas.isEmpty());
    QList<std::pair<double, double>> valores;
    if (!coberturas.isEmpty()) {
        QCOMPARE(grade(&d)->rowCount(), coberturas.size());
        // The helpers celula and clica_celula count data rows from 1, whereas currentRow counts
        // from 0. Row 1 here is coberturas[0], and the second coverage is checked below as
        // currentRow 1.
        QCOMPARE(celula(&d, 1, 0), coberturas[0]);
        QCOMPARE(grade(&d)->horizontalHeaderItem(0)->text(), QStringLiteral("Descrição"));
        QCOMPARE(grade(&d)->isColumnHidden(2), !franquia);
        QVERIFY(grade(&d)->isColumnHidden(3));
        // Into the grid by Enter from the renewal code.
        digita(&d, "txtCr", "R");
        enter(child<QLineEdit>(&d, "txtCr"));
        auto *caixa = child<QLineEdit>(&d, "mskValor");
        QVERIFY(caixa->isVisible());
        QVERIFY(caixa->hasFocus());
        QTest::keyClicks(caixa, "150000,55");
        // The cell follows the box key by key and shows the amount formatted, while the box keeps
        // the raw typing. Enter is not needed for the amount to reach the grid; it only moves on
        // to the next cell.
        QCOMPARE(celula(&d, 1, 1), QStringLiteral("150.000,55"));
        enter(caixa);
        valores.append({150000.55, 0});
        // With a franchise column, Enter goes from the insured sum to the franchise of the same
        // row and only then to the next row. Without it, Enter goes straight down to the next
        // insured sum.
        if (franquia) {
            QTest::keyClicks(caixa, "1234,5");
            enter(caixa);
            valores.last().second = 1234.5;
        }
        if (coberturas.size() > 1) {
            // The next row's insured sum; left empty, the row is not stored.
            QCOMPARE(grade(&d)->currentRow(), 1);
            QCOMPARE(grade(&d)->currentColumn(), 1);
            if (franquia) {
                enter(caixa);
                QTest::keyClicks(caixa, "250");
                // The insured sum of this row stays empty and only the franchise gets 250, yet the
                // row must be stored, with 0 for the missing amount. One filled cell is enough to
                // keep a row.
                valores.append({0, 250});
            } else {
                QTest::keyClicks(caixa, "131072,01");
                valores.append({131072.01, 0});
            }
            enter(caixa);
            if (franquia) {
                // Enter on the last cell of the last row closes the box and hands the focus to the
                // proposal number, so the keyboard path leaves the grid instead of stopping or
                // starting over.
                QVERIFY(!caixa->isVisible());
                QVERIFY(child<QLineEdit>(&d, "txtProposta")->hasFocus());
            }
        } else if (!franquia) {
            QVERIFY(child<QLineEdit>(&d, "txtProposta")->hasFocus());
        }
    } else {
        digita(&d, "txtCr", "R");
        enter(child<QLineEdit>(&d, "txtCr"));
        QVERIFY(!child<QLineEdit>(&d, "mskValor")->isVisible());
    }
    QVERIFY(!child<QCheckBox>(&d, "chkVigencia")->isChecked());
    // The refusal for the missing description is dropped, so that the list compared after saving
    // holds the final confirmation alone. That also proves no question about twelve months came
    // up: 01/02/2024 to 01/02/2025 is a full year.
    rec.clear();
    rec.answer(ui::Answer::Yes);
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{"Pode incluir seguro ?"});
    QVERIFY(!d.isVisible());

    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select ramo, marca, placa, modelo, codigo, cobertura, tipois, \"is\", zero, dtsaida, "
                          "licenciamento, final, naorenova from seguros");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), ramo);
    // For a line other than Auto, the vehicle's own columns are not left to chance: brand 0,
    // plate, zero and exit date null, and the option groups at their first value, 1.
    QCOMPARE(q.value(1).toInt(), 0);
    QVERIFY(q.value(2).isNull());
    QCOMPARE(q.value(3).toString(), QStringLiteral("IMÓVEL"));
    QCOMPARE(q.value(5).toInt(), 1);
    QCOMPARE(q.value(6).toInt(), 1);
    QCOMPARE(q.value(7).toDouble(), 0.0);
    QVERIFY(q.value(8).isNull());
    QVERIFY(q.value(9).isNull());
    QCOMPARE(q.value(10).toString(), QStringLiteral("1"));
    QCOMPARE(q.value(11).toString(), QStringLiteral("2025-02-01"));
    QCOMPARE(q.value(12).toInt(), 0);
    const qint64 codigo = q.value(4).toLongLong();
    QSqlQuery l = c.query("select cobertura, valor, franq from seguroscob where seguro = ? order by cobertura", {codigo});
    // The lines come sorted by coverage code and are matched one by one with the amounts typed
    // above. The check after the loop makes sure there is no further line, so a coverage left
    // blank may not be stored as a row of zeros.
    for (int i = 0; i < valores.size(); ++i) {
        QVERIFY(l.next());
        QCOMPARE(l.value(0).toLongLong(), cobertura(pf, coberturas[i]));
        QCOMPARE(l.value(1).toDouble(), valores[i].first);
        QCOMPARE(l.value(2).toDouble(), valores[i].second);
    }
    QVERIFY(!l.next());
}

void TstIncluiSeguro::autoDepoisDeOutroRamoSemCoberturas()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    rec.answer(ui::Answer::Yes);
    preenche_auto(&d);
    // The Auto fields are filled first and stay valid behind the other line, so going back to Auto
    // lets the policy be confirmed without typing anything again.
    child<QRadioButton>(&d, "optResidencia")->click();
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    clica_celula(&d, 1, 1);
    QTest::keyClicks(child<QLineEdit>(&d, "mskValor"), "5000");
    QCOMPARE(celula(&d, 1, 1), QStringLiteral("5.000,00"));
    child<QRadioButton>(&d, "optAuto")->click();
    // Out of sight, the grid keeps what was typed.
    QCOMPARE(celula(&d, 1, 1), QStringLiteral("5.000,00"));
    QCOMPARE(child<QTabWidget>(&d, "sstSeguros")->tabText(1), QStringLiteral("Outras Informações"));
    QVERIFY(child<QGroupBox>(&d, "fraAutoDetalhe")->isVisible());
    QCOMPARE(child<QLabel>(&d, "lblmodelo")->text(), QStringLiteral("Modelo"));
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{"Pode incluir seguro ?"});
    // An Auto policy has no coverage lines.
    QCOMPARE(pf.scalar("select ramo from seguros").toInt(), 1);
    QCOMPARE(pf.scalar("select count(*) from seguroscob").toInt(), 0);
}

void TstIncluiSeguro::semRenovacao()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    rec.answer(ui::Answer::Yes);
    digita(&d, "mskInicio", "01012023");
    // Only day and month are typed, so ticking the box has to clear an unfinished date as well,
    // and the half-filled end may not bring a date message later.
    digita(&d, "mskFinal", "0101");
    child<QRadioButton>(&d, "optOutros")->click();
    auto *chk = child<QCheckBox>(&d, "chkVigencia");
    chk->click();
    QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("__/__/____"));
    QVERIFY(!child<MaskedBox>(&d, "mskFinal")->isEnabled());
    QVERIFY(!child<QAbstractButton>(&d, "cmdFinal")->isEnabled());
    // Vida keeps the box; Residência hides and clears it.
    child<QRadioButton>(&d, "optVida")->click();
    QVERIFY(chk->isVisible() && chk->isChecked());
    child<QRadioButton>(&d, "optResidencia")->click();
    QVERIFY(!chk->isVisible() && !chk->isChecked());
    QVERIFY(child<MaskedBox>(&d, "mskFinal")->isEnabled());
    // Residência cleared the tick, so the box must be ticked again here. The state is not
    // remembered and given back when a line that has the box returns.
    child<QRadioButton>(&d, "optPrevidencia")->click();
    chk->click();
    // Enter in the start goes straight to the insurer.
    enter(child<MaskedBox>(&d, "mskInicio"));
    QCOMPARE(foco(), child<QComboBox>(&d, "cmbSeguradoras"));
    escolhe(&d, "cmbSeguradoras", 0);
    escolhe(&d, "cmbProdutores", 0);
    // A single space counts as a description: only an empty text is refused, and the space is
    // stored as it was typed.
    digita(&d, "txtmodelo", " ");
    clica(&d, "cmdConfirma");
    // No end of cover, no twelve-month question.
    QCOMPARE(rec.texts(), QStringList{"Pode incluir seguro ?"});
    QCOMPARE(pf.scalar("select naorenova from seguros").toInt(), 1);
    QVERIFY(pf.scalar("select final from seguros").isNull());
    QCOMPARE(pf.scalar("select modelo from seguros").toString(), QStringLiteral(" "));
}

void TstIncluiSeguro::vigenciaDozeMeses_data()
{
    QTest::addColumn<QString>("final");
    QTest::addColumn<bool>("pergunta");
    // The row names give the difference in days between the date twelve months after the start,
    // here 01/01/2024, and the end. For 21/01/2024 that is -20 and for 12/12/2023 it is 20. Up to
    // 20 days either way pass without a question; 21 days bring it.
    QTest::newRow("-20") << "21012024" << false;
    QTest::newRow("20") << "12122023" << false;
    QTest::newRow("-21") << "22012024" << true;
    QTest::newRow("21") << "11122023" << true;
    // An end before the start is not refused as an invalid date. It falls under the same question,
    // as a cover that is far from twelve months long.
    QTest::newRow("antes do início") << "01012022" << true;
}

void TstIncluiSeguro::vigenciaDozeMeses()
{
    QFETCH(QString, final);
    QFETCH(bool, pergunta);
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    preenche_auto(&d, "01012023", final);
    // Unanswered, each question takes its default button: the doubtful
    // cover is stored only on a deliberate Sim, the confirmation on Enter.
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts().size(), 1);
    QCOMPARE(rec.last().title, pergunta ? QStringLiteral("Vigência") : QStringLiteral("Confirma Inclusão"));
    QCOMPARE(rec.last().answer, pergunta ? ui::Answer::No : ui::Answer::Yes);
    QCOMPARE(pf.scalar("select count(*) from seguros").toInt(), pergunta ? 0 : 1);
}

void TstIncluiSeguro::limitesDasDatas_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<QString>("mensagem");
    // Every accepted pair in this table spans exactly twelve months, so the first message of an
    // accepted row is the final confirmation. The exit date has a wider range than the cover,
    // starting in 1900 instead of 1980, and an empty one is allowed.
    QTest::newRow("início 01/01/1980") << "01011980" << "01011981" << "" << "";
    QTest::newRow("fim 31/12/2050") << "31122049" << "31122050" << "" << "";
    // A cover's dates run from 1980: the message names that range, not the calendar's.
    QTest::newRow("início 31/12/1979") << "31121979" << "31121980" << ""
                                       << "Data de início de vigência inválida. A data deve estar entre 01/01/1980 e 31/12/2050.";
    QTest::newRow("início 1975") << "01011975" << "01011976" << ""
                                 << "Data de início de vigência inválida. A data deve estar entre 01/01/1980 e 31/12/2050.";
    QTest::newRow("fim 1979") << "01011980" << "31121979" << ""
                              << "Data de final de vigência inválida. A data deve estar entre 01/01/1980 e 31/12/2050.";
    QTest::newRow("início 1850") << "01011850" << "01011851" << ""
                                 << "Data de início de vigência inválida. A data deve estar entre 01/01/1980 e 31/12/2050.";
    QTest::newRow("fim 01/01/2051") << "01012050" << "01012051" << ""
                                    << "Data de final de vigência inválida. A data deve estar entre 01/01/1980 e 31/12/2050.";
    QTest::newRow("fim 31/02") << "01032023" << "31022024" << "" << "Data de final de vigência inválida.";
    QTest::newRow("saída 01/01/1900") << "01032023" << "01032024" << "01011900" << "";
    QTest::newRow("saída 31/12/1899") << "01032023" << "01032024" << "31121899"
                                      << "Data de saída do veículo inválida. A data deve estar entre 01/01/1900 e 31/12/2050.";
    // An unfinished date and a day that does not exist, such as 31/02, get the short message
    // without a range. The message with the range is for real dates that lie outside it.
    QTest::newRow("saída incompleta") << "01032023" << "01032024" << "0103" << "Data de saída do veículo inválida.";
}

void TstIncluiSeguro::limitesDasDatas()
{
    QFETCH(QString, inicio);
    QFETCH(QString, final);
    QFETCH(QString, saida);
    QFETCH(QString, mensagem);
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    rec.answer(mensagem.isEmpty() ? ui::Answer::Yes : ui::Answer::Ok);
    preenche_auto(&d, inicio, final);
    if (!saida.isEmpty())
        digita(&d, "mskDtsaida", saida);
    clica(&d, "cmdConfirma");
    // value(0) gives an empty text when nothing was recorded, so a missing message shows up as a
    // failed comparison instead of an access past the end of the list.
    QCOMPARE(rec.texts().value(0), mensagem.isEmpty() ? QStringLiteral("Pode incluir seguro ?") : mensagem);
    QCOMPARE(pf.scalar("select count(*) from seguros").toInt(), mensagem.isEmpty() ? 1 : 0);
    if (mensagem.isEmpty() && !saida.isEmpty())
        QCOMPARE(pf.scalar("select dtsaida from seguros").toString(), QStringLiteral("1900-01-01"));
}

void TstIncluiSeguro::saidaInvalidaEmOutroRamo()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    preenche_auto(&d);
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    // The date is typed while Auto still shows the box, then the line changes and the box is
    // hidden with its unfinished text inside. That is the only way a line other than Auto can come
    // to hold an invalid exit date here.
    digita(&d, "mskDtsaida", "3102");
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(0);
    child<QRadioButton>(&d, "optVida")->click();
    clica(&d, "cmdConfirma");
    // Refused for every line; the hidden box takes no focus.
    QCOMPARE(rec.texts(), QStringList{"Data de saída do veículo inválida."});
    QCOMPARE(child<QTabWidget>(&d, "sstSeguros")->currentIndex(), 0);
    QCOMPARE(pf.scalar("select count(*) from seguros").toInt(), 0);
}

void TstIncluiSeguro::cadeiaEnterAuto()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    // The order in which Enter must walk the fields of the first tab. The option buttons are not
    // in it, so they are reached by mouse or Tab. The loop checks a name and then presses Enter;
    // the last field is checked after the loop, because Enter there types a line break.
    const QStringList cadeia{"mskInicio", "mskFinal", "cmbSeguradoras", "cmbProdutores", "cmbMarcas", "txtmodelo",
                             "mskPlaca", "txtChassi", "txtanofab", "txtanomod", "txtportas", "mskIS", "mskDM",
                             "mskDC", "mskFranquia", "mskCarroceria", "mskAppMorte", "mskAppInv", "mskAppDmh",
                             "mskDmorais", "txtobs"};
    digita(&d, "mskInicio", "29022008");
    for (int i = 0; i + 1 < cadeia.size(); ++i) {
        QWidget *atual = foco();
        // When the focus sits on the inner edit of a combo box, that widget has no name of its
        // own, and the name of its parent is used instead.
        QCOMPARE(atual->objectName().isEmpty() ? atual->parentWidget()->objectName() : atual->objectName(), cadeia[i]);
        QTest::keyClick(atual, Qt::Key_Return);
        // Entering the empty end proposes a year after the start.
        if (i == 0)
            QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("28/02/2009"));
    }
    QCOMPARE(foco()->objectName(), QStringLiteral("txtobs"));
    // Enter there starts a new line.
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco()->objectName(), QStringLiteral("txtobs"));
    QCOMPARE(texto(&d, "txtobs"), QStringLiteral("\n"));

    // On Auto, Enter in the renewal code goes to the bonus class. On a line with coverages the
    // same key opens the grid, and on Empresa it stays where it is. The check boxes of this tab
    // are skipped.
    const QStringList cadeia1{"txtProposta", "txtApolice", "txtItem", "txtSucursal", "txtCi", "txtCr", "cmbBonus",
                              "cmbCor", "cmbKitGas", "mskValorKitgas", "txtClausulas", "txtVistoria", "txtRenavam",
                              "txtNf", "mskValornf", "mskDtsaida", "txtConcessionaria", "txtEndossos"};
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    child<QLineEdit>(&d, "txtProposta")->setFocus();
    for (int i = 0; i + 1 < cadeia1.size(); ++i) {
        QWidget *atual = foco();
        QCOMPARE(atual->objectName().isEmpty() ? atual->parentWidget()->objectName() : atual->objectName(), cadeia1[i]);
        QTest::keyClick(atual, Qt::Key_Return);
    }
    QCOMPARE(foco()->objectName(), QStringLiteral("txtEndossos"));
    // A filled end date is not proposed again.
    child<MaskedBox>(&d, "mskFinal")->setText("01/01/2010");
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(0);
    child<MaskedBox>(&d, "mskFinal")->setFocus();
    QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("01/01/2010"));
}

void TstIncluiSeguro::cadeiaEnterOutroRamo()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    child<QRadioButton>(&d, "optEmpresa")->click();
    child<QComboBox>(&d, "cmbProdutores")->setFocus();
    QTest::keyClick(foco(), Qt::Key_Return);
    // The brand is hidden on this line, so Enter steps over it, and from the description it skips
    // the vehicle fields and lands on the notes.
    QCOMPARE(foco(), child<QLineEdit>(&d, "txtmodelo"));
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), child<QPlainTextEdit>(&d, "txtobs"));
    // Empresa has no coverages: Enter in the renewal code goes nowhere.
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    child<QLineEdit>(&d, "txtCr")->setFocus();
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(foco(), child<QLineEdit>(&d, "txtCr"));
}

void TstIncluiSeguro::filtrosDeTeclas()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    // A typed point is a thousands point, never a decimal comma.
    digita(&d, "mskIS", "1.234,5");
    QCOMPARE(texto(&d, "mskIS"), QStringLiteral("1.234,5"));
    // Letters, the hyphen and the blank are refused; the point is kept while typing and disappears
    // or moves only when the box is left and its amount is formatted.
    digita(&d, "mskDM", "a-b 7x.8");
    QCOMPARE(texto(&d, "mskDM"), QStringLiteral("7.8"));
    // A comma typed over the selection that holds the comma replaces it.
    auto *dc = child<QLineEdit>(&d, "mskDC");
    digita(&d, "mskDC", "12,3");
    // The box holds 12,3 with nothing selected, so a second comma is refused. With the whole text
    // selected the comma would be replaced along with it, so it is let in, even though the result
    // is a comma alone.
    QTest::keyClicks(dc, ",");
    QCOMPARE(dc->text(), QStringLiteral("12,3"));
    dc->selectAll();
    QTest::keyClicks(dc, ",");
    QCOMPARE(dc->text(), QStringLiteral(","));
    QTest::keyClick(dc, Qt::Key_Backspace);
    QCOMPARE(dc->text(), QString());
    digita(&d, "mskFranquia", "12345678901");
    QCOMPARE(texto(&d, "mskFranquia"), QStringLiteral("12345678901"));
    // Each box looks at its own text.
    digita(&d, "mskValornf", "5,5");
    digita(&d, "mskValorKitgas", "7,25");
    QCOMPARE(texto(&d, "mskValorKitgas"), QStringLiteral("7,25"));
    // A box left shows its amount formatted; a comma refuses another.
    child<QLineEdit>(&d, "txtChassi")->setFocus();
    QCOMPARE(texto(&d, "mskFranquia"), QStringLiteral("12.345.678.901,00"));
    QCOMPARE(texto(&d, "mskIS"), QStringLiteral("1.234,50"));
    digita(&d, "mskIS", ",");
    QCOMPARE(texto(&d, "mskIS"), QStringLiteral("1.234,50"));
    // Digits only, up to each box's width; masks; free text.
    const std::tuple<const char *, const char *, const char *> casos[] = {
        {"txtanofab", "20a1-9x9", "2019"},       {"txtportas", "x45", "4"},
        {"txtRenavam", "123456789012", "12345678901"}, {"mskPlaca", "k1p2q5870", "KPQ5870"},
        // The Mercosul plate; the old one typed with its hyphen; the last
        // character stays a digit.
        {"mskPlaca", "abc1d23", "ABC1D23"},      {"mskPlaca", "abc-1234", "ABC1234"},
        {"mskPlaca", "abc1d2e3", "ABC1D23"},
        {"mskInicio", "ab1", "1_/__/____"},      {"txtChassi", "abc-1", "abc-1"}};
    for (const auto &[caixa, teclas, resultado] : casos) {
        // Each case starts from an empty box. The plate is tested four times in a row, and what
        // the last case left would otherwise count against the width of the next one.
        child<QLineEdit>(&d, caixa)->clear();
        digita(&d, caixa, teclas);
        QCOMPARE(texto(&d, caixa), QString::fromUtf8(resultado));
    }
}

void TstIncluiSeguro::listasAoSair()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    // Typing a name exactly does not choose it; leaving erases it.
    auto *seg = child<QComboBox>(&d, "cmbSeguradoras");
    seg->setFocus();
    QTest::keyClicks(seg, "ALLIANZ");
    QTest::keyClick(seg, Qt::Key_Return);
    QCOMPARE(seg->currentText(), QString());
    QCOMPARE(seg->currentIndex(), -1);
    // Picked with the arrow keys, then Enter: chosen.
    auto *pro = child<QComboBox>(&d, "cmbProdutores");
    pro->setFocus();
    // The arrow key changes the selected index, not just the text, and the index is what counts
    // when the box is left. This is why the name stays here and vanished from the insurer box
    // above, although it had been typed letter for letter.
    QTest::keyClick(pro, Qt::Key_Down);
    QTest::keyClick(pro, Qt::Key_Return);
    QCOMPARE(pro->currentText(), QStringLiteral("CORRETORA"));
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    auto *cor = child<QComboBox>(&d, "cmbCor");
    // Lists that begin with "Não informado" fall back to that first entry when their text was
    // typed, while the register lists fall back to nothing chosen. The same colour is tried twice,
    // typed and then picked, and only the picked one stays.
    escolhe(&d, "cmbCor", 2);
    cor->setFocus();
    cor->lineEdit()->selectAll();
    QTest::keyClicks(cor, "Azul");
    child<QLineEdit>(&d, "txtClausulas")->setFocus();
    QCOMPARE(cor->currentText(), QStringLiteral("Não informado"));
    escolhe(&d, "cmbCor", 2);
    child<QLineEdit>(&d, "txtClausulas")->setFocus();
    QCOMPARE(cor->currentText(), QStringLiteral("Azul"));
    auto *bonus = child<QComboBox>(&d, "cmbBonus");
    bonus->setFocus();
    bonus->lineEdit()->selectAll();
    QTest::keyClicks(bonus, "05");
    child<QLineEdit>(&d, "txtClausulas")->setFocus();
    QCOMPARE(bonus->currentIndex(), 0);
    // The gas kit takes no typing.
    auto *kit = child<QComboBox>(&d, "cmbKitGas");
    kit->setFocus();
    QTest::keyClicks(kit, "x");
    QVERIFY(kit->currentIndex() >= 0 && kit->currentIndex() <= 2);
    QCOMPARE(rec.texts(), QStringList{});
}

void TstIncluiSeguro::calendarios()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    ModalDriver modal;
    // The calendar is compared with a fixed today, 20/05/2024, so the result does not depend on
    // the day the test runs. An empty start date opens the calendar on that day.
    FixedToday hoje(QDate(2024, 5, 20));
    // The handler plays the user inside the calendar: it puts the picked date into the shared
    // Rotinas::wc_data_escolhida and accepts. The caller reads the date from there after the
    // dialog closes, so the text must be set before accept.
    modal.onNext([](QDialog *cal) {
        QCOMPARE(cal->objectName(), QStringLiteral("frmCalendario"));
        QCOMPARE(child<QCalendarWidget>(cal, "Folhinha")->selectedDate(), QDate(2024, 5, 20));
        Rotinas::wc_data_escolhida = QStringLiteral("29/02/2008");
        cal->accept();
    });
    clica(&d, "cmdInicio");
    QCOMPARE(texto(&d, "mskInicio"), QStringLiteral("29/02/2008"));
    // The end-date calendar opens a year after the start.
    modal.onNext([](QDialog *cal) {
        // 29/02/2008 plus one year has no matching day, so the calendar opens on 28/02/2009, the
        // same day cadeiaEnterAuto expects as the proposed end.
        QCOMPARE(child<QCalendarWidget>(cal, "Folhinha")->selectedDate(), QDate(2009, 2, 28));
        Rotinas::wc_data_escolhida = QStringLiteral("01/03/2009");
        cal->accept();
    });
    clica(&d, "cmdFinal");
    QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("01/03/2009"));
    // Closed without a pick after a pick elsewhere: unchanged.
    modal.onNext([](QDialog *cal) { cal->reject(); });
    clica(&d, "cmdFinal");
    QCOMPARE(texto(&d, "mskFinal"), QStringLiteral("01/03/2009"));
    // A start that is no date: the calendar opens on today.
    child<MaskedBox>(&d, "mskInicio")->setText("31/02/2008");
    modal.onNext([](QDialog *cal) {
        QCOMPARE(child<QCalendarWidget>(cal, "Folhinha")->selectedDate(), QDate(2024, 5, 20));
        cal->reject();
    });
    clica(&d, "cmdFinal");
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    modal.onNext([](QDialog *cal) {
        Rotinas::wc_data_escolhida = QStringLiteral("05/03/2004");
        cal->accept();
    });
    clica(&d, "cmdDtsaida");
    QCOMPARE(texto(&d, "mskDtsaida"), QStringLiteral("05/03/2004"));
    // No handler may be left waiting. A button that failed to open its calendar would leave one
    // behind, even where the text it guards looks right.
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(child<QAbstractButton>(&d, "cmdInicio")->toolTip(),
             QStringLiteral("Clique aqui para abrir um calendário para a escolha da data"));
}

void TstIncluiSeguro::caixaDaGrade()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    rec.answer(ui::Answer::Yes);
    child<QRadioButton>(&d, "optCondominio")->click();
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    auto *caixa = child<QLineEdit>(&d, "mskValor");
    // The description column opens nothing.
    clica_celula(&d, 1, 0);
    QVERIFY(!caixa->isVisible());
    clica_celula(&d, 1, 1);
    QVERIFY(caixa->isVisible());
    QTest::keyClicks(caixa, "2500,7");
    QCOMPARE(celula(&d, 1, 1), QStringLiteral("2.500,70"));
    // The box already holds 2500,7, so another comma, a point behind the comma and a letter are
    // all refused, and both the box and the cell stay as they were.
    QTest::keyClicks(caixa, ",.a");
    QCOMPARE(caixa->text(), QStringLiteral("2500,7"));
    clica_celula(&d, 2, 2);
    QTest::keyClicks(caixa, "0,00");
    QCOMPARE(celula(&d, 2, 2), QStringLiteral("0,00"));
    clica_celula(&d, 1, 1);
    // On coming back to a cell, the box takes over the formatted text of the grid, 2.500,70, and
    // not the 2500,7 that was typed. Loading it may not change the cell.
    QCOMPARE(caixa->text(), QStringLiteral("2.500,70"));
    QCOMPARE(celula(&d, 1, 1), QStringLiteral("2.500,70"));
    // Clearing the box empties the cell.
    clica_celula(&d, 2, 1);
    QTest::keyClicks(caixa, "12");
    caixa->clear();
    QCOMPARE(celula(&d, 2, 1), QString());
    // A text that is no amount shows in its cell as typed.
    QTest::keyClicks(caixa, "12,3,4x");
    QCOMPARE(caixa->text(), QStringLiteral("12,34"));
    // setText does not go through the key filter, so this is how the test gets a text into the box
    // that no typing could produce. It is copied into the cell unformatted, since it cannot be
    // read as an amount.
    caixa->setText("1,000.00");
    QCOMPARE(celula(&d, 2, 1), QStringLiteral("1,000.00"));
    caixa->clear();
    child<QLineEdit>(&d, "txtProposta")->setFocus();
    QVERIFY(!caixa->isVisible());
    // 0,00 typed still counts: the row is stored with 0.
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(0);
    digita(&d, "mskInicio", "01012024");
    digita(&d, "mskFinal", "01012025");
    escolhe(&d, "cmbSeguradoras", 0);
    escolhe(&d, "cmbProdutores", 0);
    digita(&d, "txtmodelo", "ED. SOL");
    clica(&d, "cmdConfirma");
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select cobertura, valor, franq from seguroscob order by cobertura");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), cobertura(pf, "PRÉDIO"));
    QCOMPARE(q.value(1).toDouble(), 2500.7);
    QCOMPARE(q.value(2).toDouble(), 0.0);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), cobertura(pf, "ELEVADORES"));
    // ELEVADORES has only the 0,00 in its franchise cell; its insured sum was cleared. An amount
    // of zero that was typed keeps the row, while an empty cell does not, so the decision goes by
    // the text in the cell and not by its value.
    QCOMPARE(q.value(1).toDouble(), 0.0);
    QCOMPARE(q.value(2).toDouble(), 0.0);
    QVERIFY(!q.next());
}

void TstIncluiSeguro::trocaDeRamo()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    child<QRadioButton>(&d, "optResidencia")->click();
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    clica_celula(&d, 1, 1);
    QTest::keyClicks(child<QLineEdit>(&d, "mskValor"), "100");
    QCOMPARE(grade(&d)->horizontalHeaderItem(2)->text(), QStringLiteral("Franquia"));
    // The amount box lies over a cell of the old grid, so a change of line must close it. Left
    // open, it would stand over a row that now belongs to another coverage.
    child<QRadioButton>(&d, "optSaude")->click();
    QVERIFY(!child<QLineEdit>(&d, "mskValor")->isVisible());
    QVERIFY(grade(&d)->isColumnHidden(2));
    // Without the franchise column the description takes the freed room, 5000 twips wide. The
    // pixel width depends on the screen, so both widths go through the same conversion as in the
    // form.
    QCOMPARE(grade(&d)->columnWidth(0), widgets::twipsToPixels(5000));
    QCOMPARE(celula(&d, 1, 0), QStringLiteral("CONSULTAS"));
    // Saúde: Enter in IS goes to IS of the next row.
    clica_celula(&d, 1, 1);
    enter(child<QLineEdit>(&d, "mskValor"));
    QCOMPARE(grade(&d)->currentRow(), 1);
    QCOMPARE(grade(&d)->currentColumn(), 1);
    child<QRadioButton>(&d, "optResidencia")->click();
    // Every rebuild starts from the register: typed amounts are gone.
    QCOMPARE(celula(&d, 1, 1), QString());
    QCOMPARE(grade(&d)->columnWidth(1), widgets::twipsToPixels(1700));
    child<QRadioButton>(&d, "optEmpresa")->click();
    QVERIFY(grade(&d)->isHidden());
    QVERIFY(child<QLabel>(&d, "Label14")->isVisible());
    QCOMPARE(child<QTabWidget>(&d, "sstSeguros")->tabText(1), QStringLiteral("Coberturas"));
}

void TstIncluiSeguro::falhaNaGravacaoDesfazTudo()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    // The trigger makes the insert of a coverage line fail, whereas the policy itself could be
    // written. In SQLite, raise(abort) undoes only the statement that failed and leaves the
    // transaction open, so a policy row written before it disappears only if the save rolls back.
    pf.exec("create trigger falha before insert on seguroscob begin select raise(abort, 'disco cheio'); end");
    Janela j(pf, r.cliente);
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmIncluiSeguro d(nullptr, j.host(), r.cliente);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    digita(&d, "mskInicio", "01012024");
    digita(&d, "mskFinal", "01012025");
    escolhe(&d, "cmbSeguradoras", 0);
    escolhe(&d, "cmbProdutores", 0);
    child<QRadioButton>(&d, "optResidencia")->click();
    digita(&d, "txtmodelo", "CASA");
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    clica_celula(&d, 1, 1);
    QTest::keyClicks(child<QLineEdit>(&d, "mskValor"), "1000");
    clica(&d, "cmdConfirma");
    // Two messages: the confirmation, answered with the queued Yes, and then the error. That the
    // error comes after the question shows that the failure happened during the save and not in a
    // check before it.
    QCOMPARE(rec.texts().size(), 2);
    QCOMPARE(rec.last().icon, ui::Icon::Critical);
    QVERIFY(rec.last().text.startsWith(QStringLiteral("Não foi possível gravar")));
    // Nothing half-written; the dialog keeps what was typed.
    QVERIFY(d.isVisible());
    QCOMPARE(pf.scalar("select count(*) from seguros").toInt(), 0);
    QCOMPARE(j.dtaSeguros.recordCount(), 0);
    QCOMPARE(texto(&d, "txtmodelo"), QStringLiteral("CASA"));
    // Mended, the same dialog saves.
    pf.exec("drop trigger falha");
    // The first Yes was used up by the failed attempt, so the second attempt needs its own. The
    // typed amount is still in the grid and reaches the table as 1000.
    rec.answer(ui::Answer::Yes);
    clica(&d, "cmdConfirma");
    QVERIFY(!d.isVisible());
    QCOMPARE(pf.scalar("select count(*) from seguros").toInt(), 1);
    QCOMPARE(pf.scalar("select valor from seguroscob").toDouble(), 1000.0);
    QCOMPARE(j.dtaSeguros.recordCount(), 1);
}

void TstIncluiSeguro::cancela()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    preenche_auto(&d);
    // Enter on the question keeps what was typed.
    clica(&d, "cmdCancela");
    QCOMPARE(rec.last().text, QStringLiteral("Pode sair sem gravar ?"));
    QCOMPARE(rec.last().title, QStringLiteral("Cancela Inclusão"));
    QCOMPARE(rec.last().icon, ui::Icon::None);
    // No answer was queued, so the recorded No is the question's default button. The dialog stays
    // open and the focus goes back to the start date.
    QCOMPARE(rec.last().answer, ui::Answer::No);
    QVERIFY(d.isVisible());
    QVERIFY(child<MaskedBox>(&d, "mskInicio")->hasFocus());
    QCOMPARE(texto(&d, "txtmodelo"), QStringLiteral("UNO MILLE"));
    // Escape and the window frame's close ask the same question.
    QTest::keyClick(&d, Qt::Key_Escape);
    d.close();
    QCOMPARE(rec.texts(), QStringList(3, QStringLiteral("Pode sair sem gravar ?")));
    QCOMPARE(rec.last().answer, ui::Answer::No);
    QVERIFY(d.isVisible());
    QCOMPARE(texto(&d, "txtmodelo"), QStringLiteral("UNO MILLE"));
    rec.answer(ui::Answer::Yes);
    d.close();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(pf.scalar("select count(*) from seguros").toInt(), 0);
}

// Boxes count characters: an emoji typed or pasted at a box's limit is kept
// whole and stored so, never as half a character.
void TstIncluiSeguro::emojiNoLimiteFicaInteiro()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    preenche_auto(&d);
    // This character lies outside the basic plane and takes two UTF-16 units in a QString. A limit
    // counted in units would see 41 for the text below, where a limit counted in characters sees
    // 40.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    auto *modelo = child<QLineEdit>(&d, "txtmodelo");
    modelo->clear();
    modelo->setFocus();
    // Typed one character per key, the emoji's two halves in one key.
    for (const char32_t c : (QString(39, u'A') + emoji + u'B').toUcs4()) {
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&c, 1));
        QApplication::sendEvent(modelo, &tecla);
    }
    // 39 letters and the emoji fill the 40 characters of the box, so the B typed last is refused.
    // The policy number below works the same way with a limit of 20, reached by 19 digits and the
    // emoji.
    QCOMPARE(modelo->text(), QString(39, u'A') + emoji);
    auto *apolice = child<QLineEdit>(&d, "txtApolice");
    apolice->insert(QString(19, u'9') + emoji + u'9'); // a paste
    QCOMPARE(apolice->text(), QString(19, u'9') + emoji);
    rec.answer(ui::Answer::Yes);
    clica(&d, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{"Pode incluir seguro ?"});
    QCOMPARE(pf.scalar("select modelo || '|' || apolice from seguros").toString(),
             QString(39, u'A') + emoji + u'|' + QString(19, u'9') + emoji);
}

void TstIncluiSeguro::pelaJanelaDeSeguros()
{
    ProgramFolder pf;
    const Registros r = registros(pf);
    frmClientes clientes;
    clientes.show();
    QVERIFY(clientes.dtaClientes->findFirst(QStringLiteral("Código"), r.cliente));
    ModalDriver modal;
    MessageRecorder rec;
    // The handlers are nested like the windows: this one runs while frmSeguros is open and queues
    // the next one just before the click that opens the next dialog. Each click returns only when
    // its dialog has closed, so the texts checked right after it show the list as refreshed.
    modal.onNext([&](QDialog *seguros) {
        QCOMPARE(seguros->objectName(), QStringLiteral("frmSeguros"));
        // "Alterar Seguro" with no policy does nothing.
        clica(seguros, "cmdAltera");
        // Only the policies window itself has been shown so far, so the click on "Alterar Seguro"
        // with an empty list opened nothing.
        QCOMPARE(modal.shown(), QStringList{"frmSeguros"});
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmIncluiSeguro"));
            preenche_auto(d);
            digita(d, "mskPlaca", "abc1234");
            rec.answer(ui::Answer::Yes);
            clica(d, "cmdConfirma");
        });
        clica(seguros, "cmdIncluir");
        // A client without policies before: the new one is shown.
        QCOMPARE(texto(seguros, "txtplaca"), QStringLiteral("ABC-1234"));
        QCOMPARE(texto(seguros, "txtSeguradora"), QStringLiteral("PORTO SEGURO"));
        // The plain edit from the same window: a new insurer.
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmAlteraSeguro"));
            QCOMPARE(texto(d, "txtmodelo"), QStringLiteral("UNO MILLE"));
            escolhe(d, "cmbSeguradoras", 0);
            rec.answer(ui::Answer::Yes);
            clica(d, "cmdConfirma");
        });
        clica(seguros, "cmdAltera");
        // The insurer goes from entry 1, PORTO SEGURO, to entry 0, ALLIANZ. The list window must
        // show the new name without being opened again, and the database check at the end confirms
        // the code.
        QCOMPARE(texto(seguros, "txtSeguradora"), QStringLiteral("ALLIANZ"));
        clica(seguros, "cmdSair");
    });
    clica(&clientes, "cmdSeguros");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(modal.shown(), (QStringList{"frmSeguros", "frmIncluiSeguro", "frmAlteraSeguro"}));
    QCOMPARE(rec.texts(), (QStringList{"Pode incluir seguro ?", "Pode gravar alterações ?"}));
    QCOMPARE(pf.scalar("select cliente from seguros").toLongLong(), r.cliente);
    QCOMPARE(pf.scalar("select seguradora from seguros").toLongLong(), r.allianz);
    QVERIFY(janelas::existe("frmAlteraSeguro"));
    QVERIFY(janelas::existe("frmAlteraSeguro2"));
}

void TstIncluiSeguro::cabeNaTela_data()
{
    QTest::addColumn<QString>("ramo");
    QTest::newRow("Auto") << "optAuto";
    QTest::newRow("Condomínio") << "optCondominio";
    QTest::newRow("Vida") << "optVida";
}

// The form fits a 1366x768 screen with its title bar, every control of
// both tabs at least at its smallest size, for the largest layouts.
void TstIncluiSeguro::cabeNaTela()
{
    QFETCH(QString, ramo);
    Novo n;
    // 720 leaves 48 of the 768 pixels for the title bar and whatever else the desktop keeps for
    // itself.
    QVERIFY(n.d.height() <= 720);
    child<QRadioButton>(&n.d, ramo)->setChecked(true);
    auto *abas = child<QTabWidget>(&n.d, "sstSeguros");
    for (int i = 0; i < abas->count(); ++i) {
        // Widgets on a tab that is not in front are not visible and would be skipped by the loop,
        // so each tab is brought forward first. The events are processed so that the layouts have
        // settled before anything is measured.
        abas->setCurrentIndex(i);
        QApplication::processEvents();
        const QList<QWidget *> filhos = abas->widget(i)->findChildren<QWidget *>();
        for (QWidget *w : filhos) {
            // Only visible widgets with a layout are measured. The smallest size of a layout takes
            // in the controls it holds, so a frame squeezed below it means that something inside
            // it is cut.
            if (!w->isVisible() || !w->layout())
                continue;
            const QSize minimo = w->minimumSizeHint();
            QVERIFY2(w->height() >= minimo.height() && w->width() >= minimo.width(),
                     qPrintable(w->objectName() + QStringLiteral(" cut")));
        }
    }
}

// The amount box stays over the cell it writes to while the grid scrolls,
// and goes away when that cell leaves the grid's view.
void TstIncluiSeguro::caixaAcompanhaAGrade()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    // The extra coverages are added after the dialog was opened and before its line is chosen.
    // They show up because choosing the line reads the register afresh; thirty more rows are
    // enough to make the grid scroll.
    for (int i = 1; i <= 30; ++i)
        pf.exec("insert into coberturas (ramo, descricao) values ('5', ?)", {QStringLiteral("EXTRA %1").arg(i)});
    child<QRadioButton>(&d, "optCondominio")->click();
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    QApplication::processEvents();
    QTableWidget *g = grade(&d);
    auto *caixa = child<QLineEdit>(&d, "mskValor");
    clica_celula(&d, 5, 1);
    QVERIFY(caixa->isVisible());
    auto sobre_a_celula = [&] {
        // Row 5 of clica_celula is row 4 of the model, which counts from 0. The cell's rectangle
        // is relative to the grid's viewport and the box's to its parent, so the corner is mapped
        // before the two are compared.
        const QRect celula = g->visualRect(g->model()->index(4, 1));
        return caixa->geometry() == QRect(g->viewport()->mapTo(caixa->parentWidget(), celula.topLeft()), celula.size());
    };
    QVERIFY(sobre_a_celula());
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->value() + 2);
    QApplication::processEvents();
    QVERIFY(caixa->isVisible());
    QVERIFY(sobre_a_celula());
    // Typing after the scroll proves that the box still writes to the row it was opened on and not
    // to the row that now lies at its old place.
    QTest::keyClicks(caixa, "300");
    QCOMPARE(celula(&d, 5, 1), QStringLiteral("300,00"));
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
    QApplication::processEvents();
    QVERIFY(!caixa->isVisible());
    // Hiding the box when its cell scrolls out of view neither clears nor changes the amount
    // already written there.
    QCOMPARE(celula(&d, 5, 1), QStringLiteral("300,00"));
}

// A coverage amount above the largest keeps no cents in its cell and is
// refused at save, naming the coverage; no policy is stored.
void TstIncluiSeguro::celulaAcimaDoMaiorValor()
{
    Novo n;
    auto &[pf, r, j, rec, d] = n;
    child<QRadioButton>(&d, "optCondominio")->click();
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(1);
    auto *caixa = child<QLineEdit>(&d, "mskValor");
    clica_celula(&d, 1, 1);
    QTest::keyClicks(caixa, "10.000.000.000,00");
    QCOMPARE(celula(&d, 1, 1), QStringLiteral("10.000.000.000,00"));
    child<QTabWidget>(&d, "sstSeguros")->setCurrentIndex(0);
    digita(&d, "mskInicio", "01012024");
    digita(&d, "mskFinal", "01012025");
    escolhe(&d, "cmbSeguradoras", 0);
    escolhe(&d, "cmbProdutores", 0);
    digita(&d, "txtmodelo", "ED. SOL");
    clica(&d, "cmdConfirma");
    // A single message: the amount is refused before the final confirmation is asked. Its
    // beginning and end are checked separately, so what stands between the coverage name and the
    // closing quote is left open.
    QCOMPARE(rec.texts().size(), 1);
    QVERIFY2(rec.last().text.startsWith(QStringLiteral("O valor de \"PRÉDIO")), qPrintable(rec.last().text));
    QVERIFY(rec.last().text.endsWith(QStringLiteral("\" não pode passar de R$ 9.999.999.999,99.")));
    QCOMPARE(pf.scalar("select count(*) from seguros").toInt(), 0);
    QCOMPARE(pf.scalar("select count(*) from seguroscob").toInt(), 0);
}

// The class carries Q_OBJECT and is declared in this source file, so the generated moc code has to
// be included at the end, after the class definition.
DALMOR_TEST_MAIN(TstIncluiSeguro)
#include "tst_inclui_seguro.moc"
