/*
 * Binds the shared password prompt to the senhaproducao column and help topic 55.
 */
#include "frmSenhaProducao.h"

frmSenhaProducao::frmSenhaProducao(QWidget *parent)
    : SenhaPrompt(parent, QStringLiteral("frmSenhaProducao"), QStringLiteral("Senha de Produção"),
                  QStringLiteral("senhaproducao"), QStringLiteral("55"))
{
}
