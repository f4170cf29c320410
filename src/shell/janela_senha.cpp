/*
 * Builds the common parts of the password windows and reads the stored password for them. A caller
 * runs prepara first, then places labels, boxes and buttons by their top position in twips, and
 * finally calls le_senha to fill its data control. The controls are children of the dialog, so Qt
 * deletes them along with it and callers must not.
 */
#include "janela_senha.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/picturebutton.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace janela_senha {

namespace {
// The windows were laid out in twips.
constexpr int px(int twips) { return widgets::twipsToPixels(twips); }
} // namespace

// Run this before adding controls, so that they take over the dialog's font before their heights
// are worked out from it.
void prepara(QDialog *janela, const QString &nome, const QString &titulo, int alturaTwips)
{
    janela->setObjectName(nome);
    janela->setWindowTitle(titulo);
    janela->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    janela->setFont(QFont(QStringLiteral("Verdana"), 9));
    // Only the height differs between windows. Labels and boxes start at 240 and are 4335 wide, so
    // they end at 4575 and leave 210 twips on the right.
    janela->setFixedSize(px(4785), px(alturaTwips));

    auto *picture = new QLabel(janela);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(janela->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    picture->setGeometry(px(240), px(240), 64, 64);
}

QLabel *rotulo(QDialog *janela, const QString &texto, int topoTwips)
{
    auto *label = new QLabel(texto, janela);
    label->setGeometry(px(240), px(topoTwips), px(4335), widgets::heightAtLeastFont(label, px(240)));
    return label;
}

QLineEdit *caixa(QDialog *janela, const QString &nome, int topoTwips)
{
    auto *box = new QLineEdit(janela);
    box->setObjectName(nome);
    box->setGeometry(px(240), px(topoTwips), px(4335), widgets::heightAtLeastFont(box, px(495)));
    widgets::maxChars(box, 8);
    box->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, which replaces the mask character of the current
    // style.
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    widgets::digitsOnly(box);
    return box;
}

Botoes botoes(QDialog *janela, int topoTwips, const QString &topicoAjuda)
{
    // Each button is 855 twips square and only its left edge varies: 240 and 1200 leave a gap of
    // 105 between the first two, and 3720 puts the right edge of the last at 4575, in line with
    // the boxes.
    auto botao = [janela, topoTwips](const QString &nome, const QString &texto, int left, QStyle::StandardPixmap icone) {
        auto *b = new widgets::PictureButton(janela->style()->standardIcon(icone), texto, janela);
        b->setObjectName(nome);
        b->setGeometry(px(left), px(topoTwips), px(855), px(855));
        return b;
    };
    // Created in this order so that Enter in the last box lands on "Confirma".
    QAbstractButton *cmdOK = botao(QStringLiteral("cmdOK"), QStringLiteral("Confirma"), 240, QStyle::SP_DialogOkButton);
    QAbstractButton *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), 1200, QStyle::SP_DialogHelpButton);
    QAbstractButton *cmdCancela = botao(QStringLiteral("cmdCancela"), QStringLiteral("Cancela"), 3720, QStyle::SP_DialogCancelButton);

    auto *txtHelp = new QLineEdit(topicoAjuda, janela);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    // The topic is read from the hidden box at the click, not fixed when the button is made.
    QObject::connect(cmdAjuda, &QAbstractButton::clicked, janela, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    return {cmdOK, cmdCancela};
}

bool le_senha(QDialog *janela, db::DataControl &dados, const QString &coluna)
{
    dados.setDatabaseName(Rotinas::wc_caminho_dados);
    // A column name cannot be bound as a query parameter, so it goes into the SQL text and must be
    // one of the program's own constants.
    dados.setRecordSource(QStringLiteral("select %1 from parametros").arg(coluna));
    if (dados.refresh() && !dados.eof()) {
        // The password as read now is what the save compares with later.
        dados.value(coluna);
        return true;
    }
    // With no error text from the data control, the failure is put down to a table without a row.
    const QString erro = dados.lastError().isEmpty() ? QStringLiteral("A tabela parametros não tem a linha da corretora.")
                                                     : dados.lastError();
    ui::message(janela, QStringLiteral("Não foi possível ler a senha no arquivo de dados.\n\n%1").arg(erro),
                QStringLiteral("Erro"), ui::Icon::Critical);
    return false;
}

} // namespace janela_senha
