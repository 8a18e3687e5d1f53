#include "paint/document/DocumentJournal.h"

#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentWriter.h"
#include "paint/document/ThumbnailCodec.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"

#include <filesystem>

namespace rodozidi {

DocumentJournal::DocumentJournal(DocumentJournalHost& host, std::string documentsFolder)
    : m_host(host), m_folder(documentsFolder.empty() ? Paths::documentsFolder() : std::move(documentsFolder))
{
}

std::string DocumentJournal::folder() const { return m_folder; }
std::string DocumentJournal::filePath() const { return m_folder + "/" + kStrokeFile; }
std::string DocumentJournal::filePathGroup() const { return m_folder + "/" + kGroupFile; }
std::string DocumentJournal::thumbnailPath() const { return m_folder + "/" + kThumbnailFile; }

bool DocumentJournal::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

std::size_t DocumentJournal::characterCount(const std::string& text)
{
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

void DocumentJournal::removeUnfinishedWrites() const
{
    // Temporary files of writes that a crash interrupted; the files they were
    // to replace are still whole.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(".txt.tmp-") != std::string::npos || name.find(".png.tmp-") != std::string::npos) {
            std::error_code rm;
            std::filesystem::remove(it->path(), rm);
        }
    }
}

bool DocumentJournal::initStorageFile()
{
    logDebug("create current data");
    bool offer = false;
    {
        std::lock_guard lock(m_mutex);
        removeUnfinishedWrites();
        m_open = true;
        m_recoverData = AtomicFile::read(filePath());
        m_recoverDataGroup = AtomicFile::read(filePathGroup());
        offer = m_recoverData && characterCount(*m_recoverData) > kRecoveryThreshold;
        if (m_logRecoveredTexts) {
            logDebug(">>>>>>>>>>>>>>>>>>   %s", m_recoverData.value_or(std::string {}).c_str());
            logDebug(">>>>>>>>>>>>>>>>>>   %s", m_recoverDataGroup.value_or(std::string {}).c_str());
        }
    }
    if (offer) {
        m_host.requestForRecover();
        return false;
    }
    resetFile();
    return true;
}

void DocumentJournal::resetFile()
{
    logDebug(">>>>>> Create NEW FILE");
    {
        std::lock_guard lock(m_mutex);
        if (!m_open)
            return;
        const bool ok = AtomicFile::write(filePath(), DocumentWriter::kHeaderLine)
            & AtomicFile::write(filePathGroup(), DocumentWriter::kHeaderLine);
        if (!ok)
            logError("Unable to create the current document files in %s", m_folder.c_str());
        logDebug(">>>>>> END Create NEW FILE");
    }
    writeGroup();
}

void DocumentJournal::writeGroup()
{
    const bool design = m_host.designDefault();
    m_host.whoAmI(design);
    GroupSettings settings = m_host.groupSettings();
    settings.design = design;
    writeGroupLocked(settings);
}

void DocumentJournal::writeGroupLocked(const GroupSettings& settings)
{
    std::lock_guard lock(m_mutex);
    if (!m_open)
        return;
    // The old text stays whole until the new one is complete.
    if (!AtomicFile::write(filePathGroup(), DocumentWriter::groupText(settings)))
        logDebug("WRITING PROBLEMS!!!");
}

void DocumentJournal::writeStrokeData(const StrokeRecord& record)
{
    const int n = static_cast<int>(m_host.strokes().size()) - 1;
    const std::string entry = DocumentWriter::strokeEntry(record, n);
    std::lock_guard lock(m_mutex);
    if (m_open && !AtomicFile::appendLine(filePath(), entry))
        logError("Unable to append to %s", filePath().c_str());
}

void DocumentJournal::writeStrokeData()
{
    const auto& strokes = m_host.strokes();
    if (!strokes.empty())
        writeStrokeData(strokes.back());
}

void DocumentJournal::writeAllStrokes()
{
    const auto& strokes = m_host.strokes();
    const int n = static_cast<int>(strokes.size()) - 1;
    std::string text;
    for (const StrokeRecord& r : strokes)
        text += DocumentWriter::strokeEntry(r, n);
    std::lock_guard lock(m_mutex);
    if (m_open && !text.empty() && !AtomicFile::appendLine(filePath(), text))
        logError("Unable to append to %s", filePath().c_str());
}

void DocumentJournal::writeUndo()
{
    std::lock_guard lock(m_mutex);
    if (m_open && !AtomicFile::appendLine(filePath(), DocumentWriter::kUndoLine))
        logError("Unable to append to %s", filePath().c_str());
}

void DocumentJournal::writeFullData()
{
    const std::string text = DocumentWriter::strokeText(m_host.strokes());
    {
        std::lock_guard lock(m_mutex);
        if (m_open && !AtomicFile::write(filePath(), text))
            logError("Unable to rewrite %s", filePath().c_str());
    }
    writeGroup();
    createThmb();
}

void DocumentJournal::createThmb()
{
    if (m_host.redrawInProcess() || m_host.strokes().empty() || (m_host.showSphere() && m_host.animating()))
        return;
    logDebug("START THUMB EUC");
    writeGroup();
    const QImage picture = m_host.thumbnailPicture();
    if (!picture.isNull()) {
        const std::string png = pngData(picture);
        std::lock_guard lock(m_mutex);
        if (png.empty() || !AtomicFile::write(thumbnailPath(), png))
            logError("Unable to write %s", thumbnailPath().c_str());
    }
    m_host.relayout();
}

} // namespace rodozidi
