/*
 * Lays out the listed reports and printed forms with values as long as their columns allow and
 * checks that texts stay inside the margins and off each other. The test runs once per report
 * name: it builds the report from its factory, gathers the fields its bands and groups use, and
 * asks maisLargo for a value for each. Values come from a table of computed fields or else from
 * the shipped database schema. The flag g_largas is shared state that selects how text is filled,
 * so it must be set before the values are made; each report is laid out under both settings.
 */
#include "support.h"

#include "accounts/dtrParcelas.h"
#include "accounts/dtrProducao.h"
#include "accounts/dtrRecibo.h"
#include "accounts/relatorio_comissoes.h"
#include "claims/dtrSinistroAndamento.h"
#include "claims/dtrSinistroAuto.h"
#include "claims/dtrSinistroRE.h"
#include "common/enderecos.h"
#include "clients/dtrFichaCliente.h"
#include "followup/relatorios_seguimento.h"
#include "mailings/dtrCartas.h"
#include "platform/db/schema.h"
#include "platform/print/fitting.h"
#include "platform/print/pagepainter.h"
#include "platform/report/report.h"
#include "policies/dtrFichaSeguro.h"
#include "shell/dtrAniversario.h"
#include "shell/dtrLicenciamento.h"
#include "shell/dtrRelatorioCNH.h"

#include <QtTest>
#include <functional>
#include <memory>

using namespace testsupport;

namespace {

using Fabrica = std::function<std::unique_ptr<report::Report>()>;

// The arguments are captured by copy and reach the constructor of T on each call, so a factory can
// be used again later. Each call makes a new report that the caller owns.
template <typename T, typename... A>
Fabrica fabrica(A... a)
{
    return [=] { return std::unique_ptr<report::Report>(new T(a...)); };
}

// Every report and printed form the engine lays out.
QList<std::pair<QString, Fabrica>> relatorios()
{
    // The name is both the test row's name and the key the test finds the factory by, so it must
    // be unique: of two equal names the later entry would win and the earlier report would not be
    // laid out.
    return {
        {"dtrFichaSeguroPFAuto", fabrica<dtrFichaSeguroPFAuto>()},
        {"dtrFichaSeguroPFRE", fabrica<dtrFichaSeguroPFRE>()},
        {"dtrFichaSeguroPJAuto", fabrica<dtrFichaSeguroPJAuto>()},
        {"dtrFichaSeguroPJRE", fabrica<dtrFichaSeguroPJRE>()},
        {"dtrFichaCliente", fabrica<dtrFichaCliente>()},
        {"dtrFichaClientePJ", fabrica<dtrFichaClientePJ>()},
        {"dtrSinistroAuto", fabrica<dtrSinistroAuto>()},
        {"dtrSinistroRE", fabrica<dtrSinistroRE>()},
        {"dtrSinistroAndamento", fabrica<dtrSinistroAndamento>(QString(50, 'W'), QString(70, 'W'))},
        {"dtrAniversario", fabrica<dtrAniversario>()},
        {"dtrLicenciamento", fabrica<dtrLicenciamento>()},
        {"dtrRelatorioCNH", fabrica<dtrRelatorioCNH>()},
        {"dtrTodos", fabrica<dtrTodos>()},
        {"dtrTodosSemVencimento", fabrica<dtrTodosSemVencimento>()},
        {"dtrInativos", fabrica<dtrInativos>()},
        {"dtrApolices", fabrica<dtrApolices>()},
        {"dtrClientes", fabrica<dtrClientes>()},
        {"dtrComissoesReceber", fabrica<dtrComissoesReceber>()},
        {"dtrComissoesRecebidas", fabrica<dtrComissoesRecebidas>()},
        {"dtrComissoesPagar", fabrica<dtrComissoesPagar>()},
        {"dtrComissoesPagas", fabrica<dtrComissoesPagas>()},
        {"dtrRecibo", fabrica<dtrRecibo>()},
        {"dtrProducao", fabrica<dtrProducao>()},
        {"dtrParcelas", fabrica<dtrParcelas>()},
        {"dtrCartaAniversario", fabrica<dtrCartaAniversario>(QString("1"))},
        {"dtrCartaAniversario2", fabrica<dtrCartaAniversario2>(QString("1"))},
        {"dtrCartaRenovacao", fabrica<dtrCartaRenovacao>(QString("1"))},
        {"dtrCartaRenovacao2", fabrica<dtrCartaRenovacao2>(QString("1"))},
        {"dtrCartaLicencia", fabrica<dtrCartaLicencia>(QString("1"))},
        {"dtrCartaLicencia2", fabrica<dtrCartaLicencia2>(QString("1"))},
        {"dtrCartaCNH", fabrica<dtrCartaCNH>(QString("1"))},
        {"dtrCartaCNH2", fabrica<dtrCartaCNH2>(QString("1"))},
    };
}

// Columns the reports compute or rename, with the widest value each can
// hold: its source column's width, or what the code that fills it makes.
// Which text fills a column to its width: the widest letter alone, or
// capitals and blanks as names and addresses have them.
bool g_largas = true;

// Follows g_largas at the moment of the call, so a text made under one setting must not be kept
// for the other. A width of 0 gives an empty text under both.
QString cheio(int largura)
{
    if (g_largas)
        return QString(largura, 'W');
    static const QString amostra = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE ÁVILA ");
    QString t;
    while (t.size() < largura)
        t += amostra;
    // The cut may end on a blank, which would print shorter than the column, so the letter M takes
    // its place and the length stays exactly largura. For 16 the cut is "MARIA APARECIDA " with
    // its blank, trimmed to 15, and the result is "MARIA APARECIDAM".
    return t.left(largura).trimmed() + QString(largura - t.left(largura).trimmed().size(), 'M');
}

// A number column (policy, proposal, document, phone) to its width.
QString numero(int largura)
{
    if (g_largas)
        return QString(largura, 'W');
    // The ten-character pattern is repeated until it covers the width and then cut: 12 gives
    // "0531.2027.05".
    QString t;
    while (t.size() < largura)
        t += QStringLiteral("0531.2027.");
    return t.left(largura);
}

// Decides by column name alone, whatever the table. The argument is lowered before a
// case-sensitive search, so the names listed here must be in lower case to match.
bool eNumero(const QString &coluna)
{
    static const QStringList numeros{"apolice", "item", "proposta", "numdoc", "cnh", "fones", "fone", "fax", "cep",
                                     "ocep", "bo", "naviso", "nvistoria", "cpf", "cnpj", "cpfcnpj", "ci", "cr",
                                     "rg", "renavam", "chassi", "placa", "hora", "anofab", "anomod"};
    return numeros.contains(coluna.toLower());
}

// A text as long as the schema declares the column. A table or column the schema does not have
// gives an empty string, and a computed field built from it still counts as known in maisLargo, so
// the names passed here must match the schema.
QString W(const char *tabela, const char *coluna)
{
    const db::SchemaColumn *n = db::Schema::shipped().column(QString::fromLatin1(tabela), QString::fromLatin1(coluna));
    if (n && eNumero(n->name))
        return numero(n->width);
    const db::SchemaColumn *c = db::Schema::shipped().column(QString::fromLatin1(tabela), QString::fromLatin1(coluna));
    return c ? cheio(c->width) : QString();
}

// Long text with blanks to wrap at: 120 pieces of 8 characters and the 119 blanks between them
// make 1079 characters.
QString memo()
{
    QStringList palavras;
    for (int i = 0; i < 120; ++i)
        palavras << cheio(8);
    return palavras.join(' ');
}

// Built anew on each call because its texts come from cheio and numero, which follow g_largas; a
// static map would freeze the setting of the first call.
QMap<QString, QVariant> calculados()
{
    static const QVariant data = QDate(2028, 12, 28);
    static const QVariant valor = -9999999999.99;
    // Goes through Rotinas::linha_endereco instead of a join written here, so the length follows
    // whatever that routine makes of the full-width parts.
    const QString endereco = Rotinas::linha_endereco(W("clientes", "endereco"), W("clientes", "bairro"),
                                                            W("clientes", "cidade"), W("clientes", "estado"),
                                                            "99999-999");
    // An entry here overrides the schema, which matters for names that several tables share:
    // "endereco" takes its width from clientes and not from the widest column so named. A field
    // found neither here nor in the schema fails the test, so a new computed field needs an entry.
    const QMap<QString, QVariant> m{
        {"descrsexo", "Masculino"},
        {"descrecivil", "Separado(a) ou Divorciado(a)"},
        // Client lists print the client's own address columns.
        {"endereco", W("clientes", "endereco")},
        {"oendereco", W("clientes", "oendereco")},
        {"end1", endereco},
        {"end2", endereco},
        // The fixed tables' longest rows.
        {"nome_ramo", "Previdência"},
        {"dramo", "Previdência"},
        {"ramo", "Previdência"},
        {"motivo_motivos", "Lançamento de renovação"},
        {"motivo", "Lançamento de renovação"},
        {"nome_seguradora", W("seguradoras", "nome")},
        {"nome_produtor", W("produtores", "nome")},
        {"nome_modelo", W("seguros", "modelo")},
        {"nome_cobertura", "Compreensiva"},
        {"nome_is", "Valor de Mercado"},
        {"nome_zero", "Sim"},
        {"cobvidros", "VIDROS - LANTERNAS - RETROVISORES"},
        {"cobkitgas", "Kit gás sem cobertura"},
        {"obs_clientes", memo()},
        {"obs_seguros", memo()},
        {"nome_cliente", W("clientes", "nome")},
        {"descricao_bo", W("cabsinistro", "bo") + " " + W("cabsinistro", "localbo")},
        {"descricao_natureza", W("natureza", "nome")},
        {"napolice", W("cabsinistro", "apolice") + " / " + W("cabsinistro", "item")},
        {"descricao_guincho", "Não"},
        {"descricao_culpado", "Terceiro"},
        {"descricao_sinistro", memo()},
        {"descricao_seguradora", W("seguradoras", "nome")},
        {"descricao_marca", W("marcas", "nome")},
        {"cmodelo", W("cabsinistro", "modelo")},
        {"cplaca", W("cabsinistro", "placa")},
        {"canofab", W("cabsinistro", "anofab")},
        {"canomod", W("cabsinistro", "anomod")},
        {"cfranquia", valor},
        {"cendereco", W("cabsinistro", "endereco")},
        {"cfone", W("cabsinistro", "fone")},
        {"cprofissao", W("cabsinistro", "profissao")},
        {"cnascimento", data},
        {"ccnh", W("cabsinistro", "cnh")},
        {"cvalidade", data},
        {"csexo", "Masculino"},
        {"cecivil", "Separado(a) ou Divorciado(a)"},
        {"ccontato", W("cabsinistro", "contato")},
        {"cvalor", valor},
        {"descricao_obs", memo()},
        {"telefones", "Fones: " + W("clientes", "fones")},
        {"clientes_codigo", 999999},
        {"apolice_item", W("seguros", "apolice") + "/" + W("seguros", "item")},
        {"descricao_seguro", W("seguros", "modelo")},
        {"cnome", W("clientes", "nome")},
        {"dtvenc", data},
        {"dtrec", data},
        {"dtpag", data},
        {"mostravlcorr", "-9.999.999.999,99"},
        {"mostravlpro", "-9.999.999.999,99"},
        {"vlcorr", valor},
        {"vlpro", valor},
        {"comissoes_cliente", W("comissoes", "cliente")},
        {"comissoes_seguro", W("comissoes", "seguro")},
        {"mostra_apolice", W("seguros", "apolice") + "/" + W("seguros", "item")},
        {"producao_data", data},
        {"producao_valor", valor},
        {"producao_cliente", W("clientes", "nome")},
        {"producao_seguro", W("seguros", "modelo")},
        {"producao_produtor", W("produtores", "nome")},
        {"producao_seguradora", W("seguradoras", "nome")},
        {"parcelas_vencimento", data},
        {"parcelas_valor", valor},
        {"parcelas_numero", "12/12"},
        {"parcelas_cliente", W("clientes", "nome")},
        {"parcelas_seguro", W("seguros", "modelo")},
        {"parcelas_forma", W("formapagto", "descricao")},
        {"parcelas_seguradora", W("seguradoras", "nome")},
        {"parametros_cidade", W("parametros", "cidade")},
        {"data_emissao", "28 de Dezembro de 2028"},
        {"nome_corretora", W("parametros", "nome")},
        {"endereco_corretora", Rotinas::linha_endereco(W("parametros", "endereco"), W("parametros", "bairro"),
                                                       W("parametros", "cidade"), W("parametros", "estado"),
                                                       "99999-999")},
        {"fone_corretora", "Fone: " + W("parametros", "fone") + " - Fax: " + W("parametros", "fax") + " - E-mail: "
                               + W("parametros", "email")},
        {"descr_seguro", W("seguros", "modelo") + " - Placa: WWW-9999"},
        {"final_vigencia", data},
        {"mes_licenciamento", "Mês para Licenciamento: Dezembro"},
        {"vencimento_cnh", data},
    };
    return m;
}

// The widest value a column can hold: every character of a text column a
// "W", the largest amount the program accepts, a two-digit day and month.
QVariant maisLargo(const QString &campo, bool *conhecido)
{
    *conhecido = true;
    // Numbered fields are matched first, in lower case and with exactly one digit at the end:
    // "wfone2" captures "fone" and takes the width of terceiros.fones, while "wfone12" does not
    // match and goes on to the lookups below.
    static const QRegularExpression terceiro(QStringLiteral("^w(terceiro|endereco|fone|veiculo)\\d$"));
    const QRegularExpressionMatch t = terceiro.match(campo);
    if (t.hasMatch()) {
        const QString parte = t.captured(1);
        if (parte == "veiculo")
            return W("terceiros", "veiculo") + " " + W("terceiros", "placa") + " " + W("terceiros", "cor");
        return parte == "terceiro" ? W("terceiros", "nome") : W("terceiros", parte == "fone" ? "fones" : "endereco");
    }
    // Tried with the full field name, any prefix included, and before the schema, so that computed
    // entries win over stored columns of the same name.
    const auto c = calculados();
    for (auto i = c.begin(); i != c.end(); ++i)
        if (i.key().compare(campo, Qt::CaseInsensitive) == 0)
            return i.value();
    // A qualified name keeps only what follows its last dot: "clientes.nome" is searched as
    // "nome".
    QString nome = campo;
    if (nome.contains('.'))
        nome = nome.section('.', -1);
    // With the table name dropped, the widest column of that name in all tables is taken. The
    // value may be longer than the report's own column holds, but not shorter.
    const db::SchemaColumn *melhor = nullptr;
    for (const db::SchemaTable &t : db::Schema::shipped().tables())
        for (const db::SchemaColumn &col : t.columns)
            if (col.name.compare(nome, Qt::CaseInsensitive) == 0 && (!melhor || col.width > melhor->width))
                melhor = &col;
    if (!melhor) {
        *conhecido = false;
        // This text only keeps the row complete; the caller collects the unknown name and fails
        // before any layout.
        return cheio(50);
    }
    if (melhor->isDate())
        return QDate(2028, 12, 28);
    if (melhor->type == "real")
        return -9999999999.99;
    if (melhor->type == "integer" || melhor->type == "key")
        return 999999;
    if (melhor->type == "memo") {
        QStringList palavras;
        for (int i = 0; i < 120; ++i)
            palavras << cheio(8);
        return palavras.join(' ');
    }
    return eNumero(melhor->name) ? numero(melhor->width) : cheio(melhor->width);
}

// Adds to what earlier bands left in the list, in the order first seen. Names that differ only in
// case count as one, and items without a field need no column.
void campos(const report::Band &b, QStringList *lista)
{
    for (const report::Item &i : b.items)
        if (!i.field.isEmpty() && !lista->contains(i.field, Qt::CaseInsensitive))
            lista->append(i.field);
}

} // namespace

// Qt Test calls the slot ending in _data first to get the rows for the other. Because a class with
// Q_OBJECT is defined in a .cpp file, the moc output has to be included at the end.
class TstImpressos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textoLegivelNemSobreposto_data();
    void textoLegivelNemSobreposto();
};

void TstImpressos::textoLegivelNemSobreposto_data()
{
    QTest::addColumn<QString>("nome");
    // The row holds only the name, by which the test finds the factory again; no report is built
    // here.
    for (const auto &[nome, f] : relatorios())
        QTest::newRow(qPrintable(nome)) << nome;
}

// Every report laid out with the widest value each of its fields can hold
// shows every text whole (drawn smaller if need be) or, too long even at
// 6 points, cut with "…" within its box; no two texts meet.
void TstImpressos::textoLegivelNemSobreposto()
{
    QFETCH(QString, nome);
    std::unique_ptr<report::Report> r;
    for (const auto &[n, f] : relatorios())
        if (n == nome)
            r = f();
    QVERIFY(r);
    // A name's position in colunas is its value's position in linha, so the list is completed
    // before any value is made and stays the same for both passes.
    QStringList colunas;
    for (const report::Band *b : {&r->reportHeader, &r->pageHeader, &r->detail, &r->pageFooter, &r->reportFooter})
        campos(*b, &colunas);
    // The field a group is formed on is added even when no band prints it, since the data would
    // otherwise lack that column.
    for (const report::Group &g : r->groups) {
        campos(g.header, &colunas);
        campos(g.footer, &colunas);
        if (!colunas.contains(g.field, Qt::CaseInsensitive))
            colunas << g.field;
    }
    QStringList falhas;
    // The first pass fills texts with W and checks margins and overlaps; the second uses name-like
    // text and also checks how texts are cut. The flag is set before maisLargo is called because
    // the values depend on it.
    for (const bool largas : {true, false}) {
        g_largas = largas;
        QVariantList linha;
        QStringList desconhecidos;
        for (const QString &c : colunas) {
            bool conhecido = false;
            linha << maisLargo(c, &conhecido);
            if (!conhecido)
                desconhecidos << c;
        }
        QVERIFY2(desconhecidos.isEmpty(), qPrintable("sem largura: " + desconhecidos.join(", ")));
        // Two equal rows let the overlap check meet texts of neighbouring detail lines, while the
        // group fields keep the same value.
        const report::Data dados(colunas, {linha, linha});
        report::LayoutOptions o;
        // A fixed moment keeps the layout independent of the clock.
        o.printed = QDateTime(QDate(2028, 12, 28), QTime(23, 59));
        const report::Document doc = report::layout(*r, dados, o);
        // The 0.01 on each side absorbs rounding, so a text ending exactly on the margin passes.
        const double esquerda = r->page.margins.left() - 0.01;
        const double direita = doc.paper.width() - r->page.margins.right() + 0.01;
        for (const report::Page &p : doc.pages) {
            for (const report::Placed &i : p.items) {
                // Names and addresses as long as their columns take are cut
                // only as the fitting rule cuts.
                if (!largas) {
                    const print::PlacedText d = report::drawnText(i);
                    // A cut text fails if drawn below SmallestReadable, except that an item whose
                    // own font is smaller is held to that size. Unwrapped text must also end in
                    // the ellipsis and fit its room, with 1e-6 for rounding; wrapped text is not
                    // held to this second part.
                    if (d.cut
                        && (d.size < std::min(i.font.size, print::SmallestReadable)
                            || (!i.wrap && (!d.text.endsWith(QChar(0x2026)) || d.width > d.room + 1e-6))))
                        falhas << QString("cortado: %1 [%2]").arg(i.source, i.text.left(30));
                }
                // An extent of zero width and height has no place on the page to check. The
                // margins hold in both passes.
                const QRectF e = report::textExtent(i);
                if (!e.isNull() && (e.left() < esquerda || e.right() > direita))
                    falhas << QString("fora da margem: %1").arg(i.source);
            }
            // However wide, no two texts meet.
            for (const auto &[a, b] : report::overlappingTexts(p))
                falhas << QString("sobrepostos: %1 | %2").arg(p.items[a].source, p.items[b].source);
        }
    }
    // Failures are gathered over all pages and both passes, so one run shows them together. Equal
    // rows and the two passes can yield the same message more than once.
    falhas.removeDuplicates();
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join("\n")));
}

DALMOR_TEST_MAIN(TstImpressos)
#include "tst_impressos.moc"
