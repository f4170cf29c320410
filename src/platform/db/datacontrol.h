#pragma once
#include "database.h"
#include "grown.h"
#include "guard.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QTimer;

namespace db {

class DataModel;
enum class Collation;

// A window's bound recordset: a record source (a table name or a select),
// a current row with BOF/EOF, an exact count, fields by name, and writes of
// the current row back to the tables its columns come from. Rows are read
// in pages as they are needed, so a large list opens as fast as a small one.
// The list is the rows of its last refresh(), in their order, as a keyset:
// refresh() reads the key of every row, and a row is read by its key when
// shown. Once another workstation (or a window, through this connection)
// has written, each row shown is read again by its key, with the file's
// values; one gone from the file (or from the list's condition) keeps its
// place, shown as deleted (isGone) and refused by every action. Rows added
// or moved into the condition since show at the next refresh().
class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject *parent = nullptr);
    // A control of a window that reads all its lists on one connection:
    // it reads and writes on `shared` (opened, and outliving the control,
    // by its owner) and opens none of its own. A unit rolled back on that
    // connection reaches every control sharing it.
    DataControl(Connection &shared, QObject *parent);
    ~DataControl() override;

    // Each control opens its own connection to the data file.
    bool setDatabaseName(const QString &path);
    QString databaseName() const { return m_conn.path(); }
    Connection &connection() { return m_conn; }

    // A bare table name or a select; values bind to its '?' in order.
    void setRecordSource(const QString &source, const QVariantList &params = {});
    QString recordSource() const { return m_source; }
    // Figures of the whole list (SQL aggregates over the source's rows,
    // "sum(centavos(valor))") that refresh() reads in the pass that reads
    // the keys; total(i) gives each after it. A row deleted through the
    // list leaves the sums.
    void setTotals(const QStringList &expressions) { m_totalExpressions = expressions; }
    // A read given up before it touched the list: the source, values and
    // totals set for it go back to those the rows shown were read with.
    void keepSourceShown();
    QVariant total(int i) const { return m_totals.value(i); }
    // The statement the last refresh() read the keys (and the totals)
    // with, for a look at its plan.
    QString countStatement() const { return keysSql(); }
    // Re-runs the record source and goes to the first row.
    bool refresh();
    // The same, the pass that reads every key (and the totals) run by
    // countOn, which hands it a connection of its own to this file (one a
    // progress may interrupt: nothing else reads on it meanwhile).
    // When countOn gives false (a cancel, a failure), the list is put back
    // as it was shown, at the same row, without counting it again, and
    // refresh gives false.
    using CountOn = std::function<bool(const std::function<bool(Connection &)> &count)>;
    bool refresh(const CountOn &countOn);
    // The same, for a list the user reads through a window: one whose first
    // page the engine gives at once shows it and reads its keys behind it,
    // in slices, on a connection and a thread of its own. Until they are in (isWhole()), recordCount() is the rows
    // shown, the totals are Null, and whatever needs the whole list (a
    // walk, a jump past the rows shown, a write) waits for them first.
    bool refreshBehind(const CountOn &countOn);
    bool isWhole() const { return !m_behind; }
    // Waits for the keys read behind the first page, through the whole-wait
    // hook (the progress): false when the user gave the wait up, the list
    // then as it was.
    bool awaitWhole();
    // What settles on a list's totals (a receipt): the keys in, and the
    // totals followed past every save another station made since they were
    // read (a long list's read again behind it), under the same wait; false
    // when the user gave it up (lastError() empty), or when the list could
    // not be read whole (hasReadFailure(), said as it was cut) or followed
    // (lastError() says why).
    bool awaitTotals();
    // Runs the wait for the keys read behind (finished: whether they are
    // in; false when the user cancelled). Without one, it is waited for.
    using WholeWaitHook = std::function<bool(const std::function<bool()> &finished)>;
    static void setWholeWaitHook(WholeWaitHook hook);
    // The next refresh stands on the row now at this place, found by its
    // keys (or on the same place when it left the list): a list read again
    // after an action keeps the user on the row they were on.
    void standOnAfterRefresh(int row);
    QString lastError() const { return m_error; }

    int recordCount() const { return m_known.count + int(m_known.added.size()); }
    int absolutePosition() const { return (bof() || eof()) ? -1 : m_pos; }
    bool setAbsolutePosition(int row);
    bool bof() const { return m_pos < 0 || recordCount() == 0; }
    bool eof() const { return m_pos >= recordCount() || recordCount() == 0; }
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Stands on each row in turn, from the first, telling no one: grids
    // and forms bound to the list stay where they are, and the control is
    // put back on the row they show, also when visit() stops the walk by
    // returning false or the user cancels a long read (Stopped), or when a
    // row's page cannot be read
    // (Unread: the list is cut there, lastError() says why, and no
    // readFailed is emitted; ui::percorreLista tells the user). A list
    // cut since its last refresh is not walked: Unread.
    enum class WalkEnd { Whole, Stopped, Unread };
    WalkEnd walkQuietly(const std::function<bool()> &visit);
    // Reads the source anew and hands every row of it in its order, packed
    // as read (its fields first, as fieldName() names them), for a read of
    // a whole select (a report, a run): each row read whole beside its keys
    // in the keys' slices, each its own read of some 20 ms, so another
    // station's save never waits longer, then put in order here (a source
    // the slices cannot read: its rows by their keys a batch at a time,
    // those gone from the file meanwhile left out). progress is told the
    // rows handed now and then (none while the keys are read) and the
    // count; false from it or from each() stops the read: false,
    // lastError() empty.
    bool readEveryRow(const std::function<bool(const QByteArray &row)> &each,
                      const std::function<bool(qint64 done, qint64 count)> &progress = {});
    // Reads rows first..last now, before a view moves to them, so no view
    // waits on them while it paints: through the move-read hook (the wait
    // cursor; another station's lock waited for under the progress).
    // False when the user cancelled: nothing moved, nothing cut.
    bool prepareRows(int first, int last);
    // The same, without asking first whether the file changed: the rows a
    // view scrolls to as the window moves the list, which its paint would
    // read as they are.
    bool prepareRowsInView(int first, int last) { return readRows(first, last); }
    // Whether every row from first to last is held in memory (read, if
    // perhaps before another station's save): a view may show them.
    bool rowsHeld(int first, int last) const;
    // Before a move: notes whether the file changed since the rows shown
    // were read (another station saved), so the rows the move shows are
    // read again by their keys. A list that cannot be read by key (a
    // grouped one, small) is read again whole. False when the user cancelled.
    bool followFile();
    // A row of the list another station deleted (or changed out of the
    // list's condition) since the refresh: it keeps its place, shown as
    // deleted, until the next refresh.
    bool isGone(int row) const;
    // Runs each read prepareRows makes (read: false when cancelled), so the
    // ui layer can show that the move waits and keep what is given
    // meanwhile. Without one, read runs as it is.
    using MoveReadHook = std::function<bool(const std::function<bool()> &read)>;
    static void setMoveReadHook(MoveReadHook hook);
    // Runs what a move sets off (the window reading the row's details), so
    // the ui layer can show a wait for another station's lock and let the
    // user give it up.
    static void setLockWaitHook(MoveReadHook hook);
    // While one lives (a view painting), a read waits for no other
    // station's lock: a dialog's events must not run inside a paint, so a
    // page the lock keeps is read right after the paint, under the progress.
    class QuietReads {
    public:
        QuietReads();
        ~QuietReads();
        QuietReads(const QuietReads &) = delete;
        QuietReads &operator=(const QuietReads &) = delete;
    };
    // Moves to the first row whose field equals value; stays put and
    // returns false when there is none.
    bool findFirst(const QString &field, const QVariant &value);

    int fieldCount() const { return int(m_fields.size()); }
    QString fieldName(int column) const { return hasField(column) ? m_fields.at(column).name : QString(); }
    // Case-insensitive; "table.column" also finds a joined table's column
    // whose result name it shares with another table. -1 when absent.
    int fieldIndex(const QString &name) const;
    bool isDateField(int column) const { return hasField(column) && m_fields.at(column).isDate; }
    bool isHiddenField(int column) const { return hasField(column) && m_fields.at(column).name.startsWith(u'_'); }

    // The current row's field; Null when absent or at BOF/EOF.
    QVariant value(const QString &field) const;
    // The field as text: Null is the empty text, a date reads "dd/mm/yyyy".
    QString text(const QString &field) const;
    QVariant valueAt(int row, int column) const;

    // Writes fields of the current row to their tables (one transaction
    // when they span several). Keys are result names (aliases) or columns
    // of the source's main table. Date fields take "dd/mm/yyyy" or a QDate;
    // number fields a number or its plain text, the empty text as Null.
    // A written row keeps its place until refresh(); a row another
    // workstation deleted is refused. When a unit this control wrote or
    // read in is rolled back (or back to a savepoint), the list is read
    // again at the same position.
    bool update(const QVariantMap &values);
    // The same, for a window that edits the row it loaded from this list:
    // inside the unit, the columns written are compared with the values the
    // list read, and when another workstation changed one of them nothing
    // is written (lastError() says "<changed> por outra estação; nada foi
    // gravado.", refusedAsChanged() is true).
    bool updateLoaded(const QVariantMap &values, const QString &changed);
    bool refusedAsChanged() const { return m_refusedAsChanged; }
    // Inserts a row into the main table (or the one the fields name); the
    // row stays at the end of the list until refresh() and becomes current.
    bool addNew(const QVariantMap &values);
    qint64 lastKey() const { return m_lastKey; }
    // The current row was deleted through this list's connection (a window's
    // own delete): it leaves the list as deleteCurrent() leaves it.
    void forgetCurrent();
    // Deletes the current row of the main table; the next row becomes current.
    // A row another workstation deleted meanwhile is refused (0 rows deleted).
    bool deleteCurrent();
    // Whether the current row is still in the file (its main table's row
    // by key): Gone at BOF/EOF or once another station deleted it; Unread
    // when the file could not be read (in use by another station: a long
    // save), lastError() saying why.
    // Left: in the file, no longer in the list's condition (changed elsewhere).
    enum class InFile { Here, Gone, Left, Unread };
    InFile currentInFile();
    // The current row's columns of a table as this list read them, for
    // db::Guard::unchanged() inside a later write. A column the list does
    // not show is left out of the comparison.
    RowSnapshot loaded(const QString &table, const QStringList &columns);

    // The table that inserts and deletes go to: the source table, or the
    // first table whose key the select returns. Can be set explicitly.
    QString mainTable() const { return m_mainTable; }
    void setMainTable(const QString &table) { m_mainTable = table; }

    DataModel *model();
    // Rows read from the file at a time (a page).
    static int pageRows();

    // Tests watch the statements pages are read with (one observer for
    // the program; empty to stop).
    static void setReadObserver(std::function<void(const QString &sql, const QVariantList &binds)> observer);
    // Told of every statement a list's rows are counted with (and summed),
    // but a temporary copy's; it may be told on a long read's thread.
    static void setCountObserver(std::function<void(const QString &sql)> observer);
    // Told of every pass a long list's totals follow the file with.
    static void setFollowObserver(std::function<void(const QString &sql)> observer);
    // How the keys' pass is cut into reads of its own: the time the pass
    // may hold the file before it is read in slices (0: in slices at
    // once), the main keys of the first slice, and what runs between two
    // slices (tests: another station's saves). Gives the one it replaces.
    // behind: whether a list read through a window may read its keys
    // behind its first page (tests of a Consulta under its progress: not),
    // when the engine gives that page within firstPageMs. readers: how many
    // connections read the slices side by side (0: one a processor, up to
    // four; one when something runs between two slices). sorting: runs
    // once the rows are read, before they are sorted (tests: the list
    // shown meanwhile).
    struct Slicing {
        qint64 wholeMs = 50;
        qint64 firstWidth = 1024;
        qint64 widest = 0; // 0: as wide as the time allows
        std::function<void()> between;
        bool behind = true;
        qint64 firstPageMs = 100;
        int readers = 0;
        std::function<void()> sorting;
    };
    static Slicing setSlicing(Slicing slicing);
    // Told of every list read whole into a temporary table before its first
    // page (a source whose order cannot be read by key), with its rows.
    static void setCopyObserver(std::function<void(const QString &source, int rows)> observer);

    // A page of rows could not be read (a damaged data file): the list now
    // ends before it, and lastError() says why in Portuguese.
    bool hasReadFailure() const { return m_known.readFailed || m_known.cut; }

Q_SIGNALS:
    void currentChanged();
    void reloaded();
    // Emitted once, after the list was cut at a page it could not read.
    void readFailed(const QString &message);
    // The totals were read again by the list's keys, after another
    // station changed its rows, or read behind the first page (total(i)
    // gives them).
    void totalsChanged();
    // The keys read behind the first page are in: the count and the totals
    // are the whole list's.
    void wholeRead();
    // A refresh under a progress begins and ends: the rows shown until it
    // ends are the ones before it (a grid keeps their picture meanwhile).
    void longReadStarted();
    void longReadEnded();

private:
    bool hasField(int column) const { return column >= 0 && column < m_fields.size(); }
    int lookUpField(const QString &name) const;
    struct Field {
        QString name;
        QString table;
        QString column;
        bool isDate = false;
    };
    struct Target {
        QString table;
        QString column;
    };
    using Row = QList<QVariant>;
    struct OrderTerm {
        QString expr; // in the names of "select * from (source)"
        bool desc = false;
        int field = -1; // the field it reads (collated or not): its value is not read twice
    };

    bool readMetadata(const QString &sql);
    void readOuterNames();
    QString outerName(int column) const;
    bool planOrder();
    QString resolveTerm(const QString &term, int *field, QString *hidden) const;
    QString fieldList() const;
    bool takeSnapshot();
    void dropSnapshot();
    bool copyTotals(Connection &c);
    QString m_copyTotals; // the totals of a copy, read from it
    void planTotals();
    bool firstPageIsAll();
    void keepFirstRows();
    QList<QByteArray> m_firstRows; // read before the keys
    bool readKeys(Connection &c);
    // The keys' pass, by value: run here or on a thread of its own.
    struct Pass;
    void readRowsToo(Pass &p);
    QString indexLeadingWith(const QString &table, const QString &column);
    bool m_everyRow = false; // readEveryRow's pass reads the rows too
    struct PassRead;
    class Behind;
    std::unique_ptr<Behind> m_behind;
    bool m_mayGoBehind = false;
    // keysAlone: the keys and the shares alone, in no order (the totals
    // following the file).
    std::unique_ptr<Pass> planPass(bool keysAlone = false);
    QList<QByteArray> m_behindFirst; // the first page as read before the keys
    bool takeKeys(PassRead &read);
    std::shared_ptr<const Pass> m_lastPass; // how the keys were read
    std::unique_ptr<const Pass> m_followPass; // how their shares are read again
    std::unique_ptr<Behind> m_following;    // a long list's shares read again
    std::shared_ptr<std::vector<qint64>> m_followedPlaces;
    int m_followState = 0;
    void followBehind();
    void takeFollowed();
    // A follow of the totals that met a page it could not read: blank
    // until one reads them, and why told to what waits for them.
    void followFailed(const QString &error);
    QString m_followError;
    bool followsFile() const;
    bool followsTotals() const;
    bool totalsFollowed() const;
    // Waits until ready() through the whole-wait hook; false when given up.
    bool waitShown(const std::function<bool()> &ready);
    bool startBehind(std::unique_ptr<Pass> pass, const CountOn &countOn);
    bool wholeForWrite();
    QTimer *m_behindTimer = nullptr;
    void takeBehind();
    void watchBehind();
    void behindTick();
    bool mayRepeatKeys();
    bool readFirstPage(QList<QByteArray> *rows, bool whole = false); // whole: every row, in one read
    void placeFirstPage(QList<QByteArray> rows);
    void keepPageZero(QList<QByteArray> rows);
    enum class Slices { None, ThroughTable, AsTheEngineChooses };
    QString keysSql(Slices slices = Slices::None, bool keysAlone = false) const;
    QString mainNotIndexed(const QString &sql) const;
    QString mainHinted(const QString &sql, const QString &hint, QString *name = nullptr) const;
    QString keysInOrderSql() const;
    bool readsOnce(const QString &table) const;
    std::optional<Collation> sortedAs(const OrderTerm &t) const;
    bool keysRepeat();
    // The order's term where a row's identity starts (its main table's key,
    // then the keys of the joined tables that tell its rows apart; a
    // temporary copy's row number); -1 when the list has none.
    int keysTerm() const;
    int keyWidth() const;
    const qint64 *keysAt(int index) const { return &m_known.keys[size_t(index) * size_t(keyWidth())]; }
    QVariant mainKeyAt(int index) const;
    int placeOfKeys(const std::vector<qint64> &keys) const;
    QString readList() const;
    int readColumns() const;
    int termColumn(int term) const;
    QString innerByKeys() const;
    bool readByKeys(int first, int end, QList<QByteArray> *out) const;
    bool noticeFile() const;
    bool isStale(int page) const;
    bool refreshPage(int page) const;
    void tellRowsRead(int page) const;
    bool viewsRepaint() const;
    void pageChanged(int page) const;
    void followTotals();
    void addUpTotals();
    void followAdded();
    void readFailure(int first) const;
    void applyReadFailure();
    void cutKnownAt(int n) const;
    void removeKnownRow(int at);
    QList<int> placesOfMainRow(int at);
    void leaveTotals(int at);
    void reloadAfterRollback();
    void beginWrite();
    void endWrite();
    QString withRowid(const QString &sql);
    struct KeyJoin {
        QString text; // "left join t on a.x = t.key"
        QString name; // the name the select calls the table by
    };
    bool keyJoins(const QString &sql, QString *first, QList<KeyJoin> *joins, qsizetype *end);
    QString tableKeyColumn(const QString &table);
    int keyField(const QString &table);
    // The first result column read from that table's column; -1 when none.
    int originField(const QString &table, const QString &column) const;
    bool rereadRow(Row *r);
    InFile followWritten(Row *r);
    InFile readOutOfCondition(Row *r);
    InFile inList(const QVariant &key);
    InFile mainRowInFile(const QVariant &key);
    bool resolve(const QString &name, Target *target);
    bool convert(const Target &t, const QVariant &in, QVariant *out);
    bool write(const QVariantMap &values, const QString &changed);
    // A row read from the file, packed; null when not read or not there.
    const QByteArray *packed(int index) const;
    const Row *ownRow(int index) const;
    void forgetHotPage() const;
    bool fetchPage(int page) const;
    bool readPages(int page, int pages) const;
    void keepPage(int page, QList<QByteArray> rows, int cacheLimit) const;
    void dropPagesFrom(int row) const;
    class Pin;
    QString selectSql() const;
    bool fail(const QString &message);
    void tellCurrentChanged(bool reloaded = false);
    void setPosition(int pos);

    Connection m_own;
    Connection &m_conn = m_own; // m_own, or the window's shared connection
    QString m_source;
    int m_standOn = -1;
    std::vector<qint64> m_standOnKeys;
    QStringList m_totalExpressions;
    QVariantList m_totals;
    // What is known of the list's rows, as of its refresh: the key of each
    // place, the pages read, the rows added through it, and the file's
    // version they hold for. Every change to them (a delete, a cut, a
    // write elsewhere, a read given up) goes through one function of the
    // control, so they never disagree.
    // Each row's share of each total that is a sum, row after row: an
    // integer, or a real's bits in a column where one share was real.
    struct Shares {
        int columns = 0;
        Grown<qint64> values;
        std::vector<std::uint8_t> real; // by column
        std::vector<std::uint8_t> any;  // by column: a share not Null
        void reset(int columnCount);
        qsizetype rows() const { return columns == 0 ? 0 : qsizetype(values.size()) / columns; }
        void set(qsizetype row, int column, const QVariant &share);
        void append(const Statement &st, int first);
        // Other readers' rows after these, one reader after the other, a
        // column any of them read a real in real in all; theirs are spent.
        void append(const std::vector<Shares *> &theirs);
        void makeReal(int column);
        QVariant at(qsizetype row, int column) const;
    };
    std::optional<QHash<qint64, Shares>> readShares(const QList<qint64> &keys, bool outOfCondition = false);
    std::optional<QHash<qint64, Shares>> readOwnOutShares(const QList<qint64> &notFound);
    void followShare(Shares &s, qsizetype row, qint64 key, bool gone, const QHash<qint64, Shares> &read,
                     const QHash<qint64, Shares> &own) const;
    void followAddedShares(const QHash<qint64, Shares> &read, const QHash<qint64, Shares> &own);
    struct Added {
        Row row;
        bool gone = false; // another station deleted it or took it out of the list
        Shares shares;     // one row
    };
    struct Known {
        int count = 0;
        Shares shares; // each place's, as counted (a short list's, as followed)
        // Each place's keys (keyWidth() of them) one after the other.
        std::vector<qint64> keys;
        QHash<int, QList<QByteArray>> pages; // rows as read, packed (db::Statement::packRow)
        QList<int> pageUse;
        int hotPage = -1; // the page last read from, held in hotRows
        QList<QByteArray> hotRows;
        int walkEnd = -2; // the last page a forward read filled; -2: none
        int walk = 0;     // pages read one after the other, forward, until now
        // Pages no read-ahead drops while they are pinned: those a move
        // reads for the view, those a walk found in view; a read inside
        // another (a paint's page read under its progress) adds its own.
        QList<int> pinned;
        // Stale pages another station's lock kept from being read again:
        // a paint shows them as read; a move reads them again, and so does
        // a paint after a pause (retryHeldStale).
        QSet<int> heldStale;
        QList<Added> added;
        int addedState = 0; // the file's changes the added rows show
        // Rows the user's own write (or add) took out of the list's
        // condition, by their main key: they stay while the file holds
        // them, read again by key with that condition aside.
        QHash<qint64, Row> ownOut;
        // Rows may sort elsewhere than when read: a joined table was
        // written through the list, or a window wrote through its connection.
        bool rowsMoved = false;
        qint64 changes = 0;      // the connection's rows changed, as of the list's last look
        qint64 dataVersion = -1; // the file's, as of the list's last look
        // Changes to the file seen since the refresh (0: as read); a page
        // read at an older one is read again by its keys.
        int state = 0;
        QHash<int, int> pageState;
        int totalsState = 0;
        bool cut = false;        // the list was cut since the last refresh
        bool readFailed = false; // a cut is pending: no reads till then
        int failedAt = -1;
    };
    // The list the user sees until a read ends: its source, totals, row and
    // what is known of its rows, so a list put back after a read given up
    // reads on as it would have; and how it reads its rows by their keys,
    // so it is put back without reading the file.
    struct ShownPlan;
    struct Shown {
        QString source;
        QVariantList params;
        QStringList totalExpressions;
        QVariantList totals;
        int row = -1;
        qint64 schema = -1; // the plan's; -1: none to read on with
        Known known;
        std::shared_ptr<const ShownPlan> plan; // none for a copy or a list not planned
    };
    Shown takeShown();
    QString m_shownSource; // the source and values of the last refresh
    QVariantList m_shownParams;
    QStringList m_shownTotals;
    bool putBack(Shown &shown);
    bool readAll(const CountOn &countOn, const Shown *asShown = nullptr);
    QString m_sql; // what refresh() runs: the source, with a rowid where needed
    QVariantList m_params;
    QString m_mainTable;
    QString m_rowidTable; // the table whose rowid withRowid() is adding
    QString m_error;
    QList<Field> m_fields;
    mutable QHash<QString, int> m_fieldCache; // names asked for -> field
    struct AskedName {
        QString name;
        int field;
        QString fieldName; // shared with the field's: a field read anew is another string
    };
    mutable QList<AskedName> m_asked; // names in the order the reader asked them
    mutable int m_nextAsked = 0;
    QHash<QString, QString> m_keyColumns; // table -> its integer key column
    int m_pos = -1;
    qint64 m_lastKey = 0;
    QStringList m_outerNames; // result names as "select * from (…)" gives them
    mutable QString m_fieldList; // the fields by those names, for the page reads; empty: not made yet
    bool m_wroteInUnit = false;
    bool m_refusedAsChanged = false;
    mutable bool m_readInUnit = false; // pages read inside a unit of work
    // Rows are read by their keys; no statement stays open between pages,
    // so no lock outlives a read.
    QString m_inner;          // the source without its final order by
    QList<OrderTerm> m_order; // ends in a unique key
    QString m_snapshot;       // the temporary table a list without a usable order is read from
    // The inner select with each row's share of the totals ("_t0", ...)
    // beside it, when every total is a sum: read with the keys and pages.
    QString m_readInner;
    // The source a first page is read by, when another order of its tables
    // spares the engine a sort (joinedTableFirst), and the page it is for.
    QString joinedTableFirst();
    bool sparesSort(const QString &sql, const QString &other);
    QString m_pageInner;
    QString m_pageInnerFor;
    int m_totalColumns = 0;
    QStringList m_shares; // each row's share of each total, in the inner select's names
    // The plan of the last refresh (fields, order), kept for a refresh of
    // the same source with other values bound.
    bool m_planned = false;
    QString m_plannedSource;
    QString m_plannedMainTable;
    qint64 m_plannedSchema = -1;
    // Plans are also kept for the whole program, by the file's structure,
    // so another window opening the same list prepares nothing to plan it.
    struct Plan;
    void applyPlan(const Plan &plan);
    QString planKey(qint64 schema);
    bool takePlan(const QString &key);
    void keepPlan(const QString &key) const;
    QString prunedFrom(const QString &reads, bool counting = false) const;
    QString totalsSql() const;
    QByteArray m_schemaText; // a digest of the file's structure, as of m_schemaRead
    qint64 m_schemaRead = -1;
    sqlite3 *m_schemaHandle = nullptr; // the connection it was read on
    bool readRows(int first, int last) const;
    bool deferFromPaint(int page) const;
    void retryHeldStale() const;
    mutable bool m_moveCancelled = false;
    mutable QSet<int> m_deferred; // pages a paint left to be read after it
    mutable bool m_staleRetry = false; // a look again at pages a lock kept stale is due
    mutable Known m_known;
    std::unique_ptr<DataModel> m_model;
};

// Read-only table model over a DataControl that fetches rows as the view
// needs them. Hidden fields (named with a leading '_') are not shown.
class DataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataModel(DataControl *control);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void reload();
    // The values of rows first..last as they read now are what the model
    // gives until release(), whatever the control reads meanwhile: a view
    // repainted while its list is read anew shows what it showed.
    void hold(int first, int last);
    void release();

private:
    friend class DataControl;
    DataControl *m_control;
    QList<int> m_columns;
    QList<QVariantList> m_held;
    int m_heldFirst = -1; // -1: nothing held
    int m_heldCount = 0;  // the rows the model had when it began to hold
};

// Every row of a select, read as DataControl::readEveryRow reads it, each
// packed with the select's columns first (out->columns of them); false and
// c.lastError() on a failure (an interrupt too).
bool readRows(Connection &c, const QString &sql, const QVariantList &params, PackedRows *out);

} // namespace db
