/*
 * Prints the claim notices and the progress report from the claims list and compares the placed
 * texts and their positions with the seeded claim. imprime clicks a button, copies the document
 * out of the report window and closes it; textos and item then pick the placed items by the column
 * they came from. Positions are in centimetres from the corner of the page, so the margin, and for
 * the notices the page header, are added to the layout offsets. One test goes through a saved PDF
 * instead. The last data-driven tests call the text functions directly, with no window or
 * database.
 */
#include "dados_sinistros.h"
#include "support.h"

#include "common/enderecos.h"

#include "claims/dtrSinistroAndamento.h"
#include "claims/dtrSinistroAuto.h"
#include "claims/dtrSinistroRE.h"
#include "claims/frmSinistro.h"
#include "claims/regras_sinistros.h"
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/report/reportwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;
using dados_sinistros::Base;

namespace {

// 500 twips at 1440 to the inch, about 0.882 cm. Together with the header below, the body of a
// notice starts about 1.672 cm from the top.
const double kMargem = 500 * 2.54 / 1440; // cm
const double kCabecalho = 0.79;           // the notices' page header

// What is kept of a report window once it has closed: its object name, its title and its document.
struct Aberto {
    QString janela;
    QString titulo;
    report::Document doc;
};

// Clicks a button of the claims list, on its first claim, and reads the
// report window it shows.
Aberto imprime(const QString &botao)
{
    frmSinistro w;
    w.show();
    Aberto a;
    ModalDriver modal;
    // Queued before the click, since the click returns only when the report window has closed.
    // Name, title and document are copied before the close button is pressed, because the window
    // may not be used afterwards.
    modal.onNext([&](QDialog *d) {
        auto *r = qobject_cast<report::ReportWindow *>(d);
        QVERIFY(r);
        a.janela = d->objectName();
        a.titulo = d->windowTitle();
        a.doc = r->document();
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
    });
    clica(&w, botao);
    return a;
}

// The values printed from a column (not the captions that share its name).
QStringList textos(const report::Document &doc, const QString &coluna)
{
    // Goes through the pages in order, so a repeated column gives one text for each printed row. A
    // column printed without content gives a list with one empty string, while a column not
    // printed at all gives an empty list. The tests rely on that difference.
    QStringList out;
    for (const report::Page &p : doc.pages)
        for (const report::Placed *i : p.fromSource(coluna))
            if (i->source == coluna)
                out << i->text;
    return out;
}

// Looks at the first page only and returns the first item that matches the column exactly, or null
// when there is none.
const report::Placed *item(const report::Document &doc, const QString &coluna)
{
    for (const report::Placed *i : doc.pages.value(0).fromSource(coluna))
        if (i->source == coluna)
            return i;
    return nullptr;
}

// The positions are sums of doubles, the margin being a fraction that never comes out even, so
// they are compared within a millionth of a centimetre and not for equality.
bool perto(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

} // namespace

// The date is fixed for each test and each data row. Every test that prints builds its own
// ProgramFolder, so changes to a claim do not reach the next test.
class TstRelatoriosSinistro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void avisoAutomovelTextosNoLugar();
    void avisoAutomovelCincoTerceirosNoMaximo();
    void avisoAutomovelSemTerceiros();
    void apoliceEItem_data();
    void apoliceEItem();
    void avisoOutrosRamosCoberturas();
    void andamentoDoMaisAntigo();
    void andamentoDeOutroRamo();
    void avisoEmPdf();
    void textosFixos_data();
    void textosFixos();
    void placaNosTextos_data();
    void placaNosTextos();
    void enderecoJunto_data();
    void enderecoJunto();

private:
    // Set before a report is opened, because the progress report prints the current day.
    std::unique_ptr<FixedToday> m_hoje;
};

void TstRelatoriosSinistro::init()
{
    m_hoje = std::make_unique<FixedToday>(QDate(2024, 5, 10));
}

void TstRelatoriosSinistro::cleanup()
{
    m_hoje.reset();
}

// Checks the automobile notice column by column, then the position of items spread over the page
// from the client's name down to the remarks.
void TstRelatoriosSinistro::avisoAutomovelTextosNoLugar()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    dados_sinistros::sinistro_auto(pf, b);
    const Aberto a = imprime("cmdImprimeAviso");
    QCOMPARE(a.janela, QStringLiteral("dtrSinistroAuto"));
    QCOMPARE(a.titulo, QStringLiteral("Aviso de Sinistro Automóvel"));
    QCOMPARE(a.doc.pages.size(), 1);
    const report::Page &p = a.doc.pages.first();
    QVERIFY(p.find("AVISO DE SINISTRO AUTOMÓVEL"));
    for (const char *t : {"DADOS DO SINISTRO", "VEÍCULO SEGURADO", "MOTORISTA NA OCASIÃO DO ACIDENTE", "DADOS DA OFICINA",
                          "TERCEIROS ENVOLVIDOS", "OBSERVAÇÕES", "Data Sinistro", "Nº Aviso CIA", "Validade Exame"})
        QVERIFY2(p.find(QString::fromUtf8(t)), t);
    // Pairs of source column and printed text. Several are built from stored values: the report
    // number and station are joined, policy and item become "55.123 / 7", the codes 'P', 'S', 'M'
    // and '3' turn into words, dates are turned round and 1500 prints as "1.500,00".
    const QList<std::pair<const char *, const char *>> esperados{
        {"nome_cliente", "Ana Souza"},
        {"data", "02/04/2024"},
        {"hora", "09:15"},
        {"descricao_bo", "77/24 3º DP"},
        {"descricao_natureza", "COLISÃO"},
        {"dataaviso", "03/04/2024"},
        {"naviso", "AV-1"},
        {"nvistoria", "VS-2"},
        {"napolice", "55.123 / 7"},
        {"local", "Rua X"},
        {"descricao_guincho", "GUINCHADO PARTICULAR"},
        {"descricao_culpado", "CULPADO: SEGURADO"},
        {"descricao_sinistro", "Bateu no poste"},
        {"danos", "Farol"},
        {"descricao_seguradora", "PORTO SEGURO"},
        {"descricao_marca", "VOLKSWAGEN"},
        {"cmodelo", "GOL 1.6"},
        {"cplaca", "ABC-1234"},
        {"canofab", "2019"},
        {"canomod", "2020"},
        {"cfranquia", "1.500,00"},
        {"motorista", "Carlos"},
        {"cendereco", "Rua Y, 2"},
        {"cfone", "9999-0000"},
        {"cprofissao", "Motorista"},
        {"cnascimento", "01/06/1975"},
        {"ccnh", "999"},
        {"cvalidade", "02/02/2025"},
        {"csexo", "MASCULINO"},
        {"cecivil", "SEPARADO(A) OU DIVORCIADO(A)"},
        {"oficina", "Oficina do Zé"},
        {"enderecooficina", "Rua A, 1"},
        {"foneoficina", "1111-2222"},
        {"ccontato", "Zé"},
        {"cvalor", "2.000,00"},
        {"wterceiro1", "João Pedro"},
        {"wendereco1", "Rua J, 5"},
        {"wfone1", "1234"},
        {"wveiculo1", "UNO JJJ-1111 Azul HDI"},
        {"wterceiro2", "Maria Clara"},
        // An unfilled plate prints as nothing, its blank stays.
        {"wveiculo2", "CELTA  Preto"},
        {"wterceiro3", ""},
        {"descricao_obs", "Cliente nervoso"},
    };
    // Comparing with a list of one text also proves that the column is printed exactly once in the
    // whole document.
    for (const auto &[coluna, valor] : esperados)
        QCOMPARE(textos(a.doc, QString::fromLatin1(coluna)), QStringList{QString::fromUtf8(valor)});
    // In place: from the page's corner, past the margin and the page header.
    const double topo = kMargem + kCabecalho;
    // Offsets are relative to the body of the notice. The client's name at 0.1 and 0.6 must be
    // placed at about 0.982 and 2.272 cm. The item is checked for null first, so a missing column
    // fails with its name instead of being dereferenced.
    auto em = [&](const char *coluna, double esquerda, double alto) {
        const report::Placed *i = item(a.doc, QString::fromLatin1(coluna));
        QVERIFY2(i, coluna);
        QVERIFY2(perto(i->rect.left(), kMargem + esquerda), coluna);
        QVERIFY2(perto(i->rect.top(), topo + alto), coluna);
    };
    em("nome_cliente", 0.1, 0.6);
    em("napolice", 16.0, 1.2);
    em("descricao_culpado", 14.3, 2.8);
    em("cplaca", 13.8, 8.4);
    em("cecivil", 11.3, 12.0);
    em("cvalor", 17.4, 15.0);
    // The third parties stand in rows 0.9 cm apart: the first at 17.2, the second at 18.1 and the
    // fifth at 17.2 + 4 * 0.9 = 20.8. The fifth is checked although the claim has only two, so the
    // unused rows must be placed as well.
    em("wterceiro1", 0.1, 17.2);
    em("wveiculo2", 14.3, 18.1);
    em("wfone5", 9.6, 20.8);
    em("descricao_obs", 0.1, 22.8);
    QCOMPARE(item(a.doc, "cvalor")->align, report::Align::Right);
    QCOMPARE(item(a.doc, "nome_cliente")->font.size, 11.25);
    QVERIFY(item(a.doc, "nome_cliente")->font.bold);
}

// The claim starts with two third parties and gets four more. The notice has room for five, so the
// sixth, "Cinco'", must be left out and the others keep the order in which they were added.
void TstRelatoriosSinistro::avisoAutomovelCincoTerceirosNoMaximo()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    // Stored texts with quotes reach the report as values.
    for (const char *nome : {"Ana D'Ávila", "Três", "Quatro", "Cinco'"})
        pf.exec("insert into terceiros (chavesinistro, nome, veiculo, placa) values (?, ?, 'FUSCA', 'AAA-0001')",
                {chave, QString::fromUtf8(nome)});
    const Aberto a = imprime("cmdImprimeAviso");
    QStringList nomes;
    for (int i = 1; i <= 5; ++i)
        nomes << textos(a.doc, QStringLiteral("wterceiro%1").arg(i));
    QCOMPARE(nomes, (QStringList{"João Pedro", "Maria Clara", "Ana D'Ávila", "Três", "Quatro"}));
    // These rows have no colour and no insurer, and the missing parts leave no blanks at the end.
    QCOMPARE(textos(a.doc, "wveiculo3"), QStringList{"FUSCA AAA-0001"});
}

void TstRelatoriosSinistro::avisoAutomovelSemTerceiros()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    dados_sinistros::sinistro_auto(pf, b);
    // With no third parties left, their five rows must still be printed, each with an empty text.
    pf.exec("delete from terceiros");
    // Covers codes without a meaning, a null and an empty string. Each has to print as nothing,
    // not as the raw code.
    pf.exec("update cabsinistro set culpado = 'X', guincho = null, sexo = '', ecivil = '9', bo = null");
    const Aberto a = imprime("cmdImprimeAviso");
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(textos(a.doc, QStringLiteral("wterceiro%1").arg(i)), QStringList{QString()});
    for (const char *c : {"descricao_culpado", "descricao_guincho", "csexo", "cecivil"})
        QCOMPARE(textos(a.doc, QString::fromLatin1(c)), QStringList{QString()});
    // A Null part of the police report keeps the other.
    QCOMPARE(textos(a.doc, "descricao_bo"), QStringList{" 3º DP"});
}

// The item is added after " / " only when there is a policy number to go with it: a blank or null
// number prints nothing even if an item is stored. Blanks around the number are dropped, so " 123
// " with item 4 gives "123 / 4".
void TstRelatoriosSinistro::apoliceEItem_data()
{
    QTest::addColumn<QVariant>("apolice");
    QTest::addColumn<QVariant>("item");
    QTest::addColumn<QString>("impresso");
    QTest::newRow("both") << QVariant(" 123 ") << QVariant("4") << "123 / 4";
    QTest::newRow("no item") << QVariant("123") << QVariant("") << "123";
    QTest::newRow("null item") << QVariant("123") << QVariant() << "123";
    QTest::newRow("no policy number") << QVariant("  ") << QVariant("4") << "";
    QTest::newRow("null policy number") << QVariant() << QVariant("4") << "";
    // Sixteen characters of number plus the item, to try the width of the printed box.
    QTest::newRow("a long one") << QVariant("0531.2027.004455") << QVariant("1") << "0531.2027.004455 / 1";
}

void TstRelatoriosSinistro::apoliceEItem()
{
    QFETCH(QVariant, apolice);
    // This variable hides the helper item, which is why the last check of the test calls it with
    // leading colons.
    QFETCH(QVariant, item);
    QFETCH(QString, impresso);
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    dados_sinistros::sinistro_re(pf, b);
    // No condition is needed, as this claim is the only one in the folder. An invalid QVariant
    // stands for a null in the column.
    pf.exec("update cabsinistro set apolice = ?, item = ?", {apolice, item});
    const Aberto a = imprime("cmdImprimeAviso");
    QCOMPARE(textos(a.doc, "napolice"), QStringList{impresso});
    // Shown whole in its box, the longest numbers too.
    QVERIFY(report::textFits(*::item(a.doc, "napolice")));
}

// The same button must open another report for a claim on a house policy, with coverages where the
// automobile notice has third parties.
void TstRelatoriosSinistro::avisoOutrosRamosCoberturas()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    dados_sinistros::sinistro_re(pf, b);
    const Aberto a = imprime("cmdImprimeAviso");
    QCOMPARE(a.janela, QStringLiteral("dtrSinistroRE"));
    QCOMPARE(a.titulo, QStringLiteral("Aviso de Sinistro"));
    const report::Page &p = a.doc.pages.first();
    for (const char *t : {"AVISO DE SINISTRO", "COBERTURAS AFETADAS", "Cobertura", "Prejuízo", "Franquia", "Observações"})
        QVERIFY2(p.find(QString::fromUtf8(t)), t);
    QVERIFY(!p.find("TERCEIROS ENVOLVIDOS"));
    QCOMPARE(textos(a.doc, "nome_cliente"), QStringList{"Beto Lima"});
    // The item of this policy is an empty string, so the number prints alone, without the slash.
    QCOMPARE(textos(a.doc, "napolice"), QStringList{"99.1"});
    QCOMPARE(textos(a.doc, "descricao_natureza"), QStringList{"INCÊNDIO"});
    QCOMPARE(textos(a.doc, "local"), QStringList{"Av. Central, 500"});
    QCOMPARE(textos(a.doc, "cobertura1"), QStringList{"INCÊNDIO"});
    QCOMPARE(textos(a.doc, "prejuizo1"), QStringList{"12.345,67"});
    QCOMPARE(textos(a.doc, "franquiare1"), QStringList{"500,00"});
    QCOMPARE(textos(a.doc, "obsre1"), QStringList{"Perda parcial"});
    QCOMPARE(textos(a.doc, "cobertura2"), QStringList{"DANOS ELÉTRICOS"});
    QCOMPARE(textos(a.doc, "prejuizo2"), QStringList{"800,00"});
    // A coverage that was not filled in still has its place on the page, with an empty text.
    QCOMPARE(textos(a.doc, "cobertura3"), QStringList{QString()});
    const double topo = kMargem + kCabecalho;
    // Second row of the coverages: 6.7 plus the margin is about 7.582 cm from the left, and 11.2
    // plus margin and header about 12.872 cm from the top.
    const report::Placed *c2 = item(a.doc, "prejuizo2");
    QVERIFY(perto(c2->rect.left(), kMargem + 6.7));
    QVERIFY(perto(c2->rect.top(), topo + 11.2));
    QVERIFY(perto(item(a.doc, "descricao_obs")->rect.top(), topo + 14.3));
}

// The report runs from the oldest entry to the newest, the reverse of the log window. The rows are
// inserted out of date order to show that the report sorts them.
void TstRelatoriosSinistro::andamentoDoMaisAntigo()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    pf.exec("insert into andamento (chavesinistro, data, hora, descricao) values (?, '2024-04-09', '11:00', 'Segundo')", {chave});
    pf.exec("insert into andamento (chavesinistro, data, hora, descricao) values (?, '2024-04-05', '09:00', 'Primeiro')", {chave});
    // Same date as 'Segundo' but an earlier time. It must still print last, because within one
    // date the order of adding counts and not the time.
    pf.exec("insert into andamento (chavesinistro, data, hora, descricao) values (?, '2024-04-09', '08:00', 'Terceiro')", {chave});
    const Aberto a = imprime("cmdImprimeAndamento");
    QCOMPARE(a.janela, QStringLiteral("dtrSinistroAndamento"));
    QCOMPARE(a.titulo, QStringLiteral("Andamento de Sinistro"));
    QCOMPARE(textos(a.doc, "descricao"), (QStringList{"Primeiro", "Segundo", "Terceiro"}));
    QCOMPARE(textos(a.doc, "data"), (QStringList{"05/04/2024", "09/04/2024", "09/04/2024"}));
    QCOMPARE(textos(a.doc, "hora"), (QStringList{"09:00", "11:00", "08:00"}));
    const report::Page &p = a.doc.pages.first();
    QVERIFY(p.find("RELATÓRIO DE ANDAMENTO DE SINISTRO"));
    // The fixed day set in init, which differs from the dates of the claim and of its entries.
    QVERIFY(p.find("10/05/2024"));
    QVERIFY(p.find("Ana Souza"));
    QVERIFY(p.find("GOL 1.6  2019/2020  ABC-1234"));
    const report::Placed *primeiro = item(a.doc, "descricao");
    // This report has no part of kCabecalho above its rows: the first entry lies 2.75 cm below the
    // margin, about 3.632 cm from the top of the page.
    QVERIFY(perto(primeiro->rect.left(), kMargem + 4.1));
    QVERIFY(perto(primeiro->rect.top(), kMargem + 2.75));
}

// The house claim has no log entries. The page with client and insured item must be printed all
// the same, with no entry row, so the list of texts is empty and not a list with one empty string.
void TstRelatoriosSinistro::andamentoDeOutroRamo()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    dados_sinistros::sinistro_re(pf, b);
    const Aberto a = imprime("cmdImprimeAndamento");
    const report::Page &p = a.doc.pages.first();
    QVERIFY(p.find("Beto Lima"));
    QVERIFY(p.find("CASA DE PRAIA"));
    QCOMPARE(textos(a.doc, "descricao"), QStringList());
}

// Saves the notice through the button of the report window and reads the file back, to check that
// the PDF agrees with the layout.
void TstRelatoriosSinistro::avisoEmPdf()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    dados_sinistros::sinistro_auto(pf, b);
    const QString arquivo = pf.path() + "/aviso.pdf";
    // Has to exist before savePdf is clicked, as it answers the file dialog with this path.
    SaveFileAnswer salvarComo(arquivo);
    MessageRecorder msgs;
    frmSinistro w;
    w.show();
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        // Save first, then close: closing the window is what lets the click on cmdImprimeAviso
        // return.
        QTest::mouseClick(child<QPushButton>(d, "savePdf"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
    });
    clica(&w, "cmdImprimeAviso");
    QVERIFY(msgs.messages().isEmpty());
    QList<PdfWord> palavras;
    QVERIFY(readPdf(arquivo, &palavras));
    const PdfWord *cliente = findWord(palavras, "Souza");
    QVERIFY(cliente);
    // The expected height is about 2.272 cm. The tolerance is wide because the position of a word
    // is compared with the top of its box. Only the height is checked here, since "Souza" is the
    // second word of the name and does not start at the left edge.
    QVERIFY(std::abs(cliente->y - (kMargem + kCabecalho + 0.6)) < 0.5);
    const PdfWord *placa = findWord(palavras, "ABC-1234");
    QVERIFY(placa);
    // The plate is a single word at the start of its box, so its left edge is compared more
    // closely: about 14.682 cm, give or take 0.3.
    QVERIFY(std::abs(placa->x - (kMargem + 13.8)) < 0.3);
    const QString texto = pdfText(arquivo);
    for (const char *t : {"AVISO DE SINISTRO AUTOMÓVEL", "GUINCHADO PARTICULAR", "UNO JJJ-1111 Azul HDI", "1.500,00"})
        QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
}

// The codes are case-sensitive, so "s" gives no text although "S" does. The row " M " shows that
// blanks around the code for sex are ignored. A code outside the known ones gives an empty string.
void TstRelatoriosSinistro::textosFixos_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("insured at fault") << "culpado" << "S" << "CULPADO: SEGURADO";
    QTest::newRow("third party at fault") << "culpado" << "T" << "CULPADO: TERCEIRO";
    QTest::newRow("fault undefined") << "culpado" << "I" << "CULPADO: INDEFINIDO";
    QTest::newRow("fault lower case") << "culpado" << "s" << "";
    QTest::newRow("not towed") << "guincho" << "N" << "NÃO UTILIZOU GUINCHO";
    QTest::newRow("towed by insurer") << "guincho" << "C" << "GUINCHADO PELA CIA";
    QTest::newRow("towed privately") << "guincho" << "P" << "GUINCHADO PARTICULAR";
    QTest::newRow("male, blanks") << "sexo" << " M " << "MASCULINO";
    QTest::newRow("female") << "sexo" << "F" << "FEMININO";
    QTest::newRow("sex unknown") << "sexo" << "" << "";
    QTest::newRow("single") << "ecivil" << "1" << "SOLTEIRO(A)";
    QTest::newRow("widowed") << "ecivil" << "4" << "VIÚVO(A)";
    QTest::newRow("status unknown") << "ecivil" << "5" << "";
}

void TstRelatoriosSinistro::textosFixos()
{
    QFETCH(QString, tipo);
    QFETCH(QString, codigo);
    QFETCH(QString, texto);
    // The last branch takes whatever is left, so a misspelt tipo in a new row would be tested as a
    // civil status without any warning.
    const QString obtido = tipo == "culpado" ? sinistros::texto_culpado(codigo)
        : tipo == "guincho"                  ? sinistros::texto_guincho(codigo)
        : tipo == "sexo"                     ? sinistros::texto_sexo(codigo)
                                             : sinistros::texto_ecivil(codigo);
    QCOMPARE(obtido, texto);
}

// The plate in the printed texts: a mask never typed ("_" or, in older
// files, blanks) prints as nothing; a plate or a typed "-" prints as it is.
void TstRelatoriosSinistro::placaNosTextos_data()
{
    // An unfilled plate is treated in two ways. The vehicle of a third party keeps the blanks on
    // both sides, giving "UNO  Azul HDI", while the insured item drops the plate together with the
    // two blanks before it.
    QTest::addColumn<QString>("placa");
    QTest::addColumn<QString>("terceiro");
    QTest::addColumn<QString>("item");
    QTest::newRow("plate") << "ABC-1234" << "UNO ABC-1234 Azul HDI" << "GOL  2019/2020  ABC-1234";
    QTest::newRow("empty mask") << "___-____" << "UNO  Azul HDI" << "GOL  2019/2020";
    QTest::newRow("blank mask") << "   -    " << "UNO  Azul HDI" << "GOL  2019/2020";
    // Trailing blanks after the mask make no difference.
    QTest::newRow("blank mask padded") << "   -      " << "UNO  Azul HDI" << "GOL  2019/2020";
    // A dash alone is not the mask, so it is kept as something typed.
    QTest::newRow("a dash typed") << "-" << "UNO - Azul HDI" << "GOL  2019/2020  -";
}

void TstRelatoriosSinistro::placaNosTextos()
{
    QFETCH(QString, placa);
    QFETCH(QString, terceiro);
    QFETCH(QString, item);
    // The same plate goes through both functions, so each row shows their different handling side
    // by side.
    QCOMPARE(sinistros::veiculo_terceiro("UNO", placa, "Azul", "HDI"), terceiro);
    QCOMPARE(sinistros::item_segurado(true, "GOL", "2019", "2020", placa), item);
}

void TstRelatoriosSinistro::enderecoJunto_data()
{
    // The parts are street, bairro, city, state and CEP, in that order. Null and empty parts are
    // skipped together with their separator, and the CEP gets its own label in front.
    QTest::addColumn<QVariantList>("partes");
    QTest::addColumn<QString>("junto");
    QTest::newRow("null bairro") << QVariantList{"Rua A", QVariant(), "Santos", "SP", "11000-000"}
                                 << "Rua A - Santos - SP - CEP: 11000-000";
    QTest::newRow("empty street, bairro only") << QVariantList{"", "Centro", QVariant(), QVariant(), QVariant()}
                                               << "Centro";
    QTest::newRow("empty bairro leaves no separator") << QVariantList{"Rua A", "", "Santos", QVariant(), QVariant()}
                                                      << "Rua A - Santos";
    QTest::newRow("parts trimmed") << QVariantList{"Rua A ", "Centro", QVariant(), QVariant(), QVariant()}
                                   << "Rua A - Centro";
    // An untouched CEP mask counts as no CEP, so neither the label nor the underscores are
    // printed.
    QTest::newRow("empty CEP mask") << QVariantList{"Rua A", QVariant(), QVariant(), QVariant(), "_____-___"}
                                    << "Rua A";
    QTest::newRow("all null") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()} << "";
}

void TstRelatoriosSinistro::enderecoJunto()
{
    QFETCH(QVariantList, partes);
    QFETCH(QString, junto);
    // The parts are passed by position, and at() requires the index to exist, so each row must
    // list all five, with an invalid QVariant for a null.
    QCOMPARE(Rotinas::linha_endereco(partes.at(0), partes.at(1), partes.at(2), partes.at(3), partes.at(4)), junto);
}

DALMOR_TEST_MAIN(TstRelatoriosSinistro)
#include "tst_relatorios_sinistro.moc"
