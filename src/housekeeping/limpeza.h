#pragma once
#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

// Deletion of settled commissions: the rows received before a date whose
// producer's part was paid or is nothing.
namespace limpeza {

// How many rows the deletion would take; -1 and *erro when it cannot be read.
int conta_quitadas(db::Connection &c, const QDate &data, QString *erro);

// Deletes them in one statement and one transaction. The count is taken
// again inside it: when it is no longer the one the user confirmed, nothing
// is deleted and false comes back with *mudou set to the new count.
// continua is asked now and then while the rows go; false stops it and
// the whole deletion is undone (*cancelada then true).
bool apaga_quitadas(db::Connection &c, const QDate &data, int confirmadas, int *mudou, QString *erro,
                    const std::function<bool()> &continua = {}, bool *cancelada = nullptr);

} // namespace limpeza
