#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include "platform/db/guard.h"

// The brokerage's single settings row: how its identity and passwords are
// read, compared and written.
namespace parametros {

// The ten identity columns, in the order the parameters window shows them.
const QStringList &colunas_identidade();

// A stored password that is empty or spaces only asks for nothing. A Null
// column reads as the empty text, so it is blank too.
bool senha_em_branco(const QString &guardada);
// Typed and stored passwords are compared without their outer spaces.
bool senha_confere(const QString &guardada, const QString &digitada);

// One column of the row as text, Null as the empty text. False (and the
// data layer's error in *erro) when the row cannot be read.
bool le_coluna(db::Connection &conexao, const QString &coluna, QString *valor, QString *erro = nullptr);

// The name the brokerage's own producer row takes: its first 25 characters.
QString nome_produtor_corretora(const QString &nome);

// The columns of a one-row settings table (parametros, cartas) as a window
// loads them, for grava_linha() later.
db::RowSnapshot le_linha(db::Connection &conexao, const QString &tabela, const QStringList &colunas);

// Writes, in one unit, the columns of novos whose value differs from the
// one the window loaded (lida); inside the unit each of them is compared
// with the stored value first, so a setting another workstation changed
// meanwhile is refused (*outraEstacao true, *erro the guard's text:
// "<alterado> por outra estação; nada foi gravado."), never overwritten.
// Columns the window left as loaded are neither compared nor written.
// A snapshot with no key stands for the table's only row.
// junto runs inside the same unit after the row is written (false: its
// error in the connection, nothing written).
bool grava_linha(db::Connection &conexao, const db::RowSnapshot &lida, const QVariantMap &novos,
                 const QString &alterado, QString *erro, bool *outraEstacao,
                 const std::function<bool()> &junto = {});

// Whether the columns of lida still hold what the window read, asked
// before work that writes them only once it has succeeded; nothing is
// written. False with *erro and *outraEstacao as grava_linha gives them.
bool confere_linha(db::Connection &conexao, const db::RowSnapshot &lida, const QString &alterado, QString *erro,
                   bool *outraEstacao);

// Saves the identity columns (untrimmed, as typed) and gives the brokerage's
// own producer row (corretora = "1") the brokerage's name, both in one
// transaction: on any error nothing is written and *erro says why. With
// lida (the columns as the window loaded them) only the edited columns are
// written, and one another workstation changed meanwhile is refused
// (*outraEstacao).
bool grava_identidade(db::Connection &conexao, const QHash<QString, QString> &valores, QString *erro,
                      const db::RowSnapshot &lida = {}, bool *outraEstacao = nullptr);

// Told of every column of the row a window saved, with the value stored,
// so copies taken earlier (the main window's gates) follow the save.
class Avisos : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void gravado(const QString &coluna, const QString &valor);
};
Avisos &avisos();

} // namespace parametros
