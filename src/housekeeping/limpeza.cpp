#include "limpeza.h"

#include "platform/db/database.h"
#include "platform/db/dates.h"
#include "comissoes/estados_comissao.h"

#include <sqlite3.h>

namespace limpeza {

namespace {

// The commission tables' own "settled before the date", made stricter for
// a delete: a date stored as the empty text, or a Null producer part, does
// not count as settled, so a row that merely looks received or paid stays.
const QString QuitadaAntesDe = estados_comissao::quitada_antes()
    + QStringLiteral(" and dtrecebe <> '' and (dtpaga <> '' or vlprodutor = 0)");

// Counted in ranges of keys: through the received date's index, the count
// of a year's settled rows held the file for seconds.
int conta(db::Connection &c, const QDate &data)
{
    return int(db::countInRanges(c, QStringLiteral("comissoes"), QuitadaAntesDe, {db::toStorage(data)}));
}

} // namespace

int conta_quitadas(db::Connection &c, const QDate &data, QString *erro)
{
    const int n = conta(c, data);
    if (n < 0 && erro)
        *erro = c.lastError();
    return n;
}

bool apaga_quitadas(db::Connection &c, const QDate &data, int confirmadas, int *mudou, QString *erro,
                    const std::function<bool()> &continua, bool *cancelada)
{
    *mudou = -1;
    if (cancelada)
        *cancelada = false;
    db::Transaction t(c);
    if (!t.ok()) {
        *erro = t.lastError();
        return false;
    }
    const int n = conta(c, data);
    if (n < 0) {
        *erro = c.lastError();
        return false;
    }
    if (n != confirmadas) {
        *mudou = n;
        return false;
    }
    bool apagou = false;
    {
        const db::StopWhen interrompe(c.handle(), continua);
        apagou = c.exec(QStringLiteral("delete from comissoes where ") + QuitadaAntesDe, {db::toStorage(data)});
        if (cancelada)
            *cancelada = interrompe.stopped();
    }
    if (!apagou) {
        *erro = c.lastError();
        return false;
    }
    if (c.changes() != n) {
        *erro = QStringLiteral("O número de comissões apagadas não conferiu com o contado.");
        return false;
    }
    if (!t.commit()) {
        *erro = t.lastError();
        return false;
    }
    return true;
}

} // namespace limpeza
