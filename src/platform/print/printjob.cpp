/*
 * Carries the steps around drawing a print job: the printer gets the program's choice and its
 * paper, the user may confirm or change it, and the job is then ended or dropped. Jobs on a bare
 * QPainter are dropped with dropJob; those on a PagePainter end through finishJob.
 */
#include "printjob.h"

#include "pagepainter.h"
#include "printers.h"
#include "platform/ui/ui.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace print {

bool choosePrinter(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter &)> &paper, bool ask)
{
    applyProgramPrinter(printer);
    // Set before the dialog as well, so it opens on the job's paper.
    paper(printer);
    if (ask && !ui::escolheImpressora(parent, &printer))
        return false;
    paper(printer);
    return true;
}

QString documentName(const QString &title, const QString &who)
{
    QString name = title.simplified();
    const QString quem = who.simplified();
    if (!quem.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + quem;
    // Nothing a file name cannot hold, and no dot the dialog would take for
    // the start of an extension.
    for (QChar &c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>'
            || c == u'|')
            c = u'-';
    }
    name.remove(u'.');
    return name.trimmed();
}

void dropJob(QPrinter *printer, QPainter &painter)
{
    // Abort comes first, since ending the painter would complete the document and hand it over.
    printer->abort();
    painter.end();
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        QFile::remove(printer->outputFileName());
}

void a4Paper(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
}

bool finishJob(PagePainter &page)
{
    if (!page.failed() && page.endDoc())
        return true;
    page.abort();
    return false;
}

} // namespace print
