#include "carteira_seguimento.h"

#include "followup/consultas_seguimento.h"
#include "platform/db/database.h"

#include <QtTest>

using namespace testsupport;
using seguimento::Lista;
using seguimento::Tipo;

Q_DECLARE_METATYPE(seguimento::Lista)
Q_DECLARE_METATYPE(seguimento::Tipo)
Q_DECLARE_METATYPE(seguimento::Ordem)

class TstConsultasSeguimento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marcasNulas_data();
    void marcasNulas();
    void textoDigitadoVaiComoValor_data();
    void textoDigitadoVaiComoValor();
    void renovacoesContadasPeloIndice();
    void semVencimentoPeloIndice_data();
    void semVencimentoPeloIndice();
    void pelosClientes_data();
    void pelosClientes();
};

void TstConsultasSeguimento::marcasNulas_data()
{
    QTest::addColumn<Lista>("lista");
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QStringList>("modelos");
    // NR: renewal mark Null; AT: activity mark Null; SV: without expiry, activity Null.
    QTest::newRow("renovações") << Lista::Renovacao << Tipo::Ativos << QStringList{"OK"};
    QTest::newRow("pendentes") << Lista::Pendentes << Tipo::Ativos << QStringList{"OK"};
    QTest::newRow("inativos") << Lista::Inativos << Tipo::Ativos << QStringList{"INATIVO"};
    QTest::newRow("sem vencimento, ativos") << Lista::SemVencimento << Tipo::Ativos << QStringList{"SEM"};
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
    QCOMPARE(c.valores, (QVariantList{db::fold(digitado), db::fold(digitado)}));
    seguimento::FiltrosClientes fc;
    fc.cidade = fc.profissao = true;
    fc.textoCidade = fc.textoProfissao = digitado;
    const seguimento::Condicao cc = seguimento::selecao_clientes(fc);
    QVERIFY(!cc.texto.contains(digitado));
    QCOMPARE(cc.valores.size(), 3);
    // And the text runs: nothing matches, nothing fails.
    CarteiraSeguimento carteira;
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
    const QString contagem = QStringLiteral("select count(*) from (select 1%1)")
                                 .arg(lista.mid(de, lista.lastIndexOf(QLatin1String(" order by ")) - de));
    const QString plano = planoDe(pf, contagem);
    QVERIFY2(plano.contains(QLatin1String("seguros USING COVERING INDEX")), qPrintable(plano));
}

void TstConsultasSeguimento::semVencimentoPeloIndice_data()
{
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
    QVERIFY2(plano.contains(QLatin1String("SEARCH seguros USING INDEX ix_seguros_naorenova_inicio (naorenova=?)")),
             qPrintable(plano));
}

void TstConsultasSeguimento::pelosClientes_data()
{
    using seguimento::Ordem;
    QTest::addColumn<Lista>("lista");
    QTest::addColumn<Ordem>("ordem");
    QTest::addColumn<bool>("periodo");
    QTest::addColumn<bool>("pelosClientes");
    QTest::newRow("renovações por cliente") << Lista::Renovacao << Ordem::Cliente << false << true;
    QTest::newRow("renovações por código") << Lista::Renovacao << Ordem::Codigo << false << true;
    QTest::newRow("inativos por cliente") << Lista::Inativos << Ordem::Cliente << false << true;
    QTest::newRow("inativos por código") << Lista::Inativos << Ordem::Codigo << false << true;
    QTest::newRow("renovações por cliente no período") << Lista::Renovacao << Ordem::Cliente << true << false;
    QTest::newRow("renovações por vencimento") << Lista::Renovacao << Ordem::Vencimento << false << false;
    QTest::newRow("sem vencimento por cliente") << Lista::SemVencimento << Ordem::Cliente << false << false;
}

// In name or client order a large list is read client by client, so a page
// stops early instead of sorting every policy (over half a second a page
// on a large file); the rows, read page by page, are the same as before.
void TstConsultasSeguimento::pelosClientes()
{
    QFETCH(Lista, lista);
    QFETCH(seguimento::Ordem, ordem);
    QFETCH(bool, periodo);
    QFETCH(bool, pelosClientes);
    ProgramFolder pf;
    {
        db::Connection c(pf.dataFile());
        db::Transaction t(c);
        const QStringList nomes{"Álvaro", "alvaro", "BETO", "Zeca", "Ana", "ana"};
        for (int i = 0; i < 160; ++i) {
            const QString nome = nomes[i % nomes.size()];
            const QVariant ordemNome = i % 17 == 0 ? QVariant() : QVariant(nome.toLower());
            c.exec("insert into clientes (nome, nomeordem) values (?, ?)", {nome, ordemNome});
            const qint64 cli = c.lastInsertId();
            for (int j = 0; j < 1 + i % 3; ++j)
                c.exec("insert into seguros (cliente, modelo, ativo, naorenova, inicio, final) values (?, ?, ?, ?, ?, ?)",
                       {cli, j % 2 ? QStringLiteral("GOL") : QStringLiteral("Corsa"), (i + j) % 3 ? "1" : "0",
                        (i + j) % 7 ? 0 : 1, "2026-01-01", QStringLiteral("2027-0%1-1%2").arg(1 + j).arg(i % 10)});
        }
        QVERIFY(t.commit());
    }
    seguimento::Filtros f;
    if ((f.periodo = periodo)) {
        f.inicio = QDate(2027, 1, 1);
        f.final = QDate(2027, 3, 31);
    }
    const seguimento::Condicao c = seguimento::condicao(lista, f);
    const QString o = seguimento::ordem(lista, ordem);
    const QString sql = seguimento::selecao(lista, c.texto, o, pelosClientes);
    {
        db::Connection conexao(pf.dataFile());
        QCOMPARE(seguimento::pelos_clientes(conexao, lista, f, ordem), pelosClientes);
        const QString plano = planoDe(pf, sql);
        QCOMPARE(plano.contains(QLatin1String("SCAN clientes")), pelosClientes);
        QVERIFY2(!pelosClientes || !plano.contains(QLatin1String("SCAN seguros")), qPrintable(plano));
    }
    // Read as the list reads it: by key, a page at a time.
    const auto linhas = [&](const QString &s) {
        db::DataControl d;
        d.setDatabaseName(pf.dataFile());
        d.setMainTable(QStringLiteral("seguros"));
        d.setRecordSource(s, c.valores);
        QStringList out;
        if (!d.refresh())
            return QStringList{d.lastError()};
        const int codigo = d.fieldIndex(QStringLiteral("seguros_codigo"));
        for (int r = 0; r < d.recordCount(); ++r)
            out << d.valueAt(r, codigo).toString();
        return out;
    };
    const QStringList lidas = linhas(sql);
    QVERIFY(lidas.size() > db::DataControl::pageRows() || periodo || lista == Lista::SemVencimento);
    QCOMPARE(lidas, linhas(seguimento::selecao(lista, c.texto, o, false)));
    // A file without the client index (its start found it busy) is read
    // as before rather than failing on the index the join names.
    if (pelosClientes) {
        db::Connection conexao(pf.dataFile());
        QVERIFY(conexao.exec(QStringLiteral("drop index ix_seguros_cliente")));
        QVERIFY(!seguimento::pelos_clientes(conexao, lista, f, ordem));
    }
}

DALMOR_TEST_MAIN(TstConsultasSeguimento)
#include "tst_consultas_seguimento.moc"
