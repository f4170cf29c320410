/*
 * Data-driven Qt tests for Rotinas::valida_cpf and Rotinas::valida_cnpj, covering both the verdict
 * and the side effect on the argument. Each _data slot fills a table that QtTest feeds row by row
 * to the slot of the same base name. A modifiable QString comes back stripped of its separators,
 * even when the number is rejected, while const strings stay as they were.
 */
#include "support.h"

#include "common/documentos.h"

#include <QApplication>
#include <QtTest>

// Q_OBJECT in a .cpp needs the generated .moc included at the end, or the meta-object code is not
// linked.
class TstDocumentos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cpf_data();
    void cpf();
    void cnpj_data();
    void cnpj();
    void textoQueNaoEVariavelFicaComoEsta();
};

void TstDocumentos::cpf_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    // Text expected in the variable after the call.
    QTest::addColumn<QString>("tomado");
    QTest::newRow("válido") << "111.444.777-35" << true << "11144477735";
    QTest::newRow("segundo dígito errado") << "111.444.777-36" << false << "11144477736";
    QTest::newRow("primeiro dígito errado") << "111.444.777-45" << false << "11144477745";
    QTest::newRow("outro válido") << "529.982.247-25" << true << "52998224725";
    // Weights 10 down to 2 give 242, a multiple of 11, so the first check digit is 0.
    QTest::newRow("dígito 0 de resto 0") << "167.760.436-04" << true << "16776043604";
    // Here the sum is 210, remainder 1; 11 - 1 = 10 does not fit one digit and becomes 0.
    QTest::newRow("dígito 0 de resto 1") << "325.437.259-03" << true << "32543725903";
    QTest::newRow("dígito 0 de resto 1 trocado por 1") << "325.437.259-13" << false << "32543725913";
    QTest::newRow("separadores quaisquer") << "111x444x777x35" << true << "11144477735";
    QTest::newRow("máscara vazia passa") << "___.___.___-__" << true << "___________";
    QTest::newRow("zeros passam") << "000.000.000-00" << true << "00000000000";
    // Separators go by position, not by character: indexes 3 and 7 are dropped even when they hold
    // digits, leaving 9.
    QTest::newRow("sem separadores só dá 9") << "11144477735" << false << "111447735";
    QTest::newRow("vazio") << "" << false << "";
    QTest::newRow("incompleto") << "111.444.777-3" << false << "1114447773";
}

void TstDocumentos::cpf()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(QString, tomado);
    QCOMPARE(Rotinas::valida_cpf(texto), valido);
    // Must follow the validation call, which rewrites texto.
    QCOMPARE(texto, tomado);
}

void TstDocumentos::cnpj_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("tomado");
    QTest::newRow("válido") << "11.222.333/0001-81" << true << "11222333000181";
    QTest::newRow("segundo dígito errado") << "11.222.333/0001-82" << false << "11222333000182";
    QTest::newRow("primeiro dígito errado") << "11.222.333/0001-91" << false << "11222333000191";
    QTest::newRow("outro válido") << "11.444.777/0001-61" << true << "11444777000161";
    QTest::newRow("dígito 0 de resto 1") << "13.290.305/8142-05" << true << "13290305814205";
    // Unlike the CPF, an empty mask or all zeros is refused here.
    QTest::newRow("máscara vazia") << "__.___.___/____-__" << false << "______________";
    QTest::newRow("zeros") << "00.000.000/0000-00" << false << "00000000000000";
    QTest::newRow("sem separadores") << "11222333000181" << false << "11223300181";
    QTest::newRow("vazio") << "" << false << "";
    // Eight digits alone are checked by doubling every other one from the first: 11222338 sums to
    // 30, a multiple of 10.
    QTest::newRow("base válida") << "11.222.338" << true << "11222338";
    QTest::newRow("base inválida") << "11.222.333" << false << "11222333";
    // 6 doubles to 12, counted as 1 + 2 = 3, and 3 + 7 = 10.
    QTest::newRow("base com dobro de dois algarismos") << "60.000.007" << true << "60000007";
    // Adding 12 whole would give 20 and wrongly accept this one.
    QTest::newRow("dobro somado por inteiro não vale") << "60.000.008" << false << "60000008";
    QTest::newRow("base com zeros à esquerda") << "00.000.018" << true << "00000018";
    QTest::newRow("base de zeros") << "00.000.000" << false << "00000000";
    QTest::newRow("base com máscara vazia") << "__.___.___" << false << "________";
}

void TstDocumentos::cnpj()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(QString, tomado);
    QCOMPARE(Rotinas::valida_cnpj(texto), valido);
    QCOMPARE(texto, tomado);
}

void TstDocumentos::textoQueNaoEVariavelFicaComoEsta()
{
    // const matters here: a plain QString would come back without its separators.
    const QString cpf = QStringLiteral("111.444.777-35");
    const QString cnpj = QStringLiteral("11.222.333/0001-81");
    QVERIFY(Rotinas::valida_cpf(cpf));
    QVERIFY(Rotinas::valida_cnpj(cnpj));
    QCOMPARE(cpf, QStringLiteral("111.444.777-35"));
    QCOMPARE(cnpj, QStringLiteral("11.222.333/0001-81"));
    QVERIFY(!Rotinas::valida_cpf(QStringLiteral("111.444.777-36")));
}

DALMOR_TEST_MAIN(TstDocumentos)
#include "tst_documentos.moc"
