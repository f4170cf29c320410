#pragma once
#include "platform/report/report.h"

#include <QVariantList>
#include <array>

class QWidget;

// What the three monthly client lists of the main window share.
namespace relatorio_mensal {

constexpr double Largura = 19.0; // the layout's width, cm

// A4 portrait, margins of 500 twips, and the page header: "Data:" with the
// print date, the title centred, "Pág:" with the page number, a rule.
void monta_pagina(report::Report &r, const QString &titulo);
// The client's block of the birthday and driving-licence lists; the first
// row holds the caption and the date column that differ between them.
void monta_detalhe_cliente(report::Band &detail, const QString &legenda, double larguraLegenda,
                           const QString &campoData, double esquerdaData);
// Address 1 above address 2 from the top given, in five columns starting
// at the lefts given, and the phones below them.
void monta_endereco(report::Band &detail, double topo, const std::array<double, 5> &esquerda);
// Runs the query on the data file and shows the report modally; a failure
// to read shows the error and no report.
void mostra(QWidget *parent, const report::Report &r, const QString &sql, const QVariantList &valores);

} // namespace relatorio_mensal

// The birthday list of a month: every client born in it, of any year,
// ordered by the day of the month.
class dtrAniversario : public report::Report {
public:
    dtrAniversario();
    // One bound value: the month 1 to 12.
    static QString sql();
    // Shows the list of the month Rotinas::wn_mes (nothing when it is 0,
    // the month picker cancelled).
    static void mostra(QWidget *parent);
};
