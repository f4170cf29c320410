/*
 * Offers two search panels in one dialog and turns what is typed into a query for the client
 * register. avancada and basica swap the panels, and the radio buttons of the advanced one decide,
 * through their toggled signals, whether txtExpressao or mskPlaca is shown in the row they share.
 * Confirming builds a condition with its bound values, hands both to m_clientes->reabre and closes
 * the dialog. An advanced search whose input fails a check shows a warning and stays open.
 */
#include "frmBuscaCliente.h"

#include "controles.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "consultas_clientes.h"
#include "frmClientes.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using controles::botao;

frmBuscaCliente::frmBuscaCliente(frmClientes *clientes)
    : QDialog(clientes)
    , m_clientes(clientes)
{
    setObjectName(QStringLiteral("frmBuscaCliente"));
    setWindowTitle(QStringLiteral("Busca Cliente"));
    // The register's order option is read once, here, so a later change of it does not reach this
    // dialog. clientes is used at once and must not be null.
    wc_order = clientes->por_nome() ? QStringLiteral("nome") : QStringLiteral("codigo");

    auto *principal = new QVBoxLayout(this);
    fraBasica = new QGroupBox(QStringLiteral("Busca Básica"), this);
    fraBasica->setObjectName(QStringLiteral("fraBasica"));
    auto *gb = new QGridLayout(fraBasica);
    txtnome = new QLineEdit(fraBasica);
    txtnome->setObjectName(QStringLiteral("txtnome"));
    widgets::maxChars(txtnome, 25);
    gb->addWidget(new QLabel(QStringLiteral("Nome do Cliente"), fraBasica), 0, 0, 1, 5);
    gb->addWidget(txtnome, 1, 0, 1, 5);
    auto *cmdConfirma = botao(fraBasica, QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    auto *cmdCancela = botao(fraBasica, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    auto *cmdTodos = botao(fraBasica, QStringLiteral("cmdTodos"), QStringLiteral("Todos"));
    auto *cmdAvancada = botao(fraBasica, QStringLiteral("cmdAvancada"), QStringLiteral("Busca Avançada"));
    auto *cmdAjuda = botao(fraBasica, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    int c = 0;
    for (QPushButton *b : {cmdConfirma, cmdCancela, cmdTodos, cmdAvancada, cmdAjuda})
        gb->addWidget(b, 3, c++);
    // The window is taller than the search needs: the buttons sit at its foot.
    gb->setRowStretch(2, 1);
    principal->addWidget(fraBasica);

    fraAvancada = new QGroupBox(QStringLiteral("Busca Avançada"), this);
    fraAvancada->setObjectName(QStringLiteral("fraAvancada"));
    auto *ga = new QGridLayout(fraAvancada);
    // Giving the options the same parent, fraAvancada, is what makes them exclusive: Qt unchecks
    // the others when one is checked. None is checked yet, and avancada relies on that the first
    // time it runs.
    auto opcao = [this](const QString &nome, const QString &texto) {
        auto *o = new QRadioButton(texto, fraAvancada);
        o->setObjectName(nome);
        return o;
    };
    optNome = opcao(QStringLiteral("optNome"), QStringLiteral("Qualquer parte do nome do segurado"));
    optModelo = opcao(QStringLiteral("optModelo"), QStringLiteral("Modelo Veículo/Descrição do Seguro"));
    optObs = opcao(QStringLiteral("optObs"), QStringLiteral("Qualquer parte do campo observações do Cliente"));
    optApolice = opcao(QStringLiteral("optApolice"), QStringLiteral("Número de Apólice"));
    optCodigo = opcao(QStringLiteral("optCodigo"), QStringLiteral("Código do Cliente"));
    optPlaca = opcao(QStringLiteral("optPlaca"), QStringLiteral("Placa do veículo"));
    int r = 0;
    for (QRadioButton *o : {optNome, optModelo, optObs, optApolice, optCodigo, optPlaca})
        ga->addWidget(o, r++, 0, 1, 5);
    txtExpressao = new QLineEdit(fraAvancada);
    txtExpressao->setObjectName(QStringLiteral("txtExpressao"));
    // The escaped question marks keep the compiler from reading two of them followed by the hyphen
    // as a trigraph.
    mskPlaca = new widgets::MaskedBox(QStringLiteral(">\?\?\?-####"), fraAvancada);
    mskPlaca->setObjectName(QStringLiteral("mskPlaca"));
    mskPlaca->hide();
    // After the six options r is 6: both input boxes share row 6, row 7 stretches and the buttons
    // go to row 8. Only one of the boxes may be visible at a time.
    ga->addWidget(txtExpressao, r, 0, 1, 5, Qt::AlignLeft);
    ga->addWidget(mskPlaca, r, 0, 1, 2, Qt::AlignLeft);
    auto *cmdConfirma2 = botao(fraAvancada, QStringLiteral("cmdConfirma2"), QStringLiteral("Confirma"));
    auto *cmdCancela2 = botao(fraAvancada, QStringLiteral("cmdCancela2"), QStringLiteral("Cancela"));
    auto *cmdTodos2 = botao(fraAvancada, QStringLiteral("cmdTodos2"), QStringLiteral("Todos"));
    auto *cmdBasica = botao(fraAvancada, QStringLiteral("cmdBasica"), QStringLiteral("Busca Básica"));
    auto *cmdAjuda2 = botao(fraAvancada, QStringLiteral("cmdAjuda2"), QStringLiteral("Ajuda"));
    c = 0;
    for (QPushButton *b : {cmdConfirma2, cmdCancela2, cmdTodos2, cmdBasica, cmdAjuda2})
        ga->addWidget(b, r + 2, c++);
    ga->setRowStretch(r + 1, 1);
    fraAvancada->hide();
    principal->addWidget(fraAvancada);
    txtHelp = new QLineEdit(QStringLiteral("715"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    // One width for both searches, so switching does not move the buttons.
    setFixedWidth(qMax(fraBasica->sizeHint().width(), fraAvancada->sizeHint().width())
                  + principal->contentsMargins().left() + principal->contentsMargins().right());

    connect(txtnome, &QLineEdit::returnPressed, this, &frmBuscaCliente::confirma);
    connect(cmdConfirma, &QPushButton::clicked, this, &frmBuscaCliente::confirma);
    connect(cmdTodos, &QPushButton::clicked, this, &frmBuscaCliente::todos);
    connect(cmdTodos2, &QPushButton::clicked, this, &frmBuscaCliente::todos);
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCancela2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAvancada, &QPushButton::clicked, this, &frmBuscaCliente::avancada);
    connect(cmdBasica, &QPushButton::clicked, this, &frmBuscaCliente::basica);
    connect(txtExpressao, &QLineEdit::returnPressed, this, &frmBuscaCliente::confirma2);
    // Qt reports Enter in a masked box only once the mask is filled; an
    // empty or partly typed plate must still reach the search.
    mskPlaca->installEventFilter(this);
    connect(cmdConfirma2, &QPushButton::clicked, this, &frmBuscaCliente::confirma2);
    auto ajuda = [this] { Rotinas::mostra_ajuda(txtHelp->text()); };
    connect(cmdAjuda, &QPushButton::clicked, this, ajuda);
    connect(cmdAjuda2, &QPushButton::clicked, this, ajuda);
    // Changing the option emits toggled twice, with false from the old button and true from the
    // new one; acting only on true keeps the old button from undoing the new layout.
    for (QRadioButton *o : {optNome, optModelo, optObs})
        connect(o, &QRadioButton::toggled, this, [this](bool on) { if (on) visual_expressao(25, 4900); });
    for (QRadioButton *o : {optApolice, optCodigo})
        connect(o, &QRadioButton::toggled, this, [this](bool on) { if (on) visual_expressao(20, 2300); });
    connect(optPlaca, &QRadioButton::toggled, this, [this](bool on) { if (on) visual_placa(); });
    // The height comes last because altura compares it with minimumSizeHint, which depends on the
    // controls already in the layout.
    altura(3645);
}

bool frmBuscaCliente::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mskPlaca && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true consumes
        // the key, so it does not travel on to the dialog and press its default button as well.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            confirma2();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The window's height for the frame it shows, never below what its
// controls need.
void frmBuscaCliente::altura(int twips)
{
    // The width is fixed by the constructor, so only the height changes. The larger of the two
    // heights wins, which keeps the controls from being cut when fonts make them taller than the
    // requested size.
    resize(width(), qMax(minimumSizeHint().height(), widgets::twipsToPixels(twips)));
    // Switching searches changes the height: the dialog stays centred.
    if (isVisible())
        ui::centreOnOwner(this);
}

void frmBuscaCliente::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    txtnome->setFocus();
}

// Shows the free-text box for the options that use one; wn_maxlen counts characters and wn_width
// is in twips. The plate box is only hidden and keeps its text, so confirma2 has to go by the
// checked option and not by which box has content.
void frmBuscaCliente::visual_expressao(int wn_maxlen, int wn_width)
{
    txtExpressao->show();
    mskPlaca->hide();
    // A new limit never cuts what is already typed.
    widgets::maxChars(txtExpressao, wn_maxlen);
    txtExpressao->setFixedWidth(widgets::twipsToPixels(wn_width));
    txtExpressao->setFocus();
}

void frmBuscaCliente::visual_placa()
{
    txtExpressao->hide();
    mskPlaca->show();
    mskPlaca->setFocus();
}

void frmBuscaCliente::avancada()
{
    fraBasica->hide();
    fraAvancada->show();
    // setChecked emits toggled only when the state changes. With optNome already checked nothing
    // would be emitted, so the text box is set up directly; otherwise the signal does it. Either
    // way the advanced panel opens on the name search, whatever option was used before.
    if (optNome->isChecked())
        visual_expressao(25, 4900);
    else
        optNome->setChecked(true);
    altura(5550);
    txtExpressao->setFocus();
}

// The option and the typed text of the advanced panel are left as they are; avancada resets only
// the option.
void frmBuscaCliente::basica()
{
    fraAvancada->hide();
    fraBasica->show();
    altura(3645);
}

void frmBuscaCliente::confirma()
{
    // The typed name travels as a bound value and not inside the SQL text, so a quote in a name
    // such as D'Avila cannot break the statement. An empty name is passed on without the warning
    // that confirma2 gives.
    m_clientes->reabre(clientes::selecao_cursor() + clientes::condicao_inicio_nome() + clientes::ordem(wc_order),
                       clientes::valores_inicio_nome(txtnome->text()));
    accept();
}

void frmBuscaCliente::todos()
{
    m_clientes->reabre(clientes::selecao_cursor() + clientes::ordem(wc_order));
    accept();
}

void frmBuscaCliente::confirma2()
{
    const QString e = txtExpressao->text().trimmed();
    const QString placa = mskPlaca->text();
    // Only the input of the checked option is tested, so text left in the other box neither blocks
    // the search nor replaces a missing entry. The expression was trimmed above, so blanks alone
    // count as empty.
    if (optPlaca->isChecked()) {
        if (mskPlaca->isEmpty()) {
            Rotinas::mensagem_aviso(QStringLiteral("Digite uma placa para fazer a busca !"));
            return;
        }
    } else if (e.isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Digite uma expressão para fazer a busca !"));
        return;
    }
    const QString o = clientes::ordem(wc_order);
    QString condicao;
    // Every text search ignores accents as well as case, as the name-beginning search does.
    QVariantList valores{db::fold(e)};
    if (optNome->isChecked()) {
        // nomeordem holds the name folded (completed when the register
        // opened): no name folded row by row.
        condicao = db::foldedColumnContains(QStringLiteral("nomeordem")) + o;
    } else if (optModelo->isChecked()) {
        condicao = clientes::com_seguro(db::containsFolded(QStringLiteral("seguros.modelo"))) + o;
    } else if (optObs->isChecked()) {
        // Results of the notes search come in name order even when wc_order is "codigo".
        condicao = db::containsFolded(QStringLiteral("obs")) + clientes::ordem_nome();
    } else if (optApolice->isChecked()) {
        condicao = clientes::com_seguro(db::containsFolded(QStringLiteral("seguros.apolice"))) + o;
    } else if (optCodigo->isChecked()) {
        // Only a whole number can be a code.
        static const QRegularExpression inteiro(QStringLiteral("^[+-]?\\d{1,18}$"));
        if (!inteiro.match(e).hasMatch()) {
            Rotinas::mensagem_aviso(QStringLiteral("O código do cliente deve ser um número inteiro !"));
            txtExpressao->setFocus();
            return;
        }
        condicao = QStringLiteral("codigo = ?");
        valores = {e.toLongLong()};
    } else {
        // The plate's index finds its few policies at once.
        condicao = QStringLiteral("codigo in (select cliente from seguros where placa = ? collate nocase)") + o;
        valores = {placa};
    }
    // The word where is added here for every branch, so a new condition must not bring its own.
    // Its placeholders must match valores in number and order.
    m_clientes->reabre(clientes::selecao_cursor() + QStringLiteral(" where ") + condicao, valores);
    accept();
}
