/*
 * Brings a prepared report into a PDF or RTF file and tells the user how it went. save chains the
 * steps: chooseFile asks for the path, write picks the writer, and announce opens the file or
 * confirms it. An empty path or a failed write ends the chain early. The suffix, dialog filter and
 * confirmation text of a kind come from the table FILE_KINDS.
 */
#include "reports/widgets/ReportOutput.h"

#include "base/FileDialogs.h"
#include "base/Messages.h"
#include "reports/PdfWriter.h"
#include "reports/RtfWriter.h"

#include <QDesktopServices>
#include <QDir>
#include <QProgressDialog>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace report {

namespace {

struct FileKind
{
    TAusgabe kind;
    const char16_t *suffix;
    const char16_t *filter;
    const char16_t *written;
};

constexpr FileKind FILE_KINDS[] = {
    {TAusgabe::pdf, u"pdf", u"PDF (*.pdf)", u"PDF ist erstellt worden"},
    {TAusgabe::word, u"rtf", u"RTF (*.rtf)", u"RTF ist erstellt worden"},
};

// The result points into the static table and must not be freed. drucken has no entry and gives
// null, so callers check before using it.
const FileKind *fileKind(TAusgabe kind)
{
    for (const FileKind &entry : FILE_KINDS) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

bool openWithSystem(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
}

} // namespace

ReportOutput::ReportOutput(QWidget *parent, const QString &pfad)
    : m_parent(parent)
    , m_pfad(pfad)
    , m_opener(openWithSystem)
{
}

void ReportOutput::setFileOpener(FileOpener opener)
{
    // opener must hold a callable, because announce calls it without a check.
    m_opener = std::move(opener);
}

QString ReportOutput::chooseFile(TAusgabe kind, const QString &name) const
{
    const FileKind *entry = fileKind(kind);
    if (!entry)
        return {};
    FileDialogs::Request request;
    request.filter = QString::fromUtf16(entry->filter);
    request.defaultSuffix = QString::fromUtf16(entry->suffix);
    // The name Zeugnis with kind word is proposed as Zeugnis.rtf.
    if (!name.isEmpty())
        request.proposedName = name + u'.' + request.defaultSuffix;
    request.kind = FileFolders::Kind::Print;
    request.pfad = m_pfad;
    request.parent = m_parent;
    return FileDialogs::saveFile(request);
}

bool ReportOutput::write(TAusgabe kind, const PreparedReport &report, const QString &path) const
{
    Outcome<> written;
    switch (kind) {
    case TAusgabe::pdf:
        written = writePdf(report, path);
        break;
    // The braces end the progress window's life before Messages::show runs after the switch. Its
    // null button text leaves it without a cancel button.
    case TAusgabe::word: {
        // Shows itself only when writing takes a while.
        QProgressDialog progress(u"Die RTF-Datei wird geschrieben …"_s, QString(), 0, int(report.pages.size()),
                                 m_parent);
        progress.setWindowTitle(u"RTF"_s);
        progress.setWindowModality(Qt::WindowModal);
        // For a window-modal dialog setValue also processes events, so the window keeps repainting
        // while this thread writes.
        written = writeRtf(report, path, [&progress](int done, int) { progress.setValue(done); });
        break;
    }
    // The failure makes write return false, so writeAndAnnounce stops before announce.
    case TAusgabe::drucken:
        written = Outcome<>::failure(u"Für den Druck wird keine Datei geschrieben."_s);
        break;
    }
    return Messages::show(written);
}

bool ReportOutput::writeAndAnnounce(TAusgabe kind, const PreparedReport &report, const QString &path,
                                    bool direktOeffnen) const
{
    if (!write(kind, report, path))
        return false;
    announce(kind, path, direktOeffnen);
    return true;
}

void ReportOutput::announce(TAusgabe kind, const QString &path, bool direktOeffnen) const
{
    const FileKind *entry = fileKind(kind);
    if (!entry)
        return;
    if (!direktOeffnen) {
        // Where it went, so that the teacher finds it.
        Messages::information(QString::fromUtf16(entry->written) + u'\n' + QDir::toNativeSeparators(path));
    } else if (!m_opener(path)) {
        // The file is already written here, so a failed opening is only reported and
        // writeAndAnnounce still returns true.
        Messages::error(u"Die Datei %1 ist erstellt worden, konnte aber nicht geöffnet werden."_s.arg(path));
    }
}

bool ReportOutput::save(TAusgabe kind, const PreparedReport &report, bool direktOeffnen) const
{
    const QString path = chooseFile(kind, report.fileName);
    if (path.isEmpty())
        return false;
    return writeAndAnnounce(kind, report, path, direktOeffnen);
}

} // namespace report
