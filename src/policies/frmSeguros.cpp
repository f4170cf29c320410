/*
 * Shows a client's policies in a grid and the current one in tabs, and starts the work done on
 * them. Control follows the current row: a move in the policy list runs linha_mudou, which fills
 * the fields and reads the postings, and a move among the postings reads their instalments and
 * production. The six lists share one connection, so they must be destroyed before it. Actions on
 * an existing policy first ask tem_seguro, and they hand their choices to other windows through
 * the shared values of Rotinas, which must be set before the window opens.
 */
#include "frmSeguros.h"

#include "aviso_exclusao.h"
#include "clients/controles.h"
#include "common/rotinas.h"
#include "dtrFichaSeguro.h"
#include "frmAlteraSeguro.h"
#include "frmIncluiSeguro.h"
#include "common/rotinas_interface.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/lista_mostrada.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datagrid.h"
#include "regras_seguros.h"
#include "shell/frmAmpliaObs.h"
#include "shell/frmSenhaLanca.h"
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
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using controles::botao;
using controles::rotulo;

namespace {

// A box of a stored value: the layout's room, and the value whole on hover
// whenever it is cut (the window has no room for every column's length).
QLineEdit *caixa(QWidget *parent, const QString &nome)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(nome);
    b->setReadOnly(true);
    widgets::wholeOnHover(b);
    return b;
}

// Holds text of several lines. It has no whole value on hover as caixa has: the scroll bar, shown
// at all times, reaches what does not fit.
QPlainTextEdit *caixa_linhas(QWidget *parent, const QString &nome)
{
    auto *b = new QPlainTextEdit(parent);
    b->setObjectName(nome);
    b->setReadOnly(true);
    b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return b;
}

QGroupBox *quadro(QWidget *parent, const QString &nome, const QString &titulo = {})
{
    auto *f = new QGroupBox(titulo, parent);
    f->setObjectName(nome);
    return f;
}

// Shows a value from its first character, as a box nobody typed in. A
// box already showing it is left alone: moving between policies of the
// same insurer lays out only the texts that differ.
void mostra(QLineEdit *caixa, const QString &valor)
{
    if (caixa->text() != valor)
        caixa->setText(valor);
    // setText leaves the cursor at the end, which would show the tail of a long value. The cursor
    // goes back to the start even when the text is unchanged.
    caixa->setCursorPosition(0);
}

// Compares first for a further reason here: setPlainText resets the cursor and the undo history
// even when the text is the same.
void mostra(QPlainTextEdit *caixa, const QString &valor)
{
    if (caixa->toPlainText() != valor)
        caixa->setPlainText(valor);
}

// Changes the text colour alone, on a copy of the label's palette, so its other colours stay.
void pinta(QLabel *rotulo, const QColor &cor)
{
    QPalette p = rotulo->palette();
    // The colour alone is not enough to skip the work: a label may have inherited the same colour
    // from its parent. WA_SetPalette tells that a palette was set on this label itself, and only
    // then is there nothing to do.
    if (p.color(QPalette::WindowText) == cor && rotulo->testAttribute(Qt::WA_SetPalette))
        return;
    p.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(p);
}

// The key of a list without an owner: it matches no row, not even a
// posting or instalment left without its policy or posting.
const QVariant SemLinha;

} // namespace

// Builds the window in an order that later steps rely on: lists on the connection, then widgets,
// then button signals, then the first read, then the grids on their lists. The row signals are
// connected last, so the first read does not reach linha_mudou while the window is half built; the
// constructor calls it once itself at the end.
frmSeguros::frmSeguros(QWidget *parent, db::DataControl *clientes)
    : QDialog(parent), dtaClientes(clientes), m_conexao(std::make_unique<db::Connection>())
{
    setObjectName(QStringLiteral("frmSeguros"));
    setWindowTitle(QStringLiteral("Seguros do Cliente"));
    resize(1000, 700);

    // One connection for every list of the window and its name lookups.
    auto dados = [this](const char *nome) {
        // The list is a child of the window but reads through m_conexao, which is a member. The
        // two would go in the wrong order by default, so the destructor deletes the lists by hand.
        auto *d = new db::DataControl(*m_conexao, this);
        d->setObjectName(QString::fromLatin1(nome));
        return d;
    };
    dtaSeguros = dados("dtaSeguros");
    dtaSegurosCob = dados("dtaSegurosCob");
    dtaCoberturas = dados("dtaCoberturas");
    dtaCabproducao = dados("dtaCabproducao");
    dtaProducao = dados("dtaProducao");
    dtaParcelas = dados("dtaParcelas");

    auto *principal = new QVBoxLayout(this);

    // Header: the client's name over its grey shadow, and the state.
    auto *cabecalho = new QHBoxLayout;
    auto *nome = new QWidget(this);
    QFont negrito(QStringLiteral("Verdana"), 12, QFont::Bold);
    // The shadow is created before the name because later siblings are stacked above earlier ones;
    // the other order would draw the grey text over the blue.
    lblCliente2 = rotulo(nome, QString(), QStringLiteral("lblCliente2"));
    lblCliente = rotulo(nome, QString(), QStringLiteral("lblCliente"));
    for (QLabel *l : {lblCliente2, lblCliente})
        l->setFont(negrito);
    pinta(lblCliente, QColor(0, 0, 192));
    pinta(lblCliente2, QColor(128, 128, 128));
    // The two labels overlap, so they are placed by setGeometry and not by a layout. Their holder
    // therefore gets no size from them and needs a minimum height and width of its own. The labels
    // are 900 pixels wide, and the holder cuts them where it is narrower.
    const int alturaNome = QFontMetrics(negrito).height() + 4;
    nome->setMinimumHeight(alturaNome);
    nome->setMinimumWidth(500);
    lblCliente->setGeometry(0, 0, 900, alturaNome);
    // A twip is 1/1440 of an inch, so at 96 dots per inch 20 twips are a little over one pixel,
    // which gives the shadow its offset.
    lblCliente2->setGeometry(widgets::twipsToPixels(20), widgets::twipsToPixels(20), 900, alturaNome);
    cabecalho->addWidget(nome, 1);
    cabecalho->addWidget(rotulo(this, QStringLiteral("Status:")));
    lblAtivo = rotulo(this, QString(), QStringLiteral("lblAtivo"));
    lblAtivo->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    lblAtivo->setMinimumWidth(80);
    cabecalho->addWidget(lblAtivo);
    principal->addLayout(cabecalho);

    auto *corpo = new QHBoxLayout;
    dbgSeguros = new widgets::DataGrid(this);
    dbgSeguros->setObjectName(QStringLiteral("dbgSeguros"));
    dbgSeguros->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The two numbers are the column widths that ativacao gives this grid, and they should change
    // together. At 96 dots per inch 5000 twips are about 333 pixels, and 80 more are added beyond
    // the columns.
    dbgSeguros->setMinimumWidth(widgets::twipsToPixels(3800 + 1200) + 80);
    corpo->addWidget(dbgSeguros, 0);

    sstSeguros = new QTabWidget(this);
    sstSeguros->setObjectName(QStringLiteral("sstSeguros"));
    corpo->addWidget(sstSeguros, 1);
    principal->addLayout(corpo, 1);

    // Tab 0: the main data of every line, the vehicle for Auto, the notes.
    auto *aba0 = new QWidget;
    auto *l0 = new QVBoxLayout(aba0);
    fraDadosSeguro = quadro(aba0, QStringLiteral("fraDadosSeguro"));
    auto *g0 = new QGridLayout(fraDadosSeguro);
    auto *fraRamo = quadro(fraDadosSeguro, QStringLiteral("fraRamo"), QStringLiteral("Ramo"));
    lblramo = rotulo(fraRamo, QString(), QStringLiteral("lblramo"));
    (new QVBoxLayout(fraRamo))->addWidget(lblramo);
    txtinicio = caixa(fraDadosSeguro, QStringLiteral("txtinicio"));
    txtfinal = caixa(fraDadosSeguro, QStringLiteral("txtfinal"));
    auto *vigencia = new QHBoxLayout;
    vigencia->addWidget(rotulo(fraDadosSeguro, QStringLiteral("Vigência de :")));
    vigencia->addWidget(txtinicio);
    vigencia->addWidget(rotulo(fraDadosSeguro, QStringLiteral("até")));
    vigencia->addWidget(txtfinal);
    txtSeguradora = caixa(fraDadosSeguro, QStringLiteral("txtSeguradora"));
    txtProdutor = caixa(fraDadosSeguro, QStringLiteral("txtProdutor"));
    lblModelo = rotulo(fraDadosSeguro, QStringLiteral("Modelo"), QStringLiteral("lblModelo"));
    txtModelo = caixa(fraDadosSeguro, QStringLiteral("txtModelo"));
    auto *fraSinistro = quadro(fraDadosSeguro, QStringLiteral("fraSinistro"), QStringLiteral(" Houve sinistro: "));
    lblSinistro = rotulo(fraSinistro, QString(), QStringLiteral("lblSinistro"));
    (new QVBoxLayout(fraSinistro))->addWidget(lblSinistro);
    g0->addWidget(fraRamo, 0, 0);
    g0->addLayout(vigencia, 0, 1, 1, 2);
    g0->addWidget(rotulo(fraDadosSeguro, QStringLiteral("Seguradora")), 1, 0);
    g0->addWidget(txtSeguradora, 2, 0);
    g0->addWidget(rotulo(fraDadosSeguro, QStringLiteral("Produtor")), 1, 1);
    g0->addWidget(txtProdutor, 2, 1);
    g0->addWidget(fraSinistro, 1, 2, 2, 1);
    g0->addWidget(lblModelo, 3, 0);
    g0->addWidget(txtModelo, 4, 0, 1, 3);

    fraAuto = quadro(fraDadosSeguro, QStringLiteral("fraAuto"));
    auto *ga = new QGridLayout(fraAuto);
    txtplaca = caixa(fraAuto, QStringLiteral("txtplaca"));
    txtChassi = caixa(fraAuto, QStringLiteral("txtChassi"));
    txtanofab = caixa(fraAuto, QStringLiteral("txtanofab"));
    txtportas = caixa(fraAuto, QStringLiteral("txtportas"));
    ga->addWidget(rotulo(fraAuto, QStringLiteral("Placas")), 0, 0);
    ga->addWidget(txtplaca, 1, 0);
    ga->addWidget(rotulo(fraAuto, QStringLiteral("Chassi")), 0, 1);
    ga->addWidget(txtChassi, 1, 1);
    ga->addWidget(rotulo(fraAuto, QStringLiteral("Ano")), 0, 2);
    ga->addWidget(txtanofab, 1, 2);
    ga->addWidget(rotulo(fraAuto, QStringLiteral("Portas")), 0, 3);
    ga->addWidget(txtportas, 1, 3);
    auto *fraCoberturas = quadro(fraAuto, QStringLiteral("fraCoberturas"), QStringLiteral("Coberturas"));
    auto *lc = new QVBoxLayout(fraCoberturas);
    lblCobertura = rotulo(fraCoberturas, QString(), QStringLiteral("lblCobertura"));
    lblTipois = rotulo(fraCoberturas, QString(), QStringLiteral("lblTipois"));
    lc->addWidget(lblCobertura);
    lc->addWidget(lblTipois);
    ga->addWidget(fraCoberturas, 2, 0, 2, 1);
    lblValor = rotulo(fraAuto, QString(), QStringLiteral("lblValor"));
    txtis = caixa(fraAuto, QStringLiteral("txtis"));
    ga->addWidget(lblValor, 2, 1);
    ga->addWidget(txtis, 3, 1);
    txtDM = caixa(fraAuto, QStringLiteral("txtDM"));
    txtDC = caixa(fraAuto, QStringLiteral("txtDC"));
    txtCarroceria = caixa(fraAuto, QStringLiteral("txtCarroceria"));
    txtFranquia = caixa(fraAuto, QStringLiteral("txtFranquia"));
    txtDmorais = caixa(fraAuto, QStringLiteral("txtDmorais"));
    txtAppmorte = caixa(fraAuto, QStringLiteral("txtAppmorte"));
    txtAppinv = caixa(fraAuto, QStringLiteral("txtAppinv"));
    txtAppdmh = caixa(fraAuto, QStringLiteral("txtAppdmh"));
    // The position of a pair in this list decides its place in the frame, so moving a pair moves
    // both its label and its box.
    const QList<std::pair<QString, QLineEdit *>> valores{
        {QStringLiteral("RCF-DM"), txtDM},           {QStringLiteral("RCF-DC"), txtDC},
        {QStringLiteral("Carroceria"), txtCarroceria}, {QStringLiteral("Franquia"), txtFranquia},
        {QStringLiteral("Danos Morais"), txtDmorais}, {QStringLiteral("APP - Morte"), txtAppmorte},
        {QStringLiteral("APP - Invalidez"), txtAppinv}, {QStringLiteral("APP - DMH"), txtAppdmh}};
    for (int i = 0; i < valores.size(); ++i) {
        // Four pairs to a line, each line taking one row for labels and one for boxes, below the
        // rows 0 to 3 used above. For pair 5, "APP - Morte", 5 / 4 is 1, so the label goes to row
        // 6 and the box to row 7, in column 5 % 4 = 1.
        const int r = 4 + (i / 4) * 2;
        ga->addWidget(rotulo(fraAuto, valores[i].first), r, i % 4);
        ga->addWidget(valores[i].second, r + 1, i % 4);
    }
    for (QLineEdit *v : {txtis, txtDM, txtDC, txtCarroceria, txtFranquia, txtDmorais, txtAppmorte, txtAppinv, txtAppdmh})
        v->setAlignment(Qt::AlignRight);
    g0->addWidget(fraAuto, 5, 0, 1, 3);
    // Disabling the frame disables every box in it, so the keyboard passes over them.
    fraDadosSeguro->setEnabled(false);
    widgets::readableWhenDisabled(fraDadosSeguro);
    l0->addWidget(fraDadosSeguro);
    txtobs = caixa_linhas(aba0, QStringLiteral("txtobs"));
    auto *cmdAmpliar = botao(aba0, QStringLiteral("cmdAmpliar"), QStringLiteral("Ampliar"));
    auto *lobs = new QHBoxLayout;
    lobs->addWidget(rotulo(aba0, QStringLiteral("Observações")));
    lobs->addStretch();
    lobs->addWidget(cmdAmpliar);
    l0->addLayout(lobs);
    l0->addWidget(txtobs, 1);
    sstSeguros->addTab(aba0, QStringLiteral("Cadastro Básico"));

    // Tab 1: the policy's numbers; for Auto the vehicle detail and the
    // endorsements, for the other lines the coverage lines in their place.
    auto *aba1 = new QWidget;
    auto *l1 = new QVBoxLayout(aba1);
    fraOutrosSeguro = quadro(aba1, QStringLiteral("fraOutrosSeguro"));
    auto *g1 = new QGridLayout(fraOutrosSeguro);
    txtProposta = caixa(fraOutrosSeguro, QStringLiteral("txtProposta"));
    txtApolice = caixa(fraOutrosSeguro, QStringLiteral("txtApolice"));
    txtItem = caixa(fraOutrosSeguro, QStringLiteral("txtItem"));
    txtSucursal = caixa(fraOutrosSeguro, QStringLiteral("txtSucursal"));
    txtCi = caixa(fraOutrosSeguro, QStringLiteral("txtCi"));
    txtCr = caixa(fraOutrosSeguro, QStringLiteral("txtCr"));
    const QList<std::pair<QString, QLineEdit *>> numeros{
        {QStringLiteral("Número da Proposta"), txtProposta}, {QStringLiteral("Número da Apólice"), txtApolice},
        {QStringLiteral("Item"), txtItem}, {QStringLiteral("Sucursal"), txtSucursal},
        {QStringLiteral("Código de Identificação"), txtCi}, {QStringLiteral("Código de Renovação"), txtCr}};
    // Three to a line: six side by side would not fit a 1024-pixel screen.
    for (int i = 0; i < numeros.size(); ++i) {
        // The same scheme with three to a line: pair 4, "Código de Identificação", has its label
        // in row 2 and its box in row 3, column 1. The six pairs fill rows 0 to 3, which is why
        // the vehicle detail below starts at row 4.
        g1->addWidget(rotulo(fraOutrosSeguro, numeros[i].first), (i / 3) * 2, i % 3);
        g1->addWidget(numeros[i].second, (i / 3) * 2 + 1, i % 3);
    }
    fraAutoDetalhe = quadro(fraOutrosSeguro, QStringLiteral("fraAutoDetalhe"), QStringLiteral(" Ramo Automóvel "));
    auto *gd = new QGridLayout(fraAutoDetalhe);
    txtBonus = caixa(fraAutoDetalhe, QStringLiteral("txtBonus"));
    txtCor = caixa(fraAutoDetalhe, QStringLiteral("txtCor"));
    txtVistoria = caixa(fraAutoDetalhe, QStringLiteral("txtVistoria"));
    txtClausulas = caixa(fraAutoDetalhe, QStringLiteral("txtClausulas"));
    txtRenavam = caixa(fraAutoDetalhe, QStringLiteral("txtRenavam"));
    lblLicenciamento = rotulo(fraAutoDetalhe, QString(), QStringLiteral("lblLicenciamento"));
    txtVidros = caixa(fraAutoDetalhe, QStringLiteral("txtVidros"));
    txtKitgas = caixa(fraAutoDetalhe, QStringLiteral("txtKitgas"));
    // This check box needs no read-only setting, which QCheckBox lacks: the disabled frame around
    // it keeps the user from changing it.
    chkZero = new QCheckBox(QStringLiteral("Zero Km"), fraAutoDetalhe);
    chkZero->setObjectName(QStringLiteral("chkZero"));
    txtNf = caixa(fraAutoDetalhe, QStringLiteral("txtNf"));
    txtValornf = caixa(fraAutoDetalhe, QStringLiteral("txtValornf"));
    txtValornf->setAlignment(Qt::AlignRight);
    txtDtsaida = caixa(fraAutoDetalhe, QStringLiteral("txtDtsaida"));
    txtConcessionaria = caixa(fraAutoDetalhe, QStringLiteral("txtConcessionaria"));
    const QList<std::pair<QString, QLineEdit *>> veiculo{
        {QStringLiteral("Cl.Bônus"), txtBonus}, {QStringLiteral("Cor"), txtCor},
        {QStringLiteral("Vistoria"), txtVistoria}, {QStringLiteral("Cláusulas"), txtClausulas},
        {QStringLiteral("RENAVAM"), txtRenavam}};
    for (int i = 0; i < veiculo.size(); ++i) {
        gd->addWidget(rotulo(fraAutoDetalhe, veiculo[i].first), 0, i);
        gd->addWidget(veiculo[i].second, 1, i);
    }
    gd->addWidget(lblLicenciamento, 2, 0, 1, 5);
    gd->addWidget(rotulo(fraAutoDetalhe, QStringLiteral("Cobertura Vidros")), 3, 0, 1, 2);
    gd->addWidget(txtVidros, 4, 0, 1, 2);
    gd->addWidget(rotulo(fraAutoDetalhe, QStringLiteral("Cobertura Kit Gás")), 3, 2, 1, 3);
    gd->addWidget(txtKitgas, 4, 2, 1, 3);
    gd->addWidget(chkZero, 5, 0);
    gd->addWidget(rotulo(fraAutoDetalhe, QStringLiteral("Número NF")), 6, 0);
    gd->addWidget(txtNf, 7, 0);
    gd->addWidget(rotulo(fraAutoDetalhe, QStringLiteral("Valor da NF")), 6, 1);
    gd->addWidget(txtValornf, 7, 1);
    gd->addWidget(rotulo(fraAutoDetalhe, QStringLiteral("Data de Saída")), 6, 2);
    gd->addWidget(txtDtsaida, 7, 2);
    gd->addWidget(rotulo(fraAutoDetalhe, QStringLiteral("Concessionária")), 6, 3);
    gd->addWidget(txtConcessionaria, 7, 3, 1, 2);
    g1->addWidget(fraAutoDetalhe, 4, 0, 1, 3);
    fraOutrosSeguro->setEnabled(false);
    widgets::readableWhenDisabled(fraOutrosSeguro);
    l1->addWidget(fraOutrosSeguro);

    fraCobRE = quadro(aba1, QStringLiteral("fraCobRE"), QStringLiteral("Coberturas"));
    dbgCoberturas = new widgets::DataGrid(fraCobRE);
    dbgCoberturas->setObjectName(QStringLiteral("dbgCoberturas"));
    (new QVBoxLayout(fraCobRE))->addWidget(dbgCoberturas);
    // This frame and the endorsement history have the same stretch and are shown one at a time, by
    // visualiza_outros and visualiza_auto, so the visible one takes the whole remaining height of
    // the tab.
    l1->addWidget(fraCobRE, 1);

    fraHistoricoEndossos = quadro(aba1, QStringLiteral("fraHistoricoEndossos"));
    auto *lh = new QVBoxLayout(fraHistoricoEndossos);
    auto *cmdAmpliar2 = botao(fraHistoricoEndossos, QStringLiteral("cmdAmpliar2"), QStringLiteral("Ampliar"));
    auto *lend = new QHBoxLayout;
    lend->addWidget(rotulo(fraHistoricoEndossos, QStringLiteral("Histórico de Endossos")));
    lend->addStretch();
    lend->addWidget(cmdAmpliar2);
    lh->addLayout(lend);
    txtEndossos = caixa_linhas(fraHistoricoEndossos, QStringLiteral("txtEndossos"));
    lh->addWidget(txtEndossos, 1);
    l1->addWidget(fraHistoricoEndossos, 1);
    sstSeguros->addTab(aba1, QStringLiteral("Outras Informações"));

    // Tabs 2 and 3: the production postings; both postings grids show the
    // one list, so the current posting is the same on both.
    auto *aba2 = new QWidget;
    auto *l2 = new QVBoxLayout(aba2);
    dbgCabproducao = new widgets::DataGrid(aba2);
    dbgCabproducao->setObjectName(QStringLiteral("dbgCabproducao"));
    dbgParcelas = new widgets::DataGrid(aba2);
    dbgParcelas->setObjectName(QStringLiteral("dbgParcelas"));
    l2->addWidget(rotulo(aba2, QStringLiteral("Lançamentos Efetuados")));
    l2->addWidget(dbgCabproducao, 1);
    l2->addWidget(rotulo(aba2, QStringLiteral("Parcelamento Gerado")));
    l2->addWidget(dbgParcelas, 1);
    auto *cmdNovoParcelamento = botao(aba2, QStringLiteral("cmdNovoParcelamento"), QStringLiteral("Novo Parcelamento"));
    cmdNovoParcelamento->setToolTip(QStringLiteral("Fazer novo lançamento de parcelamento e produção"));
    auto *cmdAlteraParcelamento = botao(aba2, QStringLiteral("cmdAlteraParcelamento"), QStringLiteral("Alterar Lançamento"));
    auto *cmdExcluirLancamento = botao(aba2, QStringLiteral("cmdExcluirLancamento"), QStringLiteral("Excluir Lançamento"));
    cmdExcluirLancamento->setToolTip(QStringLiteral("Excluir um lançamento e as parcelas geradas pelo mesmo"));
    auto *cmdCancelarParcela = botao(aba2, QStringLiteral("cmdCancelarParcela"), QStringLiteral("Cancelar ou Reativar"));
    cmdCancelarParcela->setToolTip(QStringLiteral("Cancelar ou Reativar parcelas"));
    auto *lb2 = new QHBoxLayout;
    for (QPushButton *b : {cmdNovoParcelamento, cmdAlteraParcelamento, cmdExcluirLancamento, cmdCancelarParcela})
        lb2->addWidget(b);
    l2->addLayout(lb2);
    sstSeguros->addTab(aba2, QStringLiteral("Parcelamento"));

    auto *aba3 = new QWidget;
    auto *l3 = new QVBoxLayout(aba3);
    dbgCabproducao2 = new widgets::DataGrid(aba3);
    dbgCabproducao2->setObjectName(QStringLiteral("dbgCabproducao2"));
    dbgProducao = new widgets::DataGrid(aba3);
    dbgProducao->setObjectName(QStringLiteral("dbgProducao"));
    l3->addWidget(rotulo(aba3, QStringLiteral("Lançamentos Efetuados")));
    l3->addWidget(dbgCabproducao2, 1);
    l3->addWidget(rotulo(aba3, QStringLiteral("Produção Gerada")));
    l3->addWidget(dbgProducao, 1);
    sstSeguros->addTab(aba3, QStringLiteral("Produção"));
    // Hidden while the client has no policy, in room kept for them: the
    // first policy's details must not resize the window off its place.
    // The vehicle's frame keeps its room too: passing between an Auto and
    // another line then repaints that frame alone, not the whole tab.
    for (QWidget *w : {fraDadosSeguro, fraOutrosSeguro, fraAuto}) {
        // sizePolicy returns a copy, so the change counts only once it is set back on the widget.
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    // The buttons on the current policy.
    auto *botoes = new QHBoxLayout;
    cmdIncluir = botao(this, QStringLiteral("cmdIncluir"), QStringLiteral("Novo Seguro"));
    cmdAltera = botao(this, QStringLiteral("cmdAltera"), QStringLiteral("Alterar Seguro"));
    auto *cmdExclui = botao(this, QStringLiteral("cmdExclui"), QStringLiteral("Excluir Seguro"));
    cmdAtivar = botao(this, QStringLiteral("cmdAtivar"), QStringLiteral("Desativar Seguro"));
    auto *cmdComissoes = botao(this, QStringLiteral("cmdComissoes"), QStringLiteral("  Comissões"));
    auto *cmdFichaSeguro = botao(this, QStringLiteral("cmdFichaSeguro"), QStringLiteral("Ficha Seguro"));
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = botao(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    for (QPushButton *b : {cmdIncluir, cmdAltera, cmdExclui, cmdAtivar, cmdComissoes, cmdFichaSeguro, cmdAjuda, cmdSair})
        botoes->addWidget(b);
    principal->addLayout(botoes);
    // The two hidden labels serve as stores for the pictures: mostra_estado takes one of them for
    // the icon of cmdAtivar.
    pctAtivar = rotulo(this, QString(), QStringLiteral("pctAtivar"));
    pctAtivar->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    pctAtivar->hide();
    pctDesativar = rotulo(this, QString(), QStringLiteral("pctDesativar"));
    pctDesativar->setPixmap(style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16, 16));
    pctDesativar->hide();
    // Never shown; the help button passes its text on as the topic to open.
    txtHelp = new QLineEdit(QStringLiteral("714"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    // The posting windows come with commission posting.
    cmdComissoes->setEnabled(janelas::existe(QStringLiteral("frmLancaComissoes")));
    // New and changed postings open the same window, so one test decides both buttons. The delete
    // button is not tested, since exclui_lancamento needs no such window.
    const bool lancamento = janelas::existe(QStringLiteral("frmLancaParcelaProducao"));
    cmdNovoParcelamento->setEnabled(lancamento);
    cmdAlteraParcelamento->setEnabled(lancamento);
    cmdCancelarParcela->setEnabled(janelas::existe(QStringLiteral("frmCancelaParcela")));

    connect(cmdIncluir, &QPushButton::clicked, this, [this] {
        // The dialog lives inside the callback, so it is already destroyed when inclui counts the
        // policies again. Without a client list the code is an invalid value, which converts to 0.
        inclui([this] {
            frmIncluiSeguro dialogo(this, {dtaSeguros, dtaSegurosCob, dtaCoberturas}, codigo_cliente().toLongLong());
            ui::execModal(&dialogo);
        });
    });
    connect(cmdAltera, &QPushButton::clicked, this, [this] {
        // The dialog must be constructed inside the callback: its constructor reads the selection
        // mode, which altera sets just before calling it.
        altera([this] {
            frmAlteraSeguro dialogo(this, {dtaSeguros, dtaSegurosCob, dtaCoberturas});
            ui::execModal(&dialogo);
        });
    });
    connect(cmdExclui, &QPushButton::clicked, this, &frmSeguros::exclui);
    connect(cmdAtivar, &QPushButton::clicked, this, &frmSeguros::ativa);
    connect(cmdComissoes, &QPushButton::clicked, this, &frmSeguros::comissoes);
    connect(cmdFichaSeguro, &QPushButton::clicked, this, &frmSeguros::ficha);
    connect(cmdNovoParcelamento, &QPushButton::clicked, this, &frmSeguros::novo_parcelamento);
    connect(cmdAlteraParcelamento, &QPushButton::clicked, this, &frmSeguros::altera_parcelamento);
    connect(cmdExcluirLancamento, &QPushButton::clicked, this, &frmSeguros::exclui_lancamento);
    connect(cmdCancelarParcela, &QPushButton::clicked, this, &frmSeguros::cancela_parcela);
    connect(cmdAmpliar, &QPushButton::clicked, this, [this] { amplia(txtobs); });
    connect(cmdAmpliar2, &QPushButton::clicked, this, [this] { amplia(txtEndossos); });
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::accept);

    // Load: every list on the data file, the client's policies by model.
    if (!m_conexao->open(Rotinas::wc_caminho_dados)) {
        // After a failed opening the window still completes, with its lists unread.
        ui::erroLeitura(this, m_conexao->lastError());
    } else {
        // The client's key is bound as a parameter and fixed here: the list keeps it for each
        // later refresh.
        dtaSeguros->setRecordSource(seguros::selecao_seguros(), {codigo_cliente()});
        le(dtaSeguros);
        dtaSegurosCob->setRecordSource(QStringLiteral("select * from seguroscob limit 1"));
        le(dtaSegurosCob);
    }
    dbgSeguros->setDataControl(dtaSeguros);
    dbgCoberturas->setDataControl(dtaSegurosCob);
    // Both grids take the same list, and the signal connected below therefore serves a move in
    // either of them.
    dbgCabproducao->setDataControl(dtaCabproducao);
    dbgCabproducao2->setDataControl(dtaCabproducao);
    dbgParcelas->setDataControl(dtaParcelas);
    dbgProducao->setDataControl(dtaProducao);
    connect(dtaSeguros, &db::DataControl::currentChanged, this, &frmSeguros::linha_mudou);
    // The instalments and the production both hang on the current posting, so a move must read
    // both again or the two tabs would speak of different postings.
    connect(dtaCabproducao, &db::DataControl::currentChanged, this, [this] {
        visualiza_parcelas_detalhe();
        visualiza_producao_detalhe();
    });
    if (dtaSeguros->recordCount() == 0)
        lblAtivo->clear();
    // With no policy the key used matches nothing, which leaves the posting grids empty but with
    // their column widths set.
    if (!tem_seguro()) // a policy's detail reads its postings
        visualiza_parcelas_cabec();
    // Needed because the list was read before its signal was connected.
    linha_mudou();
}

// The lists go before the connection they read on.
frmSeguros::~frmSeguros()
{
    // The grids let go of their lists first, so none is left pointing at a deleted one.
    for (widgets::DataGrid *g : {dbgSeguros, dbgCoberturas, dbgCabproducao, dbgCabproducao2, dbgParcelas, dbgProducao})
        g->setDataControl(nullptr);
    // Members are destroyed before QObject deletes the children, so without this line m_conexao
    // would be gone while the lists still used it. Only direct children are taken, which are the
    // lists made in the constructor.
    qDeleteAll(findChildren<db::DataControl *>(Qt::FindDirectChildrenOnly));
}

// Yields an invalid value when the window was given no client list, so callers can bind or convert
// it without testing the pointer.
QVariant frmSeguros::codigo_cliente() const
{
    return dtaClientes ? dtaClientes->value(QStringLiteral("Código")) : QVariant();
}

// Asks only whether the list stands on a row it has read. That row may have been deleted elsewhere
// meanwhile; where this matters the code asks ui::linhaPresente instead.
bool frmSeguros::tem_seguro() const
{
    return dtaSeguros->recordCount() > 0 && !dtaSeguros->bof() && !dtaSeguros->eof();
}

// Shows the error itself, so the callers here ignore the result and go on with whatever the list
// holds.
bool frmSeguros::le(db::DataControl *lista)
{
    if (lista->refresh())
        return true;
    ui::erroLeitura(this, lista->lastError());
    return false;
}

void frmSeguros::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event also comes when a hidden window is shown again; the flag, which ativacao
    // clears, keeps this to the first one.
    if (wl_primeira)
        ativacao();
}

// At the first showing and whenever a window opened from here closes.
void frmSeguros::ativacao()
{
    const QString nome = dtaClientes ? dtaClientes->text(QStringLiteral("Nome do Cliente")) : QString();
    lblCliente->setText(nome);
    lblCliente2->setText(nome);
    dbgSeguros->setColumnWidthsTwips({3800, 1200});
    // Later calls leave the tab alone, so the user returns from a dialog to the tab that was open.
    if (wl_primeira) {
        sstSeguros->setCurrentIndex(0);
        wl_primeira = false;
    }
}

// Hides the frames without clearing them. The old texts stay inside unseen, and the next policy
// overwrites those that differ.
void frmSeguros::mostra_detalhe(bool visivel)
{
    fraDadosSeguro->setVisible(visivel);
    fraOutrosSeguro->setVisible(visivel);
}

void frmSeguros::linha_mudou()
{
    // The policy's names and lists under one lock of the file, not one
    // a statement (a message about a failed read ends it first).
    db::ReadTogether juntas(*m_conexao);
    // Three cases follow. A row still present is shown whole; a row the list holds but that is
    // gone from the file loses its details, state and postings; with no row at all only the
    // details are hidden here.
    if (ui::linhaPresente(*dtaSeguros)) {
        mostra_detalhe(true);
        atualiza_campos();
    } else {
        mostra_detalhe(false);
        if (tem_seguro()) { // deleted elsewhere: neither its state nor its postings
            lblAtivo->clear();
            visualiza_parcelas_cabec();
        }
    }
}

// Runs a query with one placeholder and returns its first column. A closed connection, a code
// without a row and a failed read all give an empty string, and only the last shows a message.
QString frmSeguros::nome(const QString &sql, const QVariant &codigo)
{
    if (!m_conexao->isOpen())
        return {};
    // Kept prepared: every row move reads three names.
    db::Statement st(*m_conexao, sql, {codigo}, true);
    const QString n = st.next() ? st.value(0).toString() : QString();
    // Checked after next, since a failure while reading a row would otherwise look like a missing
    // name.
    if (!st.ok() || st.failed())
        ui::erroLeitura(this, m_conexao->lastError());
    return n;
}

void frmSeguros::atualiza_campos()
{
    if (!ui::linhaPresente(*dtaSeguros))
        return;
    const db::DataControl &s = *dtaSeguros;
    // Three ways to read a column: the raw value, the list's text for it, and money, where a null
    // converts to 0 before it is formatted. fromUtf8 is needed for column names with accents, such
    // as "Descrição".
    auto v = [&s](const char *coluna) { return s.value(QString::fromUtf8(coluna)); };
    auto t = [&s](const char *coluna) { return s.text(QString::fromUtf8(coluna)); };
    auto dinheiro = [&s](const char *coluna) { return db::moneyText(s.value(QString::fromUtf8(coluna)).toDouble()); };

    const int ramo = v("ramo").toInt();
    lblramo->setText(seguros::texto_ramo(v("ramo")));
    if (ramo == 1) {
        visualiza_auto();
        lblModelo->setText(QStringLiteral("Modelo"));
        // A brand missing from its register shows the model alone.
        const QString marca = nome(QStringLiteral("select nome from marcas where codigo = ?"), v("marca")).trimmed();
        mostra(txtModelo, marca.isEmpty() ? t("Descrição") : marca + u' ' + t("Descrição"));
        mostra(txtplaca, t("Placas"));
        mostra(txtChassi, t("chassi"));
        mostra(txtanofab, seguros::texto_anos(t("anofab"), t("anomod")));
        mostra(txtportas, t("portas"));
        lblCobertura->setText(seguros::texto_cobertura(v("cobertura")));
        lblTipois->setText(seguros::texto_tipois(v("tipois")));
        lblValor->setText(seguros::rotulo_valor(v("tipois")));
        mostra(txtis, seguros::texto_is(v("is"), v("tipois")));
        mostra(txtDM, dinheiro("dm"));
        mostra(txtDC, dinheiro("dc"));
        mostra(txtCarroceria, dinheiro("carroceria"));
        mostra(txtFranquia, dinheiro("franquia"));
        mostra(txtDmorais, dinheiro("dmorais"));
        mostra(txtAppmorte, dinheiro("appmorte"));
        mostra(txtAppinv, dinheiro("appinv"));
        mostra(txtAppdmh, dinheiro("appdmh"));
        mostra(txtBonus, t("bonus"));
        mostra(txtCor, t("cor"));
        mostra(txtVistoria, t("vistoria"));
        mostra(txtClausulas, t("clausulas"));
        mostra(txtRenavam, t("renavam"));
        lblLicenciamento->setText(seguros::texto_licenciamento(v("licenciamento")));
        mostra(txtVidros, seguros::texto_vidros(v("vidros"), v("retrovisores"), v("lanternas")));
        mostra(txtKitgas, seguros::texto_kitgas(v("kitgas"), v("valorkitgas")));
        // Compared as text, so a null or anything other than "1" leaves the box unticked.
        chkZero->setChecked(t("zero") == QLatin1String("1"));
        mostra(txtNf, t("nf"));
        mostra(txtValornf, dinheiro("valornf"));
        mostra(txtDtsaida, t("dtsaida"));
        mostra(txtConcessionaria, t("concessionaria"));
        mostra(txtEndossos, t("endossos"));
    } else if (ramo >= 2 && ramo <= 8) {
        mostra(txtModelo, t("Descrição"));
        // Unlike visualiza_auto, which only shows and hides, this call also reads the policy's
        // coverage lines.
        visualiza_outros();
        lblModelo->setText(QStringLiteral("Descrição"));
    }
    // A null converts to 0 and so reads as no claim.
    lblSinistro->setText(v("sinistro").toInt() == 1 ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    mostra(txtSeguradora, nome(QStringLiteral("select nome from seguradoras where codigo = ?"), v("seguradora")));
    mostra(txtProdutor, nome(QStringLiteral("select nome from produtores where codigo = ?"), v("produtor")));
    mostra(txtinicio, t("inicio"));
    mostra(txtfinal, t("final"));
    mostra(txtobs, t("obs"));
    mostra(txtProposta, t("proposta"));
    mostra(txtApolice, t("apolice"));
    mostra(txtItem, t("item"));
    mostra(txtSucursal, t("sucursal"));
    mostra(txtCi, t("ci"));
    mostra(txtCr, t("cr"));
    mostra_estado();
    // Reading the postings also leads to the instalments and the production, through the signal of
    // the posting list.
    visualiza_parcelas_cabec();
}

// The state of the current policy on the label and the button.
void frmSeguros::mostra_estado()
{
    const bool inativo = tem_seguro() && seguros::inativo(dtaSeguros->value(QStringLiteral("ativo")));
    lblAtivo->setText(inativo ? QStringLiteral("Inativo") : QStringLiteral("Ativo"));
    pinta(lblAtivo, inativo ? QColor(255, 0, 0) : QColor(10, 120, 10));
    // The button names the action and not the state: an inactive policy offers "Ativar Seguro".
    const QString botao = inativo ? QStringLiteral("Ativar Seguro") : QStringLiteral("Desativar Seguro");
    // The icon is tested too because the button is created with the text "Desativar Seguro". If
    // the first policy shown is active, the text already matches, and a test of the text alone
    // would leave the button without its picture.
    if (cmdAtivar->text() == botao && !cmdAtivar->icon().isNull())
        return;
    cmdAtivar->setText(botao);
    cmdAtivar->setIcon(QIcon((inativo ? pctAtivar : pctDesativar)->pixmap()));
}

void frmSeguros::visualiza_auto()
{
    fraAuto->show();
    fraAutoDetalhe->show();
    fraHistoricoEndossos->show();
    // Tested first so that moving between two Auto policies does not lay out the tab bar again.
    if (sstSeguros->tabText(1) != QStringLiteral("Outras Informações"))
        sstSeguros->setTabText(1, QStringLiteral("Outras Informações"));
    fraCobRE->hide();
}

void frmSeguros::visualiza_outros()
{
    fraAuto->hide();
    fraAutoDetalhe->hide();
    fraHistoricoEndossos->hide();
    if (sstSeguros->tabText(1) != QStringLiteral("Coberturas"))
        sstSeguros->setTabText(1, QStringLiteral("Coberturas"));
    fraCobRE->show();
    // The order matters: the source must carry this policy's key before the read, and the widths
    // come after it because they are fitted to the contents.
    dtaSegurosCob->setRecordSource(seguros::selecao_coberturas(), {dtaSeguros->value(QStringLiteral("codigo"))});
    le(dtaSegurosCob);
    grid_coberturas();
}

void frmSeguros::grid_coberturas()
{
    if (dtaSeguros->value(QStringLiteral("ramo")).toInt() <= 5)
        dbgCoberturas->setColumnWidthsTwipsAtLeastContents({2300, 1300, 900});
    else
        dbgCoberturas->setColumnWidthsTwipsAtLeastContents({2900, 1600});
    dbgCoberturas->setColumnRightAligned(1);
    dbgCoberturas->setColumnRightAligned(2);
}

// Reads the postings of the current policy, or none when its row is gone, and is called after each
// action that may have changed them. One read serves the grids of both tabs, but each grid keeps
// its own widths, so these are set twice.
void frmSeguros::visualiza_parcelas_cabec()
{
    dtaCabproducao->setRecordSource(seguros::selecao_lancamentos(),
                                    {ui::linhaPresente(*dtaSeguros) ? dtaSeguros->value(QStringLiteral("codigo")) : SemLinha});
    le(dtaCabproducao);
    for (widgets::DataGrid *g : {dbgCabproducao, dbgCabproducao2}) {
        g->setColumnWidthsTwipsAtLeastContents({1100, 1950, 1950});
        g->setColumnCentred(0);
    }
}

namespace {
// The current posting's key, or the key no posting has.
QVariant chave_atual(db::DataControl *lancamentos)
{
    // Tests the row itself and not the count, so a posting deleted on another workstation yields
    // no key even while the list still holds it.
    if (!ui::linhaPresente(*lancamentos))
        return SemLinha;
    return lancamentos->value(QStringLiteral("chave"));
}
} // namespace

void frmSeguros::visualiza_parcelas_detalhe()
{
    // Taken once, so that the instalments shown and the posting remembered for a deletion belong
    // to the same key. Without a posting the key converts to 0 in the second use.
    const QVariant chave = chave_atual(dtaCabproducao);
    dtaParcelas->setRecordSource(seguros::selecao_parcelas(), {chave});
    le(dtaParcelas);
    // What a deletion of this posting may delete: nothing another
    // workstation changed after it was shown.
    m_lancamentoExibido = seguros::le_lancamento_exibido(*m_conexao, chave.toLongLong());
    dbgParcelas->setColumnWidthsTwipsAtLeastContents({650, 1100, 1050, 1700, 900});
    dbgParcelas->setColumnCentred(0);
    dbgParcelas->setColumnCentred(1);
    dbgParcelas->setColumnRightAligned(2);
}

// Fetches the key anew, so it does not depend on visualiza_parcelas_detalhe having run before it.
void frmSeguros::visualiza_producao_detalhe()
{
    dtaProducao->setRecordSource(seguros::selecao_producao(), {chave_atual(dtaCabproducao)});
    le(dtaProducao);
    dbgProducao->setColumnWidthsTwipsAtLeastContents({1600, 1600, 1600});
    dbgProducao->setColumnCentred(0);
}

// Takes the dialog as a callback that returns nothing, so the number of policies before and after
// tells a save from a cancel: 3 and then 4 means one was added, 3 and 3 means the user left
// without saving.
void frmSeguros::inclui(const std::function<void()> &mostra)
{
    const int antes = dtaSeguros->recordCount();
    mostra();
    ativacao();
    const int depois = dtaSeguros->recordCount();
    if (depois == 0 || depois == antes)
        return;
    dtaSeguros->moveLast();
    // Called directly so that the fields are filled even if the list was already on its last row
    // and moveLast changed nothing.
    atualiza_campos();
}

void frmSeguros::altera(const std::function<void()> &mostra)
{
    if (!tem_seguro())
        return;
    // These shared values must be set before the callback runs. frmAlteraSeguro reads the mode in
    // its constructor and the endorsement flag in its save; 1 and false make it a plain edit and
    // undo what an earlier endorsement may have left.
    Rotinas::wo_chamador_seguro = this;
    Rotinas::wn_modo_selecao = 1;
    Rotinas::wl_modo_endosso = false;
    mostra();
    ativacao();
    // Runs after a cancel as well, which merely shows the same row again.
    atualiza_campos();
}

void frmSeguros::exclui()
{
    if (!tem_seguro())
        return;
    const qint64 codigo = dtaSeguros->value(QStringLiteral("codigo")).toLongLong();
    QString erro;
    // Holds erro by reference. The check or deletion passed as the argument runs first and fills
    // erro, so the text is there when recusa reads it.
    auto recusa = [this, &erro](seguros::Exclusao e) { return seguros::recusa_exclusao(this, e, erro); };
    // Asked before the question, so that the user does not confirm a deletion that is already
    // known to be refused.
    if (recusa(seguros::verifica_exclusao(dtaSeguros->connection(), codigo, &erro)))
        return;
    if (ui::perguntaArriscada(this,
                              QStringLiteral("Pode excluir o seguro ") + dtaSeguros->text(QStringLiteral("Descrição")) + QStringLiteral(" ?"),
                              QStringLiteral("Excluir"))
        != ui::Answer::Yes)
        return;
    // The result is tested again because the file can change while the question is open.
    if (recusa(seguros::exclui_seguro(dtaSeguros->connection(), codigo, &erro)))
        return;
    le(dtaSeguros);
    if (dtaSeguros->recordCount() == 0)
        lblAtivo->clear();
    // Called explicitly, so the details follow the row that is current after the read, or are
    // hidden when no policy remains.
    linha_mudou();
}

void frmSeguros::ativa()
{
    if (!tem_seguro())
        return;
    // The new state follows the one this list read: a change made
    // meanwhile on another workstation is refused, never toggled back.
    const QString alterado = QStringLiteral("O seguro foi alterado");
    // Shared by both directions. It passes on whether the refusal came from a change made
    // elsewhere, together with a callback that reads the policies again.
    auto recusa_ativacao = [&] {
        ui::recusaGravacao(this, dtaSeguros->lastError(), dtaSeguros->refusedAsChanged(),
                           [this] { le(dtaSeguros); });
    };
    // Activating asks nothing; only the other direction may need a confirmation.
    if (seguros::inativo(dtaSeguros->value(QStringLiteral("ativo")))) {
        if (!dtaSeguros->updateLoaded({{QStringLiteral("ativo"), 1}}, alterado))
            recusa_ativacao();
    } else {
        bool desativa = true;
        const QString naorenova = dtaSeguros->text(QStringLiteral("naorenova")).trimmed();
        // The question comes only when the column is filled and its number is 0. With "0" the user
        // is asked; with "1" or an empty column the policy is deactivated without a question. Text
        // that is no number also converts to 0 and is asked about.
        if (!naorenova.isEmpty() && naorenova.toDouble() == 0)
            desativa = ui::message(this, QStringLiteral("Se você desativar este seguro, o mesmo não irá aparecer na relação de vencimentos. Quer mesmo desativá-lo ?"),
                                   QStringLiteral("Desativar Seguro"), ui::Icon::None, ui::Buttons::YesNo, ui::Answer::Yes)
                       == ui::Answer::Yes;
        if (desativa && !dtaSeguros->updateLoaded({{QStringLiteral("ativo"), 0}}, alterado))
            recusa_ativacao();
    }
    // Runs after a success, a refusal or a No, and takes the state from the list each time, so the
    // label does not depend on which of them happened.
    mostra_estado();
}

void frmSeguros::comissoes()
{
    if (!tem_seguro())
        return;
    if (libera_lancamento(this)) {
        // Set before the window opens, since janelas::abre passes only the window's name and
        // parent.
        Rotinas::wn_codseguro = dtaSeguros->value(QStringLiteral("codigo")).toDouble();
        // Posting from here is a plain one, whatever a renewal or an
        // endorsement left behind.
        Rotinas::wn_motivo_inicial = 0;
        janelas::abre(QStringLiteral("frmLancaComissoes"), this);
        ativacao();
    }
    // Outside the condition, so the postings are read again even when the release was not given.
    visualiza_parcelas_cabec();
}

void frmSeguros::ficha()
{
    if (!tem_seguro())
        return;
    // The sheet gets the key, the client's "pessoa" text and the line as arguments, and no shared
    // value is involved. Without a client list the text is empty.
    ficha_seguro::mostra(this, dtaSeguros->value(QStringLiteral("codigo")).toLongLong(),
                         dtaClientes ? dtaClientes->text(QStringLiteral("pessoa")) : QString(),
                         dtaSeguros->value(QStringLiteral("ramo")).toInt());
    ativacao();
}

void frmSeguros::novo_parcelamento()
{
    if (!tem_seguro())
        return;
    // The same window serves new and changed postings, and this letter tells them apart: "I" here,
    // "A" in altera_parcelamento. It must be set before the window opens.
    Rotinas::wc_operacao = QStringLiteral("I");
    janelas::abre(QStringLiteral("frmLancaParcelaProducao"), this);
    ativacao();
    visualiza_parcelas_cabec();
}

void frmSeguros::altera_parcelamento()
{
    // Tests the posting list and not the policies, because the window works on the current
    // posting. eof is asked as well, since a list with rows may stand past its last one.
    if (dtaCabproducao->recordCount() == 0 || dtaCabproducao->eof())
        return;
    Rotinas::wc_operacao = QStringLiteral("A");
    janelas::abre(QStringLiteral("frmLancaParcelaProducao"), this);
    ativacao();
    visualiza_parcelas_cabec();
}

void frmSeguros::exclui_lancamento()
{
    if (dtaCabproducao->recordCount() == 0 || dtaCabproducao->eof())
        return;
    const QString texto = QStringLiteral("Deseja excluir o lançamento feito em ") + dtaCabproducao->text(QStringLiteral("Emissão"))
                          + QStringLiteral("  - Motivo: ") + dtaCabproducao->text(QStringLiteral("Motivo do Lançamento"))
                          + QStringLiteral("\n\nSerá excluido o lançamento, bem como as parcelas do segurado e a produção gerada por este lançamento.");
    if (ui::perguntaArriscada(this, texto, QStringLiteral("Excluir Lançamento")) != ui::Answer::Yes)
        return;
    QString erro;
    bool recusada = false;
    // Passes the posting as it was remembered when shown, not the key of the current row, so the
    // deletion can be compared with what the user saw. recusada separates a refusal from a failed
    // write in the message.
    if (!seguros::exclui_lancamento(dtaCabproducao->connection(), m_lancamentoExibido, &erro, &recusada))
        ui::recusaGravacao(this, erro, recusada);
    // Reads again after a failure too, so the grids show what the file holds now.
    visualiza_parcelas_cabec();
}

void frmSeguros::cancela_parcela()
{
    // The cancel window works on the current instalment: none, nothing to do.
    if (dtaCabproducao->recordCount() == 0 || dtaCabproducao->eof() || dtaParcelas->recordCount() == 0
        || dtaParcelas->eof() || dtaParcelas->bof())
        return;
    janelas::abre(QStringLiteral("frmCancelaParcela"), this);
    ativacao();
    // Only the details are read again, not the list of postings, so the posting the user was on
    // remains the current one.
    visualiza_parcelas_detalhe();
    visualiza_producao_detalhe();
}

void frmSeguros::amplia(QPlainTextEdit *texto)
{
    // The text travels through a shared value and must be there before the dialog is constructed.
    // It is taken from the box and not from the row, so the same method serves the notes and the
    // endorsement history.
    Rotinas::wc_texto_ampliado = texto->toPlainText();
    frmAmpliaObs dialogo(this);
    ui::execModal(&dialogo, [this] { ativacao(); });
}
