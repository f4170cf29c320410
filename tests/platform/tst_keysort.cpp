#include "support.h"

#include "platform/db/database.h"
#include "platform/db/keysort.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <sqlite3.h>

using namespace testsupport;

namespace {
// Table t's keys k put in order by the sorter, one pass read in no order,
// against SQLite's own "order by" of the same terms (k the last).
void comparaComOSQLite(db::Connection &c, const QString &ordem)
{
    QList<qint64> esperado;
    QSqlQuery q = c.query("select k from t order by " + ordem);
    while (q.next())
        esperado.append(q.value(0).toLongLong());
    // The terms as the list reads them, the key the last.
    QStringList colunas;
    QList<db::SortTerm> termos;
    for (QString termo : ordem.split(u',')) {
        termo = termo.trimmed();
        const bool desc = termo.endsWith(QLatin1String(" desc"));
        if (desc)
            termo.chop(5);
        colunas.append(termo);
        termos.append(db::SortTerm{desc, db::termCollation(termo)});
    }
    // Read whole, and in three parts (three readers) taken in by the first.
    for (const int partes : {1, 3}) {
        std::vector<db::KeySorter> ordenadores;
        ordenadores.emplace_back(termos, 1, c.textsInUtf8());
        for (int p = 1; p < partes; ++p)
            ordenadores.emplace_back(ordenadores.front(), c.textsInUtf8());
        db::Statement st(c, "select " + colunas.join(", ") + " from t");
        for (qsizetype linha = 0; st.next(); ++linha)
            ordenadores[size_t(linha * partes / esperado.size())].add(st, 0);
        QVERIFY(!st.failed());
        std::vector<db::KeySorter *> outros;
        for (int p = 1; p < partes; ++p)
            outros.push_back(&ordenadores[size_t(p)]);
        ordenadores[0].absorb(outros);
        // The first rows alone, chosen before the sort, are its first rows.
        for (const qsizetype n : {1, 7, 64, 2000}) {
            const std::vector<qint64> primeiras = ordenadores[0].firstKeys(size_t(n), std::numeric_limits<qint64>::min());
            QCOMPARE(QList<qint64>(primeiras.begin(), primeiras.end()), esperado.first(std::min(n, esperado.size())));
        }
        const std::vector<qint64> chaves = ordenadores[0].sortedKeys(std::numeric_limits<qint64>::min());
        QCOMPARE(QList<qint64>(chaves.begin(), chaves.end()), esperado);
    }
}

// A table t of keys 1 to n and their text a, as the expression of i
// makes it.
void textosGerados(db::Connection &c, int n, const QString &texto)
{
    QVERIFY(c.exec("create table t (k integer primary key, a text)"));
    QVERIFY(c.exec(QStringLiteral("insert into t with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                  "select i, %2 from n")
                       .arg(QString::number(n), texto)));
}
} // namespace

// The rows of a table put in order in memory, one pass read in no order,
// against SQLite's own "order by" of the same terms: Nulls, whole numbers
// and reals mixed, texts equal but for case and accents, blobs, each
// collation, up and down, ties broken by the key.
class TstKeySort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mesmaOrdemQueOSQLite_data();
    void mesmaOrdemQueOSQLite();
    void nocaseParaNoNUL();
    void primeirasLinhasDeTextosIguaisSemCaixa();
    void textosComoOMotorOsLe_data();
    void textosComoOMotorOsLe();
    void primeirasLinhasDeTextosDistintosIguaisNaPtbr();
    void textosDeComecoIgual_data();
    void textosDeComecoIgual();
    void arquivoUtf16ComNaoCaracteresESurrogatosSoltos_data();
    void arquivoUtf16ComNaoCaracteresESurrogatosSoltos();
    void ordenacaoParadaNaoDaChaves();
};

void TstKeySort::mesmaOrdemQueOSQLite_data()
{
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<bool>("nomesDistintos");
    QTest::newRow("texto, ptbr") << "a collate ptbr, k" << 3000 << false;
    QTest::newRow("texto, ptbr, para baixo") << "a collate ptbr desc, k" << 3000 << false;
    QTest::newRow("texto, nocase") << "a collate nocase, k desc" << 3000 << false;
    QTest::newRow("texto, binário") << "a, k" << 3000 << false;
    QTest::newRow("números e textos misturados") << "b, k" << 3000 << false;
    QTest::newRow("números para baixo, depois texto") << "b desc, a collate ptbr, k" << 3000 << false;
    QTest::newRow("poucos valores, depois números") << "c, b, k" << 3000 << false;
    QTest::newRow("chave para baixo") << "k desc" << 3000 << false;
    QTest::newRow("empates de três termos") << "c, a collate ptbr desc, b desc, k" << 3000 << false;
    QTest::newRow("texto, depois misturados") << "a collate nocase, b, c desc, k" << 3000 << false;
    QTest::newRow("termo constante em parte dos empates") << "c, case when c < 2 then 0 else b end, a collate ptbr desc, k" << 3000
                                                          << false;
    // Enough distinct names for their keys to be made on several threads.
    // Enough distinct texts for them to be sorted in parts on several
    // threads and merged, in each collation, blobs among them.
    QTest::newRow("muitos nomes, ptbr") << "c, a collate ptbr, k" << 40000 << true;
    QTest::newRow("muitos nomes, nocase, para baixo") << "a collate nocase desc, k" << 40000 << true;
    // The first term's names keyed while the rows are still read.
    QTest::newRow("muitos nomes, ptbr primeiro, para baixo") << "a collate ptbr desc, k" << 40000 << true;
    QTest::newRow("muitos textos e blobs") << "b desc, k" << 60000 << true;
    // Enough rows tied by the first term for their runs to be sorted in
    // shares on several threads.
    QTest::newRow("muitas linhas empatadas") << "c, b, a collate ptbr, k" << 120000 << false;
}

void TstKeySort::mesmaOrdemQueOSQLite()
{
    QFETCH(QString, ordem);
    QFETCH(int, linhas);
    QFETCH(bool, nomesDistintos);
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    QVERIFY(c.exec("create table t (k integer primary key, a text, b, c integer)"));
    const QStringList textos{"Ana", "ANA", "ana", "Ána", "Álvaro", "alvaro", "Zé", "ze", "", "b", "B", "Érica", "erica"};
    QRandomGenerator r(5);
    QVERIFY(c.exec("begin"));
    for (int i = 0; i < linhas; ++i) {
        QVariant a = r.bounded(10) == 0 ? QVariant() : QVariant(textos.at(r.bounded(int(textos.size()))));
        if (nomesDistintos && !a.isNull())
            a = a.toString() + u' ' + QString::number(r.bounded(100000));
        QVariant b;
        switch (r.bounded(5)) {
        case 0: b = QVariant(); break;
        case 1: b = qlonglong(r.bounded(20) - 10); break;
        case 2: b = r.bounded(20) / 4.0 - 2; break;
        case 3:
            b = textos.at(r.bounded(int(textos.size())));
            if (nomesDistintos)
                b = b.toString() + QString::number(r.bounded(100000));
            break;
        default:
            b = QByteArray(1, char(r.bounded(3)));
            if (nomesDistintos)
                b = b.toByteArray() + QByteArray::number(r.bounded(100000));
            break;
        }
        QVERIFY(c.exec("insert into t (k, a, b, c) values (?, ?, ?, ?)", {qint64(r.bounded(1000000)) * linhas + i, a, b, r.bounded(4)}));
    }
    QVERIFY(c.exec("commit"));
    comparaComOSQLite(c, ordem);
}

// Texts equal up to a NUL byte are equal under NOCASE, whatever follows
// it (the next term decides), as SQLite compares them.
void TstKeySort::nocaseParaNoNUL()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    textosGerados(c, 400, "cast(char(65 + i % 2, 0, 120 + (i * 7) % 3) as text)");
    comparaComOSQLite(c, "a collate nocase, k");
}

// Texts equal under NOCASE (bbb, bbB ... BBB) are one value: a list's
// first rows take the rows of all of them, by the next term.
void TstKeySort::primeirasLinhasDeTextosIguaisSemCaixa()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    textosGerados(c, 1500, "iif(i = 1500, 'a', char(98 - 32 * (i & 1), 98 - 32 * ((i >> 1) & 1), 98 - 32 * ((i >> 2) & 1)))");
    comparaComOSQLite(c, "a collate nocase, k");
}

void TstKeySort::textosComoOMotorOsLe_data()
{
    QTest::addColumn<bool>("utf16");
    QTest::addColumn<QString>("ordem");
    QTest::newRow("UTF-8 malformado, ptbr") << false << "a collate ptbr, k";
    QTest::newRow("UTF-8 malformado, ptbr, para baixo") << false << "a collate ptbr desc, k";
    QTest::newRow("arquivo em UTF-16, binário") << true << "a, k";
    QTest::newRow("arquivo em UTF-16, nocase") << true << "a collate nocase, k";
    QTest::newRow("arquivo em UTF-16, ptbr") << true << "a collate ptbr desc, k";
}

// Texts as the engine hands them to its collations: bytes that are not
// well-formed UTF-8 (overlong, a lone lead byte, an encoded surrogate, a
// noncharacter; a file written by another program) read by the engine's
// own rule, and a file that keeps its texts in UTF-16.
void TstKeySort::textosComoOMotorOsLe()
{
    QFETCH(bool, utf16);
    QFETCH(QString, ordem);
    ProgramFolder pf;
    const QString arquivo = pf.path() + QStringLiteral("/TEXTOS.MDB");
    if (utf16) {
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(arquivo).constData(), &h), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h, "pragma encoding = 'UTF-16le'; create table t (k integer primary key, a)", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(h);
    }
    db::Connection c(utf16 ? arquivo : pf.dataFile());
    QVERIFY(utf16 || c.exec("create table t (k integer primary key, a)"));
    QCOMPARE(c.textsInUtf8(), !utf16);
    const QList<QByteArray> malformados{"a\xc0\x80" "b", "a\xc3" "b", "a\xef\xbf\xbd" "b", "a\xef\xbf\xbe" "b", "a\xed\xa0\x80" "b",
                                        "a\xef\xbf\xbd" "c", "a\xf8\x88\x80\x80\x80" "b", "ab", "a\xff" "b", "a\xf4\x8f\xbf\xbf"};
    const QStringList nomes{"Bruno", "ana", "ANA", "Ana", "Álvaro", "alvaro", "Zé", "ze", "Érica", "b", "AB", "Ab", "ac", ""};
    QVERIFY(c.exec("begin"));
    for (int i = 0; i < 120; ++i) {
        const QVariant texto = utf16 ? QVariant(nomes.at((i * 5) % nomes.size())) : QVariant(malformados.at(i % malformados.size()));
        QVERIFY(c.exec("insert into t (k, a) values (?, cast(? as text))", {i + 1, texto}));
    }
    QVERIFY(c.exec("commit"));
    comparaComOSQLite(c, ordem);
}

// Distinct stored texts the engine hands to ptbr as one text (malformed
// UTF-8 each read as U+FFFD): one value, whose rows the first rows take by
// the next term, as SQLite's order does; over a thousand rows, with more
// distinct texts than the first rows, before and after them.
void TstKeySort::primeirasLinhasDeTextosDistintosIguaisNaPtbr()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    QVERIFY(c.exec("create table t (k integer primary key, a)"));
    const QList<QByteArray> iguais{"a\xc3" "b", "a\xff" "b", "a\xef\xbf\xbd" "b", "a\xed\xa0\x80" "b",
                                   "a\xc0\x80" "b", "a\xef\xbf\xbe" "b"};
    QVERIFY(c.exec("begin"));
    qint64 k = 0;
    // Met first: texts after them; then theirs; then 60 texts before them.
    for (int i = 0; i < 960; ++i)
        QVERIFY(c.exec("insert into t values (?, ?)", {++k, QStringLiteral("b%1").arg(i % 64)}));
    for (int i = 0; i < 70; ++i)
        QVERIFY(c.exec("insert into t values (?, cast(? as text))", {++k, iguais.at(i % iguais.size())}));
    for (int i = 0; i < 60; ++i)
        QVERIFY(c.exec("insert into t values (?, ?)", {++k, QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))}));
    QVERIFY(c.exec("commit"));
    comparaComOSQLite(c, "a collate ptbr, k");
}

void TstKeySort::textosDeComecoIgual_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("ordem");
    // Names that share their first 8, 16 or 30 bytes, end at or past those
    // bounds, end in NUL bytes, or are the beginning of others; blobs among
    // them; enough to be cut into parts sorted apart.
    const QString nomes = QStringLiteral(
        "(select case when i % 23 = 0 then cast(v as blob) else v end from (select "
        "substr('JOSE CARLOS DA SILVA SANTOS OLIVEIRA', 1, i % 37) "
        "|| case when i % 11 = 0 then '' else (i * 7919) % 30011 end "
        "|| case when i % 7 = 0 then char(0) when i % 13 = 0 then char(0, 0) else '' end as v))");
    QTest::newRow("binário") << 50000 << nomes << "a, k";
    QTest::newRow("binário, para baixo") << 50000 << nomes << "a desc, k";
    QTest::newRow("ptbr") << 50000 << nomes << "a collate ptbr, k";
    QTest::newRow("ptbr, para baixo") << 50000 << nomes << "a collate ptbr desc, k";
    // Texts and blobs sharing a long beginning (a long text pasted into
    // each, then a number): a million bytes, or 600 000 for ptbr, whose
    // keys are longer. Each eight bytes of it is a round of the sort, and
    // no round may take the thread's stack.
    const auto longos = [](int zeros) {
        return QStringLiteral("(select case when i % 2 = 0 then cast(v as blob) else v end from (select "
                              "replace(hex(zeroblob(%1)), '0', 'x') || (i * 7919 % 101) as v))")
            .arg(zeros);
    };
    QTest::newRow("longos, binário") << 80 << longos(500000) << "a, k";
    QTest::newRow("longos, ptbr, para baixo") << 80 << longos(300000) << "a collate ptbr desc, k";
}

void TstKeySort::textosDeComecoIgual()
{
    QFETCH(int, linhas);
    QFETCH(QString, texto);
    QFETCH(QString, ordem);
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    textosGerados(c, linhas, texto);
    comparaComOSQLite(c, ordem);
}

void TstKeySort::arquivoUtf16ComNaoCaracteresESurrogatosSoltos_data()
{
    QTest::addColumn<QString>("ordem");
    QTest::newRow("ptbr") << "a collate ptbr, k";
    QTest::newRow("ptbr, para baixo") << "a collate ptbr desc, k";
}

// A file that keeps its texts in UTF-16 hands the ptbr collation its
// texts as stored: noncharacters (U+FFFE, U+FFFF) and lone surrogates
// written by another program are not U+FFFD there, and sort as SQLite
// sorts them.
void TstKeySort::arquivoUtf16ComNaoCaracteresESurrogatosSoltos()
{
    QFETCH(QString, ordem);
    ProgramFolder pf;
    const QString arquivo = pf.path() + QStringLiteral("/TEXTOS.MDB");
    sqlite3 *h = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(arquivo).constData(), &h), SQLITE_OK);
    QCOMPARE(sqlite3_exec(h, "pragma encoding = 'UTF-16le'; create table t (k integer primary key, a)", nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(h);
    db::Connection c(arquivo);
    QVERIFY(!c.textsInUtf8());
    const QStringList nomes{QString(QChar(0xFFFF)), QString(QChar(0xFFFD)), QString(QChar(0xFFFE)), QStringLiteral("a") + QChar(0xFFFF),
                            QStringLiteral("a") + QChar(0xFFFD), QString(QChar(0xD800)), QString(QChar(0xDC00)),
                            QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), QStringLiteral("Ana"), QStringLiteral("zé"), QString()};
    QVERIFY(c.exec("begin"));
    for (int i = 0; i < 66; ++i)
        QVERIFY(c.exec("insert into t (k, a) values (?, ?)", {i + 1, nomes.at((i * 7) % nomes.size())}));
    QVERIFY(c.exec("commit"));
    comparaComOSQLite(c, ordem);
}

// A sort stopped (its list closed or read again) gives up and gives no
// key, in each collation's way of comparing names.
void TstKeySort::ordenacaoParadaNaoDaChaves()
{
    ProgramFolder pf;
    db::Connection c(pf.dataFile());
    textosGerados(c, 30000, "'nome ' || ((i * 7919) % 30011)");
    for (const QString ordem : {"a collate ptbr", "a collate nocase desc", "a"}) {
        db::KeySorter ordenador({db::SortTerm{ordem.endsWith("desc"), db::termCollation(ordem.section(' ', 0, 2))}, db::SortTerm{}}, 1);
        db::Statement st(c, "select a, k from t");
        while (st.next())
            ordenador.add(st, 0);
        std::atomic<bool> parar = true;
        ordenador.stopWhen(&parar);
        QVERIFY(ordenador.sortedKeys(std::numeric_limits<qint64>::min()).empty());
    }
}

DALMOR_TEST_MAIN(TstKeySort)
#include "tst_keysort.moc"
