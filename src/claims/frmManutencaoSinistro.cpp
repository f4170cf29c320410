/*
 * Creates or changes one insurance claim in a tabbed dialog, for automobile policies and for other
 * kinds. The constructor builds the widgets, reads the policy and the lookup lists, fills the
 * combos, and then loads either defaults from the policy or the stored claim. Third parties live
 * only in the mshTerceiros grid while the dialog is open. confirma validates the boxes, gathers
 * them and the grid into one sinistros::Gravacao and passes it to sinistros::grava, together with
 * the copies le_gravado took for comparison. When a save is refused because of another
 * workstation, rele can read the claim again.
 */
#include "frmManutencaoSinistro.h"

#include "controles_sinistros.h"
#include "frmIncluiTerceiros.h"
#include "frmOficinas.h"
#include "regras_sinistros.h"

#include "common/enderecos.h"
#include "common/listas_vazias.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "platform/money/money.h"
#include "platform/widgets/numberboxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using controles::opcao;
using sinistros::rotulo;

namespace {

// The invisible combos hold codes and are the silent partners of the visible ones: the same index
// in both means the same record. Hiding one explicitly keeps it hidden when its parent is shown,
// and none of them is placed in a layout.
QComboBox *combo(QWidget *pai, const QString &nome, bool visivel = true)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setVisible(visivel);
    if (!visivel)
        c->setAttribute(Qt::WA_DontShowOnScreen);
    return c;
}

// Tab leaves the box instead of typing a tab character, so keyboard users can pass through the
// long texts. Enter still starts a new line, because these boxes are not given a next field
// through enter().
QPlainTextEdit *texto_longo(QWidget *pai, const QString &nome)
{
    auto *t = new QPlainTextEdit(pai);
    t->setObjectName(nome);
    t->setTabChangesFocus(true);
    return t;
}

// A frame of choices side by side, in the claim windows' small print.
QGroupBox *quadro_opcoes(QWidget *pai, const QString &nome, const QString &titulo,
                         const QList<QPair<QString, QString>> &nomesTextos, QList<QRadioButton *> &opcoes)
{
    auto *q = new QGroupBox(titulo, pai);
    q->setObjectName(nome);
    q->setFont(QFont(QStringLiteral("Arial"), 8));
    auto *l = new QHBoxLayout(q);
    for (const auto &[n, texto] : nomesTextos)
        opcoes.append(opcao(q, n, texto));
    // Goes over the whole list, not just the buttons made here, so the caller has to pass an empty
    // one. The buttons keep the order of nomesTextos, and monta_tela picks them out by that index.
    for (QRadioButton *o : opcoes)
        l->addWidget(o);
    return q;
}

// A grid cell has no item until something is put in it, so a missing item reads as empty text.
// This lets callers test names in a fresh blank row without checking for null.
QString celula(const QTableWidget *g, int linha, int coluna)
{
    const QTableWidgetItem *i = g->item(linha, coluna);
    return i ? i->text() : QString();
}

// Reuses the cell's item when there is one; a new item becomes the property of the grid, which
// deletes it.
void poe_celula(QTableWidget *g, int linha, int coluna, const QString &texto)
{
    if (QTableWidgetItem *i = g->item(linha, coluna))
        i->setText(texto);
    else
        g->setItem(linha, coluna, new QTableWidgetItem(texto));
}

} // namespace

// The order of the steps matters: widgets exist before data is read, the policy is read before the
// natures because its ramo selects them, and the combos are filled before any code is looked up in
// them. A step that cannot go on sets wl_unload and returns, leaving the object built but only
// partly loaded, as a constructor has no result to return.
frmManutencaoSinistro::frmManutencaoSinistro(QWidget *parent, db::DataControl *lista)
    : QDialog(parent)
    , m_lista(lista)
{
    sinistros::prepara_janela(this, QStringLiteral("frmManutencaoSinistro"), QStringLiteral("Manutenção de Sinistros"));
    dtaSeguros = new db::DataControl(this);
    dtaNatureza = new db::DataControl(this);
    dtaSeguradoras = new db::DataControl(this);
    dtaMarcas = new db::DataControl(this);
    dtaSinistro = new db::DataControl(this);
    dtaTerceiros = new db::DataControl(this);
    monta_tela();

    // Load.
    sstSinistro->setCurrentIndex(0);
    for (db::DataControl *d : {dtaSeguros, dtaNatureza, dtaSeguradoras, dtaMarcas, dtaSinistro, dtaTerceiros}) {
        if (!d->setDatabaseName(Rotinas::wc_caminho_dados)) {
            ui::erroLeitura(this, d->lastError());
            wl_unload = true;
            return;
        }
    }
    // The policy and its client come back as one joined row. carrega_campos_novo takes a new
    // claim's defaults from it, and usa_dados_segurado takes the driver's details from the same
    // row.
    dtaSeguros->setRecordSource(
        QStringLiteral("select * from seguros inner join clientes on seguros.cliente = clientes.codigo where seguros.codigo = ?"),
        {qint64(Rotinas::wn_codseguro)});
    if (!dtaSeguros->refresh()) {
        ui::erroLeitura(this, dtaSeguros->lastError());
        wl_unload = true;
        return;
    }
    // The policy's ramo settles the kind of claim for the life of the dialog: 1 is an automobile
    // and anything else is not. A null or non-numeric value converts to 0 and so counts as not an
    // automobile.
    const int ramo = dtaSeguros->value(QStringLiteral("ramo")).toInt();
    m_automovel = ramo == 1;
    dtaNatureza->setRecordSource(QStringLiteral("select * from natureza where ramo = ? order by nome collate ptbr"),
                                 {sinistros::grupo_natureza(ramo)});
    if (!dtaNatureza->refresh()) {
        ui::erroLeitura(this, dtaNatureza->lastError());
        wl_unload = true;
        return;
    }
    // Without a nature no claim could pass confirma, so the dialog gives up here. Empty insurer or
    // brand lists do not stop the opening; they are refused at the save.
    if (dtaNatureza->recordCount() == 0) {
        Rotinas::mensagem_aviso(listas::aviso_vazia(listas::Cadastro::Naturezas));
        wl_unload = true;
        return;
    }
    dtaSeguradoras->setRecordSource(QStringLiteral("select * from seguradoras order by nome collate ptbr"));
    dtaMarcas->setRecordSource(QStringLiteral("select * from marcas order by nome collate ptbr"));
    // The test stops at the first failure, so the brands are not read once the insurers have
    // failed.
    if (!dtaSeguradoras->refresh() || !dtaMarcas->refresh()) {
        ui::erroLeitura(this, dtaSeguradoras->lastError() + dtaMarcas->lastError());
        wl_unload = true;
        return;
    }

    // Tab 1 carries the frames of both kinds and shows only one set. The third party tab is hidden
    // rather than removed, so the tab indexes stay the same for both kinds.
    fraRE->setVisible(!m_automovel);
    fraGuincho->setVisible(m_automovel);
    fraCulpado->setVisible(m_automovel);
    fraAuto1->setVisible(m_automovel);
    fraAuto2->setVisible(m_automovel);
    fraAuto3->setVisible(m_automovel);
    sstSinistro->setTabVisible(2, m_automovel);
    lblCliente->setText(dtaSeguros->text(QStringLiteral("nome")));

    // Must come before either loader: posiciona searches the hidden code combos and would find
    // nothing in empty ones. It also puts every combo on its first entry, which the loaders then
    // move.
    carrega_combos();
    // Copied once from the global operation, so the save goes by the mode the dialog was opened in
    // even if wc_operacao changes meanwhile.
    m_inclusao = Rotinas::wc_operacao == QLatin1String("I");
    if (m_inclusao) {
        carrega_campos_novo();
    } else {
        // The key comes from the list's current row at opening. The two queries below and the save
        // all use this copy, so moving the list afterwards does not change which claim is edited.
        m_chave = m_lista->value(QStringLiteral("chave_sinistro")).toLongLong();
        dtaSinistro->setRecordSource(QStringLiteral("select * from cabsinistro where chave = ?"), {m_chave});
        dtaTerceiros->setRecordSource(QStringLiteral("select * from terceiros where chavesinistro = ? order by chave"),
                                      {m_chave});
        if (le_gravado() != Leitura::Lido) {
            wl_unload = true;
            return;
        }
    }
    configura_grid_terceiros();
    // Column 1 is the first visible one. The panel is refreshed by a direct call as well, because
    // currentCellChanged is not emitted when the cell was already current.
    mshTerceiros->setCurrentCell(0, 1);
    atualiza_terceiros();
    adjustSize();
}

// Builds all tabs for both kinds of claim without reading any data, so it can run before the kind
// is known. The Enter order and the signal connections come last because they need widgets from
// several tabs to exist.
void frmManutencaoSinistro::monta_tela()
{
    auto *corpo = new QVBoxLayout(this);
    lblCliente = rotulo(this, QString(), QStringLiteral("lblCliente"));
    QFont grande = lblCliente->font();
    grande.setPointSize(12);
    lblCliente->setFont(grande);
    corpo->addWidget(lblCliente);
    sstSinistro = new QTabWidget(this);
    sstSinistro->setObjectName(QStringLiteral("sstSinistro"));
    corpo->addWidget(sstSinistro, 1);

    // Tab 0: the event.
    auto *tab0 = new QWidget;
    auto *g0 = new QGridLayout(tab0);
    mskDataSinistro = sinistros::caixa_data(tab0, QStringLiteral("mskDataSinistro"), QStringLiteral("Data do Sinistro"),
                                            QStringLiteral("Data do sinistro inválida."));
    auto *cmdDtSinistro = sinistros::botao_data(tab0, QStringLiteral("cmdDtSinistro"));
    txtHora = new widgets::TimeBox(tab0, QStringLiteral("Hora do Sinistro"));
    txtHora->setObjectName(QStringLiteral("txtHora"));
    txtBo = sinistros::caixa(tab0, QStringLiteral("txtBo"), 15);
    txtLocalbo = sinistros::caixa(tab0, QStringLiteral("txtLocalbo"), 20);
    cmbNatureza = combo(tab0, QStringLiteral("cmbNatureza"));
    cmbCnatureza = combo(tab0, QStringLiteral("cmbCnatureza"), false);
    mskDataAviso = sinistros::caixa_data(tab0, QStringLiteral("mskDataAviso"), QStringLiteral("Data do Aviso"),
                                         QStringLiteral("Data do aviso inválida."));
    auto *cmdDtAviso = sinistros::botao_data(tab0, QStringLiteral("cmdDtAviso"));
    txtNaviso = sinistros::caixa(tab0, QStringLiteral("txtNaviso"), 15);
    txtNvistoria = sinistros::caixa(tab0, QStringLiteral("txtNvistoria"), 15);
    txtApolice = sinistros::caixa(tab0, QStringLiteral("txtApolice"), 20);
    txtItem = sinistros::caixa(tab0, QStringLiteral("txtItem"), 5);
    // Puts a date box and its calendar button into one container, so that the pair takes a single
    // grid column like every other field.
    auto data_com_botao = [tab0](QWidget *caixa, QWidget *botao) {
        auto *w = new QWidget(tab0);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(caixa, 1);
        l->addWidget(botao);
        return w;
    };
    // Each field under its caption.
    auto campo = [g0, tab0](const QString &texto, QWidget *w, int linha, int coluna) {
        // Each field uses two grid rows, the caption at linha and the box at linha + 1. The calls
        // below with 0 and 2 therefore fill rows 0 to 3, and the option frames start at row 4.
        g0->addWidget(rotulo(tab0, texto), linha, coluna);
        g0->addWidget(w, linha + 1, coluna);
    };
    campo(QStringLiteral("Data Sinistro"), data_com_botao(mskDataSinistro, cmdDtSinistro), 0, 0);
    campo(QStringLiteral("Hora do Sinistro"), txtHora, 0, 1);
    campo(QStringLiteral("Nº BO"), txtBo, 0, 2);
    campo(QStringLiteral("Local BO"), txtLocalbo, 0, 3);
    campo(QStringLiteral("Natureza do Sinistro"), cmbNatureza, 0, 4);
    campo(QStringLiteral("Data Aviso"), data_com_botao(mskDataAviso, cmdDtAviso), 2, 0);
    campo(QStringLiteral("Nº Aviso CIA"), txtNaviso, 2, 1);
    campo(QStringLiteral("Nº Vistoria CIA"), txtNvistoria, 2, 2);
    campo(QStringLiteral("Nº Apólice"), txtApolice, 2, 3);
    campo(QStringLiteral("Item"), txtItem, 2, 4);

    auto *frames = new QHBoxLayout;
    QList<QRadioButton *> guincho;
    fraGuincho = quadro_opcoes(tab0, QStringLiteral("fraGuincho"), QStringLiteral("O Veículo foi guinchado ?"),
                               {{QStringLiteral("optNao"), QStringLiteral("Não")},
                                {QStringLiteral("optSimCia"), QStringLiteral("Sim, pela CIA")},
                                {QStringLiteral("optSimParticular"), QStringLiteral("Sim, particular")}},
                               guincho);
    optNao = guincho[0];
    optSimCia = guincho[1];
    optSimParticular = guincho[2];
    // "Não" is the starting choice for a new claim and also what remains when a stored guincho is
    // none of N, C or P, since the loader then checks no button. The save writes "N" for it.
    optNao->setChecked(true);
    QList<QRadioButton *> culpado;
    fraCulpado = quadro_opcoes(tab0, QStringLiteral("fraCulpado"), QStringLiteral("Quem foi o culpado pelo acidente ?"),
                               {{QStringLiteral("optSegurado"), QStringLiteral("Segurado")},
                                {QStringLiteral("optTerceiro"), QStringLiteral("Terceiro")},
                                {QStringLiteral("optIndefinido"), QStringLiteral("Indefinido")}},
                               culpado);
    optSegurado = culpado[0];
    optTerceiro = culpado[1];
    optIndefinido = culpado[2];
    // Plays the same part for culpado: an unrecognised stored letter leaves this button checked,
    // and the save then writes "I".
    optIndefinido->setChecked(true);
    frames->addWidget(fraGuincho);
    frames->addWidget(fraCulpado);
    g0->addLayout(frames, 4, 0, 1, 5);
    txtLocal = texto_longo(tab0, QStringLiteral("txtLocal"));
    txtLocal->setMaximumHeight(48);
    widgets::maxChars(txtLocal, 150);
    txtDescricao = texto_longo(tab0, QStringLiteral("txtDescricao"));
    txtDanos = texto_longo(tab0, QStringLiteral("txtDanos"));
    g0->addWidget(rotulo(tab0, QStringLiteral("Local do Sinistro")), 5, 0, 1, 5);
    g0->addWidget(txtLocal, 6, 0, 1, 5);
    g0->addWidget(rotulo(tab0, QStringLiteral("Descrição do Sinistro")), 7, 0, 1, 5);
    g0->addWidget(txtDescricao, 8, 0, 1, 5);
    g0->addWidget(rotulo(tab0, QStringLiteral("Relação de Danos")), 9, 0, 1, 5);
    g0->addWidget(txtDanos, 10, 0, 1, 5);
    sstSinistro->addTab(tab0, QStringLiteral("   Dados do Sinistro   "));

    // Tab 1: the insured vehicle, driver and workshop, or the insured object.
    auto *tab1 = new QWidget;
    auto *l1 = new QVBoxLayout(tab1);
    fraAuto1 = new QGroupBox(QStringLiteral("Veículo Segurado"), tab1);
    fraAuto1->setObjectName(QStringLiteral("fraAuto1"));
    auto *ga = new QGridLayout(fraAuto1);
    cmbSeguradoras = combo(fraAuto1, QStringLiteral("cmbSeguradoras"));
    cmbCseguradoras = combo(fraAuto1, QStringLiteral("cmbCseguradoras"), false);
    cmbMarcas = combo(fraAuto1, QStringLiteral("cmbMarcas"));
    cmbCmarcas = combo(fraAuto1, QStringLiteral("cmbCmarcas"), false);
    txtmodelo = sinistros::caixa(fraAuto1, QStringLiteral("txtmodelo"), 40);
    mskPlaca = sinistros::mascarada(fraAuto1, QStringLiteral("mskPlaca"), sinistros::MascaraPlaca);
    // A year as a brokerage writes it: four digits.
    txtanofab = new widgets::CountBox(fraAuto1, QStringLiteral("Ano de Fabricação"), db::firstDate().year(), db::lastDate().year());
    txtanofab->setObjectName(QStringLiteral("txtanofab"));
    widgets::maxChars(txtanofab, 4);
    txtanomod = new widgets::CountBox(fraAuto1, QStringLiteral("Ano do Modelo"), db::firstDate().year(), db::lastDate().year());
    txtanomod->setObjectName(QStringLiteral("txtanomod"));
    widgets::maxChars(txtanomod, 4);
    mskFranquia = new widgets::AmountBox(fraAuto1, QStringLiteral("Franquia"));
    mskFranquia->setObjectName(QStringLiteral("mskFranquia"));
    ga->addWidget(rotulo(fraAuto1, QStringLiteral("Seguradora")), 0, 0);
    ga->addWidget(cmbSeguradoras, 1, 0);
    ga->addWidget(rotulo(fraAuto1, QStringLiteral("Marca")), 0, 1);
    ga->addWidget(cmbMarcas, 1, 1);
    ga->addWidget(rotulo(fraAuto1, QStringLiteral("Modelo")), 0, 2);
    ga->addWidget(txtmodelo, 1, 2);
    ga->addWidget(rotulo(fraAuto1, QStringLiteral("Placas")), 0, 3);
    ga->addWidget(mskPlaca, 1, 3);
    auto *lblFab = rotulo(fraAuto1, QStringLiteral("Fabricação"));
    auto *lblMod = rotulo(fraAuto1, QStringLiteral("Modelo"));
    for (QLabel *l : {lblFab, lblMod}) {
        QFont f = l->font();
        f.setPointSizeF(6.75);
        l->setFont(f);
    }
    ga->addWidget(lblFab, 0, 4);
    ga->addWidget(txtanofab, 1, 4);
    ga->addWidget(lblMod, 0, 5);
    ga->addWidget(txtanomod, 1, 5);
    ga->addWidget(rotulo(fraAuto1, QStringLiteral("Franquia")), 0, 6);
    ga->addWidget(mskFranquia, 1, 6);
    ga->setColumnStretch(2, 1);
    l1->addWidget(fraAuto1);

    fraAuto2 = new QGroupBox(QStringLiteral("Motorista na ocasião do acidente"), tab1);
    fraAuto2->setObjectName(QStringLiteral("fraAuto2"));
    auto *gm = new QGridLayout(fraAuto2);
    auto *cmdDadosSegurado = sinistros::botao_texto(fraAuto2, QStringLiteral("cmdDadosSegurado"), QStringLiteral("Usar dados do Segurado"));
    txtNome = sinistros::caixa(fraAuto2, QStringLiteral("txtNome"), 50);
    txtEndereco = sinistros::caixa(fraAuto2, QStringLiteral("txtEndereco"), 100);
    txtfones = sinistros::caixa(fraAuto2, QStringLiteral("txtfones"), 50);
    txtProfissao = sinistros::caixa(fraAuto2, QStringLiteral("txtProfissao"), 30);
    mskNascimento = sinistros::caixa_data(fraAuto2, QStringLiteral("mskNascimento"), QStringLiteral("Data de Nascimento"),
                                          QStringLiteral("Data de nascimento inválida."));
    auto *cmdNascimento = sinistros::botao_data(fraAuto2, QStringLiteral("cmdNascimento"));
    txtCnh = sinistros::caixa(fraAuto2, QStringLiteral("txtCnh"), 15);
    mskExame = sinistros::caixa_data(fraAuto2, QStringLiteral("mskExame"), QStringLiteral("Validade da CNH"),
                                     QStringLiteral("Data de validade da CNH inválida."));
    auto *cmdExame = sinistros::botao_data(fraAuto2, QStringLiteral("cmdExame"));
    cmbSexo = combo(fraAuto2, QStringLiteral("cmbSexo"));
    // The index is the meaning here: 0, 1 and 2 are stored as blank, "M" and "F". Reordering the
    // entries without changing the loading, usa_dados_segurado and the save would alter what gets
    // stored.
    cmbSexo->addItems({QStringLiteral("Não informado"), QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    cmbEcivil = combo(fraAuto2, QStringLiteral("cmbEcivil"));
    // The index itself is stored as text, "1" to "4", with 0 stored as blank: "Casado(a)" at index
    // 2 is saved as "2". New entries can therefore only go at the end, and the lists in the loader
    // and in usa_dados_segurado must grow with them.
    cmbEcivil->addItems({QStringLiteral("Não informado"), QStringLiteral("Solteiro(a)"), QStringLiteral("Casado(a)"),
                         QStringLiteral("Separado(a) ou Divorciado(a)"), QStringLiteral("Viúvo(a)")});
    gm->addWidget(cmdDadosSegurado, 0, 0, 1, 2);
    gm->addWidget(rotulo(fraAuto2, QStringLiteral("Nome")), 1, 0);
    gm->addWidget(txtNome, 1, 1, 1, 3);
    gm->addWidget(rotulo(fraAuto2, QStringLiteral("Endereço Completo")), 2, 0);
    gm->addWidget(txtEndereco, 2, 1, 1, 5);
    gm->addWidget(rotulo(fraAuto2, QStringLiteral("Fones")), 3, 0);
    gm->addWidget(txtfones, 3, 1);
    gm->addWidget(rotulo(fraAuto2, QStringLiteral("Profissão")), 3, 2);
    gm->addWidget(txtProfissao, 3, 3, 1, 3);
    // The driver's documents on one line, sex and marital status on the
    // next: together they would not fit a 1024-pixel screen.
    auto *linhaMotorista = new QHBoxLayout;
    auto *linhaPessoal = new QHBoxLayout;
    // Adds caption, box and, for dates only, the calendar button to the given line, so the two
    // driver lines can be laid out by the same code.
    auto rotulado = [this](QHBoxLayout *linha, const QString &texto, QWidget *w, QWidget *botao = nullptr) {
        linha->addWidget(rotulo(fraAuto2, texto));
        linha->addWidget(w);
        if (botao)
            linha->addWidget(botao);
    };
    rotulado(linhaMotorista, QStringLiteral("Nascimento"), mskNascimento, cmdNascimento);
    txtCnh->setMinimumWidth(txtCnh->fontMetrics().horizontalAdvance(QString(12, u'0')));
    rotulado(linhaMotorista, QStringLiteral("Número CNH"), txtCnh);
    rotulado(linhaMotorista, QStringLiteral("Validade"), mskExame, cmdExame);
    linhaMotorista->addStretch();
    rotulado(linhaPessoal, QStringLiteral("Sexo"), cmbSexo);
    rotulado(linhaPessoal, QStringLiteral("Estado Civil"), cmbEcivil);
    linhaPessoal->addStretch();
    gm->addLayout(linhaMotorista, 4, 0, 1, 6);
    gm->addLayout(linhaPessoal, 5, 0, 1, 6);
    gm->setColumnStretch(1, 1);
    gm->setColumnStretch(3, 1);
    l1->addWidget(fraAuto2);

    fraAuto3 = new QGroupBox(QStringLiteral("Oficina"), tab1);
    fraAuto3->setObjectName(QStringLiteral("fraAuto3"));
    auto *go = new QGridLayout(fraAuto3);
    auto *cmdOficinas = sinistros::botao_texto(fraAuto3, QStringLiteral("cmdOficinas"), QStringLiteral("Escolher oficina já utilizada"));
    txtNomeOficina = sinistros::caixa(fraAuto3, QStringLiteral("txtNomeOficina"), 50);
    txtEnderecoOficina = sinistros::caixa(fraAuto3, QStringLiteral("txtEnderecoOficina"), 100);
    txtFonesOficina = sinistros::caixa(fraAuto3, QStringLiteral("txtFonesOficina"), 50);
    txtContatoOficina = sinistros::caixa(fraAuto3, QStringLiteral("txtContatoOficina"), 30);
    mskValor = new widgets::AmountBox(fraAuto3, QStringLiteral("Valor Orçamento"));
    mskValor->setObjectName(QStringLiteral("mskValor"));
    go->addWidget(cmdOficinas, 0, 0, 1, 2);
    go->addWidget(rotulo(fraAuto3, QStringLiteral("Nome")), 1, 0);
    go->addWidget(txtNomeOficina, 1, 1, 1, 5);
    go->addWidget(rotulo(fraAuto3, QStringLiteral("Endereço Completo")), 2, 0);
    go->addWidget(txtEnderecoOficina, 2, 1, 1, 5);
    go->addWidget(rotulo(fraAuto3, QStringLiteral("Fones")), 3, 0);
    go->addWidget(txtFonesOficina, 3, 1);
    go->addWidget(rotulo(fraAuto3, QStringLiteral("Contato")), 3, 2);
    go->addWidget(txtContatoOficina, 3, 3);
    go->addWidget(rotulo(fraAuto3, QStringLiteral("Valor Orçamento")), 3, 4);
    go->addWidget(mskValor, 3, 5);
    go->setColumnStretch(1, 1);
    go->setColumnStretch(3, 1);
    l1->addWidget(fraAuto3);

    // Shares tab 1 with the three automobile frames; the constructor shows either this frame or
    // those three.
    fraRE = new QGroupBox(tab1);
    fraRE->setObjectName(QStringLiteral("fraRE"));
    auto *gr = new QGridLayout(fraRE);
    cmbSeguradoras2 = combo(fraRE, QStringLiteral("cmbSeguradoras2"));
    cmbCSeguradoras2 = combo(fraRE, QStringLiteral("cmbCSeguradoras2"), false);
    txtDescricaoSeguro = sinistros::caixa(fraRE, QStringLiteral("txtDescricaoSeguro"), 40);
    gr->addWidget(rotulo(fraRE, QStringLiteral("Seguradora")), 0, 0);
    gr->addWidget(cmbSeguradoras2, 1, 0);
    gr->addWidget(rotulo(fraRE, QStringLiteral("Descrição do Seguro")), 0, 1, 1, 3);
    gr->addWidget(txtDescricaoSeguro, 1, 1, 1, 3);
    const QStringList cabecalhos{QStringLiteral("Cobertura Afetada"), QStringLiteral("Valor do Prejuízo"),
                                 QStringLiteral("Franquia"), QStringLiteral("Observações")};
    for (int c = 0; c < 4; ++c) {
        auto *l = new QLabel(cabecalhos.at(c), fraRE);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        gr->addWidget(l, 2, c);
    }
    // The three coverage lines count from 0 in object names and lists but from 1 in messages and
    // database columns. With i = 0 the box is txtCobertura0, it sits in grid row 3 under the bold
    // headings of row 2, and it is stored in cobertura1.
    for (int i = 0; i < 3; ++i) {
        txtCobertura << sinistros::caixa(fraRE, QStringLiteral("txtCobertura%1").arg(i), 30);
        mskValorRE << new widgets::AmountBox(fraRE, QStringLiteral("Valor do Prejuízo da %1a. cobertura").arg(i + 1));
        mskValorRE.last()->setObjectName(QStringLiteral("mskValorRE%1").arg(i));
        mskFranquiaRE << new widgets::AmountBox(fraRE, QStringLiteral("Franquia da %1a. cobertura").arg(i + 1));
        mskFranquiaRE.last()->setObjectName(QStringLiteral("mskFranquiaRE%1").arg(i));
        txtObsRE << sinistros::caixa(fraRE, QStringLiteral("txtObsRE%1").arg(i), 30);
        gr->addWidget(txtCobertura.at(i), 3 + i, 0);
        gr->addWidget(mskValorRE.at(i), 3 + i, 1);
        gr->addWidget(mskFranquiaRE.at(i), 3 + i, 2);
        gr->addWidget(txtObsRE.at(i), 3 + i, 3);
    }
    gr->setColumnStretch(0, 2);
    gr->setColumnStretch(3, 2);
    l1->addWidget(fraRE);
    l1->addStretch();
    // The insurer and the brand show whole; the longer texts, where the row
    // cannot hold their whole length, show whole on hover.
    for (QComboBox *c : {cmbSeguradoras, cmbMarcas, cmbSeguradoras2})
        widgets::fitChars(c, 25);
    for (QLineEdit *e : {txtmodelo, txtNome, txtEndereco, txtfones, txtProfissao, txtNomeOficina, txtEnderecoOficina,
                         txtFonesOficina, txtContatoOficina, txtDescricaoSeguro})
        widgets::wholeOnHover(e);
    for (int i = 0; i < 3; ++i) {
        widgets::wholeOnHover(txtCobertura.at(i));
        widgets::wholeOnHover(txtObsRE.at(i));
    }
    sstSinistro->addTab(tab1, QStringLiteral("   Dados do Segurado   "));

    // Tab 2: the third parties.
    auto *tab2 = new QWidget;
    auto *l2 = new QVBoxLayout(tab2);
    // Starts with one blank row, which stands for an empty list; exclui_terceiro leaves such a row
    // when the last third party goes. A row counts as a third party only when its name in column 1
    // is not blank, and the panel, the buttons and the save all apply that test.
    mshTerceiros = new QTableWidget(1, 8, tab2);
    mshTerceiros->setObjectName(QStringLiteral("mshTerceiros"));
    widgets::showCutValuesWhole(mshTerceiros);
    mshTerceiros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshTerceiros->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshTerceiros->setSelectionMode(QAbstractItemView::SingleSelection);
    mshTerceiros->verticalHeader()->hide();
    widgets::hideBlankOnlyRow(mshTerceiros, 1);
    l2->addWidget(mshTerceiros, 1);
    fraTerceiros = new QGroupBox(tab2);
    fraTerceiros->setObjectName(QStringLiteral("fraTerceiros"));
    auto *gt = new QGridLayout(fraTerceiros);
    auto valor = [this](const QString &nome) {
        auto *l = new QLabel(fraTerceiros);
        l->setObjectName(nome);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lblTNome = valor(QStringLiteral("lblTNome"));
    lblTEndereco = valor(QStringLiteral("lblTEndereco"));
    lblTFones = valor(QStringLiteral("lblTFones"));
    lblTVeiculo = valor(QStringLiteral("lblTVeiculo"));
    lblTPlaca = valor(QStringLiteral("lblTPlaca"));
    lblTCor = valor(QStringLiteral("lblTCor"));
    lblTSeguradora = valor(QStringLiteral("lblTSeguradora"));
    auto legenda = [this](const QString &texto) {
        auto *l = new QLabel(texto, fraTerceiros);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    gt->addWidget(legenda(QStringLiteral("Nome")), 0, 0);
    gt->addWidget(lblTNome, 0, 1, 1, 5);
    gt->addWidget(legenda(QStringLiteral("Endereço")), 1, 0);
    gt->addWidget(lblTEndereco, 1, 1, 1, 5);
    gt->addWidget(legenda(QStringLiteral("Fones")), 2, 0);
    gt->addWidget(lblTFones, 2, 1, 1, 5);
    gt->addWidget(legenda(QStringLiteral("Veículo")), 3, 0);
    gt->addWidget(lblTVeiculo, 3, 1, 1, 5);
    gt->addWidget(legenda(QStringLiteral("Placa")), 4, 0);
    gt->addWidget(lblTPlaca, 4, 1);
    gt->addWidget(legenda(QStringLiteral("Cor")), 4, 2);
    gt->addWidget(lblTCor, 4, 3);
    gt->addWidget(legenda(QStringLiteral("Seguradora")), 4, 4);
    gt->addWidget(lblTSeguradora, 4, 5);
    gt->setColumnStretch(5, 1);
    l2->addWidget(fraTerceiros);
    auto *bt = new QHBoxLayout;
    auto *cmdIncluir = sinistros::botao_figura(tab2, QStringLiteral("cmdIncluir"), QStringLiteral("Incluir Terceiro"));
    auto *cmdAltera = sinistros::botao_figura(tab2, QStringLiteral("cmdAltera"), QStringLiteral("Alterar Terceiro"));
    auto *cmdExclui = sinistros::botao_figura(tab2, QStringLiteral("cmdExclui"), QStringLiteral("Excluir Terceiro"));
    bt->addWidget(cmdIncluir);
    bt->addWidget(cmdAltera);
    bt->addWidget(cmdExclui);
    bt->addStretch();
    l2->addLayout(bt);
    sstSinistro->addTab(tab2, QStringLiteral("   Terceiro(s) Envolvido(s)   "));

    // Tab 3: remarks.
    auto *tab3 = new QWidget;
    auto *l3 = new QVBoxLayout(tab3);
    txtObs = texto_longo(tab3, QStringLiteral("txtObs"));
    l3->addWidget(txtObs);
    sstSinistro->addTab(tab3, QStringLiteral("   Observações   "));

    const sinistros::Rodape pe = sinistros::rodape(this, corpo, QStringLiteral("1331"));
    // Kept as a member because it ends the Enter order twice, after mskValor for an automobile and
    // after the last coverage line otherwise.
    cmdConfirma = pe.confirma;

    // Enter goes on to the next field; the combos take a choice from the list only.
    const QList<std::pair<QWidget *, QWidget *>> ordem{
        {mskDataSinistro, txtHora}, {txtHora, txtBo}, {txtBo, txtLocalbo}, {txtLocalbo, cmbNatureza},
        {cmbNatureza, mskDataAviso}, {mskDataAviso, txtNaviso}, {txtNaviso, txtNvistoria},
        {txtNvistoria, txtApolice}, {txtApolice, txtItem}, {txtItem, txtLocal}, {cmbSeguradoras, cmbMarcas},
        {cmbMarcas, txtmodelo}, {txtmodelo, mskPlaca}, {mskPlaca, txtanofab}, {txtanofab, txtanomod},
        {txtanomod, mskFranquia}, {mskFranquia, txtNome}, {txtNome, txtEndereco}, {txtEndereco, txtfones},
        {txtfones, txtProfissao}, {txtProfissao, mskNascimento}, {mskNascimento, txtCnh}, {txtCnh, mskExame},
        {mskExame, cmbSexo}, {cmbSexo, cmbEcivil}, {cmbEcivil, txtNomeOficina},
        {txtNomeOficina, txtEnderecoOficina}, {txtEnderecoOficina, txtFonesOficina},
        {txtFonesOficina, txtContatoOficina}, {txtContatoOficina, mskValor}, {mskValor, cmdConfirma},
        {cmbSeguradoras2, txtDescricaoSeguro}, {txtDescricaoSeguro, txtCobertura.at(0)}};
    for (const auto &[de, para] : ordem)
        enter(de, para);
    // Enter runs across a coverage line and then down to the next: from txtObsRE 0 it goes to
    // txtCobertura 1, and from txtObsRE 2 to the confirm button. The test on i keeps at() inside
    // the three entries.
    for (int i = 0; i < 3; ++i) {
        enter(txtCobertura.at(i), mskValorRE.at(i));
        enter(mskValorRE.at(i), mskFranquiaRE.at(i));
        enter(mskFranquiaRE.at(i), txtObsRE.at(i));
        enter(txtObsRE.at(i), i < 2 ? static_cast<QWidget *>(txtCobertura.at(i + 1)) : cmdConfirma);
    }
    for (QComboBox *c : {cmbSeguradoras, cmbSeguradoras2})
        listas::avisa_quando_vazia(c, listas::Cadastro::Seguradoras);
    listas::avisa_quando_vazia(cmbMarcas, listas::Cadastro::Marcas);
    // These combos already got the filter through enter(). Qt does not install the same filter
    // twice on an object but moves it to the front, so each key still passes through eventFilter
    // once.
    for (QComboBox *c : {cmbNatureza, cmbSeguradoras, cmbSeguradoras2, cmbMarcas, cmbSexo, cmbEcivil})
        c->installEventFilter(this);

    connect(cmdDtSinistro, &QToolButton::clicked, this, [this] { sinistros::escolhe_data(this, mskDataSinistro); });
    connect(cmdDtAviso, &QToolButton::clicked, this, [this] { sinistros::escolhe_data(this, mskDataAviso); });
    connect(cmdNascimento, &QToolButton::clicked, this, [this] { sinistros::escolhe_data(this, mskNascimento); });
    connect(cmdExame, &QToolButton::clicked, this, [this] { sinistros::escolhe_data(this, mskExame); });
    connect(cmdDadosSegurado, &QPushButton::clicked, this, &frmManutencaoSinistro::usa_dados_segurado);
    // The workshop picker gets the editor itself as its argument and runs modally, so the editor
    // cannot be closed from under it.
    connect(cmdOficinas, &QPushButton::clicked, this, [this] {
        frmOficinas oficinas(this);
        ui::execModal(&oficinas);
    });
    connect(cmdIncluir, &QAbstractButton::clicked, this, &frmManutencaoSinistro::inclui_terceiro);
    connect(cmdAltera, &QAbstractButton::clicked, this, &frmManutencaoSinistro::altera_terceiro);
    connect(cmdExclui, &QAbstractButton::clicked, this, &frmManutencaoSinistro::exclui_terceiro);
    // Keeps the detail panel on the row the user moves to. Changes to the text of the current row
    // do not emit this signal, so code that rewrites cells calls atualiza_terceiros itself.
    connect(mshTerceiros, &QTableWidget::currentCellChanged, this, [this] { atualiza_terceiros(); });
    connect(cmdConfirma, &QAbstractButton::clicked, this, &frmManutencaoSinistro::confirma);
    connect(pe.cancela, &QAbstractButton::clicked, this, &frmManutencaoSinistro::cancela);
    // Closing the window goes through the same question as the cancel button, so neither way drops
    // typed data without asking.
    ui::closeAsCancel(this, [this] { cancela(); });
}

// Records the next field as a dynamic property on the widget and installs the dialog as its
// filter; eventFilter reads the property when Enter is pressed. It is stored as a QObject pointer
// because that is the type read back. Both widgets belong to this dialog, so the plain pointer
// does not outlive its target while the dialog is in use.
void frmManutencaoSinistro::enter(QWidget *de, QWidget *para)
{
    de->setProperty("proximo", QVariant::fromValue(static_cast<QObject *>(para)));
    de->installEventFilter(this);
}

// Handles two separate things for the watched widgets: Enter, which follows the chain made by
// enter(), and typed characters in a combo. Events other than key presses, and keys that are
// neither, take the normal route.
bool frmManutencaoSinistro::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *tecla = static_cast<QKeyEvent *>(event);
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        if (auto *para = qobject_cast<QWidget *>(watched->property("proximo").value<QObject *>())) {
            para->setFocus(Qt::TabFocusReason);
            return true;
        }
        // A watched widget without a next field keeps its Enter; the dialog's keyPressEvent then
        // swallows it if it comes that far.
        return false;
    }
    // Typing in a combo takes it back to its first entry: a choice is made
    // from the list only.
    if (auto *c = qobject_cast<QComboBox *>(watched); c && !tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
        // Only printable keys get here, and space is one of them. Arrow keys carry no text and Tab
        // carries a control character, so both still work for moving through the list and out of
        // the combo.
        if (c->count() > 0)
            c->setCurrentIndex(0);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmManutencaoSinistro::keyPressEvent(QKeyEvent *event)
{
    // Enter never closes the editor by itself (Escape asks as "Cancela").
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmManutencaoSinistro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing sets the focus, so hiding and showing the dialog again leaves the
    // user where they were.
    if (wl_primeira) {
        wl_primeira = false;
        mskDataSinistro->setFocus();
    }
}

// The claim and its third parties as stored now, and the copy a save
// compares with; a failed read or a claim gone is said here.
frmManutencaoSinistro::Leitura frmManutencaoSinistro::le_gravado()
{
    // Both queries must succeed before any box is touched, so a failed read leaves the screen and
    // the earlier comparison copies as they were.
    if (!dtaSinistro->refresh() || !dtaTerceiros->refresh()) {
        ui::erroLeitura(this, dtaSinistro->lastError() + dtaTerceiros->lastError());
        return Leitura::Falhou;
    }
    if (dtaSinistro->recordCount() == 0) {
        Rotinas::mensagem_aviso(QStringLiteral("O registro foi excluído por outro usuário."));
        return Leitura::Excluido;
    }
    carrega_campos_altera();
    // Replaced only after the claim was found and its fields loaded. confirma passes both copies
    // on in the Gravacao, where they stand for the state the user started from; taking them at any
    // other moment would make the comparison with the stored rows meaningless.
    m_lido = sinistros::le_sinistro(dtaSinistro->connection(), m_chave);
    m_terceirosLidos = sinistros::le_terceiros(dtaSinistro->connection(), m_chave);
    return Leitura::Lido;
}

// Runs after a save was turned down and recusaOutraEstacao asked for a new read. A claim that is
// gone closes the dialog, as there is nothing left to change. A failed read keeps it open with the
// old comparison copies, so a later save is still measured against the earlier reading.
void frmManutencaoSinistro::rele()
{
    switch (le_gravado()) {
    case Leitura::Lido:
        break;
    case Leitura::Excluido:
        reject();
        return;
    case Leitura::Falhou:
        return;
    }
    configura_grid_terceiros();
    mshTerceiros->setCurrentCell(0, 1);
    atualiza_terceiros();
}

// Each name combo and its hidden code combo are filled from the same recordset, which is what
// makes their indexes agree. Filling or sorting one without the other would attach names to the
// wrong codes.
void frmManutencaoSinistro::carrega_combos()
{
    widgets::fillComboPair(cmbSeguradoras, cmbCseguradoras, dtaSeguradoras, QStringLiteral("nome"), QStringLiteral("codigo"));
    widgets::fillComboPair(cmbSeguradoras2, cmbCSeguradoras2, dtaSeguradoras, QStringLiteral("nome"), QStringLiteral("codigo"));
    widgets::fillComboPair(cmbMarcas, cmbCmarcas, dtaMarcas, QStringLiteral("nome"), QStringLiteral("codigo"));
    widgets::fillComboPair(cmbNatureza, cmbCnatureza, dtaNatureza, QStringLiteral("nome"), QStringLiteral("codigo"));
    // Starts every combo on its first entry, or on no entry when the list is empty. Setting the
    // pairs in one loop also keeps names and codes on the same index.
    for (QComboBox *c : {cmbSeguradoras, cmbCseguradoras, cmbSeguradoras2, cmbCSeguradoras2, cmbMarcas, cmbCmarcas,
                         cmbNatureza, cmbCnatureza, cmbSexo, cmbEcivil})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

void frmManutencaoSinistro::posiciona(QComboBox *nomes, QComboBox *codigos, const QVariant &valor)
{
    // A code missing from the list shows no choice, so a save asks for one
    // instead of storing another row's code.
    int achado = -1;
    // A null code is not searched for and ends as no choice, the same as a code that is not in the
    // list.
    if (!valor.isNull() && valor.isValid()) {
        bool numero = false;
        const qint64 n = valor.toLongLong(&numero);
        // Numbers are brought to plain integer text before the search, so a stored 12.0 is looked
        // up as "12". Codes that are not numbers are searched as they stand. The exact match keeps
        // 1 from finding 10.
        const QString texto = numero ? QString::number(n) : valor.toString();
        achado = codigos->findText(texto, Qt::MatchExactly);
    }
    codigos->setCurrentIndex(achado);
    nomes->setCurrentIndex(achado);
}

// Fills a new claim from the policy, so the user only corrects what differs. The nature keeps the
// first entry chosen by carrega_combos, because the policy has no value for it here.
void frmManutencaoSinistro::carrega_campos_novo()
{
    const QString hoje = Rotinas::data_texto(ui::hoje());
    mskDataSinistro->setText(hoje);
    mskDataAviso->setText(hoje);
    auto campo = [this](const char *nome) { return dtaSeguros->text(QString::fromLatin1(nome)); };
    if (m_automovel) {
        posiciona(cmbMarcas, cmbCmarcas, dtaSeguros->value(QStringLiteral("marca")));
        sinistros::poe_texto(txtmodelo, campo("modelo").trimmed());
        // The raw value goes to the mask untrimmed, so that an unedited plate can be written back
        // exactly as stored.
        mskPlaca->setStoredValue(dtaSeguros->value(QStringLiteral("placa")));
        sinistros::poe_texto(txtanofab, campo("anofab").trimmed());
        sinistros::poe_texto(txtanomod, campo("anomod").trimmed());
        mskFranquia->setUnits(money::fromReal(dtaSeguros->value(QStringLiteral("franquia"))));
        posiciona(cmbSeguradoras, cmbCseguradoras, dtaSeguros->value(QStringLiteral("seguradora")));
    } else {
        // For a claim that is not about a vehicle the place defaults to the address in the policy
        // row, joined into one line.
        txtLocal->setPlainText(Rotinas::linha_endereco(
            dtaSeguros->value(QStringLiteral("endereco")), dtaSeguros->value(QStringLiteral("bairro")),
            dtaSeguros->value(QStringLiteral("cidade")), dtaSeguros->value(QStringLiteral("estado")),
            dtaSeguros->value(QStringLiteral("cep"))));
        posiciona(cmbSeguradoras2, cmbCSeguradoras2, dtaSeguros->value(QStringLiteral("seguradora")));
        // The modelo column has two uses: the vehicle model for an automobile and the description
        // of the insurance otherwise. The loader of a stored claim and the save make the same
        // distinction.
        sinistros::poe_texto(txtDescricaoSeguro, campo("modelo").trimmed());
    }
    sinistros::poe_texto(txtApolice, campo("apolice").trimmed());
    sinistros::poe_texto(txtItem, campo("item").trimmed());
}

void frmManutencaoSinistro::carrega_campos_altera()
{
    auto texto = [this](const char *nome) { return dtaSinistro->text(QString::fromLatin1(nome)).trimmed(); };
    auto valor = [this](const char *nome) { return dtaSinistro->value(QString::fromLatin1(nome)); };
    auto quantia = [this](widgets::AmountBox *caixa, const char *nome) {
        caixa->setUnits(money::fromReal(dtaSinistro->value(QString::fromLatin1(nome))));
    };
    posiciona(cmbNatureza, cmbCnatureza, valor("natureza"));
    mskDataSinistro->setText(db::dateFromStorage(valor("data")));
    // The notice date is optional, so a claim without one empties the box instead of leaving
    // whatever it held.
    if (!valor("dataaviso").isNull())
        mskDataAviso->setText(db::dateFromStorage(valor("dataaviso")));
    else
        mskDataAviso->clear();
    sinistros::poe_texto(txtHora, texto("hora"));
    txtLocal->setPlainText(texto("local"));
    sinistros::poe_texto(txtBo, texto("bo"));
    sinistros::poe_texto(txtLocalbo, texto("localbo"));
    sinistros::poe_texto(txtNaviso, texto("naviso"));
    sinistros::poe_texto(txtNvistoria, texto("nvistoria"));
    sinistros::poe_texto(txtApolice, texto("apolice"));
    sinistros::poe_texto(txtItem, texto("item"));
    txtDescricao->setPlainText(texto("descricao"));
    txtDanos->setPlainText(texto("danos"));
    txtObs->setPlainText(texto("obs"));
    // The global policy code is set to the claim's own policy, and confirma takes codseguro from
    // that global. Anything that changes the global while the dialog is open would change the
    // policy the claim is saved under.
    Rotinas::wn_codseguro = valor("codseguro").toDouble();

    if (m_automovel) {
        posiciona(cmbMarcas, cmbCmarcas, valor("marca"));
        posiciona(cmbSeguradoras, cmbCseguradoras, valor("seguradora"));
        sinistros::poe_texto(txtmodelo, texto("modelo"));
        sinistros::poe_texto(txtanofab, texto("anofab"));
        sinistros::poe_texto(txtanomod, texto("anomod"));
        mskPlaca->setStoredValue(dtaSinistro->value(QStringLiteral("placa")));
        quantia(mskFranquia, "franquia");
        sinistros::poe_texto(txtNome, texto("motorista"));
        sinistros::poe_texto(txtEndereco, texto("endereco"));
        if (!valor("nascimento").isNull())
            mskNascimento->setText(db::dateFromStorage(valor("nascimento")));
        sinistros::poe_texto(txtCnh, texto("cnh"));
        if (!valor("validade").isNull())
            mskExame->setText(db::dateFromStorage(valor("validade")));
        sinistros::poe_texto(txtProfissao, texto("profissao"));
        sinistros::poe_texto(txtfones, texto("fone"));
        sinistros::poe_texto(txtNomeOficina, texto("oficina"));
        sinistros::poe_texto(txtEnderecoOficina, texto("enderecooficina"));
        sinistros::poe_texto(txtFonesOficina, texto("foneoficina"));
        sinistros::poe_texto(txtContatoOficina, texto("contato"));
        quantia(mskValor, "valor");
        const QString guincho = dtaSinistro->text(QStringLiteral("guincho"));
        if (guincho == QLatin1String("N"))
            optNao->setChecked(true);
        else if (guincho == QLatin1String("C"))
            optSimCia->setChecked(true);
        else if (guincho == QLatin1String("P"))
            optSimParticular->setChecked(true);
        const QString culpado = dtaSinistro->text(QStringLiteral("culpado"));
        if (culpado == QLatin1String("S"))
            optSegurado->setChecked(true);
        else if (culpado == QLatin1String("T"))
            optTerceiro->setChecked(true);
        else if (culpado == QLatin1String("I"))
            optIndefinido->setChecked(true);
        // The position in the list is the combo index: blank gives 0, "M" gives 1 and "F" gives 2.
        // An unknown letter gives -1 and leaves the combo alone.
        const int sexo = QStringList{QString(), QStringLiteral("M"), QStringLiteral("F")}.indexOf(texto("sexo"));
        if (sexo >= 0)
            cmbSexo->setCurrentIndex(sexo);
        // Works like the list for sex, with "3" landing on index 3, "Separado(a) ou
        // Divorciado(a)". The blank in front keeps the stored digit equal to the index.
        const int ecivil = QStringList{QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4")}
                               .indexOf(texto("ecivil"));
        if (ecivil >= 0)
            cmbEcivil->setCurrentIndex(ecivil);

        for (dtaTerceiros->moveFirst(); !dtaTerceiros->eof(); dtaTerceiros->moveNext()) {
            // The blank starting row takes the first third party, and later ones are appended. For
            // two stored rows the first goes to row 0; rowCount is then 1, so the second is
            // inserted as row 1.
            int linha = 0;
            if (!celula(mshTerceiros, 0, 1).trimmed().isEmpty()) {
                linha = mshTerceiros->rowCount();
                mshTerceiros->insertRow(linha);
            }
            // The plate is the one column not trimmed, because the third party dialog hands it to
            // its mask as a stored value. The positions must match those used by
            // atualiza_terceiros and confirma.
            const QStringList colunas{QString(),
                                      dtaTerceiros->text(QStringLiteral("nome")).trimmed(),
                                      dtaTerceiros->text(QStringLiteral("veiculo")).trimmed(),
                                      dtaTerceiros->text(QStringLiteral("fones")).trimmed(),
                                      dtaTerceiros->text(QStringLiteral("endereco")).trimmed(),
                                      dtaTerceiros->text(QStringLiteral("placa")),
                                      dtaTerceiros->text(QStringLiteral("cor")).trimmed(),
                                      dtaTerceiros->text(QStringLiteral("seguradora")).trimmed()};
            for (int c = 0; c < 8; ++c)
                poe_celula(mshTerceiros, linha, c, colunas.at(c));
        }
    } else {
        posiciona(cmbSeguradoras2, cmbCSeguradoras2, valor("seguradora"));
        sinistros::poe_texto(txtDescricaoSeguro, texto("modelo"));
        for (int i = 0; i < 3; ++i) {
            // Gives the digit for the column names, so i = 0 reads cobertura1, prejuizo1,
            // franquiare1 and obsre1. The joined names are temporaries that last until the call
            // ends, which is enough because the lambdas convert them to QString straight away.
            const QByteArray n = QByteArray::number(i + 1);
            sinistros::poe_texto(txtCobertura.at(i), texto(("cobertura" + n).constData()));
            quantia(mskValorRE.at(i), ("prejuizo" + n).constData());
            quantia(mskFranquiaRE.at(i), ("franquiare" + n).constData());
            sinistros::poe_texto(txtObsRE.at(i), texto(("obsre" + n).constData()));
        }
    }
}

void frmManutencaoSinistro::configura_grid_terceiros()
{
    // Setting the labels creates the header items that the alignment loop below uses; in the other
    // order horizontalHeaderItem would return null.
    mshTerceiros->setHorizontalHeaderLabels({QString(), QStringLiteral("Nome"), QStringLiteral("Veículo"),
                                             QStringLiteral("Fone"), QString(), QString(), QString(), QString()});
    for (int c = 1; c <= 3; ++c)
        mshTerceiros->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A width of 0 means a hidden column. Columns 4 to 7 still hold address, plate, colour and
    // insurer, which the detail panel shows and the save reads, so they cannot be dropped as
    // unused.
    const int larguras[] = {0, 4000, 3300, 3000, 0, 0, 0, 0};
    for (int c = 0; c < 8; ++c) {
        mshTerceiros->setColumnHidden(c, larguras[c] == 0);
        if (larguras[c] > 0)
            mshTerceiros->setColumnWidth(c, widgets::twipsToPixels(larguras[c]));
    }
    // Leaves room for the three visible columns, 10300 twips together, plus 30 pixels.
    mshTerceiros->setMinimumWidth(widgets::twipsToPixels(4000 + 3300 + 3000) + 30);
}

// Guards the change and delete buttons as well as the panel: no current row, an empty grid and a
// row with a blank name all count as no third party.
bool frmManutencaoSinistro::linha_com_terceiro() const
{
    const int linha = mshTerceiros->currentRow();
    return mshTerceiros->rowCount() > 0 && linha >= 0 && !celula(mshTerceiros, linha, 1).trimmed().isEmpty();
}

// Copies the current row into the labels below the grid, or hides the whole frame when there is no
// third party. The labels are more than display: the third party dialog fills its boxes from them
// when changing a row, so they have to be up to date before it opens.
void frmManutencaoSinistro::atualiza_terceiros()
{
    if (!linha_com_terceiro()) {
        fraTerceiros->hide();
        return;
    }
    const int linha = mshTerceiros->currentRow();
    // Listed in grid column order, starting at column 1: column 5, the plate, goes to rotulos[4],
    // which is lblTPlaca. The order differs from the one on screen, where the address comes
    // second.
    QLabel *rotulos[] = {lblTNome, lblTVeiculo, lblTFones, lblTEndereco, lblTPlaca, lblTCor, lblTSeguradora};
    for (int c = 1; c <= 7; ++c)
        rotulos[c - 1]->setText(celula(mshTerceiros, linha, c));
    // The list keeps an unfilled plate as the mask's placeholders; shown blank.
    if (widgets::isEmptyMask(lblTPlaca->text()))
        lblTPlaca->clear();
    fraTerceiros->show();
}

void frmManutencaoSinistro::inclui_terceiro()
{
    // Must be set before the dialog is built, because its constructor already reads it. The dialog
    // writes the new row into the grid by itself.
    wc_operaterceiro = QStringLiteral("I");
    frmIncluiTerceiros dialogo(this);
    ui::execModal(&dialogo);
    atualiza_terceiros();
}

void frmManutencaoSinistro::altera_terceiro()
{
    if (!linha_com_terceiro())
        return;
    // Set only once a third party is known to be current, as the dialog then copies that row's
    // details and writes back to it.
    wc_operaterceiro = QStringLiteral("A");
    frmIncluiTerceiros dialogo(this);
    ui::execModal(&dialogo);
    // Needed because the dialog rewrites the row that was already current: the current cell does
    // not change, so no signal refreshes the panel.
    atualiza_terceiros();
}

// Removes a third party from the grid only; the database changes when the claim is saved with the
// shorter list. The question names the person, and any answer but Yes leaves the grid as it is.
void frmManutencaoSinistro::exclui_terceiro()
{
    if (!linha_com_terceiro())
        return;
    const int atual = mshTerceiros->currentRow();
    if (ui::perguntaArriscada(this,
                              QStringLiteral("Pode excluir o terceiro ") + celula(mshTerceiros, atual, 1).trimmed()
                                  + QStringLiteral(" ?"),
                              QStringLiteral("Excluir Terceiro"), ui::Buttons::YesNo, ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    // Copies the texts of the rows that stay before the grid is cleared, since clearContents
    // deletes the items. Blank rows are left behind too. With three filled rows and the middle one
    // removed, rows 0 and 2 come back as rows 0 and 1.
    QList<QStringList> ficam;
    for (int linha = 0; linha < mshTerceiros->rowCount(); ++linha) {
        if (linha == atual || celula(mshTerceiros, linha, 1).trimmed().isEmpty())
            continue;
        QStringList colunas;
        for (int c = 0; c < 8; ++c)
            colunas << celula(mshTerceiros, linha, c);
        ficam << colunas;
    }
    mshTerceiros->clearContents();
    // At least one row remains, so deleting the only third party gives back the blank row that the
    // first addition reuses.
    mshTerceiros->setRowCount(qMax<int>(1, int(ficam.size())));
    for (int linha = 0; linha < ficam.size(); ++linha)
        for (int c = 0; c < 8; ++c)
            poe_celula(mshTerceiros, linha, c, ficam.at(linha).at(c));
    mshTerceiros->setCurrentCell(0, 1);
    atualiza_terceiros();
}

// Takes the client in the policy row as the driver. Texts are overwritten even when the client's
// are blank, while a missing date or an unknown sex or marital status leaves the present entry in
// place.
void frmManutencaoSinistro::usa_dados_segurado()
{
    auto campo = [this](const char *nome) { return dtaSeguros->value(QString::fromLatin1(nome)); };
    sinistros::poe_texto(txtNome, campo("nome").toString());
    sinistros::poe_texto(txtEndereco, Rotinas::linha_endereco(campo("endereco"), campo("bairro"), campo("cidade"),
                                                                campo("estado"), campo("cep")));
    sinistros::poe_texto(txtfones, campo("fones").toString());
    sinistros::poe_texto(txtProfissao, campo("profissao").toString());
    sinistros::poe_texto(txtCnh, campo("cnh").toString());
    if (!campo("nascimento").isNull())
        mskNascimento->setText(db::dateFromStorage(campo("nascimento")));
    // The client's exame date goes into the licence validity box, which is saved in the claim's
    // validade column.
    if (!campo("exame").isNull())
        mskExame->setText(db::dateFromStorage(campo("exame")));
    const QString sexo = campo("sexo").toString();
    if (sexo == QLatin1String("M"))
        cmbSexo->setCurrentIndex(1);
    else if (sexo == QLatin1String("F"))
        cmbSexo->setCurrentIndex(2);
    // This list has no blank in front, so the index is one short of the combo's: "3" is found at 2
    // and selects entry 3. Blank or unknown values give -1 and change nothing.
    const int ecivil = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}
                           .indexOf(campo("ecivil").toString());
    if (ecivil >= 0)
        cmbEcivil->setCurrentIndex(ecivil + 1);
}

// Asks whether or not something was changed, as the dialog keeps no record of edits. Any answer
// but Yes returns to the editor.
void frmManutencaoSinistro::cancela()
{
    if (ui::perguntaArriscada(this, QStringLiteral("Pode sair sem gravar alterações ?"), QStringLiteral("Sair"),
                              ui::Buttons::YesNo, ui::Icon::Question)
        == ui::Answer::Yes)
        reject();
}

// Brings the tab holding the field to the front before the message, so the user sees what it is
// about. The focus is set after the message, because the field must be on a visible tab and the
// message box would otherwise take the focus away. isAncestorOf also finds fields nested inside
// frames.
void frmManutencaoSinistro::recusa(const QString &mensagem, QWidget *campo)
{
    for (int t = 0; t < sstSinistro->count(); ++t) {
        if (sstSinistro->widget(t)->isAncestorOf(campo)) {
            sstSinistro->setCurrentIndex(t);
            break;
        }
    }
    Rotinas::mensagem_aviso(mensagem);
    campo->setFocus();
}

// Tells two cases apart: an empty list, where the user must first register something, and a list
// with nothing chosen, which posiciona leaves when a stored code is not in it.
bool frmManutencaoSinistro::confere_escolha(QComboBox *nomes, const QString &vazio, const QString &escolha)
{
    if (nomes->count() == 0) {
        recusa(vazio, nomes);
        return false;
    }
    if (nomes->currentIndex() < 0) {
        recusa(escolha, nomes);
        return false;
    }
    return true;
}

// Validates first, then gathers, then checks text lengths, asks for confirmation and writes. Every
// refusal returns with the dialog open and the entries kept, and nothing reaches the database
// before the call to grava.
void frmManutencaoSinistro::confirma()
{
    if (!widgets::checkBoxes(this))
        return;
    if (!db::inCalendar(db::parseShownDate(mskDataSinistro->text())))
        return recusa(QStringLiteral("Data do sinistro inválida."), mskDataSinistro);
    // An empty notice date is allowed, unlike the date of the claim itself; only a filled one must
    // be a real date.
    if (!mskDataAviso->isEmpty() && !db::inCalendar(db::parseShownDate(mskDataAviso->text())))
        return recusa(QStringLiteral("Data do aviso inválida."), mskDataAviso);
    if (!confere_escolha(cmbNatureza, QStringLiteral("Você deve cadastrar pelo menos um tipo de natureza de sinistro para este ramo."),
                         QStringLiteral("Escolha a natureza do sinistro.")))
        return;
    const QString semMarca = listas::aviso_vazia(listas::Cadastro::Marcas);
    const QString semSeguradora = listas::aviso_vazia(listas::Cadastro::Seguradoras);
    if (m_automovel) {
        if (!confere_escolha(cmbSeguradoras, semSeguradora, QStringLiteral("Escolha a seguradora.")))
            return;
        if (!confere_escolha(cmbMarcas, semMarca, QStringLiteral("Escolha a marca do veículo.")))
            return;
        if (txtmodelo->text().trimmed().isEmpty())
            return recusa(QStringLiteral("Modelo do veículo deve ser informado."), txtmodelo);
        if (!mskNascimento->isEmpty() && !db::inCalendar(db::parseShownDate(mskNascimento->text())))
            return recusa(QStringLiteral("Data de nascimento inválida."), mskNascimento);
        if (!mskExame->isEmpty() && !db::inCalendar(db::parseShownDate(mskExame->text())))
            return recusa(QStringLiteral("Data de validade da CNH inválida."), mskExame);
    } else {
        if (!confere_escolha(cmbSeguradoras2, semSeguradora, QStringLiteral("Escolha a seguradora.")))
            return;
        if (txtDescricaoSeguro->text().trimmed().isEmpty())
            return recusa(QStringLiteral("Descrição do seguro veículo deve ser informada."), txtDescricaoSeguro);
        // Every claim names a brand, as the claims list reads it.
        if (cmbMarcas->count() == 0)
            return recusa(semMarca, txtDescricaoSeguro);
    }

    sinistros::Gravacao g;
    g.inclusao = m_inclusao;
    g.chave = m_chave;
    g.codseguro = qint64(Rotinas::wn_codseguro);
    g.automovel = m_automovel;
    g.lido = m_lido;
    g.terceirosLidos = m_terceirosLidos;
    // An alias and not a copy, so every insert below goes straight into the Gravacao that is
    // written.
    QVariantMap &c = g.colunas;
    // Which box each column comes from, for the message of a text too long.
    QHash<QString, std::pair<QString, QWidget *>> origem;
    // Stores the trimmed text and remembers the caption and box for its column. Free text columns
    // should go in this way, or be added to origem by hand as the plate is, so that a length
    // refusal can name the field and focus it.
    auto texto = [&](const char *coluna, QWidget *caixa, const QString &rotulo, const QString &valor) {
        c.insert(QString::fromLatin1(coluna), valor.trimmed());
        origem.insert(QString::fromLatin1(coluna), {rotulo, caixa});
    };
    auto linha = [&](const char *coluna, QLineEdit *caixa, const QString &rotulo) {
        texto(coluna, caixa, rotulo, caixa->text());
    };
    auto longo = [&](const char *coluna, QPlainTextEdit *caixa, const QString &rotulo) {
        texto(coluna, caixa, rotulo, caixa->toPlainText());
    };
    auto data = [&](const char *coluna, widgets::MaskedBox *caixa) {
        c.insert(QString::fromLatin1(coluna), db::dateToStorage(caixa->text()));
    };
    // The visible combo holds only names, so the code to store is looked up in its hidden partner
    // at the chosen index.
    auto codigo = [](QComboBox *nomes, QComboBox *codigos) {
        return QVariant(widgets::codeOfChoice(nomes, codigos).toLongLong());
    };
    data("data", mskDataSinistro);
    QString hora;
    txtHora->read(&hora);
    texto("hora", txtHora, QStringLiteral("Hora do Sinistro"), hora);
    longo("local", txtLocal, QStringLiteral("Local do Sinistro"));
    c.insert(QStringLiteral("natureza"), codigo(cmbNatureza, cmbCnatureza));
    data("dataaviso", mskDataAviso);
    linha("bo", txtBo, QStringLiteral("Nº BO"));
    linha("localbo", txtLocalbo, QStringLiteral("Local BO"));
    linha("naviso", txtNaviso, QStringLiteral("Nº Aviso CIA"));
    linha("nvistoria", txtNvistoria, QStringLiteral("Nº Vistoria CIA"));
    linha("apolice", txtApolice, QStringLiteral("Nº Apólice"));
    linha("item", txtItem, QStringLiteral("Item"));
    longo("descricao", txtDescricao, QStringLiteral("Descrição do Sinistro"));
    longo("danos", txtDanos, QStringLiteral("Relação de Danos"));
    longo("obs", txtObs, QStringLiteral("Observações"));
    // For a claim that is not about a vehicle nobody chooses a brand: the hidden combo still
    // stands on the first entry set by carrega_combos, and that code is stored. This is why an
    // empty brand list was refused above for that kind too.
    c.insert(QStringLiteral("marca"), codigo(cmbMarcas, cmbCmarcas));
    if (m_automovel)
        linha("modelo", txtmodelo, QStringLiteral("Modelo"));
    else
        linha("modelo", txtDescricaoSeguro, QStringLiteral("Descrição do Seguro"));
    // From here on the vehicle, driver, workshop and coverage columns are filled for both kinds of
    // claim, whichever frames are showing. Boxes in a hidden frame that were never filled simply
    // give blank texts and zero amounts.
    linha("anofab", txtanofab, QStringLiteral("Fabricação"));
    linha("anomod", txtanomod, QStringLiteral("Modelo"));
    // A stored plate the mask would cut is written back as it was.
    c.insert(QStringLiteral("placa"), mskPlaca->untouchedValue().value_or(mskPlaca->text()));
    // The plate does not pass through the texto lambda, which would trim it, so its caption and
    // box are registered here by hand.
    origem.insert(QStringLiteral("placa"), {QStringLiteral("Placas"), mskPlaca});
    c.insert(QStringLiteral("seguradora"), m_automovel ? codigo(cmbSeguradoras, cmbCseguradoras)
                                                       : codigo(cmbSeguradoras2, cmbCSeguradoras2));
    // An amount without a usable value is stored as 0. toReal undoes the fromReal used when
    // loading, so the boxes work in money units and the columns in real numbers.
    auto quantia = [](const widgets::AmountBox *caixa) { return money::toReal(caixa->unitsOrZero().value_or(0)); };
    c.insert(QStringLiteral("franquia"), quantia(mskFranquia));
    linha("motorista", txtNome, QStringLiteral("Nome"));
    linha("endereco", txtEndereco, QStringLiteral("Endereço Completo"));
    data("nascimento", mskNascimento);
    linha("cnh", txtCnh, QStringLiteral("Número CNH"));
    data("validade", mskExame);
    linha("profissao", txtProfissao, QStringLiteral("Profissão"));
    linha("fone", txtfones, QStringLiteral("Fones"));
    linha("oficina", txtNomeOficina, QStringLiteral("Nome da oficina"));
    linha("enderecooficina", txtEnderecoOficina, QStringLiteral("Endereço Completo da oficina"));
    linha("foneoficina", txtFonesOficina, QStringLiteral("Fones da oficina"));
    linha("contato", txtContatoOficina, QStringLiteral("Contato"));
    c.insert(QStringLiteral("valor"), quantia(mskValor));
    // Checks two buttons and lets "N" cover the rest, so the column always gets one of the three
    // letters the loader knows.
    c.insert(QStringLiteral("guincho"), optSimCia->isChecked() ? QStringLiteral("C")
                                        : optSimParticular->isChecked() ? QStringLiteral("P")
                                                                        : QStringLiteral("N"));
    c.insert(QStringLiteral("culpado"), optSegurado->isChecked() ? QStringLiteral("S")
                                        : optTerceiro->isChecked() ? QStringLiteral("T")
                                                                   : QStringLiteral("I"));
    // value() returns an empty text for an index outside the list, so a combo with no choice, at
    // -1, is stored as blank just like "Não informado".
    c.insert(QStringLiteral("sexo"), QStringList{QString(), QStringLiteral("M"), QStringLiteral("F")}.value(cmbSexo->currentIndex()));
    c.insert(QStringLiteral("ecivil"), cmbEcivil->currentIndex() > 0 ? QString::number(cmbEcivil->currentIndex()) : QString());
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        linha(("cobertura" + n).constData(), txtCobertura.at(i), QStringLiteral("Cobertura Afetada"));
        c.insert(QStringLiteral("prejuizo") + QString::fromLatin1(n), quantia(mskValorRE.at(i)));
        c.insert(QStringLiteral("franquiare") + QString::fromLatin1(n), quantia(mskFranquiaRE.at(i)));
        linha(("obsre" + n).constData(), txtObsRE.at(i), QStringLiteral("Observações"));
    }
    // Third parties belong to automobile claims only; for other kinds the list in the Gravacao
    // stays empty. Rows with a blank name are passed over, which drops the placeholder row, and
    // the values follow grid columns 1 to 7.
    if (m_automovel) {
        for (int r = 0; r < mshTerceiros->rowCount(); ++r) {
            if (celula(mshTerceiros, r, 1).trimmed().isEmpty())
                continue;
            g.terceiros.append({celula(mshTerceiros, r, 1), celula(mshTerceiros, r, 2), celula(mshTerceiros, r, 3),
                                celula(mshTerceiros, r, 4), celula(mshTerceiros, r, 5), celula(mshTerceiros, r, 6),
                                celula(mshTerceiros, r, 7)});
        }
    }

    // A text filled by code (the driver's address joined from the client's)
    // can be longer than its column: refused before anything is written.
    const QString excedida = sinistros::coluna_excedida(g);
    if (!excedida.isEmpty()) {
        // The result has the form table.column, and the part after the first dot is the column:
        // "cabsinistro.endereco" gives "endereco".
        const QString coluna = excedida.section(u'.', 1);
        // A third party's texts cannot be edited in this window, so the refusal leads to the grid,
        // from where the row can be opened and shortened.
        if (excedida.startsWith(QLatin1String("terceiros."))) {
            return recusa(QStringLiteral("Um dos terceiros tem texto maior do que o campo aceita. Altere o terceiro antes de gravar."),
                          mshTerceiros);
        }
        // recusa needs a real widget, and value() gives a null one for a column missing from
        // origem. A new column whose text can exceed its width therefore has to be registered
        // there.
        const auto [rotulo, caixa] = origem.value(coluna);
        return recusa(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres. Encurte o texto antes de gravar.")
                          .arg(rotulo)
                          .arg(money::format(sinistros::largura_coluna(QStringLiteral("cabsinistro"), coluna), 0)),
                      caixa);
    }

    // Asked only after all the checks have passed, so the user does not confirm a claim that is
    // then turned down for a missing field.
    if (ui::message(this,
                    QStringLiteral("Confirma ") + (m_inclusao ? QStringLiteral("inclusão") : QStringLiteral("alteração"))
                        + QStringLiteral(" do sinistro ?"),
                    QStringLiteral("Manutenção Sinistro"), ui::Icon::None, ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    qint64 chave = 0;
    QString erro;
    bool recusada = false;
    // A failure comes in two kinds. With recusada false it is a database error and is only
    // reported. With recusada true the reason is shown by recusaOutraEstacao, and the claim is
    // read again only when that call returns true. In both cases this method ends without
    // accepting the dialog.
    if (!sinistros::grava(dtaSinistro->connection(), g, &chave, &erro, &recusada)) {
        if (!recusada)
            ui::erroBanco(this, erro);
        else if (ui::recusaOutraEstacao(this, erro, !m_inclusao))
            rele();
        return;
    }
    // Takes the key that grava handed back. wl_gravou is set only on this path, before the dialog
    // closes, so it marks a completed write and not just a closed window.
    m_chave = chave;
    Rotinas::wl_gravou = true;
    accept();
}
