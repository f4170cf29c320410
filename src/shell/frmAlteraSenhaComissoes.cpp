/*
 * Ties the shared dialog to the column senhacomissoes and help topic 143.
 */
#include "frmAlteraSenhaComissoes.h"

frmAlteraSenhaComissoes::frmAlteraSenhaComissoes(QWidget *parent)
    : SenhaAlteracao(parent, QStringLiteral("frmAlteraSenhaComissoes"), QStringLiteral("Senha de Comissões"),
                     QStringLiteral("senhacomissoes"), QStringLiteral("143"))
{
}
