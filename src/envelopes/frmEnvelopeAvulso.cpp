#include "frmEnvelopeAvulso.h"

#include "common/rotinas_interface.h"
#include "frmImprimeEnvelope.h"
#include "platform/widgets/keyfilters.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmEnvelopeAvulso::frmEnvelopeAvulso(frmImprimeEnvelope *envelope)
    : QDialog(envelope)
{
    setObjectName(QStringLiteral("frmEnvelopeAvulso"));
    setWindowTitle(QStringLiteral("Envelope Avulso"));
    auto *g = new QGridLayout(this);
    struct Campo {
        const char *nome, *rotulo;
        int largura;
    };
    const Campo campos[] = {{"txtDestinatario", "Destinatário", 50}, {"txtEndereco", "Endereço", 50},
                            {"txtBairro", "Bairro", 30},             {"txtCidade", "Cidade", 30},
                            {"txtEstado", "Estado", 2},              {"txtCEP", "CEP", 9}};
    QList<QLineEdit *> caixas;
    for (const Campo &c : campos) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(c.nome));
        e->setMaxLength(c.largura);
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * qMin(c.largura + 2, 52));
        widgets::enterMovesNext(e);
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), this), int(caixas.size()), 0);
        g->addWidget(e, int(caixas.size()), 1, 1, 3, Qt::AlignLeft);
        caixas << e;
    }
    auto botao = [this](const QString &nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        return b;
    };
    auto *cmdConfirma = botao(QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    auto *cmdCancela = botao(QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    auto *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    g->addWidget(cmdConfirma, 6, 1);
    g->addWidget(cmdCancela, 6, 2);
    g->addWidget(cmdAjuda, 6, 3);
    auto *txtHelp = new QLineEdit(QStringLiteral("1223"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    setTabOrder(caixas.last(), cmdConfirma);
    connect(cmdConfirma, &QPushButton::clicked, this, [this, envelope, caixas] {
        envelope->wl_confirmaendereco = true;
        envelope->destinatario = {caixas[0]->text(), caixas[1]->text(), caixas[2]->text(),
                                  caixas[3]->text(), caixas[4]->text(), caixas[5]->text()};
        accept();
    });
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    caixas.first()->setFocus();
}
