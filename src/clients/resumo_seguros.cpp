/*
 * Draws the policy summary of a client, measured in centimetres, from the rows of a query already
 * read. One pass over the rows carries a running vertical position: when it passes the page limit
 * a new head is drawn and the position returns to the top. The column positions are written out
 * separately for the head and for the lines, so moving a column means changing both.
 */
#include "resumo_seguros.h"

#include "common/rotinas_interface.h"
#include "platform/db/dates.h"
#include "platform/money/money.h"
#include "platform/print/pagepainter.h"
#include "platform/widgets/maskedbox.h"

#include <QDate>

namespace clientes {

namespace {

// The rules' right end: 90 rule characters of Verdana from 2 cm.
constexpr double Direita = 20.0;

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// A value that already holds a date is formatted here; one of another type, such as text, goes
// through the storage conversion.
QString data(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return db::dateFromStorage(v);
}

// Name and number are taken from row linha, the first row of the page being opened.
void cabecalho(const report::Data &linhas, int linha, int pagina)
{
    using Rotinas::imprime_texto;
    imprime_texto(2.0, 1.5, texto(linhas.value(linha, QStringLiteral("nome"))).toUpper(), 9, true, true, Direita - 2.0);
    // The width of 15.8 ends the number at 17.8, just short of the page number at 18.0.
    imprime_texto(2.0, 2.0, widgets::blankIfEmptyMask(texto(linhas.value(linha, QStringLiteral("cpfcnpj")))), 9, true,
                  true, 15.8);
    imprime_texto(18.0, 2.0, QStringLiteral("Pag: ") + QString::number(pagina), 8, false, false, Direita - 18.0);
    Rotinas::imprime_regua(2.0, 2.4, Direita - 2.0);
    imprime_texto(2.4, 3.0, QStringLiteral("Início de"), 8, true, true);
    imprime_texto(5.0, 3.0, QStringLiteral("Final de"), 8, true, true);
    imprime_texto(7.4, 3.0, QStringLiteral("Descrição"), 8, true, true);
    imprime_texto(2.4, 3.4, QStringLiteral("Vigência"), 8, true, true);
    imprime_texto(5.0, 3.4, QStringLiteral("Vigência"), 8, true, true);
    Rotinas::imprime_regua(2.0, 3.8, Direita - 2.0);
}

} // namespace

QString descricao_resumo(const QVariant &ramo, const QVariant &modelo, const QVariant &anofab,
                         const QVariant &anomod, const QVariant &placa)
{
    const QString m = texto(modelo).toUpper().trimmed();
    // With ramo 1, modelo "Gol", years 2019 and 2020 and plate ABC-1234 this gives "GOL -
    // 2019/2020 - Placa: ABC-1234"; other lines show the model text alone.
    if (!ramo.isNull() && ramo.toInt() == 1)
        return m + QStringLiteral(" - ") + texto(anofab) + QStringLiteral("/") + texto(anomod)
               + QStringLiteral(" - Placa: ") + texto(placa);
    return m;
}

void imprime_resumo(const report::Data &linhas)
{
    using Rotinas::imprime_texto;
    // Starts beyond the 25.0 limit so that the first row draws the first head.
    float posicao = 60;
    qint16 pagina = 1;
    qint16 itens = 0;
    bool primeira = true;
    for (int r = 0; r < linhas.rowCount(); ++r) {
        // Lines run from 4.3 in steps of 0.5: the 42nd stands at 24.8, and the next, at 25.3,
        // opens a new page.
        if (posicao > 25.0f) {
            // The first page is already open when drawing starts; asking for a new one there would
            // leave a blank sheet in front.
            if (!primeira)
                if (print::PagePainter *p = print::PagePainter::current())
                    p->newPage();
            primeira = false;
            cabecalho(linhas, r, pagina);
            ++pagina;
            posicao = 4.3f;
        }
        imprime_texto(2.3, posicao, data(linhas.value(r, QStringLiteral("inicio"))), 8, false, false);
        imprime_texto(4.9, posicao, data(linhas.value(r, QStringLiteral("final"))), 8, false, false);
        imprime_texto(7.4, posicao,
                      descricao_resumo(linhas.value(r, QStringLiteral("ramo")), linhas.value(r, QStringLiteral("modelo")),
                                       linhas.value(r, QStringLiteral("anofab")), linhas.value(r, QStringLiteral("anomod")),
                                       linhas.value(r, QStringLiteral("placa"))),
                      8, false, false, Direita - 7.4);
        // A row with an empty modelo is still printed but does not count as an item.
        if (!texto(linhas.value(r, QStringLiteral("modelo"))).isEmpty())
            ++itens;
        posicao += 0.5f;
    }
    // Leaves a blank line before the total. After a full page the total falls at 25.8, still on
    // that page, because the limit is tested only for rows.
    posicao += 0.5f;
    imprime_texto(2.0, posicao, QStringLiteral("Total de Itens: ") + money::format(itens, 0), 9, true, true);
}

} // namespace clientes
