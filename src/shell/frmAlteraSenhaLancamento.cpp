/*
 * Ties the shared dialog to the column senhalanca and help topic 144.
 */
#include "frmAlteraSenhaLancamento.h"

frmAlteraSenhaLancamento::frmAlteraSenhaLancamento(QWidget *parent)
    : SenhaAlteracao(parent, QStringLiteral("frmAlteraSenhaLancamento"), QStringLiteral("Senha de Lançamento de Comissões"),
                     QStringLiteral("senhalanca"), QStringLiteral("144"))
{
}
