#include "support.h"

#include "accounts/acerto.h"
#include "accounts/consultas_contas.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QtTest>

using namespace testsupport;

class TstAcerto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arredondaMetadeParaOPar_data();
    void arredondaMetadeParaOPar();
    void divideRecebido_data();
    void divideRecebido();
    void semValorPrevistoNaoHaPercentual();
    void moedaNoSql_data();
    void moedaNoSql();
    void filtrosComValoresLigados();
    void textoDigitadoNuncaEntraNoSql();
    void ordensTerminamNaDataDoEstado_data();
    void ordensTerminamNaDataDoEstado();
};

void TstAcerto::arredondaMetadeParaOPar_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("casas");
    QTest::addColumn<double>("esperado");
    QTest::newRow("0,125 -> 0,12") << 0.125 << 2 << 0.12;
    QTest::newRow("0,135 -> 0,14") << 0.135 << 2 << 0.14;
    QTest::newRow("66,65 -> 66,6") << 66.65 << 1 << 66.6;
    QTest::newRow("66,75 -> 66,8") << 66.75 << 1 << 66.8;
    QTest::newRow("66,67 -> 66,7") << 66.67 << 1 << 66.7;
    QTest::newRow("-2,5 -> -2") << -2.5 << 0 << -2.0;
    QTest::newRow("63 exato") << 63.0 << 2 << 63.0;
    // Large amounts tie as written, the same rule as the posting's.
    QTest::newRow("8 602 648,585 -> ,58") << 8602648.585 << 2 << 8602648.58;
    QTest::newRow("5 368 709,125 -> ,12") << 5368709.125 << 2 << 5368709.12;
    QTest::newRow("100 000 000,99 exato") << 100000000.99 << 2 << 100000000.99;
}

void TstAcerto::arredondaMetadeParaOPar()
{
    QFETCH(double, x);
    QFETCH(int, casas);
    QFETCH(double, esperado);
    QCOMPARE(acerto::arredonda(x, casas), esperado);
}

void TstAcerto::divideRecebido_data()
{
    QTest::addColumn<double>("vlcorr");
    QTest::addColumn<double>("vlpro");
    QTest::addColumn<double>("recebido");
    QTest::addColumn<double>("pcorr");
    QTest::addColumn<double>("ppro");
    QTest::addColumn<double>("corretora");
    QTest::addColumn<double>("produtor");
    QTest::newRow("70/30 de 90") << 70.0 << 30.0 << 90.0 << 70.0 << 30.0 << 63.0 << 27.0;
    QTest::newRow("66,67/33,33 de 100") << 66.67 << 33.33 << 100.0 << 66.7 << 33.3 << 66.7 << 33.3;
    QTest::newRow("só corretora") << 50.0 << 0.0 << 45.0 << 100.0 << 0.0 << 45.0 << 0.0;
    QTest::newRow("restituição") << -70.0 << -30.0 << -100.0 << 70.0 << 30.0 << -70.0 << -30.0;
}

void TstAcerto::divideRecebido()
{
    QFETCH(double, vlcorr);
    QFETCH(double, vlpro);
    QFETCH(double, recebido);
    QFETCH(double, pcorr);
    QFETCH(double, ppro);
    QFETCH(double, corretora);
    QFETCH(double, produtor);
    acerto::Percentuais p;
    QVERIFY(acerto::percentuais(vlcorr, vlpro, &p));
    QCOMPARE(p.corretora, pcorr);
    QCOMPARE(p.produtor, float(ppro));
    const acerto::Partes partes = acerto::divide(recebido, p);
    QCOMPARE(partes.corretora, corretora);
    QCOMPARE(partes.produtor, produtor);
}

void TstAcerto::semValorPrevistoNaoHaPercentual()
{
    acerto::Percentuais p;
    QVERIFY(!acerto::percentuais(0, 0, &p));
    QVERIFY(!acerto::percentuais(10, -10, &p));
    QCOMPARE(acerto::saldo(100, 99.99), 0.01);
}

void TstAcerto::moedaNoSql_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("texto");
    QTest::newRow("milhar") << QVariant(1234567.891) << QVariant("1.234.567,89");
    QTest::newRow("negativo") << QVariant(-0.5) << QVariant("-0,50");
    QTest::newRow("quase zero") << QVariant(-0.004) << QVariant("0,00");
    QTest::newRow("nulo") << QVariant() << QVariant();
}

void TstAcerto::moedaNoSql()
{
    QFETCH(QVariant, valor);
    QFETCH(QVariant, texto);
    ProgramFolder pf;
    const QVariant v = pf.scalar("select moeda(?)", {valor});
    QCOMPARE(v.isNull(), texto.isNull());
    if (!texto.isNull())
        QCOMPARE(v.toString(), texto.toString());
}

// The example of the filter panel: every filter ticked, each value bound.
void TstAcerto::filtrosComValoresLigados()
{
    contas::Filtro f;
    f.periodo = true;
    f.inicio = QDate(2024, 3, 1);
    f.fim = QDate(2024, 3, 31);
    f.seguradora = 3;
    f.produtor = 5;
    f.ramo = 1;
    f.cliente = true;
    f.textoCliente = "  SILVA ";
    f.apolice = true;
    f.textoApolice = "123";
    const contas::Condicao c = contas::condicao(contas::Conta::Receber, f);
    QCOMPARE(c.texto, QStringLiteral("(dtrecebe is null) and vencimento >= ? and vencimento <= ? and "
                                     "comissoes.seguradora = ? and codprodutor = ? and vlprodutor <> 0 and "
                                     "comissoes.ramo = ? and instr(comissoes.cliente, ?) and instr(seguros.apolice, ?)"));
    QCOMPARE(c.valores, (QVariantList{"2024-03-01", "2024-03-31", 3, 5, 1, "SILVA", "123"}));
    f = {};
    f.produtor = 1;
    f.produtorCorretora = true;
    const contas::Condicao corretora = contas::condicao(contas::Conta::Pagas, f);
    QCOMPARE(corretora.texto, QStringLiteral("(dtpaga is not null) and vlcorretora <> 0"));
    QVERIFY(corretora.valores.isEmpty());
    f = {};
    f.periodo = true;
    f.inicio = f.fim = QDate(2024, 5, 2);
    QCOMPARE(contas::condicao(contas::Conta::Pagar, f).texto,
             QStringLiteral("(dtrecebe is not null and dtpaga is null and ifnull(vlprodutor, 0) <> 0) and dtrecebe >= ? and dtrecebe <= ?"));
}

// A quote in a typed client name finds the name and breaks nothing.
void TstAcerto::textoDigitadoNuncaEntraNoSql()
{
    ProgramFolder pf;
    pf.exec("insert into comissoes (cliente, vencimento, vlcorretora, vlprodutor) values (?, '2024-01-10', 1, 0)",
            {"JOANA D'ÁVILA"});
    pf.exec("insert into comissoes (cliente, vencimento, vlcorretora, vlprodutor) values ('ANA', '2024-01-11', 2, 0)");
    contas::Filtro f;
    f.cliente = true;
    f.textoCliente = "d'á";
    const contas::Condicao c = contas::condicao(contas::Conta::Receber, f);
    const QString sql = contas::consulta_lista(contas::Conta::Receber, c, contas::ordem(contas::Conta::Receber, contas::Ordem::Data));
    QVERIFY(!sql.contains("d'á"));
    db::Connection con(pf.dataFile());
    QSqlQuery q = con.query(sql, c.valores);
    QVERIFY2(!con.failed(), qPrintable(con.lastError()));
    QVERIFY(q.next());
    QCOMPARE(q.value("comissoes_cliente").toString(), QStringLiteral("JOANA D'ÁVILA"));
    QVERIFY(!q.next());
}

void TstAcerto::ordensTerminamNaDataDoEstado_data()
{
    QTest::addColumn<int>("conta");
    QTest::addColumn<int>("ordem");
    QTest::addColumn<QString>("texto");
    QTest::newRow("receber") << int(contas::Conta::Receber) << int(contas::Ordem::Data) << "vencimento,comissoes.codcomissao";
    QTest::newRow("recebidas cliente") << int(contas::Conta::Recebidas) << int(contas::Ordem::Cliente)
                                       << "comissoes.cliente collate ptbr,dtrecebe,comissoes.codcomissao";
    QTest::newRow("pagas seguradora") << int(contas::Conta::Pagas) << int(contas::Ordem::Seguradora)
                                      << "comissoes.seguradora,dtpaga,comissoes.codcomissao";
    QTest::newRow("pagar ramo") << int(contas::Conta::Pagar) << int(contas::Ordem::Ramo)
                                << "comissoes.ramo,dtrecebe,comissoes.codcomissao";
}

void TstAcerto::ordensTerminamNaDataDoEstado()
{
    QFETCH(int, conta);
    QFETCH(int, ordem);
    QFETCH(QString, texto);
    QCOMPARE(contas::ordem(contas::Conta(conta), contas::Ordem(ordem)), texto);
}

DALMOR_TEST_MAIN(TstAcerto)
#include "tst_acerto.moc"
