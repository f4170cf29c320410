/*
 * Runs a unit of writes in a transaction and refuses it when the rows it depends on were deleted
 * or changed meanwhile. readRow() and readRows() take a snapshot when data is loaded; later
 * guardedWrite() opens the transaction and hands the work a Guard, whose unchanged() reads the
 * same rows again and compares. A failed check leaves a refusal or a read error in the Guard, and
 * the checks that follow stop at ok(). guardedWrite() then turns that state into the text that
 * finish() and the caller get.
 */
#include "guard.h"
#include "datacontrol.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace db {

namespace {

// Blank text and any text that reads as zero ("0", "0.00") mean no reference; a text that is no
// number, such as "A1", is a set key.
bool isSet(const QVariant &key)
{
    if (key.isNull() || !key.isValid())
        return false;
    const QString text = key.toString().trimmed();
    if (text.isEmpty())
        return false;
    bool number = false;
    const double v = text.toDouble(&number);
    return !number || v != 0;
}

// Values as read through the same path compare exactly; a number read as
// an integer and as a real (1 and 1.0) is the same value.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    const int ta = a.typeId();
    const int tb = b.typeId();
    const bool na = ta == QMetaType::LongLong || ta == QMetaType::Int || ta == QMetaType::Double;
    const bool nb = tb == QMetaType::LongLong || tb == QMetaType::Int || tb == QMetaType::Double;
    if (na && nb)
        return a.toDouble() == b.toDouble();
    // Bytes are compared before text, because decoding could make different bytes look the same.
    if (ta == QMetaType::QByteArray || tb == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

} // namespace

namespace {

// The snapshot is both the request and the result: rows are appended to s.values, so it must
// arrive empty.
RowSnapshot read(Connection &c, RowSnapshot s)
{
    QStringList names;
    for (const QString &col : std::as_const(s.columns))
        names.append(quotedName(col));
    QString sql = QStringLiteral("select %1 from %2 where %3 = ?")
                      .arg(names.isEmpty() ? QStringLiteral("*") : names.join(QStringLiteral(", ")), quotedName(s.table),
                           quotedName(s.keyColumn));
    // Values are later compared by position, so both reads need the same row order.
    if (s.many)
        sql += QStringLiteral(" order by ") + quotedName(s.order);
    QSqlQuery q = c.query(sql, {s.key});
    if (c.failed())
        return s;
    const QSqlRecord r = q.record();
    // The names behind "*" are kept, so a second read asks for the same columns in the same order.
    if (s.columns.isEmpty()) {
        for (int i = 0; i < r.count(); ++i)
            s.columns.append(r.fieldName(i));
    }
    // A set of rows counts as found even when empty, so rows added later show up as a difference
    // and not as a missing record.
    s.found = s.many;
    while (q.next()) {
        s.found = true;
        // Rows lie end to end in one list: with three columns, the second row starts at index 3.
        for (int i = 0; i < s.columns.size(); ++i)
            s.values.append(q.value(i));
        if (!s.many)
            break;
    }
    return s;
}

} // namespace

RowSnapshot readRow(Connection &c, const QString &table, const QString &keyColumn, const QVariant &key,
                    const QStringList &columns)
{
    return read(c, RowSnapshot{table, keyColumn, key, columns, {}, false, false, {}});
}

RowSnapshot readRows(Connection &c, const QString &table, const QString &column, const QVariant &key,
                     const QString &order, const QStringList &columns)
{
    return read(c, RowSnapshot{table, column, key, columns, {}, false, true, order});
}

Guard::Guard(Connection &c, QString notWritten)
    : m_conn(c)
    , m_notWritten(std::move(notWritten))
{
}

bool Guard::count(const QString &sql, const QVariantList &params, qint64 *n)
{
    const QVariant v = m_conn.scalar(sql, params);
    // A query that gives no value is an error even if the connection reports none; *n is then left
    // untouched.
    if (m_conn.failed() || !v.isValid()) {
        m_error = m_conn.lastError().isEmpty() ? QStringLiteral("Não foi possível ler o arquivo de dados.")
                                               : m_conn.lastError();
        return false;
    }
    *n = v.toLongLong();
    return true;
}

bool Guard::exists(const QString &table, const QString &keyColumn, const QVariant &key, const QString &gone)
{
    if (!ok())
        return false;
    qint64 n = 0;
    if (!count(QStringLiteral("select count(*) from %1 where %2 = ?").arg(quotedName(table), quotedName(keyColumn)), {key}, &n))
        return false;
    if (n == 0)
        refuse(gone + QStringLiteral(" por outra estação; ") + m_notWritten + u'.');
    return ok();
}

bool Guard::existsIfSet(const QString &table, const QString &keyColumn, const QVariant &key, const QString &gone)
{
    // An unset key has nothing to look up, but an earlier failure must still come back as false.
    return isSet(key) ? exists(table, keyColumn, key, gone) : ok();
}

bool Guard::unchanged(const RowSnapshot &loaded, const QString &what, const QString &notDone)
{
    if (!ok())
        return false;
    // Keeps the table, key, columns and order of the first read and drops its results, which
    // read() would otherwise append to.
    RowSnapshot again = loaded;
    again.values.clear();
    again.found = false;
    const RowSnapshot now = read(m_conn, again);
    if (m_conn.failed()) {
        m_error = m_conn.lastError();
        return false;
    }
    if (!now.found) {
        refuse(QStringLiteral("O registro foi excluído por outra estação; ") + notDone + u'.');
        return false;
    }
    if (!loaded.found) // the window read nothing to compare with
        return true;
    // With both ends given, lists of different length are unequal, so an added or removed row
    // counts as a change.
    if (!std::equal(loaded.values.begin(), loaded.values.end(), now.values.begin(), now.values.end(), sameValue)) {
        refuse(what + QStringLiteral(" por outra estação; ") + notDone + u'.');
        return false;
    }
    return true;
}

bool Guard::touched(const QString &refusal)
{
    if (!ok())
        return false;
    if (m_conn.changes() == 0)
        refuse(refusal);
    return ok();
}

namespace {
// A write that failed without saying why.
QString notAccepted()
{
    return QStringLiteral("O arquivo de dados não aceitou a gravação.");
}
} // namespace

bool Guard::listWrote(const DataControl &list, bool written)
{
    // An earlier failure keeps its own reason. A list turned down as changed becomes a refusal;
    // any other failure is an error.
    if (!written && ok()) {
        if (list.refusedAsChanged())
            refuse(list.lastError());
        else
            m_error = list.lastError().isEmpty() ? notAccepted() : list.lastError();
    }
    return written && ok();
}

void Guard::refuse(const QString &refusal, bool changedElsewhere)
{
    // The first refusal stays, together with its own changed flag.
    if (!m_refusal.isEmpty())
        return;
    m_refusal = refusal;
    m_changed = changedElsewhere;
}

Written guardedWrite(Connection &c, const QString &notWritten, const std::function<bool(Guard &)> &work)
{
    Written r;
    Transaction unit(c);
    Guard g(c, notWritten);
    // A work that returns true after ignoring a failed check is still refused.
    if (unit.ok() && (!work(g) || !g.ok())) {
        // The Guard's reason comes first, then the connection's error, then a general text, so
        // failed work never reaches finish() with an empty refusal.
        r.refusal = !g.ok() ? g.refusal() : c.lastError();
        if (r.refusal.isEmpty())
            r.refusal = notAccepted();
    }
    r.ok = unit.finish(r.refusal);
    r.changedElsewhere = !r.ok && g.changedElsewhere();
    return r;
}

} // namespace db
