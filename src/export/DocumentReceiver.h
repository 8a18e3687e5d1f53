// Documents from other programs: a path from the command line or from a
// later launch is copied into "Documents/Inbox/" under a sanitised name (the
// user's original is never touched), recognised there as an exchange text
// or a PNG document and checked, then offered to the import card, the one
// that stores it. The Inbox copy goes once the card has stored it (settle),
// discarded it, or when the file is refused as damaged; one never answered
// waits there and is offered again at the next start. Nothing a file holds can crash the program or change the
// drawing on the canvas; every file that is not imported is reported to the
// listener with the reason, so the user sees why.
#pragma once

#include "export/PngDocumentMetadata.h"
#include "export/ReceivedFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rodozidi {

class SlotStore;

enum class ReceiveOutcome {
    // Checked and handed to the import card, which stores it on Add; the
    // Inbox copy waits for that.
    Offered,
    // Not a document this program takes; the Inbox copy is removed.
    Refused,
    // The gallery holds its maximum: the file stays in the Inbox.
    GalleryFull,
    // Writing the slot failed: the file stays in the Inbox.
    StoreFailed,
};

enum class RefusalReason {
    None,
    Missing,
    // A symbolic link, a folder, a device or a pipe.
    NotPlainFile,
    TooLarge,
    Unreadable,
    // Neither an exchange text nor a PNG named "*.png".
    NotADocument,
    // Begins like an exchange text but lacks the "Wendelo|" form or fields.
    Incomplete,
    // Binary bytes or invalid UTF-8 in a text.
    NotText,
    // The texts do not hold a readable drawing.
    DamagedDrawing,
    DamagedImage,
    ImageTooLarge,
    InboxUnavailable,
    // A picture that carries no drawing (a photo, or one of our own exports).
    NoDrawing,
};

struct ReceiveReport {
    ReceiveOutcome outcome { ReceiveOutcome::Refused };
    RefusalReason reason { RefusalReason::None };
    // The name shown to the user, and the log's reason.
    std::string fileName;
    std::string detail;
    // Set when offered.
    std::optional<ReceivedFile> document;

    // Localised keys of the message shown for a file that was not imported.
    const char* titleKey() const;
    const char* messageKey() const;
};

// Told about every received file.
class ReceiveListener {
public:
    virtual ~ReceiveListener() = default;
    // Checked and ready for the import card.
    virtual void documentOffered(const ReceivedFile& document) = 0;
    // Refused, or kept in the Inbox: a message.
    virtual void documentNotImported(const ReceiveReport& report) = 0;
};

struct ReceiveLimits {
    std::size_t maxFileBytes { std::size_t { 32 } << 20 };
    std::size_t maxThumbnailTextBytes { std::size_t { 8 } << 20 };
    PngDecodeLimits image;
    // How long checking one file (its picture decoded, its drawing read) may take.
    int milliseconds { 8000 };
};

class DocumentReceiver {
public:
    static constexpr const char* kInboxFolder = "Inbox";
    static constexpr std::size_t kMaxNameLength = 120;

    // An empty folder means the platform's documents folder.
    DocumentReceiver(SlotStore& store, std::string documentsFolder = {}, ReceiveLimits limits = {});

    void setListener(ReceiveListener* listener) { m_listener = listener; }

    // A path handed to the program: copied into the Inbox, then opened there.
    ReceiveReport receiveFile(const std::string& path);
    // A file that is already in the Inbox (the open-URL entry); a path
    // outside the Inbox is received as by receiveFile.
    ReceiveReport openInboxFile(const std::string& inboxPath);

    // The card's answer to an offered file: stored as that slot, the Inbox
    // copy goes; not stored (full or unwritable), it stays and is reported.
    void settle(const ReceivedFile& offered, std::optional<int> storedSlot);
    // The card's Discard: the Inbox copy goes (the user's original stays).
    void discard(const ReceivedFile& offered);
    // Files still in the Inbox, never answered (the program ended with their
    // card on screen): offered again at the next start. Oldest first.
    static constexpr std::size_t kMaxWaitingFiles = 64;
    std::vector<std::string> waitingFiles() const;

    // A received stroke text as it is stored: ending in a line feed.
    static std::string normalisedStrokes(std::string strokes);

    std::string inboxFolder() const;
    const ReceiveLimits& limits() const { return m_limits; }

    // Letters, digits, ".", "-" and "_" of the name's last part; every other
    // character becomes "_", no leading dot, at most kMaxNameLength bytes
    // with the extension kept. Never empty.
    static std::string sanitisedName(std::string_view name);

    struct Refusal {
        RefusalReason reason;
        std::string detail;
    };
    // The recognition and checks on a file's name and bytes, without storing.
    static std::variant<ReceivedFile, Refusal> recognise(const std::string& name, std::string_view bytes,
                                                             const ReceiveLimits& limits);
    // Whether two journal texts hold a drawing the document reader takes:
    // the stroke text begins with its header, the group text names a group,
    // and a text with strokes keeps at least one. Nothing when they do.
    static std::optional<std::string> drawingProblem(const std::string& group, const std::string& strokes);

private:
    ReceiveReport finish(ReceiveReport report);
    bool ownsInboxPath(const std::string& path) const;

    SlotStore& m_store;
    std::string m_folder;
    ReceiveLimits m_limits;
    ReceiveListener* m_listener { nullptr };
};

} // namespace rodozidi
