#pragma once
#include <QString>

// Check digits of the Brazilian taxpayer numbers typed in the client and
// producer dialogs. They only compute; the caller decides what a failed
// check means.
namespace Rotinas {

// The masks of the CPF and CNPJ boxes.
inline const QString mascara_cpf = QStringLiteral("###.###.###-##");
inline const QString mascara_cnpj = QStringLiteral("##.###.###/####-##");
// The plate box takes the old plate "ABC-1234" and the Mercosul one,
// "ABC1D23" (shown "ABC-1D23"): the fifth character a letter or a digit,
// the last always a digit. Both are stored in the same 8 characters, so
// the licensing month read from the 8th stays right.
inline const QString mascara_placa = QStringLiteral(">\?\?\?-#A##");
// Today's RENAVAM numbers have 11 digits.
inline constexpr int digitos_renavam = 11;

// CPF as typed in its box, "###.###.###-##". Characters 4, 8 and 12 are
// dropped whatever they are, and what is left (11 characters for a whole
// mask) is written back into the caller's variable before any check. A
// character that is not a digit counts as 0, so the empty mask and
// 000.000.000-00 pass: a caller that must refuse an empty CPF tests for the
// empty mask itself.
bool valida_cpf(QString &cpf);
// The same check on a text that is not a variable of the caller.
bool valida_cpf(const QString &cpf);

// CNPJ as typed, "##.###.###/####-##" (14 characters written back), or its
// 8-digit base alone, "##.###.###", checked by its own digit. Characters 3,
// 7, 11 and 16 are dropped. A number of zeros (or an empty mask) fails.
bool valida_cnpj(QString &cnpj);
bool valida_cnpj(const QString &cnpj);

} // namespace Rotinas
