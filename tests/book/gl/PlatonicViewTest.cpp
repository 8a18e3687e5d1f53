// The folding-net view: how it starts, the passes of a frame in their order
// (floor behind, net inside then outside, floor in front) as the slider
// moves, the page's clean-up, and the nets on screen at several fold values.
#include "book/gl/PlatonicView.h"
#include "RecordingDrawCalls.h"
#include "SolidViewTestUtil.h"
#include "support/ViewTouches.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace rodozidi;
using rodozidi::test::RecordedDraw;
using rodozidi::test::RecordingDrawCalls;

namespace {

class PlatonicViewTest : public test::SolidViewTest {
protected:
    std::shared_ptr<PlatonicView> makeView(int side = 24)
    {
        recorder = std::make_shared<RecordingDrawCalls>();
        auto view = std::make_shared<PlatonicView>(Rect(0, 0, side, side), GLDemoEnvironment {}, recorder);
        EXPECT_FALSE(view->failed());
        return view;
    }
    // What the page does when its slider moves.
    static void slide(PlatonicView& view, float val)
    {
        view.val = val;
        view.initGeometry();
        view.render();
    }
    std::shared_ptr<RecordingDrawCalls> recorder;
};

} // namespace

TEST_F(PlatonicViewTest, StartsWithTheCubeFloorAndTheFirstFrameStopsTheLink)
{
    auto view = makeView();
    EXPECT_EQ(view->type(), FoldingNets::Cube);
    EXPECT_FLOAT_EQ(view->spin.damp, 0.98f);
    EXPECT_NE(view->tex1r, 0u);
    EXPECT_TRUE(view->active);
    // The floor is laid; the net waits for the page's first fold value.
    EXPECT_EQ(view->nets.floor.triangleCount(), 288);
    EXPECT_EQ(view->nets.net.vcount, 0);
    EXPECT_TRUE(view->animating());
    nextFrame();
    EXPECT_FALSE(view->animating());
    EXPECT_EQ(view->framesPresented(), 1);

    // The page's first slider value builds the flat net.
    slide(*view, 0);
    EXPECT_EQ(view->nets.net.triangleCount(), 12);
    // Touching down keeps whatever damping the page set.
    view->spin.damp = 0.5f;
    ViewTouches::begin(*view, { 5, 5 });
    EXPECT_FLOAT_EQ(view->spin.damp, 0.5f);
}

TEST_F(PlatonicViewTest, PassesFollowTheSliderInVisibilityOrder)
{
    enum Mesh { Floor, Net };
    struct Pass {
        Mesh mesh;
        GLenum culled;
    };
    struct Case {
        float val;
        std::vector<Pass> passes;
        float floorOpacity;
        float edges;
    };
    const Case cases[] = {
        { 0.0f, { { Floor, GL_FRONT }, { Net, GL_FRONT }, { Net, GL_BACK }, { Floor, GL_BACK } }, 1, 0 },
        { 0.3f, { { Floor, GL_FRONT }, { Net, GL_FRONT }, { Net, GL_BACK }, { Floor, GL_BACK } }, 0.25f, 1 },
        // The floor has faded out.
        { 0.45f, { { Net, GL_FRONT }, { Net, GL_BACK } }, 0, 1 },
        { 0.74f, { { Net, GL_FRONT }, { Net, GL_BACK } }, 0, 1 },
        // From 0.75 only the outer side.
        { 0.75f, { { Net, GL_BACK } }, 0, 1 },
        { 0.975f, { { Net, GL_BACK } }, 0, 0.5f },
    };
    auto view = makeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.val);
        recorder->draws.clear();
        slide(*view, c.val);
        ASSERT_EQ(recorder->draws.size(), c.passes.size());
        for (size_t i = 0; i < c.passes.size(); ++i) {
            const RecordedDraw& d = recorder->draws[i];
            SCOPED_TRACE(i);
            const bool floor = c.passes[i].mesh == Floor;
            EXPECT_EQ(d.mode, static_cast<GLenum>(GL_TRIANGLES));
            EXPECT_EQ(d.culled, c.passes[i].culled);
            EXPECT_EQ(d.positions, floor ? view->nets.floor.cube.data() : view->nets.net.cube.data());
            EXPECT_EQ(d.count, floor ? 864 : view->nets.net.vcount / 3);
            EXPECT_FLOAT_EQ(d.value("v"), FoldingNets::ramps(c.val).sval);
            EXPECT_EQ(d.vector("tint"), glm::vec4(1));
            EXPECT_FLOAT_EQ(d.value("type"), FoldingNets::Cube);
            if (floor) {
                // Moved under the centred net, a hair below it, without outlines.
                EXPECT_NEAR(d.value("alp"), c.floorOpacity, 1e-6);
                EXPECT_FLOAT_EQ(d.value("edges"), 0);
                EXPECT_FLOAT_EQ(d.value("sx"), view->nets.shift.x);
                EXPECT_FLOAT_EQ(d.value("sy"), view->nets.shift.y);
                EXPECT_FLOAT_EQ(d.value("sz"), view->nets.shift.z - 0.01f);
            } else {
                EXPECT_FLOAT_EQ(d.value("alp"), 1);
                EXPECT_NEAR(d.value("edges"), c.edges, 1e-5);
                EXPECT_FLOAT_EQ(d.value("sx"), 0);
                EXPECT_FLOAT_EQ(d.value("sz"), 0);
            }
        }
    }
}

TEST_F(PlatonicViewTest, SolidChoiceKeepsTheFoldAndCleanUpEndsDrawing)
{
    auto view = makeView();
    slide(*view, 0.25f);
    view->setType(FoldingNets::Icosahedron, "PlatTextureIco.jpg");
    EXPECT_EQ(view->type(), FoldingNets::Icosahedron);
    EXPECT_FLOAT_EQ(view->nets.aval, 0.5f);
    EXPECT_EQ(view->nets.net.triangleCount(), 20);
    EXPECT_EQ(view->nets.floor.triangleCount(), 288);
    // setType does not draw.
    recorder->draws.clear();
    const int frames = view->framesPresented();
    view->setType(FoldingNets::Icosahedron, "PlatTextureIco.jpg");
    EXPECT_EQ(view->framesPresented(), frames);
    EXPECT_TRUE(recorder->draws.empty());
    // Another number builds nothing but still takes the picture.
    const GLuint picture = view->tex1r;
    view->setType(5, "PlatTextureCube2.jpg");
    EXPECT_EQ(view->nets.net.triangleCount(), 20);
    EXPECT_NE(view->tex1r, picture);

    // A fold value without a rebuild changes the shading, not the net.
    view->val = 0.8f;
    view->render();
    EXPECT_EQ(view->nets.net.triangleCount(), 20);
    EXPECT_FLOAT_EQ(view->sval, 0.625f);

    // Clean-up: inactive, no damping, shut down; later frames draw nothing.
    view->spin.dragged({ 0, 0 }, { 8, 0 });
    view->startAnimation();
    view->active = false;
    view->spin.damp = 0;
    view->shutdown();
    EXPECT_FALSE(view->animating());
    EXPECT_FALSE(view->nets.net.allocated());
    EXPECT_FALSE(view->nets.floor.allocated());
    recorder->draws.clear();
    const int shown = view->framesPresented();
    view->render();
    nextFrame();
    EXPECT_EQ(view->framesPresented(), shown);
    EXPECT_TRUE(recorder->draws.empty());
}

TEST_F(PlatonicViewTest, InactiveViewOnlyStopsItsLink)
{
    auto view = makeView();
    view->active = false;
    view->spin.dragged({ 0, 0 }, { 0, 0 });
    recorder->draws.clear();
    view->render();
    EXPECT_TRUE(recorder->draws.empty());
    EXPECT_EQ(view->framesPresented(), 0);
    // Starting the link makes it active again.
    view->startAnimation();
    EXPECT_TRUE(view->active);
}

TEST_F(PlatonicViewTest, NetsOnScreenFromFlatToClosed)
{
    // Small frames: software GL draws every pixel on the processor.
    const int side = 96;
    struct Case {
        int type;
        const char* picture;
        const char* name;
    };
    for (const Case& c : { Case { FoldingNets::Cube, "PlatTextureCube1.jpg", "platonic_cube" },
                           Case { FoldingNets::Icosahedron, "PlatTextureIco.jpg", "platonic_ico" } }) {
        SCOPED_TRACE(c.name);
        auto view = makeView(side);
        // Seen a little from above and the side, as after a short drag.
        view->spin.rotation = glm::rotate(glm::rotate(glm::mat4(1), glm::radians(-35.0f), glm::vec3(1, 0, 0)),
                                          glm::radians(20.0f), glm::vec3(0, 1, 0));
        view->setType(c.type, c.picture);
        QImage shots[4];
        const float vals[4] = { 0.0f, 0.25f, 0.45f, 1.0f };
        for (int i = 0; i < 4; ++i) {
            slide(*view, vals[i]);
            shots[i] = view->contents();
            ASSERT_EQ(shots[i].size(), QSize(side, side));
            shoot(shots[i], std::string(c.name) + "_" + std::to_string(static_cast<int>(vals[i] * 100)));
        }
        // Flat: the floor covers the whole view.
        EXPECT_GT(test::solidPixels(shots[0]).litShare(), 0.98);
        // Half folded the floor shows through at a quarter: still no black.
        EXPECT_GT(test::solidPixels(shots[1]).litShare(), 0.9);
        // Closed, the floor is gone: a solid on black, the corners empty.
        const test::SolidPixels closed = test::solidPixels(shots[2]);
        EXPECT_GT(closed.litShare(), 0.04);
        EXPECT_LT(closed.litShare(), 0.6);
        for (const QPoint corner : { QPoint(1, 1), QPoint(side - 2, 1), QPoint(1, side - 2), QPoint(side - 2, side - 2) })
            EXPECT_EQ(shots[2].pixelColor(corner), QColor(0, 0, 0));
        // At the slider's end the solid keeps its outline and still shows
        // the picture, now without the white edges between the faces: off
        // the edges the pixels are those of the just closed solid.
        EXPECT_NEAR(test::solidPixels(shots[3]).litShare(), closed.litShare(), 0.05);
        const auto whitish = [](QColor p) { return p.red() > 200 && p.green() > 200 && p.blue() > 200; };
        int edges = 0, edgesLeft = 0, face = 0, faceKept = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QColor a = shots[2].pixelColor(x, y), b = shots[3].pixelColor(x, y);
                if (a.red() + a.green() + a.blue() < 30)
                    continue;
                if (whitish(a)) {
                    ++edges;
                    edgesLeft += whitish(b);
                    continue;
                }
                ++face;
                faceKept += std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16
                    && std::abs(a.blue() - b.blue()) < 16;
            }
        }
        EXPECT_GT(edges, 10);
        EXPECT_LT(edgesLeft, edges / 2);
        EXPECT_GT(faceKept, face * 8 / 10) << faceKept << " of " << face;
    }
}
