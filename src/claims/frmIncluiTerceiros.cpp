/*
 * Edits one third party for the claim editor and hands it back by writing cells into the editor's
 * mshTerceiros grid. The editor sets wc_operaterceiro before building the dialog: "A" makes the
 * constructor copy the details from the editor's labels, and confirma reads the same field again
 * to choose between the current row and a new one. The labels must therefore match the grid's
 * current row when the dialog opens. Enter moves from box to box through eventFilter, ending on
 * the confirm button, and keyPressEvent swallows an Enter that reaches the dialog itself.
 */
#include "frmIncluiTerceiros.h"

#include "controles_sinistros.h"
#include "frmManutencaoSinistro.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/widgets/maskedbox.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

frmIncluiTerceiros::frmIncluiTerceiros(frmManutencaoSinistro *editor)
    : QDialog(editor)
    , m_editor(editor)
{
    sinistros::prepara_janela(this, QStringLiteral("frmIncluiTerceiros"), QStringLiteral("Terceiros"));
    auto *corpo = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    corpo->addLayout(g);
    txtnome = sinistros::caixa(this, QStringLiteral("txtnome"), 50);
    txtFones = sinistros::caixa(this, QStringLiteral("txtFones"), 50);
    txtEndereco = sinistros::caixa(this, QStringLiteral("txtEndereco"), 100);
    txtVeiculo = sinistros::caixa(this, QStringLiteral("txtVeiculo"), 50);
    mskPlaca = sinistros::mascarada(this, QStringLiteral("mskPlaca"), sinistros::MascaraPlaca);
    txtCor = sinistros::caixa(this, QStringLiteral("txtCor"), 15);
    txtSeguradora = sinistros::caixa(this, QStringLiteral("txtSeguradora"), 15);
    g->addWidget(sinistros::rotulo(this, QStringLiteral("Nome do Terceiro")), 0, 0, 1, 2);
    g->addWidget(txtnome, 1, 0, 1, 2);
    g->addWidget(sinistros::rotulo(this, QStringLiteral("Telefones para Contato")), 0, 2, 1, 2);
    g->addWidget(txtFones, 1, 2, 1, 2);
    g->addWidget(sinistros::rotulo(this, QStringLiteral("Endereço Completo")), 2, 0, 1, 4);
    g->addWidget(txtEndereco, 3, 0, 1, 4);
    g->addWidget(sinistros::rotulo(this, QStringLiteral("Veículo")), 4, 0);
    g->addWidget(txtVeiculo, 5, 0);
    g->addWidget(sinistros::rotulo(this, QStringLiteral("Placa")), 4, 1);
    g->addWidget(mskPlaca, 5, 1);
    g->addWidget(sinistros::rotulo(this, QStringLiteral("Cor")), 4, 2);
    g->addWidget(txtCor, 5, 2);
    g->addWidget(sinistros::rotulo(this, QStringLiteral("Tem seguro em qual seguradora")), 4, 3);
    g->addWidget(txtSeguradora, 5, 3);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(3, 1);
    txtnome->setMinimumWidth(fontMetrics().horizontalAdvance(u'W') * 20);

    const sinistros::Rodape pe = sinistros::rodape(this, corpo, QStringLiteral("1331"));
    cmdConfirma = pe.confirma;
    // Only the boxes are watched; the confirm button is the last stop in eventFilter's order and
    // keeps its own key handling.
    for (QWidget *w : {static_cast<QWidget *>(txtnome), static_cast<QWidget *>(txtFones), static_cast<QWidget *>(txtEndereco),
                       static_cast<QWidget *>(txtVeiculo), static_cast<QWidget *>(mskPlaca), static_cast<QWidget *>(txtCor),
                       static_cast<QWidget *>(txtSeguradora)})
        w->installEventFilter(this);

    connect(pe.confirma, &QAbstractButton::clicked, this, &frmIncluiTerceiros::confirma);
    connect(pe.cancela, &QAbstractButton::clicked, this, &QDialog::reject);

    if (m_editor->wc_operaterceiro == QLatin1String("A")) {
        sinistros::poe_texto(txtnome, m_editor->lblTNome->text());
        sinistros::poe_texto(txtFones, m_editor->lblTFones->text());
        sinistros::poe_texto(txtEndereco, m_editor->lblTEndereco->text());
        sinistros::poe_texto(txtVeiculo, m_editor->lblTVeiculo->text());
        sinistros::poe_texto(txtCor, m_editor->lblTCor->text());
        sinistros::poe_texto(txtSeguradora, m_editor->lblTSeguradora->text());
        // The list holds the plate as stored (the label blanks an empty mask).
        const QTableWidget *grade = m_editor->mshTerceiros;
        const QTableWidgetItem *placa = grade->item(grade->currentRow(), 5);
        // Given as a stored value and not as typed text, so that confirma can write an unedited
        // plate back through untouchedValue.
        mskPlaca->setStoredValue(placa ? placa->text() : m_editor->lblTPlaca->text());
    }
}

void frmIncluiTerceiros::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    txtnome->setFocus();
}

void frmIncluiTerceiros::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmIncluiTerceiros::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // The position in this list decides where Enter goes: from txtnome, at 0, to txtFones,
            // at 1. cmdConfirma closes the list so that txtSeguradora, at 6, has somewhere to go.
            const QList<QWidget *> ordem{txtnome, txtFones, txtEndereco, txtVeiculo, mskPlaca, txtCor, txtSeguradora, cmdConfirma};
            const int i = int(ordem.indexOf(static_cast<QWidget *>(watched)));
            if (i >= 0 && i + 1 < ordem.size())
                ordem.at(i + 1)->setFocus(Qt::TabFocusReason);
            // The key is consumed even when no next field is found, so the box itself does not get
            // the Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmIncluiTerceiros::confirma()
{
    // Blanks count as a name here; the editor skips such a row.
    if (txtnome->text().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Nome do terceiro deve ser preenchido."));
        txtnome->setFocus();
        return;
    }
    QTableWidget *grade = m_editor->mshTerceiros;
    int linha = grade->currentRow();
    // A change with no current row is treated as an addition, since there is no row to write to.
    // An empty grid gets its first row, a blank first row is reused, and otherwise the row goes at
    // the end: with two filled rows, rowCount is 2 and the new row has index 2.
    if (m_editor->wc_operaterceiro == QLatin1String("I") || linha < 0) {
        const QTableWidgetItem *primeiro = grade->item(0, 1);
        if (grade->rowCount() == 0) {
            grade->setRowCount(1);
            linha = 0;
        } else if (!primeiro || primeiro->text().trimmed().isEmpty()) {
            linha = 0;
        } else {
            linha = grade->rowCount();
            grade->insertRow(linha);
        }
    }
    // The order is the grid's column order, which the editor's loading, detail panel and save all
    // index by number. Column 0 stays blank.
    const QStringList colunas{QString(), txtnome->text(), txtVeiculo->text(), txtFones->text(), txtEndereco->text(),
                              mskPlaca->untouchedValue().value_or(mskPlaca->text()).toString(), txtCor->text(),
                              txtSeguradora->text()};
    for (int c = 0; c < 8; ++c) {
        if (QTableWidgetItem *i = grade->item(linha, c))
            i->setText(colunas.at(c));
        else
            grade->setItem(linha, c, new QTableWidgetItem(colunas.at(c)));
    }
    // Makes the written row the current one, which is the row the editor's detail panel shows.
    // Column 1 is the name; the editor hides column 0.
    grade->setCurrentCell(linha, 1);
    accept();
}
