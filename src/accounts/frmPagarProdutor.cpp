/*
 * Settles the producer's share of one commission row. The static paga checks that the list stands
 * on a row before building the dialog; the constructor then loads the expected amount into
 * m_vlpro, which the balance and the final check both work from. Each edit of the amount paid
 * recomputes the balance, and confirma validates, asks, and passes the payment and the remaining
 * balance to grava.
 */
#include "frmPagarProdutor.h"

#include "acerto.h"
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
#include <QVBoxLayout>

bool frmPagarProdutor::paga(QWidget *parent, db::DataControl *dtaComissoes)
{
    // The constructor reads the current row, so there must be one. No list, an empty list or a
    // position past the end returns false, just as a cancelled dialog does.
    if (!dtaComissoes || dtaComissoes->recordCount() == 0 || dtaComissoes->eof())
        return false;
    frmPagarProdutor dialogo(parent, dtaComissoes);
    return ui::execModal(&dialogo) == QDialog::Accepted;
}

frmPagarProdutor::frmPagarProdutor(QWidget *parent, db::DataControl *dtaComissoes)
    : DialogoAcerto(parent, dtaComissoes, QStringLiteral("frmPagarProdutor"), QStringLiteral("Pagar Produtor"),
                    QStringLiteral("932"))
{
    mskVltotal = caixaValor(QStringLiteral("mskVltotal"), false);

    auto *corpo = new QVBoxLayout(this);
    auto *fixos = new QGroupBox(this);
    auto *gf = new QGridLayout(fixos);
    poe(gf, 0, 0, QStringLiteral("Valor Total Previsto para o Produtor"), mskVltotal);
    poe(gf, 0, 1, QStringLiteral("Saldo Pendente para o Produtor"), mskSaldoTotal);
    // Both amounts are worked out here, not typed.
    fixos->setEnabled(false);
    widgets::readableWhenDisabled(fixos);
    corpo->addWidget(fixos);
    auto *pagos = new QGroupBox(this);
    auto *gp = new QGridLayout(pagos);
    poe(gp, 0, 0, QStringLiteral("Valor Total Pago ao Produtor"), mskTotal);
    poe(gp, 0, 1, QStringLiteral("Data do Pagamento"), linhaData(mskData, cmdData));
    corpo->addWidget(pagos);
    montaRodape(corpo);

    // A row that already has a payment date opens with it; otherwise today is proposed.
    const QString paga = m_dados->text(QStringLiteral("dtpag"));
    mskData->setText(paga.isEmpty() ? Rotinas::formata_data(ui::hoje()) : paga);
    m_vlpro = money::fromReal(m_dados->value(QStringLiteral("vlpro")));
    mskVltotal->setUnits(m_vlpro);
    // Needs m_vlpro set: the first balance is computed from it.
    acerta_saldo();

    connect(mskTotal, &QLineEdit::textChanged, this, &frmPagarProdutor::acerta_saldo);
    connect(cmdConfirma, &QAbstractButton::clicked, this, &frmPagarProdutor::confirma);
}

void frmPagarProdutor::acerta_saldo()
{
    // In cents: 15000 expected and 10000 typed leave 5000; 16000 typed gives -1000.
    mostraSaldoTotal(m_vlpro - total());
}

void frmPagarProdutor::confirma()
{
    if (!confere(money::toReal(m_vlpro), QStringLiteral("Valor pago ao produtor")))
        return;
    if (ui::message(this, QStringLiteral("Confirma Pagamento ao Produtor ?"), QStringLiteral("Salvar"),
                    ui::Icon::None, ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    // vlpro, read on opening as the amount expected, is here the amount paid, back in reais:
    // 100.00 for 10000 cents.
    const QVariantMap linha{{QStringLiteral("dtpag"), mskData->text()},
                            {QStringLiteral("vlpro"), money::toReal(total())}};
    // The balance has its own due date and a zero vlcorr, so it carries the producer's amount
    // alone.
    const QVariantMap saldo{{QStringLiteral("dtvenc"), mskDataSaldo->text()},
                            {QStringLiteral("vlcorr"), 0.0},
                            {QStringLiteral("vlpro"), money::toReal(saldoTotal())}};
    const QStringList copia{QStringLiteral("codseguro"), QStringLiteral("dtrecebe"),   QStringLiteral("codprodutor"),
                            QStringLiteral("motivo"),    QStringLiteral("ramo"),       QStringLiteral("seguradora"),
                            QStringLiteral("cliente"),   QStringLiteral("seguro"),     QStringLiteral("parcela")};
    // The dialog closes as accepted only when grava succeeds, which is what makes paga return
    // true.
    if (grava(linha, saldo, copia, QStringLiteral("dtpaga"), [](const QString &data) {
            return QStringLiteral("Produtor já foi pago em ") + data + QStringLiteral(" !");
        }))
        accept();
}
