/*
 * Lists the claim natures of the group in the global wn_grupo_natureza and keeps a nature from
 * deletion while a claim uses it. The constructor registers that check, loads the rows through
 * fonte and parametros, and titles the group. One dialog class serves insert and edit, told apart
 * by the global wc_operacao, which is set just before the base class goes on.
 */
#include "frmNatureza.h"

#include "common/rotinas.h"
#include "frmManutencaoNatureza.h"

#include <QLabel>

frmNatureza::frmNatureza(QWidget *parent)
    : ListaRegistro(parent, {QStringLiteral("frmNatureza"), QStringLiteral("Natureza do Sinistro"),
                             QStringLiteral("118"), QStringLiteral("dbgNatureza"),
                             QStringLiteral("dtaNatureza"), QStringLiteral("Nova Natureza"),
                             QStringLiteral("Alterar Natureza"), QStringLiteral("Excluir Natureza"), true})
{
    db::DataControl *dtaCabsinistro = novaGuarda(QStringLiteral("dtaCabsinistro"));
    guarda(dtaCabsinistro, QStringLiteral("select natureza from cabsinistro where natureza = ?"),
           QStringLiteral("Natureza não pode ser excluída pois possui sinistros cadastrados que utilizam esta natureza."));
    // Loading waits for this constructor because virtual calls from the base constructor would not
    // reach this class's fonte and parametros.
    carrega();
    switch (Rotinas::wn_grupo_natureza) {
    case 1: lblRamo->setText(QStringLiteral("RAMO AUTOMÓVEL")); break;
    case 2: lblRamo->setText(QStringLiteral("RAMOS ELEMENTARES")); break;
    case 3: lblRamo->setText(QStringLiteral("SEGUROS PESSOAIS")); break;
    default: lblRamo->clear();
    }
}

QString frmNatureza::fonte() const
{
    return QStringLiteral("select codigo, nome as [Descrição],ramo from natureza where ramo = ? "
                          "order by nome collate ptbr");
}

QVariantList frmNatureza::parametros() const { return {Rotinas::wn_grupo_natureza}; }

std::unique_ptr<QDialog> frmNatureza::inclusao() { return std::make_unique<frmManutencaoNatureza>(this); }
std::unique_ptr<QDialog> frmNatureza::alteracao() { return std::make_unique<frmManutencaoNatureza>(this); }

void frmNatureza::incluir()
{
    Rotinas::wc_operacao = QStringLiteral("I");
    ListaRegistro::incluir();
}

void frmNatureza::alterar()
{
    Rotinas::wc_operacao = QStringLiteral("A");
    ListaRegistro::alterar();
}

// The widths follow the select order: codigo and ramo get 0, and only Descrição gets room.
void frmNatureza::ajustaGrade() { larguras({0, 3500, 0}); }

QString frmNatureza::perguntaExclusao() const
{
    // Descrição is the alias given in fonte; the two must match.
    return QStringLiteral("Pode excluir natureza ") + m_dados->text(QStringLiteral("Descrição")).trimmed()
        + QStringLiteral(" ?");
}
