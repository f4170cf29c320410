/*
 * Builds the About box from the system name and version held in Rotinas and the emblem that
 * figuras draws. Everything happens in the constructor: the widgets are made as children of the
 * dialog, which deletes them, then placed in a grid of two columns, and last the size is frozen.
 * Both texts are read once, so Rotinas must hold them before the box is created.
 */
#include "frmAbout.h"

#include "common/rotinas.h"
#include "figuras_principal.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Sobre o Dalmor"));
    auto *layout = new QGridLayout(this);
    layout->setHorizontalSpacing(16);

    auto *figura = new QLabel(this);
    figura->setObjectName(QStringLiteral("Image1"));
    figura->setPixmap(figuras::emblema(72));
    figura->setAlignment(Qt::AlignTop);

    auto *titulo = new QLabel(Rotinas::wc_nome_sistema, this);
    titulo->setObjectName(QStringLiteral("lblTitle"));
    QFont f = titulo->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    titulo->setFont(f);
    auto *versao = new QLabel(Rotinas::wc_versao, this);
    versao->setObjectName(QStringLiteral("lblVersion"));
    auto *descricao = new QLabel(QStringLiteral("Software para administração e controle de Corretoras de Seguros."), this);
    descricao->setObjectName(QStringLiteral("lblDescription"));
    auto *linha = new QFrame(this);
    linha->setObjectName(QStringLiteral("Line1"));
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    auto *autor = new QLabel(QStringLiteral("Desenvolvido por Brontel"), this);
    autor->setObjectName(QStringLiteral("lblDisclaimer"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The picture spans the three rows of title, version and description; the rows below span both
    // columns.
    layout->addWidget(figura, 0, 0, 3, 1);
    layout->addWidget(titulo, 0, 1);
    layout->addWidget(versao, 1, 1);
    layout->addWidget(descricao, 2, 1);
    layout->addWidget(linha, 3, 0, 1, 2);
    layout->addWidget(autor, 4, 0, 1, 2);
    layout->addWidget(ok, 5, 0, 1, 2, Qt::AlignRight);
    // This has to come last: the size hint counts only the widgets and fonts already set.
    setFixedSize(sizeHint());
}
