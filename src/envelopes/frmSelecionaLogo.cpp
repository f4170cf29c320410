/*
 * Offers the picture files of one folder and hands the chosen name to the configuration window; a
 * second dialog shows fixed advice about logo pictures. The selection dialog reads the folder
 * once, in its constructor, so vazia can be asked before it is shown. The button and a double
 * click both end in confirma, which passes the name on before accepting.
 */
#include "frmSelecionaLogo.h"

#include "common/rotinas.h"
#include "controles_envelope.h"
#include "frmConfigEnvelope.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The configuration window is both Qt parent and receiver of the choice, so it must be a real
// object that outlives the dialog.
frmSelecionaLogo::frmSelecionaLogo(frmConfigEnvelope *config)
    : QDialog(config)
    , m_config(config)
{
    setObjectName(QStringLiteral("frmSelecionaLogo"));
    setWindowTitle(QStringLiteral("Seleciona Logotipo da Corretora"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint));
    auto *v = new QVBoxLayout(this);
    auto *texto = new QLabel(QStringLiteral("Abaixo estão relacionados todos os arquivos de imagem da pasta Dalmor para "
                                            "você selecionar seu logotipo. Selecione um dos arquivos e clique em "
                                            "Confirma."),
                             this);
    texto->setWordWrap(true);
    v->addWidget(texto);
    v->addWidget(new QLabel(QStringLiteral("Pasta Dalmor"), this));
    fileLogo = new QListWidget(this);
    fileLogo->setObjectName(QStringLiteral("fileLogo"));
    // absolutePath drops the last part of the path: "/dados/base.x" gives "/dados", so the folder
    // holding wc_caminho_dados is listed.
    const QDir pasta(QFileInfo(Rotinas::wc_caminho_dados).absolutePath());
    // QDir matches these patterns without regard to case, so "LOGO.JPG" is found too. A folder
    // that does not exist gives an empty list, not an error.
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.bmp"), QStringLiteral("*.gif")},
                                                 QDir::Files, QDir::Name | QDir::IgnoreCase);
    fileLogo->addItems(arquivos);
    v->addWidget(fileLogo, 1);
    auto *linha = new QHBoxLayout;
    auto *cmdConfirma = envelopes::botao(this, QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    auto *cmdCancela = envelopes::botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    linha->addWidget(cmdConfirma);
    linha->addStretch(1);
    linha->addWidget(cmdCancela);
    v->addLayout(linha);
    connect(cmdConfirma, &QPushButton::clicked, this, &frmSelecionaLogo::confirma);
    connect(fileLogo, &QListWidget::itemDoubleClicked, this, &frmSelecionaLogo::confirma);
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
}

// Tells what the constructor found; files added to the folder later do not change the answer.
bool frmSelecionaLogo::vazia() const
{
    return fileLogo->count() == 0;
}

void frmSelecionaLogo::confirma()
{
    // A list can have a current item that is not selected, for instance after its selection is
    // cleared, so both are checked. The warning leaves the dialog open for another try.
    if (!fileLogo->currentItem() || !fileLogo->currentItem()->isSelected()) {
        Rotinas::mensagem_aviso(QStringLiteral("Selecione o arquivo antes de confirmar."));
        return;
    }
    // Only the bare file name is passed, as entryList gives it, without the folder.
    m_config->logo_escolhido(fileLogo->currentItem()->text());
    accept();
}

frmInfoLogo::frmInfoLogo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfoLogo"));
    setWindowTitle(QStringLiteral("Informações Úteis sobre seu Logotipo"));
    auto *v = new QVBoxLayout(this);
    // Titles and paragraphs alternate, title first. The loop below tells them apart by position
    // alone, so a new entry must come as a pair or the bold type shifts for all that follow.
    const QStringList textos{
        QStringLiteral("Tipo de Arquivo"),
        QStringLiteral("Você deverá salvar seu logotipo em um dos seguintes padrões: JPEG, GIF ou BMP. Todos os editores "
                       "de imagem disponíveis no mercado possibilitam que um arquivo seja salvo em um destes padrões."),
        QStringLiteral("Tamanho da Imagem"),
        QStringLiteral("Recomendamos que, para uma boa qualidade de impressão, a imagem tenha 600 pixels na maior "
                       "dimensão."),
        QStringLiteral("Tamanho da Impressão do Logotipo"),
        QStringLiteral("Na guia deslizante encontrada na tela de Configurações do Envelope / Impressão do Logotipo, você "
                       "pode selecionar o tamanho que o logotipo irá aparecer no envelope. Faça um teste e encontre o "
                       "tamanho ideal de acordo com o envelope que você vai usar."),
        QStringLiteral("Pasta onde o Logotipo deve estar"),
        QStringLiteral("O seu logotipo deve obrigatoriamente estar na pasta onde foi instalado o sistema, Disco Local C:, "
                       "pasta Dalmor. Caso você esteja utilizando e sistema em Rede, o logotipo deve estar no Disco Local "
                       "C:, pasta Dalmor do Servidor.")};
    for (int i = 0; i < textos.size(); ++i) {
        auto *l = new QLabel(textos[i], this);
        l->setWordWrap(true);
        if (i % 2 == 0) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        v->addWidget(l);
    }
    auto *cmdCancela = envelopes::botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Fechar"));
    v->addWidget(cmdCancela, 0, Qt::AlignRight);
    setMinimumWidth(480);
    // The only button accepts, although it is named as a cancel button, so closing with it gives
    // QDialog::Accepted.
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::accept);
    cmdCancela->setFocus();
}
