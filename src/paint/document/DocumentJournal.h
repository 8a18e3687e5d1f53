// The current drawing on disk: the group file, the stroke journal and the
// thumbnail in the documents folder. All journal I/O goes through one object
// and one lock, so the serial work queue and the main thread never write a
// file at the same time. Whole files are replaced atomically; the journal is
// appended a line at a time and synced. At a stroke's end the journal line
// and the group file are in their files when the call returns (a killed
// program keeps them); their syncs run in order on the journal's own serial
// queue, so the caller never waits on the disk, and a sync that fails is
// reported as a failed write is.
//
// Whatever fails, the two files hold either the drawing in memory or the
// drawing they held before, never a mixture: after a failed write the
// journal is not appended to again but written whole (with the group file) at
// every later write until that succeeds. Failures reach the person through
// the failure reporter, once each.
#pragma once

#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentFailureReporter.h"
#include "paint/document/DocumentJournalHost.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace rodozidi {

class DispatchQueue;
class ThumbnailWriter;

class DocumentJournal {
public:
    static constexpr const char* kStrokeFile = "currentData.txt";
    static constexpr const char* kGroupFile = "currentGroupData.txt";
    static constexpr const char* kThumbnailFile = "Thmb.png";
    // Where a drawing found at start is kept aside: "previousData-<n>.txt"
    // and "previousGroupData-<n>.txt", n one more than any number in use.
    static constexpr const char* kKeptStrokePrefix = "previousData-";
    static constexpr const char* kKeptGroupPrefix = "previousGroupData-";
    // A journal longer than this (in characters) holds a drawing worth offering back.
    static constexpr std::size_t kRecoveryThreshold = 60;

    // An empty folder means the platform's documents folder; no reporter
    // means the log.
    explicit DocumentJournal(DocumentJournalHost& host, std::string documentsFolder = {},
                             DocumentFailureReporter* reporter = nullptr);
    // Finishes the thumbnails still being written.
    ~DocumentJournal();
    DocumentJournal(const DocumentJournal&) = delete;
    DocumentJournal& operator=(const DocumentJournal&) = delete;

    // Opens the current files at start. True when a new document was started;
    // false when the recovery offer was shown, or when a file found there
    // could not be read (it is then left alone and reported).
    bool initStorageFile();
    // Until the recovery offer answers for it: copies the drawing found at
    // start under the next kept names, never over an existing file, and lets
    // the found texts go. True when kept: the journal may then start a new
    // document. False: the found drawing stays untouched, the failure is
    // reported and nothing is written into the current files.
    bool keepEarlierDrawing();
    // The recovery offer was answered (the drawing loaded or declined): the
    // current files may be written again; the found texts are let go.
    void recoveryAnswered();

    // A new, empty document on disk. Skipped while the drawing found at
    // start is not answered for.
    void resetFile();
    // Rewrites the group file from the current settings; nothing is written
    // when the file already holds their text.
    void writeGroup();
    // Appends one record, numbered with the stroke count minus one.
    void writeStrokeData(const StrokeRecord& record);
    // Appends the last record of the document.
    void writeStrokeData();
    void writeAllStrokes();
    // Appends an undo line; the undone stroke has already left the document.
    void writeUndo();
    // The last record of the document takes the place of the last one
    // journaled (a shape whose handles move): an undo line and the record
    // are appended, so every step is safe at once, and once the records
    // replaced so add up to more than the drawing written whole last time
    // (at least kReplacedBudget), the journal is written whole instead.
    // Editing one shape thus keeps the journal within about twice the
    // drawing's size however long it goes on.
    void replaceLastStroke();
    static constexpr std::size_t kReplacedBudget = 64 * 1024;
    // Rewrites the whole document: the journal in one atomic replacement
    // (never a moment with the header alone), then the group file and thumbnail.
    void writeFullData();
    // writeFullData for a drawing just loaded into memory, called where the
    // replay owns the strokes (the engine's queue): the journal is left as
    // it is when it already holds the text the writer would write (a drawing
    // brought back as it was left); otherwise it is replaced in one atomic write, so the file holds the
    // earlier text or the new one at every instant. The group file follows;
    // the thumbnail is the replay's end's.
    void writeLoadedData();
    // Rewrites the group file and the thumbnail, both on disk when it returns.
    void createThmb();
    // The same at a stroke end: the group file and the picture now, without
    // the relayout after it (the grab leaves the screen as it was); the
    // thumbnail is encoded and written on a worker. Whatever order the
    // workers finish in, the thumbnail on disk is never older than one
    // already written.
    void createThmbLater();
    // createThmbLater's picture alone, for a change whose group file is
    // already written.
    void createThmbPictureLater();
    // Not while a redraw runs, for an empty drawing or a turning ball.
    bool thumbnailDue();
    // Blocks until the thumbnails taken so far are on disk (or dropped for a
    // newer one).
    void finishThumbnails();
    // Blocks until the lines and group files written so far are synced.
    void finishSyncs();

    // The texts read at start until they are answered for; nothing when a
    // file was missing or unreadable.
    const std::optional<std::string>& recoverData() const { return m_recoverData; }
    const std::optional<std::string>& recoverDataGroup() const { return m_recoverDataGroup; }
    // The name the found drawing was kept under ("previousData-2.txt"), or empty.
    std::string keptDrawingName() const;

    // The OpenGL ES engine logs both texts it finds at start.
    void setLogRecoveredTexts(bool log) { m_logRecoveredTexts = log; }

    bool isOpen() const;
    std::string filePath() const;
    std::string filePathGroup() const;
    std::string thumbnailPath() const;

    // Characters (not bytes) of a UTF-8 text.
    static std::size_t characterCount(const std::string& text);

private:
    enum class State {
        // Before initStorageFile: the texts are not written.
        Closed,
        // The files hold a drawing found at start that is not answered for.
        Holding,
        Open,
    };

    GroupSettings currentGroupSettings();
    // The group file, then the picture (null when there is none).
    QImage thumbnailWithGroup();
    QImage thumbnailPicture();
    std::uint64_t nextThumbnailNumber();
    // Writes thumbnail `number` unless a newer one is already on disk.
    void storeThumbnail(std::uint64_t number, const std::string& png);
    void append(std::string_view entry);
    // Notes the group file as holding `text`, as it is on disk now.
    void rememberGroupLocked(std::string text);
    // Runs the syncs on the sync queue, after those handed over before.
    void syncLater(AtomicFile::LaterSyncs syncs);
    // `text`: the stroke text when it is made already.
    bool rewriteLocked(const std::string* text = nullptr);
    bool keepLocked(int number, std::string& failure);
    int nextKeptNumber() const;
    // Marks the files as no longer the document's and tells the person once.
    void failedLocked(const char* textKey, const std::string& what);
    void report(const char* headKey, const char* textKey, const std::string& detail);
    void removeUnfinishedWrites() const;

    DocumentJournalHost& m_host;
    DocumentFailureReporter& m_reporter;
    mutable std::recursive_mutex m_mutex;
    std::string m_folder;
    State m_state { State::Closed };
    // The files are not the document in memory: written whole, not appended to.
    bool m_behind { false };
    bool m_failureShown { false };
    bool m_previewFailureShown { false };
    bool m_logRecoveredTexts { false };
    // Bytes of replaced records appended since the journal was last written
    // whole, and the size of that whole text.
    std::size_t m_replacedBytes { 0 };
    std::size_t m_wholeBytes { 0 };
    // The settings of the last group text, for writing the document whole.
    std::optional<GroupSettings> m_lastGroup;
    // The text this journal last wrote into the group file and the file's
    // identity right after; reset by its other writes and by a failure. A
    // file changed since (by anyone) no longer matches and is written again.
    struct GroupOnDisk {
        std::string text;
        AtomicFile::FileIdentity identity;
    };
    std::optional<GroupOnDisk> m_groupOnDisk;
    std::optional<std::string> m_recoverData;
    std::optional<std::string> m_recoverDataGroup;
    std::string m_keptName;
    // Thumbnails in the order they were taken, and the newest one written
    // (or tried). The thumbnail file, m_thumbnailWritten and
    // m_previewFailureShown are the thumbnail lock's, taken before the
    // journal's where both are.
    std::uint64_t m_thumbnailsTaken { 0 };
    std::mutex m_thumbnailMutex;
    std::uint64_t m_thumbnailWritten { 0 };
    // Last: they are finished before the members they write through go.
    std::shared_ptr<DispatchQueue> m_syncs;
    std::unique_ptr<ThumbnailWriter> m_thumbnails;
};

} // namespace rodozidi
