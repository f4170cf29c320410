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

namespace {

// Names apart enough that a rename can put a row anywhere: "N 000000".."N 059990".
QString nome(int n)
{
    return QStringLiteral("N %1").arg(n, 6, 10, QLatin1Char('0'));
}

// The list in its grid, the other station, and the Consulta's rows.
class Cena {
public:
    Cena(const QString &arquivo, const QString &sql)
        : l(arquivo, sql, {2}, QStringLiteral("itens"), {500, 400}), m_sql(sql), m_desc(sql.contains(QLatin1String("desc")))
    {
    }
    bool consulta();
    // P*n: n PgDn; Q*n: n PgUp; D*n, U*n: Down, Up. x@n deletes the row at
    // place n of the Consulta; t@n takes it out of the list's condition;
    // a@n changes a value no order reads; i adds a row; r@n=m renames it to
    // sort just after place m's row, R@n*k=m the k rows from place n
    // together, in their order; w writes a value of the current row
    // through the list, W<m> renames it there; H, E: Ctrl+Home, Ctrl+End;
    // b<n>: the thumb to n.
    void passo(const QString &p);
    // The rows in view, then every row of the list as the grid shows it and
    // as a walk visits it.
    void confere();
    // The rows in view only: each the next row of the Consulta still in the file.
    void confereVista();
    int linhas() const { return int(m_consulta.size()); }
    int atual() const { return l.d.absolutePosition(); }
    // The place of a key in the Consulta; -1: none.
    int lugar(qint64 codigo) const { return m_lugar.value(codigo, -1); }

    ListaEmGrade l;

private:
    void confereLista(const QString &quando, const std::function<QString(int)> &linha);
    QString m_sql;
    bool m_desc;
    QList<qint64> m_consulta;
    QHash<qint64, int> m_lugar;
    QStringList m_nomeEm;
    QSet<qint64> m_movidas;
    QList<qint64> m_vivas;
    QHash<qint64, int> m_lugarViva;
};

bool Cena::consulta()
{
    if (!l.consulta())
        return false;
    QSqlQuery q = l.outra.query(QStringLiteral("select codigo, nome from (%1)").arg(m_sql), {2});
    while (q.next()) {
        m_lugar.insert(q.value(0).toLongLong(), int(m_consulta.size()));
        m_consulta.append(q.value(0).toLongLong());
        m_nomeEm.append(q.value(1).toString());
    }
    return l.d.recordCount() == int(m_consulta.size());
}

void Cena::passo(const QString &p)
{
    db::Connection &outra = l.outra;
    widgets::DataGrid &grade = l.grade;
    static const QRegularExpression vezes(QStringLiteral("^([PQDU])\\*(\\d+)$"));
    if (const auto m = vezes.match(p); m.hasMatch()) {
        const Qt::Key k = m.captured(1) == u"P" ? Qt::Key_PageDown
            : m.captured(1) == u"Q"             ? Qt::Key_PageUp
            : m.captured(1) == u"D"             ? Qt::Key_Down
                                                : Qt::Key_Up;
        for (int i = 0; i < m.captured(2).toInt(); ++i)
            QTest::keyClick(&grade, k);
        return;
    }
    const QStringList partes = p.mid(2).split(u'=');
    const qint64 alvo = p.mid(1, 1) == QLatin1String("@") ? m_consulta.value(partes.value(0).toInt()) : -1;
    // Just after (in the list's order) the row at the place given.
    const auto depoisDe = [&](int lugar) { return nome(m_nomeEm.value(lugar).mid(2).toInt() + (m_desc ? -5 : 5)); };
    switch (p.at(0).unicode()) {
    case 'x': QVERIFY(outra.exec("delete from itens where codigo = ?", {alvo})); break;
    case 't': QVERIFY(outra.exec("update itens set grupo = 9 where codigo = ?", {alvo})); break;
    case 'a': QVERIFY(outra.exec("update itens set obs = coalesce(obs, '') || 'a' where codigo = ?", {alvo})); break;
    case 'i':
        QVERIFY(outra.exec("insert into itens (nome, grupo, valor) values (?, 2, 1)", {depoisDe(int(m_consulta.size()) / 2)}));
        break;
    case 'r':
        QVERIFY(outra.exec("update itens set nome = ? where codigo = ?", {depoisDe(partes.value(1).toInt()), alvo}));
        m_movidas.insert(alvo);
        break;
    case 'R': {
        // As a client renamed moves all its rows: names 1..k after place m's.
        const QStringList bloco = partes.value(0).split(u'*');
        const int de = bloco.value(0).toInt();
        const int base = m_nomeEm.value(partes.value(1).toInt()).mid(2).toInt();
        for (int i = 0; i < bloco.value(1).toInt(); ++i) {
            const qint64 codigo = m_consulta.value(de + i);
            QVERIFY(outra.exec("update itens set nome = ? where codigo = ?", {nome(base + (m_desc ? -(9 - i) : i + 1)), codigo}));
            m_movidas.insert(codigo);
        }
        break;
    }
    case 'w':
    case 'W': {
        // A row gone is refused, also one the other station deleted since the last key.
        if (atual() < 0 || l.d.isGone(atual()))
            break;
        const qint64 codigo = l.d.value(QStringLiteral("codigo")).toLongLong();
        // Written only while the file holds it in the list's condition:
        // one another station deleted or took out is refused.
        bool naLista = false;
        {
            // Finished before the write: an open read would hold the file.
            QSqlQuery q = outra.query(QStringLiteral("select grupo from itens where codigo = ?"), {codigo});
            naLista = q.next() && q.value(0).toInt() == 2;
            q.finish();
        }
        const QVariantMap valores = p.at(0) == u'w' ? QVariantMap{{QStringLiteral("obs"), QStringLiteral("w")}}
                                                    : QVariantMap{{QStringLiteral("nome"), depoisDe(p.mid(1).toInt())}};
        const bool gravou = l.d.update(valores);
        QVERIFY2(gravou == naLista, qPrintable(QStringLiteral("gravar a %1 (lugar %2) pela lista: %3 %4")
                                                   .arg(codigo).arg(lugar(codigo)).arg(gravou).arg(l.d.lastError())));
        // Renamed through the list, it keeps its place.
        if (gravou && p.at(0) == u'W')
            m_movidas.insert(codigo);
        break;
    }
    case 'D': QTest::keyClick(&grade, Qt::Key_Down); break;
    case 'U': QTest::keyClick(&grade, Qt::Key_Up); break;
    case 'H': QTest::keyClick(&grade, Qt::Key_Home, Qt::ControlModifier); break;
    case 'E': QTest::keyClick(&grade, Qt::Key_End, Qt::ControlModifier); break;
    case 'b': {
        QScrollBar *barra = grade.verticalScrollBar();
        barra->setSliderDown(true);
        barra->setSliderPosition(p.mid(1).toInt());
        barra->setSliderDown(false);
        QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        break;
    }
    default: QFAIL(qPrintable(QStringLiteral("passo desconhecido: %1").arg(p)));
    }
}

void Cena::confereVista()
{
    widgets::DataGrid &grade = l.grade;
    grade.viewport()->repaint();
    QSet<qint64> noArquivo;
    {
        QSqlQuery q = l.outra.query(QStringLiteral("select codigo from itens where grupo = 2"));
        while (q.next())
            noArquivo.insert(q.value(0).toLongLong());
    }
    m_vivas.clear();
    m_lugarViva.clear();
    for (qint64 k : std::as_const(m_consulta))
        if (!m_movidas.contains(k) && noArquivo.contains(k))
            m_vivas.append(k);
    for (int i = 0; i < m_vivas.size(); ++i)
        m_lugarViva.insert(m_vivas[i], i);
    // The rows in view, as the user sees them.
    QStringList emVista;
    int anterior = -1;
    for (int l = grade.rowAt(0); l >= 0 && l <= grade.rowAt(grade.viewport()->height() - 1); ++l) {
        const QString k = grade.model()->data(grade.model()->index(l, 0)).toString();
        emVista.append(QStringLiteral("%1:%2").arg(l).arg(lugar(k.toLongLong())));
        if (k == QStringLiteral("#Excluído") || m_movidas.contains(k.toLongLong()))
            continue;
        const int viva = m_lugarViva.value(k.toLongLong(), -1);
        QVERIFY2(viva >= 0 && (anterior < 0 || viva == anterior + 1),
                 qPrintable(QStringLiteral("em vista, a linha %1 mostra o lugar %2 da Consulta (linha:lugar %3)")
                                .arg(l).arg(lugar(k.toLongLong())).arg(emVista.join(u' '))));
        anterior = viva;
    }
}

void Cena::confere()
{
    db::DataControl &d = l.d;
    widgets::DataGrid &grade = l.grade;
    confereVista();
    if (QTest::currentTestFailed())
        return;
    confereLista(QStringLiteral("a grade"), [&](int l) { return grade.model()->data(grade.model()->index(l, 0)).toString(); });
    if (QTest::currentTestFailed())
        return;
    QList<qint64> visitadas;
    d.walkQuietly([&] {
        visitadas.append(d.value(QStringLiteral("codigo")).toLongLong());
        return true;
    });
    confereLista(QStringLiteral("passeio"), [&](int l) {
        return l < visitadas.size() ? QString::number(visitadas[l]) : QStringLiteral("#Excluído");
    });
}

// A row renamed may show or not; every other row once, in order.
void Cena::confereLista(const QString &quando, const std::function<QString(int)> &linha)
{
    db::DataControl &d = l.d;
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
            const int c = k == QStringLiteral("#Excluído") ? -1 : lugar(k.toLongLong());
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
    const QString mapa = trechos.join(u' ').right(600);
    QSet<QString> vistas;
    int anterior = -1;
    int pulos = 0;
    for (int l = 0; l < d.recordCount(); ++l) {
        const QString k = linha(l);
        if (k == QStringLiteral("#Excluído"))
            continue;
        QVERIFY2(!vistas.contains(k), qPrintable(QStringLiteral("%1: %2 duas vezes (linha %3)\n  lugares mostrados: %4").arg(quando, k).arg(l).arg(mapa)));
        vistas.insert(k);
        if (m_movidas.contains(k.toLongLong()))
            continue;
        const int viva = m_lugarViva.value(k.toLongLong(), -1);
        QVERIFY2(viva >= 0, qPrintable(QStringLiteral("%1: linha %2 mostra %3, fora da lista").arg(quando).arg(l).arg(k)));
        // A row renamed into a stretch read since may push one out of it.
        pulos += viva - anterior - 1;
        QVERIFY2(viva > anterior && pulos <= m_movidas.size(),
                 qPrintable(QStringLiteral("%1: a linha %2 mostra %3 (lugar %4 da Consulta); depois de %5 a Consulta "
                                           "tem %6 (lugar %7)")
                                .arg(quando).arg(l).arg(k).arg(lugar(k.toLongLong()))
                                .arg(m_vivas.value(anterior)).arg(m_vivas.value(anterior + 1))
                                .arg(lugar(m_vivas.value(anterior + 1))) + QStringLiteral("\n  lugares mostrados: ") + mapa));
        anterior = viva;
    }
    pulos += int(m_vivas.size()) - 1 - anterior;
    QVERIFY2(pulos <= m_movidas.size(),
             qPrintable(QStringLiteral("%1: %2 linhas da Consulta não vistas\n  lugares mostrados: %3").arg(quando).arg(pulos).arg(mapa)));
}

const QList<std::pair<const char *, QString>> &ordens()
{
    static const QList<std::pair<const char *, QString>> o{
        {"nome", QStringLiteral("select codigo, nome, valor, obs from itens where grupo = ? order by nome, codigo")},
        {"nome desc", QStringLiteral("select codigo, nome, valor, obs from itens where grupo = ? order by nome desc, codigo desc")},
    };
    return o;
}

// An order no index gives, with ties and Nulls: the engine sorts it whole.
const QString &porValor()
{
    static const QString s = QStringLiteral("select codigo, nome, valor, obs from itens where grupo = ? order by valor desc, nome, codigo");
    return s;
}

} // namespace

class TstListaPaginasGuardadas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void roteiro_data();
    void roteiro();
    void sorteio_data();
    void sorteio();

private:
    void criaItens(int linhas);
    std::unique_ptr<ProgramFolder> m_pf;
    QTemporaryDir m_modelos; // the file of each size, made once
};

void TstListaPaginasGuardadas::init()
{
    m_pf = std::make_unique<ProgramFolder>();
    m_pf->exec("create table itens (codigo integer primary key autoincrement, nome text, grupo integer, valor real, obs text)");
    m_pf->exec("create index itens_grupo on itens (grupo, nome)");
}

void TstListaPaginasGuardadas::criaItens(int linhas)
{
    // Made once a size and copied: the same file each time, and a case stays short.
    const QString modelo = m_modelos.filePath(QStringLiteral("%1.MDB").arg(linhas));
    if (QFile::exists(modelo)) {
        QVERIFY(QFile::remove(m_pf->dataFile()));
        QVERIFY(QFile::copy(modelo, m_pf->dataFile()));
        return;
    }
    db::Connection c(m_pf->dataFile());
    QVERIFY(c.exec("pragma synchronous = off"));
    db::Transaction tx(c);
    std::mt19937 rng(11);
    std::vector<int> ordem(static_cast<size_t>(linhas));
    std::iota(ordem.begin(), ordem.end(), 0);
    std::shuffle(ordem.begin(), ordem.end(), rng);
    for (int i : ordem)
        QVERIFY(c.exec("insert into itens (nome, grupo, valor) values (?, 2, ?)",
                       {nome(i * 10), i % 13 == 0 ? QVariant() : QVariant(double(i % 40))}));
    QVERIFY(tx.commit());
    QVERIFY(QFile::copy(m_pf->dataFile(), modelo));
}

void TstListaPaginasGuardadas::roteiro_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("passos");
    // One script, when hunting a fault: GUARDADAS_ROTEIRO="w x@368 b31248" (GUARDADAS_LINHAS: 40000).
    if (const QString passos = qEnvironmentVariable("GUARDADAS_ROTEIRO"); !passos.isEmpty()) {
        const int linhas = std::max(6000, qEnvironmentVariableIntValue("GUARDADAS_LINHAS"));
        for (const auto &[o, sql] : ordens())
            QTest::addRow("%s", o) << sql << linhas << passos;
        QTest::addRow("valor desc") << porValor() << linhas << passos;
        return;
    }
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
        {"grava a 1a pela lista, a outra estação a tira da condição, Down", QStringLiteral("w t@0 D")},
        // A row deleted above a far jump, once the list went back to its
        // first rows: the rows below it keep their places.
        {"grava a 1a pela lista, exclui a 1a, Ctrl+Home, barra ao meio", QStringLiteral("w x@0 H b3000")},
        {"grava a 1a pela lista, exclui a 6a, Ctrl+Home, barra a 1000", QStringLiteral("w x@5 H b1000")},
        {"barra ao meio, grava pela lista, exclui a 3001a, Down", QStringLiteral("b3000 w x@3000 D")},
        // The first page, read again once the walk of the whole list dropped
        // it, around a row written through the list below rows deleted.
        {"exclui a 1a e a 5a, grava a 43a pela lista, 40 PgDn", QStringLiteral("x@4 x@0 D*42 w P*40")},
        // The first row written through the list and deleted once the list
        // went on past its page: back up to it page by page, it is gone.
        {"grava a 1a pela lista, 4 PgDn, exclui a 1a, barra ao meio, 54 PgUp", QStringLiteral("w P*4 x@0 b3000 Q*54")},
        {"barra ao meio, grava pela lista, 6 PgDn, exclui a gravada, barra a 5000, 100 PgUp",
         QStringLiteral("b3000 w P*6 x@3000 b5000 Q*100")},
        // Taken out of the condition by the other station, then saved again
        // unchanged through the list: the other station took it out, not the user.
        {"grava a 1a pela lista, a outra estação a tira da condição, grava de novo, Down", QStringLiteral("w t@0 w D")},
        // The last two rows of the first page moved together, in their
        // order, to the middle, then the list walked back from its end: the
        // rows between are not shown a stretch up, in the first page's stead.
        {"renomeia as duas últimas da 1a página juntas para o meio, Ctrl+End, 50 PgUp",
         QStringLiteral("r@62=3000 r@63=3001 x@3001 E Q*50")},
    };
    for (const auto &[o, sql] : ordens())
        for (const auto &[r, passos] : roteiros)
            QTest::addRow("%s: %s", o, r) << sql << 6000 << passos;
    // A list of 40 000: the pages held sit far from both ends, the keys
    // read over them from the start and back from the end, and a far jump
    // after another reads into a table of places made for the whole list.
    const QList<std::pair<const char *, QString>> longos{
        {"barra a 15000, 30 PgDn, exclui na frente e nas guardadas, barra a 30000, barra a 17000",
         QStringLiteral("b15000 P*30 x@100 x@15300 x@15064 x@20000 b30000 b17000")},
        {"barra a 25000, 30 PgUp, exclui nas guardadas, barra a 20000",
         QStringLiteral("b25000 Q*30 x@24999 x@24500 x@24100 x@100 b20000")},
        {"barra a 25000, 30 PgUp, renomeia a última guardada para o alto, barra a 20000",
         QStringLiteral("b25000 Q*30 x@100 r@24999=50 b20000 H")},
        {"barra a 15000, 30 PgDn, duas barras longe depois de salvar",
         QStringLiteral("b15000 P*30 x@100 x@15300 b30000 x@29000 x@20000 b22000 H b10000")},
        {"Ctrl+End, 40 PgUp, barra a 1/4, exclui, barra a 3/4, Ctrl+Home",
         QStringLiteral("E Q*40 b10000 x@39000 x@10050 x@12000 b30000 H")},
        {"barra a 15000, 30 PgDn, tira e inclui, barra a 25000, barra a 16000",
         QStringLiteral("b15000 P*30 t@15200 i i x@16000 b25000 b16000")},
        // The row the keys end at, moved far by the other station: a far
        // jump is not read on from where it sorts now.
        {"renomeia a última da 1a página para o fim, Down, barra ao meio", QStringLiteral("r@63=39990 D b20000")},
        // The same row moved past the middle, then jumps read back from the
        // end: the list read from its start is read on from where that row was.
        {"renomeia a última da 1a página para além do meio, barra a 28152, barra a 19639, Down",
         QStringLiteral("r@63=23386 b28152 b19639 D")},
        {"renomeia a última da 1a página para além do meio, barra a 28152, Ctrl+Home", QStringLiteral("r@63=23386 b28152 H")},
        // The first row of the list moved to the middle: the keys read back
        // from the end meet it there before they meet the first page.
        {"renomeia a 1a para o meio, barra a 30419, barra a 15271, Ctrl+Home", QStringLiteral("r@0=22645 b30419 b15271 H")},
        // The last rows of the first page moved together past the middle:
        // the keys read back from the end meet them there in their order.
        {"renomeia as 4 últimas da 1a página juntas para além do meio, barra a 28152, barra a 19639, Down",
         QStringLiteral("R@60*4=23386 b28152 b19639 D")},
        // The last two rows of the first page moved together, in their
        // order, to the middle (as a parent's rename moves its items): the
        // keys read back from the end meet them there, not the first page.
        {"renomeia as duas últimas da 1a página juntas para o meio, barra a 30419, barra a 15271",
         QStringLiteral("r@62=22645 r@63=22646 x@22646 b30419 b15271")},
        // The first two rows of the keys read back from the end moved
        // together, in their order, near the top: the keys read from the
        // start meet them there, not the rows kept at the end.
        {"Ctrl+End, 3 PgUp, renomeia as duas primeiras guardadas juntas para o alto, barra a 5000",
         QStringLiteral("E Q*3 r@39744=100 r@39745=101 x@101 b5000")},
        {"barra a 30419, renomeia as duas primeiras lidas do fim juntas para o alto, barra a 12000",
         QStringLiteral("x@5 b30419 r@30400=10000 r@30401=10001 x@10001 b12000")},
    };
    for (const auto &[o, sql] : ordens())
        for (const auto &[r, passos] : longos)
            QTest::addRow("%s, 40000: %s", o, r) << sql << 40000 << passos;
    for (const auto &[r, passos] : longos)
        QTest::addRow("valor desc, 40000: %s", r) << porValor() << 40000 << passos;
}

void TstListaPaginasGuardadas::roteiro()
{
    QFETCH(QString, sql);
    QFETCH(int, linhas);
    QFETCH(QString, passos);
    criaItens(linhas);
    Cena cena(m_pf->dataFile(), sql);
    QVERIFY(cena.consulta());
    for (const QString &p : passos.split(u' ', Qt::SkipEmptyParts)) {
        cena.passo(p);
        if (QTest::currentTestFailed())
            return;
    }
    cena.confere();
}

void TstListaPaginasGuardadas::sorteio_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<quint32>("semente");
    // More seeds on demand, when hunting a fault: GUARDADAS_SEMENTES=50.
    const int sementes = std::max(3, qEnvironmentVariableIntValue("GUARDADAS_SEMENTES"));
    const int primeira = std::max(1, qEnvironmentVariableIntValue("GUARDADAS_PRIMEIRA_SEMENTE"));
    for (int s = primeira; s < primeira + sementes; ++s) {
        for (const auto &[o, sql] : ordens())
            QTest::addRow("%s, %d", o, s) << sql << quint32(s);
        QTest::addRow("valor desc, %d", s) << porValor() << quint32(s);
    }
}

// At random, as an office does: far jumps, runs of PgDn and PgUp, and the
// other station's saves near the pages held and far from them.
void TstListaPaginasGuardadas::sorteio()
{
    QFETCH(QString, sql);
    QFETCH(quint32, semente);
    criaItens(40000);
    Cena cena(m_pf->dataFile(), sql);
    QVERIFY(cena.consulta());
    std::mt19937 rng(semente);
    const auto sorteia = [&rng](int n) { return int(rng() % quint32(n)); };
    const int n = cena.linhas();
    const bool porNome = !sql.contains(QLatin1String("valor desc"));
    QStringList feitos;
    for (int i = 0; i < 14; ++i) {
        QString p;
        const int perto = std::clamp(cena.atual() + sorteia(1200) - 600, 0, n - 1);
        switch (sorteia(12)) {
        case 0:
        case 1: p = QStringLiteral("b%1").arg(sorteia(n)); break;
        case 2: p = QStringLiteral("P*%1").arg(1 + sorteia(40)); break;
        case 3: p = QStringLiteral("Q*%1").arg(1 + sorteia(40)); break;
        case 4: p = sorteia(2) ? QStringLiteral("H") : QStringLiteral("E"); break;
        case 5: p = QStringLiteral("D*%1").arg(1 + sorteia(70)); break;
        case 6:
        case 7: p = QStringLiteral("x@%1").arg(perto); break;
        case 8: p = QStringLiteral("x@%1").arg(sorteia(n)); break;
        case 9: p = sorteia(2) ? QStringLiteral("t@%1").arg(perto) : QStringLiteral("i"); break;
        case 10: p = porNome ? QStringLiteral("r@%1=%2").arg(perto).arg(sorteia(n)) : QStringLiteral("a@%1").arg(perto); break;
        default: p = sorteia(4) == 0 ? QStringLiteral("w") : QStringLiteral("x@%1").arg(perto); break;
        }
        feitos.append(p);
        cena.passo(p);
        // After a key: a save alone shows at the next move.
        if (!QTest::currentTestFailed() && QStringLiteral("PQDUHEb").contains(p.at(0)))
            cena.confereVista();
        if (QTest::currentTestFailed()) {
            qWarning("passos: %s", qPrintable(feitos.join(u' ')));
            return;
        }
    }
    // The other station's last saves show at the next key.
    if (!QStringLiteral("PQDUHEb").contains(feitos.last().at(0))) {
        feitos.append(QStringLiteral("D"));
        cena.passo(feitos.last());
    }
    cena.confere();
    if (QTest::currentTestFailed())
        qWarning("passos: %s", qPrintable(feitos.join(u' ')));
}

QTEST_MAIN(TstListaPaginasGuardadas)
#include "tst_lista_paginas_guardadas.moc"
