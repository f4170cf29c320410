/*
 * Asks the user to confirm and then compacts the data file at Rotinas::wc_caminho_dados by way of
 * the temporary file beside it. The constructor builds the window from the shared janela_arquivo
 * helpers, confirma asks the question, and compacta_arquivo does the work and shows its result.
 * The window closes as accepted only after a compaction that succeeded; after a "no", a cancel or
 * a failure it stays open for another try.
 */
#include "frmCompactarArquivo.h"

#include "janela_arquivo.h"

#include "common/rotinas.h"
#include "platform/db/arquivo.h"
#include "platform/ui/ui.h"

#include <QAbstractButton>
#include <QLabel>

using namespace janela_arquivo;

frmCompactarArquivo::frmCompactarArquivo(QWidget *parent) : QDialog(parent)
{
    prepara(this, QStringLiteral("frmCompactarArquivo"), QStringLiteral("Compactação de Arquivos"));
    auto *Label1 = rotulo(this, QStringLiteral("Label1"),
                          QStringLiteral("Antes de executar a Compactação de Arquivos, certifique-se de que nenhum outro usuário "
                                         "da rede esteja usando o Dalmor."),
                          true);
    auto *Label2 = rotulo(this, QStringLiteral("Label2"),
                          QStringLiteral("A Compactação de Arquivos visa limpar informações desnecessárias que são "
                                         "acumuladas nos arquivos durante sua utilização aumentando o tamanho dos mesmos. "
                                         "Este procedimento não irá apagar nenhum registro de clientes, seguros, comissões, "
                                         "etc... cadastrados."));
    auto *Label4 = rotulo(this, QStringLiteral("Label4"),
                          QStringLiteral("Dependendo de seu computador e do tamanho do arquivo, este procedimento poderá "
                                         "levar alguns minutos. Aconselhamos que este procedimento seja executado "
                                         "trimestralmente."));
    auto *cmdConfirma = botao(this, QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"), QStyle::SP_DialogOkButton);
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton);
    auto *cmdCancela = botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"), QStyle::SP_DialogCancelButton);
    ajuda(this, cmdAjuda, QStringLiteral("147"));

    // monta sets the last button of the list apart at the right, so cmdCancela has to stay last.
    monta(this, {Label1, Label2, Label4}, {cmdConfirma, cmdAjuda, cmdCancela}, 460);

    connect(cmdConfirma, &QAbstractButton::clicked, this, &frmCompactarArquivo::confirma);
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);
}

void frmCompactarArquivo::confirma()
{
    if (ui::message(this, QStringLiteral("Confirma Compactação de Arquivos ?"), QStringLiteral("Compactação de Arquivos"),
                    ui::Icon::None, ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    if (compacta_arquivo())
        accept();
}

bool frmCompactarArquivo::compacta_arquivo()
{
    QString erro;
    // What a killed run left is cleared first, because the compaction is about to use the same
    // temporary() path, temporario(), that a leftover would occupy.
    limpa_temporarios();
    ui::Progresso progresso(this, windowTitle(), QStringLiteral("Compactando o arquivo de dados..."));
    const bool feita = db::compactFile(Rotinas::wc_caminho_dados, temporario(), &erro, progresso.funcao());
    // Closed before any message is shown, so the progress does not stay up behind it; whether it
    // was cancelled is still asked of it afterwards.
    progresso.fecha();
    if (!feita) {
        // compactFile gives false for a cancel and for a failure alike. Only cancelado() tells
        // them apart, and erro is shown just for the failure.
        if (progresso.cancelado())
            ui::message(this, QStringLiteral("A compactação foi cancelada; o arquivo de dados não foi alterado."),
                        windowTitle(), ui::Icon::Information);
        else
            ui::message(this, erro + QStringLiteral("\n\nA compactação não foi executada; o arquivo de dados não foi alterado."),
                        windowTitle(), ui::Icon::Critical);
        return false;
    }
    ui::message(this, QStringLiteral("Compactação executada com sucesso."), QStringLiteral("Aviso"), ui::Icon::Information);
    return true;
}
