#pragma once
#include <QList>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace widgets {
class DataGrid;
}

namespace contas {

// The small button beside a date box that opens the calendar; it takes no
// focus, so Enter and Tab go from box to box.
QAbstractButton *botaoCalendario(QWidget *pai, const QString &nome);

// Captions framed above a grid whose own header is hidden: each keeps over
// its column as the columns are sized and the grid scrolls. The columns are
// widened, where needed, so the whole caption reads.
QWidget *cabecalhoGrade(widgets::DataGrid *grade, const QList<QLabel *> &legendas);
void ajustaColunas(widgets::DataGrid *grade, const QList<QLabel *> &legendas);

} // namespace contas
