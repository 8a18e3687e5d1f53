// The background page: colours from the wheel and the slider, colour slots
// and their stored keys, dragging a colour into a slot, paper textures, and
// the generated wheel image against the page's colour rule.
#include "MenuPagesTestKit.h"

#include "platform/Button.h"
#include "platform/Slider.h"

#include <QColor>

#include <cmath>

namespace rodozidi::test {
namespace {

// The tests build a BackgroundController on in-memory settings and a recording master, feed it
// touches, button actions and slider events, and compare three results: the page's colour, what
// reached the master, and what was stored. Wheel, slider and slots all change one current colour,
// which the field displays and the master receives. Stored slots are read during setup, so a test
// writes its settings before build(). Static rules, the wheel's colour formula and the slot key's
// number format, are tested without a page.
class BackgroundPage : public MenuPagesTest {
protected:
    void build(bool phone = false)
    {
        // The phone flag goes into the settings before the page is made, so it is in place for
        // construction and setup. A second call replaces the page.
        defaults->setBool("iPhone", phone);
        page = View::make<BackgroundController>(Rect { 0, 50, 450, 490 }, &paint, *defaults);
        page->setup(&master);
    }
    // Turns an offset from the wheel's centre, at (150, 150), into a page point. y grows
    // downwards, so a negative dy lies above the centre.
    Point wheel(double dx, double dy) const { return { 150 + dx, 150 + dy }; }
    // Fires the button's action directly, without a touch passing through the page.
    static void tap(Button& b) { b.sendActionsForControlEvents(ControlEvent::TouchUpInside); }
    void brightness(float v)
    {
        // The value is set before the event goes out, so a handler that reads the slider finds the
        // new brightness.
        page->darkSli()->setValue(v);
        page->darkSli()->sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    // A drag from the colour field to a point.
    void dragColourTo(Point p)
    {
        // A drag has to begin on the colour field to carry its colour; a move elsewhere works the
        // wheel.
        const Point from = page->field()->center();
        begin(*page, from);
        moveTo(*page, p);
        end(*page, p);
    }
    static ::testing::AssertionResult near(Color c, Color e, float tol = 1e-5f)
    {
        // Compares red, green and blue and leaves alpha out. The default tolerance covers float
        // rounding; tests that read slots allow for the three-digit steps in their expected values
        // instead.
        if (std::abs(c.r - e.r) <= tol && std::abs(c.g - e.g) <= tol && std::abs(c.b - e.b) <= tol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ") not (" << e.r << ", "
                                             << e.g << ", " << e.b << ")";
    }

    // The page gets a pointer to the master, so the master is declared first and is destroyed
    // after it.
    RecordingBackgroundMaster master;
    std::shared_ptr<BackgroundController> page;
};

TEST_F(BackgroundPage, StartsBlackWithoutTellingTheEngine)
{
    build();
    EXPECT_EQ(page->color(), Color::black());
    EXPECT_EQ(page->field()->backgroundColor(), Color::black());
    // The wheel image's opacity follows the brightness, so it is 0 for black.
    EXPECT_DOUBLE_EQ(page->wheelImage()->alpha(), 0);
    EXPECT_TRUE(master.backColors.empty());
    EXPECT_EQ(page->buttonGroup().size(), 24u);
    EXPECT_EQ(page->textureGroup().size(), 8u);
}

TEST_F(BackgroundPage, WheelColourByAngleRadiusAndBrightness)
{
    struct Case {
        float x, y, v;
        Color expected;
    };
    // The angle gives the hue, counted against the clock from the right, and the distance gives
    // the saturation. Half the radius yields (65 / 130)² = 0.25, which leaves the other two
    // channels at 1 - 0.25 = 0.75. At the centre the saturation is 0 and the result is a grey of
    // the given brightness.
    const Case cases[] = {
        { 130, 0, 1, { 1, 0, 0 } },       // right: red
        { 0, -130, 1, { 0.5f, 1, 0 } },   // above: hue 0.25
        { -130, 0, 1, { 0, 1, 1 } },      // left: cyan
        { 0, 130, 1, { 0.5f, 0, 1 } },    // below: hue 0.75
        { 65, 0, 1, { 1, 0.75f, 0.75f } }, // half the radius: saturation 0.25
        { 0, 0, 0.4f, { 0.4f, 0.4f, 0.4f } },
        { 130, 0, 0, { 0, 0, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(BackgroundController::wheelColour(c.x, c.y, c.v), c.expected)) << c.x << ", " << c.y;
}

TEST_F(BackgroundPage, WheelDragClampsToTheRimWithinReachAndTapsPickNothing)
{
    build();
    // The page starts black, and at brightness 0 every wheel point would give black, so it is
    // raised first. Colours sent by that are then dropped from the record.
    brightness(1);
    master.backColors.clear();
    // A tap picks nothing.
    begin(*page, wheel(60, 0));
    end(*page, wheel(60, 0));
    EXPECT_TRUE(master.backColors.empty());

    struct Case {
        double dx, dy;
        Point picked;
    };
    // The rows run in order on one page, so the out-of-reach rows expect the point left by the row
    // before. The rim is at 130 and the reach ends between 149 and 151: (0, 140) is pulled back
    // along its direction to (0, 130), while (151, 0) changes nothing.
    const Case cases[] = {
        { 60, 0, { 60, 0 } },
        { 0, 140, { 0, 130 } },   // between rim and reach: on the rim
        { -149, 0, { -130, 0 } },
        { 151, 0, { -130, 0 } },  // out of reach: the last point stays
        { 300, 300, { -130, 0 } },
        { 30, -40, { 30, -40 } }, // back within reach
    };
    for (const Case& c : cases) {
        moveTo(*page, wheel(c.dx, c.dy));
        EXPECT_NEAR(page->wheelPoint().x, c.picked.x, 1e-4) << c.dx << ", " << c.dy;
        EXPECT_NEAR(page->wheelPoint().y, c.picked.y, 1e-4) << c.dx << ", " << c.dy;
        // The marker must follow the clamped point, not the finger.
        EXPECT_EQ(page->marker()->center(), wheel(page->wheelPoint().x, page->wheelPoint().y));
    }
    // Checked first because back() on an empty list is undefined.
    ASSERT_FALSE(master.backColors.empty());
    EXPECT_EQ(master.backColors.back(), page->color());
    EXPECT_EQ(page->field()->backgroundColor(), page->color());
}

TEST_F(BackgroundPage, SetColourRoundTripsAndShowsItOnWheelAndSlider)
{
    build();
    for (const Color c : { Color { 1, 0, 1 }, Color { 0.2f, 0.5f, 0.9f }, Color { 0.3f, 0.3f, 0.3f }, Color::black() }) {
        page->setRed(c.r, c.g, c.b);
        EXPECT_TRUE(near(page->color(), c, 2e-6f));
        // The brightness is the largest channel: (0.2, 0.5, 0.9) puts the slider at 0.9 and the
        // wheel's opacity with it. The grey and black cases have no hue of their own and must
        // still come back unchanged.
        EXPECT_FLOAT_EQ(page->darkSli()->value(), std::max({ c.r, c.g, c.b }));
        EXPECT_FLOAT_EQ(static_cast<float>(page->wheelImage()->alpha()), page->darkSli()->value());
        EXPECT_EQ(master.backColors.back(), page->color()) << "sent to the engine once more";
    }
}

TEST_F(BackgroundPage, ColourSlotKeyRoundTrip)
{
    struct Case {
        Color dropped;
        long long stored;
        Color read;
    };
    // Each channel is limited to 0..1, scaled to 0..999 and rounded; red takes the lowest three
    // digits, green the next, blue the highest, and 1 is added. (0.5, 0.25, 1) gives 500, 250 and
    // 999, stored as 999250501. The added 1 makes black 1, which leaves 0 free to mean that no
    // colour is stored.
    const Case cases[] = {
        { { 1, 0, 1 }, 999 + 999000000LL + 1, { 1, 0, 1 } },
        { { 0.5f, 0.25f, 1 }, 500 + 250 * 1000 + 999000000LL + 1, { 500 / 999.0f, 250 / 999.0f, 1 } },
        { { 1, 1, 1 }, 1000000000LL, { 1, 1, 1 } },
        { { 0, 0, 0 }, 1, { 0, 0, 0 } },
        { { 1.5f, -0.2f, 0.5f }, 999 + 0 + 500000000LL + 1, { 1, 0, 500 / 999.0f } }, // kept to its digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackColorSlotKey::encode(c.dropped.r, c.dropped.g, c.dropped.b), c.stored);
        const auto read = BackColorSlotKey::decode(c.stored);
        ASSERT_TRUE(read);
        EXPECT_TRUE(near(*read, c.read)) << c.stored;
    }
    EXPECT_EQ(BackColorSlotKey::key(11), "backcol11");
    // Valid numbers run from 1 to 1000000000. Zero, negatives and anything larger must give no
    // colour, including the value one past the end and the largest long long.
    for (long long absent : { 0LL, -1LL, -999000001LL, 1000000001LL, 9223372036854775807LL })
        EXPECT_FALSE(BackColorSlotKey::decode(absent)) << absent;
}

TEST_F(BackgroundPage, StoredSlotsAreReadAtSetupAndGarbageKeepsTheDefault)
{
    // Written before build(), since setup reads the slots. The other three entries are a negative
    // number, a text that isn't a number and a value above the valid range; each of those slots
    // must show its built-in colour.
    defaults->setInteger("backcol21", BackColorSlotKey::encode(0.5f, 0.25f, 1));
    defaults->setInteger("backcol31", -42);
    defaults->setString("backcol41", "banana");
    defaults->setInteger("backcol51", 5000000000LL);
    build();
    EXPECT_TRUE(near(*page->slotWithTag(21)->backgroundColor(), { 500 / 999.0f, 250 / 999.0f, 1 }));
    EXPECT_TRUE(near(*page->slotWithTag(31)->backgroundColor(), { 0, 0.2f, 0 }));
    EXPECT_TRUE(near(*page->slotWithTag(41)->backgroundColor(), { 0, 0, 0.2f }));
    EXPECT_TRUE(near(*page->slotWithTag(51)->backgroundColor(), { 0.3f, 0, 0.2f }));
}

TEST_F(BackgroundPage, DropProtection)
{
    struct Case {
        bool phone;
        int tag;
        bool takes;
    };
    // Which slots refuse a drop depends on the tag: 11 and 12 do so on the tablet and 12 on the
    // phone, while the other tags here accept one.
    const Case cases[] = {
        { false, 11, false }, { false, 12, false }, { false, 13, true }, { false, 83, true },
        { true, 12, false },  { true, 13, true },   { true, 34, true },
    };
    for (const Case& c : cases) {
        // A fresh store for each case keeps a colour dropped earlier from being read as the slot's
        // starting colour or found by hasKey.
        defaults = std::make_shared<MemoryUserDefaults>();
        build(c.phone);
        page->setRed(1, 0, 1);
        Button* slot = page->slotWithTag(c.tag);
        ASSERT_NE(slot, nullptr) << c.tag;
        const auto before = slot->backgroundColor();
        const Point picked = page->wheelPoint();
        begin(*page, page->field()->center());
        ASSERT_TRUE(page->moving());
        ASSERT_NE(page->colorspot(), nullptr);
        moveTo(*page, slot->center());
        // The white border during the drag shows whether the slot will accept; a protected slot
        // keeps its grey one, so the answer is visible before the finger lifts.
        EXPECT_EQ(slot->borderColor(), c.takes ? Color::white() : Color::grey(0.5f)) << c.tag;
        EXPECT_EQ(page->wheelPoint(), picked) << "a colour drag picks nothing on the wheel";
        end(*page, slot->center());
        EXPECT_FALSE(page->moving());
        EXPECT_EQ(page->colorspot(), nullptr);
        EXPECT_EQ(slot->borderColor(), Color::grey(0.5f));
        const std::string key = BackColorSlotKey::key(c.tag);
        if (c.takes) {
            // Magenta is 999 for red, 0 for green and 999 for blue, so the stored number is
            // 999001000.
            EXPECT_EQ(defaults->integerForKey(key), 999 + 999000000LL + 1) << c.tag;
            EXPECT_EQ(slot->backgroundColor(), page->field()->backgroundColor());
        } else {
            // A refused drop must leave the settings untouched too; otherwise the protected slot
            // would show the dropped colour after the next setup.
            EXPECT_FALSE(defaults->hasKey(key)) << c.tag;
            EXPECT_EQ(slot->backgroundColor(), before);
        }
    }
}

TEST_F(BackgroundPage, DropOutsideEverySlotOrCancelledStoresNothing)
{
    build();
    page->setRed(0, 1, 0);
    dragColourTo({ 440, 20 });
    begin(*page, page->field()->center());
    // A cancelled drag has to clear up as a finished one does, ending the move and removing the
    // colour spot, but without storing.
    auto t = touchAt(*page, { 30, 350 }, TouchPhase::Cancelled);
    page->touchesCancelled({ t }, eventOf(t));
    EXPECT_FALSE(page->moving());
    EXPECT_EQ(page->colorspot(), nullptr);
    for (const auto& slot : page->buttonGroup())
        EXPECT_FALSE(defaults->hasKey(BackColorSlotKey::key(slot->tag))) << slot->tag;
}

TEST_F(BackgroundPage, ASlotAppliesOnlyAtTheFirstOfTwoTaps)
{
    build();
    Button* slot = page->slotWithTag(22); // 1, 0.8, 0.7
    tap(*slot);
    EXPECT_TRUE(near(page->color(), { 1, 0.8f, 0.7f }, 2e-6f));
    // The wheel is moved between the taps so that a tap that applies and one that doesn't can be
    // told apart; otherwise the colour would be the slot's in both cases. It also shows that
    // picking on the wheel doesn't restart the count.
    moveTo(*page, wheel(-100, 0));
    const Color moved = page->color();
    tap(*slot);
    EXPECT_EQ(page->color(), moved);
    tap(*slot);
    EXPECT_TRUE(near(page->color(), { 1, 0.8f, 0.7f }, 2e-6f));
}

TEST_F(BackgroundPage, TextureButtonsSelectClearAndShowLoadedTextures)
{
    build();
    auto& t = page->textureGroup();
    tap(*t[4]); // first gold
    // The number sent is the button's position plus one, so index 4 sends 5. That keeps 0 for no
    // texture, which is what the second tap on a selected button sends.
    EXPECT_EQ(master.textures, std::vector<int> { 5 });
    EXPECT_EQ(page->seltexture(), t[4].get());
    EXPECT_DOUBLE_EQ(t[4]->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(t[0]->alpha(), 0.5);
    tap(*t[4]); // again: cleared
    EXPECT_EQ(master.textures.back(), 0);
    EXPECT_EQ(page->seltexture(), nullptr);
    // Clearing by a tap leaves the buttons at 0.8, whereas setPattern(0) below leaves them at 0.5.
    for (const auto& b : t)
        EXPECT_DOUBLE_EQ(b->alpha(), 0.8);

    paint.props.fullBlock = true;
    tap(*t[1]);
    // The record still holds just 5 and 0 from the two earlier taps.
    EXPECT_EQ(master.textures.size(), 2u) << "ignored while the paint view is blocked";
    paint.props.fullBlock = false;

    // Loaded drawings: the texture shows without being sent.
    page->setPattern(5);
    EXPECT_EQ(page->seltexture(), t[4].get());
    EXPECT_EQ(master.themeResets, 1);
    page->setPattern(0);
    EXPECT_EQ(page->seltexture(), nullptr);
    for (const auto& b : t)
        EXPECT_DOUBLE_EQ(b->alpha(), 0.5);
    // Neither setPattern call added to the list: the texture of a loaded drawing is displayed but
    // not sent back.
    EXPECT_EQ(master.textures.size(), 2u);
    tap(*t[2]);
    EXPECT_EQ(master.textures.back(), 3);
}

TEST_F(BackgroundPage, PhoneHidesTwoTexturesAndShowsNineSlots)
{
    build(true);
    EXPECT_EQ(page->buttonGroup().size(), 9u);
    // The hidden button stays in the group, with no size and outside the 450 by 490 page, so the
    // positions of the others, and the numbers they send, don't change.
    EXPECT_EQ(page->textureGroup()[2]->frame(), (Rect { 1000, 1000, 0, 0 }));
    EXPECT_EQ(page->field()->frame(), (Rect { 290, 140, 150, 50 }));
    EXPECT_EQ(page->darkSli()->transform(), AffineTransform::makeTranslation(0, 12));
    // Pattern 3 belongs to index 2, which is hidden on the phone, so the selected button can't be
    // seen and each visible one must be dimmed.
    page->setPattern(3);
    for (const auto& b : page->textureGroup()) {
        if (b->frame().width() > 0) {
            EXPECT_DOUBLE_EQ(b->alpha(), 0.5) << b->tag;
        }
    }
}

TEST_F(BackgroundPage, WheelImageMatchesItsFormula)
{
    for (const char* name : { "Wheel.png", "Wheel@2x.png" }) {
        // The macro must be a string literal, because it is joined to the slash when compiling.
        const QImage image(QStringLiteral(RODOZIDI_TEST_BUNDLE "/") + QString::fromLatin1(name));
        ASSERT_FALSE(image.isNull()) << name;
        // The wheel is 260 points across, twice its radius of 130, so the width in pixels over 260
        // gives the scale.
        const double scale = image.width() / 260.0;
        EXPECT_EQ(image.width(), image.height());
        EXPECT_TRUE(scale == 1 || scale == 2) << name;
        int checked = 0;
        for (int j = 0; j < image.height(); j += 3)
            for (int i = 0; i < image.width(); i += 3) {
                // Takes the pixel's middle as an offset from the wheel's centre in points. At
                // scale 1, column 0 gives -129.5; at scale 2, column 519 gives 129.75.
                const float x = static_cast<float>((i + 0.5) / scale - 130);
                const float y = static_cast<float>((j + 0.5) / scale - 130);
                const float r = std::hypot(x, y);
                const QColor pixel = image.pixelColor(i, j);
                if (r > 131) {
                    ASSERT_EQ(pixel.alpha(), 0) << name << " " << i << "," << j;
                    continue;
                }
                if (r > 129)
                    continue; // the anti-aliased rim
                // The image holds the wheel at full brightness, hence the 1; the page dims it
                // through the image view's opacity.
                const Color e = BackgroundController::wheelColour(x, y, 1);
                ASSERT_EQ(pixel.alpha(), 255);
                // One and a half steps of an 8-bit channel allow for rounding when the image was
                // stored.
                ASSERT_NEAR(pixel.redF(), e.r, 1.5 / 255) << name << " " << i << "," << j;
                ASSERT_NEAR(pixel.greenF(), e.g, 1.5 / 255) << name << " " << i << "," << j;
                ASSERT_NEAR(pixel.blueF(), e.b, 1.5 / 255) << name << " " << i << "," << j;
                ++checked;
            }
        // Guards against a loop that passes because it skipped nearly everything. At scale 1, a
        // disc of radius 129 sampled at every third pixel both ways holds about 5800 points.
        EXPECT_GT(checked, 5000);
    }
}

} // namespace
} // namespace rodozidi::test
