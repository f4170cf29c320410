/*
 * Sets up the dialog that adds an insurer: its texts, the empty-name message and the same
 * 25-character limit as frmAlteraSeguradora.
 */
#include "frmIncluiSeguradora.h"

frmIncluiSeguradora::frmIncluiSeguradora(registros::ListaRegistro *lista)
    : DialogoNome(lista, {QStringLiteral("frmIncluiSeguradora"), QStringLiteral("Inclusão de Seguradora"), QStringLiteral("1121"),
                          QStringLiteral("Nome da Seguradora"), QStringLiteral("Nome da Seguradora"),
                          QStringLiteral("Nome da seguradora deve ser preenchido."), 25})
{
}
