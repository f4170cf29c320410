#pragma once
#include "consultas_contas.h"

// The queries of the instalments falling due: the active premium
// instalments with their client, policy, payment form and insurer.
namespace parcelas {

struct Filtro {
    bool periodo = false;
    QDate inicio;
    QDate fim;
    QVariant seguradora; // codes, invalid when not filtered
    QVariant produtor;
    QVariant ramo;
    QVariant forma;
    bool cliente = false;
    QString textoCliente;
};

// Active instalments and each filter ticked, values bound. Names missing
// from their registers leave the instalment listed, with the name empty.
contas::Condicao condicao(const Filtro &filtro);
// The list as the window shows it.
QString consulta_lista(const contas::Condicao &condicao);
// The same rows under the report's names.
QString consulta_relatorio(const contas::Condicao &condicao);

} // namespace parcelas
