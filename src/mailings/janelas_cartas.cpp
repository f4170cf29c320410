/*
 * Adds the letter, label and mailing windows to the table it is given, each under its class name
 * with what modal<> makes for that class.
 */
#include "frmEtiquetaRemetente.h"
#include "frmImprimeCarta.h"
#include "frmImprimeEtiquetasAniversario.h"
#include "frmImprimeMalaDireta.h"
#include "frmPadraoCarta.h"
#include "frmTipoMala.h"
#include "shell/janelas.h"

namespace janelas {

void registra_cartas(Tabela &t)
{
    // The run windows are opened with wc_tipo_envio and the month (and year) set.
    t.insert(QStringLiteral("frmImprimeEtiquetasAniversario"), modal<frmImprimeEtiquetasAniversario>());
    t.insert(QStringLiteral("frmTipoMala"), modal<frmTipoMala>());
    t.insert(QStringLiteral("frmImprimeMalaDireta"), modal<frmImprimeMalaDireta>());
    t.insert(QStringLiteral("frmEtiquetaRemetente"), modal<frmEtiquetaRemetente>());
    // These four share one base class and differ in the kind they pass to it; their keys are also
    // the object names that base gives them, so a renaming has to be made in both places.
    t.insert(QStringLiteral("frmPadraoCartaAniversario"), modal<frmPadraoCartaAniversario>());
    t.insert(QStringLiteral("frmPadraoCartaRenovacao"), modal<frmPadraoCartaRenovacao>());
    t.insert(QStringLiteral("frmPadraoCartaLicencia"), modal<frmPadraoCartaLicencia>());
    t.insert(QStringLiteral("frmPadraoCartaCNH"), modal<frmPadraoCartaCNH>());
    t.insert(QStringLiteral("frmImprimeCarta"), modal<frmImprimeCarta>());
}

} // namespace janelas
