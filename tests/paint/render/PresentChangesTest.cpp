// A frame that composes only what the strokes changed shows the same bytes as
// one that composes everything, whatever the strokes, groups and zooms before
// it: two Metal-like engines take the same random session, one presenting
// changes, one the whole composition every time.
#include "RenderTestKit.h"

#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/Texture.h"
#include "paint/render/MetalRenderBackend.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

std::vector<uint8_t> mipBytes(const mtl::Texture& t)
{
    std::vector<uint8_t> out;
    for (int l = 0; l < t.mipmapLevelCount(); ++l) {
        const uint8_t* p = t.levelData(l);
        out.insert(out.end(), p, p + static_cast<size_t>(t.levelWidth(l)) * static_cast<size_t>(t.levelHeight(l)) * 4);
    }
    return out;
}

TEST(PresentChanges, FramesEqualTheFullCompositionOverRandomSessions)
{
    EngineRig changes(EngineKind::Metal, 1), full(EngineKind::Metal, 1);
    ASSERT_TRUE(changes.ok && full.ok);
    metalView(full).setPresentChanges(false);
    EngineRig* rigs[2] = { &changes, &full };
    std::mt19937 rng(34);
    std::uniform_real_distribution<double> unit(0, 1);
    const int groups[] = { 9, 16, 1, 12, 4 };
    for (EngineRig* r : rigs) r->group(groups[0]);
    int strokes = 0, zooms = 0, switches = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int action = static_cast<int>(rng() % 8);
        if (action == 0) {
            const int g = groups[rng() % std::size(groups)];
            const bool clear = rng() % 2 == 0;
            for (EngineRig* r : rigs) {
                r->sym().setGroup(g);
                if (clear) r->clearPaint();
            }
            ++switches;
        } else if (action == 1) {
            // Zoom out far enough for coarse mips, in, or turn.
            const double s = std::array { 0.35, 0.8, 1.7, 1.0 }[rng() % 4], turn = unit(rng) - 0.5;
            for (EngineRig* r : rigs) {
                SymmetryEngine& sym = r->sym();
                sym.globalTrafo = sym.globalTrafo.concat(AffineTransform::makeScale(s, s)).concat(AffineTransform::makeRotation(turn));
                sym.iglobalTrafo = sym.globalTrafo.inverted();
                sym.calculateGridData();
            }
            ++zooms;
        } else {
            strokeAlike({ rigs[0], rigs[1] }, rng);
            ++strokes;
        }
        for (EngineRig* r : rigs) {
            // Some frames only lay the tiles out again from the last composition.
            if (action == 1 && round % 2 == 0) r->view->smrelayout();
            else r->view->relayout();
        }
        const SharedFrame a = changes.view->backend()->presentedFrame(), b = full.view->backend()->presentedFrame();
        ASSERT_TRUE(a && b && !a->pixels.empty());
        ASSERT_TRUE(a->pixels == b->pixels) << "the frames differ";
        ASSERT_TRUE(mipBytes(*metalView(changes).renderTexture) == mipBytes(*metalView(full).renderTexture))
            << "the compositions or their mips differ";
    }
    EXPECT_GT(strokes, 10);
    EXPECT_GT(zooms, 2);
    EXPECT_GT(switches, 1);
    // The session drew something.
    EXPECT_FALSE(changes.layer(0).empty() && changes.layer(1).empty() && changes.layer(2).empty());
}

// The back end brings its frame up to date in place; a frame somebody still
// holds stays what it was, and the next one is whole.
TEST(PresentChanges, AHeldFrameKeepsItsPixels)
{
    EngineRig rig(EngineKind::Metal, 1), full(EngineKind::Metal, 1);
    ASSERT_TRUE(rig.ok && full.ok);
    metalView(full).setPresentChanges(false);
    std::mt19937 rng(8);
    for (EngineRig* r : { &rig, &full }) r->group(16);
    strokeAlike({ &rig, &full }, rng);
    for (EngineRig* r : { &rig, &full }) r->view->relayout();
    const SharedFrame held = rig.view->backend()->presentedFrame();
    ASSERT_TRUE(held && held->valid());
    const std::vector<uint8_t> before = held->pixels;
    strokeAlike({ &rig, &full }, rng);
    for (EngineRig* r : { &rig, &full }) r->view->relayout();
    const SharedFrame now = rig.view->backend()->presentedFrame(), whole = full.view->backend()->presentedFrame();
    EXPECT_TRUE(held->pixels == before);
    EXPECT_NE(now.get(), held.get());
    EXPECT_FALSE(now->pixels == before);
    EXPECT_TRUE(now->pixels == whole->pixels);
}

} // namespace
