/*
 * Lists the insurers and keeps one from deletion while policies, commissions, production postings
 * or claims use its code. The constructor registers one query with its message for each of those
 * tables and then loads the list; the class otherwise only supplies the query, dialogs, widths and
 * question that ListaRegistro asks for.
 */
#include "frmSeguradoras.h"

#include "frmAlteraSeguradora.h"
#include "frmIncluiSeguradora.h"

frmSeguradoras::frmSeguradoras(QWidget *parent)
    : ListaRegistro(parent, {QStringLiteral("frmSeguradoras"), QStringLiteral("Seguradoras"),
                             QStringLiteral("112"), QStringLiteral("dbgSeguradoras"),
                             QStringLiteral("dtaSeguradoras"), QStringLiteral("Nova Seguradora"),
                             QStringLiteral("Alterar Nome"), QStringLiteral("Excluir Seguradora")})
{
    // One data control serves all four checks. A new table that stores insurer codes needs its own
    // guarda call here, or its rows will not hold back a deletion.
    db::DataControl *dtaSeguros = novaGuarda(QStringLiteral("dtaSeguros"));
    guarda(dtaSeguros, QStringLiteral("select seguradora from seguros where seguradora = ?"),
           QStringLiteral("Seguradora não pode ser excluída pois possui seguros cadastrados."));
    guarda(dtaSeguros, QStringLiteral("select seguradora from comissoes where seguradora = ?"),
           QStringLiteral("Seguradora não pode ser excluída pois possui lançamentos de comissão cadastrados."));
    guarda(dtaSeguros, QStringLiteral("select seguradora from cabproducao where seguradora = ?"),
           QStringLiteral("Seguradora não pode ser excluída pois possui lançamentos de produção cadastrados."));
    guarda(dtaSeguros, QStringLiteral("select seguradora from cabsinistro where seguradora = ?"),
           QStringLiteral("Seguradora não pode ser excluída pois possui sinistros cadastrados que utilizam esta seguradora."));
    // Called last, once the checks are registered and the overrides of this class are in force.
    carrega();
}

QString frmSeguradoras::fonte() const
{
    return QStringLiteral("select codigo, nome as [Nome da Seguradora] from seguradoras order by nome collate ptbr");
}

std::unique_ptr<QDialog> frmSeguradoras::inclusao() { return std::make_unique<frmIncluiSeguradora>(this); }
std::unique_ptr<QDialog> frmSeguradoras::alteracao() { return std::make_unique<frmAlteraSeguradora>(this); }

// Widths in select order: 0 for codigo, 3500 for the name.
void frmSeguradoras::ajustaGrade() { larguras({0, 3500}); }

QString frmSeguradoras::perguntaExclusao() const
{
    return QStringLiteral("Pode excluir seguradora ") + m_dados->text(QStringLiteral("Nome da Seguradora"))
        + QStringLiteral(" ?");
}
