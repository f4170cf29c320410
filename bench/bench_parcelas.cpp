// Times the windows over production, instalments and inactive policies on
// a large data file, as a user opens them: "Controle de Parcelamento" and
// "Desempenho" (its detailed list and total) with the period unticked and
// with one year, "Seguros Inativos" opened and queried; each window built
// and shown, "Consulta" clicked, timed to the first paint after the click;
// then their printouts, the rows read and the report's first page shown.
// Beside each, SQLite's fastest statement for the same rows on the same
// file: the count (with the total), then the list's first page in its
// order, each column read by its type; every row of the report in its
// order. Each side on a fresh connection, taking turns, the median of
// the runs (fewer when the program is slow).
// A list of more than a few thousand rows read from a temporary copy
// instead of by key fails the bench.
// Last, the instalment and detailed production lists moved through once
// their first rows show (PgDn five times, Ctrl+End, the scroll bar's
// thumb to the middle, Down, the thumb to a quarter), unfiltered, with a
// year's period and with a client, beside SQLite's best way to the rows
// shown; a row in view that is not SQLite's row there fails the bench.
// BENCH_MOVES=1 times those alone (0: none), BENCH_CASOS=<text> the lists
// whose name holds it, BENCH_RUNS the runs (3).
// BENCH_TRAVA=1: only the lists' "Consulta" and Desempenho's printout with
// another station saving all through them (see trava()).
// usage: bench_parcelas <data file made by gerabench> [runs=5] [grafico]
#include "accounts/consultas_parcelas.h"
#include "accounts/consultas_producao.h"
#include "accounts/dtrParcelas.h"
#include "accounts/dtrProducao.h"
#include "accounts/frmDesempenho.h"
#include "accounts/frmParcelasVencer.h"
#include "common/rotinas.h"
#include "followup/consultas_seguimento.h"
#include "followup/frmInativos.h"
#include "followup/relatorios_seguimento.h"
#include "lado_a_lado.h"
#include "platform/db/dates.h"
#include "platform/report/report.h"
#include "platform/report/reportwindow.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"
#include "principal.h"

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QRadioButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using lado_a_lado::ms;

// A slow measurement stops adding runs past this much of the program's time.
constexpr double Orcamento = 30000;

QString arquivo()
{
    return Rotinas::wc_caminho_dados;
}

// A period of the filter panels: all rows when invalid.
struct Periodo {
    QDate inicio;
    QDate fim;
    bool ativo() const { return inicio.isValid(); }
    QVariantList valores() const
    {
        return ativo() ? QVariantList{db::toStorage(inicio), db::toStorage(fim)} : QVariantList{};
    }
};

// The window's filter of that period alone.
template <typename Filtro>
Filtro filtro(const Periodo &p)
{
    Filtro f;
    f.periodo = p.ativo();
    f.inicio = p.inicio;
    f.fim = p.fim;
    return f;
}

// The period typed into the window's panel, or unticked.
void periodo(QWidget &w, const Periodo &p)
{
    w.findChild<QCheckBox *>(QStringLiteral("chkPeriodo"))->setChecked(p.ativo());
    if (p.ativo()) {
        w.findChild<widgets::MaskedBox *>(QStringLiteral("mskInicio"))->setText(p.inicio.toString(u"dd/MM/yyyy"));
        w.findChild<widgets::MaskedBox *>(QStringLiteral("mskFinal"))->setText(p.fim.toString(u"dd/MM/yyyy"));
    }
}

// A new window built and shown (untimed), its period set, "Consulta"
// clicked: timed to the first paint after the click. depois reads what
// the window shows before it closes.
template <typename Janela>
double consulta(const Periodo *p, const std::function<void(Janela &)> &depois,
                const std::function<void(Janela &)> &preenche = {})
{
    Janela w;
    lado_a_lado::mostra(&w);
    if (p)
        periodo(w, *p);
    if (preenche)
        preenche(w);
    auto *ok = w.template findChild<QPushButton *>(QStringLiteral("cmdOK"));
    const double tempo = lado_a_lado::atePintar(&w, [&] { ok->click(); });
    depois(w);
    return tempo;
}

// SQLite's rows of a count, untimed, to check both sides read the same rows.
long long conta(const QString &sql, const QVariantList &valores)
{
    db::Connection c(arquivo());
    return c.scalar(sql, valores).toLongLong();
}

void confereLinhas(const char *trabalho, long long programa, long long sqlite)
{
    if (programa != sqlite) {
        std::fprintf(stderr, "%s: the program counted %lld rows, SQLite %lld\n", trabalho, programa, sqlite);
        medicaoFalhou() = true;
    }
}

// A window's "Consulta" beside SQLite's count (and total) and first page.
struct Lista {
    QString trabalho;
    std::function<double(long long *linhas)> programa;
    QString contagem; // count first; a total after it, when the window shows one
    QString pagina; // the first page, limited to it
    QVariantList valores;
};

void mede(lado_a_lado::PorChave &porChave, const Lista &l, int vezes)
{
    long long linhas = 0;
    const lado_a_lado::Medida m = lado_a_lado::mede(
        [&] { return l.programa(&linhas); },
        [&] { return lado_a_lado::sqlite_abre(arquivo(), l.pagina, l.valores, l.contagem, l.valores); }, vezes, Orcamento);
    const QByteArray trabalho = l.trabalho.toUtf8();
    lado_a_lado::linha(trabalho.constData(), m, linhas);
    porChave.confere(trabalho.constData());
    confereLinhas(trabalho.constData(), linhas, conta(l.contagem, l.valores));
}

// A printout: the program reads the report's rows and shows its first
// page (to its first paint), as bench_relatorio times the paid report;
// SQLite steps its statement over the same rows in the same order.
void relatorio(const QString &trabalho, const report::Report &desenho, const QString &sql, const QString &melhor,
               const QVariantList &valores, int vezes)
{
    int linhas = 0;
    long long lidas = 0;
    const lado_a_lado::Medida m = lado_a_lado::mede(
        [&] {
            QElapsedTimer t;
            t.start();
            db::Connection con(arquivo());
            QString erro;
            const report::Data dados = report::Data::fromQuery(con, sql, valores, &erro);
            if (!erro.isEmpty()) {
                std::fprintf(stderr, "program: %s\n", qPrintable(erro));
                medicaoFalhou() = true;
            }
            report::ReportWindow w(desenho, dados);
            lado_a_lado::mostra(&w);
            linhas = dados.rowCount();
            return ms(t);
        },
        [&] { return lado_a_lado::sqlite_le(arquivo(), melhor, valores, &lidas); }, vezes, Orcamento);
    const QByteArray texto = trabalho.toUtf8();
    lado_a_lado::linha(texto.constData(), m, linhas);
    confereLinhas(texto.constData(), linhas, lidas);
}

// The instalments' and production's columns and joins as SQLite reads
// them best: a page walks the date index (%2), which gives the order, and
// stops; a printout scans and sorts.
const QString ColunasParcelas = QStringLiteral(
    "select p.vencimento, moeda(p.valor), p.nparcela || '/' || p.tparcela, cl.nome, cp.seguro, f.descricao, sg.nome "
    "from parcelas p %1 left join cabproducao cp on cp.chave = p.chave left join seguros s on s.codigo = cp.codseguro "
    "left join clientes cl on cl.codigo = s.cliente left join formapagto f on f.codigo = p.formapagto "
    "left join seguradoras sg on sg.codigo = cp.seguradora ");
const QString ColunasProducao = QStringLiteral(
    "select pr.data, %1, cl.nome, cp.seguro, pd.nome, sg.nome from producao pr %2 "
    "left join cabproducao cp on cp.chave = pr.chave left join seguros s on s.codigo = cp.codseguro "
    "left join clientes cl on cl.codigo = s.cliente left join produtores pd on pd.codigo = cp.codprodutor "
    "left join seguradoras sg on sg.codigo = cp.seguradora ");

QString noPeriodo(const Periodo &p, const QString &coluna)
{
    return p.ativo() ? QStringLiteral(" and %1 between ? and ?").arg(coluna) : QString();
}

QString rotulo(const char *janela, const Periodo &p)
{
    return QString::fromUtf8(janela) + (p.ativo() ? QStringLiteral(", %1").arg(p.inicio.year()) : QStringLiteral(", all"));
}

void parcelamento(lado_a_lado::PorChave &porChave, const Periodo &p, int vezes)
{
    const QString onde = QStringLiteral("where p.cancelado = 'N'") + noPeriodo(p, QStringLiteral("p.vencimento"));
    const QString ordem = QStringLiteral(" order by p.vencimento, cl.nome collate ptbr, cp.seguro collate ptbr");
    mede(porChave,
         {rotulo("Controle de Parcelamento", p) + QStringLiteral(": Consulta"),
          [&](long long *linhas) {
              return consulta<frmParcelasVencer>(&p, [&](frmParcelasVencer &w) {
                  lado_a_lado::ateInteira(w.dtaParcelas);
                  *linhas = w.dtaParcelas->recordCount();
              });
          },
          // Counted from the (vencimento, cancelado) index alone.
          QStringLiteral("select count(*) from parcelas where cancelado = 'N'") + noPeriodo(p, QStringLiteral("vencimento")),
          ColunasParcelas.arg(QStringLiteral("indexed by ix_parcelas_vencimento_cancelado")) + onde + ordem
              + QStringLiteral(" limit 64"),
          p.valores()},
         vezes);
    const contas::Condicao c = parcelas::condicao(filtro<parcelas::Filtro>(p));
    dtrParcelas desenho;
    relatorio(rotulo("  its printout", p) + QStringLiteral(": rows read + first page shown"), desenho,
              parcelas::consulta_relatorio(c),
              ColunasParcelas.arg(QString()) + QStringLiteral("where +p.cancelado = 'N'")
                  + noPeriodo(p, QStringLiteral("+p.vencimento"))
                  + QStringLiteral(" order by +p.vencimento, cl.nome collate ptbr, cp.seguro collate ptbr"),
              c.valores, vezes);
}

void desempenho(lado_a_lado::PorChave &porChave, const Periodo &p, int vezes)
{
    const QString onde = QStringLiteral("where pr.cancelado = 'N'") + noPeriodo(p, QStringLiteral("pr.data"));
    const QString ordem = QStringLiteral(" order by pr.data, cl.nome collate ptbr, cp.seguro collate ptbr");
    QString total;
    mede(porChave,
         {rotulo("Desempenho, detailed", p) + QStringLiteral(": Consulta (list + total)"),
          [&](long long *linhas) {
              return consulta<frmDesempenho>(&p, [&](frmDesempenho &w) {
                  lado_a_lado::ateInteira(w.dtaProducao);
                  *linhas = w.dtaProducao->recordCount();
                  total = w.findChild<QLabel *>(QStringLiteral("lblTotal"))->text();
              });
          },
          QStringLiteral("select count(*), sum(centavos(valorprod)) from producao where cancelado = 'N'")
              + noPeriodo(p, QStringLiteral("data")),
          ColunasProducao.arg(QStringLiteral("moeda(pr.valorprod)"), QStringLiteral("indexed by ix_producao_data_cancelado_valorprod_chave")) + onde
              + ordem + QStringLiteral(" limit 64"),
          p.valores()},
         vezes);
    std::printf("%-58s %s\n", "  the total shown", qPrintable(total));
    const contas::Condicao c = producao::condicao(filtro<producao::Filtro>(p));
    dtrProducao desenho;
    relatorio(rotulo("  its printout", p) + QStringLiteral(": rows read + first page shown"), desenho,
              producao::consulta_relatorio(c),
              ColunasProducao.arg(QStringLiteral("pr.valorprod"), QString()) + QStringLiteral("where +pr.cancelado = 'N'")
                  + noPeriodo(p, QStringLiteral("+pr.data"))
                  + QStringLiteral(" order by +pr.data, cl.nome collate ptbr, cp.seguro collate ptbr"),
              c.valores, vezes);
}

// "Gráfico" of the accumulated view: a new window shown, its period and
// options chosen (untimed), the click timed to the chart's opening; beside
// SQLite's best single statement for the same figures: one grouped
// statement joining only what the grouping needs, the faster of the
// production read by the date index and read whole in its own order.
// Then the same click after a "Consulta" of the same filters, whose grid
// already holds them.
void grafico(int vezes)
{
    struct Caso {
        const char *trabalho;
        const char *grupo;
        const char *tipo;
        QString codigo;
        Periodo periodo;
    };
    const Periodo ano{QDate(2025, 1, 1), QDate(2025, 12, 31)};
    const Periodo marco{QDate(2025, 3, 1), QDate(2025, 3, 31)};
    const QList<Caso> casos{
        {"Desempenho, Gráfico by insurer, values, all", "optSeguradora", "optValor", QStringLiteral("cp.seguradora"), {}},
        {"Desempenho, Gráfico by insurer, policies, all", "optSeguradora", "optItens", QStringLiteral("cp.seguradora"), {}},
        {"Desempenho, Gráfico by line, values, all", "optRamo", "optValor", QStringLiteral("s.ramo"), {}},
        {"Desempenho, Gráfico by producer, policies, all", "optProdutor", "optItens", QStringLiteral("cp.codprodutor"), {}},
        {"Desempenho, Gráfico by insurer, values, 2025", "optSeguradora", "optValor", QStringLiteral("cp.seguradora"), ano},
        {"Desempenho, Gráfico by line, policies, March 2025", "optRamo", "optItens", QStringLiteral("s.ramo"), marco}};
    for (const Caso &caso : casos) {
        const Periodo &p = caso.periodo;
        auto melhor = [&](const char *leitura) {
            return QStringLiteral("select %1, sum(centavos(pr.valorprod)), count(distinct cp.codseguro) "
                                  "from producao pr %2 join cabproducao cp on cp.chave = pr.chave%3 "
                                  "where pr.cancelado = 'N'%4 group by %1")
                .arg(caso.codigo, QString::fromLatin1(leitura),
                     caso.codigo.startsWith(QLatin1String("s."))
                         ? QStringLiteral(" join seguros s on s.codigo = cp.codseguro") : QString(),
                     noPeriodo(p, QStringLiteral("pr.data")));
        };
        for (const bool antes : {false, true}) {
            long long grupos = 0;
            long long lidos = 0;
            QStringList legendas;
            const lado_a_lado::Medida m = lado_a_lado::mede(
                [&] {
                    frmDesempenho w;
                    lado_a_lado::mostra(&w);
                    periodo(w, p);
                    w.findChild<QRadioButton *>(QStringLiteral("optAcumulado"))->click();
                    w.findChild<QRadioButton *>(QString::fromLatin1(caso.grupo))->click();
                    w.findChild<QRadioButton *>(QString::fromLatin1(caso.tipo))->click();
                    if (antes)
                        w.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
                    QElapsedTimer t;
                    double tempo = -1;
                    ui::hooks().modal = [&](QDialog *d) {
                        tempo = ms(t);
                        legendas.clear();
                        for (QBarSet *b : d->findChild<QChartView *>()->chart()->findChildren<QBarSet *>())
                            legendas << b->label();
                        return int(QDialog::Accepted);
                    };
                    t.start();
                    w.findChild<QPushButton *>(QStringLiteral("cmdGrafico"))->click();
                    ui::hooks().modal = nullptr;
                    grupos = w.lstCgrafico->count();
                    if (tempo < 0) {
                        std::fprintf(stderr, "program: %s: no chart\n", caso.trabalho);
                        medicaoFalhou() = true;
                    }
                    return tempo;
                },
                [&] {
                    return std::min(lado_a_lado::sqlite_le(arquivo(), melhor(""), p.valores(), &lidos),
                                    lado_a_lado::sqlite_le(arquivo(), melhor("not indexed"), p.valores()));
                },
                vezes, Orcamento);
            const QByteArray trabalho =
                (QString::fromUtf8(caso.trabalho) + (antes ? QStringLiteral(" (after Consulta)") : QString())).toUtf8();
            lado_a_lado::linha(trabalho.constData(), m, grupos);
            confereLinhas(trabalho.constData(), grupos, lidos);
            std::printf("  %s\n", qPrintable(legendas.join(QStringLiteral(" | "))));
        }
    }
}

void inativos(lado_a_lado::PorChave &porChave, int vezes)
{
    using seguimento::Lista;
    const QString onde = seguimento::condicao_base(Lista::Inativos);
    const QString contagem = QStringLiteral(
        "select count(*) from seguros join clientes on clientes.codigo = seguros.cliente where seguros.ativo = '0'");
    // The window's own columns (every one of both tables) by the
    // (ativo, final) index, the page limited.
    const auto pagina = [&](const QString &ordem) {
        return seguimento::selecao(Lista::Inativos, onde, ordem) + QStringLiteral(" limit 64");
    };
    mede(porChave,
         {QStringLiteral("Seguros Inativos: open"),
          [&](long long *linhas) {
              QElapsedTimer t;
              t.start();
              frmInativos w;
              lado_a_lado::mostra(&w);
              const double tempo = ms(t);
              lado_a_lado::ateInteira(w.dtaSeguros);
              *linhas = w.dtaSeguros->recordCount();
              return tempo;
          },
          contagem, pagina(seguimento::ordem_inicial(Lista::Inativos)), {}},
         vezes);
    mede(porChave,
         {QStringLiteral("Seguros Inativos: Consulta"),
          [&](long long *linhas) {
              return consulta<frmInativos>(nullptr, [&](frmInativos &w) {
                  lado_a_lado::ateInteira(w.dtaSeguros);
                  *linhas = w.dtaSeguros->recordCount();
              });
          },
          contagem, pagina(seguimento::ordem_padrao(Lista::Inativos)), {}},
         vezes);
    dtrInativos desenho;
    const QString ordem = seguimento::ordem_padrao(Lista::Inativos);
    // Two thirds of the policies: a scan and a sort, no index walked.
    QString melhor = seguimento::selecao_relatorio(Lista::Inativos, QStringLiteral("+seguros.ativo = '0'"), ordem, false);
    melhor.replace(QLatin1String(" order by seguros.final"), QLatin1String(" order by +seguros.final"));
    relatorio(QStringLiteral("  its printout, all: rows read + first page shown"), desenho,
              seguimento::selecao_relatorio(Lista::Inativos, onde, ordem, false), melhor, {}, vezes);
}

// A list moved through: its window, its filters typed into the window's
// panel (a period, a client's text), its name in the table.
struct Movida {
    QString nome;
    bool desempenho = false; // Desempenho's detailed list, else the instalments
    Periodo periodo;
    QString cliente; // "Cliente" ticked with this text, when not empty
};

// "Controle de Parcelamento" and Desempenho's detailed list moved through
// as a user does once their first rows show, after "Consulta" with each
// case's filters, beside SQLite reading the rows shown
// (lado_a_lado::TabelaMovimentos), which also fails the bench when a row in
// view is not SQLite's row there; a new window each run. Only the lists
// whose name holds BENCH_CASOS.
void movimentos(const QList<Movida> &casos, int vezes)
{
    const QString so = qEnvironmentVariable("BENCH_CASOS");
    lado_a_lado::TabelaMovimentos tabela(arquivo());
    QStringList nomes;
    const auto mede = [&](const QString &nome, QWidget *w, const db::DataControl *lista, const contas::Condicao &c,
                          const char *chave, int vez) {
        if (vez == 0)
            nomes.append(nome);
        tabela.mede(nome, lado_a_lado::grade(w, lista), {lista->recordSource(), c.valores, QString::fromLatin1(chave)}, vez);
    };
    const auto cliente = [](QWidget &w, const QString &texto) {
        if (texto.isEmpty())
            return;
        w.findChild<QCheckBox *>(QStringLiteral("chkCliente"))->setChecked(true);
        w.findChild<QLineEdit *>(QStringLiteral("txtCliente"))->setText(texto);
    };
    for (int vez = 0; vez < vezes; ++vez) {
        for (const Movida &k : casos) {
            if ((!so.isEmpty() && !k.nome.contains(so)) || !tabela.outraVez(k.nome, vez))
                continue;
            if (k.desempenho) {
                consulta<frmDesempenho>(&k.periodo, [&](frmDesempenho &w) {
                    mede(k.nome, &w, w.dtaProducao, w.mostrada(), "producao.rowid", vez);
                });
            } else {
                consulta<frmParcelasVencer>(&k.periodo, [&](frmParcelasVencer &w) {
                    mede(k.nome, &w, w.dtaParcelas, w.mostrada(), "parcelas.rowid", vez);
                }, [&](frmParcelasVencer &w) { cliente(w, k.cliente); });
            }
        }
    }
    for (const QString &nome : std::as_const(nomes))
        tabela.imprime(nome);
}

// The lists moved through: unfiltered, and each with the filters that bind
// values to its statement (a period, a client's text).
QList<Movida> movidas()
{
    const Periodo todos;
    const auto ano = [](int a) { return Periodo{QDate(a, 1, 1), QDate(a, 12, 31)}; };
    QList<Movida> casos;
    for (const Periodo &p : {todos, ano(2024), ano(2025), ano(2026)})
        casos.append({rotulo("Controle de Parcelamento", p), false, p, {}});
    // A client with a couple of hundred instalments: a short list.
    casos.append({QStringLiteral("Controle de Parcelamento, all, client 'aguiar eireli'"), false, todos,
                  QStringLiteral("aguiar eireli")});
    // 2027 holds only the file's last postings: some 15 000 rows.
    for (const Periodo &p : {todos, ano(2024), ano(2025), ano(2026), ano(2027)})
        casos.append({rotulo("Desempenho, detailed", p), true, p, {}});
    return casos;
}

// BENCH_TRAVA=1: each list's "Consulta", unfiltered and of one year,
// with another station saving all through it (lado_a_lado::TabelaTrava);
// then Desempenho's detailed printout of every period ("Imprimir" once the
// list is whole), timed to the report window, alone and with the other
// station saving, beside SQLite's pass over the report's rows in order.
void trava()
{
    lado_a_lado::TabelaTrava tabela(arquivo());
    const QString so = qEnvironmentVariable("BENCH_CASOS");
    const auto ano = Periodo{QDate(2025, 1, 1), QDate(2025, 12, 31)};
    for (const Periodo &p : {Periodo{}, ano}) {
        const QString nome = rotulo("Controle de Parcelamento", p) + QStringLiteral(", Consulta");
        if (!so.isEmpty() && !nome.contains(so))
            continue;
        const contas::Condicao c = parcelas::condicao(filtro<parcelas::Filtro>(p));
        const QString sql = parcelas::consulta_lista(c);
        const QString porIndice = ColunasParcelas.arg(QStringLiteral("indexed by ix_parcelas_vencimento_cancelado"))
                                  + QStringLiteral("where p.cancelado = 'N'") + noPeriodo(p, QStringLiteral("p.vencimento"))
                                  + QStringLiteral(" order by p.vencimento, cl.nome collate ptbr, cp.seguro collate ptbr");
        tabela.mede(
            nome,
            [&] {
                frmParcelasVencer w;
                lado_a_lado::mostra(&w);
                lado_a_lado::ateInteira(w.dtaParcelas);
                periodo(w, p);
                auto *ok = w.findChild<QPushButton *>(QStringLiteral("cmdOK"));
                return lado_a_lado::leLista(lado_a_lado::grade(&w, w.dtaParcelas), w.dtaParcelas, [&] { ok->click(); });
            },
            lado_a_lado::paginas(sql, QStringLiteral("parcelas"), {porIndice}),
            lado_a_lado::passes(sql, QStringLiteral("parcelas"), QStringLiteral("parcelas.rowid")), c.valores);
    }
    for (const Periodo &p : {Periodo{}, ano}) {
        const QString nome = rotulo("Desempenho, detailed", p) + QStringLiteral(", Consulta");
        if (!so.isEmpty() && !nome.contains(so))
            continue;
        const contas::Condicao c = producao::condicao(filtro<producao::Filtro>(p));
        const QString sql = producao::consulta_detalhada(c);
        const QString porIndice =
            ColunasProducao.arg(QStringLiteral("moeda(pr.valorprod)"), QStringLiteral("indexed by ix_producao_data_cancelado_valorprod_chave"))
            + QStringLiteral("where pr.cancelado = 'N'") + noPeriodo(p, QStringLiteral("pr.data"))
            + QStringLiteral(" order by pr.data, cl.nome collate ptbr, cp.seguro collate ptbr");
        tabela.mede(
            nome,
            [&] {
                frmDesempenho w;
                lado_a_lado::mostra(&w);
                periodo(w, p);
                auto *ok = w.findChild<QPushButton *>(QStringLiteral("cmdOK"));
                return lado_a_lado::leLista(lado_a_lado::grade(&w, w.dtaProducao), w.dtaProducao, [&] { ok->click(); });
            },
            lado_a_lado::paginas(sql, QStringLiteral("producao"), {porIndice}),
            lado_a_lado::passes(sql, QStringLiteral("producao"), QStringLiteral("producao.rowid"), {producao::total()}), c.valores);
    }
    if (!so.isEmpty() && !QStringLiteral("Desempenho, detailed, all, Imprimir").contains(so))
        return;
    // The printout: the time to the report window and its pages; with
    // the other station saving, its longest save and those refused.
    struct Impressao {
        double ms = -1;
        int paginas = 0;
        lado_a_lado::OutraEstacaoSalvando::Esperas esperas;
    };
    const auto imprime = [&](bool salvando) {
        frmDesempenho w;
        lado_a_lado::mostra(&w);
        periodo(w, Periodo{});
        w.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        lado_a_lado::ateInteira(w.dtaProducao);
        QElapsedTimer t;
        Impressao i;
        ui::hooks().modal = [&](QDialog *d) {
            i.ms = ms(t);
            if (auto *r = qobject_cast<report::ReportWindow *>(d))
                i.paginas = int(r->document().pages.size());
            return int(QDialog::Accepted);
        };
        auto *imprimir = w.findChild<QPushButton *>(QStringLiteral("cmdImprime"));
        if (salvando) {
            i.esperas = tabela.outra().durante([&] {
                t.start();
                imprimir->click();
            });
        } else {
            t.start();
            imprimir->click();
        }
        ui::hooks().modal = nullptr;
        if (i.ms < 0) {
            std::fprintf(stderr, "program: Desempenho's printout: no report window\n");
            medicaoFalhou() = true;
        }
        return i;
    };
    const contas::Condicao c = producao::condicao(filtro<producao::Filtro>(Periodo{}));
    const QString melhor = ColunasProducao.arg(QStringLiteral("pr.valorprod"), QString())
                           + QStringLiteral("where +pr.cancelado = 'N' order by +pr.data, cl.nome collate ptbr, cp.seguro collate ptbr");
    long long lidas = 0;
    const double referencia = std::min(lado_a_lado::sqlite_le(arquivo(), producao::consulta_relatorio(c), c.valores, &lidas),
                                       lado_a_lado::sqlite_le(arquivo(), melhor, c.valores));
    const Impressao sozinho = imprime(false);
    const Impressao comSalvas = imprime(true);
    const auto &e = comSalvas.esperas;
    std::printf("\n| printout | report window shown | SQLite's pass in order (rows) | ratio | with the other station saving "
                "| saves | longest save | refused |\n|---|---|---|---|---|---|---|---|\n"
                "| Desempenho, detailed, all, Imprimir (%d pages) | %.0f ms | %.0f ms (%lld) | %.2fx | %.0f ms | %d | %.0f ms | %d |\n",
                sozinho.paginas, sozinho.ms, referencia, lidas, sozinho.ms / std::max(referencia, 0.001), comSalvas.ms, e.salvas, e.maior,
                e.recusadas);
    std::fflush(stdout);
    if (e.recusadas > 0) {
        std::fprintf(stderr, "program: Desempenho's printout: %d of the other station's saves refused\n", e.recusadas);
        medicaoFalhou() = true;
    }
    // The instalments' printout of every period: its rows read as its
    // window reads them, with the other station saving.
    const contas::Condicao k = parcelas::condicao(filtro<parcelas::Filtro>(Periodo{}));
    db::Connection leitora(arquivo());
    QString erro;
    report::Data parcelasLidas;
    QElapsedTimer t;
    t.start();
    const auto ep = tabela.outra().durante(
        [&] { parcelasLidas = report::Data::fromQuery(leitora, parcelas::consulta_relatorio(k), k.valores, &erro); });
    std::printf("| Controle de Parcelamento, all, its report's rows (%d) | — | — | — | %.0f ms | %d | %.0f ms | %d |\n",
                parcelasLidas.rowCount(), ms(t), ep.salvas, ep.maior, ep.recusadas);
    std::fflush(stdout);
    if (!erro.isEmpty() || ep.recusadas > 0) {
        std::fprintf(stderr, "program: the instalments' report: %s, %d saves refused\n", qPrintable(erro), ep.recusadas);
        medicaoFalhou() = true;
    }
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_parcelas <data file made by gerabench> [runs] [grafico: the chart alone]"))
        return 2;
    Rotinas::wc_caminho_dados = QString::fromLocal8Bit(argv[1]);
    const int vezes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // A message would wait for a click no one gives: it is said and the figure fails.
    ui::hooks().message = [](const ui::Message &m) {
        std::fprintf(stderr, "program: %s\n", qPrintable(m.text));
        medicaoFalhou() = true;
        return m.answer;
    };
    {
        db::Connection c(arquivo());
        if (!c.isOpen() || !c.scalar("select 1 from parcelas limit 1").isValid()
            || !c.scalar("select 1 from seguros where ativo = '0' limit 1").isValid()) {
            std::fprintf(stderr, "%s holds no instalments or inactive policies: make it with gerabench\n", argv[1]);
            return 1;
        }
        std::printf("instalments %s, production rows %s, inactive policies %s\n",
                    qPrintable(c.scalar("select count(*) from parcelas").toString()),
                    qPrintable(c.scalar("select count(*) from producao").toString()),
                    qPrintable(c.scalar("select count(*) from seguros where ativo = '0'").toString()));
    }
    if (argc > 3 && qstrcmp(argv[3], "grafico") == 0) {
        grafico(vezes);
        return resultado();
    }
    lado_a_lado::PorChave porChave;
    const Periodo todos;
    const Periodo ano{QDate(2025, 1, 1), QDate(2025, 12, 31)};
    if (lado_a_lado::comTrava()) {
        trava();
        return resultado();
    }
    if (lado_a_lado::soMovimentos()) {
        movimentos(movidas(), lado_a_lado::vezesMovimentos());
        return resultado();
    }
    for (const Periodo *p : {&todos, &ano})
        parcelamento(porChave, *p, vezes);
    for (const Periodo *p : {&todos, &ano})
        desempenho(porChave, *p, vezes);
    inativos(porChave, vezes);
    grafico(vezes);
    if (!lado_a_lado::semMovimentos())
        movimentos(movidas(), lado_a_lado::vezesMovimentos());
    return resultado();
}
