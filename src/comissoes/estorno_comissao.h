#pragma once
#include <QString>

class QWidget;

namespace db {
class DataControl;
}

// Reversal and deletion of the current row of a commission list: the
// posting window's and the four account windows' buttons all go through
// here, so they ask, refuse and write alike.
namespace estorno_comissao {

enum class Acao {
    Exclui,             // the row is deleted
    EstornaRecebimento, // receipt and producer payment undone together
    EstornaRecebido,    // receipt undone; refused while the producer is paid
    EstornaPagamento,   // producer payment undone
};

// Does nothing on an empty list. Otherwise asks pergunta followed by
// " - Motivo: " and the row's reason ("Não" the default) and, on "Sim",
// writes in one unit that first reads the row again: a row deleted, or
// settled, amended or reversed by another workstation since the list was
// read is refused with a message and nothing is written. An error of the
// data file is shown on janela. True when the list should be read again
// (written, or found changed).
bool executa(QWidget *janela, db::DataControl *lista, Acao acao, const QString &pergunta);

} // namespace estorno_comissao
