#pragma once
#include "platform/db/database.h"

#include <QString>
#include <QVariantList>

// The client lists' SQL texts, kept in one place because the register, its
// searches, the picker and the benchmark must build them the same way.
//
// Names are ordered and searched by prefix on clientes.nomeordem, the folded
// name (db::fold: no accents, no case) that every writer of clientes.nome
// keeps beside it: the Portuguese collation cannot use an index, and a list
// of a few hundred thousand clients must open at once. Rows written by other
// programs without the folded name get it when a list opens
// (completa_nomeordem).
namespace clientes {

// The current-client cursor's select list: the aliases first, then every column.
inline QString selecao_cursor()
{
    return QStringLiteral("select nome as [Nome do Cliente],codigo as Código,* from clientes");
}

// The other client lists (the picker, the envelope windows): no code alias.
inline QString selecao_lista()
{
    return QStringLiteral("select nome as [Nome do Cliente],* from clientes");
}

// The clients with a policy that meets the condition (on seguros' columns).
// Asked client by client through the policies' client index, not as one
// list of every such policy: a long list is read a slice of clients at a
// time, and that list would be read again for each slice.
inline QString com_seguro(const QString &condicao)
{
    return QStringLiteral("exists (select 1 from seguros where seguros.cliente = clientes.codigo and (%1))").arg(condicao);
}

inline QString ordem_nome()
{
    return QStringLiteral(" order by nomeordem, codigo");
}

inline QString ordem_codigo()
{
    return QStringLiteral(" order by codigo");
}

// " order by ..." for the register's order option ("nome" or "codigo").
inline QString ordem(const QString &wc_order)
{
    return wc_order == QLatin1String("codigo") ? ordem_codigo() : ordem_nome();
}

// The folded name that goes with a name, for every write of clientes.nome.
// Leading blanks are left out, as the searches leave them out of the typed
// text: " JOÃO" sorts and is found as "joão".
inline QVariant nome_ordem(const QString &nome)
{
    qsizetype i = 0;
    while (i < nome.size() && nome.at(i) == u' ')
        ++i;
    return db::fold(nome.mid(i));
}

// Gives the folded name to the rows that lack it, and takes the leading
// blanks off those that kept them. A failure only leaves those rows first in
// the name order, so it is not reported.
inline void completa_nomeordem(db::Connection &c)
{
    // Read first: an update takes the write lock even when it changes nothing.
    // Folded names that begin with a blank sort before "!" (the index finds them).
    // Another tool may leave it empty rather than Null.
    // One probe a case, each on the name index: the three cases in one
    // condition read every client, at every opening of a list of them.
    if (c.scalar(QStringLiteral("select exists (select 1 from clientes where nomeordem is null and nome <> '')"
                                " or exists (select 1 from clientes where nomeordem = '' and nome <> '')"
                                " or exists (select 1 from clientes where nomeordem >= ' ' and nomeordem < '!')"))
            .toInt() != 1)
        return;
    c.exec(QStringLiteral("update clientes set nomeordem = fold(ltrim(nome, ' ')) "
                          "where ((nomeordem is null or nomeordem = '') and nome <> '') "
                          "or (nomeordem >= ' ' and nomeordem < '!')"));
}

// The name-beginning condition: the typed text, without its outer blanks,
// equals the start of the name, without regard to case or accents. An empty
// text holds for every client with a name. Two values to bind.
inline QString condicao_inicio_nome()
{
    return QStringLiteral(" where nomeordem >= ? and nomeordem < ?");
}

inline QVariantList valores_inicio_nome(const QString &digitado)
{
    const QString p = db::fold(digitado.trimmed());
    // U+10FFFF sorts after every character a name can hold.
    return {p, QString(p + QString::fromUcs4(U"\U0010FFFF"))};
}

} // namespace clientes
