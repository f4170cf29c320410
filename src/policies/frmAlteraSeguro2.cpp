/*
 * Edits a policy from the renewal list and finds out whether its end of cover moved. The
 * constructor keeps the stored end after the load, and the save compares the form with it to
 * decide the claim flag and wl_atualiza.
 */
#include "frmAlteraSeguro2.h"

#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

frmAlteraSeguro2::frmAlteraSeguro2(QWidget *parent, const HospedeiroSeguro &hospedeiro)
    : FormularioSeguro(parent, Tipo::Renovacao, hospedeiro)
{
    carrega_edicao(QStringLiteral("seguros_codigo"), QStringLiteral("seguros.obs"), QStringLiteral("placa"));
    // Read from the row itself, since the user can change the form's date before the save.
    m_finalGravado = db::dateFromStorageValue(m_host.dtaSeguros->value(QStringLiteral("final")));
}

void frmAlteraSeguro2::confirma()
{
    if (!valida() || !confirmada())
        return;
    db::DataControl *lista = m_host.dtaSeguros;
    QVariantMap v = colunas(QStringLiteral("seguros.obs"), QStringLiteral("placa"));
    // The claim flag speaks of the current term: a new end of cover clears it.
    v.remove(QStringLiteral("sinistro"));
    bool mudou = false;
    // Cover with this box ticked clears the claim flag but leaves mudou false; only a different
    // end date sets both. With the same date neither happens, and the stored flag stays untouched.
    if (chkVigencia->isChecked()) {
        v.insert(QStringLiteral("sinistro"), 0);
    } else if (db::parseShownDate(mskFinal->text()) != m_finalGravado) {
        // A stored row without an end of cover gets one now: a change too.
        v.insert(QStringLiteral("sinistro"), 0);
        mudou = true;
    }
    const qint64 codigo = m_seguro;
    const bool gravou = grava([&](db::Connection &c, QString *erro) {
        if (!lista->updateLoaded(v, QStringLiteral("O seguro foi alterado"))) {
            *erro = lista->lastError();
            return false;
        }
        return seguros::grava_coberturas(c, codigo, linhas_cobertura(), true, erro);
    });
    if (!gravou)
        return;
    // Assigned after the unit succeeded, so a failed save reports no move.
    wl_atualiza = mudou;
    mostra_coberturas_gravadas(codigo);
    accept();
}

void frmAlteraSeguro2::cancelaClick()
{
    cancela(QStringLiteral("Pode sair sem gravar alterações ?"), QStringLiteral("Cancela Alteração"));
}
