/*
 * Holds the two posting dialogs to the bounds on dates, percentages, counts and amounts. A case
 * seeds a policy with prepara, fills the window with an entry meant to pass, then spoils one box
 * and confirms, so that the message can be pinned on that box. Refusals are compared by their full
 * text, and the data file's bytes before and after the click show that nothing was written. The
 * policy and some settings travel through static members of Rotinas, which have to be set before a
 * window is built.
 */
#include "support.h"

#include "common/limites.h"
#include "common/rotinas.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"
#include "posting/frmLancaComissoes.h"
#include "posting/frmLancaParcelaProducao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace testsupport;
using widgets::MaskedBox;

namespace {

// What the boxes themselves say of a text that is no value for them.
QString semSinal(const QString &campo)
{
    // Expected when an amount has a minus sign: -1000 in mskPl gives this text with the box's
    // caption in place of %1.
    return QStringLiteral("O valor de \"%1\" não é válido. Digite o valor em reais, com vírgula antes dos centavos "
                          "(por exemplo 1.234,56), sem sinal.")
        .arg(campo);
}

QString percentualInvalido(const QString &campo)
{
    // Expected for a percentage with a minus sign. One that is well formed but too high, such as
    // 150, gets the window's own text on the range 0 to 100 instead.
    return QStringLiteral("O percentual de \"%1\" não é válido. Digite só o número, com até 2 casas depois da "
                          "vírgula (por exemplo 12,5).")
        .arg(campo);
}

QString contagem(const QString &campo)
{
    // Expected for the count boxes, both for a sign (-3) and for a letter (1e).
    return QStringLiteral("\"%1\" deve ser um número inteiro de 0 a 99.").arg(campo);
}

QString acima(const QString &campo)
{
    // The bound is spelled out here, and funcoesDosLimites checks that limites::maior_valor_texto
    // gives the same figure.
    return QStringLiteral("O valor de \"%1\" não pode passar de R$ 9.999.999.999,99.").arg(campo);
}

// Starts with a blank because it is appended to a sentence that already ends in a full stop.
const QString foraDoCalendario = QStringLiteral(" A data deve estar entre 01/01/1900 e 31/12/2050.");

// The data file as it lies on disk, read again from its first byte.
QByteArray bytes(const ProgramFolder &pf)
{
    QFile f(pf.dataFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Row ids handed back by prepara, 0 until it fills them.
struct Seguro {
    qint64 seguro = 0;
    qint64 joao = 0;
};

// A policy sold by the brokerage; JOAO takes 30 % of the commission.
Seguro prepara(const ProgramFolder &pf, int ramo)
{
    Seguro s;
    s.joao = pf.insert("insert into produtores (nome, corretora, porcomissao, tipocomissao) values ('JOAO', '0', 30, 1)");
    const qint64 cliente = pf.insert("insert into clientes (nome) values ('ANA SILVA')");
    // The producer is the literal 1, which is JOAO only while his is the first row of produtores;
    // parcelamentoRecusaForaDosLimites passes the same 1 to its dialog.
    s.seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, inicio) "
                         "values (?, '1', ?, 3, 1, 'GOL', 'ABC-1234', '2024-01-10')",
                         {cliente, ramo});
    // Only ramo 7 gets a grade, so the cases of type 2 have to ask prepara for that ramo.
    pf.insert("insert into grades (ramo, descricao, porc01, porp01) values ('7', 'VIDA', 10, 2)");
    // frmLancaComissoes is built without arguments and learns its policy from this global, so
    // prepara has to run before the window is constructed.
    Rotinas::wn_codseguro = double(s.seguro);
    Rotinas::wn_motivo_inicial = 0;
    return s;
}

// What a user pastes into a box: the key filters never see it.
void cola(QWidget *w, const QString &campo, const QString &valor)
{
    child<QLineEdit>(w, campo)->setText(valor);
}

// Fills the shown premium instalments with valid rows.
void parcelas(QWidget *w, int n, const QString &valor)
{
    // The list starts at one, hence n - 1. It comes first because the choice decides which rows
    // are shown.
    child<QComboBox>(w, "cmbQtdParcelas")->setCurrentIndex(n - 1);
    for (int i = 0; i < n; ++i) {
        // One month apart from 20/01/2024: row 1 falls on 20/02/2024 and, with twelve rows, the
        // last on 20/12/2024, all well inside the calendar.
        cola(w, QStringLiteral("mskVencParcela%1").arg(i), QDate(2024, 1, 20).addMonths(i).toString("dd/MM/yyyy"));
        cola(w, QStringLiteral("mskValParcela%1").arg(i), valor);
    }
}

// Opens a panel of the posting window and fills it with an entry that passes.
void entradaValida(QWidget *w, int tipo)
{
    clica(w, "cmdLancar");
    child<QComboBox>(w, "cmbTipo")->setCurrentIndex(tipo);
    // Type 2 is posted without a choice in these two lists.
    if (tipo != 2) {
        child<QComboBox>(w, "cmbParcelas")->setCurrentIndex(1);
        child<QComboBox>(w, "cmbRateio")->setCurrentIndex(2);
    }
    clica(w, "cmdAvanca");
    // Production is part of the entry because several cases spoil its date, its total or one of
    // its instalments.
    child<QCheckBox>(w, "chkProducao")->setChecked(true);
    if (tipo == 0) {
        digita(w, "mskPl", "1000");
        digita(w, "mskComissao", "20");
        cola(w, "mskImpostos", "10");
        digita(w, "txtParcelas", "3");
        cola(w, "mskData", "15/01/2024");
    } else if (tipo == 1) {
        digita(w, "mskVlCorretora", "50");
        digita(w, "mskVlProdutor", "10");
        digita(w, "txtParcelas2", "2");
        cola(w, "mskData2", "10/01/2024");
        // Matches the two instalments of 450 filled in at the end.
        cola(w, "mskPlAvulso", "900");
    } else {
        digita(w, "mskPremioMensal", "100");
        cola(w, "mskImpostos3", "5");
        cola(w, "mskData3", "31/01/2024");
    }
    parcelas(w, tipo == 2 ? 12 : 2, "450");
}

// Each type has its own panel with its own confirm button; the numbers are the indexes of cmbTipo.
const char *confirma(int tipo)
{
    return tipo == 0 ? "cmdConfirma" : tipo == 1 ? "cmdConfirma2" : "cmdConfirma3";
}

} // namespace

class TstLimitesLancamento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void funcoesDosLimites();
    void lancamentoRecusaForaDosLimites_data();
    void lancamentoRecusaForaDosLimites();
    void parcelamentoRecusaForaDosLimites_data();
    void parcelamentoRecusaForaDosLimites();
    void alteracaoDaGradeRecusa();
    void premioDigitadoAcimaDoMaiorValor();
    void producaoCalculadaAcimaDoMaiorValor();
};

// QtTest runs this before each test function and again before each data row. The global outlives
// the windows, so a value left by one case would otherwise reach the next.
void TstLimitesLancamento::init()
{
    Rotinas::wn_motivo_inicial = 0;
}

void TstLimitesLancamento::funcoesDosLimites()
{
    // The calendar's first and last days are in it; the days around them not.
    QCOMPARE(limites::confere_data("01/01/1900", "X."), QString());
    QCOMPARE(limites::confere_data("31/12/2050", "X."), QString());
    // The second argument is the caller's own sentence. A real date outside the calendar returns
    // it with the range appended, and a date that passes returns an empty text.
    QCOMPARE(limites::confere_data("31/12/1899", "X."), "X." + foraDoCalendario);
    QCOMPARE(limites::confere_data("01/01/2051", "X."), "X." + foraDoCalendario);
    // An unfilled mask and 31 February are no dates at all, so the sentence comes back bare,
    // without the range.
    QCOMPARE(limites::confere_data("__/__/____", "X."), QStringLiteral("X."));
    QCOMPARE(limites::confere_data("31/02/2024", "X."), QStringLiteral("X."));
    // A real date, so unlike 31/02/2024 it is refused with the range.
    QCOMPARE(limites::confere_data("31/12/9999", "X."), "X." + foraDoCalendario);
    QCOMPARE(limites::confere_data("29/02/2024", "X."), QString());
    // Both ends belong to the range; one hundredth beyond either is already refused.
    QVERIFY(limites::percentual(0) && limites::percentual(100));
    QVERIFY(!limites::percentual(-0.01) && !limites::percentual(100.01));
    // Close to the largest number a double can hold: it still has to come back as a refusal text.
    QVERIFY(!limites::recusa_valor_recibo(1e308).isEmpty());
    QCOMPARE(limites::maior_valor_texto(), QStringLiteral("9.999.999.999,99"));
}

void TstLimitesLancamento::lancamentoRecusaForaDosLimites_data()
{
    // The type picks the panel and its confirm button, campo is the one box overwritten, and
    // mensagem is the whole text expected, empty where the entry must pass.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    const QString primeira = "Data Prevista para receber a primeira parcela de comissão inválida.";
    const QString comissao = "Porcentagem de Comissão Trabalhada deve ser de 0 a 100 % !";
    const QString impostos = "% de Impostos retidos na fonte deve ser de 0 a 100 % !";
    QTest::newRow("prêmio negativo") << 0 << "mskPl" << "-1000" << semSinal("Valor do Prêmio Líquido");
    // 150 reads as a number and fails the range, while -10 in the next row is no value for the
    // box, so the two texts differ.
    QTest::newRow("comissão de 150 %") << 0 << "mskComissao" << "150" << comissao;
    QTest::newRow("comissão de -10 %") << 0 << "mskComissao" << "-10" << percentualInvalido("% Comissão Trabalhada");
    QTest::newRow("impostos de 150 %") << 0 << "mskImpostos" << "150" << impostos;
    QTest::newRow("impostos de -5 %") << 0 << "mskImpostos" << "-5" << percentualInvalido("% de Impostos retidos na fonte");
    QTest::newRow("-3 parcelas coladas") << 0 << "txtParcelas" << "-3" << contagem("Qtd. de Parcelas de Comissão");
    QTest::newRow("parcelas com letra") << 0 << "txtParcelas" << "1e" << contagem("Qtd. de Parcelas de Comissão");
    QTest::newRow("primeira em 9999") << 0 << "mskData" << "31/12/9999" << primeira + foraDoCalendario;
    QTest::newRow("primeira em 1899") << 0 << "mskData" << "31/12/1899" << primeira + foraDoCalendario;
    QTest::newRow("corretora 150 %") << 0 << "mskPorCorretora" << "150"
                                     << "% de Comissão para a Corretora deve ser de 0 a 100 % !";
    QTest::newRow("produtor -50 %") << 0 << "mskPorProdutor" << "-50"
                                    << percentualInvalido("% para o Produtor");
    QTest::newRow("produção em 9999") << 0 << "mskDataProducao" << "31/12/9999"
                                      << "Data de produção inválida." + foraDoCalendario;
    // Boxes count from 0 and messages from 1, so mskVencParcela1 is reported as parcela 2.
    QTest::newRow("vencimento em 9999") << 0 << "mskVencParcela1" << "31/12/9999"
                                        << "Data de vencimento da parcela 2 inválida." + foraDoCalendario;
    QTest::newRow("parcela negativa") << 0 << "mskValParcela1" << "-450" << semSinal("Valor da 2a. parcela");
    QTest::newRow("avulso corretora negativa") << 1 << "mskVlCorretora" << "-50"
                                               << semSinal("Valor da Parcela de Comissão para a Corretora");
    QTest::newRow("avulso produtor negativo") << 1 << "mskVlProdutor" << "-10"
                                              << semSinal("Valor da Parcela de Comissão para o Produtor");
    QTest::newRow("avulso -3 parcelas") << 1 << "txtParcelas2" << "-3" << contagem("Quantidade de Parcelas de Comissão");
    QTest::newRow("avulso início -1") << 1 << "txtIniciarParcelas" << "-1"
                                      << contagem("Iniciar lançamento na parcela nº");
    QTest::newRow("avulso primeira em 2051") << 1 << "mskData2" << "01/01/2051" << primeira + foraDoCalendario;
    QTest::newRow("avulso prêmio total negativo") << 1 << "mskPlAvulso" << "-900"
                                                  << semSinal("Prêmio Líquido Total do Seguro");
    QTest::newRow("grade prêmio negativo") << 2 << "mskPremioMensal" << "-100"
                                           << semSinal("Valor do Prêmio Mensal");
    QTest::newRow("grade impostos 150 %") << 2 << "mskImpostos3" << "150" << impostos;
    QTest::newRow("grade primeira em 9999") << 2 << "mskData3" << "31/12/9999" << primeira + foraDoCalendario;
    // No amount passes the largest a receipt and a settlement take.
    QTest::newRow("prêmio acima do maior valor") << 0 << "mskPl" << "999.999.999.999,00"
                                                 << acima("Valor do Prêmio Líquido");
    QTest::newRow("parcela acima do maior valor") << 0 << "mskValParcela1" << "10.000.000.000,00"
                                                  << acima("Valor da 2a. parcela");
    // The currency sign and the missing cents must still be read as an amount: the refusal
    // expected is the one for size, not the one for a malformed value.
    QTest::newRow("avulso corretora acima") << 1 << "mskVlCorretora" << "R$ 10.000.000.000"
                                            << acima("Valor da Parcela de Comissão para a Corretora");
    QTest::newRow("avulso produtor acima") << 1 << "mskVlProdutor" << "50.000.000.000,00"
                                           << acima("Valor da Parcela de Comissão para o Produtor");
    QTest::newRow("avulso prêmio total acima") << 1 << "mskPlAvulso" << "10.000.000.000,00"
                                               << acima("Prêmio Líquido Total do Seguro");
    QTest::newRow("grade prêmio acima") << 2 << "mskPremioMensal" << "10.000.000.000,00"
                                        << acima("Valor do Prêmio Mensal");
    // The bounds themselves pass.
    QTest::newRow("prêmio no maior valor") << 0 << "mskPl" << "9.999.999.999,99" << "";
    // Exactly 100 and, in the next row, exactly 0: the percentage range includes its ends here as
    // it does in funcoesDosLimites.
    QTest::newRow("comissão de 100 %") << 0 << "mskComissao" << "100" << "";
    QTest::newRow("impostos de 0 %") << 0 << "mskImpostos" << "0" << "";
    QTest::newRow("12 parcelas") << 0 << "txtParcelas" << "12" << "";
    QTest::newRow("primeira em 01/01/1900") << 0 << "mskData" << "01/01/1900" << "";
    QTest::newRow("avulso primeira em 31/12/2050") << 1 << "mskData2" << "31/12/2050" << "";
    QTest::newRow("grade impostos 100 %") << 2 << "mskImpostos3" << "100" << "";
}

// Each refusal names its field before anything is written: the data file is
// the same to its last byte and the window stays on the entry.
void TstLimitesLancamento::lancamentoRecusaForaDosLimites()
{
    QFETCH(int, tipo);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    // Type 2 needs the ramo that has a grade; the others use ramo 1.
    prepara(pf, tipo == 2 ? 7 : 1);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    entradaValida(&w, tipo);
    // Pasted last, so it replaces the valid value that entradaValida put into the same box.
    cola(&w, campo, valor);
    // Neither filling nor pasting may raise a message; the check belongs to the confirm click.
    QCOMPARE(rec.texts(), QStringList());
    // Taken after the window was opened and filled, so the comparison covers the confirm click
    // alone.
    const QByteArray antes = bytes(pf);
    clica(&w, confirma(tipo));
    if (mensagem.isEmpty()) {
        QCOMPARE(rec.texts(), QStringList());
        // Page 3 is the schedule. An accepted entry gets that far without being saved, so the case
        // ends here.
        QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 3);
        return;
    }
    // Comparing the whole list also shows that a single message came up, with no second complaint
    // about another box.
    QCOMPARE(rec.texts(), QStringList{mensagem});
    QCOMPARE(rec.last().title, QStringLiteral("Aviso"));
    // Page 2 is the entry panel, where the user can correct the box.
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 2);
    QCOMPARE(bytes(pf), antes);
    QCOMPARE(pf.scalar("select count(*) from comissoes").toInt(), 0);
}

void TstLimitesLancamento::parcelamentoRecusaForaDosLimites_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("produção em 9999") << "mskDataProducao" << "31/12/9999" << "Data de produção inválida." + foraDoCalendario;
    QTest::newRow("vencimento em 1800") << "mskVencParcela0" << "10/10/1800"
                                        << "Data de vencimento da parcela 1 inválida." + foraDoCalendario;
    // Box 2 is the third row, hence 3a. in the message.
    QTest::newRow("parcela negativa") << "mskValParcela2" << "-100" << semSinal("Valor da 3a. parcela");
    QTest::newRow("prêmio total negativo") << "mskPlAvulso" << "-1000"
                                           << semSinal("Prêmio Líquido Total do Seguro");
    QTest::newRow("parcela acima do maior valor") << "mskValParcela2" << "10.000.000.000,00"
                                                  << acima("Valor da 3a. parcela");
    QTest::newRow("prêmio total acima do maior valor") << "mskPlAvulso" << "999.999.999.999,00"
                                                       << acima("Prêmio Líquido Total do Seguro");
}

void TstLimitesLancamento::parcelamentoRecusaForaDosLimites()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    ProgramFolder pf;
    const Seguro s = prepara(pf, 3);
    MessageRecorder rec;
    // The operation goes through a global, so it is set before the dialog exists; the policy
    // itself is handed over in a SeguroAtual.
    Rotinas::wc_operacao = "I";
    SeguroAtual atual;
    atual.codseguro = s.seguro;
    atual.ramo = 3;
    atual.produtor = 1;
    // The start date is given as screen text, day first, and is the same day prepara stored as
    // 2024-01-10.
    atual.inicio = "10/01/2024";
    frmLancaParcelaProducao d(atual);
    d.show();
    parcelas(&d, 3, "100");
    // The three rows add up to 300 against this total of 1000, yet the one message expected is
    // still that of the box overwritten next.
    cola(&d, "mskPlAvulso", "1000");
    cola(&d, campo, valor);
    const QByteArray antes = bytes(pf);
    clica(&d, "cmdConfirmaC");
    QCOMPARE(rec.texts(), QStringList{mensagem});
    QCOMPARE(bytes(pf), antes);
    QCOMPARE(pf.scalar("select count(*) from cabproducao").toInt(), 0);
}

// The schedule's row edit takes amounts without sign, as the schedule shows them.
void TstLimitesLancamento::alteracaoDaGradeRecusa()
{
    ProgramFolder pf;
    prepara(pf, 1);
    MessageRecorder rec;
    ModalDriver modal;
    frmLancaComissoes w;
    w.show();
    entradaValida(&w, 0);
    // Without production the entry reaches the schedule with its commission alone, which is what
    // the row edit works on.
    child<QCheckBox>(&w, "chkProducao")->setChecked(false);
    clica(&w, "cmdConfirma");
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 3);
    auto *grade = child<QTableWidget>(&w, "mshConfirma");
    // Kept as text to show at the end that the refused and cancelled edits left the cell alone.
    const QString antes = grade->item(0, 2)->text();
    modal.onNext([&](QDialog *d) {
        cola(d, "mskCorretora", "-42");
        clica(d, "cmdConfirma");
        QCOMPARE(rec.texts(), QStringList{semSinal("Valor da Corretora")});
        // The amount is made valid while the date goes bad, so the second refusal can only be
        // about the date. The dialog has to stay open after a refusal for these steps to reach it.
        cola(d, "mskData", "31/12/9999");
        cola(d, "mskCorretora", "42");
        clica(d, "cmdConfirma");
        // The recorder now holds the first refusal as well, so only the last message is compared.
        QCOMPARE(rec.last().text, "Data Prevista para receber a comissão inválida." + foraDoCalendario);
        // Leaves with 42 still in the box; the cell must keep its old text all the same.
        clica(d, "cmdCancela");
    });
    clica(&w, "cmdAltera");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(grade->item(0, 2)->text(), antes);
}

// Typed key by key, the premium the commission rows would have been
// 41.999.998.976,00 from is refused, naming its box.
void TstLimitesLancamento::premioDigitadoAcimaDoMaiorValor()
{
    ProgramFolder pf;
    prepara(pf, 1);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    entradaValida(&w, 0);
    auto *premio = child<widgets::AmountBox>(&w, "mskPl");
    // entradaValida left 1000 here, and the keys would otherwise be added to it.
    premio->clear();
    QTest::keyClicks(premio, "999.999.999.999,00");
    // The box takes the whole figure as typed; the bound is applied on confirming, not while
    // typing.
    QCOMPARE(premio->text(), QStringLiteral("999.999.999.999,00"));
    const QByteArray antes = bytes(pf);
    clica(&w, "cmdConfirma");
    QCOMPARE(rec.texts(), QStringList{acima("Valor do Prêmio Líquido")});
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 2);
    QCOMPARE(bytes(pf), antes);
}

// Twelve monthly premiums of 900.000.000,00 make one production row of
// 10.800.000.000,00: refused at save, nothing written.
void TstLimitesLancamento::producaoCalculadaAcimaDoMaiorValor()
{
    ProgramFolder pf;
    // Ramo 7 has the grade that a posting of type 2 works from.
    prepara(pf, 7);
    MessageRecorder rec;
    frmLancaComissoes w;
    w.show();
    entradaValida(&w, 2);
    cola(&w, "mskPremioMensal", "900.000.000,00");
    // Puts the production into one row; spread over instalments, no single row would hold the sum.
    child<QRadioButton>(&w, "optProdVista")->setChecked(true);
    cola(&w, "mskDataProducao", "31/01/2024");
    clica(&w, "cmdConfirma3");
    // The entry is accepted and the schedule opens, so the check that follows belongs to saving.
    QCOMPARE(rec.texts(), QStringList());
    QCOMPARE(child<QTabWidget>(&w, "sstComissoes")->currentIndex(), 3);
    const QByteArray antes = bytes(pf);
    // Queued before the click, because the question comes up while the click is being handled.
    rec.answer(ui::Answer::Yes);
    clica(&w, "cmdConfirmaC");
    // The order matters: the user agrees to save first, and the calculated amount is refused after
    // that.
    QCOMPARE(rec.texts(), (QStringList{QStringLiteral("Pode Gravar Lançamentos ?"), acima("Produção")}));
    QCOMPARE(bytes(pf), antes);
    // A posting spreads over these four tables, so a partly written one would show up as a row in
    // one of them.
    for (const char *tabela : {"comissoes", "cabproducao", "producao", "parcelas"})
        QCOMPARE(pf.scalar(QStringLiteral("select count(*) from %1").arg(tabela)).toInt(), 0);
}

DALMOR_TEST_MAIN(TstLimitesLancamento)
#include "tst_limites_lancamento.moc"
