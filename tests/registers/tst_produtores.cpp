// Producers: person type with its CPF/CNPJ question, commission settings,
// the brokerage's own row, the older data file and the delete guards.
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"
#include "registers/frmProdutores.h"
#include "support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;

namespace {
// The two check digits follow from the nine digits before them. For 529982247, weights 10 down to
// 2 give a sum of 295, which leaves 9 modulo 11, and 11 - 9 is 2. With that 2 appended, weights 11
// down to 2 give 347, which leaves 6, and 11 - 6 is 5. So 25 is the right ending.
const QString CpfValido = QStringLiteral("529.982.247-25");
// Differs from CpfValido in the last check digit alone, so a doubt raised about it comes from the
// check digits and not from length or format.
const QString CpfErrado = QStringLiteral("529.982.247-26");

// Fills the insert dialog: names and the CPF as typed digits.
void preenche(QDialog *d, const QString &nome, const QString &cpfDigitos)
{
    digita(d, QStringLiteral("txtnome"), nome);
    // The receipt name is built from the short name, so the two columns can be told apart: CARLOS
    // is saved together with CARLOS COMPLETO.
    digita(d, QStringLiteral("txtNomeCompleto"), nome + QStringLiteral(" COMPLETO"));
    // An empty string leaves the mask untouched, which is how a test confirms a dialog with a
    // blank number. The caller must pick the person type first, because choosing optJuridica
    // changes the mask these digits fall into.
    if (!cpfDigitos.isEmpty())
        digita(d, QStringLiteral("mskCPF"), cpfDigitos);
}

// The column name is spliced into the SQL because a column cannot be bound as a parameter; the
// producer's name is bound. Pass a name that a single row holds, since one value comes back.
QVariant coluna(const ProgramFolder &pasta, const QString &col, const QString &nome)
{
    return pasta.scalar(QStringLiteral("select %1 from produtores where nome = ?").arg(col), {nome});
}
} // namespace

// Runs the producers' window against a data folder that each test makes for itself, so no row
// passes from one test to the next. A test writes its rows through ProgramFolder, opens
// frmProdutores, queues what the dialog should do and how questions are answered, and clicks a
// button; then it compares the messages, the list and the stored columns. The order matters:
// listed rows must exist before the window reads them, and handlers and replies must be queued
// before the click that uses them.
class TstProdutores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lista();
    void incluiComCpfValido();
    void cpfErradoSoComSim();
    void cpfVazioECnpjVazio();
    void limiteDoPercentual();
    void teclasDoPercentual();
    void pontoDoTecladoNumerico();
    void confirmacaoRecusadaNaoGrava();
    void alteraEPercentualVoltaIgual();
    void linhaDaCorretora();
    void corretoraSemNomeNaoGrava();
    void guardasNaOrdem();
    void arquivoSemColunasDeComissao();
};

void TstProdutores::lista()
{
    // Declared first in the test, so destroyed last, after the window that shows its data.
    ProgramFolder pasta;
    pasta.exec(QStringLiteral("update produtores set nome = 'CORRETORA WWWWWWWWWWWWWWW' where corretora = '1'"));
    // In plain byte order a lower-case 'ana' would come after 'Bela' and 'CORRETORA'. Finding it
    // in the first row below shows that case does not decide the order.
    pasta.exec(QStringLiteral("insert into produtores (nome, nomecompleto, pessoa, cpf, cnpj, tipocomissao, porcomissao, corretora) "
                              "values ('ana', 'Ana Souza', 'F', ?, '', 1, 30, '0')"), {CpfValido});
    // This row holds both numbers. Its pessoa is 'J', so the CPF/CNPJ column has to take cnpj and
    // pass over the '111' in cpf.
    pasta.exec(QStringLiteral("insert into produtores (nome, nomecompleto, pessoa, cpf, cnpj, tipocomissao, porcomissao, corretora) "
                              "values ('Bela', 'Bela Ltda', 'J', '111', '11.222.333/0001-81', 2, 10, '0')"));
    frmProdutores w;
    w.show();
    // With the commission columns in the file wl_inibe is false and the legend box is shown; the
    // test on the 2.13 file expects the reverse of both.
    QVERIFY(!w.wl_inibe);
    QVERIFY(child<QGroupBox>(&w, QStringLiteral("fraLegendas"))->isVisible());
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaProdutores"));
    // The two rows inserted above and the brokerage's own, which a new folder already holds.
    QCOMPARE(dta->recordCount(), 3);
    QCOMPARE(dta->text(QStringLiteral("Nome do Produtor")), QStringLiteral("ana"));
    QCOMPARE(dta->text(QStringLiteral("CPF/CNPJ")), CpfValido);
    dta->moveNext();
    QCOMPARE(dta->text(QStringLiteral("CPF/CNPJ")), QStringLiteral("11.222.333/0001-81"));
    auto *grade = child<widgets::DataGrid>(&w, QStringLiteral("dbgProdutores"));
    // Hidden columns still count in the model, so the visible ones are added up one by one. The
    // five expected here become three on the file without commission columns.
    int visiveis = 0;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        visiveis += grade->isColumnHidden(c) ? 0 : 1;
    QCOMPARE(visiveis, 5);
    QCOMPARE(grade->columnWidth(1), widgets::twipsToPixels(3900));
    // A name wider than its column (the brokerage's, in capitals) widens it.
    QVERIFY(grade->columnWidth(0) > widgets::twipsToPixels(3000));
    // Measured in the grid's own font, so the check holds whatever font the machine gives it.
    QVERIFY(grade->columnWidth(0) >= grade->fontMetrics().horizontalAdvance(QStringLiteral("CORRETORA WWWWWWWWWWWWWWW")));
    QCOMPARE(grade->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Percentual"));
}

// The plain path of an insert: the check digits are right, so the confirmation is the one message
// that appears.
void TstProdutores::incluiComCpfValido()
{
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    // Queued before the click on cmdIncluir, because the checks after that click already read the
    // saved row: the dialog is filled and closed while the click is handled. A failing QCOMPARE in
    // here returns from the lambda alone, and the test goes on after the click.
    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmIncluiProdutor"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Inclusão de Produtor"));
        QVERIFY(child<QRadioButton>(d, QStringLiteral("optFisica"))->isChecked());
        QVERIFY(child<QRadioButton>(d, QStringLiteral("opt1"))->isChecked());
        QCOMPARE(child<widgets::MaskedBox>(d, QStringLiteral("mskCPF"))->text(), QStringLiteral("___.___.___-__"));
        // Eleven bare digits; the mask supplies the punctuation, and the number is stored with it
        // as 529.982.247-25.
        preenche(d, QStringLiteral("CARLOS"), QStringLiteral("52998224725"));
        digita(d, QStringLiteral("mskPercentual"), QStringLiteral("12,5"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    // No reply was queued and yet the row is stored below, so the recorder's unqueued reply to
    // this question accepts it.
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode incluir produtor ?")});
    QCOMPARE(mensagens.last().title, QStringLiteral("Inclui Produtor"));
    QCOMPARE(mensagens.last().buttons, ui::Buttons::YesNo);
    const QString n = QStringLiteral("CARLOS");
    QCOMPARE(coluna(pasta, QStringLiteral("cpf"), n).toString(), CpfValido);
    QCOMPARE(coluna(pasta, QStringLiteral("pessoa"), n).toString(), QStringLiteral("F"));
    QCOMPARE(coluna(pasta, QStringLiteral("corretora"), n).toString(), QStringLiteral("0"));
    QCOMPARE(coluna(pasta, QStringLiteral("nomecompleto"), n).toString(), QStringLiteral("CARLOS COMPLETO"));
    QCOMPARE(coluna(pasta, QStringLiteral("tipocomissao"), n).toInt(), 1);
    // The comma typed in 12,5 is the decimal one, so the column reads back as 12.5.
    QCOMPARE(coluna(pasta, QStringLiteral("porcomissao"), n).toDouble(), 12.5);
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaProdutores"));
    // The brokerage's row plus CARLOS: the open window has taken in the new row without being
    // opened again.
    QCOMPARE(dta->recordCount(), 2);
    QCOMPARE(dta->absolutePosition(), 0);
}

// One dialog is confirmed three times, once for each reply to the doubt about the CPF: No and
// Cancel both keep it open, and Yes goes on to the usual confirmation.
void TstProdutores::cpfErradoSoComSim()
{
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    modais.onNext([&](QDialog *d) {
        preenche(d, QStringLiteral("DORA"), QStringLiteral("52998224726"));
        // Queued just before the click, as the question is put and answered while the click is
        // handled.
        mensagens.answer(ui::Answer::No);
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(d->isVisible());
        // After No the focus is back in the number, ready to be corrected.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, QStringLiteral("mskCPF")));
        mensagens.answer(ui::Answer::Cancel);
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(d->isVisible());
        // Two replies for one click: the first accepts the wrong CPF, the second answers the
        // confirmation that follows it.
        mensagens.answer(ui::Answer::Yes);
        mensagens.answer(ui::Answer::Yes);
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    const QString pergunta = QStringLiteral("O CPF digitado é inválido. Você deseja incluir o produtor mesmo assim ?");
    // Three doubts from three clicks, then a single confirmation. If No or Cancel had let the
    // insert go on, the confirmation would turn up earlier in this list.
    QCOMPARE(mensagens.texts(),
             QStringList({pergunta, pergunta, pergunta, QStringLiteral("Pode incluir produtor ?")}));
    QCOMPARE(mensagens.messages().first().title, QStringLiteral("CPF inválido"));
    QCOMPARE(mensagens.messages().first().buttons, ui::Buttons::YesNoCancel);
    // Yes stores the number as typed, wrong last digit included.
    QCOMPARE(coluna(pasta, QStringLiteral("cpf"), QStringLiteral("DORA")).toString(), CpfErrado);
}

// A blank CPF and a blank CNPJ are treated differently: the first is saved without a doubt, the
// second is asked about as invalid. What reaches the file in both cases is the bare mask with its
// underscores, not an empty string.
void TstProdutores::cpfVazioECnpjVazio()
{
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    modais.onNext([](QDialog *d) {
        preenche(d, QStringLiteral("EVA"), QString());
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode incluir produtor ?")});
    QCOMPARE(coluna(pasta, QStringLiteral("cpf"), QStringLiteral("EVA")).toString(), QStringLiteral("___.___.___-__"));

    // Drops the first insert's question, so the comparison further down covers the second insert
    // alone.
    mensagens.clear();
    modais.onNext([&](QDialog *d) {
        // One box serves both numbers: the click changes its label to CNPJ and its mask from 11
        // places to 14.
        QTest::mouseClick(child<QRadioButton>(d, QStringLiteral("optJuridica")), Qt::LeftButton);
        QCOMPARE(child<QLabel>(d, QStringLiteral("lblCPF"))->text(), QStringLiteral("CNPJ"));
        QCOMPARE(child<widgets::MaskedBox>(d, QStringLiteral("mskCPF"))->text(), QStringLiteral("__.___.___/____-__"));
        preenche(d, QStringLiteral("FIRMA"), QString());
        // One reply for the doubt about the CNPJ and one for the confirmation.
        mensagens.answer(ui::Answer::Yes);
        mensagens.answer(ui::Answer::Yes);
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    QCOMPARE(mensagens.texts(),
             QStringList({QStringLiteral("O CNPJ digitado é inválido. Você deseja incluir o produtor mesmo assim ?"),
                          QStringLiteral("Pode incluir produtor ?")}));
    QCOMPARE(mensagens.messages().first().title, QStringLiteral("CNPJ inválido"));
    QCOMPARE(coluna(pasta, QStringLiteral("cnpj"), QStringLiteral("FIRMA")).toString(), QStringLiteral("__.___.___/____-__"));
    QCOMPARE(coluna(pasta, QStringLiteral("pessoa"), QStringLiteral("FIRMA")).toString(), QStringLiteral("J"));
}

// The limit goes with the commission type: under type 1, 100,01 is refused and 100 is taken, while
// 150 passes once type 2 is chosen.
void TstProdutores::limiteDoPercentual()
{
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    // Compared letter by letter with the form's message, so this string must match the form's text
    // exactly as it stands.
    const QString excesso = QStringLiteral("Percentual de comissaão para este tipo de lançamento não pode ser superior a 100%");
    modais.onNext([&](QDialog *d) {
        preenche(d, QStringLiteral("GIL"), QStringLiteral("52998224725"));
        digita(d, QStringLiteral("mskPercentual"), QStringLiteral("100,01"));
        clica(d, QStringLiteral("cmdConfirma"));
        // The refusal stands alone in the list, so the limit is tested before the confirmation is
        // asked.
        QCOMPARE(mensagens.texts(), QStringList{excesso});
        QVERIFY(d->isVisible());
        // Type 2 has no upper limit.
        QTest::mouseClick(child<QRadioButton>(d, QStringLiteral("opt2")), Qt::LeftButton);
        // setText replaces the whole content, so nothing of the refused 100,01 is left in front of
        // the 150.
        child<QLineEdit>(d, QStringLiteral("mskPercentual"))->setText(QStringLiteral("150"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    QCOMPARE(coluna(pasta, QStringLiteral("tipocomissao"), QStringLiteral("GIL")).toInt(), 2);
    QCOMPARE(coluna(pasta, QStringLiteral("porcomissao"), QStringLiteral("GIL")).toDouble(), 150.0);

    modais.onNext([&](QDialog *d) {
        preenche(d, QStringLiteral("HUGO"), QStringLiteral("52998224725"));
        // The boundary itself: the limit refuses what lies above 100, not 100. No type is picked,
        // so the dialog's initial type 1 applies.
        digita(d, QStringLiteral("mskPercentual"), QStringLiteral("100"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    QCOMPARE(coluna(pasta, QStringLiteral("porcomissao"), QStringLiteral("HUGO")).toDouble(), 100.0);
    QCOMPARE(coluna(pasta, QStringLiteral("tipocomissao"), QStringLiteral("HUGO")).toInt(), 1);
}

void TstProdutores::teclasDoPercentual()
{
    ProgramFolder pasta;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    modais.onNext([](QDialog *d) {
        auto *p = child<QLineEdit>(d, QStringLiteral("mskPercentual"));
        p->setFocus();
        // Letters, a sign, a second comma and a point after it are dropped.
        QTest::keyClicks(p, QStringLiteral("1a2,-5,."));
        // Key by key: 1 stays, a goes, 2 and the first comma stay, the minus goes and 5 stays. The
        // last comma and the point go because the number already has its decimal comma.
        QCOMPARE(p->text(), QStringLiteral("12,5"));
        // Enter walks name, CPF, receipt name, percentage, Confirma.
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        nome->setFocus();
        QTest::keyClick(nome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, QStringLiteral("mskCPF")));
        // Sent to whichever widget has the focus, so the walk goes on from where the form itself
        // put it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, QStringLiteral("txtNomeCompleto")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), p);
        QTest::keyClick(p, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, QStringLiteral("cmdConfirma")));
        clica(d, QStringLiteral("cmdCancela"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    // Cancel has written nothing: the one row is the brokerage's.
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from produtores")).toInt(), 1);
}

// The keypad's "." is the decimal comma: 1 . 5 0 0 is 1,5 also for a
// producer of type 2, which has no upper limit to catch 1.500.
void TstProdutores::pontoDoTecladoNumerico()
{
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    const QString pergunta = QStringLiteral("Pode incluir produtor ?");
    // Does one whole insert. The text shown in the box is compared before saving, apart from the
    // stored value that the caller checks afterwards, so an error in display and one in conversion
    // can be told apart.
    auto inclui = [&](const QString &nome, bool tipo2, const QString &teclas, const QString &mostrado) {
        // Captures the outer lambda's parameters by reference. That holds because the click below
        // runs this handler before inclui returns; a handler kept for later would refer to
        // parameters that no longer exist.
        modais.onNext([&](QDialog *d) {
            preenche(d, nome, QStringLiteral("52998224725"));
            if (tipo2)
                QTest::mouseClick(child<QRadioButton>(d, QStringLiteral("opt2")), Qt::LeftButton);
            auto *p = child<QLineEdit>(d, QStringLiteral("mskPercentual"));
            // Emptied first, since the text is compared whole and must come from these keys alone.
            p->clear();
            p->setFocus();
            QTest::keyClicks(p, teclas);
            QCOMPARE(p->text(), mostrado);
            clica(d, QStringLiteral("cmdConfirma"));
        });
        clica(&w, QStringLiteral("cmdIncluir"));
        // Had the percentage been refused, the refusal would be the last message instead of the
        // question.
        QCOMPARE(mensagens.texts().last(), pergunta);
    };
    inclui(QStringLiteral("GIL"), true, QStringLiteral("1.500"), QStringLiteral("1,500"));
    // Compared before the second insert, because the recorder goes on collecting over both.
    QCOMPARE(mensagens.texts(), QStringList{pergunta});
    QCOMPARE(coluna(pasta, QStringLiteral("tipocomissao"), QStringLiteral("GIL")).toInt(), 2);
    QCOMPARE(coluna(pasta, QStringLiteral("porcomissao"), QStringLiteral("GIL")).toDouble(), 1.5);
    // The same key under type 1: taken as 125 the value would break the limit of 100, while 12,5
    // is saved.
    inclui(QStringLiteral("HUGO"), false, QStringLiteral("12.5"), QStringLiteral("12,5"));
    QCOMPARE(coluna(pasta, QStringLiteral("porcomissao"), QStringLiteral("HUGO")).toDouble(), 12.5);
}

// The dialog is confirmed three times and gets one step further each time: stopped by the missing
// name, then by the missing receipt name, then by the No to the question.
void TstProdutores::confirmacaoRecusadaNaoGrava()
{
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    modais.onNext([&](QDialog *d) {
        clica(d, QStringLiteral("cmdConfirma"));
        digita(d, QStringLiteral("txtnome"), QStringLiteral("IVO"));
        clica(d, QStringLiteral("cmdConfirma"));
        digita(d, QStringLiteral("txtNomeCompleto"), QStringLiteral("IVO"));
        // Queued once both warnings have passed, so that the No meets the question and not a
        // warning.
        mensagens.answer(ui::Answer::No);
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(d->isVisible());
        // The No left the dialog open, so it has to be closed here for the click on cmdIncluir to
        // finish.
        clica(d, QStringLiteral("cmdCancela"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    // The order shows that the short name is checked before the receipt name, and both before the
    // question. The blank CPF adds no message.
    QCOMPARE(mensagens.texts(), QStringList({QStringLiteral("Nome do produtor deve ser preenchido."),
                                             QStringLiteral("Nome do produtor para recibo deve ser preenchido."),
                                             QStringLiteral("Pode incluir produtor ?")}));
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from produtores")).toInt(), 1);
}

// Edits one row twice: first confirmed as loaded, which must write the same commission back, then
// turned from a person into a company.
void TstProdutores::alteraEPercentualVoltaIgual()
{
    ProgramFolder pasta;
    // The receipt name has blanks at both ends. The dialog shows it trimmed, and confirming
    // without touching it stores the trimmed form.
    pasta.exec(QStringLiteral("insert into produtores (codigo, nome, nomecompleto, pessoa, cpf, cnpj, tipocomissao, porcomissao, corretora) "
                              "values (20, 'JOAO', '  Joao Silva  ', 'F', ?, '', 2, 2.5, '0')"), {CpfValido});
    MessageRecorder mensagens;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaProdutores"));
    // cmdAlterar works on the current row, so the row is made current first; its position is kept
    // to compare after the edits.
    QVERIFY(dta->findFirst(QStringLiteral("codigo"), 20));
    const int linha = dta->absolutePosition();
    modais.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmAlteraProdutor"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Altera Nome do Produtor"));
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("txtnome"))->text(), QStringLiteral("JOAO"));
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("txtNomeCompleto"))->text(), QStringLiteral("Joao Silva"));
        QCOMPARE(child<widgets::MaskedBox>(d, QStringLiteral("mskCPF"))->text(), CpfValido);
        QVERIFY(child<QRadioButton>(d, QStringLiteral("opt2"))->isChecked());
        // Decimal comma, so converte_valor reads 2,50 and not 250.
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("mskPercentual"))->text(), QStringLiteral("2,50"));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, QStringLiteral("txtnome")));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode alterar dados do produtor ?")});
    QCOMPARE(mensagens.last().title, QStringLiteral("Altera Produtor"));
    // The full round: 2.5 in the file, 2,50 in the box, 2.5 in the file again.
    QCOMPARE(pasta.scalar(QStringLiteral("select porcomissao from produtores where codigo = 20")).toDouble(), 2.5);
    QCOMPARE(pasta.scalar(QStringLiteral("select tipocomissao from produtores where codigo = 20")).toInt(), 2);
    QCOMPARE(pasta.scalar(QStringLiteral("select nomecompleto from produtores where codigo = 20")).toString(),
             QStringLiteral("Joao Silva"));

    // To a company: the CNPJ and "J" are stored, the old CPF stays.
    modais.onNext([](QDialog *d) {
        QTest::mouseClick(child<QRadioButton>(d, QStringLiteral("optJuridica")), Qt::LeftButton);
        digita(d, QStringLiteral("mskCPF"), QStringLiteral("11222333000181"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    // The first edit left the row current, so it is not looked up again.
    clica(&w, QStringLiteral("cmdAlterar"));
    // Three columns joined without a separator: J, the new CNPJ, the old CPF. In SQL a null in any
    // of them would make the whole value null, so this also shows that none is missing.
    QCOMPARE(pasta.scalar(QStringLiteral("select pessoa || cnpj || cpf from produtores where codigo = 20")).toString(),
             QStringLiteral("J11.222.333/0001-81") + CpfValido);
    QCOMPARE(dta->absolutePosition(), linha);
    // Read again, the list shows the company's number.
    frmProdutores outra;
    // A new window has its own DataControl, so what it shows comes from the table and not from the
    // rows the first window holds.
    auto *lida = outra.findChild<db::DataControl *>(QStringLiteral("dtaProdutores"));
    QVERIFY(lida->findFirst(QStringLiteral("codigo"), 20));
    QCOMPARE(lida->text(QStringLiteral("CPF/CNPJ")), QStringLiteral("11.222.333/0001-81"));
}

// The brokerage's own row cannot be deleted, and its short name and commission are closed to
// editing here; its number, person type and receipt name can still be changed.
void TstProdutores::linhaDaCorretora()
{
    ProgramFolder pasta;
    // The dialog offers types 1 and 2, so type 5 and a null percentage have nothing to match in
    // it. The last two checks show what a save turns them into.
    pasta.exec(QStringLiteral("update produtores set nome = 'CORRETORA X', tipocomissao = 5, porcomissao = null "
                              "where corretora = '1'"));
    MessageRecorder mensagens;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaProdutores"));
    // The folder holds this single row, so it is current without a search.
    QCOMPARE(dta->text(QStringLiteral("corretora")), QStringLiteral("1"));

    // Refused before any query: even a policy naming it is not the reason.
    pasta.exec(QStringLiteral("insert into seguros (produtor) values (1)"));
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Corretora não pode ser excluída.")});
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from produtores")).toInt(), 1);

    mensagens.clear();
    modais.onNext([](QDialog *d) {
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QVERIFY(!nome->isEnabled());
        QVERIFY(!child<QGroupBox>(d, QStringLiteral("fraComissao"))->isEnabled());
        // The name is disabled and cannot take the focus, so the dialog starts on the number.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, QStringLiteral("mskCPF")));
        // The disabled commission frame is passed over by Enter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, QStringLiteral("txtNomeCompleto")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, QStringLiteral("cmdConfirma")));
        // A disabled box takes no keys but still accepts setText. The stored name stays CORRETORA
        // X further down, so this text does not reach the file.
        nome->setText(QStringLiteral("OUTRO NOME"));
        auto *completo = child<QLineEdit>(d, QStringLiteral("txtNomeCompleto"));
        completo->setText(QStringLiteral("Corretora X Ltda"));
        QTest::mouseClick(child<QRadioButton>(d, QStringLiteral("optJuridica")), Qt::LeftButton);
        digita(d, QStringLiteral("mskCPF"), QStringLiteral("11222333000181"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode alterar dados do produtor ?")});
    QCOMPARE(pasta.scalar(QStringLiteral("select nome from produtores where corretora = '1'")).toString(),
             QStringLiteral("CORRETORA X"));
    QCOMPARE(pasta.scalar(QStringLiteral("select nomecompleto || '/' || pessoa || '/' || cnpj from produtores "
                                         "where corretora = '1'")).toString(),
             QStringLiteral("Corretora X Ltda/J/11.222.333/0001-81"));
    // The loaded settings go back: any type but 2 as 1, no percentage as 0.
    QCOMPARE(pasta.scalar(QStringLiteral("select tipocomissao from produtores where corretora = '1'")).toInt(), 1);
    QCOMPARE(pasta.scalar(QStringLiteral("select porcomissao from produtores where corretora = '1'")).toDouble(), 0.0);
}

void TstProdutores::corretoraSemNomeNaoGrava()
{
    // As shipped, before the brokerage parameters are first saved, the
    // brokerage's row has no short name; it is not saved without one.
    ProgramFolder pasta;
    MessageRecorder mensagens;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    // Noted in a flag and checked after the click. A failing QVERIFY in the handler would return
    // before cmdCancela and leave the dialog open.
    bool aberto = false;
    modais.onNext([&](QDialog *d) {
        auto *nome = child<QLineEdit>(d, QStringLiteral("txtnome"));
        QVERIFY(nome->text().isEmpty());
        QVERIFY(!nome->isEnabled());
        // With the receipt name filled in, the missing short name is what remains to be refused.
        child<QLineEdit>(d, QStringLiteral("txtNomeCompleto"))->setText(QStringLiteral("Corretora"));
        clica(d, QStringLiteral("cmdConfirma"));
        aberto = d->isVisible();
        clica(d, QStringLiteral("cmdCancela"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    QVERIFY(aberto);
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Nome do produtor deve ser preenchido.")});
    // coalesce turns a null into an empty string, so the check passes for either and fails if
    // 'Corretora' was written.
    QCOMPARE(pasta.scalar(QStringLiteral("select coalesce(nomecompleto, '') from produtores where corretora = '1'"))
                 .toString(),
             QString());
}

// A producer in use is refused with one reason at a time, in a fixed order: policies, commissions,
// production postings.
void TstProdutores::guardasNaOrdem()
{
    ProgramFolder pasta;
    // The ZZ sorts the brokerage last, so ALVES is in the first row and current when the window
    // opens.
    pasta.exec(QStringLiteral("update produtores set nome = 'ZZ CORRETORA' where corretora = '1'"));
    pasta.exec(QStringLiteral("insert into produtores (codigo, nome, corretora) values (30, 'ALVES', '0')"));
    pasta.exec(QStringLiteral("insert into seguros (produtor) values (30)"));
    pasta.exec(QStringLiteral("insert into comissoes (codprodutor) values (30)"));
    pasta.exec(QStringLiteral("insert into cabproducao (codprodutor) values (30)"));
    // A policy of another producer whose code begins with the same digits. It stays to the end, so
    // a guard that matched 30 inside 300 would go on refusing.
    pasta.exec(QStringLiteral("insert into seguros (produtor) values (300)"));
    MessageRecorder mensagens;
    frmProdutores w;
    w.show();
    const QStringList recusas = {
        QStringLiteral("Produtor não pode ser excluído pois possui seguros cadastrados."),
        QStringLiteral("Produtor não pode ser excluido pois possui comissões cadastradas."),
        QStringLiteral("Produtor não pode ser excluido pois possui lançamentos de produção cadastrados."),
    };
    // Entry i removes what refusal i complains about. Policies are deleted by producer, which
    // leaves the one of 300 in place.
    const QStringList limpa = {QStringLiteral("delete from seguros where produtor = 30"),
                               QStringLiteral("delete from comissoes"), QStringLiteral("delete from cabproducao")};
    // At i = 0 all three tables name producer 30 and the policies answer first. With their row
    // gone, i = 1 meets the commissions, and i = 2 finds the production posting alone.
    for (int i = 0; i < recusas.size(); ++i) {
        mensagens.clear();
        clica(&w, QStringLiteral("cmdExcluir"));
        QCOMPARE(mensagens.texts(), QStringList{recusas[i]});
        QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from produtores where codigo = 30")).toInt(), 1);
        pasta.exec(limpa[i]);
    }
    mensagens.clear();
    mensagens.answer(ui::Answer::No);
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode excluir produtor ALVES ?")});
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from produtores where codigo = 30")).toInt(), 1);
    // After the No the same row is still current, so the click asks about ALVES again.
    mensagens.answer(ui::Answer::Yes);
    clica(&w, QStringLiteral("cmdExcluir"));
    QCOMPARE(pasta.scalar(QStringLiteral("select count(*) from produtores where codigo = 30")).toInt(), 0);
    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaProdutores"));
    // After the delete the list stands on its first row, which is now the brokerage's.
    QCOMPARE(dta->absolutePosition(), 0);
    QCOMPARE(dta->text(QStringLiteral("Nome do Produtor")), QStringLiteral("ZZ CORRETORA"));
}

// On this older file the window drops what belongs to commission, that is the legend, two of the
// five columns and the dialog's frame, while insert and edit still save the other fields.
void TstProdutores::arquivoSemColunasDeComissao()
{
    ProgramFolder pasta(QStringLiteral("2.13"));
    MessageRecorder mensagens;
    ModalDriver modais;
    frmProdutores w;
    w.show();
    QVERIFY(w.wl_inibe);
    // The older file is accepted silently: opening the window puts up no message.
    QVERIFY(mensagens.messages().isEmpty());
    QVERIFY(!child<QGroupBox>(&w, QStringLiteral("fraLegendas"))->isVisible());
    auto *grade = child<widgets::DataGrid>(&w, QStringLiteral("dbgProdutores"));
    int visiveis = 0;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        visiveis += grade->isColumnHidden(c) ? 0 : 1;
    QCOMPARE(visiveis, 3);

    modais.onNext([](QDialog *d) {
        QVERIFY(!child<QGroupBox>(d, QStringLiteral("fraComissao"))->isVisible());
        preenche(d, QStringLiteral("LUIZ"), QStringLiteral("52998224725"));
        // Without the frame, Enter goes from the receipt name to Confirma.
        auto *completo = child<QLineEdit>(d, QStringLiteral("txtNomeCompleto"));
        completo->setFocus();
        QTest::keyClick(completo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, QStringLiteral("cmdConfirma")));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdIncluir"));
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Pode incluir produtor ?")});
    QCOMPARE(pasta.scalar(QStringLiteral("select cpf from produtores where nome = 'LUIZ'")).toString(), CpfValido);

    auto *dta = w.findChild<db::DataControl *>(QStringLiteral("dtaProdutores"));
    // The edit takes the current row and the brokerage's is in the list too, so LUIZ is looked up
    // first.
    QVERIFY(dta->findFirst(QStringLiteral("Nome do Produtor"), QStringLiteral("LUIZ")));
    modais.onNext([](QDialog *d) {
        QVERIFY(!child<QGroupBox>(d, QStringLiteral("fraComissao"))->isVisible());
        child<QLineEdit>(d, QStringLiteral("txtNomeCompleto"))->setText(QStringLiteral("LUIZ 2"));
        clica(d, QStringLiteral("cmdConfirma"));
    });
    clica(&w, QStringLiteral("cmdAlterar"));
    QCOMPARE(pasta.scalar(QStringLiteral("select nomecompleto from produtores where nome = 'LUIZ'")).toString(),
             QStringLiteral("LUIZ 2"));
}

// TstProdutores carries Q_OBJECT inside a .cpp, so the output of moc has to be included here,
// after the class is complete; without it the meta-object that Qt Test reads the slots from would
// be missing.
DALMOR_TEST_MAIN(TstProdutores)
#include "tst_produtores.moc"
