/*
 * Drives the input boxes, key filters, buttons, data grid and modal boxes with simulated keys,
 * clicks, wheel turns and drags, then compares what they show and hold with expected values.
 * Table-driven tests take their rows from the slot of the same name ending in _data. The grid
 * tests write a small table to a file, open it with a DataControl, tie that to a grid and check
 * that row, scroll position, column widths and file reads stay in step. Tests of focus and
 * painting need a window that has really been exposed, so they show one and wait for it first.
 * Modal tests queue their actions before the call that opens the box, since that call returns only
 * once the box closes.
 */
#include "support.h"

#include "platform/db/datacontrol.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"
#include "platform/widgets/picturebutton.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

using widgets::MaskedBox;

// Qt Test runs each private slot as a test, apart from the _data ones, which it calls first to
// fill the table; the test then runs once for each row. The slots keep no members, so a test can
// be moved, or run alone, without preparing another. What does outlast a test is process-wide: the
// clipboard and the control's read observer.
class TestWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linhaVaziaNaoPareceRegistro();
    void digitsOnly_data();
    void digitsOnly();
    void questionBoxFitsItsTitle();
    void digitsOnlyKeepsEditingKeys();
    void onlyChars_data();
    void onlyChars();
    void amountKeys_data();
    void amountKeys();
    void amountCommaReplacingSelection();
    void amountAndPercentPoint_data();
    void amountAndPercentPoint();
    void filtersInstalledTwiceActOnce();
    void enterMovesNext();
    void enterMovesNextSkipsHiddenAndDisabled();
    void enterDoesNotPressDefaultButton();
    void enterPressesFocusedButton();
    void maskedEmptyDate();
    void maskedTyping_data();
    void maskedTyping();
    void maskedBackspaceLeavesPrompt();
    void maskedSetText_data();
    void maskedSetText();
    void maskedPlate();
    void maskedClickIntoEmptyBox();
    void maskedWithoutMask();
    void maskedEmptyMaskClears();
    void pictureButtonClicks();
    void pictureButtonEnter_data();
    void pictureButtonEnter();
    void twips();
    void gridFollowsControl();
    void gridKeepsTheWidthTheUserSets_data();
    void gridKeepsTheWidthTheUserSets();
    void gridValueUnderTheScrollBarWholeOnHover();
    void gridBehindATabFollowsWhenShown();
    void gridOutOfSightWidensFromItsFirstRows();
    void gridWalkedFasterThanItPaintsShowsItsRows();
    void gridReadsTheRowsItPaintsBeforeItMoves_data();
    void gridReadsTheRowsItPaintsBeforeItMoves();
    void gridThatStaysReadsItsRowsBeforeItPaints();
    void gridEndsMoveTheRowsOnly();
    void comboPair();
    void maxCharsCountsCharacters_data();
    void maxCharsCountsCharacters();
    void maxCharsKeepsLongerStoredText();
    void emptyMask_data();
    void emptyMask();
    void storedValueKeptUntilEdited_data();
    void storedValueKeptUntilEdited();
    void singleFigureKeptUntilEdited();
    void focusFieldBringsTabForward();
    void pictureButtonShowsFocus();
    void modalOpensCentredOnOwner();
};

namespace {
// A shown window with a row of boxes, for the focus to walk through.
struct Form {
    // The boxes are children of the window and are deleted with it; the list only borrows the
    // pointers.
    QWidget window;
    QList<QLineEdit *> boxes;
    // n must be at least 1, because the first box gets the focus. Tab order follows the order of
    // creation, so boxes[i + 1] is the field after boxes[i], and the Enter tests count on that.
    explicit Form(int n = 3)
    {
        auto *layout = new QVBoxLayout(&window);
        for (int i = 0; i < n; ++i) {
            auto *b = new QLineEdit(&window);
            b->setObjectName(QStringLiteral("txt%1").arg(i));
            layout->addWidget(b);
            boxes.append(b);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Focus takes effect only in the active window. Activation may arrive a little later,
        // which is why the tests wait with QTRY_COMPARE before they send the first Enter.
        QApplication::setActiveWindow(&window);
        boxes.first()->setFocus();
    }
};

// A list of table t (codigo, nome) in a grid on a tab behind another, the
// window shown.
struct GradeAtras {
    // Declared first and so destroyed last: the tab widget deletes the grid while the control the
    // grid is tied to still exists.
    db::DataControl dta;
    QTabWidget abas;
    // Created without a parent; addTab in abre() hands it to the tab widget, which then owns it.
    widgets::DataGrid *grid = new widgets::DataGrid;
    // Gives up with false at the first step that fails, so callers check the result before they
    // touch the grid. The list is read before the grid is tied to it, so the grid starts with its
    // rows there.
    bool abre(const QString &file, const QSize &tamanho)
    {
        if (!dta.setDatabaseName(file))
            return false;
        dta.setRecordSource(QStringLiteral("select codigo, nome from t order by codigo"));
        if (!dta.refresh())
            return false;
        grid->setDataControl(&dta);
        // The first page added becomes the current one. That leaves the grid, at index 1, out of
        // sight until a test calls setCurrentIndex(1).
        abas.addTab(new QWidget, QStringLiteral("frente"));
        abas.addTab(grid, QStringLiteral("grade"));
        abas.resize(tamanho);
        abas.show();
        return QTest::qWaitForWindowExposed(&abas);
    }
};

} // namespace

void TestWidgets::digitsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits") << "0123456789" << "0123456789";
    QTest::newRow("letters dropped") << "a1b2c3" << "123";
    QTest::newRow("punctuation dropped") << "12.345,6-7 /8" << "12345678";
}

void TestWidgets::digitsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QLineEdit box;
    widgets::digitsOnly(&box);
    // keyClicks sends a press and a release for each character, so the filter judges every one
    // separately, as with real typing.
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.text(), expected);
    // Keys beyond Latin-1 typing reach the box as text as well.
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QStringLiteral("ç"), Qt::NoModifier);
    // This is an Arabic-Indic three, which Unicode counts as a decimal digit. The text stays as it
    // was only if the filter compares with 0 to 9 and does not ask QChar::isDigit.
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QStringLiteral("٣"), Qt::NoModifier);
    QCOMPARE(box.text(), expected);
}

// Editing keys must get through the filter, and digits must go in at the cursor. Trace: 12345,
// Backspace gives 1234, Home and Delete give 234, Right and 9 give 2934; then one step left of the
// end, x is dropped and 7 goes in before the 4, giving 29374.
void TestWidgets::digitsOnlyKeepsEditingKeys()
{
    QLineEdit box;
    widgets::digitsOnly(&box);
    QTest::keyClicks(&box, "12345");
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("1234"));
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Delete);
    QCOMPARE(box.text(), QStringLiteral("234"));
    QTest::keyClick(&box, Qt::Key_Right);
    QTest::keyClicks(&box, "9");
    QCOMPARE(box.text(), QStringLiteral("2934"));
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClicks(&box, "x7");
    QCOMPARE(box.text(), QStringLiteral("29374"));
}

void TestWidgets::onlyChars_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cep") << "" << "80010-123" << "80010-123";
    // Of the typed keys 8 0 0 1 0 - 1 2 remain; the letters, the point and the blank go, and the
    // dash stays because it is in the allowed set.
    QTest::newRow("others dropped") << "" << "8a0.01 0-x12" << "80010-12";
    // A stored text with other characters stays editable: each key is
    // judged alone, never the whole text.
    QTest::newRow("stored text kept") << "CEP 8" << "0a-1" << "CEP 80-1";
}

void TestWidgets::onlyChars()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QLineEdit box;
    widgets::onlyChars(&box, QStringLiteral("0123456789-"));
    box.setText(stored);
    box.end(false);
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.text(), expected);
    // Backspace is not in the allowed set, yet it must still work, so the filter may only hold
    // back keys that would put a character in.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), expected.chopped(1));
}

void TestWidgets::amountKeys_data()
{
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << false << "1500" << "1500";
    QTest::newRow("comma") << false << "1500,75" << "1500,75";
    QTest::newRow("thousand point") << false << "1.500,75" << "1.500,75";
    // The first comma stays where it was typed and the later one is ignored, so the 0 joins the
    // decimals: 1,5 then 1,50.
    QTest::newRow("second comma dropped") << false << "1,5,0" << "1,50";
    QTest::newRow("point after comma dropped") << false << "1,5.0" << "1,50";
    // With negative false the minus is dropped like the letters, the dollar sign and the blank.
    QTest::newRow("letters and signs dropped") << false << "R$ -12a,3" << "12,3";
    QTest::newRow("leading comma") << false << ",5" << ",5";
    QTest::newRow("signed") << true << "-12,5" << "-12,5";
    // Both minus signs come after a figure, so neither is taken and 12 is left.
    QTest::newRow("minus only first") << true << "1-2-" << "12";
}

void TestWidgets::amountKeys()
{
    QFETCH(bool, negative);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // The text is the caption that the refusal messages quote, 2 is the number of decimals and the
    // last argument allows a leading minus.
    widgets::AmountBox box(nullptr, QStringLiteral("Valor"), 2, negative);
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.text(), expected);
}

// The one-comma rule must look at the text as it will be after the key: a comma inside the
// selection is about to go and does not count, while one outside it does.
void TestWidgets::amountCommaReplacingSelection()
{
    widgets::AmountBox box(nullptr, QStringLiteral("Valor"));
    QTest::keyClicks(&box, "12,50");
    // Backspace takes the comma away, and a new one may come.
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClick(&box, Qt::Key_Left);
    // Two steps left of the end of 12,50 the cursor stands at position 3, just behind the comma,
    // so this Backspace removes the comma and leaves the cursor between 2 and 5.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("1250"));
    QTest::keyClicks(&box, ",");
    QCOMPARE(box.text(), QStringLiteral("12,50"));
    // Typing over a selection that holds the comma replaces it.
    box.setSelection(1, 3); // "2,5"
    QTest::keyClicks(&box, ",");
    QCOMPARE(box.text(), QStringLiteral("1,0"));
    // A selection without the comma keeps it the only one.
    box.setSelection(0, 1);
    // Only the 1 is selected and the comma stays outside, so the key is refused whole: the
    // selected 1 must not be deleted either.
    QTest::keyClicks(&box, ",");
    QCOMPARE(box.text(), QStringLiteral("1,0"));
}

// units is the value as a whole number of the smallest decimal place: 12,5 with two places is
// 1250, and 1,500 with four places is 15000. A row with -1 expects the box to refuse the text when
// it is read, even though the text may well be shown.
void TestWidgets::amountAndPercentPoint_data()
{
    QTest::addColumn<bool>("percent");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown"); // as typed; a paste is shown whole
    QTest::addColumn<qint64>("units"); // -1: refused
    // In a percentage "." is the decimal comma while there is none.
    QTest::newRow("percent 12.5 typed") << true << 2 << false << "12.5" << "12,5" << 1250LL;
    QTest::newRow("percent 12.5 pasted") << true << 2 << true << "12.5" << "12.5" << 1250LL;
    QTest::newRow("percent 1.500 typed, 4 places") << true << 4 << false << "1.500" << "1,500" << 15000LL;
    QTest::newRow("percent 1.500 pasted, 4 places") << true << 4 << true << "1.500" << "1.500" << 15000LL;
    // Read as a decimal comma, the point leaves three decimals where the box has two, so the value
    // is refused rather than rounded.
    QTest::newRow("percent 1.500 pasted, 2 places") << true << 2 << true << "1.500" << "1.500" << -1LL;
    QTest::newRow("percent point after comma dropped") << true << 2 << false << "12,5." << "12,5" << 1250LL;
    QTest::newRow("percent second point dropped") << true << 2 << false << "1.2.5" << "1,25" << 125LL;
    QTest::newRow("percent two points pasted") << true << 2 << true << "1.2.5" << "1.2.5" << -1LL;
    QTest::newRow("percent comma") << true << 2 << false << "7,25" << "7,25" << 725LL;
    // In an amount it is a thousands point, and an amount has a ceiling.
    QTest::newRow("amount 1.500 typed") << false << 2 << false << "1.500" << "1.500" << 150000LL;
    // A thousands point must have three figures after it. Here there is one, so the text is
    // refused and not guessed to mean 12,5.
    QTest::newRow("amount 12.5 pasted") << false << 2 << true << "12.5" << "12.5" << -1LL;
    QTest::newRow("amount largest typed") << false << 2 << false << "9.999.999.999,99" << "9.999.999.999,99"
                                          << 999999999999LL;
    QTest::newRow("amount above typed") << false << 2 << false << "10.000.000.000,00" << "10.000.000.000,00" << -1LL;
    QTest::newRow("amount far above typed") << false << 2 << false << "999.999.999.999,00" << "999.999.999.999,00"
                                            << -1LL;
    QTest::newRow("amount above pasted") << false << 2 << true << "R$ 10.000.000.000" << "R$ 10.000.000.000" << -1LL;
}

void TestWidgets::amountAndPercentPoint()
{
    QFETCH(bool, percent);
    QFETCH(int, decimals);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(qint64, units);
    // Both ways give a box without a parent, so the unique_ptr is its only owner.
    std::unique_ptr<widgets::AmountBox> box(percent ? widgets::AmountBox::percent(nullptr, QStringLiteral("Taxa"), decimals)
                                                    : new widgets::AmountBox(nullptr, QStringLiteral("Valor"), decimals));
    if (paste) {
        // A paste brings the whole text in one event and leaves it as it was, so the point is not
        // turned into a comma on screen; the value must still be worked out from it.
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(box.get(), input);
    }
    QCOMPARE(box->text(), shown);
    // An empty optional becomes -1, which no accepted row of the table uses, so one comparison
    // covers both outcomes.
    QCOMPARE(box->accepted().value_or(-1), units);
    qint64 read = 0;
    // Set up before read(), so the message that a refused value brings is caught here and can be
    // compared.
    testsupport::MessageRecorder rec;
    // read() must agree with accepted(): true with the same units, or false with exactly one
    // message.
    QCOMPARE(box->read(&read), units >= 0);
    if (units >= 0) {
        QCOMPARE(read, units);
        QCOMPARE(rec.texts(), QStringList());
    } else if (box->units() && !percent) {
        // units() has a value, so the text is a proper number; it was refused only for being above
        // the ceiling, and the message names that limit.
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("O valor de \"Valor\" não pode passar de R$ 9.999.999.999,99.")});
    } else {
        // Here the text is no usable number, or the box is a percentage. The message shown must be
        // the very text of refusal(), with the field's caption in it.
        QCOMPARE(rec.texts(), QStringList{box->refusal()});
        QVERIFY(box->refusal().contains(percent ? QStringLiteral("\"Taxa\"") : QStringLiteral("\"Valor\"")));
    }
}

void TestWidgets::filtersInstalledTwiceActOnce()
{
    Form f;
    widgets::enterMovesNext(f.boxes[0]);
    widgets::enterMovesNext(f.boxes[0]);
    widgets::digitsOnly(f.boxes[0]);
    widgets::digitsOnly(f.boxes[0]);
    // Keys sent straight to the box need no focus, but the Enter step below does, so the focus is
    // set again and waited for.
    QTest::keyClicks(f.boxes[0], "1a2");
    QCOMPARE(f.boxes[0]->text(), QStringLiteral("12"));
    // Installed twice, Enter would move two fields on.
    f.boxes[0]->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.boxes[0]);
    QTest::keyClick(f.boxes[0], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.boxes[1]);
}

// After the first wait the focus is compared at once, without QTRY: in an active window the filter
// must have moved it by the time the key event returns.
void TestWidgets::enterMovesNext()
{
    Form f;
    for (QLineEdit *b : f.boxes)
        widgets::enterMovesNext(b);
    QTRY_COMPARE(QApplication::focusWidget(), f.boxes[0]);
    QTest::keyClick(f.boxes[0], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.boxes[1]);
    // The keypad's Enter is a key code of its own, Key_Enter, not Key_Return, so a filter that
    // knows only one of them would fail here.
    QTest::keyClick(f.boxes[1], Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), f.boxes[2]);
    // The last field wraps round to the first, as Tab does.
    QTest::keyClick(f.boxes[2], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.boxes[0]);
    // Other keys still type.
    QTest::keyClicks(f.boxes[0], "abc");
    QCOMPARE(f.boxes[0]->text(), QStringLiteral("abc"));
}

void TestWidgets::enterMovesNextSkipsHiddenAndDisabled()
{
    Form f(4);
    widgets::enterMovesNext(f.boxes[0]);
    // Event filters run last installed first, so the digit filter sees Enter before the one that
    // moves on and must let it pass.
    widgets::digitsOnly(f.boxes[0]);
    f.boxes[1]->hide();
    f.boxes[2]->setEnabled(false);
    QTRY_COMPARE(QApplication::focusWidget(), f.boxes[0]);
    QTest::keyClick(f.boxes[0], Qt::Key_Return);
    // From box 0 the focus passes over the hidden box 1 and the disabled box 2 and lands on box 3.
    QCOMPARE(QApplication::focusWidget(), f.boxes[3]);
    // A box without the filter keeps Enter to itself.
    QSignalSpy pressed(f.boxes[3], &QLineEdit::returnPressed);
    QTest::keyClick(f.boxes[3], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.boxes[3]);
    // returnPressed comes from the line edit itself, so one signal shows that the key reached the
    // box and was not taken on the way.
    QCOMPARE(pressed.count(), 1);
}

// A line edit leaves Enter unhandled, so it would go on to the QDialog, which clicks its default
// button. The filter has to consume the key as well as move the focus.
void TestWidgets::enterDoesNotPressDefaultButton()
{
    QDialog d;
    auto *layout = new QVBoxLayout(&d);
    auto *a = new QLineEdit(&d);
    auto *b = new QLineEdit(&d);
    auto *ok = new QPushButton(QStringLiteral("OK"), &d);
    ok->setDefault(true);
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(ok);
    widgets::enterMovesNext(a);
    QSignalSpy clicked(ok, &QPushButton::clicked);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QApplication::setActiveWindow(&d);
    a->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), a);
    QTest::keyClick(a, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), b);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(d.isVisible());
}

// Enter presses the focused button, once even when installed twice, and
// never the dialog's default one; Ctrl+Enter and a disabled button press
// nothing.
void TestWidgets::enterPressesFocusedButton()
{
    QDialog d;
    auto *layout = new QVBoxLayout(&d);
    auto *b = new QPushButton(QStringLiteral("Confirma"), &d);
    auto *ok = new QPushButton(QStringLiteral("OK"), &d);
    ok->setDefault(true);
    // Buttons in a dialog are auto-default, and a focused one would then be pressed by QDialog
    // itself. With that off, a click can only come from enterPresses.
    b->setAutoDefault(false); // as the program's buttons are made
    layout->addWidget(b);
    layout->addWidget(ok);
    widgets::enterPresses(b);
    widgets::enterPresses(b);
    QSignalSpy pressed(b, &QPushButton::clicked);
    QSignalSpy padrao(ok, &QPushButton::clicked);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QApplication::setActiveWindow(&d);
    b->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Return);
    QCOMPARE(pressed.count(), 1);
    QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(pressed.count(), 2);
    QTest::keyClick(b, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(pressed.count(), 2);
    b->setEnabled(false);
    QTest::keyClick(b, Qt::Key_Return);
    QCOMPARE(pressed.count(), 2);
    // A key that a disabled button does not take would travel on to the dialog and press OK. A
    // count of zero shows that this did not happen for any key above, the one sent to the disabled
    // button included.
    QCOMPARE(padrao.count(), 0);
    QVERIFY(d.isVisible());
}

// An empty date still has ten characters in text(), prompts and slashes together. Whether anything
// was entered must therefore be asked of isEmpty() or clipText(), never judged from the length of
// text().
void TestWidgets::maskedEmptyDate()
{
    MaskedBox box;
    box.setMask(QStringLiteral("##/##/####"));
    QCOMPARE(box.text(), QStringLiteral("__/__/____"));
    QCOMPARE(box.maskedText(), QStringLiteral("__/__/____"));
    QCOMPARE(box.clipText(), QString());
    QVERIFY(box.isEmpty());
    // Through the base class as well the box shows its prompts.
    QCOMPARE(static_cast<QLineEdit &>(box).displayText(), QStringLiteral("__/__/____"));
}

void TestWidgets::maskedTyping_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date whole") << "##/##/####" << "12031980" << "12/03/1980";
    QTest::newRow("date half") << "##/##/####" << "1203" << "12/03/____";
    QTest::newRow("date letters dropped") << "##/##/####" << "1a2b0c3" << "12/03/____";
    // A typed slash is taken as the one the mask already shows, so typing with or without
    // separators ends in the same text.
    QTest::newRow("date typed slashes") << "##/##/####" << "12/03/1980" << "12/03/1980";
    // The date has eight places; the ninth digit finds none free and is dropped without moving the
    // others.
    QTest::newRow("date too long") << "##/##/####" << "120319801" << "12/03/1980";
    QTest::newRow("cpf") << "###.###.###-##" << "12345678909" << "123.456.789-09";
    QTest::newRow("cnpj") << "##.###.###/####-##" << "12345678000195" << "12.345.678/0001-95";
    // Places not yet filled keep their prompt and the separators stand from the start, so the text
    // has its full length at every stage.
    QTest::newRow("cnpj half") << "##.###.###/####-##" << "1234" << "12.34_.___/____-__";
    QTest::newRow("cep") << "#####-###" << "01310100" << "01310-100";
}

void TestWidgets::maskedTyping()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    MaskedBox box(mask);
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.text(), expected);
}

// Removing a character puts the prompt back in its place instead of pulling the later ones left,
// and the separators cannot be deleted.
void TestWidgets::maskedBackspaceLeavesPrompt()
{
    MaskedBox box(QStringLiteral("##/##/####"));
    QTest::keyClicks(&box, "12031980");
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("12/03/198_"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    // Five Backspaces have taken 0, 8, 9, 1 and then the 3 of the month: the last one steps over
    // the slash and removes a digit in the same keystroke.
    QCOMPARE(box.text(), QStringLiteral("12/0_/____"));
    box.selectAll();
    // Deleting the whole selection empties the places only; the slashes stay and the box counts as
    // empty.
    QTest::keyClick(&box, Qt::Key_Delete);
    QCOMPARE(box.text(), QStringLiteral("__/__/____"));
    QVERIFY(box.isEmpty());
}

void TestWidgets::maskedSetText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << "##/##/####" << "12/03/1980" << "12/03/1980";
    QTest::newRow("date digits") << "##/##/####" << "12031980" << "12/03/1980";
    QTest::newRow("empty") << "##/##/####" << "" << "__/__/____";
    QTest::newRow("empty mask text") << "##/##/####" << "__/__/____" << "__/__/____";
    // The prompts hold the gap open, so the year stays in its own places and does not slide into
    // the month.
    QTest::newRow("half with prompts") << "##/##/####" << "12/__/1980" << "12/__/1980";
    QTest::newRow("cpf") << "###.###.###-##" << "123.456.789-09" << "123.456.789-09";
    QTest::newRow("cep") << "#####-###" << "01310-100" << "01310-100";
}

void TestWidgets::maskedSetText()
{
    QFETCH(QString, mask);
    QFETCH(QString, given);
    QFETCH(QString, expected);
    MaskedBox box(mask);
    // Fourteen ones are more than any of these masks has places, the longest having eleven, so
    // every place is full before the second setText. A character left over from the first would
    // show in the comparison.
    box.setText(QStringLiteral("11111111111111"));
    box.setText(given);
    QCOMPARE(box.text(), expected);
    QCOMPARE(box.maskedText(), expected);
}

void TestWidgets::maskedPlate()
{
    // The question marks are escaped because two of them followed by a dash form a trigraph in
    // C++. The > takes up no place; it turns the letters after it into capitals.
    MaskedBox box(QStringLiteral(">\?\?\?-####"));
    // Without prompts text() leaves out the separators too, giving ABC1234, while maskedText()
    // still gives the box as it looks.
    box.setPromptInclude(false);
    QCOMPARE(box.text(), QString());
    QCOMPARE(box.maskedText(), QStringLiteral("___-____"));
    // Each key is tested against its own place: the 1 is dropped where a letter is due, the x
    // where a digit is due, and the dash only matches the one in the mask.
    QTest::keyClicks(&box, "a1bc-12x34");
    QCOMPARE(box.maskedText(), QStringLiteral("ABC-1234"));
    QCOMPARE(box.text(), QStringLiteral("ABC1234"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("ABC123"));
    box.setText(QStringLiteral("xyz-9876"));
    QCOMPARE(box.text(), QStringLiteral("XYZ9876"));
    // Text given without its separator must fill the same places as text with it, since text()
    // itself returns it that way here.
    box.setText(QStringLiteral("XYZ9876"));
    QCOMPARE(box.maskedText(), QStringLiteral("XYZ-9876"));
    box.setText(QString());
    QCOMPARE(box.text(), QString());
}

void TestWidgets::maskedClickIntoEmptyBox()
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *other = new QLineEdit(&w);
    auto *box = new MaskedBox(QStringLiteral("##/##/####"), &w);
    // Wide enough that a click 5 pixels from the right edge falls well past the ten characters of
    // the mask.
    box->setMinimumWidth(300);
    layout->addWidget(other);
    layout->addWidget(box);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    other->setFocus();
    // Clicked far right of its prompts, an empty box still types from the start.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(box, "0102");
    QCOMPARE(box->text(), QStringLiteral("01/02/____"));
}

// With no mask set the box acts as a plain line edit: blanks, letters and commas are kept, and
// there are no prompts.
void TestWidgets::maskedWithoutMask()
{
    MaskedBox box;
    QTest::keyClicks(&box, "livre 1,5");
    QCOMPARE(box.text(), QStringLiteral("livre 1,5"));
    box.setText(QStringLiteral("abc"));
    QCOMPARE(box.text(), QStringLiteral("abc"));
}

void TestWidgets::maskedEmptyMaskClears()
{
    // The old forms cleared a box by taking its mask off and putting it back.
    MaskedBox box(QStringLiteral("##/##/####"));
    box.setText(QStringLiteral("01/02/2003"));
    box.setMask(QString());
    // Taking the mask off must also drop the entry. If it stayed as plain text, the mask set next
    // would fill itself with the old date.
    QCOMPARE(box.text(), QString());
    box.setMask(QStringLiteral("##/##/####"));
    QCOMPARE(box.text(), QStringLiteral("__/__/____"));
}

void TestWidgets::pictureButtonClicks()
{
    widgets::PictureButton b(QIcon(), QStringLiteral("Confirma"));
    QSignalSpy clicked(&b, &QAbstractButton::clicked);
    // The button is never shown and so has no laid-out size; mouseClick aims at its centre and
    // needs a real area to hit.
    b.resize(57, 57);
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(b.text(), QStringLiteral("Confirma"));
    QCOMPARE(b.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

// Keys and modifiers are stored as int, a type the test table knows without registration, and are
// cast back where the key is sent. The Ctrl and disabled rows expect no click.
void TestWidgets::pictureButtonEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true << 1;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << 0;
    QTest::newRow("disabled") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 0;
}

void TestWidgets::pictureButtonEnter()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);
    QDialog form;
    auto *b = new widgets::PictureButton(QIcon(), QStringLiteral("Cancela"), &form);
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    QSignalSpy rejected(&form, &QDialog::rejected);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    b->setFocus();
    // Disabled only after taking the focus; the key is sent to the button directly, so it arrives
    // even when the focus has moved away.
    b->setEnabled(enabled);
    QTest::keyClick(b, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), clicks);
    // The key stops at the button: the form sees no Enter of its own.
    QCOMPARE(rejected.count(), 0);
}

void TestWidgets::twips()
{
    // There are 1440 twips to an inch and 96 pixels to an inch here, so 15 twips make one pixel:
    // 855 / 15 = 57.
    QCOMPARE(widgets::twipsToPixels(15), 1);
    QCOMPARE(widgets::twipsToPixels(855), 57);
    QCOMPARE(widgets::twipsToPixels(1440), 96);
    QCOMPARE(widgets::twipsToPixels(0), 0);
}

void TestWidgets::gridFollowsControl()
{
    testsupport::ProgramFolder folder;
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text, cidade text, obs text)"));
    for (int i = 1; i <= 5; ++i)
        folder.exec(QStringLiteral("insert into t (nome, cidade, obs) values (?, ?, ?)"),
                    {QStringLiteral("Nome %1").arg(i), QStringLiteral("Cidade %1").arg(i), QStringLiteral("x")});
    db::DataControl dta;
    QVERIFY(dta.setDatabaseName(folder.dataFile()));
    dta.setRecordSource(QStringLiteral("select nome, cidade, codigo, obs from t order by codigo"));
    QVERIFY2(dta.refresh(), qPrintable(dta.lastError()));

    widgets::DataGrid grid;
    grid.setDataControl(&dta);
    // Two widths for four columns: 3000 and 1500 twips become 200 and 100 pixels, and the columns
    // left without a width are hidden.
    grid.setColumnWidthsTwips({3000, 1500});
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.columnWidth(0), 200);
    QCOMPARE(grid.columnWidth(1), 100);
    QVERIFY(!grid.isColumnHidden(1));
    QVERIFY(grid.isColumnHidden(2));
    QVERIFY(grid.isColumnHidden(3));

    // The control moves the grid's row.
    QCOMPARE(grid.currentIndex().row(), 0);
    // Rows and positions count from zero, so the last of five records is row 4. The selection must
    // move with the current row and not grow, hence the check for a single selected row.
    dta.moveLast();
    QCOMPARE(grid.currentIndex().row(), 4);
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);

    // A click on a row moves the control.
    const QRect cell = grid.visualRect(grid.model()->index(2, 1));
    // The click falls in column 1, but the whole row is what counts: row 2 is the third record,
    // Nome 3.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(dta.text(QStringLiteral("nome")), QStringLiteral("Nome 3"));
    QCOMPARE(grid.selectionModel()->selectedRows().value(0).row(), 2);

    // Read-only.
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    QSignalSpy activated(&grid, &widgets::DataGrid::rowActivated);
    // The spy is created after the single click above, so it counts the double click alone, which
    // must give one signal with the row as its argument although it is made up of several presses.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), 2);
    QCOMPARE(dta.text(QStringLiteral("nome")), QStringLiteral("Nome 3"));
}

// The window asks for 600 twips, or 40 pixels, for each column, and the grid may widen them from
// there. The widths here are what the user drags to, in either way of laying out.
void TestWidgets::gridKeepsTheWidthTheUserSets_data()
{
    QTest::addColumn<bool>("atLeastContents"); // how the window lays the columns out
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("width");
    QTest::newRow("narrowed, twips") << false << 0 << 60;
    QTest::newRow("narrowed, contents") << true << 0 << 60;
    QTest::newRow("widened, twips") << false << 1 << 260;
    QTest::newRow("narrowed second, contents") << true << 1 << 40;
}

// A width the user drags stays: the spare room, a wider view and the list
// read again (the window laying its columns out anew) leave it as set.
void TestWidgets::gridKeepsTheWidthTheUserSets()
{
    QFETCH(bool, atLeastContents);
    QFETCH(int, column);
    QFETCH(int, width);
    testsupport::ProgramFolder folder;
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text, cidade text)"));
    for (int i = 1; i <= 5; ++i)
        folder.exec(QStringLiteral("insert into t (nome, cidade) values (?, ?)"),
                    {QStringLiteral("Um nome comprido de cliente %1").arg(i), QStringLiteral("Uma cidade comprida %1").arg(i)});
    db::DataControl dta;
    QVERIFY(dta.setDatabaseName(folder.dataFile()));
    dta.setRecordSource(QStringLiteral("select nome, cidade from t order by codigo"));
    QVERIFY(dta.refresh());
    widgets::DataGrid grid;
    grid.setDataControl(&dta);
    auto layOut = [&] {
        if (atLeastContents)
            grid.setColumnWidthsTwipsAtLeastContents({600, 600});
        else
            grid.setColumnWidthsTwips({600, 600});
    };
    // Plays the part of the window, which lays out its columns anew after every reading. The first
    // reading came before this connection, so layOut() is also called once by hand; from then on
    // each refresh() asks for 600 twips again.
    QObject::connect(&dta, &db::DataControl::reloaded, &grid, layOut);
    layOut();
    grid.resize(700, 250);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The user drags the section's edge.
    QHeaderView *header = grid.horizontalHeader();
    // The header takes a press on a section's last pixel as the start of a resize. Pressed further
    // inside, the same drag would not change the width.
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    // Negative when narrowing: from 200 to 60 it is -140, and the two moves below go to edge - 70
    // and edge - 140.
    const int grow = width - header->sectionSize(column);
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    for (const int x : {edge + grow / 2, edge + grow}) {
        // Built by hand so that it carries the left button as held down, which is what makes the
        // header treat the move as a drag.
        QMouseEvent move(QEvent::MouseMove, QPoint(x, y), header->viewport()->mapToGlobal(QPoint(x, y)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(header->viewport(), &move);
    }
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + grow, y));
    QCOMPARE(grid.columnWidth(column), width);
    grid.resize(900, 250);
    QTRY_VERIFY(grid.viewport()->width() > 800);
    QCOMPARE(grid.columnWidth(column), width);
    grid.resize(500, 250);
    QCOMPARE(grid.columnWidth(column), width);
    // This refresh emits reloaded and so runs layOut, which asks for 40 pixels again; the user's
    // width must win over it.
    QVERIFY(dta.refresh());
    QCOMPARE(grid.columnWidth(column), width);
    // The other column still takes the room left, as far as it needs.
    const int other = 1 - column;
    // Its texts are longer than 40 pixels, so a width above that shows the column still grows, and
    // only the dragged one is fixed. 1 - column picks the other of the two.
    QVERIFY(grid.columnWidth(other) > widgets::twipsToPixels(600));
}

// A column running past the view's edge (under the scroll bar): a value
// that fits the column but not the part in view shows whole on hover.
void TestWidgets::gridValueUnderTheScrollBarWholeOnHover()
{
    testsupport::ProgramFolder folder;
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text)"));
    const QString nome = QStringLiteral("MARIA DOS SANTOS VALENTE DA SAMPAIO DOS AGUIAR");
    for (int i = 0; i < 40; ++i)
        folder.exec(QStringLiteral("insert into t (nome) values (?)"), {nome});
    db::DataControl dta;
    QVERIFY(dta.setDatabaseName(folder.dataFile()));
    dta.setRecordSource(QStringLiteral("select nome from t order by codigo"));
    QVERIFY(dta.refresh());
    widgets::DataGrid grid;
    grid.setDataControl(&dta);
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    const QModelIndex cell = grid.model()->index(0, 0);
    // The value's own width plus 4: it fits the column, so nothing is cut short by the column
    // itself. The check below makes sure that the column runs past the view, without which the
    // case would not be tested.
    grid.setColumnWidth(0, grid.sizeHintForIndex(cell).width() + 4);
    const QRect rect = grid.visualRect(cell);
    QVERIFY(rect.right() > grid.viewport()->rect().right());
    // Half way across the visible part, so the point lies on the cell and inside the view.
    const QPoint at(grid.viewport()->width() / 2, rect.center().y());
    QCOMPARE(testsupport::dicaEm(&grid, at), nome);
}

// A grid on a tab out of sight takes up its list's row when its tab comes
// forward, also after the list was read again meanwhile.
void TestWidgets::gridBehindATabFollowsWhenShown()
{
    testsupport::ProgramFolder folder;
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text)"));
    for (int i = 1; i <= 40; ++i)
        folder.exec(QStringLiteral("insert into t (nome) values (?)"), {QStringLiteral("Nome %1").arg(i, 2, 10, QChar('0'))});
    GradeAtras g;
    QVERIFY(g.abre(folder.dataFile(), {400, 200}));
    db::DataControl &dta = g.dta;
    widgets::DataGrid *grid = g.grid;
    QTabWidget &abas = g.abas;
    dta.moveLast();
    QVERIFY(dta.refresh());
    // The position counts from zero. The list was moved, read again and moved once more while the
    // grid was hidden, so the grid must take the latest position and not one it noted earlier.
    dta.setAbsolutePosition(37);
    abas.setCurrentIndex(1);
    // Compared without waiting: the grid has to be in step by the time setCurrentIndex returns.
    QCOMPARE(grid->currentIndex().row(), 37);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    // A view 200 pixels high cannot show row 37 from the top, so this also proves that the grid
    // scrolled to it.
    QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(37, 0))));
    // In sight, it follows at once; a click on it moves the list.
    dta.setAbsolutePosition(3);
    QCOMPARE(grid->currentIndex().row(), 3);
    // Stands for a click on column 1; only the row matters to the list.
    grid->setCurrentIndex(grid->model()->index(5, 1));
    QCOMPARE(dta.absolutePosition(), 5);
}

// Fitted to its values while behind another tab, a grid of a long list
// reads no row for it; once in sight it measures the rows it shows, which
// lie in the first page.
void TestWidgets::gridOutOfSightWidensFromItsFirstRows()
{
    testsupport::ProgramFolder folder;
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text)"));
    // One statement makes 3000 rows. Row 3 has a long name among the first ones, and row 2900 a
    // longer one far beyond them, so the column's final width tells which rows were measured.
    folder.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                               "insert into t (nome) select case i when 3 then 'Um nome bem mais comprido que os outros' "
                               "when 2900 then 'Um nome muito mais comprido do que todos os que a grade mostra' "
                               "else 'Nome ' || i end from n"));
    GradeAtras g;
    QVERIFY(g.abre(folder.dataFile(), {600, 300}));
    widgets::DataGrid *grid = g.grid;
    // Created after abre(), so the reads that opened the list are not counted.
    testsupport::PageReads leituras;
    grid->setColumnWidthsTwipsAtLeastContents({600, 600});
    QCOMPARE(leituras.count(), 0);
    g.abas.setCurrentIndex(1);
    QVERIFY2(leituras.count() <= 1, qPrintable(leituras.statements().join(u'\n')));
    const QFontMetrics fm = grid->fontMetrics();
    // Wide enough for row 3 but narrower than row 2900 needs: the width came from the rows in
    // sight, not from the whole list.
    QVERIFY(grid->columnWidth(1) > fm.horizontalAdvance(QStringLiteral("Um nome bem mais comprido que os outros")));
    QVERIFY(grid->columnWidth(1) < fm.horizontalAdvance(QStringLiteral("Um nome muito mais comprido do que todos os que a grade mostra")));
}

// Rows passed before the grid could paint them (a walk down the list in
// one go): once painted, the screen holds the same picture as a grid that
// went straight to the last row.
void TestWidgets::gridWalkedFasterThanItPaintsShowsItsRows()
{
    testsupport::ProgramFolder folder;
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text)"));
    for (int i = 1; i <= 60; ++i)
        folder.exec(QStringLiteral("insert into t (nome) values (?)"), {QStringLiteral("Nome %1").arg(i, 2, 10, QChar('0'))});
    // Builds its own control and grid on each call, so the two pictures share only the file. It
    // gives a null image when the window was never exposed, as QVERIFY cannot be used in a lambda
    // that returns a value.
    auto tela = [&](bool anda) {
        db::DataControl dta;
        dta.setDatabaseName(folder.dataFile());
        dta.setRecordSource(QStringLiteral("select codigo, nome from t order by codigo"));
        dta.refresh();
        widgets::DataGrid grid;
        grid.setDataControl(&dta);
        grid.resize(300, 200);
        grid.show();
        if (!QTest::qWaitForWindowExposed(&grid))
            return QImage();
        // Lets the grid paint its first rows, so that there is an old picture on the screen for
        // the walk to leave traces of.
        QApplication::processEvents();
        if (anda) {
            // Forty-five steps from row 0 end on row 45, the same as the direct jump below. No
            // events are processed in between, so the grid gets no chance to paint on the way.
            for (int i = 0; i < 45; ++i)
                dta.moveNext();
        } else {
            dta.setAbsolutePosition(45);
        }
        QApplication::processEvents();
        // Takes the pixels that are on the screen. QWidget::grab() would paint the grid afresh and
        // so hide anything stale.
        return grid.screen()->grabWindow(grid.winId()).toImage();
    };
    const QImage andando = tela(true);
    const QImage direto = tela(false);
    // Two runs that failed would give equal null images and pass the comparison below.
    QVERIFY(!andando.isNull());
    QCOMPARE(andando, direto);
}

namespace {
// A grid that tells whether its view is painting.
class GradeQuePinta : public widgets::DataGrid {
public:
    GradeQuePinta()
    {
        // Installed after the grid's own filters, it runs before them.
        viewport()->installEventFilter(this);
    }
    // True from the moment the viewport's paint event arrives until the grid has dealt with it, so
    // a read noted meanwhile was made by the painting.
    bool pintando = false;

protected:
    // Sets the flag before passing the event on, so it is already true when the grid starts to
    // handle the paint.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == viewport() && event->type() == QEvent::Paint)
            pintando = true;
        return widgets::DataGrid::eventFilter(watched, event);
    }
    // The scroll area hands viewport events to this method, and the base call does the painting;
    // the flag is cleared only after it returns.
    bool viewportEvent(QEvent *event) override
    {
        const bool handled = widgets::DataGrid::viewportEvent(event);
        if (event->type() == QEvent::Paint)
            pintando = false;
        return handled;
    }
};
} // namespace

// Six ways of moving, each with and without a save from elsewhere, make twelve runs.
void TestWidgets::gridReadsTheRowsItPaintsBeforeItMoves_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("saved"); // another station saves before each move
    for (const char *m : {"Down", "Page Down", "Page Up", "scroll bar page", "wheel", "thumb let go"}) {
        QTest::newRow(m) << QString::fromLatin1(m) << false;
        QTest::addRow("%s, after another station's save", m) << QString::fromLatin1(m) << true;
    }
}

// The rows a move brings into view, the one the view's foot shows in
// part too, are read before the view moves, never inside its paint
// (where no wait cursor or progress can show); and they are the file's.
void TestWidgets::gridReadsTheRowsItPaintsBeforeItMoves()
{
    QFETCH(QString, move);
    QFETCH(bool, saved);
    testsupport::ProgramFolder folder;
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text)"));
    folder.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 700) "
                               "insert into t (nome) select 'Nome ' || i from n"));
    db::DataControl dta;
    QVERIFY(dta.setDatabaseName(folder.dataFile()));
    dta.setRecordSource(QStringLiteral("select codigo, nome from t order by codigo"));
    QVERIFY(dta.refresh());
    GradeQuePinta grid;
    grid.setDataControl(&dta);
    grid.resize(300, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // A view nine rows and a half tall.
    const int rowHeight = grid.verticalHeader()->defaultSectionSize();
    // Outer height less viewport height is what the frame and header take; nine and a half rows
    // are added to that. With rows of 25 pixels the view becomes 225 + 12 = 237 high, and 237 % 25
    // = 12 is what the check below expects.
    grid.resize(300, grid.height() - grid.viewport()->height() + 9 * rowHeight + rowHeight / 2);
    QApplication::processEvents();
    QCOMPARE(grid.viewport()->height() % rowHeight, rowHeight / 2);
    grid.setFocus();
    QStringList paintReads;
    int reads = 0;
    // Static, so it sees the reads of every control in the process. It captures locals by
    // reference and must be gone before they are.
    db::DataControl::setReadObserver([&](const QString &sql, const QVariantList &) {
        ++reads;
        if (grid.pintando)
            paintReads << sql;
    });
    // Runs on every way out, including a failed check, and before the grid and the lists it refers
    // to are destroyed, since it was declared after them.
    const auto stop = qScopeGuard([] { db::DataControl::setReadObserver({}); });
    QScrollBar *bar = grid.verticalScrollBar();
    const auto step = [&] {
        if (move == QLatin1String("Down"))
            QTest::keyClick(&grid, Qt::Key_Down);
        else if (move == QLatin1String("Page Down"))
            QTest::keyClick(&grid, Qt::Key_PageDown);
        else if (move == QLatin1String("Page Up"))
            QTest::keyClick(&grid, Qt::Key_PageUp);
        else if (move == QLatin1String("scroll bar page"))
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        else if (move == QLatin1String("wheel")) {
            const QPoint at = grid.viewport()->rect().center();
            // An angle of -120 is one notch of a common wheel, turned towards the user, which
            // scrolls down.
            QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid.viewport(), &wheel);
        } else if (move == QLatin1String("thumb let go")) {
            // While the slider is down the new position counts as a drag in progress; letting go
            // is what this case is about. The leap is a page of the control's rows less the nine
            // that the view holds whole.
            bar->setSliderDown(true);
            bar->setSliderPosition(bar->sliderPosition() + db::DataControl::pageRows() - 9);
            bar->setSliderDown(false);
        }
        // Lets the repaint happen within the step, so a read made by the paint is noted before the
        // checks that follow.
        QApplication::processEvents();
    };
    const auto rowsOnScreen = [&] {
        QStringList shown;
        // rowAt(height - 1) is the row at the foot, even if only half shown. Below the last record
        // rowAt gives -1 and the loop would add nothing, which the size check in the test loop
        // would catch.
        for (int r = grid.rowAt(0); r >= 0 && r <= grid.rowAt(grid.viewport()->height() - 1); ++r)
            shown << grid.model()->index(r, 1).data().toString();
        return shown;
    };
    const auto fromTheFile = [&] {
        // Goes to the file itself and not through the control, so a row the control kept from
        // before the save shows up as a difference. Ten rows cover the nine and a half in view.
        return testsupport::linhasLidas(
            folder, QStringLiteral("select nome from t order by codigo limit 10 offset %1").arg(grid.rowAt(0)));
    };
    const bool upwards = move == QLatin1String("Page Up");
    if (upwards) {
        dta.moveLast();
        QApplication::processEvents();
    }
    // The move to the end and its paint may have read rows; counting starts with the first step.
    reads = 0;
    paintReads.clear();
    // Ends at row 0 going up or at row 699, the last of 700, going down. Down advances a row at a
    // time, so the limit of 240 ends that case. A save renames codes from top - 20 to top + 90,
    // say 80 to 190 with row 100 on top, and adds one more + each time, so an old copy never
    // matches.
    for (int i = 0; i < 240 && (upwards ? grid.rowAt(0) > 0 : grid.rowAt(grid.viewport()->height() - 1) < 699); ++i) {
        // The rows shown and those the move brings, renamed elsewhere.
        if (saved)
            folder.exec(QStringLiteral("update t set nome = nome || '+' where codigo between ? and ?"),
                        {grid.rowAt(0) - 20, grid.rowAt(0) + 90});
        step();
        const QStringList shown = rowsOnScreen();
        QVERIFY(shown.size() >= 9);
        // At the end of the list fewer rows may be in view than were read from the file, so the
        // file's list is cut to the same length.
        QCOMPARE(shown, fromTheFile().mid(0, shown.size()));
    }
    // Without this, an observer that was never called would also leave paintReads empty and the
    // test would prove nothing.
    QVERIFY(reads > 0);
    QCOMPARE(paintReads, QStringList());
}

// Ctrl+End on the last row with the view scrolled away from it: the view
// stays, and after another station's save its rows are read again before
// it paints, not in the paint.
void TestWidgets::gridThatStaysReadsItsRowsBeforeItPaints()
{
    testsupport::ProgramFolder folder;
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text)"));
    folder.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 700) "
                               "insert into t (nome) select 'Nome ' || i from n"));
    db::DataControl dta;
    QVERIFY(dta.setDatabaseName(folder.dataFile()));
    dta.setRecordSource(QStringLiteral("select codigo, nome from t order by codigo"));
    QVERIFY(dta.refresh());
    GradeQuePinta grid;
    grid.setDataControl(&dta);
    grid.resize(300, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    // Scrolling by the bar leaves the current row at the end, so the next Ctrl+End finds no row to
    // move to and the usual reading on a move does not come about by itself.
    grid.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    QCOMPARE(grid.rowAt(0), 0);
    // These codes cover the rows now on screen, so what the grid shows is out of date until it
    // reads them again.
    folder.exec(QStringLiteral("update t set nome = nome || '+' where codigo <= 20"));
    QStringList paintReads;
    bool firstRowRead = false; // by the key, before any paint
    // Tells reads apart by when they happen: inside a paint the statement is kept as a failure,
    // outside it the bound values are searched for 1, the code of the first row shown. Once true,
    // firstRowRead stays true.
    db::DataControl::setReadObserver([&](const QString &sql, const QVariantList &binds) {
        if (grid.pintando)
            paintReads << sql;
        else
            firstRowRead = firstRowRead || std::any_of(binds.begin(), binds.end(), [](const QVariant &v) { return v.toLongLong() == 1; });
    });
    const auto stop = qScopeGuard([] { db::DataControl::setReadObserver({}); });
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    // Checked before the repaint, so the key alone must have caused the read.
    QVERIFY(firstRowRead);
    // repaint() paints at once, inside the call, so any read it needed would already be in the
    // list on the next line.
    grid.viewport()->repaint();
    QCOMPARE(paintReads, QStringList());
    QCOMPARE(grid.rowAt(0), 0);
    QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("Nome 1+"));
}

// Ctrl+End and Ctrl+Home go to the list's last and first rows and leave
// the columns where they are: no column scrolls out of sight.
void TestWidgets::gridEndsMoveTheRowsOnly()
{
    testsupport::ProgramFolder folder;
    folder.exec(QStringLiteral("create table t (codigo integer primary key, nome text, cidade text, vencimento text)"));
    folder.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100) "
                               "insert into t (nome, cidade, vencimento) select 'Nome ' || i, 'Cidade ' || i, '10/02/2027' from n"));
    db::DataControl dta;
    QVERIFY(dta.setDatabaseName(folder.dataFile()));
    dta.setRecordSource(QStringLiteral("select vencimento, nome, cidade, codigo from t order by codigo"));
    QVERIFY(dta.refresh());
    widgets::DataGrid grid;
    grid.setDataControl(&dta);
    grid.setColumnWidthsTwips({1500, 3000, 3000, 1500});
    grid.resize(320, 250); // the last columns out of sight
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    // The widths come to 600 pixels in a window of 320. If the last column were in view already, a
    // sideways scroll could not be noticed.
    QVERIFY(grid.columnViewportPosition(3) + grid.columnWidth(3) > grid.viewport()->width());
    // In a plain table view Ctrl+End goes to the last column as well as the last row and would
    // scroll it into sight; the grid must keep the column.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(grid.currentIndex().row(), 99);
    QCOMPARE(dta.text(QStringLiteral("nome")), QStringLiteral("Nome 100"));
    QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    QCOMPARE(grid.columnAt(0), 0);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(grid.currentIndex().row(), 0);
    QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    // Scrolled sideways by the user, the ends leave it there.
    grid.horizontalScrollBar()->setValue(1);
    const int left = grid.columnAt(0);
    QVERIFY(left > 0);
    // Puts the current cell in a column that is in view, so that keeping it in sight gives no
    // reason to scroll sideways.
    grid.setCurrentIndex(grid.model()->index(0, left));
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(grid.currentIndex().row(), 99);
    QCOMPARE(grid.columnAt(0), left);
}

void TestWidgets::comboPair()
{
    testsupport::ProgramFolder folder;
    folder.exec(QStringLiteral("create table r (codigo integer primary key, nome text)"));
    folder.exec(QStringLiteral("insert into r (codigo, nome) values (7, 'Zeta'), (3, 'Alfa'), (9, 'Beta')"));
    db::DataControl dta;
    QVERIFY(dta.setDatabaseName(folder.dataFile()));
    dta.setRecordSource(QStringLiteral("select * from r order by nome"));
    QVERIFY(dta.refresh());
    QComboBox names, codes;
    // Both lists are filled in the control's order, so one index stands for the same record in
    // each: Alfa 3, Beta 9, Zeta 7.
    widgets::fillComboPair(&names, &codes, &dta, QStringLiteral("nome"), QStringLiteral("codigo"));
    QCOMPARE(names.count(), 3);
    QCOMPARE(names.itemText(0), QStringLiteral("Alfa"));
    QCOMPARE(codes.itemText(0), QStringLiteral("3"));
    names.setCurrentIndex(2);
    // Index 2 is Zeta, whose code is 7. The code is looked up by position, so sorting only one of
    // the boxes would pair names with the wrong codes.
    QCOMPARE(widgets::codeOfChoice(&names, &codes), QStringLiteral("7"));
    names.setCurrentIndex(-1);
    // With nothing chosen the code is an empty string, not the first record's.
    QCOMPARE(widgets::codeOfChoice(&names, &codes), QString());
}

void TestWidgets::maxCharsCountsCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Lies beyond U+FFFF, so a QString holds it as two units. ABC plus this one is four characters
    // but has size 5, which QLineEdit's own maxLength would cut.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("plain") << "ABCDEF" << "ABCD";
    QTest::newRow("emoji at the limit stays whole") << "ABC" + emoji + "D" << "ABC" + emoji;
    QTest::newRow("emoji past the limit is dropped whole") << "ABCD" + emoji << "ABCD";
    QTest::newRow("emojis count one each") << emoji + emoji + emoji + emoji + emoji << emoji + emoji + emoji + emoji;
}

void TestWidgets::maxCharsCountsCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QLineEdit box;
    widgets::maxChars(&box, 4);
    // Typed one character per key, an emoji's two halves in one key.
    for (const char32_t c : typed.toUcs4()) {
        // keyClicks would send the two halves as separate keys, so the event is built by hand with
        // the whole character as its text.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&c, 1));
        QApplication::sendEvent(&box, &key);
    }
    QCOMPARE(box.text(), kept);
    // U+FFFD is what a lone half turns into when text is converted, so its presence would mean a
    // character was split.
    QVERIFY(!box.text().contains(QChar(0xFFFD)));
    box.clear();
    // insert() sends no key event, so the limit must also hold for text that arrives in one piece,
    // cut between characters.
    box.insert(typed); // a paste
    QCOMPARE(box.text(), kept);
}

// The limit holds for what is entered, not for what was stored. Eight characters under a limit of
// 5 stay, Backspace makes them seven, and typing is refused while the text is still over the
// limit.
void TestWidgets::maxCharsKeepsLongerStoredText()
{
    QLineEdit box;
    widgets::maxChars(&box, 5);
    box.setText(QStringLiteral("ABCDEFGH"));
    QCOMPARE(box.text(), QStringLiteral("ABCDEFGH"));
    box.setFocus();
    box.end(false);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("ABCDEFG")); // shortened, not cut to the limit
    QTest::keyClicks(&box, QStringLiteral("XY"));
    QCOMPARE(box.text(), QStringLiteral("ABCDEFG")); // but never lengthened
    widgets::maxChars(&box, 3);
    QCOMPARE(box.text(), QStringLiteral("ABCDEFG")); // a new limit cuts nothing
    QCOMPARE(widgets::charLimit(&box), 3);
}

// A text is blanked only if it has a mask's shape with nothing filled in, whether its places are
// prompts, blanks or a mixture. One character entered, as in 110__-___, keeps the whole text as it
// is.
void TestWidgets::emptyMask_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty date") << "__/__/____" << "";
    QTest::newRow("empty CPF") << "___.___.___-__" << "";
    QTest::newRow("empty CNPJ") << "__.___.___/____-__" << "";
    QTest::newRow("empty CEP") << "_____-___" << "";
    QTest::newRow("CEP") << "11010-000" << "11010-000";
    QTest::newRow("half typed CEP") << "110__-___" << "110__-___";
    QTest::newRow("empty plate") << "___-____" << "";
    QTest::newRow("blank date") << "  /  /    " << "";
    QTest::newRow("blank CPF") << "   .   .   -  " << "";
    QTest::newRow("blank CNPJ") << "  .   .   /    -  " << "";
    QTest::newRow("blank CEP") << "     -   " << "";
    QTest::newRow("blank plate") << "   -    " << "";
    QTest::newRow("blank phone") << "(  )    -    " << "";
    QTest::newRow("empty plate padded") << "___-____  " << "";
    QTest::newRow("prompts and blanks mixed") << "__/  /____" << "";
    QTest::newRow("plate") << "ABC-1D23" << "ABC-1D23";
    QTest::newRow("half typed date") << "12/__/____" << "12/__/____";
    // From here down the texts hold no letter or figure either, yet they are kept: underscores,
    // blanks or punctuation alone do not make up a mask and may have been typed on purpose.
    QTest::newRow("a line of underscores") << "______" << "______";
    QTest::newRow("blanks only") << "   " << "   ";
    QTest::newRow("a dash typed") << "-" << "-";
    QTest::newRow("a dash padded") << "-         " << "-         ";
    QTest::newRow("dots typed") << "..." << "...";
    QTest::newRow("a slash padded") << "/   " << "/   ";
    QTest::newRow("empty") << "" << "";
}

void TestWidgets::emptyMask()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(widgets::blankIfEmptyMask(text), shown);
}

void TestWidgets::storedValueKeptUntilEdited_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed"); // empty: left as shown
    QTest::addColumn<QVariant>("kept");  // invalid: the box's own text is to be written
    // The mask has seven places and the stored plate eight characters, so the box shows it cut
    // short. Saving what is shown would lose the last figure; an untouched box must give back the
    // whole.
    QTest::newRow("cut plate") << QVariant("ABC-12345") << "" << QVariant("ABC-12345");
    QTest::newRow("older form") << QVariant("abc1234") << "" << QVariant("abc1234");
    QTest::newRow("fits") << QVariant("ABC-1D23") << "" << QVariant("ABC-1D23");
    QTest::newRow("empty text") << QVariant("") << "" << QVariant("");
    // An expected value that is invalid means no kept value: unlike an empty text, a Null is not
    // handed back by untouchedValue().
    QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << "" << QVariant();
    QTest::newRow("edited") << QVariant("ABC-12345") << "XYZ9A87" << QVariant();
    // What counts is whether the box reads as it did after setStoredValue, not whether keys were
    // pressed, so typing the same text again brings the stored value back.
    QTest::newRow("typed back as shown") << QVariant("ABC-12345") << "ABC1234" << QVariant("ABC-12345");
}

void TestWidgets::storedValueKeptUntilEdited()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(QVariant, kept);
    // The second place after the dash takes a letter or a figure, so plates such as ABC-1D23 and
    // ABC-1234 both fit.
    widgets::MaskedBox box(QStringLiteral(">\?\?\?-#A##"));
    box.setStoredValue(stored);
    if (!typed.isEmpty()) {
        box.selectAll();
        QTest::keyClicks(&box, typed);
    }
    // The optional tells whether the box is as it was shown, and its content is the value to write
    // back. The two are checked separately, so an empty stored text is not mistaken for an edit.
    const std::optional<QVariant> v = box.untouchedValue();
    QCOMPARE(v.has_value(), kept.isValid());
    if (v)
        QCOMPARE(*v, kept);
    // A new mask forgets the stored value.
    box.setMask(QStringLiteral("##/##/####"));
    QVERIFY(!box.untouchedValue());
}

// A single-precision figure shown to the box's decimals: while the box
// reads so, the stored figure (a Null too) is what a save writes back.
void TestWidgets::singleFigureKeptUntilEdited()
{
    widgets::AmountBox box(nullptr, QStringLiteral("Percentual"), 4, false, widgets::AmountBox::Kind::Percent);
    // Before any figure has been set there is nothing to write back, so an empty new box does not
    // count as untouched.
    QVERIFY(!box.untouched());
    // The float holds more figures than the box's four decimals: it is shown rounded as 12,3457,
    // and writing that back would change the stored figure.
    const QVariant stored(double(12.34567f));
    box.setSingle(stored);
    QCOMPARE(box.text(), QStringLiteral("12,3457"));
    QVERIFY(box.untouched());
    QCOMPARE(box.storedValue(), stored);
    // A difference of one in the last decimal is already an edit.
    box.setText(QStringLiteral("12,3458"));
    QVERIFY(!box.untouched());
    box.setSingle(QVariant());
    QVERIFY(box.text().isEmpty());
    // For a Null the box is empty and still untouched, so a save can write Null back instead of
    // zero.
    QVERIFY(box.untouched());
    QVERIFY(box.storedValue().isNull());
}

// The field sits on the second tab of a tab widget that is itself on the second tab of another.
// Bringing only the nearest tab forward would leave it hidden, so both levels are checked.
void TestWidgets::focusFieldBringsTabForward()
{
    QDialog d;
    auto *layout = new QVBoxLayout(&d);
    auto *tabs = new QTabWidget(&d);
    layout->addWidget(tabs);
    auto *first = new QLineEdit;
    auto *page = new QWidget;
    auto *inner = new QTabWidget(page);
    (new QVBoxLayout(page))->addWidget(inner);
    auto *hidden = new QLineEdit;
    inner->addTab(new QLineEdit, QStringLiteral("a"));
    inner->addTab(hidden, QStringLiteral("b"));
    tabs->addTab(first, QStringLiteral("1"));
    tabs->addTab(page, QStringLiteral("2"));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    widgets::focusField(hidden);
    QCOMPARE(tabs->currentWidget(), page);
    QCOMPARE(inner->currentWidget(), hidden);
    QVERIFY(hidden->isVisible());
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(hidden));
}

void TestWidgets::pictureButtonShowsFocus()
{
    QWidget w;
    auto *b = new widgets::PictureButton(QIcon(), QStringLiteral("Confirma"), &w);
    b->setGeometry(10, 10, 57, 57);
    auto *other = new QLineEdit(&w);
    other->setGeometry(10, 80, 80, 24);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Taken while the other box has the focus. The button is then grabbed again with only the
    // focus changed, so any difference between the pictures is its focus mark.
    const QImage without = b->grab().toImage();
    b->setFocus();
    QTRY_VERIFY(b->hasFocus());
    QVERIFY(b->grab().toImage() != without);
    // The caption fits inside the designed 57 pixels.
    QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) + 10 <= b->width());
}

void TestWidgets::modalOpensCentredOnOwner()
{
    QWidget owner;
    owner.setGeometry(100, 120, 800, 500);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QDialog d(&owner);
    d.resize(200, 100);
    testsupport::ModalDriver modal;
    QPoint centre;
    // Registered before execModal, which does not return while the dialog is open; the callback
    // measures it and then rejects it, and that lets the test go on.
    modal.onNext([&](QDialog *shown) {
        // Growing while it is being laid out keeps it centred.
        shown->resize(400, 300);
        QApplication::processEvents();
        // Read after the events were processed, so that the move which follows the growth has
        // taken place.
        centre = shown->frameGeometry().center();
        shown->reject();
    });
    ui::execModal(&d);
    // The distance is the sum of the sideways and the vertical offset; up to 16 pixels are
    // allowed, and a failure prints where the centre was.
    QVERIFY2((centre - owner.frameGeometry().center()).manhattanLength() <= 16,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}


void TestWidgets::questionBoxFitsItsTitle()
{
    // A short question under a longer title: the box widens for the title.
    const QString titulo = QStringLiteral("Confirma Inclusão de Seguro");
    // Both start at zero, so the width check fails if the callback never reaches the box.
    int largura = 0;
    int precisa = 0;
    // Queued before the call that blocks and run by the message box's own event loop, when the box
    // is already open.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        largura = box->width();
        // The frame's title bar also holds its icon and three buttons.
        precisa = box->fontMetrics().horizontalAdvance(titulo) + 100;
        // Closes the box with No although Yes is the last argument passed, so the answer returned
        // must come from the button pressed.
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(ui::message(nullptr, QStringLiteral("Pode ?"), titulo, ui::Icon::None, ui::Buttons::YesNo, ui::Answer::Yes),
             ui::Answer::No);
    QVERIFY2(largura > precisa, qPrintable(QStringLiteral("%1 <= %2").arg(largura).arg(precisa)));
}

// A grid of the fixed-row kind keeps one blank row while empty: it is not
// shown selected as a record, and shows as soon as it holds a name.
void TestWidgets::linhaVaziaNaoPareceRegistro()
{
    QTableWidget grade(1, 3);
    grade.setSelectionBehavior(QAbstractItemView::SelectRows);
    // Column 1 is the one that decides: while the only row has no text there, the row stays
    // hidden.
    widgets::hideBlankOnlyRow(&grade, 1);
    grade.show();
    // Makes a cell of the blank row current, as a window may do when it opens; the row must still
    // not end up selected.
    grade.setCurrentCell(0, 1);
    QCoreApplication::processEvents();
    QVERIFY(grade.isRowHidden(0));
    QVERIFY(!grade.selectionModel()->hasSelection());
    // Checked on the next line without processing events, so the row has to appear as part of
    // setting the item.
    grade.setItem(0, 1, new QTableWidgetItem(QStringLiteral("ANA")));
    QVERIFY(!grade.isRowHidden(0));
    grade.insertRow(1);
    grade.setItem(1, 1, new QTableWidgetItem(QStringLiteral("BETO")));
    // Back to a single row, which alone is no reason to hide it: it still holds a name.
    grade.removeRow(1);
    QVERIFY(!grade.isRowHidden(0));
    // Emptied again, as a list does when its last name is taken out.
    grade.item(0, 1)->setText(QString());
    QVERIFY(grade.isRowHidden(0));
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would not be linked.
DALMOR_TEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
