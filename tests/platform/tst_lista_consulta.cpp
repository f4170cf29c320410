#include "support.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"

#include <QRandomGenerator>
#include "platform/ui/ui.h"
#include <thread>
#include <QtTest>
#include <optional>

using namespace testsupport;

// A long list holds the rows of its Consulta, each at its place, while
// another station inserts, deletes, renames and moves rows into and out of
// its condition and the user writes and deletes through it: every place
// shows the Consulta's row with the file's values or as gone, and a walk
// visits each row still there once, in the Consulta's order.
class TstListaConsulta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cadaLugarGuardaSuaChave_data();
    void cadaLugarGuardaSuaChave();
    void outraEstacaoSalvaDuranteAPassagem_data();
    void outraEstacaoSalvaDuranteAPassagem();
    void fonteLidaComoSelectDeSiPelaTabela_data();
    void fonteLidaComoSelectDeSiPelaTabela();
    void indiceQueCobreTabelaLongaEmFatias();
    void chavesLidasAtrasDaPrimeiraPagina_data();
    void chavesLidasAtrasDaPrimeiraPagina();
    void primeiraPaginaAntesDaOrdenacao_data();
    void primeiraPaginaAntesDaOrdenacao();
    void primeirasLinhasComoOSQLite_data();
    void primeirasLinhasComoOSQLite();
    void salvasEntreAsFatiasAntesDasPrimeirasLinhas_data();
    void salvasEntreAsFatiasAntesDasPrimeirasLinhas();
    void consultaDeNovoDuranteAOrdenacao_data();
    void consultaDeNovoDuranteAOrdenacao();
    void gradeMostraAsPrimeirasLinhasEEsperaNoFim();
    void juncaoPelaChaveLidaAtras();
    void primeiraPaginaPelaTabelaDaOrdem();
    void linhaTiradaDuranteAPassagemNaoEhOutra();
    void ordenarCanceladoDevolveAListaLidaAntes();
    void ordenarCanceladoSobATravaDevolveALista_data();
    void ordenarCanceladoSobATravaDevolveALista();
    void passeRecusadoNaoLeLinhaQueNaoVeio();
    void totaisSemALinhaExcluidaAposCancelar();
    void exclusaoFicaNaLinhaSeguinte();
    void esperaPelaTravaMostraOProgresso_data();
    void esperaPelaTravaMostraOProgresso();
};

namespace {
const char *const Nomes[] = {"Ana", "ANA", "Ána", "Bruno", "bruno", "Érica", "Zé", "Álvaro", "", nullptr};
const char *const Bairros[] = {"Centro", "centro", "Sé", "Vila", nullptr};

QVariant sorteado(QRandomGenerator &r, const char *const *lista, int n)
{
    const char *v = lista[r.bounded(n)];
    return v ? QVariant(QString::fromUtf8(v)) : QVariant();
}

// Rare: a twelfth of the rows in the condition, found through an index of
// it (a pass then reads its slices through that index, not the table).
void povoa(ProgramFolder &pf, QRandomGenerator &r, int linhas, bool rara = false)
{
    db::Connection c(pf.dataFile());
    QVERIFY(c.exec("begin"));
    for (int i = 0; i < linhas; ++i) {
        const bool a = rara ? r.bounded(12) == 0 : r.bounded(4) != 0;
        QVERIFY(c.exec("insert into clientes (nome, bairro, cidade) values (?, ?, ?)",
                       {sorteado(r, Nomes, 10), sorteado(r, Bairros, 5), a ? "A" : "B"}));
    }
    if (rara)
        QVERIFY(c.exec("create index ix_teste_cidade on clientes (cidade)"));
    QVERIFY(c.exec("commit"));
}

// The seeds whose condition is rare and indexed.
bool rara(int semente)
{
    return semente % 4 == 0;
}

QList<qint64> chavesDoSQLite(ProgramFolder &pf, const QString &fonte)
{
    QList<qint64> out;
    db::Connection c(pf.dataFile());
    QSqlQuery q = c.query(fonte, {"A"});
    while (q.next())
        out.append(q.value(0).toLongLong());
    return out;
}

// Keys read behind the first page in slices with a pause between two, so
// the page is shown before them; the first page waited for as long as it
// takes.
struct FatiasLentas {
    FatiasLentas()
        : antes(db::DataControl::setSlicing(
              {0, 64, 128, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, true, 60000}))
    {
    }
    ~FatiasLentas() { db::DataControl::setSlicing(antes); }
    FatiasLentas(const FatiasLentas &) = delete;
    FatiasLentas &operator=(const FatiasLentas &) = delete;
    db::DataControl::Slicing antes;
};

// The source, bound to "A", read through a window as the follow-up lists
// read it; null when the read failed.
db::DataControl *lidaPelaJanela(QWidget &janela, ProgramFolder &pf, const QString &fonte)
{
    janela.setWindowTitle("Renovação");
    auto *d = new db::DataControl(&janela);
    if (!d->setDatabaseName(pf.dataFile()))
        return nullptr;
    d->setRecordSource(fonte, {"A"});
    return ui::leLista(&janela, d) ? d : nullptr;
}

int sementes()
{
    const int n = qEnvironmentVariableIntValue("CONSULTA_SEMENTES");
    return n > 0 ? n : 12;
}

// A row a seed, each read in one of these orders in turn.
void porSemente(const QStringList &ordens)
{
    QTest::addColumn<int>("semente");
    QTest::addColumn<QString>("ordem");
    for (int s = 1; s <= sementes(); ++s)
        QTest::addRow("semente %d", s) << s << ordens[s % ordens.size()];
}

// Another station's save of row k (or of a block from it, or a new row):
// the keys it touches go into tocadas. False when refused.
enum class Salva { Insere, Exclui, RenomeiaBloco, EntraNaCondicao, SaiDaCondicao };
bool outraSalva(db::Connection &outra, Salva s, qint64 k, QSet<qint64> &tocadas)
{
    bool ok = false;
    switch (s) {
    case Salva::Insere:
        ok = outra.exec("insert into clientes (nome, bairro, cidade) values ('Nova', 'Sé', 'A')");
        tocadas.insert(outra.lastInsertId());
        return ok;
    case Salva::Exclui:
        ok = outra.exec("delete from clientes where codigo = ?", {k});
        break;
    case Salva::RenomeiaBloco:
        for (qint64 j = k + 1; j <= k + 20; ++j)
            tocadas.insert(j);
        ok = outra.exec("update clientes set nome = 'AAA', bairro = null where codigo between ? and ?", {k, k + 20});
        break;
    case Salva::EntraNaCondicao:
        ok = outra.exec("update clientes set cidade = 'A' where codigo = ?", {k});
        break;
    case Salva::SaiDaCondicao:
        ok = outra.exec("update clientes set cidade = 'B' where codigo = ?", {k});
        break;
    }
    tocadas.insert(k);
    return ok;
}

// Every place of the list shows a row in the condition or a row gone, no
// key twice, and every row no one touched is there in SQLite's order.
void confereComOSQLite(db::DataControl &d, ProgramFolder &pf, const QString &fonte, const QSet<qint64> &tocadas,
                       int *idas = nullptr)
{
    QList<qint64> lista;
    QVERIFY(d.prepareRows(0, d.recordCount() - 1));
    for (int i = 0; i < d.recordCount(); ++i) {
        // Read first: whether a row is gone is known once its page is read,
        // and the list keeps only some of its pages.
        const qint64 k = d.valueAt(i, 0).toLongLong();
        if (!d.isGone(i))
            lista.append(k);
        else if (idas)
            ++*idas;
    }
    QCOMPARE(QSet<qint64>(lista.begin(), lista.end()).size(), lista.size());
    const QList<qint64> agora = chavesDoSQLite(pf, fonte + ", codigo");
    const QSet<qint64> naCondicao(agora.begin(), agora.end());
    QList<qint64> intactasNaLista;
    for (const qint64 k : std::as_const(lista)) {
        QVERIFY2(naCondicao.contains(k), qPrintable(QStringLiteral("%1 mostrada, fora da condição").arg(k)));
        if (!tocadas.contains(k))
            intactasNaLista.append(k);
    }
    QList<qint64> intactas;
    for (const qint64 k : agora) {
        if (!tocadas.contains(k))
            intactas.append(k);
    }
    QCOMPARE(intactasNaLista, intactas);
}

// The list's count read on a connection of its own to the test's file.
db::DataControl::CountOn contaNoArquivo(ProgramFolder &pf)
{
    return [&pf](const std::function<bool(db::Connection &)> &conta) {
        db::Connection c(pf.dataFile());
        return conta(c);
    };
}

// The keys' pass read with these slicings, held before its sort until the
// test lets it go (or 5 s: a list that waited for the sort instead waits
// that long); a check that fails lets it go too, and the next test reads
// with the slicing as it was.
class OrdenacaoPresa {
public:
    explicit OrdenacaoPresa(db::DataControl::Slicing cortes, bool jaSolta = false)
        : m_solta(std::make_shared<std::atomic<bool>>(jaSolta))
    {
        cortes.sorting = [s = m_solta] {
            for (int ms = 0; ms < 5000 && !*s; ++ms)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        m_antes = db::DataControl::setSlicing(cortes);
    }
    ~OrdenacaoPresa()
    {
        solta();
        db::DataControl::setSlicing(m_antes);
    }
    OrdenacaoPresa(const OrdenacaoPresa &) = delete;
    OrdenacaoPresa &operator=(const OrdenacaoPresa &) = delete;
    void solta() { *m_solta = true; }

private:
    std::shared_ptr<std::atomic<bool>> m_solta;
    db::DataControl::Slicing m_antes;
};
} // namespace

void TstListaConsulta::cadaLugarGuardaSuaChave_data()
{
    porSemente({"bairro, nome collate ptbr", "nome collate ptbr desc", "bairro desc"});
}

void TstListaConsulta::cadaLugarGuardaSuaChave()
{
    QFETCH(int, semente);
    QFETCH(QString, ordem);
    QRandomGenerator r{quint32(semente)};
    ProgramFolder pf;
    povoa(pf, r, 5000 + r.bounded(3000), rara(semente));
    if (QTest::currentTestFailed())
        return;
    const QString fonte = "select codigo, nome, bairro, obs from clientes where cidade = ? order by " + ordem;
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    QVERIFY(d.refresh());
    QList<qint64> consulta = chavesDoSQLite(pf, fonte + ", codigo");
    QCOMPARE(d.recordCount(), consulta.size());
    QSet<qint64> escritasFora; // rows the user's own write took out of the condition
    db::Connection outra(pf.dataFile());
    QList<qint64> incluidas; // added through the list: at its end
    const auto algumaChave = [&] { return consulta.at(r.bounded(int(consulta.size()))); };
    // Whether the file holds the row in the list: in the condition, or
    // taken out of it by the user's own write.
    const auto naLista = [&](qint64 chave) {
        const QVariant cidade = outra.scalar("select cidade from clientes where codigo = ?", {chave});
        return cidade.toString() == "A" || (!cidade.isNull() && escritasFora.contains(chave));
    };
    // Each place shows its Consulta row as the file holds it, or as gone
    // when the file no longer has it in the condition.
    const auto confere = [&](int primeira, int ultima) {
        QVERIFY(d.prepareRows(primeira, ultima));
        for (int lugar = std::max(0, primeira); lugar <= ultima && lugar < consulta.size(); ++lugar) {
            const qint64 chave = consulta.at(lugar);
            QSqlQuery q = outra.query("select nome, cidade from clientes where codigo = ?", {chave});
            const bool naLista = q.next() && (q.value(1).toString() == "A" || escritasFora.contains(chave));
            QVERIFY2(d.isGone(lugar) == !naLista, qPrintable(QStringLiteral("lugar %1, chave %2").arg(lugar).arg(chave)));
            if (naLista) {
                QCOMPARE(d.valueAt(lugar, 0).toLongLong(), chave);
                // Out by the user's own write, the row shows as written.
                if (!escritasFora.contains(chave))
                    QCOMPARE(d.valueAt(lugar, 1).toString(), q.value(0).toString());
            }
        }
    };
    for (int passo = 0; passo < 120 && !QTest::currentTestFailed(); ++passo) {
        switch (r.bounded(10)) {
        case 0: // another station inserts rows in the condition
            outra.exec("insert into clientes (nome, bairro, cidade) values (?, ?, 'A')", {sorteado(r, Nomes, 10), sorteado(r, Bairros, 5)});
            break;
        case 1: // deletes one
            outra.exec("delete from clientes where codigo = ?", {algumaChave()});
            break;
        case 2: { // moves a block to the top of the order (a client renamed)
            const qint64 k = algumaChave();
            outra.exec("update clientes set nome = 'AAA', bairro = null where codigo between ? and ?", {k, k + r.bounded(30)});
            break;
        }
        case 3: // moves rows into the condition
            outra.exec("update clientes set cidade = 'A' where codigo in (select codigo from clientes where cidade = 'B' limit ?)", {r.bounded(5) + 1});
            break;
        case 4: // takes one out
            outra.exec("update clientes set cidade = 'B' where codigo = ?", {algumaChave()});
            break;
        case 5: { // the user deletes the row they stand on: refused once it left the list
            const int lugar = r.bounded(int(consulta.size()));
            QVERIFY(d.setAbsolutePosition(lugar));
            if (d.isGone(lugar))
                break;
            const bool estava = naLista(consulta.at(lugar));
            QCOMPARE(d.deleteCurrent(), estava);
            if (estava)
                consulta.removeAt(lugar);
            break;
        }
        case 6: { // the user writes through the list, at times out of the condition
            const int lugar = r.bounded(int(consulta.size()));
            QVERIFY(d.setAbsolutePosition(lugar));
            if (d.isGone(lugar))
                break;
            const bool estava = naLista(consulta.at(lugar));
            const bool fora = r.bounded(4) == 0;
            QVariantMap valores{{"obs", QStringLiteral("passo %1").arg(passo)}};
            if (fora)
                valores.insert("clientes.cidade", "C");
            QCOMPARE(d.update(valores), estava);
            if (estava && fora)
                escritasFora.insert(consulta.at(lugar));
            break;
        }
        case 7: // the user adds a row through the list
            QVERIFY2(d.addNew({{"nome", "Novo"}, {"cidade", "A"}}), qPrintable(d.lastError()));
            incluidas.append(d.lastKey());
            break;
        default: { // a move: a place somewhere and the rows in view
            const int lugar = r.bounded(int(consulta.size()));
            confere(lugar - 20, lugar + 20);
            break;
        }
        }
        QCOMPARE(d.recordCount(), consulta.size() + incluidas.size());
    }
    confere(0, 80);
    confere(int(consulta.size()) - 80, int(consulta.size()) - 1);
    // The walk visits each row still in the list once, in the Consulta's order.
    QList<qint64> esperado;
    for (const qint64 chave : std::as_const(consulta)) {
        if (naLista(chave))
            esperado.append(chave);
    }
    esperado.append(incluidas);
    QList<qint64> visitadas;
    QCOMPARE(d.walkQuietly([&] {
        visitadas.append(d.value("codigo").toLongLong());
        return true;
    }),
             db::DataControl::WalkEnd::Whole);
    QCOMPARE(visitadas, esperado);
}

void TstListaConsulta::outraEstacaoSalvaDuranteAPassagem_data()
{
    cadaLugarGuardaSuaChave_data();
}

// The keys are read in slices, each a read of its own; between two, another
// station inserts, deletes, renames and moves rows into and out of the
// condition. No key is read twice, every row it did not touch is there in
// the order SQLite gives, and each place shows a row in the condition or
// a row gone.
void TstListaConsulta::outraEstacaoSalvaDuranteAPassagem()
{
    QFETCH(int, semente);
    QFETCH(QString, ordem);
    QRandomGenerator r{quint32(semente)};
    ProgramFolder pf;
    povoa(pf, r, 5000 + r.bounded(3000), rara(semente));
    if (QTest::currentTestFailed())
        return;
    const QString fonte = "select codigo, nome, bairro, obs from clientes where cidade = ? order by " + ordem;
    db::Connection outra(pf.dataFile());
    const qint64 maior = outra.scalar("select max(codigo) from clientes").toLongLong();
    QSet<qint64> tocadas;
    int fatias = 0;
    int recusadas = 0;
    const auto alguma = [&] { return 1 + qint64(r.bounded(int(maior))); };
    db::DataControl::Slicing cortes{0, 37 + r.bounded(100), 300, [&] {
        ++fatias;
        for (int i = r.bounded(4); i > 0; --i) {
            const qint64 k = alguma();
            recusadas += outraSalva(outra, Salva(r.bounded(5)), k, tocadas) ? 0 : 1;
        }
    }};
    // Read by one connection, or by up to three side by side.
    cortes.readers = 1 + semente % 3;
    const db::DataControl::Slicing antes = db::DataControl::setSlicing(cortes);
    QString fatiada;
    db::DataControl::setCountObserver([&](const QString &sql) { fatiada = sql; });
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    const bool lida = d.refresh();
    db::DataControl::setSlicing(antes);
    db::DataControl::setCountObserver({});
    QVERIFY(lida);
    // A rare condition's slices seek their keys in its index.
    QCOMPARE(fatiada.contains("not indexed"), !rara(semente));
    // Beside other readers, this connection may read no slice past its
    // first (on a busy machine they read them all): the saves then fall
    // before or after theirs.
    if (cortes.readers == 1)
        QVERIFY(fatias > 3);
    QCOMPARE(recusadas, 0);
    int idas = 0;
    confereComOSQLite(d, pf, fonte, tocadas, &idas);
    QVERIFY(idas <= tocadas.size());
}

// Keys read from the source as a select of its own (ordered by a computed
// column), on a condition an index answers for most of the table: read in
// slices through the table from the start, not first tried whole through
// the index (a long list lost that try's time); as a list and as a
// printout reads every row.
void TstListaConsulta::fonteLidaComoSelectDeSiPelaTabela_data()
{
    QTest::addColumn<bool>("impressa");
    QTest::newRow("lista") << false;
    QTest::newRow("impressão") << true;
}

void TstListaConsulta::fonteLidaComoSelectDeSiPelaTabela()
{
    QFETCH(bool, impressa);
    QRandomGenerator r{7};
    ProgramFolder pf;
    povoa(pf, r, 4000);
    if (QTest::currentTestFailed())
        return;
    {
        db::Connection c(pf.dataFile());
        QVERIFY(c.exec("create index ix_teste_cidade on clientes (cidade)"));
    }
    const QString fonte = "select codigo, nome, bairro, nome || bairro as junto from clientes where cidade = ? order by junto, codigo";
    QStringList lidas;
    db::DataControl::setCountObserver([&](const QString &sql) { lidas.append(sql); });
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    QList<qint64> naLista;
    qsizetype impressas = 0;
    bool lida = false;
    if (impressa) {
        lida = d.readEveryRow([&](const QByteArray &) { return ++impressas > 0; });
    } else if ((lida = d.refresh() && d.awaitWhole())) {
        for (int i = 0; i < d.recordCount(); ++i)
            naLista.append(d.valueAt(i, 0).toLongLong());
    }
    db::DataControl::setCountObserver({});
    QVERIFY(lida);
    QVERIFY(!lidas.isEmpty());
    for (const QString &sql : std::as_const(lidas))
        QVERIFY2(sql.contains("not indexed") && sql.contains("\"_chave\" >= ?"), qPrintable(sql));
    if (impressa)
        QCOMPARE(impressas, chavesDoSQLite(pf, fonte).size());
    else
        QCOMPARE(naLista, chavesDoSQLite(pf, fonte));
}

// A pass the engine would read whole through an index that covers it, on
// a table too long for one short read: read in slices from the start, not
// first tried whole (a long list lost that try's time).
void TstListaConsulta::indiceQueCobreTabelaLongaEmFatias()
{
    ProgramFolder pf;
    {
        db::Connection c(pf.dataFile());
        QVERIFY(c.exec("create table movimento (codigo integer primary key, data text, valor real, obs text)"));
        QVERIFY(c.exec("create index ix_movimento_data_valor on movimento (data, valor)"));
        QVERIFY(c.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 60000) "
                       "insert into movimento (data, valor, obs) select printf('2026-%02d-%02d', 1 + i % 12, 1 + i % 28), "
                       "i % 97, 'linha ' || i from n"));
    }
    const QString fonte = "select codigo, data, valor from movimento where valor > ? order by data, codigo";
    QStringList lidas;
    db::DataControl::setCountObserver([&](const QString &sql) { lidas.append(sql); });
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {3});
    d.setTotals({"sum(valor)"});
    const bool lida = d.refresh() && d.awaitWhole();
    db::DataControl::setCountObserver({});
    QVERIFY(lida);
    QVERIFY(!lidas.isEmpty());
    for (const QString &sql : std::as_const(lidas))
        QVERIFY2(sql.contains("\"_chave\" >= ?"), qPrintable(sql));
    QList<qint64> naLista;
    for (int i = 0; i < d.recordCount(); ++i)
        naLista.append(d.valueAt(i, 0).toLongLong());
    QList<qint64> doSQLite;
    db::Connection c(pf.dataFile());
    for (QSqlQuery q = c.query(fonte, {3}); q.next();)
        doSQLite.append(q.value(0).toLongLong());
    QCOMPARE(naLista, doSQLite);
    QCOMPARE(d.total(0).toLongLong(), pf.scalar("select sum(valor) from movimento where valor > 3").toLongLong());
}

void TstListaConsulta::chavesLidasAtrasDaPrimeiraPagina_data()
{
    cadaLugarGuardaSuaChave_data();
}

// The first page shows at once; the keys are read behind it on a thread of
// their own while another station saves and the user moves, writes and
// deletes through the list (each waiting for them). Once in: no key twice,
// every untouched row in SQLite's order, each place in the condition or
// gone, the count and totals told once.
void TstListaConsulta::chavesLidasAtrasDaPrimeiraPagina()
{
    QFETCH(int, semente);
    QFETCH(QString, ordem);
    QRandomGenerator r{quint32(semente)};
    ProgramFolder pf;
    povoa(pf, r, 5000 + r.bounded(3000), rara(semente));
    if (QTest::currentTestFailed())
        return;
    const QString fonte = "select codigo, nome, bairro, obs from clientes where cidade = ? order by " + ordem;
    const QList<qint64> antesDaConsulta = chavesDoSQLite(pf, fonte + ", codigo");
    db::Connection outra(pf.dataFile());
    const qint64 maior = outra.scalar("select max(codigo) from clientes").toLongLong();
    const auto alguma = [&] { return 1 + qint64(r.bounded(int(maior))); };
    // Slow slices: the other station's saves fall between them.
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 37 + r.bounded(100), 300,
                                                                        [] { std::this_thread::sleep_for(std::chrono::microseconds(300)); },
                                                                        true, 60000, 1 + semente % 3});
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    int inteiras = 0;
    QObject::connect(&d, &db::DataControl::wholeRead, [&] { ++inteiras; });
    const bool lida = d.refreshBehind(contaNoArquivo(pf));
    QVERIFY(lida);
    QVERIFY(!d.isWhole());
    QCOMPARE(d.recordCount(), db::DataControl::pageRows());
    for (int i = 0; i < d.recordCount(); ++i)
        QCOMPARE(d.valueAt(i, 0).toLongLong(), antesDaConsulta.at(i));
    QVERIFY(d.total(0).isNull());
    QSet<qint64> tocadas;
    int recusadas = 0;
    for (int passo = 0; !d.isWhole(); ++passo) {
        const qint64 k = alguma();
        switch (const int acao = r.bounded(8)) {
        case 0:
        case 1:
        case 2:
        case 3:
            recusadas += outraSalva(outra, acao == 3 ? Salva::SaiDaCondicao : Salva(acao), k, tocadas) ? 0 : 1;
            break;
        case 4: // a move within the rows shown waits for nothing
            QVERIFY(d.prepareRows(0, 20));
            QVERIFY(d.setAbsolutePosition(r.bounded(40)));
            break;
        case 5:
            if (passo > 10 && r.bounded(4) == 0) {
                // the user's delete waits for the keys
                QVERIFY(d.setAbsolutePosition(r.bounded(40)));
                const qint64 chave = d.value("codigo").toLongLong();
                if (d.isGone(d.absolutePosition()) || !d.deleteCurrent())
                    break;
                QVERIFY(d.isWhole());
                tocadas.insert(chave);
            }
            break;
        default:
            QTest::qWait(1);
            break;
        }
    }
    db::DataControl::setSlicing(antes);
    QCOMPARE(recusadas, 0);
    QCOMPARE(inteiras, 1);
    confereComOSQLite(d, pf, fonte, tocadas);
}

void TstListaConsulta::primeiraPaginaAntesDaOrdenacao_data()
{
    // Orders no index gives: the engine sorts the whole list for its first page.
    porSemente({"nome collate ptbr desc", "bairro, nome collate ptbr", "bairro collate nocase desc, obs, nome"});
}

// A first page the engine gives only once it sorted the whole list: the
// list shows it as soon as every row is read, while the pass sorts them,
// and takes in its keys once sorted whatever another station saved and
// the user did meanwhile.
void TstListaConsulta::primeiraPaginaAntesDaOrdenacao()
{
    QFETCH(int, semente);
    QFETCH(QString, ordem);
    QRandomGenerator r{quint32(semente)};
    ProgramFolder pf;
    povoa(pf, r, 5000 + r.bounded(3000));
    if (QTest::currentTestFailed())
        return;
    const QString fonte = "select codigo, nome, bairro, obs from clientes where cidade = ? order by " + ordem;
    const QList<qint64> antesDaConsulta = chavesDoSQLite(pf, fonte + ", codigo");
    OrdenacaoPresa ordenacao({0, 64 + r.bounded(500), 0, {}, true, -1, 1 + semente % 3});
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    d.setTotals({"sum(clientes.codigo)"});
    int inteiras = 0;
    QObject::connect(&d, &db::DataControl::wholeRead, [&] { ++inteiras; });
    QVERIFY(d.refreshBehind(contaNoArquivo(pf)));
    QVERIFY(!d.isWhole());
    QCOMPARE(d.recordCount(), db::DataControl::pageRows());
    for (int i = 0; i < d.recordCount(); ++i)
        QCOMPARE(d.valueAt(i, 0).toLongLong(), antesDaConsulta.at(i));
    QVERIFY(d.total(0).isNull());
    // Meanwhile another station saves, and the user moves among the rows shown.
    db::Connection outra(pf.dataFile());
    const qint64 maior = outra.scalar("select max(codigo) from clientes").toLongLong();
    QSet<qint64> tocadas;
    for (int passo = 0; passo < 20; ++passo) {
        const qint64 k = passo < 3 ? antesDaConsulta.at(r.bounded(20)) : 1 + qint64(r.bounded(int(maior)));
        QVERIFY(outraSalva(outra, Salva(r.bounded(5)), k, tocadas));
        QVERIFY(d.setAbsolutePosition(r.bounded(40)));
    }
    ordenacao.solta();
    QTRY_VERIFY(d.isWhole());
    QCOMPARE(inteiras, 1);
    confereComOSQLite(d, pf, fonte, tocadas);
    // The total, once the keys are in, is the rows the list holds, as the
    // file has them.
    qint64 soma = 0;
    for (int i = 0; i < d.recordCount(); ++i)
        soma += d.isGone(i) ? 0 : d.valueAt(i, 0).toLongLong();
    QTRY_COMPARE(d.total(0).toLongLong(), soma);
}

void TstListaConsulta::primeirasLinhasComoOSQLite_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<int>("leitores");
    QTest::addColumn<bool>("malformados");
    QTest::newRow("64 linhas") << 64 << "a collate nocase desc" << 1 << false;
    QTest::newRow("65 linhas") << 65 << "a collate nocase desc" << 1 << false;
    QTest::newRow("65 linhas, três leitores") << 65 << "b desc, a" << 3 << false;
    QTest::newRow("misturados para baixo") << 1500 << "b desc" << 1 << false;
    QTest::newRow("misturados, três leitores") << 1500 << "b, a collate nocase desc" << 3 << false;
    QTest::newRow("nocase, depois números") << 1500 << "a collate nocase, v desc" << 3 << false;
    QTest::newRow("poucos valores, ptbr") << 1500 << "c2, a collate ptbr desc" << 2 << false;
    QTest::newRow("inteiros e reais") << 1500 << "v, a" << 1 << false;
    QTest::newRow("UTF-8 malformado, ptbr") << 1090 << "a collate ptbr" << 1 << true;
}

// Orders no index gives, the engine's first page given up: the first rows
// shown before the sort are SQLite's, and the list and its total (whole
// numbers past 2^53, Nulls) once sorted, with one and several readers.
void TstListaConsulta::primeirasLinhasComoOSQLite()
{
    QFETCH(int, linhas);
    QFETCH(QString, ordem);
    QFETCH(int, leitores);
    QFETCH(bool, malformados);
    ProgramFolder pf;
    {
        db::Connection c(pf.dataFile());
        QVERIFY(c.exec("create table t (k integer primary key, a, b, c2 integer, v, w, cidade text)"));
        QVERIFY(c.exec("begin"));
        QRandomGenerator r(linhas);
        const QStringList textos{"Ana", "ANA", "ana", "Ána", "Zé", "ze", "", "b", "B", "Érica", "erica"};
        const QList<QByteArray> iguais{"a\xc3" "b", "a\xff" "b", "a\xef\xbf\xbd" "b", "a\xed\xa0\x80" "b",
                                       "a\xc0\x80" "b", "a\xef\xbf\xbe" "b"};
        for (int i = 0; i < linhas; ++i) {
            QVariant a = r.bounded(8) == 0 ? QVariant() : QVariant(textos.at(r.bounded(int(textos.size()))) + QString::number(r.bounded(300)));
            if (malformados) // texts after theirs met first, theirs, then 60 before them
                a = i < 960 ? QVariant(QStringLiteral("b%1").arg(i % 64))
                    : i < 1030 ? QVariant(iguais.at(i % iguais.size()))
                               : QVariant(QStringLiteral("a%1").arg(i, 4, 10, QLatin1Char('0')));
            QVariant b;
            switch (r.bounded(5)) {
            case 0: b = QVariant(); break;
            case 1: b = qlonglong(r.bounded(40) - 20); break;
            case 2: b = r.bounded(40) / 4.0 - 5; break;
            case 3: b = textos.at(r.bounded(int(textos.size()))); break;
            default: b = QByteArray(1, char(r.bounded(3))); break;
            }
            const QVariant v = r.bounded(6) == 0 ? QVariant()
                : r.bounded(6) == 0          ? QVariant(r.bounded(1000) / 8.0)
                                             : QVariant(qint64(1) << 50 | qint64(r.bounded(1 << 30)) * 3 + 1);
            QVERIFY(c.exec(malformados ? "insert into t values (?, cast(? as text), ?, ?, ?, ?, ?)" : "insert into t values (?, ?, ?, ?, ?, ?, ?)",
                           {qint64(i) * 7 + 3, a, b, r.bounded(3), v,
                            r.bounded(5) == 0 ? QVariant() : QVariant((qint64(1) << 50) + qint64(r.bounded(1 << 30)) * 3 + 1),
                            linhas > 100 && !malformados && r.bounded(5) == 0 ? "B" : "A"}));
        }
        QVERIFY(c.exec("commit"));
    }
    const QString fonte = "select k, a, b, v from t where cidade = ? order by " + ordem;
    const QList<qint64> esperado = chavesDoSQLite(pf, fonte + ", k");
    const QVariant soma = db::Connection(pf.dataFile()).scalar("select sum(w) from t where cidade = 'A'");
    OrdenacaoPresa ordenacao({0, 64, 0, {}, true, -1, leitores}, esperado.size() <= db::DataControl::pageRows());
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    d.setTotals({"sum(t.w)"});
    QVERIFY(d.refreshBehind(contaNoArquivo(pf)));
    const int primeiras = int(std::min<qsizetype>(esperado.size(), db::DataControl::pageRows()));
    QCOMPARE(d.recordCount(), primeiras);
    QCOMPARE(d.isWhole(), esperado.size() == primeiras);
    QList<qint64> mostradas;
    for (int i = 0; i < primeiras; ++i)
        mostradas.append(d.valueAt(i, 0).toLongLong());
    QCOMPARE(mostradas, esperado.first(primeiras));
    ordenacao.solta();
    QTRY_VERIFY(d.isWhole());
    QCOMPARE(d.recordCount(), int(esperado.size()));
    QVERIFY(d.prepareRows(0, d.recordCount() - 1));
    QList<qint64> todas;
    for (int i = 0; i < d.recordCount(); ++i)
        todas.append(d.valueAt(i, 0).toLongLong());
    QCOMPARE(todas, esperado);
    QTRY_COMPARE(d.total(0).typeId(), int(QMetaType::LongLong));
    QCOMPARE(d.total(0).toLongLong(), soma.toLongLong());
}

void TstListaConsulta::salvasEntreAsFatiasAntesDasPrimeirasLinhas_data()
{
    porSemente({"nome collate ptbr desc", "bairro, nome collate nocase", "obs desc, bairro collate nocase desc, nome"});
}

// Another station saves between the slices the first rows are chosen
// from (rows in and out of the condition, to the top of the order, new,
// deleted): the rows shown first are in the order of those the pass read,
// each in the condition or gone, and the list once sorted holds every row
// no one touched in SQLite's order.
void TstListaConsulta::salvasEntreAsFatiasAntesDasPrimeirasLinhas()
{
    QFETCH(int, semente);
    QFETCH(QString, ordem);
    QRandomGenerator r{quint32(semente)};
    ProgramFolder pf;
    povoa(pf, r, 3000 + r.bounded(3000));
    if (QTest::currentTestFailed())
        return;
    const QString fonte = "select codigo, nome, bairro, obs from clientes where cidade = ? order by " + ordem;
    db::Connection outra(pf.dataFile());
    const qint64 maior = outra.scalar("select max(codigo) from clientes").toLongLong();
    QSet<qint64> tocadas;
    db::DataControl::Slicing cortes{0, 64 + r.bounded(300), 0, {}, true, -1, 1};
    int salvas = 0;
    cortes.between = [&] {
        const qint64 k = 1 + qint64(r.bounded(int(maior)));
        const int acao = r.bounded(7);
        if (acao >= 5) // to the top of the order
            outra.exec("update clientes set nome = '', bairro = null, obs = 'zzz', cidade = 'A' where codigo = ?", {k});
        else
            outraSalva(outra, Salva(acao), k, tocadas);
        tocadas.insert(k);
        ++salvas;
    };
    OrdenacaoPresa ordenacao(cortes);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    d.setTotals({"sum(clientes.codigo)"});
    QVERIFY(d.refreshBehind(contaNoArquivo(pf)));
    QVERIFY(salvas > 0);
    QCOMPARE(d.recordCount(), db::DataControl::pageRows());
    QVERIFY(!d.isWhole());
    // The first rows: no key twice, each in the condition or gone.
    const QList<qint64> agora = chavesDoSQLite(pf, fonte + ", codigo");
    const QSet<qint64> naCondicao(agora.begin(), agora.end());
    QSet<qint64> vistas;
    for (int i = 0; i < d.recordCount(); ++i) {
        const qint64 k = d.valueAt(i, 0).toLongLong();
        if (d.isGone(i))
            continue;
        QVERIFY(!vistas.contains(k));
        vistas.insert(k);
        QVERIFY2(naCondicao.contains(k), qPrintable(QStringLiteral("%1 mostrada, fora da condição").arg(k)));
    }
    ordenacao.solta();
    QTRY_VERIFY(d.isWhole());
    confereComOSQLite(d, pf, fonte, tocadas);
    qint64 soma = 0;
    for (int i = 0; i < d.recordCount(); ++i)
        soma += d.isGone(i) ? 0 : d.valueAt(i, 0).toLongLong();
    QTRY_COMPARE(d.total(0).toLongLong(), soma);
}

void TstListaConsulta::consultaDeNovoDuranteAOrdenacao_data()
{
    QTest::addColumn<bool>("cancela");
    QTest::newRow("cancelada") << true;
    QTest::newRow("lida") << false;
}

// A list shown by its first rows while its pass sorts is read again in
// another order: cancelled, the list shown comes back and takes in its
// own keys once sorted; read, the new list is SQLite's.
void TstListaConsulta::consultaDeNovoDuranteAOrdenacao()
{
    QFETCH(bool, cancela);
    QRandomGenerator r(21);
    ProgramFolder pf;
    povoa(pf, r, 6000);
    const QString porNome = "select codigo, nome, bairro from clientes where cidade = ? order by nome collate ptbr desc";
    const QString porBairro = "select codigo, nome, bairro from clientes where cidade = ? order by bairro collate nocase, nome";
    OrdenacaoPresa ordenacao({0, 256, 0, {}, true, -1, 2});
    const db::DataControl::CountOn conta = contaNoArquivo(pf);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(porNome, {"A"});
    d.setTotals({"sum(clientes.codigo)"});
    QVERIFY(d.refreshBehind(conta));
    QCOMPARE(d.recordCount(), db::DataControl::pageRows());
    QVERIFY(d.setAbsolutePosition(10));
    db::Connection outra(pf.dataFile());
    QVERIFY(outra.exec("update clientes set nome = 'Zzz' where codigo = ?", {chavesDoSQLite(pf, porNome + ", codigo").at(40)}));
    d.setRecordSource(porBairro, {"A"});
    if (cancela) {
        QVERIFY(!d.refreshBehind([](const auto &) { return false; }));
    } else {
        // the new list's pass sorts too: let both go once the new list shows
        ordenacao.solta();
        QVERIFY(d.refreshBehind(conta));
    }
    ordenacao.solta();
    QTRY_VERIFY(d.isWhole());
    const QList<qint64> esperado = chavesDoSQLite(pf, (cancela ? porNome : porBairro) + ", codigo");
    QCOMPARE(d.recordCount(), int(esperado.size()));
    QVERIFY(d.prepareRows(0, d.recordCount() - 1));
    QSet<qint64> vistas;
    for (int i = 0; i < d.recordCount(); ++i)
        vistas.insert(d.valueAt(i, 0).toLongLong());
    QCOMPARE(vistas, QSet<qint64>(esperado.begin(), esperado.end()));
    if (cancela)
        QCOMPARE(d.absolutePosition(), 10);
    qint64 soma = 0;
    for (const qint64 k : esperado)
        soma += k;
    QTRY_COMPARE(d.total(0).toLongLong(), soma);
}

// Through the window's read: the first rows at once, the count and total
// once the keys are in; Ctrl+End before then waits for them and stands on
// the last row, shown as SQLite has it.
void TstListaConsulta::gradeMostraAsPrimeirasLinhasEEsperaNoFim()
{
    QRandomGenerator r(11);
    ProgramFolder pf;
    povoa(pf, r, 9000);
    const QString fonte = "select codigo, nome, bairro from clientes where cidade = ? order by nome collate ptbr desc";
    const QList<qint64> chaves = chavesDoSQLite(pf, fonte + ", codigo");
    const db::DataControl::Slicing antes = db::DataControl::setSlicing(
        {0, 64, 128, [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, true, 60000});
    QWidget janela;
    janela.setWindowTitle("Clientes");
    janela.resize(600, 400);
    auto *d = new db::DataControl(&janela);
    QVERIFY(d->setDatabaseName(pf.dataFile()));
    auto *grade = new widgets::DataGrid(&janela);
    grade->resize(580, 380);
    grade->setDataControl(d);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    d->setRecordSource(fonte, {"A"});
    d->setTotals({"sum(clientes.codigo)"});
    QVERIFY(ui::leLista(&janela, d));
    QVERIFY(!d->isWhole());
    QCOMPARE(grade->model()->rowCount(), db::DataControl::pageRows());
    QVERIFY(d->total(0).isNull());
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(d->isWhole());
    QCOMPARE(d->recordCount(), chaves.size());
    QCOMPARE(d->absolutePosition(), chaves.size() - 1);
    QCOMPARE(grade->currentIndex().row(), chaves.size() - 1);
    QCOMPARE(grade->model()->index(chaves.size() - 1, 0).data().toLongLong(), chaves.last());
    db::DataControl::setSlicing(antes);
    qint64 soma = 0;
    for (const qint64 k : chaves)
        soma += k;
    QCOMPARE(d->total(0).toLongLong(), soma);
}

// The policies with their client (an inner join on the client's key, as
// the renewal and inactive lists read them) repeat no policy: their keys
// are read behind the first rows too, and come in SQLite's order.
void TstListaConsulta::juncaoPelaChaveLidaAtras()
{
    QRandomGenerator r(17);
    ProgramFolder pf;
    povoa(pf, r, 3000);
    pf.exec("insert into seguros (cliente, modelo, ativo) select codigo, 'M' || (codigo % 50), "
            "case when codigo % 3 = 0 then '0' else '1' end from clientes");
    pf.exec("insert into seguros (cliente, modelo, ativo) values (999999, 'SEM CLIENTE', '1')");
    const QString fonte = "select seguros.codigo as seguros_codigo, clientes.nome as [Nome do Cliente], seguros.modelo "
                          "from seguros inner join clientes on seguros.cliente = clientes.codigo "
                          "where seguros.ativo = '1' and clientes.cidade = ? order by clientes.nome collate ptbr";
    const QList<qint64> chaves = chavesDoSQLite(pf, fonte + ", seguros.codigo");
    QVERIFY(chaves.size() > 2 * db::DataControl::pageRows());
    const FatiasLentas fatias;
    QWidget janela;
    db::DataControl *d = lidaPelaJanela(janela, pf, fonte);
    QVERIFY(d);
    QVERIFY(!d->isWhole());
    QTRY_VERIFY(d->isWhole());
    QCOMPARE(d->recordCount(), chaves.size());
    for (int i = 0; i < chaves.size(); ++i)
        QCOMPARE(d->valueAt(i, 0).toLongLong(), chaves.at(i));
}

// The row the user stands on, among the first shown, is deleted by another
// station before the keys behind them reach it: a write or delete through
// the list is refused rather than made on the row that takes its place, and
// the window's own delete forgets no other row.
// The policies with their client, by the client's name: the first page is
// read with the clients first, the engine walking their name's index
// instead of sorting every policy; "*" keeps its columns and names, and
// every row is SQLite's, cell by cell.
void TstListaConsulta::primeiraPaginaPelaTabelaDaOrdem()
{
    QRandomGenerator r(23);
    ProgramFolder pf;
    povoa(pf, r, 3000);
    pf.exec("update clientes set nomeordem = upper(coalesce(nome, ''))");
    pf.exec("insert into seguros (cliente, modelo, ativo) select codigo, 'M' || (codigo % 50), "
            "case when codigo % 3 = 0 then '0' else '1' end from clientes");
    pf.exec("insert into seguros (cliente, modelo, ativo) select codigo, 'N' || (codigo % 7), '1' from clientes where codigo % 4 = 0");
    const QString fonte = "select seguros.codigo as seguros_codigo, clientes.nome as [Nome do Cliente], * "
                          "from seguros inner join clientes on seguros.cliente = clientes.codigo "
                          "where seguros.ativo = '1' and clientes.cidade = ? order by clientes.nomeordem, clientes.nome collate ptbr";
    QList<QVariantList> linhas;
    {
        db::Connection c(pf.dataFile());
        QSqlQuery q = c.query(fonte + ", seguros.codigo", {"A"});
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < q.record().count(); ++i)
                l.append(q.value(i));
            linhas.append(l);
        }
    }
    QVERIFY(linhas.size() > 2 * db::DataControl::pageRows());
    QStringList lidas;
    db::DataControl::setReadObserver([&](const QString &sql, const QVariantList &) { lidas.append(sql); });
    std::optional<FatiasLentas> fatias(std::in_place);
    QWidget janela;
    db::DataControl *d = lidaPelaJanela(janela, pf, fonte);
    QVERIFY(d);
    const bool atras = !d->isWhole();
    const auto confere = [&](int ate) {
        for (int i = 0; i < ate; ++i) {
            for (int j = 0; j < linhas.at(i).size(); ++j) {
                if (d->valueAt(i, j) != linhas.at(i).at(j))
                    return QStringLiteral("linha %1, coluna %2: %3 em vez de %4")
                        .arg(i)
                        .arg(d->fieldName(j), d->valueAt(i, j).toString(), linhas.at(i).at(j).toString());
            }
        }
        return QString();
    };
    const QString primeira = confere(db::DataControl::pageRows());
    QTRY_VERIFY(d->isWhole());
    fatias.reset();
    db::DataControl::setReadObserver({});
    QVERIFY(atras);
    QCOMPARE(primeira, QString());
    QVERIFY(!lidas.isEmpty());
    QVERIFY2(lidas.first().contains("from clientes cross join seguros"), qPrintable(lidas.first()));
    QCOMPARE(d->fieldCount(), linhas.first().size());
    QCOMPARE(d->recordCount(), linhas.size());
    QCOMPARE(confere(int(linhas.size())), QString());
}

void TstListaConsulta::linhaTiradaDuranteAPassagemNaoEhOutra()
{
    QRandomGenerator r(5);
    ProgramFolder pf;
    povoa(pf, r, 9000);
    const QString fonte = "select codigo, nome from clientes where cidade = ? order by codigo desc";
    db::Connection outra(pf.dataFile());
    const auto conta = [&](const std::function<bool(db::Connection &)> &count) {
        db::Connection c(pf.dataFile());
        return count(c);
    };
    // The slices go up the keys: the first rows shown, the highest, come last.
    const db::DataControl::Slicing antes = db::DataControl::setSlicing(
        {0, 64, 64, [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }, true, 60000});
    enum Acao { Exclui, Grava, ExcluidaPelaJanela };
    for (const Acao acao : {Exclui, Grava, ExcluidaPelaJanela}) {
        db::DataControl d;
        QVERIFY(d.setDatabaseName(pf.dataFile()));
        d.setRecordSource(fonte, {"A"});
        QVERIFY(d.refreshBehind(conta));
        QVERIFY(!d.isWhole());
        QVERIFY(d.setAbsolutePosition(3));
        const qint64 escolhida = d.value("codigo").toLongLong();
        const qint64 seguinte = d.valueAt(4, 0).toLongLong();
        QVERIFY(outra.exec("delete from clientes where codigo = ?", {escolhida}));
        switch (acao) {
        case Exclui:
            QVERIFY(!d.deleteCurrent());
            QCOMPARE(d.lastError(), QStringLiteral("O registro foi alterado por outra estação."));
            break;
        case Grava:
            QVERIFY(!d.update({{"nome", "X"}}));
            QCOMPARE(d.lastError(), QStringLiteral("O registro foi alterado por outra estação."));
            break;
        case ExcluidaPelaJanela:
            d.forgetCurrent();
            QVERIFY(d.isWhole());
            QVERIFY(d.findFirst("codigo", seguinte));
            break;
        }
        QCOMPARE(outra.scalar("select count(*) from clientes where codigo = ?", {seguinte}).toInt(), 1);
        QCOMPARE(outra.scalar("select count(*) from clientes where nome = 'X'").toInt(), 0);
    }
    db::DataControl::setSlicing(antes);
}

// A list whose first page was too slow to show before its keys, its totals
// following another station's save behind it, then another order given
// up under its progress: the list is put back whole, every row readable.
void TstListaConsulta::ordenarCanceladoDevolveAListaLidaAntes()
{
    QRandomGenerator r(3);
    ProgramFolder pf;
    povoa(pf, r, 9000);
    db::Connection outra(pf.dataFile());
    db::DataControl::Slicing lenta = db::DataControl::setSlicing({});
    db::DataControl::Slicing s = lenta;
    s.behind = false; // as when the first page is too slow to show first
    db::DataControl::setSlicing(s);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome, bairro from clientes where cidade = ? order by nome collate ptbr", {"A"});
    d.setTotals({"sum(clientes.codigo)"});
    const auto conta = [&](const std::function<bool(db::Connection &)> &count) {
        db::Connection c(pf.dataFile());
        return count(c);
    };
    QVERIFY(d.refreshBehind(conta));
    QVERIFY(d.isWhole());
    const int linhas = d.recordCount();
    const QList<qint64> chaves = chavesDoSQLite(pf, "select codigo from clientes where cidade = ? order by nome collate ptbr, codigo");
    QVERIFY(outra.exec("update clientes set obs = 'x' where codigo = ?", {chaves.at(5)}));
    QVERIFY(d.prepareRows(0, 30));
    d.setRecordSource("select codigo, nome, bairro from clientes where cidade = ? order by bairro, nome collate ptbr", {"A"});
    QVERIFY(!d.refreshBehind([](const auto &) { return false; }));
    db::DataControl::setSlicing(lenta);
    QCOMPARE(d.recordCount(), linhas);
    QVERIFY(!d.hasReadFailure());
    QVERIFY(d.prepareRows(0, 200));
    for (int i = 0; i < 200; ++i)
        QCOMPARE(d.valueAt(i, 0).toLongLong(), chaves.at(i));
}

// Another station takes the file as the user gives up another order of a
// long list whose totals follow that station's saves: the list shown is
// put back whole at once, with nothing to read from the held file, and
// its totals go on following the file.
void TstListaConsulta::ordenarCanceladoSobATravaDevolveALista_data()
{
    QTest::addColumn<int>("leitores");
    QTest::newRow("uma conexão") << 1;
    QTest::newRow("três lado a lado") << 3;
}

void TstListaConsulta::ordenarCanceladoSobATravaDevolveALista()
{
    QFETCH(int, leitores);
    QRandomGenerator r(5);
    ProgramFolder pf;
    povoa(pf, r, 9000);
    db::Connection outra(pf.dataFile());
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Lista"));
    const QString porNome = "select codigo, nome, bairro from clientes where cidade = ? order by nome collate ptbr";
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(porNome, {"A"});
    d.setTotals({"sum(clientes.codigo)"});
    QVERIFY(ui::leLista(&janela, &d));
    QVERIFY(listaInteira(&d, 60000));
    const int linhas = d.recordCount();
    const QList<qint64> chaves = chavesDoSQLite(pf, porNome + ", codigo");
    QVERIFY(outra.exec("update clientes set cidade = 'B' where codigo = ?", {chaves.at(5)}));
    QVERIFY(d.prepareRows(0, 30)); // the totals follow the save behind the list
    std::unique_ptr<HeldElsewhere> trava;
    db::DataControl::Slicing s = db::DataControl::setSlicing({});
    const db::DataControl::Slicing antes = s;
    s.behind = false;
    s.wholeMs = 0;
    s.firstWidth = 256;
    s.widest = 256;
    s.between = [&] {
        if (!trava)
            trava = std::make_unique<HeldElsewhere>(pf.dataFile(), 1500);
    };
    s.readers = leitores;
    db::DataControl::setSlicing(s);
    {
        ProgressAnswer cancela([&](const QString &) { return !trava; });
        d.setRecordSource("select codigo, nome, bairro from clientes where cidade = ? order by bairro, nome collate ptbr", {"A"});
        QVERIFY(!ui::leLista(&janela, &d));
    }
    db::DataControl::setSlicing(antes);
    QVERIFY(trava && trava->ok());
    QCOMPARE(d.recordCount(), linhas);
    QCOMPARE(d.model()->rowCount(), linhas);
    QCOMPARE(d.absolutePosition(), 0);
    QCOMPARE(d.valueAt(0, 0).toLongLong(), chaves.at(0));
    trava.reset();
    QVERIFY(!d.hasReadFailure());
    QVERIFY(d.prepareRows(0, 200));
    for (int i = 0; i < 200; ++i)
        QCOMPARE(d.valueAt(i, 0).toLongLong(), i == 5 ? 0 : chaves.at(i));
    QVERIFY(d.isGone(5));
    const qint64 soma = pf.scalar("select sum(codigo) from clientes where cidade = 'A'").toLongLong();
    QElapsedTimer relogio;
    relogio.start();
    while (d.total(0).toLongLong() != soma && relogio.elapsed() < 60000) {
        QVERIFY(d.followFile());
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QCOMPARE(d.total(0).toLongLong(), soma);
}

// The keys' pass in slices refused at its first read (another station
// holds the file past the wait): the read fails, and no row the engine
// never gave is read.
void TstListaConsulta::passeRecusadoNaoLeLinhaQueNaoVeio()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("not positioned")));
    QRandomGenerator r(9);
    ProgramFolder pf;
    povoa(pf, r, 300);
    db::DataControl::Slicing s = db::DataControl::setSlicing({});
    const db::DataControl::Slicing antes = s;
    s.behind = false;
    s.wholeMs = 0; // in slices at once
    db::DataControl::setSlicing(s);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome from clientes where cidade = ? order by nome collate ptbr", {"A"});
    bool travado = false;
    const bool lida = d.refresh([&](const std::function<bool(db::Connection &)> &conta) {
        db::Connection c(pf.dataFile());
        const HeldElsewhere trava(pf.dataFile(), 300);
        const db::LockWait breve(20);
        travado = trava.ok();
        return conta(c);
    });
    db::DataControl::setSlicing(antes);
    QVERIFY(travado);
    QVERIFY(!lida);
}

// The user's own delete leaves the totals at once, and a Consulta given
// up after it keeps them so.
void TstListaConsulta::totaisSemALinhaExcluidaAposCancelar()
{
    QRandomGenerator r(7);
    ProgramFolder pf;
    povoa(pf, r, 6000);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome from clientes where cidade = ? order by nome collate ptbr", {"A"});
    d.setTotals({"sum(clientes.codigo)"});
    QVERIFY(d.refresh());
    QCOMPARE(d.total(0).toLongLong(), pf.scalar("select sum(codigo) from clientes where cidade = 'A'").toLongLong());
    QVERIFY(d.setAbsolutePosition(d.recordCount() / 2));
    const qint64 chave = d.value("codigo").toLongLong();
    const qint64 antes = d.total(0).toLongLong();
    QVERIFY(d.deleteCurrent());
    QCOMPARE(d.total(0).toLongLong(), antes - chave);
    QVERIFY(!d.refresh([](const std::function<bool(db::Connection &)> &) { return false; }));
    QCOMPARE(d.total(0).toLongLong(), antes - chave);
}

// After the user's delete, the list read again stands on the row after the
// deleted one, by its key, whatever another station deleted above it.
void TstListaConsulta::exclusaoFicaNaLinhaSeguinte()
{
    QRandomGenerator r(11);
    ProgramFolder pf;
    povoa(pf, r, 6000);
    const QString fonte = "select codigo, nome from clientes where cidade = ? order by nome collate ptbr desc";
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource(fonte, {"A"});
    QVERIFY(d.refresh());
    const int meio = d.recordCount() / 2;
    QVERIFY(d.setAbsolutePosition(meio));
    const qint64 seguinte = d.valueAt(meio + 1, 0).toLongLong();
    const QList<qint64> consulta = chavesDoSQLite(pf, fonte + ", codigo");
    for (int i = 0; i < 3; ++i)
        pf.exec("delete from clientes where codigo = ?", {consulta.at(i * 7)});
    QVERIFY(d.deleteCurrent());
    d.standOnAfterRefresh(d.absolutePosition());
    QVERIFY(d.refresh());
    QCOMPARE(d.value("codigo").toLongLong(), seguinte);
}

void TstListaConsulta::esperaPelaTravaMostraOProgresso_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("cancela");
    for (const char *acao : {"passeio", "gravação", "exclusão", "pintura"}) {
        QTest::addRow("%s, esperada", acao) << QString::fromUtf8(acao) << false;
        QTest::addRow("%s, cancelada", acao) << QString::fromUtf8(acao) << true;
    }
}

// Another station holds the file for two seconds while a walk, a write, a
// delete or a paint needs it: past a second the real progress shows, and
// either the action ends once the lock goes, or "Cancelar" ends it with
// nothing written and nothing cut. A paint waits for nothing: the rows
// are read right after it, under the progress.
void TstListaConsulta::esperaPelaTravaMostraOProgresso()
{
    QFETCH(QString, acao);
    QFETCH(bool, cancela);
    QRandomGenerator r(3);
    ProgramFolder pf;
    povoa(pf, r, 300);
    db::DataControl d;
    QVERIFY(d.setDatabaseName(pf.dataFile()));
    d.setRecordSource("select codigo, nome, obs from clientes where cidade = ? order by nome collate ptbr", {"A"});
    QVERIFY(d.refresh());
    widgets::DataGrid grade;
    grade.setDataControl(&d);
    grade.resize(400, 300);
    grade.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grade));
    QVERIFY(d.setAbsolutePosition(3));
    const qint64 chave = d.value("codigo").toLongLong();
    const int linhas = d.recordCount();
    ShowsProgress dialogo(cancela);
    HeldElsewhere trava(pf.dataFile(), 2000);
    QVERIFY(trava.ok());
    if (acao == "passeio") {
        int visitadas = 0;
        const auto fim = d.walkQuietly([&] { return ++visitadas > 0; });
        QCOMPARE(fim, cancela ? db::DataControl::WalkEnd::Stopped : db::DataControl::WalkEnd::Whole);
        if (!cancela)
            QCOMPARE(visitadas, linhas);
    } else if (acao == "gravação") {
        QCOMPARE(d.update({{"obs", "escrito"}}), !cancela);
        if (cancela)
            QVERIFY2(d.lastError().contains("nada foi gravado"), qPrintable(d.lastError()));
        QCOMPARE(pf.scalar("select count(*) from clientes where obs = 'escrito'").toInt(), cancela ? 0 : 1);
    } else if (acao == "exclusão") {
        QCOMPARE(d.deleteCurrent(), !cancela);
        QCOMPARE(pf.scalar("select count(*) from clientes where codigo = ?", {chave}).toInt(), cancela ? 1 : 0);
        QCOMPARE(d.recordCount(), cancela ? linhas : linhas - 1);
    } else {
        // The grid made taller: its paint needs rows never read.
        const int alvo = db::DataControl::pageRows() + 5;
        grade.resize(400, grade.rowViewportPosition(alvo) + 200);
        QApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(dialogo.shown, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(cancela || !grade.model()->index(alvo, 1).data().toString().isEmpty() || d.hasReadFailure(), 5000);
    }
    QVERIFY(dialogo.shown);
    QCOMPARE(dialogo.clicked, cancela);
    QVERIFY(!d.hasReadFailure());
    // The lock gone, every row is there again.
    QTest::qWait(0);
    QVERIFY(d.prepareRows(0, d.recordCount() - 1));
    QVERIFY(!d.valueAt(d.recordCount() - 1, 0).isNull());
}

DALMOR_TEST_MAIN(TstListaConsulta)
#include "tst_lista_consulta.moc"
