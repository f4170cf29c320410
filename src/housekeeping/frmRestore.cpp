/*
 * Replaces the data file in use with a backup copy. The constructor proposes the copy in the
 * folder of the last backup, seleciona lets the user pick another, and restaura checks the path,
 * asks, and does the replacement. The text box holds the path, while wl_existe says whether that
 * path came from a found or picked file rather than from the placeholder text. After a restore
 * that succeeded, avisa_parametros passes the new file's settings on to whoever listens for them.
 */
#include "frmRestore.h"

#include "janela_arquivo.h"
#include "pasta_backup.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/db/arquivo.h"
#include "platform/db/database.h"
#include "shell/parametros.h"
#include "platform/ui/ui.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

using namespace janela_arquivo;

namespace {
// Serves both as the text shown in the box and as the mark restaura compares against, so the two
// places must use this same constant.
const QString NaoSelecionado = QStringLiteral("Ainda não foi selecionado o arquivo para Restauração");
}

frmRestore::frmRestore(QWidget *parent) : QDialog(parent)
{
    prepara(this, QStringLiteral("frmRestore"), QStringLiteral("Restauração do Backup dos Dados do Dalmor"));
    auto *Label4 = rotulo(this, QStringLiteral("Label4"), QStringLiteral("ATENÇÃO !"), true);
    Label4->setAlignment(Qt::AlignHCenter);
    auto *Label1 = rotulo(this, QStringLiteral("Label1"),
                          QStringLiteral("Antes de executar a Restauração de Arquivos, certifique-se de que nenhum outro usuário "
                                         "da rede esteja usando o Dalmor."),
                          true);
    auto *Label2 = rotulo(this, QStringLiteral("Label2"),
                          QStringLiteral("Ao fazer a Restauração de Arquivos, os cadastros de clientes, seguros, comissões, "
                                         "etc... que você está usando no momento serão substituídos pelos cadastros "
                                         "constantes no arquivo de backup. Tenha certeza que você realmente deseja fazer a "
                                         "restauração, pois esta operação não pode ser revertida."));
    auto *lblPastaDestino = rotulo(this, QStringLiteral("lblPastaDestino"),
                                   QStringLiteral("Nome do arquivo que será utilizado para a restauração"));
    txtPastaDestino = new QLineEdit(this);
    txtPastaDestino->setObjectName(QStringLiteral("txtPastaDestino"));
    auto *cmdSelecionaPasta = botao(this, QStringLiteral("cmdSelecionaPasta"), QStringLiteral("Selecionar Arquivo"),
                                    QStyle::SP_DialogOpenButton);
    auto *cmdRestore = botao(this, QStringLiteral("cmdRestore"), QStringLiteral("Restaurar Arquivo"),
                             QStyle::SP_BrowserReload);
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton);
    auto *cmdCancela = botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Voltar"), QStyle::SP_ArrowBack);
    ajuda(this, cmdAjuda, QStringLiteral("149"));

    monta(this, {Label4, Label1, Label2, lblPastaDestino, txtPastaDestino},
          {cmdSelecionaPasta, cmdRestore, cmdAjuda, cmdCancela}, 500);

    connect(cmdSelecionaPasta, &QAbstractButton::clicked, this, &frmRestore::seleciona);
    connect(cmdRestore, &QAbstractButton::clicked, this, &frmRestore::restaura);
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);

    // Load: the copy in the folder of the last backup, when it is there.
    const QString pasta = pasta_backup::le(this);
    // A null folder means that none is stored or that the read failed; in the second case
    // pasta_backup::le has already shown the error, so nothing is said here.
    const QString candidato = pasta.isNull() ? QString() : pasta_backup::arquivo(pasta);
    // The flag and the text are set together: a path goes in the box only when the file is really
    // there, and the placeholder otherwise.
    wl_existe = !candidato.isEmpty() && Rotinas::arquivo_existe(candidato);
    txtPastaDestino->setText(wl_existe ? QDir::toNativeSeparators(candidato)
                                       : NaoSelecionado);
}

void frmRestore::seleciona()
{
    const QString atual = QDir::fromNativeSeparators(txtPastaDestino->text().trimmed());
    // The file dialog starts in the folder of the file in the box, or in the user's home folder
    // while the box holds only the placeholder.
    const QString pasta = wl_existe ? QFileInfo(atual).absolutePath() : QDir::homePath();
    // Backups are written as DADOS.MDB; the name is matched in either case.
    const QString filtro = QStringLiteral("Arquivos (%1.mdb %2.MDB)").arg(Rotinas::wc_nome_dados, Rotinas::wc_nome_dados);
    const QString arquivo = ui::escolheArquivo(this, QStringLiteral("Abrir"), pasta, filtro);
    // An empty name means the dialog was closed without a choice; the box and wl_existe keep what
    // they had.
    if (arquivo.isEmpty())
        return;
    txtPastaDestino->setText(QDir::toNativeSeparators(arquivo));
    wl_existe = true;
}

// Sends the listeners five columns of parametros, one signal for each. A column that cannot be
// read is skipped, and nothing is sent when the file does not open, so the listeners then keep
// their old values.
void frmRestore::avisa_parametros()
{
    // The restored file brings its own passwords and brokerage name; the
    // copies the main window keeps for its gates follow it.
    db::Connection c;
    if (!c.open(Rotinas::wc_caminho_dados))
        return;
    for (const char *coluna : {"senha", "nome", "senhacomissoes", "senhaproducao", "cidade"}) {
        QString valor;
        if (parametros::le_coluna(c, QLatin1String(coluna), &valor))
            Q_EMIT parametros::avisos().gravado(QLatin1String(coluna), valor);
    }
}

void frmRestore::restaura()
{
    // Works on a copy of the text with forward slashes; the box itself is left as typed. A typed
    // folder such as C:\Backup becomes C:/Backup here and then, through pasta_backup::arquivo, the
    // data file's name inside it.
    QString origem = QDir::fromNativeSeparators(txtPastaDestino->text().trimmed());
    // A typed path counts as chosen when it names a file; a folder stands
    // for the backup inside it.
    if (!origem.isEmpty() && QFileInfo(origem).isDir())
        origem = pasta_backup::arquivo(origem);
    // The placeholder counts as "nothing selected" only while wl_existe is false. A path typed
    // over it differs from the constant and passes, even though the flag was never set.
    if (origem.isEmpty() || (!wl_existe && txtPastaDestino->text() == NaoSelecionado)) {
        Rotinas::mensagem_aviso(QStringLiteral("Você deve selecionar um arquivo para fazer a Restauração !"));
        return;
    }
    // Checked before the question, so the user is not asked to confirm a replacement by a file
    // that is not there. It also stops a typed folder that has no backup inside.
    if (!QFileInfo(origem).isFile()) {
        Rotinas::mensagem_aviso(QStringLiteral("O arquivo %1 não foi encontrado.").arg(QDir::toNativeSeparators(origem)));
        return;
    }
    QString erro;
    QString guardado;
    if (ui::perguntaArriscada(this,
                              QStringLiteral("O arquivo de dados em uso será substituído pelo arquivo de backup %1. "
                                             "Deseja continuar ?")
                                  .arg(QDir::toNativeSeparators(origem)),
                              windowTitle(), ui::Buttons::YesNo, ui::Icon::Question)
        != ui::Answer::Yes) {
        // Unlike the two checks above, which keep the window open to correct the path, a refusal
        // here closes it.
        Rotinas::mensagem_aviso(QStringLiteral("Restauração não foi efetuada !"));
        accept();
        return;
    }
    // Leftovers of an interrupted run are cleared before the replacement starts, and once more
    // after it succeeds.
    limpa_temporarios();
    ui::Progresso progresso(this, windowTitle(), QStringLiteral("Restaurando o arquivo de dados..."));
    // guardado receives the path where the replaced data file was kept; it is empty when there is
    // no such copy to mention, and the success message then leaves that sentence out.
    const bool feita = db::restoreFile(origem, Rotinas::wc_caminho_dados, &erro, &guardado, progresso.funcao());
    progresso.fecha();
    if (feita) {
        // A damaged file gave no lock to clear beside it before.
        limpa_temporarios();
        // Has to come after the replacement: it opens the same data path, which now leads to the
        // restored file.
        avisa_parametros();
        ui::message(this,
                    QStringLiteral("Restauração efetuada com sucesso !")
                        + (guardado.isEmpty() ? QString()
                                              : QStringLiteral("\n\nO arquivo de dados como estava antes da restauração foi "
                                                               "guardado em %1.")
                                                    .arg(QDir::toNativeSeparators(guardado))),
                    QStringLiteral("Aviso"), ui::Icon::Information);
    } else if (progresso.cancelado()) {
        // restoreFile gives false for a cancel too, so the progress is asked before the result is
        // treated as an error.
        ui::message(this, QStringLiteral("A restauração foi cancelada; o arquivo de dados em uso não foi alterado."),
                    windowTitle(), ui::Icon::Information);
    } else {
        // The reason is the one message: it says nothing was done.
        ui::message(this, erro + QStringLiteral("\n\nA restauração não foi efetuada. O arquivo de dados em uso não foi alterado."),
                    windowTitle(), ui::Icon::Critical);
    }
    // Reached after success, cancel and failure alike: another try means opening the window again.
    accept();
}
