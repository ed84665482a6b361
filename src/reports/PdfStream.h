#pragma once

#include "base/Outcome.h"
#include "reports/engine/Prepared.h"

#include <QString>

#include <memory>

class QPainter;
class QPdfWriter;
class QSaveFile;

namespace report {

// A PDF file written page by page while a long print runs, so that the pages of one form
// need not be kept once they are on disk. The pages go to a temporary file beside the
// target, which replaces the target only on commit(); a stream destroyed or cancelled before
// that leaves no file behind and an existing target as it was. Pages look as writePdf()
// draws them.
class PdfStream
{
public:
    // title goes into the document information.
    PdfStream(const QString &path, const QString &title);
    ~PdfStream();

    PdfStream(const PdfStream &) = delete;
    PdfStream &operator=(const PdfStream &) = delete;

    // Opens the temporary file; a failure names the file.
    Outcome<> open();
    // Draws the pages behind those already written.
    void add(const PreparedReport &pages);
    int pageCount() const { return m_pages; }
    // Finishes the file and puts it in place of the target; a failure (nothing changed on
    // disk) when that fails or no page was added.
    Outcome<> commit();
    // Drops everything written so far.
    void cancel();

private:
    QString m_path;
    QString m_title;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    bool m_broken = false;
};

} // namespace report
