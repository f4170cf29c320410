// Compaction and restore while another workstation (another process of
// this program's data layer) saves and reads the same file in a loop.
#include "arquivos.h"
#include "support.h"

#include "platform/db/arquivo.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTextStream>

using namespace testsupport;

namespace {

// The other workstation: until the stop file appears, saves a client
// (as a window's save does, in its own unit) and reads the brokerage's
// name and the count of its clients, writing one line a step:
// "gravou N", "falhou N <message>", "leu <name>|<count>", "nao leu <message>".
int estacao(const QString &arquivo, const QString &relato, const QString &parar)
{
    QFile out(relato);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return 2;
    auto escreve = [&out](const QString &linha) { out.write((linha + u'\n').toUtf8()); };
    db::Connection c;
    if (!c.open(arquivo)) {
        escreve(QStringLiteral("nao abriu ") + c.lastError());
        return 1;
    }
    // Bounded: the test stops it long before.
    for (int i = 1; i <= 20000 && !QFileInfo::exists(parar); ++i) {
        bool ok = false;
        {
            db::Transaction t(c);
            ok = t.ok() && c.exec(QStringLiteral("insert into clientes (nome) values (?)"), {QStringLiteral("ESTACAO %1").arg(i)})
                && t.commit();
            escreve(ok ? QStringLiteral("gravou %1").arg(i) : QStringLiteral("falhou %1 %2").arg(i).arg(t.lastError()));
        }
        const QVariant nome = c.scalar(QStringLiteral("select nome from parametros"));
        const QVariant conta = c.failed() ? QVariant() : c.scalar(QStringLiteral("select count(*) from clientes"));
        escreve(c.failed() ? QStringLiteral("nao leu ") + c.lastError()
                           : QStringLiteral("leu %1|%2").arg(nome.toString()).arg(conta.toInt()));
        QThread::msleep(2);
    }
    return 0;
}

QStringList linhas(const QString &relato)
{
    QFile f(relato);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

int gravadas(const QStringList &l)
{
    int n = 0;
    for (const QString &x : l)
        n += x.startsWith(QLatin1String("gravou ")) ? 1 : 0;
    return n;
}

// Waits (generously: the machine may be loaded) until the station has
// saved n more times than it had; false when it stopped or never did.
bool esperaGravacoes(QProcess &p, const QString &relato, int mais)
{
    const int inicio = gravadas(linhas(relato));
    QDeadlineTimer prazo(120000);
    while (!prazo.hasExpired()) {
        if (gravadas(linhas(relato)) >= inicio + mais)
            return true;
        if (p.state() != QProcess::Running)
            return false;
        QThread::msleep(20);
    }
    return false;
}

// The clients the station saved that a file holds.
QSet<int> daEstacao(const QString &arquivo)
{
    QSet<int> out;
    db::Connection c(arquivo);
    QSqlQuery q = c.query(QStringLiteral("select substr(nome, 9) from clientes where nome like 'ESTACAO %'"));
    while (q.next())
        out.insert(q.value(0).toInt());
    return out;
}

} // namespace

class TstDuasEstacoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compactaERestauraComOutraEstacaoGravando();
};

void TstDuasEstacoes::compactaERestauraComOutraEstacaoGravando()
{
    ProgramFolder pf;
    arquivos::enche(pf.dataFile(), 3000);
    pf.exec(QStringLiteral("delete from clientes where codigo % 3 <> 0"));
    QTemporaryDir outra;
    const QString copia = outra.path() + QStringLiteral("/DADOS.MDB");
    pf.exec(QStringLiteral("update parametros set nome = 'CORRETORA DO BACKUP'"));
    QVERIFY(db::backupFile(pf.dataFile(), copia));
    pf.exec(QStringLiteral("update parametros set nome = 'CORRETORA EM USO'"));

    const QString relato = outra.path() + QStringLiteral("/relato");
    const QString parar = outra.path() + QStringLiteral("/parar");
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--estacao"), pf.dataFile(), relato, parar});
    QVERIFY(p.waitForStarted());
    QVERIFY(esperaGravacoes(p, relato, 20));

    // Compaction while it saves: its saves go on, into the compacted file.
    QString erro;
    QVERIFY2(db::compactFile(pf.dataFile(), pf.path() + QStringLiteral("/dadostemp.mdb"), &erro), qPrintable(erro));
    QVERIFY(esperaGravacoes(p, relato, 20));

    // Restore while it saves: it reads the restored content next.
    QString guardado;
    QVERIFY2(db::restoreFile(copia, pf.dataFile(), &erro, &guardado), qPrintable(erro));
    const int depoisDaRestauracao = linhas(relato).size();
    QVERIFY(esperaGravacoes(p, relato, 20));
    QFile(parar).open(QIODevice::WriteOnly);
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);

    const QStringList l = linhas(relato);
    QSet<int> ok;
    QSet<int> falhas;
    for (const QString &x : l) {
        // Never told the file is damaged, moved or read-only: a save is
        // refused only because the file is busy.
        if (x.startsWith(QLatin1String("falhou ")) || x.startsWith(QLatin1String("nao "))) {
            QVERIFY2(x.contains(QStringLiteral("em uso por outra estação")), qPrintable(x));
        }
        if (x.startsWith(QLatin1String("gravou ")))
            ok.insert(x.section(u' ', 1, 1).toInt());
        if (x.startsWith(QLatin1String("falhou ")))
            falhas.insert(x.section(u' ', 1, 1).toInt());
    }
    // Every save reported done is in the content the restore replaced (kept
    // beside the file) or in the file after it; none reported failed is in either.
    const QSet<int> antes = daEstacao(guardado);
    const QSet<int> agora = daEstacao(pf.dataFile());
    QVERIFY((antes & agora).isEmpty());
    QCOMPARE(antes | agora, ok);
    QVERIFY((falhas & (antes | agora)).isEmpty());
    QVERIFY(!agora.isEmpty());
    // After the restore it read the restored brokerage, with the restored
    // clients and its own saves since.
    bool leuRestaurado = false;
    for (const QString &x : l.mid(depoisDaRestauracao))
        leuRestaurado = leuRestaurado || x.startsWith(QLatin1String("leu CORRETORA DO BACKUP|"));
    QVERIFY(leuRestaurado);
    QCOMPARE(pf.scalar(QStringLiteral("select nome from parametros")).toString(), QStringLiteral("CORRETORA DO BACKUP"));
    QVERIFY(db::isDataFile(pf.dataFile()));
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes where nome not like 'ESTACAO %'")).toInt(),
             db::Connection(copia).scalar(QStringLiteral("select count(*) from clientes")).toInt());
}

int main(int argc, char **argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--estacao") {
        QCoreApplication app(argc, argv);
        return estacao(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    testsupport::prepareTestProgram();
    QApplication app(argc, argv);
    TstDuasEstacoes tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_duas_estacoes.moc"
