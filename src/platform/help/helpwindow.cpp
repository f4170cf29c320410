/*
 * Shows numbered HTML pages in a single window that is reused. showTopic turns the topic into a
 * file, creates the window when there is none, moves it under the running modal window, loads the
 * page and brings the window forward. When that modal window hides, the event filter makes the
 * help window independent again. The folder, the window pointer and the last topic asked for are
 * static state shared by the free functions.
 */
#include "helpwindow.h"

#include "platform/ui/ui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace help {

namespace {
QString &folderSetting()
{
    static QString path;
    return path;
}

// QPointer goes null by itself when the window is destroyed, for instance together with a parent;
// showTopic then makes a new one instead of using a dead pointer.
QPointer<HelpWindow> &theWindow()
{
    static QPointer<HelpWindow> w;
    return w;
}

// The number as asked for, even when showTopic falls back to topic 1, so it can differ from what
// shownTopic gives.
int requested = 0;

// A modal window blocks every window outside its own family, so the help
// window becomes a child window of the modal one while that one runs.
void attachToModal(HelpWindow *w)
{
    QWidget *modal = QApplication::activeModalWidget();
    // With no modal window running, modal is null, which also equals the parent of a free-standing
    // help window, so that case ends here too.
    if (modal == w || w->parentWidget() == modal)
        return;
    // setParent hides the window and can lose its place, so the geometry is taken before and put
    // back after. A window not yet created has no place worth keeping; showTopic centres it later.
    const QRect geometry = w->geometry();
    const bool placed = w->testAttribute(Qt::WA_WState_Created);
    w->setParent(modal, Qt::Window);
    if (placed)
        w->setGeometry(geometry);
    // Lets eventFilter see this modal window hide, which is when the help window has to leave it.
    if (modal)
        modal->installEventFilter(w);
}
} // namespace

QString folder()
{
    if (!folderSetting().isEmpty())
        return folderSetting();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help");
}

void setFolder(const QString &path)
{
    folderSetting() = path;
}

QString pageOf(int topic)
{
    const QString file = folder() + QStringLiteral("/%1.html").arg(topic);
    // An empty result is what makes showTopic and the index button treat the topic as having no
    // page.
    return QFileInfo(file).isFile() ? file : QString();
}

HelpWindow::HelpWindow()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmAjuda"));
    setWindowTitle(QStringLiteral("Ajuda"));
    // Closing only hides the window, so its place and browsing history are still there at the next
    // showTopic.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // An open help window must not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *index = new QToolButton;
    index->setObjectName(QStringLiteral("cmdIndice"));
    index->setText(QStringLiteral("Índice"));
    m_back = new QToolButton;
    m_back->setObjectName(QStringLiteral("cmdVoltar"));
    m_back->setText(QStringLiteral("Voltar"));
    m_back->setEnabled(false);
    m_forward = new QToolButton;
    m_forward->setObjectName(QStringLiteral("cmdAvancar"));
    m_forward->setText(QStringLiteral("Avançar"));
    m_forward->setEnabled(false);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("cmdFechar"));
    close->setText(QStringLiteral("Fechar"));

    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("txtAjuda"));
    // Web links open in the desktop's browser and do not replace the help page.
    m_browser->setOpenExternalLinks(true);

    auto *bar = new QHBoxLayout;
    bar->addWidget(index);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addStretch();
    bar->addWidget(close);
    // The buttons and the browser were made without a parent; this layout makes them children of
    // the window, which then deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_browser);
    resize(640, 560);

    connect(index, &QToolButton::clicked, this, [this] {
        const QString page = pageOf(1);
        // Without an index page the button leaves the current page as it is.
        if (!page.isEmpty())
            openPage(page);
    });
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    // Where no window manager draws a close box, Esc still closes it.
    auto *esc = new QShortcut(QKeySequence::Cancel, this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    // Also runs for followed links, Voltar and Avançar, so the title follows the page however it
    // was reached.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Ajuda") : QStringLiteral("Ajuda - ") + title);
    });
}

void HelpWindow::openPage(const QString &file)
{
    if (file.isEmpty()) {
        // With the source cleared, topic() gives 0 while the message is shown, not the number of
        // the page before it.
        m_browser->setSource(QUrl());
        m_browser->setHtml(QStringLiteral("<p>As páginas de ajuda não foram encontradas na pasta %1.</p>")
                               .arg(folder().toHtmlEscaped()));
        setWindowTitle(QStringLiteral("Ajuda"));
        return;
    }
    // Images and links with relative names are looked up beside the page.
    m_browser->setSearchPaths({QFileInfo(file).absolutePath()});
    m_browser->setSource(QUrl::fromLocalFile(file));
}

int HelpWindow::topic() const
{
    const QUrl source = m_browser->source();
    if (!source.isLocalFile())
        return 0;
    bool ok = false;
    // "12.html" gives 12; a page whose name is not a number, reached by a link, gives 0.
    const int n = QFileInfo(source.toLocalFile()).completeBaseName().toInt(&ok);
    return ok ? n : 0;
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The modal window that held the help window is going away: keep the
    // help window, on its own again.
    if (event->type() == QEvent::Hide && watched == parentWidget()) {
        watched->removeEventFilter(this);
        // Read before setParent, which hides the window and would make this false.
        const bool visible = isVisible();
        const QRect geometry = this->geometry();
        setParent(nullptr, Qt::Window);
        setGeometry(geometry);
        if (visible)
            show();
    }
    // The event is passed on, so the modal window still hides as usual.
    return QWidget::eventFilter(watched, event);
}

void showTopic(int topic)
{
    requested = topic;
    QString page = pageOf(topic);
    if (page.isEmpty())
        page = pageOf(1);
    if (!theWindow())
        theWindow() = new HelpWindow;
    HelpWindow *w = theWindow();
    // Must be read before show(), which creates the native window and sets the attribute.
    const bool first = !w->testAttribute(Qt::WA_WState_Created);
    attachToModal(w);
    w->openPage(page);
    // First shown centred on the window that asked; later where the user left it.
    if (first)
        ui::centreOnOwner(w, QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow());
    w->show();
    // Shown again after a move under a modal window, or left open behind
    // other windows: either way it comes to the front.
    w->raise();
    w->activateWindow();
}

int lastRequestedTopic()
{
    return requested;
}

int shownTopic()
{
    HelpWindow *w = theWindow();
    // A closed window still holds its last page, so visibility is checked before the topic.
    return (w && w->isVisible()) ? w->topic() : 0;
}

QWidget *window()
{
    return theWindow();
}

} // namespace help
