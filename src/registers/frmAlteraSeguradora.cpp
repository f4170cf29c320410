/*
 * Sets up the rename dialog for an insurer: its texts, the empty-name message and the same
 * 25-character limit as frmIncluiSeguradora.
 */
#include "frmAlteraSeguradora.h"

frmAlteraSeguradora::frmAlteraSeguradora(registros::ListaRegistro *lista)
    : DialogoNome(lista, {QStringLiteral("frmAlteraSeguradora"), QStringLiteral("Altera Nome da Seguradora"), QStringLiteral("1122"),
                          QStringLiteral("Nome da Seguradora"), QStringLiteral("Nome da Seguradora"),
                          QStringLiteral("Nome da seguradora deve ser preenchido."), 25})
{
}
