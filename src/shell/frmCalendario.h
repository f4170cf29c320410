#pragma once
#include <QDate>
#include <QDialog>
#include <QString>

class QCalendarWidget;
class QLineEdit;
class QToolButton;
namespace widgets {
class PictureButton;
}

// The calendar: the user picks a day for a date field. The caller clears
// wc_data_escolhida and may put a start date in wc_data_inicial; after the
// window closes wc_data_escolhida holds the day picked, "dd/mm/yyyy", or
// stays as it was when the window was closed without a pick.
class frmCalendario : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendario(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void escolhe(const QDate &dia);

    QCalendarWidget *Folhinha = nullptr;
    widgets::PictureButton *cmdAjuda = nullptr;
    QLineEdit *txtHelp = nullptr;
};

// The day, month and year of a start date as the callers write it
// ("15/08/2024", "5/3/2025"); an invalid date for "", the empty or blank
// date masks, and for anything that is no real date ("31/02/2024").
QDate le_data_inicial(const QString &texto);

// The calendar button that stands beside a date box: the picture, the tip,
// and no stop in the Tab order.
QToolButton *botao_calendario(QWidget *pai, const QString &nome);
