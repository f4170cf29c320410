// The feedback around long work: the wait cursor, the progress dialog, and
// messages that open while either is under way, through real boxes.
#include "support.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QScopeGuard>
#include <QTimer>
#include <QThread>
#include <QWindow>
#include <sqlite3.h>
#include <optional>
#include <thread>

using namespace testsupport;

class TstUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void messageQueuedAsBusyEnds_data();
    void messageQueuedAsBusyEnds();
    void messageWhileProgressRepaints_data();
    void messageWhileProgressRepaints();
    void progressShowsMovesAndCancels();
    void waitForAnotherStationShowsTheWaitCursor();
    void statementBesideAGridReadingItsPages();
    void statementCancelledThroughTheDialog();
    void waitGivenUpEndsTheRestOfTheAction();
    void aPressAndItsReleaseStayTogether_data();
    void aPressAndItsReleaseStayTogether();
    void keysGivenWhileAMoveReadsFollowIt_data();
    void keysGivenWhileAMoveReadsFollowIt();
    void clicksGivenWhileTheThumbsMoveReadsAreDropped_data();
    void clicksGivenWhileTheThumbsMoveReadsAreDropped();
};

namespace {
QDialog *progressDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("progresso") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    }
    return nullptr;
}

// A message queued from outside the work, as a list's read failure is.
void queueMessage(ui::Answer *answer)
{
    QMetaObject::invokeMethod(
        qApp,
        [answer] {
            *answer = ui::message(nullptr, QStringLiteral("Aviso na fila"), QStringLiteral("Teste"),
                                  ui::Icon::Exclamation, ui::Buttons::YesNo, ui::Answer::Yes);
        },
        Qt::QueuedConnection);
}

// Runs avanca until the dialog has shown itself (after about a second).
void untilShown(ui::Progresso &p)
{
    for (int i = 0; i < 300 && !progressDialog(); ++i) {
        QThread::msleep(10);
        QVERIFY(p.avanca(i, 300));
    }
    QVERIFY(progressDialog());
}

enum class Way { EnterKey, ClickNo, Hook };

// Answers every message the way the row says: Enter or a click on "Não"
// in a real box, or the hook with the default button; seen runs as each
// message opens.
struct Answers {
    Answers(Way way, const std::function<void()> &seen)
        : boxes([way, seen](QMessageBox *box) {
            seen();
            if (way == Way::EnterKey)
                QTest::keyClick(box, Qt::Key_Return);
            else
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        })
    {
        if (way == Way::Hook) {
            ui::hooks().message = [seen](const ui::Message &m) {
                seen();
                return m.answer;
            };
        }
    }
    RealBoxes boxes;
};
} // namespace

void TstUi::cleanup()
{
    ui::hooks() = {};
    QVERIFY(!QApplication::overrideCursor());
}

void TstUi::messageQueuedAsBusyEnds_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("expected");
    QTest::newRow("Enter on a real box") << int(Way::EnterKey) << int(ui::Answer::Yes);
    QTest::newRow("click on a real box's Não") << int(Way::ClickNo) << int(ui::Answer::No);
    QTest::newRow("through the hook") << int(Way::Hook) << int(ui::Answer::Yes);
}

// A message run from the queues as a busy spell ends takes the keys and
// clicks given to it, with the normal pointer.
void TstUi::messageQueuedAsBusyEnds()
{
    QFETCH(int, way);
    QFETCH(int, expected);
    QList<bool> waitCursorOverBox;
    const Answers answers(Way(way), [&] { waitCursorOverBox << (QApplication::overrideCursor() != nullptr); });
    ui::Answer answer = ui::Answer::Cancel;
    {
        ui::Ocupado busy;
        QVERIFY(QApplication::overrideCursor());
        queueMessage(&answer);
    }
    QCOMPARE(answers.boxes.unanswered(), QStringList());
    QCOMPARE(int(answer), expected);
    QCOMPARE(waitCursorOverBox, QList<bool>{false});
    QVERIFY(!QApplication::overrideCursor());
}

void TstUi::messageWhileProgressRepaints_data()
{
    messageQueuedAsBusyEnds_data();
}

// A message queued while the progress dialog repaints steps in over it
// and is answered; the work goes on and its dialog comes back.
void TstUi::messageWhileProgressRepaints()
{
    QFETCH(int, way);
    QFETCH(int, expected);
    QList<bool> progressOverBox;
    const Answers answers(Way(way), [&] { progressOverBox << (progressDialog() != nullptr); });
    ui::Answer answer = ui::Answer::Cancel;
    {
        ui::Progresso p(nullptr, QStringLiteral("Trabalho longo"), QStringLiteral("Trabalhando..."));
        untilShown(p);
        queueMessage(&answer);
        QThread::msleep(50); // the dialog repaints at its next step
        QVERIFY(p.avanca(400, 1000));
        QCOMPARE(answers.boxes.unanswered(), QStringList());
        QCOMPARE(int(answer), expected);
        QCOMPARE(progressOverBox, QList<bool>{false});
        QThread::msleep(50);
        QVERIFY(p.avanca(500, 1000));
        QVERIFY2(progressDialog(), "the dialog comes back at the next step");
        QVERIFY(!p.cancelado());
    }
    QVERIFY(!progressDialog());
}

// Shown after about a second, its bar follows the work, and "Cancelar"
// stops it; the wait cursor lasts as long as the work.
void TstUi::progressShowsMovesAndCancels()
{
    ui::Progresso p(nullptr, QStringLiteral("Trabalho longo"), QStringLiteral("Trabalhando..."));
    QVERIFY(p.avanca(0, 1000));
    QVERIFY2(!progressDialog(), "a quick work flashes nothing");
    QVERIFY(QApplication::overrideCursor());
    untilShown(p);
    QThread::msleep(50);
    QVERIFY(p.avanca(500, 1000));
    auto *bar = progressDialog()->findChild<QProgressBar *>();
    QCOMPARE(bar->value() * 2, bar->maximum());
    QThread::msleep(50);
    QVERIFY(p.avanca(1, 0));
    QCOMPARE(bar->maximum(), 0); // how much is left is not known: a busy bar
    QTest::mouseClick(progressDialog()->findChild<QPushButton *>(QStringLiteral("cancelarProgresso")), Qt::LeftButton);
    QThread::msleep(50);
    QVERIFY(!p.avanca(600, 1000));
    QVERIFY(p.cancelado());
    p.fecha();
    QVERIFY(!progressDialog());
    QVERIFY(!QApplication::overrideCursor());
}

// A read that must wait for another station's lock shows the wait cursor
// from the moment it waits, until the program is back at rest.
void TstUi::waitForAnotherStationShowsTheWaitCursor()
{
    ProgramFolder folder;
    db::Connection c;
    QVERIFY(c.open(folder.dataFile()));
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(folder.dataFile().toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread station([other] {
        QThread::msleep(300);
        sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
    });
    QVERIFY(!QApplication::overrideCursor());
    const QVariant clientes = c.scalar(QStringLiteral("select count(*) from clientes"));
    station.join();
    sqlite3_close(other);
    QVERIFY(clientes.isValid());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::overrideCursor());
}

// While a statement runs under a progress, the dialog lets the windows
// repaint: a grid scrolled to rows it has not read reads their page on its
// own connection, and the statement, on one of its own, ends with its
// result. A file that does not open runs nothing and says why.
void TstUi::statementBesideAGridReadingItsPages()
{
    ProgramFolder folder;
    folder.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                               "insert into clientes (nome) select 'CLIENTE ' || i from n"));
    db::DataControl list;
    QVERIFY(list.setDatabaseName(folder.dataFile()));
    list.setRecordSource(QStringLiteral("select codigo, nome from clientes order by codigo"));
    QVERIFY(list.refresh());
    widgets::DataGrid grid;
    grid.setDataControl(&list);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    PageReads reads;
    QString lastShown;
    // What the dialog's repaint does at a step of the statement.
    const ProgressAnswer steps([&](const QString &) {
        if (lastShown.isEmpty()) {
            grid.scrollToBottom();
            QCoreApplication::processEvents();
            lastShown = grid.model()->index(grid.model()->rowCount() - 1, 1).data().toString();
        }
        return true;
    });
    sqlite3 *workedOn = nullptr;
    qint64 pairs = 0;
    ui::Progresso p(&grid, QStringLiteral("Contando"), QStringLiteral("Contando os pares..."));
    QVERIFY(p.interrompivel(folder.dataFile(), [&](db::Connection &c) {
        workedOn = c.handle();
        pairs = c.scalar(QStringLiteral("select count(*) from clientes a, clientes b where a.codigo <= b.codigo")).toLongLong();
        return !c.failed();
    }));
    QVERIFY(!steps.steps().isEmpty());
    QCOMPARE(lastShown, QStringLiteral("CLIENTE 3000"));
    QVERIFY(reads.count() > 0);
    QVERIFY(workedOn && workedOn != list.connection().handle());
    QCOMPARE(pairs, qint64(3000) * 3001 / 2);
    QVERIFY(p.erro().isEmpty());
    bool ran = false;
    QVERIFY(!p.interrompivel(folder.path() + QStringLiteral("/NENHUM.MDB"), [&](db::Connection &) { return ran = true; }));
    QVERIFY(!ran);
    QVERIFY2(p.erro().contains(QStringLiteral("não foi encontrado")), qPrintable(p.erro()));
}

// "Cancelar" in the real dialog interrupts the statement under way: the
// work gives false and what it wrote before in its unit is not kept.
void TstUi::statementCancelledThroughTheDialog()
{
    ProgramFolder folder;
    ShowsProgress cancel(true);
    ui::Progresso p(nullptr, QStringLiteral("Trabalho longo"), QStringLiteral("Contando..."));
    bool wrote = false;
    const bool done = p.interrompivel(folder.dataFile(), [&](db::Connection &c) {
        db::Transaction unit(c);
        wrote = c.exec(QStringLiteral("insert into clientes (nome) values ('ANTES DA CONTA')"));
        // Minutes of counting, unless cancelled.
        c.scalar(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000000000) "
                                "select count(*) from n"));
        return !c.failed() && unit.commit();
    });
    QVERIFY(cancel.clicked);
    QVERIFY(wrote);
    QVERIFY(!done);
    QVERIFY(p.cancelado());
    p.fecha();
    QVERIFY(!progressDialog());
    QCOMPARE(folder.scalar(QStringLiteral("select count(*) from clientes where nome = 'ANTES DA CONTA'")).toInt(), 0);
}

// Statements one after another, as a window's slot runs them with no
// progress of its own: "Cancelar" on the first's wait gives the others'
// up at once, with no box for each; after the user's next key, work
// waits again.
void TstUi::waitGivenUpEndsTheRestOfTheAction()
{
    ProgramFolder folder;
    db::Connection c(folder.dataFile());
    {
        HeldElsewhere held(folder.dataFile(), 4000);
        QVERIFY(held.ok());
        ShowsProgress cancel(true);
        QElapsedTimer t;
        t.start();
        QVERIFY(!c.scalar(QStringLiteral("select count(*) from clientes")).isValid() || c.failed());
        QVERIFY(cancel.clicked);
        QVERIFY(!c.exec(QStringLiteral("insert into clientes (nome) values ('DEPOIS')")));
        QVERIFY(!c.scalar(QStringLiteral("select count(*) from seguros")).isValid() || c.failed());
        QCOMPARE(cancel.times, 1);
        QVERIFY2(t.elapsed() < 3500, qPrintable(QString::number(t.elapsed())));
        // The user's next action waits again, under a box of its own.
        QWidget janela;
        janela.show();
        QTest::keyClick(&janela, Qt::Key_F5);
        ShowsProgress again;
        QVERIFY(c.scalar(QStringLiteral("select count(*) from clientes")).isValid());
        QVERIFY(again.shown);
    }
    QCOMPARE(folder.scalar(QStringLiteral("select count(*) from clientes where nome = 'DEPOIS'")).toInt(), 0);
}

namespace {
// What a widget was given of a drag of the mouse.
struct Pressable : QWidget {
    void mousePressEvent(QMouseEvent *) override { given << QStringLiteral("press"); }
    void mouseMoveEvent(QMouseEvent *) override { given << QStringLiteral("drag"); }
    void mouseReleaseEvent(QMouseEvent *) override { given << QStringLiteral("release"); }
    QStringList given;
};
} // namespace

void TstUi::aPressAndItsReleaseStayTogether_data()
{
    QTest::addColumn<int>("entrada");
    QTest::addColumn<bool>("pressedBefore");
    QTest::addColumn<bool>("letGoAfter");
    QTest::addColumn<QStringList>("given");
    const std::pair<ui::Entrada, const char *> spells[] = {{ui::Entrada::Descartada, "a busy spell"},
                                                           {ui::Entrada::Retida, "a list's move"}};
    for (const auto &[entrada, spell] : spells) {
        QTest::addRow("pressed, dragged and let go during %s", spell) << int(entrada) << false << false << QStringList();
        QTest::addRow("pressed during %s, dragged and let go after it", spell)
            << int(entrada) << false << true << QStringList();
        QTest::addRow("pressed before %s, dragged and let go during it", spell)
            << int(entrada) << true << false
            << QStringList{QStringLiteral("press"), QStringLiteral("drag"), QStringLiteral("release")};
    }
}

// A press given while busy is dropped with its drag and release, even
// those given once the spell is over: no widget drags from a press it
// never had. A press given before the spell gets its drag and release,
// after the spell: no widget is left thinking the button is held.
void TstUi::aPressAndItsReleaseStayTogether()
{
    QFETCH(int, entrada);
    QFETCH(bool, pressedBefore);
    QFETCH(bool, letGoAfter);
    QFETCH(QStringList, given);
    Pressable widget;
    widget.resize(120, 40);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QWindow *window = widget.windowHandle();
    const QPointF at(30, 20);
    const auto dragAndLetGo = [&] {
        postPointer(window, Pointer::Drag, at + QPointF(60, 0));
        postPointer(window, Pointer::Release, at + QPointF(60, 0));
    };
    if (pressedBefore) {
        postPointer(window, Pointer::Press, at);
        QApplication::processEvents();
    }
    {
        const ui::Ocupado busy{ui::Entrada(entrada)};
        if (!pressedBefore)
            postPointer(window, Pointer::Press, at);
        if (!letGoAfter)
            dragAndLetGo();
    }
    // Nothing is given inside the busy work, its end included.
    QCOMPARE(widget.given, given.mid(0, pressedBefore ? 1 : 0));
    if (letGoAfter)
        dragAndLetGo();
    QApplication::processEvents();
    QCOMPARE(widget.given, given);
}

enum class Read { Short, Long, PastASecond, Cancelled, CancelledInTheDialog };

namespace {
// Names in an order of their own, no index on them: a long list in their
// order reads its keys under the progress; in the order of their codes,
// it has them at once.
void showLongList(ProgramFolder &folder, db::DataControl &list, widgets::DataGrid &grid, const QString &order,
                  int rows = 12000)
{
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text)"));
    folder.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                               "insert into t (nome) select printf('Nome %05d', (i * 7919) % 12000) from n")
                    .arg(rows));
    QVERIFY(list.setDatabaseName(folder.dataFile()));
    list.setRecordSource(QStringLiteral("select codigo, nome from t order by ") + order);
    QVERIFY(list.refresh());
    grid.setDataControl(&list);
    grid.resize(400, 300);
    grid.show();
    QApplication::setActiveWindow(&grid);
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
}

// The place of the second row shown, in the grid's window.
QPointF onSecondRow(widgets::DataGrid &grid)
{
    return grid.viewport()->mapTo(&grid, QPointF(grid.columnViewportPosition(1) + 4,
                                                 grid.rowViewportPosition(grid.rowAt(0) + 1) + 4));
}
} // namespace

void TstUi::keysGivenWhileAMoveReadsFollowIt_data()
{
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("pointer");
    QTest::newRow("a page next to the ones read") << int(Read::Short) << int(Pointer::None);
    QTest::newRow("another station's lock, briefly") << int(Read::Long) << int(Pointer::None);
    QTest::newRow("another station's lock past a second, the dialog shown") << int(Read::PastASecond) << int(Pointer::None);
    QTest::newRow("another station's lock, cancelled") << int(Read::Cancelled) << int(Pointer::None);
    const std::pair<Pointer, const char *> pointers[] = {
        {Pointer::Click, "a click"}, {Pointer::DoubleClick, "a double click"}, {Pointer::Wheel, "a wheel turn"}};
    for (const auto &[pointer, name] : pointers) {
        QTest::addRow("%s, a page next to the ones read", name) << int(Read::Short) << int(pointer);
        QTest::addRow("%s, another station's lock, briefly", name) << int(Read::Long) << int(pointer);
        QTest::addRow("%s, another station's lock past a second, the dialog shown", name) << int(Read::PastASecond) << int(pointer);
    }
    QTest::newRow("a double click, cancelled in the dialog") << int(Read::CancelledInTheDialog) << int(Pointer::DoubleClick);
}

// Page Down pressed while the list reads the rows a Page Down brings (held
// up by another station's lock): each press moves the list once the read
// ends, in order, as if the list had read at once; the wait cursor shows
// meanwhile, the progress past a second. Only a cancel of the wait drops
// them. A click, double click or wheel turn given
// among them, on a row as it was shown, is dropped: no row the user never
// saw becomes current or is picked.
void TstUi::keysGivenWhileAMoveReadsFollowIt()
{
    QFETCH(int, read);
    QFETCH(int, pointer);
    const bool cancelled = Read(read) == Read::Cancelled || Read(read) == Read::CancelledInTheDialog;
    ProgramFolder folder;
    db::DataControl list;
    widgets::DataGrid grid;
    const QString order = Read(read) == Read::Short ? QStringLiteral("codigo") : QStringLiteral("nome");
    showLongList(folder, list, grid, order);
    if (QTest::currentTestFailed())
        return;
    const auto pageDown = [&] {
        QTest::keyClick(&grid, Qt::Key_PageDown);
        QApplication::processEvents();
        return std::pair(grid.currentIndex().row(), grid.rowAt(0));
    };
    // At the foot of the first page: the next Page Down reads.
    const int start = db::DataControl::pageRows() - 4;
    // Where four presses end, one after the other, on the same list.
    std::pair<int, int> four;
    {
        db::DataControl same;
        QVERIFY(same.setDatabaseName(folder.dataFile()));
        same.setRecordSource(list.recordSource());
        QVERIFY(same.refresh());
        grid.setDataControl(&same);
        same.setAbsolutePosition(start);
        for (int i = 0; i < 4; ++i)
            four = pageDown();
        grid.setDataControl(&list);
    }
    list.setAbsolutePosition(start);
    QApplication::processEvents();
    const int startTop = grid.rowAt(0);
    QVERIFY(four.first > start + 40);
    const QPointF onARow = onSecondRow(grid);
    int picked = 0;
    connect(&grid, &widgets::DataGrid::rowActivated, [&] { ++picked; });

    bool given = false;
    bool waitCursor = false;
    std::optional<HeldElsewhere> held;
    db::DataControl::setReadObserver([&](const QString &, const QVariantList &) {
        if (given)
            return;
        given = true;
        waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::postEvent(grid.windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
            QCoreApplication::postEvent(grid.windowHandle(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier));
            postPointer(grid.windowHandle(), Pointer(pointer), onARow);
        }
        // Another station holds the file as the read begins.
        if (Read(read) != Read::Short)
            held.emplace(folder.dataFile(), Read(read) == Read::Long ? 300 : 1600);
    });
    const auto stop = qScopeGuard([] { db::DataControl::setReadObserver({}); });
    ShowsProgress dialog(Read(read) == Read::CancelledInTheDialog);
    std::optional<ProgressAnswer> cancel;
    if (Read(read) == Read::Cancelled)
        cancel.emplace([](const QString &) { return false; });
    const auto [row, top] = pageDown();
    QApplication::processEvents();
    cancel.reset();
    QVERIFY(given);
    QVERIFY(waitCursor);
    QCOMPARE(dialog.shown, Read(read) == Read::PastASecond || Read(read) == Read::CancelledInTheDialog);
    QCOMPARE(picked, 0);
    if (cancelled) {
        QCOMPARE(dialog.clicked, Read(read) == Read::CancelledInTheDialog);
        QCOMPARE(row, start);
        QCOMPARE(top, startTop);
        QCOMPARE(grid.currentIndex().row(), start);
        QCOMPARE(grid.rowAt(0), startTop);
        return;
    }
    QCOMPARE(grid.currentIndex().row(), four.first);
    QCOMPARE(grid.rowAt(0), four.second);
    QCOMPARE(list.absolutePosition(), four.first);
    // The rows in view are the file's in that order.
    QStringList shown;
    for (int r = grid.rowAt(0); r >= 0 && r <= grid.rowAt(grid.viewport()->height() - 1); ++r)
        shown << grid.model()->index(r, 1).data().toString();
    const QStringList expected = linhasLidas(folder, QStringLiteral("select nome from t order by %1, codigo limit %2 offset %3")
                                                         .arg(order).arg(shown.size()).arg(four.second));
    QCOMPARE(shown, expected);
}

void TstUi::clicksGivenWhileTheThumbsMoveReadsAreDropped_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("a short list: the view follows the thumb, let go while a page reads") << false;
}

// The thumb dragged moves the view as it goes. A click or double click
// given while the move reads (held up by another station's lock, the
// progress shown) is dropped: no row becomes current or is picked. The
// thumb let go while a page reads ends the drag: the scroll bar holds
// nothing afterwards, and the view is where the thumb is.
void TstUi::clicksGivenWhileTheThumbsMoveReadsAreDropped()
{
    QFETCH(bool, locked);
    ProgramFolder folder;
    db::DataControl list;
    widgets::DataGrid grid;
    if (!locked)
        showLongList(folder, list, grid, QStringLiteral("codigo"), 3000);
    else
        showLongList(folder, list, grid, QStringLiteral("nome"));
    if (QTest::currentTestFailed())
        return;
    list.setAbsolutePosition(3);
    QApplication::processEvents();
    const QPointF onARow = onSecondRow(grid);
    int picked = 0;
    connect(&grid, &widgets::DataGrid::rowActivated, [&] { ++picked; });
    QScrollBar *bar = grid.verticalScrollBar();
    QStyleOptionSlider thumb;
    thumb.initFrom(bar);
    thumb.orientation = bar->orientation();
    thumb.minimum = bar->minimum();
    thumb.maximum = bar->maximum();
    thumb.sliderPosition = bar->sliderPosition();
    thumb.sliderValue = bar->value();
    thumb.singleStep = bar->singleStep();
    thumb.pageStep = bar->pageStep();
    thumb.subControls = QStyle::SC_All;
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &thumb, QStyle::SC_ScrollBarSlider, bar);
    const QPointF grabbed = bar->mapTo(&grid, QPointF(handle.center()));
    const QPointF letGo = grabbed + QPointF(0, bar->height() / 2);
    QWindow *window = grid.windowHandle();

    bool given = false;
    std::optional<HeldElsewhere> held;
    db::DataControl::setReadObserver([&](const QString &, const QVariantList &) {
        if (given)
            return;
        given = true;
        if (!locked)
            postPointer(window, Pointer::Release, letGo);
        postPointer(window, locked ? Pointer::DoubleClick : Pointer::Click, onARow);
        if (locked)
            held.emplace(folder.dataFile(), 1600); // its progress shows
    });
    const auto stop = qScopeGuard([] { db::DataControl::setReadObserver({}); });
    ShowsProgress dialog;
    postPointer(window, Pointer::Press, grabbed);
    QApplication::processEvents();
    QVERIFY(bar->isSliderDown());
    postPointer(window, Pointer::Drag, letGo);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // While the dialog showed, the pointer was its: the thumb is let go after.
    if (locked)
        postPointer(window, Pointer::Release, letGo);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QVERIFY(given);
    QCOMPARE(dialog.shown, locked);
    QVERIFY(!bar->isSliderDown());
    QCOMPARE(picked, 0);
    QCOMPARE(grid.currentIndex().row(), 3);
    QVERIFY(bar->value() > 500);
    QCOMPARE(grid.rowAt(0), bar->value());
}

DALMOR_TEST_MAIN(TstUi)
#include "tst_ui.moc"
