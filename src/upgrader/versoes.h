#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Connection;
struct SchemaColumn;
} // namespace db

// The version steps of the data file, 2.11 to 2.16. Each step is one
// transaction: its tables, its columns, its data and, last, its version
// stamp, so a step that fails leaves the file at the version before it and
// a later run does the whole step again. The structure of each version is
// the one data/schema.txt declares; its rows those of data/rows.sql.
namespace quorel {

// The steps a file of that version needs, in order. versionKnown is false
// for a version the upgrader does not know (no step runs then).
QStringList passos_para(const QString &versao, bool *conhecida);
// Every step, for a file under the product's earlier name.
QStringList todos_os_passos();

// How the version of a file is read, with what is known of it.
struct Versao {
    enum Tipo { Lida, SemColuna, Desconhecida, NaoEhDados } tipo = NaoEhDados;
    QString texto;      // the stored version (Lida, Desconhecida)
    QString motivo;     // why it cannot be read (NaoEhDados)
};
// Reads parametros.versao. A file whose parametros has no version column
// is of the layout before 2.11 when none of the 2.11 tables is there.
Versao le_versao(db::Connection &c);

// Adds one column to a table of the file (the declared type and default).
bool cria_campo(db::Connection &c, const QString &tabela, const db::SchemaColumn &coluna);

// Runs one step; false and *erro (the step's failure) when it was rolled back.
bool atualiza_versao(db::Connection &c, const QString &versao, QString *erro);

} // namespace quorel
