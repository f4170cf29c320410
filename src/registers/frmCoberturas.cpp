/*
 * Lists the coverages of one line of business and opens the dialogs that add or rename them. The
 * line comes from the global Rotinas::wc_tipo_ramo, which must be set before the window is built,
 * since the constructor loads the rows and writes the caption from it. A coverage still used by an
 * existing policy is kept from deletion by the guard registered there.
 */
#include "frmCoberturas.h"

#include "common/rotinas.h"
#include "frmAlteraCobertura.h"
#include "frmIncluiCobertura.h"

#include <QLabel>

frmCoberturas::frmCoberturas(QWidget *parent)
    : ListaRegistro(parent, {QStringLiteral("frmCoberturas"), QStringLiteral("Coberturas"),
                             QStringLiteral("114"), QStringLiteral("dbgCoberturas"),
                             QStringLiteral("dtaCoberturas"), QStringLiteral("Nova Cobertura"),
                             QStringLiteral("Alterar Nome"), QStringLiteral("Excluir Cobertura"), true})
{
    db::DataControl *dtaSegurosCob = novaGuarda(QStringLiteral("dtaSegurosCob"));
    // Only lines of a policy that still exists hold the coverage.
    guarda(dtaSegurosCob,
           QStringLiteral("select seguroscob.cobertura from seguroscob inner join seguros "
                          "on seguroscob.seguro=seguros.codigo where seguroscob.cobertura = ?"),
           QStringLiteral("Cobertura não pode ser excluída pois está sendo utilizada em seguros cadastrados."));
    // Loading waits for this constructor: during the base one, virtual calls would not yet reach
    // this class's fonte() and parametros().
    carrega();
    lblRamo->setText(registros::legenda_ramo(Rotinas::wc_tipo_ramo));
}

QString frmCoberturas::fonte() const
{
    // The alias is also the key perguntaExclusao() reads, so both must change together.
    return QStringLiteral("select codigo, descricao as [Nome da Cobertura],ramo from coberturas "
                          "where ramo = ? order by codigo");
}

QVariantList frmCoberturas::parametros() const { return {Rotinas::wc_tipo_ramo}; }

std::unique_ptr<QDialog> frmCoberturas::inclusao() { return std::make_unique<frmIncluiCobertura>(this); }
std::unique_ptr<QDialog> frmCoberturas::alteracao() { return std::make_unique<frmAlteraCobertura>(this); }

// Widths follow the select order: codigo and ramo get 0, the name gets the room.
void frmCoberturas::ajustaGrade() { larguras({0, 5000, 0}); }

QString frmCoberturas::perguntaExclusao() const
{
    return QStringLiteral("Pode excluir cobertura ") + m_dados->text(QStringLiteral("Nome da Cobertura")).trimmed()
        + QStringLiteral(" ?");
}
