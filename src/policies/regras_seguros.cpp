/*
 * Supplies the queries and captions that show a policy, and deletes policies and production
 * postings. The selecao functions return SQL with one placeholder for the caller to bind, and the
 * texto functions turn stored values, which may be Null or text, into words. Both deletions run
 * inside db::guardedWrite: exclui_seguro repeats verifica_exclusao there before its first delete,
 * while exclui_lancamento compares the rows with the snapshots that le_lancamento_exibido took
 * when they were listed.
 */
#include "regras_seguros.h"

#include "platform/db/database.h"
#include "platform/db/guard.h"

#include <QStringList>

namespace seguros {

QString selecao_seguros()
{
    // The ptbr collation here and the moeda function in the queries below are not standard SQL, so
    // the connection must provide them. Policies of the same model follow their code.
    return QStringLiteral("select modelo as Descrição, placa as Placas, * from seguros where cliente = ? "
                          "order by modelo collate ptbr, codigo");
}

QString selecao_coberturas()
{
    // The inner join leaves out a line whose cobertura has no row in coberturas.
    return QStringLiteral("select coberturas.descricao as Descrição, moeda(seguroscob.valor) as \"IS\", "
                          "moeda(seguroscob.franq) as Franquia, seguroscob.rowid as _rowid, * from seguroscob "
                          "inner join coberturas on seguroscob.cobertura = coberturas.codigo "
                          "where seguroscob.seguro = ? order by coberturas.codigo");
}

QString selecao_lancamentos()
{
    // A posting shows only when both its motive and its insurer exist in their tables; chave puts
    // the later key first among postings of one day.
    return QStringLiteral("select data as Emissão, motivos.motivo as [Motivo do Lançamento], "
                          "seguradoras.nome as [Nome da Seguradora], chave "
                          "from (cabproducao inner join motivos on cabproducao.motivo = motivos.codigo) "
                          "inner join seguradoras on cabproducao.seguradora = seguradoras.codigo "
                          "where codseguro = ? order by data desc, chave desc");
}

QString selecao_parcelas()
{
    // Joining text with Null gives Null, hence the coalesce: a missing nparcela with a tparcela of
    // 12 shows "/12". Any cancelado other than 'N', Null included, reads as "Cancelada".
    return QStringLiteral("select parcelas.rowid as _rowid, coalesce(nparcela, '') || '/' || coalesce(tparcela, '') as Nº, vencimento as Vencimento, "
                          "moeda(valor) as Parcela, formapagto.descricao as [Forma de Pagamento], "
                          "case when cancelado = 'N' then 'Ok' else 'Cancelada' end as Status, cancelado, nparcela "
                          "from parcelas inner join formapagto on parcelas.formapagto = formapagto.codigo "
                          "where chave = ? order by nparcela");
}

QString selecao_producao()
{
    return QStringLiteral("select data as Data, moeda(valorprod) as [Valor Produzido], "
                          "case when cancelado = 'N' then 'Ok' else 'Cancelada' end as Status "
                          "from producao where chave = ? order by data, producao.nparcela");
}

namespace {

// The code held by a column, or 0 when it holds none (Null, empty, text).
int codigo(const QVariant &v)
{
    bool ok = false;
    // Going through text accepts a number stored as text. Decimals are cut, so 1.9 counts as 1.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? int(d) : 0;
}

bool preenchido(const QVariant &v)
{
    // Tells an absent value from a stored 0, which codigo() gives back alike.
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

} // namespace

QString texto_ramo(const QVariant &ramo)
{
    static const QStringList nomes{QStringLiteral("Automóvel"), QStringLiteral("Residência"),
                                   QStringLiteral("Empresa"),   QStringLiteral("Outros"),
                                   QStringLiteral("Condomínio"), QStringLiteral("Saúde"),
                                   QStringLiteral("Vida"),      QStringLiteral("Previdência")};
    // The position in the list is the code less one, so the order must not change: 5 takes index
    // 4, "Condomínio". A code of 0 asks for index -1, and value() answers any index out of range
    // with an empty text.
    return nomes.value(codigo(ramo) - 1);
}

QString texto_cobertura(const QVariant &cobertura)
{
    static const QStringList nomes{QStringLiteral("Compreensiva"), QStringLiteral("Incêndio e Roubo"),
                                   QStringLiteral("RCF")};
    return nomes.value(codigo(cobertura) - 1);
}

QString texto_tipois(const QVariant &tipois)
{
    static const QStringList nomes{QStringLiteral("Valor de Mercado"), QStringLiteral("Valor Determinado")};
    return nomes.value(codigo(tipois) - 1);
}

QString rotulo_valor(const QVariant &tipois)
{
    // Keeps the order of the list in texto_tipois, since both are read with the same code.
    static const QStringList nomes{QStringLiteral("Fator de Ajuste"), QStringLiteral("Valor Segurado")};
    return nomes.value(codigo(tipois) - 1);
}

QString texto_is(const QVariant &is, const QVariant &tipois)
{
    QString texto = db::moneyText(is.toDouble());
    if (codigo(tipois) == 1)
        texto += QStringLiteral(" %");
    return texto;
}

QString texto_anos(const QString &anofab, const QString &anomod)
{
    const QString fab = anofab.trimmed();
    const QString mod = anomod.trimmed();
    if (fab.isEmpty())
        return mod;
    if (mod.isEmpty())
        return fab;
    return fab + u'/' + mod;
}

QString texto_vidros(const QVariant &vidros, const QVariant &retrovisores, const QVariant &lanternas)
{
    QStringList itens;
    // Only a code of 1 counts as covered: 1, 0 and 1 give "Vidros + Lanternas".
    if (codigo(vidros) == 1)
        itens << QStringLiteral("Vidros");
    if (codigo(retrovisores) == 1)
        itens << QStringLiteral("Retrovisores");
    if (codigo(lanternas) == 1)
        itens << QStringLiteral("Lanternas");
    return itens.join(QStringLiteral(" + "));
}

QString texto_kitgas(const QVariant &kitgas, const QVariant &valorkitgas)
{
    if (!preenchido(kitgas))
        return QStringLiteral("Veículo sem kit gás");
    bool ok = false;
    // Parsed here and not by codigo(), which would turn unreadable text into 0 and so claim there
    // is no kit. Such text, like an unknown code, gives an empty caption.
    const double k = kitgas.toString().trimmed().toDouble(&ok);
    if (!ok)
        return {};
    if (k == 0)
        return QStringLiteral("Veículo sem kit gás");
    if (k == 1)
        return QStringLiteral("Kit gás sem cobertura");
    if (k == 2)
        return QStringLiteral("Kit gás com cobertura, valor: ") + db::moneyText(valorkitgas.toDouble());
    return {};
}

QString texto_licenciamento(const QVariant &licenciamento)
{
    const QString l = licenciamento.toString().trimmed();
    // Compared as text: anything but empty or "1", even 0, gives the lorry caption.
    if (l.isEmpty() || l == QLatin1String("1"))
        return QStringLiteral("Licenciamento: Veículo Automotor,Reboque ou Semi-Reboque");
    return QStringLiteral("Licenciamento: Caminhão");
}

bool inativo(const QVariant &ativo)
{
    if (!preenchido(ativo))
        return false;
    bool ok = false;
    const double d = ativo.toString().trimmed().toDouble(&ok);
    // Text that is not a number leaves the policy active.
    return ok && d == 0;
}

namespace {

// Counts rows of a check; -1 after a failure, with its text.
int conta(db::Connection &c, const QString &sql, qint64 codigo, QString *erro)
{
    const QVariant n = c.scalar(sql, {codigo});
    // The failure is tested before the count is used, because an unread count would pass for 0 and
    // let the deletion go on.
    if (c.failed()) {
        if (erro)
            *erro = c.lastError();
        return -1;
    }
    return n.toInt();
}

bool executa(db::Connection &c, const QString &sql, const QVariant &valor, QString *erro)
{
    if (c.exec(sql, {valor}))
        return true;
    if (erro)
        *erro = c.lastError();
    return false;
}

// The row was there to delete: another workstation may have deleted it
// since the list showed it, and "0 rows" is not a deletion.
bool excluiu(db::Connection &c, const QString &oque, QString *erro)
{
    // Must follow the delete it judges directly, as another statement in between would change the
    // count.
    if (c.changes() > 0)
        return true;
    if (erro)
        *erro = oque + QStringLiteral(" foi excluído por outra estação.");
    return false;
}

} // namespace

Exclusao verifica_exclusao(db::Connection &c, qint64 codigo, QString *erro)
{
    // Open: not received, or received with an unpaid producer share that
    // is not zero (compared in whole cents).
    const int abertas = conta(c, QStringLiteral(
        "select count(*) from comissoes where codseguro = ? and ((dtrecebe is null or dtrecebe = '') "
        "or ((dtpaga is null or dtpaga = '') and round(coalesce(vlprodutor, 0) * 100) <> 0))"), codigo, erro);
    // An unpaid share of 0.004 on a received commission rounds to 0 cents and does not block; one
    // of 0.01 does.
    if (abertas < 0)
        return Exclusao::Falhou;
    if (abertas > 0)
        return Exclusao::ComissoesAbertas;
    const int sinistros = conta(c, QStringLiteral("select count(*) from cabsinistro where codseguro = ?"), codigo, erro);
    if (sinistros < 0)
        return Exclusao::Falhou;
    if (sinistros > 0)
        return Exclusao::Sinistro;
    // Feita here means only that nothing stands in the way; no row has been deleted.
    return Exclusao::Feita;
}

Exclusao exclui_seguro(db::Connection &c, qint64 codigo, QString *erro, const db::RowSnapshot &listado)
{
    // Starts as Falhou so that a refusal before the check, such as a changed list row, is not
    // reported as a deletion.
    Exclusao v = Exclusao::Falhou;
    QString falha;
    const db::Written r = db::guardedWrite(c, [&](db::Guard &g) {
        // A list's row made active, inactive or renewing elsewhere while
        // the questions were open is no longer the one the user chose.
        if (!listado.table.isEmpty()
            && !g.unchanged(listado, QStringLiteral("O seguro foi alterado"), QStringLiteral("o seguro não foi excluído")))
            return false;
        // Another workstation may have posted a commission or a claim since
        // the question was asked.
        v = verifica_exclusao(c, codigo, &falha);
        if (v != Exclusao::Feita)
            return false;
        // Finds the postings through cabproducao, so parcelas and producao have to be cleared
        // before cabproducao; afterwards the subquery would find no keys and their rows would be
        // left behind.
        const QString daPostagem = QStringLiteral(" where chave in (select chave from cabproducao where codseguro = ?)");
        // The chain stops at the first failure. The delete from seguros comes last so that
        // excluiu() counts the policy row itself.
        return executa(c, QStringLiteral("delete from parcelas") + daPostagem, codigo, &falha)
            && executa(c, QStringLiteral("delete from producao") + daPostagem, codigo, &falha)
            && executa(c, QStringLiteral("delete from cabproducao where codseguro = ?"), codigo, &falha)
            && executa(c, QStringLiteral("delete from seguroscob where seguro = ?"), codigo, &falha)
            && executa(c, QStringLiteral("delete from seguros where codigo = ?"), codigo, &falha)
            && excluiu(c, QStringLiteral("O seguro"), &falha);
    });
    if (r)
        return Exclusao::Feita;
    // An error from the check or a delete comes first; otherwise the text is the guard's own
    // refusal.
    if (erro)
        *erro = falha.isEmpty() ? r.refusal : falha;
    // The check may have passed before a later delete failed, so a Feita left in v must not reach
    // the caller.
    return v == Exclusao::Feita ? Exclusao::Falhou : v;
}

LancamentoExibido le_lancamento_exibido(db::Connection &c, qint64 chave)
{
    const QString nparcela = QStringLiteral("nparcela");
    LancamentoExibido l;
    // Read these when the posting is listed, not when the deletion is confirmed, or changes made
    // in between would go unnoticed.
    l.cabecalho = db::readRow(c, QStringLiteral("cabproducao"), QStringLiteral("chave"), chave);
    l.parcelas = db::readRows(c, QStringLiteral("parcelas"), QStringLiteral("chave"), chave, nparcela);
    l.producao = db::readRows(c, QStringLiteral("producao"), QStringLiteral("chave"), chave, nparcela);
    return l;
}

bool exclui_lancamento(db::Connection &c, const LancamentoExibido &l, QString *erro, bool *recusada)
{
    const QString naoExcluido = QStringLiteral("o lançamento não foi excluído");
    // Taken from the snapshot, so the rows deleted belong to the same posting as the rows
    // compared.
    const QVariant chave = l.cabecalho.key;
    return db::guardedWrite(c, naoExcluido, [&](db::Guard &g) {
        // All three comparisons come before the first delete, which would itself alter the rows
        // still to be compared. The header goes last, so touched() directly follows the delete its
        // message speaks of.
        return g.unchanged(l.cabecalho, QStringLiteral("O lançamento foi alterado"), naoExcluido)
            && g.unchanged(l.parcelas, QStringLiteral("As parcelas do lançamento foram alteradas"), naoExcluido)
            && g.unchanged(l.producao, QStringLiteral("A produção do lançamento foi alterada"), naoExcluido)
            && c.exec(QStringLiteral("delete from parcelas where chave = ?"), {chave})
            && c.exec(QStringLiteral("delete from producao where chave = ?"), {chave})
            && c.exec(QStringLiteral("delete from cabproducao where chave = ?"), {chave})
            && g.touched(QStringLiteral("O lançamento foi excluído por outra estação."));
    }).into(erro, recusada);
}

} // namespace seguros
