/*
 * Checks the SQL behind the follow-up lists without opening a window. A list and its filters
 * become a condition, made of a text and a separate list of values, and the condition and an order
 * then become a full select. The tests either run that SQL on a database or look at how the engine
 * plans to run it. Changing a condition or an index can therefore break a test even when the rows
 * returned stay the same.
 */
#include "carteira_seguimento.h"

#include "followup/consultas_seguimento.h"
#include "platform/db/database.h"

#include <QtTest>

using namespace testsupport;
using seguimento::Lista;
using seguimento::Tipo;

// Qt Test carries table values by their metatype, so an enum used as a column has to be known to
// it. The macro must stand outside any namespace and name the type in full.
Q_DECLARE_METATYPE(seguimento::Lista)
Q_DECLARE_METATYPE(seguimento::Tipo)
Q_DECLARE_METATYPE(seguimento::Ordem)

class TstConsultasSeguimento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs private slots in the order declared here, and a slot ending in _data supplies
    // the rows for the slot of the same name.
    void marcasNulas_data();
    void marcasNulas();
    void textoDigitadoVaiComoValor_data();
    void textoDigitadoVaiComoValor();
    void renovacoesContadasPeloIndice();
    void semVencimentoPeloIndice_data();
    void semVencimentoPeloIndice();
};

void TstConsultasSeguimento::marcasNulas_data()
{
    QTest::addColumn<Lista>("lista");
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QStringList>("modelos");
    // NR: renewal mark Null; AT: activity mark Null; SV: without expiry, activity Null.
    QTest::newRow("renovações") << Lista::Renovacao << Tipo::Ativos << QStringList{"OK"};
    QTest::newRow("pendentes") << Lista::Pendentes << Tipo::Ativos << QStringList{"OK"};
    // Asked with Tipo::Ativos, this list must still give INATIVO: the activity type has no say in
    // it.
    QTest::newRow("inativos") << Lista::Inativos << Tipo::Ativos << QStringList{"INATIVO"};
    QTest::newRow("sem vencimento, ativos") << Lista::SemVencimento << Tipo::Ativos << QStringList{"SEM"};
    // SV has a Null activity mark, which is not equal to '0', so asking for the inactive ones
    // finds nothing. The next case takes both kinds and finds SV too, ahead of SEM because it
    // starts on 4 January and SEM on 5 January.
    QTest::newRow("sem vencimento, inativos") << Lista::SemVencimento << Tipo::Inativos << QStringList{};
    QTest::newRow("sem vencimento, ambos") << Lista::SemVencimento << Tipo::Ambos << QStringList{"SV", "SEM"};
}

void TstConsultasSeguimento::marcasNulas()
{
    QFETCH(Lista, lista);
    QFETCH(Tipo, tipo);
    QFETCH(QStringList, modelos);
    ProgramFolder pf;
    const qint64 cli = pf.insert("insert into clientes (nome, nomeordem) values ('A', 'a')");
    // Each row holds model, ativo, naorenova and one date used as both start and end; nullptr
    // becomes SQL Null. SEM has an end date and is still expected among the policies without
    // expiry, so the mark naorenova = 1 decides, not a missing end.
    const char *linhas[][4] = {{"OK", "1", "0", "2027-01-01"},     {"NR", "1", nullptr, "2027-01-02"},
                               {"AT", nullptr, "0", "2027-01-03"}, {"SV", nullptr, "1", "2027-01-04"},
                               {"SEM", "1", "1", "2027-01-05"},    {"INATIVO", "0", "0", "2027-01-06"}};
    for (const auto &l : linhas)
        pf.exec("insert into seguros (cliente, modelo, ativo, naorenova, inicio, final, apolice) values (?, ?, ?, ?, ?, ?, null)",
                {cli, QString::fromLatin1(l[0]), l[1] ? QVariant(QString::fromLatin1(l[1])) : QVariant(),
                 l[2] ? QVariant(QString::fromLatin1(l[2]).toInt()) : QVariant(), QString::fromLatin1(l[3]),
                 QString::fromLatin1(l[3])});
    seguimento::Filtros f;
    f.tipo = tipo;
    const seguimento::Condicao c = seguimento::condicao(lista, f);
    db::Connection conexao(pf.dataFile());
    // The order is given explicitly, so comparing the collected models checks their sequence as
    // well as which rows came.
    QSqlQuery q = conexao.query(seguimento::selecao(lista, c.texto, QStringLiteral("seguros.inicio")), c.valores);
    QStringList vistos;
    while (q.next())
        vistos << q.value(QStringLiteral("Descrição")).toString();
    QCOMPARE(vistos, modelos);
}

void TstConsultasSeguimento::textoDigitadoVaiComoValor_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::newRow("apóstrofo") << "d'ávila";
    // Pasted into a quoted SQL text, this would close the text, add a condition true for every row
    // and comment out the rest.
    QTest::newRow("fim de texto") << "x') or 1=1 --";
    QTest::newRow("aspas") << "\"a\"";
}

void TstConsultasSeguimento::textoDigitadoVaiComoValor()
{
    QFETCH(QString, digitado);
    seguimento::Filtros f;
    f.cliente = true;
    f.nome = digitado;
    f.apolice = true;
    f.numero = digitado;
    const seguimento::Condicao c = seguimento::condicao(Lista::Renovacao, f);
    QVERIFY(!c.texto.contains(digitado));
    // One value is bound per filter, both folded, so the typed text reaches the query only as
    // data.
    QCOMPARE(c.valores, (QVariantList{db::fold(digitado), db::fold(digitado)}));
    seguimento::FiltrosClientes fc;
    fc.cidade = fc.profissao = true;
    fc.textoCidade = fc.textoProfissao = digitado;
    const seguimento::Condicao cc = seguimento::selecao_clientes(fc);
    QVERIFY(!cc.texto.contains(digitado));
    // Two typed texts give three values, so a placeholder added to or dropped from the client
    // query changes this count.
    QCOMPARE(cc.valores.size(), 3);
    // And the text runs: nothing matches, nothing fails.
    CarteiraSeguimento carteira;
    // In the first case d'ávila is part of a client's name, but only city and profession are
    // filtered, so no row is due.
    db::Connection conexao(carteira.pf.dataFile());
    QSqlQuery q = conexao.query(cc.texto, cc.valores);
    QVERIFY(!conexao.failed());
    QVERIFY(!q.next());
}

// The renewals due in a period are counted, as the list opens (without
// its columns), from an index alone: no policy's row is read to count it.
void TstConsultasSeguimento::renovacoesContadasPeloIndice()
{
    ProgramFolder pf;
    seguimento::Filtros f;
    f.periodo = true;
    f.inicio = QDate(2027, 2, 1);
    f.final = QDate(2027, 2, 28);
    const seguimento::Condicao c = seguimento::condicao(Lista::Renovacao, f);
    const QString lista = seguimento::selecao(Lista::Renovacao, c.texto, seguimento::ordem_inicial(Lista::Renovacao));
    const qsizetype de = lista.indexOf(QLatin1String(" from seguros "));
    // Cuts the list's SQL from its from clause up to the last order by and puts "select 1" in
    // front; the space kept at the start of the cut separates the two. Taking the last order by
    // means that one inside a subquery would not end the cut early.
    const QString contagem = QStringLiteral("select count(*) from (select 1%1)")
                                 .arg(lista.mid(de, lista.lastIndexOf(QLatin1String(" order by ")) - de));
    const QString plano = planoDe(pf, contagem);
    // SQLite writes COVERING INDEX only when the index holds every column the query needs from the
    // table. A condition on a column outside it would make this fail.
    QVERIFY2(plano.contains(QLatin1String("seguros USING COVERING INDEX")), qPrintable(plano));
}

void TstConsultasSeguimento::semVencimentoPeloIndice_data()
{
    // The three types must all give the same plan, so the activity condition may not draw the
    // planner away from this index.
    QTest::addColumn<Tipo>("tipo");
    QTest::newRow("ativos") << Tipo::Ativos;
    QTest::newRow("inativos") << Tipo::Inativos;
    QTest::newRow("ambos") << Tipo::Ambos;
}

// The policies without expiry are sought on the index in start order, not
// by reading every policy in that order (a second for none on a large file).
void TstConsultasSeguimento::semVencimentoPeloIndice()
{
    QFETCH(Tipo, tipo);
    ProgramFolder pf;
    const QString lista = seguimento::selecao(Lista::SemVencimento, seguimento::condicao_base(Lista::SemVencimento, tipo),
                                              seguimento::ordem_inicial(Lista::SemVencimento));
    const QString plano = planoDe(pf, lista);
    // SEARCH means that SQLite goes straight to the matching entries, where SCAN would walk
    // through all of them. The plan is matched word for word, so renaming the index breaks the
    // test.
    QVERIFY2(plano.contains(QLatin1String("SEARCH seguros USING INDEX ix_seguros_naorenova_inicio (naorenova=?)")),
             qPrintable(plano));
}

// The Q_OBJECT class is defined in this .cpp, so the moc include below has to come after it.
DALMOR_TEST_MAIN(TstConsultasSeguimento)
#include "tst_consultas_seguimento.moc"
