/*
 * Checks the production window, frmDesempenho, and the chart window it opens, frmGrafico. Many
 * tests fill a fresh folder through Carteira, set the filters as a user would, click cmdOK or
 * cmdGrafico and compare the grid, the chart lists, the report or the messages with figures worked
 * out by hand. Others hand figures straight to frmGrafico or to grafico_producao::monta to check
 * shares, legends, colours and captions. Helpers that answer modal windows, messages and progress
 * steps have to exist before the click that needs them, because the click runs the whole action.
 */
#include "support.h"

#include "accounts/frmDesempenho.h"
#include "accounts/frmGrafico.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/help/helpwindow.h"
#include "platform/money/money.h"
#include "platform/report/reportwindow.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>
#include <optional>
#include <array>
#include <cmath>

using namespace testsupport;

namespace {

// Production of five policies in 2024.
struct Carteira {
    // The tests declare their Carteira before the window, so the window is destroyed first and the
    // folder with the data file outlives it.
    ProgramFolder pf;
    Carteira()
    {
        const qint64 s1 = pf.insert("insert into seguradoras (nome) values ('PORTO')");
        const qint64 s2 = pf.insert("insert into seguradoras (nome) values ('ALLIANZ')");
        const qint64 ana = pf.insert("insert into produtores (nome, corretora) values ('ANA', '0')");
        const qint64 beto = pf.insert("insert into produtores (nome, corretora) values ('BETO', '0')");
        // Twelve instalments, one cancelled: 11 x 100 and one policy.
        const qint64 a = posta("JOSE", "GOL", 1, s1, ana);
        // The month is padded to two digits because the dates are written as ISO text, where
        // 2024-9-10 would sort after 2024-10-10. Instalment 12 is the cancelled one. With the
        // postings below, the counted rows come to 11 + 4 = 15 and their sum to 1100 + 500 - 50 -
        // 30 + 40 = 1560, the figures most checks start from.
        for (int n = 1; n <= 12; ++n)
            producao(a, QStringLiteral("2024-%1-10").arg(n, 2, 10, QChar('0')), 100, "P", n, n == 12 ? "S" : "N");
        producao(posta("MARIA", "CASA", 2, s2, beto), "2024-02-01", 500, "A");
        producao(posta("JOSE", "UNO", 1, s1, beto), "2024-03-01", -50, "A");
        producao(posta("PAULO", "LOJA", 3, s2, ana), "2024-04-01", -30, "A");
        // A posting whose producer row is gone still counts.
        producao(posta("RITA", "APTO", 2, s1, 99), "2024-05-01", 40, "A");
    }
    // Adds a client, a policy and the posting header that joins them, and returns the header's key
    // for producao to hang amounts on. Nothing is looked up first, so the two JOSE calls make two
    // client rows and two policies. The producer is not checked either, which lets the constructor
    // pass 99.
    qint64 posta(const QString &cliente, const QString &seguro, int ramo, qint64 seguradora, qint64 produtor)
    {
        const qint64 c = pf.insert("insert into clientes (nome) values (?)", {cliente});
        const qint64 s = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo) "
                                   "values (?, '1', ?, ?, ?, ?)", {c, ramo, seguradora, produtor, seguro});
        return pf.insert("insert into cabproducao (codseguro, data, codprodutor, seguro, seguradora, motivo) "
                         "values (?, '2024-01-01', ?, ?, ?, 1)", {s, produtor, seguro, seguradora});
    }
    // valor is in reais, not cents; the SQL function centavos turns it into cents where the tests
    // sum it.
    void producao(qint64 chave, const QString &data, double valor, const char *tipo, int n = 1, const char *cancelado = "N")
    {
        pf.exec("insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) values (?, ?, ?, ?, ?, ?)",
                {chave, data, valor, tipo, cancelado, n});
    }
    // n rows of 1,00 of JOSE's GOL in June 2023: enough for a sum to ask
    // its progress, and a year that makes 2024 a short period.
    void volume(int n)
    {
        // The rows hang on posting key 1, the first one the constructor makes; a posting added
        // ahead of it would move them to another policy. They count for Auto, PORTO and ANA, so
        // volume(2000) lifts PORTO from 1.090,00 to 3.090,00 over all dates and leaves the policy
        // counts as they were.
        pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                "insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) "
                "select 1, '2023-06-01', 1, 'P', 'N', i from n",
                {n});
    }
};

// The filters of the accumulated view typed in as a user does: the period
// (unticked when empty), the client fragment (unticked when empty), the
// grouping and the chart's option.
void filtra(QWidget *w, const QString &inicio, const QString &fim, const QString &cliente, const char *grupo,
            const char *tipo)
{
    // A click toggles, so the box is clicked just when its state is wrong: ticked with no date to
    // type, or unticked with one. Clicking without the test would depend on how the window was
    // left before.
    if (child<QCheckBox>(w, "chkPeriodo")->isChecked() == inicio.isEmpty())
        clica(w, "chkPeriodo");
    if (!inicio.isEmpty()) {
        child<widgets::MaskedBox>(w, "mskInicio")->setText(inicio);
        child<widgets::MaskedBox>(w, "mskFinal")->setText(fim);
    }
    if (child<QCheckBox>(w, "chkCliente")->isChecked() == cliente.isEmpty())
        clica(w, "chkCliente");
    child<QLineEdit>(w, "txtCliente")->setText(cliente);
    // The accumulated view comes before the grouping because the grouping buttons are disabled in
    // the detailed view, and a click on a disabled button does nothing.
    clica(w, "optAcumulado");
    clica(w, grupo);
    clica(w, tipo);
}

// The chart "Gráfico" opens: each series' legend and value, then its row label.
QStringList graficoAberto(QWidget *w, ModalDriver &modal)
{
    QStringList out;
    // The handler is set before the click because the chart is modal: clica returns after the
    // handler has read the chart and closed it with cmdSair. That is also why out can be captured
    // by reference. If no chart opens, out stays empty and the caller's comparison fails.
    modal.onNext([&](QDialog *d) {
        auto *g = qobject_cast<frmGrafico *>(d);
        // Each group is a bar set of its own with a single value, so at(0) is the whole group.
        const QList<QBarSet *> barras = static_cast<QBarSeries *>(child<QChartView>(d, "MSChart1")->chart()->series().first())->barSets();
        for (QBarSet *b : barras)
            out << QStringLiteral("%1 [%2]").arg(b->label()).arg(b->at(0));
        out << g->dados().rotulo;
        clica(d, "cmdSair");
    });
    clica(w, "cmdGrafico");
    return out;
}

QStringList grade(QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList linha;
        // Column 2 is left out of the comparison. A cell with no item counts as empty text, so a
        // blank row reads as "||".
        for (int c : {0, 1, 3})
            linha << (t->item(r, c) ? t->item(r, c)->text() : QString());
        out << linha.join(u'|');
    }
    return out;
}

// The relative luminance of a colour (sRGB), 0 black to 1 white.
double luminancia(const QColor &c)
{
    // Undoes the sRGB transfer curve, whose foot up to 0.04045 is a straight line, since the
    // weights below apply to linear light. The weights add up to 1, so white gives 1.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// How far apart two colours look (CIE 1976 Lab distance).
double distancia(const QColor &a, const QColor &b)
{
    // Goes from sRGB to linear light, then to XYZ divided by the D65 white point, then to Lab.
    // Black and white come out about 100 apart, which gives the scale for the limit of 15 put on
    // the chart's colours.
    auto lab = [](const QColor &c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        const double r = linear(c.redF()), g = linear(c.greenF()), bl = linear(c.blueF());
        const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * bl,
                               (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883};
        double f[3];
        // Near black the Lab formula uses a straight line in place of the cube root. For black
        // itself f is 16/116, which makes the lightness 116 * 16/116 - 16 = 0.
        for (int i = 0; i < 3; ++i)
            f[i] = xyz[i] > 0.008856 ? std::cbrt(xyz[i]) : 7.787 * xyz[i] + 16.0 / 116;
        return std::array<double, 3>{116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
    };
    const auto x = lab(a), y = lab(b);
    return std::hypot(x[0] - y[0], x[1] - y[1], x[2] - y[2]);
}

QStringList itens(QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

} // namespace

// Qt Test runs the private slots in declaration order and feeds a slot from the one of the same
// name ending in _data. Each test builds its own folder or figures, so none needs another to have
// run before it.
class TstDesempenho : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void acumuladaCanceladaNaoSomaNada();
    void imprimeAsLinhasMostradasAposCancelar();
    void abrePeloMenuEConsultaPedeOPeriodo();
    void detalhadaComTotalEImpressao();
    void totalSegueOutraEstacao();
    void valorGrandeInteiro();
    void acumuladaPorRamo();
    void agruparPorProdutorTiraSeuFiltro();
    void graficoDosGrupos();
    void dadosDoGrafico_data();
    void legendaDoGraficoInteira_data();
    void legendaDoGraficoInteira();
    void dadosDoGrafico();
    void legendaDasSeguradoras_data();
    void legendaDasSeguradoras();
    void coresDeVinteSeguradoras();
    void datasInteiras();
    void graficoComoAntes_data();
    void graficoComoAntes();
    void graficoDasSomasDaGrade();
    void graficoCanceladoNaoAbre();
    void periodoCurtoEmFaixasSomaComoUmaLeitura();
};

void TstDesempenho::abrePeloMenuEConsultaPedeOPeriodo()
{
    help::setFolder(pastaAjuda());
    Carteira c;
    frmPrincipal w;
    QVERIFY(w.carrega(c.pf.path()));
    MessageRecorder rec;
    ModalDriver modal;
    // The window opened from the menu is modal, so it is checked inside the handler, which has to
    // end with cmdSair for executa to return.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Controle de Produção"));
        QVERIFY(child<QRadioButton>(d, "optDetalhado")->isChecked());
        QVERIFY(!child<QRadioButton>(d, "optRamo")->isEnabled());
        QVERIFY(child<QCheckBox>(d, "chkPeriodo")->isChecked());
        // The period is ticked but empty at this point. cmdOK complains about the start date and
        // leaves the window open, as the further clicks on it show.
        clica(d, "cmdOK");
        QCOMPARE(rec.texts(), QStringList{"Data de início da consulta inválida."});
        clica(d, "cmdAjuda");
        QCOMPARE(help::shownTopic(), 132);
        help::window()->close();
        clica(d, "cmdSair");
    });
    w.executa("mnuProducao");
    QCOMPARE(modal.shown(), QStringList{"frmDesempenho"});
}

void TstDesempenho::detalhadaComTotalEImpressao()
{
    Carteira c;
    frmDesempenho w;
    w.show();
    // The period box starts ticked, so this click unticks it and the query covers all dates. Other
    // tests rely on the same default.
    clica(&w, "chkPeriodo");
    clica(&w, "cmdOK");
    QCOMPARE(w.dtaProducao->recordCount(), 15);
    QCOMPARE(child<QLabel>(&w, "lblTotal")->text(), QStringLiteral("1.560,00"));
    QVERIFY(child<QWidget>(&w, "fraDetalhado")->isVisible());
    // The latest counted date is JOSE's instalment of 10/11/2024, the December one being
    // cancelled, so a list in date order ends on JOSE.
    w.dtaProducao->moveLast();
    QCOMPARE(w.dtaProducao->text("Cliente"), QStringLiteral("JOSE"));
    report::Document doc;
    QString titulo;
    relatorioAberto(&w, "cmdImprime", &doc, &titulo);
    QCOMPARE(titulo, QStringLiteral("Relatório de Produção"));
    QCOMPARE(doc.pages.size(), 1);
    const report::Page &p = doc.pages.first();
    QCOMPARE(p.fromSource("producao_valor").size(), 16); // 15 rows and their sum
    QCOMPARE(p.fromSource("producao_valor").last()->text, QStringLiteral("1.560,00"));
    QCOMPARE(p.fromSource("producao_valor").last()->font.italic, true);
    QStringList produtores;
    for (const report::Placed *i : p.fromSource("producao_produtor"))
        produtores << i->text;
    // RITA's posting names producer 99, which has no row; it is printed with a blank producer
    // instead of being dropped.
    QVERIFY(produtores.contains(QString()));
    QCOMPARE(p.fromSource("producao_data").value(0)->text, QStringLiteral("10/01/2024"));
}

// The other station changes an amount, deletes a row, cancels another and
// renames a client: a key in the grid shows each row as the file has it
// and the total is the file's sum over the rows the list holds.
void TstDesempenho::totalSegueOutraEstacao()
{
    Carteira c;
    frmDesempenho w;
    w.show();
    clica(&w, "chkPeriodo");
    clica(&w, "cmdOK");
    QCOMPARE(w.dtaProducao->recordCount(), 15);
    QCOMPARE(child<QLabel>(&w, "lblTotal")->text(), QStringLiteral("1.560,00"));
    db::Connection outra(c.pf.dataFile());
    // Of the fifteen listed rows one changes its amount, one is deleted and one is cancelled, so
    // the sum goes from 1560 to 1560 + 150,50 - 500 - 40 = 1.170,50.
    QVERIFY(outra.exec("update producao set valorprod = 250.5 where valorprod = 100 and nparcela = 3"));
    QVERIFY(outra.exec("delete from producao where valorprod = 500"));
    QVERIFY(outra.exec("update producao set cancelado = 'S' where valorprod = 40"));
    // JOSE stands on two client rows, one behind GOL's eleven listed instalments and one behind
    // the single UNO row, hence the twelve renamed cells expected below.
    QVERIFY(outra.exec("update clientes set nome = 'JOSE DA SILVA' where nome = 'JOSE'"));
    auto *grade = child<QTableView>(&w, "dbgProducao");
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Down);
    // The expected total is summed in whole cents by the database, which avoids the rounding that
    // adding reais as doubles could bring.
    const qint64 soma = outra.scalar("select sum(centavos(valorprod)) from producao where cancelado = 'N'").toLongLong();
    QCOMPARE(child<QLabel>(&w, "lblTotal")->text(), money::format(soma));
    QStringList clientes;
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        clientes << grade->model()->index(r, 2).data().toString();
    // The deleted row and the cancelled one keep their places and show this marker in the client
    // column. With JOSE's twelve rows and PAULO's one, the fifteen rows are still accounted for.
    QCOMPARE(clientes.count(QStringLiteral("#Excluído")), 2);
    QCOMPARE(clientes.count(QStringLiteral("JOSE")), 0);
    QCOMPARE(clientes.count(QStringLiteral("JOSE DA SILVA")), 12);
}

// A large production value shows whole in the detailed list.
void TstDesempenho::valorGrandeInteiro()
{
    Carteira c;
    c.pf.exec("update producao set valorprod = 1234567.89 where valorprod = 500");
    frmDesempenho w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clica(&w, "chkPeriodo");
    clica(&w, "cmdOK");
    auto *grade = child<QTableView>(&w, "dbgProducao");
    QVERIFY(grade->isVisible());
    // The column must be strictly wider than the text, as a cell needs some room around it. The
    // window was exposed first so that its layout was done before this measure.
    QVERIFY2(grade->columnWidth(1) > grade->fontMetrics().horizontalAdvance(QStringLiteral("1.234.567,89")),
             qPrintable(QString::number(grade->columnWidth(1))));
}

void TstDesempenho::acumuladaPorRamo()
{
    Carteira c;
    frmDesempenho w;
    w.show();
    clica(&w, "chkPeriodo");
    clica(&w, "optAcumulado");
    clica(&w, "cmdOK");
    auto *t = child<QTableWidget>(&w, "mshProducao");
    QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("Ramo"));
    // Auto is 1100 - 50 from GOL and UNO, Residência 500 + 40 from CASA and APTO, and Empresa the
    // lone -30 of LOJA. The last number counts distinct policies, so GOL's eleven instalments
    // count once.
    QCOMPARE(grade(t), (QStringList{"Auto|1.050,00|2", "Residência|540,00|2", "Empresa|-30,00|1", "TOTAL|1.560,00|5"}));
    QVERIFY(t->item(3, 0)->font().bold());
    QCOMPARE(t->item(3, 1)->background().color(), QColor(193, 184, 222));
    // The chart lists leave out Empresa, whose sum is negative, while the grid keeps it. A chart
    // by branch therefore totals 1.590,00 where the grid says 1.560,00.
    QCOMPARE(itens(w.lstCgrafico), (QStringList{"1.050,00", "540,00"}));
    QCOMPARE(itens(w.lstGrafico), (QStringList{"Auto (1.050,00)", "Residência (540,00)"}));
    // By policy counts; a change of option alone leaves the lists.
    clica(&w, "optItens");
    QCOMPARE(itens(w.lstCgrafico), (QStringList{"1.050,00", "540,00"}));
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        auto *g = qobject_cast<frmGrafico *>(d);
        QVERIFY(g);
        // GOL and UNO make two for Auto, CASA and APTO two for Residência; Empresa stays out even
        // when policies are counted. The click on cmdGrafico is what brings the new option into
        // the lists, as the check after it shows.
        QCOMPARE(g->dados().valores, (QList<int>{2, 2}));
        QCOMPARE(g->dados().titulo, QStringLiteral("Gráfico de Produção - Acumulado por Ramo - Por Qtd. Seguros"));
        clica(d, "cmdSair");
    });
    clica(&w, "cmdGrafico");
    QCOMPARE(itens(w.lstGrafico), (QStringList{"Auto (2)", "Residência (2)"}));
    // Nothing produced: one empty highlighted row, no chart.
    clica(&w, "cmdVoltar");
    clica(&w, "chkCliente");
    child<QLineEdit>(&w, "txtCliente")->setText("NINGUEM");
    clica(&w, "cmdOK");
    QCOMPARE(grade(t), QStringList{"||"});
    QVERIFY(w.lstGrafico->count() == 0);
    // With no group to draw the click opens nothing, so shown() still lists just the chart opened
    // earlier.
    clica(&w, "cmdGrafico");
    QCOMPARE(modal.shown().size(), 1);
}

void TstDesempenho::agruparPorProdutorTiraSeuFiltro()
{
    Carteira c;
    frmDesempenho w;
    w.show();
    clica(&w, "chkPeriodo");
    // The producer filter is switched on first so that choosing the producer grouping has
    // something to undo.
    clica(&w, "chkProdutor");
    clica(&w, "optAcumulado");
    clica(&w, "optProdutor");
    QVERIFY(!child<QCheckBox>(&w, "chkProdutor")->isChecked());
    QVERIFY(!child<QGroupBox>(&w, "fraProdutor")->isEnabled());
    QVERIFY(child<QGroupBox>(&w, "fraRamo")->isEnabled());
    clica(&w, "cmdOK");
    auto *t = child<QTableWidget>(&w, "mshProducao");
    QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("Produtor"));
    // ANA is 1100 - 30 and BETO 500 - 50. The nameless group is RITA's 40 under producer 99, kept
    // so that the lines still add up to the total.
    QCOMPARE(grade(t), (QStringList{"ANA|1.070,00|2", "BETO|450,00|2", "|40,00|1", "TOTAL|1.560,00|5"}));
    // The producer frame is locked by the grouping alone, so leaving the accumulated view has to
    // give it back.
    clica(&w, "optDetalhado");
    QVERIFY(child<QGroupBox>(&w, "fraProdutor")->isEnabled());
}

void TstDesempenho::graficoDosGrupos()
{
    Carteira c;
    frmDesempenho w;
    w.show();
    clica(&w, "chkPeriodo");
    clica(&w, "optAcumulado");
    clica(&w, "optSeguradora");
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Gráfico de Desempenho"));
        QCOMPARE(child<QLabel>(d, "lblTitulo")->text(),
                 QStringLiteral("Gráfico de Produção - Acumulado por Seguradora - Por Valores (R$)"));
        auto *vista = child<QChartView>(d, "MSChart1");
        // The groups share one series with one bar set each, which gives every group its own
        // colour and label.
        const QList<QAbstractSeries *> series = vista->chart()->series();
        QCOMPARE(series.size(), 1);
        const QList<QBarSet *> barras = static_cast<QBarSeries *>(series.first())->barSets();
        QCOMPARE(barras.size(), 2);
        // 1090 / 1560 is 69,87% and 470 / 1560 is 30,13%, shown to one decimal. By insurer no sum
        // is negative, so nothing is left out and the chart's total equals the grid's, 156000
        // cents.
        QCOMPARE(barras[0]->label(), QStringLiteral("PORTO (1.090,00) = 69,9%"));
        QCOMPARE(barras[1]->label(), QStringLiteral("ALLIANZ (470,00) = 30,1%"));
        QCOMPARE(barras[0]->at(0), 1090.0);
        auto *g = qobject_cast<frmGrafico *>(d);
        QCOMPARE(g->dados().total, qint64(156000));
        QCOMPARE(g->dados().rotulo, QStringLiteral("Total Produzido: 1.560,00"));
        QCOMPARE(child<QLabel>(d, "lblLegenda0")->text(), QStringLiteral("PORTO (1.090,00) = 69,9%"));
        QCOMPARE(child<QLabel>(d, "lblLegenda1")->text(), QStringLiteral("ALLIANZ (470,00) = 30,1%"));
        // Drawn: the bars' colours stand on the picture.
        const QImage imagem = vista->grab().toImage();
        QVERIFY(!imagem.isNull());
        // Samples one pixel in sixteen and wants an exact colour match, which the smoothed edge of
        // a bar does not give. More than 50 hits stands for roughly 800 pixels of solid bar.
        int cores = 0;
        for (int y = 0; y < imagem.height(); y += 4)
            for (int x = 0; x < imagem.width(); x += 4)
                if (imagem.pixelColor(x, y) == barras[0]->color())
                    ++cores;
        QVERIFY(cores > 50);
        clica(d, "cmdSair");
    });
    clica(&w, "cmdGrafico");
    QCOMPARE(modal.shown(), QStringList{"frmGrafico"});
}

void TstDesempenho::dadosDoGrafico_data()
{
    // Quantities come in hundredths under both options, so 300 with porValor false means three
    // policies. The bar values are whole numbers, while the caption keeps two decimals.
    QTest::addColumn<QList<qint64>>("quantidades");
    QTest::addColumn<bool>("porValor");
    QTest::addColumn<QList<int>>("valores");
    QTest::addColumn<QStringList>("legendas");
    QTest::addColumn<QString>("rotulo");
    // 1234,56 rounds to 1235 and 765,44 to 765; the share is 123456 / 200000 = 61,73%, shown as
    // 61,7%.
    QTest::newRow("dois valores") << QList<qint64>{123456, 76544} << true << QList<int>{1235, 765}
                                  << QStringList{"A = 61,7%", "B = 38,3%"} << "Total Produzido: 2.000,00";
    QTest::newRow("quantidades") << QList<qint64>{300, 100} << false << QList<int>{3, 1}
                                 << QStringList{"A = 75,0%", "B = 25,0%"} << "Total Produzido: 4,00";
    // The exact half in 10,50 goes down to 10 here, while the caption keeps 10,50. A single group
    // takes the full 100%.
    QTest::newRow("um grupo") << QList<qint64>{1050} << true << QList<int>{10} << QStringList{"A = 100,0%"}
                              << "Total Produzido: 10,50";
    // Beyond a single float's cents: every cent still adds up.
    QTest::newRow("milhoes e um centavo") << QList<qint64>{123456789, 1} << true << QList<int>{1234568, 0}
                                          << QStringList{"A = 100,0%", "B = 0,0%"} << "Total Produzido: 1.234.567,90";
    // 1677721601 cents are 16.777.216,01, just over 2^24, where a float stops telling one whole
    // number from the next. The total of 3355443202 cents does not fit a signed 32-bit integer
    // either.
    QTest::newRow("muitos centavos") << QList<qint64>{1677721601, 1677721601} << true << QList<int>{16777216, 16777216}
                                     << QStringList{"A = 50,0%", "B = 50,0%"} << "Total Produzido: 33.554.432,02";
}

void TstDesempenho::dadosDoGrafico()
{
    QFETCH(QList<qint64>, quantidades);
    QFETCH(bool, porValor);
    QFETCH(QList<int>, valores);
    QFETCH(QStringList, legendas);
    QFETCH(QString, rotulo);
    // Cuts the names down to the number of quantities, since the row "um grupo" has a single one.
    const QStringList nomes = QStringList{"A", "B"}.mid(0, quantidades.size());
    const grafico_producao::Dados d = grafico_producao::monta(quantidades, nomes, porValor, producao::Grupo::Produtor);
    QCOMPARE(d.valores, valores);
    QCOMPARE(d.legendas, legendas);
    QCOMPARE(d.rotulo, rotulo);
}

void TstDesempenho::legendaDoGraficoInteira_data()
{
    QTest::addColumn<QList<qint64>>("quantidades");
    QTest::addColumn<bool>("porValor");
    QTest::addColumn<QString>("rotulo");
    // The two amounts add up to 161960982273 cents. In the next row the quantities are 12345 and
    // 99 policies in hundredths, which gives 12.444,00.
    QTest::newRow("centenas de milhões") << QList<qint64>{61960982273, 100000000000} << true
                                          << "Total Produzido: 1.619.609.822,73";
    QTest::newRow("quantidades") << QList<qint64>{1234500, 9900} << false << "Total Produzido: 12.444,00";
}

// The caption under the bars shows the whole total, also beside a legend
// of long names.
void TstDesempenho::legendaDoGraficoInteira()
{
    QFETCH(QList<qint64>, quantidades);
    QFETCH(bool, porValor);
    QFETCH(QString, rotulo);
    const QStringList nomes{QStringLiteral("COMPANHIA DE SEGUROS GERAIS DO BRASIL MERIDIONAL"),
                            QStringLiteral("SEGURADORA NACIONAL DE RISCOS DIVERSOS E PATRIMONIAIS")};
    frmGrafico g(nullptr, quantidades, nomes, porValor, producao::Grupo::Seguradora);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    auto *vista = child<QChartView>(&g, "MSChart1");
    // Grabbing the view paints the chart, which makes it lay out its axes and their texts; before
    // that the scene may not hold the caption yet.
    vista->grab();
    QStringList textos;
    for (QGraphicsItem *item : vista->scene()->items()) {
        auto *texto = dynamic_cast<QGraphicsTextItem *>(item);
        if (texto && texto->isVisible())
            textos << texto->toPlainText();
    }
    // The comparison is with the item's whole text, so a caption shortened to fit its room would
    // not match.
    QVERIFY2(textos.contains(rotulo), qPrintable(textos.join(u'|')));
}

void TstDesempenho::legendaDasSeguradoras_data()
{
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QList<qint64>>("quantidades");
    // Builds n numbered names with falling amounts of tens of millions of reais. The index is
    // widened before the product because 18 x 123456789 already passes the 32-bit limit. The
    // smallest amount used, at i = 26, is still 1403273258 cents, so no insurer drops out for
    // being negative.
    auto muitas = [](int n, const QString &modelo) {
        QStringList nomes;
        QList<qint64> quantidades;
        for (int i = 0; i < n; ++i) {
            nomes << modelo.arg(i + 1);
            quantidades << 4613149772 - qint64(i) * 123456789;
        }
        return std::pair{nomes, quantidades};
    };
    QTest::newRow("um nome longo") << QStringList{"COMPANHIA DE SEGUROS ESTRELA DO SUL S/A"} << QList<qint64>{3078732745};
    const auto [longos, valores] = muitas(24, QStringLiteral("COMPANHIA BRASILEIRA DE SEGUROS GERAIS E PREVIDÊNCIA %1 S/A"));
    QTest::newRow("24 nomes longos") << longos << valores;
    auto [vinteOito, quantias] = muitas(27, QStringLiteral("SEGURADORA %1 (FILIAL)"));
    // A short name with 987,65 beside 27 large amounts: its share shows as 0,0%, and it must still
    // get its line and its colour.
    vinteOito << QStringLiteral("IPÊ");
    quantias << 98765;
    QTest::newRow("28 seguradoras") << vinteOito << quantias;
}

// Each series has its line in the legend, all in sight at once in a
// readable font: a long name is cut with "…" (whole on hover), never its
// amount or share, which cut would read as other values.
void TstDesempenho::legendaDasSeguradoras()
{
    QFETCH(QStringList, nomes);
    QFETCH(QList<qint64>, quantidades);
    QStringList legendas;
    qint64 total = 0;
    for (int i = 0; i < nomes.size(); ++i) {
        // The window receives each name with its amount already in brackets, in the form
        // frmDesempenho keeps in lstGrafico, and adds the share itself.
        legendas << nomes[i] + QStringLiteral(" (") + money::format(quantidades[i]) + u')';
        total += quantidades[i];
    }
    frmGrafico g(nullptr, quantidades, legendas, true, producao::Grupo::Seguradora);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // Frame included, the window has to fit the free area of the screen, even with 28 legend
    // lines.
    QVERIFY(g.screen()->availableGeometry().contains(g.frameGeometry()));
    auto *vista = child<QChartView>(&g, "MSChart1");
    const QList<QBarSet *> barras = static_cast<QBarSeries *>(vista->chart()->series().first())->barSets();
    QCOMPARE(barras.size(), nomes.size());
    auto *fraLegenda = child<QScrollArea>(&g, "fraLegenda");
    // Just the viewport's own rectangle counts as in sight, so a line that needs scrolling fails
    // the check further down.
    const QRect visivel = fraLegenda->viewport()->rect();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (int i = 0; i < nomes.size(); ++i) {
        auto *linha = child<QLabel>(&g, QStringLiteral("lblLegenda%1").arg(i));
        const QString texto = linha->text();
        // The end of the line is rebuilt from the amount and the total, for example "
        // (30.787.327,45) = 100,0%" for the single long name. Whatever stands before it in the
        // label is the name, cut or whole.
        const QString cauda = QStringLiteral(" (%1) = %2%").arg(money::format(quantidades[i]),
                                                                br.toString(double(quantidades[i]) * 100 / double(total), 'f', 1));
        QVERIFY2(texto.endsWith(cauda), qPrintable(texto));
        const QString nome = texto.chopped(cauda.size());
        if (nome != nomes[i]) {
            // Without its ellipsis a shortened name must be a true beginning of the full one, and
            // the tooltip then has to carry the uncut line.
            QVERIFY2(nome.endsWith(u'…') && nomes[i].startsWith(nome.chopped(1)), qPrintable(texto));
            QCOMPARE(linha->toolTip(), nomes[i] + cauda);
        }
        QVERIFY2(linha->font().pointSizeF() >= 6, qPrintable(QString::number(linha->font().pointSizeF())));
        // The text can be right and still be clipped when drawn, so the label must also be wide
        // enough for it.
        QVERIFY2(linha->fontMetrics().horizontalAdvance(texto) <= linha->width(), qPrintable(texto));
        QVERIFY2(linha->isVisible() && visivel.contains(QRect(linha->mapTo(fraLegenda->viewport(), QPoint()), linha->size())),
                 qPrintable(texto));
        QCOMPARE(child<QFrame>(&g, QStringLiteral("corLegenda%1").arg(i))->palette().color(QPalette::Window),
                 barras[i]->color());
    }
    // The search by name prefix finds every legend label, so an extra or leftover line fails here.
    QCOMPARE(g.findChildren<QLabel *>(QRegularExpression(QStringLiteral("^lblLegenda"))).size(), nomes.size());
    // The amounts' axis with thousands points.
    vista->grab();
    QStringList marcas;
    for (QGraphicsItem *item : vista->scene()->items()) {
        auto *texto = dynamic_cast<QGraphicsTextItem *>(item);
        // Keeps the items made of digits, points and commas, which drops the caption with its
        // words.
        if (texto && texto->isVisible() && QRegularExpression(QStringLiteral("^[\\d.,]+$")).match(texto->toPlainText()).hasMatch())
            marcas << texto->toPlainText();
    }
    // A mark of more than nine characters, such as 10.000.000, shows that the filter did catch the
    // amounts' axis; 1.000.000 has just nine. Without this check an empty list would pass the loop
    // below.
    QVERIFY2(std::any_of(marcas.begin(), marcas.end(), [](const QString &m) { return m.size() > 9; }),
             qPrintable(marcas.join(u'|')));
    // One to three digits, then groups of three after a point: 0 and 10.000.000 pass, while
    // 10000000 or a mark with decimals fails.
    for (const QString &marca : std::as_const(marcas))
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})*$")).match(marca).hasMatch(), qPrintable(marca));
}

// The sum by line is one statement over the period: its "Cancelar" stops
// it, shows nothing summed and says nothing.
void TstDesempenho::acumuladaCanceladaNaoSomaNada()
{
    Carteira c;
    // 5000 more rows on posting 1 make the sum long enough to ask its progress, which the check on
    // passos.steps() confirms.
    c.pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
              "insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) "
              "select 1, '2024-06-01', 10, 'P', 'N', i from n");
    // The pass without cancelling is the control: it lists two groups, Auto and Residência,
    // Empresa being negative. The 0 of the second pass is then due to the cancelling and not to
    // missing data.
    for (const bool cancela : {false, true}) {
        MessageRecorder msgs;
        // The answer to a progress step says whether to go on, so returning false acts as
        // "Cancelar".
        const ProgressAnswer passos([cancela](const QString &) { return !cancela; });
        frmDesempenho w;
        w.show();
        clica(&w, "chkPeriodo");
        clica(&w, "optAcumulado");
        clica(&w, "cmdOK");
        QVERIFY(!passos.steps().isEmpty());
        QVERIFY(msgs.messages().isEmpty());
        QCOMPARE(w.lstCgrafico->count(), cancela ? 0 : 2);
    }
}

// "Imprimir" prints the detailed rows the grid shows, whatever was read
// between (an accumulated view of another period) or given up since.
void TstDesempenho::imprimeAsLinhasMostradasAposCancelar()
{
    Carteira c;
    // These June rows are there to be given up: with 20000 of them the detailed reading asks its
    // progress.
    c.pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
              "insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) "
              "select 1, '2024-06-15', 10, 'P', 'N', i from n");
    MessageRecorder rec;
    frmDesempenho w;
    w.show();
    // Runs one query and returns whether its progress was asked. The answer object lives inside
    // the lambda, so a cancelling reply ends with its own query and does not reach the next one.
    auto consulta = [&](const char *opcao, const char *inicio, const char *fim, bool cancela) {
        clica(&w, opcao);
        child<widgets::MaskedBox>(&w, "mskInicio")->setText(QString::fromLatin1(inicio));
        child<widgets::MaskedBox>(&w, "mskFinal")->setText(QString::fromLatin1(fim));
        const ProgressAnswer passos([cancela](const QString &) { return !cancela; });
        std::optional<ChavesAntes> chaves;
        if (cancela)
            chaves.emplace();
        clica(&w, "cmdOK");
        return !passos.steps().isEmpty();
    };
    // January holds a single counted row, GOL's first instalment of 100.
    consulta("optDetalhado", "01/01/2024", "31/01/2024", false);
    QCOMPARE(w.dtaProducao->recordCount(), 1);
    consulta("optAcumulado", "01/02/2024", "29/02/2024", false);
    // A reading can be given up just at a progress step, so the test first makes sure there was
    // one. The record, the total and the report checked below must all stay on January's row,
    // neither February's sums nor June's rows.
    QVERIFY(consulta("optDetalhado", "01/06/2024", "30/06/2024", true));
    QCOMPARE(w.dtaProducao->recordCount(), 1);
    QCOMPARE(w.dtaProducao->text("Data"), QStringLiteral("10/01/2024"));
    QCOMPARE(child<QLabel>(&w, "lblTotal")->text(), QStringLiteral("100,00"));
    report::Document doc;
    relatorioAberto(&w, "cmdImprime", &doc);
    QCOMPARE(doc.pages.size(), 1);
    QStringList datas;
    for (const report::Placed *i : doc.pages.first().fromSource("producao_data"))
        datas << i->text;
    QCOMPARE(datas, QStringList{"10/01/2024"});
    QCOMPARE(rec.texts(), QStringList());
}

// Twenty insurers: every bar and its legend mark reads on white paper
// and on screen (a contrast of 4.5:1 against white), each told apart from
// the others.
void TstDesempenho::coresDeVinteSeguradoras()
{
    QList<qint64> quantidades;
    QStringList nomes;
    // The amounts fall from 1.000,00 to 810,00 and stay positive, so each of the twenty gets a
    // bar.
    for (int i = 0; i < 20; ++i) {
        quantidades << 100000 - i * 1000;
        nomes << QStringLiteral("SEGURADORA %1").arg(i + 1);
    }
    frmGrafico g(nullptr, quantidades, nomes, true, producao::Grupo::Seguradora);
    QChart *chart = child<QChartView>(&g, "MSChart1")->chart();
    auto *series = static_cast<QBarSeries *>(chart->series().first());
    const QList<QBarSet *> barras = series->barSets();
    QCOMPARE(barras.size(), 20);

    for (int i = 0; i < barras.size(); ++i) {
        const QColor cor = barras[i]->color();
        // White has luminance 1, so the contrast is (1 + 0.05) / (L + 0.05). Asking for 4.5 lets a
        // colour's luminance go up to about 0.183.
        QVERIFY2((1.05 / (luminancia(cor) + 0.05)) >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(i + 1).arg(cor.name())));
        QCOMPARE(barras[i]->brush().color(), cor);
        QCOMPARE(child<QFrame>(&g, QStringLiteral("corLegenda%1").arg(i))->palette().color(QPalette::Window), cor);
        // j stops short of i, so each pair is compared once, 190 pairs in all, and no colour is
        // compared with itself.
        for (int j = 0; j < i; ++j)
            QVERIFY2(distancia(cor, barras[j]->color()) >= 15,
                     qPrintable(QStringLiteral("%1 %2 e %3 %4").arg(j + 1).arg(barras[j]->color().name()).arg(i + 1).arg(cor.name())));
    }
}

// A whole date typed into either box of the period shows whole, on the
// office's smallest screen.
void TstDesempenho::datasInteiras()
{
    Carteira c;
    frmDesempenho w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const char *nome : {"mskInicio", "mskFinal"}) {
        // Just the eight digits are typed; the slashes in the expected text come from the box.
        digita(&w, nome, QStringLiteral("01012024"));
        auto *caixa = child<widgets::MaskedBox>(&w, nome);
        QCOMPARE(caixa->text(), QStringLiteral("01/01/2024"));
        // The cursor after the last digit takes a pixel of its own.
        const int largura = caixa->fontMetrics().horizontalAdvance(caixa->displayText()) + 1;
        QVERIFY2(largura <= widgets::textRoom(caixa),
                 qPrintable(QStringLiteral("%1: %2 px de texto em %3 px").arg(nome).arg(largura).arg(widgets::textRoom(caixa))));
    }
}

void TstDesempenho::graficoComoAntes_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("grafico");
    // The share is taken of what the chart draws, without Empresa's -30: 1050 / 1590 = 66,0%.
    QTest::newRow("ramo, valores") << 0 << "" << "" << "" << "optRamo" << "optValor"
                                    << QStringList{"Auto (1.050,00) = 66,0% [1050]", "Residência (540,00) = 34,0% [540]",
                                                   "Total Produzido: 1.590,00"};
    // The blank name is the group of producer 99, which keeps its one policy.
    QTest::newRow("produtor, seguros") << 0 << "" << "" << "" << "optProdutor" << "optItens"
                                       << QStringList{"ANA (2) = 40,0% [2]", "BETO (2) = 40,0% [2]", " (1) = 20,0% [1]",
                                                      "Total Produzido: 5,00"};
    // The fragment is typed in small letters and still finds JOSE, whose two policies are both
    // with PORTO: 1100 - 50.
    QTest::newRow("seguradora, valores, cliente") << 0 << "" << "" << "jose" << "optSeguradora" << "optValor"
                                                  << QStringList{"PORTO (1.050,00) = 100,0% [1050]", "Total Produzido: 1.050,00"};
    // From February to April GOL has 300 and UNO -50, so Auto sums 250 against Residência's 500.
    // The groups follow the amounts even when policies are charted, which puts Residência with one
    // policy before Auto with two. Empresa, at -30, is left out.
    QTest::newRow("ramo, seguros, período curto") << 2000 << "01/02/2024" << "30/04/2024" << "" << "optRamo" << "optItens"
                                                  << QStringList{"Residência (1) = 33,3% [1]", "Auto (2) = 66,7% [2]",
                                                                 "Total Produzido: 3,00"};
    // PORTO is 1090 plus the 2000 rows of 1,00, and 3090 / 3560 = 86,8%.
    QTest::newRow("seguradora, valores, tudo") << 2000 << "" << "" << "" << "optSeguradora" << "optValor"
                                               << QStringList{"PORTO (3.090,00) = 86,8% [3090]", "ALLIANZ (470,00) = 13,2% [470]",
                                                              "Total Produzido: 3.560,00"};
    // ANA holds JOSE's GOL, 1100 + 2000. BETO has just the UNO at -50 for this client and gets no
    // bar.
    QTest::newRow("produtor, valores, ano e cliente") << 2000 << "01/01/2023" << "31/12/2024" << "jose" << "optProdutor"
                                                      << "optValor"
                                                      << QStringList{"ANA (3.100,00) = 100,0% [3100]", "Total Produzido: 3.100,00"};
}

// The chart's figures: a value or policy count per group, its share and
// the total, whichever way the production is read.
void TstDesempenho::graficoComoAntes()
{
    QFETCH(int, volume);
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, cliente);
    QFETCH(QString, grupo);
    QFETCH(QString, tipo);
    QFETCH(QStringList, grafico);
    Carteira c;
    if (volume > 0)
        c.volume(volume);
    MessageRecorder msgs;
    frmDesempenho w;
    w.show();
    filtra(&w, inicio, fim, cliente, qPrintable(grupo), qPrintable(tipo));
    ModalDriver modal;
    // cmdOK is not clicked first, so cmdGrafico has to read the sums by itself.
    QCOMPARE(graficoAberto(&w, modal), grafico);
    QCOMPARE(msgs.texts(), QStringList());
}

// After a "Consulta", "Gráfico" charts the grid's sums without reading
// them again, by either option; a filter changed or a write to the file
// since makes it read them again.
void TstDesempenho::graficoDasSomasDaGrade()
{
    Carteira c;
    c.volume(5000);
    MessageRecorder msgs;
    frmDesempenho w;
    w.show();
    filtra(&w, "", "", "", "optSeguradora", "optValor");
    clica(&w, "cmdOK");
    ModalDriver modal;
    // le says whether a fresh reading is expected. With 5000 extra rows a reading asks its
    // progress, so an empty step list means that earlier sums were used. QTest::qFail is called
    // directly because QFAIL contains a bare return, which a lambda returning a list cannot hold.
    auto grafico = [&](bool le) {
        const ProgressAnswer passos;
        const QStringList g = graficoAberto(&w, modal);
        if (passos.steps().isEmpty() == le)
            QTest::qFail(le ? "not read again" : "read again", __FILE__, __LINE__);
        return g;
    };
    // PORTO is 1090 + 5000 = 6090 out of 6560.
    QCOMPARE(grafico(false), (QStringList{"PORTO (6.090,00) = 92,8% [6090]", "ALLIANZ (470,00) = 7,2% [470]",
                                          "Total Produzido: 6.560,00"}));
    clica(&w, "optItens");
    // GOL, UNO and APTO are with PORTO, CASA and LOJA with ALLIANZ. The counts are already in the
    // grid, so changing the option needs no reading. The chart lists turn to counts while the grid
    // keeps its amounts.
    QCOMPARE(grafico(false), (QStringList{"PORTO (3) = 60,0% [3]", "ALLIANZ (2) = 40,0% [2]", "Total Produzido: 5,00"}));
    QCOMPARE(itens(w.lstCgrafico), (QStringList{"3", "2"}));
    QCOMPARE(grade(child<QTableWidget>(&w, "mshProducao")).last(), QStringLiteral("TOTAL|6.560,00|5"));
    // Another station posts.
    c.producao(1, QStringLiteral("2024-07-01"), 1000, "A");
    clica(&w, "optValor");
    // The 1000 written from outside the window belongs to PORTO, so the old sums no longer hold:
    // 7090 out of 7560.
    QCOMPARE(grafico(true), (QStringList{"PORTO (7.090,00) = 93,8% [7090]", "ALLIANZ (470,00) = 6,2% [470]",
                                         "Total Produzido: 7.560,00"}));
    // A click right after that reading uses its result. The three entries are the two insurers and
    // the caption.
    QCOMPARE(grafico(false).size(), 3);
    clica(&w, "optRamo");
    // Another grouping needs sums the last reading does not have: Auto is 1050 + 5000 + 1000 =
    // 7050 out of 7590.
    QCOMPARE(grafico(true).first(), QStringLiteral("Auto (7.050,00) = 92,9% [7050]"));
    clica(&w, "cmdVoltar");
    clica(&w, "chkCliente");
    child<QLineEdit>(&w, "txtCliente")->setText(QStringLiteral("maria"));
    // A filter changed without a new cmdOK counts as well. MARIA has one policy, CASA, with 500.
    QCOMPARE(grafico(true), (QStringList{"Residência (500,00) = 100,0% [500]", "Total Produzido: 500,00"}));
    QCOMPARE(msgs.texts(), QStringList());
}

// "Cancelar" on the sum "Gráfico" reads opens no chart and says nothing,
// with or without a "Consulta" of other filters before.
void TstDesempenho::graficoCanceladoNaoAbre()
{
    Carteira c;
    c.volume(5000);
    MessageRecorder msgs;
    frmDesempenho w;
    w.show();
    filtra(&w, "", "", "", "optSeguradora", "optValor");
    ModalDriver modal;
    // Acts if a chart opens after all: closing it at once lets the test reach the check on
    // modal.shown() instead of waiting for ever.
    modal.onNext([](QDialog *d) { d->reject(); });
    // The second pass first fills the lists with three producers, so there are earlier sums that a
    // cancelled chart could wrongly show. The list must end empty in both passes.
    for (const bool consultaAntes : {false, true}) {
        if (consultaAntes) {
            clica(&w, "optProdutor");
            clica(&w, "cmdOK");
            QCOMPARE(w.lstCgrafico->count(), 3);
            clica(&w, "optSeguradora");
        }
        // Created after the query of the second pass, so that reading runs to its end and just the
        // chart's is cancelled.
        const ProgressAnswer cancela([](const QString &) { return false; });
        clica(&w, "cmdGrafico");
        QVERIFY(!cancela.steps().isEmpty());
        QCOMPARE(cancela.steps().first().text, QStringLiteral("Somando a produção..."));
        QCOMPARE(modal.shown(), QStringList());
        QCOMPARE(w.lstCgrafico->count(), 0);
    }
    QCOMPARE(msgs.texts(), QStringList());
}

// A short period is summed a range of postings at a time through the date
// index: postings whose keys lie far apart, and rows of other periods
// between them, give each group the sum and the policies one statement over
// the period gives.
void TstDesempenho::periodoCurtoEmFaixasSomaComoUmaLeitura()
{
    Carteira c;
    // Postings of many policies, their keys spread over many ranges, each
    // with a row in March 2024 and one in March 2023.
    {
        // The connection has a block of its own so that it is closed before the window opens. One
        // transaction holds the 1800 inserts, which would otherwise be committed one by one.
        db::Connection k(c.pf.dataFile());
        db::Transaction t(k);
        for (int i = 0; i < 600; ++i) {
            // Keys run from 1000 to 586223 in steps of 977, and i % 5 deals them out to policies 1
            // to 5 in turn. Each policy thus has postings all along the span, and counting it once
            // per range would give too many policies.
            const qint64 chave = 1000 + qint64(i) * 977;
            const qint64 seguro = 1 + i % 5;
            QVERIFY(k.exec(QStringLiteral("insert into cabproducao (chave, codseguro, data, codprodutor, seguro, seguradora, motivo) "
                                          "select ?, codigo, '2024-01-01', produtor, modelo, seguradora, 1 from seguros where codigo = ?"),
                           {chave, seguro}));
            // Both years get the same amount, so letting the 2023 rows in would show up in the
            // sums. Amounts are multiples of 0,25, such as 1 + 5 + 0,25 = 6,25 for i = 5, which a
            // double holds exactly.
            for (const char *data : {"2024-03-15", "2023-03-15"})
                QVERIFY(k.exec(QStringLiteral("insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) "
                                              "values (?, ?, ?, 'A', 'N', 1)"),
                               {chave, QString::fromLatin1(data), 1 + i % 13 + 0.25 * (i % 4)}));
        }
        QVERIFY(t.commit());
    }
    // Enough rows elsewhere that March 2024 is a short period.
    c.volume(20000);
    MessageRecorder msgs;
    frmDesempenho w;
    w.show();
    filtra(&w, "01/03/2024", "31/03/2024", "", "optSeguradora", "optValor");
    clica(&w, "cmdOK");
    QStringList esperado;
    qint64 total = 0, seguros = 0;
    {
        db::Connection k(c.pf.dataFile());
        // The reference is one plain statement over the same period, run on a separate connection.
        // Policies are counted distinct because each has at least 120 rows in the month, and the
        // largest sum comes first as in the grid.
        QSqlQuery q = k.query(QStringLiteral(
            "select n.nome, sum(centavos(producao.valorprod)), count(distinct cabproducao.codseguro) from producao "
            "left join cabproducao on producao.chave = cabproducao.chave left join seguradoras n on n.codigo = cabproducao.seguradora "
            "where producao.cancelado = 'N' and producao.data >= '2024-03-01' and producao.data <= '2024-03-31' "
            "group by cabproducao.seguradora order by 2 desc"));
        while (q.next()) {
            esperado << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), money::format(q.value(1).toLongLong(), 2),
                                                      q.value(2).toString());
            total += q.value(1).toLongLong();
            // Adding the counts of the insurers gives the distinct policies overall, because each
            // policy here has a single insurer.
            seguros += q.value(2).toLongLong();
        }
    }
    esperado << QStringLiteral("TOTAL|%1|%2").arg(money::format(total, 2)).arg(seguros);
    // Two insurers and the total line: this makes sure the reference query itself found both
    // groups before the grid is compared with it.
    QCOMPARE(esperado.size(), 3);
    QCOMPARE(grade(child<QTableWidget>(&w, "mshProducao")), esperado);
    QCOMPARE(msgs.texts(), QStringList());
}

// The screen size in the macro's name matters to datasInteiras and legendaDasSeguradoras, which
// measure text, boxes and the window frame against the room there is.
DALMOR_TEST_MAIN_1024X768(TstDesempenho)
#include "tst_desempenho.moc"
