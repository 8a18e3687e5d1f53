// On both engines, with real layers: whatever the edits, the layer shows
// exactly what the journal would give back after a restart, so taking a
// shape off through the ring and putting the new one on leaves no trace of
// the freehand stroke or of earlier versions of the shape.
#include "GeometryTestRig.h"

#include "platform/Slider.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class GeometryPixelTest : public VirtualTimeTest, public ::testing::WithParamInterface<ReplayEngine> {
protected:
    // A stroke drawn as a live one is: the layer saved, painted, recorded.
    static void paint(GeometryRig& rig, const StrokeRecord& r, bool check)
    {
        rig.store.store->strokeReplay().redrawSingleStrokeSlow(r, false);
        rig.store.store->addStroke(r);
        rig.store.store->writeStrokeData();
        if (check)
            rig.geometry->geometryCheck(r);
    }
    static int differentPixels(const RGBAImage& a, const RGBAImage& b)
    {
        EXPECT_EQ(a.pixels.size(), b.pixels.size());
        int n = 0;
        for (std::size_t i = 0; i + 3 < std::min(a.pixels.size(), b.pixels.size()); i += 4)
            for (std::size_t c = 0; c < 4; ++c)
                if (std::abs(a.pixels[i + c] - b.pixels[i + c]) > 1) {
                    ++n;
                    break;
                }
        return n;
    }
    static int paintedPixels(const RGBAImage& a)
    {
        int n = 0;
        for (std::size_t i = 3; i < a.pixels.size(); i += 4)
            n += a.pixels[i] > 0;
        return n;
    }
    // The layer of a fresh engine that replays the journal's strokes.
    static RGBAImage journalReplayed(GeometryRig& rig)
    {
        StoreRig fresh(GetParam(), false);
        for (const StrokeRecord& r : rig.journalStrokes())
            fresh.store->strokeReplay().redrawSingleStrokeSlow(r, false);
        return fresh.view->layerImage(1);
    }
};

INSTANTIATE_TEST_SUITE_P(Engines, GeometryPixelTest, ::testing::Values(ReplayEngine::Metal, ReplayEngine::Legacy),
    replayEngineName);

TEST_P(GeometryPixelTest, TheLayerIsWhatTheJournalGivesBack)
{
    GeometryRig rig(GetParam(), false);
    ASSERT_TRUE(rig.store.ok);
    rig.props().geometryMode = true;
    paint(rig, rig.strokeThrough(viewLine({ 120, 120 }, { 260, 200 }, 12)), false);
    paint(rig, rig.strokeThrough(viewBlob(150, 0, 0)), true);
    ASSERT_EQ(rig.geometry->geotype(), GeoShapeType::Circle);

    const Point rim = rig.view(rig.props().nibble2);
    rig.touch(rim, { rim + Point { 20, 10 }, rim + Point { 40, 30 } });
    rig.chooser()->square();
    rig.chooser()->freestyleuni();
    rig.chooser()->slider().setValue(5);
    rig.chooser()->slider().sendActionsForControlEvents(ControlEvent::ValueChanged);
    rig.chooser()->triangle();
    const RGBAImage editing = rig.store.view->layerImage(1);
    EXPECT_GT(paintedPixels(editing), 500);
    EXPECT_EQ(differentPixels(editing, journalReplayed(rig)), 0) << "while editing";

    rig.touch({ 950, 720 });
    ASSERT_FALSE(rig.props().geomode);
    EXPECT_EQ(differentPixels(rig.store.view->layerImage(1), journalReplayed(rig)), 0) << "after editing";
}

} // namespace
