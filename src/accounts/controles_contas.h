#pragma once
#include <QList>
#include <QString>
#include <utility>

#include "posting/controles_lancamento.h"

class QAbstractButton;
class QLabel;
class QWidget;

namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
}

namespace contas {

using lancamento::controles::botao;
using lancamento::controles::botao_data;

// The register controls open the data file and read their sources, then the
// list's control opens the file too; the first error, or empty.
QString abre_controles(const QList<std::pair<db::DataControl *, QString>> &registros, db::DataControl *lista);

// A grid's date column at least as wide as a whole date.
void largura_data(widgets::DataGrid *grade, int coluna);

// Captions framed above a grid whose own header is hidden: each keeps over
// its column as the columns are sized and the grid scrolls. The columns are
// widened, where needed, so the whole caption reads.
QWidget *cabecalhoGrade(widgets::DataGrid *grade, const QList<QLabel *> &legendas);
void ajustaColunas(widgets::DataGrid *grade, const QList<QLabel *> &legendas);

} // namespace contas
