// Geometry mode in a window as the program wires it: a mouse stroke is
// recognised, the chooser's buttons and slider take their own clicks over
// the canvas, and the pen's side button and its key stand in for the double
// tap.
#include "GeometryTestRig.h"

#include "platform/KeyStandIns.h"
#include "platform/Slider.h"
#include "platform/Window.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class GeometryWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        rig = std::make_unique<GeometryRig>();
        window->rootView()->addSubview(rig->store.parent);
        rig->geometry->installPencilInteraction(*rig->touchView);
    }
    void TearDown() override
    {
        rig->store.parent->removeFromSuperview();
        rig.reset();
        WindowTest::TearDown();
    }
    std::unique_ptr<GeometryRig> rig;
};

TEST_F(GeometryWindowTest, MouseStrokeChooserClicksAndTheDoubleTapStandIns)
{
    rig->props().geometryMode = true;
    script->drag({ 300, 400 }, { 700, 400 }, 40);
    ASSERT_EQ(rig->geometry->geotype(), GeoShapeType::Line);
    ASSERT_TRUE(rig->chooser());

    // A click on the square's button changes the shape, not the drawing.
    script->tap({ 130, 30 });
    EXPECT_EQ(rig->geometry->geotype(), GeoShapeType::Square);
    EXPECT_TRUE(rig->props().geomode);
    EXPECT_EQ(rig->lists().strokes.size(), 1u);

    // Dragging the slider's thumb smooths.
    Slider& slider = rig->chooser()->slider();
    // A mouse stroke carries no force data: the slider took the plain
    // freestyle button's place.
    ASSERT_EQ(slider.frame().origin.x, 280);
    script->drag({ 280 + 14, 30 }, { 280 + 114, 30 }, 5);
    EXPECT_GT(slider.value(), 3);
    EXPECT_EQ(rig->props().geoSmooth, slider.value());

    // A click away from the handles ends editing; the switch stays on.
    script->tap({ 900, 700 });
    EXPECT_FALSE(rig->props().geomode);
    EXPECT_FALSE(rig->chooser());

    // With the switch off, the key enters the modal mode on the last stroke
    // and leaves it again; so does the side button.
    rig->props().geometryMode = false;
    script->key(KeyStandIns::pencilDoubleTap.front());
    EXPECT_TRUE(rig->props().geomodemodal);
    // A generated shape ends where it starts: not closed, a long open curve.
    EXPECT_EQ(rig->geometry->geotype(), GeoShapeType::FreestyleUni);
    script->key(KeyStandIns::pencilDoubleTap.front());
    EXPECT_FALSE(rig->props().geomodemodal);
    EXPECT_FALSE(rig->props().geomode);
    script->penSideButton({ 500, 500 });
    EXPECT_TRUE(rig->props().geomodemodal);
    script->penSideButton({ 500, 500 });
    EXPECT_FALSE(rig->props().geomodemodal);
    EXPECT_EQ(rig->journalStrokes(), rig->documentAsText());
}

} // namespace
