/*
 * Reads and writes the single settings row, checking that one station does not overwrite what
 * another has saved. A window takes a snapshot with le_linha and hands it to grava_linha with the
 * new values; only columns that differ are written, after a check that they still hold what was
 * read. grava_identidade builds on this to save the brokerage's details along with its producer
 * row, then announces the fields through avisos. The password helpers compare trimmed text.
 */
#include "parametros.h"

#include "platform/db/database.h"
#include "platform/db/guard.h"

namespace parametros {

// This list drives both the save and the notices in grava_identidade, so a column added here is
// written and announced too.
const QStringList &colunas_identidade()
{
    static const QStringList colunas{
        QStringLiteral("nome"), QStringLiteral("endereco"), QStringLiteral("bairro"),
        QStringLiteral("cidade"), QStringLiteral("estado"), QStringLiteral("cep"),
        QStringLiteral("fone"), QStringLiteral("fax"), QStringLiteral("website"),
        QStringLiteral("email")};
    return colunas;
}

bool senha_em_branco(const QString &guardada)
{
    return guardada.trimmed().isEmpty();
}

// Padding on either side is ignored, so a stored "1234  " matches a typed "1234". A blank stored
// password matches only blank input.
bool senha_confere(const QString &guardada, const QString &digitada)
{
    return guardada.trimmed() == digitada.trimmed();
}

// valor must not be null and is set only on success, with Null turned into an empty text; erro may
// be null.
bool le_coluna(db::Connection &conexao, const QString &coluna, QString *valor, QString *erro)
{
    // The column names come from the program's own constants, never from the user.
    QSqlQuery q = conexao.query(QStringLiteral("select %1 from parametros").arg(coluna));
    if (conexao.failed()) {
        if (erro)
            *erro = conexao.lastError();
        return false;
    }
    if (!q.next()) {
        if (erro)
            *erro = QStringLiteral("A tabela parametros não tem a linha da corretora.");
        return false;
    }
    *valor = q.value(0).isNull() ? QString() : q.value(0).toString();
    return true;
}

// Cuts the name to the 25 characters used for produtores.nome; a name of 30 loses its last five.
QString nome_produtor_corretora(const QString &nome)
{
    return nome.left(25);
}

db::RowSnapshot le_linha(db::Connection &conexao, const QString &tabela, const QStringList &colunas)
{
    // The table has one row; its rowid keys the comparison.
    const QVariant linha = conexao.scalar(QStringLiteral("select min(rowid) from %1").arg(tabela));
    // With no row or a failed query, the snapshot still names its table and columns, so a later
    // save knows where to write.
    if (conexao.failed() || linha.isNull()) {
        db::RowSnapshot vazia;
        vazia.table = tabela;
        vazia.keyColumn = QStringLiteral("rowid");
        vazia.key = linha;
        vazia.columns = colunas;
        return vazia;
    }
    return db::readRow(conexao, tabela, QStringLiteral("rowid"), linha, colunas);
}

namespace {
// Null equals only Null, so it differs from an empty text. Other values are compared as text,
// which makes the number 5 and the text "5" the same.
bool mesmo(const QVariant &lido, const QVariant &novo)
{
    if (lido.isNull() || novo.isNull())
        return lido.isNull() && novo.isNull();
    return lido.toString() == novo.toString();
}
} // namespace

// Writes just the changed columns, then runs junto, all within one guarded write. If nome "A" and
// fone "1" were read and the new values are "A" and "2", the update sets only fone and compares
// only fone with the file, so another station's change to nome does not block this save.
bool grava_linha(db::Connection &conexao, const db::RowSnapshot &lida, const QVariantMap &novos,
                 const QString &alterado, QString *erro, bool *outraEstacao, const std::function<bool()> &junto)
{
    if (outraEstacao)
        *outraEstacao = false;
    QStringList atribuicoes;
    QVariantList params;
    // The same row, holding only the columns this save writes.
    db::RowSnapshot comparada = lida;
    comparada.columns.clear();
    comparada.values.clear();
    for (auto it = novos.cbegin(); it != novos.cend(); ++it) {
        // A column that is not in the snapshot has no earlier value to compare with, so it is
        // written unconditionally.
        const int i = lida.columns.indexOf(it.key());
        const QVariant lido = i >= 0 ? lida.values.value(i) : QVariant();
        if (i >= 0 && lida.found && mesmo(lido, it.value()))
            continue;
        atribuicoes << it.key() + QStringLiteral(" = ?");
        params << it.value();
        if (i >= 0 && lida.found) {
            comparada.columns << it.key();
            comparada.values << lido;
        }
    }
    // Nothing to change counts as saved, but a given junto must still run even when no column
    // differs.
    if (atribuicoes.isEmpty() && !junto)
        return true;
    if (!conexao.isOpen()) {
        if (erro)
            *erro = conexao.lastError();
        return false;
    }
    // The comparison has to come before the update, because afterwards the row would hold this
    // save's own values. junto runs last, once the update has succeeded, and its failure fails the
    // whole write.
    const db::Written r = db::guardedWrite(conexao, [&](db::Guard &guarda) {
        // A window that kept only the values knows the row as the table's only one.
        if (comparada.key.isNull() && !comparada.columns.isEmpty()) {
            comparada.key = conexao.scalar(QStringLiteral("select min(rowid) from %1").arg(lida.table));
            if (conexao.failed())
                return false;
        }
        if (!lida.table.isEmpty() && !comparada.columns.isEmpty() && !guarda.unchanged(comparada, alterado))
            return false;
        // The table's only row, whatever its rowid.
        if (!atribuicoes.isEmpty()
            && (!conexao.exec(QStringLiteral("update %1 set ").arg(lida.table) + atribuicoes.join(QStringLiteral(", ")),
                              params)
                || !guarda.touched(QStringLiteral("A tabela %1 não tem a linha da corretora.").arg(lida.table))))
            return false;
        return !junto || junto();
    });
    return r.into(erro, outraEstacao);
}

// Makes the same comparison as grava_linha without writing, and over every column of the snapshot
// rather than only the changed ones.
bool confere_linha(db::Connection &conexao, const db::RowSnapshot &lida, const QString &alterado, QString *erro,
                   bool *outraEstacao)
{
    if (outraEstacao)
        *outraEstacao = false;
    if (!lida.found) // nothing read to compare with
        return true;
    db::Guard guarda(conexao);
    if (guarda.unchanged(lida, alterado))
        return true;
    if (erro)
        *erro = guarda.refusal();
    if (outraEstacao)
        *outraEstacao = guarda.changedElsewhere();
    return false;
}

bool grava_identidade(db::Connection &conexao, const QHash<QString, QString> &valores, QString *erro,
                      const db::RowSnapshot &lida, bool *outraEstacao)
{
    QVariantMap novos;
    for (const QString &coluna : colunas_identidade()) {
        // An empty box stores the empty text, never Null.
        QString valor = valores.value(coluna);
        if (valor.isNull())
            valor = QStringLiteral("");
        novos.insert(coluna, valor);
    }
    // A snapshot without table or columns is accepted: the table is filled in here, and the values
    // are then written without comparison.
    db::RowSnapshot base = lida;
    if (base.table.isEmpty())
        base.table = QStringLiteral("parametros");
    // Only the brokerage's own producer row carries its name; other
    // producers are never touched, whatever their stored order.
    // Its receipt name, while nobody gave one, is the whole name, so the
    // producer register shows it beside the short one.
    const QString nome = valores.value(QStringLiteral("nome"));
    // Passed as junto, the producer update runs even when no settings column changed, and its
    // failure makes the save fail. A name of 60 characters is stored as 25 in nome and, where that
    // is still blank, as 50 in nomecompleto.
    if (!grava_linha(conexao, base, novos, QStringLiteral("Os dados da corretora foram alterados"), erro, outraEstacao,
                     [&] {
                         return conexao.exec(
                             QStringLiteral("update produtores set nome = ?, nomecompleto = case when nomecompleto is null "
                                            "or trim(nomecompleto) = '' then ? else nomecompleto end where ")
                                 + QLatin1String(db::BrokerageProducerCondition),
                             {nome_produtor_corretora(nome), nome.left(50)});
                     }))
        return false;
    // Reached only after a successful save; every identity column is announced, including those
    // that did not change.
    for (const QString &coluna : colunas_identidade())
        Q_EMIT avisos().gravado(coluna, novos.value(coluna).toString());
    return true;
}

// One shared object, created at first use, so that senders and listeners connect to the same
// instance.
Avisos &avisos()
{
    static Avisos a;
    return a;
}

} // namespace parametros
