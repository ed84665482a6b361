#pragma once

#include "reports/engine/Prepared.h"
#include "reports/widgets/ReportOutput.h"

#include <QDialog>

#include <functional>

class QAction;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace report {

class PageView;

// The modal preview of a prepared report: one page at a time, opening with the whole page
// in view, with zoom, page navigation, printing through the system's print dialog and
// export to PDF and RTF. The window keeps its own copy of the pages. Print and write
// failures are shown in German message boxes; cancelled dialogs end silently.
class PreviewWindow : public QDialog
{
    Q_OBJECT

public:
    // How the zoom follows the window: the whole page, the page's width, or a fixed factor.
    enum class ZoomMode { WholePage, PageWidth, Factor };

    // Sets the printer up in the system's print dialog; false when cancelled.
    using PrintDialog = std::function<bool(QPrinter &printer)>;

    // pfad: the data folder whose settings file remembers the folder of the exports.
    explicit PreviewWindow(QWidget *parent = nullptr, const QString &pfad = QString());
    ~PreviewWindow() override;

    // Shows report's first page, whole in view.
    void setReport(const PreparedReport &report);
    const PreparedReport &report() const { return m_report; }

    int pageCount() const { return int(m_report.pages.size()); }
    // 0-based; -1 without pages.
    int currentPage() const { return m_current; }
    void setCurrentPage(int index);

    ZoomMode zoomMode() const { return m_zoomMode; }
    // 1.0 shows the page at its real size on the screen.
    double zoom() const { return m_zoom; }

    void setPrintDialog(PrintDialog dialog);
    // The file output used by the exports; their save dialog proposes the report's file name.
    ReportOutput &output() { return m_output; }

    // Shows report modally in a preview of its own; pfad as for the constructor.
    static void showPreview(const PreparedReport &report, const QString &pfad, QWidget *parent);

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void showWholePage();
    void showPageWidth();
    void print();
    void exportPdf();
    void exportRtf();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void setZoom(ZoomMode mode, double factor);
    void applyZoom();
    void updateControls();
    void exportTo(TAusgabe kind);
    // Screen pixels per millimetre at zoom 1.
    double screenPixelsPerMm() const;

    PreparedReport m_report;
    int m_current = -1;
    ZoomMode m_zoomMode = ZoomMode::WholePage;
    double m_zoom = 1.0;
    PrintDialog m_printDialog;
    ReportOutput m_output;

    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
    QAction *m_print = nullptr;
    QAction *m_pdf = nullptr;
    QAction *m_rtf = nullptr;
};

} // namespace report
