// The five-solid view: how it starts, the uniforms and the two culling
// passes of a frame, solids switched under a kept fold and orientation, and
// each solid on screen flat, closed and shaded.
#include "book/gl/Sym3D.h"
#include "RecordingDrawCalls.h"
#include "SolidViewTestUtil.h"
#include "support/ViewTouches.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace rodozidi;
using rodozidi::test::RecordingDrawCalls;

namespace {

// Checks a Sym3D view through its mesh, its recorded draw calls and its pixels. makeView gives the
// view a recorder that the fixture also holds, so a test can read back the cull modes and uniforms
// of what was drawn. fold then takes the view from a fold value to a finished frame. A test that
// changes the solid calls setType first and fold after it, so the frame shows the new solid at the
// wanted value.
class Sym3DTest : public test::SolidViewTest {
protected:
    // EXPECT is used because ASSERT needs a function that returns nothing. A second call replaces
    // the recorder, so draws of an earlier view can no longer be read through the fixture.
    std::shared_ptr<Sym3D> makeView(int side = 24)
    {
        recorder = std::make_shared<RecordingDrawCalls>();
        auto view = std::make_shared<Sym3D>(Rect(0, 0, side, side), GLDemoEnvironment {}, recorder);
        EXPECT_FALSE(view->failed());
        return view;
    }
    // The order matters: setVal alone does not move the mesh, so without initGeometry the frame
    // would still show the previous net.
    static void fold(Sym3D& view, float val)
    {
        view.setVal(val);
        view.initGeometry();
        view.render();
    }
    std::shared_ptr<RecordingDrawCalls> recorder;
};

} // namespace

TEST_F(Sym3DTest, StartsAsTheFlatTintedCubeNetAndSpinsOnlyWhenDragged)
{
    auto view = makeView();
    EXPECT_EQ(view->type(), HingedNets::Cube);
    EXPECT_FLOAT_EQ(view->val, 0);
    EXPECT_EQ(view->tint, glm::vec4(0.5f, 0.3f, 0, 0.8f));
    EXPECT_EQ(view->nets.mesh.triangleCount(), 12);
    // Twelve triangles with three corners each give 36 positions; z at 0 for all of them means
    // that no face is folded up yet.
    for (int v = 0; v < 36; ++v)
        EXPECT_NEAR(view->nets.mesh.position(v).z, 0, 1e-5);
    EXPECT_FLOAT_EQ(view->spin.damp, 0.95f);
    EXPECT_NE(view->tex1r, 0u);
    nextFrame();
    EXPECT_FALSE(view->animating());
    EXPECT_EQ(view->framesPresented(), 1);

    // Touching down on a spinning solid does not stop it; it restores the damping.
    view->spin.dragged({ 10, 0 }, { 0, 0 });
    // The drag of 10 points to the left has set sy to 2, so the started animation has a speed to
    // run on.
    view->startAnimation();
    view->spin.damp = 0.5f;
    ViewTouches::begin(*view, { 5, 5 });
    EXPECT_FLOAT_EQ(view->spin.damp, 0.95f);
    EXPECT_TRUE(view->animating());
    nextFrame();
    EXPECT_TRUE(view->animating());
    // Damping 0: the next frame still turns, the one after stops the link.
    view->setDamp(0);
    nextFrame();
    EXPECT_TRUE(view->animating());
    nextFrame();
    EXPECT_FALSE(view->animating());
}

TEST_F(Sym3DTest, EveryFrameDrawsInnerThenOuterSidesWithTheSolidsUniforms)
{
    struct Case {
        int type;
        float val;
        float v;
        int triangles;
    };
    // The expected v fits (val - 0.55) / 0.4 held between 0 and 1: 0.75 gives 0.5, 0.3 gives 0 and
    // 1 gives 1. Triangles are counted after cutting the faces: six squares make 12, twelve
    // pentagons of three triangles make 36.
    const Case cases[] = {
        { HingedNets::Cube, 0.75f, 0.5f, 12 },
        { HingedNets::Tetrahedron, 0.3f, 0, 4 },
        { HingedNets::Dodecahedron, 1, 1, 36 },
        { HingedNets::Octahedron, 0.55f, 0, 8 },
        { HingedNets::Icosahedron, 0.95f, 1, 20 },
    };
    auto view = makeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        view->setType(c.type, "PlatTexture.jpg");
        // The draws of the case before would otherwise still be in the list, and the count of two
        // passes would not hold.
        recorder->draws.clear();
        fold(*view, c.val);
        ASSERT_EQ(recorder->draws.size(), 2u);
        // Culling the front faces leaves the inner sides, which must come first so that the outer
        // sides are drawn over them.
        EXPECT_EQ(recorder->draws[0].culled, static_cast<GLenum>(GL_FRONT));
        EXPECT_EQ(recorder->draws[1].culled, static_cast<GLenum>(GL_BACK));
        for (const test::RecordedDraw& d : recorder->draws) {
            EXPECT_EQ(d.mode, static_cast<GLenum>(GL_TRIANGLES));
            EXPECT_EQ(d.count, 3 * c.triangles);
            // Compares addresses, not contents: the draw has to read the mesh's own array.
            EXPECT_EQ(d.positions, view->nets.mesh.cube.data());
            EXPECT_NEAR(d.value("v"), c.v, 1e-6);
            EXPECT_FLOAT_EQ(d.value("edges"), 1);
            EXPECT_FLOAT_EQ(d.value("alp"), 1);
            EXPECT_FLOAT_EQ(d.value("sx"), 0);
            EXPECT_FLOAT_EQ(d.value("sy"), 0);
            EXPECT_FLOAT_EQ(d.value("sz"), 0);
            EXPECT_FLOAT_EQ(d.value("type"), static_cast<float>(c.type));
            EXPECT_EQ(d.vector("tint"), Sym3D::tintOf(c.type));
        }
    }
}

TEST_F(Sym3DTest, ChoosingASolidKeepsFoldOrientationAndSpin)
{
    auto view = makeView();
    fold(*view, 0.45f);
    const glm::mat4 turned = glm::rotate(glm::mat4(1), 0.7f, glm::vec3(0.3f, 1, 0));
    view->spin.rotation = turned;
    view->spin.sx = 1.5f;
    view->setType(HingedNets::Dodecahedron, "PlatTexture.jpg");
    EXPECT_EQ(view->type(), HingedNets::Dodecahedron);
    // The fold of 0.45 had already closed the cube (aval 1), and the new net is built at that same
    // aval without another initGeometry call from the test.
    EXPECT_FLOAT_EQ(view->nets.aval, 1);
    EXPECT_EQ(view->nets.mesh.triangleCount(), 36);
    EXPECT_EQ(view->tint, glm::vec4(0, 0, 0.8f, 0.8f));
    EXPECT_EQ(view->spin.rotation, turned);
    EXPECT_FLOAT_EQ(view->spin.sx, 1.5f);
    // A number beyond the five keeps the mesh and tint, and takes the picture.
    const GLuint picture = view->tex1r;
    view->setType(9, "PlatTexture.jpg");
    EXPECT_EQ(view->nets.mesh.triangleCount(), 36);
    EXPECT_EQ(view->tint, glm::vec4(0, 0, 0.8f, 0.8f));
    // The file name is the same as before, so only a different texture name shows that the picture
    // was loaded again.
    EXPECT_NE(view->tex1r, picture);
    // setVal alone leaves the net as it is.
    view->setType(HingedNets::Cube, "PlatTexture.jpg");
    view->setVal(0);
    EXPECT_FLOAT_EQ(view->nets.aval, 1);
    view->shutdown();
    EXPECT_FALSE(view->nets.mesh.allocated());
    EXPECT_FALSE(view->animating());
}

TEST_F(Sym3DTest, FiveSolidsOnScreenFlatClosedAndShaded)
{
    const int side = 80;
    auto view = makeView(side);
    // The turn about y reaches the vertices first, then the one about x. The tilt brings several
    // faces into view instead of one face seen straight on.
    view->spin.rotation = glm::rotate(glm::rotate(glm::mat4(1), glm::radians(25.0f), glm::vec3(1, 0, 0)),
                                      glm::radians(-30.0f), glm::vec3(0, 1, 0));
    const char* names[5] = { "tetrahedron", "icosahedron", "cube", "octahedron", "dodecahedron" };
    // The names follow the type numbers, so their order must match the constants of HingedNets.
    for (int type = 0; type < 5; ++type) {
        SCOPED_TRACE(names[type]);
        view->setType(type, "PlatTexture.jpg");
        fold(*view, 0);
        const QImage flat = view->contents();
        // At 0.45 the net is fully closed while v is still 0; going on to 1 changes the shading
        // only.
        fold(*view, 0.45f);
        const QImage closed = view->contents();
        fold(*view, 1);
        const QImage shaded = view->contents();
        for (const auto& [image, fold] : { std::pair { &flat, "flat" }, std::pair { &closed, "closed" },
                                           std::pair { &shaded, "shaded" } })
            shoot(*image, std::string("sym3d_") + names[type] + "_" + fold);
        // The flat net spreads wider than the closed solid; shading keeps
        // the outline and turns the colours towards the tint.
        const test::SolidPixels f = test::solidPixels(flat), c = test::solidPixels(closed),
                                s = test::solidPixels(shaded);
        // Of 80 x 80 = 6400 pixels, 0.03 is 192: the closed solid must light more than that, and
        // shading may move the lit count by no more than that.
        EXPECT_GT(c.litShare(), 0.03);
        EXPECT_GT(f.lit, c.lit);
        EXPECT_NEAR(s.litShare(), c.litShare(), 0.03);
        EXPECT_GT(test::differingPixels(shaded, closed), c.lit / 3);
        for (const QPoint corner : { QPoint(0, 0), QPoint(side - 1, side - 1) })
            EXPECT_EQ(closed.pixelColor(corner), QColor(0, 0, 0));
    }
}
