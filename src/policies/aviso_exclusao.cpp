/*
 * Turns the outcome of a policy deletion into one message for the user and an answer for the
 * caller: the two business refusals and the database failure show their text and give true, while
 * Feita shows nothing and gives false.
 */
#include "aviso_exclusao.h"

#include "common/rotinas.h"
#include "platform/ui/ui.h"

namespace seguros {

bool recusa_exclusao(QWidget *parent, Exclusao resultado, const QString &erro)
{
    switch (resultado) {
    case Exclusao::ComissoesAbertas:
        Rotinas::mensagem_aviso(QStringLiteral("Seguro não pode ser excluído pois possui comissões em aberto."));
        return true;
    case Exclusao::Sinistro:
        Rotinas::mensagem_aviso(QStringLiteral("Seguro não pode ser excluído pois possui sinistro cadastrado."));
        return true;
    case Exclusao::Falhou:
        ui::erroBanco(parent, erro);
        return true;
    case Exclusao::Feita:
        break;
    }
    return false;
}

} // namespace seguros
