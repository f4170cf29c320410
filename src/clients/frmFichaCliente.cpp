/*
 * Offers two printouts for the client the given cursor stands on: a record sheet run as a report,
 * and a summary of the client's policies sent to a printer the user chooses. Each print method
 * takes only the client's code from the cursor and reads the rest over a connection of its own, so
 * the register's list is not disturbed. A failure shows a message and leaves the dialog open for
 * another try, while reaching the end of a printout closes it.
 */
#include "frmFichaCliente.h"

#include "controles.h"
#include "common/enderecos.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "dtrFichaCliente.h"
#include "regras_clientes.h"
#include "platform/db/datacontrol.h"
#include "platform/print/pagepainter.h"
#include "platform/print/printjob.h"
#include "platform/report/reportwindow.h"
#include "platform/ui/ui.h"
#include "resumo_seguros.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

using controles::botao;

// The cursor is borrowed, not owned: it must outlive the dialog and already stand on a client,
// because the name is read from it here.
frmFichaCliente::frmFichaCliente(QWidget *parent, db::DataControl *dtaClientes)
    : QDialog(parent)
    , m_cursor(dtaClientes)
{
    setObjectName(QStringLiteral("frmFichaCliente"));
    setWindowTitle(QStringLiteral("Ficha de Cliente"));
    setMinimumWidth(380);
    auto *g = new QGridLayout(this);
    lblNomeCli = new QLabel(m_cursor->text(QStringLiteral("Nome do Cliente")), this);
    lblNomeCli->setObjectName(QStringLiteral("lblNomeCli"));
    g->addWidget(lblNomeCli, 0, 0, 1, 2);
    auto *cmdImprime = botao(this, QStringLiteral("cmdImprime"), QStringLiteral("Ficha Cadastral do Cliente"));
    auto *cmdImprime2 = botao(this, QStringLiteral("cmdImprime2"), QStringLiteral("Relação Resumida dos Seguros do Cliente"));
    auto *cmdAjuda = botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdSair = botao(this, QStringLiteral("cmdSair"), QStringLiteral("Voltar"));
    g->addWidget(cmdImprime, 1, 0, 1, 2);
    g->addWidget(cmdImprime2, 2, 0, 1, 2);
    g->addWidget(cmdAjuda, 3, 0);
    g->addWidget(cmdSair, 3, 1);
    txtHelp = new QLineEdit(QStringLiteral("716"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    connect(cmdImprime, &QPushButton::clicked, this, &frmFichaCliente::imprime_ficha);
    connect(cmdImprime2, &QPushButton::clicked, this, &frmFichaCliente::imprime_resumo_seguros);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdSair, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the client twice. The first query fetches the address parts and the kind of client; the
// second fetches the whole row for the report, with the two composed address lines added as
// columns.
void frmFichaCliente::imprime_ficha()
{
    if (m_cursor->recordCount() == 0 || m_cursor->eof() || m_cursor->bof())
        return;
    const QVariant codigo = m_cursor->value(QStringLiteral("Código"));
    db::Connection dbclirel(Rotinas::wc_caminho_dados);
    if (!dbclirel.isOpen()) {
        ui::erroLeitura(this, dbclirel.lastError());
        return;
    }
    QSqlQuery q = dbclirel.query(QStringLiteral("select endereco, bairro, cidade, estado, cep, oendereco, obairro, "
                                                "ocidade, oestado, ocep, pessoa from clientes where codigo = ?"),
                                 {codigo});
    if (dbclirel.failed()) {
        ui::erroLeitura(this, dbclirel.lastError());
        return;
    }
    const bool achou = q.next();
    // The position 10 is pessoa, the eleventh column selected above. The address parts are also
    // read by position, so the select list cannot be reordered without changing these numbers. A
    // client that is not found, or not marked F, takes the company sheet.
    const bool fisica = achou && q.value(10).toString() == QLatin1String("F");
    // A part that is Null or empty is left out of its line; the line is
    // empty when the client has no street for it.
    auto linha = [&](int i) {
        if (!achou || q.value(i).isNull() || q.value(i).toString().isEmpty())
            return QStringLiteral("");
        return Rotinas::linha_endereco(q.value(i), q.value(i + 1), q.value(i + 2), q.value(i + 3), q.value(i + 4));
    };
    // Columns 0 to 4 form the first address and 5 to 9 the second. The values follow the order of
    // the question marks in the finished statement: end1, end2, then the code in the where clause.
    const QVariantList valores{linha(0), linha(5), codigo};
    QString lista = QStringLiteral("*,? as end1,? as end2");
    // A code the dialogs do not give reads as nothing.
    if (fisica)
        lista += QStringLiteral(
            ",case when sexo = 'M' then 'Masculino' when sexo = 'F' then 'Feminino' else '' end as descrsexo"
            ",case when ecivil = '1' then 'Solterio(a)' when ecivil = '2' then 'Casado(a)' "
            "when ecivil = '3' then 'Separado(a) ou Divorciado(a)' when ecivil = '4' then 'Viúvo(a)' else '' end "
            "as descrecivil");
    // Releases the first statement before another runs on the same connection. The address lines
    // had to be built above, as q gives no values after this.
    q.finish();
    QString erro;
    const report::Data rsclirel = report::Data::fromQuery(
        dbclirel, QStringLiteral("select ") + lista + QStringLiteral(" from clientes where codigo = ?"), valores, &erro);
    if (!erro.isEmpty()) {
        ui::erroLeitura(this, erro);
        return;
    }
    const QString nome = rsclirel.value(0, QStringLiteral("nome")).toString();
    // The same flag added descrsexo and descrecivil to the query, so these columns exist only in
    // the data given to the person's sheet. The choice of sheet and the choice of columns must
    // stay in step.
    if (fisica) {
        dtrFichaCliente ficha;
        ficha.subject = nome;
        report::ReportWindow::run(ficha, rsclirel, this);
    } else {
        dtrFichaClientePJ ficha;
        ficha.subject = nome;
        report::ReportWindow::run(ficha, rsclirel, this);
    }
    accept();
}

// Prints one row for each policy, under a heading taken from the client.
void frmFichaCliente::imprime_resumo_seguros()
{
    if (m_cursor->recordCount() == 0 || m_cursor->eof() || m_cursor->bof())
        return;
    const QVariant codigo = m_cursor->value(QStringLiteral("Código"));
    auto erroImpressora = [] { Rotinas::mensagem_aviso(QStringLiteral("Erro na seleção da impressora !")); };
    db::Connection dbclirel(Rotinas::wc_caminho_dados);
    if (!dbclirel.isOpen()) {
        erroImpressora();
        return;
    }
    // Counted separately because the left join below returns a row for the client even when there
    // are no policies, so its row count could not tell.
    const QVariant seguros = dbclirel.scalar(QStringLiteral("select count(*) from seguros where cliente = ?"), {codigo});
    if (dbclirel.failed()) {
        erroImpressora();
        return;
    }
    if (seguros.toInt() == 0) {
        Rotinas::mensagem_aviso(QStringLiteral("Cliente não tem seguros cadastrados !"));
        return;
    }
    const QString pessoa = dbclirel.scalar(QStringLiteral("select pessoa from clientes where codigo = ?"), {codigo}).toString();
    QString erro;
    // Each row repeats the client's columns beside one policy, so three policies give three rows.
    // Whichever number applies is named cpfcnpj, which lets the reader of the data ignore the kind
    // of client. Policies with the same start are ordered by code.
    const report::Data rsclirel = report::Data::fromQuery(
        dbclirel,
        QStringLiteral("select *,") + (pessoa == QLatin1String("F") ? QStringLiteral("cpf") : QStringLiteral("cnpj"))
            + QStringLiteral(" as cpfcnpj from clientes left join seguros on clientes.codigo = seguros.cliente "
                             "where clientes.codigo = ? order by seguros.inicio, seguros.codigo"),
        {codigo}, &erro);
    // The data can still be empty here if the client was removed after the count.
    if (!erro.isEmpty() || rsclirel.rowCount() == 0) {
        erroImpressora();
        return;
    }
    QPrinter impressora;
    impressora.setDocName(print::documentName(windowTitle(), rsclirel.value(0, QStringLiteral("nome")).toString()));
    // Giving up the choice of printer is not an error: no message appears and the dialog stays
    // open.
    if (!print::choosePrinter(this, impressora, print::a4Paper))
        return;
    // Created only once the printer has been chosen and set up, as painting starts on it as it
    // stands.
    print::PagePainter pagina(&impressora);
    pagina.setFontName(QStringLiteral("Verdana"));
    pagina.setFontSize(9);
    clientes::imprime_resumo(rsclirel);
    if (!print::finishJob(pagina)) {
        erroImpressora();
        return;
    }
    accept();
}
