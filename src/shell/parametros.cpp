#include "parametros.h"

#include "platform/db/database.h"

namespace parametros {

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

bool senha_confere(const QString &guardada, const QString &digitada)
{
    return guardada.trimmed() == digitada.trimmed();
}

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

QString nome_produtor_corretora(const QString &nome)
{
    return nome.left(25);
}

bool grava_identidade(db::Connection &conexao, const QHash<QString, QString> &valores, QString *erro)
{
    QStringList atribuicoes;
    QVariantList params;
    for (const QString &coluna : colunas_identidade()) {
        atribuicoes.append(coluna + QStringLiteral(" = ?"));
        // An empty box stores the empty text, never Null.
        QString valor = valores.value(coluna);
        if (valor.isNull())
            valor = QStringLiteral("");
        params.append(valor);
    }
    db::Transaction tx(conexao);
    if (!tx.ok()) {
        *erro = tx.lastError();
        return false;
    }
    // The row is the table's only one.
    if (!conexao.exec(QStringLiteral("update parametros set ") + atribuicoes.join(QStringLiteral(", ")),
                      params)) {
        *erro = conexao.lastError();
        return false;
    }
    // Only the brokerage's own producer row carries its name; other
    // producers are never touched, whatever their stored order.
    // Its receipt name, while nobody gave one, is the whole name, so the
    // producer register shows it beside the short one.
    const QString nome = valores.value(QStringLiteral("nome"));
    if (!conexao.exec(QStringLiteral("update produtores set nome = ?, nomecompleto = case when nomecompleto is null "
                                     "or trim(nomecompleto) = '' then ? else nomecompleto end where ")
                          + QLatin1String(db::BrokerageProducerCondition),
                      {nome_produtor_corretora(nome), nome.left(50)})) {
        *erro = conexao.lastError();
        return false;
    }
    if (!tx.commit()) {
        *erro = tx.lastError();
        return false;
    }
    for (const QString &coluna : colunas_identidade())
        Q_EMIT avisos().gravado(coluna, params.at(colunas_identidade().indexOf(coluna)).toString());
    return true;
}

Avisos &avisos()
{
    static Avisos a;
    return a;
}

} // namespace parametros
