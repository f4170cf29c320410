/*
 * Checks the upgrade of a data file to version 2.16 by running it on real files in temporary
 * folders. Typically arquivoAntigo builds a file at a chosen earlier version, roda runs the
 * upgrade window's code over its folder and gives back the messages shown, and comoAtual compares
 * the result with a newly created file. Tests of refusals and failures instead compare digests,
 * structures and folder listings from before and after, to show what was left alone. The rows
 * entered by arquivoAntigo are the ones comoAtual expects, so the two must be changed together.
 */
#include "arquivos.h"
#include "support.h"

#include "platform/db/arquivo.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "shell/frmPrincipal.h"
#include "upgrader/frmAtual.h"
#include "upgrader/quorel.h"
#include "upgrader/versoes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/stat.h>
#include <chrono>
#include <thread>

using namespace testsupport;

namespace {

// Starting versions for atualizaCadaVersao. 2.16 is left out because it is the version the steps
// lead to; a file already there is covered by versaoAtualNaoMudaNada.
const QStringList Versoes{"2.10", "2.11", "2.12", "2.13", "2.14", "2.15"};

// Flattens each row to one string with its values joined by '|', so a whole result can be compared
// as a list, as in "1|ana maria|120.5|12.05|0".
QStringList linhas(db::Connection &c, const QString &sql)
{
    QStringList out;
    QSqlQuery q = c.query(sql);
    while (q.next()) {
        QStringList v;
        // A null is spelled out because toString would turn it into an empty string. comoAtual
        // needs the two told apart: "PEDRO||F" has an empty cpf, "<null>|<null>|<null>" has three
        // values never filled in.
        for (int i = 0; i < q.record().count(); ++i)
            v.append(q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out.append(v.join(u'|'));
    }
    return out;
}

// Tables, their columns (name, type, not null, default, key) in order, and
// the indexes with their columns.
QStringList estrutura(const QString &arquivo)
{
    // Tables and indexes are sorted by name, so the order they were created in does not count.
    // Columns are not sorted: a step that adds the right column in another position makes the
    // comparison with a new file fail.
    db::Connection c(arquivo);
    QStringList out;
    for (const QString &t : linhas(c, QStringLiteral("select name from sqlite_master where type = 'table' order by name"))) {
        out.append(QStringLiteral("table ") + t);
        // linhas takes no values to bind, so the table name is put into the SQL as a quoted
        // literal in place of the question mark.
        out += linhas(c, QStringLiteral("select name, type, \"notnull\", dflt_value, pk from pragma_table_info(?)")
                             .replace(QStringLiteral("?"), QLatin1Char('\'') + t + QLatin1Char('\'')));
    }
    for (const QString &ix : linhas(c, QStringLiteral("select name || ' on ' || tbl_name from sqlite_master where type = 'index' "
                                                      "order by name"))) {
        const QString nome = ix.section(u' ', 0, 0);
        out.append(QStringLiteral("index ") + ix + QStringLiteral(": ")
                   + linhas(c, QStringLiteral("select name from pragma_index_info('%1') order by seqno").arg(nome)).join(u','));
    }
    return out;
}

// Selects every column in table order, with no names given, so two files compare equal only if
// their columns are in the same order too. The rowid order keeps the result steady between files.
QStringList conteudo(const QString &arquivo, const QString &tabela)
{
    db::Connection c(arquivo);
    return linhas(c, QStringLiteral("select * from \"%1\" order by rowid").arg(tabela));
}

// Opens a connection of its own and closes it on return, so a test can call it between runs of the
// upgrade without holding the file open. A null version comes back as an empty string.
QString versao(const QString &arquivo)
{
    db::Connection c(arquivo);
    return c.scalar(QStringLiteral("select versao from parametros")).toString();
}

// Digest of the file's bytes. It is stricter than comparing rows: a rewrite that leaves the same
// data in another page layout still changes it, which is what the tests of an untouched file want.
QByteArray resumo(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A data file of an earlier version, with the brokerage's work in it: the
// layout before 2.11, brought to that version by the version steps
// themselves, as the brokerages' files were.
void arquivoAntigo(const QString &arquivo, const QString &v)
{
    // The helpers that use QVERIFY and QCOMPARE return void because those macros leave the
    // function with a plain return when a check fails.
    QString erro;
    QVERIFY2(db::Schema::shipped().createDataFile(arquivo, QStringLiteral("2.10"), &erro), qPrintable(erro));
    db::Connection c(arquivo);
    // The versions are compared as text, which gives the right order while they all have the form
    // 2.1x with two digits. The break relies on the steps coming in ascending order. With v =
    // "2.12", steps 2.11 and 2.12 run and 2.13 ends the loop; with v = "2.10" the loop ends at its
    // first step.
    for (const QString &passo : quorel::todos_os_passos()) {
        if (passo > v)
            break;
        QVERIFY2(quorel::atualiza_versao(c, passo, &erro), qPrintable(passo + QStringLiteral(": ") + erro));
    }
    // The data goes in after the steps, so only the steps still to come can fill in its columns.
    // That is why the values comoAtual expects depend on the starting version.
    QVERIFY(c.exec(QStringLiteral("update parametros set nome = 'CORRETORA MODELO', cidade = 'Campinas'")));
    // The new file already has a producer with code 1, so PEDRO gets code 2, the codprodutor used
    // in the commission below.
    QVERIFY(c.exec(QStringLiteral("insert into produtores (nome, corretora) values ('PEDRO', '0')")));
    // The names mix accents, capitals and an apostrophe, and go in out of alphabetical order:
    // codes 1, 2, 3 must later sort by nomeordem as 2, 1, 3.
    for (const char *nome : {"José Álvares", "ana maria", "ÚRSULA D'ÁVILA"})
        QVERIFY(c.exec(QStringLiteral("insert into clientes (nome, cidade, nascimento) values (?, 'Campinas', '1970-05-04')"),
                       {QString::fromUtf8(nome)}));
    // Client 2 is "ana maria", the second name inserted above; the commission that follows points
    // at this row as codseguro 1.
    QVERIFY(c.exec(QStringLiteral("insert into seguros (cliente, ativo, ramo, modelo, placa) values (2, '1', 1, 'GOL', 'ABC-1234')")));
    QVERIFY(c.exec(QStringLiteral("insert into comissoes (codseguro, cliente, vencimento, vlcorretora, vlprodutor, codprodutor) "
                                  "values (1, 'ana maria', '2025-03-10', 120.5, 12.05, 2)")));
}

// The file as shipped today, to compare with.
QString atual()
{
    // Static, so the reference file is made on the first call, shared by the later ones and
    // removed when the program ends. Tests must only read it, since a change would alter what the
    // others compare with.
    static QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("DADOS.MDB"));
    if (!QFileInfo::exists(arquivo))
        db::Schema::shipped().createDataFile(arquivo);
    return arquivo;
}

// Structure, seed rows and the old rows, as a file of the current version
// holds them; the rows get the values of the steps they went through.
void comoAtual(const QString &arquivo, const QString &de)
{
    // Compared first: the queries further down name columns that exist only once the steps have
    // added them.
    QCOMPARE(estrutura(arquivo), estrutura(atual()));
    // Tables whose rows come with the file and are not touched by arquivoAntigo, so they must
    // match a new file row for row whatever version the upgrade started from.
    for (const char *t : {"ramos", "sinistro", "motivos", "cartas", "coberturas", "natureza", "formapagto", "licencia"})
        QCOMPARE(conteudo(arquivo, QLatin1String(t)), conteudo(atual(), QLatin1String(t)));
    db::Connection c(arquivo);
    // In SQL, joining a null with || makes the whole result null, so this one string also proves
    // that none of the six columns is null. The two slashes together in "2.16//1/S" are an empty
    // backup, not a missing one.
    QCOMPARE(c.scalar(QStringLiteral("select nome || '/' || cidade || '/' || versao || '/' || backup || '/' || otipoenvelope "
                                     "|| '/' || habilitaproducao from parametros")).toString(),
             QStringLiteral("CORRETORA MODELO/Campinas/2.16//1/S"));
    // The query above reads a single value, so a second row of parameters left by a step would go
    // unnoticed without this count.
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from parametros")).toInt(), 1);
    // PEDRO's values tell which steps ran over him. Step 2.11 fills nomecompleto, cpf and pessoa,
    // so only a file from 2.10 has "PEDRO||F"; step 2.14 fills the two commission columns, so
    // files from before it have "0|1". From 2.12 the row is "2|PEDRO|0|<null>|<null>|<null>|0|1";
    // from 2.14 the last two are null as well.
    QCOMPARE(linhas(c, QStringLiteral("select codigo, nome, corretora, nomecompleto, cpf, pessoa, porcomissao, tipocomissao "
                                      "from produtores order by codigo")),
             (QStringList{"1||1|||F|0|1", QStringLiteral("2|PEDRO|0|%1|%2")
                                               .arg(de == QLatin1String("2.10") ? "PEDRO||F" : "<null>|<null>|<null>",
                                                    de < QLatin1String("2.14") ? "0|1" : "<null>|<null>")}));
    // nomeordem holds the name in lower case without accents, while the apostrophe stays. Sorting
    // by it puts "ana maria" before "José Álvares" and "ÚRSULA" last, which a plain sort of the
    // names by character code would not do.
    QCOMPARE(linhas(c, QStringLiteral("select codigo, nome, nomeordem, nascimento from clientes order by nomeordem")),
             (QStringList{"2|ana maria|ana maria|1970-05-04", "1|José Álvares|jose alvares|1970-05-04",
                          "3|ÚRSULA D'ÁVILA|ursula d'avila|1970-05-04"}));
    // licenciamento is filled only in rows that were there before step 2.11, so it is 1 for a file
    // from 2.10 and null for the later ones. The other columns end up the same from any starting
    // version.
    QCOMPARE(linhas(c, QStringLiteral("select cliente, modelo, placa, kitgas, valorkitgas, licenciamento, appmorte from seguros")),
             QStringList{QStringLiteral("2|GOL|ABC-1234|0|0|%1|0").arg(de == QLatin1String("2.10") ? "1" : "<null>")});
    QCOMPARE(linhas(c, QStringLiteral("select codseguro, cliente, vlcorretora, vlprodutor, parcela from comissoes")),
             QStringList{"1|ana maria|120.5|12.05|0"});
}

// Runs the upgrade as Quorel does; the messages shown.
QStringList roda(const QString &pasta)
{
    // Made before the window so that it already receives the messages when the upgrade begins. An
    // empty list therefore means the run showed nothing, which is how most tests recognise a plain
    // upgrade that went well.
    MessageRecorder msgs;
    frmAtual janela;
    janela.executa_atualizacao(pasta);
    return msgs.texts();
}

// Dalmor's start-up on a file Quorel has not upgraded: before any window
// opens, the user is told the file's version, this program's, and to run
// Quorel; the program goes no further and the file is left as it was.
void recusadoNaPartida(const QString &pasta, const QString &v)
{
    const QString dados = QDir(pasta).filePath(QStringLiteral("DADOS.MDB"));
    // Taken before the start-up, so that even a small write made while reading the version would
    // show in the comparison at the end.
    const QByteArray antes = resumo(dados);
    QStringList janelasAbertas;
    MessageRecorder msgs;
    // The recorder is already installed here, so this is its own handler. The wrapper below looks
    // at the windows first and then passes the message on, and msgs still records it.
    const auto grava = ui::hooks().message;
    // Visible windows are collected at the moment of the message; looking only afterwards would
    // miss one that opened and closed again around it.
    ui::hooks().message = [&](const ui::Message &m) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                janelasAbertas.append(w->objectName());
        return grava(m);
    };
    {
        // The inner block destroys the window before the hook is put back, so a message shown
        // while it closes would still be checked.
        frmPrincipal w;
        QVERIFY(!w.carrega(pasta));
        QVERIFY(!w.isVisible());
    }
    // The wrapper refers to variables of this function and must not stay installed after it
    // returns.
    ui::hooks().message = grava;
    QCOMPARE(msgs.texts(),
             QStringList{QStringLiteral("O arquivo de dados %1 é da versão %2, anterior à deste Dalmor (2.16), e precisa ser "
                                        "atualizado antes de ser usado: feche o Dalmor em todas as estações e execute o "
                                        "Quorel, que fica na pasta do Dalmor, no computador que guarda o arquivo. Não será "
                                        "possível continuar.")
                             .arg(QDir::toNativeSeparators(dados), v)});
    QCOMPARE(msgs.last().title, QStringLiteral("Aviso"));
    QCOMPARE(janelasAbertas, QStringList());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(resumo(dados), antes);
}

} // namespace

// Qt Test calls the private slots one by one. A slot whose name ends in _data fills a table, and
// the slot of the same name without the ending runs once for each row, reading it with QFETCH.
// Tests that use a file make their own temporary folder, so they do not depend on each other's
// order.
class TstQuorel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roteamento_data();
    void roteamento();
    void atualizaCadaVersao_data();
    void atualizaCadaVersao();
    void nomeAntigoConvertido_data();
    void nomeAntigoConvertido();
    void lida210ComEstruturaDe211();
    void versaoAtualNaoMudaNada();
    void versaoDesconhecida_data();
    void versaoDesconhecida();
    void passoQueFalhaFicaNaVersaoAnterior_data();
    void passoQueFalhaFicaNaVersaoAnterior();
    void copiaQueFalhaNaoDeixaAtualizar();
    void arquivoDanificadoNaoEhCopiado_data();
    void arquivoDanificadoNaoEhCopiado();
    void arquivoQueNaoEhDeDados();
    void arquivoNaoEncontrado_data();
    void arquivoNaoEncontrado();
    void comOsDoisNomesSoODeHoje_data();
    void comOsDoisNomesSoODeHoje();
    void nomeComBrancosNaFrente();
    void copiasComAsPermissoesDoArquivo();
    void cancelamentoEntrePassos();
    void programaNaPastaDoArquivo();
    void mensagensSemProgressoPorCima_data();
    void mensagensSemProgressoPorCima();
    void progressoNoPrimeiroSegundo();
};

// Besides the list of steps, each row gives whether the version is known. The flag is needed
// because 2.16 and 2.17 both have no steps: the first is up to date, the second must be refused.
void TstQuorel::roteamento_data()
{
    QTest::addColumn<QString>("lida");
    QTest::addColumn<QStringList>("passos");
    QTest::addColumn<bool>("conhecida");
    // Step 2.11 is absent even though 2.10 comes before it: the text "2.10" alone does not tell
    // whether that step was done. The tests that start from a true 2.10 layout still expect it to
    // run, so it has to be decided outside this list.
    QTest::newRow("2.10") << "2.10" << QStringList{"2.12", "2.13", "2.14", "2.15", "2.16"} << true;
    QTest::newRow("2.11") << "2.11" << QStringList{"2.12", "2.13", "2.14", "2.15", "2.16"} << true;
    QTest::newRow("2.12") << "2.12" << QStringList{"2.13", "2.14", "2.15", "2.16"} << true;
    // Text after the number does not matter: "2.13b" is routed as 2.13.
    QTest::newRow("2.13 e mais") << "2.13b" << QStringList{"2.14", "2.15", "2.16"} << true;
    QTest::newRow("2.14") << "2.14" << QStringList{"2.15", "2.16"} << true;
    QTest::newRow("2.15") << "2.15" << QStringList{"2.16"} << true;
    QTest::newRow("2.16") << "2.16" << QStringList{} << true;
    QTest::newRow("2.17") << "2.17" << QStringList{} << false;
    QTest::newRow("vazia") << "" << QStringList{} << false;
    // "2.1" is the beginning of every known version and must not be taken for one of them.
    QTest::newRow("2.1") << "2.1" << QStringList{} << false;
}

void TstQuorel::roteamento()
{
    QFETCH(QString, lida);
    QFETCH(QStringList, passos);
    QFETCH(bool, conhecida);
    // Starts as the opposite of the expected answer, so the test passes only if passos_para really
    // writes the flag.
    bool c = !conhecida;
    QCOMPARE(quorel::passos_para(lida, &c), passos);
    QCOMPARE(c, conhecida);
}

void TstQuorel::atualizaCadaVersao_data()
{
    QTest::addColumn<QString>("v");
    for (const QString &v : Versoes)
        QTest::newRow(qPrintable(v)) << v;
}

// Follows one file through its whole course: Dalmor refuses it, Quorel upgrades it, and Dalmor
// then starts on it. The refusal comes first because it needs the file still at version v.
void TstQuorel::atualizaCadaVersao()
{
    QFETCH(QString, v);
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    arquivoAntigo(dados, v);
    const QStringList antes = conteudo(dados, QStringLiteral("clientes"));
    recusadoNaPartida(pasta.path(), v);
    QCOMPARE(roda(pasta.path()), QStringList());
    QCOMPARE(versao(dados), QStringLiteral("2.16"));
    comoAtual(dados, v);
    // The copy taken before the steps holds the file as it was.
    const QString copia = pasta.filePath(QStringLiteral("dadosantigo.m26"));
    QVERIFY(db::checkIntegrity(copia));
    QCOMPARE(conteudo(copia, QStringLiteral("clientes")), antes);
    // dados has been upgraded by now and can no longer serve as the model, so a second file is
    // built at version v, just for its structure.
    QCOMPARE(estrutura(copia), [&] {
        QTemporaryDir d;
        arquivoAntigo(d.filePath(QStringLiteral("x")), v);
        return estrutura(d.filePath(QStringLiteral("x")));
    }());
    // Dalmor starts on the upgraded file.
    MessageRecorder msgs;
    frmPrincipal w;
    QVERIFY(w.carrega(pasta.path()));
    QVERIFY(msgs.messages().isEmpty());
    // Shows that the start-up really read the parameters of the upgraded file: this is the city
    // arquivoAntigo wrote.
    QCOMPARE(w.wp_cidade, QStringLiteral("Campinas"));
}

void TstQuorel::nomeAntigoConvertido_data()
{
    QTest::addColumn<bool>("dadosVazio");
    QTest::newRow("só o antigo") << false;
    QTest::newRow("com DADOS.MDB vazio") << true;
}

// A file still under its earlier name is converted into DADOS.MDB and then upgraded. An empty
// DADOS.MDB counts as no file at all, so it must neither stop the conversion nor be upgraded in
// its place.
void TstQuorel::nomeAntigoConvertido()
{
    QFETCH(bool, dadosVazio);
    QTemporaryDir pasta;
    if (dadosVazio) {
        QFile f(pasta.filePath(QStringLiteral("DADOS.MDB")));
        // Opening for writing is enough to create a file of zero bytes; it is closed at the end of
        // the block, before the upgrade runs.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString antigo = pasta.filePath(QStringLiteral("dalmor.mdb"));
    arquivoAntigo(antigo, QStringLiteral("2.10"));
    // Read now because the run removes the file of the earlier name; afterwards only its copy can
    // be compared with these lists.
    const QStringList estruturaOriginal = estrutura(antigo);
    const QStringList clientesOriginais = conteudo(antigo, QStringLiteral("clientes"));
    const QStringList parametrosOriginais = conteudo(antigo, QStringLiteral("parametros"));
    const QStringList msgs = roda(pasta.path());
    // A conversion ends with a message of success, unlike a plain upgrade, which shows none.
    QCOMPARE(msgs, QStringList{QStringLiteral("Conversão de Arquivos e Atualização com sucesso !")});
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    comoAtual(dados, QStringLiteral("2.10"));
    QVERIFY(!QFileInfo::exists(antigo));
    // The sort is by character code, so capitals come first. The copy is called antigo.m26 here,
    // not dadosantigo.m26, and there must be only one: the upgrade that follows the conversion
    // adds no second copy.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files, QDir::Name), (QStringList{"DADOS.MDB", "antigo.m26"}));
    // The copy taken before the conversion is the original file, whole.
    const QString copia = pasta.filePath(QStringLiteral("antigo.m26"));
    QVERIFY(db::checkIntegrity(copia));
    QCOMPARE(estrutura(copia), estruturaOriginal);
    QCOMPARE(conteudo(copia, QStringLiteral("clientes")), clientesOriginais);
    QCOMPARE(conteudo(copia, QStringLiteral("parametros")), parametrosOriginais);
    MessageRecorder rec;
    frmPrincipal w;
    QVERIFY(w.carrega(pasta.path()));
    QVERIFY(rec.messages().isEmpty());
}

void TstQuorel::lida210ComEstruturaDe211()
{
    // A file that reads "2.10" already has what step 2.11 makes: the run
    // goes on from step 2.12.
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    arquivoAntigo(dados, QStringLiteral("2.11"));
    {
        // The block closes this connection before the upgrade opens the same file.
        db::Connection c(dados);
        QVERIFY(c.exec(QStringLiteral("update parametros set versao = '2.10'")));
    }
    QCOMPARE(roda(pasta.path()), QStringList());
    // The starting version given is that of the layout, not the "2.10" the file reads. PEDRO went
    // in after step 2.11, so his nomecompleto must still be null; "PEDRO||F" would mean the step
    // had been run again.
    comoAtual(dados, QStringLiteral("2.11"));
}

void TstQuorel::versaoAtualNaoMudaNada()
{
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    arquivoAntigo(dados, QStringLiteral("2.14"));
    QCOMPARE(roda(pasta.path()), QStringList());
    // Taken after the first run, which does upgrade the file from 2.14 and makes the one copy
    // expected at the end. A second copy would appear as dadosantigo1.m26.
    const QByteArray depois = resumo(dados);
    // A second run finds nothing to do: no step, no new copy.
    QCOMPARE(roda(pasta.path()), QStringList());
    QCOMPARE(resumo(dados), depois);
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files, QDir::Name), (QStringList{"DADOS.MDB", "dadosantigo.m26"}));
}

// The first row stores an SQL null, the second a text with nothing in it; the user sees the same
// words for both. Any other text is shown between quotes, as it was stored.
void TstQuorel::versaoDesconhecida_data()
{
    QTest::addColumn<QVariant>("gravada");
    QTest::addColumn<QString>("mostrada");
    QTest::newRow("nula") << QVariant(QMetaType::fromType<QString>()) << "sem versão gravada";
    QTest::newRow("vazia") << QVariant(QString("")) << "sem versão gravada";
    QTest::newRow("futura") << QVariant(QString("2.17")) << "\"2.17\"";
    QTest::newRow("lixo") << QVariant(QString("abc")) << "\"abc\"";
}

void TstQuorel::versaoDesconhecida()
{
    QFETCH(QVariant, gravada);
    QFETCH(QString, mostrada);
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    arquivoAntigo(dados, QStringLiteral("2.13"));
    {
        // The version is overwritten on a file otherwise sound and at the 2.13 layout, so the text
        // in this column is the only reason to refuse it.
        db::Connection c(dados);
        QVERIFY(c.exec(QStringLiteral("update parametros set versao = ?"), {gravada}));
    }
    const QByteArray antes = resumo(dados);
    const QStringList msgs = roda(pasta.path());
    QCOMPARE(msgs.size(), 1);
    QCOMPARE(msgs.first(), QStringLiteral("A versão do arquivo de dados %1 (%2) não é conhecida: nenhuma atualização foi feita e "
                                          "o arquivo não foi alterado. Caso tenha dúvida, entre em contato com nosso suporte "
                                          "pelo email suporte@dalmor.com.br.")
                               .arg(dados, mostrada));
    QCOMPARE(resumo(dados), antes);
    // An unknown version is refused before the copy is taken, so no dadosantigo.m26 may appear.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files, QDir::Name), QStringList{"DADOS.MDB"});
}

// Each row gives the starting version, the SQL that puts in the way something the step itself
// creates, the SQL that takes it out again, and the step that must fail. Starting from 2.12, a
// table andamento already there makes step 2.13 fail on creating its own.
void TstQuorel::passoQueFalhaFicaNaVersaoAnterior_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("obstaculo");
    QTest::addColumn<QString>("remocao");
    QTest::addColumn<QString>("passo");
    // Each obstacle is met after the step already changed something.
    QTest::newRow("tabela de 2.13") << "2.12" << "create table andamento (x integer)" << "drop table andamento" << "2.13";
    QTest::newRow("coluna de 2.14") << "2.13" << "alter table produtores add column tipocomissao integer"
                                    << "alter table produtores drop column tipocomissao" << "2.14";
    QTest::newRow("coluna de 2.11") << "2.10" << "alter table clientes add column primeira text"
                                    << "alter table clientes drop column primeira" << "2.11";
}

void TstQuorel::passoQueFalhaFicaNaVersaoAnterior()
{
    QFETCH(QString, de);
    QFETCH(QString, obstaculo);
    QFETCH(QString, remocao);
    QFETCH(QString, passo);
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    arquivoAntigo(dados, de);
    {
        db::Connection c(dados);
        QVERIFY(c.exec(obstaculo));
    }
    // Taken with the obstacle in place, so the comparison after the failed run covers it too: the
    // step must undo its own changes and leave the obstacle where it was.
    const QStringList antes = estrutura(dados);
    const QStringList msgs = roda(pasta.path());
    QCOMPARE(msgs.size(), 1);
    QVERIFY2(msgs.first().startsWith(QStringLiteral("A atualização para a versão %1 não pôde ser feita: o arquivo não tem a "
                                                     "estrutura esperada").arg(passo)),
             qPrintable(msgs.first()));
    // The first paragraph of the message must close with the cause in parentheses; section cuts
    // the text at the first empty line.
    QVERIFY2(msgs.first().section(QStringLiteral("\n\n"), 0, 0).endsWith(QStringLiteral(").")), qPrintable(msgs.first()));
    QVERIFY(msgs.first().contains(QStringLiteral("continua na versão %1,").arg(de)));
    // The path of the copy must be the last thing in the message, so the user knows which file to
    // go back to.
    QVERIFY(msgs.first().endsWith(QStringLiteral("está em %1.").arg(pasta.filePath(QStringLiteral("dadosantigo.m26")))));
    // Since the obstacle is met midway, equal structures here prove that the part of the step
    // already done was rolled back.
    QCOMPARE(estrutura(dados), antes);
    if (de != QLatin1String("2.10"))
        QCOMPARE(versao(dados), de);
    const QByteArray primeiraCopia = resumo(pasta.filePath(QStringLiteral("dadosantigo.m26")));
    // With the obstacle gone, a second run does the whole step and the rest.
    {
        db::Connection c(dados);
        QVERIFY(c.exec(remocao));
    }
    // This works only if the failed run left nothing of the step behind; a column or table
    // remaining from it would be in the way again.
    QCOMPARE(roda(pasta.path()), QStringList());
    comoAtual(dados, de);
    // The first copy is kept; the second run made one of its own.
    QCOMPARE(resumo(pasta.filePath(QStringLiteral("dadosantigo.m26"))), primeiraCopia);
    // The failed run changed nothing in the parameters, so both copies must hold the same ones.
    // Their digests are not compared, because the obstacle was in the file only when the first was
    // taken.
    QCOMPARE(conteudo(pasta.filePath(QStringLiteral("dadosantigo1.m26")), QStringLiteral("parametros")),
             conteudo(pasta.filePath(QStringLiteral("dadosantigo.m26")), QStringLiteral("parametros")));
}

void TstQuorel::copiaQueFalhaNaoDeixaAtualizar()
{
    // The copy cannot be written whole (a full disk): the user is sent to
    // restart and try again, and the file is left as it was, alone.
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    arquivoAntigo(dados, QStringLiteral("2.14"));
    arquivos::enche(dados, 3000);
    const QByteArray antes = resumo(dados);
    // The report is written to another folder, so that the listing at the end finds only what the
    // upgrade itself left beside the data file.
    QTemporaryDir outra;
    // The messages come back as a single text. Joined by this separator, two messages would
    // contain it, so its absence below means that at most one was shown.
    const QString separador = QStringLiteral("\n--\n");
    // The limit is a quarter of the data file's size, so a complete copy cannot fit and the
    // writing stops partway.
    const QString relato = arquivos::discoCheio(QFileInfo(dados).size() / 4, outra.filePath(QStringLiteral("relato")),
                                                [&](QString *msgs) {
                                                    *msgs = roda(pasta.path()).join(separador);
                                                    return false;
                                                });
    QVERIFY2(!relato.contains(separador), qPrintable(relato));
    QVERIFY2(relato.startsWith(QStringLiteral("Não foi possível copiar um ou mais arquivos. Reinicie seu computador")),
             qPrintable(relato));
    // Either cause is accepted, as the system may report the failed write as lack of space or as a
    // general input/output error.
    QVERIFY2(relato.contains(QStringLiteral("não há espaço livre no disco"))
                 || relato.contains(QStringLiteral("houve um erro de leitura ou gravação no disco")),
             qPrintable(relato));
    QCOMPARE(resumo(dados), antes);
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files, QDir::Name), QStringList{"DADOS.MDB"});
}

// Both ways into the upgrade are tried: the file of today's name, copied before the steps, and the
// one of the earlier name, copied before its conversion.
void TstQuorel::arquivoDanificadoNaoEhCopiado_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("versao");
    QTest::newRow("DADOS.MDB da 2.12") << QStringLiteral("DADOS.MDB") << QStringLiteral("2.12");
    QTest::newRow("nome antigo") << QStringLiteral("dalmor.mdb") << QStringLiteral("2.10");
}

void TstQuorel::arquivoDanificadoNaoEhCopiado()
{
    // 64 bytes of a page of the file to upgrade overwritten: a restart
    // would not mend it. The user is told of that file, by name, and of no
    // copy; the file is left as it was, with nothing beside it.
    QFETCH(QString, nome);
    // Within this test the name stands for the fetched text and hides the function versao defined
    // above.
    QFETCH(QString, versao);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(nome);
    arquivoAntigo(arquivo, versao);
    arquivos::enche(arquivo, 300);
    arquivos::estragaTabela(arquivo, QStringLiteral("clientes"));
    // Makes sure the damage is one the integrity check can find; otherwise the run below would
    // prove nothing about damaged files.
    QVERIFY(!db::checkIntegrity(arquivo));
    const QByteArray antes = resumo(arquivo);
    QCOMPARE(roda(pasta.path()),
             QStringList{QStringLiteral("O arquivo de dados %1 está danificado: a atualização não foi efetuada e o arquivo "
                                        "não foi alterado. Coloque em seu lugar o último Backup do arquivo de dados e faça a "
                                        "atualização de novo. Caso tenha dúvida, entre em contato com nosso suporte pelo "
                                        "email suporte@dalmor.com.br.")
                             .arg(QDir::toNativeSeparators(arquivo))});
    QCOMPARE(resumo(arquivo), antes);
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{nome});
}

void TstQuorel::arquivoQueNaoEhDeDados()
{
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    QFile f(dados);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Lista de compras: pão, leite, café.\n");
    // Closed before the digest is taken, so that the text is on disk and not still in the file
    // object's buffer.
    f.close();
    const QByteArray antes = resumo(dados);
    // The wording differs from that for a damaged data file: nothing here can be read as a
    // database, so the user is told it may not be a Dalmor file at all.
    QCOMPARE(roda(pasta.path()), QStringList{QStringLiteral("O arquivo %1 não é um arquivo de dados do Dalmor ou está "
                                                           "danificado. A atualização não foi efetuada.").arg(dados)});
    QCOMPARE(resumo(dados), antes);
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files, QDir::Name), QStringList{"DADOS.MDB"});
}

void TstQuorel::arquivoNaoEncontrado_data()
{
    QTest::addColumn<bool>("vazio");
    QTest::newRow("nenhum") << false;
    QTest::newRow("vazio") << true;
}

void TstQuorel::arquivoNaoEncontrado()
{
    QFETCH(bool, vazio);
    QTemporaryDir pasta;
    if (vazio) {
        QFile f(pasta.filePath(QStringLiteral("DADOS.MDB")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Calls the window directly instead of through roda, because the return value and the title of
    // the message are checked as well as its text.
    MessageRecorder msgs;
    frmAtual janela;
    QVERIFY(!janela.executa_atualizacao(pasta.path()));
    // The same message serves for no file and for one of zero bytes, so an empty DADOS.MDB is
    // treated as if it were not there.
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("O Arquivo de dados não foi encontrado na pasta %1. Verifique se você está "
                                                      "fazendo a atualização no Servidor. Caso tenha dúvida, entre em contato "
                                                      "com nosso suporte pelo email suporte@dalmor.com.br. A atualização não "
                                                      "foi efetuada.").arg(pasta.path())});
    QCOMPARE(msgs.last().title, QStringLiteral("Quorel"));
}

void TstQuorel::comOsDoisNomesSoODeHoje_data()
{
    QTest::addColumn<QString>("atual");
    QTest::addColumn<QString>("velho");
    // The names are used as they stand in the folder: the upgraded file must keep its letters, and
    // the message must show both names with theirs.
    QTest::newRow("DADOS.MDB e DALMOR.MDB") << "DADOS.MDB" << "DALMOR.MDB";
    QTest::newRow("dados.mdb e dalmor.mdb") << "dados.mdb" << "dalmor.mdb";
    QTest::newRow("Dados.Mdb e dalmor.mdb") << "Dados.Mdb" << "dalmor.mdb";
}

void TstQuorel::comOsDoisNomesSoODeHoje()
{
    // The file of today's name, in any case of letters, is the one
    // upgraded; the one of the earlier name is never converted over it,
    // and the user is told it is there.
    QFETCH(QString, atual);
    // The two files start from different versions, 2.15 and 2.10, so comoAtual, called for 2.15,
    // would also notice if the rows of the older one had taken the place of the others.
    QFETCH(QString, velho);
    QTemporaryDir pasta;
    arquivoAntigo(pasta.filePath(atual), QStringLiteral("2.15"));
    arquivoAntigo(pasta.filePath(velho), QStringLiteral("2.10"));
    const QByteArray antigo = resumo(pasta.filePath(velho));
    const QStringList msgs = roda(pasta.path());
    QCOMPARE(msgs, QStringList{QStringLiteral("A pasta %1 tem, além do arquivo de dados %2, um arquivo com o nome antigo (%3). "
                                              "Somente %2 é atualizado; %3 não foi convertido nem alterado. Caso os dados "
                                              "da corretora estejam em %3, entre em contato com nosso suporte pelo email "
                                              "suporte@dalmor.com.br.")
                                   .arg(pasta.path(), atual, velho)});
    comoAtual(pasta.filePath(atual), QStringLiteral("2.15"));
    QCOMPARE(resumo(pasta.filePath(velho)), antigo);
    // Both lists are sorted by the same function before they are compared, since the place of
    // dadosantigo.m26 among the names changes with their case.
    QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files);
    arquivos.sort();
    QStringList esperados{atual, velho, QStringLiteral("dadosantigo.m26")};
    esperados.sort();
    QCOMPARE(arquivos, esperados);
}

void TstQuorel::nomeComBrancosNaFrente()
{
    // Step 2.16 folds the name as the program does, without its leading
    // blanks: the client sorts by its name, not first.
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    arquivoAntigo(dados, QStringLiteral("2.15"));
    {
        db::Connection c(dados);
        QVERIFY(c.exec(QStringLiteral("insert into clientes (nome) values ('   Bruno Álvares')")));
    }
    QCOMPARE(roda(pasta.path()), QStringList());
    db::Connection c(dados);
    // Only nomeordem loses the blanks; nome keeps its three. "bruno alvares" falls between "ana
    // maria" and "jose alvares", while with the blanks kept it would come before them all.
    QCOMPARE(linhas(c, QStringLiteral("select nome, nomeordem from clientes order by nomeordem")),
             (QStringList{"ana maria|ana maria", "   Bruno Álvares|bruno alvares", "José Álvares|jose alvares",
                          "ÚRSULA D'ÁVILA|ursula d'avila"}));
}

void TstQuorel::copiasComAsPermissoesDoArquivo()
{
    // The copy taken before the steps, and the file converted from the
    // earlier name, keep the data file's permissions.
    for (const QString &nome : {QStringLiteral("DADOS.MDB"), QStringLiteral("dalmor.mdb")}) {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(nome);
        arquivoAntigo(arquivo, nome == QLatin1String("dalmor.mdb") ? QStringLiteral("2.10") : QStringLiteral("2.13"));
        // Qt reports the rights of the owner and of the current user separately, and for the
        // user's own file sets both; leaving one out would make the comparison below fail.
        const auto modo = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        QVERIFY(QFile::setPermissions(arquivo, modo));
        // With this mask a new file normally gets 0644, since 0666 without 022 is 0644, and not
        // the 0600 set above. A copy that did not take over the permissions therefore shows,
        // whatever mask the tests were started with.
        const mode_t mascara = ::umask(022);
        roda(pasta.path());
        ::umask(mascara);
        for (const QFileInfo &f : QDir(pasta.path()).entryInfoList(QDir::Files))
            QVERIFY2(f.permissions() == modo, qPrintable(f.fileName()));
        // The data file and one copy in either case: the file of the earlier name is gone after
        // its conversion. Without this count, the loop above would pass with no copy made.
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files).size(), 2);
    }
}

void TstQuorel::cancelamentoEntrePassos()
{
    // "Cancelar" while the steps run: the file stays at the version of the
    // last step done, whole, and a later run finishes it.
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    arquivoAntigo(dados, QStringLiteral("2.12"));
    QStringList textos;
    // Returning false asks for the cancellation. The first text that mentions 2.15 comes before
    // that step is done, so from 2.12 the steps 2.13 and 2.14 are complete and the file stays at
    // 2.14.
    ui::hooks().progress = [&textos](const QString &, const QString &texto, qint64, qint64) {
        textos.append(texto);
        return !texto.contains(QStringLiteral("2.15"));
    };
    const QStringList msgs = roda(pasta.path());
    // The hook holds a reference to textos and would cancel the second run too, so it is removed
    // before that run.
    ui::hooks().progress = nullptr;
    QVERIFY(textos.contains(QStringLiteral("Atualizando o arquivo de dados para a versão 2.13...")));
    QCOMPARE(msgs.size(), 1);
    QVERIFY2(msgs.first().startsWith(QStringLiteral("A atualização foi cancelada. O arquivo de dados ficou na versão 2.14")),
             qPrintable(msgs.first()));
    QCOMPARE(versao(dados), QStringLiteral("2.14"));
    QVERIFY(db::checkIntegrity(dados));
    QCOMPARE(roda(pasta.path()), QStringList());
    // The rows went in at 2.12 and passed through the steps in two runs; the result must be the
    // same as from a single one.
    comoAtual(dados, QStringLiteral("2.12"));
}

void TstQuorel::programaNaPastaDoArquivo()
{
    // Quorel works on the data file of its own folder.
    QTemporaryDir pasta;
    const QString programa = pasta.filePath(QStringLiteral("Quorel"));
    // Runs the built program itself, not the window class. The copy sits beside the data file
    // because the program is given no folder: it has to find the file from its own location.
    QVERIFY(QFile::copy(QStringLiteral(QUOREL_PROGRAM), programa));
    arquivoAntigo(pasta.filePath(QStringLiteral("DADOS.MDB")), QStringLiteral("2.13"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the program open its windows without a display. An upgrade from 2.13 shows no message,
    // so it is expected to end by itself within the minute allowed below.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(programa, {});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(versao(pasta.filePath(QStringLiteral("DADOS.MDB"))), QStringLiteral("2.16"));
    comoAtual(pasta.filePath(QStringLiteral("DADOS.MDB")), QStringLiteral("2.13"));
}

void TstQuorel::mensagensSemProgressoPorCima_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("inicio");
    QTest::newRow("sem arquivo de dados") << QString() << "O Arquivo de dados não foi encontrado";
    QTest::newRow("DADOS.MDB que não é banco") << "DADOS.MDB" << "O arquivo ";
    // "os dois" is not a file name but a mark for the test, which then creates a file under each
    // of the two names.
    QTest::newRow("com os dois nomes") << "os dois" << "A pasta ";
}

void TstQuorel::mensagensSemProgressoPorCima()
{
    // Every message is shown with no progress dialog over it, nor one
    // waiting to show itself while the message is read (its minimum
    // duration running out), which would take the input from the message.
    QFETCH(QString, arquivo);
    QFETCH(QString, inicio);
    QTemporaryDir pasta;
    if (arquivo == QLatin1String("DADOS.MDB")) {
        QFile f(pasta.filePath(arquivo));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Larger than a few bytes, yet without the header that SQLite looks for at the start of a
        // database.
        f.write(QByteArray(8192, 'z'));
    } else if (!arquivo.isEmpty()) {
        arquivoAntigo(pasta.filePath(QStringLiteral("DADOS.MDB")), QStringLiteral("2.14"));
        arquivoAntigo(pasta.filePath(QStringLiteral("dalmor.mdb")), QStringLiteral("2.10"));
    }
    QStringList textos;
    QStringList progressoVisivel;
    // Set directly instead of using MessageRecorder, because the windows have to be examined while
    // the message is being shown. The answer returned stands for the user closing it.
    ui::hooks().message = [&](const ui::Message &m) {
        textos.append(m.text);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("progresso") && w->isVisible())
                progressoVisivel.append(m.text);
        }
        return ui::Answer::Ok;
    };
    frmAtual janela;
    janela.executa_atualizacao(pasta.path());
    // The hook refers to variables of this test, so it is cleared before they go out of scope.
    ui::hooks().message = nullptr;
    QCOMPARE(textos.size(), 1);
    QVERIFY2(textos.first().startsWith(inicio), qPrintable(textos.first()));
    QCOMPARE(progressoVisivel, QStringList());
    // With both names present the message is only a notice: the file of today's name must still
    // have been upgraded.
    if (!arquivo.isEmpty() && arquivo != QLatin1String("DADOS.MDB"))
        QCOMPARE(versao(pasta.filePath(QStringLiteral("DADOS.MDB"))), QStringLiteral("2.16"));
}

// Quorel on a file whose copy takes seconds to prove (a slow disk under the
// copy's check, as an office's file on a busy machine): its progress shows
// by the end of the first second, not when the version steps begin.
void TstQuorel::progressoNoPrimeiroSegundo()
{
    QTemporaryDir pasta;
    const QString dados = pasta.filePath(QStringLiteral("DADOS.MDB"));
    arquivoAntigo(dados, QStringLiteral("2.10"));
    arquivos::enche(dados, 200);
    // The first function picks which opened files are slowed: those opened read-only whose name
    // ends in ".novo", which is the copy while it is being checked. The second runs on their
    // accesses, waits 40 ms and lets them go on. The data file itself keeps its normal speed.
    const arquivos::DiscoSimulado lento(
        [](const QByteArray &nome, int flags) { return (flags & SQLITE_OPEN_READONLY) && nome.endsWith(".novo"); },
        [](const QByteArray &) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            return SQLITE_OK;
        });
    MessageRecorder msgs;
    BusyMachine ocupada;
    ShowsProgress mostra;
    frmAtual janela;
    QVERIFY(janela.executa_atualizacao(pasta.path()));
    const qint64 durou = mostra.clock.elapsed();
    // Guards the test itself: in a run that ended quickly, an early progress would prove nothing.
    // At 40 ms each, 63 slowed accesses are enough to pass the 2500 ms.
    QVERIFY2(durou > 2500, qPrintable(QString::number(durou)));
    // A negative firstAt fails as well. The limit leaves 700 ms over the one second promised, for
    // the delays of a busy machine.
    QVERIFY2(mostra.firstAt >= 0 && mostra.firstAt < 1700,
             qPrintable(QStringLiteral("o progresso mostrou-se aos %1 ms de %2 ms").arg(mostra.firstAt).arg(durou)));
    QCOMPARE(versao(dados), QStringLiteral("2.16"));
}

// The class is declared in a .cpp file with Q_OBJECT, so the code moc generates for it is included
// at the end, where the class is already defined.
DALMOR_TEST_MAIN(TstQuorel)
#include "tst_quorel.moc"
