/*
 * Checks the client and policy sheet from stored rows to printed text. Ficha stores one client
 * with one policy; ficha_seguro::dados turns the policy into report data, report::layout places
 * that data on one of four designs, and the tests look up the placed items by their source field.
 * One test takes the longer way instead, through the button of the policy window and a PDF whose
 * text is read back. Other tests call the text helpers directly or measure whether long values fit
 * their boxes.
 */
#include "support.h"

#include "cursor_cliente.h"
#include "platform/db/datacontrol.h"
#include "platform/report/reportwindow.h"
#include "policies/dtrFichaSeguro.h"
#include "policies/frmSeguros.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// A client of a kind with one policy of a line, with everything it names.
struct Ficha {
    ProgramFolder pf;
    qint64 cliente = 0;
    qint64 seguro = 0;

    // The client, insurer, producer and brand are inserted first because the policy stores their
    // keys. Pessoa picks between the person and company designs, and ramo between the vehicle
    // design and the one with a coverage list.
    Ficha(const QString &pessoa, int ramo)
    {
        // CPF and CNPJ are both filled whatever the kind of person, so the number that appears
        // depends on the design and not on missing data.
        cliente = pf.insert(
            "insert into clientes (nome, nomeordem, pessoa, cpf, cnpj, nascimento, descrdoc, numdoc, orgaodoc, datadoc, "
            "cnh, exame, primeira, profissao, sexo, ecivil, endereco, bairro, cidade, estado, cep, oendereco, fones, "
            "email, obs) values ('Ana Lima', 'ana lima', ?, '529.982.247-25', '11.222.333/0001-81', '1970-05-04', 'RG', "
            "'12345', 'SSP', '1990-01-02', 'CNH-9', '2027-06-30', '1988-03-01', 'Médica', 'M', '4', 'Rua X, 10', "
            "'Centro', 'Santos', 'SP', '11000-000', '', '13 3333-4444', 'ana@x.br', 'cliente antiga')",
            {pessoa});
        const qint64 seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
        const qint64 produtor = pf.insert("insert into produtores (nome, corretora) values ('JOÃO', '0')");
        // The spaces around the brand, and those around the model below, are deliberate input: the
        // sheet must join them as "VOLKSWAGEN GOL 1.0".
        const qint64 marca = pf.insert("insert into marcas (nome) values (' VOLKSWAGEN ')");
        // "is" is quoted because it is a keyword in SQL. The dc column is left out, so it stays
        // null and lets a test see how an unset amount prints.
        seguro = pf.insert(
            "insert into seguros (cliente, ativo, inicio, final, naorenova, ramo, cobertura, tipois, sinistro, seguradora, "
            "produtor, marca, modelo, placa, chassi, anofab, anomod, portas, \"is\", dm, franquia, proposta, apolice, "
            "zero, valornf, dtsaida, kitgas, valorkitgas, vidros, retrovisores, lanternas, obs, endossos) values "
            "(?, '1', '2026-03-10', '2027-03-10', 0, ?, 2, 1, 0, ?, ?, ?, ' GOL 1.0 ', 'ABC-1234', '9BW', '2004', "
            "'2005', '4', 100, 50000, 1234.5, 'P-77', 'AP-9', '1', 45678.9, '2026-02-01', 2, 1500, 1, 0, 1, "
            "'notas do seguro', 'troca de veículo')",
            {cliente, ramo, seguradora, produtor, ramo == 1 ? marca : 0});
        if (ramo != 1) {
            // Three lines of the register, one named with an apostrophe.
            const qint64 a = pf.insert("insert into coberturas (ramo, descricao) values (?, 'INCÊNDIO')", {QString::number(ramo)});
            const qint64 b = pf.insert("insert into coberturas (ramo, descricao) values (?, 'DANOS D''ÁGUA')", {QString::number(ramo)});
            const qint64 c = pf.insert("insert into coberturas (ramo, descricao) values (?, 'VENDAVAL')", {QString::number(ramo)});
            // The lines are stored as c, a, b while the register holds a, b, c, so a sheet that
            // followed the order of entry would be caught.
            pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 1234567.5, 0)", {seguro, c});
            pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 300000, 1000)", {seguro, a});
            pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 5000, 250.5)", {seguro, b});
        }
    }
};

// What the sheet shows in a bound field.
QString campo(const report::Document &doc, const QString &nome)
{
    const QList<const report::Placed *> itens = doc.pages.value(0).fromSource(nome);
    // A missing field returns a marker text instead of an empty string, so a test that expects a
    // blank also proves that the field is on the page.
    return itens.isEmpty() ? QStringLiteral("<no field %1>").arg(nome) : itens.first()->text;
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name, and a row that needs
// records builds its own Ficha, so changes to the file do not carry over.
class TstFichaSeguro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void desenhoPorClienteERamo_data();
    void desenhoPorClienteERamo();
    void automovelPessoaFisica();
    void coberturasDosOutrosRamos();
    void textosCalculados_data();
    void textosCalculados();
    void numerosVaziosEmBranco_data();
    void numerosVaziosEmBranco();
    void valoresLongosInteiros_data();
    void valoresLongosInteiros();
};

// Two choices give the design: "F" or anything else for person or company, and ramo 1 or another
// for vehicle or coverage list. So "F" with 7 gives dtrFichaSeguroPFRE, and "J" with 2 gives
// dtrFichaSeguroPJRE.
void TstFichaSeguro::desenhoPorClienteERamo_data()
{
    QTest::addColumn<QString>("pessoa");
    QTest::addColumn<int>("ramo");
    QTest::addColumn<QString>("relatorio");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("pessoa física, auto") << "F" << 1 << "dtrFichaSeguroPFAuto"
                                         << QStringList{"529.982.247-25", "Masculino", "Viúvo(a)", "VOLKSWAGEN GOL 1.0",
                                                        "Marca/Modelo", "Histórico de Endossos", "troca de veículo"};
    // With no brand on the policy, the model stands alone as "GOL 1.0", without a leading gap.
    QTest::newRow("pessoa física, vida") << "F" << 7 << "dtrFichaSeguroPFRE"
                                         << QStringList{"529.982.247-25", "Masculino", "GOL 1.0", "Descrição",
                                                        "Relação de Coberturas", "VENDAVAL"};
    QTest::newRow("empresa, auto") << "J" << 1 << "dtrFichaSeguroPJAuto"
                                   << QStringList{"11.222.333/0001-81", "CNPJ", "VOLKSWAGEN GOL 1.0", "Placas", "ABC-1234"};
    QTest::newRow("empresa, residência") << "J" << 2 << "dtrFichaSeguroPJRE"
                                         << QStringList{"11.222.333/0001-81", "CNPJ", "Relação de Coberturas", "INCÊNDIO"};
    // An empty kind of person falls to the company design.
    QTest::newRow("sem tipo de pessoa: empresa") << "" << 1 << "dtrFichaSeguroPJAuto" << QStringList{"CNPJ"};
}

// Opened from the policy window's button; printed to a PDF with its texts.
void TstFichaSeguro::desenhoPorClienteERamo()
{
    QFETCH(QString, pessoa);
    QFETCH(int, ramo);
    QFETCH(QString, relatorio);
    QFETCH(QStringList, textos);
    Ficha f(pessoa, ramo);
    // The window works on the client its cursor stands on, so the cursor is placed on the sample
    // client first.
    CursorCliente cur(f.pf, f.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ficha.pdf");
    ModalDriver modal;
    report::Document doc;
    // The steps run while the report window is open. The document is copied out so that it can be
    // examined after reject closes the window and the click below returns.
    modal.onNext([&](QDialog *d) {
        auto *janela = qobject_cast<report::ReportWindow *>(d);
        QVERIFY(janela);
        doc = janela->document();
        QVERIFY(report::writePdf(doc, pdf));
        d->reject();
    });
    clica(&w, "cmdFichaSeguro");
    // The name of the window shown tells which design was chosen.
    QCOMPARE(modal.shown(), QStringList{relatorio});
    QCOMPARE(doc.caption, QStringLiteral("Ficha de Cliente/Seguro"));
    QCOMPARE(doc.pages.size(), 1);
    // The texts are searched in the finished PDF, so this covers the drawing as well as the
    // layout.
    const QString impresso = pdfText(pdf);
    QVERIFY(impresso.contains(QStringLiteral("Ana Lima")));
    QVERIFY(impresso.contains(QStringLiteral("PORTO SEGURO")));
    QVERIFY(impresso.contains(QStringLiteral("10/03/2026")));
    for (const QString &t : textos)
        QVERIFY2(impresso.contains(t), qPrintable(t));
    const bool fisica = pessoa == QLatin1String("F");
    // Comparing with a flag checks both directions: the personal captions must be present for "F"
    // and absent for a company.
    QCOMPARE(impresso.contains(QStringLiteral("Nascimento")), fisica);
    QCOMPARE(impresso.contains(QStringLiteral("Sexo")), fisica);
    QCOMPARE(impresso.contains(QStringLiteral("Chassi")), ramo == 1);
    // The scratch columns of the policy are never written.
    QCOMPARE(f.pf.scalar("select count(*) from seguros where nomecobertura is not null or iscobertura is not null "
                         "or franquiacobertura is not null").toInt(), 0);
}

// Follows the stored values of a person's vehicle policy to the text of each field, without
// opening a window. It shows the conversions: 1970-05-04 becomes 04/05/1970, 1234.5 becomes
// 1.234,50, and codes become words.
void TstFichaSeguro::automovelPessoaFisica()
{
    Ficha f("F", 1);
    db::Connection c(f.pf.dataFile());
    QString erro;
    const report::Data dados = ficha_seguro::dados(c, f.seguro, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    const report::Document doc = report::layout(dtrFichaSeguroPFAuto(), dados);
    // Codes and their words can be traced to Ficha: ecivil 4 is "Viúvo(a)", cobertura 2 "Incêndio
    // e Roubo", tipois 1 "Valor de Mercado", kitgas 2 "Kit gás com cobertura". The glass flags 1,
    // 0, 1 leave out the middle item, and the empty second address gives an empty end2.
    const QList<std::pair<const char *, QString>> esperados{
        {"nome", "Ana Lima"},
        {"cpf", "529.982.247-25"},
        {"nascimento", "04/05/1970"},
        {"descrsexo", "Masculino"},
        {"descrecivil", "Viúvo(a)"},
        {"exame", "30/06/2027"},
        {"end1", "Rua X, 10 - Centro - Santos - SP - CEP: 11000-000"},
        {"end2", ""},
        {"nome_modelo", "VOLKSWAGEN GOL 1.0"},
        {"nome_ramo", "Auto"},
        {"nome_produtor", "JOÃO"},
        {"nome_cobertura", "Incêndio e Roubo"},
        {"nome_is", "Valor de Mercado"},
        {"is", "100,00"},
        {"dm", "50.000,00"},
        {"dc", ""}, // never written: blank
        {"franquia", "1.234,50"},
        {"nome_zero", "Sim"},
        {"valornf", "45.678,90"},
        {"dtsaida", "01/02/2026"},
        {"cobvidros", "VIDROS - LANTERNAS"},
        {"cobkitgas", "Kit gás com cobertura"},
        {"valorkitgas", "1.500,00"},
        {"obs_clientes", "cliente antiga"},
        {"obs_seguros", "notas do seguro"},
        {"endossos", "troca de veículo"}};
    for (const auto &[nome, texto] : esperados)
        QCOMPARE(campo(doc, QString::fromLatin1(nome)), texto);
    // Values bold above their regular captions.
    const report::Placed *cpf = doc.pages.first().fromSource("cpf").first();
    // A caption is looked up by its printed text and a value by its field. Positions grow down the
    // page, so the larger top belongs to the lower item.
    const report::Placed *legenda = doc.pages.first().find("CPF");
    QVERIFY(cpf->font.bold);
    QVERIFY(!legenda->font.bold);
    QVERIFY(legenda->rect.top() > cpf->rect.top());
    QCOMPARE(doc.pages.first().fromSource("nome").first()->font.size, 11.25);
    QVERIFY(doc.pages.first().find("Cód. Identificação"));
}

void TstFichaSeguro::coberturasDosOutrosRamos()
{
    Ficha f("J", 2);
    db::Connection c(f.pf.dataFile());
    QString erro;
    const report::Data dados = ficha_seguro::dados(c, f.seguro, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    const report::Document doc = report::layout(dtrFichaSeguroPJRE(), dados);
    // One line per coverage in the register's order, aligned line by line.
    QCOMPARE(campo(doc, "nomecobertura"), QStringLiteral("INCÊNDIO\nDANOS D'ÁGUA\nVENDAVAL"));
    // Amounts and deductibles are separate texts, so their lines must follow the names' order:
    // 300000 belongs to the first name, 5000 to the second and 1234567.5 to the third.
    QCOMPARE(campo(doc, "iscobertura"), QStringLiteral("300.000,00\n5.000,00\n1.234.567,50"));
    // A deductible of zero prints as 0,00; a blank line here would be harder to tell from a
    // missing one.
    QCOMPARE(campo(doc, "franquiacobertura"), QStringLiteral("1.000,00\n250,50\n0,00"));
    QCOMPARE(campo(doc, "nome_modelo"), QStringLiteral("GOL 1.0"));
    QCOMPARE(campo(doc, "cnpj"), QStringLiteral("11.222.333/0001-81"));
    // The company design has no field for sex, although the client's record holds one.
    QVERIFY(doc.pages.first().fromSource("descrsexo").isEmpty());
    QCOMPARE(doc.pages.first().fromSource("iscobertura").first()->align, report::Align::Right);
    QCOMPARE(doc.pages.first().fromSource("nomecobertura").first()->font.size, 6.75);
    // A policy without coverage lines: an empty coverage area.
    f.pf.exec("delete from seguroscob");
    // The data is read again through the same connection, and the deleted lines must leave an
    // empty text, not an error text or stray line breaks.
    const report::Data vazio = ficha_seguro::dados(c, f.seguro, &erro);
    QCOMPARE(vazio.value(0, "nomecobertura").toString(), QString());
}

// The helpers are called while the table is built, so a row already holds the obtained text next
// to the expected one. Nulls are passed as an empty QVariant, the form in which an unset column
// arrives.
void TstFichaSeguro::textosCalculados_data()
{
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");
    using namespace ficha_seguro;
    // Without a street nothing is printed, even when district, city, state and postal code are
    // filled.
    QTest::newRow("sem rua") << endereco("", "Centro", "Santos", "SP", "11000-000") << "";
    QTest::newRow("rua nula") << endereco(QVariant(), "Centro", "Santos", "SP", "11000-000") << "";
    // Null parts and a postal code made of mask places are dropped together with their separators,
    // and the street is trimmed.
    QTest::newRow("partes nulas") << endereco(" Rua Y ", QVariant(), "Santos", QVariant(), "_____-___")
                                  << "Rua Y - Santos";
    QTest::newRow("sexo M") << sexo("M") << "Masculino";
    QTest::newRow("sexo F") << sexo("F") << "Feminino";
    QTest::newRow("sexo vazio") << sexo("") << "";
    QTest::newRow("civil 1") << estado_civil("1") << "Solterio(a)";
    QTest::newRow("civil 3") << estado_civil("3") << "Separado(a) ou Divorciado(a)";
    QTest::newRow("civil 4") << estado_civil("4") << "Viúvo(a)";
    QTest::newRow("civil nulo") << estado_civil(QVariant()) << "";
    QTest::newRow("vidros e lanternas") << vidros(1, 0, 1) << "VIDROS - LANTERNAS";
    // A null flag counts as not covered.
    QTest::newRow("nenhum vidro") << vidros(0, 0, QVariant()) << "";
    // An empty code means no kit, while a code outside the known ones, such as 3, gives an empty
    // text.
    QTest::newRow("kit vazio") << kit_gas("") << "Sem kit gás";
    QTest::newRow("kit 1") << kit_gas(1) << "Kit gás sem cobertura";
    QTest::newRow("kit 3") << kit_gas(3) << "";
}

void TstFichaSeguro::textosCalculados()
{
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

// Both numbers are left blank in every row, while the kind of person decides which of them the
// sheet prints. The two spellings of an empty mask are tried for each kind.
void TstFichaSeguro::numerosVaziosEmBranco_data()
{
    QTest::addColumn<QString>("pessoa");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("cnpj");
    QTest::newRow("CPF com _") << "F" << "___.___.___-__" << "__.___.___/____-__";
    QTest::newRow("CPF em branco") << "F" << "   .   .   -  " << "  .   .   /    -  ";
    QTest::newRow("CNPJ com _") << "J" << "___.___.___-__" << "__.___.___/____-__";
    QTest::newRow("CNPJ em branco") << "J" << "   .   .   -  " << "  .   .   /    -  ";
}

// A number never typed, stored as its mask's places ("_" or, in older
// files, blanks), prints as nothing on the sheet.
void TstFichaSeguro::numerosVaziosEmBranco()
{
    QFETCH(QString, pessoa);
    QFETCH(QString, cpf);
    QFETCH(QString, cnpj);
    Ficha f(pessoa, 1);
    // The blank masks replace the numbers that Ficha stored, before the data is read.
    f.pf.exec("update clientes set cpf = ?, cnpj = ?", {cpf, cnpj});
    db::Connection c(f.pf.dataFile());
    QString erro;
    const report::Data dados = ficha_seguro::dados(c, f.seguro, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // Both are emptied in the data itself, including the one this design does not show.
    QCOMPARE(dados.value(0, "cpf").toString(), QString());
    QCOMPARE(dados.value(0, "cnpj").toString(), QString());
    const report::Document doc = report::layout(*ficha_seguro::desenho(pessoa, 1), dados);
    // An empty result also proves the field is there, since campo returns its marker text when it
    // is not.
    QCOMPARE(campo(doc, pessoa == "F" ? "cpf" : "cnpj"), QString());
}

// The four rows reach all four designs, as their boxes may differ in width.
void TstFichaSeguro::valoresLongosInteiros_data()
{
    QTest::addColumn<QString>("pessoa");
    QTest::addColumn<int>("ramo");
    QTest::newRow("pessoa física, auto") << "F" << 1;
    QTest::newRow("empresa, auto") << "J" << 1;
    QTest::newRow("pessoa física, vida") << "F" << 7;
    QTest::newRow("empresa, residência") << "J" << 2;
}

// Long values (the forms' longest texts, numbers of 18 characters) and the
// longest texts the sheet makes print whole on their line.
void TstFichaSeguro::valoresLongosInteiros()
{
    QFETCH(QString, pessoa);
    QFETCH(int, ramo);
    Ficha f(pessoa, ramo);
    // Code 3 gives "Separado(a) ou Divorciado(a)", the longest marital text among those checked
    // above.
    f.pf.exec("update clientes set ecivil = '3', profissao = 'ENGENHEIRA CIVIL', descrdoc = 'RG', "
              "numdoc = '12.345.678-9', orgaodoc = 'SSP/SP'");
    // All three glass flags are set so that their joined text is at its longest; the kit keeps
    // code 2 from Ficha.
    f.pf.exec("update seguros set placa = 'KLM-5830', chassi = '9BWZZZ377VT004251AB', anofab = '2004', anomod = '2005', "
              "portas = '4', cobertura = 2, tipois = 2, \"is\" = 1234567.89, dm = 1234567.89, dc = 1234567.89, "
              "franquia = 1234567.89, carroceria = 1234567.89, appmorte = 1234567.89, appinv = 1234567.89, "
              "appdmh = 1234567.89, dmorais = 1234567.89, renavam = '0123456789', proposta = '123456789012345678', "
              "apolice = '123456789012345678', item = '12345', sucursal = '12345', ci = '123456789012345678', "
              "cr = '123456789012345678', bonus = '10', cor = 'Vermelho', vistoria = 'VST-2026-000123', "
              "clausulas = 'CLÁUSULAS 101, 102, 103 E 104', nf = '123456789012', valornf = 1234567.89, "
              "concessionaria = 'CONCESSIONÁRIA SANTOS VEÍCULOS', vidros = 1, retrovisores = 1, lanternas = 1, "
              "valorkitgas = 1234567.89");
    db::Connection c(f.pf.dataFile());
    QString erro;
    const report::Data dados = ficha_seguro::dados(c, f.seguro, &erro);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    const report::Document doc = report::layout(*ficha_seguro::desenho(pessoa, ramo), dados);
    QTemporaryDir dir;
    // Nothing is drawn on this writer; it only lends its resolution to the font metrics, so that
    // widths are measured as a PDF would print them.
    QPdfWriter pdf(dir.filePath("medida.pdf"));
    // Box widths are in centimetres and text widths in device dots. At 1200 dots per inch this is
    // about 472 dots per centimetre, so a box of 3 cm takes about 1417 dots.
    const double porCm = pdf.logicalDpiX() / 2.54;
    int medidos = 0;
    QStringList cortados;
    for (const report::Placed &p : doc.pages.first().items) {
        // Shapes have no text to measure, an empty text takes no room, and a wrapped one may
        // continue on the next line instead of being cut.
        if (p.kind != report::Placed::Kind::Text || p.wrap || p.text.isEmpty())
            continue;
        const QFontMetricsF m(p.font.toQFont(), &pdf);
        // Captions pass through here too, as the test looks at the kind of item and not at where
        // its text comes from.
        if (m.horizontalAdvance(p.text) > p.rect.width() * porCm)
            cortados << p.source;
        ++medidos;
    }
    // The sources of all texts that are too wide are collected first, so one run reports them
    // together.
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(u' ')));
    // Guards against an empty success: if the page held few texts or the loop skipped them, no cut
    // text would be found either.
    QVERIFY(medidos > 20);
}

DALMOR_TEST_MAIN(TstFichaSeguro)
#include "tst_ficha_seguro.moc"
