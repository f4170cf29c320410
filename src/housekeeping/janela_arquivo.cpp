/*
 * Builds the parts the housekeeping windows have in common and names their temporary file. A
 * window calls prepara first, creates its labels and buttons with rotulo and botao, and ends with
 * monta, which lays them out and fixes the size. The widgets are children of the window, which
 * therefore deletes them.
 */
#include "janela_arquivo.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/db/arquivo.h"
#include "platform/widgets/picturebutton.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QBoxLayout>
#include <QLineEdit>

namespace janela_arquivo {

void prepara(QDialog *janela, const QString &nome, const QString &titulo)
{
    janela->setObjectName(nome);
    janela->setWindowTitle(titulo);
    // setWindowFlags replaces the whole set, so the title bar and the close button have to be
    // named again beside the fixed-size hint.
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
    // The topic is read from the box at the click, not when the connection is made.
    QObject::connect(cmdAjuda, &QAbstractButton::clicked, janela, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    return txtHelp;
}

// Needs at least one button, since the last one is taken without a check.
void monta(QDialog *janela, const QList<QWidget *> &conteudo, const QList<QAbstractButton *> &botoes, int largura)
{
    auto *layout = new QVBoxLayout(janela);
    for (QWidget *w : conteudo)
        layout->addWidget(w);
    auto *linha = new QHBoxLayout;
    for (QAbstractButton *b : botoes.mid(0, botoes.size() - 1))
        linha->addWidget(b);
    linha->addStretch();
    linha->addWidget(botoes.last());
    layout->addLayout(linha);
    layout->activate();
    // Wrapped notices grow taller as the window gets narrower, so the height is asked for at the
    // given width.
    const int altura = layout->hasHeightForWidth() ? layout->heightForWidth(largura) : layout->sizeHint().height();
    janela->setFixedSize(largura, std::max(altura, layout->minimumSize().height()));
}

QString temporario()
{
    // Joined without a separator, so wc_arquivo_temp must bring its own.
    return QFileInfo(Rotinas::wc_caminho_dados).absolutePath() + Rotinas::wc_arquivo_temp;
}

void limpa_temporarios()
{
    db::clearLeftovers(Rotinas::wc_caminho_dados, temporario());
}

} // namespace janela_arquivo
