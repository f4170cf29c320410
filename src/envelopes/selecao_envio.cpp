/*
 * Picks the recipients of a mailing run, shows them in a grid beside a read-only address frame,
 * and hands them one by one to a print callback. consulta_envio builds the query around the filter
 * for the run type, and abre loads it into dtaClientes, the cursor the rest of the class reads. A
 * change of current row refreshes the frame through a signal, while percorre walks the rows and
 * turns them into Destinatario values. Screen and print share the Colunas table, whose order must
 * match both the text boxes and the Destinatario fields.
 */
#include "selecao_envio.h"

#include "clients/consultas_clientes.h"
#include "common/rotinas.h"
#include "platform/widgets/maskedbox.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/lista_mostrada.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datagrid.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace envelopes {

namespace {

// Entries 0 to 4 are address 1 and 5 to 9 address 2, in the same order, so adding 5 leads from a
// field to its counterpart: 2 is cidade, 7 is ocidade.
const char *const Colunas[] = {"endereco", "bairro", "cidade", "estado", "cep",
                               "oendereco", "obairro", "ocidade", "oestado", "ocep"};

Destinatario endereco(const db::DataControl &d, int primeira)
{
    // primeira is 0 or 5, the start of a block; with 5, t(4) reads Colunas[9], ocep. The braces
    // below fill Destinatario by position, so the order of the calls matters.
    auto t = [&d, primeira](int i) { return d.text(QString::fromLatin1(Colunas[primeira + i])); };
    return {QString(), t(0), t(1), t(2), t(3), t(4)};
}

} // namespace

Filtro filtro_envio(const QString &tipo, int mes, int ano)
{
    // Each branch must supply as many values as its condition has question marks, in the same
    // order. Birthdays match by month alone and ano plays no part: mes 3 finds everyone born in
    // March of any year.
    if (tipo == QLatin1String("Aniversario"))
        return {QStringLiteral(" where month(clientes.nascimento) = ?"),
                QStringLiteral(" order by day(clientes.nascimento), clientes.nomeordem, clientes.codigo"), {mes}};
    if (tipo == QLatin1String("CNH"))
        return {QStringLiteral(" where ") + db::monthCondition(QStringLiteral("clientes.exame")),
                QStringLiteral(" order by day(clientes.exame), clientes.nomeordem, clientes.codigo"),
                db::monthValues(mes, ano)};
    // A Null flag counts as neither renewable nor active. Policies ending
    // on one day keep one order in every window.
    if (tipo == QLatin1String("Renovacao"))
        return {QStringLiteral(" where seguros.naorenova <> 1 and seguros.ativo <> '0' and ")
                    + db::monthCondition(QStringLiteral("seguros.final")),
                QStringLiteral(" order by seguros.final, clientes.nomeordem, seguros.codigo"), db::monthValues(mes, ano)};
    // The plate's eighth character is its last digit; a shorter plate or a
    // letter there matches no final digit. The order is the policies' own,
    // so the list and the letters of a run (other joins) agree.
    if (tipo == QLatin1String("Licenciamento"))
        return {QStringLiteral(
                    " where ((seguros.licenciamento = '1' or seguros.licenciamento is null or seguros.licenciamento = '') "
                    "and substr(seguros.placa, 8, 1) in (select cast(final as text) from licencia where veiculo = ?)) "
                    "or (seguros.licenciamento = '2' "
                    "and substr(seguros.placa, 8, 1) in (select cast(final as text) from licencia where caminhao = ?))"),
                QStringLiteral(" order by seguros.codigo"), {mes, mes}};
    // The order of the client lists.
    return {QString(), QStringLiteral(" order by clientes.nomeordem, clientes.codigo"), {}};
}

bool junta_seguros(const QString &tipo)
{
    // These are the types whose filter names columns of seguros, and consulta_envio joins that
    // table only on this answer. A new type that filters on seguros must be added here, or its
    // query names a table it never joined.
    return tipo == QLatin1String("Renovacao") || tipo == QLatin1String("Licenciamento");
}

Consulta consulta_envio(const QString &tipo, int mes, int ano, JanelaEnvio janela)
{
    const Filtro f = filtro_envio(tipo, mes, ano);
    // With clientes alone a bare nome is unambiguous. The alias Nome do Cliente must stay in every
    // head, because endereco_corrida reads the name by it.
    if (!junta_seguros(tipo))
        return {QStringLiteral("select nome as [Nome do Cliente],* from clientes") + f.condicao + f.ordem, f.valores};
    // The join gives one row per policy, so a client with two matching policies is listed twice.
    // The star brings codigo from both tables, hence the separate alias codigo_seguro for the
    // policy's key in the letters' query.
    const QString head = janela == JanelaEnvio::Cartas
        ? QStringLiteral("select clientes.nome as [Nome do Cliente],seguros.codigo as codigo_seguro,* from clientes "
                         "inner join seguros on clientes.codigo = seguros.cliente")
        : QStringLiteral("select clientes.nome as [Nome do Cliente],* from clientes "
                         "inner join seguros on clientes.codigo = seguros.cliente");
    return {head + f.condicao + f.ordem, f.valores};
}

bool preenchido(const QVariant &valor)
{
    // Nothing is trimmed: a text made only of blanks counts as filled.
    return !valor.isNull() && !valor.toString().isEmpty();
}

bool primeiro_endereco(bool temUm, bool temDois, const QVariant &mala)
{
    // With both lines, a mala of "1" gives address 1 and anything else, Null included, gives
    // address 2. With a single line temUm settles it. With neither the result is false, so address
    // 2 is taken although its street is empty.
    return temUm && temDois ? mala.toString() == QLatin1String("1") : temUm;
}

Destinatario endereco_residencial(const db::DataControl &d)
{
    return endereco(d, 0);
}

Destinatario Endereco_Comercial(const db::DataControl &d)
{
    return endereco(d, 5);
}

Destinatario endereco_corrida(const db::DataControl &d)
{
    // Only the street line tells whether an address exists; a city or CEP without a street does
    // not count.
    const bool um = preenchido(d.value(QStringLiteral("endereco")));
    const bool dois = preenchido(d.value(QStringLiteral("oendereco")));
    Destinatario r = primeiro_endereco(um, dois, d.value(QStringLiteral("mala"))) ? endereco_residencial(d)
                                                                                   : Endereco_Comercial(d);
    r.nome = d.text(QStringLiteral("Nome do Cliente"));
    return r;
}

ListaEnvio::ListaEnvio(QDialog *janela, const QString &tipo)
    : QObject(janela)
    , m_tipo(tipo)
{
    // The window is the Qt parent of the control, the grid and the frame, as it is of this object,
    // so it deletes them all and nothing is freed by hand.
    dtaClientes = new db::DataControl(janela);
    dtaClientes->setObjectName(QStringLiteral("dtaClientes"));
    dbgClientes = new widgets::DataGrid(janela);
    dbgClientes->setObjectName(QStringLiteral("dbgClientes"));
    fraDadosCliente = new QGroupBox(janela);
    fraDadosCliente->setObjectName(QStringLiteral("fraDadosCliente"));
    auto *g = new QGridLayout(fraDadosCliente);
    lblEnd1 = new QLabel(QStringLiteral("Endereço Residencial"), fraDadosCliente);
    lblEnd1->setObjectName(QStringLiteral("lblEnd1"));
    lblEnd2 = new QLabel(QStringLiteral("Endereço Comercial"), fraDadosCliente);
    lblEnd2->setObjectName(QStringLiteral("lblEnd2"));
    // Same order as Colunas, because atualiza_campos puts column i into box i.
    const char *const nomes[] = {"txtEndereco", "txtBairro", "txtCidade", "txtEstado", "txtCEp",
                                 "txtoEndereco", "txtoBairro", "txtoCidade", "txtoEstado", "txtoCEp"};
    for (int i = 0; i < 10; ++i) {
        m_caixas[i] = new QLineEdit(fraDadosCliente);
        m_caixas[i]->setObjectName(QString::fromLatin1(nomes[i]));
        m_caixas[i]->setReadOnly(true);
        m_caixas[i]->setFocusPolicy(Qt::NoFocus);
        widgets::wholeOnHover(m_caixas[i]);
    }
    const int ch = fraDadosCliente->fontMetrics().averageCharWidth();
    for (int i : {3, 8})
        m_caixas[i]->setFixedWidth(ch * 5);
    for (int i : {4, 9})
        m_caixas[i]->setFixedWidth(ch * 12);
    for (int i : {1, 2, 6, 7})
        m_caixas[i]->setMinimumWidth(ch * 14);
    // Each address takes four grid rows: title, street, captions and the four short boxes. For
    // bloco 1, linha is 4 and c = 3 places box 1 * 5 + 1 + 3 = 9, the second CEP, in row 7. Rows 8
    // and 9 remain for the info labels.
    for (int bloco = 0; bloco < 2; ++bloco) {
        const int linha = bloco * 4;
        g->addWidget(bloco == 0 ? lblEnd1 : lblEnd2, linha, 0, 1, 4);
        g->addWidget(m_caixas[bloco * 5], linha + 1, 0, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Bairro"), fraDadosCliente), linha + 2, 0);
        g->addWidget(new QLabel(QStringLiteral("Cidade"), fraDadosCliente), linha + 2, 1);
        g->addWidget(new QLabel(QStringLiteral("UF"), fraDadosCliente), linha + 2, 2);
        g->addWidget(new QLabel(QStringLiteral("CEP"), fraDadosCliente), linha + 2, 3);
        for (int c = 0; c < 4; ++c)
            g->addWidget(m_caixas[bloco * 5 + 1 + c], linha + 3, c);
    }
    lblinfo1 = new QLabel(fraDadosCliente);
    lblinfo1->setObjectName(QStringLiteral("lblinfo1"));
    lblInfo2 = new QLabel(fraDadosCliente);
    lblInfo2->setObjectName(QStringLiteral("lblInfo2"));
    g->addWidget(lblinfo1, 8, 0, 1, 4);
    g->addWidget(lblInfo2, 9, 0, 1, 4);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 2);
    const bool corrida = tipo != QLatin1String("Normal");
    const bool duas = tipo == QLatin1String("Renovacao") || tipo == QLatin1String("Licenciamento");
    lblinfo1->setVisible(corrida);
    lblInfo2->setVisible(duas);
    widgets::readableWhenDisabled(fraDadosCliente);
    dbgClientes->setDataControl(dtaClientes);
    connect(dtaClientes, &db::DataControl::currentChanged, this, &ListaEnvio::atualiza_campos);
    connect(dtaClientes, &db::DataControl::reloaded, this, &ListaEnvio::configura_grid);
}

bool ListaEnvio::abre(const Consulta &consulta, QString *erro)
{
    // The order matters: the database name is set before the connection is asked for, and
    // nomeordem is completed before the refresh because the queries sort by it. On failure erro is
    // written without a check, so it must point to a string.
    dtaClientes->setDatabaseName(Rotinas::wc_caminho_dados);
    // Lists ordered by the folded name need it filled, as every client list.
    if (dtaClientes->connection().isOpen())
        clientes::completa_nomeordem(dtaClientes->connection());
    dtaClientes->setRecordSource(consulta.sql, consulta.valores);
    if (!dtaClientes->refresh()) {
        *erro = dtaClientes->lastError();
        return false;
    }
    configura_grid();
    atualiza_campos();
    return true;
}

void ListaEnvio::configura_grid()
{
    dbgClientes->setColumnWidthsTwips({4600});
    // The names' column whole beside the row numbers and the scroll bar.
    dbgClientes->setMinimumWidth(widgets::widthForColumns(dbgClientes));
}

bool ListaEnvio::vazia() const
{
    return dtaClientes->recordCount() == 0;
}

bool ListaEnvio::linha_atual(QWidget *janela)
{
    // The run is built once, at load: nothing is read again after the warning.
    return !vazia() && ui::linhaNoArquivo(janela, *dtaClientes, {});
}

bool ListaEnvio::percorre(QWidget *janela, const QString &texto,
                          const std::function<void(const Destinatario &)> &imprime)
{
    ui::Progresso progresso(janela, janela->windowTitle(), texto);
    const qint64 total = dtaClientes->recordCount();
    qint64 feitos = 0;
    // Walked as the file has the rows: a row gone is never a blank envelope.
    const bool inteira = ui::percorreLista(
        janela, dtaClientes, QStringLiteral("Não foi possível ler toda a lista: nada foi impresso."), [&] {
            // The row is handed over before the progress advances, so on a cancel this recipient
            // has already reached imprime; that is why imprime_todos discards the run on false.
            // feitos counts rows handed over, and can end below total when rows are passed over.
            imprime(endereco_corrida(*dtaClientes));
            return progresso.avanca(++feitos, total);
        });
    // Given up or cut, the list stays where it was.
    if (inteira)
        dtaClientes->moveFirst();
    return inteira;
}

void ListaEnvio::atualiza_campos()
{
    // With no row present the previous recipient's address must not stay on view, so the whole
    // frame is hidden and the boxes are left untouched.
    if (!ui::linhaPresente(*dtaClientes)) {
        fraDadosCliente->hide();
        return;
    }
    fraDadosCliente->show();
    const bool empresa = dtaClientes->text(QStringLiteral("pessoa")) == QLatin1String("J");
    lblEnd1->setText(empresa ? QStringLiteral("Endereço 1") : QStringLiteral("Endereço Residencial"));
    lblEnd2->setText(empresa ? QStringLiteral("Endereço 2") : QStringLiteral("Endereço Comercial"));
    for (int i = 0; i < 10; ++i) {
        m_caixas[i]->setText(widgets::blankIfEmptyMask(dtaClientes->text(QString::fromLatin1(Colunas[i]))));
        // setText leaves the cursor at the end, which would show the tail of a long address;
        // position 0 brings its beginning into view.
        m_caixas[i]->setCursorPosition(0);
    }
    auto data = [this](const char *c) { return db::dateFromStorage(dtaClientes->value(QString::fromLatin1(c))); };
    if (m_tipo == QLatin1String("Aniversario")) {
        lblinfo1->setText(QStringLiteral("Nascimento: ") + data("nascimento"));
    } else if (m_tipo == QLatin1String("CNH")) {
        lblinfo1->setText(QStringLiteral("Vencimento CNH: ") + data("exame"));
    } else if (m_tipo == QLatin1String("Renovacao") || m_tipo == QLatin1String("Licenciamento")) {
        // modelo, final and placa exist in the row only through the join with seguros. These two
        // types are also the ones for which the constructor made lblInfo2 visible.
        lblinfo1->setText(QStringLiteral("Seguro: ") + dtaClientes->text(QStringLiteral("modelo")));
        lblInfo2->setText(m_tipo == QLatin1String("Renovacao")
                              ? QStringLiteral("Final de Vigência: ") + data("final")
                              : QStringLiteral("Placa: ") + dtaClientes->text(QStringLiteral("placa")));
    }
}

} // namespace envelopes
