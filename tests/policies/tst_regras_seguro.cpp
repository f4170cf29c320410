/*
 * Checks the policy rules on slack in the period of cover, typed dates, numbers and amounts as
 * text, plates and endorsement descriptions. Each _data method fills rows that Qt Test feeds, one
 * at a time, to the method of the same name without the suffix, so column names and types must
 * match the QFETCH lines there. The plate and endorsement tests carry their values inline. The
 * tests share no state and can run in any order.
 */
#include "support.h"

#include "platform/db/database.h"
#include "policies/regras_seguro.h"
#include "policies/regras_seguros.h"
#include "platform/money/money.h"

#include <QApplication>
#include <QtTest>

using namespace seguros;

class TstRegrasSeguro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folga_data();
    void folga();
    void datas_data();
    void datas();
    void numeros_data();
    void numeros();
    void quantias_data();
    void quantias();
    void placa();
    void endosso();
};

void TstRegrasSeguro::folga_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("final");
    QTest::addColumn<qint64>("dias");
    QTest::addColumn<bool>("suspeita");
    // The slack is 365 less the days from start to end. From 1 March 2023 to 29 February 2024 is
    // 365 days, so 0; counting a calendar year to 1 March 2024 would give 1.
    QTest::newRow("um ano") << QDate(2023, 3, 1) << QDate(2024, 2, 29) << qint64(0) << false;
    QTest::newRow("-20") << QDate(2023, 1, 1) << QDate(2024, 1, 21) << qint64(-20) << false;
    QTest::newRow("20") << QDate(2023, 1, 1) << QDate(2023, 12, 12) << qint64(20) << false;
    // Up to 20 days either way passes and 21 is suspect: 22 January 2024 lies 386 days after the
    // start, and 365 - 386 = -21.
    QTest::newRow("-21") << QDate(2023, 1, 1) << QDate(2024, 1, 22) << qint64(-21) << true;
    QTest::newRow("21") << QDate(2023, 1, 1) << QDate(2023, 12, 11) << qint64(21) << true;
    QTest::newRow("fim antes do início") << QDate(2023, 1, 1) << QDate(2022, 12, 31) << qint64(366) << true;
}

void TstRegrasSeguro::folga()
{
    QFETCH(QDate, inicio);
    QFETCH(QDate, final);
    QFETCH(qint64, dias);
    QFETCH(bool, suspeita);
    QCOMPARE(folga_vigencia(inicio, final), dias);
    QCOMPARE(vigencia_suspeita(inicio, final), suspeita);
}

void TstRegrasSeguro::datas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("esperada");
    QTest::newRow("limite baixo") << "01/01/1980" << QDate(1980, 1, 1);
    QTest::newRow("limite alto") << "31/12/2050" << QDate(2050, 12, 31);
    QTest::newRow("antes") << "31/12/1979" << QDate();
    QTest::newRow("depois") << "01/01/2051" << QDate();
    // Mask underscores left in the box give a null QDate, the same result as an impossible day or
    // one outside the limits.
    QTest::newRow("vazia") << "__/__/____" << QDate();
    QTest::newRow("incompleta") << "12/03/20__" << QDate();
    QTest::newRow("impossível") << "30/02/2024" << QDate();
}

void TstRegrasSeguro::datas()
{
    QFETCH(QString, texto);
    QFETCH(QDate, esperada);
    QCOMPARE(data_no_intervalo(texto, QDate(1980, 1, 1), QDate(2050, 12, 31)), esperada);
}

void TstRegrasSeguro::numeros_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("nulo") << QVariant() << "";
    QTest::newRow("inteiro") << QVariant(1500.0) << "1500";
    QTest::newRow("decimal") << QVariant(2500.7) << "2500,7";
    QTest::newRow("centavos") << QVariant(131072.01) << "131072,01";
    QTest::newRow("zero") << QVariant(0.0) << "0";
    // Near 131072 a float moves in steps of 1/64, so 131072.01 is held as 131072.015625 and rounds
    // to ,02 instead of ,01.
    QTest::newRow("single") << QVariant(double(float(131072.01))) << "131072,02";
}

void TstRegrasSeguro::numeros()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, texto);
    QCOMPARE(texto_numero(valor), texto);
}

void TstRegrasSeguro::quantias_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("milhar") << 131072.01 << "131.072,01";
    QTest::newRow("milhão") << 1234567.89 << "1.234.567,89";
    QTest::newRow("menos de um centavo") << 0.001 << "0,00";
    QTest::newRow("arredonda") << 1.2345 << "1,23";
}

void TstRegrasSeguro::quantias()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(db::moneyText(money::rounded(valor)), texto);
}

void TstRegrasSeguro::placa()
{
    QCOMPARE(placa_gravada("KPQ5870"), QStringLiteral("KPQ-5870"));
    // A Mercosul plate keeps the stored shape: its final digit is the 8th.
    QCOMPARE(placa_gravada("ABC1D23"), QStringLiteral("ABC-1D23"));
    // The hyphen goes after the third character, or at the end when there are fewer.
    QCOMPARE(placa_gravada("AB"), QStringLiteral("AB-"));
    QCOMPARE(placa_gravada("ABC12"), QStringLiteral("ABC-12"));
}

void TstRegrasSeguro::endosso()
{
    VeiculoAnterior v{"FIAT", "UNO", "2001", "", "KLM5830", "", "4"};
    const QString d = descricao_endosso(v);
    QCOMPARE(d, QStringLiteral("FIAT - UNO - Ano Fabricação: 2001 - Placa: KLM-5830 - Portas: 4"));
    // The entry starts with a space even when the history before it is empty.
    QCOMPARE(historico_com_endosso("", QDate(2004, 3, 5), d),
             QStringLiteral(" Endosso de substituição em 05/03/2004 - Veículo Anterior: FIAT - UNO - Ano Fabricação: "
                            "2001 - Placa: KLM-5830 - Portas: 4"));
    VeiculoAnterior tudo{"VW", "GOL", "2010", "2011", "ABC1234", "9BW", "2"};
    QCOMPARE(descricao_endosso(tudo), QStringLiteral("VW - GOL - Ano Fabricação: 2010 - Ano Modelo: 2011 - Placa: "
                                                     "ABC-1234 - Chassi: 9BW - Portas: 2"));
    // Brand and model are joined even when both are empty, while an empty later field drops out
    // together with its label.
    QCOMPARE(descricao_endosso({}), QStringLiteral(" - "));
}

DALMOR_TEST_MAIN(TstRegrasSeguro)
#include "tst_regras_seguro.moc"
