#include "lista_em_grade.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>
#include <numeric>
#include <random>

using namespace testsupport;

// Two stations on one file: one pages through a long list far down (the
// pages it read stay in its cache, the keys before them unread), the other
// deletes or renames rows between the top and those pages, then the first
// jumps or walks so the list's keys are read over that stretch. The list
// is then read from its first row to its last, as the grid shows it: every
// row of the Consulta still in the file once, in the Consulta's order, a
// row gone at most as "#Excluído".

class TstListaPaginasGuardadas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void roteiro_data();
    void roteiro();

private:
    std::unique_ptr<ProgramFolder> m_pf;
};

void TstListaPaginasGuardadas::init()
{
    m_pf = std::make_unique<ProgramFolder>();
    m_pf->exec("create table itens (codigo integer primary key autoincrement, nome text, grupo integer, valor real)");
    m_pf->exec("create index itens_grupo on itens (grupo, nome)");
    db::Connection c(m_pf->dataFile());
    QVERIFY(c.exec("pragma synchronous = off"));
    db::Transaction tx(c);
    std::mt19937 rng(11);
    // Names apart enough that a rename can put a row anywhere: "N 0000".."N 5999", shuffled.
    std::vector<int> ordem(6000);
    std::iota(ordem.begin(), ordem.end(), 0);
    std::shuffle(ordem.begin(), ordem.end(), rng);
    for (int i : ordem)
        QVERIFY(c.exec("insert into itens (nome, grupo, valor) values (?, 2, ?)",
                       {QStringLiteral("N %1").arg(i * 10, 5, 10, QLatin1Char('0')), double(i % 40)}));
    QVERIFY(tx.commit());
}

void TstListaPaginasGuardadas::roteiro_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("passos");
    const QList<std::pair<const char *, QString>> ordens{
        {"nome", QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome, codigo")},
        {"nome desc", QStringLiteral("select codigo, nome, valor from itens where grupo = ? order by nome desc, codigo desc")},
    };
    // P*n: n PgDn; Q*n: n PgUp. x@n deletes the row at place n of the
    // Consulta; r@n=m renames it to sort just after place m's row; w writes
    // a value of the current row through the list, W<m> renames it there.
    const QList<std::pair<const char *, QString>> roteiros{
        {"150 PgDn, exclui a 101a, barra ao meio", QStringLiteral("P*150 x@100 b3000")},
        {"150 PgDn, exclui a 101a, Ctrl+End", QStringLiteral("P*150 x@100 E")},
        {"150 PgDn, exclui a 101a e a 701a, barra ao meio", QStringLiteral("P*150 x@100 x@700 b3000")},
        {"150 PgDn, renomeia a 101a para o fim, barra ao meio", QStringLiteral("P*150 r@100=5900 b3000")},
        {"150 PgDn, renomeia a 5901a para o alto, barra ao meio", QStringLiteral("P*150 r@5900=100 b3000")},
        {"150 PgDn, barra a 3/4, exclui a 101a, Ctrl+Home", QStringLiteral("P*150 b4500 x@100 H")},
        {"200 PgDn, exclui a 101a, Ctrl+Home", QStringLiteral("P*200 x@100 H")},
        {"200 PgDn, exclui a 101a e a 2001a, barra ao meio", QStringLiteral("P*200 x@100 x@2000 b3000")},
        {"250 PgDn, exclui a 101a, barra a 1000", QStringLiteral("P*250 x@100 b1000")},
        {"250 PgDn, exclui a 101a, barra a 1000, Ctrl+Home, 10 PgDn", QStringLiteral("P*250 x@100 b1000 H P*10")},
        {"250 PgDn, exclui a 101a e a 2001a, barra a 1000", QStringLiteral("P*250 x@100 x@2000 b1000")},
        {"250 PgDn, exclui a 101a e a 2001a, Ctrl+Home", QStringLiteral("P*250 x@100 x@2000 H")},
        {"250 PgDn, exclui a 3001a, barra a 1000", QStringLiteral("P*250 x@3000 b1000")},
        {"Ctrl+End, 150 PgUp, exclui a 5901a, barra ao meio", QStringLiteral("E Q*150 x@5900 b3000")},
        {"Ctrl+End, 150 PgUp, exclui a 5301a, barra ao meio", QStringLiteral("E Q*150 x@5300 b3000")},
        {"Ctrl+End, 150 PgUp, exclui a 5301a, Ctrl+Home", QStringLiteral("E Q*150 x@5300 H")},
        {"Ctrl+End, 100 PgUp, exclui a 5301a, barra a 1000", QStringLiteral("E Q*100 x@5300 b1000")},
        {"Ctrl+End, 80 PgUp, exclui a 5501a, barra a 3500", QStringLiteral("E Q*80 x@5500 b3500")},
        {"Ctrl+End, 80 PgUp, exclui a 5501a, barra a 3500, barra a 5300", QStringLiteral("E Q*80 x@5500 b3500 b5300")},
        {"Ctrl+End, 80 PgUp, exclui a 5501a, Ctrl+End, 20 PgUp", QStringLiteral("E Q*80 x@5500 E Q*20")},
        {"grava a 1a pela lista, exclui a 101a, barra ao meio", QStringLiteral("w x@100 b3000")},
        {"grava a 1a pela lista, exclui a 101a, barra ao meio, Ctrl+Home, 10 PgDn", QStringLiteral("w x@100 b3000 H P*10")},
        {"barra ao meio, grava pela lista, exclui a 101a e a 2991a, Ctrl+Home", QStringLiteral("b3000 w x@100 x@2990 H")},
        {"barra ao meio, grava pela lista, exclui a 3101a, barra a 3050, Ctrl+End", QStringLiteral("b3000 w x@3100 b3050 E")},
        {"150 PgDn, grava pela lista, exclui a 101a, barra a 1000", QStringLiteral("P*150 w x@100 b1000")},
        {"Ctrl+End, 80 PgUp, grava pela lista, exclui a 5501a, barra a 3500", QStringLiteral("E Q*80 w x@5500 b3500")},
        {"barra ao meio, renomeia pela lista, exclui a 2001a, Ctrl+Home", QStringLiteral("b3000 W5000 x@2000 H")},
        {"barra ao meio, renomeia pela lista, exclui a 2001a, barra a 5000", QStringLiteral("b3000 W5000 x@2000 b5000")},
        {"3 Down, renomeia pela lista, exclui a 2001a, barra a 2990", QStringLiteral("D*3 W3000 x@2000 b2990")},
        {"Ctrl+End, grava pela lista, exclui a 101a, barra ao meio, Ctrl+Home", QStringLiteral("E w x@100 b3000 H")},
        {"barra ao meio, 30 PgDn, exclui a 2001a e a 5001a, Ctrl+Home", QStringLiteral("b3000 P*30 x@2000 x@5000 H")},
        {"barra ao meio, 30 PgDn, exclui a 2001a e a 5001a, Ctrl+End", QStringLiteral("b3000 P*30 x@2000 x@5000 E")},
        {"barra ao meio, 30 PgUp, exclui a 5001a e a 1001a, Ctrl+End", QStringLiteral("b3000 Q*30 x@5000 x@1000 E")},
        // The last row of a page still held renamed to sort near the top:
        // the rows between are no one's deletes.
        {"150 PgDn, Ctrl+End, renomeia a 320a para o alto, Ctrl+Home", QStringLiteral("P*150 E r@319=50 H")},
        {"150 PgDn, exclui a 101a, Ctrl+End, renomeia a 320a para o alto, Ctrl+Home", QStringLiteral("P*150 x@100 E r@319=50 H")},
        {"150 PgDn, Ctrl+End, exclui a 320a e a 319a, renomeia a 318a para o alto, Ctrl+Home",
         QStringLiteral("P*150 E x@319 x@318 r@317=50 H")},
        // A row written through the list, then deleted by the other station.
        {"grava a 1a pela lista, exclui a 1a, Down", QStringLiteral("w x@0 D")},
        {"barra ao meio, grava pela lista, exclui a 3001a, Down", QStringLiteral("b3000 w x@3000 D")},
    };
    for (const auto &[o, sql] : ordens)
        for (const auto &[r, passos] : roteiros)
            QTest::addRow("%s: %s", o, r) << sql << passos;
}

void TstListaPaginasGuardadas::roteiro()
{
    QFETCH(QString, sql);
    QFETCH(QString, passos);
    ListaEmGrade l(m_pf->dataFile(), sql, {2}, QStringLiteral("itens"), {500, 400});
    db::DataControl &d = l.d;
    widgets::DataGrid &grade = l.grade;
    db::Connection &outra = l.outra;
    QVERIFY(l.consulta());
    QList<qint64> consulta;
    QStringList nomeEm;
    {
        QSqlQuery q = outra.query(QStringLiteral("select codigo, nome from (%1)").arg(sql), {2});
        while (q.next()) {
            consulta.append(q.value(0).toLongLong());
            nomeEm.append(q.value(1).toString());
        }
    }
    QCOMPARE(d.recordCount(), int(consulta.size()));
    const bool desc = sql.contains(QLatin1String("desc"));
    QSet<qint64> movidas;
    QScrollBar *barra = grade.verticalScrollBar();
    static const QRegularExpression vezes(QStringLiteral("^([PQDU])\\*(\\d+)$"));
    for (const QString &p : passos.split(u' ', Qt::SkipEmptyParts)) {
        if (const auto m = vezes.match(p); m.hasMatch()) {
            const Qt::Key k = m.captured(1) == u"P" ? Qt::Key_PageDown
                : m.captured(1) == u"Q"             ? Qt::Key_PageUp
                : m.captured(1) == u"D"             ? Qt::Key_Down
                                                    : Qt::Key_Up;
            for (int i = 0; i < m.captured(2).toInt(); ++i)
                QTest::keyClick(&grade, k);
            continue;
        }
        const QStringList partes = p.mid(2).split(u'=');
        const qint64 alvo = p.mid(1, 1) == QLatin1String("@") ? consulta.value(partes.value(0).toInt()) : -1;
        switch (p.at(0).unicode()) {
        case 'x': QVERIFY(outra.exec("delete from itens where codigo = ?", {alvo})); break;
        case 'r': {
            // Just after (in the list's order) the row at the place given.
            const QString base = nomeEm.value(partes.value(1).toInt());
            const int n = base.mid(2).toInt() + (desc ? -5 : 5);
            const QString novo = QStringLiteral("N %1").arg(n, 5, 10, QLatin1Char('0'));
            QVERIFY(outra.exec("update itens set nome = ? where codigo = ?", {novo, alvo}));
            movidas.insert(alvo);
            break;
        }
        case 'w': QVERIFY(d.update({{QStringLiteral("valor"), 99}})); break;
        case 'W': {
            // The current row renamed through the list: it keeps its place.
            const QString base = nomeEm.value(p.mid(1).toInt());
            const int n = base.mid(2).toInt() + (desc ? -5 : 5);
            movidas.insert(d.value(QStringLiteral("codigo")).toLongLong());
            QVERIFY(d.update({{QStringLiteral("nome"), QStringLiteral("N %1").arg(n, 5, 10, QLatin1Char('0'))}}));
            break;
        }
        case 'D': QTest::keyClick(&grade, Qt::Key_Down); break;
        case 'U': QTest::keyClick(&grade, Qt::Key_Up); break;
        case 'H': QTest::keyClick(&grade, Qt::Key_Home, Qt::ControlModifier); break;
        case 'E': QTest::keyClick(&grade, Qt::Key_End, Qt::ControlModifier); break;
        case 'b':
            barra->setSliderDown(true);
            barra->setSliderPosition(p.mid(1).toInt());
            barra->setSliderDown(false);
            QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
            break;
        }
    }
    grade.viewport()->repaint();
    QList<qint64> vivas;
    for (qint64 k : std::as_const(consulta))
        if (!movidas.contains(k) && outra.scalar("select count(*) from itens where codigo = ? and grupo = 2", {k}).toInt() > 0)
            vivas.append(k);
    QHash<qint64, int> lugarViva;
    for (int i = 0; i < vivas.size(); ++i)
        lugarViva.insert(vivas[i], i);

    // The list from its first row to its last, as the grid shows it. A row
    // renamed may show or not; every other row once, in order.
    const auto confere = [&](const QString &quando, const std::function<QString(int)> &linha) {
        // The places of the Consulta the lines show, in runs: "0-99 x 101-190 320-383".
        QStringList trechos;
        {
            int de = -2, ate = -2;
            const auto fecha = [&] {
                if (de >= 0)
                    trechos.append(de == ate ? QString::number(de) : QStringLiteral("%1-%2").arg(de).arg(ate));
            };
            for (int l = 0; l < d.recordCount(); ++l) {
                const QString k = linha(l);
                const int c = k == QStringLiteral("#Excluído") ? -1 : int(consulta.indexOf(k.toLongLong()));
                if (c >= 0 && c == ate + 1 && de >= 0) {
                    ate = c;
                    continue;
                }
                fecha();
                de = ate = -2;
                if (c < 0)
                    trechos.append(QStringLiteral("x"));
                else
                    de = ate = c;
            }
            fecha();
        }
        const QString mapa = trechos.join(u' ');
        QSet<QString> vistas;
        int anterior = -1;
        int pulos = 0;
        for (int l = 0; l < d.recordCount(); ++l) {
            const QString k = linha(l);
            if (k == QStringLiteral("#Excluído"))
                continue;
            QVERIFY2(!vistas.contains(k), qPrintable(QStringLiteral("%1: %2 duas vezes (linha %3)\n  lugares mostrados: %4").arg(quando, k).arg(l).arg(mapa)));
            vistas.insert(k);
            if (movidas.contains(k.toLongLong()))
                continue;
            const int viva = lugarViva.value(k.toLongLong(), -1);
            QVERIFY2(viva >= 0, qPrintable(QStringLiteral("%1: linha %2 mostra %3, fora da lista").arg(quando).arg(l).arg(k)));
            // A row renamed into a stretch read since may push one out of it.
            pulos += viva - anterior - 1;
            QVERIFY2(viva > anterior && pulos <= movidas.size(),
                     qPrintable(QStringLiteral("%1: a linha %2 mostra %3 (lugar %4 da Consulta); depois de %5 a Consulta "
                                               "tem %6 (lugar %7)")
                                    .arg(quando).arg(l).arg(k).arg(consulta.indexOf(k.toLongLong()))
                                    .arg(vivas.value(anterior)).arg(vivas.value(anterior + 1))
                                    .arg(consulta.indexOf(vivas.value(anterior + 1))) + QStringLiteral("\n  lugares mostrados: ") + mapa));
            anterior = viva;
        }
        pulos += int(vivas.size()) - 1 - anterior;
        QVERIFY2(pulos <= movidas.size(),
                 qPrintable(QStringLiteral("%1: %2 linhas da Consulta não vistas\n  lugares mostrados: %3").arg(quando).arg(pulos).arg(mapa)));
    };
    // The rows in view first, as the user sees them; then every row.
    QStringList emVista;
    int anterior = -1;
    for (int l = grade.rowAt(0); l >= 0 && l <= grade.rowAt(grade.viewport()->height() - 1); ++l) {
        const QString k = grade.model()->data(grade.model()->index(l, 0)).toString();
        emVista.append(QStringLiteral("%1:%2").arg(l).arg(consulta.indexOf(k.toLongLong())));
        if (k == QStringLiteral("#Excluído") || movidas.contains(k.toLongLong()))
            continue;
        const int viva = lugarViva.value(k.toLongLong(), -1);
        QVERIFY2(viva >= 0 && (anterior < 0 || viva == anterior + 1),
                 qPrintable(QStringLiteral("em vista, a linha %1 mostra o lugar %2 da Consulta (linha:lugar %3)")
                                .arg(l).arg(consulta.indexOf(k.toLongLong())).arg(emVista.join(u' '))));
        anterior = viva;
    }
    confere(QStringLiteral("a grade"), [&](int l) { return grade.model()->data(grade.model()->index(l, 0)).toString(); });
    if (QTest::currentTestFailed())
        return;
    QList<qint64> visitadas;
    d.walkQuietly([&] {
        visitadas.append(d.value(QStringLiteral("codigo")).toLongLong());
        return true;
    });
    confere(QStringLiteral("passeio"), [&](int l) {
        return l < visitadas.size() ? QString::number(visitadas[l]) : QStringLiteral("#Excluído");
    });
}

QTEST_MAIN(TstListaPaginasGuardadas)
#include "tst_lista_paginas_guardadas.moc"
