/*
 * Sets the program's fixed names and the path of its data file, and shows the common warning box.
 */
#include "rotinas.h"

namespace Rotinas {

void inicia_valores(const QString &programFolder)
{
    wc_arquivo_dados = QStringLiteral("/DADOS.MDB");
    wc_arquivo_temp = QStringLiteral("/dadostemp.mdb");
    wc_nome_sistema = QStringLiteral("Dalmor");
    wc_pasta_sistema = QStringLiteral("DALMOR");
    wc_nome_dados = QStringLiteral("DADOS");
    wc_versao = QStringLiteral("Versão 2.16");
    // The file name brings its own slash and must be set first: "C:/X" gives "C:/X/DADOS.MDB".
    wc_caminho_dados = programFolder + wc_arquivo_dados;
    wn_motivo_inicial = 0;
}

} // namespace Rotinas

#include "platform/ui/ui.h"

namespace Rotinas {

void mensagem_aviso(const QString &texto)
{
    ui::message(nullptr, texto, QStringLiteral("Aviso"), ui::Icon::Exclamation);
}

} // namespace Rotinas
