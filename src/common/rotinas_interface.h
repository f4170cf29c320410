#pragma once
#include <QString>
#include <QVariant>

class QComboBox;

// Help, combo pairs, files and printing, shared by every window.
namespace Rotinas {

// Opens the help window at the topic the text begins with (blanks skipped);
// a text that reads as 0 (empty, not a number) opens topic 1.
void mostra_ajuda(const QString &topico);

// Selects, in both boxes of a combo pair, the row whose code (the text of
// the codes box) equals the value compared as text: numbers by their
// decimal text (7 and 7.0 give "7"), a Null matching no row. With no match
// both boxes end on their last row.
void posiciona_combo(QComboBox *nomes, QComboBox *codigos, const QVariant &valor);
// The value is the other box's text.
void posiciona_combo(QComboBox *nomes, QComboBox *codigos, const QComboBox *valor);

// True when the path names a file that can be read and is not empty.
bool arquivo_existe(const QString &caminho);

// On the current page painter (print::PagePainter::current()): moves to
// (x, y) in cm, sets the size (points), bold and italic, which stay set
// for later output, and prints the text there. The font name and the page
// are the caller's. False when no page painter is open or the printer
// failed (the caller then sees the failure on the painter too).
//
//     QPrinter impressora;
//     print::applyProgramPrinter(impressora);
//     if (!ui::escolheImpressora(this, &impressora)) return;
//     print::PagePainter pagina(&impressora);
//     pagina.setFontName("Verdana");
//     Rotinas::imprime_texto(2.0, 1.5, nome, 9, true, true);
//     if (!pagina.endDoc()) ...
bool imprime_texto(double x, double y, const QString &texto, int tamanho, bool negrito, bool italico);
// A rule of "_" characters from x, as long as the given width (cm) in the
// current face, whichever face stands in for the one asked for.
void imprime_regua(double x, double y, double largura, int tamanho = 9);
// The same within a room of the given width (cm), drawn smaller or cut to
// fit it (print::PagePainter::print).
bool imprime_texto(double x, double y, const QString &texto, double tamanho, bool negrito, bool italico,
                   double largura);

// The name of the printer the program prints on; on failure (no printer)
// the printer error box and "".
QString impressora_padrao();
// Makes the program print on the named printer (the system's default is
// left alone). When the system does not know it: the printer error box and
// false, nothing changed.
bool altera_impressora_padrao(const QString &impressora);

} // namespace Rotinas
