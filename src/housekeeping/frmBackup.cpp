/*
 * Copies the data file into a folder the user picks or types, then records that folder in the data
 * file's parametros row. le_pasta runs when the window is built and keeps the row as read in
 * m_lida, or the reason it could not be read in m_erroLeitura. faz_backup relies on both: after a
 * good read it compares the row before copying and writes it afterwards, while after a failed read
 * it still copies but records the folder nowhere. wl_existe says that a folder was known or
 * picked, as opposed to the notice shown in the box.
 */
#include "frmBackup.h"

#include "shell/parametros.h"

#include "janela_arquivo.h"
#include "pasta_backup.h"

#include "common/rotinas.h"
#include "platform/db/arquivo.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

using namespace janela_arquivo;

namespace {
// Doubles as a marker: faz_backup compares the box's trimmed text with it to tell a typed folder
// from the untouched notice.
const QString NaoSelecionada = QStringLiteral("Ainda não foi selecionada uma pasta para o Backup");
}

frmBackup::frmBackup(QWidget *parent) : QDialog(parent)
{
    prepara(this, QStringLiteral("frmBackup"), QStringLiteral("Backup dos Dados do Dalmor"));
    auto *Label1 = rotulo(this, QStringLiteral("Label1"),
                          QStringLiteral("Antes de executar o Backup, certifique-se de que nenhum outro usuário da rede esteja "
                                         "usando o Dalmor."),
                          true);
    auto *lblPastaDestino = rotulo(this, QStringLiteral("lblPastaDestino"), QStringLiteral("Pasta onde será feito o Backup"));
    txtPastaDestino = new QLineEdit(this);
    txtPastaDestino->setObjectName(QStringLiteral("txtPastaDestino"));
    auto *cmdSelecionaPasta = botao(this, QStringLiteral("cmdSelecionaPasta"), QStringLiteral("Selecionar Pasta"),
                                    QStyle::SP_DirOpenIcon);
    auto *cmdBackup = botao(this, QStringLiteral("cmdBackup"), QStringLiteral("Fazer Backup"), QStyle::SP_DialogSaveButton);
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton);
    auto *cmdCancela = botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Voltar"), QStyle::SP_ArrowBack);
    ajuda(this, cmdAjuda, QStringLiteral("148"));

    monta(this, {Label1, lblPastaDestino, txtPastaDestino}, {cmdSelecionaPasta, cmdBackup, cmdAjuda, cmdCancela}, 480);

    connect(cmdSelecionaPasta, &QAbstractButton::clicked, this, &frmBackup::seleciona);
    connect(cmdBackup, &QAbstractButton::clicked, this, &frmBackup::faz_backup);
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);

    // Comes last because it writes into txtPastaDestino, which has to exist by then.
    le_pasta();
}

// The folder of the last backup, when one is known.
void frmBackup::le_pasta()
{
    // Cleared first, so that a failed read does not leave the row of an earlier one; faz_backup
    // can call this again.
    m_lida = {};
    m_erroLeitura.clear();
    {
        db::Connection c;
        if (c.open(Rotinas::wc_caminho_dados))
            m_lida = parametros::le_linha(c, QStringLiteral("parametros"), {QStringLiteral("backup")});
        // Covers both a file that did not open and a read that failed. An empty m_erroLeitura is
        // what faz_backup takes as "the row was read".
        if (!c.isOpen() || c.failed())
            m_erroLeitura = c.lastError();
    }
    const QString pasta = pasta_backup::le(this);
    // Only a null string means that no folder is known; an empty one that is not null still sets
    // wl_existe and leaves the box blank.
    wl_existe = !pasta.isNull();
    txtPastaDestino->setText(wl_existe ? pasta : NaoSelecionada);
}

QString frmBackup::seleciona_pasta()
{
    const QString atual = pasta_backup::limpa(txtPastaDestino->text());
    // wl_existe is tested first so that the notice is not tried as a path; the dialog falls back
    // to the home folder when the stored one is gone.
    return ui::escolhePasta(this, QStringLiteral("Selecione abaixo a pasta para o Backup e clique em Escolher"),
                            wl_existe && QFileInfo(atual).isDir() ? atual : QDir::homePath());
}

void frmBackup::seleciona()
{
    const QString pasta = seleciona_pasta();
    if (pasta.isEmpty())
        return;
    txtPastaDestino->setText(QDir::toNativeSeparators(pasta_backup::limpa(pasta)));
    wl_existe = true;
}

void frmBackup::faz_backup()
{
    const QString pasta = pasta_backup::limpa(txtPastaDestino->text());
    // A folder typed in the box counts as chosen, as one picked in the dialog.
    const bool digitada = txtPastaDestino->text().trimmed() != NaoSelecionada;
    // With the notice still in the box and wl_existe false, both conditions fail and the warning
    // is given. Once something is typed over it, digitada is true and only an empty cleaned path
    // stops the backup.
    if (!(wl_existe || digitada) || pasta.isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Você deve selecionar uma pasta onde será feito o Backup !"));
        return;
    }
    // One message: the reason, and that nothing was done.
    auto falhou = [this](const QString &motivo) {
        const QString nada = QStringLiteral("O Backup não foi efetuado !");
        if (motivo.isEmpty())
            Rotinas::mensagem_aviso(nada);
        else
            ui::message(this, motivo + QStringLiteral("\n\n") + nada, windowTitle(), ui::Icon::Critical);
    };
    const QFileInfo pastaInfo(pasta);
    // False for a path that is missing and also for one that names a file, so both get this
    // message.
    if (!pastaInfo.isDir()) {
        falhou(QStringLiteral("A pasta %1 não foi encontrada.").arg(QDir::toNativeSeparators(pasta)));
        return;
    }
    if (!pastaInfo.isWritable()) {
        falhou(QStringLiteral("A pasta %1 não permite gravação; escolha outra pasta para o Backup.")
                   .arg(QDir::toNativeSeparators(pasta)));
        return;
    }
    const QString destino = pasta_backup::arquivo(pasta);
    // Asked to replace "a backup" there, a user would be replacing the data file itself.
    if (db::samePath(destino, Rotinas::wc_caminho_dados)) {
        falhou(QStringLiteral("A pasta escolhida é a pasta do próprio arquivo de dados; escolha outra pasta para o Backup."));
        return;
    }
    if (QFileInfo::exists(destino)
        && ui::perguntaArriscada(this,
                                 QStringLiteral("Já existe um Backup (%1) nesta pasta. Deseja substituí-lo pelo Backup de "
                                                "agora ?")
                                     .arg(QDir::toNativeSeparators(destino)),
                                 QStringLiteral("Backup"), ui::Buttons::YesNo, ui::Icon::Question)
               != ui::Answer::Yes) {
        // The user declined the replacement, so there is no reason to give and only the short
        // warning appears.
        falhou(QString());
        return;
    }
    // The folder goes into the copy before its check, so a restore of it
    // still knows where the backups go; into the data file only once the
    // copy is in place: a backup that fails writes nothing there (a file
    // found damaged is never written). A folder another workstation stored
    // since the window read it is refused before anything is copied.
    db::Connection c;
    const QString nova = pasta_backup::para_guardar(pasta);
    // Starts with the read error, so the closing message has a reason even when the steps below
    // are skipped for want of a good read.
    QString erroPasta = m_erroLeitura;
    bool outraEstacao = false;
    // A folder never read cannot be compared: it is not written over, and
    // the copy is made all the same.
    const bool lida = m_erroLeitura.isEmpty();
    if (lida && !c.open(Rotinas::wc_caminho_dados))
        erroPasta = c.lastError();
    // A failed comparison alone does not stop the backup; only outraEstacao does. It is tested
    // after the call because the call sets it.
    if (lida && c.isOpen()
        && !parametros::confere_linha(c, m_lida, QStringLiteral("A pasta do Backup foi alterada"), &erroPasta,
                                      &outraEstacao)
        && outraEstacao) {
        // Reading again refreshes m_lida and the box, so the next attempt compares against the
        // newer row.
        if (ui::recusaOutraEstacao(this, erroPasta, true))
            le_pasta();
        return;
    }
    // Opens the copy through a connection of its own, since c is on the data file. The update has
    // no where clause, so it covers each parametros row in the copy.
    auto leva_pasta = [&nova](const QString &copia, QString *erro) {
        db::Connection d;
        if (d.open(copia) && d.exec(QStringLiteral("update parametros set backup = ?"), {nova}))
            return true;
        *erro = d.lastError();
        return false;
    };
    QString erro;
    limpa_temporarios();
    ui::Progresso progresso(this, windowTitle(), QStringLiteral("Copiando o arquivo de dados..."));
    const bool feito = db::backupFile(Rotinas::wc_caminho_dados, destino, &erro, progresso.funcao(), nullptr,
                                      lida ? db::CopyFinish(leva_pasta) : db::CopyFinish());
    progresso.fecha();
    if (!feito) {
        // A cancelled copy gets its own text; otherwise erro is shown, and falhou drops to the
        // short warning if that is empty.
        falhou(progresso.cancelado() ? QStringLiteral("O Backup foi cancelado; nenhuma cópia foi gravada.") : erro);
        return;
    }
    // m_lida is handed over again because the row may have changed while the copy was running.
    const bool guardou = lida && c.isOpen()
        && parametros::grava_linha(c, m_lida, {{QStringLiteral("backup"), nova}},
                                   QStringLiteral("A pasta do Backup foi alterada"), &erroPasta, &outraEstacao);
    // Keeps the remembered row in step with the one just written, so that a second backup from
    // this window is not taken for another station's change. One value is enough, as le_pasta
    // reads one column.
    if (guardou && m_lida.found)
        m_lida.values = {nova};
    // The copy is in place by now, so success is reported even when recording the folder failed;
    // the second message then adds why.
    ui::message(this, QStringLiteral("Backup efetuado com sucesso !"), QStringLiteral("Aviso"), ui::Icon::Information);
    if (!guardou)
        ui::message(this, QStringLiteral("A pasta do Backup não pôde ser guardada no arquivo de dados.\n\n%1").arg(erroPasta),
                    QStringLiteral("Erro"), ui::Icon::Critical);
}
