#pragma once
#include "database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace db {

class DataControl;

// A row as a window read it: the columns it shows and writes, by key.
// Taken when the window loads, compared inside the save's unit of work.
struct RowSnapshot {
    QString table;
    QString keyColumn;
    QVariant key;
    QStringList columns;
    QVariantList values; // as the file gave them; empty when the row was not there
    bool found = false;
    // Every row whose keyColumn holds key, in order (a claim's third
    // parties): values hold them one after another.
    bool many = false;
    QString order;

    // Rows held (one for a row found, none when it was not there).
    qsizetype rows() const { return columns.isEmpty() ? 0 : values.size() / columns.size(); }
    // A column's value in row `row`; invalid for a column not read.
    QVariant value(const QString &column, qsizetype row = 0) const
    {
        const qsizetype i = columns.indexOf(column);
        return i < 0 ? QVariant() : values.value(row * columns.size() + i);
    }
};

// Reads a row's columns as they stand now (outside or inside a unit); no
// columns: all of them.
RowSnapshot readRow(Connection &c, const QString &table, const QString &keyColumn, const QVariant &key,
                    const QStringList &columns = {});
// Reads every row whose column holds key (dependent rows), in order.
RowSnapshot readRows(Connection &c, const QString &table, const QString &column, const QVariant &key,
                     const QString &order, const QStringList &columns = {});

// What a write relies on, read again inside the write's own unit of work
// (after BEGIN IMMEDIATE, so no other workstation can change it before the
// commit). Every check after the first refusal is skipped; the caller rolls
// back and shows refusal(). Workstations share one file: a window never
// trusts what it read when it opened.
//
//   db::Transaction t(c);
//   db::Guard g(c, QStringLiteral("o seguro não foi gravado"));
//   g.exists("clientes", "codigo", cliente, QStringLiteral("O cliente foi excluído"));
//   if (!g.ok()) -> rollback, show g.refusal()
class Guard {
public:
    // notWritten ends each "gone" refusal: "o seguro não foi gravado".
    explicit Guard(Connection &c, QString notWritten = QStringLiteral("nada foi gravado"));

    // The row the write points to is still there. gone: "O cliente foi excluído"
    // → "O cliente foi excluído por outra estação; o seguro não foi gravado."
    bool exists(const QString &table, const QString &keyColumn, const QVariant &key, const QString &gone);
    // The same, only when the reference is set (a Null, 0 or empty key
    // points to nothing and is left to the window's own rules).
    bool existsIfSet(const QString &table, const QString &keyColumn, const QVariant &key, const QString &gone);
    // The row still holds what the window read. what: "A comissão foi alterada"
    // → "A comissão foi alterada por outra estação; nada foi gravado."
    // A row deleted meanwhile is refused as deleted by another workstation.
    // notDone names what was not done instead ("a linha não foi excluída").
    bool unchanged(const RowSnapshot &loaded, const QString &what,
                   const QString &notDone = QStringLiteral("nada foi gravado"));
    // The last statement changed at least one row: "0 rows changed" is a
    // refusal, never a success.
    bool touched(const QString &refusal);
    // Any other refusal found by the caller inside the unit.
    void refuse(const QString &refusal, bool changedElsewhere = true);
    // A list's own write inside the unit (update, addNew, deleteCurrent):
    // its failure becomes the refusal, another workstation's change when
    // the list says so, else an error. Returns written.
    bool listWrote(const DataControl &list, bool written);

    bool ok() const { return m_refusal.isEmpty() && m_error.isEmpty(); }
    // The Portuguese text to show; empty while ok().
    QString refusal() const { return m_refusal.isEmpty() ? m_error : m_refusal; }
    // The refusal is another workstation's change (the window may offer to
    // read the row again), not an engine error.
    bool changedElsewhere() const { return !m_refusal.isEmpty() && m_changed; }

private:
    bool count(const QString &sql, const QVariantList &params, qint64 *n);
    Connection &m_conn;
    QString m_notWritten;
    QString m_refusal;
    QString m_error;
    bool m_changed = false;
};

// How a guarded write ended: written, or why not.
struct Written {
    bool ok = false;
    // The Portuguese text to show when !ok: the guard's refusal or the
    // engine's error.
    QString refusal;
    // The refusal is another workstation's change (ui::recusaGravacao then
    // says it as such, and may offer to read the row again).
    bool changedElsewhere = false;
    explicit operator bool() const { return ok; }
    // For writers that answer through out-parameters (either may be null):
    // fills them and returns ok.
    bool into(QString *refusalOut, bool *changedElsewhereOut) const
    {
        if (refusalOut)
            *refusalOut = refusal;
        if (changedElsewhereOut)
            *changedElsewhereOut = changedElsewhere;
        return ok;
    }
};

// Every guarded write: BEGIN IMMEDIATE (a savepoint inside a unit already
// open), work's checks and writes with one Guard, then commit. work returns
// false when a check refused or a statement failed; the unit is then rolled
// back whole and nothing is written. notWritten as for Guard.
Written guardedWrite(Connection &c, const QString &notWritten, const std::function<bool(Guard &)> &work);
inline Written guardedWrite(Connection &c, const std::function<bool(Guard &)> &work)
{
    return guardedWrite(c, QStringLiteral("nada foi gravado"), work);
}

} // namespace db
