// The shape chooser on screen: its buttons and slider where a stroke with
// and without force data puts them, the chosen button at full strength and
// the others dimmed, its actions, and a screenshot of both bars.
#include "GeometryTestRig.h"

#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/ViewRenderer.h"

#include <QImage>
#include <QPainter>

#include <filesystem>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class GeoStrokeViewTest : public VirtualTimeTest {
protected:
    // A recognised line drawn with a pencil or a finger, its chooser open.
    static void recogniseLine(GeometryRig& rig, bool pen)
    {
        rig.props().geometryMode = true;
        rig.drawAndCheck(rig.strokeThrough(viewLine(), pen));
        ASSERT_TRUE(rig.chooser());
    }
    // Bright (icon or thumb) pixels in a column range of the bar, 2 pixels a point.
    static int brightIn(const QImage& bar, double x0, double x1, int level = 200)
    {
        int n = 0;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = static_cast<int>(x0 * 2); x < static_cast<int>(x1 * 2); ++x)
                n += qRed(bar.pixel(x, y)) > level && qGreen(bar.pixel(x, y)) > level;
        return n;
    }
    // The middle of the slider thumb's blue dot, in points.
    static double thumbDotX(const QImage& bar)
    {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x) {
                const QRgb p = bar.pixel(x, y);
                if (qBlue(p) > 200 && qRed(p) < 120 && qGreen(p) > 150) {
                    sum += x;
                    ++n;
                }
            }
        return n ? sum / n / 2 : -1;
    }
    static QImage barImage(GeoStrokeView& bar)
    {
        return renderToImage(bar, 2).convertToFormat(QImage::Format_ARGB32);
    }
};

TEST_F(GeoStrokeViewTest, ButtonsAndSliderWithAndWithoutAPen)
{
    struct Case {
        bool pen;
        std::size_t buttons;
        double sliderX;
    };
    for (const Case& c : { Case { true, 6, 330 }, Case { false, 5, 280 } }) {
        SCOPED_TRACE(c.pen ? "pencil" : "finger");
        GeometryRig rig;
        recogniseLine(rig, c.pen);
        GeoStrokeView& bar = *rig.chooser();
        EXPECT_EQ(bar.frame(), (Rect { 0, 0, 1500, 60 }));
        std::size_t buttons = 0;
        for (const auto& v : bar.subviews())
            buttons += dynamic_cast<Button*>(v.get()) != nullptr;
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(bar.button(GeoShapeType::Freestyle).superview() != nullptr, c.pen);
        const std::pair<GeoShapeType, double> places[] = { { GeoShapeType::Line, 10 }, { GeoShapeType::Triangle, 60 },
            { GeoShapeType::Square, 110 }, { GeoShapeType::Circle, 160 }, { GeoShapeType::FreestyleUni, 210 },
            { GeoShapeType::Freestyle, 260 } };
        for (const auto& [type, x] : places)
            EXPECT_EQ(bar.button(type).frame(), (Rect { x, 10, 40, 40 }));
        EXPECT_EQ(bar.slider().frame(), (Rect { c.sliderX, 10, 200, 40 }));
        EXPECT_EQ(bar.slider().minimumValue(), 0);
        EXPECT_EQ(bar.slider().maximumValue(), 10);
        EXPECT_EQ(bar.slider().value(), 0);

        // On screen: the plain freestyle icon (dimmed, the line is chosen)
        // only with a pen; the thumb at the slider's left end, wherever the
        // slider is.
        const QImage image = barImage(bar);
        EXPECT_EQ(brightIn(image, 262, 278, 90) > 20, c.pen);
        EXPECT_NEAR(thumbDotX(image), c.sliderX + 14, 3);
        // The bar's ground: white level 0.05 at 0.9.
        const QRgb ground = image.pixel(2 * 5, 2 * 5);
        EXPECT_NEAR(qAlpha(ground), 230, 2);
        EXPECT_LT(qRed(ground), 20);
    }
}

TEST_F(GeoStrokeViewTest, TheChosenButtonIsFullTheOthersDimmed)
{
    GeometryRig rig;
    recogniseLine(rig, true);
    GeoStrokeView& bar = *rig.chooser();
    const QImage lineChosen = barImage(bar);
    EXPECT_GT(brightIn(lineChosen, 10, 50), 40) << "the line at full strength";
    EXPECT_EQ(brightIn(lineChosen, 110, 150), 0) << "the square dimmed";
    EXPECT_GT(brightIn(lineChosen, 110, 150, 90), 40) << "but shown";

    bar.button(GeoShapeType::Square).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(rig.geometry->geotype(), GeoShapeType::Square);
    EXPECT_TRUE(bar.button(GeoShapeType::Square).isSelected());
    EXPECT_FALSE(bar.button(GeoShapeType::Line).isSelected());
    const QImage squareChosen = barImage(bar);
    EXPECT_EQ(brightIn(squareChosen, 10, 50), 0);
    EXPECT_GT(brightIn(squareChosen, 110, 150), 40);

    // The slider's action sets the smoothness.
    bar.slider().setValue(4);
    bar.slider().sendActionsForControlEvents(ControlEvent::ValueChanged);
    EXPECT_EQ(rig.props().geoSmooth, 4);
    EXPECT_GT(thumbDotX(barImage(bar)), 330 + 14 + 50);
}

TEST_F(GeoStrokeViewTest, Screenshot)
{
    QImage sheet(2 * 560, 2 * 140, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(90, 90, 90));
    QPainter p(&sheet);
    int row = 0;
    for (bool pen : { true, false }) {
        GeometryRig rig;
        recogniseLine(rig, pen);
        if (!pen) {
            rig.chooser()->circle();
            rig.chooser()->slider().setValue(6);
        }
        p.drawImage(0, row * 2 * 70 + 10, barImage(*rig.chooser()).copy(0, 0, 2 * 560, 2 * 60));
        ++row;
    }
    p.end();
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "geometry";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(sheet.save(QString::fromStdString((dir / "chooser.png").string())));
}

} // namespace
