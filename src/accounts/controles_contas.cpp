/*
 * Opens the data controls behind an account window and gives its grid a caption strip and readable
 * column widths. The strip listens to the grid and lays its labels over the columns again when the
 * grid moves, resizes or scrolls. The width helpers only widen columns, and the header's resize
 * signal then carries the new widths to the strip.
 */
#include "controles_contas.h"

#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace contas {

namespace {

class Cabecalho : public QWidget {
public:
    Cabecalho(widgets::DataGrid *grade, const QList<QLabel *> &legendas)
        : QWidget(grade->parentWidget()), m_grade(grade), m_legendas(legendas)
    {
        // Reparenting hands the labels to the strip, which deletes them with itself and clips them
        // at its edges.
        for (QLabel *l : legendas) {
            l->setParent(this);
            l->setFrameShape(QFrame::Box);
            l->setAlignment(Qt::AlignCenter);
        }
        setFixedHeight(fontMetrics().height() + 6);
        grade->installEventFilter(this);
        connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { posiciona(); });
        connect(grade->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { posiciona(); });
    }

    void posiciona()
    {
        // Strip and grid share a parent, so the viewport's left edge is found there and the
        // strip's own x taken off. With the viewport at 12, the strip at 10 and the grid scrolled
        // 30 pixels, caption 0 starts at 2 - 30 = -28.
        const int inicio = m_grade->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
        for (int i = 0; i < m_legendas.size(); ++i) {
            const int esquerda = inicio + m_grade->columnViewportPosition(i);
            m_legendas[i]->setGeometry(esquerda, 0, m_grade->columnWidth(i), height());
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::LayoutRequest)
            posiciona();
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent *) override { posiciona(); }
    void showEvent(QShowEvent *) override { posiciona(); }

private:
    widgets::DataGrid *m_grade;
    QList<QLabel *> m_legendas;
};

} // namespace

QString abre_controles(const QList<std::pair<db::DataControl *, QString>> &registros, db::DataControl *lista)
{
    // A failure leaves the later controls unopened. lista gets its file only after them, and
    // neither a source nor a refresh here.
    for (const auto &[controle, fonte] : registros) {
        if (!controle->setDatabaseName(Rotinas::wc_caminho_dados))
            return controle->lastError();
        controle->setRecordSource(fonte);
        if (!controle->refresh())
            return controle->lastError();
    }
    return lista->setDatabaseName(Rotinas::wc_caminho_dados) ? QString() : lista->lastError();
}

void largura_data(widgets::DataGrid *grade, int coluna)
{
    const int data = grade->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 10;
    if (grade->columnWidth(coluna) < data)
        grade->setColumnWidth(coluna, data);
}

QWidget *cabecalhoGrade(widgets::DataGrid *grade, const QList<QLabel *> &legendas)
{
    return new Cabecalho(grade, legendas);
}

void ajustaColunas(widgets::DataGrid *grade, const QList<QLabel *> &legendas)
{
    // Caption i belongs to column i. A 90-pixel caption needs 100, so a column of 80 grows to 100
    // and one of 140 stays.
    for (int i = 0; i < legendas.size(); ++i) {
        const int legenda = legendas[i]->fontMetrics().horizontalAdvance(legendas[i]->text()) + 10;
        if (grade->columnWidth(i) < legenda)
            grade->setColumnWidth(i, legenda);
    }
}

} // namespace contas
