/*
 * Drives the calendar, month and enlarged-notes dialogs as a user would and checks what they hand
 * back. Callers and dialogs talk through the static fields of Rotinas: a test fills them, builds
 * the dialog, and reads them again after it closes. Because ui::execModal blocks, the clicks and
 * keys are queued with ModalDriver beforehand and run while the dialog is open. Tests that depend
 * on the current date fix it first, before the dialog is built. The remaining tests cover the
 * parsing of the start date and the help pages the dialogs point to.
 */
#include "support.h"

#include "common/rotinas.h"
#include "platform/help/helpwindow.h"
#include "shell/frmAmpliaObs.h"
#include "shell/frmCalendario.h"
#include "shell/frmMes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>

using testsupport::child;
using testsupport::pastaAjuda;

namespace {

// Clicks a day of the month the calendar shows, as the user would: on its
// cell. Days of the neighbouring months shown around it are skipped (the
// days before the 1st are the previous month's last ones).
bool clicaDia(QCalendarWidget *cal, int dia)
{
    // This is the name Qt gives the table inside its calendar. If it is not found the function
    // returns false and the caller's check fails, instead of a click going nowhere.
    auto *view = cal->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!view)
        return false;
    QAbstractItemModel *m = view->model();
    // Becomes true at the first cell reading 1. In January 2025 the grid opens with the last days
    // of December, so a search for 31 passes over 31 December, sees the 1 and stops at 31 January.
    // A day the month lacks, such as 30 in February, is not reached again in the few following
    // days shown, and the result is false.
    bool noMes = false;
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            bool ok = false;
            const int n = m->data(i, Qt::DisplayRole).toInt(&ok);
            // Cells whose text is not a number, such as the weekday names, are not days.
            if (!ok)
                continue;
            if (n == 1)
                noMes = true;
            if (noMes && n == dia) {
                // visualRect is in viewport coordinates, so the click must go to the viewport and
                // not to the view around it.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
                return true;
            }
        }
    }
    return false;
}

// Clicks an option on its caption, where a click selects it.
void clica(QRadioButton *opt)
{
    // A radio button reacts only over its mark and caption. The centre of a wide button with a
    // short caption can lie beyond both, so the click is made 8 pixels from the left edge.
    QTest::mouseClick(opt, Qt::LeftButton, {}, QPoint(8, opt->height() / 2));
}

QRadioButton *opcao(QDialog *d, const char *nome)
{
    return child<QRadioButton>(d, QString::fromLatin1(nome));
}

} // namespace

// QTest runs the private slots in the order declared and feeds a test from the slot of the same
// name ending in _data.
class TestDialogos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void leDataInicial_data();
    void leDataInicial();

    void calendarioAbreNaDataInicial();
    void calendarioDataInicialInvalida_data();
    void calendarioDataInicialInvalida();
    void calendarioCliqueEscolheDia();
    void calendarioOutroMes();
    void calendarioFechadoSemEscolha();
    void calendarioAjuda();

    void mesModoMes();
    void mesModoAno();
    void mesEnterConfirma_data();
    void mesEnterConfirma();
    void mesCancela_data();
    void mesCancela();
    void mesFechadoSemConfirmar();
    void mesUmSoSelecionado();
    void mesAjuda_data();
    void mesAjuda();

    void ampliaObs();
    void ampliaObsFechar();

    void paginasDeAjuda();
};

// Runs before each test and again before each data row. The Rotinas fields are static and outlive
// the dialogs, so without this a date or month left by one test would reach the next.
void TestDialogos::init()
{
    Rotinas::wc_data_inicial.clear();
    Rotinas::wc_data_escolhida.clear();
    Rotinas::wn_modo_mes = 0;
    Rotinas::wn_mes = 0;
    Rotinas::wn_ano = 0;
    Rotinas::wc_texto_ampliado.clear();
}

// Dates are read day first, so "5/3/2025" is 5 March. An empty QDate() is the expected result for
// what cannot be used: blank or half-filled masks, days that do not exist, and other formats, even
// a valid ISO date.
void TestDialogos::leDataInicial_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("data");
    QTest::newRow("data") << "15/08/2024" << QDate(2024, 8, 15);
    QTest::newRow("sem zeros") << "5/3/2025" << QDate(2025, 3, 5);
    QTest::newRow("com brancos") << " 01/01/2000 " << QDate(2000, 1, 1);
    QTest::newRow("29 de fevereiro bissexto") << "29/02/2024" << QDate(2024, 2, 29);
    QTest::newRow("vazio") << "" << QDate();
    QTest::newRow("mascara vazia") << "__/__/____" << QDate();
    QTest::newRow("mascara em branco") << "  /  /    " << QDate();
    QTest::newRow("meio digitada") << "12/03/19__" << QDate();
    QTest::newRow("31 de fevereiro") << "31/02/2024" << QDate();
    QTest::newRow("mes 13") << "01/13/2024" << QDate();
    QTest::newRow("ISO") << "2024-08-15" << QDate();
    QTest::newRow("texto") << "ontem" << QDate();
}

void TestDialogos::leDataInicial()
{
    QFETCH(QString, texto);
    QFETCH(QDate, data);
    // Two null dates compare equal, so the rejected texts go through the same check as the
    // accepted ones.
    QCOMPARE(le_data_inicial(texto), data);
}

void TestDialogos::calendarioAbreNaDataInicial()
{
    // Today is kept away from the start date, so August 2024 on the calendar can only have come
    // from wc_data_inicial.
    testsupport::FixedToday hoje(QDate(2025, 6, 10));
    testsupport::ModalDriver modal;
    Rotinas::wc_data_inicial = QStringLiteral("15/08/2024");
    QDate mostrada;
    int ano = 0, mes = 0;
    QString focado;
    // The handler only collects values; they are compared after the dialog closes. A failed
    // comparison in here would return before d->close() and leave the dialog open.
    modal.onNext([&](QDialog *d) {
        auto *cal = child<QCalendarWidget>(d, QStringLiteral("Folhinha"));
        mostrada = cal->selectedDate();
        ano = cal->yearShown();
        mes = cal->monthShown();
        QApplication::setActiveWindow(d);
        if (QWidget *f = d->focusWidget())
            focado = f->objectName();
        // Closing without a click on a day is what keeps wc_data_escolhida empty in the last
        // check.
        d->close();
    });
    frmCalendario w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Calendário"));
    ui::execModal(&w);
    QCOMPARE(mostrada, QDate(2024, 8, 15));
    QCOMPARE(ano, 2024);
    QCOMPARE(mes, 8);
    QCOMPARE(focado, QStringLiteral("cmdAjuda"));
    // The start date is used once.
    QCOMPARE(Rotinas::wc_data_inicial, QString());
    QCOMPARE(Rotinas::wc_data_escolhida, QString());
}

void TestDialogos::calendarioDataInicialInvalida_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::newRow("nada") << "";
    QTest::newRow("mascara vazia") << "__/__/____";
    QTest::newRow("mascara em branco") << "  /  /    ";
    QTest::newRow("31 de fevereiro") << "31/02/2024";
}

// With nothing usable in wc_data_inicial the calendar falls back to today, here 10 June 2025. The
// dialog is never shown: the selected date is already in place once the constructor returns, so
// the field must be filled before that.
void TestDialogos::calendarioDataInicialInvalida()
{
    QFETCH(QString, inicial);
    testsupport::FixedToday hoje(QDate(2025, 6, 10));
    Rotinas::wc_data_inicial = inicial;
    frmCalendario w;
    QCOMPARE(child<QCalendarWidget>(&w, QStringLiteral("Folhinha"))->selectedDate(), QDate(2025, 6, 10));
    // A start date that was not used stays for the next showing.
    QCOMPARE(Rotinas::wc_data_inicial, inicial);
}

void TestDialogos::calendarioCliqueEscolheDia()
{
    // Today (20th), the start date (18th) and the clicked day (5th) all differ, and an older
    // choice is already in the hand-over field. Only the click can produce 05/03/2025.
    testsupport::FixedToday hoje(QDate(2025, 3, 20));
    testsupport::ModalDriver modal;
    Rotinas::wc_data_escolhida = QStringLiteral("01/01/2001");
    Rotinas::wc_data_inicial = QStringLiteral("18/03/2025");
    bool clicou = false;
    modal.onNext([&](QDialog *d) {
        // One click on a day both chooses it and closes the dialog with Accepted; nothing else is
        // pressed here.
        clicou = clicaDia(child<QCalendarWidget>(d, QStringLiteral("Folhinha")), 5);
    });
    frmCalendario w;
    const int r = ui::execModal(&w);
    QVERIFY(clicou);
    // The hand-over text is day first with two digits for day and month, so the 5th of March is
    // "05/03/2025".
    QCOMPARE(Rotinas::wc_data_escolhida, QStringLiteral("05/03/2025"));
    QCOMPARE(r, int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
}

void TestDialogos::calendarioOutroMes()
{
    // The user moves on a month, then clicks a day there.
    testsupport::FixedToday hoje(QDate(2024, 12, 30));
    testsupport::ModalDriver modal;
    // Starting in December makes the step also cross the year: month 12 of 2024 becomes month 1 of
    // 2025. Changing the month must neither choose a day nor close the dialog.
    modal.onNext([&](QDialog *d) {
        auto *cal = child<QCalendarWidget>(d, QStringLiteral("Folhinha"));
        auto *proximo = cal->findChild<QAbstractButton *>(QStringLiteral("qt_calendar_nextmonth"));
        QVERIFY(proximo);
        QTest::mouseClick(proximo, Qt::LeftButton);
        QCOMPARE(cal->monthShown(), 1);
        QCOMPARE(cal->yearShown(), 2025);
        QVERIFY(d->isVisible());
        // 31 also appears in this grid as the last day of December, so this depends on clicaDia
        // skipping the neighbouring month.
        QVERIFY(clicaDia(cal, 31));
    });
    frmCalendario w;
    ui::execModal(&w);
    QCOMPARE(Rotinas::wc_data_escolhida, QStringLiteral("31/01/2025"));
}

void TestDialogos::calendarioFechadoSemEscolha()
{
    testsupport::FixedToday hoje(QDate(2025, 3, 20));
    testsupport::ModalDriver modal;
    // The caller clears the hand-over value; a close without a pick leaves it so.
    Rotinas::wc_data_escolhida.clear();
    modal.onNext([](QDialog *d) { d->close(); });
    frmCalendario w;
    QCOMPARE(ui::execModal(&w), int(QDialog::Rejected));
    QCOMPARE(Rotinas::wc_data_escolhida, QString());
    // Esc also closes it without a pick.
    modal.onNext([](QDialog *d) {
        // The key goes to the help button because that is where the focus sits when the dialog
        // opens. The button does not use Escape, which then reaches the dialog and rejects it.
        QTest::keyClick(child<QAbstractButton>(d, QStringLiteral("cmdAjuda")), Qt::Key_Escape);
    });
    frmCalendario w2;
    QCOMPARE(ui::execModal(&w2), int(QDialog::Rejected));
    QCOMPARE(Rotinas::wc_data_escolhida, QString());
}

void TestDialogos::calendarioAjuda()
{
    testsupport::ModalDriver modal;
    // The folder has to be known before the help button is pressed, or topic 151 would have no
    // page to show.
    help::setFolder(pastaAjuda());
    modal.onNext([](QDialog *d) {
        // txtHelp carries the help topic number of the dialog, and the button asks for that same
        // number.
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("txtHelp"))->text(), QStringLiteral("151"));
        QTest::mouseClick(child<QAbstractButton>(d, QStringLiteral("cmdAjuda")), Qt::LeftButton);
        QVERIFY(d->isVisible());
        d->close();
    });
    frmCalendario w;
    ui::execModal(&w);
    // The two checks differ: the first says which topic was asked for, the second which one the
    // help window really displays.
    QCOMPARE(help::lastRequestedTopic(), 151);
    QCOMPARE(help::shownTopic(), 151);
    // The help window does not belong to the dialog's stay on screen, so it is closed here to keep
    // it from lingering into the next test.
    if (help::window())
        help::window()->close();
    QCOMPARE(Rotinas::wc_data_escolhida, QString());
}

// In mode 0 the dialog asks for a month only. The year frame is hidden and wn_ano is not written,
// which the odd value 1999 makes visible: it must still be there afterwards.
void TestDialogos::mesModoMes()
{
    testsupport::FixedToday hoje(QDate(2025, 4, 15));
    testsupport::ModalDriver modal;
    Rotinas::wn_modo_mes = 0;
    Rotinas::wn_ano = 1999;
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Seleciona Mês"));
        // isVisible() is true only for widgets whose window is on screen, so this has to be
        // checked while the dialog is open.
        QVERIFY(!child<QGroupBox>(d, QStringLiteral("fraAno"))->isVisible());
        QCOMPARE(child<QGroupBox>(d, QStringLiteral("Frame1"))->title(), QStringLiteral(" Mês "));
        QVERIFY(opcao(d, "optAbril")->isChecked());
        QCOMPARE(opcao(d, "optMarco")->text(), QStringLiteral("Março"));
        clica(opcao(d, "optSetembro"));
        QVERIFY(opcao(d, "optSetembro")->isChecked());
        QTest::mouseClick(child<QAbstractButton>(d, QStringLiteral("cmdConfirma")), Qt::LeftButton);
    });
    frmMes w;
    QCOMPARE(ui::execModal(&w), int(QDialog::Accepted));
    QCOMPARE(Rotinas::wn_mes, 9);
    QCOMPARE(Rotinas::wn_ano, 1999); // untouched in mode 0
}

// In mode 1 the three year options are last year, this year and next year, counted from today:
// with 2025 fixed they read 2024, 2025 and 2026. December and the last option therefore give 12
// and 2026.
void TestDialogos::mesModoAno()
{
    testsupport::FixedToday hoje(QDate(2025, 7, 1));
    testsupport::ModalDriver modal;
    Rotinas::wn_modo_mes = 1;
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Seleciona Mês e Ano"));
        QVERIFY(child<QGroupBox>(d, QStringLiteral("fraAno"))->isVisible());
        QCOMPARE(opcao(d, "optPassado")->text(), QStringLiteral("2024"));
        QCOMPARE(opcao(d, "optPresente")->text(), QStringLiteral("2025"));
        QCOMPARE(opcao(d, "optFuturo")->text(), QStringLiteral("2026"));
        QVERIFY(opcao(d, "optPresente")->isChecked());
        QVERIFY(opcao(d, "optJulho")->isChecked());
        // Months and years are exclusive only within their own frame, so choosing a year must not
        // clear the month.
        clica(opcao(d, "optDezembro"));
        clica(opcao(d, "optFuturo"));
        // The month stays chosen when a year is picked.
        QVERIFY(opcao(d, "optDezembro")->isChecked());
        QTest::mouseClick(child<QAbstractButton>(d, QStringLiteral("cmdConfirma")), Qt::LeftButton);
    });
    frmMes w;
    ui::execModal(&w);
    QCOMPARE(Rotinas::wn_mes, 12);
    QCOMPARE(Rotinas::wn_ano, 2026);

    // Confirmed straight away: the current month and year.
    modal.onNext([](QDialog *d) {
        QTest::mouseClick(child<QAbstractButton>(d, QStringLiteral("cmdConfirma")), Qt::LeftButton);
    });
    // wn_mes and wn_ano still hold 12 and 2026 from the first round. The new dialog must open at
    // today's month and year, not at the previous choice.
    frmMes w2;
    ui::execModal(&w2);
    QCOMPARE(Rotinas::wn_mes, 7);
    QCOMPARE(Rotinas::wn_ano, 2025);
}

// Rows in mode 0 expect 1999, the year set before opening, because that mode leaves it alone; rows
// in mode 1 expect a year taken from the options. The key is kept as an int and turned back into
// Qt::Key when pressed.
void TestDialogos::mesEnterConfirma_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("escolha"); // clicked before Enter; none: the month it opens at
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("ano");
    QTest::newRow("mês de hoje") << 0 << "" << int(Qt::Key_Return) << 7 << 1999;
    QTest::newRow("mês escolhido") << 0 << "optSetembro" << int(Qt::Key_Enter) << 9 << 1999;
    QTest::newRow("mês e ano de hoje") << 1 << "" << int(Qt::Key_Return) << 7 << 2025;
    QTest::newRow("ano escolhido") << 1 << "optFuturo" << int(Qt::Key_Return) << 7 << 2026;
}

// Enter on a month or a year confirms, as "Confirma" does.
void TestDialogos::mesEnterConfirma()
{
    QFETCH(int, modo);
    QFETCH(QString, escolha);
    QFETCH(int, tecla);
    QFETCH(int, mes);
    QFETCH(int, ano);
    testsupport::FixedToday hoje(QDate(2025, 7, 1));
    testsupport::ModalDriver modal;
    Rotinas::wn_modo_mes = modo;
    Rotinas::wn_mes = 0;
    Rotinas::wn_ano = 1999;
    modal.onNext([&](QDialog *d) {
        if (!escolha.isEmpty())
            clica(opcao(d, escolha.toLatin1().constData()));
        // The key must land on a month or year option. If the focus were on "Confirma", Enter
        // would press that button and the test would prove nothing about the options.
        QVERIFY(qobject_cast<QRadioButton *>(d->focusWidget()));
        // The Enter of the numeric keypad arrives with KeypadModifier, unlike Return, so both
        // forms are sent as a keyboard would send them.
        QTest::keyClick(d->focusWidget(), Qt::Key(tecla), tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    });
    frmMes w;
    QCOMPARE(ui::execModal(&w), int(QDialog::Accepted));
    QCOMPARE(Rotinas::wn_mes, mes);
    QCOMPARE(Rotinas::wn_ano, ano);
}

void TestDialogos::mesCancela_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("mes") << 0;
    QTest::newRow("mes e ano") << 1;
}

// Cancelling sets wn_mes to 0, which tells the caller that no month was chosen, and leaves wn_ano
// as it was. The starting values 5 and 2020 make both effects visible.
void TestDialogos::mesCancela()
{
    QFETCH(int, modo);
    testsupport::FixedToday hoje(QDate(2025, 7, 1));
    testsupport::ModalDriver modal;
    Rotinas::wn_modo_mes = modo;
    Rotinas::wn_mes = 5;
    Rotinas::wn_ano = 2020;
    modal.onNext([](QDialog *d) {
        clica(opcao(d, "optMaio"));
        QVERIFY(opcao(d, "optMaio")->isChecked());
        // The year options exist in both modes but are hidden in mode 0, where a click on them
        // would make no sense.
        if (auto *futuro = d->findChild<QRadioButton *>(QStringLiteral("optFuturo")); futuro->isVisible())
            clica(futuro);
        QTest::mouseClick(child<QAbstractButton>(d, QStringLiteral("cmdCancela")), Qt::LeftButton);
    });
    frmMes w;
    QCOMPARE(ui::execModal(&w), int(QDialog::Rejected));
    QCOMPARE(Rotinas::wn_mes, 0);
    QCOMPARE(Rotinas::wn_ano, 2020);
}

// Closing by the window or by Escape must end as "Cancela" does: result Rejected, month 0, year
// unchanged.
void TestDialogos::mesFechadoSemConfirmar()
{
    testsupport::FixedToday hoje(QDate(2025, 7, 1));
    testsupport::ModalDriver modal;
    Rotinas::wn_modo_mes = 1;
    // A month confirmed earlier must not pass for a new choice.
    Rotinas::wn_mes = 3;
    Rotinas::wn_ano = 2024;
    modal.onNext([](QDialog *d) {
        clica(opcao(d, "optAgosto"));
        QVERIFY(opcao(d, "optAgosto")->isChecked());
        d->close();
    });
    frmMes w;
    QCOMPARE(ui::execModal(&w), int(QDialog::Rejected));
    QCOMPARE(Rotinas::wn_mes, 0);
    QCOMPARE(Rotinas::wn_ano, 2024);

    // Esc is a way out as well.
    Rotinas::wn_mes = 3;
    // wn_mes was put back to 3 just above because the first round left it at 0; otherwise the
    // final check would pass even if Escape did nothing to it.
    modal.onNext([](QDialog *d) {
        QTest::keyClick(opcao(d, "optJulho"), Qt::Key_Escape);
    });
    frmMes w2;
    ui::execModal(&w2);
    QCOMPARE(Rotinas::wn_mes, 0);
}

// Works on a shown dialog directly, without execModal, because it has to count the marked options
// between clicks.
void TestDialogos::mesUmSoSelecionado()
{
    testsupport::FixedToday hoje(QDate(2025, 1, 31));
    Rotinas::wn_modo_mes = 1;
    frmMes w;
    w.show();
    // Clicks are simulated at positions inside the widgets, so the window must be on screen and
    // laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Only the children of the month frame are taken; the year options live in fraAno and would
    // spoil the count of 12.
    const QList<QRadioButton *> meses = child<QGroupBox>(&w, QStringLiteral("Frame1"))->findChildren<QRadioButton *>();
    QCOMPARE(meses.size(), 12);
    // isChecked() adds 1 or 0, so the result is the number of marked months and must be 1 before
    // and after the clicks.
    auto marcados = [&] {
        int n = 0;
        for (QRadioButton *o : meses)
            n += o->isChecked();
        return n;
    };
    QCOMPARE(marcados(), 1);
    QVERIFY(opcao(&w, "optJaneiro")->isChecked());
    clica(opcao(&w, "optJunho"));
    clica(opcao(&w, "optPassado"));
    QCOMPARE(marcados(), 1);
    QVERIFY(opcao(&w, "optJunho")->isChecked());
    QVERIFY(!opcao(&w, "optPresente")->isChecked());
    QTest::mouseClick(child<QAbstractButton>(&w, QStringLiteral("cmdConfirma")), Qt::LeftButton);
    // June is 6, and optPassado is the year before the fixed 2025.
    QCOMPARE(Rotinas::wn_mes, 6);
    QCOMPARE(Rotinas::wn_ano, 2024);
}

// The topic follows the mode: 152 when only the month is asked for, 153 when the year is asked for
// too.
void TestDialogos::mesAjuda_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("topico");
    QTest::newRow("mes") << 0 << 152;
    QTest::newRow("mes e ano") << 1 << 153;
}

void TestDialogos::mesAjuda()
{
    QFETCH(int, modo);
    QFETCH(int, topico);
    testsupport::ModalDriver modal;
    help::setFolder(pastaAjuda());
    Rotinas::wn_modo_mes = modo;
    Rotinas::wn_mes = 4;
    modal.onNext([](QDialog *d) {
        // Asking for help must leave the dialog open and usable, which is why it is confirmed
        // afterwards in the same handler.
        QTest::mouseClick(child<QAbstractButton>(d, QStringLiteral("cmdAjuda")), Qt::LeftButton);
        QVERIFY(d->isVisible());
        QTest::mouseClick(child<QAbstractButton>(d, QStringLiteral("cmdConfirma")), Qt::LeftButton);
    });
    frmMes w;
    ui::execModal(&w);
    QCOMPARE(help::lastRequestedTopic(), topico);
    QCOMPARE(help::shownTopic(), topico);
    if (help::window())
        help::window()->close();
}

// The notes dialog only displays wc_texto_ampliado. The text is 80 numbered lines plus a last one
// without a line end, enough to overflow the box and to recognise its bottom line.
void TestDialogos::ampliaObs()
{
    testsupport::ModalDriver modal;
    QString texto;
    for (int i = 1; i <= 80; ++i)
        texto += QStringLiteral("Linha %1 das observações do cliente\r\n").arg(i);
    texto += QStringLiteral("Última linha");
    Rotinas::wc_texto_ampliado = texto;
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Observações"));
        auto *obs = child<QPlainTextEdit>(d, QStringLiteral("txtObs"));
        QString mostrado = obs->toPlainText();
        // The text box gives its lines back with "\n" alone, so the "\r\n" of the original is
        // converted before comparing.
        QCOMPARE(mostrado, QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Longer than the box: the scroll bar reaches the last line.
        QScrollBar *barra = obs->verticalScrollBar();
        QVERIFY(barra->isVisible());
        QVERIFY(barra->maximum() > 0);
        QTest::keyClick(obs, Qt::Key_End, Qt::ControlModifier);
        barra->setValue(barra->maximum());
        // Looks up the line drawn 5 pixels above the bottom edge. With the bar at its maximum this
        // must be the last line, which proves that no text is cut off below.
        QVERIFY(obs->cursorForPosition(QPoint(5, obs->viewport()->height() - 5)).block().text()
                    .startsWith(QStringLiteral("Última")));
        // Typing, deleting and pasting change nothing.
        obs->setFocus();
        QTest::keyClicks(obs, "xyz");
        QTest::keyClick(obs, Qt::Key_Backspace);
        QTest::keyClick(obs, Qt::Key_Delete);
        QTest::keyClick(obs, Qt::Key_Return);
        // Any accepted key would have altered the text, since the typed letters, the deletions and
        // the line break do not all cancel out.
        QCOMPARE(obs->toPlainText(), mostrado);
        // It can be selected (and so copied).
        obs->selectAll();
        QVERIFY(obs->textCursor().hasSelection());
        QVERIFY(obs->textInteractionFlags() & Qt::TextSelectableByMouse);
        // A disabled box would also refuse typing but could not be selected from, so being
        // read-only has to come without being disabled.
        QVERIFY(obs->isEnabled());
        QTest::mouseClick(child<QAbstractButton>(d, QStringLiteral("cmdCancela")), Qt::LeftButton);
    });
    frmAmpliaObs w;
    ui::execModal(&w);
    QVERIFY(!w.isVisible());
    // If the dialog had not opened, the checks in the handler would simply not have run; a pending
    // count of 0 rules that out.
    QCOMPARE(modal.pending(), 0);
    // Nothing comes back: the caller's text is as it was.
    QCOMPARE(Rotinas::wc_texto_ampliado, texto);
    // Unlike the calendar, this dialog has no help topic field.
    QVERIFY(!w.findChild<QLineEdit *>(QStringLiteral("txtHelp")));
}

void TestDialogos::ampliaObsFechar()
{
    testsupport::ModalDriver modal;
    Rotinas::wc_texto_ampliado = QStringLiteral("Curto");
    modal.onNext([](QDialog *d) {
        // The button is named cmdCancela but reads "Fechar", as there is nothing to cancel.
        QCOMPARE(child<QAbstractButton>(d, QStringLiteral("cmdCancela"))->text(), QStringLiteral("Fechar"));
        QCOMPARE(child<QPlainTextEdit>(d, QStringLiteral("txtObs"))->toPlainText(), QStringLiteral("Curto"));
        d->close();
    });
    frmAmpliaObs w;
    ui::execModal(&w);
    QVERIFY(!w.isVisible());
    QCOMPARE(Rotinas::wc_texto_ampliado, QStringLiteral("Curto"));
}

// Checks that the pages behind the topics used above, 151 for the calendar and 152 and 153 for the
// two month modes, exist under their number. The title and the minimum of 300 characters catch an
// empty or stub page.
void TestDialogos::paginasDeAjuda()
{
    for (int topico : {151, 152, 153}) {
        QFile f(pastaAjuda() + QStringLiteral("/%1.html").arg(topico));
        // Prints the path of the page that could not be opened, since the loop covers three of
        // them.
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains(QStringLiteral("<title>")));
        QVERIFY(html.size() > 300);
    }
}

// Q_OBJECT is used in a class declared in this source file, so the generated .moc has to be
// included after the class.
DALMOR_TEST_MAIN(TestDialogos)
#include "tst_dialogos.moc"
