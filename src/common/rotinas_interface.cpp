/*
 * Services the windows share: opening a help topic, moving a pair of combo boxes to a stored
 * value, testing a file, printing text and choosing the printer. The combo search compares texts,
 * so a value is first written the way a codes box would show it. The printing functions work on
 * whichever page painter is current and leave its size, bold and italic changed. The two printer
 * functions report failure in the same error box.
 */
#include "rotinas_interface.h"

#include "rotinas_datas.h"

#include "platform/help/helpwindow.h"
#include "platform/print/pagepainter.h"
#include "platform/print/printers.h"
#include "platform/ui/ui.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <limits>

namespace Rotinas {

namespace {

// A value as the comparison with a box's text sees it.
bool texto_do_valor(const QVariant &valor, QString *texto)
{
    // Tested before isNull, because an invalid variant also counts as null. The invalid one can
    // match an empty code; a typed Null matches no row.
    if (!valor.isValid()) {
        texto->clear(); // nothing reads as the empty text
        return true;
    }
    if (valor.isNull())
        return false; // a Null equals no text
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // Whole numbers go through an integer, so 7.0 gives "7" and large ones get no exponent.
        // The finite and size tests come before the cast, which is undefined for a value that does
        // not fit.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
            *texto = QString::number(qint64(d));
        } else {
            // Decimal comma and no thousands point: 1234.5 gives "1234,5". A float gets 7 digits,
            // as 15 would show its rounding noise (0,1 would become 0,100000001490116).
            QLocale br(QLocale::Portuguese, QLocale::Brazil);
            br.setNumberOptions(QLocale::OmitGroupSeparator);
            *texto = br.toString(d, 'g', valor.typeId() == QMetaType::Float ? 7 : 15);
        }
        return true;
    }
    case QMetaType::Bool:
        *texto = valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    case QMetaType::QDate:
        *texto = valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return true;
    default:
        *texto = valor.toString();
        return true;
    }
}

void erro_impressora(qint64 numero, const QString &descricao)
{
    ui::message(nullptr, QStringLiteral("Error No: ") + QString::number(numero) + QStringLiteral("\n") + descricao,
                QStringLiteral("Erro!"), ui::Icon::Critical);
}

} // namespace

void mostra_ajuda(const QString &topico)
{
    // Never negative, as a "-" ends the reading: "12abc" gives 12 and "-5" gives 0, hence topic 1.
    // The limit is tested on the double, before the conversion to int.
    const double n = numero_inicial(topico);
    // Beyond a 32-bit context there is no topic to show: the index then.
    const bool cabe = n <= std::numeric_limits<qint32>::max();
    help::showTopic((n == 0 || !cabe) ? 1 : int(n));
}

void posiciona_combo(QComboBox *nomes, QComboBox *codigos, const QVariant &valor)
{
    QString procurado;
    const bool comparavel = texto_do_valor(valor, &procurado);
    // Moves the codes box itself row by row, so its index-change signals fire for the rows passed
    // on the way. The first of equal codes wins, and without a match the loop simply ends on the
    // last row.
    for (int i = 0; i < codigos->count(); ++i) {
        codigos->setCurrentIndex(i);
        if (comparavel && codigos->currentText() == procurado)
            break;
    }
    // The boxes are paired by position only, so both must be filled in the same order. An empty
    // codes box has index -1, which leaves the names box without a selection too.
    nomes->setCurrentIndex(codigos->currentIndex());
}

void posiciona_combo(QComboBox *nomes, QComboBox *codigos, const QComboBox *valor)
{
    // The text is copied before any box moves, so valor may be one of the pair.
    posiciona_combo(nomes, codigos, QVariant(valor->currentText()));
}

bool arquivo_existe(const QString &caminho)
{
    if (caminho.isEmpty())
        return false;
    const QFileInfo arquivo(caminho);
    return arquivo.isFile() && arquivo.isReadable() && arquivo.size() != 0;
}

bool imprime_texto(double x, double y, const QString &texto, int tamanho, bool negrito, bool italico)
{
    return imprime_texto(x, y, texto, double(tamanho), negrito, italico, 0);
}

bool imprime_texto(double x, double y, const QString &texto, double tamanho, bool negrito, bool italico,
                   double largura)
{
    print::PagePainter *pagina = print::PagePainter::current();
    if (!pagina) {
        qWarning("imprime_texto: no page painter is open");
        return false;
    }
    pagina->setCurrentX(x);
    pagina->setCurrentY(y);
    pagina->setFontSize(tamanho);
    pagina->setBold(negrito);
    pagina->setItalic(italico);
    pagina->print(texto, largura);
    return !pagina->failed();
}

void imprime_regua(double x, double y, double largura, int tamanho)
{
    print::PagePainter *pagina = print::PagePainter::current();
    if (!pagina)
        return;
    // Set before measuring, because the width of "_" depends on them, and equal to what
    // imprime_texto sets below.
    pagina->setFontSize(tamanho);
    pagina->setBold(false);
    pagina->setItalic(false);
    const double um = pagina->textWidth(QStringLiteral("_"));
    // Rounded down so the rule stays within the width: 25.5 gives 25 characters. The small
    // addition keeps an exact fit that computes as 24.9999999999 from losing one. A zero character
    // width gives an empty rule instead of a division by zero.
    const int n = um > 0 ? int(largura / um + 1e-6) : 0;
    imprime_texto(x, y, QString(n, QLatin1Char('_')), tamanho, false, false);
}

QString impressora_padrao()
{
    const QString nome = print::programPrinter();
    if (nome.isEmpty()) {
        erro_impressora(484, QStringLiteral("Problema ao obter informações da impressora do sistema. "
                                            "Verifique se a impressora está configurada corretamente."));
        return QString();
    }
    return nome;
}

bool altera_impressora_padrao(const QString &impressora)
{
    if (!print::setProgramPrinter(impressora)) {
        erro_impressora(-2147352567, QStringLiteral("O nome da impressora é inválido."));
        return false;
    }
    return true;
}

} // namespace Rotinas
