/*
 * Sets up the dialog that adds a coverage and gives the new row its ramo from
 * Rotinas::wc_tipo_ramo, the same value frmCoberturas filters by, so the row belongs to the list
 * shown.
 */
#include "frmIncluiCobertura.h"

#include "common/rotinas.h"

frmIncluiCobertura::frmIncluiCobertura(registros::ListaRegistro *lista)
    : DialogoNome(lista, {QStringLiteral("frmIncluiCobertura"), QStringLiteral("Inclusão de Cobertura"),
                          QStringLiteral("1141"), QStringLiteral("Nome da Cobertura"),
                          QStringLiteral("Nome da Cobertura"),
                          QStringLiteral("Nome da cobertura deve ser preenchido."), 30})
{
}

QVariantMap frmIncluiCobertura::camposInclusao() const
{
    return {{QStringLiteral("ramo"), Rotinas::wc_tipo_ramo}};
}
