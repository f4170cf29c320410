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

// Amounts in cents, percentages in hundredths of a point.
struct Linha {
    int parcela = 0; // 1..N, the row number shown
    QDate vencimento;
    qint64 corretora = 0;
    qint64 produtor = 0;
};

// By net premium. Shares "sobre 100" are parts of 100; otherwise they are
// percentage points of the commission percentage, turned into shares of it
// (both 0 when the commission percentage is 0). Each amount is worked out
// exactly and rounded once to the cent.
struct Premio {
    qint64 premio = 0;
    qint64 comissao = 0; // percentage of the net premium
    qint64 impostos = 0; // percentage withheld at source
    int parcelas = 1;
    QDate primeira;
    bool sobre100 = true;
    qint64 porCorretora = 0;
    qint64 porProdutor = 0;
};
QList<Linha> por_premio(const Premio &e);

// Free amounts: the same amounts in every instalment.
QList<Linha> avulso(qint64 corretora, qint64 produtor, int parcelas, const QDate &primeira);

// A commission grade: twelve months of brokerage and producer percentages
// of the monthly premium, rounded to cents, less the tax withheld.
struct Grade {
    qint64 premioMensal = 0;
    qint64 impostos = 0;
    QDate primeira;
    std::array<qint64, 12> porCorretora{};
    std::array<qint64, 12> porProdutor{};
};
QList<Linha> por_grade(const Grade &e);

// The due date of instalment i (1..): i - 1 months after the first, counted
// from the first date each time.
QDate vencimento(const QDate &primeira, int parcela);

// What the production rows of a posting are worked out from, in cents.
enum class Tipo { Premio = 0, Avulso = 1, Grade = 2 };
struct BaseProducao {
    Tipo tipo = Tipo::Premio;
    bool parcelada = false; // one row per instalment, else one lump row
    int parcelas = 1; // instalment count of the premium instalments
    qint64 premio = 0; // net premium of the premium panel
    qint64 premioTotal = 0; // total net premium typed for free amounts
    qint64 premioMensal = 0; // monthly premium of the grade panel
};
// The stored figures of a posting's production rows, signed: one
// row "A vista"; with "Parcelada" one per instalment, the total split in
// cents and the last row taking what the division leaves, so the rows add
// up to the total typed (a grade's rows are each the monthly premium).
QList<double> producao_gravada(const BaseProducao &b, bool restituir);

// A due date proposed for the instalment n rows after one due on d: n times
// 30 days, or the same day n months later.
QDate vencimento_proposto(const QDate &d, int n, bool trintaDias);

} // namespace cronograma
