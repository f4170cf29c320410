#include "frmSenha.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "parametros.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/picturebutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>

namespace {
// The forms were laid out in twips.
constexpr int px(int twips) { return widgets::twipsToPixels(twips); }
} // namespace

SenhaPrompt::SenhaPrompt(QWidget *parent, const QString &nomeJanela, const QString &titulo,
                         const QString &coluna, const QString &topicoAjuda)
    : QDialog(parent)
    , m_coluna(coluna)
{
    setObjectName(nomeJanela);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Verdana"), 9));
    setFixedSize(px(4785), px(3180));

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    picture->setGeometry(px(240), px(240), 64, 64);

    auto *label = new QLabel(titulo, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(px(240), px(1380), px(4335), px(240));

    txtSenha = new QLineEdit(this);
    txtSenha->setObjectName(QStringLiteral("txtSenha"));
    txtSenha->setGeometry(px(240), px(1620), px(4335), px(495));
    txtSenha->setMaxLength(8);
    txtSenha->setEchoMode(QLineEdit::Password);
    txtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    widgets::digitsOnly(txtSenha);

    auto botao = [this](const QString &nome, const QString &texto, int left, QStyle::StandardPixmap icone) {
        auto *b = new widgets::PictureButton(style()->standardIcon(icone), texto, this);
        b->setObjectName(nome);
        b->setGeometry(px(left), px(2220), px(855), px(855));
        return b;
    };
    QAbstractButton *cmdOK = botao(QStringLiteral("cmdOK"), QStringLiteral("Confirma"), 240, QStyle::SP_DialogOkButton);
    QAbstractButton *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), 1200, QStyle::SP_DialogHelpButton);
    QAbstractButton *cmdCancela = botao(QStringLiteral("cmdCancela"), QStringLiteral("Cancela"), 3720, QStyle::SP_DialogCancelButton);

    txtHelp = new QLineEdit(topicoAjuda, this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    connect(txtSenha, &QLineEdit::returnPressed, this, &SenhaPrompt::confirma);
    connect(cmdOK, &QAbstractButton::clicked, this, &SenhaPrompt::confirma);
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QAbstractButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });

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
