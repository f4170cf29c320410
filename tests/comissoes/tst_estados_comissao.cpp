/*
 * Runs the SQL conditions built by estados_comissao against real rows, so what is checked is which
 * commissions the database returns, not the text of the conditions. A data table crosses receipt
 * date, payment date and producer share with the six states. The remaining tests cover the cut-off
 * date, the use of a condition inside a join and the sign given to refunds.
 */
#include "support.h"

#include "comissoes/estados_comissao.h"

#include <QApplication>
#include <QtTest>

using namespace testsupport;
using estados_comissao::Estado;

// Which states hold a row, in the order of the enum.
struct Esperado {
    // The flags are not exclusive: a row received but still owing the producer is recebida, aPagar
    // and aberta at once.
    bool aReceber, recebida, aPagar, paga, aberta, quitada;
};
// Lets the struct travel through the QVariant-based test columns and QFETCH.
Q_DECLARE_METATYPE(Esperado)

class TstEstadosComissao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void estados_data();
    void estados();
    void quitadaAntesDeUmaData();
    void qualificadaNumaJuncao();
    void sinalDaRestituicao();
};

// A row is settled once it is received and its producer share is either paid or absent; in the
// other cases listed it is open.
void TstEstadosComissao::estados_data()
{
    QTest::addColumn<QVariant>("dtrecebe");
    QTest::addColumn<QVariant>("dtpaga");
    QTest::addColumn<QVariant>("vlprodutor");
    QTest::addColumn<Esperado>("esperado");
    const QVariant nulo;
    const QVariant data = QStringLiteral("2024-03-10");
    //                                                      receber recebida pagar paga aberta quitada
    QTest::newRow("lançada") << nulo << nulo << QVariant(20.0) << Esperado{true, false, false, false, true, false};
    // With a zero share there is nothing to pay, so receipt alone settles the row.
    QTest::newRow("recebida sem produtor") << data << nulo << QVariant(0.0)
                                           << Esperado{false, true, false, false, false, true};
    QTest::newRow("recebida com produtor") << data << nulo << QVariant(20.0)
                                           << Esperado{false, true, true, false, true, false};
    // A negative share is owed as well, so the condition has to test for non-zero, not for greater
    // than zero.
    QTest::newRow("restituição recebida") << data << nulo << QVariant(-20.0)
                                          << Esperado{false, true, true, false, true, false};
    QTest::newRow("paga") << data << data << QVariant(20.0) << Esperado{false, true, false, true, false, true};
    // Paid but not received: the row counts as paid and to be received together, and stays open.
    QTest::newRow("só o recebimento estornado") << nulo << data << QVariant(20.0)
                                                << Esperado{true, false, false, true, true, false};
    // A NULL share behaves like zero, although a plain SQL comparison with NULL would be neither
    // true nor false.
    QTest::newRow("produtor nulo") << data << nulo << nulo << Esperado{false, true, false, false, false, true};
}

void TstEstadosComissao::estados()
{
    QFETCH(QVariant, dtrecebe);
    QFETCH(QVariant, dtpaga);
    QFETCH(QVariant, vlprodutor);
    QFETCH(Esperado, esperado);
    ProgramFolder pf;
    pf.exec("insert into comissoes (codseguro, vencimento, vlcorretora, vlprodutor, dtrecebe, dtpaga) "
            "values (7, '2024-03-01', 100, ?, ?, ?)",
            {vlprodutor, dtrecebe, dtpaga});
    // The table holds one row for policy 7, so the count is 1 when the condition holds and 0 when
    // it does not.
    auto tem = [&](Estado e) {
        return pf.scalar("select count(*) from comissoes where codseguro = 7 and " + estados_comissao::condicao(e))
                   .toInt()
            == 1;
    };
    QCOMPARE(tem(Estado::AReceber), esperado.aReceber);
    QCOMPARE(tem(Estado::Recebida), esperado.recebida);
    QCOMPARE(tem(Estado::APagar), esperado.aPagar);
    QCOMPARE(tem(Estado::Paga), esperado.paga);
    QCOMPARE(tem(Estado::EmAberto), esperado.aberta);
    QCOMPARE(tem(Estado::Quitada), esperado.quitada);
    // Every row is in exactly one of the posting window's two lists.
    QVERIFY(tem(Estado::EmAberto) != tem(Estado::Quitada));
}

// The cut-off is exclusive: row 4, received on the cut-off day 2024-02-01, is left out. Row 3 is
// left out because its share of 5 is unpaid, which leaves rows 1 and 2.
void TstEstadosComissao::quitadaAntesDeUmaData()
{
    ProgramFolder pf;
    pf.exec("insert into comissoes (codseguro, vlprodutor, dtrecebe, dtpaga) values (1, 0, '2024-01-10', null)");
    pf.exec("insert into comissoes (codseguro, vlprodutor, dtrecebe, dtpaga) values (2, 5, '2024-01-10', '2024-01-20')");
    pf.exec("insert into comissoes (codseguro, vlprodutor, dtrecebe, dtpaga) values (3, 5, '2024-01-10', null)");
    pf.exec("insert into comissoes (codseguro, vlprodutor, dtrecebe, dtpaga) values (4, 0, '2024-02-01', null)");
    // The inner query sorts the codes first, so that the joined text can be compared as "1,2".
    const QString sql = "select group_concat(codseguro) from (select codseguro from comissoes where "
        + estados_comissao::quitada_antes() + " order by codseguro)";
    QCOMPARE(pf.scalar(sql, {"2024-02-01"}).toString(), QStringLiteral("1,2"));
}

// The second argument prefixes the condition's columns with the alias c. The row is received with
// a share of 10 unpaid, so it must be counted once.
void TstEstadosComissao::qualificadaNumaJuncao()
{
    ProgramFolder pf;
    const qint64 seguro = pf.insert("insert into seguros (cliente, ramo, modelo) values (1, 1, 'GOL')");
    pf.exec("insert into comissoes (codseguro, vlprodutor, dtrecebe) values (?, 10, '2024-01-10')", {seguro});
    const QString sql = "select count(*) from comissoes c left join seguros s on c.codseguro = s.codigo where "
        + estados_comissao::condicao(Estado::APagar, "c");
    QCOMPARE(pf.scalar(sql).toInt(), 1);
}

// The caller gives a positive amount and the flag turns it negative, which is why the states above
// must cope with negative shares.
void TstEstadosComissao::sinalDaRestituicao()
{
    QCOMPARE(estados_comissao::valor_gravado(42.0, false), 42.0);
    QCOMPARE(estados_comissao::valor_gravado(42.0, true), -42.0);
}

DALMOR_TEST_MAIN(TstEstadosComissao)
#include "tst_estados_comissao.moc"
