#include "frmSenha.h"

#include "janela_senha.h"

#include "common/rotinas.h"
#include "parametros.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

SenhaPrompt::SenhaPrompt(QWidget *parent, const QString &nomeJanela, const QString &titulo,
                         const QString &coluna, const QString &topicoAjuda)
    : QDialog(parent)
    , m_coluna(coluna)
{
    janela_senha::prepara(this, nomeJanela, titulo, 3180);

    auto *label = new QLabel(titulo, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(widgets::twipsToPixels(240), widgets::twipsToPixels(1380), widgets::twipsToPixels(4335),
                       widgets::twipsToPixels(240));

    txtSenha = janela_senha::caixa(this, QStringLiteral("txtSenha"), 1620);
    const auto [cmdOK, cmdCancela, ajuda] = janela_senha::botoes(this, 2220, topicoAjuda);
    txtHelp = ajuda;

    connect(txtSenha, &QLineEdit::returnPressed, this, &SenhaPrompt::confirma);
    connect(cmdOK, &QAbstractButton::clicked, this, &SenhaPrompt::confirma);
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);

    // Each prompt reads its column anew, so a password changed a moment ago counts.
    dtaParametros.setDatabaseName(Rotinas::wc_caminho_dados);
    dtaParametros.setRecordSource(QStringLiteral("select %1 from parametros").arg(m_coluna));
    m_lido = dtaParametros.refresh() && !dtaParametros.eof();
    if (!m_lido) {
        const QString erro = dtaParametros.lastError().isEmpty()
            ? QStringLiteral("A tabela parametros não tem a linha da corretora.")
            : dtaParametros.lastError();
        ui::message(this, QStringLiteral("Não foi possível ler a senha no arquivo de dados.\n\n%1").arg(erro),
                    QStringLiteral("Erro"), ui::Icon::Critical);
    }
}

void SenhaPrompt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Nothing to ask: the prompt closes as soon as it is up, granting access.
    // Closing from inside the show would leave a modal loop with nothing to end it.
    if (m_lido && parametros::senha_em_branco(dtaParametros.text(m_coluna))) {
        QTimer::singleShot(0, this, &SenhaPrompt::concede);
        return;
    }
    txtSenha->setFocus();
}

void SenhaPrompt::concede()
{
    wl_acesso = true;
    accept();
}

void SenhaPrompt::confirma()
{
    // A data file that could not be read grants nothing.
    if (m_lido && parametros::senha_confere(dtaParametros.text(m_coluna), txtSenha->text())) {
        concede();
        return;
    }
    Rotinas::mensagem_aviso(QStringLiteral("Senha Incorreta"));
    txtSenha->clear();
    txtSenha->setFocus();
}

frmSenha::frmSenha(QWidget *parent)
    : SenhaPrompt(parent, QStringLiteral("frmSenha"), QStringLiteral("Senha de Acesso"),
                  QStringLiteral("senha"), QStringLiteral("52"))
{
}

bool verifica_entrada(QWidget *principal, const QString &wp_senha, const QString &wp_nome)
{
    if (wp_senha.isEmpty())
        return true;
    frmSenha senha(principal);
    ui::execModal(&senha);
    if (!senha.wl_acesso)
        return false;
    if (wp_nome.isEmpty())
        Rotinas::mensagem_aviso(QStringLiteral(
            "Os Parâmetros do Corretor ainda não foram informados. Entre na opção Configurações/Parâmetros "
            "da Corretora e digite os dados da sua corretora."));
    return true;
}
