#pragma once
// A list shown in a grid as a window shows it, focused, for keys to move
// it; a second connection on the file is the other station.
#include "support.h"

#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"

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
