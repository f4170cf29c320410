#include "arquivos.h"
#include "support.h"

#include "common/rotinas.h"
#include "platform/help/helpwindow.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace testsupport;

namespace {

// A file with many deleted rows: compaction has room to win back.
void comLinhasApagadas(const ProgramFolder &pf)
{
    arquivos::enche(pf.dataFile(), 3000);
    pf.exec(QStringLiteral("insert into comissoes (codseguro, cliente, vencimento, vlcorretora, vlprodutor, dtrecebe) "
                           "values (7, 'ANA', '2026-02-01', 10.5, 1.25, '2026-02-03')"));
    pf.exec(QStringLiteral("delete from clientes where codigo % 3 <> 0"));
}

QString temporario(const ProgramFolder &pf)
{
    return pf.path() + QStringLiteral("/dadostemp.mdb");
}

// Confirms in the window, which is expected to stay open, then closes it.
void confirmaEFica()
{
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(d->isVisible());
        clica(d, QStringLiteral("cmdCancela"));
    });
    QVERIFY(janelas::abre(QStringLiteral("frmCompactarArquivo"), nullptr));
}

} // namespace

class TstCompactacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encolheEGuardaTodasAsLinhas();
    void naoNaoCompacta();
    void temporarioAntigoApagadoAntes();
    void arquivoEmUsoNaoEhCompactado();
    void conexoesDoProgramaContinuam();
    void outraEstacaoAbertaNaoGravaNoArquivoVelho();
    void morteNoMeioNaoEstragaOArquivo_data();
    void morteNoMeioNaoEstragaOArquivo();
    void permissoesDoArquivoFicam_data();
    void permissoesDoArquivoFicam();
    void discoCheioNaoEstragaOArquivo_data();
    void discoCheioNaoEstragaOArquivo();
    void ajudaDeCadaJanela_data();
    void ajudaDeCadaJanela();
};

void TstCompactacao::encolheEGuardaTodasAsLinhas()
{
    ProgramFolder pf;
    comLinhasApagadas(pf);
    const auto antes = arquivos::tabelas(pf.dataFile());
    const qint64 tamanho = QFileInfo(pf.dataFile()).size();
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Compactação de Arquivos"));
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(!d->isVisible());
    });
    child<QAction>(&w, QStringLiteral("mnuCompactar"))->trigger();
    QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmCompactarArquivo")});
    QCOMPARE(msgs.messages().size(), 2);
    const ui::Message pergunta = msgs.messages().first();
    QCOMPARE(pergunta.text, QStringLiteral("Confirma Compactação de Arquivos ?"));
    QCOMPARE(pergunta.title, QStringLiteral("Compactação de Arquivos"));
    QCOMPARE(pergunta.icon, ui::Icon::None);
    QCOMPARE(pergunta.buttons, ui::Buttons::YesNo);
    QCOMPARE(msgs.last().text, QStringLiteral("Compactação executada com sucesso."));
    QVERIFY2(QFileInfo(pf.dataFile()).size() < tamanho / 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(tamanho).arg(QFileInfo(pf.dataFile()).size())));
    QCOMPARE(arquivos::tabelas(pf.dataFile()), antes);
    QVERIFY(db::isDataFile(pf.dataFile()));
    QVERIFY(!QFileInfo::exists(temporario(pf)));
}

void TstCompactacao::naoNaoCompacta()
{
    ProgramFolder pf;
    comLinhasApagadas(pf);
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    MessageRecorder msgs;
    msgs.answer(ui::Answer::No);
    confirmaEFica();
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
}

void TstCompactacao::temporarioAntigoApagadoAntes()
{
    ProgramFolder pf;
    comLinhasApagadas(pf);
    QFile velho(temporario(pf));
    QVERIFY(velho.open(QIODevice::WriteOnly));
    velho.write("restos de uma compactação interrompida");
    velho.close();
    const auto antes = arquivos::tabelas(pf.dataFile());
    QString erro;
    QVERIFY2(db::compactFile(pf.dataFile(), temporario(pf), &erro), qPrintable(erro));
    QCOMPARE(arquivos::tabelas(pf.dataFile()), antes);
    QVERIFY(!QFileInfo::exists(temporario(pf)));
}

void TstCompactacao::arquivoEmUsoNaoEhCompactado()
{
    // A station in the middle of a save: compaction waits, then gives up,
    // and the save goes on into the same file.
    ProgramFolder pf;
    comLinhasApagadas(pf);
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    arquivos::OutraEstacaoGravando outra(pf.dataFile());
    QVERIFY(outra.ok());
    MessageRecorder msgs;
    confirmaEFica();
    QCOMPARE(msgs.messages().size(), 2);
    QVERIFY2(msgs.last().text.contains(QStringLiteral("em uso por outra estação")), qPrintable(msgs.last().text));
    QVERIFY(msgs.last().text.endsWith(QStringLiteral("A compactação não foi executada; o arquivo de dados não foi alterado.")));
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QVERIFY(outra.salva());
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes where nome = 'SALVO DEPOIS'")).toInt(), 1);
}

void TstCompactacao::conexoesDoProgramaContinuam()
{
    ProgramFolder pf;
    comLinhasApagadas(pf);
    db::Connection aberta(pf.dataFile());
    const int clientes = aberta.scalar(QStringLiteral("select count(*) from clientes")).toInt();
    QString erro;
    QVERIFY2(db::compactFile(pf.dataFile(), temporario(pf), &erro), qPrintable(erro));
    // The connection now writes into the compacted file, not the old one.
    QVERIFY(aberta.exec(QStringLiteral("insert into clientes (nome) values ('DEPOIS')")));
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes")).toInt(), clientes + 1);
}

void TstCompactacao::outraEstacaoAbertaNaoGravaNoArquivoVelho()
{
    // A station left open through the compaction cannot save into the file
    // that was replaced: its save is refused, never silently lost.
    ProgramFolder pf;
    comLinhasApagadas(pf);
    sqlite3 *outra = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(pf.dataFile()).constData(), &outra), SQLITE_OK);
    sqlite3_extended_result_codes(outra, 1);
    QCOMPARE(sqlite3_exec(outra, "select count(*) from clientes", nullptr, nullptr, nullptr), SQLITE_OK);
    QString erro;
    QVERIFY2(db::compactFile(pf.dataFile(), temporario(pf), &erro), qPrintable(erro));
    QCOMPARE(sqlite3_exec(outra, "insert into clientes (nome) values ('PERDIDO')", nullptr, nullptr, nullptr),
             SQLITE_READONLY_DBMOVED);
    sqlite3_close(outra);
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes where nome = 'PERDIDO'")).toInt(), 0);
}

void TstCompactacao::morteNoMeioNaoEstragaOArquivo_data()
{
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("vez");
    QTest::newRow("compactando") << int(db::FileStage::Copying) << 3;
    QTest::newRow("compactado") << int(db::FileStage::Copied) << 1;
    QTest::newRow("conferido") << int(db::FileStage::Checked) << 1;
}

void TstCompactacao::morteNoMeioNaoEstragaOArquivo()
{
    QFETCH(int, etapa);
    QFETCH(int, vez);
    ProgramFolder pf;
    comLinhasApagadas(pf);
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    const auto tabelas = arquivos::tabelas(pf.dataFile());
    QVERIFY(arquivos::mortoNoMeio(db::FileStage(etapa), vez, [&] { db::compactFile(pf.dataFile(), temporario(pf)); }));
    QVERIFY(QFileInfo::exists(temporario(pf)));
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QVERIFY(db::isDataFile(pf.dataFile()));
    QCOMPARE(arquivos::tabelas(pf.dataFile()), tabelas);
    // The next compaction clears the leftover and is done.
    QString erro;
    QVERIFY2(db::compactFile(pf.dataFile(), temporario(pf), &erro), qPrintable(erro));
    QCOMPARE(arquivos::tabelas(pf.dataFile()), tabelas);
}

void TstCompactacao::permissoesDoArquivoFicam_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::newRow("compactação") << QStringLiteral("compactação");
    QTest::newRow("restauração") << QStringLiteral("restauração");
}

void TstCompactacao::permissoesDoArquivoFicam()
{
    // A data file every user of the shared folder may write stays so after
    // it was replaced by its compacted or restored copy.
    QFETCH(QString, operacao);
    ProgramFolder pf;
    comLinhasApagadas(pf);
    QTemporaryDir outra;
    const QString copia = outra.path() + QStringLiteral("/DADOS.MDB");
    QVERIFY(db::backupFile(pf.dataFile(), copia));
    const auto todos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup
        | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(pf.dataFile(), todos));
    QString erro;
    const bool feito = operacao == QStringLiteral("compactação") ? db::compactFile(pf.dataFile(), temporario(pf), &erro)
                                                                 : db::restoreFile(copia, pf.dataFile(), &erro);
    QVERIFY2(feito, qPrintable(erro));
    QCOMPARE(QFile::permissions(pf.dataFile()), todos);
}

void TstCompactacao::discoCheioNaoEstragaOArquivo_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::newRow("compactação") << QStringLiteral("compactação");
    QTest::newRow("backup") << QStringLiteral("backup");
    QTest::newRow("restauração") << QStringLiteral("restauração");
}

void TstCompactacao::discoCheioNaoEstragaOArquivo()
{
    // The new file cannot be written whole: the operation says why, the
    // file it was to replace is as it was and nothing half-made is left.
    QFETCH(QString, operacao);
    ProgramFolder pf;
    arquivos::enche(pf.dataFile(), 3000);
    QTemporaryDir outra;
    const QString copia = outra.path() + QStringLiteral("/DADOS.MDB");
    QVERIFY(db::backupFile(pf.dataFile(), copia));
    pf.exec(QStringLiteral("delete from clientes where codigo % 2 = 0"));
    const QString alvo = operacao == QStringLiteral("backup") ? copia : pf.dataFile();
    const QString novo = operacao == QStringLiteral("compactação") ? temporario(pf) : alvo + QStringLiteral(".novo");
    const QByteArray antes = arquivos::resumo(alvo);
    const auto tabelas = arquivos::tabelas(alvo);
    const qint64 limite = QFileInfo(pf.dataFile()).size() / 4;
    const QString erro = arquivos::discoCheio(limite, outra.path() + QStringLiteral("/relato"), [&](QString *e) {
        if (operacao == QStringLiteral("compactação"))
            return db::compactFile(pf.dataFile(), temporario(pf), e);
        if (operacao == QStringLiteral("backup"))
            return db::backupFile(pf.dataFile(), copia, e);
        return db::restoreFile(copia, pf.dataFile(), e);
    });
    // A full disk, or a file larger than the disk takes.
    QVERIFY2(erro.contains(QStringLiteral("não há espaço livre no disco"))
                 || erro.contains(QStringLiteral("houve um erro de leitura ou gravação no disco")),
             qPrintable(erro));
    QCOMPARE(arquivos::resumo(alvo), antes);
    QCOMPARE(arquivos::tabelas(alvo), tabelas);
    QVERIFY(!QFileInfo::exists(novo));
}

void TstCompactacao::ajudaDeCadaJanela_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<int>("topico");
    QTest::newRow("backup") << "frmBackup" << 148;
    QTest::newRow("restauração") << "frmRestore" << 149;
    QTest::newRow("compactação") << "frmCompactarArquivo" << 147;
    QTest::newRow("limpeza") << "frmLimpeza" << 96;
}

void TstCompactacao::ajudaDeCadaJanela()
{
    QFETCH(QString, janela);
    QFETCH(int, topico);
    help::setFolder(pastaAjuda());
    ProgramFolder pf;
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        clica(d, QStringLiteral("cmdAjuda"));
        clica(d, QStringLiteral("cmdCancela"));
    });
    janelas::abre(janela, nullptr);
    QCOMPARE(help::lastRequestedTopic(), topico);
    QCOMPARE(help::shownTopic(), topico);
    QVERIFY(msgs.messages().isEmpty());
    help::window()->close();
}

DALMOR_TEST_MAIN(TstCompactacao)
#include "tst_compactacao.moc"
