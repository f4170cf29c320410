/*
 * Fills a table that pairs window names with modal openers for the register windows.
 */
#include "shell/janelas.h"

#include "frmPlacasLicenciamento.h"
#include "frmCoberturas.h"
#include "frmFormaPagto.h"
#include "frmGrades.h"
#include "frmMarcas.h"
#include "frmNatureza.h"
#include "frmProdutores.h"
#include "frmSeguradoras.h"

namespace janelas {

// The keys are plain text that the compiler does not compare with the class beside them; after
// renaming a class, its key still holds the old name.
void registra_cadastros(Tabela &t)
{
    t.insert(QStringLiteral("frmSeguradoras"), modal<frmSeguradoras>());
    t.insert(QStringLiteral("frmPlacasLicenciamento"), modal<frmPlacasLicenciamento>());
    t.insert(QStringLiteral("frmMarcas"), modal<frmMarcas>());
    t.insert(QStringLiteral("frmCoberturas"), modal<frmCoberturas>());
    t.insert(QStringLiteral("frmNatureza"), modal<frmNatureza>());
    t.insert(QStringLiteral("frmFormaPagto"), modal<frmFormaPagto>());
    t.insert(QStringLiteral("frmProdutores"), modal<frmProdutores>());
    t.insert(QStringLiteral("frmGrades"), modal<frmGrades>());
}

} // namespace janelas
