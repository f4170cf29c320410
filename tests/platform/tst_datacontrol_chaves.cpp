#include "support.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"

#include <QtTest>

using namespace testsupport;

namespace {

// 300 clients whose folded names do not follow their codes, two policies
// each, in twelve cities: every list below spans several pages.
void prepara(const ProgramFolder &pf)
{
    db::Connection c(pf.dataFile());
    db::Transaction tx(c);
    for (int i = 1; i <= 300; ++i) {
        const QString nome = QStringLiteral("%1 CLIENTE %2").arg(QChar(u'A' + (i * 7) % 26)).arg(i);
        QVERIFY(c.exec("insert into clientes (nome, nomeordem, cidade) values (?, ?, ?)",
                       {nome, nome.toLower(), QStringLiteral("CIDADE %1").arg(i % 12)}));
        const qint64 cliente = c.lastInsertId();
        for (int p = 0; p < 2; ++p)
            QVERIFY(c.exec("insert into seguros (cliente, modelo, ramo) values (?, ?, 1)",
                           {cliente, QStringLiteral("MODELO %1").arg((i + p) % 5)}));
    }
    // A posting per policy with three instalments on few due dates, and
    // instalments whose posting is gone.
    QVERIFY(c.exec("insert into cabproducao (codseguro, seguro) select codigo, modelo from seguros"));
    QVERIFY(c.exec("insert into parcelas (chave, nparcela, vencimento, valor, cancelado) "
                   "select chave, n, date('2026-01-01', '+' || ((chave * 7 + n) % 9) || ' days'), n * 10, 'N' "
                   "from cabproducao, (select 1 as n union all select 2 union all select 3)"));
    QVERIFY(c.exec("insert into parcelas (chave, nparcela, vencimento, cancelado) "
                   "values (99999, 1, '2026-01-03', 'N'), (99998, 1, '2026-01-04', 'N')"));
    QVERIFY(tx.commit());
}

// Columns of each row (the first two unless named), as SQLite gives them.
QStringList linhas_sqlite(const ProgramFolder &pf, const QString &sql, const QList<int> &colunas = {0, 1})
{
    db::Connection c(pf.dataFile());
    QStringList out;
    QSqlQuery q = c.query(sql);
    while (q.next()) {
        QStringList campos;
        for (int i : colunas)
            campos.append(q.value(i).toString());
        out.append(campos.join(u'|'));
    }
    return out;
}

// The row's first two columns the grid shows.
QString linha(db::DataControl &d, int row)
{
    const int primeira = d.isHiddenField(0) ? 1 : 0;
    return d.valueAt(row, primeira).toString() + u'|' + d.valueAt(row, primeira + 1).toString();
}

} // namespace

class TstDataControlChaves : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listasSemOrdemDeChaveLidasPorChave_data();
    void listasSemOrdemDeChaveLidasPorChave();
    void semChaveNaSelecaoLidaPorChave_data();
    void semChaveNaSelecaoLidaPorChave();
    void contagemAParteDevolveAListaQuandoDesiste();
    void exclusaoNaoVoltaComAPagina();
    void agrupadaFicaComoFoiContada();
    void percursoLongoComEmpates();
    void percursoLargoEmPoucasLeituras();
    void nomesSeguemOsCamposDaNovaFonte();
    void listaLongaLidaPorChavesNaOrdemDoSQLite_data();
    void listaLongaLidaPorChavesNaOrdemDoSQLite();
    void umCancelarEncerraAAcao();
};

void TstDataControlChaves::listasSemOrdemDeChaveLidasPorChave_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::newRow("ordem por coluna fora da seleção")
        << "select seguros.codigo as cod, seguros.modelo from seguros inner join clientes"
           " on seguros.cliente = clientes.codigo order by seguros.modelo desc, clientes.nomeordem, seguros.codigo";
    QTest::newRow("agrupada")
        << "select clientes.codigo, clientes.nome from seguros inner join clientes on seguros.cliente = clientes.codigo"
           " group by clientes.codigo, clientes.nome order by clientes.nomeordem, clientes.codigo";
    QTest::newRow("junção sem ordem")
        << "select seguros.codigo, clientes.nome from seguros inner join clientes on seguros.cliente = clientes.codigo";
    QTest::newRow("distinta") << "select distinct nome, modelo from clientes inner join seguros"
                                 " on seguros.cliente = clientes.codigo order by modelo, nome";
    QTest::newRow("com limite") << "select codigo, nome from clientes order by nome limit 250";
}

// Walked, a list reads the rows SQLite gives for its source, each page
// from the row before it, never counting rows from its start; jumped to
// its end and to its middle, it finds the same rows.
void TstDataControlChaves::listasSemOrdemDeChaveLidasPorChave()
{
    QFETCH(QString, fonte);
    ProgramFolder pf;
    prepara(pf);
    const QStringList esperado = linhas_sqlite(pf, fonte);
    QVERIFY(esperado.size() > 2 * db::DataControl::pageRows());

    PageReads leituras;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte);
    QVERIFY2(d.refresh(), qPrintable(d.lastError()));
    QCOMPARE(d.recordCount(), esperado.size());
    QStringList lidas;
    for (d.moveFirst(); !d.eof(); d.moveNext())
        lidas.append(linha(d, d.absolutePosition()));
    QCOMPARE(lidas, esperado);
    QVERIFY(leituras.count() > 0);
    QCOMPARE(leituras.byOffset(), QStringList());

    for (const int salto : {int(esperado.size()) - 1, int(esperado.size()) / 2, db::DataControl::pageRows() + 3}) {
        db::DataControl outra;
        QVERIFY(outra.setDatabaseName(pf.dataFile()));
        outra.setRecordSource(fonte);
        QVERIFY(outra.refresh());
        QCOMPARE(linha(outra, salto), esperado.at(salto));
        QCOMPARE(linha(outra, salto - 1), esperado.at(salto - 1));
        QCOMPARE(linha(outra, salto - db::DataControl::pageRows()), esperado.at(salto - db::DataControl::pageRows()));
    }
}

void TstDataControlChaves::semChaveNaSelecaoLidaPorChave_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<bool>("copiada");
    const QString parcelas = "select parcelas.vencimento, clientes.nome, parcelas.valor from ((parcelas "
                             "left join cabproducao on parcelas.chave = cabproducao.chave) "
                             "left join seguros on cabproducao.codseguro = seguros.codigo) "
                             "left join clientes on seguros.cliente = clientes.codigo where parcelas.cancelado = 'N'";
    const QString ordem = " order by parcelas.vencimento, clientes.nome collate ptbr";
    QTest::newRow("junções pela chave") << parcelas + ordem << false;
    QTest::newRow("condição numa tabela juntada") << parcelas + " and clientes.nome like '%1%'" + ordem << false;
    QTest::newRow("sem a chave da tabela") << "select nome, cidade from clientes order by cidade, nomeordem" << false;
    QTest::newRow("ordem por expressão")
        << "select nome, cidade from clientes order by substr(nomeordem, 3), codigo desc" << false;
    // A join that may repeat the first table's rows cannot be told apart
    // by its key: it is copied, never read with rows lost.
    QTest::newRow("junção que repete linhas")
        << "select clientes.nome, seguros.modelo from clientes left join seguros on seguros.cliente = clientes.codigo"
           " order by clientes.nomeordem"
        << true;
    // The same with the client's key shown: two places would have one key.
    QTest::newRow("junção que repete linhas, com a chave do cliente")
        << "select c.codigo, s.modelo, c.nome from clientes c join seguros s on s.cliente = c.codigo"
           " order by c.nomeordem, s.modelo"
        << true;
}

// A list that shows no key of its own is read by the key of the table its
// rows come from, page after page, with the rows and count SQLite gives.
void TstDataControlChaves::semChaveNaSelecaoLidaPorChave()
{
    QFETCH(QString, fonte);
    QFETCH(bool, copiada);
    ProgramFolder pf;
    prepara(pf);
    const QStringList esperado = linhas_sqlite(pf, fonte);
    QVERIFY(esperado.size() > 2 * db::DataControl::pageRows());
    int copias = 0;
    db::DataControl::setCopyObserver([&](const QString &, int) { ++copias; });
    PageReads leituras;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte);
    QVERIFY2(d.refresh(), qPrintable(d.lastError()));
    db::DataControl::setCopyObserver({});
    QCOMPARE(copias, copiada ? 1 : 0);
    QCOMPARE(d.recordCount(), esperado.size());
    QStringList lidas;
    for (d.moveFirst(); !d.eof(); d.moveNext())
        lidas.append(linha(d, d.absolutePosition()));
    QCOMPARE(lidas, esperado);
    QCOMPARE(leituras.byOffset(), QStringList());
    const int meio = int(esperado.size()) / 2;
    db::DataControl outra;
    QVERIFY(outra.setDatabaseName(pf.dataFile()));
    outra.setRecordSource(fonte);
    QVERIFY(outra.refresh());
    QCOMPARE(linha(outra, meio), esperado.at(meio));
    QCOMPARE(linha(outra, int(esperado.size()) - 1), esperado.last());
}

// A list whose keys are read on a connection of its own (a progress's);
// given up, it shows again the list it showed, at the same row.
void TstDataControlChaves::contagemAParteDevolveAListaQuandoDesiste()
{
    ProgramFolder pf;
    prepara(pf);
    const QString todas = "select parcelas.vencimento, clientes.nome from ((parcelas "
                          "left join cabproducao on parcelas.chave = cabproducao.chave) "
                          "left join seguros on cabproducao.codseguro = seguros.codigo) "
                          "left join clientes on seguros.cliente = clientes.codigo where parcelas.cancelado = 'N'";
    const QString ordem = " order by parcelas.vencimento, clientes.nomeordem";
    const QString poucas = todas + " and clientes.nome like 'A CLIENTE 1%'";
    bool desiste = false;
    const db::DataControl::CountOn aParte = [&](const std::function<bool(db::Connection &)> &conta) {
        db::Connection c(pf.dataFile());
        return !desiste && conta(c);
    };
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    for (const QString &fonte : {todas + ordem, poucas + ordem}) {
        const QStringList esperado = linhas_sqlite(pf, fonte);
        PageReads leituras;
        d.setRecordSource(fonte);
        QVERIFY2(d.refresh(aParte), qPrintable(d.lastError()));
        QCOMPARE(d.recordCount(), esperado.size());
        // The keys read in one pass: the first rows by them, before any paint asks.
        QVERIFY(leituras.count() == 1 && leituras.statements().first().contains("_chaves"));
        QStringList lidas;
        for (d.moveFirst(); !d.eof(); d.moveNext())
            lidas.append(linha(d, d.absolutePosition()));
        QCOMPARE(lidas, esperado);
    }
    QVERIFY(d.setAbsolutePosition(7));
    const QString setima = linha(d, 7);
    desiste = true;
    d.setRecordSource(todas + ordem);
    QVERIFY(!d.refresh(aParte));
    QCOMPARE(d.recordSource(), poucas + ordem);
    QCOMPARE(d.absolutePosition(), 7);
    QCOMPARE(linha(d, 7), setima);
}

// A row deleted through a list read from a snapshot does not show again
// when its page is read once more.
void TstDataControlChaves::exclusaoNaoVoltaComAPagina()
{
    ProgramFolder pf;
    prepara(pf);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select seguros.codigo, clientes.nome from seguros inner join clientes"
                      " on seguros.cliente = clientes.codigo");
    QVERIFY(d.refresh());
    QVERIFY(d.setAbsolutePosition(70));
    const QVariant apagado = d.value("codigo");
    const QVariant seguinte = d.valueAt(71, 0);
    QVERIFY2(d.deleteCurrent(), qPrintable(d.lastError()));
    QCOMPARE(d.recordCount(), 599);
    QCOMPARE(d.value("codigo"), seguinte);
    QList<QVariant> codigos;
    for (d.moveFirst(); !d.eof(); d.moveNext())
        codigos.append(d.value("codigo"));
    QVERIFY(!codigos.contains(apagado));
    QCOMPARE(codigos.size(), 599);
    QCOMPARE(pf.scalar("select count(*) from seguros where codigo = ?", {apagado}).toInt(), 0);
}

// A grouped list shows its rows as counted, whatever another workstation
// writes while it is walked: no row twice, none missing, in order.
void TstDataControlChaves::agrupadaFicaComoFoiContada()
{
    ProgramFolder pf;
    prepara(pf);
    const QString fonte = "select clientes.codigo, count(*) as seguros from clientes inner join seguros"
                          " on seguros.cliente = clientes.codigo group by clientes.codigo order by clientes.nomeordem";
    const QStringList esperado = linhas_sqlite(pf, fonte);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte);
    QVERIFY(d.refresh());
    QCOMPARE(linha(d, 0), esperado.first());
    pf.exec("delete from seguros where cliente % 2 = 0");
    pf.exec("insert into clientes (nome, nomeordem) values ('AAA', 'aaa')");
    QStringList lidas;
    for (d.moveFirst(); !d.eof(); d.moveNext())
        lidas.append(linha(d, d.absolutePosition()));
    QCOMPARE(lidas, esperado);
    QVERIFY(d.refresh());
    QCOMPARE(d.recordCount(), esperado.size() / 2);
}

void TstDataControlChaves::listaLongaLidaPorChavesNaOrdemDoSQLite_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QString>("desempate"); // the keys that end the order
    QTest::addColumn<int>("chave2");        // a second column of the row's identity; -1: none
    QTest::newRow("uma tabela") << "select codigo, nome, cidade from clientes order by nome collate ptbr, cidade desc"
                                << ", codigo" << -1;
    // Two policies a client: the client's key is no row's, as reading the
    // first page by keys finds.
    QTest::newRow("junção que repete o cliente")
        << "select clientes.codigo, clientes.nome, seguros.codigo as apolice from clientes inner join seguros on "
           "seguros.cliente = clientes.codigo order by clientes.nome collate ptbr"
        << ", clientes.codigo, seguros.codigo" << 2;
    QTest::newRow("junção pela chave do cliente")
        << "select seguros.codigo, clientes.nome, clientes.codigo as cliente from seguros inner join clientes on "
           "seguros.cliente = clientes.codigo order by clientes.nome collate ptbr"
        << ", seguros.codigo, clientes.codigo" << -1;
}

// A long list in an order the engine sorts, with ties and Nulls, read as a
// user moves through it: pages past the first, the last row, pages before
// it, jumps between. Every row is SQLite's for its place, and the keys are
// read in a few statements, each from the nearer end of those known.
void TstDataControlChaves::listaLongaLidaPorChavesNaOrdemDoSQLite()
{
    QFETCH(QString, fonte);
    QFETCH(QString, desempate);
    QFETCH(int, chave2);
    ProgramFolder pf;
    {
        db::Connection c(pf.dataFile());
        QVERIFY(c.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 70000) "
                       "insert into clientes (nome, cidade) select case i % 9 when 0 then null when 1 then '' "
                       "when 2 then 'Ávila ' || (i % 50) when 3 then 'avila ' || (i % 50) else 'Érica ' || (i % 700) end, "
                       "case i % 4 when 0 then null else 'CIDADE ' || (i % 13) end from n"));
        QVERIFY(c.exec("insert into seguros (cliente, modelo, ramo) select codigo, 'GOL', 1 from clientes where codigo % 8 = 0 "
                       "union all select codigo, 'UNO', 1 from clientes where codigo % 8 = 0"));
    }
    const QStringList esperado = linhas_sqlite(pf, fonte + desempate, chave2 < 0 ? QList<int>{0} : QList<int>{0, chave2});
    const int n = int(esperado.size());
    QVERIFY(n > 5000);
    const auto em = [&](db::DataControl &d, int row) {
        QString s = d.valueAt(row, 0).toString();
        if (chave2 >= 0)
            s += u'|' + d.valueAt(row, chave2).toString();
        return s;
    };
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte);
    QVERIFY(d.refresh());
    QStringList chaves;
    db::DataControl::setReadObserver([&](const QString &sql, const QVariantList &) {
        if (sql.startsWith(QLatin1String("select \"codigo\" from")))
            chaves.append(sql);
    });
    const int page = db::DataControl::pageRows();
    for (int row : {100, n - 1, n - 8300, 8300, n / 2, n / 3, 5, n - 2}) {
        if (row < 0 || row >= n)
            continue;
        QVERIFY(d.prepareRows(row, row + 30));
        QCOMPARE(em(d, row), esperado.at(row));
        QCOMPARE(em(d, std::min(row + 1, n - 1)), esperado.at(std::min(row + 1, n - 1)));
    }
    db::DataControl::setReadObserver({});
    QVERIFY2(chaves.size() <= 10, qPrintable(chaves.join(u'\n')));
    for (int row = 0; row < n; row += page / 2)
        QCOMPARE(em(d, row), esperado.at(row));
    QVERIFY(!d.hasReadFailure());
}

// A window makes a far row current while another station holds the file:
// the user cancels the wait. The row stays where it was and nothing is
// cut; a paint that reaches the far row waits for no lock and reads it
// right after itself, under the progress.
void TstDataControlChaves::umCancelarEncerraAAcao()
{
    ProgramFolder pf;
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 30000) "
            "insert into clientes (nome) select 'Érica ' || (i * 7919 % 30000) from n");
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome from clientes order by nome collate ptbr desc");
    QVERIFY(d.refresh());
    const int meio = d.recordCount() / 2;
    {
        HeldElsewhere trava(pf.dataFile(), 1500);
        QVERIFY(trava.ok());
        {
            ProgressAnswer cancela([](const QString &) { return false; });
            QVERIFY(!d.setAbsolutePosition(meio));
            QCOMPARE(d.absolutePosition(), 0);
            QVERIFY(!cancela.steps().isEmpty());
            QVERIFY(!d.hasReadFailure());
        }
        ProgressAnswer segue;
        QString lido;
        {
            const db::DataControl::QuietReads pintura;
            lido = d.valueAt(meio, 1).toString();
        }
        QVERIFY(lido.isEmpty());
        QVERIFY(segue.steps().isEmpty()); // no dialog inside a paint
        QTRY_VERIFY(!segue.steps().isEmpty());
    }
    QVERIFY(d.valueAt(meio, 1).toString().startsWith(QStringLiteral("Érica")));
    QVERIFY(d.setAbsolutePosition(meio));
    QVERIFY(!d.hasReadFailure());
}

DALMOR_TEST_MAIN(TstDataControlChaves)
// Walked to its end, a list far longer than the pages kept, whose order
// ties in groups of several pages, gives every row once in SQLite's order,
// several pages a statement and never by offset; fields asked by name,
// row after row, answer as SQLite does.
void TstDataControlChaves::percursoLongoComEmpates()
{
    ProgramFolder pf;
    prepara(pf);
    for (int vez = 0; vez < 2; ++vez)
        pf.exec("insert into seguros (cliente, modelo, ramo) select cliente, modelo, ramo from seguros");
    const QString fonte = "select seguros.codigo as cod, seguros.modelo, clientes.nome from seguros inner join clientes"
                          " on seguros.cliente = clientes.codigo order by seguros.modelo, clientes.nomeordem";
    const QStringList esperado = linhas_sqlite(pf, fonte + ", seguros.codigo", {0, 1, 2});
    const int paginas = int(esperado.size()) / db::DataControl::pageRows();
    QVERIFY(paginas > 32);

    PageReads leituras;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte);
    QVERIFY2(d.refresh(), qPrintable(d.lastError()));
    QStringList lidas;
    for (d.moveFirst(); !d.eof(); d.moveNext())
        lidas.append(d.value("cod").toString() + u'|' + d.value("modelo").toString() + u'|' + d.value("nome").toString());
    QCOMPARE(lidas, esperado);
    QCOMPARE(leituras.byOffset(), QStringList());
    QVERIFY2(leituras.count() * 2 < paginas, qPrintable(QString::number(leituras.count())));
}

// A wide list (150 columns) walked to its end is read in chunks bounded
// by its values: several chunks, each of many pages, every boundary inside
// a tie of the order, the rows in SQLite's order, never by offset. Rows
// another workstation deletes or adds meanwhile leave the rows shown in
// order, none twice.
void TstDataControlChaves::percursoLargoEmPoucasLeituras()
{
    ProgramFolder pf;
    prepara(pf);
    for (int vez = 0; vez < 4; ++vez)
        pf.exec("insert into seguros (cliente, modelo, ramo) select cliente, modelo, ramo from seguros");
    pf.exec("update seguros set modelo = null where codigo % 7 = 0");
    QString colunas;
    for (int i = 0; i < 146; ++i)
        colunas += QStringLiteral(", seguros.codigo + %1 as c%1").arg(i);
    const QString fonte = "select seguros.codigo as cod, seguros.modelo, clientes.nome" + colunas
        + " from seguros inner join clientes on seguros.cliente = clientes.codigo"
          " order by seguros.modelo desc, clientes.nomeordem, clientes.nome collate ptbr";
    const QStringList esperado = linhas_sqlite(pf, fonte + ", seguros.codigo", {0, 1, 148});
    QCOMPARE(esperado.size(), 9600);

    for (const bool escrita : {false, true}) {
        QList<int> limites;
        QStringList porDeslocamento;
        db::DataControl::setReadObserver([&](const QString &sql, const QVariantList &binds) {
            limites.append(pageLimit(sql, binds));
            if (sql.contains(QLatin1String("offset")))
                porDeslocamento.append(sql);
        });
        db::DataControl d;
        QVERIFY(d.setDatabaseName(pf.dataFile()));
        d.setRecordSource(fonte);
        QVERIFY2(d.refresh(), qPrintable(d.lastError()));
        QCOMPARE(d.fieldCount(), 149);
        QStringList lidas;
        for (d.moveFirst(); !d.eof(); d.moveNext()) {
            if (escrita && d.absolutePosition() == 3000) {
                pf.exec("delete from seguros where codigo % 10 = 3");
                pf.exec("insert into clientes (nome, nomeordem) values ('AAA', 'aaa')");
                pf.exec("insert into seguros (cliente, modelo, ramo) values (last_insert_rowid(), 'MODELO 9', 1)");
            }
            const QVariant cod = d.value("cod");
            if (!cod.isNull())
                lidas.append(cod.toString() + u'|' + d.value("modelo").toString() + u'|' + d.value("c145").toString());
        }
        db::DataControl::setReadObserver({});
        QCOMPARE(porDeslocamento, QStringList());
        // Chunks far larger than the pages kept for a grid: more than one
        // on a walk of the unchanged file, one before the write.
        const int grandes = int(std::count_if(limites.begin(), limites.end(), [](int n) { return n > 16 * 64; }));
        QVERIFY2(grandes >= (escrita ? 1 : 2), qPrintable(QString::number(grandes)));
        if (!escrita) {
            QVERIFY2(limites.size() < 16, qPrintable(QString::number(limites.size())));
            QCOMPARE(lidas, esperado);
            continue;
        }
        // In SQLite's order as counted, none twice, the rows deleted past
        // the pages already read left out.
        QCOMPARE(QSet<QString>(lidas.begin(), lidas.end()).size(), lidas.size());
        qsizetype antes = -1;
        for (const QString &l : std::as_const(lidas)) {
            const qsizetype at = esperado.indexOf(l, antes + 1);
            QVERIFY2(at > antes, qPrintable(l));
            antes = at;
        }
        QVERIFY(lidas.size() < esperado.size());
        QVERIFY(lidas.last() != esperado.last() || esperado.last().section(u'|', 0, 0).toInt() % 10 != 3);
    }
}

// Names asked row after row keep answering for their own fields once the
// list is given a source whose columns stand in another order.
void TstDataControlChaves::nomesSeguemOsCamposDaNovaFonte()
{
    ProgramFolder pf;
    prepara(pf);
    const QVariant codigo = pf.scalar("select min(codigo) from clientes");
    const QVariant nome = pf.scalar("select nome from clientes where codigo = ?", {codigo});
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome from clientes order by codigo");
    QVERIFY(d.refresh());
    for (int vez = 0; vez < 3; ++vez) {
        QCOMPARE(d.value("codigo"), codigo);
        QCOMPARE(d.value("nome"), nome);
    }
    d.setRecordSource("select nome, cidade, codigo from clientes order by codigo");
    QVERIFY(d.refresh());
    QCOMPARE(d.value("codigo"), codigo);
    QCOMPARE(d.value("nome"), nome);
    QCOMPARE(d.fieldIndex("codigo"), 2);
}

#include "tst_datacontrol_chaves.moc"
