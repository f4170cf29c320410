#pragma once
#include "consultas_producao.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;

// What the production chart draws, from the accumulated view's chart lists.
namespace grafico_producao {

struct Dados {
    QList<int> valores;    // one series per group, each quantity to the nearest whole number
    qint64 total = 0;      // the quantities added up, in hundredths
    QStringList legendas;  // "label = share%" per series
    QStringList nomes;     // each legend's name, and what follows it:
    QStringList caudas;    // " (amount) = share%", never cut
    QString titulo;
    QString rotulo;        // the label of the chart's one row
};

// quantidades in hundredths: cents, or a policy count x 100.
Dados monta(const QList<qint64> &quantidades, const QStringList &legendas, bool porValor, producao::Grupo grupo);

} // namespace grafico_producao

// The accumulated production as a chart: one series per group with a
// positive sum, each with its share of the whole in the legend.
class frmGrafico : public QDialog {
    Q_OBJECT
public:
    frmGrafico(QWidget *parent, const QList<qint64> &quantidades, const QStringList &legendas, bool porValor,
               producao::Grupo grupo);

    double wn_totorc = 0;
    const grafico_producao::Dados &dados() const { return m_dados; }

private:
    grafico_producao::Dados m_dados;
};
