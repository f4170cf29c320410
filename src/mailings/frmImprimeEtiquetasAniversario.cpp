/*
 * Sets up the shared label window for one kind of monthly run. The constructor passes the kind
 * held in Rotinas to the base class and keeps its own copy, which then decides the title, the
 * recipients and the help topic. Month and year also come from Rotinas, so all three must be set
 * before the window is created.
 */
#include "frmImprimeEtiquetasAniversario.h"

#include "common/rotinas.h"
#include "envelopes/selecao_envio.h"

#include <QGroupBox>
#include <QHash>
#include <QLineEdit>

frmImprimeEtiquetasAniversario::frmImprimeEtiquetasAniversario(QWidget *parent)
    : JanelaEtiquetas(parent, QStringLiteral("frmImprimeEtiquetasAniversario"), Rotinas::wc_tipo_envio)
    , m_tipo(Rotinas::wc_tipo_envio)
{
    static const QHash<QString, QString> titulos{{QStringLiteral("Aniversario"), QStringLiteral("Imprime Etiquetas Aniversário")},
                                                 {QStringLiteral("Renovacao"), QStringLiteral("Imprime Etiquetas Renovação")},
                                                 {QStringLiteral("Licenciamento"), QStringLiteral("Imprime Etiquetas Licenciamento")},
                                                 {QStringLiteral("CNH"), QStringLiteral("Imprime Etiquetas Vencimento CNH")}};
    // An unknown kind gives an empty title.
    setWindowTitle(titulos.value(m_tipo));
    auto *fraHelp = new QGroupBox(this);
    fraHelp->setObjectName(QStringLiteral("fraHelp"));
    fraHelp->hide();
    // The order ties in with topico_ajuda: entry i fills txtHelp(i + 1), so "Licenciamento",
    // number 3, gets 1032.
    const char *const topicos[] = {"82", "1022", "1032", "1042"};
    for (int i = 0; i < 4; ++i) {
        auto *t = new QLineEdit(QString::fromLatin1(topicos[i]), fraHelp);
        t->setObjectName(QStringLiteral("txtHelp%1").arg(i + 1));
    }
    carrega(envelopes::consulta_envio(m_tipo, Rotinas::wn_mes, Rotinas::wn_ano, envelopes::JanelaEnvio::Etiquetas));
}

QString frmImprimeEtiquetasAniversario::topico_ajuda() const
{
    static const QHash<QString, int> caixa{{QStringLiteral("Renovacao"), 1}, {QStringLiteral("Aniversario"), 2},
                                           {QStringLiteral("Licenciamento"), 3}, {QStringLiteral("CNH"), 4}};
    const int n = caixa.value(m_tipo, 0);
    // For a kind outside the table the topic is empty, and no box is looked up.
    if (n == 0)
        return {};
    return findChild<QLineEdit *>(QStringLiteral("txtHelp%1").arg(n))->text();
}
