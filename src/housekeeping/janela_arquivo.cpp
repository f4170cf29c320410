#include "janela_arquivo.h"

#include "common/rotinas_interface.h"
#include "platform/widgets/picturebutton.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace janela_arquivo {

void prepara(QDialog *janela, const QString &nome, const QString &titulo)
{
    janela->setObjectName(nome);
    janela->setWindowTitle(titulo);
    janela->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    janela->setFont(QFont(QStringLiteral("Verdana"), 9));
}

QLabel *rotulo(QDialog *janela, const QString &nome, const QString &texto, bool negrito)
{
    auto *label = new QLabel(texto, janela);
    label->setObjectName(nome);
    label->setWordWrap(true);
    if (negrito) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QAbstractButton *botao(QDialog *janela, const QString &nome, const QString &texto, QStyle::StandardPixmap figura)
{
    auto *b = new widgets::PictureButton(janela->style()->standardIcon(figura), texto, janela);
    b->setObjectName(nome);
    b->setMinimumSize(96, 57);
    return b;
}

QLineEdit *ajuda(QDialog *janela, QAbstractButton *cmdAjuda, const QString &topico)
{
    auto *txtHelp = new QLineEdit(topico, janela);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    QObject::connect(cmdAjuda, &QAbstractButton::clicked, janela, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    return txtHelp;
}

void fixa_tamanho(QDialog *janela, int largura)
{
    QLayout *l = janela->layout();
    l->activate();
    const int altura = l->hasHeightForWidth() ? l->heightForWidth(largura) : l->sizeHint().height();
    janela->setFixedSize(largura, std::max(altura, l->minimumSize().height()));
}

} // namespace janela_arquivo
