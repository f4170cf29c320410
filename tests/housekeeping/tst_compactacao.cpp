/*
 * Qt Test cases that run the compaction of an SQLite data file, and the backup and restore beside
 * it, either through the db functions or by clicking through the windows. A test body sets up its
 * own ProgramFolder, notes the state of the file, runs the operation and compares. Two measures
 * are used: resumo for a file that must not have been written at all, and tabelas where the bytes
 * may change but the rows may not. Dialogs are modal, so the clicks are queued in a ModalDriver
 * and the answers in a MessageRecorder before a window opens. The ui hooks, the file stage hook
 * and the umask belong to the whole process, so what a test sets there has to be put back before
 * the next one runs.
 */
#include "arquivos.h"
#include "support.h"

#include "common/rotinas.h"
#include "platform/help/helpwindow.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace testsupport;

namespace {

// A file with many deleted rows: compaction has room to win back.
void comLinhasApagadas(const ProgramFolder &pf)
{
    // The client rows come first: the delete below needs them there to open gaps in the file.
    arquivos::enche(pf.dataFile(), 3000);
    // Puts a row with fractional amounts and dates in a second table, so that clientes is not
    // alone in having something to lose.
    pf.exec(QStringLiteral("insert into comissoes (codseguro, cliente, vencimento, vlcorretora, vlprodutor, dtrecebe) "
                           "values (7, 'ANA', '2026-02-01', 10.5, 1.25, '2026-02-03')"));
    // Keeps only the codes divisible by 3: 1 and 2 go, 3 stays. About two thirds of the clients
    // leave, yet SQLite does not shrink a file on delete by default, so the room stays inside it.
    pf.exec(QStringLiteral("delete from clientes where codigo % 3 <> 0"));
}

// Protects a file against writing while it lives, for root as well (the
// immutable flag), and lifts the protection however the test ends, so no
// file is left behind that even root can't remove.
class ArquivoProtegido {
public:
    explicit ArquivoProtegido(const QString &caminho) : m_caminho(caminho) { protege(true); }
    ~ArquivoProtegido() { protege(false); }
    // A copy would lift the protection when it is destroyed, while the other object still counts
    // on it.
    ArquivoProtegido(const ArquivoProtegido &) = delete;
    ArquivoProtegido &operator=(const ArquivoProtegido &) = delete;
    // False when the file can't be protected here.
    bool protegido() const
    {
        // Tries a real open instead of reading the permission bits, which do not bind root. This
        // mode does not truncate, so the content survives when the open succeeds.
        QFile f(m_caminho);
        return !f.open(QIODevice::ReadWrite | QIODevice::Append);
    }

private:
    // Sets or lifts the protection without reporting failure: chattr may be missing or refused by
    // the file system. The caller learns the outcome from protegido().
    void protege(bool sim)
    {
        QFile::Permissions p = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup;
        if (!sim)
            p |= QFile::WriteOwner | QFile::WriteUser;
        // The immutable flag is handled before the permissions because Linux refuses to change the
        // mode of an immutable file: when lifting, the write bits could not come back while the
        // flag is on.
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {sim ? QStringLiteral("+i") : QStringLiteral("-i"), m_caminho});
        // Lifting gives the owner read and write and the group read, whatever the file had before.
        // A test that compares permissions cannot count on getting the earlier mode back.
        QFile::setPermissions(m_caminho, p);
    }
    QString m_caminho;
};

// The intermediate file of a compaction, in the same folder as the data file. Tests pass this path
// to compactFile and look here for leftovers.
QString temporario(const ProgramFolder &pf)
{
    return pf.path() + QStringLiteral("/dadostemp.mdb");
}

// Confirms in the window, which is expected to stay open, then closes it.
void confirmaEFica()
{
    // The caller must already have a MessageRecorder alive, since the confirmation question raised
    // by cmdConfirma is answered there. A QVERIFY that fails in here leaves only this function or
    // the lambda, not the calling test, though Qt Test still marks the test as failed.
    ModalDriver modal;
    // Queued before abre, because abre does not return until the modal window is closed.
    modal.onNext([](QDialog *d) {
        clica(d, QStringLiteral("cmdConfirma"));
        QVERIFY(d->isVisible());
        clica(d, QStringLiteral("cmdCancela"));
    });
    QVERIFY(janelas::abre(QStringLiteral("frmCompactarArquivo"), nullptr));
}

// Runs the operation through its window: a backup into the folder of copia,
// a restore from copia, a compaction confirmed.
void pelaJanela(const QString &operacao, const QString &copia)
{
    // The caller provides the MessageRecorder here too. The folder and file hooks stand in for the
    // system's pickers, which a test could not click through.
    ModalDriver modal;
    if (operacao == QStringLiteral("backup")) {
        // The hook returns the folder of copia, not its path: the backup window chooses the file
        // name itself. copia is captured by value, so the hook does not depend on the caller's
        // string.
        ui::hooks().folder = [copia](const QString &) { return QFileInfo(copia).absolutePath(); };
        modal.onNext([](QDialog *d) {
            clica(d, QStringLiteral("cmdSelecionaPasta"));
            clica(d, QStringLiteral("cmdBackup"));
            clica(d, QStringLiteral("cmdCancela"));
        });
        QVERIFY(janelas::abre(QStringLiteral("frmBackup"), nullptr));
    } else if (operacao == QStringLiteral("compactação")) {
        // Unlike confirmaEFica, this does not check whether the window is still open after
        // cmdConfirma, so it asserts nothing about how the operation ended.
        modal.onNext([](QDialog *d) {
            clica(d, QStringLiteral("cmdConfirma"));
            clica(d, QStringLiteral("cmdCancela"));
        });
        QVERIFY(janelas::abre(QStringLiteral("frmCompactarArquivo"), nullptr));
    } else {
        ui::hooks().file = [copia](const QString &) { return copia; };
        modal.onNext([](QDialog *d) {
            clica(d, QStringLiteral("cmdSelecionaPasta"));
            clica(d, QStringLiteral("cmdRestore"));
        });
        QVERIFY(janelas::abre(QStringLiteral("frmRestore"), nullptr));
    }
    // Cleared so that a later window does not get the path of a folder that is gone with its test.
    ui::hooks().folder = nullptr;
    ui::hooks().file = nullptr;
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name once for each
// row it added. The two are tied by name alone, so they must be renamed together.
class TstCompactacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encolheEGuardaTodasAsLinhas();
    void naoNaoCompacta();
    void temporarioAntigoApagadoAntes();
    void arquivoEmUsoNaoEhCompactado();
    void conexoesDoProgramaContinuam();
    void outraEstacaoAbertaGravaNoArquivoCompactado();
    void arquivoMovidoDitoComoTal();
    void recusas_data();
    void recusas();
    void arquivoDanificadoDitoComoTal();
    void cancelamentoNaoDeixaNada_data();
    void cancelamentoNaoDeixaNada();
    void morteNoMeioNaoEstragaOArquivo_data();
    void morteNoMeioNaoEstragaOArquivo();
    void permissoesDoArquivoFicam_data();
    void permissoesDoArquivoFicam();
    void discoCheioNaoEstragaOArquivo_data();
    void discoCheioNaoEstragaOArquivo();
    void erroDeLeituraDitoComoLeitura_data();
    void erroDeLeituraDitoComoLeitura();
    void semEspacoLivre_data();
    void semEspacoLivre();
    void leitorDemoradoDitoComoArquivoEmUso();
    void ajudaDeCadaJanela_data();
    void ajudaDeCadaJanela();
};

void TstCompactacao::encolheEGuardaTodasAsLinhas()
{
    ProgramFolder pf;
    comLinhasApagadas(pf);
    // The rows are compared, not the bytes: a compaction that worked rewrites the file, so resumo
    // would differ.
    const auto antes = arquivos::tabelas(pf.dataFile());
    const qint64 tamanho = QFileInfo(pf.dataFile()).size();
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    // No answer is set, and the compaction still goes ahead after the question. Only the tests
    // that need a No have to say so.
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Compactação de Arquivos"));
        clica(d, QStringLiteral("cmdConfirma"));
        // Success closes the window by itself; a refusal or a No leaves it open, which
        // confirmaEFica checks.
        QVERIFY(!d->isVisible());
    });
    // Goes through the menu action, so the wiring from the main window to the dialog is covered as
    // well. trigger() returns once the dialog has closed, and the results can be read straight
    // after it.
    child<QAction>(&w, QStringLiteral("mnuCompactar"))->trigger();
    QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmCompactarArquivo")});
    // Exactly two: the question, then the result. An extra warning in between would fail here.
    QCOMPARE(msgs.messages().size(), 2);
    const ui::Message pergunta = msgs.messages().first();
    QCOMPARE(pergunta.text, QStringLiteral("Confirma Compactação de Arquivos ?"));
    QCOMPARE(pergunta.title, QStringLiteral("Compactação de Arquivos"));
    QCOMPARE(pergunta.icon, ui::Icon::None);
    QCOMPARE(pergunta.buttons, ui::Buttons::YesNo);
    QCOMPARE(msgs.last().text, QStringLiteral("Compactação executada com sucesso."));
    QCOMPARE(msgs.last().icon, ui::Icon::Information);
    // With about two thirds of the clients deleted, less than half the size must remain: a file of
    // 900 KB has to end below 450 KB. Merely being smaller would not show that the room was won
    // back.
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
    // Only the question was shown: a No brings neither a result nor an error message.
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
}

void TstCompactacao::temporarioAntigoApagadoAntes()
{
    ProgramFolder pf;
    comLinhasApagadas(pf);
    QFile velho(temporario(pf));
    // Plain text, not a database. SQLite would refuse to work on such a file, so the compaction
    // can only succeed if the leftover is cleared first.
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
    // Created after the other station has its save under way, so the messages recorded are the
    // question and the refusal.
    MessageRecorder msgs;
    confirmaEFica();
    QCOMPARE(msgs.messages().size(), 2);
    QVERIFY2(msgs.last().text.contains(QStringLiteral("em uso por outra estação")), qPrintable(msgs.last().text));
    QVERIFY(msgs.last().text.endsWith(QStringLiteral("A compactação não foi executada; o arquivo de dados não foi alterado.")));
    // Must come before salva(), which changes the file by finishing the other station's save.
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QVERIFY(outra.salva());
    // Read through pf, apart from the other station's connection: the row counts only if it
    // reached the file that now bears the name.
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes where nome = 'SALVO DEPOIS'")).toInt(), 1);
}

void TstCompactacao::conexoesDoProgramaContinuam()
{
    ProgramFolder pf;
    comLinhasApagadas(pf);
    // Opened and read before the compaction, so it goes through it with the old layout of the file
    // already known to it.
    db::Connection aberta(pf.dataFile());
    const int clientes = aberta.scalar(QStringLiteral("select count(*) from clientes")).toInt();
    QString erro;
    QVERIFY2(db::compactFile(pf.dataFile(), temporario(pf), &erro), qPrintable(erro));
    // The connection now writes into the compacted file, not the old one.
    QVERIFY(aberta.exec(QStringLiteral("insert into clientes (nome) values ('DEPOIS')")));
    // The count is taken through pf, not through aberta. With 1000 clients left it must read 1001;
    // a connection still writing to a replaced file would leave it at 1000.
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes")).toInt(), clientes + 1);
}

void TstCompactacao::outraEstacaoAbertaGravaNoArquivoCompactado()
{
    // A station left open through the compaction reads the compacted
    // content and saves into it: the file was never swapped under it.
    ProgramFolder pf;
    comLinhasApagadas(pf);
    // A bare SQLite handle, so nothing in the program's own connection class can reopen the file
    // or retry on its behalf.
    sqlite3 *outra = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(pf.dataFile()).constData(), &outra), SQLITE_OK);
    // With extended codes a failed comparison names the cause: a file swapped under the handle
    // gives 1032 (SQLITE_READONLY_DBMOVED) instead of the plain 8 for read-only.
    sqlite3_extended_result_codes(outra, 1);
    // sqlite3_open reads nothing yet. This query makes the handle read the file and load its
    // schema before the compaction, as a station in use would have.
    QCOMPARE(sqlite3_exec(outra, "select count(*) from clientes", nullptr, nullptr, nullptr), SQLITE_OK);
    QString erro;
    QVERIFY2(db::compactFile(pf.dataFile(), temporario(pf), &erro), qPrintable(erro));
    QCOMPARE(sqlite3_exec(outra, "insert into clientes (nome) values ('GRAVADO DEPOIS')", nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(outra);
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes where nome = 'GRAVADO DEPOIS'")).toInt(), 1);
    QVERIFY(db::isDataFile(pf.dataFile()));
}

void TstCompactacao::arquivoMovidoDitoComoTal()
{
    // Should another program still put a new file under the name, the
    // station that had the old one is told so, not "read-only" or "damaged".
    ProgramFolder pf;
    db::Connection aberta(pf.dataFile());
    // The read ties the connection to the present file. Without it, the first real access might
    // come after the rename.
    QVERIFY(aberta.scalar(QStringLiteral("select count(*) from clientes")).isValid());
    QVERIFY(db::backupFile(pf.dataFile(), pf.path() + QStringLiteral("/outro.mdb")));
    // A rename inside one folder replaces the name in one step. The connection keeps the old file
    // open, although no name leads to it any longer.
    QVERIFY(std::rename(QFile::encodeName(pf.path() + QStringLiteral("/outro.mdb")).constData(),
                        QFile::encodeName(pf.dataFile()).constData()) == 0);
    QVERIFY(!aberta.exec(QStringLiteral("insert into clientes (nome) values ('X')")));
    QCOMPARE(aberta.lastError(), QStringLiteral("O arquivo de dados foi substituído: feche e abra o Dalmor."));
}

void TstCompactacao::morteNoMeioNaoEstragaOArquivo_data()
{
    QTest::addColumn<int>("etapa");
    // vez is the occurrence of the stage at which the process dies. Copying is reported
    // repeatedly, so 3 lands after some of the copying has been done; for the other stages the
    // first report is enough.
    QTest::addColumn<int>("vez");
    QTest::newRow("compactando") << int(db::FileStage::Copying) << 3;
    QTest::newRow("compactado") << int(db::FileStage::Copied) << 1;
    QTest::newRow("conferido") << int(db::FileStage::Checked) << 1;
    QTest::newRow("gravando no arquivo") << int(db::FileStage::Writing) << 1;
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
    // A finished compaction removes this file, so finding it proves that the run really was cut
    // short after it had started to write.
    QVERIFY(QFileInfo::exists(temporario(pf)));
    // Killed while writing into the data file, it left the journal the
    // next reader plays back; before that, it had not touched the file.
    if (db::FileStage(etapa) != db::FileStage::Writing)
        QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    // Opening the file is what brings the journal's playback about. In the Writing row the bytes
    // cannot be compared, so the rows read here are the proof that nothing was lost.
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
    QTest::newRow("backup") << QStringLiteral("backup");
    QTest::newRow("compactação") << QStringLiteral("compactação");
    QTest::newRow("restauração") << QStringLiteral("restauração");
}

void TstCompactacao::permissoesDoArquivoFicam()
{
    // Every file an operation makes (the copy, its temporary file, the
    // compaction's, the content kept by a restore) has the data file's
    // permissions from its first byte, whatever the umask gives; the data
    // file keeps its own.
    QFETCH(QString, operacao);
    ProgramFolder pf;
    comLinhasApagadas(pf);
    QTemporaryDir outra;
    const QString copia = outra.path() + QStringLiteral("/DADOS.MDB");
    QVERIFY(db::backupFile(pf.dataFile(), copia));
    QVERIFY(QFile::remove(copia));
    // Mode 0640. The User bits are listed as well because Qt reports the current user's rights
    // apart from the owner's, and the comparisons below take the whole set.
    const auto modo = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(pf.dataFile(), modo));
    if (operacao == QStringLiteral("restauração")) {
        QVERIFY(db::backupFile(pf.dataFile(), copia));
        // The source copy gets 0644, unlike the data file's 0640, so a restore that took over the
        // mode of its source would be noticed.
        QVERIFY(QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    QStringList vistos;
    QStringList errados;
    // Called at each stage the operation reports, it looks at all files then present in both
    // folders. vistos gathers the names met and errados those with another mode, each name once.
    auto confere = [&](db::FileStage) {
        for (const QString &pasta : {pf.path(), outra.path()}) {
            for (const QFileInfo &f : QDir(pasta).entryInfoList(QDir::Files)) {
                // The source of a restore has a different mode on purpose. It is told apart by its
                // full path, because the data file is called DADOS.MDB too.
                if (f.absoluteFilePath() == QFileInfo(copia).absoluteFilePath() && operacao == QStringLiteral("restauração"))
                    continue;
                if (!vistos.contains(f.fileName()))
                    vistos.append(f.fileName());
                if (f.permissions() != modo && !errados.contains(f.fileName()))
                    errados.append(f.fileName());
            }
        }
    };
    // With 022 a file created as 0666 comes out as 0644, readable by others, and so differs from
    // the 0640 expected. A file made with default rights cannot pass by chance.
    const mode_t mascara = ::umask(022);
    db::fileStageHook() = confere;
    QString erro;
    QString guardado;
    // The result is kept and checked only later: a QVERIFY failing at the call would return with
    // the hook and the umask still in place.
    bool feito = false;
    if (operacao == QStringLiteral("backup"))
        feito = db::backupFile(pf.dataFile(), copia, &erro);
    else if (operacao == QStringLiteral("compactação"))
        feito = db::compactFile(pf.dataFile(), temporario(pf), &erro);
    else
        feito = db::restoreFile(copia, pf.dataFile(), &erro, &guardado);
    // The hook refers to local variables of this test, so it must be gone before they are.
    db::fileStageHook() = nullptr;
    ::umask(mascara);
    QVERIFY2(feito, qPrintable(erro));
    // A last pass over the finished state, for files that took their final name after the last
    // stage was reported.
    confere(db::FileStage::Checked);
    QVERIFY2(errados.isEmpty(), qPrintable(errados.join(QStringLiteral(", "))));
    // The files made while it ran were seen.
    const QString feitoAParte = operacao == QStringLiteral("backup") ? QStringLiteral("DADOS.MDB.novo")
        : operacao == QStringLiteral("compactação")                   ? QStringLiteral("dadostemp.mdb")
                                                                      : QStringLiteral("DADOS.MDB.novo");
    // An empty errados proves little if the hook never met the intermediate file. This makes sure
    // it was there to be checked.
    QVERIFY2(vistos.contains(feitoAParte), qPrintable(vistos.join(QStringLiteral(", "))));
    if (operacao == QStringLiteral("restauração")) {
        // restoreFile hands back in guardado where it kept the previous content. That file too is
        // first written under a name ending in .novo, which must have been seen with the right
        // mode.
        QVERIFY(vistos.contains(QFileInfo(guardado).fileName() + QStringLiteral(".novo")));
        QCOMPARE(QFile::permissions(guardado), modo);
    }
    QCOMPARE(QFile::permissions(pf.dataFile()), modo);
}

// 64 bytes of a page of the data file overwritten: the compaction cannot
// rebuild it, and says so of the data file in use, by name, instead of the
// engine's guess (a full disk, a malformed record). The file is as it was
// and nothing is left beside it.
void TstCompactacao::arquivoDanificadoDitoComoTal()
{
    ProgramFolder pf;
    comLinhasApagadas(pf);
    arquivos::estragaTabela(pf.dataFile(), QStringLiteral("clientes"));
    // Makes sure the damage is real and noticeable; otherwise the refusal below could have some
    // other cause.
    QVERIFY(!db::checkIntegrity(pf.dataFile()));
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    confirmaEFica();
    QCOMPARE(msgs.texts(),
             (QStringList{QStringLiteral("Confirma Compactação de Arquivos ?"),
                          QStringLiteral("O arquivo de dados em uso (%1) está danificado, e a compactação não pôde refazê-lo: "
                                         "restaure o último Backup.\n\nA compactação não foi executada; o arquivo de dados "
                                         "não foi alterado.")
                              .arg(QDir::toNativeSeparators(pf.dataFile()))}));
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    // The listing holds the data file alone, which rules out the intermediate file and any journal
    // in one check.
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
}

void TstCompactacao::recusas_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    const QString leitura = QStringLiteral("está protegido contra gravação (somente leitura): a %1 não pode ser feita.");
    const QString nova = QStringLiteral("é da versão 2.17, mais nova que a deste Dalmor (2.16): é preciso um Dalmor mais novo "
                                        "para usá-lo.");
    // Two operations by two cases make four rows. Only the read-only text has a place for the
    // operation, as in "a compactação não pode ser feita"; the version text is the same for both.
    for (const char *op : {"compactação", "restauração"}) {
        QTest::addRow("%s: somente leitura", op) << QString::fromUtf8(op) << "somente leitura" << leitura.arg(QString::fromUtf8(op));
        QTest::addRow("%s: versão nova", op) << QString::fromUtf8(op) << "versão nova" << nova;
    }
}

void TstCompactacao::recusas()
{
    // A data file that cannot be written, or one a later Dalmor made, is
    // refused before anything is written, and left as it was.
    QFETCH(QString, operacao);
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    comLinhasApagadas(pf);
    QTemporaryDir outra;
    const QString copia = outra.path() + QStringLiteral("/DADOS.MDB");
    QVERIFY(db::backupFile(pf.dataFile(), copia));
    const bool restauracao = operacao == QStringLiteral("restauração");
    if (caso == QStringLiteral("versão nova")) {
        // The file with the later version is the one to be read: the copy for a restore, the data
        // file for a compaction. The connection closes with this block, so the change is complete
        // before the summary is taken.
        db::Connection c(restauracao ? copia : pf.dataFile());
        QVERIFY(c.exec(QStringLiteral("update parametros set versao = '2.17'")));
    }
    const QFileInfo dono(pf.dataFile());
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    // Filled only in the read-only case. Declared after pf, it is destroyed first, so even an
    // early return lifts the protection before the folder is cleaned up.
    std::optional<ArquivoProtegido> protecao;
    if (caso == QStringLiteral("somente leitura")) {
        protecao.emplace(pf.dataFile());
        // Where root cannot set the immutable flag, writing still works and the case would prove
        // nothing, so it is skipped, not failed.
        if (!protecao->protegido())
            QSKIP("the file cannot be protected against writing here");
    }
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    if (restauracao) {
        ui::hooks().file = [copia](const QString &) { return copia; };
        ModalDriver modal;
        modal.onNext([](QDialog *d) {
            clica(d, QStringLiteral("cmdSelecionaPasta"));
            clica(d, QStringLiteral("cmdRestore"));
        });
        janelas::abre(QStringLiteral("frmRestore"), nullptr);
        ui::hooks().file = nullptr;
    } else {
        confirmaEFica();
    }
    protecao.reset();
    // Message 0 is the question and message 1 the refusal; the size is checked first because at(1)
    // needs it.
    QVERIFY(msgs.messages().size() >= 2);
    const ui::Message recusa = msgs.messages().at(1);
    QVERIFY2(recusa.text.contains(mensagem), qPrintable(recusa.text));
    QCOMPARE(recusa.icon, ui::Icon::Critical);
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QCOMPARE(QFileInfo(pf.dataFile()).ownerId(), dono.ownerId());
    QCOMPARE(QFileInfo(pf.dataFile()).groupId(), dono.groupId());
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
}

void TstCompactacao::cancelamentoNaoDeixaNada_data()
{
    QTest::addColumn<QString>("operacao");
    // The part, counted from 0, in which to cancel. A backup has one part and a compaction two,
    // the copying and the writing back.
    QTest::addColumn<int>("parte");
    // The progress counts thousandths of each part of the operation.
    QTest::newRow("backup") << "backup" << 0;
    QTest::newRow("compactação: compactando") << "compactação" << 0;
    QTest::newRow("compactação: gravando") << "compactação" << 1;
    // The restore's: tst_backup, restauracaoCanceladaDeixaOArquivoComoEstava.
}

void TstCompactacao::cancelamentoNaoDeixaNada()
{
    // "Cancelar" in the progress dialog at any part: the data file as it
    // was, no copy, no temporary file, and the window says it was cancelled.
    QFETCH(QString, operacao);
    QFETCH(int, parte);
    ProgramFolder pf;
    arquivos::enche(pf.dataFile(), 6000);
    QTemporaryDir outra;
    const QString copia = outra.path() + QStringLiteral("/DADOS.MDB");
    pf.exec(QStringLiteral("delete from clientes where codigo % 2 = 0"));
    const auto tabelas = arquivos::tabelas(pf.dataFile());
    // The folder is new, so this list is empty: after a cancelled backup no copy may be found in
    // it, finished or not.
    const QStringList arquivosAntes = QDir(outra.path()).entryList(QDir::Files);
    int chamadas = 0;
    bool cancelou = false;
    QString titulo;
    // Returning false asks for the cancellation. cancelou stays true once set, so further calls
    // keep asking for it.
    ui::hooks().progress = [&](const QString &t, const QString &, qint64 feito, qint64 total) {
        titulo = t;
        ++chamadas;
        const int partes = operacao == QStringLiteral("backup") ? 1 : 2;
        // Both bounds are strict, so the cancellation falls inside a part and not on its edge. For
        // part 1 of a compaction the total is 2000 and feito must lie from 1001 to 1999. A backup
        // that counts in another unit is cancelled at any report short of its total.
        if (total == partes * 1000 && feito > parte * 1000 && feito < (parte + 1) * 1000)
            cancelou = true;
        else if (operacao == QStringLiteral("backup") && total > 0 && feito < total)
            cancelou = true;
        return !cancelou;
    };
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    pelaJanela(operacao, copia);
    ui::hooks().progress = nullptr;
    // Without this the test could pass on an operation that ran to its end. The number of progress
    // calls is printed to tell a silent hook from one that never hit the range.
    QVERIFY2(cancelou, qPrintable(QString::number(chamadas)));
    QVERIFY(!titulo.isEmpty());
    // The stem without its ending matches both "cancelado" and "cancelada", as the gender follows
    // the operation's name.
    QVERIFY2(std::any_of(msgs.messages().cbegin(), msgs.messages().cend(),
                         [](const ui::Message &m) { return m.text.contains(QStringLiteral("cancelad")); }),
             qPrintable(msgs.texts().join(u'|')));
    // Rows, not bytes: a cancellation while writing may come after the file was touched, and what
    // counts is that the content is back.
    QCOMPARE(arquivos::tabelas(pf.dataFile()), tabelas);
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
    QCOMPARE(QDir(outra.path()).entryList(QDir::Files), arquivosAntes);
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
    // Done after the backup, so the copy and the data file hold different rows. Had either
    // replaced the other, the comparison of alvo would show it.
    pf.exec(QStringLiteral("delete from clientes where codigo % 2 = 0"));
    // alvo is the file the operation would replace and novo the one it writes first: the
    // intermediate file for a compaction, otherwise the target's name with .novo added.
    const QString alvo = operacao == QStringLiteral("backup") ? copia : pf.dataFile();
    const QString novo = operacao == QStringLiteral("compactação") ? temporario(pf) : alvo + QStringLiteral(".novo");
    const QByteArray antes = arquivos::resumo(alvo);
    const auto tabelas = arquivos::tabelas(alvo);
    // Deleting does not shrink the file, so the limit is a quarter of its full size. From 400 KB
    // it allows 100 KB, while half the clients are still there to be written.
    const qint64 limite = QFileInfo(pf.dataFile()).size() / 4;
    // The operation runs under the limit and only its error text comes back, so the lambda has to
    // pass e on for the reason to be known.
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
    // SQLite names its rollback journal after the database file. One left beside the target could
    // be played back by the next reader and change a good file.
    QVERIFY(!QFileInfo::exists(novo + QStringLiteral("-journal")));
    QVERIFY(!QFileInfo::exists(alvo + QStringLiteral("-journal")));
}

void TstCompactacao::erroDeLeituraDitoComoLeitura_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("tabela");
    QTest::newRow("clientes") << "frmClientes" << "clientes";
    QTest::newRow("sinistros") << "frmSinistro" << "cabsinistro";
}

void TstCompactacao::erroDeLeituraDitoComoLeitura()
{
    // A list that cannot be read says so; it never says a save failed.
    QFETCH(QString, janela);
    QFETCH(QString, tabela);
    ProgramFolder pf;
    // Renaming the table makes the window's query fail while the file itself stays sound, which
    // gives a pure reading error.
    pf.exec(QStringLiteral("alter table %1 rename to guardada").arg(tabela));
    MessageRecorder msgs;
    ModalDriver modal;
    // The window is only opened and closed; nothing is saved, so a message about saving could only
    // come from the failed reading.
    modal.onNext([](QDialog *d) { d->reject(); });
    janelas::abre(janela, nullptr);
    QVERIFY(!msgs.messages().isEmpty());
    QVERIFY2(msgs.messages().first().text.startsWith(QStringLiteral("Não foi possível ler o arquivo de dados.")),
             qPrintable(msgs.messages().first().text));
    for (const ui::Message &m : msgs.messages())
        QVERIFY2(!m.text.contains(QStringLiteral("gravar")), qPrintable(m.text));
}

void TstCompactacao::semEspacoLivre_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::newRow("compactação") << QStringLiteral("compactação");
    QTest::newRow("restauração") << QStringLiteral("restauração");
}

void TstCompactacao::semEspacoLivre()
{
    // Refused before anything is made, saying how much room it needs.
    QFETCH(QString, operacao);
    ProgramFolder pf;
    comLinhasApagadas(pf);
    QTemporaryDir outra;
    const QString copia = outra.path() + QStringLiteral("/DADOS.MDB");
    QVERIFY(db::backupFile(pf.dataFile(), copia));
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    {
        // 1 << 20 is 1048576 bytes, the "1 MB" expected in the message below. The inner block ends
        // the pretence before the checks.
        arquivos::EspacoLivre livre(1 << 20);
        pelaJanela(operacao, copia);
    }
    const QString texto = msgs.texts().join(u'|');
    // The text is checked in two pieces because the amount needed, which stands between them,
    // depends on the size of the file. The folder named is the data file's, not that of the copy.
    QVERIFY2(texto.contains(QStringLiteral("Não há espaço livre suficiente no disco da pasta %1 para a %2: ela precisa de cerca de ")
                                .arg(pf.path(), operacao)),
             qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral(" MB livres, e há 1 MB.")), qPrintable(texto));
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
}

void TstCompactacao::leitorDemoradoDitoComoArquivoEmUso()
{
    // Another station reading past the wait: the compaction ends its
    // reading without waiting for it, then is refused as a file in use,
    // never with the engine's number.
    ProgramFolder pf;
    comLinhasApagadas(pf);
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    const qint64 tamanho = QFileInfo(pf.dataFile()).size();
    sqlite3 *leitor = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(pf.dataFile()).constData(), &leitor), SQLITE_OK);
    // In SQLite a plain begin takes no lock; the select takes the shared one, and the open
    // transaction keeps it after the query ends. That is what holds a writer back.
    QCOMPARE(sqlite3_exec(leitor, "begin; select count(*) from clientes", nullptr, nullptr, nullptr), SQLITE_OK);
    QString erro;
    QVERIFY(!db::compactFile(pf.dataFile(), temporario(pf), &erro));
    // The second condition looks for a piece of text, so it also rules out codes such as 10 or 11.
    QVERIFY2(erro.contains(QStringLiteral("em uso por outra estação")) && !erro.contains(QStringLiteral("erro 1")),
             qPrintable(erro));
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QCOMPARE(sqlite3_exec(leitor, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(leitor);
    // The same call works as soon as the reader has let go, which shows that the lock was the only
    // obstacle and that the refused attempt left nothing in the way.
    QVERIFY2(db::compactFile(pf.dataFile(), temporario(pf), &erro), qPrintable(erro));
    QVERIFY(QFileInfo(pf.dataFile()).size() < tamanho);
}

void TstCompactacao::ajudaDeCadaJanela_data()
{
    QTest::addColumn<QString>("janela");
    // The number of the help topic the window must ask for; it has to match the help files found
    // through pastaAjuda().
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
    // Set before the window opens, since cmdAjuda needs to find the topics when it is clicked.
    help::setFolder(pastaAjuda());
    ProgramFolder pf;
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        clica(d, QStringLiteral("cmdAjuda"));
        clica(d, QStringLiteral("cmdCancela"));
    });
    janelas::abre(janela, nullptr);
    // The topic asked for and the one on display are checked apart: a request alone would not show
    // that the page was found.
    QCOMPARE(help::lastRequestedTopic(), topico);
    QCOMPARE(help::shownTopic(), topico);
    QVERIFY(msgs.messages().isEmpty());
    // The help window outlives the dialog that called it. Closing it keeps it from staying open
    // into the next row.
    help::window()->close();
}

// The moc output is included after this because the class with Q_OBJECT is declared in a .cpp, not
// in a header.
DALMOR_TEST_MAIN(TstCompactacao)
#include "tst_compactacao.moc"
