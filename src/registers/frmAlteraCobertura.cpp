/*
 * Sets up the rename dialog for a coverage: its texts, the message for an empty name and the
 * 30-character limit that frmIncluiCobertura also uses.
 */
#include "frmAlteraCobertura.h"

frmAlteraCobertura::frmAlteraCobertura(registros::ListaRegistro *lista)
    : DialogoNome(lista, {QStringLiteral("frmAlteraCobertura"), QStringLiteral("Altera Nome da Cobertura"),
                          QStringLiteral("1142"), QStringLiteral("Nome da Cobertura"),
                          QStringLiteral("Nome da Cobertura"),
                          QStringLiteral("Nome da cobertura deve ser preenchido."), 30})
{
}
