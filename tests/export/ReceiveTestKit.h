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

class RecordingReceiveListener final : public ReceiveListener {
public:
    std::vector<ReceivedDocument> imported;
    std::vector<ReceiveReport> refused;
    void documentImported(const ReceivedDocument& d) override { imported.push_back(d); }
    void documentNotImported(const ReceiveReport& r) override { refused.push_back(r); }
};

struct ReceiveEnv {
    DocumentTempFolder documents;
    DocumentTempFolder outside; // where the user's files are
    MemoryUserDefaults defaults;
    SlotStore store { defaults, documents.path() };
    DocumentReceiver receiver { store, documents.path() };
    RecordingReceiveListener listener;

    ReceiveEnv() { receiver.setListener(&listener); }
    explicit ReceiveEnv(ReceiveLimits limits) : receiver(store, documents.path(), limits) { receiver.setListener(&listener); }

    std::string put(const std::string& name, const std::string& bytes) const
    {
        const std::string path = outside.file(name);
        EXPECT_TRUE(AtomicFile::write(path, bytes));
        return path;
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
