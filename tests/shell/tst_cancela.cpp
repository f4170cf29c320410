// "Cancela" of the windows that ask before leaving asks whether or not
// anything was changed: opened from the menus as a user would and left at
// once, each asks its own question, "Não" (Enter's answer) keeps it open,
// Escape asks the same and "Sim" closes it without writing.
#include "support.h"

#include "shell/frmPrincipal.h"

#include <QAction>
#include <QApplication>

using namespace testsupport;

namespace {

// The brokerage's name and city (the letter models ask for them), a client
// with an Auto policy due for renewal, and a claim of it.
void carteira(const ProgramFolder &pf)
{
    // There is no where clause, so the name and city go into whatever rows parametros already
    // holds; on an empty table this would change nothing and the letter models would find no name.
    pf.exec("update parametros set nome = 'CORRETORA MODELO', cidade = 'SANTOS'");
    const qint64 seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
    const qint64 marca = pf.insert("insert into marcas (nome) values ('FIAT')");
    const qint64 ana = pf.insert("insert into clientes (nome, nomeordem, pessoa, cpf) values ('ANA LIMA', "
                                 "'ana lima', 'F', '529.982.247-25')");
    // The bound values follow the question marks in order: client, insurer, make. The term ends on
    // 2026-11-01, 17 days after the day the test fixes as today (2026-10-15), which is what makes
    // the policy due for renewal. The producer comes from the row marked corretora = '1', so the
    // data file must already have one.
    const qint64 seguro = pf.insert(
        "insert into seguros (cliente, ativo, naorenova, ramo, seguradora, produtor, marca, modelo, placa, inicio, "
        "final, apolice, item, sinistro) values (?, '1', 0, 1, ?, (select codigo from produtores where corretora = '1'), ?, 'UNO', 'ABC-1234', '2025-11-01', "
        "'2026-11-01', '0531.004455', '1', 0)",
        {ana, seguradora, marca});
    // The claim repeats the policy's number, plate, make and insurer and points to it by
    // codseguro. Its date, 2026-09-01, falls inside the policy's term. The nature is the lowest
    // code for ramo 1, the same ramo the policy was given.
    pf.exec("insert into cabsinistro (status, data, codseguro, marca, modelo, placa, seguradora, natureza, apolice) "
            "values ('A', '2026-09-01', ?, ?, 'UNO', 'ABC-1234', ?, (select min(codigo) from natureza where ramo = 1), "
            "'0531.004455')",
            {seguro, marca, seguradora});
}

// Every row of every table of the data file.
QStringList conteudo(const ProgramFolder &pf)
{
    // The table list is read from the database itself, so a new table is covered without touching
    // this test. Ordering by name and then rowid makes two snapshots comparable line by line, and
    // the table name in front of each row shows where a difference lies. SQLite's own tables are
    // left out.
    QStringList linhas;
    for (const QString &tabela :
         linhasLidas(pf, "select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"))
        for (const QString &linha : linhasLidas(pf, "select * from \"" + tabela + "\" order by rowid"))
            linhas << tabela + ": " + linha;
    return linhas;
}

} // namespace

class TstCancela : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void perguntaMesmoSemAlteracao_data();
    void perguntaMesmoSemAlteracao();
};

// A row is a route to one window plus what that window must ask. The first entry of caminho is a
// menu action and the rest are buttons, one per window passed through, so {"mnuSeguros",
// "cmdSeguros", "cmdIncluir"} crosses two windows before reaching frmIncluiSeguro. An empty foco
// means the focus is not checked.
void TstCancela::perguntaMesmoSemAlteracao_data()
{
    // The menu item, then the button of each window on the way.
    QTest::addColumn<QStringList>("caminho");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("pergunta");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("foco"); // where "Não" puts the focus, when the window says
    const QString sair = QStringLiteral("Pode sair sem gravar ?");
    const QString alteracoes = QStringLiteral("Pode sair sem gravar alterações ?");
    const QString carta = QStringLiteral("Pode Sair sem Salvar Padrão da Carta ?");
    QTest::newRow("Parâmetros") << QStringList{"mnuParametros"} << "frmParametros"
                                << "Pode sair sem gravar as alterações ?" << "Cancela" << "txtNome";
    QTest::newRow("Final de Placa") << QStringList{"mnuLicenciamento"} << "frmPlacasLicenciamento" << alteracoes
                                    << "Cancelar" << "";
    QTest::newRow("Configurações do Envelope") << QStringList{"mnuConfigEnvelope"} << "frmConfigEnvelope" << sair
                                               << "Sair" << "";
    QTest::newRow("carta de aniversário") << QStringList{"mnuModeloAniversariantes"} << "frmPadraoCartaAniversario"
                                          << carta << "Sair" << "";
    QTest::newRow("carta de renovação") << QStringList{"mnuModeloRenovacao"} << "frmPadraoCartaRenovacao" << carta
                                        << "Sair" << "";
    QTest::newRow("carta de licenciamento") << QStringList{"mnuEditarCartaLicencia"} << "frmPadraoCartaLicencia"
                                            << carta << "Sair" << "";
    QTest::newRow("carta de CNH") << QStringList{"mnuModeloCartaCNH"} << "frmPadraoCartaCNH" << carta << "Sair" << "";
    QTest::newRow("novo cliente") << QStringList{"mnuSeguros", "cmdIncluir"} << "frmIncluiCliente" << sair
                                  << "Cancela Inclusão" << "txtNome";
    QTest::newRow("cliente") << QStringList{"mnuSeguros", "cmdAltera"} << "frmAlteraCliente" << alteracoes
                             << "Cancela Alteração" << "txtNome";
    QTest::newRow("novo seguro") << QStringList{"mnuSeguros", "cmdSeguros", "cmdIncluir"} << "frmIncluiSeguro"
                                 << sair << "Cancela Inclusão" << "mskInicio";
    QTest::newRow("seguro") << QStringList{"mnuSeguros", "cmdSeguros", "cmdAltera"} << "frmAlteraSeguro"
                            << alteracoes << "Cancela Alteração" << "mskInicio";
    // An endorsement ends in the same frmAlteraSeguro as a plain policy change, reached by another
    // menu and button, so both routes must ask the same question.
    QTest::newRow("endosso") << QStringList{"mnuEndosso", "cmdSeleciona"} << "frmAlteraSeguro" << alteracoes
                             << "Cancela Alteração" << "mskInicio";
    QTest::newRow("renovação") << QStringList{"mnuRenova", "cmdAlteraSeguro"} << "frmAlteraSeguro2" << alteracoes
                               << "Cancela Alteração" << "mskInicio";
    QTest::newRow("cliente da renovação") << QStringList{"mnuRenova", "cmdAlteraCliente"} << "frmAlteraCliente2"
                                          << alteracoes << "Cancela Alteração" << "txtNome";
    QTest::newRow("novo sinistro, do seguro") << QStringList{"mnuSinistros", "cmdIncluir", "cmdSeleciona"}
                                              << "frmManutencaoSinistro" << alteracoes << "Sair" << "";
    QTest::newRow("sinistro") << QStringList{"mnuSinistros", "cmdAlterar"} << "frmManutencaoSinistro" << alteracoes
                              << "Sair" << "";
}

// Queues one handler per window on the route, then one for the window under test, and only then
// triggers the menu action. The windows are modal and nest inside one another, so everything has
// to be queued beforehand.
void TstCancela::perguntaMesmoSemAlteracao()
{
    QFETCH(QStringList, caminho);
    QFETCH(QString, janela);
    QFETCH(QString, pergunta);
    QFETCH(QString, titulo);
    QFETCH(QString, foco);
    ProgramFolder pf;
    carteira(pf);
    FixedToday hoje(QDate(2026, 10, 15));
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    // Taken after carrega, so anything written while the program loads does not count as a change
    // made by the windows.
    const QStringList antes = conteudo(pf);
    MessageRecorder rec;
    ModalDriver modal;
    // Each window on the way opens the next one and is left by "Voltar".
    for (const QString &botao : caminho.mid(1))
        modal.onNext([botao](QDialog *d) {
            // The click returns only once the window it opened has closed. By then d may have
            // closed too, hence the visibility test before "Voltar" is pressed. botao is captured
            // by value because the list from mid(1) is gone when the handler runs.
            clica(d, botao);
            if (d->isVisible())
                clica(d, QStringLiteral("cmdSair"));
        });
    // A failed QCOMPARE inside the handler leaves only the handler, so this flag, set on its last
    // line, also proves that the handler ran to its end.
    bool fechou = false;
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), janela);
        // Messages shown while the window was opening are dropped, so the count below starts from
        // the click.
        rec.clear();
        clica(d, QStringLiteral("cmdCancela"));
        QCOMPARE(rec.texts(), QStringList{pergunta});
        QCOMPARE(rec.last().title, titulo);
        QCOMPARE(rec.last().buttons, ui::Buttons::YesNo);
        QCOMPARE(rec.last().answer, ui::Answer::No);
        QVERIFY(d->isVisible());
        // Read after the refused cancel, when the window has put the focus back. It can be null,
        // and then Escape is sent to the dialog itself.
        QWidget *focado = d->focusWidget();
        if (!foco.isEmpty())
            QCOMPARE(focado ? focado->objectName() : QString(), foco);
        rec.answer(ui::Answer::Yes);
        QTest::keyClick(focado ? focado : d, Qt::Key_Escape);
        // Two copies of the question: one from the button, answered No, and one from Escape,
        // answered Yes.
        QCOMPARE(rec.texts(), QStringList(2, pergunta));
        fechou = !d->isVisible() && d->result() == QDialog::Rejected;
    });
    // trigger() runs the whole chain of windows before returning, so the checks below see the
    // final state. A pending count of 0 means that no window on the route failed to appear.
    child<QAction>(&principal, caminho.first())->trigger();
    QCOMPARE(modal.pending(), 0);
    QVERIFY(fechou);
    QCOMPARE(conteudo(pf), antes);
}

DALMOR_TEST_MAIN(TstCancela)
#include "tst_cancela.moc"
