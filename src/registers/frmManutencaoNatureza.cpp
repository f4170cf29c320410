/*
 * Sets up one name dialog for both adding and renaming a claim nature, with the mode read from
 * Rotinas::wc_operacao at each call.
 */
#include "frmManutencaoNatureza.h"

#include "common/rotinas.h"

// natureza.nome holds 20 characters: the box takes no more.
frmManutencaoNatureza::frmManutencaoNatureza(registros::ListaRegistro *lista)
    : DialogoNome(lista, {QStringLiteral("frmManutencaoNatureza"), QStringLiteral("Natureza do Sinistro"),
                          QStringLiteral("118"), QStringLiteral("Natureza do Sinistro"),
                          QStringLiteral("Descrição"),
                          QStringLiteral("Natureza do sinistro deve ser preenchida."), 20})
{
}

bool frmManutencaoNatureza::alterando() const { return Rotinas::wc_operacao == QLatin1String("A"); }

QVariantMap frmManutencaoNatureza::camposInclusao() const
{
    // The ramo column takes the group in wn_grupo_natureza here, not wc_tipo_ramo as for
    // coverages.
    return {{QStringLiteral("ramo"), Rotinas::wn_grupo_natureza}};
}
