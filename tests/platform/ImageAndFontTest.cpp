/*
 * Checks images, fonts and window orientation, mostly by building a small picture in memory,
 * sending it through one operation and sampling a few pixels of the result. An Image reports its
 * size in points while qimage() holds the pixels, so both are compared where the scale is not 1.
 * The bundle folder, image cache, log sink and notification centre are shared by the process, so a
 * test that changes them puts them back before it ends. The window tests go from resizing to a Qt
 * mouse event that must arrive as a button tap.
 */
#include "support/PlatformTestSupport.h"

#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageContext.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/View.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QWindow>
#include <QMouseEvent>
#include <QFontInfo>
#include <QPainter>

#include <filesystem>

using namespace rodozidi;
using test::colorNear;

namespace {
// TEST_F takes the suite name from a fixture class, so each group of tests needs its own class
// even though none adds anything to the base.
class Images : public test::VirtualTimeTest { };
class Fonts : public test::VirtualTimeTest { };
class WindowOrientation : public test::VirtualTimeTest { };

// The two colours make a mirror, a turn or a crop offset visible from a single pixel. The split
// uses integer division, so with an odd width the middle column is blue: for w = 5 columns 0 and 1
// are red, 2 to 4 blue.
Image checker(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, x < w / 2 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    return Image(image);
}
} // namespace

TEST_F(Images, PngTextChunksSurviveARoundTrip)
{
    const Image image = checker(8, 4);
    const auto png = image.pngData({ { "Description", "P4m, colour variant 2" }, { "Software", "rodozidi" } });
    // An assert rather than an expect, because the optional is dereferenced in the lines below.
    ASSERT_TRUE(png);
    const auto text = Image::pngText(*png);
    EXPECT_EQ(text.at("Description"), "P4m, colour variant 2");
    EXPECT_EQ(text.at("Software"), "rodozidi");
    const Image back = Image::fromData(*png);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), (Size { 8, 4 }));
    EXPECT_TRUE(colorNear(back.qimage(), 0, 0, { 255, 0, 0, 255 }));
    // Bytes that cannot be decoded give an empty map and a null image, so callers test the result
    // instead of catching an error.
    EXPECT_TRUE(Image::pngText("not a png").empty());
    EXPECT_TRUE(Image::fromData("not a png").isNull());
}

TEST_F(Images, JpegEncodesOpaque)
{
    QImage clear(16, 16, QImage::Format_ARGB32_Premultiplied);
    // Fully clear input is the telling case: JPEG has no alpha channel, so the encoder has to
    // choose what shows through.
    clear.fill(Qt::transparent);
    const auto jpeg = Image(clear).jpegData(0.9);
    ASSERT_TRUE(jpeg);
    const Image back = Image::fromData(*jpeg);
    EXPECT_EQ(back.size(), (Size { 16, 16 }));
    EXPECT_TRUE(colorNear(back.qimage(), 8, 8, { 255, 255, 255, 255 })); // flattened onto white
    // A null image has nothing to encode and yields no value, not an empty string.
    EXPECT_FALSE(Image().jpegData(1).has_value());
}

TEST_F(Images, CropScaleAndColourImages)
{
    const Image image = checker(10, 10);
    // The rectangle asks for x from 5 to 105; with a 10 wide picture 5 to 10 remains, hence a
    // width of 5. Its first pixel is stored column 5, the first blue one.
    const Image right = image.cropped({ 5, 0, 100, 5 }); // clipped to the picture
    EXPECT_EQ(right.size(), (Size { 5, 5 }));
    EXPECT_TRUE(colorNear(right.qimage(), 0, 0, { 0, 0, 255, 255 }));
    // A rectangle wholly outside the picture gives a null image.
    EXPECT_TRUE(image.cropped({ 20, 20, 5, 5 }).isNull());
    // The target size is in points and the second argument is the scale, so 20 points at scale 2
    // become 40 pixels.
    const Image big = image.scaledTo({ 20, 10 }, 2);
    EXPECT_EQ(big.size(), (Size { 20, 10 }));
    EXPECT_EQ(big.qimage().width(), 40);
    const Image dot = Image::fromColor(Color { 0, 1, 0, 0.5f });
    EXPECT_EQ(dot.size(), (Size { 1, 1 }));
    EXPECT_EQ(dot.scale(), 1);
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(dot.qimage().pixelColor(0, 0).alpha(), 128);
}

TEST_F(Images, ContextDrawsInPointsAndMayBeFlipped)
{
    ImageContext context({ 10, 20 }, false, 2);
    context.flipVertically();
    // The strip covers 0 to 5 points from the bottom, which is 15 to 20 from the top, or pixel
    // rows 30 to 39 at scale 2. Row 38 is therefore red and row 2 untouched.
    context.painter().fillRect(QRectF(0, 0, 10, 5), Qt::red); // y up: the bottom strip
    const Image image = context.image();
    EXPECT_EQ(image.qimage().size(), QSize(20, 40));
    EXPECT_EQ(image.size(), (Size { 10, 20 }));
    EXPECT_TRUE(colorNear(image.qimage(), 10, 38, { 255, 0, 0, 255 }));
    EXPECT_TRUE(colorNear(image.qimage(), 10, 2, { 0, 0, 0, 0 }));
    EXPECT_EQ(context.bits()[3], 0); // top-left stays clear, alpha byte last
}

TEST_F(Images, NamedBundleImagesPreferTheDoubleScale)
{
    const auto dir = std::filesystem::temp_directory_path() / "rodozidi_images_test";
    // The stored sizes tell the files apart: 20 x 10 for the plain knob, 40 x 20 for its double,
    // and a square picture that has no double.
    std::filesystem::create_directories(dir);
    checker(20, 10).qimage().save(QString::fromStdString((dir / "Knob.png").string()));
    checker(40, 20).qimage().save(QString::fromStdString((dir / "Knob@2x.png").string()));
    checker(30, 30).qimage().save(QString::fromStdString((dir / "Plain.png").string()));
    Paths::setBundleFolder(dir.string());
    // The folder has changed, so the bundle and the cached images are dropped before the first
    // lookup; otherwise a result from the earlier folder could be returned.
    Bundle::reset();
    Image::clearCache();
    const Image knob = Image::named("Knob.png");
    EXPECT_EQ(knob.scale(), 2);
    // 40 x 20 pixels at scale 2 are 20 x 10 points, the same size in points as the plain file, so
    // the scale check above is what shows which file was loaded.
    EXPECT_EQ(knob.size(), (Size { 20, 10 }));
    EXPECT_EQ(Image::named("Knob").size(), (Size { 20, 10 }));
    EXPECT_EQ(Image::named("Plain.png").scale(), 1);
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it must be taken off again before the vector goes out
    // of scope.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(Image::named("Missing.png").isNull());
    EXPECT_TRUE(Image::named("Missing.png").isNull());
    setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 1u); // reported once
    // Undone before the folder is deleted, so that later tests in this process do not look for
    // images in a folder that is gone.
    Paths::setBundleFolder("");
    Bundle::reset();
    Image::clearCache();
    std::filesystem::remove_all(dir);
}

TEST_F(Fonts, EveryNamedFontMapsToAnInstalledFamily)
{
    const QStringList installed = QFontDatabase::families();
    const char* names[] = { "", "HelveticaNeue", "HelveticaNeue-Bold", "Helvetica", "Arial", "Arial-BoldMT",
                            "Futura", "Courier", "Papyrus" };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const Font font = Font::named(name, 16);
        const std::string family = Font::familyFor(name);
        EXPECT_TRUE(installed.contains(QString::fromStdString(family))) << family;
        // QFontInfo tells which font Qt really matched, while QFont repeats what was asked for.
        // Comparing with the former catches a silent substitution.
        EXPECT_EQ(QFontInfo(font.qfont()).family().toStdString(), family);
        // The size must be set in pixels: for a font sized in points pixelSize() returns -1.
        EXPECT_EQ(font.qfont().pixelSize(), 16);
    }
    EXPECT_TRUE(Font::named("HelveticaNeue-Bold", 12).qfont().bold());
    EXPECT_TRUE(Font::named("Arial-BoldMT", 12).qfont().bold());
    EXPECT_FALSE(Font::named("Arial", 12).qfont().bold());
    EXPECT_NE(Font::familyFor("Courier"), Font::familyFor("Arial")); // monospaced stays monospaced
}

TEST_F(Fonts, MeasuresTextWidth)
{
    const Font small = Font::named("HelveticaNeue", 14), large = Font::named("HelveticaNeue", 28);
    const double w = small.widthOfText("Symmetry");
    // The limits are wide because the installed family, and with it the exact width, differs
    // between machines.
    EXPECT_GT(w, 40);
    EXPECT_LT(w, 90);
    // Twice the size should give twice the width; the tolerance leaves room for glyph widths that
    // are rounded at small sizes.
    EXPECT_NEAR(large.widthOfText("Symmetry") / w, 2, 0.15);
    EXPECT_GT(small.widthOfText("WWWW"), small.widthOfText("iiii"));
    EXPECT_EQ(small.widthOfText(""), 0);
    const Font mono = Font::named("Courier", 20);
    EXPECT_NEAR(mono.widthOfText("iiii"), mono.widthOfText("WWWW"), 0.5);
    // An unknown name is the system font at that size.
    const Font unknown = Font::named("NoSuchFont", 14);
    EXPECT_EQ(QFontInfo(unknown.qfont()).family(), QFontInfo(Font::systemFont(14).qfont()).family());
}

TEST_F(WindowOrientation, TallerThanWideIsPortraitAndAChangeIsPosted)
{
    Window window({ 1024, 768 });
    std::vector<DeviceOrientation> posted;
    int token = 0;
    // The address of token identifies the observer and is needed again to remove it. The any_cast
    // throws if the posted object is not a DeviceOrientation, so the payload type is checked too.
    NotificationCenter::defaultCenter().addObserver(&token, kOrientationDidChangeNotification, [&](const std::any& object) {
        posted.push_back(std::any_cast<DeviceOrientation>(object));
    });
    // The same size again must post nothing, otherwise the list compared at the end would have an
    // extra entry.
    window.resize(1024, 768);
    EXPECT_FALSE(window.isPortrait());
    window.resize(768, 1024);
    EXPECT_TRUE(window.isPortrait());
    EXPECT_EQ(window.rootView()->bounds().size, (Size { 768, 1024 }));
    window.resize(384, 512); // still portrait: nothing new
    // The content laid out for 768 x 1024 is scaled by a half to fit, so its far corner lands on
    // the window's corner.
    EXPECT_EQ(window.rootTransform().apply(Point { 768, 1024 }), (Point { 384, 512 }));
    window.resize(1200, 800);
    NotificationCenter::defaultCenter().removeObserver(&token);
    // This turn to portrait comes after the observer is removed, so it is missing from the list,
    // yet the static orientation still follows it.
    window.resize(600, 900);
    EXPECT_EQ(posted, (std::vector<DeviceOrientation> { DeviceOrientation::Portrait, DeviceOrientation::LandscapeLeft }));
    EXPECT_EQ(Window::orientation(), DeviceOrientation::Portrait);

    // A phone layout does not turn with the window.
    Window phone({ 320, 667 }, false);
    phone.resize(667, 320);
    EXPECT_EQ(phone.rootView()->bounds().size, (Size { 320, 667 }));
}

TEST_F(Images, OrientationTagTurnsWhatIsShownAndWritten)
{
    // Stored: red left half, blue right half, 8 x 4.
    const Image stored = checker(8, 4);
    const Image mirrored = stored.withOrientation(ImageOrientation::UpMirrored);
    EXPECT_EQ(mirrored.size(), (Size { 8, 4 }));
    // Mirrored, column 0 shows stored column 7, which is blue; the size stays the same because the
    // sides are not swapped.
    EXPECT_TRUE(colorNear(mirrored.displayed(), 0, 0, { 0, 0, 255, 255 }));
    const Image turned = stored.withOrientation(ImageOrientation::Right);
    EXPECT_EQ(turned.size(), (Size { 4, 8 }));
    // A quarter turn clockwise puts the left (red) half on top.
    EXPECT_TRUE(colorNear(turned.displayed(), 2, 1, { 255, 0, 0, 255 }));
    // Stored (x, y) is shown at (3 - y, x), so (2, 6) comes from stored (6, 1) in the blue half,
    // and (2, 1) from (1, 1) in the red one.
    EXPECT_TRUE(colorNear(turned.displayed(), 2, 6, { 0, 0, 255, 255 }));
    // Encoded as shown: PNG has no orientation tag.
    const Image back = Image::fromData(*mirrored.pngData());
    EXPECT_TRUE(colorNear(back.qimage(), 0, 0, { 0, 0, 255, 255 }));
    // A crop keeps the tag and works on the stored pixels.
    EXPECT_EQ(mirrored.cropped({ 0, 0, 4, 4 }).orientation(), ImageOrientation::UpMirrored);
}

TEST_F(Images, FromRawBytes)
{
    // Two pixels take 8 bytes and the padding 2, so a row is 10 bytes long and the second row
    // starts at byte 10. Ignoring the row length would read the padding as colour.
    const unsigned char rgba[] = { 255, 0, 0, 255, 0, 0, 0, 0, /* pad */ 9, 9,
                                   0, 128, 0, 128, 0, 0, 255, 255, 9, 9 };
    const Image image = Image::fromRGBA(rgba, 2, 2, 10);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(colorNear(image.qimage(), 0, 0, { 255, 0, 0, 255 }));
    EXPECT_TRUE(colorNear(image.qimage(), 1, 1, { 0, 0, 255, 255 }));
    EXPECT_EQ(image.qimage().pixelColor(0, 1).alpha(), 128);
    // The stored green is already multiplied by alpha, so reading it back divides: 128 * 255 / 128
    // = 255.
    EXPECT_EQ(image.qimage().pixelColor(0, 1).green(), 255); // premultiplied 128 at alpha 128
    EXPECT_TRUE(Image::fromRGBA(rgba, 2, 2, 4).isNull()); // rows too short for the width
    EXPECT_TRUE(Image::fromRGBA(nullptr, 2, 2, 8).isNull());
}

TEST_F(WindowOrientation, RootControllerAppearsAndTheShownWindowTakesQtInput)
{
    // Logs the callbacks in the order they arrive, so one string comparison checks both which ones
    // came and their sequence.
    struct Controller : ViewController {
        std::string log;
        void viewDidLoad() override { log += "load "; }
        void viewWillAppear(bool) override { log += "willAppear "; }
        void viewDidAppear(bool) override { log += "didAppear "; }
        void viewWillDisappear(bool) override { log += "willDisappear "; }
        void viewDidDisappear(bool) override { log += "didDisappear "; }
    };
    Window window({ 1024, 768 });
    auto first = std::make_shared<Controller>();
    auto second = std::make_shared<Controller>();
    window.setRootViewController(first);
    // Replacing the root makes the first controller disappear. Each controller has its own log, so
    // the order between the two is not checked.
    window.setRootViewController(second);
    EXPECT_EQ(first->log, "load willAppear didAppear willDisappear didDisappear ");
    EXPECT_EQ(second->log, "load willAppear didAppear ");
    EXPECT_EQ(window.rootView(), second->view());
    EXPECT_EQ(second->view()->bounds().size, (Size { 1024, 768 }));

    // A real (offscreen) window: Qt's own event delivery reaches our views.
    auto button = std::make_shared<Button>(Rect { 100, 100, 200, 100 });
    int taps = 0;
    button->addAction([&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    second->view()->addSubview(button);
    window.show();
    ASSERT_NE(window.qwindow(), nullptr);
    for (auto type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent e(type, QPointF(150, 150), QPointF(150, 150), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the taps can be counted without running an
        // event loop. The point (150, 150) lies inside the button, which spans 100 to 300 across
        // and 100 to 200 down.
        QCoreApplication::sendEvent(window.qwindow(), &e);
    }
    EXPECT_EQ(taps, 1);
}
