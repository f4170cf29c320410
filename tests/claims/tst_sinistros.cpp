/*
 * Drives the insurance claim windows as a user would and then reads the data file back to see what
 * was stored. A typical test prepares a program folder, queues handlers for the modal dialogs,
 * clicks the button that opens the first one, and compares messages, grid cells and database rows.
 * A handler runs while the click that opened its dialog is still waiting, so handlers are queued
 * in the order the dialogs open, not the order they close. Operation, policy and saved flag pass
 * between windows through Rotinas globals, which init resets. Two tests call the query builder and
 * the width check directly.
 */
#include "dados_sinistros.h"
#include "support.h"

#include "claims/frmIncluiTerceiros.h"
#include "claims/frmManutencaoSinistro.h"
#include "claims/frmSinistro.h"
#include "claims/regras_sinistros.h"
#include "clients/frmSelecionaCliente.h"
#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>

using namespace testsupport;
using dados_sinistros::Base;
using widgets::MaskedBox;

namespace {

// A row of the data file read on a connection of its own.
QVariantMap linha(const ProgramFolder &pf, const QString &sql, const QVariantList &valores = {})
{
    // A separate connection sees what was committed, not what a window still holds in an open
    // transaction, so a value found here was really saved.
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query(sql, valores);
    QVariantMap out;
    // Only the first row is taken. With no row the map stays empty and each lookup gives an
    // invalid value, which reads as 0 or an empty text, so a test that expects zeros or nulls
    // should also compare a field that holds something.
    if (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            out.insert(r.fieldName(i), q.value(i));
    }
    return out;
}

// First column of each row as text, in the order the query gives. Callers that compare with a
// fixed list put an order by in the SQL or select a single row; several fields are joined with '|'
// in the SQL to compare whole rows at once.
QStringList coluna(const ProgramFolder &pf, const QString &sql, const QVariantList &valores = {})
{
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query(sql, valores);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// One field of every row of a list, as the grid shows it.
QStringList lista(db::DataControl *d, const QString &campo)
{
    // Moves the control's own current row through the list, so the pages are read as they would be
    // for a user scrolling down.
    QStringList out;
    for (int r = 0; r < d->recordCount(); ++r) {
        d->setAbsolutePosition(r);
        out << d->text(campo);
    }
    // The current row is left on the first one, since the row buttons of a window act on the
    // current row and a test may click them next.
    d->moveFirst();
    return out;
}

// Picks a combo entry by its exact text. The function returns void because QVERIFY2 leaves by a
// plain return when the text is missing; the text itself is printed as the failure message.
// setCurrentIndex does not emit activated, so a test that needs that signal has to emit it.
void escolhe(QWidget *janela, const QString &combo, const QString &texto)
{
    auto *c = child<QComboBox>(janela, combo);
    const int i = c->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    c->setCurrentIndex(i);
}

// Tells whether the test keyboard can type the text. The limit 126 is the last printable ASCII
// character: "GOL" passes, while "João" fails on its ã (227) and "2º DP" on its º (186).
bool ascii(const QString &texto)
{
    for (QChar c : texto)
        if (c.unicode() > 126)
            return false;
    return true;
}

// Types into a box over what it holds (accented text is pasted: the test
// keyboard has no such keys).
void poe(QWidget *janela, const QString &caixa, const QString &texto)
{
    // A masked box gets the text in one piece and the mask arranges it: "JJJ1111" ends up stored
    // as "JJJ-1111". Boxes with an msk name that are not MaskedBox, such as mskValor, fall through
    // to the typing below and so pass their key handling.
    if (auto *m = janela->findChild<MaskedBox *>(caixa)) {
        m->setText(texto);
        return;
    }
    // With the old content selected, the first key or the insertion replaces it, so the box ends
    // with the new text alone.
    auto *l = child<QLineEdit>(janela, caixa);
    l->setFocus();
    l->selectAll();
    // An empty text sends no key at all, which would leave the selected content in place;
    // Backspace deletes the selection instead.
    if (texto.isEmpty())
        QTest::keyClick(l, Qt::Key_Backspace);
    else if (ascii(texto))
        QTest::keyClicks(l, texto);
    else
        l->insert(texto);
}

// Counterpart of poe for the multi-line boxes. Inserting over the full selection replaces the
// content as a paste does, so a limit the box puts on pasted text applies here too.
void longo(QWidget *janela, const QString &caixa, const QString &texto)
{
    auto *t = child<QPlainTextEdit>(janela, caixa);
    t->setFocus();
    t->selectAll();
    t->insertPlainText(texto);
}

// Brings a tab of the editor forward, as a click on it does.
void aba(QWidget *editor, int indice)
{
    child<QTabWidget>(editor, "sstSinistro")->setCurrentIndex(indice);
}

// The picker in its new-claim mode: the client at that row, its first policy.
void escolhe_seguro(QDialog *d, int cliente)
{
    // The cast checks that the dialog now open is the picker. When another window comes first, the
    // test stops here instead of clicking a button of the same name in it.
    auto *picker = qobject_cast<frmSelecionaCliente *>(d);
    QVERIFY(picker);
    // Rows count from 0 in the order the picker lists the clients: in the prepared data 0 is Ana
    // Souza with her GOL and 1 is Beto Lima with his house.
    picker->dtaClientes->setAbsolutePosition(cliente);
    clica(d, "cmdSeleciona");
}

// A third party typed in its dialog.
std::function<void(QDialog *)> terceiro(const QStringList &campos)
{
    // The values are captured by copy because the returned function runs later, when the dialog
    // opens, and the caller's temporary list is gone by then.
    return [campos](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmIncluiTerceiros"));
        const QStringList nomes{"txtnome", "txtFones", "txtEndereco", "txtVeiculo", "mskPlaca", "txtCor", "txtSeguradora"};
        // Fewer values than boxes leaves the remaining boxes as the dialog opened them:
        // terceiro({"Zeca"}) fills the name and confirms. An empty string is different, as it
        // clears its box.
        for (int i = 0; i < nomes.size() && i < campos.size(); ++i)
            poe(d, nomes.at(i), campos.at(i));
        clica(d, "cmdConfirma");
    };
}

// Text of one cell of the third party grid. Column 1 holds the name and column 5 the plate. A cell
// without an item reads as an empty text, so the blank row of an empty list can be compared like
// the others.
QString celula(QWidget *editor, int linha, int coluna)
{
    auto *g = child<QTableWidget>(editor, "mshTerceiros");
    const QTableWidgetItem *i = g->item(linha, coluna);
    return i ? i->text() : QString();
}

// A data file with the registers, and the claim editor opened on it as
// the claims list opens it (the list's current row: the first claim).
struct Cena {
    // The member order matters. Members are destroyed in reverse, so the editor goes first, then
    // the list control it holds a pointer to, and the program folder with the data file last. The
    // folder must also come before b, which is filled from it.
    ProgramFolder pf;
    Base b = dados_sinistros::prepara(pf);
    MessageRecorder msgs;
    db::DataControl lista;
    std::unique_ptr<frmManutencaoSinistro> editor;

    // Call it after the test has put its claims and its changes in the data file, because the list
    // is read here and the editor loads from it at once. The operation is "I" to include a claim
    // for the given policy or "A" to alter the list's current one.
    frmManutencaoSinistro &abre(const QString &operacao, qint64 seguro)
    {
        lista.setDatabaseName(pf.dataFile());
        lista.setRecordSource("select chave as chave_sinistro from cabsinistro");
        lista.refresh();
        // The editor takes its operation and policy from these globals and not from its arguments,
        // so both are set before it is constructed.
        Rotinas::wc_operacao = operacao;
        Rotinas::wn_codseguro = double(seguro);
        // Opened with show and not as a modal dialog, so the test keeps control and can click,
        // look at the boxes and change the data file between two saves.
        editor = std::make_unique<frmManutencaoSinistro>(nullptr, &lista);
        editor->show();
        return *editor;
    }
};

} // namespace

// Each private slot is one test. Qt Test calls init before it and cleanup after it, once more for
// each row when a slot with the same name plus _data supplies rows. A new row in such a table thus
// runs on a fresh data file and needs no code of its own.
class TstSinistros : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void incluiSinistroAutomovelPeloMenu();
    void incluiSinistroOutrosRamosComTresCoberturas();
    void alteraSinistroTrocaTerceirosEApagaData();
    void alteraSinistroOutrosRamos();
    void codigosForaDaListaExigemEscolha();
    void falhaNoMeioDaGravacaoNaoMudaNada();
    void falhaNaInclusaoNaoMarcaOSeguro();
    void enderecoLongoDoMotoristaRecusado();
    void conferenciasDaGravacao_data();
    void conferenciasDaGravacao();
    void cancelaPerguntaComNaoPadrao();
    void excluirTerceiroRefazALista();
    void semNaturezaNoGrupoNaoAbreEditor();
    void semSeguradoraAvisaEFica();
    void mudaStatusEVolta();
    void excluiSinistroComTerceirosEAndamento();
    void filtrosDaLista();
    void todosPelaData_data();
    void todosPelaData();
    void listaLongaLidaPorChave();
    void filtroDePlacaIncompativelComRamo();
    void oficinaDeSinistroAnterior();
    void duploCliqueDuranteALeituraNaoEscolheOficina();
    void tecladoDoEditor();
    void larguras_data();
    void larguras();
    void valoresInteirosNoSegurado();
    void seguradoraLongaMostradaInteira();
    void sobraDaGradeVaiAsColunasCortadas_data();
    void sobraDaGradeVaiAsColunasCortadas();
    void larguraContaCaracteres_data();
    void larguraContaCaracteres();
    void enterDoEditor_data();
    void enterDoEditor();
    void localAceitaCentoECinquenta();
    void enterDoTerceiro_data();
    void enterDoTerceiro();
    void placaVaziaDoTerceiroEmBranco();
    void placaForaDaMascaraGravadaComoEstava_data();
    void placaForaDaMascaraGravadaComoEstava();

private:
    // Holds the fixed date for as long as one test runs. A pointer is used so that init can start
    // it and cleanup can end it while the test object itself lives on through the whole run.
    std::unique_ptr<FixedToday> m_hoje;
};

// Gives each test the same start. The prefilled claim and notice dates depend on today, so today
// is set to 10 May 2024 and the editor is expected to show 10/05/2024.
void TstSinistros::init()
{
    m_hoje = std::make_unique<FixedToday>(QDate(2024, 5, 10));
    // These globals outlive a window and a test. Without the reset, a saved flag left true by one
    // test would spoil the checks in another that nothing was saved.
    Rotinas::wn_codseguro = 0;
    Rotinas::wl_gravou = false;
    Rotinas::wc_operacao.clear();
}

// Runs after a failed test as well, so a fixed date or a window hook never reaches the next test.
void TstSinistros::cleanup()
{
    m_hoje.reset();
    janelas::gancho() = nullptr;
}

// Full path of a new car claim: main menu, claims list, picker, editor, workshop picker and two
// third party dialogs. Six handlers are queued in opening order. The list's handler starts first
// and ends last, since its click on cmdIncluir returns only after the picker and the editor are
// closed.
void TstSinistros::incluiSinistroAutomovelPeloMenu()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    // An earlier claim of another policy gives a workshop to pick.
    const qint64 anterior = dados_sinistros::sinistro_re(pf, b);
    // The workshops offered by the editor come from claims already stored, so without this one
    // cmdOficinas would have nothing to choose from.
    pf.exec("update cabsinistro set oficina = 'Auto Center Sul', enderecooficina = 'Rua B, 2', contato = 'Rui',"
            " foneoficina = '3333' where chave = ?",
            {anterior});
    MessageRecorder msgs;
    ModalDriver modal;
    QString listado;
    modal.onNext([&](QDialog *lista) {
        QCOMPARE(lista->windowTitle(), QStringLiteral("Controle de Sinistros"));
        clica(lista, "cmdIncluir");
        auto *w = qobject_cast<frmSinistro *>(lista);
        // Read after cmdIncluir has returned, so the text shows the list as it stands once the new
        // claim is saved. It is kept in a variable and compared at the end of the test, when the
        // window is closed.
        listado = w->dtaSinistro->text("Cliente") + " | " + w->dtaSinistro->text("Descrição do Seguro") + " | "
            + w->dtaSinistro->text("Data") + " | " + w->dtaSinistro->text("Status");
        clica(lista, "cmdSair");
    });
    modal.onNext([](QDialog *d) {
        QCOMPARE(Rotinas::wn_modo_selecao, 3);
        escolhe_seguro(d, 0); // Ana Souza, her GOL
    });
    modal.onNext([&](QDialog *e) {
        QCOMPARE(e->windowTitle(), QStringLiteral("Manutenção de Sinistros"));
        // Prefilled from the policy.
        QCOMPARE(child<QLabel>(e, "lblCliente")->text(), QStringLiteral("Ana Souza"));
        QCOMPARE(texto(e, "mskDataSinistro"), QStringLiteral("10/05/2024"));
        QCOMPARE(texto(e, "mskDataAviso"), QStringLiteral("10/05/2024"));
        QCOMPARE(texto(e, "txtmodelo"), QStringLiteral("GOL 1.6"));
        QCOMPARE(texto(e, "mskPlaca"), QStringLiteral("ABC-1234"));
        // Stored amounts are shown with two decimals, a point for thousands and a comma for
        // decimals, so 1500 reads 1.500,00.
        QCOMPARE(texto(e, "mskFranquia"), QStringLiteral("1.500,00"));
        QCOMPARE(texto(e, "txtApolice"), QStringLiteral("55.123"));
        QCOMPARE(texto(e, "txtItem"), QStringLiteral("7"));
        QCOMPARE(child<QComboBox>(e, "cmbMarcas")->currentText(), QStringLiteral("VOLKSWAGEN"));
        QCOMPARE(child<QComboBox>(e, "cmbSeguradoras")->currentText(), QStringLiteral("PORTO SEGURO"));
        QVERIFY(child<QRadioButton>(e, "optNao")->isChecked());
        QVERIFY(child<QRadioButton>(e, "optIndefinido")->isChecked());
        // Tab 2 holds the third parties and belongs to car policies; the test for the other lines
        // checks that it is hidden and that the fraRE group shows in its place.
        QVERIFY(child<QTabWidget>(e, "sstSinistro")->isTabVisible(2));
        QVERIFY(child<QGroupBox>(e, "fraRE")->isHidden());

        poe(e, "mskDataSinistro", "08/05/2024");
        poe(e, "txtHora", "14:30");
        poe(e, "txtBo", "123/2024");
        poe(e, "txtLocalbo", "2º DP");
        escolhe(e, "cmbNatureza", "COLISÃO");
        child<QRadioButton>(e, "optSimCia")->click();
        child<QRadioButton>(e, "optTerceiro")->click();
        longo(e, "txtLocal", "Av. Brasil, 100");
        longo(e, "txtDescricao", "Batida na traseira");
        longo(e, "txtDanos", "Para-choque");
        aba(e, 1);
        // Copies the insured person's register data into the driver's boxes. The test does not
        // type these fields, so their stored values further down prove this button, including the
        // licence validity 2026-01-20.
        clica(e, "cmdDadosSegurado");
        QCOMPARE(texto(e, "txtNome"), QStringLiteral("Ana Souza"));
        // A Null bairro is skipped.
        QCOMPARE(texto(e, "txtEndereco"), QStringLiteral("Rua das Flores, 10 - Santos - SP - CEP: 11000-000"));
        QCOMPARE(texto(e, "mskNascimento"), QStringLiteral("15/03/1980"));
        QCOMPARE(child<QComboBox>(e, "cmbSexo")->currentText(), QStringLiteral("Feminino"));
        QCOMPARE(child<QComboBox>(e, "cmbEcivil")->currentText(), QStringLiteral("Casado(a)"));
        clica(e, "cmdOficinas");
        QCOMPARE(texto(e, "txtNomeOficina"), QStringLiteral("Auto Center Sul"));
        // Typed text stays as typed while the editor is open: 2500,5 is not reformatted to
        // 2.500,50. The save reads the comma as the decimal mark and stores 2500.5.
        poe(e, "mskValor", "2500,5");
        QCOMPARE(texto(e, "mskValor"), QStringLiteral("2500,5"));
        aba(e, 2);
        // Each click opens its own dialog and waits for it, so the two third party handlers queued
        // below are used one after the other: João in row 0, Rita in row 1.
        clica(e, "cmdIncluir");
        clica(e, "cmdIncluir");
        QCOMPARE(celula(e, 0, 1), QStringLiteral("João D'Ávila"));
        QCOMPARE(celula(e, 1, 1), QStringLiteral("Rita"));
        // Rita's plate was given as an empty text, which the grid keeps as the bare mask. The same
        // text is expected in the data file.
        QCOMPARE(celula(e, 1, 5), QStringLiteral("___-____"));
        longo(e, "txtObs", "Sem feridos");
        clica(e, "cmdConfirma");
    });
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmOficinas"));
        clica(d, "cmdSeleciona");
    });
    modal.onNext(terceiro({"João D'Ávila", "1111", "Rua J, 5", "UNO", "JJJ1111", "Azul", "HDI"}));
    modal.onNext(terceiro({"Rita", "2222", "Rua R, 9", "CELTA", "", "Preto", ""}));

    frmPrincipal principal;
    principal.executa(QStringLiteral("cmdSinistro"));
    // No handler left over proves that each expected dialog really opened. Without this check the
    // comparisons inside a handler that never ran would go unnoticed.
    QCOMPARE(modal.pending(), 0);
    // The question got no prepared answer and the claim was saved all the same, so its default
    // button confirms. The question that deletes a claim defaults to No instead.
    QCOMPARE(msgs.texts(), QStringList{"Confirma inclusão do sinistro ?"});
    QCOMPARE(msgs.last().title, QStringLiteral("Manutenção Sinistro"));

    // Looked up by policy because the earlier claim belongs to another one. Dates are stored as
    // ISO text and the choices as letters or codes: C for the insurer's tow truck, T for the third
    // party at fault, 2 for Casado(a).
    const QVariantMap s = linha(pf, "select * from cabsinistro where codseguro = ?", {b.gol});
    QCOMPARE(s.value("status").toString(), QStringLiteral("A"));
    QCOMPARE(s.value("data").toString(), QStringLiteral("2024-05-08"));
    QCOMPARE(s.value("dataaviso").toString(), QStringLiteral("2024-05-10"));
    QCOMPARE(s.value("hora").toString(), QStringLiteral("14:30"));
    QCOMPARE(s.value("bo").toString(), QStringLiteral("123/2024"));
    QCOMPARE(s.value("natureza").toLongLong(), b.colisao);
    QCOMPARE(s.value("guincho").toString(), QStringLiteral("C"));
    QCOMPARE(s.value("culpado").toString(), QStringLiteral("T"));
    QCOMPARE(s.value("local").toString(), QStringLiteral("Av. Brasil, 100"));
    QCOMPARE(s.value("marca").toLongLong(), b.vw);
    QCOMPARE(s.value("seguradora").toLongLong(), b.porto);
    QCOMPARE(s.value("modelo").toString(), QStringLiteral("GOL 1.6"));
    QCOMPARE(s.value("placa").toString(), QStringLiteral("ABC-1234"));
    QCOMPARE(s.value("franquia").toDouble(), 1500.0);
    QCOMPARE(s.value("motorista").toString(), QStringLiteral("Ana Souza"));
    QCOMPARE(s.value("nascimento").toString(), QStringLiteral("1980-03-15"));
    QCOMPARE(s.value("validade").toString(), QStringLiteral("2026-01-20"));
    QCOMPARE(s.value("sexo").toString(), QStringLiteral("F"));
    QCOMPARE(s.value("ecivil").toString(), QStringLiteral("2"));
    QCOMPARE(s.value("oficina").toString(), QStringLiteral("Auto Center Sul"));
    QCOMPARE(s.value("contato").toString(), QStringLiteral("Rui"));
    QCOMPARE(s.value("valor").toDouble(), 2500.5);
    QCOMPARE(s.value("obs").toString(), QStringLiteral("Sem feridos"));
    QCOMPARE(s.value("prejuizo1").toDouble(), 0.0);
    // Including a claim marks its policy. Altering one does not, which the alteration test checks
    // with the same query.
    QCOMPARE(pf.scalar("select sinistro from seguros where codigo = ?", {b.gol}).toInt(), 1);
    const qint64 chave = s.value("chave").toLongLong();
    // The apostrophe in João D'Ávila must reach the file unchanged, which shows that names are
    // written as values and do not break the statement. Ordering by key also checks that the third
    // parties are stored in grid order.
    QCOMPARE(coluna(pf, "select nome || '|' || veiculo || '|' || fones || '|' || endereco || '|' || placa || '|' || cor"
                        " || '|' || seguradora from terceiros where chavesinistro = ? order by chave",
                    {chave}),
             (QStringList{"João D'Ávila|UNO|1111|Rua J, 5|JJJ-1111|Azul|HDI", "Rita|CELTA|2222|Rua R, 9|___-____|Preto|"}));
    // The list re-queried and shows the new claim first.
    QCOMPARE(listado, QStringLiteral("Ana Souza | GOL 1.6 | 08/05/2024 | Em Aberto"));
}

// A claim of a non-car policy. It hides the car groups and the third party tab, fills the place
// from the insured address and offers up to three coverages, yet the row is written to the same
// table, so the car columns get defaults that are checked too.
void TstSinistros::incluiSinistroOutrosRamosComTresCoberturas()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([](QDialog *d) { escolhe_seguro(d, 1); }); // Beto Lima, his house
    modal.onNext([&](QDialog *e) {
        QVERIFY(!child<QTabWidget>(e, "sstSinistro")->isTabVisible(2));
        QVERIFY(child<QGroupBox>(e, "fraGuincho")->isHidden());
        QVERIFY(child<QGroupBox>(e, "fraAuto1")->isHidden());
        QVERIFY(!child<QGroupBox>(e, "fraRE")->isHidden());
        QCOMPARE(texto(e, "txtLocal"), QStringLiteral("Av. Central, 500 - Centro - Campinas - SP - CEP: 13000-000"));
        QCOMPARE(texto(e, "txtDescricaoSeguro"), QStringLiteral("CASA DE PRAIA"));
        QCOMPARE(child<QComboBox>(e, "cmbSeguradoras2")->currentText(), QStringLiteral("ALLIANZ"));
        // Only the natures of the elementary lines.
        QVERIFY(child<QComboBox>(e, "cmbNatureza")->findText("QUEDA RAIO NO LOCAL") >= 0);
        QCOMPARE(child<QComboBox>(e, "cmbNatureza")->findText("COLISÃO"), -1);
        escolhe(e, "cmbNatureza", "INCÊNDIO");
        longo(e, "txtDescricao", "Curto na cozinha");
        const QStringList coberturas{"INCÊNDIO", "DANOS ELÉTRICOS", "VENDAVAL"};
        const QStringList valores{"12345,67", "800", "1,5"};
        const QStringList franquias{"500", "", "0,5"};
        // The boxes count from 0 and the columns from 1: txtCobertura0 is saved in cobertura1, and
        // txtObsRE2, filled with "obs 3", in obsre3. The empty second deductible is expected back
        // as 0.
        for (int i = 0; i < 3; ++i) {
            poe(e, QStringLiteral("txtCobertura%1").arg(i), coberturas.at(i));
            poe(e, QStringLiteral("mskValorRE%1").arg(i), valores.at(i));
            poe(e, QStringLiteral("mskFranquiaRE%1").arg(i), franquias.at(i));
            poe(e, QStringLiteral("txtObsRE%1").arg(i), QStringLiteral("obs %1").arg(i + 1));
        }
        clica(e, "cmdConfirma");
    });
    frmSinistro w;
    w.show();
    clica(&w, "cmdIncluir");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(msgs.texts(), QStringList{"Confirma inclusão do sinistro ?"});
    const QVariantMap s = linha(pf, "select * from cabsinistro where codseguro = ?", {b.casa});
    QCOMPARE(s.value("natureza").toLongLong(), b.incendio);
    QCOMPARE(s.value("seguradora").toLongLong(), b.allianz);
    QCOMPARE(s.value("modelo").toString(), QStringLiteral("CASA DE PRAIA"));
    QCOMPARE(s.value("local").toString(), QStringLiteral("Av. Central, 500 - Centro - Campinas - SP - CEP: 13000-000"));
    QCOMPARE(s.value("cobertura1").toString(), QStringLiteral("INCÊNDIO"));
    QCOMPARE(s.value("cobertura2").toString(), QStringLiteral("DANOS ELÉTRICOS"));
    QCOMPARE(s.value("cobertura3").toString(), QStringLiteral("VENDAVAL"));
    QCOMPARE(s.value("prejuizo1").toDouble(), 12345.67);
    QCOMPARE(s.value("prejuizo2").toDouble(), 800.0);
    QCOMPARE(s.value("prejuizo3").toDouble(), 1.5);
    QCOMPARE(s.value("franquiare1").toDouble(), 500.0);
    QCOMPARE(s.value("franquiare2").toDouble(), 0.0);
    QCOMPARE(s.value("franquiare3").toDouble(), 0.5);
    QCOMPARE(s.value("obsre3").toString(), QStringLiteral("obs 3"));
    // Every claim names a brand: the first in name order.
    QCOMPARE(s.value("marca").toLongLong(), b.fiat);
    QCOMPARE(s.value("guincho").toString(), QStringLiteral("N"));
    QCOMPARE(s.value("culpado").toString(), QStringLiteral("I"));
    QCOMPARE(s.value("placa").toString(), QStringLiteral("___-____"));
    QCOMPARE(pf.scalar("select count(*) from terceiros").toInt(), 0);
    QCOMPARE(w.dtaSinistro->recordCount(), 1);
    QCOMPARE(w.dtaSinistro->text("Natureza"), QStringLiteral("INCÊNDIO"));
}

// Alters a stored car claim in one go: the third parties are changed, added and deleted in memory,
// optional dates are emptied, and only the final confirmation writes to the file.
void TstSinistros::alteraSinistroTrocaTerceirosEApagaData()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    // Kept to compare with the keys after the save, which must be new.
    const QStringList chavesAntes = coluna(pf, "select chave from terceiros order by chave");
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([&](QDialog *e) {
        // The stored claim, as saved.
        QCOMPARE(texto(e, "mskDataSinistro"), QStringLiteral("02/04/2024"));
        QCOMPARE(texto(e, "mskDataAviso"), QStringLiteral("03/04/2024"));
        QCOMPARE(texto(e, "txtBo"), QStringLiteral("77/24"));
        QCOMPARE(child<QComboBox>(e, "cmbNatureza")->currentText(), QStringLiteral("COLISÃO"));
        QVERIFY(child<QRadioButton>(e, "optSimParticular")->isChecked());
        QVERIFY(child<QRadioButton>(e, "optSegurado")->isChecked());
        QCOMPARE(texto(e, "txtNome"), QStringLiteral("Carlos"));
        QCOMPARE(texto(e, "mskNascimento"), QStringLiteral("01/06/1975"));
        QCOMPARE(texto(e, "mskExame"), QStringLiteral("02/02/2025"));
        QCOMPARE(child<QComboBox>(e, "cmbSexo")->currentText(), QStringLiteral("Masculino"));
        QCOMPARE(child<QComboBox>(e, "cmbEcivil")->currentText(), QStringLiteral("Separado(a) ou Divorciado(a)"));
        QCOMPARE(texto(e, "mskValor"), QStringLiteral("2.000,00"));
        QCOMPARE(texto(e, "txtObs"), QStringLiteral("Cliente nervoso"));
        QCOMPARE(celula(e, 0, 1), QStringLiteral("João Pedro"));
        QCOMPARE(celula(e, 1, 1), QStringLiteral("Maria Clara"));
        QVERIFY(!child<QGroupBox>(e, "fraTerceiros")->isHidden());
        QCOMPARE(child<QLabel>(e, "lblTNome")->text(), QStringLiteral("João Pedro"));
        aba(e, 2);

        // The second third party changed, a third added, the first deleted.
        auto *g = child<QTableWidget>(e, "mshTerceiros");
        // Selecting a row fills the detail labels and also decides which third party cmdAltera and
        // cmdExclui act on.
        g->setCurrentCell(1, 1);
        QCOMPARE(child<QLabel>(e, "lblTCor")->text(), QStringLiteral("Preto"));
        clica(e, "cmdAltera");
        clica(e, "cmdIncluir");
        g->setCurrentCell(0, 1);
        // Answers are queued before the click that asks, since the click returns only once the
        // question has been answered.
        msgs.answer(ui::Answer::Yes);
        clica(e, "cmdExclui");
        QCOMPARE(g->rowCount(), 2);
        // Rows close up after a deletion: with João Pedro gone from row 0, the changed Maria Clara
        // moves from row 1 to 0 and Pedro from 2 to 1.
        QCOMPARE(celula(e, 0, 1), QStringLiteral("Maria Clara Souza"));
        QCOMPARE(celula(e, 1, 1), QStringLiteral("Pedro"));
        // An optional date emptied stores no date.
        poe(e, "mskDataAviso", "");
        poe(e, "mskExame", "");
        poe(e, "txtHora", "10:00");
        // Entry 0 of this list is the blank choice, so a stored sex can be taken back; the saved
        // value must read as empty.
        child<QComboBox>(e, "cmbSexo")->setCurrentIndex(0);
        msgs.answer(ui::Answer::Yes);
        clica(e, "cmdConfirma");
    });
    modal.onNext([](QDialog *d) {
        // The dialog opens on the row being changed.
        QCOMPARE(texto(d, "txtnome"), QStringLiteral("Maria Clara"));
        QCOMPARE(texto(d, "txtCor"), QStringLiteral("Preto"));
        QCOMPARE(texto(d, "mskPlaca"), QStringLiteral("___-____"));
        poe(d, "txtnome", "Maria Clara Souza");
        clica(d, "cmdConfirma");
    });
    modal.onNext(terceiro({"Pedro", "3333", "Rua P", "KA", "PPP1234", "Branco", "Azul"}));
    frmSinistro w;
    w.show();
    clica(&w, "cmdAlterar");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(msgs.texts(), (QStringList{"Pode excluir o terceiro João Pedro ?", "Confirma alteração do sinistro ?"}));
    QCOMPARE(msgs.messages().at(0).answer, ui::Answer::Yes);
    const QVariantMap s = linha(pf, "select * from cabsinistro where chave = ?", {chave});
    QVERIFY(s.value("dataaviso").isNull());
    QVERIFY(s.value("validade").isNull());
    QCOMPARE(s.value("nascimento").toString(), QStringLiteral("1975-06-01"));
    QCOMPARE(s.value("hora").toString(), QStringLiteral("10:00"));
    QCOMPARE(s.value("sexo").toString(), QString());
    QCOMPARE(s.value("status").toString(), QStringLiteral("A"));
    QCOMPARE(s.value("guincho").toString(), QStringLiteral("P"));
    QCOMPARE(s.value("valor").toDouble(), 2000.0);
    QCOMPARE(pf.scalar("select count(*) from cabsinistro").toInt(), 1);
    QCOMPARE(coluna(pf, "select nome from terceiros where chavesinistro = ? order by chave", {chave}),
             (QStringList{"Maria Clara Souza", "Pedro"}));
    const QStringList chavesDepois = coluna(pf, "select chave from terceiros order by chave");
    // The save writes the third parties as new rows and does not update the old ones. The smallest
    // new key must be greater than the largest old one, so nothing may keep a third party's key
    // across a save of its claim.
    QVERIFY(chavesDepois.at(0).toLongLong() > chavesAntes.last().toLongLong());
    // Altering leaves the policy's claim mark alone.
    QCOMPARE(pf.scalar("select sinistro from seguros where codigo = ?", {b.gol}).toInt(), 0);
}

// Round trip of a stored non-car claim. Some boxes are changed and the rest left alone; the
// untouched ones must come back equal, for instance 12345.67 is shown as 12.345,67 and has to be
// read back as 12345.67.
void TstSinistros::alteraSinistroOutrosRamos()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const qint64 chave = dados_sinistros::sinistro_re(pf, b);
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([](QDialog *e) {
        QVERIFY(!child<QTabWidget>(e, "sstSinistro")->isTabVisible(2));
        QCOMPARE(child<QComboBox>(e, "cmbNatureza")->currentText(), QStringLiteral("INCÊNDIO"));
        QCOMPARE(child<QComboBox>(e, "cmbSeguradoras2")->currentText(), QStringLiteral("ALLIANZ"));
        QCOMPARE(texto(e, "txtDescricaoSeguro"), QStringLiteral("CASA DE PRAIA"));
        QCOMPARE(texto(e, "txtLocal"), QStringLiteral("Av. Central, 500"));
        QCOMPARE(texto(e, "txtCobertura0"), QStringLiteral("INCÊNDIO"));
        QCOMPARE(texto(e, "mskValorRE0"), QStringLiteral("12.345,67"));
        QCOMPARE(texto(e, "mskFranquiaRE0"), QStringLiteral("500,00"));
        QCOMPARE(texto(e, "txtObsRE0"), QStringLiteral("Perda parcial"));
        QCOMPARE(texto(e, "txtCobertura1"), QStringLiteral("DANOS ELÉTRICOS"));
        QCOMPARE(texto(e, "txtCobertura2"), QString());
        aba(e, 1);
        poe(e, "mskValorRE1", "950,10");
        poe(e, "txtCobertura2", "VENDAVAL");
        poe(e, "mskValorRE2", "300");
        poe(e, "txtObsRE0", "");
        // cmbSeguradoras2 is the insurer list for the non-car lines; cmbSeguradoras serves the car
        // claims. Both are saved in the same column, seguradora.
        escolhe(e, "cmbSeguradoras2", "PORTO SEGURO");
        clica(e, "cmdConfirma");
    });
    frmSinistro w;
    w.show();
    clica(&w, "cmdAlterar");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(msgs.texts(), QStringList{"Confirma alteração do sinistro ?"});
    const QVariantMap s = linha(pf, "select * from cabsinistro where chave = ?", {chave});
    QCOMPARE(s.value("prejuizo1").toDouble(), 12345.67);
    QCOMPARE(s.value("prejuizo2").toDouble(), 950.1);
    QCOMPARE(s.value("cobertura3").toString(), QStringLiteral("VENDAVAL"));
    QCOMPARE(s.value("prejuizo3").toDouble(), 300.0);
    QCOMPARE(s.value("obsre1").toString(), QString());
    QCOMPARE(s.value("seguradora").toLongLong(), b.porto);
    QCOMPARE(s.value("descricao").toString(), QStringLiteral("Curto-circuito"));
    QCOMPARE(pf.scalar("select count(*) from terceiros").toInt(), 0);
    // The list shows the claim as changed.
    QCOMPARE(w.dtaSinistro->text("Seguradora"), QStringLiteral("PORTO SEGURO"));
}

// A stored code that its list does not offer must not turn silently into another entry. The combo
// opens with nothing selected, and the save is refused until the user chooses.
void TstSinistros::codigosForaDaListaExigemEscolha()
{
    Cena c;
    const ProgramFolder &pf = c.pf;
    const Base &b = c.b;
    MessageRecorder &msgs = c.msgs;
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    // A nature of another group and a brand the register no longer has.
    pf.exec("update cabsinistro set natureza = ? where chave = ?", {b.incendio, chave});
    pf.exec("delete from marcas where codigo = ?", {b.vw});
    pf.exec("insert into marcas (nome) values ('ZZ MOTORS')");
        frmManutencaoSinistro &e = c.abre("A", b.gol);
    auto *natureza = child<QComboBox>(&e, "cmbNatureza");
    auto *marca = child<QComboBox>(&e, "cmbMarcas");
    // Index -1 means no entry is selected. Falling back to entry 0 would save a nature or brand
    // that nobody picked.
    QCOMPARE(natureza->currentIndex(), -1);
    QCOMPARE(marca->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(&e, "cmbSeguradoras")->currentText(), QStringLiteral("PORTO SEGURO"));
    clica(&e, "cmdConfirma");
    QCOMPARE(msgs.texts(), QStringList{"Escolha a natureza do sinistro."});
    // The refusal brings forward the tab of the field concerned: 0 for the nature, 1 for the
    // brand. The nature is checked first, so the brand message appears only after the nature is
    // chosen.
    QCOMPARE(child<QTabWidget>(&e, "sstSinistro")->currentIndex(), 0);
    escolhe(&e, "cmbNatureza", "ROUBO");
    clica(&e, "cmdConfirma");
    QCOMPARE(msgs.last().text, QStringLiteral("Escolha a marca do veículo."));
    QCOMPARE(child<QTabWidget>(&e, "sstSinistro")->currentIndex(), 1);
    QVERIFY(e.isVisible());
    // Still the old code: the chosen ROUBO stays in the editor as long as another field stops the
    // save.
    QCOMPARE(pf.scalar("select natureza from cabsinistro").toLongLong(), b.incendio);
    escolhe(&e, "cmbMarcas", "ZZ MOTORS");
    clica(&e, "cmdConfirma");
    QCOMPARE(msgs.last().text, QStringLiteral("Confirma alteração do sinistro ?"));
    QCOMPARE(pf.scalar("select natureza from cabsinistro").toLongLong(), b.roubo);
    QCOMPARE(pf.scalar("select marca from cabsinistro").toString(), pf.scalar("select codigo from marcas where nome = 'ZZ MOTORS'").toString());
}

// The claim and its third parties are saved as one unit. A trigger makes the second third party
// fail, after the claim row and the first one were written, and the file must then look exactly as
// it did before.
void TstSinistros::falhaNoMeioDaGravacaoNaoMudaNada()
{
    Cena c;
    const ProgramFolder &pf = c.pf;
    const Base &b = c.b;
    MessageRecorder &msgs = c.msgs;
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    // The third parties are written last: a refusal there must undo the claim row too.
    pf.exec("create trigger falha before insert on terceiros when new.nome = 'Maria Clara'"
            " begin select raise(abort, 'falha forçada'); end");
    const QStringList antes = coluna(pf, "select chave || nome from terceiros order by chave");
        frmManutencaoSinistro &e = c.abre("A", b.gol);
    poe(&e, "txtBo", "NOVO");
    poe(&e, "txtmodelo", "GOL G5");
    clica(&e, "cmdConfirma");
    // Two messages: the confirmation, accepted by its default, and then the error. The editor
    // stays open with what was typed, so the user can try again.
    QCOMPARE(msgs.messages().size(), 2);
    QCOMPARE(msgs.last().title, QStringLiteral("Erro"));
    QVERIFY(msgs.last().text.startsWith("Não foi possível gravar no arquivo de dados. Nada foi alterado."));
    QVERIFY(e.isVisible());
    // The saved flag must stay false after a failure, since it is how the editor reports a save to
    // the rest of the program; it turns true with the successful attempt below.
    QVERIFY(!Rotinas::wl_gravou);
    QCOMPARE(pf.scalar("select bo from cabsinistro where chave = ?", {chave}).toString(), QStringLiteral("77/24"));
    QCOMPARE(pf.scalar("select modelo from cabsinistro where chave = ?", {chave}).toString(), QStringLiteral("GOL 1.6"));
    QCOMPARE(coluna(pf, "select chave || nome from terceiros order by chave"), antes);
    // Once the cause is gone the same save goes through.
    pf.exec("drop trigger falha");
    clica(&e, "cmdConfirma");
    QVERIFY(!e.isVisible());
    QVERIFY(Rotinas::wl_gravou);
    QCOMPARE(pf.scalar("select bo from cabsinistro where chave = ?", {chave}).toString(), QStringLiteral("NOVO"));
}

// Same rule for a new claim. The trigger refuses any third party, so neither the claim row nor the
// mark on the policy may remain.
void TstSinistros::falhaNaInclusaoNaoMarcaOSeguro()
{
    Cena c;
    const ProgramFolder &pf = c.pf;
    const Base &b = c.b;
    MessageRecorder &msgs = c.msgs;
    pf.exec("create trigger falha before insert on terceiros begin select raise(abort, 'falha forçada'); end");
        ModalDriver modal;
    modal.onNext(terceiro({"Zeca"}));
    frmManutencaoSinistro &e = c.abre("I", b.gol);
    aba(&e, 2);
    clica(&e, "cmdIncluir");
    clica(&e, "cmdConfirma");
    QCOMPARE(msgs.last().title, QStringLiteral("Erro"));
    QCOMPARE(pf.scalar("select count(*) from cabsinistro").toInt(), 0);
    QCOMPARE(pf.scalar("select sinistro from seguros where codigo = ?", {b.gol}).toInt(), 0);
}

// Joining the insured's street, district, city, state and postal code can exceed the 100
// characters of the column. The excess is reported at save time and nothing is written.
void TstSinistros::enderecoLongoDoMotoristaRecusado()
{
    Cena c;
    const ProgramFolder &pf = c.pf;
    const Base &b = c.b;
    MessageRecorder &msgs = c.msgs;
    const QString rua = QString(50, u'R');
    pf.exec("update clientes set endereco = ?, bairro = ?, cidade = ? where codigo = ?",
            {rua, QString(30, u'B'), QString(30, u'C'), b.ana});
        frmManutencaoSinistro &e = c.abre("I", b.gol);
    aba(&e, 1);
    clica(&e, "cmdDadosSegurado");
    const QString junto = texto(&e, "txtEndereco");
    // The box takes the whole joined text, never cutting it silently.
    QCOMPARE(junto, rua + " - " + QString(30, u'B') + " - " + QString(30, u'C') + " - SP - CEP: 11000-000");
    QVERIFY(junto.size() > 100);
    // Leaves the tab of the address on purpose, so that the checks below prove the refusal itself
    // brings that tab and the box back.
    child<QTabWidget>(&e, "sstSinistro")->setCurrentIndex(0);
    clica(&e, "cmdConfirma");
    QCOMPARE(msgs.texts(), QStringList{"O campo \"Endereço Completo\" aceita no máximo 100 caracteres. Encurte o texto antes de gravar."});
    QCOMPARE(child<QTabWidget>(&e, "sstSinistro")->currentIndex(), 1);
    QCOMPARE(e.focusWidget(), child<QWidget>(&e, "txtEndereco"));
    QCOMPARE(pf.scalar("select count(*) from cabsinistro").toInt(), 0);
    QCOMPARE(pf.scalar("select sinistro from seguros where codigo = ?", {b.gol}).toInt(), 0);
}

void TstSinistros::conferenciasDaGravacao_data()
{
    QTest::addColumn<bool>("automovel");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    // The tab expected in front after the refusal: 0 holds the claim's own dates, 1 the vehicle,
    // driver and insured item.
    QTest::addColumn<int>("aba");
    QTest::newRow("empty claim date") << true << "mskDataSinistro" << "" << "Data do sinistro inválida." << 0;
    QTest::newRow("impossible claim date") << false << "mskDataSinistro" << "31/02/2024" << "Data do sinistro inválida." << 0;
    QTest::newRow("partial notice date") << true << "mskDataAviso" << "12/0" << "Data do aviso inválida." << 0;
    // Blanks alone count as an empty field, here and for the description of a non-car policy.
    QTest::newRow("blank model") << true << "txtmodelo" << "   " << "Modelo do veículo deve ser informado." << 1;
    QTest::newRow("birth date") << true << "mskNascimento" << "30/02/1990" << "Data de nascimento inválida." << 1;
    QTest::newRow("licence date") << true << "mskExame" << "1/1/" << "Data de validade da CNH inválida." << 1;
    QTest::newRow("blank description") << false << "txtDescricaoSeguro" << " "
                                        << "Descrição do seguro veículo deve ser informada." << 1;
}

// One invalid box at a time on an otherwise acceptable new claim, so the single message must come
// from that box. No confirmation may be asked before the checks pass.
void TstSinistros::conferenciasDaGravacao()
{
    QFETCH(bool, automovel);
    QFETCH(QString, caixa);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    QFETCH(int, aba);
    Cena c;
    const ProgramFolder &pf = c.pf;
    const Base &b = c.b;
    MessageRecorder &msgs = c.msgs;
        frmManutencaoSinistro &e = c.abre("I", automovel ? b.gol : b.casa);
    // The text is set directly and not typed, so that partial or impossible dates such as 12/0
    // reach the check at save time.
    if (auto *m = e.findChild<MaskedBox *>(caixa))
        m->setText(valor);
    else
        child<QLineEdit>(&e, caixa)->setText(valor);
    // Starts from tab 3, which no row expects, so the tab compared below can only be in front
    // because the refusal selected it. The fetched column aba hides the helper of that name in
    // this function.
    child<QTabWidget>(&e, "sstSinistro")->setCurrentIndex(3);
    clica(&e, "cmdConfirma");
    QCOMPARE(msgs.texts(), QStringList{mensagem});
    QCOMPARE(msgs.last().title, QStringLiteral("Aviso"));
    QCOMPARE(child<QTabWidget>(&e, "sstSinistro")->currentIndex(), aba);
    QCOMPARE(e.focusWidget(), child<QWidget>(&e, caixa));
    QVERIFY(e.isVisible());
    QCOMPARE(pf.scalar("select count(*) from cabsinistro").toInt(), 0);
}

// Leaving the editor asks first, and the default answer keeps it open. The cancel button, Escape
// and the window's close must all go through the same question, or one of them would lose what was
// typed.
void TstSinistros::cancelaPerguntaComNaoPadrao()
{
    Cena c;
    const ProgramFolder &pf = c.pf;
    const Base &b = c.b;
    MessageRecorder &msgs = c.msgs;
        frmManutencaoSinistro &e = c.abre("I", b.gol);
    poe(&e, "txtBo", "55");
    clica(&e, "cmdCancela"); // unanswered: the default button
    QCOMPARE(msgs.last().text, QStringLiteral("Pode sair sem gravar alterações ?"));
    QCOMPARE(msgs.last().title, QStringLiteral("Sair"));
    QCOMPARE(msgs.last().answer, ui::Answer::No);
    QVERIFY(e.isVisible());
    QCOMPARE(texto(&e, "txtBo"), QStringLiteral("55"));
    // Escape and the window frame's close ask the same question.
    QTest::keyClick(child<QLineEdit>(&e, "txtBo"), Qt::Key_Escape);
    e.close();
    // Three equal questions: one from the button, one from Escape and one from close. A second
    // question asked for the same attempt would show here as a fourth entry.
    QCOMPARE(msgs.texts(), QStringList(3, QStringLiteral("Pode sair sem gravar alterações ?")));
    QVERIFY(e.isVisible());
    QCOMPARE(texto(&e, "txtBo"), QStringLiteral("55"));
    msgs.answer(ui::Answer::Yes);
    e.close();
    QVERIFY(!e.isVisible());
    QVERIFY(!Rotinas::wl_gravou);
    QCOMPARE(pf.scalar("select count(*) from cabsinistro").toInt(), 0);
}

// Follows the third party grid from empty to three rows and back to one blank row. The grid always
// keeps at least one row, so rowCount alone does not tell whether there is a third party; the
// hidden detail group does.
void TstSinistros::excluirTerceiroRefazALista()
{
    Cena c;
    const Base &b = c.b;
    MessageRecorder &msgs = c.msgs;
        ModalDriver modal;
    modal.onNext([&msgs](QDialog *d) {
        // A name is required; blanks count as one.
        clica(d, "cmdConfirma");
        QCOMPARE(msgs.texts(), QStringList{"Nome do terceiro deve ser preenchido."});
        QCOMPARE(d->focusWidget(), child<QWidget>(d, "txtnome"));
        QVERIFY(d->isVisible());
        msgs.clear();
        poe(d, "txtnome", "Um");
        clica(d, "cmdConfirma");
    });
    modal.onNext(terceiro({"Dois"}));
    modal.onNext(terceiro({"Três"}));
    modal.onNext(terceiro({"Quatro"}));
    frmManutencaoSinistro &e = c.abre("I", b.gol);
    auto *g = child<QTableWidget>(&e, "mshTerceiros");
    QCOMPARE(g->rowCount(), 1);
    QVERIFY(child<QGroupBox>(&e, "fraTerceiros")->isHidden());
    // Nothing to change or delete in the empty row.
    clica(&e, "cmdAltera");
    clica(&e, "cmdExclui");
    QVERIFY(msgs.messages().isEmpty());
    for (int i = 0; i < 3; ++i)
        clica(&e, "cmdIncluir");
    QCOMPARE(g->rowCount(), 3);
    g->setCurrentCell(1, 1);
    msgs.answer(ui::Answer::No);
    clica(&e, "cmdExclui");
    QCOMPARE(msgs.last().text, QStringLiteral("Pode excluir o terceiro Dois ?"));
    QCOMPARE(g->rowCount(), 3);
    msgs.answer(ui::Answer::Yes);
    clica(&e, "cmdExclui");
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(celula(&e, 0, 1), QStringLiteral("Um"));
    QCOMPARE(celula(&e, 1, 1), QStringLiteral("Três"));
    // After a deletion the first row is current, so the next two clicks on cmdExclui remove Um and
    // then Três without selecting anything.
    QCOMPARE(g->currentRow(), 0);
    // Deleting down to none leaves one empty row, which the next insert reuses.
    msgs.answer(ui::Answer::Yes);
    clica(&e, "cmdExclui");
    msgs.answer(ui::Answer::Yes);
    clica(&e, "cmdExclui");
    QCOMPARE(g->rowCount(), 1);
    QCOMPARE(celula(&e, 0, 1), QString());
    QVERIFY(child<QGroupBox>(&e, "fraTerceiros")->isHidden());
    clica(&e, "cmdIncluir");
    QCOMPARE(g->rowCount(), 1);
    QCOMPARE(celula(&e, 0, 1), QStringLiteral("Quatro"));
    QCOMPARE(child<QLabel>(&e, "lblTNome")->text(), QStringLiteral("Quatro"));
}

// The editor cannot save without a nature for the policy's group, so it must not open when the
// group has none. With group 2 emptied, the house policy gives the message right after the picker
// closes.
void TstSinistros::semNaturezaNoGrupoNaoAbreEditor()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    pf.exec("delete from natureza where ramo = 2");
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([](QDialog *d) { escolhe_seguro(d, 1); });
    frmSinistro w;
    w.show();
    clica(&w, "cmdIncluir");
    // The list of dialogs shown holds the picker alone, which proves that the editor was never
    // opened, not even briefly.
    QCOMPARE(modal.shown(), QStringList{"frmSelecionaCliente"});
    QCOMPARE(msgs.texts(),
             QStringList{"Você deve cadastrar pelo menos um tipo de natureza de sinistro para este ramo.\n\n"
                         "No menu principal, clique em CADASTROS AUXILIARES / NATUREZA DO SINISTRO e cadastre uma opção para o ramo."});
    QCOMPARE(pf.scalar("select count(*) from cabsinistro").toInt(), 0);
    Q_UNUSED(b);
}

// With no insurer registered the editor still opens, but saving stops with a message and keeps it
// open. Brands are removed too, so the insurer message must be the one given when both lists are
// empty.
void TstSinistros::semSeguradoraAvisaEFica()
{
    Cena c;
    const ProgramFolder &pf = c.pf;
    const Base &b = c.b;
    MessageRecorder &msgs = c.msgs;
    pf.exec("delete from seguradoras");
    pf.exec("delete from marcas");
        frmManutencaoSinistro &e = c.abre("I", b.casa);
    QCOMPARE(child<QComboBox>(&e, "cmbSeguradoras2")->count(), 0);
    clica(&e, "cmdConfirma");
    QVERIFY(msgs.last().text.startsWith("Você deve cadastrar pelo menos uma seguradora."));
    QVERIFY(e.isVisible());
    pf.exec("insert into seguradoras (nome) values ('NOVA')");
    QCOMPARE(pf.scalar("select count(*) from cabsinistro").toInt(), 0);
}

// One button switches a claim between A (open) and E (closed). The list shows open claims by
// default, so a closed claim leaves it only when cmdOK queries again.
void TstSinistros::mudaStatusEVolta()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    MessageRecorder msgs;
    frmSinistro w;
    w.show();
    QCOMPARE(w.dtaSinistro->recordCount(), 1);
    clica(&w, "cmdStatus");
    QCOMPARE(pf.scalar("select status from cabsinistro where chave = ?", {chave}).toString(), QStringLiteral("E"));
    // The row stays until the next query.
    QCOMPARE(w.dtaSinistro->recordCount(), 1);
    clica(&w, "cmdStatus");
    QCOMPARE(pf.scalar("select status from cabsinistro where chave = ?", {chave}).toString(), QStringLiteral("A"));
    // An odd number of clicks leaves the claim closed: A, E, A, E. The new query then finds no
    // open claim and the list is empty.
    clica(&w, "cmdStatus");
    clica(&w, "cmdOK");
    QCOMPARE(w.dtaSinistro->recordCount(), 0);
    // With an empty list the row buttons do nothing.
    for (const char *botao : {"cmdAlterar", "cdExcluir", "cmdStatus", "cmdAndamento", "cmdImprimeAviso", "cmdImprimeAndamento"})
        clica(&w, QString::fromLatin1(botao));
    QVERIFY(msgs.messages().isEmpty());
    child<QRadioButton>(&w, "optEncerrado")->click();
    clica(&w, "cmdOK");
    QCOMPARE(w.dtaSinistro->text("Status"), QStringLiteral("Encerrado"));
}

// Deleting a claim must also remove its third parties and its progress notes, and nothing that
// belongs to another claim or to the policies. A second claim with the same kinds of rows makes a
// delete without the right key visible.
void TstSinistros::excluiSinistroComTerceirosEAndamento()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const qint64 outro = dados_sinistros::sinistro_auto(pf, b, "A", "2024-01-01");
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    pf.exec("insert into andamento (chavesinistro, data, hora, descricao) values (?, '2024-04-05', '10:00', 'Ligou')", {chave});
    pf.exec("insert into andamento (chavesinistro, data, hora, descricao) values (?, '2024-01-05', '10:00', 'Outro')", {outro});
    MessageRecorder msgs;
    frmSinistro w;
    w.show();
    QCOMPARE(w.dtaSinistro->value("chave_sinistro").toLongLong(), chave); // newest first
    clica(&w, "cdExcluir");
    QCOMPARE(msgs.last().text, QStringLiteral("Pode excluir o sinistro do cliente Ana Souza ?"));
    QCOMPARE(msgs.last().title, QStringLiteral("Excluir Sinistro"));
    QCOMPARE(msgs.last().answer, ui::Answer::No);
    QCOMPARE(pf.scalar("select count(*) from cabsinistro").toInt(), 2);
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cdExcluir");
    QCOMPARE(pf.scalar("select count(*) from cabsinistro where chave = ?", {chave}).toInt(), 0);
    QCOMPARE(pf.scalar("select count(*) from terceiros where chavesinistro = ?", {chave}).toInt(), 0);
    QCOMPARE(pf.scalar("select count(*) from andamento where chavesinistro = ?", {chave}).toInt(), 0);
    QCOMPARE(pf.scalar("select count(*) from terceiros where chavesinistro = ?", {outro}).toInt(), 2);
    QCOMPARE(pf.scalar("select count(*) from andamento where chavesinistro = ?", {outro}).toInt(), 1);
    QCOMPARE(w.dtaSinistro->recordCount(), 1);
    QCOMPARE(w.dtaSinistro->value("chave_sinistro").toLongLong(), outro);
    QCOMPARE(pf.scalar("select count(*) from seguros").toInt(), 2);
}

// Walked row by row, the claims list reads in its own order the rows
// its query gives, each page from the row before it, never by counting
// rows from the start.
void TstSinistros::listaLongaLidaPorChave()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    // Two hundred claims spread over 9 dates and 26 client initials, so about 22 claims share each
    // date. A page boundary that falls among equal dates must neither skip nor repeat a row.
    for (int i = 0; i < 200; ++i) {
        const qint64 cliente = pf.insert("insert into clientes (nome) values (?)",
                                         {QStringLiteral("%1 Cliente").arg(QChar(u'Z' - i % 26))});
        const qint64 seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, marca, modelo)"
                                        " values (?, '1', 1, ?, ?, 'GOL')", {cliente, b.porto, b.vw});
        pf.exec("insert into cabsinistro (status, data, natureza, codseguro, marca, modelo, seguradora)"
                " values ('A', ?, ?, ?, ?, ?, ?)",
                {QDate(2024, 1, 1).addDays(i % 9).toString(Qt::ISODate), b.colisao, seguro, b.vw,
                 QStringLiteral("GOL %1").arg(i % 3), b.porto});
    }
    // Starts counting before the window is built, so the first page is included.
    PageReads leituras;
    frmSinistro w;
    w.show();
    QVariantList valores_filtro;
    // The same builder the window uses, with a default filter. Reading it straight through gives
    // the reference order for the paged walk.
    const QString sql = sinistros::consulta_lista(sinistros::Filtro{}, &valores_filtro);
    QStringList esperado;
    {
        db::Connection c(pf.dataFile());
        QSqlQuery q = c.query(sql, valores_filtro);
        while (q.next())
            esperado.append(q.value(QStringLiteral("chave_sinistro")).toString());
    }
    QCOMPARE(esperado.size(), 200);
    QCOMPARE(lista(w.dtaSinistro, "chave_sinistro"), esperado);
    // More than three reads prove that the walk really crossed page boundaries; a list read in one
    // piece would pass the comparison without testing the paging.
    QVERIFY(leituras.count() > 3);
    QCOMPARE(leituras.byOffset(), QStringList());
}

void TstSinistros::todosPelaData_data()
{
    QTest::addColumn<bool>("periodo");
    QTest::newRow("todos") << false;
    QTest::newRow("todos no período") << true;
}

// Open and closed claims are nearly all of them: the list reads the date
// index newest first and a page stops, instead of sorting every claim.
void TstSinistros::todosPelaData()
{
    QFETCH(bool, periodo);
    ProgramFolder pf;
    sinistros::Filtro f;
    f.status = sinistros::Filtro::Todos;
    // The assignment inside the condition is intended: it sets the filter's flag and tests it at
    // once, and the dates are filled in only for the row with a period.
    if ((f.periodo = periodo)) {
        f.inicio = QDate(2024, 1, 1);
        f.fim = QDate(2024, 12, 31);
    }
    QVariantList valores;
    const QString sql = sinistros::consulta_lista(f, &valores);
    // Checks the text of SQLite's query plan, not the time taken. An extra sort key or a changed
    // condition in the builder can bring back the sort step, which is named in the plan as a
    // temporary B-tree for the order by.
    const QString plano = planoDe(pf, sql);
    QVERIFY2(plano.contains(QLatin1String("cabsinistro USING INDEX ix_cabsinistro_data")), qPrintable(plano));
    QVERIFY2(!plano.contains(QLatin1String("TEMP B-TREE FOR ORDER BY")), qPrintable(plano));
}

// Applies the list's filters one after another in the same window. Each block switches its filter
// off before the next one, so a result depends on the filters then checked; a query runs only when
// cmdOK is clicked.
void TstSinistros::filtrosDaLista()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    dados_sinistros::sinistro_auto(pf, b, "A", "2024-04-02");
    dados_sinistros::sinistro_auto(pf, b, "E", "2024-02-10");
    dados_sinistros::sinistro_re(pf, b, "2024-03-01");
    pf.exec("update clientes set nome = 'Beto D''Ávila' where codigo = ?", {b.beto});
    pf.exec("update clientes set nome = 'JOÃO SOUZA' where codigo = ?", {b.ana});
    MessageRecorder msgs;
    frmSinistro w;
    w.show();
    // The window opens with open claims only, newest first, so the closed one of 10/02/2024 is
    // absent until optTodos is chosen.
    QCOMPARE(lista(w.dtaSinistro, "Data"), (QStringList{"02/04/2024", "01/03/2024"}));
    child<QRadioButton>(&w, "optTodos")->click();
    clica(&w, "cmdOK");
    QCOMPARE(lista(w.dtaSinistro, "Data"), (QStringList{"02/04/2024", "01/03/2024", "10/02/2024"}));
    // A client text with a quote is a value, never SQL.
    child<QCheckBox>(&w, "chkCliente")->click();
    poe(&w, "txtCliente", "d'ávila");
    clica(&w, "cmdOK");
    QCOMPARE(valores(w.dtaSinistro, "Cliente"), QStringList{"Beto D'Ávila"});
    // Typed without accents or case, as every search of the program.
    poe(&w, "txtCliente", "joao");
    clica(&w, "cmdOK");
    QCOMPARE(valores(w.dtaSinistro, "Cliente"), (QStringList{"JOÃO SOUZA", "JOÃO SOUZA"}));
    poe(&w, "txtCliente", " D'AVILA ");
    clica(&w, "cmdOK");
    QCOMPARE(valores(w.dtaSinistro, "Cliente"), QStringList{"Beto D'Ávila"});
    child<QCheckBox>(&w, "chkCliente")->click();
    // Period, both ends included.
    child<QCheckBox>(&w, "chkPeriodo")->click();
    poe(&w, "mskInicio", "01/03/2024");
    poe(&w, "mskFinal", "31/02/2024");
    clica(&w, "cmdOK");
    QCOMPARE(msgs.texts(), QStringList{"Data de final da consulta inválida."});
    // A refused date leaves the previous result on screen: Beto alone, although the client filter
    // is already switched off.
    QCOMPARE(valores(w.dtaSinistro, "Cliente"), QStringList{"Beto D'Ávila"});
    poe(&w, "mskFinal", "02/04/2024");
    clica(&w, "cmdOK");
    // The two claims lie exactly on the limits 01/03 and 02/04, which shows that both ends count;
    // the one of 10/02 falls outside.
    QCOMPARE(lista(w.dtaSinistro, "Data"), (QStringList{"02/04/2024", "01/03/2024"}));
    // Insurer.
    child<QCheckBox>(&w, "chkSeguradora")->click();
    escolhe(&w, "cmbSeguradoras", "ALLIANZ");
    clica(&w, "cmdOK");
    QCOMPARE(valores(w.dtaSinistro, "Seguradora"), QStringList{"ALLIANZ"});
    child<QCheckBox>(&w, "chkSeguradora")->click();
    child<QCheckBox>(&w, "chkPeriodo")->click();
    // Description text and plate.
    child<QCheckBox>(&w, "chkVeiculo")->click();
    // The accent in Gól must not matter, as in the client search, so both GOL claims are found
    // whatever their status.
    child<QLineEdit>(&w, "txtVeiculo")->setText("Gól");
    clica(&w, "cmdOK");
    QCOMPARE(lista(w.dtaSinistro, "Data"), (QStringList{"02/04/2024", "10/02/2024"}));
    child<QCheckBox>(&w, "chkVeiculo")->click();
    msgs.clear();
    child<QCheckBox>(&w, "chkPlaca")->click();
    clica(&w, "cmdOK");
    QCOMPARE(msgs.texts(), QStringList{"Digite uma placa para fazer a busca !"});
    poe(&w, "mskPlaca", "abc1234");
    clica(&w, "cmdOK");
    QCOMPARE(lista(w.dtaSinistro, "Data"), (QStringList{"02/04/2024", "10/02/2024"}));
    poe(&w, "mskPlaca", "abc1235");
    clica(&w, "cmdOK");
    QCOMPARE(w.dtaSinistro->recordCount(), 0);
}

// A plate filter makes sense for car lines only. Choosing another line switches it off, and trying
// to check it again is refused with a message; the group title follows the chosen line.
void TstSinistros::filtroDePlacaIncompativelComRamo()
{
    ProgramFolder pf;
    dados_sinistros::prepara(pf);
    MessageRecorder msgs;
    frmSinistro w;
    w.show();
    auto *ramos = child<QComboBox>(&w, "cmbRamos");
    QCOMPARE(ramos->itemText(0), QStringLiteral("Auto"));
    child<QCheckBox>(&w, "chkRamo")->click();
    QCOMPARE(child<QGroupBox>(&w, "fraVeiculo")->title(), QStringLiteral("Veículo"));
    child<QCheckBox>(&w, "chkPlaca")->click();
    QVERIFY(child<QCheckBox>(&w, "chkPlaca")->isChecked());
    ramos->setCurrentIndex(ramos->findText("Vida"));
    // Qt emits activated only when the user picks an entry, not when the index is set from code,
    // so the signal the window listens to is emitted by hand.
    emit ramos->activated(ramos->currentIndex());
    QVERIFY(!child<QCheckBox>(&w, "chkPlaca")->isChecked());
    QCOMPARE(child<QGroupBox>(&w, "fraVeiculo")->title(), QStringLiteral("Descrição do Seguro"));
    child<QCheckBox>(&w, "chkPlaca")->click();
    QCOMPARE(msgs.texts(), QStringList{"Filtro incompatível com o ramo selecionado."});
    QVERIFY(!child<QCheckBox>(&w, "chkPlaca")->isChecked());
    child<QCheckBox>(&w, "chkRamo")->click();
    QCOMPARE(child<QGroupBox>(&w, "fraVeiculo")->title(), QStringLiteral("Veículo/Descrição"));
}

// Workshops are offered from the claims already stored, and choosing one fills its four boxes
// without touching the repair value.
void TstSinistros::oficinaDeSinistroAnterior()
{
    Cena c;
    const ProgramFolder &pf = c.pf;
    const Base &b = c.b;
    const qint64 um = dados_sinistros::sinistro_auto(pf, b);
    const qint64 dois = dados_sinistros::sinistro_auto(pf, b);
    // The two claims are alike but for this phone, so the list has two rows with the same name,
    // and the last one must bring 9999.
    pf.exec("update cabsinistro set foneoficina = '9999' where chave = ?", {dois});
    Q_UNUSED(um);
        ModalDriver modal;
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Seleção de Oficinas"));
        auto *o = d->findChild<db::DataControl *>("dtaOficinas");
        // The same workshop with another phone is a row of its own.
        QCOMPARE(valores(o, "Nome da Oficina"), (QStringList{"Oficina do Zé", "Oficina do Zé"}));
        o->moveLast();
        clica(d, "cmdSeleciona");
    });
    modal.onNext([](QDialog *d) { clica(d, "cmdSair"); });
    frmManutencaoSinistro &e = c.abre("I", b.gol);
    aba(&e, 1);
    poe(&e, "mskValor", "10");
    clica(&e, "cmdOficinas");
    QCOMPARE(texto(&e, "txtNomeOficina"), QStringLiteral("Oficina do Zé"));
    QCOMPARE(texto(&e, "txtEnderecoOficina"), QStringLiteral("Rua A, 1"));
    QCOMPARE(texto(&e, "txtContatoOficina"), QStringLiteral("Zé"));
    QCOMPARE(texto(&e, "txtFonesOficina"), QStringLiteral("9999"));
    QCOMPARE(texto(&e, "mskValor"), QStringLiteral("10"));
    poe(&e, "txtFonesOficina", "1");
    clica(&e, "cmdOficinas"); // Voltar keeps the boxes
    // The box was changed after the first choice; leaving the second picker without choosing must
    // not put 9999 back.
    QCOMPARE(texto(&e, "txtFonesOficina"), QStringLiteral("1"));
}

// A double click given on the workshops while Ctrl+End reads the far end
// of a long list was aimed at a row that is no longer there: no workshop
// is chosen, and the row current is the last one.
void TstSinistros::duploCliqueDuranteALeituraNaoEscolheOficina()
{
    Cena c;
    // Since 7919 and 12000 have no common factor, (i * 7919) % 12000 takes each value from 0 to
    // 11999 once. This gives 12000 different workshop names, stored in an order unlike the
    // alphabetical one: i = 1 is Oficina 07919 and i = 12000 is Oficina 00000.
    c.pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 12000) "
              "insert into cabsinistro (status, oficina, enderecooficina, contato, foneoficina) "
              "select 'E', printf('Oficina %05d', (i * 7919) % 12000), 'Rua ' || i, 'Contato', '' from n");
    ModalDriver modal;
    // Results are stored in variables and checked after the dialog has closed. A failed check
    // inside the handler would return before the click on cmdSair.
    bool leu = false;
    bool ficou = false;
    int linhas = 0;
    int atual = -1;
    modal.onNext([&](QDialog *d) {
        auto *grade = child<widgets::DataGrid>(d, "dbgOficinas");
        auto *oficinas = d->findChild<db::DataControl *>("dtaOficinas");
        // The point is worked out before the key is pressed, while the second row is still on
        // screen there. After Ctrl+End the same point lies over another row.
        const QPointF naSegunda = grade->viewport()->mapTo(
            d, QPointF(grade->columnViewportPosition(0) + 4, grade->rowViewportPosition(1) + 4));
        QWindow *janela = d->windowHandle();
        db::DataControl::setReadObserver([&](const QString &, const QVariantList &) {
            // exchange returns the old value, so the double click is posted on the first read
            // only. It waits in the event queue and arrives during or after the long read, when
            // the rows have moved.
            if (!std::exchange(leu, true))
                postPointer(janela, Pointer::DoubleClick, naSegunda);
        });
        QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
        // The observer is removed before the handler ends, because it refers to local variables of
        // this handler.
        db::DataControl::setReadObserver({});
        QApplication::processEvents();
        ficou = d->isVisible();
        linhas = oficinas->recordCount();
        atual = oficinas->absolutePosition();
        if (ficou)
            clica(d, "cmdSair");
    });
    frmManutencaoSinistro &e = c.abre("I", c.b.gol);
    aba(&e, 1);
    clica(&e, "cmdOficinas");
    QVERIFY(leu);
    QVERIFY(ficou);
    QCOMPARE(linhas, 12000);
    // Positions count from 0, so the last of the 12000 rows is 11999. A double click that took
    // effect would have moved the current row, closed the dialog or filled the workshop box.
    QCOMPARE(atual, linhas - 1);
    QCOMPARE(texto(&e, "txtNomeOficina"), QString());
}

// Keyboard rules of the editor: how a combo reacts to a letter, where Enter leads and which keys
// an amount box takes.
void TstSinistros::tecladoDoEditor()
{
    Cena c;
    const Base &b = c.b;
    MessageRecorder &msgs = c.msgs;
        frmManutencaoSinistro &e = c.abre("I", b.gol);
    QApplication::setActiveWindow(&e);
    // Typing in a combo goes back to its first entry.
    auto *marcas = child<QComboBox>(&e, "cmbMarcas");
    marcas->setCurrentIndex(1);
    marcas->setFocus();
    QTest::keyClick(marcas, Qt::Key_V);
    // A plain Qt combo would search for an entry that begins with V; this one returns to entry 0
    // whatever the letter is.
    QCOMPARE(marcas->currentIndex(), 0);
    // Enter moves on.
    QTest::keyClick(marcas, Qt::Key_Return);
    QCOMPARE(e.focusWidget(), child<QWidget>(&e, "txtmodelo"));
    auto *valor = child<QLineEdit>(&e, "mskValor");
    valor->setFocus();
    // Letters, a second comma and a point after the comma are dropped.
    QTest::keyClicks(valor, "12a,5,3.");
    // Key by key: 1 and 2 stay, a is dropped, the comma stays, 5 stays, the second comma is
    // dropped, 3 stays and the point is dropped, which leaves 12,53.
    QCOMPARE(valor->text(), QStringLiteral("12,53"));
    QTest::keyClick(valor, Qt::Key_Return);
    // Enter moves the focus to the confirm button without pressing it, so no question has been
    // asked yet.
    QCOMPARE(e.focusWidget(), child<QWidget>(&e, "cmdConfirma"));
    QVERIFY(msgs.messages().isEmpty());
    QVERIFY(e.isVisible());
}

void TstSinistros::larguras_data()
{
    QTest::addColumn<bool>("automovel");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<int>("largura");
    // Column, box and the number of characters the box takes. The box name is also the name of the
    // test row, so each box may appear only once.
    const QList<std::tuple<const char *, const char *, int>> auto_{
        {"hora", "txtHora", 5}, {"bo", "txtBo", 15}, {"localbo", "txtLocalbo", 20}, {"naviso", "txtNaviso", 15},
        {"nvistoria", "txtNvistoria", 15}, {"apolice", "txtApolice", 20}, {"item", "txtItem", 5},
        {"modelo", "txtmodelo", 40}, {"anofab", "txtanofab", 4}, {"anomod", "txtanomod", 4},
        {"motorista", "txtNome", 50}, {"endereco", "txtEndereco", 100}, {"cnh", "txtCnh", 15},
        {"profissao", "txtProfissao", 30}, {"fone", "txtfones", 50}, {"oficina", "txtNomeOficina", 50},
        {"enderecooficina", "txtEnderecoOficina", 100}, {"foneoficina", "txtFonesOficina", 50},
        {"contato", "txtContatoOficina", 30}};
    for (const auto &[coluna, caixa, largura] : auto_)
        QTest::newRow(caixa) << true << coluna << caixa << largura;
    // The description of a non-car policy is stored in the same column as a car's model, so both
    // boxes have the width 40.
    QTest::newRow("txtDescricaoSeguro") << false << "modelo" << "txtDescricaoSeguro" << 40;
    QTest::newRow("txtCobertura0") << false << "cobertura1" << "txtCobertura0" << 30;
    QTest::newRow("txtObsRE2") << false << "obsre3" << "txtObsRE2" << 30;
}

// A stored text longer than its box (written by another tool) loads whole;
// the box still takes no more than its width from the keyboard.
void TstSinistros::larguras()
{
    QFETCH(bool, automovel);
    QFETCH(QString, coluna);
    QFETCH(QString, caixa);
    QFETCH(int, largura);
    Cena c;
    const qint64 chave = automovel ? dados_sinistros::sinistro_auto(c.pf, c.b) : dados_sinistros::sinistro_re(c.pf, c.b);
    // Five characters more than the box takes: for txtItem, with width 5, the stored text is É and
    // nine x, ten in all.
    const QString longo = QStringLiteral("É") + QString(largura + 4, u'x');
    // The column name goes into the SQL text because a placeholder can stand for a value but not
    // for a name. It comes from the table of rows above; the stored text itself is bound.
    c.pf.exec(QStringLiteral("update cabsinistro set %1 = ? where chave = ?").arg(coluna), {longo, chave});
    frmManutencaoSinistro &e = c.abre("A", automovel ? c.b.gol : c.b.casa);
    auto *box = child<QLineEdit>(&e, caixa);
    QCOMPARE(box->text(), longo);
    QCOMPARE(widgets::charLimit(box), largura);
    box->setText(QString());
    box->setFocus();
    // The time and year boxes take digits only.
    const QChar tecla = caixa == "txtHora" || caixa.startsWith("txtano") ? u'1' : u'y';
    // Three keys more than the width are typed into the emptied box, and exactly the width must
    // remain.
    QTest::keyClicks(box, QString(largura + 3, tecla));
    QCOMPARE(box->text(), QString(largura, tecla));
}

// The insured's data show whole at their columns' longest: the insurer
// and brand in their lists, the longer texts at least on hover.
void TstSinistros::valoresInteirosNoSegurado()
{
    Cena c;
    const qint64 chave = dados_sinistros::sinistro_auto(c.pf, c.b);
    const qint64 seguradora = c.pf.insert("insert into seguradoras (nome) values ('PORTO AZUL SEGUROS GERAIS')");
    const qint64 marca = c.pf.insert("insert into marcas (nome) values ('MERCEDES-BENZ CAMINHOES E')");
    c.pf.exec("update cabsinistro set seguradora = ?, marca = ?, modelo = 'VOLKSWAGEN AMAROK HIGHLINE CD 3.0 V6 4X4',"
              " motorista = 'MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE', profissao = 'ENGENHEIRA AGRONOMA "
              "DE CAMPO X', oficina = 'OFICINA MECANICA E FUNILARIA IRMAOS RODRIGUES LTD' where chave = ?",
              {seguradora, marca, chave});
    frmManutencaoSinistro &e = c.abre("A", c.b.gol);
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // The window itself must fit a screen of 1024 by 768. Otherwise the texts could be shown whole
    // simply by making the editor larger.
    QVERIFY(e.width() <= 1024 && e.height() <= 768);
    child<QTabWidget>(&e, "sstSinistro")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QCOMPARE(child<QComboBox>(&e, "cmbSeguradoras")->currentText(), QStringLiteral("PORTO AZUL SEGUROS GERAIS"));
    for (const char *caixa : {"cmbSeguradoras", "cmbMarcas", "txtmodelo", "txtNome", "txtProfissao", "txtNomeOficina"}) {
        // mostraInteiro fills in the reason, so a failure names the box and what it lacks.
        QString porque;
        QVERIFY2(mostraInteiro(&e, caixa, &porque), qPrintable(porque));
    }
    // The lists hold their names whole, not on hover only.
    for (const char *lista : {"cmbSeguradoras", "cmbMarcas"})
        QVERIFY2(child<QComboBox>(&e, lista)->toolTip().isEmpty(), lista);
    // The model shows from its start.
    QCOMPARE(child<QLineEdit>(&e, "txtmodelo")->cursorPosition(), 0);
}

// An insurer's name at its column's full length: the list shows it whole,
// in its column or on hover.
void TstSinistros::seguradoraLongaMostradaInteira()
{
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const QString nome = QStringLiteral("PORTO AZUL SEGUROS GERAIS");
    QCOMPARE(nome.size(), 25);
    pf.exec("update seguradoras set nome = ? where codigo = ?", {nome, b.porto});
    dados_sinistros::sinistro_auto(pf, b);
    frmSinistro w;
    w.show();
    // Hovered in the active window, as a user does.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clica(&w, "cmdOK");
    auto *grade = child<widgets::DataGrid>(&w, "dbgSinistro");
    // Column 3 is the insurer. The next comparison with the long name also guards this number
    // against a change in the column order.
    const QModelIndex celula = grade->model()->index(0, 3);
    QCOMPARE(celula.data().toString(), nome);
    const QRect rect = grade->visualRect(celula);
    // When the column is wide enough for the name there is nothing more to prove; otherwise the
    // tooltip over the cell has to give the full text.
    if (grade->sizeHintForIndex(celula).width() <= rect.width())
        return;
    QCOMPARE(dicaEm(grade, rect.center()), nome);
}

void TstSinistros::sobraDaGradeVaiAsColunasCortadas_data()
{
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("descricao");
    QTest::newRow("seguradora longa") << "Ana Souza" << "GOL 1.6";
    QTest::newRow("tudo longo") << QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE")
                                << QStringLiteral("VOLKSWAGEN AMAROK HIGHLINE CD 3.0 V6 4X4");
}

// On the office's smallest screen the claims list gives the room its
// columns leave to those that cut their values: an insurer's longest name
// shows whole, and no column is cut while room is left, also after the
// window is widened; the rows in view are measured, no other is read.
void TstSinistros::sobraDaGradeVaiAsColunasCortadas()
{
    QFETCH(QString, cliente);
    QFETCH(QString, descricao);
    ProgramFolder pf;
    const Base b = dados_sinistros::prepara(pf);
    const QString seguradora = QStringLiteral("COMPANHIA DE SEGUROS AUTO");
    QCOMPARE(seguradora.size(), 25);
    pf.exec("update seguradoras set nome = ? where codigo = ?", {seguradora, b.porto});
    pf.exec("update clientes set nome = ? where codigo = ?", {cliente, b.ana});
    const qint64 chave = dados_sinistros::sinistro_auto(pf, b);
    pf.exec("update cabsinistro set modelo = ? where chave = ?", {descricao, chave});
    // A hundred older claims fill the grid beyond its visible part. Dated 2023, they sort after
    // the car claim, so that one stays in row 0 with the long texts.
    for (int i = 0; i < 100; ++i)
        dados_sinistros::sinistro_re(pf, b, QStringLiteral("2023-01-01"));
    frmSinistro w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.frameGeometry().width() <= 1024);
    auto *grade = child<widgets::DataGrid>(&w, "dbgSinistro");
    QCOMPARE(grade->model()->index(0, 3).data().toString(), seguradora);
    // What each column lacks to show its heading and the values in view.
    auto cortadas = [grade] {
        QStringList out;
        // rowAt gives -1 when the rows end above the bottom of the grid; the loop below then
        // measures all of them. Otherwise it stops at the last row in view, which is also what the
        // grid is expected to measure.
        const int linhas = grade->rowAt(grade->viewport()->height() - 1);
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            if (grade->isColumnHidden(c))
                continue;
            int largura = grade->horizontalHeader()->sectionSizeHint(c);
            for (int r = 0; r <= (linhas < 0 ? grade->model()->rowCount() - 1 : linhas); ++r)
                largura = std::max(largura, grade->sizeHintForIndex(grade->model()->index(r, c)).width() + 1);
            if (largura > grade->columnWidth(c))
                out << grade->model()->headerData(c, Qt::Horizontal).toString();
        }
        return out;
    };
    // Free width in pixels to the right of the last column. It is negative when the columns are
    // wider than the grid and would need scrolling sideways.
    const auto sobra = [grade] { return grade->viewport()->width() - grade->horizontalHeader()->length(); };
    QVERIFY(!cortadas().contains(QStringLiteral("Seguradora")));
    // Together with the next check this allows a cut column only when the free width is exactly 0:
    // room left over beside a cut value fails here, and columns wider than the grid fail there.
    QVERIFY2(cortadas().isEmpty() || sobra() <= 0, qPrintable(cortadas().join(u',')));
    QVERIFY(sobra() >= 0);
    PageReads leituras;
    w.resize(w.width() + 600, w.height());
    QCoreApplication::processEvents();
    // With 600 pixels more even the longest texts fit, so no column may stay cut. Narrowing the
    // window again must bring the columns back within the grid.
    QVERIFY2(cortadas().isEmpty(), qPrintable(cortadas().join(u',')));
    w.resize(w.width() - 600, w.height());
    QCoreApplication::processEvents();
    QVERIFY(sobra() >= 0);
    QVERIFY2(cortadas().isEmpty() || sobra() <= 0, qPrintable(cortadas().join(u',')));
    // Both resizes together may cause one read at most, so fitting the columns must not fetch rows
    // out of view just to measure them.
    QVERIFY2(leituras.count() <= 1, qPrintable(leituras.statements().join(u'\n')));
}

void TstSinistros::larguraContaCaracteres_data()
{
    QTest::addColumn<QString>("motorista");
    QTest::addColumn<QString>("terceiro");
    QTest::addColumn<QString>("excedida");
    const QString emoji = QStringLiteral("😀");
    // Forty-nine letters and the emoji are 50 characters but 51 UTF-16 units, since QString stores
    // the emoji in two. Counting with size() would wrongly refuse this name.
    QTest::newRow("fifty with an emoji") << QString(49, u'a') + emoji << "Ana" << "";
    QTest::newRow("fifty-one") << QString(50, u'a') + emoji << "Ana" << "cabsinistro.motorista";
    QTest::newRow("third party fifty with an emoji") << "Ana" << QString(49, u'b') + emoji << "";
    QTest::newRow("third party fifty-one") << "Ana" << QString(50, u'b') + emoji << "terceiros.nome";
}

// Widths are characters, as the boxes count them: a character outside the
// basic plane is one, not two.
void TstSinistros::larguraContaCaracteres()
{
    QFETCH(QString, motorista);
    QFETCH(QString, terceiro);
    // The check is called on the data prepared for a save, without a window or a data file. It
    // returns table and column of the first text that is too long, or an empty text when
    // everything fits.
    sinistros::Gravacao g;
    g.automovel = true;
    g.colunas.insert("motorista", motorista);
    // A third party is a list of seven texts with the name first; the other six are left empty
    // here.
    g.terceiros.append({terceiro, {}, {}, {}, {}, {}, {}});
    QTEST(sinistros::coluna_excedida(g), "excedida");
}

void TstSinistros::enterDoEditor_data()
{
    QTest::addColumn<bool>("automovel");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("para");
    const QStringList auto_{"mskDataSinistro", "txtHora", "txtBo", "txtLocalbo", "cmbNatureza", "mskDataAviso",
                            "txtNaviso", "txtNvistoria", "txtApolice", "txtItem", "txtLocal"};
    // Each box is paired with the one after it, so the 11 names give 10 rows. txtLocal is only
    // ever a target: it has several lines, and Enter there starts a new one.
    for (int i = 0; i + 1 < auto_.size(); ++i)
        QTest::newRow(qPrintable(auto_[i])) << true << auto_[i] << auto_[i + 1];
    const QStringList segurado{"cmbSeguradoras", "cmbMarcas", "txtmodelo", "mskPlaca", "txtanofab", "txtanomod",
                               "mskFranquia", "txtNome", "txtEndereco", "txtfones", "txtProfissao", "mskNascimento",
                               "txtCnh", "mskExame", "cmbSexo", "cmbEcivil", "txtNomeOficina", "txtEnderecoOficina",
                               "txtFonesOficina", "txtContatoOficina", "mskValor", "cmdConfirma"};
    // The last pair leads from the repair value to the confirm button, the end of the chain for a
    // car claim. The non-car chain below ends there as well.
    for (int i = 0; i + 1 < segurado.size(); ++i)
        QTest::newRow(qPrintable(segurado[i])) << true << segurado[i] << segurado[i + 1];
    const QStringList re{"cmbSeguradoras2", "txtDescricaoSeguro", "txtCobertura0", "mskValorRE0", "mskFranquiaRE0",
                         "txtObsRE0", "txtCobertura1", "mskValorRE1", "mskFranquiaRE1", "txtObsRE1", "txtCobertura2",
                         "mskValorRE2", "mskFranquiaRE2", "txtObsRE2", "cmdConfirma"};
    for (int i = 0; i + 1 < re.size(); ++i)
        QTest::newRow(qPrintable("re " + re[i])) << false << re[i] << re[i + 1];
}

void TstSinistros::enterDoEditor()
{
    QFETCH(bool, automovel);
    QFETCH(QString, de);
    QFETCH(QString, para);
    Cena c;
    frmManutencaoSinistro &e = c.abre("I", automovel ? c.b.gol : c.b.casa);
    e.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    auto *origem = child<QWidget>(&e, de);
    // A widget on a tab page that is not in front cannot take the focus, so the page that contains
    // the starting box is found and selected first.
    for (int t = 0; t < 4; ++t)
        if (child<QTabWidget>(&e, "sstSinistro")->widget(t)->isAncestorOf(origem))
            child<QTabWidget>(&e, "sstSinistro")->setCurrentIndex(t);
    origem->setFocus();
    QCOMPARE(QApplication::focusWidget(), origem);
    QTest::keyClick(origem, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), para);
    // No message means that Enter only moved the focus, also in the rows that end on the confirm
    // button.
    QVERIFY(c.msgs.messages().isEmpty());
}

// The place of the claim takes 150 characters from the keyboard or a
// paste; a longer stored place loads whole and is not made longer.
void TstSinistros::localAceitaCentoECinquenta()
{
    Cena c;
    const qint64 chave = dados_sinistros::sinistro_auto(c.pf, c.b);
    const QString longo = QString(170, u'L');
    c.pf.exec("update cabsinistro set local = ? where chave = ?", {longo, chave});
    frmManutencaoSinistro &e = c.abre("A", c.b.gol);
    e.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    auto *local = child<QPlainTextEdit>(&e, "txtLocal");
    QCOMPARE(local->toPlainText(), longo);
    local->setFocus();
    local->moveCursor(QTextCursor::End);
    // The stored text has 170 characters, already beyond the limit of 150, so further keys are
    // ignored, but nothing of it is cut.
    QTest::keyClicks(local, "xyz");
    QCOMPARE(local->toPlainText(), longo);
    local->selectAll();
    QTest::keyClicks(local, QString(140, u'a'));
    QTest::keyClick(local, Qt::Key_Return);
    QTest::keyClicks(local, QString(20, u'b'));
    // The line break counts as a character: 140 + 1 + 9 = 150, so only 9 of the 20 typed b are
    // taken.
    QCOMPARE(local->toPlainText(), QString(140, u'a') + "\n" + QString(9, u'b'));
    local->moveCursor(QTextCursor::Start);
    // With the box full, a paste at the start must change nothing; it may not push characters out
    // at the end.
    local->insertPlainText(QStringLiteral("😀😀"));
    QCOMPARE(local->toPlainText(), QString(140, u'a') + "\n" + QString(9, u'b'));
    local->moveCursor(QTextCursor::End);
    QTest::keyClick(local, Qt::Key_Backspace);
    local->insertPlainText(QStringLiteral("😀😀"));
    // After the Backspace there are 149 characters and room for one. Of the two pasted emoji one
    // goes in whole, counted as one character, and it is not split in the middle.
    QCOMPARE(local->toPlainText(), QString(140, u'a') + "\n" + QString(8, u'b') + QStringLiteral("😀"));
    QVERIFY(c.msgs.messages().isEmpty());
}

void TstSinistros::enterDoTerceiro_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("para");
    const QStringList ordem{"txtnome", "txtFones", "txtEndereco", "txtVeiculo", "mskPlaca", "txtCor", "txtSeguradora",
                            "cmdConfirma"};
    // Pairs of neighbours again: seven boxes, and the last one leads to the confirm button.
    for (int i = 0; i + 1 < ordem.size(); ++i)
        QTest::newRow(qPrintable(ordem[i])) << ordem[i] << ordem[i + 1];
}

// Enter walks the third party's boxes and never confirms by itself.
void TstSinistros::enterDoTerceiro()
{
    QFETCH(QString, de);
    QFETCH(QString, para);
    Cena c;
    frmManutencaoSinistro &e = c.abre("I", c.b.gol);
    // The dialog is built directly here and not through the editor's button, so the operation it
    // reads from the editor is set by hand before it is constructed.
    e.wc_operaterceiro = "I";
    frmIncluiTerceiros t(&e);
    t.show();
    t.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t));
    auto *origem = child<QWidget>(&t, de);
    origem->setFocus();
    QTest::keyClick(origem, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), para);
    QVERIFY(t.isVisible());
    QVERIFY(c.msgs.messages().isEmpty());
}

// A third party without a plate keeps the mask's placeholders in the list
// (and in the data file), but the detail shows the plate blank, and the
// dialog opens with an empty plate box.
// A plate stored in a form the mask cannot hold shows cut; saving the claim
// without touching it writes it back as it was, the claim's and a third
// party's alike (the third party edited in another field).
void TstSinistros::placaForaDaMascaraGravadaComoEstava_data()
{
    QTest::addColumn<QString>("gravada");
    QTest::addColumn<QString>("digitada"); // empty: the plate is not touched
    QTest::addColumn<QString>("esperada");
    QTest::newRow("sem hífen") << "ABC1234" << "" << "ABC1234";
    QTest::newRow("caractere a mais") << "ABC1234X" << "" << "ABC1234X";
    QTest::newRow("minúsculas") << "abc-1d23" << "" << "abc-1d23";
    QTest::newRow("com brancos") << "ABC 1234" << "" << "ABC 1234";
    QTest::newRow("cabe na máscara") << "ABC-1D23" << "" << "ABC-1D23";
    // Seven characters typed in small letters without the hyphen: the mask supplies the hyphen and
    // the capitals, and the new plate replaces the stored one in both tables.
    QTest::newRow("trocada") << "ABC1234" << "xyz9a87" << "XYZ-9A87";
}

void TstSinistros::placaForaDaMascaraGravadaComoEstava()
{
    QFETCH(QString, gravada);
    QFETCH(QString, digitada);
    QFETCH(QString, esperada);
    Cena c;
    const qint64 chave = dados_sinistros::sinistro_auto(c.pf, c.b);
    c.pf.exec("update cabsinistro set placa = ? where chave = ?", {gravada, chave});
    c.pf.exec("update terceiros set placa = ? where nome = 'João Pedro'", {gravada});
    frmManutencaoSinistro &e = c.abre("A", c.b.gol);
    // Types the new plate over the old one, in the editor as well as in the dialog. For the rows
    // with an empty text it does nothing at all, not even setting the focus, so the box counts as
    // untouched.
    auto escreve = [&digitada](MaskedBox *placa) {
        if (digitada.isEmpty())
            return;
        placa->setFocus();
        placa->selectAll();
        QTest::keyClicks(placa, digitada);
    };
    escreve(child<MaskedBox>(&e, "mskPlaca"));
    auto *grade = child<QTableWidget>(&e, "mshTerceiros");
    grade->setCurrentCell(0, 1);
    // The grid holds the plate as stored, not as the mask would show it, so the original text is
    // still at hand for the save.
    QCOMPARE(celula(&e, 0, 5), gravada);
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        escreve(child<MaskedBox>(d, "mskPlaca"));
        // Changing the colour makes this a real edit of the third party. Verde in the file proves
        // that the row was rewritten, and the plate beside it that the rewriting kept it.
        child<QLineEdit>(d, "txtCor")->setText("Verde");
        clica(d, "cmdConfirma");
    });
    clica(&e, "cmdAltera");
    QCOMPARE(modal.pending(), 0);
    child<QTabWidget>(&e, "sstSinistro")->setCurrentIndex(3);
    c.msgs.answer(ui::Answer::Yes);
    clica(&e, "cmdConfirma");
    QCOMPARE(coluna(c.pf, "select placa from cabsinistro where chave = ?", {chave}), QStringList{esperada});
    QCOMPARE(coluna(c.pf, "select placa || '|' || cor from terceiros where chavesinistro = ? order by chave", {chave}),
             (QStringList{esperada + "|Verde", "___-____|Preto"}));
}

void TstSinistros::placaVaziaDoTerceiroEmBranco()
{
    Cena c;
    const qint64 chave = dados_sinistros::sinistro_auto(c.pf, c.b);
    frmManutencaoSinistro &e = c.abre("A", c.b.gol);
    auto *grade = child<QTableWidget>(&e, "mshTerceiros");
    grade->setCurrentCell(1, 1);
    QCOMPARE(celula(&e, 1, 1), QStringLiteral("Maria Clara"));
    QCOMPARE(celula(&e, 1, 5), QStringLiteral("___-____"));
    // The same plate has two appearances: the grid cell keeps the bare mask that is stored, while
    // the detail label shows nothing. A real plate such as JJJ-1111 is shown alike in both.
    QCOMPARE(child<QLabel>(&e, "lblTPlaca")->text(), QString());
    QCOMPARE(child<QLabel>(&e, "lblTCor")->text(), QStringLiteral("Preto"));
    grade->setCurrentCell(0, 1);
    QCOMPARE(child<QLabel>(&e, "lblTPlaca")->text(), QStringLiteral("JJJ-1111"));
    grade->setCurrentCell(1, 1);
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        QVERIFY(child<MaskedBox>(d, "mskPlaca")->isEmpty());
        clica(d, "cmdConfirma");
    });
    clica(&e, "cmdAltera");
    // Confirming the dialog with an empty plate box must give the bare mask again and not an empty
    // text, so that the stored form stays the same after an edit.
    QCOMPARE(celula(&e, 1, 5), QStringLiteral("___-____"));
    child<QTabWidget>(&e, "sstSinistro")->setCurrentIndex(3);
    c.msgs.answer(ui::Answer::Yes);
    clica(&e, "cmdConfirma");
    QCOMPARE(coluna(c.pf, "select placa from terceiros where chavesinistro = ? order by chave", {chave}),
             (QStringList{"JJJ-1111", "___-____"}));
}

// The test class is declared in this source file and uses Q_OBJECT, so the code that moc generates
// for it has to be included here, after the class.
DALMOR_TEST_MAIN_1024X768(TstSinistros)
#include "tst_sinistros.moc"
