/*
 * Shows a claim's progress entries, newest first, with the full text of the current one below the
 * grid, and lets the user add, change or delete them. The claim and its captions come from the
 * current row of the list passed to the constructor, which is not kept afterwards. dtaAndamento
 * drives both grid and detail, and le reloads it after a write. Adding and changing go through
 * frmIncluiContato, with the operation and the outcome carried by the Rotinas globals; deleting is
 * done here under a guard.
 */
#include "frmAndamento.h"

#include "controles_sinistros.h"
#include "frmIncluiContato.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/lista_mostrada.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

frmAndamento::frmAndamento(QWidget *parent, db::DataControl *lista)
    : QDialog(parent)
{
    sinistros::prepara_janela(this, QStringLiteral("frmAndamento"), QStringLiteral("Andamento do Sinistro"));
    resize(widgets::twipsToPixels(10920), widgets::twipsToPixels(7365));
    dtaAndamento = new db::DataControl(this);
    dtaAndamento->setObjectName(QStringLiteral("dtaAndamento"));

    auto *corpo = new QVBoxLayout(this);
    lblCliente = sinistros::rotulo(this, lista->text(QStringLiteral("Cliente")), QStringLiteral("lblCliente"));
    lblSeguro = sinistros::rotulo(this, lista->text(QStringLiteral("Descrição do Seguro")), QStringLiteral("lblSeguro"));
    corpo->addWidget(lblCliente);
    corpo->addWidget(lblSeguro);
    dbgContatos = new widgets::DataGrid(this);
    dbgContatos->setObjectName(QStringLiteral("dbgContatos"));
    dbgContatos->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    corpo->addWidget(dbgContatos, 2);
    auto *quadro = new QGroupBox(this);
    auto *lq = new QVBoxLayout(quadro);
    txtDetalhe = new QPlainTextEdit(quadro);
    txtDetalhe->setObjectName(QStringLiteral("txtDetalhe"));
    txtDetalhe->setReadOnly(true);
    lq->addWidget(txtDetalhe);
    corpo->addWidget(quadro, 1);
    auto *botoes = new QHBoxLayout;
    auto *incluir = sinistros::botao_figura(this, QStringLiteral("cmdIncluir"), QStringLiteral("Incluir"));
    auto *cmdAltera = sinistros::botao_figura(this, QStringLiteral("cmdAltera"), QStringLiteral("Alterar"));
    auto *cmdExclui = sinistros::botao_figura(this, QStringLiteral("cmdExclui"), QStringLiteral("Excluir"));
    auto *cmdAjuda = sinistros::botao_figura(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = sinistros::botao_figura(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    cmdIncluir = incluir;
    for (QAbstractButton *b : {incluir, cmdAltera, cmdExclui, cmdAjuda})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(cmdSair);
    corpo->addLayout(botoes);
    sinistros::ajuda(this, cmdAjuda, QStringLiteral("1335"));

    connect(incluir, &QAbstractButton::clicked, this, [this] { abre_contato(QStringLiteral("I")); });
    // With no current entry, Alterar does nothing, while Incluir needs no such test.
    connect(cmdAltera, &QAbstractButton::clicked, this, [this] {
        if (temEntrada())
            abre_contato(QStringLiteral("A"));
    });
    connect(cmdExclui, &QAbstractButton::clicked, this, &frmAndamento::exclui);
    connect(cmdSair, &QAbstractButton::clicked, this, &QDialog::accept);
    // The detail has to follow both a move to another row and a reload of the list, which are
    // separate signals.
    connect(dtaAndamento, &db::DataControl::currentChanged, this, &frmAndamento::mostra_detalhe);
    connect(dtaAndamento, &db::DataControl::reloaded, this, &frmAndamento::mostra_detalhe);

    m_chave = lista->value(QStringLiteral("chave_sinistro")).toLongLong();
    // On failure the constructor stops here, after the message: the window is built and its
    // buttons are connected, but the grid has no data control and the list has not been read.
    if (!dtaAndamento->setDatabaseName(Rotinas::wc_caminho_dados)) {
        ui::erroLeitura(this, dtaAndamento->lastError());
        return;
    }
    // The first three columns give the grid its captions and order, and the star adds the table's
    // own columns behind them. Within one day the highest key comes first.
    dtaAndamento->setRecordSource(QStringLiteral("select data as Data, hora as Hora, descricao as [Descrição], *"
                                                 " from andamento where chavesinistro = ? order by data desc, chave desc"),
                                  {m_chave});
    dbgContatos->setDataControl(dtaAndamento);
    le();
}

void frmAndamento::le()
{
    if (!dtaAndamento->refresh())
        ui::erroLeitura(this, dtaAndamento->lastError());
    // Runs after a failed read too, so the detail matches whatever row the control then has.
    mostra_detalhe();
}

void frmAndamento::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    monta_visual();
    cmdIncluir->setFocus();
}

void frmAndamento::monta_visual()
{
    // The order matters: data_inteira only widens the column from the width set here, so calling
    // it first would let the 1000 twips undo it.
    dbgContatos->setColumnWidthsTwips({1000, 1000, 8000});
    sinistros::data_inteira(dbgContatos, 0);
}

bool frmAndamento::temEntrada() const
{
    // A list with rows may still stand before the first or after the last one, so the position is
    // tested as well as the count.
    return dtaAndamento->recordCount() > 0 && !dtaAndamento->eof() && !dtaAndamento->bof();
}

void frmAndamento::mostra_detalhe()
{
    // Without a present row the box is emptied, so the text of a deleted entry does not stay on
    // screen.
    txtDetalhe->setPlainText(ui::linhaPresente(*dtaAndamento) ? dtaAndamento->text(QStringLiteral("Descrição")) : QString());
}

void frmAndamento::abre_contato(const QString &operacao)
{
    // Both globals are set before the dialog is built. wl_gravou starts false so that a save from
    // an earlier opening does not count as one from this opening; operacao is "I" from Incluir and
    // "A" from Alterar.
    Rotinas::wl_gravou = false;
    Rotinas::wc_operacao = operacao;
    frmIncluiContato contato(this);
    ui::execModal(&contato, [this] {
        // The list is read again only after a save, but the widths and the focus are restored
        // however the dialog ends.
        if (Rotinas::wl_gravou)
            le();
        monta_visual();
        cmdIncluir->setFocus();
    });
}

db::RowSnapshot frmAndamento::entrada_lida() const
{
    // These are the three values a delete is checked against; a column left out here could change
    // elsewhere without the delete being refused for it.
    return dtaAndamento->loaded(QStringLiteral("andamento"),
                                {QStringLiteral("data"), QStringLiteral("hora"), QStringLiteral("descricao")});
}

void frmAndamento::exclui()
{
    if (!temEntrada())
        return;
    // The entry as the list shows it: one another workstation changed
    // meanwhile is not deleted.
    const db::RowSnapshot lido = entrada_lida();
    // The copy is taken before the question, so a change made elsewhere while the question stands
    // open also counts.
    if (ui::perguntaArriscada(this, QStringLiteral("Pode excluir esta ocorrência ?"), QStringLiteral("Exclui Ocorrência"))
        != ui::Answer::Yes)
        return;
    // Check and delete run inside one guarded write. The && keeps their order: when unchanged
    // refuses, deleteCurrent is never called.
    const db::Written r = db::guardedWrite(dtaAndamento->connection(), [&](db::Guard &guarda) {
        return guarda.unchanged(lido, QStringLiteral("O contato foi alterado"), QStringLiteral("a ocorrência não foi excluída"))
            && guarda.listWrote(*dtaAndamento, dtaAndamento->deleteCurrent());
    });
    if (!r)
        ui::recusaGravacao(this, r.refusal, r.changedElsewhere);
    // Read again after a refusal as well, so that the list shows the entry as it now stands in the
    // database.
    le();
    monta_visual();
}
