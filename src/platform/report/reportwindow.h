#pragma once
#include "report.h"

#include <QDialog>

namespace ui {
class Progresso;
}

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace report {

class PageView;

// The modal report window: the laid-out pages with page through, zoom,
// print (through the printer dialog) and save as PDF.
class ReportWindow : public QDialog {
    Q_OBJECT
public:
    // progress is told the rows laid out; false from it stops the layout
    // (see laidOut()).
    ReportWindow(const Report &report, const Data &data, QWidget *parent = nullptr,
                 const RowProgress &progress = {});
    ~ReportWindow() override;

    // Lays the report out and shows it modally through ui::execModal. The
    // layout goes on under the progress of the read before it (reading),
    // or one of its own; a cancel opens nothing (QDialog::Rejected).
    static int run(const Report &report, const Data &data, QWidget *parent = nullptr,
                   ui::Progresso *reading = nullptr);
    // False when the layout was stopped by its progress.
    bool laidOut() const { return m_laidOut; }

    // Every page with its items; for a long report (see isLong()) only the
    // pages around the one shown have items, the others their rows alone.
    const Document &document() const { return m_doc; }
    // A long report is laid out as it is shown, printed or saved, a few
    // pages at a time, so its memory grows with a page, not with its length.
    bool isLong() const { return m_long; }
    int currentPage() const { return m_page; } // from 0
    double zoom() const { return m_zoom; }

public Q_SLOTS:
    void showPage(int index);
    void setZoom(double factor);
    // Printer dialog, then the pages it asks for; false when cancelled or failed.
    bool printReport();
    // Save-file dialog, then a PDF of every page; false when cancelled or failed.
    bool savePdf();

private:
    void updateControls();
    bool layOutAround(int page, const RowProgress &progress = {});

    Report m_report;
    Data m_data;
    QDateTime m_printed;
    Document m_doc;
    bool m_long = false;
    bool m_laidOut = true;
    int m_firstLaid = 0; // pages of m_doc with items, in a long report
    int m_lastLaid = -1;
    int m_page = 0;
    double m_zoom = 1.0;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
};

} // namespace report
