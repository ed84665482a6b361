/*
 * Streams prepared pages into one PDF through a chain in which the painter draws on the writer and
 * the writer writes to the file. The calls go open(), add() as often as needed, then commit() or
 * cancel(). The chain is taken down in the reverse order, painter first, since each link uses the
 * next.
 */
#include "reports/PdfStream.h"

#include "base/ErrorText.h"
#include "reports/PdfWriter.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/PagePainter.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace report {

PdfStream::PdfStream(const QString &path, const QString &title)
    : m_path(path)
    , m_title(title)
{
}

PdfStream::~PdfStream()
{
    cancel();
}

Outcome<> PdfStream::open()
{
    installReportFonts();
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString cause = ErrorText::explained(m_file->errorString());
        // Without a file, a later commit() reports that it is not open.
        m_file.reset();
        return pdfFailure(m_path, cause);
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    m_writer->setResolution(PDF_RESOLUTION);
    m_writer->setTitle(m_title);
    m_writer->setCreator(u"Kalvio"_s);
    return {};
}

void PdfStream::add(const PreparedReport &pages)
{
    // Pages are dropped silently here, since add() returns nothing; commit() reports the cause.
    if (!m_writer || m_broken)
        return;
    const double pixelsPerMm = PDF_RESOLUTION / 25.4;
    for (const PreparedPage &page : pages.pages) {
        // The layout must be set before begin() or newPage(), as it applies to the page started
        // next.
        m_writer->setPageLayout(pageLayoutOf(page));
        if (m_pages == 0) {
            // The first page takes its layout when painting begins.
            m_painter = std::make_unique<QPainter>();
            if (!m_painter->begin(m_writer.get())) {
                m_broken = true;
                return;
            }
        } else {
            m_writer->newPage();
        }
        paintPage(*m_painter, page, pixelsPerMm);
        ++m_pages;
    }
}

Outcome<> PdfStream::commit()
{
    if (!m_file)
        return pdfFailure(m_path, u"Die Datei ist nicht geöffnet."_s);
    if (m_broken) {
        cancel();
        return pdfFailure(m_path, u"Die PDF-Ausgabe konnte nicht begonnen werden."_s);
    }
    if (m_pages == 0) {
        cancel();
        return pdfFailure(m_path, u"Es gibt keine Seite zu schreiben."_s);
    }
    // Ending the painter completes the document, so this must precede the flush.
    m_painter->end();
    m_painter.reset();
    m_writer.reset();
    // The last bytes are flushed and checked before the file replaces the target: a failed
    // flush would otherwise put a short file in its place.
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError) {
        const QString cause = ErrorText::explained(m_file->errorString());
        cancel();
        return pdfFailure(m_path, cause);
    }
    const bool committed = m_file->commit();
    // The error text is read before the file object goes.
    const QString cause = committed ? QString() : ErrorText::explained(m_file->errorString());
    m_file.reset();
    if (!committed)
        return pdfFailure(m_path, cause);
    return {};
}

void PdfStream::cancel()
{
    // The painter must end while its writer still exists.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_file) {
        // Keeps the temporary file from replacing the target.
        m_file->cancelWriting();
        m_file.reset();
    }
    m_pages = 0;
}

} // namespace report
