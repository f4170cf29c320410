#pragma once
#include "platform/db/guard.h"

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// What the client's policy window shows of a policy and how a policy or a
// production posting leaves the data file, apart from the window.
namespace seguros {

// The client's policies, by model; the dialogs add and edit rows through
// it, reading the model and plate under their aliases. One value: the client.
QString selecao_seguros();
// The coverage lines of a policy of the lines 2 to 8, with their names.
QString selecao_coberturas();
// The production postings of a policy, newest first; its instalments and
// production figures. One value each: the policy, or the posting (0: none).
// The tables without a key of their own show their rowid as a hidden
// column, so the window's lists page them by key as they follow the rows.
QString selecao_lancamentos();
QString selecao_parcelas();
QString selecao_producao();

// The line's caption: "Automóvel", "Residência" ... "Previdência"; empty
// for a code outside 1 to 8.
QString texto_ramo(const QVariant &ramo);
// Vehicle cover type and kind of insured value; empty for unknown codes.
QString texto_cobertura(const QVariant &cobertura);
QString texto_tipois(const QVariant &tipois);
// The label of the insured value: "Fator de Ajuste" for market value,
// "Valor Segurado" for a fixed value, empty otherwise.
QString rotulo_valor(const QVariant &tipois);
// The insured value, followed by " %" when it is a market-value factor.
QString texto_is(const QVariant &is, const QVariant &tipois);
// "2004/2005", or the one year given, or empty.
QString texto_anos(const QString &anofab, const QString &anomod);
// The glass items covered, joined by " + ".
QString texto_vidros(const QVariant &vidros, const QVariant &retrovisores, const QVariant &lanternas);
QString texto_kitgas(const QVariant &kitgas, const QVariant &valorkitgas);
QString texto_licenciamento(const QVariant &licenciamento);
// A policy is inactive only when ativo holds 0; empty counts as active.
bool inativo(const QVariant &ativo);

// Why a policy cannot be deleted, or that it was (or that the data file
// refused: the error text then says why).
enum class Exclusao { Feita, ComissoesAbertas, Sinistro, Falhou };
// The checks that guard the delete: open commissions first, then claims.
Exclusao verifica_exclusao(db::Connection &c, qint64 codigo, QString *erro);
// Deletes the policy with its production postings (instalments and
// production figures) and coverage lines in one unit, checking again
// inside it. Commission rows stay. listado: the policy's columns as a list
// showed them (its condition's), refused when changed meanwhile.
Exclusao exclui_seguro(db::Connection &c, qint64 codigo, QString *erro, const db::RowSnapshot &listado = {});
// A production posting as the policy window showed it: its header, its
// instalments and its production rows, read when they were listed.
struct LancamentoExibido {
    db::RowSnapshot cabecalho;
    db::RowSnapshot parcelas;
    db::RowSnapshot producao;
};
LancamentoExibido le_lancamento_exibido(db::Connection &c, qint64 chave);
// Deletes a production posting with its instalments and production
// figures in one unit; commission rows stay. Refused, *recusada set, when
// another workstation changed or deleted any of them since they were shown.
bool exclui_lancamento(db::Connection &c, const LancamentoExibido &l, QString *erro, bool *recusada = nullptr);

} // namespace seguros
