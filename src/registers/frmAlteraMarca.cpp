/*
 * Sets up the rename dialog for a vehicle brand, with the same 25-character limit as
 * frmIncluiMarca.
 */
#include "frmAlteraMarca.h"

frmAlteraMarca::frmAlteraMarca(registros::ListaRegistro *lista)
    : DialogoNome(lista, {QStringLiteral("frmAlteraMarca"), QStringLiteral("Altera Marca"), QStringLiteral("1132"),
                          QStringLiteral("Marca"), QStringLiteral("Marca"),
                          QStringLiteral("Marca deve ser preenchida."), 25})
{
}
