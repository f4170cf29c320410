/*
 * Shared machinery of the register windows: a list over a recordset, dialogs that write through
 * that same recordset, and a delete guarded by queries. A derived list registers its guards, then
 * carrega() opens every control and reads the rows before the window is shown. Insert and edit run
 * a modal dialog whose grava() writes and closes it; an insert is followed by a new read, an edit
 * is not. The current row of m_dados is the shared state: the edit and the delete act on it, so
 * nothing may move it between the user's choice and the write.
 */
#include "registro.h"

#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/picturebutton.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace registros {

// Codes are compared as text, so "7" gives "Ramo: Vida" while "07" or an empty code falls back to
// plain "Ramo". The table is built once, at the first call.
QString legenda_ramo(const QString &ramo)
{
    static const QHash<QString, QString> legendas = {
        {QStringLiteral("2"), QStringLiteral("Ramo: Residência")},
        {QStringLiteral("3"), QStringLiteral("Ramo: Empresa")},
        {QStringLiteral("4"), QStringLiteral("Ramo: Outros")},
        {QStringLiteral("5"), QStringLiteral("Ramo: Condomínio")},
        {QStringLiteral("6"), QStringLiteral("Ramo: Saúde")},
        {QStringLiteral("7"), QStringLiteral("Ramo: Vida")},
        {QStringLiteral("8"), QStringLiteral("Ramo: Previdência")},
    };
    return legendas.value(ramo, QStringLiteral("Ramo"));
}

// The label belongs to pai but is placed in no layout; the caller adds it.
QLabel *rotulo_ramo(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("lblRamo"));
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    return l;
}

namespace {
// Watches one field and swallows its Enter key presses. The destination is a function, not a
// widget, because it is asked again at each Enter and may then depend on what the window shows at
// that moment.
class FiltroEnter : public QObject {
public:
    // The field is the filter's parent, so the two die together; whatever destino captures must
    // live as long as the field.
    FiltroEnter(QWidget *campo, std::function<QWidget *()> destino)
        : QObject(campo), m_destino(std::move(destino))
    {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
            return false;
        // The tab reason makes a line edit select its whole text on arrival, as if the user had
        // pressed Tab.
        if (QWidget *w = m_destino ? m_destino() : nullptr)
            w->setFocus(Qt::TabFocusReason);
        // Consumed even when there is no destination, so neither the field nor
        // JanelaRegistro::keyPressEvent sees this Enter.
        return true;
    }

private:
    std::function<QWidget *()> m_destino;
};
} // namespace

// A second call on the same field takes over from the first: Qt runs the newest filter first, and
// that one already consumes the key.
void enterVai(QWidget *campo, std::function<QWidget *()> destino)
{
    new FiltroEnter(campo, std::move(destino));
}

// An empty list lets the delete go on. On false, callers tell a failed query from a refusal by
// whether *erro is empty, so both strings must come in empty.
bool confere_guardas(const QList<Guarda> &guardas, const QVariant &codigo, QString *mensagem,
                     QString *erro, db::Connection *dentro)
{
    for (const Guarda &g : guardas) {
        if (dentro) {
            const bool achou = dentro->query(g.sql, {codigo}).next();
            // Tested before achou: a failed query also yields no row, and would otherwise pass as
            // permission to delete.
            if (dentro->failed()) {
                *erro = dentro->lastError();
                return false;
            }
            if (achou) {
                *mensagem = g.mensagem;
                return false;
            }
            continue;
        }
        // The source is replaced on every run, so several guards can share one control. The
        // control must have been opened by abreControles() first.
        g.controle->setRecordSource(g.sql, {codigo});
        if (!g.controle->refresh()) {
            *erro = g.controle->lastError();
            return false;
        }
        if (g.controle->recordCount() > 0) {
            *mensagem = g.mensagem;
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------

JanelaRegistro::JanelaRegistro(QWidget *parent, const QString &nome, const QString &titulo,
                               const QString &ajuda)
    : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Verdana"), 9));
    // Never visible: it only carries the help topic, read when "Ajuda" is clicked and not before.
    txtHelp = new QLineEdit(ajuda, this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
}

void JanelaRegistro::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape stop here in every case. Passed on to QDialog, Enter could click a default
    // button and Escape would reject the dialog.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Option buttons and check boxes take no Enter.
        if (auto *b = qobject_cast<QAbstractButton *>(focusWidget()); b && b->isEnabled() && !b->isCheckable())
            b->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        // The dialogs' "Cancela" asks nothing, so a stray Escape would drop
        // what was typed; one that asks takes Escape as its "Cancela".
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

QAbstractButton *JanelaRegistro::botao(const QString &nome, const QString &texto)
{
    // The help icon is the starting value, so "cmdAjuda" and any name not tested below get it.
    QStyle::StandardPixmap figura = QStyle::SP_DialogHelpButton;
    if (nome == QLatin1String("cmdConfirma"))
        figura = QStyle::SP_DialogOkButton;
    else if (nome == QLatin1String("cmdCancela"))
        figura = QStyle::SP_DialogCancelButton;
    auto *b = new widgets::PictureButton(style()->standardIcon(figura), texto, this);
    b->setObjectName(nome);
    b->setMinimumSize(64, 60);
    return b;
}

// "Confirma" comes back unconnected; the caller must connect its clicked signal to its own check
// and save.
QAbstractButton *JanelaRegistro::linhaConfirma(QBoxLayout *corpo)
{
    // Qt's default tab order follows creation, not layout: "Cancela" comes before "Ajuda" by Tab
    // although it stands last in the row.
    QAbstractButton *cmdConfirma = botao(QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    QAbstractButton *cmdCancela = botao(QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    QAbstractButton *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(cmdConfirma);
    botoes->addWidget(cmdAjuda);
    botoes->addStretch();
    botoes->addWidget(cmdCancela);
    corpo->addLayout(botoes);
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QAbstractButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    return cmdConfirma;
}

void JanelaRegistro::grava(db::DataControl &dados, bool alteracao, const QVariantMap &campos)
{
    // An edit is refused when another workstation changed the row since it was shown.
    if (!(alteracao ? dados.updateLoaded(campos, QStringLiteral("O registro foi alterado")) : dados.addNew(campos))) {
        // A row changed elsewhere gets its own message, apart from other database errors. Both
        // leave the dialog open with the typed values in place.
        if (dados.refusedAsChanged())
            ui::recusaOutraEstacao(this, dados.lastError());
        else
            ui::erroBanco(this, dados.lastError());
        return;
    }
    // Reached only after a successful write, so an accepted dialog means the row was saved.
    accept();
}

// ---------------------------------------------------------------------------

ListaRegistro::ListaRegistro(QWidget *parent, const Modelo &modelo)
    : JanelaRegistro(parent, modelo.janela, modelo.titulo, modelo.ajuda)
{
    m_dados = new db::DataControl(this);
    m_dados->setObjectName(modelo.dados);
    // The register's own control is first in m_controles, so abreControles() opens it before the
    // guards.
    m_controles.append(m_dados);

    m_corpo = new QVBoxLayout(this);
    // Without modelo.ramo the label stays null, which is what temRamo() reports to the dialogs.
    if (modelo.ramo) {
        lblRamo = rotulo_ramo(this, QStringLiteral("Ramo"));
        m_corpo->addWidget(lblRamo);
    }
    m_grade = new widgets::DataGrid(this);
    m_grade->setObjectName(modelo.grade);
    m_grade->setDataControl(m_dados);
    m_grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grade->setMinimumSize(420, 300);
    m_centro = new QHBoxLayout;
    m_centro->addWidget(m_grade, 1);
    m_corpo->addLayout(m_centro, 1);

    auto *botoes = new QHBoxLayout;
    // Hides JanelaRegistro::botao on purpose of scope: here the buttons are plain push buttons,
    // placed in the row in the order of the calls.
    auto botao = [this, botoes](const QString &nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        botoes->addWidget(b);
        return b;
    };
    auto *cmdIncluir = botao(QStringLiteral("cmdIncluir"), modelo.incluir);
    auto *cmdAlterar = botao(QStringLiteral("cmdAlterar"), modelo.alterar);
    auto *cmdExcluir = botao(QStringLiteral("cmdExcluir"), modelo.excluir);
    botoes->addStretch();
    auto *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = botao(QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    m_corpo->addLayout(botoes);

    // These three slots are virtual, so a click runs the derived window's override where there is
    // one.
    connect(cmdIncluir, &QPushButton::clicked, this, &ListaRegistro::incluir);
    connect(cmdAlterar, &QPushButton::clicked, this, &ListaRegistro::alterar);
    connect(cmdExcluir, &QPushButton::clicked, this, &ListaRegistro::excluir);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::accept);
}

QString ListaRegistro::legendaRamo() const
{
    return lblRamo ? lblRamo->text() : QString();
}

// Call it before carrega(): a control added later is missed by abreControles() and stays without
// its data file.
db::DataControl *ListaRegistro::novaGuarda(const QString &nome)
{
    auto *c = new db::DataControl(this);
    c->setObjectName(nome);
    m_controles.append(c);
    return c;
}

// The order of the calls is the order of the checks; when several guards would refuse, the user
// sees the message of the first.
void ListaRegistro::guarda(db::DataControl *controle, const QString &sql, const QString &mensagem)
{
    m_guardas.append({controle, sql, mensagem});
}

bool ListaRegistro::abreControles(QString *erro)
{
    for (db::DataControl *c : std::as_const(m_controles)) {
        if (!c->setDatabaseName(Rotinas::wc_caminho_dados)) {
            *erro = c->lastError();
            return false;
        }
    }
    return true;
}

bool ListaRegistro::carrega()
{
    QString erro;
    if (!abreControles(&erro)) {
        ui::erroLeitura(this, erro);
        return false;
    }
    if (!le()) {
        ui::erroLeitura(this, m_dados->lastError());
        return false;
    }
    return true;
}

// fonte() and parametros() are asked at each read, so a changed filter takes effect at the next
// le(). Being virtual, they rule out a call from this class's constructor.
bool ListaRegistro::le()
{
    m_dados->setRecordSource(fonte(), parametros());
    return m_dados->refresh();
}

// With three columns, {0, 3000} hides the first, shows the second at 3000 twips and hides the
// third, which has no entry. Without a model there are no columns to set.
void ListaRegistro::larguras(const QList<int> &twips)
{
    const int colunas = m_grade->model() ? m_grade->model()->columnCount() : 0;
    for (int c = 0; c < colunas; ++c) {
        const int largura = c < twips.size() ? twips.at(c) : 0;
        // Only 0 hides; -1 shows the column and skips the width below.
        m_grade->setColumnHidden(c, largura == 0);
        if (largura > 0)
            m_grade->setColumnWidth(c, widgets::twipsToPixels(largura));
    }
    // Wide enough to show every visible column whole.
    m_grade->setMinimumWidth(qMax(420, widgets::widthForColumns(m_grade) + 2));
}

// The columns are laid out at each show, so the list should be loaded by then: larguras() has
// nothing to size before the grid has columns.
void ListaRegistro::showEvent(QShowEvent *event)
{
    JanelaRegistro::showEvent(event);
    ajustaGrade();
    m_grade->setFocus();
}

void ListaRegistro::keyPressEvent(QKeyEvent *event)
{
    // Nothing is typed in a list: Escape leaves it as "Voltar" does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        accept();
        return;
    }
    JanelaRegistro::keyPressEvent(event);
}

void ListaRegistro::incluir()
{
    std::unique_ptr<QDialog> dialogo = inclusao();
    // Whether it saved or not, the list is read anew in its order.
    ui::execModal(dialogo.get(), [this] {
        // Even after a failed read the layout and aposInclusao() still run, so an override cannot
        // assume that rows are there.
        if (!le())
            ui::erroLeitura(this, m_dados->lastError());
        ajustaGrade();
        aposInclusao();
    });
}

void ListaRegistro::alterar()
{
    // The dialog edits the current row, so an empty list or a position past the end opens nothing.
    if (m_dados->recordCount() == 0 || m_dados->eof())
        return;
    std::unique_ptr<QDialog> dialogo = alteracao();
    // The edited row keeps its place until the list is read again.
    ui::execModal(dialogo.get(), [this] {
        ajustaGrade();
        aposAlteracao();
    });
}

bool ListaRegistro::podeExcluir()
{
    QString mensagem;
    QString erro;
    if (confere_guardas(m_guardas, m_dados->value(QStringLiteral("codigo")), &mensagem, &erro))
        return true;
    // Empty here means that a guard found a row, not that a query failed.
    if (!erro.isEmpty())
        ui::erroLeitura(this, erro);
    else
        Rotinas::mensagem_aviso(mensagem);
    return false;
}

void ListaRegistro::excluir()
{
    if (m_dados->recordCount() == 0 || m_dados->eof())
        return;
    // Asked before the question, so the user does not confirm a delete that is already known to be
    // refused.
    if (!podeExcluir())
        return;
    if (ui::perguntaArriscada(this, perguntaExclusao(), QStringLiteral("Excluir")) != ui::Answer::Yes)
        return;
    // Another workstation may have added a row naming this one while the
    // question was open: the guards run again inside the delete's unit,
    // which holds the file's write lock until the row is gone.
    db::Transaction tx(m_dados->connection());
    if (!tx.ok()) {
        ui::erroBanco(this, tx.lastError());
        return;
    }
    QString mensagem;
    QString erro;
    // Only m_guardas are checked again, not an override of podeExcluir(): a refusal that must hold
    // against other workstations belongs among the guards. The recordset's own connection puts the
    // queries inside the transaction.
    if (!confere_guardas(m_guardas, m_dados->value(QStringLiteral("codigo")), &mensagem, &erro, &m_dados->connection())) {
        // Undone before the message box opens, so the write lock is not held while the user reads.
        tx.rollback();
        if (!erro.isEmpty())
            ui::erroLeitura(this, erro);
        else
            Rotinas::mensagem_aviso(mensagem);
        return;
    }
    if (!m_dados->deleteCurrent()) {
        ui::erroBanco(this, m_dados->lastError());
        return;
    }
    if (!tx.commit()) {
        ui::erroBanco(this, tx.lastError());
        return;
    }
    m_dados->moveFirst();
}

// ---------------------------------------------------------------------------

DialogoNome::DialogoNome(ListaRegistro *lista, const Modelo &modelo)
    : JanelaRegistro(lista, modelo.janela, modelo.titulo, modelo.ajuda)
    , m_dados(lista->dados())
    , m_modelo(modelo)
{
    auto *corpo = new QVBoxLayout(this);
    // The caption is copied as the dialog is built; later changes in the list do not reach it.
    if (lista->temRamo()) {
        lblRamo = rotulo_ramo(this, lista->legendaRamo());
        corpo->addWidget(lblRamo);
    }
    corpo->addWidget(new QLabel(modelo.rotulo, this));
    txtnome = new QLineEdit(this);
    txtnome->setObjectName(QStringLiteral("txtnome"));
    widgets::maxChars(txtnome, modelo.tamanho);
    // Room for the widest letter, up to 25 of them: a limit of 40 characters still gives a box 25
    // wide, and the text scrolls.
    txtnome->setMinimumWidth(fontMetrics().horizontalAdvance(u'W') * qMin(modelo.tamanho, 25));
    corpo->addWidget(txtnome);

    QAbstractButton *cmdConfirma = linhaConfirma(corpo);

    connect(cmdConfirma, &QAbstractButton::clicked, this, &DialogoNome::confirma);
}

// The name is filled in here because alterando() is pure virtual and cannot be asked in the
// constructor. Each show reloads it from the current row.
void DialogoNome::showEvent(QShowEvent *event)
{
    JanelaRegistro::showEvent(event);
    if (alterando())
        txtnome->setText(m_dados.text(m_modelo.campo));
    txtnome->setFocus();
}

void DialogoNome::confirma()
{
    // Blanks are a name: only the empty box is refused.
    if (txtnome->text().isEmpty()) {
        Rotinas::mensagem_aviso(m_modelo.mensagem);
        txtnome->setFocus();
        return;
    }
    // An edit sends the name alone. On an insert the extra fields are merged in, and one with the
    // same key as the name would replace it.
    QVariantMap campos{{m_modelo.campo, txtnome->text()}};
    if (!alterando())
        campos.insert(camposInclusao());
    grava(m_dados, alterando(), campos);
}

} // namespace registros
