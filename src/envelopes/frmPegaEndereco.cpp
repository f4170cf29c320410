/*
 * Asks which of two street addresses to use, both read from the current row of the data control
 * behind the calling envelope window. The dialog keeps no answer of its own: each radio button
 * writes its number into that window's wn_pegaendereco as soon as it is chosen, and confirming
 * sets wl_confirmaendereco before closing.
 */
#include "frmPegaEndereco.h"
#include "controles_envelope.h"

#include "common/rotinas_interface.h"
#include "frmImprimeEnvelope.h"
#include "platform/db/datacontrol.h"
#include "selecao_envio.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

frmPegaEndereco::frmPegaEndereco(frmImprimeEnvelope *envelope)
    : QDialog(envelope)
{
    setObjectName(QStringLiteral("frmPegaEndereco"));
    setWindowTitle(QStringLiteral("Escolha o Endereço"));
    // The control must already stand on the client, as both texts are read once here and do not
    // follow a later move.
    db::DataControl *d = envelope->lista->dtaClientes;
    auto *g = new QGridLayout(this);
    auto *optEndereco1 = new QRadioButton(d->text(QStringLiteral("endereco")), this);
    optEndereco1->setObjectName(QStringLiteral("optEndereco1"));
    auto *optEndereco2 = new QRadioButton(d->text(QStringLiteral("oendereco")), this);
    optEndereco2->setObjectName(QStringLiteral("optEndereco2"));
    optEndereco1->setChecked(true);
    // The toggled signals are connected further down, so checking the first button writes nothing;
    // this line sets the matching number.
    envelope->wn_pegaendereco = 1;
    g->addWidget(optEndereco1, 0, 0, 1, 4);
    g->addWidget(optEndereco2, 1, 0, 1, 4);
    auto *cmdConfirma = envelopes::botao(this, QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    auto *cmdAjuda = envelopes::botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdCancela = envelopes::botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    g->addWidget(cmdConfirma, 2, 0);
    g->addWidget(cmdAjuda, 2, 1);
    g->addWidget(cmdCancela, 2, 3);
    g->setColumnStretch(2, 1);
    auto *txtHelp = new QLineEdit(QStringLiteral("122"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    // A button being switched off emits toggled too, so only the one switched on writes.
    connect(optEndereco1, &QRadioButton::toggled, this, [envelope](bool on) {
        if (on)
            envelope->wn_pegaendereco = 1;
    });
    connect(optEndereco2, &QRadioButton::toggled, this, [envelope](bool on) {
        if (on)
            envelope->wn_pegaendereco = 2;
    });
    connect(cmdConfirma, &QPushButton::clicked, this, [this, envelope] {
        envelope->wl_confirmaendereco = true;
        accept();
    });
    // Cancelling leaves wn_pegaendereco at the last button chosen, so that number alone does not
    // tell a confirmed choice.
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
}
