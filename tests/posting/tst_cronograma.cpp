#include "support.h"

#include "platform/db/database.h"
#include "posting/cronograma.h"

#include <QApplication>
#include <QtTest>

using namespace testsupport;

namespace {

QDate d(const char *texto)
{
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

// "dd/mm/yyyy corretora produtor" per row, as the confirmation grid shows them.
QStringList mostra(const QList<cronograma::Linha> &linhas)
{
    QStringList r;
    for (const auto &l : linhas)
        r << QStringLiteral("%1 %2 %3 %4")
                 .arg(l.parcela)
                 .arg(l.vencimento.toString(QStringLiteral("dd/MM/yyyy")), db::moneyText(l.corretora),
                      db::moneyText(l.produtor));
    return r;
}

} // namespace

class TstCronograma : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void porPremio_data();
    void porPremio();
    void avulsoMesmoValorEmCadaParcela();
    void gradeDescontaImpostoDepoisDosCentavos();
    void vencimentos_data();
    void vencimentos();
    void producao_data();
    void producao();
    void producaoSomaOTotal_data();
    void producaoSomaOTotal();
    void propostas_data();
    void propostas();
};

void TstCronograma::porPremio_data()
{
    QTest::addColumn<double>("premio");
    QTest::addColumn<double>("comissao");
    QTest::addColumn<double>("impostos");
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<bool>("sobre100");
    QTest::addColumn<double>("corretora");
    QTest::addColumn<double>("produtor");
    QTest::addColumn<QStringList>("linhas");
    QTest::newRow("70/30 com impostos") << 1000.0 << 20.0 << 10.0 << 3 << true << 70.0 << 30.0
                                        << QStringList{"1 15/01/2024 42,00 18,00", "2 15/02/2024 42,00 18,00",
                                                       "3 15/03/2024 42,00 18,00"};
    QTest::newRow("comissão trabalhada 15/5") << 1000.0 << 20.0 << 0.0 << 1 << false << 15.0 << 5.0
                                              << QStringList{"1 15/01/2024 150,00 50,00"};
    QTest::newRow("sem resto na última") << 500.0 << 20.0 << 0.0 << 3 << true << 100.0 << 0.0
                                         << QStringList{"1 15/01/2024 33,33 0,00", "2 15/02/2024 33,33 0,00",
                                                        "3 15/03/2024 33,33 0,00"};
    QTest::newRow("milhares") << 100000.0 << 15.0 << 0.0 << 1 << true << 100.0 << 0.0
                              << QStringList{"1 15/01/2024 15.000,00 0,00"};
    QTest::newRow("comissão zero trabalhada") << 1000.0 << 0.0 << 0.0 << 1 << false << 0.0 << 0.0
                                              << QStringList{"1 15/01/2024 0,00 0,00"};
}

void TstCronograma::porPremio()
{
    QFETCH(double, premio);
    QFETCH(double, comissao);
    QFETCH(double, impostos);
    QFETCH(int, parcelas);
    QFETCH(bool, sobre100);
    QFETCH(double, corretora);
    QFETCH(double, produtor);
    QFETCH(QStringList, linhas);
    cronograma::Premio e;
    e.premio = premio;
    e.comissao = comissao;
    e.impostos = impostos;
    e.parcelas = parcelas;
    e.primeira = d("15/01/2024");
    e.sobre100 = sobre100;
    e.porCorretora = corretora;
    e.porProdutor = produtor;
    QCOMPARE(mostra(cronograma::por_premio(e)), linhas);
}

void TstCronograma::avulsoMesmoValorEmCadaParcela()
{
    QCOMPARE(mostra(cronograma::avulso(50, 10, 2, d("10/05/2024"))),
             (QStringList{"1 10/05/2024 50,00 10,00", "2 10/06/2024 50,00 10,00"}));
}

void TstCronograma::gradeDescontaImpostoDepoisDosCentavos()
{
    cronograma::Grade g;
    g.premioMensal = 100;
    g.impostos = 5;
    g.primeira = d("01/01/2024");
    g.porCorretora[0] = 10;
    g.porProdutor[0] = 2;
    g.porCorretora[1] = 3.333;
    const QStringList linhas = mostra(cronograma::por_grade(g));
    QCOMPARE(linhas.size(), 12);
    QCOMPARE(linhas[0], QStringLiteral("1 01/01/2024 9,50 1,90"));
    // 3,333 % of 100,00 is 3,33 before the tax: 3,1635 shows 3,16.
    QCOMPARE(linhas[1], QStringLiteral("2 01/02/2024 3,16 0,00"));
    QCOMPARE(linhas[11], QStringLiteral("12 01/12/2024 0,00 0,00"));
}

void TstCronograma::vencimentos_data()
{
    QTest::addColumn<QDate>("primeira");
    QTest::addColumn<QStringList>("datas");
    QTest::newRow("31 de janeiro, bissexto") << d("31/01/2024")
                                             << QStringList{"31/01/2024", "29/02/2024", "31/03/2024", "30/04/2024"};
    QTest::newRow("31 de janeiro") << d("31/01/2023") << QStringList{"31/01/2023", "28/02/2023", "31/03/2023", "30/04/2023"};
    QTest::newRow("virada do ano") << d("30/11/2024") << QStringList{"30/11/2024", "30/12/2024", "30/01/2025", "28/02/2025"};
}

void TstCronograma::vencimentos()
{
    QFETCH(QDate, primeira);
    QFETCH(QStringList, datas);
    const auto linhas = cronograma::avulso(1, 0, 4, primeira);
    QStringList r;
    for (const auto &l : linhas)
        r << l.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(r, datas);
}

void TstCronograma::producao_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("parcelada");
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<bool>("restituir");
    QTest::addColumn<double>("esperado");
    QTest::newRow("prêmio a vista") << 0 << false << 3 << false << 1000.0;
    QTest::newRow("prêmio parcelada") << 0 << true << 4 << false << 250.0;
    QTest::newRow("prêmio parcelada em 3") << 0 << true << 3 << false << 333.33;
    QTest::newRow("restituição") << 0 << false << 1 << true << -1000.0;
    QTest::newRow("avulso usa o prêmio total") << 1 << true << 2 << false << 600.0;
    QTest::newRow("grade a vista") << 2 << false << 12 << false << 1200.0;
    QTest::newRow("grade parcelada") << 2 << true << 12 << false << 100.0;
}

void TstCronograma::producao()
{
    QFETCH(int, tipo);
    QFETCH(bool, parcelada);
    QFETCH(int, parcelas);
    QFETCH(bool, restituir);
    QFETCH(double, esperado);
    cronograma::BaseProducao b;
    b.tipo = cronograma::Tipo(tipo);
    b.parcelada = parcelada;
    b.parcelas = parcelas;
    b.premio = 1000;
    b.premioTotal = 1200;
    b.premioMensal = 100;
    QCOMPARE(cronograma::valor_producao_gravado(b, restituir), esperado);
}

void TstCronograma::producaoSomaOTotal_data()
{
    QTest::addColumn<bool>("parcelada");
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("restituir");
    QTest::addColumn<QList<double>>("linhas");
    QTest::newRow("1000 em 3") << true << 3 << 1000.0 << false << QList<double>{333.33, 333.33, 333.34};
    QTest::newRow("150,75 em 2") << true << 2 << 150.75 << false << QList<double>{75.38, 75.37};
    QTest::newRow("a vista exata") << false << 5 << 200000.01 << false << QList<double>{200000.01};
    QTest::newRow("cem milhoes") << false << 1 << 100000000.99 << false << QList<double>{100000000.99};
    QTest::newRow("restituicao em 3") << true << 3 << 100.0 << true << QList<double>{-33.33, -33.33, -33.34};
}

void TstCronograma::producaoSomaOTotal()
{
    QFETCH(bool, parcelada);
    QFETCH(int, parcelas);
    QFETCH(double, total);
    QFETCH(bool, restituir);
    QFETCH(QList<double>, linhas);
    cronograma::BaseProducao b;
    b.tipo = cronograma::Tipo::Avulso;
    b.parcelada = parcelada;
    b.parcelas = parcelas;
    b.premioTotal = total;
    QCOMPARE(cronograma::producao_gravada(b, restituir), linhas);
}

void TstCronograma::propostas_data()
{
    QTest::addColumn<bool>("trinta");
    QTest::addColumn<QStringList>("datas");
    QTest::newRow("mesmo dia") << false << QStringList{"29/02/2024", "31/03/2024", "30/04/2024"};
    QTest::newRow("a 30 dias") << true << QStringList{"01/03/2024", "31/03/2024", "30/04/2024"};
}

void TstCronograma::propostas()
{
    QFETCH(bool, trinta);
    QFETCH(QStringList, datas);
    QStringList r;
    for (int n = 1; n <= 3; ++n)
        r << cronograma::vencimento_proposto(d("31/01/2024"), n, trinta).toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(r, datas);
}

DALMOR_TEST_MAIN(TstCronograma)
#include "tst_cronograma.moc"
