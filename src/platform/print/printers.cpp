/*
 * Settles which printer the program uses by asking in turn: the name held in this process, the
 * system's default, then the first printer listed. An empty held name means the program follows
 * the system. The two system lookups can be answered by hooks instead of the print system.
 */
#include "printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace print {

namespace {
QString &chosen()
{
    static QString name;
    return name;
}
} // namespace

PrinterHooks &printerHooks()
{
    static PrinterHooks h;
    return h;
}

QStringList systemPrinters()
{
    if (printerHooks().printers)
        return printerHooks().printers();
    return QPrinterInfo::availablePrinterNames();
}

QString systemDefaultPrinter()
{
    if (printerHooks().defaultPrinter)
        return printerHooks().defaultPrinter();
    return QPrinterInfo::defaultPrinterName();
}

QString programPrinter()
{
    if (!chosen().isEmpty())
        return chosen();
    const QString system = systemDefaultPrinter();
    if (!system.isEmpty())
        return system;
    const QStringList all = systemPrinters();
    return all.isEmpty() ? QString() : all.first();
}

bool setProgramPrinter(const QString &name)
{
    if (name.isEmpty()) {
        chosen().clear();
        return true;
    }
    for (const QString &known : systemPrinters()) {
        // The match stores the system's spelling, not the caller's; an unknown name leaves the
        // earlier choice as it was.
        if (known.compare(name, Qt::CaseInsensitive) == 0) {
            // Back on the system default, the program follows it again.
            if (known.compare(systemDefaultPrinter(), Qt::CaseInsensitive) == 0)
                chosen().clear();
            else
                chosen() = known;
            return true;
        }
    }
    return false;
}

void applyProgramPrinter(QPrinter &printer)
{
    // A printer set to write a PDF has no system printer to point at.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return;
    const QString name = programPrinter();
    if (!name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull())
        printer.setPrinterName(name);
}

} // namespace print
