#pragma once
// A list shown in a grid as a window shows it, focused, for keys to move
// it; a second connection on the file is the other station.
#include "support.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

namespace testsupport {

// Parents and their items, the tables the two-station lists read, with
// the index a list of one group is read by.
inline void criaPaisEItens(ProgramFolder &pf)
{
    pf.exec("create table pais (codigo integer primary key autoincrement, rotulo text)");
    pf.exec("create table itens (codigo integer primary key autoincrement, nome text, grupo integer, valor real, "
            "pai integer, obs text)");
    pf.exec("create index itens_grupo on itens (grupo, nome)");
}

// Keeps the text of every cell the grid paints, as it paints it.
class Pintura : public QStyledItemDelegate {
public:
    Pintura(QAbstractItemDelegate *original, QObject *parent) : QStyledItemDelegate(parent), m_original(original) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        celulas[index.row()][index.column()] = index.data().toString();
        m_original->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_original->sizeHint(option, index);
    }
    // What the view shows now: the last text painted in each cell of the
    // rows in view, after the updates the view asked for are painted (no
    // repaint forced: a row the view was not told of keeps its picture).
    QMap<int, QMap<int, QString>> naVista(QTableView &grade) const
    {
        QCoreApplication::processEvents();
        QMap<int, QMap<int, QString>> vistas;
        const int ultima = grade.rowAt(grade.viewport()->height() - 1);
        for (int l = grade.rowAt(0); l >= 0 && l <= (ultima < 0 ? grade.model()->rowCount() - 1 : ultima); ++l)
            vistas.insert(l, celulas.value(l));
        return vistas;
    }
    mutable QMap<int, QMap<int, QString>> celulas;

private:
    QAbstractItemDelegate *m_original;
};

struct ListaEmGrade {
    ListaEmGrade(const QString &arquivo, const QString &sql, const QVariantList &valores = {}, const QString &tabela = {},
                 QSize tamanho = {420, 300})
        : outra(arquivo)
    {
        QVERIFY(d.setDatabaseName(arquivo));
        if (!tabela.isEmpty())
            d.setMainTable(tabela);
        d.setRecordSource(sql, valores);
        grade.setDataControl(&d);
        grade.resize(tamanho);
        grade.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grade));
        grade.setFocus();
        QVERIFY(outra.exec("pragma synchronous = off"));
    }
    // The Consulta: counted on a connection of its own, as under its progress.
    bool consulta()
    {
        return d.refresh([this](const auto &count) {
            db::Connection c(d.databaseName());
            return count(c);
        });
    }
    db::DataControl d;
    widgets::DataGrid grade;
    db::Connection outra;
};

} // namespace testsupport
