/*
 * Deletes the settled commissions older than a typed or picked date, in two passes over the data
 * file. confirma checks the date, counts the rows on a connection that can be interrupted, asks
 * the user about that number, and only then deletes on a second connection. The confirmed number
 * travels with the deletion, which refuses to go on when the rows have changed in the meantime.
 * The window closes only after a deletion that was committed; every other way out leaves it open
 * with the date still in the box.
 */
#include "frmLimpeza.h"

#include "janela_arquivo.h"
#include "limpeza.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/dates.h"
#include "platform/money/money.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"
#include "shell/frmCalendario.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>


using namespace janela_arquivo;

frmLimpeza::frmLimpeza(QWidget *parent) : QDialog(parent)
{
    prepara(this, QStringLiteral("frmLimpeza"), QStringLiteral("Apagar Comissões"));
    auto *Label1 = rotulo(this, QStringLiteral("Label1"),
                          QStringLiteral("Nesta opção serão apagadas todas as comissões com data de recebimento anteriores a "
                                         "data digitada. Só serão apagadas as comissões que já foram recebidas e que seus "
                                         "respectivos produtores já foram pagos. Caso esteja utilizando o programa em rede, "
                                         "aconselhamos que outros usuários parem de usá-lo no momento."));
    auto *Label2 = rotulo(this, QStringLiteral("Label2"), QStringLiteral("Apagar comissões anteriores a:"), true);
    // rotulo turns word wrap on; here the label shares a row with the date box and should keep to
    // one line.
    Label2->setWordWrap(false);
    mskData = new widgets::DateBox(this, QStringLiteral("Data"));
    mskData->setObjectName(QStringLiteral("mskData"));
    widgets::fitText(mskData, QStringLiteral("00/00/0000"));
    auto *cmdData = botao_calendario(this, QStringLiteral("cmdData"));

    auto *cmdConfirma = botao(this, QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"), QStyle::SP_DialogOkButton);
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton);
    auto *cmdCancela = botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"), QStyle::SP_DialogCancelButton);
    ajuda(this, cmdAjuda, QStringLiteral("96"));

    auto *fraData = new QWidget(this);
    auto *linha = new QHBoxLayout(fraData);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(Label2);
    linha->addWidget(mskData);
    linha->addWidget(cmdData);
    linha->addStretch();
    // Label2 is not listed on its own because it already sits in the row of fraData, together with
    // the date box and its button.
    monta(this, {Label1, fraData}, {cmdConfirma, cmdAjuda, cmdCancela}, 440);

    connect(cmdData, &QToolButton::clicked, this, &frmLimpeza::escolhe_data);
    connect(cmdConfirma, &QAbstractButton::clicked, this, &frmLimpeza::confirma);
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);
    mskData->setFocus();
}

void frmLimpeza::escolhe_data()
{
    // The calendar hands its choice back through this shared text. It is emptied first so that
    // closing the calendar without a choice leaves it empty; otherwise a date picked earlier would
    // overwrite what is in the box.
    Rotinas::wc_data_escolhida.clear();
    frmCalendario calendario(this);
    ui::execModal(&calendario);
    if (!Rotinas::wc_data_escolhida.isEmpty())
        mskData->setText(Rotinas::wc_data_escolhida);
}

void frmLimpeza::confirma()
{
    const QString texto = mskData->text();
    const QDate data = db::parseShownDate(texto);
    if (mskData->isEmpty() || !data.isValid()) {
        Rotinas::mensagem_aviso(QStringLiteral("Data inválida."));
        mskData->setFocus();
        return;
    }
    // The count reads every settled row of the file: on a connection of its
    // own, under the progress, so "Cancelar" stops it and asks nothing.
    QString erro;
    // Stays at -1 when the count never gets to run, which is the same value conta_quitadas gives
    // for a failed read. Zero is therefore a real answer: nothing to delete.
    int total = -1;
    {
        ui::Progresso contando(this, windowTitle(), QStringLiteral("Contando as comissões quitadas..."));
        contando.interrompivel(Rotinas::wc_caminho_dados, [&](db::Connection &conexao) {
            total = limpeza::conta_quitadas(conexao, data, &erro);
            return total >= 0;
        });
        contando.fecha();
        // Asked before total is looked at, so that a count the user stopped is not reported as a
        // file that could not be read.
        if (contando.cancelado())
            return;
        if (total < 0) {
            // erro is filled by the count itself. When it is empty the count gave no reason of its
            // own, and the one kept by the progress is shown.
            ui::message(this, QStringLiteral("Não foi possível ler as comissões no arquivo de dados.\n\n%1")
                                  .arg(erro.isEmpty() ? contando.erro() : erro),
                        QStringLiteral("Erro"), ui::Icon::Critical);
            return;
        }
    }
    if (total == 0) {
        Rotinas::mensagem_aviso(QStringLiteral("Não existem comissões quitadas anteriores a ") + texto + QStringLiteral(" !"));
        return;
    }
    const QString pergunta = QStringLiteral("Confirma limpeza de comissões até ") + texto + QStringLiteral(" ? Total de ")
        + QString::number(total) + QStringLiteral(" Registro(s).");
    if (ui::perguntaArriscada(this, pergunta, QStringLiteral("Limpeza")) != ui::Answer::Yes)
        return;
    db::Connection c;
    if (!c.open(Rotinas::wc_caminho_dados)) {
        ui::erroBanco(this, c.lastError());
        return;
    }
    // Becomes zero or more only when the new count differs from the confirmed one, which is how
    // the messages below recognise that case.
    int mudou = -1;
    bool cancelada = false;
    ui::Progresso progresso(this, windowTitle(), QStringLiteral("Apagando as comissões quitadas..."));
    // The rows are counted again inside the deletion's transaction. If the user confirmed 12 and
    // there are now 13, nothing is deleted, mudou becomes 13 and the result is false. The result
    // of avanca decides whether the deletion goes on; a stop undoes all of it.
    const bool apagou = limpeza::apaga_quitadas(c, data, total, &mudou, &erro,
                                                [&progresso] { return progresso.avanca(0, 0); }, &cancelada);
    progresso.fecha();
    // Three cases come back as false, and the order of the tests sorts them: a cancel, a changed
    // count, then any other error, where mudou is still -1 and erro holds the reason.
    if (!apagou) {
        if (cancelada)
            ui::message(this, QStringLiteral("A limpeza foi cancelada: nenhuma comissão foi apagada."), windowTitle(),
                        ui::Icon::Information);
        else if (mudou >= 0)
            Rotinas::mensagem_aviso(QStringLiteral("Outro usuário alterou as comissões: agora são %1 comissões quitadas "
                                                   "anteriores a %2. Nenhuma comissão foi apagada; confirme novamente.")
                                        .arg(money::format(mudou, 0))
                                        .arg(texto));
        else
            ui::erroBanco(this, erro);
        return;
    }
    Rotinas::mensagem_aviso(QStringLiteral("Limpeza Concluída !"));
    accept();
}
