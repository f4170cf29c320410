/*
 * Lets the user gather clients into a free list and print envelopes or labels for that list. The
 * left grid shows the register through dtaClientes; the include methods copy clients from it into
 * lista, which the right-hand table shows through m_modelo. The model only points at lista, so a
 * change to the list has to be followed by mostra_lista, which tells the model, restores the
 * columns and updates the total. The filter and typed-recipient dialogs receive this window and
 * have mostra_lista as their callback. Printing takes the recipients from lista.para_imprimir and
 * passes them one by one to an envelope or label run.
 */
#include "frmImprimeEnvelopeFiltros.h"

#include "clients/consultas_clientes.h"
#include "clients/frmBuscaCliente2.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "frmEnvelopeAvulsoNovo.h"
#include "frmFiltros.h"
#include "frmSelecaoEtiqueta.h"
#include "platform/money/money.h"
#include "platform/widgets/maskedbox.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/lista_mostrada.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using envelopes::botao;

namespace {

// The client list as the window opens it; the name search may narrow it.
QString fonte_clientes()
{
    // incluir_todos compares the current record source with this text to learn whether the list
    // was narrowed, so the function must give the same string on each call.
    return clientes::selecao_lista() + clientes::ordem_nome();
}

} // namespace

// The rows of that list in its order. Read whole, the table is read
// through once and sorted, rather than row by row in the name index's order.
QString frmImprimeEnvelopeFiltros::fonte_todos()
{
    // The unary plus leaves the value unchanged but turns the term into an expression, so an index
    // on the bare column does not drive the order. Clients with equal nomeordem come out by
    // codigo.
    return clientes::selecao_lista() + QStringLiteral(" order by +nomeordem, codigo");
}

frmImprimeEnvelopeFiltros::frmImprimeEnvelopeFiltros(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImprimeEnvelopeFiltros"));
    setWindowTitle(QStringLiteral("Imprime Envelopes e Etiquetas"));
    QString erro;
    if (!m_motor.carrega(&erro))
        ui::erroLeitura(this, erro);

    dtaClientes = new db::DataControl(this);
    dtaClientes->setObjectName(QStringLiteral("dtaClientes"));
    dtaClientes->setDatabaseName(Rotinas::wc_caminho_dados);
    // This runs before the first read because the list is ordered by nomeordem. It is skipped when
    // the database did not open.
    if (dtaClientes->connection().isOpen())
        clientes::completa_nomeordem(dtaClientes->connection());
    dtaClientes->setRecordSource(fonte_clientes());
    if (!dtaClientes->refresh())
        ui::erroLeitura(this, dtaClientes->lastError());
    dbgClientes = new widgets::DataGrid(this);
    dbgClientes->setObjectName(QStringLiteral("dbgClientes"));
    dbgClientes->setDataControl(dtaClientes);
    // A reload can undo the column widths, so they are set again each time. The connection is made
    // after the first refresh, which is why the constructor also calls monta_grid itself.
    connect(dtaClientes, &db::DataControl::reloaded, this, &frmImprimeEnvelopeFiltros::monta_grid);

    // The model keeps the address of lista. Code that replaces the contents must assign into that
    // same object, as incluir_todos does.
    m_modelo = new envelopes::ModeloListaLivre(&lista, this);
    mshClientes = new QTableView(this);
    mshClientes->setObjectName(QStringLiteral("mshClientes"));
    mshClientes->setModel(m_modelo);
    widgets::hideBlankOnlyRow(mshClientes, 1);
    // Rows of one height: the view then never measures a whole register.
    mshClientes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mshClientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshClientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, because removing a client and swapping an address both act on the
    // current row.
    mshClientes->setSelectionMode(QAbstractItemView::SingleSelection);
    widgets::showCutValuesWhole(mshClientes);
    colunas_da_lista();

    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(dbgClientes, 1);
    auto *meio = new QVBoxLayout;
    auto *cmdDireita = botao(this, QStringLiteral("cmdDireita"), QStringLiteral("Incluir Selecionado"));
    auto *cmd2Direita = botao(this, QStringLiteral("cmd2Direita"), QStringLiteral("Incluir Todos"));
    auto *cmdEsquerda = botao(this, QStringLiteral("cmdEsquerda"), QStringLiteral("Excluir Selecionado"));
    auto *cmd2Esquerda = botao(this, QStringLiteral("cmd2Esquerda"), QStringLiteral("Excluir Todos"));
    meio->addStretch(1);
    for (QPushButton *b : {cmdDireita, cmd2Direita, cmdEsquerda, cmd2Esquerda})
        meio->addWidget(b);
    meio->addStretch(1);
    topo->addLayout(meio);
    auto *direita = new QVBoxLayout;
    direita->addWidget(mshClientes, 1);
    lbltotal = new QLabel(QStringLiteral("Total de Clientes Selecionados: 0"), this);
    lbltotal->setObjectName(QStringLiteral("lbltotal"));
    direita->addWidget(lbltotal);
    topo->addLayout(direita, 2);
    raiz->addLayout(topo, 1);

    auto *baixo = new QHBoxLayout;
    m_tipoEnvelope = envelopes::monta_tipo_envelope(this, &m_motor);
    baixo->addWidget(m_tipoEnvelope.frame);
    auto *avisos = new QVBoxLayout;
    avisos->addWidget(new QLabel(QStringLiteral("Atenção! Configure o tipo de papel de sua impressora como A4."), this));
    lblInicio = new QLabel(this);
    lblInicio->setObjectName(QStringLiteral("lblInicio"));
    lblInicio->setWordWrap(true);
    avisos->addWidget(lblInicio);
    baixo->addLayout(avisos, 1);
    raiz->addLayout(baixo);

    auto *cmdFltros = botao(this, QStringLiteral("cmdFltros"), QStringLiteral("Filtros"));
    auto *cmdAvulso = botao(this, QStringLiteral("cmdAvulso"), QStringLiteral("Novo Destinatário"));
    auto *cmdBusca = botao(this, QStringLiteral("cmdBusca"), QStringLiteral("Busca Cliente"));
    auto *cmdTrocaEndereco = botao(this, QStringLiteral("cmdTrocaEndereco"), QStringLiteral("Trocar Endereço"));
    auto *cmdImprimeTodos = botao(this, QStringLiteral("cmdImprimeTodos"), QStringLiteral("Imprimir Envelopes"));
    auto *cmdImpEtq = botao(this, QStringLiteral("cmdImpEtq"), QStringLiteral("Imprimir Etiquetas"));
    auto *cmdSelEtq = botao(this, QStringLiteral("cmdSelEtq"), QStringLiteral("Seleciona Etiqueta"));
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = botao(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    auto *linha = new QHBoxLayout;
    for (QPushButton *b : {cmdFltros, cmdAvulso, cmdBusca, cmdTrocaEndereco, cmdImprimeTodos, cmdImpEtq, cmdSelEtq, cmdAjuda})
        linha->addWidget(b);
    linha->addStretch(1);
    linha->addWidget(cmdSair);
    raiz->addLayout(linha);
    auto *txtHelp = new QLineEdit(QStringLiteral("123"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    // The label position is global, so it is put back to the first label for each new window.
    Rotinas::wn_linha_etiqueta = 1;
    Rotinas::wn_coluna_etiqueta = 1;
    Rotinas::wn_etiqueta_inicial = 1;
    // Both sides are filled before the buttons are connected, so the total and the column widths
    // are right when the window first appears.
    monta_grid();
    mostra_lista();

    connect(cmdDireita, &QPushButton::clicked, this, &frmImprimeEnvelopeFiltros::incluir_selecionado);
    connect(cmd2Direita, &QPushButton::clicked, this, &frmImprimeEnvelopeFiltros::incluir_todos);
    connect(cmdEsquerda, &QPushButton::clicked, this, &frmImprimeEnvelopeFiltros::excluir_selecionado);
    connect(cmd2Esquerda, &QPushButton::clicked, this, &frmImprimeEnvelopeFiltros::excluir_todos);
    connect(cmdTrocaEndereco, &QPushButton::clicked, this, &frmImprimeEnvelopeFiltros::trocar_endereco);
    connect(cmdImprimeTodos, &QPushButton::clicked, this, &frmImprimeEnvelopeFiltros::imprimir_envelopes);
    connect(cmdImpEtq, &QPushButton::clicked, this, &frmImprimeEnvelopeFiltros::imprimir_etiquetas);
    connect(cmdFltros, &QPushButton::clicked, this, [this] {
        // The dialog gets this window so it can add to lista directly; the callback then brings
        // the table and the total up to date.
        frmFiltros filtros(this);
        ui::execModal(&filtros, [this] { mostra_lista(); });
    });
    connect(cmdAvulso, &QPushButton::clicked, this, [this] {
        frmEnvelopeAvulsoNovo avulso(this);
        ui::execModal(&avulso, [this] { mostra_lista(); });
    });
    connect(cmdBusca, &QPushButton::clicked, this, [this] {
        Rotinas::wn_origem_busca = 4;
        frmBuscaCliente2 busca(this);
        // The search concerns the register on the left, so the callback restores that grid's width
        // and leaves the free list alone.
        ui::execModal(&busca, [this] { monta_grid(); });
    });
    connect(cmdSelEtq, &QPushButton::clicked, this, [this] {
        // The test is on the register, not on the free list, so a starting label can be picked
        // before any client has been included.
        if (dtaClientes->recordCount() == 0)
            return;
        frmSelecaoEtiqueta selecao(this);
        ui::execModal(&selecao, [this] { ativacao(); });
    });
    connect(cmdAjuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::reject);
}

void frmImprimeEnvelopeFiltros::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show event refreshes the label text here; after that the label selection
    // dialog does it through its callback.
    if (m_primeira) {
        m_primeira = false;
        ativacao();
    }
}

void frmImprimeEnvelopeFiltros::ativacao()
{
    envelopes::mostra_inicio(lblInicio,
        QStringLiteral("Para impressão de etiquetas, a impressão será iniciada a partir da primeira etiqueta da folha. "
                       "Para outra etiqueta, clique no botão Seleciona Etiqueta."),
        QStringLiteral("No caso de impressão de etiquetas, a impressão será iniciada na linha "));
}

void frmImprimeEnvelopeFiltros::monta_grid()
{
    // Widths are in twips, 1440 to the inch, so 3300 is 220 pixels at 96 dpi. The minimum width is
    // computed from the columns and must be set after them.
    dbgClientes->setColumnWidthsTwips({3300});
    dbgClientes->setMinimumWidth(widgets::widthForColumns(dbgClientes));
}

void frmImprimeEnvelopeFiltros::mostra_lista()
{
    // The row is read before mudou, because resetting the model drops the current index.
    const int atual = linha_atual();
    m_modelo->mudou();
    colunas_da_lista();
    // The row is clamped in case the list got shorter: with five rows and the last, 4, current,
    // removing it leaves four, and 4 becomes 3. Column 1 is used because column 0 is hidden.
    mshClientes->setCurrentIndex(m_modelo->index(qBound(0, atual, lista.linhas() - 1), 1));
    lbltotal->setText(QStringLiteral("Total de Clientes Selecionados: %1").arg(money::format(lista.total(), 0)));
    // Focus ends on the register, ready for the next client. A caller that wants it on the free
    // list has to set it after this call, as trocar_endereco does.
    dbgClientes->setFocus();
}

// The name and the printed street show; a reset of the list may show
// every column again.
void frmImprimeEnvelopeFiltros::colunas_da_lista()
{
    // Runs over all columns rather than hiding a fixed few, so columns 1 and 2 are also shown
    // again if something had hidden them.
    for (int c = 0; c < envelopes::ListaLivre::Colunas; ++c)
        mshClientes->setColumnHidden(c, c != 1 && c != 2);
    mshClientes->setColumnWidth(1, widgets::twipsToPixels(3000));
    mshClientes->setColumnWidth(2, widgets::twipsToPixels(3000));
    mshClientes->setMinimumWidth(widgets::widthForColumns(mshClientes));
}

int frmImprimeEnvelopeFiltros::linha_atual() const
{
    // With no current row the index gives -1, which becomes 0, so the commands then act on the
    // first row.
    return qMax(0, mshClientes->currentIndex().row());
}

void frmImprimeEnvelopeFiltros::incluir_selecionado()
{
    // A client another station deleted is never added as a blank recipient.
    if (dtaClientes->recordCount() == 0 || !ui::linhaNoArquivo(this, *dtaClientes, {}))
        return;
    // A false result means the list did not change, so nothing is redrawn and the current row and
    // focus stay where they are.
    if (lista.inclui_cliente(*dtaClientes))
        mostra_lista();
}

void frmImprimeEnvelopeFiltros::incluir_todos()
{
    // The count serves both the question and the progress total, so it is taken once before
    // reading starts.
    const int n = dtaClientes->recordCount();
    if (n == 0)
        return;
    if (!ui::pergunta(this, QStringLiteral("Confirma inclusão de %1 clientes ? ").arg(money::format(n, 0)),
                      QStringLiteral("Incluir Todos")))
        return;
    ui::Progresso progresso(this, QStringLiteral("Incluir Todos"), QStringLiteral("Lendo os clientes..."));
    // An unchanged record source means the whole register is listed and can be read by a query of
    // its own. Otherwise the rows must be walked through the data control.
    if (dtaClientes->recordSource() == fonte_clientes()) {
        // The whole register in one pass, only the columns the list keeps.
        envelopes::ClientesLidos lidos;
        QString erro;
        // The callback returns false when the user cancels, which also makes le_clientes fail;
        // cancelado() tells the two cases apart, so a cancel shows no error. The progress window
        // is closed before the message appears.
        if (!envelopes::le_clientes(dtaClientes->connection(), fonte_todos(), {}, &lidos, &erro,
                                    [&](qint64 feitos) { return progresso.avanca(feitos, n); })) {
            if (!progresso.cancelado()) {
                progresso.fecha();
                ui::erroLeitura(this, erro);
            }
            return;
        }
        // Reached only after a complete read. Until here the clients sit in lidos, so a cancel or
        // an error leaves the free list as it was.
        lista.inclui_clientes(lidos);
    } else {
        // A list the name search narrowed, whose values only it knows: the
        // clients read before a cancel are not added, and the client
        // highlighted stays the one "Incluir Selecionado" adds.
        envelopes::ListaLivre lida = lista;
        qint64 feitos = 0;
        // The walk moves the data control itself, and inclui_cliente reads whichever client is
        // current at each step.
        if (!ui::percorreLista(this, dtaClientes,
                               QStringLiteral("Não foi possível ler todos os clientes da lista: nenhum foi incluído."), [&] {
                                   lida.inclui_cliente(*dtaClientes);
                                   return progresso.avanca(++feitos, n);
                               }))
            return;
        // Moving into lista keeps the object m_modelo points at; only its contents change.
        lista = std::move(lida);
    }
    dtaClientes->moveFirst();
    mostra_lista();
}

void frmImprimeEnvelopeFiltros::excluir_selecionado()
{
    lista.exclui(linha_atual());
    mshClientes->setFocus();
    mostra_lista();
}

void frmImprimeEnvelopeFiltros::excluir_todos()
{
    if (lista.vazia())
        return;
    // Anything but Yes keeps the list. The question matters because the selection is held in
    // memory by this window and clearing it offers no undo.
    if (ui::perguntaArriscada(this, QStringLiteral("Pode limpar clientes selecionados?"),
                              QStringLiteral("Limpar Selecionados"), ui::Buttons::YesNo, ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    lista.limpa();
    mostra_lista();
}

void frmImprimeEnvelopeFiltros::trocar_endereco()
{
    if (lista.vazia())
        return;
    const int r = linha_atual();
    // False means the client has no other address to swap to. The row has not changed then, so its
    // name can still be read for the message.
    if (!lista.troca_endereco(r)) {
        Rotinas::mensagem_aviso(QStringLiteral("Cliente ") + lista.texto(r, 1).trimmed()
                                + QStringLiteral(" não tem outro endereço cadastrado."));
        return;
    }
    mostra_lista();
    mshClientes->setFocus();
}

void frmImprimeEnvelopeFiltros::imprimir_envelopes()
{
    if (lista.vazia())
        return;
    // The last argument is fixed at true, where the other envelope window passes its "Seleciona
    // impressora" option: this window has no such option, so the printer choice is asked for on
    // each run.
    if (!envelopes::pronto(m_motor.inicia(this, m_tipoEnvelope.tipo(), true)))
        return;
    // Taken once the job has started, so a refused job does not build the list. The callback
    // refers to this local copy, which lives until the method returns.
    const QList<envelopes::Destinatario> todos = lista.para_imprimir();
    // On a false result the method returns without calling termina, so the printer message below
    // belongs to runs that went through all recipients.
    if (!envelopes::imprime_cada(this, m_motor, QStringLiteral("Imprimindo os envelopes..."), todos.size(),
                                 [&todos](qint64 i) { return todos[i]; }))
        return;
    if (!m_motor.termina())
        envelopes::erro_impressora();
}

void frmImprimeEnvelopeFiltros::imprimir_etiquetas()
{
    if (lista.vazia())
        return;
    envelopes::CorridaEtiquetas corrida;
    // Labels start at the position picked with "Seleciona Etiqueta", or at 1 if none was picked.
    // This method does not move it on, so the next run begins at the same label.
    if (!envelopes::pronto(corrida.inicia(this, Rotinas::wn_etiqueta_inicial)))
        return;
    const QList<envelopes::Destinatario> todos = lista.para_imprimir();
    if (!envelopes::imprime_cada(this, corrida, QStringLiteral("Imprimindo as etiquetas..."), todos.size(),
                                 [&todos](qint64 i) { return todos[i]; }))
        return;
    if (!corrida.termina())
        envelopes::erro_impressora();
}
