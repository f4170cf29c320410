#include "datagrid.h"

#include "maskedbox.h"
#include "platform/db/datacontrol.h"
#include "platform/print/fitting.h"
#include "platform/ui/ui.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolTip>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>
#include <utility>

namespace widgets {

namespace {
// The part of a cell the view shows: a column running past the view's
// right edge (under the scroll bar) is cut there, where its "…" is seen.
QRect shownPart(const QStyleOptionViewItem &option)
{
    QRect rect = option.rect;
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        rect.setRight(std::min(rect.right(), view->viewport()->rect().right()));
    return rect;
}

// A number or date stored with nothing typed in its mask shows blank.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (value.typeId() == QMetaType::QString)
            return blankIfEmptyMask(value.toString());
        return QStyledItemDelegate::displayText(value, locale);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shown = option;
        shown.rect = shownPart(option);
        QStyledItemDelegate::paint(painter, shown, index);
    }

    // A value its column cuts shows whole on hover.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
            QStyleOptionViewItem shown = option;
            initStyleOption(&shown, index);
            // Measured unbounded: within the cell's rect the text measures as cut.
            QStyleOptionViewItem whole = option;
            whole.rect = QRect();
            const QRect room = shownPart(option);
            if (!shown.text.isEmpty() && sizeHint(whole, index).width() > room.width()) {
                QToolTip::showText(event->globalPos(), shown.text, view->viewport(), room);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

// A number, an amount, a code of digits or a date: cut, it reads as
// another value ("-1.648..." for -1.648.123,45), where a cut name still
// reads as itself.
bool readsAsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return true;
    case QMetaType::QString:
        break;
    default:
        return false;
    }
    return print::readsAsNumber(value.toString());
}

// Widens a column, before cells are painted, to the numbers among them:
// rows come into view (a scroll, a list read again, an edit) with wider
// ones than the rows the widths were laid out on. Only what is about to be
// painted is measured, never the whole list. A column is never narrowed,
// and one laid out with no width stays out of sight.
class WholeNumbers : public QObject {
public:
    static constexpr const char *name = "wholeNumbers";
    explicit WholeNumbers(QTableView *view) : QObject(view), m_view(view)
    {
        setObjectName(QLatin1String(name));
        view->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_view->viewport()) {
            const db::DataControl::QuietReads quiet; // a paint: no progress dialog
            widen(static_cast<QPaintEvent *>(event)->rect());
        }
        return false;
    }

private:
    void widen(const QRect &area)
    {
        const QAbstractItemModel *model = m_view->model();
        const int first = model ? m_view->rowAt(area.top()) : -1;
        if (first < 0)
            return;
        int last = m_view->rowAt(area.bottom());
        if (last < 0)
            last = model->rowCount() - 1;
        const QHeaderView *header = m_view->horizontalHeader();
        const int gridLine = m_view->showGrid() ? 1 : 0;
        for (int c = 0; c < model->columnCount(); ++c) {
            const int width = m_view->columnWidth(c);
            const int x = m_view->columnViewportPosition(c);
            if (width == 0 || m_view->isColumnHidden(c) || x > area.right() || x + width <= area.left())
                continue;
            // Sizes the header sets itself are left to it.
            const auto mode = header->sectionResizeMode(c);
            if (mode == QHeaderView::Stretch || mode == QHeaderView::ResizeToContents
                || (header->stretchLastSection() && header->visualIndex(c) == header->count() - 1))
                continue;
            int needed = 0;
            for (int row = first; row <= last; ++row) {
                const QModelIndex index = model->index(row, c);
                if (!m_view->isRowHidden(row) && readsAsNumber(index.data()))
                    needed = std::max(needed, m_view->sizeHintForIndex(index).width() + gridLine);
            }
            if (needed > width)
                m_view->setColumnWidth(c, needed);
        }
    }

    QTableView *m_view;
};

class AlignedDelegate : public GridDelegate {
public:
    AlignedDelegate(Qt::Alignment alignment, QObject *parent) : GridDelegate(parent), m_alignment(alignment) {}
    Qt::Alignment alignment() const { return m_alignment; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        GridDelegate::initStyleOption(option, index);
        option->displayAlignment = m_alignment;
    }

private:
    Qt::Alignment m_alignment;
};
} // namespace

void showCutValuesWhole(QAbstractItemView *view)
{
    view->setTextElideMode(Qt::ElideRight);
    view->setItemDelegate(new GridDelegate(view));
    auto *table = qobject_cast<QTableView *>(view);
    if (table && !table->findChild<QObject *>(QLatin1String(WholeNumbers::name), Qt::FindDirectChildrenOnly))
        new WholeNumbers(table);
}

int widthForColumns(const QTableView *view)
{
    const auto *grid = qobject_cast<const DataGrid *>(view);
    int width = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    if (!view->verticalHeader()->isHidden())
        width += view->verticalHeader()->sizeHint().width();
    for (int c = 0; view->model() && c < view->model()->columnCount(); ++c) {
        if (!view->isColumnHidden(c))
            width += view->columnWidth(c) - (grid ? grid->spareWidth(c) : 0);
    }
    return width;
}

void DataGrid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    auto *current = dynamic_cast<AlignedDelegate *>(itemDelegateForColumn(column));
    if (current && current->alignment() == alignment)
        return;
    setItemDelegateForColumn(column, new AlignedDelegate(alignment, this));
    delete current;
}

void DataGrid::setColumnCentred(int column)
{
    setColumnAlignment(column, Qt::AlignCenter);
}

void DataGrid::setColumnRightAligned(int column)
{
    setColumnAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    showCutValuesWhole(this);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // A width the user (or the window) sets is kept as it is; the others
    // share what room is left. One the user drags stays until the grid
    // closes: no fitting or list read again changes it. Hiding and showing
    // a column resize it from or to nothing: that is no width set.
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int oldSize, int newSize) {
        if (m_sizingColumns || m_resetting || oldSize == 0 || newSize == 0)
            return;
        if (m_userOnHeader)
            m_kept.insert(columnKey(column), newSize);
        m_spareGiven.remove(column);
        takeBackSpareWidth();
        shareSpareWidth();
    });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &DataGrid::scrollBarAction);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowActivated(index.row());
    });
}

void DataGrid::setDataControl(db::DataControl *control)
{
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    setModel(control ? control->model() : nullptr);
    if (!control)
        return;
    // Widths a reset left are no longer the ones the room was added to;
    // the header lays its sections out anew, and the widths kept go back.
    connect(control->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_spareGiven.clear();
        m_resetting = true;
    });
    connect(control->model(), &QAbstractItemModel::modelReset, this, [this] {
        m_resetting = false;
        applyKeptWidths();
    });
    connect(control, &db::DataControl::currentChanged, this, &DataGrid::followControl);
    connect(control, &db::DataControl::reloaded, this, &DataGrid::followControl);
    // Behind the progress of a long read the rows shown stay in sight, as
    // they stay when it is cancelled, instead of blank rows.
    connect(control, &db::DataControl::longReadStarted, this, [this] {
        if (!isVisible() || !m_control)
            return;
        const int last = rowAt(viewport()->height() - 1);
        m_control->model()->hold(rowAt(0), last >= 0 ? last : model()->rowCount() - 1);
    });
    connect(control, &db::DataControl::longReadEnded, this, [this] {
        if (m_control)
            m_control->model()->release();
    });
    // Rows that could not be read are never shown as empty ones: the list
    // ends before them and the user is told why.
    // The lists of one window failing at once for one reason say it once.
    connect(control, &db::DataControl::readFailed, this, [this](const QString &message) {
        static QHash<QPair<QWidget *, QString>, QElapsedTimer> said; // invalid while shown
        const auto key = qMakePair(window(), message);
        const auto it = said.constFind(key);
        if (it != said.constEnd() && (!it->isValid() || it->elapsed() < 5000))
            return;
        said[key] = QElapsedTimer();
        ui::message(window(),
                    QStringLiteral("Não foi possível ler todo o arquivo de dados: a lista mostra só o que pôde ser lido.\n\n%1")
                        .arg(message),
                    QStringLiteral("Erro"), ui::Icon::Critical);
        said[key].start();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncing || !m_control || !current.isValid())
                    return;
                m_syncing = true;
                m_control->setAbsolutePosition(current.row());
                m_syncing = false;
            });
    followControl();
}

void DataGrid::followControl()
{
    if (m_syncing || !m_control || !selectionModel())
        return;
    // Out of sight in a window on screen (behind another tab), the grid
    // catches up when it is shown: its list may be read again at every
    // row the user passes in a master list.
    if (!isVisible() && window()->isVisible()) {
        m_followWhenShown = true;
        return;
    }
    m_followWhenShown = false;
    const ScrollHint hint = readRowsToShow();
    m_syncing = true;
    const int row = m_control->absolutePosition();
    if (row < 0) {
        selectionModel()->clearSelection();
    } else {
        const int column = qMax(0, horizontalHeader()->logicalIndexAt(0));
        const QModelIndex index = model()->index(row, column);
        // A list read again tells both that it reloaded and that its row
        // moved: the second finds the row already selected.
        if (selectionModel()->currentIndex().row() != row || !selectionModel()->isRowSelected(row, {}))
            selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index, hint);
    }
    m_syncing = false;
}

// The window moved the list (a jump, a search, a list read again standing
// on a row): the rows the view scrolls to are read now, or the paint would
// read them: below the view, the row at its foot and one in part at its
// top; above it, the row at its top. The read may let queued work run (a
// list cut), so the row is asked after it. Given up (a cancel under
// another station's lock), the view shows the row among rows held, where
// it can, not rows it has no values for.
QAbstractItemView::ScrollHint DataGrid::readRowsToShow()
{
    const int target = m_control->absolutePosition();
    if (target < 0 || !isVisible())
        return EnsureVisible;
    const int top = rowAt(0);
    int first = top;
    int last = top + rowsPainted() - 1;
    if (top < 0 || target > top + rowsInView() - 1) {
        first = std::max(0, target - rowsPainted());
        last = target;
    } else if (target < top) {
        first = target;
        last = target + rowsPainted() - 1;
    }
    // The rows shown while the keys are read behind them: no wait for the keys.
    if (!m_control->isWhole())
        last = std::min(last, m_control->recordCount() - 2);
    if (last < first || m_control->prepareRowsInView(first, last) || m_control->rowsHeld(first, last))
        return EnsureVisible;
    const int row = m_control->absolutePosition();
    if (m_control->rowsHeld(row, row + rowsPainted() - 1))
        return PositionAtTop;
    if (m_control->rowsHeld(row - rowsPainted() + 1, row))
        return PositionAtBottom;
    return EnsureVisible;
}

// Moved again before the view was painted: copying the old picture along
// would be work thrown away (a walk down a list faster than it paints).
// The view then paints whole, once, instead.
void DataGrid::scrollContentsBy(int dx, int dy)
{
    QWidget *view = viewport();
    if (!m_movedUnpainted || !view->autoFillBackground()) {
        m_movedUnpainted = true;
        QTableView::scrollContentsBy(dx, dy);
        return;
    }
    view->setAutoFillBackground(false); // not opaque: scrolled by repainting, not by copying
    QTableView::scrollContentsBy(dx, dy);
    view->setAutoFillBackground(true);
}

int DataGrid::rowsInView() const
{
    return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
}

// With the one the view's foot shows in part.
int DataGrid::rowsPainted() const
{
    const int height = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, (viewport()->height() + height - 1) / height);
}

namespace {
// Whether anything but a grid follows the list's current row: a window
// that reads the row's details (its insurer, its client) as it changes.
bool followedBeyondGrid(const db::DataControl *control)
{
    struct Peek : QObject {
        static int receiversOf(const QObject *o, const char *signal) { return (o->*(&Peek::receivers))(signal); }
    };
    return Peek::receiversOf(control, SIGNAL(currentChanged())) > 1;
}
} // namespace

// A move to another row whose details the window reads waits first for
// another station's lock on the file, as the move's own reads do (the keys
// given meanwhile kept, the progress past a second): the row and its
// details then show together, and a cancel leaves the list on the row it
// was on, with its details.
bool DataGrid::fileFreeFor(int row)
{
    if (!m_control || row == m_control->absolutePosition() || !followedBeyondGrid(m_control))
        return true;
    return ui::esperaArquivoLivre(m_control->connection(), ui::Entrada::Retida);
}

// A key that moves the current row reads the rows it brings into view
// first, the one shown in part at the foot too, or the paint would read
// it: a long read shows its progress and may be cancelled, and the row
// then stays where it was.
QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Rows of a list the file changed under are read again by their keys.
    if (m_control && !m_control->followFile())
        return currentIndex();
    // Toward the end of the rows shown while the list's keys are read
    // behind them: the list may go on, so they are waited for first.
    const bool onward = action == MoveDown || action == MoveNext || action == MovePageDown;
    const bool toTheEnd = action == MoveEnd && (modifiers & Qt::ControlModifier);
    if (m_control && !m_control->isWhole()
        && (toTheEnd || (onward && currentIndex().row() + rowsInView() >= m_control->recordCount() - 1))
        && !m_control->awaitWhole())
        return currentIndex();
    QModelIndex target = QTableView::moveCursor(action, modifiers);
    // The list's ends move the rows, never sideways to a far column.
    if ((action == MoveHome || action == MoveEnd) && (modifiers & Qt::ControlModifier) && target.isValid()) {
        const int column = currentIndex().isValid() ? currentIndex().column() : columnAt(0);
        if (column >= 0)
            target = model()->index(target.row(), column);
    }
    if (!m_control || !target.isValid())
        return target;
    // The view scrolls as little as shows the row whole (scrollTo); every
    // row it then paints is read, also those of a list just read again.
    // Scrolled down to a row, the view shows it at its foot, with a row
    // shown in part at its top: that one is read too.
    const int top = rowAt(0);
    int first = top;
    int last = top + rowsPainted() - 1;
    // The current row staying (Ctrl+End on the last row), the view stays
    // too: its own rows are the ones to read again.
    const bool viewMoves = target != currentIndex() || top < 0;
    if (viewMoves && (top < 0 || target.row() > top + rowsInView() - 1)) {
        first = std::max(0, target.row() - rowsPainted());
        last = target.row() + rowsPainted() - 1;
    } else if (viewMoves && target.row() < top) {
        first = target.row();
        last = first + rowsPainted() - 1;
    }
    if (!m_control->prepareRows(first, last) || !fileFreeFor(target.row()))
        return currentIndex();
    return target;
}

// A click on a row is a move like a key, on the row it is on too: the
// file's rows in view and totals, as another station may have changed them.
void DataGrid::mousePressEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint().y());
    const int top = rowAt(0);
    if (m_control && row >= 0
        && (!m_control->prepareRows(std::min(row, top), std::max(row, top + rowsPainted() - 1)) || !fileFreeFor(row)))
        return;
    QTableView::mousePressEvent(event);
}

// The scroll bar moved by the user (a click, the wheel, the thumb dragged
// or let go): the rows it brings are read before the view moves to them.
void DataGrid::scrollBarAction(int action)
{
    QScrollBar *bar = verticalScrollBar();
    if (!m_control || action == QAbstractSlider::SliderNoAction)
        return;
    // The thumb at the foot of the rows shown while the list's keys are
    // read behind them: they are waited for, and the thumb goes to the
    // foot of the whole list.
    if (!m_control->isWhole() && bar->sliderPosition() >= bar->maximum()) {
        if (!m_control->awaitWhole()) {
            bar->setSliderPosition(bar->value());
            return;
        }
        updateGeometries();
        bar->setSliderPosition(bar->maximum());
    }
    const int height = std::max(1, verticalHeader()->defaultSectionSize());
    const bool perItem = verticalScrollMode() == ScrollPerItem;
    const int first = perItem ? bar->sliderPosition() : bar->sliderPosition() / height;
    const int last = perItem ? first + rowsPainted() - 1 : (bar->sliderPosition() + viewport()->height() - 1) / height;
    // A progress shown meanwhile lets the view set its scroll bar to where
    // it is, which puts the thumb back: the move is given again once read.
    const int target = bar->sliderPosition();
    bar->setSliderPosition(m_control->prepareRows(first, last) ? target : bar->value());
}

bool DataGrid::viewportEvent(QEvent *event)
{
    // Rows still unread when the view paints are read without a progress:
    // its events must not run inside a paint.
    std::optional<db::DataControl::QuietReads> quiet;
    if (event->type() == QEvent::Paint) {
        m_movedUnpainted = false;
        quiet.emplace();
    }
    const bool handled = QTableView::viewportEvent(event);
    // The view widened or narrowed (the window resized, a scroll bar came
    // or went): the spare room is shared again.
    if (event->type() == QEvent::Resize && m_shareSpare && isVisible()) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().width() != resize->oldSize().width()) {
            takeBackSpareWidth();
            shareSpareWidth();
        }
    }
    return handled;
}

// A section resized while the mouse is down on the header (a drag of its
// edge, a double click on it) is the user's.
bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_userOnHeader = true;
            break;
        case QEvent::MouseButtonRelease:
            m_userOnHeader = false;
            break;
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void DataGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (m_followWhenShown)
        followControl();
    if (!m_widenWhenShown.isEmpty())
        widenToContents(std::exchange(m_widenWhenShown, {}));
    else
        shareSpareWidth();
}

QString DataGrid::columnKey(int column) const
{
    return model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
}

int DataGrid::keptWidth(int column) const
{
    return m_kept.isEmpty() ? 0 : m_kept.value(columnKey(column));
}

void DataGrid::applyKeptWidths()
{
    if (m_kept.isEmpty() || !model())
        return;
    const QScopedValueRollback sizing(m_sizingColumns, true);
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (const int kept = keptWidth(c))
            setColumnWidth(c, kept);
    }
}

void DataGrid::applyWidthsTwips(const QList<int> &twips)
{
    m_widenWhenShown.clear();
    m_spareGiven.clear();
    m_shareSpare = true;
    const int columns = model()->columnCount();
    const QScopedValueRollback sizing(m_sizingColumns, true);
    for (int c = 0; c < columns; ++c) {
        if (c < twips.size()) {
            setColumnHidden(c, false);
            const int kept = keptWidth(c);
            setColumnWidth(c, kept ? kept : twipsToPixels(twips.at(c)));
        } else {
            setColumnHidden(c, true);
        }
    }
}

void DataGrid::setColumnWidthsTwips(const QList<int> &twips)
{
    if (!model())
        return;
    applyWidthsTwips(twips);
    shareSpareWidth();
}

void DataGrid::setColumnWidthsTwipsAtLeastContents(const QList<int> &twips)
{
    if (!model())
        return;
    applyWidthsTwips(twips);
    QList<int> columns;
    for (int c = 0; c < int(twips.size()); ++c)
        columns.append(c);
    widenToContents(columns);
}

void DataGrid::widenToContents(const QList<int> &columns)
{
    if (!model())
        return;
    takeBackSpareWidth();
    m_shareSpare = true;
    const bool inSight = isVisible();
    {
        const QScopedValueRollback sizing(m_sizingColumns, true);
        for (int c : columns) {
            if (c >= model()->columnCount() || keptWidth(c))
                continue;
            int width = std::max(columnWidth(c), horizontalHeader()->sectionSizeHint(c));
            if (inSight)
                width = std::max(width, widthInView(c));
            else if (!m_widenWhenShown.contains(c))
                m_widenWhenShown.append(c);
            setColumnWidth(c, width);
        }
    }
    shareSpareWidth();
}

// Measured on the rows in view only, as the fitting is: they are read to
// paint them anyway. Out of sight, it waits for the grid to show.
void DataGrid::shareSpareWidth()
{
    if (!m_shareSpare || !model() || !isVisible())
        return;
    int spare = viewport()->width() - horizontalHeader()->length();
    if (spare <= 0)
        return;
    QList<std::pair<int, int>> cut; // missing pixels, column
    // A heading counts only when shown (a window may title the columns itself).
    const bool headings = !horizontalHeader()->isHidden();
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (isColumnHidden(c) || keptWidth(c))
            continue;
        const int needed = std::max(headings ? horizontalHeader()->sectionSizeHint(c) : 0, widthInView(c));
        if (needed > columnWidth(c))
            cut.append({needed - columnWidth(c), c});
    }
    // The least cut first: as many columns as the room allows show whole.
    std::sort(cut.begin(), cut.end());
    const QScopedValueRollback sizing(m_sizingColumns, true);
    for (const auto &[missing, c] : std::as_const(cut)) {
        const int given = std::min(missing, spare);
        if (given <= 0)
            break;
        setColumnWidth(c, columnWidth(c) + given);
        m_spareGiven[c] += given;
        spare -= given;
    }
}

void DataGrid::takeBackSpareWidth()
{
    const QScopedValueRollback sizing(m_sizingColumns, true);
    for (auto it = m_spareGiven.cbegin(); it != m_spareGiven.cend(); ++it)
        setColumnWidth(it.key(), std::max(0, columnWidth(it.key()) - it.value()));
    m_spareGiven.clear();
}

// Out of sight no row is in view, and Qt's own measure of a column then
// reads every row of the list. The rows in view are read to paint them.
int DataGrid::widthInView(int column) const
{
    const int top = std::max(0, rowAt(0));
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0)
        bottom = model()->rowCount() - 1;
    bottom = std::min(bottom, top + db::DataControl::pageRows() - 1);
    int width = 0;
    for (int row = top; row <= bottom; ++row) {
        if (!isRowHidden(row))
            width = std::max(width, sizeHintForIndex(model()->index(row, column)).width());
    }
    return width > 0 && showGrid() ? width + 1 : width;
}

void fillComboPair(QComboBox *names, QComboBox *codes, db::DataControl *control,
                   const QString &nameField, const QString &codeField)
{
    names->clear();
    codes->clear();
    if (!control)
        return;
    const int name = control->fieldIndex(nameField);
    const int code = control->fieldIndex(codeField);
    for (int row = 0; row < control->recordCount(); ++row) {
        names->addItem(name < 0 ? QString() : control->valueAt(row, name).toString());
        codes->addItem(code < 0 ? QString() : control->valueAt(row, code).toString());
    }
}

int chosenIndex(const QComboBox *names)
{
    const QString text = names->currentText();
    if (text.isEmpty())
        return -1;
    const int i = names->currentIndex();
    if (i >= 0 && names->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
        return i;
    return names->findText(text, Qt::MatchFixedString);
}

QString codeOfChoice(const QComboBox *names, const QComboBox *codes)
{
    const int i = names->currentIndex();
    return (i < 0 || i >= codes->count()) ? QString() : codes->itemText(i);
}

void hideBlankOnlyRow(QTableView *grid, int column)
{
    auto update = [grid, column] {
        const QAbstractItemModel *m = grid->model();
        if (!m)
            return;
        const bool blank = m->rowCount() == 1 && m->index(0, column).data().toString().trimmed().isEmpty();
        if (m->rowCount() > 0 && grid->isRowHidden(0) != blank)
            grid->setRowHidden(0, blank);
        if (blank && grid->selectionModel() && grid->selectionModel()->hasSelection())
            grid->clearSelection();
    };
    QAbstractItemModel *m = grid->model();
    QObject::connect(m, &QAbstractItemModel::rowsInserted, grid, update);
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, grid, update);
    QObject::connect(m, &QAbstractItemModel::dataChanged, grid, update);
    // A QTableWidget's own model resets while the widget is destroyed.
    if (m->parent() != grid)
        QObject::connect(m, &QAbstractItemModel::modelReset, grid, update);
    if (grid->selectionModel())
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid, update,
                         Qt::QueuedConnection);
    update();
}

} // namespace widgets
