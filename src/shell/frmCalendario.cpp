/*
 * Shows a month calendar and hands the chosen day back through Rotinas. The constructor takes the
 * opening day from wc_data_inicial by way of le_data_inicial; a click or Enter on a day runs
 * escolhe, which writes wc_data_escolhida and accepts the dialog. Leaving any other way does not
 * touch wc_data_escolhida, so a caller that has not cleared it first cannot tell a cancel from a
 * pick.
 */
#include "frmCalendario.h"

#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/picturebutton.h"

#include <QCalendarWidget>
#include <QStyle>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>

using widgets::twipsToPixels;

QDate le_data_inicial(const QString &texto)
{
    // One or two digits for day and month but four for the year, with a slash, dot or hyphen
    // between them and blanks allowed around the whole. The expression is compiled once and kept.
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})\\s*$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return {};
    // The text runs day, month, year while QDate takes year, month, day: "5/3/2025" becomes
    // QDate(2025, 3, 5). "31/02/2024" passes the pattern, and it is QDate that makes it invalid.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

frmCalendario::frmCalendario(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(4770), twipsToPixels(4050));

    auto *Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, twipsToPixels(4785), twipsToPixels(1185));
    Image1->setAutoFillBackground(true);
    Image1->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, stop:1 #6fa8dc);"
        "color: white; font: bold 14pt \"Verdana\"; padding-left: 12px;"));
    Image1->setText(QStringLiteral("Calendário"));

    Folhinha = new QCalendarWidget(this);
    Folhinha->setObjectName(QStringLiteral("Folhinha"));
    Folhinha->setGeometry(twipsToPixels(420), twipsToPixels(1380), twipsToPixels(3120),
                          twipsToPixels(2520));
    Folhinha->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Folhinha->setFirstDayOfWeek(Qt::Sunday);
    Folhinha->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The short names ("dom.", "seg.") do not fit the narrow day columns.
    Folhinha->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    Folhinha->setGridVisible(true);

    cmdAjuda = new widgets::PictureButton(style()->standardIcon(QStyle::SP_DialogHelpButton),
                                          QStringLiteral("Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    cmdAjuda->setGeometry(twipsToPixels(3720), twipsToPixels(3060), twipsToPixels(855),
                          twipsToPixels(855));

    // Never shown: it only holds the help topic that the click on cmdAjuda reads.
    txtHelp = new QLineEdit(QStringLiteral("151"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    // Load: the start date is used once; anything else opens at today.
    const QDate inicio = le_data_inicial(Rotinas::wc_data_inicial);
    // The start date is cleared so that the next opening does not begin at it again; a text that
    // gives no valid date is left in place.
    if (inicio.isValid()) {
        Folhinha->setSelectedDate(inicio);
        Rotinas::wc_data_inicial.clear();
    } else {
        Folhinha->setSelectedDate(ui::hoje());
    }

    // A click on a day picks it; so does Enter on the selected day, for
    // the keyboard.
    connect(Folhinha, &QCalendarWidget::clicked, this, &frmCalendario::escolhe);
    connect(Folhinha, &QCalendarWidget::activated, this, &frmCalendario::escolhe);
    connect(cmdAjuda, &QAbstractButton::clicked, this,
            [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
}

void frmCalendario::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus starts on the help button, so the keyboard must first move to the calendar before
    // it can pick a day.
    cmdAjuda->setFocus();
}

void frmCalendario::escolhe(const QDate &dia)
{
    // Written before accept, so the day is already there when the caller resumes.
    Rotinas::wc_data_escolhida = Rotinas::formata_data(dia);
    accept();
}

// The parent given owns the button. Its place and what a click does are left to the caller.
QToolButton *botao_calendario(QWidget *pai, const QString &nome)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setIcon(pai->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    b->setToolTip(QStringLiteral("Clique aqui para abrir um calendário para a escolha da data"));
    // This also keeps a click from taking the focus away from the date box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
