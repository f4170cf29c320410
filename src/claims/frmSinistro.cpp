/*
 * Runs the claims list: filter boxes at the top, a grid of claims, and buttons that act on the
 * current row. The constructor builds the window and loads a first list; after that consulta turns
 * the boxes into a sinistros::Filtro and reads the list again. The row actions share the cursor of
 * dtaSinistro and first ask temLinha whether it stands on a claim. The claim editor gets its
 * orders through globals in Rotinas, which must be set before abre_editor, and reports a save
 * through wl_gravou. A delete or status change goes against the values this list read, so another
 * workstation's change is noticed.
 */
#include "frmSinistro.h"

#include "controles_sinistros.h"
#include "dtrSinistroAndamento.h"
#include "dtrSinistroAuto.h"
#include "dtrSinistroRE.h"
#include "frmAndamento.h"
#include "frmManutencaoSinistro.h"
#include "regras_sinistros.h"

#include "clients/consultas_clientes.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"
#include "shell/janelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QGroupBox *quadro(QWidget *pai, const QString &nome, const QString &titulo)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    return g;
}

// All these boxes carry the same caption, so the object name is what tells them apart; the frame's
// title tells the user what is filtered.
QCheckBox *filtro(QWidget *pai, const QString &nome)
{
    auto *c = new QCheckBox(QStringLiteral("Filtro"), pai);
    c->setObjectName(nome);
    return c;
}

} // namespace

frmSinistro::frmSinistro(QWidget *parent)
    : QDialog(parent)
{
    sinistros::prepara_janela(this, QStringLiteral("frmSinistro"), QStringLiteral("Controle de Sinistros"));

    // The three data controls are children of the dialog and live as long as it does. dtaSinistro
    // is also handed to the editor and the progress window, which therefore work on this list's
    // current row.
    dtaSinistro = new db::DataControl(this);
    dtaSinistro->setObjectName(QStringLiteral("dtaSinistro"));
    dtaSeguradoras = new db::DataControl(this);
    dtaSeguradoras->setObjectName(QStringLiteral("dtaSeguradoras"));
    dtaRamos = new db::DataControl(this);
    dtaRamos->setObjectName(QStringLiteral("dtaRamos"));

    auto *corpo = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    corpo->addLayout(filtros);

    auto *Frame6 = quadro(this, QStringLiteral("Frame6"), QStringLiteral("Status"));
    auto *l6 = new QVBoxLayout(Frame6);
    optEncerrado = new QRadioButton(QStringLiteral("Encerrado"), Frame6);
    optEncerrado->setObjectName(QStringLiteral("optEncerrado"));
    optAberto = new QRadioButton(QStringLiteral("Em Aberto"), Frame6);
    optAberto->setObjectName(QStringLiteral("optAberto"));
    optTodos = new QRadioButton(QStringLiteral("Todos"), Frame6);
    optTodos->setObjectName(QStringLiteral("optTodos"));
    l6->addWidget(optEncerrado);
    l6->addWidget(optAberto);
    l6->addWidget(optTodos);
    // Agrees with the first load at the end of the constructor, which does not read these buttons.
    optAberto->setChecked(true);
    filtros->addWidget(Frame6, 0, 0, 2, 1);

    auto *Frame2 = quadro(this, QStringLiteral("Frame2"), QStringLiteral(" Período "));
    auto *l2 = new QGridLayout(Frame2);
    chkPeriodo = filtro(Frame2, QStringLiteral("chkPeriodo"));
    lblde = new QLabel(QStringLiteral("De"), Frame2);
    lblde->setObjectName(QStringLiteral("lblde"));
    lblate = new QLabel(QStringLiteral("Até"), Frame2);
    lblate->setObjectName(QStringLiteral("lblate"));
    mskInicio = sinistros::mascarada(Frame2, QStringLiteral("mskInicio"), sinistros::MascaraData);
    mskFinal = sinistros::mascarada(Frame2, QStringLiteral("mskFinal"), sinistros::MascaraData);
    cmdInicio = sinistros::botao_data(Frame2, QStringLiteral("cmdInicio"));
    cmdFinal = sinistros::botao_data(Frame2, QStringLiteral("cmdFinal"));
    l2->addWidget(chkPeriodo, 0, 0, 1, 3);
    l2->addWidget(lblde, 1, 0);
    l2->addWidget(mskInicio, 1, 1);
    l2->addWidget(cmdInicio, 1, 2);
    l2->addWidget(lblate, 2, 0);
    l2->addWidget(mskFinal, 2, 1);
    l2->addWidget(cmdFinal, 2, 2);
    filtros->addWidget(Frame2, 0, 1, 2, 1);

    auto *Frame3 = quadro(this, QStringLiteral("Frame3"), QStringLiteral(" Seguradora "));
    auto *l3 = new QVBoxLayout(Frame3);
    chkSeguradora = filtro(Frame3, QStringLiteral("chkSeguradora"));
    cmbSeguradoras = new QComboBox(Frame3);
    cmbSeguradoras->setObjectName(QStringLiteral("cmbSeguradoras"));
    cmbSEG = new QComboBox(Frame3);
    cmbSEG->setObjectName(QStringLiteral("cmbSEG"));
    // cmbSEG holds the codes row for row with the names in cmbSeguradoras. It stays hidden and out
    // of the layout, and codeOfChoice uses the pair to get from the chosen name to its code.
    // cmbRamos and cmbRAM work the same way.
    cmbSEG->hide();
    l3->addWidget(chkSeguradora);
    l3->addWidget(cmbSeguradoras);
    filtros->addWidget(Frame3, 0, 2);

    auto *Frame5 = quadro(this, QStringLiteral("Frame5"), QStringLiteral(" Ramo "));
    auto *l5 = new QVBoxLayout(Frame5);
    chkRamo = filtro(Frame5, QStringLiteral("chkRamo"));
    cmbRamos = new QComboBox(Frame5);
    cmbRamos->setObjectName(QStringLiteral("cmbRamos"));
    cmbRAM = new QComboBox(Frame5);
    cmbRAM->setObjectName(QStringLiteral("cmbRAM"));
    cmbRAM->hide();
    l5->addWidget(chkRamo);
    l5->addWidget(cmbRamos);
    filtros->addWidget(Frame5, 1, 2);

    fraVeiculo = quadro(this, QStringLiteral("fraVeiculo"), QStringLiteral("Veículo/Descrição"));
    auto *lv = new QVBoxLayout(fraVeiculo);
    chkVeiculo = filtro(fraVeiculo, QStringLiteral("chkVeiculo"));
    txtVeiculo = sinistros::caixa(fraVeiculo, QStringLiteral("txtVeiculo"), 40);
    lv->addWidget(chkVeiculo);
    lv->addWidget(txtVeiculo);
    filtros->addWidget(fraVeiculo, 0, 3);

    auto *Frame8 = quadro(this, QStringLiteral("Frame8"), QStringLiteral("Cliente"));
    auto *l8 = new QVBoxLayout(Frame8);
    chkCliente = filtro(Frame8, QStringLiteral("chkCliente"));
    txtCliente = sinistros::caixa(Frame8, QStringLiteral("txtCliente"), 50);
    l8->addWidget(chkCliente);
    l8->addWidget(txtCliente);
    filtros->addWidget(Frame8, 1, 3);

    auto *Frame9 = quadro(this, QStringLiteral("Frame9"), QStringLiteral("Placa do Veículo"));
    auto *l9 = new QVBoxLayout(Frame9);
    chkPlaca = filtro(Frame9, QStringLiteral("chkPlaca"));
    mskPlaca = sinistros::mascarada(Frame9, QStringLiteral("mskPlaca"), sinistros::MascaraPlaca);
    l9->addWidget(chkPlaca);
    l9->addWidget(mskPlaca);
    filtros->addWidget(Frame9, 0, 4);

    auto *cmdOK = sinistros::botao_texto(this, QStringLiteral("cmdOK"), QStringLiteral("Consulta"));
    cmdOK->setMinimumHeight(40);
    filtros->addWidget(cmdOK, 1, 4);
    // Status and period keep their natural width; columns 2 to 4 share what is left. The minimum
    // heights below have to be taken before the inputs are hidden, because a layout leaves hidden
    // widgets out of its size hint and the frames would then grow when a filter is ticked.
    for (int c = 0; c < 5; ++c)
        filtros->setColumnStretch(c, c >= 2 ? 1 : 0);
    // Room for every filter shown at once.
    for (QWidget *w : {static_cast<QWidget *>(Frame2), static_cast<QWidget *>(Frame3), static_cast<QWidget *>(Frame5),
                       static_cast<QWidget *>(fraVeiculo), static_cast<QWidget *>(Frame8), static_cast<QWidget *>(Frame9)})
        w->setMinimumHeight(w->sizeHint().height());

    dbgSinistro = new widgets::DataGrid(this);
    dbgSinistro->setObjectName(QStringLiteral("dbgSinistro"));
    dbgSinistro->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The terms are the six column widths that Configura_grid sets, 10900 twips together, plus 60
    // pixels to spare. A width changed there needs the same change here.
    dbgSinistro->setMinimumSize(widgets::twipsToPixels(1000 + 2700 + 2700 + 1600 + 1600 + 1300) + 60, 300);
    corpo->addWidget(dbgSinistro, 1);

    auto *botoes = new QHBoxLayout;
    auto *cmdIncluir = sinistros::botao_texto(this, QStringLiteral("cmdIncluir"), QStringLiteral("Novo Sinistro"));
    auto *cmdAlterar = sinistros::botao_texto(this, QStringLiteral("cmdAlterar"), QStringLiteral("Alterar Sinistro"));
    auto *cdExcluir = sinistros::botao_texto(this, QStringLiteral("cdExcluir"), QStringLiteral("Excluir Sinistro"));
    auto *cmdStatus = sinistros::botao_texto(this, QStringLiteral("cmdStatus"), QStringLiteral("Mudar Status"));
    auto *cmdAndamento = sinistros::botao_texto(this, QStringLiteral("cmdAndamento"), QStringLiteral("Andamento do Sinistro"));
    auto *cmdImprimeAviso = sinistros::botao_texto(this, QStringLiteral("cmdImprimeAviso"), QStringLiteral("Imprimir Aviso"));
    auto *cmdImprimeAndamento = sinistros::botao_texto(this, QStringLiteral("cmdImprimeAndamento"), QStringLiteral("Imprimir Andamento"));
    auto *cmdAjuda = sinistros::botao_texto(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = sinistros::botao_texto(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    for (QPushButton *b : {cmdIncluir, cmdAlterar, cdExcluir, cmdStatus, cmdAndamento, cmdImprimeAviso, cmdImprimeAndamento})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(cmdAjuda);
    botoes->addWidget(cmdSair);
    corpo->addLayout(botoes);
    sinistros::ajuda(this, cmdAjuda, QStringLiteral("133"));

    // Every filter starts unticked with its inputs hidden.
    for (QWidget *w : {static_cast<QWidget *>(mskInicio), static_cast<QWidget *>(mskFinal), static_cast<QWidget *>(lblde),
                       static_cast<QWidget *>(lblate), static_cast<QWidget *>(cmdInicio), static_cast<QWidget *>(cmdFinal),
                       static_cast<QWidget *>(cmbSeguradoras), static_cast<QWidget *>(cmbRamos),
                       static_cast<QWidget *>(txtVeiculo), static_cast<QWidget *>(txtCliente), static_cast<QWidget *>(mskPlaca)})
        w->hide();

    // Only the visibility changes: dates typed earlier survive an untick and come back with the
    // next tick. Meanwhile consulta ignores them, since it reads the dates only while the box is
    // ticked.
    connect(chkPeriodo, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w : {static_cast<QWidget *>(mskInicio), static_cast<QWidget *>(mskFinal), static_cast<QWidget *>(lblde),
                           static_cast<QWidget *>(lblate), static_cast<QWidget *>(cmdInicio), static_cast<QWidget *>(cmdFinal)})
            w->setVisible(on);
    });
    connect(cmdInicio, &QToolButton::clicked, this, [this] { sinistros::escolhe_data(this, mskInicio); });
    connect(cmdFinal, &QToolButton::clicked, this, [this] { sinistros::escolhe_data(this, mskFinal); });
    connect(chkSeguradora, &QCheckBox::toggled, cmbSeguradoras, &QWidget::setVisible);
    // The title of the vehicle frame follows the line only while this filter is on; unticking
    // restores the neutral title that covers both kinds of policy.
    connect(chkRamo, &QCheckBox::toggled, this, [this](bool on) {
        cmbRamos->setVisible(on);
        if (on)
            ramo_escolhido();
        else
            fraVeiculo->setTitle(QStringLiteral("Veículo/Descrição"));
    });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling the combos in carrega_combos does not touch the plate filter or the title.
    connect(cmbRamos, &QComboBox::activated, this, [this] {
        if (chkRamo->isChecked())
            ramo_escolhido();
        else
            fraVeiculo->setTitle(QStringLiteral("Veículo/Descrição"));
    });
    // Each tick starts with an empty box, unlike the period and plate filters, which keep what was
    // typed. The client filter does the same.
    connect(chkVeiculo, &QCheckBox::toggled, this, [this](bool on) {
        txtVeiculo->setVisible(on);
        if (on) {
            txtVeiculo->clear();
            txtVeiculo->setFocus();
        }
    });
    connect(chkCliente, &QCheckBox::toggled, this, [this](bool on) {
        txtCliente->setVisible(on);
        if (on) {
            txtCliente->clear();
            txtCliente->setFocus();
        }
    });
    // A plate search is refused while the line filter is on with a code other than "1". Unticking
    // the box here calls this same handler again with on false, which hides the plate box; the
    // return then keeps the outer call from showing it. ramo_escolhido enforces the same rule from
    // the other side, when the line is chosen after the plate.
    connect(chkPlaca, &QCheckBox::toggled, this, [this](bool on) {
        if (on && chkRamo->isChecked() && widgets::codeOfChoice(cmbRamos, cmbRAM) != QLatin1String("1")) {
            Rotinas::mensagem_aviso(QStringLiteral("Filtro incompatível com o ramo selecionado."));
            chkPlaca->setChecked(false);
            return;
        }
        mskPlaca->setVisible(on);
        if (on)
            mskPlaca->setFocus();
    });

    connect(cmdOK, &QPushButton::clicked, this, &frmSinistro::consulta);
    connect(cmdIncluir, &QPushButton::clicked, this, &frmSinistro::incluir);
    connect(cmdAlterar, &QPushButton::clicked, this, &frmSinistro::alterar);
    connect(cdExcluir, &QPushButton::clicked, this, &frmSinistro::excluir);
    connect(cmdStatus, &QPushButton::clicked, this, &frmSinistro::muda_status);
    connect(cmdAndamento, &QPushButton::clicked, this, &frmSinistro::andamento);
    connect(cmdImprimeAviso, &QPushButton::clicked, this, &frmSinistro::imprime_aviso);
    connect(cmdImprimeAndamento, &QPushButton::clicked, this, &frmSinistro::imprime_andamento);
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::accept);

    // Load: the open claims, newest first.
    for (db::DataControl *d : {dtaSinistro, dtaSeguradoras, dtaRamos}) {
        // All three controls need their database before any query is set. On the first failure the
        // constructor stops here, so the window exists but its grid has no data control bound.
        if (!d->setDatabaseName(Rotinas::wc_caminho_dados)) {
            ui::erroLeitura(this, d->lastError());
            return;
        }
    }
    clientes::completa_nomeordem(dtaSinistro->connection());
    dtaSeguradoras->setRecordSource(QStringLiteral("select * from seguradoras order by nome collate ptbr"));
    dtaRamos->setRecordSource(QStringLiteral("select * from ramos order by ramo collate ptbr"));
    dtaSeguradoras->refresh();
    dtaRamos->refresh();
    dbgSinistro->setDataControl(dtaSinistro);
    // The first list is built from an untouched Filtro. consulta_lista returns the query text and
    // puts the values to bind in valores, so typed text can travel as parameters and not as part
    // of the SQL.
    sinistros::Filtro f;
    QVariantList valores;
    dtaSinistro->setRecordSource(sinistros::consulta_lista(f, &valores), valores);
    if (!dtaSinistro->refresh())
        ui::erroLeitura(this, dtaSinistro->lastError());
}

void frmSinistro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Combos and columns are set up on the first show only; a later show keeps the user's choices.
    // The combos are filled from the register lists that the constructor has already read.
    if (!wl_primeira)
        return;
    wl_primeira = false;
    carrega_combos();
    Configura_grid();
    dbgSinistro->setFocus();
}

void frmSinistro::keyPressEvent(QKeyEvent *event)
{
    // Enter in a filter box does not reach a button by itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the key ends it here; QDialog's own handler would otherwise press the default
        // button. Other keys still go to QDialog, so Escape closes the window.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSinistro::carrega_combos()
{
    widgets::fillComboPair(cmbSeguradoras, cmbSEG, dtaSeguradoras, QStringLiteral("nome"), QStringLiteral("codigo"));
    widgets::fillComboPair(cmbRamos, cmbRAM, dtaRamos, QStringLiteral("ramo"), QStringLiteral("codigo"));
    // Names and codes must start on the same row, so both combos of a pair go to row 0. An empty
    // register gives -1, no choice at all.
    for (QComboBox *c : {cmbSeguradoras, cmbSEG, cmbRamos, cmbRAM})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

void frmSinistro::Configura_grid()
{
    // Called on the first show and again after each consulta, so a fresh read of the list ends
    // with the same widths and alignment.
    dbgSinistro->setColumnWidthsTwips({1000, 2700, 2700, 1600, 1600, 1300});
    dbgSinistro->setColumnCentred(0);
    sinistros::data_inteira(dbgSinistro, 0);
}

void frmSinistro::ramo_escolhido()
{
    // Code "1" is the automobile line, the one for which imprime_aviso prints the automobile
    // notice. Any other code, or none, drops the plate filter, and the untick also hides its box
    // through the toggled handler.
    if (widgets::codeOfChoice(cmbRamos, cmbRAM) != QLatin1String("1")) {
        chkPlaca->setChecked(false);
        fraVeiculo->setTitle(QStringLiteral("Descrição do Seguro"));
    } else {
        fraVeiculo->setTitle(QStringLiteral("Veículo"));
    }
}

// Checks the ticked filters in turn and stops at the first bad one with a warning, before the list
// is touched, so a false result leaves the old rows in place. True means the read was attempted,
// not that new rows arrived: leLista's outcome is not passed on. The callers in this class ignore
// the result.
bool frmSinistro::consulta()
{
    sinistros::Filtro f;
    f.status = optTodos->isChecked() ? sinistros::Filtro::Todos
        : optAberto->isChecked()     ? sinistros::Filtro::Aberto
                                     : sinistros::Filtro::Encerrado;
    if (chkPeriodo->isChecked()) {
        f.periodo = true;
        // A ticked period needs both dates; one alone is refused, and the focus goes to the box
        // that failed.
        f.inicio = db::parseShownDate(mskInicio->text());
        if (!f.inicio.isValid()) {
            Rotinas::mensagem_aviso(QStringLiteral("Data de início da consulta inválida."));
            mskInicio->setFocus();
            return false;
        }
        f.fim = db::parseShownDate(mskFinal->text());
        if (!f.fim.isValid()) {
            Rotinas::mensagem_aviso(QStringLiteral("Data de final da consulta inválida."));
            mskFinal->setFocus();
            return false;
        }
    }
    if (chkSeguradora->isChecked()) {
        const QString codigo = widgets::codeOfChoice(cmbSeguradoras, cmbSEG);
        // An empty code means that no register row is chosen, as with an empty register;
        // converting it would give 0 and filter by a code nobody picked.
        if (codigo.isEmpty()) {
            Rotinas::mensagem_aviso(QStringLiteral("Seguradora selecionada inválida !"));
            return false;
        }
        f.seguradora = codigo.toLongLong();
    }
    if (chkRamo->isChecked()) {
        const QString codigo = widgets::codeOfChoice(cmbRamos, cmbRAM);
        if (codigo.isEmpty()) {
            Rotinas::mensagem_aviso(QStringLiteral("Ramo selecionado inválido !"));
            return false;
        }
        f.ramo = codigo.toLongLong();
    }
    // Vehicle and client travel as a flag plus text, and the text is copied even when the box is
    // unticked. The plate has no flag: f.placa is filled only when its filter is ticked, and an
    // empty plate is refused.
    f.veiculo = chkVeiculo->isChecked();
    f.textoVeiculo = txtVeiculo->text();
    f.cliente = chkCliente->isChecked();
    f.textoCliente = txtCliente->text();
    if (chkPlaca->isChecked()) {
        if (mskPlaca->isEmpty()) {
            Rotinas::mensagem_aviso(QStringLiteral("Digite uma placa para fazer a busca !"));
            return false;
        }
        f.placa = mskPlaca->text();
    }
    // Declared after the checks, so no warning is shown while it exists; it lasts until the
    // function returns and so spans the read and the grid setup.
    ui::Ocupado ocupado;
    QVariantList valores;
    dtaSinistro->setRecordSource(sinistros::consulta_lista(f, &valores), valores);
    // Under the Consulta's progress: given up at another station's lock, or
    // failed, the list is put back as it was shown.
    ui::leLista(this, dtaSinistro);
    Configura_grid();
    return true;
}

bool frmSinistro::temLinha() const
{
    // A list with rows can still have its cursor before the first or past the last one, so the
    // count alone is not enough. Each row action leaves silently when this is false.
    return dtaSinistro->recordCount() > 0 && !dtaSinistro->eof() && !dtaSinistro->bof();
}

void frmSinistro::abre_editor()
{
    // Cleared first, because a save made through an earlier editor would otherwise still count and
    // cause a needless read.
    Rotinas::wl_gravou = false;
    {
        // The editor loads in its constructor, so wn_codseguro and wc_operacao must be set by
        // then, and wl_unload can be tested before the window is shown. The inner block destroys
        // the editor before consulta replaces the rows of the dtaSinistro it was given. That read
        // uses the filters as they now stand in the boxes, even if Consulta was not pressed since
        // they changed.
        frmManutencaoSinistro editor(this, dtaSinistro);
        if (!editor.wl_unload)
            ui::execModal(&editor);
    }
    if (Rotinas::wl_gravou)
        consulta();
}

void frmSinistro::incluir()
{
    Rotinas::wn_modo_selecao = 3;
    // Zero stands for no policy: the picker leaves its choice in this global, so if it is still 0
    // afterwards the user chose nothing and no editor opens.
    Rotinas::wn_codseguro = 0;
    janelas::abre(QStringLiteral("frmSelecionaCliente"), this);
    if (Rotinas::wn_codseguro == 0)
        return;
    Rotinas::wc_operacao = QStringLiteral("I");
    abre_editor();
}

void frmSinistro::alterar()
{
    if (!temLinha())
        return;
    // The row's own policy replaces whatever an earlier new claim left in the global, and "A"
    // makes the editor load the list's current claim.
    Rotinas::wn_codseguro = dtaSinistro->value(QStringLiteral("codseguro_sinistro")).toDouble();
    Rotinas::wc_operacao = QStringLiteral("A");
    abre_editor();
}

void frmSinistro::excluir()
{
    if (!temLinha())
        return;
    db::Connection &c = dtaSinistro->connection();
    // The claim as the list shows it and as it stands now: another
    // workstation's edit or new entry is never deleted unseen.
    sinistros::Exclusao e = sinistros::le_exclusao(c, dtaSinistro->value(QStringLiteral("chave_sinistro")).toLongLong());
    e.listado = dtaSinistro->loaded(QStringLiteral("cabsinistro"),
                                    {QStringLiteral("data"), QStringLiteral("modelo"), QStringLiteral("codseguro"),
                                     QStringLiteral("status"), QStringLiteral("culpado"), QStringLiteral("guincho"),
                                     QStringLiteral("ecivil"), QStringLiteral("sexo")});
    // Progress entries and third parties are compared as well as the claim itself, so the list
    // query has to keep supplying these two columns. The snapshot is complete before the question
    // is asked: the user's answer refers to what e holds.
    e.andamentoListado = dtaSinistro->value(QStringLiteral("_andamento"));
    e.terceirosListados = dtaSinistro->value(QStringLiteral("_terceiros"));
    if (c.failed()) {
        ui::erroLeitura(this, c.lastError());
        return;
    }
    if (ui::perguntaArriscada(this,
                              QStringLiteral("Pode excluir o sinistro do cliente ")
                                  + dtaSinistro->text(QStringLiteral("Cliente")).trimmed() + QStringLiteral(" ?"),
                              QStringLiteral("Excluir Sinistro"), ui::Buttons::YesNo, ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    QString erro;
    bool recusada = false;
    // Three outcomes: deleted, the list is read again; refused because the claim changed, the
    // message appears and the list is still read again to show the new state; any other failure,
    // the message appears and the list stays as it is.
    if (!sinistros::exclui(c, e, &erro, &recusada)) {
        ui::recusaGravacao(this, erro, recusada);
        if (!recusada)
            return;
    }
    consulta();
}

void frmSinistro::muda_status()
{
    if (!temLinha())
        return;
    // "E" becomes "A", and everything else, an empty state included, becomes "E". No consulta
    // follows a successful change; only the refusal path hands one over.
    const QString novo = dtaSinistro->text(QStringLiteral("muda_status")) == QLatin1String("E") ? QStringLiteral("A")
                                                                                                : QStringLiteral("E");
    // The new state follows the one this list read: a change made
    // meanwhile on another workstation is refused, never toggled back.
    if (dtaSinistro->updateLoaded({{QStringLiteral("muda_status"), novo}}, QStringLiteral("O sinistro foi alterado")))
        return;
    ui::recusaGravacao(this, dtaSinistro->lastError(), dtaSinistro->refusedAsChanged(), [this] { consulta(); });
}

void frmSinistro::andamento()
{
    if (!temLinha())
        return;
    // The window works on the same data control as the grid, and this method does not query the
    // list again when it closes.
    frmAndamento log(this, dtaSinistro);
    ui::execModal(&log);
}

void frmSinistro::imprime_aviso()
{
    if (!temLinha())
        return;
    const qint64 chave = dtaSinistro->value(QStringLiteral("chave_sinistro")).toLongLong();
    // The automobile notice gets fault, towing, sex and marital status as texts from the list row,
    // so they are as old as the last read of the list. The other notice receives only the claim's
    // key.
    if (dtaSinistro->value(QStringLiteral("ramo_seguro")).toInt() == 1)
        dtrSinistroAuto::mostra(this, chave, dtaSinistro->text(QStringLiteral("culpado")),
                                dtaSinistro->text(QStringLiteral("guincho")), dtaSinistro->text(QStringLiteral("csexo")),
                                dtaSinistro->text(QStringLiteral("cecivil")));
    else
        dtrSinistroRE::mostra(this, chave);
}

void frmSinistro::imprime_andamento()
{
    if (!temLinha())
        return;
    // The last argument tells the report whether the policy is of the automobile line, by the same
    // code 1 that imprime_aviso tests.
    dtrSinistroAndamento::mostra(this, dtaSinistro->value(QStringLiteral("chave_sinistro")).toLongLong(),
                                 dtaSinistro->text(QStringLiteral("Cliente")),
                                 dtaSinistro->value(QStringLiteral("ramo_seguro")).toInt() == 1);
}
