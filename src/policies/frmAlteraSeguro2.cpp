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
    wl_primeira = true;
    const db::DataControl *linha = m_host.dtaSeguros;
    carrega_combos(linha);
    define_seguro(linha->value(QStringLiteral("seguros_codigo")).toLongLong());
    const int ramo = linha->value(QStringLiteral("ramo")).toInt();
    if (escolhe_ramo(ramo)) {
        if (ramo == 1) {
            fraRamo->setEnabled(false);
        } else {
            optAuto->setEnabled(false);
            fraRamo->setEnabled(true);
        }
    }
    carrega_linha(linha, QStringLiteral("seguros.obs"), QStringLiteral("placa"));
    m_finalGravado = db::dateFromStorageValue(linha->value(QStringLiteral("final")));
}

void frmAlteraSeguro2::confirma()
{
    if (!valida())
        return;
    if (ui::message(this, QStringLiteral("Pode gravar alterações ?"), QStringLiteral("Confirma Alteração"),
                    ui::Icon::None, ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes) {
        foca(mskInicio);
        return;
    }
    db::DataControl *lista = m_host.dtaSeguros;
    QVariantMap v = colunas(QStringLiteral("seguros.obs"), QStringLiteral("placa"));
    // The claim flag speaks of the current term: a new end of cover clears it.
    v.remove(QStringLiteral("sinistro"));
    bool mudou = false;
    if (chkVigencia->isChecked()) {
        v.insert(QStringLiteral("sinistro"), 0);
    } else if (db::parseShownDate(mskFinal->text()) != m_finalGravado) {
        // A stored row without an end of cover gets one now: a change too.
        v.insert(QStringLiteral("sinistro"), 0);
        mudou = true;
    }
    const qint64 codigo = m_seguro;
    QString erro;
    bool ok = false;
    {
        db::Transaction unidade(lista->connection());
        ok = unidade.ok();
        if (!ok)
            erro = unidade.lastError();
        if (ok && !lista->update(v)) {
            ok = false;
            erro = lista->lastError();
        }
        if (ok)
            ok = seguros::grava_coberturas(lista->connection(), codigo, linhas_cobertura(), true, &erro);
        if (ok && !unidade.commit()) {
            ok = false;
            erro = unidade.lastError();
        }
    }
    if (!ok) {
        ui::erroBanco(this, erro);
        return;
    }
    wl_atualiza = mudou;
    if (m_host.dtaSegurosCob) {
        m_host.dtaSegurosCob->setRecordSource(QStringLiteral("select * from seguroscob where seguro = ?"), {codigo});
        m_host.dtaSegurosCob->refresh();
    }
    accept();
}

void frmAlteraSeguro2::cancelaClick()
{
    cancela(QStringLiteral("Pode sair sem gravar alterações ?"), QStringLiteral("Cancela Alteração"));
}
