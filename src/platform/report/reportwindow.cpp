/*
 * Shows a report as pages in a modal window and prints it or saves it as PDF. The constructor lays
 * out the whole report when it is short, or only the pages near the first when it is long, and
 * run() opens the window only if that layout was not stopped. Paging and zooming both end in
 * showPage(), which clamps the page, lays out again if its items are not held, renders it and
 * hands the image to the view. Printing and saving reuse the held document for a short report, but
 * pass the report and its data for a long one. Every layout gets the same print time.
 */
#include "reportwindow.h"

#include "platform/print/printers.h"
#include "platform/print/printjob.h"
#include "platform/ui/ui.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <optional>

namespace report {

// One page drawn at the window's zoom, on a grey desk.
class PageView : public QWidget {
public:
    explicit PageView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("pageView"));
    }
    void setImage(const QImage &image)
    {
        m_image = image;
        // Widget sizes are in logical pixels, image sizes in device pixels: an image of 1600 x
        // 2000 at ratio 2 takes 800 x 1000, and the widget 824 x 1024 with its margins.
        const QSize s = image.size() / image.devicePixelRatio();
        setFixedSize(s + QSize(2 * kDesk, 2 * kDesk));
        update();
    }
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The same desk as the scroll area around it.
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const QSize s = m_image.size() / m_image.devicePixelRatio();
        // The shadow, drawn before the page: the page covers all of it but a strip of 4 pixels at
        // the right and bottom.
        p.fillRect(QRect(QPoint(kDesk + 4, kDesk + 4), s), QColor(60, 60, 60));
        p.drawImage(QPoint(kDesk, kDesk), m_image);
    }

private:
    // Margin on each side of the page, in logical pixels. It has to stay wider than the shadow's
    // offset of 4, or the shadow is cut off.
    static constexpr int kDesk = 12;
    QImage m_image;
};

namespace {
QPushButton *button(const QString &name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The progress, noting in *stopped whether it stopped the layout.
RowProgress stoppedBy(const RowProgress &progress, bool *stopped)
{
    // An empty progress stays empty: wrapped, it would be called at the first row with nothing
    // behind it.
    if (!progress)
        return {};
    // The assignment inside the return is meant: a false from progress sets *stopped to true and
    // is passed on as false. The pointer is to a local of the caller, so the result must not
    // outlive that call.
    return [progress, stopped](int done, int count) { return !(*stopped = !progress(done, count)); };
}

double screenDpi(const QWidget *w)
{
    const QScreen *s = w->screen();
    return s ? s->logicalDotsPerInch() : 96.0;
}
} // namespace

ReportWindow::ReportWindow(const Report &report, const Data &data, QWidget *parent, const RowProgress &progress)
    : QDialog(parent)
    , m_report(report)
    , m_data(data)
    , m_printed(ui::agora())
{
    setObjectName(report.name.isEmpty() ? QStringLiteral("ReportWindow") : report.name);
    setWindowTitle(report.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setModal(true);

    // Placed items cost some hundred bytes each: past this many, pages
    // are laid out as they are shown.
    constexpr qint64 LongReport = 50000;
    // Widened before multiplying, so a large report does not overflow an int. 12 items over 5000
    // rows make 60000, a long report; 10 items make exactly 50000, which is not.
    qint64 items = qint64(report.detail.items.size()) * data.rowCount();
    // Headers and footers are added once per group, however often they are printed, so the sum is
    // an estimate.
    for (const Group &g : report.groups)
        items += g.header.items.size() + g.footer.items.size();
    m_long = items > LongReport;
    if (m_long) {
        m_laidOut = layOutAround(0, progress);
    } else {
        LayoutOptions options;
        options.printed = m_printed;
        bool stopped = false;
        m_doc = report::layout(m_report, m_data, options, stoppedBy(progress, &stopped));
        m_laidOut = !stopped;
    }

    m_first = button(QStringLiteral("firstPage"), QStringLiteral("|< Primeira"), QStringLiteral("Primeira página (Ctrl+Home)"), this);
    m_previous = button(QStringLiteral("previousPage"), QStringLiteral("< Anterior"), QStringLiteral("Página anterior (PgUp)"), this);
    m_next = button(QStringLiteral("nextPage"), QStringLiteral("Próxima >"), QStringLiteral("Próxima página (PgDn)"), this);
    m_last = button(QStringLiteral("lastPage"), QStringLiteral("Última >|"), QStringLiteral("Última página (Ctrl+End)"), this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // Wide enough for long reports, so the buttons stay put while paging.
    m_pageLabel->setMinimumWidth(m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Página 8888 de 8888")) + 8);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // The entry for 100%, matching the initial m_zoom. It is chosen before the signal is
    // connected, so it draws nothing yet.
    m_zoomBox->setCurrentIndex(2);
    auto *printButton = button(QStringLiteral("print"), QStringLiteral("&Imprimir..."), QStringLiteral("Imprimir o relatório"), this);
    auto *pdfButton = button(QStringLiteral("savePdf"), QStringLiteral("&Salvar PDF..."), QStringLiteral("Salvar o relatório em um arquivo PDF"), this);
    auto *closeButton = button(QStringLiteral("close"), QStringLiteral("&Fechar"), QStringLiteral("Fechar o relatório (Esc)"), this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(m_zoomBox);
    bar->addStretch(1);
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(closeButton);

    m_view = new PageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(bar);
    layoutBox->addWidget(m_scroll, 1);
    // A small laptop screen shows the whole window, buttons included.
    QSize size(900, 720);
    // With 1024 x 600 available the limit is 984 x 540, so the window opens at 900 x 540. With no
    // screen known it keeps the full size.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    // No bounds check is needed here or in the other handlers: showPage() clamps the index.
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(int(m_doc.pages.size()) - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    connect(printButton, &QPushButton::clicked, this, &ReportWindow::printReport);
    connect(pdfButton, &QPushButton::clicked, this, &ReportWindow::savePdf);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // Shortcuts stay active at the ends, where the buttons are disabled: PgDn on the last page
    // draws it again and scrolls to its top.
    auto *pgDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pgDown, &QShortcut::activated, this, [this] { showPage(m_page + 1); });
    auto *pgUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pgUp, &QShortcut::activated, this, [this] { showPage(m_page - 1); });
    auto *home = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), this);
    connect(home, &QShortcut::activated, this, [this] { showPage(0); });
    auto *end = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), this);
    connect(end, &QShortcut::activated, this, [this] { showPage(int(m_doc.pages.size()) - 1); });

    // Comes last, since it uses the view, the scroll area and the controls made above.
    showPage(0);
}

ReportWindow::~ReportWindow() = default;

int ReportWindow::run(const Report &report, const Data &data, QWidget *parent, ui::Progresso *reading)
{
    // Filled only when the caller gave no progress; it must outlive the window's layout, which
    // reports to it through a pointer.
    std::optional<ui::Progresso> own;
    ui::Progresso *progress = reading;
    if (progress)
        progress->texto(QStringLiteral("Preparando o relatório..."));
    else
        progress = &own.emplace(parent, report.caption, QStringLiteral("Preparando o relatório..."));
    ReportWindow window(report, data, parent, [progress](int done, int count) { return progress->avanca(done, count); });
    if (!window.laidOut())
        return QDialog::Rejected;
    // Ends the progress dialog and its busy spell before the window waits on the user. A progress
    // given by the caller is closed as well.
    progress->fecha();
    return ui::execModal(&window);
}

// Lays out again, keeping the items of up to four pages on each side: page 10 keeps 6 to 14, page
// 2 keeps 0 to 6.
bool ReportWindow::layOutAround(int page, const RowProgress &progress)
{
    constexpr int Around = 4;
    LayoutOptions options;
    options.printed = m_printed;
    options.firstKept = std::max(0, page - Around);
    options.lastKept = page + Around;
    bool stopped = false;
    // Laid out into a local, so a stopped layout leaves the document shown and its range as they
    // were.
    Document doc = report::layout(m_report, m_data, options, stoppedBy(progress, &stopped));
    if (stopped)
        return false;
    m_doc = std::move(doc);
    m_firstLaid = options.firstKept;
    // Read after m_doc is replaced, as it needs the new page count: around page 18 of 20, lastKept
    // is 22 and this becomes 19.
    m_lastLaid = std::min(options.lastKept, int(m_doc.pages.size()) - 1);
    return true;
}

void ReportWindow::showPage(int index)
{
    if (m_doc.pages.isEmpty())
        return;
    const int shown = m_page;
    // The return above for an empty document keeps the upper bound from falling below 0, which
    // std::clamp does not allow.
    m_page = std::clamp(index, 0, int(m_doc.pages.size()) - 1);
    // A long report opens with pages 0 to 4 held. Going to 5 lays out 1 to 9, so the next layout
    // going forward comes at page 10.
    if (m_long && (m_page < m_firstLaid || m_page > m_lastLaid)) {
        // A page far from those laid out is found by laying out every row
        // before it.
        ui::Progresso progress(this, windowTitle(), QStringLiteral("Preparando a página..."));
        if (!layOutAround(m_page, [&progress](int done, int count) { return progress.avanca(done, count); })) {
            // Cancelled: the old page is still on screen, so the index goes back to match it.
            m_page = shown;
            return;
        }
    }
    // Drawn at the screen's own pixel density, so text stays sharp.
    const double ratio = devicePixelRatioF();
    // At 96 dpi, zoom 1.5 and ratio 2 the page is rendered at 288 dots per inch; setting the ratio
    // on the image brings it back to 144 logical pixels per inch.
    QImage image = renderPage(m_doc, m_page, screenDpi(this) * m_zoom * ratio);
    image.setDevicePixelRatio(ratio);
    m_view->setImage(image);
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void ReportWindow::setZoom(double factor)
{
    // Also covers a combo box index with no entry, whose data converts to 0.
    if (factor <= 0)
        return;
    m_zoom = factor;
    // A factor not in the list, such as 1.1, is still applied; the box then keeps its former
    // entry.
    const int i = m_zoomBox->findData(factor);
    if (i >= 0 && i != m_zoomBox->currentIndex()) {
        // Without the block, changing the index would call setZoom() again and draw the page
        // twice.
        const QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentIndex(i);
    }
    showPage(m_page);
}

void ReportWindow::updateControls()
{
    // With a single page both comparisons fail, and all four buttons are disabled.
    const int count = int(m_doc.pages.size());
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < count - 1);
    m_last->setEnabled(m_page < count - 1);
}

bool ReportWindow::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    // The program's printer first: choosing a printer resets the paper.
    print::applyProgramPrinter(printer);
    printer.setDocName(print::documentName(m_report.caption, m_report.subject));
    printer.setPageSize(QPageSize(m_report.page.paper));
    printer.setPageOrientation(m_report.page.orientation);
    // Makes the paper's corner the origin instead of the printable area's, in keeping with the
    // full rectangle measured below.
    printer.setFullPage(true);
    const int pages = int(m_doc.pages.size());
    printer.setFromTo(1, pages);
    if (!ui::escolheImpressora(this, &printer, pages))
        return false; // cancelled: nothing to say

    // The pages follow the paper the printer was given.
    const QSizeF mm = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // Millimetres to centimetres, the unit compared with the document's paper: A4 gives 21.0 x
    // 29.7.
    const QSizeF paper(mm.width() / 10.0, mm.height() / 10.0);
    // Half a millimetre of tolerance absorbs rounding in page sizes: 20.99 still counts as 21.0,
    // while Letter's 21.59 does not.
    const bool samePaper = std::abs(paper.width() - m_doc.paper.width()) <= 0.05
        && std::abs(paper.height() - m_doc.paper.height()) <= 0.05;
    LayoutOptions options;
    options.printed = m_printed;
    options.paper = paper;
    QString error;
    bool printed = false;
    // Begun after the printer dialog closes, so its clock does not count the time the user spent
    // choosing.
    ui::Progresso progresso(this, windowTitle(), QStringLiteral("Imprimindo o relatório..."));
    const Progress passo = progresso.funcao();
    // A short report is laid out anew only for a different paper, and into a temporary: m_doc, and
    // so the window, keeps its pages.
    if (m_long)
        printed = print(m_report, m_data, options, &printer, &error, passo);
    else
        printed = print(samePaper ? m_doc : report::layout(m_report, m_data, options), &printer, &error, passo);
    // Asked before the result, so that a cancelled print is not reported as an error.
    if (progresso.cancelado())
        return false; // the user stopped it: nothing was sent
    if (!printed) {
        ui::message(this, QStringLiteral("Não foi possível imprimir o relatório.\n\n%1").arg(error),
                    QStringLiteral("Erro"), ui::Icon::Critical);
        return false;
    }
    return true;
}

bool ReportWindow::savePdf()
{
    // Never the program's own folder, which the file dialog falls back on
    // when the suggested folder is missing.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString suggested = print::documentName(m_report.caption, m_report.subject);
    if (suggested.isEmpty())
        suggested = QStringLiteral("Relatório");
    QString fileName = ui::salvaArquivo(this, QStringLiteral("Salvar como PDF"),
                                        folder + u'/' + suggested + QStringLiteral(".pdf"),
                                        QStringLiteral("Arquivos PDF (*.pdf)"));
    if (fileName.isEmpty())
        return false;
    // "vendas" becomes "vendas.pdf", but a name with any suffix is kept as typed: "vendas.v2"
    // stays so.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");
    QString error;
    LayoutOptions options;
    options.printed = m_printed;
    ui::Progresso progresso(this, windowTitle(), QStringLiteral("Gravando o arquivo PDF..."));
    const Progress passo = progresso.funcao();
    // A short report is written from the pages already held, a long one from its rows, since m_doc
    // has items only near the page shown.
    const bool written = m_long ? writePdf(m_report, m_data, options, fileName, &error, passo)
                                : writePdf(m_doc, fileName, &error, passo);
    if (progresso.cancelado())
        return false; // the user stopped it: no file was written
    if (!written) {
        ui::message(this, QStringLiteral("Não foi possível gravar o arquivo %1.\n\n%2").arg(fileName, error),
                    QStringLiteral("Erro"), ui::Icon::Critical);
        return false;
    }
    return true;
}

} // namespace report
