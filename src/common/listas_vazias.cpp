/*
 * Tells the user when a pick list has no entries, in two ways that take their text from
 * aviso_vazia. An event filter on one box reacts when the user reaches it or types in it, while a
 * check over several boxes joins their messages into one. The filter keeps a flag between focus,
 * mouse and key events so that one visit to a box does not repeat the message. The check leaves
 * that memory to its caller, in the list of registers already said.
 */
#include "listas_vazias.h"

#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace listas {

QString nome_ramo(const QString &codigo)
{
    // The code is used directly as the index, so the empty entry 0 only fills the place before
    // "1".
    static const char *const nomes[] = {"", "Automóvel", "Residência", "Empresa", "Outros",
                                        "Condomínio", "Saúde", "Vida", "Previdência"};
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    // The blanks around the code are dropped, so " 7 " gives "Vida"; "0", "9", an empty text and
    // "x" all give the null text.
    return ok && n >= 1 && n <= 8 ? QString::fromUtf8(nomes[n]) : QString();
}

QString aviso_vazia(Cadastro cadastro)
{
    // What to register, then where: the menu item and what to register there.
    const auto aviso = [](const QString &oque, const QString &item, const QString &cadastre) {
        return QStringLiteral("Você deve cadastrar pelo menos ") + oque
            + QStringLiteral(".\n\nNo menu principal, clique em CADASTROS AUXILIARES / ") + item
            + QStringLiteral(" e cadastre ") + cadastre + u'.';
    };
    switch (cadastro) {
    case Cadastro::Marcas:
        return aviso(QStringLiteral("uma marca de veículo"), QStringLiteral("MARCAS DE VEÍCULOS"),
                     QStringLiteral("uma marca"));
    case Cadastro::Seguradoras:
        return aviso(QStringLiteral("uma seguradora"), QStringLiteral("SEGURADORAS"), QStringLiteral("uma seguradora"));
    case Cadastro::Produtores:
        return aviso(QStringLiteral("um produtor"), QStringLiteral("PRODUTORES"), QStringLiteral("um produtor"));
    case Cadastro::FormasPagamento:
        return aviso(QStringLiteral("uma forma de pagamento"), QStringLiteral("FORMAS DE PAGAMENTO"),
                     QStringLiteral("uma forma de pagamento"));
    case Cadastro::Naturezas:
        return aviso(QStringLiteral("um tipo de natureza de sinistro para este ramo"),
                     QStringLiteral("NATUREZA DO SINISTRO"),
                     QStringLiteral("uma opção para o ramo"));
    }
    // Reached only by a value outside the enum, as each register returns its own text above.
    return {};
}

namespace {

// A child of the box it watches, so it needs no other owner and goes away with the box.
class Aviso : public QObject {
public:
    Aviso(QComboBox *box, Cadastro cadastro) : QObject(box), m_box(box), m_cadastro(cadastro)
    {
        // In an editable box the inner line takes the focus and the keys itself, so both are
        // watched. A line edit given to the box after this point is not.
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Looked at only for the user's own acts: a box being destroyed
        // still sends its line its last focus change.
        const auto vazia = [this] { return m_box && m_box->count() == 0 && m_box->isEnabled(); };
        switch (event->type()) {
        // Only reaching the box by Tab, click or shortcut counts. Focus that comes back with the
        // window, as after the message closes, has another reason and must not show it again.
        case QEvent::FocusIn: {
            if (!vazia())
                break;
            const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
            if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason
                || r == Qt::ShortcutFocusReason)
                avisaDepois();
            break;
        }
        case QEvent::FocusOut: {
            // Leaving for another field ends the visit, so the next arrival tells again.
            const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
            // A message box taking the focus is not the user leaving.
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                m_avisado = false;
            break;
        }
        case QEvent::MouseButtonPress:
            // A click that brings the focus has already queued the message in FocusIn, which sets
            // m_avisado, and goes on to the box. This branch serves a box that had the focus
            // without a message; the press is then consumed.
            if (vazia() && !m_avisado) {
                avisa();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            if (!vazia())
                break;
            const auto *k = static_cast<QKeyEvent *>(event);
            // Typing, Down and F4 are the attempts to pick something. They are consumed even when
            // the message was already shown in this visit; other keys go on, so the user can still
            // leave the box.
            if (!widgets::typedChar(k).isNull() || k->key() == Qt::Key_Down || k->key() == Qt::Key_F4) {
                // Nothing to pick: the key is not taken, but never silently.
                if (!m_avisado)
                    avisa();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // After the focus has settled: the message is not shown from inside
    // the focus change.
    void avisaDepois()
    {
        if (m_avisado)
            return;
        // Raised while the message waits, so that a press or key arriving in between does not show
        // a second one. The timer lowers it again because avisa does nothing while it is set. With
        // this as the timer's context, nothing runs once the box is gone.
        m_avisado = true;
        QTimer::singleShot(0, this, [this] {
            m_avisado = false;
            avisa();
        });
    }

    void avisa()
    {
        if (!m_box || m_avisado)
            return;
        // Set before the focus moves and the message opens, since both can send focus events back
        // to this filter.
        m_avisado = true;
        widgets::focusField(m_box);
        ui::message(m_box->window(), aviso_vazia(m_cadastro),
                    m_box->window()->windowTitle(), ui::Icon::Exclamation);
    }

    // Turns null when the box is destroyed, which vazia and avisa test before using it.
    QPointer<QComboBox> m_box;
    Cadastro m_cadastro;
    bool m_avisado = false;
};

} // namespace

void avisa_quando_vazia(QComboBox *box, Cadastro cadastro)
{
    // The box owns the filter. Each call adds another one with its own flag, so a box should be
    // passed here only once.
    new Aviso(box, cadastro);
}

bool avisa_vazias(QWidget *janela, const QList<std::pair<QComboBox *, Cadastro>> &listas, QList<Cadastro> *ditos)
{
    QStringList avisos;
    for (const auto &[box, cadastro] : listas) {
        // The register is noted inside the loop, so two empty boxes over Marcas give one
        // paragraph, and a later call with the same list gives none. A disabled box counts here,
        // unlike in the filter. ditos must not be null.
        if (box->count() > 0 || ditos->contains(cadastro))
            continue;
        ditos->append(cadastro);
        avisos.append(aviso_vazia(cadastro));
    }
    if (avisos.isEmpty())
        return false;
    ui::message(janela, avisos.join(QStringLiteral("\n\n")), janela->windowTitle(), ui::Icon::Exclamation);
    return true;
}

} // namespace listas
