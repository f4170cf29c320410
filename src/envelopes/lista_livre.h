#pragma once
#include "envelope.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace db {
class DataControl;
}

namespace envelopes {

// The free recipient list: rows of 13 texts as the recipient grid holds them
// (1 name, 2 street, 3 client code or "0" for a typed recipient, 4-7 district,
// city, state, CEP of the printed address, 8-12 the other address). It
// always has one row; it counts as empty while the last row has no name.
class ListaLivre {
public:
    static constexpr int Colunas = 13;
    ListaLivre();

    bool vazia() const;
    int total() const;
    int linhas() const { return int(m_linhas.size()); }
    const QStringList &linha(int i) const { return m_linhas[i]; }
    bool contem_cliente(const QString &codigo) const;

    // Adds the current client of a list, printed at the address its mailing
    // choice gives; false when the client is already listed.
    bool inclui_cliente(const db::DataControl &d);
    // Adds a typed recipient; typed recipients may repeat.
    void inclui_avulso(const Destinatario &d);
    // Removes a row (the only row is emptied instead).
    void exclui(int i);
    void limpa();
    // Swaps the printed and the other address; false when the row has no
    // other address.
    bool troca_endereco(int i);
    // The recipients that can be printed: rows with a street, in order.
    QList<Destinatario> para_imprimir() const;

private:
    QStringList &nova_linha();
    void conta(const QStringList &linha, int delta);
    QList<QStringList> m_linhas;
    // How many rows hold each client code, so adding a whole register
    // stays linear.
    QHash<QString, int> m_codigos;
};

} // namespace envelopes
