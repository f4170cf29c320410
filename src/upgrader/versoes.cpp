/*
 * Works out which version steps a data file still needs and runs each one from the shipped schema.
 * le_versao classes the file, passos_para gives the steps after its version, and the caller hands
 * them one by one, in order, to atualiza_versao. Order matters, since a step adds columns to
 * tables that earlier steps brought. Error texts come from the connection's last engine code, so
 * motivo has to be called right after the call that failed.
 */
#include "versoes.h"

#include "platform/db/arquivo.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

#include <QSqlQuery>
#include <sqlite3.h>

namespace quorel {

namespace {

// Oldest first: passos_para cuts this list by position, so a new version belongs at the end.
const QStringList Passos{QStringLiteral("2.11"), QStringLiteral("2.12"), QStringLiteral("2.13"),
                         QStringLiteral("2.14"), QStringLiteral("2.15"), QStringLiteral("2.16")};

// Why the engine refused, in the user's words.
QString motivo(db::Connection &c)
{
    // With no handle there is no engine code to ask for, and the failure is described as a file
    // that cannot be opened.
    const int codigo = c.handle() ? sqlite3_extended_errcode(c.handle()) : SQLITE_CANTOPEN;
    // The low byte of an extended code is its primary code. SQLITE_ERROR is the general one SQLite
    // gives for a table that already exists or a column that is missing.
    if ((codigo & 0xff) == SQLITE_ERROR)
        return QStringLiteral("o arquivo não tem a estrutura esperada (uma tabela ou coluna desta versão já existe nele, "
                              "ou falta uma das versões anteriores)");
    return db::describeError(codigo);
}

bool executa(db::Connection &c, const QString &sql, QString *erro)
{
    if (c.exec(sql))
        return true;
    *erro = motivo(c);
    return false;
}

// The tables the version brings, whole; the columns it adds to older
// tables; then the indexes that are complete from this version on.
bool cria_campos(db::Connection &c, const QString &versao, QString *erro)
{
    const db::Schema &s = db::Schema::shipped();
    const QStringList estrutura = s.createStatements(versao);
    // Versions are compared as text, which orders them rightly while they have the same length;
    // 2.9 would sort after 2.16.
    for (const db::SchemaTable &t : s.tables()) {
        if (t.since == versao) {
            // The space and bracket after the name keep a table from matching another whose name
            // merely begins the same.
            const QString inicio = QStringLiteral("CREATE TABLE %1 (").arg(db::quotedName(t.name));
            for (const QString &sql : estrutura) {
                if (sql.startsWith(inicio) && !executa(c, sql, erro))
                    return false;
            }
        } else if (t.since < versao) {
            for (const db::SchemaColumn &col : t.columns) {
                if (col.since == versao && !cria_campo(c, t.name, col)) {
                    *erro = motivo(c);
                    return false;
                }
            }
        }
    }
    // Indexes come last because they may cover columns added just above. Those made by earlier
    // steps are passed over by name. The 13 characters cut off are "CREATE INDEX " with its final
    // space.
    for (const QString &sql : estrutura) {
        if (sql.startsWith(QLatin1String("CREATE INDEX "))
            && !executa(c, QStringLiteral("CREATE INDEX IF NOT EXISTS ") + sql.mid(13), erro))
            return false;
    }
    return true;
}

// The rows and values the version brings; the stamp comes after them.
bool atualiza_dados(db::Connection &c, const QString &versao, QString *erro)
{
    for (const db::SchemaRows &r : db::Schema::shipped().rows()) {
        if (r.since != versao)
            continue;
        for (const QString &sql : r.statements) {
            if (!executa(c, sql, erro))
                return false;
        }
    }
    // The client lists order and search by the folded name without its
    // leading blanks, kept beside it, as the program writes it.
    if (versao == QLatin1String("2.16")
        && !executa(c, QStringLiteral("update clientes set nomeordem = fold(ltrim(nome, ' '))"), erro))
        return false;
    // Stamped in the same transaction as the rows. The next run starts after the stored version,
    // so a stamp kept without its rows would make that run skip them.
    if (!c.exec(QStringLiteral("update parametros set versao = ?"), {versao})) {
        *erro = motivo(c);
        return false;
    }
    return true;
}

} // namespace

QStringList passos_para(const QString &versao, bool *conhecida)
{
    const QString v = versao.left(4);
    *conhecida = true;
    // A file that stores 2.10 already has the version column, unlike one classed SemColuna, and
    // starts at 2.12 instead of 2.11.
    if (v == QLatin1String("2.10"))
        return Passos.mid(1);
    const qsizetype i = Passos.indexOf(v);
    if (i < 0) {
        *conhecida = false;
        return {};
    }
    // 2.14 is at index 3, so the list from index 4 is 2.15 and 2.16. For 2.16 it is empty while
    // conhecida stays true, which is how the caller tells an up-to-date file from an unknown one.
    return Passos.mid(i + 1);
}

QStringList todos_os_passos()
{
    return Passos;
}

Versao le_versao(db::Connection &c)
{
    Versao v;
    const QVariant tem = c.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'parametros'"));
    if (c.failed() || tem.toInt() == 0) {
        v.motivo = c.failed() ? motivo(c) : QStringLiteral("não tem a tabela de parâmetros da corretora");
        return v;
    }
    if (!c.hasColumn(QStringLiteral("parametros"), QStringLiteral("versao"))) {
        // Without the column, a single one of these tables is enough to make the layout unknown
        // rather than old. texto stays empty then.
        const QVariant novas = c.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name in "
                                                       "('coberturas', 'grades', 'licencia', 'seguroscob')"));
        v.tipo = novas.toInt() == 0 ? Versao::SemColuna : Versao::Desconhecida;
        return v;
    }
    QSqlQuery q = c.query(QStringLiteral("select versao from parametros"));
    if (c.failed()) {
        v.motivo = motivo(c);
        return v;
    }
    // Stays so for no row, a Null or a version not in the list. passos_para is called just for its
    // flag, so the known versions are listed in one place.
    v.tipo = Versao::Desconhecida;
    if (q.next() && !q.value(0).isNull()) {
        v.texto = q.value(0).toString();
        bool conhecida = false;
        passos_para(v.texto, &conhecida);
        if (conhecida)
            v.tipo = Versao::Lida;
    }
    return v;
}

bool cria_campo(db::Connection &c, const QString &tabela, const db::SchemaColumn &coluna)
{
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(db::quotedName(tabela), db::quotedName(coluna.name), coluna.sqlType());
    // The default goes in as SQL text, so the schema must hold it as a ready literal. SQLite gives
    // it to the rows already in the table.
    if (!coluna.defaultValue.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + coluna.defaultValue;
    return c.exec(sql);
}

bool atualiza_versao(db::Connection &c, const QString &versao, QString *erro)
{
    db::Transaction t(c);
    if (!t.ok()) {
        *erro = motivo(c);
        return false;
    }
    // The helpers fill erro before the return ends the uncommitted transaction, so it describes
    // the statement that failed and not the rollback.
    if (!cria_campos(c, versao, erro) || !atualiza_dados(c, versao, erro))
        return false;
    if (!t.commit()) {
        *erro = motivo(c);
        return false;
    }
    return true;
}

} // namespace quorel
