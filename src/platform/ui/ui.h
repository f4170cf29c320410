#pragma once
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
class DataControl;
}

class QCoreApplication;
class QDialog;
class QPrinter;
class QWidget;

// Every message box, file and printer dialog, modal window and reading of
// "today" goes through here, so tests can answer them in advance.
namespace ui {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer answer = Answer::Ok;
};

// Shows a message box and returns the button the user pressed.
// defaultButton is the one Enter presses. Line breaks written "\r\n" or
// "\r" (as the original's texts have them) break as "\n". A question's box
// has left the screen when it returns, before the work it asked for.
Answer message(QWidget *parent, const QString &text, const QString &title, Icon icon,
               Buttons buttons = Buttons::Ok, Answer defaultButton = Answer::Ok);
// A Yes/No question with the question icon; true on Yes.
bool pergunta(QWidget *parent, const QString &text, const QString &title,
              Answer defaultButton = Answer::Yes);
// A question whose "Sim" deletes or discards data, or stores a value the
// program just called invalid: "Não" is its default button, so a stray
// Enter keeps the data. Every such question goes through here.
Answer perguntaArriscada(QWidget *parent, const QString &text, const QString &title,
                         Buttons buttons = Buttons::YesNo, Icon icon = Icon::None);
// A write of the data layer that failed, shown ("Não foi possível gravar...
// Nada foi alterado."); the window goes on. A failed read is never said so.
void erroBanco(QWidget *parent, const QString &error);
// A read of the data file that failed: said, never shown as empty rows.
// A wait the user gave up, and the reads of the action it cut short, say
// nothing: the window stays as it was.
void erroLeitura(QWidget *parent, const QString &error);
// A write refused because another workstation changed or deleted what it
// relied on (db::Guard): said as a warning; nothing was written. With
// offerReload the window asks whether to read the stored row again; true
// when the user said "Sim".
bool recusaOutraEstacao(QWidget *parent, const QString &refusal, bool offerReload = false);
// A save that wrote nothing: another workstation's change said as such,
// anything else as the data file's error (erroBanco). With reload, a change
// elsewhere offers to read the stored row again and runs reload on "Sim".
void recusaGravacao(QWidget *parent, const QString &refusal, bool changedElsewhere,
                    const std::function<void()> &reload = {});

// A window whose data could not be read whole never saves over it: its
// loads report each failed read here (shown at once, as erroLeitura), and
// its save asks allowsSave() first.
class ReadGuard {
public:
    void failed(QWidget *parent, const QString &error);
    // The read succeeded but holds more than the window has places for
    // (reason says what): said at once as a warning, and the save refused,
    // since writing would delete what is not shown.
    void partial(QWidget *parent, const QString &reason);
    bool ok() const { return m_error.isEmpty(); }
    // True when every read succeeded; else the refusal, with the reason, and false.
    bool allowsSave(QWidget *parent) const;

private:
    QString m_error;
    bool m_partial = false;
};

// For a dialog whose "Cancela" asks before discarding what was typed:
// Escape and the close of the window frame run cancela (which asks, and
// closes the dialog on "Sim") instead of closing it at once.
void closeAsCancel(QDialog *dialog, std::function<void()> cancela);

// Runs a modal window, then the caller's activation work: what a window
// does when it becomes active again after a child closes. The window opens
// centred on its owner, and stays centred while it takes its final size.
int execModal(QDialog *dialog, const std::function<void()> &afterClose = {});
// Places a window centred on its owner (its parent's window, else the
// active one; the screen when there is none), whole on the screen.
void centreOnOwner(QWidget *window, QWidget *owner = nullptr);

// File and folder choice; the empty text when cancelled.
QString escolheArquivo(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
QString escolhePasta(QWidget *parent, const QString &caption, const QString &folder);
// The save-file dialog, opened on the proposed file (its folder and name;
// asks before overwriting); the empty text when cancelled.
QString salvaArquivo(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter);
// The printer dialog; false when cancelled. Given the document's page
// count, its page range takes every page (Qt's own stops at 9 999).
bool escolheImpressora(QWidget *parent, QPrinter *printer, int paginas = 0);

QDate hoje();
QDateTime agora();

// Portuguese throughout, whatever LANG says: the pt_BR locale for numbers
// ("1.234,56") and dates ("dd/mm/yyyy"), and Qt's own pt_BR texts for its
// dialogs and buttons ("Sim", "Não"). False when Qt's translation could not
// be loaded (the dialogs then speak English; nothing else changes).
bool usePortuguese(QCoreApplication *app);

// What becomes of the keys given during a busy spell as it ends: dropped,
// or, for a list's move, kept and given in order, as any list takes the
// keys typed ahead of it; a cancel drops them still. The clicks, double
// clicks and wheel turns are dropped either way, never acted on afterwards
// under whatever the pointer then points at.
enum class Entrada { Descartada, Retida };

// Work that may take more than a moment with no progress to show (a list
// read by "Consulta"): while one lives, the wait cursor shows, and the
// input given meanwhile is dropped or kept (Entrada). Nests: the spell
// that ends last decides. A message or modal window shown meanwhile, even
// from a queued call as the busy spell ends, takes input as usual, with
// the normal cursor, and what was given before it is dropped.
class Ocupado {
public:
    explicit Ocupado(Entrada entrada = Entrada::Descartada);
    ~Ocupado();
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;
    // The user cancelled the work: what was given meanwhile is dropped,
    // whatever the spells around this one keep.
    void descarta();

private:
    int m_nivel;
    Entrada m_entrada;
};

// Work that may take more than a second or two: the wait cursor at once
// (as Ocupado), and a modal progress dialog with a "Cancelar" button once
// the work has lasted a second. The work calls avanca() as it goes, as
// often as it likes; after a cancel it stops and leaves nothing
// half-written, and what was given meanwhile is dropped (a list's move
// keeps the keys otherwise: those given before the dialog shows wait for
// the move's end; while it shows, the input is the dialog's). One object per
// piece of work. A message or modal window shown while the work is under
// way (from the work, or from a queued call while the dialog repaints)
// hides the dialog first, since a modal progress over a message would
// keep its OK from being pressed; the dialog comes back at the next
// avanca() and the work goes on.
class Progresso {
public:
    Progresso(QWidget *parent, const QString &titulo, const QString &texto);
    ~Progresso();
    Progresso(const Progresso &) = delete;
    Progresso &operator=(const Progresso &) = delete;
    // The part done of the whole (any unit; total 0 when unknown). Lets the
    // dialog repaint and take the cancel; false once the user cancelled.
    bool avanca(qint64 feito, qint64 total);
    bool cancelado() const { return m_cancelado; }
    // The step under way, for work made of several ("Versão 2.13").
    void texto(const QString &texto);
    // avanca() as a function, for the layers below the windows.
    std::function<bool(qint64, qint64)> funcao();
    // Runs work under this progress on a connection of its own to the data
    // file arquivo, opened as every connection is and closed after: the
    // engine's steps keep the dialog alive (a busy bar) and "Cancelar"
    // interrupts the statement running. The dialog repaints the windows,
    // whose lists read their pages meanwhile; they cannot reach this
    // connection, which the engine forbids inside its steps. work may run
    // several statements; what it returns. False too when the file cannot
    // be opened.
    bool interrompivel(const QString &arquivo, const std::function<bool(db::Connection &)> &work);
    // Why interrompivel gave false, when not cancelled: its connection's
    // last error (the open's, or a failed statement's).
    QString erro() const { return m_erro; }
    // The work goes on with no measure of it to give (a statement
    // stepping): the dialog shows and repaints by the clock, as avanca()
    // lets it, its bar as it was. A cancel is kept for the work's next
    // avanca().
    void pulsa();
    // The work is over: the dialog and the wait cursor go before its
    // outcome is told.
    void fecha();
    // Every dialog of work under way is hidden, until its next avanca().
    static void recolheTodos();
    // The innermost work under way at the level the user works at (no
    // message or modal window over it), not yet over; null when none.
    static Progresso *emAndamento();

private:
    void mostraDialogo();
    void repinta(qint64 feito, qint64 total, bool comValor);
    std::unique_ptr<Ocupado> m_ocupado;
    int m_nivel;
    QWidget *m_parent;
    QString m_titulo;
    QString m_texto;
    class DialogoProgresso *m_dialogo = nullptr;
    QElapsedTimer m_relogio;
    qint64 m_antes = 0; // ms the user had waited already as the work began
    QElapsedTimer m_repintado;
    bool m_cancelado = false;
    bool m_fechado = false;
    QString m_erro;
};

// How many waits for another station's lock the user has given up
// ("Cancelar") so far: a window whose building saw one given up does not
// open.
int esperasDesistidas();

// Waits, under the progress of work, for another station's lock to let c
// read the file (the wait cursor, the progress past a second, "Cancelar");
// false when given up or the file cannot be read. With Entrada::Retida, as
// a list's move waits: the keys given meanwhile act once it is over.
bool esperaArquivoLivre(db::Connection &c, Entrada entrada);

// A list read again ("Consulta") whose count may read every row of a large
// file: the wait cursor, and after a second the progress dialog, whose
// "Cancelar" leaves the list as it was shown and says nothing. A failure
// is told (erroLeitura) and leaves the list as it was too. True when read.
bool leLista(QWidget *parent, db::DataControl *lista);

// Work over every row of a list, walked as DataControl::walkQuietly walks
// it (visit gives false to stop: a cancel). A walk that stopped at a page
// it could not read, or of a list cut before, tells the user aviso (what
// was not done) and why. True only when every row was visited.
bool percorreLista(QWidget *parent, db::DataControl *lista, const QString &aviso, const std::function<bool()> &visit);

// Test seams: each hook, when set, answers instead of a real dialog.
struct Hooks {
    std::function<Answer(const Message &)> message;
    std::function<int(QDialog *)> modal;
    std::function<QString(const QString &caption)> file;
    std::function<QString(const QString &caption)> folder;
    std::function<QString(const QString &caption, const QString &proposed)> saveFile;
    std::function<bool(QPrinter *)> printer;
    std::function<QDateTime()> now;
    // Each step of a Progresso: title, text, done, total; false cancels.
    std::function<bool(const QString &, const QString &, qint64, qint64)> progress;
};
Hooks &hooks();

} // namespace ui
