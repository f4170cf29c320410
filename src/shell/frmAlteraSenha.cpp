/*
 * Holds the whole behaviour of the password change dialogs; a derived class supplies only names,
 * the settings column and the help topic. The constructor builds the boxes and loads the settings
 * row into dtaParametros, and confirma works on that loaded row: it checks the current password,
 * compares the two new entries, writes, announces the change and closes. A refusal at any of these
 * steps clears boxes and leaves the dialog open for another try.
 */
#include "frmAlteraSenha.h"

#include "janela_senha.h"

#include "common/rotinas.h"
#include "parametros.h"
#include "platform/ui/ui.h"
#include "platform/widgets/keyfilters.h"

#include <QAbstractButton>
#include <QLineEdit>

SenhaAlteracao::SenhaAlteracao(QWidget *parent, const QString &nomeJanela, const QString &titulo,
                               const QString &coluna, const QString &topicoAjuda)
    : QDialog(parent)
    , m_coluna(coluna)
{
    janela_senha::prepara(this, nomeJanela, titulo, 5115);

    auto caixa = [this](const QString &nome, const QString &rotulo, int top) {
        // The label goes 260 above its box: the box at 1620 has its label at 1360.
        janela_senha::rotulo(this, rotulo, top - 260);
        QLineEdit *box = janela_senha::caixa(this, nome, top);
        widgets::enterMovesNext(box);
        return box;
    };
    txtSenhaAtual = caixa(QStringLiteral("txtSenhaAtual"), QStringLiteral("Digite aqui a Senha Atual"), 1620);
    txtNovaSenha = caixa(QStringLiteral("txtNovaSenha"), QStringLiteral("Digite a Nova Senha"), 2520);
    txtConfirmaSenha = caixa(QStringLiteral("txtConfirmaSenha"), QStringLiteral("Repita a Nova Senha"), 3480);

    const auto [cmdOK, cmdCancela] = janela_senha::botoes(this, 4080, topicoAjuda);
    connect(cmdOK, &QAbstractButton::clicked, this, &SenhaAlteracao::confirma);
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);

    // Without the loaded row confirma has nothing to compare with or update, so only cancelling is
    // left.
    if (!janela_senha::le_senha(this, dtaParametros, m_coluna))
        cmdOK->setEnabled(false);
}

void SenhaAlteracao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    txtSenhaAtual->setFocus();
}

void SenhaAlteracao::confirma()
{
    // A Null password reads as the empty text, so it can be replaced like a blank one.
    if (!parametros::senha_confere(dtaParametros.text(m_coluna), txtSenhaAtual->text())) {
        Rotinas::mensagem_aviso(QStringLiteral("Senha Atual Incorreta"));
        txtSenhaAtual->clear();
        txtNovaSenha->clear();
        txtConfirmaSenha->clear();
        txtSenhaAtual->setFocus();
        return;
    }
    // Both new entries are trimmed before the comparison, so " abc" and "abc " agree and "abc" is
    // stored. Two blank entries agree as well.
    const QString nova = txtNovaSenha->text().trimmed();
    if (nova != txtConfirmaSenha->text().trimmed()) {
        Rotinas::mensagem_aviso(QStringLiteral("Nova Senha não foi confirmada corretamente"));
        // The current password was right, so its box is kept and only the new one has to be typed
        // again.
        txtNovaSenha->clear();
        txtConfirmaSenha->clear();
        txtNovaSenha->setFocus();
        return;
    }
    // Never Null: a blank new password is stored as the empty text.
    // The password typed as the current one is the one this window read:
    // another workstation's change meanwhile is refused, never overwritten.
    if (!dtaParametros.updateLoaded({{m_coluna, nova.isNull() ? QStringLiteral("") : nova}},
                                    QStringLiteral("A senha foi alterada"))) {
        // The callback rereads the row, so that the next attempt is checked against the password
        // then stored.
        ui::recusaGravacao(this, dtaParametros.lastError(), dtaParametros.refusedAsChanged(),
                           [this] { dtaParametros.refresh(); });
        txtSenhaAtual->clear();
        txtNovaSenha->clear();
        txtConfirmaSenha->clear();
        txtSenhaAtual->setFocus();
        return;
    }
    // Sent only after the write succeeded, with the very value stored, so listeners never get a
    // Null text.
    Q_EMIT parametros::avisos().gravado(m_coluna, nova.isNull() ? QStringLiteral("") : nova);
    accept();
}

frmAlteraSenha::frmAlteraSenha(QWidget *parent)
    : SenhaAlteracao(parent, QStringLiteral("frmAlteraSenha"), QStringLiteral("Alteração de Senha"),
                     QStringLiteral("senha"), QStringLiteral("142"))
{
}
