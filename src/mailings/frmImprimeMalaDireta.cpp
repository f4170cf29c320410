#include "frmImprimeMalaDireta.h"

#include "common/rotinas.h"
#include "platform/db/datacontrol.h"

#include <QLabel>

envelopes::Consulta frmImprimeMalaDireta::consulta(int tipoMala)
{
    QString onde;
    if (tipoMala == 1)
        onde = QStringLiteral(" where codigo in (select cliente from seguros where ativo = '1')");
    else if (tipoMala == 2)
        onde = QStringLiteral(" where codigo not in (select cliente from seguros where ativo = '1' and cliente is not null)");
    return {QStringLiteral("select nome as [Nome do Cliente],* from clientes") + onde
                + QStringLiteral(" order by nomeordem, codigo"),
            {}};
}

frmImprimeMalaDireta::frmImprimeMalaDireta(QWidget *parent)
    : JanelaEtiquetas(parent, QStringLiteral("frmImprimeMalaDireta"), QStringLiteral("Mala"))
{
    setWindowTitle(QStringLiteral("Imprime Mala Direta"));
    carrega(consulta(Rotinas::wn_tipo_mala));
    lista->lblinfo1->setText(QStringLiteral("Total de Etiquetas: ") + QString::number(lista->dtaClientes->recordCount()));
}
