#include "printjob.h"

#include "pagepainter.h"
#include "printers.h"
#include "platform/ui/ui.h"

#include <QPageSize>
#include <QPrinter>

namespace print {

bool choosePrinter(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter &)> &paper, bool ask)
{
    applyProgramPrinter(printer);
    paper(printer);
    if (ask && !ui::escolheImpressora(parent, &printer))
        return false;
    paper(printer);
    return true;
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
