// The feedback around long work: the wait cursor, the progress dialog, and
// messages that open while either is under way, through real boxes.
#include "support.h"

#include "platform/db/database.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <sqlite3.h>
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

DALMOR_TEST_MAIN(TstUi)
#include "tst_ui.moc"
