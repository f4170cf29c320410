/*
 * Reads a line-based table declaration and a file of row statements into a Schema, then turns that
 * into SQL for a given version. parse fills the tables, indexes and version sections once for the
 * shared shipped() instance. createStatements and rowStatements keep what is no newer than the
 * asked version, and createDataFile runs both lists into a temporary file that is renamed into
 * place. updateOwnIndexes takes the index statements of the same list to bring an open database's
 * indexes into line, telling its own from others by the "ix_" prefix.
 */
#include "schema.h"

#include "database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

QString readResource(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Compares as text, character by character, so the order holds between versions with the same
// number of digits in each part: "2.10" is at most "2.11".
bool versionAtMost(const QString &since, const QString &version)
{
    return since.compare(version) <= 0;
}

// Splits SQL text into statements at semicolons outside quotes, noting the
// "-- since X" section each statement belongs to.
QList<SchemaRows> splitRows(const QString &text)
{
    QList<SchemaRows> sections;
    // Statements ahead of the first "since" line belong to 2.10, the same version parse gives a
    // table that names none.
    SchemaRows current{QStringLiteral("2.10"), {}};
    QString stmt;
    bool inQuote = false;
    static const QRegularExpression sinceRe(QStringLiteral("^--\\s*since\\s+(\\d+\\.\\d+)"));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Dashes inside a quoted text are data, so they count as a comment only outside quotes.
        if (!inQuote && c == u'-' && i + 1 < text.size() && text.at(i + 1) == u'-') {
            qsizetype end = text.indexOf(u'\n', i);
            if (end < 0)
                end = text.size();
            const auto m = sinceRe.match(text.mid(i, end - i));
            if (m.hasMatch()) {
                // A section is stored only when it has statements, so two "since" lines in a row
                // leave no empty entry for the first.
                if (!current.statements.isEmpty())
                    sections.append(current);
                current = SchemaRows{m.captured(1), {}};
            }
            // Leaves i on the line break, which the loop's own step then passes over; at the end
            // of the text it ends the loop.
            i = end;
            continue;
        }
        // A doubled quote inside a text flips the flag twice and leaves it as it was: in 'd''água;
        // x' the semicolon is still quoted and splits nothing.
        if (c == u'\'')
            inQuote = !inQuote;
        if (c == u';' && !inQuote) {
            if (!stmt.trimmed().isEmpty())
                current.statements.append(stmt.trimmed());
            stmt.clear();
            continue;
        }
        stmt.append(c);
    }
    if (!current.statements.isEmpty())
        sections.append(current);
    return sections;
}

} // namespace

// The four types without a branch of their own (text, memo, date and datetime) are all stored as
// TEXT; a text's width does not reach the SQL.
QString SchemaColumn::sqlType() const
{
    if (type == QLatin1String("key"))
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    if (type == QLatin1String("integer"))
        return QStringLiteral("INTEGER");
    if (type == QLatin1String("real"))
        return QStringLiteral("REAL");
    return QStringLiteral("TEXT");
}

// Ignores case, as SQLite does for column names. The pointer is into this table's own list, so it
// holds only while the table lives and its columns are unchanged.
const SchemaColumn *SchemaTable::column(const QString &n) const
{
    for (const SchemaColumn &c : columns) {
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const SchemaTable *Schema::table(const QString &n) const
{
    for (const SchemaTable &t : m_tables) {
        if (t.name.compare(n, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

const SchemaColumn *Schema::column(const QString &tableName, const QString &columnName) const
{
    const SchemaTable *t = table(tableName);
    return t ? t->column(columnName) : nullptr;
}

// Parsed on the first call and kept for the life of the program; the static's initialisation runs
// once even when threads call together. A declaration that does not parse ends the program, as
// error stays empty only when every line was understood.
const Schema &Schema::shipped()
{
    static const Schema s = [] {
        QString err;
        Schema parsed = parse(readResource(QStringLiteral(":/data/schema.txt")),
                              readResource(QStringLiteral(":/data/rows.sql")), &err);
        if (!err.isEmpty())
            qFatal("data/schema.txt: %s", qPrintable(err));
        return parsed;
    }();
    return s;
}

// Goes on after a bad line and still returns what it read, so a caller has to look at error to
// know whether the result is complete.
Schema Schema::parse(const QString &declaration, const QString &rows, QString *error)
{
    Schema s;
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    const QStringList lines = declaration.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        if (line.trimmed().isEmpty())
            continue;
        // Only a leading space makes a column line; a line starting with a tab is taken as
        // unindented.
        const bool indented = line.startsWith(u' ');
        QStringList w = line.trimmed().split(ws);
        // Keeps the first failure only, and only if the caller's string came in empty. Lines are
        // counted from 1.
        auto fail = [&](const QString &why) {
            if (error && error->isEmpty())
                *error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
        };
        QString since;
        QString defaultValue;
        const qsizetype si = w.indexOf(QStringLiteral("since"));
        const qsizetype di = w.indexOf(QStringLiteral("default"));
        // The default takes the rest of the line and is cut off first, so "since" has to stand
        // before it. "price real since 2.11 default 0" gives the default "0", then since "2.11",
        // and leaves "price real" as the words the branches below count.
        if (di >= 0 && di + 1 < w.size()) {
            defaultValue = w.mid(di + 1).join(u' ');
            w = w.mid(0, di);
        }
        if (si >= 0 && si + 1 < w.size()) {
            since = w[si + 1];
            w.remove(si, 2);
        }
        // A column without a version takes that of the table above it, so it appears together with
        // its table.
        if (since.isEmpty())
            since = (indented && !s.m_tables.isEmpty()) ? s.m_tables.last().since : QStringLiteral("2.10");
        if (!indented && w.value(0) == QLatin1String("table") && w.size() == 2) {
            s.m_tables.append(SchemaTable{w[1], since, {}});
        } else if (!indented && w.value(0) == QLatin1String("index")
                   && (w.size() == 3 || (w.size() == 5 && w[3] == QLatin1String("collate")))) {
            // Columns are separated by commas without spaces, since a space would make another
            // word. value(4) is the name after "collate", or empty in the three-word form.
            s.m_indexes.append(SchemaIndex{w[1], w[2].split(u','), w.value(4)});
        } else if (indented && !s.m_tables.isEmpty() && w.size() >= 2) {
            SchemaColumn c{w[0], w[1], 0, since, defaultValue};
            // With "since" and "default" already removed, the third word can only be the width;
            // toInt gives 0 when it is absent.
            if (c.type == QLatin1String("text"))
                c.width = w.value(2).toInt();
            static const QStringList types{"key", "integer", "real", "text", "memo", "date", "datetime"};
            if (!types.contains(c.type))
                fail(QStringLiteral("unknown type %1").arg(c.type));
            s.m_tables.last().columns.append(c);
        } else {
            fail(QStringLiteral("cannot read \"%1\"").arg(lines[n].trimmed()));
        }
    }
    s.m_rows = splitRows(rows);
    return s;
}

// Tables come before indexes, because an index can only be created on a table that exists.
QStringList Schema::createStatements(const QString &version) const
{
    QStringList out;
    for (const SchemaTable &t : m_tables) {
        if (!versionAtMost(t.since, version))
            continue;
        QStringList cols;
        for (const SchemaColumn &c : t.columns) {
            if (!versionAtMost(c.since, version))
                continue;
            // The default goes into the SQL as written in the declaration, so a text default must
            // carry its own quotes there.
            QString def = QStringLiteral("\"%1\" %2").arg(c.name, c.sqlType());
            if (!c.defaultValue.isEmpty())
                def += QStringLiteral(" DEFAULT ") + c.defaultValue;
            cols.append(def);
        }
        out.append(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(t.name, cols.join(QStringLiteral(", "))));
    }
    for (const SchemaIndex &ix : m_indexes) {
        const SchemaTable *t = table(ix.table);
        if (!t || !versionAtMost(t->since, version))
            continue;
        // An index is left out as a whole if even one of its columns is unknown or newer than the
        // version.
        bool present = true;
        for (const QString &c : ix.columns) {
            const SchemaColumn *col = t->column(c);
            present = present && col && versionAtMost(col->since, version);
        }
        if (!present)
            continue;
        QStringList quoted;
        const QString collate = ix.collation.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + ix.collation;
        // The collation is repeated after each column, since in SQL it applies to one column and
        // not to the whole index.
        for (const QString &c : ix.columns)
            quoted.append(QLatin1Char('"') + c + QLatin1Char('"') + collate);
        // A collation names its index apart, so a file with the binary one
        // has it replaced at start-up.
        const QString name = ix.columns.join(u'_') + (ix.collation.isEmpty() ? QString() : u'_' + ix.collation);
        out.append(QStringLiteral("CREATE INDEX \"ix_%1_%2\" ON \"%1\" (%3)")
                       .arg(ix.table, name, quoted.join(QStringLiteral(", "))));
    }
    return out;
}

QStringList Schema::rowStatements(const QString &version) const
{
    QStringList out;
    for (const SchemaRows &r : m_rows) {
        if (versionAtMost(r.since, version))
            out += r.statements;
    }
    return out;
}

// Never writes over an existing file. The database is built under a temporary name beside the
// target, so path only appears once the schema and rows are committed.
bool Schema::createDataFile(const QString &path, const QString &version, QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("%1 already exists").arg(path));
    const QString temp = path + QStringLiteral(".novo");
    // A temporary file left by an interrupted run would already hold tables, and the CREATE
    // statements would fail on it.
    QFile::remove(temp);
    {
        // Creates the file empty, which SQLite accepts as a new database; a place that cannot be
        // written fails here with the file's own error text.
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly))
            return fail(f.errorString());
    }
    // An empty file is refused by Connection::open, so build the schema
    // through a plain SQLite connection first.
    {
        const QString name = QStringLiteral("dalmor_maker");
        {
            QSqlDatabase maker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            maker.setDatabaseName(temp);
            bool ok = maker.open();
            QSqlQuery q(maker);
            // One transaction covers all the statements, which spares SQLite a commit to disk for
            // each.
            ok = ok && q.exec(QStringLiteral("begin"));
            QString failed;
            // After the first failure ok stays false and the remaining statements are skipped, so
            // failed names the one that broke. It stays empty when open, begin or commit failed.
            for (const QString &sql : createStatements(version) + rowStatements(version)) {
                if (ok && !q.exec(sql)) {
                    ok = false;
                    failed = sql + QStringLiteral(": ") + q.lastError().text();
                }
            }
            ok = ok && q.exec(QStringLiteral("commit"));
            q.finish();
            maker.close();
            if (!ok) {
                QSqlDatabase::removeDatabase(name);
                QFile::remove(temp);
                return fail(failed.isEmpty() ? QStringLiteral("cannot write %1").arg(temp) : failed);
            }
        }
        // Comes after the inner block so that maker and q are already destroyed; Qt wants no
        // handle left on a connection when it is removed.
        QSqlDatabase::removeDatabase(name);
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        return fail(QStringLiteral("cannot rename %1").arg(temp));
    }
    return true;
}

bool Schema::isOwnIndexName(const QString &name)
{
    return name.startsWith(QLatin1String("ix_"));
}

// Compares by name alone, which works because a name carries the table, columns and collation:
// when ix_t_nome becomes ix_t_nome_ptbr, the old one is dropped and the new one created. Indexes
// without the "ix_" prefix are left alone.
bool updateOwnIndexes(Connection &c, QString *error)
{
    QStringList wanted;
    QStringList names;
    for (const QString &sql : Schema::shipped().createStatements(Schema::currentVersion())) {
        static const QRegularExpression index(QStringLiteral("^CREATE INDEX \"([^\"]+)\""));
        const QRegularExpressionMatch m = index.match(sql);
        if (m.hasMatch()) {
            wanted.append(sql);
            names.append(m.captured(1));
        }
    }
    QStringList present;
    // Indexes SQLite makes itself for UNIQUE or PRIMARY KEY have a null sql and cannot be dropped,
    // so they are filtered out.
    QSqlQuery q = c.query(QStringLiteral("select name from sqlite_master where type = 'index' and sql is not null"));
    while (q.next())
        present.append(q.value(0).toString());
    // next() returns false both at the end and on an error; without this check a broken read would
    // pass for a short list of indexes.
    if (c.failed()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    q.finish();
    QStringList changes;
    for (const QString &name : std::as_const(present)) {
        if (Schema::isOwnIndexName(name) && !names.contains(name))
            changes.append(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quotedName(name)));
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        // mid(13) cuts off "CREATE INDEX " (6 + 1 + 5 + 1 characters), leaving the quoted name and
        // the rest of the statement.
        if (!present.contains(names[i]))
            changes.append(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + wanted[i].mid(13));
    }
    if (changes.isEmpty())
        return true;
    // Drops and creations succeed or fail together, so a failed creation does not leave the file
    // without the index it was to replace.
    Transaction t(c);
    bool done = t.ok();
    for (qsizetype i = 0; done && i < changes.size(); ++i)
        done = c.exec(changes[i]);
    if (done && t.commit())
        return true;
    if (error)
        *error = t.lastError();
    t.rollback();
    return false;
}

} // namespace db
