#include "frmImprimeMalaDireta.h"

#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/money/money.h"

#include <QLabel>

envelopes::Consulta frmImprimeMalaDireta::consulta(int tipoMala)
{
    // Asked client by client in name order, so the first page reads a page
    // of clients and their policies rather than every active policy.
    const QString ativo = QStringLiteral(
        "exists (select 1 from seguros where seguros.cliente = clientes.codigo and seguros.ativo = '1')");
    QString onde;
    if (tipoMala == 1)
        onde = QStringLiteral(" where ") + ativo;
    else if (tipoMala == 2)
        onde = QStringLiteral(" where not ") + ativo;
    return {QStringLiteral("select nome as [Nome do Cliente],* from clientes") + onde
                + QStringLiteral(" order by nomeordem, codigo"),
            {}};
}

frmImprimeMalaDireta::frmImprimeMalaDireta(QWidget *parent)
    : JanelaEtiquetas(parent, QStringLiteral("frmImprimeMalaDireta"), QStringLiteral("Mala"))
{
    setWindowTitle(QStringLiteral("Imprime Mala Direta"));
    carrega(consulta(Rotinas::wn_tipo_mala));
    lista->lblinfo1->setText(QStringLiteral("Total de Etiquetas: ")
                             + money::format(lista->dtaClientes->recordCount(), 0));
}
