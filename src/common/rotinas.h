#pragma once
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

// Program-wide values: set by one window before it shows a modal dialog
// and read by the dialog, or fixed once at start-up.
namespace Rotinas {

// Fixed by start-up.
inline QString wc_arquivo_dados;
inline QString wc_arquivo_temp;
inline QString wc_nome_sistema;
inline QString wc_pasta_sistema;
inline QString wc_nome_dados;
inline QString wc_versao;
inline QString wc_caminho_dados;
inline QString wc_string_conexao;

// Hand-over values.
inline QString wc_data_inicial;
inline QString wc_data_escolhida;
inline int wn_modo_mes = 0;
inline int wn_mes = 0;
inline int wn_ano = 0;
inline QString wc_texto_ampliado;
inline QDate wd_data_somada;
inline QString wc_tipo_envio;
inline QString wc_tipo_ramo;
inline int wn_grupo_natureza = 0;
inline int wn_tipo_mala = 0;
inline int wn_modo_selecao = 0;
inline double wn_codseguro = 0;
inline qint64 wn_codseguro_recibo = 0;
inline QPointer<QWidget> wo_chamador_seguro;
inline bool wl_modo_endosso = false;
inline bool wl_gravou = false;
inline int wn_motivo_inicial = 0;
inline int wn_origem_busca = 0;
inline QString wc_operacao;
inline QPointer<QWidget> wo_chamador_comissao;
inline int wn_linha_etiqueta = 0;
inline int wn_coluna_etiqueta = 0;
inline int wn_etiqueta_inicial = 0;
inline QString wc_mes_licenciamento;

// Sets the names and paths every window needs, with the data file in
// programFolder (the folder of the program itself).
void inicia_valores(const QString &programFolder);

} // namespace Rotinas

namespace Rotinas {
// The warning box: exclamation icon, one OK button, title "Aviso".
void mensagem_aviso(const QString &texto);
}
