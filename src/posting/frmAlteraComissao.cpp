/*
 * Two dialogs edit the due date and the two amounts of one commission instalment through a common
 * form. Confirma checks the boxes and the date, then calls grava(), which the derived class
 * supplies; the dialog is accepted when that returns true. frmAlteraComissao copies the boxes back
 * into one row of a grid and touches no database. frmAlteraComissaoLancada updates the current row
 * of a data control, under a guard that compares the row with the snapshot the boxes were filled
 * from.
 */
#include "frmAlteraComissao.h"

#include "common/limites.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "controles_lancamento.h"
#include "cronograma.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmCalendario.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

using widgets::MaskedBox;
using namespace lancamento::controles;

DialogoAlteraComissao::DialogoAlteraComissao(const QString &nome, bool aceitaSinal, QWidget *parent)
    : QDialog(parent)
    , m_aceitaSinal(aceitaSinal)
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Alterar Comissão"));
    auto *g = new QGridLayout(this);
    lblParcela = rotulo(this, QString(), QStringLiteral("lblParcela"));
    mskData = caixa_data(this, QStringLiteral("mskData"));
    mskData->setField(QStringLiteral("Data Prevista"));
    mskData->setRefusal(QStringLiteral("Data Prevista para receber a comissão inválida."));
    auto *cmdData = botao_data(this, QStringLiteral("cmdData"));
    // Both amount boxes get the event filter, so Enter moves on from them; aceitaSinal is passed
    // down to the box as its sign setting.
    auto valor = [this, aceitaSinal](const QString &n) {
        auto *m = caixa_valor(this, n, 12, aceitaSinal);
        m->installEventFilter(this);
        return m;
    };
    mskCorretora = valor(QStringLiteral("mskCorretora"));
    mskProdutor = valor(QStringLiteral("mskProdutor"));
    lblCorretora = rotulo(this, QStringLiteral("Valor da Corretora"), QStringLiteral("lblCorretora"));
    lblProdutor = rotulo(this, QStringLiteral("Valor do Produtor"), QStringLiteral("lblProdutor"));
    campo(mskCorretora, lblCorretora->text());
    campo(mskProdutor, lblProdutor->text());

    g->addWidget(lblParcela, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data Prevista"), this), 1, 0);
    auto *data = new QHBoxLayout;
    data->addWidget(mskData);
    data->addWidget(cmdData);
    g->addLayout(data, 2, 0);
    g->addWidget(lblCorretora, 1, 1);
    g->addWidget(mskCorretora, 2, 1);
    g->addWidget(lblProdutor, 1, 2);
    g->addWidget(mskProdutor, 2, 2);
    auto *linha = new QHBoxLayout;
    const auto b = botoes(this, linha,
                          {{QStringLiteral("cmdConfirma"), QStringLiteral("Confirma")},
                           {QStringLiteral("cmdCancela"), QStringLiteral("Cancela")}});
    cmdConfirma = b[0];
    QPushButton *cmdCancela = b[1];
    g->addLayout(linha, 3, 0, 1, 3);
    mskData->installEventFilter(this);

    connect(cmdConfirma, &QPushButton::clicked, this, &DialogoAlteraComissao::confirma);
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdData, &QToolButton::clicked, this, [this] {
        // The calendar hands its choice back through this shared string. Clearing it first means
        // that closing the calendar without a choice leaves the typed date alone.
        Rotinas::wc_data_escolhida.clear();
        frmCalendario calendario(this);
        ui::execModal(&calendario);
        if (!Rotinas::wc_data_escolhida.isEmpty())
            mskData->setText(Rotinas::wc_data_escolhida);
    });
}

void DialogoAlteraComissao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mskData->setFocus();
}

// The checks run before grava(), so a derived class can take the date and amounts as already
// accepted. A false from grava() leaves the dialog open with what was typed.
void DialogoAlteraComissao::confirma()
{
    if (!widgets::checkBoxes(this))
        return;
    if (const QString aviso = limites::confere_data(mskData->text(),
                                                   QStringLiteral("Data Prevista para receber a comissão inválida."));
        !aviso.isEmpty()) {
        Rotinas::mensagem_aviso(aviso);
        mskData->setFocus();
        return;
    }
    if (grava())
        accept();
}

// Enter walks from date to brokerage amount to producer amount to Confirma, stepping over a box
// that frmAlteraComissao has hidden.
bool DialogoAlteraComissao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            QWidget *proximo = nullptr;
            if (watched == mskData)
                proximo = !mskCorretora->isHidden() ? mskCorretora : mskProdutor;
            else if (watched == mskCorretora)
                proximo = !mskProdutor->isHidden() ? static_cast<QWidget *>(mskProdutor) : cmdConfirma;
            else if (watched == mskProdutor)
                proximo = cmdConfirma;
            if (proximo) {
                proximo->setFocus();
                // Consuming the key keeps Enter from also reaching the dialog, where it can press
                // a default button.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The row is taken once, at construction, and -1 stands for no grid or no current row; celula()
// then yields empty text and grava() writes nothing.
frmAlteraComissao::frmAlteraComissao(QTableWidget *mshConfirma, QWidget *parent)
    : DialogoAlteraComissao(QStringLiteral("frmAlteraComissao"), false, parent)
    , m_grade(mshConfirma)
    , m_linha(mshConfirma ? mshConfirma->currentRow() : -1)
{
    auto celula = [this](int c) {
        const QTableWidgetItem *item = m_grade && m_linha >= 0 ? m_grade->item(m_linha, c) : nullptr;
        return item ? item->text() : QString();
    };
    lblParcela->setText(QStringLiteral("Parcela: ") + celula(0));
    mskData->setText(celula(1));
    // A column hidden in the grid has no part in this posting's split, so its label and box are
    // hidden too.
    const bool corretora = m_grade && !m_grade->isColumnHidden(2);
    const bool produtor = m_grade && !m_grade->isColumnHidden(3);
    if (corretora)
        mskCorretora->setUnits(centavos_de(m_grade->item(m_linha, 2)));
    lblCorretora->setVisible(corretora);
    mskCorretora->setVisible(corretora);
    if (produtor)
        mskProdutor->setUnits(centavos_de(m_grade->item(m_linha, 3)));
    lblProdutor->setVisible(produtor);
    mskProdutor->setVisible(produtor);
    adjustSize();
}

// Column 1 takes the date, 2 the brokerage amount and 3 the producer amount. Column 0, the
// instalment number, is left as it is.
bool frmAlteraComissao::grava()
{
    if (!m_grade || m_linha < 0)
        return true;
    auto poe = [this](int c, const QString &texto) {
        if (QTableWidgetItem *item = m_grade->item(m_linha, c))
            item->setText(texto);
    };
    // A hidden box holds no amount: its column becomes 0,00.
    auto valor = [](const widgets::AmountBox *m) { return m->isHidden() ? 0 : m->unitsOrZero().value_or(0); };
    poe(1, mskData->text());
    for (int c : {2, 3})
        if (QTableWidgetItem *item = m_grade->item(m_linha, c))
            poe_centavos(item, valor(c == 2 ? mskCorretora : mskProdutor));
    return true;
}

namespace {

// The receipt and payment dates are not edited here. They are in the list so that a receipt or
// payment recorded meanwhile makes the snapshot differ.
const QStringList ColunasAlteradas{QStringLiteral("vencimento"), QStringLiteral("vlcorretora"),
                                   QStringLiteral("vlprodutor"), QStringLiteral("dtrecebe"), QStringLiteral("dtpaga")};

} // namespace

frmAlteraComissaoLancada::frmAlteraComissaoLancada(db::DataControl *dtaComissoes, QWidget *parent)
    : DialogoAlteraComissao(QStringLiteral("frmAlteraComissaoLancada"), true, parent)
    , m_lista(dtaComissoes)
{
    lblParcela->setText(QStringLiteral("Parcela: ") + m_lista->text(QStringLiteral("parcela")));
    mostra(m_lista->loaded(QStringLiteral("comissoes"), ColunasAlteradas));
}

// The snapshot is kept together with the values shown from it, so the guard in grava() compares
// against what the user saw.
void frmAlteraComissaoLancada::mostra(const db::RowSnapshot &linha)
{
    m_lido = linha;
    mskData->setText(db::dateFromStorage(linha.value(QStringLiteral("vencimento"))));
    mskCorretora->setUnits(money::fromReal(linha.value(QStringLiteral("vlcorretora"))));
    mskProdutor->setUnits(money::fromReal(linha.value(QStringLiteral("vlprodutor"))));
}

bool frmAlteraComissaoLancada::grava()
{
    // Only the date and the amounts are written; a receipt or payment
    // recorded elsewhere since the boxes were filled refuses the save.
    const QVariantMap valores{
        {QStringLiteral("dtvenc"), mskData->text()},
        {QStringLiteral("vlcorr"), money::toReal(mskCorretora->unitsOrZero().value_or(0))},
        {QStringLiteral("vlpro"), money::toReal(mskProdutor->unitsOrZero().value_or(0))}};
    db::Connection &c = m_lista->connection();
    // The comparison comes first and && stops at a failure, so no update is tried on a row that
    // changed.
    const db::Written r = db::guardedWrite(c, [&](db::Guard &guarda) {
        return guarda.unchanged(m_lido, QStringLiteral("A comissão foi alterada"))
            && guarda.listWrote(*m_lista, m_lista->update(valores));
    });
    if (!r) {
        ui::recusaGravacao(this, r.refusal, r.changedElsewhere, [&] {
            // The row is read again by the key of the old snapshot. If it still exists, the boxes
            // take its new values and the next Confirma compares with those; if it is gone, the
            // dialog closes as rejected.
            const db::RowSnapshot agora = db::readRow(c, m_lido.table, m_lido.keyColumn, m_lido.key, ColunasAlteradas);
            if (agora.found)
                mostra(agora);
            else
                reject();
        });
        return false;
    }
    return true;
}
