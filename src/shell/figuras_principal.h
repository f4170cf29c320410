#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>

// The main window's pictures, drawn by the program itself so nothing has to
// be fetched or installed beside it.
namespace figuras {

// The picture of a toolbar button, by the button's name; a null icon for a
// name without one.
QIcon botao(const QString &nome);

// The emblem of the main window and of the About box: a shield under an
// umbrella. Side in pixels.
QPixmap emblema(int lado);

} // namespace figuras
