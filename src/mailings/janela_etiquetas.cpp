/*
 * Shows a list of recipients and prints a label for them, starting at a chosen place on the sheet.
 * A derived window builds on the constructor and calls carrega() to open the list and put the
 * start back to the first label. The first show then sets up the grid and the text about the
 * start, and choosing another start repeats that step. The start lives in globals of Rotinas,
 * shared with the printing, and not in the window.
 */
#include "janela_etiquetas.h"
#include "envelopes/controles_envelope.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "envelopes/envelope.h"
#include "envelopes/frmSelecaoEtiqueta.h"
#include "envelopes/selecao_envio.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *aviso(QWidget *pai, const QString &nome, const QString &texto, const QString &cor)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(cor));
    return l;
}

} // namespace

// Buttons and labels belong to the dialog, while the grid and the client frame come from the
// ListaEnvio made first; the layout below uses its widgets, so it must exist by then.
JanelaEtiquetas::JanelaEtiquetas(QWidget *parent, const QString &nome, const QString &tipo)
    : QDialog(parent)
{
    setObjectName(nome);
    lista = new envelopes::ListaEnvio(this, tipo);
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(lista->dbgClientes, 1);
    auto *direita = new QVBoxLayout;
    direita->addWidget(lista->fraDadosCliente);
    // The mailing's total shows whatever the list holds, also when it is
    // empty and the client frame is hidden.
    if (tipo == QLatin1String("Mala"))
        direita->addWidget(lista->lblinfo1);
    direita->addWidget(aviso(this, QStringLiteral("Label2"),
                             QStringLiteral("Utilizar etiquetas com 25,4 mm de altura por 66,7 mm de largura. 10 linhas "
                                            "por 3 colunas, códigos PIMACO número 6080,6180,6280 ou 62580."),
                             QStringLiteral("navy")));
    direita->addWidget(aviso(this, QStringLiteral("Label12"),
                             QStringLiteral("Atenção! Configure o tipo de papel de sua impressora como A4."),
                             QStringLiteral("red")));
    lblInicio = new QLabel(this);
    lblInicio->setObjectName(QStringLiteral("lblInicio"));
    lblInicio->setWordWrap(true);
    direita->addWidget(lblInicio);
    direita->addStretch(1);
    topo->addLayout(direita, 1);
    raiz->addLayout(topo, 1);

    auto *cmdImprimeTodos = envelopes::botao(this, QStringLiteral("cmdImprimeTodos"), QStringLiteral("Imprimir"));
    auto *cmdSelecionaEtq = envelopes::botao(this, QStringLiteral("cmdSelecionaEtq"), QStringLiteral("Selecionar Início"));
    auto *cmdAjuda = envelopes::botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = envelopes::botao(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    auto *linha = new QHBoxLayout;
    linha->addWidget(cmdImprimeTodos);
    linha->addWidget(cmdSelecionaEtq);
    linha->addWidget(cmdAjuda);
    linha->addStretch(1);
    linha->addWidget(cmdSair);
    raiz->addLayout(linha);

    connect(cmdImprimeTodos, &QPushButton::clicked, this, &JanelaEtiquetas::imprime_todos);
    connect(cmdSelecionaEtq, &QPushButton::clicked, this, &JanelaEtiquetas::seleciona_inicio);
    // The topic is asked for at the click. topico_ajuda() is pure virtual and could not be called
    // while this constructor runs, before the derived part exists.
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(topico_ajuda()); });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::reject);
}

bool JanelaEtiquetas::carrega(const envelopes::Consulta &consulta)
{
    QString erro;
    const bool ok = lista->abre(consulta, &erro);
    if (!ok)
        ui::erroLeitura(this, erro);
    Rotinas::wn_linha_etiqueta = 1;
    Rotinas::wn_coluna_etiqueta = 1;
    Rotinas::wn_etiqueta_inicial = 1;
    return ok;
}

void JanelaEtiquetas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Just the first show sets things up; later ones leave the grid and the text alone.
    if (m_primeira) {
        m_primeira = false;
        ativacao();
    }
}

void JanelaEtiquetas::ativacao()
{
    lista->configura_grid();
    envelopes::mostra_inicio(lblInicio,
        QStringLiteral("A impressão será iniciada a partir da primeira etiqueta da folha. Para selecionar outra "
                       "etiqueta, clique no botão Selecionar Início, abaixo."),
        QStringLiteral("A impressão será iniciada na linha "));
}

void JanelaEtiquetas::seleciona_inicio()
{
    if (lista->vazia())
        return;
    frmSelecaoEtiqueta selecao(this);
    // ativacao() is passed along so that the text about the start can be written again after the
    // choice.
    ui::execModal(&selecao, [this] { ativacao(); });
}

void JanelaEtiquetas::imprime_todos()
{
    if (lista->vazia())
        return;
    envelopes::CorridaEtiquetas corrida;
    corrida.mantem_impressora();
    // Nothing is printed unless the run could begin; the start is read from the global here, at
    // the moment of printing.
    if (!envelopes::pronto(corrida.inicia(this, Rotinas::wn_etiqueta_inicial)))
        return;
    // A list that did not print through returns without termina(), so the printer error below
    // speaks just for a run that failed at its end.
    if (!lista->imprime_todos(this, corrida, QStringLiteral("Imprimindo as etiquetas...")))
        return;
    if (!corrida.termina())
        envelopes::erro_impressora();
}
