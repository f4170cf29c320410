/*
 * Shows the commissions in one of four states, from receivable to paid, with filters, totals,
 * ordering, printing and the actions that fit the state. The constructor builds the window from
 * the model of the given Conta. A query gathers filter, condition and order into one Selecao, and
 * m_mostrada keeps the one whose rows are on screen; printing and the receipt read it from there.
 * Actions check the current row, run a dialog or a reversal, and query again when something was
 * saved. Moving in the grid refreshes the names under it, and totals are shown when the data
 * control announces them.
 */
#include "lista_comissoes.h"

#include "common/limites.h"
#include "common/rotinas.h"
#include "controles_contas.h"
#include "comissoes/estorno_comissao.h"
#include "painel_filtros.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "frmPagarProdutor.h"
#include "frmReceberComissao.h"
#include "platform/widgets/appearance.h"
#include "platform/db/datacontrol.h"
#include "platform/db/guard.h"
#include "platform/db/dates.h"
#include "platform/money/money.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"
#include "dtrRecibo.h"
#include "relatorio_comissoes.h"
#include "shell/dtrAniversario.h"
#include "shell/frmCalendario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

namespace contas {

namespace {

QLabel *caixaRotulo(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Box);
    l->setMinimumWidth(120);
    return l;
}

} // namespace

// The model supplies the names, captions, help text and base condition that differ between the
// lists; the action buttons differ through the switch on m_conta further down.
ListaComissoes::ListaComissoes(QWidget *parent, Conta conta)
    : QDialog(parent), m_conta(conta), m_modelo(modelo(conta))
{
    setObjectName(m_modelo.janela);
    setWindowTitle(m_modelo.titulo);
    resize(1000, 700);

    dtaSeguradoras = new db::DataControl(this);
    dtaSeguradoras->setObjectName(QStringLiteral("dtaSeguradoras"));
    dtaProdutores = new db::DataControl(this);
    dtaProdutores->setObjectName(QStringLiteral("dtaProdutores"));
    dtaRamos = new db::DataControl(this);
    dtaRamos->setObjectName(QStringLiteral("dtaRamos"));
    dtaComissoes = new db::DataControl(this);
    dtaComissoes->setObjectName(QStringLiteral("dtaComissoes"));

    auto *corpo = new QVBoxLayout(this);

    // Filter panel.
    m_filtros = new PainelFiltros(this);
    m_filtros->periodo();
    m_filtros->cadastros();
    m_filtros->texto(QStringLiteral("Cliente"), QStringLiteral("chkCliente"), QStringLiteral("txtCliente"), 50);
    m_filtros->texto(QStringLiteral("Apólice"), QStringLiteral("chkApolice"), QStringLiteral("txtApolice"), 20);
    auto *cmdOK = botao(this, QStringLiteral("cmdOK"), QStringLiteral("Consulta"));
    m_filtros->fecha(cmdOK);
    // At the top at its own height: until the first query the results panel
    // is hidden and its room stays empty rather than swelling the filters.
    corpo->addWidget(m_filtros, 0, Qt::AlignTop);

    // Results panel.
    fraConsulta = new QGroupBox(this);
    fraConsulta->setObjectName(QStringLiteral("fraConsulta"));
    auto *lc = new QVBoxLayout(fraConsulta);
    dbgComissoes = new widgets::DataGrid(fraConsulta);
    dbgComissoes->setObjectName(QStringLiteral("dbgComissoes"));
    // The labels built below serve as headings in place of the grid's own header.
    dbgComissoes->horizontalHeader()->hide();
    dbgComissoes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Names and captions are paired by position, and monta_grid_receber sets its widths in the
    // same order: the three lists of seven have to change together.
    const QStringList nomes{"Label32", "Label9", "Label33", "Label34", "Label35", "Label2", "Label1"};
    const QStringList legendas{m_modelo.cabecalhoData, "Parc", "Valor Corretora", "Valor Produtor",
                               "Apólice/Item", "Segurado", "Descrição do Seguro"};
    for (int i = 0; i < nomes.size(); ++i) {
        auto *l = new QLabel(legendas[i], fraConsulta);
        l->setObjectName(nomes[i]);
        m_cabecalhos.append(l);
    }
    lc->addWidget(cabecalhoGrade(dbgComissoes, m_cabecalhos));
    lc->addWidget(dbgComissoes, 1);

    auto *caixas = new QHBoxLayout;
    lblTotCorretora = caixaRotulo(fraConsulta, QStringLiteral("lblTotCorretora"));
    lblTotProdutores = caixaRotulo(fraConsulta, QStringLiteral("lblTotProdutores"));
    lblSeguradora = caixaRotulo(fraConsulta, QStringLiteral("lblSeguradora"));
    lblProdutor = caixaRotulo(fraConsulta, QStringLiteral("lblProdutor"));
    lblRamo = caixaRotulo(fraConsulta, QStringLiteral("lblRamo"));
    lblTotCorretora->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotProdutores->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (auto [legenda, caixa] : {std::pair{"Total Corretora", lblTotCorretora},
                                  std::pair{"Total Produtores", lblTotProdutores},
                                  std::pair{"Seguradora", lblSeguradora}, std::pair{"Produtor", lblProdutor},
                                  std::pair{"Ramo", lblRamo}}) {
        auto *q = new QVBoxLayout;
        auto *legendas = new QHBoxLayout;
        legendas->addWidget(new QLabel(QString::fromUtf8(legenda), fraConsulta));
        // Only models with produtorPago get this label, which is why mostra_arquivos_auxiliares
        // tests the pointer before using it.
        if (caixa == lblProdutor && m_modelo.produtorPago) {
            // Beside the caption, holding its room while hidden, so the
            // boxes stay in line as the current row changes.
            lblProdutorPago = new QLabel(QStringLiteral("Produtor Pago"), fraConsulta);
            lblProdutorPago->setObjectName(QStringLiteral("lblProdutorPago"));
            lblProdutorPago->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
            QSizePolicy guarda = lblProdutorPago->sizePolicy();
            guarda.setRetainSizeWhenHidden(true);
            lblProdutorPago->setSizePolicy(guarda);
            lblProdutorPago->hide();
            legendas->addStretch();
            legendas->addWidget(lblProdutorPago);
        }
        q->addLayout(legendas);
        q->addWidget(caixa);
        caixas->addLayout(q, caixa == lblSeguradora || caixa == lblProdutor ? 2 : 1);
    }
    lc->addLayout(caixas);

    auto *rodape = new QHBoxLayout;
    auto *acoes = new QGridLayout;
    QList<QPushButton *> botoes;
    // Buttons are collected in the order of these calls and laid out three to a row. In the
    // Recebidas list cmdExclui is the fourth, index 3, so it opens the second row: 3 / 3 = 1 and 3
    // % 3 = 0.
    auto acao = [&](const char *nome, const char *texto, void (ListaComissoes::*metodo)()) {
        auto *b = botao(fraConsulta, QString::fromUtf8(nome), QString::fromUtf8(texto));
        connect(b, &QPushButton::clicked, this, metodo);
        botoes.append(b);
    };
    switch (m_conta) {
    case Conta::Receber:
        acao("cmdReceber", "Receber Comissão", &ListaComissoes::receber);
        break;
    case Conta::Recebidas:
        acao("cmdPagar", "Pagar Produtor", &ListaComissoes::pagar);
        acao("cmdEstorna", "Estornar Pagto Produtor", &ListaComissoes::estornaPagamento);
        acao("cmdEstornaRecebimento", "Estornar Recebido", &ListaComissoes::estornaRecebimento);
        break;
    case Conta::Pagar:
        acao("cmdPagar", "Pagar Produtor", &ListaComissoes::pagar);
        break;
    case Conta::Pagas:
        acao("cmdRecibo", "Recibo", &ListaComissoes::recibo);
        acao("cmdEstorna", "Estornar Pagto Produtor", &ListaComissoes::estornaPagamento);
        break;
    }
    acao("cmdExclui", "Excluir Linha", &ListaComissoes::exclui);
    acao("cmdImprime", "Imprimir", &ListaComissoes::imprime);
    auto *cmdAjuda = botao(fraConsulta, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair2 = botao(fraConsulta, QStringLiteral("cmdSair2"), QStringLiteral("Voltar"));
    botoes << cmdAjuda << cmdSair2;
    for (int i = 0; i < botoes.size(); ++i)
        acoes->addWidget(botoes[i], i / 3, i % 3);
    // The report's question under the buttons, the ordering beside them:
    // all three side by side would not fit a 1024-pixel screen.
    auto *esquerda = new QVBoxLayout;
    esquerda->addLayout(acoes);
    rodape->addLayout(esquerda);

    auto *fraOrdenar = new QGroupBox(QStringLiteral(" Ordenar "), fraConsulta);
    auto *lo = new QGridLayout(fraOrdenar);
    // The position of each option is its value in Ordem: configura_order casts the index to the
    // enum, and consulta uses the enum as an index back. Reordering this list without the enum
    // would sort by something other than the caption says.
    const QList<std::pair<const char *, QString>> ordens{
        {"optVencimento", m_modelo.legendaOrdem}, {"optCliente", QStringLiteral("Por Cliente")},
        {"optDescricao", QStringLiteral("Por Descrição")}, {"optApolice", QStringLiteral("Por Apólice")},
        {"optSeguradora", QStringLiteral("Por Seguradora")}, {"optRamo", QStringLiteral("Ramo")}};
    for (const auto &[nome, legenda] : ordens) {
        auto *o = new QRadioButton(legenda, fraOrdenar);
        o->setObjectName(QString::fromUtf8(nome));
        // The size before the append is the option's own index: the sixth, index 5, goes to row 1,
        // column 2, which leaves column 3 free for cmdOrdenar.
        lo->addWidget(o, int(m_ordens.size()) / 3, int(m_ordens.size()) % 3);
        m_ordens.append(o);
    }
    m_ordens.first()->setChecked(true);
    auto *cmdOrdenar = botao(fraOrdenar, QStringLiteral("cmdOrdenar"), QStringLiteral("Ordenar"));
    lo->addWidget(cmdOrdenar, 0, 3, 2, 1);
    rodape->addWidget(fraOrdenar, 1);
    auto *valores = new QVBoxLayout;
    valores->addWidget(new QLabel(QStringLiteral("Mostrar Coluna de Valores da Corretora no Relatório ? "), fraConsulta));
    optValoresSim = new QRadioButton(QStringLiteral("SIM"), fraConsulta);
    optValoresSim->setObjectName(QStringLiteral("optValoresSim"));
    auto *Option2 = new QRadioButton(QStringLiteral("NÃO"), fraConsulta);
    Option2->setObjectName(QStringLiteral("Option2"));
    optValoresSim->setChecked(true);
    auto *lv = new QHBoxLayout;
    lv->addWidget(optValoresSim);
    lv->addWidget(Option2);
    lv->addStretch();
    valores->addLayout(lv);
    // Apart from the ordering options, so the two choices do not exclude each other.
    auto *grupoValores = new QWidget(fraConsulta);
    // setLayout makes this widget the parent of the label and both buttons, and radio buttons
    // exclude one another among the children of one parent.
    grupoValores->setLayout(valores);
    valores->setContentsMargins(0, 0, 0, 0);
    esquerda->addWidget(grupoValores);
    lc->addLayout(rodape);
    corpo->addWidget(fraConsulta, 1);
    // Its room is kept until the first query: the window never grows
    // under the user's pointer, and is whole on the screen from the start.
    widgets::keepRoomWhenHidden(fraConsulta);
    fraConsulta->hide();

    auto *cmdVoltar = botao(this, QStringLiteral("cmdVoltar"), QStringLiteral("Voltar"));
    auto *fim = new QHBoxLayout;
    fim->addStretch();
    fim->addWidget(cmdVoltar);
    corpo->addLayout(fim);
    // Hidden: the field only holds the help text that cmdAjuda passes on.
    txtHelp = new QLineEdit(m_modelo.ajuda, this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    connect(cmdOK, &QPushButton::clicked, this, &ListaComissoes::consulta);
    // Ordering is a full new query, so filters changed since the last one take effect here too.
    connect(cmdOrdenar, &QPushButton::clicked, this, &ListaComissoes::consulta);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdSair2, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdVoltar, &QPushButton::clicked, this, &QDialog::accept);

    // Load: the three registers for the combos, in name order.
    const QString erro = abre_controles(
        {{dtaSeguradoras, QStringLiteral("select * from seguradoras order by nome collate ptbr")},
         {dtaProdutores, QStringLiteral("select * from produtores order by nome collate ptbr")},
         {dtaRamos, QStringLiteral("select * from ramos order by ramo collate ptbr")}},
        dtaComissoes);
    // The window is built to the end even when a register could not be read.
    if (!erro.isEmpty())
        ui::erroLeitura(this, erro);
    dtaComissoes->setMainTable(QStringLiteral("comissoes"));
    dbgComissoes->setDataControl(dtaComissoes);
    connect(dtaComissoes, &db::DataControl::currentChanged, this, &ListaComissoes::mostra_arquivos_auxiliares);
    connect(dtaComissoes, &db::DataControl::reloaded, this, &ListaComissoes::mostra_arquivos_auxiliares);
    connect(dtaComissoes, &db::DataControl::totalsChanged, this, &ListaComissoes::mostra_totais);
    // Gives mostrada() a value before any query has run: an empty filter, the list's base
    // condition and date order. configura_order falls back on it.
    m_mostrada.inicia({Filtro(), Condicao{m_modelo.estado, {}}, Ordem::Data});
}

void ListaComissoes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once; loading the combos only the first time leaves the
    // user's choices alone.
    if (wl_primeira) {
        wl_primeira = false;
        carrega_combos();
    }
}

void ListaComissoes::carrega_combos()
{
    m_filtros->carrega(QStringLiteral("cmbSeguradoras"), dtaSeguradoras, QStringLiteral("nome"));
    m_filtros->carrega(QStringLiteral("cmbProdutores"), dtaProdutores, QStringLiteral("nome"));
    m_filtros->carrega(QStringLiteral("cmbRamos"), dtaRamos, QStringLiteral("ramo"));
}

// The index of the marked option is the order. With none marked, the order of the rows on screen
// stands.
Ordem ListaComissoes::configura_order() const
{
    for (int i = 0; i < m_ordens.size(); ++i) {
        if (m_ordens[i]->isChecked())
            return Ordem(i);
    }
    return mostrada().ordem;
}

void ListaComissoes::consulta()
{
    // Cleared before anything can return, because recibo calls this method and goes on only when
    // wl_ok is true.
    wl_ok = false;
    // A refused filter leaves the last filter that ran, so printing never
    // lists another selection than the one on screen.
    Selecao s;
    Filtro &f = s.filtro;
    // The readers run in this order and stop at the first that refuses, so a later filter is not
    // read and the half-filled selection is dropped.
    if (!m_filtros->lePeriodo(&f.periodo, &f.inicio, &f.fim)
        || !m_filtros->leCodigo(QStringLiteral("chkSeguradora"), &f.seguradora)
        || !m_filtros->leCodigo(QStringLiteral("chkProdutor"), &f.produtor)
        || !m_filtros->leCodigo(QStringLiteral("chkRamo"), &f.ramo))
        return;
    // A valid code means that a producer was chosen. Whether it is the brokerage's own producer is
    // worked out here, since condicao gets only the list and the filter.
    if (f.produtor.isValid())
        f.produtorCorretora = f.produtor.toLongLong() == db::brokerageProducer(dtaProdutores->connection());
    // The texts are taken even when their boxes are not ticked; the two flags travel beside them
    // in the filter.
    f.cliente = m_filtros->check(QStringLiteral("chkCliente"))->isChecked();
    f.textoCliente = findChild<QLineEdit *>(QStringLiteral("txtCliente"))->text();
    f.apolice = m_filtros->check(QStringLiteral("chkApolice"))->isChecked();
    f.textoApolice = findChild<QLineEdit *>(QStringLiteral("txtApolice"))->text();
    s.condicao = condicao(m_conta, f);
    s.ordem = configura_order();

    ui::Ocupado ocupado;
    // The count comes with the totals, in one reading of the rows.
    wl_ok = m_mostrada.le(this, dtaComissoes, s, consulta_lista(m_conta, s.condicao, ordem(m_conta, s.ordem)),
                          s.condicao.valores, totais());
    // Given up, the options show the order of the rows shown.
    m_ordens[int(mostrada().ordem)]->setChecked(true);
    // Given up or failed, the list was put back as it was shown: so is the
    // rest of the window, with nothing read again.
    if (!wl_ok)
        return;
    // Reached only when the new rows are in place. The widths take the contents into account, so
    // they are set after the reading, and the names are refreshed last, for the row the list now
    // stands on.
    mostra_totais();
    monta_grid_receber();
    fraConsulta->show();
    mostra_arquivos_auxiliares();
}

// Whole cents of each row, so the totals add what the rows show.
void ListaComissoes::mostra_totais()
{
    // A total can be null, and then shows as blank instead of zero. The method runs again at
    // totalsChanged, so the boxes fill once the sums are there.
    auto texto = [](const QVariant &v) { return v.isNull() ? QString() : money::format(v.toLongLong()); };
    lblTotCorretora->setText(texto(dtaComissoes->total(0)));
    lblTotProdutores->setText(texto(dtaComissoes->total(1)));
}

void ListaComissoes::monta_grid_receber()
{
    // Widths are in twips, 1440 to the inch, so 1100 is about 73 pixels at 96 dots per inch. They
    // follow the order of the headings, and the date column gets its own sizing after the general
    // one.
    dbgComissoes->setColumnWidthsTwipsAtLeastContents({1100, 500, 1000, 1000, 2500, 2900, 2300});
    ajustaColunas(dbgComissoes, m_cabecalhos);
    largura_data(dbgComissoes, 0);
    dbgComissoes->setColumnCentred(0);
    dbgComissoes->setColumnCentred(1);
    dbgComissoes->setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    dbgComissoes->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
}

bool ListaComissoes::temLinha() const
{
    // An empty list has no current row, and a filled one has none when it stands before the first
    // or past the last.
    return dtaComissoes->recordCount() > 0 && !dtaComissoes->eof() && !dtaComissoes->bof();
}

// The row an action goes to is still in the file and in the list: one
// another station deleted or changed is said so, and the list is read again.
bool ListaComissoes::linhaAtual()
{
    // temLinha comes first, so the file is asked only about a row that exists. The row actions
    // call this before reading any field and simply return on false; with no current row they end
    // without a message.
    return temLinha() && ui::linhaNoArquivo(this, *dtaComissoes, [this] { reconsulta(); });
}

// Runs when the current row changes, after a reload and at the end of consulta. Without a current
// row it clears the names, so those of an earlier row do not stay on screen.
void ListaComissoes::mostra_arquivos_auxiliares()
{
    if (!ui::linhaPresente(*dtaComissoes)) {
        lblSeguradora->clear();
        lblProdutor->clear();
        lblRamo->clear();
        if (lblProdutorPago)
            lblProdutorPago->hide();
        return;
    }
    // All three lookups use the connection of dtaSeguradoras, and a null code skips its query.
    db::Connection &c = dtaSeguradoras->connection();
    // A code that names no row shows nothing.
    auto nome = [&c](const char *sql, const QVariant &codigo) {
        return codigo.isNull() ? QString() : c.scalar(QString::fromUtf8(sql), {codigo}).toString();
    };
    lblSeguradora->setText(nome("select nome from seguradoras where codigo = ?",
                                dtaComissoes->value(QStringLiteral("seguradora_comissoes"))));
    // With nothing due to the producer, codprodutor is not looked up: the box says the commission
    // is the brokerage's alone.
    if (dtaComissoes->value(QStringLiteral("vlpro")).toDouble() == 0)
        lblProdutor->setText(QStringLiteral("Comissão só da Corretora"));
    else
        lblProdutor->setText(nome("select nome from produtores where codigo = ?",
                                  dtaComissoes->value(QStringLiteral("codprodutor"))));
    // A payment date on the row is what marks the producer as paid.
    if (lblProdutorPago)
        lblProdutorPago->setVisible(!dtaComissoes->value(QStringLiteral("dtpag")).isNull());
    lblRamo->setText(
        nome("select ramo from ramos where codigo = ?", dtaComissoes->value(QStringLiteral("ramo_comissoes"))));
}

void ListaComissoes::reconsulta()
{
    // The row is found under the Consulta's own progress, not after it.
    dtaComissoes->standOnAfterRefresh(dtaComissoes->absolutePosition());
    // The panel is read as it is now. The place is kept by position, not by key: if the row at
    // position 5 has left the list, the cursor stands on the one that moved up to 5.
    consulta();
    dtaComissoes->standOnAfterRefresh(-1); // a filter refused reads nothing
}

void ListaComissoes::receber()
{
    if (!linhaAtual())
        return;
    // A save is reported in two ways: by the return value below, and by wl_atualiza, set through
    // wo_chamador_comissao when a dialog is opened by name. The flag is cleared first so that an
    // earlier save does not cause a new query.
    wl_atualiza = false;
    Rotinas::wo_chamador_comissao = this;
    if (frmReceberComissao::recebe(this, dtaComissoes))
        wl_atualiza = true;
    if (wl_atualiza)
        reconsulta();
}

void ListaComissoes::pagar()
{
    if (!linhaAtual())
        return;
    // In the Recebidas list a row may have no producer's part or may already be paid, so both are
    // ruled out here. From the Pagar list the dialog opens directly.
    if (m_conta == Conta::Recebidas) {
        if (dtaComissoes->value(QStringLiteral("vlpro")).toDouble() == 0) {
            Rotinas::mensagem_aviso(QStringLiteral("Não há comissão para Produtor neste seguro !"));
            return;
        }
        if (!dtaComissoes->value(QStringLiteral("dtpag")).isNull()) {
            Rotinas::mensagem_aviso(QStringLiteral("Produtor já foi pago em ") + dtaComissoes->text(QStringLiteral("dtpag"))
                                    + QStringLiteral(" !"));
            return;
        }
    }
    wl_atualiza = false;
    Rotinas::wo_chamador_comissao = this;
    if (frmPagarProdutor::paga(this, dtaComissoes))
        wl_atualiza = true;
    if (wl_atualiza)
        reconsulta();
}

void ListaComissoes::estornaPagamento()
{
    if (!linhaAtual())
        return;
    QString texto;
    // Only the Recebidas list tests whether there is a payment to reverse, and its question also
    // shows the amount. In the Pagas list the row goes straight to the question.
    if (m_conta == Conta::Recebidas) {
        if (dtaComissoes->value(QStringLiteral("vlpro")).toDouble() == 0) {
            Rotinas::mensagem_aviso(QStringLiteral("Não há comissão para Produtor neste seguro !"));
            return;
        }
        if (dtaComissoes->value(QStringLiteral("dtpag")).isNull()) {
            Rotinas::mensagem_aviso(QStringLiteral("Pagamento ao Produtor ainda não foi feito para ser estornado !"));
            return;
        }
        texto = QStringLiteral("Deseja estornar o pagamento ao Produtor ? Pagamento em: ")
                + dtaComissoes->text(QStringLiteral("dtpag")) + QStringLiteral(" - Valor R$ ")
                + db::moneyText(dtaComissoes->value(QStringLiteral("vlpro")).toDouble());
    } else {
        texto = QStringLiteral("Deseja estornar o pagamento desta comissão ? Paga ao Produtor em: ")
                + dtaComissoes->text(QStringLiteral("dtpag"));
    }
    // The question is handed over, not asked here; a true result means the rows have to be read
    // again.
    if (estorno_comissao::executa(this, dtaComissoes, estorno_comissao::Acao::EstornaPagamento, texto))
        reconsulta();
}

void ListaComissoes::estornaRecebimento()
{
    if (!linhaAtual())
        return;
    if (estorno_comissao::executa(this, dtaComissoes, estorno_comissao::Acao::EstornaRecebido,
                                  QStringLiteral("Deseja estornar o recebimento desta comissão ? Recebida em: ")
                                      + dtaComissoes->text(QStringLiteral("dtrec"))))
        reconsulta();
}

// Prints the rows of the last "Consulta" that ran, in the order chosen now.
void ListaComissoes::imprime()
{
    if (dtaComissoes->recordCount() == 0)
        return;
    std::unique_ptr<report::Report> r;
    switch (m_conta) {
    case Conta::Receber: r = std::make_unique<dtrComissoesReceber>(); break;
    case Conta::Recebidas: r = std::make_unique<dtrComissoesRecebidas>(); break;
    case Conta::Pagar: r = std::make_unique<dtrComissoesPagar>(); break;
    case Conta::Pagas: r = std::make_unique<dtrComissoesPagas>(); break;
    }
    // Condition and values come from the last query, so filters changed since do not reach the
    // paper. The order is read from the options now, so it can differ from the screen until
    // cmdOrdenar is pressed.
    const Condicao &c = mostrada().condicao;
    relatorio_mensal::mostra(this, *r,
                             relatorio_comissoes::consulta(optValoresSim->isChecked(), c.texto, ordem(m_conta, configura_order())),
                             c.valores);
}

// The producer's receipt for the paid commissions of the period listed:
// only from a list read whole, with that list's producer, period and total.
void ListaComissoes::recibo()
{
    // The query is run again so that the receipt rests on the filters as they stand on the panel.
    // If it is refused, fails or is given up, no receipt is made.
    consulta();
    if (!wl_ok)
        return;
    // The receipt needs the sum, so this waits for it. A read failure gets no message here;
    // another error does, when it has a text.
    if (!dtaComissoes->awaitTotals()) {
        wl_ok = false;
        if (!dtaComissoes->hasReadFailure() && !dtaComissoes->lastError().isEmpty())
            ui::erroLeitura(this, dtaComissoes->lastError());
        return;
    }
    // A receipt names one producer and one period, so both filters are required. They are taken
    // from the list shown rather than from the panel.
    const Filtro &f = mostrada().filtro;
    if (!f.periodo) {
        Rotinas::mensagem_aviso(QStringLiteral("É necessário selecionar um período para emitir o recibo."));
        return;
    }
    if (!f.produtor.isValid()) {
        Rotinas::mensagem_aviso(QStringLiteral("É necessário selecionar um produtor para emitir o recibo."));
        return;
    }
    const qint64 codigo = f.produtor.toLongLong();
    // Total 1 is the producers' column, in cents, the same sum lblTotProdutores shows.
    const qint64 total = dtaComissoes->total(1).toLongLong();
    db::Connection &c = dtaComissoes->connection();
    if (codigo == db::brokerageProducer(c)) {
        Rotinas::mensagem_aviso(QStringLiteral("Produtor para emissão de recibo não pode ser a Corretora."));
        return;
    }
    if (dtaComissoes->recordCount() == 0) {
        Rotinas::mensagem_aviso(
            QStringLiteral("Não há comissões para emissão do recido neste período e/ou para este produtor."));
        return;
    }
    // The total is printed in figures and in words: refunds that outweigh
    // the commissions, or a total past what words can say, print nothing.
    if (const QString aviso = limites::recusa_valor_recibo(money::toReal(total));
        !aviso.isEmpty()) {
        Rotinas::mensagem_aviso(aviso);
        return;
    }
    QSqlQuery produtor = c.query(QStringLiteral("select pessoa, nomecompleto, cpf, cnpj from produtores where codigo = ?"),
                                 {codigo});
    QSqlQuery corretora = c.query(QStringLiteral("select nome, cidade from parametros"));
    // One test covers both queries. Rows are fetched only when neither failed, and a missing row
    // in either table is reported as an error too.
    QString erro = c.failed() ? c.lastError() : QString();
    if (erro.isEmpty() && (!produtor.next() || !corretora.next()))
        erro = QStringLiteral("O produtor ou os parâmetros da corretora não foram encontrados.");
    if (!erro.isEmpty()) {
        ui::erroLeitura(this, erro);
        return;
    }
    // The values follow the order of the select list: pessoa, nomecompleto, cpf, cnpj.
    const recibo::Produtor p{produtor.value(0).toString(), produtor.value(1).toString(), produtor.value(2).toString(),
                             produtor.value(3).toString()};
    const recibo::Textos t = recibo::compoe(corretora.value(0).toString(), corretora.value(1).toString(), p,
                                            total, Rotinas::data_texto(f.inicio), Rotinas::data_texto(f.fim), ui::hoje());
    // Everything needed has been copied into p and t, so both reads are ended before the write
    // begins.
    produtor.finish();
    corretora.finish();
    // The checks run in order and the first false ends the chain: the producer still exists, the
    // update ran, and it touched something. The update has no where clause, so it fills every row
    // of cartas, and an empty table means no receipt.
    const db::Written gravado =
        db::guardedWrite(c, QStringLiteral("o recibo não foi emitido"), [&](db::Guard &guarda) {
        return guarda.exists(QStringLiteral("produtores"), QStringLiteral("codigo"), codigo,
                             QStringLiteral("O produtor foi excluído"))
            && c.exec(QStringLiteral("update cartas set texto_recibo = ?, valor_recibo = ?, produtor_recibo = ?, "
                                     "cidade_recibo = ?, cpf_recibo = ?"),
                      {t.texto, t.valor, t.produtor, t.cidade, t.cpf})
            && guarda.touched(QStringLiteral("Os textos das cartas não foram encontrados no arquivo de dados; "
                                             "o recibo não foi emitido."));
    });
    if (!gravado) {
        ui::recusaGravacao(this, gravado.refusal, gravado.changedElsewhere);
        return;
    }
    // The report reads its texts back from cartas, so it can only be shown after the write has
    // gone through.
    dtrRecibo r;
    r.subject = t.produtor;
    relatorio_mensal::mostra(this, r, QStringLiteral("select * from cartas"), {});
}

void ListaComissoes::exclui()
{
    if (!linhaAtual())
        return;
    QString data;
    // The question quotes the date that matters in each list: due, received or paid.
    switch (m_conta) {
    case Conta::Receber:
        data = QStringLiteral("Vencimento: ") + dtaComissoes->text(QStringLiteral("dtvenc"));
        break;
    case Conta::Recebidas:
    case Conta::Pagar:
        data = QStringLiteral("Recebimento em: ") + dtaComissoes->text(QStringLiteral("dtrec"));
        break;
    case Conta::Pagas:
        data = QStringLiteral("Paga ao Produtor em: ") + dtaComissoes->text(QStringLiteral("dtpag"));
        break;
    }
    if (estorno_comissao::executa(this, dtaComissoes, estorno_comissao::Acao::Exclui,
                                  QStringLiteral("Deseja excluir lançamento de comissão ? ") + data))
        reconsulta();
}

} // namespace contas
