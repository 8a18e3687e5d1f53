// Recording fakes of what the document store needs of the paint engine and
// the main view controller, and a scratch documents folder.
#pragma once

#include "paint/document/DocumentJournalHost.h"
#include "paint/document/DocumentReaderPort.h"
#include "paint/document/SlotStore.h"
#include "paint/document/StrokeRecord.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace rodozidi::test {

// Records every call as a line ("setTexture 3", "switchToDesignMode", ...).
class DocumentRecordingPort : public DocumentReaderPort {
public:
    std::vector<std::string> calls;
    // The full values behind the "setGroup" lines, which carry no arguments themselves.
    std::vector<GroupHandOff> handOffs;
    // This list, the group and the hand-off below start with matching values (11 and 6) but are
    // independent; a test that changes one must change the others if they are to agree.
    std::vector<float> symmetry { 11, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    int group { 11 };
    GroupHandOff current { 11, 0, -1, false, 6, false, 0 };

    // Compares whole lines, so "setTexture 3" is found only with its number, not by "setTexture"
    // alone.
    bool called(const std::string& line) const
    {
        for (const auto& c : calls)
            if (c == line)
                return true;
        return false;
    }

    void clearBack() override { calls.push_back("clearBack"); }
    void setTexture(int paper) override { calls.push_back("setTexture " + std::to_string(paper)); }
    std::vector<float> additionalData() override { return symmetry; }
    int currentGroup() override { return group; }
    GroupHandOff currentHandOff() override { return current; }
    // Only records. The current hand-off and group stay as the test set them, so a later read does
    // not return what was handed over here.
    void setGroupHandOff(const GroupHandOff& h) override
    {
        calls.push_back("setGroup");
        handOffs.push_back(h);
    }
    // std::to_string writes six decimals for a double, so 0.5 is recorded as "setShear 0.500000"
    // and has to be looked up in that form.
    void setShear(double v) override { calls.push_back("setShear " + std::to_string(v)); }
    void setSqueeze(double v) override { calls.push_back("setSqueeze " + std::to_string(v)); }
    void setEggRodureN(int n) override { calls.push_back("setEggRodureN " + std::to_string(n)); }
    void setEggDoubleDense(bool d) override { calls.push_back(d ? "setEggDoubleDense 1" : "setEggDoubleDense 0"); }
    void setDesignDefault(bool d) override { calls.push_back(std::string("design ") + (d ? "1" : "0")); }
    void switchToDesignMode() override { calls.push_back("switchToDesignMode"); }
    void switchFromDesignMode() override { calls.push_back("switchFromDesignMode"); }
    void toolUpdate() override { calls.push_back("toolUpdate"); }
    void adaptToData() override { calls.push_back("adaptToData"); }
    void likeADaisy() override { calls.push_back("likeADaisy"); }
    void restoreBackColor() override { calls.push_back("restoreBackColor"); }
    void setDesignMode() override { calls.push_back("setDesignMode"); }
    void updateGravityAnimation() override { calls.push_back("updateGravityAnimation"); }
    void turnOffLocalSym() override { calls.push_back("turnOffLocalSym"); }
};

// The paint engine as the journal sees it: settings, strokes, flags, picture.
class DocumentFakeJournalHost : public DocumentJournalHost {
public:
    GroupSettings settings;
    bool design { false };
    std::vector<StrokeRecord> strokeList;
    bool redrawing { false };
    bool sphere { false };
    bool sphereAnimating { false };
    QImage picture { 64, 48, QImage::Format_ARGB32_Premultiplied };
    // The counters are atomic, so they can be raised on one thread and read on another. The plain
    // fields above have no such protection; only the settings are covered by the mutex, and only
    // through the two methods that lock it.
    std::atomic<int> relayouts { 0 };
    std::atomic<int> recoverRequests { 0 };
    std::atomic<int> whoAmICalls { 0 };

    // QImage leaves the pixels of a new image of a given size uninitialised, so the fill gives the
    // thumbnail defined content.
    DocumentFakeJournalHost() { picture.fill(Qt::red); }

    GroupSettings groupSettings() override
    {
        std::lock_guard lock(m_mutex);
        // The copy is made while the lock is still held, so a reader gets one whole set and never
        // a half-written one.
        return settings;
    }
    void setSettings(const GroupSettings& s)
    {
        std::lock_guard lock(m_mutex);
        settings = s;
    }
    bool designDefault() override { return design; }
    void whoAmI(bool) override { ++whoAmICalls; }
    // Hands out the list itself and not a copy: changes a test makes to it show through a
    // reference the caller still holds.
    const std::vector<StrokeRecord>& strokes() override { return strokeList; }
    bool redrawInProcess() override { return redrawing; }
    bool showSphere() override { return sphere; }
    bool animating() override { return sphereAnimating; }
    QImage thumbnailPicture() override { return picture; }
    void relayout() override { ++relayouts; }
    void requestForRecover() override { ++recoverRequests; }

private:
    std::mutex m_mutex;
};

class DocumentFakeSlotPaint : public SlotStorePaint {
public:
    int strokeCount { 1 };
    int fullWrites { 0 };
    std::function<void()> onWriteFullData;

    int numbStrokes() override { return strokeCount; }
    void writeFullData() override
    {
        // Counted before the callback runs, so a callback during the first write already sees 1.
        ++fullWrites;
        // Calling an empty std::function throws, so the hook is optional only because of this
        // check.
        if (onWriteFullData)
            onWriteFullData();
    }
};

// A fresh folder under the system's temporary folder, removed afterwards.
class DocumentTempFolder {
public:
    DocumentTempFolder()
    {
        std::random_device rd;
        // Two random numbers in the name keep folders of different tests and processes apart.
        m_path = std::filesystem::temp_directory_path() / ("rodozidi-doc-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~DocumentTempFolder()
    {
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    DocumentTempFolder(const DocumentTempFolder&) = delete;
    DocumentTempFolder& operator=(const DocumentTempFolder&) = delete;

    std::string path() const { return m_path.string(); }
    // Only joins the path; the file is neither created nor checked.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A small current-format stroke with the given number of samples.
inline StrokeRecord documentSampleStroke(int samples = 3, float red = 0.8f)
{
    // Only the first header value and the number of samples vary; all else is fixed, so two
    // strokes made with equal arguments hold the same input values.
    StrokeRecord r;
    r.header = { red, 0.25f, 0.1f, 0.5f, 0.1f, 1, 0, 1, 0.5f, 0.25f, 3, 1, 0, 1.5f, 2, 3, 1 };
    r.penRecord = { 0, 0, 0.5f, 2, 1, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
    r.symmetryRecord = { 11, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    // Each sample moves by (1, -1): three samples lie at (12.5, 300), (13.5, 299) and (14.5, 298).
    // Zero samples leave a stroke with its records but no points.
    for (int i = 0; i < samples; ++i)
        r.storeNewSample({ 12.5 + i, 300.0 - i }, 0.5f, 1.2f, 0);
    return r;
}

} // namespace rodozidi::test
