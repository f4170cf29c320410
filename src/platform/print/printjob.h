#pragma once
#include <QString>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

// The steps every print job shares, whatever it prints.
namespace print {

class PagePainter;

// Points the printer at the program's printer and asks the user for one
// (when ask). The paper is set again after the dialog, since the dialog may
// offer another. False when the user cancels.
bool choosePrinter(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter &)> &paper,
                   bool ask = true);
// The name of a print job: the window's title and whom the document is for
// (a client, a producer), fit to be a file name too. The printer dialog
// proposes it for the PDF file ("<name>.pdf").
QString documentName(const QString &title, const QString &who = QString());
// A job stopped part way: nothing reaches the printer, and a PDF the
// printer dialog chose is not left half written.
void dropJob(QPrinter *printer, QPainter &painter);
// Paper for jobs that always print on A4.
void a4Paper(QPrinter &printer);

// Ends the document. A job that failed anywhere is dropped, never sent with
// a later one; false then.
bool finishJob(PagePainter &page);

} // namespace print
