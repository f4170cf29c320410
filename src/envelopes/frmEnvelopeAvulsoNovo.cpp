#include "frmEnvelopeAvulsoNovo.h"

#include "common/rotinas.h"
#include "frmImprimeEnvelopeFiltros.h"

#include <QLineEdit>

frmEnvelopeAvulsoNovo::frmEnvelopeAvulsoNovo(frmImprimeEnvelopeFiltros *lista)
    : DialogoAvulso(lista, QStringLiteral("frmEnvelopeAvulsoNovo"))
    , m_lista(lista)
{
}

// A recipient without a name would leave the list counted as empty and
// print nothing.
bool frmEnvelopeAvulsoNovo::confirma()
{
    if (m_caixas[0]->text().trimmed().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Digite o nome do destinatário."));
        m_caixas[0]->setFocus();
        return false;
    }
    m_lista->lista.inclui_avulso(digitado());
    m_lista->mostra_lista();
    return true;
}
