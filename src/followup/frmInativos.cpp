/*
 * Adds activation and deletion to the list of inactive policies; the list itself, its row checks
 * and the deletion come from ListaSeguros. Both actions work on the current row of dtaSeguros and
 * name its client and policy in the question put to the user.
 */
#include "frmInativos.h"

#include "clients/controles.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"

#include <QHBoxLayout>
#include <QPushButton>

using controles::botao;

frmInativos::frmInativos(QWidget *parent)
    : ListaSeguros(parent, seguimento::Lista::Inativos)
{
    auto *cmdAtivar = botao(this, QStringLiteral("cmdAtivar"), QStringLiteral("Ativar"));
    auto *cmdExcluiSeguro = botao(this, QStringLiteral("cmdExcluiSeguro"), QStringLiteral("Excluir Seguro"));
    botoesLinha->addWidget(cmdAtivar);
    botoesLinha->addWidget(cmdExcluiSeguro);
    connect(cmdAtivar, &QPushButton::clicked, this, &frmInativos::ativa);
    connect(cmdExcluiSeguro, &QPushButton::clicked, this, [this] {
        // With no rows there is no client or policy to name in the question.
        if (!tem_linhas())
            return;
        exclui_seguro(QStringLiteral("Pode excluir o seguro inativo de ") + dtaSeguros->text(QStringLiteral("Nome do Cliente"))
                          + QStringLiteral(" / ") + dtaSeguros->text(QStringLiteral("Descrição")) + QStringLiteral(" ?"),
                      QStringLiteral("Exclui seguro inativo"));
    });
}

void frmInativos::ativa()
{
    if (!linha_atual())
        return;
    if (!ui::pergunta(this, QStringLiteral("Pode ativar seguro de ") + dtaSeguros->text(QStringLiteral("Nome do Cliente"))
                                + QStringLiteral(" / ") + dtaSeguros->text(QStringLiteral("Descrição")) + QStringLiteral(" ?"),
                      QStringLiteral("Ativar Seguro")))
        return;
    if (!dtaSeguros->updateLoaded({{QStringLiteral("ativo"), 1}}, QStringLiteral("O seguro foi alterado"))) {
        // A refused write leaves the policy as it was; the re-query is passed along as a callback
        // instead of being run here.
        ui::recusaGravacao(this, dtaSeguros->lastError(), dtaSeguros->refusedAsChanged(),
                           [this] { consulta_de_novo(); });
        return;
    }
    // Once active, the policy no longer meets this list's condition, so reading again removes it.
    consulta_de_novo();
}
