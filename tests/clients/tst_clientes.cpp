/*
 * Tests the client register window, the dialogs that add and edit a client, and the rules behind
 * them, against a real data file. Tests insert rows straight into a ProgramFolder, open the
 * window, act on it by keys and clicks, and read the result back from the widgets and from the
 * table. A dialog's handler is queued on the ModalDriver before the click that opens it, since
 * that click blocks until the dialog closes. MessageRecorder stands in for message boxes: answers
 * are queued before the question comes up, and a question with no answer queued gets its default
 * button. Some tests run the edit dialogs without the register, on a DataControl of their own.
 */
#include "support.h"

#include "common/enderecos.h"

#include "clients/consultas_clientes.h"
#include "clients/frmAlteraCliente.h"
#include "clients/frmAlteraCliente2.h"
#include "clients/frmIncluiCliente.h"
#include "clients/frmClientes.h"
#include "clients/regras_clientes.h"
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/help/helpwindow.h"
#include "platform/widgets/maskedbox.h"
#include "shell/janelas.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace testsupport;
using widgets::MaskedBox;

namespace {

const QString cpfA = QStringLiteral("529.982.247-25");
// These numbers have correct check digits, so no warning gets in the way of other checks. For
// 111444777 the weights 10 to 2 give 162, remainder 8 by 11, digit 11 - 8 = 3; the weights 11 to
// 2, with that 3 included, give 204, remainder 6, digit 5. A last digit of 6, used elsewhere here,
// is therefore wrong.
const QString cpfB = QStringLiteral("111.444.777-35");
const QString cnpjA = QStringLiteral("11.222.333/0001-81");

// Inserts a client and returns its new code. extraCols is a comma-separated list that must name as
// many columns as extra has values, in the same order. Unless a caller names it, nomeordem is left
// unset, as in rows written by another program.
qint64 addClient(const ProgramFolder &pf, const QString &nome, const QString &extraCols = {},
                 const QVariantList &extra = {})
{
    QString cols = QStringLiteral("nome");
    QString marks = QStringLiteral("?");
    if (!extraCols.isEmpty()) {
        cols += u',' + extraCols;
        // One more mark for each extra value: "pessoa,cpf" with two values gives the columns
        // nome,pessoa,cpf and the marks ?,?,?.
        for (int i = 0; i < extra.size(); ++i)
            marks += QStringLiteral(",?");
    }
    QVariantList v{nome};
    v += extra;
    return pf.insert(QStringLiteral("insert into clientes (%1) values (%2)").arg(cols, marks), v);
}

// Adds the smallest policy the tests need. Pass "0" as ativo for an inactive one, which still
// blocks the deletion of its client.
void addPolicy(const ProgramFolder &pf, qint64 cliente, const QString &ativo = QStringLiteral("1"))
{
    pf.exec(QStringLiteral("insert into seguros (cliente, ativo, ramo, modelo) values (?, ?, 1, 'GOL')"), {cliente, ativo});
}

// The register's cursor standing on one client.
struct CursorClientes {
    db::DataControl d;
    explicit CursorClientes(const ProgramFolder &pf, qint64 codigo)
    {
        // The file and the record source have to be set before refresh, which runs the query. The
        // condition is appended to the text of selecao_cursor, so that text must end where a where
        // clause can follow.
        d.setDatabaseName(pf.dataFile());
        d.setRecordSource(clientes::selecao_cursor() + QStringLiteral(" where codigo = ?"), {codigo});
        d.refresh();
    }
};

// How the grid's delegate aligns the text of a cell.
struct Opcoes : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};

// initStyleOption is protected in QStyledItemDelegate. The using declaration in Opcoes makes it
// nameable from here, and since the pointer still belongs to the base class it can be called on
// the grid's own delegate; the call is virtual, so an override in that delegate is the one that
// runs.
Qt::Alignment alinhamento(QTableView *grade, const QModelIndex &i)
{
    QStyleOptionViewItem o;
    // A delegate of another kind gives a null pointer here and an empty alignment as the result,
    // which fails the check for a centred code column.
    auto *d = qobject_cast<QStyledItemDelegate *>(grade->itemDelegateForIndex(i));
    if (!d)
        return {};
    (d->*(&Opcoes::initStyleOption))(&o, i);
    return o.displayAlignment;
}

} // namespace

// Some state outlives a single test: the window hook, the message hook, the Rotinas variables and
// the last help topic. Tests that depend on such a value set it themselves beforehand, so that
// they do not rely on the order of the slots.
class TstClientes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void dialogoTextosPorModo_data();
    void dialogoTextosPorModo();
    void comboDigitadoValeOItem_data();
    void comboDigitadoValeOItem();
    void alteraCarregaDocumentoECodigos_data();
    void alteraCarregaDocumentoECodigos();
    void enderecoJunta_data();
    void enderecoJunta();
    void mascarasVaziasNaJanela_data();
    void mascarasVaziasNaJanela();
    void datasDoCliente_data();
    void datasDoCliente();
    void abrePorNomeComDetalhe();
    void nomeOrdemCompletado();
    void listaVaziaEscondeDetalhe();
    void empresaMostraCnpjERecusaAba();
    void incluiPessoaFisica();
    void incluiRecusaDataForaDosLimites();
    void incluiEmpresaComAvisoDeCnpj();
    void incluiCpfVazioSemAviso();
    void cpfDuplicadoAoDigitar();
    void cancelaInclusaoMantemCursor();
    void naoNaPerguntaNaoGrava();
    void trocaPessoaLimpaDocumentos();
    void cadeiaEnter();
    void comboSemItemVoltaANaoInformado();
    void escapeNaoFechaEComboPorEnterAceitaDigitado();
    void botaoDataUsaCalendario();
    void alteraCliente();
    void alteraMantemDuplicadoENaoExibivel();
    void alteraDeFisicaParaJuridica();
    void ordenaPorNomeEPorCodigo();
    void excluiRecusadoComSeguro();
    void excluiConfirmado();
    void excluiUltimoZeraTotal();
    void enterNaPerguntaArriscadaMantemOsDados_data();
    void enterNaPerguntaArriscadaMantemOsDados();
    void exclusaoDisputadaPorOutraEstacao();
    void semCpfNemCepMostraEmBranco();
    void alteraDaRenovacao();
    void registradaNaTabela();
    void ordenarNaoMudaOTotal();
    void ativacaoVoltaACadastroBasico();
    void ampliaObservacoes();
    void ajudaDoCadastro();
};

void TstClientes::init()
{
    // Qt Test calls init before each test function and each of its data rows. Dropping the hook
    // here keeps one set elsewhere from taking over the windows of the next test.
    janelas::gancho() = nullptr;
}

void TstClientes::dialogoTextosPorModo_data()
{
    QTest::addColumn<bool>("inclusao");
    QTest::addColumn<QString>("nomeVazio");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("sair");
    QTest::addColumn<QString>("tituloSair");
    QTest::addColumn<int>("topico");
    // Both rows go through the same steps; only the wording, the title and the help topic depend
    // on whether the dialog adds or edits.
    QTest::newRow("inclui") << true << "Deve ser informado o nome do cliente para inclusão."
                            << "O CPF digitado é inválido. Você deseja incluir o cliente mesmo assim ?"
                            << "Pode sair sem gravar ?" << "Cancela Inclusão" << 711;
    QTest::newRow("altera") << false << "Deve ser informado o nome do cliente."
                            << "O CPF digitado é inválido. Você deseja continuar mesmo assim ?"
                            << "Pode sair sem gravar alterações ?" << "Cancela Alteração" << 712;
}

void TstClientes::dialogoTextosPorModo()
{
    QFETCH(bool, inclusao);
    QFETCH(QString, nomeVazio);
    QFETCH(QString, aviso);
    QFETCH(QString, sair);
    QFETCH(QString, tituloSair);
    QFETCH(int, topico);
    // The test opens a real help page and checks which topic is shown, so the help folder must be
    // set before cmdAjuda is clicked.
    help::setFolder(pastaAjuda());
    ProgramFolder pf;
    const qint64 id = addClient(pf, "ANA", "pessoa,cpf", {"F", cpfB});
    // Name and number joined as they stand before the dialog. The same query at the end must give
    // the same text, since the dialog is left without saving.
    const QString antes = pf.scalar("select nome || cpf from clientes").toString();
    CursorClientes cur(pf, id);
    ModalDriver modal;
    MessageRecorder rec;
    QWidget host;
    std::unique_ptr<QDialog> d;
    if (inclusao)
        d = std::make_unique<frmIncluiCliente>(&host, &cur.d);
    else
        d = std::make_unique<frmAlteraCliente>(&host, &cur.d);
    modal.onNext([&](QDialog *d) {
        child<QLineEdit>(d, "txtNome")->clear();
        clica(d, "cmdConfirma");
        QCOMPARE(rec.texts(), QStringList{nomeVazio});
        QVERIFY(child<QWidget>(d, "txtNome")->hasFocus());
        digita(d, "txtNome", "BIA");
        // One digit away from the stored number, so its check digit is wrong and it duplicates
        // nobody: the only message to expect is the one about an invalid CPF.
        child<MaskedBox>(d, "mskCPF")->setText("111.444.777-36");
        // No and Cancel have the same effect: nothing is saved, the dialog stays open, and the
        // focus goes to the number so that it can be corrected.
        for (ui::Answer a : {ui::Answer::No, ui::Answer::Cancel}) {
            rec.clear();
            rec.answer(a);
            clica(d, "cmdConfirma");
            QCOMPARE(rec.texts(), QStringList{aviso});
            QCOMPARE(rec.last().title, QStringLiteral("CPF inválido"));
            QCOMPARE(rec.last().icon, ui::Icon::None);
            QVERIFY(child<QWidget>(d, "mskCPF")->hasFocus());
        }
        clica(d, "cmdAjuda");
        QCOMPARE(help::lastRequestedTopic(), topico);
        QCOMPARE(help::shownTopic(), topico);
        help::window()->close();
        rec.clear();
        // With No the dialog stays and the focus returns to the name; with Yes it closes as
        // Rejected. The question is therefore recorded twice.
        rec.answer(ui::Answer::No);
        clica(d, "cmdCancela");
        QVERIFY(d->isVisible());
        QVERIFY(child<QWidget>(d, "txtNome")->hasFocus());
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdCancela");
        QCOMPARE(rec.texts(), (QStringList{sair, sair}));
        QCOMPARE(rec.last().title, tituloSair);
        QCOMPARE(rec.last().buttons, ui::Buttons::YesNo);
    });
    // The dialog is owned out here and not by the handler, because its result is still read after
    // it has closed.
    ui::execModal(d.get());
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 1);
    QCOMPARE(pf.scalar("select nome || cpf from clientes").toString(), antes);
}

void TstClientes::comboDigitadoValeOItem_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("item");
    QTest::addColumn<QVariant>("gravado");
    // The start of an item is enough: "Fem" becomes item 2, stored as F. Case does not matter in
    // the next row, and text that fits no item falls back to item 0, which is stored as Null.
    QTest::newRow("inicio de um item, Tab") << "Fem" << int(Qt::Key_Tab) << 2 << QVariant("F");
    QTest::newRow("item inteiro, Enter") << "masculino" << int(Qt::Key_Return) << 1 << QVariant("M");
    QTest::newRow("nenhum item") << "talvez" << int(Qt::Key_Tab) << 0 << QVariant();
}

void TstClientes::comboDigitadoValeOItem()
{
    QFETCH(QString, digitado);
    QFETCH(int, tecla);
    QFETCH(int, item);
    QFETCH(QVariant, gravado);
    ProgramFolder pf;
    const qint64 id = addClient(pf, "CAIO", "pessoa,sexo", {"F", "M"});
    CursorClientes cur(pf, id);
    ModalDriver modal;
    MessageRecorder rec;
    // Queued now for the question that cmdConfirma raises inside the handler.
    rec.answer(ui::Answer::Yes);
    QWidget host;
    frmAlteraCliente d(&host, &cur.d);
    modal.onNext([&](QDialog *d) {
        child<QTabWidget>(d, "sstIncluiCliente")->setCurrentIndex(1);
        auto *sexo = child<QComboBox>(d, "cmbSexo");
        sexo->setFocus();
        // The box already shows the stored item, so its text is selected for the typing to replace
        // it and not to add to it.
        sexo->lineEdit()->selectAll();
        QTest::keyClicks(sexo->lineEdit(), digitado);
        QTest::keyClick(sexo->lineEdit(), Qt::Key(tecla));
        // Tab and Return both move on to the marital status, and leaving the box is what turns the
        // typed text into an item.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmbEcivil"));
        QCOMPARE(sexo->currentIndex(), item);
        QCOMPARE(sexo->currentText(), sexo->itemText(item));
        clica(d, "cmdConfirma");
    });
    ui::execModal(&d);
    QCOMPARE(modal.pending(), 0);
    const QVariant sexo = pf.scalar("select sexo from clientes where codigo = ?", {id});
    // Null and empty text both read as an empty string, so the comparison of the texts alone could
    // not tell that nothing was stored.
    QCOMPARE(sexo.isNull(), gravado.isNull());
    QCOMPARE(sexo.toString(), gravado.toString());
}

void TstClientes::alteraCarregaDocumentoECodigos_data()
{
    QTest::addColumn<QVariant>("tipodoc");
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<bool>("travada");
    QTest::addColumn<QString>("rotuloData");
    QTest::addColumn<QVariant>("ecivil");
    QTest::addColumn<int>("itemEcivil");
    QTest::addColumn<QVariant>("mala");
    QTest::addColumn<QString>("opcaoMala");
    const QVariant nulo;
    // Type 0 shows as RG. The description is locked for RG and RNE and free for any other
    // document, and only RNE changes the label to a validity date.
    QTest::newRow("0 e RG") << QVariant(0) << "optRG" << "RG" << true << "Data Emissão" << QVariant("4") << 4
                            << QVariant(1) << "optResidencial";
    QTest::newRow("RNE") << QVariant(2) << "optRNE" << "RNE" << true << "Data Validade" << nulo << 0 << QVariant(2)
                         << "optComercial";
    // A marital status of "9" has no item, so the box shows none (-1). A mala of 7 selects
    // optComercial, as 2 and Null do; of the values tried here only 1 selects optResidencial.
    QTest::newRow("outro") << QVariant(3) << "optOutro" << "CTPS" << false << "Data Emissão" << QVariant("9") << -1
                           << QVariant(7) << "optComercial";
    // An unknown type leaves RG selected, and the stored name shows.
    QTest::newRow("desconhecido") << QVariant(8) << "optRG" << "PASSAPORTE" << true << "Data Emissão" << QVariant("1")
                                  << 1 << nulo << "optComercial";
}

void TstClientes::alteraCarregaDocumentoECodigos()
{
    QFETCH(QVariant, tipodoc);
    QFETCH(QString, opcao);
    QFETCH(QString, descricao);
    QFETCH(bool, travada);
    QFETCH(QString, rotuloData);
    QFETCH(QVariant, ecivil);
    QFETCH(int, itemEcivil);
    QFETCH(QVariant, mala);
    QFETCH(QString, opcaoMala);
    ProgramFolder pf;
    // The date is stored as year-month-day and shown as day/month/year, so 2001-02-03 has to
    // appear as 03/02/2001.
    const qint64 id = addClient(pf, "DORA", "pessoa,tipodoc,descrdoc,numdoc,datadoc,ecivil,mala",
                                {"F", tipodoc, descricao, "77", "2001-02-03", ecivil, mala});
    CursorClientes cur(pf, id);
    ModalDriver modal;
    MessageRecorder rec;
    QWidget host;
    frmAlteraCliente d(&host, &cur.d);
    modal.onNext([&](QDialog *d) {
        QVERIFY(child<QRadioButton>(d, opcao)->isChecked());
        QCOMPARE(texto(d, "txtdescrdoc"), descricao);
        QCOMPARE(child<QLineEdit>(d, "txtdescrdoc")->isReadOnly(), travada);
        QCOMPARE(child<QLabel>(d, "lblDataEmissao")->text(), rotuloData);
        QCOMPARE(texto(d, "txtnumdoc"), QStringLiteral("77"));
        QCOMPARE(texto(d, "mskDatadoc"), QStringLiteral("03/02/2001"));
        QCOMPARE(child<QComboBox>(d, "cmbEcivil")->currentIndex(), itemEcivil);
        QVERIFY(child<QRadioButton>(d, opcaoMala)->isChecked());
        QVERIFY(child<QLineEdit>(d, "txtNome")->hasFocus());
        QCOMPARE(child<QTabWidget>(d, "sstIncluiCliente")->currentIndex(), 0);
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdConfirma");
    });
    ui::execModal(&d);
    QCOMPARE(modal.pending(), 0);
    // The save question is the only message: a client without a CPF can be saved without a warning
    // about the number.
    QCOMPARE(rec.texts(), QStringList{"Pode gravar as alterações ?"});
    // Saved untouched: the type as selected, an unreadable marital status kept.
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select tipodoc, descrdoc, ecivil from clientes where codigo = ?", {id});
    QVERIFY(q.next());
    // The type saved comes from the selected option, not from the value that was loaded. The rows
    // stored as 0 and 8 both had RG selected, so both are saved as 1.
    QCOMPARE(q.value(0).toInt(), opcao == QLatin1String("optRG") ? 1 : opcao == QLatin1String("optRNE") ? 2 : 3);
    QCOMPARE(q.value(1).toString(), descricao);
    // Three cases: with no item (-1) the stored value is written back, so "9" stays "9"; item 0
    // becomes Null; any other item is saved as its index in text, so item 4 gives "4".
    const QVariant esperado = itemEcivil < 0 ? ecivil : itemEcivil == 0 ? QVariant() : QVariant(QString::number(itemEcivil));
    QCOMPARE(q.value(2).isNull(), esperado.isNull());
    QCOMPARE(q.value(2).toString(), esperado.toString());
}

void TstClientes::enderecoJunta_data()
{
    QTest::addColumn<QVariantList>("partes");
    QTest::addColumn<QString>("esperado");
    const QVariant nulo;
    // The parts go in the order street, district, city, state, postal code. Only the postal code
    // gets a label of its own.
    QTest::newRow("completo") << QVariantList{"R. A, 1", "Centro", "Santos", "SP", "11010-000"}
                              << "R. A, 1 - Centro - Santos - SP - CEP: 11010-000";
    QTest::newRow("sem cep") << QVariantList{"R. A, 1", "Centro", "Santos", "SP", nulo}
                             << "R. A, 1 - Centro - Santos - SP";
    // Null parts, empty parts and a postal code still holding its bare mask are all left out
    // together with their separators: five parts shrink to "R. A - SP".
    QTest::newRow("cep vazio") << QVariantList{"R. A", nulo, "", "SP", "_____-___"} << "R. A - SP";
    QTest::newRow("so cep") << QVariantList{nulo, nulo, nulo, nulo, "11010-000"} << "CEP: 11010-000";
    QTest::newRow("nada") << QVariantList{nulo, nulo, nulo, nulo, nulo} << "";
}

void TstClientes::enderecoJunta()
{
    QFETCH(QVariantList, partes);
    QFETCH(QString, esperado);
    // Five parts are read by position, so each data row must supply all five, with Null for the
    // ones it lacks.
    QCOMPARE(Rotinas::linha_endereco(partes[0], partes[1], partes[2], partes[3], partes[4]), esperado);
}

void TstClientes::datasDoCliente_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<int>("esperado");
    // A box with nothing typed is Vazia, whether its places hold underscores or blanks. That is a
    // result of its own, since an empty date may be saved and an invalid one may not.
    QTest::newRow("vazia") << "__/__/____" << int(clientes::Data::Vazia);
    QTest::newRow("vazia em branco") << "  /  /    " << int(clientes::Data::Vazia);
    // Both ends of the range count as valid: 01/01/1900 and 31/12/2050 pass, one day beyond either
    // does not.
    QTest::newRow("limite alto") << "31/12/2050" << int(clientes::Data::Valida);
    QTest::newRow("limite baixo") << "01/01/1900" << int(clientes::Data::Valida);
    QTest::newRow("depois") << "01/01/2051" << int(clientes::Data::Invalida);
    QTest::newRow("antes") << "31/12/1899" << int(clientes::Data::Invalida);
    // 2001 is not a leap year, so the day does not exist; 2000 is one, being divisible by 400.
    QTest::newRow("29 fev 2001") << "29/02/2001" << int(clientes::Data::Invalida);
    QTest::newRow("29 fev 2000") << "29/02/2000" << int(clientes::Data::Valida);
    // A half-typed date is refused and not treated as empty, so what the user began to type is not
    // dropped silently.
    QTest::newRow("parcial") << "12/__/____" << int(clientes::Data::Invalida);
}

void TstClientes::datasDoCliente()
{
    QFETCH(QString, caixa);
    QFETCH(int, esperado);
    QCOMPARE(int(clientes::confere_data(caixa)), esperado);
}

// Older files kept a number with nothing typed as its mask's places, "_" or
// blanks: the window shows none of it.
void TstClientes::mascarasVaziasNaJanela_data()
{
    QTest::addColumn<QString>("pessoa");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("fones");
    QTest::addColumn<QString>("cep");
    // The same text goes into both cpf and cnpj. The pessoa column decides which of the two the
    // window shows, so each kind of client is tried with each form of empty mask.
    QTest::newRow("CPF com _") << "F" << "___.___.___-__" << "(__)____-____" << "_____-___";
    QTest::newRow("CPF em branco") << "F" << "   .   .   -  " << "(  )    -    " << "     -   ";
    QTest::newRow("CNPJ com _") << "J" << "__.___.___/____-__" << "(__)____-____" << "_____-___";
    QTest::newRow("CNPJ em branco") << "J" << "  .   .   /    -  " << "(  )    -    " << "     -   ";
}

void TstClientes::mascarasVaziasNaJanela()
{
    QFETCH(QString, pessoa);
    QFETCH(QString, numero);
    QFETCH(QString, fones);
    QFETCH(QString, cep);
    ProgramFolder pf;
    addClient(pf, "ANTIGO", "pessoa,cpf,cnpj,fones,endereco,cidade,cep",
              {pessoa, numero, numero, fones, "Rua X, 10", "Santos", cep});
    frmClientes w;
    w.show();
    QCOMPARE(texto(&w, "txtNome"), QStringLiteral("ANTIGO"));
    QCOMPARE(texto(&w, "txtCPF"), QString());
    QCOMPARE(texto(&w, "txtfones"), QString());
    // The empty postal code disappears along with its label, leaving just the parts that hold
    // something.
    QCOMPARE(texto(&w, "txtEndereco"), QStringLiteral("Rua X, 10 - Santos"));
}

void TstClientes::abrePorNomeComDetalhe()
{
    ProgramFolder pf;
    addClient(pf, "bruno costa");
    // The sexo value "X" matches no known code and must show blank, while ecivil "2" shows as
    // Casado(a). The postal code holds only its mask, so it must be missing from the address line.
    addClient(pf, "Álvaro Souza", "pessoa,cpf,nascimento,endereco,bairro,cidade,estado,cep,sexo,ecivil,obs",
              {"F", cpfA, "1970-05-04", "Rua X, 10", "Centro", "Santos", "SP", "_____-___", "X", "2", "nota"});
    addClient(pf, "ALICE");
    frmClientes w;
    w.show();
    QCOMPARE(w.dtaClientes->recordCount(), 3);
    // Folded-name order: Álvaro and ALICE before bruno, accents and case aside.
    QCOMPARE(w.dtaClientes->text("Nome do Cliente"), QStringLiteral("ALICE"));
    // The folded names are "alice", "alvaro souza" and "bruno costa", so one step from the first
    // row lands on Álvaro, whose details are checked next.
    w.dtaClientes->moveNext();
    QCOMPARE(texto(&w, "txtNome"), QStringLiteral("Álvaro Souza"));
    QCOMPARE(texto(&w, "txtCPF"), cpfA);
    QCOMPARE(texto(&w, "txtNascimento"), QStringLiteral("04/05/1970"));
    QCOMPARE(texto(&w, "txtEndereco"), QStringLiteral("Rua X, 10 - Centro - Santos - SP"));
    QCOMPARE(texto(&w, "txtSexo"), QString());
    QCOMPARE(texto(&w, "txtEcivil"), QStringLiteral("Casado(a)"));
    QCOMPARE(texto(&w, "txtobs"), QStringLiteral("nota"));
    QCOMPARE(child<QLabel>(&w, "lblEnd1")->text(), QStringLiteral("Endereço Residencial"));
    auto *total = child<QLabel>(&w, "lblTotalClientes");
    QCOMPARE(total->text(), QStringLiteral("Total de Clientes: 3"));
    // The count is already in the label when the window opens, but the label stays hidden until
    // the box chKTotal is ticked.
    QVERIFY(!total->isVisible());
    child<QCheckBox>(&w, "chKTotal")->click();
    QVERIFY(total->isVisible());
    // The rows written without the folded name got it.
    QCOMPARE(pf.scalar("select count(*) from clientes where nomeordem is null").toInt(), 0);
    QCOMPARE(pf.scalar("select nomeordem from clientes where nome = 'Álvaro Souza'").toString(), QStringLiteral("alvaro souza"));
    QVERIFY(child<QPushButton>(&w, "cmdSeguros")->isEnabled());

    // The grid: name and code, the code centred, every other column hidden.
    auto *grade = child<QTableView>(&w, "dbgClientes");
    QCOMPARE(grade->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome do Cliente"));
    QCOMPARE(grade->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Código"));
    QCOMPARE(grade->columnWidth(0), 280);
    QCOMPARE(grade->columnWidth(1), 67);
    // The cursor carries all the fields the detail area needs, so the grid must hide each of them
    // past the first two.
    for (int c = 2; c < grade->model()->columnCount(); ++c)
        QVERIFY(grade->isColumnHidden(c));
    QCOMPARE(alinhamento(grade, grade->model()->index(0, 1)), Qt::Alignment(Qt::AlignCenter));
    QVERIFY(alinhamento(grade, grade->model()->index(0, 0)) != Qt::Alignment(Qt::AlignCenter));
}

// The folded sort name is made for the rows another program left without
// one (Null, empty, or begun with a blank); the others keep theirs.
void TstClientes::nomeOrdemCompletado()
{
    ProgramFolder pf;
    // Each pair is the nomeordem stored beforehand and the one expected afterwards. The last is
    // deliberately not the folded form of its name Dora, so that keeping it can be told apart from
    // making it again.
    const QList<std::pair<QVariant, QString>> casos{{QVariant(), "alvaro"}, {QString(), "bia"}, {QStringLiteral(" caio"), "caio"},
                                                   {QStringLiteral("mantido"), "mantido"}};
    const QStringList nomes{"Álvaro", "BIA", "Caio", "Dora"};
    for (int i = 0; i < casos.size(); ++i)
        pf.exec("insert into clientes (nome, nomeordem) values (?, ?)", {nomes[i], casos[i].first});
    // This row starts out with Null and has no name to fold, and it must still be Null after the
    // run.
    pf.exec("insert into clientes (nome, nomeordem) values ('', null)");
    db::Connection c(pf.dataFile());
    // Called directly on a connection, without opening the window, so that only this one step is
    // tested.
    clientes::completa_nomeordem(c);
    for (int i = 0; i < casos.size(); ++i)
        QCOMPARE(pf.scalar("select nomeordem from clientes where nome = ?", {nomes[i]}).toString(), casos[i].second);
    // A client without a name gets nothing to sort by.
    QVERIFY(pf.scalar("select nomeordem from clientes where nome = ''").isNull());
}

void TstClientes::listaVaziaEscondeDetalhe()
{
    ProgramFolder pf;
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    QCOMPARE(child<QLabel>(&w, "lblTotalClientes")->text(), QStringLiteral("Total de Clientes: 0"));
    QVERIFY(!child<QWidget>(&w, "fraDadosCliente")->isVisible());
    QVERIFY(!child<QWidget>(&w, "cmdAmpliar")->isVisible());
    // With no client under the cursor these three buttons must do nothing at all: no dialog opens
    // and no message appears.
    clica(&w, "cmdAltera");
    clica(&w, "cmdExclui");
    clica(&w, "cmdFichaCliente");
    QCOMPARE(modal.shown(), QStringList());
    QCOMPARE(rec.messages().size(), 0);
}

void TstClientes::empresaMostraCnpjERecusaAba()
{
    ProgramFolder pf;
    // Both numbers are stored, and pessoa J decides that the CNPJ is the one on show.
    addClient(pf, "EMPRESA SA", "pessoa,cnpj,cpf", {"J", cnpjA, cpfA});
    MessageRecorder rec;
    frmClientes w;
    w.show();
    QCOMPARE(child<QLabel>(&w, "lblCPF")->text(), QStringLiteral("CNPJ"));
    QCOMPARE(texto(&w, "txtCPF"), cnpjA);
    QVERIFY(!child<QWidget>(&w, "txtNascimento")->isVisible());
    QCOMPARE(child<QLabel>(&w, "lblEnd2")->text(), QStringLiteral("Endereço 2"));
    auto *tabs = child<QTabWidget>(&w, "sstClientes");
    // The second tab is for persons only. The change is undone at once, so the index reads 0 again
    // as soon as the call returns, and a message says why.
    tabs->setCurrentIndex(1);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(rec.texts(), QStringList{"Cadastro complementar somente para pessoa física !"});
    QCOMPARE(rec.last().title, QStringLiteral("Aviso"));
}

void TstClientes::incluiPessoaFisica()
{
    ProgramFolder pf;
    // MARIA sorts before ZULMIRA. The position found after the insert can therefore show whether
    // the new client was put in name order or at the end.
    addClient(pf, "ZULMIRA");
    ModalDriver modal;
    MessageRecorder rec;
    // The answer to "Pode incluir cliente ?", which comes up only once the handler clicks
    // cmdConfirma.
    rec.answer(ui::Answer::Yes);
    frmClientes w;
    w.show();
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Inclui Cliente"));
        QVERIFY(child<QLineEdit>(d, "txtNome")->hasFocus());
        QCOMPARE(child<QComboBox>(d, "cmbSexo")->currentIndex(), 0);
        digita(d, "txtNome", "MARIA D'ÁVILA");
        // Only the digits are typed and the mask supplies the separators: 15031980 shows as
        // 15/03/1980 and is stored as 1980-03-15.
        digita(d, "mskNascimento", "15031980");
        digita(d, "mskCPF", "52998224725");
        digita(d, "txtnumdoc", "12345");
        digita(d, "txtEndereco", "Rua das Flores, 5");
        digita(d, "mskCep", "01310100");
        child<QComboBox>(d, "cmbSexo")->setCurrentIndex(2);
        child<QRadioButton>(d, "optComercial")->setChecked(true);
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(rec.texts(), QStringList{"Pode incluir cliente ?"});
    QCOMPARE(rec.last().title, QStringLiteral("Confirma Inclusão"));
    QCOMPARE(rec.last().icon, ui::Icon::None);

    // A separate connection sees only what was really written to the file, not what the window
    // still holds in memory.
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select nome, pessoa, cpf, cnpj, nascimento, tipodoc, descrdoc, numdoc, cep, ocep, sexo, ecivil, "
                          "mala, nomeordem, datadoc from clientes where nome like 'MARIA%'");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("MARIA D'ÁVILA"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("F"));
    QCOMPARE(q.value(2).toString(), cpfA);
    QVERIFY(q.value(3).isNull());
    QCOMPARE(q.value(4).toString(), QStringLiteral("1980-03-15"));
    // No document option was touched, so the defaults are saved: type 1 with the description RG.
    QCOMPARE(q.value(5).toInt(), 1);
    QCOMPARE(q.value(6).toString(), QStringLiteral("RG"));
    QCOMPARE(q.value(7).toString(), QStringLiteral("12345"));
    QCOMPARE(q.value(8).toString(), QStringLiteral("01310-100"));
    // A postal code left alone is stored as its empty mask, while the date of the document left
    // alone, checked below, is stored as Null.
    QCOMPARE(q.value(9).toString(), QStringLiteral("_____-___"));
    QCOMPARE(q.value(10).toString(), QStringLiteral("F"));
    // Item 0, "Não informado", is stored as Null and not as a code.
    QVERIFY(q.value(11).isNull());
    QCOMPARE(q.value(12).toInt(), 2);
    QCOMPARE(q.value(13).toString(), QStringLiteral("maria d'avila"));
    QVERIFY(q.value(14).isNull());
    // The new client is current, at the end of the list, and the total counts it.
    QCOMPARE(w.dtaClientes->absolutePosition(), 1);
    // Positions count from 0, so 1 is the second and last row, and the detail fields already show
    // the new client.
    QCOMPARE(texto(&w, "txtNome"), QStringLiteral("MARIA D'ÁVILA"));
    QCOMPARE(child<QLabel>(&w, "lblTotalClientes")->text(), QStringLiteral("Total de Clientes: 2"));
}

void TstClientes::incluiRecusaDataForaDosLimites()
{
    ProgramFolder pf;
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    modal.onNext([&rec](QDialog *d) {
        clica(d, "cmdConfirma");
        QCOMPARE(rec.texts(), QStringList{"Deve ser informado o nome do cliente para inclusão."});
        digita(d, "txtNome", "   ");
        digita(d, "mskNascimento", "31121899");
        clica(d, "cmdConfirma");
        // The checks run in order, first the name, then the date of birth, then the exam date, and
        // only the first failure is reported. 31/12/1899 is one day below the range.
        QCOMPARE(rec.last().text, QStringLiteral("Data de nascimento inválida."));
        auto *abas = child<QTabWidget>(d, "sstIncluiCliente");
        // The other tab is brought forward on purpose, with a bad date on it too. The date of
        // birth must still be reported first.
        abas->setCurrentIndex(1);
        digita(d, "mskExame", "29022001");
        clica(d, "cmdConfirma");
        QCOMPARE(rec.last().text, QStringLiteral("Data de nascimento inválida."));
        // The message brings the tab of its field forward.
        QCOMPARE(abas->currentIndex(), 0);
        QVERIFY(child<QWidget>(d, "mskNascimento")->hasFocus());
        auto *nasc = child<MaskedBox>(d, "mskNascimento");
        // The last day of the range, so the date of birth now passes and the check goes on to
        // 29/02/2001, a day that does not exist.
        nasc->setText("31/12/2050");
        clica(d, "cmdConfirma");
        QCOMPARE(rec.last().text, QStringLiteral("Data de validade do exame médico da CNH inválida."));
        QCOMPARE(abas->currentIndex(), 1);
        QVERIFY(child<QWidget>(d, "mskExame")->hasFocus());
        rec.answer(ui::Answer::Yes); // leave without saving
        clica(d, "cmdCancela");
        QCOMPARE(rec.last().title, QStringLiteral("Cancela Inclusão"));
        QCOMPARE(rec.last().text, QStringLiteral("Pode sair sem gravar ?"));
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(modal.pending(), 0);
    // After three kinds of refusal and a cancel the table must still be empty.
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 0);
}

void TstClientes::incluiEmpresaComAvisoDeCnpj()
{
    ProgramFolder pf;
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    modal.onNext([&rec](QDialog *d) {
        digita(d, "txtNome", "ACME LTDA");
        // click is used because it acts as a user would; the dialog then renames its labels and
        // hides the documents that belong to persons.
        child<QRadioButton>(d, "optJuridica")->click();
        QCOMPARE(child<QLabel>(d, "lblCPF")->text(), QStringLiteral("CNPJ"));
        QCOMPARE(child<QLabel>(d, "lblEnd1")->text(), QStringLiteral("Endereço 1"));
        QCOMPARE(child<QRadioButton>(d, "optResidencial")->text(), QStringLiteral("Endereço 1"));
        QVERIFY(!child<QWidget>(d, "fraDocumentos")->isVisible());
        // Empty CNPJ: the check fails; No writes nothing.
        rec.answer(ui::Answer::No);
        clica(d, "cmdConfirma");
        QCOMPARE(rec.last().title, QStringLiteral("CNPJ inválido"));
        QCOMPARE(rec.last().text, QStringLiteral("O CNPJ digitado é inválido. Você deseja incluir o cliente mesmo assim ?"));
        QCOMPARE(rec.last().buttons, ui::Buttons::YesNoCancel);
        QVERIFY(child<QWidget>(d, "mskCPF")->hasFocus());
        // The typed CNPJ is valid, so the next confirmation goes straight to the question about
        // including the client and uses up the queued Yes.
        digita(d, "mskCPF", "11222333000181");
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(modal.pending(), 0);
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select pessoa, cnpj, cpf, tipodoc, descrdoc, numdoc, nascimento from clientes");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("J"));
    QCOMPARE(q.value(1).toString(), cnpjA);
    // The number of the other kind of client is stored as Null. The document type and description
    // are still saved with their defaults, although their frame is hidden for a company.
    QVERIFY(q.value(2).isNull());
    QCOMPARE(q.value(3).toInt(), 1);
    QCOMPARE(q.value(4).toString(), QStringLiteral("RG"));
    QCOMPARE(q.value(5).toString(), QString());
    QVERIFY(q.value(6).isNull());
    QCOMPARE(child<QLabel>(&w, "lblCPF")->text(), QStringLiteral("CNPJ"));
}

// An empty CPF passes without the warning that an empty CNPJ raises, and it is the empty mask that
// gets stored.
void TstClientes::incluiCpfVazioSemAviso()
{
    ProgramFolder pf;
    ModalDriver modal;
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmClientes w;
    w.show();
    modal.onNext([](QDialog *d) {
        digita(d, "txtNome", "SEM CPF");
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(rec.texts(), QStringList{"Pode incluir cliente ?"});
    QCOMPARE(pf.scalar("select cpf from clientes").toString(), clientes::cpf_vazio);
}

void TstClientes::cpfDuplicadoAoDigitar()
{
    ProgramFolder pf;
    addClient(pf, "JOSE PRIMEIRO", "pessoa,cpf", {"F", cpfA});
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    modal.onNext([&rec](QDialog *d) {
        // Ten of the eleven digits. The search for a duplicate starts only when the last digit
        // fills the mask.
        digita(d, "mskCPF", "5299822472");
        QCOMPARE(rec.messages().size(), 0); // a partly typed number finds nothing
        QTest::keyClicks(child<QWidget>(d, "mskCPF"), "5");
        QCOMPARE(rec.texts(), QStringList{"Este CPF já foi cadastrado para o cliente JOSE PRIMEIRO !"});
        // When a client is being added the duplicate number is wiped and the focus stays, so that
        // another can be typed. The edit dialog keeps it, as alteraMantemDuplicadoENaoExibivel
        // checks.
        QCOMPARE(texto(d, "mskCPF"), clientes::cpf_vazio);
        QVERIFY(child<QWidget>(d, "mskCPF")->hasFocus());
        rec.answer(ui::Answer::Yes);
        d->reject();
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(modal.pending(), 0);
}

void TstClientes::cancelaInclusaoMantemCursor()
{
    ProgramFolder pf;
    addClient(pf, "A");
    addClient(pf, "B");
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    // The cursor is put on B, the second row. Had it stayed on the first, a cursor wrongly sent
    // back to the start would pass unnoticed.
    w.dtaClientes->moveNext();
    modal.onNext([&rec](QDialog *d) {
        digita(d, "txtNome", "C");
        rec.answer(ui::Answer::No);
        clica(d, "cmdCancela");
        QVERIFY(d->isVisible());
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdCancela");
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(w.dtaClientes->text("Nome do Cliente"), QStringLiteral("B"));
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 2);
}

void TstClientes::naoNaPerguntaNaoGrava()
{
    ProgramFolder pf;
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    modal.onNext([&rec](QDialog *d) {
        digita(d, "txtNome", "NOVO");
        // The focus is taken away from the name first, so the check below proves that answering No
        // brings it back there.
        child<QWidget>(d, "txtEndereco")->setFocus();
        rec.answer(ui::Answer::No);
        clica(d, "cmdConfirma");
        QVERIFY(child<QWidget>(d, "txtNome")->hasFocus());
        QCOMPARE(rec.last().text, QStringLiteral("Pode incluir cliente ?"));
        // The handler has to close the dialog itself, because after a No it stays open and the
        // click on cmdIncluir would not return.
        d->reject();
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 0);
}

void TstClientes::trocaPessoaLimpaDocumentos()
{
    ProgramFolder pf;
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    modal.onNext([&rec](QDialog *d) {
        digita(d, "mskNascimento", "01021990");
        // RNE fills in its own description and turns the issue date into a validity date.
        child<QRadioButton>(d, "optRNE")->click();
        QCOMPARE(texto(d, "txtdescrdoc"), QStringLiteral("RNE"));
        QCOMPARE(child<QLabel>(d, "lblDataEmissao")->text(), QStringLiteral("Data Validade"));
        digita(d, "txtnumdoc", "999");
        digita(d, "mskDatadoc", "01012020");
        // Going to company and back has to empty the date of birth and the document fields and
        // return to RG, so that nothing typed earlier is left behind in hidden fields.
        child<QRadioButton>(d, "optJuridica")->click();
        child<QRadioButton>(d, "optFisica")->click();
        QCOMPARE(texto(d, "mskNascimento"), QStringLiteral("__/__/____"));
        QCOMPARE(texto(d, "txtnumdoc"), QString());
        QCOMPARE(texto(d, "mskDatadoc"), QStringLiteral("__/__/____"));
        QVERIFY(child<QRadioButton>(d, "optRG")->isChecked());
        QCOMPARE(texto(d, "txtdescrdoc"), QStringLiteral("RG"));
        QVERIFY(child<QLineEdit>(d, "txtdescrdoc")->isReadOnly());
        // With optOutro the user names the document, so the fixed description is emptied and its
        // box is unlocked.
        child<QRadioButton>(d, "optOutro")->click();
        QCOMPARE(texto(d, "txtdescrdoc"), QString());
        QVERIFY(!child<QLineEdit>(d, "txtdescrdoc")->isReadOnly());
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdCancela");
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(modal.pending(), 0);
}

void TstClientes::cadeiaEnter()
{
    ProgramFolder pf;
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    modal.onNext([&rec](QDialog *d) {
        // The key goes to whatever has the focus at that moment, so repeated calls follow the
        // chain from field to field. foco gives an empty name when nothing has the focus, which
        // makes a comparison fail without reading a null pointer.
        auto enter = [d] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
        auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        child<QWidget>(d, "txtNome")->setFocus();
        enter();
        QCOMPARE(foco(), QStringLiteral("mskNascimento"));
        enter();
        QCOMPARE(foco(), QStringLiteral("mskCPF"));
        enter();
        QCOMPARE(foco(), QStringLiteral("txtnumdoc")); // RG: the description is skipped
        enter();
        QCOMPARE(foco(), QStringLiteral("txtOrgaoDoc"));
        // Jumps to the second postal code, so the fields between are not tried; from there Return
        // goes to the phones.
        child<QWidget>(d, "mskoCep")->setFocus();
        enter();
        QCOMPARE(foco(), QStringLiteral("txtfones"));
        // For a company the chain gets shorter: the date of birth and the document fields are
        // hidden, so the name leads to the number and the number to the address.
        child<QRadioButton>(d, "optJuridica")->click();
        child<QWidget>(d, "txtNome")->setFocus();
        enter();
        QCOMPARE(foco(), QStringLiteral("mskCPF"));
        enter();
        QCOMPARE(foco(), QStringLiteral("txtEndereco"));
        // The tab guard for a company.
        child<QTabWidget>(d, "sstIncluiCliente")->setCurrentIndex(1);
        QCOMPARE(child<QTabWidget>(d, "sstIncluiCliente")->currentIndex(), 0);
        QCOMPARE(rec.last().text, QStringLiteral("Cadastro complementar somente para pessoa física !"));
        d->reject();
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(modal.pending(), 0);
}

void TstClientes::comboSemItemVoltaANaoInformado()
{
    ProgramFolder pf;
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    modal.onNext([&rec](QDialog *d) {
        child<QTabWidget>(d, "sstIncluiCliente")->setCurrentIndex(1);
        auto *sexo = child<QComboBox>(d, "cmbSexo");
        sexo->setFocus();
        // In the add dialog the box starts on "Não informado", so the text must be selected for
        // the typing to replace it. Unknown text then brings that same first item back.
        sexo->lineEdit()->selectAll();
        QTest::keyClicks(sexo->lineEdit(), "talvez");
        QTest::keyClick(sexo->lineEdit(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmbEcivil"));
        QCOMPARE(sexo->currentIndex(), 0);
        QCOMPARE(sexo->currentText(), QStringLiteral("Não informado"));
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdCancela");
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(modal.pending(), 0);
}

void TstClientes::escapeNaoFechaEComboPorEnterAceitaDigitado()
{
    ProgramFolder pf;
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    modal.onNext([&rec](QDialog *d) {
        // Something is typed first, so that it can be seen to survive the question raised by
        // Escape. No answer is queued, so the question gets its default button, which keeps the
        // dialog open.
        digita(d, "txtNome", "NOVO");
        // Escape asks as "Cancela" does; Enter on the question keeps the typing.
        QTest::keyClick(child<QWidget>(d, "txtNome"), Qt::Key_Escape);
        QCOMPARE(rec.last().text, QStringLiteral("Pode sair sem gravar ?"));
        QVERIFY(d->isVisible());
        QCOMPARE(texto(d, "txtNome"), QStringLiteral("NOVO"));
        child<QTabWidget>(d, "sstIncluiCliente")->setCurrentIndex(1);
        auto *sexo = child<QComboBox>(d, "cmbSexo");
        sexo->setFocus();
        // Return on an untouched box just moves on and leaves its item alone.
        QTest::keyClick(sexo->lineEdit(), Qt::Key_Return);
        auto *ecivil = child<QComboBox>(d, "cmbEcivil");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ecivil));
        QTest::keyClicks(ecivil->lineEdit(), "Casado(a)");
        QTest::keyClick(ecivil->lineEdit(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtProfissao"));
        QCOMPARE(ecivil->currentText(), QStringLiteral("Casado(a)"));
        rec.answer(ui::Answer::Yes);
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdIncluir");
    QCOMPARE(modal.pending(), 0);
    // In SQL, || gives Null when either side is Null, so the joined text proves that both were
    // saved. Casado(a) is item 2 and is stored as "2".
    QCOMPARE(pf.scalar("select nome || '/' || ecivil from clientes").toString(), QStringLiteral("NOVO/2"));
}

void TstClientes::botaoDataUsaCalendario()
{
    ProgramFolder pf;
    addClient(pf, "COM DATA", "pessoa,nascimento", {"F", "1975-06-07"});
    ModalDriver modal;
    MessageRecorder rec;
    // Fixes today's date, since the calendar opens on it when the box holds no usable date.
    FixedToday hoje(QDate(2026, 3, 2));
    frmClientes w;
    w.show();
    // The calendar is opened from inside the edit dialog, so its handler is queued from within
    // this one, just before each click that opens it.
    modal.onNext([&modal](QDialog *d) {
        // The edit dialog opens the calendar on the box's date.
        modal.onNext([](QDialog *cal) {
            QCOMPARE(cal->objectName(), QStringLiteral("frmCalendario"));
            QCOMPARE(child<QCalendarWidget>(cal, "Folhinha")->selectedDate(), QDate(1975, 6, 7));
            // The picked date travels back through this shared variable as day/month/year text,
            // and the dialog copies it into its box once the calendar closes.
            Rotinas::wc_data_escolhida = QStringLiteral("08/09/1976");
            cal->accept();
        });
        // Cleared so that the calendar's starting date has to come from the box and not from an
        // earlier use.
        Rotinas::wc_data_inicial.clear();
        clica(d, "cmdNascimento");
        QCOMPARE(texto(d, "mskNascimento"), QStringLiteral("08/09/1976"));
        // Closed without a pick: the box keeps its date.
        Rotinas::wc_data_escolhida = QStringLiteral("01/01/2001");
        // An old pick was planted just above. It must be gone by the time the calendar opens, or
        // closing it without a choice would write 01/01/2001 into the box.
        modal.onNext([](QDialog *cal) {
            QCOMPARE(Rotinas::wc_data_escolhida, QString());
            QCOMPARE(child<QCalendarWidget>(cal, "Folhinha")->selectedDate(), QDate(1976, 9, 8));
            cal->reject();
        });
        clica(d, "cmdNascimento");
        QCOMPARE(texto(d, "mskNascimento"), QStringLiteral("08/09/1976"));
        // An empty or half-typed box opens on today; any real date on itself.
        const std::pair<QString, QDate> casos[] = {{QStringLiteral("__/__/____"), QDate(2026, 3, 2)},
                                                   {QStringLiteral("12/__/____"), QDate(2026, 3, 2)},
                                                   {QStringLiteral("31/02/2001"), QDate(2026, 3, 2)},
                                                   {QStringLiteral("01/01/1850"), QDate(1850, 1, 1)}};
        // 31/02/2001 fills the mask but is no real day, so the calendar opens on today. 01/01/1850
        // is real, and the calendar opens on it even though the date rule would refuse to save it.
        for (const auto &[caixa, esperada] : casos) {
            child<MaskedBox>(d, "mskDatadoc")->setText(caixa);
            modal.onNext([esperada](QDialog *cal) {
                QCOMPARE(child<QCalendarWidget>(cal, "Folhinha")->selectedDate(), esperada);
                cal->reject();
            });
            clica(d, "cmdDatadoc");
        }
        d->reject();
    });
    clica(&w, "cmdAltera");
    QCOMPARE(modal.pending(), 0);
}

void TstClientes::alteraCliente()
{
    ProgramFolder pf;
    // Each value starts out different from what the test expects later, or tests how Null is
    // handled: mala and cnpj are Null here, and both are followed through to the saved row.
    const qint64 id = addClient(pf, "ANTONIO", "pessoa,cpf,cnpj,nascimento,exame,sexo,ecivil,mala,tipodoc,descrdoc,obs",
                                {"F", cpfA, QVariant(), "1960-01-02", "2027-03-04", "M", "1", QVariant(), 3, "CTPS", "velha"});
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    modal.onNext([&rec](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Altera Cliente"));
        QCOMPARE(texto(d, "txtNome"), QStringLiteral("ANTONIO"));
        QCOMPARE(texto(d, "mskCPF"), cpfA);
        QCOMPARE(texto(d, "mskNascimento"), QStringLiteral("02/01/1960"));
        QVERIFY(child<QRadioButton>(d, "optOutro")->isChecked());
        QCOMPARE(texto(d, "txtdescrdoc"), QStringLiteral("CTPS"));
        QCOMPARE(texto(d, "mskCep"), clientes::cep_vazio);
        QCOMPARE(child<QComboBox>(d, "cmbSexo")->currentIndex(), 1);
        QVERIFY(child<QRadioButton>(d, "optComercial")->isChecked()); // mala Null
        QCOMPARE(rec.messages().size(), 0);
        auto *nome = child<QLineEdit>(d, "txtNome");
        nome->selectAll();
        QTest::keyClicks(nome, "ANTÔNIO");
        child<MaskedBox>(d, "mskNascimento")->clear(); // emptied: no date is stored
        child<MaskedBox>(d, "mskExame")->clear();
        // Item 0 removes the sexo: the column must end as Null, and the register must show it
        // blank.
        child<QComboBox>(d, "cmbSexo")->setCurrentIndex(0);
        child<QPlainTextEdit>(d, "txtobs")->setPlainText("nova");
        clica(d, "cmdConfirma");
        QCOMPARE(rec.last().title, QStringLiteral("Confirma Alteração"));
        QCOMPARE(rec.last().text, QStringLiteral("Pode gravar as alterações ?"));
    });
    // Queued before the click that opens the dialog, because the save question comes up while that
    // click is still running.
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdAltera");
    QCOMPARE(modal.pending(), 0);
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select nome, nomeordem, nascimento, sexo, ecivil, cnpj, obs, mala, exame from clientes where codigo = ?", {id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("ANTÔNIO"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("antonio"));
    QVERIFY(q.value(2).isNull());
    QVERIFY(q.value(3).isNull());
    QCOMPARE(q.value(4).toString(), QStringLiteral("1"));
    // The CNPJ was Null and is saved as empty text. Both checks are needed, since a Null would
    // read as an empty string as well.
    QCOMPARE(q.value(5).toString(), QString());
    QVERIFY(!q.value(5).isNull());
    QCOMPARE(q.value(6).toString(), QStringLiteral("nova"));
    // optComercial was selected on load because mala was Null, and saving stores that selection as
    // 2.
    QCOMPARE(q.value(7).toInt(), 2);
    QVERIFY(q.value(8).isNull());
    // The register shows the change in place.
    QCOMPARE(texto(&w, "txtNome"), QStringLiteral("ANTÔNIO"));
    QCOMPARE(texto(&w, "txtSexo"), QString());
}

void TstClientes::alteraMantemDuplicadoENaoExibivel()
{
    ProgramFolder pf;
    addClient(pf, "AAA PRIMEIRO", "pessoa,cpf", {"F", cpfA});
    const QString longo = QString(60, u'N');
    // Values that their fields cannot show as stored: a postal code without its hyphen does not
    // fit the mask, "X" has no item, and the phones run to 60 characters.
    const qint64 id = addClient(pf, "BBB SEGUNDO", "pessoa,cpf,cep,ocep,sexo,fones",
                                {"F", cpfA, "01310100", "11010-000", "X", longo});
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    // The second client is last in name order, and it is the one with the repeated number.
    w.dtaClientes->moveLast();
    modal.onNext([&rec, longo](QDialog *d) {
        // Warned before showing, but the number stays in its box.
        QCOMPARE(rec.messages().size(), 2);
        QCOMPARE(rec.messages()[0].text, QStringLiteral("Este CPF já foi cadastrado para o cliente AAA PRIMEIRO !"));
        // The postal code is listed in a message because its box cannot show it; the user is thus
        // told of a value that the screen leaves out.
        QVERIFY(rec.messages()[1].text.contains(QStringLiteral("CEP: 01310100")));
        // A text longer than its box is shown whole, not listed.
        QVERIFY(!rec.messages()[1].text.contains(QStringLiteral("Fones: ")));
        QCOMPARE(texto(d, "txtfones"), longo);
        QCOMPARE(texto(d, "mskCPF"), cpfA);
        QCOMPARE(child<QComboBox>(d, "cmbSexo")->currentIndex(), -1);
        // Only the city is changed, so any difference in the other columns would come from the
        // saving itself.
        digita(d, "txtCidade", "SANTOS");
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdAltera");
    QCOMPARE(modal.pending(), 0);
    {
        // The inner block closes this connection and its query before the dialog opens again to
        // write.
        db::Connection c(pf.dataFile());
        QSqlQuery q = c.query("select cpf, cep, ocep, sexo, fones, cidade from clientes where codigo = ?", {id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), cpfA);
        // The stored value without its hyphen is written back as it was. The empty look of the box
        // must not wipe what it could not display.
        QCOMPARE(q.value(1).toString(), QStringLiteral("01310100"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("11010-000"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("X"));
        QCOMPARE(q.value(4).toString(), longo);
        QCOMPARE(q.value(5).toString(), QStringLiteral("SANTOS"));
    }

    // A postal code the user retypes is written from the box.
    modal.onNext([](QDialog *d) {
        auto *cep = child<MaskedBox>(d, "mskCep");
        // Clearing and typing makes this a value entered by the user, so this time the text of the
        // box replaces the stored one, hyphen included.
        cep->clear();
        cep->setFocus();
        QTest::keyClicks(cep, "04567000");
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdAltera");
    QCOMPARE(pf.scalar("select cep from clientes where codigo = ?", {id}).toString(), QStringLiteral("04567-000"));
}

void TstClientes::alteraDeFisicaParaJuridica()
{
    ProgramFolder pf;
    const qint64 id = addClient(pf, "VIROU EMPRESA", "pessoa,cpf,nascimento", {"F", cpfA, "1980-01-01"});
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    modal.onNext([](QDialog *d) {
        child<QRadioButton>(d, "optJuridica")->click();
        // Switching the kind of client changes the mask of the number, and the old CPF must not be
        // carried into it.
        QCOMPARE(texto(d, "mskCPF"), clientes::cnpj_vazio);
        digita(d, "mskCPF", "11222333000181");
        clica(d, "cmdConfirma");
    });
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdAltera");
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query("select pessoa, cpf, cnpj, nascimento from clientes where codigo = ?", {id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("J"));
    // The CPF is given up when the client becomes a company, while the date of birth, now out of
    // sight, keeps its stored value.
    QCOMPARE(q.value(1).toString(), QString());
    QCOMPARE(q.value(2).toString(), cnpjA);
    QCOMPARE(q.value(3).toString(), QStringLiteral("1980-01-01"));
}

void TstClientes::ordenaPorNomeEPorCodigo()
{
    ProgramFolder pf;
    addClient(pf, "carlos");
    addClient(pf, "Ângela");
    addClient(pf, "BEATRIZ");
    frmClientes w;
    w.show();
    // Reads the names by moving the register's cursor and goes back to the first row, so txtNome
    // can be checked right after the last call.
    auto nomes = [&w] {
        QStringList n;
        for (w.dtaClientes->moveFirst(); !w.dtaClientes->eof(); w.dtaClientes->moveNext())
            n << w.dtaClientes->text("Nome do Cliente");
        w.dtaClientes->moveFirst();
        return n;
    };
    // Ângela sorts as "angela", ahead of BEATRIZ; in a plain comparison of characters the accented
    // letter would come last.
    QCOMPARE(nomes(), (QStringList{"Ângela", "BEATRIZ", "carlos"}));
    child<QRadioButton>(&w, "optCodigo")->click();
    clica(&w, "cmdOrdenar");
    // Code order is the order of insertion, which was chosen to differ from the name order.
    QCOMPARE(nomes(), (QStringList{"carlos", "Ângela", "BEATRIZ"}));
    child<QRadioButton>(&w, "optNome")->click();
    clica(&w, "cmdOrdenar");
    QCOMPARE(nomes(), (QStringList{"Ângela", "BEATRIZ", "carlos"}));
    QCOMPARE(texto(&w, "txtNome"), QStringLiteral("Ângela"));
}

void TstClientes::excluiRecusadoComSeguro()
{
    ProgramFolder pf;
    const qint64 id = addClient(pf, "COM SEGURO INATIVO");
    // An inactive policy blocks the deletion just as an active one would. The refusal comes before
    // any question, so it is the only message.
    addPolicy(pf, id, "0");
    MessageRecorder rec;
    frmClientes w;
    w.show();
    clica(&w, "cmdExclui");
    QCOMPARE(rec.texts(), QStringList{"Cliente não pode ser excluido pois possui seguro(s) cadastrado(s)."});
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 1);
}

void TstClientes::excluiConfirmado()
{
    ProgramFolder pf;
    addClient(pf, "A PRIMEIRO");
    const qint64 id = addClient(pf, "B SEGUNDO");
    const qint64 outro = addClient(pf, "C TERCEIRO");
    // The policy belongs to another client. The deletion of B must go through all the same and
    // leave that policy in place.
    addPolicy(pf, outro);
    MessageRecorder rec;
    frmClientes w;
    w.show();
    w.dtaClientes->moveNext();
    // First pass: No keeps all three clients. The same click is then repeated with Yes.
    rec.answer(ui::Answer::No);
    clica(&w, "cmdExclui");
    QCOMPARE(rec.last().text, QStringLiteral("Pode excluir o cliente B SEGUNDO ?"));
    QCOMPARE(rec.last().title, QStringLiteral("Excluir"));
    QCOMPARE(pf.scalar("select count(*) from clientes").toInt(), 3);
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdExclui");
    QCOMPARE(pf.scalar("select count(*) from clientes where codigo = ?", {id}).toInt(), 0);
    QCOMPARE(pf.scalar("select count(*) from seguros").toInt(), 1);
    // After a deletion the cursor goes to the first client of the reloaded list, and the total is
    // counted again, from 3 down to 2.
    QCOMPARE(w.dtaClientes->text("Nome do Cliente"), QStringLiteral("A PRIMEIRO"));
    QCOMPARE(child<QLabel>(&w, "lblTotalClientes")->text(), QStringLiteral("Total de Clientes: 2"));
}

void TstClientes::excluiUltimoZeraTotal()
{
    ProgramFolder pf;
    addClient(pf, "UNICO");
    MessageRecorder rec;
    rec.answer(ui::Answer::Yes);
    frmClientes w;
    w.show();
    clica(&w, "cmdExclui");
    QCOMPARE(child<QLabel>(&w, "lblTotalClientes")->text(), QStringLiteral("Total de Clientes: 0"));
    // With the last client gone, the window goes back to the state of an empty list, with the
    // detail area and the notes label hidden.
    QVERIFY(!child<QWidget>(&w, "fraDadosCliente")->isVisible());
    QVERIFY(!child<QWidget>(&w, "lblObs")->isVisible());
}

// No answer scripted: the recorder presses the default button, as Enter does.
void TstClientes::enterNaPerguntaArriscadaMantemOsDados_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("pergunta");
    // The three questions whose Yes would lose or spoil data: deleting, leaving without saving,
    // and saving an invalid number.
    QTest::newRow("exclui") << "cmdExclui" << "Pode excluir o cliente ANTONIO ?";
    QTest::newRow("sai sem gravar") << "cmdCancela" << "Pode sair sem gravar alterações ?";
    QTest::newRow("cpf invalido") << "cmdConfirma" << "O CPF digitado é inválido. Você deseja continuar mesmo assim ?";
}

void TstClientes::enterNaPerguntaArriscadaMantemOsDados()
{
    QFETCH(QString, botao);
    QFETCH(QString, pergunta);
    ProgramFolder pf;
    const qint64 id = addClient(pf, "ANTONIO", "pessoa,cpf", {"F", cpfA});
    ModalDriver modal;
    MessageRecorder rec;
    frmClientes w;
    w.show();
    // Deleting is asked by the register itself; the other two questions come up inside the edit
    // dialog and need a handler.
    if (botao == QLatin1String("cmdExclui")) {
        clica(&w, botao);
    } else {
        modal.onNext([&](QDialog *d) {
            digita(d, "txtCidade", "SANTOS");
            // The check digits for nine ones are 11, so a number ending in 12 is invalid and
            // brings up the warning.
            if (botao == QLatin1String("cmdConfirma"))
                child<MaskedBox>(d, "mskCPF")->setText("111.111.111-12");
            clica(d, botao);
            QVERIFY(d->isVisible()); // still open, with what was typed
            QCOMPARE(texto(d, "txtCidade"), QStringLiteral("SANTOS"));
            d->reject();
        });
        clica(&w, "cmdAltera");
        QCOMPARE(modal.pending(), 0);
    }
    // value(0) gives an empty text when no message was recorded, so the test fails with a clear
    // comparison instead of reading past the end of the list.
    QCOMPARE(rec.texts().value(0), pergunta);
    QCOMPARE(rec.messages().value(0).answer, ui::Answer::No);
    // The row counts only if it still exists, its city is still Null and its CPF is the original,
    // so this one query covers all three cases.
    QCOMPARE(pf.scalar("select count(*) from clientes where codigo = ? and cidade is null and cpf = ?", {id, cpfA}).toInt(), 1);
}

// Another workstation adds a policy for the client while the question is
// open: the delete is refused with the same message and nothing is orphaned.
void TstClientes::exclusaoDisputadaPorOutraEstacao()
{
    ProgramFolder pf;
    const qint64 id = addClient(pf, "DISPUTADO");
    MessageRecorder rec;
    // Takes the handler that the recorder has installed, so the recorder must exist before this
    // line. The wrapper below adds its policy and then passes each message on to it.
    const auto grava = ui::hooks().message;
    ui::hooks().message = [&](const ui::Message &m) {
        // The title tells the delete question apart from the refusal that follows. The policy is
        // thus added after the first check for policies and before the delete itself, so a check
        // made only before the question would miss it.
        if (m.title == QLatin1String("Excluir"))
            addPolicy(pf, id);
        return grava(m);
    };
    rec.answer(ui::Answer::Yes);
    frmClientes w;
    w.show();
    clica(&w, "cmdExclui");
    QCOMPARE(rec.texts(), (QStringList{"Pode excluir o cliente DISPUTADO ?",
                                       "Cliente não pode ser excluido pois possui seguro(s) cadastrado(s)."}));
    QCOMPARE(pf.scalar("select count(*) from clientes where codigo = ?", {id}).toInt(), 1);
    // Counts the policies whose client no longer exists; there must be none.
    QCOMPARE(pf.scalar("select count(*) from seguros s where not exists (select 1 from clientes c where c.codigo = s.cliente)").toInt(), 0);
    QCOMPARE(child<QLabel>(&w, "lblTotalClientes")->text(), QStringLiteral("Total de Clientes: 1"));
}

// What was stored with nothing typed in its mask shows blank.
void TstClientes::semCpfNemCepMostraEmBranco()
{
    ProgramFolder pf;
    // Uses the same constants that the program stores for an empty box, together with a real
    // street, so the address line has to show the street alone.
    addClient(pf, "SEM NUMEROS", "pessoa,cpf,cep,endereco", {"F", clientes::cpf_vazio, clientes::cep_vazio, "Rua A"});
    frmClientes w;
    w.show();
    QCOMPARE(texto(&w, "txtCPF"), QString());
    QCOMPARE(texto(&w, "txtEndereco"), QStringLiteral("Rua A"));
}

void TstClientes::alteraDaRenovacao()
{
    ProgramFolder pf;
    // Both clients hold the same CNPJ, so the dialog has one real duplicate to report besides the
    // client's own row.
    const qint64 id = addClient(pf, "RENOVA", "pessoa,cnpj,obs,mala", {"J", cnpjA, "nota do cliente", 1});
    addClient(pf, "OUTRO", "pessoa,cnpj", {"J", cnpjA});
    // Two policies put the same client on two rows of the join. Their obs values differ from the
    // client's, which makes it visible if the dialog reads or writes the wrong table.
    pf.exec("insert into seguros (cliente, ativo, ramo, modelo, obs, final) values (?, '1', 1, 'GOL', 'nota do seguro', '2026-05-01')", {id});
    pf.exec("insert into seguros (cliente, ativo, ramo, modelo, obs, final) values (?, '1', 2, 'CASA', 'outra', '2026-06-01')", {id});
    db::DataControl renovacao;
    renovacao.setObjectName("dtaSeguros");
    QVERIFY(renovacao.setDatabaseName(pf.dataFile()));
    // The join selects the columns of both tables, so obs and codigo occur twice in a row. The
    // dialog has to find the client's own values among them.
    renovacao.setRecordSource(
        "select seguros.final as Vencimento, clientes.nome as [Nome do Cliente], seguros.modelo as Descrição, "
        "clientes.codigo as Código, seguros.codigo as seguros_codigo, * from (seguros inner join clientes on "
        "seguros.cliente = clientes.codigo) order by seguros.final");
    QVERIFY(renovacao.refresh());
    QCOMPARE(renovacao.recordCount(), 2);
    ModalDriver modal;
    MessageRecorder rec;
    QWidget host;
    frmAlteraCliente2 d(&host, &renovacao);
    modal.onNext([&rec](QDialog *d) {
        // The client's own number raises no duplicate of itself; the other
        // client holding it does, and the number is kept.
        QCOMPARE(rec.texts(), QStringList{"Este CNPJ já foi cadastrado para o cliente OUTRO !"});
        // The client's note and not the policy's, although the joined row holds a column of that
        // name from each table.
        QCOMPARE(texto(d, "txtobs"), QStringLiteral("nota do cliente"));
        QCOMPARE(child<QLabel>(d, "lblEnd1")->text(), QStringLiteral("Endereço 1"));
        QCOMPARE(child<QRadioButton>(d, "optComercial")->text(), QStringLiteral("Endereço 2"));
        QCOMPARE(child<QLineEdit>(d, "txtHelp")->text(), QStringLiteral("712"));
        child<QPlainTextEdit>(d, "txtobs")->setPlainText("nota nova");
        digita(d, "txtfones", "3333-4444");
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdConfirma");
    });
    ui::execModal(&d);
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    db::Connection c(pf.dataFile());
    QCOMPARE(c.scalar("select obs from clientes where codigo = ?", {id}).toString(), QStringLiteral("nota nova"));
    QCOMPARE(c.scalar("select fones from clientes where codigo = ?", {id}).toString(), QStringLiteral("3333-4444"));
    QCOMPARE(c.scalar("select cnpj from clientes where codigo = ?", {id}).toString(), cnpjA);
    // Both policy notes are unchanged, so the new note went to the client's row alone.
    QCOMPARE(c.scalar("select count(*) from seguros where obs in ('nota do seguro', 'outra')").toInt(), 2);
    // The cursor handed to the dialog shows the new phone without being refreshed by the test, so
    // the dialog brought it up to date.
    QCOMPARE(renovacao.text("fones"), QStringLiteral("3333-4444"));
}

void TstClientes::registradaNaTabela()
{
    // Windows are looked up by name in a table, so a missing entry would show only when something
    // tried to open the window.
    QVERIFY(janelas::existe("frmClientes"));
    QVERIFY(janelas::existe("frmSelecionaCliente"));
}

// The total is counted at load, after an insert and after a delete only.
void TstClientes::ordenarNaoMudaOTotal()
{
    ProgramFolder pf;
    addClient(pf, "PRIMEIRO");
    frmClientes w;
    w.show();
    child<QCheckBox>(&w, "chKTotal")->click();
    // Written straight to the file while the window is open, as another workstation would do.
    addClient(pf, "OUTRA ESTACAO");
    clica(&w, "cmdOrdenar");
    // Sorting reads the rows again and finds both, while the label keeps the count of 1 made when
    // the window opened.
    QCOMPARE(w.dtaClientes->recordCount(), 2);
    auto *total = child<QLabel>(&w, "lblTotalClientes");
    QCOMPARE(total->text(), QStringLiteral("Total de Clientes: 1"));
    QVERIFY(total->isVisible());
    child<QCheckBox>(&w, "chKTotal")->click();
    QVERIFY(!total->isVisible());
}

void TstClientes::ativacaoVoltaACadastroBasico()
{
    ProgramFolder pf;
    addClient(pf, "PESSOA", "pessoa,sexo", {"F", "M"});
    ModalDriver modal;
    frmClientes w;
    w.show();
    auto *tabs = child<QTabWidget>(&w, "sstClientes");
    // A person may open the second tab, so the tab stays at 1 here; only then does the return to 0
    // further down mean anything.
    tabs->setCurrentIndex(1);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(texto(&w, "txtSexo"), QStringLiteral("Masculino"));
    // The search is cancelled, so nothing but coming back to the register can have changed the
    // tab.
    modal.onNext([](QDialog *d) { clica(d, "cmdCancela"); });
    clica(&w, "cmdBusca");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(tabs->currentIndex(), 0);
}

void TstClientes::ampliaObservacoes()
{
    ProgramFolder pf;
    addClient(pf, "COM NOTAS", "obs", {"linha um\nlinha dois"});
    ModalDriver modal;
    frmClientes w;
    w.show();
    // Emptied first, so the text found there at the end must have been put there by cmdAmpliar.
    Rotinas::wc_texto_ampliado.clear();
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmAmpliaObs"));
        QCOMPARE(texto(d, "txtObs"), QStringLiteral("linha um\nlinha dois"));
        clica(d, "cmdCancela");
    });
    clica(&w, "cmdAmpliar");
    QCOMPARE(modal.pending(), 0);
    // The text reaches the larger window through this shared variable, and cancelling leaves it as
    // it was, line break included.
    QCOMPARE(Rotinas::wc_texto_ampliado, QStringLiteral("linha um\nlinha dois"));
}

void TstClientes::ajudaDoCadastro()
{
    ProgramFolder pf;
    frmClientes w;
    w.show();
    // Requests another topic beforehand, so that the 71 can only come from the register's own help
    // button.
    help::showTopic(1);
    clica(&w, "cmdAjuda");
    QCOMPARE(help::lastRequestedTopic(), 71);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included here, after the class.
DALMOR_TEST_MAIN(TstClientes)
#include "tst_clientes.moc"
