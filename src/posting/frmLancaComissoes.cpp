/*
 * A four-tab window lists a policy's commissions, open and settled, and posts new ones. A posting
 * starts with the choices at the top of the third tab; avanca() opens one of three entry panels,
 * its confirm method checks the boxes, and confirma_lancamento() puts the computed schedule in a
 * grid on the fourth tab. There the rows may still be altered before grava() reads them back and
 * stores them. Both lists share one data control, so it holds the rows of whichever list was read
 * last. m_mudandoAba marks tab changes made by the code.
 */
#include "frmLancaComissoes.h"

#include "common/limites.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "controles_lancamento.h"
#include "cronograma.h"
#include "frmAlteraComissao.h"
#include "comissoes/estados_comissao.h"
#include "gravacao_lancamento.h"
#include "painel_parcelas.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/lista_mostrada.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmCalendario.h"
#include "shell/janelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <initializer_list>

using widgets::MaskedBox;
using estados_comissao::Estado;
using namespace lancamento::controles;

namespace {

// One text serves the refusals of the three date boxes and the later checks of the same dates, so
// the user reads the same words either way.
const QString dataInvalida = QStringLiteral("Data Prevista para receber a primeira parcela de comissão inválida.");

// The values are positions in cmbTipo, so carrega_combos_topo() must add its entries in this
// order. They also match the numbers of cronograma::Tipo.
enum Tipo { Premio = 0, Avulso = 1, Grade = 2 };
// These are positions in cmbRateio, in the order carrega_combos_topo() adds them.
enum Rateio { SoCorretora = 0, SoProdutor = 1, CorretoraEProdutor = 2 };

const QString mascaraData = QStringLiteral("##/##/####");

// A count box; its bounds are wide so the window's own checks say what is
// out of range in their words.
widgets::CountBox *caixa_numero(QWidget *pai, const QString &nome, int tamanho)
{
    auto *t = new widgets::CountBox(pai, nome, 0, 99);
    t->setObjectName(nome);
    // A length of 0 leaves the number of characters unlimited here; txtParcelas2 is made that way.
    if (tamanho > 0)
        widgets::maxChars(t, tamanho);
    widgets::fitText(t, QStringLiteral("00000"));
    return t;
}

// An entry panel's foot: Confirma, Cancela and Ajuda at the right of row r.
QList<QPushButton *> rodape(QGridLayout *g, int r, const QString &confirma, const QString &cancela, const QString &ajuda)
{
    // The buttons get the layout's parent widget as their parent, so the layout must already be
    // installed on a panel.
    auto *fila = new QHBoxLayout;
    const auto b = botoes(g->parentWidget(), fila,
                          {{confirma, QStringLiteral("Confirma")},
                           {cancela, QStringLiteral("Cancela")},
                           {ajuda, QStringLiteral("Ajuda")}});
    g->addLayout(fila, r, 0, 1, 3);
    return b;
}

// One row of an entry panel: its label, its box and what stands beside
// it; a list spans both places.
void linha(QGridLayout *g, int &r, const QString &texto, QWidget *campo, QWidget *aoLado = nullptr)
{
    // The label takes the same parent as the box, which must therefore have been created on its
    // panel beforehand.
    g->addWidget(rotulo(campo->parentWidget(), texto), r, 0);
    // The qualified name is needed because the parameter campo hides the function of the same
    // name.
    lancamento::controles::campo(campo, texto);
    if (qobject_cast<QComboBox *>(campo)) {
        g->addWidget(campo, r, 1, 1, 2);
    } else if (qobject_cast<QToolButton *>(aoLado)) {
        // The calendar button stays beside its date.
        auto *junto = new QHBoxLayout;
        junto->addWidget(campo);
        junto->addWidget(aoLado);
        junto->addStretch();
        g->addLayout(junto, r, 1, 1, 2);
    } else {
        g->addWidget(campo, r, 1);
        if (aoLado)
            g->addWidget(aoLado, r, 2);
    }
    // The row counter belongs to the caller and moves on here, so consecutive calls fill
    // consecutive rows and the footer lands below the last one.
    ++r;
}

// A number as the boxes show it: a decimal comma, no thousands point.
QString texto_numero(double v)
{
    // The 'g' format drops trailing zeros: 1.0 gives "1" and 12.5 gives "12,5". rateio_comissoes()
    // relies on this when it compares a producer's type with "1".
    return QString::number(v, 'g', 12).replace(u'.', u',');
}

bool em_branco(const QLineEdit *c)
{
    return c->text().trimmed().isEmpty();
}

// A check that failed: its message, and the focus on its box when the box
// takes input.
void recusa(QWidget *campo, const QString &mensagem)
{
    // The message comes before the focus, so the cursor is in the box once the user has dismissed
    // it. A disabled box cannot take the focus and is passed over.
    Rotinas::mensagem_aviso(mensagem);
    if (campo && campo->isEnabled())
        campo->setFocus();
}

// A box's percentage outside 0..100 (blank passes: its own check says so).
bool fora_de_0_a_100(const widgets::AmountBox *c)
{
    return !c->isBlank() && !limites::percentual(c->number());
}

// Room for the largest total, right-aligned.
void largura_total(QLabel *l)
{
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("-0.000.000,00")) + 12);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
}

void monta_grade(widgets::DataGrid *grade)
{
    grade->horizontalHeader()->hide();
    // These widths must stay equal to those in cabecalhos(), since the grid's own header is hidden
    // and separate labels stand above the columns.
    grade->setColumnWidthsTwips({1500, 500, 1400, 1400, 1400, 1400, 2900});
    for (int c : {0, 1, 4, 5})
        grade->setColumnCentred(c);
    for (int c : {2, 3})
        grade->setColumnRightAligned(c);
}

QWidget *cabecalhos(QWidget *pai)
{
    auto *linha = new QWidget(pai);
    auto *l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // Seven titles in the order of the first seven columns that monta_lista() selects, with the
    // widths that monta_grade() gives the columns.
    const QList<QPair<QString, int>> titulos = {
        {QStringLiteral("Data Prevista Recebimento"), 1500}, {QStringLiteral("Parc"), 500},
        {QStringLiteral("Valor para a Corretora"), 1400},    {QStringLiteral("Valor para o Produtor"), 1400},
        {QStringLiteral("Data Recebimento"), 1400},          {QStringLiteral("Data Pagto Produtor"), 1400},
        {QStringLiteral("Motivo"), 2900}};
    for (const auto &t : titulos) {
        auto *r = new QLabel(t.first, linha);
        r->setWordWrap(true);
        r->setAlignment(Qt::AlignCenter);
        r->setFixedWidth(widgets::twipsToPixels(t.second));
        l->addWidget(r);
    }
    l->addStretch();
    return linha;
}

// A list tab's body: the headings, the grid and its two totals.
widgets::DataGrid *lista_com_totais(QVBoxLayout *l, const QString &nomeGrade, const QString &titulo, QLabel **corretora,
                                    const QString &nomeCorretora, QLabel **produtor, const QString &nomeProdutor)
{
    // The page is taken from the layout, so the layout has to be set on its page before this is
    // called. The two total labels are returned through the pointer arguments.
    QWidget *aba = l->parentWidget();
    QWidget *titulos = cabecalhos(aba);
    l->addWidget(titulos);
    auto *grade = new widgets::DataGrid(aba);
    grade->setObjectName(nomeGrade);
    l->addWidget(grade, 1);
    // The headings start where the columns do, past the row selectors.
    auto *margem = new QWidget(titulos);
    // The spacer goes in at position 0, in front of the titles already laid out, and pushes them
    // right by the width of the row selectors.
    static_cast<QHBoxLayout *>(titulos->layout())->insertWidget(0, margem);
    auto alinha = [grade, margem] {
        QHeaderView *h = grade->verticalHeader();
        // The larger of the header's minimum width and its size hint is used, plus the grid's
        // frame; a hidden row header counts as 0.
        margem->setFixedWidth(grade->frameWidth()
                              + (h->isHidden() ? 0 : qMax(h->minimumWidth(), h->sizeHint().width())));
    };
    // The row header can change its width later, so the spacer follows its geometry signal. With
    // the spacer as context object, the connection ends when the spacer is destroyed.
    QObject::connect(grade->verticalHeader(), &QHeaderView::geometriesChanged, margem, alinha);
    alinha();
    auto *totais = new QGroupBox(titulo, aba);
    auto *lt = new QHBoxLayout(totais);
    *corretora = rotulo(totais, QString(), nomeCorretora);
    *produtor = rotulo(totais, QString(), nomeProdutor);
    for (QLabel *t : {*corretora, *produtor})
        largura_total(t);
    lt->addWidget(rotulo(totais, QStringLiteral("Corretora")));
    lt->addWidget(*corretora);
    lt->addSpacing(20);
    lt->addWidget(rotulo(totais, QStringLiteral("Produtor")));
    lt->addWidget(*produtor);
    lt->addStretch();
    l->addWidget(totais);
    return grade;
}

} // namespace

// The constructor builds the four tabs, hides what belongs to a posting in progress, connects the
// signals and then reads the policy and its reference rows. A failure to open the database or find
// the policy sets m_semSeguro and returns early; showEvent() then closes the window.
frmLancaComissoes::frmLancaComissoes(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLancaComissoes"));
    setWindowTitle(QStringLiteral("Lança Comissões"));
    // Room for the title bar on a 768-pixel screen; the new-posting tab scrolls.
    resize(1010, 690);

    // The data controls are children of the window, which is how the load step further down finds
    // them and gives them the database name.
    auto novo = [this](const char *nome) {
        auto *d = new db::DataControl(this);
        d->setObjectName(QString::fromLatin1(nome));
        return d;
    };
    dtaSeguros = novo("dtaSeguros");
    dtaClientes = novo("dtaClientes");
    dtaProdutores = novo("dtaProdutores");
    dtaMotivos = novo("dtaMotivos");
    dtaComissoes = novo("dtaComissoes");
    dtaParametros = novo("dtaParametros");
    dtaFormaPagto = novo("dtaFormaPagto");
    dtaGrades = novo("dtaGrades");

    auto *principal = new QVBoxLayout(this);
    lblCliente = rotulo(this, QString(), QStringLiteral("lblCliente"));
    lblSeguro = rotulo(this, QString(), QStringLiteral("lblSeguro"));
    lblProdutor = rotulo(this, QString(), QStringLiteral("lblProdutor"));
    QFont negrito = lblCliente->font();
    negrito.setBold(true);
    lblCliente->setFont(negrito);
    principal->addWidget(lblCliente);
    auto *topo = new QHBoxLayout;
    topo->addWidget(lblSeguro, 1);
    topo->addWidget(lblProdutor, 1);
    lblProdutor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    principal->addLayout(topo);

    sstComissoes = new QTabWidget(this);
    sstComissoes->setObjectName(QStringLiteral("sstComissoes"));
    principal->addWidget(sstComissoes, 1);

    // Tab 0: open commissions.
    auto *aba0 = new QWidget;
    auto *l0 = new QVBoxLayout(aba0);
    dbgComissoes = lista_com_totais(l0, QStringLiteral("dbgComissoes"), QStringLiteral("Totais em Aberto"),
                                    &lbltotcorretora_receber, QStringLiteral("lbltotcorretora_receber"),
                                    &lbltotprodutor_receber, QStringLiteral("lbltotprodutor_receber"));
    auto *b0 = new QHBoxLayout;
    const auto botoes0 = botoes(aba0, b0,
                                {{QStringLiteral("cmdReceber"), QStringLiteral("Receber Comissão")},
                                 {QStringLiteral("cmdPagar"), QStringLiteral("Pagar Produtor")},
                                 {QStringLiteral("cmdExclui"), QStringLiteral("Excluir Linha")},
                                 {QStringLiteral("cmdAlterar"), QStringLiteral("Alterar")},
                                 {QStringLiteral("cmdLancar"), QStringLiteral("Lançar")},
                                 {QStringLiteral("cmdAjuda1"), QStringLiteral("Ajuda")},
                                 {QStringLiteral("cmdSair"), QStringLiteral("Voltar")}});
    cmdReceber = botoes0[0];
    cmdPagar = botoes0[1];
    QPushButton *cmdExclui = botoes0[2];
    cmdAlterar = botoes0[3];
    cmdLancar = botoes0[4];
    QPushButton *cmdAjuda1 = botoes0[5];
    QPushButton *cmdSair = botoes0[6];
    l0->addLayout(b0);
    sstComissoes->addTab(aba0, QStringLiteral("Em Aberto"));

    // Tab 1: received and settled commissions.
    auto *aba1 = new QWidget;
    auto *l1 = new QVBoxLayout(aba1);
    dbgRecebido = lista_com_totais(l1, QStringLiteral("dbgRecebido"), QStringLiteral("Totais Recebidos"),
                                   &lbltotcorretora_recebido, QStringLiteral("lbltotcorretora_recebido"),
                                   &lbltotprodutor_recebido, QStringLiteral("lbltotprodutor_recebido"));
    auto *b1 = new QHBoxLayout;
    const auto botoes1 = botoes(aba1, b1,
                                {{QStringLiteral("cmdEstorna"), QStringLiteral("Estornar Recebimento")},
                                 {QStringLiteral("cmdExcluiRecebido"), QStringLiteral("Excluir Linha")},
                                 {QStringLiteral("cmdAjuda2"), QStringLiteral("Ajuda")},
                                 {QStringLiteral("cmdSair2"), QStringLiteral("Voltar")}});
    QPushButton *cmdEstorna = botoes1[0];
    QPushButton *cmdExcluiRecebido = botoes1[1];
    QPushButton *cmdAjuda2 = botoes1[2];
    QPushButton *cmdSair2 = botoes1[3];
    l1->addLayout(b1);
    sstComissoes->addTab(aba1, QStringLiteral("Recebido"));

    // Tab 2: a new posting.
    auto *aba2 = new QWidget;
    auto *l2 = new QVBoxLayout(aba2);
    fraTopo = new QGroupBox(aba2);
    fraTopo->setObjectName(QStringLiteral("fraTopo"));
    auto *lt = new QHBoxLayout(fraTopo);
    // Frames one choice list and returns the frame, so tipo_mudou() can hide list and title
    // together. The list itself comes back through the combo argument.
    auto moldura = [this](const QString &nome, const QString &titulo, QComboBox **combo, const QString &nomeCombo) {
        auto *f = new QGroupBox(titulo, fraTopo);
        f->setObjectName(nome);
        auto *l = new QVBoxLayout(f);
        *combo = lista(f, nomeCombo);
        (*combo)->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        l->addWidget(*combo);
        return f;
    };
    QGroupBox *fraTipo = moldura(QStringLiteral("fraCmbTipo"), QStringLiteral("Tipo de Lançamento"), &cmbTipo,
                                 QStringLiteral("cmbTipo"));
    fraCmbDC = moldura(QStringLiteral("fraCmbDC"), QStringLiteral("Receber/Restituir"), &cmbDC, QStringLiteral("cmbDC"));
    fraCmbParcelas = moldura(QStringLiteral("fraCmbParcelas"), QStringLiteral("Parcelas"), &cmbParcelas,
                             QStringLiteral("cmbParcelas"));
    fraCmbRateio = moldura(QStringLiteral("fraCmbRateio"), QStringLiteral("Rateio"), &cmbRateio,
                           QStringLiteral("cmbRateio"));
    auto *cmdAvanca = botao(fraTopo, QStringLiteral("cmdAvanca"), QStringLiteral("Avançar"));
    for (QWidget *w : std::initializer_list<QWidget *>{fraTipo, fraCmbDC, fraCmbParcelas, fraCmbRateio, cmdAvanca})
        lt->addWidget(w);
    l2->addWidget(fraTopo);

    // Premium panel.
    fraLancaCompleto = new QGroupBox(aba2);
    fraLancaCompleto->setObjectName(QStringLiteral("fraLancaCompleto"));
    auto *gc = new QGridLayout(fraLancaCompleto);
    mskPl = caixa_valor(fraLancaCompleto, QStringLiteral("mskPl"), 12);
    mskComissao = caixa_percentual(fraLancaCompleto, QStringLiteral("mskComissao"));
    mskImpostos = caixa_percentual(fraLancaCompleto, QStringLiteral("mskImpostos"));
    txtParcelas = caixa_numero(fraLancaCompleto, QStringLiteral("txtParcelas"), 2);
    mskData = caixa_data(fraLancaCompleto, QStringLiteral("mskData"));
    mskData->setRefusal(dataInvalida);
    auto *cmdData = botao_data(fraLancaCompleto, QStringLiteral("cmdData"));
    cmbProdutor = lista(fraLancaCompleto, QStringLiteral("cmbProdutor"));
    cmbSubProdutor = lista(fraLancaCompleto, QStringLiteral("cmbSubProdutor"), true);
    cmbComissoes = lista(fraLancaCompleto, QStringLiteral("cmbComissoes"), true);
    cmbTipoComissoes = lista(fraLancaCompleto, QStringLiteral("cmbTipoComissoes"), true);
    auto *fraPor = new QGroupBox(QStringLiteral("% para Corretora / % para o Produtor"), fraLancaCompleto);
    auto *lp = new QGridLayout(fraPor);
    mskPorCorretora = caixa_percentual(fraPor, QStringLiteral("mskPorCorretora"));
    mskPorProdutor = caixa_percentual(fraPor, QStringLiteral("mskPorProdutor"));
    mskPorCorretora->setField(QStringLiteral("% para Corretora"));
    mskPorProdutor->setField(QStringLiteral("% para o Produtor"));
    opt100 = new QRadioButton(QStringLiteral("% Sobre 100%"), fraPor);
    opt100->setObjectName(QStringLiteral("opt100"));
    opt0 = new QRadioButton(QStringLiteral("% da Comissão Trabalhada"), fraPor);
    opt0->setObjectName(QStringLiteral("opt0"));
    opt100->setChecked(true);
    lp->addWidget(mskPorCorretora, 0, 0);
    lp->addWidget(mskPorProdutor, 0, 1);
    lp->addWidget(opt100, 1, 0);
    lp->addWidget(opt0, 1, 1);
    cmbMotivo = lista(fraLancaCompleto, QStringLiteral("cmbMotivo"));
    cmbSubMotivo = lista(fraLancaCompleto, QStringLiteral("cmbSubMotivo"), true);
    lblSinalNegativo = rotulo(fraLancaCompleto, QStringLiteral("Sem sinal negativo"), QStringLiteral("lblSinalNegativo"));
    // The same counter is reset to 0 for the other two panels, since each has a grid layout of its
    // own.
    int r = 0;
    linha(gc, r, QStringLiteral("Valor do Prêmio Líquido:"), mskPl, lblSinalNegativo);
    linha(gc, r, QStringLiteral("% Comissão Trabalhada:"), mskComissao);
    linha(gc, r, QStringLiteral("% de Impostos retidos na fonte:"), mskImpostos);
    linha(gc, r, QStringLiteral("Qtd. de Parcelas de Comissão:"), txtParcelas);
    linha(gc, r, QStringLiteral("Data Prevista p/ Receber 1a. Parcela:"), mskData, cmdData);
    linha(gc, r, QStringLiteral("Produtor:"), cmbProdutor);
    // The frame with the shares takes a full row by itself, so r is advanced by hand here instead
    // of in linha().
    gc->addWidget(fraPor, r++, 0, 1, 3);
    linha(gc, r, QStringLiteral("Motivo do Lançamento:"), cmbMotivo);
    const auto botoesC = rodape(gc, r, QStringLiteral("cmdConfirma"), QStringLiteral("cmdCancela"),
                                QStringLiteral("cmdAjuda5"));
    cmdConfirma = botoesC[0];
    QPushButton *cmdCancela = botoesC[1];
    QPushButton *cmdAjuda5 = botoesC[2];
    gc->setColumnStretch(3, 1);
    auto *entrada = new QHBoxLayout;
    auto *paineis = new QVBoxLayout;
    paineis->addWidget(fraLancaCompleto);

    // Free-amount panel.
    fraLancaAvulso = new QGroupBox(aba2);
    fraLancaAvulso->setObjectName(QStringLiteral("fraLancaAvulso"));
    auto *ga = new QGridLayout(fraLancaAvulso);
    mskVlCorretora = caixa_valor(fraLancaAvulso, QStringLiteral("mskVlCorretora"), 12);
    mskVlProdutor = caixa_valor(fraLancaAvulso, QStringLiteral("mskVlProdutor"), 12);
    txtParcelas2 = caixa_numero(fraLancaAvulso, QStringLiteral("txtParcelas2"), 0);
    txtIniciarParcelas = caixa_numero(fraLancaAvulso, QStringLiteral("txtIniciarParcelas"), 2);
    txtIniciarParcelas->setText(QStringLiteral("1"));
    mskData2 = caixa_data(fraLancaAvulso, QStringLiteral("mskData2"));
    mskData2->setRefusal(dataInvalida);
    auto *cmdData2 = botao_data(fraLancaAvulso, QStringLiteral("cmdData2"));
    cmbProdutor2 = lista(fraLancaAvulso, QStringLiteral("cmbProdutor2"));
    cmbSubProdutor2 = lista(fraLancaAvulso, QStringLiteral("cmbSubProdutor2"), true);
    cmbMotivo2 = lista(fraLancaAvulso, QStringLiteral("cmbMotivo2"));
    cmbSubMotivo2 = lista(fraLancaAvulso, QStringLiteral("cmbSubMotivo2"), true);
    lblSinalNegativo2 = rotulo(fraLancaAvulso, QStringLiteral("Sem sinal negativo"), QStringLiteral("lblSinalNegativo2"));
    lblSinalNegativo3 = rotulo(fraLancaAvulso, QStringLiteral("Sem sinal negativo"), QStringLiteral("lblSinalNegativo3"));
    r = 0;
    linha(ga, r, QStringLiteral("Valor da Parcela de Comissão para a Corretora"), mskVlCorretora, lblSinalNegativo2);
    linha(ga, r, QStringLiteral("Valor da Parcela de Comissão para o Produtor"), mskVlProdutor, lblSinalNegativo3);
    linha(ga, r, QStringLiteral("Quantidade de Parcelas de Comissão:"), txtParcelas2);
    linha(ga, r, QStringLiteral("Iniciar lançamento na parcela nº"), txtIniciarParcelas);
    linha(ga, r, QStringLiteral("Data Prevista para Receber 1a. Parcela:"), mskData2, cmdData2);
    linha(ga, r, QStringLiteral("Produtor:"), cmbProdutor2);
    linha(ga, r, QStringLiteral("Motivo do Lançamento:"), cmbMotivo2);
    const auto botoesA = rodape(ga, r, QStringLiteral("cmdConfirma2"), QStringLiteral("cmdCancela2"),
                                QStringLiteral("cmdAjuda6"));
    cmdConfirma2 = botoesA[0];
    QPushButton *cmdCancela2 = botoesA[1];
    QPushButton *cmdAjuda6 = botoesA[2];
    ga->setColumnStretch(3, 1);
    paineis->addWidget(fraLancaAvulso);

    // Grade panel.
    fraLancaGrade = new QGroupBox(aba2);
    fraLancaGrade->setObjectName(QStringLiteral("fraLancaGrade"));
    auto *gg = new QGridLayout(fraLancaGrade);
    cmbGrade = lista(fraLancaGrade, QStringLiteral("cmbGrade"));
    cmbGRA = lista(fraLancaGrade, QStringLiteral("cmbGRA"), true);
    // Twelve rows for the months and three columns: number, brokerage percentage, producer
    // percentage. confirma_lancamento() reads the percentages back from these cells, so the table
    // carries data as well as showing it.
    mshGrade = new QTableWidget(12, 3, fraLancaGrade);
    mshGrade->setObjectName(QStringLiteral("mshGrade"));
    mshGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshGrade->setSelectionMode(QAbstractItemView::NoSelection);
    mshGrade->setFocusPolicy(Qt::NoFocus);
    mshGrade->verticalHeader()->hide();
    mshGrade->setHorizontalHeaderLabels(
        {QStringLiteral("Parcela"), QStringLiteral("% Corretora"), QStringLiteral("% Produtor")});
    // The twelve months and both percentages in sight, without a scroll bar.
    mshGrade->verticalHeader()->setDefaultSectionSize(mshGrade->fontMetrics().height() + 4);
    mshGrade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    mshGrade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mshGrade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        // The minimum size is computed from the header texts and row heights because both scroll
        // bars are off; a smaller table would cut rows or columns with no way to reach them.
        const QFontMetrics fm = mshGrade->fontMetrics();
        int largura = 2 * mshGrade->frameWidth();
        for (const QString &t : {QStringLiteral("Parcela"), QStringLiteral("% Corretora"), QStringLiteral("% Produtor")})
            largura += fm.horizontalAdvance(t) + 24;
        mshGrade->setMinimumWidth(largura);
        mshGrade->setMinimumHeight(2 * mshGrade->frameWidth() + mshGrade->horizontalHeader()->sizeHint().height()
                                   + 12 * mshGrade->verticalHeader()->defaultSectionSize());
    }
    mskPremioMensal = caixa_valor(fraLancaGrade, QStringLiteral("mskPremioMensal"), 12);
    mskImpostos3 = caixa_percentual(fraLancaGrade, QStringLiteral("mskImpostos3"));
    mskData3 = caixa_data(fraLancaGrade, QStringLiteral("mskData3"));
    mskData3->setRefusal(dataInvalida);
    auto *cmdData3 = botao_data(fraLancaGrade, QStringLiteral("cmdData3"));
    cmbProdutor3 = lista(fraLancaGrade, QStringLiteral("cmbProdutor3"));
    cmbSubProdutor3 = lista(fraLancaGrade, QStringLiteral("cmbSubProdutor3"), true);
    cmbMotivo3 = lista(fraLancaGrade, QStringLiteral("cmbMotivo3"));
    // A reason or a name is never cut, however narrow the tab.
    for (QComboBox *c : {cmbProdutor, cmbMotivo, cmbProdutor2, cmbMotivo2, cmbGrade, cmbProdutor3, cmbMotivo3})
        c->setMinimumContentsLength(c == cmbMotivo || c == cmbMotivo2 || c == cmbMotivo3 ? 22 : 16);
    cmbSubMotivo3 = lista(fraLancaGrade, QStringLiteral("cmbSubMotivo3"), true);
    r = 0;
    linha(gg, r, QStringLiteral("Grade:"), cmbGrade);
    // r is already 1 at this point, so the table stands in column 3 from the second row downwards,
    // beside the fields added next.
    gg->addWidget(mshGrade, r, 3, 7, 1);
    linha(gg, r, QStringLiteral("Valor do Prêmio Mensal:"), mskPremioMensal);
    linha(gg, r, QStringLiteral("% de Impostos retidos na fonte:"), mskImpostos3);
    linha(gg, r, QStringLiteral("Previsão para Receber 1a. Parcela:"), mskData3, cmdData3);
    linha(gg, r, QStringLiteral("Produtor:"), cmbProdutor3);
    linha(gg, r, QStringLiteral("Motivo do Lançamento:"), cmbMotivo3);
    const auto botoesG = rodape(gg, r, QStringLiteral("cmdConfirma3"), QStringLiteral("cmdCancela3"),
                                QStringLiteral("cmdAjuda7"));
    cmdConfirma3 = botoesG[0];
    QPushButton *cmdCancela3 = botoesG[1];
    QPushButton *cmdAjuda7 = botoesG[2];
    gg->setColumnStretch(4, 1);
    paineis->addWidget(fraLancaGrade);
    paineis->addStretch();
    entrada->addLayout(paineis, 3);

    // Premium instalments and production: production beside the entry
    // panel, the instalments under both.
    chkProducao = new QCheckBox(QStringLiteral("Habilitar lançamento de produção e parcelas a pagar."), aba2);
    chkProducao->setObjectName(QStringLiteral("chkProducao"));
    painel = new PainelParcelas(aba2);
    painel->hide();
    entrada->addWidget(painel->fraProducao, 1, Qt::AlignTop);
    l2->addLayout(entrada);
    l2->addWidget(chkProducao);
    l2->addWidget(painel->fraParcelas);
    // The panel asks its questions through callbacks, evaluated when it calls them. The answers
    // therefore follow the posting type chosen at that moment and not the one at construction.
    painel->inicio = [this] { return m_inicio; };
    painel->usaPremioTotal = [this] { return tipo() == Avulso; };
    // Gives the panel the confirm button of the entry panel now in use, one for each of the three
    // posting types.
    painel->confirma = [this]() -> QWidget * {
        return tipo() == Avulso ? cmdConfirma2 : (tipo() == Grade ? cmdConfirma3 : cmdConfirma);
    };

    auto *b2 = new QHBoxLayout;
    b2->addStretch();
    cmdAjuda3 = botao(aba2, QStringLiteral("cmdAjuda3"), QStringLiteral("Ajuda"));
    cmdSair3 = botao(aba2, QStringLiteral("cmdSair3"), QStringLiteral("Voltar"));
    b2->addWidget(cmdAjuda3);
    b2->addWidget(cmdSair3);
    l2->addStretch();
    l2->addLayout(b2);
    // The entry panels with twelve instalments need more height than a
    // small screen has.
    auto *rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(aba2);
    sstComissoes->addTab(rolagem, QStringLiteral("Novo Lançamento"));
    // Enter and the checks move the focus below the fold: bring it in sight.
    connect(qApp, &QApplication::focusChanged, rolagem, [rolagem](QWidget *, QWidget *agora) {
        // The signal is sent for focus changes in the whole application, so widgets outside this
        // tab are filtered out.
        if (agora && rolagem->widget()->isAncestorOf(agora))
            rolagem->ensureWidgetVisible(agora);
    });

    // Tab 3: the schedule to confirm.
    auto *aba3 = new QWidget;
    auto *l3 = new QVBoxLayout(aba3);
    lblSemConfirmacao = rotulo(aba3, QStringLiteral("Você deve entrar na guia Novo Lançamento e preencher as informações "
                                                    "solicitadas, para depois fazer a Confirmação do Lancamento."));
    lblSemConfirmacao->setWordWrap(true);
    l3->addWidget(lblSemConfirmacao);
    fraConfirma = new QGroupBox(aba3);
    fraConfirma->setObjectName(QStringLiteral("fraConfirma"));
    auto *lc = new QVBoxLayout(fraConfirma);
    mshConfirma = new QTableWidget(fraConfirma);
    mshConfirma->setObjectName(QStringLiteral("mshConfirma"));
    widgets::showCutValuesWhole(mshConfirma);
    mshConfirma->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows are selected one at a time, because the alter dialog works on the grid's current
    // row.
    mshConfirma->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshConfirma->setSelectionMode(QAbstractItemView::SingleSelection);
    mshConfirma->verticalHeader()->hide();
    lc->addWidget(mshConfirma, 1);
    lblNegativoConfirma = rotulo(fraConfirma, QStringLiteral("Obs.: Valores sem sinal negativo."),
                                 QStringLiteral("lblNegativoConfirma"));
    lc->addWidget(lblNegativoConfirma);
    auto *b3 = new QHBoxLayout;
    cmdAltera = botao(fraConfirma, QStringLiteral("cmdAltera"), QStringLiteral("Alterar"));
    auto *cmdConfirmaC = botao(fraConfirma, QStringLiteral("cmdConfirmaC"), QStringLiteral("Confirma"));
    auto *cmdCancelaC = botao(fraConfirma, QStringLiteral("cmdCancelaC"), QStringLiteral("Cancela"));
    auto *cmdAjuda4 = botao(fraConfirma, QStringLiteral("cmdAjuda4"), QStringLiteral("Ajuda"));
    for (QPushButton *b : {cmdAltera, cmdConfirmaC, cmdCancelaC, cmdAjuda4})
        b3->addWidget(b);
    lc->addLayout(b3);
    l3->addWidget(fraConfirma, 1);
    sstComissoes->addTab(aba3, QStringLiteral("&Confirma Lançamento"));

    // Help topics.
    const char *ajudas[] = {"71441", "71442", "71443", "71444", "155", "156", "157"};
    // A button is paired with its topic by position: the fifth button, cmdAjuda5, opens the fifth
    // topic, "155". Reordering one list means reordering the other.
    QList<QPushButton *> botoesAjuda{cmdAjuda1, cmdAjuda2, cmdAjuda3, cmdAjuda4, cmdAjuda5, cmdAjuda6, cmdAjuda7};
    for (int i = 0; i < 7; ++i) {
        auto *h = new QLineEdit(QString::fromLatin1(ajudas[i]), this);
        h->setObjectName(QStringLiteral("txtHelp%1").arg(i + 1));
        h->hide();
        if (i < botoesAjuda.size())
            connect(botoesAjuda[i], &QPushButton::clicked, this, [h] { Rotinas::mostra_ajuda(h->text()); });
    }

    // The entry panels and fraConfirma start explicitly hidden, because aba_mudou() takes one that
    // is not hidden as a posting in progress and holds the user on its tab.
    fraLancaCompleto->hide();
    fraLancaAvulso->hide();
    fraLancaGrade->hide();
    chkProducao->hide();
    painel->fraParcelas->hide();
    painel->fraProducao->hide();
    fraConfirma->hide();

    // Enter moves on as the panels' order says.
    for (QWidget *w : std::initializer_list<QWidget *>{mskPl, mskComissao, mskImpostos, txtParcelas, mskData,
                                                       cmbProdutor, mskPorCorretora, mskPorProdutor, cmbMotivo,
                                                       mskVlCorretora, mskVlProdutor, txtParcelas2, txtIniciarParcelas,
                                                       mskData2, cmbProdutor2, cmbMotivo2, cmbGrade, mskPremioMensal,
                                                       mskImpostos3, mskData3, cmbProdutor3, cmbMotivo3})
        w->installEventFilter(this);

    connect(cmdSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSair2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSair3, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the load step, so the handler is in place when showEvent() selects the
    // first tab; m_mudandoAba holds it back there.
    connect(sstComissoes, &QTabWidget::currentChanged, this, &frmLancaComissoes::aba_mudou);
    connect(cmdLancar, &QPushButton::clicked, this, &frmLancaComissoes::lancar);
    connect(cmdReceber, &QPushButton::clicked, this, [this] { abre_acerto(QStringLiteral("frmReceberComissao")); });
    connect(cmdPagar, &QPushButton::clicked, this, [this] { abre_acerto(QStringLiteral("frmPagarProdutor")); });
    connect(cmdAlterar, &QPushButton::clicked, this,
            [this] { abre_alteracao(QStringLiteral("frmAlteraComissaoLancada")); });
    // Both delete buttons use the same action. The last argument says which list is on screen and
    // has to be read again afterwards.
    connect(cmdExclui, &QPushButton::clicked, this,
            [this] { estorna(estorno_comissao::Acao::Exclui, QStringLiteral("Deseja excluir"), true); });
    connect(cmdEstorna, &QPushButton::clicked, this, [this] {
        estorna(estorno_comissao::Acao::EstornaRecebimento, QStringLiteral("Deseja estornar"), false);
    });
    connect(cmdExcluiRecebido, &QPushButton::clicked, this,
            [this] { estorna(estorno_comissao::Acao::Exclui, QStringLiteral("Deseja excluir"), false); });
    connect(cmdAltera, &QPushButton::clicked, this, [this] { abre_alteracao(QStringLiteral("frmAlteraComissao")); });
    // This connection precedes carrega_combos_topo(), so filling the list already sets which
    // choices are visible.
    connect(cmbTipo, &QComboBox::currentIndexChanged, this, &frmLancaComissoes::tipo_mudou);
    connect(cmdAvanca, &QPushButton::clicked, this, &frmLancaComissoes::avanca);
    connect(cmdConfirma, &QPushButton::clicked, this, &frmLancaComissoes::confirma_premio);
    connect(cmdConfirma2, &QPushButton::clicked, this, &frmLancaComissoes::confirma_avulso);
    connect(cmdCancela, &QPushButton::clicked, this, &frmLancaComissoes::cancela_painel);
    connect(cmdCancela2, &QPushButton::clicked, this, &frmLancaComissoes::cancela_painel);
    connect(cmdConfirma3, &QPushButton::clicked, this, &frmLancaComissoes::confirma_grade);
    connect(cmdCancela3, &QPushButton::clicked, this, &frmLancaComissoes::cancela_painel);
    connect(cmdData3, &QToolButton::clicked, this, [this] { escolhe_data(mskData3); });
    // The activated signal comes from the user's choice and not from setCurrentIndex(). That is
    // why avanca() calls atualiza_visaograde() itself after selecting the first grade.
    connect(cmbGrade, &QComboBox::activated, this, &frmLancaComissoes::atualiza_visaograde);
    connect(cmdCancelaC, &QPushButton::clicked, this, &frmLancaComissoes::cancela_confirmacao);
    connect(cmdConfirmaC, &QPushButton::clicked, this, &frmLancaComissoes::grava);
    connect(cmdData, &QToolButton::clicked, this, [this] { escolhe_data(mskData); });
    connect(cmdData2, &QToolButton::clicked, this, [this] { escolhe_data(mskData2); });
    // A change of producer by the user proposes that producer's shares again. Selections made by
    // the code do not arrive here.
    connect(cmbProdutor, &QComboBox::activated, this, &frmLancaComissoes::rateio_comissoes);
    // The panel's two frames follow the check box as a pair, the instalments and the production.
    connect(chkProducao, &QCheckBox::toggled, this, [this](bool marcado) {
        painel->fraParcelas->setVisible(marcado);
        painel->fraProducao->setVisible(marcado);
    });

    // Rows of other windows are only reached when those windows exist.
    cmdReceber->setEnabled(janelas::existe(QStringLiteral("frmReceberComissao")));
    cmdPagar->setEnabled(janelas::existe(QStringLiteral("frmPagarProdutor")));

    // Load.
    for (db::DataControl *d : findChildren<db::DataControl *>()) {
        // Any data control that cannot open the database ends the load, before a query is tried.
        if (!d->setDatabaseName(Rotinas::wc_caminho_dados)) {
            ui::erroLeitura(this, d->lastError());
            m_semSeguro = true;
            return;
        }
    }
    dtaSeguros->setRecordSource(QStringLiteral("select * from seguros where codigo = ?"),
                                {qint64(Rotinas::wn_codseguro)});
    // A failed read and a policy that does not exist are handled alike: the remaining setup is
    // left out and showEvent() closes the window.
    if (!dtaSeguros->refresh() || dtaSeguros->recordCount() == 0) {
        m_semSeguro = true;
        return;
    }
    // The policy's start date is kept for the instalment panel, which asks for it through its
    // inicio callback.
    m_inicio = db::dateFromStorageValue(dtaSeguros->value(QStringLiteral("inicio")));
    dtaClientes->setRecordSource(QStringLiteral("select * from clientes where codigo = ?"),
                                 {dtaSeguros->value(QStringLiteral("cliente"))});
    // A line's reasons in their stored order.
    dtaMotivos->setRecordSource(QStringLiteral("select * from motivos where ramo = ? order by codigo"),
                                {dtaSeguros->value(QStringLiteral("ramo"))});
    dtaParametros->setRecordSource(QStringLiteral("select * from parametros"));
    for (db::DataControl *d : {dtaClientes, dtaMotivos, dtaParametros}) {
        // A failed reference read is reported to m_leitura and the window still opens. grava()
        // consults m_leitura before it stores a posting.
        if (!d->refresh())
            m_leitura.failed(this, d->lastError());
    }
    // Read anew by the instalment panel each time a posting starts.
    dtaFormaPagto->setRecordSource(QStringLiteral("select * from formapagto order by descricao collate ptbr, codigo"));
    // Both grids are bound to the same data control. They cannot hold different rows at one time,
    // so switching tabs has to read the list again.
    dbgComissoes->setDataControl(dtaComissoes);
    dbgRecebido->setDataControl(dtaComissoes);
    // Moving to another row updates the producer line at the top. monta_lista() calls the method
    // directly as well, after a new read.
    connect(dtaComissoes, &db::DataControl::currentChanged, this, &frmLancaComissoes::mostra_produtor);
    carrega_combos_topo();
}

frmLancaComissoes::~frmLancaComissoes() = default;

// Adds the choices in the positions that the Tipo and Rateio enums, restituir() and avanca() test
// by index; changing the order changes what a posting means.
void frmLancaComissoes::carrega_combos_topo()
{
    cmbDC->clear();
    cmbDC->addItems({QStringLiteral("Comissão a Receber"), QStringLiteral("Comissão a Restituir")});
    cmbParcelas->clear();
    cmbParcelas->addItems({QStringLiteral("Comissão Antecipada"), QStringLiteral("Comissão Parcelada")});
    cmbTipo->clear();
    cmbTipo->addItems({QStringLiteral("Pelo Prêmio Líquido"), QStringLiteral("Lançamento Avulso")});
    const int ramo = dtaSeguros->value(QStringLiteral("ramo")).toInt();
    // The grade entry is added last, so the other two keep positions 0 and 1. For other values of
    // ramo position 2 does not exist and tipo() cannot return Grade.
    if (ramo == 4 || ramo == 6 || ramo == 7 || ramo == 8)
        cmbTipo->addItem(QStringLiteral("Grade de Comissão"));
    cmbRateio->clear();
    cmbRateio->addItems({QStringLiteral("Só Corretora"), QStringLiteral("Só Produtor"),
                         QStringLiteral("Corretora e Produtor")});
    for (QComboBox *c : {cmbDC, cmbParcelas, cmbTipo, cmbRateio})
        c->setCurrentIndex(0);
}

// The labels and the first list are filled on the first show alone; wl_primeira makes later shows
// return early.
void frmLancaComissoes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!wl_primeira)
        return;
    wl_primeira = false;
    if (m_semSeguro) {
        Rotinas::mensagem_aviso(QStringLiteral("Seguro não encontrado."));
        // The close is queued to run from the event loop, once the show event under way has
        // finished.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // The flag keeps aba_mudou() from reading the list at this point, since monta_receber() reads
    // it a few lines below.
    m_mudandoAba = true;
    sstComissoes->setCurrentIndex(0);
    m_mudandoAba = false;
    lblCliente->setText(dtaClientes->text(QStringLiteral("nome")));
    lblSeguro->setText(dtaSeguros->text(QStringLiteral("modelo")) + QStringLiteral("  ")
                       + dtaSeguros->text(QStringLiteral("placa")));
    monta_receber();
}

void frmLancaComissoes::monta_receber()
{
    monta_lista(true);
}

void frmLancaComissoes::monta_recebido()
{
    monta_lista(false);
}

// Reads one of the two lists into the shared data control, then shows its grid, its producer line
// and its totals. The actions on a row use the control's current record, so after a change this
// has to run for the tab on screen.
void frmLancaComissoes::monta_lista(bool abertos)
{
    const Estado estado = abertos ? Estado::EmAberto : Estado::Quitada;
    // The first seven columns are the ones displayed, in grid order. The rest serve the code:
    // vlpro and codprodutor for the producer line, the aliases dtvenc, vlcorr and vlpro for the
    // alter dialog's update. The left join keeps commissions whose reason no longer exists, and
    // codcomissao settles the order among equal due dates.
    dtaComissoes->setRecordSource(
        QStringLiteral("select vencimento as dtvenc, parcela, moeda(vlcorretora) as mostravlcorr, "
                       "moeda(vlprodutor) as mostravlpro, dtrecebe as dtrec, dtpaga as dtpag, "
                       "motivos.motivo as motivo_motivos, comissoes.motivo as motivo_comissoes, "
                       "comissoes.ramo as ramo_comissoes, vlcorretora as vlcorr, vlprodutor as vlpro, "
                       "comissoes.cliente as comissoes_cliente, comissoes.seguro as comissoes_seguro, "
                       "comissoes.seguradora as seguradora_comissoes, * "
                       "from comissoes left join motivos on comissoes.motivo = motivos.codigo "
                       "where comissoes.codseguro = ? and ")
            + estados_comissao::condicao(estado, QStringLiteral("comissoes"))
            + QStringLiteral(" order by comissoes.vencimento, comissoes.codcomissao"),
        {dtaSeguros->value(QStringLiteral("codigo"))});
    // A failed read warns the user, and the method still goes on to set up the grid and the
    // totals.
    if (!dtaComissoes->refresh())
        Rotinas::mensagem_aviso(QStringLiteral("Não foi possível ler as comissões deste seguro."));
    monta_grade(abertos ? dbgComissoes : dbgRecebido);
    const QString corretora = total(QStringLiteral("vlcorretora"), abertos);
    mostra_produtor();
    (abertos ? lbltotcorretora_receber : lbltotcorretora_recebido)->setText(corretora);
    (abertos ? lbltotprodutor_receber : lbltotprodutor_recebido)->setText(total(QStringLiteral("vlprodutor"), abertos));
}

// Adds up one amount column in whole cents, with the same state condition as the list, so the
// total covers the rows listed. The column name is put into the SQL text and must come from the
// code, as it does in both calls.
QString frmLancaComissoes::total(const QString &coluna, bool abertos)
{
    const QVariant soma = dtaComissoes->connection().scalar(
        QStringLiteral("select sum(centavos(%1)) from comissoes where codseguro = ? and ").arg(coluna)
            + estados_comissao::condicao(abertos ? Estado::EmAberto : Estado::Quitada),
        {dtaSeguros->value(QStringLiteral("codigo"))});
    // SUM over no rows is null in SQL, so a list without commissions shows an empty total instead
    // of 0,00.
    return soma.isNull() ? QString() : money::format(soma.toLongLong());
}

void frmLancaComissoes::mostra_produtor()
{
    if (!ui::linhaPresente(*dtaComissoes)) {
        lblProdutor->clear();
        return;
    }
    // An amount that comes to 0 cents means the producer has no part in this commission, so no
    // name is looked up.
    if (money::fromReal(dtaComissoes->value(QStringLiteral("vlpro"))) == 0) {
        lblProdutor->setText(QStringLiteral("Comissão só da Corretora"));
        return;
    }
    const QVariant nome = dtaComissoes->connection().scalar(QStringLiteral("select nome from produtores where codigo = ?"),
                                                            {dtaComissoes->value(QStringLiteral("codprodutor"))});
    // An unknown producer shows nothing rather than another's name.
    lblProdutor->setText(nome.isValid() ? QStringLiteral("Produtor: ") + nome.toString() : QString());
}

// Holds the user on the tab of a posting in progress, and otherwise reads the list of the tab just
// opened. The third and fourth tabs need no read.
void frmLancaComissoes::aba_mudou(int aba)
{
    if (m_mudandoAba)
        return;
    m_mudandoAba = true;
    // isHidden() tells whether the frame was hidden by the code. isVisible() would not do, because
    // a frame on a tab that is not current is invisible even when a posting is open. The
    // confirmation is tested first, so it wins over the entry panels.
    if (!fraConfirma->isHidden()) {
        sstComissoes->setCurrentIndex(3);
    } else if (!fraLancaCompleto->isHidden() || !fraLancaAvulso->isHidden() || !fraLancaGrade->isHidden()) {
        sstComissoes->setCurrentIndex(2);
    } else if (aba == 0) {
        monta_receber();
    } else if (aba == 1) {
        monta_recebido();
    }
    m_mudandoAba = false;
}

// Starts from the first entry of each choice, so nothing from an earlier posting carries over, and
// shows the tab where avanca() is pressed.
void frmLancaComissoes::lancar()
{
    for (QComboBox *c : {cmbTipo, cmbDC, cmbParcelas, cmbRateio})
        c->setCurrentIndex(0);
    sstComissoes->setCurrentIndex(2);
}

int frmLancaComissoes::tipo() const
{
    return cmbTipo->currentIndex();
}

// Index 1 is "Comissão a Restituir". The result means nothing for a grade posting, whose list is
// hidden, so callers test the type first.
bool frmLancaComissoes::restituir() const
{
    return cmbDC->currentIndex() == 1;
}

void frmLancaComissoes::tipo_mudou()
{
    // A grade posting hides these choices: its split comes from the grade's percentages and it is
    // treated as a receipt.
    const bool grade = tipo() == 2;
    fraCmbDC->setVisible(!grade);
    fraCmbParcelas->setVisible(!grade);
    fraCmbRateio->setVisible(!grade);
}

// Clears what an earlier posting left in the entry boxes. It has to run before avanca() fills in
// fixed shares, instalment counts and zeros, or it would erase them.
void frmLancaComissoes::limpa_variaveis()
{
    for (QLineEdit *c : std::initializer_list<QLineEdit *>{mskPl, mskComissao, mskImpostos, txtParcelas,
                                                           mskPorCorretora, mskPorProdutor, mskVlCorretora,
                                                           mskVlProdutor, txtParcelas2, mskPremioMensal})
        c->clear();
    mskData->clear();
    mskData2->clear();
    mskData3->clear();
    txtIniciarParcelas->setText(QStringLiteral("1"));
}

// Turns the four choices into an open entry panel. The checks and reads come first, and a refusal
// returns before the top frame is locked, so the user can change the choices and press again. The
// grade posting has a branch of its own that ends in a return; the other two types share the rest.
void frmLancaComissoes::avanca()
{
    for (QComboBox *c : {cmbTipo, cmbDC, cmbParcelas, cmbRateio}) {
        // A list without a selection gives -1, which none of the tests below expect, so it falls
        // back to the first entry.
        if (c->currentIndex() < 0)
            c->setCurrentIndex(0);
    }
    const bool avulso = tipo() == Avulso;
    const int rateio = cmbRateio->currentIndex();
    db::Connection &c = dtaProdutores->connection();

    // Reference rows the posting needs, checked before anything changes.
    if (dtaMotivos->recordCount() <= Rotinas::wn_motivo_inicial) {
        // The initial reason is a position in the list, so there must be more reasons than its
        // value. With wn_motivo_inicial at 2, three reasons pass and two are refused.
        Rotinas::mensagem_aviso(QStringLiteral("Não há motivos de lançamento suficientes cadastrados para este ramo de "
                                               "seguro. O lançamento não pode ser feito."));
        return;
    }
    if (tipo() == Grade) {
        // The source is set again on each pass because atualiza_visaograde() narrows the same data
        // control to a single grade.
        dtaGrades->setRecordSource(QStringLiteral("select * from grades where ramo = ? order by descricao collate ptbr, codigo"),
                                   {dtaSeguros->text(QStringLiteral("ramo"))});
        if (!dtaGrades->refresh()) {
            m_leitura.failed(this, dtaGrades->lastError());
            return;
        }
        if (dtaGrades->recordCount() == 0) {
            Rotinas::mensagem_aviso(QStringLiteral(
                "Não há grades de comissão cadastradas para este ramo de seguro. Entre na opção CADASTROS "
                "AUXILIARES/GRADES DE COMISSÃO no menu principal, e cadastre pelo menos uma grade de comissão para o "
                "ramo."));
            return;
        }
        // atualiza_visaograde() changes the split to suit the grade, so the user's choice is
        // remembered in case the panel cannot open.
        const int rateioAntes = cmbRateio->currentIndex();
        // The names and codes go into two lists kept in step; the hidden one supplies the code of
        // the grade chosen.
        widgets::fillComboPair(cmbGrade, cmbGRA, dtaGrades, QStringLiteral("descricao"), QStringLiteral("codigo"));
        cmbGrade->setCurrentIndex(0);
        atualiza_visaograde();
        // No producer can be offered for this grade. atualiza_visaograde() has already told the
        // user, so here the split is put back and the panel stays closed.
        if (cmbProdutor3->count() == 0) {
            cmbRateio->setCurrentIndex(rateioAntes);
            return;
        }
        carrega_combos3();
        limpa_variaveis();
        // The choices stay locked while the panel is open, because later steps read them again:
        // confirma_lancamento() and grava() both look at the type and direction.
        fraTopo->setEnabled(false);
        cmdSair3->hide();
        cmdAjuda3->hide();
        fraLancaCompleto->hide();
        fraLancaAvulso->hide();
        fraLancaGrade->show();
        // The total premium box belongs to free amounts; a grade has its monthly premium instead.
        painel->mostra_premio_total(false);
        painel->cmbQtdParcelas->setEnabled(true);
        painel->cabecalhos(QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Forma de Pagamento"));
        mskPremioMensal->setFocus();
        mostra_producao();
        return;
    }
    // A split that pays a producer needs at least one producer who is not the brokerage itself.
    // Asking first gives a message about the missing registration and not just an empty list.
    if (rateio != SoCorretora
        && c.scalar(QStringLiteral("select count(*) from produtores where not (")
                    + QString::fromLatin1(db::BrokerageProducerCondition) + u')')
                   .toLongLong()
            == 0) {
        Rotinas::mensagem_aviso(QStringLiteral("Não pode haver comissão para produtor, pois não há nenhum produtor "
                                               "cadastrado. Entre na opção produtores no menu principal e cadastre "
                                               "um produtor !"));
        return;
    }
    const QVariant produtorSeguro = dtaSeguros->value(QStringLiteral("produtor"));
    const QVariant corretoraDoSeguro =
        c.scalar(QStringLiteral("select corretora from produtores where codigo = ?"), {produtorSeguro});
    // A producer code that is not found gives an empty text, which differs from "1", so the policy
    // is then treated as belonging to a producer.
    const bool seguroDaCorretora = corretoraDoSeguro.toString() == QStringLiteral("1");
    // Who can be chosen depends on the split. With the brokerage alone, it is the brokerage's own
    // row; with a producer's share on a policy of the brokerage, the other producers by name; on
    // another producer's policy, that producer and nobody else.
    if (rateio == SoCorretora) {
        dtaProdutores->setRecordSource(QStringLiteral("select * from produtores where ")
                                       + QString::fromLatin1(db::BrokerageProducerCondition));
    } else if (seguroDaCorretora) {
        dtaProdutores->setRecordSource(QStringLiteral("select * from produtores where not (")
                                       + QString::fromLatin1(db::BrokerageProducerCondition)
                                       + QStringLiteral(") order by nome collate ptbr, codigo"));
    } else {
        dtaProdutores->setRecordSource(QStringLiteral("select * from produtores where codigo = ?"), {produtorSeguro});
    }
    if (!dtaProdutores->refresh()) {
        m_leitura.failed(this, dtaProdutores->lastError());
        return;
    }
    // Checked before the boxes are cleared and the top frame is locked, since carrega_combos()
    // would have no producer to offer. The message depends on which of the two was looked for.
    if (dtaProdutores->recordCount() == 0) {
        Rotinas::mensagem_aviso(rateio == SoCorretora
                                    ? QStringLiteral("A corretora não está no cadastro de produtores. Grave os "
                                                     "parâmetros da corretora antes de lançar comissões.")
                                    : QStringLiteral("O produtor deste seguro não está cadastrado. Corrija o produtor "
                                                     "do seguro antes de lançar comissões."));
        return;
    }

    limpa_variaveis();
    // From here on the panel is open and the choices are locked; volta_a_escolha() undoes this and
    // shows the two buttons again.
    fraTopo->setEnabled(false);
    cmdSair3->hide();
    cmdAjuda3->hide();
    // In a refund the amounts are typed without a sign and grava() applies the direction, hence
    // the notes beside the amount boxes.
    const bool devolve = restituir();
    for (QLabel *l : {lblSinalNegativo, lblSinalNegativo2, lblSinalNegativo3})
        l->setVisible(devolve);
    fraLancaCompleto->setVisible(!avulso);
    fraLancaAvulso->setVisible(avulso);
    const bool antecipada = cmbParcelas->currentIndex() == 0;
    for (widgets::CountBox *t : {txtParcelas, txtParcelas2}) {
        // An advance commission has one instalment, so the count is filled with 1 and made
        // read-only. For a commission in instalments it starts blank, and the confirm step insists
        // on a number.
        t->setText(antecipada ? QStringLiteral("1") : QString());
        t->setReadOnly(antecipada);
    }
    carrega_combos(avulso);
    // The number of premium instalments cannot be changed in a refund, and proximo() passes over
    // that list when it is disabled.
    painel->cmbQtdParcelas->setEnabled(!devolve);
    if (devolve)
        painel->cabecalhos(QStringLiteral("Data"), QStringLiteral("Valor a Receber"),
                           QStringLiteral("Forma de Recebimento"));
    else
        painel->cabecalhos(QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Forma de Pagamento"));
    painel->mostra_premio_total(avulso);

    switch (rateio) {
    case SoCorretora:
    case SoProdutor: {
        const bool corretora = rateio == SoCorretora;
        opt100->setChecked(true);
        // With one party alone the shares are fixed at 100,00 and 0,00, that is 10000 and 0
        // hundredths. They add up to the 10000 that confirma_premio() requires, and the boxes are
        // disabled so that they stay so.
        mskPorCorretora->setUnits(corretora ? 10000 : 0);
        mskPorProdutor->setUnits(corretora ? 0 : 10000);
        mskPorCorretora->setEnabled(false);
        mskPorProdutor->setEnabled(false);
        opt0->setEnabled(false);
        // For free amounts the party outside the split gets 0 in a disabled box. The zero matters:
        // confirma_avulso() refuses a blank amount, and the user could not type into that box.
        mskVlCorretora->setEnabled(corretora);
        mskVlProdutor->setEnabled(!corretora);
        (corretora ? mskVlProdutor : mskVlCorretora)->setUnits(0);
        break;
    }
    default:
        // The boxes are enabled before rateio_comissoes() is called, because that method returns
        // at once while the producer's share box is disabled.
        for (QWidget *w : std::initializer_list<QWidget *>{mskPorCorretora, mskPorProdutor, mskVlCorretora,
                                                           mskVlProdutor, opt0})
            w->setEnabled(true);
        rateio_comissoes();
        break;
    }
    const QVariant impostos = dtaParametros->value(QStringLiteral("impostos"));
    // A percentage kept in single precision shows its own digits, not the
    // noise a six-character box would cut.
    mskImpostos->setSingle(impostos);

    // The focus goes to the first box that can be filled in: the net premium, or for free amounts
    // whichever amount box is enabled.
    QWidget *foco = !avulso ? static_cast<QWidget *>(mskPl)
                            : (mskVlCorretora->isEnabled() ? mskVlCorretora : mskVlProdutor);
    foco->setFocus();
    mskImpostos3->setText(mskImpostos->text());
    mostra_producao();
}

// Applies the stored default for production. The frames are set explicitly because setChecked()
// emits toggled only when the state changes; an unchecked box set to unchecked would leave them as
// they were.
void frmLancaComissoes::mostra_producao()
{
    chkProducao->show();
    const bool producao = dtaParametros->text(QStringLiteral("habilitaproducao")) == QStringLiteral("S");
    chkProducao->setChecked(producao);
    painel->fraParcelas->setVisible(producao);
    painel->fraProducao->setVisible(producao);
}

// Shows the chosen grade's percentages, derives the split from them and loads the producers who
// may receive it. It runs for the first grade from avanca() and again whenever the user picks
// another.
void frmLancaComissoes::atualiza_visaograde()
{
    cmbGRA->setCurrentIndex(cmbGrade->currentIndex());
    // This replaces the list of grades in the data control with one row, which is possible because
    // the names and codes are already in the two combos.
    dtaGrades->setRecordSource(QStringLiteral("select * from grades where codigo = ?"), {cmbGRA->currentText()});
    if (!dtaGrades->refresh())
        m_leitura.failed(this, dtaGrades->lastError());
    // The grade's percentages in hundredths of a point.
    qint64 totalCorretora = 0;
    qint64 totalProdutor = 0;
    for (int m = 1; m <= 12; ++m) {
        // The month is padded to two digits to form the column name: month 3 reads porc03 and
        // porp03, month 12 reads porc12 and porp12.
        const qint64 pc = money::fromSingle(dtaGrades->value(QStringLiteral("porc%1").arg(m, 2, 10, QChar(u'0'))));
        const qint64 pp = money::fromSingle(dtaGrades->value(QStringLiteral("porp%1").arg(m, 2, 10, QChar(u'0'))));
        // Column 0 keeps the month number, and the other two are overwritten with the percentages.
        // The table takes ownership of the new item and deletes the one it replaces.
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(QString::number(m));
            if (c > 0)
                poe_centavos(item, c == 1 ? pc : pp);
            item->setTextAlignment(Qt::AlignCenter);
            mshGrade->setItem(m - 1, c, item);
        }
        totalCorretora += pc;
        totalProdutor += pp;
    }
    // The sums are used to see which party the grade pays. The split is hidden for a grade but
    // still counts: confirma_lancamento() hides amount columns by it. When both sums are zero it
    // stays as it was.
    if (totalCorretora != 0 && totalProdutor == 0)
        cmbRateio->setCurrentIndex(SoCorretora);
    else if (totalCorretora == 0 && totalProdutor != 0)
        cmbRateio->setCurrentIndex(SoProdutor);
    else if (totalCorretora != 0 && totalProdutor != 0)
        cmbRateio->setCurrentIndex(CorretoraEProdutor);

    db::Connection &c = dtaProdutores->connection();
    const QVariant produtorSeguro = dtaSeguros->value(QStringLiteral("produtor"));
    const bool seguroDaCorretora =
        c.scalar(QStringLiteral("select corretora from produtores where codigo = ?"), {produtorSeguro}).toString()
        == QStringLiteral("1");
    const QString corretora = QString::fromLatin1(db::BrokerageProducerCondition);
    // The rule matches the one in avanca(), with the grade's producer percentages in place of the
    // chosen split: no producer percentage means the brokerage's own row.
    if (totalProdutor == 0)
        dtaProdutores->setRecordSource(QStringLiteral("select * from produtores where ") + corretora);
    else if (seguroDaCorretora)
        dtaProdutores->setRecordSource(QStringLiteral("select * from produtores where not (") + corretora
                                       + QStringLiteral(") order by nome collate ptbr, codigo"));
    else
        dtaProdutores->setRecordSource(QStringLiteral("select * from produtores where codigo = ?"), {produtorSeguro});
    if (!dtaProdutores->refresh())
        m_leitura.failed(this, dtaProdutores->lastError());
    widgets::fillComboPair(cmbProdutor3, cmbSubProdutor3, dtaProdutores, QStringLiteral("nome"),
                           QStringLiteral("codigo"));
    // With no producer the index becomes -1. The warning below then explains which registration is
    // missing, and both avanca() and confirma_grade() refuse to go on while the list is empty.
    cmbProdutor3->setCurrentIndex(cmbProdutor3->count() > 0 ? 0 : -1);
    cmbSubProdutor3->setCurrentIndex(cmbSubProdutor3->count() > 0 ? 0 : -1);
    if (cmbProdutor3->count() == 0)
        Rotinas::mensagem_aviso(totalProdutor == 0 || !seguroDaCorretora
                                    ? (totalProdutor == 0
                                           ? QStringLiteral("A corretora não está no cadastro de produtores. Grave os "
                                                            "parâmetros da corretora antes de lançar comissões.")
                                           : QStringLiteral("O produtor deste seguro não está cadastrado. Corrija o "
                                                            "produtor do seguro antes de lançar comissões."))
                                    : QStringLiteral("Não pode haver comissão para produtor, pois não há nenhum "
                                                     "produtor cadastrado. Entre na opção produtores no menu principal "
                                                     "e cadastre um produtor !"));
}

// Fills the grade panel's reasons and production. The producer list is not touched here, since
// atualiza_visaograde() has already loaded it.
void frmLancaComissoes::carrega_combos3()
{
    widgets::fillComboPair(cmbMotivo3, cmbSubMotivo3, dtaMotivos, QStringLiteral("motivo"), QStringLiteral("codigo"));
    // The bound keeps the initial reason inside the list: with five reasons the position lies
    // between 0 and 4. The hidden code list is matched to it in grava().
    cmbMotivo3->setCurrentIndex(qBound(0, Rotinas::wn_motivo_inicial, cmbMotivo3->count() - 1));
    cmbSubMotivo3->setCurrentIndex(0);
    if (!painel->carrega_producao(dtaFormaPagto))
        m_leitura.failed(this, dtaFormaPagto->lastError());
    // A grade covers twelve months, so the proposal is the twelfth entry of the instalment list
    // with one production row per instalment. These follow carrega_producao(), so that what it
    // sets does not replace them.
    painel->cmbQtdParcelas->setCurrentIndex(11);
    painel->optProducaoParcelada->setChecked(true);
}

// Checks the panel from top to bottom and stops at the first failure, with the focus on the box
// concerned. The box checks come first, so the later tests work on entries those accepted.
void frmLancaComissoes::confirma_grade()
{
    if (!widgets::checkBoxes(fraLancaGrade))
        return;
    if (em_branco(mskPremioMensal))
        return recusa(mskPremioMensal, QStringLiteral("Valor do prêmio mensal deve ser informado !"));
    if (fora_de_0_a_100(mskImpostos3))
        return recusa(mskImpostos3, QStringLiteral("% de Impostos retidos na fonte deve ser de 0 a 100 % !"));
    if (const QString aviso = limites::confere_data(mskData3->text(), dataInvalida);
        !aviso.isEmpty())
        return recusa(mskData3, aviso);
    // The user may have moved to a grade for which no producer is found after the panel opened, so
    // the list is tested again here. The focus goes to the grade, where another can be chosen.
    if (cmbProdutor3->count() == 0)
        return recusa(cmbGrade, QStringLiteral("Não pode haver comissão para produtor, pois não há nenhum produtor "
                                              "cadastrado. Entre na opção produtores no menu principal e cadastre "
                                              "um produtor !"));
    conclui_entrada();
}

// Fills the lists of the premium or the free-amount panel from the producers and reasons already
// read. avanca() makes sure beforehand that both have rows.
void frmLancaComissoes::carrega_combos(bool avulso)
{
    QComboBox *produtor = avulso ? cmbProdutor2 : cmbProdutor;
    QComboBox *subProdutor = avulso ? cmbSubProdutor2 : cmbSubProdutor;
    QComboBox *motivo = avulso ? cmbMotivo2 : cmbMotivo;
    QComboBox *subMotivo = avulso ? cmbSubMotivo2 : cmbSubMotivo;
    for (QComboBox *c : {produtor, subProdutor, cmbComissoes, cmbTipoComissoes})
        c->clear();
    // One pass adds to four lists, so the same index finds a producer's name, code, percentage and
    // type. rateio_comissoes() and grava() depend on this; the lists must not be sorted
    // separately.
    for (dtaProdutores->moveFirst(); !dtaProdutores->eof(); dtaProdutores->moveNext()) {
        produtor->addItem(dtaProdutores->text(QStringLiteral("nome")));
        subProdutor->addItem(dtaProdutores->text(QStringLiteral("codigo")));
        // Files older than the producers' terms read as having none.
        // The percentage in hundredths of a point rides with its text.
        const qint64 porcomissao = money::fromSingle(dtaProdutores->value(QStringLiteral("porcomissao")));
        // The number is stored as item data beside its text, so it can be used later without
        // parsing the formatted percentage.
        cmbComissoes->addItem(money::format(porcomissao), porcomissao);
        cmbTipoComissoes->addItem(texto_numero(dtaProdutores->value(QStringLiteral("tipocomissao")).toDouble()));
    }
    dtaProdutores->moveFirst();
    for (QComboBox *c : {produtor, subProdutor, cmbComissoes, cmbTipoComissoes})
        c->setCurrentIndex(0);
    motivo->clear();
    subMotivo->clear();
    for (dtaMotivos->moveFirst(); !dtaMotivos->eof(); dtaMotivos->moveNext()) {
        motivo->addItem(dtaMotivos->text(QStringLiteral("motivo")));
        subMotivo->addItem(dtaMotivos->text(QStringLiteral("codigo")));
    }
    dtaMotivos->moveFirst();
    motivo->setCurrentIndex(qBound(0, Rotinas::wn_motivo_inicial, motivo->count() - 1));
    // The code list stays at its first entry, even when the reason shown is another. It gets the
    // right index in grava(), just before the code is read.
    subMotivo->setCurrentIndex(0);
    if (!painel->carrega_producao(dtaFormaPagto))
        m_leitura.failed(this, dtaFormaPagto->lastError());
}

// Proposes the shares from the chosen producer's terms. It applies when both parties take part and
// the share boxes are open, and it replaces what was typed in them. It runs when the panel opens,
// when the user picks a producer and when the commission box loses the focus.
void frmLancaComissoes::rateio_comissoes()
{
    if (cmbRateio->currentIndex() != CorretoraEProdutor || !mskPorProdutor->isEnabled())
        return;
    const int i = cmbProdutor->currentIndex();
    // These two lists were filled in the producers' order, so the producer's index selects that
    // producer's percentage and type.
    cmbComissoes->setCurrentIndex(i);
    cmbTipoComissoes->setCurrentIndex(i);
    const qint64 percentual = cmbComissoes->currentData().toLongLong();
    // A producer without a percentage gives nothing to propose: the boxes are left blank and the
    // user has to fill them in, since confirma_premio() refuses blanks.
    if (percentual == 0) {
        mskPorCorretora->clear();
        mskPorProdutor->clear();
        opt100->setChecked(true);
        return;
    }
    // For type "1" the percentage is a part of 100. A producer with 40,00 has 4000 units, and the
    // brokerage gets 10000 - 4000 = 6000, that is 60,00.
    if (cmbTipoComissoes->currentText() == QStringLiteral("1")) {
        mskPorProdutor->setUnits(percentual);
        mskPorCorretora->setUnits(10000 - percentual);
        opt100->setChecked(true);
        return;
    }
    // For other types the percentage is in points of the commission itself. With a commission of
    // 20,00 and a producer at 5,00, the brokerage gets 2000 - 500 = 1500, that is 15,00.
    const qint64 comissao = mskComissao->units().value_or(0);
    if (comissao != 0) {
        mskPorProdutor->setUnits(percentual);
        mskPorCorretora->setUnits(comissao - percentual);
    } else {
        // No commission has been typed yet, so the difference cannot be worked out. The boxes stay
        // blank until leaving the commission box runs this again.
        mskPorCorretora->clear();
        mskPorProdutor->clear();
    }
    opt0->setChecked(true);
}

void frmLancaComissoes::escolhe_data(MaskedBox *caixa)
{
    // The shared string is emptied first, so an old choice is not taken for a new one when the
    // calendar is closed without choosing.
    Rotinas::wc_data_escolhida.clear();
    frmCalendario calendario(this);
    ui::execModal(&calendario);
    if (!Rotinas::wc_data_escolhida.isEmpty())
        caixa->setText(Rotinas::wc_data_escolhida);
}

// The common end of the three confirm methods. The production is checked first when it is enabled,
// then the defaults are stored, then the schedule is shown. A failure at one step leaves the entry
// panel open.
void frmLancaComissoes::conclui_entrada()
{
    if (chkProducao->isChecked() && !painel->consiste_producao())
        return;
    if (grava_padroes())
        confirma_lancamento();
}

// Stores the tax percentage and the production choice as defaults for later postings. This happens
// before the schedule is confirmed, so the new defaults remain even if the user then cancels the
// posting.
bool frmLancaComissoes::grava_padroes()
{
    QVariantMap valores;
    // Free amounts have no tax percentage of their own, so that default is left alone for them.
    if (tipo() != Avulso) {
        widgets::AmountBox *impostos = tipo() == Grade ? mskImpostos3 : mskImpostos;
        valores.insert(QStringLiteral("impostos"), money::toReal(impostos->unitsOrZero().value_or(0)));
    }
    valores.insert(QStringLiteral("habilitaproducao"),
                   chkProducao->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    // Only a default changed here is written, compared first with the
    // value this window read: another workstation's change is refused.
    for (auto it = valores.begin(); it != valores.end();) {
        const QVariant lido = dtaParametros->value(it.key());
        // Percentages are real numbers and are compared with a tolerance. Adding 1.0 to both sides
        // is needed because qFuzzyCompare() is relative and does not work near zero. A null counts
        // as different, so even a percentage of 0 is written the first time.
        const bool igual = it.key() == QLatin1String("impostos")
            ? !lido.isNull() && qFuzzyCompare(1.0 + lido.toDouble(), 1.0 + it.value().toDouble())
            : lido.toString() == it.value().toString();
        // erase() returns the entry after the one removed, so the loop has no other step. What is
        // left in the map is what changed.
        it = igual ? valores.erase(it) : std::next(it);
    }
    // With nothing changed no write takes place, and the method succeeds.
    if (!valores.isEmpty()
        && !dtaParametros->updateLoaded(valores, QStringLiteral("Os parâmetros de lançamento foram alterados"))) {
        // After a refusal the parameters are read again through the callback, so the next Confirma
        // compares with the current values.
        ui::recusaGravacao(this, dtaParametros->lastError(), dtaParametros->refusedAsChanged(),
                           [this] { dtaParametros->refresh(); });
        return false;
    }
    return true;
}

// Checks the premium panel in the order of its fields and stops at the first failure. Presence is
// tested before range, since fora_de_0_a_100() lets a blank box pass.
void frmLancaComissoes::confirma_premio()
{
    if (!widgets::checkBoxes(fraLancaCompleto))
        return;
    if (em_branco(mskPl))
        return recusa(mskPl, QStringLiteral("Prêmio Líquido deve ser informado !"));
    if (em_branco(mskComissao))
        return recusa(mskComissao, QStringLiteral("Porcentagem de Comissão Trabalhada tem que ser informada !"));
    if (fora_de_0_a_100(mskComissao))
        return recusa(mskComissao, QStringLiteral("Porcentagem de Comissão Trabalhada deve ser de 0 a 100 % !"));
    if (fora_de_0_a_100(mskImpostos))
        return recusa(mskImpostos, QStringLiteral("% de Impostos retidos na fonte deve ser de 0 a 100 % !"));
    if (em_branco(txtParcelas))
        return recusa(txtParcelas, QStringLiteral("Quantidade de Parcelas de Comissão tem que ser informada !"));
    // The count box itself accepts up to 99, so the limits of 1 and 12 are tested here and get
    // their own messages.
    const int n = txtParcelas->value().value_or(0);
    if (n > 12)
        return recusa(txtParcelas,
                     QStringLiteral("Quantidade de Parcelas de Comissão não pode ser maior que 12 vezes !"));
    if (n == 0)
        return recusa(txtParcelas, QStringLiteral("Quantidade de Parcelas de Comissão não pode ser zero !"));
    if (const QString aviso = limites::confere_data(mskData->text(), dataInvalida);
        !aviso.isEmpty())
        return recusa(mskData, aviso);
    if (em_branco(mskPorCorretora))
        return recusa(mskPorCorretora, QStringLiteral("% de Comissão para a Corretora deve ser informada !"));
    if (fora_de_0_a_100(mskPorCorretora))
        return recusa(mskPorCorretora, QStringLiteral("% de Comissão para a Corretora deve ser de 0 a 100 % !"));
    if (em_branco(mskPorProdutor))
        return recusa(mskPorProdutor, QStringLiteral("% de Comissão para o Produtor deve ser informada !"));
    if (fora_de_0_a_100(mskPorProdutor))
        return recusa(mskPorProdutor, QStringLiteral("% de Comissão para o Produtor deve ser de 0 a 100 % !"));
    // When the sum is wrong the focus goes to the brokerage's share, or to the producer's if that
    // box is disabled.
    QWidget *focoSoma = mskPorCorretora->isEnabled() ? mskPorCorretora : mskPorProdutor;
    const qint64 soma = mskPorCorretora->units().value_or(0) + mskPorProdutor->units().value_or(0);
    const qint64 comissao = mskComissao->units().value_or(0);
    if (opt100->isChecked()) {
        // Shares of the whole must come to exactly 100,00: 6000 + 4000 = 10000 passes, 6000 + 3999
        // does not. Whole hundredths make the comparison exact.
        if (soma != 10000)
            return recusa(focoSoma,
                         QStringLiteral("Soma das porcentagens de comissão da Corretora e Produtor tem que de 100%."));
    } else {
        // The shares are parts of the commission: with none there is
        // nothing to share.
        if (comissao == 0)
            return recusa(mskComissao, QStringLiteral("Porcentagem de Comissão Trabalhada não pode ser zero com a "
                                                     "opção % da Comissão Trabalhada !"));
        // Here the shares are points of the commission, so they must add up to it: with 20,00
        // typed, 15,00 and 5,00 give 1500 + 500 = 2000 and pass.
        if (soma != comissao)
            return recusa(focoSoma, QStringLiteral("Soma das porcentagens de comissão da Corretora e Produtor tem que de ")
                                       + mskComissao->text() + QStringLiteral(" %."));
    }
    conclui_entrada();
}

// Checks the free-amount panel in field order. Unlike the premium panel it also has a starting
// instalment number, which grava() uses to number the stored rows.
void frmLancaComissoes::confirma_avulso()
{
    if (!widgets::checkBoxes(fraLancaAvulso))
        return;
    if (em_branco(mskVlCorretora))
        return recusa(mskVlCorretora, QStringLiteral("Valor da Parcela de Comissão da Corretora deve ser informado !"));
    if (em_branco(mskVlProdutor))
        return recusa(mskVlProdutor, QStringLiteral("Valor da Parcela de Comissão do Produtor deve ser informado !"));
    if (em_branco(txtParcelas2))
        return recusa(txtParcelas2, QStringLiteral("Quantidade de Parcelas de Comissão tem que ser informada !"));
    const int n = txtParcelas2->value().value_or(0);
    if (n > 12)
        return recusa(txtParcelas2,
                     QStringLiteral("Quantidade de Parcelas de Comissão não pode ser maior que 12 vezes !"));
    if (n == 0)
        return recusa(txtParcelas2, QStringLiteral("Quantidade de Parcelas de Comissão não pode ser zero !"));
    // The first number stored must be a real instalment number.
    if (em_branco(txtIniciarParcelas))
        return recusa(txtIniciarParcelas, QStringLiteral("Número da parcela para iniciar o lançamento deve ser informado !"));
    const int inicio = txtIniciarParcelas->value().value_or(0);
    if (inicio == 0)
        return recusa(txtIniciarParcelas, QStringLiteral("Número da parcela para iniciar o lançamento não pode ser zero !"));
    // The last number is start + count - 1 and may not pass 12. Starting at 5 with 8 instalments
    // gives 13 and passes as 5 to 12; with 9 it gives 14 and is refused.
    if (inicio + n > 13)
        return recusa(txtIniciarParcelas,
                     QStringLiteral("Quantidade de parcelas irá superar o prazo de doze meses de vigência."));
    if (const QString aviso = limites::confere_data(mskData2->text(), dataInvalida);
        !aviso.isEmpty())
        return recusa(mskData2, aviso);
    conclui_entrada();
}

// Works out the schedule from the entry panel and puts it in the grid for the user to look over.
// Nothing is stored yet. The top frame stays locked, and either cancela_confirmacao() or grava()
// ends this state.
void frmLancaComissoes::confirma_lancamento()
{
    // Hiding the panel leaves its contents in place. The values are read from the hidden boxes
    // below, and again in grava().
    fraLancaCompleto->hide();
    fraLancaAvulso->hide();
    fraLancaGrade->hide();
    // The flag keeps aba_mudou() out of a tab change made here, while the entry panels are already
    // hidden and the confirmation frame is not shown yet.
    m_mudandoAba = true;
    sstComissoes->setCurrentIndex(3);
    m_mudandoAba = false;
    fraConfirma->show();
    lblSemConfirmacao->hide();
    // A grade posting is always a receipt, whatever the hidden choice holds.
    lblNegativoConfirma->setVisible(tipo() != Grade && restituir());

    QList<cronograma::Linha> linhas;
    if (tipo() == Premio) {
        cronograma::Premio e;
        e.premio = valor(mskPl);
        e.comissao = valor(mskComissao);
        e.impostos = valor(mskImpostos);
        // The count was checked to be between 1 and 12 before, so the fallback of 1 is a formality
        // for a box without a value.
        e.parcelas = txtParcelas->value().value_or(1);
        e.primeira = db::parseShownDate(mskData->text());
        e.sobre100 = opt100->isChecked();
        e.porCorretora = valor(mskPorCorretora);
        e.porProdutor = valor(mskPorProdutor);
        linhas = cronograma::por_premio(e);
    } else if (tipo() == Grade) {
        cronograma::Grade g;
        g.premioMensal = valor(mskPremioMensal);
        g.impostos = valor(mskImpostos3);
        g.primeira = db::parseShownDate(mskData3->text());
        // The table's rows count from 0, so row 0 is the first month. The percentages come back
        // from the cells in hundredths, as atualiza_visaograde() put them there.
        for (int m = 0; m < 12; ++m) {
            g.porCorretora[m] = centavos_de(mshGrade->item(m, 1));
            g.porProdutor[m] = centavos_de(mshGrade->item(m, 2));
        }
        linhas = cronograma::por_grade(g);
    } else {
        linhas = cronograma::avulso(valor(mskVlCorretora), valor(mskVlProdutor),
                                    txtParcelas2->value().value_or(1),
                                    db::parseShownDate(mskData2->text()));
    }
    // clear() also removes the headings, which is why monta_visual_confirma() sets them again
    // after the rows are filled.
    mshConfirma->clear();
    mshConfirma->setColumnCount(4);
    mshConfirma->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const cronograma::Linha &l = linhas[i];
        const QStringList celulas{QString::number(l.parcela), Rotinas::formata_data(l.vencimento)};
        // Columns 0 and 1 hold the number and the date as text; 2 and 3 hold the amounts.
        // frmAlteraComissao and grava() use the same positions.
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(c < 2 ? celulas[c] : QString());
            if (c >= 2)
                poe_centavos(item, c == 2 ? l.corretora : l.produtor);
            item->setTextAlignment(Qt::AlignCenter);
            mshConfirma->setItem(i, c, item);
        }
    }
    const int rateio = cmbRateio->currentIndex();
    // A party outside the split has its column hidden, and frmAlteraComissao goes by that to
    // decide which amount boxes to show.
    monta_visual_confirma(rateio != SoProdutor, rateio != SoCorretora);
    // Selecting the first row gives the Alterar button a current row to work on from the start.
    if (mshConfirma->rowCount() > 0)
        mshConfirma->setCurrentCell(0, 0);
}

// Sets the headings, widths and visible columns of the schedule, once its four columns exist.
void frmLancaComissoes::monta_visual_confirma(bool corretora, bool produtor)
{
    mshConfirma->setHorizontalHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Data Prevista"),
                                            QStringLiteral("Valor Corretora"), QStringLiteral("Valor Produtor")});
    mshConfirma->setColumnWidth(0, widgets::twipsToPixels(1000));
    mshConfirma->setColumnWidth(1, widgets::twipsToPixels(2000));
    mshConfirma->setColumnWidth(2, widgets::twipsToPixels(2000));
    mshConfirma->setColumnWidth(3, widgets::twipsToPixels(2000));
    // A hidden amount is still in the grid and is stored.
    mshConfirma->setColumnHidden(2, !corretora);
    mshConfirma->setColumnHidden(3, !produtor);
}

// Closes the entry panels and the production frames and unlocks the choices. Both cancel paths and
// a successful save go through here, so what avanca() locks or hides for a posting needs its
// counterpart in this method.
void frmLancaComissoes::volta_a_escolha()
{
    fraLancaCompleto->hide();
    fraLancaAvulso->hide();
    fraLancaGrade->hide();
    chkProducao->hide();
    painel->fraParcelas->hide();
    painel->fraProducao->hide();
    fraTopo->setEnabled(true);
    cmdSair3->show();
    cmdAjuda3->show();
}

// Cancelling on the entry panel stays on the same tab, where the choices are open again. The boxes
// are cleared at the next avanca().
void frmLancaComissoes::cancela_painel()
{
    volta_a_escolha();
}

// Drops the schedule and goes back to the choices, not to the entry panel. The frame is hidden
// before the tab changes, because a visible one would make aba_mudou() hold the fourth tab.
void frmLancaComissoes::cancela_confirmacao()
{
    volta_a_escolha();
    fraConfirma->hide();
    lblSemConfirmacao->show();
    m_mudandoAba = true;
    sstComissoes->setCurrentIndex(2);
    m_mudandoAba = false;
}

// Builds the whole posting in memory, checks its amounts and hands it over in one call. The
// schedule comes from the confirmation grid, which includes what the user altered there, while the
// producer, reason and production come from the hidden panels.
void frmLancaComissoes::grava()
{
    // Failed reads were reported to m_leitura as the window filled its lists; it is asked before a
    // posting based on them may be stored.
    if (!m_leitura.allowsSave(this))
        return;
    if (ui::message(this, QStringLiteral("Pode Gravar Lançamentos ?"), QStringLiteral("Salvar"), ui::Icon::None,
                    ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    const bool avulso = tipo() == Avulso;
    const bool grade = tipo() == Grade;
    // A grade posting is always a receipt: the hidden choice does not count.
    const bool devolve = !grade && restituir();
    QComboBox *produtor = avulso ? cmbProdutor2 : (grade ? cmbProdutor3 : cmbProdutor);
    QComboBox *subProdutor = avulso ? cmbSubProdutor2 : (grade ? cmbSubProdutor3 : cmbSubProdutor);
    QComboBox *motivo = avulso ? cmbMotivo2 : (grade ? cmbMotivo3 : cmbMotivo);
    QComboBox *subMotivo = avulso ? cmbSubMotivo2 : (grade ? cmbSubMotivo3 : cmbSubMotivo);
    // The code lists follow the visible ones only from this point, and the codes are read from
    // them right below. Without this step they would still give the first reason's code.
    subProdutor->setCurrentIndex(produtor->currentIndex());
    subMotivo->setCurrentIndex(motivo->currentIndex());

    lancamento::Lancamento l;
    l.codseguro = dtaSeguros->value(QStringLiteral("codigo")).toLongLong();
    l.produtor = subProdutor->currentText().toLongLong();
    l.motivo = subMotivo->currentText().toLongLong();
    // The number stored is this start plus the row index and not the number in column 0, which
    // counts from 1. Free amounts starting at 5 with three rows are stored as 5, 6 and 7.
    const int inicio = avulso ? txtIniciarParcelas->value().value_or(1) : 1;
    for (int i = 0; i < mshConfirma->rowCount(); ++i) {
        auto celula = [this, i](int c) { return mshConfirma->item(i, c) ? mshConfirma->item(i, c)->text() : QString(); };
        // The amounts in the grid have no sign; valor_gravado() is given the direction and returns
        // the figure to store. The hidden column is read as well.
        const double corretora = money::toReal(centavos_de(mshConfirma->item(i, 2)));
        const double produtorValor = money::toReal(centavos_de(mshConfirma->item(i, 3)));
        l.comissoes.append({db::parseShownDate(celula(1)), inicio + i,
                            estados_comissao::valor_gravado(corretora, devolve),
                            estados_comissao::valor_gravado(produtorValor, devolve)});
    }
    // Without the check box the posting carries commissions alone, and the panel's contents are
    // left out.
    if (chkProducao->isChecked()) {
        l.comProducao = true;
        l.dataProducao = db::parseShownDate(painel->mskDataProducao->text());
        l.tparcelas = painel->quantidade();
        // The premium instalments are taken first, because the production rows are built from them
        // further down.
        l.parcelas = painel->parcelas(devolve);
        cronograma::BaseProducao base;
        // The posting type tells producao_gravada() which of the premiums filled in below to use;
        // the other two are passed along without effect.
        base.tipo = avulso ? cronograma::Tipo::Avulso : (grade ? cronograma::Tipo::Grade : cronograma::Tipo::Premio);
        base.premioMensal = valor(mskPremioMensal);
        base.parcelada = painel->parcelada();
        base.parcelas = l.tparcelas;
        base.premio = valor(mskPl);
        base.premioTotal = valor(painel->mskPlAvulso);
        l.producao = lancamento::linhas_producao(base.parcelada, l.parcelas,
                                                 cronograma::producao_gravada(base, devolve), l.dataProducao);
    }
    // What was worked out from bounded boxes may still pass the largest
    // amount (a grade's twelve monthly premiums in one production row).
    QString aviso;
    auto confere = [&aviso](double valor, const QString &campo) {
        // The first refusal is kept and later amounts are skipped, so the user gets one message.
        // Real amounts go back to cents for the test.
        if (aviso.isEmpty())
            aviso = limites::recusa_valor_calculado(money::fromReal(valor), campo);
    };
    for (const lancamento::Comissao &c : std::as_const(l.comissoes)) {
        confere(c.corretora, QStringLiteral("Valor Corretora"));
        confere(c.produtor, QStringLiteral("Valor Produtor"));
    }
    for (const lancamento::Producao &p : std::as_const(l.producao))
        confere(p.valor, QStringLiteral("Produção"));
    // This comes before the write, so a refused amount leaves the database as it was and the
    // schedule still on screen.
    if (!aviso.isEmpty()) {
        ui::message(this, aviso, QStringLiteral("Aviso"), ui::Icon::Exclamation);
        return;
    }
    QString erro;
    bool recusada = false;
    // On failure the grid and the panels' contents stay, so the user can confirm again without
    // typing the posting a second time.
    if (!lancamento::grava(dtaComissoes->connection(), l, &erro, &recusada)) {
        ui::recusaGravacao(this, erro, recusada);
        return;
    }
    volta_a_escolha();
    fraConfirma->hide();
    lblSemConfirmacao->show();
    // The new commissions are read before the tab changes. With the flag set, aba_mudou() does not
    // read the same list again.
    monta_receber();
    m_mudandoAba = true;
    sstComissoes->setCurrentIndex(0);
    m_mudandoAba = false;
    // The proposed reason applies to one stored posting; the next one starts from the first
    // reason. A cancelled or refused posting keeps the proposal.
    Rotinas::wn_motivo_inicial = 0;
}

// Opens another window on the current commission. With an empty list or no current row there is
// nothing to settle, so it returns.
void frmLancaComissoes::abre_acerto(const QString &janela)
{
    if (dtaComissoes->recordCount() == 0 || dtaComissoes->eof() || dtaComissoes->bof())
        return;
    // The flag is lowered before the window opens and tested once abre() returns, so the list is
    // read again when something raised it in between. The shared pointer must be set before the
    // window is created.
    wl_atualiza = false;
    Rotinas::wo_chamador_comissao = this;
    janelas::abre(janela, this);
    if (wl_atualiza)
        monta_receber();
}

// A row of the list on screen undone or deleted as the account windows do;
// the list is read again on the same row number.
void frmLancaComissoes::estorna(estorno_comissao::Acao acao, const QString &verbo, bool abertos)
{
    const QString pergunta = verbo + QStringLiteral(" lançamento de comissão ? Vencimento: ")
                             + dtaComissoes->text(QStringLiteral("dtvenc"));
    // A false result leaves the list as it is, since nothing has to be read again.
    if (!estorno_comissao::executa(this, dtaComissoes, acao, pergunta))
        return;
    const int linha = dtaComissoes->absolutePosition();
    monta_lista(abertos);
    // The rows below have moved up by one after a deletion, so the same number may lie past the
    // end. With five rows and the last one, number 4, deleted, qMin(4, 3) selects the new last
    // row. For number 0 nothing has to be moved.
    if (linha > 0 && dtaComissoes->recordCount() > 0)
        dtaComissoes->setAbsolutePosition(qMin(linha, dtaComissoes->recordCount() - 1));
}

// Chooses between the two alter dialogs by name: one edits the schedule grid before it is stored,
// the other the current stored commission.
void frmLancaComissoes::abre_alteracao(const QString &janela)
{
    if (janela == QStringLiteral("frmAlteraComissao")) {
        // Its result needs no attention, because the dialog writes straight into mshConfirma when
        // it is confirmed.
        frmAlteraComissao dialogo(mshConfirma, this);
        ui::execModal(&dialogo);
        return;
    }
    if (dtaComissoes->recordCount() == 0 || dtaComissoes->eof() || dtaComissoes->bof())
        return;
    frmAlteraComissaoLancada dialogo(dtaComissoes, this);
    // The amounts and totals shown follow a saved change at once.
    if (ui::execModal(&dialogo) == QDialog::Accepted) {
        // The number is taken before the list is read again, which loses the position. It is the
        // row number that is restored: if a new due date changes the order, another commission may
        // stand there.
        const int linha = dtaComissoes->absolutePosition();
        monta_receber();
        dtaComissoes->setAbsolutePosition(linha);
    }
}

// Holds the Enter order of the three panels. A widget must have a branch here and also be in the
// constructor's list of filtered widgets; with just one of the two, Enter does not move on from
// it. A null result means that the key is handled as usual.
QWidget *frmLancaComissoes::proximo(QWidget *de) const
{
    // After the reason the path depends on the production panel. When it is hidden the confirm
    // button follows; otherwise the first of its fields that is enabled, down to the due date of
    // the first instalment.
    auto depoisDoMotivo = [this](QPushButton *confirma) -> QWidget * {
        if (painel->fraProducao->isHidden())
            return confirma;
        if (painel->mskDataProducao->isEnabled())
            return painel->mskDataProducao;
        if (painel->cmbQtdParcelas->isEnabled())
            return painel->cmbQtdParcelas;
        return painel->mskVencParcela[0];
    };
    if (de == mskPl)
        return mskComissao;
    if (de == mskComissao)
        return mskImpostos;
    if (de == mskImpostos)
        return txtParcelas;
    if (de == txtParcelas)
        return mskData;
    if (de == mskData)
        return cmbProdutor;
    if (de == cmbProdutor) {
        // With a fixed split both share boxes are disabled, so the path goes on to the reason.
        if (mskPorCorretora->isEnabled())
            return mskPorCorretora;
        if (mskPorProdutor->isEnabled())
            return mskPorProdutor;
        return cmbMotivo;
    }
    if (de == mskPorCorretora)
        return mskPorProdutor;
    if (de == mskPorProdutor)
        return cmbMotivo;
    if (de == cmbMotivo)
        return depoisDoMotivo(cmdConfirma);
    // The producer's amount is disabled when the brokerage alone is paid, and the count follows
    // directly. The cast gives both branches of the conditional one pointer type.
    if (de == mskVlCorretora)
        return mskVlProdutor->isEnabled() ? static_cast<QWidget *>(mskVlProdutor) : txtParcelas2;
    if (de == mskVlProdutor)
        return txtParcelas2;
    if (de == txtParcelas2)
        return txtIniciarParcelas;
    if (de == txtIniciarParcelas)
        return mskData2;
    if (de == mskData2)
        return cmbProdutor2;
    if (de == cmbProdutor2)
        return cmbMotivo2;
    if (de == cmbMotivo2)
        return depoisDoMotivo(cmdConfirma2);
    if (de == cmbGrade)
        return mskPremioMensal;
    if (de == mskPremioMensal)
        return mskImpostos3;
    if (de == mskImpostos3)
        return mskData3;
    if (de == mskData3)
        return cmbProdutor3;
    if (de == cmbProdutor3)
        return cmbMotivo3;
    if (de == cmbMotivo3)
        return depoisDoMotivo(cmdConfirma3);
    return nullptr;
}

// Handles Enter for the filtered widgets and watches for the commission box losing the focus.
// Other events go on to the base class.
bool frmLancaComissoes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The cast holds because the constructor installs this filter on widgets alone.
            if (QWidget *w = proximo(static_cast<QWidget *>(watched))) {
                w->setFocus();
                // Returning true ends the event here, so the same Enter does not also act on the
                // dialog's default button.
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == mskComissao) {
        // The shares of a producer paid in points of the commission depend on this box, so they
        // are proposed again on leaving it. The event itself is passed on, as the box still needs
        // it.
        rateio_comissoes();
    }
    return QDialog::eventFilter(watched, event);
}
