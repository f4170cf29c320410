/*
 * Checks how envelopes and labels are laid out, drawn, selected and printed, from plain arithmetic
 * up to whole windows. The lower tests call the layout and drawing routines on a Pagina and look
 * up what was placed, in centimetres; the selection tests run the generated queries on a
 * ProgramFolder's data file; the window tests click buttons and read back the resulting PDF. The
 * kind of run, month and year travel in static members of Rotinas, so a test sets them before it
 * builds a window. PrinterToPdf and PrinterAnswer take the place of the printer dialog and must
 * exist before printing starts.
 */
#include "support.h"

#include "common/rotinas.h"
#include "envelopes/envelope.h"
#include "envelopes/frmImprimeEnvelope.h"
#include "envelopes/selecao_envio.h"
#include "mailings/cartas.h"
#include "platform/db/datacontrol.h"
#include "platform/print/pagepainter.h"
#include "shell/dtrRelatorioCNH.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;
using namespace envelopes;

namespace {

// A painter on a throwaway PDF, to see what a routine places.
struct Pagina {
    QTemporaryDir dir;
    QPrinter impressora;
    std::unique_ptr<print::PagePainter> p;
    Pagina()
    {
        // Format and file name are set before the painter is created, because QPrinter takes such
        // settings only before painting starts.
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(dir.filePath("p.pdf"));
        impressora.setPageSize(QPageSize(QPageSize::A4));
        p = std::make_unique<print::PagePainter>(&impressora);
        p->setFontName("Verdana");
        p->setFontSize(9);
    }
    // Matches the complete text as it was placed, after trimming, upper-casing or cutting, and
    // returns null when nothing equals it.
    const print::PlacedText *acha(const QString &texto) const
    {
        for (const print::PlacedText &t : p->placedTexts())
            if (t.text == texto)
                return &t;
        return nullptr;
    }
};

// Positions are sums of decimal fractions that a double cannot hold exactly, so they are compared
// with a tolerance far below anything visible on paper.
bool perto(double a, double b)
{
    return qAbs(a - b) < 1e-9;
}

// Takes the map by value, so the caller's columns stay as they are; a nome or nomeordem passed in
// it would be replaced. The returned key is what seguros stores in its cliente column.
qint64 cliente(const ProgramFolder &pf, const QString &nome, QVariantMap colunas = {})
{
    colunas.insert("nome", nome);
    colunas.insert("nomeordem", nome.toLower());
    return pf.insertRow("clientes", colunas);
}

// Works only on a query that names its column "Nome do Cliente". The order of the rows is kept, so
// comparisons check the sorting as well.
QStringList nomes(db::DataControl *d)
{
    return valores(d, "Nome do Cliente");
}

} // namespace

class TstEnvelopes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void layout_data();
    void layout();
    void deslocamentoEmCm_data();
    void deslocamentoEmCm();
    void logoGuardaProporcao_data();
    void logoGuardaProporcao();
    void envelopeDesenhado();
    void posicaoDaEtiqueta_data();
    void posicaoDaEtiqueta();
    void corridaDeEtiquetasViraAFolha();
    void trabalhoNomeadoPeloQueImprime_data();
    void trabalhoNomeadoPeloQueImprime();
    void selecaoDasCorridas_data();
    void selecaoDasCorridas();
    void mesPeloIndice_data();
    void mesPeloIndice();
    void enderecoDaCorrida_data();
    void enderecoDaCorrida();
    void umEnvelopePerguntaOEndereco();
    void cepVazioEmBranco();
    void todosDaCorridaUmPorPagina();
    void etiquetaNaPosicaoEscolhida();
    void linhasLongasCabemNaEtiquetaENoEnvelope();
    void logoAusenteAvisa();
    void selecionadoQueOutraEstacaoExcluiu_data();
    void selecionadoQueOutraEstacaoExcluiu();
};

// Qt Test calls this before each test and each data row. Without it, a run type left behind by one
// test, such as Aniversario, would reach the windows of the next.
void TstEnvelopes::init()
{
    Rotinas::wc_tipo_envio = QStringLiteral("Normal");
    Rotinas::wn_mes = 5;
    Rotinas::wn_ano = 2024;
}

void TstEnvelopes::layout_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("papel");
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("altura");
    QTest::addColumn<QString>("bandeja");
    // The row values follow this order, and layout() builds its obtained list in the same one.
    QTest::addColumn<QList<double>>("esperado"); // xl, yl, x, y, xr, yr, rodape
    // For the standard envelope the tray only shifts the three heights: tray 1 gives 0.5, 7.0 and
    // 17.0, tray 2 adds 3.0 to each and tray 3 adds 1.5. The 100 x 300 in the next row must have
    // no effect, as its size is not custom.
    QTest::newRow("padrão, bandeja 1") << "1" << "1" << 0 << 0 << "1" << QList<double>{3.2, 0.5, 8.2, 7.0, 3.2, 17.0, 7};
    QTest::newRow("padrão, bandeja 2") << "1" << "" << 100 << 300 << "2" << QList<double>{3.2, 3.5, 8.2, 10.0, 3.2, 20.0, 7};
    QTest::newRow("padrão, bandeja 3") << "1" << "1" << 0 << 0 << "3" << QList<double>{3.2, 2.0, 8.2, 8.5, 3.2, 18.5, 7};
    QTest::newRow("retrato 114x162, bandeja 3") << "2" << "1" << 114 << 162 << "3" << QList<double>{5.55, 0.5, 8.0, 6.6, 5.55, 14.7, 5};
    // The landscape rows fit a simple pattern in centimetres. For 229 x 162: xl = 28 - 22.9 = 5.1,
    // x lies 5 further at 10.1, y = 16.2 / 2 - 2.25 = 5.85 and yr = 16.2 - 1.5 = 14.7.
    QTest::newRow("paisagem 229x162, bandeja 1") << "2" << "2" << 229 << 162 << "1" << QList<double>{5.1, 0.5, 10.1, 5.85, 5.1, 14.7, 7};
    // The widest envelope gives 28 - 31 = -3, so a negative left position is an expected result
    // and must not be clamped to zero.
    QTest::newRow("paisagem 310 de largura") << "2" << "2" << 310 << 200 << "1" << QList<double>{-3, 0.5, 2, 7.75, -3, 18.5, 7};
    QTest::newRow("rodapé 5 pontos em 149") << "2" << "2" << 149 << 100 << "1" << QList<double>{13.1, 0.5, 18.1, 2.75, 13.1, 8.5, 5};
    // An empty tray has to give the same figures as tray 2, the default that the settings window
    // shows for a null.
    QTest::newRow("bandeja nunca gravada lê como à direita") << "1" << "" << 0 << 0 << "" << QList<double>{3.2, 3.5, 8.2, 10.0, 3.2, 20.0, 7};
}

void TstEnvelopes::layout()
{
    QFETCH(QString, tipo);
    QFETCH(QString, papel);
    QFETCH(int, largura);
    QFETCH(int, altura);
    QFETCH(QString, bandeja);
    QFETCH(QList<double>, esperado);
    ConfigEnvelope c;
    c.tipoenvelope = tipo;
    c.tipopapel = papel;
    c.largura = largura;
    c.altura = altura;
    c.bandeja = bandeja;
    c.logo = "1";
    const PaginaEnvelope p = calcula_envelope(c, true);
    const QList<double> obtido{p.xl, p.yl, p.x, p.y, p.xr, p.yr, p.tamanhoRodape};
    for (int i = 0; i < obtido.size(); ++i)
        QVERIFY2(perto(obtido[i], esperado[i]), qPrintable(QStringLiteral("item %1: %2").arg(i).arg(obtido[i])));
    // The orientation counts for a custom size only: the standard type is never reported as
    // portrait, even with tipopapel 1.
    QCOMPARE(p.retrato, tipo != "1" && papel == "1");
    // A logo needs both the setting turned on and the second argument true; with the same settings
    // and false there is none.
    QVERIFY(p.temLogo);
    QVERIFY(!calcula_envelope(c, false).temLogo);
}

// Measures are in millimetres and results in centimetres. Direction 1 gives a negative shift; 2,
// and also 0 for a direction never stored, gives a positive one.
void TstEnvelopes::deslocamentoEmCm_data()
{
    QTest::addColumn<int>("direcao");
    QTest::addColumn<int>("medida");
    QTest::addColumn<double>("cm");
    QTest::newRow("sobe 20") << 1 << 20 << -2.0;
    QTest::newRow("desce 20") << 2 << 20 << 2.0;
    QTest::newRow("nada") << 1 << 0 << 0.0;
    QTest::newRow("direção nula desce") << 0 << 5 << 0.5;
}

void TstEnvelopes::deslocamentoEmCm()
{
    QFETCH(int, direcao);
    QFETCH(int, medida);
    ConfigEnvelope c;
    c.direcao[Endereco][Horizontal] = direcao;
    c.medida[Endereco][Horizontal] = medida;
    QTEST(deslocamento(c, Endereco, Horizontal), "cm");
    // The other axis was left untouched in the configuration and must not pick up the horizontal
    // value.
    QCOMPARE(deslocamento(c, Endereco, Vertical), 0.0);
}

// Scale 5 makes the longer side 6 cm and the other follows the picture: 400 x 200 gives 3.0 high,
// 200 x 400 gives 3.0 wide.
void TstEnvelopes::logoGuardaProporcao_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("largura");
    QTest::addColumn<double>("altura");
    QTest::newRow("deitado") << 400 << 200 << 6.0 << 3.0;
    QTest::newRow("em pé") << 200 << 400 << 3.0 << 6.0;
    QTest::newRow("quadrado") << 300 << 300 << 6.0 << 6.0;
}

void TstEnvelopes::logoGuardaProporcao()
{
    QFETCH(int, w);
    QFETCH(int, h);
    const TamanhoLogo t = tamanho_logo(5, w, h);
    QTEST(t.largura, "largura");
    QTEST(t.altura, "altura");
}

void TstEnvelopes::envelopeDesenhado()
{
    ConfigEnvelope c;
    c.tipoenvelope = "2";
    c.tipopapel = "1";
    c.largura = 114;
    c.altura = 162;
    c.bandeja = "3";
    c.rodape = "1";
    // Direction 1 with 10 mm raises the address by 1.0 cm, from the 6.6 listed for this format in
    // layout_data to 5.6. The footer moves 5 mm right, from 5.55 to 6.05.
    c.direcao[Endereco][Vertical] = 1;
    c.medida[Endereco][Vertical] = 10;
    c.direcao[Rodape][Horizontal] = 2;
    c.medida[Rodape][Horizontal] = 5;
    const PaginaEnvelope pagina = calcula_envelope(c, false);
    Pagina p;
    QVariantMap corretora{{"nome", " CORRETORA "}, {"endereco", "RUA A, 1"}, {"cidade", "SANTOS "},
                          {"estado", "SP"}, {"cep", "_____-___"}, {"fone", QVariant()}};
    imprime_envelope(*p.p, pagina, c, {"ANA", "RUA B", "CENTRO", "  SÃO PAULO ", "SP", "_____-___"},
                     texto_rodape(corretora), QImage());
    const print::PlacedText *nome = p.acha("ANA");
    QVERIFY(nome && nome->bold);
    QVERIFY(perto(nome->x, 8.0) && perto(nome->y, 5.6));
    // City and state share one line, with the blanks around the city trimmed. It lies 1.5 cm below
    // the name.
    const print::PlacedText *cidade = p.acha("SÃO PAULO - SP");
    QVERIFY(cidade && !cidade->bold && perto(cidade->y, 7.1));
    // An empty CEP mask prints nothing; the brokerage's blanks are trimmed.
    QVERIFY(p.acha(""));
    // The footer joins only the parts present: no CEP, no phone.
    const print::PlacedText *rodape = p.acha("CORRETORA - RUA A, 1 - SANTOS - SP");
    QVERIFY(rodape);
    QCOMPARE(rodape->size, 5.0);
    QVERIFY(perto(rodape->x, 6.05) && perto(rodape->y, 14.7));
}

// Labels are numbered row by row, three to a row, with steps of 7.0 cm across and 2.54 cm down
// from (0.5, 1.3). Label 14 has 13 before it, which is 4 full rows and 1 label: x = 0.5 + 7.0 =
// 7.5, y = 1.3 + 4 x 2.54 = 11.46.
void TstEnvelopes::posicaoDaEtiqueta_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("1") << 1 << 0.5 << 1.3;
    QTest::newRow("2") << 2 << 7.5 << 1.3;
    QTest::newRow("6") << 6 << 14.5 << 3.84;
    QTest::newRow("14") << 14 << 7.5 << 11.46;
    QTest::newRow("30") << 30 << 14.5 << 24.16;
}

void TstEnvelopes::posicaoDaEtiqueta()
{
    QFETCH(int, n);
    QFETCH(double, x);
    QFETCH(double, y);
    const PosicaoEtiqueta pos = posicao_etiqueta(n);
    QVERIFY(perto(pos.x, x) && perto(pos.y, y));
    Pagina p;
    // The texts are upper-cased and trimmed, but the CEP is left alone. The size passed in applies
    // to the name, while the CEP has its own fixed size of 8.
    imprime_etiqueta(*p.p, {"Ana d'Ávila", "rua b", "centro", " santos ", "sp", "11000-abc"}, n, 6.5);
    const print::PlacedText *nome = p.acha("ANA D'ÁVILA");
    QVERIFY(nome && nome->bold && nome->size == 6.5 && perto(nome->x, x) && perto(nome->y, y));
    // Lines are 0.35 cm apart: the city is the fourth, 3 x 0.35 = 1.05 below the name, and the CEP
    // the fifth, at 1.4.
    QVERIFY(perto(p.acha("SANTOS - SP")->y, y + 1.05));
    const print::PlacedText *cep = p.acha("11000-abc"); // as stored
    QVERIFY(cep && cep->bold && cep->size == 8 && perto(cep->y, y + 1.4));
}

void TstEnvelopes::corridaDeEtiquetasViraAFolha()
{
    QTemporaryDir dir;
    // Each tuple holds the first position, the number of labels and the expected sheets. From 28,
    // five labels fill 28 to 30 and put two on a second sheet. Three labels end exactly on 30,
    // which must not leave an empty sheet behind.
    for (const auto &[inicio, quantas, paginas] : {std::tuple{28, 5, 2}, std::tuple{28, 3, 1}, std::tuple{30, 1, 1}}) {
        const QString pdf = dir.filePath(QStringLiteral("e%1-%2.pdf").arg(inicio).arg(quantas));
        PrinterToPdf impressora(pdf);
        CorridaEtiquetas corrida;
        QCOMPARE(corrida.inicia(nullptr, inicio), MotorEnvelope::Inicio::Pronto);
        for (int i = 0; i < quantas; ++i)
            corrida.imprime({QStringLiteral("CLIENTE %1").arg(i), "", "", "", "", ""});
        // The run has to be ended before the PDF is read, since the file is complete only then.
        QVERIFY(corrida.termina());
        QList<PdfWord> palavras;
        QList<PdfPage> folhas;
        QVERIFY(readPdf(pdf, &palavras, &folhas));
        QCOMPARE(folhas.size(), paginas);
    }
    // The false makes the dialog count as cancelled: inicia() says so, and no file may be left
    // behind.
    PrinterToPdf cancelada(dir.filePath("c.pdf"), false);
    CorridaEtiquetas corrida;
    QCOMPARE(corrida.inicia(nullptr, 1), MotorEnvelope::Inicio::Cancelado);
    QVERIFY(!QFile::exists(dir.filePath("c.pdf")));
}

// A window printing envelopes and labels names each job after what it
// prints: the printer dialog proposes that name for a PDF.
void TstEnvelopes::trabalhoNomeadoPeloQueImprime_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<bool>("etiquetas");
    QTest::addColumn<QString>("nome");
    QTest::newRow("lista livre, envelopes") << "Imprime Envelopes e Etiquetas" << false << "Imprime Envelopes";
    QTest::newRow("lista livre, etiquetas") << "Imprime Envelopes e Etiquetas" << true << "Imprime Etiquetas";
    QTest::newRow("um cliente, etiquetas") << "Imprime Envelopes/Etiquetas" << true << "Imprime Etiquetas";
    QTest::newRow("aniversário, envelopes") << "Imprime Envelopes Aniversário" << false << "Imprime Envelopes Aniversário";
    QTest::newRow("aniversário, etiquetas") << "Imprime Envelopes Aniversário" << true << "Imprime Etiquetas Aniversário";
    QTest::newRow("mala, etiquetas") << "Imprime Etiquetas Renovação" << true << "Imprime Etiquetas Renovação";
    QTest::newRow("remetente") << "Imprime Etiquetas para Remetente" << true << "Imprime Etiquetas para Remetente";
    QTest::newRow("avulso") << "Envelope Avulso" << false << "Envelope Avulso";
}

void TstEnvelopes::trabalhoNomeadoPeloQueImprime()
{
    QFETCH(QString, janela);
    QFETCH(bool, etiquetas);
    QFETCH(QString, nome);
    ProgramFolder pf;
    QWidget w;
    w.setWindowTitle(janela);
    QString proposto;
    // Runs where the printer dialog would open, when the job name has already been set. It notes
    // the name and returns false, which cancels the job before anything is printed.
    PrinterAnswer impressora([&proposto](QPrinter *p) {
        proposto = p->docName();
        return false;
    });
    if (etiquetas) {
        CorridaEtiquetas corrida;
        QCOMPARE(corrida.inicia(&w, 1), MotorEnvelope::Inicio::Cancelado);
    } else {
        // Unlike the label run, the envelope engine loads the settings first, which is why this
        // test needs a ProgramFolder.
        MotorEnvelope motor;
        QString erro;
        QVERIFY2(motor.carrega(&erro), qPrintable(erro));
        QCOMPARE(motor.inicia(&w, 1, true), MotorEnvelope::Inicio::Cancelado);
    }
    QCOMPARE(proposto, nome);
}

void TstEnvelopes::selecaoDasCorridas_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("esperado");
    // Each run has its own order: Normal goes by name, birthdays by day of the month whatever the
    // year (CARLA on the 3rd, ANA on the 20th), renewals by the end date. ANA appears twice under
    // Renovacao because there is one row per policy.
    QTest::newRow("Normal") << "Normal" << QStringList{"ANA", "BETO", "CARLA", "DANI", "EDU"};
    QTest::newRow("Aniversario") << "Aniversario" << QStringList{"CARLA", "ANA"};
    QTest::newRow("Renovacao") << "Renovacao" << QStringList{"BETO", "ANA", "ANA"};
    QTest::newRow("Licenciamento") << "Licenciamento" << QStringList{"BETO", "DANI"};
    // The examination counts for the year as well as the month: DANI's falls in May 2025 and stays
    // out of the 2024 run.
    QTest::newRow("CNH") << "CNH" << QStringList{"EDU"};
}

void TstEnvelopes::selecaoDasCorridas()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, esperado);
    ProgramFolder pf;
    const qint64 ana = cliente(pf, "ANA", {{"nascimento", "1980-05-20"}});
    const qint64 beto = cliente(pf, "BETO", {{"nascimento", "1980-06-01"}});
    cliente(pf, "CARLA", {{"nascimento", "1990-05-03"}});
    const qint64 dani = cliente(pf, "DANI", {{"exame", "2025-05-10"}});
    cliente(pf, "EDU", {{"exame", "2024-05-10"}});
    // Values are bound through placeholders, so an empty QVariant is stored as null, which the
    // rows below depend on.
    auto seguro = [&pf](qint64 c, const QString &final, const QVariant &naorenova, const QVariant &ativo,
                        const QVariant &placa, const QVariant &licenciamento) {
        pf.exec("insert into seguros (cliente, final, naorenova, ativo, placa, licenciamento, modelo) "
                "values (?, ?, ?, ?, ?, ?, 'X')",
                {c, final, naorenova, ativo, placa, licenciamento});
    };
    seguro(ana, "2024-05-30", 0, "1", QVariant(), QVariant());
    seguro(ana, "2024-05-10", 0, "1", QVariant(), QVariant());
    // No licensing kind is stored here, yet BETO is expected in the run: a null is looked up as a
    // car.
    seguro(beto, "2024-05-02", 0, "1", "ABC-1234", QVariant()); // final 4: cars in May
    // A null renewal flag keeps this policy out of the renewals, although its date falls in the
    // month. The plate has only three digits and gives no final digit to look up.
    seguro(ana, "2024-05-11", QVariant(), "1", "ABC-123", "1");  // no renewal flag; short plate
    seguro(ana, "2024-05-12", 0, QVariant(), "ABC-1235", "1");   // no active flag; final 5 cars in June
    // Listed for licensing although inactive and marked as not renewing: those two flags matter to
    // the renewals only.
    seguro(dani, "2023-01-01", 1, "0", "XYZ-9995", "2");         // trucks of final 5 in May, inactive
    seguro(dani, "2025-05-01", 0, "1", "XYZ-9994", "2");         // trucks of final 4 not in May
    // Together these updates leave two matches in May: cars whose plate ends in 4 and trucks whose
    // plate ends in 5. The same digits for the other kind of vehicle fall in other months, so
    // mixing up the two columns would change the result.
    pf.exec("update licencia set veiculo = 5 where final = 4");
    pf.exec("update licencia set caminhao = 5 where final = 5");
    pf.exec("update licencia set veiculo = 6, caminhao = 7 where final not in (4, 5)");
    pf.exec("update licencia set caminhao = 8 where final = 4");
    pf.exec("update licencia set veiculo = 6 where final = 5");
    const Consulta c = consulta_envio(tipo, 5, 2024, JanelaEnvio::Envelopes);
    db::DataControl d;
    d.setDatabaseName(pf.dataFile());
    // The text and its values come from the same Consulta and must be passed together, as the
    // placeholders are filled in order.
    d.setRecordSource(c.sql, c.valores);
    QVERIFY2(d.refresh(), qPrintable(d.lastError()));
    QCOMPARE(nomes(&d), esperado);
    // The letters' query carries the policy's key under its own name.
    if (tipo == "Renovacao") {
        const Consulta cartas = consulta_envio(tipo, 5, 2024, JanelaEnvio::Cartas);
        db::DataControl l;
        l.setDatabaseName(pf.dataFile());
        l.setRecordSource(cartas.sql, cartas.valores);
        QVERIFY(l.refresh());
        QVERIFY(l.value("codigo_seguro").toLongLong() > 0);
    }
}

void TstEnvelopes::mesPeloIndice_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("passo");
    // These are steps as SQLite's query plan words them. Both bounds must appear: a condition that
    // wraps the date column in a function could not use the index range and would read as a scan.
    // Renaming the index or changing its columns means changing this text too.
    const QString finais = QStringLiteral("SEARCH seguros USING INDEX ix_seguros_final_naorenova_ativo_cliente (final>? AND final<?)");
    const QString exames = QStringLiteral("SEARCH clientes USING INDEX ix_clientes_exame (exame>? AND exame<?)");
    // A fixed day keeps the letters' queries independent of the clock.
    const QDate hoje(2024, 5, 10);
    QTest::newRow("envelopes da renovação")
        << consulta_envio("Renovacao", 5, 2024, JanelaEnvio::Envelopes).sql << finais;
    QTest::newRow("lista das cartas de renovação") << consulta_envio("Renovacao", 5, 2024, JanelaEnvio::Cartas).sql << finais;
    QTest::newRow("cartas de renovação")
        << cartas::consulta_carta("Renovacao", 5, 2024, QVariant(), cartas::Emissao::Hoje, hoje).sql << finais;
    QTest::newRow("envelopes da CNH") << consulta_envio("CNH", 5, 2024, JanelaEnvio::Envelopes).sql << exames;
    QTest::newRow("cartas da CNH")
        << cartas::consulta_carta("CNH", 5, 2024, QVariant(), cartas::Emissao::Hoje, hoje).sql << exames;
    QTest::newRow("relatório da CNH") << dtrRelatorioCNH::sql() << exames;
}

// A month's renewals or licence exams are sought on the date's index, not
// by reading every policy or client (a tenth of a second per statement on
// a large file, several statements a run).
void TstEnvelopes::mesPeloIndice()
{
    QFETCH(QString, sql);
    QFETCH(QString, passo);
    ProgramFolder pf;
    const QString plano = planoDe(pf, sql);
    // Searched for inside the plan, since a query may have further steps, such as fetching the
    // client of a policy.
    QVERIFY2(plano.contains(passo), qPrintable(plano));
}

// Only mala 1 prefers the first address; 2 and null take the second. When the preferred street is
// null or empty the other one is used, so a client with a single address is still reached.
void TstEnvelopes::enderecoDaCorrida_data()
{
    QTest::addColumn<QVariant>("endereco");
    QTest::addColumn<QVariant>("oendereco");
    QTest::addColumn<QVariant>("mala");
    QTest::addColumn<QString>("rua");
    QTest::newRow("ambos, mala 1") << QVariant("RUA 1") << QVariant("RUA 2") << QVariant(1) << "RUA 1";
    QTest::newRow("ambos, mala 2") << QVariant("RUA 1") << QVariant("RUA 2") << QVariant(2) << "RUA 2";
    QTest::newRow("ambos, mala vazia") << QVariant("RUA 1") << QVariant("RUA 2") << QVariant() << "RUA 2";
    QTest::newRow("só o 2") << QVariant() << QVariant("RUA 2") << QVariant(1) << "RUA 2";
    QTest::newRow("só o 1, mala 2") << QVariant("RUA 1") << QVariant("") << QVariant(2) << "RUA 1";
    QTest::newRow("nenhum") << QVariant() << QVariant() << QVariant(1) << "";
}

void TstEnvelopes::enderecoDaCorrida()
{
    QFETCH(QVariant, endereco);
    QFETCH(QVariant, oendereco);
    QFETCH(QVariant, mala);
    ProgramFolder pf;
    cliente(pf, "ANA", {{"endereco", endereco}, {"oendereco", oendereco}, {"mala", mala}, {"cidade", "UM"},
                        {"ocidade", "DOIS"}});
    db::DataControl d;
    d.setDatabaseName(pf.dataFile());
    // endereco_corrida() reads the name under this alias and the other columns by their own names,
    // from the current row.
    d.setRecordSource("select nome as [Nome do Cliente],* from clientes");
    QVERIFY(d.refresh());
    const Destinatario r = endereco_corrida(d);
    QCOMPARE(r.nome, QStringLiteral("ANA"));
    QTEST(r.endereco, "rua");
    // City and street must come from the same address. With no street at all, the city of the
    // second address is expected.
    QCOMPARE(r.cidade, r.endereco == "RUA 1" ? QStringLiteral("UM") : QStringLiteral("DOIS"));
}

void TstEnvelopes::umEnvelopePerguntaOEndereco()
{
    ProgramFolder pf;
    cliente(pf, "ANA", {{"endereco", "RUA DA CASA, 1"}, {"oendereco", "AV DO TRABALHO, 2"}, {"ocidade", "SANTOS"},
                        {"oestado", "SP"}, {"ocep", "11000-000"}});
    cliente(pf, "BETO", {{"oendereco", "RUA SÓ COMERCIAL"}, {"pessoa", "J"}});
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("env.pdf");
    PrinterToPdf impressora(pdf);
    ModalDriver modal;
    MessageRecorder msgs;
    modal.onNext([&](QDialog *janela) {
        auto *w = qobject_cast<frmImprimeEnvelope *>(janela);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Imprime Envelopes/Etiquetas"));
        QVERIFY(!child<QPushButton>(w, "cmdImprimeTodos")->isVisible());
        QVERIFY(child<QLabel>(w, "lblInicio")->isVisible());
        QCOMPARE(nomes(w->lista->dtaClientes), (QStringList{"ANA", "BETO"}));
        // Chooses what is stored in selectimp as 2 once an envelope has been printed.
        child<QRadioButton>(w, "optTipo2")->setChecked(true);
        // Both street lines: the user is asked; Cancela prints nothing.
        modal.onNext([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmPegaEndereco"));
            QCOMPARE(child<QRadioButton>(d, "optEndereco2")->text(), QStringLiteral("AV DO TRABALHO, 2"));
            clica(d, "cmdCancela");
        });
        clica(w, "cmdImprime");
        QVERIFY(!QFile::exists(pdf));
        modal.onNext([](QDialog *d) {
            child<QRadioButton>(d, "optEndereco2")->setChecked(true);
            clica(d, "cmdConfirma");
        });
        clica(w, "cmdImprime");
        QVERIFY(QFile::exists(pdf));
        const QString texto = pdfText(pdf);
        QVERIFY(texto.contains("AV DO TRABALHO, 2"));
        QVERIFY(texto.contains("SANTOS - SP"));
        QVERIFY(!texto.contains("RUA DA CASA"));
        QCOMPARE(pf.scalar("select selectimp from parametros").toString(), QStringLiteral("2"));
        // One street line: no question.
        QFile::remove(pdf);
        w->lista->dtaClientes->moveLast();
        QCOMPARE(child<QLabel>(w, "lblEnd1")->text(), QStringLiteral("Endereço 1"));
        clica(w, "cmdImprime");
        QVERIFY(pdfText(pdf).contains("RUA SÓ COMERCIAL"));
        // Ends the modal window; without it the click on the toolbar button below would never
        // return.
        clica(w, "cmdSair");
    });
    QToolButton *envelopes = child<QToolButton>(&principal, "cmdIncial3");
    QVERIFY(envelopes->isEnabled());
    envelopes->click();
    // Two address questions in total, the cancelled one and the confirmed one, both for ANA;
    // BETO's single street line opened none.
    QCOMPARE(modal.shown(), (QStringList{"frmImprimeEnvelope", "frmPegaEndereco", "frmPegaEndereco"}));
    QVERIFY(msgs.messages().isEmpty());
}

// A CEP stored as the empty mask shows blank, as everywhere else; a
// typed one shows as typed.
void TstEnvelopes::cepVazioEmBranco()
{
    ProgramFolder pf;
    cliente(pf, "ANA", {{"nascimento", "1980-05-10"}, {"cep", "_____-___"}, {"ocep", "11000-000"}});
    // Set before the window is built, which takes the kind of run from here. The birthday run
    // lists ANA because her day falls in the month set by init().
    Rotinas::wc_tipo_envio = "Aniversario";
    frmImprimeEnvelope w;
    w.show();
    QCOMPARE(texto(&w, "txtCEp"), QString());
    QCOMPARE(texto(&w, "txtoCEp"), QStringLiteral("11000-000"));
}

void TstEnvelopes::todosDaCorridaUmPorPagina()
{
    ProgramFolder pf;
    for (const char *nome : {"ANA", "BETO", "CARLA"})
        cliente(pf, nome, {{"nascimento", "1980-05-10"}, {"endereco", QStringLiteral("RUA DE ") + nome}});
    // Born in June, so a fourth sheet would mean that the window ignored the month.
    cliente(pf, "FORA", {{"nascimento", "1980-06-10"}});
    Rotinas::wc_tipo_envio = "Aniversario";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("todos.pdf");
    frmImprimeEnvelope w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Imprime Envelopes Aniversário"));
    QVERIFY(child<QPushButton>(&w, "cmdImprimeTodos")->isVisible());
    QVERIFY(!child<QPushButton>(&w, "cmdBusca")->isVisible());
    QCOMPARE(child<QLabel>(&w, "lblinfo1")->text(), QStringLiteral("Nascimento: 10/05/1980"));
    child<QRadioButton>(&w, "optTipo2")->setChecked(true);
    {
        // Lives only inside this block, so that the cancelled answer is gone before the next one
        // is installed.
        PrinterToPdf cancelada(pdf, false);
        MessageRecorder msgs;
        clica(&w, "cmdImprimeTodos");
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(msgs.messages().isEmpty());
    }
    int dialogos = 0;
    // Counts the dialogs: the whole run must ask for the printer once, not once per client.
    PrinterAnswer impressora([&](QPrinter *p) {
        ++dialogos;
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return true;
    });
    // Starting from the last row proves that the run goes back to the beginning by itself;
    // afterwards the cursor rests on the first row.
    w.lista->dtaClientes->moveLast();
    clica(&w, "cmdImprimeTodos");
    QCOMPARE(dialogos, 1);
    QList<PdfWord> palavras;
    QList<PdfPage> folhas;
    QVERIFY(readPdf(pdf, &palavras, &folhas));
    QCOMPARE(folhas.size(), 3);
    QCOMPARE(findWord(palavras, "BETO")->page, 2);
    QCOMPARE(w.lista->dtaClientes->absolutePosition(), 0);
}

void TstEnvelopes::etiquetaNaPosicaoEscolhida()
{
    ProgramFolder pf;
    cliente(pf, "ANA", {{"endereco", "RUA 1"}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("etq.pdf");
    PrinterToPdf impressora(pdf);
    // A leftover value that is neither the default nor the choice made below.
    Rotinas::wn_etiqueta_inicial = 7; // another window's choice never carries over
    frmImprimeEnvelope w;
    w.show();
    QVERIFY(child<QLabel>(&w, "lblInicio")->text().contains("primeira etiqueta"));
    ModalDriver modal;
    // The buttons count from 0 and the positions from 1: cmdEtiqueta13 is position 14. With three
    // labels to a row, 13 / 3 = 4 with 1 left over, which is row 5, column 2.
    modal.onNext([](QDialog *d) { clica(d, "cmdEtiqueta13"); });
    clica(&w, "cmdSelEtq");
    QCOMPARE(Rotinas::wn_etiqueta_inicial, 14);
    QCOMPARE(child<QLabel>(&w, "lblInicio")->text(),
             QStringLiteral("No caso de impressão de etiquetas, a impressão será iniciada na linha 5, coluna 2."));
    modal.onNext([](QDialog *d) { clica(d, "cmdCancela"); });
    clica(&w, "cmdSelEtq");
    // Cancelling the second choice keeps the first one.
    QCOMPARE(Rotinas::wn_etiqueta_inicial, 14);
    clica(&w, "cmdImpEtq");
    QList<PdfWord> palavras;
    QVERIFY(readPdf(pdf, &palavras));
    const PdfWord *ana = findWord(palavras, "ANA");
    const PdfWord *rua = findWord(palavras, "RUA");
    QVERIFY(ana && rua);
    // Street and name are consecutive lines of the same label, 0.35 cm apart; the tolerance covers
    // the way a word's position is read from the PDF.
    QVERIFY(qAbs((rua->y - ana->y) - 0.35) < 0.05);
    // Column 2 starts at 7.5 cm, which leaves room on both sides to tell it from the columns at
    // 0.5 and 14.5.
    QVERIFY(ana->x > 7.0 && ana->x < 9.0); // column 2
}

void TstEnvelopes::logoAusenteAvisa()
{
    ProgramFolder pf;
    pf.exec("update parametros set logo = '1', arqlogo = 'nao_existe.jpg', escala = 2");
    MessageRecorder msgs;
    frmImprimeEnvelope w;
    // The warning comes while the window is being built. The settings window, by contrast, opens
    // silently when the stored file is missing.
    QCOMPARE(msgs.texts().size(), 1);
    QVERIFY(msgs.texts().first().startsWith("O arquivo selecionado com o logotipo da corretora está ausente"));
    // A real picture prints at its size.
    QImage logo(400, 200, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(pf.path() + "/logo.png"));
    // Only type 2 gets a file that exists; type 1 still names the missing one and warns once more
    // when the next window opens.
    pf.exec("update parametros set oarqlogo = 'logo.png', ologo = '1', oescala = 5");
    frmImprimeEnvelope w2;
    // A real click, so that the button's handlers run and type 2's logo is loaded.
    child<QRadioButton>(&w2, "optEnvelope2")->click();
    QCOMPARE(msgs.texts().size(), 2); // type 1 again at load, type 2 loads fine
    QVERIFY(!child<QLabel>(&w2, "imgLogo")->pixmap().isNull());
    // A stored name that leads out of the program folder is no logo, even
    // when a picture is there.
    QDir(pf.path()).mkpath("sub");
    QVERIFY(logo.save(pf.path() + "/sub/fora.png"));
    // Only a bare file name is accepted. A path into a subfolder is refused even though the
    // picture exists there, and the backslash counts as a separator on each platform. Blanks
    // around a good name are trimmed.
    for (const char *fora : {"../logo.png", "sub/fora.png", "/tmp/logo.png", "..", "sub\\fora.png"})
        QCOMPARE(envelopes::caminho_logo(QString::fromUtf8(fora)), QString());
    QCOMPARE(envelopes::caminho_logo(" logo.png "), pf.path() + "/logo.png");
    pf.exec("update parametros set oarqlogo = 'sub/../sub/fora.png'");
    msgs.clear();
    frmImprimeEnvelope w3;
    child<QRadioButton>(&w3, "optEnvelope2")->click();
    // One warning for type 1 on opening and one for type 2 after the click.
    QCOMPARE(msgs.texts().size(), 2);
    QVERIFY(msgs.texts().last().startsWith("O arquivo selecionado com o logotipo da corretora está ausente"));
}

// The longest name and address a client can have stay on the label and on
// the envelope: drawn smaller, or cut with a mark when even that is too wide.
void TstEnvelopes::linhasLongasCabemNaEtiquetaENoEnvelope()
{
    // W is about the widest capital letter, so lines made of it are a hard case for the available
    // width.
    const Destinatario d{QString(50, 'W'), QString(50, 'W'), QString(30, 'W'), QString(30, 'W'), "SP", "11000-000"};
    {
        Pagina p;
        imprime_etiqueta(*p.p, d, 3, 6.5);
        // Label 3 sits in the last column, where a line that runs over would leave the sheet and
        // not merely enter the next label.
        const double direita = posicao_etiqueta(3).x + LarguraEtiqueta - MargemEtiqueta;
        for (const print::PlacedText &t : p.p->placedTexts())
            QVERIFY2(t.x + t.width <= direita + 1e-6, qPrintable(t.text));
        // A long name in bold, as the issue measured: drawn smaller, then marked where cut.
        const print::PlacedText &nome = p.p->placedTexts().first();
        // Shrinking comes first and cutting only afterwards, so a cut name shows both: a size
        // below 6.5 and the ellipsis character at its end.
        QVERIFY(nome.bold && nome.size < 6.5);
        QVERIFY(nome.cut && nome.text.endsWith(QChar(0x2026)));
        // A name that fits at a smaller size is drawn whole.
        Pagina q;
        imprime_etiqueta(*q.p, {"MARIA APARECIDA DOS SANTOS OLIVEIRA DE SOUZA", "", "", "", "", ""}, 1, 6.5);
        QVERIFY(!q.p->placedTexts().first().cut);
        QCOMPARE(q.p->placedTexts().first().text, QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE SOUZA"));
    }
    {
        ConfigEnvelope c;
        c.tipoenvelope = "1";
        c.rodape = "1";
        const PaginaEnvelope pagina = calcula_envelope(c, false);
        Pagina p;
        // The footer of 200 letters is held to the same limit as the address, half a centimetre
        // inside the right edge of the envelope.
        imprime_envelope(*p.p, pagina, c, d, QString(200, 'W'), QImage());
        for (const print::PlacedText &t : p.p->placedTexts())
            QVERIFY2(t.x + t.width <= pagina.direita - 0.5 + 1e-6, qPrintable(t.text));
    }
}

void TstEnvelopes::selecionadoQueOutraEstacaoExcluiu_data()
{
    QTest::addColumn<QString>("botao");
    QTest::newRow("Imprime Selecionado") << "cmdImprime";
    QTest::newRow("Imprimir Etiqueta") << "cmdImpEtq";
}

// The client under the cursor deleted by another station while the
// envelope window is open: neither an envelope nor a label is printed for
// it (blank), the printer is not even asked, and the user is told why.
void TstEnvelopes::selecionadoQueOutraEstacaoExcluiu()
{
    QFETCH(QString, botao);
    ProgramFolder pf;
    cliente(pf, "ANA", {{"endereco", "RUA DA ANA"}});
    cliente(pf, "BETO", {{"endereco", "RUA DO BETO"}});
    Rotinas::wc_tipo_envio = "Normal";
    // Shown rather than just built, because the key presses below need a grid that can take the
    // focus.
    auto w = mostrada<frmImprimeEnvelope>();
    db::DataControl *d = w->lista->dtaClientes;
    QCOMPARE(nomes(d), (QStringList{"ANA", "BETO"}));
    d->moveFirst();
    // Deletes behind the window's back: its list was read earlier and still contains ANA.
    pf.exec("delete from clientes where nome = 'ANA'");
    auto *grade = child<QAbstractItemView>(w.get(), "dbgClientes");
    grade->setFocus();
    // Moving away and back proves that the deleted row still holds its place in the list, so the
    // cursor is on ANA again when the button is pressed.
    QTest::keyClick(grade, Qt::Key_Down);
    QTest::keyClick(grade, Qt::Key_Up);
    QCOMPARE(d->absolutePosition(), 0);
    int dialogos = 0;
    // Would cancel the job if it were asked at all; the counter staying at 0 shows that the check
    // for the record comes before the printer dialog.
    PrinterAnswer impressora([&](QPrinter *) {
        ++dialogos;
        return false;
    });
    ModalDriver modal;
    MessageRecorder msgs;
    clica(w.get(), botao);
    QCOMPARE(dialogos, 0);
    QVERIFY2(modal.shown().isEmpty(), qPrintable(modal.shown().join(u',')));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("O registro foi excluído por outra estação.")});
}

DALMOR_TEST_MAIN(TstEnvelopes)
#include "tst_envelopes.moc"
