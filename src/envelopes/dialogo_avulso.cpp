/*
 * Lays out the form for one hand-typed recipient and hands its texts over as a Destinatario. The
 * constructor fills m_caixas from one table and digitado reads the same list back by position, so
 * both depend on one order. A derived window supplies confirma, which decides whether the form may
 * close.
 */
#include "dialogo_avulso.h"
#include "controles_envelope.h"

#include "common/rotinas_interface.h"
#include "platform/widgets/keyfilters.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DialogoAvulso::DialogoAvulso(QWidget *parent, const QString &nome)
    : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Envelope Avulso"));
    auto *g = new QGridLayout(this);
    struct Campo {
        const char *nome, *rotulo;
        int largura;
    };
    // The order is that of Destinatario's fields and of the indexes in digitado; a row moved here
    // would put, say, the city into the district.
    const Campo campos[] = {{"txtDestinatario", "Destinatário", 50}, {"txtEndereco", "Endereço", 50},
                            {"txtBairro", "Bairro", 30},             {"txtCidade", "Cidade", 30},
                            {"txtEstado", "Estado", 2},              {"txtCEP", "CEP", 9}};
    for (const Campo &c : campos) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(c.nome));
        widgets::maxChars(e, c.largura);
        // Room for two characters more than the limit, at most 52: the CEP box gets 11, the
        // address box 52.
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * qMin(c.largura + 2, 52));
        widgets::enterMovesNext(e);
        // The list's size before the append is the next free row, 0 to 5, which leaves row 6 to
        // the buttons.
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), this), int(m_caixas.size()), 0);
        g->addWidget(e, int(m_caixas.size()), 1, 1, 3, Qt::AlignLeft);
        m_caixas << e;
    }
    auto *cmdConfirma = envelopes::botao(this, QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    auto *cmdCancela = envelopes::botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    auto *cmdAjuda = envelopes::botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    g->addWidget(cmdConfirma, 6, 1);
    g->addWidget(cmdCancela, 6, 2);
    g->addWidget(cmdAjuda, 6, 3);
    auto *txtHelp = new QLineEdit(QStringLiteral("1223"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    setTabOrder(m_caixas.last(), cmdConfirma);
    // A false from confirma leaves the dialog open for correction.
    connect(cmdConfirma, &QPushButton::clicked, this, [this] {
        if (confirma())
            accept();
    });
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    m_caixas.first()->setFocus();
}

envelopes::Destinatario DialogoAvulso::digitado() const
{
    return {m_caixas[0]->text(), m_caixas[1]->text(), m_caixas[2]->text(),
            m_caixas[3]->text(), m_caixas[4]->text(), m_caixas[5]->text()};
}
