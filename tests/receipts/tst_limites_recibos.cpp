/*
 * Checks the amounts a receipt accepts: first the limit rule by itself against the amount in
 * words, then the two receipt forms that apply it. Each form test stores a policy with
 * instalments, puts its key in the global Rotinas::wn_codseguro_recibo, opens the form and prints.
 * PrinterAnswer takes the place of the printer dialog, counts how often it is asked for and
 * declines, so nothing is printed. A refusal must therefore show one message and leave the count
 * at zero.
 */
#include "support.h"

#include "common/limites.h"
#include "common/rotinas.h"
#include "common/valor_extenso.h"
#include "receipts/frmReciboFechamento.h"
#include "receipts/frmReciboParcela.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QtTest>

using namespace testsupport;

namespace {

// A policy of the brokerage with one instalment posting of the given amounts.
qint64 prepara(const ProgramFolder &pf, const QList<double> &valores)
{
    // Names the brokerage in the parameters and in its own producer record, the one with corretora
    // = '1', using the same name in both.
    pf.exec("update parametros set nome = 'CORRETORA MODELO', cidade = 'SANTOS'");
    pf.exec("update produtores set nomecompleto = 'CORRETORA MODELO', pessoa = 'J', cnpj = '11.222.333/0001-81' "
            "where corretora = '1'");
    const qint64 cliente = pf.insert("insert into clientes (nome, pessoa) values ('MARIA', 'F')");
    // Line, insurer and producer are given as code 1, so this relies on the records a new program
    // folder brings with it.
    const qint64 seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, inicio, final) "
                                    "values (?, 1, 1, 1, 1, 'GOL', '2024-03-01', '2025-03-01')",
                                    {cliente});
    const qint64 chave = pf.insert("insert into cabproducao (codseguro, data, motivo) values (?, '2024-03-01', 1)", {seguro});
    // Instalments are numbered from 1 and fall due monthly from 10/03/2024; two amounts give 1 of
    // 2 on 10/03 and 2 of 2 on 10/04.
    for (int i = 0; i < valores.size(); ++i)
        pf.exec("insert into parcelas (chave, nparcela, tparcela, vencimento, valor, formapagto, cancelado) "
                "values (?, ?, ?, ?, ?, 1, 'N')",
                {chave, i + 1, valores.size(), QDate(2024, 3, 10).addMonths(i).toString(Qt::ISODate), valores[i]});
    // Returns the policy's key, not the posting's, because the forms are opened by policy.
    return seguro;
}

} // namespace

class TstLimitesRecibos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valorDoRecibo_data();
    void valorDoRecibo();
    void parcela_data();
    void parcela();
    void fechamento_data();
    void fechamento();
};

void TstLimitesRecibos::valorDoRecibo_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("mensagem");
    const QString zero = "O valor do recibo deve ser maior que zero.";
    const QString grande = "O valor do recibo não pode passar de R$ 9.999.999.999,99, o maior valor que se escreve por extenso.";
    QTest::newRow("um centavo") << 0.01 << "";
    QTest::newRow("o maior") << 9999999999.99 << "";
    QTest::newRow("zero") << 0.0 << zero;
    // Above zero as a number, but 0,00 once rounded to cents, so it is refused like zero.
    QTest::newRow("meio centavo") << 0.004 << zero;
    QTest::newRow("negativo") << -50.0 << zero;
    QTest::newRow("dez bilhões") << 10000000000.0 << grande;
    QTest::newRow("1e308") << 1e308 << grande;
}

// What a receipt accepts is exactly what the words can say.
void TstLimitesRecibos::valorDoRecibo()
{
    QFETCH(double, valor);
    QFETCH(QString, mensagem);
    QCOMPARE(limites::recusa_valor_recibo(valor), mensagem);
    const QString extenso = Rotinas::valor_extenso(valor);
    // Compares two yes-or-no answers: no refusal must go with usable words, and a refusal with an
    // empty text or the "not supported" one. If either limit moves alone, this fails.
    QCOMPARE(mensagem.isEmpty(), !extenso.isEmpty() && extenso != "Valor não Suportado pela Função");
}

void TstLimitesRecibos::parcela_data()
{
    // Amounts are text here, in the form a user types them, so the reading of points and comma is
    // tested as well.
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    const QString zero = "O valor do recibo deve ser maior que zero.";
    QTest::newRow("negativo") << "-50,00" << zero;
    QTest::newRow("zero") << "0,00" << zero;
    QTest::newRow("acima do extenso") << "10.000.000.000,00"
                                      << "O valor do recibo não pode passar de R$ 9.999.999.999,99, o maior valor que se "
                                         "escreve por extenso.";
    QTest::newRow("o maior") << "9.999.999.999,99" << "";
}

// The instalment receipt refuses before the printer dialog, with the focus
// in the amount.
void TstLimitesRecibos::parcela()
{
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    // Set before the form is built, as the form gets no policy through its constructor.
    Rotinas::wn_codseguro_recibo = prepara(pf, {100});
    MessageRecorder rec;
    int dialogos = 0;
    // Returning false declines the printer dialog; the count alone shows whether the form got that
    // far.
    PrinterAnswer impressora([&dialogos](QPrinter *) {
        ++dialogos;
        return false;
    });
    frmReciboParcela w;
    w.show();
    clica(&w, "cmdOK");
    // Replaces the stored instalment of 100, so the typed amount is the one being judged.
    child<QLineEdit>(&w, "mskValParcela")->setText(valor);
    clica(&w, "cmdImprimir");
    if (mensagem.isEmpty()) {
        // An accepted amount reaches the printer dialog once, and declining it there brings no
        // message.
        QCOMPARE(rec.texts(), QStringList());
        QCOMPARE(dialogos, 1);
        return;
    }
    QCOMPARE(rec.texts(), QStringList{mensagem});
    QCOMPARE(dialogos, 0);
    // focusWidget() gives the form's own focus child even when its window is not the active one,
    // which hasFocus() would require.
    QCOMPARE(w.focusWidget(), child<QWidget>(&w, "mskValParcela"));
}

// The closing receipt is judged by the sum of its instalments: 50 and -50 make zero and are
// refused, while 5e9 + 5e9 + 0.01 passes the limit although each amount alone is within it.
void TstLimitesRecibos::fechamento_data()
{
    QTest::addColumn<QList<double>>("valores");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("restituição") << QList<double>{-50, -50} << "O valor do recibo deve ser maior que zero.";
    QTest::newRow("soma zero") << QList<double>{50, -50} << "O valor do recibo deve ser maior que zero.";
    QTest::newRow("acima do extenso") << QList<double>{5e9, 5e9, 0.01}
                                      << "O valor do recibo não pode passar de R$ 9.999.999.999,99, o maior valor que "
                                         "se escreve por extenso.";
    QTest::newRow("duas parcelas") << QList<double>{50, 50} << "";
}

// Nothing is typed here: the amount comes from the stored instalments, so the data rows go into
// prepara() and the form is printed as it stands.
void TstLimitesRecibos::fechamento()
{
    QFETCH(QList<double>, valores);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    Rotinas::wn_codseguro_recibo = prepara(pf, valores);
    MessageRecorder rec;
    int dialogos = 0;
    PrinterAnswer impressora([&dialogos](QPrinter *) {
        ++dialogos;
        return false;
    });
    frmReciboFechamento w;
    w.show();
    clica(&w, "cmdOK");
    clica(&w, "cmdImprimir");
    QCOMPARE(rec.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    // Either a message or the printer dialog, never both.
    QCOMPARE(dialogos, mensagem.isEmpty() ? 1 : 0);
}

DALMOR_TEST_MAIN(TstLimitesRecibos)
#include "tst_limites_recibos.moc"
