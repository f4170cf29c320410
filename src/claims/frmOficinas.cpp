/*
 * Offers the distinct workshops already recorded in cabsinistro and copies the chosen one into the
 * claim editor that opened the dialog. The constructor opens the database, runs the grouped query
 * and binds the grid to it; the Selecionar button and a row activation both end in seleciona. The
 * result goes straight into the editor's public boxes through m_editor, so a caller has nothing to
 * fetch afterwards, and Voltar leaves those boxes untouched.
 */
#include "frmOficinas.h"

#include "controles_sinistros.h"
#include "frmManutencaoSinistro.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

frmOficinas::frmOficinas(frmManutencaoSinistro *editor)
    : QDialog(editor)
    , m_editor(editor)
{
    sinistros::prepara_janela(this, QStringLiteral("frmOficinas"), QStringLiteral("Seleção de Oficinas"));
    dtaOficinas = new db::DataControl(this);
    dtaOficinas->setObjectName(QStringLiteral("dtaOficinas"));
    auto *corpo = new QVBoxLayout(this);
    dbgOficinas = new widgets::DataGrid(this);
    dbgOficinas->setObjectName(QStringLiteral("dbgOficinas"));
    dbgOficinas->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgOficinas->setMinimumSize(widgets::twipsToPixels(6000) + 60, 260);
    corpo->addWidget(dbgOficinas, 1);
    auto *botoes = new QHBoxLayout;
    auto *cmdSeleciona = sinistros::botao_figura(this, QStringLiteral("cmdSeleciona"), QStringLiteral("Selecionar"));
    auto *cmdAjuda = sinistros::botao_figura(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = sinistros::botao_figura(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    botoes->addWidget(cmdSeleciona);
    botoes->addWidget(cmdAjuda);
    botoes->addStretch();
    botoes->addWidget(cmdSair);
    corpo->addLayout(botoes);
    sinistros::ajuda(this, cmdAjuda, QStringLiteral("1331"));
    connect(cmdSeleciona, &QAbstractButton::clicked, this, &frmOficinas::seleciona);
    connect(dbgOficinas, &widgets::DataGrid::rowActivated, this, &frmOficinas::seleciona);
    connect(cmdSair, &QAbstractButton::clicked, this, &QDialog::reject);

    if (!dtaOficinas->setDatabaseName(Rotinas::wc_caminho_dados)) {
        ui::erroLeitura(this, dtaOficinas->lastError());
        return;
    }
    // Grouping by all four columns gives one row per different combination: a workshop recorded
    // with two phone numbers appears twice, so the user can pick the right one. A null oficina
    // fails the comparison and is left out. The alias is both the grid's column name and the name
    // seleciona reads, so the two must change together.
    dtaOficinas->setRecordSource(QStringLiteral(
        "select oficina as [Nome da Oficina], enderecooficina, contato, foneoficina from cabsinistro"
        " where oficina <> '' group by oficina, enderecooficina, contato, foneoficina"
        " order by oficina collate ptbr"));
    if (!dtaOficinas->refresh())
        ui::erroLeitura(this, dtaOficinas->lastError());
    dbgOficinas->setDataControl(dtaOficinas);
}

void frmOficinas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    dbgOficinas->setColumnWidthsTwips({6000});
    dbgOficinas->setFocus();
}

void frmOficinas::seleciona()
{
    // With an empty list, or the cursor before the first or after the last row, the dialog stays
    // open and the editor keeps its boxes.
    if (dtaOficinas->recordCount() == 0 || dtaOficinas->eof() || dtaOficinas->bof())
        return;
    sinistros::poe_texto(m_editor->txtNomeOficina, dtaOficinas->text(QStringLiteral("Nome da Oficina")));
    sinistros::poe_texto(m_editor->txtEnderecoOficina, dtaOficinas->text(QStringLiteral("enderecooficina")));
    sinistros::poe_texto(m_editor->txtContatoOficina, dtaOficinas->text(QStringLiteral("contato")));
    sinistros::poe_texto(m_editor->txtFonesOficina, dtaOficinas->text(QStringLiteral("foneoficina")));
    accept();
}
