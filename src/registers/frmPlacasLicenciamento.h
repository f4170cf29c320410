#pragma once
#include "platform/ui/ui.h"
#include "registro.h"

#include <QList>

class QComboBox;

namespace db {
class Connection;
}

// The licensing calendar: for each final plate digit, the month of cars,
// trailers and semi-trailers and the month of trucks (0 = none).
namespace licenciamento {

struct MesesFinal {
    int final = 0;
    int veiculo = 0;
    int caminhao = 0;
    bool operator==(const MesesFinal &) const = default;
};

// The digit of window row n (0 to 9, top first): 1 to 9, then 0.
int digito_da_linha(int linha);
// Writes the months of every digit given, all or none, in one transaction;
// a digit whose row is missing from the data file gets its row. With lidos
// (the months as the window read them) only the digits changed here are
// written, each compared first with the stored months: a digit another
// workstation changed meanwhile is refused (*outraEstacao), nothing written.
bool grava_meses(db::Connection &c, const QList<MesesFinal> &meses, QString *erro,
                 const QList<MesesFinal> &lidos = {}, bool *outraEstacao = nullptr);

} // namespace licenciamento

class frmPlacasLicenciamento : public registros::JanelaRegistro {
    Q_OBJECT
public:
    explicit frmPlacasLicenciamento(QWidget *parent = nullptr);

    // Fills the month boxes and shows the stored months.
    void carrega_combos();

    db::DataControl *dtaLicencia = nullptr;

private:
    void cmdConfirma_Click();
    void cmdCancela_Click();
    QList<licenciamento::MesesFinal> meses_escolhidos() const;

    QList<licenciamento::MesesFinal> m_lidos; // the stored months the boxes show
    QComboBox *cmbVeiculo[10] = {};
    QComboBox *cmbCaminhao[10] = {};
    // Months are saved only over months that were read.
    ui::ReadGuard m_leitura;
};
