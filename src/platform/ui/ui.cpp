#include "ui.h"

#include <QThread>

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "lista_mostrada.h"

#include <optional>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QScreen>
#include <algorithm>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QGridLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <deque>
#include <utility>

namespace ui {

Hooks &hooks()
{
    static Hooks h;
    return h;
}

namespace {
QMessageBox::StandardButton toStandard(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}
} // namespace

namespace {
// Every message or modal window open waiting on the user is a level above
// the one it opened over; busy spells and progress belong to the level
// they began at, and only that level's busy spells set the pointer.
int g_nivel = 0;
struct Nivel {
    int ocupados = 0;
    QElapsedTimer desde;   // since the first of the busy spells under way began
    int retendo = 0;       // spells that keep the input given (a list's move reading)
    bool descarta = false; // cancelled: the input is dropped when the spells end
};
QList<Nivel> &niveis()
{
    static QList<Nivel> n;
    if (n.size() <= g_nivel)
        n.resize(g_nivel + 1);
    return n;
}
bool g_cursorEspera = false;   // our wait cursor is the override cursor now
// A "Cancelar" holds for the action it cut short: the waits for another
// station it meets after it give up at once, with no progress again, until
// the user's next key, click or wheel turn begins another, or the busy
// spells of the level it was given at are all over.
bool g_acaoCancelada = false;
int g_nivelCancelado = 0;
// A wait given up on a progress of its own (no action's progress under
// way, nothing busy past it): the rest of what the user set off, up to
// their next key or click, gives its waits up too rather than show a
// progress for each statement.
bool g_desistiuSemAcao = false;
// The user gave up a wait of what runs now: its later waits, and the
// reads that fail after it, end silently.
bool desistiu()
{
    return g_acaoCancelada || g_desistiuSemAcao;
}

bool temTela()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void atualizaCursor()
{
    const bool espera = niveis().at(g_nivel).ocupados > 0;
    if (espera == g_cursorEspera || !temTela())
        return;
    g_cursorEspera = espera;
    if (espera)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// A key, or what a key gives: a shortcut, the menu key's context menu.
bool ehTecla(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return true;
    case QEvent::ContextMenu:
        return static_cast<const QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard;
    default:
        return false;
    }
}

// What becomes of input given while busy, to alvo. What the pointer gave
// is never acted on afterwards: the rows under it were being replaced,
// and a click would land on one the user never saw. Keys are the user's
// own order of work: a list's move keeps them, to give them again to the
// window they were given to (keys then go to whatever has the focus) or,
// posted to a widget, to the widget. The pointer's moves and releases are
// kept too, in order with the keys, if given to a window: it gives them
// only to the widget that had the press, so a press given before the
// spell gets its drag and release (no widget is left thinking a button
// is held), and a press dropped takes them with it.
enum class Destino { Segue, Retida, Descartada };
Destino destino(const QObject *alvo, const QEvent *event, Entrada teclas)
{
    if (ehTecla(event)) {
        if (teclas == Entrada::Descartada)
            return Destino::Descartada;
        return alvo->isWindowType() || alvo->isWidgetType() || event->type() == QEvent::Shortcut ? Destino::Retida
                                                                                                : Destino::Segue;
    }
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return alvo->isWindowType() ? Destino::Retida : Destino::Descartada;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return Destino::Descartada;
    default:
        return Destino::Segue;
    }
}

// Input given while a list's move reads, kept in the order given until
// the move ends; and the pointer's moves and releases given while busy.
struct EntradaRetida {
    QPointer<QObject> alvo;
    std::unique_ptr<QEvent> evento;
};
std::deque<EntradaRetida> &retidas()
{
    static std::deque<EntradaRetida> r;
    return r;
}

// The keys kept are dropped; the drags and releases of presses given
// before still come.
void descartaTeclasRetidas()
{
    std::erase_if(retidas(), [](const EntradaRetida &r) { return ehTecla(r.evento.get()); });
}

// Takes the input waiting in the queues behind the input already kept,
// or drops it, as destino() says. Taken aside, nothing is acted on inside
// the busy work, and the progress dialog about to show does not block it.
// A message or modal window opened meanwhile (a queued call run while the
// queues are emptied) takes its own input: the filter lets everything
// pass while one is open.
class FiltraEntrada : public QObject {
public:
    explicit FiltraEntrada(Entrada teclas) : m_teclas(teclas), m_nivel(g_nivel) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (g_nivel > m_nivel)
            return false;
        switch (destino(watched, event, m_teclas)) {
        case Destino::Segue:
            return false;
        case Destino::Retida:
            retidas().push_back({watched, std::unique_ptr<QEvent>(event->clone())});
            return true;
        case Destino::Descartada:
            return true;
        }
        return false;
    }

private:
    Entrada m_teclas;
    int m_nivel; // the level it serves
};

// The queued events run once through the filter. Input is kept by one
// pass at a time; a message opened from the queue while it is kept drops
// what was given before it.
void passaPelaFila(Entrada teclas)
{
    static bool retendo = false;
    static bool descartando = false;
    bool &passando = teclas == Entrada::Retida ? retendo : descartando;
    if (descartando || passando || !temTela())
        return;
    passando = true;
    FiltraEntrada filtro(teclas);
    QCoreApplication::instance()->installEventFilter(&filtro);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&filtro);
    passando = false;
}

// The kept input is given from the event loop, never inside busy work
// (the events a later read of the same move lets run): the spell's end
// gives it. A move it starts keeps what comes after it behind what is
// still to give, and gives nothing itself: the loop giving the key that
// started it gives the rest once it is over.
bool g_entregaAgendada = false;
bool g_entregando = false;
void entregaRetidas()
{
    g_entregaAgendada = false;
    if (g_entregando || niveis().at(g_nivel).ocupados > 0)
        return;
    g_entregando = true;
    while (!retidas().empty()) {
        EntradaRetida r = std::move(retidas().front());
        retidas().pop_front();
        if (r.alvo)
            QCoreApplication::sendEvent(r.alvo, r.evento.get());
    }
    g_entregando = false;
}

void agendaEntrega()
{
    if (g_entregaAgendada || retidas().empty())
        return;
    g_entregaAgendada = true;
    QMetaObject::invokeMethod(qApp, &entregaRetidas, Qt::QueuedConnection);
}

// Every window that waits on the user (a message, a modal window, a file
// or printer dialog) answers the user, whenever it opens: what was given
// before it while busy is dropped, the pointer is the normal one, the
// dialogs of work under way step aside, and no read lock is held while
// the user reads.
class AtendeUsuario {
public:
    AtendeUsuario()
    {
        db::endReadsTogether();
        descartaTeclasRetidas();
        if (niveis().at(g_nivel).ocupados > 0)
            passaPelaFila(Entrada::Descartada);
        ++g_nivel;
        atualizaCursor();
        Progresso::recolheTodos();
    }
    ~AtendeUsuario()
    {
        --g_nivel;
        atualizaCursor();
    }
    AtendeUsuario(const AtendeUsuario &) = delete;
    AtendeUsuario &operator=(const AtendeUsuario &) = delete;
};
} // namespace

Ocupado::Ocupado(Entrada entrada)
    : m_nivel(g_nivel), m_entrada(entrada)
{
    if (niveis()[m_nivel].ocupados == 0)
        niveis()[m_nivel].desde.start();
    ++niveis()[m_nivel].ocupados;
    if (m_entrada == Entrada::Retida)
        ++niveis()[m_nivel].retendo;
    atualizaCursor();
}

Ocupado::~Ocupado()
{
    // Over a message opened meanwhile, the input is the message's.
    if (niveis().at(m_nivel).ocupados == 1 && m_nivel == g_nivel) {
        const bool descarta = m_entrada == Entrada::Descartada || niveis().at(m_nivel).descarta;
        if (descarta)
            descartaTeclasRetidas();
        // What is still queued was given after what was kept.
        passaPelaFila(descarta ? Entrada::Descartada : Entrada::Retida);
        agendaEntrega();
    }
    Nivel &nivel = niveis()[m_nivel];
    --nivel.ocupados;
    if (m_entrada == Entrada::Retida)
        --nivel.retendo;
    if (nivel.ocupados == 0) {
        nivel.descarta = false;
        if (m_nivel == g_nivelCancelado)
            g_acaoCancelada = false;
    }
    atualizaCursor();
}

void Ocupado::descarta()
{
    niveis()[m_nivel].descarta = true;
}

namespace {
// A statement waiting for another workstation's lock blocks the program
// with no event handled: the wait cursor shows from its first moment, and
// goes, with what was clicked meanwhile, once events run again.
Ocupado *g_esperaOutraEstacao = nullptr;
void esperaOutraEstacao()
{
    Ocupado *&espera = g_esperaOutraEstacao;
    if (espera || !temTela())
        return;
    // A list's move that waited keeps what was given meanwhile, as it
    // does when it reads long.
    espera = new Ocupado(niveis().at(g_nivel).retendo > 0 ? Entrada::Retida : Entrada::Descartada);
    QTimer::singleShot(0, qApp, [] {
        delete std::exchange(g_esperaOutraEstacao, nullptr);
    });
}
// A move that waited ends the wait's spell before its own: what was given
// meanwhile is then kept or dropped by the move, not run as it comes.
void acabaEsperaOutraEstacao()
{
    delete std::exchange(g_esperaOutraEstacao, nullptr);
}
[[maybe_unused]] const bool g_esperaAvisada = [] {
    db::setBusyWaitHook(esperaOutraEstacao);
    return true;
}();
} // namespace

namespace {
// A closed dialog leaves the screen before the work it asked for starts:
// the windows under it repaint now, not when the work is over.
void limpaTela()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The window the user is working in: the modal one first.
QWidget *janelaEmUso()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

Answer caixa(QWidget *parent, const QString &texto, const QString &title, Icon icon, Buttons buttons,
             Answer defaultButton)
{
    // Centred on the window the user is working in.
    QWidget *owner = parent ? parent : janelaEmUso();
    QMessageBox box(owner);
    box.setText(texto);
    box.setWindowTitle(title);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.setDefaultButton(toStandard(defaultButton));
    // Wide enough for its title, which names the action: a short question
    // would otherwise leave it cut by the window frame.
    if (auto *grade = qobject_cast<QGridLayout *>(box.layout())) {
        const int largura = box.fontMetrics().horizontalAdvance(title) * 5 / 4 + 120;
        grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grade->rowCount(), 0, 1,
                       grade->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return buttons == Buttons::Ok ? Answer::Ok
                  : (buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
    }
}
} // namespace

Answer message(QWidget *parent, const QString &text, const QString &title, Icon icon,
               Buttons buttons, Answer defaultButton)
{
    QString texto = text;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    Answer resposta;
    {
        AtendeUsuario atende;
        if (hooks().message)
            return hooks().message(Message{texto, title, icon, buttons, defaultButton});
        resposta = caixa(parent, texto, title, icon, buttons, defaultButton);
    }
    // What a question was answered for may take long: the box is gone
    // from the screen before it starts.
    if (buttons != Buttons::Ok)
        limpaTela();
    return resposta;
}

bool pergunta(QWidget *parent, const QString &text, const QString &title, Answer defaultButton)
{
    return message(parent, text, title, Icon::Question, Buttons::YesNo, defaultButton) == Answer::Yes;
}

Answer perguntaArriscada(QWidget *parent, const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    return message(parent, text, title, icon, buttons, Answer::No);
}

void erroBanco(QWidget *parent, const QString &error)
{
    // The user gave up waiting for another station: said as such.
    if (error.contains(db::waitGivenUpText())) {
        message(parent, db::waitGivenUpText(), QStringLiteral("Aviso"), Icon::Information);
        return;
    }
    message(parent, QStringLiteral("Não foi possível gravar no arquivo de dados. Nada foi alterado.\n\n%1").arg(error),
            QStringLiteral("Erro"), Icon::Critical);
}

bool recusaOutraEstacao(QWidget *parent, const QString &refusal, bool offerReload)
{
    if (!offerReload) {
        message(parent, refusal, QStringLiteral("Aviso"), Icon::Exclamation);
        return false;
    }
    return message(parent, refusal + QStringLiteral("\n\nDeseja ler de novo os dados gravados?"), QStringLiteral("Aviso"),
                   Icon::Exclamation, Buttons::YesNo, Answer::Yes)
        == Answer::Yes;
}

void recusaGravacao(QWidget *parent, const QString &refusal, bool changedElsewhere,
                    const std::function<void()> &reload)
{
    if (!changedElsewhere)
        erroBanco(parent, refusal);
    else if (recusaOutraEstacao(parent, refusal, bool(reload)) && reload)
        reload();
}

bool linhaNoArquivo(QWidget *parent, db::DataControl &lista, const std::function<void()> &releia)
{
    if (lista.bof() || lista.eof())
        return false;
    QString aviso;
    switch (lista.currentInFile()) {
    case db::DataControl::InFile::Here:
        return true;
    case db::DataControl::InFile::Gone:
        aviso = QStringLiteral("O registro foi excluído por outra estação.");
        break;
    case db::DataControl::InFile::Left:
        aviso = QStringLiteral("O registro foi alterado por outra estação.");
        break;
    case db::DataControl::InFile::Unread:
        // Busy or failing, the file says nothing of the row: a read that
        // failed, said as such; the wait given up ends the action silently.
        erroLeitura(parent, lista.lastError());
        return false;
    }
    message(parent, aviso, QStringLiteral("Aviso"), Icon::Exclamation);
    if (releia)
        releia();
    return false;
}

void erroLeitura(QWidget *parent, const QString &error)
{
    // Given up by the user: the window stays as it was, nothing to say; so
    // do the reads of the action the cancel cut short, which fail after it
    // in their own words (a connection its wait left unopened).
    if (error.contains(db::waitGivenUpText()) || desistiu())
        return;
    message(parent, QStringLiteral("Não foi possível ler o arquivo de dados.\n\n%1").arg(error), QStringLiteral("Erro"),
            Icon::Critical);
}

void ReadGuard::failed(QWidget *parent, const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    erroLeitura(parent, error);
}

void ReadGuard::partial(QWidget *parent, const QString &reason)
{
    if (m_error.isEmpty()) {
        m_error = reason;
        m_partial = true;
    }
    message(parent, reason, QStringLiteral("Aviso"), Icon::Exclamation);
}

bool ReadGuard::allowsSave(QWidget *parent) const
{
    if (m_error.isEmpty())
        return true;
    const QString porque = m_partial
        ? QStringLiteral("esta janela não mostra tudo o que está gravado, e gravar apagaria o que ela não mostra.")
        : QStringLiteral("os dados desta janela não foram lidos por inteiro, e gravar apagaria o que não foi lido. "
                         "Feche a janela e abra-a de novo.");
    message(parent, QStringLiteral("Não é possível gravar: %1\n\n%2").arg(porque, m_error),
            m_partial ? QStringLiteral("Aviso") : QStringLiteral("Erro"), m_partial ? Icon::Exclamation : Icon::Critical);
    return false;
}

namespace {

// Escape and the frame's close, routed to the dialog's "Cancela".
class CloseAsCancel : public QObject {
public:
    CloseAsCancel(QDialog *dialog, std::function<void()> cancela)
        : QObject(dialog), m_cancela(std::move(cancela))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        const bool escape = event->type() == QEvent::KeyPress
                            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
                            && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier;
        if (event->type() != QEvent::Close && !escape)
            return false;
        event->ignore();
        // "Sim" closes the dialog from inside the handler.
        if (static_cast<QWidget *>(watched)->isVisible())
            m_cancela();
        return true;
    }

private:
    std::function<void()> m_cancela;
};

} // namespace

void closeAsCancel(QDialog *dialog, std::function<void()> cancela)
{
    dialog->installEventFilter(new CloseAsCancel(dialog, std::move(cancela)));
}

void centreOnOwner(QWidget *window, QWidget *owner)
{
    if (!owner && window->parentWidget())
        owner = window->parentWidget()->window();
    if (!owner || owner == window || !owner->isVisible())
        owner = QApplication::activeWindow() != window ? QApplication::activeWindow() : nullptr;
    QScreen *screen = owner ? owner->screen() : window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect around = owner && owner->isVisible() ? owner->frameGeometry() : area;
    const QRect frame = window->frameGeometry();
    // A window not yet mapped has no frame: allow for the title bar.
    const int extra = window->testAttribute(Qt::WA_WState_Visible) ? 0 : 24;
    QPoint topLeft = around.center() - QPoint(frame.width() / 2, (frame.height() + extra) / 2);
    if (area.isValid()) {
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - frame.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - frame.height() - extra)));
    }
    window->move(topLeft);
}

namespace {
// The window manager elides a caption wider than its window's title bar
// ("Senha de Lanç… o de Comissões"): a window laid out narrower than its
// caption, with room for the title bar's buttons, is widened to show it.
void wideEnoughForTitle(QWidget *w)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int buttons = 110;
    int needed = QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + buttons;
    if (const QScreen *screen = w->screen())
        needed = std::min(needed, screen->availableGeometry().width() - 16);
    if (w->width() >= needed || (w->maximumWidth() < needed && w->minimumWidth() != w->maximumWidth()))
        return;
    if (w->minimumWidth() == w->maximumWidth())
        w->setFixedWidth(needed);
    else
        w->resize(needed, w->height());
}

// Wrapped texts need more height at the width a window takes than its
// layout's minimum says; laid out shorter, the window squeezes the boxes
// beside them below their font. It is made as tall as they need.
void tallEnoughForWrappedText(QWidget *w)
{
    QLayout *layout = w->layout();
    if (!layout || !layout->hasHeightForWidth() || w->minimumHeight() == w->maximumHeight())
        return;
    int needed = layout->totalHeightForWidth(w->width());
    if (const QScreen *screen = w->screen())
        needed = std::min(needed, screen->availableGeometry().height() - 40);
    if (needed > w->minimumHeight())
        w->setMinimumHeight(needed);
}

// Keeps a modal window centred on its owner while it takes its final size:
// at its showing and at the size changes its own showing makes (lists laid
// out at activation), not at those the user makes later; and tall enough
// for its wrapped texts at every width.
class Centring : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show) {
            m_shown.start();
            wideEnoughForTitle(w);
            tallEnoughForWrappedText(w);
            centreOnOwner(w);
        } else if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) && m_shown.isValid()) {
            // At every width, also one the user gives it, and as texts change.
            tallEnoughForWrappedText(w);
            if (event->type() == QEvent::LayoutRequest)
                return false;
            if (m_shown.elapsed() < 500 && !event->spontaneous())
                centreOnOwner(w);
        }
        return false;
    }

private:
    QElapsedTimer m_shown;
};
} // namespace

int execModal(QDialog *dialog, const std::function<void()> &afterClose)
{
    auto *centring = new Centring(dialog);
    dialog->installEventFilter(centring);
    int result;
    {
        AtendeUsuario atende;
        result = hooks().modal ? hooks().modal(dialog) : dialog->exec();
    }
    delete centring;
    if (afterClose)
        afterClose();
    return result;
}

QString escolheArquivo(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    AtendeUsuario atende;
    if (hooks().file)
        return hooks().file(caption);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString escolhePasta(QWidget *parent, const QString &caption, const QString &folder)
{
    AtendeUsuario atende;
    if (hooks().folder)
        return hooks().folder(caption);
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QString salvaArquivo(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter)
{
    QString escolhido;
    {
        AtendeUsuario atende;
        if (hooks().saveFile)
            return hooks().saveFile(caption, proposed);
        escolhido = QFileDialog::getSaveFileName(parent, caption, proposed, filter);
    }
    limpaTela();
    return escolhido;
}

bool escolheImpressora(QWidget *parent, QPrinter *printer, int paginas)
{
    if (hooks().printer) {
        AtendeUsuario atende;
        return hooks().printer(printer);
    }
    QPrintDialog dlg(printer, parent);
    if (paginas > 0)
        dlg.setMinMax(1, paginas);
    const bool aceito = execModal(&dlg) == QDialog::Accepted;
    limpaTela();
    return aceito;
}

bool usePortuguese(QCoreApplication *app)
{
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);
    // Lives as long as the program; installed once.
    static QTranslator *qtTexts = nullptr;
    if (qtTexts)
        return true;
    auto *translator = new QTranslator(app);
    if (!translator->load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !app->installTranslator(translator)) {
        delete translator;
        return false;
    }
    qtTexts = translator;
    return true;
}

QDateTime agora()
{
    return hooks().now ? hooks().now() : QDateTime::currentDateTime();
}

namespace {

class AteOUsuarioAgir : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            g_acaoCancelada = false;
            g_desistiuSemAcao = false;
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }
};

void acaoCancelada()
{
    g_nivelCancelado = g_nivel;
    if (g_acaoCancelada || !temTela())
        return;
    g_acaoCancelada = true;
    QCoreApplication::instance()->installEventFilter(new AteOUsuarioAgir);
}
} // namespace

// The progress dialog: shown, hidden and deleted by its Progresso only,
// never from inside the events it lets run.
class DialogoProgresso : public QDialog {
public:
    DialogoProgresso(QWidget *parent, const QString &titulo, const QString &texto, bool *cancelado)
        : QDialog(parent), m_cancelado(cancelado)
    {
        setObjectName(QStringLiteral("progresso"));
        setWindowTitle(titulo);
        setWindowModality(Qt::ApplicationModal);
        setMinimumWidth(360);
        m_texto = new QLabel(texto, this);
        m_texto->setObjectName(QStringLiteral("textoProgresso"));
        m_barra = new QProgressBar(this);
        m_barra->setObjectName(QStringLiteral("barraProgresso"));
        m_barra->setRange(0, 1000);
        m_barra->setValue(0);
        auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
        cancelar->setObjectName(QStringLiteral("cancelarProgresso"));
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        auto *caixa = new QVBoxLayout(this);
        caixa->addWidget(m_texto);
        caixa->addWidget(m_barra);
        auto *botoes = new QHBoxLayout;
        botoes->addStretch(1);
        botoes->addWidget(cancelar);
        botoes->addStretch(1);
        caixa->addLayout(botoes);
    }
    // Escape and the frame's close cancel too; the work closes it.
    void reject() override
    {
        *m_cancelado = true;
        acaoCancelada();
    }
    void texto(const QString &t) { m_texto->setText(t); }
    void valor(qint64 feito, qint64 total)
    {
        if (total <= 0) {
            m_barra->setRange(0, 0); // how much is left is not known: a busy bar
            return;
        }
        m_barra->setRange(0, 1000);
        m_barra->setValue(int(std::clamp<qint64>(feito * 1000 / total, 0, 1000)));
    }

private:
    bool *m_cancelado;
    QLabel *m_texto;
    QProgressBar *m_barra;
};

namespace {
// Inside the events a progress lets run: what steps meanwhile shows nothing
// of its own (never events inside events, as inside a paint).
bool g_rodandoEventos = false;

QList<Progresso *> &emCurso()
{
    static QList<Progresso *> lista;
    return lista;
}

// The dialog shows once the work has lasted this long: a quick one
// flashes nothing.
constexpr int EsperaParaMostrar = 1000;
// The dialog repaints and takes the cancel this often while the work goes on.
constexpr int Repintura = 40;
} // namespace

Progresso::Progresso(QWidget *parent, const QString &titulo, const QString &texto)
    : m_ocupado(std::make_unique<Ocupado>()), m_nivel(g_nivel), m_parent(parent), m_titulo(titulo), m_texto(texto)
{
    emCurso().append(this);
    m_relogio.start();
    // The user has waited since the wait cursor showed: the dialog's second
    // counts from then.
    m_antes = niveis().at(m_nivel).desde.elapsed();
}

Progresso::~Progresso()
{
    emCurso().removeOne(this);
    delete m_dialogo;
    if (m_cancelado && m_ocupado)
        m_ocupado->descarta();
}

void Progresso::fecha()
{
    delete m_dialogo;
    m_dialogo = nullptr;
    m_fechado = true;
    if (m_cancelado && m_ocupado)
        m_ocupado->descarta();
    m_ocupado.reset();
}

void Progresso::recolheTodos()
{
    // Hidden, not deleted: the dialog may be repainting below this call.
    for (Progresso *p : emCurso()) {
        if (p->m_dialogo)
            p->m_dialogo->hide();
    }
}

void Progresso::mostraDialogo()
{
    // The modal dialog would block the keys a list's move keeps: those
    // given until now are taken aside first, what the pointer gave dropped.
    if (niveis().at(m_nivel).retendo > 0)
        passaPelaFila(Entrada::Retida);
    if (!m_dialogo)
        m_dialogo = new DialogoProgresso(m_parent, m_titulo, m_texto, &m_cancelado);
    m_dialogo->adjustSize();
    wideEnoughForTitle(m_dialogo);
    centreOnOwner(m_dialogo, m_parent);
    m_dialogo->show();
    m_dialogo->raise();
}

bool Progresso::avanca(qint64 feito, qint64 total)
{
    if (m_cancelado)
        return false;
    if (hooks().progress) {
        m_cancelado = !hooks().progress(m_titulo, m_texto, feito, total);
        if (m_cancelado)
            acaoCancelada();
        return !m_cancelado;
    }
    repinta(feito, total, true);
    return !m_cancelado;
}

void Progresso::pulsa()
{
    // Tests answering the steps see the work's own steps only.
    if (!m_cancelado && !hooks().progress)
        repinta(0, 0, false);
}

// By the clock alone: the dialog shows once the work has lasted a second,
// and repaints and takes the cancel at most every Repintura ms, however
// often or seldom the work tells it.
void Progresso::repinta(qint64 feito, qint64 total, bool comValor)
{
    if (m_fechado || !temTela() || m_relogio.elapsed() + m_antes < EsperaParaMostrar)
        return;
    if (m_repintado.isValid() && m_repintado.elapsed() < Repintura)
        return;
    m_repintado.start();
    // Not over a message or modal window that waits on the user.
    if (g_nivel > m_nivel)
        return;
    const bool novo = !m_dialogo;
    if (!m_dialogo || !m_dialogo->isVisible())
        mostraDialogo();
    if (comValor)
        m_dialogo->valor(feito, total);
    else if (novo)
        m_dialogo->valor(0, 0); // nothing measured yet: a busy bar
    db::endReadsTogether();
    const bool eram = std::exchange(g_rodandoEventos, true);
    QCoreApplication::processEvents();
    g_rodandoEventos = eram;
}

Progresso *Progresso::emAndamento()
{
    const QList<Progresso *> &lista = emCurso();
    for (auto it = lista.crbegin(); it != lista.crend(); ++it) {
        if ((*it)->m_nivel == g_nivel && !(*it)->m_fechado)
            return *it;
    }
    return nullptr;
}

void Progresso::texto(const QString &texto)
{
    m_texto = texto;
    if (m_dialogo)
        m_dialogo->texto(texto);
}

std::function<bool(qint64, qint64)> Progresso::funcao()
{
    return [this](qint64 feito, qint64 total) { return avanca(feito, total); };
}

bool Progresso::interrompivel(const QString &arquivo, const std::function<bool(db::Connection &)> &work)
{
    m_erro.clear();
    // Waiting for another station's lock shows this progress too.
    const db::WhileLockWaits aguarda([this] { return avanca(0, 0); });
    db::Connection c;
    if (!c.open(arquivo)) {
        m_erro = c.lastError();
        return false;
    }
    bool ok = false;
    {
        const db::StopWhen interrompe(c.handle(), [this] { return avanca(0, 0); });
        // A "Cancelar" clicked once the engine's part was over (the keys
        // being sorted) ends the work too.
        ok = work(c) && avanca(0, 0);
    }
    if (!ok)
        m_erro = c.lastError();
    return ok;
}

bool leLista(QWidget *parent, db::DataControl *lista)
{
    Progresso progresso(parent, parent->windowTitle(), QStringLiteral("Lendo os dados..."));
    // Another station's lock is waited for before the list is touched: a
    // cancel leaves it as it was shown.
    bool livre = false;
    {
        const db::WhileLockWaits aguarda([&] { return progresso.avanca(0, 0); });
        livre = db::waitUntilReadable(lista->connection());
    }
    if (!livre) {
        lista->keepSourceShown();
        progresso.fecha();
        if (!progresso.cancelado())
            erroLeitura(parent, lista->connection().lastError());
        return false;
    }
    const bool lido = lista->refreshBehind([&](const std::function<bool(db::Connection &)> &conta) {
        return progresso.interrompivel(lista->databaseName(), conta);
    });
    progresso.fecha();
    if (!lido && !progresso.cancelado())
        erroLeitura(parent, lista->lastError().isEmpty() ? progresso.erro() : lista->lastError());
    return lido;
}

namespace {
// Every read a list's move makes (a key, the scroll bar) shows the wait
// cursor at once, however short, and what was given meanwhile is given
// once the rows are read, in order, unless the read was cancelled.
// Another station holding the file past a second: the progress, whose
// "Cancelar" gives the wait up (a move then leaves the list where it was).
bool esperandoATravaComProgresso(const std::function<bool()> &work)
{
    std::optional<Progresso> progresso;
    const db::WhileLockWaits aguarda([&] {
        if (!progresso) {
            QWidget *dono = janelaEmUso();
            progresso.emplace(dono, dono ? dono->windowTitle() : QString(), QStringLiteral("Lendo os dados..."));
        }
        return progresso->avanca(0, 0);
    });
    const bool feito = work();
    if (progresso)
        progresso->fecha();
    return feito;
}

[[maybe_unused]] const bool g_leituraDeMovimento = [] {
    db::DataControl::setMoveReadHook([](const std::function<bool()> &read) {
        const Ocupado espera(Entrada::Retida);
        const bool lido = esperandoATravaComProgresso(read);
        acabaEsperaOutraEstacao();
        return lido;
    });
    // What the window reads for the row moved to (its insurer, its client)
    // waits for the other station the same way.
    db::DataControl::setLockWaitHook(esperandoATravaComProgresso);
    // What needs a whole list whose keys are read behind its first page
    // waits for them under the progress; "Cancelar" leaves it as it is.
    db::DataControl::setWholeWaitHook([](const std::function<bool()> &pronta) {
        const Ocupado espera(Entrada::Retida);
        QWidget *dono = janelaEmUso();
        Progresso progresso(dono, dono ? dono->windowTitle() : QString(), QStringLiteral("Lendo os dados..."));
        while (!pronta()) {
            if (!progresso.avanca(0, 0))
                return false;
            QThread::msleep(5);
        }
        progresso.fecha();
        return true;
    });
    return true;
}();

// A wait for another station's lock that nothing under way shows (a
// Consulta's first read, a printout's, a window building its lists, any
// window's write): the progress of the work under way at the user's level
// shows it, or one of its own, shown by the clock; "Cancelar" gives the
// wait up, and the statement fails said as given up.
struct EsperaMostrada {
    Progresso *progresso = nullptr;
    std::unique_ptr<Progresso> propria;
};
std::optional<EsperaMostrada> g_esperaMostrada;

bool continuaEsperando()
{
    if (!temTela())
        return true;
    if (!g_esperaMostrada) {
        if (desistiu())
            return false;
        EsperaMostrada e;
        e.progresso = Progresso::emAndamento();
        if (!e.progresso) {
            QWidget *dono = janelaEmUso();
            e.propria = std::make_unique<Progresso>(dono, dono ? dono->windowTitle() : QString(),
                                                    QStringLiteral("Aguardando o arquivo de dados, em uso por outra "
                                                                   "estação de trabalho..."));
            e.progresso = e.propria.get();
        }
        g_esperaMostrada = std::move(e);
    }
    const bool segue = g_esperaMostrada->progresso->avanca(0, 0);
    if (!segue && g_esperaMostrada->propria)
        g_desistiuSemAcao = true; // until the user's next key or click
    return segue;
}

void acabaEspera()
{
    if (!g_esperaMostrada)
        return;
    std::unique_ptr<Progresso> propria = std::move(g_esperaMostrada->propria);
    g_esperaMostrada.reset();
    if (propria)
        propria->fecha();
}

// Any statement stepping: the progress of the work under way shows by the
// clock, whatever the statement's steps cost.
void trabalhoSegue()
{
    if (g_rodandoEventos || !temTela())
        return;
    if (Progresso *p = Progresso::emAndamento())
        p->pulsa();
}

[[maybe_unused]] const bool g_trabalhoMostrado = [] {
    db::setShownWork({continuaEsperando, acabaEspera, trabalhoSegue});
    return true;
}();

} // namespace

int esperasDesistidas()
{
    return db::waitsGivenUp();
}

bool esperaArquivoLivre(db::Connection &c, Entrada entrada)
{
    // Free, as it nearly always is: no busy spell, nothing taken aside.
    {
        const db::LockWait nenhuma(0);
        if (db::waitUntilReadable(c))
            return true;
        if (!db::isBusy(c.errorCode()))
            return false;
    }
    const Ocupado espera(entrada);
    const bool livre = esperandoATravaComProgresso([&c] { return db::waitUntilReadable(c); });
    acabaEsperaOutraEstacao();
    return livre;
}

bool percorreLista(QWidget *parent, db::DataControl *lista, const QString &aviso, const std::function<bool()> &visit)
{
    const db::DataControl::WalkEnd fim = lista->walkQuietly(visit);
    if (fim == db::DataControl::WalkEnd::Unread)
        message(parent, QStringLiteral("%1\n\n%2").arg(aviso, lista->lastError()), QStringLiteral("Erro"), Icon::Critical);
    return fim == db::DataControl::WalkEnd::Whole;
}

QDate hoje()
{
    return agora().date();
}

} // namespace ui
