#pragma once
#include <QHash>
#include <QList>
#include <QTableView>

class QComboBox;

namespace db {
class DataControl;
}

namespace widgets {

// Twips, the unit of the system's forms, to pixels: 15 twips are 1 pixel.
constexpr int twipsToPixels(int twips) { return (twips + 7) / 15; }

// A read-only grid over a DataControl: whole rows selected, the grid's
// current row and the control's current row kept together.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataControl(db::DataControl *control);
    db::DataControl *dataControl() const { return m_control; }

    // Widths of the first columns in twips; the columns beyond them are
    // hidden (a "select *" shows only the columns it lays out). Here and in
    // the two below, room the columns leave in the view goes to those whose
    // heading (when shown) or values in view it cuts, least cut first, following the
    // view's width; a column the user or window resizes keeps the width
    // given, and one the user drags keeps it (by its heading) until the
    // grid closes, the list read again or not; but a column never cuts a
    // number in view (showCutValuesWhole).
    void setColumnWidthsTwips(const QList<int> &twips);
    // The same, but a column never shows less than its heading and the
    // values in view whole (the widths were laid out for a smaller font).
    void setColumnWidthsTwipsAtLeastContents(const QList<int> &twips);
    // Widens the columns, as they are, to their heading and the values in
    // view. Out of sight, the values are measured when the grid is shown.
    void widenToContents(const QList<int> &columns);
    // Shows a column's values centred, or right-aligned (amounts).
    void setColumnCentred(int column);
    void setColumnRightAligned(int column);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // Pixels the spare room added to a column.
    int spareWidth(int column) const { return m_spareGiven.value(column); }

Q_SIGNALS:
    // A row was double-clicked (the row is already current).
    void rowActivated(int row);

protected:
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followControl();
    ScrollHint readRowsToShow();
    void scrollBarAction(int action);
    int rowsInView() const; // whole
    int rowsPainted() const;
    int widthInView(int column) const;
    void applyWidthsTwips(const QList<int> &twips);
    void shareSpareWidth();
    void takeBackSpareWidth();
    QString columnKey(int column) const;
    int keptWidth(int column) const; // 0: none kept
    void applyKeptWidths();

    bool fileFreeFor(int row);
    db::DataControl *m_control = nullptr;
    bool m_syncing = false;
    bool m_followWhenShown = false; // the control moved while the grid was out of sight
    bool m_movedUnpainted = false;  // scrolled since the view was last painted
    QList<int> m_widenWhenShown;
    bool m_shareSpare = false;      // widths were laid out: spare room is shared
    bool m_sizingColumns = false;   // the grid itself is setting widths
    QHash<int, int> m_spareGiven;   // pixels each column got from spare room
    QHash<QString, int> m_kept;     // widths the user set, by heading
    bool m_userOnHeader = false;    // the mouse is down on the header
    bool m_resetting = false;       // the model is being reset
};

// The grids' way with a value its column cuts, for any table: cut with
// "…" where the view shows it (not under the scroll bar), whole on hover.
// A number, an amount or a date is never cut: its column widens to the
// ones that come into view.
void showCutValuesWhole(QAbstractItemView *view);

// The width that shows a table's columns as laid out (spare room aside),
// beside the row numbers and the vertical scroll bar: a window's least
// width for it.
int widthForColumns(const QTableView *view);

// Grids of the system's fixed-row kind keep one blank row while they hold
// nothing; shown selected it looks like a record. While the grid's only row
// is blank in the given column, it is hidden and nothing is selected; it
// shows again as soon as it is filled.
void hideBlankOnlyRow(QTableView *grid, int column);

// A pair of lists: names the user sees and, row for row, codes kept in a
// hidden list. Both are filled from the rows of a control, in its order.
void fillComboPair(QComboBox *names, QComboBox *codes, db::DataControl *control,
                   const QString &nameField, const QString &codeField);
// The code beside the chosen name; the empty text when none is chosen.
QString codeOfChoice(const QComboBox *names, const QComboBox *codes);
// The entry an editable list stands on: its current entry while the text
// still spells it (case aside), so of two equal names the one picked stays
// picked; else the first entry the typed text spells; -1 for none.
int chosenIndex(const QComboBox *names);

} // namespace widgets
