/*
 * Lets the user record a commission as received: it loads the current row of the caller's list,
 * splits the total typed between brokerage and producer, and saves the row with its remaining
 * balance. The shares are fixed when the dialog opens, from the expected values. From then on a
 * change in the total recomputes both parts and the balances, while typing one part makes the
 * other the remainder. Confirming validates, asks, and hands the values to the base class to
 * write. Amounts are kept in cents and turned into reais for the share routines and the saved
 * values.
 */
#include "frmReceberComissao.h"

#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/money/money.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// What an editable part holds, in cents; 0 while blank or not valid.
qint64 valor(const widgets::AmountBox *caixa)
{
    return caixa->unitsOrZero().value_or(0);
}

// A share goes through the money routines, so it is rounded to hundredths and written like an
// amount: 33.333 becomes 3333 units before formatting.
QString percentual(double p)
{
    return money::format(money::round(p)) + QStringLiteral(" %");
}

} // namespace

bool frmReceberComissao::recebe(QWidget *parent, db::DataControl *dtaComissoes)
{
    // The caller may pass no list, an empty one or one standing past its last row: nothing opens,
    // and false tells it that nothing was saved.
    if (!dtaComissoes || dtaComissoes->recordCount() == 0 || dtaComissoes->eof())
        return false;
    // The result is not used past this test. The constructor works the shares out again from the
    // cents and leaves both at zero when that fails, so a row without shares has to be stopped
    // before the dialog exists.
    acerto::Percentuais p;
    if (!acerto::percentuais(dtaComissoes->value(QStringLiteral("vlcorr")).toDouble(),
                             dtaComissoes->value(QStringLiteral("vlpro")).toDouble(), &p)) {
        Rotinas::mensagem_aviso(QStringLiteral(
            "Comissão sem valor previsto não pode ser recebida. Altere o lançamento ou exclua a linha."));
        return false;
    }
    frmReceberComissao dialogo(parent, dtaComissoes);
    return ui::execModal(&dialogo) == QDialog::Accepted;
}

frmReceberComissao::frmReceberComissao(QWidget *parent, db::DataControl *dtaComissoes)
    : DialogoAcerto(parent, dtaComissoes, QStringLiteral("frmReceberComissao"), QStringLiteral("Receber Comissão"),
                    QStringLiteral("714412"))
{
    mskVlCorretora = caixaValor(QStringLiteral("mskVlCorretora"), false);
    mskVlProdutor = caixaValor(QStringLiteral("mskVlProdutor"), false);
    mskVltotal = caixaValor(QStringLiteral("mskVltotal"), false);
    mskSaldoCorretora = caixaValor(QStringLiteral("mskSaldoCorretora"), false);
    mskSaldoProdutor = caixaValor(QStringLiteral("mskSaldoProdutor"), false);
    mskTotCorretora = caixaValor(QStringLiteral("mskTotCorretora"), true);
    mskTotProdutor = caixaValor(QStringLiteral("mskTotProdutor"), true);

    auto *corpo = new QVBoxLayout(this);
    auto *fixos = new QGroupBox(this);
    auto *lf = new QHBoxLayout(fixos);
    auto *previstos = new QGroupBox(QStringLiteral("Valores Previstos"), fixos);
    auto *gp = new QGridLayout(previstos);
    poe(gp, 0, 0, QStringLiteral("Valor Previsto para Corretora"), mskVlCorretora);
    poe(gp, 1, 0, QStringLiteral("Valor Previsto para Produtor"), mskVlProdutor);
    poe(gp, 2, 0, QStringLiteral("Valor Total Previsto"), mskVltotal);
    auto *pendente = new QGroupBox(QStringLiteral("Saldo Pendente"), fixos);
    auto *gs = new QGridLayout(pendente);
    poe(gs, 0, 0, QStringLiteral("Saldo para Corretora"), mskSaldoCorretora);
    poe(gs, 1, 0, QStringLiteral("Saldo para Produtor"), mskSaldoProdutor);
    poe(gs, 2, 0, QStringLiteral("Saldo Total"), mskSaldoTotal);
    lf->addWidget(previstos);
    lf->addWidget(pendente);
    // Disabling the group disables every box in it, which keeps the expected values and the
    // balances from being typed over.
    fixos->setEnabled(false);
    widgets::readableWhenDisabled(fixos);
    corpo->addWidget(fixos);

    auto *recebidos = new QGroupBox(QStringLiteral("Valores Recebidos"), this);
    auto *gr = new QGridLayout(recebidos);
    poe(gr, 0, 0, QStringLiteral("Data do Recebimento"), linhaData(mskData, cmdData));
    poe(gr, 1, 0, QStringLiteral("Valor Total Recebido"), mskTotal);
    poe(gr, 2, 0, QStringLiteral("Valor Recebido para Corretora"), mskTotCorretora);
    poe(gr, 3, 0, QStringLiteral("Valor Recebido para Produtor"), mskTotProdutor);
    auto *lblPorCorretora = new QLabel(QStringLiteral("Percentual da Corretora: "), recebidos);
    lblPorCorretora->setObjectName(QStringLiteral("lblPorCorretora"));
    auto *lblPorProdutor = new QLabel(QStringLiteral("Percentual do Produtor: "), recebidos);
    lblPorProdutor->setObjectName(QStringLiteral("lblPorProdutor"));
    gr->addWidget(lblPorCorretora, 5, 1);
    gr->addWidget(lblPorProdutor, 7, 1);
    corpo->addWidget(recebidos);
    montaRodape(corpo);

    // Load: the row as the caller's list has it.
    db::DataControl &d = *m_dados;
    const QString recebida = d.text(QStringLiteral("dtrec"));
    mskData->setText(recebida.isEmpty() ? Rotinas::formata_data(ui::hoje()) : recebida);
    m_vlcorr = money::fromReal(d.value(QStringLiteral("vlcorr")));
    m_vlpro = money::fromReal(d.value(QStringLiteral("vlpro")));
    mskVlCorretora->setUnits(m_vlcorr);
    mskVlProdutor->setUnits(m_vlpro);
    mskVltotal->setUnits(m_vlcorr + m_vlpro);
    acerto::Percentuais p;
    if (acerto::percentuais(money::toReal(m_vlcorr), money::toReal(m_vlpro), &p)) {
        wn_porcorretora = p.corretora;
        wn_porprodutor = p.produtor;
    }
    lblPorCorretora->setText(lblPorCorretora->text() + percentual(wn_porcorretora));
    lblPorProdutor->setText(lblPorProdutor->text() + percentual(wn_porprodutor));
    if (m_vlcorr == 0 || m_vlpro == 0) {
        // One part alone: the split follows the shares and is not typed.
        for (widgets::AmountBox *c : {mskTotCorretora, mskTotProdutor}) {
            c->setEnabled(false);
            c->setStyleSheet(QStringLiteral("background-color: white;"));
        }
    }
    // The part boxes are still blank and count as zero, so their balances open at the full
    // expected values. Nothing is connected yet, so this call is needed to fill them.
    acerta_saldo();

    // textChanged also reports changes made by code, while textEdited reports only the user's
    // typing. The parts need the latter: acerta_partes and parteDigitada write to these boxes, and
    // with textChanged such a write would start another recalculation.
    connect(mskTotal, &QLineEdit::textChanged, this, [this] {
        acerta_partes();
        acerta_saldo();
    });
    connect(mskTotCorretora, &QLineEdit::textEdited, this, [this] { parteDigitada(true); });
    connect(mskTotProdutor, &QLineEdit::textEdited, this, [this] { parteDigitada(false); });
    connect(cmdConfirma, &QAbstractButton::clicked, this, &frmReceberComissao::confirma);
}

// Replaces both parts with the shares of the current total, so a split typed by hand is lost as
// soon as the total changes.
void frmReceberComissao::acerta_partes()
{
    const acerto::Partes partes = acerto::divide(money::toReal(total()), {wn_porcorretora, wn_porprodutor});
    mskTotCorretora->setUnits(money::round(partes.corretora));
    mskTotProdutor->setUnits(money::round(partes.produtor));
}

// With 100.00 and 20.00 expected and 72.00 received as 60.00 and 12.00, the balances are 48.00 in
// all, 40.00 and 8.00. The two part balances stay in the members, from which confirma saves them.
void frmReceberComissao::acerta_saldo()
{
    mostraSaldoTotal(m_vlcorr + m_vlpro - total());
    m_saldoCorretora = m_vlcorr - valor(mskTotCorretora);
    m_saldoProdutor = m_vlpro - valor(mskTotProdutor);
    mskSaldoCorretora->setUnits(m_saldoCorretora);
    mskSaldoProdutor->setUnits(m_saldoProdutor);
}

// The part not typed takes the remainder: with a total of 100.00, 70.00 typed for the brokerage
// leaves 30.00 to the producer. A blank box counts as zero, so clearing one part gives the other
// the whole total.
void frmReceberComissao::parteDigitada(bool corretora)
{
    if (corretora)
        mskTotProdutor->setUnits(total() - valor(mskTotCorretora));
    else
        mskTotCorretora->setUnits(total() - valor(mskTotProdutor));
    acerta_saldo();
}

void frmReceberComissao::confirma()
{
    if (!confere(money::toReal(m_vlcorr + m_vlpro), QStringLiteral("Valor recebido")))
        return;
    // A part left blank is saved as zero, and the box is made to show it.
    for (widgets::AmountBox *c : {mskTotCorretora, mskTotProdutor})
        if (c->isBlank())
            c->setUnits(0);
    // The balances follow the parts as they stand now.
    acerta_saldo();
    if (const QString aviso = acerto::recusa_partes(money::toReal(total()), money::toReal(valor(mskTotCorretora)),
                                                    money::toReal(valor(mskTotProdutor)));
        !aviso.isEmpty()) {
        Rotinas::mensagem_aviso(aviso);
        // The box to focus is picked by the wording of the refusal, so a changed text in
        // recusa_partes can change the choice. A disabled box cannot take the focus; the total,
        // from which it is derived, gets it instead.
        widgets::AmountBox *parte = aviso.contains(QStringLiteral("Corretora")) ? mskTotCorretora : mskTotProdutor;
        (parte->isEnabled() ? parte : mskTotal)->setFocus();
        return;
    }
    if (ui::message(this, QStringLiteral("Confirma Recebimento ?"), QStringLiteral("Salvar"), ui::Icon::None,
                    ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    const QVariantMap linha{{QStringLiteral("dtrec"), mskData->text()},
                            {QStringLiteral("vlcorr"), money::toReal(valor(mskTotCorretora))},
                            {QStringLiteral("vlpro"), money::toReal(valor(mskTotProdutor))}};
    const QVariantMap saldo{{QStringLiteral("dtvenc"), mskDataSaldo->text()},
                            {QStringLiteral("vlcorr"), money::toReal(m_saldoCorretora)},
                            {QStringLiteral("vlpro"), money::toReal(m_saldoProdutor)}};
    const QStringList copia{QStringLiteral("codseguro"), QStringLiteral("codprodutor"), QStringLiteral("motivo"),
                            QStringLiteral("ramo"),      QStringLiteral("seguradora"),  QStringLiteral("cliente"),
                            QStringLiteral("seguro"),    QStringLiteral("parcela")};
    // The dialog closes as accepted only when grava succeeds, and that is what makes recebe return
    // true. Otherwise it stays open with what was typed.
    if (grava(linha, saldo, copia, QStringLiteral("dtrecebe"), [](const QString &) {
            return QStringLiteral("Comissão já foi recebida. Não pode ser recebida novamente.");
        }))
        accept();
}
