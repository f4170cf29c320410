/*
 * Asks for one password kept in a column of the settings row and reports the outcome through
 * wl_acesso. The constructor builds the controls and reads the column once; showEvent grants
 * access by itself when the stored value is blank, and confirma compares what was typed. Both ways
 * in go through concede, which sets wl_acesso before the dialog closes. The entry gate at the end
 * runs the prompt for the main window and turns wl_acesso into its answer.
 */
#include "frmSenha.h"

#include "janela_senha.h"

#include "common/rotinas.h"
#include "parametros.h"
#include "platform/ui/ui.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

SenhaPrompt::SenhaPrompt(QWidget *parent, const QString &nomeJanela, const QString &titulo,
                         const QString &coluna, const QString &topicoAjuda)
    : QDialog(parent)
    , m_coluna(coluna)
{
    janela_senha::prepara(this, nomeJanela, titulo, 3180);
    janela_senha::rotulo(this, titulo, 1380)->setObjectName(QStringLiteral("Label1"));
    txtSenha = janela_senha::caixa(this, QStringLiteral("txtSenha"), 1620);
    const auto [cmdOK, cmdCancela] = janela_senha::botoes(this, 2220, topicoAjuda);

    connect(txtSenha, &QLineEdit::returnPressed, this, &SenhaPrompt::confirma);
    connect(cmdOK, &QAbstractButton::clicked, this, &SenhaPrompt::confirma);
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);

    // When this read fails, m_lido stays false: the prompt still opens, but it can only be
    // cancelled.
    m_lido = janela_senha::le_senha(this, dtaParametros, m_coluna);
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
    // A wrong password leaves the prompt open, emptied and focused for another try.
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
    // Only a truly empty text skips the prompt. A stored password of spaces gets past this test,
    // but the prompt trims it, finds it blank and closes itself with access granted.
    if (wp_senha.isEmpty())
        return true;
    frmSenha senha(principal);
    ui::execModal(&senha);
    if (!senha.wl_acesso)
        return false;
    // This is only a reminder; entry is granted whether or not the name is filled in.
    if (wp_nome.isEmpty())
        Rotinas::mensagem_aviso(QStringLiteral(
            "Os Parâmetros do Corretor ainda não foram informados. Entre na opção Configurações/Parâmetros "
            "da Corretora e digite os dados da sua corretora."));
    return true;
}
