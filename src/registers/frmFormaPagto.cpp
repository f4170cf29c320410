/*
 * Lists the payment forms by description and guards those that instalments use against deletion.
 * Adding and renaming share one dialog class, frmManutencaoForma, which learns its mode from the
 * global Rotinas::wc_operacao. For that reason incluir() and alterar() set the global first and
 * only then hand over to the base class.
 */
#include "frmFormaPagto.h"

#include "common/rotinas.h"
#include "frmManutencaoForma.h"

frmFormaPagto::frmFormaPagto(QWidget *parent)
    : ListaRegistro(parent, {QStringLiteral("frmFormaPagto"), QStringLiteral("Formas de Pagamento"),
                             QStringLiteral("117"), QStringLiteral("dbgFormas"), QStringLiteral("dtaFormas"),
                             QStringLiteral(" Nova Forma"), QStringLiteral("Alterar Nome"),
                             QStringLiteral("Excluir Forma")})
{
    db::DataControl *dtaParcelas = novaGuarda(QStringLiteral("dtaParcelas"));
    // Cancelled instalments hold the form too.
    guarda(dtaParcelas, QStringLiteral("select formapagto from parcelas where formapagto = ?"),
           QStringLiteral("Forma de pagamento não pode ser excluída pois possui seguros cadastrados que "
                          "utilizam esta forma de pagamento."));
    carrega();
}

QString frmFormaPagto::fonte() const
{
    // perguntaExclusao() reads the description under this alias, so the two must stay equal.
    return QStringLiteral("select codigo, descricao as [Descrição] from formapagto order by descricao collate ptbr");
}

std::unique_ptr<QDialog> frmFormaPagto::inclusao() { return std::make_unique<frmManutencaoForma>(this); }
std::unique_ptr<QDialog> frmFormaPagto::alteracao() { return std::make_unique<frmManutencaoForma>(this); }

void frmFormaPagto::incluir()
{
    // Must come before the base call: with "A" left from an earlier rename, the dialog's
    // alterando() would answer true during an addition.
    Rotinas::wc_operacao = QStringLiteral("I");
    ListaRegistro::incluir();
}

void frmFormaPagto::alterar()
{
    Rotinas::wc_operacao = QStringLiteral("A");
    ListaRegistro::alterar();
}

// The code column gets width 0; only the description is given room.
void frmFormaPagto::ajustaGrade() { larguras({0, 3500}); }

QString frmFormaPagto::perguntaExclusao() const
{
    return QStringLiteral("Pode excluir forma de pagamento ")
        + m_dados->text(QStringLiteral("Descrição")).trimmed() + QStringLiteral(" ?");
}
