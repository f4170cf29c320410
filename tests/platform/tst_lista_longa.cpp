#include "support.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"

#include <QScrollBar>
#include <QtTest>
#include <random>

using namespace testsupport;

// A long list in a grid, moved through as a user does (Page Down, the
// ends, the thumb), written through and by another station, and cut by a
// page it could not read, from a fixed seed: after every step the rows in
// view are the file's rows at those places, and a walk visits each row of
// the file once. Once another station saved, the list is the rows of its
// Consulta: each row shown has the file's values or is shown as deleted,
// none twice, and a walk misses none that nobody else touched.

namespace {

struct Fonte {
    QString sql;
    QVariantList valores; // bound to the list's statement, as a window's filter
    QString referencia;   // the same rows in the list's whole order
    QString chave;        // the field that tells rows apart
    QString altera;       // a field no order term reads, edited through the list; empty: no writes through it
    QVariantMap novo;     // a row added through the list
    bool falha = false;   // a page read is made to fail
};
} // namespace

Q_DECLARE_METATYPE(Fonte)

namespace {

QString texto(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

const QStringList &nomes()
{
    static const QStringList n{QString(), "ANA", "ana", "BRUNO", "CARLA", "", "DÉBORA", "EDUARDO", "FÁBIO", "ZÉ"};
    return n;
}

class Passeio {
public:
    Passeio(const ProgramFolder &pf, const Fonte &f, quint32 semente)
        : m_pf(pf), m_f(f), m_rng(semente), m_outra(pf.dataFile()), m_leitor(pf.dataFile())
    {
        m_outra.exec(QStringLiteral("pragma synchronous = off"));
    }
    void corre(int passos);

private:
    int sorteia(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    QString onde(const QString &o) const { return QStringLiteral("[passo %1: %2] ").arg(m_passo).arg(o); }
    QList<QStringList> arquivo();
    // A row's key; a parent without items, by the parent's.
    QString identidade(const QStringList &l) const
    {
        const QString c = l.value(int(m_campos.indexOf(m_f.chave)));
        return c.isEmpty() ? QStringLiteral("pai ") + l.value(0) : c;
    }
    QList<QStringList> esperadas();
    void confereVista(const QString &o);
    void confereVisitas(const QString &o);
    void outraEstacao();
    void confereDefasada(const QString &o);
    bool conta(const std::function<bool(db::Connection &)> &count);

    const ProgramFolder &m_pf;
    Fonte m_f;
    std::mt19937 m_rng;
    db::Connection m_outra;
    // The file's rows, read again only once a connection wrote to it.
    db::Connection m_leitor;
    QVariant m_versao;
    QList<QStringList> m_linhas;
    db::DataControl *m_d = nullptr;
    widgets::DataGrid *m_grade = nullptr;
    QStringList m_campos;
    QStringList m_incluidas; // keys added through the list: at its end until read again
    int m_corte = -1;        // where a failed read cut the list; -1: whole
    bool m_defasada = false; // another station wrote since the Consulta
    bool m_pendente = false; // and no move has looked at the file since
    QSet<QString> m_tocadas; // keys another station changed, deleted or added since the Consulta
    int m_contagem = 0;      // the Consulta's count, less and more what went through the list
    QStringList m_daConsulta; // its keys
    int m_passo = 0;
};

QList<QStringList> Passeio::arquivo()
{
    const QVariant versao = m_leitor.scalar(QStringLiteral("pragma data_version"));
    if (versao.isValid() && versao == m_versao)
        return m_linhas;
    QList<QStringList> linhas;
    {
        QSqlQuery q = m_leitor.query(m_f.referencia, m_f.valores);
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < m_campos.size(); ++i)
                l.append(texto(q.value(i)));
            linhas.append(l);
        }
    }
    m_versao = versao;
    m_linhas = linhas;
    return linhas;
}

// The file's rows as the list shows them: rows added through it at its
// end, up to where it was cut.
QList<QStringList> Passeio::esperadas()
{
    QList<QStringList> linhas = arquivo();
    const int k = int(m_campos.indexOf(m_f.chave));
    QList<QStringList> fim;
    for (const QString &chave : std::as_const(m_incluidas)) {
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (linhas[i][k] == chave) {
                fim.append(linhas.takeAt(i));
                break;
            }
        }
    }
    linhas.append(fim);
    if (m_corte >= 0)
        linhas = linhas.mid(0, m_corte);
    return linhas;
}

void Passeio::confereVista(const QString &o)
{
    QApplication::processEvents(); // a page a paint left for after it
    m_grade->viewport()->repaint();
    if (m_defasada) {
        confereDefasada(o);
        return;
    }
    const QList<QStringList> esperado = esperadas();
    QCOMPARE(m_d->recordCount(), int(esperado.size()));
    const QAbstractItemModel *modelo = m_grade->model();
    const int primeira = m_grade->rowAt(0);
    int ultima = m_grade->rowAt(m_grade->viewport()->height() - 1);
    if (ultima < 0)
        ultima = modelo->rowCount() - 1;
    for (int r = std::max(primeira, 0); r <= ultima; ++r) {
        QStringList vista;
        for (int c = 0; c < modelo->columnCount(); ++c)
            vista.append(texto(modelo->data(modelo->index(r, c))));
        QVERIFY2(vista == esperado.value(r), qPrintable(onde(o) + QStringLiteral("linha %1 de %2: %3, o arquivo tem %4")
                                                                 .arg(r)
                                                                 .arg(esperado.size())
                                                                 .arg(vista.join(u'|'), esperado.value(r).join(u'|'))));
    }
    // What a window's labels read is the row shown as current.
    if (!m_d->bof() && !m_d->eof()) {
        QStringList atual;
        for (const QString &campo : std::as_const(m_campos))
            atual.append(texto(m_d->value(campo)));
        QCOMPARE(atual, esperado.value(m_d->absolutePosition()));
        QCOMPARE(m_grade->currentIndex().row(), m_d->absolutePosition());
    }
}

// After another station's save: the count stands; each row in view is the
// file's row of its key, or shown as deleted; no key shows twice.
void Passeio::confereDefasada(const QString &o)
{
    QCOMPARE(m_d->recordCount(), m_contagem);
    QHash<QString, QStringList> doArquivo;
    for (const QStringList &l : arquivo())
        doArquivo.insert(identidade(l), l);
    const QAbstractItemModel *modelo = m_grade->model();
    const int primeira = m_grade->rowAt(0);
    int ultima = m_grade->rowAt(m_grade->viewport()->height() - 1);
    if (ultima < 0)
        ultima = modelo->rowCount() - 1;
    QSet<QString> vistas;
    for (int r = std::max(primeira, 0); r <= ultima; ++r) {
        QStringList vista;
        for (int c = 0; c < modelo->columnCount(); ++c)
            vista.append(texto(modelo->data(modelo->index(r, c))));
        if (m_d->isGone(r)) {
            QVERIFY2(vista == QStringList(vista.size(), QStringLiteral("#Excluído")), qPrintable(onde(o) + vista.join(u'|')));
            continue;
        }
        const QString chave = identidade(vista);
        QVERIFY2(doArquivo.value(chave) == vista,
                 qPrintable(onde(o) + QStringLiteral("linha %1: %2, o arquivo tem %3")
                                          .arg(r)
                                          .arg(vista.join(u'|'), doArquivo.value(chave).join(u'|'))));
        QVERIFY2(!vistas.contains(chave), qPrintable(onde(o) + QStringLiteral("a chave %1 aparece duas vezes").arg(chave)));
        vistas.insert(chave);
    }
    if (!m_d->bof() && !m_d->eof() && !m_d->isGone(m_d->absolutePosition())) {
        QStringList atual;
        for (const QString &campo : std::as_const(m_campos))
            atual.append(texto(m_d->value(campo)));
        QCOMPARE(atual, doArquivo.value(identidade(atual)));
        QCOMPARE(m_grade->currentIndex().row(), m_d->absolutePosition());
    }
}

// A walk (a receipt, "Incluir Todos") visits every row of the file once.
void Passeio::confereVisitas(const QString &o)
{
    QStringList visitadas;
    const auto fim = m_d->walkQuietly([&] {
        QStringList atual;
        for (const QString &campo : std::as_const(m_campos))
            atual.append(texto(m_d->value(campo)));
        visitadas.append(identidade(atual));
        return true;
    });
    if (m_corte >= 0) {
        QCOMPARE(fim, db::DataControl::WalkEnd::Unread);
        return;
    }
    QCOMPARE(fim, db::DataControl::WalkEnd::Whole);
    if (m_defasada) {
        // Rows of the Consulta still in the file, once each; a row another
        // station moved may stand where another did, which a later Consulta shows.
        QSet<QString> noArquivo;
        for (const QStringList &l : arquivo())
            noArquivo.insert(identidade(l));
        QSet<QString> visitas;
        for (const QString &v : std::as_const(visitadas)) {
            QVERIFY2(!visitas.contains(v), qPrintable(onde(o) + QStringLiteral("%1 visitada duas vezes").arg(v)));
            QVERIFY2(noArquivo.contains(v), qPrintable(onde(o) + QStringLiteral("%1 visitada, não está no arquivo").arg(v)));
            visitas.insert(v);
        }
        int faltam = 0;
        for (const QString &c : std::as_const(m_daConsulta))
            faltam += noArquivo.contains(c) && !visitas.contains(c) && !m_tocadas.contains(c) ? 1 : 0;
        QVERIFY2(faltam <= m_tocadas.size(), qPrintable(onde(o) + QStringLiteral("%1 linhas não visitadas").arg(faltam)));
        return;
    }
    QStringList chaves;
    for (const QStringList &l : esperadas())
        chaves.append(identidade(l));
    QVERIFY2(visitadas == chaves, qPrintable(onde(o) + QStringLiteral("%1 visitas, o arquivo tem %2 linhas")
                                                           .arg(visitadas.size())
                                                           .arg(chaves.size())));
}

void Passeio::outraEstacao()
{
    // A row chosen by the seed, so a failure can be repeated.
    const auto algum = [&] {
        return QVariant(m_outra.scalar("select codigo from itens order by codigo limit 1 offset ?",
                                       {sorteia(m_outra.scalar("select count(*) from itens").toInt())}));
    };
    db::Transaction tx(m_outra);
    for (int i = sorteia(3); i >= 0; --i) {
        switch (sorteia(4)) {
        case 0:
            QVERIFY(m_outra.exec("insert into itens (nome, grupo, valor, pai) values (?, ?, ?, ?)",
                                 {nomes().at(sorteia(int(nomes().size()))), sorteia(4), sorteia(50) / 4.0, 1 + sorteia(400)}));
            break;
        case 1: {
            const QVariant c = algum();
            m_tocadas.insert(c.toString());
            QVERIFY(m_outra.exec("delete from itens where codigo = ?", {c}));
            break;
        }
        case 2: { // a rename that moves the row far in the list
            const QVariant c = algum();
            m_tocadas.insert(c.toString());
            QVERIFY(m_outra.exec("update itens set nome = ?, valor = ? where codigo = ?",
                                 {nomes().at(sorteia(int(nomes().size()))), sorteia(50) / 4.0, c}));
            break;
        }
        default: {
            const int pai = 1 + sorteia(400);
            QSqlQuery q = m_outra.query("select codigo from itens where pai = ?", {pai});
            while (q.next())
                m_tocadas.insert(q.value(0).toString());
            QVERIFY(m_outra.exec("update pais set nome = ? where codigo = ?", {QStringLiteral("PAI %1").arg(sorteia(60)), pai}));
            break;
        }
        }
    }
    QVERIFY(tx.commit());
    m_defasada = true;
    m_pendente = true;
}

// As a window's Consulta counts: on a connection of its own.
bool Passeio::conta(const std::function<bool(db::Connection &)> &count)
{
    db::Connection c(m_pf.dataFile());
    return count(c);
}

void Passeio::corre(int passos)
{
    db::DataControl d;
    widgets::DataGrid grade;
    m_d = &d;
    m_grade = &grade;
    MessageRecorder mensagens; // a cut is told to the user
    QVERIFY(d.setDatabaseName(m_pf.dataFile()));
    QVERIFY(d.connection().exec(QStringLiteral("pragma synchronous = off")));
    d.setRecordSource(m_f.sql, m_f.valores);
    grade.setDataControl(&d);
    QObject::connect(&d, &db::DataControl::reloaded, [this] {
        m_incluidas.clear();
        m_defasada = false;
        m_tocadas.clear();
        m_corte = -1;
        m_contagem = m_d->recordCount();
        m_daConsulta.clear();
        const int k = int(m_campos.indexOf(m_f.chave));
        if (k >= 0) {
            for (const QStringList &l : arquivo())
                m_daConsulta.append(identidade(l));
        }
    });
    QVERIFY(d.refresh([this](const auto &count) { return conta(count); }));
    for (int c = 0; c < d.fieldCount(); ++c) {
        if (!d.isHiddenField(c))
            m_campos.append(d.fieldName(c));
    }
    Q_EMIT d.reloaded(); // the Consulta's keys, now the fields are known
    grade.resize(420, 300); // a partly shown row at the bottom
    grade.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grade));
    grade.setFocus();
    QScrollBar *barra = grade.verticalScrollBar();
    const int k = int(m_campos.indexOf(m_f.chave));
    // Writes through the list while it is the file's, whole.
    const auto grava = [&] { return !m_f.altera.isEmpty() && !m_defasada && m_corte < 0; };
    for (m_passo = 0; m_passo < passos; ++m_passo) {
        const int o = sorteia(100);
        QString nome;
        bool move = true;
        if (o < 14) {
            nome = "PgDn";
            for (int i = sorteia(5); i >= 0; --i)
                QTest::keyClick(&grade, Qt::Key_PageDown);
        } else if (o < 20) {
            nome = "PgUp";
            QTest::keyClick(&grade, Qt::Key_PageUp);
        } else if (o < 28) {
            nome = "Ctrl+End";
            QTest::keyClick(&grade, Qt::Key_End, Qt::ControlModifier);
        } else if (o < 33) {
            nome = "Ctrl+Home";
            QTest::keyClick(&grade, Qt::Key_Home, Qt::ControlModifier);
        } else if (o < 37) {
            nome = "Down";
            QTest::keyClick(&grade, Qt::Key_Down);
        } else if (o < 50) {
            nome = "thumb";
            barra->setSliderDown(true);
            barra->setSliderPosition(sorteia(barra->maximum() + 1));
            barra->setSliderDown(false);
            QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        } else if (o < 52) {
            nome = "Cancelar";
            // A far move whose long read the user cancels: the list stays
            // as it was shown; the next key is a new action. The thumb put
            // back where it was, or drawn where it stood, moved nothing:
            // the rows are as they were read.
            const int antes = barra->value();
            {
                ProgressAnswer cancela([](const QString &) { return false; });
                barra->setSliderDown(true);
                barra->setSliderPosition(sorteia(barra->maximum() + 1));
                barra->setSliderDown(false);
            }
            QTest::keyClick(&grade, Qt::Key_Shift);
            move = barra->value() != antes;
        } else if (o < 54) {
            nome = "scroll bar page";
            barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
        } else if (o < 60 && grava() && !d.bof() && !d.eof()) {
            nome = "Excluir";
            move = false;
            const QString chave = esperadas().value(d.absolutePosition()).value(k);
            QVERIFY2(d.deleteCurrent(), qPrintable(onde(nome) + d.lastError()));
            m_incluidas.removeAll(chave);
            --m_contagem;
        } else if (o < 64 && grava() && !d.bof() && !d.eof()) {
            nome = "Alterar";
            move = false;
            QVERIFY2(d.update({{m_f.altera, sorteia(50) / 4.0}}), qPrintable(onde(nome) + d.lastError()));
        } else if (o < 67 && grava()) {
            nome = "Incluir";
            move = false;
            QVERIFY2(d.addNew(m_f.novo), qPrintable(onde(nome) + d.lastError()));
            m_incluidas.append(QString::number(d.lastKey()));
            ++m_contagem;
        } else if (o < 80) {
            nome = "outra estação";
            move = false;
            outraEstacao();
        } else if (o < 85 && m_f.falha && m_corte < 0 && !m_defasada && m_incluidas.isEmpty()) {
            nome = "leitura falha";
            // The next page read is interrupted, as a damaged page would fail it.
            bool armada = false;
            db::DataControl::setReadObserver([&](const QString &, const QVariantList &) { armada = true; });
            {
                const db::StopWhen falha(d.connection().handle(), [&] { return !armada; }, 1);
                barra->setSliderDown(true);
                barra->setSliderPosition(sorteia(barra->maximum() + 1));
                barra->setSliderDown(false);
                QApplication::processEvents();
            }
            QApplication::processEvents();
            db::DataControl::setReadObserver({});
            if (d.hasReadFailure()) {
                m_corte = d.recordCount();
                m_contagem = m_corte;
                QVERIFY(m_corte < int(arquivo().size()));
            }
        } else if (o < 88 && (m_corte >= 0 || m_defasada)) {
            nome = "Consulta";
            QVERIFY(d.refresh([this](const auto &count) { return conta(count); }));
            m_corte = -1;
        } else if (o < 92) {
            nome = "walk";
            move = false;
            confereVisitas(nome);
        } else {
            nome = "Down x3";
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(&grade, Qt::Key_Down);
        }
        if (QTest::currentTestFailed())
            return;
        // A move reads the rows it brings before the view paints them; so
        // do a walk and a delete, which read or move rows of the view.
        const bool leVista = move || nome == QLatin1String("walk") || nome == QLatin1String("Excluir");
        if (leVista && nome != QLatin1String("leitura falha")) {
            PageReads naPintura;
            m_grade->viewport()->repaint();
            QVERIFY2(naPintura.count() == 0, qPrintable(onde(nome) + naPintura.statements().join(u'\n')));
        }
        // Right after another station's save the rows are as they were
        // read; the next move reads them again, as does a walk (one of a
        // list cut short is refused before it reads anything).
        if (move || (nome == QLatin1String("walk") && m_corte < 0))
            m_pendente = false;
        if (!m_pendente)
            confereVista(nome);
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

class TstListaLonga : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void linhasVistasSaoAsDoArquivo_data();
    void linhasVistasSaoAsDoArquivo();

private:
    std::unique_ptr<ProgramFolder> m_pf;
};

// 6 500 items with ties and Nulls of their names, on 400 parents, a tenth
// of them without items: more than a long list's least, so far moves are
// made by the list's keys.
void TstListaLonga::initTestCase()
{
    m_pf = std::make_unique<ProgramFolder>();
    m_pf->exec("create table pais (codigo integer primary key autoincrement, nome text)");
    m_pf->exec("create table itens (codigo integer primary key autoincrement, nome text, grupo integer, valor real, pai integer)");
    m_pf->exec("create index itens_nome on itens (nome)");
    std::mt19937 rng(7);
    db::Connection c(m_pf->dataFile());
    db::Transaction tx(c);
    for (int p = 1; p <= 400; ++p)
        QVERIFY(c.exec("insert into pais (nome) values (?)", {p % 13 == 0 ? QVariant() : QVariant(QStringLiteral("PAI %1").arg(p % 60))}));
    for (int i = 0; i < 6500; ++i) {
        const int pai = 1 + int(rng() % 400);
        QVERIFY(c.exec("insert into itens (nome, grupo, valor, pai) values (?, ?, ?, ?)",
                       {nomes().at(int(rng() % nomes().size())), int(rng() % 12),
                        rng() % 9 == 0 ? QVariant() : QVariant(double(rng() % 80) / 4), pai % 10 == 0 ? pai + 1 : pai}));
    }
    QVERIFY(tx.commit());
}

void TstListaLonga::linhasVistasSaoAsDoArquivo_data()
{
    QTest::addColumn<Fonte>("fonte");
    QTest::addColumn<quint32>("semente");
    // A row per seed, so a slow machine makes no row long. More seeds on
    // demand, when hunting a fault: LISTA_SEMENTES=50; one seed's again:
    // LISTA_PRIMEIRA_SEMENTE=17 LISTA_SEMENTES=17.
    struct Forma {
        const char *nome;
        void operator<<(const Fonte &fonte) const
        {
            const int sementes = std::max(4, qEnvironmentVariableIntValue("LISTA_SEMENTES"));
            const int primeira = std::max(1, qEnvironmentVariableIntValue("LISTA_PRIMEIRA_SEMENTE"));
            for (quint32 semente = quint32(primeira); semente <= quint32(sementes); ++semente)
                QTest::addRow("%s, semente %u", nome, semente) << fonte << semente;
        }
    };
    const auto forma = [](const char *nome) { return Forma{nome}; };
    const QVariantMap novo{{"nome", "NOVO"}, {"grupo", 5}, {"valor", 1.5}, {"pai", 1}};
    forma("um filtro, na ordem de um índice")
        << Fonte{"select codigo, nome, grupo, valor from itens where grupo <> ? order by nome, codigo", {11},
                 "select codigo, nome, grupo, valor from itens where grupo <> ? order by nome, codigo", "codigo", "valor", novo, true};
    forma("sem filtro, na ordem de um índice")
        << Fonte{"select codigo, nome, grupo, valor from itens order by nome, codigo", {},
                 "select codigo, nome, grupo, valor from itens order by nome, codigo", "codigo", "valor", novo, false};
    forma("dois filtros, numa ordem que o SQLite ordena inteira")
        << Fonte{"select codigo, nome, valor from itens where grupo between ? and ? order by nome collate ptbr desc",
                 {0, 10},
                 "select codigo, nome, valor from itens where grupo between ? and ? order by nome collate ptbr desc, codigo",
                 "codigo", "valor", novo, true};
    forma("um filtro, junção pelo pai")
        << Fonte{"select i.codigo, i.nome, p.nome as Pai, i.valor from itens i left join pais p on p.codigo = i.pai "
                 "where i.grupo <> ? order by p.nome, i.codigo",
                 {3},
                 "select i.codigo, i.nome, p.nome as Pai, i.valor from itens i left join pais p on p.codigo = i.pai "
                 "where i.grupo <> ? order by p.nome, i.codigo",
                 "codigo", "", {}, true};
    // A parent without items shows once, with a Null item key.
    forma("um filtro, pais repetidos por itens")
        << Fonte{"select p.codigo, p.nome, i.codigo as Item, i.valor from pais p left join itens i on i.pai = p.codigo "
                 "where p.codigo > ? order by p.nome, p.codigo, i.codigo",
                 {2},
                 "select p.codigo, p.nome, i.codigo as Item, i.valor from pais p left join itens i on i.pai = p.codigo "
                 "where p.codigo > ? order by p.nome, p.codigo, i.codigo",
                 "Item", "", {}, false};
    // Its keys are all read with its count: its end is sought by them.
    forma("um filtro que acha poucas linhas")
        << Fonte{"select codigo, nome, valor from itens where grupo = ? order by nome, codigo", {5},
                 "select codigo, nome, valor from itens where grupo = ? order by nome, codigo", "codigo", "valor", novo, false};
}

void TstListaLonga::linhasVistasSaoAsDoArquivo()
{
    QFETCH(Fonte, fonte);
    QFETCH(quint32, semente);
    ProgramFolder pf;
    QFile::remove(pf.dataFile());
    QVERIFY(QFile::copy(m_pf->dataFile(), pf.dataFile()));
    Passeio p(pf, fonte, semente);
    p.corre(160);
}

DALMOR_TEST_MAIN(TstListaLonga)
#include "tst_lista_longa.moc"
