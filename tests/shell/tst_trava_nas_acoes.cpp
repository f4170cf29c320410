/*
 * Drives the commission and envelope windows against a data file that a second connection locks,
 * with one run that waits and one that presses "Cancelar" per action. The window is opened and
 * filled while the file is free, then outraEstacao saves a row and takes the lock, and then the
 * action runs into it. For reads and openings the lock starts before the click; for actions that
 * ask a question it starts inside the message hook. The outcome ends up in feito, which has to be
 * true after a wait and false after a cancel.
 */
#include "support.h"

#include "accounts/frmComissoesReceber.h"
#include "accounts/frmComissoesRecebidas.h"
#include "envelopes/frmImprimeEnvelopeFiltros.h"
#include "envelopes/lista_livre.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "shell/janelas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <optional>
#include <sqlite3.h>

using namespace testsupport;

// Another station saves a row, then holds the whole file just as the user
// acts: whatever window and action meet its lock (a Consulta, an
// "Ordenar", a printout, a window opening its lists, "Incluir Todos", a
// settlement, a delete), the real progress shows by the first second of
// the wait, on a busy machine too. Waited through, the action is done;
// "Cancelar" writes nothing and says so, or leaves the window as it was.

namespace {

enum class Acao { Consulta, Ordenar, Imprimir, AbreJanela, IncluirTodos, Receber, Pagar, Excluir };

struct Escritorio {
    ProgramFolder pf;
    qint64 seguradora = 0;
    qint64 produtor = 0;
    qint64 seguro = 0;
    qint64 aReceber = 0;
    qint64 recebida = 0;
    Escritorio()
    {
        seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
        produtor = pf.insert("insert into produtores (nome, corretora) values ('PEDRO', '0')");
        pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                "insert into clientes (nome, nomeordem, endereco) "
                "select printf('CLIENTE %04d', i), printf('cliente %04d', i), 'RUA' from n");
        seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, apolice, item) "
                           "values (1, '1', 1, ?, ?, 'GOL', 'ABC-1234', '5310', '2')",
                           {seguradora, produtor});
        aReceber = comissao({});
        comissao({});
        recebida = comissao(QStringLiteral("2024-03-10"));
        comissao(QStringLiteral("2024-03-11"));
    }
    // A null dtrecebe makes a commission still to be received and a date makes a received one. The
    // constructor leaves two of each kind, and the final counts of a cancelled write rest on that.
    qint64 comissao(const QVariant &dtrecebe) const
    {
        return pf.insert("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                         "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe) "
                         "values (?, 'CLIENTE 0001', 'GOL ABC-1234', 1, ?, '2024-03-01', 1, 70, 30, ?, 1, ?)",
                         {seguro, seguradora, produtor, dtrecebe});
    }
    // A column name cannot be bound as a parameter, so it is pasted into the text while the id is
    // bound. Pass literals here, as the callers do with "dtrecebe" and "dtpaga".
    QVariant coluna(qint64 id, const char *coluna) const
    {
        return pf.scalar(QStringLiteral("select %1 from comissoes where codcomissao = ?").arg(QLatin1String(coluna)), {id});
    }
};

} // namespace

class TstTravaNasAcoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void acaoSobTrava_data();
    void acaoSobTrava();
};

void TstTravaNasAcoes::acaoSobTrava_data()
{
    QTest::addColumn<int>("acao");
    QTest::addColumn<bool>("cancela");
    const QList<std::pair<const char *, Acao>> acoes{
        {"Recebidas, Consulta", Acao::Consulta},          {"Recebidas, Ordenar Por Cliente", Acao::Ordenar},
        {"Recebidas, Imprimir", Acao::Imprimir},          {"abrir Comissões a Receber", Acao::AbreJanela},
        {"Incluir Todos, Sim", Acao::IncluirTodos},       {"Receber Comissão, Confirma, Sim", Acao::Receber},
        {"Pagar Produtor, Confirma, Sim", Acao::Pagar},   {"a Receber, Excluir Linha, Sim", Acao::Excluir}};
    for (const auto &[nome, acao] : acoes) {
        QTest::addRow("%s, esperada", nome) << int(acao) << false;
        QTest::addRow("%s, cancelada", nome) << int(acao) << true;
    }
}

void TstTravaNasAcoes::acaoSobTrava()
{
    QFETCH(int, acao);
    QFETCH(bool, cancela);
    const Acao a = Acao(acao);
    // Declared first so that it is destroyed last: the windows below go away before the folder
    // whose file they have open.
    Escritorio e;
    FixedToday dia(QDate(2024, 4, 15));
    ModalDriver janelas;
    MessageRecorder msgs;

    // The other station holds the file from the moment the user acts: the
    // click, or the "Sim" of the action's question.
    const int segura = cancela ? 4000 : 2500;
    // These three stay empty until outraEstacao runs, and a filled trava also marks that it has
    // run. The hold is longer when cancelling, so that a return before 3500 ms can be told from
    // the 4000 ms lock simply running out.
    std::optional<HeldElsewhere> trava;
    std::optional<ShowsProgress> progresso;
    std::optional<BusyMachine> ocupada;
    const auto outraEstacao = [&] {
        // The hook may call this for more than one question. A second pass would add another row
        // and break the expected counts.
        if (trava)
            return;
        // It saves a row first: a received commission.
        e.comissao(QStringLiteral("2024-03-12"));
        // The row above goes in before the lock, because its own insert would otherwise have to
        // wait for it. The progress watch comes last, once there is something to wait for.
        ocupada.emplace();
        trava.emplace(e.pf.dataFile(), segura);
        progresso.emplace(cancela);
    };
    // These actions work up to a question before they write. Locking at the click would stop them
    // earlier, in the reads that lead to the question.
    const bool naPergunta = a == Acao::IncluirTodos || a == Acao::Receber || a == Acao::Pagar || a == Acao::Excluir;
    const auto grava = ui::hooks().message;
    // Wraps the hook already in place: a message with buttons other than Ok is a question, and the
    // lock is taken before its answer goes back, so the action resumes with "Sim" on a locked
    // file. The message is still passed on to grava, which supplies the answer.
    ui::hooks().message = [&](const ui::Message &m) {
        if (naPergunta && m.buttons != ui::Buttons::Ok)
            outraEstacao();
        return grava(m);
    };

    std::unique_ptr<contas::ListaComissoes> lista;
    std::unique_ptr<frmImprimeEnvelopeFiltros> envelopes;
    int antes = 0;
    bool feito = false;
    // Everything here runs on a free file. AbreJanela prepares nothing, since opening the window
    // is the action under test.
    switch (a) {
    case Acao::Consulta:
    case Acao::Ordenar:
    case Acao::Imprimir:
    case Acao::Pagar: {
        lista = mostrada<frmComissoesRecebidas>();
        clica(lista.get(), "cmdOK");
        lista->dtaComissoes->setAbsolutePosition(0);
        antes = lista->dtaComissoes->recordCount();
        break;
    }
    case Acao::Receber:
    case Acao::Excluir:
        lista = mostrada<frmComissoesReceber>();
        clica(lista.get(), "cmdOK");
        lista->dtaComissoes->setAbsolutePosition(0);
        antes = lista->dtaComissoes->recordCount();
        break;
    case Acao::IncluirTodos:
        envelopes = mostrada<frmImprimeEnvelopeFiltros>();
        break;
    case Acao::AbreJanela:
        break;
    }
    // The code of the current row tells which commission was settled, paid or deleted, and after a
    // cancel it shows that the list kept its place. It is an invalid value when the action has no
    // list.
    const QVariant linha = lista ? lista->dtaComissoes->value("codcomissao") : QVariant();
    QElapsedTimer relogio;
    relogio.start();
    switch (a) {
    case Acao::Consulta:
        outraEstacao();
        clica(lista.get(), "cmdOK");
        feito = lista->dtaComissoes->recordCount() == antes + 1;
        break;
    case Acao::Ordenar:
        outraEstacao();
        child<QRadioButton>(lista.get(), "optCliente")->setChecked(true);
        clica(lista.get(), "cmdOrdenar");
        // Both parts are needed: one row more proves a fresh read, and the order proves the sort.
        // If the read was given up, the option must be back on optVencimento, so that it does not
        // announce an order the rows lack.
        feito = lista->dtaComissoes->recordCount() == antes + 1 && lista->mostrada().ordem == contas::Ordem::Cliente;
        if (!feito)
            QVERIFY(child<QRadioButton>(lista.get(), "optVencimento")->isChecked());
        break;
    case Acao::Imprimir:
        // The handler is set before the click because the dialog opens while the click is still
        // being processed. A cancelled action must never get as far as showing one.
        janelas.onNext([](QDialog *d) { d->reject(); });
        outraEstacao();
        clica(lista.get(), "cmdImprime");
        feito = janelas.shown().size() == 1;
        break;
    case Acao::AbreJanela: {
        // The main window's command, clicked.
        QPushButton comando(QStringLiteral("Comissões a Receber"));
        comando.setObjectName(QStringLiteral("cmdReceber"));
        // The connection ends with the button at the close of this block, so the captured
        // reference does not outlive it.
        connect(&comando, &QPushButton::clicked, [&comando] { janelas::abre(QStringLiteral("frmComissoesReceber"), &comando); });
        comando.show();
        janelas.onNext([](QDialog *d) { d->reject(); });
        outraEstacao();
        QTest::mouseClick(&comando, Qt::LeftButton);
        feito = janelas.shown().size() == 1;
        break;
    }
    case Acao::IncluirTodos:
        msgs.answer(ui::Answer::Yes);
        clica(envelopes.get(), "cmd2Direita");
        // All or nothing: the 300 seeded clients after a wait, and 0 after a cancel, never a part
        // of them.
        feito = envelopes->lista.total() == 300;
        if (!feito)
            QCOMPARE(envelopes->lista.total(), 0);
        break;
    case Acao::Receber:
        janelas.onNext([](QDialog *d) {
            // 100 is the seeded vlcorretora of 70 plus the vlprodutor of 30.
            digita(d, "mskTotal", "100");
            clica(d, "cmdConfirma");
            // Not written: the user leaves the dialog.
            if (d->isVisible())
                clica(d, "cmdCancela");
        });
        msgs.answer(ui::Answer::Yes);
        clica(lista.get(), "cmdReceber");
        break;
    case Acao::Pagar:
        janelas.onNext([](QDialog *d) {
            // 30 is the seeded vlprodutor alone.
            digita(d, "mskTotal", "30");
            clica(d, "cmdConfirma");
            // Not written: the user leaves the dialog.
            if (d->isVisible())
                clica(d, "cmdCancela");
        });
        msgs.answer(ui::Answer::Yes);
        clica(lista.get(), "cmdPagar");
        break;
    case Acao::Excluir:
        msgs.answer(ui::Answer::Yes);
        clica(lista.get(), "cmdExclui");
        break;
    }
    // Taken before the lock is dropped, so it measures the action and not the cleanup. For actions
    // with a question it also includes the steps before the lock.
    const qint64 durou = relogio.elapsed();
    ocupada.reset();
    // Must come before the queries below, which would meet the lock themselves if a cancelled
    // action returned early.
    trava.reset();
    ui::hooks().message = grava;
    // The file as the other station left it.
    if (a == Acao::Receber)
        feito = !e.coluna(linha.toLongLong(), "dtrecebe").isNull();
    else if (a == Acao::Pagar)
        feito = !e.coluna(linha.toLongLong(), "dtpaga").isNull();
    else if (a == Acao::Excluir)
        feito = e.pf.scalar("select count(*) from comissoes where codcomissao = ?", {linha}).toInt() == 0;
    // Empty if outraEstacao never ran, for instance because the expected question was not asked.
    // The checks below dereference it.
    QVERIFY(progresso);
    const QString ditas = msgs.texts().join(u'|');
    // A negative firstAt fails as never shown. The limit of 2000 ms lies inside even the shorter
    // hold of 2500 ms.
    QVERIFY2(progresso->firstAt >= 0 && progresso->firstAt < 2000,
             qPrintable(QStringLiteral("o progresso mostrou-se aos %1 ms da espera (a ação durou %2 ms); mensagens: %3")
                            .arg(progresso->firstAt).arg(durou).arg(ditas)));
    // Neither waited for nor given up is told as the file in use.
    QVERIFY2(!ditas.contains(db::errorText(SQLITE_BUSY)), qPrintable(ditas));
    if (!cancela) {
        QVERIFY2(feito, qPrintable(QStringLiteral("a ação não se fez depois da espera; mensagens: %1").arg(ditas)));
        QVERIFY(!progresso->clicked);
        return;
    }
    QVERIFY(progresso->clicked);
    QVERIFY2(!feito, qPrintable(ditas));
    // Given up well before the other station let go.
    QVERIFY2(durou < segura - 500, qPrintable(QString::number(durou)));
    // The other station's row is in the file by now, so a received list that had been read again
    // would count antes + 1.
    if (lista) {
        QCOMPARE(lista->dtaComissoes->recordCount(), antes);
        QCOMPARE(lista->dtaComissoes->value("codcomissao"), linha);
    }
    switch (a) {
    case Acao::Receber:
    case Acao::Pagar:
    case Acao::Excluir:
        // A write given up says so, once.
        QCOMPARE(msgs.texts().filter(db::waitGivenUpText()).size(), 1);
        // Three received are the two seeded ones plus the row from outraEstacao, and five in all
        // are the four seeded plus that one. A settlement written in spite of the cancel would
        // give four received, and a delete would leave four rows.
        QCOMPARE(e.pf.scalar("select count(*) from comissoes where dtrecebe is not null").toInt(), 3);
        QCOMPARE(e.pf.scalar("select count(*) from comissoes where dtpaga is not null").toInt(), 0);
        QCOMPARE(e.pf.scalar("select count(*) from comissoes").toInt(), 5);
        break;
    case Acao::AbreJanela:
        QVERIFY2(msgs.texts().filter(QStringLiteral("Não foi possível")).isEmpty(), qPrintable(ditas));
        break;
    default: {
        // A read given up leaves the window as it was, saying nothing.
        QStringList avisos;
        for (const ui::Message &m : msgs.messages()) {
            if (m.buttons == ui::Buttons::Ok)
                avisos.append(m.text);
        }
        QVERIFY2(avisos.isEmpty(), qPrintable(ditas));
        break;
    }
    }
    // Checked in both list windows after a cancel: the insurer's name for the current row must
    // still be showing, besides the rows themselves.
    if (lista)
        QCOMPARE(child<QLabel>(lista.get(), "lblSeguradora")->text(), QStringLiteral("PORTO SEGURO"));
}

DALMOR_TEST_MAIN(TstTravaNasAcoes)
#include "tst_trava_nas_acoes.moc"
