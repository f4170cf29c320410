/*
 * Lists the vehicle brands by name and opens separate dialogs to add or rename one. The
 * constructor registers two deletion guards, one for policies and one for claims, and then loads
 * the rows. Unlike coverages and grades, brands are not filtered by line of business, so the query
 * takes no parameter.
 */
#include "frmMarcas.h"

#include "frmAlteraMarca.h"
#include "frmIncluiMarca.h"

frmMarcas::frmMarcas(QWidget *parent)
    : ListaRegistro(parent, {QStringLiteral("frmMarcas"), QStringLiteral("Marcas de Veículos"),
                             QStringLiteral("113"), QStringLiteral("dbgMarcas"), QStringLiteral("dtaMarcas"),
                             QStringLiteral(" Nova Marca"), QStringLiteral("Alterar Nome"),
                             QStringLiteral("Excluir Marca")})
{
    db::DataControl *dtaSeguros = novaGuarda(QStringLiteral("dtaSeguros"));
    // Commission rows and production postings carry no brand.
    guarda(dtaSeguros, QStringLiteral("select marca from seguros where marca = ?"),
           QStringLiteral("Marca não pode ser excluída pois possui seguros cadastrados que utilizam esta marca."));
    // Shares the control of the guard above but has its own query and message, so a brand found
    // only in claims is held too.
    guarda(dtaSeguros, QStringLiteral("select marca from cabsinistro where marca = ?"),
           QStringLiteral("Marca não pode ser excluída pois possui sinistros cadastrados que utilizam esta marca."));
    carrega();
}

QString frmMarcas::fonte() const
{
    // The alias Marca is the key perguntaExclusao() reads.
    return QStringLiteral("select codigo, nome as Marca from marcas order by nome collate ptbr");
}

std::unique_ptr<QDialog> frmMarcas::inclusao() { return std::make_unique<frmIncluiMarca>(this); }
std::unique_ptr<QDialog> frmMarcas::alteracao() { return std::make_unique<frmAlteraMarca>(this); }

// The code column gets width 0; only the name is given room.
void frmMarcas::ajustaGrade() { larguras({0, 3500}); }

QString frmMarcas::perguntaExclusao() const
{
    return QStringLiteral("Pode excluir marca ") + m_dados->text(QStringLiteral("Marca")) + QStringLiteral(" ?");
}
