#pragma once
#include <QString>
#include <functional>

class QComboBox;

// Pick lists filled from a register. An empty one is a dead end for a new
// office: every box over such a list says which register to fill and where
// it is in the main menu, as soon as the user reaches it, with its tab
// brought forward; a key typed there is never dropped without that word.
namespace listas {

enum class Cadastro { Marcas, Seguradoras, Produtores, FormasPagamento, Naturezas };

// What to do when the register is empty, with the menu path. For the
// registers kept per line or group (coverages, natures) the line or group
// names the submenu item; empty when it is not known.
QString aviso_vazia(Cadastro cadastro, const QString &ramo = {});

// Watches the box: while it has no entries, reaching it with Tab or a
// click, or typing in it, shows aviso_vazia (once each time it is reached).
// ramo is read when the message is shown.
void avisa_quando_vazia(QComboBox *box, Cadastro cadastro, std::function<QString()> ramo = {});

// The line's name as the coverage menu lists it ("1".."8" -> "Vida"...).
QString nome_ramo(const QString &codigo);
// The nature group's name as the nature menu lists it (1 to 3).
QString nome_grupo_natureza(int grupo);

} // namespace listas
