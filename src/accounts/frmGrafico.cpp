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
