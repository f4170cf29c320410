/*
 * Ties the shared dialog to the column senhaproducao and help topic 145.
 */
#include "frmAlteraSenhaProducao.h"

frmAlteraSenhaProducao::frmAlteraSenhaProducao(QWidget *parent)
    : SenhaAlteracao(parent, QStringLiteral("frmAlteraSenhaProducao"), QStringLiteral("Senha de Produção"),
                     QStringLiteral("senhaproducao"), QStringLiteral("145"))
{
}
