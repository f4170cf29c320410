#pragma once
#include "platform/ui/ui.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The windows the main window and the pickers can open, by the system's
// window names. A window not built yet is absent, and its commands stay
// disabled.
namespace janelas {

bool existe(const QString &nome);
// Every window listed, by name.
QStringList nomes();
// Opens the window modally; false when it does not exist.
bool abre(const QString &nome, QWidget *parent);

// Test seam: when set, receives the window name instead of opening it.
std::function<void(const QString &nome)> &gancho();

using Abridor = std::function<void(QWidget *parent)>;
using Tabela = QHash<QString, Abridor>;

// Opens a window class modally.
template <typename Janela>
Abridor modal()
{
    return [](QWidget *parent) {
        const int desistidas = ui::esperasDesistidas();
        Janela janela(parent);
        // Its reads given up while it was built (another station held the
        // file, and the user cancelled the wait): it does not open.
        if (ui::esperasDesistidas() != desistidas)
            return;
        ui::execModal(&janela);
    };
}

// Each subsystem lists its windows in its own folder.
void registra_shell(Tabela &t);
void registra_cadastros(Tabela &t);
void registra_clientes(Tabela &t);
void registra_apolices_form(Tabela &t);
void registra_recibos(Tabela &t);
void registra_arquivo(Tabela &t);
void registra_envelopes(Tabela &t);
void registra_seguros(Tabela &t);
void registra_sinistros(Tabela &t);
void registra_lancamento(Tabela &t);
void registra_cartas(Tabela &t);
void registra_seguimento(Tabela &t);
void registra_contas(Tabela &t);

} // namespace janelas
