// Times the report engine on a 10 000-row report shaped like the monthly
// client lists (page header, a two-centimetre block per row), once plain
// and once grouped by city with sums: layout, one page drawn for preview,
// and the whole report written as PDF.
// Then, for a long report (100 000 rows by default), the peak memory of
// the process after each step: the rows read, the preview opened on its
// first and last page, the PDF saved and the report printed (to a PDF
// printer), all laid out page by page.
// usage: bench_relatorio [rows] [pdf file] [rows of the long report]
#include "memoria.h"
#include "platform/report/report.h"
#include "platform/report/reportwindow.h"
#include "principal.h"

#include <QFile>
#include <QPrinter>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

report::Data rows(int n)
{
    report::Data d({"nome", "nascimento", "endereco", "bairro", "cidade", "estado", "cep", "oendereco",
                    "obairro", "ocidade", "oestado", "ocep", "telefones", "valor"});
    const QStringList cidades{"Santos", "São Vicente", "Guarujá", "Praia Grande", "Cubatão"};
    for (int i = 0; i < n; ++i) {
        const QString cidade = cidades.at((i * cidades.size()) / n); // sorted by city
        d.append({QStringLiteral("CLIENTE NÚMERO %1 DA SILVA").arg(i + 1), QDate(1950 + i % 50, 5, 1 + i % 28),
                  QStringLiteral("Rua das Flores, %1").arg(i), "Centro", cidade, "SP", "11000-000",
                  QStringLiteral("Av. Ana Costa, %1").arg(i), "Gonzaga", cidade, "SP", "11060-000",
                  QStringLiteral("Fones: (13) 3%1").arg(i, 7, 10, QChar('0')), 100.0 + (i % 977) * 1.37});
    }
    return d;
}

report::Report design(bool grouped)
{
    report::Report r;
    r.name = "bench";
    r.caption = "Relatório de Aniversariantes";
    report::Band &h = r.pageHeader;
    h.height = 0.79;
    h.label("Data:", 0.1, 0.1, 1.0);
    h.printDate(1.1, 0.1, 2.8);
    h.label("Relatório de Aniversariantes", 0, 0, 19).center().bold().size(12);
    h.label("Pág:", 17.0, 0.1, 1.0);
    h.pageNumber(17.2, 0.1, 1.8).right();
    h.line(0, 0.7, 19, 0.7);
    report::Band &d = r.detail;
    d.height = 2.04;
    d.field("nome", 0.1, 0.04, 11.5).bold().italic().size(9);
    d.label("Nascimento:", 11.7, 0.04, 2.2).bold().italic().size(9);
    d.field("nascimento", 13.9, 0.04, 3.8).size(9);
    const QStringList um{"endereco", "bairro", "cidade", "estado", "cep"};
    const double esq[] = {0.1, 7.1, 11.7, 16.4, 17.3};
    const double larg[] = {6.9, 4.5, 4.6, 0.8, 1.7};
    for (int i = 0; i < 5; ++i) {
        d.field(um.at(i), esq[i], 0.5, larg[i]);
        d.field("o" + um.at(i), esq[i], 0.9, larg[i]);
    }
    d.field("telefones", 0.1, 1.3, 18.9);
    d.field("valor", 15, 1.3, 4).right().withFormat("#,##0.00");
    d.line(0, 1.8, 19, 1.8);
    if (grouped) {
        report::Group g;
        g.field = "cidade";
        g.header.height = 0.6;
        g.header.field("cidade", 0.1, 0.1, 10).bold().size(10);
        g.footer.height = 0.6;
        g.footer.count({}, 0.1, 0.1, 3);
        g.footer.sum("valor", 15, 0.1, 4).right().withFormat("#,##0.00");
        r.groups.append(g);
        r.pageFooter.height = 0.5;
        r.pageFooter.sum("valor", 15, 0, 4).right().runningTotal().withFormat("#,##0.00");
        r.reportFooter.height = 0.6;
        r.reportFooter.sum("valor", 15, 0.1, 4).right().bold().withFormat("\"R$ \"#.##0,00");
    }
    return r;
}

void run(const char *label, const report::Report &r, const report::Data &d, const QString &pdf)
{
    report::LayoutOptions o;
    o.printed = QDateTime(QDate(2024, 5, 17), QTime(10, 0));
    double best = 1e300;
    report::Document doc;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        doc = report::layout(r, d, o);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    qsizetype items = 0;
    for (const report::Page &p : doc.pages)
        items += p.items.size();
    QElapsedTimer t;
    t.start();
    const QImage page = report::renderPage(doc, 0, 96);
    const double preview = t.nsecsElapsed() / 1e6;
    t.restart();
    QString error;
    const bool ok = report::writePdf(doc, pdf, &error);
    const double pdfMs = t.nsecsElapsed() / 1e6;
    std::printf("%-10s rows %6d  pages %5lld  items %7lld  layout %8.1f ms  preview page %6.1f ms  PDF %8.1f ms (%lld KB)%s\n",
                label, d.rowCount(), qlonglong(doc.pages.size()), qlonglong(items), best, preview, pdfMs,
                qlonglong(QFileInfo(pdf).size() / 1024), ok ? "" : qPrintable(" FAILED: " + error));
}

void longReport(int n, const QString &pdf)
{
    std::printf("\nlong report, %d rows (grouped, sums, page count): peak memory of the process\n", n);
    std::printf("  %-40s %8.1f MB\n", "before", processMb("VmHWM:"));
    const report::Data d = rows(n);
    const report::Report r = design(true);
    std::printf("  %-40s %8.1f MB\n", "rows read", processMb("VmHWM:"));
    QElapsedTimer t;
    t.start();
    {
        report::ReportWindow w(r, d);
        const double opened = t.nsecsElapsed() / 1e6;
        t.restart();
        w.showPage(int(w.document().pages.size()) - 1);
        std::printf("  %-40s %8.1f MB  (%d pages; opened in %.0f ms, last page in %.0f ms)\n",
                    "preview, first and last page", processMb("VmHWM:"), int(w.document().pages.size()), opened,
                    t.nsecsElapsed() / 1e6);
    }
    report::LayoutOptions o;
    o.printed = QDateTime(QDate(2024, 5, 17), QTime(10, 0));
    t.restart();
    QString error;
    const bool ok = report::writePdf(r, d, o, pdf, &error);
    std::printf("  %-40s %8.1f MB  (%.0f ms, %lld KB)%s\n", "saved as PDF", processMb("VmHWM:"), t.nsecsElapsed() / 1e6,
                qlonglong(QFileInfo(pdf).size() / 1024), ok ? "" : qPrintable(" FAILED: " + error));
    t.restart();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const bool printed = report::print(r, d, o, &printer, &error);
    std::printf("  %-40s %8.1f MB  (%.0f ms)%s\n", "printed", processMb("VmHWM:"), t.nsecsElapsed() / 1e6,
                printed ? "" : qPrintable(" FAILED: " + error));
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::temp().filePath("bench_relatorio.pdf");
    // The long report first, so its peak is not another run's.
    longReport(argc > 3 ? std::max(1, atoi(argv[3])) : 100000, pdf);
    const report::Data d = rows(n);
    run("plain", design(false), d, pdf);
    run("grouped", design(true), d, pdf);
    return 0;
}
