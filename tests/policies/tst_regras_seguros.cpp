/*
 * Tests the policy rules that turn codes into display texts and the ones that delete policies and
 * postings. The text table needs no policy rows, while each deletion test fills its own program
 * folder through Apolice and runs the rule on a db::Connection opened on that folder's file. Rows
 * are counted per table before and after, so a deletion must take out what depends on the policy
 * or, when refused or failing, nothing at all. Triggers that abort provoke the failures, and rows
 * written after a first check provoke the refusals.
 */
#include "support.h"

#include "platform/db/database.h"
#include "policies/regras_seguros.h"

#include <QApplication>
#include <QtTest>

using namespace testsupport;

namespace {

// A policy with two postings (instalments and production), coverage lines
// and a settled commission; and another policy's posting beside it.
struct Apolice {
    ProgramFolder pf;
    qint64 seguro = 0;
    qint64 outro = 0;
    Apolice()
    {
        seguro = pf.insert("insert into seguros (cliente, ramo, modelo) values (1, 2, 'CASA')");
        outro = pf.insert("insert into seguros (cliente, ramo, modelo) values (1, 1, 'GOL')");
        // seguro stands twice in the list, so it gets two postings and outro one. With three
        // instalments and three production rows each, that makes 3 postings, 9 instalments and 9
        // production rows, of which 2, 6 and 6 belong to seguro.
        for (qint64 s : {seguro, seguro, outro}) {
            const qint64 chave = pf.insert("insert into cabproducao (codseguro, data) values (?, '2026-01-01')", {s});
            for (int n = 1; n <= 3; ++n) {
                pf.exec("insert into parcelas (chave, nparcela, tparcela, cancelado) values (?, ?, 3, 'N')", {chave, n});
                pf.exec("insert into producao (chave, nparcela, tipo, cancelado) values (?, ?, 'P', 'N')", {chave, n});
            }
        }
        pf.exec("insert into seguroscob (seguro, cobertura, valor) values (?, 1, 10)", {seguro});
        pf.exec("insert into seguroscob (seguro, cobertura, valor) values (?, 2, 10)", {outro});
        // Received and with the producer paid, so this commission does not block the deletion, and
        // it is expected to outlive its policy.
        pf.exec("insert into comissoes (codseguro, vlprodutor, dtrecebe, dtpaga) values (?, 5, '2026-01-02', '2026-01-03')", {seguro});
    }
    int conta(const char *sql) const { return pf.scalar(QString::fromUtf8(sql)).toInt(); }
    // Rows of every table the delete touches: policies, coverage lines,
    // postings, instalments, production figures, commissions.
    QList<int> linhas() const
    {
        return {conta("select count(*) from seguros"), conta("select count(*) from seguroscob"),
                conta("select count(*) from cabproducao"), conta("select count(*) from parcelas"),
                conta("select count(*) from producao"), conta("select count(*) from comissoes")};
    }
};

} // namespace

class TstRegrasSeguros : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textos_data();
    void textos();
    void excluiTudoDeUmaVez();
    void verificaDeNovoNaExclusao_data();
    void verificaDeNovoNaExclusao();
    void falhaNoMeioNaoDeixaMetade();
    void excluiLancamentoFalhaInteiro();
    void moedaNoSql();
};

void TstRegrasSeguros::textos_data()
{
    // The functions run while the rows are being built; textos() then just compares two strings,
    // and the row name tells which code failed.
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");
    using namespace seguros;
    QTest::newRow("ramo 1") << texto_ramo(1) << "Automóvel";
    QTest::newRow("ramo 5") << texto_ramo(5) << "Condomínio";
    QTest::newRow("ramo 8") << texto_ramo(8) << "Previdência";
    QTest::newRow("ramo 9") << texto_ramo(9) << "";
    QTest::newRow("ramo nulo") << texto_ramo(QVariant()) << "";
    QTest::newRow("cobertura 1") << texto_cobertura(1) << "Compreensiva";
    QTest::newRow("cobertura 3") << texto_cobertura(3) << "RCF";
    QTest::newRow("cobertura 0") << texto_cobertura(0) << "";
    QTest::newRow("tipois 1") << texto_tipois(1) << "Valor de Mercado";
    QTest::newRow("tipois 2") << texto_tipois(2) << "Valor Determinado";
    QTest::newRow("tipois 4") << texto_tipois(4) << "";
    QTest::newRow("rótulo fator") << rotulo_valor(1) << "Fator de Ajuste";
    QTest::newRow("rótulo valor") << rotulo_valor(2) << "Valor Segurado";
    QTest::newRow("rótulo nulo") << rotulo_valor(QVariant()) << "";
    // The second argument picks the format: 1 is a factor shown with a percent sign, 2 an amount
    // of money. A Null amount reads as 0,00.
    QTest::newRow("fator 100") << texto_is(100, 1) << "100,00 %";
    QTest::newRow("valor 25000") << texto_is(25000, 2) << "25.000,00";
    QTest::newRow("valor nulo") << texto_is(QVariant(), 2) << "0,00";
    QTest::newRow("milhão") << db::moneyText(1234567.891) << "1.234.567,89";
    QTest::newRow("negativo") << db::moneyText(-1234.5) << "-1.234,50";
    QTest::newRow("anos ambos") << texto_anos("2004", "2005") << "2004/2005";
    QTest::newRow("só fabricação") << texto_anos("2004", "") << "2004";
    QTest::newRow("só modelo") << texto_anos("", "2005") << "2005";
    // A year holding just a space counts as missing, so no slash is written.
    QTest::newRow("nenhum") << texto_anos("", " ") << "";
    // The arguments are vidros, retrovisores and lanternas in that order; an item that is 0 or
    // Null leaves no stray plus sign behind.
    QTest::newRow("vidros e lanternas") << texto_vidros(1, 0, 1) << "Vidros + Lanternas";
    QTest::newRow("só retrovisores") << texto_vidros(0, 1, QVariant()) << "Retrovisores";
    QTest::newRow("todos") << texto_vidros(1, 1, 1) << "Vidros + Retrovisores + Lanternas";
    QTest::newRow("nenhum item") << texto_vidros(QVariant(), 0, 0) << "";
    QTest::newRow("kit nulo") << texto_kitgas(QVariant(), 0) << "Veículo sem kit gás";
    QTest::newRow("kit 0") << texto_kitgas(0, 0) << "Veículo sem kit gás";
    QTest::newRow("kit 1") << texto_kitgas(1, 900) << "Kit gás sem cobertura";
    QTest::newRow("kit 2") << texto_kitgas(2, 1500) << "Kit gás com cobertura, valor: 1.500,00";
    QTest::newRow("kit 3") << texto_kitgas(3, 1500) << "";
    QTest::newRow("licenciamento nulo") << texto_licenciamento(QVariant()) << "Licenciamento: Veículo Automotor,Reboque ou Semi-Reboque";
    QTest::newRow("licenciamento 1") << texto_licenciamento("1") << "Licenciamento: Veículo Automotor,Reboque ou Semi-Reboque";
    QTest::newRow("licenciamento 2") << texto_licenciamento("2") << "Licenciamento: Caminhão";
    QTest::newRow("ativo '0'") << QString::number(inativo("0")) << "1";
    QTest::newRow("ativo 0") << QString::number(inativo(0)) << "1";
    QTest::newRow("ativo '1'") << QString::number(inativo("1")) << "0";
    // An empty or Null state counts as active; of the values tried here, 0 as number or text is
    // what makes a policy inactive.
    QTest::newRow("ativo vazio") << QString::number(inativo("")) << "0";
    QTest::newRow("ativo nulo") << QString::number(inativo(QVariant())) << "0";
}

void TstRegrasSeguros::textos()
{
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

void TstRegrasSeguros::excluiTudoDeUmaVez()
{
    Apolice a;
    QCOMPARE(a.linhas(), (QList<int>{2, 2, 3, 9, 9, 1}));
    db::Connection c(a.pf.dataFile());
    QString erro;
    QCOMPARE(seguros::exclui_seguro(c, a.seguro, &erro), seguros::Exclusao::Feita);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // The other policy's rows and the settled commission stay.
    QCOMPARE(a.linhas(), (QList<int>{1, 1, 1, 3, 3, 1}));
    // The totals would also fit if the wrong posting had survived, so the one left is checked to
    // be the other policy's.
    QCOMPARE(a.pf.scalar("select count(*) from cabproducao where codseguro = ?", {a.outro}).toInt(), 1);
}

void TstRegrasSeguros::verificaDeNovoNaExclusao_data()
{
    QTest::addColumn<QString>("depois");
    QTest::addColumn<int>("motivo");
    QTest::newRow("comissão a receber") << "insert into comissoes (codseguro, vlprodutor) values (?, 0)"
                                        << int(seguros::Exclusao::ComissoesAbertas);
    // An empty string in dtrecebe counts as no date, so the commission is still open.
    QTest::newRow("recebida com data vazia") << "insert into comissoes (codseguro, vlprodutor, dtrecebe) values (?, 0, '')"
                                             << int(seguros::Exclusao::ComissoesAbertas);
    QTest::newRow("produtor a pagar") << "insert into comissoes (codseguro, vlprodutor, dtrecebe) values (?, 0.5, '2026-01-02')"
                                      << int(seguros::Exclusao::ComissoesAbertas);
    // The 0.001 owed to the producer is under one cent and counts as nothing owed, whereas the 0.5
    // above blocks the deletion.
    QTest::newRow("produtor menos de um centavo") << "insert into comissoes (codseguro, vlprodutor, dtrecebe) values (?, 0.001, '2026-01-02')"
                                                  << int(seguros::Exclusao::Feita);
    QTest::newRow("sinistro") << "insert into cabsinistro (codseguro) values (?)" << int(seguros::Exclusao::Sinistro);
}

void TstRegrasSeguros::verificaDeNovoNaExclusao()
{
    QFETCH(QString, depois);
    QFETCH(int, motivo);
    Apolice a;
    db::Connection c(a.pf.dataFile());
    QString erro;
    // Nothing blocks the policy yet, so this answer is favourable; exclui_seguro() has to look
    // again and not rely on it.
    QCOMPARE(seguros::verifica_exclusao(c, a.seguro, &erro), seguros::Exclusao::Feita);
    // Another workstation writes between the question and the delete.
    a.pf.exec(depois, {a.seguro});
    // Taken after the late insert, so a new commission is part of the counts that a refusal must
    // leave untouched. cabsinistro is not among the tables counted.
    const QList<int> antes = a.linhas();
    QCOMPARE(int(seguros::exclui_seguro(c, a.seguro, &erro)), motivo);
    if (motivo != int(seguros::Exclusao::Feita))
        QCOMPARE(a.linhas(), antes);
    else
        QCOMPARE(a.pf.scalar("select count(*) from seguros where codigo = ?", {a.seguro}).toInt(), 0);
}

void TstRegrasSeguros::falhaNoMeioNaoDeixaMetade()
{
    Apolice a;
    // The last step fails: nothing of the earlier ones may stay done.
    a.pf.exec("create trigger recusa before delete on seguros begin select raise(abort, 'recusado'); end");
    // The trigger stops the delete on seguros itself, when dependent rows may already have been
    // deleted; equal counts afterwards show that they came back.
    const QList<int> antes = a.linhas();
    db::Connection c(a.pf.dataFile());
    QString erro;
    QCOMPARE(seguros::exclui_seguro(c, a.seguro, &erro), seguros::Exclusao::Falhou);
    QVERIFY(erro.contains("recusado"));
    QCOMPARE(a.linhas(), antes);
}

void TstRegrasSeguros::excluiLancamentoFalhaInteiro()
{
    Apolice a;
    // The lowest key is the first posting inserted, one of the two of a.seguro, with three
    // instalments and three production rows.
    const qint64 chave = a.pf.scalar("select min(chave) from cabproducao").toLongLong();
    db::Connection c(a.pf.dataFile());
    QString erro;
    a.pf.exec("create trigger recusa before delete on cabproducao begin select raise(abort, 'recusado'); end");
    const QList<int> antes = a.linhas();
    QVERIFY(!seguros::exclui_lancamento(c, seguros::le_lancamento_exibido(c, chave), &erro));
    QVERIFY(erro.contains("recusado"));
    QCOMPARE(a.linhas(), antes);
    a.pf.exec("drop trigger recusa");
    QVERIFY(seguros::exclui_lancamento(c, seguros::le_lancamento_exibido(c, chave), &erro));
    // One posting went with its 3 instalments and 3 production rows, leaving 2, 6 and 6; the
    // policies, coverage lines and commission are as before.
    QCOMPARE(a.linhas(), (QList<int>{2, 2, 2, 6, 6, 1}));
}

void TstRegrasSeguros::moedaNoSql()
{
    ProgramFolder pf;
    QCOMPARE(pf.scalar("select moeda(1234.5)").toString(), QStringLiteral("1.234,50"));
    QCOMPARE(pf.scalar("select moeda(0)").toString(), QStringLiteral("0,00"));
    // Null stays Null in SQL, unlike texto_is(), which shows a Null amount as 0,00.
    QVERIFY(pf.scalar("select moeda(null)").isNull());
}

DALMOR_TEST_MAIN(TstRegrasSeguros)
#include "tst_regras_seguros.moc"
