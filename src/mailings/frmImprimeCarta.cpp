/*
 * Prints the form letters of a monthly run, either for the selected recipient or for the whole
 * list. The constructor takes the kind of run from Rotinas, builds the window, loads the cartas
 * row and then opens the list of recipients. imprime turns the selection and the radio buttons
 * into a letter query and a dtrCarta report, and passes both to the report window. The list and
 * the letters come from separate queries, tied together by the kind, the month and the year.
 */
#include "frmImprimeCarta.h"
#include "envelopes/controles_envelope.h"

#include "cartas.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "dtrCartas.h"
#include "envelopes/selecao_envio.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "shell/dtrAniversario.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel *pergunta(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-style: italic; color: blue;"));
    return l;
}

// Radio buttons with the same parent exclude one another, so pai decides the group. The footer
// pair and the date pair sit in different boxes and are therefore chosen independently.
QRadioButton *opcao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *o = new QRadioButton(texto, pai);
    o->setObjectName(QString::fromLatin1(nome));
    return o;
}

} // namespace

frmImprimeCarta::frmImprimeCarta(QWidget *parent)
    : QDialog(parent)
    , m_tipo(Rotinas::wc_tipo_envio)
{
    setObjectName(QStringLiteral("frmImprimeCarta"));
    setWindowTitle(QStringLiteral("Imprime Cartas"));
    // The list gets the window's own copy of the kind, so a later change to Rotinas::wc_tipo_envio
    // does not affect a window already open.
    lista = new envelopes::ListaEnvio(this, m_tipo);
    dtaCartas = new db::DataControl(this);
    dtaCartas->setObjectName(QStringLiteral("dtaCartas"));

    auto *raiz = new QHBoxLayout(this);
    raiz->addWidget(lista->dbgClientes, 1);
    auto *direita = new QVBoxLayout;
    raiz->addLayout(direita, 1);
    direita->addWidget(lista->fraDadosCliente);

    auto *fraRodape = new QGroupBox(QStringLiteral("Rodapé"), this);
    fraRodape->setObjectName(QStringLiteral("Frame1"));
    auto *vr = new QVBoxLayout(fraRodape);
    vr->addWidget(pergunta(fraRodape, QStringLiteral("Imprimir rodapé com dados da corretora na carta ?")));
    auto *hr = new QHBoxLayout;
    optSim = opcao(fraRodape, "optSim", QStringLiteral("Sim. Imprimir rodapé."));
    optNao = opcao(fraRodape, "optNao", QStringLiteral("Não. Carta sem rodapé."));
    optSim->setChecked(true);
    hr->addWidget(optSim);
    hr->addWidget(optNao);
    vr->addLayout(hr);
    direita->addWidget(fraRodape);

    fraEmissao = new QGroupBox(this);
    fraEmissao->setObjectName(QStringLiteral("fraEmissao"));
    auto *ve = new QVBoxLayout(fraEmissao);
    ve->addWidget(pergunta(fraEmissao, QStringLiteral("Usar como data de emissão da carta:")));
    auto *he = new QHBoxLayout;
    optDataDia = opcao(fraEmissao, "optDataDia", QStringLiteral("Data de hoje."));
    optDataAniver = opcao(fraEmissao, "optDataAniver", QStringLiteral("Data de Aniversário."));
    optDataDia->setChecked(true);
    he->addWidget(optDataDia);
    he->addWidget(optDataAniver);
    ve->addLayout(he);
    direita->addWidget(fraEmissao);
    // Only birthday letters offer a choice of date. For the other kinds the box stays hidden with
    // optDataDia checked, so imprime asks for today's date.
    fraEmissao->setVisible(m_tipo == QLatin1String("Aniversario"));

    auto *aviso = new QLabel(QStringLiteral("Atenção! Configure o tipo de papel de sua impressora como A4."), this);
    aviso->setObjectName(QStringLiteral("Label12"));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
    direita->addWidget(aviso);

    auto *linha = new QHBoxLayout;
    auto botao = [this, linha](const char *nome, const QString &texto) {
        auto *b = envelopes::botao(this, QString::fromLatin1(nome), texto);
        b->setMinimumHeight(widgets::twipsToPixels(1035));
        linha->addWidget(b);
        return b;
    };
    auto *cmdImprime = botao("cmdImprime", QStringLiteral("Imprimir Selecionado"));
    auto *cmdImprimeTodos = botao("cmdImprimeTodos", QStringLiteral("Imprimir Todos"));
    auto *cmdAjuda = botao("cmdAjuda", QStringLiteral("Ajuda"));
    linha->addStretch(1);
    auto *cmdSair = botao("cmdSair", QStringLiteral("Voltar"));
    direita->addLayout(linha);
    direita->addStretch(1);

    auto *fraHelp = new QGroupBox(QStringLiteral("Helps"), this);
    fraHelp->setObjectName(QStringLiteral("Frame3"));
    fraHelp->hide();
    // The order matters: entry i goes into the box txtHelp(i + 1), and the Ajuda button finds its
    // box by that number. "Aniversario" maps to 2, so it reads txtHelp2 and opens topic 1024.
    const char *const topicos[] = {"84", "1024", "1034", "1044"};
    for (int i = 0; i < 4; ++i) {
        auto *t = new QLineEdit(QString::fromLatin1(topicos[i]), fraHelp);
        t->setObjectName(QStringLiteral("txtHelp%1").arg(i + 1));
    }

    connect(cmdImprime, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(cmdImprimeTodos, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(cmdAjuda, &QPushButton::clicked, this, [this, fraHelp] {
        static const QHash<QString, int> caixa{{QStringLiteral("Renovacao"), 1}, {QStringLiteral("Aniversario"), 2},
                                               {QStringLiteral("Licenciamento"), 3}, {QStringLiteral("CNH"), 4}};
        // A kind not in the table gives 0, and the button then does nothing.
        if (const int n = caixa.value(m_tipo, 0))
            Rotinas::mostra_ajuda(fraHelp->findChild<QLineEdit *>(QStringLiteral("txtHelp%1").arg(n))->text());
    });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::reject);

    QString erro;
    dtaCartas->setDatabaseName(Rotinas::wc_caminho_dados);
    dtaCartas->setRecordSource(QStringLiteral("Select * from cartas"));
    // The list is opened only once the cartas row has been read, so at most one error is reported,
    // the first.
    if (!dtaCartas->refresh())
        erro = dtaCartas->lastError();
    else
        lista->abre(envelopes::consulta_envio(m_tipo, Rotinas::wn_mes, Rotinas::wn_ano, envelopes::JanelaEnvio::Cartas),
                    &erro);
    if (!erro.isEmpty())
        ui::erroLeitura(this, erro);
}

// Sets up the grid on the first show only; later show events leave it as it is.
void frmImprimeCarta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_primeira) {
        m_primeira = false;
        lista->configura_grid();
    }
}

void frmImprimeCarta::imprime(bool todos)
{
    db::DataControl *d = lista->dtaClientes;
    // The current row matters only when a single letter is wanted, so linha_atual is not called
    // when printing all.
    if (lista->vazia() || (!todos && !lista->linha_atual(this)))
        return;
    // Stays null when printing all, which consulta_carta takes as the whole run.
    QVariant chave;
    if (!todos) {
        // Kinds that join the policies are keyed by policy, because a client with two policies in
        // the run has two rows and the client's code would not tell them apart. The others are
        // keyed by client.
        chave = d->value(envelopes::junta_seguros(m_tipo) ? QStringLiteral("codigo_seguro") : QStringLiteral("codigo"));
        // No key would print the whole run.
        if (chave.isNull())
            return;
    }
    // Has to come before the query is built, since the month line is passed to it as a value.
    if (m_tipo == QLatin1String("Licenciamento"))
        Rotinas::wc_mes_licenciamento = cartas::mes_licenciamento();
    // The month and year are read from Rotinas again here, while the list was loaded with those
    // set when the window opened. They must not change in between, or the letters would no longer
    // match the list.
    const envelopes::Consulta c = cartas::consulta_carta(
        m_tipo, Rotinas::wn_mes, Rotinas::wn_ano, chave,
        optDataAniver->isChecked() ? cartas::Emissao::Aniversario : cartas::Emissao::Hoje, ui::hoje(),
        Rotinas::wc_mes_licenciamento);
    // Without a query there is nothing to print, so the report is not built.
    if (c.sql.isEmpty())
        return;
    // Only the margin code is read from dtaCartas, from the column that colunas names for this
    // kind; the report's other texts come through the query.
    const dtrCarta carta(m_tipo, optSim->isChecked(), dtaCartas->text(cartas::colunas(m_tipo).margem));
    relatorio_mensal::mostra(this, carta, c.sql, c.valores);
}
