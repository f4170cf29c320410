/*
 * Sets up one name dialog for both adding and renaming a payment form. The mode is read from
 * Rotinas::wc_operacao at each call, so the global must hold until the dialog is done.
 */
#include "frmManutencaoForma.h"

#include "common/rotinas.h"

// formapagto.descricao holds 20 characters: the box takes no more.
frmManutencaoForma::frmManutencaoForma(registros::ListaRegistro *lista)
    : DialogoNome(lista, {QStringLiteral("frmManutencaoForma"), QStringLiteral("Forma de Pagamento"),
                          QStringLiteral("117"), QStringLiteral("Forma de Pagamento"),
                          QStringLiteral("Descrição"),
                          QStringLiteral("Forma de Pagamento deve ser preenchida."), 20})
{
}

bool frmManutencaoForma::alterando() const { return Rotinas::wc_operacao == QLatin1String("A"); }
