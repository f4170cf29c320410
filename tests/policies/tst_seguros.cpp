/*
 * Drives frmSeguros, the window with a client's policies, as a user would, and checks both what it
 * shows and what ends up in the data file. The tests build a Carteira, add the rows they need and
 * usually hand the window a cursor on one client. MessageRecorder supplies answers to questions
 * and ModalDriver handles windows opened on top, so both must be prepared before the click that
 * needs them. Choosing a policy changes its boxes, coverage lines and postings, and choosing a
 * posting changes its instalments and production figures. Policies are listed by model, so the row
 * numbers used here depend on the models inserted.
 */
#include "support.h"

#include "cursor_cliente.h"
#include "clients/frmClientes.h"
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "policies/frmSeguros.h"
#include "shell/janelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace testsupport;

namespace {

// A client with an Auto policy and a home policy with two coverage lines,
// and everything they name.
struct Carteira {
    ProgramFolder pf;
    qint64 cliente = 0;
    qint64 outroCliente = 0;
    // auto is a keyword in C++, hence the trailing underscore.
    qint64 auto_ = 0;
    qint64 casa = 0;
    qint64 seguradora = 0;
    qint64 produtor = 0;
    qint64 marca = 0;
    qint64 forma = 0;

    Carteira()
    {
        cliente = pf.insert("insert into clientes (nome, nomeordem, pessoa) values ('Ana Lima', 'ana lima', 'F')");
        outroCliente = pf.insert("insert into clientes (nome, nomeordem, pessoa) values ('Bruno Reis', 'bruno reis', 'F')");
        seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
        pf.insert("insert into seguradoras (nome) values ('ALLIANZ')");
        produtor = pf.insert("insert into produtores (nome, corretora) values ('JOÃO', '0')");
        // The stored name has a space at each end. The window is expected to show VOLKSWAGEN GOL
        // 1.0, so the brand has to be trimmed before it is joined to the model.
        marca = pf.insert("insert into marcas (nome) values (' VOLKSWAGEN ')");
        forma = pf.insert("insert into formapagto (descricao) values ('Boleto')");
        // Nearly every column gets a value of its own, so a box bound to the wrong column shows up
        // in the comparison. vidros 1, retrovisores 0 and lanternas 1 must give a text that skips
        // the middle item. With ativo '1', an end date and naorenova 0, this is the policy whose
        // deactivation asks first.
        auto_ = pf.insert(
            "insert into seguros (cliente, ativo, inicio, final, naorenova, ramo, cobertura, tipois, sinistro, "
            "seguradora, produtor, marca, modelo, placa, chassi, anofab, anomod, portas, \"is\", dm, dc, franquia, "
            "carroceria, dmorais, appmorte, appinv, appdmh, proposta, apolice, item, sucursal, ci, cr, bonus, cor, "
            "vistoria, clausulas, renavam, zero, nf, valornf, dtsaida, concessionaria, kitgas, valorkitgas, vidros, "
            "retrovisores, lanternas, licenciamento, obs, endossos) values (?, '1', '2026-03-10', '2027-03-10', 0, 1, "
            "2, 2, 1, ?, ?, ?, 'GOL 1.0', 'ABC-1234', '9BW123', '2004', '2005', '4', 25000, 50000, 60000, 1234.5, "
            "0, 10000, 5000, 6000, 700, 'P-77', 'AP-9', '12', '031', 'CI-1', 'CR-2', '05', 'Prata', 'V-3', "
            "'cl 10', '0123456789', '1', 'NF-8', 45678.9, '2026-02-01', 'Autos SA', 2, 1500, 1, 0, 1, '2', "
            "'notas do auto', 'endosso 1')",
            {cliente, seguradora, produtor, marca});
        // Inactive, with no end date and with naorenova 1, so it differs from the Auto policy on
        // each of these points. CASA PRAIA sorts before GOL 1.0, which makes this policy row 0 and
        // the one shown when the window opens; tests that never choose a row work on it.
        casa = pf.insert(
            "insert into seguros (cliente, ativo, inicio, final, naorenova, ramo, cobertura, tipois, sinistro, "
            "seguradora, produtor, marca, modelo, proposta, apolice, item, sucursal, ci, cr, obs) values "
            "(?, '0', '2026-01-05', null, 1, 2, 1, 1, 0, ?, ?, 0, 'CASA PRAIA', 'P-1', 'AP-C', '3', '07', 'CI-C', 'CR-C', 'casa')",
            {cliente, seguradora, produtor});
        // The home line's first two coverages of the shipped register.
        pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, 2, 1234.5, 100)", {casa});
        // Coverage 1 is inserted after coverage 2 but is expected first in the grid, so the order
        // shown cannot come from the order of insertion.
        pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, 1, 300000, 0)", {casa});
        // Owned by the other client, so it must stay out of Ana Lima's list. It is also the one
        // policy of its owner, which the test that empties the list relies on.
        pf.exec("insert into seguros (cliente, ramo, modelo) values (?, 1, 'OUTRO')", {outroCliente});
    }

    // A posting of a policy with instalments and production figures.
    qint64 lancamento(qint64 seguro, const QString &data, int parcelas = 0, int motivo = 1) const
    {
        // The default motivo of 1 is shown in the posting grid as Lançamento normal. A motivo that
        // is not registered keeps the posting out of the list.
        const qint64 chave = pf.insert("insert into cabproducao (codseguro, data, seguradora, motivo) values (?, ?, ?, ?)",
                                       {seguro, data, seguradora, motivo});
        // Instalment n falls due n - 1 months after 10 April 2026, and the third one is cancelled.
        // With 10 instalments, n = 2 gives 2/10 due on 10/05/2026. With the default of 0 the
        // posting has neither instalments nor production.
        for (int n = 1; n <= parcelas; ++n) {
            pf.exec("insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
                    "values (?, ?, ?, ?, ?, ?, ?)",
                    {chave, n, parcelas, QDate(2026, 4, 10).addMonths(n - 1).toString(Qt::ISODate), 1234.5, forma,
                     n == 3 ? "S" : "N"});
            // Each instalment has a production row for the same month, worth 100 times its number,
            // so the tenth is worth 1.000,00. None of these is cancelled, not even the one beside
            // the cancelled third instalment.
            pf.exec("insert into producao (chave, data, valorprod, tipo, cancelado, nparcela) values (?, ?, ?, 'P', 'N', ?)",
                    {chave, QDate(2026, 4, 10).addMonths(n - 1).toString(Qt::ISODate), 100 * n, n});
        }
        return chave;
    }
};

// Selects a row of a grid as a user clicking it.
void escolhe(QWidget *janela, const QString &grade, int linha)
{
    auto *g = child<QTableView>(janela, grade);
    // Column 0 is enough, since the details follow the current row. The events are then processed
    // so that updates the window has queued are done before the caller looks at it.
    g->setCurrentIndex(g->model()->index(linha, 0));
    QApplication::processEvents();
}

QString rotulo(QWidget *janela, const QString &nome)
{
    return child<QLabel>(janela, nome)->text();
}

bool visivel(QWidget *janela, const QString &nome)
{
    // isHidden() reports whether the widget itself was hidden. isVisible() would also be false for
    // a frame on a tab page that is not in front, and the tests ask about such frames.
    return !child<QWidget>(janela, nome)->isHidden();
}

Qt::Alignment alinhamento(QTableView *grade, int coluna)
{
    // Reads the cell in the first row, so the grid needs at least one row for the answer to mean
    // anything.
    return testsupport::alinhamentoDaCelula(grade, grade->model()->index(0, coluna));
}

// The visible columns of a grid, each with its width: the width in twips
// given, or wider where the heading or a value needs it.
QStringList colunas(QTableView *grade, const QList<int> &twips)
{
    QStringList c;
    // i counts the model's columns, hidden ones included, and the widths are looked up by that
    // same number. A hidden column in the middle would therefore need its own entry in twips.
    for (int i = 0; i < grade->model()->columnCount(); ++i) {
        if (grade->isColumnHidden(i))
            continue;
        // 15 twips make one pixel and the 7 rounds to the nearest: 3800 gives 3807 / 15 = 253 and
        // 1200 gives 80. A column without an entry gets a minimum of 0 and so always passes.
        const int minimo = (twips.value(i) + 7) / 15;
        // A column that is too narrow gets a note added to its heading, so the comparison with the
        // expected headings fails and the message names the column and the width it should have
        // had.
        c << grade->model()->headerData(i, Qt::Horizontal).toString()
                 + (grade->columnWidth(i) >= minimo ? QString() : QStringLiteral(" narrower than %1").arg(minimo));
    }
    return c;
}

// A column of a grid as it shows it.
QStringList mostrados(QTableView *grade, int coluna)
{
    // Read from the model's display text, so the result has the formatting of the grid and does
    // not depend on scrolling.
    QStringList v;
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        v << grade->model()->index(r, coluna).data().toString();
    return v;
}

} // namespace

class TstSeguros : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before each test function and each data row, so nothing an earlier test
    // put in the hook carries over to the next one.
    void init() { janelas::gancho() = nullptr; }
    void abreDoCadastroEMostraCadaCampo();
    void postagensSeguemOSeguro();
    void cadaLinhaMostraSeuSeguro();
    void clienteSemSeguros();
    void codigosForaDaListaLimpamRotulos();
    void saudeSemFranquia();
    void excluiLancamento();
    void exclusaoRecusada_data();
    void exclusaoRecusada();
    void excluiComTudoQueDependeDele();
    void excluiUnicoSeguroEscondeDetalhe();
    void falhaNaExclusaoAvisaEMantem();
    void ativaEDesativa();
    void desativacaoRecusadaMantemODetalhe();
    void desativaSemPerguntaSemVencimento();
    void botoesAguardamSuasJanelas();
    void novoSeguroFicaAtual();
    void ampliarMantemAba();
    void paginaDeAjuda();
    void comissoesPelaSenha_data();
    void comissoesPelaSenha();
    void cancelarSemParcelaNadaAbre();
    void valoresInteirosNasCaixas();
};

void TstSeguros::abreDoCadastroEMostraCadaCampo()
{
    Carteira c;
    frmClientes clientes;
    clientes.show();
    // The register must stand on Ana Lima before the click, since the policy window is opened for
    // the register's current client.
    QVERIFY(clientes.dtaClientes->findFirst(QStringLiteral("Código"), c.cliente));
    QVERIFY(child<QPushButton>(&clientes, "cmdSeguros")->isEnabled());
    ModalDriver modal;
    // The checks sit in a callback that runs when the window opens. If it never opened, none of
    // them would fail, so viu records that the callback was reached.
    bool viu = false;
    modal.onNext([&](QDialog *d) {
        viu = true;
        QCOMPARE(d->objectName(), QStringLiteral("frmSeguros"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Seguros do Cliente"));
        QCOMPARE(rotulo(d, "lblCliente"), QStringLiteral("Ana Lima"));
        QCOMPARE(rotulo(d, "lblCliente2"), QStringLiteral("Ana Lima"));
        auto *lista = child<QTableView>(d, "dbgSeguros");
        // By model: CASA PRAIA before GOL 1.0; the other client's policy absent.
        QCOMPARE(lista->model()->rowCount(), 2);
        QCOMPARE(colunas(lista, {3800, 1200}), (QStringList{"Descrição", "Placas"}));
        // colunas() accepts wider columns, but these two must have exactly the width worked out
        // from 3800 and 1200 twips.
        QCOMPARE(lista->columnWidth(0), 253);
        QCOMPARE(lista->columnWidth(1), 80);
        QCOMPARE(lista->model()->index(0, 0).data().toString(), QStringLiteral("CASA PRAIA"));
        QCOMPARE(child<QTabWidget>(d, "sstSeguros")->currentIndex(), 0);

        // The home policy, current when the window opens.
        QCOMPARE(rotulo(d, "lblramo"), QStringLiteral("Residência"));
        QCOMPARE(rotulo(d, "lblModelo"), QStringLiteral("Descrição"));
        QCOMPARE(texto(d, "txtModelo"), QStringLiteral("CASA PRAIA"));
        QCOMPARE(texto(d, "txtinicio"), QStringLiteral("05/01/2026"));
        // The home policy's end date is Null and gives an empty box, not an invalid or default
        // date.
        QCOMPARE(texto(d, "txtfinal"), QString());
        QCOMPARE(texto(d, "txtSeguradora"), QStringLiteral("PORTO SEGURO"));
        QCOMPARE(texto(d, "txtProdutor"), QStringLiteral("JOÃO"));
        QCOMPARE(rotulo(d, "lblSinistro"), QStringLiteral("NÃO"));
        QCOMPARE(texto(d, "txtProposta"), QStringLiteral("P-1"));
        QCOMPARE(texto(d, "txtApolice"), QStringLiteral("AP-C"));
        QCOMPARE(texto(d, "txtItem"), QStringLiteral("3"));
        QCOMPARE(texto(d, "txtSucursal"), QStringLiteral("07"));
        QCOMPARE(texto(d, "txtCi"), QStringLiteral("CI-C"));
        QCOMPARE(texto(d, "txtCr"), QStringLiteral("CR-C"));
        QCOMPARE(texto(d, "txtobs"), QStringLiteral("casa"));
        QCOMPARE(rotulo(d, "lblAtivo"), QStringLiteral("Inativo"));
        QCOMPARE(child<QLabel>(d, "lblAtivo")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(child<QPushButton>(d, "cmdAtivar")->text(), QStringLiteral("Ativar Seguro"));
        QVERIFY(!visivel(d, "fraAuto"));
        QVERIFY(!visivel(d, "fraAutoDetalhe"));
        QVERIFY(!visivel(d, "fraHistoricoEndossos"));
        QVERIFY(visivel(d, "fraCobRE"));
        // The second tab is named after what it holds for the line of business: coverage lines
        // here, other details for an Auto policy. The name has to change with each row, and the
        // return to the home policy further down checks the way back.
        QCOMPARE(child<QTabWidget>(d, "sstSeguros")->tabText(1), QStringLiteral("Coberturas"));
        auto *cob = child<QTableView>(d, "dbgCoberturas");
        QCOMPARE(colunas(cob, {2300, 1300, 900}), (QStringList{"Descrição", "IS", "Franquia"}));
        QCOMPARE(cob->model()->rowCount(), 2);
        // In the register's order, the amounts formatted.
        QCOMPARE(cob->model()->index(0, 0).data().toString(), QStringLiteral("INCÊNDIO"));
        // valor is stored as the plain number 300000; the separators and the two decimals belong
        // to the display.
        QCOMPARE(cob->model()->index(0, 1).data().toString(), QStringLiteral("300.000,00"));
        QCOMPARE(cob->model()->index(1, 0).data().toString(), QStringLiteral("DANOS ELÉTRICOS"));
        QCOMPARE(cob->model()->index(1, 1).data().toString(), QStringLiteral("1.234,50"));
        QCOMPARE(cob->model()->index(1, 2).data().toString(), QStringLiteral("100,00"));
        QCOMPARE(alinhamento(cob, 1), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(alinhamento(cob, 2), Qt::AlignRight | Qt::AlignVCenter);

        // The Auto policy.
        escolhe(d, "dbgSeguros", 1);
        QCOMPARE(rotulo(d, "lblramo"), QStringLiteral("Automóvel"));
        QCOMPARE(rotulo(d, "lblModelo"), QStringLiteral("Modelo"));
        QCOMPARE(child<QTabWidget>(d, "sstSeguros")->tabText(1), QStringLiteral("Outras Informações"));
        QVERIFY(visivel(d, "fraAuto"));
        QVERIFY(visivel(d, "fraAutoDetalhe"));
        QVERIFY(visivel(d, "fraHistoricoEndossos"));
        QVERIFY(!visivel(d, "fraCobRE"));
        // The pairs follow the values stored by Carteira. For instance 45678.9 becomes 45.678,90,
        // '2026-02-01' becomes 01/02/2026, the years 2004 and 2005 are joined with a slash, and an
        // amount of 0 such as carroceria shows 0,00 instead of an empty box.
        const QList<std::pair<const char *, QString>> caixas{
            {"txtModelo", "VOLKSWAGEN GOL 1.0"}, {"txtinicio", "10/03/2026"}, {"txtfinal", "10/03/2027"},
            {"txtSeguradora", "PORTO SEGURO"},   {"txtProdutor", "JOÃO"},        {"txtplaca", "ABC-1234"},
            {"txtChassi", "9BW123"},             {"txtanofab", "2004/2005"},     {"txtportas", "4"},
            {"txtis", "25.000,00"},              {"txtDM", "50.000,00"},         {"txtDC", "60.000,00"},
            {"txtFranquia", "1.234,50"},         {"txtCarroceria", "0,00"},      {"txtDmorais", "10.000,00"},
            {"txtAppmorte", "5.000,00"},         {"txtAppinv", "6.000,00"},      {"txtAppdmh", "700,00"},
            {"txtProposta", "P-77"},             {"txtApolice", "AP-9"},         {"txtItem", "12"},
            {"txtSucursal", "031"},              {"txtCi", "CI-1"},              {"txtCr", "CR-2"},
            {"txtBonus", "05"},                  {"txtCor", "Prata"},            {"txtVistoria", "V-3"},
            {"txtClausulas", "cl 10"},           {"txtRenavam", "0123456789"},   {"txtVidros", "Vidros + Lanternas"},
            {"txtKitgas", "Kit gás com cobertura, valor: 1.500,00"},              {"txtNf", "NF-8"},
            {"txtValornf", "45.678,90"},         {"txtDtsaida", "01/02/2026"},   {"txtConcessionaria", "Autos SA"},
            {"txtobs", "notas do auto"},         {"txtEndossos", "endosso 1"}};
        for (const auto &[caixa, esperado] : caixas)
            QCOMPARE(texto(d, QString::fromLatin1(caixa)), esperado);
        QCOMPARE(rotulo(d, "lblCobertura"), QStringLiteral("Incêndio e Roubo"));
        QCOMPARE(rotulo(d, "lblTipois"), QStringLiteral("Valor Determinado"));
        QCOMPARE(rotulo(d, "lblValor"), QStringLiteral("Valor Segurado"));
        QCOMPARE(rotulo(d, "lblSinistro"), QStringLiteral("SIM"));
        QCOMPARE(rotulo(d, "lblLicenciamento"), QStringLiteral("Licenciamento: Caminhão"));
        QVERIFY(child<QCheckBox>(d, "chkZero")->isChecked());
        QCOMPARE(rotulo(d, "lblAtivo"), QStringLiteral("Ativo"));
        // The colour changes together with the text and the caption of the button: red for
        // inactive, green for active. All three have to agree, since the button states the
        // opposite of the current state.
        QCOMPARE(child<QLabel>(d, "lblAtivo")->palette().color(QPalette::WindowText), QColor(10, 120, 10));
        QCOMPARE(child<QPushButton>(d, "cmdAtivar")->text(), QStringLiteral("Desativar Seguro"));

        // Back to the home policy: the tab is renamed again.
        escolhe(d, "dbgSeguros", 0);
        QCOMPARE(child<QTabWidget>(d, "sstSeguros")->tabText(1), QStringLiteral("Coberturas"));
        clica(d, "cmdSair");
    });
    clica(&clientes, "cmdSeguros");
    QVERIFY(viu);
    QCOMPARE(modal.shown(), QStringList{"frmSeguros"});
    // The register's client did not move.
    QCOMPARE(clientes.dtaClientes->value("Código").toLongLong(), c.cliente);
}

void TstSeguros::postagensSeguemOSeguro()
{
    Carteira c;
    // The Auto postings go in out of date order, January, March, February, so the newest-first
    // list checked below cannot come from the order of insertion. Each has a different number of
    // instalments, which tells from the row counts alone which posting is current.
    c.lancamento(c.auto_, "2026-01-10", 2);
    const qint64 marco = c.lancamento(c.auto_, "2026-03-05", 10);
    c.lancamento(c.auto_, "2026-02-20", 1);
    c.lancamento(c.auto_, "2026-04-01", 1, 999); // a reason missing from motivos: not listed
    c.lancamento(c.casa, "2025-12-01", 3);
    // The cursor is declared before the window, so it is destroyed after the window that was given
    // its address. Keep this order in new tests.
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    // The home policy first: its one posting.
    QCOMPARE(w.dtaCabproducao->recordCount(), 1);
    // Three instalments belong to the home posting alone; the Auto postings have 2, 10, 1 and 1.
    QCOMPARE(w.dtaParcelas->recordCount(), 3);
    escolhe(&w, "dbgSeguros", 1);
    auto *cab = child<QTableView>(&w, "dbgCabproducao");
    QCOMPARE(colunas(cab, {1100, 1950, 1950}), (QStringList{"Emissão", "Motivo do Lançamento", "Nome da Seguradora"}));
    // The same postings appear in a second grid on another tab, which must have the same headings
    // and column widths that are at least as large.
    QCOMPARE(colunas(child<QTableView>(&w, "dbgCabproducao2"), {1100, 1950, 1950}), colunas(cab, {1100, 1950, 1950}));
    QCOMPARE(alinhamento(cab, 0), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(mostrados(cab, 0), (QStringList{"05/03/2026", "20/02/2026", "10/01/2026"}));
    QCOMPARE(cab->model()->index(0, 1).data().toString(), QStringLiteral("Lançamento normal"));
    QCOMPARE(cab->model()->index(0, 2).data().toString(), QStringLiteral("PORTO SEGURO"));
    // The newest posting's instalments and production.
    QCOMPARE(w.dtaCabproducao->value("chave").toLongLong(), marco);
    auto *parc = child<QTableView>(&w, "dbgParcelas");
    QCOMPARE(colunas(parc, {650, 1100, 1050, 1700, 900}),
             (QStringList{"Nº", "Vencimento", "Parcela", "Forma de Pagamento", "Status"}));
    QCOMPARE(alinhamento(parc, 1), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(alinhamento(parc, 2), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(parc->model()->rowCount(), 10);
    // The first column joins the number of the instalment and the total stored beside it, here
    // nparcela 2 and tparcela 10.
    QCOMPARE(parc->model()->index(1, 0).data().toString(), QStringLiteral("2/10"));
    QCOMPARE(parc->model()->index(1, 1).data().toString(), QStringLiteral("10/05/2026"));
    QCOMPARE(parc->model()->index(1, 2).data().toString(), QStringLiteral("1.234,50"));
    QCOMPARE(parc->model()->index(1, 3).data().toString(), QStringLiteral("Boleto"));
    QCOMPARE(parc->model()->index(1, 4).data().toString(), QStringLiteral("Ok"));
    // Row 2 is the third instalment, the one that Carteira marks as cancelled.
    QCOMPARE(parc->model()->index(2, 4).data().toString(), QStringLiteral("Cancelada"));
    auto *prod = child<QTableView>(&w, "dbgProducao");
    QCOMPARE(colunas(prod, {1600, 1600, 1600}), (QStringList{"Data", "Valor Produzido", "Status"}));
    QCOMPARE(prod->model()->rowCount(), 10);
    QCOMPARE(prod->model()->index(9, 1).data().toString(), QStringLiteral("1.000,00"));
    // Another posting, chosen on either tab, carries both detail lists;
    // the other tab's grid stands on it once that tab is shown.
    auto *abas = child<QTabWidget>(&w, "sstSeguros");
    // The posting is chosen in the second grid, on tab 3. Its row 2 is the oldest, 10/01/2026,
    // with two instalments, so both detail lists must drop from ten rows to two.
    abas->setCurrentIndex(3);
    escolhe(&w, "dbgCabproducao2", 2);
    QCOMPARE(parc->model()->rowCount(), 2);
    QCOMPARE(prod->model()->rowCount(), 2);
    abas->setCurrentIndex(2);
    QCOMPARE(child<QTableView>(&w, "dbgCabproducao")->currentIndex().row(), 2);
    // The new list of instalments must start on its first row and not keep a position from the
    // longer list before it.
    QCOMPARE(parc->currentIndex().row(), 0);
}

// Moving down the list and back, each row shows its own policy: boxes,
// names, coverage lines and postings, never what the row before left (a box
// already holding a text is skipped; the detail lists are read again by key
// on the window's one connection). The grids behind other tabs, read again
// at every row, fit their values once they come into sight.
void TstSeguros::cadaLinhaMostraSeuSeguro()
{
    Carteira c;
    // This key is the MAPFRE row's, whatever the variable is called, and MAPFRE is what the
    // expected rows below use.
    const qint64 allianz = c.pf.insert("insert into seguradoras (nome) values ('MAPFRE')");
    const qint64 maria = c.pf.insert("insert into produtores (nome, corretora) values ('MARIA', '0')");
    const qint64 fiat = c.pf.insert("insert into marcas (nome) values ('FIAT')");
    const qint64 apto = c.pf.insert(
        "insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, inicio, obs) "
        "values (?, '1', 2, ?, ?, 'APTO CENTRO', '2026-02-01', 'apto')",
        {c.cliente, allianz, maria});
    // Coverage 4 is the one shown as VENDAVAL. The two home policies share no coverage, so lines
    // left over from the row before would be noticed.
    c.pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, 4, 777, 0)", {apto});
    c.pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, marca, modelo, placa, inicio, obs) "
                "values (?, '1', 1, ?, ?, ?, 'UNO', 'XYZ-9876', '2026-06-01', 'uno')",
                {c.cliente, allianz, maria, fiat});
    // UNO gets no posting at all, and GOL gets an older one with three instalments beside the
    // newest with ten. The newest must be the current one each time GOL is chosen.
    c.lancamento(apto, "2026-02-01", 4);
    c.lancamento(c.casa, "2026-01-05", 2);
    const qint64 gol = c.lancamento(c.auto_, "2026-03-10", 10);
    c.lancamento(c.auto_, "2026-01-01", 3);

    // What one row of the list must show. A null cobertura marks an Auto policy, whose coverage
    // frame is hidden, and parcelas counts the newest posting's instalments, which equal its
    // production rows.
    struct Esperado {
        const char *modelo, *seguradora, *produtor, *placa, *obs, *cobertura;
        int coberturas, lancamentos, parcelas;
    };
    // In the order of the grid, which sorts by the stored model and not by the text with the brand
    // in front: FIAT UNO comes last because its model is UNO.
    const QList<Esperado> linhas{
        {"APTO CENTRO", "MAPFRE", "MARIA", "", "apto", "VENDAVAL", 1, 1, 4},
        {"CASA PRAIA", "PORTO SEGURO", "JOÃO", "", "casa", "INCÊNDIO", 2, 1, 2},
        {"VOLKSWAGEN GOL 1.0", "PORTO SEGURO", "JOÃO", "ABC-1234", "notas do auto", nullptr, 0, 2, 10},
        {"FIAT UNO", "MAPFRE", "MARIA", "XYZ-9876", "uno", nullptr, 0, 0, 0},
    };
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    auto *cob = child<QTableView>(&w, "dbgCoberturas");
    auto *parc = child<QTableView>(&w, "dbgParcelas");
    auto *prod = child<QTableView>(&w, "dbgProducao");
    // Goes down the list and back up, then jumps from 0 to 3 and from 3 to 1, so a row is reached
    // after different neighbours and anything they left behind would show.
    for (int i : {0, 1, 2, 3, 2, 1, 0, 3, 1}) {
        escolhe(&w, "dbgSeguros", i);
        const Esperado &e = linhas[i];
        QCOMPARE(texto(&w, "txtModelo"), QString::fromUtf8(e.modelo));
        QCOMPARE(texto(&w, "txtSeguradora"), QString::fromUtf8(e.seguradora));
        QCOMPARE(texto(&w, "txtProdutor"), QString::fromUtf8(e.produtor));
        QCOMPARE(texto(&w, "txtobs"), QString::fromUtf8(e.obs));
        // Home policies carry no plate, and for them the box is not compared.
        if (e.placa[0])
            QCOMPARE(texto(&w, "txtplaca"), QString::fromUtf8(e.placa));
        QCOMPARE(visivel(&w, "fraCobRE"), e.cobertura != nullptr);
        if (e.cobertura) {
            QCOMPARE(cob->model()->rowCount(), e.coberturas);
            QCOMPARE(cob->model()->index(0, 0).data().toString(), QString::fromUtf8(e.cobertura));
        }
        QCOMPARE(w.dtaCabproducao->recordCount(), e.lancamentos);
        QCOMPARE(parc->model()->rowCount(), e.parcelas);
        QCOMPARE(prod->model()->rowCount(), e.parcelas);
        // value(0) gives an empty string when the list has no rows, so UNO, without postings, is
        // compared with an empty text instead of reading past the end.
        QCOMPARE(mostrados(parc, 0).value(0), e.parcelas ? QStringLiteral("1/%1").arg(e.parcelas) : QString());
    }
    // The Auto policy's newest posting, then the Parcelamento tab: its
    // grids are fitted to the values they show.
    escolhe(&w, "dbgSeguros", 2);
    QCOMPARE(w.dtaCabproducao->value("chave").toLongLong(), gol);
    child<QTabWidget>(&w, "sstSeguros")->setCurrentIndex(2);
    QApplication::processEvents();
    // The size hint is the width the cells need. The cast is required because QTableView declares
    // sizeHintForColumn() as protected, while the base class QAbstractItemView offers it publicly.
    for (int col = 0; col < 5; ++col)
        QVERIFY2(parc->columnWidth(col) >= static_cast<QAbstractItemView *>(parc)->sizeHintForColumn(col), qPrintable(QString::number(col)));
    // Moving on with the grid in sight fits it at once.
    escolhe(&w, "dbgSeguros", 0);
    // Four instalments belong to APTO CENTRO, so the widths measured next are those of the newly
    // loaded rows and not of the ten before them.
    QCOMPARE(parc->model()->rowCount(), 4);
    for (int col = 0; col < 5; ++col)
        QVERIFY2(parc->columnWidth(col) >= static_cast<QAbstractItemView *>(parc)->sizeHintForColumn(col), qPrintable(QString::number(col)));
}

void TstSeguros::clienteSemSeguros()
{
    Carteira c;
    const qint64 vazio = c.pf.insert("insert into clientes (nome) values ('Sem Seguro')");
    // Its codseguro is 0. With no current policy the window must not fall back on looking for
    // postings under that key.
    c.lancamento(0, "2026-01-01", 1); // a posting of no policy is never shown
    CursorCliente cur(c.pf, vazio);
    MessageRecorder mensagens;
    frmSeguros w(nullptr, &cur.d);
    w.show();
    QCOMPARE(w.dtaSeguros->recordCount(), 0);
    QCOMPARE(rotulo(&w, "lblAtivo"), QString());
    QVERIFY(!visivel(&w, "fraDadosSeguro"));
    QVERIFY(!visivel(&w, "fraOutrosSeguro"));
    QCOMPARE(w.dtaCabproducao->recordCount(), 0);
    // With nothing to work on, these buttons must neither ask nor warn nor change a row. The three
    // policies counted below are the ones Carteira inserted, for both clients.
    for (const char *b : {"cmdExclui", "cmdAtivar", "cmdExcluirLancamento"})
        clica(&w, QString::fromLatin1(b));
    QVERIFY(mensagens.messages().isEmpty());
    QCOMPARE(c.pf.scalar("select count(*) from seguros").toInt(), 3);
}

void TstSeguros::codigosForaDaListaLimpamRotulos()
{
    // The policy added here uses codes outside their lists: coverage 7, type 9, gas kit 5 and a
    // brand key of 999. None of them may raise an error or keep the text of the policy shown
    // before.
    Carteira c;
    // Sorted before GOL: shown first, then the well-formed policy.
    const qint64 estranho = c.pf.insert(
        "insert into seguros (cliente, ramo, cobertura, tipois, seguradora, produtor, marca, modelo, anofab, anomod, "
        "\"is\", kitgas, licenciamento) values (?, 1, 7, 9, ?, ?, 999, 'AAA', '', '2005', 100, 5, null)",
        {c.cliente, c.seguradora, c.produtor});
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    // The rows are now AAA, CASA PRAIA and GOL 1.0. Going to the complete policy first and then
    // back to AAA is what exposes a label that is not cleared, because an empty label on opening
    // would prove little.
    escolhe(&w, "dbgSeguros", 2); // GOL 1.0 fills every label
    QCOMPARE(rotulo(&w, "lblCobertura"), QStringLiteral("Incêndio e Roubo"));
    escolhe(&w, "dbgSeguros", 0);
    QCOMPARE(w.dtaSeguros->value("codigo").toLongLong(), estranho);
    QCOMPARE(rotulo(&w, "lblCobertura"), QString());
    QCOMPARE(rotulo(&w, "lblTipois"), QString());
    QCOMPARE(rotulo(&w, "lblValor"), QString());
    // The type is unknown, so the value is shown as an amount of money and not as a percentage.
    QCOMPARE(texto(&w, "txtis"), QStringLiteral("100,00"));
    // A brand missing from its register: the model alone, not the last brand.
    QCOMPARE(texto(&w, "txtModelo"), QStringLiteral("AAA"));
    // With the year of manufacture empty, the model year stands alone without a slash.
    QCOMPARE(texto(&w, "txtanofab"), QStringLiteral("2005"));
    QCOMPARE(texto(&w, "txtKitgas"), QString());
    QCOMPARE(texto(&w, "txtVidros"), QString());
    QCOMPARE(rotulo(&w, "lblLicenciamento"), QStringLiteral("Licenciamento: Veículo Automotor,Reboque ou Semi-Reboque"));
    QVERIFY(!child<QCheckBox>(&w, "chkZero")->isChecked());
    // A Null state reads as active.
    QCOMPARE(rotulo(&w, "lblAtivo"), QStringLiteral("Ativo"));
}

void TstSeguros::saudeSemFranquia()
{
    Carteira c;
    // The name puts it first in the list, so the window opens on it. Its ramo is 6, the line shown
    // as Saúde.
    const qint64 saude = c.pf.insert("insert into seguros (cliente, ramo, modelo, seguradora, produtor) values (?, 6, 'AAA SAUDE', ?, ?)",
                                     {c.cliente, c.seguradora, c.produtor});
    const qint64 cobertura = c.pf.insert("insert into coberturas (ramo, descricao) values ('6', 'CONSULTAS')");
    c.pf.exec("insert into seguroscob (seguro, cobertura, valor, franq) values (?, ?, 5000, 10)", {saude, cobertura});
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    QCOMPARE(rotulo(&w, "lblramo"), QStringLiteral("Saúde"));
    auto *cob = child<QTableView>(&w, "dbgCoberturas");
    // colunas() skips hidden columns, so two headings mean that Franquia is hidden, although 10 is
    // stored as its value. The remaining two must then be at least 2900 and 1600 twips wide.
    QCOMPARE(colunas(cob, {2900, 1600}), (QStringList{"Descrição", "IS"}));
    QCOMPARE(cob->model()->index(0, 1).data().toString(), QStringLiteral("5.000,00"));
    // Line 5 and under show the deductible again.
    escolhe(&w, "dbgSeguros", 1);
    QCOMPARE(colunas(cob, {2300, 1300, 900}), (QStringList{"Descrição", "IS", "Franquia"}));
}

void TstSeguros::excluiLancamento()
{
    Carteira c;
    // One older posting of the same policy, the posting to delete, and one of another policy with
    // the same date. A delete that went by policy or by date instead of by key would take too
    // much.
    const qint64 velho = c.lancamento(c.auto_, "2026-01-10", 2);
    const qint64 chave = c.lancamento(c.auto_, "2026-03-05", 12);
    const qint64 casa = c.lancamento(c.casa, "2026-03-05", 2);
    // This commission is still open, as it has no date of receipt. That blocks deleting the policy
    // but not deleting one posting, and the commission must remain.
    c.pf.exec("insert into comissoes (codseguro, vencimento, vlcorretora, vlprodutor) values (?, '2026-04-10', 10, 0)", {c.auto_});
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    escolhe(&w, "dbgSeguros", 1);
    QCOMPARE(w.dtaCabproducao->value("chave").toLongLong(), chave);
    MessageRecorder mensagens;
    // No answer has been prepared, so the recorder gives the default of the question. That default
    // is No, and an accidental Enter therefore deletes nothing.
    clica(&w, "cmdExcluirLancamento"); // unanswered: the default, Não
    QCOMPARE(mensagens.messages().size(), 1);
    const ui::Message m = mensagens.last();
    QCOMPARE(m.title, QStringLiteral("Excluir Lançamento"));
    // Two spaces stand before the dash, and the comparison is exact. The date and reason are those
    // of the current posting.
    QCOMPARE(m.text, QStringLiteral("Deseja excluir o lançamento feito em 05/03/2026  - Motivo: Lançamento normal\n\n"
                                    "Será excluido o lançamento, bem como as parcelas do segurado e a produção gerada por este lançamento."));
    QCOMPARE(m.icon, ui::Icon::None);
    QCOMPARE(m.buttons, ui::Buttons::YesNo);
    QCOMPARE(m.answer, ui::Answer::No);
    QCOMPARE(c.pf.scalar("select count(*) from parcelas where chave = ?", {chave}).toInt(), 12);

    // The answer is set before the click because the question is asked while the click is still
    // being handled.
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluirLancamento");
    QCOMPARE(c.pf.scalar("select count(*) from cabproducao where chave = ?", {chave}).toInt(), 0);
    QCOMPARE(c.pf.scalar("select count(*) from parcelas where chave = ?", {chave}).toInt(), 0);
    QCOMPARE(c.pf.scalar("select count(*) from producao where chave = ?", {chave}).toInt(), 0);
    // The other postings and the commission stay.
    QCOMPARE(c.pf.scalar("select count(*) from parcelas where chave in (?, ?)", {velho, casa}).toInt(), 4);
    QCOMPARE(c.pf.scalar("select count(*) from comissoes").toInt(), 1);
    // The grids are read again after the deletion. The older posting becomes the current one and
    // brings its own two instalments.
    QCOMPARE(mostrados(child<QTableView>(&w, "dbgCabproducao"), 0), QStringList{"10/01/2026"});
    QCOMPARE(w.dtaParcelas->recordCount(), 2);
}

// Empty recebe or paga texts are stored as Null dates. A commission counts as settled once it has
// been received and the producer has been paid or is owed nothing.
void TstSeguros::exclusaoRecusada_data()
{
    QTest::addColumn<QString>("recebe");
    QTest::addColumn<QString>("paga");
    QTest::addColumn<double>("produtor");
    QTest::addColumn<bool>("sinistro");
    QTest::addColumn<QString>("aviso");
    const QString comissoes = QStringLiteral("Seguro não pode ser excluído pois possui comissões em aberto.");
    const QString sinistro = QStringLiteral("Seguro não pode ser excluído pois possui sinistro cadastrado.");
    QTest::newRow("não recebida") << "" << "" << 0.0 << false << comissoes;
    QTest::newRow("recebida, parte do produtor a pagar") << "2026-04-01" << "" << 10.0 << false << comissoes;
    // When both reasons apply, commissions are examined first and a single warning appears,
    // without mention of the claim.
    QTest::newRow("comissão e sinistro: só a comissão") << "" << "" << 0.0 << true << comissoes;
    QTest::newRow("sinistro") << "2026-04-01" << "2026-04-02" << 10.0 << true << sinistro;
    // With nothing owed to the producer, the missing payment date does not keep the commission
    // open, so it is the claim that refuses.
    QTest::newRow("recebida, produtor zero, sinistro") << "2026-04-01" << "" << 0.0 << true << sinistro;
}

void TstSeguros::exclusaoRecusada()
{
    QFETCH(QString, recebe);
    QFETCH(QString, paga);
    QFETCH(double, produtor);
    QFETCH(bool, sinistro);
    QFETCH(QString, aviso);
    Carteira c;
    c.lancamento(c.auto_, "2026-03-05", 2);
    // Null is bound for an empty text so that the row looks like one never filled in. The case of
    // an empty string in dtrecebe is covered by the tests of the rule itself.
    c.pf.exec("insert into comissoes (codseguro, vencimento, vlprodutor, dtrecebe, dtpaga) values (?, '2026-04-10', ?, ?, ?)",
              {c.auto_, produtor, recebe.isEmpty() ? QVariant() : QVariant(recebe), paga.isEmpty() ? QVariant() : QVariant(paga)});
    if (sinistro)
        c.pf.exec("insert into cabsinistro (codseguro) values (?)", {c.auto_});
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    escolhe(&w, "dbgSeguros", 1);
    MessageRecorder mensagens;
    // Yes is prepared although no question is expected. If the window did ask, the deletion would
    // go ahead and the checks below would fail, whereas the default No could hide the mistake.
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdExclui");
    // The warning is the sole message, so the refusal comes before the question and the user is
    // not asked to confirm something that cannot be done.
    QCOMPARE(mensagens.texts(), QStringList{aviso});
    QCOMPARE(mensagens.last().title, QStringLiteral("Aviso"));
    QCOMPARE(c.pf.scalar("select count(*) from seguros where codigo = ?", {c.auto_}).toInt(), 1);
    QCOMPARE(c.pf.scalar("select count(*) from cabproducao where codseguro = ?", {c.auto_}).toInt(), 1);
}

void TstSeguros::excluiComTudoQueDependeDele()
{
    Carteira c;
    // Two postings with 3 + 2 instalments go with the policy, and the two instalments of the Auto
    // posting must stay. Equal dates on the second and third posting again rule out a match by
    // date.
    c.lancamento(c.casa, "2026-01-10", 3);
    c.lancamento(c.casa, "2026-02-10", 2);
    const qint64 doAuto = c.lancamento(c.auto_, "2026-02-10", 2);
    // Settled: received with the producer share paid, and received with none.
    c.pf.exec("insert into comissoes (codseguro, vencimento, vlprodutor, dtrecebe, dtpaga) values (?, '2026-01-10', 10, '2026-01-12', '2026-01-15')", {c.casa});
    c.pf.exec("insert into comissoes (codseguro, vencimento, vlprodutor, dtrecebe) values (?, '2026-02-10', 0, '2026-02-12')", {c.casa});
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    QCOMPARE(w.dtaSeguros->value("codigo").toLongLong(), c.casa);
    MessageRecorder mensagens;
    // Both settled commissions let the window get as far as the question. The name in it is the
    // current policy's model.
    clica(&w, "cmdExclui"); // the default answer keeps it
    QCOMPARE(mensagens.texts(), QStringList{"Pode excluir o seguro CASA PRAIA ?"});
    QCOMPARE(mensagens.last().title, QStringLiteral("Excluir"));
    QCOMPARE(mensagens.last().icon, ui::Icon::None);
    QCOMPARE(mensagens.last().answer, ui::Answer::No);
    QCOMPARE(c.pf.scalar("select count(*) from seguros where codigo = ?", {c.casa}).toInt(), 1);

    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdExclui");
    QCOMPARE(c.pf.scalar("select count(*) from seguros where codigo = ?", {c.casa}).toInt(), 0);
    QCOMPARE(c.pf.scalar("select count(*) from seguroscob where seguro = ?", {c.casa}).toInt(), 0);
    QCOMPARE(c.pf.scalar("select count(*) from cabproducao where codseguro = ?", {c.casa}).toInt(), 0);
    // Only the Auto posting's rows are left; the settled commissions stay.
    QCOMPARE(c.pf.scalar("select count(*) from parcelas").toInt(), 2);
    // The total alone would also fit if two of the wrong rows had survived, so the two left are
    // checked to belong to the Auto posting.
    QCOMPARE(c.pf.scalar("select count(*) from parcelas where chave = ?", {doAuto}).toInt(), 2);
    QCOMPARE(c.pf.scalar("select count(*) from producao").toInt(), 2);
    QCOMPARE(c.pf.scalar("select count(*) from comissoes where codseguro = ?", {c.casa}).toInt(), 2);
    // The list shows the remaining policy with its postings.
    QCOMPARE(w.dtaSeguros->recordCount(), 1);
    QCOMPARE(texto(&w, "txtModelo"), QStringLiteral("VOLKSWAGEN GOL 1.0"));
    QCOMPARE(w.dtaCabproducao->value("chave").toLongLong(), doAuto);
}

void TstSeguros::excluiUnicoSeguroEscondeDetalhe()
{
    Carteira c;
    // Bruno Reis has one policy, OUTRO, so deleting it leaves the list empty while the window is
    // open.
    CursorCliente cur(c.pf, c.outroCliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    QVERIFY(visivel(&w, "fraDadosSeguro"));
    MessageRecorder mensagens;
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdExclui");
    QCOMPARE(w.dtaSeguros->recordCount(), 0);
    // The detail frames have to go as well, or they would keep showing the deleted policy. The
    // state label is emptied for the same reason: an empty list must not read as active or
    // inactive.
    QVERIFY(!visivel(&w, "fraDadosSeguro"));
    QVERIFY(!visivel(&w, "fraOutrosSeguro"));
    QCOMPARE(rotulo(&w, "lblAtivo"), QString());
}

void TstSeguros::falhaNaExclusaoAvisaEMantem()
{
    Carteira c;
    c.lancamento(c.casa, "2026-01-10", 3);
    // The trigger refuses the delete in the database itself, after the window's checks and the
    // user's confirmation have passed.
    c.pf.exec("create trigger recusa before delete on seguros begin select raise(abort, 'recusado'); end");
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    MessageRecorder mensagens;
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdExclui");
    // The first message is the question answered with Yes, the second the error. Three instalments
    // and two coverage lines are still stored afterwards, so the deletion was undone as a whole.
    QCOMPARE(mensagens.messages().size(), 2);
    QCOMPARE(mensagens.last().title, QStringLiteral("Erro"));
    QVERIFY(mensagens.last().text.startsWith(QStringLiteral("Não foi possível gravar no arquivo de dados.")));
    QCOMPARE(c.pf.scalar("select count(*) from parcelas").toInt(), 3);
    QCOMPARE(c.pf.scalar("select count(*) from seguroscob").toInt(), 2);
    // The window must go on showing what is stored: both policies, the same current one and its
    // instalments.
    QCOMPARE(w.dtaSeguros->recordCount(), 2);
    QCOMPARE(texto(&w, "txtModelo"), QStringLiteral("CASA PRAIA"));
    QCOMPARE(w.dtaParcelas->recordCount(), 3);
}

void TstSeguros::ativaEDesativa()
{
    Carteira c;
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    escolhe(&w, "dbgSeguros", 1); // the Auto policy: active, with an end of cover
    MessageRecorder mensagens;
    // No must leave both the stored state and the label as they were; the Yes further down then
    // starts from an unchanged policy.
    mensagens.answer(ui::Answer::No);
    clica(&w, "cmdAtivar");
    QCOMPARE(mensagens.texts(), QStringList{"Se você desativar este seguro, o mesmo não irá aparecer na relação de vencimentos. Quer mesmo desativá-lo ?"});
    QCOMPARE(mensagens.last().title, QStringLiteral("Desativar Seguro"));
    QCOMPARE(c.pf.scalar("select ativo from seguros where codigo = ?", {c.auto_}).toString(), QStringLiteral("1"));
    QCOMPARE(rotulo(&w, "lblAtivo"), QStringLiteral("Ativo"));

    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdAtivar");
    QCOMPARE(c.pf.scalar("select ativo from seguros where codigo = ?", {c.auto_}).toString(), QStringLiteral("0"));
    // toString() gives the same text for the number 0 and the string '0'. The comparison is
    // therefore repeated in SQL, where a value that does not equal '0' would be counted.
    QCOMPARE(c.pf.scalar("select count(*) from seguros where codigo = ? and ativo <> '0'", {c.auto_}).toInt(), 0);
    QCOMPARE(rotulo(&w, "lblAtivo"), QStringLiteral("Inativo"));
    QCOMPARE(child<QLabel>(&w, "lblAtivo")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(child<QPushButton>(&w, "cmdAtivar")->text(), QStringLiteral("Ativar Seguro"));

    // Reactivating never asks.
    mensagens.clear();
    // No answer is prepared and no message may appear: making a policy active goes through without
    // a question, unlike the other direction.
    clica(&w, "cmdAtivar");
    QVERIFY(mensagens.messages().isEmpty());
    QCOMPARE(c.pf.scalar("select ativo from seguros where codigo = ?", {c.auto_}).toString(), QStringLiteral("1"));
    QCOMPARE(child<QPushButton>(&w, "cmdAtivar")->text(), QStringLiteral("Desativar Seguro"));
    // The row stays current and in its place.
    QCOMPARE(w.dtaSeguros->value("codigo").toLongLong(), c.auto_);
}

// A refused change is rolled back on the window's one connection, under
// every list of it: the detail still shows the policy the user was on,
// with its own postings.
void TstSeguros::desativacaoRecusadaMantemODetalhe()
{
    Carteira c;
    const qint64 lancamento = c.lancamento(c.auto_, "2026-03-10", 4);
    c.lancamento(c.casa, "2026-01-05", 2);
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    escolhe(&w, "dbgSeguros", 1);
    // Written behind the window's back: it still holds the policy as active, so the click asks for
    // confirmation and then finds a stored row that differs from the one it read.
    c.pf.exec("update seguros set ativo = '0' where codigo = ?", {c.auto_}); // another workstation
    MessageRecorder mensagens;
    // The answers are used in the order given, the first for the confirmation and this order must
    // match that of the questions.
    mensagens.answer(ui::Answer::Yes); // "Quer mesmo desativá-lo ?"
    mensagens.answer(ui::Answer::No);  // not read again
    clica(&w, "cmdAtivar");
    // value(1) is the second message. It would be an empty string if the conflict had gone
    // unnoticed, so the comparison fails cleanly instead of reading past the end.
    QCOMPARE(mensagens.texts().value(1),
             QStringLiteral("O seguro foi alterado por outra estação; nada foi gravado.\n\nDeseja ler de novo os dados gravados?"));
    QCOMPARE(c.pf.scalar("select ativo from seguros where codigo = ?", {c.auto_}).toString(), QStringLiteral("0"));
    QCOMPARE(w.dtaSeguros->value("codigo").toLongLong(), c.auto_);
    QCOMPARE(texto(&w, "txtModelo"), QStringLiteral("VOLKSWAGEN GOL 1.0"));
    // The home policy also has one posting, so the key checked next tells them apart, as do the
    // four instalments, where the home posting has two.
    QCOMPARE(w.dtaCabproducao->recordCount(), 1);
    QCOMPARE(w.dtaCabproducao->value("chave").toLongLong(), lancamento);
    QCOMPARE(w.dtaParcelas->recordCount(), 4);
    QCOMPARE(w.dtaProducao->recordCount(), 4);
}

void TstSeguros::desativaSemPerguntaSemVencimento()
{
    Carteira c;
    // Made active again so that the button deactivates it. The policy has no end date and does not
    // renew, and in that case no question is asked; the Auto policy, which has an end date, gets
    // the warning about the list of renewals.
    c.pf.exec("update seguros set ativo = '1' where codigo = ?", {c.casa}); // naorenova = 1
    c.pf.exec("update seguros set ativo = '' where codigo = ?", {c.auto_});
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    MessageRecorder mensagens;
    clica(&w, "cmdAtivar");
    QVERIFY(mensagens.messages().isEmpty());
    QCOMPARE(c.pf.scalar("select ativo from seguros where codigo = ?", {c.casa}).toString(), QStringLiteral("0"));
    // An empty state is active; the button deactivates it.
    escolhe(&w, "dbgSeguros", 1);
    QCOMPARE(rotulo(&w, "lblAtivo"), QStringLiteral("Ativo"));
    // This policy has an end date, so Yes is prepared for the question. The empty state has to be
    // replaced by '0' and not treated as already inactive.
    mensagens.answer(ui::Answer::Yes);
    clica(&w, "cmdAtivar");
    QCOMPARE(c.pf.scalar("select ativo from seguros where codigo = ?", {c.auto_}).toString(), QStringLiteral("0"));
}

void TstSeguros::botoesAguardamSuasJanelas()
{
    Carteira c;
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    // Disabled, not hidden, until the windows they open are built.
    const QList<std::pair<const char *, const char *>> botoes{
        {"cmdComissoes", "frmLancaComissoes"},
        {"cmdNovoParcelamento", "frmLancaParcelaProducao"},
        {"cmdAlteraParcelamento", "frmLancaParcelaProducao"},
        {"cmdCancelarParcela", "frmCancelaParcela"}};
    for (const auto &[botao, janela] : botoes) {
        auto *b = child<QPushButton>(&w, QString::fromLatin1(botao));
        // The button must follow janelas::existe(), so the test holds whether or not the window is
        // part of the build. Adding the window enables the button without a change here.
        QCOMPARE(b->isEnabled(), janelas::existe(QString::fromLatin1(janela)));
        QVERIFY(!b->isHidden());
    }
    // isVisibleTo() asks whether the button would be visible if the window were, which a hidden
    // frame in between would prevent.
    for (const char *botao : {"cmdIncluir", "cmdAltera"})
        QVERIFY(child<QPushButton>(&w, QString::fromLatin1(botao))->isVisibleTo(&w));
    QVERIFY(child<QPushButton>(&w, "cmdExcluirLancamento")->isEnabled());
    QCOMPARE(child<QPushButton>(&w, "cmdComissoes")->text(), QStringLiteral("  Comissões"));
}

void TstSeguros::novoSeguroFicaAtual()
{
    Carteira c;
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    // What the new-policy dialog does through the window's cursor.
    w.inclui([&w, &c] {
        // The fields go by the names the cursor gives them, Descrição and Placas, while the count
        // below looks in the columns modelo and placa, so the names must lead to the right
        // columns.
        QVERIFY(w.dtaSeguros->addNew({{"cliente", w.codigo_cliente()}, {"ativo", 1}, {"ramo", 1},
                                      {"Descrição", "UNO"}, {"Placas", "XYZ-0001"}, {"seguradora", c.seguradora},
                                      {"produtor", c.produtor}, {"marca", c.marca}}));
    });
    // Positions start at 0 and follow the sort by model: CASA PRAIA, GOL 1.0, UNO. The new policy
    // is expected to become current at position 2.
    QCOMPARE(w.dtaSeguros->absolutePosition(), 2);
    QCOMPARE(texto(&w, "txtModelo"), QStringLiteral("VOLKSWAGEN UNO"));
    QCOMPARE(texto(&w, "txtplaca"), QStringLiteral("XYZ-0001"));
    QCOMPARE(c.pf.scalar("select count(*) from seguros where cliente = ? and modelo = 'UNO' and placa = 'XYZ-0001'", {c.cliente}).toInt(), 1);
    // A dialog closed without a save leaves the current row alone.
    w.dtaSeguros->moveFirst();
    // An empty callback stands for a dialog that was cancelled. The window is first moved to row
    // 0, since staying on the last added policy would prove nothing.
    w.inclui([] {});
    QCOMPARE(w.dtaSeguros->absolutePosition(), 0);
    // The edit's hand-over: this window is the host of a plain edit.
    Rotinas::wn_modo_selecao = 2;
    // Both globals start with the values that altera() has to replace, so the checks below cannot
    // pass on what was there before. Afterwards the mode must be 1, the endorsement flag off and
    // the caller this window.
    Rotinas::wl_modo_endosso = true;
    w.altera([&w] { QVERIFY(w.dtaSeguros->update({{"Descrição", "CASA CAMPO"}})); });
    QCOMPARE(Rotinas::wo_chamador_seguro.data(), static_cast<QWidget *>(&w));
    QCOMPARE(Rotinas::wn_modo_selecao, 1);
    QVERIFY(!Rotinas::wl_modo_endosso);
    // The model changed from CASA PRAIA, and the box must show the new text once altera() returns,
    // without the row being chosen again.
    QCOMPARE(texto(&w, "txtModelo"), QStringLiteral("CASA CAMPO"));
}

void TstSeguros::ampliarMantemAba()
{
    Carteira c;
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    escolhe(&w, "dbgSeguros", 1);
    auto *abas = child<QTabWidget>(&w, "sstSeguros");
    abas->setCurrentIndex(1);
    ModalDriver modal;
    QString mostrado;
    modal.onNext([&mostrado](QDialog *d) {
        // The text travels in a global that is set before the enlarging window opens, so it is
        // copied here while that window is still up.
        mostrado = Rotinas::wc_texto_ampliado;
        d->close();
    });
    // cmdAmpliar2 enlarges the endorsement history and cmdAmpliar the notes. The texts differ, so
    // buttons that were swapped would be noticed.
    clica(&w, "cmdAmpliar2");
    QCOMPARE(modal.shown(), QStringList{"frmAmpliaObs"});
    QCOMPARE(mostrado, QStringLiteral("endosso 1"));
    // Reading a long text must not throw the user back to the first tab.
    QCOMPARE(abas->currentIndex(), 1);
    modal.onNext([&mostrado](QDialog *d) {
        mostrado = Rotinas::wc_texto_ampliado;
        d->close();
    });
    clica(&w, "cmdAmpliar");
    QCOMPARE(mostrado, QStringLiteral("notas do auto"));
}

void TstSeguros::paginaDeAjuda()
{
    Carteira c;
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    QCOMPARE(child<QLineEdit>(&w, "txtHelp")->text(), QStringLiteral("714"));
    // The number in txtHelp is also the file name of the help page, so changing one means changing
    // the other. The title is looked for to make sure the page is about this window.
    QFile pagina(pastaAjuda() + QStringLiteral("/714.html"));
    QVERIFY(pagina.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(pagina.readAll()).contains(QStringLiteral("Seguros do Cliente")));
}

void TstSeguros::comissoesPelaSenha_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<QStringList>("janelas");
    // A password of blanks counts as none, so the commission window opens at once. The list in
    // each row names the windows in the order in which they open.
    QTest::newRow("sem senha") << "  " << "" << QStringList{"frmLancaComissoes"};
    QTest::newRow("senha certa") << "123" << "123" << QStringList{"frmSenhaLanca", "frmLancaComissoes"};
    // An empty typed text stands for cancelling the password window, after which no further window
    // may open.
    QTest::newRow("senha recusada") << "123" << "" << QStringList{"frmSenhaLanca"};
}

// Posting from the policy window starts on the plain reason, whatever a
// renewal or an endorsement left, and the postings are read again in
// every case.
void TstSeguros::comissoesPelaSenha()
{
    QFETCH(QString, senha);
    QFETCH(QString, digitada);
    QFETCH(QStringList, janelas);
    // The local variable fetched above does not hide the namespace of the same name: before a
    // double colon, C++ looks for namespaces and types and ignores variables.
    if (!janelas::existe(QStringLiteral("frmLancaComissoes")))
        QSKIP("commission posting is not part of this build");
    Carteira c;
    c.pf.exec("update parametros set senhalanca = ?", {senha});
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    QCOMPARE(w.dtaCabproducao->recordCount(), 0);
    // Values another window could have left behind. The click has to replace both before the
    // commission window opens.
    Rotinas::wn_motivo_inicial = 2;
    Rotinas::wn_codseguro = 0;
    ModalDriver modal;
    MessageRecorder rec;
    int motivo = -1;
    double codigo = -1;
    // Callbacks are used in the order in which they are added, so the one for the password window
    // has to come first. Without a password it is not added at all.
    if (janelas.first() == QLatin1String("frmSenhaLanca")) {
        modal.onNext([&](QDialog *d) {
            if (digitada.isEmpty()) {
                clica(d, "cmdCancela");
                return;
            }
            digita(d, "txtSenha", digitada);
            clica(d, "cmdOK");
        });
    }
    if (janelas.last() == QLatin1String("frmLancaComissoes")) {
        modal.onNext([&](QDialog *d) {
            // Copied while the commission window is open, because that is when the values matter;
            // later code could change them again.
            motivo = Rotinas::wn_motivo_inicial;
            codigo = Rotinas::wn_codseguro;
            // What the posting window may add meanwhile.
            c.lancamento(c.casa, QStringLiteral("2026-02-01"));
            d->reject();
        });
    } else {
        // With the password refused there is no commission window to add the posting, so it is
        // inserted before the click. The window has already read an empty list, so finding one
        // posting at the end shows that it read again.
        c.lancamento(c.casa, QStringLiteral("2026-02-01"));
    }
    clica(&w, "cmdComissoes");
    QCOMPARE(modal.shown(), janelas);
    // A callback still waiting would mean that a window expected by this row never opened.
    QCOMPARE(modal.pending(), 0);
    if (janelas.last() == QLatin1String("frmLancaComissoes")) {
        QCOMPARE(motivo, 0);
        // No row was chosen, so the current policy is the home policy. The global is a double,
        // hence the conversion.
        QCOMPARE(codigo, double(c.casa));
    } else {
        // The reason is set on the way into the commission window, so a refused password must
        // leave it untouched.
        QCOMPARE(Rotinas::wn_motivo_inicial, 2);
    }
    QCOMPARE(w.dtaCabproducao->recordCount(), 1);
}

// The cancel window works on the current instalment: a posting without
// any opens nothing.
// Every stored value shows whole, at the longest its column holds: in
// its box, or on hover where the window cannot give the box that room.
void TstSeguros::valoresInteirosNasCaixas()
{
    Carteira c;
    // The names added here are long on purpose of the check, and the policy uses them instead of
    // the short ones from Carteira. Its model begins with AAA so that it sorts first.
    const qint64 seguradora = c.pf.insert("insert into seguradoras (nome) values ('PORTO AZUL SEGUROS GERAIS')");
    const qint64 produtor = c.pf.insert("insert into produtores (nome, corretora) values ('MARIA APARECIDA DOS SANTO', '0')");
    const qint64 marca = c.pf.insert("insert into marcas (nome) values ('MERCEDES-BENZ CAMINHOES E ONIB')");
    c.pf.insert(
        "insert into seguros (cliente, ativo, inicio, final, naorenova, ramo, cobertura, tipois, sinistro, seguradora, "
        "produtor, marca, modelo, placa, chassi, anofab, anomod, portas, \"is\", dm, dc, franquia, carroceria, dmorais, "
        "appmorte, appinv, appdmh, proposta, apolice, item, sucursal, ci, cr, bonus, cor, vistoria, clausulas, renavam, "
        "nf, valornf, dtsaida, concessionaria, kitgas, valorkitgas, vidros, retrovisores, lanternas) values (?, '1', "
        "'2026-03-10', '2027-03-10', 0, 1, 1, 2, 0, ?, ?, ?, 'AAAXTREME GOLF VARIANT HIGHLINE 2.0 TSI ', 'ABC-1D23', "
        "'9BWZZZ377VT004251XYZ', '2024', '2025', '4', 9876543.21, 8765432.1, 7654321.09, 6543210.98, 5432109.87, "
        "4321098.76, 3210987.65, 2109876.54, 1098765.43, 'PROPOSTA-2026-000001', 'APOLICE-20260000001X', '99999', "
        "'88888', 'IDENTIFICACAO-000001', 'RENOVACAO-0000000001', '10', 'AZUL METALICO C', 'VISTORIA-000001', "
        "'CLAUSULAS ESPECIAIS DE AUTO 01', '0123456789', 'NF-000000001', 1234567.89, '2026-02-01', "
        "'CONCESSIONARIA AUTOS DO BRASIL', 2, 1500, 1, 1, 1)",
        {c.cliente, seguradora, produtor, marca});
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    // Whether a text fits depends on the real size of the boxes, so the window has to be on screen
    // and laid out before anything is measured.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    escolhe(&w, "dbgSeguros", 0);
    QCOMPARE(texto(&w, "txtChassi"), QStringLiteral("9BWZZZ377VT004251XYZ"));
    auto *abas = child<QTabWidget>(&w, "sstSeguros");
    // The boxes are grouped by the tab they sit on, and the position in the outer list is the
    // number of the tab. A new box has to be added to the right group.
    const QList<QStringList> porAba{
        {"txtinicio", "txtfinal", "txtSeguradora", "txtProdutor", "txtModelo", "txtplaca", "txtChassi", "txtanofab",
         "txtportas", "txtis", "txtDM", "txtDC", "txtCarroceria", "txtFranquia", "txtDmorais", "txtAppmorte",
         "txtAppinv", "txtAppdmh"},
        {"txtProposta", "txtApolice", "txtItem", "txtSucursal", "txtCi", "txtCr", "txtBonus", "txtCor", "txtVistoria",
         "txtClausulas", "txtRenavam", "txtVidros", "txtKitgas", "txtNf", "txtValornf", "txtDtsaida",
         "txtConcessionaria"}};
    for (int aba = 0; aba < porAba.size(); ++aba) {
        // The tab is brought to the front and events are processed first, so that its boxes have
        // their final size when they are measured.
        abas->setCurrentIndex(aba);
        QCoreApplication::processEvents();
        for (const QString &caixa : porAba.at(aba)) {
            QString porque;
            // An empty box would always count as showing its text whole. This check also catches a
            // column left out of the insert above.
            QVERIFY2(!texto(&w, caixa).isEmpty(), qPrintable(caixa));
            // On failure porque holds the explanation, which then becomes the message of the test.
            QVERIFY2(mostraInteiro(&w, caixa, &porque), qPrintable(porque));
        }
    }
}

void TstSeguros::cancelarSemParcelaNadaAbre()
{
    if (!janelas::existe(QStringLiteral("frmCancelaParcela")))
        QSKIP("instalment cancelling is not part of this build");
    Carteira c;
    // A posting with zero instalments: the window has a current posting but no current instalment
    // to cancel.
    c.lancamento(c.casa, QStringLiteral("2026-02-01"), 0);
    CursorCliente cur(c.pf, c.cliente);
    frmSeguros w(nullptr, &cur.d);
    w.show();
    QCOMPARE(w.dtaCabproducao->recordCount(), 1);
    QCOMPARE(w.dtaParcelas->recordCount(), 0);
    ModalDriver modal;
    MessageRecorder rec;
    clica(&w, "cmdCancelarParcela");
    // No callback is prepared either, because no window may open, and the missing instalment is
    // not reported by a message.
    QCOMPARE(modal.shown(), QStringList{});
    QCOMPARE(rec.messages().size(), 0);
}

DALMOR_TEST_MAIN(TstSeguros)
#include "tst_seguros.moc"
