#pragma once
#include <QList>
#include <QString>
#include <utility>

class QComboBox;
class QWidget;

// Pick lists filled from a register. An empty one is a dead end for a new
// office: every box over such a list says which register to fill and where
// it is in the main menu, as soon as the user reaches it, with its tab
// brought forward; a key typed there is never dropped without that word.
namespace listas {

enum class Cadastro { Marcas, Seguradoras, Produtores, FormasPagamento, Naturezas };

// What to do when the register is empty, with the menu path.
QString aviso_vazia(Cadastro cadastro);

// Watches the box: while it has no entries, reaching it with Tab or a
// click, or typing in it, shows aviso_vazia (once each time it is reached).
void avisa_quando_vazia(QComboBox *box, Cadastro cadastro);

// For a form that needs several lists: says at once, in one message, which
// of the boxes' registers are empty, before anything is typed that would
// have to be typed again once they are filled. A register already said
// (kept in *ditos) is not said again. True when something was said.
bool avisa_vazias(QWidget *janela, const QList<std::pair<QComboBox *, Cadastro>> &listas, QList<Cadastro> *ditos);

// The line's name as the coverage menu lists it ("1".."8" -> "Vida"...).
QString nome_ramo(const QString &codigo);

} // namespace listas
