/*
 * Builds throwaway data files for tests of a Qt and SQLite desktop program, answers the dialogs it
 * raises, drives its windows as a user would, and reads back what its lists, PDFs and SQL
 * statements hold. Several helpers are objects that put a callback into a program-wide hook or
 * observer when made and empty it when destroyed, so their lifetime is the span in which they act,
 * and two of a kind should not overlap. Answers and handlers must be queued before the click that
 * needs them, because a modal window is driven from inside that click. Locks and processor load
 * come from threads, which the destructors join.
 */
#include "support.h"

#include "platform/report/reportwindow.h"

#include <atomic>
#include <thread>
#include <sqlite3.h>
#include <cstring>

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

#include <QApplication>
#include <QThread>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

namespace testsupport {

// Must run before the QApplication is made, since Qt picks its platform plugin from the
// environment at that moment.
void prepareTestProgram()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void useScreen(int width, int height)
{
    // Static, so the settings file outlives this call: the platform plugin reads it only when the
    // application is made.
    static QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("tela.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the screen's settings");
    f.write(QStringLiteral("{\"screens\": [{\"name\": \"tela\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                           "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                .arg(width)
                .arg(height)
                .toUtf8());
    // Closed before its name is handed over, so that the buffered text is on disk when the plugin
    // reads it.
    f.close();
    // Replaces the plain "offscreen" that prepareTestProgram() sets, so this has to be called
    // after it.
    qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + config).toLocal8Bit());
}

namespace {
// The shipped file is built once per test program and copied per test.
QString templateFile(const QString &version)
{
    // One folder for the whole process, with one file per version: "2.16" is kept as
    // DADOS-2.16.MDB, and later calls find it there and skip the build.
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/DADOS-%1.MDB").arg(version);
    if (!QFile::exists(path)) {
        QString error;
        if (!db::Schema::shipped().createDataFile(path, version, &error))
            qFatal("cannot build the data file: %s", qPrintable(error));
    }
    return path;
}
} // namespace

ProgramFolder::ProgramFolder(const QString &version)
{
    QFile::copy(templateFile(version), dataFile());
    // A copy takes over its source's permissions, so the owner's right to write is set outright.
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    Rotinas::inicia_valores(m_dir.path());
}

void ProgramFolder::exec(const QString &sql, const QVariantList &params) const
{
    db::Connection c(dataFile());
    // A fixture that cannot be set up ends the whole test program, so no test goes on with half
    // its data.
    if (!c.exec(sql, params))
        qFatal("fixture SQL failed: %s: %s", qPrintable(sql), qPrintable(c.lastError()));
}

qint64 ProgramFolder::insert(const QString &sql, const QVariantList &params) const
{
    db::Connection c(dataFile());
    if (!c.exec(sql, params))
        qFatal("fixture SQL failed: %s: %s", qPrintable(sql), qPrintable(c.lastError()));
    // SQLite keeps the last row id per connection, so it must be asked of the same connection that
    // ran the insert.
    return c.lastInsertId();
}

qint64 ProgramFolder::insertRow(const QString &table, const QVariantMap &columns) const
{
    // A QVariantMap is sorted by key and gives keys() and values() in the same order, so each
    // placeholder meets its own value. Columns nome and codigo give "(codigo,nome) values (?,?)".
    // Table and column names go into the text unquoted.
    const QStringList names = columns.keys();
    return insert(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                  columns.values());
}

QVariant ProgramFolder::scalar(const QString &sql, const QVariantList &params) const
{
    db::Connection c(dataFile());
    return c.scalar(sql, params);
}

MessageRecorder::MessageRecorder()
{
    ui::hooks().message = [this](const ui::Message &m) {
        ui::Message rec = m;
        // Scripted answers are used up in order, one a message. With none left, a box with only Ok
        // gets Ok, and any other keeps the answer the message arrived with.
        if (!m_answers.isEmpty())
            rec.answer = m_answers.takeFirst();
        else if (m.buttons == ui::Buttons::Ok)
            rec.answer = ui::Answer::Ok;
        m_messages.append(rec);
        return rec.answer;
    };
}

MessageRecorder::~MessageRecorder()
{
    ui::hooks().message = nullptr;
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const ui::Message &m : m_messages)
        out.append(m.text);
    return out;
}

ModalDriver::ModalDriver()
{
    ui::hooks().modal = [this](QDialog *d) {
        m_shown.append(d->objectName());
        // With no handler queued the window is never shown: its name is still recorded, a warning
        // is printed and the program sees a cancelled dialog.
        if (m_handlers.isEmpty()) {
            qWarning("unexpected modal window %s", qPrintable(d->objectName()));
            return int(QDialog::Rejected);
        }
        // Taken off the queue before it runs, so that a second modal window opened from inside
        // this handler gets the next one and not the same again.
        auto handler = m_handlers.takeFirst();
        // Clears any result left from an earlier showing, so a handler that closes the window
        // without accepting it reads as a cancel.
        d->setResult(QDialog::Rejected);
        d->show();
        // Lets the show and its first events be handled, so the handler finds the window laid out
        // and visible.
        QCoreApplication::processEvents();
        handler(d);
        // A user closes a window with its own buttons; one left open means
        // a button that did nothing.
        if (d->isVisible())
            QTest::qFail(qPrintable(QStringLiteral("modal window %1 left open by its handler")
                                        .arg(d->objectName())),
                         __FILE__, __LINE__);
        d->hide();
        return d->result();
    };
}

ModalDriver::~ModalDriver()
{
    ui::hooks().modal = nullptr;
}

// Polls for the active modal box every 10 ms, because a box's exec() blocks its caller and only a
// timer inside that nested event loop can reach it.
RealBoxes::RealBoxes(std::function<void(QMessageBox *)> act)
    : m_act(std::move(act)), m_timer(new QTimer)
{
    // Looked for from whatever event loop runs: the box's own, or one the
    // program runs while busy.
    m_timer->setInterval(10);
    QObject::connect(m_timer, &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // m_last is a QPointer and turns null when its box is destroyed, so a new box that happens
        // to get the same address is not taken for the old one.
        if (box == m_last) {
            // A box deaf to what was given to it is closed, and told.
            if (m_acted.elapsed() > 2000) {
                m_unanswered.append(box->text());
                // Once done() has hidden the box, the visibility test above skips it, so it is
                // reported a single time.
                box->done(QMessageBox::Cancel);
            }
            return;
        }
        // Noted before m_act runs: the action may spin an event loop, and a tick in there would
        // otherwise hand the same box over again.
        m_last = box;
        m_acted.start();
        m_texts.append(box->text());
        m_act(box);
    });
    m_timer->start();
}

RealBoxes::~RealBoxes()
{
    // The timer's slot captures this, so the timer must be gone before the members it uses.
    delete m_timer;
}

FixedToday::FixedToday(const QDate &date)
{
    // The clock stands still at 10:00 of the given date: every reading gives the same instant.
    ui::hooks().now = [date] { return QDateTime(date, QTime(10, 0)); };
}

FixedToday::~FixedToday()
{
    ui::hooks().now = nullptr;
}

} // namespace testsupport

#include "platform/db/datacontrol.h"
#include "shell/janelas.h"
#include "platform/widgets/maskedbox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QHelpEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

namespace testsupport {

void clicaSemEsperar(QWidget *janela, const QString &botao)
{
    // child() has already failed the test when the button is missing; the check only avoids
    // clicking on null.
    if (auto *b = child<QAbstractButton>(janela, botao))
        QTest::mouseClick(b, Qt::LeftButton);
}

// The window must outlive the click, as its lists are searched for afterwards. Each list gets
// listaInteira()'s own time limit, and one that runs past it brings a warning, not a failure.
void clica(QWidget *janela, const QString &botao)
{
    clicaSemEsperar(janela, botao);
    for (db::DataControl *lista : janela->findChildren<db::DataControl *>()) {
        if (!listaInteira(lista))
            qWarning("list not read whole");
    }
}

// The handler is queued first because the click returns only after the report window has closed.
// The document is copied out while that window still exists; if the button opens no window, *doc
// and *titulo stay as they were.
void relatorioAberto(QWidget *janela, const QString &botao, report::Document *doc, QString *titulo)
{
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        if (titulo)
            *titulo = d->windowTitle();
        *doc = qobject_cast<report::ReportWindow *>(d)->document();
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
    });
    clica(janela, botao);
}

void digita(QWidget *janela, const QString &caixa, const QString &texto)
{
    if (auto *c = child<QLineEdit>(janela, caixa)) {
        // Nothing is cleared first: the keys go in at the box's present cursor or selection.
        c->setFocus();
        QTest::keyClicks(c, texto);
    }
}

// Tries the box kinds in turn, the masked box first so that its own text() is the one called. When
// none matches, the test fails and the text returned is a marker that cannot be mistaken for an
// empty box.
QString texto(QWidget *janela, const QString &caixa)
{
    if (auto *m = janela->findChild<widgets::MaskedBox *>(caixa))
        return m->text();
    if (auto *e = janela->findChild<QLineEdit *>(caixa))
        return e->text();
    if (auto *p = janela->findChild<QPlainTextEdit *>(caixa))
        return p->toPlainText();
    QTest::qFail(qPrintable(QStringLiteral("no text box named %1").arg(caixa)), __FILE__, __LINE__);
    return QStringLiteral("<no text box %1>").arg(caixa);
}

bool mostraInteiro(QWidget *janela, const QString &caixa, QString *porque)
{
    QWidget *box = janela->findChild<QWidget *>(caixa);
    QString text;
    int room = 0;
    if (auto *e = qobject_cast<QLineEdit *>(box)) {
        // Qt draws a line box's text inside its frame and two pixels each side.
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const QMargins m = e->textMargins();
        text = e->text();
        // With a contents width of 100, a frame of 2 and no margins, the room is 100 - 4 - 4 = 92
        // px: a text of 92 px fits, and one of 93 px needs the tooltip.
        room = e->contentsRect().width() - 2 * frame - 4 - m.left() - m.right();
    } else if (auto *c = qobject_cast<QComboBox *>(box)) {
        // The style places the edit field according to these options, so editable and frame must
        // match the real box or the measured room would be another box's.
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        text = c->currentText();
        room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width()
            - (c->isEditable() ? 4 : 0);
    } else {
        *porque = QStringLiteral("no line box or pick list named %1").arg(caixa);
        return false;
    }
    const int width = box->fontMetrics().horizontalAdvance(text);
    if (width <= room || box->toolTip() == text)
        return true;
    *porque = QStringLiteral("%1: \"%2\" takes %3 px of %4, tooltip \"%5\"")
                  .arg(caixa, text).arg(width).arg(room).arg(box->toolTip());
    return false;
}

QString pastaAjuda()
{
    // Goes from this source file's own folder up to the data folder beside the tests, so the pages
    // read are those of the source tree.
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../data/help");
}

PrinterAnswer::PrinterAnswer(std::function<bool(QPrinter *)> answer)
{
    ui::hooks().printer = std::move(answer);
}

PrinterAnswer::~PrinterAnswer()
{
    ui::hooks().printer = nullptr;
}

// The printer is pointed at the PDF file even when accept is false; only the returned value tells
// the program that the user cancelled.
PrinterToPdf::PrinterToPdf(const QString &file, bool accept)
    : PrinterAnswer([file, accept](QPrinter *p) {
          p->setOutputFormat(QPrinter::PdfFormat);
          p->setOutputFileName(file);
          return accept;
      })
{
}

namespace {
// Runs the pdftotext tool, which must be on the path, with "-" sending its output to stdout. A
// failed start, more than 30 seconds, a crash or a non-zero exit all give an empty text, which
// readPdf() takes as unreadable.
QString pdftotext(const QString &option, const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {option, file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("pdftotext %s %s failed: %s", qPrintable(option), qPrintable(file),
                 qPrintable(p.errorString() + QString::fromUtf8(p.readAllStandardError())));
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

QString pdfText(const QString &file)
{
    return pdftotext(QStringLiteral("-layout"), file);
}

bool readPdf(const QString &file, QList<PdfWord> *words, QList<PdfPage> *pages)
{
    // A PDF point is 1/72 inch and an inch 2.54 cm, so a page 595 points wide comes out at about
    // 20.99 cm.
    constexpr double cmPerPoint = 2.54 / 72.0;
    const QString out = pdftotext(QStringLiteral("-bbox"), file);
    if (out.isEmpty())
        return false;
    // One pattern for both tags, so matches come in document order: groups 1 and 2 are filled for
    // a page, 3 to 5 for a word. A word therefore belongs to the latest page seen, and seen.size()
    // is its number, from 1.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    QList<PdfPage> seen;
    auto it = tag.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            seen.append(PdfPage{m.captured(1).toDouble() * cmPerPoint, m.captured(2).toDouble() * cmPerPoint});
        } else {
            QString text = m.captured(5);
            // The ampersand is decoded last: "&amp;lt;" has to end as the text "&lt;", and
            // decoding it first would turn it into "<".
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            words->append(PdfWord{int(seen.size()), text, m.captured(3).toDouble() * cmPerPoint,
                                  m.captured(4).toDouble() * cmPerPoint});
        }
    }
    if (pages)
        *pages = seen;
    return true;
}

// The pointer leads into the caller's list, so it holds only while that list lives and is not
// changed.
const PdfWord *findWord(const QList<PdfWord> &words, const QString &text, int page)
{
    for (const PdfWord &w : words)
        if (w.text == text && (page == 0 || w.page == page))
            return &w;
    return nullptr;
}

QStringList valores(db::DataControl *lista, const QString &campo)
{
    QStringList out;
    const int c = lista->fieldIndex(campo);
    for (int i = 0; i < lista->recordCount(); ++i)
        out << lista->valueAt(i, c).toString();
    return out;
}

void postPointer(QWindow *window, Pointer pointer, QPointF at)
{
    const QPointF global = window->mapToGlobal(at);
    const auto mouse = [&](QEvent::Type type, Qt::MouseButtons held) {
        // In Qt a move has no button of its own; the one held during a drag is told by the held
        // buttons alone. A release likewise no longer lists its button as held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QCoreApplication::postEvent(window, new QMouseEvent(type, at, global, button, held, Qt::NoModifier));
    };
    switch (pointer) {
    case Pointer::None:
        break;
    case Pointer::Press:
        mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        break;
    case Pointer::Drag:
        mouse(QEvent::MouseMove, Qt::LeftButton);
        break;
    case Pointer::Release:
        mouse(QEvent::MouseButtonRelease, Qt::NoButton);
        break;
    // The second press comes twice, as a plain press and then as the double-click, which is how Qt
    // delivers it to a window.
    case Pointer::DoubleClick:
        mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton);
        break;
    case Pointer::Click:
        mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton);
        break;
    case Pointer::Wheel:
        // An angle of -120 is one notch of an ordinary wheel, turned towards the user, which
        // scrolls down.
        QCoreApplication::postEvent(window, new QWheelEvent(at, global, QPoint(), QPoint(0, -120), Qt::NoButton,
                                                            Qt::NoModifier, Qt::NoScrollPhase, false));
        break;
    }
}

// A row of 1, Null and "A" reads "1|NULL|A". No rows give an empty list.
QStringList linhasLidas(const ProgramFolder &pf, const QString &sql)
{
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query(sql);
    QStringList r;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        r << campos.join(u'|');
    }
    return r;
}

QString planoDe(const ProgramFolder &pf, const QString &sql)
{
    // Prepared on the engine itself: a statement's placeholders need no values to be planned.
    db::Connection c(pf.dataFile());
    const QByteArray texto = "explain query plan " + sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    // A statement that does not prepare gives SQLite's message in place of a plan, so a failed
    // comparison shows why. There is nothing to finalize then, as SQLite leaves st null.
    if (sqlite3_prepare_v2(c.handle(), texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK)
        return QStringLiteral("(não preparou: ") + QString::fromUtf8(sqlite3_errmsg(c.handle())) + u')';
    QString plano;
    // Column 3 of "explain query plan" is the readable detail of the step; the ones before it are
    // numbers.
    while (sqlite3_step(st) == SQLITE_ROW)
        plano += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))) + u'\n';
    sqlite3_finalize(st);
    return plano;
}

QStringList indicesDoArquivo(const QString &arquivo)
{
    db::Connection c(arquivo);
    QSqlQuery q = c.query(QStringLiteral("select name from sqlite_master where type = 'index' and sql is not null order by name"));
    QStringList n;
    while (q.next())
        n << q.value(0).toString();
    return n;
}

// "(values (?),(?),(?)) as _chaves" gives 3, one for each question mark. Otherwise a statement
// ending in "limit 50" gives 50; one whose limit is a placeholder, or is followed by more text,
// gives the last bound value, or -1 when nothing is bound.
int pageLimit(const QString &sql, const QVariantList &binds)
{
    static const QRegularExpression written(QStringLiteral("\\blimit (\\d+)$"));
    // A page read by its keys: as many rows as keys.
    static const QRegularExpression byKeys(QStringLiteral("\\(values ([(?),]+)\\) as _chaves"));
    if (const auto k = byKeys.match(sql); k.hasMatch())
        return int(k.captured(1).count(u'?'));
    const auto m = written.match(sql);
    return m.hasMatch() ? m.captured(1).toInt() : (binds.isEmpty() ? -1 : binds.last().toInt());
}

PageReads::PageReads()
{
    db::DataControl::setReadObserver([this](const QString &sql, const QVariantList &) { m_statements.append(sql); });
}

PageReads::~PageReads()
{
    db::DataControl::setReadObserver({});
}

QStringList PageReads::byOffset() const
{
    QStringList out;
    for (const QString &s : m_statements) {
        if (s.contains(QLatin1String(" offset "), Qt::CaseInsensitive))
            out.append(s);
    }
    return out;
}

StatementsOn::StatementsOn(db::Connection &connection)
    : m_handle(connection.handle())
{
    // SQLite takes a plain C function, so the lambda captures nothing and gets the object through
    // the context argument. A connection has a single trace callback, and this replaces one set
    // before.
    sqlite3_trace_v2(
        m_handle, SQLITE_TRACE_STMT,
        [](unsigned, void *self, void *, void *text) {
            const char *sql = static_cast<const char *>(text);
            // A trigger's statements come as comments: left out.
            if (sql && std::strncmp(sql, "--", 2) != 0)
                static_cast<StatementsOn *>(self)->m_statements.append(QString::fromUtf8(sql));
            return 0;
        },
        this);
}

StatementsOn::~StatementsOn()
{
    // An empty mask ends the trace, which would otherwise write into a destroyed object. It uses
    // the raw handle, so the connection must outlive this one.
    sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
}

namespace {
// Makes the protected initStyleOption reachable. The member pointer taken through it is of type
// QStyledItemDelegate, so it can be applied to the grid's own delegate, and being virtual it still
// runs that delegate's override.
struct OpcoesDaCelula : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};
} // namespace

QString dicaEm(QAbstractItemView *vista, const QPoint &ponto)
{
    QHelpEvent dica(QEvent::ToolTip, ponto, vista->viewport()->mapToGlobal(ponto));
    // Sent, not posted, so the view has already handled the hover when the tooltip's text is read.
    QApplication::sendEvent(vista->viewport(), &dica);
    const QString texto = QToolTip::text();
    QToolTip::hideText();
    return texto;
}

Qt::Alignment alinhamentoDaCelula(QTableView *grade, const QModelIndex &celula)
{
    QStyleOptionViewItem o;
    auto *d = qobject_cast<QStyledItemDelegate *>(grade->itemDelegateForIndex(celula));
    if (!d)
        return {};
    (d->*(&OpcoesDaCelula::initStyleOption))(&o, celula);
    return o.displayAlignment;
}

} // namespace testsupport

#include <QLabel>
#include <QPushButton>

namespace testsupport {

ShowsProgress::ShowsProgress(bool cancel) : cancel(cancel)
{
    clock.start();
    // Installed on the application, the filter sees the events of every object in its thread, so
    // it catches a dialog the test has no pointer to.
    qApp->installEventFilter(this);
}

// Defined here so that the header needs no thread headers. The unique_ptr needs the full type when
// it is destroyed, which is why the destructor is in this file too.
struct BusyMachine::Threads {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
};

BusyMachine::BusyMachine() : m_threads(std::make_unique<Threads>())
{
    // hardware_concurrency() may answer 0 when the count is unknown; one thread is then still
    // started.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
        // Takes the address of the flag inside the heap-held Threads, which stays put while the
        // vector grows and moves its thread objects.
        m_threads->threads.emplace_back([stop = &m_threads->stop] {
            // Volatile, so the compiler has to keep the work of a loop whose result nobody reads.
            volatile quint64 n = 0;
            while (!stop->load(std::memory_order_relaxed))
                n = n * 6364136223846793005ULL + 1;
        });
    }
}

BusyMachine::~BusyMachine()
{
    // The flag goes up before the joins, or they would wait for ever; destroying a thread not yet
    // joined would end the program.
    m_threads->stop = true;
    for (std::thread &t : m_threads->threads)
        t.join();
}

// Only watches: it returns false on every path, so the dialog still gets its event.
bool ShowsProgress::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || watched->objectName() != QLatin1String("progresso"))
        return false;
    shown = true;
    if (firstAt < 0)
        firstAt = clock.elapsed();
    // A spontaneous show comes from the window system, as when a window is restored, and is not
    // counted as the program showing the dialog again.
    if (!event->spontaneous()) {
        ++times;
        const auto *label = watched->findChild<QLabel *>(QStringLiteral("textoProgresso"));
        texts.append(label ? label->text() : QString());
        waitCursor.append(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    }
    if (cancel && !clicked) {
        auto *button = watched->findChild<QPushButton *>(QStringLiteral("cancelarProgresso"));
        // Put off to the next turn of the event loop, when the dialog has finished showing. The
        // button is the timer's context, so the click is dropped if the button is destroyed first.
        QTimer::singleShot(0, button, [this, button] {
            clicked = true;
            QTest::mouseClick(button, Qt::LeftButton);
        });
    }
    return false;
}

struct HeldElsewhere::Thread {
    std::thread t;
};

HeldElsewhere::HeldElsewhere(const QString &file, int ms) : m_thread(std::make_unique<Thread>())
{
    // 0 while the thread is still trying, then 1 for locked or -1 for failed. It is a local of the
    // constructor, so the thread must not touch it after setting it: the constructor may return at
    // once.
    std::atomic<int> held{0};
    m_thread->t = std::thread([file, ms, &held] {
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        // Gives other users of the file up to five seconds to let go before the lock counts as
        // failed.
        sqlite3_busy_timeout(db, 5000);
        const bool ok = sqlite3_exec(db, "begin exclusive", nullptr, nullptr, nullptr) == SQLITE_OK;
        held = ok ? 1 : -1;
        if (ok)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // Nothing was written, so the rollback merely releases the lock.
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    while (held == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_ok = held > 0;
}

HeldElsewhere::~HeldElsewhere()
{
    // Waits out the rest of the hold: an object made with 5000 ms keeps its scope open about that
    // long, and the file is free after it.
    m_thread->t.join();
}

ChavesAntes::ChavesAntes()
{
    // setSlicing() hands back the settings it replaces, so a default set is swapped in just to
    // read the current one, which then goes back with only behind changed.
    db::DataControl::Slicing s = db::DataControl::setSlicing({});
    m_antes = s.behind;
    s.behind = false;
    db::DataControl::setSlicing(s);
}

ChavesAntes::~ChavesAntes()
{
    // Restores behind alone; other settings changed in the meantime are kept.
    db::DataControl::Slicing s = db::DataControl::setSlicing({});
    s.behind = m_antes;
    db::DataControl::setSlicing(s);
}

void abreSobTravaCancelada(const QString &arquivo, const QString &janela, const std::function<void(QDialog *)> &aberta)
{
    QPushButton comando(QStringLiteral("Abrir"));
    QObject::connect(&comando, &QPushButton::clicked, [&] { janelas::abre(janela, &comando); });
    comando.show();
    ModalDriver modal;
    MessageRecorder rec;
    {
        // Held for 5000 ms while the click must return in under 4000, so a pass shows that the
        // cancel ended the wait and not the lock running out. Leaving the block joins the holder,
        // so the file is free for the second click.
        HeldElsewhere trava(arquivo, 5000);
        QVERIFY(trava.ok());
        ShowsProgress cancela(true);
        QElapsedTimer t;
        t.start();
        modal.onNext([](QDialog *d) { d->reject(); });
        QTest::mouseClick(&comando, Qt::LeftButton);
        QVERIFY2(cancela.clicked, qPrintable(QStringLiteral("nenhum progresso, %1 ms").arg(t.elapsed())));
        QVERIFY2(t.elapsed() < 4000, qPrintable(QStringLiteral("%1 ms").arg(t.elapsed())));
    }
    QVERIFY2(rec.texts().isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(modal.shown(), QStringList());
    modal.onNext([&](QDialog *d) {
        if (aberta)
            aberta(d);
        d->reject();
    });
    QTest::mouseClick(&comando, Qt::LeftButton);
    QCOMPARE(modal.shown(), QStringList{janela});
    QVERIFY2(rec.texts().isEmpty(), qPrintable(rec.texts().join(u'|')));
}

void clientesComNotas(ProgramFolder &pf, int n)
{
    // Padding an empty text to 200 gives 200 spaces, each turned into an x. Row 7 is "CLIENTE
    // 0007". The recursion starts from 1, so even n = 0 inserts one row.
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
            "insert into clientes (nome, obs) select printf('CLIENTE %04d', i), replace(printf('%200s', ''), ' ', 'x') from n",
            {n});
}

int damageTablePage(const QString &path, const QString &table, double at)
{
    int page = 0;
    int pageSize = 0;
    {
        db::Connection c(path);
        QSqlQuery q = c.query("select pageno from dbstat where name = ? and pagetype = 'leaf' order by pageno", {table});
        QList<int> leaves;
        while (q.next())
            leaves.append(q.value(0).toInt());
        if (leaves.size() < 3)
            return 0;
        // The place is cut down to a whole index: of 10 leaves, 0.5 picks index 5, the sixth by
        // page number. at must be at least 0 and below 1, since 1 would point past the end.
        page = leaves.at(qsizetype(double(leaves.size()) * at));
        pageSize = c.scalar("pragma page_size").toInt();
    }
    QFile f(path);
    // SQLite numbers pages from 1, so page 5 of 4096 bytes starts at byte 16384. The connection
    // above is closed by now, so the file is overwritten behind no open handle of this function.
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(page - 1) * pageSize))
        return 0;
    f.write(QByteArray(pageSize, char(0x5a)));
    return page;
}

bool hasPageTable(const QString &path)
{
    db::Connection c(path);
    return c.scalar("select count(*) from pragma_compile_options where compile_options = 'ENABLE_DBSTAT_VTAB'").toInt() > 0;
}

bool listaInteira(db::DataControl *lista, int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    // The event loop is turned by hand while waiting, and the 1 ms sleep keeps the wait from
    // taking a whole core. A list already whole returns at once, with no events run.
    while (!lista->isWhole() && relogio.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return lista->isWhole();
}

} // namespace testsupport
