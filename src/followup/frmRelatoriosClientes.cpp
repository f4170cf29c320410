/*
 * Builds a dialog that turns a choice of clients into a printed report. The constructor lays out
 * the controls, wires them and reads the three registers whose names and codes fill the combos.
 * The population chosen decides whether the producer, insurer and line filters can be used; the
 * city and profession filters stay open to all five populations. On printing, imprime checks the
 * two text filters, filtros gathers the controls into one structure, and
 * seguimento::selecao_clientes turns that into a condition text with its values, which go to the
 * report together.
 */
#include "frmRelatoriosClientes.h"

#include "clients/consultas_clientes.h"
#include "clients/controles.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/widgets/appearance.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "relatorios_seguimento.h"
#include "shell/dtrAniversario.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using controles::botao;
using controles::rotulo;

namespace {

QRadioButton *opcao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *o = new QRadioButton(texto, parent);
    o->setObjectName(nome);
    return o;
}

QLabel *explicacao(QWidget *parent, const QString &texto)
{
    auto *l = rotulo(parent, texto);
    l->setStyleSheet(QStringLiteral("color: blue;"));
    l->setWordWrap(true);
    l->setContentsMargins(20, 0, 0, 4);
    return l;
}

QComboBox *lista(QWidget *parent, const QString &nome, bool visivel)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->setMinimumContentsLength(18);
    // Both calls pass false. Hiding the combo explicitly keeps it hidden when the dialog opens,
    // since Qt shows a parent's children unless they were hidden on purpose.
    c->setVisible(visivel);
    return c;
}

} // namespace

frmRelatoriosClientes::frmRelatoriosClientes(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRelatoriosClientes"));
    setWindowTitle(QStringLiteral("Relatórios de Clientes"));
    // A height of 0 leaves the layout's minimum to decide it when the dialog is shown.
    resize(640, 0);

    dtaProdutores = new db::DataControl(this);
    dtaProdutores->setObjectName(QStringLiteral("dtaProdutores"));
    dtaSeguradoras = new db::DataControl(this);
    dtaSeguradoras->setObjectName(QStringLiteral("dtaSeguradoras"));
    dtaRamos = new db::DataControl(this);
    dtaRamos->setObjectName(QStringLiteral("dtaRamos"));

    auto *principal = new QVBoxLayout(this);
    auto *populacoes = new QButtonGroup(this);
    // Each entry holds the address of a member, then its object name, caption and explanation. The
    // addresses let the loop below create the button and store it in the member, and the order
    // here is the order on screen.
    const std::pair<QRadioButton **, std::array<const char *, 3>> opcoes[] = {
        {&optTodos, {"optTodos", "Todos os Clientes Cadastrados",
                     "Relatório de todos os clientes independente se tem ou não seguros cadastrados."}},
        {&optTodosInativos, {"optTodosInativos", "Todos os Clientes Inativos",
                             "Relatório apenas dos clientes que tem seguros inativos ou que não tem nenhum seguro na corretora."}},
        {&optFiltroTodos, {"optFiltroTodos", "Todos os Clientes (com seguros cadastrados)",
                           "Relatório dos clientes que tem seguros ativos ou inativos de acordo com filtro escolhido."}},
        {&optFiltroAtivos, {"optFiltroAtivos", "Clientes Ativos (com seguros cadastrados)",
                            "Relatório apenas dos clientes que tem seguros ativos de acordo com filtro escolhido."}},
        {&optFiltroInativos, {"optFiltroInativos", "Clientes Inativos  (com seguros cadastrados)",
                              "Relatório apenas dos clientes que tem seguros inativos de acordo com filtro escolhido."}},
    };
    for (const auto &[membro, textos] : opcoes) {
        *membro = opcao(this, QString::fromLatin1(textos[0]), QString::fromUtf8(textos[1]));
        // One exclusive group for the five: checking one unchecks the one before, so a switch
        // sends two toggled signals, one with false and one with true.
        populacoes->addButton(*membro);
        principal->addWidget(*membro);
        principal->addWidget(explicacao(this, QString::fromUtf8(textos[2])));
    }
    // Checked before the toggled signals are connected, so this does not call desabilita_filtros;
    // the constructor calls it itself further down.
    optTodos->setChecked(true);

    auto *filtros = new QGridLayout;
    // Builds one register filter: a check box, the names and a hidden combo with their codes. The
    // three come back through the pointer references, so the members are set only once this has
    // run. The codes combo is left out of the layout since it just carries data.
    auto registro = [&](const QString &titulo, QCheckBox *&chk, QComboBox *&nomes, const QString &nomeNomes,
                        QComboBox *&codigos, const QString &nomeCodigos, int coluna) {
        auto *f = new QGroupBox(titulo, this);
        auto *l = new QHBoxLayout(f);
        chk = new QCheckBox(QStringLiteral("Filtro"), f);
        nomes = lista(f, nomeNomes, false);
        widgets::keepRoomWhenHidden(nomes);
        codigos = lista(f, nomeCodigos, false);
        l->addWidget(chk);
        l->addWidget(nomes, 1);
        QComboBox *n = nomes;
        connect(chk, &QCheckBox::toggled, n, &QWidget::setVisible);
        filtros->addWidget(f, 0, coluna);
    };
    registro(QStringLiteral(" Produtor "), chkProdutor, cmbProdutores, QStringLiteral("cmbProdutores"), cmbCProdutores,
             QStringLiteral("cmbCProdutores"), 0);
    registro(QStringLiteral(" Seguradora "), chkSeguradora, cmbSeguradoras, QStringLiteral("cmbSeguradoras"), cmbCSeguradoras,
             QStringLiteral("cmbCSeguradoras"), 1);
    registro(QStringLiteral(" Ramo "), chkRamo, cmbRamos, QStringLiteral("cmbRamos"), cmbCRamos, QStringLiteral("cmbCRamos"), 2);
    chkProdutor->setObjectName(QStringLiteral("chkProdutor"));
    chkSeguradora->setObjectName(QStringLiteral("chkSeguradora"));
    chkRamo->setObjectName(QStringLiteral("chkRamo"));

    // Returns the row instead of placing it, because the city box adds its address options below
    // it and the profession box a stretch.
    auto texto = [this](QGroupBox *f, QCheckBox *&chk, const QString &nomeChk, QLineEdit *&caixa, const QString &nomeCaixa) {
        auto *l = new QHBoxLayout;
        chk = new QCheckBox(QStringLiteral("Filtro"), f);
        chk->setObjectName(nomeChk);
        caixa = new QLineEdit(f);
        caixa->setObjectName(nomeCaixa);
        widgets::maxChars(caixa, 30);
        widgets::enterMovesNext(caixa);
        l->addWidget(chk);
        l->addWidget(caixa, 1);
        QLineEdit *c = caixa;
        connect(chk, &QCheckBox::toggled, c, &QWidget::setVisible);
        return l;
    };
    auto *fraCidade = new QGroupBox(QStringLiteral("Cidade"), this);
    auto *lc = new QVBoxLayout(fraCidade);
    lc->addLayout(texto(fraCidade, chkCidade, QStringLiteral("chkCidade"), txtCidade, QStringLiteral("txtCidade")));
    // These options have the city box as parent, so Qt keeps them exclusive among themselves and
    // apart from the five populations.
    optCidadeTodas = opcao(fraCidade, QStringLiteral("optCidadeTodas"), QStringLiteral("Considerar endereço residencial e comercial"));
    optCidadeResidencial = opcao(fraCidade, QStringLiteral("optCidadeResidencial"), QStringLiteral("Considerar somente endereço residencial"));
    optCidadeComercial = opcao(fraCidade, QStringLiteral("optCidadeComercial"), QStringLiteral("Considerar somente endereço comercial"));
    for (QRadioButton *o : {optCidadeTodas, optCidadeResidencial, optCidadeComercial})
        lc->addWidget(o);
    optCidadeTodas->setChecked(true);
    filtros->addWidget(fraCidade, 1, 0, 1, 2);
    auto *fraProfissao = new QGroupBox(QStringLiteral("Profissão"), this);
    auto *lp = new QVBoxLayout(fraProfissao);
    lp->addLayout(texto(fraProfissao, chkProfissao, QStringLiteral("chkProfissao"), txtProfissao, QStringLiteral("txtProfissao")));
    lp->addStretch();
    filtros->addWidget(fraProfissao, 1, 2);
    principal->addLayout(filtros);

    chkExibeCodigo = new QCheckBox(QStringLiteral("Exibir Código do Cliente no Relatório"), this);
    chkExibeCodigo->setObjectName(QStringLiteral("chkExibeCodigo"));
    principal->addWidget(chkExibeCodigo);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    auto *cmdImprime = botao(this, QStringLiteral("cmdImprime"), QStringLiteral("Imprimir"));
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdCancela = botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    for (QPushButton *b : {cmdImprime, cmdAjuda, cmdCancela})
        botoes->addWidget(b);
    principal->addLayout(botoes);
    txtHelp = new QLineEdit(QStringLiteral("74"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    // Only the signal with true acts, so a click runs the handler of the option chosen and not
    // also that of the option being left.
    for (QRadioButton *o : {optTodos, optTodosInativos})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                desabilita_filtros();
        });
    // Going from one filtered population to another keeps the filters already checked, since
    // habilita_filtros only enables.
    for (QRadioButton *o : {optFiltroTodos, optFiltroAtivos, optFiltroInativos})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                habilita_filtros();
        });
    connect(cmdImprime, &QPushButton::clicked, this, &frmRelatoriosClientes::imprime);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);

    // Matches the filters to optTodos, which was checked before its signal had a receiver.
    desabilita_filtros();
    dtaProdutores->setRecordSource(QStringLiteral("select * from produtores order by nome collate ptbr"));
    dtaSeguradoras->setRecordSource(QStringLiteral("select * from seguradoras order by nome collate ptbr"));
    dtaRamos->setRecordSource(QStringLiteral("select * from ramos order by ramo collate ptbr"));
    // Read last, when the window is complete. The first register that fails shows its error and
    // ends the constructor, so carrega_combos is skipped and the combos stay empty.
    for (db::DataControl *d : {dtaProdutores, dtaSeguradoras, dtaRamos}) {
        if (!d->setDatabaseName(Rotinas::wc_caminho_dados) || !d->refresh()) {
            ui::erroLeitura(this, d->lastError());
            return;
        }
    }
    carrega_combos();
}

void frmRelatoriosClientes::carrega_combos()
{
    widgets::fillComboPair(cmbSeguradoras, cmbCSeguradoras, dtaSeguradoras, QStringLiteral("nome"), QStringLiteral("codigo"));
    widgets::fillComboPair(cmbProdutores, cmbCProdutores, dtaProdutores, QStringLiteral("nome"), QStringLiteral("codigo"));
    widgets::fillComboPair(cmbRamos, cmbCRamos, dtaRamos, QStringLiteral("ramo"), QStringLiteral("codigo"));
    // Starts on the first name: with 12 insurers the index is 0, with none it is -1, no choice.
    for (QComboBox *c : {cmbSeguradoras, cmbProdutores, cmbRamos})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

// Unchecking also hides the name combos through their toggled connection, and filtros then leaves
// the three codes out. City, profession and the option to print the code are not touched.
void frmRelatoriosClientes::desabilita_filtros()
{
    for (QCheckBox *c : {chkProdutor, chkSeguradora, chkRamo}) {
        c->setChecked(false);
        c->setEnabled(false);
    }
}

void frmRelatoriosClientes::habilita_filtros()
{
    for (QCheckBox *c : {chkProdutor, chkSeguradora, chkRamo})
        c->setEnabled(true);
}

// Each filter flag is copied from its check box and, by the assignment inside the condition,
// decides at once whether the value is read; for an unchecked filter the value keeps its default.
// With only Ramo checked, f.ramo is true and f.codRamo is set, while f.codProdutor is left as
// built.
seguimento::FiltrosClientes frmRelatoriosClientes::filtros() const
{
    using seguimento::Populacao;
    seguimento::FiltrosClientes f;
    // The last branch needs no test: the group keeps one of the five checked, so it must be
    // optFiltroInativos.
    f.populacao = optTodos->isChecked()           ? Populacao::Todos
                  : optTodosInativos->isChecked() ? Populacao::TodosInativos
                  : optFiltroTodos->isChecked()   ? Populacao::FiltroTodos
                  : optFiltroAtivos->isChecked()  ? Populacao::FiltroAtivos
                                                  : Populacao::FiltroInativos;
    if ((f.seguradora = chkSeguradora->isChecked()))
        f.codSeguradora = widgets::codeOfChoice(cmbSeguradoras, cmbCSeguradoras);
    if ((f.produtor = chkProdutor->isChecked()))
        f.codProdutor = widgets::codeOfChoice(cmbProdutores, cmbCProdutores);
    if ((f.ramo = chkRamo->isChecked()))
        f.codRamo = widgets::codeOfChoice(cmbRamos, cmbCRamos);
    if ((f.cidade = chkCidade->isChecked()))
        f.textoCidade = txtCidade->text();
    // Set even without the city filter; Ambos is what remains when neither single address is
    // chosen.
    f.endereco = optCidadeResidencial->isChecked() ? seguimento::Endereco::Residencial
                 : optCidadeComercial->isChecked() ? seguimento::Endereco::Comercial
                                                   : seguimento::Endereco::Ambos;
    if ((f.profissao = chkProfissao->isChecked()))
        f.textoProfissao = txtProfissao->text();
    f.exibeCodigo = chkExibeCodigo->isChecked();
    return f;
}

void frmRelatoriosClientes::imprime()
{
    if (chkCidade->isChecked() && txtCidade->text().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Informe a cidade para emitir o relatório."));
        txtCidade->setFocus();
        return;
    }
    if (chkProfissao->isChecked() && txtProfissao->text().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Informe a profissão do cliente para emitir o relatório."));
        txtProfissao->setFocus();
        return;
    }
    const seguimento::Condicao c = seguimento::selecao_clientes(filtros());
    {
        // In a block of its own so that the connection object is gone before the report opens. If
        // the database does not open, this step is skipped and the report is still attempted.
        db::Connection conexao(Rotinas::wc_caminho_dados);
        if (conexao.isOpen())
            clientes::completa_nomeordem(conexao);
    }
    relatorio_mensal::mostra(this, dtrClientes(), c.texto, c.valores);
}
