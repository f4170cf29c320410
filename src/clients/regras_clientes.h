#pragma once
#include <QString>
#include <QVariant>

// The rules of a client row that the register, its dialogs and its sheet
// share, apart from any window.
namespace clientes {

// Empty masks of the boxes, as a box with nothing typed reads.
inline const QString mascara_cep = QStringLiteral("#####-###");
inline const QString mascara_data = QStringLiteral("##/##/####");
inline const QString cpf_vazio = QStringLiteral("___.___.___-__");
inline const QString cnpj_vazio = QStringLiteral("__.___.___/____-__");
inline const QString cep_vazio = QStringLiteral("_____-___");

// "Masculino"/"Feminino" for "M"/"F"; empty for anything else.
QString texto_sexo(const QString &sexo);
// "Solteiro(a)" .. "Viúvo(a)" for "1".."4"; empty for anything else.
QString texto_ecivil(const QString &ecivil);

// How a date box stands: empty (writes nothing), a date the client row
// accepts (01/01/1900 to 31/12/2050, a real calendar date), or refused.
enum class Data { Vazia, Valida, Invalida };
Data confere_data(const QString &caixa);

} // namespace clientes
