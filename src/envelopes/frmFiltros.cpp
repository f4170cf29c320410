/*
 * Lets the user narrow the client list by policy filters and hands the clients found to the free
 * recipient list of the window that opened it. The constructor builds the filters and a grid over
 * a select that finds no one. Filtering turns the ticked boxes into a where condition with bound
 * values, runs it on a separate connection and copies the rows into a temporary table on the
 * grid's connection. Confirming rereads that table through the same record source and passes the
 * rows on. A temporary table exists only on the connection that created it, so grid, copy and
 * confirmation must all share the one in dtaSeguros.
 */
#include "frmFiltros.h"

#include "clients/consultas_clientes.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "controles_envelope.h"
#include "frmImprimeEnvelopeFiltros.h"
#include "lista_livre.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/money/money.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"
#include "shell/frmCalendario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using envelopes::botao;

namespace {

// All the filter ticks carry the same caption, so the object name is what tells them apart.
QCheckBox *filtro(QWidget *pai, const QString &nome)
{
    auto *c = new QCheckBox(QStringLiteral("Filtro"), pai);
    c->setObjectName(nome);
    return c;
}

// With oculta the combo is only a store of codes running parallel to a visible combo of names.
// Neither is editable, so the current index identifies the choice.
QComboBox *lista(QWidget *pai, const QString &nome, bool oculta)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setEditable(false);
    if (oculta)
        c->hide();
    return c;
}

// The list before anything was found.
QString nenhum_cliente()
{
    // The alias gives the empty grid the same name heading as a real result. It relies on no
    // client having code 0, and the resulting count of zero is what makes confirmar refuse.
    return QStringLiteral("select nome as [Nome do Cliente] from clientes where codigo = 0");
}

} // namespace

frmFiltros::frmFiltros(frmImprimeEnvelopeFiltros *lista_)
    : QDialog(lista_)
    , m_lista(lista_)
{
    setObjectName(QStringLiteral("frmFiltros"));
    setWindowTitle(QStringLiteral("Filtros para Envelopes e Etiquetas"));
    auto *raiz = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;

    auto *fraTipo = new QGroupBox(QStringLiteral(" Tipo de Cliente "), this);
    auto *vt = new QVBoxLayout(fraTipo);
    // The options share fraTipo as parent, which is what makes Qt treat them as mutually
    // exclusive.
    auto opcao = [fraTipo, vt](const QString &nome, const QString &texto) {
        auto *o = new QRadioButton(texto, fraTipo);
        o->setObjectName(nome);
        vt->addWidget(o);
        return o;
    };
    optTodos = opcao(QStringLiteral("optTodos"), QStringLiteral("Clientes com seguros ativos ou inativos"));
    optInativos = opcao(QStringLiteral("optInativos"), QStringLiteral("Só Clientes com seguros inativos"));
    optAtivos = opcao(QStringLiteral("optAtivos"), QStringLiteral("Só Clientes com seguros ativos"));
    optAtivos->setChecked(true);
    esquerda->addWidget(fraTipo);

    auto *fraPeriodo = new QGroupBox(QStringLiteral(" Período "), this);
    auto *gp = new QGridLayout(fraPeriodo);
    chkPeriodo = filtro(fraPeriodo, QStringLiteral("chkPeriodo"));
    auto *lblde = new QLabel(QStringLiteral("De"), fraPeriodo);
    lblde->setObjectName(QStringLiteral("lblde"));
    auto *lblate = new QLabel(QStringLiteral("Até"), fraPeriodo);
    lblate->setObjectName(QStringLiteral("lblate"));
    mskInicio = new widgets::DateBox(fraPeriodo, QStringLiteral("Data Inicial"));
    mskInicio->setObjectName(QStringLiteral("mskInicio"));
    mskFinal = new widgets::DateBox(fraPeriodo, QStringLiteral("Data Final"));
    mskFinal->setObjectName(QStringLiteral("mskFinal"));
    // The calendar gives its answer through the global Rotinas::wc_data_escolhida. It is cleared
    // before opening, so a non-empty value afterwards was chosen this time; otherwise a date left
    // from an earlier use could land in this box.
    auto calendario = [this, fraPeriodo](const QString &nome, widgets::MaskedBox *caixa) {
        auto *b = botao_calendario(fraPeriodo, nome);
        connect(b, &QToolButton::clicked, this, [this, caixa] {
            Rotinas::wc_data_escolhida.clear();
            frmCalendario cal(this);
            ui::execModal(&cal);
            if (!Rotinas::wc_data_escolhida.isEmpty())
                caixa->setText(Rotinas::wc_data_escolhida);
        });
        return b;
    };
    auto *cmdInicio = calendario(QStringLiteral("cmdInicio"), mskInicio);
    auto *cmdFinal = calendario(QStringLiteral("cmdFinal"), mskFinal);
    gp->addWidget(chkPeriodo, 0, 0, 1, 3);
    gp->addWidget(lblde, 1, 0);
    gp->addWidget(mskInicio, 1, 1);
    gp->addWidget(cmdInicio, 1, 2);
    gp->addWidget(lblate, 2, 0);
    gp->addWidget(mskFinal, 2, 1);
    gp->addWidget(cmdFinal, 2, 2);
    // The tick starts off and toggled fires only on a change, so these widgets have to be hidden
    // by hand here. Keeping their size while hidden stops the window from rearranging itself each
    // time the period is ticked.
    const QList<QWidget *> periodo{lblde, lblate, mskInicio, mskFinal, cmdInicio, cmdFinal};
    for (QWidget *w : periodo) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
        w->hide();
    }
    connect(chkPeriodo, &QCheckBox::toggled, this, [periodo](bool on) {
        for (QWidget *w : periodo)
            w->setVisible(on);
    });
    esquerda->addWidget(fraPeriodo);

    // Frames one filter: its tick and the field it shows. The tick is taken as a reference to the
    // member pointer, so the call itself sets chkSeguradora and the others. The field is created
    // earlier with the dialog as parent and moves into the frame here. The code combos are never
    // passed in, so they stay hidden outside the layouts.
    auto moldura = [this, esquerda](const QString &titulo, QCheckBox *&chk, const QString &nomeChk, QWidget *campo) {
        auto *f = new QGroupBox(titulo, this);
        auto *h = new QHBoxLayout(f);
        chk = filtro(f, nomeChk);
        campo->setParent(f);
        QSizePolicy sp = campo->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        campo->setSizePolicy(sp);
        campo->hide();
        h->addWidget(chk);
        h->addWidget(campo, 1);
        esquerda->addWidget(f);
        connect(chk, &QCheckBox::toggled, campo, &QWidget::setVisible);
    };
    cmbSeguradoras = lista(this, QStringLiteral("cmbSeguradoras"), false);
    cmbSEG = lista(this, QStringLiteral("cmbSEG"), true);
    cmbProdutores = lista(this, QStringLiteral("cmbProdutores"), false);
    cmbPRO = lista(this, QStringLiteral("cmbPRO"), true);
    cmbRamos = lista(this, QStringLiteral("cmbRamos"), false);
    cmbRAM = lista(this, QStringLiteral("cmbRAM"), true);
    txtApolice = new QLineEdit(this);
    txtApolice->setObjectName(QStringLiteral("txtApolice"));
    moldura(QStringLiteral(" Seguradora "), chkSeguradora, QStringLiteral("chkSeguradora"), cmbSeguradoras);
    moldura(QStringLiteral(" Produtor "), chkProdutor, QStringLiteral("chkProdutor"), cmbProdutores);
    moldura(QStringLiteral(" Ramo "), chkRamo, QStringLiteral("chkRamo"), cmbRamos);
    moldura(QStringLiteral("Apólice"), chkApolice, QStringLiteral("chkApolice"), txtApolice);
    // This runs after the connection made in moldura, since Qt calls slots in the order they were
    // connected, so the box is already visible when it takes the focus. Ticking again starts from
    // an empty number; unticking keeps the text, which filtrar then ignores.
    connect(chkApolice, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            txtApolice->clear();
            txtApolice->setFocus();
        }
    });
    esquerda->addStretch(1);
    raiz->addLayout(esquerda);

    auto *direita = new QVBoxLayout;
    dtaSeguros = new db::DataControl(this);
    dtaSeguros->setObjectName(QStringLiteral("dtaSeguros"));
    dtaSeguros->setDatabaseName(Rotinas::wc_caminho_dados);
    dtaSeguros->setRecordSource(nenhum_cliente());
    // A failed read is reported but the window still opens.
    if (!dtaSeguros->refresh())
        ui::erroLeitura(this, dtaSeguros->lastError());
    dbgRenovacao = new widgets::DataGrid(this);
    dbgRenovacao->setObjectName(QStringLiteral("dbgRenovacao"));
    dbgRenovacao->setDataControl(dtaSeguros);
    direita->addWidget(dbgRenovacao, 1);
    auto *botoes = new QHBoxLayout;
    auto *cmdFiltro = botao(this, QStringLiteral("cmdFiltro"), QStringLiteral("Filtrar"));
    auto *cmdConfirma = botao(this, QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    auto *cmdCancela = botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    for (QPushButton *b : {cmdFiltro, cmdConfirma, cmdCancela, cmdAjuda})
        botoes->addWidget(b);
    direita->addLayout(botoes);
    raiz->addLayout(direita, 1);
    auto *txtHelp = new QLineEdit(QStringLiteral("1231"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    // Both calls use the member pointers set above, so they must stay after the grid and the
    // combos are created.
    Configura_grid();
    carrega_combos();
    connect(cmdFiltro, &QPushButton::clicked, this, &frmFiltros::filtrar);
    connect(cmdConfirma, &QPushButton::clicked, this, &frmFiltros::confirmar);
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
}

// Runs again after a search, because the record source is then a different select. The minimum
// width is worked out from the columns, so their widths are set first. A twip is 1/1440 inch,
// which makes 4300 nearly three inches.
void frmFiltros::Configura_grid()
{
    dbgRenovacao->setColumnWidthsTwips({4300});
    dbgRenovacao->setMinimumWidth(widgets::widthForColumns(dbgRenovacao));
}

// Fills each pair of combos from one query, so the name at index 2 has its code at index 2 of the
// hidden combo. Nothing else may sort or change one list alone. Items are appended without
// clearing, so a second call would duplicate them.
void frmFiltros::carrega_combos()
{
    db::Connection c(Rotinas::wc_caminho_dados);
    const struct {
        const char *sql;
        QComboBox *nomes, *codigos;
    } fontes[] = {{"select nome, codigo from seguradoras order by nome", cmbSeguradoras, cmbSEG},
                  {"select nome, codigo from produtores order by nome", cmbProdutores, cmbPRO},
                  {"select ramo, codigo from ramos order by ramo", cmbRamos, cmbRAM}};
    for (const auto &f : fontes) {
        QSqlQuery q = c.query(QString::fromLatin1(f.sql));
        while (q.next()) {
            f.nomes->addItem(q.value(0).toString());
            f.codigos->addItem(q.value(1).toString());
        }
        // An empty list stays at -1, which filtrar tests to say that nothing is registered.
        f.nomes->setCurrentIndex(f.nomes->count() > 0 ? 0 : -1);
        f.codigos->setCurrentIndex(f.codigos->count() > 0 ? 0 : -1);
    }
}

// Builds the condition in w and its values side by side, then searches, stores and shows the
// result. Any invalid filter returns before the search, leaving the list on screen as it was.
void frmFiltros::filtrar()
{
    // There is always a first term, so every later filter can simply start with " and ".
    QString w = optAtivos->isChecked() ? QStringLiteral("seguros.ativo = '1'")
        : optInativos->isChecked()     ? QStringLiteral("seguros.ativo = '0'")
                                       : QStringLiteral("(seguros.ativo = '0' or seguros.ativo = '1')");
    // Values are bound by position, so each must be appended in the same order as its question
    // mark. Active clients with a period and branch code 7 give "seguros.ativo = '1' and final >=
    // ? and final <= ? and seguros.ramo = ?" with the start date, the end date and 7.
    QVariantList valores;
    if (chkPeriodo->isChecked()) {
        const QDate de = db::parseShownDate(mskInicio->text());
        if (!de.isValid()) {
            Rotinas::mensagem_aviso(QStringLiteral("Data de início da consulta inválida."));
            mskInicio->setFocus();
            return;
        }
        const QDate ate = db::parseShownDate(mskFinal->text());
        if (!ate.isValid()) {
            Rotinas::mensagem_aviso(QStringLiteral("Data de final da consulta inválida."));
            mskFinal->setFocus();
            return;
        }
        // Both end dates are included in the period.
        w += QStringLiteral(" and final >= ? and final <= ?");
        valores << db::toStorage(de) << db::toStorage(ate);
    }
    // The column names go straight into the SQL text, so they must remain fixed words from this
    // table; what the user picks is only ever bound as a value.
    const struct {
        QCheckBox *chk;
        QComboBox *nomes, *codigos;
        const char *coluna, *vazio;
    } listas[] = {{chkSeguradora, cmbSeguradoras, cmbSEG, "seguradora", "Não há seguradoras cadastradas."},
                  {chkProdutor, cmbProdutores, cmbPRO, "produtor", "Não há produtores cadastrados."},
                  {chkRamo, cmbRamos, cmbRAM, "ramo", "Não há ramos cadastrados."}};
    for (const auto &l : listas) {
        if (!l.chk->isChecked())
            continue;
        if (l.nomes->currentIndex() < 0) {
            Rotinas::mensagem_aviso(QString::fromUtf8(l.vazio));
            return;
        }
        // The hidden combo does not follow the visible one by itself; it is brought to the same
        // row here, just before its code is read.
        l.codigos->setCurrentIndex(l.nomes->currentIndex());
        w += QStringLiteral(" and seguros.%1 = ?").arg(QLatin1String(l.coluna));
        valores << l.codigos->currentText().toLongLong();
    }
    // A policy without a number never contains a piece of one.
    if (chkApolice->isChecked()) {
        w += QStringLiteral(" and seguros.apolice <> '' and ") + db::containsFolded(QStringLiteral("seguros.apolice"));
        valores << db::searchTerm(txtApolice->text());
    }
    // The search reads the file a slice of clients at a time, on a
    // connection of its own so the list can repaint meanwhile: "Cancelar"
    // finds no one.
    ui::Progresso progresso(this, windowTitle(), QStringLiteral("Procurando os clientes..."));
    db::PackedRows achados;
    // The rows land in achados, which outlives the search connection and so can carry them over to
    // the grid's connection.
    const bool achou = progresso.interrompivel(Rotinas::wc_caminho_dados, [&](db::Connection &c) {
        return db::readRows(c, fonte_clientes(w), valores, &achados);
    });
    // They are kept once, in name order, in a table of the list's own
    // connection: the list pages it by row number and "Confirma" reads it,
    // so the search itself runs once.
    db::Connection &lista = dtaSeguros->connection();
    // Nothing is stored unless the search succeeded. The table survives from one search to the
    // next in this window, hence "if not exists" followed by the delete. The insert leaves out n,
    // so SQLite numbers the rows 1, 2, 3 in the order they arrive, which preserves the name order.
    // The thirteen columns must match the order selected in fonte_clientes.
    const bool guardou = achou
        && db::insertRows(lista,
                          {QStringLiteral("create temp table if not exists achados (n integer primary key, "
                                          "[Nome do Cliente], codigo, endereco, bairro, cidade, estado, cep, "
                                          "oendereco, obairro, ocidade, oestado, ocep, mala)"),
                           QStringLiteral("delete from temp.achados")},
                          QStringLiteral("insert into temp.achados ([Nome do Cliente], codigo, endereco, bairro, cidade, "
                                         "estado, cep, oendereco, obairro, ocidade, oestado, ocep, mala) "
                                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          achados);
    if (!guardou) {
        // Nothing found is shown: "Confirma" then has nothing to add.
        progresso.fecha();
        // A cancelled search is not reported as an error. Otherwise the message comes from
        // whichever step failed: the grid's connection if storing did, the progress object if the
        // search did.
        if (!progresso.cancelado())
            ui::erroLeitura(this, achou ? lista.lastError() : progresso.erro());
        dtaSeguros->setRecordSource(nenhum_cliente());
        dtaSeguros->refresh();
        return;
    }
    dtaSeguros->setRecordSource(QStringLiteral("select [Nome do Cliente], codigo, endereco, bairro, cidade, estado, cep, "
                                               "oendereco, obairro, ocidade, oestado, ocep, mala, n as _n "
                                               "from temp.achados order by n"));
    if (!dtaSeguros->refresh())
        ui::erroLeitura(this, dtaSeguros->lastError());
    // Condition and values are kept as a pair, since the question marks mean nothing without them.
    // A cancelled or failed search returns earlier and leaves the previous pair in place.
    wc_where = w;
    wv_valores = valores;
    Configura_grid();
}

// The condition names columns of seguros, so it goes through com_seguro rather than straight after
// the where. The ordering added at the end is what the row numbers in temp.achados later record.
QString frmFiltros::fonte_clientes(const QString &condicao)
{
    return QStringLiteral("select nome as [Nome do Cliente], codigo, endereco, bairro, cidade, estado, cep, "
                          "oendereco, obairro, ocidade, oestado, ocep, mala from clientes where ")
        + clientes::com_seguro(condicao) + clientes::ordem_nome();
}

// Hands over all the clients found or none: the rows are gathered in achados and reach the
// recipient list only after the whole read succeeds.
void frmFiltros::confirmar()
{
    const int n = dtaSeguros->recordCount();
    if (n == 0) {
        Rotinas::mensagem_aviso(QStringLiteral("Não foi selecionado nenhum cliente. Escolha os filtros desejados e "
                                               "clique no botão FILTRAR."));
        return;
    }
    if (!ui::pergunta(this, QStringLiteral("Confirma seleção de %1 ?").arg(money::format(n, 0)),
                      QStringLiteral("Selecionar Clientes")))
        return;
    envelopes::ClientesLidos achados;
    QString erro;
    ui::Progresso progresso(this, windowTitle(), QStringLiteral("Lendo os clientes..."));
    // The value list is empty because the stored select has no question marks; the filters were
    // already applied by the search. The callback's result tells the reader whether to go on, so
    // cancelling ends the read and leaves this window open with its list.
    if (!envelopes::le_clientes(dtaSeguros->connection(), dtaSeguros->recordSource(), {}, &achados, &erro,
                                [&](qint64 feitos) { return progresso.avanca(feitos, n); })) {
        if (!progresso.cancelado()) {
            progresso.fecha();
            ui::erroLeitura(this, erro);
        }
        return;
    }
    progresso.fecha();
    m_lista->lista.inclui_clientes(achados);
    accept();
}
