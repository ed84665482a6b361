#include "reports/widgets/PreviewWindow.h"

#include "base/Messages.h"
#include "reports/engine/PagePainter.h"
#include "reports/widgets/PrinterOutput.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

namespace {

constexpr double ZOOM_STEPS[] = {0.25, 0.33, 0.5, 0.67, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Room around the page in the fitting zoom modes, in pixels on each side.
constexpr int PAGE_SPACING = 8;

// The pages the user picked in the print dialog: all, a range, or the page on screen.
PreparedReport pagesToPrint(const PreparedReport &report, const QPrinter &printer, int currentPage)
{
    PreparedReport selected {report.title, {}};
    int from = 1;
    int to = int(report.pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage();
        to = std::min(to, printer.toPage());
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = currentPage + 1;
    }
    for (int page = from; page <= to; ++page)
        selected.pages.append(report.pages.at(page - 1));
    return selected;
}

} // namespace

// Paints one prepared page at a given scale on white paper.
class PageView : public QWidget
{
public:
    explicit PageView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"Seite"_s);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void showPage(const PreparedPage *page, double pixelsPerMm)
    {
        m_page = page;
        m_pixelsPerMm = pixelsPerMm;
        const QSizeF size = page ? page->sizeMm * pixelsPerMm : QSizeF(0, 0);
        setFixedSize(qRound(size.width()), qRound(size.height()));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_page)
            paintPage(painter, *m_page, m_pixelsPerMm);
    }

private:
    const PreparedPage *m_page = nullptr;
    double m_pixelsPerMm = 1;
};

PreviewWindow::PreviewWindow(QWidget *parent, const QString &pfad)
    : QDialog(parent)
    , m_output(this, pfad)
{
    setObjectName(u"Vorschau"_s);
    setWindowTitle(u"Vorschau"_s);
    setModal(true);
    m_printDialog = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(u"Drucken"_s);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
        dialog.setMinMax(1, std::max(1, pageCount()));
        return dialog.exec() == QDialog::Accepted;
    };
    buildWindow();
    if (const QScreen *screen = this->screen())
        resize(screen->availableGeometry().size() * 0.8);
    updateControls();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildWindow()
{
    auto *tools = new QToolBar(this);
    tools->setObjectName(u"Werkzeuge"_s);
    const auto add = [&](const QString &text, auto slot, const QKeySequence &key = {},
                         QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
        QAction *action = tools->addAction(text, this, slot);
        action->setObjectName(text);
        action->setShortcut(key);
        if (icon != QStyle::SP_CustomBase)
            action->setIcon(style()->standardIcon(icon));
        return action;
    };
    m_print = add(u"Drucken"_s, &PreviewWindow::print, QKeySequence::Print);
    m_pdf = add(u"PDF speichern"_s, &PreviewWindow::exportPdf);
    m_rtf = add(u"RTF speichern"_s, &PreviewWindow::exportRtf);
    tools->addSeparator();
    add(u"Vergrößern"_s, &PreviewWindow::zoomIn, QKeySequence::ZoomIn);
    add(u"Verkleinern"_s, &PreviewWindow::zoomOut, QKeySequence::ZoomOut);
    add(u"Ganze Seite"_s, &PreviewWindow::showWholePage);
    add(u"Seitenbreite"_s, &PreviewWindow::showPageWidth);
    tools->addSeparator();
    m_first = add(u"Erste Seite"_s, &PreviewWindow::firstPage, QKeySequence::MoveToStartOfDocument,
                  QStyle::SP_MediaSkipBackward);
    m_previous = add(u"Vorherige Seite"_s, &PreviewWindow::previousPage, QKeySequence::MoveToPreviousPage,
                     QStyle::SP_MediaSeekBackward);
    m_pageNumber = new QSpinBox(tools);
    m_pageNumber->setObjectName(u"Seitennummer"_s);
    m_pageNumber->setPrefix(u"Seite "_s);
    m_pageNumber->setKeyboardTracking(false);
    tools->addWidget(m_pageNumber);
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int number) { setCurrentPage(number - 1); });
    m_next =
        add(u"Nächste Seite"_s, &PreviewWindow::nextPage, QKeySequence::MoveToNextPage, QStyle::SP_MediaSeekForward);
    m_last = add(u"Letzte Seite"_s, &PreviewWindow::lastPage, QKeySequence::MoveToEndOfDocument,
                 QStyle::SP_MediaSkipForward);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"Seitenansicht"_s);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidgetResizable(false);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    m_scroll->installEventFilter(this);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(u"Schließen"_s);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(buttons);
}

void PreviewWindow::setReport(const PreparedReport &report)
{
    m_report = report;
    m_current = m_report.pages.isEmpty() ? -1 : 0;
    setZoom(ZoomMode::WholePage, m_zoom);
    updateControls();
}

void PreviewWindow::setCurrentPage(int index)
{
    if (m_report.pages.isEmpty())
        return;
    index = std::clamp(index, 0, pageCount() - 1);
    if (index == m_current)
        return;
    m_current = index;
    applyZoom();
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void PreviewWindow::firstPage()
{
    setCurrentPage(0);
}

void PreviewWindow::previousPage()
{
    setCurrentPage(m_current - 1);
}

void PreviewWindow::nextPage()
{
    setCurrentPage(m_current + 1);
}

void PreviewWindow::lastPage()
{
    setCurrentPage(pageCount() - 1);
}

void PreviewWindow::zoomIn()
{
    const auto next = std::find_if(std::begin(ZOOM_STEPS), std::end(ZOOM_STEPS),
                                   [this](double step) { return step > m_zoom * 1.001; });
    setZoom(ZoomMode::Factor, next != std::end(ZOOM_STEPS) ? *next : ZOOM_STEPS[std::size(ZOOM_STEPS) - 1]);
}

void PreviewWindow::zoomOut()
{
    const auto next = std::find_if(std::rbegin(ZOOM_STEPS), std::rend(ZOOM_STEPS),
                                   [this](double step) { return step < m_zoom * 0.999; });
    setZoom(ZoomMode::Factor, next != std::rend(ZOOM_STEPS) ? *next : ZOOM_STEPS[0]);
}

void PreviewWindow::showWholePage()
{
    setZoom(ZoomMode::WholePage, m_zoom);
}

void PreviewWindow::showPageWidth()
{
    setZoom(ZoomMode::PageWidth, m_zoom);
}

void PreviewWindow::setZoom(ZoomMode mode, double factor)
{
    m_zoomMode = mode;
    m_zoom = factor;
    applyZoom();
}

double PreviewWindow::screenPixelsPerMm() const
{
    return logicalDpiX() / 25.4;
}

void PreviewWindow::applyZoom()
{
    if (m_current < 0) {
        m_view->showPage(nullptr, 1);
        return;
    }
    const PreparedPage &page = m_report.pages.at(m_current);
    const QSizeF atOne = page.sizeMm * screenPixelsPerMm();
    // The room the page may take: the inside of the scroll area, which is the viewport
    // without scroll bars; the page's width leaves room for the vertical one.
    QSizeF room = m_scroll->contentsRect().size() - QSize(2 * PAGE_SPACING, 2 * PAGE_SPACING);
    if (m_zoomMode == ZoomMode::PageWidth)
        room.rwidth() -= m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    if (!atOne.isEmpty() && room.width() > 0 && room.height() > 0) {
        if (m_zoomMode == ZoomMode::WholePage)
            m_zoom = std::min(room.width() / atOne.width(), room.height() / atOne.height());
        else if (m_zoomMode == ZoomMode::PageWidth)
            m_zoom = room.width() / atOne.width();
    }
    m_view->showPage(&page, screenPixelsPerMm() * m_zoom);
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll && event->type() == QEvent::Resize && m_zoomMode != ZoomMode::Factor)
        applyZoom();
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::updateControls()
{
    const bool hasPages = pageCount() > 0;
    m_first->setEnabled(m_current > 0);
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(hasPages && m_current < pageCount() - 1);
    m_last->setEnabled(hasPages && m_current < pageCount() - 1);
    m_print->setEnabled(hasPages);
    m_pdf->setEnabled(hasPages);
    m_rtf->setEnabled(hasPages);

    const QSignalBlocker blocker(m_pageNumber);
    m_pageNumber->setEnabled(hasPages);
    m_pageNumber->setRange(hasPages ? 1 : 0, pageCount());
    m_pageNumber->setSuffix(u" von %1"_s.arg(pageCount()));
    m_pageNumber->setValue(m_current + 1);
}

void PreviewWindow::setPrintDialog(PrintDialog dialog)
{
    m_printDialog = std::move(dialog);
}

void PreviewWindow::print()
{
    if (m_report.pages.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report.title);
    if (!m_printDialog(printer))
        return;
    const PreparedReport selected = pagesToPrint(m_report, printer, m_current);
    Messages::show(printOn(printer, selected));
}

void PreviewWindow::exportPdf()
{
    exportTo(TAusgabe::pdf);
}

void PreviewWindow::exportRtf()
{
    exportTo(TAusgabe::word);
}

void PreviewWindow::exportTo(TAusgabe kind)
{
    if (m_report.pages.isEmpty())
        return;
    const QString path = m_output.chooseFile(kind, m_report.fileName);
    if (!path.isEmpty())
        m_output.write(kind, m_report, path);
}

void PreviewWindow::showPreview(const PreparedReport &report, const QString &pfad, QWidget *parent)
{
    PreviewWindow window(parent, pfad);
    window.setReport(report);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}

} // namespace report
