// Mode controls over a real paint view (the Metal-like engine) with its
// document store, as the main screen wires them: the store stays the engine's
// port and hands the engine's callbacks to a DocumentMaster that forwards
// them to the controls.
#pragma once

#include "ModeFakes.h"

#include "modes/LocalSymmetryPanel.h"
#include "modes/PaintViewModeEngine.h"
#include "modes/PenToolCommands.h"
#include "modes/SphereMode.h"
#include "paint/render/MyPaintView.h"
#include "paint/replay/DocumentMaster.h"
#include "paint/replay/PaintDocumentStore.h"
#include "platform/ViewRenderer.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/QuietMasters.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rodozidi::test {

// What the main view controller does with the store's callbacks.
class ForwardingDocumentMaster final : public QuietDocumentMaster, public QuietRenderMaster {
public:
    // Null until the rig has built the controls, and again from the start of its destructor. Each
    // forwarder below tests it, so a callback that comes in those phases gets false or 10 back, or
    // does nothing.
    ModeControls* controls { nullptr };
    DynamicPen pen;
    // Records likeADaisy, turnOffLocalSym and showDocumentSymmetry only, and before the null test,
    // so these callbacks are noted even without controls.
    std::vector<std::string> calls;

    DynamicPen* dynamicPen() override { return &pen; }
    // What the engine reads of the sphere part and tells the panels.
    bool sphereActive() const override { return controls && controls->sphereMode().sphereActive(); }
    bool reallyEgg() const override { return controls && controls->sphereMode().reallyEgg(); }
    int eggRodureN() const override { return controls ? controls->sphereMode().eggRodureN() : 10; }
    bool eggDoubleDense() const override { return controls && controls->sphereMode().eggDoubleDense(); }
    void updateInfoForLocalSym() override
    {
        if (controls)
            controls->updateInfoForLocalSym();
    }
    void communicateLayer() override
    {
        if (controls)
            controls->penTools().communicateLayer();
    }
    void likeADaisy() override
    {
        calls.push_back("likeADaisy");
        if (controls)
            controls->likeADaisy();
    }
    // Forwards to applyTurnOffLocalSym, which does not share the callback's name.
    void turnOffLocalSym() override
    {
        calls.push_back("turnOffLocalSym");
        if (controls)
            controls->applyTurnOffLocalSym();
    }
    void showDocumentSymmetry(const GroupHandOff& h) override
    {
        calls.push_back("showDocumentSymmetry");
        if (controls)
            controls->showDocumentSymmetry(h);
    }
    void switchToDesignMode() override
    {
        if (controls)
            controls->switchToDesignMode();
    }
    void switchFromDesignMode() override
    {
        if (controls)
            controls->switchFromDesignMode();
    }
    void selGroupNr(int group) override
    {
        if (controls)
            controls->selGroupNr(group);
    }
    void designGroupFilter(int grid) override
    {
        if (controls)
            controls->designGroupFilter(grid);
    }
    void enableDesignMode() override
    {
        if (controls)
            controls->enableDesignMode();
    }
    void disableDesignMode() override
    {
        if (controls)
            controls->disableDesignMode();
    }
};

class ModeEngineRig {
    // Declared first, so it is constructed before the other members and destroyed after them;
    // building and tearing down the rig both happen inside the capture.
    LogCapture m_quiet;

public:
    explicit ModeEngineRig(bool phone = false)
    {
        // A new in-memory store for each rig, put in place before the view and the controls exist,
        // so values set by an earlier test are not read here.
        UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        PaintViewOptions options;
        options.resolution = 0.5;
        view = std::make_shared<MyPaintView>(options);
        ctrs.setColorR(1, 0.2, 0);
        ctrs.changeSat(1);
        ctrs.changeDark(1);
        ctrs.changeSize(0.6f);
        ctrs.changeAlpha(1);
        view->setControls(&ctrs);
        view->setMaster(&master);
        // An EXPECT does not leave the constructor, so building goes on after a failed start. The
        // result is kept in ok, and tests assert rig.ok before they draw.
        ok = view->explicitInit();
        EXPECT_TRUE(ok);
        store = std::make_unique<PaintDocumentStore>(*view, &master, PaintDocumentOptions { folder.path() });
        if (ok)
            view->layoutSubviews();
        store->initStorageFile();
        host = std::make_unique<RecordingModeHost>(log, phone);
        engine = std::make_unique<PaintViewModeEngine>(*view, store.get());
        controls = std::make_unique<ModeControls>(*engine, *host);
        // Both back pointers are set before the build calls and start(), so a callback raised
        // during those already finds the controls.
        master.controls = controls.get();
        host->controls = controls.get();
        controls->buildGroupButtons();
        controls->buildRosettePanel();
        controls->start();
        buildToolRow(*controls, tools.get());
        // Waits for the work queued during building, so that a test begins with an idle store.
        settle();
    }
    ~ModeEngineRig()
    {
        // The forwards are cut before the store goes: a callback made while the store shuts down
        // then finds null and is dropped.
        master.controls = nullptr;
        store.reset();
    }

    SymmetryEngine& sym() { return view->symmetry(); }
    PaintViewProperties& props() { return view->properties(); }
    void settle() { store->waitUntilIdle(); }
    // A live stroke through the points, as stroke input feeds it.
    void stroke(const std::vector<Point>& pts)
    {
        view->beginStroke(false);
        // Each step sends a window of four points ending at i, with indexes before the start
        // clamped to 0. For four points the windows are 0,0,0,1, then 0,0,1,2, then 0,1,2,3, and
        // only the first carries the true flag. A list of one point sends no segment.
        for (size_t i = 1; i < pts.size(); ++i) {
            const Point p4 = pts[i], p3 = pts[i - 1], p2 = pts[i >= 2 ? i - 2 : 0], p1 = pts[i >= 3 ? i - 3 : 0];
            view->renderLineFromPointCoalExp(p1, p2, p3, p4, i == 1, false);
        }
        view->weakRelayout();
    }
    // Reads the bytes unchanged, without newline translation. A file that cannot be opened gives
    // an empty string, the same as an empty file.
    std::string file(const char* name) const
    {
        std::ifstream in(folder.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Order matters from here on: members are destroyed in reverse, so controls goes before the
    // engine and host it refers to, and the rig lets go of the view before master and ctrs, whose
    // addresses the view was given.
    Log log;
    DocumentTempFolder folder;
    MyControls ctrs;
    ForwardingDocumentMaster master;
    std::shared_ptr<PaintViewEngine> view;
    std::unique_ptr<PaintDocumentStore> store;
    std::unique_ptr<RecordingModeHost> host;
    std::unique_ptr<PaintViewModeEngine> engine;
    std::unique_ptr<ModeControls> controls;
    std::shared_ptr<View> tools = View::make(Rect { 0, 0, 268, 60 });
    bool ok { false };
};

// Creates missing levels of the path on each call and leaves an existing folder as it is.
inline std::filesystem::path screenshotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "modes";
    std::filesystem::create_directories(dir);
    return dir;
}

// The ASSERT returns from this helper only, so the calling test is marked as failed but still runs
// on to its next checks.
inline void saveShot(const QImage& image, const std::string& name)
{
    ASSERT_TRUE(image.save(QString::fromStdString((screenshotFolder() / name).string())));
}

} // namespace rodozidi::test
