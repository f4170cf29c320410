/*
 * Sets up the dialog that adds a vehicle brand, with the same 25-character limit as
 * frmAlteraMarca.
 */
#include "frmIncluiMarca.h"

frmIncluiMarca::frmIncluiMarca(registros::ListaRegistro *lista)
    : DialogoNome(lista, {QStringLiteral("frmIncluiMarca"), QStringLiteral("Inclusão de Marca"), QStringLiteral("1131"),
                          QStringLiteral("Marca"), QStringLiteral("Marca"),
                          QStringLiteral("Marca deve ser preenchida."), 25})
{
}
