/*
 * Draws the toolbar pictures and the emblem at run time with QPainter. botao looks a button's name
 * up in a table of drawing functions and emblema passes its own lambda; both go through desenha,
 * which prepares a transparent pixmap and scales the painter so that the drawings work in grid
 * coordinates whatever the pixel size. The drawings share the helpers traco, escudo, seta and
 * envelope. Pen, brush and font stay set on the painter from one step to the next, and later
 * shapes cover earlier ones, so the order of the calls matters.
 */
#include "figuras_principal.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace figuras {

namespace {

// Pictures are drawn on a 32 x 32 grid and rendered at twice that size, so
// they stay sharp when the style scales them.
constexpr int Grade = 32;
constexpr int Escala = 2;

const QColor Contorno("#30343a");

QPen traco(const QColor &cor, qreal largura = 1.2)
{
    return QPen(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Traces the shield clockwise from the top centre: slanted shoulders, straight sides down to half
// the height, then two curves that meet at the bottom centre. All points are fractions of r, so
// the same outline serves the 20 x 26 shield of seguros and the 14 x 17 one of the emblem.
QPainterPath escudo(const QRectF &r)
{
    const qreal cx = r.center().x();
    QPainterPath p;
    p.moveTo(cx, r.top());
    p.lineTo(r.right(), r.top() + r.height() * 0.16);
    p.lineTo(r.right(), r.top() + r.height() * 0.5);
    p.quadTo(r.right(), r.top() + r.height() * 0.85, cx, r.bottom());
    p.quadTo(r.left(), r.top() + r.height() * 0.85, r.left(), r.top() + r.height() * 0.5);
    p.lineTo(r.left(), r.top() + r.height() * 0.16);
    p.closeSubpath();
    return p;
}

// Fills a triangle whose tip is at ponta and which points along angulo, in radians; y grows
// downwards, so positive angles turn clockwise. The two back corners lie at the distance tamanho,
// 2.6 radians (about 149 degrees) to either side of the direction. With the tip at (30, 16), angle
// 0 and size 7.5 they fall near (23.6, 19.9) and (23.6, 12.1).
void seta(QPainter &p, QPointF ponta, qreal angulo, qreal tamanho, const QColor &cor)
{
    QPainterPath s;
    s.moveTo(ponta);
    s.lineTo(ponta + QPointF(qCos(angulo + 2.6) * tamanho, qSin(angulo + 2.6) * tamanho));
    s.lineTo(ponta + QPointF(qCos(angulo - 2.6) * tamanho, qSin(angulo - 2.6) * tamanho));
    s.closeSubpath();
    p.fillPath(s, cor);
}

void envelope(QPainter &p, const QRectF &r, const QColor &papel)
{
    p.setPen(traco(Contorno));
    p.setBrush(papel);
    p.drawRect(r);
    QPainterPath aba;
    aba.moveTo(r.topLeft());
    aba.lineTo(r.center().x(), r.top() + r.height() * 0.58);
    aba.lineTo(r.topRight());
    // drawPath would fill the open flap as if it were closed, so the brush is turned off to leave
    // only the V. It stays off on return: a caller that fills shapes afterwards must set its own
    // brush.
    p.setBrush(Qt::NoBrush);
    p.drawPath(aba);
}

void seguros(QPainter &p)
{
    p.setPen(traco(QColor("#1d4f8c")));
    p.setBrush(QColor("#2f6db3"));
    p.drawPath(escudo(QRectF(6, 3, 20, 26)));
    p.setPen(traco(Qt::white, 2.6));
    p.drawPolyline(QPolygonF{QPointF(11, 16), QPointF(15, 20.5), QPointF(22, 11)});
}

void renovacoes(QPainter &p)
{
    const QColor verde("#2e8b3d");
    p.setPen(traco(verde, 3));
    const QRectF arco(6, 6, 20, 20);
    // drawArc counts in sixteenths of a degree, counterclockwise from three o'clock. The arcs run
    // from 30 to 180 and from 210 to 360 degrees, which leaves two gaps of 30 degrees.
    p.drawArc(arco, 30 * 16, 150 * 16);
    p.drawArc(arco, 210 * 16, 150 * 16);
    // The heads continue the arcs past their ends at (6, 16) and (26, 16). Their angles follow
    // seta's clockwise sense, not drawArc's: 100 degrees points down, -80 points up.
    seta(p, QPointF(4.5, 18.5), qDegreesToRadians(100.0), 6.5, verde);
    seta(p, QPointF(27.5, 13.5), qDegreesToRadians(-80.0), 6.5, verde);
}

void envelopes(QPainter &p)
{
    envelope(p, QRectF(3, 8, 26, 17), QColor("#fff8e6"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#c0392b"));
    p.drawRect(QRectF(23, 10, 4, 4));
}

void envelopesEtiquetas(QPainter &p)
{
    envelope(p, QRectF(2, 5, 22, 15), QColor("#fff8e6"));
    p.setPen(traco(Contorno));
    p.setBrush(QColor("#f4d03f"));
    p.drawRoundedRect(QRectF(12, 17, 18, 11), 2, 2);
    p.setPen(traco(QColor("#7d6608"), 1.1));
    p.drawLine(QPointF(15, 21), QPointF(27, 21));
    p.drawLine(QPointF(15, 24.5), QPointF(24, 24.5));
}

void comissoes(QPainter &p)
{
    p.setPen(traco(QColor("#8a6d1d")));
    p.setBrush(QColor("#e5b92e"));
    // Drawn from the lowest up, with tops at 22, 17.5, 13 and 8.5, so that each disc overlaps the
    // one beneath it like a pile of coins.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QRectF(2, 22 - i * 4.5, 18, 7));
    p.setPen(traco(QColor("#1e6b2e")));
    p.setBrush(QColor("#3d9b4f"));
    p.drawEllipse(QRectF(14, 12, 16, 16));
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    // A pixel size is scaled by the painter like the shapes are, so the sign keeps its proportion
    // to the green disc; a point size would also depend on the resolution of the device.
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(14, 12, 16, 16), Qt::AlignCenter, QStringLiteral("$"));
}

void parcelas(QPainter &p)
{
    p.setPen(traco(Contorno));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 6, 24, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#c0392b"));
    p.drawRect(QRectF(4.6, 6.6, 22.8, 5.5));
    p.setBrush(QColor("#5d6d7e"));
    // Three rows of four cells. The last one starts at (23.5, 23.1) and ends at (26.5, 25.7),
    // still inside the page, whose edges are at 28.
    for (int linha = 0; linha < 3; ++linha)
        for (int coluna = 0; coluna < 4; ++coluna)
            p.drawRect(QRectF(7 + coluna * 5.5, 14.5 + linha * 4.3, 3, 2.6));
    p.setPen(traco(Contorno, 1.6));
    p.drawLine(QPointF(10, 4), QPointF(10, 8.5));
    p.drawLine(QPointF(22, 4), QPointF(22, 8.5));
}

void producao(QPainter &p)
{
    p.setPen(Qt::NoPen);
    const QColor cores[] = {QColor("#2f6db3"), QColor("#e67e22"), QColor("#2e8b3d")};
    const qreal alturas[] = {8, 14, 20};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(cores[i]);
        // y grows downwards, so the top is the base line less the height: the tops are at 19, 13
        // and 7 and all three bars stand on 27.
        p.drawRect(QRectF(8 + i * 7, 27 - alturas[i], 5, alturas[i]));
    }
    p.setPen(traco(Contorno, 1.6));
    p.drawPolyline(QPolygonF{QPointF(5, 3), QPointF(5, 27.5), QPointF(30, 27.5)});
}

void sinistro(QPainter &p)
{
    QPainterPath carro;
    carro.moveTo(3, 22);
    carro.lineTo(3, 17);
    carro.lineTo(8, 16);
    carro.lineTo(12, 11);
    carro.lineTo(21, 11);
    carro.lineTo(25, 16);
    carro.lineTo(29, 17);
    carro.lineTo(29, 22);
    carro.closeSubpath();
    p.setPen(traco(QColor("#7b241c")));
    p.setBrush(QColor("#c0392b"));
    p.drawPath(carro);
    p.setBrush(QColor("#d6eaf8"));
    p.drawPolygon(QPolygonF{QPointF(9.5, 16), QPointF(12.8, 12.5), QPointF(15.5, 12.5), QPointF(15.5, 16)});
    p.drawPolygon(QPolygonF{QPointF(17.5, 16), QPointF(17.5, 12.5), QPointF(20.2, 12.5), QPointF(23.5, 16)});
    // The wheels are centred at 22.5, just below the body's lower edge at 22, so they must come
    // after the body to cover that edge.
    p.setBrush(QColor("#222222"));
    p.drawEllipse(QPointF(9, 22.5), 3, 3);
    p.drawEllipse(QPointF(23, 22.5), 3, 3);
    // The impact.
    QPolygonF estrela;
    // Fourteen points about 25.7 degrees apart, alternately 6.5 and 3 from the centre (26, 8),
    // make a star of seven tips; drawPolygon joins the last point to the first.
    for (int i = 0; i < 14; ++i) {
        const qreal raio = i % 2 ? 3 : 6.5;
        const qreal a = qDegreesToRadians(i * 360.0 / 14);
        estrela << QPointF(26 + raio * qCos(a), 8 + raio * qSin(a));
    }
    p.setPen(traco(QColor("#b9770e"), 1));
    p.setBrush(QColor("#f7dc6f"));
    p.drawPolygon(estrela);
}

void parametros(QPainter &p)
{
    QPolygonF engrenagem;
    const QPointF centro(16, 16);
    for (int i = 0; i < 32; ++i) {
        // The integer division keeps the same radius for two points running: 0 and 1 are at 13.5,
        // 2 and 3 at 10, and so on. Each tooth takes four of the 32 points, which gives eight
        // teeth with flat tops.
        const qreal raio = (i / 2) % 2 ? 10 : 13.5;
        const qreal a = qDegreesToRadians(i * 360.0 / 32 + 5.6);
        engrenagem << centro + QPointF(raio * qCos(a), raio * qSin(a));
    }
    QPainterPath roda;
    roda.addPolygon(engrenagem);
    roda.closeSubpath();
    // A QPainterPath fills by the odd-even rule unless told otherwise, so this circle inside the
    // outline becomes a hole that shows the background.
    roda.addEllipse(centro, 4.5, 4.5);
    p.setPen(traco(QColor("#3b3f45")));
    p.setBrush(QColor("#85929e"));
    p.drawPath(roda);
}

void backup(QPainter &p)
{
    QPainterPath disco;
    disco.moveTo(4, 4);
    disco.lineTo(24, 4);
    disco.lineTo(28, 8);
    disco.lineTo(28, 28);
    disco.lineTo(4, 28);
    disco.closeSubpath();
    p.setPen(traco(QColor("#1b2631")));
    p.setBrush(QColor("#2c3e50"));
    p.drawPath(disco);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#bfc9ca"));
    p.drawRect(QRectF(9, 4.6, 13, 8));
    // The body's own colour again, so that the small rectangle looks like an opening in the grey
    // one.
    p.setBrush(QColor("#2c3e50"));
    p.drawRect(QRectF(17, 6, 3, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 16, 17, 10));
    p.setPen(traco(QColor("#aab7b8"), 1));
    p.drawLine(QPointF(10, 19.5), QPointF(22, 19.5));
    p.drawLine(QPointF(10, 22.5), QPointF(22, 22.5));
}

void manual(QPainter &p)
{
    p.setPen(traco(QColor("#1a5276")));
    p.setBrush(QColor("#2874a6"));
    p.drawRoundedRect(QRectF(6, 3, 20, 26), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#fdfefe"));
    p.drawRect(QRectF(9, 24.5, 16.5, 3));
    p.setBrush(QColor("#1a5276"));
    p.drawRect(QRectF(6, 3, 3, 26));
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text box starts at x 9, where the spine ends, and stops at y 24, above the white strip,
    // so the mark is centred on the free part of the cover.
    p.drawText(QRectF(9, 3, 17, 21), Qt::AlignCenter, QStringLiteral("?"));
}

void sair(QPainter &p)
{
    p.setPen(traco(QColor("#5b3a1a")));
    p.setBrush(QColor("#a0652d"));
    p.drawRect(QRectF(4, 3, 15, 26));
    p.setBrush(QColor("#f0c419"));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16, 16.5), 1.4, 1.4);
    const QColor verde("#2e8b3d");
    p.setPen(traco(verde, 3.2));
    // The shaft stops at x 25, inside the head, which reaches back from 30 to about 23.6, so its
    // rounded end does not show.
    p.drawLine(QPointF(13, 16), QPointF(25, 16));
    seta(p, QPointF(30, 16), 0, 7.5, verde);
}

QPixmap desenha(int lado, const std::function<void(QPainter &)> &desenho)
{
    QPixmap pm(lado, lado);
    // A new QPixmap has undefined contents, so it must be cleared before anything is drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The cast avoids an integer division: a side of 72 gives a scale of 2.25, not 2.
    p.scale(qreal(lado) / Grade, qreal(lado) / Grade);
    desenho(p);
    return pm;
}

} // namespace

// The keys must match the buttons' names letter for letter, in the spelling used here; a new
// button needs its own entry. The table is built once, on the first call.
QIcon botao(const QString &nome)
{
    static const QHash<QString, void (*)(QPainter &)> desenhos{
        {QStringLiteral("cmdInicial1"), seguros},
        {QStringLiteral("cmdInicial2"), renovacoes},
        {QStringLiteral("cmdIncial3"), envelopes},
        {QStringLiteral("cmdEnvelopesNovos"), envelopesEtiquetas},
        {QStringLiteral("cmdComissoes"), comissoes},
        {QStringLiteral("cmdParcelas"), parcelas},
        {QStringLiteral("cmdProducao"), producao},
        {QStringLiteral("cmdSinistro"), sinistro},
        {QStringLiteral("cmdIncial4"), parametros},
        {QStringLiteral("cmdBackup"), backup},
        {QStringLiteral("cmdManual"), manual},
        {QStringLiteral("cmdIncial5"), sair},
    };
    // value() gives a null pointer for an unknown name. It has to be caught here, since desenha
    // calls what it receives without testing it.
    const auto desenho = desenhos.value(nome);
    if (!desenho)
        return QIcon();
    return QIcon(desenha(Grade * Escala, desenho));
}

QPixmap emblema(int lado)
{
    return desenha(lado, [](QPainter &p) {
        // The umbrella.
        const QColor azul("#1d4f8c");
        QPainterPath copa;
        copa.moveTo(2, 13);
        copa.arcTo(QRectF(2, 2, 28, 22), 180, -180);
        // The arc has gone clockwise over the top from (2, 13) to (30, 13). The four scallops,
        // each 7 wide, lead back from right to left: the first ends at (23, 13), the last at (2,
        // 13), which closes the canopy where it began.
        for (int i = 3; i >= 0; --i)
            copa.quadTo(2 + i * 7 + 3.5, 10.5, 2 + i * 7, 13);
        p.setPen(traco(azul, 0.8));
        p.setBrush(QColor("#2f6db3"));
        p.drawPath(copa);
        p.setPen(traco(azul, 0.9));
        p.drawLine(QPointF(16, 1), QPointF(16, 2.5));
        // The shield it covers.
        p.setPen(traco(QColor("#8a6d1d"), 0.8));
        p.setBrush(QColor("#e5b92e"));
        p.drawPath(escudo(QRectF(9, 14, 14, 17)));
        p.setPen(traco(Qt::white, 1.8));
        p.drawPolyline(QPolygonF{QPointF(12.5, 22.5), QPointF(15.3, 25.5), QPointF(20, 19.5)});
    });
}

} // namespace figuras
