// Layer export: the composition of three synthetic layers in the order
// 2, 1, 0, the panel's choice and its export button, and the same road on
// the real engine's layer tiles.
#include "PanelTestKit.h"

#include "export/LayerExportPanel.h"
#include "platform/Button.h"
#include "platform/ImageView.h"

#include <QPainter>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Not square, so that a mix-up of width and height shows up in the sizes.
constexpr int kW = 60, kH = 40;

// Premultiplied layer tiles: layer 2 red everywhere, layer 1 green over the
// left half, layer 0 blue over the top-left quarter at half opacity.
QImage syntheticLayer(int layer)
{
    QImage image(kW, kH, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined pixels, so the parts a layer does not paint have to be cleared
    // first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    switch (layer) {
    case 2: p.fillRect(0, 0, kW, kH, QColor(255, 0, 0)); break;
    case 1: p.fillRect(0, 0, kW / 2, kH, QColor(0, 255, 0)); break;
    default: p.fillRect(0, 0, kW / 2, kH / 2, QColor(0, 0, 255, 128)); break;
    }
    return image;
}

// Packs a QImage into the form the engine's grabs have: rows of width * 4 bytes with no gap
// between them, 9600 bytes for 60 x 40.
RGBAImage grabOf(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    RGBAImage out { rgba.width(), rgba.height(), {} };
    for (int y = 0; y < rgba.height(); ++y)
        out.pixels.insert(out.pixels.end(), rgba.constScanLine(y), rgba.constScanLine(y) + rgba.width() * 4);
    return out;
}

// Reads through a format that is not premultiplied, so half-opaque blue comes out as blue 255 with
// alpha 128 and not as blue 128.
Rgba at(const QImage& image, int x, int y) { return pixelAt(image.convertToFormat(QImage::Format_ARGB32), x, y); }

// The default tolerance absorbs the rounding that comes with premultiplying and converting back.
bool same(Rgba a, Rgba b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance
        && std::abs(a.a - b.a) <= tolerance;
}

::testing::AssertionResult sameRect(const Rect& got, const Rect& want)
{
    // Exact comparison will not do, because the preview height 100 * 40 / 60 has no exact binary
    // value.
    const double e = 1e-9;
    if (std::abs(got.minX() - want.minX()) < e && std::abs(got.minY() - want.minY()) < e
        && std::abs(got.width() - want.width()) < e && std::abs(got.height() - want.height()) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.minX() << ", " << got.minY() << ", " << got.width() << ", "
                                         << got.height();
}

// Three probes: the quarter where all layers paint, the rest of the left
// half (layers 2 and 1), and the right half (layer 2 only).
constexpr int kProbes[3][2] = { { 5, 5 }, { 5, 35 }, { 50, 20 } };
constexpr Rgba kNone { 0, 0, 0, 0 }, kRed { 255, 0, 0, 255 }, kGreen { 0, 255, 0, 255 };
// Non-premultiplied readings of half-opaque blue alone, and over red or green.
constexpr Rgba kBlueAlone { 0, 0, 255, 128 }, kBlueOnRed { 127, 0, 128, 255 }, kBlueOnGreen { 0, 127, 128, 255 };

} // namespace

TEST(LayerComposition, ChosenLayersStackInTheOrderTwoOneZero)
{
    // The index is the layer number, so the array runs 0, 1, 2 although the layers are painted 2,
    // 1, 0.
    const std::array<QImage, 3> layers { syntheticLayer(0), syntheticLayer(1), syntheticLayer(2) };
    struct Case {
        std::array<bool, 3> chosen; // by layer number
        Rgba expected[3];           // at the three probes
    };
    // Blue with alpha 128 lets 127 of 255 through from below, so over red it gives 127, 0, 128.
    // Green over red shows the order: painted the other way round, the left half would be red.
    const Case cases[] = {
        { { true, true, true }, { kBlueOnGreen, kGreen, kRed } },
        { { true, false, false }, { kBlueAlone, kNone, kNone } },
        { { false, true, false }, { kGreen, kGreen, kNone } },
        { { false, false, true }, { kRed, kRed, kRed } },
        { { true, false, true }, { kBlueOnRed, kRed, kRed } },
        { { false, true, true }, { kGreen, kGreen, kRed } },
        { { false, false, false }, { kNone, kNone, kNone } },
    };
    for (const Case& c : cases) {
        const QImage out = composeLayers(layers, c.chosen);
        // Holds for the last case too: with nothing chosen the result is a clear picture of full
        // size, not a null one.
        ASSERT_EQ(out.size(), QSize(kW, kH));
        for (int i = 0; i < 3; ++i) {
            const Rgba got = at(out, kProbes[i][0], kProbes[i][1]);
            EXPECT_TRUE(same(got, c.expected[i]))
                << "layers " << c.chosen[0] << c.chosen[1] << c.chosen[2] << " probe " << i << ": " << got.r << ","
                << got.g << "," << got.b << "," << got.a;
        }
    }
}

TEST(LayerComposition, TheSizeIsLayerTwosAndMissingTilesGiveNothing)
{
    // A smaller layer 0 is drawn at the origin; the result keeps layer 2's size.
    QImage small(10, 10, QImage::Format_RGBA8888_Premultiplied);
    small.fill(QColor(0, 0, 255));
    // Layer 1 has no tile, which does no harm as long as it is not chosen. Layer 2 is not chosen
    // either, yet it still sets the size.
    QImage out = composeLayers({ small, QImage(), syntheticLayer(2) }, { true, false, false });
    EXPECT_EQ(out.size(), QSize(kW, kH));
    EXPECT_TRUE(same(at(out, 5, 5), { 0, 0, 255, 255 }));
    EXPECT_TRUE(same(at(out, 20, 20), kNone));

    std::string why;
    // A chosen layer without a tile gives a null image, and the reason names the layer.
    EXPECT_TRUE(composeLayers({ small, QImage(), syntheticLayer(2) }, { true, true, false }, &why).isNull());
    EXPECT_NE(why.find("layer 1"), std::string::npos) << why;
    // Without layer 2 there is no size to compose to, so the result is null although that layer
    // was not chosen.
    EXPECT_TRUE(composeLayers({ small, small, QImage() }, { true, false, false }, &why).isNull());
}

namespace {

class LayerPanel : public PanelFixture {
protected:
    // Opens the panel with hooks in place of the engine, the share step and the stroke state. They
    // capture the fixture, so a test can read shared and change stroke while the panel is open.
    std::shared_ptr<LayerExportPanel> openSynthetic()
    {
        LayerExportPanel::Hooks hooks;
        hooks.tiles = [this](int layer) {
            ++grabs;
            return GrabResult { grabOf(syntheticLayer(layer)), {} };
        };
        // The panel hands over a function that makes the picture, not the picture itself. It is
        // called at once here, and the result is kept for the checks.
        hooks.share = [this](std::function<QImage()> make) {
            shared.push_back(make());
            return true;
        };
        // Reads the member at each call, so a stroke can begin and end after the panel has opened.
        hooks.inStroke = [this] { return stroke; };
        return LayerExportPanel::open(*window->rootView(), hooks);
    }
    std::vector<QImage> shared;
    bool stroke { false };
    int grabs { 0 };
};

} // namespace

TEST_F(LayerPanel, ExportWaitsForAChoiceAndTheButtonFollowsIt)
{
    auto panel = openSynthetic();
    ASSERT_NE(panel, nullptr);
    // The preview is 100 wide and keeps the tile's proportions: 100 * 40 / 60 is about 66.7, and
    // the panel's height grows by the same amount.
    const double h = 100.0 * kH / kW;
    EXPECT_TRUE(sameRect(panel->expLayers()->frame(), { 50, 50, 500, 160 + h }));
    EXPECT_TRUE(sameRect(panel->startExport()->frame(), { 400, 100 + h / 2, 100, 60 }));
    EXPECT_DOUBLE_EQ(panel->startExport()->alpha(), LayerExportPanel::kStartAlpha);
    // Left to right: layers 2, 1, 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sameRect(panel->button(i)->frame(), { 20 + 120.0 * i, 120, 100, h })) << i;
        // Buttons are numbered from the left and layers from the top, so button 0 stands for layer
        // 2 and button 2 for layer 0.
        EXPECT_EQ(LayerExportPanel::layerOfButton(i), 2 - i);
    }
    EXPECT_FALSE(panel->triggerLayerExport()) << "nothing chosen yet";
    EXPECT_TRUE(panel->isOpen());

    // Choosing and unchoosing dims the button; export still does nothing.
    script->tap(panel->button(2)->convertPoint(panel->button(2)->bounds().center(), nullptr));
    EXPECT_TRUE(panel->button(2)->isSelected());
    EXPECT_DOUBLE_EQ(panel->startExport()->alpha(), 1.0);
    EXPECT_EQ(panel->layerView(2)->borderWidth(), 4);
    EXPECT_EQ(panel->layerView(2)->borderColor(), LayerExportPanel::kChosenBorder);
    // addLayer takes the button's number and toggles: called on a chosen button, it takes the
    // choice back.
    panel->addLayer(2);
    EXPECT_DOUBLE_EQ(panel->startExport()->alpha(), LayerExportPanel::kDimmed);
    EXPECT_EQ(panel->layerView(2)->borderWidth(), 1);
    // Checked a second time because an emptied choice has to block the export just as an untouched
    // one does.
    EXPECT_FALSE(panel->triggerLayerExport());
    EXPECT_TRUE(shared.empty());

    // A stroke in progress keeps the choice as it is.
    stroke = true;
    // The call is dropped, not put off: button 0 stays unselected, and nothing makes up for it
    // once the stroke has ended.
    panel->addLayer(0);
    EXPECT_FALSE(panel->button(0)->isSelected());
    stroke = false;

    panel->addLayer(2); // layer 0
    savePanelShot(screen(), "layers_panel.png");
    script->tap(panel->startExport()->convertPoint(panel->startExport()->bounds().center(), nullptr));
    EXPECT_FALSE(panel->isOpen());
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].size(), QSize(kW, kH));
    EXPECT_TRUE(same(at(shared[0], 5, 5), kBlueAlone));
    // Layer 2 would be red here, so a clear pixel also shows that the choice refused during the
    // stroke did not reach the export.
    EXPECT_TRUE(same(at(shared[0], 50, 20), kNone));
}

TEST_F(LayerPanel, TheCloseCrossDiscardsTheChoice)
{
    auto panel = openSynthetic();
    ASSERT_NE(panel, nullptr);
    // Something must be chosen first, or there would be nothing for the cross to discard.
    panel->addLayer(0);
    // The point is given in the panel's coordinates, near the right end of its 500 width, and
    // converted to the window's for the tap.
    script->tap(panel->expLayers()->convertPoint({ 470, 30 }, nullptr));
    EXPECT_FALSE(panel->isOpen());
    EXPECT_TRUE(shared.empty());
    // A fresh opening starts with nothing chosen.
    auto again = openSynthetic();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(again->button(i)->isSelected());
}

TEST_F(LayerPanel, OpeningAgainReplacesThePanelStillOnScreen)
{
    withEngine();
    panels->exportLayers();
    auto first = panels->expLayers();
    ASSERT_NE(first, nullptr);
    panels->exportLayers();
    // The first panel is held here, so its state can still be asked after the second has taken its
    // place.
    EXPECT_FALSE(first->isOpen());
    EXPECT_TRUE(panels->expLayers()->isOpen());
    EXPECT_NE(first, panels->expLayers());
}

TEST_F(LayerPanel, TheEngineExportsLayerZeroAloneOnTransparency)
{
    withEngine();
    // Layer 0 gets a blue stroke; layers 1 and 2 keep the red one of the set-up.
    rig->clearPaint();
    // The first stroke goes to layer 2 in the colour already set; the switch to layer 0 and to
    // blue comes only after it.
    rig->master.selectedLayer = 2;
    rig->stroke({ { 20, 20 }, { 60, 40 }, { 90, 90 } });
    rig->master.selectedLayer = 0;
    rig->ctrs.setColorR(0, 0, 1);
    rig->stroke({ { 40, 80 }, { 70, 20 } });
    // Grabbed for its size alone, which the exported picture must have even though layer 2 is not
    // chosen.
    const GrabResult layer2 = rig->view->glToUIImageTileLayer(2);
    ASSERT_TRUE(layer2.ok());

    rig->view->properties().fullBlock = true;
    panels->exportLayers();
    EXPECT_EQ(panels->expLayers(), nullptr) << "a blocked canvas keeps the panel shut";
    rig->view->properties().fullBlock = false;
    panels->exportLayers();
    ASSERT_NE(panels->expLayers(), nullptr);
    // Button 2, which is layer 0.
    panels->expLayers()->addLayer(2);
    ASSERT_TRUE(panels->expLayers()->triggerLayerExport());
    // The trigger only starts the export, so the offered picture is read after this has let it
    // finish.
    finishExport();
    const QImage out = offeredPicture();
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.size(), QSize(layer2.image.width, layer2.image.height));
    const QImage argb = out.convertToFormat(QImage::Format_ARGB32);
    int painted = 0, clear = 0, reddish = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb px = argb.pixel(x, y);
            // Fully clear pixels are skipped, as their colour channels mean nothing.
            if (qAlpha(px) == 0) {
                ++clear;
                continue;
            }
            ++painted;
            // Counts a pixel when its red exceeds its blue by more than 40: 200 against 100
            // counts, 130 against 100 does not.
            reddish += qRed(px) > qBlue(px) + 40;
        }
    // Guards the two checks below, which an entirely empty picture would pass.
    EXPECT_GT(painted, 0);
    EXPECT_GT(clear, painted) << "the background layer stays out";
    EXPECT_EQ(reddish, 0) << "layer 2's red must not show";
}
