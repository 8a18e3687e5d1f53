// Helpers of the replay tests: a paint view of either engine (recording or
// drawing) with its document store in a scratch folder, a master that
// records what the store tells it, stored strokes made to measure.
#pragma once

#include "paint/document/DocumentWriter.h"
#include "paint/document/StrokeRecord.h"
#include "paint/render/MyPaintView.h"
#include "paint/render/MyPaintViewLegacy.h"
#include "paint/replay/DocumentMaster.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/MyControls.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"
#include "support/QuietMasters.h"
#include "support/RenderFakes.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rodozidi::test {

enum class ReplayEngine { Metal, Legacy };

inline std::string replayEngineName(const ::testing::TestParamInfo<ReplayEngine>& info)
{
    return info.param == ReplayEngine::Metal ? "Metal" : "OpenGLES";
}

// Records brush batches as the shared fake does, and also the presentations
// (with the segment count at each), the compositions without a present, the
// ring restores and the threads that drew.
class ReplayRecordingBackend : public RenderRecordingBackend {
public:
    std::vector<int> presentsAtSegment;
    int layouts { 0 };
    int restores { 0 };
    std::vector<std::thread::id> drawThreads;

    PresentResult present(const ScreenState&) override
    {
        presentsAtSegment.push_back(segments);
        return {};
    }
    void layoutTiles(const ScreenState&) override { ++layouts; }
    void restoreBackup() override { ++restores; }
    void drawBrush(const float* clip, int count) override
    {
        drawThreads.push_back(std::this_thread::get_id());
        RenderRecordingBackend::drawBrush(clip, count);
    }
};

// Whatever the store tells the main view controller, as lines.
class RecordingDocumentMaster : public QuietDocumentMaster {
public:
    DynamicPen pen;
    std::vector<std::string> calls;
    std::vector<GroupHandOff> handOffs;
    bool egg { false };
    int rodureN { 10 };
    bool doubleDense { false };

    DynamicPen* dynamicPen() override { return &pen; }
    void emptyTrashSymbol() override { calls.push_back("emptyTrashSymbol"); }
    void likeADaisy() override { calls.push_back("likeADaisy"); }
    void turnOffLocalSym() override { calls.push_back("turnOffLocalSym"); }
    void showDocumentSymmetry(const GroupHandOff& h) override
    {
        calls.push_back("setGroup " + std::to_string(h.group));
        handOffs.push_back(h);
    }
    void setShear(double v) override { calls.push_back("setShear " + std::to_string(v)); }
    void setSqueeze(double v) override { calls.push_back("setSqueeze " + std::to_string(v)); }
    void switchToDesignMode() override { calls.push_back("switchToDesignMode"); }
    void switchFromDesignMode() override { calls.push_back("switchFromDesignMode"); }
    void toolUpdate() override { calls.push_back("toolUpdate"); }
    void adaptToData() override { calls.push_back("adaptToData"); }
    void updateGravityAnimation() override { calls.push_back("updateGravityAnimation"); }
    bool reallyEgg() const override { return egg; }
    void setReallyEgg(bool e) override { egg = e; }
    int eggRodureN() const override { return rodureN; }
    bool eggDoubleDense() const override { return doubleDense; }
    void setEggRodureN(int n) override
    {
        calls.push_back("setEggRodureN " + std::to_string(n));
        rodureN = n;
    }
    void setEggDoubleDense(bool dense) override
    {
        calls.push_back(std::string("setEggDoubleDense ") + (dense ? "1" : "0"));
        doubleDense = dense;
    }
    void enableDesignMode() override { calls.push_back("enableDesignMode"); }
    void disableDesignMode() override { calls.push_back("disableDesignMode"); }
    void designGroupFilter(int grid) override { calls.push_back("designGroupFilter " + std::to_string(grid)); }
};

// The user's pen as the renderer sees it: the recording master's pen.
class ReplayRenderMaster : public QuietRenderMaster {
public:
    explicit ReplayRenderMaster(RecordingDocumentMaster& m) : m_master(m) {}
    DynamicPen* dynamicPen() override { return &m_master.pen; }

private:
    RecordingDocumentMaster& m_master;
};

// A paint view with its document store, on a virtual clock. With
// recording, the back end records instead of drawing.
class StoreRig {
    LogCapture m_quiet;

public:
    explicit StoreRig(ReplayEngine kind = ReplayEngine::Metal, bool recording = true, double resolution = 0.5)
    {
        defaults = std::make_shared<MemoryUserDefaults>();
        UserDefaults::installStandard(defaults);
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        PaintViewOptions options;
        options.resolution = resolution;
        if (recording)
            options.backendFactory = [this](double) {
                auto b = std::make_unique<ReplayRecordingBackend>();
                backend = b.get();
                return b;
            };
        if (kind == ReplayEngine::Metal)
            view = std::make_shared<MyPaintView>(options);
        else
            view = std::make_shared<MyPaintViewLegacy>(options);
        ctrs.setColorR(1, 0, 0);
        ctrs.changeSat(1);
        ctrs.changeDark(1);
        ctrs.changeSize(0.5f);
        ctrs.changeAlpha(1);
        view->setControls(&ctrs);
        view->setMaster(&renderMaster);
        ok = view->explicitInit();
        EXPECT_TRUE(ok) << "the engine could not be set up";
        store = std::make_unique<PaintDocumentStore>(*view, &master, PaintDocumentOptions { folder.path() });
        if (ok)
            view->layoutSubviews();
        parent->addSubview(view);
        store->initStorageFile();
        if (backend)
            backend->draws.clear();
    }
    ~StoreRig()
    {
        store.reset();
        view->removeFromSuperview();
    }

    SymmetryEngine& sym() { return view->symmetry(); }
    PaintViewProperties& props() { return view->properties(); }
    DocumentStrokes& lists() { return store->lists(); }
    FullRedraw& redraw() { return store->fullRedraw(); }
    std::string journalText() const { return AtomicFileText(folder.file(DocumentJournal::kStrokeFile)); }
    static std::string AtomicFileText(const std::string& path);
    // Queued replays run and their finish is done.
    void settle() { store->waitUntilIdle(); }
    // A stroke joins the document as a finished live stroke does: backup,
    // record, journal entry.
    void addStroke(const StrokeRecord& r)
    {
        view->createBackup();
        store->addStroke(r);
        store->writeStrokeData();
    }

    std::shared_ptr<MemoryUserDefaults> defaults;
    DocumentTempFolder folder;
    MyControls ctrs;
    RecordingDocumentMaster master;
    ReplayRenderMaster renderMaster { master };
    std::shared_ptr<View> parent { View::make<View>(Rect { 0, 0, 1024, 768 }) };
    std::shared_ptr<PaintViewEngine> view;
    ReplayRecordingBackend* backend { nullptr };
    std::unique_ptr<PaintDocumentStore> store;
    bool ok { false };
};

inline std::string StoreRig::AtomicFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A stored stroke of format version 3 with `samples` samples along a line
// from (x, y), 15 units apart, on the layer; its symmetry record names the group.
inline StrokeRecord replayStroke(int samples, int group = 0, float layer = 1, Point from = { 20, 100 })
{
    StrokeRecord r;
    r[StrokeField::Red] = 1;
    r[StrokeField::Size] = 0.25f;
    r[StrokeField::Opacity] = 1;
    r[StrokeField::Layer] = layer;
    r[StrokeField::Shift1] = r[StrokeField::Shift2] = r[StrokeField::Shift3] = 1;
    r[StrokeField::FormatVersion] = 3;
    r.penRecord = PenRecord::resetValues().values();
    r.symmetryRecord.assign(14, 0);
    r.symmetryRecord[0] = static_cast<float>(group);
    r.symmetryRecord[2] = 6;
    for (int i = 0; i < samples; ++i)
        r.storeNewSample({ from.x + 15 * i, from.y }, 0, 0, 0);
    return r;
}

} // namespace rodozidi::test
