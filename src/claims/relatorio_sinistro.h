#pragma once
#include "platform/report/report.h"

class QWidget;

// What the claim notices and the progress report share.
namespace sinistros {

constexpr double LarguraRelatorio = 19.0; // cm

// A4 portrait with margins of 500 twips; report header and footer empty.
void monta_pagina(report::Report &r);
// A block title: the bullet, the title in Arial 9 bold italic and the thin
// rule under it, from the top given.
void titulo_bloco(report::Band &b, const QString &titulo, double topo, double esquerda = 0.6);
// A value of a row and the caption printed under it.
struct Coluna {
    const char *campo;
    const char *legenda;
    double esquerda, largura;
};
// A row of bold values at topo with their captions at topoLegenda.
void linha_legendada(report::Band &b, std::initializer_list<Coluna> colunas, double topo, double topoLegenda,
                     const QString &familia, double tamanho);
// The top of both notices down to the line at 2.0: the client, then the
// row of claim data with its captions under it.
void monta_dados_sinistro(report::Band &b);
// Reads the rows on a connection of its own; on failure the error box and
// false.
bool le_dados(QWidget *pai, const QString &sql, const QVariantList &valores, report::Data *dados);
// The rows with further columns, each row given the same values.
report::Data com_colunas(const report::Data &dados, const QStringList &colunas, const QVariantList &valores);

} // namespace sinistros
