#pragma once
#include "consultas_contas.h"

#include <QList>
#include <QStringList>

namespace db {
class Connection;
}

// Production performance: the active production figures of the postings,
// listed one by one or summed per line of business, producer or insurer.
namespace producao {

struct Filtro {
    bool periodo = false;
    QDate inicio;
    QDate fim;
    QVariant ramo; // codes, invalid when not filtered
    QVariant seguradora;
    QVariant produtor;
    bool cliente = false;
    QString textoCliente;
};

// Active production and each filter ticked, values bound.
contas::Condicao condicao(const Filtro &filtro);

enum class Grupo { Ramo, Produtor, Seguradora };

struct Linha {
    QString nome;
    double valor = 0;
    qint64 seguros = 0; // distinct policies behind the sum
};

struct Acumulado {
    QList<Linha> grupos; // by value, highest first
    double total = 0;
    qint64 seguros = 0; // the groups' counts added up
};

// The production summed per group, with the number of distinct policies
// of each. Every production row counts in its posting's group: a group
// whose register row is gone keeps its code and shows an empty name.
bool acumula(db::Connection &c, Grupo grupo, const Filtro &filtro, Acumulado *out, QString *erro);

// What the chart draws: one entry per group with a positive sum, in the
// accumulated order; the quantity is the value as money text or the policy
// count, and the label the group's name with that quantity in brackets.
// unidades holds each quantity in hundredths (cents, or count x 100), so the
// chart adds the figures themselves, never their text.
struct Grafico {
    QStringList quantidades;
    QList<qint64> unidades;
    QStringList legendas;
};
Grafico grafico(const Acumulado &a, bool porValor);

// The detailed list, the same rows under the report's names, and the sum
// of its rows' whole cents, read with its count.
QString consulta_detalhada(const contas::Condicao &condicao);
QString consulta_relatorio(const contas::Condicao &condicao);
QString total();

} // namespace producao
