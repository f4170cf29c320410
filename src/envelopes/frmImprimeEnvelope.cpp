/*
 * Builds the envelope window in one of two shapes, chosen by the send type: "Normal" offers single
 * envelopes, labels and a typed recipient, while other types offer the selected client or the
 * whole list. A single print takes the current row, lets escolhe_endereco fill destinatario,
 * stores the print mode with grava_modo, and then runs inicia, imprime and termina in that order.
 * The address and typed-recipient dialogs answer through the public fields wl_confirmaendereco,
 * wn_pegaendereco and destinatario. The starting label lives in the Rotinas globals, which the
 * constructor resets.
 */
#include "frmImprimeEnvelope.h"

#include "shell/parametros.h"

#include "clients/frmBuscaCliente2.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "controles_envelope.h"
#include "frmEnvelopeAvulso.h"
#include "frmPegaEndereco.h"
#include "frmSelecaoEtiqueta.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "selecao_envio.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using envelopes::botao;

namespace {

QRadioButton *opcao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *o = new QRadioButton(texto, pai);
    o->setObjectName(nome);
    return o;
}

} // namespace

// The send type is copied from the global once, so title, buttons, query and help topic stay in
// step with each other if the global changes while the window is open.
frmImprimeEnvelope::frmImprimeEnvelope(QWidget *parent)
    : QDialog(parent)
    , m_tipo(Rotinas::wc_tipo_envio)
{
    setObjectName(QStringLiteral("frmImprimeEnvelope"));
    const bool normal = m_tipo == QLatin1String("Normal");
    // Types missing from this table, "Normal" among them, get the general title given as the
    // default below.
    static const QHash<QString, QString> titulos{{QStringLiteral("Aniversario"), QStringLiteral("Imprime Envelopes Aniversário")},
                                                 {QStringLiteral("Renovacao"), QStringLiteral("Imprime Envelopes Renovação")},
                                                 {QStringLiteral("Licenciamento"), QStringLiteral("Imprime Envelopes Licenciamento")},
                                                 {QStringLiteral("CNH"), QStringLiteral("Imprime Envelopes Vencimento CNH")}};
    setWindowTitle(titulos.value(m_tipo, QStringLiteral("Imprime Envelopes/Etiquetas")));

    lista = new envelopes::ListaEnvio(this, m_tipo);
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(lista->dbgClientes, 1);
    auto *direita = new QVBoxLayout;
    direita->addWidget(lista->fraDadosCliente);

    QString erro;
    // A failed load is reported but does not stop construction. The same erro string is used again
    // when the list is opened further down.
    if (!m_motor.carrega(&erro))
        ui::erroLeitura(this, erro);
    m_tipoEnvelope = envelopes::monta_tipo_envelope(this, &m_motor);
    direita->addWidget(m_tipoEnvelope.frame);

    auto *Frame1 = new QGroupBox(QStringLiteral(" Tipo de Impressão "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *v1 = new QVBoxLayout(Frame1);
    optTipo1 = opcao(Frame1, QStringLiteral("optTipo1"), QStringLiteral("Diretamente na impressora padrão."));
    optTipo2 = opcao(Frame1, QStringLiteral("optTipo2"), QStringLiteral("Seleciona impressora antes de imprimir."));
    v1->addWidget(optTipo1);
    v1->addWidget(optTipo2);
    direita->addWidget(Frame1);
    auto *Label12 = new QLabel(QStringLiteral("Atenção! Configure o tipo de papel de sua impressora como A4."), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    direita->addWidget(Label12);
    lblInicio = new QLabel(this);
    lblInicio->setObjectName(QStringLiteral("lblInicio"));
    lblInicio->setWordWrap(true);
    direita->addWidget(lblInicio);
    direita->addStretch(1);
    topo->addLayout(direita, 1);
    raiz->addLayout(topo, 1);

    cmdImprime = botao(this, QStringLiteral("cmdImprime"),
                       normal ? QStringLiteral("Imprimir Envelope") : QStringLiteral("Imprime Selecionado"));
    auto *cmdImprimeTodos = botao(this, QStringLiteral("cmdImprimeTodos"), QStringLiteral("Imprime Todos"));
    auto *cmdBusca = botao(this, QStringLiteral("cmdBusca"), QStringLiteral("Busca Cliente"));
    auto *cmdAvulso = botao(this, QStringLiteral("cmdAvulso"), QStringLiteral("Envelope Avulso"));
    auto *cmdImpEtq = botao(this, QStringLiteral("cmdImpEtq"), QStringLiteral("Imprimir Etiqueta"));
    auto *cmdSelEtq = botao(this, QStringLiteral("cmdSelEtq"), QStringLiteral("Seleciona Etiqueta"));
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = botao(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    auto *linha = new QHBoxLayout;
    // A button left out of the chosen row still belongs to the dialog but to no layout, so it has
    // to be hidden below or it would be drawn over the other controls.
    const QList<QPushButton *> ordem = normal
        ? QList<QPushButton *>{cmdImprime, cmdBusca, cmdAvulso, cmdImpEtq, cmdSelEtq, cmdAjuda}
        : QList<QPushButton *>{cmdImprime, cmdImprimeTodos, cmdAjuda};
    for (QPushButton *b : ordem)
        linha->addWidget(b);
    linha->addStretch(1);
    linha->addWidget(cmdSair);
    raiz->addLayout(linha);
    for (QPushButton *b : {cmdBusca, cmdAvulso, cmdImpEtq, cmdSelEtq})
        b->setVisible(normal);
    cmdImprimeTodos->setVisible(!normal);
    lblInicio->setVisible(normal);

    // The hidden group keeps the help topics in fields named txtHelp1 to txtHelp5, which the help
    // button finds by name. The order of the topics must therefore match the numbers in its table.
    auto *fraHelp = new QGroupBox(this);
    fraHelp->setObjectName(QStringLiteral("fraHelp"));
    fraHelp->hide();
    const char *const topicos[] = {"83", "1023", "1033", "1043", "122"};
    for (int i = 0; i < 5; ++i) {
        auto *t = new QLineEdit(QString::fromLatin1(topicos[i]), fraHelp);
        t->setObjectName(QStringLiteral("txtHelp%1").arg(i + 1));
    }

    // The query is built from the type, month and year. A failed read is reported and the rest of
    // the setup still runs, so the buttons are connected either way.
    if (!lista->abre(envelopes::consulta_envio(m_tipo, Rotinas::wn_mes, Rotinas::wn_ano, envelopes::JanelaEnvio::Envelopes),
                     &erro))
        ui::erroLeitura(this, erro);
    // A new window starts again at the first label; a position chosen in an earlier window is not
    // carried over.
    Rotinas::wn_linha_etiqueta = 1;
    Rotinas::wn_coluna_etiqueta = 1;
    Rotinas::wn_etiqueta_inicial = 1;
    // The value is kept as it was read, because grava_modo later compares against it. "1" checks
    // optTipo1; other values, including null, check optTipo2.
    m_modoLido = m_motor.parametros().value(QStringLiteral("selectimp"));
    (m_modoLido.toString() == QLatin1String("1") ? optTipo1 : optTipo2)->setChecked(true);

    connect(cmdImprime, &QPushButton::clicked, this, &frmImprimeEnvelope::imprime_selecionado);
    connect(cmdImprimeTodos, &QPushButton::clicked, this, &frmImprimeEnvelope::imprime_todos);
    connect(cmdImpEtq, &QPushButton::clicked, this, &frmImprimeEnvelope::imprime_etiqueta);
    connect(cmdAvulso, &QPushButton::clicked, this, &frmImprimeEnvelope::envelope_avulso);
    connect(cmdBusca, &QPushButton::clicked, this, [this] {
        // Set before the search dialog is constructed, so the value is already in place when its
        // constructor runs.
        Rotinas::wn_origem_busca = 2;
        frmBuscaCliente2 busca(this);
        ui::execModal(&busca, [this] { ativacao(); });
    });
    connect(cmdSelEtq, &QPushButton::clicked, this, [this] {
        if (lista->vazia())
            return;
        frmSelecaoEtiqueta selecao(this);
        ui::execModal(&selecao, [this] { ativacao(); });
    });
    connect(cmdAjuda, &QPushButton::clicked, this, [this, fraHelp] {
        static const QHash<QString, int> caixa{{QStringLiteral("Renovacao"), 1}, {QStringLiteral("Aniversario"), 2},
                                               {QStringLiteral("Licenciamento"), 3}, {QStringLiteral("CNH"), 4}};
        // "CNH" gives 4 and so the topic in txtHelp4, "1043". A type not in the table, such as
        // "Normal", gives 5 and so "122".
        const int n = caixa.value(m_tipo, 5);
        Rotinas::mostra_ajuda(fraHelp->findChild<QLineEdit *>(QStringLiteral("txtHelp%1").arg(n))->text());
    });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::reject);
}

frmImprimeEnvelope::~frmImprimeEnvelope() = default;

// A dialog can receive several show events; m_primeira limits this call of ativacao to the first.
// Later calls come from the callbacks given to execModal.
void frmImprimeEnvelope::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_primeira) {
        m_primeira = false;
        ativacao();
    }
}

void frmImprimeEnvelope::ativacao()
{
    lista->configura_grid();
    // The first text is complete and fits a start at the first label. The second stops after "na
    // linha ", leaving room for the chosen position.
    envelopes::mostra_inicio(lblInicio,
        QStringLiteral("No caso de impressão de etiquetas, a impressão será iniciada a partir da primeira etiqueta da "
                       "folha. Para selecionar outra etiqueta, clique no botão Seleciona Etiqueta, abaixo."),
        QStringLiteral("No caso de impressão de etiquetas, a impressão será iniciada na linha "));
}

int frmImprimeEnvelope::tipo() const
{
    return m_tipoEnvelope.tipo();
}

// Asks which street address to use when the client has both; false when
// the user cancelled.
bool frmImprimeEnvelope::escolhe_endereco()
{
    db::DataControl *d = lista->dtaClientes;
    if (!lista->linha_atual(this))
        return false;
    // 1 means the residential address and other values the commercial one. It is reset for each
    // print, so an earlier choice does not carry over.
    wn_pegaendereco = 1;
    const bool ambos = envelopes::preenchido(d->value(QStringLiteral("endereco")))
        && envelopes::preenchido(d->value(QStringLiteral("oendereco")));
    if (ambos) {
        // Cleared before the dialog opens, so closing it without confirming leaves false and
        // counts as a cancel.
        wl_confirmaendereco = false;
        frmPegaEndereco pega(this);
        ui::execModal(&pega);
        if (!wl_confirmaendereco)
            return false;
        destinatario = wn_pegaendereco == 1 ? envelopes::endereco_residencial(*d) : envelopes::Endereco_Comercial(*d);
    } else {
        // With at most one address filled there is nothing to ask. The residential one is used if
        // present, otherwise the commercial one, even when that is blank too.
        wl_confirmaendereco = true;
        destinatario = envelopes::preenchido(d->value(QStringLiteral("endereco"))) ? envelopes::endereco_residencial(*d)
                                                                                     : envelopes::Endereco_Comercial(*d);
    }
    // The name is set last because the assignments above replace the whole recipient.
    destinatario.nome = d->text(QStringLiteral("Nome do Cliente"));
    return true;
}

// The print mode is remembered for the next opening.
void frmImprimeEnvelope::grava_modo()
{
    // A mode another workstation stored since this window read it is kept,
    // and said; the print goes on in the mode chosen here.
    db::Connection c(Rotinas::wc_caminho_dados);
    const QString modo = optTipo1->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    // The snapshot pairs the column with the value this window last read, which is how grava_linha
    // can tell that another workstation has changed it.
    const db::RowSnapshot lido{QStringLiteral("parametros"), QStringLiteral("rowid"), {}, {QStringLiteral("selectimp")},
                               {m_modoLido}, true, false, {}};
    QString erro;
    bool outraEstacao = false;
    // Each outcome settles what the next print compares against: the mode just written, the value
    // another workstation stored, or, after a database error, the old value unchanged.
    if (parametros::grava_linha(c, lido, {{QStringLiteral("selectimp"), modo}},
                                QStringLiteral("O modo de impressão foi alterado"), &erro, &outraEstacao)) {
        m_modoLido = modo;
    } else if (outraEstacao) {
        ui::recusaOutraEstacao(this, erro);
        // Read again so that the next print compares with what is stored now; with the old value
        // it would be refused again for the same change.
        m_modoLido = c.scalar(QStringLiteral("select selectimp from parametros"));
    } else {
        ui::erroBanco(this, erro);
    }
}

void frmImprimeEnvelope::conclui(bool ok)
{
    if (!ok)
        envelopes::erro_impressora();
}

void frmImprimeEnvelope::imprime_selecionado()
{
    if (lista->vazia() || !escolhe_endereco())
        return;
    // The mode is stored before the job starts, so it is remembered even if inicia does not go
    // ahead. A refused or failed write does not stop the print.
    grava_modo();
    if (!envelopes::pronto(m_motor.inicia(this, tipo(), optTipo2->isChecked())))
        return;
    m_motor.imprime(destinatario);
    conclui(m_motor.termina());
}

void frmImprimeEnvelope::imprime_etiqueta()
{
    if (lista->vazia() || !escolhe_endereco())
        return;
    grava_modo();
    // The run is local, so each click starts a fresh one at the label held in wn_etiqueta_inicial.
    // The print mode is stored here too, though inicia does not receive it.
    envelopes::CorridaEtiquetas corrida;
    if (!envelopes::pronto(corrida.inicia(this, Rotinas::wn_etiqueta_inicial)))
        return;
    corrida.imprime(destinatario);
    conclui(corrida.termina());
}

void frmImprimeEnvelope::imprime_todos()
{
    if (lista->vazia())
        return;
    // The whole run asks for no address and does not store the print mode; the option checked now
    // applies to this run alone.
    if (!envelopes::pronto(m_motor.inicia(this, tipo(), optTipo2->isChecked())))
        return;
    // termina is reached only when the list reports that the run went through; otherwise the
    // method ends without it.
    if (lista->imprime_todos(this, m_motor, QStringLiteral("Imprimindo os envelopes...")))
        conclui(m_motor.termina());
}

void frmImprimeEnvelope::envelope_avulso()
{
    // No check for an empty list is needed, since the recipient comes from the dialog through
    // destinatario. The flag starts false so that closing the dialog prints nothing.
    wl_confirmaendereco = false;
    frmEnvelopeAvulso avulso(this);
    ui::execModal(&avulso);
    if (!wl_confirmaendereco)
        return;
    if (!envelopes::pronto(m_motor.inicia(this, tipo(), optTipo2->isChecked())))
        return;
    m_motor.imprime(destinatario);
    conclui(m_motor.termina());
}
