/*
 * Adds or changes one dated entry in a claim's log, writing it to the database when confirmed.
 * Rotinas::wc_operacao picks the path: with "I" the constructor fills in the present date and
 * time, otherwise it loads the log window's current record and takes a snapshot of it. confirma
 * checks the text and the date, then writes through dtaAndamento inside db::guardedWrite, so the
 * check against other workstations and the write go together. wc_operacao must be set before the
 * dialog is built. A completed write sets Rotinas::wl_gravou and accepts the dialog.
 */
#include "frmIncluiContato.h"
#include "platform/db/guard.h"

#include "controles_sinistros.h"
#include "frmAndamento.h"

#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

frmIncluiContato::frmIncluiContato(frmAndamento *log)
    : QDialog(log)
    , m_log(log)
{
    sinistros::prepara_janela(this, QStringLiteral("frmIncluiContato"), QStringLiteral("Histórico de Contato"));
    resize(widgets::twipsToPixels(9390), widgets::twipsToPixels(5955));
    auto *corpo = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    corpo->addLayout(g, 1);
    txtobs = new QPlainTextEdit(this);
    txtobs->setObjectName(QStringLiteral("txtobs"));
    mskData = sinistros::mascarada(this, QStringLiteral("mskData"), sinistros::MascaraData);
    auto *cmdVencimento = sinistros::botao_data(this, QStringLiteral("cmdVencimento"));
    txtHora = sinistros::caixa(this, QStringLiteral("txtHora"), 5);
    g->addWidget(sinistros::rotulo(this, QStringLiteral("Data do Contato")), 0, 0);
    g->addWidget(mskData, 1, 0);
    g->addWidget(cmdVencimento, 1, 1);
    g->addWidget(sinistros::rotulo(this, QStringLiteral("Hora do Contato")), 0, 2);
    g->addWidget(txtHora, 1, 2);
    g->addWidget(sinistros::rotulo(this, QStringLiteral("Histórico")), 2, 0, 1, 4);
    g->addWidget(txtobs, 3, 0, 1, 4);
    g->setColumnStretch(3, 1);
    g->setRowStretch(3, 1);
    const sinistros::Rodape pe = sinistros::rodape(this, corpo, QStringLiteral("1335"));
    setTabOrder(txtobs, mskData);
    setTabOrder(mskData, txtHora);
    setTabOrder(txtHora, pe.confirma);

    connect(cmdVencimento, &QToolButton::clicked, this, [this] { sinistros::escolhe_data(this, mskData); });
    connect(pe.confirma, &QAbstractButton::clicked, this, &frmIncluiContato::confirma);
    connect(pe.cancela, &QAbstractButton::clicked, this, &QDialog::reject);

    db::DataControl *log_ = m_log->dtaAndamento;
    if (Rotinas::wc_operacao == QLatin1String("I")) {
        mskData->setText(Rotinas::formata_data(ui::hoje()));
        // The clock text is cut to its first five characters to fit the box: 14:05:37 is shown as
        // 14:05.
        txtHora->setText(ui::agora().toString(QStringLiteral("HH:mm:ss")).left(5));
    } else {
        mskData->setText(db::dateFromStorage(log_->value(QStringLiteral("Data"))));
        sinistros::poe_texto(txtHora, log_->text(QStringLiteral("Hora")));
        txtobs->setPlainText(log_->text(QStringLiteral("Descrição")));
        // Taken together with the box contents, so that confirma compares the stored row with what
        // the user started from. For a new entry it is not consulted.
        m_lido = m_log->entrada_lida();
    }
}

void frmIncluiContato::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (wl_primeira) {
        txtobs->setFocus();
        wl_primeira = false;
    }
}

void frmIncluiContato::keyPressEvent(QKeyEvent *event)
{
    // Enter starts a line in the text and does nothing elsewhere. "Cancela"
    // asks nothing here, so Escape does nothing: it never drops a history.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmIncluiContato::confirma()
{
    if (txtobs->toPlainText().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Deve ser informado o histórico."));
        txtobs->setFocus();
        return;
    }
    if (mskData->isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Data do contato deve ser informada."));
        mskData->setFocus();
        return;
    }
    // Runs after the empty check, so a blank box gets its own message and this one is left for
    // dates that do not parse or fall outside the calendar.
    if (!db::inCalendar(db::parseShownDate(mskData->text()))) {
        Rotinas::mensagem_aviso(QStringLiteral("Data do contato inválida."));
        mskData->setFocus();
        return;
    }
    db::DataControl *log = m_log->dtaAndamento;
    QVariantMap campos{{QStringLiteral("Data"), mskData->text()},
                       {QStringLiteral("Hora"), txtHora->text()},
                       {QStringLiteral("Descrição"), txtobs->toPlainText()}};
    // The global operation is read again here, not kept from the constructor, so it must not
    // change while the dialog is open: it picks both the check and the kind of write.
    const bool inclusao = Rotinas::wc_operacao == QLatin1String("I");
    // The claim (of a new entry) and the entry (of an edit) are checked
    // inside the write: another workstation may have deleted or changed them.
    if (inclusao)
        campos.insert(QStringLiteral("chavesinistro"), m_log->chave_sinistro());
    const db::Written r =
        db::guardedWrite(log->connection(), QStringLiteral("o contato não foi gravado"), [&](db::Guard &guarda) {
        // A failed check returns before addNew or update is reached, so a deleted claim or an
        // altered entry leads to no write.
        if (!(inclusao ? guarda.exists(QStringLiteral("cabsinistro"), QStringLiteral("chave"), m_log->chave_sinistro(),
                                       QStringLiteral("O sinistro foi excluído"))
                       : guarda.unchanged(m_lido, QStringLiteral("O contato foi alterado"))))
            return false;
        return guarda.listWrote(*log, inclusao ? log->addNew(campos) : log->update(campos));
    });
    if (!r) {
        // The dialog stays open after a refusal, with the typed text still in its boxes and
        // wl_gravou not set.
        ui::recusaGravacao(this, r.refusal, r.changedElsewhere);
        return;
    }
    Rotinas::wl_gravou = true;
    accept();
}
