#include "frmAlteraSeguro.h"

#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>

frmAlteraSeguro::frmAlteraSeguro(QWidget *parent, const HospedeiroSeguro &hospedeiro)
    : FormularioSeguro(parent, Tipo::Alteracao, hospedeiro)
{
    if (Rotinas::wn_modo_selecao == 2)
        Rotinas::mensagem_aviso(QStringLiteral(
            "Na próxima tela, digite os dados do novo veículo. As informações referentes ao veículo anterior serão "
            "automaticamente cadastradas no Histórico de Endossos, na Guia OUTRAS INFORMAÇÕES."));
    wl_primeira = true;
    const db::DataControl *linha = m_host.dtaSeguros;
    carrega_combos(linha);
    define_seguro(linha->value(QStringLiteral("codigo")).toLongLong());
    const int ramo = linha->value(QStringLiteral("ramo")).toInt();
    if (escolhe_ramo(ramo)) {
        if (ramo == 1) {
            fraRamo->setEnabled(false);
        } else {
            optAuto->setEnabled(false);
            fraRamo->setEnabled(true);
        }
    }
    carrega_linha(linha, QStringLiteral("obs"), QStringLiteral("Placas"));
    if (optAuto->isChecked() && Rotinas::wn_modo_selecao == 2)
        prepara_endosso();
    wn_codseguradora = cmbSEG->currentText().toLongLong();
    wn_codprodutor = cmbPRO->currentText().toLongLong();
    wn_ramo = ramo;
}

void frmAlteraSeguro::prepara_endosso()
{
    seguros::VeiculoAnterior anterior;
    anterior.marca = cmbMarcas->currentText();
    anterior.modelo = txtmodelo->text();
    anterior.anofab = txtanofab->text();
    anterior.anomod = txtanomod->text();
    anterior.placa = mskPlaca->text();
    anterior.chassi = txtChassi->text();
    anterior.portas = txtportas->text();
    wc_endosso = seguros::descricao_endosso(anterior);
    cmbMarcas->setCurrentIndex(-1);
    cmbMarcas->setProperty("escolha", -1);
    txtmodelo->clear();
    txtanofab->clear();
    txtanomod->clear();
    mskPlaca->clear();
    txtChassi->clear();
    txtportas->clear();
    txtEndossos->setPlainText(seguros::historico_com_endosso(txtEndossos->toPlainText(), ui::hoje(), wc_endosso));
}

void frmAlteraSeguro::confirma()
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
    const QVariantMap v = colunas(QStringLiteral("obs"), QStringLiteral("placas"));
    const qint64 codigo = m_seguro;
    seguros::Reapontamento r;
    r.seguro = codigo;
    r.inicio = db::parseShownDate(mskInicio->text());
    if (!chkVigencia->isChecked())
        r.final = db::parseShownDate(mskFinal->text());
    r.seguradora = v.value(QStringLiteral("Seguradora")).toLongLong();
    r.produtor = v.value(QStringLiteral("produtor")).toLongLong();
    r.ramo = v.contains(QStringLiteral("ramo")) ? v.value(QStringLiteral("ramo")).toInt() : wn_ramo;
    r.seguradoraMudou = r.seguradora != wn_codseguradora;
    r.produtorMudou = r.produtor != wn_codprodutor;
    r.ramoMudou = r.ramo != wn_ramo;
    const bool endosso = Rotinas::wl_modo_endosso;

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
        // The endorsement changes the vehicle, not the postings.
        if (ok && !endosso)
            ok = seguros::reaponta(lista->connection(), r, &erro);
        if (ok && !unidade.commit()) {
            ok = false;
            erro = unidade.lastError();
        }
    }
    if (!ok) {
        ui::erroBanco(this, erro);
        return;
    }
    Rotinas::wl_gravou = true;
    if (m_host.dtaSegurosCob) {
        m_host.dtaSegurosCob->setRecordSource(QStringLiteral("select * from seguroscob where seguro = ?"), {codigo});
        m_host.dtaSegurosCob->refresh();
    }
    // The warning speaks of postings changed for the producer: only the
    // plain edit changes them.
    if (r.produtorMudou && !endosso)
        Rotinas::mensagem_aviso(
            QStringLiteral("ATENÇÃO !\n\nVocê alterou o produtor para este seguro. Os lançamentos de produção serão "
                           "alterados automaticamente, porém caso tenha feito LANÇAMENTOS DE COMISSÃO para este "
                           "seguro/produtor, os mesmos NÃO SERÃO ALTERADOS. Consulte as comissões e se for o caso "
                           "corriga os lançamentos manualmente."));
    accept();
}

void frmAlteraSeguro::cancelaClick()
{
    cancela(QStringLiteral("Pode sair sem gravar alterações ?"), QStringLiteral("Cancela Alteração"));
}
