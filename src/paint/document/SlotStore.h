// The numbered gallery: slots 0 to count-1, three files each in the documents
// folder (ThmbN.png, GroupDataN.txt, DataN.txt). The count is derived from the
// files present (the unbroken run from slot 0), so a failed write can never leave a count that points at
// missing files; the user default "storedFiles" is kept equal to it for
// anything that still reads it. Every file is written atomically.
#pragma once

#include "platform/core/Geometry.h"

#include <QImage>

#include <optional>
#include <string>

namespace rodozidi {

class UserDefaults;

// What saving the current drawing needs of the paint view.
class SlotStorePaint {
public:
    virtual ~SlotStorePaint() = default;
    virtual int numbStrokes() = 0;
    // Rewrites the current journal files and the thumbnail from memory.
    virtual void writeFullData() = 0;
};

struct SlotStoreOptions {
    bool phone { false };
    // Pixels per point of the screen (thumbnails are rendered at it).
    double screenScale { 1.0 };
};

class SlotStore {
public:
    static constexpr int kSaveLimit = 1000;
    static constexpr int kReceiveLimit = 1500;
    // No more slots than this are ever counted, whatever the folder holds.
    static constexpr int kCountLimit = kReceiveLimit + 1;
    // Thumbnails of received drawings are this many points wide.
    static constexpr double kThumbnailWidth = 600;
    static constexpr const char* kCountKey = "storedFiles";
    // The largest stroke text a slot may hold, as large as a received file
    // may be: the gallery opens no larger drawing (it would hold the
    // program for many seconds and gigabytes) and stores none.
    static constexpr std::size_t kMaxDrawingBytes = std::size_t { 32 } << 20;

    // An empty folder means the platform's documents folder.
    SlotStore(UserDefaults& defaults, std::string documentsFolder = {}, SlotStoreOptions options = {});

    // The run of slot numbers from 0 that each have a file, at most kCountLimit.
    int count() const;

    std::string thumbnailPath(int slot) const;
    std::string groupPath(int slot) const;
    std::string strokePath(int slot) const;

    // Store side of the gallery's Save: the current drawing as slot count.
    // The new slot number, or nothing (no strokes, the limit reached, a write
    // failed, the drawing larger than kMaxDrawingBytes: then `tooLarge` is set).
    std::optional<int> save(SlotStorePaint& paint, bool* tooLarge = nullptr);
    // Rewrites the current journal, then copies it and its thumbnail into slot n.
    bool storeToSlot(int n, SlotStorePaint& paint, bool* tooLarge = nullptr);
    // Writes the three files of slot n; a failed text write removes what was written.
    bool storeDataToSlot(int n, const std::string& group, const std::string& strokes, const QImage& thumbnail);
    // Appends a slot (refused from kReceiveLimit slots on). The new slot number or nothing.
    std::optional<int> storeDataGroup(const std::string& group, const std::string& strokes, const QImage& thumbnail);
    // Removes slot n and moves the later slots down by one.
    void deleteSlot(int n);

    // The slot's texts, read as UTF-8; a missing file reads as an empty text.
    struct Texts {
        std::string group;
        std::string strokes;
    };
    Texts slotTexts(int n) const;
    QImage imageFromSlot(int n) const;

    // The part of the image's bitmap inside the rectangle (pixels).
    static QImage crop(const QImage& image, const Rect& rect);
    // A gallery thumbnail cut from any image: 4:3 from the top or left on
    // tablets, a square on phones, scaled to 600 points wide.
    QImage thmbFromImage(const QImage& image) const;

    // Store side of importDataGroupImmediate:Strokes:Thmb: / ThmbImg:: the
    // received texts become a new slot; the result is the gallery thumbnail
    // (null when the picture did not decode), shown on the import card.
    struct Import {
        std::optional<int> slot;
        QImage thumbnail;
    };
    Import importDocument(const std::string& group, const std::string& strokes, std::string_view thumbnailText);
    Import importDocument(const std::string& group, const std::string& strokes, const QImage& picture);

private:
    std::string path(const char* prefix, int slot, const char* extension) const;
    void publishCount() const;

    UserDefaults& m_defaults;
    std::string m_folder;
    SlotStoreOptions m_options;
};

} // namespace rodozidi
