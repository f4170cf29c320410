#pragma once
#include "envelope.h"

#include <QAbstractTableModel>
#include <functional>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace db {
class Connection;
class DataControl;
}

namespace envelopes {

// Clients read for the free list, each already made a row of it, in the
// order read (le_clientes).
struct ClientesLidos {
    QList<QByteArray> linhas;
    QList<std::optional<qint64>> codigos; // each row's client code, as read
    int total() const { return int(linhas.size()); }
};

// Reads the clients of a client list's source (a select that gives
// "Nome do Cliente", codigo, both addresses and mala; values bound to its
// '?') as a list reads it, only the columns the free list keeps, printed
// at the address their mailing choice gives. False with the error, and
// nothing read, when the file cannot be read. progresso, when given, is
// told the clients read now and then; false from it stops the read (false,
// nothing read, no error).
bool le_clientes(db::Connection &c, const QString &fonte, const QVariantList &valores, ClientesLidos *lidos,
                 QString *erro, const std::function<bool(qint64 lidos)> &progresso = {});

// The free recipient list: rows of 13 texts as the recipient grid holds them
// (1 name, 2 street, 3 client code or "0" for a typed recipient, 4-7 district,
// city, state, CEP of the printed address, 8-12 the other address). It
// always has one row; it counts as empty while the last row has no name.
// A whole register fits: each row is kept packed in one buffer.
class ListaLivre {
public:
    static constexpr int Colunas = 13;
    ListaLivre();

    bool vazia() const;
    int total() const;
    int linhas() const { return int(m_linhas.size()); }
    QStringList linha(int i) const;
    QString texto(int i, int coluna) const;
    bool contem_cliente(const QString &codigo) const;

    // Adds the current client of a list, printed at the address its mailing
    // choice gives; false when the client is already listed.
    bool inclui_cliente(const db::DataControl &d);
    // Adds clients read at once, in their order, each one not listed yet.
    void inclui_clientes(const ClientesLidos &lidos);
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
    void acrescenta(const QByteArray &linha);
    void acrescenta(const QByteArray &linha, const qint64 *codigo);
    void conta(const QByteArray &linha, int delta);
    QList<QByteArray> m_linhas; // the texts in UTF-8, separated by a unit separator
    // How many rows hold each client code (none left: not there), so
    // adding a whole register stays linear.
    QHash<qint64, int> m_codigos;
};

// The list as the recipient grid shows it: rows read from the list when
// the view paints them, no cell kept apart.
class ModeloListaLivre : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloListaLivre(const ListaLivre *lista, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // The list changed: the view asks for what it shows again.
    void mudou();

private:
    const ListaLivre *m_lista;
};

} // namespace envelopes
