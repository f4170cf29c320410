/*
 * Edits the policy that is current in the host's list, either as a plain change or as the exchange
 * of one vehicle for another. The constructor loads the form first, then moves the old vehicle
 * into the endorsement history when that mode applies, and last keeps the insurer, producer and
 * line it found. On confirmation those kept values are compared with the form to tell which
 * postings must follow the change. The writes share one unit, and the dialog closes only when the
 * unit succeeds.
 */
#include "frmAlteraSeguro.h"

#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"

#include <QCheckBox>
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
    // Loads before anything else: the test of optAuto and the two code lists below read what this
    // call puts in the form.
    const int ramo = carrega_edicao(QStringLiteral("codigo"), QStringLiteral("obs"), QStringLiteral("Placas"));
    if (optAuto->isChecked() && Rotinas::wn_modo_selecao == 2)
        prepara_endosso();
    // An empty code converts to 0, so choosing an insurer or producer later counts as a change.
    wn_codseguradora = cmbSEG->currentText().toLongLong();
    wn_codprodutor = cmbPRO->currentText().toLongLong();
    wn_ramo = ramo;
}

void frmAlteraSeguro::prepara_endosso()
{
    // The old vehicle is copied before the fields are emptied, because the endorsement text is
    // built from these values.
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
    // Only the form changes here; leaving without a save writes nothing.
    txtEndossos->setPlainText(seguros::historico_com_endosso(txtEndossos->toPlainText(), ui::hoje(), wc_endosso));
}

void frmAlteraSeguro::confirma()
{
    if (!valida() || !confirmada())
        return;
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
    // When colunas leaves the line out, the loaded one stands in for it and ramoMudou stays false.
    r.ramo = v.contains(QStringLiteral("ramo")) ? v.value(QStringLiteral("ramo")).toInt() : wn_ramo;
    r.seguradoraMudou = r.seguradora != wn_codseguradora;
    r.produtorMudou = r.produtor != wn_codprodutor;
    r.ramoMudou = r.ramo != wn_ramo;
    const bool endosso = Rotinas::wl_modo_endosso;

    const bool gravou = grava([&](db::Connection &c, QString *erro) {
        // The row goes first, and a failure returns at once so that the coverage lines and
        // postings are not attempted.
        if (!lista->updateLoaded(v, QStringLiteral("O seguro foi alterado"))) {
            *erro = lista->lastError();
            return false;
        }
        if (!seguros::grava_coberturas(c, codigo, linhas_cobertura(), true, erro))
            return false;
        // The endorsement changes the vehicle, not the postings.
        return endosso || seguros::reaponta(c, r, erro);
    });
    if (!gravou)
        return;
    // Set only after grava succeeded, so a refused save leaves the flag as it was and the dialog
    // open.
    Rotinas::wl_gravou = true;
    mostra_coberturas_gravadas(codigo);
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
