#pragma once
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

class QPrinter;

namespace print {

// One piece of text as it was laid out: position of its top-left corner in
// cm from the top-left corner of the drawing area, and the font it used.
struct PlacedText {
    int page = 1;
    double x = 0;
    double y = 0;
    QString text;
    QString family;
    double size = 0;
    bool bold = false;
    bool italic = false;
    // Room the text was given (0: none set) and the width and line height
    // it took on paper, in cm; cut when it was shortened to fit its room.
    double room = 0;
    double width = 0;
    double height = 0;
    bool cut = false;
    bool fits() const { return !cut && (room <= 0 || width <= room + 1e-6); }
};

// A picture drawn scaled into a rectangle given in cm.
struct PlacedPicture {
    int page = 1;
    QRectF rect;
};

// Draws pages on a QPrinter (a system printer or a PDF file) the way the
// old printer object did: positions in centimetres from the top-left corner
// of the printer's drawing area, a current position and a current font that
// stay as set until changed. Everything laid out is also recorded, so the
// placement can be checked without reading the output back.
//
// The document starts with the first output. newPage() only owes a page
// break: it is made when something is drawn after it, so a document that
// ends right after newPage() has no blank last sheet. Page size and
// orientation are the printer's; a change made on the printer after
// newPage() and before the next output applies to the new page.
//
// While a PagePainter lives it is the current one (the innermost, when
// several are alive); Rotinas::imprime_texto writes on the current one.
// A document not ended with endDoc() is discarded when the painter goes.
class PagePainter {
public:
    explicit PagePainter(QPrinter *printer);
    ~PagePainter();
    PagePainter(const PagePainter &) = delete;
    PagePainter &operator=(const PagePainter &) = delete;

    static PagePainter *current();

    QPrinter *printer() const { return m_printer; }

    // Current position, in cm.
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    // Current font; the family is kept as named (fontconfig finds the face).
    QString fontName() const { return m_family; }
    double fontSize() const { return m_size; }
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }
    void setFontName(const QString &family) { m_family = family; }
    void setFontSize(double points) { m_size = points; }
    void setBold(bool on) { m_bold = on; }
    void setItalic(bool on) { m_italic = on; }

    // Prints the text with its top at the current position, then moves to
    // the left edge of the next line, as the printer object's Print did.
    void print(const QString &text);
    // The same within a room of the given width (cm): a text too wide is
    // fitted to it (print::fitLine).
    void print(const QString &text, double room);
    // Width and height of the text in the current font, in cm.
    double textWidth(const QString &text) const;
    double textHeight() const;

    // Draws the picture scaled into the rectangle (cm).
    void drawPicture(const QImage &picture, double x, double y, double width, double height);

    void newPage();
    // Ends the document and hands it to the printer (or closes the PDF);
    // false when the printer failed at any point. Nothing is sent when
    // nothing was drawn.
    bool endDoc();
    // Drops the document being drawn.
    void abort();

    // Page number of the page being drawn, from 1.
    int page() const { return m_page; }
    // Size of the drawing area of the current page, in cm.
    double pageWidth() const;
    double pageHeight() const;

    bool failed() const { return m_failed; }
    QString errorString() const { return m_error; }

    const QList<PlacedText> &placedTexts() const { return m_texts; }
    const QList<PlacedPicture> &placedPictures() const { return m_pictures; }
    void clearRecord();

private:
    QFont currentFont() const;
    double dotsPerCm() const;
    bool ready();
    void fail(const QString &error);

    QPrinter *m_printer;
    QPainter m_painter;
    double m_x = 0;
    double m_y = 0;
    QString m_family = QStringLiteral("Verdana");
    double m_size = 9;
    bool m_bold = false;
    bool m_italic = false;
    int m_page = 1;
    int m_breaksOwed = 0;
    bool m_failed = false;
    QString m_error;
    QList<PlacedText> m_texts;
    QList<PlacedPicture> m_pictures;
};

} // namespace print
