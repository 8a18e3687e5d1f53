// Shared pieces of the export panel tests: a main screen stand-in on a
// 1024 x 768 window, the export commands over a documents folder, a real
// engine, a recording egg port, and where screenshots go.
#pragma once

#include "export/CompanionHandoff.h"
#include "export/EggExportPanel.h"
#include "export/ExportCommands.h"
#include "export/ExportPanelHost.h"
#include "export/ExportPanels.h"
#include "export/OutsideLinks.h"
#include "export/PhotoShareHelper.h"
#include "export/PngDocumentMetadata.h"
#include "paint/document/AtomicFile.h"
#include "paint/render/RenderTestKit.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/View.h"
#include "platform/ViewRenderer.h"
#include "platform/Window.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformFakes.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace rodozidi::test {

// Answers the export commands from plain fields that a test sets directly. The view and root
// pointers are not owned, so the fixture must keep both objects alive while commands may ask for
// them.
class PanelExportHost final : public ExportHost {
public:
    MyPaintViewProt* view { nullptr };
    DocumentFakeSlotPaint paint;
    SymmetryDescriptorInputs inputs;
    bool egg { false };
    int eggPanels { 0 }, events { 0 };
    View* root { nullptr };
    // Empty until makePanels() points it at the panels, which is why specialForEggs() tests it
    // before the call.
    std::function<void()> onEgg;

    MyPaintViewProt* paintView() override { return view; }
    SlotStorePaint* documentPaint() override { return &paint; }
    SymmetryDescriptorInputs descriptorInputs() override { return inputs; }
    bool sphereActive() override { return false; }
    bool hyperbolicSelected() override { return false; }
    bool eggSelected() override { return egg; }
    void specialForEggs() override
    {
        // Counted before the callback is tested, so a request for the egg panel shows up even when
        // no panels were built.
        ++eggPanels;
        if (onEgg)
            onEgg();
    }
    void significantEvent() override { ++events; }
    View* shareView() override { return root; }
    std::optional<Rect> exportPosition() override { return rodozidi::exportPosition(false, true); }
    CompanionOptions companionOptions() override { return {}; }
    std::weak_ptr<DocumentInteractionDelegate> shareDelegate() override { return {}; }
};

class FakePanelHost final : public ExportPanelHost {
public:
    MyPaintViewProt* view { nullptr };
    View* main { nullptr };
    bool phone { false }, special { false };
    int galleries { 0 };

    MyPaintViewProt* paintView() override { return view; }
    View* mainView() override { return main; }
    bool iPhone() override { return phone; }
    bool specialAccess() override { return special; }
    void takePicture6() override { ++galleries; }
};

// Records the backdrops and hands out a synthetic egg picture.
class RecordingEggPort final : public EggExportPort {
public:
    std::vector<Color> backdrops;
    // Gains one entry per eggImage() call. A test can note its size before a tap and compare
    // afterwards to learn whether the egg has been rendered yet.
    std::vector<Color> rendered;
    int relayouts { 0 };
    int side { 2048 };
    int height { 2048 };

    void setBackColor(const Color& colour) override { backdrops.push_back(colour); }
    RGBAImage eggImage(const Color& colour) override
    {
        rendered.push_back(colour);
        // The cast comes before the multiplication, so the byte count is worked out in size_t and
        // not in int. At 2048 x 2048 it is 16,777,216 bytes.
        RGBAImage image { side, height, std::vector<uint8_t>(static_cast<size_t>(side) * height * 4) };
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            // Colour channels are premultiplied by alpha, and adding 0.5 rounds to the nearest
            // byte. Red 1 at alpha 0.5 gives 127.5 + 0.5, stored as 128, and the alpha byte is 128
            // too. Components must lie between 0 and 1, since nothing clamps them before the cast.
            image.pixels[i] = static_cast<uint8_t>(colour.r * colour.a * 255 + 0.5f);
            image.pixels[i + 1] = static_cast<uint8_t>(colour.g * colour.a * 255 + 0.5f);
            image.pixels[i + 2] = static_cast<uint8_t>(colour.b * colour.a * 255 + 0.5f);
            image.pixels[i + 3] = static_cast<uint8_t>(colour.a * 255 + 0.5f);
        }
        return image;
    }
    void relayout() override { ++relayouts; }
    // With no backdrop recorded the answer is -1 in each channel, which no colour in the 0 to 1
    // range equals, so "never set" cannot pass for black or transparent.
    Color lastBackdrop() const { return backdrops.empty() ? Color { -1, -1, -1, -1 } : backdrops.back(); }
};

inline std::filesystem::path panelShotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "export";
    std::filesystem::create_directories(dir);
    return dir;
}

inline void savePanelShot(const QImage& image, const std::string& name)
{
    // A failed ASSERT returns from this helper only. The test is marked as failed, but its caller
    // goes on with the next line.
    ASSERT_TRUE(image.save(QString::fromStdString((panelShotFolder() / name).string())));
}

// The main screen stand-in: a window, the export commands and the panels
// over a real engine of the given kind (none: no paint view).
class PanelFixture : public WindowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already use window, which this
        // fixture does not create itself.
        WindowTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        // The opener and the suite are installed through static calls and so reach beyond this
        // object. TearDown() passes nullptr to both, so that the next test does not inherit these
        // fakes.
        UrlOpener::install(opener);
        UserDefaults::installSharedSuite(suite);
        exportHost.root = window->rootView().get();
        // Group 10 with proActive on leads to the descriptor "P4m;0", which the progress test
        // reads back from the exported file.
        exportHost.inputs.selectedGroup = 10;
        exportHost.inputs.proActive = true;
        host.main = window->rootView().get();
        exportButton = std::make_shared<Button>(Rect { 940, 700, 60, 50 });
        window->rootView()->addSubview(exportButton);
    }
    void TearDown() override
    {
        // The panels go before the engine whose view they work on. After rig.reset() both hosts
        // still hold the old view address, so nothing may use paintView() from here on.
        panels.reset();
        rig.reset();
        UrlOpener::install(nullptr);
        UserDefaults::installSharedSuite(nullptr);
        WindowTest::TearDown();
    }
    // A Metal-like engine with a stroke in group P4m, and the panels over it.
    void withEngine(EngineKind kind = EngineKind::Metal, bool recordingEgg = true)
    {
        // The hosts and the panels are set up only after the rig reports ok. If it does not, the
        // ASSERT leaves this helper early and no panels are made by this call.
        rig = std::make_unique<EngineRig>(kind);
        ASSERT_TRUE(rig->ok);
        rig->group(10);
        rig->stroke({ { 20, 20 }, { 60, 40 }, { 90, 90 } });
        // Both hosts get the same unowned pointer, and they get it before makePanels(), so the
        // panels are built over hosts that already have their view.
        exportHost.view = rig->view.get();
        host.view = rig->view.get();
        makePanels(recordingEgg);
    }
    void makePanels(bool recordingEgg = true)
    {
        std::unique_ptr<EggExportPort> port;
        if (recordingEgg) {
            auto recording = std::make_unique<RecordingEggPort>();
            // The raw pointer is taken before the port is moved into the panels. It stays usable
            // only as long as they keep the port. Without a recording port, egg is left as it was,
            // which is null at first.
            egg = recording.get();
            port = std::move(recording);
        }
        panels = std::make_unique<ExportPanels>(host, commands, defaults, std::move(port));
        exportHost.onEgg = [this] { panels->specialForEggs(); };
    }
    std::string sharedFile(const std::string& name) const
    {
        // A file that cannot be read comes back as an empty string, the same as an empty file.
        // offeredPicture() relies on this to give a null image when nothing has been written.
        return AtomicFile::read(documents.file(name)).value_or(std::string {});
    }
    // Runs the main loop, as the program's would, until the export in
    // progress has made, encoded and offered its file (a minute at most).
    void finishExport()
    {
        // Reaching the deadline ends the loop without failing the test, so callers check
        // commands.exporting() afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        advance(0.1);
        while (commands.exporting() && std::chrono::steady_clock::now() < deadline) {
            // The sleep gives work outside the main loop real time to run, and the short advance()
            // then lets the loop pick up its result.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            advance(0.02);
        }
    }
    // The picture offered last, decoded (null when none).
    QImage offeredPicture() const
    {
        const auto decoded = decodePng(sharedFile(PhotoShareHelper::kImageFileName));
        return decoded ? decoded->image : QImage();
    }
    QImage screen() { return renderToImage(*window->rootView()); }

    LogCapture quiet;
    DocumentTempFolder documents;
    MemoryUserDefaults defaults;
    std::shared_ptr<MemoryUserDefaults> suite { std::make_shared<MemoryUserDefaults>() };
    std::shared_ptr<RecordingUrlOpener> opener { std::make_shared<RecordingUrlOpener>() };
    // Members are built in the order they are declared and destroyed in reverse. links needs
    // opener, companion needs suite and links, and commands needs exportHost, share, defaults and
    // companion, so each must stay below what it refers to.
    OutsideLinks links { OutsideAddresses {}, *opener };
    CompanionHandoff companion { *suite, links };
    PanelExportHost exportHost;
    PhotoShareHelper share { documents.path() };
    ExportCommands commands { exportHost, share, defaults, &companion, [] { return 1700000000LL; } };
    FakePanelHost host;
    std::shared_ptr<Button> exportButton;
    std::unique_ptr<EngineRig> rig;
    RecordingEggPort* egg { nullptr };
    std::unique_ptr<ExportPanels> panels;
};

} // namespace rodozidi::test
