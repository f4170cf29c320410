/*
 * Lays out the heading that claim printouts share and reads the rows they print. Positions are
 * centimetres within the band, across a width of LarguraRelatorio. le_dados fetches the rows and
 * com_colunas can widen them with constants; the resulting columns must carry the field names that
 * monta_dados_sinistro places.
 */
#include "relatorio_sinistro.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

#include <QPainter>

namespace sinistros {

namespace {

QImage marcador()
{
    // The circle keeps 2 pixels clear on each side, so its smoothed edge isn't cut off.
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 0, 128));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 20, 20));
    return img;
}

} // namespace

void monta_pagina(report::Report &r)
{
    r.page.paper = QPageSize::A4;
    r.page.orientation = QPageLayout::Portrait;
    // 500 twips are 500/1440 inch, about 0.88 cm, which leaves some 19.2 of A4's 21 cm: enough for
    // LarguraRelatorio.
    const double m = report::fromTwips(500);
    r.page.margins = QMarginsF(m, m, m, m);
}

void titulo_bloco(report::Band &b, const QString &titulo, double topo, double esquerda)
{
    static const QImage bala = marcador();
    // With the default esquerda of 0.6 the bullet starts at 0.1; a value under 0.5 would push it
    // off the left edge.
    b.picture(bala, esquerda - 0.5, topo + 0.12, 0.19, 0.19);
    b.label(titulo, esquerda, topo, LarguraRelatorio - esquerda).family(QStringLiteral("Arial")).size(9).bold().italic();
    b.box(0, topo + 0.45, LarguraRelatorio, 0.05).filled(Qt::black).noBorder();
}

void linha_legendada(report::Band &b, std::initializer_list<Coluna> colunas, double topo, double topoLegenda,
                     const QString &familia, double tamanho)
{
    for (const Coluna &c : colunas) {
        b.field(QString::fromUtf8(c.campo), c.esquerda, topo, c.largura).family(familia).size(tamanho).bold();
        b.label(QString::fromUtf8(c.legenda), c.esquerda, topoLegenda, c.largura).family(familia).size(tamanho);
    }
}

void monta_dados_sinistro(report::Band &b)
{
    titulo_bloco(b, QStringLiteral("DADOS DO SINISTRO"), 0.0);
    b.field(QStringLiteral("nome_cliente"), 0.1, 0.6, LarguraRelatorio - 0.1).family(QStringLiteral("Arial")).size(11.25).bold();
    b.line(0, 1.1, LarguraRelatorio, 1.1);
    // Neighbouring columns stand 0.1 apart and the last ends at 16.0 + 3.0 = 19.0, the full width,
    // so widening one means narrowing another.
    linha_legendada(b,
                    // The policy number and item ("0531.2027.004455 / 1")
                    // get the room the B.O. gave up.
                    {{"data", "Data Sinistro", 0.1, 1.6},
                     {"hora", "Hora", 1.8, 0.9},
                     {"descricao_bo", "B.O.", 2.8, 3.6},
                     {"descricao_natureza", "Natureza", 6.5, 3.0},
                     {"dataaviso", "Data Aviso", 9.6, 1.6},
                     {"naviso", "Nº Aviso CIA", 11.3, 2.2},
                     {"nvistoria", "Nº Vistoria CIA", 13.6, 2.3},
                     {"napolice", "Apólice", 16.0, 3.0}},
                    1.2, 1.6, QStringLiteral("Verdana"), 6.75);
    b.line(0, 2.0, LarguraRelatorio, 2.0);
}

bool le_dados(QWidget *pai, const QString &sql, const QVariantList &valores, report::Data *dados)
{
    db::Connection c;
    QString erro;
    if (!c.open(Rotinas::wc_caminho_dados))
        erro = c.lastError();
    else
        *dados = report::Data::fromQuery(c, sql, valores, &erro);
    // The error text alone decides, so a query that merely finds no rows still gives true.
    if (erro.isEmpty())
        return true;
    ui::erroLeitura(pai, erro);
    return false;
}

report::Data com_colunas(const report::Data &dados, const QStringList &colunas, const QVariantList &valores)
{
    report::Data out(dados.columns() + colunas);
    for (int r = 0; r < dados.rowCount(); ++r) {
        QVariantList linha;
        for (int c = 0; c < dados.columns().size(); ++c)
            linha << dados.value(r, c);
        // valores needs one entry per name in colunas, in the same order.
        out.append(linha + valores);
    }
    return out;
}

} // namespace sinistros
