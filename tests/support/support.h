#pragma once
#include "platform/ui/ui.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

class QApplication;
class QModelIndex;
class QPrinter;
class QTableView;
class QWindow;
class QAbstractItemView;
struct sqlite3;

namespace db {
class Connection;
}

namespace testsupport {

// A fresh program folder holding a new data file exactly as shipped; the
// program-wide paths point at it while the fixture lives.
} // namespace testsupport
namespace db {
class DataControl;
}
namespace testsupport {

// While it lives, a list read through a window reads its keys before its
// first rows show, under the progress, as one whose first page is slow.
class ChavesAntes {
public:
    ChavesAntes();
    ~ChavesAntes();
    ChavesAntes(const ChavesAntes &) = delete;
    ChavesAntes &operator=(const ChavesAntes &) = delete;

private:
    bool m_antes;
};

// Waits, as a user looking at its first rows would, until the keys of a
// list read behind them are in; false past ms.
bool listaInteira(db::DataControl *lista, int ms = 20000);

// Overwrites one leaf page of a table, `at` of the way through its rows, as
// a failing disk would; the file's integrity check then reports it. The
// page's number; 0 when none was found (a SQLite without its dbstat table:
// hasPageTable()).
int damageTablePage(const QString &path, const QString &table, double at = 0.5);
bool hasPageTable(const QString &path);

class ProgramFolder {
public:
    explicit ProgramFolder(const QString &version = QStringLiteral("2.16"));
    QString path() const { return m_dir.path(); }
    QString dataFile() const { return m_dir.path() + QStringLiteral("/DADOS.MDB"); }
    // Runs statements on the data file through a connection of its own.
    void exec(const QString &sql, const QVariantList &params = {}) const;
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    // Runs an insert the same way and gives the new row's key.
    qint64 insert(const QString &sql, const QVariantList &params = {}) const;
    // Inserts a row of the given columns and values into a table; its new key.
    qint64 insertRow(const QString &table, const QVariantMap &columns) const;

private:
    QTemporaryDir m_dir;
};

// A window opened from a button (janelas::abre) while another station
// holds the file: "Cancelar" on the progress leaves it unopened, with
// nothing said; once the file is free, it opens (`aberta` looks at it).
void abreSobTravaCancelada(const QString &arquivo, const QString &janela,
                           const std::function<void(QDialog *)> &aberta = {});

// Clients "CLIENTE 0001" to n, each with a note of 200 characters: the
// table spans enough pages for one of them to be damaged among its rows.
void clientesComNotas(ProgramFolder &pf, int n);

// Records every message box and answers from a script; an unscripted
// question is answered with its default button.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    void answer(ui::Answer a) { m_answers.append(a); }
    const QList<ui::Message> &messages() const { return m_messages; }
    QStringList texts() const;
    ui::Message last() const { return m_messages.value(m_messages.size() - 1); }
    void clear() { m_messages.clear(); }

private:
    QList<ui::Answer> m_answers;
    QList<ui::Message> m_messages;
};

// Answers modal windows: each handler gets the next window shown modally,
// visible, and drives it as a user would until it closes.
class ModalDriver {
public:
    ModalDriver();
    ~ModalDriver();
    void onNext(std::function<void(QDialog *)> handler) { m_handlers.append(std::move(handler)); }
    QStringList shown() const { return m_shown; }
    int pending() const { return int(m_handlers.size()); }

private:
    QList<std::function<void(QDialog *)>> m_handlers;
    QStringList m_shown;
};

// Answers the save-file dialog with a fixed path (the empty text: the user
// cancelled) while the object lives, and keeps the captions it was asked
// with and the file names it proposed.
class SaveFileAnswer {
public:
    explicit SaveFileAnswer(const QString &path)
    {
        ui::hooks().saveFile = [this, path](const QString &caption, const QString &proposed) {
            m_captions.append(caption);
            m_proposed.append(proposed);
            return path;
        };
    }
    ~SaveFileAnswer() { ui::hooks().saveFile = nullptr; }
    SaveFileAnswer(const SaveFileAnswer &) = delete;
    SaveFileAnswer &operator=(const SaveFileAnswer &) = delete;
    QStringList captions() const { return m_captions; }
    QStringList proposed() const { return m_proposed; }

private:
    QStringList m_captions;
    QStringList m_proposed;
};

// Answers real message boxes (no ui hook) as a user would, while the
// object lives: each box that opens is handed to act, which presses a key
// or clicks a button of it; its texts are kept.
class RealBoxes {
public:
    explicit RealBoxes(std::function<void(QMessageBox *)> act);
    ~RealBoxes();
    RealBoxes(const RealBoxes &) = delete;
    RealBoxes &operator=(const RealBoxes &) = delete;
    QStringList texts() const { return m_texts; }
    // Boxes still open two seconds after they were answered (closed then).
    QStringList unanswered() const { return m_unanswered; }

private:
    std::function<void(QMessageBox *)> m_act;
    QStringList m_texts;
    QStringList m_unanswered;
    QElapsedTimer m_acted;
    QPointer<QMessageBox> m_last;
    class QTimer *m_timer;
};

// Answers the steps of long work while the object lives, as the progress
// dialog would: goOn(text of the step) false is "Cancelar"; every step is
// kept.
class ProgressAnswer {
public:
    struct Step {
        QString text;
        qint64 done;
        qint64 total;
    };
    explicit ProgressAnswer(std::function<bool(const QString &text)> goOn = {})
    {
        ui::hooks().progress = [this, goOn](const QString &, const QString &text, qint64 done, qint64 total) {
            m_steps.append({text, done, total});
            return !goOn || goOn(text);
        };
    }
    ~ProgressAnswer() { ui::hooks().progress = nullptr; }
    ProgressAnswer(const ProgressAnswer &) = delete;
    ProgressAnswer &operator=(const ProgressAnswer &) = delete;
    const QList<Step> &steps() const { return m_steps; }

private:
    QList<Step> m_steps;
};

// Another station's long save (its commit, a compaction): the whole file
// held, on a thread of its own, from construction until `ms` later.
class HeldElsewhere {
public:
    HeldElsewhere(const QString &file, int ms);
    ~HeldElsewhere();
    HeldElsewhere(const HeldElsewhere &) = delete;
    HeldElsewhere &operator=(const HeldElsewhere &) = delete;
    bool ok() const { return m_ok; }

private:
    struct Thread;
    std::unique_ptr<Thread> m_thread;
    bool m_ok = false;
};

// Sees the real progress dialog show, however briefly, while it lives;
// told to, clicks its "Cancelar" as soon as it can take a click. Each time
// it shows: its text, and whether the wait cursor was on; firstAt is when
// it first showed, in ms from the object's making (-1 never).
class ShowsProgress : public QObject {
public:
    explicit ShowsProgress(bool cancel = false);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool cancel;
    bool shown = false;
    bool clicked = false;
    int times = 0;
    QStringList texts;
    QList<bool> waitCursor;
    qint64 firstAt = -1;
    QElapsedTimer clock;
};

// The machine kept busy while it lives: a spinning thread for every core,
// as an office computer busy with other work, so what must happen by the
// clock is seen to.
class BusyMachine {
public:
    BusyMachine();
    ~BusyMachine();
    BusyMachine(const BusyMachine &) = delete;
    BusyMachine &operator=(const BusyMachine &) = delete;

private:
    struct Threads;
    std::unique_ptr<Threads> m_threads;
};

// Fixed "today" for the program while the object lives.

class FixedToday {
public:
    explicit FixedToday(const QDate &date);
    ~FixedToday();
};

// A window made, shown and active, as the user has it before acting in it.
template <typename Janela>
std::unique_ptr<Janela> mostrada()
{
    auto w = std::make_unique<Janela>();
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    return w;
}

// Finds a child by objectName, failing the test when absent.
template <typename T>
T *child(QObject *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        QTest::qFail(qPrintable(QStringLiteral("no control named %1").arg(name)), __FILE__, __LINE__);
    return w;
}

// Sets the pt_BR locale and the headless platform for a test program.
void prepareTestProgram();
// The headless platform with one screen of the given size at 96 dpi;
// before the application is made.
void useScreen(int width, int height);

} // namespace testsupport

#define DALMOR_TEST_MAIN(TestClass)                                  \
    int main(int argc, char **argv)                                  \
    {                                                                \
        testsupport::prepareTestProgram();                           \
        QApplication app(argc, argv);                                \
        TestClass tc;                                                \
        return QTest::qExec(&tc, argc, argv);                        \
    }

// The same on the office's smallest monitor.
#define DALMOR_TEST_MAIN_1024X768(TestClass)                         \
    int main(int argc, char **argv)                                  \
    {                                                                \
        testsupport::prepareTestProgram();                           \
        testsupport::useScreen(1024, 768);                           \
        QApplication app(argc, argv);                                \
        TestClass tc;                                                \
        return QTest::qExec(&tc, argc, argv);                        \
    }

namespace db {
class DataControl;
}
namespace report {
struct Document;
}

namespace testsupport {
// Clicks a button of a window by its objectName, as a user would, and
// waits, as the user looking at the first rows would, for every list of the
// window read behind them.
void clica(QWidget *janela, const QString &botao);
// The click alone: its lists may still read their keys behind the first rows.
void clicaSemEsperar(QWidget *janela, const QString &botao);
// The report a button opens in the report window, read as it shows it;
// the window is then closed. *titulo gets the window's title.
void relatorioAberto(QWidget *janela, const QString &botao, report::Document *doc, QString *titulo = nullptr);
// Puts the focus on a text box and types into it, as a user would.
void digita(QWidget *janela, const QString &caixa, const QString &texto);
// What a text box (line, masked or multi-line) of a window shows.
QString texto(QWidget *janela, const QString &caixa);
// Whether a line box or pick list of a window shows its whole text: the
// text as wide as the box's room for it at the box's font, or the whole
// text in its tooltip. *porque says what is cut.
bool mostraInteiro(QWidget *janela, const QString &caixa, QString *porque);
// One field of every row of a list, as text.
QStringList valores(db::DataControl *lista, const QString &campo);
// The rows a query reads on a connection of its own: fields joined by '|',
// a Null as "NULL".
QStringList linhasLidas(const ProgramFolder &pf, const QString &sql);
// The plan SQLite chooses for a statement on a data file without
// statistics (as the program leaves every office's file): one step a line.
QString planoDe(const ProgramFolder &pf, const QString &sql);
// The names of a data file's own indexes (not SQLite's automatic ones), sorted.
QStringList indicesDoArquivo(const QString &arquivo);
// The help pages as the program ships them.
QString pastaAjuda();

// A gesture of the left button or the wheel at a place of a window (in
// its coordinates), posted as the window system gives it: the program
// takes it in the next time it reads its queues, as input given while it
// was busy.
enum class Pointer { None, Click, DoubleClick, Wheel, Press, Drag, Release };
void postPointer(QWindow *window, Pointer pointer, QPointF at);

// The rows a page read asks for: its limit, written as a number or bound
// last, or the keys it reads.
int pageLimit(const QString &sql, const QVariantList &binds);

// Records the statements lists read their pages with, while it lives.
class PageReads {
public:
    PageReads();
    ~PageReads();
    int count() const { return int(m_statements.size()); }
    QStringList statements() const { return m_statements; }
    // Statements that count rows from the start of the list (an offset).
    QStringList byOffset() const;

private:
    QStringList m_statements;
};

// The statements SQLite runs on one connection while this lives, as
// written (its trace): whatever runs them, a control's pages, its count, a
// query through Qt SQL.
class StatementsOn {
public:
    explicit StatementsOn(db::Connection &connection);
    ~StatementsOn();
    StatementsOn(const StatementsOn &) = delete;
    StatementsOn &operator=(const StatementsOn &) = delete;
    QStringList statements() const { return m_statements; }
    // Those whose text has `text` (case-insensitive).
    QStringList with(const QString &text) const { return m_statements.filter(text, Qt::CaseInsensitive); }

private:
    sqlite3 *m_handle;
    QStringList m_statements;
};

// Answers the printer dialog with a function while the object lives.
class PrinterAnswer {
public:
    explicit PrinterAnswer(std::function<bool(QPrinter *)> answer);
    ~PrinterAnswer();
    PrinterAnswer(const PrinterAnswer &) = delete;
    PrinterAnswer &operator=(const PrinterAnswer &) = delete;
};

// Answers the printer dialog with a PDF file, or as cancelled.
class PrinterToPdf : public PrinterAnswer {
public:
    explicit PrinterToPdf(const QString &file, bool accept = true);
};

// How a grid's delegate aligns the text of a cell (none when the grid's
// default is used).
Qt::Alignment alinhamentoDaCelula(QTableView *grade, const QModelIndex &celula);

// The tooltip a view shows on hover at a point of its viewport (hidden again).
QString dicaEm(QAbstractItemView *vista, const QPoint &ponto);

// The text of a PDF laid out as on its pages (empty when unreadable).
QString pdfText(const QString &file);

// A word of a PDF, in cm from its page's top-left corner; pages count from 1.
struct PdfWord {
    int page;
    QString text;
    double x, y;
};
struct PdfPage {
    double width, height; // cm
};
// Every page and word of a PDF; false when it cannot be read.
bool readPdf(const QString &file, QList<PdfWord> *words, QList<PdfPage> *pages = nullptr);
// The first word with that text (on that page when page > 0), or null.
const PdfWord *findWord(const QList<PdfWord> &words, const QString &text, int page = 0);
} // namespace testsupport
