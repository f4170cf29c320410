/*
 * Lets posting go ahead without showing a window when the stored password is blank, and otherwise
 * leaves the decision to the prompt.
 */
#include "frmSenhaLanca.h"

#include "common/rotinas.h"
#include "parametros.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

frmSenhaLanca::frmSenhaLanca(QWidget *parent)
    : SenhaPrompt(parent, QStringLiteral("frmSenhaLanca"), QStringLiteral("Senha de Lançamento de Comissões"),
                  QStringLiteral("senhalanca"), QStringLiteral("54"))
{
}

bool libera_lancamento(QWidget *parent)
{
    // The inner block ends this connection's life before the prompt opens and reads the column for
    // itself.
    QString senha;
    {
        db::Connection conexao(Rotinas::wc_caminho_dados);
        // When the column cannot be read the prompt reports it and refuses.
        if (conexao.isOpen() && parametros::le_coluna(conexao, QStringLiteral("senhalanca"), &senha)
            && parametros::senha_em_branco(senha))
            return true;
    }
    frmSenhaLanca prompt(parent);
    ui::execModal(&prompt);
    return prompt.wl_acesso;
}
