/*
 * Builds the labels, boxes, buttons and dialog foot that the claim windows are put together from.
 * Widgets are created with the given window as parent, so Qt deletes them with it and the callers
 * keep plain pointers. The object name does more than identify: botao_figura picks its icon by it.
 * rodape combines botao_figura and ajuda, while escolhe_data gets its result through the shared
 * Rotinas::wc_data_escolhida instead of a return value.
 */
#include "controles_sinistros.h"

#include "platform/widgets/numberboxes.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/picturebutton.h"
#include "shell/frmCalendario.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace sinistros {

QLabel *rotulo(QWidget *pai, const QString &texto, const QString &nome)
{
    auto *l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    return l;
}

// MascaraData is matched by its text, so a box asked for with that mask becomes a DateBox, and
// nome then serves both as object name and as the field name in its messages.
widgets::MaskedBox *mascarada(QWidget *pai, const QString &nome, const QString &mascara)
{
    // A date is the program's date box, which refuses a date that does not exist.
    if (mascara == MascaraData)
        return caixa_data(pai, nome, nome);
    auto *m = new widgets::MaskedBox(mascara, pai);
    m->setObjectName(nome);
    // Room for the whole mask, however narrow its row.
    m->setMinimumWidth(m->fontMetrics().horizontalAdvance(QString(mascara.size() + 1, u'0')) + 12);
    return m;
}

widgets::DateBox *caixa_data(QWidget *pai, const QString &nome, const QString &campo, const QString &recusa)
{
    auto *m = new widgets::DateBox(pai, campo);
    m->setObjectName(nome);
    // Without recusa the box keeps the refusal it was built with.
    if (!recusa.isEmpty())
        m->setRefusal(recusa);
    // The date mask has 10 characters, so the box is at least 11 zeros plus 12 pixels wide.
    m->setMinimumWidth(m->fontMetrics().horizontalAdvance(QString(MascaraData.size() + 1, u'0')) + 12);
    return m;
}

QToolButton *botao_data(QWidget *pai, const QString &nome)
{
    return botao_calendario(pai, nome);
}

QAbstractButton *botao_figura(QWidget *pai, const QString &nome, const QString &texto)
{
    // The icon follows the object name, so renaming a button can change its picture. A name
    // missing from the chain, such as cmdAltera, keeps this first icon.
    QStyle::StandardPixmap figura = QStyle::SP_FileDialogContentsView;
    if (nome == QLatin1String("cmdConfirma") || nome == QLatin1String("cmdSeleciona"))
        figura = QStyle::SP_DialogOkButton;
    else if (nome == QLatin1String("cmdCancela"))
        figura = QStyle::SP_DialogCancelButton;
    else if (nome == QLatin1String("cmdSair"))
        figura = QStyle::SP_ArrowBack;
    else if (nome == QLatin1String("cmdAjuda"))
        figura = QStyle::SP_DialogHelpButton;
    else if (nome == QLatin1String("cmdIncluir"))
        figura = QStyle::SP_FileIcon;
    else if (nome == QLatin1String("cmdExclui"))
        figura = QStyle::SP_TrashIcon;
    auto *b = new widgets::PictureButton(QApplication::style()->standardIcon(figura), texto, pai);
    b->setObjectName(nome);
    b->setMinimumSize(72, 60);
    QFont f = b->font();
    f.setPointSizeF(6.75);
    b->setFont(f);
    return b;
}

void prepara_janela(QDialog *janela, const QString &nome, const QString &titulo)
{
    janela->setObjectName(nome);
    janela->setWindowTitle(titulo);
    // This replaces the whole set of flags, so just the title bar and the close button are asked
    // for.
    janela->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    janela->setFont(QFont(QStringLiteral("Verdana"), 8));
}

QPushButton *botao_texto(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // A QPushButton inside a QDialog starts out as auto-default, which would let Enter press it.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *ajuda(QWidget *janela, QAbstractButton *cmdAjuda, const QString &topico)
{
    auto *txtHelp = new QLineEdit(topico, janela);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    // The topic is read at the click, so a later change of txtHelp's text changes what opens. With
    // txtHelp as context object, the connection ends when the box is destroyed.
    QObject::connect(cmdAjuda, &QAbstractButton::clicked, txtHelp, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    return txtHelp;
}

Rodape rodape(QDialog *janela, QBoxLayout *corpo, const QString &topico)
{
    Rodape r;
    r.confirma = botao_figura(janela, QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    auto *cmdAjuda = botao_figura(janela, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    r.cancela = botao_figura(janela, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(r.confirma);
    botoes->addWidget(cmdAjuda);
    botoes->addStretch();
    botoes->addWidget(r.cancela);
    corpo->addLayout(botoes);
    // The returned box can be dropped here, since janela owns it.
    ajuda(janela, cmdAjuda, topico);
    return r;
}

void escolhe_data(QWidget *pai, widgets::MaskedBox *caixa)
{
    // Cleared first, so that a day left from an earlier pick is not taken for this one. If it is
    // still empty after the calendar closes, the box keeps its text.
    Rotinas::wc_data_escolhida.clear();
    frmCalendario calendario(pai);
    ui::execModal(&calendario);
    if (!Rotinas::wc_data_escolhida.isEmpty())
        caixa->setText(Rotinas::wc_data_escolhida);
}

void data_inteira(widgets::DataGrid *grade, int coluna)
{
    const int data = grade->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12;
    // Only ever widens: a column with room to spare keeps its width.
    if (grade->columnWidth(coluna) < data)
        grade->setColumnWidth(coluna, data);
}

void poe_texto(QLineEdit *caixa, const QString &texto)
{
    if (auto *m = qobject_cast<widgets::MaskedBox *>(caixa)) {
        m->setText(texto);
        return;
    }
    // The typing limit counts characters and leaves a longer text whole.
    caixa->setText(texto);
    // Shown from its start, as typed, not scrolled to its end.
    caixa->setCursorPosition(0);
}

} // namespace sinistros
