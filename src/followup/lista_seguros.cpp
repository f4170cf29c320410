/*
 * Drives four policy lists that share one window: renewals, policies without expiry, inactive ones
 * and those awaiting issue. The constructor builds the filters, grid, ordering and buttons that
 * suit the list, then reads the base population; the combos are filled at the first show. consulta
 * turns the controls into a Selecao, which keeps condition, order, select and option together, and
 * abre reads it. m_mostrada remembers the selection on show, and reading again, printing and the
 * checked option go by it rather than by the controls. A derived window can add its own row
 * buttons to botoesLinha.
 */
#include "lista_seguros.h"

#include "clients/consultas_clientes.h"
#include "clients/controles.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/money/money.h"
#include "platform/widgets/appearance.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/lista_mostrada.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"
#include "policies/aviso_exclusao.h"
#include "relatorios_seguimento.h"
#include "shell/frmCalendario.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using controles::botao;
using controles::rotulo;
using seguimento::Lista;

namespace {

// What differs between the lists, as plain data. Titles and captions contain accents and are read
// as UTF-8, the object name as Latin-1. An empty exibeTotal belongs to the pending list, which has
// no such check box.
struct Membro {
    const char *nome;
    const char *titulo;
    const char *ajuda;
    const char *total;
    const char *exibeTotal;
    // In twips, 15 to a pixel: 1200 is 80 pixels and 3600 is 240. The number of entries also tells
    // Configura_grid which columns to centre.
    QList<int> larguras;
};

Membro membro(Lista lista)
{
    switch (lista) {
    case Lista::Renovacao:
        return {"frmRenovacao", "Seguros a Renovar", "81", "Total de Renovações : ", "Exibir Total de Renovações",
                {1200, 3600, 3600, 1800, 700}};
    case Lista::SemVencimento:
        return {"frmSegurosSemVencimento", "Seguros Sem Vencimento", "76", "Total de Seguros : ", "Exibir Total de Seguros",
                {1200, 3650, 3650, 1800, 700}};
    case Lista::Inativos:
        return {"frmInativos", "Seguros Inativos", "73", "Total de Inativos : ", "Exibir Total de Inativos",
                {1300, 4600, 4600}};
    case Lista::Pendentes:
        break;
    }
    return {"frmApolicesPendentes", "Apólices Pendentes de Emissão", "75", "Total de Apólices : ", "",
            {1300, 4600, 4600}};
}

QCheckBox *filtro(QWidget *parent, const QString &nome)
{
    auto *c = new QCheckBox(QStringLiteral("Filtro"), parent);
    c->setObjectName(nome);
    return c;
}

QComboBox *lista_nomes(QWidget *parent, const QString &nome, bool digitavel)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->setEditable(digitavel);
    // A typed name is not added to the list: an extra entry would have no code beside it and would
    // upset the pairing by index.
    if (digitavel)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(18);
    c->hide();
    widgets::keepRoomWhenHidden(c);
    return c;
}

QComboBox *lista_codigos(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->addItem(texto);
    c->hide();
    return c;
}

QRadioButton *opcao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *o = new QRadioButton(texto, parent);
    o->setObjectName(nome);
    return o;
}

// The hidden code beside the chosen name.
QVariant codigo(QComboBox *nomes, QComboBox *codigos)
{
    // The codes follow by index, the fourth name taking the fourth code. An index of -1 or past
    // the last code moves nothing, and codeOfChoice decides from there.
    if (nomes->currentIndex() >= 0 && nomes->currentIndex() < codigos->count())
        codigos->setCurrentIndex(nomes->currentIndex());
    return widgets::codeOfChoice(nomes, codigos);
}

} // namespace

// Takes the kind of list once and for all; the differences in layout below hang on it. A control
// the list does not use is not created, and the other methods test for that. If the database name
// is refused, the constructor shows the error and returns with the window built but nothing read.
ListaSeguros::ListaSeguros(QWidget *parent, Lista lista)
    : QDialog(parent)
    , m_lista(lista)
{
    const Membro m = membro(lista);
    setObjectName(QString::fromLatin1(m.nome));
    setWindowTitle(QString::fromUtf8(m.titulo));
    resize(lista == Lista::Renovacao || lista == Lista::SemVencimento ? 820 : 780, 640);

    dtaSeguros = new db::DataControl(this);
    dtaSeguros->setObjectName(QStringLiteral("dtaSeguros"));
    dtaSeguradoras = new db::DataControl(this);
    dtaSeguradoras->setObjectName(QStringLiteral("dtaSeguradoras"));
    dtaProdutores = new db::DataControl(this);
    dtaProdutores->setObjectName(QStringLiteral("dtaProdutores"));
    dtaRamos = new db::DataControl(this);
    dtaRamos->setObjectName(QStringLiteral("dtaRamos"));

    auto *principal = new QVBoxLayout(this);
    auto *Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    monta_filtros(Frame1);
    principal->addWidget(Frame1);

    dbgRenovacao = new widgets::DataGrid(this);
    dbgRenovacao->setObjectName(QStringLiteral("dbgRenovacao"));
    dbgRenovacao->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    principal->addWidget(dbgRenovacao, 1);

    auto *rodape = new QHBoxLayout;
    auto *Frame6 = new QGroupBox(lista == Lista::Pendentes ? QString() : QStringLiteral(" Ordenar "), this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    auto *lo = new QHBoxLayout(Frame6);
    lblTotal1 = rotulo(this, QString(), QStringLiteral("lblTotal1"));
    if (lista == Lista::Pendentes) {
        // Blue over grey one pixel (15 twips) lower: the total reads as
        // shadowed text.
        auto *sombra = new QWidget(Frame6);
        lblTotal1->setParent(sombra);
        lblTotal1->setStyleSheet(QStringLiteral("color: grey; font-weight: bold;"));
        lblTotal2 = rotulo(sombra, QString(), QStringLiteral("lblTotal2"));
        lblTotal2->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
        // Both labels share one grid cell; opposite one-pixel margins set the grey text below the
        // blue, and raise puts the blue in front.
        auto *g = new QGridLayout(sombra);
        g->setContentsMargins(0, 0, 0, 1);
        g->addWidget(lblTotal1, 0, 0);
        g->addWidget(lblTotal2, 0, 0);
        lblTotal1->setContentsMargins(0, 1, 0, 0);
        lblTotal2->setContentsMargins(0, 0, 0, 1);
        lblTotal2->raise();
        lo->addWidget(sombra);
        lo->addStretch();
    } else {
        optVencimento = opcao(Frame6, QStringLiteral("optVencimento"),
                              lista == Lista::SemVencimento ? QStringLiteral("Por Início") : QStringLiteral("Por Vencimento"));
        optCliente = opcao(Frame6, QStringLiteral("optCliente"), QStringLiteral("Por Cliente"));
        optDescricao = opcao(Frame6, QStringLiteral("optDescricao"), QStringLiteral("Por Descrição"));
        for (QRadioButton *o : {optVencimento, optCliente, optDescricao})
            lo->addWidget(o);
        // The inactive list offers three orders; it has no optApolice or optCodigo, and consulta
        // allows for that.
        if (lista != Lista::Inativos) {
            optApolice = opcao(Frame6, QStringLiteral("optApolice"), QStringLiteral("Por Apólice"));
            optCodigo = opcao(Frame6, QStringLiteral("optCodigo"), QStringLiteral("Por Código"));
            lo->addWidget(optApolice);
            lo->addWidget(optCodigo);
        }
        optVencimento->setChecked(true);
        auto *cmdOrdenar = botao(Frame6, QStringLiteral("cmdOrdenar"), QStringLiteral("Ordenar"));
        lo->addWidget(cmdOrdenar);
        // Ordering is a full consulta: filters changed since the last reading take effect too, and
        // an invalid date stops it.
        connect(cmdOrdenar, &QPushButton::clicked, this, &ListaSeguros::consulta);
    }
    rodape->addWidget(Frame6);
    auto *totais = new QVBoxLayout;
    if (lista != Lista::Pendentes) {
        chKTotal = new QCheckBox(QString::fromUtf8(m.exibeTotal), this);
        chKTotal->setObjectName(QStringLiteral("chKTotal"));
        lblTotal1->hide();
        widgets::keepRoomWhenHidden(lblTotal1);
        connect(chKTotal, &QCheckBox::toggled, lblTotal1, &QLabel::setVisible);
        totais->addWidget(chKTotal);
        totais->addWidget(lblTotal1);
    }
    if (lista == Lista::Renovacao || lista == Lista::SemVencimento) {
        chkExibeCodigo = new QCheckBox(QStringLiteral("Exibir Código no Relatório"), this);
        chkExibeCodigo->setObjectName(QStringLiteral("chkExibeCodigo"));
        totais->addWidget(chkExibeCodigo);
    }
    rodape->addLayout(totais, 1);
    principal->addLayout(rodape);

    auto *botoes = new QHBoxLayout;
    // Empty here and placed on the left for the row buttons of a derived window; frmRenovacao adds
    // its own after this constructor.
    botoesLinha = new QHBoxLayout;
    botoes->addLayout(botoesLinha);
    botoes->addStretch();
    auto *cmdImprime = botao(this, QStringLiteral("cmdImprime"), QStringLiteral("Imprimir"));
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = botao(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    for (QPushButton *b : {cmdImprime, cmdAjuda, cmdSair})
        botoes->addWidget(b);
    principal->addLayout(botoes);
    txtHelp = new QLineEdit(QString::fromLatin1(m.ajuda), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    connect(cmdImprime, &QPushButton::clicked, this, &ListaSeguros::imprime);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::accept);

    // Load: the registers, then the whole population in the opening order.
    for (db::DataControl *d : {dtaSeguros, dtaSeguradoras, dtaProdutores, dtaRamos}) {
        if (!d->setDatabaseName(Rotinas::wc_caminho_dados)) {
            ui::erroLeitura(this, d->lastError());
            return;
        }
    }
    dtaSeguros->setMainTable(QStringLiteral("seguros"));
    // Names written by other programs get their folded sort column.
    clientes::completa_nomeordem(dtaSeguros->connection());
    dtaSeguradoras->setRecordSource(QStringLiteral("select * from seguradoras order by nome collate ptbr"));
    dtaProdutores->setRecordSource(QStringLiteral("select * from produtores order by nome collate ptbr"));
    dtaRamos->setRecordSource(QStringLiteral("select * from ramos order by ramo collate ptbr"));
    for (db::DataControl *d : {dtaSeguradoras, dtaProdutores, dtaRamos}) {
        if (!d->refresh())
            ui::erroLeitura(this, d->lastError());
    }
    dbgRenovacao->setDataControl(dtaSeguros);
    // Connected before the first reading, so the total is written even if the rest of the rows
    // arrive after abre has returned.
    connect(dtaSeguros, &db::DataControl::wholeRead, this, &ListaSeguros::escreve_total);
    const QString onde = seguimento::condicao_base(lista);
    // Read again after a change even when this first read was given up.
    m_mostrada.inicia({{onde, {}}, seguimento::ordem_padrao(lista),
                       seguimento::selecao(lista, onde, seguimento::ordem_inicial(lista)), optVencimento});
    abre(mostrada());
}

ListaSeguros::~ListaSeguros() = default;

// Lays the filters on a grid of three columns: period and the Consulta button on top, the three
// registers below, then client, policy number and type. Policy number is missing for the pending
// list, and type exists only for the policies without expiry. The values stay hidden until their
// Filtro box is checked.
void ListaSeguros::monta_filtros(QWidget *Frame1)
{
    // Where names can be typed, a wrong one is possible, so those combos also get the event filter
    // that ends in valida_combo.
    const bool digitavel = m_lista != Lista::SemVencimento;
    auto *g = new QGridLayout(Frame1);

    auto *Frame2 = new QGroupBox(QStringLiteral(" Período "), Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *l2 = new QHBoxLayout(Frame2);
    chkPeriodo = filtro(Frame2, QStringLiteral("chkPeriodo"));
    auto *lblde = rotulo(Frame2, QStringLiteral("De"), QStringLiteral("lblde"));
    auto *lblate = rotulo(Frame2, QStringLiteral("Até"), QStringLiteral("lblate"));
    mskInicio = new widgets::DateBox(Frame2, QStringLiteral("Data Inicial"));
    mskInicio->setObjectName(QStringLiteral("mskInicio"));
    mskFinal = new widgets::DateBox(Frame2, QStringLiteral("Data Final"));
    mskFinal->setObjectName(QStringLiteral("mskFinal"));
    auto calendario = [this, Frame2](const QString &nome, widgets::MaskedBox *caixa) {
        QToolButton *b = botao_calendario(Frame2, nome);
        connect(b, &QToolButton::clicked, this, [this, caixa] { escolhe_data(caixa); });
        return b;
    };
    auto *cmdInicio = calendario(QStringLiteral("cmdInicio"), mskInicio);
    auto *cmdFinal = calendario(QStringLiteral("cmdFinal"), mskFinal);
    l2->addWidget(chkPeriodo);
    for (QWidget *w : {static_cast<QWidget *>(lblde), static_cast<QWidget *>(mskInicio), static_cast<QWidget *>(cmdInicio),
                       static_cast<QWidget *>(lblate), static_cast<QWidget *>(mskFinal), static_cast<QWidget *>(cmdFinal)}) {
        l2->addWidget(w);
        w->hide();
        widgets::keepRoomWhenHidden(w);
        connect(chkPeriodo, &QCheckBox::toggled, w, &QWidget::setVisible);
    }
    l2->addStretch();
    for (widgets::MaskedBox *data : {mskInicio, mskFinal}) {
        widgets::fitText(data, QStringLiteral("00/00/0000"));
        widgets::enterMovesNext(data);
    }
    g->addWidget(Frame2, 0, 0, 1, 2);

    // Sets the members through the pointer references. The codes combo gets Frame1 as parent but
    // no place in the grid, since it only mirrors the names.
    auto registro = [&](const QString &frame, const QString &titulo, QCheckBox *&chk, const QString &nomeChk,
                        QComboBox *&nomes, const QString &nomeNomes, QComboBox *&codigos, const QString &nomeCodigos,
                        const QString &texto, int linha, int coluna) {
        auto *f = new QGroupBox(titulo, Frame1);
        f->setObjectName(frame);
        auto *l = new QHBoxLayout(f);
        chk = filtro(f, nomeChk);
        nomes = lista_nomes(f, nomeNomes, digitavel);
        codigos = lista_codigos(Frame1, nomeCodigos, texto);
        l->addWidget(chk);
        l->addWidget(nomes, 1);
        connect(chk, &QCheckBox::toggled, nomes, &QWidget::setVisible);
        if (digitavel)
            nomes->installEventFilter(this);
        g->addWidget(f, linha, coluna);
    };
    registro(QStringLiteral("Frame3"), QStringLiteral(" Seguradora "), chkSeguradora, QStringLiteral("chkSeguradora"),
             cmbSeguradoras, QStringLiteral("cmbSeguradoras"), cmbSEG, QStringLiteral("cmbSEG"), QStringLiteral("SEG"), 1, 0);
    registro(QStringLiteral("Frame4"), QStringLiteral(" Produtor "), chkProdutor, QStringLiteral("chkProdutor"),
             cmbProdutores, QStringLiteral("cmbProdutores"), cmbPRO, QStringLiteral("cmbPRO"), QStringLiteral("PRO"), 1, 1);
    registro(QStringLiteral("Frame5"), QStringLiteral(" Ramo "), chkRamo, QStringLiteral("chkRamo"),
             cmbRamos, QStringLiteral("cmbRamos"), cmbRAM, QStringLiteral("cmbRAM"), QStringLiteral("RAM"), 1, 2);

    const bool limita = m_lista == Lista::Renovacao || m_lista == Lista::SemVencimento;
    auto texto = [&](const QString &frame, const QString &titulo, QCheckBox *&chk, const QString &nomeChk,
                     QLineEdit *&caixa, const QString &nomeCaixa, int linha, int coluna) {
        auto *f = new QGroupBox(titulo, Frame1);
        f->setObjectName(frame);
        auto *l = new QHBoxLayout(f);
        chk = filtro(f, nomeChk);
        caixa = new QLineEdit(f);
        caixa->setObjectName(nomeCaixa);
        if (limita)
            widgets::maxChars(caixa, 20);
        widgets::enterMovesNext(caixa);
        caixa->hide();
        widgets::keepRoomWhenHidden(caixa);
        l->addWidget(chk);
        l->addWidget(caixa, 1);
        // The slot runs long after this lambda has returned, so it captures a copy of the pointer
        // and not the reference.
        QLineEdit *c = caixa;
        // Each check starts from an empty box, so an earlier text does not filter again unnoticed.
        // The box is shown first because a hidden widget cannot have the focus.
        connect(chk, &QCheckBox::toggled, this, [c](bool marcado) {
            c->setVisible(marcado);
            if (marcado) {
                c->clear();
                c->setFocus();
            }
        });
        g->addWidget(f, linha, coluna);
    };
    texto(QStringLiteral("Frame8"), QStringLiteral("Cliente"), chkCliente, QStringLiteral("chkCliente"), txtCliente,
          QStringLiteral("txtCliente"), 2, 0);
    if (m_lista != Lista::Pendentes)
        texto(QStringLiteral("Frame9"), QStringLiteral("Apólice"), chkApolice, QStringLiteral("chkApolice"), txtApolice,
              QStringLiteral("txtApolice"), 2, 1);

    if (m_lista == Lista::SemVencimento) {
        auto *Frame7 = new QGroupBox(QStringLiteral(" Tipo "), Frame1);
        Frame7->setObjectName(QStringLiteral("Frame7"));
        auto *l7 = new QHBoxLayout(Frame7);
        optAtivos = opcao(Frame7, QStringLiteral("optAtivos"), QStringLiteral("Seguros Ativos"));
        optInativos = opcao(Frame7, QStringLiteral("optInativos"), QStringLiteral("Seguros Inativos"));
        optAmbos = opcao(Frame7, QStringLiteral("optAmbos"), QStringLiteral("Ativos e Inativos"));
        for (QRadioButton *o : {optAtivos, optInativos, optAmbos})
            l7->addWidget(o);
        optAtivos->setChecked(true);
        g->addWidget(Frame7, 2, 2);
    }
    auto *cmdOK = botao(Frame1, QStringLiteral("cmdOK"), QStringLiteral("Consulta"));
    g->addWidget(cmdOK, 0, 2, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    connect(cmdOK, &QPushButton::clicked, this, &ListaSeguros::consulta);
}

void ListaSeguros::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done on the first show only. Qt also sends show events when a minimised window comes back,
    // and filling the combos again would lose the names chosen.
    if (wl_primeira) {
        wl_primeira = false;
        carrega_combos();
        Configura_grid();
    }
}

void ListaSeguros::carrega_combos()
{
    widgets::fillComboPair(cmbSeguradoras, cmbSEG, dtaSeguradoras, QStringLiteral("nome"), QStringLiteral("codigo"));
    widgets::fillComboPair(cmbProdutores, cmbPRO, dtaProdutores, QStringLiteral("nome"), QStringLiteral("codigo"));
    widgets::fillComboPair(cmbRamos, cmbRAM, dtaRamos, QStringLiteral("ramo"), QStringLiteral("codigo"));
    for (QComboBox *c : {cmbSeguradoras, cmbSEG, cmbProdutores, cmbPRO, cmbRamos, cmbRAM})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

// Run again after a reading, since the widths take the contents into account and not just the
// figures in membro.
void ListaSeguros::Configura_grid()
{
    const Membro m = membro(m_lista);
    dbgRenovacao->setColumnWidthsTwipsAtLeastContents(m.larguras);
    dbgRenovacao->setColumnCentred(0);
    // Five widths mean a fifth column, index 4, centred like the first; with three widths only
    // column 0 is.
    if (m.larguras.size() == 5)
        dbgRenovacao->setColumnCentred(4);
}

bool ListaSeguros::tem_linhas() const
{
    return dtaSeguros->recordCount() > 0;
}

// The gate for anything that acts on the current row. An empty list ends the test at once;
// otherwise linhaNoArquivo decides, and it is handed a way to read the list again.
bool ListaSeguros::linha_atual()
{
    return tem_linhas() && ui::linhaNoArquivo(this, *dtaSeguros, [this] { consulta_de_novo(); });
}

// The count once the list is read whole; until then, none.
void ListaSeguros::escreve_total()
{
    // With 57 policies read whole, the renewals label says "Total de Renovações : 57"; while rows
    // are still to come it ends after the colon.
    const QString texto = QString::fromUtf8(membro(m_lista).total)
        + (dtaSeguros->isWhole() ? money::format(dtaSeguros->recordCount(), 0) : QString());
    lblTotal1->setText(texto);
    if (lblTotal2)
        lblTotal2->setText(texto);
}

// Reads a selection, then brings the option and the total into line. The option comes from
// mostrada() and not from s, so it follows what is on screen whether or not s was taken. The
// pending list has no option to check.
bool ListaSeguros::abre(const Selecao &s)
{
    const bool lido = m_mostrada.le(this, dtaSeguros, s, s.select, s.condicao.valores);
    // Given up, the options show the order of the rows shown.
    if (mostrada().opcao)
        mostrada().opcao->setChecked(true);
    escreve_total();
    return lido;
}

// Repeats the selection on show, not what the filter controls say now, so boxes changed since then
// have no effect. Used after a policy has been changed or deleted.
bool ListaSeguros::consulta_de_novo()
{
    ui::Ocupado ocupado;
    const bool lido = abre(mostrada());
    Configura_grid();
    return lido;
}

// Collects the filters, builds condition and order, and reads. Both dates are checked before the
// rest, so an invalid one leaves the list and its stored selection as they were, with the focus on
// the box to correct. The values of unchecked filters are not read.
void ListaSeguros::consulta()
{
    seguimento::Filtros f;
    if (chkPeriodo->isChecked()) {
        f.periodo = true;
        f.inicio = db::parseShownDate(mskInicio->text());
        f.final = db::parseShownDate(mskFinal->text());
        if (!f.inicio.isValid()) {
            Rotinas::mensagem_aviso(QStringLiteral("Data de início da consulta inválida."));
            mskInicio->setFocus();
            return;
        }
        if (!f.final.isValid()) {
            Rotinas::mensagem_aviso(QStringLiteral("Data de final da consulta inválida."));
            mskFinal->setFocus();
            return;
        }
    }
    if ((f.seguradora = chkSeguradora->isChecked()))
        f.codSeguradora = codigo(cmbSeguradoras, cmbSEG);
    if ((f.produtor = chkProdutor->isChecked()))
        f.codProdutor = codigo(cmbProdutores, cmbPRO);
    if ((f.ramo = chkRamo->isChecked()))
        f.codRamo = codigo(cmbRamos, cmbRAM);
    if ((f.cliente = chkCliente->isChecked()))
        f.nome = txtCliente->text();
    if (chkApolice && (f.apolice = chkApolice->isChecked()))
        f.numero = txtApolice->text();
    if (optAmbos)
        f.tipo = optAmbos->isChecked() ? seguimento::Tipo::Ambos
                 : optInativos->isChecked() ? seguimento::Tipo::Inativos
                                            : seguimento::Tipo::Ativos;
    const seguimento::Condicao c = seguimento::condicao(m_lista, f);
    ui::Ocupado ocupado;
    Selecao s{c, QString(), QString(), nullptr};
    if (m_lista == Lista::Pendentes) {
        s.ordem = seguimento::ordem_padrao(m_lista);
    } else {
        using seguimento::Ordem;
        // The option checked, and the order it stands for; "Por Código" when
        // none of the others is.
        Ordem o = Ordem::Codigo;
        s.opcao = optCodigo;
        for (const auto &[opcao, ordem] : {std::pair{optVencimento, Ordem::Vencimento}, std::pair{optCliente, Ordem::Cliente},
                                           std::pair{optDescricao, Ordem::Descricao}, std::pair{optApolice, Ordem::Apolice}}) {
            // Options the list lacks are null and skipped. With "Por Descrição" checked, the first
            // two fail the test, o becomes Ordem::Descricao and s.opcao becomes optDescricao; with
            // "Por Código", none matches and the values set above stand.
            if (opcao && opcao->isChecked()) {
                o = ordem;
                s.opcao = opcao;
                break;
            }
        }
        s.ordem = seguimento::ordem(m_lista, o);
    }
    // Built from the same condition and order that s keeps, so that imprime, which composes its
    // own select from them, matches the list on show.
    s.select = seguimento::selecao(m_lista, c.texto, s.ordem);
    abre(s);
    Configura_grid();
}

// Prints from the selection on show, with its condition, values and order; filters changed but not
// yet consulted do not count. An empty list prints nothing.
void ListaSeguros::imprime()
{
    const bool codigo = chkExibeCodigo && chkExibeCodigo->isChecked();
    if (!tem_linhas())
        return;
    const Selecao &s = mostrada();
    seguimento::imprime_lista(this, m_lista, seguimento::selecao_relatorio(m_lista, s.condicao.texto, s.ordem, codigo),
                              s.condicao.valores);
}

// The calendar answers through a shared string. It is cleared first, so an empty string afterwards
// means no date was picked and the box keeps its text; a date left from another use would
// otherwise be taken.
void ListaSeguros::escolhe_data(widgets::MaskedBox *caixa)
{
    Rotinas::wc_data_escolhida.clear();
    frmCalendario calendario(this);
    ui::execModal(&calendario);
    if (!Rotinas::wc_data_escolhida.isEmpty())
        caixa->setText(Rotinas::wc_data_escolhida);
}

// Checks a typed name when the focus leaves its combo. The event is passed on in every case, so
// the combo still handles its own loss of focus.
bool ListaSeguros::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Its own drop-down opening, or another window coming to the front
        // (the calendar, a message), is not leaving the combo.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        auto *combo = qobject_cast<QComboBox *>(watched);
        // The drop-down is a window of its own; focus on it or on something inside it counts as
        // still being in the combo. novo is null when no widget of the program has the focus.
        const QWidget *lista = combo ? combo->view()->window() : nullptr;
        const QWidget *novo = QApplication::focusWidget();
        const bool naLista = novo && lista && (novo == lista || lista->isAncestorOf(novo));
        if (combo && !naLista && motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
            valida_combo(combo);
    }
    return QDialog::eventFilter(watched, event);
}

// A typed name must be one of the list's; otherwise the first is chosen.
void ListaSeguros::valida_combo(QComboBox *combo)
{
    // A pick-only combo cannot hold a wrong name, and an empty one has no first entry to fall back
    // on.
    if (!combo->isEditable() || combo->count() == 0)
        return;
    const int i = widgets::chosenIndex(combo);
    if (i >= 0) {
        // Typing may leave the index on another name; setting it makes codigo find the code that
        // belongs to the text.
        combo->setCurrentIndex(i);
        return;
    }
    const QString texto = combo == cmbSeguradoras ? QStringLiteral("Seguradora selecionada inválida !")
                          : combo == cmbProdutores ? QStringLiteral("Produtor selecionado inválido !")
                                                   : QStringLiteral("Ramo selecionado inválido !");
    Rotinas::mensagem_aviso(texto);
    // The text is set along with the index, so that the refused name gives way to the one whose
    // code will be used.
    combo->setCurrentIndex(0);
    combo->setEditText(combo->itemText(0));
}

// Deletes the current policy after a check and two questions. The first check comes before the
// questions, so a policy that may not be deleted is refused without asking. recusa_exclusao
// answering true ends the method, both at that check and at the delete itself.
void ListaSeguros::exclui_seguro(const QString &pergunta, const QString &titulo)
{
    if (!linha_atual())
        return;
    // Held before the questions, so the delete goes to this policy whatever row is current by
    // then.
    const qint64 codigo = dtaSeguros->value(QStringLiteral("seguros_codigo")).toLongLong();
    QString erro;
    if (seguros::recusa_exclusao(this, seguros::verifica_exclusao(dtaSeguros->connection(), codigo, &erro), erro))
        return;
    // The columns the list's condition reads, as shown.
    const db::RowSnapshot listado = dtaSeguros->loaded(
        QStringLiteral("seguros"), {QStringLiteral("ativo"), QStringLiteral("naorenova"), QStringLiteral("inicio"),
                                    QStringLiteral("final"), QStringLiteral("apolice")});
    // Asked after the snapshot is taken, so exclui_seguro receives the values that were listed
    // when the user decided. Any answer but Yes leaves the policy alone.
    if (ui::perguntaArriscada(this, pergunta, titulo) != ui::Answer::Yes)
        return;
    if (ui::perguntaArriscada(this, QStringLiteral("Tem certeza ?"), QStringLiteral("Exclui seguro")) != ui::Answer::Yes)
        return;
    // The same unit as the client's policy window: the checks again, the
    // policy as listed, then the policy with its postings and coverage lines.
    if (seguros::recusa_exclusao(this, seguros::exclui_seguro(dtaSeguros->connection(), codigo, &erro, listado), erro))
        return;
    consulta_de_novo();
}
