#pragma once
#include "regras_seguros.h"

class QWidget;

namespace seguros {

// Tells the user why a policy was not deleted: open commissions, a claim,
// or the data file's error. True when the delete was refused or failed,
// false when it may go on (or went through).
bool recusa_exclusao(QWidget *parent, Exclusao resultado, const QString &erro);

} // namespace seguros
