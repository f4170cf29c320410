/*
 * Prints a chosen number of identical address labels from fields that the user can edit first. The
 * constructor builds the window, fills the fields from the parameters and sets the starting label
 * held in Rotinas back to the first. ativacao then refreshes the message about the starting label,
 * on the first show and again through the label selection dialog. imprime_etiquetas checks the
 * input before it opens a label run, and hands that run the starting label from Rotinas.
 */
#include "frmEtiquetaRemetente.h"
#include "envelopes/controles_envelope.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "envelopes/envelope.h"
#include "envelopes/frmSelecaoEtiqueta.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"
#include "shell/parametros.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmEtiquetaRemetente::frmEtiquetaRemetente(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEtiquetaRemetente"));
    setWindowTitle(QStringLiteral("Imprime Etiquetas para Remetente"));
    auto *raiz = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    int linha = 0;
    // Adds one labelled box and moves on a row. linha is captured by reference, so the rows added
    // by hand further down carry on from the count reached here.
    auto caixa = [this, g, &linha](const char *nome, const QString &rotulo, int limite) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(nome));
        widgets::maxChars(b, limite);
        widgets::enterMovesNext(b);
        g->addWidget(new QLabel(rotulo, this), linha, 0);
        g->addWidget(b, linha++, 1);
        return b;
    };
    txtNome = caixa("txtNome", QStringLiteral("Nome"), 60);
    txtEndereco = caixa("txtEndereco", QStringLiteral("Endereço"), 60);
    txtBairro = caixa("txtBairro", QStringLiteral("Bairro"), 30);
    txtCidade = caixa("txtCidade", QStringLiteral("Cidade"), 30);
    txtEstado = caixa("txtEstado", QStringLiteral("Estado"), 2);
    txtCep = caixa("txtCep", QStringLiteral("CEP"), 9);
    // The upper bound of 9999 and the limit of four characters belong together: widen one and the
    // other has to follow.
    txtQtd = new widgets::CountBox(this, QStringLiteral("Quantidade"), 1, 9999);
    txtQtd->setObjectName(QStringLiteral("txtQtd"));
    widgets::maxChars(txtQtd, 4);
    widgets::enterMovesNext(txtQtd);
    g->addWidget(new QLabel(QStringLiteral("Quantidade"), this), linha, 0);
    g->addWidget(txtQtd, linha++, 1);
    cmbFonte = new QComboBox(this);
    cmbFonte->setObjectName(QStringLiteral("cmbFonte"));
    cmbFonte->setEditable(false);
    widgets::enterMovesNext(cmbFonte);
    g->addWidget(new QLabel(QStringLiteral("Tamanho da Letra"), this), linha, 0);
    g->addWidget(cmbFonte, linha++, 1);
    raiz->addLayout(g);

    lblInicio = new QLabel(this);
    lblInicio->setObjectName(QStringLiteral("lblInicio"));
    lblInicio->setWordWrap(true);
    raiz->addWidget(lblInicio);
    auto *Label12 = new QLabel(QStringLiteral("Atenção! Configure o tipo de papel de sua impressora como A4."), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
    raiz->addWidget(Label12);
    // A hidden box that holds the help topic; the Ajuda button reads its text when clicked. Its
    // parent is the window, so the pointer captured there stays valid as long as the window does.
    auto *txtHelp = new QLineEdit(QStringLiteral("124"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    auto *botoes = new QHBoxLayout;
    auto botao = [this, botoes](const char *nome, const QString &texto) {
        auto *b = envelopes::botao(this, QString::fromLatin1(nome), texto);
        botoes->addWidget(b);
        return b;
    };
    auto *cmdImpEtq = botao("cmdImpEtq", QStringLiteral("Imprimir Etiquetas"));
    auto *cmdSelEtq = botao("cmdSelEtq", QStringLiteral("Seleciona Etiqueta"));
    auto *cmdAjuda = botao("cmdAjuda", QStringLiteral("Ajuda"));
    botoes->addStretch(1);
    auto *cmdSair = botao("cmdSair", QStringLiteral("Voltar"));
    raiz->addLayout(botoes);

    db::Connection c(Rotinas::wc_caminho_dados);
    QString erro;
    const QList<QPair<QLineEdit *, QString>> campos{{txtNome, QStringLiteral("nome")},     {txtEndereco, QStringLiteral("endereco")},
                                                    {txtBairro, QStringLiteral("bairro")}, {txtCidade, QStringLiteral("cidade")},
                                                    {txtEstado, QStringLiteral("estado")}, {txtCep, QStringLiteral("cep")}};
    // The first column that can't be read ends the loop. The boxes after it stay empty, the error
    // is shown once, and the window can still be filled in by hand.
    for (const auto &[box, coluna] : campos) {
        QString valor;
        if (erro.isEmpty() && !parametros::le_coluna(c, coluna, &valor, &erro))
            break;
        box->setText(box == txtCep ? widgets::blankIfEmptyMask(valor) : valor);
        // setText leaves the cursor at the end, which would show only the tail of a text longer
        // than its box.
        box->setCursorPosition(0);
    }
    if (!erro.isEmpty())
        ui::erroLeitura(this, erro);
    // Every new window starts again at label 1, in row 1 and column 1, whatever an earlier window
    // left in these shared values.
    Rotinas::wn_linha_etiqueta = 1;
    Rotinas::wn_coluna_etiqueta = 1;
    Rotinas::wn_etiqueta_inicial = 1;
    // The size is read from the entry's index, never from its text.
    for (int i = 0; i < 18; ++i)
        cmbFonte->addItem(QString::number(6 + 0.5 * i, 'f', 1));

    connect(cmdImpEtq, &QPushButton::clicked, this, &frmEtiquetaRemetente::imprime_etiquetas);
    // The selection dialog lives on the stack, so it must stay modal: it is destroyed as soon as
    // this handler returns.
    connect(cmdSelEtq, &QPushButton::clicked, this, [this] {
        frmSelecaoEtiqueta selecao(this);
        ui::execModal(&selecao, [this] { ativacao(); });
    });
    connect(cmdAjuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::reject);
}

// Qt sends a show event each time the window is shown, so m_primeira limits the activation here to
// the first one. By then the constructor has filled cmbFonte, which ativacao needs in order to
// select an entry.
void frmEtiquetaRemetente::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_primeira) {
        m_primeira = false;
        ativacao();
    }
}

void frmEtiquetaRemetente::ativacao()
{
    envelopes::mostra_inicio(lblInicio,
        QStringLiteral("Para impressão de etiquetas, a impressão será iniciada a partir da primeira etiqueta da folha. "
                       "Para outra etiqueta, clique no botão Seleciona Etiqueta."),
        QStringLiteral("No caso de impressão de etiquetas, a impressão será iniciada na linha "));
    txtNome->setFocus();
    // Entry 1 is 6.5 points. It is set on every activation, so a size picked earlier goes back to
    // 6.5 when ativacao runs again.
    cmbFonte->setCurrentIndex(1);
}

// The first entry, index 0, gives 6.0 and the last, index 17, gives 14.5. With nothing selected
// the index is -1, which counts as 0 and gives 6.0. The formula must match the one that fills
// cmbFonte.
double frmEtiquetaRemetente::tamanho() const
{
    return 6 + 0.5 * std::max(0, cmbFonte->currentIndex());
}

void frmEtiquetaRemetente::imprime_etiquetas()
{
    // A name made only of spaces counts as missing. The trimming serves the check alone; the label
    // gets the text as typed.
    if (txtNome->text().trimmed().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Informe o destinatário para impressão."));
        widgets::focusField(txtNome);
        return;
    }
    // A blank quantity is caught here so that it gets its own message; read() below judges
    // whatever was typed.
    if (txtQtd->text().trimmed().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Informe a quantidade de etiquetas para impressão."));
        widgets::focusField(txtQtd);
        return;
    }
    // Refused before the printer dialog, so nothing is half-done.
    int quantas = 0;
    if (!txtQtd->read(&quantas))
        return;
    // The run has a fixed order: mantem_impressora before inicia, then the labels, then termina.
    // If inicia doesn't end ready, the method leaves without printing a label or calling termina.
    envelopes::CorridaEtiquetas corrida(tamanho(), true);
    corrida.mantem_impressora();
    if (!envelopes::pronto(corrida.inicia(this, Rotinas::wn_etiqueta_inicial)))
        return;
    // Taken from the boxes and not from the parameters, so changes made in the window reach the
    // labels but are not stored.
    const envelopes::Destinatario d{txtNome->text(),   txtEndereco->text(), txtBairro->text(),
                                    txtCidade->text(), txtEstado->text(),   txtCep->text()};
    // The same recipient goes out once per label: a quantity of 3 makes three calls, and the run
    // itself keeps track of the position on the sheet.
    for (int i = 0; i < quantas; ++i)
        corrida.imprime(d);
    if (!corrida.termina())
        envelopes::erro_impressora();
}
