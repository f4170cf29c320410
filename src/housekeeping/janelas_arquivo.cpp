/*
 * Enters the four data file windows in the table under their class names, each wrapped by modal,
 * so they can be looked up by name.
 */
#include "shell/janelas.h"

#include "frmBackup.h"
#include "frmCompactarArquivo.h"
#include "frmLimpeza.h"
#include "frmRestore.h"

namespace janelas {

void registra_arquivo(Tabela &t)
{
    t.insert(QStringLiteral("frmBackup"), modal<frmBackup>());
    t.insert(QStringLiteral("frmRestore"), modal<frmRestore>());
    t.insert(QStringLiteral("frmCompactarArquivo"), modal<frmCompactarArquivo>());
    t.insert(QStringLiteral("frmLimpeza"), modal<frmLimpeza>());
}

} // namespace janelas
