// The program's other long reads, each driven through its window as a user
// drives it, while another station saves one row at a time in a loop
// (lado_a_lado::OutraEstacaoSalvando: BEGIN IMMEDIATE, the program's 5 s
// wait, 5 ms between saves): per action, its time, the saves made, the
// longest save's wait and the saves refused. A refused save fails the bench
// unless the action holds the file by design (backup, compaction).
// usage: bench_travas_outras <data file, written to> [action name part ...]
// (the clean-up's delete runs only when named: "the delete"). BENCH_CORTE:
// the seconds after which a run's progress is cancelled (20). BENCH_LENTAS:
// see below.
// The file is written to (the other station's saves, the compaction, the
// clean-up's delete): give it a copy, named as the program names it
// (DADOS.MDB), in a folder of its own.
#include "common/rotinas.h"
#include "lado_a_lado.h"
#include "platform/db/datacontrol.h"
#include "platform/report/reportwindow.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"
#include "principal.h"
#include "shell/dtrAniversario.h"
#include "shell/dtrLicenciamento.h"
#include "shell/dtrRelatorioCNH.h"
#include "shell/janelas.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <tuple>

namespace {

using lado_a_lado::ms;

QStringList g_so;       // the actions asked for (parts of their names); all when empty
QString g_pdf;          // where printers print
double g_corte = 20000; // a print run longer than this is cancelled (ms)

// What a dialog the action did not expect does: the figure fails.
int inesperada(QDialog *d)
{
    std::fprintf(stderr, "program: unexpected window %s (%s)\n", d->metaObject()->className(), qPrintable(d->windowTitle()));
    medicaoFalhou() = true;
    return QDialog::Rejected;
}

// Runs the event loop until every list of the window has all its keys.
void inteiras(QWidget *w)
{
    QElapsedTimer t;
    t.start();
    const auto todas = [w] {
        for (const db::DataControl *d : w->findChildren<db::DataControl *>())
            if (!d->isWhole())
                return false;
        return true;
    };
    while (!todas() && t.elapsed() < 300000) {
        QApplication::processEvents();
        QThread::msleep(1);
    }
}

void clica(QWidget *w, const char *nome)
{
    auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(nome));
    if (!b) {
        std::fprintf(stderr, "program: %s has no button %s\n", w->metaObject()->className(), nome);
        medicaoFalhou() = true;
        return;
    }
    b->click();
}

struct Resultado {
    double ms = 0;
    double relatorio = -1; // ms to the report window (or the chart), when one opened
    int paginas = 0;
    int progressos = 0; // steps the progress was told of
    QStringList copias;  // sources copied into a temporary table (one read of them all)
    bool cortado = false;
    QStringList mensagens;
};

// One action: `acao` runs with the other station saving; `naJanela` is
// given the window `janela` opens (when not empty), in the modal hook.
struct Acao {
    Acao(QString n, QString j, std::function<void()> p, std::function<void(QDialog *)> w, std::function<void()> d = {})
        : nome(std::move(n))
        , janela(std::move(j))
        , prepara(std::move(p))
        , naJanela(std::move(w))
        , direta(std::move(d))
    {
    }
    QString nome;
    QString janela;                           // janelas' name, or empty: `direta` runs
    std::function<void()> prepara;            // the globals the menu sets
    std::function<void(QDialog *)> naJanela;  // what the user does in the window
    std::function<void()> direta;             // an action with no window of its own to open
    bool seguraPorDesenho = false;            // holds the file by design: a refusal is told, not failed
    bool soPedida = false;                    // run only when its name is asked for (it deletes rows)
    std::function<ui::Answer(const ui::Message &)> responde; // the questions' answers (default: their default)
    std::optional<std::pair<const char *, std::function<void(QDialog *)>>> aninhada; // a window it opens, by class
};

Resultado corre(const Acao &a, lado_a_lado::OutraEstacaoSalvando &outra, lado_a_lado::OutraEstacaoSalvando::Esperas *e)
{
    Resultado r;
    QElapsedTimer t;
    int nivel = 0;
    ui::hooks().modal = [&](QDialog *d) {
        if (auto *w = qobject_cast<report::ReportWindow *>(d)) {
            if (r.relatorio < 0)
                r.relatorio = ms(t);
            r.paginas = int(w->document().pages.size());
            return int(QDialog::Accepted);
        }
        if (nivel > 0 && a.aninhada && qstrcmp(d->metaObject()->className(), a.aninhada->first) == 0) {
            ++nivel;
            lado_a_lado::mostra(d);
            a.aninhada->second(d);
            --nivel;
            return int(QDialog::Accepted);
        }
        // The chart is the end of its action.
        if (nivel > 0 && qstrcmp(d->metaObject()->className(), "frmGrafico") == 0) {
            r.relatorio = ms(t);
            return int(QDialog::Accepted);
        }
        if (nivel > 0 || !a.naJanela)
            return inesperada(d);
        ++nivel;
        lado_a_lado::mostra(d);
        a.naJanela(d);
        --nivel;
        return int(QDialog::Accepted);
    };
    ui::hooks().message = [&](const ui::Message &m) {
        r.mensagens.append(m.text.left(90).replace(u'\n', u' '));
        return a.responde ? a.responde(m) : m.answer;
    };
    ui::hooks().progress = [&](const QString &, const QString &, qint64, qint64) {
        ++r.progressos;
        if (ms(t) > g_corte) {
            r.cortado = true;
            return false;
        }
        return true;
    };
    db::DataControl::setCopyObserver([&r](const QString &fonte, int linhas) {
        r.copias.append(QStringLiteral("copied %1 rows: %2").arg(linhas).arg(fonte.left(70)));
    });
    if (a.prepara)
        a.prepara();
    *e = outra.durante([&] {
        t.start();
        if (a.janela.isEmpty())
            a.direta();
        else
            janelas::abre(a.janela, nullptr);
        r.ms = ms(t);
    });
    db::DataControl::setCopyObserver({});
    ui::hooks().modal = nullptr;
    ui::hooks().message = nullptr;
    ui::hooks().progress = nullptr;
    return r;
}

// The printout of a list window, once its lists are whole.
std::function<void(QDialog *)> imprime(const char *consulta, const char *imprimir = "cmdImprime")
{
    return [=](QDialog *d) {
        inteiras(d);
        if (consulta) {
            clica(d, consulta);
            inteiras(d);
        }
        clica(d, imprimir);
    };
}

void mes(int m, const char *envio = "", int ano = 2026)
{
    Rotinas::wn_mes = m;
    Rotinas::wn_ano = ano;
    Rotinas::wc_tipo_envio = QString::fromLatin1(envio);
}

QList<Acao> acoes(const QString &pasta)
{
    QList<Acao> l;
    const auto abre = [](QDialog *d) { inteiras(d); };
    // Reports opened from the menu with a month.
    l.append({"Relatório de Aniversariantes (março de 2026)", {}, [] { mes(3); }, {}, [] { dtrAniversario::mostra(nullptr); }});
    l.append({"Relatório de Veículos para Licenciamento (março de 2026)", {}, [] { mes(3); }, {},
              [] { dtrLicenciamento::mostra(nullptr); }});
    l.append({"Relatório de Clientes com CNH a Vencer (março de 2026)", {}, [] { mes(3); }, {},
              [] { dtrRelatorioCNH::mostra(nullptr); }});
    // The client report as it opens, and each follow-up printout.
    l.append({"Relatório de Clientes, Imprimir", "frmRelatoriosClientes", {}, imprime(nullptr)});
    l.append({"Seguros a Renovar: opening", "frmRenovacao", {}, abre});
    l.append({"Seguros a Renovar, Imprimir", "frmRenovacao", {}, imprime("cmdOK")});
    l.append({"Seguros Inativos, Imprimir", "frmInativos", {}, imprime("cmdOK")});
    l.append({"Seguros sem Vencimento: opening + Imprimir", "frmSegurosSemVencimento", {}, imprime("cmdOK")});
    l.append({"Apólices a Emitir: opening + Imprimir", "frmApolicesPendentes", {}, imprime("cmdOK")});
    // The commission accounts' printouts, after a Consulta of every row.
    for (const char *j : {"frmComissoesReceber", "frmComissoesRecebidas", "frmComissoesPagar", "frmComissoesPagas"})
        l.append({QString::fromLatin1(j) + QStringLiteral(", Imprimir"), QString::fromLatin1(j), {}, imprime("cmdOK")});
    // Desempenho by line, and its chart.
    l.append({"Desempenho, Acumulado, every period, Consulta + Gráfico", "frmDesempenho", {}, [](QDialog *d) {
                  inteiras(d);
                  d->findChild<QRadioButton *>(QStringLiteral("optAcumulado"))->click();
                  d->findChild<QCheckBox *>(QStringLiteral("chkPeriodo"))->setChecked(false);
                  clica(d, "cmdOK");
                  clica(d, "cmdGrafico");
              }});
    // A short period is summed in one read, through the date index.
    for (const auto &[nome, inicio, fim] : {std::tuple{"a month", "01/03/2025", "31/03/2025"},
                                            std::tuple{"two months", "01/02/2025", "31/03/2025"},
                                            std::tuple{"a quarter", "01/01/2025", "31/03/2025"}})
        l.append({QStringLiteral("Desempenho, Acumulado, %1, Consulta + Gráfico").arg(QLatin1String(nome)), "frmDesempenho", {},
                  [inicio, fim](QDialog *d) {
                      inteiras(d);
                      d->findChild<QRadioButton *>(QStringLiteral("optAcumulado"))->click();
                      d->findChild<QCheckBox *>(QStringLiteral("chkPeriodo"))->setChecked(true);
                      d->findChild<widgets::MaskedBox *>(QStringLiteral("mskInicio"))->setText(QLatin1String(inicio));
                      d->findChild<widgets::MaskedBox *>(QStringLiteral("mskFinal"))->setText(QLatin1String(fim));
                      clica(d, "cmdOK");
                      clica(d, "cmdGrafico");
                  }});
    // Claims: the window's opening; the workshops' list.
    l.append({"Controle de Sinistros: opening", "frmSinistro", {}, abre});
    // The workshops' list (opened from the claim editor), read as it reads it.
    l.append({"Oficinas (from the claims): its list read", {}, {}, {}, [] {
                  db::DataControl d;
                  d.setDatabaseName(Rotinas::wc_caminho_dados);
                  d.setRecordSource(QStringLiteral(
                      "select oficina as [Nome da Oficina], enderecooficina, contato, foneoficina from cabsinistro"
                      " where oficina <> '' group by oficina, enderecooficina, contato, foneoficina"
                      " order by oficina collate ptbr"));
                  d.refresh();
              }});
    l.append({"Licenciamento (placas): opening", "frmPlacasLicenciamento", {}, abre});
    l.append({"Seguros por Cliente: opening", "frmClientes", {}, abre});
    // Label runs, envelopes, letters, Mala Direta (print runs cut at BENCH_CORTE).
    l.append({"Etiquetas Aniversariantes (março de 2026): opening + Imprimir", "frmImprimeEtiquetasAniversario",
              [] { mes(3, "Aniversario"); }, imprime(nullptr, "cmdImprimeTodos")});
    // The renewals of a month with active policies ending in it.
    l.append({"Etiquetas Renovação (março de 2027): opening + Imprimir", "frmImprimeEtiquetasAniversario",
              [] { mes(3, "Renovacao", 2027); }, imprime(nullptr, "cmdImprimeTodos")});
    l.append({"Envelopes Licenciamento (março de 2026): opening + Imprime Todos", "frmImprimeEnvelope",
              [] { mes(3, "Licenciamento"); }, imprime(nullptr, "cmdImprimeTodos")});
    l.append({"Envelopes CNH (março de 2026): opening + Imprime Todos", "frmImprimeEnvelope", [] { mes(3, "CNH"); },
              imprime(nullptr, "cmdImprimeTodos")});
    l.append({"Envelopes Renovação (março de 2027): opening + Imprime Todos", "frmImprimeEnvelope",
              [] { mes(3, "Renovacao", 2027); }, imprime(nullptr, "cmdImprimeTodos")});
    l.append({"Cartas Aniversariantes (março de 2026): opening + Imprimir Todos", "frmImprimeCarta",
              [] { mes(3, "Aniversario"); }, imprime(nullptr, "cmdImprimeTodos")});
    l.append({"Cartas Renovação (março de 2027): opening + Imprimir Todos", "frmImprimeCarta", [] { mes(3, "Renovacao", 2027); },
              imprime(nullptr, "cmdImprimeTodos")});
    l.append({"Mala Direta Clientes (ativos): opening + Imprimir", "frmImprimeMalaDireta",
              [] { Rotinas::wn_tipo_mala = 1; }, imprime(nullptr, "cmdImprimeTodos")});
    l.append({"Envelopes e Etiquetas: Incluir Todos", "frmImprimeEnvelopeFiltros", {}, [](QDialog *d) {
                  inteiras(d);
                  clica(d, "cmd2Direita");
              }});
    // The filters: "Filtrar" (every active policy) then "Confirma".
    Acao filtros{"Envelopes e Etiquetas: Filtros, Filtrar + Confirma (ativos)", "frmImprimeEnvelopeFiltros", {},
                 [](QDialog *d) {
                     inteiras(d);
                     clica(d, "cmdFltros");
                 }};
    filtros.aninhada = std::pair{"frmFiltros", [](QDialog *d) {
                                     clica(d, "cmdFiltro");
                                     inteiras(d);
                                     clica(d, "cmdConfirma");
                                 }};
    l.append(filtros);
    // Clean-up: the count before the question (answered "Não").
    Acao limpeza{"Apagar Comissões Baixadas: count before the question (31/12/2025)", "frmLimpeza", {}, [](QDialog *d) {
                     d->findChild<QLineEdit *>(QStringLiteral("mskData"))->setText(QStringLiteral("31/12/2025"));
                     clica(d, "cmdConfirma");
                 }};
    limpeza.responde = [](const ui::Message &m) {
        return m.text.startsWith(QStringLiteral("Confirma limpeza")) ? ui::Answer::No : m.answer;
    };
    l.append(limpeza);
    // The delete itself, one unit (all or nothing): it holds the file's
    // write lock by design. It deletes: run it on a copy of its own.
    Acao apaga{"Apagar Comissões Baixadas: the delete (31/12/2025)", "frmLimpeza", {}, [](QDialog *d) {
                   d->findChild<QLineEdit *>(QStringLiteral("mskData"))->setText(QStringLiteral("31/12/2025"));
                   clica(d, "cmdConfirma");
               }};
    apaga.seguraPorDesenho = true;
    apaga.soPedida = true;
    apaga.responde = [](const ui::Message &) { return ui::Answer::Yes; };
    l.append(apaga);
    // Whole-file work: they hold the file by design.
    Acao backup{"Backup (Fazer Backup)", "frmBackup", {}, [pasta](QDialog *d) {
                    d->findChild<QLineEdit *>(QStringLiteral("txtPastaDestino"))->setText(pasta);
                    clica(d, "cmdBackup");
                }};
    backup.seguraPorDesenho = true;
    backup.responde = [](const ui::Message &) { return ui::Answer::Yes; };
    l.append(backup);
    Acao compacta{"Compactar Arquivos", "frmCompactarArquivo", {}, [](QDialog *d) { clica(d, "cmdConfirma"); }};
    compacta.seguraPorDesenho = true;
    compacta.responde = [](const ui::Message &) { return ui::Answer::Yes; };
    l.append(compacta);
    return l;
}

// BENCH_LENTAS=<ms>: every statement of the program's connections whose
// run (first step to reset) took longer is named on the error output: where
// a long wait of the other station comes from.
double g_lentas = 0;
int perfil(unsigned, void *, void *stmt, void *ns)
{
    const double ms = *static_cast<sqlite3_int64 *>(ns) / 1e6;
    if (ms > g_lentas)
        std::fprintf(stderr, "statement of %.0f ms: %.300s\n", ms, sqlite3_sql(static_cast<sqlite3_stmt *>(stmt)));
    return 0;
}
int registraPerfil(sqlite3 *h, char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(h, SQLITE_TRACE_PROFILE, perfil, nullptr);
    return SQLITE_OK;
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_travas_outras <copy of the data file> [action name part ...]"))
        return 2;
    // The program's values, as its start sets them, for the file given.
    Rotinas::inicia_valores(QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath());
    Rotinas::wc_caminho_dados = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i)
        g_so.append(QString::fromLocal8Bit(argv[i]));
    if (const int c = qEnvironmentVariableIntValue("BENCH_CORTE"); c > 0)
        g_corte = c * 1000.0;
    QTemporaryDir dir;
    g_pdf = dir.filePath(QStringLiteral("saida.pdf"));
    ui::hooks().printer = [](QPrinter *p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(g_pdf);
        return true;
    };
    if ((g_lentas = qEnvironmentVariableIntValue("BENCH_LENTAS")) > 0)
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(registraPerfil));
    aquece(Rotinas::wc_caminho_dados);
    lado_a_lado::OutraEstacaoSalvando outra(Rotinas::wc_caminho_dados);
    const auto sozinha = outra.durante([] { QThread::msleep(2000); });
    std::printf("the other station alone, 2 s: %d saves, the longest %.0f ms\n\n", sozinha.salvas, sozinha.maior);
    std::printf("| action | time | report window (chart) at | saves | longest save | refused | progress steps | notes |\n"
                "|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    // A run cancelled by the cut gives up its waits until the user's next
    // key: each action begins with one, as a user's does.
    QWidget teclado;
    for (const Acao &a : acoes(dir.path())) {
        bool quer = g_so.isEmpty() && !a.soPedida;
        for (const QString &s : g_so)
            quer = quer || a.nome.contains(s, Qt::CaseInsensitive);
        if (!quer)
            continue;
        lado_a_lado::aperta(&teclado, Qt::Key_Shift);
        lado_a_lado::OutraEstacaoSalvando::Esperas e;
        const Resultado r = corre(a, outra, &e);
        QStringList notas;
        if (r.paginas > 0)
            notas.append(QStringLiteral("%1 pages").arg(r.paginas));
        if (r.cortado)
            notas.append(QStringLiteral("run cancelled at %1 s").arg(g_corte / 1000));
        if (a.seguraPorDesenho && e.recusadas > 0)
            notas.append(QStringLiteral("holds the file by design"));
        notas += r.copias;
        for (const QString &m : r.mensagens)
            notas.append(u'"' + m + u'"');
        std::printf("| %s | %.0f ms | %s | %d | %.0f ms | %d | %d | %s |\n", qPrintable(a.nome), r.ms,
                    r.relatorio < 0 ? "—" : qPrintable(QStringLiteral("%1 ms").arg(r.relatorio, 0, 'f', 0)), e.salvas, e.maior,
                    e.recusadas, r.progressos, qPrintable(notas.join(QStringLiteral("; "))));
        std::fflush(stdout);
        if (!a.seguraPorDesenho && (e.recusadas > 0 || e.maior > 200)) {
            std::fprintf(stderr, "program: %s: longest save %.0f ms, %d refused\n", qPrintable(a.nome), e.maior, e.recusadas);
            medicaoFalhou() = true;
        }
    }
    return resultado();
}
