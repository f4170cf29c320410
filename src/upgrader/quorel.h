#pragma once
#include <QString>
#include <functional>

// Quorel's own routines: the run over the data file of its folder and the
// file operations it rests on. Quorel shares no code with Dalmor's windows.
namespace quorel {

// The data file under its current name, and under the product's earlier one.
inline const QString ArquivoDados = QStringLiteral("DADOS.MDB");
inline const QString ArquivoAntigo = QStringLiteral("dalmor.mdb");
inline const QString CopiaDados = QStringLiteral("dadosantigo.m26");
inline const QString CopiaAntigo = QStringLiteral("antigo.m26");
inline const QString EmailSuporte = QStringLiteral("suporte@dalmor.com.br");

// True when the file exists and is not empty.
bool arquivo_existe(const QString &caminho);
// The path itself when nothing is there, else the first free name with a
// number before the extension (dadosantigo1.m26, dadosantigo2.m26, ...):
// an earlier copy is never overwritten.
QString nome_livre(const QString &caminho);
// Copies a data file through SQLite's backup into a new file, proven before
// it takes its name; false and *erro when the copy could not be made whole
// (*origemDanificada when origem itself is damaged). progresso (optional)
// follows the copy and may cancel it.
bool copia_arquivo(const QString &origem, const QString &destino, QString *erro,
                   const std::function<bool(qint64, qint64)> &progresso = {}, bool *origemDanificada = nullptr);
// The file in the folder with that name in any case of letters, or "".
QString localiza(const QString &pasta, const QString &nome);

// The whole run over the data file of the folder; what the user is told
// goes through the message box. True when the file ends at the current
// version (or already was), false when something stopped it.
bool executa_atualizacao(const QString &pasta);

} // namespace quorel
