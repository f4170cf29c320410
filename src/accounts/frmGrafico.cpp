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
#include <QLabel>
#include <QFrame>
#include <QLegend>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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
        // The quantity is the last parenthesis: a name may hold others.
        const qsizetype quantidade = legendas[i].lastIndexOf(QStringLiteral(" ("));
        d.nomes << legendas[i].left(quantidade);
        d.caudas << (quantidade < 0 ? QString() : legendas[i].mid(quantidade)) + QStringLiteral(" = ")
                        + br.toString(parte, 'f', 1) + u'%';
        d.legendas << d.nomes.last() + d.caudas.last();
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

// The chart's legend, beside it: a colour and a line per series, every
// series in sight. A long name is cut with "…", never its amount or share
// (a cut amount reads as another value); the lines take 7 points, down to
// 6 when many share the height, and scroll past that.
class Legenda : public QWidget {
public:
    Legenda(const grafico_producao::Dados &d, QWidget *parent) : QWidget(parent), m_nomes(d.nomes), m_caudas(d.caudas)
    {
        setObjectName(QStringLiteral("legenda"));
        for (int i = 0; i < m_nomes.size(); ++i) {
            auto *cor = new QFrame(this);
            cor->setObjectName(QStringLiteral("corLegenda%1").arg(i));
            cor->setAutoFillBackground(true);
            // Its own role: it would take the legend's white from the scroll area.
            cor->setBackgroundRole(QPalette::Window);
            QPalette p = cor->palette();
            p.setColor(QPalette::Window, corDaSerie(i));
            cor->setPalette(p);
            auto *linha = new QLabel(this);
            linha->setObjectName(QStringLiteral("lblLegenda%1").arg(i));
            linha->setTextFormat(Qt::PlainText);
            m_cores << cor;
            m_linhas << linha;
        }
    }

    // The width of the widest whole line in the largest font.
    int larguraInteira() const
    {
        const QFontMetrics m(fonte(Maior));
        int maior = 0;
        for (int i = 0; i < m_nomes.size(); ++i)
            maior = std::max(maior, m.horizontalAdvance(m_nomes[i] + m_caudas[i]));
        return recuo(m) + maior + 2;
    }

protected:
    void resizeEvent(QResizeEvent *) override { dispoe(); }

private:
    static constexpr qreal Maior = 7;
    static constexpr qreal Menor = 6;
    static constexpr int Espaco = 2;

    QFont fonte(qreal pontos) const
    {
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(pontos);
        return f;
    }
    static int recuo(const QFontMetrics &m) { return m.height() + 4; }

    void dispoe()
    {
        const int n = int(m_linhas.size());
        qreal pontos = Maior;
        while (pontos > Menor && n * (QFontMetrics(fonte(pontos)).height() + Espaco) > height())
            pontos -= 0.5;
        const QFont f = fonte(pontos);
        const QFontMetrics m(f);
        const int passo = m.height() + Espaco;
        // More than the height holds even at 6 points: the scroll area scrolls.
        setMinimumHeight(n * passo);
        const int x = recuo(m);
        const int largura = std::max(0, width() - x);
        // Lines that leave room stand in the middle of the chart's height.
        const int topo = std::max(0, (height() - n * passo) / 2);
        for (int i = 0; i < n; ++i) {
            const int y = topo + i * passo;
            const int lado = m.ascent() - 1;
            m_cores[i]->setGeometry(1, y + (m.height() - lado) / 2, lado, lado);
            QLabel *linha = m_linhas[i];
            linha->setFont(f);
            const QString nome = m.elidedText(m_nomes[i], Qt::ElideRight, largura - m.horizontalAdvance(m_caudas[i]));
            linha->setText(nome + m_caudas[i]);
            // A name cut shows whole on hover.
            linha->setToolTip(nome == m_nomes[i] ? QString() : m_nomes[i] + m_caudas[i]);
            linha->setGeometry(x, y, largura, m.height());
        }
    }

    QStringList m_nomes;
    QStringList m_caudas;
    QList<QFrame *> m_cores;
    QList<QLabel *> m_linhas;
};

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
    // Our own legend beside the chart: Qt's cuts the amounts of long names
    // and drops the lines its height cannot hold.
    chart->legend()->setVisible(false);
    auto *MSChart1 = new QChartView(chart, this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setRenderHint(QPainter::Antialiasing);
    auto *legenda = new Legenda(m_dados, this);
    auto *rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("fraLegenda"));
    rolagem->setWidget(legenda);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setBackgroundRole(QPalette::Base);
    // As wide as its longest line, up to half the window: the bars keep the rest.
    rolagem->setFixedWidth(std::min(legenda->larguraInteira() + rolagem->verticalScrollBar()->sizeHint().width(),
                                    width() / 2));
    auto *grafico = new QHBoxLayout;
    grafico->setSpacing(0);
    grafico->addWidget(MSChart1, 1);
    grafico->addWidget(rolagem);
    corpo->addLayout(grafico, 1);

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
