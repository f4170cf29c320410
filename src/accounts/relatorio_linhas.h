#pragma once
#include "platform/report/report.h"

#include <QList>
#include <QString>

// The one-line-per-row lists of the analysis windows: title, date and page
// at the top, bold captions over the columns, a rule under every line.
namespace relatorio_linhas {

struct Coluna {
    const char *legenda;
    const char *campo;
    double esquerda; // twips
    double larguraLegenda;
    double larguraCampo;
    report::Align alinhamento = report::Align::Left;
    const char *formato = "";
};

void monta(report::Report &r, const QString &nome, const QString &titulo, const QList<Coluna> &colunas);

} // namespace relatorio_linhas
