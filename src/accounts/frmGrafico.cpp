#include "frmGrafico.h"

#include "common/rotinas_datas.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "platform/widgets/datagrid.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLegend>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <iterator>

namespace grafico_producao {

Dados monta(const QList<qint64> &quantidades, const QStringList &legendas, bool porValor, producao::Grupo grupo)
{
    Dados d;
    for (const qint64 q : quantidades) {
        d.total += q;
        d.valores << int(money::round(money::toReal(q), 0));
    }
    const qint64 total = d.total;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (int i = 0; i < legendas.size(); ++i) {
        const double parte = total == 0 ? 0 : double(quantidades.value(i)) * 100 / double(total);
        d.legendas << legendas[i] + QStringLiteral(" = ") + br.toString(parte, 'f', 1) + u'%';
    }
    const char *por = grupo == producao::Grupo::Ramo ? "Ramo" : grupo == producao::Grupo::Produtor ? "Produtor" : "Seguradora";
    d.titulo = QStringLiteral("Gráfico de Produção - Acumulado por %1 - ").arg(QString::fromUtf8(por))
               + (porValor ? QStringLiteral("Por Valores (R$)") : QStringLiteral("Por Qtd. Seguros"));
    d.rotulo = QStringLiteral("Total Produzido: ") + money::format(d.total);
    return d;
}

} // namespace grafico_producao

namespace {

// The series' colours: each dark enough to read on white paper and on
// screen (a contrast of 4.5:1 and more against white), and far enough from
// the others to tell apart; the theme's own turn ever lighter past its
// first five.
constexpr QRgb Paleta[] = {
    0x136ce9, 0xe31212, 0x0b841f, 0xa338ef, 0xad5d0e, 0x0a8076, 0xd81286, 0x7d740a,
    0x675bf2, 0x0d7ba0, 0x5f6b7a, 0xbf360c, 0x1a35b8, 0x7d2d12, 0x0c5129, 0x76148a,
    0x57450c, 0x0d4e5a, 0x8b143b, 0x12477d, 0x333333, 0xc2185b, 0x8a6d3b, 0x2e4600};

QColor corDaSerie(int serie)
{
    constexpr int Fixas = int(std::size(Paleta));
    if (serie < Fixas)
        return QColor(Paleta[serie]);
    // Past the palette, hues a golden angle apart, all as dark.
    return QColor::fromHsl(int((serie - Fixas) * 137.508) % 360, 200, 64);
}

// Every item of the legend lies inside it: the legend cuts what passes its
// edge (a last line losing its lowest row of pixels makes its commas read
// as points).
bool legendaInteira(QLegend *legenda)
{
    const QRectF dentro = legenda->rect();
    QList<QGraphicsItem *> itens = legenda->childItems();
    while (!itens.isEmpty()) {
        QGraphicsItem *item = itens.takeLast();
        if (!dentro.contains(item->mapRectToItem(legenda, item->boundingRect())))
            return false;
        itens += item->childItems();
    }
    return true;
}

// The legend's lines as large as the chart's height lets them be whole:
// many groups take a smaller font than the 7 points of a few.
void ajustaLegenda(QChart *chart, qreal maior)
{
    QLegend *legenda = chart->legend();
    QFont fonte = legenda->font();
    for (qreal pontos = maior;; pontos -= 0.5) {
        fonte.setPointSizeF(pontos);
        legenda->setFont(fonte);
        // The legend lays its lines out again only when asked: its own
        // geometry has not changed.
        chart->layout()->activate();
        legenda->layout()->activate();
        if (pontos <= 4 || legendaInteira(legenda))
            return;
    }
}

} // namespace

frmGrafico::frmGrafico(QWidget *parent, const QList<qint64> &quantidades, const QStringList &legendas, bool porValor,
                       producao::Grupo grupo)
    : QDialog(parent), m_dados(grafico_producao::monta(quantidades, legendas, porValor, grupo))
{
    setObjectName(QStringLiteral("frmGrafico"));
    setWindowTitle(QStringLiteral("Gráfico de Desempenho"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(widgets::twipsToPixels(11910), widgets::twipsToPixels(8025));
    wn_totorc = money::toReal(m_dados.total);

    auto *corpo = new QVBoxLayout(this);
    auto *lblTitulo = new QLabel(m_dados.titulo, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f(QStringLiteral("Verdana"), 12);
    f.setBold(true);
    lblTitulo->setFont(f);
    lblTitulo->setStyleSheet(QStringLiteral("color: #0000C0;"));
    corpo->addWidget(lblTitulo);

    auto *series = new QBarSeries;
    for (int i = 0; i < m_dados.valores.size(); ++i) {
        auto *barra = new QBarSet(m_dados.legendas.value(i));
        *barra << m_dados.valores[i];
        series->append(barra);
    }
    auto *chart = new QChart;
    chart->setObjectName(QStringLiteral("chart"));
    chart->addSeries(series);
    // After the theme has dressed the series.
    for (int i = 0; i < series->count(); ++i) {
        series->barSets().at(i)->setColor(corDaSerie(i));
        series->barSets().at(i)->setBorderColor(corDaSerie(i));
    }
    auto *eixoX = new QBarCategoryAxis;
    eixoX->append(m_dados.rotulo);
    // The chart's one caption has the plot's width to itself: the total is
    // never cut to "...".
    eixoX->setTruncateLabels(false);
    chart->addAxis(eixoX, Qt::AlignBottom);
    series->attachAxis(eixoX);
    // Amounts as the program writes them: "46.131.498", not "46131498".
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    auto *eixoY = new QValueAxis;
    eixoY->setMin(0);
    eixoY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(eixoY, Qt::AlignLeft);
    series->attachAxis(eixoY);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    QFont legenda(QStringLiteral("Verdana"), 7);
    chart->legend()->setFont(legenda);
    // A long name the legend cuts shows whole on hover.
    chart->legend()->setShowToolTips(true);
    // Fitted to the size the chart is given, each time it is given one.
    connect(chart, &QGraphicsWidget::geometryChanged, this, [chart, ajustando = false]() mutable {
        if (ajustando)
            return;
        ajustando = true;
        ajustaLegenda(chart, 7);
        ajustando = false;
    });
    auto *MSChart1 = new QChartView(chart, this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setRenderHint(QPainter::Antialiasing);
    corpo->addWidget(MSChart1, 1);

    auto *Label1 = new QLabel(
        QStringLiteral("As produções negativas (restituições) são consideradas na somatória de valores para determinar "
                       "o total acumulado de um Ramo, Produtor ou Seguradora. Caso o valor total apurado seja negativo, "
                       "o mesmo não será mostrado no gráfico."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(Label1, 1);
    auto *cmdSair = new QPushButton(QStringLiteral("Voltar"), this);
    cmdSair->setObjectName(QStringLiteral("cmdSair"));
    cmdSair->setAutoDefault(false);
    rodape->addWidget(cmdSair);
    corpo->addLayout(rodape);
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::accept);
}
