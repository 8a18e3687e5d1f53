// Shared pieces of the receiving tests: a documents folder with a gallery
// and a receiver, well-formed drawings, and a listener that records.
#pragma once

#include "export/DocumentReceiver.h"
#include "export/PngDocumentMetadata.h"
#include "paint/document/AtomicFile.h"
#include "paint/document/SlotStore.h"
#include "paint/document/ThumbnailCodec.h"
#include "platform/UserDefaults.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rodozidi::test {

inline std::string goldenText(const std::string& name)
{
    return AtomicFile::read(std::string(RODOZIDI_DOCUMENT_GOLDEN) + "/" + name).value_or(std::string {});
}

inline QImage smallPicture(QColor colour = QColor(200, 30, 30))
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

inline std::string exchangeFileText(const QImage& thumbnail = smallPicture())
{
    return "Wendelo|" + goldenText("strokes.txt") + "|" + goldenText("group_plane.txt") + "|"
        + imageToNSString(thumbnail);
}

// Records every answer and, for an offered file, taps Add as the import card
// does: the store takes it, then the receiver settles the Inbox copy.
class RecordingReceiveListener final : public ReceiveListener {
public:
    std::vector<ReceivedFile> imported;
    std::vector<ReceiveReport> refused;
    // The slot each offered file was stored as (none: the store refused).
    std::vector<std::optional<int>> slots;
    std::vector<QImage> thumbnails;
    SlotStore* store { nullptr };
    DocumentReceiver* receiver { nullptr };
    bool add { true };

    void documentOffered(const ReceivedFile& d) override
    {
        imported.push_back(d);
        if (!add || !store || !receiver)
            return;
        const SlotStore::Import stored = store->importDocument(d.groupText, d.strokeText, d.picture);
        slots.push_back(stored.slot);
        thumbnails.push_back(stored.thumbnail);
        receiver->settle(d, stored.slot);
    }
    void documentNotImported(const ReceiveReport& r) override { refused.push_back(r); }
};

struct ReceiveEnv {
    DocumentTempFolder documents;
    DocumentTempFolder outside; // where the user's files are
    MemoryUserDefaults defaults;
    SlotStore store { defaults, documents.path() };
    DocumentReceiver receiver { store, documents.path() };
    RecordingReceiveListener listener;

    ReceiveEnv() { connect(); }
    explicit ReceiveEnv(ReceiveLimits limits) : receiver(store, documents.path(), limits) { connect(); }
    void connect()
    {
        receiver.setListener(&listener);
        listener.store = &store;
        listener.receiver = &receiver;
    }

    std::string put(const std::string& name, const std::string& bytes) const
    {
        const std::string path = outside.file(name);
        EXPECT_TRUE(AtomicFile::write(path, bytes));
        return path;
    }
    // Every slot the gallery takes holds a stroke file: the gallery is full.
    void fillGallery() const
    {
        for (int i = 0; i < SlotStore::kReceiveLimit; ++i)
            std::ofstream(store.strokePath(i)) << "WendeloData:\n";
    }
    std::vector<std::string> inboxEntries() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(receiver.inboxFolder(), ec), end; !ec && it != end;
             it.increment(ec))
            names.push_back(it->path().filename().string());
        return names;
    }
};

} // namespace rodozidi::test
