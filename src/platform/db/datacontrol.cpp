#include "datacontrol.h"

#include "dates.h"
#include "schema.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <cmath>

namespace db {

namespace {
constexpr int PageSize = 256;
constexpr int MaxPages = 64;
// A kept cursor holds a shared lock on the file; let it go this long after
// the last page was read, so other workstations can commit.
constexpr int CursorIdleMs = 250;

bool isTableName(const QString &source)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*$"));
    return re.match(source).hasMatch();
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The select without its final top-level "order by", when nothing
// (a limit) depends on the order: counting need not sort.
QString withoutOrder(const QString &sql)
{
    int depth = 0;
    bool quote = false;
    qsizetype orderAt = -1;
    static const QRegularExpression orderBy(QStringLiteral("^order\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'')
            quote = !quote;
        else if (quote)
            continue;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && (c == u'o' || c == u'O') && (i == 0 || sql.at(i - 1).isSpace())
                 && orderBy.match(QStringView(sql).mid(i)).hasMatch())
            orderAt = i;
    }
    if (orderAt < 0 || sql.mid(orderAt).contains(QLatin1String("limit"), Qt::CaseInsensitive))
        return sql;
    return sql.left(orderAt);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool schemaSaysDate(const QString &table, const QString &column)
{
    const SchemaColumn *c = Schema::shipped().column(table, column);
    return c && c->isDate();
}

bool schemaSaysNumber(const QString &table, const QString &column)
{
    const SchemaColumn *c = Schema::shipped().column(table, column);
    return c && c->isNumber();
}
} // namespace

DataControl::DataControl(QObject *parent)
    : QObject(parent)
{
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(CursorIdleMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, [this] { releaseCursor(); });
    m_releaseId = addReadCursorRelease([this] { releaseCursor(); });
    m_conn.setRollbackHandler([this] { reloadAfterRollback(); });
}

DataControl::~DataControl()
{
    removeReadCursorRelease(m_releaseId);
    m_cursor.reset();
}

void DataControl::releaseCursor() const
{
    m_releaseTimer.stop();
    m_cursor.reset();
    m_cursorRow = -1;
}

// What this control wrote inside a unit that was then rolled back is not
// in the file: read the list again and stay at the same position.
void DataControl::reloadAfterRollback()
{
    if (!m_wroteInUnit)
        return;
    m_wroteInUnit = false;
    const int pos = m_pos;
    refresh();
    if (recordCount() > 0)
        setPosition(std::clamp(pos, 0, recordCount() - 1));
}

// A unit that ended since this control last wrote in one no longer counts.
void DataControl::beginWrite()
{
    if (!m_conn.inUnit())
        m_wroteInUnit = false;
}

void DataControl::endWrite()
{
    if (m_conn.inUnit())
        m_wroteInUnit = true;
}

bool DataControl::setDatabaseName(const QString &path)
{
    releaseCursor();
    if (!m_conn.open(path))
        return fail(m_conn.lastError());
    return true;
}

void DataControl::setRecordSource(const QString &source, const QVariantList &params)
{
    m_source = source.trimmed();
    m_params = params;
    m_knownCount = -1;
}

QString DataControl::selectSql() const
{
    if (!m_sql.isEmpty())
        return m_sql;
    if (!isTableName(m_source))
        return m_source;
    // A table without an integer key is reached through its rowid.
    const QString key = const_cast<DataControl *>(this)->tableKeyColumn(m_source);
    if (key == QLatin1String("rowid"))
        return QStringLiteral("select rowid as \"_rowid\", * from %1").arg(quoted(m_source));
    return QStringLiteral("select * from %1").arg(quoted(m_source));
}

bool DataControl::fail(const QString &message)
{
    m_error = message;
    return false;
}

QString DataControl::tableKeyColumn(const QString &table)
{
    const QString lower = table.toLower();
    auto it = m_keyColumns.constFind(lower);
    if (it != m_keyColumns.constEnd())
        return *it;
    QString key = QStringLiteral("rowid");
    int pkColumns = 0;
    QString pkName;
    QString pkType;
    QSqlQuery q = m_conn.query(QStringLiteral("select name, type, pk from pragma_table_info(?)"), {table});
    while (q.next()) {
        if (q.value(2).toInt() > 0) {
            ++pkColumns;
            pkName = q.value(0).toString();
            pkType = q.value(1).toString();
        }
    }
    if (pkColumns == 1 && pkType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        key = pkName;
    m_keyColumns.insert(lower, key);
    return key;
}

bool DataControl::readMetadata(const QString &sql)
{
    m_fields.clear();
    QList<ResultColumn> columns;
    if (!m_conn.resultColumns(sql, &columns))
        return fail(m_conn.lastError());
    for (const ResultColumn &c : std::as_const(columns)) {
        Field f{c.name, c.table, c.column};
        if (f.name == QLatin1String("_rowid") && isTableName(m_source)) {
            f.table = m_source;
            f.column = QStringLiteral("rowid");
        }
        f.isDate = !f.table.isEmpty() && schemaSaysDate(f.table, f.column);
        m_fields.append(f);
    }
    if (m_mainTable.isEmpty()) {
        if (isTableName(m_source)) {
            m_mainTable = m_source;
        } else {
            for (const Field &f : std::as_const(m_fields)) {
                if (!f.table.isEmpty() && sameName(f.column, tableKeyColumn(f.table))) {
                    m_mainTable = f.table;
                    break;
                }
            }
        }
    }
    return true;
}

// Around a select, SQLite renames a second "codigo" of a join "codigo:1":
// those are the names an outer where must use.
void DataControl::readOuterNames()
{
    m_outerNames.clear();
    QList<ResultColumn> columns;
    if (m_conn.resultColumns(QStringLiteral("select * from (%1)").arg(m_sql), &columns)) {
        for (const ResultColumn &c : std::as_const(columns))
            m_outerNames.append(c.name);
    }
}

QString DataControl::outerName(int column) const
{
    return m_outerNames.size() == m_fields.size() ? m_outerNames.value(column) : m_fields.value(column).name;
}

// A row this control wrote or added must not turn up again, or shift the
// rows after it, when later pages are read from the changed file.
void DataControl::keepOutOfPages(const Row &r)
{
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (k < 0 || r.value(k).isNull())
        return;
    m_excluded.append(r.value(k));
    releaseCursor();
}

// A select of one table without a key of its own ("select * from
// parametros") gets that table's rowid in front, so its rows can be written.
QString DataControl::withRowid(const QString &sql)
{
    if (isTableName(m_source))
        return sql;
    static const QRegularExpression head(QStringLiteral("^\\s*select\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notRows(QStringLiteral("\\b(distinct|group\\s+by|union|intersect|except)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    if (!m.hasMatch() || notRows.match(sql).hasMatch())
        return sql;
    QString table;
    for (const Field &f : std::as_const(m_fields)) {
        if (f.table.isEmpty())
            continue;
        if (!table.isEmpty() && !sameName(table, f.table))
            return sql;
        table = f.table;
        if (sameName(f.column, QLatin1String("rowid")))
            return sql;
    }
    if (table.isEmpty() || tableKeyColumn(table) != QLatin1String("rowid"))
        return sql;
    const QString rewritten = QStringLiteral("select %1.rowid as \"_rowid\", ").arg(quoted(table))
        + sql.mid(m.capturedEnd());
    const QList<Field> before = m_fields;
    const QString mainTable = m_mainTable;
    if (readMetadata(rewritten))
        return rewritten;
    // The table goes by another name in the select: leave it read-only.
    m_fields = before;
    m_mainTable = mainTable;
    m_error.clear();
    return sql;
}

bool DataControl::refresh()
{
    m_error.clear();
    releaseCursor();
    m_pages.clear();
    m_pageUse.clear();
    m_added.clear();
    m_pinned.clear();
    m_excluded.clear();
    m_outerNames.clear();
    m_wroteInUnit = false;
    m_baseCount = 0;
    m_pos = -1;
    m_sql.clear();
    QString sql = selectSql();
    bool ok = readMetadata(sql);
    if (ok)
        sql = withRowid(sql);
    m_sql = sql;
    if (ok)
        readOuterNames();
    if (ok && m_knownCount >= 0) {
        m_baseCount = m_knownCount;
    } else if (ok) {
        const QVariant count = m_conn.scalar(QStringLiteral("select count(*) from (%1)").arg(withoutOrder(sql)), m_params);
        if (m_conn.failed())
            ok = fail(m_conn.lastError());
        else
            m_baseCount = count.toInt();
    }
    m_knownCount = -1;
    m_pos = recordCount() > 0 ? 0 : -1;
    if (m_model)
        m_model->reload();
    Q_EMIT reloaded();
    Q_EMIT currentChanged();
    return ok;
}

bool DataControl::fetchPage(int page) const
{
    auto *self = const_cast<DataControl *>(this);
    const int first = page * PageSize;
    const int end = std::min(first + PageSize, m_baseCount);
    // Pinned rows are left out of the select, so the select's offset is
    // the position less the pinned rows before it.
    const int offset = first - int(std::distance(m_pinned.begin(), m_pinned.lowerBound(first)));
    if (!m_cursor || m_cursorRow != offset) {
        releaseCursor();
        QVariantList params = m_params;
        QString sql = QStringLiteral("select * from (%1)").arg(selectSql());
        const int k = m_mainTable.isEmpty() ? -1 : self->keyField(m_mainTable);
        if (!m_excluded.isEmpty() && k >= 0) {
            QStringList marks;
            for (const QVariant &key : m_excluded) {
                marks.append(QStringLiteral("?"));
                params.append(key);
            }
            sql += QStringLiteral(" where %1 not in (%2)").arg(quoted(outerName(k)), marks.join(u','));
        }
        // From the top with nothing left out, the select runs as it is: a
        // wrapper with a limit can make SQLite sort a large list the slow way.
        if (offset == 0 && params.size() == m_params.size()) {
            sql = selectSql();
        } else {
            params.append(offset);
            sql += QStringLiteral(" limit -1 offset ?");
        }
        m_cursor = std::make_unique<QSqlQuery>(self->m_conn.query(sql, params));
        if (self->m_conn.failed()) {
            self->m_error = self->m_conn.lastError();
            m_cursor.reset();
            return false;
        }
        m_cursorRow = offset;
    }
    QList<Row> rows;
    rows.reserve(PageSize);
    const int columns = int(m_fields.size());
    bool more = true;
    for (int i = first; i < end && more; ++i) {
        if (m_pinned.contains(i)) {
            rows.append(Row()); // read from m_pinned
            continue;
        }
        more = m_cursor->next();
        if (!more) {
            if (m_cursor->lastError().isValid()) {
                self->m_error = m_cursor->lastError().text();
                releaseCursor();
                return false;
            }
            break;
        }
        Row r;
        r.reserve(columns);
        for (int c = 0; c < columns; ++c)
            r.append(m_cursor->value(c));
        rows.append(std::move(r));
        ++m_cursorRow;
    }
    if (!more || end >= m_baseCount)
        releaseCursor();
    else
        m_releaseTimer.start();
    if (m_pages.size() >= MaxPages && !m_pageUse.isEmpty())
        m_pages.remove(m_pageUse.takeFirst());
    m_pages.insert(page, std::move(rows));
    m_pageUse.removeAll(page);
    m_pageUse.append(page);
    return true;
}

const DataControl::Row *DataControl::row(int index) const
{
    if (index < 0 || index >= recordCount())
        return nullptr;
    if (index >= m_baseCount)
        return &m_added[index - m_baseCount];
    if (auto it = m_pinned.constFind(index); it != m_pinned.constEnd())
        return &*it;
    const int page = index / PageSize;
    if (!m_pages.contains(page) && !fetchPage(page))
        return nullptr;
    const QList<Row> &rows = m_pages[page];
    const int offset = index % PageSize;
    return offset < rows.size() ? &rows[offset] : nullptr;
}

void DataControl::dropCacheFrom(int index)
{
    const int page = index / PageSize;
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (it.key() >= page) {
            m_pageUse.removeAll(it.key());
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    releaseCursor();
}

void DataControl::setPosition(int pos)
{
    m_pos = std::clamp(pos, -1, recordCount());
    Q_EMIT currentChanged();
}

bool DataControl::setAbsolutePosition(int index)
{
    if (index < 0 || index >= recordCount())
        return false;
    setPosition(index);
    return true;
}

void DataControl::moveFirst() { setPosition(recordCount() > 0 ? 0 : -1); }
void DataControl::moveLast() { setPosition(recordCount() - 1); }
void DataControl::moveNext() { setPosition(eof() ? recordCount() : m_pos + 1); }
void DataControl::movePrevious() { setPosition(bof() ? -1 : m_pos - 1); }

int DataControl::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (sameName(m_fields[i].name, name))
            return i;
    }
    const qsizetype dot = name.indexOf(u'.');
    if (dot <= 0)
        return -1;
    return originField(name.left(dot), name.mid(dot + 1));
}

int DataControl::originField(const QString &table, const QString &column) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (sameName(m_fields[i].table, table) && sameName(m_fields[i].column, column))
            return i;
    }
    return -1;
}

QVariant DataControl::valueAt(int index, int column) const
{
    const Row *r = row(index);
    return r ? r->value(column) : QVariant();
}

QVariant DataControl::value(const QString &field) const
{
    const int c = fieldIndex(field);
    if (c < 0 || bof() || eof())
        return {};
    return valueAt(m_pos, c);
}

QString DataControl::text(const QString &field) const
{
    const int c = fieldIndex(field);
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    if (c >= 0 && m_fields[c].isDate)
        return dateFromStorage(v);
    return v.toString();
}

bool DataControl::findFirst(const QString &field, const QVariant &wanted)
{
    const int c = fieldIndex(field);
    if (c < 0)
        return fail(QStringLiteral("Campo %1 não encontrado.").arg(field));
    bool numeric = false;
    const double wantedNumber = wanted.toDouble(&numeric);
    for (int i = 0; i < recordCount(); ++i) {
        const QVariant v = valueAt(i, c);
        bool ok = false;
        const double n = v.toDouble(&ok);
        const bool match = (numeric && ok) ? n == wantedNumber
                                           : sameName(v.toString(), wanted.toString()) && !v.isNull();
        if (match) {
            setPosition(i);
            return true;
        }
    }
    return false;
}

bool DataControl::resolve(const QString &name, Target *t)
{
    const int idx = fieldIndex(name);
    if (idx >= 0 && !m_fields[idx].table.isEmpty()) {
        *t = {m_fields[idx].table, m_fields[idx].column};
        return true;
    }
    QString table = m_mainTable;
    QString column = name;
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0) {
        table = name.left(dot);
        column = name.mid(dot + 1);
    }
    if (table.isEmpty() || !m_conn.hasColumn(table, column))
        return fail(QStringLiteral("O campo %1 não pode ser gravado.").arg(name));
    *t = {table, column};
    return true;
}

bool DataControl::convert(const Target &t, const QVariant &in, QVariant *out)
{
    *out = in;
    if (schemaSaysNumber(t.table, t.column) && in.typeId() == QMetaType::QString) {
        // A number column takes numbers: an empty box is Null, and a text
        // the engine would keep as text ("1.234,56") is refused.
        const QString s = in.toString().trimmed();
        bool whole = false;
        bool ok = false;
        const qint64 i = s.toLongLong(&whole);
        const double n = s.toDouble(&ok);
        if (s.isEmpty())
            *out = QVariant();
        else if (whole)
            *out = i;
        else if (ok && std::isfinite(n))
            *out = n;
        else
            return fail(QStringLiteral("Valor inválido: %1").arg(in.toString()));
        return true;
    }
    if (!schemaSaysDate(t.table, t.column))
        return true;
    if (in.typeId() == QMetaType::QDate) {
        *out = toStorage(in.toDate());
        return true;
    }
    bool ok = true;
    *out = dateToStorage(in.toString(), &ok);
    if (!ok)
        return fail(QStringLiteral("Data inválida: %1").arg(in.toString()));
    return true;
}

void DataControl::rereadRow(Row *r)
{
    // Columns the select computes (a case, a join's text) follow the write.
    const int k = m_mainTable.isEmpty() ? -1 : keyField(m_mainTable);
    if (k < 0)
        return;
    QVariantList params = m_params;
    params.append(r->value(k));
    QSqlQuery q = m_conn.query(QStringLiteral("select * from (%1) where %2 = ?").arg(selectSql(), quoted(outerName(k))),
                               params);
    // A row the select no longer finds keeps the values just written.
    if (!q.next() || q.value(k) != r->value(k))
        return;
    for (int c = 0; c < m_fields.size(); ++c)
        (*r)[c] = q.value(c);
}

int DataControl::keyField(const QString &table)
{
    return originField(table, tableKeyColumn(table));
}

bool DataControl::update(const QVariantMap &values)
{
    m_error.clear();
    if (bof() || eof())
        return fail(QStringLiteral("Não há registro corrente."));
    struct Write {
        QStringList columns;
        QVariantList values;
        QList<QPair<int, QVariant>> cached;
    };
    QMap<QString, Write> writes;
    beginWrite();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        Target t;
        QVariant v;
        if (!resolve(it.key(), &t) || !convert(t, it.value(), &v))
            return false;
        Write &w = writes[t.table];
        w.columns.append(quoted(t.column) + QStringLiteral(" = ?"));
        w.values.append(v);
        for (int i = 0; i < m_fields.size(); ++i) {
            if (sameName(m_fields[i].table, t.table) && sameName(m_fields[i].column, t.column))
                w.cached.append({i, v});
        }
    }
    Transaction tx(m_conn);
    if (!tx.ok())
        return fail(tx.lastError());
    for (auto it = writes.constBegin(); it != writes.constEnd(); ++it) {
        const int k = keyField(it.key());
        if (k < 0)
            return fail(QStringLiteral("A tabela %1 não pode ser gravada por esta lista.").arg(it.key()));
        QVariantList params = it->values;
        params.append(valueAt(m_pos, k));
        const QString sql = QStringLiteral("update %1 set %2 where %3 = ?")
                                .arg(quoted(it.key()), it->columns.join(QStringLiteral(", ")),
                                     quoted(tableKeyColumn(it.key())));
        if (!m_conn.exec(sql, params))
            return fail(m_conn.lastError());
        // Writes go by key: a row another workstation deleted is not there.
        if (m_conn.changes() == 0)
            return fail(QStringLiteral("O registro foi excluído por outro usuário."));
    }
    if (!tx.commit())
        return fail(tx.lastError());
    endWrite();
    Row *r = const_cast<Row *>(row(m_pos));
    if (r && m_pos < m_baseCount && !m_pinned.contains(m_pos)) {
        const Row copy = *r;
        keepOutOfPages(copy);
        r = &*m_pinned.insert(m_pos, copy);
    }
    if (r) {
        for (const Write &w : std::as_const(writes)) {
            for (const auto &[column, v] : w.cached)
                (*r)[column] = v;
        }
        rereadRow(r);
    }
    if (m_model)
        Q_EMIT m_model->dataChanged(m_model->index(m_pos, 0),
                                    m_model->index(m_pos, m_model->columnCount() - 1));
    Q_EMIT currentChanged();
    return true;
}

bool DataControl::addNew(const QVariantMap &values)
{
    m_error.clear();
    QString table;
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        Target t;
        QVariant v;
        if (!resolve(it.key(), &t) || !convert(t, it.value(), &v))
            return false;
        if (!table.isEmpty() && !sameName(table, t.table))
            return fail(QStringLiteral("Uma inclusão grava uma só tabela."));
        table = t.table;
        columns.append(quoted(t.column));
        marks.append(QStringLiteral("?"));
        params.append(v);
    }
    if (table.isEmpty())
        table = m_mainTable;
    if (table.isEmpty())
        return fail(QStringLiteral("Não há tabela para a inclusão."));
    const QString sql = columns.isEmpty()
        ? QStringLiteral("insert into %1 default values").arg(quoted(table))
        : QStringLiteral("insert into %1 (%2) values (%3)")
              .arg(quoted(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    beginWrite();
    if (!m_conn.exec(sql, params))
        return fail(m_conn.lastError());
    m_lastKey = m_conn.lastInsertId();
    endWrite();

    // Read the stored row back, so defaults and the new key show.
    QSqlQuery q = m_conn.query(QStringLiteral("select rowid as \"_rowid\", * from %1 where rowid = ?")
                                   .arg(quoted(table)), {m_lastKey});
    QSqlRecord rec;
    if (q.next())
        rec = q.record();
    Row r;
    for (const Field &f : std::as_const(m_fields)) {
        if (!sameName(f.table, table)) {
            r.append(QVariant());
            continue;
        }
        const int i = sameName(f.column, QLatin1String("rowid")) ? 0 : rec.indexOf(f.column);
        r.append(i >= 0 ? rec.value(i) : QVariant());
    }
    if (sameName(table, m_mainTable))
        keepOutOfPages(r);
    const int at = recordCount();
    if (m_model)
        m_model->beginInsertRows({}, at, at);
    m_added.append(r);
    if (m_model)
        m_model->endInsertRows();
    setPosition(at);
    return true;
}

bool DataControl::deleteCurrent()
{
    m_error.clear();
    if (bof() || eof())
        return fail(QStringLiteral("Não há registro corrente."));
    const int k = keyField(m_mainTable);
    if (k < 0)
        return fail(QStringLiteral("A tabela %1 não pode ser excluída por esta lista.").arg(m_mainTable));
    beginWrite();
    if (!m_conn.exec(QStringLiteral("delete from %1 where %2 = ?")
                         .arg(quoted(m_mainTable), quoted(tableKeyColumn(m_mainTable))),
                     {valueAt(m_pos, k)}))
        return fail(m_conn.lastError());
    endWrite();
    const int at = m_pos;
    if (m_model)
        m_model->beginRemoveRows({}, at, at);
    if (at >= m_baseCount) {
        m_added.removeAt(at - m_baseCount);
    } else {
        --m_baseCount;
        dropCacheFrom(at);
        // Pinned rows after it move up one place with the list.
        QMap<int, Row> pinned;
        for (auto it = m_pinned.constBegin(); it != m_pinned.constEnd(); ++it) {
            if (it.key() != at)
                pinned.insert(it.key() > at ? it.key() - 1 : it.key(), it.value());
        }
        m_pinned = pinned;
    }
    if (m_model)
        m_model->endRemoveRows();
    setPosition(recordCount() == 0 ? -1 : std::min(at, recordCount() - 1));
    return true;
}

DataModel *DataControl::model()
{
    if (!m_model)
        m_model = std::make_unique<DataModel>(this);
    return m_model.get();
}

DataModel::DataModel(DataControl *control)
    : m_control(control)
{
    reload();
}

void DataModel::reload()
{
    beginResetModel();
    m_columns.clear();
    for (int i = 0; i < m_control->fieldCount(); ++i) {
        if (!m_control->isHiddenField(i))
            m_columns.append(i);
    }
    endResetModel();
}

int DataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_control->recordCount();
}

int DataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const int field = m_columns.value(index.column(), -1);
    const QVariant v = m_control->valueAt(index.row(), field);
    if (v.isNull())
        return QString();
    if (m_control->isDateField(field))
        return dateFromStorage(v);
    return v;
}

QVariant DataModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Vertical)
        return section + 1;
    return m_control->fieldName(m_columns.value(section, -1));
}

} // namespace db
