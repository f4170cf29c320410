/*
 * Feeds one fixed set of good and bad texts, typed and pasted, to input boxes across the program's
 * windows and checks that each is either stored exactly as shown or refused with a message. A Caso
 * describes one box: how to reset the data, open and save the window and read back the result.
 * roda pushes the values through it, compares the database before and after and adds to a Placar
 * shared by the sweeps, whose totals are checked at the end. Two smaller tests check the box
 * widgets on their own.
 */
#include "support.h"
#include "../policies/apolices_teste.h"

#include "claims/frmManutencaoSinistro.h"
#include "common/limites.h"
#include "common/rotinas.h"
#include "envelopes/frmConfigEnvelope.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/money/money.h"
#include "platform/widgets/numberboxes.h"
#include "policies/frmIncluiSeguro.h"
#include "posting/frmLancaComissoes.h"
#include "registers/frmGrades.h"
#include "registers/frmProdutores.h"
#include "shell/janelas.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <QtTest>
#include <memory>
#include <optional>

using namespace testsupport;

// Every amount, percentage, date, count and time box of the money road is
// typed into and pasted into with the same values; each value is either
// stored exactly as the box shows it once left, or refused with a message
// (naming the field when the box itself refuses) and nothing written.
namespace {

// The kind picks both the texts to try and the way the box is read back in como_gravado.
enum class Tipo { Valor, Percentual, Data, Contagem, Hora, Ano };
// Pasting is tried apart from typing because pasted text arrives whole, without the key filter
// that drops characters as they are typed.
enum class Modo { Digita, Cola };

// Only inputs are listed, with no expected result: roda works that out from what the box shows.
// The same texts may therefore be stored by one window and refused by another.
QStringList valores(Tipo t)
{
    // The values of the faults seen, and what a broker types every day.
    const QStringList lixo{"1e308", "1,000.00", "abc", "50-", "31/02/2024"};
    switch (t) {
    case Tipo::Valor:
        return QStringList{"1.000,00", "R$ 1.234,56", "1234,5", "1234,56", "100.000.000,99", "8.602.648,58",
                           "10.000.000", "123.456,78", "200.000,01", "150,75", "-50", "-1.000", "0,004", "0"}
            + lixo;
    case Tipo::Percentual:
        return QStringList{"12,5", "100", "150", "-10", "0,004", "1.000,00", "1234,5", "R$ 1.234,56"} + lixo;
    case Tipo::Data:
        return QStringList{"15/03/2024", "29/02/2024", "31/12/9999", "1.000,00"} + lixo;
    case Tipo::Contagem:
        return QStringList{"1", "12", "-3", "3", "1.000,00", "R$ 1.234,56"} + lixo;
    case Tipo::Hora:
        return QStringList{"14:30", "0930", "25:61", "9:05", "1.000,00"} + lixo;
    case Tipo::Ano:
        return QStringList{"2024", "20245", "1899", "-3", "1.000,00"} + lixo;
    }
    return {};
}

// Clears the box, types the value key by key or pastes it whole, and
// leaves the box.
void poe(QLineEdit *caixa, const QString &valor, Modo modo)
{
    // QLineEdit's clear() and text() are not virtual, so a masked box's own versions are reached
    // only through its own type.
    if (auto *m = qobject_cast<widgets::MaskedBox *>(caixa))
        m->clear();
    else
        caixa->clear();
    caixa->setFocus();
    caixa->setCursorPosition(0);
    if (modo == Modo::Digita) {
        QTest::keyClicks(caixa, valor);
    } else {
        QGuiApplication::clipboard()->setText(valor);
        QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
    }
    // Leaving the box is what triggers formatting and checking. Sending the event directly makes
    // that happen without depending on where the real focus goes. sendEvent delivers at once and
    // takes no ownership, so a local event is fine.
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(caixa, &saida);
}

// Goes through MaskedBox for the same reason as in poe: text() is not virtual.
QString mostrado(QLineEdit *caixa)
{
    if (auto *m = qobject_cast<widgets::MaskedBox *>(caixa))
        return m->text();
    return caixa->text();
}

// Asks the box for its refusal text by trying each box class in turn. roda looks for this text
// among the messages shown; a line edit of another kind gives an empty string.
QString recusa(QLineEdit *caixa)
{
    if (auto *a = qobject_cast<widgets::AmountBox *>(caixa))
        return a->refusal();
    if (auto *d = qobject_cast<widgets::DateBox *>(caixa))
        return d->refusal();
    if (auto *c = qobject_cast<widgets::CountBox *>(caixa))
        return c->refusal();
    if (auto *h = qobject_cast<widgets::TimeBox *>(caixa))
        return h->refusal();
    return {};
}

// Gives the field label the box was built with. roda treats an empty label as a box that was not
// found, so a swept box has to be one of these four classes.
QString campo(QLineEdit *caixa)
{
    if (auto *a = qobject_cast<widgets::AmountBox *>(caixa))
        return a->field();
    if (auto *d = qobject_cast<widgets::DateBox *>(caixa))
        return d->field();
    if (auto *c = qobject_cast<widgets::CountBox *>(caixa))
        return c->field();
    if (auto *h = qobject_cast<widgets::TimeBox *>(caixa))
        return h->field();
    return {};
}

// What a box shows, as the data file would hold it: cents or hundredths of
// a point, an ISO date ("" for none), a time, a number; none when it is no
// value of its kind.
std::optional<QString> como_gravado(QLineEdit *caixa, Tipo tipo)
{
    const QString t = mostrado(caixa);
    switch (tipo) {
    case Tipo::Valor:
    case Tipo::Percentual: {
        auto *a = qobject_cast<widgets::AmountBox *>(caixa);
        if (!a)
            return std::nullopt;
        // An empty amount box reads as 0 here, so a blank is expected to be stored as zero. A
        // shown 1.234,50 gives "123450", and a percentage of 12,50 gives "1250".
        const auto v = a->unitsOrZero();
        return v ? std::optional<QString>(QString::number(*v)) : std::nullopt;
    }
    case Tipo::Data: {
        auto *d = qobject_cast<widgets::DateBox *>(caixa);
        // Blank is checked first, because an empty date is a legitimate value to store and an
        // unreadable one is not.
        if (d->isEmpty())
            return QString();
        return d->date().isValid() ? std::optional<QString>(d->date().toString(Qt::ISODate)) : std::nullopt;
    }
    case Tipo::Contagem:
    case Tipo::Ano: {
        auto *c = qobject_cast<widgets::CountBox *>(caixa);
        if (c->isBlank())
            return QString();
        const auto v = c->value();
        return v ? std::optional<QString>(QString::number(*v)) : std::nullopt;
    }
    case Tipo::Hora: {
        auto *h = qobject_cast<widgets::TimeBox *>(caixa);
        if (h->text().trimmed().isEmpty())
            return QString();
        const auto v = h->time();
        // A time counts only when the box already shows the very text time() returns; a reading
        // that differs from the display is treated as no value.
        return v && *v == t ? v : std::nullopt;
    }
    }
    return std::nullopt;
}

// A stored amount as whole units, for comparison with the box.
QString unidades(const QVariant &v, int casas = 2)
{
    // NULL becomes a word that can never equal a number, so an amount that was not written cannot
    // pass for zero. Comparing whole units avoids comparing floating-point amounts.
    return v.isNull() ? QStringLiteral("NULL") : QString::number(money::fromReal(v, casas));
}

// NULL becomes the empty string, the same text como_gravado gives for a blank date.
QString iso(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Each attempt ends in just one of comoMostrado, recusados or falhas, which is what lets
// cleanupTestCase balance the totals.
struct Placar {
    int tentados = 0;
    int comoMostrado = 0;
    int recusados = 0;
    QStringList falhas;
};

// One box of one window.
struct Caso {
    // Shown in failure messages; in the two sweeps with data rows it must also match an entry of
    // their name list. The field below is the box's object name, used to find it in the window.
    QString nome;
    QString caixa;
    Tipo tipo;
    // Puts the data back as it was before each value.
    std::function<void()> prepara;
    // What the value may change, as text: equal before and after when
    // nothing was written.
    std::function<QString()> foto;
    // Opens the window, calls preenche with it, saves and closes it.
    std::function<void(const std::function<void(QWidget *)> &)> executa;
    // The stored value, as como_gravado gives it.
    std::function<QString()> gravado;
    // What should be stored, read from the window once filled; by default
    // the box's own value.
    std::function<std::optional<QString>(QWidget *)> esperado;
};

// Tries every value of the box's kind in both modes, so an amount box gets 19 texts and 38
// attempts. The database decides the outcome: if the picture changed, the stored value must equal
// the expected one; if not, a message must have been shown.
void roda(const Caso &caso, MessageRecorder &rec, Placar &p)
{
    for (const QString &valor : valores(caso.tipo)) {
        for (Modo modo : {Modo::Digita, Modo::Cola}) {
            const QString rotulo = QStringLiteral("%1 %2 \"%3\"")
                                       .arg(caso.nome, modo == Modo::Digita ? QStringLiteral("digitado")
                                                                            : QStringLiteral("colado"),
                                            valor);
            // The reset comes before the first picture, otherwise the reset itself would look like
            // a write. Clearing the recorder keeps messages of the previous attempt from counting
            // as this one's refusal.
            caso.prepara();
            const QString antes = caso.foto();
            rec.clear();
            QString visto;
            QString nomeDoCampo;
            QString recusaDaCaixa;
            std::optional<QString> esperado;
            // Stays false when the window never calls back, for example because its dialog did not
            // open.
            bool abriu = false;
            caso.executa([&](QWidget *w) {
                abriu = true;
                auto *caixa = w->findChild<QLineEdit *>(caso.caixa);
                if (!caixa)
                    return;
                poe(caixa, valor, modo);
                // All of this is copied out before the window is saved, because by the time
                // executa returns the window may be gone.
                visto = mostrado(caixa);
                nomeDoCampo = campo(caixa);
                recusaDaCaixa = recusa(caixa);
                esperado = caso.esperado ? caso.esperado(w) : como_gravado(caixa, caso.tipo);
            });
            ++p.tentados;
            const QString depois = caso.foto();
            // An attempt that never reached the box is a failure. Without this check, a window
            // that fails to open with a message would pass as a refusal.
            if (!abriu || nomeDoCampo.isEmpty()) {
                p.falhas << rotulo + QStringLiteral(": a janela ou a caixa não abriu");
                continue;
            }
            if (depois != antes) {
                // With no expected value, any write is a failure: text the box cannot read must
                // not reach the data. For a shown 150,75 the stored amount must read back as
                // "15075".
                if (esperado && caso.gravado() == *esperado)
                    ++p.comoMostrado;
                else
                    p.falhas << rotulo
                            + QStringLiteral(": mostrado \"%1\", gravado %2, esperado %3")
                                  .arg(visto, caso.gravado(), esperado.value_or(QStringLiteral("recusa")));
                continue;
            }
            // Nothing written: a refusal must have been said, and a text the
            // box cannot read is refused naming its field (or in the
            // window's own words for it).
            const QStringList ditos = rec.texts();
            const bool avisou = !ditos.isEmpty();
            // A readable value may be turned down by the window for its own reasons, so any
            // message will do. An unreadable one needs the box's exact refusal among the messages,
            // or the field's name somewhere in them, ignoring case.
            const bool nomeou = esperado || ditos.contains(recusaDaCaixa)
                || ditos.join(u'\n').contains(nomeDoCampo, Qt::CaseInsensitive);
            if (avisou && nomeou)
                ++p.recusados;
            else
                p.falhas << rotulo + QStringLiteral(": nada gravado, mostrado \"%1\", mensagens %2")
                                         .arg(visto, ditos.join(QStringLiteral(" / ")));
        }
    }
}

// Closes a dialog a refusal left open.
void fecha(QDialog *d)
{
    // A successful save has already closed the dialog. Rejecting one left open ends its modal
    // loop, so that the click that opened it can return.
    if (d->isVisible())
        d->reject();
}

// A sweep's boxes, one data row each: a row stays short on a slow machine.
// The sweep checks that the boxes it builds are exactly these.
const QStringList &casosDaVarredura()
{
    // The order counts, since the list is compared as a whole with the cases varredura builds. The
    // names are written out here because Qt Test asks for the data rows before the windows behind
    // the cases exist.
    static const QStringList n{
        "Alterar Comissão mskCorretora", "Alterar Comissão mskProdutor", "Alterar Comissão mskData",
        "Receber Comissão mskTotal", "Receber Comissão mskTotCorretora", "Receber Comissão mskData",
        "Pagar Produtor mskTotal", "Lançamento avulso mskVlCorretora", "Lançamento avulso txtParcelas2",
        "Lançamento avulso mskData2", "Parcelamento mskValParcela0", "Parcelamento mskPlAvulso",
        "Parcelamento mskVencParcela0", "Grade mskValor1C0", "Produtor mskPercentual", "Sinistro mskValor",
        "Sinistro mskFranquia", "Sinistro txtHora", "Sinistro txtanofab", "Sinistro mskDataSinistro",
        "Sinistro mskDataAviso", "Sinistro txtanomod"};
    return n;
}

const QStringList &casosDoSeguro()
{
    // Same order as the cases in varreduraDoSeguro: four single entries, then the seven coverage
    // amounts, then the two years.
    static const QStringList n{"Novo Seguro mskIS", "Novo Seguro mskFranquia", "Novo Seguro mskValornf",
                               "Novo Seguro mskDtsaida", "Novo Seguro mskDM", "Novo Seguro mskDC",
                               "Novo Seguro mskCarroceria", "Novo Seguro mskAppMorte", "Novo Seguro mskAppInv",
                               "Novo Seguro mskAppDmh", "Novo Seguro mskDmorais", "Novo Seguro txtanofab",
                               "Novo Seguro txtanomod"};
    return n;
}

// The case name is both the row's tag and its only column, so one box can be run alone by giving
// function:tag on the command line.
void linhasDosCasos(const QStringList &nomes)
{
    QTest::addColumn<QString>("caso");
    for (const QString &n : nomes)
        QTest::newRow(qPrintable(n)) << n;
}

// Runs the row's box of a sweep's cases; the cases must be the sweep's rows.
void rodaOCasoDaLinha(const QList<Caso> &casos, const QStringList &nomes, MessageRecorder &rec, Placar &p)
{
    // All cases are built for each row, but only the one with this name is run.
    QFETCH(QString, caso);
    QStringList feitos;
    for (const Caso &c : casos)
        feitos << c.nome;
    // Stops before any value is tried when a case was added, dropped or moved without changing the
    // name list. QCOMPARE returns only from this helper, so calls to it belong at the end of a
    // test.
    QCOMPARE(feitos, nomes);
    // This row's faults alone: an earlier row's are its own.
    const qsizetype antes = p.falhas.size();
    for (const Caso &c : casos) {
        if (c.nome == caso)
            roda(c, rec, p);
    }
    QCOMPARE(p.falhas.mid(antes), QStringList());
}

} // namespace

// The sweeps share one Placar across all data rows, and cleanupTestCase turns it into the final
// report.
class TstCaixas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Clears the hook so that no recorder sits between the sweep and the windows it opens.
    void init() { janelas::gancho() = nullptr; }
    void caixaDeValor_data();
    void caixaDeValor();
    void recusaNomeiaOCampoETrazAAba();
    void varredura_data() { linhasDosCasos(casosDaVarredura()); }
    void varredura();
    void varreduraDoSeguro_data() { linhasDosCasos(casosDoSeguro()); }
    void varreduraDoSeguro();
    void varreduraDoEnvelope();
    void cleanupTestCase();

private:
    // Qt Test uses the same object for all the slots, so the counts add up over the whole run.
    Placar m_placar;
};

// The same text can end differently in the two modes. Typed "1e308" loses its letter and becomes
// 1308, shown as 1.308,00; pasted, it stays whole and is unreadable.
void TstCaixas::caixaDeValor_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<bool>("cola");
    QTest::addColumn<QString>("visto");
    QTest::addColumn<bool>("valido");
    // A typed point is a thousands point; what a key filter drops never shows.
    QTest::newRow("digita milhar") << "1.000,00" << false << "1.000,00" << true;
    QTest::newRow("digita sem pontos") << "1234,5" << false << "1.234,50" << true;
    QTest::newRow("digita R$") << "R$ 1.234,56" << false << "1.234,56" << true;
    QTest::newRow("digita expoente") << "1e308" << false << "1.308,00" << true;
    // The typed point is dropped after the comma, so the digits run together as 1,00000, which has
    // too many decimals to be read as an amount.
    QTest::newRow("digita ingles") << "1,000.00" << false << "1,00000" << false;
    // The letters never enter the box, and an empty box counts as valid because unitsOrZero reads
    // it as zero.
    QTest::newRow("digita letras") << "abc" << false << "" << true;
    // A minus typed at the end is dropped and leaves 50,00, while the pasted form further down
    // keeps it and is refused.
    QTest::newRow("digita menos no fim") << "50-" << false << "50,00" << true;
    QTest::newRow("cola milhar") << "1.000,00" << true << "1.000,00" << true;
    QTest::newRow("cola R$") << "R$ 1.234,56" << true << "1.234,56" << true;
    QTest::newRow("cola cem milhoes") << "100.000.000,99" << true << "100.000.000,99" << true;
    QTest::newRow("cola expoente") << "1e308" << true << "1e308" << false;
    QTest::newRow("cola ingles") << "1,000.00" << true << "1,000.00" << false;
    QTest::newRow("cola letras") << "abc" << true << "abc" << false;
    QTest::newRow("cola menos no fim") << "50-" << true << "50-" << false;
    QTest::newRow("cola data") << "31/02/2024" << true << "31/02/2024" << false;
}

// Tests the amount box alone, with no window logic behind it.
void TstCaixas::caixaDeValor()
{
    QFETCH(QString, entrada);
    QFETCH(bool, cola);
    QFETCH(QString, visto);
    QFETCH(bool, valido);
    QWidget janela;
    auto *caixa = new widgets::AmountBox(&janela, QStringLiteral("Valor"));
    // Gives the small window a second field that can hold the focus; the parent owns both boxes.
    new QLineEdit(&janela);
    janela.show();
    poe(caixa, entrada, cola ? Modo::Cola : Modo::Digita);
    QCOMPARE(caixa->text(), visto);
    QCOMPARE(caixa->unitsOrZero().has_value(), valido);
    // Round trip: the units read from the box, formatted again, must give the text shown. A blank
    // box is skipped, as units() is dereferenced here and only unitsOrZero is known to turn a
    // blank into zero.
    if (valido && !visto.isEmpty())
        QCOMPARE(money::format(*caixa->units()), visto);
}

// checkBoxes must refuse when a box is unreadable, bring that box's tab to the front and name its
// field. The boxes are corrected one at a time, so each refusal can only come from the box under
// test.
void TstCaixas::recusaNomeiaOCampoETrazAAba()
{
    MessageRecorder rec;
    // The first page added is the current one, so finding the second in front proves that
    // checkBoxes changed tabs.
    QTabWidget abas;
    auto *primeira = new QWidget;
    auto *segunda = new QWidget;
    abas.addTab(primeira, "1");
    abas.addTab(segunda, "2");
    auto *valor = new widgets::AmountBox(segunda, QStringLiteral("Valor do Prêmio"));
    auto *data = new widgets::DateBox(segunda, QStringLiteral("Data do Pagamento"));
    auto *parcelas = new widgets::CountBox(segunda, QStringLiteral("Parcelas"), 1, 12);
    auto *vencimento = new widgets::DateBox(segunda, QStringLiteral("Vencimento"));
    abas.show();
    valor->setText("1,000.00");
    QVERIFY(!widgets::checkBoxes(&abas));
    QCOMPARE(abas.currentWidget(), segunda);
    QVERIFY(rec.last().text.contains("\"Valor do Prêmio\""));
    // Units are cents: 100000 is 1.000,00. This makes the amount valid and leaves the date as the
    // only fault.
    valor->setUnits(100000);
    data->setText("31/02/2024");
    QVERIFY(!widgets::checkBoxes(&abas));
    QVERIFY(rec.last().text.contains("\"Data do Pagamento\""));
    QDate d;
    // An unreadable date makes read() fail. A blank one succeeds and yields an invalid QDate,
    // unless the second argument asks for a date to be present.
    QVERIFY(!data->read(&d));
    data->clear();
    QVERIFY(data->read(&d));
    QVERIFY(!d.isValid());
    QVERIFY(!data->read(&d, true));
    // The calendar's ends are taken; a day past them is refused in the
    // same words wherever the box sits.
    for (const auto &[texto, aceita] : {std::pair{"01/01/1900", true}, std::pair{"31/12/2050", true},
                                        std::pair{"31/12/1899", false}, std::pair{"01/01/2051", false},
                                        std::pair{"31/12/9999", false}}) {
        vencimento->setText(QString::fromLatin1(texto));
        QCOMPARE(widgets::checkBoxes(&abas), aceita);
        // read() must agree with checkBoxes on both ends of the range and on the days just outside
        // them.
        QCOMPARE(vencimento->read(&d), aceita);
        if (!aceita)
            QCOMPARE(rec.last().text, QStringLiteral("A data de \"Vencimento\" está fora do calendário. A data deve "
                                                     "estar entre 01/01/1900 e 31/12/2050."));
    }
    // The posting's own check says the same bound.
    QCOMPARE(limites::confere_data("01/01/2051", "X."), QStringLiteral("X. A data deve estar entre 01/01/1900 e 31/12/2050."));
    // The loop leaves a refused date in this box, which would keep checkBoxes failing whatever the
    // count says.
    vencimento->clear();
    // One past the upper limit given to the constructor; the 12 tried next is the limit itself and
    // must pass.
    parcelas->setText("13");
    QVERIFY(!widgets::checkBoxes(&abas));
    QCOMPARE(rec.last().text, QStringLiteral("\"Parcelas\" deve ser um número inteiro de 1 a 12."));
    parcelas->setText("12");
    QVERIFY(widgets::checkBoxes(&abas));
}

// Builds the data, windows and cases afresh for each data row and then runs only that row's box.
// The cases' lambdas capture these locals by reference, which works because they run before this
// function returns.
void TstCaixas::varredura()
{
    ProgramFolder pf;
    // Pins today's date, so checks that compare with the current day give the same result whenever
    // the test runs.
    FixedToday dia(QDate(2024, 4, 15));
    MessageRecorder rec;
    Placar &p = m_placar;

    // A policy with one open commission row, and its commission window.
    const qint64 joao = pf.insert("insert into produtores (nome, corretora, porcomissao, tipocomissao) "
                                  "values ('JOAO', '0', 30, 1)");
    const qint64 cliente = pf.insert("insert into clientes (nome) values ('ANA')");
    const qint64 seguro = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, "
                                    "inicio) values (?, '1', 3, 1, ?, 'LOJA', 'ABC-1234', '2024-01-10')",
                                    {cliente, joao});
    // The one commission row that lasts through the sweep; linhaAberta deletes all others and
    // resets this one.
    const qint64 linha = pf.insert("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, "
                                   "parcela, vlcorretora, vlprodutor, codprodutor, motivo) "
                                   "values (?, 'ANA', 'LOJA', 3, 1, '2024-03-10', 1, 70, 30, ?, 4)",
                                   {seguro, joao});
    pf.exec("update parametros set habilitaproducao = 'N'");
    // The commission window learns its policy from this global, so it is set before the window is
    // built.
    Rotinas::wn_codseguro = double(seguro);
    Rotinas::wn_motivo_inicial = 0;
    frmLancaComissoes w;
    w.show();
    // Brings the table back to one row with the given shares, unpaid, and received only when a
    // date is passed. The SQL bypasses the window's control, hence the refresh at the end; without
    // it the window would still show the previous attempt.
    auto linhaAberta = [&](double corretora, double produtor, const char *recebida) {
        pf.exec("update comissoes set vlcorretora = ?, vlprodutor = ?, dtrecebe = ?, dtpaga = null, "
                "vencimento = '2024-03-10' where codcomissao = ?",
                {corretora, produtor, recebida ? QVariant(QString::fromLatin1(recebida)) : QVariant(), linha});
        pf.exec("delete from comissoes where codcomissao <> ?", {linha});
        w.dtaComissoes->refresh();
    };
    // Pictures the whole table rather than one column, so a write to another field or row is
    // noticed too.
    auto fotoDaLinha = [&] {
        return linhasLidas(pf, "select * from comissoes order by codcomissao").join(u'\n');
    };
    // Builds a runner for dialogs opened from the commission window. The handler is queued first,
    // since the click blocks until the dialog closes. Inside it, depois fills the other boxes
    // before the value under test goes in, so nothing typed later can overwrite that value. The
    // button name and depois are captured by copy because the returned lambda outlives this call.
    auto pelaJanela = [&](const char *botao, const std::function<void(QDialog *)> &depois = {}) {
        return [&w, botao, depois](const std::function<void(QWidget *)> &preenche) {
            ModalDriver modal;
            modal.onNext([&](QDialog *d) {
                if (depois)
                    depois(d);
                preenche(d);
                clica(d, "cmdConfirma");
                fecha(d);
            });
            clica(&w, QString::fromLatin1(botao));
        };
    };
    // A column name cannot be a bound parameter, so it is put into the text; callers pass only
    // fixed names.
    auto coluna = [&](const char *c) {
        return pf.scalar(QStringLiteral("select %1 from comissoes where codcomissao = ?").arg(QString::fromLatin1(c)),
                         {linha});
    };
    // Expected value for a receipt: both parts as the dialog shows them, in cents and joined.
    // Parts of 70,00 and 30,00 give "7000|3000". If either is unreadable there is no expected
    // value, and the receipt must be refused.
    auto partes = [](QWidget *d) -> std::optional<QString> {
        auto *c = d->findChild<widgets::AmountBox *>("mskTotCorretora");
        auto *p = d->findChild<widgets::AmountBox *>("mskTotProdutor");
        const auto vc = c->unitsOrZero();
        const auto vp = p->unitsOrZero();
        if (!vc || !vp)
            return std::nullopt;
        return QString::number(*vc) + u'|' + QString::number(*vp);
    };
    auto partesGravadas = [&] { return unidades(coluna("vlcorretora")) + u'|' + unidades(coluna("vlprodutor")); };

    QList<Caso> casos;
    // The commission row edit: signed amounts and the expected date.
    for (const char *c : {"mskCorretora", "mskProdutor"}) {
        // Captured by copy below, because the loop variable is gone by the time the case runs. The
        // reset amounts 7.77 and 3.33 match none of the tried values, so a successful save always
        // changes the picture.
        const bool corretora = QByteArray(c) == "mskCorretora";
        casos << Caso{QStringLiteral("Alterar Comissão %1").arg(QString::fromLatin1(c)), QString::fromLatin1(c),
                      Tipo::Valor, [&] { linhaAberta(7.77, 3.33, nullptr); }, fotoDaLinha, pelaJanela("cmdAlterar"),
                      [&, corretora] { return unidades(coluna(corretora ? "vlcorretora" : "vlprodutor")); }, {}};
    }
    casos << Caso{"Alterar Comissão mskData", "mskData", Tipo::Data, [&] { linhaAberta(7.77, 3.33, nullptr); },
                  fotoDaLinha, pelaJanela("cmdAlterar"), [&] { return iso(coluna("vencimento")); }, {}};
    // Receiving: the total is split into the parts shown, which are stored.
    casos << Caso{"Receber Comissão mskTotal", "mskTotal", Tipo::Valor, [&] { linhaAberta(70, 30, nullptr); },
                  fotoDaLinha, pelaJanela("cmdReceber"), partesGravadas, partes};
    // The total is typed as 100 first, so the broker's part is changed on a dialog that already
    // holds a split.
    casos << Caso{"Receber Comissão mskTotCorretora", "mskTotCorretora", Tipo::Valor,
                  [&] { linhaAberta(70, 30, nullptr); }, fotoDaLinha,
                  pelaJanela("cmdReceber", [](QDialog *d) { digita(d, "mskTotal", "100"); }), partesGravadas, partes};
    casos << Caso{"Receber Comissão mskData", "mskData", Tipo::Data, [&] { linhaAberta(70, 30, nullptr); },
                  fotoDaLinha, pelaJanela("cmdReceber", [](QDialog *d) { digita(d, "mskTotal", "100"); }),
                  [&] { return iso(coluna("dtrecebe")); }, {}};
    // Paying the producer.
    casos << Caso{"Pagar Produtor mskTotal", "mskTotal", Tipo::Valor, [&] { linhaAberta(70, 30, "2024-03-20"); },
                  fotoDaLinha, pelaJanela("cmdPagar"), [&] { return unidades(coluna("vlprodutor")); }, {}};

    // A free-amount posting of the brokerage alone: the amount of each
    // instalment and the count, stored in the schedule's rows.
    auto lancaAvulso = [&](const std::function<void(QWidget *)> &preenche) {
        // Walks the posting form with valid choices (amount 50, two instalments, first due
        // 31/01/2024) and only then puts in the value under test, so that value is the only one
        // that can be wrong.
        clica(&w, "cmdLancar");
        child<QComboBox>(&w, "cmbTipo")->setCurrentIndex(1);
        child<QComboBox>(&w, "cmbDC")->setCurrentIndex(0);
        child<QComboBox>(&w, "cmbParcelas")->setCurrentIndex(1);
        child<QComboBox>(&w, "cmbRateio")->setCurrentIndex(0);
        clica(&w, "cmdAvanca");
        digita(&w, "mskVlCorretora", "50");
        digita(&w, "txtParcelas2", "2");
        child<widgets::MaskedBox>(&w, "mskData2")->setText("31/01/2024");
        preenche(&w);
        clica(&w, "cmdConfirma2");
        // How far the form gets depends on the value. These three checks finish or cancel
        // whichever panel is still showing, so the next attempt starts from the window's base
        // state.
        if (child<QWidget>(&w, "fraConfirma")->isVisible())
            clica(&w, "cmdConfirmaC");
        if (child<QWidget>(&w, "fraConfirma")->isVisible())
            clica(&w, "cmdCancelaC");
        if (child<QWidget>(&w, "fraLancaAvulso")->isVisible())
            clica(&w, "cmdCancela2");
    };
    // Deletes the instalments of the previous attempt, so that counts, maximum and minimum below
    // speak of this attempt alone.
    auto semLancamentos = [&] { linhaAberta(70, 30, nullptr); };
    // The posted rows are all those other than the lasting one.
    auto novas = [&] { return linhasLidas(pf, "select vlcorretora, parcela from comissoes where codcomissao <> " + QString::number(linha)); };
    // When no row was posted the result is a word, which can match no amount in cents.
    casos << Caso{"Lançamento avulso mskVlCorretora", "mskVlCorretora", Tipo::Valor, semLancamentos,
                  fotoDaLinha, lancaAvulso,
                  [&] {
                      const QStringList r = novas();
                      return r.isEmpty() ? QStringLiteral("nada")
                                         : unidades(pf.scalar("select max(vlcorretora) from comissoes where codcomissao <> ?", {linha}));
                  },
                  {}};
    // The number of rows is the stored form of the count: for 12 the schedule must have 12 new
    // rows.
    casos << Caso{"Lançamento avulso txtParcelas2", "txtParcelas2", Tipo::Contagem, semLancamentos, fotoDaLinha,
                  lancaAvulso, [&] { return QString::number(novas().size()); }, {}};
    // The earliest due date among the new rows must be the date shown in the box.
    casos << Caso{"Lançamento avulso mskData2", "mskData2", Tipo::Data, semLancamentos, fotoDaLinha, lancaAvulso,
                  [&] {
                      return iso(pf.scalar("select min(vencimento) from comissoes where codcomissao <> ?", {linha}));
                  },
                  {}};

    // The production instalments of the policy window.
    QWidget janelaSeguro;
    // A plain widget plays the policy window. The names given to it, its controls and its fields
    // are the ones the instalment dialog is expected to look up, so they must not change on their
    // own.
    janelaSeguro.setObjectName("frmSeguros");
    auto dados = [&](const char *nome) {
        auto *d = new db::DataControl(&janelaSeguro);
        d->setObjectName(nome);
        d->setDatabaseName(Rotinas::wc_caminho_dados);
        return d;
    };
    db::DataControl *dtaSeguros = dados("dtaSeguros");
    dados("dtaCabproducao");
    dados("dtaParcelas");
    dtaSeguros->setRecordSource("select modelo as Descrição, placa as Placas, * from seguros where codigo = ?", {seguro});
    dtaSeguros->refresh();
    (new QLabel("ANA", &janelaSeguro))->setObjectName("lblCliente");
    (new QLineEdit("JOAO", &janelaSeguro))->setObjectName("txtProdutor");
    (new QLineEdit("10/01/2024", &janelaSeguro))->setObjectName("txtinicio");
    // Opens the instalment dialog on one instalment of 100,00 for a production of 1.000,00, both
    // set in cents, then replaces one of these with the value under test.
    auto parcelamento = [&](const std::function<void(QWidget *)> &preenche) {
        ModalDriver modal;
        Rotinas::wc_operacao = "I";
        modal.onNext([&](QDialog *d) {
            child<QComboBox>(d, "cmbQtdParcelas")->setCurrentIndex(0);
            child<widgets::MaskedBox>(d, "mskVencParcela0")->setText("15/05/2024");
            child<widgets::AmountBox>(d, "mskValParcela0")->setUnits(10000);
            child<widgets::AmountBox>(d, "mskPlAvulso")->setUnits(100000);
            preenche(d);
            clica(d, "cmdConfirmaC");
            fecha(d);
        });
        janelas::abre("frmLancaParcelaProducao", &janelaSeguro);
    };
    // Covers both tables, because a save that wrote only one of them must still count as a write.
    auto fotoProducao = [&] {
        return linhasLidas(pf, "select * from parcelas").join(u'\n') + linhasLidas(pf, "select * from producao").join(u'\n');
    };
    // Nothing is deleted between attempts here, so the result is read through the highest chave,
    // the record saved last.
    auto ultima = [&](const char *sql) {
        return pf.scalar(QString::fromLatin1(sql) + " where chave = (select max(chave) from cabproducao)");
    };
    casos << Caso{"Parcelamento mskValParcela0", "mskValParcela0", Tipo::Valor, [] {}, fotoProducao, parcelamento,
                  [&] { return unidades(ultima("select valor from parcelas")); }, {}};
    casos << Caso{"Parcelamento mskPlAvulso", "mskPlAvulso", Tipo::Valor, [] {}, fotoProducao, parcelamento,
                  [&] { return unidades(ultima("select sum(valorprod) from producao")); }, {}};
    casos << Caso{"Parcelamento mskVencParcela0", "mskVencParcela0", Tipo::Data, [] {}, fotoProducao, parcelamento,
                  [&] { return iso(ultima("select vencimento from parcelas")); }, {}};

    // Commission grades and producers.
    int contador = 0;
    // Set before the grades window is built, like the other globals that carry a window's
    // parameters.
    Rotinas::wc_tipo_ramo = QStringLiteral("4");
    frmGrades grades;
    grades.show();
    casos << Caso{"Grade mskValor1C0", "mskValor1C0", Tipo::Percentual, [] {},
                  [&] { return linhasLidas(pf, "select * from grades").join(u'\n'); },
                  [&](const std::function<void(QWidget *)> &preenche) {
                      ModalDriver modal;
                      modal.onNext([&](QDialog *d) {
                          // The counter gives each attempt a new name, so an attempt cannot clash
                          // with a grade left by an earlier one.
                          child<QLineEdit>(d, "txtnome")->setText(QStringLiteral("G%1").arg(++contador));
                          preenche(d);
                          clica(d, "cmdConfirma");
                          fecha(d);
                      });
                      clica(&grades, "cmdIncluir");
                  },
                  [&] { return unidades(pf.scalar("select porc01 from grades order by codigo desc limit 1"), 4); }, {}};
    frmProdutores produtores;
    produtores.show();
    // Rows pile up here too, so the stored value is taken from the highest code. It is read with
    // four decimals: a stored 0.125 gives 1250, the same number the box gives for 12,50.
    casos << Caso{"Produtor mskPercentual", "mskPercentual", Tipo::Percentual, [] {},
                  [&] { return linhasLidas(pf, "select * from produtores").join(u'\n'); },
                  [&](const std::function<void(QWidget *)> &preenche) {
                      ModalDriver modal;
                      modal.onNext([&](QDialog *d) {
                          child<QLineEdit>(d, "txtnome")->setText(QStringLiteral("P%1").arg(++contador));
                          child<QLineEdit>(d, "txtNomeCompleto")->setText(QStringLiteral("PRODUTOR"));
                          child<widgets::MaskedBox>(d, "mskCPF")->setText("52998224725");
                          preenche(d);
                          clica(d, "cmdConfirma");
                          fecha(d);
                      });
                      clica(&produtores, "cmdIncluir");
                  },
                  [&] {
                      return unidades(pf.scalar("select porcomissao from produtores order by codigo desc limit 1"), 4);
                  },
                  {}};

    // The claim editor on a recorded automobile claim.
    const qint64 vw = pf.insert("insert into marcas (nome) values ('VOLKSWAGEN')");
    const qint64 porto = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
    const qint64 colisao = pf.scalar("select codigo from natureza where ramo = 1 order by codigo limit 1").toLongLong();
    const qint64 gol = pf.insert("insert into seguros (cliente, ativo, ramo, seguradora, marca, modelo, placa, anofab, "
                                 "anomod, franquia, sinistro) values (?, '1', 1, ?, ?, 'GOL', 'ABC-1234', '2019', "
                                 "'2020', 1500, 1)",
                                 {cliente, porto, vw});
    const qint64 sinistro = pf.insert("insert into cabsinistro (status, data, hora, natureza, codseguro, marca, modelo, "
                                      "anofab, anomod, placa, seguradora, franquia, valor, guincho, culpado) values "
                                      "('A', '2024-04-02', '09:15', ?, ?, ?, 'GOL', '2019', '2020', 'ABC-1234', ?, "
                                      "1500, 2000, 'N', 'I')",
                                      {colisao, gol, vw, porto});
    // The editor receives its claim through this control, under the column alias chave_sinistro.
    db::DataControl listaSinistros;
    listaSinistros.setDatabaseName(pf.dataFile());
    listaSinistros.setRecordSource("select chave as chave_sinistro from cabsinistro");
    // Puts these columns back to values that none of the tried texts produces, so that a
    // successful save shows up as a change.
    auto sinistroComo = [&] {
        pf.exec("update cabsinistro set hora = '09:15', anofab = '2019', valor = 7.77, franquia = 3.33, "
                "data = '2024-04-02' where chave = ?",
                {sinistro});
    };
    auto fotoSinistro = [&] { return linhasLidas(pf, "select * from cabsinistro").join(u'\n'); };
    // Builds a new editor for each attempt from freshly read data. It is shown without a modal
    // loop and destroyed at the end of the lambda, so no handler is needed and an editor left open
    // by a refusal goes away by itself.
    auto editor = [&](const std::function<void(QWidget *)> &preenche) {
        listaSinistros.refresh();
        Rotinas::wc_operacao = "A";
        Rotinas::wn_codseguro = double(gol);
        frmManutencaoSinistro e(nullptr, &listaSinistros);
        e.show();
        preenche(&e);
        clica(&e, "cmdConfirma");
    };
    auto doSinistro = [&](const char *c) {
        return pf.scalar(QStringLiteral("select %1 from cabsinistro where chave = ?").arg(QString::fromLatin1(c)),
                         {sinistro});
    };
    casos << Caso{"Sinistro mskValor", "mskValor", Tipo::Valor, sinistroComo, fotoSinistro, editor,
                  [&] { return unidades(doSinistro("valor")); }, {}};
    casos << Caso{"Sinistro mskFranquia", "mskFranquia", Tipo::Valor, sinistroComo, fotoSinistro, editor,
                  [&] { return unidades(doSinistro("franquia")); }, {}};
    casos << Caso{"Sinistro txtHora", "txtHora", Tipo::Hora, sinistroComo, fotoSinistro, editor,
                  [&] { return doSinistro("hora").toString(); }, {}};
    casos << Caso{"Sinistro txtanofab", "txtanofab", Tipo::Ano, sinistroComo, fotoSinistro, editor,
                  [&] { return doSinistro("anofab").toString(); }, {}};
    casos << Caso{"Sinistro mskDataSinistro", "mskDataSinistro", Tipo::Data, sinistroComo, fotoSinistro, editor,
                  [&] { return iso(doSinistro("data")); }, {}};
    casos << Caso{"Sinistro mskDataAviso", "mskDataAviso", Tipo::Data, sinistroComo, fotoSinistro, editor,
                  [&] { return iso(doSinistro("dataaviso")); }, {}};
    casos << Caso{"Sinistro txtanomod", "txtanomod", Tipo::Ano, sinistroComo, fotoSinistro, editor,
                  [&] { return doSinistro("anomod").toString(); }, {}};

    // Must stay last: the name check inside needs the complete list of cases.
    rodaOCasoDaLinha(casos, casosDaVarredura(), rec, p);
}

// The policy form's amount and date boxes, on a new policy.
void TstCaixas::varreduraDoSeguro()
{
    using apolicesteste::escolhe;
    // Each attempt saves a new policy instead of resetting an old one, which is why the resets in
    // the cases below are empty.
    ProgramFolder pf;
    const apolicesteste::Registros r = apolicesteste::registros(pf);
    apolicesteste::Janela j(pf, r.cliente);
    MessageRecorder rec;
    int n = 0;
    // Fills a policy form that can be saved, then puts in the value under test and confirms. The
    // numbered model tells the attempts apart.
    auto novo = [&](const std::function<void(QWidget *)> &preenche) {
        frmIncluiSeguro d(nullptr, j.host(), r.cliente);
        d.show();
        // On failure this returns from the lambda before preenche is called, and roda then reports
        // that the window did not open.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        digita(&d, "mskInicio", "10032023");
        child<widgets::MaskedBox>(&d, "mskFinal")->setText("10032024");
        escolhe(&d, "cmbSeguradoras", 1);
        escolhe(&d, "cmbProdutores", 1);
        escolhe(&d, "cmbMarcas", 0);
        digita(&d, "txtmodelo", QStringLiteral("M%1").arg(++n));
        preenche(&d);
        clica(&d, "cmdConfirma");
    };
    auto foto = [&] { return linhasLidas(pf, "select * from seguros").join(u'\n'); };
    // Reads the newest policy, as earlier attempts leave theirs in the table. The column name is
    // quoted because one of them, is, is an SQL keyword.
    auto ultima = [&](const char *coluna) {
        return pf.scalar(QStringLiteral("select \"%1\" from seguros order by codigo desc limit 1").arg(QString::fromLatin1(coluna)));
    };
    QList<Caso> casos{
        {"Novo Seguro mskIS", "mskIS", Tipo::Valor, [] {}, foto, novo, [&] { return unidades(ultima("is")); }, {}},
        {"Novo Seguro mskFranquia", "mskFranquia", Tipo::Valor, [] {}, foto, novo,
         [&] { return unidades(ultima("franquia")); }, {}},
        {"Novo Seguro mskValornf", "mskValornf", Tipo::Valor, [] {}, foto, novo,
         [&] { return unidades(ultima("valornf")); }, {}},
        {"Novo Seguro mskDtsaida", "mskDtsaida", Tipo::Data, [] {}, foto, novo, [&] { return iso(ultima("dtsaida")); }, {}},
    };
    // Pairs each box with its column. The column is captured by copy, since the loop variable no
    // longer exists when the case runs.
    for (const auto &[caixa, coluna] : {std::pair{"mskDM", "dm"}, std::pair{"mskDC", "dc"},
                                        std::pair{"mskCarroceria", "carroceria"}, std::pair{"mskAppMorte", "appmorte"},
                                        std::pair{"mskAppInv", "appinv"}, std::pair{"mskAppDmh", "appdmh"},
                                        std::pair{"mskDmorais", "dmorais"}})
        casos << Caso{QStringLiteral("Novo Seguro ") + QString::fromLatin1(caixa), QString::fromLatin1(caixa), Tipo::Valor,
                      [] {}, foto, novo, [&, coluna] { return unidades(ultima(coluna)); }, {}};
    // Here the box name is the column name with txt in front, so one text serves for both.
    for (const char *ano : {"anofab", "anomod"})
        casos << Caso{QStringLiteral("Novo Seguro txt") + QString::fromLatin1(ano), QStringLiteral("txt") + QString::fromLatin1(ano),
                      Tipo::Ano, [] {}, foto, novo, [&, ano] { return ultima(ano).toString(); }, {}};
    rodaOCasoDaLinha(casos, casosDoSeguro(), rec, m_placar);
}

// The custom envelope's size in millimetres, each box beside a fitting
// other one on a portrait envelope.
void TstCaixas::varreduraDoEnvelope()
{
    // Has no data rows: with only two boxes, both run in a single pass.
    ProgramFolder pf;
    MessageRecorder rec;
    // Goes back to 120 by 180 before each attempt. None of the tried counts equals either number,
    // so a stored value always shows as a change.
    auto prepara = [&] {
        pf.exec("update parametros set tipoenvelope = '1', tipopapel = '1', largura = 120, altura = 180");
    };
    auto foto = [&] { return linhasLidas(pf, "select tipoenvelope, tipopapel, largura, altura from parametros").join(u'\n'); };
    // Builds a runner that fills the other dimension before the one under test. The two texts are
    // literals, so copying their pointers into the returned lambda is enough.
    auto janela = [](const char *outra, const char *valorDaOutra) {
        return [outra, valorDaOutra](const std::function<void(QWidget *)> &preenche) {
            frmConfigEnvelope w;
            w.show();
            w.aba[0].optTipo2->setChecked(true);
            w.aba[0].optPapel1->setChecked(true);
            child<QLineEdit>(&w, QString::fromLatin1(outra))->setText(QString::fromLatin1(valorDaOutra));
            preenche(&w);
            clica(&w, "cmdConfirma");
        };
    };
    // Returns a reader for later use rather than a value, since the column must be read after each
    // save.
    auto coluna = [&](const char *c) {
        return [&pf, c] { return pf.scalar(QStringLiteral("select %1 from parametros").arg(QString::fromLatin1(c))).toString(); };
    };
    // Width is tried beside a height of 200, and height beside a width of 100.
    const QList<Caso> casos{
        {"Envelope txtLargura", "txtLargura", Tipo::Contagem, prepara, foto, janela("txtAltura", "200"), coluna("largura"), {}},
        {"Envelope txtAltura", "txtAltura", Tipo::Contagem, prepara, foto, janela("txtLargura", "100"), coluna("altura"), {}},
    };
    for (const Caso &c : casos)
        roda(c, rec, m_placar);
    // Compares the whole shared list, so failures collected by the sweeps before this one show up
    // here as well.
    QCOMPARE(m_placar.falhas, QStringList());
}

// Runs once after all the tests. It prints the totals and each failure, then requires that none is
// left and that every attempt was either stored as shown or refused.
void TstCaixas::cleanupTestCase()
{
    const Placar &p = m_placar;
    qInfo().noquote() << QStringLiteral("Varredura: %1 valores tentados, %2 gravados como mostrados, %3 recusados, "
                                        "%4 falhas")
                             .arg(p.tentados)
                             .arg(p.comoMostrado)
                             .arg(p.recusados)
                             .arg(p.falhas.size());
    for (const QString &f : std::as_const(p.falhas))
        qWarning().noquote() << f;
    QCOMPARE(p.falhas, QStringList());
    QCOMPARE(p.tentados, p.comoMostrado + p.recusados);
}

DALMOR_TEST_MAIN(TstCaixas)
#include "tst_caixas.moc"
