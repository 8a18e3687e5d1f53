// The current drawing on disk: the group file, the stroke journal and the
// thumbnail in the documents folder. All journal I/O goes through one object
// and one lock, so the serial work queue and the main thread never write a
// file at the same time. Whole files are replaced atomically; the journal is
// appended a line at a time and synced.
#pragma once

#include "paint/document/DocumentJournalHost.h"

#include <mutex>
#include <optional>
#include <string>

namespace rodozidi {

class DocumentJournal {
public:
    static constexpr const char* kStrokeFile = "currentData.txt";
    static constexpr const char* kGroupFile = "currentGroupData.txt";
    static constexpr const char* kThumbnailFile = "Thmb.png";
    // A journal longer than this (in characters) holds a drawing worth offering back.
    static constexpr std::size_t kRecoveryThreshold = 60;

    // An empty folder means the platform's documents folder.
    explicit DocumentJournal(DocumentJournalHost& host, std::string documentsFolder = {});

    // Opens the current files at start. True when a new document was started,
    // false when the recovery offer was shown.
    bool initStorageFile();
    // A new, empty document on disk.
    void resetFile();
    // Rewrites the group file from the current settings.
    void writeGroup();
    // Appends one record, numbered with the stroke count minus one.
    void writeStrokeData(const StrokeRecord& record);
    // Appends the last record of the document.
    void writeStrokeData();
    void writeAllStrokes();
    void writeUndo();
    // Rewrites the whole document: the journal in one atomic replacement
    // (never a moment with the header alone), then the group file and thumbnail.
    void writeFullData();
    // Rewrites the group file and the thumbnail.
    void createThmb();

    // The texts read at start; nothing when a file was missing or unreadable.
    const std::optional<std::string>& recoverData() const { return m_recoverData; }
    const std::optional<std::string>& recoverDataGroup() const { return m_recoverDataGroup; }

    // The OpenGL ES engine logs both texts it finds at start.
    void setLogRecoveredTexts(bool log) { m_logRecoveredTexts = log; }

    bool isOpen() const;
    std::string filePath() const;
    std::string filePathGroup() const;
    std::string thumbnailPath() const;

    // Characters (not bytes) of a UTF-8 text.
    static std::size_t characterCount(const std::string& text);

private:
    std::string folder() const;
    void writeGroupLocked(const GroupSettings& settings);
    void removeUnfinishedWrites() const;

    DocumentJournalHost& m_host;
    mutable std::recursive_mutex m_mutex;
    std::string m_folder;
    bool m_open { false };
    bool m_logRecoveredTexts { false };
    std::optional<std::string> m_recoverData;
    std::optional<std::string> m_recoverDataGroup;
};

} // namespace rodozidi
