#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace db {

class Connection;

// The data file's structure as declared in data/schema.txt, each table and
// column with the file version that added it, and the rows that come with
// the file (data/rows.sql), grouped by the version that added them.
struct SchemaColumn {
    QString name;
    QString type;     // key, integer, real, text, memo, date, datetime
    int width = 0;    // for text: the most characters the box takes
    QString since;
    QString defaultValue;
    QString sqlType() const;
    bool isDate() const { return type == QLatin1String("date") || type == QLatin1String("datetime"); }
    bool isNumber() const
    {
        return type == QLatin1String("integer") || type == QLatin1String("real") || type == QLatin1String("key");
    }
};

struct SchemaTable {
    QString name;
    QString since;
    QList<SchemaColumn> columns;
    const SchemaColumn *column(const QString &name) const;
};

struct SchemaIndex {
    QString table;
    QStringList columns;
    QString collation; // of every column; empty: binary
};

struct SchemaRows {
    QString since;
    QStringList statements;
};

class Schema {
public:
    static const Schema &shipped(); // the declaration built into the program
    static Schema parse(const QString &declaration, const QString &rows, QString *error = nullptr);

    static QString currentVersion() { return QStringLiteral("2.16"); }

    const QList<SchemaTable> &tables() const { return m_tables; }
    const SchemaTable *table(const QString &name) const;
    // Null when the table or the column is not declared.
    const SchemaColumn *column(const QString &table, const QString &column) const;
    const QList<SchemaIndex> &indexes() const { return m_indexes; }
    const QList<SchemaRows> &rows() const { return m_rows; }

    // Statements that build an empty file of the given version, then the
    // statements that fill it with the rows of that version.
    QStringList createStatements(const QString &version) const;
    QStringList rowStatements(const QString &version) const;

    // Creates a new data file of the given version at path. Refuses to touch
    // an existing file; writes beside it and renames, so the file is whole or absent.
    bool createDataFile(const QString &path, const QString &version = currentVersion(),
                        QString *error = nullptr) const;

    // The names the program gives its own indexes: the speed indexes it
    // creates, drops and renames as its queries change.
    static bool isOwnIndexName(const QString &name);

private:
    QList<SchemaTable> m_tables;
    QList<SchemaIndex> m_indexes;
    QList<SchemaRows> m_rows;
};

// Brings the file's own indexes to this program's: creates those missing
// and drops the ones an earlier program made that no query uses now. They
// hold no data, so a file of the same version made by an earlier program
// needs no upgrade. False and the error when the file cannot be written
// now (read-only, or another workstation writing): nothing is changed.
bool updateOwnIndexes(Connection &c, QString *error = nullptr);

} // namespace db
