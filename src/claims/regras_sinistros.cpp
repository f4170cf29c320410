/*
 * Turns claim codes into printed texts, builds the list query, and saves or deletes a claim
 * together with its dependent rows. Saving and deleting work by comparison: the caller first takes
 * snapshots with le_sinistro and le_terceiros, or with le_exclusao, and hands them back to grava
 * or exclui, which check them inside the guarded unit before writing. marca_dependentes ties the
 * list to the delete, since both build their marks from the same expression.
 */
#include "regras_sinistros.h"

#include "common/rotinas_datas.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"

namespace sinistros {

int grupo_natureza(int ramo)
{
    if (ramo == 1)
        return 1;
    if (ramo >= 6 && ramo <= 8)
        return 3;
    // The rest falls here, unknown codes and 0 included: 5 and 9 both give 2.
    return 2;
}

QString texto_culpado(const QString &codigo)
{
    // Compared exactly as stored: unlike in texto_sexo, a padded "S " gives the empty text, and so
    // does a small "s".
    if (codigo == QLatin1String("S"))
        return QStringLiteral("CULPADO: SEGURADO");
    if (codigo == QLatin1String("T"))
        return QStringLiteral("CULPADO: TERCEIRO");
    if (codigo == QLatin1String("I"))
        return QStringLiteral("CULPADO: INDEFINIDO");
    return QString();
}

QString texto_guincho(const QString &codigo)
{
    if (codigo == QLatin1String("N"))
        return QStringLiteral("NÃO UTILIZOU GUINCHO");
    if (codigo == QLatin1String("C"))
        return QStringLiteral("GUINCHADO PELA CIA");
    if (codigo == QLatin1String("P"))
        return QStringLiteral("GUINCHADO PARTICULAR");
    return QString();
}

QString texto_sexo(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c == QLatin1String("M"))
        return QStringLiteral("MASCULINO");
    if (c == QLatin1String("F"))
        return QStringLiteral("FEMININO");
    return QString();
}

QString texto_ecivil(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c == QLatin1String("1"))
        return QStringLiteral("SOLTEIRO(A)");
    if (c == QLatin1String("2"))
        return QStringLiteral("CASADO(A)");
    if (c == QLatin1String("3"))
        return QStringLiteral("SEPARADO(A) OU DIVORCIADO(A)");
    if (c == QLatin1String("4"))
        return QStringLiteral("VIÚVO(A)");
    return QString();
}

QString veiculo_terceiro(const QString &veiculo, const QString &placa, const QString &cor,
                         const QString &seguradora)
{
    // An empty part keeps its separator: "GOL", no plate and "AZUL" give "GOL", two blanks,
    // "AZUL". Only the outer blanks go at the end.
    const QString texto = veiculo.trimmed() + u' ' + widgets::blankIfEmptyMask(placa).trimmed() + u' ' + cor.trimmed() + u' '
        + seguradora.trimmed();
    return texto.trimmed();
}

QString item_segurado(bool automovel, const QString &modelo, const QString &anofab, const QString &anomod,
                      const QString &placa)
{
    if (!automovel)
        return modelo.trimmed();
    const QString texto = modelo.trimmed() + QStringLiteral("  ") + anofab.trimmed() + u'/' + anomod.trimmed()
        + QStringLiteral("  ") + widgets::blankIfEmptyMask(placa).trimmed();
    return texto.trimmed();
}

QString marca_dependentes(const QString &tabela, const QString &chave)
{
    // Three rows with last key 57 give "3.57", no rows "0.0". The key part catches a row swapped
    // for one with a higher key, which the count alone would miss; a row edited in place leaves
    // the mark as it was. chave goes in as SQL text, so it must be a column name or a "?", not a
    // typed value.
    return QStringLiteral("(select count(*) || '.' || coalesce(max(chave), 0) from %1 where %1.chavesinistro = %2)")
        .arg(tabela, chave);
}

QString consulta_lista(const Filtro &f, QVariantList *valores)
{
    // Each filter below appends its condition and its values together, because the placeholders
    // bind by position. The status condition comes first and is set for each of the three states,
    // so the others can begin with " and ".
    valores->clear();
    QString onde;
    switch (f.status) {
    // Both states are nearly every claim: the unary plus keeps the state's
    // index out, so the date index gives the newest first and a page stops.
    case Filtro::Todos: onde = QStringLiteral("+cabsinistro.status in ('A','E')"); break;
    case Filtro::Aberto: onde = QStringLiteral("cabsinistro.status = 'A'"); break;
    case Filtro::Encerrado: onde = QStringLiteral("cabsinistro.status = 'E'"); break;
    }
    if (f.periodo) {
        onde += QStringLiteral(" and cabsinistro.data >= ? and cabsinistro.data <= ?");
        *valores << f.inicio.toString(Qt::ISODate) << f.fim.toString(Qt::ISODate);
    }
    if (f.seguradora.isValid()) {
        onde += QStringLiteral(" and cabsinistro.seguradora = ?");
        *valores << f.seguradora;
    }
    if (f.ramo.isValid()) {
        onde += QStringLiteral(" and seguros.ramo = ?");
        *valores << f.ramo;
    }
    if (f.veiculo) {
        onde += QStringLiteral(" and ") + db::containsFolded(QStringLiteral("cabsinistro.modelo"));
        *valores << db::searchTerm(f.textoVeiculo);
    }
    if (f.cliente) {
        onde += QStringLiteral(" and ") + db::containsFolded(QStringLiteral("clientes.nome"));
        *valores << db::searchTerm(f.textoCliente);
    }
    if (!f.placa.isEmpty()) {
        onde += QStringLiteral(" and cabsinistro.placa = ?");
        *valores << f.placa;
    }
    // The inner joins drop a claim whose policy, client, insurer, nature or marcas row is missing,
    // although marcas adds no column. The marks are built on a column, so the select list has no
    // "?" and the values bind in the where part alone.
    return QStringLiteral(
               "select cabsinistro.data as Data, clientes.nome as Cliente, cabsinistro.modelo as [Descrição do Seguro],"
               " seguradoras.nome as Seguradora, natureza.nome as Natureza,"
               " case when cabsinistro.status = 'A' then 'Em Aberto' else 'Encerrado' end as Status,"
               " cabsinistro.chave as chave_sinistro, cabsinistro.codseguro as codseguro_sinistro,"
               " cabsinistro.status as muda_status, cabsinistro.culpado as culpado, cabsinistro.guincho as guincho,"
               " cabsinistro.ecivil as cecivil, cabsinistro.sexo as csexo, seguros.ramo as ramo_seguro, ")
        + marca_dependentes(QStringLiteral("andamento"), QStringLiteral("cabsinistro.chave"))
        + QStringLiteral(" as _andamento, ")
        + marca_dependentes(QStringLiteral("terceiros"), QStringLiteral("cabsinistro.chave"))
        + QStringLiteral(" as _terceiros"
               " from cabsinistro"
               " inner join seguros on cabsinistro.codseguro = seguros.codigo"
               " inner join marcas on cabsinistro.marca = marcas.codigo"
               " inner join clientes on seguros.cliente = clientes.codigo"
               " inner join seguradoras on cabsinistro.seguradora = seguradoras.codigo"
               " inner join natureza on cabsinistro.natureza = natureza.codigo"
               " where ")
        + onde
        // The folded name first: the dictionary comparison is then needed
        // only between names that fold alike, as in the client lists.
        + QStringLiteral(" order by cabsinistro.data desc, clientes.nomeordem, clientes.nome collate ptbr,"
                         " cabsinistro.modelo collate ptbr");
}

int largura_coluna(const QString &tabela, const QString &coluna)
{
    // 0 stands for a column the schema lacks or one that isn't text; coluna_excedida skips the
    // check for those in cabsinistro.
    const db::SchemaColumn *c = db::Schema::shipped().column(tabela, coluna);
    return (c && c->type == QLatin1String("text")) ? c->width : 0;
}

QString coluna_excedida(const Gravacao &g)
{
    // QVariantMap goes through its keys in ascending order, so with several texts too long the
    // alphabetically first column is named. A width of 40 lets 40 characters pass and reports 41.
    for (auto it = g.colunas.constBegin(); it != g.colunas.constEnd(); ++it) {
        const int largura = largura_coluna(QStringLiteral("cabsinistro"), it.key());
        if (largura > 0 && widgets::charCount(it.value().toString()) > largura)
            return QStringLiteral("cabsinistro.") + it.key();
    }
    if (!g.automovel)
        return QString();
    for (const Terceiro &t : g.terceiros) {
        const std::pair<const char *, const QString *> campos[] = {
            {"nome", &t.nome}, {"veiculo", &t.veiculo}, {"fones", &t.fones}, {"endereco", &t.endereco},
            {"placa", &t.placa}, {"cor", &t.cor}, {"seguradora", &t.seguradora}};
        for (const auto &[coluna, valor] : campos) {
            const QString nome = QString::fromLatin1(coluna);
            // There is no exception for width 0 here, so the seven columns must be text with a
            // width in the schema; otherwise the first nonempty value would be reported.
            if (widgets::charCount(*valor) > largura_coluna(QStringLiteral("terceiros"), nome))
                return QStringLiteral("terceiros.") + nome;
        }
    }
    return QString();
}

db::RowSnapshot le_sinistro(db::Connection &c, qint64 chave)
{
    return db::readRow(c, QStringLiteral("cabsinistro"), QStringLiteral("chave"), chave);
}

db::RowSnapshot le_terceiros(db::Connection &c, qint64 chave)
{
    return db::readRows(c, QStringLiteral("terceiros"), QStringLiteral("chavesinistro"), chave, QStringLiteral("chave"));
}

bool grava(db::Connection &c, const Gravacao &g, qint64 *chave, QString *erro, bool *recusada)
{
    // Cleared before the width check, so a text that is too long returns false without counting as
    // another workstation's change.
    if (recusada)
        *recusada = false;
    const QString excedida = coluna_excedida(g);
    if (!excedida.isEmpty()) {
        *erro = QStringLiteral("O texto de %1 passa da largura da coluna.").arg(excedida);
        return false;
    }
    qint64 k = g.chave;
    const db::Written r = db::guardedWrite(
        c, g.inclusao ? QStringLiteral("o sinistro não foi gravado") : QStringLiteral("a alteração não foi gravada"),
        [&](db::Guard &guarda) {
        // The results of these checks aren't tested one by one; guarda.ok() decides once, and it
        // must come before the first write.
        guarda.exists(QStringLiteral("seguros"), QStringLiteral("codigo"), g.codseguro, QStringLiteral("O seguro foi excluído"));
        if (!g.inclusao) {
            guarda.unchanged(g.lido, QStringLiteral("O sinistro foi alterado"));
            if (g.automovel)
                guarda.unchanged(g.terceirosLidos, QStringLiteral("Os terceiros do sinistro foram alterados"));
        }
        guarda.existsIfSet(QStringLiteral("natureza"), QStringLiteral("codigo"), g.colunas.value(QStringLiteral("natureza")),
                           QStringLiteral("A natureza foi excluída"));
        guarda.existsIfSet(QStringLiteral("marcas"), QStringLiteral("codigo"), g.colunas.value(QStringLiteral("marca")),
                           QStringLiteral("A marca foi excluída"));
        guarda.existsIfSet(QStringLiteral("seguradoras"), QStringLiteral("codigo"),
                           g.colunas.value(QStringLiteral("seguradora")), QStringLiteral("A seguradora foi excluída"));
        if (!guarda.ok())
            return false;
        // Names and values come from the same key list, so the nth placeholder gets the nth
        // column's value. The names become SQL text and must be real columns, without status or
        // codseguro, which the insert adds itself; an empty map would leave a stray comma and
        // fail.
        const QStringList colunas = g.colunas.keys();
        QVariantList valores;
        for (const QString &col : colunas)
            valores << g.colunas.value(col);
        if (g.inclusao) {
            if (!c.exec(QStringLiteral("update seguros set sinistro = 1 where codigo = ?"), {g.codseguro}))
                return false;
            const QStringList marcas(colunas.size(), QStringLiteral("?"));
            // With the columns data and hora the values read ('A', ?, ?,?), bound to codseguro,
            // data and hora in that order.
            if (!c.exec(QStringLiteral("insert into cabsinistro (status, codseguro, %1) values ('A', ?, %2)")
                            .arg(colunas.join(u','), marcas.join(u',')),
                        QVariantList{g.codseguro} + valores))
                return false;
            // Read before the third parties go in, as their inserts would replace the last id.
            k = c.lastInsertId();
        } else {
            QStringList atribuicoes;
            for (const QString &col : colunas)
                atribuicoes << col + QStringLiteral(" = ?");
            if (!c.exec(QStringLiteral("update cabsinistro set codseguro = ?, %1 where chave = ?").arg(atribuicoes.join(u',')),
                        QVariantList{g.codseguro} + valores + QVariantList{k})
                || !guarda.touched(QStringLiteral("O registro foi excluído por outro usuário.")))
                return false;
        }
        if (!g.automovel)
            return true;
        // The old rows go first and the list is inserted anew, so third parties may get new keys
        // on each save. A new claim has none to delete.
        if (!g.inclusao && !c.exec(QStringLiteral("delete from terceiros where chavesinistro = ?"), {k}))
            return false;
        for (const Terceiro &t : g.terceiros) {
            // Clearing a third party's name therefore removes it when a claim is altered.
            if (t.nome.trimmed().isEmpty())
                continue;
            if (!c.exec(QStringLiteral("insert into terceiros (chavesinistro, nome, veiculo, fones, endereco, placa, cor,"
                                       " seguradora) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {k, t.nome, t.veiculo, t.fones, t.endereco, t.placa, t.cor, t.seguradora}))
                return false;
        }
        return true;
    });
    if (!r.into(erro, recusada))
        return false;
    *chave = k;
    return true;
}

Exclusao le_exclusao(db::Connection &c, qint64 chave)
{
    Exclusao e;
    // Only the key and the whole rows are filled here; listado and the two listed marks stay at
    // their defaults until the caller sets them from its list.
    e.chave = chave;
    e.sinistro = le_sinistro(c, chave);
    e.terceiros = le_terceiros(c, chave);
    e.andamento = db::readRows(c, QStringLiteral("andamento"), QStringLiteral("chavesinistro"), chave,
                               QStringLiteral("chave"));
    return e;
}

bool exclui(db::Connection &c, const Exclusao &e, QString *erro, bool *recusada)
{
    const QString naoExcluido = QStringLiteral("o sinistro não foi excluído");
    return db::guardedWrite(c, naoExcluido, [&](db::Guard &guarda) {
        const QString alterado = QStringLiteral("O sinistro foi alterado");
        // listado covers changes since the list was read, sinistro those since the question. The
        // first mismatch ends the test, so its message is the one given.
        if (!guarda.unchanged(e.listado, alterado, naoExcluido) || !guarda.unchanged(e.sinistro, alterado, naoExcluido)
            || !guarda.unchanged(e.terceiros, QStringLiteral("Os terceiros do sinistro foram alterados"), naoExcluido)
            || !guarda.unchanged(e.andamento, QStringLiteral("O andamento do sinistro foi alterado"), naoExcluido))
            return false;
        // Entries and third parties as the list counted them when it was read.
        const struct {
            QString tabela;
            const QVariant *listada;
            QString oque;
        } marcas[] = {
            {QStringLiteral("terceiros"), &e.terceirosListados, QStringLiteral("Os terceiros do sinistro foram alterados")},
            {QStringLiteral("andamento"), &e.andamentoListado, QStringLiteral("O andamento do sinistro foi alterado")}};
        for (const auto &m : marcas) {
            if (!m.listada->isValid())
                continue;
            const QVariant agora =
                c.scalar(QStringLiteral("select ") + marca_dependentes(m.tabela, QStringLiteral("?")), {e.chave});
            // A failed read would otherwise look like a changed mark and be reported as a refusal.
            if (c.failed())
                return false;
            // Compared as text, since as numbers "1.1" and "1.10" would be equal. If the list had
            // "2.14" and entry 15 was added since, the mark is now "3.15" and the delete is
            // refused.
            if (agora.toString() != m.listada->toString()) {
                guarda.refuse(m.oque + QStringLiteral(" por outra estação; ") + naoExcluido + u'.');
                return false;
            }
        }
        // The claim goes last, so that the touched check that follows concerns its row and not a
        // dependent one, of which there may be none.
        for (const char *sql : {"delete from terceiros where chavesinistro = ?",
                                "delete from andamento where chavesinistro = ?", "delete from cabsinistro where chave = ?"}) {
            if (!c.exec(QString::fromLatin1(sql), {e.chave}))
                return false;
        }
        return guarda.touched(QStringLiteral("O registro foi excluído por outra estação; ") + naoExcluido + u'.');
    }).into(erro, recusada);
}

} // namespace sinistros
