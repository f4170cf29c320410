#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <array>

// The schedule of a new commission posting: the expected commission
// instalments with their due dates and the brokerage's and the producer's
// amounts, always without sign (a refund is negated when written). Also the
// production value a posting credits. Plain functions, no window.
namespace cronograma {

struct Linha {
    int parcela = 0; // 1..N, the row number shown
    QDate vencimento;
    double corretora = 0;
    double produtor = 0;
};

// By net premium. Shares "sobre 100" are parts of 100; otherwise they are
// percentage points of the commission percentage, turned into shares of it
// (both 0 when the commission percentage is 0).
struct Premio {
    double premio = 0;
    double comissao = 0; // percentage of the net premium
    double impostos = 0; // percentage withheld at source
    int parcelas = 1;
    QDate primeira;
    bool sobre100 = true;
    double porCorretora = 0;
    double porProdutor = 0;
};
QList<Linha> por_premio(const Premio &e);

// Free amounts: the same amounts in every instalment.
QList<Linha> avulso(double corretora, double produtor, int parcelas, const QDate &primeira);

// A commission grade: twelve months of brokerage and producer percentages
// of the monthly premium, less the tax withheld.
struct Grade {
    double premioMensal = 0;
    double impostos = 0;
    QDate primeira;
    std::array<double, 12> porCorretora{};
    std::array<double, 12> porProdutor{};
};
QList<Linha> por_grade(const Grade &e);

// The due date of instalment i (1..): i - 1 months after the first, counted
// from the first date each time.
QDate vencimento(const QDate &primeira, int parcela);

// The production value of one producao row, before its sign and rounding.
enum class Tipo { Premio = 0, Avulso = 1, Grade = 2 };
struct BaseProducao {
    Tipo tipo = Tipo::Premio;
    bool parcelada = false; // one row per instalment, else one lump row
    int parcelas = 1; // instalment count of the premium instalments
    double premio = 0; // net premium of the premium panel
    double premioTotal = 0; // total net premium typed for free amounts
    double premioMensal = 0; // monthly premium of the grade panel
};
double valor_producao(const BaseProducao &b);
// The stored figure of one row: signed and rounded to cents.
double valor_producao_gravado(const BaseProducao &b, bool restituir);
// The stored figures of a posting's production rows, signed: one row
// "A vista"; with "Parcelada" one per instalment, the total split in cents
// and the last row taking what the division leaves, so the rows add up to
// the total typed (a grade's rows are each the monthly premium).
QList<double> producao_gravada(const BaseProducao &b, bool restituir);

// A due date proposed for the instalment n rows after one due on d: n times
// 30 days, or the same day n months later.
QDate vencimento_proposto(const QDate &d, int n, bool trintaDias);

} // namespace cronograma
