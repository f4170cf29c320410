/*
 * Binds the shared password prompt to the senhacomissoes column and help topic 53.
 */
#include "frmSenhaComissoes.h"

frmSenhaComissoes::frmSenhaComissoes(QWidget *parent)
    : SenhaPrompt(parent, QStringLiteral("frmSenhaComissoes"), QStringLiteral("Senha Comissões"),
                  QStringLiteral("senhacomissoes"), QStringLiteral("53"))
{
}
