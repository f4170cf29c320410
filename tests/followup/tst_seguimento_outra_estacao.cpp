#include "carteira_seguimento.h"

#include "followup/frmInativos.h"
#include "followup/frmRenovacao.h"
#include "platform/db/database.h"
#include "platform/widgets/datagrid.h"
#include "shell/janelas.h"

#include <QLabel>
#include <QtTest>

using namespace testsupport;

// The follow-up lists on one station while a second connection on the
// same file is the other station: what it saves shows at the next key,
// and what the user does to a row it changed is refused.

namespace {

void mostra(QWidget *w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(listaInteira(w->findChild<db::DataControl *>(QStringLiteral("dtaSeguros"))));
}

widgets::DataGrid *grade(QWidget *w)
{
    auto *g = child<widgets::DataGrid>(w, "dbgRenovacao");
    g->setFocus();
    return g;
}

// Each row the grid shows, "name|description", as painted.
QStringList mostradas(widgets::DataGrid *g, int colNome, int colDesc)
{
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out << g->model()->index(r, colNome).data().toString() + u'|' + g->model()->index(r, colDesc).data().toString();
    return out;
}

} // namespace

class TstSeguimentoOutraEstacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { janelas::gancho() = nullptr; }
    void gradeSegueOArquivo();
    void exclusaoDeSeguroQueOutraAtivou();
    void exclusaoDeSeguroQueOutraMarcouSemRenovacao();
    void exclusaoDeSeguroQueOutraExcluiu();
    void exclusaoComOSeguroAtivadoNaPergunta();
    void renovacaoDeSeguroQueOutraInativou();
};

// A client renamed, a policy deleted and one made inactive elsewhere: a key
// shows each row as the file has it.
void TstSeguimentoOutraEstacao::gradeSegueOArquivo()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    const QStringList antes = descricoes(w.dtaSeguros);
    QVERIFY(antes.contains(QStringLiteral("CASA PRAIA")));
    auto *g = grade(&w);
    db::Connection outra(c.pf.dataFile());
    QVERIFY(outra.exec("update clientes set nome = 'Ana Lima Souza' where codigo = ?", {c.ana}));
    QVERIFY(outra.exec("delete from seguros where codigo = ?", {c.casa}));
    QVERIFY(outra.exec("update seguros set ativo = '0' where codigo = ?", {c.uno}));
    QTest::keyClick(g, Qt::Key_Down);
    const int nome = w.dtaSeguros->fieldIndex(QStringLiteral("Nome do Cliente"));
    const int desc = w.dtaSeguros->fieldIndex(QStringLiteral("Descrição"));
    QStringList esperadas;
    for (const QString &d : antes) {
        if (d == QLatin1String("CASA PRAIA") || d == QLatin1String("UNO")) {
            esperadas << QStringLiteral("#Excluído|#Excluído");
            continue;
        }
        esperadas << outra.scalar("select clientes.nome || '|' || seguros.modelo from seguros join clientes "
                                  "on seguros.cliente = clientes.codigo where seguros.modelo = ?", {d}).toString();
    }
    QCOMPARE(mostradas(g, nome, desc), esperadas);
}

// The user stands on an inactive policy; the other station makes it
// active again. "Excluir Seguro" must not delete an active policy the user
// never saw as such.
void TstSeguimentoOutraEstacao::exclusaoDeSeguroQueOutraAtivou()
{
    CarteiraSeguimento c;
    frmInativos w;
    mostra(&w);
    QCOMPARE(descricoes(w.dtaSeguros), (QStringList{"SAUDE", "PALIO"}));
    escolheLinha(&w, 1);
    db::Connection outra(c.pf.dataFile());
    QVERIFY(outra.exec("update seguros set ativo = '1' where codigo = ?", {c.palio}));
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluiSeguro");
    QCOMPARE(outra.scalar("select count(*) from seguros where codigo = ?", {c.palio}).toInt(), 1);
    QCOMPARE(msgs.texts(), QStringList{"O registro foi alterado por outra estação."});
}

// The same in the renewals: the other station marked the policy as not
// to be renewed.
void TstSeguimentoOutraEstacao::exclusaoDeSeguroQueOutraMarcouSemRenovacao()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    const int linha = int(descricoes(w.dtaSeguros).indexOf(QStringLiteral("CASA PRAIA")));
    QVERIFY(linha >= 0);
    escolheLinha(&w, linha);
    db::Connection outra(c.pf.dataFile());
    QVERIFY(outra.exec("update seguros set naorenova = 1 where codigo = ?", {c.casa}));
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluiSeguro");
    QCOMPARE(outra.scalar("select count(*) from seguros where codigo = ?", {c.casa}).toInt(), 1);
    QCOMPARE(msgs.texts(), QStringList{"O registro foi alterado por outra estação."});
}

// Deleted elsewhere: said so, before any question.
void TstSeguimentoOutraEstacao::exclusaoDeSeguroQueOutraExcluiu()
{
    CarteiraSeguimento c;
    frmInativos w;
    mostra(&w);
    escolheLinha(&w, 1);
    db::Connection outra(c.pf.dataFile());
    QVERIFY(outra.exec("delete from seguros where codigo = ?", {c.palio}));
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmdExcluiSeguro");
    QCOMPARE(msgs.texts(), QStringList{"O registro foi excluído por outra estação."});
    QCOMPARE(outra.scalar("select count(*) from seguros").toInt(), 7);
}

// The other station makes the policy active while "Tem certeza ?" is
// open: the delete's unit finds it so and deletes nothing.
void TstSeguimentoOutraEstacao::exclusaoComOSeguroAtivadoNaPergunta()
{
    CarteiraSeguimento c;
    frmInativos w;
    mostra(&w);
    escolheLinha(&w, 1);
    db::Connection outra(c.pf.dataFile());
    MessageRecorder msgs;
    msgs.answer(ui::Answer::Yes);
    msgs.answer(ui::Answer::Yes);
    const auto grava = ui::hooks().message;
    ui::hooks().message = [&](const ui::Message &m) {
        if (m.text == QLatin1String("Tem certeza ?"))
            outra.exec("update seguros set ativo = '1' where codigo = ?", {c.palio});
        return grava(m);
    };
    clica(&w, "cmdExcluiSeguro");
    ui::hooks().message = grava;
    QCOMPARE(outra.scalar("select count(*) from seguros where codigo = ?", {c.palio}).toInt(), 1);
    QCOMPARE(msgs.texts().size(), 3);
    QVERIFY2(msgs.texts().last().contains(QStringLiteral("alterado por outra estação")), qPrintable(msgs.texts().join(u'|')));
}

// "Renovar" on a policy the other station made inactive opens no form.
void TstSeguimentoOutraEstacao::renovacaoDeSeguroQueOutraInativou()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    const int linha = int(descricoes(w.dtaSeguros).indexOf(QStringLiteral("UNO")));
    escolheLinha(&w, linha);
    db::Connection outra(c.pf.dataFile());
    QVERIFY(outra.exec("update seguros set ativo = '0' where codigo = ?", {c.uno}));
    QStringList abertas;
    janelas::gancho() = [&abertas](const QString &nome) { abertas << nome; };
    MessageRecorder msgs;
    clica(&w, "cmdAlteraSeguro");
    QCOMPARE(abertas, QStringList());
    QCOMPARE(msgs.texts(), QStringList{"O registro foi alterado por outra estação."});
}

DALMOR_TEST_MAIN(TstSeguimentoOutraEstacao)
#include "tst_seguimento_outra_estacao.moc"
