/*
 * Finds the data file of a folder, sets a copy of it aside and runs the version steps over it.
 * executa_atualizacao upgrades the file of the current name in place; when that one is missing or
 * empty it converts the file of the earlier name, copying it to the current name first. The checks
 * that refuse a file come before the copy, and the copy before the first step. One progress window
 * serves both the copying and the steps, and each helper that reports an interruption closes it
 * before its message.
 */
#include "quorel.h"

#include "versoes.h"

#include "platform/db/arquivo.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

#include <QDir>
#include <QFileInfo>

namespace quorel {

namespace {

const QString Titulo = QStringLiteral("Quorel");

void mostra(const QString &texto, const QString &titulo = Titulo)
{
    ui::message(nullptr, texto, titulo, ui::Icon::None);
}

// motivo is the error text the copy gave; it goes below the fixed advice, after a blank line.
void falha_copia(const QString &motivo)
{
    mostra(QStringLiteral("Não foi possível copiar um ou mais arquivos. Reinicie seu computador e tente novamente. "
                          "Lembre-se que você deve fazer a atualização somente no servidor, e que nenhuma estação da rede "
                          "poderá estar usando o Dalmor durante o processo de atualização. Caso o erro volte a ocorrer, "
                          "entre em contato com nosso suporte técnico através do email ")
           + EmailSuporte + QStringLiteral(".\n\n") + motivo);
}

// Runs the steps in order; on a failure tells the user where the file
// stands and where its copy is.
bool roda_passos(db::Connection &c, const QStringList &passos, const QString &anterior, const QString &copia,
                 ui::Progresso &progresso)
{
    // The version last committed, which both messages below give as the place the file stands.
    // From 2.13 the steps are 2.14, 2.15 and 2.16; if 2.15 fails, versao is still 2.14.
    QString versao = anterior;
    for (qsizetype feitos = 0; feitos < passos.size(); ++feitos) {
        const QString &passo = passos.at(feitos);
        progresso.texto(QStringLiteral("Atualizando o arquivo de dados para a versão %1...").arg(passo));
        // Each step is whole or not done: a cancel between two leaves the
        // file at the version of the last one.
        if (!progresso.avanca(feitos, passos.size())) {
            progresso.fecha();
            mostra(QStringLiteral("A atualização foi cancelada. O arquivo de dados ficou na versão %1, sem nenhuma alteração "
                                  "pela metade, e pode ser atualizado de novo. A cópia do arquivo como estava antes da "
                                  "atualização está em %2.")
                       .arg(versao, QDir::toNativeSeparators(copia)));
            return false;
        }
        QString erro;
        if (!atualiza_versao(c, passo, &erro)) {
            progresso.fecha();
            // One arg call fills the four markers in a single pass, so a percent sign and digit
            // inside the error or the path stay as they are. Chained calls could take them for
            // markers.
            mostra(QStringLiteral("A atualização para a versão %1 não pôde ser feita: %2.\n\nO arquivo de dados continua na "
                                  "versão %3, sem nenhuma alteração desta etapa, e pode ser atualizado de novo depois de "
                                  "resolvido o problema. A cópia do arquivo como estava antes da atualização está em %4.")
                       .arg(passo, erro, versao, QDir::toNativeSeparators(copia)));
            return false;
        }
        versao = passo;
    }
    // The loop reports only the steps before the current one, 0 to 5 of 6, so the full count is
    // given here. The result is ignored: nothing is left to cancel.
    progresso.avanca(passos.size(), passos.size());
    progresso.fecha();
    return true;
}

// The file to upgrade is damaged itself: a restart would not mend it, and
// Dalmor refuses to open it until it is upgraded.
void origem_danificada(const QString &origem)
{
    mostra(QStringLiteral("O arquivo de dados %1 está danificado: a atualização não foi efetuada e o arquivo não foi "
                          "alterado. Coloque em seu lugar o último Backup do arquivo de dados e faça a atualização de "
                          "novo. Caso tenha dúvida, entre em contato com nosso suporte pelo email ")
               .arg(QDir::toNativeSeparators(origem))
           + EmailSuporte + QStringLiteral("."));
}

// A copy of origem that did not end whole: cancelled by the user (what was
// copied, apagar, is removed) or failed.
void copia_interrompida(ui::Progresso &progresso, const QString &origem, const QString &erro, bool danificada,
                        const QString &apagar = {})
{
    progresso.fecha();
    // Damage is tested before the cancel, so a damaged file is reported as such even if the user
    // also cancelled.
    if (danificada) {
        origem_danificada(origem);
        return;
    }
    if (!progresso.cancelado()) {
        falha_copia(erro);
        return;
    }
    // Only a cancel gets this far; after a failure or damage apagar stays in the folder. The
    // upgrade in place passes no name. If the file is not there, remove just returns false, which
    // is not looked at.
    if (!apagar.isEmpty())
        QFile::remove(apagar);
    mostra(QStringLiteral("A atualização foi cancelada. Nenhum arquivo foi alterado."));
}

} // namespace

bool arquivo_existe(const QString &caminho)
{
    // An empty file counts as absent, which sends the run on to the file of the earlier name.
    const QFileInfo fi(caminho);
    return fi.isFile() && fi.size() > 0;
}

QString nome_livre(const QString &caminho)
{
    // Plain existence is asked here, not arquivo_existe: an empty file or a folder of that name
    // also takes it.
    if (!QFileInfo::exists(caminho))
        return caminho;
    const QFileInfo fi(caminho);
    for (int n = 1;; ++n) {
        // completeBaseName drops only the last extension, so a.b.m26 becomes a.b1.m26. Numbers are
        // tried from 1 each time, so a gap left by a deleted copy is filled first.
        const QString outro = fi.dir().filePath(QStringLiteral("%1%2.%3").arg(fi.completeBaseName()).arg(n).arg(fi.suffix()));
        if (!QFileInfo::exists(outro))
            return outro;
    }
}

bool copia_arquivo(const QString &origem, const QString &destino, QString *erro,
                   const std::function<bool(qint64, qint64)> &progresso, bool *origemDanificada)
{
    return db::backupFile(origem, destino, erro, progresso, origemDanificada);
}

QString localiza(const QString &pasta, const QString &nome)
{
    // The exact name is tried first: where the file system tells case apart and both DADOS.MDB and
    // dados.mdb exist, the exact one wins.
    const QDir d(pasta);
    if (d.exists(nome))
        return d.filePath(nome);
    for (const QString &f : d.entryList(QDir::Files)) {
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return d.filePath(f);
    }
    return {};
}

bool executa_atualizacao(const QString &pasta)
{
    // Both names are found in any case of letters: a folder copied from
    // another system may hold "dados.mdb".
    const QString achado = localiza(pasta, ArquivoDados);
    // With no file found the path still gets its fixed name, because the conversion below creates
    // the file there.
    const QString dados = achado.isEmpty() ? QDir(pasta).filePath(ArquivoDados) : achado;
    const QString antigo = localiza(pasta, ArquivoAntigo);
    ui::Progresso progresso(nullptr, Titulo, QStringLiteral("Copiando o arquivo de dados..."));
    if (arquivo_existe(dados)) {
        db::Connection c;
        // A file that cannot be opened gets a default Versao, whose type is NaoEhDados with no
        // motivo, so it is refused by the same message without a reason in brackets.
        const Versao v = c.open(dados) ? le_versao(c) : Versao{};
        if (v.tipo == Versao::NaoEhDados) {
            mostra(QStringLiteral("O arquivo %1 não é um arquivo de dados do Dalmor ou está danificado%2. "
                                  "A atualização não foi efetuada.")
                       .arg(QDir::toNativeSeparators(dados), v.motivo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(v.motivo)));
            return false;
        }
        if (v.tipo == Versao::Desconhecida) {
            mostra(QStringLiteral("A versão do arquivo de dados %1 (%2) não é conhecida: nenhuma atualização foi feita e o "
                                  "arquivo não foi alterado. Caso tenha dúvida, entre em contato com nosso suporte pelo email ")
                       .arg(QDir::toNativeSeparators(dados),
                            v.texto.isEmpty() ? QStringLiteral("sem versão gravada") : QStringLiteral("\"%1\"").arg(v.texto))
                   + EmailSuporte + QStringLiteral("."));
            return false;
        }
        // The file of today's name is the one upgraded; one of the earlier
        // name beside it is never converted over it.
        if (!antigo.isEmpty() && arquivo_existe(antigo))
            mostra(QStringLiteral("A pasta %1 tem, além do arquivo de dados %2, um arquivo com o nome antigo (%3). Somente %2 "
                                  "é atualizado; %3 não foi convertido nem alterado. Caso os dados da corretora estejam em "
                                  "%3, entre em contato com nosso suporte pelo email ")
                       .arg(QDir::toNativeSeparators(pasta), QFileInfo(dados).fileName(), QFileInfo(antigo).fileName())
                   + EmailSuporte + QStringLiteral("."));
        bool conhecida = true;
        // Unknown versions have already returned, so conhecida needs no test here. An empty list
        // therefore means the file is at the last version, and the run ends well with no copy made
        // and no message.
        const QStringList passos = v.tipo == Versao::SemColuna ? todos_os_passos() : passos_para(v.texto, &conhecida);
        if (passos.isEmpty())
            return true;
        // The copy is taken, proven, before anything is changed.
        c.close();
        // The connection is closed by now, so the copy is made with none of this run's connections
        // on the file.
        const QString copia = nome_livre(QDir(pasta).filePath(CopiaDados));
        QString erro;
        bool danificada = false;
        if (!copia_arquivo(dados, copia, &erro, progresso.funcao(), &danificada)) {
            copia_interrompida(progresso, dados, erro, danificada);
            return false;
        }
        // The steps need a connection again, as the first was closed for the copy.
        if (!c.open(dados)) {
            mostra(QStringLiteral("O arquivo %1 não pode ser aberto. A atualização não foi efetuada.").arg(QDir::toNativeSeparators(dados)));
            return false;
        }
        // A file without the version column has no text to show, so 2.10 stands for it. Otherwise
        // the first four characters are taken, the same cut passos_para makes to choose the steps.
        return roda_passos(c, passos, v.tipo == Versao::SemColuna ? QStringLiteral("2.10") : v.texto.left(4), copia,
                           progresso);
    }
    if (!antigo.isEmpty() && arquivo_existe(antigo)) {
        const QString copia = nome_livre(QDir(pasta).filePath(CopiaAntigo));
        QString erro;
        bool danificada = false;
        // The first copy is the one set aside, the second becomes the file to upgrade. The second
        // is not tried when the first fails, and the earlier file is only read until both are
        // whole.
        if (!copia_arquivo(antigo, copia, &erro, progresso.funcao(), &danificada)
            || !copia_arquivo(antigo, dados, &erro, progresso.funcao(), &danificada)) {
            copia_interrompida(progresso, antigo, erro, danificada, copia);
            return false;
        }
        // Removed only once two whole copies exist. From here a new run finds the file by its
        // current name: if step 2.13 fails, the file is at 2.12 and that run takes the upgrade
        // branch above, starting at 2.13.
        QFile::remove(antigo);
        db::Connection c;
        if (!c.open(dados)) {
            mostra(QStringLiteral("O arquivo %1 não pode ser aberto. A atualização não foi efetuada.").arg(QDir::toNativeSeparators(dados)));
            return false;
        }
        // The stored version is not read on this path: a file of the earlier name is taken through
        // every step from the first.
        if (!roda_passos(c, todos_os_passos(), QStringLiteral("2.10"), copia, progresso))
            return false;
        // Only the conversion announces success; an upgrade in place ends without a message.
        mostra(QStringLiteral("Conversão de Arquivos e Atualização com sucesso !"), QStringLiteral("Atualização"));
        return true;
    }
    mostra(QStringLiteral("O Arquivo de dados não foi encontrado na pasta %1. Verifique se você está fazendo a atualização "
                          "no Servidor. Caso tenha dúvida, entre em contato com nosso suporte pelo email ")
               .arg(QDir::toNativeSeparators(pasta))
           + EmailSuporte + QStringLiteral(". A atualização não foi efetuada."));
    return false;
}

} // namespace quorel
