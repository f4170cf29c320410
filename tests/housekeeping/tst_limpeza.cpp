#include "support.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QLineEdit>

using namespace testsupport;

namespace {

// One commission row, dates as stored (ISO, Null or the empty text).
qint64 comissao(const ProgramFolder &pf, const QVariant &dtrecebe, const QVariant &dtpaga, const QVariant &vlprodutor)
{
    return pf.insert(QStringLiteral("insert into comissoes (codseguro, cliente, vencimento, vlcorretora, vlprodutor, "
                                     "dtrecebe, dtpaga) values (1, 'ANA', '2026-01-10', 100, ?, ?, ?)"),
                     {vlprodutor, dtrecebe, dtpaga});
}

QVariant nulo()
{
    return QVariant(QMetaType::fromType<QString>());
}

// Many settled rows received on 05/01/2026, in one unit.
void quitadas(const ProgramFolder &pf, int quantas)
{
    db::Connection c(pf.dataFile());
    db::Transaction t(c);
    for (int i = 0; i < quantas; ++i)
        c.exec(QStringLiteral("insert into comissoes (codseguro, cliente, vencimento, vlcorretora, vlprodutor, dtrecebe, "
                              "dtpaga) values (1, 'ANA', '2026-01-10', 100, 0, '2026-01-05', '')"));
    QVERIFY(t.commit());
}

QList<qint64> chaves(const ProgramFolder &pf)
{
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query(QStringLiteral("select codcomissao from comissoes order by codcomissao"));
    QList<qint64> out;
    while (q.next())
        out.append(q.value(0).toLongLong());
    return out;
}

// Opens the window through its menu item, as a user does, and drives it.
void abrePeloMenu(frmPrincipal &w, ModalDriver &modal, const std::function<void(QDialog *)> &passos)
{
    modal.onNext(passos);
    auto *item = child<QAction>(&w, QStringLiteral("mnuLimpeza"));
    QVERIFY(item->isEnabled());
    item->trigger();
}

// Types the date and confirms in a window opened by name; the window is
// expected to stay open (with the focus back on the date when it was
// refused), and is then closed.
void confirmaEFica(const QString &digitado, bool recusada = false)
{
    ModalDriver modal;
    modal.onNext([&](QDialog *d) {
        if (!digitado.isEmpty())
            digita(d, QStringLiteral("mskData"), digitado);
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(d->isVisible());
        if (recusada)
            QCOMPARE(QApplication::focusWidget(), d->findChild<QWidget *>(QStringLiteral("mskData")));
        clica(d, QStringLiteral("cmdCancela"));
    });
    QVERIFY(janelas::abre(QStringLiteral("frmLimpeza"), nullptr));
}

} // namespace

class TstLimpeza : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void apagaSoQuitadasAntesDaData_data();
    void apagaSoQuitadasAntesDaData();
    void dataInvalida_data();
    void dataInvalida();
    void nenhumaQuitada();
    void cancelamentoNaoApagaNada();
    void naoNaoApaga();
    void senhaDeComissoesGuarda();
    void calendarioPoeAData();
    void outroUsuarioMudouAsComissoes();
    void totalEmAlgarismos();
    void contagemEmFaixasContaCadaLinhaUmaVez();
    void contagemComEsperaEProgresso();
    void esperaDesdeOInicioDaContagem();
    void cancelarNaContagemNaoPerguntaNemApaga();
};

void TstLimpeza::apagaSoQuitadasAntesDaData_data()
{
    QTest::addColumn<QVariant>("dtrecebe");
    QTest::addColumn<QVariant>("dtpaga");
    QTest::addColumn<QVariant>("vlprodutor");
    QTest::addColumn<bool>("apagada");
    QTest::newRow("paga, recebida na véspera") << QVariant("2026-05-09") << QVariant("2026-05-20") << QVariant(12.5) << true;
    QTest::newRow("recebida no próprio dia") << QVariant("2026-05-10") << QVariant("2026-05-10") << QVariant(12.5) << false;
    QTest::newRow("recebida depois") << QVariant("2026-06-01") << QVariant("2026-06-02") << QVariant(12.5) << false;
    QTest::newRow("produtor sem parte, não paga") << QVariant("2025-01-31") << nulo() << QVariant(0.0) << true;
    QTest::newRow("produtor a pagar") << QVariant("2024-03-01") << nulo() << QVariant(12.5) << false;
    QTest::newRow("estorno a pagar") << QVariant("2024-03-01") << nulo() << QVariant(-7.0) << false;
    QTest::newRow("não recebida, paga") << nulo() << QVariant("2024-03-01") << QVariant(12.5) << false;
    QTest::newRow("não recebida, sem parte") << nulo() << nulo() << QVariant(0.0) << false;
    QTest::newRow("parte do produtor nula") << QVariant("2024-03-01") << nulo() << nulo() << false;
    QTest::newRow("recebimento vazio") << QVariant("") << QVariant("2024-03-01") << QVariant(0.0) << false;
    QTest::newRow("pagamento vazio") << QVariant("2024-03-01") << QVariant("") << QVariant(12.5) << false;
    QTest::newRow("antiga e paga") << QVariant("1999-12-31") << QVariant("2000-01-05") << QVariant(3.0) << true;
}

void TstLimpeza::apagaSoQuitadasAntesDaData()
{
    QFETCH(QVariant, dtrecebe);
    QFETCH(QVariant, dtpaga);
    QFETCH(QVariant, vlprodutor);
    QFETCH(bool, apagada);
    ProgramFolder pf;
    // Two rows that are always kept around the one under test.
    const qint64 aberta = comissao(pf, nulo(), nulo(), 10.0);
    const qint64 linha = comissao(pf, dtrecebe, dtpaga, vlprodutor);
    const qint64 quitada = comissao(pf, QVariant("2026-04-01"), QVariant("2026-04-02"), 5.0);
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    ModalDriver modal;
    bool fechou = false;
    abrePeloMenu(w, modal, [&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Apagar Comissões"));
        digita(d, QStringLiteral("mskData"), QStringLiteral("10052026"));
        clica(d, QStringLiteral("cmdConfirma"));
        fechou = !d->isVisible();
        if (!fechou)
            d->reject();
    });
    QVERIFY(fechou);
    const int total = apagada ? 2 : 1;
    QCOMPARE(msgs.messages().size(), 2);
    const ui::Message pergunta = msgs.messages().at(0);
    QCOMPARE(pergunta.text, QStringLiteral("Confirma limpeza de comissões até 10/05/2026 ? Total de %1 Registro(s).").arg(total));
    QCOMPARE(pergunta.title, QStringLiteral("Limpeza"));
    QCOMPARE(pergunta.buttons, ui::Buttons::YesNo);
    QCOMPARE(pergunta.icon, ui::Icon::None);
    QCOMPARE(msgs.messages().at(1).text, QStringLiteral("Limpeza Concluída !"));
    QList<qint64> restam{aberta};
    if (!apagada)
        restam.append(linha);
    QCOMPARE(chaves(pf), restam);
    Q_UNUSED(quitada);
}

void TstLimpeza::dataInvalida_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::newRow("vazia") << QString();
    QTest::newRow("31 de fevereiro") << QStringLiteral("31022026");
    QTest::newRow("incompleta") << QStringLiteral("1005");
    QTest::newRow("mês 13") << QStringLiteral("01132026");
}

void TstLimpeza::dataInvalida()
{
    QFETCH(QString, digitado);
    ProgramFolder pf;
    comissao(pf, QVariant("2020-01-01"), QVariant("2020-01-02"), 1.0);
    MessageRecorder msgs;
    confirmaEFica(digitado, true);
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Data inválida.")});
    QCOMPARE(msgs.last().title, QStringLiteral("Aviso"));
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes")).toInt(), 1);
}

void TstLimpeza::nenhumaQuitada()
{
    ProgramFolder pf;
    comissao(pf, QVariant("2026-05-10"), QVariant("2026-05-11"), 1.0);
    MessageRecorder msgs;
    confirmaEFica(QStringLiteral("10052026"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Não existem comissões quitadas anteriores a 10/05/2026 !")});
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes")).toInt(), 1);
}

void TstLimpeza::naoNaoApaga()
{
    ProgramFolder pf;
    comissao(pf, QVariant("2026-01-10"), QVariant("2026-01-11"), 1.0);
    MessageRecorder msgs;
    // Enter on the question: its default button keeps the rows.
    confirmaEFica(QStringLiteral("10052026"));
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(msgs.last().answer, ui::Answer::No);
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes")).toInt(), 1);
}

void TstLimpeza::senhaDeComissoesGuarda()
{
    ProgramFolder pf;
    pf.exec(QStringLiteral("update parametros set senhacomissoes = '4321'"));
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    MessageRecorder msgs;
    ModalDriver modal;
    // A wrong password opens nothing; the right one opens the window.
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmSenhaComissoes"));
        digita(d, QStringLiteral("txtSenha"), QStringLiteral("1111"));
        clica(d, QStringLiteral("cmdOK"));
        if (d->isVisible())
            clica(d, QStringLiteral("cmdCancela"));
    });
    child<QAction>(&w, QStringLiteral("mnuLimpeza"))->trigger();
    QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmSenhaComissoes")});
    modal.onNext([](QDialog *d) {
        digita(d, QStringLiteral("txtSenha"), QStringLiteral("4321"));
        clica(d, QStringLiteral("cmdOK"));
    });
    modal.onNext([](QDialog *d) { clica(d, QStringLiteral("cmdCancela")); });
    child<QAction>(&w, QStringLiteral("mnuLimpeza"))->trigger();
    QCOMPARE(modal.shown().last(), QStringLiteral("frmLimpeza"));
}

void TstLimpeza::calendarioPoeAData()
{
    ProgramFolder pf;
    ModalDriver modal;
    QString mostrado;
    modal.onNext([&](QDialog *d) {
        modal.onNext([](QDialog *cal) {
            emit child<QCalendarWidget>(cal, QStringLiteral("Folhinha"))->clicked(QDate(2025, 12, 3));
        });
        clica(d, QStringLiteral("cmdData"));
        mostrado = texto(d, QStringLiteral("mskData"));
        // Closing the calendar without a pick leaves the date.
        modal.onNext([](QDialog *cal) { cal->reject(); });
        clica(d, QStringLiteral("cmdData"));
        QCOMPARE(texto(d, QStringLiteral("mskData")), QStringLiteral("03/12/2025"));
        d->reject();
    });
    janelas::abre(QStringLiteral("frmLimpeza"), nullptr);
    QCOMPARE(mostrado, QStringLiteral("03/12/2025"));
}

void TstLimpeza::outroUsuarioMudouAsComissoes()
{
    ProgramFolder pf;
    comissao(pf, QVariant("2026-01-10"), QVariant("2026-01-11"), 1.0);
    QList<ui::Message> vistas;
    // While the question is on screen another station settles one more row.
    ui::hooks().message = [&](const ui::Message &m) {
        vistas.append(m);
        if (m.buttons == ui::Buttons::YesNo) {
            comissao(pf, QVariant("2026-02-10"), QVariant("2026-02-11"), 1.0);
            return ui::Answer::Yes;
        }
        return ui::Answer::Ok;
    };
    confirmaEFica(QStringLiteral("10052026"));
    ui::hooks().message = nullptr;
    QCOMPARE(vistas.size(), 2);
    QVERIFY(vistas.at(1).text.startsWith(QStringLiteral("Outro usuário alterou as comissões: agora são 2")));
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes")).toInt(), 2);
}

void TstLimpeza::cancelamentoNaoApagaNada()
{
    // "Cancelar" in the progress dialog while the rows go: every row is
    // still there, the user is told, and the window stays for another try.
    ProgramFolder pf;
    quitadas(pf, 20000);
    int perguntas = 0;
    ui::hooks().progress = [&perguntas](const QString &titulo, const QString &texto, qint64, qint64) {
        [&] { QCOMPARE(titulo, QStringLiteral("Apagar Comissões")); }();
        // The count before the question goes on; the deletion is cancelled.
        return texto != QStringLiteral("Apagando as comissões quitadas...") || ++perguntas < 3;
    };
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    confirmaEFica(QStringLiteral("01/02/2026"));
    ui::hooks().progress = nullptr;
    QCOMPARE(perguntas, 3);
    QCOMPARE(msgs.last().text, QStringLiteral("A limpeza foi cancelada: nenhuma comissão foi apagada."));
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes")).toInt(), 20000);
}

// The total in the question is its digits alone, as a count of records:
// no thousands separator, no blank before it.
void TstLimpeza::totalEmAlgarismos()
{
    ProgramFolder pf;
    quitadas(pf, 12345);
    MessageRecorder msgs;
    msgs.answer(ui::Answer::No);
    confirmaEFica(QStringLiteral("01022026"));
    QCOMPARE(msgs.texts(),
             QStringList{QStringLiteral("Confirma limpeza de comissões até 01/02/2026 ? Total de 12345 Registro(s).")});
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes")).toInt(), 12345);
}

// The count read a range of keys at a time counts every settled row once,
// wherever its key lies (gaps, a key near the largest), and no other row:
// the question's total is the file's.
void TstLimpeza::contagemEmFaixasContaCadaLinhaUmaVez()
{
    ProgramFolder pf;
    int esperado = 0;
    {
        db::Connection c(pf.dataFile());
        db::Transaction t(c);
        const QString sql = QStringLiteral("insert into comissoes (codcomissao, codseguro, cliente, vencimento, vlcorretora, "
                                           "vlprodutor, dtrecebe, dtpaga) values (?, 1, 'ANA', '2026-01-10', 100, ?, ?, ?)");
        const QVariant nada(QMetaType::fromType<QString>());
        for (int i = 0; i < 30000; ++i) {
            // Keys far apart and in runs; the last one near the largest key.
            const qint64 chave = i == 29999 ? (qint64(1) << 62) : qint64(i) * 97 + (i / 1000) * 1000000 + 3;
            QVariant vlprodutor = 12.5, dtrecebe = "2026-01-05", dtpaga = "2026-01-06";
            switch (i % 6) {
            case 0: break;                                      // settled before the date
            case 1: vlprodutor = 0.0; dtpaga = nada; break;     // settled, no producer part
            case 2: dtrecebe = "2026-02-01"; break;             // settled on the date
            case 3: dtpaga = nada; break;                       // producer still to pay
            case 4: dtrecebe = nada; dtpaga = nada; break;      // not received
            case 5: dtpaga = ""; break;                         // paid date left empty
            }
            esperado += i % 6 <= 1;
            QVERIFY(c.exec(sql, {chave, vlprodutor, dtrecebe, dtpaga}));
        }
        QVERIFY(t.commit());
    }
    MessageRecorder msgs;
    msgs.answer(ui::Answer::No);
    confirmaEFica(QStringLiteral("01022026"));
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Confirma limpeza de comissões até 01/02/2026 ? Total de %1 Registro(s).")
                                           .arg(esperado)});
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes")).toInt(), 30000);
}

// The count waits for another station's save: the wait cursor, then past
// a second the real progress, once, and the question when the count is in.
void TstLimpeza::contagemComEsperaEProgresso()
{
    ProgramFolder pf;
    quitadas(pf, 3);
    MessageRecorder msgs;
    msgs.answer(ui::Answer::No);
    ShowsProgress progresso;
    {
        HeldElsewhere outra(pf.dataFile(), 1500);
        QVERIFY(outra.ok());
        confirmaEFica(QStringLiteral("01022026"));
    }
    QCOMPARE(progresso.times, 1);
    QCOMPARE(progresso.texts, QStringList{QStringLiteral("Contando as comissões quitadas...")});
    QCOMPARE(progresso.waitCursor, QList<bool>{true});
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Confirma limpeza de comissões até 01/02/2026 ? Total de 3 Registro(s).")});
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes")).toInt(), 3);
}

// The wait cursor is on from the count's first step, long before the
// progress could show.
void TstLimpeza::esperaDesdeOInicioDaContagem()
{
    ProgramFolder pf;
    quitadas(pf, 3);
    QList<bool> espera;
    ProgressAnswer passos([&espera](const QString &) {
        espera.append(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        return true;
    });
    MessageRecorder msgs;
    msgs.answer(ui::Answer::No);
    {
        HeldElsewhere outra(pf.dataFile(), 300);
        QVERIFY(outra.ok());
        confirmaEFica(QStringLiteral("01022026"));
    }
    QVERIFY(!passos.steps().isEmpty());
    QCOMPARE(passos.steps().first().text, QStringLiteral("Contando as comissões quitadas..."));
    QCOMPARE(espera.first(), true);
    QCOMPARE(msgs.texts().size(), 1);
    QVERIFY(!QApplication::overrideCursor());
}

// "Cancelar" in the real progress while the count waits: nothing is asked
// or deleted, and the window stays for another try.
void TstLimpeza::cancelarNaContagemNaoPerguntaNemApaga()
{
    ProgramFolder pf;
    quitadas(pf, 3);
    MessageRecorder msgs;
    ShowsProgress cancela(true);
    QElapsedTimer relogio;
    {
        // Held far longer than a cancel takes, even on a busy machine.
        HeldElsewhere outra(pf.dataFile(), 7000);
        QVERIFY(outra.ok());
        relogio.start();
        confirmaEFica(QStringLiteral("01022026"));
        QVERIFY2(relogio.elapsed() < 6000, qPrintable(QStringLiteral("%1 ms").arg(relogio.elapsed())));
    }
    QVERIFY(cancela.clicked);
    QCOMPARE(cancela.times, 1);
    QCOMPARE(msgs.texts(), QStringList());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from comissoes")).toInt(), 3);
}

DALMOR_TEST_MAIN(TstLimpeza)
#include "tst_limpeza.moc"
