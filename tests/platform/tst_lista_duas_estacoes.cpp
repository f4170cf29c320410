#include "lista_em_grade.h"

#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QtTest>
#include <random>

using namespace testsupport;

// Two stations on one file, at random: one walks a list with the keys a
// user presses, the other deletes, adds and saves between them (never a
// value the list's order reads). After each key, what the grid painted is
// checked against the file and against the rows of the Consulta:
// - a row painted shows the values the file holds for its key, is a row of
//   the Consulta still in its condition, and shows once;
// - a row gone shows "#Excluído" in every column, never empty values;
// - Down from a row shows the next row of the Consulta still in the file
//   (or a place of a row gone);
// - a walk visits every row of the Consulta still in the file, once each,
//   in the Consulta's order;
// - the totals of a short list add the rows it shows.

namespace {

const QStringList &nomes()
{
    // Few names: long ties in the order.
    static const QStringList n{"ANA", "BRUNO", "CARLA", "DAVI", "ÉRICA", "FÁBIO", "GIL", "HELENA", "ÍRIS", "JOÃO", "ZÉ"};
    return n;
}

struct Fonte {
    QString sql;
    int grupo;
    bool totais;
};

QString valorTexto(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

} // namespace

class TstListaDuasEstacoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void outraEstacaoEntreTeclas_data();
    void outraEstacaoEntreTeclas();
    void roteiro_data();
    void roteiro();
    void linhaGravadaPelaListaSegueOArquivo_data();
    void linhaGravadaPelaListaSegueOArquivo();
    void linhaIncluidaPelaListaSegueOArquivo_data();
    void linhaIncluidaPelaListaSegueOArquivo();
    void linhaTiradaPeloUsuarioExcluidaPelaOutra_data();
    void linhaTiradaPeloUsuarioExcluidaPelaOutra();
    void linhasEmVistaSeguemOArquivo_data();
    void linhasEmVistaSeguemOArquivo();

private:
    std::unique_ptr<ProgramFolder> m_pf;
};

void TstListaDuasEstacoes::init()
{
    m_pf = std::make_unique<ProgramFolder>();
    criaPaisEItens(*m_pf);
    m_pf->exec("create index itens_valor on itens (grupo, valor)");
    db::Connection c(m_pf->dataFile());
    QVERIFY(c.exec("pragma synchronous = off"));
    db::Transaction tx(c);
    std::mt19937 rng(7);
    for (int i = 0; i < 40; ++i)
        QVERIFY(c.exec("insert into pais (rotulo) values (?)",
                       {i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("PAI %1").arg(i % 9))}));
    // Group 1: 300 rows; group 2: 6 000 rows; group 3: rows of no list.
    for (const auto &[grupo, linhas] : {std::pair{1, 300}, std::pair{2, 6000}, std::pair{3, 200}}) {
        for (int i = 0; i < linhas; ++i) {
            const int pai = int(rng() % 50); // past 40: a parent that is not there (a Null join)
            QVERIFY(c.exec("insert into itens (nome, grupo, valor, pai) values (?, ?, ?, ?)",
                           {nomes().at(int(rng() % nomes().size())), grupo, double(rng() % 40) / 4 + 1,
                            pai % 5 == 0 ? QVariant() : QVariant(pai)}));
        }
    }
    QVERIFY(tx.commit());
}

void TstListaDuasEstacoes::outraEstacaoEntreTeclas_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("grupo");
    QTest::addColumn<bool>("totais");
    QTest::addColumn<quint32>("semente");
    QTest::addColumn<int>("teclas");
    const QString porNome = QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo");
    const QString porNomePtbr =
        QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome collate ptbr, codigo");
    const QString porPai = QStringLiteral(
        "select itens.codigo as codigo, itens.nome as nome, itens.valor as valor, pais.rotulo as rotulo "
        "from itens left join pais on itens.pai = pais.codigo where itens.grupo = ? order by pais.rotulo, itens.codigo");
    const QString porValor =
        QStringLiteral("select codigo, nome, valor, obs from itens where grupo = ? order by valor desc, codigo");
    // More seeds on demand, when hunting a fault: DUAS_ESTACOES_SEMENTES=50 adds seeds 1001 to 1050.
    QList<quint32> sementes{1u, 2u, 3u, 104u, 107u, 222u, 253u};
    for (int i = 1; i <= qEnvironmentVariableIntValue("DUAS_ESTACOES_SEMENTES"); ++i)
        sementes.append(1000u + quint32(i));
    for (quint32 semente : std::as_const(sementes)) {
        QTest::addRow("nome, curta, %u", semente) << porNome << 1 << true << semente << 120;
        QTest::addRow("nome, longa, %u", semente) << porNome << 2 << false << semente << 120;
        QTest::addRow("nome ptbr, longa, %u", semente) << porNomePtbr << 2 << false << semente << 120;
        QTest::addRow("pai nulo, curta, %u", semente) << porPai << 1 << true << semente << 120;
        QTest::addRow("pai nulo, longa, %u", semente) << porPai << 2 << false << semente << 120;
        QTest::addRow("valor desc, longa, %u", semente) << porValor << 2 << false << semente << 120;
    }
    // Longer runs.
    QTest::addRow("nome, longa, 226, 300 teclas") << porNome << 2 << false << 226u << 300;
    QTest::addRow("valor desc, longa, 226, 300 teclas") << porValor << 2 << false << 226u << 300;
}

void TstListaDuasEstacoes::outraEstacaoEntreTeclas()
{
    QFETCH(QString, sql);
    QFETCH(int, grupo);
    QFETCH(bool, totais);
    QFETCH(quint32, semente);
    QFETCH(int, teclas);
    std::mt19937 rng(semente);
    const auto sorteio = [&rng](int n) { return int(rng() % quint32(n)); };

    ListaEmGrade l(m_pf->dataFile(), sql, {grupo}, QStringLiteral("itens"), {500, 400});
    db::DataControl &d = l.d;
    widgets::DataGrid &grade = l.grade;
    db::Connection &outra = l.outra;
    if (totais)
        d.setTotals({QStringLiteral("sum(centavos(itens.valor))")});
    auto *pintura = new Pintura(grade.itemDelegate(), &grade);
    grade.setItemDelegate(pintura);
    QVERIFY(l.consulta());

    // The Consulta: its keys in order.
    QList<qint64> consulta;
    {
        db::Connection c(m_pf->dataFile());
        QSqlQuery q = c.query(QStringLiteral("select codigo from (%1)").arg(sql), {grupo});
        while (q.next())
            consulta.append(q.value(0).toLongLong());
    }
    QCOMPARE(d.recordCount(), int(consulta.size()));
    QHash<qint64, int> lugar;
    for (int i = 0; i < consulta.size(); ++i)
        lugar.insert(consulta[i], i);
    const int colCodigo = 0, colNome = 1, colValor = 2;

    // Whether a row of the Consulta is still in the list's condition.
    const auto viva = [&](qint64 codigo) {
        return outra.scalar("select count(*) from itens where codigo = ? and grupo = ?", {codigo, grupo}).toInt() > 0;
    };
    QString passos;
    // The test's message is cut at about a thousand characters: the last steps are the ones to see.
    const auto falha = [&](const QString &o_que) {
        return QStringLiteral("%1\n  últimos passos: %2").arg(o_que, passos.right(700));
    };

    const auto outraGrava = [&] {
        const int n = 1 + sorteio(4);
        for (int i = 0; i < n; ++i) {
            const qint64 alvo = consulta.at(sorteio(int(consulta.size())));
            switch (sorteio(5)) {
            case 0:
                QVERIFY(outra.exec("delete from itens where codigo = ?", {alvo}));
                passos += QStringLiteral(" [exclui %1]").arg(alvo);
                break;
            case 1:
                QVERIFY(outra.exec("insert into itens (nome, grupo, valor, pai) values (?, ?, ?, ?)",
                                   {nomes().at(sorteio(int(nomes().size()))), grupo, double(sorteio(40)) / 4 + 1,
                                    sorteio(45)}));
                passos += QStringLiteral(" [inclui %1]").arg(outra.lastInsertId());
                break;
            case 2:
                QVERIFY(outra.exec("update itens set grupo = 9 where codigo = ?", {alvo}));
                passos += QStringLiteral(" [tira %1]").arg(alvo);
                break;
            default:
                // A value the order does not read (valor only where the order is by name).
                if (sql.contains(QLatin1String("order by valor")))
                    QVERIFY(outra.exec("update itens set obs = 'x' || coalesce(obs, '') where codigo = ?", {alvo}));
                else
                    QVERIFY(outra.exec("update itens set valor = valor + 0.25 where codigo = ?", {alvo}));
                passos += QStringLiteral(" [altera %1]").arg(alvo);
                break;
            }
        }
    };

    // What the grid paints now, checked.
    const auto confere = [&](const QString &tecla) {
        QSet<QString> vistas;
        const auto naVista = pintura->naVista(grade);
        for (auto it = naVista.constBegin(); it != naVista.constEnd(); ++it) {
            const QMap<int, QString> &cel = it.value();
            const int linha = it.key();
            const bool excluida = cel.value(colCodigo) == QStringLiteral("#Excluído")
                || cel.value(colNome) == QStringLiteral("#Excluído");
            if (excluida) {
                for (auto c = cel.constBegin(); c != cel.constEnd(); ++c)
                    QVERIFY2(c.value() == QStringLiteral("#Excluído"),
                             qPrintable(falha(QStringLiteral("%1: linha %2 excluída pintada em parte: coluna %3 '%4'")
                                                  .arg(tecla).arg(linha).arg(c.key()).arg(c.value()))));
                continue;
            }
            const QString codigo = cel.value(colCodigo);
            QVERIFY2(!codigo.isEmpty(), qPrintable(falha(QStringLiteral("%1: linha %2 pintada vazia").arg(tecla).arg(linha))));
            QVERIFY2(!vistas.contains(codigo),
                     qPrintable(falha(QStringLiteral("%1: a linha %2 mostra %3 pela segunda vez").arg(tecla).arg(linha).arg(codigo))));
            vistas.insert(codigo);
            QVERIFY2(lugar.contains(codigo.toLongLong()),
                     qPrintable(falha(QStringLiteral("%1: linha %2 mostra %3, fora da Consulta").arg(tecla).arg(linha).arg(codigo))));
            QSqlQuery q = outra.query(QStringLiteral("select nome, valor, grupo from itens where codigo = ?"), {codigo});
            const bool existe = q.next();
            QVERIFY2(existe && q.value(2).toInt() == grupo,
                     qPrintable(falha(QStringLiteral("%1: linha %2 mostra %3, que o arquivo não tem mais na lista")
                                          .arg(tecla).arg(linha).arg(codigo))));
            QVERIFY2(cel.value(colNome) == q.value(0).toString()
                         && valorTexto(cel.value(colValor)) == valorTexto(q.value(1)),
                     qPrintable(falha(QStringLiteral("%1: linha %2 (%3) pinta %4/%5, o arquivo tem %6/%7")
                                          .arg(tecla).arg(linha).arg(codigo, cel.value(colNome), cel.value(colValor),
                                               q.value(0).toString(), q.value(1).toString()))));
        }
        QCOMPARE(grade.currentIndex().row(), d.absolutePosition());
        if (totais) {
            qint64 soma = 0;
            for (qint64 k : std::as_const(consulta))
                soma += outra.scalar("select coalesce(centavos(valor), 0) from itens where codigo = ? and grupo = ?", {k, grupo})
                            .toLongLong();
            QVERIFY2(d.total(0).toLongLong() == soma,
                     qPrintable(falha(QStringLiteral("%1: total %2, as linhas somam %3").arg(tecla).arg(d.total(0).toLongLong()).arg(soma))));
        }
    };

    // Down and Up: the next row of the Consulta still in the file, or the
    // place of one gone.
    const auto confereVizinha = [&](const QString &tecla, qint64 antes, bool desce) {
        if (d.isGone(d.absolutePosition()) || antes < 0)
            return;
        const qint64 agora = d.value(QStringLiteral("codigo")).toLongLong();
        if (agora == antes)
            return; // the first or last row: nothing to move to
        const int de = lugar.value(antes, -1);
        const int para = lugar.value(agora, -1);
        QVERIFY2(para >= 0 && (desce ? para > de : para < de),
                 qPrintable(falha(QStringLiteral("%1 de %2 (lugar %3 da Consulta) foi a %4 (lugar %5)")
                                      .arg(tecla).arg(antes).arg(de).arg(agora).arg(para))));
        for (int i = std::min(de, para) + 1; i < std::max(de, para); ++i)
            QVERIFY2(!viva(consulta[i]), qPrintable(falha(QStringLiteral("%1 de %2 a %3 pulou %4, que está no arquivo")
                                                                .arg(tecla).arg(antes).arg(agora).arg(consulta[i]))));
    };

    QScrollBar *barra = grade.verticalScrollBar();
    for (int passo = 0; passo < teclas; ++passo) {
        if (sorteio(2) == 0)
            outraGrava();
        if (QTest::currentTestFailed())
            return;
        const qint64 antes = d.bof() || d.eof() || d.isGone(d.absolutePosition()) ? -1 : d.value("codigo").toLongLong();
        const int op = sorteio(9);
        QString tecla;
        switch (op) {
        case 0:
        case 1:
        case 2:
            tecla = QStringLiteral("Down");
            QTest::keyClick(&grade, Qt::Key_Down);
            break;
        case 3:
            tecla = QStringLiteral("Up");
            QTest::keyClick(&grade, Qt::Key_Up);
            break;
        case 4:
            tecla = QStringLiteral("PgDn");
            QTest::keyClick(&grade, Qt::Key_PageDown);
            break;
        case 5:
            tecla = QStringLiteral("PgUp");
            QTest::keyClick(&grade, Qt::Key_PageUp);
            break;
        case 6:
            tecla = QStringLiteral("Ctrl+End");
            QTest::keyClick(&grade, Qt::Key_End, Qt::ControlModifier);
            break;
        case 7:
            tecla = QStringLiteral("Ctrl+Home");
            QTest::keyClick(&grade, Qt::Key_Home, Qt::ControlModifier);
            break;
        default: {
            const int alvo = sorteio(barra->maximum() + 1);
            tecla = QStringLiteral("barra %1").arg(alvo);
            barra->setSliderDown(true);
            barra->setSliderPosition(alvo);
            barra->setSliderDown(false);
            QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
            break;
        }
        }
        passos += QStringLiteral(" %1->%2").arg(tecla).arg(d.absolutePosition());
        confere(tecla);
        if (QTest::currentTestFailed())
            return;
        if (op <= 3)
            confereVizinha(tecla, antes, op <= 2);
        if (QTest::currentTestFailed())
            return;
    }

    // A walk: the rows of the Consulta still in the file, once each, in order.
    QList<qint64> vivas;
    for (qint64 k : std::as_const(consulta))
        if (viva(k))
            vivas.append(k);
    QList<qint64> visitadas;
    QCOMPARE(d.walkQuietly([&] {
        visitadas.append(d.value(QStringLiteral("codigo")).toLongLong());
        return true;
    }),
             db::DataControl::WalkEnd::Whole);
    for (int i = 0; i < std::max(vivas.size(), visitadas.size()); ++i) {
        QVERIFY2(i < visitadas.size() && i < vivas.size() && visitadas[i] == vivas[i],
                 qPrintable(falha(QStringLiteral("passeio: na visita %1 foi a %2, a Consulta tem %3 (vivas %4, visitadas %5)")
                                      .arg(i).arg(visitadas.value(i, -1)).arg(vivas.value(i, -1))
                                      .arg(vivas.size()).arg(visitadas.size()))));
    }
}

void TstListaDuasEstacoes::roteiro_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("passos");
    const QList<std::pair<const char *, QString>> ordens{
        {"nome ptbr", QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome collate ptbr, codigo")},
        {"pai nulo", QStringLiteral("select itens.codigo as codigo, itens.nome as nome, itens.valor as valor, pais.rotulo as rotulo "
                                    "from itens left join pais on itens.pai = pais.codigo where itens.grupo = ? "
                                    "order by pais.rotulo, itens.codigo")},
        {"nome", QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo")},
    };
    QString desce66;
    for (int i = 0; i < 66; ++i)
        desce66 += QStringLiteral(" D");
    QString desce90Paginas;
    for (int i = 0; i < 90; ++i)
        desce90Paginas += QStringLiteral(" P");
    const QList<std::pair<const char *, QString>> roteiros{
        // The first pages read leave the cache; one of their rows deleted,
        // the list is read far away and again from its start.
        {"90 PgDn, exclui a 21a, barra adiante, Ctrl+Home", desce90Paginas + QStringLiteral(" x@20 b4000 H")},
        {"exclui a 4a, barra ao meio, Ctrl+Home", QStringLiteral("x@3 b4511 H")},
        {"exclui a 13a, barra ao meio, Ctrl+Home", QStringLiteral("x@12 b4511 H")},
        {"exclui a 2a, 66 Down", QStringLiteral("x@1") + desce66},
        {"exclui a 1a, Down, passeio", QStringLiteral("x@0 D")},
        {"66 Down, exclui a 2a, Down", desce66 + QStringLiteral(" x@1 D")},
    };
    for (const auto &[o, sql] : ordens)
        for (const auto &[r, passos] : roteiros)
            QTest::addRow("%s: %s", o, r) << sql << passos;
}

// A script of keys and the other station's saves: x<key> deletes (x@n:
// the row at place n of the Consulta), t<key>
// takes a row out of the list, a<key> changes its value, i adds a row;
// D Down, U Up, P PgDn, Q PgUp, H Ctrl+Home, E Ctrl+End, b<n> the thumb.
void TstListaDuasEstacoes::roteiro()
{
    QFETCH(QString, sql);
    QFETCH(QString, passos);
    ListaEmGrade l(m_pf->dataFile(), sql, {2}, QStringLiteral("itens"), {500, 400});
    db::DataControl &d = l.d;
    widgets::DataGrid &grade = l.grade;
    db::Connection &outra = l.outra;
    QVERIFY(l.consulta());
    QList<qint64> consulta;
    {
        QSqlQuery q = outra.query(QStringLiteral("select codigo from (%1)").arg(sql), {2});
        while (q.next())
            consulta.append(q.value(0).toLongLong());
    }
    QScrollBar *barra = grade.verticalScrollBar();
    for (const QString &p : passos.split(u' ', Qt::SkipEmptyParts)) {
        // x@3: the row at the fourth place of the Consulta.
        const QString n = p.mid(1, 1) == QLatin1String("@") ? QString::number(consulta.value(p.mid(2).toInt())) : p.mid(1);
        switch (p.at(0).unicode()) {
        case 'x': QVERIFY(outra.exec("delete from itens where codigo = ?", {n})); break;
        case 't': QVERIFY(outra.exec("update itens set grupo = 9 where codigo = ?", {n})); break;
        case 'a': QVERIFY(outra.exec("update itens set valor = valor + 0.25 where codigo = ?", {n})); break;
        case 'i': QVERIFY(outra.exec("insert into itens (nome, grupo, valor) values ('ANA', 2, 1)")); break;
        case 'D': QTest::keyClick(&grade, Qt::Key_Down); break;
        case 'U': QTest::keyClick(&grade, Qt::Key_Up); break;
        case 'P': QTest::keyClick(&grade, Qt::Key_PageDown); break;
        case 'Q': QTest::keyClick(&grade, Qt::Key_PageUp); break;
        case 'H': QTest::keyClick(&grade, Qt::Key_Home, Qt::ControlModifier); break;
        case 'E': QTest::keyClick(&grade, Qt::Key_End, Qt::ControlModifier); break;
        case 'b':
            barra->setSliderDown(true);
            barra->setSliderPosition(n.toInt());
            barra->setSliderDown(false);
            QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
            break;
        }
    }
    grade.viewport()->repaint();
    QList<qint64> vivas;
    for (qint64 k : std::as_const(consulta))
        if (outra.scalar("select count(*) from itens where codigo = ? and grupo = 2", {k}).toInt() > 0)
            vivas.append(k);
    // The rows in view: each once, and one after the other as the Consulta
    // has them, but for the places of rows gone.
    QStringList linhas;
    QSet<QString> vistas;
    int anterior = -1;
    for (int l = grade.rowAt(0); l >= 0 && l <= grade.rowAt(grade.viewport()->height() - 1); ++l) {
        const QString k = grade.model()->data(grade.model()->index(l, 0)).toString();
        linhas.append(QStringLiteral("%1:%2").arg(l).arg(k));
        if (k == QStringLiteral("#Excluído"))
            continue;
        QVERIFY2(!vistas.contains(k), qPrintable(QStringLiteral("%1 duas vezes: %2").arg(k, linhas.join(u' '))));
        vistas.insert(k);
        const int viva = int(vivas.indexOf(k.toLongLong()));
        QVERIFY2(viva >= 0 && (anterior < 0 || viva == anterior + 1),
                 qPrintable(QStringLiteral("a linha %1 mostra %2, depois de %3 a Consulta tem %4: %5")
                                .arg(l).arg(k).arg(vivas.value(anterior)).arg(vivas.value(anterior + 1)).arg(linhas.join(u' '))));
        anterior = viva;
    }
    QList<qint64> visitadas;
    d.walkQuietly([&] {
        visitadas.append(d.value(QStringLiteral("codigo")).toLongLong());
        return true;
    });
    for (int i = 0; i < std::max(vivas.size(), visitadas.size()); ++i)
        QVERIFY2(visitadas.value(i, -1) == vivas.value(i, -1),
                 qPrintable(QStringLiteral("passeio: na visita %1 foi a %2, a Consulta tem %3 (vivas %4, visitadas %5)")
                                .arg(i).arg(visitadas.value(i, -1)).arg(vivas.value(i, -1)).arg(vivas.size()).arg(visitadas.size())));
}

void TstListaDuasEstacoes::linhaGravadaPelaListaSegueOArquivo_data()
{
    QTest::addColumn<int>("grupo");
    QTest::newRow("curta") << 1;
    QTest::newRow("longa") << 2;
}

// A row written through the list keeps its place; once another station
// changes it, the list shows the file's values, and once it deletes it,
// the row shows as deleted, not as last written.
void TstListaDuasEstacoes::linhaGravadaPelaListaSegueOArquivo()
{
    QFETCH(int, grupo);
    ListaEmGrade l(m_pf->dataFile(),
                   QStringLiteral("select i.codigo, i.nome, i.valor, p.rotulo from itens i left join pais p on p.codigo = i.pai "
                                  "where i.grupo = ? order by i.nome, i.codigo"),
                   {grupo}, QStringLiteral("itens"));
    QVERIFY(l.consulta());
    QTest::keyClick(&l.grade, Qt::Key_Down);
    const QVariant codigo = l.d.value(QStringLiteral("codigo"));
    QVERIFY(l.d.update({{QStringLiteral("valor"), 5}}));
    const auto celula = [&](int coluna) { return l.grade.model()->index(1, coluna).data().toString(); };
    QCOMPARE(celula(2).toDouble(), 5.0);

    QVERIFY(l.outra.exec("update itens set valor = 7, pai = 3 where codigo = ?", {codigo}));
    QTest::keyClick(&l.grade, Qt::Key_Down);
    QCOMPARE(celula(0), codigo.toString());
    QCOMPARE(celula(2).toDouble(), 7.0);
    QCOMPARE(celula(3), l.outra.scalar("select rotulo from pais where codigo = 3").toString());

    QVERIFY(l.outra.exec("delete from itens where codigo = ?", {codigo}));
    QTest::keyClick(&l.grade, Qt::Key_Up);
    QCOMPARE(celula(0), QStringLiteral("#Excluído"));
    QVERIFY(l.d.isGone(1));
}

void TstListaDuasEstacoes::linhaIncluidaPelaListaSegueOArquivo_data()
{
    QTest::addColumn<int>("grupo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("nome"); // as the other station renames it; none: it deletes it
    QTest::newRow("curta, renomeada, Ctrl+Home, Ctrl+End") << 1 << QStringLiteral("H E") << QStringLiteral("BRUNO");
    QTest::newRow("longa, renomeada, Ctrl+Home, Ctrl+End") << 2 << QStringLiteral("H E") << QStringLiteral("BRUNO");
    QTest::newRow("longa, renomeada, Up, Down") << 2 << QStringLiteral("U D") << QStringLiteral("BRUNO");
    QTest::newRow("curta, só o valor, Ctrl+Home, Ctrl+End") << 1 << QStringLiteral("H E") << QStringLiteral("NOVO");
    QTest::newRow("longa, só o valor, Ctrl+Home, Ctrl+End") << 2 << QStringLiteral("H E") << QStringLiteral("NOVO");
    QTest::newRow("longa, só o valor, Up, Down") << 2 << QStringLiteral("U D") << QStringLiteral("NOVO");
    QTest::newRow("curta, excluída, Ctrl+Home, Ctrl+End") << 1 << QStringLiteral("H E") << QString();
    QTest::newRow("longa, excluída, Up, Down") << 2 << QStringLiteral("U D") << QString();
}

// A row added through the list stands at its end; once another station
// changes it, the list shows the file's values there, not those it added.
void TstListaDuasEstacoes::linhaIncluidaPelaListaSegueOArquivo()
{
    QFETCH(int, grupo);
    QFETCH(QString, teclas);
    QFETCH(QString, nome);
    ListaEmGrade l(m_pf->dataFile(), QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo"),
                   {grupo}, QStringLiteral("itens"));
    QVERIFY(l.consulta());
    QVERIFY(l.d.addNew({{QStringLiteral("nome"), QStringLiteral("NOVO")}, {QStringLiteral("grupo"), grupo}, {QStringLiteral("valor"), 1.5}}));
    const qint64 codigo = l.d.lastKey();
    const int ultima = l.d.recordCount() - 1;
    const auto celula = [&](int coluna) { return l.grade.model()->index(ultima, coluna).data().toString(); };
    QCOMPARE(celula(0), QString::number(codigo));

    if (nome.isEmpty())
        QVERIFY(l.outra.exec("delete from itens where codigo = ?", {codigo}));
    else
        QVERIFY(l.outra.exec("update itens set nome = ?, valor = 7 where codigo = ?", {nome, codigo}));
    for (const QString &t : teclas.split(u' ')) {
        const Qt::Key k = t == u"H" ? Qt::Key_Home : t == u"E" ? Qt::Key_End : t == u"U" ? Qt::Key_Up : Qt::Key_Down;
        QTest::keyClick(&l.grade, k, t == u"H" || t == u"E" ? Qt::ControlModifier : Qt::NoModifier);
    }
    l.grade.viewport()->repaint();
    if (nome.isEmpty()) {
        QCOMPARE(celula(0), QStringLiteral("#Excluído"));
        return;
    }
    QCOMPARE(celula(0), QString::number(codigo));
    QCOMPARE(celula(2).toDouble(), 7.0);
    QCOMPARE(celula(1), nome);
}

void TstListaDuasEstacoes::linhaTiradaPeloUsuarioExcluidaPelaOutra_data()
{
    QTest::addColumn<int>("grupo");
    QTest::addColumn<bool>("incluida"); // added through the list out of its condition; else written out of it
    QTest::newRow("curta, gravada fora da condição") << 1 << false;
    QTest::newRow("longa, gravada fora da condição") << 2 << false;
    QTest::newRow("curta, incluída fora da condição") << 1 << true;
    QTest::newRow("longa, incluída fora da condição") << 2 << true;
}

// Taken out of the list's condition by the user's own write (or added out
// of it), the row stays as written, whatever the other station saves
// meanwhile; once another station deletes it, it is gone from the file: it
// shows as deleted and is refused, as any row gone.
void TstListaDuasEstacoes::linhaTiradaPeloUsuarioExcluidaPelaOutra()
{
    QFETCH(int, grupo);
    QFETCH(bool, incluida);
    ListaEmGrade l(m_pf->dataFile(), QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo"),
                   {grupo}, QStringLiteral("itens"));
    QVERIFY(l.consulta());
    int linha = 1;
    if (incluida) {
        QVERIFY(l.d.addNew({{QStringLiteral("nome"), QStringLiteral("NOVO")}, {QStringLiteral("grupo"), 7}, {QStringLiteral("valor"), 1.5}}));
        linha = l.d.recordCount() - 1;
    } else {
        QTest::keyClick(&l.grade, Qt::Key_Down);
        QVERIFY(l.d.update({{QStringLiteral("grupo"), 7}}));
    }
    const QVariant codigo = incluida ? QVariant(l.d.lastKey()) : l.d.value(QStringLiteral("codigo"));
    const auto celula = [&](int coluna) { return l.grade.model()->index(linha, coluna).data().toString(); };
    const QString nome = celula(1);
    QCOMPARE(celula(0), codigo.toString());
    // Another row saved: the list follows the file, and this row stays.
    QVERIFY(l.outra.exec("update itens set valor = valor + 1 where codigo = (select min(codigo) from itens)"));
    QTest::keyClick(&l.grade, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&l.grade, Qt::Key_End, Qt::ControlModifier);
    l.grade.viewport()->repaint();
    QVERIFY(!l.d.isGone(linha));
    QCOMPARE(celula(0), codigo.toString());
    QCOMPARE(celula(1), nome);

    QVERIFY(l.outra.exec("delete from itens where codigo = ?", {codigo}));
    QTest::keyClick(&l.grade, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&l.grade, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&l.grade, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&l.grade, Qt::Key_Down);
    l.grade.viewport()->repaint();
    QCOMPARE(celula(0), QStringLiteral("#Excluído"));
    QVERIFY(l.d.isGone(linha));
}

QTEST_MAIN(TstListaDuasEstacoes)
#include "tst_lista_duas_estacoes.moc"

void TstListaDuasEstacoes::linhasEmVistaSeguemOArquivo_data()
{
    QTest::addColumn<int>("grupo");
    QTest::addColumn<QString>("teclas");
    for (const auto &[lista, grupo] : {std::pair{"curta", 1}, std::pair{"longa", 2}}) {
        QTest::addRow("%s, Down", lista) << grupo << QStringLiteral("D");
        QTest::addRow("%s, Down três vezes", lista) << grupo << QStringLiteral("D D D");
        QTest::addRow("%s, clique noutra linha", lista) << grupo << QStringLiteral("c");
        QTest::addRow("%s, PgDn e PgUp", lista) << grupo << QStringLiteral("P Q");
        QTest::addRow("%s, Up", lista) << grupo << QStringLiteral("U");
    }
}

// The other station saves rows in view (one taken out of the list, one
// deleted, a value, a joined name, a name the order reads); whatever key
// or click follows, every row in view shows what the file holds, as the
// view paints it, not only the current row.
void TstListaDuasEstacoes::linhasEmVistaSeguemOArquivo()
{
    QFETCH(int, grupo);
    QFETCH(QString, teclas);
    const QString sql = QStringLiteral("select i.codigo, i.nome, i.valor, p.rotulo from itens i left join pais p on p.codigo = i.pai "
                                       "where i.grupo = ? order by i.nome, i.codigo");
    ListaEmGrade l(m_pf->dataFile(), sql, {grupo}, QStringLiteral("itens"), {500, 400});
    auto *pintura = new Pintura(l.grade.itemDelegate(), &l.grade);
    l.grade.setItemDelegate(pintura);
    QVERIFY(l.consulta());
    QScrollBar *barra = l.grade.verticalScrollBar();
    barra->setSliderDown(true);
    barra->setSliderPosition(barra->maximum() / 2);
    barra->setSliderDown(false);
    const int topo = l.grade.rowAt(0);
    QTest::mouseClick(l.grade.viewport(), Qt::LeftButton, {}, l.grade.visualRect(l.grade.model()->index(topo, 1)).center());
    QCOMPARE(l.d.absolutePosition(), topo);
    const auto codigo = [&](int linha) { return l.grade.model()->index(linha, 0).data().toLongLong(); };
    QCoreApplication::processEvents();

    QVERIFY(l.outra.exec("update itens set grupo = 9 where codigo = ?", {codigo(topo + 3)}));
    QVERIFY(l.outra.exec("delete from itens where codigo = ?", {codigo(topo + 4)}));
    QVERIFY(l.outra.exec("update itens set valor = 111.11 where codigo = ?", {codigo(topo + 5)}));
    QVERIFY(l.outra.exec("update pais set rotulo = 'RENOMEADO' where codigo = (select pai from itens where codigo = ?)",
                         {codigo(topo + 7)}));
    QVERIFY(l.outra.exec("update itens set nome = nome || ' NOVO' where codigo = ?", {codigo(topo + 1)}));

    for (const QString &t : teclas.split(u' ')) {
        if (t == u"c") {
            QTest::mouseClick(l.grade.viewport(), Qt::LeftButton, {},
                              l.grade.visualRect(l.grade.model()->index(topo + 8, 1)).center());
        } else {
            const Qt::Key k = t == u"D" ? Qt::Key_Down : t == u"U" ? Qt::Key_Up : t == u"P" ? Qt::Key_PageDown : Qt::Key_PageUp;
            QTest::keyClick(&l.grade, k);
        }
        // The key or click read every row in view before the paint: none
        // is painted as it was and read again after it.
        PageReads depois;
        l.grade.viewport()->repaint();
        QCoreApplication::processEvents();
        QVERIFY2(depois.count() == 0, qPrintable(t + u' ' + depois.statements().join(u'\n')));
    }
    const auto naVista = pintura->naVista(l.grade);
    QVERIFY(naVista.contains(topo + 7));
    for (auto it = naVista.constBegin(); it != naVista.constEnd(); ++it) {
        const qint64 k = l.d.isGone(it.key()) ? -1 : codigo(it.key());
        QSqlQuery q = l.outra.query(QStringLiteral("select i.codigo, i.nome, i.valor, p.rotulo from itens i left join pais p "
                                                   "on p.codigo = i.pai where i.codigo = ? and i.grupo = ?"),
                                    {k, grupo});
        const bool noArquivo = q.next();
        for (int c = 0; c < 4; ++c) {
            const QString esperado = !noArquivo ? QStringLiteral("#Excluído")
                                     : c == 2   ? valorTexto(q.value(c))
                                                : q.value(c).toString();
            const QString pintado = c == 2 && noArquivo ? valorTexto(it.value().value(c)) : it.value().value(c);
            QVERIFY2(pintado == esperado, qPrintable(QStringLiteral("linha %1 (topo %2), coluna %3: pinta '%4', o arquivo tem '%5'")
                                                         .arg(it.key()).arg(topo).arg(c).arg(pintado, esperado)));
        }
    }
}
