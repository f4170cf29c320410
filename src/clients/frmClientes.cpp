/*
 * Builds the client register window: a grid bound to one database cursor on the left, and two tabs
 * of read-only boxes on the right that follow the cursor's current row. The constructor lays out
 * the widgets, reads the list and then connects the cursor's signals, so that moving or reloading
 * calls detalhe, which fills the boxes or hides them. The buttons open windows that are handed
 * this one or its cursor, and ativacao resets the grid and the tab when they close. Deleting a
 * client happens here, in a transaction that looks again for policies before the row goes.
 */
#include "frmClientes.h"

#include "controles.h"
#include "common/enderecos.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "consultas_clientes.h"
#include "frmAlteraCliente.h"
#include "frmBuscaCliente.h"
#include "frmFichaCliente.h"
#include "frmIncluiCliente.h"
#include "platform/db/datacontrol.h"
#include "platform/money/money.h"
#include "platform/ui/lista_mostrada.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"
#include "regras_clientes.h"
#include "shell/frmAmpliaObs.h"
#include "shell/janelas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using controles::botao;
using controles::rotulo;

namespace {

// A stored value longer than the layout's room shows whole on hover.
QLineEdit *mostrador(QWidget *parent, const QString &nome)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(nome);
    b->setReadOnly(true);
    widgets::wholeOnHover(b);
    return b;
}

// Shows a value from its first character, as a box the user never typed in;
// a number or date stored with nothing typed in its mask shows blank.
void mostra(QLineEdit *caixa, const QString &valor)
{
    caixa->setText(widgets::blankIfEmptyMask(valor));
    caixa->setCursorPosition(0);
}

// Multi-line counterpart of mostrador. Text wraps at the width of the box, so a long address or
// note needs no sideways scrolling and no hover text is set up for it.
QPlainTextEdit *mostrador_linhas(QWidget *parent, const QString &nome)
{
    auto *b = new QPlainTextEdit(parent);
    b->setObjectName(nome);
    b->setReadOnly(true);
    b->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return b;
}

} // namespace

// The order of the parts matters: the widgets must exist before mostra_detalhe hides some of them,
// the databases are opened before the list is read, and the cursor's signals are connected last.
frmClientes::frmClientes(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClientes"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    resize(980, 640);

    // Both cursors are children of the dialog, so Qt destroys them with it. Windows opened from
    // here only borrow dtaClientes and must not outlive this one.
    dtaClientes = new db::DataControl(this);
    dtaClientes->setObjectName(QStringLiteral("dtaClientes"));
    dtaSeguros = new db::DataControl(this);
    dtaSeguros->setObjectName(QStringLiteral("dtaSeguros"));

    auto *principal = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    dbgClientes = new widgets::DataGrid(this);
    dbgClientes->setObjectName(QStringLiteral("dbgClientes"));
    dbgClientes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    esquerda->addWidget(dbgClientes, 1);

    auto *Frame6 = new QGroupBox(QStringLiteral(" Ordenar "), this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    auto *lo = new QHBoxLayout(Frame6);
    optNome = new QRadioButton(QStringLiteral("Por Nome"), Frame6);
    optNome->setObjectName(QStringLiteral("optNome"));
    optCodigo = new QRadioButton(QStringLiteral("Por Código"), Frame6);
    optCodigo->setObjectName(QStringLiteral("optCodigo"));
    auto *cmdOrdenar = botao(Frame6, QStringLiteral("cmdOrdenar"), QStringLiteral("Ordenar"));
    lo->addWidget(optNome);
    lo->addWidget(optCodigo);
    lo->addWidget(cmdOrdenar);
    // Matches the first load further down, which orders the list by name.
    optNome->setChecked(true);
    esquerda->addWidget(Frame6);
    auto *chKTotal = new QCheckBox(QStringLiteral("Exibir Total de Clientes"), this);
    chKTotal->setObjectName(QStringLiteral("chKTotal"));
    lblTotalClientes = rotulo(this, QString(), QStringLiteral("lblTotalClientes"));
    // Starts hidden because the check box starts unchecked, and toggled is only emitted when its
    // state changes.
    lblTotalClientes->hide();
    auto *lt = new QHBoxLayout;
    lt->addWidget(chKTotal);
    lt->addWidget(lblTotalClientes, 1);
    esquerda->addLayout(lt);
    principal->addLayout(esquerda, 1);

    auto *direita = new QVBoxLayout;
    sstClientes = new QTabWidget(this);
    sstClientes->setObjectName(QStringLiteral("sstClientes"));
    auto *tab0 = new QWidget;
    auto *l0 = new QVBoxLayout(tab0);
    fraDadosCliente = new QGroupBox(tab0);
    fraDadosCliente->setObjectName(QStringLiteral("fraDadosCliente"));
    // Disabling the group disables every box in it, so none can take the focus. That is why
    // widgets::readableWhenDisabled is applied once all the boxes are in place.
    fraDadosCliente->setEnabled(false);
    auto *g = new QGridLayout(fraDadosCliente);
    txtNome = mostrador(fraDadosCliente, QStringLiteral("txtNome"));
    lblCPF = rotulo(fraDadosCliente, QStringLiteral("CPF"), QStringLiteral("lblCPF"));
    txtCPF = mostrador(fraDadosCliente, QStringLiteral("txtCPF"));
    lblNascimento = rotulo(fraDadosCliente, QStringLiteral("Nascimento"), QStringLiteral("lblNascimento"));
    txtNascimento = mostrador(fraDadosCliente, QStringLiteral("txtNascimento"));
    lblDocumento = rotulo(fraDadosCliente, QStringLiteral("Documento"), QStringLiteral("lblDocumento"));
    txtDocumento = mostrador(fraDadosCliente, QStringLiteral("txtDocumento"));
    lblNumero = rotulo(fraDadosCliente, QStringLiteral("Número"), QStringLiteral("lblNumero"));
    txtNumero = mostrador(fraDadosCliente, QStringLiteral("txtNumero"));
    lblOrgao = rotulo(fraDadosCliente, QStringLiteral("Org Emissor"), QStringLiteral("lblOrgao"));
    txtorgao = mostrador(fraDadosCliente, QStringLiteral("txtorgao"));
    lblData = rotulo(fraDadosCliente, QStringLiteral("Data"), QStringLiteral("lblData"));
    txtData = mostrador(fraDadosCliente, QStringLiteral("txtData"));
    lblEnd1 = rotulo(fraDadosCliente, QStringLiteral("Endereço Residencial"), QStringLiteral("lblEnd1"));
    txtEndereco = mostrador_linhas(fraDadosCliente, QStringLiteral("txtEndereco"));
    lblEnd2 = rotulo(fraDadosCliente, QStringLiteral("Endereço Comercial"), QStringLiteral("lblEnd2"));
    txtoEndereco = mostrador_linhas(fraDadosCliente, QStringLiteral("txtoEndereco"));
    txtfones = mostrador(fraDadosCliente, QStringLiteral("txtfones"));
    txtemail = mostrador(fraDadosCliente, QStringLiteral("txtemail"));
    // Captions sit on the even rows and their boxes on the odd row beneath, over four columns. A
    // box may span several: txtNome takes columns 0 to 2 and txtNumero columns 2 and 3.
    g->addWidget(rotulo(fraDadosCliente, QStringLiteral("Nome")), 0, 0);
    g->addWidget(txtNome, 1, 0, 1, 3);
    g->addWidget(lblCPF, 0, 3);
    g->addWidget(txtCPF, 1, 3);
    g->addWidget(lblNascimento, 2, 0);
    g->addWidget(txtNascimento, 3, 0);
    g->addWidget(lblDocumento, 2, 1);
    g->addWidget(txtDocumento, 3, 1);
    g->addWidget(lblNumero, 2, 2);
    g->addWidget(txtNumero, 3, 2, 1, 2);
    g->addWidget(lblOrgao, 4, 0);
    g->addWidget(txtorgao, 5, 0);
    g->addWidget(lblData, 4, 1);
    g->addWidget(txtData, 5, 1);
    g->addWidget(lblEnd1, 6, 0);
    g->addWidget(txtEndereco, 7, 0, 1, 4);
    g->addWidget(lblEnd2, 8, 0);
    g->addWidget(txtoEndereco, 9, 0, 1, 4);
    g->addWidget(rotulo(fraDadosCliente, QStringLiteral("Fones")), 10, 0);
    g->addWidget(txtfones, 11, 0, 1, 2);
    g->addWidget(rotulo(fraDadosCliente, QStringLiteral("Email")), 10, 2);
    g->addWidget(txtemail, 11, 2, 1, 2);
    // The name takes the room the hidden person-only columns leave to a
    // company; the number box always holds a whole CNPJ.
    for (int coluna = 0; coluna < 3; ++coluna)
        g->setColumnStretch(coluna, 1);
    // The sample text has 19 characters, one more than a formatted CNPJ, and the 12 pixels leave
    // room for the frame. The date boxes below are measured the same way, with 11 characters for a
    // date of 10.
    txtCPF->setMinimumWidth(txtCPF->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-000")) + 12);
    for (QLineEdit *data : {txtNascimento, txtData})
        data->setMinimumWidth(data->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    // Each address box is as high as two single-line boxes. Measuring txtfones instead of writing
    // a pixel count lets the height follow the font.
    txtEndereco->setFixedHeight(txtfones->sizeHint().height() * 2);
    txtoEndereco->setFixedHeight(txtfones->sizeHint().height() * 2);
    widgets::readableWhenDisabled(fraDadosCliente);
    l0->addWidget(fraDadosCliente);
    lblObs = rotulo(tab0, QStringLiteral("Observações"), QStringLiteral("lblObs"));
    // The notes box is a child of the tab, not of the disabled group, so its text can still be
    // scrolled and selected. For the same reason mostra_detalhe has to hide it separately.
    txtobs = mostrador_linhas(tab0, QStringLiteral("txtobs"));
    // With the bar in place at all times, the wrapping width of the notes does not change with
    // their length.
    txtobs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdAmpliar = botao(tab0, QStringLiteral("cmdAmpliar"), QStringLiteral("Ampliar"));
    auto *lobs = new QHBoxLayout;
    lobs->addWidget(lblObs);
    lobs->addStretch();
    lobs->addWidget(cmdAmpliar);
    l0->addLayout(lobs);
    l0->addWidget(txtobs, 1);
    sstClientes->addTab(tab0, QStringLiteral("Cadastro Básico"));

    auto *tab1 = new QWidget;
    auto *l1 = new QVBoxLayout(tab1);
    fraOutrosCliente = new QGroupBox(tab1);
    fraOutrosCliente->setObjectName(QStringLiteral("fraOutrosCliente"));
    fraOutrosCliente->setEnabled(false);
    auto *g1 = new QGridLayout(fraOutrosCliente);
    txtSexo = mostrador(fraOutrosCliente, QStringLiteral("txtSexo"));
    txtEcivil = mostrador(fraOutrosCliente, QStringLiteral("txtEcivil"));
    txtCnh = mostrador(fraOutrosCliente, QStringLiteral("txtCnh"));
    txtExame = mostrador(fraOutrosCliente, QStringLiteral("txtExame"));
    txtPrimeira = mostrador(fraOutrosCliente, QStringLiteral("txtPrimeira"));
    txtProfissao = mostrador(fraOutrosCliente, QStringLiteral("txtProfissao"));
    // Counts grid rows and goes up twice in each pass, once for the caption and once for its box.
    // The second pair, Estado Civil, lands on rows 2 and 3, and the six pairs fill rows 0 to 11.
    int r = 0;
    for (const auto &[texto, caixa] : {std::pair{QStringLiteral("Sexo"), txtSexo},
                                       std::pair{QStringLiteral("Estado Civil"), txtEcivil},
                                       std::pair{QStringLiteral("Número CNH"), txtCnh},
                                       std::pair{QStringLiteral("Data de Validade Exame"), txtExame},
                                       std::pair{QStringLiteral("Data da Primeira Habilitação"), txtPrimeira},
                                       std::pair{QStringLiteral("Profissão"), txtProfissao}}) {
        g1->addWidget(rotulo(fraOutrosCliente, texto), r++, 0);
        g1->addWidget(caixa, r++, 0);
    }
    widgets::readableWhenDisabled(fraOutrosCliente);
    l1->addWidget(fraOutrosCliente);
    l1->addStretch();
    sstClientes->addTab(tab1, QStringLiteral("Outras Informações"));
    direita->addWidget(sstClientes, 1);

    auto *botoes = new QGridLayout;
    auto *cmdIncluir = botao(this, QStringLiteral("cmdIncluir"), QStringLiteral("Incluir Cliente"));
    auto *cmdAltera = botao(this, QStringLiteral("cmdAltera"), QStringLiteral("Alterar Cliente"));
    auto *cmdExclui = botao(this, QStringLiteral("cmdExclui"), QStringLiteral("Excluir Cliente"));
    auto *cmdBusca = botao(this, QStringLiteral("cmdBusca"), QStringLiteral("Busca"));
    auto *cmdSeguros = botao(this, QStringLiteral("cmdSeguros"), QStringLiteral("Seguros"));
    auto *cmdFichaCliente = botao(this, QStringLiteral("cmdFichaCliente"), QStringLiteral("Ficha Cliente"));
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = botao(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    const QList<QPushButton *> todos{cmdIncluir, cmdAltera, cmdExclui, cmdBusca,
                                     cmdSeguros, cmdFichaCliente, cmdAjuda, cmdSair};
    // Four buttons to a row: cmdFichaCliente has index 5, which gives row 1 and column 1. The
    // order of the list above is therefore the order on screen.
    for (int i = 0; i < todos.size(); ++i)
        botoes->addWidget(todos[i], i / 4, i % 4);
    direita->addLayout(botoes);
    principal->addLayout(direita, 1);
    // The help topic is kept in a hidden box and read when Ajuda is clicked.
    txtHelp = new QLineEdit(QStringLiteral("71"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    // The client's policies window comes with the policies; until then
    // its button stays off.
    cmdSeguros->setEnabled(janelas::existe(QStringLiteral("frmSeguros")));

    connect(cmdIncluir, &QPushButton::clicked, this, &frmClientes::inclui);
    connect(cmdAltera, &QPushButton::clicked, this, &frmClientes::altera);
    connect(cmdExclui, &QPushButton::clicked, this, &frmClientes::exclui);
    connect(cmdBusca, &QPushButton::clicked, this, &frmClientes::busca);
    connect(cmdSeguros, &QPushButton::clicked, this, &frmClientes::seguros);
    connect(cmdFichaCliente, &QPushButton::clicked, this, &frmClientes::ficha);
    connect(cmdAmpliar, &QPushButton::clicked, this, &frmClientes::amplia);
    connect(cmdOrdenar, &QPushButton::clicked, this, &frmClientes::ordena);
    // The check box only shows or hides the label. Its text is set by mostra_total whether the
    // label is visible or not.
    connect(chKTotal, &QCheckBox::toggled, lblTotalClientes, &QLabel::setVisible);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::accept);
    // A company has no second tab. Going back to index 0 emits currentChanged again, but with tab
    // 0 the first test fails and the nested call does nothing. The tab is put back before the
    // message, so the first one is what stands behind it. With an empty list the tab may be
    // opened, as there is no row to judge by.
    connect(sstClientes, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1 && tem_linhas() && dtaClientes->text(QStringLiteral("pessoa")) == QLatin1String("J")) {
            sstClientes->setCurrentIndex(0);
            Rotinas::mensagem_aviso(QStringLiteral("Cadastro complementar somente para pessoa física !"));
        }
    });

    // Load: the list by name, and the total.
    mostra_detalhe(false);
    if (!dtaClientes->setDatabaseName(Rotinas::wc_caminho_dados) || !dtaSeguros->setDatabaseName(Rotinas::wc_caminho_dados)) {
        ui::erroLeitura(this, dtaClientes->lastError());
    } else {
        // Runs on the cursor's own connection and before the query is set, so the first list read
        // already reflects what it did.
        clientes::completa_nomeordem(dtaClientes->connection());
        dtaClientes->setRecordSource(clientes::selecao_cursor() + clientes::ordem_nome());
        if (!dtaClientes->refresh())
            ui::erroLeitura(this, dtaClientes->lastError());
    }
    dbgClientes->setDataControl(dtaClientes);
    // Connected only after the first read, so that read does not reach detalhe through the
    // signals. The direct call at the end of the constructor fills the boxes instead.
    connect(dtaClientes, &db::DataControl::currentChanged, this, &frmClientes::detalhe);
    connect(dtaClientes, &db::DataControl::reloaded, this, &frmClientes::detalhe);
    mostra_total();
    detalhe();
}

bool frmClientes::por_nome() const
{
    return optNome->isChecked();
}

// Says only that the list has rows, not that the cursor stands on one. Methods that work on the
// current client therefore test eof as well.
bool frmClientes::tem_linhas() const
{
    return dtaClientes->recordCount() > 0;
}

// Qt sends this event each time the window is shown, not just the first time, so the flag limits
// ativacao to the first showing. It is cleared before the call, so an event arriving meanwhile
// cannot run it twice.
void frmClientes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (wl_primeira) {
        wl_primeira = false;
        ativacao();
    }
}

// What the window does when it becomes active: at its first showing and
// each time a window opened from it closes.
void frmClientes::ativacao()
{
    monta_grid();
    // The first tab suits whatever client is current now, while the second is refused for a
    // company.
    sstClientes->setCurrentIndex(0);
}

// Lays out the first two columns, the name and the code. Widths are in twips, 1440 to the inch, so
// 4200 is a little under three inches. The user may drag the columns, but ordena, exclui and
// ativacao call this again and set the widths back.
void frmClientes::monta_grid()
{
    dbgClientes->setColumnWidthsTwips({4200, 1000});
    dbgClientes->setColumnCentred(1);
    dbgClientes->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

// Hiding a group box hides what is inside it, so only the two groups and the three notes widgets
// outside them are listed. The casts give the braced list a single element type, without which the
// loop would not compile.
void frmClientes::mostra_detalhe(bool visivel)
{
    for (QWidget *w : {static_cast<QWidget *>(fraDadosCliente), static_cast<QWidget *>(fraOutrosCliente),
                       static_cast<QWidget *>(txtobs), static_cast<QWidget *>(cmdAmpliar),
                       static_cast<QWidget *>(lblObs)})
        w->setVisible(visivel);
}

// Answers both cursor signals and is also called directly wherever the row may have changed. With
// no current row, as in an empty list, the boxes are hidden rather than left showing the previous
// client.
void frmClientes::detalhe()
{
    if (ui::linhaPresente(*dtaClientes))
        atualiza_campos();
    else
        mostra_detalhe(false);
}

// Copies the current row into the boxes. It does not check that there is a row, so each caller
// makes sure of that first: detalhe through ui::linhaPresente, the others through tem_linhas.
void frmClientes::atualiza_campos()
{
    mostra_detalhe(true);
    db::DataControl &c = *dtaClientes;
    // Any value other than J is treated as a person.
    const bool juridica = c.text(QStringLiteral("pessoa")) == QLatin1String("J");
    lblCPF->setText(juridica ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    // The five captions and five boxes that only a person has. Both states must be set on every
    // call: a child hidden for a company stays hidden when mostra_detalhe shows its group again,
    // so the next person would be missing these boxes.
    for (QWidget *w : {static_cast<QWidget *>(lblNascimento), static_cast<QWidget *>(lblDocumento),
                       static_cast<QWidget *>(lblNumero), static_cast<QWidget *>(lblOrgao),
                       static_cast<QWidget *>(lblData), static_cast<QWidget *>(txtorgao),
                       static_cast<QWidget *>(txtNascimento), static_cast<QWidget *>(txtDocumento),
                       static_cast<QWidget *>(txtNumero), static_cast<QWidget *>(txtData)})
        w->setVisible(!juridica);
    lblEnd1->setText(juridica ? QStringLiteral("Endereço 1") : QStringLiteral("Endereço Residencial"));
    lblEnd2->setText(juridica ? QStringLiteral("Endereço 2") : QStringLiteral("Endereço Comercial"));

    mostra(txtNome, c.text(QStringLiteral("Nome do Cliente")));
    // The column is picked by the same flag as the caption above, so the number and its label
    // agree.
    mostra(txtCPF, c.text(juridica ? QStringLiteral("cnpj") : QStringLiteral("cpf")));
    // The person-only boxes are filled for a company too, although they are hidden, so they never
    // hold on to values of the client shown before.
    mostra(txtNascimento, c.text(QStringLiteral("nascimento")));
    mostra(txtDocumento, c.text(QStringLiteral("descrdoc")));
    mostra(txtNumero, c.text(QStringLiteral("numdoc")));
    mostra(txtorgao, c.text(QStringLiteral("orgaodoc")));
    mostra(txtData, c.text(QStringLiteral("datadoc")));
    // Hands the address parts over as raw values instead of text, so Rotinas::linha_endereco
    // receives a Null as the column holds it. The columns that begin with o make up the second
    // address.
    auto v = [&c](const char *coluna) { return c.value(QString::fromLatin1(coluna)); };
    txtEndereco->setPlainText(Rotinas::linha_endereco(v("endereco"), v("bairro"), v("cidade"), v("estado"), v("cep")));
    txtoEndereco->setPlainText(Rotinas::linha_endereco(v("oendereco"), v("obairro"), v("ocidade"), v("oestado"), v("ocep")));
    mostra(txtfones, c.text(QStringLiteral("fones")));
    mostra(txtemail, c.text(QStringLiteral("email")));
    txtobs->setPlainText(c.text(QStringLiteral("obs")));
    // These two columns hold short codes, such as M or 1, so they go through a helper before being
    // shown.
    mostra(txtSexo, clientes::texto_sexo(c.text(QStringLiteral("sexo"))));
    mostra(txtEcivil, clientes::texto_ecivil(c.text(QStringLiteral("ecivil"))));
    mostra(txtCnh, c.text(QStringLiteral("cnh")));
    mostra(txtExame, c.text(QStringLiteral("exame")));
    mostra(txtPrimeira, c.text(QStringLiteral("primeira")));
    mostra(txtProfissao, c.text(QStringLiteral("profissao")));
}

// The figure is the cursor's own row count and not a separate query, so this must be called after
// the cursor has changed, as inclui and exclui do.
void frmClientes::mostra_total()
{
    lblTotalClientes->setText(QStringLiteral("Total de Clientes: ") + money::format(dtaClientes->recordCount(), 0));
}

// The values are bound to the placeholders of sql in order, and their default is an empty list for
// a query without any.
void frmClientes::reabre(const QString &sql, const QVariantList &valores)
{
    // Lives until the method returns, so it covers both the read and the refilling of the boxes.
    ui::Ocupado ocupado;
    dtaClientes->setRecordSource(sql, valores);
    // Under the Consulta's progress: given up at another station's lock, or
    // failed, the list is put back as it was shown.
    ui::leLista(this, dtaClientes);
    // Called directly so that the boxes match the current row whichever way the read ended.
    detalhe();
}

// The dialog works on this window's cursor, so the row count before and after tells whether the
// list changed. With 10 rows before and 11 after, the cursor goes to the last row; with the count
// unchanged, it is not moved from here.
void frmClientes::inclui()
{
    const int antes = dtaClientes->recordCount();
    frmIncluiCliente dialogo(this, dtaClientes);
    ui::execModal(&dialogo, [this] { ativacao(); });
    mostra_total();
    if (tem_linhas() && dtaClientes->recordCount() != antes) {
        dtaClientes->moveLast();
        // Fills the boxes directly, so they are right even if the move left the cursor where it
        // was.
        atualiza_campos();
    }
}

// The guard comes first because the dialog edits the row the shared cursor stands on. The boxes
// are refilled however the dialog was closed, as its result is not looked at.
void frmClientes::altera()
{
    if (!tem_linhas() || dtaClientes->eof())
        return;
    frmAlteraCliente dialogo(this, dtaClientes);
    ui::execModal(&dialogo, [this] { ativacao(); });
    atualiza_campos();
}

// Policies are looked for twice: before the question, so the user is not asked about a deletion
// that must be refused, and again inside the transaction, since the question may stay open for any
// length of time.
void frmClientes::exclui()
{
    if (!tem_linhas() || dtaClientes->eof())
        return;
    dtaSeguros->setRecordSource(QStringLiteral("select * from seguros where cliente = ?"),
                                {dtaClientes->value(QStringLiteral("Código"))});
    if (!dtaSeguros->refresh()) {
        ui::erroLeitura(this, dtaSeguros->lastError());
        return;
    }
    const QString comSeguro = QStringLiteral("Cliente não pode ser excluido pois possui seguro(s) cadastrado(s).");
    if (dtaSeguros->recordCount() > 0) {
        Rotinas::mensagem_aviso(comSeguro);
        return;
    }
    // Any answer other than Yes ends here, before the transaction is opened.
    if (ui::perguntaArriscada(this, QStringLiteral("Pode excluir o cliente ") + dtaClientes->text(QStringLiteral("Nome do Cliente")) + QStringLiteral(" ?"),
                              QStringLiteral("Excluir"))
        != ui::Answer::Yes)
        return;
    // A policy another workstation added while the question was open is
    // found here: the unit holds the file's write lock until the row is gone.
    db::Connection &c = dtaClientes->connection();
    // Opened on the cursor's own connection, so that the second check and deleteCurrent both take
    // place inside it.
    db::Transaction tx(c);
    if (!tx.ok()) {
        ui::erroBanco(this, tx.lastError());
        return;
    }
    // One row is enough to prove that a policy exists, hence the limit.
    const bool temSeguro = c.query(QStringLiteral("select 1 from seguros where cliente = ? limit 1"),
                                   {dtaClientes->value(QStringLiteral("Código"))}).next();
    // next returns false for a failed query as well as for an empty result. Without this test an
    // error would read as no policies and the client would be deleted.
    if (c.failed()) {
        // The text is copied before the rollback, which runs on the same connection and could
        // replace it.
        const QString erro = c.lastError();
        tx.rollback();
        ui::erroBanco(this, erro);
        return;
    }
    if (temSeguro) {
        // The rollback comes before the message, so the write lock is not held while the user
        // reads it.
        tx.rollback();
        Rotinas::mensagem_aviso(comSeguro);
        return;
    }
    if (!dtaClientes->deleteCurrent()) {
        ui::erroBanco(this, dtaClientes->lastError());
        return;
    }
    if (!tx.commit()) {
        ui::erroBanco(this, tx.lastError());
        return;
    }
    // The deleted row was the current one, so the list starts again at its first row. If it was
    // the last client left, detalhe hides the boxes.
    dtaClientes->moveFirst();
    monta_grid();
    detalhe();
    mostra_total();
}

// The dialog is given this window rather than the cursor, and reabre is the public way to replace
// the list's query.
void frmClientes::busca()
{
    frmBuscaCliente dialogo(this);
    ui::execModal(&dialogo, [this] { ativacao(); });
}

// Builds the query anew from the base selection and the chosen order, with no bound values. A list
// narrowed by a search therefore becomes the full list again.
void frmClientes::ordena()
{
    reabre(clientes::selecao_cursor() + (optNome->isChecked() ? clientes::ordem_nome() : clientes::ordem_codigo()));
    monta_grid();
}

// This window is opened by name through janelas, which takes no closing callback here, so ativacao
// is called by hand afterwards. The constructor leaves the button off when no such window exists.
void frmClientes::seguros()
{
    if (!tem_linhas() || dtaClientes->eof())
        return;
    janelas::abre(QStringLiteral("frmSeguros"), this);
    ativacao();
}

// The dialog reads the client's name from the cursor as soon as it is built, so the cursor must
// already stand on a row.
void frmClientes::ficha()
{
    if (!tem_linhas() || dtaClientes->eof())
        return;
    frmFichaCliente dialogo(this, dtaClientes);
    ui::execModal(&dialogo, [this] { ativacao(); });
}

// The text travels through a shared variable, so it must be set before the dialog is created. It
// is taken from the box, and nothing is read back afterwards.
void frmClientes::amplia()
{
    Rotinas::wc_texto_ampliado = txtobs->toPlainText();
    frmAmpliaObs dialogo(this);
    ui::execModal(&dialogo, [this] { ativacao(); });
}
