#include "lista_em_grade.h"

#include <QtTest>
#include <random>

using namespace testsupport;

// Two stations on one file. A row the user's own write took out of the
// list's condition and joined to its own table shows its own parent; a
// long read's slices go through an index of the condition only when its
// search keeps the main table's rows in key order. Each list is checked against what SQLite
// itself gives for the same select.

namespace {

// The keys of a select, as SQLite gives them in its order.
QList<QVariant> chavesDoSQLite(db::Connection &c, const QString &sql, const QVariantList &valores)
{
    QList<QVariant> out;
    QSqlQuery q = c.query(sql, valores);
    while (q.next())
        out.append(q.value(0));
    return out;
}

// A long list's rows: 300 parents labelled "X", the first 30 with 100
// items each, the others with none.
void povoaLonga(db::Connection &c)
{
    QVERIFY(c.exec("begin"));
    const qint64 primeiro = c.scalar("select max(codigo) from pais").toLongLong() + 1;
    for (int i = 0; i < 300; ++i)
        QVERIFY(c.exec("insert into pais (rotulo) values ('X')"));
    for (int i = 0; i < 3000; ++i)
        QVERIFY(c.exec("insert into itens (nome, grupo, valor, pai) values (?, 1, 1, ?)", {QStringLiteral("N%1").arg(i % 17), primeiro + i % 30}));
    QVERIFY(c.exec("commit"));
}

// A key as text, Null apart.
QString chaveTexto(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("nulo") : v.toString();
}

// The list read with these slicings, put back after it; *lida: the
// statement its keys were read by.
bool refrescaEmFatias(db::DataControl &d, const QString &arquivo, const QString &sql, const QVariantList &valores,
                      const db::DataControl::Slicing &cortes, QString *lida, const QString &principal = {})
{
    const db::DataControl::Slicing antes = db::DataControl::setSlicing(cortes);
    db::DataControl::setCountObserver([lida](const QString &s) { *lida = s; });
    const bool aberto = d.setDatabaseName(arquivo);
    if (!principal.isEmpty())
        d.setMainTable(principal);
    d.setRecordSource(sql, valores);
    const bool lido = aberto && d.refresh();
    db::DataControl::setSlicing(antes);
    db::DataControl::setCountObserver({});
    return lido;
}

// Narrow slices read by one connection, none tried whole: the other
// station's saves between them fall all through the pass.
db::DataControl::Slicing estreitas()
{
    db::DataControl::Slicing cortes;
    cortes.wholeMs = 0;
    cortes.firstWidth = 8;
    cortes.widest = 16;
    cortes.readers = 1;
    return cortes;
}

// Each place of the list a row in the condition or a row gone, no key
// twice, and every row the other station did not touch there in SQLite's
// order.
void confereIntactas(db::DataControl &d, db::Connection &outra, const QString &sql, const QVariantList &valores,
                     const QSet<qint64> &tocadas)
{
    QVERIFY(d.prepareRows(0, d.recordCount() - 1));
    QList<qint64> lista;
    for (int i = 0; i < d.recordCount(); ++i) {
        const qint64 k = d.valueAt(i, 0).toLongLong();
        if (!d.isGone(i))
            lista.append(k);
    }
    QCOMPARE(QSet<qint64>(lista.begin(), lista.end()).size(), lista.size());
    QList<qint64> intactas;
    for (const QVariant &k : chavesDoSQLite(outra, sql, valores)) {
        if (!tocadas.contains(k.toLongLong()))
            intactas.append(k.toLongLong());
    }
    QList<qint64> intactasNaLista;
    for (const qint64 k : std::as_const(lista)) {
        if (!tocadas.contains(k))
            intactasNaLista.append(k);
    }
    QCOMPARE(intactasNaLista, intactas);
}

} // namespace

class TstListaLinhaPropriaEFatias : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void linhaPropriaJuntaAMesmaTabela();
    void principalAposJuncaoAbertaLeTodasAsLinhas();
    void principalAposJuncaoAbertaImprimeTodasAsLinhas();
    void principalAposJuncaoFatiadaPeloIndice();
    void fatiaNaoReleAOutraTabelaInteira();
    void fatiaPeloIndiceNaoAndaUmRamoInteiro();
    void indiceTrocadoPelaOutraEntreFatias();
    void fatiasPeloIndiceComChavesNosExtremos();
    void tabelaSemRowidLidaInteira();

private:
    std::unique_ptr<ProgramFolder> m_pf;
};

void TstListaLinhaPropriaEFatias::init()
{
    m_pf = std::make_unique<ProgramFolder>();
    criaPaisEItens(*m_pf);
    m_pf->exec("create index itens_pai on itens (pai)");
    m_pf->exec("create index pais_rotulo on pais (rotulo)");
    db::Connection c(m_pf->dataFile());
    QVERIFY(c.exec("pragma synchronous = off"));
    db::Transaction tx(c);
    std::mt19937 rng(11);
    // Parents 1..40, labels "PAI 0".."PAI 8"; 41..50: parents with the
    // label "SÓ" and no item (a left join's row without its right side).
    for (int i = 1; i <= 50; ++i)
        QVERIFY(c.exec("insert into pais (rotulo) values (?)", {i > 40 ? QStringLiteral("SÓ") : QStringLiteral("PAI %1").arg(i % 9)}));
    static const char *const nomes[] = {"ANA", "BRUNO", "CARLA", "DAVI", "ÉRICA", "FÁBIO", "GIL", "HELENA"};
    // Group 1: 300 rows, each a parent 1..40 (or none).
    for (int i = 0; i < 300; ++i) {
        const int pai = 1 + int(rng() % 45);
        QVERIFY(c.exec("insert into itens (nome, grupo, valor, pai) values (?, 1, ?, ?)",
                       {QString::fromUtf8(nomes[rng() % 8]), double(rng() % 40) / 4 + 1, pai > 40 ? QVariant() : QVariant(pai)}));
    }
    QVERIFY(tx.commit());
}

// A select that joins the main table to itself (an item and its parent
// item): the user takes a row out of the condition; the parent's name
// shown beside it is still its parent's, as the file holds it, not the
// row's own name read again under the parent's column.
void TstListaLinhaPropriaEFatias::linhaPropriaJuntaAMesmaTabela()
{
    // Each item of group 1 the child of an item of group 3 named apart.
    db::Connection c(m_pf->dataFile());
    QVERIFY(c.exec("insert into itens (nome, grupo, valor) select 'CHEFE ' || codigo, 3, 0 from pais"));
    QVERIFY(c.exec("update itens set pai = (select min(codigo) from itens where grupo = 3) + coalesce(pai, 0) % 40 where grupo = 1"));
    const QString sql = QStringLiteral("select a.codigo, a.nome, b.nome as chefe from itens a left join itens b on b.codigo = a.pai "
                                       "where a.grupo = ? order by a.nome, a.codigo");
    ListaEmGrade l(m_pf->dataFile(), sql, {1}, QStringLiteral("itens"));
    QVERIFY(l.consulta());
    QTest::keyClick(&l.grade, Qt::Key_Down);
    const int linha = l.d.absolutePosition();
    const auto celula = [&](int coluna) { return l.grade.model()->index(linha, coluna).data().toString(); };
    const qint64 codigo = celula(0).toLongLong();
    const QString chefe = c.scalar("select b.nome from itens a join itens b on b.codigo = a.pai where a.codigo = ?", {codigo}).toString();
    QVERIFY(chefe.startsWith(QStringLiteral("CHEFE ")));
    QCOMPARE(celula(2), chefe);
    QVERIFY(l.d.update({{QStringLiteral("grupo"), 7}}));
    // Another row saved by the other station: the list follows the file.
    QVERIFY(l.outra.exec("update itens set valor = valor + 1 where codigo = (select min(codigo) from itens)"));
    QTest::keyClick(&l.grade, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&l.grade, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&l.grade, Qt::Key_Home, Qt::ControlModifier);
    l.grade.viewport()->repaint();
    QVERIFY(!l.d.isGone(linha));
    QCOMPARE(celula(0), QString::number(codigo));
    QCOMPARE(celula(2), chefe);
}

// The main table named after another in a left join (a parent without
// items is a row whose main key is Null): a long read in slices still
// holds every row of the select, the Nulls among them (a list of the
// clients with their policies, say, read by the policies' key).
void TstListaLinhaPropriaEFatias::principalAposJuncaoAbertaLeTodasAsLinhas()
{
    const QString sql = QStringLiteral("select itens.codigo, itens.nome, pais.rotulo from pais left join itens on itens.pai = pais.codigo "
                                       "where pais.rotulo = ? order by pais.rotulo, itens.codigo, pais.codigo");
    db::Connection c(m_pf->dataFile());
    povoaLonga(c);
    QStringList doSQLite;
    for (const QVariant &k : chavesDoSQLite(c, sql, {"X"}))
        doSQLite.append(chaveTexto(k));
    QVERIFY(doSQLite.contains(QStringLiteral("nulo")));
    // As the program reads it: no slicing set by the test.
    QString lida;
    db::DataControl::setCountObserver([&](const QString &s) { lida = s; });
    QStringList naLista;
    {
        db::DataControl d;
        QVERIFY(d.setDatabaseName(m_pf->dataFile()));
        d.setMainTable(QStringLiteral("itens"));
        d.setRecordSource(sql, {QStringLiteral("X")});
        if (d.refresh() && d.prepareRows(0, d.recordCount() - 1)) {
            for (int i = 0; i < d.recordCount(); ++i)
                naLista.append(chaveTexto(d.valueAt(i, 0)));
        }
    }
    db::DataControl::setCountObserver({});
    QVERIFY2(naLista == doSQLite, qPrintable(QStringLiteral("a lista tem %1 linhas, o SQLite %2; lida por: %3")
                                                 .arg(naLista.size()).arg(doSQLite.size()).arg(lida)));
}

// The same select read whole for a printout (readEveryRow): every row of
// the select, the parents without items among them.
void TstListaLinhaPropriaEFatias::principalAposJuncaoAbertaImprimeTodasAsLinhas()
{
    const QString sql = QStringLiteral("select itens.codigo, itens.nome, pais.rotulo from pais left join itens on itens.pai = pais.codigo "
                                       "where pais.rotulo = ? order by pais.rotulo, itens.codigo, pais.codigo");
    db::Connection c(m_pf->dataFile());
    povoaLonga(c);
    const qint64 doSQLite = c.scalar(QStringLiteral("select count(*) from (%1)").arg(sql), {"X"}).toLongLong();
    // As the program reads it: no slicing set by the test.
    qint64 impressas = 0;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(m_pf->dataFile()));
    d.setMainTable(QStringLiteral("itens"));
    d.setRecordSource(sql, {QStringLiteral("X")});
    const bool lidas = d.readEveryRow([&](const QByteArray &) {
        ++impressas;
        return true;
    });
    QVERIFY(lidas);
    QCOMPARE(impressas, doSQLite);
}

// The main table named after another in an inner join, read in narrow
// slices through the index of its join while the other station moves
// items between parents and adds and deletes some between slices: every
// key once, the untouched rows in SQLite's order.
void TstListaLinhaPropriaEFatias::principalAposJuncaoFatiadaPeloIndice()
{
    const QString sql = QStringLiteral("select itens.codigo, itens.nome, pais.rotulo from pais join itens on itens.pai = pais.codigo "
                                       "where pais.rotulo = ? order by itens.nome, itens.codigo");
    db::Connection outra(m_pf->dataFile());
    QVERIFY(outra.exec("pragma synchronous = off"));
    povoaLonga(outra);
    std::mt19937 rng(5);
    QSet<qint64> tocadas;
    int fatias = 0;
    db::DataControl::Slicing cortes = estreitas();
    cortes.between = [&] {
        ++fatias;
        const qint64 k = 1 + qint64(rng() % 3300);
        tocadas.insert(k);
        switch (rng() % 3) {
        case 0: outra.exec("update itens set pai = ? where codigo = ?", {1 + int(rng() % 90), k}); break;
        case 1: outra.exec("delete from itens where codigo = ?", {k}); break;
        default:
            outra.exec("insert into itens (nome, grupo, valor, pai) values ('NOVA', 1, 1, ?)", {1 + int(rng() % 90)});
            tocadas.insert(outra.scalar("select max(codigo) from itens").toLongLong());
        }
    };
    db::DataControl d;
    QString lida;
    const bool lido = refrescaEmFatias(d, m_pf->dataFile(), sql, {QStringLiteral("X")}, cortes, &lida, QStringLiteral("itens"));
    QVERIFY(lido);
    qInfo("%d fatias; lida por: %s; contada por: %s", fatias, qPrintable(lida), qPrintable(d.countStatement()));
    confereIntactas(d, outra, sql, {QStringLiteral("X")}, tocadas);
}

// The same list: each slice reads its own keys' rows, not every parent
// labelled "X" again, one seek into the items each (the first step of a
// slice's plan walks the list's own table by its keys, or the slices go
// through the table). With a fifth of 200 000 parents labelled so, a
// slice of any width seeks 40 000 times: its width shrinks to the least,
// and the Consulta takes minutes.
void TstListaLinhaPropriaEFatias::fatiaNaoReleAOutraTabelaInteira()
{
    const QString sql = QStringLiteral("select itens.codigo, itens.nome, pais.rotulo from pais join itens on itens.pai = pais.codigo "
                                       "where pais.rotulo = ? order by itens.nome, itens.codigo");
    db::Connection c(m_pf->dataFile());
    povoaLonga(c);
    db::DataControl::Slicing cortes;
    cortes.wholeMs = 0;
    db::DataControl d;
    QString lida;
    const bool lido = refrescaEmFatias(d, m_pf->dataFile(), sql, {QStringLiteral("X")}, cortes, &lida, QStringLiteral("itens"));
    QVERIFY(lido);
    if (!lida.contains(QStringLiteral("\"_chave\" >= ?")))
        return; // one read: no slice
    QSqlQuery plano = c.query(QStringLiteral("explain query plan ") + lida, {QStringLiteral("X"), 0, 0});
    QVERIFY(plano.next());
    const QString primeiro = plano.value(3).toString();
    QVERIFY2(primeiro.startsWith(QStringLiteral("SEARCH itens")) && primeiro.contains(QStringLiteral("rowid>?")),
             qPrintable(primeiro + QStringLiteral("\n  em: ") + lida));
}

// A condition of two branches, one an equality whose index keeps its rows
// in key order, the other an equality and a range of another index (its
// rows in the order of the range's column): the slices are read through
// the indexes only if every branch seeks its own keys there; else each
// slice would walk the second branch's whole range of the index again.
void TstListaLinhaPropriaEFatias::fatiaPeloIndiceNaoAndaUmRamoInteiro()
{
    db::Connection c(m_pf->dataFile());
    QVERIFY(c.exec("drop index itens_pai"));
    QVERIFY(c.exec("create index itens_pai_valor on itens (pai, valor)"));
    QVERIFY(c.exec("create index itens_so_grupo on itens (grupo)"));
    povoaLonga(c);
    const QVariantList valores{9, c.scalar("select min(codigo) from pais where rotulo = 'X'"), 0.5};
    const QString sql = QStringLiteral("select codigo, nome, valor from itens where grupo = ? or (pai = ? and valor > ?) "
                                       "order by nome, codigo");
    db::DataControl::Slicing cortes;
    cortes.wholeMs = 0;
    cortes.firstWidth = 8;
    cortes.widest = 16;
    cortes.readers = 1;
    db::DataControl d;
    QString lida;
    const bool lido = refrescaEmFatias(d, m_pf->dataFile(), sql, valores, cortes, &lida);
    QVERIFY(lido);
    const QList<QVariant> doSQLite = chavesDoSQLite(c, sql, valores);
    QVERIFY(doSQLite.size() > 64);
    QCOMPARE(d.recordCount(), int(doSQLite.size()));
    // Each step of the slice's plan on the list's table seeks the slice's
    // keys (or reads the table by them).
    QSqlQuery plano = c.query(QStringLiteral("explain query plan ") + lida, valores + QVariantList{0, 0});
    while (plano.next()) {
        const QString passo = plano.value(3).toString();
        if (passo.startsWith(QStringLiteral("SEARCH itens")) || passo.startsWith(QStringLiteral("SCAN itens")))
            QVERIFY2(passo.contains(QStringLiteral("rowid>?")), qPrintable(passo + QStringLiteral("\n  em: ") + lida));
    }
}

// A long read sliced through the index of its condition while the other
// station drops that index, makes another and saves rows between slices:
// every key once, the untouched rows in SQLite's order.
void TstListaLinhaPropriaEFatias::indiceTrocadoPelaOutraEntreFatias()
{
    db::Connection outra(m_pf->dataFile());
    QVERIFY(outra.exec("pragma synchronous = off"));
    povoaLonga(outra);
    const QVariant pai = outra.scalar("select min(codigo) from pais where rotulo = 'X'");
    const QString sql = QStringLiteral("select codigo, nome, valor from itens where pai = ? order by nome, codigo");
    std::mt19937 rng(9);
    QSet<qint64> tocadas;
    int fatias = 0;
    db::DataControl::Slicing cortes = estreitas();
    cortes.between = [&] {
        ++fatias;
        if (fatias == 2)
            outra.exec("drop index itens_pai");
        else if (fatias == 5)
            outra.exec("create index itens_pai_nome on itens (pai, nome)");
        else if (fatias == 9)
            outra.exec("create index itens_pai on itens (pai)");
        const qint64 k = 1 + qint64(rng() % 3300);
        tocadas.insert(k);
        if (rng() % 2)
            outra.exec("update itens set pai = ? where codigo = ?", {rng() % 2 ? pai : QVariant(1), k});
        else
            outra.exec("delete from itens where codigo = ?", {k});
    };
    db::DataControl d;
    QString lida;
    const bool lido = refrescaEmFatias(d, m_pf->dataFile(), sql, {pai}, cortes, &lida);
    QVERIFY2(lido, qPrintable(d.lastError()));
    QVERIFY(fatias > 9);
    QVERIFY2(!lida.contains(QStringLiteral("not indexed")), qPrintable(lida));
    confereIntactas(d, outra, sql, {pai}, tocadas);
}

// Keys at both ends of the 64-bit numbers (a file another program
// wrote), the list sliced through the index of its condition: every row
// once, in SQLite's order.
void TstListaLinhaPropriaEFatias::fatiasPeloIndiceComChavesNosExtremos()
{
    db::Connection c(m_pf->dataFile());
    povoaLonga(c);
    const QVariant pai = c.scalar("select min(codigo) from pais where rotulo = 'X'");
    QVERIFY(c.exec("begin"));
    for (int i = 0; i < 40; ++i) {
        QVERIFY(c.exec("insert into itens (codigo, nome, grupo, valor, pai) values (?, 'BAIXA', 1, 1, ?)",
                       {std::numeric_limits<qint64>::min() + i * 1000003LL, pai}));
        QVERIFY(c.exec("insert into itens (codigo, nome, grupo, valor, pai) values (?, 'ALTA', 1, 1, ?)",
                       {std::numeric_limits<qint64>::max() - i * 999983LL, pai}));
        QVERIFY(c.exec("insert into itens (codigo, nome, grupo, valor, pai) values (?, 'MEIO', 1, 1, ?)", {-7 - i, pai}));
    }
    QVERIFY(c.exec("commit"));
    const QString sql = QStringLiteral("select codigo, nome, valor from itens where pai = ? order by nome, codigo");
    for (const qint64 primeira : {qint64(8), qint64(1024)}) {
        db::DataControl::Slicing cortes;
        cortes.wholeMs = 0;
        cortes.firstWidth = primeira;
        cortes.readers = 2;
        db::DataControl d;
        QString lida;
        const bool lido = refrescaEmFatias(d, m_pf->dataFile(), sql, {pai}, cortes, &lida);
        QVERIFY2(lido, qPrintable(d.lastError()));
        QVERIFY2(!lida.contains(QStringLiteral("not indexed")), qPrintable(lida));
        QVERIFY(d.prepareRows(0, d.recordCount() - 1));
        QList<QVariant> lista;
        for (int i = 0; i < d.recordCount(); ++i)
            lista.append(d.valueAt(i, 0).toLongLong());
        QList<QVariant> doSQLite;
        for (const QVariant &k : chavesDoSQLite(c, sql, {pai}))
            doSQLite.append(k.toLongLong());
        QCOMPARE(lista, doSQLite);
    }
}

// A table without rowids (made by another program: its key is its
// primary key alone), read by a long list: every row SQLite gives, or the
// list says why it could not read them, never a short list.
void TstListaLinhaPropriaEFatias::tabelaSemRowidLidaInteira()
{
    db::Connection c(m_pf->dataFile());
    QVERIFY(c.exec("create table avulsos (codigo integer primary key, nome text, grupo integer) without rowid"));
    QVERIFY(c.exec("begin"));
    for (int i = 1; i <= 3000; ++i)
        QVERIFY(c.exec("insert into avulsos values (?, ?, ?)", {i * 3, QStringLiteral("N%1").arg(i % 13), i % 2}));
    QVERIFY(c.exec("commit"));
    const QString sql = QStringLiteral("select codigo, nome from avulsos where grupo = ? order by nome, codigo");
    const QList<QVariant> doSQLite = chavesDoSQLite(c, sql, {1});
    QString lida;
    db::DataControl::setCountObserver([&](const QString &s) { lida = s; });
    db::DataControl d;
    QVERIFY(d.setDatabaseName(m_pf->dataFile()));
    d.setRecordSource(sql, {1});
    const bool lido = d.refresh();
    db::DataControl::setCountObserver({});
    if (!lido) {
        QVERIFY(!d.lastError().isEmpty());
        return;
    }
    QVERIFY2(d.recordCount() == doSQLite.size(), qPrintable(QStringLiteral("a lista tem %1 linhas, o SQLite %2; lida por: %3")
                                                                .arg(d.recordCount()).arg(doSQLite.size()).arg(lida)));
}

QTEST_MAIN(TstListaLinhaPropriaEFatias)
#include "tst_lista_linha_propria_e_fatias.moc"
