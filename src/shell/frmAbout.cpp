#include "frmAbout.h"

#include "common/rotinas.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Sobre o Dalmor"));
    auto *layout = new QVBoxLayout(this);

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
    linha->setFrameShape(QFrame::HLine);
    auto *autor = new QLabel(QStringLiteral("Desenvolvido por Brontel"), this);
    autor->setObjectName(QStringLiteral("lblDisclaimer"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    for (QWidget *w : {static_cast<QWidget *>(titulo), static_cast<QWidget *>(versao),
                       static_cast<QWidget *>(descricao), static_cast<QWidget *>(linha),
                       static_cast<QWidget *>(autor)})
        layout->addWidget(w);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
