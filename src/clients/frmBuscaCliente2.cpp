/*
 * Searches clients by name on behalf of another window and re-queries that window's list instead
 * of returning a result. origem turns the number in Rotinas::wn_origem_busca into a window name
 * and help topic, alvo finds that window's data control, and reabre gives it the new query and
 * refreshes it. The number is read again at each use, so it has to be set before a search and stay
 * unchanged while the dialog is open.
 */
#include "frmBuscaCliente2.h"

#include "controles.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "consultas_clientes.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/keyfilters.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using controles::botao;

namespace {

// The window whose list each origin re-queries, and its help topic.
struct Origem {
    const char *janela;
    const char *ajuda;
};

// Origins count from 1 and the table from 0: origin 3 gives entry 2, frmSelecionaCliente with
// topic 721. Numbers outside 1 to 5, such as 0, give null, which callers must check.
const Origem *origem()
{
    static const Origem tabela[] = {{"frmSelecionaCliente", "911"},  {"frmImprimeEnvelope", "1222"},
                                    {"frmSelecionaCliente", "721"},  {"frmImprimeEnvelopeFiltros", "1222"},
                                    {"frmSelecionaCliente", "911"}};
    const int n = Rotinas::wn_origem_busca;
    return (n >= 1 && n <= 5) ? &tabela[n - 1] : nullptr;
}

} // namespace

frmBuscaCliente2::frmBuscaCliente2(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBuscaCliente2"));
    setWindowTitle(QStringLiteral("Busca Cliente"));
    auto *g = new QGridLayout(this);
    txtnome = new QLineEdit(this);
    txtnome->setObjectName(QStringLiteral("txtnome"));
    widgets::maxChars(txtnome, 25);
    g->addWidget(new QLabel(QStringLiteral("Nome do Cliente"), this), 0, 0, 1, 4);
    g->addWidget(txtnome, 1, 0, 1, 4);
    auto *cmdConfirma = botao(this, QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    auto *cmdCancela = botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    auto *cmdTodos = botao(this, QStringLiteral("cmdTodos"), QStringLiteral("Todos"));
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    int c = 0;
    for (QPushButton *b : {cmdConfirma, cmdCancela, cmdTodos, cmdAjuda})
        g->addWidget(b, 2, c++);
    const char *topicos[] = {"911", "1222", "721", "1222"};
    // These hidden boxes only carry the topics as txtHelp1 to txtHelp4. The Ajuda button takes its
    // topic from origem, so a changed topic has to be entered in both places.
    for (int i = 0; i < 4; ++i) {
        auto *h = new QLineEdit(QString::fromLatin1(topicos[i]), this);
        h->setObjectName(QStringLiteral("txtHelp%1").arg(i + 1));
        h->hide();
    }
    connect(txtnome, &QLineEdit::returnPressed, this, &frmBuscaCliente2::confirma);
    connect(cmdConfirma, &QPushButton::clicked, this, &frmBuscaCliente2::confirma);
    connect(cmdTodos, &QPushButton::clicked, this, &frmBuscaCliente2::todos);
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [] {
        if (const Origem *o = origem())
            Rotinas::mostra_ajuda(QString::fromLatin1(o->ajuda));
    });
}

void frmBuscaCliente2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    txtnome->setFocus();
}

db::DataControl *frmBuscaCliente2::alvo() const
{
    const Origem *o = origem();
    if (!o)
        return nullptr;
    const QString nome = QString::fromLatin1(o->janela);
    // Only a control directly under the window counts; one of the same name inside a child dialog
    // is passed over.
    auto lista = [](QWidget *w) { return w->findChild<db::DataControl *>(QStringLiteral("dtaClientes"), Qt::FindDirectChildrenOnly); };
    // The window that opened the search first, then any open window so named.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (w->objectName() == nome)
            if (db::DataControl *d = lista(w))
                return d;
    // A window that is closed but not destroyed is still in this list, hence the visibility test.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            if (db::DataControl *d = lista(w))
                return d;
    return nullptr;
}

void frmBuscaCliente2::confirma()
{
    reabre(clientes::condicao_inicio_nome(), clientes::valores_inicio_nome(txtnome->text()));
}

void frmBuscaCliente2::todos()
{
    // The empty condition leaves the full list, and valores falls back to its empty default.
    reabre({});
}

// The list gets the condition, in name order, and the window closes;
// a failed read leaves it open.
void frmBuscaCliente2::reabre(const QString &condicao, const QVariantList &valores)
{
    // Without a target nothing is queried and the dialog simply closes as accepted.
    if (db::DataControl *d = alvo()) {
        ui::Ocupado ocupado;
        d->setRecordSource(clientes::selecao_lista() + condicao + clientes::ordem_nome(), valores);
        // The data control already has the new query when the read fails; returning before accept
        // lets the user try again or cancel.
        if (!d->refresh()) {
            ui::erroLeitura(this, d->lastError());
            return;
        }
    }
    accept();
}
