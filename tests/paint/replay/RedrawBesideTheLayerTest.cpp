// A redraw leaves out the stamp quads that lie wholly beside the layer. The
// layers it draws are byte for byte those of a redraw that writes every quad,
// for strokes that run past the layer's edges: in wrapped lattices, in a
// square rosette and with local symmetry, with round and image brushes.
#include "ReplayTestKit.h"

#include "symmetry/PlaneGroupLists.h"

#include <array>

namespace rodozidi::test {
namespace {

// The Metal-like engine: its rasterizer is ours, so it is where a quad left
// out could show. (OpenGL ES clips to its viewport by definition.)
class RedrawBesideTheLayer : public ::testing::Test {
protected:
    StoreRig rig { ReplayEngine::Metal, false, 0.5 };

    using Layers = std::array<RGBAImage, 4>;
    Layers redraw(bool leaveOut)
    {
        rig.view->renderer().leavesOutQuadsBesideLayer = leaveOut;
        rig.redraw().redraw();
        rig.settle();
        Layers out;
        for (int i = 0; i < 4; ++i)
            out[static_cast<size_t>(i)] = rig.view->backend()->readLayer(i);
        return out;
    }
};

// Strokes that cross the tile square's edges and corners, large and small,
// with the round brush and an image brush, one with local symmetry about a
// centre near the edge.
std::vector<StrokeRecord> strokesOverTheEdges()
{
    struct Line {
        Point from, step;
        float size;
        int brush;
        bool local;
    };
    const Line lines[] = {
        { { -40, 30 }, { 15, 2 }, 0.25f, 0, false },
        { { 250, -30 }, { 1, 14 }, 0.6f, 0, false },
        { { -20, -20 }, { 14, 14 }, 0.4f, 3, false },
        { { 230, 240 }, { 3, 2 }, 0.5f, 6, false },
        { { 10, 250 }, { 12, -1 }, 0.3f, 0, true },
    };
    std::vector<StrokeRecord> out;
    for (const Line& l : lines) {
        StrokeRecord r = replayStroke(0, 0, 1, l.from);
        r[StrokeField::Size] = l.size;
        r[StrokeField::Brush] = static_cast<float>(l.brush);
        r[StrokeField::Green] = 0.4f;
        if (l.local) {
            r.symmetryRecord[static_cast<size_t>(StrokeSymmetryField::LocalSymMode)] = 1;
            r.symmetryRecord[static_cast<size_t>(StrokeSymmetryField::LocalSymN)] = 5;
            r.symmetryRecord[static_cast<size_t>(StrokeSymmetryField::LocalSymPosX)] = 250;
            r.symmetryRecord[static_cast<size_t>(StrokeSymmetryField::LocalSymPosY)] = 5;
            r.symmetryRecord[static_cast<size_t>(StrokeSymmetryField::LocalSymSubN)] = 1;
        }
        for (int i = 0; i < 3; ++i)
            r.storeNewSample(l.from, 0, 0, 0);
        for (int i = 1; i < 20; ++i)
            r.storeNewSample({ l.from.x + l.step.x * i, l.from.y + l.step.y * i }, 0, 0, 0);
        out.push_back(std::move(r));
    }
    return out;
}

// Inked pixels in the layer's outermost rows and columns.
int inkOnTheBorder(const RGBAImage& layer)
{
    int n = 0;
    for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.width; ++x) {
            const bool border = x == 0 || y == 0 || x == layer.width - 1 || y == layer.height - 1;
            if (border && layer.pixels[(static_cast<size_t>(y) * static_cast<size_t>(layer.width) + static_cast<size_t>(x)) * 4 + 3] != 0)
                ++n;
        }
    return n;
}

TEST_F(RedrawBesideTheLayer, LeavingOutTheQuadsBesideTheLayerKeepsEveryByte)
{
    ASSERT_TRUE(rig.ok);
    struct Case {
        const char* name;
        int group;
        bool squareRosette;
    };
    const Case cases[] = { { "p6m", 16, false }, { "pgg", 7, false }, { "square rosette", kGroupRosette, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.sym().rosetteMode = c.group == kGroupRosette;
        rig.sym().setGroup(c.group);
        // Each stroke says whether rosettes are square.
        rig.lists().strokes = strokesOverTheEdges();
        for (StrokeRecord& r : rig.lists().strokes)
            r.symmetryRecord[static_cast<size_t>(StrokeSymmetryField::SquareRosettes)] = c.squareRosette ? 1 : 0;
        const Layers every = redraw(false);
        const Layers some = redraw(true);
        EXPECT_GT(inkOnTheBorder(every[1]), 40) << "the strokes reach the layer's edges";
        for (size_t i = 0; i < every.size(); ++i) {
            ASSERT_EQ(every[i].pixels.size(), some[i].pixels.size());
            EXPECT_TRUE(every[i].pixels == some[i].pixels) << "layer " << i;
        }
    }
}

} // namespace
} // namespace rodozidi::test
