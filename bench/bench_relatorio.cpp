// Times the two longest real reports over a large data file: the paid
// commissions report of nine months and the client report (clients with an
// active policy), each as the program reads its rows and opens the report
// window on its first page (timed to its first paint), beside SQLite
// stepping the report's own query
// over the same rows (each side on a fresh connection, taking turns, the
// median of 3). Then the peak memory of the process, the last page shown
// and the whole report saved as PDF, laid out page by page.
// One report per run, so the peak is that report's alone.
// usage: bench_relatorio <data file> pagas|clientes [pdf file]
#include "accounts/consultas_contas.h"
#include "accounts/relatorio_comissoes.h"
#include "followup/consultas_seguimento.h"
#include "followup/relatorios_seguimento.h"
#include "lado_a_lado.h"
#include "memoria.h"
#include "platform/report/report.h"
#include "platform/report/reportwindow.h"
#include "principal.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace {

struct Caso {
    const char *nome;
    std::unique_ptr<report::Report> desenho;
    QString sql;
    QVariantList valores;
};

Caso pagas()
{
    contas::Filtro meses;
    meses.periodo = true;
    meses.inicio = QDate(2025, 1, 1);
    meses.fim = QDate(2025, 9, 30);
    const contas::Condicao c = contas::condicao(contas::Conta::Pagas, meses);
    Caso k{"commissions paid report", std::make_unique<dtrComissoesPagas>(),
           relatorio_comissoes::consulta(true, c.texto, contas::ordem(contas::Conta::Pagas, contas::Ordem::Data)),
           c.valores};
    return k;
}

Caso clientes()
{
    seguimento::FiltrosClientes f;
    f.populacao = seguimento::Populacao::FiltroAtivos;
    const seguimento::Condicao c = seguimento::selecao_clientes(f);
    return Caso{"client report", std::make_unique<dtrClientes>(), c.texto, c.valores};
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 3, "bench_relatorio <data file> pagas|clientes [pdf file]"))
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString qual = QString::fromLocal8Bit(argv[2]);
    const QString pdf = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::temp().filePath("bench_relatorio.pdf");
    if (qual != QLatin1String("pagas") && qual != QLatin1String("clientes")) {
        std::fprintf(stderr, "unknown report: %s\n", argv[2]);
        return 2;
    }
    const Caso k = qual == QLatin1String("pagas") ? pagas() : clientes();

    int linhas = 0;
    long long lidas = 0;
    double maior = 0;
    bool falhou = false;
    const lado_a_lado::Medida m = lado_a_lado::mede(
        [&] {
            const double antes = processMb("VmRSS:");
            QElapsedTimer t;
            t.start();
            db::Connection con(path);
            QString erro;
            const report::Data dados = report::Data::fromQuery(con, k.sql, k.valores, &erro);
            if (!erro.isEmpty()) {
                std::fprintf(stderr, "program: %s\n", qPrintable(erro));
                falhou = true;
            }
            report::ReportWindow w(*k.desenho, dados);
            lado_a_lado::mostra(&w);
            const double ms = lado_a_lado::ms(t);
            linhas = dados.rowCount();
            maior = std::max(maior, processMb("VmRSS:") - antes);
            return ms;
        },
        [&] { return lado_a_lado::sqlite_le(path, k.sql, k.valores, &lidas); }, 3);
    lado_a_lado::linha(qPrintable(QStringLiteral("%1: rows read + first page shown").arg(k.nome)), m, linhas);
    if (falhou || medicaoFalhou() || linhas != lidas || linhas == 0) {
        std::fprintf(stderr, "%s: the program read %d rows, SQLite %lld\n", k.nome, linhas, lidas);
        return 1;
    }

    db::Connection con(path);
    const report::Data dados = report::Data::fromQuery(con, k.sql, k.valores);
    QElapsedTimer t;
    t.start();
    int paginas = 0;
    double ultima = 0;
    {
        report::ReportWindow w(*k.desenho, dados);
        lado_a_lado::mostra(&w);
        paginas = int(w.document().pages.size());
        ultima = lado_a_lado::atePintar(&w, [&] { w.showPage(paginas - 1); });
    }
    std::printf("%-58s %.0f ms (%d pages)\n", "  last page shown (to its first paint)", ultima, paginas);
    report::LayoutOptions o;
    t.restart();
    QString erro;
    const bool ok = report::writePdf(*k.desenho, dados, o, pdf, &erro);
    std::printf("%-58s %.0f ms (%lld KB)%s\n", "  saved as PDF, every page", lado_a_lado::ms(t),
                qlonglong(QFileInfo(pdf).size() / 1024), ok ? "" : qPrintable(" FAILED: " + erro));
    std::printf("%-58s %.1f MB (rows and window %.1f MB); goal < 200 MB\n", "  peak memory of the process",
                processMb("VmHWM:"), maior);
    if (!ok)
        medicaoFalhou() = true;
    return resultado();
}
