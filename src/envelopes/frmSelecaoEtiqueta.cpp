/*
 * Lets the user pick the label of a 10 by 3 sheet where printing starts, and words that choice for
 * other windows. The dialog stores the pick in static fields of Rotinas, as row, column and
 * running number, and closes; texto_inicio and mostra_inicio read the row and column back from
 * there. A window therefore has to call mostra_inicio again after the dialog is accepted for its
 * text to change.
 */
#include "frmSelecaoEtiqueta.h"
#include "controles_envelope.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace envelopes {

QString texto_inicio(const QString &primeira, const QString &escolhida)
{
    if (Rotinas::wn_linha_etiqueta == 1 && Rotinas::wn_coluna_etiqueta == 1)
        return primeira;
    // Row 4 and column 2 give escolhida followed by "4, coluna 2.", so escolhida must end ready
    // for a number.
    return escolhida + QString::number(Rotinas::wn_linha_etiqueta) + QStringLiteral(", coluna ")
        + QString::number(Rotinas::wn_coluna_etiqueta) + QStringLiteral(".");
}

void mostra_inicio(QLabel *rotulo, const QString &primeira, const QString &escolhida)
{
    rotulo->setText(texto_inicio(primeira, escolhida));
    const int largura = rotulo->width() - 2 * rotulo->margin();
    // Without a usable width the wrapped height cannot be measured; the text is already set, and a
    // later call can still reserve the height.
    if (largura <= 0)
        return;
    int altura = 0;
    // The chosen form is measured with row 10 and column 3, the last label, whose two-digit row
    // makes it the longest.
    for (const QString &t : {primeira, escolhida + QStringLiteral("10, coluna 3.")})
        altura = std::max(altura, rotulo->fontMetrics()
                                      .boundingRect(QRect(0, 0, largura, 10000), Qt::TextWordWrap, t)
                                      .height());
    // The minimum height only grows, so a later call at a larger width does not shrink the label.
    rotulo->setMinimumHeight(std::max(rotulo->minimumHeight(), altura + 2 * rotulo->margin()));
}

} // namespace envelopes

frmSelecaoEtiqueta::frmSelecaoEtiqueta(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelecaoEtiqueta"));
    setWindowTitle(QStringLiteral("Seleção de Etiqueta"));
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Clique no botão que corresponde a etiqueta a qual a impressão deverá ser "
                                           "iniciada."),
                            this),
                 0, 0, 1, 4);
    for (int c = 0; c < 3; ++c)
        g->addWidget(new QLabel(QStringLiteral("Coluna %1").arg(c + 1, 2, 10, QLatin1Char('0')), this), 1, c + 1,
                     Qt::AlignCenter);
    for (int i = 0; i < 30; ++i) {
        // The first button of each row also brings the row's caption; grid rows 0 and 1 hold the
        // instruction and column captions.
        if (i % 3 == 0)
            g->addWidget(new QLabel(QStringLiteral("Linha %1").arg(i / 3 + 1, 2, 10, QLatin1Char('0')), this),
                         i / 3 + 2, 0);
        auto *b = envelopes::botao(this, QStringLiteral("cmdEtiqueta%1").arg(i), QStringLiteral("Etiqueta %1").arg(i + 1));
        g->addWidget(b, i / 3 + 2, i % 3 + 1);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // All three values count from 1 and must agree: button 7 gives row 3, column 2 and
            // label 8.
            Rotinas::wn_linha_etiqueta = i / 3 + 1;
            Rotinas::wn_coluna_etiqueta = i % 3 + 1;
            Rotinas::wn_etiqueta_inicial = i + 1;
            accept();
        });
    }
    auto *cmdAjuda = envelopes::botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdCancela = envelopes::botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    g->addWidget(cmdAjuda, 12, 0);
    g->addWidget(cmdCancela, 12, 3);
    auto *txtHelp = new QLineEdit(QStringLiteral("154"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    connect(cmdAjuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
}
