#include "support.h"

#include "accounts/frmComissoesRecebidas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>
#include <QtTest>

using namespace testsupport;

// "Comissões Recebidas" while another station holds the file for a while
// (a long save): a key either shows at once what the window has, or waits
// under the progress whose "Cancelar" leaves the window as it was; nothing
// is said deleted, nothing cut, and once the other station is done the
// keys go on.

class TstRecebidasSobTrava : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void teclaSobTrava_data();
    void teclaSobTrava();
    void cancelarNaJanela();
    void cancelarOsNomesDaLinha();
    void acaoSobTrava_data();
    void acaoSobTrava();
    void acaoCanceladaSobTrava_data();
    void acaoCanceladaSobTrava();
    void movimentoSobTravaLonga_data();
    void movimentoSobTravaLonga();

private:
    std::unique_ptr<ProgramFolder> m_pf;
    std::unique_ptr<frmComissoesRecebidas> consultada(int comissoes);
};

void TstRecebidasSobTrava::init()
{
    m_pf = std::make_unique<ProgramFolder>();
}

// A brokerage whose received commissions are `comissoes`, each of another
// client, the window queried over them.
std::unique_ptr<frmComissoesRecebidas> TstRecebidasSobTrava::consultada(int comissoes)
{
    const qint64 seguradora = m_pf->insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
    const qint64 produtor = m_pf->insert("insert into produtores (nome, corretora) values ('PEDRO', '0')");
    const qint64 cliente = m_pf->insert("insert into clientes (nome) values ('JOSE DA SILVA')");
    const qint64 seguro = m_pf->insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, apolice, item) "
                                       "values (?, '1', 1, ?, ?, 'GOL', 'ABC-1234', '5310', '2')",
                                       {cliente, seguradora, produtor});
    m_pf->exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                              "insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                              "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe) "
                              "select ?, 'CLIENTE ' || substr('0000' || (i * 7919 % %1), -5), 'GOL ABC-1234', 1, ?, "
                              "date('2024-01-01', '+' || (i % 60) || ' days'), 1, 70, 30, ?, 1, "
                              "date('2024-03-01', '+' || (i % 30) || ' days') from n")
                   .arg(comissoes),
               {seguro, seguradora, produtor});
    auto w = std::make_unique<frmComissoesRecebidas>();
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    clica(w.get(), "cmdOK");
    child<widgets::DataGrid>(w.get(), "dbgComissoes")->setFocus();
    return w;
}

void TstRecebidasSobTrava::teclaSobTrava_data()
{
    QTest::addColumn<int>("comissoes");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("vezes");
    QTest::addColumn<bool>("salvaAntes");
    for (const bool salva : {false, true}) {
        const char *s = salva ? "salva antes" : "sem salvar";
        QTest::addRow("5 comissões, Down, %s", s) << 5 << int(Qt::Key_Down) << 1 << salva;
        QTest::addRow("8000 comissões, Down, %s", s) << 8000 << int(Qt::Key_Down) << 1 << salva;
        QTest::addRow("8000 comissões, PgDn x6, %s", s) << 8000 << int(Qt::Key_PageDown) << 6 << salva;
        QTest::addRow("8000 comissões, Ctrl+End, %s", s) << 8000 << int(Qt::Key_End) << 1 << salva;
    }
}

// The other station (after saving a row in view, or not) holds the file
// 2.5 s. Each key is timed: none may leave the window still past a second
// with no progress; nothing is said, and the list is whole.
void TstRecebidasSobTrava::teclaSobTrava()
{
    QFETCH(int, comissoes);
    QFETCH(int, tecla);
    QFETCH(int, vezes);
    QFETCH(bool, salvaAntes);
    auto w = consultada(comissoes);
    db::DataControl *d = w->dtaComissoes;
    auto *grade = child<widgets::DataGrid>(w.get(), "dbgComissoes");
    QCOMPARE(d->recordCount(), comissoes);
    QStringList passos;
    ProgressAnswer progresso([&](const QString &passo) {
        passos.append(passo);
        return true;
    });
    MessageRecorder mensagens;
    if (salvaAntes) {
        db::Connection outra(m_pf->dataFile());
        QVERIFY(outra.exec("update comissoes set vlcorretora = 71 where codcomissao = ?", {d->value("codcomissao")}));
    }
    qint64 pior = 0;
    QString qual;
    {
        HeldElsewhere trava(m_pf->dataFile(), 2500);
        QVERIFY(trava.ok());
        for (int i = 0; i < vezes; ++i) {
            QElapsedTimer t;
            t.start();
            QTest::keyClick(grade, Qt::Key(tecla), tecla == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
            grade->viewport()->repaint();
            if (t.elapsed() > pior) {
                pior = t.elapsed();
                qual = QStringLiteral("tecla %1 de %2, linha %3").arg(i + 1).arg(vezes).arg(d->absolutePosition());
            }
        }
    }
    QVERIFY2(pior < 1000 || !passos.isEmpty(),
             qPrintable(QStringLiteral("%1 ms parado sob a trava da outra estação, sem progresso (%2)").arg(pior).arg(qual)));
    QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));
    QVERIFY(!d->hasReadFailure());
    QCOMPARE(d->recordCount(), comissoes);
}

// The real progress, cancelled: the row stays, with its insurer shown,
// nothing is said or cut; a key given again while the other station still
// holds the file is cancelled the same; once it is done, the key goes.
void TstRecebidasSobTrava::cancelarNaJanela()
{
    auto w = consultada(8000);
    db::DataControl *d = w->dtaComissoes;
    auto *grade = child<widgets::DataGrid>(w.get(), "dbgComissoes");
    QTest::keyClick(grade, Qt::Key_Down);
    const QVariant linha = d->value("codcomissao");
    QCOMPARE(child<QLabel>(w.get(), "lblSeguradora")->text(), QStringLiteral("PORTO SEGURO"));
    MessageRecorder mensagens;
    {
        HeldElsewhere trava(m_pf->dataFile(), 5000);
        for (int vez = 1; vez <= 2; ++vez) {
            ShowsProgress cancela(true);
            QElapsedTimer t;
            t.start();
            QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
            QVERIFY2(cancela.clicked, qPrintable(QStringLiteral("vez %1: nenhum progresso, %2 ms").arg(vez).arg(t.elapsed())));
            QVERIFY2(t.elapsed() < 2500, qPrintable(QStringLiteral("vez %1: %2 ms").arg(vez).arg(t.elapsed())));
            QApplication::processEvents();
            QCOMPARE(d->absolutePosition(), 1);
            QCOMPARE(d->value("codcomissao"), linha);
            QCOMPARE(grade->currentIndex().row(), 1);
            QCOMPARE(child<QLabel>(w.get(), "lblSeguradora")->text(), QStringLiteral("PORTO SEGURO"));
        }
    }
    QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));
    QVERIFY(!d->hasReadFailure());
    QCOMPARE(d->recordCount(), 8000);
    QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(d->absolutePosition(), 7999);
    QCOMPARE(grade->currentIndex().row(), 7999);
    QCOMPARE(child<QLabel>(w.get(), "lblSeguradora")->text(), QStringLiteral("PORTO SEGURO"));
}

// A Down within the rows read, to a row whose names the window must read,
// waits for the other station under the real progress; "Cancelar" leaves
// the list on the row it was on, with its names, saying nothing.
void TstRecebidasSobTrava::cancelarOsNomesDaLinha()
{
    auto w = consultada(50);
    db::DataControl *d = w->dtaComissoes;
    auto *grade = child<widgets::DataGrid>(w.get(), "dbgComissoes");
    QCOMPARE(child<QLabel>(w.get(), "lblSeguradora")->text(), QStringLiteral("PORTO SEGURO"));
    MessageRecorder mensagens;
    {
        HeldElsewhere trava(m_pf->dataFile(), 5000);
        ShowsProgress cancela(true);
        QElapsedTimer t;
        t.start();
        QTest::keyClick(grade, Qt::Key_Down);
        QVERIFY2(cancela.clicked, qPrintable(QStringLiteral("nenhum progresso, %1 ms").arg(t.elapsed())));
        QVERIFY2(t.elapsed() < 2500, qPrintable(QStringLiteral("%1 ms").arg(t.elapsed())));
        QCOMPARE(d->absolutePosition(), 0);
        QCOMPARE(grade->currentIndex().row(), 0);
        QCOMPARE(child<QLabel>(w.get(), "lblSeguradora")->text(), QStringLiteral("PORTO SEGURO"));
    }
    QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));
    QTest::keyClick(grade, Qt::Key_Down);
    QCOMPARE(child<QLabel>(w.get(), "lblSeguradora")->text(), QStringLiteral("PORTO SEGURO"));
}

void TstRecebidasSobTrava::acaoSobTrava_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addRow("Excluir Linha") << QStringLiteral("cmdExclui");
    QTest::addRow("Estornar Recebido") << QStringLiteral("cmdEstornaRecebimento");
    QTest::addRow("Pagar Produtor") << QStringLiteral("cmdPagar");
}

// An action's button clicked while another station holds the file 2.5 s:
// the window is never still past a second with no progress.
void TstRecebidasSobTrava::acaoSobTrava()
{
    QFETCH(QString, botao);
    auto w = consultada(5);
    MessageRecorder mensagens;
    mensagens.answer(ui::Answer::No);
    ModalDriver janelas;
    if (botao == QStringLiteral("cmdPagar"))
        janelas.onNext([](QDialog *janela) { janela->reject(); });
    QStringList passos;
    ProgressAnswer progresso([&](const QString &passo) {
        passos.append(passo);
        return true;
    });
    qint64 parado = 0;
    {
        HeldElsewhere trava(m_pf->dataFile(), 2500);
        QVERIFY(trava.ok());
        QElapsedTimer t;
        t.start();
        clica(w.get(), botao);
        parado = t.elapsed();
    }
    QVERIFY2(parado < 1000 || !passos.isEmpty(),
             qPrintable(QStringLiteral("%1 ms parado sob a trava da outra estação, sem progresso; mensagens: %2")
                            .arg(parado).arg(mensagens.texts().join(u'|'))));
}

void TstRecebidasSobTrava::acaoCanceladaSobTrava_data()
{
    acaoSobTrava_data();
}

// The same click, the wait given up at its progress: the action ends
// there, asking nothing, opening nothing and saying nothing, the row as it
// was; once the other station is done the action goes on as ever.
void TstRecebidasSobTrava::acaoCanceladaSobTrava()
{
    QFETCH(QString, botao);
    auto w = consultada(5);
    db::DataControl *d = w->dtaComissoes;
    const QVariant linha = d->value("codcomissao");
    MessageRecorder mensagens;
    ModalDriver janelas;
    {
        HeldElsewhere trava(m_pf->dataFile(), 5000);
        QVERIFY(trava.ok());
        ShowsProgress cancela(true);
        QElapsedTimer t;
        t.start();
        clica(w.get(), botao);
        QVERIFY2(cancela.clicked, qPrintable(QStringLiteral("nenhum progresso, %1 ms").arg(t.elapsed())));
        QVERIFY2(t.elapsed() < 4000, qPrintable(QStringLiteral("%1 ms").arg(t.elapsed())));
    }
    QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));
    QVERIFY2(janelas.shown().isEmpty(), qPrintable(janelas.shown().join(u',')));
    QCOMPARE(d->recordCount(), 5);
    QCOMPARE(d->value("codcomissao"), linha);
    QCOMPARE(m_pf->scalar("select count(*) from comissoes where dtrecebe is not null and dtpaga is null").toInt(), 5);
    QCOMPARE(child<QLabel>(w.get(), "lblSeguradora")->text(), QStringLiteral("PORTO SEGURO"));
    // Not held: the action asks its question, or opens its dialog.
    mensagens.answer(ui::Answer::No);
    janelas.onNext([](QDialog *janela) { janela->reject(); });
    clica(w.get(), botao);
    QCOMPARE(mensagens.messages().size() + janelas.shown().size(), 1);
    if (janelas.pending())
        QVERIFY(mensagens.last().buttons != ui::Buttons::Ok);
}

void TstRecebidasSobTrava::movimentoSobTravaLonga_data()
{
    QTest::addColumn<bool>("cancela");
    QTest::addColumn<int>("descidas"); // Down keys typed during the wait
    QTest::newRow("esperado") << false << 0;
    QTest::newRow("esperado, Down x3 durante a espera") << false << 3;
    QTest::newRow("cancelado") << true << 0;
    QTest::newRow("cancelado, Down x3 durante a espera") << true << 3;
}

// PgDn by date received while the other station, having saved a row in
// view, holds the file longer than one statement waits for it. After the
// wait the row moved to shows whole: its insurer, producer and line; the
// Down keys typed meanwhile act after it, in order. "Cancelar" leaves the
// list on the row it was on, with its details, and drops the keys.
void TstRecebidasSobTrava::movimentoSobTravaLonga()
{
    QFETCH(bool, cancela);
    QFETCH(int, descidas);
    auto w = consultada(200);
    // Rows of two insurers, producers and lines, in turn.
    m_pf->exec("insert into seguradoras (nome) values ('ALLIANZ')");
    m_pf->exec("insert into produtores (nome, corretora) values ('PAULO', '0')");
    m_pf->exec("insert into ramos (ramo) values ('RESIDENCIAL')");
    m_pf->exec("update comissoes set seguradora = (select max(codigo) from seguradoras), "
               "codprodutor = (select max(codigo) from produtores), ramo = (select max(codigo) from ramos) "
               "where codcomissao % 2 = 0");
    // Where PgDn goes from row 6 with no other station, in a window alike.
    int alvo = -1;
    {
        frmComissoesRecebidas gemea;
        gemea.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gemea));
        clica(&gemea, "cmdOK");
        auto *grade = child<widgets::DataGrid>(&gemea, "dbgComissoes");
        grade->setFocus();
        QVERIFY(gemea.dtaComissoes->setAbsolutePosition(6));
        QApplication::processEvents();
        QTest::keyClick(grade, Qt::Key_PageDown);
        alvo = gemea.dtaComissoes->absolutePosition();
    }
    QVERIFY(alvo > 6);
    clica(w.get(), "cmdOK");
    db::DataControl *d = w->dtaComissoes;
    auto *grade = child<widgets::DataGrid>(w.get(), "dbgComissoes");
    grade->setFocus();
    QVERIFY(d->setAbsolutePosition(6));
    QApplication::processEvents();
    const auto detalhes = [&] {
        return QStringList{child<QLabel>(w.get(), "lblSeguradora")->text(), child<QLabel>(w.get(), "lblProdutor")->text(),
                           child<QLabel>(w.get(), "lblRamo")->text()};
    };
    const auto doArquivo = [&] {
        const QVariant linha = d->value("codcomissao");
        return QStringList{
            m_pf->scalar("select s.nome from comissoes c join seguradoras s on s.codigo = c.seguradora "
                         "where codcomissao = ?", {linha}).toString(),
            m_pf->scalar("select p.nome from comissoes c join produtores p on p.codigo = c.codprodutor "
                         "where codcomissao = ?", {linha}).toString(),
            m_pf->scalar("select r.ramo from comissoes c join ramos r on r.codigo = c.ramo where codcomissao = ?", {linha})
                .toString()};
    };
    const QStringList antes = detalhes();
    QCOMPARE(antes, doArquivo());
    MessageRecorder mensagens;
    {
        db::Connection outra(m_pf->dataFile());
        QVERIFY(outra.exec("update comissoes set vlcorretora = 71 where codcomissao = ?", {d->value("codcomissao")}));
    }
    // A statement waits 1.5 s for the lock here (5 s in the program); the
    // other station holds the file 3.5 s.
    const int espera = db::setLockWait(1500);
    qint64 durou = 0;
    qint64 mostrou = -1;
    {
        BusyMachine ocupada;
        HeldElsewhere trava(m_pf->dataFile(), 3500);
        QVERIFY(trava.ok());
        ShowsProgress progresso(cancela);
        for (int i = 0; i < descidas; ++i) {
            QCoreApplication::postEvent(grade->window()->windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
            QCoreApplication::postEvent(grade->window()->windowHandle(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
        }
        QTest::keyClick(grade, Qt::Key_PageDown);
        durou = progresso.clock.elapsed();
        mostrou = progresso.firstAt;
        QVERIFY(progresso.clicked == cancela);
        // What was kept is given once the event loop runs again.
        QTest::qWait(100);
    }
    db::setLockWait(espera);
    QVERIFY2(mostrou >= 0 && mostrou < 2000, qPrintable(QStringLiteral("progresso aos %1 ms").arg(mostrou)));
    QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));
    if (cancela) {
        QVERIFY2(durou < 3000, qPrintable(QString::number(durou)));
        QCOMPARE(d->absolutePosition(), 6);
        QCOMPARE(grade->currentIndex().row(), 6);
        QCOMPARE(detalhes(), antes);
        return;
    }
    QCOMPARE(d->absolutePosition(), alvo + descidas);
    QCOMPARE(grade->currentIndex().row(), alvo + descidas);
    QCOMPARE(detalhes(), doArquivo());
    QVERIFY(!detalhes().contains(QString()));
}

DALMOR_TEST_MAIN(TstRecebidasSobTrava)
#include "tst_recebidas_sob_trava.moc"
