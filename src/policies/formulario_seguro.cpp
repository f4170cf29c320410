/*
 * Runs the policy dialog in its three kinds (Inclusao, Alteracao and Renovacao), over data
 * controls lent by the window that opens it. The constructor builds both tabs and the Enter chain;
 * for a stored policy, carrega_edicao then fills the lists, chooses the line and copies the row
 * into the boxes. Choosing a line swaps the frames and, for a line other than Auto, reloads the
 * coverage grid, whose cells are edited through one floating box placed by m_linha and m_coluna. A
 * save is put together from valida, confirmada, colunas, linhas_cobertura and grava, while
 * m_leitura gathers failed reads so that valida can stop an edit built on them.
 */
#include "formulario_seguro.h"

#include "clients/controles.h"
#include "common/listas_vazias.h"
#include "common/documentos.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "platform/db/datacontrol.h"
#include "platform/db/guard.h"
#include "platform/money/money.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/picturebutton.h"
#include "regras_seguros.h"
#include "shell/frmCalendario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using controles::opcao;
using widgets::MaskedBox;

namespace {

// Doubles as a switch: mascarada compares its mask with this text and builds a DateBox when they
// match. The static_casts to DateBox further down hold only for boxes created with this mask.
const QString MascaraData = QStringLiteral("##/##/####");
// Name of the dynamic property in which each typed list keeps the position of the entry really
// picked, -1 for none. indice reads it in place of currentIndex, which can still point at an entry
// after other text was typed over it.
const char *const Escolha = "escolha";

// Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both have to be tested
// for Enter to work the same on either.
bool enter(const QKeyEvent *ev)
{
    return ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
}

// An empty box gives the empty text, never Null.
QString texto(const QString &t)
{
    // A null QString and an empty one are different values to Qt. The literal turns the first into
    // the second, so colunas keeps its empty texts apart from the columns it means to clear with
    // nulo().
    return t.isNull() ? QStringLiteral("") : t;
}

// A null that still has the string type, for columns where "not filled in" must differ from an
// empty text: colunas uses it for the end date, plate, bonus, colour and exit date.
QVariant nulo()
{
    return QVariant(QMetaType::fromType<QString>());
}

// A limit of 0 or less leaves the box without one. The limit is for typing only: carrega_linha
// relies on being able to set a longer stored text.
QLineEdit *caixa(QWidget *pai, const QString &nome, int limite)
{
    auto *b = new QLineEdit(pai);
    b->setObjectName(nome);
    if (limite > 0)
        widgets::maxChars(b, limite);
    return b;
}

// The return type is MaskedBox even when a DateBox was made, so a caller that needs date(),
// setRange() or setRefusal() has to cast. The width is fitted to a full date whatever the mask.
MaskedBox *mascarada(QWidget *pai, const QString &nome, const QString &mascara)
{
    auto *b = mascara == MascaraData ? new widgets::DateBox(pai, nome) : new MaskedBox(mascara, pai);
    b->setObjectName(nome);
    widgets::fitText(b, QStringLiteral("00/00/0000"));
    return b;
}

// A box of several lines: Enter starts a new line, Tab leaves.
QPlainTextEdit *multilinha(QWidget *pai, const QString &nome)
{
    auto *t = new QPlainTextEdit(pai);
    t->setObjectName(nome);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setTabChangesFocus(true);
    return t;
}

QCheckBox *marca(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    return c;
}

QGroupBox *quadro(QWidget *pai, const QString &nome, const QString &titulo = {})
{
    auto *q = new QGroupBox(titulo, pai);
    q->setObjectName(nome);
    return q;
}

// digitavel makes a list the user can type over; without it only an entry can be chosen. The
// hidden code lists and the gas kit list are made without it, and indice treats the two sorts
// differently.
QComboBox *lista(QWidget *pai, const QString &nome, bool digitavel)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setEditable(digitavel);
    if (digitavel) {
        // Without NoInsert, Enter would append the typed text as a new entry, and the name list
        // would stop matching its code list position by position. With the completer gone, typing
        // does not fill in an entry by itself, so picking stays a deliberate act.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
    }
    c->setMaxVisibleItems(12);
    return c;
}

// A tab whose one frame stands at its top.
QGroupBox *quadro_da_aba(QWidget *aba, const QString &nome)
{
    auto *l = new QVBoxLayout(aba);
    l->setContentsMargins(4, 4, 4, 4);
    auto *q = quadro(aba, nome);
    l->addWidget(q);
    l->addStretch();
    return q;
}

// A caption above its field.
QVBoxLayout *legenda(QWidget *pai, const QString &texto, QWidget *campo, QLabel **rotulo = nullptr)
{
    auto *v = new QVBoxLayout;
    v->setSpacing(1);
    auto *l = new QLabel(texto, pai);
    if (rotulo)
        *rotulo = l;
    v->addWidget(l);
    v->addWidget(campo);
    // The caption also becomes the field name of an amount or date box, so captioned boxes need no
    // setField of their own. Boxes placed without this helper, such as mskInicio and mskFinal, get
    // theirs by hand in monta_tela.
    if (auto *valor = qobject_cast<widgets::AmountBox *>(campo))
        valor->setField(texto);
    else if (auto *data = qobject_cast<widgets::DateBox *>(campo))
        data->setField(texto);
    return v;
}

// For a field made of several widgets. There is no single box to name here, so the caller names it
// itself, as monta_tela does for mskDtsaida, which shares its layout with the calendar button.
QVBoxLayout *legenda(QWidget *pai, const QString &texto, QLayout *campo)
{
    auto *v = new QVBoxLayout;
    v->setSpacing(1);
    v->addWidget(new QLabel(texto, pai));
    v->addLayout(campo);
    return v;
}

// Rows count from 1 here and in m_linha, columns from 0: linha 1 is the table's row 0. A cell that
// never got an item reads as empty text, so callers need not test for it.
QString celula(const QTableWidget *g, int linha, int coluna)
{
    const QTableWidgetItem *i = g->item(linha - 1, coluna);
    return i ? i->text() : QString();
}

// Table cells start without an item, so the first write creates one. Only the text and alignment
// are set: the amount kept under Qt::UserRole is left as it was, and a caller changing an amount
// has to update both.
void poe_celula(QTableWidget *g, int linha, int coluna, const QString &texto)
{
    QTableWidgetItem *i = g->item(linha - 1, coluna);
    if (!i) {
        i = new QTableWidgetItem;
        g->setItem(linha - 1, coluna, i);
    }
    i->setText(texto);
    // Columns 1 and 2 hold amounts and line up on the right; the description and the code stay on
    // the left.
    i->setTextAlignment(coluna == 1 || coluna == 2 ? Qt::AlignRight | Qt::AlignVCenter
                                                   : Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

// ---------------------------------------------------------------------------

CaixaValor::CaixaValor(QWidget *parent, const QString &nome) : widgets::AmountBox(parent, nome)
{
    setObjectName(nome);
    widgets::fitText(this, QStringLiteral("0.000.000,000"));
}

// Null and 0 are told apart on screen: Null leaves the box blank, while a stored 0 is passed on as
// an amount.
void CaixaValor::carrega(const QVariant &armazenado)
{
    if (armazenado.isNull() || !armazenado.isValid())
        clear();
    else
        setUnits(money::fromReal(armazenado));
}

// A box that yields no amount counts as 0, so what colunas takes from here is a number in each
// case, not a Null.
double CaixaValor::valor() const
{
    return money::toReal(unitsOrZero().value_or(0));
}

// The controls are found by object name at any depth below the window, so renaming one there
// breaks the link without a compile error. One not found is a null pointer: the constructor
// replaces a missing catalogue and the coverage code tests dtaSegurosCob, but carrega_edicao and
// grava need dtaSeguros to be there.
HospedeiroSeguro hospedeiro_de(QWidget *janela)
{
    HospedeiroSeguro h;
    if (!janela)
        return h;
    h.dtaSeguros = janela->findChild<db::DataControl *>(QStringLiteral("dtaSeguros"));
    h.dtaSegurosCob = janela->findChild<db::DataControl *>(QStringLiteral("dtaSegurosCob"));
    h.dtaCoberturas = janela->findChild<db::DataControl *>(QStringLiteral("dtaCoberturas"));
    return h;
}

// ---------------------------------------------------------------------------

FormularioSeguro::FormularioSeguro(QWidget *parent, Tipo tipo, const HospedeiroSeguro &hospedeiro)
    : QDialog(parent)
    , m_tipo(tipo)
    , m_host(hospedeiro)
{
    // The object name tells the three kinds apart, whereas the title only separates a new policy
    // from the rest, so a renewal also shows "Altera Seguro".
    setObjectName(tipo == Tipo::Inclusao     ? QStringLiteral("frmIncluiSeguro")
                  : tipo == Tipo::Alteracao ? QStringLiteral("frmAlteraSeguro")
                                            : QStringLiteral("frmAlteraSeguro2"));
    setWindowTitle(tipo == Tipo::Inclusao ? QStringLiteral("Novo Seguro") : QStringLiteral("Altera Seguro"));
    dtaSeguradoras = new db::DataControl(this);
    dtaSeguradoras->setObjectName(QStringLiteral("dtaSeguradoras"));
    dtaProdutores = new db::DataControl(this);
    dtaProdutores->setObjectName(QStringLiteral("dtaProdutores"));
    dtaMarcas = new db::DataControl(this);
    dtaMarcas->setObjectName(QStringLiteral("dtaMarcas"));
    // A host without a catalogue of its own (the endorsement's picker
    // needs none) lends none: the dialog reads the register itself.
    if (m_host.dtaCoberturas && !m_host.dtaCoberturas->connection().isOpen())
        m_host.dtaCoberturas = nullptr;
    // carrega_coberturas takes the host's catalogue when there is one and this control otherwise,
    // so after this block one of the two is set. The control is a child of the dialog and goes
    // with it.
    if (!m_host.dtaCoberturas) {
        dtaCatalogo = new db::DataControl(this);
        dtaCatalogo->setObjectName(QStringLiteral("dtaCatalogo"));
        dtaCatalogo->setDatabaseName(Rotinas::wc_caminho_dados);
    }
    // The order matters: monta_enter stores pointers to the boxes that monta_tela creates and
    // installs event filters on them.
    monta_tela();
    monta_enter();
}

// Creates the widgets of all lines at once; later changes of line only show, hide and relabel
// them. The signals are connected here, before any data is loaded, so setting a radio button or
// check box while loading has the same effects as a click by the user.
void FormularioSeguro::monta_tela()
{
    auto *principal = new QVBoxLayout(this);
    sstSeguros = new QTabWidget(this);
    sstSeguros->setObjectName(QStringLiteral("sstSeguros"));
    principal->addWidget(sstSeguros);

    // Tab 0: "Cadastro Básico".
    auto *tab0 = new QWidget;
    auto *Frame2 = quadro_da_aba(tab0, QStringLiteral("Frame2"));
    auto *f2 = new QVBoxLayout(Frame2);
    f2->setSpacing(4);
    auto *linha1 = new QHBoxLayout;
    mskInicio = mascarada(Frame2, QStringLiteral("mskInicio"), MascaraData);
    cmdInicio = botao_calendario(Frame2, QStringLiteral("cmdInicio"));
    mskFinal = mascarada(Frame2, QStringLiteral("mskFinal"), MascaraData);
    cmdFinal = botao_calendario(Frame2, QStringLiteral("cmdFinal"));
    // These two boxes stand beside plain labels instead of under legenda, so the name and the
    // refusal text used for them are given here.
    static_cast<widgets::DateBox *>(mskInicio)->setField(QStringLiteral("Início de Vigência"));
    static_cast<widgets::DateBox *>(mskFinal)->setField(QStringLiteral("Final de Vigência"));
    static_cast<widgets::DateBox *>(mskInicio)->setRefusal(QStringLiteral("Data de início de vigência inválida."));
    static_cast<widgets::DateBox *>(mskFinal)->setRefusal(QStringLiteral("Data de final de vigência inválida."));
    // A cover starts and ends from 1980 on: the boxes refuse and name that range.
    for (widgets::MaskedBox *vigencia : {mskInicio, mskFinal})
        static_cast<widgets::DateBox *>(vigencia)->setRange(QDate(1980, 1, 1), db::lastDate());
    linha1->addWidget(new QLabel(QStringLiteral("Vigência de"), Frame2));
    linha1->addWidget(mskInicio);
    linha1->addWidget(cmdInicio);
    linha1->addSpacing(12);
    linha1->addWidget(new QLabel(QStringLiteral("até"), Frame2));
    linha1->addWidget(mskFinal);
    linha1->addWidget(cmdFinal);
    linha1->addStretch();
    f2->addLayout(linha1);

    auto *linha2 = new QHBoxLayout;
    fraRamo = quadro(Frame2, m_tipo == Tipo::Inclusao ? QStringLiteral("Frame4") : QStringLiteral("fraRamo"),
                     QStringLiteral("Ramo"));
    auto *gr = new QGridLayout(fraRamo);
    optAuto = opcao(fraRamo, QStringLiteral("optAuto"), QStringLiteral("Auto"));
    optResidencia = opcao(fraRamo, QStringLiteral("optResidencia"), QStringLiteral("Residência"));
    optEmpresa = opcao(fraRamo, QStringLiteral("optEmpresa"), QStringLiteral("Empresa"));
    optCondominio = opcao(fraRamo, QStringLiteral("optCondominio"), QStringLiteral("Condomínio"));
    optSaude = opcao(fraRamo, QStringLiteral("optSaude"), QStringLiteral("Saúde"));
    optVida = opcao(fraRamo, QStringLiteral("optVida"), QStringLiteral("Vida"));
    optPrevidencia = opcao(fraRamo, QStringLiteral("optPrevidencia"), QStringLiteral("Previdência"));
    optOutros = opcao(fraRamo, QStringLiteral("optOutros"), QStringLiteral("Outros"));
    const QList<QRadioButton *> ramos{optAuto, optResidencia, optEmpresa, optCondominio,
                                      optSaude, optVida, optPrevidencia, optOutros};
    // Fills column by column, four to a column: optVida, at position 5, lands in row 1, column 1.
    // This is the order on screen only. The codes follow the arrays in ramo_escolhido, where
    // optOutros is 4 although it stands last here.
    for (int i = 0; i < ramos.size(); ++i)
        gr->addWidget(ramos[i], i % 4, i / 4);
    linha2->addWidget(fraRamo);
    fraCobertura = quadro(Frame2, QStringLiteral("fraCobertura"), QStringLiteral("Cobertura"));
    auto *vc = new QVBoxLayout(fraCobertura);
    optCompreensiva = opcao(fraCobertura, QStringLiteral("optCompreensiva"), QStringLiteral("Compreensiva"));
    optIR = opcao(fraCobertura, QStringLiteral("optIR"), QStringLiteral("Incêndio e Roubo"));
    optRCF = opcao(fraCobertura, QStringLiteral("optRCF"), QStringLiteral("RCF"));
    vc->addWidget(optCompreensiva);
    vc->addWidget(optIR);
    vc->addWidget(optRCF);
    linha2->addWidget(fraCobertura);
    fraIS = quadro(Frame2, QStringLiteral("fraIS"), QStringLiteral("IS"));
    auto *vi = new QVBoxLayout(fraIS);
    optMercado = opcao(fraIS, QStringLiteral("optMercado"), QStringLiteral("Valor de Mercado"));
    optDeterminado = opcao(fraIS, QStringLiteral("optDeterminado"), QStringLiteral("Valor Determinado"));
    vi->addWidget(optMercado);
    vi->addWidget(optDeterminado);
    vi->addStretch();
    linha2->addWidget(fraIS);
    chkVigencia = marca(Frame2, QStringLiteral("chkVigencia"), QStringLiteral("Marque aqui se este seguro não tem renovação."));
    // Starts hidden because only some lines may go without renewal; aplica_outro shows it for
    // those.
    chkVigencia->hide();
    linha2->addWidget(chkVigencia);
    linha2->addStretch();
    f2->addLayout(linha2);

    auto *linha3 = new QHBoxLayout;
    // Each register uses two lists filled in step: the visible one with names and a hidden one
    // with codes at the same positions. codigo_escolhido goes from the one to the other, so
    // neither may be sorted or added to alone.
    cmbSeguradoras = lista(Frame2, QStringLiteral("cmbSeguradoras"), true);
    cmbSEG = lista(Frame2, QStringLiteral("cmbSEG"), false);
    cmbProdutores = lista(Frame2, QStringLiteral("cmbProdutores"), true);
    cmbPRO = lista(Frame2, QStringLiteral("cmbPRO"), false);
    linha3->addLayout(legenda(Frame2, QStringLiteral("Seguradora"), cmbSeguradoras), 1);
    linha3->addLayout(legenda(Frame2, QStringLiteral("Produtor"), cmbProdutores), 1);
    f2->addLayout(linha3);

    auto *linha4 = new QHBoxLayout;
    cmbMarcas = lista(Frame2, QStringLiteral("cmbMarcas"), true);
    listas::avisa_quando_vazia(cmbSeguradoras, listas::Cadastro::Seguradoras);
    listas::avisa_quando_vazia(cmbProdutores, listas::Cadastro::Produtores);
    listas::avisa_quando_vazia(cmbMarcas, listas::Cadastro::Marcas);
    cmbMAR = lista(Frame2, QStringLiteral("cmbMAR"), false);
    for (QComboBox *oculta : {cmbSEG, cmbPRO, cmbMAR})
        oculta->hide();
    // The label's pointer is kept because the brand applies to Auto only, and the caption has to
    // disappear together with its list.
    auto *colMarca = legenda(Frame2, QStringLiteral("Marca"), cmbMarcas, &lblMarcas);
    colMarca->insertStretch(0); // the caption stays on its list beside the taller claim frame
    lblMarcas->setObjectName(QStringLiteral("lblMarcas"));
    linha4->addLayout(colMarca, 1);
    auto *fraSinistro = quadro(Frame2, QStringLiteral("fraSinistro"), QStringLiteral("  Houve sinistro nesta vigência ?  "));
    auto *hs = new QHBoxLayout(fraSinistro);
    lblSinistro = new QLabel(fraSinistro);
    lblSinistro->setObjectName(QStringLiteral("lblSinistro"));
    QFont negrito = lblSinistro->font();
    negrito.setBold(true);
    lblSinistro->setFont(negrito);
    optSinistro_sim = opcao(fraSinistro, QStringLiteral("optSinistro_sim"), QStringLiteral("Sim"));
    optSinistro_nao = opcao(fraSinistro, QStringLiteral("optSinistro_nao"), QStringLiteral("Não"));
    hs->addWidget(lblSinistro);
    hs->addWidget(optSinistro_sim);
    hs->addWidget(optSinistro_nao);
    // A renewal shows the claim answer as bold text and hides the buttons; the other kinds do the
    // opposite. The hidden buttons still carry the answer, since colunas reads optSinistro_sim in
    // each kind.
    if (m_tipo == Tipo::Renovacao) {
        optSinistro_sim->hide();
        optSinistro_nao->hide();
    } else {
        lblSinistro->hide();
    }
    linha4->addWidget(fraSinistro, 1);
    f2->addLayout(linha4);

    txtmodelo = caixa(Frame2, QStringLiteral("txtmodelo"), 40);
    f2->addLayout(legenda(Frame2, QStringLiteral("Modelo"), txtmodelo, &lblmodelo));
    lblmodelo->setObjectName(QStringLiteral("lblmodelo"));

    fraAuto = quadro(Frame2, QStringLiteral("fraAuto"));
    auto *ga = new QGridLayout(fraAuto);
    mskPlaca = new MaskedBox(Rotinas::mascara_placa, fraAuto);
    mskPlaca->setObjectName(QStringLiteral("mskPlaca"));
    // Keeps the mask's own characters out of text(). valida depends on it when it accepts a plate
    // of exactly 7 characters, as the pattern WWW-0W00 is 8 long with its hyphen.
    mskPlaca->setPromptInclude(false);
    widgets::fitText(mskPlaca, QStringLiteral("WWW-0W00"));
    txtChassi = caixa(fraAuto, QStringLiteral("txtChassi"), 20);
    // Years within the program's calendar, as the claim editor takes them.
    for (auto [ano, nome, campo] : {std::tuple{&txtanofab, "txtanofab", "Ano de Fabricação"},
                                    std::tuple{&txtanomod, "txtanomod", "Ano do Modelo"}}) {
        *ano = new widgets::CountBox(fraAuto, QString::fromUtf8(campo), db::firstDate().year(), db::lastDate().year());
        (*ano)->setObjectName(QString::fromLatin1(nome));
        // The tuples hold the addresses of txtanofab and txtanomod, so each pass creates a box and
        // stores it in the right member. The year range bounds the value, and this limit stops the
        // typing at four digits.
        widgets::maxChars(*ano, 4);
    }
    txtportas = caixa(fraAuto, QStringLiteral("txtportas"), 1);
    for (QLineEdit *d : std::initializer_list<QLineEdit *>{txtanofab, txtanomod, txtportas})
        widgets::fitText(d, QStringLiteral("000000"));
    ga->addLayout(legenda(fraAuto, QStringLiteral("Placas"), mskPlaca), 0, 0);
    ga->addLayout(legenda(fraAuto, QStringLiteral("Chassi"), txtChassi), 0, 1, 1, 2);
    ga->addLayout(legenda(fraAuto, QStringLiteral("Fabricação"), txtanofab), 0, 3);
    auto *anos = new QHBoxLayout;
    anos->addLayout(legenda(fraAuto, QStringLiteral("Modelo"), txtanomod));
    anos->addLayout(legenda(fraAuto, QStringLiteral("Portas"), txtportas));
    ga->addLayout(anos, 0, 4);
    // Each amount box of the policy's own row is made through this helper, which also lists it in
    // m_valores. mskValor is created apart, since it edits grid cells and not a column of the
    // policy.
    auto valor = [this](QWidget *pai, const QString &nome) {
        auto *v = new CaixaValor(pai, nome);
        m_valores.append(v);
        return v;
    };
    mskIS = valor(fraAuto, QStringLiteral("mskIS"));
    mskDM = valor(fraAuto, QStringLiteral("mskDM"));
    mskDC = valor(fraAuto, QStringLiteral("mskDC"));
    mskFranquia = valor(fraAuto, QStringLiteral("mskFranquia"));
    mskCarroceria = valor(fraAuto, QStringLiteral("mskCarroceria"));
    mskAppMorte = valor(fraAuto, QStringLiteral("mskAppMorte"));
    mskAppInv = valor(fraAuto, QStringLiteral("mskAppInv"));
    mskAppDmh = valor(fraAuto, QStringLiteral("mskAppDmh"));
    mskDmorais = valor(fraAuto, QStringLiteral("mskDmorais"));
    // The caption is kept because it changes with the choice in fraIS: "Fator de Ajuste" for
    // market value, "Valor Segurado" for a determined one. The box and the column it is stored in
    // stay the same.
    auto *colIS = legenda(fraAuto, QStringLiteral("Valor Segurado"), mskIS, &lblValor);
    lblValor->setObjectName(QStringLiteral("lblValor"));
    ga->addLayout(colIS, 1, 0);
    ga->addLayout(legenda(fraAuto, QStringLiteral("RCF-DM"), mskDM), 1, 1);
    ga->addLayout(legenda(fraAuto, QStringLiteral("RCF-DC"), mskDC), 1, 2);
    ga->addLayout(legenda(fraAuto, QStringLiteral("Franquia"), mskFranquia), 1, 3);
    ga->addLayout(legenda(fraAuto, QStringLiteral("Carroceria"), mskCarroceria), 1, 4);
    ga->addLayout(legenda(fraAuto, QStringLiteral("APP - Morte"), mskAppMorte), 2, 0);
    ga->addLayout(legenda(fraAuto, QStringLiteral("APP - Invalidez"), mskAppInv), 2, 1);
    ga->addLayout(legenda(fraAuto, QStringLiteral("APP - DMH"), mskAppDmh), 2, 2);
    ga->addLayout(legenda(fraAuto, QStringLiteral("Danos Morais"), mskDmorais), 2, 3);
    f2->addWidget(fraAuto);

    txtobs = multilinha(Frame2, QStringLiteral("txtobs"));
    txtobs->setFixedHeight(widgets::twipsToPixels(1000));
    f2->addLayout(legenda(Frame2, QStringLiteral("Observações"), txtobs, &lblObs));
    lblObs->setObjectName(QStringLiteral("lblObs"));
    sstSeguros->addTab(tab0, QStringLiteral("Cadastro Básico"));

    // Tab 1: "Outras Informações" (Auto) or "Coberturas".
    auto *tab1 = new QWidget;
    auto *Frame3 = quadro_da_aba(tab1, QStringLiteral("Frame3"));
    auto *f3 = new QVBoxLayout(Frame3);
    auto *numeros = new QGridLayout;
    txtProposta = caixa(Frame3, QStringLiteral("txtProposta"), 20);
    txtApolice = caixa(Frame3, QStringLiteral("txtApolice"), 20);
    txtItem = caixa(Frame3, QStringLiteral("txtItem"), 5);
    txtSucursal = caixa(Frame3, QStringLiteral("txtSucursal"), 5);
    txtCi = caixa(Frame3, QStringLiteral("txtCi"), 20);
    txtCr = caixa(Frame3, QStringLiteral("txtCr"), 20);
    numeros->addLayout(legenda(Frame3, QStringLiteral("Número da Proposta"), txtProposta), 0, 0);
    numeros->addLayout(legenda(Frame3, QStringLiteral("Número da Apólice"), txtApolice), 0, 1);
    numeros->addLayout(legenda(Frame3, QStringLiteral("Item"), txtItem), 0, 2);
    numeros->addLayout(legenda(Frame3, QStringLiteral("Sucursal"), txtSucursal), 0, 3);
    numeros->addLayout(legenda(Frame3, QStringLiteral("Código de Identificação"), txtCi), 1, 0);
    numeros->addLayout(legenda(Frame3, QStringLiteral("Código de Renovação"), txtCr), 1, 1);
    f3->addLayout(numeros);

    // One minimum size for both frames that take turns on this tab, the coverage grid and the
    // vehicle details, so changing the line does not alter the room they ask for.
    const QSize lugar(widgets::twipsToPixels(8055), widgets::twipsToPixels(4755));
    fraCoberturas = quadro(Frame3, QStringLiteral("fraCoberturas"), QStringLiteral("Coberturas"));
    fraCoberturas->setMinimumSize(lugar);
    auto *gc = new QGridLayout(fraCoberturas);
    Label14 = new QLabel(QStringLiteral("Não existem coberturas cadastradas para este ramo. Para cadastrar as coberturas, "
                                        "na tela inicial clique na opção CADASTROS AUXILIARES/COBERTURAS e selecione o "
                                        "ramo o qual você quer cadastrar as coberturas."),
                         fraCoberturas);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setWordWrap(true);
    Label14->setFixedWidth(widgets::twipsToPixels(7035));
    // Column 0 is the description, 1 the IS, 2 the deductible and 3 the coverage's code. The code
    // column is kept hidden by grid_coberturas and serves to match rows with stored lines and to
    // save them.
    mshCoberturas = new QTableWidget(1, 4, fraCoberturas);
    mshCoberturas->setObjectName(QStringLiteral("mshCoberturas"));
    widgets::showCutValuesWhole(mshCoberturas);
    mshCoberturas->verticalHeader()->hide();
    mshCoberturas->verticalHeader()->setDefaultSectionSize(std::max(widgets::twipsToPixels(250), mshCoberturas->fontMetrics().height() + 6));
    // The table's own editors are switched off because the typing goes through mskValor, laid over
    // the current cell.
    mshCoberturas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshCoberturas->setSelectionMode(QAbstractItemView::SingleSelection);
    mshCoberturas->setSelectionBehavior(QAbstractItemView::SelectItems);
    mshCoberturas->horizontalHeader()->setStretchLastSection(false);
    mshCoberturas->setFixedSize(widgets::twipsToPixels(7935), widgets::twipsToPixels(4455));
    // The notice and the grid share one layout cell, and mostra_grade shows one of them at a time.
    gc->addWidget(Label14, 0, 0, Qt::AlignCenter);
    gc->addWidget(mshCoberturas, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    Label14->hide();
    // Put in no layout on purpose: posiciona_caixa moves it over a cell. It is a child of the
    // frame and not of the table, so its coordinates have to be translated from the table's
    // viewport.
    mskValor = new widgets::AmountBox(fraCoberturas, QStringLiteral("Valor"));
    mskValor->setObjectName(QStringLiteral("mskValor"));
    mskValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mskValor->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 192); }"));
    mskValor->hide();
    f3->addWidget(fraCoberturas);

    fraAutoDetalhe = quadro(Frame3, QStringLiteral("fraAutoDetalhe"));
    fraAutoDetalhe->setMinimumSize(lugar);
    auto *gd = new QGridLayout(fraAutoDetalhe);
    cmbBonus = lista(fraAutoDetalhe, QStringLiteral("cmbBonus"), true);
    cmbCor = lista(fraAutoDetalhe, QStringLiteral("cmbCor"), true);
    // A list only: a typed text could reach the save as no kit at all.
    cmbKitGas = lista(fraAutoDetalhe, QStringLiteral("cmbKitGas"), false);
    mskValorKitgas = valor(fraAutoDetalhe, QStringLiteral("mskValorKitgas"));
    gd->addLayout(legenda(fraAutoDetalhe, QStringLiteral("Classe Bônus"), cmbBonus), 0, 0);
    gd->addLayout(legenda(fraAutoDetalhe, QStringLiteral("Cor"), cmbCor), 0, 1);
    gd->addLayout(legenda(fraAutoDetalhe, QStringLiteral("Kit Gás"), cmbKitGas), 0, 2);
    gd->addLayout(legenda(fraAutoDetalhe, QStringLiteral("Valor do Kit Gás"), mskValorKitgas), 0, 3);
    auto *vidros = new QHBoxLayout;
    chkVidros = marca(fraAutoDetalhe, QStringLiteral("chkVidros"), QStringLiteral("Vidros"));
    chkRetrovisores = marca(fraAutoDetalhe, QStringLiteral("chkRetrovisores"), QStringLiteral("Retrovisores"));
    chkLanternas = marca(fraAutoDetalhe, QStringLiteral("chkLanternas"), QStringLiteral("Lanternas"));
    vidros->addWidget(chkVidros);
    vidros->addWidget(chkRetrovisores);
    vidros->addWidget(chkLanternas);
    gd->addLayout(legenda(fraAutoDetalhe, QStringLiteral("Cobertura de Vidros"), vidros), 1, 0, 1, 2);
    txtClausulas = caixa(fraAutoDetalhe, QStringLiteral("txtClausulas"), 30);
    gd->addLayout(legenda(fraAutoDetalhe, QStringLiteral("Cláusulas"), txtClausulas), 1, 2, 1, 2);
    auto *Frame5 = quadro(fraAutoDetalhe, QStringLiteral("Frame5"));
    auto *g5 = new QGridLayout(Frame5);
    chkZero = marca(Frame5, QStringLiteral("chkZero"), QStringLiteral("Zero Km"));
    txtNf = caixa(Frame5, QStringLiteral("txtNf"), 12);
    mskValornf = valor(Frame5, QStringLiteral("mskValornf"));
    mskDtsaida = mascarada(Frame5, QStringLiteral("mskDtsaida"), MascaraData);
    cmdDtsaida = botao_calendario(Frame5, QStringLiteral("cmdDtsaida"));
    // Named by hand because the layout version of legenda gives no field name to the boxes inside
    // it.
    static_cast<widgets::DateBox *>(mskDtsaida)->setField(QStringLiteral("Data de Saída"));
    static_cast<widgets::DateBox *>(mskDtsaida)->setRefusal(QStringLiteral("Data de saída do veículo inválida."));
    txtConcessionaria = caixa(Frame5, QStringLiteral("txtConcessionaria"), 30);
    auto *saida = new QHBoxLayout;
    saida->addWidget(mskDtsaida);
    saida->addWidget(cmdDtsaida);
    g5->addWidget(chkZero, 0, 0, 2, 1);
    g5->addLayout(legenda(Frame5, QStringLiteral("Número NF"), txtNf), 0, 1);
    g5->addLayout(legenda(Frame5, QStringLiteral("Valor da NF"), mskValornf), 0, 2);
    g5->addLayout(legenda(Frame5, QStringLiteral("Data de Saída"), saida), 0, 3);
    g5->addLayout(legenda(Frame5, QStringLiteral("Concessionária"), txtConcessionaria), 1, 1, 1, 3);
    gd->addWidget(Frame5, 2, 0, 2, 3);
    txtVistoria = caixa(fraAutoDetalhe, QStringLiteral("txtVistoria"), 15);
    txtRenavam = caixa(fraAutoDetalhe, QStringLiteral("txtRenavam"), Rotinas::digitos_renavam);
    gd->addLayout(legenda(fraAutoDetalhe, QStringLiteral("Vistoria"), txtVistoria), 2, 3);
    gd->addLayout(legenda(fraAutoDetalhe, QStringLiteral("RENAVAM"), txtRenavam), 3, 3);
    auto *fraLicenciamento = quadro(fraAutoDetalhe, QStringLiteral("fraLicenciamento"),
                                    QStringLiteral(" Enquadramento para programação do Licenciamento "));
    auto *hl = new QHBoxLayout(fraLicenciamento);
    optVeiculo = opcao(fraLicenciamento, QStringLiteral("optVeiculo"), QStringLiteral("Veículo automotor, reboque ou semi-reboque"));
    optCaminhao = opcao(fraLicenciamento, QStringLiteral("optCaminhao"), QStringLiteral("Caminhão"));
    // With one of the pair checked from the start, a stored policy only has to switch to
    // optCaminhao when its value is "2", and colunas can read "not optVeiculo" as truck.
    optVeiculo->setChecked(true);
    hl->addWidget(optVeiculo);
    hl->addWidget(optCaminhao);
    gd->addWidget(fraLicenciamento, 4, 0, 1, 4);
    txtEndossos = multilinha(fraAutoDetalhe, QStringLiteral("txtEndossos"));
    gd->addLayout(legenda(fraAutoDetalhe, QStringLiteral("Histórico de Endossos"), txtEndossos), 5, 0, 1, 4);
    f3->addWidget(fraAutoDetalhe);
    sstSeguros->addTab(tab1, QStringLiteral("Outras Informações"));

    // Confirma on the left, Ajuda beside it, Cancela on the right.
    auto *botoes = new QHBoxLayout;
    auto botao = [this](const QString &nome, const QString &texto, QStyle::StandardPixmap icone) {
        auto *b = new widgets::PictureButton(style()->standardIcon(icone), texto, this);
        b->setObjectName(nome);
        return b;
    };
    auto *cmdConfirma = botao(QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"), QStyle::SP_DialogOkButton);
    auto *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton);
    auto *cmdCancela = botao(QStringLiteral("cmdCancela"), QStringLiteral("Cancela"), QStyle::SP_DialogCancelButton);
    botoes->addWidget(cmdConfirma);
    botoes->addWidget(cmdAjuda);
    botoes->addStretch();
    botoes->addWidget(cmdCancela);
    principal->addLayout(botoes);
    // Hidden holder of the help topic, one for a new policy and another for the two kinds of
    // change; the Ajuda button hands its text to mostra_ajuda.
    txtHelp = new QLineEdit(m_tipo == Tipo::Inclusao ? QStringLiteral("7141") : QStringLiteral("7142"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    connect(cmdAjuda, &QAbstractButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdConfirma, &QAbstractButton::clicked, this, [this] { confirma(); });
    connect(cmdCancela, &QAbstractButton::clicked, this, [this] { cancelaClick(); });
    // Closing the window takes the same path as the Cancela button, so both ways out behave alike.
    ui::closeAsCancel(this, [this] { cancelaClick(); });
    // The flag is true for the end date alone: its calendar opens on a date counted from the start
    // of cover.
    connect(cmdInicio, &QToolButton::clicked, this, [this] { escolhe_data(mskInicio, false); });
    connect(cmdFinal, &QToolButton::clicked, this, [this] { escolhe_data(mskFinal, true); });
    connect(cmdDtsaida, &QToolButton::clicked, this, [this] { escolhe_data(mskDtsaida, false); });
    // The end date is cleared on ticking and on unticking alike. Code that loads both values
    // therefore has to set this box first and the date afterwards, as carrega_linha does; the
    // other order would lose the date.
    connect(chkVigencia, &QCheckBox::toggled, this, [this](bool marcada) {
        mskFinal->clear();
        mskFinal->setEnabled(!marcada);
        cmdFinal->setEnabled(!marcada);
    });
    connect(optMercado, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            lblValor->setText(QStringLiteral("Fator de Ajuste"));
    });
    connect(optDeterminado, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            lblValor->setText(QStringLiteral("Valor Segurado"));
    });
    // toggled comes for the button switched off as well, so only the one switched on acts.
    // Checking a button that is already checked emits nothing, and the line is then not applied
    // again.
    connect(optAuto, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            aplica_auto();
    });
    // n is the line's code and must agree with the arrays in ramo_escolhido and escolhe_ramo: 4 is
    // Outros and 5 is Condomínio, unlike their order on screen.
    for (int n = 2; n <= 8; ++n) {
        QRadioButton *o = n == 2 ? optResidencia : n == 3 ? optEmpresa : n == 4 ? optOutros : n == 5 ? optCondominio
                        : n == 6 ? optSaude : n == 7 ? optVida : optPrevidencia;
        connect(o, &QRadioButton::toggled, this, [this, n](bool on) {
            if (on)
                aplica_outro(n);
        });
    }
    // The table counts rows from 0 and m_linha from 1. A click on the description still moves the
    // position, but abre_caixa opens nothing there, as it takes columns 1 and 2 only.
    connect(mshCoberturas, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        m_linha = linha + 1;
        m_coluna = coluna;
        abre_caixa();
    });
    // Each change in the box goes to its cell at once, so hiding the box when it loses the focus
    // discards nothing and no separate commit is needed.
    connect(mskValor, &QLineEdit::textChanged, this, [this] { transfere_para_grid(); });
    // The box stays over the cell it writes to while the grid scrolls.
    for (QScrollBar *barra : {mshCoberturas->verticalScrollBar(), mshCoberturas->horizontalScrollBar()})
        connect(barra, &QScrollBar::valueChanged, this, [this] {
            if (mskValor->isVisible())
                posiciona_caixa();
        });

    // What the user picks in a list is its entry; a text typed over it is none.
    for (QComboBox *c : {cmbSeguradoras, cmbProdutores, cmbMarcas, cmbBonus, cmbCor}) {
        // Starts at "nothing picked", which differs from the property being absent: indice falls
        // back on currentIndex only when it is absent.
        c->setProperty(Escolha, -1);
        // Covers changes of entry made by the user or by code. It is silent when the index stays
        // the same, which is why carrega_combos and sai_da_lista also write the property
        // themselves.
        connect(c, &QComboBox::currentIndexChanged, c, [c](int i) { c->setProperty(Escolha, i); });
        // Picking again the entry that is already current does not change the index, so only this
        // signal tells that text typed over it has been replaced by a real choice.
        connect(c, &QComboBox::activated, c, [c](int i) { c->setProperty(Escolha, i); });
        // textEdited comes from the user's typing and not from text set by code, so filling the
        // list never cancels the choice.
        connect(c->lineEdit(), &QLineEdit::textEdited, c, [c] { c->setProperty(Escolha, -1); });
    }

    // Hidden before the dialog is measured, so that the size comes from the Auto layout alone.
    fraCoberturas->hide();
    // Laid out at the size of the Auto form, the largest; lines switch
    // inside it. The height is what the first tab needs, not what the
    // note boxes would like: the dialog has to fit a 768-pixel screen.
    adjustSize();
    // The width is the preferred one and the height the smallest the contents allow, but never
    // under 600 by 400. The size is then fixed, so later changes of line cannot resize the window.
    setFixedSize(QSize(sizeHint().width(), minimumSizeHint().height()).expandedTo(QSize(600, 400)));
}

// Builds the order in which Enter walks the fields, one chain for each tab, as a map from a field
// to the next. alvo_enter overrides a few steps by line of business, and eventFilter acts only on
// the fields that are keys of this map.
void FormularioSeguro::monta_enter()
{
    const QList<QWidget *> cadeia{
        mskInicio, mskFinal, cmbSeguradoras, cmbProdutores, cmbMarcas, txtmodelo, mskPlaca, txtChassi, txtanofab,
        txtanomod, txtportas, mskIS, mskDM, mskDC, mskFranquia, mskCarroceria, mskAppMorte, mskAppInv, mskAppDmh,
        mskDmorais, txtobs};
    // Stops one short, so the last field is a target but never a key. That is what leaves Enter in
    // txtobs, and in txtEndossos at the end of the second chain, free to start a new line.
    for (int i = 0; i + 1 < cadeia.size(); ++i)
        m_enter.insert(cadeia[i], cadeia[i + 1]);
    const QList<QWidget *> cadeia1{txtProposta, txtApolice, txtItem, txtSucursal, txtCi, txtCr, cmbBonus, cmbCor,
                                   cmbKitGas, mskValorKitgas, txtClausulas, txtVistoria, txtRenavam, txtNf,
                                   mskValornf, mskDtsaida, txtConcessionaria, txtEndossos};
    for (int i = 0; i + 1 < cadeia1.size(); ++i)
        m_enter.insert(cadeia1[i], cadeia1[i + 1]);
    for (QLineEdit *d : {txtportas, txtRenavam})
        widgets::digitsOnly(d);
    for (QObject *o : m_enter.keys()) {
        o->installEventFilter(this);
        // An editable list has a line edit inside it where keys can arrive, so both objects are
        // watched. m_listas leads from either one back to the list, which is the object m_enter
        // knows.
        if (auto *c = qobject_cast<QComboBox *>(o); c && c->lineEdit()) {
            c->lineEdit()->installEventFilter(this);
            m_listas.insert(c->lineEdit(), c);
        }
        if (auto *c = qobject_cast<QComboBox *>(o))
            m_listas.insert(c, c);
    }
    mskFinal->installEventFilter(this);
    // This box belongs to no chain, so the loop above did not reach it; its Enter moves from cell
    // to cell instead.
    mskValor->installEventFilter(this);

    // The Tab order, apart from the Enter chain: it also stops at the radio buttons, check boxes
    // and the grid, which Enter skips.
    QWidget *ordem[] = {mskInicio, mskFinal, optAuto, optResidencia, optEmpresa, optCondominio, optSaude, optVida,
                        optPrevidencia, optOutros, optCompreensiva, optIR, optRCF, optMercado, optDeterminado,
                        chkVigencia, cmbSeguradoras, cmbProdutores, cmbMarcas, optSinistro_sim, optSinistro_nao,
                        txtmodelo, mskPlaca, txtChassi, txtanofab, txtanomod, txtportas, mskIS, mskDM, mskDC,
                        mskFranquia, mskCarroceria, mskAppMorte, mskAppInv, mskAppDmh, mskDmorais, txtobs,
                        txtProposta, txtApolice, txtItem, txtSucursal, txtCi, txtCr, mshCoberturas, cmbBonus, cmbCor,
                        cmbKitGas, mskValorKitgas, chkVidros, chkRetrovisores, chkLanternas, txtClausulas, chkZero,
                        txtNf, mskValornf, mskDtsaida, txtConcessionaria, txtVistoria, txtRenavam, optVeiculo,
                        optCaminhao, txtEndossos};
    // setTabOrder links two widgets at a time, so the pairs have to be given in sequence, each
    // starting where the one before ended.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
}

// The exceptions come first and the plain chain last. For a line other than Auto the brand list
// and vehicle boxes are hidden, so Enter goes from cmbProdutores to txtmodelo and on to txtobs. A
// disabled end date is jumped over. Null means there is no next field.
QWidget *FormularioSeguro::alvo_enter(QWidget *campo) const
{
    if (campo == mskInicio)
        return mskFinal->isEnabled() ? static_cast<QWidget *>(mskFinal) : cmbSeguradoras;
    if (campo == cmbProdutores)
        return optAuto->isChecked() ? static_cast<QWidget *>(cmbMarcas) : txtmodelo;
    if (campo == txtmodelo)
        return optAuto->isChecked() ? static_cast<QWidget *>(mskPlaca) : txtobs;
    if (campo == txtCr)
        return optAuto->isChecked() ? cmbBonus : nullptr;
    return m_enter.value(campo);
}

void FormularioSeguro::proximo(QWidget *campo)
{
    // Outside Auto, the field after txtCr is the first amount of the coverage grid. When the
    // notice stands in the grid's place there is nowhere to go, and the focus stays where it is.
    if (campo == txtCr && !optAuto->isChecked()) {
        if (mshCoberturas->isVisibleTo(this)) {
            m_linha = 1;
            m_coluna = 1;
            abre_caixa();
        }
        return;
    }
    QWidget *alvo = alvo_enter(campo);
    // The Tab reason makes a line edit select its contents, so typing after Enter replaces the old
    // value just as it does after Tab.
    if (alvo)
        alvo->setFocus(Qt::TabFocusReason);
}

// Four jobs, in this order: the grid's floating box, which leaves the method early; the suggested
// end date; typed text with no entry behind it when a list is left; and Enter as a move to the
// next field. Unless Enter is consumed, the event goes on to QDialog.
bool FormularioSeguro::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mskValor) {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            // The key has to be consumed: passed on, it would reach the dialog, where Enter
            // presses the default button.
            if (enter(k)) {
                tecla_caixa(k);
                return true;
            }
            return false;
        }
        // The cell already holds the amount, since each change was copied to it, so the box can
        // simply disappear.
        if (event->type() == QEvent::FocusOut)
            mskValor->hide();
        return false;
    }
    // Only a new policy gets a suggestion, when the focus enters a still empty end date. An end
    // date already there is left alone, and without a valid start the box stays empty.
    if (watched == mskFinal && event->type() == QEvent::FocusIn && m_tipo == Tipo::Inclusao && mskFinal->isEmpty()) {
        const QDate inicio = db::parseShownDate(mskInicio->text());
        if (inicio.isValid())
            mskFinal->setText(Rotinas::formata_data(Rotinas::soma_ano(inicio)));
    }
    // Null for a watched object that is not a list. The leaving test asks for the list itself and
    // not its inner line edit, so it runs once; a focus lost to a popup is not leaving, because it
    // happens when the list is opened.
    QComboBox *listaDona = m_listas.value(watched);
    if (listaDona && watched == listaDona && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        sai_da_lista(listaDona);
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        QObject *dono = listaDona ? listaDona : watched;
        // Enter with Shift, Ctrl or Alt keeps its usual meaning. The keypad flag is masked out
        // because the keypad's Enter carries it.
        if (enter(k) && m_enter.contains(dono) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            proximo(static_cast<QWidget *>(dono));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Text typed without picking an entry is thrown away on leaving, so the screen never shows a name
// that would be saved as no code. Bonus and colour go back to "Não informado", their entry 0;
// insurer, producer and brand become blank, which valida then asks to be filled.
void FormularioSeguro::sai_da_lista(QComboBox *c)
{
    if (indice(c) >= 0)
        return;
    if (c == cmbBonus || c == cmbCor) {
        // All three steps are needed. If the index is already 0, setting it again changes nothing:
        // the typed text would stay on screen and no signal would put the property right.
        c->setCurrentIndex(0);
        c->setEditText(c->itemText(0));
        c->setProperty(Escolha, 0);
    } else if (c != cmbKitGas) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        c->setProperty(Escolha, -1);
    }
}

// Position of the entry really chosen, or -1. If entry 3 is picked and then typed over,
// currentIndex can still say 3 while the property says -1, and the property wins. A list that
// cannot be typed in has no such gap.
int FormularioSeguro::indice(const QComboBox *c) const
{
    if (!c->isEditable())
        return c->currentIndex();
    const QVariant e = c->property(Escolha);
    return e.isValid() ? e.toInt() : c->currentIndex();
}

// Although const, it moves the hidden code list to the position chosen in the name list and reads
// the code there. With nothing chosen the position is -1, the text is empty and the result is 0,
// the value that stands for "none" in grava and colunas.
qint64 FormularioSeguro::codigo_escolhido(QComboBox *nomes, QComboBox *codigos) const
{
    codigos->setCurrentIndex(indice(nomes));
    return codigos->currentText().toLongLong();
}

void FormularioSeguro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing resets the tab and the focus, so a dialog hidden and shown again
    // keeps its place. carrega_edicao sets the flag again for a policy it loads.
    if (!wl_primeira)
        return;
    wl_primeira = false;
    sstSeguros->setCurrentIndex(0);
    mskInicio->setFocus();
    // Once the form is on screen, before anything is typed.
    QTimer::singleShot(0, this, [this] { avisa_listas_vazias(); });
}

void FormularioSeguro::foca(QWidget *campo)
{
    // A field its line of business hides cannot take the focus: the tab
    // stays as it is.
    for (int i = 0; i < sstSeguros->count(); ++i) {
        // Visibility is asked relative to the page, so a field on the tab now behind still counts
        // as shown. The tab is brought forward before the focus is given, because a field on a
        // hidden page cannot take it.
        QWidget *aba = sstSeguros->widget(i);
        if (!aba->isAncestorOf(campo) || !campo->isVisibleTo(aba) || !campo->isEnabled())
            continue;
        sstSeguros->setCurrentIndex(i);
        campo->setFocus();
    }
}

void FormularioSeguro::cancela(const QString &texto, const QString &titulo)
{
    // Only a clear Yes closes the dialog; any other answer returns the user to the first field
    // with the entries kept.
    if (ui::perguntaArriscada(this, texto, titulo) == ui::Answer::Yes) {
        reject();
        return;
    }
    foca(mskInicio);
}

// ---------------------------------------------------------------------------
// Line of business and the coverage grid.

int FormularioSeguro::ramo_escolhido() const
{
    // The position in this array plus 1 is the stored code: optCondominio, at position 4, gives 5.
    // escolhe_ramo and the loop in monta_tela use the same order, and the three have to change
    // together. With no button checked the result is 0.
    const QRadioButton *opcoes[] = {optAuto, optResidencia, optEmpresa, optOutros,
                                    optCondominio, optSaude, optVida, optPrevidencia};
    for (int i = 0; i < 8; ++i) {
        if (opcoes[i]->isChecked())
            return i + 1;
    }
    return 0;
}

bool FormularioSeguro::escolhe_ramo(int ramo)
{
    QRadioButton *opcoes[] = {optAuto, optResidencia, optEmpresa, optOutros,
                              optCondominio, optSaude, optVida, optPrevidencia};
    // A code outside 1 to 8 changes nothing and returns false, leaving it to the caller to handle
    // a row with no known line.
    if (ramo < 1 || ramo > 8)
        return false;
    // Checking the button sets off aplica_auto or aplica_outro through its signal, which swaps the
    // frames and may read the coverages. What those need, m_seguro above all, must be set before
    // this call.
    opcoes[ramo - 1]->setChecked(true);
    return true;
}

void FormularioSeguro::avisa_listas_vazias()
{
    // Lines are also chosen while a policy is being loaded, before the dialog is on screen. Those
    // calls say nothing; the timer started by showEvent asks again once it is visible.
    if (!isVisible())
        return;
    QList<std::pair<QComboBox *, listas::Cadastro>> precisa{{cmbSeguradoras, listas::Cadastro::Seguradoras},
                                                           {cmbProdutores, listas::Cadastro::Produtores}};
    // The brand matters to Auto alone, so an empty brand register is no concern of the other
    // lines.
    if (optAuto->isChecked())
        precisa.append({cmbMarcas, listas::Cadastro::Marcas});
    listas::avisa_vazias(this, precisa, &m_vaziasDitas);
}

// Undoes what aplica_outro does: brings back the vehicle frames and the brand list, and takes away
// the grid along with its floating box.
void FormularioSeguro::aplica_auto()
{
    for (QWidget *w : std::initializer_list<QWidget *>{fraCobertura, fraIS, fraAuto, fraAutoDetalhe, cmbMarcas, lblMarcas})
        w->show();
    lblmodelo->setText(QStringLiteral("Modelo"));
    chkVigencia->hide();
    // An Auto policy always has an end date here. Unticking also enables the date box again
    // through the signal, which could not be done by hand once the check box is hidden.
    chkVigencia->setChecked(false);
    sstSeguros->setTabText(1, QStringLiteral("Outras Informações"));
    fraCoberturas->hide();
    mskValor->hide();
    wc_ramo = QStringLiteral("1");
    avisa_listas_vazias();
}

void FormularioSeguro::aplica_outro(int ramo)
{
    // Has to come before carrega_coberturas, which selects the catalogue by wc_ramo.
    wc_ramo = QString::number(ramo);
    for (QWidget *w : std::initializer_list<QWidget *>{fraCobertura, fraIS, fraAuto, fraAutoDetalhe, cmbMarcas, lblMarcas})
        w->hide();
    lblmodelo->setText(QStringLiteral("Descrição"));
    sstSeguros->setTabText(1, QStringLiteral("Coberturas"));
    fraCoberturas->show();
    mskValor->hide();
    carrega_coberturas();
    // Residência, Empresa and Condomínio (2, 3 and 5) must have an end date, so the option is
    // withdrawn and unticked. Outros, Saúde, Vida and Previdência (4, 6, 7 and 8) may go without
    // renewal.
    if (ramo == 2 || ramo == 3 || ramo == 5) {
        chkVigencia->hide();
        chkVigencia->setChecked(false);
    } else {
        chkVigencia->show();
    }
    avisa_listas_vazias();
}

void FormularioSeguro::mostra_grade(bool mostra)
{
    // Grid and notice are always opposites. The explicit hiding matters beyond the screen:
    // linhas_cobertura and valida ask isHidden() to know whether there are coverages at all.
    mshCoberturas->setVisible(mostra);
    Label14->setVisible(!mostra);
    if (!mostra)
        mskValor->hide();
}

// Rebuilds the grid in two passes: the catalogue of the chosen line gives one row per coverage,
// then the policy's stored lines, if any, put their amounts in the rows with the same code. A
// failed read is reported to m_leitura and the method goes on with what it has.
void FormularioSeguro::carrega_coberturas()
{
    mshCoberturas->setColumnCount(4);
    db::DataControl *catalogo = m_host.dtaCoberturas ? m_host.dtaCoberturas : dtaCatalogo;
    catalogo->setRecordSource(QStringLiteral("select * from coberturas where ramo = ? order by codigo"), {wc_ramo});
    const bool lido = catalogo->refresh();
    if (!lido)
        m_leitura.failed(this, catalogo->lastError());
    // Drops the texts and the cents kept with them, so amounts typed for one line of business do
    // not carry over to another.
    mshCoberturas->clearContents();
    const int n = catalogo->recordCount();
    // With no coverages one blank row remains and the notice takes the grid's place. After a
    // failed read the notice is hidden as well, since its text would claim that none is
    // registered.
    if (n == 0) {
        mshCoberturas->setRowCount(1);
        mostra_grade(false);
        // Not "no coverages registered": they could not be read.
        if (!lido)
            Label14->hide();
    } else {
        mshCoberturas->setRowCount(n);
        mostra_grade(true);
        const int descricao = catalogo->fieldIndex(QStringLiteral("descricao"));
        const int codigo = catalogo->fieldIndex(QStringLiteral("codigo"));
        for (int i = 1; i <= n; ++i) {
            poe_celula(mshCoberturas, i, 0, catalogo->valueAt(i - 1, descricao).toString());
            // The code goes into the hidden column as text; the second pass compares it as text,
            // and linhas_cobertura turns it back into a number.
            poe_celula(mshCoberturas, i, 3, QString::number(catalogo->valueAt(i - 1, codigo).toLongLong()));
        }
        if (catalogo->hasReadFailure())
            m_leitura.failed(this, catalogo->lastError());
    }
    // A new policy has no stored lines to show, and a host that lends no such list leaves the grid
    // with blank amounts.
    if (m_tipo != Tipo::Inclusao && m_host.dtaSegurosCob) {
        db::DataControl *cob = m_host.dtaSegurosCob;
        cob->setRecordSource(QStringLiteral("select * from seguroscob where seguro = ?"), {m_seguro});
        const bool gravadosLidos = cob->refresh();
        // The stored lines are copied into m_coberturasLidas only the first time they are read.
        // Changing the line of business runs this method again, but the copy has to stay as first
        // seen, because grava compares it with the database to notice a change made elsewhere.
        if (!gravadosLidos)
            m_leitura.failed(this, cob->lastError());
        else if (m_coberturasLidas.table.isEmpty())
            m_coberturasLidas = db::readRows(cob->connection(), QStringLiteral("seguroscob"), QStringLiteral("seguro"),
                                             m_seguro, QStringLiteral("cobertura"),
                                             {QStringLiteral("cobertura"), QStringLiteral("valor"), QStringLiteral("franq")});
        const int fc = cob->fieldIndex(QStringLiteral("cobertura"));
        const int fv = cob->fieldIndex(QStringLiteral("valor"));
        const int ff = cob->fieldIndex(QStringLiteral("franq"));
        for (int r = 0; r < cob->recordCount(); ++r) {
            const QString cobertura = QString::number(cob->valueAt(r, fc).toLongLong());
            const QVariant valor = cob->valueAt(r, fv);
            const QVariant franq = cob->valueAt(r, ff);
            for (int i = 1; i <= mshCoberturas->rowCount(); ++i) {
                // Rows are matched by code, not by position. A stored line whose code is not in
                // the chosen line's catalogue finds no row and is not displayed.
                if (celula(mshCoberturas, i, 3) != cobertura)
                    continue;
                for (const auto &[coluna, armazenado] : {std::pair{1, valor}, std::pair{2, franq}}) {
                    const qint64 centavos = money::fromReal(armazenado);
                    if (centavos != 0) {
                        // The text is for the eye and the number under Qt::UserRole is the amount
                        // itself. abre_caixa and linhas_cobertura read the number, so the two have
                        // to be set together.
                        poe_celula(mshCoberturas, i, coluna, money::format(centavos));
                        mshCoberturas->item(i - 1, coluna)->setData(Qt::UserRole, centavos);
                    }
                }
            }
        }
        // Asked after the loop because rows are read while it runs. The first condition keeps a
        // query that already failed from being reported twice.
        if (gravadosLidos && cob->hasReadFailure())
            m_leitura.failed(this, cob->lastError());
    }
    grid_coberturas();
}

void FormularioSeguro::grid_coberturas()
{
    // These four lines have a deductible for each coverage; Saúde, Vida and Previdência have the
    // insured sum only.
    const bool patrimonial = optResidencia->isChecked() || optEmpresa->isChecked() || optCondominio->isChecked()
                             || optOutros->isChecked();
    mshCoberturas->setHorizontalHeaderLabels(
        {QStringLiteral("Descrição"), QStringLiteral("IS"), patrimonial ? QStringLiteral("Franquia") : QString(), QString()});
    for (int c = 1; c <= 2; ++c) {
        if (QTableWidgetItem *h = mshCoberturas->horizontalHeaderItem(c))
            h->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Widths in twips, 0 meaning a hidden column. Both sets add up to 7550 (4550 + 1700 + 1300 and
    // 5000 + 2550), inside the 7935 of the table, so the columns fit with no sideways scrolling.
    // Column 3, the code, is hidden in both.
    const QList<int> larguras = patrimonial ? QList<int>{4550, 1700, 1300, 0} : QList<int>{5000, 2550, 0, 0};
    for (int c = 0; c < 4; ++c) {
        mshCoberturas->setColumnHidden(c, larguras[c] == 0);
        if (larguras[c] > 0)
            mshCoberturas->setColumnWidth(c, widgets::twipsToPixels(larguras[c]));
    }
}

// Lays the editing box over the cell at m_linha and m_coluna and loads the cell's value into it.
// Callers set the two members first, because from then on each change in the box is written to
// that position. Any other position is ignored.
void FormularioSeguro::abre_caixa()
{
    if (m_linha < 1 || m_linha > mshCoberturas->rowCount() || (m_coluna != 1 && m_coluna != 2))
        return;
    mshCoberturas->setCurrentCell(m_linha - 1, m_coluna);
    // Scrolling comes before placing the box, as the cell's rectangle depends on how far the table
    // is scrolled.
    mshCoberturas->scrollTo(mshCoberturas->model()->index(m_linha - 1, m_coluna));
    posiciona_caixa();
    mskValor->show();
    mskValor->raise();
    // Text and cents are both taken before the box is changed: loading the box emits textChanged,
    // which writes to this very cell.
    const QString atual = celula(mshCoberturas, m_linha, m_coluna);
    const QTableWidgetItem *item = mshCoberturas->item(m_linha - 1, m_coluna);
    const QVariant centavos = item ? item->data(Qt::UserRole) : QVariant();
    // A cell with cents gives back its exact amount. One without them is blank or holds text that
    // is no amount, and that text returns as it was typed so the user can correct it.
    if (centavos.isValid())
        mskValor->setUnits(centavos.toLongLong());
    else
        mskValor->setText(atual);
    // Called directly because a box that already showed the same text emits no change, and the
    // cell would not be brought in line with it.
    transfere_para_grid();
    mskValor->setFocus();
}

void FormularioSeguro::posiciona_caixa()
{
    // The rectangle is in the coordinates of the table's viewport, while the box lives in the
    // surrounding frame; mapTo below makes the change from one to the other.
    const QRect r = mshCoberturas->visualRect(mshCoberturas->model()->index(m_linha - 1, m_coluna));
    // Scrolled out of sight, the cell is edited no more.
    if (!mshCoberturas->viewport()->rect().intersects(r)) {
        mskValor->hide();
        return;
    }
    mskValor->setGeometry(QRect(mshCoberturas->viewport()->mapTo(fraCoberturas, r.topLeft()), r.size()));
}

void FormularioSeguro::transfere_para_grid()
{
    // Rows start at 1, so a position not yet set or left over from a longer grid is ignored. The
    // column is not tested here; abre_caixa has already limited it.
    if (m_linha < 1 || m_linha > mshCoberturas->rowCount())
        return;
    // The cell shows the amount the box holds and keeps its cents; a text
    // that is no amount (or above the largest) stays as typed, with no cents,
    // and the save refuses it.
    const std::optional<qint64> v = mskValor->accepted();
    // A 0,00 typed still counts: the row is stored with 0.
    poe_celula(mshCoberturas, m_linha, m_coluna,
               mskValor->isBlank() ? QString() : v ? money::format(*v) : mskValor->text());
    // The item exists by now, since poe_celula creates a missing one. Blank text and refused text
    // both lose their cents, and valida tells them apart by the text: empty is accepted, anything
    // else without cents is refused.
    QTableWidgetItem *item = mshCoberturas->item(m_linha - 1, m_coluna);
    item->setData(Qt::UserRole, v && !mskValor->isBlank() ? QVariant(*v) : QVariant());
}

// Enter walks the grid by rows. With two coverages and a deductible the cells go (1,1), (1,2),
// (2,1), (2,2), and the next Enter leaves for txtProposta. Lines with an insured sum only stay in
// column 1.
void FormularioSeguro::tecla_caixa(QKeyEvent *)
{
    transfere_para_grid();
    // Column 2 is hidden for these three lines, so the box must not be sent there.
    const bool soIS = optSaude->isChecked() || optVida->isChecked() || optPrevidencia->isChecked();
    if (m_coluna == 1 && !soIS) {
        m_coluna = 2;
        abre_caixa();
    } else if (m_linha < mshCoberturas->rowCount()) {
        // Both members move before abre_caixa loads the box. In the opposite order the new cell's
        // amount would be written over the old cell.
        m_coluna = 1;
        ++m_linha;
        abre_caixa();
    } else {
        abre_caixa();
        txtProposta->setFocus();
        mskValor->hide();
    }
}

QList<seguros::LinhaCobertura> FormularioSeguro::linhas_cobertura() const
{
    QList<seguros::LinhaCobertura> linhas;
    // The test below uses isHidden, not isVisible: the grid is also invisible while the other tab
    // is in front, and its lines must still be saved then.
    const int ramo = ramo_escolhido();
    // Only a line other than Auto has coverage lines, whatever the grid
    // kept out of sight.
    if (ramo < 2 || mshCoberturas->isHidden())
        return linhas;
    for (int i = 1; i <= mshCoberturas->rowCount(); ++i) {
        const QString is = celula(mshCoberturas, i, 1);
        const QString franq = celula(mshCoberturas, i, 2);
        // A row with neither amount is a coverage the policy does not have. One filled cell is
        // enough to make a line, and the blank one counts as 0: an insured sum without a
        // deductible gives the code, the sum and 0.
        if (is.isEmpty() && franq.isEmpty())
            continue;
        // Takes the cents kept with the cell and not its text, so nothing is parsed again. Text
        // without cents would come out as 0, which is why valida refuses such cells before a save.
        auto centavos = [this, i](int coluna) {
            const QTableWidgetItem *item = mshCoberturas->item(i - 1, coluna);
            return money::toReal(item ? item->data(Qt::UserRole).toLongLong() : 0);
        };
        linhas.append({celula(mshCoberturas, i, 3).toLongLong(), centavos(1), centavos(2)});
    }
    return linhas;
}

// ---------------------------------------------------------------------------

void FormularioSeguro::escolhe_data(MaskedBox *caixa, bool umAnoDepois)
{
    // For the end date the calendar opens on the start date moved by soma_ano, or on today when
    // the start is not a valid date. The other dates leave wc_data_inicial as it is.
    if (umAnoDepois) {
        const QDate inicio = db::parseShownDate(mskInicio->text());
        Rotinas::wc_data_inicial = Rotinas::formata_data(inicio.isValid() ? Rotinas::soma_ano(inicio) : ui::hoje());
    }
    // The calendar hands its answer back through this shared text. Clearing it first means that a
    // calendar closed without a choice leaves it empty, and the box then keeps its date instead of
    // taking one from an earlier use.
    Rotinas::wc_data_escolhida.clear();
    frmCalendario calendario(this);
    ui::execModal(&calendario);
    if (!Rotinas::wc_data_escolhida.isEmpty())
        caixa->setText(Rotinas::wc_data_escolhida);
}

// Fills the lists and positions them. A null linha means a policy with no row to start from;
// otherwise the row's values choose the entries. Bonus, colour and kit entries are added without
// clearing the lists first, so this is to run once per dialog.
void FormularioSeguro::carrega_combos(const db::DataControl *linha)
{
    struct Registro {
        db::DataControl *dados;
        QString sql;
        QComboBox *nomes;
        QComboBox *codigos;
        QString coluna;
    };
    const Registro registros[] = {
        {dtaSeguradoras, QStringLiteral("select * from seguradoras order by nome collate ptbr"), cmbSeguradoras, cmbSEG,
         QStringLiteral("Seguradora")},
        {dtaProdutores, QStringLiteral("select * from produtores order by nome collate ptbr"), cmbProdutores, cmbPRO,
         QStringLiteral("produtor")},
        {dtaMarcas, QStringLiteral("select * from marcas order by nome collate ptbr"), cmbMarcas, cmbMAR,
         QStringLiteral("marca")}};
    for (const Registro &r : registros) {
        // A register that cannot be opened or read is reported and the others are still tried,
        // leaving its list without its entries. For an edit, valida later asks m_leitura whether
        // saving is allowed.
        if (!r.dados->setDatabaseName(Rotinas::wc_caminho_dados)) {
            m_leitura.failed(this, r.dados->lastError());
            continue;
        }
        r.dados->setRecordSource(r.sql);
        if (!r.dados->refresh())
            m_leitura.failed(this, r.dados->lastError());
    }
    for (const Registro &r : registros) {
        widgets::fillComboPair(r.nomes, r.codigos, r.dados, QStringLiteral("nome"), QStringLiteral("codigo"));
        int posicao = -1;
        if (!linha) {
            // When a register has a single entry there is nothing to choose, so a new policy gets
            // it already picked.
            posicao = r.nomes->count() == 1 ? 0 : -1;
        } else {
            // The stored code is looked up among the codes as a number. A Null, or a code no
            // longer in the register, leaves the position at -1 and the list blank, so the user
            // has to choose again before saving.
            const QVariant gravado = linha->value(r.coluna);
            for (int i = 0; !gravado.isNull() && i < r.codigos->count(); ++i) {
                if (r.codigos->itemText(i).toLongLong() == gravado.toLongLong()) {
                    posicao = i;
                    break;
                }
            }
        }
        r.nomes->setCurrentIndex(posicao);
        // Written by hand because setting an index that is already current emits no signal, and
        // the property could keep an older choice.
        r.nomes->setProperty(Escolha, posicao);
        // This only sets where the code lists start. codigo_escolhido moves them to the chosen
        // name before each reading, so their position here does not decide what is saved.
        if (m_tipo == Tipo::Alteracao && r.codigos != cmbMAR)
            r.codigos->setCurrentIndex(posicao);
        else
            r.codigos->setCurrentIndex(-1);
    }

    cmbBonus->addItem(QStringLiteral("Não informado"));
    // Classes are two-digit texts from 00 to 20, placed after "Não informado"; class 05 is
    // therefore entry 6.
    for (int i = 0; i <= 20; ++i)
        cmbBonus->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    cmbCor->addItems({QStringLiteral("Não informado"), QStringLiteral("Amarelo"), QStringLiteral("Azul"),
                      QStringLiteral("Bege"), QStringLiteral("Branco"), QStringLiteral("Cinza"),
                      QStringLiteral("Dourado"), QStringLiteral("Indefinida"), QStringLiteral("Laranja"),
                      QStringLiteral("Marrom"), QStringLiteral("Prata"), QStringLiteral("Preto"),
                      QStringLiteral("Roxo"), QStringLiteral("Verde"), QStringLiteral("Vermelho"),
                      QStringLiteral("Vinho")});
    cmbKitGas->addItems({QStringLiteral("Sem kit gás"), QStringLiteral("Kit sem cobertura"), QStringLiteral("Kit com cobertura")});
    // Position 0 means not informed, or no kit, and it stays when there is no row or when the
    // stored value matches no entry.
    int bonus = 0;
    int cor = 0;
    int kit = 0;
    if (linha) {
        const QString b = linha->text(QStringLiteral("bonus"));
        for (int i = 0; !b.isEmpty() && i < cmbBonus->count(); ++i) {
            // Compares two characters, so the stored class must have its leading zero: 05 finds
            // entry 6. An empty value skips the search.
            if (cmbBonus->itemText(i).left(2) == b) {
                bonus = i;
                break;
            }
        }
        const QString c = linha->text(QStringLiteral("cor"));
        for (int i = 0; !c.isEmpty() && i < cmbCor->count(); ++i) {
            // The colour is stored as its text, so only an exact match is found, capitals
            // included. Renaming an entry would make policies stored with the old name open as
            // "Não informado".
            if (cmbCor->itemText(i) == c) {
                cor = i;
                break;
            }
        }
        const QVariant k = linha->value(QStringLiteral("kitgas"));
        // Only the three kinds exist; anything else reads as no kit.
        if (!k.isNull() && k.toInt() >= 0 && k.toInt() <= 2)
            kit = k.toInt();
    }
    cmbBonus->setCurrentIndex(bonus);
    cmbBonus->setProperty(Escolha, bonus);
    cmbCor->setCurrentIndex(cor);
    cmbCor->setProperty(Escolha, cor);
    cmbKitGas->setCurrentIndex(kit);
}

// Loads a stored policy in a fixed order: lists, code, line, then the row's fields. The names of
// the notes and plate columns come from the caller. The stored line is returned even when it is
// not one of the eight.
int FormularioSeguro::carrega_edicao(const QString &colunaCodigo, const QString &colunaObs, const QString &colunaPlaca)
{
    wl_primeira = true;
    const db::DataControl *linha = m_host.dtaSeguros;
    carrega_combos(linha);
    // Comes before escolhe_ramo because choosing a line other than Auto runs carrega_coberturas at
    // once, and that queries the stored lines by m_seguro.
    define_seguro(linha->value(colunaCodigo).toLongLong());
    const int ramo = linha->value(QStringLiteral("ramo")).toInt();
    if (escolhe_ramo(ramo)) {
        // An Auto policy stays Auto: the whole frame is locked. Any other may change its line, but
        // not to Auto, so only that button is disabled.
        if (ramo == 1) {
            fraRamo->setEnabled(false);
        } else {
            optAuto->setEnabled(false);
            fraRamo->setEnabled(true);
        }
    }
    // Last, because it looks at optAuto to decide whether to read the vehicle fields, and because
    // choosing the line may untick chkVigencia and so clear the end date.
    carrega_linha(linha, colunaObs, colunaPlaca);
    return ramo;
}

// Runs the caller's writes behind a set of checks on the same connection. A cliente other than 0
// means a new policy for that client; 0 means changing the policy m_seguro. The result is true
// only when the checks and the writes succeeded, and a refusal has already been shown when it is
// false.
bool FormularioSeguro::grava(const std::function<bool(db::Connection &, QString *)> &escritas, qint64 cliente)
{
    db::Connection &conexao = m_host.dtaSeguros->connection();
    const QString naoGravado =
        cliente != 0 ? QStringLiteral("o seguro não foi gravado") : QStringLiteral("a alteração não foi gravada");
    const db::Written r = db::guardedWrite(conexao, naoGravado, [&](db::Guard &guarda) {
        // The registers the policy points to may have been deleted by
        // another workstation since the combos were filled.
        if (cliente != 0)
            guarda.exists(QStringLiteral("clientes"), QStringLiteral("codigo"), cliente,
                          QStringLiteral("O cliente foi excluído"));
        else
            guarda.exists(QStringLiteral("seguros"), QStringLiteral("codigo"), m_seguro,
                          QStringLiteral("O seguro foi excluído"));
        // The code is 0 when nothing was chosen, and the IfSet form of the check is meant for such
        // optional references, unlike the client or policy checked above.
        guarda.existsIfSet(QStringLiteral("seguradoras"), QStringLiteral("codigo"),
                           codigo_escolhido(cmbSeguradoras, cmbSEG), QStringLiteral("A seguradora foi excluída"));
        guarda.existsIfSet(QStringLiteral("produtores"), QStringLiteral("codigo"),
                           codigo_escolhido(cmbProdutores, cmbPRO), QStringLiteral("O produtor foi excluído"));
        // Outside Auto the brand list is hidden, so a brand deleted elsewhere must not stop the
        // save.
        if (optAuto->isChecked())
            guarda.existsIfSet(QStringLiteral("marcas"), QStringLiteral("codigo"), codigo_escolhido(cmbMarcas, cmbMAR),
                               QStringLiteral("A marca foi excluída"));
        for (const seguros::LinhaCobertura &l : linhas_cobertura())
            guarda.existsIfSet(QStringLiteral("coberturas"), QStringLiteral("codigo"), l.cobertura,
                               QStringLiteral("A cobertura foi excluída"));
        // Only a change of an existing policy whose coverages were really read has something to
        // compare. A new policy, or one shown without stored lines being read, skips this.
        if (cliente == 0 && !m_coberturasLidas.table.isEmpty())
            guarda.unchanged(m_coberturasLidas, QStringLiteral("As coberturas do seguro foram alteradas"), naoGravado);
        // The checks gather their refusals in the guard and this is where they take effect:
        // escritas is not called unless all of them passed.
        if (!guarda.ok())
            return false;
        QString erro;
        if (escritas(conexao, &erro))
            return true;
        // The policy's own row goes through its list, which tells another
        // workstation's change from an error.
        guarda.refuse(erro, m_host.dtaSeguros->refusedAsChanged());
        return false;
    });
    // The refusal is shown after guardedWrite has returned, so no message box waits for an answer
    // inside the write.
    if (!r)
        ui::recusaGravacao(this, r.refusal, r.changedElsewhere);
    return r.ok;
}

void FormularioSeguro::mostra_coberturas_gravadas(qint64 codigo)
{
    // Points the host's coverage list at the policy just given and reads it again. A host that
    // shows no coverages has nothing to bring up to date.
    if (!m_host.dtaSegurosCob)
        return;
    m_host.dtaSegurosCob->setRecordSource(QStringLiteral("select * from seguroscob where seguro = ?"), {codigo});
    m_host.dtaSegurosCob->refresh();
}

void FormularioSeguro::carrega_linha(const db::DataControl *linha, const QString &colunaObs, const QString &colunaPlaca)
{
    // These small helpers share the row and its boxes. Between them they settle what Null does: a
    // date box is left as it was, an amount box is cleared, and a check box is unticked.
    auto texto_de = [linha](const QString &coluna) { return linha->text(coluna); };
    // A stored text longer than its box is shown whole, never cut (the
    // boxes' character limit holds for typing only).
    auto poe = [&](QLineEdit *caixa, const QString &coluna) { caixa->setText(texto_de(coluna)); };
    auto data = [&](MaskedBox *caixa, const QString &coluna) {
        const QVariant v = linha->value(coluna);
        if (!v.isNull())
            caixa->setText(db::dateFromStorage(v));
    };
    auto numero = [&](CaixaValor *caixa, const QString &coluna) {
        caixa->carrega(linha->value(coluna));
    };
    auto marcada = [&](QCheckBox *c, const QString &coluna) {
        const QVariant v = linha->value(coluna);
        c->setChecked(!v.isNull() && v.toInt() != 0);
    };

    // Must come before the end date is loaded: ticking the box clears and disables mskFinal.
    if (linha->value(QStringLiteral("naorenova")).toInt() == 1 && !linha->value(QStringLiteral("naorenova")).isNull())
        chkVigencia->setChecked(true);
    const QVariant sinistro = linha->value(QStringLiteral("sinistro"));
    // Only a stored 1 means yes; Null or any other value reads as no. Button and label are both
    // set, since a renewal shows the label while colunas reads the button.
    const bool houve = !sinistro.isNull() && sinistro.toInt() == 1;
    (houve ? optSinistro_sim : optSinistro_nao)->setChecked(true);
    lblSinistro->setText(houve ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    // The reverse of what colunas writes: 1, 2 and 3 in the order of the buttons. Null converts to
    // 0 and, like any unknown code, checks none, and colunas then leaves the column out.
    switch (linha->value(QStringLiteral("cobertura")).toInt()) {
    case 1: optCompreensiva->setChecked(true); break;
    case 2: optIR->setChecked(true); break;
    case 3: optRCF->setChecked(true); break;
    default: break;
    }
    // Checking either button also changes the caption over mskIS through the signals set in
    // monta_tela.
    switch (linha->value(QStringLiteral("tipois")).toInt()) {
    case 1: optMercado->setChecked(true); break;
    case 2: optDeterminado->setChecked(true); break;
    default: break;
    }
    data(mskInicio, QStringLiteral("inicio"));
    data(mskFinal, QStringLiteral("final"));
    // One column serves all lines: it is the vehicle's model for Auto and the description for the
    // rest, and only the caption changes.
    poe(txtmodelo, QStringLiteral("Descrição"));
    txtobs->setPlainText(texto_de(colunaObs));
    poe(txtProposta, QStringLiteral("proposta"));
    poe(txtApolice, QStringLiteral("apolice"));
    poe(txtItem, QStringLiteral("item"));
    poe(txtSucursal, QStringLiteral("sucursal"));
    poe(txtCi, QStringLiteral("ci"));
    poe(txtCr, QStringLiteral("cr"));
    // The remaining columns belong to the vehicle, whose boxes are hidden for the other lines, so
    // they are not loaded. This is why the line has to be chosen before the row is read.
    if (!optAuto->isChecked())
        return;

    // Handed over as the stored value, not as typed text, so that colunas can ask untouchedValue
    // and write back a plate nobody edited just as it came.
    mskPlaca->setStoredValue(linha->value(colunaPlaca));
    poe(txtChassi, QStringLiteral("chassi"));
    poe(txtanofab, QStringLiteral("anofab"));
    poe(txtanomod, QStringLiteral("anomod"));
    poe(txtportas, QStringLiteral("portas"));
    numero(mskIS, QStringLiteral("is"));
    numero(mskDM, QStringLiteral("dm"));
    numero(mskDC, QStringLiteral("dc"));
    numero(mskFranquia, QStringLiteral("franquia"));
    numero(mskCarroceria, QStringLiteral("carroceria"));
    numero(mskAppMorte, QStringLiteral("appmorte"));
    numero(mskAppInv, QStringLiteral("appinv"));
    numero(mskAppDmh, QStringLiteral("appdmh"));
    numero(mskDmorais, QStringLiteral("dmorais"));
    poe(txtVistoria, QStringLiteral("vistoria"));
    poe(txtClausulas, QStringLiteral("clausulas"));
    // Blanks around the stored number are removed, since the box takes digits only.
    txtRenavam->setText(texto_de(QStringLiteral("renavam")).trimmed());
    chkZero->setChecked(texto_de(QStringLiteral("zero")) == QLatin1String("1"));
    poe(txtNf, QStringLiteral("nf"));
    numero(mskValornf, QStringLiteral("valornf"));
    data(mskDtsaida, QStringLiteral("dtsaida"));
    poe(txtConcessionaria, QStringLiteral("concessionaria"));
    marcada(chkVidros, QStringLiteral("vidros"));
    marcada(chkRetrovisores, QStringLiteral("retrovisores"));
    marcada(chkLanternas, QStringLiteral("lanternas"));
    numero(mskValorKitgas, QStringLiteral("valorkitgas"));
    // Only "2" needs an action, as optVeiculo is checked when the dialog is built.
    if (texto_de(QStringLiteral("licenciamento")) == QLatin1String("2"))
        optCaminhao->setChecked(true);
    txtEndossos->setPlainText(texto_de(QStringLiteral("endossos")));
}

// ---------------------------------------------------------------------------
// The checks of a save, in their order.

bool FormularioSeguro::valida()
{
    // A new policy writes over nothing; an edit would replace what it never showed.
    if (m_tipo != Tipo::Inclusao && !m_leitura.allowsSave(this))
        return false;
    // Shows the message, moves to the field if one is given and returns false, so that a check can
    // end with "return falha(...)". A null field leaves the focus alone.
    auto falha = [this](QWidget *campo, const QString &mensagem) {
        Rotinas::mensagem_aviso(mensagem);
        if (campo)
            foca(campo);
        return false;
    };
    // Runs ahead of the checks below so that they, and later colunas, can take the contents of the
    // boxes as readable values.
    if (!widgets::checkBoxes(this))
        return false;
    // A coverage cell whose text is no amount holds no cents.
    for (int i = 1; ramo_escolhido() >= 2 && !mshCoberturas->isHidden() && i <= mshCoberturas->rowCount(); ++i) {
        for (int coluna : {1, 2}) {
            const QTableWidgetItem *item = mshCoberturas->item(i - 1, coluna);
            // Text without cents is the mark left by transfere_para_grid for something that is not
            // an amount. An empty cell is fine, and so is one with its cents.
            if (!item || item->text().isEmpty() || item->data(Qt::UserRole).isValid())
                continue;
            const QTableWidgetItem *cabeca = mshCoberturas->horizontalHeaderItem(coluna);
            // The one box serves all cells, so it is named after the cell before refusing: a row
            // "Incêndio" in the first amount column is called "Incêndio - IS".
            mskValor->setField(celula(mshCoberturas, i, 0) + (cabeca ? QStringLiteral(" - ") + cabeca->text() : QString()));
            // The position is set first because abre_caixa works on it; the box then opens over
            // the wrong cell with its text in place, ready to be corrected.
            m_linha = i;
            m_coluna = coluna;
            widgets::focusField(mshCoberturas);
            abre_caixa();
            widgets::refuse(mskValor, mskValor->refusal());
            return false;
        }
    }
    const QDate inicio = static_cast<widgets::DateBox *>(mskInicio)->date();
    if (!static_cast<widgets::DateBox *>(mskInicio)->inRange(inicio))
        return falha(mskInicio, QStringLiteral("Data de início de vigência inválida."));
    // Stays an invalid date when the policy has no renewal. The later question about the length of
    // cover tests the same check box, so this empty value is never used.
    QDate final;
    if (!chkVigencia->isChecked()) {
        final = static_cast<widgets::DateBox *>(mskFinal)->date();
        if (!static_cast<widgets::DateBox *>(mskFinal)->inRange(final))
            return falha(mskFinal, QStringLiteral("Data de final de vigência inválida."));
    }
    // The exit date is optional: only a filled one is checked, against the whole range of dates
    // the program accepts and not the narrower one of the cover.
    if (!mskDtsaida->isEmpty()
        && !seguros::data_no_intervalo(mskDtsaida->text(), db::firstDate(), db::lastDate()).isValid())
        return falha(mskDtsaida, QStringLiteral("Data de saída do veículo inválida."));
    // An empty register is said with where to fill it, on the box's tab.
    if (indice(cmbSeguradoras) < 0)
        return cmbSeguradoras->count() == 0
            ? falha(cmbSeguradoras, listas::aviso_vazia(listas::Cadastro::Seguradoras))
            : falha(nullptr, QStringLiteral("Selecione uma Seguradora."));
    if (indice(cmbProdutores) < 0)
        return cmbProdutores->count() == 0
            ? falha(cmbProdutores, listas::aviso_vazia(listas::Cadastro::Produtores))
            : falha(nullptr, QStringLiteral("Selecione um produtor."));
    // Asked for Auto alone. An empty brand register gets the notice on how to fill it, with the
    // focus on the list; otherwise the user is only told to choose.
    if (optAuto->isChecked() && indice(cmbMarcas) < 0)
        return cmbMarcas->count() == 0 ? falha(cmbMarcas, listas::aviso_vazia(listas::Cadastro::Marcas))
                                       : falha(nullptr, QStringLiteral("Selecione uma marca para o veículo."));
    // Required for each line, because the same box holds the model or the description. Only the
    // wording depends on the line and on whether the policy is new.
    if (txtmodelo->text().isEmpty()) {
        const bool inclusao = m_tipo == Tipo::Inclusao;
        if (optAuto->isChecked())
            return falha(txtmodelo, inclusao ? QStringLiteral("Deve ser informado o modelo do veículo para inclusão.")
                                             : QStringLiteral("Deve ser informado o modelo do veículo."));
        return falha(txtmodelo, inclusao ? QStringLiteral("Deve ser informada a descrição do seguro para inclusão.")
                                         : QStringLiteral("Deve ser informada a descrição do seguro."));
    }
    // A question and not a refusal: an unusual period may be right, so Yes lets the save go on. It
    // is put after the required fields, so the user is not asked about a form that would be
    // refused for them anyway.
    if (!chkVigencia->isChecked() && seguros::vigencia_suspeita(inicio, final)
        && ui::perguntaArriscada(this,
                                 QStringLiteral("A vigência parece estar incorreta, pois não apresenta um período de 12 "
                                                "meses. Você deseja incluir o seguro mesmo assim ?"),
                                 QStringLiteral("Vigência"))
               != ui::Answer::Yes)
        return false;
    if (optAuto->isChecked()) {
        // Counted without the mask's hyphen: ABC1234 has 7 and passes, ABC12 has 5 and is refused,
        // and 0 means the vehicle has no plate yet.
        const int n = int(mskPlaca->text().trimmed().size());
        if (n != 0 && n != 7)
            return falha(nullptr, QStringLiteral("A placa do veículo está incompleta. Caso não tenha a placa, deixe o campo vazio."));
    }
    return true;
}

// The last question before writing, worded for a new policy or for a change. Without a Yes it goes
// back to the first field and returns false, and the entries stay as they are.
bool FormularioSeguro::confirmada()
{
    const bool inclusao = m_tipo == Tipo::Inclusao;
    if (ui::message(this, inclusao ? QStringLiteral("Pode incluir seguro ?") : QStringLiteral("Pode gravar alterações ?"),
                    inclusao ? QStringLiteral("Confirma Inclusão") : QStringLiteral("Confirma Alteração"),
                    ui::Icon::None, ui::Buttons::YesNo, ui::Answer::Yes)
        == ui::Answer::Yes)
        return true;
    foca(mskInicio);
    return false;
}

// Collects the form as column names and values for the caller to write. A value of nulo() sets a
// column to Null, whereas a choice not made (line, coverage or kind of sum) leaves the key out.
// The vehicle columns are included for each line, taken from boxes that may be hidden.
QVariantMap FormularioSeguro::colunas(const QString &colunaObs, const QString &colunaPlaca) const
{
    QVariantMap v;
    v.insert(QStringLiteral("inicio"), mskInicio->text());
    // The end date and the flag always go together: no renewal means Null and 1, otherwise the
    // date shown and 0. carrega_linha reads them back on that understanding.
    if (chkVigencia->isChecked()) {
        v.insert(QStringLiteral("final"), nulo());
        v.insert(QStringLiteral("naorenova"), 1);
    } else {
        v.insert(QStringLiteral("final"), mskFinal->text());
        v.insert(QStringLiteral("naorenova"), 0);
    }
    if (const int ramo = ramo_escolhido(); ramo > 0)
        v.insert(QStringLiteral("ramo"), ramo);
    // The codes 1, 2 and 3 are those carrega_linha turns back into buttons, so the two places have
    // to agree.
    if (optCompreensiva->isChecked() || optIR->isChecked() || optRCF->isChecked())
        v.insert(QStringLiteral("cobertura"), optCompreensiva->isChecked() ? 1 : optIR->isChecked() ? 2 : 3);
    if (optMercado->isChecked() || optDeterminado->isChecked())
        v.insert(QStringLiteral("tipois"), optMercado->isChecked() ? 1 : 2);
    v.insert(QStringLiteral("sinistro"), optSinistro_sim->isChecked() ? 1 : 0);
    v.insert(QStringLiteral("Seguradora"), codigo_escolhido(cmbSeguradoras, cmbSEG));
    v.insert(QStringLiteral("produtor"), codigo_escolhido(cmbProdutores, cmbPRO));
    v.insert(QStringLiteral("marca"), codigo_escolhido(cmbMarcas, cmbMAR));
    v.insert(QStringLiteral("Descrição"), texto(txtmodelo->text()));
    // A plate the user did not touch goes back exactly as it was stored. An edited one is
    // converted by placa_gravada, and one that was erased becomes Null and not an empty text.
    if (const auto intocada = mskPlaca->untouchedValue()) {
        v.insert(colunaPlaca, *intocada);
    } else {
        const QString placa = mskPlaca->text();
        v.insert(colunaPlaca, placa.isEmpty() ? nulo() : QVariant(seguros::placa_gravada(placa)));
    }
    v.insert(QStringLiteral("chassi"), texto(txtChassi->text()));
    // The year as the box reads it (checkBoxes has refused any other).
    auto ano = [](const widgets::CountBox *c) {
        // Writes the number the box understood instead of the characters typed; a blank box falls
        // through to its own text, which is empty.
        return texto(c->isBlank() || !c->value() ? c->text() : QString::number(*c->value()));
    };
    v.insert(QStringLiteral("anofab"), ano(txtanofab));
    v.insert(QStringLiteral("anomod"), ano(txtanomod));
    v.insert(QStringLiteral("portas"), texto(txtportas->text()));
    const std::pair<CaixaValor *, const char *> valores[] = {
        {mskIS, "is"}, {mskDM, "dm"}, {mskDC, "dc"}, {mskFranquia, "franquia"}, {mskCarroceria, "carroceria"},
        {mskAppMorte, "appmorte"}, {mskAppInv, "appinv"}, {mskAppDmh, "appdmh"}, {mskDmorais, "dmorais"},
        {mskValornf, "valornf"}, {mskValorKitgas, "valorkitgas"}};
    // The amounts go as numbers in the form money::toReal gives, with a blank box written as 0.
    for (const auto &[caixa, coluna] : valores)
        v.insert(QString::fromLatin1(coluna), caixa->valor());
    v.insert(colunaObs, texto(txtobs->toPlainText()));
    v.insert(QStringLiteral("proposta"), texto(txtProposta->text()));
    v.insert(QStringLiteral("apolice"), texto(txtApolice->text()));
    v.insert(QStringLiteral("item"), texto(txtItem->text()));
    v.insert(QStringLiteral("sucursal"), texto(txtSucursal->text()));
    v.insert(QStringLiteral("ci"), texto(txtCi->text()));
    v.insert(QStringLiteral("cr"), texto(txtCr->text()));
    // Entry 0 is "Não informado", so both it and an absent choice (-1) are stored as Null. Any
    // other entry is stored by its text, such as 05, which carrega_combos looks for again. The
    // colour below follows the same rule.
    v.insert(QStringLiteral("bonus"), indice(cmbBonus) > 0 ? QVariant(cmbBonus->currentText()) : nulo());
    v.insert(QStringLiteral("cor"), indice(cmbCor) > 0 ? QVariant(cmbCor->currentText()) : nulo());
    v.insert(QStringLiteral("Vistoria"), texto(txtVistoria->text()));
    v.insert(QStringLiteral("Clausulas"), texto(txtClausulas->text()));
    v.insert(QStringLiteral("renavam"), texto(txtRenavam->text()));
    // Not ticked is stored as one blank and not as an empty text; on loading, only "1" ticks the
    // box.
    v.insert(QStringLiteral("zero"), chkZero->isChecked() ? QStringLiteral("1") : QStringLiteral(" "));
    v.insert(QStringLiteral("nf"), texto(txtNf->text()));
    v.insert(QStringLiteral("dtsaida"), mskDtsaida->isEmpty() ? nulo() : QVariant(mskDtsaida->text()));
    v.insert(QStringLiteral("concessionaria"), texto(txtConcessionaria->text()));
    // The entry's position is the stored value: 0 no kit, 1 kit without cover, 2 kit with cover.
    // With no entry selected the index is -1, which is raised to 0, so the order of the list must
    // not change.
    v.insert(QStringLiteral("kitgas"), std::max(cmbKitGas->currentIndex(), 0));
    v.insert(QStringLiteral("vidros"), chkVidros->isChecked() ? 1 : 0);
    v.insert(QStringLiteral("retrovisores"), chkRetrovisores->isChecked() ? 1 : 0);
    v.insert(QStringLiteral("lanternas"), chkLanternas->isChecked() ? 1 : 0);
    // With the two buttons in one group, anything but optVeiculo counts as truck and is stored as
    // "2".
    v.insert(QStringLiteral("licenciamento"), optVeiculo->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
    v.insert(QStringLiteral("endossos"), texto(txtEndossos->toPlainText()));
    return v;
}
