#include "arquivos.h"
#include "support.h"

#include "common/rotinas.h"
#include "platform/db/schema.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sqlite3.h>

using namespace testsupport;

namespace {

const QString NaoSelecionada = QStringLiteral("Ainda não foi selecionada uma pasta para o Backup");
const QString NaoSelecionado = QStringLiteral("Ainda não foi selecionado o arquivo para Restauração");

void algunsDados(const ProgramFolder &pf)
{
    const qint64 ana = pf.insert(QStringLiteral("insert into clientes (nome, nascimento) values ('ANA D''ÁVILA', '1980-03-12')"));
    const qint64 seguro = pf.insert(QStringLiteral("insert into seguros (cliente, ativo, ramo, modelo) values (?, '1', 1, 'GOL')"),
                                    {ana});
    pf.exec(QStringLiteral("insert into comissoes (codseguro, cliente, vencimento, vlcorretora, vlprodutor) "
                           "values (?, 'ANA', '2026-02-01', 10.5, 1.25)"),
            {seguro});
}

// Answers the folder dialog while it lives.
struct Pasta {
    explicit Pasta(const QString &p)
    {
        ui::hooks().folder = [p](const QString &) { return p; };
    }
    ~Pasta() { ui::hooks().folder = nullptr; }
};
struct Arquivo {
    explicit Arquivo(const QString &p)
    {
        ui::hooks().file = [p](const QString &) { return p; };
    }
    ~Arquivo() { ui::hooks().file = nullptr; }
};

// Opens a window by name and runs the steps on it.
void abre(const QString &janela, const std::function<void(QDialog *)> &passos)
{
    ModalDriver modal;
    modal.onNext(passos);
    QVERIFY(janelas::abre(janela, nullptr));
    QCOMPARE(modal.pending(), 0);
}

// Backs up into the folder through the window; the messages shown.
QStringList fazBackup(const QString &pasta, QList<ui::Answer> respostas = {})
{
    MessageRecorder msgs;
    for (ui::Answer r : respostas)
        msgs.answer(r);
    Pasta escolha(pasta);
    abre(QStringLiteral("frmBackup"), [](QDialog *d) {
        clica(d, QStringLiteral("cmdSelecionaPasta"));
        clica(d, QStringLiteral("cmdBackup"));
        QVERIFY(d->isVisible());
        clica(d, QStringLiteral("cmdCancela"));
    });
    return msgs.texts();
}

// Restores the file through the window, answering its question (after
// the messages it shows as it opens); the messages.
QStringList restaura(const QString &arquivo, ui::Answer resposta = ui::Answer::Yes, int avisosAoAbrir = 0)
{
    MessageRecorder msgs;
    for (int i = 0; i < avisosAoAbrir; ++i)
        msgs.answer(ui::Answer::Ok);
    msgs.answer(resposta);
    Arquivo escolha(arquivo);
    abre(QStringLiteral("frmRestore"), [](QDialog *d) {
        clica(d, QStringLiteral("cmdSelecionaPasta"));
        clica(d, QStringLiteral("cmdRestore"));
        QVERIFY(!d->isVisible());
    });
    return msgs.texts();
}

// A backup in the folder of a data file with the given number of clients
// more, then half of them deleted from the data file: the two differ.
QString copiaDiferente(const ProgramFolder &pf, const QTemporaryDir &pasta, int clientes)
{
    algunsDados(pf);
    arquivos::enche(pf.dataFile(), clientes);
    const QString copia = pasta.path() + QStringLiteral("/DADOS.MDB");
    if (!db::backupFile(pf.dataFile(), copia))
        qFatal("backup of the fixture failed");
    pf.exec(QStringLiteral("delete from clientes where codigo % 2 = 0"));
    return copia;
}

// Turns the data file into one the engine calls not a database.
void estraga(const ProgramFolder &pf)
{
    QFile f(pf.dataFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot spoil the data file");
    f.write("Lista de compras: pão, leite, café.\n");
}

// What another station in the middle of a restore and of a compaction has
// made beside the data file, by the names the clearing of leftovers knows.
void feitosPelaOutra(const ProgramFolder &pf)
{
    for (const char *nome : {"DADOS.MDB.novo", "DADOS-antes-da-restauracao-2026-05-10-101500.MDB.novo", "dadostemp.mdb"}) {
        QFile f(pf.path() + QLatin1Char('/') + QLatin1String(nome));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", nome);
        f.write(QByteArray("da outra estação: ") + nome);
    }
}

// Every file in the folder, hidden ones too, with a digest of its bytes.
QStringList pastaInteira(const QString &pasta)
{
    QStringList out;
    for (const QString &nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden))
        out.append(nome + u' ' + QString::fromLatin1(arquivos::resumo(pasta + QLatin1Char('/') + nome).toHex()));
    return out;
}

// Acts as another station at each try of this one's claim on the file,
// while it lives.
struct NaVez {
    explicit NaVez(std::function<void()> acao) { db::claimTryHook() = std::move(acao); }
    ~NaVez() { db::claimTryHook() = nullptr; }
};

// Sees each stage of a file operation while it lives.
struct Etapas {
    explicit Etapas(std::function<void(db::FileStage)> ver) { db::fileStageHook() = std::move(ver); }
    ~Etapas() { db::fileStageHook() = nullptr; }
};

QDialog *dialogoDeProgresso()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("progresso") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    }
    return nullptr;
}

} // namespace

class TstBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backupERestauracaoPelaJanelaPrincipal();
    void semPastaGuardada_data();
    void semPastaGuardada();
    void pastaLongaOuComAspas_data();
    void pastaLongaOuComAspas();
    void backupExistentePerguntaAntes();
    void pastaInexistente();
    void pastaDoProprioArquivo();
    void copiaArquivoEmUso();
    void pastaNaoLidaNaoEhGravadaPorCima();
    void restauracaoRecusaArquivoQueNaoEhDeDados_data();
    void restauracaoRecusaArquivoQueNaoEhDeDados();
    void restauracaoDeBackupDeDalmorAnterior();
    void restauracaoNaoRespondidaNaoMexe();
    void restauracaoReabreConexoesDoPrograma();
    void restauracaoGuardaOConteudoSubstituido();
    void restauracaoDeCaminhoDigitado_data();
    void restauracaoDeCaminhoDigitado();
    void restauracaoSobreArquivoEstragado();
    void restauracaoComArquivoEmUso();
    void outraEstacaoRestaurandoOuCompactando_data();
    void outraEstacaoRestaurandoOuCompactando();
    void arquivoPostoEnquantoEspera_data();
    void arquivoPostoEnquantoEspera();
    void limpezaOlhaOArquivoDepoisDaVez();
    void novoDeOutroNaoEhPostoNoLugar();
    void morteNoMeioNaoEstragaOArquivo_data();
    void morteNoMeioNaoEstragaOArquivo();
    void restauracaoDeArquivoDanificado_data();
    void restauracaoDeArquivoDanificado();
    void provaOArquivoInteiro();
    void backupDeArquivoDanificado_data();
    void backupDeArquivoDanificado();
    void backupQueFalhaNaoGravaNoArquivo_data();
    void backupQueFalhaNaoGravaNoArquivo();
    void erroDeLeituraNaoTrocaOArquivo();
    void temporariosDeUmaMorteSaoApagados_data();
    void temporariosDeUmaMorteSaoApagados();
    void backupEmPastaDigitada_data();
    void backupEmPastaDigitada();
    void avisosDasJanelas_data();
    void avisosDasJanelas();
    void semArquivoNumDiscoSemRenomeacaoExclusiva_data();
    void semArquivoNumDiscoSemRenomeacaoExclusiva();
    void restauracaoCanceladaDeixaOArquivoComoEstava_data();
    void restauracaoCanceladaDeixaOArquivoComoEstava();
    void restauracaoMostraOProgressoECancela();
    void copiaCortadaDuranteAConferencia_data();
    void copiaCortadaDuranteAConferencia();
};

void TstBackup::backupERestauracaoPelaJanelaPrincipal()
{
    ProgramFolder pf;
    algunsDados(pf);
    pf.exec(QStringLiteral("update parametros set backup = null"));
    QTemporaryDir destino;
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    // The copy carries the folder it went to: the folder is stored first,
    // so a restore of this copy still knows where the backups go.
    const auto antes = [&] {
        pf.exec(QStringLiteral("update parametros set backup = ?"), {destino.path()});
        const auto t = arquivos::tabelas(pf.dataFile());
        pf.exec(QStringLiteral("update parametros set backup = null"));
        return t;
    }();
    {
        MessageRecorder msgs;
        Pasta escolha(destino.path());
        ModalDriver modal;
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Backup dos Dados do Dalmor"));
            QCOMPARE(texto(d, QStringLiteral("txtPastaDestino")), NaoSelecionada);
            clica(d, QStringLiteral("cmdBackup"));
            QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Você deve selecionar uma pasta onde será feito o Backup !")});
            clica(d, QStringLiteral("cmdSelecionaPasta"));
            QCOMPARE(texto(d, QStringLiteral("txtPastaDestino")), destino.path());
            clica(d, QStringLiteral("cmdBackup"));
            QVERIFY(d->isVisible());
            clica(d, QStringLiteral("cmdCancela"));
        });
        QTest::mouseClick(child<QToolButton>(&w, QStringLiteral("cmdBackup")), Qt::LeftButton);
        QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmBackup")});
        QCOMPARE(msgs.texts().last(), QStringLiteral("Backup efetuado com sucesso !"));
        QCOMPARE(msgs.last().icon, ui::Icon::Information);
    }
    const QString copia = destino.path() + QStringLiteral("/DADOS.MDB");
    QCOMPARE(arquivos::tabelas(copia), antes);
    QCOMPARE(pf.scalar(QStringLiteral("select backup from parametros")).toString(), destino.path());
    QVERIFY(QDir(destino.path()).entryList(QDir::Files) == QStringList{QStringLiteral("DADOS.MDB")});

    // Work done after the backup is undone by the restore.
    pf.exec(QStringLiteral("delete from comissoes"));
    pf.exec(QStringLiteral("update parametros set senhacomissoes = '999', nome = 'OUTRA'"));
    QVERIFY(w.carrega(pf.path()));
    QCOMPARE(w.wp_senhacomissoes, QStringLiteral("999"));
    pf.exec(QStringLiteral("insert into clientes (nome) values ('BRUNO')"));
    {
        MessageRecorder msgs;
        msgs.answer(ui::Answer::Yes);
        ModalDriver modal;
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Restauração do Backup dos Dados do Dalmor"));
            // The copy in the folder of the last backup is proposed.
            QCOMPARE(texto(d, QStringLiteral("txtPastaDestino")), copia);
            clica(d, QStringLiteral("cmdRestore"));
            QVERIFY(!d->isVisible());
        });
        child<QAction>(&w, QStringLiteral("mnuRestaurar"))->trigger();
        QCOMPARE(msgs.messages().size(), 2);
        QCOMPARE(msgs.messages().first().buttons, ui::Buttons::YesNo);
        QVERIFY(msgs.last().text.startsWith(QStringLiteral("Restauração efetuada com sucesso !")));
        QCOMPARE(msgs.last().icon, ui::Icon::Information);
    }
    QCOMPARE(arquivos::tabelas(pf.dataFile()), antes);
    // The folder of the backups is still known.
    QCOMPARE(pf.scalar(QStringLiteral("select backup from parametros")).toString(), destino.path());
    QVERIFY(db::checkIntegrity(pf.dataFile()));
    QVERIFY(!QFileInfo::exists(pf.dataFile() + QStringLiteral(".novo")));
    // The main window's copies follow the restored file at once.
    QCOMPARE(w.wp_senhacomissoes, QString());
    QCOMPARE(w.wp_nome, QString());
}

void TstBackup::semPastaGuardada_data()
{
    QTest::addColumn<QVariant>("guardada");
    QTest::newRow("nula") << QVariant(QMetaType::fromType<QString>());
    QTest::newRow("vazia") << QVariant(QString(""));
    QTest::newRow("brancos") << QVariant(QStringLiteral("   "));
}

void TstBackup::semPastaGuardada()
{
    QFETCH(QVariant, guardada);
    ProgramFolder pf;
    pf.exec(QStringLiteral("update parametros set backup = ?"), {guardada});
    MessageRecorder msgs;
    abre(QStringLiteral("frmBackup"), [](QDialog *d) {
        QCOMPARE(texto(d, QStringLiteral("txtPastaDestino")), NaoSelecionada);
        clica(d, QStringLiteral("cmdBackup"));
        clica(d, QStringLiteral("cmdCancela"));
    });
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Você deve selecionar uma pasta onde será feito o Backup !")});
    abre(QStringLiteral("frmRestore"), [](QDialog *d) {
        QCOMPARE(texto(d, QStringLiteral("txtPastaDestino")), NaoSelecionado);
        clica(d, QStringLiteral("cmdRestore"));
        QVERIFY(d->isVisible());
        clica(d, QStringLiteral("cmdCancela"));
    });
    QCOMPARE(msgs.texts().last(), QStringLiteral("Você deve selecionar um arquivo para fazer a Restauração !"));
    QCOMPARE(pf.scalar(QStringLiteral("select backup from parametros")), guardada);
}

void TstBackup::pastaLongaOuComAspas_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("guarda");
    QTest::newRow("150 caracteres") << 150 << QString() << true;
    QTest::newRow("151 caracteres") << 151 << QString() << false;
    QTest::newRow("com aspas") << 0 << QStringLiteral("cópia d'água") << true;
}

void TstBackup::pastaLongaOuComAspas()
{
    QFETCH(int, tamanho);
    QFETCH(QString, nome);
    QFETCH(bool, guarda);
    ProgramFolder pf;
    QTemporaryDir base;
    QString pasta = base.path() + u'/' + nome;
    if (tamanho > 0)
        pasta = base.path() + u'/' + QString(tamanho - base.path().size() - 1, u'p');
    QCOMPARE(pasta.size(), tamanho > 0 ? tamanho : pasta.size());
    QVERIFY(QDir().mkpath(pasta));
    QCOMPARE(fazBackup(pasta).last(), QStringLiteral("Backup efetuado com sucesso !"));
    QVERIFY(db::isDataFile(pasta + QStringLiteral("/DADOS.MDB")));
    QCOMPARE(pf.scalar(QStringLiteral("select backup from parametros")).toString(), guarda ? pasta : QString(""));
}

void TstBackup::backupExistentePerguntaAntes()
{
    ProgramFolder pf;
    algunsDados(pf);
    QTemporaryDir destino;
    const QString copia = destino.path() + QStringLiteral("/DADOS.MDB");
    QFile velho(copia);
    QVERIFY(velho.open(QIODevice::WriteOnly));
    velho.write("o backup da semana passada");
    velho.close();
    QCOMPARE(fazBackup(destino.path(), {ui::Answer::No}),
             (QStringList{QStringLiteral("Já existe um Backup (%1) nesta pasta. Deseja substituí-lo pelo Backup de agora ?")
                              .arg(copia),
                          QStringLiteral("O Backup não foi efetuado !")}));
    QVERIFY(velho.open(QIODevice::ReadOnly));
    QCOMPARE(velho.readAll(), QByteArray("o backup da semana passada"));
    velho.close();
    // Enter keeps the old backup: "Não" is the default.
    {
        MessageRecorder msgs;
        Pasta escolha(destino.path());
        abre(QStringLiteral("frmBackup"), [](QDialog *d) {
            clica(d, QStringLiteral("cmdSelecionaPasta"));
            clica(d, QStringLiteral("cmdBackup"));
            clica(d, QStringLiteral("cmdCancela"));
        });
        QCOMPARE(msgs.messages().first().answer, ui::Answer::No);
    }
    QCOMPARE(fazBackup(destino.path(), {ui::Answer::Yes}).last(), QStringLiteral("Backup efetuado com sucesso !"));
    QCOMPARE(arquivos::tabelas(copia).value(QStringLiteral("clientes")),
             arquivos::tabelas(pf.dataFile()).value(QStringLiteral("clientes")));
}

void TstBackup::pastaInexistente()
{
    ProgramFolder pf;
    pf.exec(QStringLiteral("update parametros set backup = '/nao/existe/pendrive'"));
    MessageRecorder msgs;
    abre(QStringLiteral("frmBackup"), [](QDialog *d) {
        QCOMPARE(texto(d, QStringLiteral("txtPastaDestino")), QStringLiteral("/nao/existe/pendrive"));
        clica(d, QStringLiteral("cmdBackup"));
        clica(d, QStringLiteral("cmdCancela"));
    });
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("A pasta /nao/existe/pendrive não foi encontrada.\n\nO Backup não foi efetuado !")});
    QCOMPARE(pf.scalar(QStringLiteral("select backup from parametros")).toString(), QStringLiteral("/nao/existe/pendrive"));
}

void TstBackup::pastaDoProprioArquivo()
{
    // No question about replacing "a backup" that is the data file itself.
    ProgramFolder pf;
    algunsDados(pf);
    pf.exec(QStringLiteral("update parametros set backup = null"));
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    const QStringList msgs = fazBackup(pf.path(), {ui::Answer::Yes});
    QCOMPARE(msgs, QStringList{QStringLiteral("A pasta escolhida é a pasta do próprio arquivo de dados; escolha outra pasta "
                                              "para o Backup.\n\nO Backup não foi efetuado !")});
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QVERIFY(pf.scalar(QStringLiteral("select backup from parametros")).isNull());
}

// The stored folder could not be read when the window opened: the copy is
// made, but a folder stored since (by another workstation) is never written
// over without being compared.
void TstBackup::pastaNaoLidaNaoEhGravadaPorCima()
{
    ProgramFolder pf;
    algunsDados(pf);
    pf.exec(QStringLiteral("alter table parametros rename to parametros_fora"));
    QTemporaryDir destino;
    MessageRecorder msgs;
    Pasta escolha(destino.path());
    abre(QStringLiteral("frmBackup"), [&pf](QDialog *d) {
        pf.exec(QStringLiteral("alter table parametros_fora rename to parametros"));
        pf.exec(QStringLiteral("update parametros set backup = '/outra/estacao'"));
        clica(d, QStringLiteral("cmdSelecionaPasta"));
        clica(d, QStringLiteral("cmdBackup"));
        clica(d, QStringLiteral("cmdCancela"));
    });
    QCOMPARE(pf.scalar(QStringLiteral("select backup from parametros")).toString(), QStringLiteral("/outra/estacao"));
    QVERIFY(QFileInfo::exists(destino.path() + QStringLiteral("/DADOS.MDB")));
    const QStringList textos = msgs.texts();
    QVERIFY2(textos.contains(QStringLiteral("Backup efetuado com sucesso !")), qPrintable(textos.join('|')));
    QVERIFY2(textos.last().startsWith(QStringLiteral("A pasta do Backup não pôde ser guardada no arquivo de dados.")),
             qPrintable(textos.join('|')));
}

void TstBackup::copiaArquivoEmUso()
{
    // Another station is in the middle of a save: the copy holds what was
    // saved, whole, and none of the unsaved rows.
    ProgramFolder pf;
    algunsDados(pf);
    const auto salvos = arquivos::tabelas(pf.dataFile());
    db::Connection outra(pf.dataFile());
    db::Transaction gravando(outra);
    QVERIFY(gravando.ok());
    QVERIFY(outra.exec(QStringLiteral("insert into clientes (nome) values ('AINDA NÃO SALVO')")));
    QTemporaryDir destino;
    const QString copia = destino.path() + QStringLiteral("/DADOS.MDB");
    QString erro;
    QVERIFY2(db::backupFile(pf.dataFile(), copia, &erro), qPrintable(erro));
    gravando.rollback();
    QVERIFY(db::checkIntegrity(copia));
    QCOMPARE(arquivos::tabelas(copia), salvos);
}

void TstBackup::restauracaoRecusaArquivoQueNaoEhDeDados_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("texto") << QStringLiteral("texto") << QStringLiteral("não pode ser lido: o arquivo não é um arquivo de dados.");
    QTest::newRow("vazio") << QStringLiteral("vazio") << QStringLiteral("está vazio.");
    QTest::newRow("outro banco") << QStringLiteral("outro") << QStringLiteral("não é um arquivo de dados: não tem a tabela parametros.");
    QTest::newRow("versão anterior") << QStringLiteral("2.15")
                                     << QStringLiteral("não é um arquivo de dados desta versão: a tabela clientes não tem a coluna nomeordem. "
                                                       "É um arquivo da versão 2.15: atualize-o com o Quorel antes de usá-lo.");
    QTest::newRow("danificado") << QStringLiteral("danificado") << QStringLiteral("");
    QTest::newRow("64 bytes danificados") << QStringLiteral("danificado 64") << QStringLiteral("");
    // A data file of this version carrying what is not the program's own.
    const QString estranho = QStringLiteral("não tem a estrutura de um arquivo de dados deste Dalmor: ");
    QTest::newRow("gatilho") << QStringLiteral("create trigger apaga after insert on comissoes begin delete from clientes; end")
                             << estranho + QStringLiteral("ele tem o gatilho apaga, que não é do Dalmor.");
    QTest::newRow("consulta") << QStringLiteral("create view todos as select * from clientes")
                              << estranho + QStringLiteral("ele tem a consulta todos, que não é do Dalmor.");
    QTest::newRow("tabela") << QStringLiteral("create table agenda (nome text)")
                            << estranho + QStringLiteral("ele tem a tabela agenda, que não é do Dalmor.");
    QTest::newRow("coluna") << QStringLiteral("alter table clientes add column apelido text")
                            << estranho + QStringLiteral("ele tem a coluna clientes.apelido, que não é do Dalmor.");
    QTest::newRow("índice") << QStringLiteral("create index x on clientes (cidade)")
                            << estranho + QStringLiteral("ele tem o índice clientes (cidade), que não é do Dalmor.");
    QTest::newRow("índice único") << QStringLiteral("create unique index ix_clientes_cpf_nome on clientes (cpf, nome)")
                                  << estranho + QStringLiteral("ele tem o índice clientes (cpf,nome), que não é do Dalmor.");
    const QString nova = QStringLiteral("é da versão 2.17, mais nova que a deste Dalmor (2.16): é preciso um Dalmor "
                                        "mais novo para usá-lo.");
    QTest::newRow("versão nova") << QStringLiteral("update parametros set versao = '2.17'") << nova;
    // Its new table is there because it is newer: the version is the reason.
    QTest::newRow("versão nova com tabela nova")
        << QStringLiteral("update parametros set versao = '2.17'\ncreate table contratos (numero text)") << nova;
    // Its pages would read as garbage to every connection open on the data file.
    QTest::newRow("outra codificação") << QStringLiteral("utf16")
                                       << QStringLiteral("grava os textos em UTF-16le, e o arquivo de dados em uso em UTF-8: "
                                                         "ele não pode ser restaurado");
}

void TstBackup::restauracaoRecusaArquivoQueNaoEhDeDados()
{
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    ProgramFolder pf;
    algunsDados(pf);
    QTemporaryDir pasta;
    const QString falso = pasta.path() + QStringLiteral("/DADOS.MDB");
    if (tipo == QLatin1String("2.15")) {
        QVERIFY(db::Schema::shipped().createDataFile(falso, QStringLiteral("2.15")));
    } else if (tipo == QLatin1String("outro")) {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        d.setDatabaseName(falso);
        QVERIFY(d.open());
        QSqlQuery(d).exec(QStringLiteral("create table agenda (nome text)"));
        d.close();
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    } else if (tipo == QLatin1String("danificado 64")) {
        QVERIFY(db::backupFile(pf.dataFile(), falso));
        arquivos::estragaTabela(falso, QStringLiteral("clientes"));
    } else if (tipo.contains(u' ')) {
        QVERIFY(db::backupFile(pf.dataFile(), falso));
        db::Connection c(falso);
        for (const QString &sql : tipo.split(u'\n'))
            QVERIFY2(c.exec(sql), qPrintable(c.lastError()));
    } else if (tipo == QLatin1String("utf16")) {
        // A whole data file of this version, its texts in UTF-16.
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(falso).constData(), &h), SQLITE_OK);
        QStringList sqls{QStringLiteral("pragma encoding = 'UTF-16le'")};
        sqls += db::Schema::shipped().createStatements(db::Schema::currentVersion());
        sqls += QStringLiteral("insert into parametros (versao) values ('%1')").arg(db::Schema::currentVersion());
        sqls += QStringLiteral("insert into clientes (nome) values ('DO BACKUP')");
        for (const QString &sql : std::as_const(sqls))
            QVERIFY2(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK, sqlite3_errmsg(h));
        sqlite3_close(h);
    } else if (tipo == QLatin1String("danificado")) {
        // A backup whose middle pages were overwritten.
        QVERIFY(QFile::copy(pf.dataFile(), falso));
        QFile f(falso);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(8192, '\xA5'));
    } else {
        QFile f(falso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (tipo == QLatin1String("texto"))
            f.write("Lista de compras: pão, leite, café.\n");
    }
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    const QStringList msgs = restaura(falso);
    // The question, then the reason alone.
    QCOMPARE(msgs.size(), 2);
    QVERIFY2(msgs.at(1).contains(motivo), qPrintable(msgs.at(1)));
    QVERIFY(msgs.at(1).endsWith(QStringLiteral("A restauração não foi efetuada. O arquivo de dados em uso não foi alterado.")));
    // A damaged backup is named as the user chose it, never by its copy, which is gone.
    if (tipo.startsWith(QLatin1String("danificado")))
        QVERIFY2(msgs.at(1).startsWith(QStringLiteral("O arquivo %1 está danificado.").arg(QDir::toNativeSeparators(falso))),
                 qPrintable(msgs.at(1)));
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
}

// A backup an earlier Dalmor made of a file of this version: it lacked one
// of the program's indexes and had one no query uses now. It is restored,
// and the data file takes this program's indexes.
void TstBackup::restauracaoDeBackupDeDalmorAnterior()
{
    ProgramFolder pf;
    const QStringList proprios = indicesDoArquivo(pf.dataFile());
    QTemporaryDir pasta;
    const QString anterior = pasta.path() + QStringLiteral("/DADOS.MDB");
    QVERIFY(db::backupFile(pf.dataFile(), anterior));
    {
        db::Connection c(anterior);
        QVERIFY(c.exec(QStringLiteral("drop index ix_produtores_nome")));
        QVERIFY(c.exec(QStringLiteral("create index ix_comissoes_dtpaga_dtrecebe on comissoes (dtpaga, dtrecebe)")));
        QVERIFY(c.exec(QStringLiteral("insert into clientes (nome, nomeordem) values ('DO BACKUP', 'do backup')")));
    }
    const QStringList msgs = restaura(anterior);
    QVERIFY2(msgs.last().startsWith(QStringLiteral("Restauração efetuada com sucesso !")), qPrintable(msgs.join(u'|')));
    QCOMPARE(pf.scalar(QStringLiteral("select nome from clientes")).toString(), QStringLiteral("DO BACKUP"));
    QCOMPARE(indicesDoArquivo(pf.dataFile()), proprios);
    QVERIFY(db::checkIntegrity(pf.dataFile()));
}

void TstBackup::restauracaoNaoRespondidaNaoMexe()
{
    ProgramFolder pf;
    QTemporaryDir destino;
    QCOMPARE(fazBackup(destino.path()).last(), QStringLiteral("Backup efetuado com sucesso !"));
    algunsDados(pf);
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    const QStringList msgs = restaura(destino.path() + QStringLiteral("/DADOS.MDB"), ui::Answer::No);
    QCOMPARE(msgs.last(), QStringLiteral("Restauração não foi efetuada !"));
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
}

void TstBackup::restauracaoReabreConexoesDoPrograma()
{
    ProgramFolder pf;
    QTemporaryDir destino;
    fazBackup(destino.path());
    algunsDados(pf);
    // A connection of the program open across the restore goes on, on the
    // restored file.
    db::Connection aberta(pf.dataFile());
    QCOMPARE(aberta.scalar(QStringLiteral("select count(*) from clientes")).toInt(), 1);
    QVERIFY(restaura(destino.path() + QStringLiteral("/DADOS.MDB")).last().startsWith(
        QStringLiteral("Restauração efetuada com sucesso !")));
    QCOMPARE(aberta.scalar(QStringLiteral("select count(*) from clientes")).toInt(), 0);
    QCOMPARE(aberta.scalar(QStringLiteral("select fold('Álvaro')")).toString(), QStringLiteral("alvaro"));
    QVERIFY(aberta.exec(QStringLiteral("insert into clientes (nome) values ('DEPOIS')")));
    QCOMPARE(pf.scalar(QStringLiteral("select nome from clientes")).toString(), QStringLiteral("DEPOIS"));
}

void TstBackup::restauracaoGuardaOConteudoSubstituido()
{
    // A wrong backup chosen by mistake loses nothing: the content it
    // replaced is kept beside the data file, under a dated name the
    // message gives, with the data file's permissions.
    ProgramFolder pf;
    QTemporaryDir destino;
    fazBackup(destino.path());
    algunsDados(pf);
    const auto substituido = arquivos::tabelas(pf.dataFile());
    // The header's change counter: other stations keep their cached pages
    // while it is one they saw, so the restored content must come above it.
    auto contador = [&pf] {
        QFile f(pf.dataFile());
        f.open(QIODevice::ReadOnly);
        const QByteArray h = f.read(28);
        return (quint32(uchar(h[24])) << 24) | (quint32(uchar(h[25])) << 16) | (quint32(uchar(h[26])) << 8) | uchar(h[27]);
    };
    const quint32 antes = contador();
    const QStringList msgs = restaura(destino.path() + QStringLiteral("/DADOS.MDB"));
    QVERIFY2(contador() > antes, qPrintable(QStringLiteral("%1 -> %2").arg(antes).arg(contador())));
    const QStringList novos = QDir(pf.path()).entryList(QDir::Files).filter(QStringLiteral("-antes-da-restauracao-"));
    QCOMPARE(novos.size(), 1);
    const QString guardado = pf.path() + QLatin1Char('/') + novos.first();
    QVERIFY2(QRegularExpression(QStringLiteral("^DADOS-antes-da-restauracao-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.MDB$"))
                 .match(novos.first())
                 .hasMatch(),
             qPrintable(novos.first()));
    QCOMPARE(msgs.last(), QStringLiteral("Restauração efetuada com sucesso !\n\nO arquivo de dados como estava antes da "
                                         "restauração foi guardado em %1.")
                              .arg(guardado));
    QCOMPARE(arquivos::tabelas(guardado), substituido);
    QCOMPARE(QFile::permissions(guardado), QFile::permissions(pf.dataFile()));
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes")).toInt(), 0);
    // A second restore keeps its own copy beside the first.
    restaura(destino.path() + QStringLiteral("/DADOS.MDB"));
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files).filter(QStringLiteral("-antes-da-restauracao-")).size(), 2);
}

void TstBackup::restauracaoDeCaminhoDigitado_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("restaura");
    QTest::newRow("o arquivo") << "<copia>" << true;
    QTest::newRow("a pasta do backup") << "<pasta>" << true;
    QTest::newRow("arquivo que não existe") << "<pasta>/NADA.MDB" << false;
}

void TstBackup::restauracaoDeCaminhoDigitado()
{
    // A path typed in the box, never chosen in the dialog, is used when it
    // names a file (or the folder of a backup).
    QFETCH(QString, digitado);
    QFETCH(bool, restaura);
    ProgramFolder pf;
    QTemporaryDir destino;
    pf.exec(QStringLiteral("update parametros set backup = null"));
    QVERIFY(db::backupFile(pf.dataFile(), destino.path() + QStringLiteral("/DADOS.MDB")));
    algunsDados(pf);
    digitado.replace(QStringLiteral("<copia>"), destino.path() + QStringLiteral("/DADOS.MDB"));
    digitado.replace(QStringLiteral("<pasta>"), destino.path());
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    abre(QStringLiteral("frmRestore"), [&](QDialog *d) {
        QCOMPARE(texto(d, QStringLiteral("txtPastaDestino")), NaoSelecionado);
        auto *caixa = child<QLineEdit>(d, QStringLiteral("txtPastaDestino"));
        caixa->selectAll();
        QTest::keyClicks(caixa, digitado);
        clica(d, QStringLiteral("cmdRestore"));
        // Refused, the window stays for another choice.
        QCOMPARE(d->isVisible(), !restaura);
        if (d->isVisible())
            clica(d, QStringLiteral("cmdCancela"));
    });
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes")).toInt(), restaura ? 0 : 1);
    if (restaura)
        QVERIFY(msgs.last().text.startsWith(QStringLiteral("Restauração efetuada com sucesso !")));
    else
        QVERIFY2(msgs.texts().join(u'|').contains(QStringLiteral("não foi encontrado")), qPrintable(msgs.texts().join(u'|')));
}

void TstBackup::restauracaoSobreArquivoEstragado()
{
    // The current file no longer opens (and a crashed writer left its
    // journal): the backup takes its place all the same, whole.
    ProgramFolder pf;
    algunsDados(pf);
    QTemporaryDir destino;
    const QString copia = destino.path() + QStringLiteral("/DADOS.MDB");
    QVERIFY(db::backupFile(pf.dataFile(), copia));
    for (const QString &arquivo : {pf.dataFile(), pf.dataFile() + QStringLiteral("-journal")}) {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, '\x33'));
    }
    QString erro;
    QVERIFY2(db::restoreFile(copia, pf.dataFile(), &erro), qPrintable(erro));
    QVERIFY(!QFileInfo::exists(pf.dataFile() + QStringLiteral("-journal")));
    QVERIFY(db::isDataFile(pf.dataFile()));
    QCOMPARE(arquivos::tabelas(pf.dataFile()), arquivos::tabelas(copia));
}

void TstBackup::restauracaoComArquivoEmUso()
{
    // Another station is in the middle of a save: the restore waits, then
    // gives up, and that save goes on into the same file.
    ProgramFolder pf;
    QTemporaryDir destino;
    fazBackup(destino.path());
    algunsDados(pf);
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    arquivos::OutraEstacaoGravando outra(pf.dataFile());
    QVERIFY(outra.ok());
    const QStringList msgs = restaura(destino.path() + QStringLiteral("/DADOS.MDB"));
    QCOMPARE(msgs.size(), 2);
    QVERIFY2(msgs.at(1).contains(QStringLiteral("em uso por outra estação")), qPrintable(msgs.at(1)));
    QVERIFY(msgs.at(1).endsWith(QStringLiteral("O arquivo de dados em uso não foi alterado.")));
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QVERIFY(!QFileInfo::exists(pf.dataFile() + QStringLiteral(".novo")));
    QVERIFY(outra.salva());
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes where nome = 'SALVO DEPOIS'")).toInt(), 1);
}

void TstBackup::outraEstacaoRestaurandoOuCompactando_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::newRow("restauração sobre arquivo estragado") << QStringLiteral("restauração sobre arquivo estragado");
    QTest::newRow("restauração") << QStringLiteral("restauração");
    QTest::newRow("compactação") << QStringLiteral("compactação");
    QTest::newRow("limpeza no início") << QStringLiteral("início");
}

void TstBackup::outraEstacaoRestaurandoOuCompactando()
{
    // Another station holds the claim on the file for its restore or
    // compaction, whatever lock the engine gives on it: this one's is
    // refused as the file in use, and its clearing of leftovers removes
    // nothing; the other's files stay as they are. Once it is done, the
    // same operation goes through and clears what it left.
    QFETCH(QString, operacao);
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = copiaDiferente(pf, destino, 50);
    // The window says it cannot read a damaged file as it opens.
    const bool estragado = operacao == QStringLiteral("restauração sobre arquivo estragado");
    if (estragado)
        estraga(pf);
    const auto faz = [&] {
        if (operacao.startsWith(QStringLiteral("restauração")))
            return restaura(copia, ui::Answer::Yes, estragado ? 1 : 0);
        MessageRecorder msgs;
        if (operacao == QStringLiteral("início")) {
            frmPrincipal w;
            [&] { QVERIFY(w.carrega(pf.path())); }();
            return msgs.texts();
        }
        msgs.answer(ui::Answer::Yes);
        abre(QStringLiteral("frmCompactarArquivo"), [](QDialog *d) {
            clica(d, QStringLiteral("cmdConfirma"));
            if (d->isVisible())
                clica(d, QStringLiteral("cmdCancela"));
        });
        return msgs.texts();
    };
    {
        db::WholeFileClaim outra(pf.dataFile());
        QVERIFY(outra.held());
        feitosPelaOutra(pf);
        const auto antes = pastaInteira(pf.path());
        const QStringList msgs = faz();
        QCOMPARE(pastaInteira(pf.path()), antes);
        if (operacao != QStringLiteral("início")) {
            QCOMPARE(msgs.size(), estragado ? 3 : 2);
            QVERIFY2(msgs.last().contains(QStringLiteral("em uso por outra estação")), qPrintable(msgs.last()));
            QVERIFY2(msgs.last().endsWith(QStringLiteral("não foi alterado.")), qPrintable(msgs.last()));
        }
    }
    const QStringList msgs = faz();
    if (operacao != QStringLiteral("início"))
        QVERIFY2(msgs.last().contains(QStringLiteral("sucesso")), qPrintable(msgs.join(u'|')));
    QVERIFY(QDir(pf.path()).entryList(QDir::Files).filter(QStringLiteral(".novo")).isEmpty());
    QVERIFY(!QFileInfo::exists(pf.path() + QStringLiteral("/dadostemp.mdb")));
}

void TstBackup::arquivoPostoEnquantoEspera_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("quando");
    QTest::addColumn<bool>("semRenomeacaoExclusiva"); // neither renameat2's flag nor links
    QTest::newRow("restauração, enquanto espera a vez") << "restauração" << "espera" << false;
    QTest::newRow("restauração, com a cópia já conferida") << "restauração" << "conferida" << false;
    QTest::newRow("restauração, conferida, disco sem renomeação exclusiva") << "restauração" << "conferida" << true;
    QTest::newRow("compactação, enquanto espera a vez") << "compactação" << "espera" << false;
}

void TstBackup::arquivoPostoEnquantoEspera()
{
    // There is no data file when the operation begins. Another station puts
    // one in place and saves into it while this one waits for its turn on
    // the file (or, holding no claim, just before the restored copy would
    // take the name): what it saved is never lost. A restore keeps it in
    // its copy of the content replaced; a compaction compacts it.
    QFETCH(QString, operacao);
    QFETCH(QString, quando);
    QFETCH(bool, semRenomeacaoExclusiva);
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = copiaDiferente(pf, destino, 50);
    if (semRenomeacaoExclusiva)
        db::fileCallHook() = [](db::FileCall) { return ENOSYS; };
    const QString deles = pf.path() + QStringLiteral("/deles");
    QVERIFY(std::rename(QFile::encodeName(pf.dataFile()).constData(), QFile::encodeName(deles).constData()) == 0);
    bool posto = false;
    const auto poeESalva = [&] {
        if (posto)
            return;
        posto = std::rename(QFile::encodeName(deles).constData(), QFile::encodeName(pf.dataFile()).constData()) == 0;
        db::Connection c(pf.dataFile());
        posto = posto && c.exec(QStringLiteral("insert into clientes (nome) values ('SALVO ENQUANTO ESPERAVA')"));
    };
    std::optional<db::WholeFileClaim> outra;
    if (quando == QLatin1String("espera")) {
        outra.emplace(pf.dataFile());
        QVERIFY(outra->held());
    }
    int tentativas = 0;
    const NaVez vez([&] {
        if (!outra)
            return;
        if (++tentativas == 1)
            poeESalva();
        else
            outra.reset();
    });
    db::fileStageHook() = [&](db::FileStage s) {
        if (quando == QLatin1String("conferida") && s == db::FileStage::Checked)
            poeESalva();
    };
    QString erro;
    QString guardado;
    const bool feita = operacao == QStringLiteral("restauração")
        ? db::restoreFile(copia, pf.dataFile(), &erro, &guardado)
        : db::compactFile(pf.dataFile(), pf.path() + Rotinas::wc_arquivo_temp, &erro);
    db::fileStageHook() = nullptr;
    db::fileCallHook() = nullptr;
    QVERIFY(posto);
    QVERIFY2(feita, qPrintable(erro));
    const QString salvo = QStringLiteral("select count(*) from clientes where nome = 'SALVO ENQUANTO ESPERAVA'");
    if (operacao == QStringLiteral("compactação")) {
        QCOMPARE(pf.scalar(salvo).toInt(), 1);
        return;
    }
    QVERIFY2(QRegularExpression(QStringLiteral("/DADOS-antes-da-restauracao-[-\\d]+\\.MDB$")).match(guardado).hasMatch(),
             qPrintable(guardado));
    db::Connection c(guardado);
    QCOMPARE(c.scalar(salvo).toInt(), 1);
    QCOMPARE(arquivos::tabelas(pf.dataFile()), arquivos::tabelas(copia));
}

void TstBackup::limpezaOlhaOArquivoDepoisDaVez()
{
    // The clearing of leftovers looks at the data file only once it holds
    // the claim. A file put under the data file's name as it begins (by
    // another station's restore of a damaged file) and in the middle of a
    // save keeps that save's journal and the files the others made.
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = copiaDiferente(pf, destino, 50);
    const QString posto = pf.path() + QStringLiteral("/posto");
    QVERIFY(QFile::copy(copia, posto));
    std::optional<arquivos::OutraEstacaoGravando> outra;
    QStringList antes;
    {
        const NaVez vez([&] {
            if (outra)
                return;
            std::rename(QFile::encodeName(posto).constData(), QFile::encodeName(pf.dataFile()).constData());
            outra.emplace(pf.dataFile());
            feitosPelaOutra(pf);
            antes = pastaInteira(pf.path());
        });
        db::clearLeftovers(pf.dataFile(), pf.path() + Rotinas::wc_arquivo_temp);
    }
    QVERIFY(outra && outra->ok());
    QVERIFY(QFileInfo::exists(pf.dataFile() + QStringLiteral("-journal")));
    QCOMPARE(pastaInteira(pf.path()), antes);
    QVERIFY(outra->salva());
    QCOMPARE(pf.scalar(QStringLiteral("select count(*) from clientes where nome = 'SALVO DEPOIS'")).toInt(), 1);
}

void TstBackup::novoDeOutroNaoEhPostoNoLugar()
{
    // A station that does not ask for the claim puts its own new file under
    // the name of this restore's, after it was proven: it is not renamed
    // over the data file, nor removed, and no success is told.
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = copiaDiferente(pf, destino, 50);
    estraga(pf);
    const QByteArray estragado = arquivos::resumo(pf.dataFile());
    const QString novo = pf.dataFile() + QStringLiteral(".novo");
    bool trocado = false;
    db::fileStageHook() = [&](db::FileStage s) {
        if (s != db::FileStage::Checked || trocado)
            return;
        trocado = true;
        const QString outro = pf.path() + QStringLiteral("/outro");
        QFile f(outro);
        const bool escrito = f.open(QIODevice::WriteOnly) && f.write("da outra estação") > 0;
        f.close();
        if (escrito && std::rename(QFile::encodeName(outro).constData(), QFile::encodeName(novo).constData()) == 0)
            return;
        qFatal("cannot put the other station's file in place");
    };
    QString erro;
    const bool feita = db::restoreFile(copia, pf.dataFile(), &erro);
    db::fileStageHook() = nullptr;
    QVERIFY(trocado);
    QVERIFY(!feita);
    QVERIFY2(erro.contains(QStringLiteral("em uso por outra estação")), qPrintable(erro));
    QCOMPARE(arquivos::resumo(pf.dataFile()), estragado);
    QFile f(novo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("da outra estação"));
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), (QStringList{QStringLiteral("DADOS.MDB"), QStringLiteral("DADOS.MDB.novo")}));
}

void TstBackup::morteNoMeioNaoEstragaOArquivo_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("vez");
    for (const char *op : {"restauração", "backup"}) {
        QTest::addRow("%s copiando", op) << op << int(db::FileStage::Copying) << 1;
        QTest::addRow("%s copiado", op) << op << int(db::FileStage::Copied) << 1;
        QTest::addRow("%s conferido", op) << op << int(db::FileStage::Checked) << 1;
    }
    QTest::addRow("restauração gravando no arquivo") << "restauração" << int(db::FileStage::Writing) << 1;
}

void TstBackup::morteNoMeioNaoEstragaOArquivo()
{
    QFETCH(QString, operacao);
    QFETCH(int, etapa);
    QFETCH(int, vez);
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = destino.path() + QStringLiteral("/DADOS.MDB");
    arquivos::enche(pf.dataFile(), 4000);
    QString erro;
    QVERIFY2(db::backupFile(pf.dataFile(), copia, &erro), qPrintable(erro));
    // The two files differ, so a half-done swap would show.
    pf.exec(QStringLiteral("delete from clientes where codigo % 2 = 0"));
    const bool restauracao = operacao == QStringLiteral("restauração");
    const QString alvo = restauracao ? pf.dataFile() : copia;
    const QByteArray antes = arquivos::resumo(alvo);
    const auto tabelas = arquivos::tabelas(alvo);
    QVERIFY(arquivos::mortoNoMeio(db::FileStage(etapa), vez, [&] {
        if (restauracao)
            db::restoreFile(copia, pf.dataFile());
        else
            db::backupFile(pf.dataFile(), copia);
    }));
    // It died with its new file half made or not yet in place, or while
    // writing it into the data file (whose journal the next reader plays back).
    QVERIFY(QFileInfo::exists(alvo + QStringLiteral(".novo")));
    if (db::FileStage(etapa) != db::FileStage::Writing)
        QCOMPARE(arquivos::resumo(alvo), antes);
    QVERIFY(db::checkIntegrity(alvo));
    QCOMPARE(arquivos::tabelas(alvo), tabelas);
    // The next run clears what the killed one left and finishes.
    QVERIFY(restauracao ? db::restoreFile(copia, pf.dataFile(), &erro) : db::backupFile(pf.dataFile(), copia, &erro));
    QCOMPARE(arquivos::tabelas(pf.dataFile()), arquivos::tabelas(copia));
}

void TstBackup::restauracaoDeArquivoDanificado_data()
{
    QTest::addColumn<QString>("dano");
    QTest::newRow("página de clientes zerada") << QStringLiteral("clientes");
    QTest::newRow("página de comissões estragada") << QStringLiteral("comissoes");
    QTest::newRow("64 bytes de uma página") << QStringLiteral("64 bytes");
    QTest::newRow("cortado ao meio") << QStringLiteral("cortado");
    QTest::newRow("trocado por texto") << QStringLiteral("texto");
}

void TstBackup::restauracaoDeArquivoDanificado()
{
    // The file the lists call damaged is the one a restore exists for: it
    // is kept as it was, under a name that says so, and the backup takes
    // its place.
    QFETCH(QString, dano);
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = copiaDiferente(pf, destino, 600);
    QVERIFY(QFile::setPermissions(pf.dataFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    if (dano == QLatin1String("cortado") || dano == QLatin1String("texto")) {
        QFile f(pf.dataFile());
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (dano == QLatin1String("cortado")) {
            QVERIFY(f.resize(f.size() / 2));
        } else {
            QVERIFY(f.resize(0));
            f.write("Lista de compras: pão, leite, café.\n");
        }
    } else if (dano == QLatin1String("64 bytes")) {
        arquivos::estragaTabela(pf.dataFile(), QStringLiteral("clientes"));
    } else {
        const int raiz = pf.scalar(QStringLiteral("select rootpage from sqlite_master where name = '%1'").arg(dano)).toInt();
        arquivos::estragaPagina(pf.dataFile(), raiz, dano == QLatin1String("clientes") ? '\0' : '\xA5');
    }
    QVERIFY(!db::checkIntegrity(pf.dataFile()));
    const QByteArray estragado = arquivos::resumo(pf.dataFile());
    QString erro;
    QString guardado;
    QVERIFY2(db::restoreFile(copia, pf.dataFile(), &erro, &guardado), qPrintable(erro));
    const QStringList guardados = QDir(pf.path()).entryList(QDir::Files).filter(QStringLiteral("-danificado-antes-da-restauracao-"));
    QCOMPARE(guardados.size(), 1);
    QCOMPARE(guardado, pf.path() + QLatin1Char('/') + guardados.first());
    QCOMPARE(arquivos::resumo(guardado), estragado);
    QCOMPARE(QFile::permissions(guardado), QFile::permissions(pf.dataFile()));
    QVERIFY(db::checkIntegrity(pf.dataFile()));
    QCOMPARE(arquivos::tabelas(pf.dataFile()), arquivos::tabelas(copia));
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), (QStringList{guardados.first(), QStringLiteral("DADOS.MDB")}));
}

void TstBackup::provaOArquivoInteiro()
{
    // Two tables on one page: each table alone reads whole, the file does
    // not. Such a file is never taken for a good copy.
    ProgramFolder pf;
    algunsDados(pf);
    {
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(pf.dataFile()).constData(), &h), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h,
                              "pragma writable_schema = on; "
                              "update sqlite_master set rootpage = (select rootpage from sqlite_master where name = 'clientes') "
                              "where name = 'comissoes'",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(h);
    }
    QString erro;
    QVERIFY(!db::checkCopy(pf.dataFile(), &erro));
    QVERIFY2(erro.endsWith(QStringLiteral("está danificado.")), qPrintable(erro));
    QTemporaryDir destino;
    const QString copia = destino.path() + QStringLiteral("/DADOS.MDB");
    // The copy fails as the file does: the fault is the data file's.
    bool danificado = false;
    QVERIFY(!db::backupFile(pf.dataFile(), copia, &erro, {}, &danificado));
    QVERIFY(danificado);
    QVERIFY2(erro.startsWith(QStringLiteral("O arquivo de dados em uso (%1) está danificado")
                                 .arg(QDir::toNativeSeparators(pf.dataFile()))),
             qPrintable(erro));
    QVERIFY(QDir(destino.path()).isEmpty());
    // Nor restored over a good data file.
    QVERIFY(QFile::copy(pf.dataFile(), copia));
    ProgramFolder outro;
    const QByteArray antes = arquivos::resumo(outro.dataFile());
    QVERIFY(!db::restoreFile(copia, outro.dataFile(), &erro));
    QCOMPARE(arquivos::resumo(outro.dataFile()), antes);
}

// 64 bytes of a page of the data file overwritten; Dalmor opens as usual.
// The backup says the data file in use is damaged, by name, and how to
// mend it; it names no copy, which is gone, and leaves none anywhere.
// The data file in use damaged: the backup names it and advises the one
// way that mends what was found, and writes nothing into it. The advice
// holds: the compaction mends only the file it was advised for.
void TstBackup::backupDeArquivoDanificado_data()
{
    QTest::addColumn<QString>("dano");
    QTest::addColumn<QString>("conselho");
    QTest::addColumn<bool>("compactacaoRefaz");
    QTest::newRow("64 bytes de uma página de comissões") << "comissoes" << "restaure o último Backup." << false;
    QTest::newRow("64 bytes de uma página de clientes") << "clientes" << "restaure o último Backup." << false;
    QTest::newRow("páginas livres perdidas") << "livres" << "faça a Compactação de Arquivos." << true;
}

void TstBackup::backupDeArquivoDanificado()
{
    QFETCH(QString, dano);
    QFETCH(QString, conselho);
    QFETCH(bool, compactacaoRefaz);
    ProgramFolder pf;
    algunsDados(pf);
    arquivos::enche(pf.dataFile(), 600);
    pf.exec(QStringLiteral("delete from clientes where codigo % 3 = 0"));
    QVERIFY(pf.scalar(QStringLiteral("pragma freelist_count")).toInt() > 0);
    const auto linhas = arquivos::tabelas(pf.dataFile());
    if (dano == QLatin1String("livres"))
        arquivos::perdePaginasLivres(pf.dataFile());
    else
        arquivos::estragaTabela(pf.dataFile(), dano);
    QVERIFY(!db::checkIntegrity(pf.dataFile()));
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    QTemporaryDir destino;
    frmPrincipal w;
    MessageRecorder msgs;
    QVERIFY(w.carrega(pf.path()));
    QCOMPARE(msgs.texts(), QStringList());
    Pasta escolha(destino.path());
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        clica(d, QStringLiteral("cmdSelecionaPasta"));
        clica(d, QStringLiteral("cmdBackup"));
        QVERIFY(d->isVisible());
        clica(d, QStringLiteral("cmdCancela"));
    });
    QTest::mouseClick(child<QToolButton>(&w, QStringLiteral("cmdBackup")), Qt::LeftButton);
    QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmBackup")});
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("O arquivo de dados em uso (%1) está danificado: %2\n\nO Backup não "
                                                      "foi efetuado !")
                                           .arg(QDir::toNativeSeparators(pf.dataFile()), conselho)});
    QCOMPARE(msgs.last().icon, ui::Icon::Critical);
    QVERIFY(QDir(destino.path()).isEmpty());
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);

    msgs.clear();
    msgs.answer(ui::Answer::Yes);
    modal.onNext([](QDialog *d) {
        clica(d, QStringLiteral("cmdConfirma"));
        if (d->isVisible())
            clica(d, QStringLiteral("cmdCancela"));
    });
    QVERIFY(janelas::abre(QStringLiteral("frmCompactarArquivo"), nullptr));
    QCOMPARE(msgs.texts().value(1), compactacaoRefaz ? QStringLiteral("Compactação executada com sucesso.")
                                                     : QStringLiteral("O arquivo de dados em uso (%1) está danificado, e a "
                                                                      "compactação não pôde refazê-lo: restaure o último "
                                                                      "Backup.\n\nA compactação não foi executada; o "
                                                                      "arquivo de dados não foi alterado.")
                                                           .arg(QDir::toNativeSeparators(pf.dataFile())));
    if (!compactacaoRefaz) {
        QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
        return;
    }
    QVERIFY(db::checkIntegrity(pf.dataFile()));
    QCOMPARE(arquivos::tabelas(pf.dataFile()), linhas);
}

// A backup that fails writes nothing into the data file, not even the
// folder it was to store. A copy damaged on its way to the disk, the data
// file whole: the fault is the copy's, told without its name, and it is
// removed.
void TstBackup::backupQueFalhaNaoGravaNoArquivo_data()
{
    QTest::addColumn<QString>("falha");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("cancelado") << "cancelado" << "O Backup foi cancelado; nenhuma cópia foi gravada.";
    QTest::newRow("cópia danificada no disco")
        << "cópia danificada" << "A cópia feita não está perfeita: ela ficou danificada ao ser gravada no disco.";
}

void TstBackup::backupQueFalhaNaoGravaNoArquivo()
{
    QFETCH(QString, falha);
    QFETCH(QString, motivo);
    ProgramFolder pf;
    algunsDados(pf);
    arquivos::enche(pf.dataFile(), 3000); // more pages than the copy's first step
    pf.exec(QStringLiteral("update parametros set backup = '/mnt/pendrive'"));
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    QTemporaryDir destino;
    const QString novo = destino.path() + QStringLiteral("/DADOS.MDB.novo");
    const qint64 onde = arquivos::inicioDaTabela(pf.dataFile(), QStringLiteral("clientes")) + 8;
    QStringList msgs;
    {
        Etapas etapas([&](db::FileStage s) {
            if (s == db::FileStage::Copied && falha == QStringLiteral("cópia danificada"))
                arquivos::estraga64(novo, onde);
        });
        ProgressAnswer passos([&](const QString &) { return falha != QLatin1String("cancelado"); });
        msgs = fazBackup(destino.path());
    }
    QCOMPARE(msgs, QStringList{motivo + QStringLiteral("\n\nO Backup não foi efetuado !")});
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QVERIFY(QDir(destino.path()).isEmpty());
}

void TstBackup::erroDeLeituraNaoTrocaOArquivo()
{
    // A read that fails for a moment says nothing of whether other stations
    // use the file: it is not replaced under them.
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = destino.path() + QStringLiteral("/DADOS.MDB");
    QVERIFY(db::backupFile(pf.dataFile(), copia));
    algunsDados(pf);
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    QString erro;
    {
        arquivos::LeituraFalhando falha(pf.dataFile());
        QVERIFY(!db::restoreFile(copia, pf.dataFile(), &erro));
    }
    QVERIFY2(erro.contains(QStringLiteral("não pode ser substituído: houve um erro de leitura ou gravação no disco")),
             qPrintable(erro));
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
}

void TstBackup::temporariosDeUmaMorteSaoApagados_data()
{
    QTest::addColumn<QString>("seguinte");
    QTest::newRow("início") << QStringLiteral("início");
    QTest::newRow("backup") << QStringLiteral("backup");
    QTest::newRow("compactação") << QStringLiteral("compactação");
    QTest::newRow("restauração") << QStringLiteral("restauração");
}

void TstBackup::temporariosDeUmaMorteSaoApagados()
{
    // A restore killed while keeping the replaced content, and a compaction
    // killed while compacting, leave whole copies of the client data: the
    // next start or whole-file operation removes them, and only them.
    QFETCH(QString, seguinte);
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = copiaDiferente(pf, destino, 3000);
    const QString temporario = pf.path() + Rotinas::wc_arquivo_temp;
    // The second proof is the kept content's.
    QVERIFY(arquivos::mortoNoMeio(db::FileStage::Copying, 1, [&] { db::compactFile(pf.dataFile(), temporario); }));
    QVERIFY(arquivos::mortoNoMeio(db::FileStage::Copied, 2, [&] { db::restoreFile(copia, pf.dataFile()); }));
    const QStringList deixados = QDir(pf.path()).entryList(QDir::Files);
    QVERIFY2(deixados.filter(QRegularExpression(QStringLiteral("^DADOS-antes-da-restauracao-.*\\.MDB\\.novo$"))).size() == 1,
             qPrintable(deixados.join(u'|')));
    QVERIFY(deixados.contains(QStringLiteral("DADOS.MDB.novo")));
    QVERIFY(deixados.contains(QStringLiteral("dadostemp.mdb")));
    // The user's own files, named alike, stay.
    const QStringList doUsuario{QStringLiteral("DADOS.MDB.novo.bak"), QStringLiteral("DADOS-antes-da-restauracao-minha.MDB.novo"),
                                QStringLiteral("notas.novo")};
    for (const QString &nome : doUsuario) {
        QFile f(pf.path() + QLatin1Char('/') + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("meu");
    }
    // A write killed as it began leaves a journal whose header it never
    // wrote: nothing to play back, so nobody else removes it.
    {
        QFile journal(pf.dataFile() + QStringLiteral("-journal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(4096, '\0'));
    }
    const auto dados = arquivos::tabelas(pf.dataFile());
    if (seguinte == QStringLiteral("início")) {
        frmPrincipal w;
        QVERIFY(w.carrega(pf.path()));
    } else if (seguinte == QLatin1String("backup")) {
        QTemporaryDir outra;
        QCOMPARE(fazBackup(outra.path()).last(), QStringLiteral("Backup efetuado com sucesso !"));
    } else if (seguinte == QStringLiteral("compactação")) {
        MessageRecorder msgs;
        msgs.answer(ui::Answer::Yes);
        abre(QStringLiteral("frmCompactarArquivo"), [](QDialog *d) { clica(d, QStringLiteral("cmdConfirma")); });
        QCOMPARE(msgs.texts().last(), QStringLiteral("Compactação executada com sucesso."));
    } else {
        QVERIFY(restaura(copia).last().startsWith(QStringLiteral("Restauração efetuada com sucesso !")));
    }
    QStringList ficaram = QDir(pf.path()).entryList(QDir::Files);
    const QStringList guardado = ficaram.filter(QRegularExpression(QStringLiteral("^DADOS-antes-da-restauracao-\\d.*\\.MDB$")));
    QCOMPARE(guardado.size(), seguinte == QStringLiteral("restauração") ? 1 : 0);
    for (const QString &g : guardado)
        ficaram.removeOne(g);
    QStringList esperados = doUsuario + QStringList{QStringLiteral("DADOS.MDB")};
    esperados.sort();
    QCOMPARE(ficaram, esperados);
    if (seguinte != QStringLiteral("restauração"))
        QCOMPARE(arquivos::tabelas(pf.dataFile()).value(QStringLiteral("clientes")), dados.value(QStringLiteral("clientes")));
}

void TstBackup::backupEmPastaDigitada_data()
{
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("pasta que existe") << "<pasta>" << "Backup efetuado com sucesso !";
    QTest::newRow("pasta que existe, com barra") << "<pasta>/" << "Backup efetuado com sucesso !";
    QTest::newRow("pasta que não existe") << "<pasta>/nada"
                                          << "A pasta <pasta>/nada não foi encontrada.\n\nO Backup não foi efetuado !";
}

void TstBackup::backupEmPastaDigitada()
{
    // A folder typed in the box is taken as one chosen in the dialog.
    QFETCH(QString, digitada);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    pf.exec(QStringLiteral("update parametros set backup = null"));
    algunsDados(pf);
    QTemporaryDir destino;
    digitada.replace(QStringLiteral("<pasta>"), destino.path());
    mensagem.replace(QStringLiteral("<pasta>"), destino.path());
    MessageRecorder msgs;
    abre(QStringLiteral("frmBackup"), [&](QDialog *d) {
        QCOMPARE(texto(d, QStringLiteral("txtPastaDestino")), NaoSelecionada);
        auto *caixa = child<QLineEdit>(d, QStringLiteral("txtPastaDestino"));
        caixa->selectAll();
        QTest::keyClicks(caixa, digitada);
        clica(d, QStringLiteral("cmdBackup"));
        clica(d, QStringLiteral("cmdCancela"));
    });
    QCOMPARE(msgs.texts(), QStringList{mensagem});
    const bool feito = mensagem.startsWith(QStringLiteral("Backup efetuado"));
    QCOMPARE(QFileInfo::exists(destino.path() + QStringLiteral("/DADOS.MDB")), feito);
    if (feito) {
        QCOMPARE(arquivos::tabelas(destino.path() + QStringLiteral("/DADOS.MDB")).value(QStringLiteral("clientes")),
                 arquivos::tabelas(pf.dataFile()).value(QStringLiteral("clientes")));
        QCOMPARE(pf.scalar(QStringLiteral("select backup from parametros")).toString(), destino.path());
    } else {
        QVERIFY(pf.scalar(QStringLiteral("select backup from parametros")).isNull());
    }
}

void TstBackup::avisosDasJanelas_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("backup") << "frmBackup"
                            << "Antes de executar o Backup, certifique-se de que nenhum outro usuário da rede esteja usando "
                               "o Dalmor.";
    QTest::newRow("restauração") << "frmRestore"
                                 << "Antes de executar a Restauração de Arquivos, certifique-se de que nenhum outro usuário "
                                    "da rede esteja usando o Dalmor.";
    QTest::newRow("compactação") << "frmCompactarArquivo"
                                 << "Antes de executar a Compactação de Arquivos, certifique-se de que nenhum outro usuário "
                                    "da rede esteja usando o Dalmor.";
}

void TstBackup::avisosDasJanelas()
{
    QFETCH(QString, janela);
    QFETCH(QString, aviso);
    ProgramFolder pf;
    abre(janela, [&](QDialog *d) {
        QCOMPARE(child<QLabel>(d, QStringLiteral("Label1"))->text(), aviso);
        d->reject();
    });
}

void TstBackup::semArquivoNumDiscoSemRenomeacaoExclusiva_data()
{
    QTest::addColumn<int>("renomeia"); // what renameat2 gives
    QTest::addColumn<int>("liga");     // what link gives
    QTest::addColumn<QString>("motivo"); // empty: restored
    QTest::newRow("nenhuma das duas existe") << ENOSYS << ENOSYS << QString();
    QTest::newRow("sem a opção, ligação inválida") << EINVAL << EINVAL << QString();
    QTest::newRow("ligações sem permissão") << ENOSYS << EPERM << QString();
    QTest::newRow("pasta sem permissão") << ENOSYS << EACCES << QStringLiteral("não há permissão para gravar na pasta");
    QTest::newRow("disco só de leitura") << EROFS << 0 << QStringLiteral("só permite leitura");
    QTest::newRow("disco cheio") << ENOSYS << ENOSPC << QStringLiteral("não há espaço livre no disco");
}

void TstBackup::semArquivoNumDiscoSemRenomeacaoExclusiva()
{
    // No data file is left, on a disk whose system has no rename that
    // refuses an existing name, nor links: the copy still goes in place.
    // A real refusal is told by its own cause.
    QFETCH(int, renomeia);
    QFETCH(int, liga);
    QFETCH(QString, motivo);
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = copiaDiferente(pf, destino, 50);
    QVERIFY(QFile::remove(pf.dataFile()));
    QStringList chamadas;
    db::fileCallHook() = [&](db::FileCall c) {
        chamadas << (c == db::FileCall::Link ? QStringLiteral("link") : QStringLiteral("renameat2"));
        return c == db::FileCall::Link ? liga : renomeia;
    };
    const QStringList msgs = restaura(copia, ui::Answer::Yes, 1);
    db::fileCallHook() = nullptr;
    QVERIFY(chamadas.contains(QStringLiteral("renameat2")));
    if (motivo.isEmpty()) {
        QVERIFY2(msgs.last().startsWith(QStringLiteral("Restauração efetuada com sucesso !")), qPrintable(msgs.last()));
        QCOMPARE(arquivos::tabelas(pf.dataFile()), arquivos::tabelas(copia));
        QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
        return;
    }
    QVERIFY2(msgs.last().contains(motivo), qPrintable(msgs.last()));
    QVERIFY2(!msgs.last().contains(QStringLiteral("verifique as permissões")), qPrintable(msgs.last()));
    QVERIFY(!QFileInfo::exists(pf.dataFile()));
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList());
}

void TstBackup::restauracaoCanceladaDeixaOArquivoComoEstava_data()
{
    // "Cancelar" at the first step after the n-th time the restore
    // reaches the stage; the last stage reached before that step.
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("vez");
    QTest::addColumn<int>("durante");
    const int copiando = int(db::FileStage::Copying);
    const int copiado = int(db::FileStage::Copied);
    QTest::newRow("copiando o backup") << copiando << 1 << copiando;
    // Checked: the check itself steps the progress.
    QTest::newRow("conferindo o backup") << copiado << 1 << copiado;
    QTest::newRow("guardando o arquivo em uso") << int(db::FileStage::Checked) << 1 << copiando;
    QTest::newRow("conferindo o arquivo guardado") << copiado << 2 << copiado;
    QTest::newRow("gravando no arquivo em uso") << int(db::FileStage::Writing) << 1 << int(db::FileStage::Writing);
}

void TstBackup::restauracaoCanceladaDeixaOArquivoComoEstava()
{
    QFETCH(int, etapa);
    QFETCH(int, vez);
    QFETCH(int, durante);
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = copiaDiferente(pf, destino, 6000);
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    const QByteArray backup = arquivos::resumo(copia);
    int vista = 0;
    int ultima = -1;
    int ultimaAoCancelar = -1;
    {
        Etapas etapas([&](db::FileStage s) {
            vista += int(s) == etapa ? 1 : 0;
            ultima = int(s);
        });
        ProgressAnswer passos([&](const QString &) {
            if (ultimaAoCancelar < 0 && vista >= vez)
                ultimaAoCancelar = ultima;
            return ultimaAoCancelar < 0;
        });
        const QStringList msgs = restaura(copia);
        QCOMPARE(ultimaAoCancelar, durante);
        QCOMPARE(msgs.size(), 2);
        QCOMPARE(msgs.last(), QStringLiteral("A restauração foi cancelada; o arquivo de dados em uso não foi alterado."));
    }
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
    QCOMPARE(arquivos::resumo(copia), backup);
    QCOMPARE(QDir(destino.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
    // The program goes on: the same restore, not cancelled, brings the backup's rows.
    QVERIFY(restaura(copia).last().startsWith(QStringLiteral("Restauração efetuada com sucesso !")));
    QCOMPARE(arquivos::tabelas(pf.dataFile()), arquivos::tabelas(copia));
}

// Through the real dialog: the wait cursor from the start, the dialog once
// the work has lasted a second, and its "Cancelar" stops the restore.
void TstBackup::restauracaoMostraOProgressoECancela()
{
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = copiaDiferente(pf, destino, 600);
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    bool cursorDeEspera = false;
    db::FileStage ultima = db::FileStage::Writing;
    Etapas etapas([&](db::FileStage s) {
        ultima = s;
        if (s == db::FileStage::Copying && !cursorDeEspera)
            cursorDeEspera = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // The dialog's second passes before the copy is checked.
        if (s == db::FileStage::Copied)
            QThread::msleep(1100);
    });
    QString titulo;
    bool comBarra = false;
    std::optional<db::FileStage> aoClicar;
    QTimer cancela;
    connect(&cancela, &QTimer::timeout, [&] {
        QDialog *d = dialogoDeProgresso();
        if (d && titulo.isEmpty()) {
            titulo = d->windowTitle();
            aoClicar = ultima;
            comBarra = d->findChild<QProgressBar *>(QStringLiteral("barraProgresso"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cancelarProgresso")), Qt::LeftButton);
        }
    });
    cancela.start(20);
    const QStringList msgs = restaura(copia);
    cancela.stop();
    QVERIFY(cursorDeEspera);
    QCOMPARE(titulo, QStringLiteral("Restauração do Backup dos Dados do Dalmor"));
    QVERIFY(comBarra);
    // While the copy was being checked.
    QVERIFY(aoClicar == db::FileStage::Copied);
    QCOMPARE(msgs.last(), QStringLiteral("A restauração foi cancelada; o arquivo de dados em uso não foi alterado."));
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
    QVERIFY(!dialogoDeProgresso());
    QVERIFY(!QApplication::overrideCursor());
}

void TstBackup::copiaCortadaDuranteAConferencia_data()
{
    // The new copy the disk cuts while the restore checks it.
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("cópia do backup") << QStringLiteral("^DADOS\\.MDB\\.novo$");
    // Taken for a damaged data file, it would be kept in its place.
    QTest::newRow("cópia do arquivo guardado") << QStringLiteral("^DADOS-antes-da-restauracao-.*\\.MDB\\.novo$");
}

void TstBackup::copiaCortadaDuranteAConferencia()
{
    // A failing disk or a share dropping takes the end of a new copy while
    // it is being checked: the restore tells a disk error and leaves the
    // data file as it was, with nothing beside it.
    QFETCH(QString, arquivo);
    ProgramFolder pf;
    QTemporaryDir destino;
    const QString copia = copiaDiferente(pf, destino, 3000);
    const QByteArray antes = arquivos::resumo(pf.dataFile());
    const QByteArray backup = arquivos::resumo(copia);
    {
        arquivos::CortadoNaConferencia corte{QRegularExpression(arquivo)};
        // The first step of a check is told just before it begins reading.
        ProgressAnswer passos([&](const QString &) {
            corte.arma();
            return true;
        });
        const QStringList msgs = restaura(copia);
        QVERIFY(corte.cortado());
        QCOMPARE(msgs.size(), 2);
        QVERIFY2(msgs.last().contains(QStringLiteral("não pode ser lid")), qPrintable(msgs.last()));
        QVERIFY2(msgs.last().contains(QStringLiteral("houve um erro de leitura ou gravação no disco.")), qPrintable(msgs.last()));
        QVERIFY2(msgs.last().endsWith(QStringLiteral("A restauração não foi efetuada. O arquivo de dados em uso não foi alterado.")),
                 qPrintable(msgs.last()));
    }
    QCOMPARE(arquivos::resumo(pf.dataFile()), antes);
    QCOMPARE(QDir(pf.path()).entryList(QDir::Files), QStringList{QStringLiteral("DADOS.MDB")});
    QCOMPARE(arquivos::resumo(copia), backup);
    // Once the disk answers again the same restore goes through.
    QVERIFY(restaura(copia).last().startsWith(QStringLiteral("Restauração efetuada com sucesso !")));
    QCOMPARE(arquivos::tabelas(pf.dataFile()), arquivos::tabelas(copia));
}

DALMOR_TEST_MAIN(TstBackup)
#include "tst_backup.moc"
