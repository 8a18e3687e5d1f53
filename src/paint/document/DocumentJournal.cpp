/*
 * Keeps the drawing on disk as a stroke journal that grows by appended entries, a settings file
 * that is replaced whole, and a thumbnail. At start initStorageFile either holds an earlier
 * drawing until it is kept or answered for, or resets both text files; appends and rewrites happen
 * only while the state is Open. A failed write sets m_behind, which turns the next append or group
 * write into a whole rewrite from the strokes in memory. m_mutex guards the state and the text
 * files, m_thumbnailMutex the picture; where both are needed, the thumbnail one is taken first.
 */
#include "paint/document/DocumentJournal.h"

#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentWriter.h"
#include "paint/document/ThumbnailCodec.h"
#include "paint/document/ThumbnailWriter.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace rodozidi {

namespace Keys = DocumentFailureKeys;

namespace {

std::string reason(int error) { return error ? std::strerror(error) : "unknown reason"; }

// The number n of "<prefix><n>.txt", or -1.
int keptNumber(const std::string& name, std::string_view prefix)
{
    std::string_view rest(name);
    if (!rest.starts_with(prefix) || !rest.ends_with(".txt"))
        return -1;
    // "<prefix>12.txt" gives 12. With "12a" the parser stops before the end, and an empty or
    // overflowing number sets ec, so these count as no number.
    rest = rest.substr(prefix.size(), rest.size() - prefix.size() - 4);
    int n = -1;
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    return r.ec == std::errc {} && r.ptr == rest.data() + rest.size() ? n : -1;
}

} // namespace

// A null reporter falls back to the shared log reporter, an empty folder to the platform's
// documents folder. The thumbnail callback and the queued syncs capture this, which is why the
// destructor waits for both.
DocumentJournal::DocumentJournal(DocumentJournalHost& host, std::string documentsFolder,
                                 DocumentFailureReporter* reporter)
    : m_host(host)
    , m_reporter(reporter ? *reporter : LogFailureReporter::shared())
    , m_folder(documentsFolder.empty() ? Paths::documentsFolder() : std::move(documentsFolder))
    , m_syncs(DispatchQueue::createSerial("rodozidi.document"))
    , m_thumbnails(std::make_unique<ThumbnailWriter>(
          [this](std::uint64_t number, const std::string& png) { storeThumbnail(number, png); }))
{
}

DocumentJournal::~DocumentJournal()
{
    finishThumbnails();
    finishSyncs();
}

// Call it without m_mutex held: a queued sync that fails locks it, and the wait would never end.
void DocumentJournal::finishSyncs() { m_syncs->waitUntilIdle(); }

// Callers queue the syncs while they still hold m_mutex, so the serial queue runs them in the
// order of the writes and the writing thread does not wait for the disk.
void DocumentJournal::syncLater(AtomicFile::LaterSyncs syncs)
{
    if (syncs.empty())
        return;
    m_syncs->async([this, syncs = std::move(syncs)] {
        for (const AtomicFile::LaterSync& s : syncs) {
            if (s.run())
                continue;
            // Taking the lock may change errno, so it is saved here and put back for failedLocked,
            // which reads it.
            const int error = errno;
            std::lock_guard lock(m_mutex);
            // The bytes may be lost with the power: the next write rewrites
            // the files whole.
            errno = error;
            failedLocked(Keys::kDrawingNotSaved, "Unable to sync " + s.path);
            // The rest of the batch is skipped: the whole rewrite that follows syncs what it
            // writes by itself.
            return;
        }
    });
}

std::string DocumentJournal::filePath() const { return m_folder + "/" + kStrokeFile; }
std::string DocumentJournal::filePathGroup() const { return m_folder + "/" + kGroupFile; }
std::string DocumentJournal::thumbnailPath() const { return m_folder + "/" + kThumbnailFile; }

bool DocumentJournal::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::Open;
}

std::string DocumentJournal::keptDrawingName() const
{
    std::lock_guard lock(m_mutex);
    return m_keptName;
}

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. The bytes
// 6E C3 A9 give 2, because A9 & C0 is 80.
std::size_t DocumentJournal::characterCount(const std::string& text)
{
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

void DocumentJournal::report(const char* headKey, const char* textKey, const std::string& detail)
{
    m_reporter.documentFailed({ headKey, textKey, detail });
}

// Expects m_mutex held and errno as the failing call left it. Forgetting m_groupOnDisk keeps a
// later group write from being skipped as unchanged. Only the first failure in a row reaches the
// reporter; a successful rewrite or reset clears m_failureShown, so that a new failure is reported
// again.
void DocumentJournal::failedLocked(const char* textKey, const std::string& what)
{
    const std::string detail = what + ": " + reason(errno);
    m_behind = true;
    m_groupOnDisk.reset();
    if (m_failureShown) {
        logDebug("%s", detail.c_str());
        return;
    }
    m_failureShown = true;
    report(Keys::kNotSavedHead, textKey, detail);
}

void DocumentJournal::removeUnfinishedWrites() const
{
    // Temporary files of writes that a crash interrupted; the files they were
    // to replace are still whole.
    std::error_code ec;
    // With the error_code forms, a missing folder or a failed step ends the loop instead of
    // throwing; a file that cannot be removed is passed over.
    for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(".txt.tmp-") != std::string::npos || name.find(".png.tmp-") != std::string::npos) {
            std::error_code rm;
            std::filesystem::remove(it->path(), rm);
        }
    }
}

// Chooses between three outcomes: an unreadable file holds the journal with nothing written, a
// stroke text longer than kRecoveryThreshold characters is offered for recovery, and otherwise a
// new drawing replaces what was there. Only the last returns true; a failure inside resetFile is
// reported there and does not change the result.
bool DocumentJournal::initStorageFile()
{
    logDebug("create current data");
    // No thumbnail write may be under way while its leftovers are cleared.
    finishThumbnails();
    bool offer = false;
    {
        std::lock_guard lock(m_mutex);
        removeUnfinishedWrites();
        std::string unreadable;
        for (auto [path, text] : { std::pair { filePath(), &m_recoverData },
                                   std::pair { filePathGroup(), &m_recoverDataGroup } }) {
            AtomicFile::ReadResult found = AtomicFile::readRegular(path);
            text->reset();
            switch (found.status) {
            case AtomicFile::ReadStatus::Read:
                *text = std::move(found.text);
                break;
            case AtomicFile::ReadStatus::Missing:
                break;
            case AtomicFile::ReadStatus::NotRegular:
                logWarning("%s is not a file; it is not read", path.c_str());
                break;
            case AtomicFile::ReadStatus::TooLarge:
            case AtomicFile::ReadStatus::Unreadable:
                unreadable += (unreadable.empty() ? "" : "; ") + path + ": "
                    + (found.status == AtomicFile::ReadStatus::TooLarge ? "too large to read" : reason(found.error));
                break;
            }
        }
        if (m_logRecoveredTexts) {
            logDebug(">>>>>>>>>>>>>>>>>>   %s", m_recoverData.value_or(std::string {}).c_str());
            logDebug(">>>>>>>>>>>>>>>>>>   %s", m_recoverDataGroup.value_or(std::string {}).c_str());
        }
        if (!unreadable.empty()) {
            // It may hold a drawing: leave it as it is and write nothing.
            m_state = State::Holding;
            // Both texts go even if one could be read, so keepEarlierDrawing finds nothing to copy
            // and cannot keep half a drawing.
            m_recoverData.reset();
            m_recoverDataGroup.reset();
            report(Keys::kNotSavedHead, Keys::kEarlierDrawingUnreadable, unreadable);
            return false;
        }
        m_state = State::Open;
        offer = m_recoverData && characterCount(*m_recoverData) > kRecoveryThreshold;
        // Set under the same lock that opened the state, so no append from another thread can
        // reach the old files before the host is asked.
        if (offer)
            m_state = State::Holding;
    }
    // The host is asked with the lock released, since its answer comes back through methods that
    // take m_mutex.
    if (offer) {
        m_host.requestForRecover();
        return false;
    }
    resetFile();
    return true;
}

// Looks at both prefixes because a pair shares one number. Gaps are not refilled: with 1 and 4 in
// use the result is 5. An empty or unreadable folder gives 1.
int DocumentJournal::nextKeptNumber() const
{
    int highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        highest = std::max({ highest, keptNumber(name, kKeptStrokePrefix), keptNumber(name, kKeptGroupPrefix) });
    }
    return highest + 1;
}

// Both texts under number n, or neither: false with the reason, or with an
// empty reason when a name is taken.
bool DocumentJournal::keepLocked(int number, std::string& failure)
{
    const std::string n = std::to_string(number) + ".txt";
    const std::string strokes = m_folder + "/" + kKeptStrokePrefix + n;
    const std::string group = m_folder + "/" + kKeptGroupPrefix + n;
    failure.clear();
    // Tested first so that a taken group name costs no stroke copy. A name that appears after this
    // test is still caught by writeNew below.
    if (m_recoverDataGroup && AtomicFile::exists(group))
        return false;
    switch (AtomicFile::writeNew(strokes, *m_recoverData)) {
    case AtomicFile::CreateResult::Created:
        break;
    case AtomicFile::CreateResult::Exists:
        return false;
    case AtomicFile::CreateResult::Failed:
        failure = strokes + ": " + reason(errno);
        return false;
    }
    if (!m_recoverDataGroup)
        return true;
    const auto made = AtomicFile::writeNew(group, *m_recoverDataGroup);
    if (made == AtomicFile::CreateResult::Created)
        return true;
    if (made == AtomicFile::CreateResult::Failed)
        failure = group + ": " + reason(errno);
    // No half pair: the stroke copy was made just now and the original is untouched.
    std::error_code ec;
    std::filesystem::remove(strokes, ec);
    return false;
}

bool DocumentJournal::keepEarlierDrawing()
{
    std::lock_guard lock(m_mutex);
    // Without a text there is nothing to copy: the files were unreadable, or an earlier call has
    // already used the texts up.
    if (m_state != State::Holding || !m_recoverData)
        return false;
    std::string failure;
    bool kept = false;
    int number = nextKeptNumber();
    // A name taken between the scan and the copy moves on to the next.
    for (int tries = 0; tries < 100; ++tries, ++number) {
        kept = keepLocked(number, failure);
        // An empty failure means only that the name was taken; a real error would meet the next
        // number too, so it ends the search.
        if (kept || !failure.empty())
            break;
    }
    // The texts are dropped on failure as well. The state then stays Holding, so the files on disk
    // remain untouched until recoveryAnswered opens the journal.
    m_recoverData.reset();
    m_recoverDataGroup.reset();
    if (!kept) {
        report(Keys::kNotSavedHead, Keys::kEarlierDrawingNotKept,
               failure.empty() ? m_folder + ": no free name to keep the earlier drawing under" : failure);
        return false;
    }
    // The break leaves the loop before the increment, so number is still the one the copies carry.
    m_keptName = kKeptStrokePrefix + std::to_string(number) + ".txt";
    logDebug("The earlier drawing is kept as %s", m_keptName.c_str());
    m_state = State::Open;
    return true;
}

// Opens a held journal without touching the files: the earlier drawing stays on disk until the
// next reset or rewrite replaces it.
void DocumentJournal::recoveryAnswered()
{
    std::lock_guard lock(m_mutex);
    if (m_state == State::Holding)
        m_state = State::Open;
    m_recoverData.reset();
    m_recoverDataGroup.reset();
}

// Starts both files with the bare header, the strokes first; if that write fails, the group file
// is left alone. The closing writeGroup then puts the current settings in place of the group
// header or, after a failure, tries again through rewriteLocked because m_behind is set.
void DocumentJournal::resetFile()
{
    logDebug(">>>>>> Create NEW FILE");
    {
        std::lock_guard lock(m_mutex);
        if (m_state == State::Closed)
            return;
        if (m_state == State::Holding) {
            logDebug("The drawing found at start is not answered for; it is not reset");
            return;
        }
        if (AtomicFile::write(filePath(), DocumentWriter::kHeaderLine)
            && AtomicFile::write(filePathGroup(), DocumentWriter::kHeaderLine)) {
            // Forgotten because the file now holds only the header; writeGroup must not take it
            // for the settings it wrote before.
            m_groupOnDisk.reset();
            m_behind = false;
            m_replacedBytes = 0;
            m_wholeBytes = 0;
            m_failureShown = false;
            logDebug(">>>>>> END Create NEW FILE");
        } else {
            failedLocked(Keys::kNewDrawingNotStarted, "Unable to start a new drawing in " + m_folder);
        }
    }
    writeGroup();
}

// Asks the host, so the callers run it before they take m_mutex. The design value passed to whoAmI
// is also the one stored in the settings.
GroupSettings DocumentJournal::currentGroupSettings()
{
    const bool design = m_host.designDefault();
    m_host.whoAmI(design);
    GroupSettings settings = m_host.groupSettings();
    settings.design = design;
    return settings;
}

// The document in memory as the whole journal and group file; true when both
// are written. Until then the files stay as they were, or hold a complete
// newer journal with the older settings.
bool DocumentJournal::rewriteLocked(const std::string* made)
{
    // A caller that has already built the text passes it as made, which saves building it twice;
    // otherwise it is built from the host's strokes.
    const std::string text = made ? std::string() : DocumentWriter::strokeText(m_host.strokes());
    const std::string& written = made ? *made : text;
    if (!AtomicFile::write(filePath(), written)) {
        failedLocked(Keys::kDrawingNotSaved, "Unable to write " + filePath());
        return false;
    }
    m_replacedBytes = 0;
    m_wholeBytes = written.size();
    // Until settings have been fetched once there is nothing to write, and the group file stays as
    // it is.
    if (m_lastGroup) {
        std::string group = DocumentWriter::groupText(*m_lastGroup);
        m_groupOnDisk.reset();
        if (!AtomicFile::write(filePathGroup(), group)) {
            failedLocked(Keys::kDrawingNotSaved, "Unable to write " + filePathGroup());
            return false;
        }
        rememberGroupLocked(std::move(group));
    }
    if (m_behind)
        logWarning("The drawing is written whole to %s again", m_folder.c_str());
    // Cleared only after both writes. If the group file fails, the journal is already new, but
    // m_behind stays set and the next write does both again.
    m_behind = false;
    m_failureShown = false;
    return true;
}

void DocumentJournal::writeGroup()
{
    const GroupSettings settings = currentGroupSettings();
    std::lock_guard lock(m_mutex);
    // Remembered even when the journal is not open, so that a later rewrite has settings to write.
    m_lastGroup = settings;
    if (m_state != State::Open)
        return;
    if (m_behind) {
        rewriteLocked();
        return;
    }
    std::string text = DocumentWriter::groupText(settings);
    // Most stroke ends change no setting: the file still holds this text,
    // and replacing it would only put a create and a rename on the caller's
    // thread and two syncs on the disk.
    if (m_groupOnDisk && m_groupOnDisk->text == text
        && AtomicFile::identity(filePathGroup()) == m_groupOnDisk->identity)
        return;
    m_groupOnDisk.reset();
    // The old text stays whole until the new one is complete.
    AtomicFile::LaterSyncs syncs;
    if (!AtomicFile::write(filePathGroup(), text, &syncs)) {
        logDebug("WRITING PROBLEMS!!!");
        failedLocked(Keys::kDrawingNotSaved, "Unable to write " + filePathGroup());
        return;
    }
    rememberGroupLocked(std::move(text));
    syncLater(std::move(syncs));
}

// Call it right after a successful write. If the identity cannot be read nothing is remembered,
// and the next writeGroup writes the file again.
void DocumentJournal::rememberGroupLocked(std::string text)
{
    m_groupOnDisk.reset();
    if (auto id = AtomicFile::identity(filePathGroup()))
        m_groupOnDisk = GroupOnDisk { std::move(text), *id };
}

// The change must already be in the host's strokes when this is called. When the journal is behind
// or the append fails, the entry itself is dropped and the whole document is written in its place,
// which covers the change only if memory holds it.
void DocumentJournal::append(std::string_view entry)
{
    std::lock_guard lock(m_mutex);
    if (m_state != State::Open)
        return;
    if (m_behind) {
        rewriteLocked();
        return;
    }
    AtomicFile::LaterSyncs syncs;
    switch (AtomicFile::appendLine(filePath(), entry, &syncs)) {
    case AtomicFile::AppendResult::Appended:
        syncLater(std::move(syncs));
        return;
    // This does not set m_behind, so later appends try the file again rather than rewriting it.
    case AtomicFile::AppendResult::Missing:
        // Not recreated by an append: the next reset or full write makes it.
        if (!m_failureShown) {
            m_failureShown = true;
            report(Keys::kNotSavedHead, Keys::kDrawingNotSaved, filePath() + " is missing");
        }
        return;
    case AtomicFile::AppendResult::EndsTorn:
        logWarning("%s ends in a torn line; it is written whole", filePath().c_str());
        break;
    case AtomicFile::AppendResult::Failed:
    case AtomicFile::AppendResult::Torn:
        logWarning("Unable to append to %s (%s); it is written whole", filePath().c_str(), reason(errno).c_str());
        break;
    }
    // The journal no longer matches the document: write it whole, now or at
    // the next chance.
    rewriteLocked();
}

void DocumentJournal::writeStrokeData(const StrokeRecord& record)
{
    // The entry carries the index of the last stroke, so the record has to be in the host's list
    // already: the third stroke is written with 2.
    const int n = static_cast<int>(m_host.strokes().size()) - 1;
    append(DocumentWriter::strokeEntry(record, n));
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
    if (!text.empty())
        append(text);
}

void DocumentJournal::writeUndo() { append(DocumentWriter::kUndoLine); }

// Appends an undo line and the new version of the last stroke as one entry, so a failed append
// cannot leave the undo without its replacement. Replaced versions pile up in the journal, so
// their bytes are counted and a whole rewrite drops them once they pass the budget.
void DocumentJournal::replaceLastStroke()
{
    const auto& strokes = m_host.strokes();
    if (strokes.empty())
        return;
    const std::string entry = std::string(DocumentWriter::kUndoLine)
        + DocumentWriter::strokeEntry(strokes.back(), static_cast<int>(strokes.size()) - 1);
    // append locks m_mutex again on this thread, so it has to be a mutex that its owner may lock
    // twice.
    std::lock_guard lock(m_mutex);
    if (m_state != State::Open)
        return;
    m_replacedBytes += entry.size();
    // The limit grows with the drawing, so large ones are not rewritten too often. If the last
    // whole write was 3,000,000 bytes, above kReplacedBudget, and each entry has 40,000, then 75
    // entries just reach the limit and are appended; the 76th causes the rewrite, which sets the
    // count back to 0.
    if (m_replacedBytes > std::max(kReplacedBudget, m_wholeBytes)) {
        // One atomic replacement: the file holds the old text or the new one.
        rewriteLocked();
        return;
    }
    append(entry);
}

void DocumentJournal::writeFullData()
{
    const GroupSettings settings = currentGroupSettings();
    {
        std::lock_guard lock(m_mutex);
        // Set before the rewrite, which takes the settings from here.
        m_lastGroup = settings;
        if (m_state == State::Open)
            rewriteLocked();
    }
    // Runs after the lock is released: storing the picture takes m_thumbnailMutex first and may
    // then take m_mutex, and the opposite order could deadlock. The thumbnail is made even when
    // the journal is not open.
    createThmb();
}

// Avoids replacing a journal that already matches the loaded drawing byte for byte. A missing or
// unreadable file reads as nothing, which differs from any text, so it is written.
void DocumentJournal::writeLoadedData()
{
    const GroupSettings settings = currentGroupSettings();
    const std::string text = DocumentWriter::strokeText(m_host.strokes());
    {
        std::lock_guard lock(m_mutex);
        m_lastGroup = settings;
        if (m_state != State::Open)
            return;
        if (m_behind || AtomicFile::read(filePath()) != text) {
            rewriteLocked(&text);
            return;
        }
        logDebug("The journal holds the loaded drawing as it would be written; it is kept");
        // The counters are set as a rewrite would have left them, so the budget of
        // replaceLastStroke starts fresh for this drawing.
        m_replacedBytes = 0;
        m_wholeBytes = text.size();
    }
    writeGroup();
}

bool DocumentJournal::thumbnailDue()
{
    // A visible sphere blocks the thumbnail only while it is animating.
    return !m_host.redrawInProcess() && !m_host.strokes().empty() && !(m_host.showSphere() && m_host.animating());
}

QImage DocumentJournal::thumbnailWithGroup()
{
    writeGroup();
    return thumbnailPicture();
}

QImage DocumentJournal::thumbnailPicture()
{
    logDebug("START THUMB EUC");
    return m_host.thumbnailPicture();
}

// The number is drawn when the picture is taken, not when it is encoded, so it ranks pictures by
// age whichever thread stores them first.
std::uint64_t DocumentJournal::nextThumbnailNumber()
{
    std::lock_guard lock(m_mutex);
    return ++m_thumbnailsTaken;
}

// Encodes and stores on the calling thread. A null picture uses up no number, but the relayout
// still takes place.
void DocumentJournal::createThmb()
{
    if (!thumbnailDue())
        return;
    const QImage picture = thumbnailWithGroup();
    if (!picture.isNull())
        storeThumbnail(nextThumbnailNumber(), thumbnailPngData(picture));
    m_host.relayout();
}

// Writes the settings at once and leaves only the encoding and storing of the picture to the
// worker.
void DocumentJournal::createThmbLater()
{
    if (!thumbnailDue())
        return;
    writeGroup();
    createThmbPictureLater();
}

void DocumentJournal::createThmbPictureLater()
{
    if (!thumbnailDue())
        return;
    QImage picture = thumbnailPicture();
    if (picture.isNull()) {
        // No grab laid the screen out.
        m_host.relayout();
        return;
    }
    // The worker must not share pixels with an image the caller reuses.
    picture.detach();
    m_thumbnails->submit(nextThumbnailNumber(), std::move(picture));
}

// Call it with neither mutex held, because the worker's storeThumbnail takes m_thumbnailMutex and,
// on failure, m_mutex.
void DocumentJournal::finishThumbnails()
{
    if (m_thumbnails)
        m_thumbnails->finish();
}

void DocumentJournal::storeThumbnail(std::uint64_t number, const std::string& png)
{
    // Not the journal's lock: a stroke's end must not wait while a picture
    // is synced to disk.
    std::lock_guard lock(m_thumbnailMutex);
    // If picture 7 is still with the worker when createThmb stores 8, then 7 <= 8 holds and the
    // late one is dropped.
    if (number <= m_thumbnailWritten) {
        logDebug("Thumbnail %llu is older than the one on disk; it is dropped",
                 static_cast<unsigned long long>(number));
        return;
    }
    // Also when the write fails: an older picture must not take its place.
    m_thumbnailWritten = number;
    if (!png.empty() && AtomicFile::write(thumbnailPath(), png)) {
        m_previewFailureShown = false;
    } else if (!m_previewFailureShown) {
        // Saved before the journal's lock and the string building below can change it.
        const int error = errno;
        // One alert for one cause: a drawing not saved says it all.
        m_previewFailureShown = true;
        // The flag above is set even if the alert is withheld here, so a preview that keeps
        // failing raises no alert later, until one write succeeds and clears it.
        bool drawingFailureShown = false;
        {
            std::lock_guard journal(m_mutex);
            drawingFailureShown = m_failureShown;
        }
        if (!drawingFailureShown)
            report(Keys::kPreviewNotSavedHead, Keys::kPreviewNotSaved,
                   "Unable to write " + thumbnailPath() + ": " + (png.empty() ? "no PNG data" : reason(error)));
    }
}

} // namespace rodozidi
