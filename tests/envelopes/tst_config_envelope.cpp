/*
 * Drives the envelope settings window through its own controls, then reads the parametros table to
 * see what was stored. The ProgramFolder comes first in each test because the window reads its
 * settings from that data file while it is being constructed. MessageRecorder collects the
 * messages and answers them, and ModalDriver runs a queued function inside the next modal dialog,
 * so both must be in place before the click that needs them. Two envelope types are edited side by
 * side: aba[0] goes to columns such as largura, aba[1] to their counterparts such as olargura.
 */
#include "support.h"

#include "common/rotinas.h"
#include "envelopes/frmConfigEnvelope.h"
#include "platform/widgets/numberboxes.h"
#include "shell/frmPrincipal.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

using namespace testsupport;

namespace {

// Types count from 1 and tabs from 0, so type 2 fills aba[1]. optTipo2 selects the custom size;
// under the standard one the typed width and height are not stored, as gravaOsDoisTipos checks.
void tamanho(frmConfigEnvelope &w, int tipo, bool retrato, const QString &largura, const QString &altura)
{
    frmConfigEnvelope::Aba &a = w.aba[tipo - 1];
    a.optTipo2->setChecked(true);
    (retrato ? a.optPapel1 : a.optPapel2)->setChecked(true);
    a.txtLargura->setText(largura);
    a.txtAltura->setText(altura);
}

// Only the proportions of the picture matter to the tests, which derive the printed size from
// them.
QImage figura(int w, int h)
{
    QImage i(w, h, QImage::Format_RGB32);
    // QImage leaves the pixels of a new image uninitialised, so they are filled before the picture
    // is saved.
    i.fill(Qt::blue);
    return i;
}

} // namespace

class TstConfigEnvelope : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validacao_data();
    void validacao();
    void gravaOsDoisTipos();
    void valoresNulosMostramOPadrao();
    void escolhaDoLogo();
    void cancelaPergunta();
    void leituraQueFalhouNaoGrava();
};

// An empty mensagem marks a size that must be accepted. The limits are inclusive: in portrait 100
// x 150 and 215 x 310 pass, while 149 high or 216 wide, one millimetre beyond, is refused.
// Landscape swaps the two figures of each limit.
void TstConfigEnvelope::validacao_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("retrato");
    QTest::addColumn<QString>("largura");
    QTest::addColumn<QString>("altura");
    QTest::addColumn<QString>("mensagem");
    const QString falta = "Para Envelope Personalizado deve ser informada a largura e a altura do envelope.";
    const QString rOri = "Para orientação do papel como Retrato, a largura deve ser menor do que a altura.";
    const QString rMin = "O tamanho mínimo permitido para envelope Retrato é de 100mm de Largura por 150mm de Altura.";
    const QString rMax = "O tamanho máximo permitido para envelope Retrato é de 215mm de Largura por 310mm de Altura.";
    const QString pMax = "O tamanho máximo permitido para envelope Paisagem é de 310mm de Largura por 215mm de Altura.";
    const QString pMin = "O tamanho mínimo permitido para envelope Paisagem é de 150mm de Largura por 100mm de Altura.";
    const QString pOri = "Para orientação do papel como Paisagem, a largura deve ser maior do que a altura.";
    const QString t1 = "(Envelope Tipo 1)";
    QTest::newRow("retrato máximo") << 1 << true << "215" << "310" << "";
    QTest::newRow("retrato mínimo") << 1 << true << "100" << "150" << "";
    QTest::newRow("retrato largo demais") << 1 << true << "216" << "310" << rMax + t1;
    QTest::newRow("retrato baixo demais") << 1 << true << "100" << "149" << rMin + t1;
    // 300 x 200 also exceeds the portrait width limit of 215, so this row fixes the order of the
    // checks: orientation comes before the maximum.
    QTest::newRow("retrato deitado") << 1 << true << "300" << "200" << rOri + t1;
    QTest::newRow("paisagem máximo") << 1 << false << "310" << "215" << "";
    QTest::newRow("paisagem largo demais") << 1 << false << "311" << "200" << pMax + t1;
    QTest::newRow("paisagem pequeno") << 1 << false << "149" << "100" << pMin + t1;
    QTest::newRow("paisagem em pé") << 1 << false << "150" << "200" << pOri + t1;
    // Equal sides pass in both orientations; only a portrait wider than tall or a landscape taller
    // than wide is refused.
    QTest::newRow("quadrado retrato") << 1 << true << "200" << "200" << "";
    QTest::newRow("quadrado paisagem") << 1 << false << "200" << "200" << "";
    QTest::newRow("sem altura") << 1 << true << "120" << "" << falta + t1;
    // The text must be refused as a number before any size rule sees it. Reading it as 12 would
    // bring up the message about the 100 mm minimum instead.
    QTest::newRow("colado com letras") << 1 << true << "12a" << "200"
                                       << "\"Largura\" deve ser um número inteiro de 0 a 999." + t1;
    QTest::newRow("tipo 2") << 2 << false << "120" << "" << falta + "(Envelope Tipo 2)";
}

void TstConfigEnvelope::validacao()
{
    QFETCH(int, tipo);
    QFETCH(bool, retrato);
    QFETCH(QString, largura);
    QFETCH(QString, altura);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    frmConfigEnvelope w;
    w.show();
    tamanho(w, tipo, retrato, largura, altura);
    MessageRecorder msgs;
    clica(&w, "cmdConfirma");
    // Comparing the whole list also proves that a refusal gives one message only, and that an
    // accepted size gives none.
    QCOMPARE(msgs.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    // A successful save closes the window and a refusal keeps it open.
    QCOMPARE(w.isVisible(), !mensagem.isEmpty());
    if (mensagem.isEmpty()) {
        QCOMPARE(pf.scalar(tipo == 1 ? "select largura from parametros" : "select olargura from parametros").toInt(),
                 largura.toInt());
    } else {
        // A refusal brings the tab of the faulty type to the front. Column tipoenvelope still
        // holding 1 shows that the save stopped before writing, since the custom choice is stored
        // as 2.
        QCOMPARE(child<QTabWidget>(&w, "SSTEnvelope")->currentIndex(), tipo - 1);
        QCOMPARE(pf.scalar("select tipoenvelope from parametros").toString(), QStringLiteral("1"));
    }
}

void TstConfigEnvelope::gravaOsDoisTipos()
{
    ProgramFolder pf;
    // Type 1 starts as a custom size, so that a size left alone (120) can be told from one
    // overwritten with the 0 typed below.
    pf.exec("update parametros set tipopapel = '1', largura = 120, altura = 180, tipoenvelope = '2'");
    QImage(figura(400, 200)).save(pf.path() + "/logo.bmp");
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    ModalDriver modal;
    MessageRecorder msgs;
    // Queued here and run once the menu action has opened the window. A failing QVERIFY or
    // QCOMPARE inside returns from the lambda only, not from the test.
    modal.onNext([&](QDialog *d) {
        auto *w = qobject_cast<frmConfigEnvelope *>(d);
        QVERIFY(w);
        QCOMPARE(w->aba[0].txtLargura->text(), QStringLiteral("120"));
        // Type 1 back to standard: its custom size stays as stored.
        w->aba[0].optTipo1->setChecked(true);
        w->aba[0].txtLargura->setText("0");
        // Type 2's size is checked before type 1's logo.
        tamanho(*w, 2, true, "300", "200");
        w->aba[0].optLogo1->setChecked(true);
        w->aba[0].txtArqlogo->clear();
        clica(w, "cmdConfirma");
        QCOMPARE(msgs.last().text, QStringLiteral("Para orientação do papel como Retrato, a largura deve ser menor do "
                                                  "que a altura.(Envelope Tipo 2)"));
        tamanho(*w, 2, false, "229", "162");
        clica(w, "cmdConfirma");
        QCOMPARE(msgs.last().text, QStringLiteral("Você deve selecionar a imagem correspondente ao logotipo de sua "
                                                  "corretora. (Envelope Tipo 1)"));
        w->aba[0].txtArqlogo->setText("logo.bmp");
        w->aba[0].Slider1->setValue(3);
        // The tray buttons count from 0 and the column from 1: index 2 is stored as 3.
        w->aba[0].optBandeja[2]->setChecked(true);
        w->aba[0].optSimDetecta->setChecked(true);
        // Type 2: logo off with a file chosen and the slider moved.
        w->aba[1].optLogo1->setChecked(true);
        w->aba[1].txtArqlogo->setText("logo.bmp");
        w->aba[1].Slider1->setValue(2);
        w->aba[1].optLogo2->setChecked(true);
        // The first index picks the item (0 logo, 1 address, 2 footer) and the second the axis (0
        // vertical, 1 horizontal).
        w->aba[1].optPrimeiro[2][1]->setChecked(true); // footer left
        w->aba[1].cmbMedida[2][1]->setCurrentIndex(5);
        w->aba[1].optSegundo[0][0]->setChecked(true);  // logo down
        clica(w, "cmdConfirma");
    });
    child<QAction>(&principal, "mnuConfigEnvelope")->trigger();
    QCOMPARE(modal.shown(), QStringList{"frmConfigEnvelope"});
    // Joining with || turns the whole text null if one column is null, so this comparison also
    // proves that none of them is.
    const QVariantList linha{pf.scalar("select tipoenvelope || '|' || tipopapel || '|' || largura || '|' || altura || '|' "
                                       "|| logo || '|' || escala || '|' || arqlogo || '|' || bandeja || '|' || "
                                       "impdetecta1 from parametros")};
    QCOMPARE(linha.first().toString(), QStringLiteral("1|1|120|180|1|3|logo.bmp|3|S"));
    // With the logo off, neither the moved slider nor the chosen file is kept: oescala reads 5,
    // not 2, and oarqlogo is an empty text, since a null would appear as nulo. Entry 5 of the
    // measure list is stored as 25.
    QCOMPARE(pf.scalar("select otipoenvelope || '|' || otipopapel || '|' || olargura || '|' || oaltura || '|' || ologo "
                       "|| '|' || oescala || '|' || coalesce(oarqlogo, 'nulo') || '|' || impdetecta2 || '|' || "
                       "odrhorizontal || '|' || omrhorizontal || '|' || odlvertical from parametros")
                 .toString(),
             QStringLiteral("2|2|229|162|2|5||N|1|25|2"));
}

void TstConfigEnvelope::valoresNulosMostramOPadrao()
{
    ProgramFolder pf;
    pf.exec("update parametros set bandeja = null, impdetecta1 = null, dlvertical = null, mevertical = 25");
    frmConfigEnvelope w;
    QVERIFY(w.aba[0].optBandeja[1]->isChecked());
    QCOMPARE(w.aba[0].optBandeja[0]->text(), QStringLiteral("À esquerda da bandeja"));
    QCOMPARE(w.aba[0].optBandeja[1]->text(), QStringLiteral("À direita da bandeja"));
    QVERIFY(w.aba[0].optNaoDetecta->isChecked());
    QVERIFY(w.aba[0].optSegundo[0][0]->isChecked());
    QCOMPARE(w.aba[0].cmbMedida[1][0]->currentText(), QStringLiteral("25"));
    QVERIFY(!w.aba[0].cmbMedida[1][0]->isEditable());
    // Saving without touching anything replaces the nulls with the defaults on display: tray 2,
    // detection N, direction 2. A null left in one of the three would make the joined text null.
    w.confirma();
    QCOMPARE(pf.scalar("select bandeja || impdetecta1 || dlvertical from parametros").toString(), QStringLiteral("2N2"));
}

void TstConfigEnvelope::escolhaDoLogo()
{
    ProgramFolder pf;
    pf.exec("update parametros set logo = '1', arqlogo = 'velho.bmp'");
    MessageRecorder msgs;
    ModalDriver modal;
    {
        // No picture in the folder: told, logo turned off, old name kept.
        frmConfigEnvelope w;
        w.show();
        QVERIFY(msgs.messages().isEmpty()); // a stored file that is missing says nothing
        clica(w.aba[0].fraLogo, "cmdSelecionaLogo");
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY(msgs.last().text.startsWith("Não foi encontrado nenhum arquivo que possa conter seu logotipo na pasta DALMOR."));
        QVERIFY(w.aba[0].optLogo2->isChecked());
        QCOMPARE(w.aba[0].txtArqlogo->text(), QStringLiteral("velho.bmp"));
        // No dialog was opened: with nothing to list, the message takes the place of the picker.
        QCOMPARE(modal.shown(), QStringList());
    }
    msgs.clear();
    figura(400, 200).save(pf.path() + "/largo.bmp");
    figura(200, 400).save(pf.path() + "/alto.jpg");
    // Files are listed without looking at their content, so this one counts among the three and is
    // found to be no picture only when chosen.
    QFile ruim(pf.path() + "/ruim.gif");
    QVERIFY(ruim.open(QIODevice::WriteOnly));
    ruim.write("nada");
    ruim.close();
    frmConfigEnvelope w;
    w.show();
    frmConfigEnvelope::Aba &a = w.aba[0];
    // The rows come in name order: alto.jpg, largo.bmp, ruim.gif. The first confirmation has no
    // row selected, so it gives the message and leaves the dialog open for the second.
    modal.onNext([&](QDialog *d) {
        auto *lista = child<QListWidget>(d, "fileLogo");
        QCOMPARE(lista->count(), 3);
        clica(d, "cmdConfirma");
        QCOMPARE(msgs.last().text, QStringLiteral("Selecione o arquivo antes de confirmar."));
        lista->setCurrentRow(1); // largo.bmp
        clica(d, "cmdConfirma");
    });
    clica(a.fraLogo, "cmdSelecionaLogo");
    QCOMPARE(a.txtArqlogo->text(), QStringLiteral("largo.bmp"));
    a.Slider1->setValue(5);
    // Slider position 5 makes the longer side 6 cm; a 400 x 200 picture keeps its 2:1 proportion
    // and is 3 cm high.
    QCOMPARE(a.lblMedidaLogo->text(), QStringLiteral("6,00 cm x 3,00 cm"));
    // A file that is no picture: told, previous choice back.
    modal.onNext([](QDialog *d) {
        child<QListWidget>(d, "fileLogo")->setCurrentRow(2);
        clica(d, "cmdConfirma");
    });
    clica(a.fraLogo, "cmdSelecionaLogo");
    QCOMPARE(msgs.last().text, QStringLiteral("Erro na seleção de arquivo !"));
    QCOMPARE(a.txtArqlogo->text(), QStringLiteral("largo.bmp"));
    // Cancelled: the previous choice stays.
    modal.onNext([](QDialog *d) { clica(d, "cmdCancela"); });
    clica(a.fraLogo, "cmdSelecionaLogo");
    QCOMPARE(a.txtArqlogo->text(), QStringLiteral("largo.bmp"));
    modal.onNext([](QDialog *d) {
        child<QListWidget>(d, "fileLogo")->setCurrentRow(0);
        clica(d, "cmdConfirma");
    });
    clica(a.fraLogo, "cmdSelecionaLogo");
    // Position 0 makes the longer side 1 cm. For the 200 x 400 picture that is the height, so the
    // width becomes 0.50.
    a.Slider1->setValue(0);
    QCOMPARE(a.lblMedidaLogo->text(), QStringLiteral("0,50 cm x 1,00 cm"));
    QVERIFY(!a.imgLogo->pixmap().isNull());
}

void TstConfigEnvelope::cancelaPergunta()
{
    ProgramFolder pf;
    frmConfigEnvelope w;
    w.show();
    w.aba[0].optTipo2->setChecked(true);
    MessageRecorder msgs;
    clica(&w, "cmdCancela"); // Enter: "Não"
    QCOMPARE(msgs.last().text, QStringLiteral("Pode sair sem gravar ?"));
    QCOMPARE(msgs.last().title, QStringLiteral("Sair"));
    QVERIFY(w.isVisible());
    // Escape and the window frame's close ask the same.
    QTest::keyClick(&w, Qt::Key_Escape);
    w.close();
    QCOMPARE(msgs.texts(), QStringList(3, QStringLiteral("Pode sair sem gravar ?")));
    QVERIFY(w.isVisible());
    // With Yes as the answer the window closes and the custom type chosen above is dropped: the
    // column still holds 1.
    msgs.answer(ui::Answer::Yes);
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(pf.scalar("select tipoenvelope from parametros").toString(), QStringLiteral("1"));
}

// The settings could not be read when the window opened: the defaults it
// shows are never written over the stored ones.
void TstConfigEnvelope::leituraQueFalhouNaoGrava()
{
    ProgramFolder pf;
    // Values unlike the defaults, so that writing the defaults over them would show in the final
    // comparison.
    pf.exec("update parametros set tipoenvelope = '2', largura = 230, altura = 160");
    const QVariant antes = pf.scalar("select tipoenvelope || '/' || largura || '/' || altura from parametros");
    MessageRecorder msgs;
    // Hiding the table makes the read in the constructor fail. It is back before the confirmation,
    // when a write could succeed, so the refusal has to come from the window remembering the
    // failed read.
    pf.exec("alter table parametros rename to fora_do_ar");
    frmConfigEnvelope w;
    pf.exec("alter table fora_do_ar rename to parametros");
    w.show();
    QCOMPARE(msgs.messages().size(), 1);
    QVERIFY(msgs.last().text.startsWith(QStringLiteral("Não foi possível ler o arquivo de dados.")));
    clica(&w, "cmdConfirma");
    QVERIFY(msgs.last().text.startsWith(QStringLiteral("Não é possível gravar")));
    QVERIFY(w.isVisible());
    QCOMPARE(pf.scalar("select tipoenvelope || '/' || largura || '/' || altura from parametros"), antes);
}

// The .moc include after this line is needed because a Q_OBJECT class defined in a .cpp has its
// meta-object code compiled in the same unit.
DALMOR_TEST_MAIN(TstConfigEnvelope)
#include "tst_config_envelope.moc"
