/*
 * Asks which clients a mailing goes to and leaves the answer in the global Rotinas::wn_tipo_mala.
 * The constructor builds the whole window and its lambdas do all the work. The global is written
 * just before accept(), so cancelling leaves its earlier value, and a caller has to look at the
 * dialog's result first.
 */
#include "frmTipoMala.h"
#include "envelopes/controles_envelope.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/widgets/keyfilters.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmTipoMala::frmTipoMala(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTipoMala"));
    setWindowTitle(QStringLiteral("Tipo de Mala Direta"));
    auto *raiz = new QVBoxLayout(this);
    auto opcao = [this, raiz](const char *nome, const QString &texto) {
        auto *o = new QRadioButton(texto, this);
        o->setObjectName(QString::fromLatin1(nome));
        raiz->addWidget(o);
        return o;
    };
    optAtivos = opcao("optAtivos", QStringLiteral("Somente Clientes com Seguros Ativos"));
    optInativos = opcao("optInativos", QStringLiteral("Somente Clientes sem Seguros Ativos"));
    optTodos = opcao("optTodos", QStringLiteral("Todos os Clientes"));
    // Starts with a choice made, so confirming at once means active clients.
    optAtivos->setChecked(true);
    auto *txtHelp = new QLineEdit(QStringLiteral("101"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    auto *linha = new QHBoxLayout;
    auto botao = [this, linha](const char *nome, const QString &texto) {
        auto *b = envelopes::botao(this, QString::fromLatin1(nome), texto);
        linha->addWidget(b);
        return b;
    };
    auto *cmdConfirma = botao("cmdConfirma", QStringLiteral("Confirma"));
    auto *cmdCancela = botao("cmdCancela", QStringLiteral("Cancela"));
    auto *cmdAjuda = botao("cmdAjuda", QStringLiteral("Ajuda"));
    raiz->addLayout(linha);
    // Enter on a choice confirms it, as "Confirma" does.
    for (QRadioButton *o : {optAtivos, optInativos, optTodos})
        widgets::enterClicks(o, cmdConfirma);
    connect(cmdConfirma, &QPushButton::clicked, this, [this] {
        // Stores 1 for clients with active insurance, 2 for those without and 3 for everyone. The
        // last is what remains when neither of the first two is checked, so a fourth option would
        // need its own test here.
        Rotinas::wn_tipo_mala = optAtivos->isChecked() ? 1 : optInativos->isChecked() ? 2 : 3;
        accept();
    });
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
}
