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
#include <QScopeGuard>
#include <QTimer>
#include <QThread>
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
    void keysGivenWhileAMoveReadsFollowIt_data();
    void keysGivenWhileAMoveReadsFollowIt();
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
    bool clicked = false;
    QTimer cancel;
    connect(&cancel, &QTimer::timeout, [&] {
        if (QDialog *d = progressDialog(); d && !clicked) {
            clicked = true;
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cancelarProgresso")), Qt::LeftButton);
        }
    });
    cancel.start(20);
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
    QVERIFY(clicked);
    QVERIFY(wrote);
    QVERIFY(!done);
    QVERIFY(p.cancelado());
    p.fecha();
    QVERIFY(!progressDialog());
    QCOMPARE(folder.scalar(QStringLiteral("select count(*) from clientes where nome = 'ANTES DA CONTA'")).toInt(), 0);
}

enum class Read { Short, Long, PastASecond, Cancelled };

namespace {
// Sees the progress dialog show, however briefly.
struct ShowsProgress : QObject {
    ShowsProgress() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("progresso"))
            shown = true;
        return false;
    }
    bool shown = false;
};
} // namespace

void TstUi::keysGivenWhileAMoveReadsFollowIt_data()
{
    QTest::addColumn<int>("read");
    QTest::newRow("a page next to the ones read") << int(Read::Short);
    QTest::newRow("keys sorted under the progress") << int(Read::Long);
    QTest::newRow("keys sorted past a second, the dialog shown") << int(Read::PastASecond);
    QTest::newRow("keys sorted, cancelled") << int(Read::Cancelled);
}

// Page Down pressed while the list reads the rows a Page Down brings: each
// press moves the list once the read ends, in order, as if the list had
// read at once; the wait cursor shows meanwhile. Only a cancel of the
// read's progress drops them.
void TstUi::keysGivenWhileAMoveReadsFollowIt()
{
    QFETCH(int, read);
    ProgramFolder folder;
    // Names in an order of their own, no index on them: a long list in
    // their order reads its keys under the progress.
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text)"));
    folder.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 12000) "
                               "insert into t (nome) select printf('Nome %05d', (i * 7919) % 12000) from n"));
    const QString order = Read(read) == Read::Short ? QStringLiteral("codigo") : QStringLiteral("nome");
    db::DataControl list;
    QVERIFY(list.setDatabaseName(folder.dataFile()));
    list.setRecordSource(QStringLiteral("select codigo, nome from t order by ") + order);
    QVERIFY(list.refresh());
    widgets::DataGrid grid;
    grid.setDataControl(&list);
    grid.resize(400, 300);
    grid.show();
    QApplication::setActiveWindow(&grid);
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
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

    bool given = false;
    bool waitCursor = false;
    db::DataControl::setReadObserver([&](const QString &, const QVariantList &) {
        if (given)
            return;
        given = true;
        waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::postEvent(grid.windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
            QCoreApplication::postEvent(grid.windowHandle(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier));
        }
        if (Read(read) == Read::PastASecond)
            QThread::msleep(1100); // the read is slow: its progress shows
    });
    const auto stop = qScopeGuard([] { db::DataControl::setReadObserver({}); });
    ShowsProgress dialog;
    std::optional<ProgressAnswer> cancel;
    if (Read(read) == Read::Cancelled)
        cancel.emplace([](const QString &) { return false; });
    const auto [row, top] = pageDown();
    QApplication::processEvents();
    cancel.reset();
    QVERIFY(given);
    QVERIFY(waitCursor);
    QCOMPARE(dialog.shown, Read(read) == Read::PastASecond);
    if (Read(read) == Read::Cancelled) {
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

DALMOR_TEST_MAIN(TstUi)
#include "tst_ui.moc"
