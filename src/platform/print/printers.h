#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

// The printer this program prints on. It starts as the system's default
// printer and may be changed for this program only; the system's own
// setting is never touched.
namespace print {

// The printers the system knows, and its default one ("" when none).
QStringList systemPrinters();
QString systemDefaultPrinter();

// The program's printer: the one chosen with setProgramPrinter, else the
// system default (or, when the system names none, its first printer);
// "" when there is no printer at all.
QString programPrinter();
// Makes the program print on the named printer (names compare without
// regard to case, as the print system does). False, and nothing changed,
// when the system does not know the name. An empty name goes back to the
// system default.
bool setProgramPrinter(const QString &name);

// Points a printer at the program's printer (when the system knows it),
// so dialogs and jobs start there.
void applyProgramPrinter(QPrinter &printer);

// Test seams: when set, they answer instead of the print system.
struct PrinterHooks {
    std::function<QStringList()> printers;
    std::function<QString()> defaultPrinter;
};
PrinterHooks &printerHooks();

} // namespace print
