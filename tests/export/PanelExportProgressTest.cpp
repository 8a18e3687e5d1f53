// The layer and egg exports run as the picture export does: the panel goes,
// the spinner shows before the picture is made, the file is made and written
// while the main loop goes on, and the spinner leaves when it is offered.
#include "PanelTestKit.h"

#include "export/EggExportPanel.h"
#include "export/LayerExportPanel.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Label.h"

#include <QImage>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

void visit(View& view, const std::function<void(View&)>& f)
{
    f(view);
    for (const auto& child : view.subviews())
        visit(*child, f);
}

// Light pixels (the "Exporting…" line) inside a rectangle of the screen.
int lightPixels(const QImage& image, const Rect& r)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x)
            n += qGray(argb.pixel(x, y)) > 160;
    return n;
}

class PanelExportProgress : public PanelFixture {
public:
    void tap(Button& button) { script->tap(button.convertPoint(button.bounds().center(), nullptr)); }

    // Opens the panel and taps its export button, as a person does.
    void exportLayerZero()
    {
        panels->exportLayers();
        ASSERT_NE(panels->expLayers(), nullptr);
        tap(*panels->expLayers()->button(2));
        tap(*panels->expLayers()->startExport());
    }
    void exportEggOnRed()
    {
        exportHost.egg = true;
        EXPECT_FALSE(commands.postToOther()) << "the picture entry opens the egg panel";
        advance(EggExportPanel::kFade + 0.1);
        ASSERT_NE(panels->eggPanel(), nullptr);
        tap(*panels->eggPanel()->buttons()[8]);
        tap(*panels->eggPanel()->exportButton());
    }
    // The share view's spinner while the export runs: it turns, and the
    // screen shows its box and its line of text.
    void expectSpinnerOnScreen(const std::string& name)
    {
        ASSERT_TRUE(commands.exporting()) << "the export started";
        const auto cover = commands.progressView();
        ASSERT_TRUE(cover && cover->superview());
        std::shared_ptr<ActivityIndicatorView> spinner;
        visit(*cover, [&](View& v) {
            if (auto* s = dynamic_cast<ActivityIndicatorView*>(&v))
                spinner = std::static_pointer_cast<ActivityIndicatorView>(s->shared_from_this());
        });
        ASSERT_TRUE(spinner);
        EXPECT_TRUE(spinner->isAnimating());
        const QImage shot = screen();
        savePanelShot(shot, name);
        // The box (180 x 130) in the window's middle: dark, with its text under the spinner.
        const Rect box { 512 - 90, 384 - 65, 180, 130 };
        EXPECT_LT(qGray(shot.pixel(int(box.minX()) + 10, int(box.minY()) + 10)), 70) << "the dark box";
        EXPECT_GT(lightPixels(shot, { box.minX(), box.minY() + 86, box.width(), 28 }), 40) << "the box's text";
    }
};

} // namespace

TEST_F(PanelExportProgress, LayersAndTheEggShowTheSpinnerUntilTheirFileIsOffered)
{
    struct Case {
        const char* name;
        void (PanelExportProgress::*start)();
        QSize size;
        Rgba corner; // the picture's top-left pixel
    };
    withEngine();
    const GrabResult layer2 = rig->view->glToUIImageTileLayer(2);
    ASSERT_TRUE(layer2.ok());
    const Case cases[] = {
        // Layer 0 of the set-up is unpainted: transparent.
        { "layers", &PanelExportProgress::exportLayerZero, QSize(layer2.image.width, layer2.image.height), { 0, 0, 0, 0 } },
        { "egg", &PanelExportProgress::exportEggOnRed, QSize(2048, 2048), { 255, 0, 0, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(documents.file(PhotoShareHelper::kImageFileName));
        const size_t rendered = egg->rendered.size();
        (this->*c.start)();
        EXPECT_TRUE(offeredPicture().isNull()) << "nothing written at the tap";
        EXPECT_EQ(egg->rendered.size(), rendered) << "the egg is rendered after the spinner shows";
        expectSpinnerOnScreen(std::string("export-progress-") + c.name + ".png");
        // A second export meanwhile does nothing.
        EXPECT_FALSE(commands.shareImage([] { return QImage(4, 4, QImage::Format_ARGB32); }));

        finishExport();
        ASSERT_FALSE(commands.exporting()) << "the export ended";
        EXPECT_FALSE(commands.progressView());
        const QImage out = offeredPicture();
        ASSERT_FALSE(out.isNull()) << "the file was written and offered";
        EXPECT_EQ(out.size(), c.size);
        EXPECT_TRUE(colorNear(out, 0, 0, c.corner, 1));
        const auto decoded = decodePng(sharedFile(PhotoShareHelper::kImageFileName));
        ASSERT_TRUE(decoded && decoded->description);
        EXPECT_EQ(*decoded->description, "P4m;0") << "the descriptor travels with it";
        advance(1.0);
    }
}

// A picture that cannot be made ends the spinner with the failure notice.
TEST_F(PanelExportProgress, APictureThatCannotBeMadeEndsInTheNotice)
{
    withEngine();
    int made = 0;
    ASSERT_TRUE(commands.shareImage([&made] {
        ++made;
        return QImage();
    }));
    EXPECT_EQ(made, 0) << "made once the spinner shows";
    finishExport();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(commands.exporting());
    EXPECT_TRUE(offeredPicture().isNull());
    advance(1.0);
    bool notice = false;
    visit(*window->rootView(), [&notice](View& v) {
        if (auto* label = dynamic_cast<Label*>(&v); label && !label->isHidden())
            notice = notice || label->text() == "Export failed";
    });
    EXPECT_TRUE(notice) << "the notice says the export failed";
}

// The OpenGL ES engine's layers leave the same way.
TEST_F(PanelExportProgress, TheOpenGLESLayersShowTheSpinnerToo)
{
    withEngine(EngineKind::Legacy);
    const GrabResult layer2 = rig->view->glToUIImageTileLayer(2);
    ASSERT_TRUE(layer2.ok()) << layer2.error;
    exportLayerZero();
    EXPECT_TRUE(offeredPicture().isNull()) << "nothing written at the tap";
    expectSpinnerOnScreen("export-progress-layers-gles.png");
    finishExport();
    ASSERT_FALSE(commands.exporting());
    const QImage out = offeredPicture();
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.size(), QSize(layer2.image.width, layer2.image.height));
}
