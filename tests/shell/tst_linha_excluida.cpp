// A row of a list another station deleted shows "#Excluído" in the grid,
// and the boxes beside the list that describe the current row say nothing
// of it: no producer, insurer, line, client or policy detail of a row that
// is gone.
#include "support.h"

#include "accounts/frmComissoesPagar.h"
#include "accounts/frmComissoesPagas.h"
#include "accounts/frmComissoesReceber.h"
#include "accounts/frmComissoesRecebidas.h"
#include "clients/consultas_clientes.h"
#include "clients/frmClientes.h"
#include "clients/frmSelecionaCliente.h"
#include "common/rotinas.h"
#include "mailings/frmImprimeCarta.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"
#include "policies/frmSeguros.h"
#include "posting/frmLancaComissoes.h"
#include "registers/frmGrades.h"

#include <QLabel>
#include <QtTest>
#include <memory>

using namespace testsupport;

namespace {

// Three clients, each with a policy due for renewal in May 2024; the first
// client's Auto policies; commission rows in every state; three grades.
struct Corretora {
    ProgramFolder pf;
    qint64 seguro = 0;
    qint64 cliente = 0;

    Corretora()
    {
        const qint64 seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
        const qint64 produtor = pf.insert("insert into produtores (nome, corretora) values ('PEDRO', '0')");
        for (const char *nome : {"ANA", "BETO", "CARLA"}) {
            // The key of the first client, ANA, stays in cliente, because a value other than zero
            // is not replaced.
            const qint64 c = pf.insertRow("clientes", {{"nome", nome}, {"nomeordem", QString::fromLatin1(nome).toLower()},
                                                       {"pessoa", "F"}, {"fones", "1111-2222"}});
            cliente = cliente ? cliente : c;
            // The end date falls in the month and year that the renewal letters case sets in
            // Rotinas; changing one means changing the other.
            for (const char *modelo : {"AGILE", "BRAVO", "CELTA"})
                pf.insertRow("seguros", {{"cliente", c}, {"ativo", "1"}, {"ramo", 1}, {"seguradora", seguradora},
                                         {"produtor", produtor}, {"modelo", modelo}, {"final", "2024-05-20"},
                                         {"naorenova", 0}});
        }
        seguro = pf.scalar("select min(codigo) from seguros").toLongLong();
        // a Receber, Recebidas and a Pagar, Pagas.
        const QList<QVariantList> estados{{QVariant(), QVariant()}, {"2024-03-05", QVariant()}, {"2024-03-05", "2024-04-05"}};
        // Each pair is the date received and the date paid. Each of the three states gets three
        // rows, nine in all, so a list still has rows after one is deleted. For i = 2 a row has
        // parcela 2 and falls due on 2024-01-02.
        for (const QVariantList &datas : estados) {
            for (int i = 1; i <= 3; ++i)
                pf.exec("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                        "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                        "values (?, 'ANA', 'AGILE', 1, ?, ?, ?, 70, 30, ?, 1, ?, ?)",
                        {seguro, seguradora, QStringLiteral("2024-01-0%1").arg(i), i, produtor, datas[0], datas[1]});
        }
        for (const char *grade : {"GRADE A", "GRADE B", "GRADE C"})
            pf.insertRow("grades", {{"ramo", "7"}, {"descricao", grade}, {"porc01", 10}, {"porp01", 5}});
    }
};

// The list window of a case, shown, its list read.
struct Janela {
    std::unique_ptr<QWidget> janela;
    std::unique_ptr<db::DataControl> cursor; // the client register's, for the policies
};

// One window to test. tabela and chave go into the delete statement, and chave is also read from
// the list, so the list must offer the key under the table's own column name. Before the deletion
// each box in caixas must hold text and each frame in quadros must be visible; an empty list
// checks nothing.
struct Caso {
    const char *nome;
    std::function<void(Corretora &, Janela &)> abre;
    const char *grade;
    const char *tabela; // the deleted row: its table and key, the list's field of that key
    const char *chave;
    QStringList caixas; // boxes left blank
    QStringList quadros; // frames hidden
};

// The Corretora parameter is unused and there only to fit the signature of Caso::abre. The window
// is confirmed through cmdOK before the test looks at its list.
template <typename W>
void conta(Corretora &, Janela &j)
{
    j.janela = std::make_unique<W>();
    j.janela->show();
    clica(j.janela.get(), "cmdOK");
}

const QStringList CaixasDaConta{"lblSeguradora", "lblProdutor", "lblRamo"};

// Static, so the test can hold a reference to an entry and the index in each test row stays valid.
const QList<Caso> &casos()
{
    static const QList<Caso> c{
        {"Comissões a Receber", conta<frmComissoesReceber>, "dbgComissoes", "comissoes", "codcomissao", CaixasDaConta, {}},
        {"Comissões Recebidas", conta<frmComissoesRecebidas>, "dbgComissoes", "comissoes", "codcomissao", CaixasDaConta, {}},
        {"Comissões a Pagar", conta<frmComissoesPagar>, "dbgComissoes", "comissoes", "codcomissao", CaixasDaConta, {}},
        {"Comissões Pagas", conta<frmComissoesPagas>, "dbgComissoes", "comissoes", "codcomissao", CaixasDaConta, {}},
        {"Lançamento de Comissões",
         [](Corretora &c, Janela &j) {
             // The constructor gets no argument, so the policy is passed through shared variables
             // of Rotinas, which must be set before the window is made. The other cases that set
             // such variables keep the same order.
             Rotinas::wn_codseguro = double(c.seguro);
             Rotinas::wn_motivo_inicial = 0;
             j.janela = std::make_unique<frmLancaComissoes>();
             j.janela->show();
         },
         "dbgComissoes", "comissoes", "codcomissao", {"lblProdutor"}, {}},
        {"Clientes",
         [](Corretora &, Janela &j) {
             j.janela = std::make_unique<frmClientes>();
             j.janela->show();
         },
         "dbgClientes", "clientes", "codigo", {}, {"fraDadosCliente"}},
        {"Seguros do cliente",
         [](Corretora &c, Janela &j) {
             j.cursor = std::make_unique<db::DataControl>();
             j.cursor->setDatabaseName(c.pf.dataFile());
             // The where clause is appended to the text of selecao_cursor() and limits the cursor
             // to ANA. It is read with refresh() before the policies window is made on it.
             j.cursor->setRecordSource(clientes::selecao_cursor() + QStringLiteral(" where codigo = ?"), {c.cliente});
             j.cursor->refresh();
             j.janela = std::make_unique<frmSeguros>(nullptr, j.cursor.get());
             j.janela->show();
         },
         "dbgSeguros", "seguros", "codigo", {"lblAtivo"}, {"fraDadosSeguro"}},
        {"Seleção de cliente",
         [](Corretora &, Janela &j) {
             Rotinas::wn_modo_selecao = 1;
             j.janela = std::make_unique<frmSelecionaCliente>();
             j.janela->show();
         },
         "dbgClientes", "clientes", "codigo", {}, {"fraSeguro"}},
        {"Grades de Comissão",
         [](Corretora &, Janela &j) {
             // The three grades were inserted with this same ramo; with another value the list
             // would not hold them.
             Rotinas::wc_tipo_ramo = QStringLiteral("7");
             j.janela = std::make_unique<frmGrades>();
             j.janela->show();
         },
         "dbgGrades", "grades", "codigo", {}, {"fraGrades"}},
        {"Cartas de renovação",
         [](Corretora &, Janela &j) {
             Rotinas::wn_mes = 5;
             Rotinas::wn_ano = 2024;
             Rotinas::wc_tipo_envio = QStringLiteral("Renovacao");
             j.janela = std::make_unique<frmImprimeCarta>();
             j.janela->show();
         },
         "dbgClientes", "clientes", "codigo", {}, {"fraDadosCliente"}},
    };
    return c;
}

} // namespace

class TstLinhaExcluida : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nadaDitoDaLinhaExcluida_data();
    void nadaDitoDaLinhaExcluida();
};

void TstLinhaExcluida::nadaDitoDaLinhaExcluida_data()
{
    QTest::addColumn<int>("caso");
    // The row carries only an index into casos(); the data and the window are made in the test
    // itself, fresh for each case.
    for (int i = 0; i < casos().size(); ++i)
        QTest::newRow(casos()[i].nome) << i;
}

// The user stands on the first row; another station deletes it; Down and
// Up bring the user back to it.
void TstLinhaExcluida::nadaDitoDaLinhaExcluida()
{
    QFETCH(int, caso);
    const Caso &k = casos()[caso];
    Corretora c;
    MessageRecorder mensagens;
    // Declared after the data folder and the recorder, so the window is destroyed before both when
    // the function ends, also when a check leaves it early.
    Janela j;
    k.abre(c, j);
    QVERIFY(QTest::qWaitForWindowExposed(j.janela.get()));
    auto *grade = child<widgets::DataGrid>(j.janela.get(), QString::fromLatin1(k.grade));
    db::DataControl *lista = grade->dataControl();
    // One row is not enough: Down has to leave the first row, and End has to reach a row that was
    // not deleted.
    QVERIFY(lista->recordCount() > 1);
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(lista->absolutePosition(), 0);
    // Each box says something of the row while it is in the file.
    for (const QString &caixa : k.caixas)
        QVERIFY2(!child<QLabel>(j.janela.get(), caixa)->text().isEmpty(), qPrintable(caixa));
    // Without the checks made before the deletion, a box or frame that was blank or hidden from
    // the start would pass the ones made after it.
    for (const QString &quadro : k.quadros)
        QVERIFY2(child<QWidget>(j.janela.get(), quadro)->isVisible(), qPrintable(quadro));

    // Taken before the delete, while the list still has the row's values.
    const QVariant chave = lista->value(QString::fromLatin1(k.chave));
    QVERIFY(chave.isValid() && !chave.isNull());
    // A second connection to the same data file plays the other station, so the window's own data
    // control takes no part in the delete.
    db::Connection outra(c.pf.dataFile());
    // SQL does not let table and column names be bound, so they are put into the text from the
    // case's constants; the key value is bound.
    QVERIFY(outra.exec(QStringLiteral("delete from %1 where %2 = ?").arg(QString::fromLatin1(k.tabela),
                                                                         QString::fromLatin1(k.chave)),
                       {chave}));
    // No refresh is called: moving off the row and back has to be enough for the deletion to show.
    QTest::keyClick(grade, Qt::Key_Down);
    QTest::keyClick(grade, Qt::Key_Up);
    // The deleted row keeps its place in the list, so the position is 0 again and the row that
    // followed has not moved up.
    QCOMPARE(lista->absolutePosition(), 0);
    QVERIFY(lista->isGone(0));
    QCOMPARE(grade->model()->index(0, 0).data().toString(), QStringLiteral("#Excluído"));
    for (const QString &caixa : k.caixas)
        QCOMPARE(child<QLabel>(j.janela.get(), caixa)->text(), QString());
    for (const QString &quadro : k.quadros)
        QVERIFY2(!child<QWidget>(j.janela.get(), quadro)->isVisible(), qPrintable(quadro));
    // The deletion must not bring up a message either. The recorder was made before the window, so
    // this covers the opening as well.
    QCOMPARE(mensagens.texts(), QStringList());

    // Back on a row in the file, the boxes describe it again.
    QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(!lista->isGone(lista->absolutePosition()));
    for (const QString &caixa : k.caixas)
        QVERIFY2(!child<QLabel>(j.janela.get(), caixa)->text().isEmpty(), qPrintable(caixa));
    for (const QString &quadro : k.quadros)
        QVERIFY2(child<QWidget>(j.janela.get(), quadro)->isVisible(), qPrintable(quadro));
}

DALMOR_TEST_MAIN(TstLinhaExcluida)
#include "tst_linha_excluida.moc"
